-- The operators' sessions, shared by every server of the database (a
-- chain). F_TOKEN is the SHA-256 of the token the workstation holds (the
-- token itself is never stored); F_POPEDOMVALUE the plain rights string the
-- login answered; times in milliseconds since 1970 of the server's system
-- clock. T_OPERATORGRANT holds what a session was lent for one action: a
-- right by an approval (F_SUBJECT empty) or, with F_POPEDOM 0, the
-- fingerprint enrolment of the operator F_SUBJECT after a password check.
CREATE TABLE IF NOT EXISTS T_OPERATORSESSION (
  F_TOKEN VARCHAR(64) NOT NULL PRIMARY KEY,
  F_USERNAME VARCHAR(50) NOT NULL,
  F_POPEDOMVALUE TEXT NOT NULL DEFAULT '',
  F_PEER VARCHAR(100) NOT NULL DEFAULT '',
  F_STARTED DOUBLE PRECISION NOT NULL,
  F_LASTUSED DOUBLE PRECISION NOT NULL
);
CREATE TABLE IF NOT EXISTS T_OPERATORGRANT (
  F_TOKEN VARCHAR(64) NOT NULL,
  F_POPEDOM INTEGER NOT NULL,
  F_SUBJECT VARCHAR(50) NOT NULL DEFAULT '',
  F_UNTIL DOUBLE PRECISION NOT NULL
);
CREATE INDEX IF NOT EXISTS IX_OPERATORGRANT_TOKEN ON T_OPERATORGRANT (F_TOKEN);
