/*
 * Carries log lines from any thread through one spdlog logger into size-limited files. InitSynLog
 * archives old files, opens the sink, and publishes logger and sink in a mutex-guarded state. Log
 * copies the logger pointer out of that state and writes without holding its mutex, so a
 * simultaneous Shutdown cannot destroy the logger under it. Filters and the custom writer are kept
 * in the state as well, and therefore survive Shutdown and a later InitSynLog.
 */
#include "foundation/wexo_logger.h"

#include <cxxabi.h>
#include <spdlog/details/null_mutex.h>
#include <spdlog/logger.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "foundation/app_path.h"
#include "foundation/wexo_errors.h"

namespace {
constexpr qint64 kMaxFileBytes = 2048 * 1024;
constexpr int kArchiveAfterDays = 7;
// Lines reach the disk within this time of being logged.
constexpr auto kFlushInterval = std::chrono::seconds(1);
const char* const kLoggerName = "wexo";

// Appends to numbered files of one folder, continuing in a new file before a
// line would take the current one past kMaxFileBytes.
class TRollingFileSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  TRollingFileSink(QString folder, QString baseName)
      : FFolder(std::move(folder)), FBaseName(std::move(baseName)) {
    OpenNext();
  }
  ~TRollingFileSink() override { Close(); }

  QString FileName() {
    // mutex_ belongs to base_sink, which also holds it around sink_it_ and flush_.
    std::lock_guard lock(mutex_);
    return FFileName;
  }
  void SetWriter(std::function<void(const QString&)> writer) {
    std::lock_guard lock(mutex_);
    FWriter = std::move(writer);
  }

 protected:
  // Runs with the sink's mutex held, and so does FWriter. The writer must therefore not log or ask
  // for the log file name, since the mutex is not recursive.
  void sink_it_(const spdlog::details::log_msg& msg) override {
    spdlog::memory_buf_t line;
    formatter_->format(msg, line);
    // At 2097000 bytes, a line of 200 would pass the limit of 2097152 and opens the next file. The
    // FSize > 0 test lets a line longer than the limit go whole into an empty file instead of
    // leaving that file empty.
    if (FFile && FSize > 0 && FSize + qint64(line.size()) > kMaxFileBytes) OpenNext();
    if (FFile && std::fwrite(line.data(), 1, line.size(), FFile) == line.size()) FSize += qint64(line.size());
    if (FWriter) {
      QString text = QString::fromUtf8(line.data(), qsizetype(line.size()));
      while (text.endsWith(u'\n') || text.endsWith(u'\r')) text.chop(1);
      FWriter(text);
    }
  }
  void flush_() override {
    if (FFile) std::fflush(FFile);
  }

 private:
  void Close() {
    if (FFile) std::fclose(FFile);
    // The null pointer makes a second Close harmless and marks the sink as having no file.
    FFile = nullptr;
  }
  void OpenNext() {
    Close();
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString name = FFolder + FBaseName + u' ' + stamp + QStringLiteral(".log");
    // Files opened within the same second get "_2", "_3" and so on, so each starts new and FSize
    // can begin at 0.
    for (int n = 2; QFileInfo::exists(name); ++n)
      name = FFolder + FBaseName + u' ' + stamp + u'_' + QString::number(n) + QStringLiteral(".log");
    FFile = std::fopen(QFile::encodeName(name).constData(), "ab");
    // If the file cannot be opened, the name stays empty and lines go only to the custom writer.
    FFileName = FFile ? name : QString();
    FSize = 0;
  }

  QString FFolder;
  QString FBaseName;
  QString FFileName;
  std::FILE* FFile = nullptr;
  qint64 FSize = 0;
  std::function<void(const QString&)> FWriter;
};

// The mutex guards all the other members. Where both locks are needed, this one is taken before
// the sink's; the sink itself does not take it.
struct TState {
  std::mutex mutex;
  std::shared_ptr<spdlog::logger> logger;
  std::shared_ptr<TRollingFileSink> sink;
  std::vector<std::function<bool(const std::exception&)>> filters;
  std::function<void(const QString&)> writer;
};

TState& State() {
  static TState* const s = new TState;  // outlives every thread that logs at exit
  return *s;
}

std::shared_ptr<spdlog::logger> Logger() {
  std::lock_guard lock(State().mutex);
  return State().logger;
}

// Every tag is five characters wide, which keeps the texts after it aligned.
const char* LevelTag(TLogLevel level) {
  switch (level) {
    case TLogLevel::Info:
      return "info ";
    case TLogLevel::Error:
      return "ERROR";
    case TLogLevel::Enter:
      return "enter";
    case TLogLevel::Exception:
      return "EXC  ";
    case TLogLevel::OSException:
      return "EXCOS";
  }
  return "info ";
}

// The choice also decides when a line reaches the disk: err triggers the immediate flush set in
// InitSynLog, info waits.
spdlog::level::level_enum SpdLevel(TLogLevel level) {
  return level == TLogLevel::Info || level == TLogLevel::Enter ? spdlog::level::info : spdlog::level::err;
}

QString ClassName(const std::exception& e) {
  int status = 0;
  // The demangled name is allocated with malloc, hence the free below once QString has copied it.
  // If demangling fails, the raw type name is used.
  char* name = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
  QString result = QString::fromUtf8(status == 0 && name ? name : typeid(e).name());
  std::free(name);
  return result;
}

// ---- gzip of an archived log ---------------------------------------------------

uint32_t Crc32(const QByteArray& data) {
  // Built once, on first use; the language makes this initialisation thread-safe.
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      // One step for each bit of the index, lowest bit first, as the reflected CRC-32 of gzip
      // requires.
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  // Starting from all ones and inverting at the end are part of the standard; "123456789" gives
  // 0xCBF43926, empty data 0.
  uint32_t crc = 0xFFFFFFFFu;
  for (const char ch : data) crc = table[(crc ^ uint8_t(ch)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

void PutLE32(QByteArray& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
}

// qCompress gives a 4-byte length and a zlib stream (2-byte header, deflate
// data, 4-byte checksum); gzip wants the deflate data between its own
// header and trailer.
QByteArray Gzip(const QByteArray& data) {
  const QByteArray z = qCompress(data, 9);
  // 4 + 2 + 4 bytes are wrapping, so a shorter result holds no deflate data.
  if (z.size() < 10) return {};
  // The length is given explicitly because the header contains zero bytes, which would end a C
  // string.
  QByteArray out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03", 10);
  // Skips the 4 + 2 leading bytes and leaves off the last 4: of 110 bytes, the 100 from offset 6
  // remain.
  out += z.mid(6, z.size() - 10);
  PutLE32(out, Crc32(data));
  PutLE32(out, uint32_t(data.size()));
  return out;
}
}  // namespace

QString ExceptionClassName(const std::exception& e) { return ClassName(e); }

QString TWexoLogger::LogFolder() { return WexoAppPath() + QStringLiteral("log/"); }

void TWexoLogger::InitSynLog() {
  // Closes a log that is still open, so a repeated call starts afresh.
  Shutdown();
  const QString folder = LogFolder();
  QDir().mkpath(folder);
  // Runs before the sink opens its file, so the new log is not among the candidates.
  ArchiveOldLogs(folder, QDateTime::currentDateTime());
  QString base = QFileInfo(WexoAppName()).completeBaseName();
  if (base.isEmpty()) base = QStringLiteral("wexo");
  auto sink = std::make_shared<TRollingFileSink>(folder, base);
  sink->set_formatter(std::make_unique<spdlog::pattern_formatter>("%Y%m%d %H%M%S.%e %t %v",
                                                                  spdlog::pattern_time_type::local, "\r\n"));
  auto logger = std::make_shared<spdlog::logger>(kLoggerName, sink);
  logger->set_level(spdlog::level::trace);
  // Errors and exceptions reach the disk at once: they are what a crash
  // report needs. Other lines wait for the flush timer (kFlushInterval) or a
  // full buffer.
  logger->flush_on(spdlog::level::err);
  {
    // Handing over the writer and publishing the sink under one lock keeps a simultaneous
    // SetCustomWriter from being missed.
    std::lock_guard lock(State().mutex);
    sink->SetWriter(State().writer);
    State().logger = logger;
    State().sink = sink;
  }
  // register_logger throws if the name is taken. Registration is needed because flush_every
  // reaches only registered loggers.
  spdlog::drop(kLoggerName);
  spdlog::register_logger(logger);
  spdlog::flush_every(kFlushInterval);
}

void TWexoLogger::Shutdown() {
  std::shared_ptr<spdlog::logger> logger;
  {
    std::lock_guard lock(State().mutex);
    // Once moved out, later Log calls find no logger and return. The file closes when the last
    // shared pointer goes, possibly one held by a thread still inside Log.
    logger = std::move(State().logger);
    State().sink.reset();
  }
  if (!logger) return;
  spdlog::drop(kLoggerName);
  logger->flush();
}

void TWexoLogger::Flush() {
  if (auto logger = Logger()) logger->flush();
}

void TWexoLogger::Log(TLogLevel level, const QString& text) {
  auto logger = Logger();
  if (!logger) return;
  const QByteArray utf8 = text.toUtf8();
  // The text is passed as an argument, not as the format, so braces in it stay literal. utf8 must
  // live until the call returns, since the string_view only points into it.
  logger->log(SpdLevel(level), "{} {}", LevelTag(level),
              std::string_view(utf8.constData(), size_t(utf8.size())));
}

TWexoLogger::TEnterScope TWexoLogger::Enter(const QString& text) {
  Log(TLogLevel::Enter, text);
  return TEnterScope();
}

void TWexoLogger::LogException(const std::exception& e) {
  if (dynamic_cast<const EWexoException*>(&e)) return;
  std::vector<std::function<bool(const std::exception&)>> filters;
  {
    std::lock_guard lock(State().mutex);
    // Filters run on a copy, outside the lock, so a filter may itself use the logger.
    filters = State().filters;
  }
  for (const auto& isNeverLogged : filters)
    if (isNeverLogged(e)) return;
  Log(TLogLevel::Exception,
      ClassName(e) + QStringLiteral(" (\"") + QString::fromUtf8(e.what()) + QStringLiteral("\")"));
}

void TWexoLogger::LogOSException(int errorCode, const QString& text) {
  // The text is inserted last, so a "%1" inside it is not replaced.
  Log(TLogLevel::OSException, QStringLiteral("OS error %1 (\"%2\")").arg(errorCode).arg(text));
}

void TWexoLogger::AddExceptionFilter(std::function<bool(const std::exception&)> isNeverLogged) {
  std::lock_guard lock(State().mutex);
  State().filters.push_back(std::move(isNeverLogged));
}

void TWexoLogger::SetCustomWriter(std::function<void(const QString& line)> writer) {
  std::lock_guard lock(State().mutex);
  // Kept for the next InitSynLog; an open sink gets it at once.
  State().writer = writer;
  if (State().sink) State().sink->SetWriter(std::move(writer));
}

void TWexoLogger::ArchiveOldLogs(const QString& folder, const QDateTime& now) {
  const QDir dir(folder);
  const QDateTime limit = now.addDays(-kArchiveAfterDays);
  const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.log")}, QDir::Files);
  for (const QFileInfo& info : files) {
    // A file exactly seven days old stays.
    if (info.lastModified() >= limit) continue;
    QFile in(info.absoluteFilePath());
    if (!in.open(QIODevice::ReadOnly)) continue;
    const QByteArray data = in.readAll();
    in.close();
    // An empty log is deleted without an archive.
    if (data.isEmpty()) {
      QFile::remove(info.absoluteFilePath());
      continue;
    }
    const QByteArray gz = Gzip(data);
    if (gz.isEmpty() || !QDir().mkpath(dir.filePath(QStringLiteral("archive")))) continue;
    QFile out(dir.filePath(QStringLiteral("archive/") + info.fileName() + QStringLiteral(".gz")));
    // Truncate replaces an earlier archive of the same name. A failure here leaves the log in
    // place for the next start to try again.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(gz) != gz.size()) continue;
    out.close();
    QFile::remove(info.absoluteFilePath());
  }
}

QString GetLogFileName() {
  std::shared_ptr<TRollingFileSink> sink;
  {
    // The state's lock is released before FileName takes the sink's.
    std::lock_guard lock(State().mutex);
    sink = State().sink;
  }
  return sink ? sink->FileName() : QString();
}
