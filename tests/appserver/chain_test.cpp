// Several application servers over one PostgreSQL database: a broadcast
// through one reaches the workstations of every one, a write through one
// is told to the others, the login counts are shared, and a server whose
// notifications were cut listens again and has its workstations register
// again.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "appserver/callback_hub.h"
#include "appserver/chain_link.h"
#include "appserver/login_throttle.h"
#include "appserver/program/demo_shop.h"
#include "appserver/rules/foundation/auto_id_rule.h"
#include "platform/client_data_set.h"
#include "platform/dbx_connection.h"
#include "platform/dbx_error.h"
#include "platform/ds_client_callback_channel_manager.h"
#include "platform/field.h"
#include "proxies/frontdesk/check_out_rule_client.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "proxies/members/save_all_packet.h"
#include "signatures/method_signature.h"
#include "tests/appserver/callback_inbox.h"
#include "tests/appserver/killed_server.h"
#include "tests/appserver/test_rules.h"
#include "tests/support/app_server_fixture.h"
#include "tests/support/test_paths.h"

namespace {

using namespace std::chrono_literals;


// Polls every 5 ms on the calling thread until done() holds or the limit passes. The condition is
// tested before the clock, so it runs at least once even when the limit is zero or already
// negative.
template <typename F>
bool ChainWaitFor(F&& done, std::chrono::milliseconds limit = 10s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

// A workstation's callback channel on a server.
// A workstation's callback channel on a server, registered.
std::unique_ptr<TDSClientCallbackChannelManager> Workstation(int port, const QString& user, const QString& password,
                                                             const QString& id, TInbox& inbox) {
  auto m = MakeChannelManager(port, user, password, id, inbox);
  // EXPECT and not ASSERT, because GoogleTest's ASSERT macros need a function that returns void. A
  // failed registration is reported and the manager is still returned.
  EXPECT_TRUE(m->RegisterCallback(id, new TRecordingCallback(inbox)));
  return m;
}
std::unique_ptr<TDSClientCallbackChannelManager> Workstation(TAppServerFixture& server, const QString& id,
                                                             TInbox& inbox) {
  return Workstation(server.Port(), server.User(), server.Password(), id, inbox);
}

// Three in-process servers, of which b and c are opened on a's database. Members are built in
// order and destroyed in reverse, so a exists before the others start and outlives them.
class ChainTest : public ::testing::Test {
 protected:
  static TAppServerFixture::Options First() {
    TAppServerFixture::Options o;
    o.kind = TSqlDialect::Kind::PostgreSQL;
    o.registerRules = RegisterTestRules;
    o.setupSql = QString::fromUtf8(TestTablesSql());
    return o;
  }
  // The same options as for the first server, but without the setup SQL, since the test tables
  // already exist in the shared database. It takes the address of a, so it may be used only once a
  // is built.
  TAppServerFixture::Options Next() const {
    TAppServerFixture::Options o = First();
    o.setupSql.clear();
    o.sameDatabaseAs = &a;
    return o;
  }

  TAppServerFixture a{First()};
  TAppServerFixture b{Next()};
  TAppServerFixture c{Next()};

  // Runs a method whose one text input stands at ordinal 0, over a connection opened for this call
  // alone. Such a call therefore comes from none of the registered workstations.
  static void Call(TAppServerFixture& server, const char* method, const QString& text) {
    auto conn = server.Connect();
    auto cmd = MakeCommand(*conn, method);
    cmd->Parameters()->GetParameterByOrdinal(0)->Value()->SetWideString(text);
    cmd->ExecuteUpdate();
  }
};

TEST_F(ChainTest, ABroadcastThroughOneServerReachesTheWorkstationsOfEvery) {
  // The inboxes are declared before the managers so that they are destroyed after them; the
  // managers' callbacks write into them.
  TInbox onA, onB, onC;
  auto wa = Workstation(a, QStringLiteral("PC1&A"), onA);
  auto wb = Workstation(b, QStringLiteral("PC2&B"), onB);
  auto wc = Workstation(c, QStringLiteral("PC3&C"), onC);

  Call(a, "TTestRule.Notify", QStringLiteral("1"));
  Call(c, "TTestRule.Notify", QStringLiteral("2"));
  // Messages raised on two servers meet in no fixed order.
  for (TInbox* in : {&onA, &onB, &onC}) {
    ASSERT_TRUE(in->WaitArgs(2));
    // Held while the arguments are read, since a channel may still be appending to the inbox.
    std::lock_guard lock(in->m);
    QStringList got{in->args[0].toString(), in->args[1].toString()};
    // Sorted because arrival order may differ from one workstation to the next; the comparison
    // asks for both messages and not for their order.
    got.sort();
    EXPECT_EQ(got, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
  }

  // A message longer than a notification goes by a row of the database.
  const QString longText(12000, QChar(u'房'));
  Call(b, "TTestRule.Notify", longText);
  ASSERT_TRUE(onA.WaitArgs(3));
  ASSERT_TRUE(onC.WaitArgs(3));
  {
    std::lock_guard lock(onC.m);
    // Index 2 is certain to be the long text, because the two earlier messages were awaited on
    // this inbox before it was sent.
    EXPECT_EQ(onC.args[2].toString(), longText);
  }

  // Nothing comes twice: the server's own messages are not handed back to it.
  Call(a, "TTestRule.Notify", QStringLiteral("3"));
  ASSERT_TRUE(onB.WaitArgs(4));
  ASSERT_TRUE(onA.WaitArgs(4));
  // That something does not arrive cannot be awaited, so a second copy is given a fixed 200 ms to
  // turn up before the messages are counted.
  std::this_thread::sleep_for(200ms);
  // Four messages were sent in all: "1", "2", the long text and "3". A copy handed back to its own
  // server would make this five on A.
  EXPECT_EQ(onA.Count(), 4u);
  EXPECT_EQ(onB.Count(), 4u);
}

TEST_F(ChainTest, OnlyACallThatWroteIsToldToTheOtherServers) {
  TChainLink* onB = b.Server().Chain();
  ASSERT_NE(onB, nullptr);
  Call(a, "TTestRule.AddLog", QStringLiteral("结账"));
  // A write's notification reaches the other servers some time after the call has returned, so the
  // counters are polled and not read once.
  ASSERT_TRUE(ChainWaitFor([&] { return onB->Received() >= 1; }));
  ASSERT_TRUE(ChainWaitFor([&] { return c.Server().Chain()->Received() >= 1; }));

  // A read changes nothing anywhere.
  const int before = onB->Received();
  auto conn = a.Connect();
  auto cmd = MakeCommand(*conn, "TTestRule.CountRows");
  cmd->Parameters()->GetParameterByOrdinal(0)->Value()->SetWideString(QStringLiteral("T_LOG"));
  cmd->ExecuteUpdate();
  EXPECT_EQ(cmd->Parameters()->GetParameterByOrdinal(1)->Value()->GetInt32(), 1);
  // This second write serves as a marker: once its notice has arrived, one raised by the earlier
  // read should have arrived too, and the count would stand at before + 2.
  Call(a, "TTestRule.AddLog", QStringLiteral("开单"));
  ASSERT_TRUE(ChainWaitFor([&] { return onB->Received() >= before + 1; }));
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(onB->Received(), before + 1);
}

// Checks that wrong passwords are added up across servers: spreading them over three servers must
// not give a caller more tries than one server would.
TEST_F(ChainTest, ThreeServersAllowTheWrongPasswordsOneAllows) {
  TLoginThrottle* servers[] = {&a.Server().LoginThrottle(), &b.Server().LoginThrottle(), &c.Server().LoginThrottle()};
  const QString name = QStringLiteral("收银员"), from = QStringLiteral("10.0.0.8");
  // Stops one short of the limit and takes the servers in turn, i % 3 giving 0, 1, 2, 0 and so on,
  // so no server sees all the failures itself.
  for (int i = 0; i < TLoginThrottle::MaxFailures - 1; ++i) {
    TLoginThrottle::TAttempt t = servers[i % 3]->Begin(name, from);
    ASSERT_TRUE(t.Admitted()) << i;
    t.Failed();
  }
  // Asked on a single server, the count includes the failures reported through the other two.
  EXPECT_EQ(servers[2]->FailureCount(), TLoginThrottle::MaxFailures - 1);
  {
    // The last check allowed is in flight on one server: no other server
    // admits another meanwhile.
    TLoginThrottle::TAttempt last = servers[1]->Begin(name, from);
    // Begin has admitted this attempt, but its outcome is not reported yet. Together with the
    // failures so far it fills the limit, which is why the next two are refused.
    ASSERT_TRUE(last.Admitted());
    EXPECT_FALSE(servers[0]->Begin(name, from).Admitted());
    EXPECT_FALSE(servers[2]->Begin(name, from).Admitted());
    // Reporting the failure completes the limit. From here the name is locked for this address,
    // and the loop below finds that on all three servers.
    last.Failed();
  }
  for (TLoginThrottle* s : servers) {
    EXPECT_TRUE(s->IsLocked(name, from));
    EXPECT_FALSE(s->Begin(name, from).Admitted());
  }
  // Another address and another name are not refused; a success clears.
  TLoginThrottle::TAttempt other = servers[0]->Begin(name, QStringLiteral("10.0.0.9"));
  // The same name from another address is counted separately. This failure goes through one server
  // and the success after it through another, so the success has to clear a count it did not make.
  ASSERT_TRUE(other.Admitted());
  other.Failed();
  TLoginThrottle::TAttempt ok = servers[2]->Begin(name, QStringLiteral("10.0.0.9"));
  ASSERT_TRUE(ok.Admitted());
  ok.Succeeded();
  EXPECT_EQ(servers[1]->FailureCount(), 0);  // the locked entry's count was reset when it locked
}

TEST_F(ChainTest, AServerWhoseNotificationsWereCutListensAgainAndItsWorkstationsRegisterAgain) {
  TInbox onA, onC;
  auto wa = Workstation(a, QStringLiteral("PC1&A"), onA);
  auto wc = Workstation(c, QStringLiteral("PC3&C"), onC);
  TChainLink* link = c.Server().Chain();
  // One listen from the start is the baseline; after the cut the count must reach exactly 2.
  ASSERT_EQ(link->Listens(), 1);
  // Taken before the cut, so that the Started from the first registration does not satisfy the
  // wait below.
  const size_t states = onC.StateCount();
  link->BreakConnectionForTest();
  ASSERT_TRUE(ChainWaitFor([&] { return link->Listens() == 2; }));
  // Made to register again (its full refresh), the workstation goes on.
  ASSERT_TRUE(onC.WaitState(TDSChannelState::Started, states, std::chrono::seconds(15)));
  // A broadcast reaches only callbacks that are registered when it is handed out, so the hub must
  // hold the workstation's callback again before the next message is sent.
  ASSERT_TRUE(ChainWaitFor([&] { return c.Server().Hub().CallbackCount(QStringLiteral("LZDLAChannel")) == 1; }));
  Call(a, "TTestRule.Notify", QStringLiteral("1"));
  ASSERT_TRUE(onC.WaitArgs(1));
  // The workstation on A was not cut off and must hear the message as well.
  ASSERT_TRUE(onA.WaitArgs(1));
}

// Goes to AutoID::ReserveBlock directly and not through a connection, so the reservations of three
// servers meet in the database itself.
TEST_F(ChainTest, NumbersDrawnAtOnceThroughEveryServerNeverRepeat) {
  TAppServerFixture* servers[] = {&a, &b, &c};
  std::mutex m;
  std::set<int> drawn;
  int draws = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t)
    threads.emplace_back([&, t] {
      // Six threads over three servers put two threads on each, which gives contention within a
      // server as well as between servers.
      TDatabase& db = servers[t % 3]->Database();
      for (int i = 0; i < 25; ++i) {
        const int last = AutoID::ReserveBlock(db, 7, QStringLiteral("001"), 2);
        std::lock_guard lock(m);
        // The answer is the last number of a block of two, so an answer of 8 stands for 7 and 8.
        drawn.insert(last - 1);
        drawn.insert(last);
        draws += 2;
      }
      // The database gives a thread its own connection, so the thread that used it has to release
      // it before it ends.
      db.ReleaseThreadConnection();
    });
  for (std::thread& t : threads) t.join();
  // 6 threads, 25 rounds and 2 numbers make 300 draws. A number drawn twice would leave the set
  // smaller than that.
  EXPECT_EQ(int(drawn.size()), draws);
  // With 300 distinct numbers and a largest of 300, the sequence started at 1 and has no gap.
  EXPECT_EQ(*drawn.rbegin(), draws);
}


// Three servers with every rule over one database holding the demo shop.
class ChainShopTest : public ::testing::Test {
 protected:
  // With a null pointer the server gets a database that is not shared from another fixture;
  // otherwise it joins the database of the given one.
  static TAppServerFixture::Options Over(const TAppServerFixture* first) {
    TAppServerFixture::Options o;
    o.kind = TSqlDialect::Kind::PostgreSQL;
    o.threads = 8;
    o.sameDatabaseAs = first;
    return o;
  }
  static bool FillDemo(TAppServerFixture& server) {
    // The result is kept and not asserted, because this runs while the members are being
    // initialised. The tests assert the member demo first.
    const bool made = InitDemoShop(server.Database(), {QStringLiteral("admin-pw"), QStringLiteral("cashier-pw")}).created;
    // Filling the shop used this thread's connection to the database; it is given back once the
    // data is in.
    server.Database().ReleaseThreadConnection();
    return made;
  }

  // The order of these members is the set-up itself: start a, fill the shop, start b and c. Moving
  // demo below b or c would let them start on an empty shop.
  TAppServerFixture a{Over(nullptr)};
  const bool demo = FillDemo(a);  // before the other servers read anything
  TAppServerFixture b{Over(&a)};
  TAppServerFixture c{Over(&a)};

  // "id:state" of every room of the board a server serves a shop.
  static QStringList Board(TAppServerFixture& server, const QString& shop = QStringLiteral("001")) {
    // Opens a connection per call and asks the server anew, so a test can poll this to see a
    // change arrive.
    auto conn = server.Connect();
    int guests = 0;
    TClientDataSet ds;
    ds.SetData(TRoomRuleClient(conn->DBXConnection(), false)
                   .GetVByShopIDForRoomState(shop, QString(), QString(), guests));
    QStringList rooms;
    for (ds.First(); !ds.Eof(); ds.Next())
      rooms << ds.FieldByName(QStringLiteral("F_ID"))->AsString() + u':' + ds.FieldByName(QStringLiteral("F_State"))->AsString();
    // Sorted so that the boards of two servers can be compared as whole lists, whatever order the
    // rows came in.
    rooms.sort();
    return rooms;
  }
  // The colon is part of the match, so "001-R10" does not pick up "001-R108:空闲". For "001-R108"
  // that entry gives "空闲"; a room that is not listed gives a text no state has.
  static QString RoomOn(const QStringList& board, const QString& room) {
    for (const QString& r : board)
      if (r.startsWith(room + u':')) return r.mid(room.size() + 1);
    return QStringLiteral("<none>");
  }
  // Opens a bill with one line on a room through a server, as the cashier
  // does: the bill and its line in one save, then the room's state.
  static void OpenBill(TAppServerFixture& server, const QString& bill, const QString& room) {
    auto conn = server.Connect();
    TDBXConnection* dbx = conn->DBXConnection();
    TClientDataSet receive;
    // Asked for to get the table's columns, so that Append has fields to fill. The new row then
    // goes to the server as part of the data set's delta.
    receive.SetData(TReceiveRuleClient(dbx, false).GetByID(QStringLiteral("-1")));
    receive.Append();
    receive.FieldByName(QStringLiteral("F_ID"))->SetAsString(bill);
    receive.FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(QStringLiteral("001"));
    receive.FieldByName(QStringLiteral("F_ROOMID"))->SetAsString(room);
    receive.FieldByName(QStringLiteral("F_DATETIME"))->SetAsDateTime(TDateTime::Now());
    receive.FieldByName(QStringLiteral("F_USERID"))->SetAsString(QStringLiteral("管理员"));
    receive.FieldByName(QStringLiteral("F_AMOUNT"))->SetAsInteger(2);
    receive.Post();
    TConsumeRuleClient consume(dbx, false);
    TClientDataSet line;
    line.SetData(consume.GetByReceiveID(QStringLiteral("-1")));
    line.Append();
    // Derived from the bill, so bill K-R1 gets the line K-R1-L1, and lines of different bills do
    // not collide.
    line.FieldByName(QStringLiteral("F_ID"))->SetAsString(bill + QStringLiteral("-L1"));
    line.FieldByName(QStringLiteral("F_RECEIVEID"))->SetAsString(bill);
    line.FieldByName(QStringLiteral("F_GOODSID"))->SetAsString(QStringLiteral("D001"));
    line.FieldByName(QStringLiteral("F_PRICE"))->SetAsCurrency(Currency(50));
    line.FieldByName(QStringLiteral("F_ENTERDATETIME"))->SetAsDateTime(TDateTime::Now());
    line.FieldByName(QStringLiteral("F_USERID"))->SetAsString(QStringLiteral("管理员"));
    line.Post();
    // Starts at a value that is not success, so a call that left it untouched would fail the check
    // below.
    int errors = -1;
    QString message;
    // Both deltas travel in one packet, so the bill and its line are saved by a single call.
    consume.Save(BuildSaveAllPacketOfDeltas({{QStringLiteral("T_RECEIVE"), receive.Delta()},
                                             {QStringLiteral("T_CONSUME"), line.Delta()}}),
                 errors, message, true);
    // ASSERT leaves this helper only. The test that called it runs on, and its own checks then
    // fail on the unchanged board.
    ASSERT_EQ(errors, 0) << message.toStdString();
    // The id is passed inside single quotes, as '001-R108'. The flag is false for a room taken
    // into use and true in CheckOut, after which the board shows "已结账".
    TRoomRuleClient(dbx, false).UpdateStateByID(QStringLiteral("'%1'").arg(room), false);
  }
  // Checks the bill out through a server: its checkout row and the bill
  // taking its id in one save, then the room's state.
  static void CheckOut(TAppServerFixture& server, const QString& bill, const QString& room) {
    auto conn = server.Connect();
    TDBXConnection* dbx = conn->DBXConnection();
    TCheckOutRuleClient checkout(dbx, false);
    // Derived from the bill, C-K-R1 for bill K-R1. The bill row takes the same id below, which is
    // what ties the two rows together.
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
    // Edit changes the current row, so the bill must have been found, and found once, before the
    // checkout id is written into it.
    ASSERT_EQ(receive.RecordCount(), 1);
    receive.Edit();
    receive.FieldByName(QStringLiteral("F_CHECKOUTID"))->SetAsString(id);
    receive.Post();
    int errors = -1;
    QString message;
    // The new checkout row and the changed bill go in one packet, so the bill is not sent pointing
    // at a checkout that was left for a later call.
    checkout.SaveByAllDelta(BuildSaveAllPacketOfDeltas({{QStringLiteral("T_CHECKOUT"), row.Delta()},
                                                        {QStringLiteral("T_RECEIVE"), receive.Delta()}}),
                            errors, message);
    ASSERT_EQ(errors, 0) << message.toStdString();
    TRoomRuleClient(dbx, false).UpdateStateByID(QStringLiteral("'%1'").arg(room), true);
  }
};

TEST_F(ChainShopTest, ABillThroughOneServerShowsOnTheBoardsOfTheOthersAndItsCheckoutFreesTheRoomEverywhere) {
  ASSERT_TRUE(demo);
  TInbox onA, onB, onC;
  auto wa = Workstation(a, QStringLiteral("PC1&A"), onA);
  auto wb = Workstation(b, QStringLiteral("PC2&B"), onB);
  auto wc = Workstation(c, QStringLiteral("PC3&C"), onC);
  const QString room = QStringLiteral("001-R108");
  const QStringList before = Board(a);
  ASSERT_EQ(RoomOn(before, room), QStringLiteral("空闲"));
  // The boards must agree before anything is written, otherwise the later comparisons would say
  // nothing about the write.
  EXPECT_EQ(Board(b), before);
  EXPECT_EQ(Board(c), before);

  // C's workstation is called back and its board shows the room in use
  // within a second of the save through A.
  OpenBill(a, QStringLiteral("K-R1"), room);
  // The clock starts when OpenBill has returned, so the time of the save itself is not part of the
  // second.
  const auto saved = std::chrono::steady_clock::now();
  EXPECT_TRUE(onC.WaitArgs(1, std::chrono::seconds(1)));
  // The board gets what is left of that second: if the callback took 300 ms, about 700 ms remain.
  // With nothing left the limit is zero or negative, and the board is still checked once.
  EXPECT_TRUE(ChainWaitFor([&] { return RoomOn(Board(c), room) == u"使用中"; },
                           std::chrono::duration_cast<std::chrono::milliseconds>(saved + 1s - std::chrono::steady_clock::now())));
  {
    std::lock_guard lock(onC.m);
    EXPECT_EQ(onC.args.front().toString(), QStringLiteral("1"));
  }
  // Once C shows the change, the whole boards are compared, so a difference in another room would
  // be noticed too.
  const QStringList open = Board(c);
  EXPECT_EQ(Board(a), open);
  EXPECT_EQ(Board(b), open);

  // Checked out through B: free on every board, called back everywhere.
  const size_t heard = onA.Count();
  CheckOut(b, QStringLiteral("K-R1"), room);
  // Polled for up to a second per server, since B, which made the change, tells the other two by
  // notification.
  for (TAppServerFixture* s : {&a, &b, &c})
    EXPECT_TRUE(ChainWaitFor([&] { return RoomOn(Board(*s), room) == u"已结账"; }, 1s)) << s->Port();
  // Counts on from what A had heard before the checkout, so the callback for opening the bill
  // cannot satisfy this wait.
  EXPECT_TRUE(onA.WaitArgs(heard + 1));
  const QStringList closed = Board(a);
  EXPECT_EQ(Board(b), closed);
  EXPECT_EQ(Board(c), closed);
}

// Each shop of the demo chain has a board of its own rooms, whichever
// server serves it.
TEST_F(ChainShopTest, EachShopOfTheDemoChainHasABoardOfItsOwnRooms) {
  ASSERT_TRUE(demo);
  for (const QString& shop : {QStringLiteral("001"), QStringLiteral("002")}) {
    const QStringList board = Board(b, shop);
    // Needed because the loop below would pass without checking anything on an empty board.
    EXPECT_FALSE(board.isEmpty()) << shop.toStdString();
    for (const QString& room : board)
      EXPECT_TRUE(room.startsWith(shop + QStringLiteral("-R"))) << room.toStdString();
    EXPECT_EQ(Board(c, shop), board);
  }
  EXPECT_EQ(RoomOn(Board(a, QStringLiteral("002")), QStringLiteral("002-R101")), QStringLiteral("空闲"));
}

// The server program over the database of an in-process server, on a port
// of its own, started again on it after a kill.
class TChildServer {
 public:
  // The port is picked once and written into the settings file, so a restart comes up where the
  // workstations are still trying to connect.
  explicit TChildServer(const TDatabaseSettings& db) : FPort(FreePort()) {
    QFile ini(FDir.filePath(QStringLiteral("wexo-appserver.ini")));
    EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
    // Name, user and password are filled in by one arg call, which replaces its markers together.
    // A percent sign and digit inside one of them is then not taken for another marker.
    ini.write(QStringLiteral("[Server]\nAddress=127.0.0.1\nPort=%1\nLogLevel=warn\n[DataSnap]\nUserName=wexo\n"
                             "Password=chain-secret\n[Database]\nDriver=postgresql\nHost=%2\nPort=%3\nName=%4\n"
                             "UserName=%5\nPassword=%6\n")
                  .arg(FPort)
                  .arg(db.host)
                  .arg(db.port)
                  .arg(db.name, db.user, db.password)
                  .toUtf8());
    // These options must agree with the port and the login written to the settings file above; the
    // probe in Start and the writers connect with them.
    FOptions.port = FPort;
    FOptions.user = QStringLiteral("wexo");
    FOptions.password = QStringLiteral("chain-secret");
    FOptions.connectTimeoutMs = 2000;
    FOptions.communicationTimeoutMs = 20000;
  }
  ~TChildServer() { Kill(); }

  // Starts the program; true once it answers.
  bool Start() {
    // The program's error output appears in that of the test run, which helps when a start fails.
    FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    FProcess.start(TestBuildPath(QStringLiteral("bin/wexo-appserver")),
                   {QStringLiteral("-c"), FDir.filePath(QStringLiteral("wexo-appserver.ini"))});
    if (!FProcess.waitForStarted(10000)) return false;
    // A started process is not yet a listening server, so connections are tried until one opens or
    // 60 seconds pass.
    for (QDeadlineTimer deadline(60000); !deadline.hasExpired();) {
      try {
        TDBXConnection probe;
        probe.Open(FOptions);
        return true;
      } catch (const TDBXError&) {
        // Doubles as the pause between two tries: up to 25 ms while the program runs, and no delay
        // once it has ended.
        FProcess.waitForFinished(25);  // returns at once if the program ended
        if (FProcess.state() != QProcess::Running) return false;
      }
    }
    return false;
  }
  // Does nothing when the program is not running, so the destructor may call it again after a test
  // already has.
  void Kill() {
    if (FProcess.state() == QProcess::NotRunning) return;
    // The program gets no chance to finish calls or say goodbye to its clients, which is the
    // situation the test wants.
    FProcess.kill();  // SIGKILL
    FProcess.waitForFinished(10000);
  }
  const TDBXConnectionOptions& Options() const { return FOptions; }
  int Port() const { return FPort; }

 private:
  // Holds the settings file and is removed with this object, so the same file serves the second
  // start as well.
  QTemporaryDir FDir;
  int FPort;
  TDBXConnectionOptions FOptions;
  QProcess FProcess;
};

TEST_F(ChainShopTest, AServerKilledUnderLoadLosesNoAnsweredSaveAndTheOthersGoOn) {
  TChildServer killed(a.Settings().database);
  ASSERT_TRUE(killed.Start());
  auto optionsOf = [](const TAppServerFixture& s) {
    TDBXConnectionOptions o;
    o.port = s.Port();
    o.user = s.User();
    o.password = s.Password();
    o.connectTimeoutMs = 2000;
    o.communicationTimeoutMs = 20000;
    return o;
  };
  // The position in this array is the index used throughout the test: writer w uses server w % 3,
  // and index 2 is the one that gets killed.
  const TDBXConnectionOptions servers[] = {optionsOf(a), optionsOf(b), killed.Options()};

  // A workstation on each of the three.
  TInbox onA, onB, onK;
  auto wa = Workstation(a, QStringLiteral("PC1&A"), onA);
  auto wb = Workstation(b, QStringLiteral("PC2&B"), onB);
  auto wk = Workstation(killed.Port(), killed.Options().user, killed.Options().password, QStringLiteral("PC3&K"), onK);
  auto broadcast = [&] {
    auto conn = a.Connect();
    TRoomRuleClient(conn->DBXConnection(), false).AsyncNotifyGenerateRoom(QStringLiteral("001"));
  };
  broadcast();
  // Shows that the three channels work before the kill, including that a message raised on A
  // reaches the separate server program. Without it a later silence would prove nothing.
  for (TInbox* in : {&onA, &onB, &onK}) ASSERT_TRUE(in->WaitArgs(1));

  // Writers on every server; those of the killed one stop at the kill.
  std::mutex m;
  // Holds the ids whose save came back without an error. It is shared by the writers and guarded
  // by m.
  std::set<QString> answered;
  std::atomic<int> saved[3] = {0, 0, 0};
  std::atomic<int> failed[3] = {0, 0, 0};
  std::atomic<bool> stop{false};
  std::vector<std::thread> writers;
  // Nine writers put three on each server, so the kill should fail exactly three of them.
  for (int w = 0; w < 9; ++w)
    writers.emplace_back([&, w] {
      const int s = w % 3;
      // This local c hides the fixture's server c, which takes no part in the load.
      TDBXConnection c;
      try {
        c.Open(servers[s]);
        for (int n = 0; !stop; ++n) {
          // Writer and round make the id unique: writer 4 in round 17 uses "K4-17-". The leading K
          // is what the query at the end selects by.
          const QString id = QStringLiteral("K%1-%2-").arg(w).arg(n);
          // The id is noted after the answer has arrived, so the set holds no save whose answer
          // was lost in the kill.
          if (SavedWithoutError(c.Post("/datasnap/call", SaveOfTwoRows(id)))) {
            std::lock_guard lock(m);
            answered.insert(id);
          }
          ++saved[s];
        }
      } catch (const TDBXError&) {
        // The try block encloses the loop, so a writer stops at its first error and adds at most
        // one here.
        ++failed[s];  // the killed server mid-call
      }
    });
  // Waits for 30 calls on each server, so that the kill falls into running work and not into the
  // start of the writers.
  ASSERT_TRUE(ChainWaitFor([&] { return saved[0] >= 30 && saved[1] >= 30 && saved[2] >= 30; }, 60s));
  // Taken before the kill, so the checks afterwards look only at what the channels reported from
  // this moment on.
  const auto statesA = onA.StateCount(), statesB = onB.StateCount(), statesK = onK.StateCount();
  killed.Kill();
  // The killed server's workstation shows the lost link; the others go on.
  EXPECT_TRUE(onK.WaitState(TDSChannelState::Failed, statesK));
  // Counting starts afresh here: another 30 calls on A and on B must come back after the kill, not
  // merely have been under way at the time.
  const int afterKill[2] = {saved[0], saved[1]};
  ASSERT_TRUE(ChainWaitFor([&] { return saved[0] >= afterKill[0] + 30 && saved[1] >= afterKill[1] + 30; }, 60s));
  const size_t heardA = onA.Count(), heardB = onB.Count();
  broadcast();
  EXPECT_TRUE(onA.WaitArgs(heardA + 1));
  EXPECT_TRUE(onB.WaitArgs(heardB + 1));
  stop = true;
  // The writers have ended after this, so answered is read below without the lock.
  for (auto& t : writers) t.join();
  EXPECT_EQ(failed[0] + failed[1], 0);
  // One failure for each of the three writers on the killed server; they do not reconnect.
  EXPECT_EQ(failed[2], 3);
  for (TInbox* in : {&onA, &onB}) {
    // The channels of A and B are still open and may report a state at any time, so the list is
    // read under the lock.
    std::lock_guard lock(in->m);
    for (size_t i = in == &onA ? statesA : statesB; i < in->states.size(); ++i)
      EXPECT_NE(in->states[i], TDSChannelState::Failed);
  }

  // Started again, the server has its workstation back.
  const size_t heardK = onK.Count(), beforeRestart = onK.StateCount();
  // The same object starts the program again, with the same port and settings, while the
  // workstation's manager has been left alone since the kill.
  ASSERT_TRUE(killed.Start());
  EXPECT_TRUE(onK.WaitState(TDSChannelState::Started, beforeRestart, 30s));
  // One broadcast could go out before the callback is registered again and miss it, so it is
  // repeated, each try waiting 200 ms. It is sent before the lock is taken, because the callback
  // needs the mutex to store the message.
  ASSERT_TRUE(ChainWaitFor([&] {
    broadcast();
    std::unique_lock lock(onK.m);
    return onK.cv.wait_for(lock, 200ms, [&] { return onK.args.size() > heardK; });
  }, 30s));

  // Every answered save is whole, none doubled.
  QSqlQuery q = a.Database().Prepare(QStringLiteral(
      "SELECT F_KEYID, COUNT(*), COUNT(DISTINCT F_ID) FROM T_DATAUPLOADLOG WHERE F_KEYID LIKE 'K%' GROUP BY F_KEYID"));
  // The statement groups the rows by save: two rows with two different ids are a whole one. One
  // row would be half a save and four would be the save stored twice.
  TDatabase::Exec(q);
  std::set<QString> stored;
  while (q.next()) {
    EXPECT_EQ(q.value(1).toInt(), 2) << q.value(0).toString().toStdString() << " is partial or doubled";
    EXPECT_EQ(q.value(2).toInt(), 2);
    stored.insert(q.value(0).toString());
  }
  // The query is closed before its connection is given back.
  q.finish();
  a.Database().ReleaseThreadConnection();
  // Checked in this direction alone. A save may be stored although its answer was lost in the
  // kill, so an id that is stored but not answered is no error.
  for (const QString& id : answered) EXPECT_TRUE(stored.count(id)) << id.toStdString() << " was answered but lost";
}


// The reads of the server that take one shop, each asked for the second
// shop of the demo chain. A parameter named like a shop takes "002", dates
// span every year, other texts are empty and numbers zero; a method whose
// call fails is left out. The shop column of a method is F_SHOPID unless
// the table below names another.
struct TShopSweep {
  QStringList called;    // answered
  QStringList verified;  // answered rows with their shop
  QStringList leaks;     // answered rows of another shop
};

// Reads whose shop argument is matched by another column of their rows.
const std::map<QString, QString> ShopColumnOf = {
    // members of the shop, by bills and recharges in the other shops
    {QStringLiteral("TClientRule.GetVClientConsumeIsShopID"), QStringLiteral("F_CLIENTSHOPID")},
};

// The value of each input of a sweep's call: the shop "002" for a shop,
// dates spanning every year, other texts empty and numbers zero.
bool IsShopParameter(QStringView name) {
  // Whole names are compared, ignoring case, so a longer name that merely contains one of these is
  // not taken for the shop.
  for (const char16_t* n : {u"aShopID", u"pvShopID", u"ShopID", u"aCurShopID", u"aShopIDs"})
    if (name.compare(n, Qt::CaseInsensitive) == 0) return true;
  return false;
}
// A method of simple inputs only (no packets or objects) taking a shop.
bool TakesOneShop(const TMethodSignature& sig) {
  // The shop must be a pure text input. One packet, data set or string list among the inputs,
  // in-out ones included, rules the method out, because the sweep has no value to give it.
  bool shop = false;
  for (size_t k = 0; k < sig.paramCount; ++k) {
    const TParamSignature& p = sig.params[k];
    if (p.mode == TParamMode::In && p.kind == TDBXKind::Text && IsShopParameter(QStringView(p.name))) shop = true;
    if (p.mode != TParamMode::Out &&
        (p.kind == TDBXKind::Packet || p.kind == TDBXKind::DataSet || p.kind == TDBXKind::StringList))
      return false;
  }
  return shop;
}
// The method called with the sweep's inputs; null when the call failed.
std::unique_ptr<TDBXCommand> CallForShop(TSQLConnection& conn, const TMethodSignature& sig) {
  // Fills the parameters by the kind and name in the signature, so a method that is added joins
  // the sweeps without a change here.
  try {
    auto cmd = MakeCommand(conn, sig.CommandText());
    for (size_t k = 0; k < sig.paramCount; ++k) {
      const TParamSignature& p = sig.params[k];
      if (p.mode == TParamMode::Out) continue;
      TDBXValue* v = cmd->Parameters()->GetParameterByOrdinal(int(k))->Value();
      const QStringView name(p.name);
      // "To" is matched with its case, so a name like aDateTo marks the end of a span while the
      // "to" in aStockID does not.
      const bool end = name.contains(u"End", Qt::CaseInsensitive) || name.contains(u"To", Qt::CaseSensitive);
      switch (p.kind) {
        // The tests run from special to general, with Date before Time: a text input named
        // aEndDateTime gets "2100-12-31" and not a time of day.
        case TDBXKind::Text:
          if (IsShopParameter(name))
            v->SetWideString(QStringLiteral("002"));
          else if (name.contains(u"Date", Qt::CaseInsensitive))
            v->SetWideString(end ? QStringLiteral("2100-12-31") : QStringLiteral("2000-01-01"));
          else if (name.contains(u"Time", Qt::CaseInsensitive))
            v->SetWideString(end ? QStringLiteral("23:59:59") : QStringLiteral("00:00:00"));
          else
            v->SetWideString(QString());
          break;
        case TDBXKind::Int32: v->SetInt32(0); break;
        case TDBXKind::Bool: v->SetBoolean(false); break;
        case TDBXKind::Money: v->SetAsCurrency(Currency(0)); break;
        case TDBXKind::Double: v->SetDouble(0); break;
        case TDBXKind::DateTime:
          v->SetAsDateTime(end ? TDateTime::EncodeDateTime(2100, 12, 31, 23, 59, 59, 0)
                               : TDateTime::EncodeDateTime(2000, 1, 1, 0, 0, 0, 0));
          break;
        default: break;
      }
    }
    cmd->ExecuteUpdate();
    // The command itself is returned, because the answered packets are read from its parameters.
    return cmd;
  } catch (const std::exception&) {
    return nullptr;
  }
}

TShopSweep SweepReadsOfOneShop(TAppServerFixture& server) {
  auto conn = server.Connect();
  TShopSweep sweep;
  for (size_t i = 0; i < Signatures::Count(); ++i) {
    const TMethodSignature& sig = Signatures::At(i);
    const QStringView method(sig.method);
    if (!method.startsWith(u"Get") && !method.startsWith(u"Load")) continue;
    // Rows can come back as the method's result or in an output parameter, and either one
    // qualifies the method.
    bool answersRows = sig.result == TDBXKind::Packet;
    for (size_t k = 0; k < sig.paramCount; ++k)
      if (sig.params[k].mode != TParamMode::In && sig.params[k].kind == TDBXKind::Packet) answersRows = true;
    if (!answersRows || !TakesOneShop(sig)) continue;
    std::unique_ptr<TDBXCommand> cmd = CallForShop(*conn, sig);
    // A call that failed is not counted as answered. The test's lower bound on the number of
    // answers keeps such gaps from growing unnoticed.
    if (!cmd) continue;
    const QString name = sig.CommandText();
    sweep.called << name;
    const auto own = ShopColumnOf.find(name);
    const QString column = own == ShopColumnOf.end() ? QStringLiteral("F_SHOPID") : own->second;
    bool rows = false, leaked = false;
    // Runs one past the parameters on purpose: ordinal paramCount is the method's result, so a
    // method with two parameters is read at 0, 1 and 2.
    for (size_t k = 0; k <= sig.paramCount; ++k) {
      const bool result = k == sig.paramCount;
      if (result ? sig.result != TDBXKind::Packet
                 : (sig.params[k].mode == TParamMode::In || sig.params[k].kind != TDBXKind::Packet))
        continue;
      const Variant packet = cmd->Parameters()->GetParameterByOrdinal(int(k))->Value()->AsVariant();
      if (packet.isEmptyOrNull()) continue;
      TClientDataSet ds;
      // A packet that cannot be loaded as a data set has no rows to check and is passed over.
      try {
        ds.SetData(packet);
      } catch (const std::exception&) {
        continue;
      }
      TField* f = ds.FindField(column);
      // Without the shop column the rows cannot be told apart by shop, so the packet counts
      // neither as verified nor as a leak.
      if (!f) continue;
      for (ds.First(); !ds.Eof(); ds.Next()) {
        rows = true;
        // Rows whose shop is null or empty belong to no particular shop and are accepted; a
        // different shop id is a leak.
        if (!f->IsNull() && !f->AsString().isEmpty() && f->AsString() != u"002") leaked = true;
      }
    }
    // Noted once per method, however many rows or packets it answered.
    if (rows) sweep.verified << name;
    if (leaked) sweep.leaks << name;
  }
  return sweep;
}

// One server over the demo chain on PostgreSQL.
class ChainShopsApart : public ::testing::Test {
 protected:
  static TAppServerFixture::Options Options() {
    TAppServerFixture::Options o;
    o.kind = TSqlDialect::Kind::PostgreSQL;
    return o;
  }
  void SetUp() override {
    // An ASSERT that fails in SetUp makes GoogleTest skip the test body, so the sweeps do not run
    // over an empty database.
    ASSERT_TRUE(InitDemoShop(server.Database(), {QStringLiteral("admin-pw"), QStringLiteral("cashier-pw")}).created);
    server.Database().ReleaseThreadConnection();
  }
  TAppServerFixture server{Options()};
};

TEST_F(ChainShopsApart, EveryReadOfOneShopAnswersThatShopsRowsOnly) {
  const TShopSweep sweep = SweepReadsOfOneShop(server);
  std::printf("shop sweep: %lld reads answered, %lld with rows of their shop\n", qlonglong(sweep.called.size()),
              qlonglong(sweep.verified.size()));
  // The sweep drops failing calls silently, so without a lower bound it could pass with hardly a
  // method checked.
  EXPECT_GT(sweep.called.size(), 250);
  EXPECT_TRUE(sweep.verified.size() > 0);
  // Each exception in the table must have been met with rows, so an entry whose method is gone or
  // no longer answers is noticed.
  for (const auto& [method, column] : ShopColumnOf) EXPECT_TRUE(sweep.verified.contains(method)) << method.toStdString();
  // Compared with an empty list, and the names are printed one per line, so that one run shows all
  // the leaking methods.
  EXPECT_EQ(sweep.leaks, QStringList()) << sweep.leaks.join(u'\n').toStdString();
}

// The open lines the room board reads for a shop with open bills: the
// computed columns are texts the board fills in, on PostgreSQL as on SQLite.
TEST_F(ChainShopsApart, TheBoardsOpenLinesAnswerForAShopWithOpenBills) {
  auto conn = server.Connect();
  TConsumeRuleClient consume(conn->DBXConnection(), false);
  // Both reads are made first and then put through the same checks, since their rows must have the
  // same columns and types.
  const Variant answers[] = {consume.GetVConsumeNotCheckOut(QStringLiteral("001"), QString()),
                             consume.GetVConsumeNotCheckOutWithOutStopClock(QStringLiteral("001"), QString())};
  for (const Variant& answer : answers) {
    TClientDataSet lines;
    lines.SetData(answer);
    // An answer without rows would leave the check of the computed values with nothing to look at.
    ASSERT_GT(lines.RecordCount(), 0);
    for (const char* computed : {"F_CostTimes", "F_WORKERCOSTTIMES", "F_Sum", "F_FEMALEAMOUNT"}) {
      TField* f = lines.FieldByName(QString::fromLatin1(computed));
      EXPECT_EQ(f->DataType(), ftWideString) << computed;
      EXPECT_EQ(f->AsString(), QString()) << computed;
    }
    EXPECT_EQ(lines.FieldByName(QStringLiteral("F_PRICE"))->DataType(), ftCurrency);
    EXPECT_EQ(lines.FieldByName(QStringLiteral("F_STARTDATETIME"))->DataType(), ftDateTime);
  }
}

// The inputs of the demo chain's first shop, as its windows pass them when
// they open: its id, a day span with bills, an open bill with its room and
// hand tag, a member with a card, a technician, an item and the operator.
struct TDemoInputs {
  QString bill, room, handTag, member, card, worker, goods, depot;
  TDateTime from, to;

  // Queries the database directly, so nothing here depends on the methods under test. The picks
  // are ordered and limited to one row, which makes them the same on each run over the same data.
  explicit TDemoInputs(TDatabase& db) {
    auto text = [&](const char* sql) { return db.Scalar(QString::fromLatin1(sql)).toString(); };
    bill = text("SELECT F_ID FROM T_RECEIVE WHERE F_SHOPID = '001' AND F_CHECKOUTID IS NULL AND F_ROOMID IS NOT NULL "
                "ORDER BY F_ID LIMIT 1");
    // Taken from the bill chosen above, so bill and room belong together; the card is taken from
    // the chosen member in the same way.
    room = db.Scalar(QStringLiteral("SELECT F_ROOMID FROM T_RECEIVE WHERE F_ID = ?"), {bill}).toString();
    handTag = text("SELECT F_HANDBRANDID FROM T_RECEIVE WHERE F_SHOPID = '001' AND F_CHECKOUTID IS NULL AND "
                   "F_HANDBRANDID IS NOT NULL ORDER BY F_ID LIMIT 1");
    member = text("SELECT F_ID FROM T_CLIENT ORDER BY F_ID LIMIT 1");
    card = db.Scalar(QStringLiteral("SELECT F_CARID FROM T_CLIENT WHERE F_ID = ?"), {member}).toString();
    worker = text("SELECT F_ID FROM T_WORKER WHERE F_SHOPID = '001' ORDER BY F_ID LIMIT 1");
    goods = text("SELECT F_ID FROM T_GOODS ORDER BY F_ID LIMIT 1");
    depot = text("SELECT F_ID FROM T_DEPOT WHERE F_SHOPID = '001' ORDER BY F_ID LIMIT 1");
    // The last day with checked-out bills, as a window opens on a day.
    from = db.FromDb(db.Scalar(QStringLiteral("SELECT MAX(F_CHECKOUTDATETIME) FROM T_CHECKOUT WHERE F_SHOPID = '001'")),
                     TColumnKind::DateTime)
               .toDateTime()
               .DatePart();
    // The last second of the same day: midnight plus a day less one second is 23:59:59.
    to = from.IncDay(1).IncSecond(-1);
    searchField = text("SELECT F_BASEFIELD FROM T_SEARCHCONDITION WHERE F_BASEFIELD <> '' ORDER BY F_AUTOID LIMIT 1");
    // Looked up by the field just chosen, so the two name a pair that occurs in the table.
    searchTable = db.Scalar(QStringLiteral("SELECT F_BASETABLE FROM T_SEARCHCONDITION WHERE F_BASEFIELD = ?"), {searchField})
                      .toString();
  }
  // Filled by the constructor above. When searchField is empty the sweep leaves out
  // TSearchConditionRule.GetBase.
  QString searchField, searchTable;
  // Inputs a window passes that their names do not tell: (method or empty
  // for any, input) and the value.
  std::optional<QString> Chosen(QStringView method, QStringView name) const {
    // Built on each call because several values come from the members. An empty method name marks
    // an entry that applies to methods in general.
    const struct {
      const char16_t *method, *name;
      QString value;
    } chosen[] = {
        {u"", u"aPart", QStringLiteral("Day")},
        {u"TClientRule.GetGroupByPart", u"aPart", QStringLiteral("F_SEX")},
        {u"TConsumeRule.GetVConsumeCaseHistory", u"aType", QStringLiteral("F_CLIENTID")},
        {u"TConsumeRule.GetVConsumeCaseHistory", u"aValue", member},
        {u"TConsumeRule.GetVConsumeCaseHistory", u"aCount", QStringLiteral("20")},
        {u"TConsumeRule.GetVConsumeCaseHistoryByNotCheckout", u"aType", QStringLiteral("F_RECEIVEID")},
        {u"TConsumeRule.GetVConsumeCaseHistoryByNotCheckout", u"aValue", bill},
        {u"TClientRule.GetGroupByAge", u"aNowYear", QString::number(from.Year())},
        {u"TDisposeRule.GetByLastMonthAndDay", u"aMonth", from.FormatDateTime(QStringLiteral("yyyy-mm-dd"))},
        {u"TDisposeRule.GetByWorkerIDAndLastMonthAndDay", u"aMonth", from.FormatDateTime(QStringLiteral("yyyy-mm-dd"))},
        {u"TStockInDetailRule.GetByAutoID", u"aTableName", QStringLiteral("STOCKINDETAIL")},
        {u"TStockInDetailRule.GetByID", u"aTableName", QStringLiteral("STOCKINDETAIL")},
        {u"TStockInDetailRule.GetByIDList", u"aTableName", QStringLiteral("STOCKINDETAIL")},
        {u"TSearchConditionRule.GetBase", u"aField", searchField},
        {u"TSearchConditionRule.GetBase", u"aTable", searchTable},
        {u"TCustomBrowseRule.GetData", u"aSelectSql", QStringLiteral("SELECT F_ID, F_NAME FROM T_SHOP")},
    };
    // Two passes: entries for the exact method first, the general ones after.
    // TClientRule.GetGroupByPart thus gets "F_SEX" for aPart although the general "Day" stands
    // earlier in the table.
    for (const bool any : {false, true})
      for (const auto& c : chosen)
        if ((any ? *c.method == 0 : method == QStringView(c.method)) && name == QStringView(c.name)) return c.value;
    // No entry for this input; the caller then goes by the name alone, through Text.
    return std::nullopt;
  }
  // The text an input of this name takes; empty where the name tells nothing.
  QString Text(QStringView name) const {
    // The rules below are tried from top to bottom and the first match wins, so their order
    // matters wherever a name fits several.
    auto is = [&](std::initializer_list<const char16_t*> names) {
      for (const char16_t* n : names)
        if (name.compare(n, Qt::CaseInsensitive) == 0) return true;
      return false;
    };
    const bool end = name.contains(u"End", Qt::CaseInsensitive) || name.contains(u"To", Qt::CaseSensitive);
    if (name.contains(u"ShopID", Qt::CaseInsensitive)) return QStringLiteral("001");
    if (is({u"aReceiveID", u"aReceiveIDs"})) return bill;
    if (is({u"aRoomID", u"pvRoomID"})) return room;
    if (is({u"aHandBrandID"})) return handTag;
    if (is({u"aClientID", u"pvClientID"})) return member;
    if (is({u"aCardID", u"pvCardID"})) return card;
    if (is({u"aWorkerID", u"pvWorkerID"})) return worker;
    if (is({u"aGoodsID"})) return goods;
    if (is({u"aDepotID"})) return depot;
    if (is({u"aUserID", u"pvUserID"})) return QStringLiteral(u"管理员");
    // Stands before the date rule, so aStartMonth becomes a year and month and not a full date and
    // time.
    if (name.contains(u"Month", Qt::CaseInsensitive)) return (end ? to : from).FormatDateTime(QStringLiteral("yyyy-mm"));
    if (name.contains(u"MmDd", Qt::CaseInsensitive)) return end ? QStringLiteral("12-31") : QStringLiteral("01-01");
    if (name.contains(u"Date", Qt::CaseInsensitive) || name.contains(u"Start", Qt::CaseInsensitive) ||
        name.contains(u"Strat", Qt::CaseInsensitive) || name.contains(u"End", Qt::CaseInsensitive))
      return (end ? to : from).FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"));
    // A name with Start or End has been taken by the rule above, so aEndTime gets a full date and
    // time. What arrives here is a name like aTimeTo, which gives "23:59:59".
    if (name.contains(u"Time", Qt::CaseInsensitive)) return end ? QStringLiteral("23:59:59") : QStringLiteral("00:00:00");
    return QString();
  }
};

// Every read of simple inputs the workstation's proxies offer, called once
// with the demo chain's own inputs on PostgreSQL: none answers an error.
TEST_F(ChainShopsApart, EveryReadAnswersTheDemoChainsOwnInputs) {
  const TDemoInputs in(server.Database());
  server.Database().ReleaseThreadConnection();
  // The bill and the member decide several other inputs. Without them many reads would run on
  // empty texts and the sweep would show little.
  ASSERT_FALSE(in.bill.isEmpty());
  ASSERT_FALSE(in.member.isEmpty());
  auto conn = server.Connect();
  QStringList failed;
  int called = 0;
  for (size_t i = 0; i < Signatures::Count(); ++i) {
    const TMethodSignature& sig = Signatures::At(i);
    const QStringView method(sig.method);
    if (!method.startsWith(u"Get") && !method.startsWith(u"Load")) continue;
    // Inputs that are packets, data sets or string lists cannot be made up from a name. Unlike the
    // shop sweep, this one does not ask for a shop parameter.
    bool simple = true;
    for (size_t k = 0; k < sig.paramCount; ++k) {
      const TParamSignature& p = sig.params[k];
      if (p.mode != TParamMode::Out &&
          (p.kind == TDBXKind::Packet || p.kind == TDBXKind::DataSet || p.kind == TDBXKind::StringList))
        simple = false;
    }
    // The values of a search condition are asked only for one defined.
    if (!simple || (in.searchField.isEmpty() && sig.CommandText() == u"TSearchConditionRule.GetBase")) continue;
    // Counted before the call, so an error counts as well; the one exception is taken back in the
    // catch below.
    ++called;
    try {
      auto cmd = MakeCommand(*conn, sig.CommandText());
      for (size_t k = 0; k < sig.paramCount; ++k) {
        const TParamSignature& p = sig.params[k];
        if (p.mode == TParamMode::Out) continue;
        TDBXValue* v = cmd->Parameters()->GetParameterByOrdinal(int(k))->Value();
        const QStringView name(p.name);
        const bool end = name.contains(u"End", Qt::CaseInsensitive) || name.contains(u"To", Qt::CaseSensitive);
        switch (p.kind) {
          case TDBXKind::Text: {
            // A fixed choice for this method goes before the guess by name. The result holds its
            // own string, so it stays valid after the temporary command text is gone.
            const std::optional<QString> chosen = in.Chosen(sig.CommandText(), name);
            v->SetWideString(chosen ? *chosen : in.Text(name));
            break;
          }
          // Zero in general, but one for inputs named aCount or aTable, where case is ignored.
          case TDBXKind::Int32: v->SetInt32(name.compare(u"aCount", Qt::CaseInsensitive) == 0 ||
                                                    name.compare(u"aTable", Qt::CaseInsensitive) == 0
                                                ? 1
                                                : 0);
            break;
          case TDBXKind::Bool: v->SetBoolean(false); break;
          case TDBXKind::Money: v->SetAsCurrency(Currency(0)); break;
          case TDBXKind::Double: v->SetDouble(0); break;
          case TDBXKind::DateTime: v->SetAsDateTime(end ? in.to : in.from); break;
          default: break;
        }
      }
      // The answer is not looked at: the test asks only that the call does not raise an error.
      cmd->ExecuteUpdate();
    } catch (const std::exception& e) {
      const QString text = QString::fromUtf8(e.what());
      if (text.endsWith(QLatin1String(" is not implemented"))) {  // no window calls it yet
        --called;
        continue;
      }
      // The message is cut to 300 characters to keep a list of many failures readable.
      failed << sig.CommandText() + QStringLiteral(": ") + text.left(300);
    }
  }
  std::printf("demo sweep: %d reads answered or failed\n", called);
  EXPECT_GT(called, 600);
  EXPECT_TRUE(failed.isEmpty()) << failed.size() << " failed:\n" << failed.join(u'\n').toStdString();
}

// A fingerprint of the first shop's rows in each table with a shop column.
std::map<QString, QString> FirstShopRows(TDatabase& db) {
  // The tables are found from the catalog, so a table that gains a shop column is covered without
  // a change here.
  QStringList tables;
  {
    // PostgreSQL folds unquoted names to lower case, hence 'f_shopid'. Asking for base tables
    // leaves out views, which would repeat the rows of their tables.
    QSqlQuery q = db.Exec(QStringLiteral("SELECT table_name FROM information_schema.columns WHERE column_name = 'f_shopid' "
                                         "AND table_schema = current_schema() AND table_name IN (SELECT table_name FROM "
                                         "information_schema.tables WHERE table_type = 'BASE TABLE') ORDER BY 1"),
                          {});
    while (q.next()) tables << q.value(0).toString();
  }
  QStringList parts;
  // Each row is cast to text as a whole, so a change in one column changes the sum. Sorting inside
  // string_agg makes it independent of the storage order, and COALESCE gives a table without
  // matching rows an entry too.
  for (const QString& t : tables)
    parts << QStringLiteral("SELECT '%1', md5(COALESCE(string_agg(x::text, '|' ORDER BY x::text), '')) FROM %1 x "
                            "WHERE f_shopid = '001'")
                 .arg(t);
  std::map<QString, QString> rows;
  // Joined into one statement, so the sums of the tables come from a single query and not from one
  // query per table.
  QSqlQuery q = db.Exec(parts.join(QStringLiteral(" UNION ALL ")), {});
  while (q.next()) rows[q.value(0).toString()] = q.value(1).toString();
  return rows;
}

// The calls are made for shop "002" while the sums cover the rows of "001", so a difference after
// a call means that it reached across shops.
TEST_F(ChainShopsApart, NoWriteForOneShopChangesTheRowsOfAnother) {
  TDatabase& db = server.Database();
  std::map<QString, QString> before = FirstShopRows(db);
  // Makes sure that the search for tables found something; with no tables there would be no
  // differences either.
  ASSERT_GT(before.size(), 50u);
  auto conn = server.Connect();
  QStringList called, changed;
  for (size_t i = 0; i < Signatures::Count(); ++i) {
    const TMethodSignature& sig = Signatures::At(i);
    const QStringView method(sig.method);
    // What remains are methods that are not reads by name, with simple inputs and a shop. Those
    // with Upload or Remote in their names are left out.
    if (method.startsWith(u"Get") || method.startsWith(u"Load") || method.contains(u"Upload") ||
        method.contains(u"Remote") || !TakesOneShop(sig))
      continue;
    if (!CallForShop(*conn, sig)) continue;
    called << sig.CommandText();
    // Taken after each answered call and not once at the end, so that a change can be put down to
    // the method that made it.
    const std::map<QString, QString> after = FirstShopRows(db);
    QStringList tables;
    for (const auto& [table, rows] : after)
      if (before[table] != rows) tables << table;
    if (!tables.isEmpty()) changed << sig.CommandText() + QStringLiteral(": ") + tables.join(u',');
    // The state just read becomes the next baseline, so one change is reported against one method
    // and not against those that follow.
    before = after;
  }
  db.ReleaseThreadConnection();
  std::printf("shop sweep: %lld writes answered\n", qlonglong(called.size()));
  // Guards against a sweep in which nearly all calls fail and are skipped, which would leave the
  // list of changes empty as well.
  EXPECT_GT(called.size(), 50);
  EXPECT_EQ(changed, QStringList()) << changed.join(u'\n').toStdString();
}

}  // namespace
