/*
 * Runs an HTTP or HTTPS server on a thread of its own for as long as the object lives. Requests of
 * the four registered methods reach Serve, which records them, picks a handler and perhaps a
 * script under the lock, then runs the handler unlocked and lets the script alter its answer. The
 * test may change handlers and scripts or read the records meanwhile, as they share that lock.
 */
#include "tests/support/web_peer.h"

#include <httplib.h>
#include <openssl/pem.h>
#include <stdlib.h>

#include <QDir>
#include <QFile>
#include <QCoreApplication>

#include "tests/support/web_peer_certs.h"

namespace {

// The length -1 makes OpenSSL measure the text up to its terminating null. The caller frees the
// result.
X509* ReadCert(const char* pem) {
  BIO* bio = BIO_new_mem_buf(pem, -1);
  X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  return cert;
}

EVP_PKEY* ReadKey(const char* pem) {
  BIO* bio = BIO_new_mem_buf(pem, -1);
  EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  return key;
}

std::unique_ptr<httplib::Server> MakeServer(TWebPeer::Tls tls) {
  if (tls == TWebPeer::Tls::None) return std::make_unique<httplib::Server>();
  // Certificate and key are chosen by the same conditions and must stay a pair, or no handshake
  // succeeds.
  const char* cert = tls == TWebPeer::Tls::Trusted     ? kTestServerCert
                     : tls == TWebPeer::Tls::OtherHost ? kTestOtherHostCert
                                                       : kTestRogueCert;
  const char* key = tls == TWebPeer::Tls::Trusted     ? kTestServerKey
                    : tls == TWebPeer::Tls::OtherHost ? kTestOtherHostKey
                                                      : kTestRogueKey;
  X509* x509 = ReadCert(cert);
  EVP_PKEY* pkey = ReadKey(key);
  auto server = std::make_unique<httplib::SSLServer>(x509, pkey);
  // The server's TLS context holds its own references, so these are released here.
  X509_free(x509);
  EVP_PKEY_free(pkey);
  return server;
}

}  // namespace

std::string TWebPeer::Request::Header(const std::string& name) const {
  const auto it = headers.find(name);
  return it == headers.end() ? std::string() : it->second;
}

std::string TWebPeer::Request::Param(const std::string& name) const {
  const auto it = params.find(name);
  return it == params.end() ? std::string() : it->second;
}

TWebPeer::TWebPeer(Tls tls) : FServer(MakeServer(tls)), FTls(tls != Tls::None) {
  auto serve = [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); };
  FServer->Get(".*", serve);
  FServer->Post(".*", serve);
  FServer->Put(".*", serve);
  FServer->Delete(".*", serve);
  // Bound here and not in the thread, so that the port is known and BaseUrl valid when the
  // constructor returns.
  FPort = FServer->bind_to_any_port("127.0.0.1");
  FThread = std::thread([this] { FServer->listen_after_bind(); });
  // stop() only ends a server that runs: wait until it does.
  while (!FServer->is_running()) std::this_thread::yield();
}

TWebPeer::~TWebPeer() {
  // Stopping makes the listening call return, which lets the join end; destroying a thread not yet
  // joined would terminate the process.
  FServer->stop();
  FThread.join();
}

QString TWebPeer::BaseUrl() const {
  return QStringLiteral("%1://127.0.0.1:%2").arg(FTls ? QStringLiteral("https") : QStringLiteral("http")).arg(FPort);
}

// A second handler for the same prefix replaces the first.
void TWebPeer::AddHandler(const std::string& prefix, Handler handler) {
  std::lock_guard lock(FMutex);
  FHandlers[prefix] = std::move(handler);
}

// An empty path scripts every request that has no script of its own path.
void TWebPeer::SetScript(const std::string& path, Script script) {
  std::lock_guard lock(FMutex);
  FScripts[path] = std::move(script);
}

void TWebPeer::ClearScripts() {
  std::lock_guard lock(FMutex);
  FScripts.clear();
}

// Answers a copy, so the test can walk it while the server goes on recording.
std::vector<TWebPeer::Request> TWebPeer::Requests() const {
  std::lock_guard lock(FMutex);
  return FRequests;
}

std::optional<TWebPeer::Request> TWebPeer::LastRequest() const {
  std::lock_guard lock(FMutex);
  if (FRequests.empty()) return std::nullopt;
  return FRequests.back();
}

void TWebPeer::ClearRequests() {
  std::lock_guard lock(FMutex);
  FRequests.clear();
}

void TWebPeer::Serve(const httplib::Request& req, httplib::Response& res) {
  Request record;
  record.method = req.method;
  record.path = req.path;
  record.target = req.target;
  record.body = req.body;
  record.remote = req.remote_addr;
  for (const auto& [k, v] : req.params) record.params.emplace(k, v);
  for (const auto& [k, v] : req.headers) record.headers.emplace(k, v);

  Handler handler;
  std::optional<Script> script;
  {
    std::lock_guard lock(FMutex);
    FRequests.push_back(record);
    // The longest matching prefix wins: for "/upay/v2/pay", "/upay" (5) beats "/" (1). The >= lets
    // an empty prefix match too, as its size equals the initial 0.
    size_t best = 0;
    for (const auto& [prefix, h] : FHandlers)
      if (record.path.rfind(prefix, 0) == 0 && prefix.size() >= best) {
        best = prefix.size();
        handler = h;
      }
    // The script of the exact path goes before the general one, and at most one applies. It is
    // copied first because a script meant for one use is erased here.
    for (const std::string& key : {record.path, std::string()}) {
      const auto it = FScripts.find(key);
      if (it == FScripts.end()) continue;
      script = it->second;
      if (it->second.once) FScripts.erase(it);
      break;
    }
  }

  Answer answer;
  // The handler runs even when a script will replace its answer, so its effects stay: a payment
  // can be booked while the caller sees a fault.
  if (!handler || !handler(record, answer)) {
    answer.status = 404;
    answer.body = "{\"path\":\"" + record.path + "\",\"error\":\"Not Found\"}";
  }
  if (script) {
    // Status and body override only where the script sets them; the fault comes last, so EmptyBody
    // also clears a scripted body.
    if (script->status) answer.status = *script->status;
    if (script->body) answer.body = *script->body;
    switch (script->fault) {
      case Fault::EmptyBody:
        answer.body.clear();
        break;
      case Fault::Malformed:
        answer.body = "{\"broken\": [1, 2";
        break;
      case Fault::Delay:
        // The lock is released by now, so only this answer waits.
        std::this_thread::sleep_for(script->delay);
        break;
      case Fault::Drop:
        // Promises a body and closes the connection before it.
        res.status = answer.status;
        // The 64 only has to be more than the nothing that is sent: the provider fails at its
        // first call. Returning here keeps the normal content from replacing it.
        res.set_content_provider(
            64, answer.contentType, [](size_t, size_t, httplib::DataSink&) { return false; }, nullptr);
        return;
      case Fault::None:
        break;
    }
  }
  res.status = answer.status;
  res.set_content(answer.body, answer.contentType);
}

void TWebPeer::TrustTestCa() {
  // Written once per process, with the process id in the name so that test executables running
  // side by side do not share a file. The variable is set at each call, so trust can return after
  // ForgetTestCa.
  static const QString file = [] {
    const QString path = QDir::temp().filePath(QStringLiteral("wexo-test-ca-%1.pem").arg(QCoreApplication::applicationPid()));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(kTestCaCert);
    return path;
  }();
  ::setenv("SSL_CERT_FILE", file.toLocal8Bit().constData(), 1);
}

// OpenSSL reads the variable when a context loads its default CAs, so contexts that already did
// keep the test CA.
void TWebPeer::ForgetTestCa() { ::unsetenv("SSL_CERT_FILE"); }
