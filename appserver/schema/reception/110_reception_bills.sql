-- Reception bills: the indexes of the bill rows (their columns, and the hand
-- tag's bound consumption card, are 043). F_PERSONAMOUNT (041) is the person
-- count of the person-count flow; F_AMOUNT the person count otherwise.
CREATE INDEX IF NOT EXISTS IX_RECEIVE_ROOM ON T_RECEIVE (F_ROOMID);
CREATE INDEX IF NOT EXISTS IX_RECEIVE_HANDBRAND ON T_RECEIVE (F_HANDBRANDID);
CREATE INDEX IF NOT EXISTS IX_RECEIVE_JOIN ON T_RECEIVE (F_JOINID);
CREATE INDEX IF NOT EXISTS IX_CONSUMEWORKER_RECEIVE ON T_CONSUMEWORKER (F_RECEIVEID);

