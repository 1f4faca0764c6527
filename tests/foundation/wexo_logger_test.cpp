/*
 * Runs TWexoLogger against real files in a program folder and reads them back. The logger is
 * static state shared by the whole process, so the fixture opens it after the folder is set up and
 * closes it before the folder is torn down. Tests write lines, gather them through AllLines(),
 * which flushes first, and check them with kLine and Body(). Two helpers rebuild a zlib stream
 * from a gzip file so that Qt can unpack the archive.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/wexo_errors.h"
#include "foundation/wexo_logger.h"
#include "program_folder.h"

namespace {
// Derives from runtime_error so that its type alone, once registered, decides that it is dropped.
class EOtherNeverLogged : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DiagnosticLogTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    TWexoLogger::InitSynLog();
  }
  void TearDown() override {
    // The writer goes first: a test's lambda may hold references to locals that are gone by now.
    TWexoLogger::SetCustomWriter({});
    TWexoLogger::Shutdown();
    ProgramFolderTest::TearDown();
  }
  // Every line of every log file, in file-name order.
  QStringList AllLines() const {
    // Without the flush, lines still waiting in the logger would be missing from the files.
    TWexoLogger::Flush();
    QStringList lines;
    const QDir dir(Path(QStringLiteral("log")));
    for (const QString& name : dir.entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name)) {
      QFile f(dir.filePath(name));
      EXPECT_TRUE(f.open(QIODevice::ReadOnly));
      const QByteArray bytes = f.readAll();
      EXPECT_TRUE(bytes.isEmpty() || bytes.endsWith("\r\n")) << name.toStdString();
      QStringList part = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
      // Since each line ends in CR LF, the split leaves one empty piece at the end. An empty file
      // also splits into one empty piece, so dropping the last is right in both cases.
      part.removeLast();
      lines += part;
    }
    return lines;
  }
  // Fields 0 to 2 are date, time and thread id. The rest is kept with its inner spaces, so
  // "20240101 000000.000 1 info  old line" gives "info  old line".
  static QString Body(const QString& line) { return line.section(u' ', 3); }
};

// Capture 1 is the thread id, capture 2 the level padded to five characters, capture 3 the text.
// The padding plus the separator explains the two spaces after "info".
const QRegularExpression kLine(
    QStringLiteral("^\\d{8} \\d{6}\\.\\d{3} (\\d+) (info |ERROR|enter|EXC  |EXCOS) (.*)$"));

TEST_F(DiagnosticLogTest, WritesTheFiveLevelsIntoTheLogFolder) {
  EXPECT_TRUE(GetLogFileName().startsWith(Path(QStringLiteral("log/")))) << GetLogFileName().toStdString();
  TWexoLogger::Info(QStringLiteral("开始"));
  TWexoLogger::Error(QStringLiteral("FormName:%1").arg(QStringLiteral("x")));
  { [[maybe_unused]] auto scope = TWexoLogger::Enter(QStringLiteral("TCheckOutForm.Save")); }
  TWexoLogger::LogException(std::runtime_error("bad"));
  TWexoLogger::LogOSException(5, QStringLiteral("拒绝访问"));
  const QStringList lines = AllLines();
  // Five calls give five lines: the scope returned by Enter adds none when its block ends.
  ASSERT_EQ(lines.size(), 5) << lines.join(u'\n').toStdString();
  for (const QString& l : lines) EXPECT_TRUE(kLine.match(l).hasMatch()) << l.toStdString();
  EXPECT_EQ(Body(lines[0]), QStringLiteral("info  开始"));
  EXPECT_EQ(Body(lines[1]), QStringLiteral("ERROR FormName:x"));
  EXPECT_EQ(Body(lines[2]), QStringLiteral("enter TCheckOutForm.Save"));
  EXPECT_EQ(Body(lines[3]), QStringLiteral("EXC   std::runtime_error (\"bad\")"));
  EXPECT_EQ(Body(lines[4]), QStringLiteral("EXCOS OS error 5 (\"拒绝访问\")"));
}

// A running program's lines reach the file within moments, not at exit.
TEST_F(DiagnosticLogTest, AnInfoLineIsOnDiskWhileTheProgramRuns) {
  TWexoLogger::Info(QStringLiteral("运行中"));
  QByteArray bytes;
  // Polls for up to 50 times 100 ms, about five seconds, and does not flush, since a flush would
  // hide a logger that writes late.
  for (int i = 0; i < 50 && !bytes.contains("运行中"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    QFile f(GetLogFileName());
    if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
  }
  EXPECT_TRUE(QString::fromUtf8(bytes).contains(QStringLiteral("运行中"))) << bytes.toStdString();
}

TEST_F(DiagnosticLogTest, TheProgramsOwnErrorsAreNeverLogged) {
  TWexoLogger::NeverLogException<EOtherNeverLogged>();
  // EWexoException is not registered in this test, yet it must be dropped as well; the logic_error
  // shows that other types still get through.
  TWexoLogger::LogException(EWexoException(QStringLiteral("您未进行任何数据修改!")));
  TWexoLogger::LogException(EOtherNeverLogged("socket"));
  TWexoLogger::LogException(std::logic_error("kept"));
  const QStringList lines = AllLines();
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(lines[0].endsWith(QStringLiteral("std::logic_error (\"kept\")")));
}

TEST_F(DiagnosticLogTest, TheCustomWriterGetsACopyOfEachLine) {
  QStringList copies;
  std::mutex m;
  TWexoLogger::SetCustomWriter([&](const QString& line) {
    std::lock_guard lock(m);
    copies << line;
  });
  TWexoLogger::Info(QStringLiteral("a"));
  // An empty function removes the writer, so "b" goes to the file alone and the count stays at 1.
  TWexoLogger::SetCustomWriter({});
  TWexoLogger::Info(QStringLiteral("b"));
  ASSERT_EQ(copies.size(), 1);
  EXPECT_EQ(copies[0], AllLines().first());
}

TEST_F(DiagnosticLogTest, ConcurrentWritersLoseAndInterleaveNothing) {
  constexpr int kThreads = 8, kLines = 1000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i)
        TWexoLogger::Info(QStringLiteral("t%1 i%2 %3").arg(t).arg(i).arg(QString(60, u'y')));
    });
  for (auto& th : threads) th.join();
  const QStringList lines = AllLines();
  // The total together with the count of distinct writer and line pairs below rules out both lost
  // and doubled lines. The order between threads is left open.
  ASSERT_EQ(lines.size(), kThreads * kLines);
  const QRegularExpression body(QStringLiteral("^info  t(\\d) i(\\d+) y{60}$"));
  QSet<QString> seen;
  QHash<QString, QString> threadOf;  // writer -> thread id on its lines
  for (const QString& l : lines) {
    const auto m = kLine.match(l);
    ASSERT_TRUE(m.hasMatch()) << l.toStdString();
    const auto b = body.match(Body(l));
    ASSERT_TRUE(b.hasMatch()) << l.toStdString();
    seen.insert(b.captured(1) + u'/' + b.captured(2));
    // The first line of a writer fixes its thread id; later lines of that writer must carry the
    // same one.
    auto it = threadOf.find(b.captured(1));
    if (it == threadOf.end())
      threadOf.insert(b.captured(1), m.captured(1));
    else
      EXPECT_EQ(*it, m.captured(1));
  }
  EXPECT_EQ(seen.size(), kThreads * kLines);
  EXPECT_EQ(QSet<QString>(threadOf.cbegin(), threadOf.cend()).size(), kThreads);
}

TEST_F(DiagnosticLogTest, ALogContinuesInANewFileAt2048KB) {
  const QString first = GetLogFileName();
  const QString filler(1000, u'z');
  constexpr int kLines = 4200;  // a little over 4 MB: two full files and a third
  for (int i = 0; i < kLines; ++i)
    TWexoLogger::Info(QStringLiteral("%1 ").arg(i, 5, 10, QChar(u'0')) + filler);
  // The name is that of the file being written now, so it changes after the switch.
  EXPECT_NE(GetLogFileName(), first);
  const QStringList lines = AllLines();
  ASSERT_EQ(lines.size(), kLines);
  // AllLines() reads in file-name order, so this also requires that the name of a later file sorts
  // after the earlier ones.
  for (int i = 0; i < kLines; ++i)
    ASSERT_TRUE(Body(lines[i]).startsWith(QStringLiteral("info  %1 ").arg(i, 5, 10, QChar(u'0'))));
  const QFileInfoList files =
      QDir(Path(QStringLiteral("log"))).entryInfoList({QStringLiteral("*.log")}, QDir::Files);
  EXPECT_GE(files.size(), 3);
  for (const QFileInfo& f : files) EXPECT_LE(f.size(), 2048 * 1024) << f.fileName().toStdString();
}

// zlib's checksum, to unpack a gzip member with qUncompress.
uint32_t Adler32(const QByteArray& data) {
  // Both sums are kept modulo 65521, with a starting at 1. For the single byte 97, a and b both
  // become 98, giving 0x00620062.
  uint32_t a = 1, b = 0;
  for (const char c : data) {
    a = (a + uint8_t(c)) % 65521;
    b = (b + a) % 65521;
  }
  return b << 16 | a;
}

QByteArray Gunzip(const QByteArray& gz, const QByteArray& expectedPlain) {
  // A gzip member has at least a 10-byte header and an 8-byte trailer. Cutting at a fixed 10
  // assumes a header without optional fields such as a file name.
  if (gz.size() < 18 || !gz.startsWith("\x1f\x8b\x08")) return {};
  const QByteArray deflate = gz.mid(10, gz.size() - 18);
  QByteArray z;
  // qUncompress expects the plain length as four big-endian bytes, then a zlib stream: two header
  // bytes, the deflate data and the checksum.
  const uint32_t n = uint32_t(expectedPlain.size());
  for (int i = 3; i >= 0; --i) z += char((n >> (8 * i)) & 0xFF);
  z += "\x78\xDA" + deflate;
  // The checksum comes from the expected text, so an archive with other content fails to unpack.
  const uint32_t adler = Adler32(expectedPlain);
  for (int i = 3; i >= 0; --i) z += char((adler >> (8 * i)) & 0xFF);
  return qUncompress(z);
}

TEST_F(DiagnosticLogTest, FilesOlderThanSevenDaysAreArchived) {
  const QString folder = Path(QStringLiteral("log/"));
  const QByteArray oldText = QByteArray("20240101 000000.000 1 info  old line\r\n").repeated(50);
  const QDateTime now = QDateTime::currentDateTime();
  auto make = [&](const QString& name, int ageDays) {
    QFile f(folder + name);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(oldText);
    f.close();
    // The file is closed and reopened before its date is set, because writing out buffered data
    // afterwards would set the date to now. ReadWrite keeps the content.
    EXPECT_TRUE(f.open(QIODevice::ReadWrite));
    EXPECT_TRUE(f.setFileTime(now.addDays(-ageDays), QFileDevice::FileModificationTime));
  };
  make(QStringLiteral("wexo old.log"), 8);
  make(QStringLiteral("wexo recent.log"), 6);
  TWexoLogger::ArchiveOldLogs(folder, now);
  EXPECT_FALSE(QFile::exists(folder + QStringLiteral("wexo old.log")));
  EXPECT_TRUE(QFile::exists(folder + QStringLiteral("wexo recent.log")));
  QFile gz(folder + QStringLiteral("archive/wexo old.log.gz"));
  ASSERT_TRUE(gz.open(QIODevice::ReadOnly));
  const QByteArray packed = gz.readAll();
  // Fifty equal lines shrink well, so the size shows that the data was really compressed.
  EXPECT_LT(packed.size(), oldText.size());
  EXPECT_EQ(Gunzip(packed, oldText), oldText);
}

TEST(DiagnosticLogClosed, LinesBeforeInitAreDropped) {
  // Closes the log whatever ran before, as this test has no fixture to do it.
  TWexoLogger::Shutdown();
  TWexoLogger::Info(QStringLiteral("nowhere"));
  EXPECT_TRUE(GetLogFileName().isEmpty());
}
}  // namespace
