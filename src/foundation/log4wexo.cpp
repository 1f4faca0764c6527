/*
 * Appends text lines and raw bytes to log files under one lock. A line takes its moment from Now,
 * is encoded before the lock is taken, and goes through WriteLocked into the file of its day.
 * Functions ending in Locked expect the caller to hold the lock; Now takes it itself, so it must
 * be called first.
 */
#include "foundation/log4wexo.h"

#include <QDir>
#include <QFile>
#include <mutex>

#include "foundation/app_path.h"
#include "platform/gbk.h"

using namespace Qt::StringLiterals;

namespace {
struct TDailyLog {
  std::mutex lock;  // the one process-wide lock of the daily log
  QString folder;
  QDateTime folderEnsured;
  QString currentFile;
  std::function<QDateTime()> clock;
};

TDailyLog& Daily() {
  static TDailyLog* const d = new TDailyLog;  // writers may outlive static destruction
  return *d;
}

// The clock is copied under the lock but called after its release, so no other writer waits for
// it.
QDateTime Now() {
  std::function<QDateTime()> clock;
  {
    std::lock_guard guard(Daily().lock);
    clock = Daily().clock;
  }
  return clock ? clock() : QDateTime::currentDateTime();
}

void EnsureFolderLocked(const QDateTime& now) {
  TDailyLog& d = Daily();
  d.folder = WexoAppPath() + u"Logs/"_s;
  QDir().mkpath(d.folder);
  d.folderEnsured = now;
}

void WriteError(const QDateTime& now, const QString& message) {
  QFile f(WexoAppFile(u"Log4Wexo_Err.log"_s));
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;
  f.write(Gbk::encode(now.toString(u"yyyy-MM-dd hh:mm:ss.zzz"_s) + u' ' + message + u"\r\n"_s));
}

void WriteLocked(const QString& fileName, const QByteArray& bytes, const QDateTime& now) {
  TDailyLog& d = Daily();
  if (fileName != d.currentFile) d.currentFile = fileName;
  QFile f(fileName);
  // Filled before close, which may reset the file's error; the flush brings out a failure that the
  // buffered write would hide.
  QString error;
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
    error = f.errorString();
  else if (f.write(bytes) != bytes.size() || !f.flush())
    error = f.errorString();
  f.close();
  if (!error.isEmpty()) WriteError(now, fileName + u": "_s + error);
}
}  // namespace

void InitLogFolder() {
  const QDateTime now = Now();
  std::lock_guard guard(Daily().lock);
  EnsureFolderLocked(now);
}

void WriteToLogFile(const QString& fileName, const QByteArray& bytes) {
  const QDateTime now = Now();
  std::lock_guard guard(Daily().lock);
  WriteLocked(fileName, bytes, now);
}

void WriteLogLine(const QString& text) {
  const QDateTime now = Now();
  const QByteArray line = Gbk::encode(now.toString(u"hh:mm:ss.zzz"_s) + u' ' + text + u"\r\n"_s);
  std::lock_guard guard(Daily().lock);
  // Ensured at 10:00:00.000, the folder is not ensured again at 10:00:01.000 but is at
  // 10:00:01.001, or when the clock went back.
  TDailyLog& d = Daily();
  // A folder deleted while the program runs comes back with the next line.
  if (d.folder.isEmpty() || !d.folderEnsured.isValid() || d.folderEnsured.msecsTo(now) > 1000 ||
      now < d.folderEnsured)
    EnsureFolderLocked(now);
  // File name and time prefix share one moment: a line stamped 23:59:59.999 goes into that day's
  // file even if it waited for the lock past midnight.
  WriteLocked(d.folder + now.toString(u"yyyy-MM-dd"_s) + u".log"_s, line, now);
}

void LogInfo(const QString& text) { WriteLogLine(u"[Info] "_s + text); }

void LogError(const QString& text) { WriteLogLine(u"[ERROR] "_s + text); }

void Log4WexoStart() {
  InitLogFolder();
  LogInfo(u"Log4Wexo:程序启动...."_s);
}

void Log4WexoStop() {
  // LogInfo takes the lock itself and std::mutex is not recursive, so this must come before the
  // guard.
  LogInfo(u"Log4Wexo:程序结束...."_s);
  std::lock_guard guard(Daily().lock);
  Daily().currentFile.clear();
}

void SetLog4WexoClock(std::function<QDateTime()> clock) {
  std::lock_guard guard(Daily().lock);
  Daily().clock = std::move(clock);
}
