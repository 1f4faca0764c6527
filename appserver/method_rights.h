// The operator right each guarded server method needs, in one table: the
// methods that change operators, roles and rights, approvals, fingerprints,
// parameters, money, stock, history and staff settings. The endpoint checks it before the rule
// runs (TServerEndpoint::Run): a call of such a method needs the session of
// a logged-in operator (operator_sessions.h) holding the right, or a loan
// of it by an approval; where the packet tells apart actions of different
// rights, the call needs the right of the action it carries too. Every other method, the start-up's reads and the
// login among them, stays open to the workstation's DataSnap credentials.
#pragma once
#include <QString>
#include <functional>
#include <vector>

class TDBXValue;

struct TMethodRight {
  const char16_t* method;  // "TClass.Method"
  // The 1-based position in the operator's rights string; AnyOperator:
  // any logged-in operator (the action has no right of its own).
  int right;
  // A second right that will do as well (the method serves two windows).
  int otherRight = 0;
};

constexpr int AnyOperator = 0;
constexpr int OpenMethod = -1;

const std::vector<TMethodRight>& MethodRights();
// The entry of the method, nullptr when it needs no right.
const TMethodRight* FindMethodRight(const QString& className, const QString& methodName);
// The right of the method, OpenMethod when it needs none.
int MethodRight(const QString& className, const QString& methodName);

// An action a method's packet names that needs a right of its own, beside
// the method's (a reversal of a recharge, for one).
struct TActionRight {
  const char16_t* method;
  const char16_t* action;
  int right;
};
const std::vector<TActionRight>& ActionRights();
// A right a call needs, or one of up to two others that will do as well.
struct TNeededRight {
  int right;
  int otherRight = 0;
  int thirdRight = 0;
};
// What a right that depends on stored rows reads: a worker's shop by his
// archives id, and the shop of the caller's operator ('' when none).
struct TStoredRightReads {
  std::function<QString(const QString& aArchivesID)> workerShop;
  std::function<QString()> operatorShop;
  // Whether a reception or checkout of that id is stored; the stored remark
  // of a take-out line (empty when there is none).
  std::function<bool(const QString& aBillID)> isBill;
  std::function<QString(int aAutoID)> takeOutRemark;
  // The goods id of a stored consumption line ('' when there is none).
  std::function<QString(const QString& aLineID)> lineGoods;
};
// The rights of the actions the call's parameters name, and of the rows it
// names as they are stored (the leaving of a worker of another shop than
// the operator's, "离职", 290); none for a packet that does not read (the
// rule refuses it).
std::vector<TNeededRight> CallActionRights(const QString& className, const QString& methodName,
                                           const std::vector<TDBXValue>& values, const TStoredRightReads& reads);

// The refusals.
inline const QString NoSessionText = QStringLiteral(u"操作员未登录或登录已过期,请重新登录!");
QString MissingRightText(int aRight);
