// Two workstations on the in-process server: this one with both room
// boards open and its callback channel, the other one listening on the
// hub. A technician dropped on a free room opens a bill with him through
// the cashier window; the room dragged onto a free one moves its bill; both
// boards show each change after the server's callback "1", which the other
// workstation receives too.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTimer>
#include <QAction>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "cashier/cash_form.h"
#include "cashier/cashier_module.h"
#include "checkout/bill_session.h"
#include "checkout/cash_base_behavior.h"
#include "checkout/checkout_module.h"
#include "devices/forms/rfid_log_form.h"
#include "foundation/module_registry.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/wexo_background_worker.h"
#include "foundation/system_parameter.h"
#include "platform/ds_client_callback_channel_manager.h"
#include "reception/cashier_host.h"
#include "reception/reception_module.h"
#include "roomboard/room_board_cashier.h"
#include "roomboard/room_board_module.h"
#include "roomboard/room_menu.h"
#include "roomboard/room_state_form.h"
#include "roomboard/room_state_with_filter_form.h"
#include "rotation/dispatch/rotation_dispatch_module.h"
#include "rotation/rotation_module.h"
#include "tests/cashier/cashier_release.h"
#include "tests/reception/reception_fixture.h"
#include "tests/support/screenshot.h"

namespace {

// This workstation's callback: "1" queues the reload of every board.
class TBoardRoomsChanged : public TDBXCallback {
 public:
  QJsonValue Execute(const QJsonValue& arg) override {
    if (arg.toString() == u"1") TWexoBackgroundWorker::Schedule(1005);
    return QJsonValue(true);
  }
};

class BoardDropScenarioTest : public TReceptionTest {
 protected:
  void SetUp() override {
    TReceptionTest::SetUp();
    InstallCashierOn(FBill);
  }
  void TearDown() override {
    delete RoomStateForm;
    delete RoomStateWithFilterForm;
    ReleaseInstalledCashier();
    TReceptionTest::TearDown();
  }
  static TTileFace Tile(TRoomBoardForm* board, const QString& caption) {
    const int i = board->lvRoom->IndexOf(caption);
    return i < 0 ? TTileFace() : board->lvRoom->Face(i);
  }
  static ::testing::AssertionResult Shows(TRoomBoardForm* board, const QString& caption, const QString& state) {
    if (QTest::qWaitFor([&] { return !board->IsRefreshing() && Tile(board, caption).State == state; }, 60000))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << caption.toStdString() << " shows " << Tile(board, caption).State.toStdString();
  }
};

TEST_F(BoardDropScenarioTest, TechnicianDropAndRoomDragReachBothBoards) {
  TDialogAnswerer answers;
  ShopParameter.IsAllowSetHandBrandNull = true;  // bills on rooms only
  TWexoBackgroundWorker::SetPause([](int) {});
  TWexoBackgroundWorker::InitBackgroundWork();
  struct TStopWorker {
    ~TStopWorker() {
      TWexoBackgroundWorker::CleanBackgroundWork();
      TWexoBackgroundWorker::SetPause({});
    }
  } stopWorker;
  TDSClientCallbackChannelManager channel;
  channel.ChannelName = Channel();
  channel.DSHostname = QStringLiteral("127.0.0.1");
  channel.DSPort = QString::number(FFixture->Server().Port());
  channel.UserName = FFixture->Server().User();
  channel.Password = FFixture->Server().Password();
  channel.ManagerId = QStringLiteral("board-drop");
  channel.PollWaitMs = 500;
  ASSERT_TRUE(channel.RegisterCallback(QStringLiteral("board-drop-cb"), new TBoardRoomsChanged));

  RoomStateForm = new TRoomStateForm;
  RoomStateForm->show();
  RoomStateWithFilterForm = new TRoomStateWithFilterForm;
  RoomStateWithFilterForm->show();
  RoomStateWithFilterForm->dtsUsing->setChecked(true);
  TRoomBoardForm* plain = RoomStateForm;
  TRoomBoardForm* filter = RoomStateWithFilterForm;
  ASSERT_TRUE(Shows(plain, QStringLiteral("108"), QStringLiteral("空闲")));
  ASSERT_TRUE(Shows(filter, QStringLiteral("108"), QStringLiteral("空闲")));
  RoomCallbacks();  // what came before

  // Technician 06 (D1) dropped on room 108 of the plain board; the demo's
  // foot bath has a commission row for his job title.
  SystemParameter.DefaultGoodsId = QStringLiteral("D001");
  std::unique_ptr<QMimeData> data(
      NewWorkerDragData({{QStringLiteral("06"), GetWorkerArchivesID(QStringLiteral("06")), QStringLiteral("D1")}, false}));
  plain->RoomMenu->DropOnTiles(plain->lvRoom->TileRect(plain->lvRoom->IndexOf(QStringLiteral("108"))).center(), data.get());
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
  const QString bill = One(QStringLiteral("SELECT F_ID FROM T_RECEIVE WHERE F_ROOMID = '001-R108' AND F_CHECKOUTID IS NULL"));
  ASSERT_NE(bill, QStringLiteral("<none>"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_WORKERID || '/' || F_HEADSHIPID FROM T_CONSUMEWORKER WHERE F_RECEIVEID = '%1'").arg(bill)),
            QStringLiteral("001-DA06/D1"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_GOODSID FROM T_CONSUME WHERE F_RECEIVEID = '%1'").arg(bill)), QStringLiteral("D001"));
  EXPECT_FALSE(CashForm && CashForm->isVisible());  // closed after the save
  EXPECT_TRUE(Shows(plain, QStringLiteral("108"), QStringLiteral("使用中")));
  EXPECT_TRUE(Shows(filter, QStringLiteral("108"), QStringLiteral("使用中")));
  EXPECT_GT(RoomCallbacks(), 0);

  // Room 108 dragged onto the free room 109 of the filter board: 换房间.
  ASSERT_TRUE(filter->RoomMenu->BeginRoomDrag(filter->lvRoom->IndexOf(QStringLiteral("108")), Qt::LeftButton));
  QMimeData room;
  room.setData(TBoardRoomDrag::MimeType(), QByteArrayLiteral("108"));
  answers.Answer(ID::YES);
  filter->RoomMenu->DropOnTiles(filter->lvRoom->TileRect(filter->lvRoom->IndexOf(QStringLiteral("109"))).center(), &room);
  EXPECT_EQ(One(QStringLiteral("SELECT F_ROOMID FROM T_RECEIVE WHERE F_ID = '%1'").arg(bill)), QStringLiteral("001-R109"));
  EXPECT_TRUE(Shows(plain, QStringLiteral("109"), QStringLiteral("使用中")));
  EXPECT_TRUE(Shows(filter, QStringLiteral("109"), QStringLiteral("使用中")));
  // The filter board leaves the emptied room to be cleaned.
  EXPECT_TRUE(Shows(plain, QStringLiteral("108"), QStringLiteral("已结账")));
  EXPECT_TRUE(Shows(filter, QStringLiteral("108"), QStringLiteral("已结账")));
  EXPECT_GT(RoomCallbacks(), 0);
  SaveScreenshot(plain, QStringLiteral("room_state_form_after_drops"));
  SaveScreenshot(filter, QStringLiteral("room_state_with_filter_form_after_drops"));

  channel.UnregisterCallback(QStringLiteral("board-drop-cb"));
  Sql(QStringLiteral("DELETE FROM T_CONSUMEWORKER WHERE F_RECEIVEID = '%1'; DELETE FROM T_CONSUME WHERE F_RECEIVEID = '%1'; "
                     "DELETE FROM T_RECEIVE WHERE F_ID = '%1'; UPDATE T_ROOM SET F_STATE = '空闲' WHERE F_ID IN "
                     "('001-R108', '001-R109')")
          .arg(bill));
}

}  // namespace

namespace {

// The program's modules all registered: the board's items whose windows
// belong to reservations, members and online services, not built yet, tell
// the operator so, and no module answers their names; the tag trail opens.
class BoardNotOpenTest : public BoardDropScenarioTest {
 protected:
  void TearDown() override {
    ModuleRegistry().Clear();
    BoardDropScenarioTest::TearDown();
  }
};

TEST_F(BoardNotOpenTest, ItemsOfSubsystemsNotBuiltSaySo) {
  TDialogAnswerer answers;
  ModuleRegistry().Clear();
  for (TModuleRegistration r : {RegisterCashierModule, RegisterCheckoutModule, RegisterReceptionModule, RegisterRoomBoardModule,
                                RegisterRotationModule, RegisterRotationDispatchModule})
    r(ModuleRegistry());
  UserPopedom = QString(400, u'6');
  RoomStateForm = new TRoomStateForm;
  RoomStateForm->show();
  TRoomBoardForm* board = RoomStateForm;
  ASSERT_TRUE(Shows(board, QStringLiteral("101"), QStringLiteral("使用中")));
  board->lvRoom->SetSelectedIndex(board->lvRoom->IndexOf(QStringLiteral("101")));
  board->RoomMenu->Prepare();

  const auto says = [&](const char* what, const std::function<void()>& run) {
    answers.Answer(ID::OK);
    const size_t before = answers.Calls().size();
    run();
    EXPECT_EQ(answers.Calls().size(), before + 1) << what;
    EXPECT_EQ(answers.Last().text, NotAvailableText) << what;
  };
  const auto item = [&](const char* name) {
    return [board, name] { board->RoomMenu->Item(QLatin1String(name))->trigger(); };
  };
  says("录入理疗", item("pmmiCaseHistory"));
  says("会员管理", item("pmiClientBrowse"));
  says("充值管理", item("pmiSupplement"));
  says("会员综合信息", item("pmiMemberAmply"));
  says("新增会员", [board] { board->bbtnClient->click(); });
  says("充值续卡", [board] { board->bbtnSupplement->click(); });
  says("综合信息", [board] { board->bbtnMemberAmply->click(); });
  says("查找会员", [board] { board->bbtnClientFind->click(); });
  board->rbHandBrand->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !board->IsRefreshing() && board->lvRoom->IndexOf(QStringLiteral("001")) >= 0; }, 20000));
  board->lvRoom->SetSelectedIndex(board->lvRoom->IndexOf(QStringLiteral("001")));
  // 客人位置浏览 opens the selected tag's RFID trail.
  QString trailTag;
  QTimer::singleShot(0, [&] {
    if (auto* trail = qobject_cast<TRFIDLogForm*>(QApplication::activeModalWidget())) {
      trailTag = trail->edtHandBrand->text();
      trail->reject();
    }
  });
  item("pmmiCoustorSeat")();
  EXPECT_EQ(trailTag, QStringLiteral("001"));
  for (const char* name : {"pmmiCaseHistory", "pmiClientBrowse", "pmiSupplement", "pmiMemberAmply", "bbtnClientFind",
                           "pmmiCoustorSeat"})
    EXPECT_FALSE(ModuleRegistry().HasCommand(QLatin1String(name))) << name;
  // The reservations' room and technician items open the reservation
  // window, the online reservations' button the online window.
  for (const char* name : {"mniDestineRoom", "mmiDestineWorker", "btnHandleOnlineDestine"})
    EXPECT_TRUE(ModuleRegistry().HasCommand(QLatin1String(name))) << name;
  // The windows that are built answer: the unpaid bills open.
  EXPECT_TRUE(ModuleRegistry().HasCommand(QStringLiteral("pmiReceiveBrowse")));
  board->rbRoom->click();
}

}  // namespace
