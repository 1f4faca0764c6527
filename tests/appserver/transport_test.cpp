// Server methods through the real transport: the in-process server on a
// loopback port, TSQLConnection and TDBXCommand on the workstation side.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QScopeGuard>
#include <atomic>
#include <cstring>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "appserver/call_request.h"
#include "appserver/rule_registry.h"
#include "platform/data_packet.h"
#include "platform/dbx_error.h"
#include "platform/server_method_wire.h"
#include "tests/appserver/test_rules.h"
#include "tests/support/app_server_fixture.h"
#include "tests/support/raw_http_client.h"

namespace {

// The common settings of these tests. HoldOptions starts from them and then replaces
// registerRules, so whatever is added to the registration here has to be repeated there.
TAppServerFixture::Options TestOptions() {
  TAppServerFixture::Options o;
  o.registerRules = RegisterTestRules;
  return o;
}

class TransportTest : public ::testing::Test {
 protected:
  // Members are built in this order and destroyed in reverse, so the server is up before conn
  // opens and still exists when conn goes. GoogleTest makes a new fixture object for each TEST_F,
  // which is why a test may stop its server without disturbing the others.
  TAppServerFixture server{TestOptions()};
  std::unique_ptr<TSQLConnection> conn = server.Connect();
};

// Inputs take the ordinals from 0 in declared order and the return value takes the one after the
// last parameter: EchoText answers at 1, Add at 2.
TEST_F(TransportTest, EveryShortTypeGoesInAndComesBack) {
  {
    auto c = MakeCommand(*conn, "TTestRule.EchoText");
    // The quotes, the backslash and the line break need escapes in JSON, the apostrophe would end
    // a literal if the text were spliced into SQL, and the Chinese characters check the encoding.
    // All of it must come back unchanged.
    const QString text = QStringLiteral("岚舟 \"quoted\" \\ \n end ' OR 1=1 --");
    c->Parameters()->GetParameterByOrdinal(0)->Value()->SetWideString(text);
    c->ExecuteUpdate();
    EXPECT_EQ(c->Parameters()->GetParameterByOrdinal(1)->Value()->GetWideString(), text);
  }
  {
    auto c = MakeCommand(*conn, "TTestRule.Add");
    // 2147483646 + 1 lands exactly on the largest int, so the top of the range is covered without
    // an overflow in the rule.
    c->Parameters()->GetParameterByOrdinal(0)->Value()->SetInt32(INT32_MAX - 1);
    c->Parameters()->GetParameterByOrdinal(1)->Value()->SetInt32(1);
    c->ExecuteUpdate();
    EXPECT_EQ(c->Parameters()->GetParameterByOrdinal(2)->Value()->GetInt32(), INT32_MAX);
  }
  {
    auto c = MakeCommand(*conn, "TTestRule.Not");
    c->Parameters()->GetParameterByOrdinal(0)->Value()->SetBoolean(false);
    c->ExecuteUpdate();
    EXPECT_TRUE(c->Parameters()->GetParameterByOrdinal(1)->Value()->GetBoolean());
  }
  {
    auto c = MakeCommand(*conn, "TTestRule.Double");
    // Sixteen significant digits with the fourth decimal in use: doubled, the amount is exactly
    // 922337203685.4774. Rounding to fewer digits on the way in or out would change the result.
    c->Parameters()->GetParameterByOrdinal(0)->Value()->SetAsCurrency(Currency::parse("461168601842.7387"));
    c->ExecuteUpdate();
    EXPECT_EQ(c->Parameters()->GetParameterByOrdinal(1)->Value()->AsCurrency(), Currency::parse("922337203685.4774"));
  }
  {
    auto c = MakeCommand(*conn, "TTestRule.NextDay");
    // 2024 is a leap year, so one day after 28 February is the 29th, and the time must survive
    // down to the millisecond.
    const TDateTime dt = TDateTime::EncodeDateTime(2024, 2, 28, 13, 45, 30, 123);
    c->Parameters()->GetParameterByOrdinal(0)->Value()->SetAsDateTime(dt);
    c->ExecuteUpdate();
    EXPECT_EQ(c->Parameters()->GetParameterByOrdinal(1)->Value()->AsDateTime(),
              TDateTime::EncodeDateTime(2024, 2, 29, 13, 45, 30, 123));
  }
  {
    auto c = MakeCommand(*conn, "TTestRule.Half");
    // The input and the return value are of different kinds here. The result 3.5 has an exact
    // binary form, so EXPECT_EQ may compare the doubles directly.
    c->Parameters()->GetParameterByOrdinal(0)->Value()->SetInt32(7);
    c->ExecuteUpdate();
    EXPECT_EQ(c->Parameters()->GetParameterByOrdinal(1)->Value()->GetDouble(), 3.5);
  }
  {
    auto c = MakeCommand(*conn, "TTestRule.EchoPacket");
    const QByteArray packet = R"({"format":"wexo-packet","version":1,"fields":[{"name":"F_ID","type":"string"}],"rows":[["1"]]})";
    // A packet is handed over as a Variant of bytes and must come back as one. The ASSERT on the
    // type stops the test before toBytes and Parse would work on something else.
    c->Parameters()->GetParameterByOrdinal(0)->Value()->SetAsVariant(Variant(packet));
    c->ExecuteUpdate();
    const Variant back = c->Parameters()->GetParameterByOrdinal(1)->Value()->AsVariant();
    ASSERT_EQ(back.type(), TVarType::Bytes);
    EXPECT_EQ(TDataPacket::Parse(back.toBytes()).Rows.at(0).Values.at(0).toString(), QStringLiteral("1"));
  }
}

TEST_F(TransportTest, OutputsOfEveryKindAndNullPackets) {
  auto c = MakeCommand(*conn, "TTestRule.Outs");
  // Nothing is set before the call: a method with only out parameters needs no input, and the five
  // outputs are read at 0 to 4 in declared order.
  c->ExecuteUpdate();
  TDBXParameterList* p = c->Parameters();
  EXPECT_EQ(p->GetParameterByOrdinal(0)->Value()->GetInt32(), -7);
  EXPECT_TRUE(p->GetParameterByOrdinal(1)->Value()->GetBoolean());
  EXPECT_EQ(p->GetParameterByOrdinal(2)->Value()->AsCurrency(), Currency::parse("-12.3456"));
  EXPECT_EQ(p->GetParameterByOrdinal(3)->Value()->AsDateTime(), TDateTime::EncodeDateTime(2024, 2, 29, 23, 59, 59, 999));
  EXPECT_TRUE(p->GetParameterByOrdinal(4)->Value()->AsVariant().isNull());

  auto e = MakeCommand(*conn, "TTestRule.EchoPacket");
  // A null Variant and one that was never assigned are both accepted as a packet, and either comes
  // back as null.
  for (const Variant& in : {Variant::Null(), Variant()}) {
    e->Parameters()->GetParameterByOrdinal(0)->Value()->SetAsVariant(in);
    e->ExecuteUpdate();
    EXPECT_TRUE(e->Parameters()->GetParameterByOrdinal(1)->Value()->AsVariant().isNull());
  }
  // A getter of another kind than the value's is refused.
  EXPECT_THROW(p->GetParameterByOrdinal(0)->Value()->GetWideString(), TDBXError);
}

TEST_F(TransportTest, OutAndVarParametersSitAtTheirDeclaredOrdinals) {
  auto save = MakeCommand(*conn, "TTestRule.Save");
  // The expected message differs between the two passes, so an output left over from the first
  // call would show up in the second.
  for (bool flag : {true, false}) {
    // A second call sets the inputs again and reuses the prepared command.
    save->Parameters()->GetParameterByOrdinal(0)->Value()->SetAsVariant(Variant(QByteArray(
        R"({"format":"wexo-packet","version":1,"fields":[],"rows":[]})")));
    save->Parameters()->GetParameterByOrdinal(3)->Value()->SetBoolean(flag);
    save->ExecuteUpdate();
    // The packet has neither fields nor rows but is not null, so Save reports 0 and not -1. Save
    // returns nothing, hence ordinal 3 is its last input and no result follows it.
    EXPECT_EQ(save->Parameters()->GetParameterByOrdinal(1)->Value()->GetInt32(), 0);
    EXPECT_EQ(save->Parameters()->GetParameterByOrdinal(2)->Value()->GetWideString(),
              flag ? QStringLiteral("收款") : QStringLiteral("不收款"));
  }

  auto update = MakeCommand(*conn, "TTestRule.UpdateState");
  // The leading zeros survive only while the value stays text; a detour through a number would
  // give 123.
  update->Parameters()->GetParameterByOrdinal(0)->Value()->SetWideString("000123");
  update->Parameters()->GetParameterByOrdinal(1)->Value()->SetWideString(QStringLiteral("空闲"));
  update->ExecuteUpdate();
  EXPECT_EQ(update->Parameters()->GetParameterByOrdinal(2)->Value()->GetWideString(), QStringLiteral("000123:空闲"));
  // The out parameter counts like any other, so the returned bool comes after it, at 3.
  EXPECT_TRUE(update->Parameters()->GetParameterByOrdinal(3)->Value()->GetBoolean());

  auto upper = MakeCommand(*conn, "TTestRule.Upper");
  upper->Parameters()->GetParameterByOrdinal(0)->Value()->SetWideString("abc");
  upper->ExecuteUpdate();
  // A var parameter uses one ordinal for both directions: the answer replaces the input that was
  // set at 0.
  EXPECT_EQ(upper->Parameters()->GetParameterByOrdinal(0)->Value()->GetWideString(), QStringLiteral("ABC"));

  // A var string list: nil travels as null, a list comes back changed.
  auto list = MakeCommand(*conn, "TTestRule.AddItem");
  // The kind is passed along because a JSON null by itself does not say that a string list is
  // meant.
  list->Parameters()->GetParameterByOrdinal(0)->Value()->SetJSONValue(QJsonValue::Null, TDBXKind::StringList);
  list->ExecuteUpdate();
  EXPECT_EQ(list->Parameters()->GetParameterByOrdinal(0)->Value()->GetJSONValue().toArray(), QJsonArray{"new"});
  list->Parameters()->GetParameterByOrdinal(0)->Value()->SetJSONValue(QJsonArray{"a"}, TDBXKind::StringList);
  list->ExecuteUpdate();
  // The extra parentheses keep the preprocessor from taking the comma inside the braces for one
  // between macro arguments.
  EXPECT_EQ(list->Parameters()->GetParameterByOrdinal(0)->Value()->GetJSONValue().toArray(),
            (QJsonArray{"a", QStringLiteral("条目")}));
}

TEST_F(TransportTest, KeepAlivePingByParameterNames) {
  // RegisterTestRules does not add this class, so the fixture's server must bring it along. Its
  // inputs are found by name, the sum 1 + 2 = 3 sits behind them at ordinal 2, and an unknown name
  // throws instead of giving a null parameter.
  auto c = MakeCommand(*conn, "TConnectAliveRule.CheckSum");
  c->Parameters()->GetParameterByName("a")->Value()->SetInt32(1);
  c->Parameters()->GetParameterByName("b")->Value()->SetInt32(2);
  c->ExecuteUpdate();
  EXPECT_EQ(c->Parameters()->GetParameterByOrdinal(2)->Value()->GetInt32(), 3);
  EXPECT_EQ(c->Parameters()->GetParameterByOrdinal(2)->ParameterDirection(), TDBXParameterDirection::ReturnValue);
  EXPECT_THROW(c->Parameters()->GetParameterByName("c"), TDBXError);
}

// Holds a worker thread until the test lets every holder go.
class THoldRule : public TServerRule {
 public:
  using TServerRule::TServerRule;
  static void Register(TRuleRegistry& r) { r.Class<THoldRule>(QStringLiteral("THoldRule")).Method(u"Hold", &THoldRule::Hold); }
  // Counts itself in, then sleeps until Released. The wait gives up the mutex while asleep, so
  // several holders can be in here at once, each keeping its worker busy. The argument is returned
  // so that a test can add up the answers.
  int Hold(int a) {
    std::unique_lock lock(Mutex);
    ++Holding;
    // The test and the other holders sleep on the same condition variable. Waking just one could
    // pick a holder, which would go back to sleep and leave the test waiting.
    Wake.notify_all();
    Wake.wait(lock, [] { return Released; });
    return a;
  }
  // Static, because the server runs the rule objects and the test has no hold on them. Mutex
  // guards Holding and Released. Hold only ever counts up, so HoldOptions has to set the count
  // back.
  inline static std::mutex Mutex;
  inline static std::condition_variable Wake;
  inline static int Holding = 0;
  inline static bool Released = false;
};

// The test rules and THoldRule, nothing held yet.
TAppServerFixture::Options HoldOptions() {
  TAppServerFixture::Options o = TestOptions();
  // This replaces the registration that TestOptions put in, so RegisterTestRules has to be called
  // again for Add and the other test methods to be there.
  o.registerRules = [](TRuleRegistry& r) {
    RegisterTestRules(r);
    THoldRule::Register(r);
  };
  // No server runs with these options yet, so nothing is locked. Without the reset, a Released
  // left true by an earlier test would let Hold return at once.
  THoldRule::Holding = 0;
  THoldRule::Released = false;
  return o;
}

// The keep-alive ping is answered on the connection's own thread while every
// worker is held; another call waits for a worker.
TEST(QuickCallTest, PingAnsweredWhileEveryWorkerIsHeld) {
  TAppServerFixture::Options o = HoldOptions();
  // Two workers for two holders: once both are inside Hold, a call that needs a worker can only
  // wait.
  o.threads = 2;
  TAppServerFixture server(o);
  // Every connection is opened first (opening one asks a worker).
  std::vector<std::unique_ptr<TSQLConnection>> conns;
  // Two connections for the holders, one for the Add that has to wait and one for the ping.
  for (int i = 0; i < 4; ++i) conns.push_back(server.Connect());
  std::vector<std::thread> holders;
  std::atomic<int> held{0};
  // i is captured by value, since a thread may start only after the loop has moved on.
  for (int i = 0; i < 2; ++i)
    holders.emplace_back([&, i] {
      auto cmd = MakeCommand(*conns[size_t(i)], "THoldRule.Hold");
      cmd->Parameters()->GetParameterByOrdinal(0)->Value()->SetInt32(7);
      cmd->ExecuteUpdate();
      held += cmd->Parameters()->GetParameterByOrdinal(1)->Value()->GetInt32();
    });
  {
    std::unique_lock lock(THoldRule::Mutex);
    // The other calls may start only when both workers are known to be taken; otherwise Add could
    // still find a free one and finish early.
    ASSERT_TRUE(THoldRule::Wake.wait_for(lock, std::chrono::seconds(20), [] { return THoldRule::Holding == 2; }));
  }
  std::atomic<bool> added{false};
  std::thread other([&] {
    auto cmd = MakeCommand(*conns[2], "TTestRule.Add");
    cmd->Parameters()->GetParameterByOrdinal(0)->Value()->SetInt32(1);
    cmd->Parameters()->GetParameterByOrdinal(1)->Value()->SetInt32(2);
    cmd->ExecuteUpdate();
    // Set only once the answer has arrived, so false means that Add is still waiting.
    added = true;
  });
  auto ping = MakeCommand(*conns[3], "TConnectAliveRule.CheckSum");
  ping->Parameters()->GetParameterByOrdinal(0)->Value()->SetInt32(40);
  ping->Parameters()->GetParameterByOrdinal(1)->Value()->SetInt32(2);
  ping->ExecuteUpdate();
  EXPECT_EQ(ping->Parameters()->GetParameterByOrdinal(2)->Value()->GetInt32(), 42);
  // Must be checked before Released is set; from then on Add may finish at any moment. The ping's
  // 40 + 2 = 42 is already back by now, although no worker was free.
  EXPECT_FALSE(added.load());
  {
    // The flag changes under the mutex, so a holder cannot test it, find it false and then miss
    // the notify before it falls asleep.
    std::lock_guard lock(THoldRule::Mutex);
    THoldRule::Released = true;
  }
  THoldRule::Wake.notify_all();
  for (auto& t : holders) t.join();
  other.join();
  // Read after the joins, when both holders have added their answer: 7 + 7 = 14.
  EXPECT_EQ(held.load(), 14);
  EXPECT_TRUE(added.load());
}

// A connection whose call a worker answered serves its next request, then
// is closed after the idle time-out: alone, and while another call runs
// (the worker then starts the wait for the next request itself).
TEST(QuickCallTest, AfterAWorkersAnswerTheConnectionServesTheNextRequestThenIdlesOut) {
  using namespace std::chrono_literals;
  for (const bool othersRunning : {false, true}) {
    SCOPED_TRACE(othersRunning ? "another call running" : "alone");
    TAppServerFixture::Options o = HoldOptions();
    // One second for both time-outs, so that the idle close comes well within the ten seconds the
    // client waits for it below.
    o.adjust = [](TAppServerSettings& s) {
      s.headerTimeoutMs = 1000;
      s.keepAliveMs = 1000;
    };
    TAppServerFixture server(o);
    // The order of these locals matters. They are destroyed in reverse, so the guard lets the
    // holder go and joins it first, then the thread object and its connection go, and the server
    // last.
    std::unique_ptr<TSQLConnection> holding;
    std::thread holder;
    // Also runs when an ASSERT leaves the test early. Without it a thread that is still joinable
    // would be destroyed, which ends the whole program, and the held call would never be let go.
    const auto release = qScopeGuard([&] {
      {
        std::lock_guard lock(THoldRule::Mutex);
        THoldRule::Released = true;
      }
      THoldRule::Wake.notify_all();
      if (holder.joinable()) holder.join();
    });
    if (othersRunning) {
      holding = server.Connect();
      holder = std::thread([&] {
        auto cmd = MakeCommand(*holding, "THoldRule.Hold");
        cmd->Parameters()->GetParameterByOrdinal(0)->Value()->SetInt32(1);
        cmd->ExecuteUpdate();
      });
      std::unique_lock lock(THoldRule::Mutex);
      // The requests below must begin while the other call is really running; otherwise this round
      // would test the same case as the first.
      ASSERT_TRUE(THoldRule::Wake.wait_for(lock, 20s, [] { return THoldRule::Holding == 1; }));
    }
    // A raw client keeps to one socket and can see the server close it. TSQLConnection would hide
    // that, since it carries on over a new socket.
    TRawHttpClient c(server.Port());
    // Each parameter carries its ordinal in o and its value in v, so this is Add(2, 3) and the
    // answer must contain "v":5.
    const std::string add = R"({"class":"TTestRule","method":"Add","params":[{"o":0,"v":2},{"o":1,"v":3}]})";
    // The second and third rounds are the point here: they go out on a connection whose previous
    // answer came from a worker.
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(c.Send(TRawHttpClient::Post("/datasnap/call", add,
                                              TRawHttpClient::BasicAuth(server.User(), server.Password()))));
      const std::string answer = c.ReadAnswer();
      EXPECT_EQ(TRawHttpClient::Status(answer), 200) << answer;
      EXPECT_NE(answer.find(R"("v":5)"), std::string::npos) << answer;
    }
    // The clock starts after the last answer has been read, which is a little later than the
    // server starts its own wait. The measured time can therefore fall short of 1000 ms, and the
    // lower bound is 900.
    const auto idle = std::chrono::steady_clock::now();
    EXPECT_TRUE(c.ClosedByPeer(10s));
    EXPECT_GE(std::chrono::steady_clock::now() - idle, 900ms);
  }
}

TEST_F(TransportTest, FailuresCarryTheServersText) {
  struct Case {
    const char* method;
    const char* text;
  };
  // The cases fail at different stages: the class or method is not found, the method throws, its
  // infinite result cannot be written, or an input was never set. A server error has to reach the
  // caller with its text in each of them.
  for (const Case& k : {Case{"TTestRule.Missing", "Server method TTestRule.Missing not found"},
                        Case{"TNoSuchRule.Save", "Server class TNoSuchRule not found"},
                        Case{"TTestRule.Fail", "库存不足: 测试错误"},
                        Case{"TTestRule.NotAPacket", "not a finite number"},
                        Case{"TTestRule.Add", "Parameter 0 (p0) of TTestRule.Add is missing"}}) {
    // Stands outside the try: preparing a command for an unknown class or method does not fail,
    // the error comes with ExecuteUpdate.
    auto c = MakeCommand(*conn, k.method);
    try {
      c->ExecuteUpdate();
      ADD_FAILURE() << k.method << " did not fail";
    } catch (const TDBXError& e) {
      EXPECT_TRUE(e.Message().contains(QString::fromUtf8(k.text))) << e.Message().toStdString();
      // The server did answer, so the error must not be of the network class. Code that catches
      // TDBXNetworkError would otherwise take a refused call for a lost connection.
      EXPECT_EQ(dynamic_cast<const TDBXNetworkError*>(&e), nullptr);
    }
  }
  // A wrong command type or text is refused before anything is sent.
  std::unique_ptr<TDBXCommand> c(conn->DBXConnection()->CreateCommand());
  c->CommandType = QStringLiteral("Dbx.SQL");
  c->Text = QStringLiteral("TTestRule.Add");
  EXPECT_THROW(c->Prepare(), TDBXError);
  c->CommandType = QString::fromUtf16(TDBXCommand::ServerMethodType);
  // The command type is right this time; the text is refused because it is not of the form
  // class.method.
  c->Text = QStringLiteral("select * from T_ITEM");
  EXPECT_THROW(c->Prepare(), TDBXError);
}

TEST_F(TransportTest, RefusedLoginAndUnreachableServer) {
  TSQLConnection bad;
  // The list is filled with valid settings first and then only the password is replaced, so
  // nothing else can be the reason for the refusal.
  server.FillParams(bad.Params);
  bad.Params.SetValue("DSAuthenticationPassword", "wrong");
  try {
    bad.Open();
    FAIL() << "a wrong password was accepted";
  } catch (const TDBXError& e) {
    EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Authentication manager rejected user credentials")));
  }
  // A failed Open leaves nothing half open: no connected state and no driver connection to create
  // commands on.
  EXPECT_FALSE(bad.Connected());
  EXPECT_EQ(bad.DBXConnection(), nullptr);

  TSQLConnection gone;
  // The parameters are taken while the server still runs, so gone aims at a port that was in use
  // until the Stop.
  server.FillParams(gone.Params);
  server.Stop();
  try {
    gone.Open();
    FAIL() << "connected to a stopped server";
  } catch (const TDBXNetworkError& e) {
    EXPECT_EQ(e.SocketError(), 10061);
    EXPECT_TRUE(e.Message().toUpper().contains("SOCKET ERROR # 10061"));
  }
}

// A worker writes what the socket takes of its answer; the rest of one far
// larger than the socket's buffers follows from the I/O thread, and the
// connection carries the next call.
TEST_F(TransportTest, AnAnswerLargerThanTheSocketTakesAtOnceComesBackWhole) {
  QString text;
  // size() counts UTF-16 units, so the text is longer still in UTF-8, where each Chinese character
  // takes three bytes. The running number makes every line different, so a piece that is lost,
  // repeated or out of place changes the result.
  for (int i = 0; text.size() < 6 * 1024 * 1024; ++i) text += QStringLiteral("房间 %1 \"足浴\"\n").arg(i);
  auto t = MakeCommand(*conn, "TTestRule.EchoText");
  // The short text goes over the same connection right after the long one. Bytes left over from
  // the first answer would be read as the start of the second.
  for (const QString& sent : {text, QStringLiteral("短")}) {
    t->Parameters()->GetParameterByOrdinal(0)->Value()->SetWideString(sent);
    t->ExecuteUpdate();
    EXPECT_EQ(t->Parameters()->GetParameterByOrdinal(1)->Value()->GetWideString(), sent);
  }
}

TEST_F(TransportTest, ServerStoppedAndStartedUnderAConnectedClient) {
  auto c = MakeCommand(*conn, "TTestRule.Add");
  // Sets both inputs again for each call, because the same prepared command is used before, during
  // and after the stop.
  auto call = [&](int a) {
    c->Parameters()->GetParameterByOrdinal(0)->Value()->SetInt32(a);
    c->Parameters()->GetParameterByOrdinal(1)->Value()->SetInt32(1);
    c->ExecuteUpdate();
    return c->Parameters()->GetParameterByOrdinal(2)->Value()->GetInt32();
  };
  EXPECT_EQ(call(1), 2);
  server.Stop();
  EXPECT_THROW(call(2), TDBXNetworkError);
  // The client is neither told of the restart nor opened again, so the server has to come back
  // where conn already looks for it.
  server.Start();
  // The same connection and command carry on over a new socket.
  EXPECT_EQ(call(3), 4);
  EXPECT_TRUE(conn->Connected());
}

// Threads call on their own connections, back to back and at every pace:
// while a worker waits awake for the next call, just as it gives up and goes
// to sleep, long after; each call is answered, none waits for another to
// wake a worker.
TEST_F(TransportTest, ThreadsCallOnTheirOwnConnections) {
  struct TCase {
    const char* name;
    int threads, calls;
    // Microseconds to sleep before a call, worked out from the thread and call numbers so that
    // every run has the same pauses. In the second case thread 3 sleeps (291 + 1060) % 700 = 651
    // before its call 20.
    int (*pauseUs)(int thread, int call);
  } cases[] = {
      {"back to back", 6, 40, [](int, int) { return 0; }},
      {"at every pace", 4, 60, [](int t, int i) { return (t * 97 + i * 53) % 700; }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < c.threads; ++t)
      threads.emplace_back([&, t] {
        // An exception that leaves a thread's function ends the whole program, so it is counted as
        // a failure here. The calls this thread still had to make are then skipped.
        try {
          auto own = server.Connect();
          auto add = MakeCommand(*own, "TTestRule.Add");
          for (int i = 0; i < c.calls; ++i) {
            std::this_thread::sleep_for(std::chrono::microseconds(c.pauseUs(t, i)));
            add->Parameters()->GetParameterByOrdinal(0)->Value()->SetInt32(t * 1000);
            add->Parameters()->GetParameterByOrdinal(1)->Value()->SetInt32(i);
            add->ExecuteUpdate();
            // i stays below 1000, so each sum belongs to one thread and one call: thread 2 expects
            // 2005 from its call 5. An answer delivered to the wrong caller would be noticed.
            if (add->Parameters()->GetParameterByOrdinal(2)->Value()->GetInt32() != t * 1000 + i) ++failures;
          }
        } catch (const std::exception&) {
          ++failures;
        }
      });
    // failures is read only after every thread has ended, and the threads use c and server by
    // reference, so neither may go away before the joins.
    for (auto& t : threads) t.join();
    EXPECT_EQ(failures.load(), 0);
  }
}

// Packets and texts travel as their own text; what the client reads back is
// what a document would have given.
TEST_F(TransportTest, BigPacketsTextsAndOtherBytesComeBackWhole) {
  QString text;
  for (int i = 0; i < 2000; ++i) text += QStringLiteral("{\"F_ID\":\"%1\",\"名\":\"房\\t\\u00e9\"},\n").arg(i);
  auto t = MakeCommand(*conn, "TTestRule.EchoText");
  t->Parameters()->GetParameterByOrdinal(0)->Value()->SetWideString(text);
  t->ExecuteUpdate();
  EXPECT_EQ(t->Parameters()->GetParameterByOrdinal(1)->Value()->GetWideString(), text);

  TDataPacket big;
  big.Fields = {{QStringLiteral("F_ID"), ftString, 20}, {QStringLiteral("F_NAME"), ftString, 40}};
  for (int i = 0; i < 3000; ++i) {
    TPacketRow row;
    // Each name holds quotes, a backslash and a line break, so every row needs escapes inside the
    // packet's own JSON.
    row.Values = {Variant(QString::number(i)), Variant(QStringLiteral("技师 \"%1\" \\ \n").arg(i))};
    big.Rows.push_back(row);
  }
  auto c = MakeCommand(*conn, "TTestRule.EchoPacket");
  c->Parameters()->GetParameterByOrdinal(0)->Value()->SetAsVariant(Variant(big.ToJson()));
  c->ExecuteUpdate();
  const TDataPacket back = TDataPacket::Parse(c->Parameters()->GetParameterByOrdinal(1)->Value()->AsVariant().toBytes());
  // An ASSERT, because the rows are indexed next and a short packet would be read past its end.
  ASSERT_EQ(back.Rows.size(), big.Rows.size());
  for (size_t i : {size_t(0), size_t(1234), big.Rows.size() - 1})
    EXPECT_EQ(back.Rows[i].Values.at(1).toString(), big.Rows[i].Values.at(1).toString()) << i;
  // Bytes that are not a JSON object come back as they went.
  for (const QByteArray& bytes : {QByteArray("\x01\x02 not json \xff"),
                                  QByteArray("{\"format\":\"wexo-packet\",\"bad\":\"\xc0\xaf\"}")}) {
    // The first value is no JSON at all. The second begins like a packet but contains \xc0\xaf,
    // which is not valid UTF-8. Sending either as JSON text would fail or change bytes, so the
    // comparison is on the raw bytes.
    c->Parameters()->GetParameterByOrdinal(0)->Value()->SetAsVariant(Variant(bytes));
    c->ExecuteUpdate();
    EXPECT_EQ(c->Parameters()->GetParameterByOrdinal(1)->Value()->AsVariant().toBytes(), bytes) << bytes.toStdString();
  }
}

TEST(WireTextTest, OnlyStrictJsonObjectsTravelAsThemselves) {
  // Besides grammar, the table covers UTF-8: \xc0\xaf is an overlong form, \xed\xa0\x80 an encoded
  // surrogate and \xe5\xb2 a character cut short, and all three are refused. A raw control byte is
  // refused inside a string, while \x7f is allowed. The 2000 open brackets check that deep nesting
  // ends in a plain false.
  const std::pair<QByteArray, bool> cases[] = {
      {R"({})", true},
      {" {\"a\" : [1, -0.5e+3, true, false, null, {\"b\":\"\\u4e2d\\n\\\"\"}]}\r\n", true},
      {"{\"名\":\"岚舟 \xf0\x9f\x98\x80\"}", true},
      {R"([1])", false},
      {R"({"a":1} x)", false},
      {R"({"a":01})", false},
      {R"({"a":1.})", false},
      {R"({"a":"\x"})", false},
      {"{\"a\":\"\x01\"}", false},
      {"{\"a\":\"\xc0\xaf\"}", false},
      {"{\"a\":\"\xed\xa0\x80\"}", false},
      {"{\"a\":\"\xe5\xb2\"}", false},
      {R"({"a":1,})", false},
      {R"({"a" 1})", false},
      {R"({"a":[1,]})", false},
      {R"({"a":tru})", false},
      {QByteArray(2000, '[').prepend("{\"a\":"), false},
      // Numbers the document reader refuses: beyond a double, or so small
      // they become zero; a subnormal one and a zero with any exponent pass.
      {R"({"a":1e400})", false},
      {R"({"a":-1.7976931348623159e308})", false},
      {R"({"a":1e-400})", false},
      {R"({"a":3e-324,"b":0e-400,"c":1.7976931348623157e308})", true},
      // Long strings, read eight bytes at a time up to the first byte that
      // needs a look of its own.
      {"{\"a\":\"" + QByteArray(40, 'x') + "\x7f\"}", true},
      {"{\"a\":\"" + QByteArray(17, 'x') + "\x01" + QByteArray(20, 'x') + "\"}", false},
      {"{\"a\":\"" + QByteArray(12, 'x') + "\\\"" + QByteArray(20, 'x') + "\"}", true},
      {"{\"a\":\"" + QByteArray(12, 'x') + "\\q" + QByteArray(20, 'x') + "\"}", false},
      {"{\"a\":\"" + QByteArray(16, 'x') + "岚舟" + QByteArray(9, 'x') + "\"}", true},
      {"{\"a\":\"" + QByteArray(9, 'x') + "\xc0\xaf" + QByteArray(9, 'x') + "\"}", false},
      {"{\"a\":\"" + QByteArray(30, 'x'), false},
      {"{\"a\":\"" + QByteArray(15, 'x') + "\x1f\"}", false},
      {"{\"a\":\"" + QByteArray(31, 'x') + "\x80" + QByteArray(20, 'x') + "\"}", false},
      {"{\"a\":\"" + QByteArray(20, 'x') + "岚舟岚舟" + QByteArray(20, 'x') + "\"}", true},
      // Arrays of values, with and without white space between them.
      {"{\"a\":[ \"x\" , null ,[ ] ,\"\" ,1 ,[\"y\",null]]}", true},
      {"{\"a\":[\"x\"\n,\n\"y\"\t]}", true},
      {R"({"a":["x",,"y"]})", false},
      {R"({"a":[,"x"]})", false},
      {R"({"a":["x" "y"]})", false},
      {R"({"a":[null,nul]})", false},
      {R"({"a":[null ,]})", false},
      {R"({"a":["x")", false},
      {R"({"a":["x",)", false},
  };
  // Counted from the start of the string, the run lengths move the odd byte through the eight-byte
  // blocks: after 12 letters it is the fifth byte of the second block, after 15 the last of that
  // block, after 16 the first of the third, after 31 the last of the fourth.
  for (const auto& [text, valid] : cases) {
    EXPECT_EQ(ServerMethodWire::IsJsonObject(text), valid) << text.left(60).toStdString();
    // Checked in one direction only: whatever is accepted must be an object for Qt's reader too. A
    // refused text is not compared, so the check may be stricter than Qt.
    if (valid) {
      EXPECT_TRUE(QJsonDocument::fromJson(text).isObject()) << text.toStdString();
    }
  }
}

TEST(WireTextTest, AnswersReadAsTheirDocumentWouldBe) {
  const QByteArray answer =
      R"({"x":[1],"params":[{"o":0,"t":"int32","v":5},{"o":1,"t":"packet","v":{"rows":[],"fields":[]}},)"
      R"({"o":2,"t":"text","v":"a\"b\\c\/d\n\u4e2d岚"},{"o":3,"t":"dataset","v":{"k":[1,2]}},7,)"
      R"({"v":{"a":1},"o":4,"t":"packet"}]})";
  std::vector<ServerMethodWire::TAnswerParam> params;
  ASSERT_TRUE(ServerMethodWire::ReadCallAnswer(answer, &params));
  // The bare 7 is no object but keeps its place, with an empty Object. The last packet is
  // therefore at index 5 although its o is 4.
  ASSERT_EQ(params.size(), 6u);
  const QJsonArray document = QJsonDocument::fromJson(answer).object().value(QStringLiteral("params")).toArray();
  for (int i : {0, 3, 4}) EXPECT_EQ(params[size_t(i)].Object, document.at(i).toObject()) << i;
  // Packet texts are the answer's own characters, with rows still ahead of fields. An object
  // written out again by Qt would have its keys sorted.
  EXPECT_EQ(params[1].PacketText, QByteArray(R"({"rows":[],"fields":[]})"));
  EXPECT_EQ(params[5].PacketText, QByteArray(R"({"a":1})"));
  // In this element v comes before o and t, so its kind is known only after the value has been
  // passed. It must be recognised as a packet all the same.
  EXPECT_EQ(params[5].Object.value(QStringLiteral("o")).toInt(), 4);
  ASSERT_TRUE(params[2].HasText);
  EXPECT_EQ(params[2].Text, document.at(2).toObject().value(QStringLiteral("v")).toString());

  // A member without a value, an array at the top and a second object after the first: each spoils
  // the whole answer, even where its params could be read.
  for (const char* bad : {R"({"params":[{"o":0,"t":"packet","v":{"a":}}]})", R"([{"params":[]}])", R"({"params":[]}{})"})
    EXPECT_FALSE(ServerMethodWire::ReadCallAnswer(bad, &params)) << bad;
  // A "params" that is not an array is no error; it reads as no parameters.
  ASSERT_TRUE(ServerMethodWire::ReadCallAnswer(R"({"params":{"o":0}})", &params));
  EXPECT_TRUE(params.empty());
  // The last "params" counts, as in the document.
  ASSERT_TRUE(ServerMethodWire::ReadCallAnswer(R"({"params":[{"o":0}],"params":2})", &params));
  EXPECT_TRUE(params.empty());
  // The two elements of the first array must be dropped, not added to: one parameter remains, with
  // o = 3.
  ASSERT_TRUE(ServerMethodWire::ReadCallAnswer(R"({"params":[1,2],"params":[{"o":3}]})", &params));
  ASSERT_EQ(params.size(), 1u);
  EXPECT_EQ(params[0].Object.value(QStringLiteral("o")).toInt(), 3);
}

TEST(WireTextTest, PlainValuesAreWrittenAsTheirDocument) {
  const QString texts[] = {QString(), QStringLiteral(""), QStringLiteral("\"\\/\"\\"), QStringLiteral("[{\"F_ID\":\"001-R101\",\"F_State\":\"使用中\"}]"),
                           QStringLiteral("tab\there"), QString(QChar(0x7f)) + QStringLiteral("é€"), QStringLiteral("😀 a pair"),
                           QString(QChar(0xd800)) + QStringLiteral(" alone"), QString(QChar(0x1f)), QStringLiteral("\\u0041")};
  // The first twelve places are for the values set one by one below; the texts follow from index
  // 12.
  std::vector<TDBXValue> values(12 + std::size(texts));
  for (size_t i = 0; i < std::size(texts); ++i) values[12 + i].SetWideString(texts[i]);
  values[0].SetInt32(0);
  // Written as a subtraction because 2147483648 does not fit an int, so the plain negative literal
  // would have a wider type.
  values[1].SetInt32(-2147483647 - 1);
  values[2].SetInt32(2147483647);
  values[3].SetBoolean(true);
  values[4].SetBoolean(false);
  values[5].SetAsCurrency(Currency::parse("-1234567.0625"));
  values[6].SetAsCurrency(Currency::parse("0"));
  values[7].SetNull();
  values[8].SetAsVariant(Variant::Null());
  values[9].SetWideString(QStringLiteral("a\"b\n岚"));
  values[10].SetDouble(-0.5);
  // values[11]: never assigned
  for (int i = 0; i < int(values.size()); ++i) {
    // Multiplying by 1000 gives ordinals of different lengths, from 0 up to 21000, so more than
    // single digits are written.
    QJsonObject o{{QStringLiteral("o"), i * 1000}};
    values[size_t(i)].WriteWire(&o);
    // The match is byte for byte. QJsonObject keeps its keys sorted, so WireText has to write its
    // members in that same order.
    EXPECT_EQ(values[size_t(i)].WireText(i * 1000), QJsonDocument(o).toJson(QJsonDocument::Compact)) << i;
  }
}

// A call of plain parameters, read without a document, decodes to what the
// document gives: the same values or the same error.
TEST(WireTextTest, PlainCallsDecodeAsTheirDocument) {
  // One parameter of each mode and several kinds. oOut is an output, so a call may leave ordinal 3
  // out.
  const std::vector<TRuleParamInfo> params = {{QStringLiteral("aText"), TDBXKind::Text, TRuleParamMode::In},
                                              {QStringLiteral("aCount"), TDBXKind::Int32, TRuleParamMode::Var},
                                              {QStringLiteral("aMoney"), TDBXKind::Money, TRuleParamMode::In},
                                              {QStringLiteral("oOut"), TDBXKind::Bool, TRuleParamMode::Out},
                                              {QStringLiteral("aWhen"), TDBXKind::DateTime, TRuleParamMode::In}};
  const char* const head = R"({"class":"TR","method":"M","params":[)";
  // The bodies vary the order of members, leave out or misstate the type, give ordinals as text,
  // as a fraction, twice or not at all, use numbers such as 1.5 and 3000000000 for an Int32, and
  // write keys with escapes. The test does not say which ones decode, only that both ways agree.
  const char* const bodies[] = {
      R"({"o":0,"t":"text","v":"a\"b\\c\/d\n\u4e2d岚"},{"o":1,"v":-7},{"o":2,"v":"12.50"},{"o":4,"v":45000.25}]})",
      R"({"o":4,"v":1e3},{"o":2,"t":"money","v":"-0.0001"},{"o":1,"v":2147483647},{"o":0,"v":""},{"o":3,"v":true},{"o":5,"v":1}]})",
      R"({"o":0,"v":"x"},{"o":1,"v":1.5},{"o":2,"v":"1"},{"o":4,"v":1}]})",
      R"({"o":0,"v":"x"},{"o":1,"v":3000000000},{"o":2,"v":"1"},{"o":4,"v":1}]})",
      R"({"o":0,"v":"x"},{"o":1,"v":-0},{"o":2,"v":"1"},{"o":4,"v":1}]})",
      R"({"o":0,"v":"x"},{"o":1,"v":1},{"o":2,"v":"1"},{"o":4,"v":1},{"o":1,"v":2}]})",
      R"({"o":0,"v":null},{"o":1,"v":1},{"o":2,"v":"1"},{"o":4,"v":1}]})",
      R"({"o":0,"t":"int32","v":"x"}]})",
      R"({"o":0,"t":"nope","v":"x"}]})",
      R"({"o":"0","v":"x"}]})",
      R"({"o":0.5,"v":"x"}]})",
      R"({"v":"x"}]})",
      R"({"o":0,"v":"x"},{"o":1,"v":1},{"o":2,"v":12.5},{"o":4,"v":1}]})",
      R"({"o":0,"v":"x"},{"o":1,"v":1},{"o":2,"v":"1"}]})",
      R"({"o":0,"v":"x","extra":{"a":[1]}},{"o":1,"v":1,"t":"int32"},{"o":2,"v":"1"},{"o":4,"v":1}],"more":[true]})",
      R"({"\u006f":0,"t":"t\u0065xt","v":"x"},{"o":1,"t":"int32 ","v":1},{"o":2,"t":"money","v":"1"},{"o":4,"v":1}]})",
      R"({"o":0,"t":"text","v":"x"},{"o":1,"t":"int3","v":1},{"o":2,"v":"1"},{"o":4,"t":"","v":1}]})",
  };
  for (const char* tail : bodies) {
    const std::string body = std::string(head) + tail;
    QString cls, method;
    std::vector<ServerMethodWire::TParamMembers> items;
    // Reading only takes the call apart, so it succeeds for each of these bodies, even where a
    // value does not suit its parameter. Judging the values is left to DecodeParams.
    ASSERT_TRUE(ServerMethodWire::ReadPlainCall(body.data(), body.data() + body.size(), &cls, &method, &items)) << body;
    EXPECT_EQ(cls, QStringLiteral("TR"));
    EXPECT_EQ(method, QStringLiteral("M"));
    const QJsonObject document = QJsonDocument::fromJson(QByteArray::fromStdString(body)).object();
    std::vector<TDBXValue> plain, read;
    QString plainError, readError;
    const bool plainOk = CallRequest::DecodeParams(items, params, QStringLiteral("TR.M"), &plain, &plainError);
    const bool readOk = CallRequest::DecodeParams(document, params, QStringLiteral("TR.M"), &read, &readError);
    EXPECT_EQ(plainOk, readOk) << body;
    // The wording must match too, so a caller cannot tell from an error which of the two ways read
    // the call.
    EXPECT_EQ(plainError, readError) << body;
    ASSERT_EQ(plain.size(), read.size());
    for (size_t i = 0; i < read.size(); ++i)
      EXPECT_EQ(plain[i].WireText(int(i)), read[i].WireText(int(i))) << body << " #" << i;
  }
  // Anything else is left to the document.
  for (const char* other : {R"({"class":"TR","method":"M","params":[{"o":0,"v":{"a":1}}]})",
                            R"({"class":"TR","method":"M","params":[{"o":0,"v":[1]}]})",
                            R"({"class":"TR","method":"M","params":[{"o":0,"v":1,"v":2}]})",
                            R"({"class":"TR","class":"TR","method":"M"})", R"({"class":"TR","method":"M","params":[7]})",
                            R"({"class":"TR","method":"M","params":{}})", R"({"class":1,"method":"M"})",
                            R"({"method":"M"})", R"({"class":"TR","method":"M"} x)", R"({"class":"TR","method":"M",)"}) {
    QString cls, method;
    std::vector<ServerMethodWire::TParamMembers> items;
    // False means that the call is not handled this way, not that it is wrong: "params":{} is
    // valid JSON, while the text with a trailing x is not. The document reader then decides.
    EXPECT_FALSE(ServerMethodWire::ReadPlainCall(other, other + strlen(other), &cls, &method, &items)) << other;
  }
}

// A packet parameter of a call is read as its own text, whatever its
// spacing; it decodes to the object its document holds. Any other object
// value is left to the document.
TEST(WireTextTest, CallPacketsAreReadAsTheirOwnText) {
  const std::vector<TRuleParamInfo> params = {{QStringLiteral("aData"), TDBXKind::Packet, TRuleParamMode::In},
                                              {QStringLiteral("aCount"), TDBXKind::Int32, TRuleParamMode::In}};
  const char* const head = R"({"class":"TR","method":"M","params":[)";
  const struct {
    const char* tail;
    const char* packet;  // the text the packet parameter holds
  } cases[] = {
      {R"({"o":0,"t":"packet","v":{"fields":[{"name":"F_ID","type":"string"}],"rows":[["岚"]]}},{"o":1,"v":2}]})",
       R"({"fields":[{"name":"F_ID","type":"string"}],"rows":[["岚"]]})"},
      {R"({"v": { "a" : [1, 2.50, "x\u4e2d"], "a": {} } ,"t":"packet","o":0},{"o":1,"v":2}]})",
       R"({ "a" : [1, 2.50, "x\u4e2d"], "a": {} })"},
      {R"({"o":0,"t":"packet","v":{}},{"o":1,"v":2}]})", "{}"},
      {R"({"o":0,"t":"p\u0061cket","v":{"a":1}},{"\u006f":1,"v":2}]})", R"({"a":1})"},
  };
  for (const auto& c : cases) {
    const std::string body = std::string(head) + c.tail;
    QString cls, method;
    std::vector<ServerMethodWire::TParamMembers> items;
    ASSERT_TRUE(ServerMethodWire::ReadPlainCall(body.data(), body.data() + body.size(), &cls, &method, &items)) << body;
    std::vector<TDBXValue> plain, read;
    QString plainError, readError;
    ASSERT_TRUE(CallRequest::DecodeParams(items, params, QStringLiteral("TR.M"), &plain, &plainError)) << body;
    ASSERT_TRUE(CallRequest::DecodeParams(QJsonDocument::fromJson(QByteArray::fromStdString(body)).object(), params,
                                          QStringLiteral("TR.M"), &read, &readError))
        << body;
    const QByteArray text = plain[0].AsVariant().toBytes();
    // Byte for byte the text that was sent, including its spaces, the 2.50 and the repeated key.
    EXPECT_EQ(text, QByteArray(c.packet)) << body;
    // Compared as parsed documents, because the document's way no longer has the original text:
    // spacing is gone, and of the two "a" members only the last is left.
    EXPECT_EQ(QJsonDocument::fromJson(text), QJsonDocument::fromJson(read[0].AsVariant().toBytes())) << body;
    // The count follows the packet in the body, so a wrong end of the packet would spoil it.
    EXPECT_EQ(plain[1].GetInt32(), 2);
  }
  // A packet where the method declares another kind fails as in the document.
  const std::vector<TRuleParamInfo> counted = {{QStringLiteral("aCount"), TDBXKind::Int32, TRuleParamMode::In}};
  const std::string mistyped = std::string(head) + R"({"o":0,"t":"packet","v":{"rows":[]}}]})";
  QString cls, method, plainError, readError;
  std::vector<ServerMethodWire::TParamMembers> items;
  // Still readable as a plain call: the clash between the packet and the declared Int32 comes up
  // only when the parameters are decoded.
  ASSERT_TRUE(ServerMethodWire::ReadPlainCall(mistyped.data(), mistyped.data() + mistyped.size(), &cls, &method, &items));
  std::vector<TDBXValue> plain, read;
  EXPECT_FALSE(CallRequest::DecodeParams(items, counted, QStringLiteral("TR.M"), &plain, &plainError));
  EXPECT_FALSE(CallRequest::DecodeParams(QJsonDocument::fromJson(QByteArray::fromStdString(mistyped)).object(), counted,
                                         QStringLiteral("TR.M"), &read, &readError));
  EXPECT_EQ(plainError, readError);
  for (const char* other : {R"({"o":0,"t":"text","v":{"a":1}})", R"({"o":0,"t":"packet","v":{"a":}})",
                            R"({"o":0,"t":"packet","v":{"a":1},"v":{}})", R"({"o":0,"t":["packet"],"v":{}})"}) {
    // An object under another type, a broken object, v given twice and a type that is no string;
    // the closing brackets are added here, so the parameter alone causes the refusal.
    const std::string body = std::string(head) + other + "]}";
    EXPECT_FALSE(ServerMethodWire::ReadPlainCall(body.data(), body.data() + body.size(), &cls, &method, &items)) << body;
  }
}

// An answer read without objects: each plain parameter's members as its
// document holds them, any other parameter as before.
TEST(WireTextTest, PlainAnswersReadAsTheirDocument) {
  const QByteArray answer =
      R"({"params":[{"o":0,"t":"int32","v":-5},{"o":1,"t":"text","v":"a\"\u4e2d岚"},{"t":"bool","o":2,"v":false},)"
      R"({"o":3,"t":"packet","v":{"rows":[]}},{"o":4,"t":"money","v":"1.5000","x":null},{"o":5,"t":"double","v":2.5e-3}]})";
  std::vector<ServerMethodWire::TAnswerParam> params;
  // The last argument, false, asks for plain parameters without a QJsonObject each; their members
  // then stand in Members.
  ASSERT_TRUE(ServerMethodWire::ReadCallAnswer(answer, &params, false));
  ASSERT_EQ(params.size(), 6u);
  const QJsonArray document = QJsonDocument::fromJson(answer).object().value(QStringLiteral("params")).toArray();
  // Index 3 is left out because it is the packet, checked below. Index 4 has an extra member x and
  // still counts as plain.
  for (int i : {0, 1, 2, 4, 5}) {
    const QJsonObject o = document.at(i).toObject();
    const ServerMethodWire::TAnswerParam& p = params[size_t(i)];
    ASSERT_TRUE(p.Plain) << i;
    EXPECT_EQ(p.Members.O, o.value(QStringLiteral("o"))) << i;
    EXPECT_EQ(p.Members.T, o.value(QStringLiteral("t"))) << i;
    EXPECT_EQ(p.Members.V, o.value(QStringLiteral("v"))) << i;
    // No parameter here has such a member, and an absent one must be undefined, which QJsonValue
    // keeps apart from null.
    EXPECT_TRUE(p.Members.B64.isUndefined()) << i;
  }
  EXPECT_FALSE(params[3].Plain);
  // A packet still gets both its text and an Object when objects are turned off for the plain
  // ones.
  EXPECT_EQ(params[3].PacketText, QByteArray(R"({"rows":[]})"));
  EXPECT_EQ(params[3].Object.value(QStringLiteral("o")).toInt(), 3);
}

// An answer handed over whole gives its largest packet the answer's own
// block cut in place; every packet's text is the one a copy reads, of the
// last "params" only.
TEST(WireTextTest, PacketsOfAnAnswerHandedOverReadAsCopied) {
  const QByteArray answer =
      R"({"params":[{"o":9,"t":"packet","v":{"a":1}}],"params":[{"o":0,"t":"packet","v":{"rows":[]}},{"o":1,"t":"int32","v":2},)"
      R"({"v":{"fields":[],"rows":[[1,"x"],[2,"y"]]},"t":"packet","o":2}]} )";
  for (const bool documents : {true, false}) {
    std::vector<ServerMethodWire::TAnswerParam> copied, taken;
    ASSERT_TRUE(ServerMethodWire::ReadCallAnswer(answer, &copied, documents));
    QByteArray handed = answer;
    // Copies of a QByteArray share one block. After the detach handed has its own, so a reader
    // that cuts it in place cannot touch answer, which the next round reads again.
    handed.detach();
    // The move selects the reading that may take the block over; handed is not used afterwards.
    ASSERT_TRUE(ServerMethodWire::ReadCallAnswer(std::move(handed), &taken, documents));
    // Three, not four: the packet with o = 9 belongs to the first "params" and must be gone, even
    // if it was read before the second one turned up.
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].PacketText, QByteArray(R"({"rows":[]})"));
    // Null and not just empty: an int32 parameter has no packet text at all.
    EXPECT_TRUE(taken[1].PacketText.isNull());
    EXPECT_EQ(taken[2].PacketText, QByteArray(R"({"fields":[],"rows":[[1,"x"],[2,"y"]]})"));
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(taken[i].PacketText, copied[i].PacketText) << i;
  }
  // The x after the closing brace makes the answer invalid as a whole, although its packet is
  // complete and comes first. This holds for an answer handed over as well.
  std::vector<ServerMethodWire::TAnswerParam> refused;
  EXPECT_FALSE(ServerMethodWire::ReadCallAnswer(
      QByteArray(R"({"params":[{"o":0,"t":"packet","v":{"a":1}}]} x)"), &refused));
}

// Texts whose escapes, quotes, controls and wide characters fall at every
// place of an eight-byte block read as the document reads them; broken
// ones (a raw control, an unknown or short escape, a bare quote) are refused.
TEST(WireTextTest, TextsReadAsTheirDocumentAtEveryPlace) {
  const std::pair<QByteArray, bool> specials[] = {
      {R"(\")", true},   {R"(\\)", true},     {R"(\/)", true}, {R"(\n)", true},           {R"(\t)", true},
      {R"(\u00e9)", true}, {R"(\ud83d\ude00)", true}, {"岚", true}, {"\x7f", true}, {R"(\b\f\r)", true},
      {"\x01", false},   {R"(\x)", false},    {R"(\u12)", false}, {"\"", false}};
  for (const auto& [special, valid] : specials)
    for (int k = 0; k < 18; ++k) {
      // With k from 0 to 17 the first special moves through more than two blocks of eight. The
      // filler always adds up to 17 letters, so the second special stays put, directly before the
      // closing quote.
      const QByteArray text = QByteArray(k, 'a') + special + QByteArray(17 - k, 'b') + special;
      const QByteArray answer = R"({"params":[{"o":0,"t":"text","v":")" + text + R"("}]})";
      SCOPED_TRACE(answer.toStdString());
      const QJsonValue v = QJsonDocument::fromJson(answer).object().value(QStringLiteral("params")).toArray().at(0).toObject().value(QStringLiteral("v"));
      for (const bool documents : {true, false}) {
        std::vector<ServerMethodWire::TAnswerParam> params;
        ASSERT_EQ(ServerMethodWire::ReadCallAnswer(answer, &params, documents), valid);
        // After a refusal the content of params is not looked at; only the return value counts.
        if (!valid) continue;
        ASSERT_EQ(params.size(), 1u);
        // The value is in one of three places, depending on the mode and on how the text was read.
        // Whichever is filled must equal what Qt decoded.
        if (params[0].HasText)
          EXPECT_EQ(params[0].Text, v.toString());
        else if (params[0].Plain)
          EXPECT_EQ(params[0].Members.V, v);
        else
          EXPECT_EQ(params[0].Object.value(QStringLiteral("v")), v);
      }
    }
}

TEST(ConnectionParamsTest, DriverParametersFromTheList) {
  TSQLConnection c;
  c.Params.Add("DriverName=DataSnap");
  c.Params.Add("port = 8080");
  c.Params.Add("CommunicationTimeout=1500");
  c.Params.SetValue("HostName", "10.0.0.5");
  c.Params.SetValue("User_Name", "u1");
  c.Params.SetValue("DSAuthenticationPassword", "p1");
  // The name matches "port" added above despite its capital, so 9090 replaces 8080 instead of
  // adding a line. That is why seven settings leave a count of six.
  c.Params.SetValue("Port", "9090");
  const TDBXConnectionOptions o = c.Options();
  EXPECT_EQ(o.host, QStringLiteral("10.0.0.5"));
  EXPECT_EQ(o.port, 9090);
  EXPECT_EQ(o.user, QStringLiteral("u1"));
  EXPECT_EQ(o.password, QStringLiteral("p1"));
  EXPECT_EQ(o.communicationTimeoutMs, 1500);
  EXPECT_EQ(c.Params.Count(), 6);
  // Working out the options only reads the list; no connection is opened for it.
  EXPECT_FALSE(c.Connected());
}

}  // namespace
