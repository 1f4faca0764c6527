-- The cashiers' petty cash: one row per operator and business day, set
-- again by overwriting it.
CREATE TABLE IF NOT EXISTS T_IMPREST (
  F_USERNAME VARCHAR(20) NOT NULL,
  F_SHOPID VARCHAR(10),
  F_DATETIME TIMESTAMP NOT NULL,
  F_MONEY NUMERIC(9,2) NOT NULL,
  PRIMARY KEY (F_USERNAME, F_DATETIME)
);
