-- split from 080: applied with 080_room_board.sql on a database that had it.
-- The columns of the bills, rooms, room snapshot and room calls that the room
-- board reads.
ALTER TABLE T_RECEIVE ADD COLUMN F_JOINID VARCHAR(30);
ALTER TABLE T_RECEIVE ADD COLUMN F_PERSONAMOUNT INTEGER DEFAULT 1;
ALTER TABLE T_RECEIVE ADD COLUMN F_MALEAMOUNT INTEGER DEFAULT 0;
ALTER TABLE T_RECEIVE ADD COLUMN F_ISPRIORCHECKOUT INTEGER DEFAULT 0;
ALTER TABLE T_RECEIVE ADD COLUMN F_PRIORCHECKOUTID VARCHAR(30);
ALTER TABLE T_RECEIVE ADD COLUMN F_REMARK VARCHAR(250);
ALTER TABLE T_RECEIVE ADD COLUMN F_USERID VARCHAR(50);
-- 1: the bill is locked (its timed amount passed the limit).
ALTER TABLE T_RECEIVE ADD COLUMN F_ISLOCKING INTEGER DEFAULT 0;

-- The extra state text of a room (T_RoomState) and its reminder stop.
ALTER TABLE T_ROOM ADD COLUMN F_STATEPLUS VARCHAR(20);
ALTER TABLE T_ROOM ADD COLUMN F_ISREMINDSTOP INTEGER DEFAULT 0;
-- When the room's last bill was checked out (its cleaning wait).
ALTER TABLE T_ROOM ADD COLUMN F_CHECKOUTTIME TIMESTAMP;

-- A digest of the snapshot's states without its minute counters: the
-- workstations are called back only when it changes.
ALTER TABLE T_ROOMJSON ADD COLUMN F_STATEHASH VARCHAR(64);

-- The text a room call shows on its tile.
ALTER TABLE T_ROOMCALL ADD COLUMN F_MSG VARCHAR(100);
