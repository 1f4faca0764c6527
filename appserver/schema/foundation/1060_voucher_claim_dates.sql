-- A voucher type's claim period is two dates, as its period of use (they
-- were whole numbers no window set).
ALTER TABLE T_TICKETTYPE DROP COLUMN F_AskForEndDate;
ALTER TABLE T_TICKETTYPE DROP COLUMN F_AskForStartDate;
ALTER TABLE T_TICKETTYPE ADD COLUMN F_AskForStartDate TIMESTAMP;
ALTER TABLE T_TICKETTYPE ADD COLUMN F_AskForEndDate TIMESTAMP;
