/*
 * Scans the .sql files one folder below the schema root and derives each table's owner from the
 * first CREATE TABLE in file-name order. TableStatements turns the files into one ordered list of
 * statements, which both public functions consume. SchemaOwnerViolations checks that list against
 * the owners and also reads the files again for their "split from" marks. SchemaTableOwners
 * returns just the table-to-folder map, built by the same first-creation rule.
 */
#include "schema_owner.h"

#include "table_writer.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <vector>

namespace {

struct TTableStatement {
  // Kept apart from the path because it is the sort key across folders.
  QString file;    // "NNN_name.sql"
  QString where;   // "<module>/<file>:<line>"
  QString folder;
  QString table;   // upper case
  bool creates;
};

// Folders and files are read in name order, then stably sorted by file name alone, so
// 051_members.sql comes before 070_startup.sql whatever their folders. Statements of one file keep
// their line order.
std::vector<TTableStatement> TableStatements(const QString& schemaRoot) {
  // For "alter table t_client add" group 1 is "alter table" and group 2 "t_client", stored as
  // T_CLIENT. The keywords and the name must stand on one line.
  static const QRegularExpression statement(
      QStringLiteral(R"re(\b(CREATE\s+TABLE(?:\s+IF\s+NOT\s+EXISTS)?|ALTER\s+TABLE(?:\s+IF\s+EXISTS)?)\s+"?(\w+))re"),
      QRegularExpression::CaseInsensitiveOption);
  std::vector<TTableStatement> out;
  const QDir root(schemaRoot);
  for (const QString& folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
    for (const QString& file : QDir(root.filePath(folder)).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
      QFile f(root.filePath(folder + u'/' + file));
      if (!f.open(QIODevice::ReadOnly)) continue;
      const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
      for (int i = 0; i < lines.size(); ++i) {
        // Keeps the text before the first "--", so a statement inside a comment does not count.
        const QString code = lines[i].section(QStringLiteral("--"), 0, 0);
        auto it = statement.globalMatch(code);
        while (it.hasNext()) {
          const auto m = it.next();
          out.push_back({file, QStringLiteral("%1/%2:%3").arg(folder, file).arg(i + 1), folder, m.captured(2).toUpper(),
                         m.captured(1).startsWith(u'C', Qt::CaseInsensitive)});
        }
      }
    }
  // In the order the files are applied: the first creating folder owns.
  std::stable_sort(out.begin(), out.end(), [](const TTableStatement& a, const TTableStatement& b) { return a.file < b.file; });
  return out;
}

}  // namespace

QStringList SchemaOwnerViolations(const QString& schemaRoot) {
  const std::vector<TTableStatement> statements = TableStatements(schemaRoot);
  std::map<QString, QString> owner;  // table -> the folder of its first CREATE
  QStringList out;
  for (const TTableStatement& s : statements) {
    if (!s.creates) continue;
    // emplace leaves an existing entry alone: the first creator stays the owner, and a repeated
    // CREATE in the same folder is accepted.
    const auto [it, first] = owner.emplace(s.table, s.folder);
    if (!first && it->second != s.folder)
      out << QStringLiteral("%1: CREATE TABLE %2 outside its owner %3").arg(s.where, s.table, it->second);
  }
  // A part split off a file names that file's number: a database that had
  // it only records the part, so a wrong number would run it a second time.
  static const QRegularExpression split(QStringLiteral(R"re(^--\s*split from (\d{3,})\b)re"));
  // The numbers of all folders are gathered before any mark is checked, since a part may name a
  // file in a folder that is listed later. "040_jobs.sql" gives "040".
  QStringList numbers;
  const QDir root(schemaRoot);
  const QStringList folders = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& folder : folders)
    for (const QString& file : QDir(root.filePath(folder)).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
      numbers << file.section(u'_', 0, 0);
  for (const QString& folder : folders)
    for (const QString& file : QDir(root.filePath(folder)).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
      QFile f(root.filePath(folder + u'/' + file));
      if (!f.open(QIODevice::ReadOnly)) continue;
      const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
      for (int i = 0; i < lines.size(); ++i) {
        // The mark is itself a comment, so the raw line is matched. A file naming its own number
        // is reported too, although that number is in the list.
        const auto m = split.match(lines[i]);
        if (m.hasMatch() && (!numbers.contains(m.captured(1)) || m.captured(1) == file.section(u'_', 0, 0)))
          out << QStringLiteral("%1/%2:%3: split from %4, which is no other schema file").arg(folder, file).arg(i + 1).arg(m.captured(1));
      }
    }
  // Runs after the creation loop because it needs the complete owner map.
  for (const TTableStatement& s : statements) {
    if (s.creates) continue;
    const auto it = owner.find(s.table);
    if (it == owner.end())
      out << QStringLiteral("%1: ALTER TABLE %2, which no schema folder creates").arg(s.where, s.table);
    else if (it->second != s.folder)
      out << QStringLiteral("%1: ALTER TABLE %2 outside its owner %3").arg(s.where, s.table, it->second);
  }
  return out;
}

std::map<QString, QString> SchemaTableOwners(const QString& schemaRoot) {
  std::map<QString, QString> owner;
  for (const TTableStatement& s : TableStatements(schemaRoot))
    if (s.creates) owner.emplace(s.table, s.folder);
  return owner;
}
