// A shop middleware on loopback: the application server's own transport
// serving the local-copy methods of TCheckOutRule over two SQLite
// databases, the central one (the server's) and the shop's local copy. It
// takes only the seven selections of a bill's tables, each id parsed and
// bound, and table and key names only of those tables and "F_ID"; anything
// else is refused with an error.
#pragma once
#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <memory>

#include "appserver/database.h"
#include "tests/support/proxy_fixture.h"

class TMiddlewarePeer {
 public:
  // Starts the peer; the workstation's proxies talk to it while it lives.
  TMiddlewarePeer();
  ~TMiddlewarePeer();

  TDatabase& Central() { return FProxy->Server().Database(); }
  TDatabase& Local() { return *FLocal; }
  TProxyFixture& Proxy() { return *FProxy; }
  // The next SaveLocalBusinessData calls refused (a count of 1).
  static inline std::atomic<int> RefusedSaves{0};
  // The selections accepted, as "TABLE FIELD ids".
  static QString Parsed(const QString& aSql);

 private:
  QTemporaryDir FDir;
  std::unique_ptr<TDatabase> FLocal;
  std::unique_ptr<TProxyFixture> FProxy;
};
