-- @postgresql
-- The technicians' lines' key holds every other column too, so that a
-- period's lines are read in the key's order from the index alone, not one
-- row of the table each (SQLite's table is its key already).
ALTER TABLE T_CONSUMEWORKERLINE DROP CONSTRAINT T_CONSUMEWORKERLINE_PKEY,
  ADD CONSTRAINT T_CONSUMEWORKERLINE_PKEY PRIMARY KEY (F_CHECKOUTDATETIME, F_CHECKOUTID, F_CONSUMEID, F_CONSUMEWORKERID)
  INCLUDE (F_SHOPID, F_CLIENTID, F_TYPE, F_HANDWORKID, F_GOODSID, F_AMOUNT, F_WORKERID, F_MONEY, F_DEDUCT, F_ISNAMED,
           F_ISADDCLOCK);
-- @both
