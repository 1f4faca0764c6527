// The door-lock room mapping: the lock system's room list read through Qt
// SQL (here SQLite with a RoomList table in place of SQL Server), the rooms
// of the shop from the in-process server, a chosen code saved, a save
// without changes, a refused save and an unreachable lock database.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include "appserver/database.h"
#include "appserver/program/demo_shop.h"
#include "devices/door_lock_rooms.h"
#include "devices/forms/devices_module.h"
#include "devices/forms/door_lock_rooms_form.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/data_set_model.h"
#include "foundation/module_registry.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "serverlink/base_dssm.h"
#include "tests/foundation/routine_test_data.h"
#include "tests/devices/devices_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/proxy_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/table_fill.h"

namespace {

// Drives the mapping window against two databases: a SQLite file made for the test that plays the
// lock system, and the shop's rooms on the in-process server. SetUp installs the fixture's own
// lock room source; TearDown puts the earlier one back and clears the codes on T_ROOM, because the
// server is shared by the suite. The walk over saving is a method so that it can run on both SQL
// dialects. The remaining tests cover failures, the menu command's right and the login settings.
class DoorLockRoomsTest : public TDevicesTest {
 protected:
  // Walked on SQLite and on PostgreSQL.
  void TheChosenLockCodeIsSavedOnTheRoomAndTwoRoomsMayShareOne();
  void SetUp() override {
    TDevicesTest::SetUp();
    FLockFile = FDir.filePath(QStringLiteral("lock.db"));
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lock-setup"));
      db.setDatabaseName(FLockFile);
      ASSERT_TRUE(db.open());
      QSqlQuery q(db);
      ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE RoomList (C_ROOMCODE VARCHAR(10), C_NAME VARCHAR(20))")));
      for (const char* code : {"0101", "0102", "0103"})
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO RoomList VALUES ('%1', 'x')").arg(QLatin1String(code))));
      db.close();
    }
    // Qt wants no QSqlDatabase or QSqlQuery on a connection left when it is removed, which is why
    // db and q live in the inner block above.
    QSqlDatabase::removeDatabase(QStringLiteral("lock-setup"));
    FOld = SetLockRoomSource(&FSqlite);
  }
  void TearDown() override {
    SetLockRoomSource(FOld);
    FFixture->Server().Database().ExecuteScript(QStringLiteral("UPDATE T_ROOM SET F_BangWeiRoomCode = NULL"));
  }
  // Locate moves the data set, then the grid's current index is moved to the same row, as a click
  // would do. A failed ASSERT here leaves only this helper, not the calling test.
  static void SelectRoom(TBangWeiFangHaoDuiYingForm& f, const QString& show) {
    ASSERT_TRUE(f.cdsRoom->Locate(QStringLiteral("F_SHOWID"), Variant(show)));
    f.gridRoom->setCurrentIndex(f.RoomModel->index(f.RoomModel->CurrentRow(), 0));
  }

  QTemporaryDir FDir;
  QString FLockFile;
  // SetLockRoomSource is given the address of this member, so TearDown must put FOld back before
  // the fixture is destroyed.
  TSqlLockRoomSource FSqlite{QStringLiteral("QSQLITE")};
  TLockRoomSource* FOld = nullptr;
};

using DoorLockRoomsOnPostgres = DevicesOnPostgres<DoorLockRoomsTest>;

void DoorLockRoomsTest::TheChosenLockCodeIsSavedOnTheRoomAndTwoRoomsMayShareOne() {
  TDialogAnswerer answerer;
  TBaseDSSM base;
  BaseDSSM = &base;
  // Clears the global pointer on every way out, a failed ASSERT included. Locals are destroyed in
  // reverse order: the form goes first while BaseDSSM is still set, then the pointer is cleared,
  // then base itself goes.
  struct TDrop {
    ~TDrop() { BaseDSSM = nullptr; }
  } drop;
  FillTable(base.cdsT_ROOMTYPE, {{"F_ID", ftString, 10}, {"F_NAME", ftString, 20}}, {{"001-DT1", "普通房"}});
  TBangWeiFangHaoDuiYingForm f;
  EXPECT_EQ(f.lblRoomCount->text(), QStringLiteral("合计:20"));
  // The room type by its name.
  SelectRoom(f, QStringLiteral("101"));
  EXPECT_EQ(f.cdsRoom->FieldByName(QStringLiteral("F_ROOMTYPEID"))->DisplayText(), QStringLiteral("普通房"));
  EXPECT_EQ(f.edtPassword->echoMode(), QLineEdit::Password);
  f.edtDatabase->setText(FLockFile);
  f.btnLockRooms->click();
  EXPECT_EQ(f.lstLockRoom->count(), 3);
  EXPECT_EQ(f.lblLockRoomCount->text(), QStringLiteral("合计:3"));
  SaveScreenshot(&f, QStringLiteral("door_lock_rooms"));

  // Saving without a change: no call, no message.
  f.btnSave->click();
  EXPECT_TRUE(answerer.Calls().empty());

  SelectRoom(f, QStringLiteral("102"));
  EXPECT_EQ(f.lblShowID->text(), QStringLiteral("102"));
  f.cbLockRoomCode->setCurrentIndex(1);
  // setCurrentIndex does not send activated, which Qt keeps for a user's choice, so it is emitted
  // by hand. Index 1 is the second code of the list, 0102; rooms 102 and 103 both take it, hence
  // the count of 2 below.
  Q_EMIT f.cbLockRoomCode->activated(1);
  SelectRoom(f, QStringLiteral("103"));
  f.cbLockRoomCode->setCurrentIndex(1);
  Q_EMIT f.cbLockRoomCode->activated(1);
  answerer.Answer(ID::OK);
  f.btnSave->click();
  EXPECT_EQ(answerer.Last().text, QStringLiteral("保存成功!"));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_ROOM WHERE F_BangWeiRoomCode = '0102'")), QStringLiteral("2"));

  // A choice not saved is lost at 刷 新.
  SelectRoom(f, QStringLiteral("104"));
  f.cbLockRoomCode->setCurrentIndex(2);
  Q_EMIT f.cbLockRoomCode->activated(2);
  f.btnRefresh->click();
  EXPECT_EQ(f.cdsRoom->ChangeCount(), 0);
  EXPECT_EQ(One(QStringLiteral("SELECT COALESCE(F_BangWeiRoomCode, '-') FROM T_ROOM WHERE F_ID = '001-R104'")),
            QStringLiteral("-"));
}

TEST_F(DoorLockRoomsTest, TheChosenLockCodeIsSavedOnTheRoomAndTwoRoomsMayShareOne) { TheChosenLockCodeIsSavedOnTheRoomAndTwoRoomsMayShareOne(); }
TEST_F(DoorLockRoomsOnPostgres, TheChosenLockCodeIsSavedOnTheRoomAndTwoRoomsMayShareOne) { TheChosenLockCodeIsSavedOnTheRoomAndTwoRoomsMayShareOne(); }

TEST_F(DoorLockRoomsTest, AnUnreachableLockDatabaseKeepsTheListAndARefusedSaveKeepsTheChange) {
  TDialogAnswerer answerer;
  TBangWeiFangHaoDuiYingForm f;
  f.edtDatabase->setText(FLockFile);
  f.LoadLockRooms();
  // SQLite creates a missing file in an existing folder, so the path leads through a folder that
  // does not exist to make the open fail.
  f.edtDatabase->setText(FDir.filePath(QStringLiteral("missing/none.db")));
  EXPECT_THROW(f.LoadLockRooms(), std::exception);
  EXPECT_EQ(f.lstLockRoom->count(), 3);

  // The trigger is in SQLite's own syntax, so this test has no PostgreSQL run. Its text must come
  // through to the user's message, and the one changed row must stay pending. It is dropped at the
  // end because the database serves the whole suite.
  FFixture->Server().Database().Exec(
      QStringLiteral("CREATE TRIGGER T_ROOM_LOCK_REFUSE BEFORE UPDATE OF F_BangWeiRoomCode ON T_ROOM BEGIN "
                     "SELECT RAISE(ABORT, '门锁编号被锁定'); END"),
      {});
  SelectRoom(f, QStringLiteral("105"));
  f.cbLockRoomCode->setCurrentIndex(0);
  Q_EMIT f.cbLockRoomCode->activated(0);
  answerer.Answer(ID::OK);
  f.btnSave->click();
  EXPECT_TRUE(answerer.Last().text.startsWith(QStringLiteral("保存失败:")));
  EXPECT_TRUE(answerer.Last().text.contains(QStringLiteral("门锁编号被锁定")));
  EXPECT_EQ(f.cdsRoom->ChangeCount(), 1);
  FFixture->Server().Database().Exec(QStringLiteral("DROP TRIGGER T_ROOM_LOCK_REFUSE"), {});
}

// The main window's "门锁" opens the window under right 27.
TEST_F(DoorLockRoomsTest, TheMenuCommandOpensTheMappingUnderRightTwentySeven) {
  TModuleRegistry registry;
  RegisterDevicesModule(registry);
  ASSERT_TRUE(registry.HasCommand(QStringLiteral("mmiDoorLock")));
  TKeptValues kept{UserPopedom};
  UserPopedom = QString(400, u'6');
  QString opened;
  // Set before RunCommand, which does not return until the modal window closes: the timer fires in
  // that window's event loop, notes the title and rejects it.
  QTimer::singleShot(0, [&] {
    if (auto* f = qobject_cast<TBangWeiFangHaoDuiYingForm*>(QApplication::activeModalWidget())) {
      opened = f->windowTitle();
      f->reject();
    }
  });
  QString refusal;
  EXPECT_TRUE(registry.RunCommand({QStringLiteral("mmiDoorLock")}, nullptr, refusal));
  EXPECT_EQ(opened, QStringLiteral("房号对应"));
  TDialogAnswerer answerer;
  answerer.Answer(ID::OK);
  // With only these three of the 400 characters set to 0 the same command is refused.
  UserPopedom[26] = u'0';
  UserPopedom[27] = u'0';
  UserPopedom[28] = u'0';
  EXPECT_FALSE(registry.RunCommand({QStringLiteral("mmiDoorLock")}, nullptr, refusal));
}

TEST(DoorLockLogin, TheAccountComesFromTheSettingsAndTheConnectionTextCarriesNone) {
  QTemporaryDir dir;
  TKeptValues kept{CurrentShopID};
  const QString oldPath = WexoAppPath();
  SetWexoAppPath(dir.path());
  TLockDatabaseLogin l = DefaultLockDatabaseLogin();
  EXPECT_EQ(l.Host, QStringLiteral("192.168.1.200"));
  EXPECT_EQ(l.Database, QStringLiteral("BWHRL_DB"));
  EXPECT_EQ(l.User, QStringLiteral("sa"));
  EXPECT_EQ(l.Password, QStringLiteral("kqtvmrd"));
  // The first login was read from an empty folder and shows the built-in defaults. Once the
  // DoorLock section has an account, the next call returns it, so the settings are read again on
  // each call.
  TIniFile ini(WexoAppPath() + QStringLiteral("System.ini"));
  ini.WriteString(QStringLiteral("DoorLock"), QStringLiteral("DatabaseUser"), QStringLiteral("lockreader"));
  ini.WriteString(QStringLiteral("DoorLock"), QStringLiteral("DatabasePassword"), QStringLiteral("s3cret;x"));
  l = DefaultLockDatabaseLogin();
  EXPECT_EQ(l.User, QStringLiteral("lockreader"));
  EXPECT_EQ(l.Password, QStringLiteral("s3cret;x"));
  // A semicolon ends an attribute in an ODBC connection text, so a name holding one must come out
  // in braces. User and password must not appear in the text at all.
  l.Database = QStringLiteral("BW;DB");
  const QString text = TSqlLockRoomSource::OdbcConnectionText(l);
  EXPECT_TRUE(text.startsWith(QStringLiteral("DRIVER={FreeTDS};SERVER=192.168.1.200;")));
  EXPECT_TRUE(text.contains(QStringLiteral("DATABASE={BW;DB};")));
  EXPECT_FALSE(text.contains(QStringLiteral("s3cret")));
  EXPECT_FALSE(text.contains(QStringLiteral("lockreader")));
  SetWexoAppPath(oldPath);
}

}  // namespace
