// The callback channel: workstations registered through
// TDSClientCallbackChannelManager receive the server's broadcasts.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "appserver/after_answer.h"
#include "appserver/callback_hub.h"
#include "platform/ds_client_callback_channel_manager.h"
#include "tests/appserver/callback_inbox.h"
#include "tests/appserver/test_rules.h"
#include "tests/support/app_server_fixture.h"

namespace {

using namespace std::chrono_literals;


class ChannelTest : public ::testing::Test {
 protected:
  TAppServerFixture server{[] {
    TAppServerFixture::Options o;
    o.registerRules = RegisterTestRules;
    return o;
  }()};

  std::unique_ptr<TDSClientCallbackChannelManager> Manager(const QString& id, TInbox& inbox) {
    return MakeChannelManager(server.Port(), server.User(), server.Password(), id, inbox);
  }

  int Notify(const QString& text) {
    auto conn = server.Connect();
    auto c = MakeCommand(*conn, "TTestRule.Notify");
    c->Parameters()->GetParameterByOrdinal(0)->Value()->SetWideString(text);
    c->ExecuteUpdate();
    return c->Parameters()->GetParameterByOrdinal(1)->Value()->GetInt32();
  }
};

TEST_F(ChannelTest, BroadcastReachesEveryRegisteredWorkstation) {
  TInbox a, b;
  auto ma = Manager("PC1&2024-05-01 08:00:00&A1", a);
  auto mb = Manager("PC2&2024-05-01 08:00:00&B2", b);
  ASSERT_TRUE(ma->RegisterCallback("PC1&2024-05-01 08:00:00&A1", new TRecordingCallback(a)));
  ASSERT_TRUE(mb->RegisterCallback("PC2&2024-05-01 08:00:00&B2", new TRecordingCallback(b)));
  EXPECT_EQ(ma->State(), TDSChannelState::Started);
  EXPECT_TRUE(ma->HasCallback("PC1&2024-05-01 08:00:00&A1"));

  EXPECT_EQ(Notify("1"), 2);
  EXPECT_EQ(Notify("2"), 2);
  ASSERT_TRUE(a.WaitArgs(2));
  ASSERT_TRUE(b.WaitArgs(2));
  EXPECT_EQ(a.args[0], QJsonValue("1"));
  EXPECT_EQ(a.args[1], QJsonValue("2"));
  EXPECT_EQ(b.args[0], QJsonValue("1"));

  // An unregistered workstation gets nothing more.
  EXPECT_TRUE(mb->UnregisterCallback("PC2&2024-05-01 08:00:00&B2"));
  EXPECT_FALSE(mb->UnregisterCallback("PC2&2024-05-01 08:00:00&B2"));
  EXPECT_EQ(Notify("1"), 1);
  ASSERT_TRUE(a.WaitArgs(3));
  EXPECT_EQ(server.Server().Hub().CallbackCount("LZDLAChannel"), 1);
  std::lock_guard lock(b.m);
  EXPECT_EQ(b.args.size(), 2u);
}

// The caller is answered before the work its call left runs; a piece that
// fails is logged and the next still runs; outside a call the work runs at
// once.
TEST_F(ChannelTest, WorkLeftForAfterTheAnswerRunsOnceTheCallerHasIt) {
  TInbox a;
  auto m = Manager("PC1&x", a);
  ASSERT_TRUE(m->RegisterCallback("PC1&x", new TRecordingCallback(a)));
  size_t heard = 0;
  for (const bool failFirst : {false, true}) {
    AnswerGate().Set(false);
    {
      auto conn = server.Connect();
      auto c = MakeCommand(*conn, "TTestRule.LeaveWork");
      c->Parameters()->GetParameterByOrdinal(0)->Value()->SetBoolean(failFirst);
      c->ExecuteUpdate();
    }
    // The answered call's work is counted until it has run.
    EXPECT_FALSE(WaitForWorkAfterAnswers(std::chrono::milliseconds(0))) << failFirst;
    AnswerGate().Set(true);
    EXPECT_TRUE(WaitForWorkAfterAnswers(std::chrono::seconds(30))) << failFirst;
    ASSERT_TRUE(a.WaitArgs(++heard)) << failFirst;
    std::lock_guard lock(a.m);
    EXPECT_EQ(a.args.back(), QJsonValue("after")) << failFirst;
  }
  bool ran = false;
  AfterAnswer([&] { ran = true; });
  EXPECT_TRUE(ran);
}

// Askings of one key in a burst run its first asking's work once, after
// the last of them, with every asking's flags; the work counts as work
// after the answers until it has run, and what waits runs at the end.
TEST(BurstWork, ABurstOfAskingsRunsOnceAfterItsLast) {
  using namespace std::chrono_literals;
  std::mutex m;
  std::vector<std::pair<QString, unsigned>> ran;
  int ended = 0;
  auto work = [&](const QString& name) {
    return [&, name](unsigned flags) {
      std::lock_guard lock(m);
      ran.emplace_back(name, flags);
    };
  };
  {
    TBurstWork burst(300ms, 60s, nullptr, [&] { ++ended; });
    burst.Ask(QStringLiteral("a"), 1, work(QStringLiteral("a first")));
    burst.Ask(QStringLiteral("b"), 0, work(QStringLiteral("b")));
    burst.Ask(QStringLiteral("a"), 2, work(QStringLiteral("a again")));
    EXPECT_FALSE(WaitForWorkAfterAnswers(0ms));
    EXPECT_TRUE(WaitForWorkAfterAnswers(30s));
    {
      std::lock_guard lock(m);
      std::sort(ran.begin(), ran.end());
      EXPECT_EQ(ran, (std::vector<std::pair<QString, unsigned>>{{QStringLiteral("a first"), 3}, {QStringLiteral("b"), 0}}));
      ran.clear();
    }
    burst.Ask(QStringLiteral("c"), 4, work(QStringLiteral("c")));
  }
  EXPECT_EQ(ran, (std::vector<std::pair<QString, unsigned>>{{QStringLiteral("c"), 4}}));
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(WaitForWorkAfterAnswers(0ms));

  // A burst that goes on runs its work at least once per longest wait.
  TBurstWork busy(200ms, 400ms, nullptr, nullptr);
  for (const auto end = std::chrono::steady_clock::now() + 2s; std::chrono::steady_clock::now() < end;) {
    busy.Ask(QStringLiteral("a"), 0, work(QStringLiteral("busy")));
    std::this_thread::sleep_for(10ms);
  }
  std::lock_guard lock(m);
  EXPECT_GE(ran.size(), 3u);
}

TEST_F(ChannelTest, WorkstationRegistersAgainWhenTheServerIsBack) {
  TInbox a;
  auto m = Manager("PC1&x", a);
  ASSERT_TRUE(m->RegisterCallback("PC1&x", new TRecordingCallback(a)));
  const size_t before = a.StateCount();
  server.Stop();
  ASSERT_TRUE(a.WaitState(TDSChannelState::Failed, before));
  const size_t failed = a.StateCount();
  server.Start();  // a new server that knows no callbacks
  ASSERT_TRUE(a.WaitState(TDSChannelState::Started, failed));
  EXPECT_EQ(Notify("1"), 1);
  ASSERT_TRUE(a.WaitArgs(1));
  EXPECT_EQ(a.args[0], QJsonValue("1"));
}

// The workstation gives its id up and registers under a new one while its
// poll is out; the answer to that poll ("unregistered") must not take the
// new registration's secret with it.
TEST_F(ChannelTest, ANewIdRegisteredWhileThePollIsOutKeepsWorking) {
  TInbox a;
  QString id = QStringLiteral("PC1&0");
  auto m = Manager(id, a);
  ASSERT_TRUE(m->RegisterCallback(id, new TRecordingCallback(a)));
  for (int i = 1; i <= 30; ++i) {
    ASSERT_TRUE(a.WaitState(TDSChannelState::Started, 0));
    EXPECT_TRUE(m->UnregisterCallback(id));
    id = QStringLiteral("PC1&%1").arg(i);
    m->SetAddress(m->ChannelName, m->DSHostname, m->DSPort, m->UserName, m->Password, id,
                  m->CommunicationProtocol);
    ASSERT_TRUE(m->RegisterCallback(id, new TRecordingCallback(a)));
    EXPECT_EQ(Notify("1"), 1);
    ASSERT_TRUE(a.WaitArgs(size_t(i))) << "round " << i;
  }
  std::lock_guard lock(a.m);
  for (TDSChannelState s : a.states) EXPECT_NE(s, TDSChannelState::Failed);
}

TEST_F(ChannelTest, RegistrationNeedsTheCredentials) {
  TInbox a;
  auto m = Manager("PC9", a);
  m->Password = QStringLiteral("wrong");
  EXPECT_FALSE(m->RegisterCallback("PC9", new TRecordingCallback(a)));
  EXPECT_EQ(server.Server().Hub().CallbackCount("LZDLAChannel"), 0);
}

TEST(CallbackHubTest, QueuesForAbsentPollersAndForgetsStaleClients) {
  TCallbackHub::Clock::time_point now{};
  TCallbackHub hub(90s, [&] { return now; });
  const QString s1 = hub.Register("C", "pc1", "cb1").secret;
  const QString s2 = hub.Register("C", "pc2", "cb2").secret;
  ASSERT_FALSE(s1.isEmpty());
  EXPECT_NE(s1, s2);
  EXPECT_EQ(hub.Register("C", "pc1", "cb1b", s1).secret, s1);  // more callbacks under the same secret
  EXPECT_EQ(hub.Broadcast("C", QJsonValue("1")), 3);
  EXPECT_EQ(hub.Broadcast("other", QJsonValue("1")), 0);
  now += 60s;
  EXPECT_EQ(hub.Poll("C", "pc1", s1, 0ms).messages.size(), 2);  // one per callback; pc1 is seen again
  now += 31s;
  // pc2 has not polled for 91 s and is forgotten; pc1 (31 s) is kept.
  EXPECT_EQ(hub.Broadcast("C", QJsonValue("2")), 2);
  EXPECT_FALSE(hub.Poll("C", "pc2", s2, 0ms).registered);
  EXPECT_EQ(hub.Poll("C", "pc1", s1, 0ms).messages.size(), 2);
  EXPECT_EQ(hub.ClientCount("C"), 1);

  // A client's backlog is bounded: the oldest messages go.
  TCallbackHub keep;
  const QString s = keep.Register("C", "pc1", "cb1").secret;
  for (int i = 0; i < TCallbackHub::MaxQueuedMessages + 5; ++i) keep.Broadcast("C", QJsonValue(QString::number(i)));
  const auto r = keep.Poll("C", "pc1", s, 0ms);
  ASSERT_EQ(r.messages.size(), TCallbackHub::MaxQueuedMessages);
  EXPECT_EQ(r.messages.first().toObject().value("arg"), QJsonValue(QStringLiteral("5")));
  EXPECT_EQ(r.messages.last().toObject().value("arg"), QJsonValue(QString::number(TCallbackHub::MaxQueuedMessages + 4)));
  // A message sent before a client registered is not its.
  const QString late = keep.Register("C", "pc3", "cb3").secret;
  EXPECT_TRUE(keep.Poll("C", "pc3", late, 0ms).messages.isEmpty());
  keep.Shutdown();
  EXPECT_FALSE(keep.Poll("C", "pc1", s, 1000ms).registered);
}

TEST(CallbackHubTest, AWaitingPollEndsOnABroadcastOnItsTimeOrWhenItsClientGoes) {
  TCallbackHub::Clock::time_point now{};
  TCallbackHub hub(90s, [&] { return now; });
  const QString s = hub.Register("C", "pc1", "cb1").secret;
  std::vector<TCallbackHub::TPollResult> got;
  auto done = [&](TCallbackHub::TPollResult r) { got.push_back(std::move(r)); };
  const uint64_t w = hub.StartPoll("C", "pc1", s, done);
  ASSERT_NE(w, 0u);
  EXPECT_TRUE(got.empty());
  now += 200s;  // a waiting client is never stale
  EXPECT_EQ(hub.DropStale(), 0);
  hub.Broadcast("C", QJsonValue("1"));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].messages.size(), 1);

  const uint64_t w2 = hub.StartPoll("C", "pc1", s, done);
  hub.EndPoll(w2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_TRUE(got[1].registered);
  EXPECT_TRUE(got[1].messages.isEmpty());
  hub.EndPoll(w2);  // a second end changes nothing
  EXPECT_EQ(got.size(), 2u);

  hub.StartPoll("C", "pc1", s, done);
  EXPECT_TRUE(hub.Unregister("C", "pc1", "cb1", s));
  ASSERT_EQ(got.size(), 3u);
  EXPECT_FALSE(got[2].registered);
  EXPECT_EQ(hub.WaitingPolls(), 0);
}

// A client carries the operator session its last registration or poll
// carried; the session ends with the last client that carries it, when it
// unregisters (not to register again) or is dropped as stale (then only if
// no server has seen it used since), never when the server's link is
// interrupted.
TEST(CallbackHubTest, ASessionEndsWithTheLastRegistrationThatCarriesIt) {
  TCallbackHub::Clock::time_point now{};
  TCallbackHub hub(90s, [&] { return now; });
  // A link recovery: the old id relinks, the new one carries the session.
  const QString a = hub.Register("C", "old", "cb", {}, {}, QStringLiteral("K1")).secret;
  EXPECT_TRUE(hub.Unregister("C", "old", "cb", a, true));
  const QString b = hub.Register("C", "new", "cb", {}, {}, QStringLiteral("K1")).secret;
  EXPECT_TRUE(hub.TakeEndedSessions().isEmpty());
  // A poll binds the session logged in since.
  const QString c = hub.Register("C", "pc2", "cb").secret;
  now += 60s;
  hub.Poll("C", "new", b, 0ms);  // no session named: the binding stays
  hub.Poll("C", "pc2", c, 0ms, QStringLiteral("K2"));
  hub.Register("C", "twin", "cb", {}, {}, QStringLiteral("K1"));
  now += 80s;
  hub.Poll("C", "new", b, 0ms);
  hub.Poll("C", "pc2", c, 0ms);
  // A stale twin goes without ending the session "new" carries too.
  now += 20s;
  EXPECT_EQ(hub.DropStale(), 1);
  EXPECT_TRUE(hub.TakeDroppedSessions().isEmpty());
  now += 91s;
  EXPECT_EQ(hub.DropStale(), 2);
  EXPECT_TRUE(hub.TakeEndedSessions().isEmpty());
  QStringList dropped = hub.TakeDroppedSessions();
  dropped.sort();
  EXPECT_EQ(dropped, (QStringList{"K1", "K2"}));
  EXPECT_TRUE(hub.TakeDroppedSessions().isEmpty());

  // A poll after a logout unbinds: the workstation's end then ends nothing.
  const QString e = hub.Register("C", "pc4", "cb", {}, {}, QStringLiteral("K4")).secret;
  hub.Poll("C", "pc4", e, 0ms, QString());
  EXPECT_TRUE(hub.Unregister("C", "pc4", "cb", e));
  EXPECT_TRUE(hub.TakeEndedSessions().isEmpty());
  // An interrupted link ends nothing; the workstation's end does.
  const QString d = hub.Register("C", "pc3", "cb", {}, {}, QStringLiteral("K3")).secret;
  hub.Interrupt();
  EXPECT_FALSE(hub.Poll("C", "pc3", d, 0ms).registered);
  EXPECT_TRUE(hub.TakeEndedSessions().isEmpty());
  const QString f = hub.Register("C", "pc3", "cb", {}, {}, QStringLiteral("K3")).secret;
  EXPECT_TRUE(hub.Unregister("C", "pc3", "cb", f));
  EXPECT_EQ(hub.TakeEndedSessions(), QStringList{"K3"});
}

}  // namespace
