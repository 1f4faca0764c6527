-- split from 070: applied with 070_startup.sql on a database that had it.
-- Enrolled fingerprints; F_TYPE "用户授权" (operator login), "管理授权"
-- (authorisation) or a staff kind; F_IDENTITYID the operator's user name
-- or the worker's id.
CREATE TABLE IF NOT EXISTS T_FINGERPLATE (
  F_ID VARCHAR(20) NOT NULL,
  F_TYPE VARCHAR(20),
  F_IDENTITYID VARCHAR(50),
  F_FINGER VARCHAR(20),
  F_FINGERPRINT TEXT,
  F_ADDTIME TIMESTAMP,
  F_SHOPID VARCHAR(10),
  PRIMARY KEY (F_ID)
);
