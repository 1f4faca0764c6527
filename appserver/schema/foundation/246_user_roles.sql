-- Operators and roles: F_USEFULSTATE 0 in use, 1 disabled, 2 a role (it
-- takes the place of F_ISOBSOLETE); F_ROLENAME the operator's role;
-- F_POPEDOMVALUE and F_AccreditValue the own and grant rights, each the
-- settings cipher's text of the plain string followed by the record's name.
-- Names are unique among operators and roles.
ALTER TABLE T_USER ADD COLUMN F_USEFULSTATE INTEGER DEFAULT 0;
ALTER TABLE T_USER ADD COLUMN F_ROLENAME VARCHAR(20);
ALTER TABLE T_USER ADD COLUMN F_AccreditValue VARCHAR(2000);
UPDATE T_USER SET F_USEFULSTATE = COALESCE(F_ISOBSOLETE, 0);
CREATE UNIQUE INDEX IF NOT EXISTS UX_USER_USERNAME ON T_USER (F_USERNAME);
