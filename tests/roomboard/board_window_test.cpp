// The two board windows on the demo shop: opening by right 27, the tiles
// after the first refresh, the hand-tag list, the filter board's switches
// kept across a restart, the refresh that callback "1" brings after another
// workstation's save, and screenshots of both boards.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTableView>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <cstdlib>

#include "foundation/shared/json_db.h"
#include "foundation/shared/wexo_background_worker.h"
#include "platform/field.h"
#include "platform/ds_client_callback_channel_manager.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "proxies/frontdesk/room_call_rule_client.h"
#include "proxies/members/save_all_packet.h"
#include "platform/currency.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "appserver/rules/roomboard/room_board_rules.h"
#include "appserver/rules/server_now.h"
#include "admin/roomdisplay/room_display_module.h"
#include "admin/roomdisplay/room_state_setup_form.h"
#include "foundation/app_message_box.h"
#include "foundation/module_registry.h"
#include "foundation/shared/lock_form.h"
#include "roomboard/board_command_box.h"
#include "roomboard/room_board_module.h"
#include "roomboard/room_devices.h"
#include "roomboard/room_menu.h"
#include "roomboard/room_state_form.h"
#include "roomboard/room_state_with_filter_form.h"
#include "roomboard/room_tile_list.h"
#include "roomboard/state_hint_form.h"
#include "foundation/board_fields.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/message_box_host.h"
#include "serverlink/cds_dssm.h"
#include "tests/roomboard/board_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/window_fit.h"

namespace {

class BoardWindowTest : public TBoardTest {
 protected:
  void SetUp() override {
    TBoardTest::SetUp();
    qputenv("WEXO_DOCUMENTS_DIR", (FFixture->Folder() + QStringLiteral("/Documents")).toUtf8());
    // The board opens the administration's display-settings editor.
    ModuleRegistry().Empty<TRoomDisplaySetup>();
    ModuleRegistry().Register(QStringLiteral("wexo_admin_roomdisplay"), RegisterAdminRoomDisplayModule);
  }
  void TearDown() override {
    delete RoomStateForm;
    delete RoomStateWithFilterForm;
    ModuleRegistry().Empty<TRoomDisplaySetup>();
    TBoardTest::TearDown();
  }
  // Waits until the board's refresh has ended with n tiles.
  static bool Settled(TRoomBoardForm* board, int n) {
    return QTest::qWaitFor([&] { return !board->IsRefreshing() && board->lvRoom->Count() == n; }, 20000);
  }
  TDialogAnswerer FAnswerer;  // an unexpected message box fails the test
  static TTileFace Tile(TRoomBoardForm* board, const QString& caption) {
    const int i = board->lvRoom->IndexOf(caption);
    EXPECT_GE(i, 0) << caption.toStdString();
    return i < 0 ? TTileFace() : board->lvRoom->Face(i);
  }

 protected:
  // Walked on SQLite and on PostgreSQL.
  void PlainBoardShowsTheDemoShop();
  void AnotherShopShowsItsOwnRooms();
  void AnotherShopsFloorsAndRoomTypesFilterItsRooms();
  void AnotherShopsQueueGoesByItsSettings();
  void CallbackOneFromAnotherSaveRefreshesTheBoard();
  void AnotherWorkstationsSaveRepaintsOnlyTheTouchedTile();
  void ABillSavedOnAnotherWorkstationChangesOnlyItsTileAndAFullRefreshAgrees();
  void DisplaySettingsReachTheBoardAfterOK();
  void StateHintShowsJobsAndReservations();
};
using BoardWindowOnPostgres = BoardOnPostgres<BoardWindowTest>;

void BoardWindowTest::PlainBoardShowsTheDemoShop() {
  // 房态查询 as the module registers it.
  TModuleRegistry registry;
  RegisterRoomBoardModule(registry);
  ASSERT_TRUE(registry.RunCommand(QStringLiteral("mmiRoomState"), nullptr));
  TRoomBoardForm* board = RoomStateForm;
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->windowTitle(), QStringLiteral("房态/手牌查询"));
  ASSERT_TRUE(Settled(board, 20));
  // The selection summary has run: without a selected tile the board keeps its name.
  EXPECT_EQ(board->windowTitle(), QStringLiteral("房态/手牌查询"));
  EXPECT_EQ(Tile(board, QStringLiteral("101")).State, QStringLiteral("使用中"));
  EXPECT_EQ(Tile(board, QStringLiteral("102")).State, QStringLiteral("未点单"));
  EXPECT_EQ(Tile(board, QStringLiteral("105")).StateLine, QStringLiteral("预结账"));
  EXPECT_EQ(board->lblRoomFree->text(), QStringLiteral("空闲:12"));
  EXPECT_EQ(board->lblRoomUse->text(), QStringLiteral("使用:8"));
  EXPECT_EQ(board->lblAmount->text(), QStringLiteral("客数:11"));
  SaveScreenshot(board, QStringLiteral("room_state_form"));
  EXPECT_EQ(OpenRoomStateBoard(nullptr, false), board);  // the cashier's opener finds the same board
  EXPECT_EQ(board->windowModality(), Qt::NonModal);
  {
    // The cashier shown modal (over the reservation window) opens a board
    // that takes input; hidden, the board is modeless again.
    QWidget cashier;
    cashier.setWindowModality(Qt::ApplicationModal);
    cashier.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &cashier);
    EXPECT_EQ(OpenRoomStateBoard(&cashier, false), board);
    EXPECT_EQ(board->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(QApplication::activeModalWidget(), board);
    board->hide();
    EXPECT_EQ(board->windowModality(), Qt::NonModal);
    cashier.hide();
    board->show();
  }

  board->rbHandBrand->click();
  ASSERT_TRUE(Settled(board, 30));
  EXPECT_EQ(board->lvRoom->Kind(), TTileKind::HandBrand);
  EXPECT_EQ(Tile(board, QStringLiteral("001")).State, QStringLiteral("占用"));
  EXPECT_EQ(board->lblHandBrandUse->text(), QStringLiteral("使用:7/0"));
  SaveScreenshot(board, QStringLiteral("room_state_form_hand_tags"));
  board->rbRoom->click();
  ASSERT_TRUE(Settled(board, 20));

  // The timer's exports.
  board->ExportConsumeData();
  board->ExportWorkerQueuePicture();
  EXPECT_TRUE(QFile::exists(TRoomBoardForm::DocumentsFolder() + QStringLiteral("/岚舟当前消费数据.xml")));
  EXPECT_TRUE(QFile::exists(TRoomBoardForm::DocumentsFolder() + QStringLiteral("/岚舟员工排钟表.jpg")));
}
TEST_F(BoardWindowTest, PlainBoardShowsTheDemoShop) { PlainBoardShowsTheDemoShop(); }
TEST_F(BoardWindowOnPostgres, PlainBoardShowsTheDemoShop) { PlainBoardShowsTheDemoShop(); }

// A right click on a tile opens the room menu with the bill and technician
// commands, on both boards, at the button's release: the press, which
// brings the context-menu event on X11, leaves room for a right drag.
TEST_F(BoardWindowTest, RightClickOnATileOpensTheRoomMenu) {
  for (const bool filter : {false, true}) {
    ShopParameter.IsUseRoomStateWithFilter = filter;
    TRoomBoardForm* board = OpenRoomStateBoard(nullptr, true);
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !board->IsRefreshing() && board->lvRoom->IndexOf(QStringLiteral("108")) >= 0; }, 20000));
    const QPoint at = board->lvRoom->TileRect(board->lvRoom->IndexOf(QStringLiteral("108"))).center();
    QWidget* target = board->lvRoom->viewport();
    QTest::mousePress(target, Qt::RightButton, {}, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QCoreApplication::sendEvent(target, &event);
    QMenu* menu = board->RoomMenu->pmFunction;
    QTest::qWait(100);
    EXPECT_FALSE(menu->isVisible()) << filter;  // not at the press
    QTest::mouseRelease(target, Qt::RightButton, {}, at);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 5000)) << filter;
    QStringList captions;
    for (const QAction* a : menu->actions())
      if (a->isVisible()) captions << a->text();
    EXPECT_TRUE(captions.contains(QStringLiteral("免费项目"))) << captions.join(u',').toStdString();
    EXPECT_TRUE(captions.contains(QStringLiteral("显示设置")));
    EXPECT_EQ(board->lvRoom->SelectedIndex(), board->lvRoom->IndexOf(QStringLiteral("108")));
    menu->hide();
    board->close();
    ASSERT_TRUE(QTest::qWaitFor([] { return RoomStateForm == nullptr && RoomStateWithFilterForm == nullptr; }, 5000));
  }
}

// Another shop picked in the selector shows that shop's rooms; the shared
// snapshot stays this workstation's, and picking it again shows its rooms.
void BoardWindowTest::AnotherShopShowsItsOwnRooms() {
  DefaultShopList = QStringLiteral("'001','002'");  // the chain's shops in the selector
  TGetLocalDataForm().GetData();
  TRoomBoardForm* board = OpenRoomStateBoard(nullptr, true);
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(Settled(board, 20));
  ASSERT_TRUE(board->cxdblcehShop->isEnabled());
  ASSERT_GE(board->cxdblcehShop->findData(QStringLiteral("002")), 0) << board->cxdblcehShop->count();
  board->cxdblcehShop->setCurrentIndex(board->cxdblcehShop->findData(QStringLiteral("002")));
  ASSERT_TRUE(Settled(board, 6)) << board->lvRoom->Count();
  EXPECT_EQ(Tile(board, QStringLiteral("101")).State, QStringLiteral("空闲"));  // 001's 101 is in use
  EXPECT_EQ(CdsDSSM->cdsJsonRoom()->RecordCount(), 20);
  board->cxdblcehShop->setCurrentIndex(board->cxdblcehShop->findData(QStringLiteral("001")));
  ASSERT_TRUE(Settled(board, 20));
  EXPECT_EQ(Tile(board, QStringLiteral("101")).State, QStringLiteral("使用中"));
}
TEST_F(BoardWindowTest, AnotherShopShowsItsOwnRooms) { AnotherShopShowsItsOwnRooms(); }
TEST_F(BoardWindowOnPostgres, AnotherShopShowsItsOwnRooms) { AnotherShopShowsItsOwnRooms(); }

// The filter bar of another shop lists that shop's floors and room types,
// and a tick filters its rooms by them; this shop's come back with it.
void BoardWindowTest::AnotherShopsFloorsAndRoomTypesFilterItsRooms() {
  Sql(QStringLiteral("INSERT INTO T_FLOOR (F_AUTOID, F_NAME, F_SHOPID) VALUES (900009, '三楼', '002');"
                     "INSERT INTO T_ROOMTYPE (F_ID, F_NAME, F_SHOPID, F_ORDERINDEX, F_AVAILABLE) "
                     "VALUES ('002-DT9', '茶室', '002', 2, 1);"
                     "UPDATE T_ROOM SET F_ROOMTYPEID = '002-DT9', F_FLOORAUTOID = 900009 WHERE F_ID = '002-R106'"));
  DefaultShopList = QStringLiteral("'001','002'");
  TGetLocalDataForm().GetData();
  auto* board = qobject_cast<TRoomStateForm*>(OpenRoomStateBoard(nullptr, true));
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(Settled(board, 20));
  const auto items = [](QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
  };
  const QStringList ownFloors = items(board->chklstFloor), ownTypes = items(board->chklstType);
  board->cxdblcehShop->setCurrentIndex(board->cxdblcehShop->findData(QStringLiteral("002")));
  ASSERT_TRUE(Settled(board, 6));
  EXPECT_EQ(items(board->chklstFloor), (QStringList{QStringLiteral("一楼"), QStringLiteral("三楼")}));
  EXPECT_EQ(items(board->chklstType), (QStringList{QStringLiteral("普通房"), QStringLiteral("茶室")}));
  EXPECT_FALSE(board->chklstType->isHidden());
  // 普通房 is 002's own type: its five rooms, not none (001's type id).
  const struct {
    QListWidget* list;
    int item, tiles;
  } ticks[] = {{board->chklstType, 0, 5}, {board->chklstType, 1, 1}, {board->chklstFloor, 1, 1}};
  for (const auto& t : ticks) {
    t.list->item(t.item)->setCheckState(Qt::Checked);
    EXPECT_EQ(board->lvRoom->Count(), t.tiles) << t.list->objectName().toStdString() << ' ' << t.item;
    t.list->item(t.item)->setCheckState(Qt::Unchecked);
  }
  board->cxdblcehShop->setCurrentIndex(board->cxdblcehShop->findData(QStringLiteral("001")));
  ASSERT_TRUE(Settled(board, 20));
  EXPECT_EQ(items(board->chklstFloor), ownFloors);
  EXPECT_EQ(items(board->chklstType), ownTypes);
}
TEST_F(BoardWindowTest, AnotherShopsFloorsAndRoomTypesFilterItsRooms) { AnotherShopsFloorsAndRoomTypesFilterItsRooms(); }
TEST_F(BoardWindowOnPostgres, AnotherShopsFloorsAndRoomTypesFilterItsRooms) { AnotherShopsFloorsAndRoomTypesFilterItsRooms(); }

// The queue panel of another shop goes by that shop's queue settings, and
// by this workstation's again when its own shop is picked.
void BoardWindowTest::AnotherShopsQueueGoesByItsSettings() {
  const int own = ShopParameter.WorkerQueueType, other = own == 1 ? 0 : 1;
  Sql(QStringLiteral("UPDATE T_WORKERQUEUEPARAMETER SET F_VALUE = '%1' WHERE F_SHOPID = '002' AND F_ID = 'WorkerQueueType';"
                     "UPDATE T_WORKERQUEUEPARAMETER SET F_VALUE = '1' WHERE F_SHOPID = '002' AND F_ID = 'DrawWokerModel'")
          .arg(other));
  ASSERT_EQ(One(QStringLiteral("SELECT F_VALUE FROM T_WORKERQUEUEPARAMETER WHERE F_SHOPID = '002' AND F_ID = 'DrawWokerModel'")),
            QStringLiteral("1"));
  DefaultShopList = QStringLiteral("'001','002'");
  TGetLocalDataForm().GetData();
  TRoomBoardForm* board = OpenRoomStateBoard(nullptr, true);
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(Settled(board, 20));
  EXPECT_EQ(board->Data().Shop.WorkerQueueType, own);
  board->cxdblcehShop->setCurrentIndex(board->cxdblcehShop->findData(QStringLiteral("002")));
  ASSERT_TRUE(Settled(board, 6));
  EXPECT_EQ(board->Data().Shop.WorkerQueueType, other);
  EXPECT_EQ(board->Data().Shop.DrawWokerModel, 1);
  EXPECT_EQ(ShopParameter.WorkerQueueType, own);  // this workstation's stay
  board->cxdblcehShop->setCurrentIndex(board->cxdblcehShop->findData(QStringLiteral("001")));
  ASSERT_TRUE(Settled(board, 20));
  EXPECT_EQ(board->Data().Shop.WorkerQueueType, own);
  Sql(QStringLiteral("UPDATE T_WORKERQUEUEPARAMETER SET F_VALUE = '0' WHERE F_SHOPID = '002' AND F_ID IN "
                     "('WorkerQueueType', 'DrawWokerModel')"));
}
TEST_F(BoardWindowTest, AnotherShopsQueueGoesByItsSettings) { AnotherShopsQueueGoesByItsSettings(); }
TEST_F(BoardWindowOnPostgres, AnotherShopsQueueGoesByItsSettings) { AnotherShopsQueueGoesByItsSettings(); }

TEST_F(BoardWindowTest, RightTwentySevenIsTested) {
  UserPopedom[26] = u'0';
  TDialogAnswerer answerer;
  answerer.Answer(1).Answer(1);
  EXPECT_EQ(OpenRoomStateBoard(nullptr, true), nullptr);
  EXPECT_EQ(OpenRoomStateBoard(nullptr, false), nullptr);
  const QStringList texts = answerer.Texts();
  ASSERT_EQ(texts.size(), 2);
  EXPECT_TRUE(texts[0].startsWith(QStringLiteral("对不起，您没有"))) << texts[0].toStdString();
  EXPECT_EQ(texts[1], QStringLiteral("对不起，您没有该权限！"));
  EXPECT_EQ(RoomStateForm, nullptr);
}

// The board's registration tells the screen lock which board is open: while
// locked a click on its tiles passes, a click on another window is refused.
TEST_F(BoardWindowTest, WhileLockedTheOpenBoardTakesClicks) {
  struct TClearModules {
    ~TClearModules() { ModuleRegistry().Clear(); }
  } clear;
  ModuleRegistry().Register(QStringLiteral("wexo_roomboard"), RegisterRoomBoardModule);
  ASSERT_TRUE(ModuleRegistry().RunCommand(QStringLiteral("mmiRoomState"), nullptr));
  TRoomBoardForm* board = RoomStateForm;
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(Settled(board, 20));
  QWidget other;
  other.resize(200, 100);
  other.show();

  board->btnLock->click();
  ASSERT_NE(LockForm, nullptr);
  const QPointer<TLockForm> lock = LockForm;
  const int tile = board->lvRoom->IndexOf(QStringLiteral("102"));
  ASSERT_GE(tile, 0);
  board->lvRoom->SetSelectedIndex(-1);
  QTest::mouseClick(board->lvRoom->viewport(), Qt::LeftButton, {}, board->lvRoom->TileRect(tile).center());
  EXPECT_EQ(board->lvRoom->SelectedIndex(), tile);
  EXPECT_TRUE(FAnswerer.Calls().empty());

  FAnswerer.Answer(ID::OK);
  QTest::mouseClick(&other, Qt::LeftButton);
  EXPECT_EQ(FAnswerer.Texts(), QStringList{LockedText});
  delete lock.data();
}

// The board's keys come from every control, the command box's text field
// (which keeps key releases to itself) included.
TEST_F(BoardWindowTest, KeysWorkFromTheCommandField) {
  struct TClearModules {
    ~TClearModules() { ModuleRegistry().Clear(); }
  } clear;
  ShopParameter.IsHandBrandOverTime = true;
  ShopParameter.IsUseCabinetLock = true;
  QStringList ran;
  for (const char* name : {"pmiFastInvoice", "pmmiHandbrandOverTime"})
    ModuleRegistry().AddMenuCommand({QString::fromLatin1(name)},
                                    {0, QString(), [&ran, name](QWidget*) { ran << QString::fromLatin1(name); }});
  ShopParameter.CabinetLockType = 9;  // "/" is taken by the board; no reader of that kind to ask
  TRoomBoardForm* board = OpenRoomStateBoard(nullptr, true);
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(Settled(board, 20));
  board->pnlCommand->Open();
  QLineEdit* field = board->pnlCommand->edtCommandValue;
  field->setFocus();
  QTest::keyClick(field, Qt::Key_Q, Qt::ControlModifier);
  QTest::keyClick(field, Qt::Key_F8);
  QTest::keyClick(field, Qt::Key_Slash);
  EXPECT_EQ(ran, QStringList({QStringLiteral("pmiFastInvoice"), QStringLiteral("pmmiHandbrandOverTime")}));
  EXPECT_TRUE(field->text().isEmpty());
  QTest::keyClick(field, Qt::Key_L, Qt::ControlModifier);
  ASSERT_NE(LockForm, nullptr);
  delete LockForm;
}

// Both boards fit the screen they are designed for, counters and item
// names whole, and grow with a larger one.
TEST_F(BoardWindowTest, BoardsFitTheDesignScreen) {
  const QString item = QStringLiteral("005-肩颈按摩");
  const QString name = One(QStringLiteral("SELECT F_NAME FROM T_GOODS WHERE F_NAME = '肩颈按摩'"));
  ASSERT_EQ(name, QStringLiteral("肩颈按摩"));
  Sql(QStringLiteral("UPDATE T_GOODS SET F_NAME = '%1' WHERE F_NAME = '%2'").arg(item, name));
  struct TRename {
    QString From, To;
    ~TRename() { Sql(QStringLiteral("UPDATE T_GOODS SET F_NAME = '%1' WHERE F_NAME = '%2'").arg(To, From)); }
  } rename{item, name};
  // With the rotation queue its legend and the counters' check boxes are
  // there too.
  for (const bool queue : {false, true})
  for (const bool filter : {false, true}) {
    ShopParameter.IsUseWorkerQueue = queue;
    ShopParameter.IsUseRoomStateWithFilter = filter;
    TRoomBoardForm* board = OpenRoomStateBoard(nullptr, true);
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !board->IsRefreshing() && board->lvRoom->Count() > 0; }, 20000));
    const QStringList unfit = FitProblems(board, true);
    EXPECT_TRUE(unfit.isEmpty()) << queue << filter << unfit.join(u'\n').toStdString();
    // The day's job counts are read whole, in the legend or beside the counters.
    const QString counts = board->Data().FCLOCKMsg.trimmed();
    ASSERT_TRUE(counts.contains(QStringLiteral("当日未结上钟数")));
    EXPECT_TRUE(board->advsgMain->LegendLineFits() ||
                (board->lblClockCount->isVisible() && board->lblClockCount->text() == counts))
        << filter;
    // The item column shows the longest name whole.
    auto* lines = board->findChild<QTableView*>(QStringLiteral("cxgrdbtblvwMain"));
    ASSERT_TRUE(lines);
    bool shown = false;
    for (int r = 0; r < lines->model()->rowCount(); ++r) shown = shown || lines->model()->index(r, 2).data().toString() == item;
    EXPECT_TRUE(shown);
    EXPECT_GE(lines->columnWidth(2), lines->fontMetrics().horizontalAdvance(item) + 6) << filter;
    SaveScreenshot(board, (filter ? QStringLiteral("room_state_with_filter_form_1024x768") : QStringLiteral("room_state_form_1024x768")) +
                              (queue ? QStringLiteral("_queue") : QString()));
    EXPECT_TRUE(GrowsWith(board)) << filter;
    delete board;
  }
}

TEST_F(BoardWindowTest, FilterBoardSwitchesAndTheirFile) {
  ShopParameter.IsUseRoomStateWithFilter = true;
  QFile::remove(FilterTabSettingsPath());
  TRoomBoardForm* board = OpenRoomStateBoard(nullptr, true);
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board, static_cast<TRoomBoardForm*>(RoomStateWithFilterForm));
  // Design states: 空闲, 已结账 and 已完成 on; the rooms in use are hidden.
  ASSERT_TRUE(Settled(board, 13));
  RoomStateWithFilterForm->dtsUsing->setChecked(true);
  EXPECT_EQ(board->lvRoom->Count(), 20);
  EXPECT_EQ(RoomStateWithFilterForm->dtsEmpty->text(), QStringLiteral("空闲(12)"));
  SaveScreenshot(board, QStringLiteral("room_state_with_filter_form"));
  board->close();
  ASSERT_TRUE(QTest::qWaitFor([] { return RoomStateWithFilterForm == nullptr; }, 5000));

  const TFilterTabSettings saved = LoadFilterTabSettings(FilterTabSettingsPath());
  EXPECT_TRUE(saved.Switches.Using);
  board = OpenRoomStateBoard(nullptr, true);
  ASSERT_TRUE(Settled(board, 20));
  EXPECT_TRUE(RoomStateWithFilterForm->dtsUsing->isChecked());
}

// The callback of the workstation: "1" queues the room refresh job.
class TRoomsChanged : public TDBXCallback {
 public:
  QJsonValue Execute(const QJsonValue& arg) override {
    if (arg.toString() == u"1") TWexoBackgroundWorker::Schedule(1005);
    return QJsonValue(true);
  }
};

// The server's callbacks to this workstation on the rooms' channel, with the
// background work on to run the refresh they schedule; both end with it.
class TBoardCallbacks {
 public:
  TBoardCallbacks(TAppServerFixture& server, const QString& aId) : FId(aId) {
    TWexoBackgroundWorker::SetPause([](int) {});
    TWexoBackgroundWorker::InitBackgroundWork();
    FChannel.ChannelName = QStringLiteral("LZDLAChannel");
    FChannel.DSHostname = QStringLiteral("127.0.0.1");
    FChannel.DSPort = QString::number(server.Port());
    FChannel.UserName = server.User();
    FChannel.Password = server.Password();
    FChannel.ManagerId = aId;
    FChannel.PollWaitMs = 1000;
    FRegistered = FChannel.RegisterCallback(aId + QStringLiteral("-cb"), new TRoomsChanged);
  }
  ~TBoardCallbacks() {
    FChannel.UnregisterCallback(FId + QStringLiteral("-cb"));
    TWexoBackgroundWorker::CleanBackgroundWork();
    TWexoBackgroundWorker::SetPause({});
  }
  bool Registered() const { return FRegistered; }

 private:
  const QString FId;
  TDSClientCallbackChannelManager FChannel;
  bool FRegistered = false;
};

// Every tile's face, in the list's order.
std::vector<TTileFace> Faces(TRoomBoardForm* board) {
  std::vector<TTileFace> faces;
  for (int i = 0; i < board->lvRoom->Count(); ++i) faces.push_back(board->lvRoom->Face(i));
  return faces;
}

// Waits for the window's first paint and then until no tile has been
// painted for a quarter of a second: a busy machine may deliver the first
// paint in several parts.
bool PaintsDone(TRoomBoardForm* board) {
  if (!QTest::qWaitFor([&] { return !board->lvRoom->TakePaintedTiles().empty(); }, 20000)) return false;
  QElapsedTimer quiet, total;
  quiet.start();
  total.start();
  while (quiet.elapsed() < 250) {
    if (total.elapsed() > 20000) return false;
    QTest::qWait(25);
    if (!board->lvRoom->TakePaintedTiles().empty()) quiet.restart();
  }
  return true;
}

// The tiles painted since the last call, each once, in order.
std::vector<int> TilesPainted(TRoomBoardForm* board) {
  std::vector<int> painted = board->lvRoom->TakePaintedTiles();
  std::sort(painted.begin(), painted.end());
  painted.erase(std::unique(painted.begin(), painted.end()), painted.end());
  return painted;
}

void BoardWindowTest::CallbackOneFromAnotherSaveRefreshesTheBoard() {
  TBoardCallbacks callbacks(FFixture->Server(), QStringLiteral("board-test"));
  ASSERT_TRUE(callbacks.Registered());

  TRoomBoardForm* board = OpenRoomStateBoard(nullptr, true);
  ASSERT_TRUE(Settled(board, 20));
  EXPECT_EQ(Tile(board, QStringLiteral("108")).State, QStringLiteral("空闲"));
  // Another workstation opens a bill on room 108 and has the snapshot rebuilt.
  Sql(QStringLiteral("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID, F_PERSONAMOUNT, F_DATETIME) "
                     "VALUES ('X-R108', '001', '001-R108', 3, '2026-01-01 10:00:00.000')"));
  TRoomCallRuleClient().AsyncNotifyGenerateRoom(QStringLiteral("001"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return Tile(board, QStringLiteral("108")).State == u"未点单"; }, 20000));
  EXPECT_EQ(Tile(board, QStringLiteral("108")).Guests, QStringLiteral("3"));
  Sql(QStringLiteral("DELETE FROM T_RECEIVE WHERE F_ID = 'X-R108'"));
}
TEST_F(BoardWindowTest, CallbackOneFromAnotherSaveRefreshesTheBoard) { CallbackOneFromAnotherSaveRefreshesTheBoard(); }
TEST_F(BoardWindowOnPostgres, CallbackOneFromAnotherSaveRefreshesTheBoard) { CallbackOneFromAnotherSaveRefreshesTheBoard(); }

// The pixels the screen shows of a widget now (the window's backing store,
// not a new paint).
QImage OnScreen(QWidget* w) {
  QWidget* top = w->window();
  const QPixmap shot = top->screen()->grabWindow(top->winId());
  return shot.copy(QRect(w->mapTo(top, QPoint(0, 0)), w->size())).toImage();
}

// Two workstations on one server: one sets a room's extra state through its
// own connection, as its room menu does; the other's board, called back,
// makes only that room's row anew on the server and paints only that tile,
// and a full paint afterwards shows the same board.
void BoardWindowTest::AnotherWorkstationsSaveRepaintsOnlyTheTouchedTile() {
  const TDateTime now = TDateTime::Now();
  SetServerNow([now] { return now; });
  SetRoutineClock([now] { return now; });
  TBoardCallbacks callbacks(FFixture->Server(), QStringLiteral("board-b"));
  ASSERT_TRUE(callbacks.Registered());

  TRoomBoardForm* board = OpenRoomStateBoard(nullptr, true);
  ASSERT_TRUE(Settled(board, 20));
  board->Timer1->stop();
  board->tmrRoomCallColor->stop();
  const int i108 = board->lvRoom->IndexOf(QStringLiteral("108"));
  ASSERT_GE(i108, 0);
  const std::vector<TTileFace> before = Faces(board);
  // The window's first paint done, whenever a busy machine gets to it.
  ASSERT_TRUE(PaintsDone(board));
  const uint64_t rowsMade = RoomSnapshotRowsMade();

  // The first workstation: the extra state of room 108, then the snapshot
  // made and every workstation called back.
  TRoomRuleClient other;
  ASSERT_TRUE(other.SetRoomStatePlus(QStringLiteral("001"), QStringLiteral("001-R108"), QStringLiteral("维修")));
  other.AsyncNotifyGenerateRoom(QStringLiteral("001"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return board->lvRoom->Row(i108).StatePlus == u"维修"; }, 20000));
  ASSERT_TRUE(Settled(board, 20));
  QTest::qWait(50);
  EXPECT_EQ(RoomSnapshotRowsMade() - rowsMade, 1u);
  EXPECT_EQ(TilesPainted(board), std::vector<int>{i108});
  for (int i = 0; i < board->lvRoom->Count(); ++i)
    if (i != i108) { EXPECT_EQ(board->lvRoom->Face(i), before[size_t(i)]) << board->lvRoom->Caption(i).toStdString(); }
  EXPECT_NE(board->lvRoom->Face(i108), before[size_t(i108)]);

  // What the screen shows is what a paint of every tile shows.
  const QImage partial = OnScreen(board->lvRoom->viewport());
  board->lvRoom->viewport()->repaint();
  EXPECT_EQ(board->lvRoom->TakePaintedTiles().size(), size_t(board->lvRoom->Count()));
  EXPECT_TRUE(partial == OnScreen(board->lvRoom->viewport()));

  ASSERT_TRUE(other.SetRoomStatePlus(QStringLiteral("001"), QStringLiteral("001-R108"), QString()));
  other.AsyncNotifyGenerateRoom(QStringLiteral("001"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return board->lvRoom->Face(i108) == before[size_t(i108)]; }, 20000));
  SetRoutineClock({});
  SetServerNow({});
}
TEST_F(BoardWindowTest, AnotherWorkstationsSaveRepaintsOnlyTheTouchedTile) { AnotherWorkstationsSaveRepaintsOnlyTheTouchedTile(); }
TEST_F(BoardWindowOnPostgres, AnotherWorkstationsSaveRepaintsOnlyTheTouchedTile) { AnotherWorkstationsSaveRepaintsOnlyTheTouchedTile(); }

// Every dataset of the board, as its packet (empty when closed).
std::vector<QByteArray> BoardPackets(TRoomBoardData& d) {
  std::vector<QByteArray> out;
  for (TClientDataSet* ds :
       {d.cdsCurDayNOSchedule.get(), d.cdsLockingHandBrand.get(), d.cdsNotCheckoutHandbrandDateTime.get(),
        d.cdsOneDayDestine.get(), d.cdsDepurate.get(), d.cdsVRoomCall.get(), d.cdsRoom.get(), d.cdsRoomClone.get(),
        d.cdsHandBrand.get(), d.cdsVReceive.get(), d.cdsVWorkerQueue.get(), d.cdsVWorkerQueueTmp.get(),
        d.cdsVWorkerQueueClone.get(), d.cdsWorkerQueueByDynamic.get(), d.cdsWQSTATISTICSNOTFINISHED.get(),
        d.cdsAbnormalWorkerQueue.get(), d.cdsTeaBill.get(), d.cdsVConsumeStateClone.get(), d.cdsVConsumeState.get(),
        d.cdsVConsumeStateTmp.get(), d.cdsVConsumeStateStopClock.get(), d.cdsRoomMune.get(), d.cdsWorkerState.get(),
        d.cdsConsumeWorker.get()})
    out.push_back(ds->DataPacket());
  return out;
}

// Two workstations on one server: the first opens a bill with a line on
// room 108 in one save, as the cashier does; the second's board, called
// back, changes and paints only that tile, and a full refresh afterwards,
// every read of the server made anew, shows the same datasets and faces.
void BoardWindowTest::ABillSavedOnAnotherWorkstationChangesOnlyItsTileAndAFullRefreshAgrees() {
  const TDateTime now = TDateTime::Now();
  SetServerNow([now] { return now; });
  SetRoutineClock([now] { return now; });
  TBoardCallbacks callbacks(FFixture->Server(), QStringLiteral("board-c"));
  ASSERT_TRUE(callbacks.Registered());

  TRoomBoardForm* board = OpenRoomStateBoard(nullptr, true);
  ASSERT_TRUE(Settled(board, 20));
  board->Timer1->stop();
  board->tmrRoomCallColor->stop();
  const int i108 = board->lvRoom->IndexOf(QStringLiteral("108"));
  ASSERT_GE(i108, 0);
  ASSERT_EQ(board->lvRoom->Face(i108).State, QStringLiteral("空闲"));
  const std::vector<TTileFace> before = Faces(board);
  const int lines = board->Data().cdsVConsumeState->RecordCount();
  ASSERT_TRUE(PaintsDone(board));

  const QString bill = QStringLiteral("X-R108B");
  {
    TClientDataSet receive;
    receive.SetData(TReceiveRuleClient().GetByID(QStringLiteral("-1")));
    receive.Append();
    receive.FieldByName(QStringLiteral("F_ID"))->SetAsString(bill);
    receive.FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(QStringLiteral("001"));
    receive.FieldByName(QStringLiteral("F_ROOMID"))->SetAsString(QStringLiteral("001-R108"));
    receive.FieldByName(QStringLiteral("F_DATETIME"))->SetAsDateTime(now.IncMinute(-5));
    receive.FieldByName(QStringLiteral("F_PERSONAMOUNT"))->SetAsInteger(2);
    receive.Post();
    TConsumeRuleClient consume;
    TClientDataSet line;
    line.SetData(consume.GetByReceiveID(QStringLiteral("-1")));
    line.Append();
    line.FieldByName(QStringLiteral("F_ID"))->SetAsString(bill + QStringLiteral("-L1"));
    line.FieldByName(QStringLiteral("F_RECEIVEID"))->SetAsString(bill);
    line.FieldByName(QStringLiteral("F_GOODSID"))->SetAsString(QStringLiteral("D001"));
    line.FieldByName(QStringLiteral("F_PRICE"))->SetAsCurrency(Currency(50));
    line.FieldByName(QStringLiteral("F_ENTERDATETIME"))->SetAsDateTime(now.IncMinute(-4));
    line.Post();
    int errors = -1;
    QString message;
    consume.Save(BuildSaveAllPacketOfDeltas({{QStringLiteral("T_RECEIVE"), receive.Delta()},
                                             {QStringLiteral("T_CONSUME"), line.Delta()}}),
                 errors, message, true);
    ASSERT_EQ(errors, 0) << message.toStdString();
    TRoomRuleClient rooms;
    rooms.UpdateStateByID(QStringLiteral("'001-R108'"), false);
    rooms.AsyncNotifyGenerateRoom(QStringLiteral("001"));
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return board->lvRoom->Face(i108).State != u"空闲"; }, 20000));
  ASSERT_TRUE(Settled(board, 20));
  QTest::qWait(50);
  EXPECT_EQ(board->Data().cdsVConsumeState->RecordCount(), lines + 1);
  // The shared rooms, of which only the changed rows were converted anew,
  // are those of the stored snapshot converted whole.
  {
    TClientDataSet whole, installed;
    TJSONDB::JsonToClientDataSet(TRoomRuleClient().GetRoomJsonByShopID(QStringLiteral("001")), &whole);
    installed.SetData(whole.Data());
    EXPECT_EQ(CdsDSSM->cdsJsonRoom()->DataPacket(), installed.DataPacket());
  }
  EXPECT_EQ(TilesPainted(board), std::vector<int>{i108});
  for (int i = 0; i < board->lvRoom->Count(); ++i)
    if (i != i108) { EXPECT_EQ(board->lvRoom->Face(i), before[size_t(i)]) << board->lvRoom->Caption(i).toStdString(); }

  // A full refresh: every table counted as written, so no read is served
  // from what the server kept. (The save's own callback may have started
  // one more refresh: the board is taken between two.)
  ASSERT_TRUE(Settled(board, 20));
  const std::vector<QByteArray> packets = BoardPackets(board->Data());
  const std::vector<TTileFace> after = Faces(board);
  TDatabase::RaiseWriteGenerationFromOutside();
  board->LoadDataSource();
  ASSERT_TRUE(Settled(board, 20));
  const std::vector<QByteArray> full = BoardPackets(board->Data());
  ASSERT_EQ(full.size(), packets.size());
  for (size_t i = 0; i < full.size(); ++i) EXPECT_EQ(full[i], packets[i]) << "dataset " << i;
  for (int i = 0; i < board->lvRoom->Count(); ++i)
    EXPECT_EQ(board->lvRoom->Face(i), after[size_t(i)]) << board->lvRoom->Caption(i).toStdString();

  Sql(QStringLiteral("DELETE FROM T_CONSUME WHERE F_RECEIVEID = 'X-R108B'; DELETE FROM T_RECEIVE WHERE F_ID = 'X-R108B';"
                     "UPDATE T_ROOM SET F_STATE = '空闲' WHERE F_ID = '001-R108'"));
  SetRoutineClock({});
  SetServerNow({});
}
TEST_F(BoardWindowTest, ABillSavedOnAnotherWorkstationChangesOnlyItsTileAndAFullRefreshAgrees) { ABillSavedOnAnotherWorkstationChangesOnlyItsTileAndAFullRefreshAgrees(); }
TEST_F(BoardWindowOnPostgres, ABillSavedOnAnotherWorkstationChangesOnlyItsTileAndAFullRefreshAgrees) { ABillSavedOnAnotherWorkstationChangesOnlyItsTileAndAFullRefreshAgrees(); }

void BoardWindowTest::DisplaySettingsReachTheBoardAfterOK() {
  QFile::remove(TRoomStateSetupForm::SettingsFile());
  TRoomBoardForm* board = OpenRoomStateBoard(nullptr, true);
  ASSERT_TRUE(board && Settled(board, 20));
  ASSERT_TRUE(RoomStateSetupForm);  // made by the board, with the window's defaults
  EXPECT_EQ(board->RefreshSecond, 30);
  EXPECT_EQ(board->lvRoom->Settings().RoomDoColor, QColor(158, 39, 33));
  EXPECT_EQ(board->lvRoom->Settings().RoomWidth, 104);

  // Runs the settings window: aEdit changes it, then 确定 or the close button.
  const auto run = [&](std::function<void(TRoomStateSetupForm&)> aEdit, bool aOK) {
    QTimer::singleShot(0, [&, aEdit, aOK] {
      TRoomStateSetupForm* w = RoomStateSetupForm;
      if (!w) return;
      aEdit(*w);
      if (aOK)
        w->bbtnOKSave->click();
      else
        w->reject();
    });
    board->pmiSetupClick();
  };
  // Seconds out of 5..1800 give 30; the automatic refresh stays on.
  const struct {
    const char* seconds;
    int refresh;
  } cases[] = {{"4", 30}, {"2000", 30}, {"x", 30}, {"12", 12}};
  for (const auto& c : cases) {
    run([&](TRoomStateSetupForm& w) {
          w.edtSecond->setText(QString::fromLatin1(c.seconds));
          w.cbRefresh->setChecked(false);
        }, true);
    EXPECT_EQ(board->RefreshSecond, c.refresh) << c.seconds;
    EXPECT_TRUE(board->IsAutoRefresh);
    EXPECT_EQ(board->Timer1->interval(), c.refresh * 1000);
  }
  ASSERT_TRUE(Settled(board, 20));
  run([](TRoomStateSetupForm& w) {
        w.SetColor(QStringLiteral("shpDo"), QColor(1, 2, 3));
        w.spnWidth->setValue(120);
        w.Text(QStringLiteral("lblDoState"))->setText(QStringLiteral("待点"));
      }, true);
  EXPECT_EQ(board->lvRoom->Settings().RoomDoColor, QColor(1, 2, 3));
  EXPECT_EQ(board->lvRoom->Settings().RoomWidth, 120);
  ASSERT_TRUE(Settled(board, 20));
  EXPECT_EQ(Tile(board, QStringLiteral("102")).StateLine, QStringLiteral("待点"));
  // Closed without 确定: nothing changes, the window shows the stored values again.
  run([](TRoomStateSetupForm& w) { w.SetColor(QStringLiteral("shpDo"), QColor(9, 9, 9)); }, false);
  EXPECT_EQ(board->lvRoom->Settings().RoomDoColor, QColor(1, 2, 3));
  EXPECT_EQ(RoomStateSetupForm->Color(QStringLiteral("shpDo")), QColor(1, 2, 3));
  {
    // The file keeps them for the next window.
    TRoomStateSetupForm again;
    EXPECT_EQ(again.Color(QStringLiteral("shpDo")), QColor(1, 2, 3));
    EXPECT_EQ(again.TileWidth(), 120);
    EXPECT_EQ(again.StateCaption(QStringLiteral("lblDoState")), QStringLiteral("待点"));
    EXPECT_EQ(again.edtSecond->text(), QStringLiteral("12"));
    // 同步设置字体大小: every tile's number takes the font's name and size, not its colour.
    QFont big(QStringLiteral("Courier"));
    big.setPixelSize(30);
    again.Text(QStringLiteral("lblCheckInRoomID"))->setFont(big);
    const QColor freeColour = again.Text(QStringLiteral("lblFreeRoomID"))->palette().color(QPalette::WindowText);
    again.SyncFontSize(QStringLiteral("lblCheckInRoomID"));
    EXPECT_EQ(again.Text(QStringLiteral("lblFinishRoomID"))->font().pixelSize(), 30);
    EXPECT_EQ(again.Text(QStringLiteral("lblFreeRoomID"))->font().family(), big.family());
    EXPECT_EQ(again.Text(QStringLiteral("lblFreeRoomID"))->palette().color(QPalette::WindowText), freeColour);
    EXPECT_EQ(again.Text(QStringLiteral("lblFreeAmount"))->font().pixelSize(), 13);
  }
  // The board stores the settings as it goes; the other tests start from the defaults.
  delete RoomStateForm;
  QFile::remove(TRoomStateSetupForm::SettingsFile());
}
TEST_F(BoardWindowTest, DisplaySettingsReachTheBoardAfterOK) { DisplaySettingsReachTheBoardAfterOK(); }
TEST_F(BoardWindowOnPostgres, DisplaySettingsReachTheBoardAfterOK) { DisplaySettingsReachTheBoardAfterOK(); }

// Each tile paints its texts in the fonts of its state's sample tile: the
// state line of a room in use in that state's font (size and colour), the
// number of a free room in the free tile's, and neither in the other's.
TEST_F(BoardWindowTest, TilesPaintEachStateWithItsFonts) {
  QFile::remove(TRoomStateSetupForm::SettingsFile());
  TRoomBoardForm* board = OpenRoomStateBoard(nullptr, true);
  ASSERT_TRUE(board && Settled(board, 20));
  board->resize(1400, 900);
  ASSERT_TRUE(RoomStateSetupForm);
  const auto setFont = [](const char* aLabel, int aPixels, const QColor& aColor) {
    QLabel* l = RoomStateSetupForm->Text(QString::fromLatin1(aLabel));
    QFont f = l->font();
    f.setPixelSize(aPixels);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, aColor);
    l->setPalette(p);
  };
  // The pixels of a tile near a colour: how many, and how many rows they span.
  struct TInk {
    int Pixels = 0, Rows = 0;
  };
  const auto ink = [&](const char* aCaption, const QColor& aColor) {
    const int i = board->lvRoom->IndexOf(QString::fromLatin1(aCaption));
    EXPECT_GE(i, 0) << aCaption;
    const QImage image = board->lvRoom->viewport()->grab().toImage();
    const QRect box = board->lvRoom->TileRect(i) & image.rect();
    TInk out;
    int top = -1, bottom = -1;
    for (int y = box.top(); y <= box.bottom(); ++y)
      for (int x = box.left(); x <= box.right(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (std::abs(c.red() - aColor.red()) + std::abs(c.green() - aColor.green()) + std::abs(c.blue() - aColor.blue()) > 90)
          continue;
        ++out.Pixels;
        if (top < 0) top = y;
        bottom = y;
      }
    out.Rows = top < 0 ? 0 : bottom - top + 1;
    return out;
  };
  const QColor red(255, 0, 0), magenta(255, 0, 255);
  setFont("lblCheckInState", 12, red);
  setFont("lblFreeRoomID", 24, magenta);
  board->ApplyDisplaySettings();
  board->RedrawRoomList();
  const TInk small = ink("101", red);
  EXPECT_GT(small.Pixels, 0);                  // 使用中 in the 使用中 state-line font
  EXPECT_EQ(ink("108", red).Pixels, 0);        // a free room's state line keeps the free font
  EXPECT_GT(ink("108", magenta).Pixels, 0);    // its number in the free number font
  EXPECT_EQ(ink("101", magenta).Pixels, 0);    // a room in use keeps its own number font
  EXPECT_EQ(board->lvRoom->Settings().FontsOf(TTileFontSet::CheckIn).State.Font.pixelSize(), 12);

  setFont("lblCheckInState", 30, red);
  board->ApplyDisplaySettings();
  board->RedrawRoomList();
  const TInk big = ink("101", red);
  EXPECT_GT(big.Rows, small.Rows + 8) << small.Rows << " " << big.Rows;
  EXPECT_GT(big.Pixels, small.Pixels);
  delete RoomStateForm;
  QFile::remove(TRoomStateSetupForm::SettingsFile());
}

// A tile list on its own, shown, with these rooms.
struct TShownTiles {
  TRoomTileList List;
  TShownTiles(const std::vector<TTileRow>& aRows, const TTileSettings& aSettings = {}) {
    List.resize(500, 300);
    List.SetSettings(aSettings);
    List.SetTiles(TTileKind::Room, aRows);
    List.show();
    (void)QTest::qWaitForWindowExposed(&List);
  }
  QImage Shot() { return List.viewport()->grab().toImage(); }
};

TTileRow TileRow(const char* aShowID, const char* aState, const char* aNamed = "") {
  TTileRow r;
  r.ShowID = QString::fromUtf8(aShowID);
  r.State = QString::fromUtf8(aState);
  r.CheckIn = QStringLiteral("1");
  r.Amount = QStringLiteral("2");
  r.WaitNamedID = QString::fromUtf8(aNamed);
  return r;
}

// The tiles painted once and then changed (their rows, their fonts) show
// what a new list of the same rows and settings paints.
TEST(TileListPaintTest, ChangedTilesShowWhatANewListPaints) {
  const std::vector<TTileRow> before = {TileRow("101", "使用中"), TileRow("102", "空闲"),
                                        TileRow("103", "已结账")};
  std::vector<TTileRow> after = before;
  after[1] = TileRow("102", "未点单");
  after.push_back(TileRow("104", "已完成"));
  TShownTiles tiles(before);
  const QImage first = tiles.Shot();
  EXPECT_TRUE(first == tiles.Shot());
  tiles.List.SetTiles(TTileKind::Room, after);
  const QImage changed = tiles.Shot();
  EXPECT_FALSE(changed == first);
  EXPECT_TRUE(changed == TShownTiles(after).Shot());

  TTileSettings big;
  big.Fonts[size_t(TTileFontSet::CheckIn)].Number.Font.setPixelSize(30);
  tiles.List.SetSettings(big);
  const QImage restyled = tiles.Shot();
  EXPECT_FALSE(restyled == changed);
  EXPECT_TRUE(restyled == TShownTiles(after, big).Shot());
}

// A text longer than its tile runs on over the gap and the edge of the
// next tile, as when each tile was drawn straight onto the list.
TEST(TileListPaintTest, ATextWiderThanItsTileRunsOnPastIt) {
  TShownTiles tiles({TileRow("101", "空闲", "WWWWWWWWWWWWWWWWWWWW"), TileRow("102", "空闲")});
  const QImage image = tiles.Shot();
  const QRect first = tiles.List.TileRect(0), second = tiles.List.TileRect(1);
  ASSERT_EQ(first.top(), second.top());
  const QColor named = TTileSettings().NamedFont.Color;
  int pixels = 0;
  for (int y = first.top(); y <= first.bottom(); ++y)
    for (int x = first.right() + 1; x < second.left() + 3; ++x) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - named.red()) + std::abs(c.green() - named.green()) +
              std::abs(c.blue() - named.blue()) <=
          90)
        ++pixels;
    }
  EXPECT_GT(pixels, 0);
}

// A long group number (the demo's, the numbering service's) is drawn small
// enough to leave the guest count in the middle free, within the tile, on
// both boards; a short one keeps the set font.
TEST(TileListPaintTest, AGroupNumberLeavesTheGuestCountReadable) {
  // The pixels in which two shots of one tile differ.
  const auto differ = [](const QImage& a, const QImage& b, const QRect& tile) {
    QRect ink;
    for (int y = tile.top(); y <= tile.bottom(); ++y)
      for (int x = tile.left(); x < a.width(); ++x)
        if (a.pixel(x, y) != b.pixel(x, y)) ink |= QRect(x, y, 1, 1);
    return ink;
  };
  const auto shot = [](const char* aGuests, const char* aJoin, bool aFilterBoard) {
    TTileRow r = TileRow("106", "使用中");
    r.Amount = QString::fromLatin1(aGuests);
    r.JoinID = QString::fromLatin1(aJoin);
    TShownTiles tiles({r});
    tiles.List.SetFilterBoard(aFilterBoard);
    return std::pair{tiles.Shot(), tiles.List.TileRect(0)};
  };
  for (const bool filterBoard : {false, true})
    for (const char* guests : {"2", "12"}) {
      const auto [plain, tile] = shot(guests, "", filterBoard);
      const QRect guestInk = differ(plain, shot("", "", filterBoard).first, tile);
      ASSERT_FALSE(guestInk.isEmpty());
      int shortHeight = 0;
      for (const char* join : {"12", "D-J001", "001-0001"}) {
        SCOPED_TRACE(std::string(guests) + " " + join + (filterBoard ? " filter board" : ""));
        const QRect joinInk = differ(shot(guests, join, filterBoard).first, plain, tile);
        ASSERT_FALSE(joinInk.isEmpty());
        EXPECT_FALSE(joinInk.intersects(guestInk.adjusted(-1, -1, 1, 1)));
        EXPECT_TRUE(tile.adjusted(3, 3, -3, -3).contains(joinInk));
        if (shortHeight == 0) shortHeight = joinInk.height();
      }
      // "12" in the set font, taller than the small print of the long ones.
      EXPECT_GT(shortHeight, 12);
    }
}

TEST(StateHintPositionTest, MovesLeftOrUpWhereThePopupWouldLeaveTheBoard) {
  const QSize popup(360, 223), board(1000, 700);
  const struct {
    QPoint mouse, place;
  } cases[] = {{{100, 100}, {100, 100}}, {{700, 100}, {340, 100}}, {{100, 600}, {100, 377}}, {{640, 477}, {640, 477}},
               {{641, 478}, {281, 255}}};
  for (const auto& c : cases)
    EXPECT_EQ(StateHintPosition(c.mouse, popup, board), c.place) << c.mouse.x() << "," << c.mouse.y();
}

// The state hint of a technician and of a room: the popup with his jobs and
// the reservations, shaped by what has rows; the line under the tiles while
// the popup is off; "不再显示本窗口" switches it off in the stored settings.
void BoardWindowTest::StateHintShowsJobsAndReservations() {
  QFile::remove(TRoomStateSetupForm::SettingsFile());
  TRoomBoardForm* board = OpenRoomStateBoard(nullptr, true);
  ASSERT_TRUE(board && Settled(board, 20));
  // A reservation of room 202 with technician 02 within the business day.
  QString start, end, date;
  GetWorkerQueueDayRange(start, end, date);
  TDatabase& db = FFixture->Server().Database();
  const TDateTime at = TDateTime::fromQDateTime(QDateTime::fromString(start, QStringLiteral("yyyy-MM-dd HH:mm:ss")).addSecs(600));
  db.Exec(QStringLiteral("INSERT INTO T_DESTINE (F_ID, F_SHOPID, F_ROOMID, F_NAME, F_TELEPHONE, F_STARTDATETIME, "
                         "F_STATE) VALUES ('X-Y1', '001', '001-R202', '李女士', '13900000000', ?, '正常')"),
          {db.ToDb(Variant(at), TColumnKind::DateTime)});
  db.Exec(QStringLiteral("INSERT INTO T_DESTINEWORKER (F_AUTOID, F_DESTINEID, F_WORKERID) VALUES (990001, 'X-Y1', '001-DA02')"), {});
  struct TCleanUp {
    TDatabase& Db;
    ~TCleanUp() {
      Db.Exec(QStringLiteral("DELETE FROM T_DESTINE WHERE F_ID = 'X-Y1'"), {});
      Db.Exec(QStringLiteral("DELETE FROM T_DESTINEWORKER WHERE F_DESTINEID = 'X-Y1'"), {});
    }
  } cleanUp{db};

  board->IsShowStateHintForm = true;
  // Technician 01: one job, no reservation: the popup without its reservation grid.
  board->ShowStateHint(QStringLiteral("001-DA01"), 0);
  TStateHinTForm* popup = board->StateHinTForm;
  ASSERT_TRUE(popup);
  EXPECT_TRUE(popup->isVisible());
  EXPECT_EQ(popup->windowTitle(), QStringLiteral("员工上钟信息"));
  EXPECT_EQ(popup->StateType, 0);
  ASSERT_TRUE(popup->Client());
  EXPECT_EQ(popup->Client()->RecordCount(), 1);
  EXPECT_EQ(BoardFields::Text(popup->Client(), QStringLiteral("F_ROOMSHOWID")), QStringLiteral("101"));
  EXPECT_FALSE(popup->cxgrdDestine->isVisible());
  EXPECT_EQ(popup->height(), 223 - 77);
  EXPECT_FALSE(board->lblWorkerInfo->isVisible());

  // Technician 02: his finished job and the reservation.
  board->ShowStateHint(QStringLiteral("001-DA02"), 0);
  EXPECT_EQ(popup->height(), 223);
  EXPECT_TRUE(popup->cxgrdWorker->isVisible());
  ASSERT_TRUE(popup->Destine());
  ASSERT_EQ(popup->Destine()->RecordCount(), 1);
  EXPECT_EQ(BoardFields::Text(popup->Destine(), QStringLiteral("F_NAME")), QStringLiteral("李女士"));
  EXPECT_EQ(BoardFields::Text(popup->Destine(), QStringLiteral("F_TelPhone")), QStringLiteral("13900000000"));
  EXPECT_EQ(BoardFields::Text(popup->Destine(), QStringLiteral("F_WORKERID")), QStringLiteral("02"));
  EXPECT_EQ(BoardFields::Text(popup->Destine(), QStringLiteral("F_STARTDATETIME")), at.FormatDateTime(QStringLiteral("hh:nn")));
  EXPECT_EQ(popup->Destine()->FieldByName(QStringLiteral("F_TelPhone"))->DisplayLabel(), QStringLiteral("手机"));
  EXPECT_EQ(popup->Destine()->FieldByName(QStringLiteral("F_STARTDATETIME"))->DisplayLabel(), QStringLiteral("预约时间"));

  // Room 202, reserved, without jobs: only the reservations, in the jobs' place.
  board->ShowStateHint(QStringLiteral("202"), 1);
  EXPECT_TRUE(popup->isVisible());
  EXPECT_FALSE(popup->cxgrdWorker->isVisible());
  EXPECT_EQ(popup->cxgrdDestine->y(), popup->cxgrdWorker->y());
  EXPECT_EQ(popup->height(), 146);
  EXPECT_GE(popup->Destine()->RecordCount(), 1);

  // Nothing to show: hidden. 关闭 hides it too.
  board->ShowStateHint(QStringLiteral("001-DA06"), 0);
  EXPECT_FALSE(popup->isVisible());
  board->ShowStateHint(QStringLiteral("001-DA01"), 0);
  popup->btnClose->click();
  EXPECT_FALSE(popup->isVisible());
  EXPECT_EQ(popup->Client(), nullptr);

  // A click on a reserved tile shows its hint.
  const int tile = board->lvRoom->IndexOf(QStringLiteral("202"));
  ASSERT_GE(tile, 0);
  QTest::mouseClick(board->lvRoom->viewport(), Qt::LeftButton, {}, board->lvRoom->TileRect(tile).center());
  EXPECT_TRUE(popup->isVisible());
  EXPECT_EQ(popup->Client(), nullptr);

  // "不再显示本窗口": stored off; the technician's line under the tiles instead.
  popup->chkNotShow->click();
  EXPECT_FALSE(board->IsShowStateHintForm);
  EXPECT_FALSE(TRoomStateSetupForm().chkStateHintForm->isChecked());
  popup->HideMe();
  board->LoadDataSource();  // the technicians' lines come from the rooms of the refresh before
  ASSERT_TRUE(Settled(board, 20));
  board->ShowStateHint(QStringLiteral("001-DA01"), 0);
  EXPECT_FALSE(popup->isVisible());
  EXPECT_TRUE(board->lblWorkerInfo->isVisible());
  EXPECT_FALSE(board->lblWorkerInfo->text().isEmpty());
  delete RoomStateForm;
  QFile::remove(TRoomStateSetupForm::SettingsFile());
}
TEST_F(BoardWindowTest, StateHintShowsJobsAndReservations) { StateHintShowsJobsAndReservations(); }
TEST_F(BoardWindowOnPostgres, StateHintShowsJobsAndReservations) { StateHintShowsJobsAndReservations(); }

TEST_F(BoardWindowTest, DialogMessagesRelabelTheDialogJustOpened) {
  TRoomBoardForm* board = OpenRoomStateBoard(nullptr, true);
  ASSERT_TRUE(board);
  const auto dialog = [](const QString& aTitle, const QString& aYes, const QString& aNo) {
    auto* d = new QDialog;
    d->setWindowTitle(aTitle);
    auto* yes = new QPushButton(aYes, d);
    yes->setObjectName(QStringLiteral("yes"));
    auto* no = new QPushButton(aNo, d);
    no->setObjectName(QStringLiteral("no"));
    new QLineEdit(d);
    d->show();
    return d;
  };
  const auto text = [](QDialog* d, const char* aButton) {
    return d->findChild<QPushButton*>(QString::fromLatin1(aButton))->text();
  };
  // Qt's captions and the program's input box's own.
  for (const auto& [ok, cancel] : {std::pair{QStringLiteral("OK"), QStringLiteral("Cancel")},
                                   std::pair{MessageBoxButtonText(ID::OK), MessageBoxButtonText(ID::CANCEL)}}) {
    std::unique_ptr<QDialog> d(dialog(QStringLiteral("input"), ok, cancel));
    board->RelabelDialog(TRoomBoardForm::DialogButtonsMessage);
    EXPECT_EQ(text(d.get(), "yes"), QStringLiteral("确认(&Q)")) << ok.toStdString();
    EXPECT_EQ(text(d.get(), "no"), QStringLiteral("取消(&C)"));
  }
  {
    std::unique_ptr<QDialog> d(dialog(QStringLiteral("card"), QStringLiteral("OK"), QStringLiteral("Cancel")));
    board->PostDialogMessage(TRoomBoardForm::PasswordDialogMessage);
    EXPECT_TRUE(QTest::qWaitFor([&] { return text(d.get(), "yes") == QStringLiteral("确认"); }, 5000));
    EXPECT_EQ(d->findChild<QLineEdit*>()->echoMode(), QLineEdit::Password);
  }
  {
    // The transfer question: 换房间 by right 164; 拆单 needs its menu command.
    UserPopedom[163] = u'0';
    std::unique_ptr<QDialog> d(dialog(AppCaption, QStringLiteral("是(&Y)"), QStringLiteral("否(&N)")));
    board->RelabelDialog(TRoomBoardForm::TransferQuestionMessage);
    EXPECT_EQ(text(d.get(), "yes"), QStringLiteral("换房间(&E)"));
    EXPECT_FALSE(d->findChild<QPushButton*>(QStringLiteral("yes"))->isEnabled());
    EXPECT_EQ(text(d.get(), "no"), QStringLiteral("拆单(&D)"));
  }
}

}  // namespace
