// The connection pool, its keep-alive pass and the proxy base, against the
// in-process application server.
#include <gtest/gtest.h>
#include <httplib.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <thread>

#include "foundation/app_path.h"
#include "foundation/wexo_app_info.h"
#include "foundation/wexo_exception.h"
#include "platform/dbx_error.h"
#include "platform/ini_file.h"
#include "platform/sql_connection.h"
#include "proxies/system/connect_alive_rule_client.h"
#include "serverlink/ds_connection.h"
#include "serverlink/proxy_base.h"
#include "serverlink/server_link_state.h"
#include "tests/support/app_server_fixture.h"

namespace {

// A program folder whose settings point at a server on the given port.
class TProgramFolder {
 public:
  // The application path is global, so it is set for the life of this object only. The destructor
  // body runs before FDir is destroyed, so the path is reset before the folder is removed.
  TProgramFolder() { SetWexoAppPath(FDir.path()); }
  ~TProgramFolder() { SetWexoAppPath(QString()); }

  // The settings end up in three places: the port in the connection file, the user and password in
  // System.ini, and the host in the global DataBaseFile. Connections made afterwards use the new
  // values, so a test may call this again to change them.
  void Write(int port, const QString& user, const QString& password) const {
    QFile f(FDir.filePath(QStringLiteral("dsDataBase.Connection")));
    // Truncate lets a second call replace the earlier settings instead of leaving old text behind.
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(QStringLiteral("DriverUnit=Data.DBXDataSnap\nPort=%1\nConnectTimeout=10000\nCommunicationTimeout=30000\n")
                .arg(port)
                .toUtf8());
    TIniFile ini(FDir.filePath(QStringLiteral("System.ini")));
    ini.WriteString(QStringLiteral("DataSnap"), QStringLiteral("UserName"), user);
    ini.WriteString(QStringLiteral("DataSnap"), QStringLiteral("Password"), password);
    ::DataBaseFile = QStringLiteral("127.0.0.1");
  }
  QString Path(const QString& name) const { return FDir.filePath(name); }

 private:
  QTemporaryDir FDir;
};

// The tests drive time by hand through FTicks, so idle limits of up to an hour are checked without
// waiting. The tick source, the pool size and the global pointers are shared by the whole process
// and are set up around each test.
class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The callback holds this fixture's address, so TearDown has to remove it before the fixture
    // goes away. FTicks is atomic because a keep-alive thread may read the clock while the test
    // sets it.
    SetWexoTickSource([this] { return FTicks.load(); });
    WexoPoolSize = 3;
    ReconnectCount = 0;
    FFolder.Write(FServer.Port(), FServer.User(), FServer.Password());
  }
  void TearDown() override {
    // Tests point these globals at local objects that are gone by now, so they must not keep the
    // old addresses.
    GlobalConnectionPool = nullptr;
    GlobalKeepAliveThread = nullptr;
    SetWexoTickSource(nullptr);
    ReconnectCount = 0;
  }
  void SetTicks(uint32_t t) { FTicks = t; }
  // Stamps every free connection with the given tick.
  void StampAll(TDSConnectionPool& pool, uint32_t t) {
    // The clock stays at t afterwards; a test then moves it on to create the idle time it wants.
    SetTicks(t);
    for (int i = 0; i < pool.FreeCount(); ++i) pool.FreeAt(i)->Stamp();
  }

  std::atomic<uint32_t> FTicks{1000};
  TAppServerFixture FServer;
  TProgramFolder FFolder;
};

TEST_F(PoolTest, InitFillsThePoolAndLendsInOrder) {
  TDSConnectionPool pool;
  pool.Init();
  EXPECT_EQ(pool.ErrMessage(), QString());
  EXPECT_EQ(pool.Count(), 3);
  ASSERT_EQ(pool.FreeCount(), 3);
  TDSConnection* first = pool.FreeAt(0);
  TDSConnection* c = pool.Lock();
  // Lock takes from the front of the free list and Unlock appends at the end, so the connections
  // are used in turn.
  EXPECT_EQ(c, first);
  EXPECT_EQ(pool.UsedCount(), 1);
  EXPECT_TRUE(c->Connected());
  SetTicks(7777);
  pool.Unlock(c);
  // Unlock takes the pointer by reference and clears it only when it deletes the connection. A
  // pooled one goes back on the list and the pointer stays valid.
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(pool.FreeAt(2), first);  // back at the end, stamped
  EXPECT_EQ(first->TimeStamp(), 7777u);
  EXPECT_EQ(pool.UsedCount(), 0);

  TDSConnection* none = nullptr;
  pool.Unlock(none);  // ignored
  EXPECT_EQ(pool.FreeCount(), 3);
}

TEST_F(PoolTest, InitReportsEachFailureText) {
  {
    // Init gives up at the first connection that fails, which is why the count below is 1 and not
    // 3.
    FFolder.Write(FServer.Port(), FServer.User(), QStringLiteral("wrong"));
    TDSConnectionPool pool;
    pool.Init();
    EXPECT_EQ(pool.ErrMessage(), DSConnectionText::Rejected);
    EXPECT_EQ(pool.FreeCount(), 0);
    EXPECT_EQ(pool.Count(), 1);  // the failed one stays counted
  }
  {
    FFolder.Write(FServer.Port(), FServer.User(), FServer.Password());
    // The settings name the right port but nobody answers there, which gives the driver text
    // instead of the rejected login text.
    FServer.Stop();
    TDSConnectionPool pool;
    pool.Init();
    EXPECT_EQ(pool.ErrMessage(), DSConnectionText::DriverFailed);
  }
}

TEST_F(PoolTest, MissingSettingsFileRaises) {
  // SetUp has already written the file, so it is removed before the first connection is made.
  QFile::remove(FFolder.Path(QStringLiteral("dsDataBase.Connection")));
  TDSConnectionPool pool;
  try {
    pool.NewObj();
    FAIL() << "no error";
  } catch (const std::exception& e) {
    EXPECT_EQ(QString::fromUtf8(e.what()),
              QStringLiteral("配置文件不存在:") + WexoAppFile(QStringLiteral("dsDataBase.Connection")));
  }
}

TEST_F(PoolTest, ParametersComeFromTheSettingsFiles) {
  // A connection made without a pool reads the settings itself. The user name is stored under two
  // parameter names, and the port and host are also copied to the global CurrentConnInfo.
  TDSConnection c;
  TConnectionParams& p = c.SQLConnection()->Params;
  EXPECT_EQ(p.Value(QStringLiteral("HostName")), QStringLiteral("127.0.0.1"));
  EXPECT_EQ(p.Value(QStringLiteral("Port")), QString::number(FServer.Port()));
  EXPECT_EQ(p.Value(QStringLiteral("DSAuthenticationUser")), FServer.User());
  EXPECT_EQ(p.Value(QStringLiteral("User_Name")), FServer.User());
  EXPECT_EQ(p.Value(QStringLiteral("DriverUnit")), QStringLiteral("Data.DBXDataSnap"));
  EXPECT_EQ(c.SQLConnection()->DriverName, QStringLiteral("Datasnap"));
  EXPECT_EQ(CurrentConnInfo.DSPort, QString::number(FServer.Port()));
  EXPECT_EQ(CurrentConnInfo.DSHostname, QStringLiteral("127.0.0.1"));
}

TEST_F(PoolTest, TemporaryAndExtraConnectionKinds) {
  // Init stops at its second connection: a peer that refuses only the
  // second login.
  httplib::Server peer;
  // The handler runs on the server's own threads, hence the atomic counter.
  std::atomic<int> logins{0};
  peer.Post(ServerMethodWire::ConnectPath, [&](const httplib::Request&, httplib::Response& res) {
    if (++logins == 2) {
      // The refusal must carry the rejected text in its body, since the expected message is the
      // one for a rejected login.
      res.status = 401;
      res.set_content(QStringLiteral("{\"error\":\"%1\"}")
                          .arg(QString::fromUtf16(DBXAuthenticationRejectedText))
                          .toStdString(),
                      "application/json");
      return;
    }
    res.set_content("{}", "application/json");
  });
  // Binding before the thread starts makes the port known in time for the settings file.
  const int port = peer.bind_to_any_port("127.0.0.1");
  std::thread serve([&] { peer.listen_after_bind(); });
  FFolder.Write(port, QStringLiteral("u"), QStringLiteral("p"));
  {
    // The inner scope destroys the pool while the peer still answers; only then is the peer
    // stopped and its thread joined.
    TDSConnectionPool pool;
    pool.Init();
    EXPECT_EQ(pool.ErrMessage(), DSConnectionText::Rejected);
    EXPECT_EQ(pool.Count(), 2);
    EXPECT_EQ(pool.FreeCount(), 1);
    TDSConnection* a = pool.Lock();
    // The only free connection is lent to a, so this Lock makes a new one. The count goes from 2
    // to 3, which is within the size of 3, so it gets Tag 6 and joins the free list when unlocked.
    TDSConnection* extra = pool.Lock();  // count 3, not above the size
    EXPECT_EQ(extra->Tag, 6);
    EXPECT_EQ(pool.Count(), 3);
    pool.Unlock(extra);
    EXPECT_NE(extra, nullptr);
    EXPECT_EQ(pool.FreeCount(), 1);
    TDSConnection* b = pool.Lock();
    // Nothing is free again and the count would pass 3, so this one gets Tag 5. Unlock deletes it,
    // clears the pointer and lowers the count.
    TDSConnection* temp = pool.Lock();  // count 4
    EXPECT_EQ(temp->Tag, 5);
    EXPECT_EQ(pool.Count(), 4);
    pool.Unlock(temp);
    EXPECT_EQ(temp, nullptr);
    EXPECT_EQ(pool.Count(), 3);
    pool.Unlock(a);
    pool.Unlock(b);
    // Two are free although the count is 3, because the connection that failed in Init is still
    // counted.
    EXPECT_EQ(pool.FreeCount(), 2);
  }
  peer.stop();
  serve.join();
}

TEST_F(PoolTest, UnlockFreesAConnectionBeyondTheSize) {
  TDSConnectionPool pool;
  pool.Init();
  // NewObj raises the count to 4 without putting the connection on a list. As 4 is above the size
  // of 3, Unlock deletes it instead of adding it to the free ones.
  TDSConnection* stray = pool.NewObj();  // kind 0, never listed
  EXPECT_EQ(pool.Count(), 4);
  pool.Unlock(stray);
  EXPECT_EQ(stray, nullptr);
  EXPECT_EQ(pool.Count(), 3);
  EXPECT_EQ(pool.FreeCount(), 3);
}

// One idle period, from the stamp to the time of the pass, and what the pass should do with each
// free connection. The two flags exclude each other in the cases below; both false means it is
// left alone.
struct TIdleCase {
  uint32_t stamp;
  uint32_t now;
  bool pinged;
  bool replaced;
};

class PoolIdleTest : public PoolTest, public ::testing::WithParamInterface<TIdleCase> {};

TEST_P(PoolIdleTest, PingAndReplacementFollowTheIdleTime) {
  const TIdleCase k = GetParam();
  TDSConnectionPool pool;
  pool.Init();
  // Declared after the pool, so it is destroyed first. RunPass is called directly on the test's
  // thread, so its effects are complete when it returns.
  TDSKeepAliveThread thread(&pool);
  GlobalKeepAliveThread = &thread;
  StampAll(pool, k.stamp);
  for (int i = 0; i < 3; ++i) pool.FreeAt(i)->Tag = 7;  // marks the old connections
  SetTicks(k.now);
  thread.RunPass();
  ASSERT_EQ(pool.FreeCount(), 3);
  EXPECT_EQ(pool.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    TDSConnection* c = pool.FreeAt(i);
    // A replacement is a new object with Tag 0, while a connection that survived still carries 7.
    EXPECT_EQ(c->Tag == 0, k.replaced) << i;
    // A ping and a replacement both renew the stamp, so only an untouched connection keeps the old
    // one.
    EXPECT_EQ(c->TimeStamp() == k.now, k.pinged || k.replaced) << i;
    EXPECT_TRUE(c->Connected());
  }
  EXPECT_EQ(ReconnectCount.load(), 0);
}

// An idle time of 5000 ticks brings a ping and 3600000 a replacement; 4999 brings nothing. The
// difference is taken in unsigned 32 bits, so it survives the wrap: 0x100 - 0xFFFFF000 is 0x1100 =
// 4352, too short, and 0x400 - 0xFFFFF000 is 0x1400 = 5120, which pings.
INSTANTIATE_TEST_SUITE_P(
    Ticks, PoolIdleTest,
    ::testing::Values(TIdleCase{10000, 14999, false, false}, TIdleCase{10000, 15000, true, false},
                      TIdleCase{10000, 10000 + 3599999, true, false}, TIdleCase{10000, 10000 + 3600000, false, true},
                      // a stamp just before the counter wraps
                      TIdleCase{0xFFFFF000u, 0x00000100u, false, false},
                      TIdleCase{0xFFFFF000u, 0x00000400u, true, false}));

TEST_F(PoolTest, LostServerIsFlaggedAndReconnected) {
  TDSConnectionPool pool;
  pool.Init();
  TDSKeepAliveThread thread(&pool);
  GlobalKeepAliveThread = &thread;
  StampAll(pool, 1000);
  FServer.Stop();
  // The idle time is 7000 - 1000 = 6000, enough for a ping, and the failed ping is what reveals
  // the loss.
  SetTicks(7000);
  thread.RunPass();
  EXPECT_EQ(ReconnectCount.load(), 1);
  EXPECT_TRUE(thread.ReConned());
  EXPECT_EQ(thread.ReConnTimeStamp(), 7000u);
  for (int i = 0; i < pool.FreeCount(); ++i) EXPECT_FALSE(pool.FreeAt(i)->Connected()) << i;

  // The settings are not written again, so the restarted server must answer on the port that the
  // connections already hold.
  FServer.Start();
  SetTicks(8000);
  thread.RunPass();
  EXPECT_EQ(ReconnectCount.load(), 0);
  EXPECT_FALSE(thread.ReConned());
  for (int i = 0; i < pool.FreeCount(); ++i) EXPECT_TRUE(pool.FreeAt(i)->Connected()) << i;
}

// The error handler reaches the link through the state the link installs.
TEST_F(PoolTest, ErrorHandlerMarksTheLinkLostThroughTheInstalledState) {
  TDSConnectionPool pool;
  pool.Init();
  TDSKeepAliveThread thread(&pool);
  GlobalKeepAliveThread = &thread;
  // Installed after the globals are set, because the handler acts on the keep-alive thread through
  // them. The state is global too and is removed at the end of the test.
  InstallDSLinkState();
  TWexoException* handler = TWexoException::Instance();
  // Action A: the count becomes 1 only from 0.
  handler->HandleException(std::runtime_error("Connection closed gracefully."));
  EXPECT_EQ(ReconnectCount.load(), 1);
  EXPECT_TRUE(thread.ReConned());
  EXPECT_FALSE(TUserConnection::Connection()->SQLConnection()->Connected());
  // Starting from 2 shows that this message does not reset a count that is already above 0.
  ReconnectCount = 2;
  handler->HandleException(std::runtime_error("Connection closed gracefully."));
  EXPECT_EQ(ReconnectCount.load(), 2);
  // Action B: 1 whatever it was.
  handler->HandleException(std::runtime_error("PARENTCONNECTION IS NOT ASSIGNED"));
  EXPECT_EQ(ReconnectCount.load(), 1);
  InstallServerLinkState(nullptr);
}

TEST_F(PoolTest, DestroyingThePoolEndsTheWaitingThread) {
  // Made on the heap so that its destruction can be timed on its own.
  auto* pool = new TDSConnectionPool();
  pool->Init();
  pool->KeepDsAliveThread();
  EXPECT_EQ(GlobalKeepAliveThread, pool->KeepAliveThread());
  // Gives the new thread a chance to reach its wait, though it does not guarantee it.
  std::this_thread::yield();
  const auto start = std::chrono::steady_clock::now();
  delete pool;
  const auto took = std::chrono::steady_clock::now() - start;
  // The pool's destructor has to wake the thread and end it. The limit is generous, so a slow
  // machine does not fail the test.
  EXPECT_LT(took, std::chrono::seconds(2));
  EXPECT_EQ(GlobalKeepAliveThread, nullptr);
}

// ---- proxies on the pool ---------------------------------------------------------

class ProxyTest : public PoolTest {
 protected:
  void SetUp() override {
    PoolTest::SetUp();
    FPool = std::make_unique<TDSConnectionPool>();
    FPool->Init();
    GlobalConnectionPool = FPool.get();
  }
  void TearDown() override {
    // The global is cleared before the pool it points to is destroyed, and the pool goes before
    // the base class removes the tick source.
    GlobalConnectionPool = nullptr;
    FPool.reset();
    PoolTest::TearDown();
  }
  std::unique_ptr<TDSConnectionPool> FPool;
};

TEST_F(ProxyTest, FourProxiesAtOnceAndBack) {
  {
    // Three proxies empty the pool, so the fourth gets a temporary connection, which makes the
    // count 4. At the end of the scope three go back and the temporary one is deleted.
    TConnectAliveRuleClient a, b, c, d;
    EXPECT_EQ(FPool->FreeCount(), 0);
    EXPECT_EQ(FPool->Count(), 4);
    EXPECT_EQ(d.DSConnection()->Tag, 5);
    for (TConnectAliveRuleClient* p : {&a, &b, &c, &d}) EXPECT_EQ(p->CheckSum(1, 2), 3);
    EXPECT_EQ(a.CheckSum(40, 2), 42);  // the same command again
  }
  EXPECT_EQ(FPool->FreeCount(), 3);
  EXPECT_EQ(FPool->Count(), 3);
}

TEST_F(ProxyTest, ADownConnectionIsPassedOver) {
  // The first free connection is the one Lock would normally take, so taking it down shows that it
  // is skipped. The proxy's connection returns to the end of the list and this one stays in front.
  TDSConnection* down = FPool->FreeAt(0);
  down->DisconnectServer();
  {
    TConnectAliveRuleClient p;
    EXPECT_NE(p.DSConnection(), down);
    EXPECT_EQ(p.CheckSum(2, 2), 4);
  }
  EXPECT_EQ(FPool->FreeAt(0), down);  // still first, untouched
  EXPECT_EQ(FPool->FreeCount(), 3);
}

TEST_F(ProxyTest, NoLiveConnectionRaisesAndGivesItBack) {
  FServer.Stop();
  for (int i = 0; i < 3; ++i) FPool->FreeAt(i)->DisconnectServer();
  try {
    // The constructor itself throws. The connection it borrowed must be given back on that path,
    // which the two counts after the block confirm.
    TConnectAliveRuleClient p;
    FAIL() << "no error";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Connection cannot be nil.  Make sure the connection has been opened."));
  }
  EXPECT_EQ(FPool->FreeCount(), 3);
  EXPECT_EQ(FPool->UsedCount(), 0);
}

// The using declaration makes PrepareCommand callable from the test, and the other one inherits
// the constructors.
struct TProbe : TDSAdminClient {
  using TDSAdminClient::TDSAdminClient;
  using TDSAdminClient::PrepareCommand;
};

TEST_F(ProxyTest, FailedPrepareStoresNoCommand) {
  TProbe p;
  // PrepareCommand takes this pointer by reference as its cache: it makes a command only while the
  // pointer is null, and leaves it null when preparing fails. The caller owns the command and
  // deletes it.
  TDBXCommand* field = nullptr;
  EXPECT_THROW(p.PrepareCommand(field, u"NoClassPoint"), TDBXError);
  EXPECT_EQ(field, nullptr);
  TDBXCommand* c = p.PrepareCommand(field, u"TConnectAliveRule.CheckSum");
  EXPECT_EQ(field, c);
  EXPECT_EQ(p.PrepareCommand(field, u"TConnectAliveRule.CheckSum"), c);  // made once
  delete field;
}

TEST(UserConnection, OneInstanceUntilReleased) {
  TUserConnection* a = TUserConnection::Connection();
  EXPECT_EQ(TUserConnection::Connection(), a);
  EXPECT_EQ(TUserConnection::Connection()->DBXConnection(), nullptr);  // never connected
  TUserConnection::ReleaseInstance();
  TUserConnection* b = TUserConnection::Connection();
  // Only a non-null result is checked, as the new instance may get the address of the released
  // one.
  ASSERT_NE(b, nullptr);
  TUserConnection::ReleaseInstance();
  try {
    // Construction is refused even though no instance exists at this point; Connection() is the
    // only way to get one here.
    TUserConnection direct;
    FAIL() << "constructed";
  } catch (const std::exception& e) {
    EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("不允许创建!"));
  }
}

}  // namespace
