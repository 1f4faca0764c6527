-- A member's money log in the order its balance at a moment is read (time,
-- then id): the last row before a moment is one index step, not a sort of
-- every earlier row of the member. It replaces the index by member and time.
CREATE INDEX IF NOT EXISTS IX_MONEYLOG_MEMBER_ORDER ON T_MONEYLOG (F_MEMBERID, F_DATETIME, F_ID);
DROP INDEX IF EXISTS IX_MONEYLOG_MEMBER;
