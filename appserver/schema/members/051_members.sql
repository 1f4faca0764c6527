-- split from 050: applied with 050_routines.sql on a database that had it.
-- Members: the columns the shared routines read; the later member files add
-- theirs.
CREATE TABLE IF NOT EXISTS T_CLIENT (
  F_ID VARCHAR(20) NOT NULL,
  F_NAME VARCHAR(50),
  F_MOVETEL VARCHAR(30),
  F_CANCOSTMONEY NUMERIC(18,4) DEFAULT 0,
  F_SHOPID VARCHAR(10),
  PRIMARY KEY (F_ID)
);
