-- Counters of the numbering service: one row per counter and shop. A
-- counter is a numbering kind written as its decimal number ("0" .. "189"),
-- or a named one ("JOIN" group numbers of joined bills, "ARCHIVES" worker
-- archive numbers); the shop is '' for numbers not bound to a shop.
-- F_LASTID is the last number handed out; a new row starts at 0.
CREATE TABLE IF NOT EXISTS T_AUTOID (
  F_COUNTER VARCHAR(20) NOT NULL,
  F_SHOPID VARCHAR(50) NOT NULL DEFAULT '',
  F_LASTID BIGINT NOT NULL DEFAULT 0,
  PRIMARY KEY (F_COUNTER, F_SHOPID)
);
