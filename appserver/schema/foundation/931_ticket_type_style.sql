-- The voucher category of a voucher type: the F_NAME of a T_TICKETTYPESTYLE row.
ALTER TABLE T_TICKETTYPE ADD COLUMN F_StyleName VARCHAR(20);
