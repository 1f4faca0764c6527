-- The member fields a member card carries and the card chooser shows: the
-- password (kept through the settings cipher), the card's dates and a
-- remark.
ALTER TABLE T_CLIENT ADD COLUMN F_PASSWORD VARCHAR(100);
ALTER TABLE T_CLIENT ADD COLUMN F_STARTDATE TIMESTAMP;
ALTER TABLE T_CLIENT ADD COLUMN F_ENDDATE TIMESTAMP;
ALTER TABLE T_CLIENT ADD COLUMN F_REMARK VARCHAR(200);
