// The relay database: a table T_CLIENT in which shops publish the address
// of their application server under a client id and password.
//
// TTransferDM holds the connection, made from the [Transfer] section of
// "System.ini" (SERVER, DBS, User, PWD enciphered; Driver plain, the Qt SQL
// driver, "QODBC" when missing: SQL Server through the FreeTDS ODBC driver).
// With "QSQLITE" DBS is the database file. TTransferRule runs the two
// statements on it; each call opens and closes the connection.
#pragma once
#include <QString>
#include <memory>

class QSqlDatabase;

// The texts of the relay database.
QString TransferDMOpenText();    // "设置时数据库打开了,请重新编译!!"
QString TransferNoClientText();  // "更新IP地址信息失败,可能该客户不存在，请检查！"

class TTransferDM {
 public:
  // Reads [Transfer] of aIniFile, or of the program folder's "System.ini"
  // when aIniFile is empty. A value that cannot be deciphered raises.
  explicit TTransferDM(const QString& aIniFile = QString());
  ~TTransferDM();
  TTransferDM(const TTransferDM&) = delete;
  TTransferDM& operator=(const TTransferDM&) = delete;

  // The connection (closed until a statement opens it).
  QSqlDatabase Connection() const;
  const QString& DriverName() const { return FDriverName; }
  // The driver's expression of the database server's current local time.
  QString NowExpression() const;
  void Close();

  // "DRIVER={FreeTDS};SERVER={..};..." for the ODBC driver: every value in
  // braces, so that a value cannot add keys to the connection.
  static QString OdbcConnectionString(const QString& aServer, const QString& aDBS, const QString& aUser,
                                      const QString& aPWD);

 private:
  QString FConnectionName;
  QString FDriverName;
};

class TTransferRule {
 public:
  explicit TTransferRule(const QString& aIniFile = QString());
  ~TTransferRule();

  // Writes aIP as the published address of (aClientID, aPassword) with the
  // database server's time. False with oMessage the database's error, or
  // TransferNoClientText() when no row matches.
  bool UpdateIP(const QString& aClientID, const QString& aPassword, const QString& aIP, QString& oMessage);
  // The published address of (aClientID, aPassword); empty when there is
  // no such client. Raises EWexoException with the database's error.
  QString GetIP(const QString& aClientID, const QString& aPassword);

  TTransferDM& DM() { return *FTransferDM; }

 private:
  std::unique_ptr<TTransferDM> FTransferDM;
};
