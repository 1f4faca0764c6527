-- Card types owned by a shop (empty: by none).
ALTER TABLE T_CARDTYPE ADD COLUMN F_SHOPID VARCHAR(10);
