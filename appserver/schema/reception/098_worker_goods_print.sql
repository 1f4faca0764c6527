-- The item check sheets printed for the technicians of a line: one row per
-- line and technician, so each sheet is printed once.
CREATE TABLE IF NOT EXISTS T_WORKERGOODSPRINTLOG (
  F_CONSUMEID VARCHAR(50) NOT NULL,
  F_Worker VARCHAR(50) NOT NULL,
  F_DATE TIMESTAMP,
  PRIMARY KEY (F_CONSUMEID, F_Worker)
);
