// The pay orders of the shop's pay library: the order a member confirmed
// for a reception, its member ids, its state, and its completion by the
// checkout that took the member's money.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/rules/server_now.h"
#include "appserver/server_rule.h"
#include "srv/frontdesk/pay_order_rule.h"

namespace {

constexpr int Confirmed = 1, Finished = 2;

}  // namespace

// The newest confirmed, unfinished order of the reception, confirmed within
// the last aCheckTime seconds (at any time when aCheckTime is 0 or less).
QString srv::TPayOrderRule::CheckHaveOrder(const QString& AOrderId, int aCheckTime) {
  if (AOrderId.trimmed().isEmpty()) return QString();
  QString sql = QStringLiteral(
      "SELECT F_ID FROM T_PAYORDER WHERE F_ORDERID = ? AND F_PAYSTATE = ? AND F_CLIENTID IS NOT NULL "
      "AND F_CLIENTID <> ''");
  QVariantList values{AOrderId, Confirmed};
  if (aCheckTime > 0) {
    sql += QStringLiteral(" AND F_DATETIME >= ?");
    values << Db().ToDb(Variant(ServerNow().IncSecond(-int64_t(aCheckTime))), TColumnKind::DateTime);
  }
  sql += QStringLiteral(" ORDER BY F_DATETIME DESC, F_ID DESC");
  QSqlQuery q = Db().Exec(sql, values);
  return q.next() ? q.value(0).toString() : QString();
}

// The member ids of a confirmed or finished order, blanks and empty items
// dropped.
QString srv::TPayOrderRule::GetClientIDByPayOrderID(const QString& APayOrderId) {
  QSqlQuery q = Db().Exec(QStringLiteral("SELECT F_CLIENTID FROM T_PAYORDER WHERE F_ID = ? AND F_PAYSTATE IN (?, ?)"),
                          {APayOrderId, Confirmed, Finished});
  if (!q.next()) return QString();
  QStringList ids;
  for (const QString& id : q.value(0).toString().split(u','))
    if (!id.trimmed().isEmpty()) ids << id.trimmed();
  return ids.join(u',');
}

// The member ids that confirmed a recharge's one-time text: the newest
// confirmed order under that text (F_ORDERID), its ids as above.
QString srv::TPayOrderRule::GetClientIDByWeiXin(const QString& ANonceStr) {
  if (ANonceStr.trimmed().isEmpty()) return QString();
  QSqlQuery q = Db().Exec(QStringLiteral("SELECT F_ID FROM T_PAYORDER WHERE F_ORDERID = ? AND F_PAYSTATE = ? AND "
                                         "F_CLIENTID IS NOT NULL AND F_CLIENTID <> '' ORDER BY F_DATETIME DESC, F_ID DESC"),
                          {ANonceStr, Confirmed});
  return q.next() ? GetClientIDByPayOrderID(q.value(0).toString()) : QString();
}

// The order's state; -1 when there is no such order.
int srv::TPayOrderRule::CheckOrderState(const QString& APayOrderId) {
  const QVariant state = Db().Scalar(QStringLiteral("SELECT F_PAYSTATE FROM T_PAYORDER WHERE F_ID = ?"), {APayOrderId});
  return state.isNull() ? -1 : state.toInt();
}

const TDeltaTables PayOrderRuleSaveDeltaTables({u"TPayOrderRule.Save"}, {u"T_PAYORDER"});

void srv::TPayOrderRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_PAYORDER"), aDelta, oErrorCount, oMessage);
}

// A confirmed order becomes finished by the checkout in one statement, so
// two checkouts never both finish it; asked again by the checkout that
// finished it, the answer stays true.
bool srv::TPayOrderRule::FinishOrder(const QString& APayOrderId, const QString& aUserName, const QString& aCheckOutID) {
  if (APayOrderId.trimmed().isEmpty() || aCheckOutID.trimmed().isEmpty()) return false;
  const int n = Db().Exec(QStringLiteral("UPDATE T_PAYORDER SET F_PAYSTATE = ?, F_FINISHTIME = ?, F_FINISHUSERID = ?, "
                                         "F_FINISHID = ? WHERE F_ID = ? AND F_PAYSTATE = ?"),
                          {Finished, ServerNowValue(Db()), NotNullText(ActingOperator(aUserName)), aCheckOutID, APayOrderId, Confirmed})
                      .numRowsAffected();
  if (n > 0) return true;
  return Db()
             .Scalar(QStringLiteral("SELECT COUNT(*) FROM T_PAYORDER WHERE F_ID = ? AND F_PAYSTATE = ? AND F_FINISHID = ?"),
                     {APayOrderId, Finished, aCheckOutID})
             .toInt() > 0;
}

// The orders of the period, for the room log.
Variant srv::TPayOrderRule::GetPayOrderDataByDate(const QString& aStart, const QString& aEnd, const QString& aShopID) {
  QVariantList values{report_rows::LogTime(Db(), aStart, false), report_rows::LogTime(Db(), aEnd, true)};
  const QString from = QStringLiteral("FROM T_PAYORDER WHERE F_DATETIME >= ? AND F_DATETIME <= ? AND ") +
                       report_rows::InIds(QStringLiteral("F_SHOPID"), UnquotedList(NotNullText(aShopID)), values) +
                       QStringLiteral(" ORDER BY F_DATETIME, F_ID");
  return report_rows::ReadRows(Db(),
                  {{"F_ID", 'T', 50, "F_ID"}, {"F_ShopID", 'T', 10, "F_SHOPID"}, {"F_DateTime", 'D', 0, "F_DATETIME"},
                   {"F_ClientID", 'T', 200, "F_CLIENTID"}, {"F_OpenID", 'T', 50, "F_OPENID"}, {"F_OrderID", 'T', 50, "F_ORDERID"},
                   {"F_Money", 'M', 0, "F_MONEY"}, {"F_PayType", 'I', 0, "F_PAYTYPE"}, {"F_FinishTime", 'D', 0, "F_FINISHTIME"},
                   {"F_FinishUserID", 'T', 50, "F_FINISHUSERID"}, {"F_FinishID", 'T', 50, "F_FINISHID"},
                   {"F_PayState", 'I', 0, "F_PAYSTATE"}, {"F_Remark", 'T', 200, "F_REMARK"}},
                  from, values);
}
