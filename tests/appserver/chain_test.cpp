// Several application servers over one PostgreSQL database: a broadcast
// through one reaches the workstations of every one, a write through one
// is told to the others, the login counts are shared, and a server whose
// notifications were cut listens again and has its workstations register
// again.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <thread>

#include "appserver/callback_hub.h"
#include "appserver/chain_link.h"
#include "appserver/login_throttle.h"
#include "appserver/rules/foundation/auto_id_rule.h"
#include "platform/ds_client_callback_channel_manager.h"
#include "tests/appserver/callback_inbox.h"
#include "tests/appserver/test_rules.h"
#include "tests/support/app_server_fixture.h"

namespace {

using namespace std::chrono_literals;


template <typename F>
bool ChainWaitFor(F&& done, std::chrono::milliseconds limit = 10s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

class ChainTest : public ::testing::Test {
 protected:
  static TAppServerFixture::Options First() {
    TAppServerFixture::Options o;
    o.kind = TSqlDialect::Kind::PostgreSQL;
    o.registerRules = RegisterTestRules;
    o.setupSql = QString::fromUtf8(TestTablesSql());
    return o;
  }
  TAppServerFixture::Options Next() const {
    TAppServerFixture::Options o = First();
    o.setupSql.clear();
    o.sameDatabaseAs = &a;
    return o;
  }

  TAppServerFixture a{First()};
  TAppServerFixture b{Next()};
  TAppServerFixture c{Next()};

  std::unique_ptr<TDSClientCallbackChannelManager> Workstation(TAppServerFixture& server, const QString& id,
                                                               TInbox& inbox) {
    auto m = std::make_unique<TDSClientCallbackChannelManager>();
    m->ChannelName = QStringLiteral("LZDLAChannel");
    m->DSHostname = QStringLiteral("127.0.0.1");
    m->DSPort = QString::number(server.Port());
    m->UserName = server.User();
    m->Password = server.Password();
    m->ManagerId = id;
    m->RetryIntervalMs = 20;
    m->OnChannelStateChange = [&inbox](const TDSClientChannelEventItem& e) {
      {
        std::lock_guard lock(inbox.m);
        inbox.states.push_back(e.State);
      }
      inbox.cv.notify_all();
    };
    EXPECT_TRUE(m->RegisterCallback(id, new TRecordingCallback(inbox)));
    return m;
  }

  static void Call(TAppServerFixture& server, const char* method, const QString& text) {
    auto conn = server.Connect();
    auto cmd = MakeCommand(*conn, method);
    cmd->Parameters()->GetParameterByOrdinal(0)->Value()->SetWideString(text);
    cmd->ExecuteUpdate();
  }
};

TEST_F(ChainTest, ABroadcastThroughOneServerReachesTheWorkstationsOfEvery) {
  TInbox onA, onB, onC;
  auto wa = Workstation(a, QStringLiteral("PC1&A"), onA);
  auto wb = Workstation(b, QStringLiteral("PC2&B"), onB);
  auto wc = Workstation(c, QStringLiteral("PC3&C"), onC);

  Call(a, "TTestRule.Notify", QStringLiteral("1"));
  Call(c, "TTestRule.Notify", QStringLiteral("2"));
  // Messages raised on two servers meet in no fixed order.
  for (TInbox* in : {&onA, &onB, &onC}) {
    ASSERT_TRUE(in->WaitArgs(2));
    std::lock_guard lock(in->m);
    QStringList got{in->args[0].toString(), in->args[1].toString()};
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
    EXPECT_EQ(onC.args[2].toString(), longText);
  }

  // Nothing comes twice: the server's own messages are not handed back to it.
  Call(a, "TTestRule.Notify", QStringLiteral("3"));
  ASSERT_TRUE(onB.WaitArgs(4));
  ASSERT_TRUE(onA.WaitArgs(4));
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(onA.Count(), 4u);
  EXPECT_EQ(onB.Count(), 4u);
}

TEST_F(ChainTest, OnlyACallThatWroteIsToldToTheOtherServers) {
  TChainLink* onB = b.Server().Chain();
  ASSERT_NE(onB, nullptr);
  Call(a, "TTestRule.AddLog", QStringLiteral("结账"));
  ASSERT_TRUE(ChainWaitFor([&] { return onB->Received() >= 1; }));
  ASSERT_TRUE(ChainWaitFor([&] { return c.Server().Chain()->Received() >= 1; }));

  // A read changes nothing anywhere.
  const int before = onB->Received();
  auto conn = a.Connect();
  auto cmd = MakeCommand(*conn, "TTestRule.CountRows");
  cmd->Parameters()->GetParameterByOrdinal(0)->Value()->SetWideString(QStringLiteral("T_LOG"));
  cmd->ExecuteUpdate();
  EXPECT_EQ(cmd->Parameters()->GetParameterByOrdinal(1)->Value()->GetInt32(), 1);
  Call(a, "TTestRule.AddLog", QStringLiteral("开单"));
  ASSERT_TRUE(ChainWaitFor([&] { return onB->Received() >= before + 1; }));
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(onB->Received(), before + 1);
}

TEST_F(ChainTest, ThreeServersAllowTheWrongPasswordsOneAllows) {
  TLoginThrottle* servers[] = {&a.Server().LoginThrottle(), &b.Server().LoginThrottle(), &c.Server().LoginThrottle()};
  const QString name = QStringLiteral("收银员"), from = QStringLiteral("10.0.0.8");
  for (int i = 0; i < TLoginThrottle::MaxFailures - 1; ++i) {
    TLoginThrottle::TAttempt t = servers[i % 3]->Begin(name, from);
    ASSERT_TRUE(t.Admitted()) << i;
    t.Failed();
  }
  EXPECT_EQ(servers[2]->FailureCount(), TLoginThrottle::MaxFailures - 1);
  {
    // The last check allowed is in flight on one server: no other server
    // admits another meanwhile.
    TLoginThrottle::TAttempt last = servers[1]->Begin(name, from);
    ASSERT_TRUE(last.Admitted());
    EXPECT_FALSE(servers[0]->Begin(name, from).Admitted());
    EXPECT_FALSE(servers[2]->Begin(name, from).Admitted());
    last.Failed();
  }
  for (TLoginThrottle* s : servers) {
    EXPECT_TRUE(s->IsLocked(name, from));
    EXPECT_FALSE(s->Begin(name, from).Admitted());
  }
  // Another address and another name are not refused; a success clears.
  TLoginThrottle::TAttempt other = servers[0]->Begin(name, QStringLiteral("10.0.0.9"));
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
  ASSERT_EQ(link->Listens(), 1);
  const size_t states = onC.StateCount();
  link->BreakConnectionForTest();
  ASSERT_TRUE(ChainWaitFor([&] { return link->Listens() == 2; }));
  // Made to register again (its full refresh), the workstation goes on.
  ASSERT_TRUE(onC.WaitState(TDSChannelState::Started, states, std::chrono::seconds(15)));
  ASSERT_TRUE(ChainWaitFor([&] { return c.Server().Hub().CallbackCount(QStringLiteral("LZDLAChannel")) == 1; }));
  Call(a, "TTestRule.Notify", QStringLiteral("1"));
  ASSERT_TRUE(onC.WaitArgs(1));
  ASSERT_TRUE(onA.WaitArgs(1));
}

TEST_F(ChainTest, NumbersDrawnAtOnceThroughEveryServerNeverRepeat) {
  TAppServerFixture* servers[] = {&a, &b, &c};
  std::mutex m;
  std::set<int> drawn;
  int draws = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t)
    threads.emplace_back([&, t] {
      TDatabase& db = servers[t % 3]->Database();
      for (int i = 0; i < 25; ++i) {
        const int last = AutoID::ReserveBlock(db, 7, QStringLiteral("001"), 2);
        std::lock_guard lock(m);
        drawn.insert(last - 1);
        drawn.insert(last);
        draws += 2;
      }
      db.ReleaseThreadConnection();
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(int(drawn.size()), draws);
  EXPECT_EQ(*drawn.rbegin(), draws);
}

}  // namespace
