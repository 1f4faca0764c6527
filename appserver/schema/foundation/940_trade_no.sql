-- The recharges a member pays from the official account (written by the
-- official account's service, not by this program): one order per trade
-- number, its card, money, state and payment. Its columns keep the names
-- the recharge-order window reads, in lower case.
CREATE TABLE IF NOT EXISTS T_TRADENO (
  id INTEGER NOT NULL,
  openid VARCHAR(50),
  outtradeno VARCHAR(50),
  cardid VARCHAR(50),
  maketime TIMESTAMP,
  money NUMERIC(15,2) DEFAULT 0,
  state VARCHAR(50),
  endtime TIMESTAMP,
  paytype VARCHAR(50),
  alipayid VARCHAR(50),
  remark VARCHAR(200),
  PRIMARY KEY (id)
);
CREATE INDEX IF NOT EXISTS IX_TRADENO_MAKETIME ON T_TRADENO (maketime);
CREATE INDEX IF NOT EXISTS IX_TRADENO_CARD ON T_TRADENO (cardid);
