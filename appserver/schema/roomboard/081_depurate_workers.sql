-- split from 093: applied with 093_bill_saves.sql on a database that had it.
-- The technicians of a cleaning job.
ALTER TABLE T_DEPURATE ADD COLUMN F_WORKERIDS VARCHAR(500);
