-- The bills of a prior checkout, read with those of the checkout by every
-- checkout's money check, without a pass over every line.
CREATE INDEX IF NOT EXISTS IX_RECEIVE_PRIORCHECKOUT ON T_RECEIVE (F_PRIORCHECKOUTID);
