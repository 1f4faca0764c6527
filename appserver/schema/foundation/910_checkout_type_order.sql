-- The checkout types' display order as text ("000" before "001").
ALTER TABLE T_CHECKOUTTYPE ADD COLUMN F_OrderID VARCHAR(10);
