-- split from 781: applied with 781_showcases.sql on a database that had it.
-- The showcase list of a shop's staff, filed under the showcase categories
-- of T_SHOWWORKERTYPE (F_WORKERID is the staff member's archives id).
CREATE TABLE IF NOT EXISTS T_SHOWWORKER (
  F_AUTOID INTEGER NOT NULL,
  F_TYPEID VARCHAR(10) NOT NULL,
  F_WORKERID VARCHAR(10) NOT NULL,
  F_SHOPID VARCHAR(10),
  F_REMARK VARCHAR(100),
  PRIMARY KEY (F_AUTOID)
);
