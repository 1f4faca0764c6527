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

  THttpLink(std::string host, int port);
  ~THttpLink();
  THttpLink(const THttpLink&) = delete;
  THttpLink& operator=(const THttpLink&) = delete;

  // Time-outs in milliseconds, each for one wait (0 or less: a day).
  void SetTimeouts(int connectMs, int readMs, int writeMs);
  void SetReadTimeout(int readMs);

  // POSTs the body with these header lines ("Name: value", without line
  // ends). False with *failure when the link failed.
  bool Post(const std::string& path, const std::vector<std::string>& headers, const QByteArray& body, TAnswer* answer,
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
  int FConnectMs = 5000, FReadMs = 300000, FWriteMs = 300000;
  int FAppliedReadMs = -1, FAppliedWriteMs = -1;
  std::mutex FMutex;  // FSocket, against Abort
  int FSocket = -1;
  std::string FBuffer;  // bytes read past an answer's end (none from a server that waits for requests)
};
