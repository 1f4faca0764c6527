// TPushPeer: the template-message service of a test, an HTTP server on a
// free loopback port that records the bodies posted to /push.
#pragma once
#include <httplib.h>

#include <QString>
#include <mutex>
#include <thread>
#include <vector>

class TPushPeer {
 public:
  TPushPeer() {
    FServer.Post("/push", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(FLock);
      FBodies.push_back(QString::fromStdString(req.body));
      res.set_content("{\"ok\":true}", "application/json");
    });
    FPort = FServer.bind_to_any_port("127.0.0.1");
    FThread = std::thread([this] { FServer.listen_after_bind(); });
    // stop() only ends a server that runs: wait until it does.
    while (!FServer.is_running()) std::this_thread::yield();
  }
  ~TPushPeer() {
    FServer.stop();
    FThread.join();
  }
  TPushPeer(const TPushPeer&) = delete;
  TPushPeer& operator=(const TPushPeer&) = delete;
  QString Url() const { return QStringLiteral("http://127.0.0.1:%1/push").arg(FPort); }
  std::vector<QString> Bodies() {
    std::lock_guard<std::mutex> lock(FLock);
    return FBodies;
  }

 private:
  httplib::Server FServer;
  int FPort = 0;
  std::thread FThread;
  std::mutex FLock;
  std::vector<QString> FBodies;
};
