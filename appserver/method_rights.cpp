#include "appserver/method_rights.h"

#include <QHash>

namespace {

// The rights of the windows that make these calls: 12 operators and roles
// ("操作员管理", "最低折扣"), 14 the clearing of history ("清除历史数据"),
// 20 the system parameters ("系统参数设置"), 193 the deletion of the
// approvals' log, 277 fingerprint enrolment ("指纹登记"), 278 and 279 the
// closing and reopening of a business day ("日结", "反日结"). Money is moved by
// several windows of several rights; its methods need a logged-in operator.
const std::vector<TMethodRight> Table = {
    // Operators, roles and their rights.
    {u"TUserRule.Save", 12},
    {u"TUserRule.UpdateUserName", 12},
    {u"TUserRule.UpdateRoleName", 12},
    {u"TUserRule.UpdateUserRole", 12},
    {u"TUserRule.ResetPassword", 12},
    // Approvals: the log of grants.
    {u"TTempAccreditRule.Save", AnyOperator},
    {u"TTempAccreditRule.DelDataByDate", 193},
    // Fingerprints (an operator's own needs more, in the rule).
    {u"TFingerPlateRule.Save", 277},
    {u"TFingerPlateRule.SaveClient", AnyOperator},
    // Parameters.
    {u"TSystemParametersRule.Save", 20},
    {u"TWorkerQueueParameterRule.Save", 20},
    {u"TWorkerQueueParameterRule.UpdateValueByID", 20},
    {u"TWorkerQueueParameterRule.CopyParameterBetweenShops", 20},
    {u"TWorkerQueueParameterRule.SaveRebootValue", AnyOperator},
    // Money.
    {u"TSupplementRule.Save", AnyOperator},
    {u"TSupplementRule.SaveByAllDelta", AnyOperator},
    {u"TSupplementRule.UpDateSupplementType", AnyOperator},
    {u"TBatchMemberSupplementRule.Save", AnyOperator},
    {u"TBatchMemberSupplementRule.SaveByAllDelta", AnyOperator},
    {u"TCheckOutRule.SaveByAllDelta", AnyOperator},
    {u"TCheckOutRule.SaveByClientDelta", AnyOperator},
    {u"TCheckOutRule.DeleteByID", AnyOperator},
    {u"TCheckOutRule.UpDateCheckOutType", AnyOperator},
    {u"TCheckOutRule.SaveImprestDelta", AnyOperator},
    {u"TCreditRule.Save", AnyOperator},
    {u"TCreditRule.UpdateClearCreditDate", AnyOperator},
    {u"TCreditRule.UpdateCancelClearCreditData", AnyOperator},
    {u"TArrearageRule.Save", AnyOperator},
    {u"TArrearageRule.DeleteByAutoID", AnyOperator},
    {u"TArrearageRule.UpdateStateByAutoID", AnyOperator},
    {u"TCardChangeRule.Save", AnyOperator},
    {u"TCardChangeRule.SaveAndModifyClient", AnyOperator},
    {u"TExpenseSupplementRule.Save", AnyOperator},
    {u"TExpenseSupplementRule.UpdateSupplementType", AnyOperator},
    {u"TExpenseCardMoneyChangeRule.Save", AnyOperator},
    {u"TIntegralChangeRule.Save", AnyOperator},
    {u"TClientRule.AddIntegral", AnyOperator},
    {u"TMoneyLogRule.SaveData", AnyOperator},
    {u"TMoneyLogRule.DeleteDataByClientID", AnyOperator},
    {u"TAccountDetailRule.Save", AnyOperator},
    {u"TAccountDetailRule.DeleteByAutoID", AnyOperator},
    {u"TMemberCostRule.Save", AnyOperator},
    {u"TMemberCostRule.DeleteByAutoID", AnyOperator},
    // History.
    {u"TMonthRule.ClearHistory", 14},
    {u"TClearHistoryRule.Save", 14},
    {u"TClearHistoryRule.DeleteByAutoID", 14},
    {u"TDayLockRule.LockData", 278},
    {u"TDayLockRule.UnlockData", 279},
    {u"TLoginLogRule.Save", AnyOperator},
};

const QHash<QString, int>& ByName() {
  static const QHash<QString, int> byName = [] {
    QHash<QString, int> h;
    for (const TMethodRight& r : Table) h.insert(QString::fromUtf16(r.method), r.right);
    return h;
  }();
  return byName;
}

}  // namespace

const std::vector<TMethodRight>& MethodRights() { return Table; }

int MethodRight(const QString& className, const QString& methodName) {
  return ByName().value(className + QLatin1Char('.') + methodName, OpenMethod);
}

QString MissingRightText(int aRight) {
  return QStringLiteral(u"对不起,您没有该权限(权限%1),服务器拒绝了此操作!").arg(aRight);
}
