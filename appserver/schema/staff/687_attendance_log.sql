-- The records the attendance devices deliver: the device's own record id,
-- the device number, the worker's number on the device (T_WORKER.F_ATTID)
-- and the record's state (1 success, 0 failure).
CREATE TABLE IF NOT EXISTS T_ATTLOG (
  F_ID VARCHAR(10) NOT NULL,
  F_NO VARCHAR(10) NOT NULL,
  F_ATTID INTEGER,
  F_DATETIME TIMESTAMP,
  F_SHOPID VARCHAR(10),
  F_STATE INTEGER NOT NULL,
  F_REMARK VARCHAR(200),
  PRIMARY KEY (F_ID, F_NO)
);
CREATE INDEX IF NOT EXISTS IX_ATTLOG_TIME ON T_ATTLOG (F_DATETIME);
