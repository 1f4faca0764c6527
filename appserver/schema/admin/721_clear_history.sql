-- One row per clearing of history data: when, the period cleared, what
-- was cleared, the shop, a remark and the operator.
CREATE TABLE IF NOT EXISTS T_CLEARHISTORY (
  F_AUTOID INTEGER NOT NULL,
  F_DATETIME TIMESTAMP,
  F_STARTDATETIME TIMESTAMP,
  F_ENDDATETIME TIMESTAMP,
  F_NOTE VARCHAR(200),
  F_SHOPID VARCHAR(10),
  F_REMARK VARCHAR(250),
  F_USERNAME VARCHAR(50),
  PRIMARY KEY (F_AUTOID)
);
