-- The member's birthday, by the calendar and by the lunar calendar; the
-- cashier looks for the bill's member among today's birthdays.
ALTER TABLE T_CLIENT ADD COLUMN F_BORNDATE DATE;
ALTER TABLE T_CLIENT ADD COLUMN F_LUNARYBORNDATE DATE;
