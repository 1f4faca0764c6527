-- split from 100: applied with 100_rotation.sql on a database that had it.
-- Technicians a guest does not want again: by the line technician row
-- (and through it the bill and room) they were replaced on.
CREATE TABLE IF NOT EXISTS T_DONTWORKER (
  F_AUTOID @AUTOINC_PK@,
  F_CONSUMEWORKERID VARCHAR(50),
  F_RECEIVEID VARCHAR(50),
  F_ROOMID VARCHAR(10),
  F_WORKERID VARCHAR(10),
  F_DATETIME TIMESTAMP
);
