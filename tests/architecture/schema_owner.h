// The owner rule of the server's schema files: a table is created and
// widened only in the schema folder of its owner, the folder whose file
// creates it (appserver/schema/<module>/NNN_name.sql).
#pragma once
#include <QString>
#include <QStringList>

// Every CREATE TABLE or ALTER TABLE under schemaRoot (the folder holding
// the <module>/ folders) that breaks the rule, as
// "<module>/<file>:<line>: ALTER TABLE T_X outside its owner <owner>", a
// second creating folder, a table that no folder creates or a part "split
// from" a number that no other schema file has.
QStringList SchemaOwnerViolations(const QString& schemaRoot);
