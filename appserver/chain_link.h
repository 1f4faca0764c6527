// TChainLink: the application servers of one PostgreSQL database as one.
// Each server listens on the database's notification channel "wexo_chain"
// and tells the others, by notifications on it, of
//   - each broadcast of its callback hub, which they hand to their own
//     waiting workstations;
//   - each call that wrote, so that they raise their write generation and
//     every cache keyed by it reads again (the writes of a few milliseconds
//     in one notification);
//   - each refused DataSnap credential, counted by their back-off too.
// A payload longer than a notification holds travels as a row of
// T_CHAINMESSAGE and the notification names the row. The link runs on a
// thread of its own with a connection of its own; a lost connection is
// opened and listened to again, and the server's workstations are then
// answered as after a lost link, so that they register again and refresh
// in full (a notification missed meanwhile is never seen).
#pragma once
#include <QJsonValue>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "appserver/database.h"

namespace spdlog {
class logger;
}
class TCallbackHub;

class TChainLink {
 public:
  TChainLink(const TDatabaseSettings& database, TCallbackHub& hub, std::shared_ptr<spdlog::logger> log);
  ~TChainLink();
  TChainLink(const TChainLink&) = delete;
  TChainLink& operator=(const TChainLink&) = delete;

  // A refused credential told by another server (set before Start).
  std::function<void(const std::string& address)> onRemoteAuthFailure;

  // Connects and listens; raises EStorageError when the first connection
  // fails. The hub's broadcasts are told to the other servers from now on.
  void Start();
  void Stop();

  void PublishWrite();
  void PublishAuthFailure(const std::string& address);

  // This server's id in the payloads (a random one per start).
  QString ServerID() const;
  // Times the link has begun listening: 1 after Start, one more after each
  // connection it had to open again.
  int Listens() const;
  // Messages of other servers received so far.
  int Received() const;
  // Drops the link's connection from the database side (tests).
  void BreakConnectionForTest();

  static constexpr int MaxNotifyBytes = 7900;  // below PostgreSQL's 8000

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};
