// The door-lock system's room list: its own database, read through Qt SQL
// ("SELECT C_ROOMCODE FROM RoomList"). The shop's lock database is SQL
// Server, reached through the ODBC driver and FreeTDS; a source of another
// Qt SQL driver (tests: SQLite with a RoomList table) can be installed.
#pragma once
#include <QString>
#include <QStringList>

struct TLockDatabaseLogin {
  QString Host, Database, User, Password;
};

// The boxes' first values: the lock system's usual address and database,
// the account and password of "System.ini" [DoorLock] DatabaseUser and
// DatabasePassword (the lock system's own defaults when not set).
TLockDatabaseLogin DefaultLockDatabaseLogin();

class TLockRoomSource {
 public:
  virtual ~TLockRoomSource() = default;
  // The room codes in the database's order; raises EWexoException with the
  // driver's reason when the database cannot be read. Nothing of the login
  // is logged.
  virtual QStringList RoomCodes(const TLockDatabaseLogin& aLogin) = 0;
};

class TSqlLockRoomSource : public TLockRoomSource {
 public:
  // "QODBC": SQL Server through FreeTDS at Host; another driver opens
  // Database as its database name.
  explicit TSqlLockRoomSource(const QString& aDriver = QStringLiteral("QODBC")) : FDriver(aDriver) {}
  QStringList RoomCodes(const TLockDatabaseLogin& aLogin) override;
  // The ODBC connection text without the account (given apart).
  static QString OdbcConnectionText(const TLockDatabaseLogin& aLogin);

 private:
  QString FDriver;
};

// The installed source, else the ODBC one.
TLockRoomSource& LockRoomSource();
// Installs a source (not owned; nullptr: the ODBC one); answers the old one.
TLockRoomSource* SetLockRoomSource(TLockRoomSource* aSource);
