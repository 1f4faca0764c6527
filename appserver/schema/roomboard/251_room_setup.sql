-- The seats of rooms divided into seats; a seat code and a seat name are
-- unique within a room (checked by TRoomRule.SaveRoomSeat).
CREATE TABLE IF NOT EXISTS T_ROOMSEAT (
  F_ID VARCHAR(20) NOT NULL,
  F_SHOPID VARCHAR(10),
  F_SEATID VARCHAR(20),
  F_SEATSHOWID VARCHAR(20),
  F_ROOMID VARCHAR(10),
  F_REMARK VARCHAR(200),
  PRIMARY KEY (F_ID)
);
CREATE INDEX IF NOT EXISTS IX_ROOMSEAT_ROOM ON T_ROOMSEAT (F_ROOMID);
