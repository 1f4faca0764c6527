-- The members' birthdays, in the calendar and in the lunar calendar (the
-- month and day of the lunar birthday as typed), for the birthday notice of
-- a checkout.
ALTER TABLE T_CLIENT ADD COLUMN F_BORNDATE TIMESTAMP;
ALTER TABLE T_CLIENT ADD COLUMN F_LUNARYBORNDATE TIMESTAMP;
