-- The kinds of the shop's income and expense outside the bills: "收入" or
-- "支出".
CREATE TABLE IF NOT EXISTS T_ACCOUNTTYPE (
  F_ID VARCHAR(10) NOT NULL,
  F_NAME VARCHAR(20),
  F_TYPE VARCHAR(10),
  F_REMARK VARCHAR(250),
  PRIMARY KEY (F_ID)
);
