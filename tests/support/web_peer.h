// TWebPeer: the web services of a test, one loopback HTTP or HTTPS server
// on a free port. Each service is a handler under a path prefix; every
// request is recorded; an answer can be scripted per path: a status, an
// empty or malformed body, a delay (past the client's time-out) or a
// dropped connection. Requests are served on the server's own threads.
//
// HTTPS serves a certificate of the test CA for 127.0.0.1 (Tls::Trusted),
// one of the test CA for another host name (Tls::OtherHost) or a
// self-signed one (Tls::Untrusted). A test trusts the test CA the way a
// shop trusts a private endpoint, through the trust store:
// TWebPeer::TrustTestCa() points OpenSSL's SSL_CERT_FILE at it.
#pragma once
#include <QString>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

class TWebPeer {
 public:
  enum class Tls { None, Trusted, OtherHost, Untrusted };

  struct Request {
    std::string method;
    std::string path;    // decoded
    std::string target;  // as sent, percent-encoded, with the query
    std::multimap<std::string, std::string> params;  // decoded
    std::multimap<std::string, std::string> headers;
    std::string body;
    std::string remote;  // the caller's address
    bool HasHeader(const std::string& name) const { return headers.count(name) > 0; }
    std::string Header(const std::string& name) const;
    std::string Param(const std::string& name) const;
  };

  struct Answer {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
  };
  // A handler answers a request of its prefix; false: not found (404).
  using Handler = std::function<bool(const Request&, Answer&)>;

  enum class Fault { None, EmptyBody, Malformed, Delay, Drop };
  struct Script {
    std::optional<int> status;  // the status instead of the handler's
    std::optional<std::string> body;  // the body instead of the handler's
    Fault fault = Fault::None;
    std::chrono::milliseconds delay{0};  // Fault::Delay
    bool once = false;                   // used by the next request only
  };

  explicit TWebPeer(Tls tls = Tls::None);
  ~TWebPeer();
  TWebPeer(const TWebPeer&) = delete;
  TWebPeer& operator=(const TWebPeer&) = delete;

  // "http(s)://127.0.0.1:port"
  QString BaseUrl() const;
  int Port() const { return FPort; }

  // prefix: "/member/" and the like; the longest matching prefix answers.
  void AddHandler(const std::string& prefix, Handler handler);
  // For the requests whose decoded path equals path ("" for every path).
  void SetScript(const std::string& path, Script script);
  void ClearScripts();

  std::vector<Request> Requests() const;
  std::optional<Request> LastRequest() const;
  void ClearRequests();

  // Points SSL_CERT_FILE at a file holding the test CA (made once).
  static void TrustTestCa();
  static void ForgetTestCa();

 private:
  void Serve(const httplib::Request& req, httplib::Response& res);

  std::unique_ptr<httplib::Server> FServer;
  std::thread FThread;
  int FPort = 0;
  bool FTls = false;
  mutable std::mutex FMutex;
  std::map<std::string, Handler> FHandlers;
  std::map<std::string, Script> FScripts;
  std::vector<Request> FRequests;
};
