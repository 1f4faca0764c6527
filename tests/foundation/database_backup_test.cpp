#include <gtest/gtest.h>

#include <QFile>

#include "foundation/database_backup.h"
#include "foundation/wexo_app_info.h"
#include "foundation/wexo_system.h"
#include "program_folder.h"

namespace {
class DatabaseBackupTest : public ProgramFolderTest {
 protected:
  void Write(const QString& name, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(Path(name)).absolutePath());
    QFile f(Path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QByteArray Read(const QString& name) const {
    QFile f(Path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  const QDate FToday{2024, 3, 8};
};

TEST_F(DatabaseBackupTest, CopiesUnderTodaysDateAndDropsTheOldCopy) {
  Write(QStringLiteral("data/shop.db"), "today");
  Write(QStringLiteral("Bak/shop.db2024-03-01"), "week old");
  Write(QStringLiteral("Bak/shop.db2024-03-02"), "six days old");
  Write(QStringLiteral("Bak/shop.db2024-03-08"), "earlier today");
  TDatabaseBackupPlan plan;
  plan.SourceFile = Path(QStringLiteral("data/shop.db"));
  plan.BakPath = QStringLiteral("Bak");
  plan.BakPath1 = Path(QStringLiteral("second/copy"));
  EXPECT_TRUE(BackupDatabaseFile(plan, 7, FToday));
  EXPECT_EQ(Read(QStringLiteral("Bak/shop.db2024-03-08")), QByteArray("today"));
  EXPECT_FALSE(Exists(QStringLiteral("Bak/shop.db2024-03-01")));
  EXPECT_EQ(Read(QStringLiteral("Bak/shop.db2024-03-02")), QByteArray("six days old"));
  EXPECT_EQ(Read(QStringLiteral("second/copy/shop.db2024-03-08")), QByteArray("today"));
  EXPECT_FALSE(Exists(QStringLiteral("Bak/shop.db2024-03-08.part")));
}

TEST_F(DatabaseBackupTest, WithoutABackupFolderTheCopyGoesBesideTheSource) {
  Write(QStringLiteral("shop.db"), "db");
  TDatabaseBackupPlan plan;
  plan.SourceFile = Path(QStringLiteral("shop.db"));
  // Zero days keeps today's copy.
  EXPECT_TRUE(BackupDatabaseFile(plan, 0, FToday));
  EXPECT_EQ(Read(QStringLiteral("shop.db2024-03-08")), QByteArray("db"));
  plan.SourceFile = Path(QStringLiteral("missing.db"));
  EXPECT_FALSE(BackupDatabaseFile(plan, 7, FToday));
}

TEST_F(DatabaseBackupTest, AutoBackupFollowsSystemIni) {
  Write(QStringLiteral("local.db"), "db");
  const QString saved = DataBaseFile;
  DataBaseFile = QStringLiteral("local.db");
  const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
  Ini(QStringLiteral("System.ini")).WriteInteger(QStringLiteral("DataBase"), QStringLiteral("AutoBak"), 0);
  TWexoSystem::AutoBackupDatabase(7);
  EXPECT_FALSE(Exists(QStringLiteral("Bak")));
  Ini(QStringLiteral("System.ini")).WriteInteger(QStringLiteral("DataBase"), QStringLiteral("AutoBak"), 1);
  TWexoSystem::AutoBackupDatabase(7);
  EXPECT_EQ(Read(QStringLiteral("Bak/local.db") + today), QByteArray("db"));
  DataBaseFile = saved;
}
}  // namespace
