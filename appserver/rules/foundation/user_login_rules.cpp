// Operator login on the server: passwords are checked here and only here,
// against salted hashes in T_USER.F_PASSWORD, which never leave the server.
// The answered rights are the plain string of the operator or its role;
// roles do not log in.
// Failed checks, fingerprint logins included, go through the server's
// login throttle (appserver/login_throttle.h), per name and source address.
// A successful login opens the caller's operator session
// (appserver/operator_sessions.h).
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/login_throttle.h"
#include "appserver/rules/operator_rights.h"
#include "appserver/rules/password_hash.h"
#include "srv/members/user_rule.h"

namespace {

constexpr int MinPasswordLength = 6;

const QString WrongLoginText = QStringLiteral("用户名或密码错误!");
const QString TooManyTriesText = QStringLiteral("密码错误次数过多,请稍后再试!");
const QString StoppedUserText = QStringLiteral("该用户已停用!");
const QString NoFingerUserText = QStringLiteral("指纹对应的用户不存在!");

bool RefuseLogin(QString& oMessage, const QString& text) {
  oMessage = text;
  return false;
}

bool Accept(const TOperatorRecord& op, QString& oMessage, QString& oPopedomValue, QString& oUserShopID) {
  if (op.state == UsefulStopped) return RefuseLogin(oMessage, StoppedUserText);
  oMessage = QStringLiteral("");
  oPopedomValue = op.ownRights;
  oUserShopID = op.shopID;
  return true;
}

// An operator record; a role is no operator.
TOperatorRecord FindLogin(TDatabase& db, const QString& name) {
  TOperatorRecord op = FindOperator(db, name);
  if (op.state == UsefulRole) op = TOperatorRecord();
  return op;
}

}  // namespace

bool srv::TUserRule::Login(const QString& aUser, const QString& aPassword, QString& oMessage, QString& oPopedomValue,
                           QString& oUserShopID) {
  const QString name = aUser.trimmed();
  if (name.isEmpty()) return RefuseLogin(oMessage, WrongLoginText);
  TLoginThrottle::TAttempt attempt = OperatorThrottle(Context()).Begin(name, Context().peer);
  if (!attempt.Admitted()) return RefuseLogin(oMessage, TooManyTriesText);
  const TOperatorRecord op = FindLogin(Db(), name);
  // An unknown name costs the same as a wrong password.
  const bool matches = VerifyPassword(aPassword, op.found ? op.password : UnknownOperatorHash());
  if (!op.found || !matches) {
    attempt.Failed();
    return RefuseLogin(oMessage, WrongLoginText);
  }
  attempt.Succeeded();
  if (!Accept(op, oMessage, oPopedomValue, oUserShopID)) return false;
  OpenOperatorSession(name, op.ownRights);
  return true;
}

// The fingerprint was matched on the workstation; the operator must have
// an enrolled operator fingerprint.
bool srv::TUserRule::LoginWithFingerPrint(const QString& aUser, QString& oMessage, QString& oPopedomValue,
                                          QString& oUserShopID) {
  const QString name = aUser.trimmed();
  if (name.isEmpty()) return RefuseLogin(oMessage, NoFingerUserText);
  TLoginThrottle::TAttempt attempt = OperatorThrottle(Context()).Begin(name, Context().peer);
  if (!attempt.Admitted()) return RefuseLogin(oMessage, TooManyTriesText);
  const TOperatorRecord op = FindLogin(Db(), name);
  if (!op.found || !HasOperatorFingerprint(Db(), name)) {
    attempt.Failed();
    return RefuseLogin(oMessage, NoFingerUserText);
  }
  attempt.Succeeded();
  if (!Accept(op, oMessage, oPopedomValue, oUserShopID)) return false;
  OpenOperatorSession(name, op.ownRights);
  return true;
}

// Ends the caller's operator session.
bool srv::TUserRule::Logout() {
  CloseOperatorSession();
  return true;
}

bool srv::TUserRule::UpdatePassword(const QString& aUser, const QString& aNewPassword, const QString& aOldPassowrd) {
  const QString name = aUser.trimmed();
  if (name.isEmpty() || aNewPassword.size() < MinPasswordLength) return false;
  TLoginThrottle::TAttempt attempt = OperatorThrottle(Context()).Begin(name, Context().peer);
  if (!attempt.Admitted()) return false;
  const TOperatorRecord op = FindLogin(Db(), name);
  const bool matches = VerifyPassword(aOldPassowrd, op.found ? op.password : UnknownOperatorHash());
  if (!op.found || !matches) {
    attempt.Failed();
    return false;
  }
  attempt.Succeeded();
  if (op.state == UsefulStopped) return false;
  TWriteTransaction tx(Db());
  Db().Exec(QStringLiteral("UPDATE T_USER SET F_PASSWORD = ? WHERE F_USERNAME = ?"), {HashPassword(aNewPassword), name});
  tx.Commit();
  return true;
}
