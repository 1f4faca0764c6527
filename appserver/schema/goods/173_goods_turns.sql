-- split from 042: applied with 042_rotation_columns.sql on a database that had it.
-- The turns one unit of an item counts in the rotation queue.
ALTER TABLE T_GOODS ADD COLUMN F_TURNTIME INTEGER DEFAULT 1;
