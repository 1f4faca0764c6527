// The server program killed in the middle of a consumption save and of a
// reception save: afterwards the save is wholly absent, the workstation has
// told the cashier that the save failed, and the bill, still as edited, is
// then saved whole.
//
// A trigger holds the server inside the save's transaction (the packet's
// first table already written) until the test, which sees the database's
// write lock taken, kills the program.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <atomic>
#include <memory>
#include <thread>

#include "checkout/bill_session.h"
#include "checkout/cash_behavior.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/wexo_app_info.h"
#include "platform/dbx_connection.h"
#include "platform/dbx_error.h"
#include "platform/ini_file.h"
#include "platform/message_box_host.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/ds_connection.h"
#include "tests/checkout/bill_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/free_port.h"
#include "tests/support/test_paths.h"

namespace {

// The server program on a database of its own, and the workstation's
// connection pool pointed at it.
class TChildServer {
 public:
  TChildServer() : FPort(FreePort()) {
    WriteConfig();
    TIniFile system(FDir.filePath(QStringLiteral("System.ini")));
    system.WriteString(QStringLiteral("DataSnap"), QStringLiteral("UserName"), QStringLiteral("wexo"));
    system.WriteString(QStringLiteral("DataSnap"), QStringLiteral("Password"), QStringLiteral("kill-secret"));
    ::DataBaseFile = QStringLiteral("127.0.0.1");
    WexoPoolSize = 3;
  }
  ~TChildServer() {
    DropPool();
    if (FServer) {
      FServer->kill();
      FServer->waitForFinished(10000);
    }
    SetWexoAppPath(QString());
  }

  // The program's settings and the workstation's link, both on FPort.
  void WriteConfig() {
    QFile ini(FDir.filePath(QStringLiteral("wexo-appserver.ini")));
    ini.open(QIODevice::WriteOnly | QIODevice::Truncate);
    ini.write(QStringLiteral("[Server]\r\nAddress=127.0.0.1\r\nPort=%1\r\nLogLevel=warn\r\n"
                             "[DataSnap]\r\nUserName=wexo\r\nPassword=kill-secret\r\n"
                             "[Database]\r\nFile=wexo.db\r\n")
                  .arg(FPort)
                  .toUtf8());
    ini.close();
    SetWexoAppPath(FDir.path());
    QFile link(FDir.filePath(QStringLiteral("dsDataBase.Connection")));
    link.open(QIODevice::WriteOnly | QIODevice::Truncate);
    link.write(QStringLiteral("DriverUnit=Data.DBXDataSnap\nPort=%1\nConnectTimeout=5000\nCommunicationTimeout=60000\n")
                   .arg(FPort)
                   .toUtf8());
    link.close();
  }

  // Starts the program and a fresh pool; false when it did not come up.
  // The port was free when drawn but another process may take it before
  // the program binds it: a program that ends at once gets a new port.
  bool Start() {
    for (int attempt = 0; attempt < 5; ++attempt) {
      if (attempt > 0) {
        FPort = FreePort();
        WriteConfig();
      }
      switch (StartOnce()) {
        case EStart::Up: return true;
        case EStart::Ended: continue;
        case EStart::Failed: return false;
      }
    }
    return false;
  }

  enum class EStart { Up, Ended, Failed };
  EStart StartOnce() {
    DropPool();
    FServer = std::make_unique<QProcess>();
    FServer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    FServer->start(TestBuildPath(QStringLiteral("bin/wexo-appserver")), {QStringLiteral("-c"), FDir.filePath(QStringLiteral("wexo-appserver.ini"))});
    if (!FServer->waitForStarted(10000)) return EStart::Failed;
    TDBXConnectionOptions options;
    options.port = FPort;
    options.user = QStringLiteral("wexo");
    options.password = QStringLiteral("kill-secret");
    options.connectTimeoutMs = 2000;
    // A fresh database's schema takes the program a while to lay out, far
    // longer on a loaded machine: the wait is by the clock, not by tries.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000) {
      try {
        TDBXConnection probe;
        probe.Open(options);
        FPool = std::make_unique<TDSConnectionPool>();
        FPool->Init();
        GlobalConnectionPool = FPool.get();
        return EStart::Up;
      } catch (const TDBXError&) {
        FServer->waitForFinished(25);  // returns at once when the program ended
        if (FServer->state() != QProcess::Running) return EStart::Ended;
      }
    }
    return EStart::Failed;
  }

  // Kills the program once another connection finds the database's write
  // lock taken (the save's transaction has begun), from a thread of its own.
  // With afterChangeOf, only once that query's answer has changed from the
  // one it gives now: writes committed before the save (a new bill's number)
  // are then over, and a slow disk cannot make one of them look like the save.
  void KillInsideTheTransaction(const QString& afterChangeOf = QString()) {
    const qint64 pid = FServer->processId();
    const QString file = FDir.filePath(QStringLiteral("wexo.db"));
    const QVariant before = afterChangeOf.isEmpty() ? QVariant() : Scalar(afterChangeOf);
    FKiller = std::thread([pid, file, afterChangeOf, before, this] {
      {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("kill-watch"));
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        if (db.open()) {
          QSqlQuery q(db);
          using Clock = std::chrono::steady_clock;
          const auto end = Clock::now() + std::chrono::seconds(60);
          if (!afterChangeOf.isEmpty()) {
            const auto changed = [&] { return q.exec(afterChangeOf) && q.next() && q.value(0) != before; };
            while (Clock::now() < end && !changed()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            q.finish();
          }
          // Held for half a second without a break: not a short write of
          // the numbering service, the save's own transaction.
          Clock::time_point since{};
          bool held = false;
          const auto heldLong = [&] { return held && Clock::now() - since >= std::chrono::milliseconds(500); };
          while (Clock::now() < end && !heldLong()) {
            if (q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
              q.exec(QStringLiteral("ROLLBACK"));
              held = false;
            } else if (!held) {
              held = true;
              since = Clock::now();
            }
            std::this_thread::yield();
          }
          FKilledInside = heldLong();
        }
        db.close();
      }
      QSqlDatabase::removeDatabase(QStringLiteral("kill-watch"));
      ::kill(pid_t(pid), SIGKILL);
    });
  }
  // Waits for the killer and the program's end.
  bool Killed() {
    if (FKiller.joinable()) FKiller.join();
    FServer->waitForFinished(10000);
    return FKilledInside;
  }

  // Statements on the program's database (test tables, triggers, checks);
  // a trigger goes alone, its body holds semicolons.
  void Sql(const QString& statements) {
    QSqlDatabase db = Db();
    const QStringList list = statements.startsWith(QStringLiteral("CREATE TRIGGER"))
                                 ? QStringList{statements}
                                 : statements.split(u';', Qt::SkipEmptyParts);
    for (const QString& s : list) {
      if (s.trimmed().isEmpty()) continue;
      QSqlQuery q(db);
      EXPECT_TRUE(q.exec(s)) << s.toStdString() << ": " << q.lastError().text().toStdString();
    }
  }
  int Count(const QString& sql) {
    const QVariant v = Scalar(sql);
    return v.isValid() ? v.toInt() : -1;
  }
  QVariant Scalar(const QString& sql) {
    QSqlQuery q(Db());
    return q.exec(sql) && q.next() ? q.value(0) : QVariant();
  }

 private:
  QSqlDatabase Db() {
    const QString name = QStringLiteral("kill-check");
    if (!QSqlDatabase::contains(name)) {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
      db.setDatabaseName(FDir.filePath(QStringLiteral("wexo.db")));
      db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    }
    QSqlDatabase db = QSqlDatabase::database(name);
    if (!db.isOpen()) db.open();
    return db;
  }
  void DropPool() {
    if (QSqlDatabase::contains(QStringLiteral("kill-check"))) {
      QSqlDatabase::database(QStringLiteral("kill-check")).close();
      QSqlDatabase::removeDatabase(QStringLiteral("kill-check"));
    }
    GlobalConnectionPool = nullptr;
    FPool.reset();
  }

  QTemporaryDir FDir;
  int FPort;
  std::unique_ptr<QProcess> FServer;
  std::unique_ptr<TDSConnectionPool> FPool;
  std::thread FKiller;
  std::atomic<bool> FKilledInside{false};
};

// A table whose cross product a trigger counts: the transaction stays open
// far longer than the test needs.
const char* const SlowTable =
    "CREATE TABLE T_SLOW (X INTEGER);"
    "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 3000) "
    "INSERT INTO T_SLOW (X) SELECT x FROM c";

class ServerKilled : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Start());
    server.Sql(Q(SlowTable));
    TCashBehavior::ResetSaveSteps();
    TCashBehavior::SaveSteps().UpdateWorkerQueueStatistics = nullptr;
    ShopParameter.IsAllowSetHandBrandNull = ShopParameter.IsAllowSetRoomNull = ShopParameter.IsNullConsumeWorker = true;
  }
  void TearDown() override { TCashBehavior::ResetSaveSteps(); }

  TChildServer server;
  TBillFixture bill;
  TDialogAnswerer answers;
};

TEST_F(ServerKilled, InTheMiddleOfAConsumptionSave) {
  server.Sql(Q("CREATE TRIGGER TR_SLOW BEFORE INSERT ON T_CONSUMEWORKER WHEN NEW.F_WORKERID = 'SLOW' BEGIN "
               "SELECT COUNT(*) FROM T_SLOW a, T_SLOW b, T_SLOW c; END"));
  bill.Goods({"G1", "30"});
  bill.Reception({"RK1"});
  bill.Line({"LK1", "G1"});
  bill.Line({"LK2", "G1"});
  bill.Worker({"WK1", "LK1", "SLOW"});
  bill.Form().consumeAutoID = -9997;
  answers.Answer(ID::OK);

  server.KillInsideTheTransaction();
  EXPECT_FALSE(bill.Bill().Cash().SaveConsume(false, false, false));
  ASSERT_TRUE(server.Killed()) << "the save's transaction was never seen";
  ASSERT_EQ(answers.Calls().size(), 1u);
  EXPECT_TRUE(answers.Last().text.startsWith(Q("保存消费信息时有错误产生，请检查！"))) << answers.Last().text.toStdString();
  EXPECT_EQ(answers.Last().flags & MB::ICONMASK, MB::ICONERROR);
  EXPECT_GT(bill.Bill().cdsConsume->ChangeCount(), 0);
  EXPECT_EQ(bill.Form().consumeAutoID, -9997);

  ASSERT_TRUE(server.Start());
  EXPECT_EQ(server.Count(Q("SELECT COUNT(*) FROM T_CONSUME WHERE F_RECEIVEID = 'RK1'")), 0);
  EXPECT_EQ(server.Count(Q("SELECT COUNT(*) FROM T_CONSUMEWORKER WHERE F_ID = 'WK1'")), 0);

  server.Sql(Q("DROP TRIGGER TR_SLOW"));
  EXPECT_TRUE(bill.Bill().Cash().SaveConsume(false, false, false));
  EXPECT_EQ(server.Count(Q("SELECT COUNT(*) FROM T_CONSUME WHERE F_RECEIVEID = 'RK1'")), 2);
  EXPECT_EQ(server.Count(Q("SELECT COUNT(*) FROM T_CONSUMEWORKER WHERE F_ID = 'WK1'")), 1);
  EXPECT_EQ(bill.Form().consumeAutoID, -10000);
}

TEST_F(ServerKilled, InTheMiddleOfAReceptionSave) {
  server.Sql(Q("CREATE TRIGGER TR_SLOW BEFORE INSERT ON T_DESTINE WHEN NEW.F_NAME = 'SLOW' BEGIN "
               "SELECT COUNT(*) FROM T_SLOW a, T_SLOW b, T_SLOW c; END"));
  TClientDataSet* destine = bill.Bill().cdsDestine;
  destine->Close();
  destine->FieldDefs().Clear();
  for (const char* f : {"F_ID", "F_SHOPID", "F_RECEIVEID", "F_NAME"}) destine->FieldDefs().Add(Q(f), ftWideString, 50);
  destine->CreateDataSet();
  bill.Reception({"新增"});
  bill.Row(destine, {{"F_ID", "DK1"}, {"F_SHOPID", "001"}, {"F_RECEIVEID", "新增"}, {"F_NAME", "SLOW"}});
  answers.Answer(ID::OK);

  // The new reception's number is drawn and committed first.
  server.KillInsideTheTransaction(Q("SELECT COALESCE(SUM(F_LASTID), 0) FROM T_AUTOID"));
  EXPECT_FALSE(bill.Bill().Cash().SaveReceive(false));
  ASSERT_TRUE(server.Killed()) << "the save's transaction was never seen";
  ASSERT_EQ(answers.Calls().size(), 1u);
  EXPECT_TRUE(answers.Last().text.startsWith(Q("保存接待信息时有错误产生，请检查！"))) << answers.Last().text.toStdString();
  EXPECT_GT(bill.Bill().cdsReceive->ChangeCount(), 0);
  bill.Bill().cdsReceive->First();
  const QString id = bill.Bill().cdsReceive->FieldByName(Q("F_ID"))->AsString();

  ASSERT_TRUE(server.Start());
  EXPECT_EQ(server.Count(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVE WHERE F_ID = '%1'").arg(id)), 0);
  EXPECT_EQ(server.Count(Q("SELECT COUNT(*) FROM T_DESTINE WHERE F_ID = 'DK1'")), 0);

  server.Sql(Q("DROP TRIGGER TR_SLOW"));
  EXPECT_TRUE(bill.Bill().Cash().SaveReceive(false));
  EXPECT_EQ(server.Count(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVE WHERE F_ID = '%1'").arg(id)), 1);
  EXPECT_EQ(server.Count(QStringLiteral("SELECT COUNT(*) FROM T_DESTINE WHERE F_ID = 'DK1' AND F_RECEIVEID = '%1'").arg(id)),
            1);
}

}  // namespace
