-- The room board: what the boards read of the open bills, the room
-- snapshot's change mark, and the small lists the board shows (tea bills,
-- cleaning, RFID points). The columns of the bills, rooms, room snapshot
-- and room calls are their owner's (041), the reservations reception's
-- (079).

CREATE INDEX IF NOT EXISTS IX_RECEIVE_OPEN ON T_RECEIVE (F_SHOPID, F_CHECKOUTID);

-- Tea service of a hand tag or room; F_STATE 0 open.
CREATE TABLE IF NOT EXISTS T_TEABILL (
  F_ID VARCHAR(50) NOT NULL,
  F_SHOPID VARCHAR(10),
  F_RECEIVEID VARCHAR(50),
  F_ROOMID VARCHAR(10),
  F_HANDBRANDID VARCHAR(20),
  F_STARTDATETIME TIMESTAMP,
  F_STATE INTEGER DEFAULT 0,
  PRIMARY KEY (F_ID)
);

-- Rooms waiting for or being cleaned; F_STATE 0 open, 1 done.
CREATE TABLE IF NOT EXISTS T_DEPURATE (
  F_ID VARCHAR(50) NOT NULL,
  F_SHOPID VARCHAR(10),
  F_ROOMID VARCHAR(10),
  F_WORKERID VARCHAR(10),
  F_STATE INTEGER DEFAULT 0,
  F_DATETIME TIMESTAMP,
  PRIMARY KEY (F_ID)
);

-- Reading points of the hand tags' RFID devices.
CREATE TABLE IF NOT EXISTS T_RFIDLOG (
  F_AUTOID @AUTOINC_PK@,
  F_SHOPID VARCHAR(10),
  F_HANDBRANDID VARCHAR(20),
  F_POINT VARCHAR(50),
  F_DATETIME TIMESTAMP
);
