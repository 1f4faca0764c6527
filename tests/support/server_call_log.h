// The server methods an in-process server carried out, from its own call
// log (the endpoint writes a line per call, at debug level when it went
// well): give Logger() to the server's fixture, Take() what it heard.
#pragma once
#include <QRegularExpression>
#include <QStringList>
#include <memory>
#include <mutex>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

class TServerCallLog : public spdlog::sinks::base_sink<std::mutex> {
 public:
  // A logger writing every call into aLog.
  static std::shared_ptr<spdlog::logger> Logger(const std::shared_ptr<TServerCallLog>& aLog) {
    auto log = std::make_shared<spdlog::logger>("server-calls", aLog);
    log->set_level(spdlog::level::debug);
    return log;
  }
  // The methods of aClass called since they were last taken, in order;
  // an empty class takes every call, each as "TClass.Method".
  QStringList Take(const QString& aClass) {
    std::lock_guard g(mutex_);
    QStringList out, rest;
    for (const QString& c : FCalls)
      if (aClass.isEmpty()) out << c;
      else if (c.section(u'.', 0, 0) == aClass) out << c.section(u'.', 1);
      else rest << c;
    FCalls = rest;
    return out;
  }

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    static const QRegularExpression call(QStringLiteral(R"(^(T\w+\.\w+) )"));
    const auto m = call.match(QString::fromUtf8(msg.payload.data(), int(msg.payload.size())));
    if (m.hasMatch()) FCalls << m.captured(1);
  }
  void flush_() override {}

 private:
  QStringList FCalls;
};
