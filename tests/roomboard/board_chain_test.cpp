// Two application servers over one PostgreSQL database with the demo chain:
// a bill opened by a workstation of the first server turns its room 使用中 on
// the room board of a workstation of the second within a second, and its
// checkout frees the room there.
#include <QTest>
#include <chrono>
#include <memory>
#include <optional>

#include "appserver/program/demo_shop.h"
#include "foundation/shared/wexo_background_worker.h"
#include "platform/client_data_set.h"
#include "platform/dbx_connection.h"
#include "platform/ds_client_callback_channel_manager.h"
#include "platform/field.h"
#include "proxies/frontdesk/check_out_rule_client.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "proxies/members/save_all_packet.h"
#include "roomboard/room_board_form.h"
#include "roomboard/room_state_form.h"
#include "tests/roomboard/board_fixture.h"
#include "tests/support/screenshot.h"

namespace {

using namespace std::chrono_literals;

// Drives one bill through two application servers that share a database and watches it from the
// second server's side. OpenBill and CheckOut act as the first workstation over their own
// connections to `first`: they save rows, then write the room's state, then send the shop's
// notification. The test body registers a callback on `second`; when it receives "1" it schedules
// background work, and the body polls the tile's text while Qt's event loop runs. SetUp fills
// process-wide globals with the second workstation's values, so the fixture's members and TearDown
// must undo them in order.
class TRoomsChangedOnChain : public TDBXCallback {
 public:
  QJsonValue Execute(const QJsonValue& arg) override {
    // Only the text "1" schedules work 1005; any other argument is ignored, yet the caller still
    // gets true.
    if (arg.toString() == u"1") TWexoBackgroundWorker::Schedule(1005);
    return QJsonValue(true);
  }
};

// The fixture relies on member order: `first` starts, `demo` fills its database, and `second` is
// built over that. Destruction runs the other way, so `second` is gone before the server it was
// given.
class BoardChainTest : public ::testing::Test {
 protected:
  static TAppServerFixture::Options First() {
    TAppServerFixture::Options o;
    o.kind = TSqlDialect::Kind::PostgreSQL;
    o.threads = 8;
    return o;
  }
  // Runs as a member initializer, where a gtest assertion has no test to stop, so the outcome is
  // returned and SetUp asserts it. The database connection this thread used for the filling is
  // released before `second` is built.
  static bool FillDemo(TAppServerFixture& server) {
    const bool made =
        InitDemoShop(server.Database(), {QStringLiteral("admin-pw"), QStringLiteral("cashier-pw")}).created;
    server.Database().ReleaseThreadConnection();
    return made;
  }

  void SetUp() override {
    // A failure here skips the test body, but gtest still runs TearDown, which therefore has to
    // work with FModules still empty; reset() on an empty optional does nothing.
    ASSERT_TRUE(demo);
    SetWexoAppPath(second.Folder());
    // The shared dataset modules must exist before GetData at the end of SetUp, which loads the
    // base data into them.
    FModules.emplace();
    CurrentShopID = QStringLiteral("001");
    // The quotes are part of the value: the list holds '001' with its quotes, while CurrentShopID
    // holds the bare 001.
    DefaultShopList = QStringLiteral("'001'");
    LoginUserName = QStringLiteral("管理员");
    UserPopedom = QString(400, u'6');
    LoadSystemParameter();
    LoadShopParameter(CurrentShopID);
    TGetLocalDataForm form;
    form.GetData();
  }
  void TearDown() override {
    // The form is deleted while the modules still exist, so nothing it uses of them disappears
    // during its destruction.
    delete RoomStateForm;
    FModules.reset();
  }

  // The first workstation, on the first server: a bill with one line on the
  // room in one save, as the cashier's bill does, then the room's state.
  void OpenBill(const QString& bill, const QString& room) {
    // The connection is declared first so that it outlives the rule clients below, which work
    // through the pointer borrowed from it.
    auto conn = first.Connect();
    TDBXConnection* dbx = conn->DBXConnection();
    TClientDataSet receive;
    // The fetch by id -1 is there for the columns; the bill itself is the row appended next, so
    // the delta carries an insert.
    receive.SetData(TReceiveRuleClient(dbx, false).GetByID(QStringLiteral("-1")));
    receive.Append();
    receive.FieldByName(QStringLiteral("F_ID"))->SetAsString(bill);
    receive.FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(QStringLiteral("001"));
    receive.FieldByName(QStringLiteral("F_ROOMID"))->SetAsString(room);
    receive.FieldByName(QStringLiteral("F_DATETIME"))->SetAsDateTime(TDateTime::Now());
    receive.FieldByName(QStringLiteral("F_USERID"))->SetAsString(QStringLiteral("管理员"));
    receive.FieldByName(QStringLiteral("F_PERSONAMOUNT"))->SetAsInteger(2);
    receive.Post();
    TConsumeRuleClient consume(dbx, false);
    TClientDataSet line;
    line.SetData(consume.GetByReceiveID(QStringLiteral("-1")));
    line.Append();
    // For bill K-W1 the line's id is K-W1-L1, and F_RECEIVEID ties it to the bill saved in the
    // same packet.
    line.FieldByName(QStringLiteral("F_ID"))->SetAsString(bill + QStringLiteral("-L1"));
    line.FieldByName(QStringLiteral("F_RECEIVEID"))->SetAsString(bill);
    line.FieldByName(QStringLiteral("F_GOODSID"))->SetAsString(QStringLiteral("D001"));
    line.FieldByName(QStringLiteral("F_PRICE"))->SetAsCurrency(Currency(50));
    line.FieldByName(QStringLiteral("F_ENTERDATETIME"))->SetAsDateTime(TDateTime::Now());
    line.FieldByName(QStringLiteral("F_STARTDATETIME"))
        ->SetAsDateTime(TDateTime::Now());  // the service begun
    line.FieldByName(QStringLiteral("F_USERID"))->SetAsString(QStringLiteral("管理员"));
    line.Post();
    // Starts at -1 so that a save which never sets the count fails the check for 0 instead of
    // passing by default.
    int errors = -1;
    QString message;
    consume.Save(BuildSaveAllPacketOfDeltas({{QStringLiteral("T_RECEIVE"), receive.Delta()},
                                             {QStringLiteral("T_CONSUME"), line.Delta()}}),
                 errors, message, true);
    ASSERT_EQ(errors, 0) << message.toStdString();
    TRoomRuleClient rooms(dbx, false);
    // The id is passed with quotes around it, as '001-R108'. The flag is false for an opened bill
    // and true in CheckOut.
    rooms.UpdateStateByID(QStringLiteral("'%1'").arg(room), false);
    // Sent last: a board that refreshed on the notification before the state was written would
    // read the old one.
    rooms.AsyncNotifyGenerateRoom(QStringLiteral("001"));
  }
  // The same workstation checks the bill out: its checkout row and the bill
  // taking its id in one save, then the room's state.
  void CheckOut(const QString& bill, const QString& room) {
    auto conn = first.Connect();
    TDBXConnection* dbx = conn->DBXConnection();
    TCheckOutRuleClient checkout(dbx, false);
    const QString id = QStringLiteral("C-") + bill;
    TClientDataSet row;
    row.SetData(checkout.GetByID(QStringLiteral("-1")));
    row.Append();
    row.FieldByName(QStringLiteral("F_ID"))->SetAsString(id);
    row.FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(QStringLiteral("001"));
    row.FieldByName(QStringLiteral("F_CHECKOUTDATETIME"))->SetAsDateTime(TDateTime::Now());
    row.Post();
    TClientDataSet receive;
    receive.SetData(TReceiveRuleClient(dbx, false).GetByID(bill));
    // The bill is read back from the server, so this also proves that OpenBill's save arrived;
    // Edit then makes the delta an update of that row.
    ASSERT_EQ(receive.RecordCount(), 1);
    receive.Edit();
    receive.FieldByName(QStringLiteral("F_CHECKOUTID"))->SetAsString(id);
    receive.Post();
    int errors = -1;
    QString message;
    checkout.SaveByAllDelta(BuildSaveAllPacketOfDeltas({{QStringLiteral("T_CHECKOUT"), row.Delta()},
                                                        {QStringLiteral("T_RECEIVE"), receive.Delta()}}),
                            errors, message);
    ASSERT_EQ(errors, 0) << message.toStdString();
    TRoomRuleClient rooms(dbx, false);
    rooms.UpdateStateByID(QStringLiteral("'%1'").arg(room), true);
    rooms.AsyncNotifyGenerateRoom(QStringLiteral("001"));
  }
  static QString TileState(TRoomBoardForm* board, const QString& caption) {
    const int i = board->lvRoom->IndexOf(caption);
    return i < 0 ? QStringLiteral("<none>") : board->lvRoom->Face(i).State;
  }

  TAppServerFixture first{First()};
  const bool demo = FillDemo(first);  // before the second server reads anything
  // The second server and the second workstation's program folder and pool.
  TProxyFixture second{nullptr, 8, {}, TSqlDialect::Kind::PostgreSQL, nullptr, &first};
  // Constructed before SetUp assigns these globals, so it takes the values from before the test.
  TKeptValues FKept{CurrentShopID, DefaultShopList, SystemParameter,
                    ShopParameter, UserPopedom,     LoginUserName};
  std::optional<TInstalledModules> FModules;
  TDialogAnswerer FAnswerer;  // an unexpected message box fails the test
};

TEST_F(BoardChainTest, ABillOnOneServerShowsOnTheBoardOfAWorkstationOfTheOtherAndItsCheckoutFreesTheRoom) {
  // The second workstation's board, called back by its own server.
  TWexoBackgroundWorker::SetPause([](int) {});
  // The pause was replaced by a function that returns at once before the background work starts,
  // so no wait of its own adds to the measured times.
  TWexoBackgroundWorker::InitBackgroundWork();
  TDSClientCallbackChannelManager channel;
  channel.ChannelName = QStringLiteral("LZDLAChannel");
  channel.DSHostname = QStringLiteral("127.0.0.1");
  channel.DSPort = QString::number(second.Server().Port());
  channel.UserName = second.Server().User();
  channel.Password = second.Server().Password();
  channel.ManagerId = QStringLiteral("PC2&B");
  channel.PollWaitMs = 1000;
  ASSERT_TRUE(channel.RegisterCallback(QStringLiteral("PC2&B-cb"), new TRoomsChangedOnChain));
  // The destructor also runs when a later ASSERT leaves the test early. It unregisters the
  // callback first, so no new work is scheduled while the worker is being cleaned up, and it runs
  // before `channel` is destroyed.
  struct TEnd {
    TDSClientCallbackChannelManager& c;
    ~TEnd() {
      c.UnregisterCallback(QStringLiteral("PC2&B-cb"));
      TWexoBackgroundWorker::CleanBackgroundWork();
      TWexoBackgroundWorker::SetPause({});
    }
  } end{channel};

  TRoomBoardForm* board = OpenRoomStateBoard(nullptr, true);
  // Both conditions are needed: a board that has not begun its first load is not refreshing
  // either, but has no tiles.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !board->IsRefreshing() && board->lvRoom->Count() > 0; }, 30000));
  const QString room = QStringLiteral("001-R108");
  ASSERT_EQ(TileState(board, QStringLiteral("108")), QStringLiteral("空闲"));
  EXPECT_EQ(TileState(board, QStringLiteral("101")), QStringLiteral("使用中"));  // a demo bill

  OpenBill(QStringLiteral("K-W1"), room);
  // The clock starts once OpenBill has returned, so the saves are not counted, just the time until
  // the tile changes.
  auto saved = std::chrono::steady_clock::now();
  // The wait allows 10 s although the limit is 1000 ms, so a slow board still yields a measured
  // time and a screenshot.
  EXPECT_TRUE(QTest::qWaitFor([&] { return TileState(board, QStringLiteral("108")) == u"使用中"; }, 10000));
  auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - saved);
  std::printf("chain board: in use after %lld ms\n", qlonglong(took.count()));
  EXPECT_LE(took, 1000ms);
  SaveScreenshot(board, QStringLiteral("chain_board_in_use"));

  CheckOut(QStringLiteral("K-W1"), room);
  saved = std::chrono::steady_clock::now();
  // After the checkout the tile is expected to read 已结账, not the 空闲 it started with.
  EXPECT_TRUE(QTest::qWaitFor([&] { return TileState(board, QStringLiteral("108")) == u"已结账"; }, 10000));
  took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - saved);
  std::printf("chain board: freed after %lld ms, %s\n", qlonglong(took.count()),
              TileState(board, QStringLiteral("108")).toStdString().c_str());
  EXPECT_LE(took, 1000ms);
  SaveScreenshot(board, QStringLiteral("chain_board_checked_out"));
}

}  // namespace
