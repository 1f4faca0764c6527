/*
 * Serves a small address registry over HTTP: a client known by id and password stores its address
 * through one page and reads it back through another. For each GET, the handler set up by Start
 * strips the base path, records the request, then sends either a deliberately broken page or
 * Answer's text inside an HTML body. The test and the handler share the clients, requests, public
 * address and style under FMutex, and these outlast Stop and a new Start.
 */
#include "tests/support/relay_web_peer.h"

#include "tests/support/web_peer.h"

namespace {

// A missing parameter reads the same as an empty one.
std::string Param(const std::map<std::string, std::string>& params, const char* name) {
  const auto it = params.find(name);
  return it == params.end() ? std::string() : it->second;
}

}  // namespace

TRelayWebPeer::TRelayWebPeer(const std::string& basePath) : FBasePath(basePath) {}

// The peer goes first, since its handler uses this object's members.
TRelayWebPeer::~TRelayWebPeer() { Stop(); }

bool TRelayWebPeer::Start() {
  Stop();
  FPeer = std::make_unique<TWebPeer>();
  FPeer->AddHandler("/", [this](const TWebPeer::Request& req, TWebPeer::Answer& a) {
    if (req.method != "GET") return false;
    std::string path = req.path;
    // With base path "/relay", "/relay/get.asp" becomes "/get.asp"; a path without the prefix
    // stays as it is.
    if (!FBasePath.empty() && path.rfind(FBasePath, 0) == 0) path = path.substr(FBasePath.size());
    Request record;
    record.path = path;
    record.rawQuery = req.target.find('?') == std::string::npos ? std::string()
                                                                : req.target.substr(req.target.find('?') + 1);
    for (const auto& [k, v] : req.params) record.params[k] = v;
    for (const auto& [k, v] : req.headers) record.headers[k] = v;
    Style style;
    {
      // The lock covers only this block, because Answer locks FMutex itself.
      std::lock_guard lock(FMutex);
      FRequests.push_back(record);
      style = FStyle;
    }
    a.contentType = "text/html";
    switch (style) {
      case Style::ServerError:
        a.status = 500;
        a.body = "<html><body>error</body></html>";
        return true;
      case Style::Malformed:
        // The body is never closed, for a reader that looks for its end tag.
        a.body = "<html><body>10.1.1.1</html>";
        return true;
      case Style::NoBody:
        // The address stands in the head, so a reader that takes any number it finds would be
        // caught.
        a.body = "<html><head>10.1.1.1</head></html>";
        return true;
      case Style::Page:
        break;
    }
    a.body = "<html><body>" + Answer(path, record.params, req.remote) + "</body></html>";
    return true;
  });
  FPort = FPeer->Port();
  if (FPort <= 0) {
    FPeer.reset();
    FPort = 0;
    return false;
  }
  return true;
}

void TRelayWebPeer::Stop() { FPeer.reset(); }

QString TRelayWebPeer::BaseUrl() const {
  return QStringLiteral("http://127.0.0.1:%1").arg(FPort) + QString::fromStdString(FBasePath);
}

std::string TRelayWebPeer::Answer(const std::string& path, const std::map<std::string, std::string>& params,
                                  const std::string& remote) {
  std::lock_guard lock(FMutex);
  const std::string id = Param(params, "ClientID");
  const std::string password = Param(params, "Password");
  const auto client = FClients.find(id);
  // The password is compared only when the id exists; client may be dereferenced only when known
  // is true.
  const bool known = client != FClients.end() && client->second.password == password;
  if (path == "/get.asp") return known ? client->second.address : std::string();
  // This page needs no login.
  if (path == "/GetIP.asp") return FPublicAddress.empty() ? remote : FPublicAddress;
  if (path == "/update.asp") {
    if (!known) return "0";
    client->second.address = (FPublicAddress.empty() ? remote : FPublicAddress) + Param(params, "File");
    return "1";
  }
  return std::string();
}

void TRelayWebPeer::AddClient(const QString& id, const QString& password, const QString& address) {
  std::lock_guard lock(FMutex);
  // An id already present gets the new password and address.
  FClients[id.toStdString()] = Client{password.toStdString(), address.toStdString()};
}

QString TRelayWebPeer::Address(const QString& id) const {
  std::lock_guard lock(FMutex);
  const auto it = FClients.find(id.toStdString());
  return it == FClients.end() ? QString() : QString::fromStdString(it->second.address);
}

void TRelayWebPeer::SetPublicAddress(const QString& address) {
  std::lock_guard lock(FMutex);
  // An empty address brings back the requester's own.
  FPublicAddress = address.toStdString();
}

void TRelayWebPeer::SetStyle(Style style) {
  std::lock_guard lock(FMutex);
  FStyle = style;
}

std::vector<TRelayWebPeer::Request> TRelayWebPeer::Requests() const {
  std::lock_guard lock(FMutex);
  // Returns a copy, which later requests do not change.
  return FRequests;
}

void TRelayWebPeer::ClearRequests() {
  std::lock_guard lock(FMutex);
  FRequests.clear();
}

// A running peer keeps its port.
void TRelayWebPeer::Reset() {
  std::lock_guard lock(FMutex);
  FClients.clear();
  FRequests.clear();
  FPublicAddress.clear();
  FStyle = Style::Page;
}
