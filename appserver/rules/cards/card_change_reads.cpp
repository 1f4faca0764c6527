// The reads of the card transfers and replacements (T_CARDCHANGELOG): a
// member's, a period's in the shops, and those of cards whose member had
// not come for a while.
#include <algorithm>

#include "appserver/rules/plain_read.h"
#include "srv/members/card_change_rule.h"

// Transfers and replacements from or to the member.
Variant srv::TCardChangeRule::GetCardChangeByClient(const QString& aStartDate, const QString& aEndDate,
                                                    const QString& aClientID) {
  std::vector<Variant> p = HistoryParams(aStartDate, aEndDate, aClientID);
  p.push_back(p.back());
  return Packets().Query(QStringLiteral("SELECT * FROM T_CARDCHANGELOG WHERE F_DATETIME >= ? AND F_DATETIME <= ? AND "
                                        "(F_CLIENTID = ? OR F_NEWCLIENTID = ?) ORDER BY F_DATETIME, F_AUTOID"),
                         p, {QStringLiteral("T_CARDCHANGELOG")});
}

// The transfers and replacements of a period made in the shops (a quoted
// list; every shop when empty).
Variant srv::TCardChangeRule::GetBetweenDate(const QString& aStartDate, const QString& aEndDate, const QString& aShopId) {
  return PlainRead(Packets(),
                   QStringLiteral("SELECT * FROM T_CARDCHANGELOG WHERE F_DATETIME >= ? AND F_DATETIME <= ? AND "
                                  "{shop:F_CURSHOPID} ORDER BY F_DATETIME, F_AUTOID"),
                   QStringLiteral("T_CARDCHANGELOG"), NotNullText(aShopId),
                   {HistoryTime(aStartDate, false), HistoryTime(aEndDate, true)});
}

// Transfers and replacements at the shop from aStartDate to before
// aEndDate of cards whose member had not come for at least aDay days.
Variant srv::TCardChangeRule::GetAwokeBetweenDate(const QString& aStartDate, const QString& aEndDate, int aDay,
                                                  const QString& aShopId) {
  return PlainRead(Packets(),
                   QStringLiteral("SELECT * FROM T_CARDCHANGELOG WHERE F_DATETIME >= ? AND F_DATETIME < ? "
                                  "AND COALESCE(F_NotComeDays, 0) >= ? AND {shop:F_CURSHOPID} ORDER BY F_DATETIME, F_AUTOID"),
                   QStringLiteral("T_CARDCHANGELOG"), NotNullText(aShopId),
                   {AwokeTime(aStartDate, false), AwokeTime(aEndDate, false), Variant(int32_t(std::max(aDay, 0)))});
}
