-- split from 050: applied with 050_routines.sql on a database that had it.
-- Consumption-card log: one row per operation on a card.
CREATE TABLE IF NOT EXISTS T_EXPENSECARDLOG (
  F_ID VARCHAR(30) NOT NULL,
  F_UserID VARCHAR(50),
  F_UniqueCode VARCHAR(50),
  F_ExpenseCardID VARCHAR(50),
  F_Content VARCHAR(2000),
  F_SHOPID VARCHAR(10),
  F_DATETIME TIMESTAMP,
  PRIMARY KEY (F_ID)
);
CREATE INDEX IF NOT EXISTS IX_EXPENSECARDLOG_SHOPTIME ON T_EXPENSECARDLOG (F_SHOPID, F_DATETIME);
