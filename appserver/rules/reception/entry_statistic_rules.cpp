// The guest-flow list and the hand tags checked out since a time: what the
// guest-flow window and quick opening read.
#include <QSqlQuery>

#include "appserver/rules/plain_read.h"
#include "appserver/rules/reception/reception_sql.h"
#include "srv/frontdesk/receive_rule.h"

using namespace ReceptionSql;

// The hand-tag bills of the shops that came in during the period or are
// still open: entry is the bill's time, leave its checkout's time, the sex
// that of the tag.
Variant srv::TReceiveRule::GetEntryStatisticData(const QString& aShopID, const QString& aStartDate,
                                                 const QString& aEndDate) {
  std::vector<Variant> params;
  const QString shops = ShopCondition(QStringLiteral("r.F_SHOPID"), aShopID, params);
  params.push_back(TimeBound(aStartDate));
  params.push_back(TimeBound(aEndDate));
  params.push_back(TimeBound(aEndDate));
  return Packets().Query(
      QStringLiteral("SELECT r.F_ID AS F_ReceiveID, h.F_SHOWID AS F_HandbrandShowID, h.F_TYPE AS F_SEX, "
                     "r.F_DATETIME AS F_EnterTime, c.F_CHECKOUTDATETIME AS F_LeaveTime, r.F_USERID AS F_USERID, "
                     "r.F_SHOPID AS F_SHOPID FROM T_RECEIVE r JOIN T_HANDBRAND h ON h.F_ID = r.F_HANDBRANDID "
                     "LEFT JOIN T_CHECKOUT c ON c.F_ID = r.F_CHECKOUTID "
                     "WHERE %1 AND ((r.F_DATETIME >= ? AND r.F_DATETIME <= ?) OR "
                     "((r.F_CHECKOUTID IS NULL OR r.F_CHECKOUTID = '') AND r.F_DATETIME <= ?)) "
                     "ORDER BY h.F_SHOWID, r.F_DATETIME")
          .arg(shops),
      params);
}
