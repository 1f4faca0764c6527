#include "devices/door_lock_rooms.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include "foundation/app_path.h"
#include "foundation/wexo_errors.h"
#include "platform/ini_file.h"

namespace {

TLockRoomSource* InstalledLockRoomSource = nullptr;

// An ODBC attribute value in braces when it holds a separator.
QString OdbcValue(const QString& v) {
  if (!v.contains(u';') && !v.contains(u'{') && !v.contains(u'}')) return v;
  QString quoted = v;
  quoted.replace(QStringLiteral("}"), QStringLiteral("}}"));
  return u'{' + quoted + u'}';
}

}  // namespace

TLockDatabaseLogin DefaultLockDatabaseLogin() {
  const TIniFile ini(WexoAppPath() + QStringLiteral("System.ini"));
  TLockDatabaseLogin l;
  l.Host = QStringLiteral("192.168.1.200");
  l.Database = QStringLiteral("BWHRL_DB");
  l.User = ini.ReadString(QStringLiteral("DoorLock"), QStringLiteral("DatabaseUser"), QStringLiteral("sa"));
  l.Password = ini.ReadString(QStringLiteral("DoorLock"), QStringLiteral("DatabasePassword"), QStringLiteral("kqtvmrd"));
  return l;
}

QString TSqlLockRoomSource::OdbcConnectionText(const TLockDatabaseLogin& l) {
  return QStringLiteral("DRIVER={FreeTDS};SERVER=%1;PORT=1433;DATABASE=%2;TDS_Version=7.3;ClientCharset=UTF-8")
      .arg(OdbcValue(l.Host.trimmed()), OdbcValue(l.Database.trimmed()));
}

QStringList TSqlLockRoomSource::RoomCodes(const TLockDatabaseLogin& l) {
  const QString name = QStringLiteral("doorlock-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  QStringList codes;
  QString failure;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(FDriver, name);
    if (FDriver == u"QODBC") {
      db.setDatabaseName(OdbcConnectionText(l));
      db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=10"));
    } else {
      db.setHostName(l.Host);
      db.setDatabaseName(l.Database);
    }
    db.setUserName(l.User);
    db.setPassword(l.Password);
    if (!db.isValid()) {
      failure = QStringLiteral("门锁数据库驱动不可用: ") + FDriver;
    } else if (!db.open()) {
      failure = QStringLiteral("无法连接门锁数据库: ") + db.lastError().text();
    } else {
      QSqlQuery q(db);
      if (!q.exec(QStringLiteral("SELECT C_ROOMCODE FROM RoomList")))
        failure = QStringLiteral("读取门锁房间列表失败: ") + q.lastError().text();
      else
        while (q.next()) codes << q.value(0).toString().trimmed();
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
  if (!failure.isEmpty()) throw EWexoException(failure);
  return codes;
}

TLockRoomSource& LockRoomSource() {
  static TSqlLockRoomSource odbc;
  return InstalledLockRoomSource ? *InstalledLockRoomSource : odbc;
}

TLockRoomSource* SetLockRoomSource(TLockRoomSource* aSource) {
  TLockRoomSource* old = InstalledLockRoomSource;
  InstalledLockRoomSource = aSource;
  return old;
}
