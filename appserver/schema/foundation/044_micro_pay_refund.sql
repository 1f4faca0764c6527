-- split from 115: applied with 115_reception_door.sql on a database that had it.
-- 1 once a mobile payment was refunded.
ALTER TABLE T_MICROPAY ADD COLUMN F_ISREFUND INTEGER DEFAULT 0;
