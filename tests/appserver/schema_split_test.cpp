// A schema file split in two: the part moved to a file of its own
// ("-- split from NNN") runs on a database that did not have NNN and is
// only recorded on one that had it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "appserver/database.h"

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

}  // namespace
