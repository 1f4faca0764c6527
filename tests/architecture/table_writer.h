// The writer rule of the server's tables: a rule folder
// (appserver/rules/<module>/) writes only the tables its schema folder
// owns; another folder's table is written by calling that folder's rules.
#pragma once
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

struct TTableWrite {
  QString where;   // "<module>/<file>:<line>"
  int line;
  QString folder;  // the writing rule folder
  QString table;   // upper case
  QString owner;   // the owning schema folder, empty when none creates it
};

// Every table owner by the schema files under schemaRoot: the folder of
// the table's first CREATE TABLE in the order the files are applied.
std::map<QString, QString> SchemaTableOwners(const QString& schemaRoot);

// Every write under rulesRoot (the folder holding the <module>/ folders)
// to a table its folder does not own: INSERT INTO, UPDATE, DELETE FROM,
// the tables of a TDeltaTables list or a TOperatorFields and a literal table given to
// ApplyDelta or SaveDelta.
std::vector<TTableWrite> ForeignTableWrites(const QString& rulesRoot, const std::map<QString, QString>& owners);

// The writes as "<where>: writes T_X of <owner>", except those whose
// "<folder> T_X" is in allowed.
QStringList TableWriterViolations(const std::vector<TTableWrite>& writes, const QStringList& allowed = {});
