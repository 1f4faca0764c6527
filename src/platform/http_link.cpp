#include "platform/http_link.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>

using namespace std::string_view_literals;

namespace {

constexpr int ADayMs = 24 * 3600 * 1000;
constexpr std::chrono::microseconds AnswerSpin{1000};
constexpr size_t MostHeaderBytes = 64 * 1024;
// The announced length is the peer's word: no more is reserved up front.
constexpr qsizetype MostReserved = qsizetype(256) << 20;

int Effective(int ms) { return ms > 0 ? ms : ADayMs; }

bool SameName(const std::string& a, std::string_view b) {
  const size_t n = b.size();
  if (a.size() != n) return false;
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  for (size_t i = 0; i < n; ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

std::string Trimmed(const char* from, const char* to) {
  while (from < to && (*from == ' ' || *from == '\t')) ++from;
  while (to > from && (to[-1] == ' ' || to[-1] == '\t' || to[-1] == '\r')) --to;
  return std::string(from, to);
}

// A whole number of the status line.
bool Number(const char*& p, const char* end, int* out) {
  const std::from_chars_result r = std::from_chars(p, end, *out);
  if (r.ec != std::errc()) return false;
  p = r.ptr;
  return true;
}

// "HTTP/major.minor status ...": the numbers (a status of 100 or more).
bool StatusLine(const char* p, const char* end, int* major, int* minor, int* status) {
  if (end - p < 5 || std::memcmp(p, "HTTP/", 5) != 0) return false;
  p += 5;
  if (!Number(p, end, major) || p >= end || *p++ != '.' || !Number(p, end, minor)) return false;
  while (p < end && *p == ' ') ++p;
  return Number(p, end, status) && *status >= 100;
}

}  // namespace

std::string THttpLink::TAnswer::Header(const char* name) const {
  for (const auto& [n, v] : headers)
    if (SameName(n, name)) return v;
  return std::string();
}

THttpLink::THttpLink(std::string host, int port, std::string headerLines)
    : FHost(std::move(host)), FPort(port), FHeaderLines(std::move(headerLines)) {}

THttpLink::~THttpLink() { CloseSocket(); }

void THttpLink::SetTimeouts(int connectMs, int readMs, int writeMs) {
  FConnectMs = connectMs;
  FReadMs = readMs;
  FWriteMs = writeMs;
}

void THttpLink::SetReadTimeout(int readMs) { FReadMs = readMs; }

void THttpLink::Abort() {
  std::lock_guard lock(FMutex);
  if (FSocket >= 0) ::shutdown(FSocket, SHUT_RDWR);
}

void THttpLink::CloseSocket() {
  std::lock_guard lock(FMutex);
  if (FSocket >= 0) ::close(FSocket);
  FSocket = -1;
  FAppliedReadMs = FAppliedWriteMs = -1;
  FBuffer.clear();
}

void THttpLink::ApplyTimeout(int option, int ms) {
  int& applied = option == SO_RCVTIMEO ? FAppliedReadMs : FAppliedWriteMs;
  if (applied == ms) return;
  timeval tv{ms / 1000, (ms % 1000) * 1000};
  ::setsockopt(FSocket, SOL_SOCKET, option, &tv, sizeof tv);
  applied = ms;
}

bool THttpLink::Open(TFailure* failure) {
  CloseSocket();
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(FPort);
  if (::getaddrinfo(FHost.c_str(), port.c_str(), &hints, &found) != 0 || !found) {
    *failure = TFailure::Connect;
    return false;
  }
  bool timedOut = false;
  int fd = -1;
  for (addrinfo* a = found; a; a = a->ai_next) {
    fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
    if (fd < 0) continue;
    int rc = ::connect(fd, a->ai_addr, a->ai_addrlen);
    if (rc != 0 && errno == EINPROGRESS) {
      pollfd p{fd, POLLOUT, 0};
      rc = ::poll(&p, 1, Effective(FConnectMs));
      if (rc == 0) {
        timedOut = true;
        rc = -1;
      } else if (rc > 0) {
        int error = 0;
        socklen_t len = sizeof error;
        rc = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0 ? 0 : -1;
      } else {
        rc = -1;
      }
    }
    if (rc == 0) break;
    ::close(fd);
    fd = -1;
  }
  ::freeaddrinfo(found);
  if (fd < 0) {
    *failure = timedOut ? TFailure::ConnectTimeout : TFailure::Connect;
    return false;
  }
  // Blocking from here on: each read and write waits up to its time-out.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  std::lock_guard lock(FMutex);
  FSocket = fd;
  return true;
}

// An idle link the server has not closed: nothing to read on it.
bool THttpLink::Alive() {
  if (FSocket < 0 || !FBuffer.empty()) return false;
  pollfd p{FSocket, POLLIN, 0};
  const int rc = ::poll(&p, 1, 0);
  return rc == 0 || (rc > 0 && !(p.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)));
}

bool THttpLink::SendAll(const char* head, size_t headSize, const QByteArray& body, TFailure* failure) {
  ApplyTimeout(SO_SNDTIMEO, Effective(FWriteMs));
  size_t sent = 0;
  const size_t total = headSize + size_t(body.size());
  while (sent < total) {
    iovec parts[2];
    int count = 0;
    if (sent < headSize) parts[count++] = {const_cast<char*>(head) + sent, headSize - sent};
    const size_t bodySent = sent > headSize ? sent - headSize : 0;
    if (size_t(body.size()) > bodySent)
      parts[count++] = {const_cast<char*>(body.constData()) + bodySent, size_t(body.size()) - bodySent};
    msghdr m{};
    m.msg_iov = parts;
    m.msg_iovlen = size_t(count);
    const ssize_t n = ::sendmsg(FSocket, &m, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *failure = TFailure::Write;
      return false;
    }
    sent += size_t(n);
  }
  return true;
}

bool THttpLink::ReadAnswer(TAnswer* answer, bool* keepAlive, TFailure* failure) {
  ApplyTimeout(SO_RCVTIMEO, Effective(FReadMs));
  std::string& in = FBuffer;
  // Reads what comes into `in`; false on the server's close or a failure.
  char chunk[16 * 1024];
  auto more = [&](char* into, size_t room) -> ssize_t {
    for (;;) {
      const ssize_t n = ::recv(FSocket, into, room, 0);
      if (n < 0 && errno == EINTR) continue;
      return n;
    }
  };
  // The answer's first bytes are waited for awake a while, the core yielded
  // to any thread ready on it: a quick call's come within it, without the
  // wake-up of a sleeping thread.
  auto first = [&](char* into, size_t room) -> ssize_t {
    const auto until = std::chrono::steady_clock::now() + AnswerSpin;
    do {
      const ssize_t n = ::recv(FSocket, into, room, MSG_DONTWAIT);
      if (n >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) return n;
      sched_yield();
    } while (std::chrono::steady_clock::now() < until);
    return more(into, room);
  };
  size_t headerEnd;
  while ((headerEnd = in.find("\r\n\r\n")) == std::string::npos) {
    if (in.size() > MostHeaderBytes) {
      *failure = TFailure::Read;
      return false;
    }
    const ssize_t n = in.empty() ? first(chunk, sizeof chunk) : more(chunk, sizeof chunk);
    if (n <= 0) {
      *failure = TFailure::Read;
      return false;
    }
    in.append(chunk, size_t(n));
  }
  // The status line, then the header lines.
  const char* p = in.data();
  const char* end = p + headerEnd;
  const char* eol = std::find(p, end, '\r');
  int major = 0, minor = 0, status = 0;
  if (!StatusLine(p, eol, &major, &minor, &status)) {
    *failure = TFailure::Read;
    return false;
  }
  answer->status = status;
  answer->headers.clear();
  for (p = eol + 2; p < end; p = eol + 2) {
    eol = std::find(p, end, '\r');
    const char* colon = std::find(p, eol, ':');
    if (colon == eol) continue;
    answer->headers.emplace_back(std::string(p, colon), Trimmed(colon + 1, eol));
    if (eol == end) break;
  }
  const std::string connection = answer->Header("Connection");
  *keepAlive = (major > 1 || (major == 1 && minor >= 1)) ? !SameName(connection, "close")
                                                         : SameName(connection, "keep-alive");
  const std::string lengthValue = answer->Header("Content-Length");
  const bool chunked = !answer->Header("Transfer-Encoding").empty();
  if (chunked) {
    *failure = TFailure::Read;  // never sent by the application server
    return false;
  }
  in.erase(0, headerEnd + 4);
  answer->body.clear();
  if (lengthValue.empty()) {
    // To the server's close.
    *keepAlive = false;
    answer->body.append(in.data(), qsizetype(in.size()));
    in.clear();
    for (;;) {
      const ssize_t n = more(chunk, sizeof chunk);
      if (n == 0) return true;
      if (n < 0) {
        *failure = TFailure::Read;
        return false;
      }
      answer->body.append(chunk, qsizetype(n));
    }
  }
  char* stop = nullptr;
  const unsigned long long length = std::strtoull(lengthValue.c_str(), &stop, 10);
  if (!stop || *stop != 0 || lengthValue[0] == '-') {
    *failure = TFailure::Read;
    return false;
  }
  const size_t already = std::min<size_t>(in.size(), length);
  answer->body.reserve(qsizetype(std::min<unsigned long long>(length, MostReserved)));
  answer->body.append(in.data(), qsizetype(already));
  in.erase(0, already);
  // The rest straight into the answer's own buffer.
  while (uint64_t(answer->body.size()) < length) {
    const size_t want = size_t(std::min<uint64_t>(length - uint64_t(answer->body.size()), uint64_t(1) << 20));
    const qsizetype at = answer->body.size();
    answer->body.resize(at + qsizetype(want));
    const ssize_t n = more(answer->body.data() + at, want);
    if (n <= 0) {
      answer->body.resize(at);
      *failure = TFailure::Read;
      return false;
    }
    answer->body.resize(at + qsizetype(n));
  }
  return true;
}

bool THttpLink::Post(std::string_view path, std::string_view headerLines, const QByteArray& body,
                     TAnswer* answer, TFailure* failure) {
  *failure = TFailure::None;
  if (!Alive() && !Open(failure)) return false;
  std::string& head = FHead;
  const auto number = [&head](auto v) {
    char digits[24];
    head.append(digits, size_t(std::to_chars(digits, digits + sizeof digits, v).ptr - digits));
  };
  head.clear();
  head.append("POST "sv).append(path).append(" HTTP/1.1\r\nHost: "sv).append(FHost).append(":"sv);
  number(FPort);
  head.append("\r\n"sv).append(FHeaderLines).append(headerLines).append("Content-Length: "sv);
  number(body.size());
  head.append("\r\n\r\n"sv);
  bool keepAlive = false;
  const bool ok = SendAll(head.data(), head.size(), body, failure) && ReadAnswer(answer, &keepAlive, failure);
  if (!ok || !keepAlive) CloseSocket();
  return ok;
}
