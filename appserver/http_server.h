// THttpServer: the application server's HTTP/1.1 side, event-driven
// (Boost.Beast on Boost.Asio). A few I/O threads serve every connection,
// each with an I/O context of its own that carries its share of them;
// no thread waits on an idle socket or a long poll. Each request's header
// is read within the header time-out and its credentials are checked before
// any of the body is read; the body is bounded (chunked too) and refused
// with 413 as soon as it passes the bound; the bodies being read from one
// source address share a budget of bytes, past which a request is refused
// with 413 too. Rule calls run on a bounded pool of worker threads, calls
// that check a password on a small pool of their own (a flood of logins
// waits there); long polls wait on the callback hub without a worker.
// Connections are bounded per source address and in all; a silent
// connection is closed after its time-out. Failed credentials are slowed
// per source address (good ones in between do not clear the count) and
// logged once a minute per address.
#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace spdlog {
class logger;
}
class THttpService;

struct THttpServerSettings {
  std::string address = "0.0.0.0";
  int port = 211;  // 0: any free port
  int workers = 32;
  int passwordWorkers = 2;
  int ioThreads = 2;
  long long maxBodyBytes = 32 * 1024 * 1024;
  long long maxBodyBytesPerAddress = 64 * 1024 * 1024;  // of the bodies being read at once
  int maxConnections = 4096;
  int maxConnectionsPerAddress = 256;
  std::chrono::milliseconds headerTimeout{10000};     // from the first byte (or the connect) to the header's end
  std::chrono::milliseconds readTimeout{30000};       // longest silence while a body arrives
  std::chrono::milliseconds keepAliveTimeout{60000};  // idle between requests
  std::chrono::milliseconds writeTimeout{60000};
  std::chrono::milliseconds housekeepingInterval{1000};
  // Failed credentials from one address before answers are slowed.
  int freeAuthFailures = 5;
  // Told of every refused credential (the chain tells the other servers).
  std::function<void(const std::string& address)> onAuthFailure;
};

class THttpServer {
 public:
  // onWorkerExit runs on each worker thread as it ends; housekeeping on an
  // I/O thread every housekeepingInterval.
  THttpServer(const THttpServerSettings& settings, THttpService& endpoint, std::shared_ptr<spdlog::logger> log,
              std::function<void()> onWorkerExit, std::function<void()> housekeeping);
  ~THttpServer();
  THttpServer(const THttpServer&) = delete;
  THttpServer& operator=(const THttpServer&) = delete;

  // Binds and starts serving; raises std::runtime_error when it cannot listen.
  void Start();
  int Port() const;
  bool IsRunning() const;
  // Stops accepting, closes idle connections at once, lets calls in
  // progress write their answers, then ends every thread.
  void Stop();

  int ConnectionCount() const;
  // A credential refused by another server of the chain: counted for the
  // address's back-off as if refused here.
  void NoteAuthFailure(const std::string& address);

 private:
  friend class THttpConnection;
  struct Impl;
  std::shared_ptr<Impl> d;
};
