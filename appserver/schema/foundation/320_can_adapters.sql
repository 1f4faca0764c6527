-- split from 319: applied with 319_room_devices.sql on a database that had it.
-- The CAN adapters of the room devices.
CREATE TABLE IF NOT EXISTS T_CANLIST (
  F_AutoID INTEGER NOT NULL,
  F_CANID INTEGER DEFAULT 0,
  F_TYPE INTEGER NOT NULL,
  F_CANADDRESS VARCHAR(50) NOT NULL,
  F_CHANNEL INTEGER DEFAULT 0 NOT NULL,
  F_SHOPID VARCHAR(10),
  PRIMARY KEY (F_AutoID)
);
