// One member's history for the member overview: the consumption lines of
// the member's checkouts, SMS monthly fees and the balance log of a period
// (the checkouts are the checkout folder's, the recharges the stored-value
// folder's, the card changes the card folder's).
#include <QSqlQuery>
#include <stdexcept>

#include "appserver/database.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/row_reader.h"
#include "srv/members/client_rule.h"
#include "srv/members/money_log_rule.h"
#include "srv/members/sms_rule.h"

// The lines of the member's checkouts in the period, with the checkout id.
Variant srv::TClientRule::GetUnionCourse(const QString& aStartDate, const QString& aEndDate, const QString& aID) {
  return Packets().Query(
      QStringLiteral("SELECT r.F_CHECKOUTID AS F_CheckoutID, g.F_NAME AS F_GOODSNAME, c.F_PRICE, c.F_GATHERINGSUM AS F_SUM, "
                     "c.F_WORKERDEDUCT, c.F_USERID, r.F_HANDBRANDID, r.F_ROOMID, c.F_ENTERDATETIME AS F_DATETIME, "
                     "c.F_RECEIVEID, c.F_OLDPRICE, c.F_AMOUNT, c.F_ISPRESENT, c.F_TIMEMEMBERID, c.F_ISTIME, r.F_SHOPID, "
                     "c.F_GOODSID, c.F_REMARK FROM T_CONSUME c JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID "
                     "JOIN T_CHECKOUT o ON o.F_ID = r.F_CHECKOUTID LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID "
                     "WHERE o.F_DATETIME >= ? AND o.F_DATETIME <= ? AND o.F_CLIENTID = ? "
                     "ORDER BY o.F_DATETIME, c.F_ID"),
      HistoryParams(aStartDate, aEndDate, aID));
}

Variant srv::TSMSRule::GetVMonthFeeByClientID(const QString& aStartDate, const QString& aEndDate, const QString& aClientID) {
  return Packets().Query(
      QStringLiteral("SELECT f.F_CLIENTID, c.F_NAME, c.F_MOVETEL AS f_movetel, f.F_FEE, f.F_DATETIME, c.F_CANCOSTMONEY, "
                     "f.F_SHOPID, f.F_USERID, f.F_REMARK FROM T_SMSMONTHFEE f LEFT JOIN T_CLIENT c ON c.F_ID = f.F_CLIENTID "
                     "WHERE f.F_DATETIME >= ? AND f.F_DATETIME <= ? AND f.F_CLIENTID = ? ORDER BY f.F_DATETIME, f.F_AUTOID"),
      HistoryParams(aStartDate, aEndDate, aClientID));
}

Variant srv::TMoneyLogRule::GetLogByDateTimeWithMemberID(TDateTime aStartTime, TDateTime aEndTime, const QString& aID) {
  // F_REMARK is the window's own column, made from the amounts and the action.
  return Packets().Query(QStringLiteral("SELECT F_ID, F_DATETIME, F_ACTION, F_USERID, F_OLDMONEY, F_CURMONEY, F_KEYID, "
                                        "F_OLDDATETIME, F_SHOPID, F_MEMBERID, F_MEMBERNAME, F_UNSUPPLEMENTID FROM T_MONEYLOG "
                                        "WHERE F_DATETIME >= ? AND F_DATETIME <= ? AND F_MEMBERID = ? "
                                        "ORDER BY F_DATETIME, F_ID"),
                         {Variant(aStartTime), Variant(aEndTime), Variant(NotNullText(aID).trimmed())},
                         {QStringLiteral("T_MONEYLOG")});
}
