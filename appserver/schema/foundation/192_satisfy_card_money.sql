-- The commission a satisfaction card of the item earns.
ALTER TABLE T_SATISFYCARD ADD COLUMN F_MONEY NUMERIC(18,4) DEFAULT 0;
