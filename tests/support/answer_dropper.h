// TAnswerDropper: a loopback relay between the workstation and the server
// that loses the answer of one chosen call after the server has run it;
// TWorkstationThrough: the workstation's pool routed through such a relay
// while it lives.
#pragma once
#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/support/proxy_fixture.h"

// A loopback relay to the server that, once armed, passes on the next
// request naming aMethod and then closes the link instead of passing the
// answer back: the server has committed, the workstation hears nothing.
class TAnswerDropper {
 public:
  TAnswerDropper(int aServerPort, const char* aMethod) : FServerPort(aServerPort), FMethod(aMethod) {
    FListen = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(FListen, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(FListen, 16);
    socklen_t len = sizeof a;
    ::getsockname(FListen, reinterpret_cast<sockaddr*>(&a), &len);
    FPort = ntohs(a.sin_port);
    FAccept = std::thread([this] { AcceptLoop(); });
  }
  ~TAnswerDropper() {
    FStop = true;
    ::shutdown(FListen, SHUT_RDWR);
    ::close(FListen);
    FAccept.join();
    std::lock_guard lock(FMutex);
    for (std::thread& t : FLinks) t.join();
  }
  int Port() const { return FPort; }
  void Arm() { FArmed = true; }

 private:
  void AcceptLoop() {
    while (!FStop) {
      const int client = ::accept(FListen, nullptr, nullptr);
      if (client < 0) return;
      const int server = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      a.sin_port = htons(uint16_t(FServerPort));
      if (::connect(server, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(client);
        ::close(server);
        continue;
      }
      std::lock_guard lock(FMutex);
      FLinks.emplace_back([this, client, server] { Pump(client, server); });
    }
  }
  void Pump(int client, int server) {
    bool dropAnswer = false;
    char buf[65536];
    pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
    while (!FStop) {
      if (::poll(fds, 2, 100) <= 0) continue;
      if (fds[0].revents) {
        const ssize_t n = ::read(client, buf, sizeof buf);
        if (n <= 0) break;
        if (FArmed && memmem(buf, size_t(n), FMethod, strlen(FMethod))) {
          FArmed = false;
          dropAnswer = true;
        }
        if (::write(server, buf, size_t(n)) != n) break;
      }
      if (fds[1].revents) {
        const ssize_t n = ::read(server, buf, sizeof buf);
        if (n <= 0 || dropAnswer) break;
        if (::write(client, buf, size_t(n)) != n) break;
      }
    }
    ::close(client);
    ::close(server);
  }

  int FServerPort, FPort = 0, FListen = -1;
  const char* FMethod;
  std::atomic<bool> FArmed{false}, FStop{false};
  std::thread FAccept;
  std::mutex FMutex;
  std::vector<std::thread> FLinks;
};

class TWorkstationThrough {
 public:
  TWorkstationThrough(const TAnswerDropper& relay, const QString& folder, const TAppServerFixture& server)
      : FFolder(folder), FServer(server), FKept(GlobalConnectionPool) {
    PointProgramFolderAt(folder, relay.Port(), server.User(), server.Password());
    FPool = OpenWorkstationPool();
  }
  ~TWorkstationThrough() {
    GlobalConnectionPool = FKept;
    FPool.reset();
    PointProgramFolderAt(FFolder, FServer.Port(), FServer.User(), FServer.Password());
  }
  TWorkstationThrough(const TWorkstationThrough&) = delete;
  TWorkstationThrough& operator=(const TWorkstationThrough&) = delete;

 private:
  QString FFolder;
  const TAppServerFixture& FServer;
  TDSConnectionPool* FKept;
  std::unique_ptr<TDSConnectionPool> FPool;
};
