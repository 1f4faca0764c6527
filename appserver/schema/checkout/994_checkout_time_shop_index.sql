-- Checkouts by their time with their key, shop, operator and pay types, for
-- the reports that start from a period's checkouts; replaces the index on
-- the time alone.
CREATE INDEX IF NOT EXISTS IX_CHECKOUT_TIME_SHOP ON T_CHECKOUT (F_CHECKOUTDATETIME, F_ID, F_SHOPID, F_USERID, F_TYPE);
DROP INDEX IF EXISTS IX_CHECKOUT_TIME;
