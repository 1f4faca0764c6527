-- Timed-card uses by the member whose card they draw on, for the members'
-- daily balances.
CREATE INDEX IF NOT EXISTS IX_CONSUME_TIMEMEMBER ON T_CONSUME (F_TIMEMEMBERID);
