-- split from 080: applied with 080_room_board.sql on a database that had it.
-- The columns of the rooms, room snapshot and room calls that the room board
-- reads.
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
