-- When a guest's hand tag was bound to its consumption card.
ALTER TABLE T_HANDBRAND ADD COLUMN F_BindDateTime TIMESTAMP;
