-- Pay orders of the shop's pay library. A member who scans the bill's pay
-- code confirms the order of the reception (F_ORDERID) on the phone: state
-- 1 with the member id(s) in F_CLIENTID. The checkout that takes the
-- member's money finishes it: state 2 with the time, operator and checkout
-- id. State 0 is an order made and not yet confirmed.
CREATE TABLE IF NOT EXISTS T_PAYORDER (
  F_ID VARCHAR(50) NOT NULL,
  F_SHOPID VARCHAR(10),
  F_DATETIME TIMESTAMP,
  F_CLIENTID VARCHAR(200),
  F_OPENID VARCHAR(50),
  F_ORDERID VARCHAR(50),
  F_MONEY NUMERIC(18,4) DEFAULT 0,
  F_PAYTYPE SMALLINT DEFAULT 0,
  F_FINISHTIME TIMESTAMP,
  F_FINISHUSERID VARCHAR(50),
  F_FINISHID VARCHAR(50),
  F_PAYSTATE SMALLINT DEFAULT 0 NOT NULL,
  F_REMARK VARCHAR(200),
  PRIMARY KEY (F_ID)
);
CREATE INDEX IF NOT EXISTS IX_PAYORDER_ORDER ON T_PAYORDER (F_ORDERID, F_PAYSTATE);
