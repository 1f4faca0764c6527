-- Bills by their checkout, for the reports that start from checkouts.
CREATE INDEX IF NOT EXISTS IX_RECEIVE_CHECKOUT ON T_RECEIVE (F_CHECKOUTID);
-- Checkouts by their time alone, for the reports over all shops or over the
-- technicians of a shop wherever they worked.
CREATE INDEX IF NOT EXISTS IX_CHECKOUT_TIME ON T_CHECKOUT (F_CHECKOUTDATETIME);
