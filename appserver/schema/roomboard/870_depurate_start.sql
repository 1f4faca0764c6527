-- When the cleaner started the cleaning of a registered room.
ALTER TABLE T_DEPURATE ADD COLUMN F_STARTDATETIME TIMESTAMP;
