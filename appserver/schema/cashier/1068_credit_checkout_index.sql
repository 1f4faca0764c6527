-- A checkout's credit rows, read by every checkout's money check and by its
-- reversal, without a pass over every credit.
CREATE INDEX IF NOT EXISTS IX_CREDIT_CHECKOUT ON T_CREDIT (F_CHECKOUTID);
