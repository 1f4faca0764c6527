-- The push service's journal: one row per message and recipient with the
-- service's result (-1 when the call failed: sent again later).
CREATE TABLE IF NOT EXISTS T_WEIXINPUSHMSG (
  GUID VARCHAR(100) NOT NULL,
  OpenId VARCHAR(50),
  DateTime TIMESTAMP,
  SnId VARCHAR(100),
  Msg VARCHAR(2500),
  State INTEGER,
  ShopId VARCHAR(20),
  PRIMARY KEY (GUID)
);
CREATE INDEX IF NOT EXISTS IX_WEIXINPUSHMSG_SHOP ON T_WEIXINPUSHMSG (ShopId, State);
