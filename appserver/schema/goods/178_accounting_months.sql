-- Accounting months ("yyyymm"): one row per shop and month, the shop's
-- current month marked F_ISCURMONTH 1 with the month before it; and the
-- list of months without shop that the month choices come from. They
-- replace the start-up's table of months.
DROP TABLE IF EXISTS T_MONTH;
CREATE TABLE T_MONTHFINANCIAL (
  F_NAME VARCHAR(10) NOT NULL,
  F_ISCURMONTH SMALLINT DEFAULT 0 NOT NULL,
  F_LASTMONTH VARCHAR(10) NOT NULL,
  F_SHOPID VARCHAR(10) DEFAULT '' NOT NULL,
  PRIMARY KEY (F_SHOPID, F_NAME)
);
CREATE TABLE T_MONTH (
  F_NAME VARCHAR(10) NOT NULL,
  F_ISCURMONTH SMALLINT DEFAULT 0 NOT NULL,
  F_LASTMONTH VARCHAR(10) NOT NULL,
  PRIMARY KEY (F_NAME)
);
