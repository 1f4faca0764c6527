-- Members' checkouts by their time, for the reports of members' lines over a
-- period (a third of the checkouts or fewer carry a card).
CREATE INDEX IF NOT EXISTS IX_CHECKOUT_MEMBER_TIME ON T_CHECKOUT (F_CHECKOUTDATETIME, F_ID, F_CLIENTID)
  WHERE F_CLIENTID IS NOT NULL;
