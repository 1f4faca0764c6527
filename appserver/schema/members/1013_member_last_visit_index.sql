-- A member's visits by day, so that the member view's last visit is read
-- from the index alone; it replaces the index on the member.
CREATE INDEX IF NOT EXISTS IX_CLIENTVISIT_CLIENT_DATE ON T_CLIENTVISIT (F_CLIENTID, F_DATE);
DROP INDEX IF EXISTS IX_CLIENTVISIT_CLIENT;
