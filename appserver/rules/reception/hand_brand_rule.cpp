// THandBrandRule: whether a hand tag may be registered on a bill. One open
// bill per tag: the check here, and the bill saves check again inside
// their transaction (Reception::ApplyReceiveDelta), so two workstations
// opening the same tag at once cannot both succeed.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/rules/reception/reception_rules.h"
#include "srv/frontdesk/hand_brand_rule.h"

using namespace Reception;

bool srv::THandBrandRule::CheckHandBrand(const QString& aShopID, const QString& aReceiveID, const QString& aHandBrandID,
                                         QString& oMessage) {
  oMessage.clear();
  const QString tag = NotNullText(aHandBrandID).trimmed();
  QSqlQuery t = Db().Exec(QStringLiteral("SELECT F_SHOWID FROM T_HANDBRAND WHERE F_ID = ? AND (? = '' OR F_SHOPID = ?)"),
                          {tag, NotNullText(aShopID), NotNullText(aShopID)});
  if (!t.next()) {
    oMessage = QStringLiteral("手牌[%1]不存在").arg(tag);
    return false;
  }
  const QString show = t.value(0).toString();
  t.finish();
  QSqlQuery q = Db().Exec(QStringLiteral("SELECT r.F_ID FROM T_RECEIVE r WHERE r.F_HANDBRANDID = ? AND r.F_ID <> ? AND ") +
                              QString::fromUtf16(OpenBill) + QStringLiteral(" ORDER BY r.F_DATETIME, r.F_ID"),
                          {tag, NotNullText(aReceiveID)});
  if (!q.next()) return true;
  oMessage = QStringLiteral("手牌[%1]已被接待单[%2]使用").arg(show, q.value(0).toString());
  return false;
}
