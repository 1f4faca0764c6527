// TRelayWebPeer: the relay web service of a test, an HTTP server on a free
// loopback port. It answers, under its base path:
//   /get.asp?ClientID=..&Password=..          the address registered for the
//                                             client (empty when unknown)
//   /GetIP.asp                                the caller's public address
//   /update.asp?ClientID=..&Password=..&File=.. registers the caller's
//                                             address followed by File
// each as a page "<html><body>text</body></html>", and records every
// request. It is a handler of a web peer (web_peer.h) made by Start.
#pragma once
#include <QString>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TWebPeer;

class TRelayWebPeer {
 public:
  struct Request {
    std::string path;                           // without the base path
    std::string rawQuery;                       // as sent, percent-encoded
    std::map<std::string, std::string> params;  // decoded
    std::map<std::string, std::string> headers;
  };
  // How the peer answers every request.
  enum class Style {
    Page,        // the page as above
    Malformed,   // a page that is not well formed
    NoBody,      // a well-formed page without /html/body
    ServerError  // status 500
  };

  // basePath: "" or "/relay" and the like.
  explicit TRelayWebPeer(const std::string& basePath = std::string());
  ~TRelayWebPeer();
  TRelayWebPeer(const TRelayWebPeer&) = delete;
  TRelayWebPeer& operator=(const TRelayWebPeer&) = delete;

  // Listens on 127.0.0.1; false when no port could be bound.
  bool Start();
  void Stop();
  int Port() const { return FPort; }
  // "http://127.0.0.1:port" and the base path.
  QString BaseUrl() const;

  void AddClient(const QString& id, const QString& password, const QString& address);
  // The address registered for the client; empty when none.
  QString Address(const QString& id) const;
  // The answer of /GetIP.asp; the caller's address when not set.
  void SetPublicAddress(const QString& address);
  void SetStyle(Style style);

  std::vector<Request> Requests() const;
  void ClearRequests();
  // Forgets clients, requests, the public address and the style.
  void Reset();

 private:
  struct Client {
    std::string password;
    std::string address;
  };
  std::string Answer(const std::string& path, const std::map<std::string, std::string>& params,
                     const std::string& remote);

  std::string FBasePath;
  std::unique_ptr<TWebPeer> FPeer;
  int FPort = 0;
  mutable std::mutex FMutex;
  std::map<std::string, Client> FClients;
  std::string FPublicAddress;
  Style FStyle = Style::Page;
  std::vector<Request> FRequests;
};
