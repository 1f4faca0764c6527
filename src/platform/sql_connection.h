// TSQLConnection: the DataSnap connection component. Its driver parameters
// are a list of name=value lines (the lines of "dsDataBase.Connection" and
// those the program sets): "HostName", "Port", "DSAuthenticationUser",
// "DSAuthenticationPassword" (or "User_Name", "Password"), "ConnectTimeout"
// and "CommunicationTimeout" in milliseconds; other lines are kept and
// passed over. Setting Connected opens or closes one keep-alive HTTP
// connection, reached through DBXConnection while it is open.
#pragma once
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>

#include "platform/dbx_connection.h"

// An ordered list of name=value lines; names match without regard to case.
class TConnectionParams {
 public:
  QString Value(const QString& name) const;
  // Replaces the first line of that name, or appends one.
  void SetValue(const QString& name, const QString& value);
  bool Contains(const QString& name) const;
  // Appends a line as it stands (a "name=value" line of a settings file).
  void Add(const QString& line) { FLines.append(line); }
  void Clear() { FLines.clear(); }
  const QStringList& Lines() const { return FLines; }
  int Count() const { return int(FLines.size()); }

 private:
  int IndexOf(const QString& name) const;
  QStringList FLines;
};

class TSQLConnection {
 public:
  TSQLConnection();
  ~TSQLConnection();
  TSQLConnection(const TSQLConnection&) = delete;
  TSQLConnection& operator=(const TSQLConnection&) = delete;

  QString DriverName;
  QString ConnectionName;
  bool LoginPrompt = true;  // no prompt is ever shown; kept for the callers
  TConnectionParams Params;

  bool Connected() const { return FConnected.load(); }
  // true: opens the connection (no-op when open) and has the server check
  // the credentials; raises TDBXError or TDBXNetworkError and stays closed
  // on failure. false: closes it.
  void SetConnected(bool value);
  void Open() { SetConnected(true); }
  void Close() { SetConnected(false); }

  // The open connection, or nullptr while closed.
  TDBXConnection* DBXConnection() const { return FConnected.load() ? FDBX.get() : nullptr; }

  // The options that Params give (defaults for missing or malformed lines).
  TDBXConnectionOptions Options() const;

 private:
  std::unique_ptr<TDBXConnection> FDBX;
  std::atomic<bool> FConnected{false};
};
