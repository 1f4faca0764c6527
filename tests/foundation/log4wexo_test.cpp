/*
 * Checks the daily log byte for byte inside the program folder that the base fixture provides. The
 * fixture replaces the logger's clock with one the tests set by hand, so time prefixes, the change
 * of day and the folder check are all predictable. A test sets or advances the time, writes lines,
 * then reads the day's file and, where a write must fail, the error file beside the folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <atomic>
#include <thread>
#include <vector>

#include "foundation/log4wexo.h"
#include "platform/gbk.h"
#include "program_folder.h"

namespace {
class DailyLogTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    FNow = QDateTime(QDate(2024, 3, 1), QTime(10, 20, 30, 456));
    // The lambda captures this, so TearDown has to replace it before the fixture is destroyed.
    SetLog4WexoClock([this] { return FNow.load(); });
    InitLogFolder();
  }
  void TearDown() override {
    SetLog4WexoClock({});
    ProgramFolderTest::TearDown();
  }
  // A file that cannot be opened reads as empty. It is opened without text mode, so the \r\n line
  // ends stay visible to the comparisons.
  QByteArray Read(const QString& name) const {
    QFile f(Path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Load and store lock separately, so two threads advancing at once could lose a step; the tests
  // call it from their own thread only.
  void Advance(int ms) { FNow = FNow.load().addMSecs(ms); }

  // QDateTime is not trivially copyable and cannot sit in std::atomic. The mutex guards it
  // instead, because writer threads read the clock through the logger.
  struct TClock {
    QDateTime load() const {
      std::lock_guard lock(mutex);
      return value;
    }
    TClock& operator=(const QDateTime& v) {
      std::lock_guard lock(mutex);
      value = v;
      return *this;
    }
    mutable std::mutex mutex;
    QDateTime value;
  } FNow;
};

TEST_F(DailyLogTest, LinesCarryTimePrefixAndGbkText) {
  LogInfo(QStringLiteral("摄像头已连接"));
  LogErrorFmt("%s", "x");
  LogInfoFmt("%s=%d", "count", 7);
  const QByteArray expected = Gbk::encode(QStringLiteral("10:20:30.456 [Info] 摄像头已连接\r\n")) +
                              "10:20:30.456 [ERROR] x\r\n10:20:30.456 [Info] count=7\r\n";
  EXPECT_EQ(Read(QStringLiteral("Logs/2024-03-01.log")), expected);
}

TEST_F(DailyLogTest, StartAndStopWriteTheirLines) {
  Log4WexoStart();
  Log4WexoStop();
  EXPECT_EQ(
      Gbk::decode(Read(QStringLiteral("Logs/2024-03-01.log"))),
      QStringLiteral(
          "10:20:30.456 [Info] Log4Wexo:程序启动....\r\n10:20:30.456 [Info] Log4Wexo:程序结束....\r\n"));
}

TEST_F(DailyLogTest, TheFirstLineAfterMidnightStartsANewFile) {
  FNow = QDateTime(QDate(2024, 3, 1), QTime(23, 59, 59, 900));
  LogInfo(QStringLiteral("a"));
  // 23:59:59.900 plus 200 ms is 00:00:00.100 of the next day, so the date in the file name must
  // follow the clock of each line.
  Advance(200);
  LogInfo(QStringLiteral("b"));
  EXPECT_EQ(Read(QStringLiteral("Logs/2024-03-01.log")), QByteArray("23:59:59.900 [Info] a\r\n"));
  EXPECT_EQ(Read(QStringLiteral("Logs/2024-03-02.log")), QByteArray("00:00:00.100 [Info] b\r\n"));
}

TEST_F(DailyLogTest, ADeletedFolderComesBackAfterASecond) {
  LogInfo(QStringLiteral("a"));
  ASSERT_TRUE(QDir(Path(QStringLiteral("Logs"))).removeRecursively());
  Advance(500);
  LogInfo(QStringLiteral("lost"));  // within the second: the folder is not checked
  EXPECT_FALSE(Exists(QStringLiteral("Logs")));
  EXPECT_TRUE(Read(QStringLiteral("Log4Wexo_Err.log")).startsWith("2024-03-01 10:20:30.956 "));
  // This is 1100 ms after "a" but only 600 ms after "lost", so a failed write must not restart the
  // second.
  Advance(600);
  LogInfo(QStringLiteral("b"));
  EXPECT_EQ(Read(QStringLiteral("Logs/2024-03-01.log")), QByteArray("10:20:31.556 [Info] b\r\n"));
}

TEST_F(DailyLogTest, AnUnwritableFileLosesTheLineAndRecordsTheError) {
  // A directory with the log file's name makes opening the file fail while the Logs folder itself
  // exists.
  ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("Logs/2024-03-01.log"))));  // in the way of the file
  LogError(QStringLiteral("a"));
  const QString err = Gbk::decode(Read(QStringLiteral("Log4Wexo_Err.log")));
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^2024-03-01 10:20:30\\.456 .*2024-03-01\\.log.*\\S\r\n$"))
                  .match(err)
                  .hasMatch())
      << err.toStdString();
}

TEST_F(DailyLogTest, ConcurrentWritersLoseAndInterleaveNothing) {
  constexpr int kThreads = 8, kLines = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i)
        LogInfo(QStringLiteral("线程%1 行%2 %3").arg(t).arg(i).arg(QString(40, u'x')));
    });
  for (auto& th : threads) th.join();
  const QString text = Gbk::decode(Read(QStringLiteral("Logs/2024-03-01.log")));
  const QStringList lines = text.split(QStringLiteral("\r\n"));
  // 8 threads with 200 lines give 1600 lines; the split adds one empty piece after the last \r\n.
  ASSERT_EQ(lines.size(), kThreads * kLines + 1);
  EXPECT_TRUE(lines.last().isEmpty());
  const QRegularExpression re(QStringLiteral("^10:20:30\\.456 \\[Info\\] 线程(\\d) 行(\\d+) x{40}$"));
  QSet<QString> seen;
  for (int k = 0; k + 1 < lines.size(); ++k) {
    const auto m = re.match(lines[k]);
    ASSERT_TRUE(m.hasMatch()) << lines[k].toStdString();
    seen.insert(m.captured(1) + u'/' + m.captured(2));
  }
  // The set drops duplicates, so 1600 distinct thread and line pairs show that none is missing or
  // written twice.
  EXPECT_EQ(seen.size(), kThreads * kLines);
}
}  // namespace
