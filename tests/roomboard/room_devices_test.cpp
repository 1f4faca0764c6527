// The room devices from the board on the demo shop: the console window on
// the room's device (its save reaching the companion), the switch
// submenu and what each item sends to the companion service, the restart of
// the companion program (only a plain name of the program folder), the
// door-lock commands, the hand-tag locks under right 270 and the locker
// checkout by lock type. Every command leaves the refresh timer running.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <memory>

#include "devices/lockers/cabinet_lock.h"
#include "devices/lockers/hand_brand_dispenser.h"
#include "devices/forms/room_console.h"
#include "foundation/module_registry.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "platform/ini_file.h"
#include "roomboard/room_board_cashier.h"
#include "roomboard/room_devices.h"
#include "roomboard/room_menu.h"
#include "roomboard/room_state_form.h"
#include "roomboard/room_state_with_filter_form.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/speak_option.h"
#include "serverlink/wexo_service.h"
#include "serverlink/wexo_tcp_client.h"
#include "tests/roomboard/board_fixture.h"
#include "tests/support/companion_link.h"
#include "tests/support/companion_peer.h"
#include "tests/support/screenshot.h"
#include "tests/support/table_fill.h"
#include "tests/support/app_server_fixture.h"

namespace {

// The longer test bodies are methods of this fixture, not TEST_F bodies, so that the PostgreSQL
// fixture built on it can run the same steps against the other database.
class RoomDevicesTest : public TBoardTest {
 protected:
  void SetUp() override {
    TBoardTest::SetUp();
    FBoard = OpenRoomStateBoard(nullptr, false);
    ASSERT_NE(FBoard, nullptr);
    // The board loads its rooms asynchronously. Waiting for the refresh to end and for at least
    // one row keeps a test from selecting a room in a list that is still empty.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !FBoard->IsRefreshing() && FBoard->lvRoom->Count() > 0; }, 20000));
    // The room view, whatever view an earlier board kept in its settings.
    if (!FBoard->rbRoom->isChecked()) {
      // Changing the view starts another refresh, so the wait is repeated, this time for room 101,
      // which only the room view is expected to hold.
      FBoard->rbRoom->click();
      ASSERT_TRUE(QTest::qWaitFor([&] { return !FBoard->IsRefreshing() && FBoard->lvRoom->IndexOf(QStringLiteral("101")) >= 0; }, 20000));
    }
  }
  void TearDown() override {
    FCompanion.Reset();
    // The callbacks registered by the tests capture local variables of the test body by reference.
    // They have to be emptied here, or a later test could call into variables that no longer
    // exist.
    ModuleRegistry().Empty<TRoomBoardLockers>();
    ModuleRegistry().Empty<TRoomBoardCashier>();
    delete SharedGDConsoleCenterForm();
    // A test has either the plain or the filter board open, and deleting a null pointer does
    // nothing, so both can be deleted without asking which one it was.
    delete RoomStateForm;
    delete RoomStateWithFilterForm;
    TBoardTest::TearDown();
  }
  // A failed ASSERT leaves only this helper, not the test that called it. The test then runs on
  // with the earlier selection, so the first failure in the output is the one to look at.
  void Select(const QString& caption) {
    const int i = FBoard->lvRoom->IndexOf(caption);
    ASSERT_GE(i, 0) << caption.toStdString();
    FBoard->lvRoom->SetSelectedIndex(i);
  }
  void ShowTags() {
    FBoard->rbHandBrand->click();
    // The demo shop has 30 hand tags. Waiting for exactly that count shows that the rooms have
    // been replaced, not merely that some refresh has ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !FBoard->IsRefreshing() && FBoard->lvRoom->Count() == 30; }, 20000));
  }
  void Link(TCompanionPeer& peer) { FCompanion.Link(peer); }
  static QStringList Reminders(const TCompanionPeer& peer) { return TCompanionLink::Reminders(peer); }
  // Runs aCheck on the modal window the command opens, then closes it.
  template <class TForm>
  static void OnModal(std::function<void(TForm&)> aCheck) {
    // Has to be called before the command. The command blocks in the window's own event loop, and
    // the zero timer fires inside that loop, when the window is already the active modal one. The
    // check is captured by value because it runs after this method has returned.
    QTimer::singleShot(0, [aCheck] {
      auto* f = qobject_cast<TForm*>(QApplication::activeModalWidget());
      ASSERT_NE(f, nullptr);
      aCheck(*f);
      // Ends the modal loop; without it the command would not return and the test would hang.
      f->reject();
    });
  }

  // Not owned through this pointer: the board is deleted in TearDown through its global form
  // variable.
  TRoomBoardForm* FBoard = nullptr;
  TKeptValues FDeviceKept{SpeakOption};
  TCompanionLink FCompanion;

 protected:
  // Walked on SQLite and on PostgreSQL.
  void TheConsoleItemsOpenTheRoomsDeviceAndItsSaveReachesTheCompanion();
  void TheSpecialSwitchWindowListsTheRoomsWithTheSwitchOnAndSwitchesEveryRoom();
  void TheSwitchSubmenuShowsTheRoomsStatesAndEachItemSendsItsReminder();
  void DoorLockCommandsReachTheServerOnlyForARoomWithALockCode();
  void HandTagLocksNeedRightTwoHundredSeventyAndAnOpenBill();
  void TheLockerCheckoutReadsTheCardByLockTypeAndTakesItBackFirst();
  void TheSlashKeyAndACardReadInTheRoomListCheckOutTheTagRead();
  void TheBoardsRoomMenuRunsTheDeviceCommands();
};
using RoomDevicesOnPostgres = BoardOnPostgres<RoomDevicesTest>;

// The board's console items on the demo shop's devices: the room setting
// saves the room's state and the companion gets kinds 2 and 1 with it; the
// all-rooms switching goes to every device; a room without a device gets
// the configuration message instead of the window.
void RoomDevicesTest::TheConsoleItemsOpenTheRoomsDeviceAndItsSaveReachesTheCompanion() {
  TCompanionPeer peer;
  Link(peer);
  TDialogAnswerer answerer;
  TRoomDeviceCommands commands(*FBoard);
  Select(QStringLiteral("102"));
  QString shown;
  OnModal<TGDConsoleCenterForm>([&](TGDConsoleCenterForm& f) {
    // The texts are copied out and compared after the command has returned, when the window is
    // closed.
    shown = f.windowTitle() + u' ' + f.lblHeader->text() + u' ' + f.lblRoom->text() + u' ' + f.lblAddress->text();
    EXPECT_FALSE(FBoard->Timer1->isActive());  // paused while the window is open
    f.seTemperature->setValue(23);
    // The answer has to be queued before the click, since the save shows its message box within
    // the click itself.
    answerer.Answer(ID::OK);
    f.btnSaveRoom->click();
  });
  // False opens the room's settings (房间中控修改), which is also what the menu item
  // NRoomCenterConsoleSetting leads to.
  commands.RoomCenterConsole(false);
  EXPECT_EQ(shown, QStringLiteral("岚舟智能中控台 房间中控修改 房间:102 设备地址:102"));
  EXPECT_EQ(answerer.Last().text, QStringLiteral("保存成功!"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_TEMPERATURE FROM T_GDCSTATE WHERE F_ADDRESS = '102'")), QStringLiteral("23"));
  // The messages travel over a connection and arrive some time after the save, so the test waits
  // for both before it reads them.
  ASSERT_TRUE(peer.WaitFor([&] { return Reminders(peer).size() >= 2; }));
  const QStringList sent = Reminders(peer);
  // A message has three parts divided by "|": a number, the internal room id and the content, here
  // JSON. Its start and end are compared separately, which leaves the fields between them
  // unchecked. "Degrees":23 is the temperature set in the window.
  EXPECT_TRUE(sent.value(0).startsWith(QStringLiteral("21|001-R102|{\"BRight\":100,\"CommandType\":2,")))
      << sent.value(0).toStdString();
  EXPECT_TRUE(sent.value(0).endsWith(QStringLiteral("\"Degrees\":23,\"Index\":0,\"OneByte\":17,\"ThreeByte\":3,\"TwoByte\":1}")))
      << sent.value(0).toStdString();
  EXPECT_TRUE(sent.value(1).startsWith(QStringLiteral("21|001-R102|{\"BRight\":0,\"CommandType\":1,")));
  EXPECT_TRUE(FBoard->Timer1->isActive());
  // Removes the state row that the save has written for this device.
  Sql(QStringLiteral("DELETE FROM T_GDCSTATE WHERE F_ADDRESS = '102'"));

  OnModal<TGDConsoleCenterForm>([&](TGDConsoleCenterForm& f) { shown = f.lblHeader->text() + u' ' + f.Address; });
  // No room is selected for this one: the window opens in single-switch mode with address 0 in
  // place of a room's device.
  commands.AllRoomCenterConsole();
  EXPECT_EQ(shown, QStringLiteral("单开关控制模式 0"));

  Select(QStringLiteral("201"));
  // Room 201 has no device, so a message box comes up instead of the console, and a queued answer
  // is needed where the calls before it used OnModal.
  answerer.Answer(ID::OK);
  commands.RoomCenterConsole(true);
  EXPECT_EQ(answerer.Last().text, QStringLiteral("房间配置错误, 请检查:主菜单->系统管理->沐铃匣设置->设备配置"));
  EXPECT_TRUE(FBoard->Timer1->isActive());
}
TEST_F(RoomDevicesTest, TheConsoleItemsOpenTheRoomsDeviceAndItsSaveReachesTheCompanion) { TheConsoleItemsOpenTheRoomsDeviceAndItsSaveReachesTheCompanion(); }
TEST_F(RoomDevicesOnPostgres, TheConsoleItemsOpenTheRoomsDeviceAndItsSaveReachesTheCompanion) { TheConsoleItemsOpenTheRoomsDeviceAndItsSaveReachesTheCompanion(); }

TEST_F(RoomDevicesTest, TheFilterBoardShowsItsSharedConsoleWithoutWaiting) {
  // The plain board from SetUp has to go first. The parameter set next makes the same open call
  // return the filter board.
  delete RoomStateForm;
  ShopParameter.IsUseRoomStateWithFilter = true;
  FBoard = OpenRoomStateBoard(nullptr, false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !FBoard->IsRefreshing() && FBoard->lvRoom->Count() > 0; }, 20000));
  Select(FBoard->lvRoom->Caption(0));
  // No OnModal here: on this board the console is a shared window that does not block, so the call
  // returns at once and the window can be examined while it is still open.
  TRoomDeviceCommands(*FBoard).RoomCenterConsole(true);
  ASSERT_NE(SharedGDConsoleCenterForm(), nullptr);
  EXPECT_TRUE(SharedGDConsoleCenterForm()->isVisible());
  EXPECT_EQ(SharedGDConsoleCenterForm()->RoomID, FBoard->lvRoom->Row(0).ID);
  // 全房间开关控制 belongs to the plain board.
  TRoomDeviceCommands(*FBoard).AllRoomCenterConsole();
}

// The special switch at position 2: the rooms whose device reports it on,
// by the device list; switching it in every room.
void RoomDevicesTest::TheSpecialSwitchWindowListsTheRoomsWithTheSwitchOnAndSwitchesEveryRoom() {
  TCompanionPeer peer;
  Link(peer);
  ShopParameter.SpecialSwitchId = QStringLiteral("2");
  // Each character of F_STATE is one switch, counted from 1. At position 2, '0100' and '1100' are
  // on and '1000' is off, so devices 101 and D9 are to be listed and 102 is not.
  Sql(QStringLiteral("DELETE FROM T_SWITCHSTATE; INSERT INTO T_SWITCHSTATE (F_ADDRESS, F_STATE, F_SHOPID) VALUES "
                     "('101', '0100', '001'), ('102', '1000', '001'), ('D9', '1100', '001')"));
  FillTable(CdsDSSM->cdsSwitch(), {{"F_NAME", ftString, 10}, {"F_SWITCHINDEX", ftInteger}}, {{"灯", 1}, {"雾化", 2}});
  TSpecialSwitchStateForm f;
  EXPECT_EQ(f.windowTitle(), QStringLiteral("特殊智能开关状态"));
  f.LoadStates();
  // The column takes its heading from the switch list: the entry with index 2 is named 雾化.
  EXPECT_EQ(f.gridState->horizontalHeaderItem(1)->text(), QStringLiteral("雾化"));
  QStringList rows;
  for (int r = 0; r < f.gridState->rowCount(); ++r) rows << f.gridState->item(r, 0)->text() + u'=' + f.gridState->item(r, 1)->text();
  // D9 is switched on but its room name comes out blank, so a device without a room still gets a
  // row.
  EXPECT_EQ(rows, (QStringList{"101=√", "=√"}));
  f.actClearAll->trigger();
  EXPECT_EQ(f.gridState->rowCount(), 0);
  f.actFogAll->trigger();
  EXPECT_EQ(f.gridState->rowCount(), 2);
  ASSERT_TRUE(peer.WaitFor([&] { return Reminders(peer).size() >= 4; }));
  // The whole sequence is compared, so an extra or misplaced message fails too. In "$21" the last
  // digit is on or off and the digits before it are the switch: switch 2 on, then "$20" for off.
  EXPECT_EQ(Reminders(peer), (QStringList{"13||", "12||$21", "12||$20", "13||"}));
}
TEST_F(RoomDevicesTest, TheSpecialSwitchWindowListsTheRoomsWithTheSwitchOnAndSwitchesEveryRoom) { TheSpecialSwitchWindowListsTheRoomsWithTheSwitchOnAndSwitchesEveryRoom(); }
TEST_F(RoomDevicesOnPostgres, TheSpecialSwitchWindowListsTheRoomsWithTheSwitchOnAndSwitchesEveryRoom) { TheSpecialSwitchWindowListsTheRoomsWithTheSwitchOnAndSwitchesEveryRoom(); }

void RoomDevicesTest::TheSwitchSubmenuShowsTheRoomsStatesAndEachItemSendsItsReminder() {
  TCompanionPeer peer;
  Link(peer);
  // Positions 1 and 3 are on and the other ten are off. The row is stored under the device address
  // D101; the smart list filled below ties that address to room 001-R101.
  Sql(QStringLiteral("DELETE FROM T_SWITCHSTATE;"
                     "INSERT INTO T_SWITCHSTATE (F_ADDRESS, F_STATE, F_SHOPID) VALUES ('D101', '101000000000', '001')"));
  FillTable(CdsDSSM->cdsSwitch(), {{"F_NAME", ftString, 10}, {"F_SWITCHINDEX", ftInteger}}, {{"灯", 1}, {"风扇", 2}, {"排气", 12}});
  FillTable(CdsDSSM->cdsSmartList(), {{"F_RoomId", ftString, 10}, {"F_ADDRESS", ftString, 10}}, {{"001-R101", "D101"}});
  Select(QStringLiteral("101"));
  QMenu roomMenu;
  AddRoomDeviceMenuItems(*FBoard, &roomMenu);
  // The submenu is filled when the room menu is about to show. The menu is not really opened here,
  // so the signal is sent by hand.
  Q_EMIT roomMenu.aboutToShow();
  QMenu* sub = nullptr;
  for (QAction* a : roomMenu.actions())
    if (a->objectName() == u"pmiWexoSwitch") sub = a->menu();
  ASSERT_NE(sub, nullptr);
  QStringList items;
  for (QAction* a : sub->actions()) items << a->objectName() + u'=' + a->text() + (a->isChecked() ? QStringLiteral("*") : QString());
  // A switch is listed when it has a name or is on. Position 3 is on but has no name, so it
  // appears with an empty text and a check mark; positions 4 to 11 have neither and are left out.
  EXPECT_EQ(items, (QStringList{"pmmiSwitch0=关闭所有", "pmmiSwitch1=灯*", "pmmiSwitch2=风扇", "pmmiSwitch3=*", "pmmiSwitch12=排气"}));
  QStringList subItems;
  // Index 2 is switch 2, because the item that turns everything off stands at index 0.
  for (QAction* a : sub->actions()[2]->menu()->actions()) subItems << a->objectName() + u'=' + a->text();
  EXPECT_EQ(subItems, (QStringList{"pmmiSwitchOpen2=打开", "pmmiSwitchClose2=关闭", "pmmiSwitchOpenAll2=打开所有",
                                   "pmmiSwitchCloseAll2=关闭所有"}));

  const auto click = [&](const char* name) {
    QAction* a = roomMenu.findChild<QAction*>(QLatin1String(name));
    ASSERT_NE(a, nullptr) << name;
    a->trigger();
  };
  click("pmmiSwitch0");
  click("pmmiSwitchCloseAll2");
  click("pmmiSwitchOpen12");
  click("pmmiSwitchClose1");
  click("pmmiSwitchOpenAll12");
  // In the order of the clicks: kind 10 turns the room off, 11 sets one switch in this room and 12
  // sets one in every room, with the room part left empty. "$121" is switch 12 on and "$10" is
  // switch 1 off.
  const QStringList expected = {"10|001-R101|11110000", "12||$20", "11|001-R101|$121", "11|001-R101|$10", "12||$121"};
  ASSERT_TRUE(peer.WaitFor([&] { return Reminders(peer).size() >= expected.size(); }));
  // Gives a surplus message time to arrive, so the comparison below would catch it.
  TCompanionPeer::Pump(50);
  EXPECT_EQ(Reminders(peer), expected);
  // Both check marks have changed against the stored state, where switch 12 was off and switch 1
  // was on: sending a command updates the menu without reloading it.
  EXPECT_TRUE(roomMenu.findChild<QAction*>(QStringLiteral("pmmiSwitchOpen12"))->isChecked());
  EXPECT_FALSE(roomMenu.findChild<QAction*>(QStringLiteral("pmmiSwitchClose1"))->isChecked());

  // Hand tags shown: the switch items send nothing.
  peer.ClearRecord();
  ShowTags();
  Select(QStringLiteral("001"));
  click("pmmiSwitchOpen12");
  // A message that must not come can't be waited for, so the test allows a fixed 100 ms before it
  // looks.
  TCompanionPeer::Pump(100);
  EXPECT_TRUE(Reminders(peer).isEmpty());
}
TEST_F(RoomDevicesTest, TheSwitchSubmenuShowsTheRoomsStatesAndEachItemSendsItsReminder) { TheSwitchSubmenuShowsTheRoomsStatesAndEachItemSendsItsReminder(); }
TEST_F(RoomDevicesOnPostgres, TheSwitchSubmenuShowsTheRoomsStatesAndEachItemSendsItsReminder) { TheSwitchSubmenuShowsTheRoomsStatesAndEachItemSendsItsReminder(); }

TEST_F(RoomDevicesTest, TheRestartStartsOnlyAPlainProgramOfTheProgramFolder) {
  QStringList killed, started;
  bool startOk = true;
  // The two callbacks stand in for ending and starting a process. They only note what was asked
  // for, so no real program is touched, and startOk lets the test choose whether the start
  // succeeds.
  ModuleRegistry().Refill<TSmartProgramControl>() = {[&](const QString& n) { killed << n; return true; },
                                                     [&](const QString& p, const QStringList& args) {
                                                       started << p + u'|' + args.join(u',');
                                                       return startOk;
                                                     }};
  const QString folder = WexoAppPath();
  QFile program(folder + QStringLiteral("/WexoSmart.bin"));
  // An empty file is enough, because the restart looks only for its existence; starting it is the
  // callback's business.
  ASSERT_TRUE(program.open(QIODevice::WriteOnly));
  program.close();
  const auto restart = [&](const QString& name) {
    // The name is written to the ini file before each command, and the command reads it from
    // there, so a changed setting takes effect without reopening the board.
    TIniFile(TAppInfo().SystemFile()).WriteString(QStringLiteral("Option"), QStringLiteral("WexoLZDLSmartFileName"), name);
    TRoomDeviceCommands(*FBoard).RestartSmart();
  };
  TDialogAnswerer answerer;
  struct Case {
    const char* name;
    QString text;
  } refused[] = {{"", QStringLiteral("没有设置沐铃匣程序文件名(System.ini [Option] WexoLZDLSmartFileName)!")},
                 {"../WexoSmart.bin", QStringLiteral("沐铃匣程序文件名无效:../WexoSmart.bin")},
                 {"/bin/sh", QStringLiteral("沐铃匣程序文件名无效:/bin/sh")},
                 {"sub\\x.exe", QStringLiteral("沐铃匣程序文件名无效:sub\\x.exe")},
                 {"Missing.bin", QStringLiteral("找不到沐铃匣程序:") + folder + QStringLiteral("/Missing.bin")}};
  for (const Case& c : refused) {
    answerer.Answer(ID::OK);
    restart(QString::fromLatin1(c.name));
    EXPECT_EQ(answerer.Last().text, c.text) << c.name;
  }
  // Checked once after all five refusals: an unusable name stops the command before the running
  // program is ended, so a wrong setting doesn't leave the shop without its companion.
  EXPECT_TRUE(killed.isEmpty());
  EXPECT_TRUE(started.isEmpty());

  restart(QStringLiteral("WexoSmart.bin"));
  const QString path = folder + QStringLiteral("/WexoSmart.bin");
  // The old program is ended twice, first by its bare name and then by its full path, before the
  // new one is started.
  EXPECT_EQ(killed, (QStringList{"WexoSmart.bin", path}));
  // Nothing follows the "|", so the program is started without arguments.
  EXPECT_EQ(started, QStringList{path + u'|'});
  startOk = false;
  answerer.Answer(ID::OK);
  restart(QStringLiteral("WexoSmart.bin"));
  EXPECT_EQ(answerer.Last().text, QStringLiteral("沐铃匣程序启动失败:") + path);

  // The worker menu's item.
  QMenu menu;
  // The restart needs no technician, so an empty target is enough for the menu.
  AddRestartSmartWorkerMenuItems(*FBoard, &menu, [] { return TBoardWorkerTarget(); });
  EXPECT_EQ(menu.actions().front()->text(), QStringLiteral("重启沐铃匣/小岚2号"));
  startOk = true;
  started.clear();
  menu.findChild<QAction*>(QStringLiteral("pmiRestartSmart"))->trigger();
  EXPECT_EQ(started, QStringList{path + u'|'});
  // TearDown does not empty this entry, and its callbacks refer to the local lists of this test,
  // so it has to be done here.
  ModuleRegistry().Empty<TSmartProgramControl>();
}

void RoomDevicesTest::DoorLockCommandsReachTheServerOnlyForARoomWithALockCode() {
  // The workstation works as the operator of its session.
  TAppServerFixture::NameTestOperator(LoginUserName);
  TDialogAnswerer answerer;
  // The lock code comes from the shop's room list. Room 102 has an empty one, which is treated as
  // having no lock and ends in the message.
  FillTable(CdsDSSM->cdsRoomByShop(), {{"F_SHOWID", ftString}, {"F_BangWeiRoomCode", ftString}}, {{"101", "BW-0101"}, {"102", ""}});
  Select(QStringLiteral("102"));
  answerer.Answer(ID::OK);
  TRoomDeviceCommands(*FBoard).BangWei(true);
  EXPECT_EQ(answerer.Last().text, QStringLiteral("本房间没有对应邦威房间编号,请设置后再操作!"));
  Select(QStringLiteral("101"));
  // Two answers are queued at once, one for each of the next two commands.
  answerer.Answer(ID::OK).Answer(ID::OK);
  TRoomDeviceCommands(*FBoard).BangWei(true);
  EXPECT_EQ(answerer.Last().text, QStringLiteral("邦威锁打开命令执行成功!"));
  TRoomDeviceCommands(*FBoard).BangWei(false);
  EXPECT_EQ(answerer.Last().text, QStringLiteral("邦威锁恢复命令执行成功!"));
  // Opening is stored with state 1 and restoring with state 0. Exactly one row of each also shows
  // that a command is not written twice and that the refused one for room 102 left nothing under
  // this code.
  for (const char* state : {"1", "0"})
    EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_BANGWEIACTION WHERE F_SHOPID = '001' AND F_ROOMSHOWID = '101' AND "
                                 "F_BANGWEIROOMCODE = 'BW-0101' AND F_USERID = '管理员' AND F_DONE = 0 AND F_STATE = '%1'")
                      .arg(QLatin1String(state))),
              QStringLiteral("1"))
        << state;
  // In the hand-tag view nothing happens.
  ShowTags();
  Select(QStringLiteral("001"));
  // The number of message boxes is noted beforehand: an equal number afterwards means the command
  // returned without even a message.
  const size_t calls = answerer.Calls().size();
  TRoomDeviceCommands(*FBoard).BangWei(true);
  EXPECT_EQ(answerer.Calls().size(), calls);
}
TEST_F(RoomDevicesTest, DoorLockCommandsReachTheServerOnlyForARoomWithALockCode) { DoorLockCommandsReachTheServerOnlyForARoomWithALockCode(); }
TEST_F(RoomDevicesOnPostgres, DoorLockCommandsReachTheServerOnlyForARoomWithALockCode) { DoorLockCommandsReachTheServerOnlyForARoomWithALockCode(); }

void RoomDevicesTest::HandTagLocksNeedRightTwoHundredSeventyAndAnOpenBill() {
  TDialogAnswerer answerer;
  ShopParameter.IsHandbrandLocking = true;
  // The board works from its own copy of the shop parameters, so changing the global one alone
  // would not reach a board that is already open.
  FBoard->Data().Shop.IsHandbrandLocking = true;
  ShowTags();
  TRoomDeviceCommands commands(*FBoard);
  Select(QStringLiteral("001"));
  // The rights string is counted from 0, so right 270 stands at index 269. With '0' the command is
  // refused; the '6' set further down allows it.
  UserPopedom[269] = u'0';
  answerer.Answer(ID::OK);
  commands.HandBrandLocking(true);
  EXPECT_TRUE(answerer.Last().text.startsWith(QStringLiteral("对不起，您没有"))) << answerer.Last().text.toStdString();
  UserPopedom[269] = u'6';
  answerer.Answer(ID::OK).Answer(ID::OK);
  commands.HandBrandLocking(true);
  EXPECT_EQ(answerer.Last().text, QStringLiteral("锁定成功!"));
  // D-R0001 is the open bill of hand tag 001: the lock is kept on the bill and not on the tag,
  // which is why a tag without a bill can't be locked.
  EXPECT_EQ(One(QStringLiteral("SELECT F_ISLOCKING FROM T_RECEIVE WHERE F_ID = 'D-R0001'")), QStringLiteral("1"));
  commands.HandBrandLocking(false);
  EXPECT_EQ(answerer.Last().text, QStringLiteral("解除锁定成功!"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_ISLOCKING FROM T_RECEIVE WHERE F_ID = 'D-R0001'")), QStringLiteral("0"));
  // A free hand tag has no bill to lock.
  Select(QStringLiteral("003"));
  answerer.Answer(ID::OK);
  commands.HandBrandLocking(true);
  EXPECT_EQ(answerer.Last().text, QStringLiteral("锁定失败!"));
  EXPECT_TRUE(FBoard->Timer1->isActive());
}
TEST_F(RoomDevicesTest, HandTagLocksNeedRightTwoHundredSeventyAndAnOpenBill) { HandTagLocksNeedRightTwoHundredSeventyAndAnOpenBill(); }
TEST_F(RoomDevicesOnPostgres, HandTagLocksNeedRightTwoHundredSeventyAndAnOpenBill) { HandTagLocksNeedRightTwoHundredSeventyAndAnOpenBill(); }

void RoomDevicesTest::TheLockerCheckoutReadsTheCardByLockTypeAndTakesItBackFirst() {
  TDialogAnswerer answerer;
  QStringList done;
  // The callbacks in this test write to one list, so the comparison covers the order of the steps
  // as well as their values.
  ModuleRegistry().Refill<TRoomBoardCashier>().CheckOut = [&](int type, const QString& value, bool electronic) {
    done << QStringLiteral("checkout:%1:%2:%3").arg(type).arg(value).arg(electronic ? 1 : 0);
  };
  TRoomBoardLockers& lockers = ModuleRegistry().Refill<TRoomBoardLockers>();
  lockers.CollectCards = [&](const QString& card) { done << QStringLiteral("collect:") + card; };
  lockers.CollectCardsWithBoxId = [&](const QString& card, const QString& box, QString& qr) {
    done << QStringLiteral("collect:") + card + u'@' + box;
    // The code handed back here has to turn up in the print step, which shows that it is passed on
    // from collecting to printing.
    qr = QStringLiteral("QR-") + box;
  };
  lockers.PrintQrCodeTicket = [&](const QString& qr, const QString& id) { done << QStringLiteral("print:") + qr + u':' + id; };
  // The card number read by a device is looked up in this list to find the hand tag, and the tag's
  // internal id is then checked out.
  FillTable(CdsDSSM->cdsHandBrand(), {{"F_ID", ftString}, {"F_SHOWID", ftString}, {"F_CABINETLOCKCARDID", ftString}},
            {{"001-H001", "001", "0A0B0C0D"}, {"001-H002", "002", "1122334455667788"}});
  // Clears the record, sets the lock type in the board's own parameters and runs one checkout, so
  // each result belongs to a single run.
  const auto run = [&](int type) {
    done.clear();
    FBoard->Data().Shop.CabinetLockType = type;
    TRoomDeviceCommands(*FBoard).CheckoutByCabinetLock();
    return done;
  };
  SimulatedHandBrandDispenser()->Reset();
  SetRF003LibrarySource([] { return SimulatedHandBrandDispenser(); });
  SimulatedHandBrandDispenser()->PutCard(QStringLiteral("0A0B0C0D"));
  // The card is taken back before the checkout starts. The 0 says that the value is a hand tag's
  // id, and the closing 1 that it was read electronically.
  EXPECT_EQ(run(1), (QStringList{"collect:0A0B0C0D", "checkout:0:001-H001:1"}));
  // Type 2 also passes the tag's shown number as the box, gets a QR code for it and prints the
  // ticket, all before the checkout.
  EXPECT_EQ(run(2), (QStringList{"collect:0A0B0C0D@001", "print:QR-001:001", "checkout:0:001-H001:1"}));
  // The locker reader: no card back.
  SimulatedCabinetLock()->Reset();
  SimulatedCabinetLock()->PutCard(QStringLiteral("1122334455667788"));
  EXPECT_EQ(run(0), (QStringList{"checkout:0:001-H002:1"}));
  // A lock type the command doesn't know does nothing and shows no message.
  EXPECT_TRUE(run(7).isEmpty());
  // A card of no hand tag, a reader that fails, the checkout button off.
  SimulatedHandBrandDispenser()->PutCard(QStringLiteral("FFFFFFFF"));
  EXPECT_TRUE(run(1).isEmpty());
  SimulatedCabinetLock()->FailNextReading(QStringLiteral("读卡失败"));
  answerer.Answer(ID::OK);
  EXPECT_TRUE(run(0).isEmpty());
  EXPECT_EQ(answerer.Last().text, QStringLiteral("读卡失败"));
  // A valid card is put in again, so that the disabled checkout button is the only thing left that
  // can stop the run.
  SimulatedHandBrandDispenser()->PutCard(QStringLiteral("0A0B0C0D"));
  FBoard->bbtnCheckOut->setEnabled(false);
  EXPECT_TRUE(run(1).isEmpty());
  SimulatedHandBrandDispenser()->Reset();
  SetRF003LibrarySource(nullptr);
  SimulatedCabinetLock()->Reset();

  // The issuer's library missing: the items say so.
  lockers.IssuingCards = lockers.CollectCards = [](const QString&) { TCabinetLock lock; };
  SimulatedCabinetLock()->SetLibrary(false);
  answerer.Answer(ID::OK).Answer(ID::OK);
  TRoomDeviceCommands(*FBoard).IssuingCards();
  EXPECT_EQ(answerer.Last().text, CabinetLockLoadFailedText);
  TRoomDeviceCommands(*FBoard).CollectCards();
  EXPECT_EQ(answerer.Last().text, CabinetLockLoadFailedText);
  SimulatedCabinetLock()->Reset();

  // Without the checkout engine the locker items are not available yet.
  ModuleRegistry().Empty<TRoomBoardLockers>();
  answerer.Answer(ID::OK);
  TRoomDeviceCommands(*FBoard).IssuingCards();
  EXPECT_EQ(answerer.Last().text, QStringLiteral("该功能暂未开放!"));
}
TEST_F(RoomDevicesTest, TheLockerCheckoutReadsTheCardByLockTypeAndTakesItBackFirst) { TheLockerCheckoutReadsTheCardByLockTypeAndTakesItBackFirst(); }
TEST_F(RoomDevicesOnPostgres, TheLockerCheckoutReadsTheCardByLockTypeAndTakesItBackFirst) { TheLockerCheckoutReadsTheCardByLockTypeAndTakesItBackFirst(); }

// The board's keys: "/" runs the locker checkout while the shop uses
// lockers; a card read typed into the room list checks out the tag read,
// and hand-typed digits the selected room.
void RoomDevicesTest::TheSlashKeyAndACardReadInTheRoomListCheckOutTheTagRead() {
  QStringList done;
  ModuleRegistry().Refill<TRoomBoardCashier>().CheckOut = [&](int type, const QString& value, bool electronic) {
    done << QStringLiteral("checkout:%1:%2:%3").arg(type).arg(value).arg(electronic ? 1 : 0);
  };
  FillTable(CdsDSSM->cdsHandBrand(), {{"F_ID", ftString}, {"F_SHOWID", ftString}, {"F_CABINETLOCKCARDID", ftString}},
            {{"001-H002", "002", "1122334455667788"}});
  // The slash key depends on the first setting and the choice of reader on the second; type 0
  // reads the card from the locker reader.
  FBoard->Data().Shop.IsUseCabinetLock = true;
  FBoard->Data().Shop.CabinetLockType = 0;
  SimulatedCabinetLock()->Reset();
  SimulatedCabinetLock()->PutCard(QStringLiteral("1122334455667788"));
  QTest::keyClick(FBoard, Qt::Key_Slash);
  EXPECT_EQ(done, (QStringList{"checkout:0:001-H002:1"}));
  SimulatedCabinetLock()->Reset();

  // The card number goes into the tag list the board itself has loaded, since that is where a
  // typed card number is looked up.
  TClientDataSet* tags = FBoard->Data().cdsHandBrand.get();
  ASSERT_TRUE(tags->Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("001-H003"))));
  tags->Edit();
  tags->FieldByName(QStringLiteral("F_CARDID"))->SetAsString(QStringLiteral("9876543"));
  tags->Post();
  Select(QStringLiteral("101"));
  done.clear();
  // The keys are sent without a pause, as a card reader does. Room 101 is selected, yet the tag
  // with this card number is checked out.
  QTest::keyClicks(FBoard->lvRoom, QStringLiteral("9876543"));
  QTest::keyClick(FBoard->lvRoom, Qt::Key_Return);
  EXPECT_EQ(done, (QStringList{"checkout:0:001-H003:1"}));
  done.clear();
  for (const QChar c : QStringLiteral("12")) {
    QTest::keyClick(FBoard->lvRoom, c.toLatin1());
    // The pause of 200 ms between the keys is what makes the board take the digits as typed by
    // hand and not as a card read.
    QTest::qWait(200);
  }
  QTest::keyClick(FBoard->lvRoom, Qt::Key_Return);
  // The 1 means that the value is a room id, and the closing 0 that nothing was read
  // electronically. The id is taken from the row selected at this point, after the digits have
  // been typed.
  EXPECT_EQ(done, (QStringList{QStringLiteral("checkout:1:%1:0").arg(FBoard->lvRoom->Row(FBoard->lvRoom->SelectedIndex()).ID)}));
}
TEST_F(RoomDevicesTest, TheSlashKeyAndACardReadInTheRoomListCheckOutTheTagRead) { TheSlashKeyAndACardReadInTheRoomListCheckOutTheTagRead(); }
TEST_F(RoomDevicesOnPostgres, TheSlashKeyAndACardReadInTheRoomListCheckOutTheTagRead) { TheSlashKeyAndACardReadInTheRoomListCheckOutTheTagRead(); }

// The board's own room menu runs the same commands: the console window, the
// switch submenu built at its opening, the door lock; the device items show
// by the board's parameters.
void RoomDevicesTest::TheBoardsRoomMenuRunsTheDeviceCommands() {
  TCompanionPeer peer;
  Link(peer);
  TDialogAnswerer answerer;
  TRoomMenu& menu = *FBoard->RoomMenu;
  Select(QStringLiteral("102"));
  // The items of the shop's devices show by the parameters the board loaded.
  menu.Prepare();
  EXPECT_FALSE(menu.Item(QStringLiteral("pmmiBangWeiVisble"))->isVisible());
  // Changing the parameters has no effect on the items by itself; they are shown or hidden the
  // next time Prepare runs.
  FBoard->Data().Shop.IsUseBangWeiDoorLock = true;
  FBoard->Data().Shop.IsUseCabinetLock = true;
  menu.Prepare();
  EXPECT_TRUE(menu.Item(QStringLiteral("pmmiBangWeiVisble"))->isVisible());
  EXPECT_TRUE(menu.Item(QStringLiteral("pmmiIssuingCards"))->isVisible());
  QString shown;
  OnModal<TGDConsoleCenterForm>([&](TGDConsoleCenterForm& f) { shown = f.lblHeader->text() + u' ' + f.lblRoom->text(); });
  menu.Item(QStringLiteral("NRoomCenterConsoleSetting"))->trigger();
  EXPECT_EQ(shown, QStringLiteral("房间中控修改 房间:102"));

  FillTable(CdsDSSM->cdsSwitch(), {{"F_NAME", ftString, 10}, {"F_SWITCHINDEX", ftInteger}}, {{"灯", 1}, {"风扇", 2}});
  FillTable(CdsDSSM->cdsSmartList(), {{"F_RoomId", ftString, 10}, {"F_ADDRESS", ftString, 10}}, {{"001-R101", "D101"}});
  Select(QStringLiteral("101"));
  // Prepared again because the submenu is built for the room selected at that moment and from the
  // switch list just filled.
  menu.Prepare();
  auto* switches = menu.pmFunction->findChild<QMenu*>(QStringLiteral("pmiWexoSwitchItems"));
  ASSERT_NE(switches, nullptr);
  QStringList items;
  for (QAction* a : switches->actions()) items << a->text();
  EXPECT_EQ(items, (QStringList{"关闭所有", "灯", "风扇"}));
  switches->actions().front()->trigger();
  ASSERT_TRUE(peer.WaitFor([&] { return !Reminders(peer).isEmpty(); }));
  // The same message as from the separately built device menu, so both menus lead to the same
  // command.
  EXPECT_EQ(Reminders(peer), QStringList{"10|001-R101|11110000"});

  FillTable(CdsDSSM->cdsRoomByShop(), {{"F_SHOWID", ftString}, {"F_BangWeiRoomCode", ftString}}, {{"101", "BW-0101"}});
  answerer.Answer(ID::OK);
  menu.Item(QStringLiteral("pmmiBangWeiOpen"))->trigger();
  EXPECT_EQ(answerer.Last().text, QStringLiteral("邦威锁打开命令执行成功!"));
  // Goes through all messages of the test, so a menu item still answered by the "not available"
  // text fails here even if a later message was right.
  for (const auto& call : answerer.Calls()) EXPECT_NE(call.text, NotAvailableText);
}
TEST_F(RoomDevicesTest, TheBoardsRoomMenuRunsTheDeviceCommands) { TheBoardsRoomMenuRunsTheDeviceCommands(); }
TEST_F(RoomDevicesOnPostgres, TheBoardsRoomMenuRunsTheDeviceCommands) { TheBoardsRoomMenuRunsTheDeviceCommands(); }

TEST_F(RoomDevicesTest, TheRoomMenuShowsTheDeviceItemsTheShopUses) {
  QMenu roomMenu;
  AddRoomDeviceMenuItems(*FBoard, &roomMenu);
  // The parameters are set before the signal, since visibility is worked out each time the menu is
  // about to show. Here only the door lock is in use, so the locker and hand-tag items stay
  // hidden.
  FBoard->Data().Shop.IsUseCabinetLock = false;
  FBoard->Data().Shop.IsUseBangWeiDoorLock = true;
  FBoard->Data().Shop.IsHandbrandLocking = false;
  Q_EMIT roomMenu.aboutToShow();
  QStringList visible;
  for (QAction* a : roomMenu.actions())
    if (a->isVisible()) visible << a->text();
  EXPECT_EQ(visible, (QStringList{"中控", "智能开关控制", "特殊开关状态", "邦威锁"}));
  FBoard->Data().Shop.IsUseCabinetLock = true;
  // Sent again on the same menu: the items already exist, and only their visibility is worked out
  // anew.
  Q_EMIT roomMenu.aboutToShow();
  EXPECT_TRUE(roomMenu.findChild<QAction*>(QStringLiteral("pmmiCheckoutByCabinetLock"))->isVisible());
  QStringList console;
  for (QAction* a : roomMenu.actions().front()->menu()->actions()) console << a->objectName();
  EXPECT_EQ(console, (QStringList{"NAllRoomCenterConsole", "NRoomCenterConsoleControl", "NRoomCenterConsoleSetting"}));
}

}  // namespace
