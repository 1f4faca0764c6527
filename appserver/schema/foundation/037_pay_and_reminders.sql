-- split from 040: applied with 040_background_jobs.sql on a database that had it.
-- A mobile payment by scanned code; F_ISPROCESS 1 once the checkout that
-- took it is saved.
CREATE TABLE IF NOT EXISTS T_MICROPAY (
  F_ID VARCHAR(50) NOT NULL,
  F_SHOPID VARCHAR(10),
  F_MONEY NUMERIC(18,4),
  F_DATETIME TIMESTAMP,
  F_SUPPLENTID VARCHAR(30),
  F_CHECKOUTID VARCHAR(30),
  F_ISPROCESS INTEGER DEFAULT 0,
  F_PROCESSTIME TIMESTAMP,
  PRIMARY KEY (F_ID)
);
