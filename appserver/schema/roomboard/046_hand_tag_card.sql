-- split from 110: applied with 110_reception_bills.sql on a database that had it.
-- The consumption card bound to a hand tag.
ALTER TABLE T_HANDBRAND ADD COLUMN F_BindExpenseCardID VARCHAR(50);
