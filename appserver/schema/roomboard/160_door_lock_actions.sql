-- Commands to the outside door locks, written by the room board and read by
-- the lock maker's bridge: F_STATE '1' emergency open, '0' back to normal;
-- F_DONE 0 until the bridge has carried the command out.
CREATE TABLE IF NOT EXISTS T_BANGWEIACTION (
  F_ID VARCHAR(50) NOT NULL,
  F_SHOPID VARCHAR(10),
  F_ROOMSHOWID VARCHAR(10),
  F_BANGWEIROOMCODE VARCHAR(20),
  F_USERID VARCHAR(50),
  F_STATE VARCHAR(1),
  F_DATETIME TIMESTAMP,
  F_DONE INTEGER DEFAULT 0 NOT NULL,
  PRIMARY KEY (F_ID)
);
CREATE INDEX IF NOT EXISTS IX_BANGWEIACTION_SHOP ON T_BANGWEIACTION (F_SHOPID, F_DONE);
