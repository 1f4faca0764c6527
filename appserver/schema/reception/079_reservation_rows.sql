-- split from 080: applied with 080_room_board.sql on a database that had it.
-- Reservations of rooms and technicians; F_STATE 0 waiting, 1 arrived,
-- 2 cancelled; F_ISHTTP 1 for an online reservation not yet handled.
CREATE TABLE IF NOT EXISTS T_DESTINE (
  F_ID VARCHAR(50) NOT NULL,
  F_SHOPID VARCHAR(10),
  F_ROOMID VARCHAR(10),
  F_WORKERID VARCHAR(10),
  F_NAME VARCHAR(50),
  F_TELEPHONE VARCHAR(30),
  F_STARTDATETIME TIMESTAMP,
  F_STATE INTEGER DEFAULT 0,
  F_ISHTTP INTEGER DEFAULT 0,
  PRIMARY KEY (F_ID)
);
