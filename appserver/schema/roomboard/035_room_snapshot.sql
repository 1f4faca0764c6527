-- split from 040: applied with 040_background_jobs.sql on a database that had it.
-- The room-state snapshot of a shop: a JSON array of room rows, made by
-- TRoomCallRule.AsyncNotifyGenerateRoom.
CREATE TABLE IF NOT EXISTS T_ROOMJSON (
  F_SHOPID VARCHAR(10) NOT NULL,
  F_JSON TEXT,
  F_FRESHTIME VARCHAR(19),
  PRIMARY KEY (F_SHOPID)
);
