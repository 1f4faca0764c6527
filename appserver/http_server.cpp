#include "appserver/http_server.h"

#include <spdlog/spdlog.h>

#include <pthread.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <algorithm>
#include <array>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <charconv>
#include <condition_variable>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <vector>

#include "appserver/auth_failure_limiter.h"
#include "appserver/server_endpoint.h"
#include "platform/dbx_error.h"
#include "platform/server_method_wire.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using boost::system::error_code;
using namespace std::string_view_literals;

namespace {

// The worker threads that run rule calls (database work, blocking). A job
// wakes the worker that went idle last: calls that come one after another
// run on the same thread, whose database connection and caches are warm
// (its own commit leaves its page cache valid; another thread's would not).
// The worker that goes idle last first waits `spin` awake, yielding its core
// to any thread ready on it: a workstation's next call of a series comes
// within it and is taken without a sleeping thread's wake-up.
class TWorkerPool {
 public:
  // name: the threads' name (for ps and profilers), up to 15 characters.
  TWorkerPool(int threads, std::function<void()> onExit, const char* name,
              std::chrono::microseconds spin = std::chrono::microseconds(0))
      : FOnExit(std::move(onExit)), FSpin(spin) {
    for (int i = 0; i < threads; ++i) FSlots.push_back(std::make_unique<TSlot>());
    for (int i = 0; i < threads; ++i)
      FThreads.emplace_back([this, slot = FSlots[size_t(i)].get(), name] {
        pthread_setname_np(pthread_self(), name);
        Work(*slot);
      });
  }
  ~TWorkerPool() { Shutdown(); }
  void Post(std::function<void()> fn) {
    TSlot* idle = nullptr;
    {
      std::lock_guard lock(FMutex);
      FJobs.push_back(std::move(fn));
      FQueued.store(FJobs.size(), std::memory_order_release);
      // The waking worker takes the first job; a sleeping one is woken for more.
      if (FJobs.size() > (FSpinning ? 1u : 0u) && !FIdle.empty()) {
        idle = FIdle.back();
        FIdle.pop_back();
        idle->woken = true;
      }
    }
    if (idle) idle->wake.notify_one();
  }
  // Runs what is queued, then ends the threads.
  void Shutdown() {
    {
      std::lock_guard lock(FMutex);
      FStop = true;
      for (TSlot* idle : FIdle) idle->woken = true;
      FIdle.clear();
    }
    for (auto& slot : FSlots) slot->wake.notify_one();
    for (auto& t : FThreads) t.join();
    FThreads.clear();
  }

 private:
  // A worker's own wake-up, kept by the pool for its whole life.
  struct TSlot {
    std::condition_variable wake;
    bool woken = false;
  };
  void Work(TSlot& me) {
    for (;;) {
      std::function<void()> fn;
      {
        std::unique_lock lock(FMutex);
        if (!FStop && FJobs.empty() && !FSpinning && FSpin.count() > 0) {
          FSpinning = true;
          lock.unlock();
          const auto until = std::chrono::steady_clock::now() + FSpin;
          while (FQueued.load(std::memory_order_acquire) == 0 && std::chrono::steady_clock::now() < until)
            sched_yield();
          lock.lock();
          FSpinning = false;
        }
        while (!FStop && FJobs.empty()) {
          me.woken = false;
          FIdle.push_back(&me);
          me.wake.wait(lock, [&] { return me.woken; });
        }
        if (FJobs.empty()) break;
        fn = std::move(FJobs.front());
        FJobs.pop_front();
        FQueued.store(FJobs.size(), std::memory_order_relaxed);
      }
      fn();
    }
    if (FOnExit) FOnExit();
  }

  std::function<void()> FOnExit;
  const std::chrono::microseconds FSpin;
  std::mutex FMutex;
  std::deque<std::function<void()>> FJobs;
  std::atomic<size_t> FQueued{0};  // FJobs' size, read by the waking worker without the lock
  bool FSpinning = false;          // a worker waits awake
  std::vector<std::unique_ptr<TSlot>> FSlots;
  // The idle workers, the last one to go idle at the back.
  std::vector<TSlot*> FIdle;
  std::vector<std::thread> FThreads;
  bool FStop = false;
};

// An answer on the wire: its head, then its text with a packet's bytes at
// their place in it, written from their own block, not copied into the
// text; `sent` of them gone.
struct TAnswerBytes {
  std::string head;
  std::string text;
  QByteArray packet;
  size_t packetAt = 0;
  size_t sent = 0;

  // The bytes not sent yet.
  std::array<asio::const_buffer, 4> Rest() const {
    const size_t at = std::min(packetAt, text.size());
    std::array<asio::const_buffer, 4> parts{asio::const_buffer(head.data(), head.size()),
                                            asio::const_buffer(text.data(), at),
                                            asio::const_buffer(packet.constData(), size_t(packet.size())),
                                            asio::const_buffer(text.data() + at, text.size() - at)};
    size_t skip = sent;
    for (asio::const_buffer& b : parts) {
      const size_t n = std::min(skip, b.size());
      b += n;
      skip -= n;
    }
    return parts;
  }
  // Writes to the socket what it takes without waiting: true when all of it
  // went or the socket failed (*ec), false when the rest must wait.
  bool SendNow(int fd, error_code* ec) {
    for (;;) {
      const std::array<asio::const_buffer, 4> rest = Rest();
      std::array<iovec, 4> iov;
      msghdr m{};
      m.msg_iov = iov.data();
      for (const asio::const_buffer& b : rest)
        if (b.size() > 0) iov[m.msg_iovlen++] = iovec{const_cast<void*>(b.data()), b.size()};
      if (m.msg_iovlen == 0) {
        *ec = {};
        return true;
      }
      const ssize_t n = ::sendmsg(fd, &m, MSG_DONTWAIT | MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
      if (n < 0) {
        *ec = error_code(errno, boost::system::system_category());
        return true;
      }
      sent += size_t(n);
    }
  }
  void Clear() {
    head.clear();
    text = std::string();
    packet = QByteArray();
    packetAt = sent = 0;
  }
};

// How long the last worker to go idle waits awake for the next call.
constexpr std::chrono::microseconds WorkerSpin{250};
constexpr size_t HeaderLimit = 64 * 1024;
// Calls up to this size are decoded on the connection's I/O thread.
constexpr size_t QuickBodyBytes = 8 * 1024;
// After a refusal that leaves a body unread, what the server still reads
// and discards so that the client sees the answer before the socket closes.
constexpr size_t LingerBytes = 4 * 1024 * 1024;
constexpr auto LingerTime = std::chrono::seconds(2);

// One I/O context per I/O thread: a connection's handlers all run on the
// thread of its context, so no event is handed from one I/O thread to
// another.
std::vector<std::unique_ptr<asio::io_context>> IoContexts(int threads) {
  std::vector<std::unique_ptr<asio::io_context>> contexts;
  for (int i = 0; i < std::max(1, threads); ++i) contexts.push_back(std::make_unique<asio::io_context>(1));
  return contexts;
}

}  // namespace

class THttpConnection;

struct THttpServer::Impl {
  THttpServerSettings s;
  THttpService& endpoint;
  std::shared_ptr<spdlog::logger> log;
  std::function<void()> onWorkerExit;
  std::function<void()> housekeeping;

  // Before the I/O context: handlers it still holds end connections when
  // it is destroyed.
  mutable std::mutex connMutex;
  std::condition_variable connsGone;
  std::unordered_map<THttpConnection*, std::weak_ptr<THttpConnection>> conns;
  std::unordered_map<std::string, int> perAddress;
  std::unordered_map<std::string, long long> bodyBytes;  // being read, per address

  std::vector<std::unique_ptr<asio::io_context>> ios;
  tcp::acceptor acceptor;
  asio::steady_timer housekeepingTimer;
  size_t nextIo = 0;  // the context of the next accepted connection
  std::vector<std::thread> ioThreads;
  std::unique_ptr<TWorkerPool> workers;
  std::unique_ptr<TWorkerPool> passwordWorkers;
  std::vector<asio::executor_work_guard<asio::io_context::executor_type>> work;
  TAuthFailureLimiter limiter;
  TAuthFailureLimiter::Clock::time_point lastSummary = TAuthFailureLimiter::Clock::now();
  int port = 0;
  std::atomic<bool> running{false};
  std::atomic<bool> stopping{false};
  std::atomic<int> calls{0};  // dispatched and not yet answered, channel polls aside

  Impl(const THttpServerSettings& settings, THttpService& e, std::shared_ptr<spdlog::logger> l,
       std::function<void()> exitHook, std::function<void()> tick)
      : s(settings),
        endpoint(e),
        log(std::move(l)),
        onWorkerExit(std::move(exitHook)),
        housekeeping(std::move(tick)),
        ios(IoContexts(settings.ioThreads)),
        acceptor(*ios.front()),
        housekeepingTimer(*ios.front()),
        limiter(settings.freeAuthFailures) {}

  void Accept();
  void Tick();
  // Takes bytes of the address's body budget (false when they would pass
  // it); a negative count gives them back.
  bool ReserveBody(const std::string& peer, long long bytes);
  void LogAuthSummary();
};

// One client connection. Every handler runs on the thread of the
// connection's I/O context.
class THttpConnection : public std::enable_shared_from_this<THttpConnection> {
 public:
  THttpConnection(THttpServer::Impl& srv, tcp::socket socket, std::string peer)
      : FSrv(srv),
        FSocket(std::move(socket)),
        FTimer(FSocket.get_executor()),
        FPeer(std::move(peer)),
        FPeerText(QString::fromStdString(FPeer)) {}
  ~THttpConnection() {
    ReleaseBody();
    std::lock_guard lock(FSrv.connMutex);
    FSrv.conns.erase(this);
    auto it = FSrv.perAddress.find(FPeer);
    if (it != FSrv.perAddress.end() && --it->second <= 0) FSrv.perAddress.erase(it);
    if (FSrv.conns.empty()) FSrv.connsGone.notify_all();
  }

  void Start() {
    FIoThread = std::this_thread::get_id();
    WaitForRequest(FSrv.s.headerTimeout);
  }
  void NoDelay() {
    error_code ec;
    FSocket.set_option(tcp::no_delay(true), ec);
  }
  tcp::socket::executor_type Executor() { return FSocket.get_executor(); }

  // The server is stopping: an idle connection ends now, a busy one after
  // its answer.
  void Stop() {
    asio::post(FSocket.get_executor(), [self = shared_from_this()] {
      std::lock_guard side(self->FWorkerSide);
      if (self->FBusy)
        self->FCloseAfterAnswer = true;
      else
        self->Close();
    });
  }

 private:
  // The connection's time-out: a new deadline moves the timer's wait only
  // when it comes before it. A wait that comes first waits on for the rest,
  // at most a header time-out at a time, so that the next request's deadlines
  // come after it: the timer is not moved for every request (each move of a
  // context's first timer is a system call).
  void Arm(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    FDeadline = deadline;
    if (FDeadlineWait && FTimer.expiry() <= deadline) return;
    WaitForDeadline(deadline);
  }
  void WaitForDeadline(std::chrono::steady_clock::time_point at) {
    FDeadlineWait = true;
    FTimer.expires_at(at);
    FTimer.async_wait([self = shared_from_this(), turn = FTimerTurn](error_code ec) {
      if (turn != self->FTimerTurn) return;  // the timer was taken for another wait
      self->FDeadlineWait = false;
      if (ec) return;
      const auto now = std::chrono::steady_clock::now();
      const auto deadline = self->FDeadline.load();
      if (now < deadline) return self->WaitForDeadline(std::min(deadline, now + self->FSrv.s.headerTimeout));
      self->Close();
    });
  }
  // The timer for a wait of another kind: the deadline's wait, if any, ends.
  asio::steady_timer& TakeTimer() {
    ++FTimerTurn;
    FDeadlineWait = false;
    return FTimer;
  }

  void Close() {
    std::lock_guard side(FWorkerSide);
    error_code ec;
    FTimer.cancel();
    FSocket.shutdown(tcp::socket::shutdown_both, ec);
    FSocket.close(ec);
  }

  void WaitForRequest(std::chrono::milliseconds timeout) {
    if (FSrv.stopping) return Close();
    Arm(timeout);
    if (FBuffer.size() > 0) return ReadHeader();
    FSocket.async_wait(tcp::socket::wait_read, [self = shared_from_this()](error_code ec) {
      if (ec) return self->Close();
      self->ReadHeader();
    });
  }

  void ReadHeader() {
    Arm(FSrv.s.headerTimeout);
    FHeader.emplace();
    FHeader->header_limit(HeaderLimit);
    FHeader->body_limit(std::numeric_limits<std::uint64_t>::max());  // checked once the credentials are
    http::async_read_header(FSocket, FBuffer, *FHeader, [self = shared_from_this()](error_code ec, size_t) {
      self->OnHeader(ec);
    });
  }

  // A read error: a refusal for bad HTTP, silence for a closed link.
  void OnReadError(error_code ec) {
    if (ec == http::error::body_limit) return Refuse(413, LimitText());
    if (ec.category() == http::make_error_code(http::error::bad_target).category() && ec != http::error::end_of_stream &&
        ec != http::error::partial_message)
      return Refuse(400, QStringLiteral("Malformed HTTP request: %1").arg(QString::fromStdString(ec.message())));
    Close();
  }

  bool ReserveBody(long long total) {
    if (total <= FReserved) return true;
    if (!FSrv.ReserveBody(FPeer, total - FReserved)) return false;
    FReserved = total;
    return true;
  }
  void ReleaseBody() {
    if (FReserved > 0) FSrv.ReserveBody(FPeer, -FReserved);
    FReserved = 0;
  }
  QString BudgetText() const {
    return QStringLiteral("The request bodies being read from this address pass the %1 bytes the server accepts")
        .arg(FSrv.s.maxBodyBytesPerAddress);
  }

  QString LimitText() const {
    return QStringLiteral("The request body is larger than the %1 bytes the server accepts").arg(FSrv.s.maxBodyBytes);
  }

  void OnHeader(error_code ec) {
    if (ec) return OnReadError(ec);
    const auto& req = FHeader->get();
    FKeepAlive = req.keep_alive();
    const bool hasBody = FHeader->chunked() || FHeader->content_length().value_or(0) > 0;
    const auto target = req.target();
    const std::string path(target.data(), std::min(target.size(), target.find('?')));
    const auto method = req.method_string();
    const auto authorization = req[http::field::authorization];
    if (req.method() != http::verb::post || path.rfind("/datasnap/", 0) != 0) {
      if (hasBody) FKeepAlive = false;
      return Answer(TServerEndpoint::Error(
          404, QStringLiteral("No such service: %1 %2")
                   .arg(QString::fromLatin1(method.data(), qsizetype(method.size())), QString::fromStdString(path))));
    }
    FPath = path;
    const auto session = req[ServerMethodWire::SessionHeader];
    FSession = QString::fromLatin1(session.data(), qsizetype(std::min<size_t>(session.size(), 128)));
    // The credentials before any byte of the body.
    if (!FSrv.endpoint.Authenticate(std::string(authorization.data(), authorization.size()), &FUser, &FAccepted)) {
      const std::chrono::milliseconds delay = FSrv.limiter.Failed(FPeer);
      if (FSrv.s.onAuthFailure) FSrv.s.onAuthFailure(FPeer);
      FKeepAlive = FKeepAlive && !hasBody;
      const TEndpointAnswer refusal = TServerEndpoint::Error(401, QString::fromUtf16(DBXAuthenticationRejectedText));
      if (delay.count() == 0) return Answer(refusal);
      FBusy = true;
      TakeTimer().expires_after(delay);
      FTimer.async_wait([self = shared_from_this(), refusal](error_code e) {
        if (e) return self->Close();
        self->Answer(refusal);
      });
      return;
    }
    if (FHeader->content_length() && *FHeader->content_length() > std::uint64_t(FSrv.s.maxBodyBytes))
      return Refuse(413, LimitText());
    // A declared length is taken up front (the body's string is reserved
    // at once), a chunked body as it grows.
    if (FHeader->content_length() && !ReserveBody((long long)*FHeader->content_length()))
      return Refuse(413, BudgetText());
    FParser.emplace(std::move(*FHeader));
    FHeader.reset();
    FParser->body_limit(std::uint64_t(FSrv.s.maxBodyBytes));
    if (FParser->is_done()) return Dispatch();
    if (FParser->content_length() && !FParser->chunked()) return ReadDeclaredBody();
    ReadBody();
  }

  // A body of declared length read straight into its string: what the
  // header's read left in the buffer, then the socket's reads as large as
  // they come, without the parser's copy through the buffer.
  void ReadDeclaredBody() {
    std::string& body = FParser->get().body();
    const size_t length = size_t(*FParser->content_length());
    body.resize(length);
    if (!ReserveBody((long long)body.capacity())) return Refuse(413, BudgetText());
    const size_t buffered = std::min(FBuffer.size(), length);
    asio::buffer_copy(asio::buffer(body.data(), buffered), FBuffer.data());
    FBuffer.consume(buffered);
    FBodyRead = buffered;
    FReadingBody = true;
    Arm(FSrv.s.readTimeout);
    ReadDeclaredRest();
  }
  void ReadDeclaredRest() {
    std::string& body = FParser->get().body();
    if (FBodyRead == body.size()) return Dispatch();
    FSocket.async_read_some(asio::buffer(body.data() + FBodyRead, body.size() - FBodyRead),
                            [self = shared_from_this()](error_code ec, size_t n) {
                              self->FDeadline = std::chrono::steady_clock::now() + self->FSrv.s.readTimeout;
                              if (ec) return self->OnReadError(ec);
                              self->FBodyRead += n;
                              self->ReadDeclaredRest();
                            });
  }

  // The body's time-out runs from its last read: each read moves the
  // deadline on (not the timer, whose wait comes before it).
  void ReadBody() {
    if (!FReadingBody) {
      FReadingBody = true;
      Arm(FSrv.s.readTimeout);
    }
    http::async_read_some(FSocket, FBuffer, *FParser, [self = shared_from_this()](error_code ec, size_t) {
      self->FDeadline = std::chrono::steady_clock::now() + self->FSrv.s.readTimeout;
      if (ec) return self->OnReadError(ec);
      if (!self->ReserveBody((long long)self->FParser->get().body().capacity()))
        return self->Refuse(413, self->BudgetText());
      if (self->FParser->is_done()) return self->Dispatch();
      self->ReadBody();
    });
  }

  void Dispatch() {
    FReadingBody = false;
    // No time-out while the call runs.
    FDeadline = std::chrono::steady_clock::time_point::max();
    // A worker's answer may start the wait for the next request itself when
    // the timer's wait ends before the idle time-out that it then sets.
    FWorkerWaits = FDeadlineWait && FSrv.s.headerTimeout <= FSrv.s.keepAliveTimeout &&
                   FTimer.expiry() <= std::chrono::steady_clock::now() + FSrv.s.keepAliveTimeout;
    std::string body = std::move(FParser->get().body());
    FParser.reset();
    ReleaseBody();
    FBusy = true;
    auto self = shared_from_this();
    if (FPath == ServerMethodWire::ChannelPollPath) {
      std::chrono::milliseconds wait{0};
      FPollWaiter = FSrv.endpoint.StartPoll(
          body,
          [self](TEndpointAnswer a) {
            asio::post(self->FSocket.get_executor(), [self, a = std::move(a)]() mutable {
              self->FPollWaiter = 0;
              self->Answer(std::move(a));
            });
          },
          &wait, FSession);
      if (FPollWaiter) {
        TakeTimer().expires_after(wait);
        FTimer.async_wait([self](error_code ec) {
          if (!ec && self->FPollWaiter) self->FSrv.endpoint.EndPoll(self->FPollWaiter);
        });
      }
      return;
    }
    ++FSrv.calls;
    FCounted = true;
    const THttpService::TDefer toPasswordPool = [impl = &FSrv](std::function<void()> job) {
      impl->passwordWorkers->Post(std::move(job));
    };
    // The answer of a call carried out on this I/O thread is written at once,
    // one from a worker on the worker's thread as far as the socket takes it.
    auto done = [self](TEndpointAnswer a) {
      if (std::this_thread::get_id() == self->FIoThread) return self->Answer(std::move(a));
      self->AnswerFromWorker(std::move(a));
    };
    // A small call is decoded here: a quick method is answered without the
    // two hand-overs between threads, any other goes on to the workers.
    if (FPath == ServerMethodWire::CallPath && body.size() <= QuickBodyBytes) {
      FSrv.endpoint.Handle(
          FPath, FUser, body, FPeerText, FSession, toPasswordPool, std::move(done),
          [impl = &FSrv](std::function<void()> job) { impl->workers->Post(std::move(job)); });
      return;
    }
    FSrv.workers->Post([self, body = std::move(body), toPasswordPool, done = std::move(done)]() mutable {
      self->FSrv.endpoint.Handle(self->FPath, self->FUser, body, self->FPeerText, self->FSession,
                                 toPasswordPool, std::move(done));
    });
  }

  // An answer that leaves the rest of the request unread.
  void Refuse(int status, const QString& text) {
    FReadingBody = false;
    FKeepAlive = false;
    Answer(TServerEndpoint::Error(status, text));
  }

  // Written as far as the socket takes it at once (a small answer all of
  // it); the rest waits for the socket.
  void Answer(TEndpointAnswer a) {
    const bool keep = Respond(std::move(a));
    error_code ec;
    if (FOut.SendNow(FSocket.native_handle(), &ec)) return Written(ec, keep);
    WriteRest(keep);
  }
  void WriteRest(bool keep) {
    Arm(FSrv.s.writeTimeout);
    asio::async_write(FSocket, FOut.Rest(),
                      [self = shared_from_this(), keep](error_code ec, size_t) { self->Written(ec, keep); });
  }

  // The answer of a worker's call written on the worker's thread as far as
  // the socket takes it at once (a small answer all of it), so the caller
  // has it without a hand-over to the I/O thread. The rest of a larger
  // answer goes on from the I/O thread, whose handlers own the timer; so
  // does the wait for the next request after a lone call, the I/O thread's
  // wake-up then coming before the request does. What the I/O thread does
  // to the connection meanwhile (Close, Stop) waits for the write.
  void AnswerFromWorker(TEndpointAnswer a) {
    std::lock_guard side(FWorkerSide);
    const bool keep = Respond(std::move(a));
    error_code ec;
    if (!FOut.SendNow(FSocket.native_handle(), &ec))
      return asio::post(FSocket.get_executor(), [self = shared_from_this(), keep] { self->WriteRest(keep); });
    // Written whole while other calls run: the wait for the next request
    // starts here, without a hand-over that would wake the I/O thread once
    // more. Nothing of the I/O thread's is under way on the socket while a
    // call runs, and the timer's wait ends before the idle time-out set here.
    if (!ec && keep && FWorkerWaits && FBuffer.size() == 0 && FSrv.calls.load() > 0) {
      FOut.Clear();
      FDeadline = std::chrono::steady_clock::now() + FSrv.s.keepAliveTimeout;
      return FSocket.async_wait(tcp::socket::wait_read, [self = shared_from_this()](error_code e) {
        if (e || self->FSrv.stopping) return self->Close();
        self->ReadHeader();
      });
    }
    asio::post(FSocket.get_executor(), [self = shared_from_this(), ec, keep] { self->Written(ec, keep); });
  }

  // The answer's bytes; whether the connection stays open after it.
  bool Respond(TEndpointAnswer a) {
    FBusy = false;
    if (FCounted) --FSrv.calls;
    FCounted = false;
    const bool keep = FKeepAlive && !FCloseAfterAnswer && !FSrv.stopping;
    FOut.Clear();
    FOut.text = std::move(a.body);
    FOut.packet = std::move(a.packet);
    FOut.packetAt = a.packetAt;
    const auto status = http::int_to_status(unsigned(a.status));
    const auto reason = http::obsolete_reason(status);
    std::string& h = FOut.head;
    h.reserve(160 + a.session.size());
    const auto number = [&h](auto v) {
      char digits[24];
      h.append(digits, size_t(std::to_chars(digits, digits + sizeof digits, v).ptr - digits));
    };
    h.append("HTTP/1.1 "sv);
    number(a.status);
    h.append(" "sv).append(reason.data(), reason.size());
    h.append("\r\nContent-Type: "sv)
        .append(ServerMethodWire::ContentType)
        .append("\r\nServer: wexo-appserver\r\n"sv);
    if (!a.session.empty())
      h.append(ServerMethodWire::SessionHeader).append(": "sv).append(a.session).append("\r\n"sv);
    if (!keep) h.append("Connection: close\r\n"sv);
    h.append("Content-Length: "sv);
    number(FOut.text.size() + size_t(FOut.packet.size()));
    h.append("\r\n\r\n"sv);
    return keep;
  }

  void Written(error_code ec, bool keep) {
    FOut.Clear();
    if (ec) return Close();
    if (keep) return WaitForRequest(FSrv.s.keepAliveTimeout);
    Linger();
  }

  // Half-closes and reads what the client still sends for a moment, so
  // that a refusal reaches it instead of a reset.
  void Linger() {
    error_code ec;
    FSocket.shutdown(tcp::socket::shutdown_send, ec);
    if (ec) return Close();
    FBuffer.clear();
    FLingered = 0;
    Arm(std::chrono::duration_cast<std::chrono::milliseconds>(LingerTime));
    Drain();
  }
  void Drain() {
    FSocket.async_read_some(asio::buffer(FDrain), [self = shared_from_this()](error_code ec, size_t n) {
      self->FLingered += n;
      if (ec || self->FLingered >= LingerBytes) return self->Close();
      self->Drain();
    });
  }

  THttpServer::Impl& FSrv;
  tcp::socket FSocket;
  asio::steady_timer FTimer;
  std::string FPeer;
  const QString FPeerText;  // FPeer as the endpoint takes it
  beast::flat_buffer FBuffer{16 * 1024};
  std::optional<http::request_parser<http::empty_body>> FHeader;
  std::optional<http::request_parser<http::string_body>> FParser;
  TAnswerBytes FOut;          // the answer being written
  std::thread::id FIoThread;  // of the connection's I/O context
  // Held by a worker writing its answer, and by the I/O thread's steps that
  // may meet it: closing and stopping.
  std::recursive_mutex FWorkerSide;
  std::string FPath;
  QString FUser;
  QString FSession;  // the request's operator session token
  THttpService::TAcceptedCredential FAccepted;  // last accepted on this connection
  uint64_t FPollWaiter = 0;
  bool FKeepAlive = true;
  bool FBusy = false;
  bool FCloseAfterAnswer = false;
  bool FReadingBody = false;
  // Of the time-out (Arm); set by a worker that starts the wait for the next request.
  std::atomic<std::chrono::steady_clock::time_point> FDeadline{};
  bool FDeadlineWait = false;  // the timer waits for it
  bool FWorkerWaits = false;   // a worker's answer may start the wait for the next request
  bool FCounted = false;       // in FSrv.calls
  uint64_t FTimerTurn = 0;     // moved on by TakeTimer
  size_t FLingered = 0;
  long long FReserved = 0;  // of the address's body budget
  size_t FBodyRead = 0;     // of a declared body (ReadDeclaredBody)
  std::array<char, 16 * 1024> FDrain;
};

void THttpServer::Impl::Accept() {
  asio::io_context& home = *ios[nextIo++ % ios.size()];
  acceptor.async_accept(home, [this](error_code ec, tcp::socket socket) {
    if (ec == asio::error::operation_aborted || !acceptor.is_open()) return;
    if (!ec) {
      error_code e;
      const tcp::endpoint remote = socket.remote_endpoint(e);
      asio::ip::address address = remote.address();
      if (address.is_v6() && address.to_v6().is_v4_mapped())
        address = asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6());
      std::string peer = e ? std::string() : address.to_string();
      std::shared_ptr<THttpConnection> conn;
      {
        std::lock_guard lock(connMutex);
        int& fromPeer = perAddress[peer];
        if (!e && !stopping && int(conns.size()) < s.maxConnections && fromPeer < s.maxConnectionsPerAddress) {
          ++fromPeer;
          conn = std::make_shared<THttpConnection>(*this, std::move(socket), peer);
          conns.emplace(conn.get(), conn);
        } else if (fromPeer == 0) {
          perAddress.erase(peer);
        }
      }
      if (conn) {
        conn->NoDelay();
        asio::post(conn->Executor(), [conn] { conn->Start(); });
      } else {
        socket.close(e);  // over the bounds: refused without a word
      }
    }
    Accept();
  });
}

bool THttpServer::Impl::ReserveBody(const std::string& peer, long long bytes) {
  std::lock_guard lock(connMutex);
  long long& held = bodyBytes[peer];
  if (bytes > 0 && held + bytes > s.maxBodyBytesPerAddress) {
    if (held == 0) bodyBytes.erase(peer);
    return false;
  }
  held += bytes;
  if (held <= 0) bodyBytes.erase(peer);
  return true;
}

void THttpServer::Impl::LogAuthSummary() {
  const auto counts = limiter.TakeCounts();
  if (!log) return;
  constexpr size_t MaxLines = 20;
  for (size_t i = 0; i < counts.size() && i < MaxLines; ++i)
    log->warn("DataSnap credentials refused {} times from {} in the last minute", counts[i].second,
              counts[i].first.empty() ? std::string("(unknown)") : counts[i].first);
  if (counts.size() > MaxLines)
    log->warn("DataSnap credentials refused from {} more addresses in the last minute", counts.size() - MaxLines);
}

void THttpServer::Impl::Tick() {
  housekeepingTimer.expires_after(s.housekeepingInterval);
  housekeepingTimer.async_wait([this](error_code ec) {
    if (ec || stopping) return;
    if (housekeeping) housekeeping();
    const auto now = TAuthFailureLimiter::Clock::now();
    if (now - lastSummary >= std::chrono::minutes(1)) {
      lastSummary = now;
      LogAuthSummary();
    }
    Tick();
  });
}

THttpServer::THttpServer(const THttpServerSettings& settings, THttpService& endpoint,
                         std::shared_ptr<spdlog::logger> log, std::function<void()> onWorkerExit,
                         std::function<void()> housekeeping)
    : d(std::make_shared<Impl>(settings, endpoint, std::move(log), std::move(onWorkerExit), std::move(housekeeping))) {}

THttpServer::~THttpServer() { Stop(); }

void THttpServer::Start() {
  if (d->running) return;
  error_code ec;
  const asio::ip::address address = asio::ip::make_address(d->s.address, ec);
  if (ec) throw std::runtime_error("Cannot listen on " + d->s.address + ": not an address");
  const tcp::endpoint where(address, static_cast<unsigned short>(d->s.port));
  d->acceptor.open(where.protocol(), ec);
  if (!ec) d->acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) d->acceptor.bind(where, ec);
  if (!ec) d->acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    error_code ignored;
    d->acceptor.close(ignored);
    throw std::runtime_error("Cannot listen on " + d->s.address + ":" + std::to_string(d->s.port) + ": " +
                             ec.message());
  }
  d->port = d->acceptor.local_endpoint().port();
  d->stopping = false;
  d->workers = std::make_unique<TWorkerPool>(std::max(1, d->s.workers), d->onWorkerExit, "wexo-worker", WorkerSpin);
  d->passwordWorkers =
      std::make_unique<TWorkerPool>(std::max(1, d->s.passwordWorkers), d->onWorkerExit, "wexo-password");
  for (auto& io : d->ios) d->work.push_back(asio::make_work_guard(*io));
  d->Accept();
  d->Tick();
  for (auto& io : d->ios)
    d->ioThreads.emplace_back([io = io.get()] {
      pthread_setname_np(pthread_self(), "wexo-io");
      io->run();
    });
  d->running = true;
}

int THttpServer::Port() const { return d->port; }
bool THttpServer::IsRunning() const { return d->running; }

int THttpServer::ConnectionCount() const {
  std::lock_guard lock(d->connMutex);
  return int(d->conns.size());
}

void THttpServer::NoteAuthFailure(const std::string& address) { d->limiter.Failed(address); }

void THttpServer::Stop() {
  if (!d->running) return;
  d->stopping = true;
  asio::post(*d->ios.front(), [impl = d.get()] {
    error_code ec;
    impl->acceptor.close(ec);
    impl->housekeepingTimer.cancel();
  });
  std::vector<std::shared_ptr<THttpConnection>> open;
  {
    std::lock_guard lock(d->connMutex);
    for (auto& [raw, weak] : d->conns)
      if (auto c = weak.lock()) open.push_back(std::move(c));
  }
  for (auto& c : open) c->Stop();
  open.clear();
  {
    std::unique_lock lock(d->connMutex);
    d->connsGone.wait_for(lock, std::chrono::seconds(60), [&] { return d->conns.empty(); });
  }
  d->LogAuthSummary();
  d->work.clear();
  for (auto& io : d->ios) io->stop();
  for (auto& t : d->ioThreads) t.join();
  d->ioThreads.clear();
  // The workers first: what they hand on to the password checks still runs.
  d->workers->Shutdown();
  d->passwordWorkers->Shutdown();
  d->workers.reset();
  d->passwordWorkers.reset();
  {
    // Connections still held by handlers that never ran.
    std::lock_guard lock(d->connMutex);
    d->conns.clear();
    d->perAddress.clear();
    d->bodyBytes.clear();
  }
  d->running = false;
}
