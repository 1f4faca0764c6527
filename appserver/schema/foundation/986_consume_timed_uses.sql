-- The timed-card uses of a member since a moment, for the members' daily
-- balances: without it the planner walks every line entered since then,
-- once a day of the report.
CREATE INDEX IF NOT EXISTS IX_CONSUME_TIMED ON T_CONSUME (F_TIMEMEMBERID, F_ENTERDATETIME) WHERE F_ISTIME = 1;
