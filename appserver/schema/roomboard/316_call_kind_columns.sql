-- split from 321: applied with 321_room_device_columns.sql on a database that had it.
-- The call kinds' code, spoken text and bell.
ALTER TABLE T_CALL ADD COLUMN F_TYPE VARCHAR(4);
ALTER TABLE T_CALL ADD COLUMN F_SOUNDMSG VARCHAR(2000);
ALTER TABLE T_CALL ADD COLUMN F_CALLBELLADRESS VARCHAR(50);
