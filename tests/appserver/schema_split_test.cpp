// A schema file split in two: the part moved to a file of its own
// ("-- split from NNN") runs on a database that did not have NNN and is
// only recorded on one that had it.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <map>
#include <set>

#include "appserver/database.h"
#include "tests/support/app_server_fixture.h"

namespace {

class SchemaSplit : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    QDir().mkpath(FDir.filePath("schema"));
    QFile base(":/schema/001_base.sql");
    ASSERT_TRUE(base.open(QIODevice::ReadOnly));
    Write("001_base.sql", base.readAll());
  }
  void Write(const QString& name, const QByteArray& sql) {
    QFile f(FDir.filePath("schema/" + name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(sql);
  }
  // The file before the split, then after it: T_A's column moved to 003.
  void Unsplit() {
    Write("002_items.sql", "CREATE TABLE T_A (F_ID INTEGER NOT NULL, PRIMARY KEY (F_ID));\n"
                           "ALTER TABLE T_A ADD COLUMN F_NAME VARCHAR(10);\n"
                           "CREATE TABLE T_B (F_ID INTEGER NOT NULL, PRIMARY KEY (F_ID));\n");
  }
  void Split() {
    Write("002_items.sql", "CREATE TABLE T_A (F_ID INTEGER NOT NULL, PRIMARY KEY (F_ID));\n"
                           "CREATE TABLE T_B (F_ID INTEGER NOT NULL, PRIMARY KEY (F_ID));\n");
    Write("003_item_names.sql", "-- split from 002: the names of T_A.\nALTER TABLE T_A ADD COLUMN F_NAME VARCHAR(10);\n");
  }
  TDatabaseSettings Settings(const char* file) {
    TDatabaseSettings s;
    s.file = FDir.filePath(file);
    s.schemaDir = FDir.filePath("schema");
    return s;
  }
  static QList<int> Versions(TDatabase& db) {
    QSqlQuery q(db.Connection());
    EXPECT_TRUE(q.exec("SELECT F_Version FROM T_SCHEMAVERSION ORDER BY F_Version"));
    QList<int> out;
    while (q.next()) out << q.value(0).toInt();
    return out;
  }

  QTemporaryDir FDir;
};

TEST_F(SchemaSplit, DatabaseThatHadTheOriginRecordsThePartWithoutRunningIt) {
  Unsplit();
  {
    TDatabase old(Settings("old.db"));
    old.Open();
  }
  Split();
  TDatabase db(Settings("old.db"));
  ASSERT_NO_THROW(db.Open());  // the ALTER would fail a second time
  EXPECT_EQ(Versions(db), (QList<int>{1, 2, 3}));
  EXPECT_NE(db.Catalog().Table("T_A")->Column("F_NAME"), nullptr);
}

TEST_F(SchemaSplit, NewAndEarlierDatabasesRunThePart) {
  Split();
  {
    TDatabase fresh(Settings("new.db"));
    fresh.Open();
    EXPECT_EQ(Versions(fresh), (QList<int>{1, 2, 3}));
    EXPECT_NE(fresh.Catalog().Table("T_A")->Column("F_NAME"), nullptr);
  }
  // A database made before the origin existed gets both.
  QFile::rename(FDir.filePath("schema/002_items.sql"), FDir.filePath("002_items.sql"));
  QFile::rename(FDir.filePath("schema/003_item_names.sql"), FDir.filePath("003_item_names.sql"));
  {
    TDatabase early(Settings("early.db"));
    early.Open();
    EXPECT_EQ(Versions(early), (QList<int>{1}));
  }
  QFile::rename(FDir.filePath("002_items.sql"), FDir.filePath("schema/002_items.sql"));
  QFile::rename(FDir.filePath("003_item_names.sql"), FDir.filePath("schema/003_item_names.sql"));
  TDatabase early(Settings("early.db"));
  early.Open();
  EXPECT_EQ(Versions(early), (QList<int>{1, 2, 3}));
  ASSERT_NE(early.Catalog().Table("T_B"), nullptr);
  EXPECT_NE(early.Catalog().Table("T_A")->Column("F_NAME"), nullptr);
}

// The server's own schema files laid out as before every split: each part
// back in the file it came from. A shop's database made with that
// layout and opened by the server has what a new database has.
class SchemaSplitParts : public ::testing::Test {
 protected:
  // Tables with their columns (name, kind, size, not null, key position)
  // and the other schema objects by kind and name.
  static std::set<QString> Objects(TDatabase& db) {
    std::set<QString> out;
    for (const QString& name : db.Catalog().TableNames()) {
      const TTableInfo* t = db.Catalog().Table(name);
      for (const TColumnInfo& c : t->columns)
        out.insert(QStringLiteral("%1.%2 %3 %4 %5 %6")
                       .arg(t->name.toUpper(), c.name.toUpper())
                       .arg(int(c.kind))
                       .arg(c.size)
                       .arg(c.notNull)
                       .arg(c.keyIndex));
    }
    QSqlQuery q(db.Connection());
    EXPECT_TRUE(q.exec("SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'"));
    while (q.next()) out.insert(q.value(0).toString() + u' ' + q.value(1).toString().toUpper());
    return out;
  }
  TDatabaseSettings Settings(const QString& file, const QString& schema) {
    TDatabaseSettings s;
    s.file = FDir.filePath(file);
    s.schemaDir = schema;
    s.synchronous = QStringLiteral("OFF");
    return s;
  }

  QTemporaryDir FDir;
};

// A schema file's number: its digits before the first '_' (three or more).
QString SchemaNumber(const QString& aFile) { return aFile.left(aFile.indexOf(u'_')); }

TEST_F(SchemaSplitParts, AnOldShopDatabaseOpenedByTheServerMatchesANewOneObjectForObject) {
  ASSERT_TRUE(FDir.isValid());
  static const QRegularExpression marker(QStringLiteral("^--\\s*split from (\\d{3})\\b[^\\n]*\\n?"),
                                         QRegularExpression::MultilineOption);
  std::map<QString, QString> files;  // number -> name
  std::map<QString, QByteArray> text;
  for (QDirIterator it(QStringLiteral(":/schema")); it.hasNext();) {
    it.next();
    QFile f(it.filePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    files[SchemaNumber(it.fileName())] = it.fileName();
    text[it.fileName()] = f.readAll();
  }
  int parts = 0;
  std::map<QString, QByteArray> before = text;
  for (const auto& [name, sql] : text) {
    const auto m = marker.match(QString::fromUtf8(sql));
    if (!m.hasMatch()) continue;
    ASSERT_TRUE(files.count(m.captured(1))) << name.toStdString();
    // A part numbered below its origin runs before it and stood at its
    // start; one above it runs after it and stood at its end.
    QByteArray& origin = before[files[m.captured(1)]];
    const QByteArray part = QString::fromUtf8(sql).remove(m.capturedStart(), m.capturedLength()).toUtf8();
    origin = SchemaNumber(name).toInt() < m.captured(1).toInt() ? part + "\n" + origin : origin + "\n" + part;
    before.erase(name);
    ++parts;
  }
  ASSERT_GT(parts, 0);
  QDir().mkpath(FDir.filePath("before"));
  for (const auto& [name, sql] : before) {
    QFile f(FDir.filePath("before/" + name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(sql);
  }
  {
    TDatabase old(Settings("old.db", FDir.filePath("before")));
    ASSERT_NO_THROW(old.Open());
  }
  TDatabase reopened(Settings("old.db", QString()));
  ASSERT_NO_THROW(reopened.Open());
  // A new database as the server makes one (the shared migrated copy).
  const QString made = TAppServerFixture::MigratedSQLiteTemplate();
  ASSERT_FALSE(made.isEmpty());
  ASSERT_TRUE(QFile::copy(made, FDir.filePath("new.db")));
  TDatabase fresh(Settings("new.db", QString()));
  ASSERT_NO_THROW(fresh.Open());
  EXPECT_EQ(reopened.SchemaVersion(), fresh.SchemaVersion());
  const std::set<QString> had = Objects(reopened), has = Objects(fresh);
  QStringList missing, extra;
  for (const QString& o : has)
    if (!had.count(o)) missing << o;
  for (const QString& o : had)
    if (!has.count(o)) extra << o;
  EXPECT_TRUE(missing.isEmpty()) << "not in the old database: " << missing.join(u", ").toStdString();
  EXPECT_TRUE(extra.isEmpty()) << "only in the old database: " << extra.join(u", ").toStdString();
}

// The parts that moved to their owner's folder from a file shops already
// had, by number: each checked against the schema as it stood before.
const std::set<int> kMovedParts{25, 26, 27, 28, 29, 39, 49, 79, 101, 269, 316};

// The server's own schema files with the moved parts put back into the file
// they came from (before it for a lower number, after it for a higher one).
std::map<int, QByteArray> UnsplitSchema() {
  static const QRegularExpression fileRe(QStringLiteral("^(\\d+)_"));
  static const QRegularExpression splitRe(QStringLiteral("^--\\s*split from (\\d{3})\\b[^\\n]*"),
                                          QRegularExpression::MultilineOption);
  std::map<int, QString> names;
  std::map<int, QByteArray> texts;
  for (const QString& f : QDir(":/schema").entryList({"*.sql"}, QDir::Files, QDir::Name)) {
    QFile file(":/schema/" + f);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << f.toStdString();
    const int n = fileRe.match(f).captured(1).toInt();
    names[n] = f;
    texts[n] = file.readAll();
  }
  std::map<int, int> origin;
  for (const int n : kMovedParts) {
    const auto m = splitRe.match(QString::fromUtf8(texts[n]));
    EXPECT_TRUE(m.hasMatch()) << n;
    origin[n] = m.captured(1).toInt();
    texts[n] = QString::fromUtf8(texts[n]).remove(splitRe).toUtf8();
  }
  // Lower parts go in front of their origin nearest first, higher ones after
  // it in their order.
  for (auto it = origin.rbegin(); it != origin.rend(); ++it)
    if (it->first < it->second) texts[it->second] = texts[it->first] + "\n" + texts[it->second];
  for (const auto& [n, from] : origin)
    if (n > from) texts[from] += "\n" + texts[n];
  std::map<int, QByteArray> out;
  for (const auto& [n, text] : texts)
    if (!origin.count(n)) out[n] = names[n].toUtf8() + "\n" + text;  // the name, then the statements
  return out;
}

// Every table with its columns in order, index, trigger and view.
QStringList Objects(TDatabase& db) {
  QSqlQuery q(db.Connection());
  EXPECT_TRUE(q.exec("SELECT type, name, tbl_name, COALESCE(sql, '') FROM sqlite_master "
                     "WHERE name NOT LIKE 'sqlite_%' ORDER BY type, name"));
  QStringList out;
  while (q.next()) out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                      q.value(3).toString()}.join(u'|');
  return out;
}

TEST_F(SchemaSplit, ShopDatabaseOfTheUnsplitFilesMatchesANewOneObjectForObject) {
  QDir().mkpath(FDir.filePath("unsplit"));
  for (const auto& [n, named] : UnsplitSchema()) {
    const int cut = named.indexOf('\n');
    QFile f(FDir.filePath("unsplit/" + QString::fromUtf8(named.left(cut))));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(named.mid(cut + 1));
  }
  TDatabaseSettings s;
  s.file = FDir.filePath("shop.db");
  s.schemaDir = FDir.filePath("unsplit");
  { TDatabase old(s); ASSERT_NO_THROW(old.Open()); }
  s.schemaDir = ":/schema";
  TDatabase shop(s);
  ASSERT_NO_THROW(shop.Open());  // a moved part run again would fail or double an object
  // A new database as the server makes one (the shared migrated copy).
  const QString made = TAppServerFixture::MigratedSQLiteTemplate();
  ASSERT_FALSE(made.isEmpty());
  ASSERT_TRUE(QFile::copy(made, FDir.filePath("new.db")));
  TDatabaseSettings n;
  n.file = FDir.filePath("new.db");
  n.schemaDir = ":/schema";
  TDatabase fresh(n);
  ASSERT_NO_THROW(fresh.Open());
  EXPECT_EQ(Versions(shop), Versions(fresh));
  const QStringList objects = Objects(fresh), kept = Objects(shop);
  EXPECT_GT(objects.size(), 100);
  QStringList onlyNew, onlyKept;
  for (const QString& o : objects)
    if (!kept.contains(o)) onlyNew << o;
  for (const QString& o : kept)
    if (!objects.contains(o)) onlyKept << o;
  EXPECT_TRUE(onlyNew.isEmpty() && onlyKept.isEmpty())
      << "new only:\n" << onlyNew.join(u'\n').toStdString() << "\nkept only:\n" << onlyKept.join(u'\n').toStdString();
}

}  // namespace
