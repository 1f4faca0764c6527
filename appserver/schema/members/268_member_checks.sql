-- What the member checks read of a member (sex, telephone, spell code, the
-- SMS notice flag: 1 receives notices); the members' enrolled fingerprints
-- are the foundation's, with the operators' (269).
ALTER TABLE T_CLIENT ADD COLUMN F_SEX VARCHAR(2);
ALTER TABLE T_CLIENT ADD COLUMN F_TELEPHONE VARCHAR(30);
ALTER TABLE T_CLIENT ADD COLUMN F_NAMEABC VARCHAR(50);
ALTER TABLE T_CLIENT ADD COLUMN F_ISSMSAWOKE INTEGER DEFAULT 0;
