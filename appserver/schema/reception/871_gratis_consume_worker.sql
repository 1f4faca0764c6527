-- The staff member (archive id) who delivered a tea-service line.
ALTER TABLE T_GRATISCONSUME ADD COLUMN F_WORKERID VARCHAR(10);
