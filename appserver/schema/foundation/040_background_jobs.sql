-- Tables of the workstation's background jobs: the report files published
-- to workstations and the data-upload change log. The tables this file
-- made before them (the room-state snapshot, mobile payments, room calls
-- and reminders, the bills and the rotation queue's rows) are in 035 to 038.

-- Report template files published by the server, and the entries that
-- wait for each workstation (F_COMPUTEID) until it has installed them.
CREATE TABLE IF NOT EXISTS T_UPDATEREPORTFILE (
  F_ID VARCHAR(40) NOT NULL,
  F_FILENAME VARCHAR(200),
  F_FILEPATH VARCHAR(200),
  F_INDEX INTEGER,
  F_FILE @BLOB@,
  F_DATETIME TIMESTAMP,
  PRIMARY KEY (F_ID)
);

CREATE TABLE IF NOT EXISTS T_UPDATEREPORTFILECOMPUTE (
  F_ID VARCHAR(40) NOT NULL,
  F_PID VARCHAR(40) NOT NULL,
  F_COMPUTEID VARCHAR(100) NOT NULL,
  F_ISDOWNLOADED INTEGER DEFAULT 0,
  F_DOWNLOADTIME TIMESTAMP,
  PRIMARY KEY (F_ID)
);

-- The data-upload change log: one row per changed business row.
CREATE TABLE IF NOT EXISTS T_DATAUPLOADLOG (
  F_ID VARCHAR(40) NOT NULL,
  F_TABLENAME VARCHAR(50),
  F_KEYID VARCHAR(50),
  F_OPERATION VARCHAR(50),
  F_DATETIME VARCHAR(19),
  F_USERNAME VARCHAR(50),
  F_TRANSMITGROUP VARCHAR(20),
  F_SHOPID VARCHAR(10),
  F_RECEIVEID VARCHAR(50),
  F_CHECKOUTID VARCHAR(50),
  F_HANDBRANDID VARCHAR(50),
  F_CONSUMEID VARCHAR(50),
  F_CONSUMEWORKERID VARCHAR(50),
  F_ROOMID VARCHAR(50),
  F_REMARK VARCHAR(8000),
  F_WORKERID VARCHAR(50),
  F_PLATFORMTYPE VARCHAR(20),
  F_OLDROOMID VARCHAR(50),
  F_OLDRECEIVEID VARCHAR(50),
  PRIMARY KEY (F_ID)
);
