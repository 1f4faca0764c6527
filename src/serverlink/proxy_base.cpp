/*
 * Gives server-method proxies their connection and prepared commands, and keeps one process-wide
 * connection object. A default-constructed proxy locks a pooled connection, has Init check it and
 * unlocks it on destruction. One built on a given connection leaves FDSConnection null, so its
 * destructor returns nothing to the pool.
 */
#include "serverlink/proxy_base.h"

#include "foundation/wexo_errors.h"
#include "platform/sql_connection.h"
#include "serverlink/ds_connection.h"

TDSAdminClient::TDSAdminClient() {
  if (!GlobalConnectionPool) throw EInvalidOperation(ConnectionCannotBeNilText);
  FDSConnection = GlobalConnectionPool->Lock();
  try {
    Init(FDSConnection->Connection(), true);
  } catch (...) {
    // A constructor that throws never gets its destructor run, so without this the connection
    // would stay lent.
    GlobalConnectionPool->Unlock(FDSConnection);
    throw;
  }
}

TDSAdminClient::TDSAdminClient(TDBXConnection* ADBXConnection, bool AInstanceOwner) {
  Init(ADBXConnection, AInstanceOwner);
}

void TDSAdminClient::Init(TDBXConnection* ADBXConnection, bool AInstanceOwner) {
  if (!ADBXConnection) throw EInvalidOperation(ConnectionCannotBeNilText);
  FDBXConnection = ADBXConnection;
  FInstanceOwner = AInstanceOwner;
}

TDSAdminClient::~TDSAdminClient() {
  if (FDSConnection && GlobalConnectionPool) GlobalConnectionPool->Unlock(FDSConnection);
}

TDBXCommand* TDSAdminClient::PrepareCommand(TDBXCommand*& field, const char16_t* text) {
  if (field) return field;
  // The local owner frees the command if Prepare throws; field then stays null and the next call
  // starts afresh.
  std::unique_ptr<TDBXCommand> c(FDBXConnection->CreateCommand());
  c->CommandType = QString::fromUtf16(TDBXCommand::ServerMethodType);
  c->Text = QString::fromUtf16(text);
  c->Prepare();
  field = c.release();
  return field;
}

void TDSAdminClient::FreeCommand(TDBXCommand*& field) {
  delete field;
  field = nullptr;
}

// ---- TUserConnection -------------------------------------------------------------

namespace {
TUserConnection* userConnection = nullptr;
}

TUserConnection::TUserConnection() { throw EWexoException(QStringLiteral("不允许创建!")); }

TUserConnection::TUserConnection(TPrivate) : FSQLConnection(new TSQLConnection()) {}

TUserConnection::~TUserConnection() {
  // Clears the shared pointer if it names this object, so that a later Connection() creates a new
  // one and does not return the destroyed one.
  if (Instance(0) == this) Instance(2);
  delete FSQLConnection;
}

TUserConnection* TUserConnection::Instance(int mode) {
  switch (mode) {
    case 0: return userConnection;
    case 1:
      if (!userConnection) userConnection = new TUserConnection(TPrivate{});
      return userConnection;
    case 2: userConnection = nullptr; return nullptr;
    default: throw EWexoException(QStringLiteral("非法参数!"));
  }
}

TUserConnection* TUserConnection::Connection() { return Instance(1); }

void TUserConnection::ReleaseInstance() { delete Instance(1); }

TDBXConnection* TUserConnection::DBXConnection() const { return FSQLConnection->DBXConnection(); }
