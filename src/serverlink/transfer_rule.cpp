/*
 * Opens a named Qt SQL connection from the ini settings and runs the update and the lookup of a
 * client's address on it. The constructor only registers and configures the connection; UpdateIP
 * and GetIP open it, run one prepared statement and close it again. UpdateIP reports database
 * errors through its message, while GetIP throws them. Driver differences are confined to the
 * connection settings and NowExpression.
 */
#include "serverlink/transfer_rule.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <atomic>

#include "foundation/wexo_app_info.h"
#include "foundation/wexo_errors.h"
#include "platform/ini_file.h"
#include "serverlink/data_base_file.h"

namespace {

// Qt keeps connections in a process-wide registry by name, and adding a name twice replaces the
// first. The serial gives each TTransferDM its own name; it is atomic so that objects may be built
// on several threads.
std::atomic<int> gConnectionSerial{0};

// A closing brace inside the value is doubled, since a single one would end it: a}b becomes
// {a}}b}.
QString Braced(const QString& value) {
  QString v = value;
  v.replace(u'}', QStringLiteral("}}"));
  return u'{' + v + u'}';
}

// Never returns an empty text. GetIP relies on this, because an empty error means success there.
QString ErrorText(const QSqlError& error) {
  const QString text = error.text().trimmed();
  return text.isEmpty() ? QStringLiteral("数据库错误") : text;
}

}  // namespace

QString TransferDMOpenText() { return QStringLiteral(u"设置时数据库打开了,请重新编译!!"); }
QString TransferNoClientText() { return QStringLiteral(u"更新IP地址信息失败,可能该客户不存在，请检查！"); }

QString TTransferDM::OdbcConnectionString(const QString& aServer, const QString& aDBS, const QString& aUser,
                                          const QString& aPWD) {
  return QStringLiteral("DRIVER={FreeTDS};SERVER=") + Braced(aServer) + QStringLiteral(";DATABASE=") +
         Braced(aDBS) + QStringLiteral(";UID=") + Braced(aUser) + QStringLiteral(";PWD=") + Braced(aPWD) +
         QStringLiteral(";TDS_Version=auto");
}

TTransferDM::TTransferDM(const QString& aIniFile)
    : FConnectionName(QStringLiteral("TTransferDM-%1").arg(++gConnectionSerial)) {
  const QString iniFile = aIniFile.isEmpty() ? TWexoAppInfo().SystemFile() : aIniFile;
  QString dbs, user, pwd, server;
  TDataBaseFile().GetTransferDataBaseInfo(iniFile, dbs, user, pwd, server);
  FDriverName = TIniFile(iniFile).ReadString(QStringLiteral("Transfer"), QStringLiteral("Driver"), QString());
  if (FDriverName.isEmpty()) FDriverName = QStringLiteral("QODBC");

  QSqlDatabase db = QSqlDatabase::addDatabase(FDriverName, FConnectionName);
  // A throwing constructor gets no destructor call, so the registration is undone here. The local
  // handle is dropped first, because Qt expects no live handle on a connection being removed.
  if (db.isOpen()) {
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(FConnectionName);
    throw EWexoException(TransferDMOpenText());
  }
  // ODBC takes server, database and login in one string passed as the database name; SQLite needs
  // only the file; other drivers get the four values separately.
  if (FDriverName == u"QODBC") {
    db.setDatabaseName(OdbcConnectionString(server, dbs, user, pwd));
  } else if (FDriverName == u"QSQLITE") {
    db.setDatabaseName(dbs);
  } else {
    db.setHostName(server);
    db.setDatabaseName(dbs);
    db.setUserName(user);
    db.setPassword(pwd);
  }
}

// Close's own handle is gone when it returns, so none from here is left at the removal.
TTransferDM::~TTransferDM() {
  Close();
  QSqlDatabase::removeDatabase(FConnectionName);
}

// The false matters: by default Qt would open the connection while looking it up.
QSqlDatabase TTransferDM::Connection() const { return QSqlDatabase::database(FConnectionName, false); }

void TTransferDM::Close() {
  QSqlDatabase db = Connection();
  if (db.isValid()) db.close();
}

// The result is pasted into the statement as SQL, because a bound parameter would be stored as
// plain text instead of being evaluated by the server.
QString TTransferDM::NowExpression() const {
  if (FDriverName == u"QODBC") return QStringLiteral("GetDate()");
  if (FDriverName == u"QSQLITE") return QStringLiteral("datetime('now','localtime')");
  if (FDriverName == u"QPSQL") return QStringLiteral("LOCALTIMESTAMP");
  return QStringLiteral("CURRENT_TIMESTAMP");
}

TTransferRule::TTransferRule(const QString& aIniFile)
    : FTransferDM(std::make_unique<TTransferDM>(aIniFile)) {}

TTransferRule::~TTransferRule() = default;

bool TTransferRule::UpdateIP(const QString& aClientID, const QString& aPassword, const QString& aIP,
                             QString& oMessage) {
  oMessage.clear();
  bool result = false;
  {
    // The inner block ends the lifetime of the query and this handle before Close runs, on the
    // failure paths too.
    QSqlDatabase db = FTransferDM->Connection();
    if (!db.open()) {
      oMessage = ErrorText(db.lastError());
    } else {
      QSqlQuery query(db);
      const QString sql = QStringLiteral("Update T_CLIENT set F_IP = :F_IP, F_LastDateTime = ") +
                          FTransferDM->NowExpression() +
                          QStringLiteral(" Where F_ClientID = :F_ClientID and F_Password = :F_Password");
      if (!query.prepare(sql)) {
        oMessage = ErrorText(query.lastError());
      } else {
        query.bindValue(QStringLiteral(":F_IP"), aIP);
        query.bindValue(QStringLiteral(":F_ClientID"), aClientID);
        query.bindValue(QStringLiteral(":F_Password"), aPassword);
        // A statement that runs but changes no row counts as an unknown client. Qt gives -1 when
        // the driver cannot tell the number, and that takes the same branch.
        if (!query.exec())
          oMessage = ErrorText(query.lastError());
        else if (query.numRowsAffected() <= 0)
          oMessage = TransferNoClientText();
        else
          result = true;
      }
      query.finish();
    }
  }
  FTransferDM->Close();
  return result;
}

// Errors are collected and thrown only after Close, so a failed lookup does not leave the
// connection open. With several matching rows the first one returned is used.
QString TTransferRule::GetIP(const QString& aClientID, const QString& aPassword) {
  QString ip;
  QString error;
  {
    QSqlDatabase db = FTransferDM->Connection();
    if (!db.open()) {
      error = ErrorText(db.lastError());
    } else {
      QSqlQuery query(db);
      // The result is read once from the front, so the driver need not cache rows for moving back.
      query.setForwardOnly(true);
      if (!query.prepare(QStringLiteral(
              "Select * From T_CLIENT where F_ClientID = :F_ClientID and F_Password = :F_Password"))) {
        error = ErrorText(query.lastError());
      } else {
        query.bindValue(QStringLiteral(":F_ClientID"), aClientID);
        query.bindValue(QStringLiteral(":F_Password"), aPassword);
        if (!query.exec())
          error = ErrorText(query.lastError());
        else if (query.next())
          ip = query.value(QStringLiteral("F_IP")).toString();
      }
      query.finish();
    }
  }
  FTransferDM->Close();
  if (!error.isEmpty()) throw EWexoException(error);
  return ip;
}
