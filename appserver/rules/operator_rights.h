// The operator records on the server: the stored rights strings (the
// settings cipher's text of the plain string followed by the record's own
// name, under the server's cipher key, which is the workstations' key) and
// the shared operator lookups of the login and the approvals.
#pragma once
#include <QString>

class TDatabase;
class TLoginThrottle;
struct TRuleContext;

// The cipher key of stored rights ([Security] CipherKey, "quirm" as on the
// workstations) and the password "重设密码" sets ([Security] ResetPassword,
// "305172") and the member balance check key ([Security] VerificationKey,
// the workstations' default); process-wide, set by the server at start.
QString ServerCipherKey();
QString ServerResetPassword();
QString ServerVerificationKey();
void SetServerSecuritySettings(const QString& aCipherKey, const QString& aResetPassword,
                               const QString& aVerificationKey = QString());

// The stored form of a plain rights string of the record aName.
QString StoredRights(const QString& aPlain, const QString& aName);
// The plain string of a stored one: deciphered, aName's length cut from
// its end; empty when it does not decipher.
QString PlainRights(const QString& aStored, const QString& aName);

// F_USEFULSTATE: in use, disabled, a role.
enum TUsefulState { UsefulNormal = 0, UsefulStopped = 1, UsefulRole = 2 };

struct TOperatorRecord {
  bool found = false;
  QString name;
  QString password;  // the stored hash ("role" for a role)
  QString shopID;
  QString roleName;
  int state = UsefulNormal;
  QString ownRights;    // plain, the role's when the operator has one
  QString grantRights;  // plain, the role's when the operator has one
};

// The record of aName with its plain rights; an operator's role (missing:
// no rights) gives both strings.
TOperatorRecord FindOperator(TDatabase& aDb, const QString& aName);
// An enrolled operator fingerprint ("用户授权") of aName.
bool HasOperatorFingerprint(TDatabase& aDb, const QString& aName);
// The context's login throttle, or one of the process when it has none.
TLoginThrottle& OperatorThrottle(TRuleContext& aContext);
// A hash that matches nothing, for unknown names (the same cost).
const QString& UnknownOperatorHash();
