// The room log's reads: single reception bills by number or checkout
// (their password left out).
#include "appserver/database.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/server_rule.h"
#include "srv/frontdesk/receive_rule.h"

using namespace report_rows;

namespace {

// Each entry pairs a result column with the SQL expression that fills it, so an alias used here
// (r, co, rm, h) must be one that the FROM clause in Receptions joins. F_CHECKOUTDATETIME,
// F_HANDBRANDSHOWID and F_ROOMSHOWID come from joined tables and are null when the bill has no
// matching row there.
const std::vector<TColumn> ReceiveColumns{
    {"F_ID", 'T', 50, "r.F_ID"}, {"F_DATETIME", 'D', 0, "r.F_DATETIME"}, {"F_CHECKOUTID", 'T', 50, "r.F_CHECKOUTID"},
    {"F_CHECKOUTDATETIME", 'D', 0, "co.F_CHECKOUTDATETIME"}, {"F_SINGELHANDID", 'T', 50, "r.F_SINGELHANDID"},
    {"F_PRIORCHECKOUTID", 'T', 50, "r.F_PRIORCHECKOUTID"}, {"F_HANDBRANDSHOWID", 'T', 10, "h.F_SHOWID"},
    {"F_ROOMSHOWID", 'T', 10, "rm.F_SHOWID"}, {"F_MEMORANDUM", 'T', 200, "r.F_MEMORANDUM"}, {"F_JOINID", 'T', 10, "r.F_JOINID"},
    {"F_AMOUNT", 'I', 0, "r.F_AMOUNT"}, {"F_MALEAMOUNT", 'I', 0, "r.F_MALEAMOUNT"}, {"F_DESTINEID", 'T', 10, "r.F_DESTINEID"},
    {"F_EARNEST", 'M', 0, "r.F_EARNEST"}, {"F_CLIENTID", 'T', 20, "r.F_CLIENTID"}, {"F_REMARK", 'T', 250, "r.F_REMARK"},
    {"F_USERID", 'T', 50, "r.F_USERID"}, {"F_SHOPID", 'T', 10, "r.F_SHOPID"}, {"F_IsContinuous", 'I', 0, "r.F_IsContinuous"},
    {"F_ContinuousId", 'T', 50, "r.F_ContinuousId"}, {"F_IsChangedTheOrder", 'I', 0, "r.F_IsChangedTheOrder"},
    {"F_HANDBRANDID", 'T', 20, "r.F_HANDBRANDID"}, {"F_ROOMID", 'T', 10, "r.F_ROOMID"}, {"F_UPDATETIME", 'D', 0, "r.F_UPDATETIME"}};

// aWhere goes into the statement as it stands and must hold exactly one placeholder, which takes
// the trimmed aValue. The left joins keep a bill that has no checkout, room or hand tag.
Variant Receptions(TDatabase& db, const QString& aWhere, const QString& aValue) {
  return ReadRows(db, ReceiveColumns,
                  QStringLiteral("FROM T_RECEIVE r LEFT JOIN T_CHECKOUT co ON co.F_ID = r.F_CHECKOUTID LEFT JOIN T_ROOM rm ON "
                                 "rm.F_ID = r.F_ROOMID LEFT JOIN T_HANDBRAND h ON h.F_ID = r.F_HANDBRANDID WHERE ") +
                      aWhere + QStringLiteral(" ORDER BY r.F_DATETIME, r.F_ID"),
                  {NotNullText(aValue).trimmed()});
}

}  // namespace

// No condition on the checkout state, so an open bill is found as well as a settled one.
Variant srv::TReceiveRule::GetLocalDataByReceiveID(const QString& aReceiveID) {
  return Receptions(Db(), QStringLiteral("r.F_ID = ?"), aReceiveID);
}

// Several bills may share one checkout; they come oldest first, with the bill id deciding between
// equal times.
Variant srv::TReceiveRule::GetLocalDataByCheckoutID(const QString& aCheckoutId) {
  return Receptions(Db(), QStringLiteral("r.F_CHECKOUTID = ?"), aCheckoutId);
}
