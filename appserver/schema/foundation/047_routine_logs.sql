-- split from 050: applied with 050_routines.sql on a database that had it.
-- The logs the shared client routines keep on the server.

-- WeChat push log: one row per message handed to the push queue.
CREATE TABLE IF NOT EXISTS T_WECHATPUSHMSG (
  GUID VARCHAR(100) NOT NULL,
  ShopId VARCHAR(20),
  DateTime TIMESTAMP,
  Msg VARCHAR(2500),
  State INTEGER,
  RepeatCount INTEGER,
  PRIMARY KEY (GUID)
);
CREATE INDEX IF NOT EXISTS IX_WECHATPUSHMSG_SHOP ON T_WECHATPUSHMSG (ShopId, State);

-- Login and operation log of the operators.
CREATE TABLE IF NOT EXISTS T_LOGINLOG (
  F_AUTOID @AUTOINC_PK@,
  F_USERNAME VARCHAR(50),
  F_OPERATION VARCHAR(150),
  F_DATETIME TIMESTAMP,
  F_SHOPID VARCHAR(10),
  F_REMARK VARCHAR(8000)
);
CREATE INDEX IF NOT EXISTS IX_LOGINLOG_SHOPTIME ON T_LOGINLOG (F_SHOPID, F_DATETIME);
