-- Bills by their checkout, for the reports that start from checkouts.
CREATE INDEX IF NOT EXISTS IX_RECEIVE_CHECKOUT ON T_RECEIVE (F_CHECKOUTID);
