// TDBXConnection: one keep-alive HTTP/1.1 connection to the application
// server, on which server-method commands run. It belongs to a
// TSQLConnection, which opens and closes it; calls are blocking and
// serialised, so any thread may use it (one thread at a time is the rule).
#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <memory>

class TDBXCommand;

// The operator session of this workstation, process-wide: every request
// carries it (ServerMethodWire::SessionHeader), and an answer that brings
// a new one (a login's) replaces it. Never logged.
QString OperatorSession();
void SetOperatorSession(const QString& aToken);

// The driver settings a connection is opened with.
struct TDBXConnectionOptions {
  QString host = QStringLiteral("127.0.0.1");
  int port = 211;
  QString user;
  QString password;
  int connectTimeoutMs = 5000;
  int communicationTimeoutMs = 300000;
};

class TDBXConnection {
 public:
  TDBXConnection();
  ~TDBXConnection();
  TDBXConnection(const TDBXConnection&) = delete;
  TDBXConnection& operator=(const TDBXConnection&) = delete;

  // A new command on this connection; the caller owns it.
  TDBXCommand* CreateCommand();

  bool IsOpen() const;
  // Opens the HTTP connection and has the server check the credentials.
  // Raises TDBXError (refused login, other refusals) or TDBXNetworkError.
  void Open(const TDBXConnectionOptions& options);
  void Close();

  // POSTs a JSON body and returns the answer's JSON object. Raises
  // TDBXError with the server's text on a refusal, TDBXNetworkError when the
  // link fails.
  QJsonObject Post(const char* path, const QByteArray& body);
  // The same with a read time-out of its own (the callback channel's polls).
  QJsonObject Post(const char* path, const QByteArray& body, int readTimeoutMs);
  // The same, answering the text of the answer (status 200) unread.
  QByteArray PostText(const char* path, const QByteArray& body, int readTimeoutMs = -1);

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};
