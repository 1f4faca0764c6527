// TDSAdminClient: the base of every server-method proxy. Its default
// constructor borrows a connection from GlobalConnectionPool for the proxy's
// lifetime; the destructor gives it back. TUserConnection: the process-wide
// connection object.
#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>
#include <stdexcept>

#include "platform/currency.h"
#include "platform/date_time.h"
#include "platform/dbx_command.h"
#include "platform/dbx_connection.h"
#include "platform/variant.h"

class TDSConnection;
class TSQLConnection;
class TClientDataSet;

// The platform's invalid-operation error.
class EInvalidOperation : public std::runtime_error {
 public:
  explicit EInvalidOperation(const QString& message) : std::runtime_error(message.toStdString()) {}
  QString Message() const { return QString::fromUtf8(what()); }
};

inline const QString ConnectionCannotBeNilText =
    QStringLiteral("Connection cannot be nil.  Make sure the connection has been opened.");

class TDSAdminClient {
 public:
  // Borrows a pooled connection; raises ConnectionCannotBeNilText (after
  // giving the connection back) when it is not connected.
  TDSAdminClient();
  // Uses the given connection and borrows nothing.
  TDSAdminClient(TDBXConnection* ADBXConnection, bool AInstanceOwner);
  virtual ~TDSAdminClient();
  TDSAdminClient(const TDSAdminClient&) = delete;
  TDSAdminClient& operator=(const TDSAdminClient&) = delete;

  bool InstanceOwner() const { return FInstanceOwner; }
  TDBXConnection* DBXConnection() const { return FDBXConnection; }
  TDSConnection* DSConnection() const { return FDSConnection; }

 protected:
  // The method's command: created, typed, given its text and prepared on the
  // first call, and stored only once prepared.
  TDBXCommand* PrepareCommand(TDBXCommand*& field, const char16_t* text);
  static void FreeCommand(TDBXCommand*& field);

  TDBXConnection* FDBXConnection = nullptr;
  bool FInstanceOwner = false;

 private:
  void Init(TDBXConnection* ADBXConnection, bool AInstanceOwner);
  TDSConnection* FDSConnection = nullptr;
};

class TUserConnection {
 public:
  // Refuses direct construction: "不允许创建!".
  TUserConnection();
  ~TUserConnection();

  // The process-wide instance, created on first call.
  static TUserConnection* Connection();
  // Destroys the instance (creating it first when missing).
  static void ReleaseInstance();

  TSQLConnection* SQLConnection() const { return FSQLConnection; }
  // The instance's DataSnap connection (nullptr while unconnected).
  TDBXConnection* DBXConnection() const;

 private:
  struct TPrivate {};
  explicit TUserConnection(TPrivate);
  // 0 answers the instance, 1 creates it when missing, 2 clears it; any
  // other mode raises "非法参数!".
  static TUserConnection* Instance(int mode);
  TSQLConnection* FSQLConnection = nullptr;
};
