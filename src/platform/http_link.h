// THttpLink: one keep-alive HTTP/1.1 connection of a client to one server,
// for POSTs answered with a length (the application server's answers): a
// request goes out in one system call, its answer comes in by its
// Content-Length (or up to the server's close) in as few reads as it takes.
// A link the server closed while idle is opened anew before the next
// request; nothing is ever sent twice. One request at a time; Abort from
// any thread breaks off the one in flight (it fails as a read or write).
#pragma once
#include <QByteArray>
#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class THttpLink {
 public:
  // Why a request failed.
  enum class TFailure { None, Connect, ConnectTimeout, Read, Write };

  struct TAnswer {
    int status = 0;
    std::vector<std::pair<std::string, std::string>> headers;  // names as sent
    QByteArray body;
    // The value of a header (any letter case), empty when absent.
    std::string Header(const char* name) const;
  };

  // headerLines: lines sent with every request, each ending in "\r\n".
  THttpLink(std::string host, int port, std::string headerLines = std::string());
  ~THttpLink();
  THttpLink(const THttpLink&) = delete;
  THttpLink& operator=(const THttpLink&) = delete;

  // Time-outs in milliseconds, each for one wait (0 or less: a day).
  void SetTimeouts(int connectMs, int readMs, int writeMs);
  void SetReadTimeout(int readMs);

  // POSTs the body with the link's header lines and these (each ending in
  // "\r\n"). False with *failure when the link failed.
  bool Post(std::string_view path, std::string_view headerLines, const QByteArray& body, TAnswer* answer,
            TFailure* failure);
  // Breaks off the request in flight and closes the link.
  void Abort();

 private:
  bool Open(TFailure* failure);
  void CloseSocket();
  bool Alive();
  bool SendAll(const char* head, size_t headSize, const QByteArray& body, TFailure* failure);
  bool ReadAnswer(TAnswer* answer, bool* keepAlive, TFailure* failure);
  void ApplyTimeout(int option, int ms);

  std::string FHost;
  int FPort;
  std::string FHeaderLines;
  std::string FHead;  // the last request's head
  int FConnectMs = 5000, FReadMs = 300000, FWriteMs = 300000;
  int FAppliedReadMs = -1, FAppliedWriteMs = -1;
  std::mutex FMutex;  // FSocket, against Abort
  int FSocket = -1;
  std::string FBuffer;  // bytes read past an answer's end (none from a server that waits for requests)
};
