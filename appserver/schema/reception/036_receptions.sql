-- split from 040: applied with 040_background_jobs.sql on a database that had it.
-- The bills (receptions) of the rooms and hand tags; their columns follow
-- in 041 and 043.
CREATE TABLE IF NOT EXISTS T_RECEIVE (
  F_ID VARCHAR(30) NOT NULL,
  F_SHOPID VARCHAR(10),
  F_ROOMID VARCHAR(10),
  F_HANDBRANDID VARCHAR(20),
  F_CHECKOUTID VARCHAR(30),
  F_STATE VARCHAR(10),
  F_DATETIME TIMESTAMP,
  PRIMARY KEY (F_ID)
);
