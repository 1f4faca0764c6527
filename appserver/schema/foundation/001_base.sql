-- The record of the schema files applied to this database.
CREATE TABLE IF NOT EXISTS T_SCHEMAVERSION (
  F_Version INTEGER NOT NULL PRIMARY KEY,
  F_Name VARCHAR(100) NOT NULL,
  F_AppliedAt VARCHAR(19) NOT NULL
);
