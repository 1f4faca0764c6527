// The plain daily log: one text file per day in the folder "Logs" of the
// program folder, "hh:mm:ss.zzz [Info] text" lines in GBK with CR LF. Any
// thread may write; one process-wide lock serialises the writers, and the
// file is opened and closed for every line so that other programs can read
// it at any time. A failure never reaches the caller: its message goes to
// "Log4Wexo_Err.log" in the program folder.
#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <utility>

void LogInfo(const QString& text);
void LogError(const QString& text);

// printf-style formats (%s takes UTF-8 text, as qUtf8Printable gives it).
template <class... Args>
void LogInfoFmt(const char* format, Args&&... args) {
  LogInfo(QString::asprintf(format, std::forward<Args>(args)...));
}
template <class... Args>
void LogErrorFmt(const char* format, Args&&... args) {
  LogError(QString::asprintf(format, std::forward<Args>(args)...));
}

// The common writer behind LogInfo and LogError.
void WriteLogLine(const QString& text);
// Sets the folder to the program folder + "Logs/" and creates it.
void InitLogFolder();
// Appends the bytes to the file under the lock; a failure is written to
// "Log4Wexo_Err.log".
void WriteToLogFile(const QString& fileName, const QByteArray& bytes);

// Program start and end: "Log4Wexo:程序启动...." and "Log4Wexo:程序结束....".
void Log4WexoStart();
void Log4WexoStop();

// The clock of the daily log (the local time unless a test set another);
// an empty function restores the local time.
void SetLog4WexoClock(std::function<QDateTime()> clock);
