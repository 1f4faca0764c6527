-- split from 040: applied with 040_background_jobs.sql on a database that had it.
-- The technicians' places in the rotation queue of their job title.
-- F_STATE 0 waiting, 1 serving, 3 off duty; F_ENDDATETIME the expected end
-- of the current service; F_OFFDUTYTIME ("hh:mm:ss") the end of the shift.
CREATE TABLE IF NOT EXISTS T_WORKERQUEUE (
  F_ID VARCHAR(20) NOT NULL,
  F_SHOPID VARCHAR(10),
  F_WORKERID VARCHAR(10),
  F_HEADSHIPID VARCHAR(10),
  F_INDEX INTEGER,
  F_STATE INTEGER DEFAULT 0,
  F_STARTDATETIME TIMESTAMP,
  F_ENDDATETIME TIMESTAMP,
  F_ISOVERTIME INTEGER DEFAULT 0,
  F_OFFDUTYTIME VARCHAR(8),
  PRIMARY KEY (F_ID)
);
