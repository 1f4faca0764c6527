// The server program killed with SIGKILL while writers save: every save it
// answered is in the database afterwards, whole, and the database is
// sound. Each save is a delta of two rows; a save is either entirely there
// or not at all.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include "platform/dbx_connection.h"
#include "platform/dbx_error.h"
#include "tests/appserver/killed_server.h"
#include "tests/support/test_paths.h"

namespace {

using namespace std::chrono_literals;

TEST(ServerDurability, EveryAnsweredSaveSurvivesKillNine) {
  QTemporaryDir dir;
  // Chosen once, because the settings file is written once and all the server's runs use it.
  const int port = FreePort();
  {
    QFile ini(dir.filePath("wexo-appserver.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[Server]\r\nAddress=127.0.0.1\r\nPort=%1\r\nLogLevel=warn\r\n"
                             "[DataSnap]\r\nUserName=wexo\r\nPassword=durable-secret\r\n"
                             "[Database]\r\nFile=wexo.db\r\n")
                  .arg(port)
                  .toUtf8());
  }
  TDBXConnectionOptions options;
  options.port = port;
  options.user = QStringLiteral("wexo");
  options.password = QStringLiteral("durable-secret");
  options.connectTimeoutMs = 2000;
  options.communicationTimeoutMs = 20000;

  std::mutex m;
  // Written by the writers under m; read without the lock at the end, when they have all been
  // joined.
  std::set<QString> answered;
  constexpr int Crashes = 3, Writers = 8, SavesPerCrash = 120;
  // Each round starts the program on the database file the previous kill left behind, so reopening
  // after a crash is tested too.
  for (int crash = 0; crash < Crashes; ++crash) {
    QProcess server;
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(TestBuildPath(QStringLiteral("bin/wexo-appserver")), {QStringLiteral("-c"), dir.filePath("wexo-appserver.ini")});
    ASSERT_TRUE(server.waitForStarted(10000));
    // Up when a connection opens; a loaded machine may take a while to make the database.
    bool up = false;
    for (QDeadlineTimer deadline(60000); !up && !deadline.hasExpired();) {
      try {
        TDBXConnection probe;
        probe.Open(options);
        up = true;
      } catch (const TDBXError&) {
        // Also serves as the pause between two attempts, and lets QProcess notice the program's
        // end without an event loop.
        server.waitForFinished(25);  // returns at once if the program ended
        ASSERT_EQ(server.state(), QProcess::Running) << "the server did not start";
      }
    }
    ASSERT_TRUE(up);
    std::atomic<int> saved{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> writers;
    for (int w = 0; w < Writers; ++w)
      writers.emplace_back([&, w] {
        TDBXConnection c;
        try {
          c.Open(options);
          for (int n = 0; !stop; ++n) {
            // Unique across rounds, writers and saves: round 1, writer 4, save 17 gives K1-4-17-.
            const QString id = QStringLiteral("K%1-%2-%3-").arg(crash).arg(w).arg(n);
            const QJsonObject a = c.Post("/datasnap/call", SaveOfTwoRows(id));
            // Recorded only after the answer has arrived. A save stored just before the kill but
            // not yet answered is missing here, which is allowed.
            if (SavedWithoutError(a)) {
              std::lock_guard lock(m);
              answered.insert(id);
            }
            ++saved;
          }
        } catch (const TDBXError&) {
          // the server was killed mid-call
        }
      });
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (saved < SavesPerCrash && std::chrono::steady_clock::now() < end) std::this_thread::yield();
    // The writers are still saving, as stop is set only afterwards; setting it first would let
    // them finish and the kill would interrupt nothing.
    server.kill();  // SIGKILL
    ASSERT_TRUE(server.waitForFinished(10000));
    stop = true;
    for (auto& t : writers) t.join();
    EXPECT_GE(saved.load(), SavesPerCrash) << "crash " << crash;
  }

  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("durability"));
  db.setDatabaseName(dir.filePath("wexo.db"));
  ASSERT_TRUE(db.open());
  {
    // The query lives in its own block because Qt wants queries and connection handles gone before
    // removeDatabase.
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("PRAGMA integrity_check") && q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("ok"));
    ASSERT_TRUE(q.exec("SELECT F_KEYID, COUNT(*), COUNT(DISTINCT F_ID) FROM T_DATAUPLOADLOG GROUP BY F_KEYID"));
    std::set<QString> stored;
    while (q.next()) {
      // One row for a key means half a save and four mean it was applied twice; the distinct count
      // below also catches one F_ID stored two times.
      EXPECT_EQ(q.value(1).toInt(), 2) << q.value(0).toString().toStdString() << " is partial or doubled";
      EXPECT_EQ(q.value(2).toInt(), 2);
      stored.insert(q.value(0).toString());
    }
    // Checked in this direction only: stored may hold more keys than answered, never fewer.
    for (const QString& id : answered) EXPECT_TRUE(stored.count(id)) << id.toStdString() << " was answered but lost";
  }
  db.close();
  db = QSqlDatabase();
  QSqlDatabase::removeDatabase(QStringLiteral("durability"));
}

}  // namespace
