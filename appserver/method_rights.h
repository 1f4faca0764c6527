// The operator right each guarded server method needs, in one table: the
// methods that change operators, roles and rights, approvals, fingerprints,
// parameters, money and history. The endpoint checks it before the rule
// runs (TServerEndpoint::Run): a call of such a method needs the session of
// a logged-in operator (operator_sessions.h) holding the right, or a loan
// of it by an approval. Every other method, the start-up's reads and the
// login among them, stays open to the workstation's DataSnap credentials.
#pragma once
#include <QString>
#include <vector>

struct TMethodRight {
  const char16_t* method;  // "TClass.Method"
  // The 1-based position in the operator's rights string; AnyOperator:
  // any logged-in operator (the action has no right of its own).
  int right;
};

constexpr int AnyOperator = 0;
constexpr int OpenMethod = -1;

const std::vector<TMethodRight>& MethodRights();
// The right of the method, OpenMethod when it needs none.
int MethodRight(const QString& className, const QString& methodName);

// The refusals.
inline const QString NoSessionText = QStringLiteral(u"操作员未登录或登录已过期,请重新登录!");
QString MissingRightText(int aRight);
