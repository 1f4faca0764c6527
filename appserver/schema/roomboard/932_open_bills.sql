-- The shop's open bills, which the board and the checkout read after every
-- write, without a pass over the bills of the past.
CREATE INDEX IF NOT EXISTS IX_RECEIVE_OPENBILLS ON T_RECEIVE (F_SHOPID) WHERE F_CHECKOUTID IS NULL OR F_CHECKOUTID = '';
