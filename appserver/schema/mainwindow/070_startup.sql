-- What the workstations need at start-up and login: the computer list, the
-- reported program versions, failed logins, the parameter-update state of
-- the running programs, and the recharge header (later schema files widen
-- it).

-- Workstations by their identity text: name, shop and the workstation
-- rights string (character n for row n of T_OPERATIONS).
CREATE TABLE IF NOT EXISTS T_COMPUTERLIST (
  F_SERIALNUMBER VARCHAR(200) NOT NULL,
  F_NAME VARCHAR(50),
  F_SHOPID VARCHAR(10),
  F_OPERATIONSVALUE VARCHAR(2000),
  F_REMARK VARCHAR(200),
  PRIMARY KEY (F_SERIALNUMBER)
);

-- Versions reported by workstations started with "update".
CREATE TABLE IF NOT EXISTS T_PROGRAMVERSION (
  F_AUTOID @AUTOINC_PK@,
  F_VERSION VARCHAR(100),
  F_USERNAME VARCHAR(50),
  F_DATETIME TIMESTAMP
);

-- Consecutive failed logins per user name; F_LOCKEDUNTIL set while refused.
CREATE TABLE IF NOT EXISTS T_LOGINFAILURE (
  F_USERNAME VARCHAR(100) NOT NULL,
  F_FAILCOUNT INTEGER DEFAULT 0,
  F_LOCKEDUNTIL TIMESTAMP,
  PRIMARY KEY (F_USERNAME)
);

-- The running programs of a shop and whether each has reloaded its base
-- data and parameters since the last broadcast (F_IsUpdate 1).
CREATE TABLE IF NOT EXISTS T_AUTOUPDATEPARAMETER (
  F_AUTOID @AUTOINC_PK@,
  F_LASTTIME TIMESTAMP,
  F_PROJECTNAME VARCHAR(50),
  F_SHOPID VARCHAR(50),
  F_VALUE VARCHAR(50),
  F_IsUpdate INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX IF NOT EXISTS IX_AUTOUPDATEPARAMETER ON T_AUTOUPDATEPARAMETER (F_SHOPID, F_PROJECTNAME);

