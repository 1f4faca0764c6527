// Operator login on the server: passwords are checked here and only here,
// against salted hashes in T_USER.F_PASSWORD, which never leave the server.
// Failed checks, fingerprint logins included, go through the server's
// login throttle (appserver/login_throttle.h), per name and source address.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/login_throttle.h"
#include "appserver/rules/password_hash.h"
#include "srv/members/user_rule.h"

namespace {

// Counted on the new password as typed, spaces included: five characters are refused, six pass.
constexpr int MinPasswordLength = 6;

// One text for an empty name, an unknown name and a wrong password, so the answer does not tell
// which names exist.
const QString WrongLoginText = QStringLiteral("用户名或密码错误!");
const QString TooManyTriesText = QStringLiteral("密码错误次数过多,请稍后再试!");
const QString StoppedUserText = QStringLiteral("该用户已停用!");
const QString NoFingerUserText = QStringLiteral("指纹对应的用户不存在!");
const QString OperatorFingerType = QStringLiteral("用户授权");

struct TOperator {
  bool found = false;
  QString password;
  QString popedom;
  QString shopID;
  bool stopped = false;
};

// Hashed once, on first use, then kept: a name without a row is checked against it, and hashing
// anew each time would make that path slower than a real check.
const QString& DummyHash() {
  static const QString hash = HashPassword(QStringLiteral("-"));
  return hash;
}

bool Refuse(QString& oMessage, const QString& text) {
  oMessage = text;
  return false;
}

// Called only once the password or fingerprint check has passed, so a stopped account is named as
// such only to someone who passed it. The rights and shop are written on success alone; a refusal
// leaves the caller's values untouched.
bool Accept(const TOperator& op, QString& oMessage, QString& oPopedomValue, QString& oUserShopID) {
  if (op.stopped) return Refuse(oMessage, StoppedUserText);
  oMessage = QStringLiteral("");
  oPopedomValue = op.popedom;
  oUserShopID = op.shopID;
  return true;
}

// When several rows share a name, the one with the lowest F_ID decides. A null rights or shop
// column goes through NotNullText, and without a row found stays false.
TOperator Find(TDatabase& db, const QString& name) {
  QSqlQuery q = db.Exec(QStringLiteral("SELECT F_PASSWORD, F_POPEDOMVALUE, F_SHOPID, F_ISOBSOLETE FROM T_USER "
                                       "WHERE F_USERNAME = ? ORDER BY F_ID"),
                        {name});
  TOperator op;
  if (!q.next()) return op;
  op.found = true;
  op.password = q.value(0).toString();
  op.popedom = NotNullText(q.value(1).toString());
  op.shopID = NotNullText(q.value(2).toString());
  op.stopped = q.value(3).toInt() == 1;
  return op;
}

bool HasOperatorFingerprint(TDatabase& db, const QString& name) {
  return db.Scalar(QStringLiteral("SELECT COUNT(*) FROM T_FINGERPLATE WHERE F_IDENTITYID = ? AND F_TYPE = ?"),
                   {name, OperatorFingerType})
             .toInt() > 0;
}

// The fallback is static, so contexts without a throttle share one count across calls instead of
// starting afresh each time.
TLoginThrottle& Throttle(TRuleContext& context) {
  static TLoginThrottle unshared;  // a context without the server's throttle
  return context.loginThrottle ? *context.loginThrottle : unshared;
}

}  // namespace

// The order matters: the throttle admits the try, then the row is read and the password verified,
// and the result is reported back to the attempt before answering.
bool srv::TUserRule::Login(const QString& aUser, const QString& aPassword, QString& oMessage, QString& oPopedomValue,
                           QString& oUserShopID) {
  const QString name = aUser.trimmed();
  if (name.isEmpty()) return Refuse(oMessage, WrongLoginText);
  TLoginThrottle::TAttempt attempt = Throttle(Context()).Begin(name, Context().peer);
  if (!attempt.Admitted()) return Refuse(oMessage, TooManyTriesText);
  // Reached only by admitted tries, so a throttled one costs neither a query nor a hash.
  const TOperator op = Find(Db(), name);
  // An unknown name costs the same as a wrong password.
  const bool matches = VerifyPassword(aPassword, op.found ? op.password : DummyHash());
  if (!op.found || !matches) {
    attempt.Failed();
    return Refuse(oMessage, WrongLoginText);
  }
  // The throttle counts the password check, not the login: a stopped operator with the right
  // password is a success here, though Accept still refuses him.
  attempt.Succeeded();
  return Accept(op, oMessage, oPopedomValue, oUserShopID);
}

// The fingerprint was matched on the workstation; the operator must have
// an enrolled operator fingerprint.
bool srv::TUserRule::LoginWithFingerPrint(const QString& aUser, QString& oMessage, QString& oPopedomValue,
                                          QString& oUserShopID) {
  const QString name = aUser.trimmed();
  if (name.isEmpty()) return Refuse(oMessage, NoFingerUserText);
  // Begin gets the same name and peer as in Login, so with the server's throttle both kinds of
  // login go through the same one.
  TLoginThrottle::TAttempt attempt = Throttle(Context()).Begin(name, Context().peer);
  if (!attempt.Admitted()) return Refuse(oMessage, TooManyTriesText);
  const TOperator op = Find(Db(), name);
  // The fingerprint table is asked only for a name that exists; both failures give the same text
  // and count as a failed try.
  if (!op.found || !HasOperatorFingerprint(Db(), name)) {
    attempt.Failed();
    return Refuse(oMessage, NoFingerUserText);
  }
  attempt.Succeeded();
  return Accept(op, oMessage, oPopedomValue, oUserShopID);
}

// Changes the password only after the old one is verified, under the same throttle as a login. The
// answer is a bare false for every refusal, without a reason.
bool srv::TUserRule::UpdatePassword(const QString& aUser, const QString& aNewPassword, const QString& aOldPassowrd) {
  const QString name = aUser.trimmed();
  // These refusals come before Begin, so a new password that is too short does not use up a try.
  if (name.isEmpty() || aNewPassword.size() < MinPasswordLength) return false;
  TLoginThrottle::TAttempt attempt = Throttle(Context()).Begin(name, Context().peer);
  if (!attempt.Admitted()) return false;
  const TOperator op = Find(Db(), name);
  const bool matches = VerifyPassword(aOldPassowrd, op.found ? op.password : DummyHash());
  if (!op.found || !matches) {
    attempt.Failed();
    return false;
  }
  attempt.Succeeded();
  // Checked after the old password, as in Accept; a stopped operator cannot set a new one.
  if (op.stopped) return false;
  TWriteTransaction tx(Db());
  Db().Exec(QStringLiteral("UPDATE T_USER SET F_PASSWORD = ? WHERE F_USERNAME = ?"), {HashPassword(aNewPassword), name});
  tx.Commit();
  return true;
}
