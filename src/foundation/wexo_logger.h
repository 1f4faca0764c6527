// TWexoLogger: the diagnostic log of the program, in the folder "log" of the
// program folder. Lines of the levels info, error, enter, exception and
// operating-system exception, local time stamps, the writing thread on each
// line, CR LF line ends. A file is continued in a new one at 2048 KB; files
// older than 7 days are compressed into "log/archive" at start-up.
#pragma once
#include <QDateTime>
#include <QString>
#include <exception>
#include <functional>
#include <typeinfo>

enum class TLogLevel { Info, Error, Enter, Exception, OSException };

class TWexoLogger {
 public:
  // Opens the log; called once by start-up before anything is logged (again
  // after Shutdown). Lines written before it are dropped.
  static void InitSynLog();
  // Writes what is buffered and closes the log.
  static void Shutdown();
  static void Flush();

  static void Log(TLogLevel level, const QString& text);
  static void Info(const QString& text) { Log(TLogLevel::Info, text); }
  static void Error(const QString& text) { Log(TLogLevel::Error, text); }

  // An "enter" line now; leaving the scope writes nothing.
  class TEnterScope {
   public:
    TEnterScope(TEnterScope&&) = default;
    ~TEnterScope() = default;

   private:
    friend class TWexoLogger;
    TEnterScope() = default;
  };
  [[nodiscard]] static TEnterScope Enter(const QString& text);

  // An exception line with the exception's class and message, unless the
  // class is one that is never logged (EWexoException and those registered
  // with NeverLogException).
  static void LogException(const std::exception& e);
  // An operating-system error code with its text.
  static void LogOSException(int errorCode, const QString& text);
  template <class E>
  static void NeverLogException() {
    AddExceptionFilter([](const std::exception& e) { return dynamic_cast<const E*>(&e) != nullptr; });
  }

  // A copy of every line written (without its line end) goes to the writer;
  // an empty function removes it.
  static void SetCustomWriter(std::function<void(const QString& line)> writer);

  // Compresses the log files of folder older than 7 days before now into
  // folder/archive (gzip) and deletes them. Done by InitSynLog.
  static void ArchiveOldLogs(const QString& folder, const QDateTime& now);

  // The folder of the log: the program folder + "log/".
  static QString LogFolder();

 private:
  static void AddExceptionFilter(std::function<bool(const std::exception&)> isNeverLogged);
};

// The class name of an exception, as the log writes it.
QString ExceptionClassName(const std::exception& e);

// The file the diagnostic log is writing now; empty before InitSynLog.
QString GetLogFileName();
