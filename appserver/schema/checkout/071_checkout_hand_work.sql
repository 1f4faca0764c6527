-- split from 093: applied with 093_bill_saves.sql on a database that had it.
-- The manual bill number of a checkout.
ALTER TABLE T_CHECKOUT ADD COLUMN F_HANDWORKID VARCHAR(50);
