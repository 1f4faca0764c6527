-- split from 023: applied with 023_base_system.sql on a database that had it.
-- The slave consumption cards of a master card, with their spending limits.
CREATE TABLE IF NOT EXISTS T_MASTERSLAVERELATION (
  F_ID VARCHAR(20) NOT NULL,
  F_MasterCARDID VARCHAR(50),
  F_SlaveCARDID VARCHAR(50),
  F_LimitMoney NUMERIC(18,4) DEFAULT 0,
  F_LimitDateTime TIMESTAMP,
  F_SHOPID VARCHAR(10),
  F_REMARK VARCHAR(200),
  PRIMARY KEY (F_ID)
);
