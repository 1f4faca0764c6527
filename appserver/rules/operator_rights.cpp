/*
 * Keeps the process-wide security settings and resolves operators to their plain rights. The
 * settings sit behind one mutex and are handed out as copies, so rights are ciphered and
 * deciphered without holding it. FindOperator reads a T_USER row, follows it to its role's row
 * where it has one, and passes the stored texts through PlainRights. Rights stored under another
 * cipher key generally come out empty, so the settings have to be in place before the first
 * lookup.
 */
#include "appserver/rules/operator_rights.h"

#include <QSqlQuery>
#include <mutex>

#include "appserver/database.h"
#include "appserver/login_throttle.h"
#include "appserver/rules/password_hash.h"
#include "appserver/server_rule.h"
#include "appserver/stored_value_guard.h"
#include "platform/verification_word.h"
#include "platform/zarn_des.h"

namespace {

struct TSecurity {
  std::mutex lock;
  QString key = QStringLiteral("quirm");
  QString reset = QStringLiteral("305172");
};

TSecurity& Security() {
  static TSecurity s;
  return s;
}

}  // namespace

QString ServerCipherKey() {
  std::lock_guard<std::mutex> g(Security().lock);
  return Security().key;
}

QString ServerResetPassword() {
  std::lock_guard<std::mutex> g(Security().lock);
  return Security().reset;
}

// Kept by the member money guard, which writes the check values.
QString ServerVerificationKey() { return StoredValueGuard::CheckKey(); }

// An empty cipher key or reset password restores the default. The mutex is not recursive, so the
// getters above must not be called in here.
void SetServerSecuritySettings(const QString& aCipherKey, const QString& aResetPassword, const QString& aVerificationKey) {
  std::lock_guard<std::mutex> g(Security().lock);
  StoredValueGuard::SetCheckKey(aVerificationKey);
  Security().key = aCipherKey.isEmpty() ? QStringLiteral("quirm") : aCipherKey;
  Security().reset = aResetPassword.isEmpty() ? QStringLiteral("305172") : aResetPassword;
}

QString StoredRights(const QString& aPlain, const QString& aName) {
  return ZarnEncryText(aPlain + aName, ServerCipherKey());
}

// The name at the end ties the text to its record: "ABli" for the name "li" gives "AB", while the
// same text stored under another name generally gives no rights.
QString PlainRights(const QString& aStored, const QString& aName) {
  if (aStored.isEmpty()) return QString();
  try {
    const QString text = ZarnDecryText(aStored, ServerCipherKey());
    if (!text.endsWith(aName)) return QString();
    return text.left(text.size() - aName.size());
  } catch (const EZarnDesError&) {
    return QString();
  }
}

namespace {

struct TRow {
  bool found = false;
  QString password, popedom, accredit, shop, role;
  int state = 0;
};

TRow ReadRow(TDatabase& db, const QString& name) {
  QSqlQuery q = db.Exec(QStringLiteral("SELECT F_PASSWORD, F_POPEDOMVALUE, F_AccreditValue, F_SHOPID, F_ROLENAME, "
                                       "F_USEFULSTATE FROM T_USER WHERE F_USERNAME = ?"),
                        {name});
  TRow r;
  if (!q.next()) return r;
  r.found = true;
  r.password = q.value(0).toString();
  r.popedom = q.value(1).toString();
  r.accredit = q.value(2).toString();
  r.shop = q.value(3).toString();
  r.role = q.value(4).toString().trimmed();
  r.state = q.value(5).toInt();
  return r;
}

}  // namespace

TOperatorRecord FindOperator(TDatabase& aDb, const QString& aName) {
  TOperatorRecord op;
  const TRow row = ReadRow(aDb, aName);
  if (!row.found) return op;
  op.found = true;
  op.name = aName;
  op.password = row.password;
  op.shopID = row.shop;
  // A role's own record never leads to a further role, so the lookup ends after at most two reads.
  op.roleName = row.state == UsefulRole ? QString() : row.role;
  op.state = row.state;
  if (op.roleName.isEmpty()) {
    // Without a role the texts were sealed with the operator's own name, with one they carry the
    // role's name. A stopped operator still gets his rights here; callers have op.state to judge
    // by.
    op.ownRights = PlainRights(row.popedom, aName);
    op.grantRights = PlainRights(row.accredit, aName);
  } else {
    const TRow role = ReadRow(aDb, op.roleName);
    if (role.found && role.state == UsefulRole) {
      op.ownRights = PlainRights(role.popedom, op.roleName);
      op.grantRights = PlainRights(role.accredit, op.roleName);
    }
  }
  return op;
}

bool HasOperatorFingerprint(TDatabase& aDb, const QString& aName) {
  return aDb.Scalar(QStringLiteral("SELECT COUNT(*) FROM T_FINGERPLATE WHERE F_IDENTITYID = ? AND F_TYPE = ?"),
                    {aName, QStringLiteral("用户授权")})
             .toInt() > 0;
}

TLoginThrottle& OperatorThrottle(TRuleContext& aContext) {
  static TLoginThrottle unshared;  // a context without the server's throttle
  return aContext.loginThrottle ? *aContext.loginThrottle : unshared;
}

const QString& UnknownOperatorHash() {
  static const QString hash = HashPassword(QStringLiteral("-"));
  return hash;
}
