-- The room menu of the boards: the end of a cleaning record and the
-- reminders of a room the front desk dismissed.
ALTER TABLE T_DEPURATE ADD COLUMN F_ENDDATETIME TIMESTAMP;

-- One row per room and reminder kind: when the front desk last dismissed
-- it (F_MINUTE: for how many minutes, 0 until the next reminder is due).
CREATE TABLE IF NOT EXISTS T_ROOMREMINDSTATE (
  F_ROOMID VARCHAR(20) NOT NULL,
  F_TYPE INTEGER NOT NULL,
  F_MINUTE INTEGER DEFAULT 0,
  F_CANCELTIME TIMESTAMP,
  PRIMARY KEY (F_ROOMID, F_TYPE)
);
