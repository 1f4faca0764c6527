-- Members' checkouts by their time with the amounts, shop, discount, pay
-- types and operator, so that a period's member checkouts are read from the
-- index alone; replaces the index on their time, key and member.
CREATE INDEX IF NOT EXISTS IX_CHECKOUT_MEMBER_MONEY ON T_CHECKOUT (F_CHECKOUTDATETIME, F_ID, F_CLIENTID, F_SHOPID,
  F_CONSUME, F_EARNEST, F_REBATEMONEY, F_ODDMENT, F_TICKET, F_GATHERING, F_CLIENTREBATE, F_TYPE, F_USERID)
  WHERE F_CLIENTID IS NOT NULL;
DROP INDEX IF EXISTS IX_CHECKOUT_MEMBER_TIME;
