-- When a guest hand tag was bound to a consumption card; empty while free.
ALTER TABLE T_HANDBRAND ADD COLUMN F_BindDateTime TIMESTAMP;
