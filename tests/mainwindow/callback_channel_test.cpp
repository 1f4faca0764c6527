// The server callback channel of the workstation against the in-process
// server: the instance rules, the callback id, the callback texts and their
// jobs, the watcher's registration rules through a lost link and back, and
// a server broadcast that reaches the user-interface thread.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <functional>
#include <mutex>

#include "appserver/callback_hub.h"
#include "appserver/operator_sessions.h"
#include "foundation/shared/wexo_background_worker.h"
#include "foundation/wexo_errors.h"
#include "mainwindow/client_callback_channel.h"
#include "platform/computer_identity.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/ds_connection.h"
#include "tests/support/proxy_fixture.h"
#include "tests/support/test_gate.h"

namespace {

// Handles events until the condition holds (a generous deadline only
// guards against a hang).
bool WaitUntil(const std::function<bool()>& condition) {
  QDeadlineTimer deadline(20000);
  while (!condition() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return condition();
}

class CallbackChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FFixture = std::make_unique<TProxyFixture>(nullptr, 12);
    CdsDSSM = &FModule;
    ReconnectCount = 0;
    LastRegisterTick = 0;
    SetWexoTickSource([this] { return FTick.load(); });
    TWexoBackgroundWorker::SetPause([this](int) { FGate.Pass(); });
    TWexoBackgroundWorker::InitBackgroundWork();
  }
  void TearDown() override {
    TClientCallBackChannel::Release();
    FGate.Open();
    TWexoBackgroundWorker::CleanBackgroundWork();
    TWexoBackgroundWorker::SetPause({});
    TWexoBackgroundWorker::SetUpdateBaseDataAndParameterHandler({});
    TWexoBackgroundWorker::SetUpdateDayLockHandler({});
    SetWexoTickSource(nullptr);
    ReconnectCount = 0;
    CdsDSSM = nullptr;
    FFixture.reset();
  }

  // The instance with its watcher stopped: the test runs the passes.
  TClientCallBackChannel* Channel() {
    TClientCallBackChannel* c = TClientCallBackChannel::Instance();
    c->Watcher()->Terminate();
    c->Watcher()->WaitFor();
    TAppServerFixture& s = FFixture->Server();
    c->InitChannelInfo(QStringLiteral("LZDLAChannel"), QStringLiteral("127.0.0.1"), QString::number(s.Port()),
                       s.User(), s.Password());
    return c;
  }

  std::unique_ptr<TProxyFixture> FFixture;
  TCdsDSSM FModule;
  TGate FGate;
  std::atomic<uint32_t> FTick{0};
};

TEST_F(CallbackChannelTest, OneInstanceMadeOnlyThroughInstance) {
  try {
    TClientCallBackChannel direct;
    FAIL() << "direct creation must be refused";
  } catch (const EWexoException& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("不能直接创建!"));
  }
  EXPECT_EQ(TClientCallBackChannel::Current(), nullptr);
  TClientCallBackChannel* c = TClientCallBackChannel::Instance();
  EXPECT_EQ(TClientCallBackChannel::Instance(), c);
  EXPECT_EQ(TClientCallBackChannel::Access(0), c);
  for (int code : {-1, 3, 7}) {
    try {
      TClientCallBackChannel::Access(code);
      FAIL() << code;
    } catch (const EWexoException& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("非法参数!"));
    }
  }
  // Nothing is registered when the program starts.
  EXPECT_FALSE(c->IsRegedit());
  EXPECT_TRUE(c->Manager()->RegisteredCallbackIds().isEmpty());
  TClientCallBackChannel::Release();
  EXPECT_EQ(TClientCallBackChannel::Current(), nullptr);
}

TEST_F(CallbackChannelTest, CallbackIdIsIdentityTimeAndPlainGuid) {
  const QString a = MakeCallbackClientId();
  const QString b = MakeCallbackClientId();
  const QRegularExpression form(
      QStringLiteral("^(.+)&(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d)&([0-9A-F]{32})$"));
  const QRegularExpressionMatch m = form.match(a);
  ASSERT_TRUE(m.hasMatch()) << a.toStdString();
  EXPECT_EQ(m.captured(1), ComputerIdentity());
  EXPECT_NE(a, b);
  EXPECT_EQ(TClientCallBackChannel::Instance()->CallbackId().section(u'&', 0, 0), ComputerIdentity());
}

TEST_F(CallbackChannelTest, RoomTextQueuesARefreshButNeverMoreThanTwo) {
  TClientCallback callback;
  FGate.Close();  // the first refresh waits in its pause
  EXPECT_EQ(callback.Execute(QJsonValue(QStringLiteral("1"))), QJsonValue(true));
  EXPECT_EQ(TWexoBackgroundWorker::PendingCount(1005), 1);
  TWexoBackgroundWorker::Schedule(1005);
  ASSERT_EQ(TWexoBackgroundWorker::PendingCount(1005), 2);
  EXPECT_EQ(callback.Execute(QJsonValue(QStringLiteral("1"))), QJsonValue(true));
  EXPECT_EQ(callback.Execute(QJsonValue(QStringLiteral("1"))), QJsonValue(true));
  EXPECT_EQ(TWexoBackgroundWorker::PendingCount(1005), 2);
}

TEST_F(CallbackChannelTest, OtherValuesAreAnsweredTrueAndIgnored) {
  int updates = 0, dayLocks = 0;
  TWexoBackgroundWorker::SetUpdateBaseDataAndParameterHandler([&](bool) { ++updates; });
  TWexoBackgroundWorker::SetUpdateDayLockHandler([&] { ++dayLocks; });
  TClientCallback callback;
  FGate.Close();
  const QJsonValue ignored[] = {QJsonValue(1),
                                QJsonValue(2),
                                QJsonValue(),
                                QJsonValue(true),
                                QJsonValue(QJsonArray{QStringLiteral("1")}),
                                QJsonValue(QStringLiteral("4")),
                                QJsonValue(QStringLiteral(" 1")),
                                QJsonValue(QStringLiteral(""))};
  for (const QJsonValue& v : ignored) EXPECT_EQ(callback.Execute(v), QJsonValue(true));
  QCoreApplication::processEvents();
  EXPECT_EQ(TWexoBackgroundWorker::PendingCount(1005), 0);
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(dayLocks, 0);
}

TEST_F(CallbackChannelTest, ParameterTextRunsTheHandlerOnTheUserInterfaceThreadOnlyWhenRegistered) {
  TClientCallback callback;
  // Without a handler (the shop's automatic update is off) nothing happens.
  EXPECT_EQ(callback.Execute(QJsonValue(QStringLiteral("2"))), QJsonValue(true));
  QCoreApplication::processEvents();

  int updates = 0;
  std::thread::id ranOn;
  TWexoBackgroundWorker::SetUpdateBaseDataAndParameterHandler([&](bool) {
    ++updates;
    ranOn = std::this_thread::get_id();
  });
  std::thread manager(
      [&] { EXPECT_EQ(callback.Execute(QJsonValue(QStringLiteral("2"))), QJsonValue(true)); });
  manager.join();
  EXPECT_EQ(updates, 0);  // answered at once, handled later
  QCoreApplication::processEvents();
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(ranOn, std::this_thread::get_id());

  int dayLocks = 0;
  TWexoBackgroundWorker::SetUpdateDayLockHandler([&] { ++dayLocks; });
  EXPECT_EQ(callback.Execute(QJsonValue(QStringLiteral("3"))), QJsonValue(true));
  EXPECT_EQ(dayLocks, 1);
}

TEST_F(CallbackChannelTest, WatcherRegistersAfterTheLinkWasLostAndCameBack) {
  TClientCallBackChannel* c = Channel();
  TDSClientCallAliveThread* w = c->Watcher();
  const QString first = c->CallbackId();

  w->RunPass();  // link fine, nothing due
  EXPECT_FALSE(w->FReDSClientCallback);
  ReconnectCount = 1;
  w->RunPass();
  EXPECT_TRUE(w->FReDSClientCallback);
  w->RunPass();  // still lost: nothing registered
  EXPECT_TRUE(c->Manager()->RegisteredCallbackIds().isEmpty());

  ReconnectCount = 0;
  FTick = 500;  // within 1000 ms of the last attempt: no unregistering
  w->RunPass();
  EXPECT_FALSE(w->FReDSClientCallback);
  EXPECT_TRUE(c->IsRegedit());
  EXPECT_EQ(c->CallbackId(), first);
  EXPECT_EQ(c->Manager()->RegisteredCallbackIds(), QStringList{first});
  EXPECT_EQ(LastRegisterTick.load(), 500u);

  w->FReDSClientCallback = true;
  FTick = 1500;  // exactly 1000 ms: still kept
  w->RunPass();
  EXPECT_FALSE(w->FReDSClientCallback);
  EXPECT_EQ(c->CallbackId(), first);

  w->FReDSClientCallback = true;
  FTick = 2501;  // over 1000 ms: a fresh id replaces the old one
  w->RunPass();
  EXPECT_FALSE(w->FReDSClientCallback);
  const QString second = c->CallbackId();
  EXPECT_NE(second, first);
  EXPECT_EQ(c->Manager()->RegisteredCallbackIds(), QStringList{second});
  // The operator stays logged in through the new registration; the
  // channel's end at the program's end logs the operator out.
  TOperatorSessions& sessions = FFixture->Server().Server().Sessions();
  EXPECT_TRUE(sessions.Find(TAppServerFixture::TestSession()).found);
  TClientCallBackChannel::Release();
  EXPECT_FALSE(sessions.Find(TAppServerFixture::TestSession()).found);
}

TEST_F(CallbackChannelTest, FailedChannelMarksTheLinkLostAndAFailedRegistrationIsRetried) {
  TClientCallBackChannel* c = Channel();
  TDSClientCallAliveThread* w = c->Watcher();
  ASSERT_TRUE(c->RegeditCallBackChannel());
  // The registration of an instance in force is answered at once.
  EXPECT_TRUE(c->RegeditCallBackChannel());

  FFixture->Server().Stop();
  ASSERT_TRUE(WaitUntil([] { return ReconnectCount.load() == 1; }));
  EXPECT_TRUE(w->FReDSClientCallback);

  ReconnectCount = 0;  // the link counts as back, the server is not
  FTick = 5000;
  w->RunPass();
  EXPECT_TRUE(w->FReDSClientCallback);
  // The manager keeps failing on its own thread meanwhile.
  ASSERT_TRUE(WaitUntil([] { return ReconnectCount.load() == 1; }));

  FFixture->Server().Start();
  ReconnectCount = 0;
  FTick = 10000;
  w->RunPass();
  EXPECT_FALSE(w->FReDSClientCallback);
  EXPECT_EQ(c->Manager()->RegisteredCallbackIds(), QStringList{c->CallbackId()});
}

TEST_F(CallbackChannelTest, ServerBroadcastReachesTheRegisteredWorkstation) {
  TClientCallBackChannel* c = Channel();
  ASSERT_TRUE(c->RegeditCallBackChannel());
  int updates = 0;
  TWexoBackgroundWorker::SetUpdateBaseDataAndParameterHandler([&](bool) { ++updates; });
  EXPECT_EQ(FFixture->Server().Server().Hub().Broadcast(QStringLiteral("LZDLAChannel"),
                                                        QJsonValue(QStringLiteral("2"))),
            1);
  EXPECT_TRUE(WaitUntil([&] { return updates == 1; }));
}

}  // namespace
