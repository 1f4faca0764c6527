// TRawHttpClient: a plain TCP client for tests that speak HTTP by hand to
// the in-process server: from a chosen loopback source address, sending
// what a hostile client sends (partial headers, bad lengths, endless
// chunked bodies) and reading what comes back, all bounded in time.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <chrono>
#include <string>

class TRawHttpClient {
 public:
  // source: a loopback address (127.0.0.0/8) to connect from.
  TRawHttpClient(int port, const char* source = "127.0.0.1") {
    FFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    ::inet_pton(AF_INET, source, &from.sin_addr);
    ::bind(FFd, reinterpret_cast<sockaddr*>(&from), sizeof from);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(uint16_t(port));
    ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    FConnected = ::connect(FFd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
  }
  ~TRawHttpClient() {
    if (FFd >= 0) ::close(FFd);
  }
  TRawHttpClient(const TRawHttpClient&) = delete;
  TRawHttpClient& operator=(const TRawHttpClient&) = delete;

  bool Connected() const { return FConnected; }

  // All of it, or false when the peer stopped taking it.
  bool Send(const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
      const ssize_t n = ::send(FFd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return false;
      done += size_t(n);
    }
    return true;
  }

  bool Readable(std::chrono::milliseconds wait) {
    pollfd p{FFd, POLLIN, 0};
    return ::poll(&p, 1, int(wait.count())) > 0;
  }

  // True when the peer closes (or resets) the connection within `wait`.
  bool ClosedByPeer(std::chrono::milliseconds wait) {
    const auto end = std::chrono::steady_clock::now() + wait;
    char buf[4096];
    while (std::chrono::steady_clock::now() < end) {
      if (!Readable(std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())))
        return false;
      const ssize_t n = ::recv(FFd, buf, sizeof buf, 0);
      if (n <= 0) return true;
      FReceived.append(buf, size_t(n));
    }
    return false;
  }

  // One HTTP answer (its header and Content-Length bytes of body), or what
  // arrived before `wait` ran out or the peer closed.
  std::string ReadAnswer(std::chrono::milliseconds wait = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + wait;
    char buf[16384];
    for (;;) {
      const size_t header = FReceived.find("\r\n\r\n");
      if (header != std::string::npos) {
        const size_t at = Lower(FReceived.substr(0, header)).find("content-length:");
        const size_t length = at == std::string::npos ? 0 : std::stoul(FReceived.substr(at + 15));
        if (FReceived.size() >= header + 4 + length) {
          std::string answer = FReceived.substr(0, header + 4 + length);
          FReceived.erase(0, header + 4 + length);
          return answer;
        }
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !Readable(left)) break;
      const ssize_t n = ::recv(FFd, buf, sizeof buf, 0);
      if (n <= 0) break;
      FReceived.append(buf, size_t(n));
    }
    std::string rest;
    rest.swap(FReceived);
    return rest;
  }

  // "HTTP/1.1 413 ..." → 413; -1 for anything else.
  static int Status(const std::string& answer) {
    if (answer.rfind("HTTP/1.1 ", 0) != 0 || answer.size() < 12) return -1;
    return std::atoi(answer.substr(9, 3).c_str());
  }
  static std::string Body(const std::string& answer) {
    const size_t header = answer.find("\r\n\r\n");
    return header == std::string::npos ? std::string() : answer.substr(header + 4);
  }
  static std::string BasicAuth(const QString& user, const QString& password) {
    return "Authorization: Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64().toStdString() + "\r\n";
  }
  // A POST with a JSON body, in full.
  static std::string Post(const std::string& path, const std::string& body, const std::string& auth) {
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + auth +
           "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  }

 private:
  static std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
  }

  int FFd = -1;
  bool FConnected = false;
  std::string FReceived;
};
