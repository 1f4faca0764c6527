// The members' reminders: absences, card expiry, frequent consumers,
// complaints without a reply and visits due, as lists and counts for the
// main window's labels.
#include <QDate>
#include <algorithm>
#include <QSqlQuery>
#include <stdexcept>

#include "appserver/database.h"
#include "appserver/rules/members/birthday_rows.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/row_reader.h"
#include "srv/members/client_rule.h"
#include "srv/members/client_visit_rule.h"
#include "srv/members/member_idea_rule.h"

namespace {

const QString NotComeWhere = QStringLiteral(
    "WHERE F_LASTDATE >= ? AND F_LASTDATE <= ? AND {shop:F_SHOPID} AND (F_STATE IS NULL OR F_STATE = '正常')");

}  // namespace

// Members of cards in use whose last visit lies in the period.
Variant srv::TClientRule::GetNotComeDaysByClient(const QString& aLastStartDate, const QString& aLastEndDate,
                                                 const QString& aShopID) {
  return PlainRead(Packets(),
                   QStringLiteral("SELECT T_CLIENT.*, ") + ClientWorkerNameColumn() + QStringLiteral(" FROM T_CLIENT ") +
                       NotComeWhere + QStringLiteral(" ORDER BY F_LASTDATE, F_ID"),
                   QStringLiteral("T_CLIENT"), NotNullText(aShopID),
                   {AwokeTime(aLastStartDate, false), AwokeTime(aLastEndDate, true)});
}

int srv::TClientRule::GetNotComeDaysByClientCount(const QString& aLastStartDate, const QString& aLastEndDate,
                                                  const QString& aShopID) {
  return PlainCount(Packets(), QStringLiteral("SELECT COUNT(*) FROM T_CLIENT ") + NotComeWhere, NotNullText(aShopID),
                    {AwokeTime(aLastStartDate, false), AwokeTime(aLastEndDate, true)});
}

int srv::TClientRule::GetAworkNotComeDaysByClientCount(const QString& aLastStartDate, const QString& aLastEndDate,
                                                       const QString& aShopID) {
  return GetNotComeDaysByClientCount(aLastStartDate, aLastEndDate, aShopID);
}

// Cards in use whose end date falls in the period, both days included.
Variant srv::TClientRule::GetClientMaturebyDate(const QString& aStartDate, const QString& aEndDate) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_CLIENT WHERE F_ENDDATE >= ? AND F_ENDDATE <= ? AND "
                                        "(F_STATE IS NULL OR F_STATE = '正常') ORDER BY F_ENDDATE, F_ID"),
                         {AwokeTime(aStartDate, false), AwokeTime(aEndDate, true)}, {QStringLiteral("T_CLIENT")});
}

Variant srv::TClientRule::GetAwokeClientMaturebyDate(const QString& aStartDate, const QString& aEndDate) {
  return GetClientMaturebyDate(aStartDate, aEndDate);
}

// Members with at least aConsumeCount checkouts in the period.
Variant srv::TClientRule::GetAwokeVByBetweenDate(const QString& aShopId, const QString& aStartDate,
                                                 const QString& aEndDate, int aConsumeCount) {
  return PlainRead(Packets(),
                   QStringLiteral("SELECT c.F_ID, c.F_NAME, c.F_MOVETEL, c.F_SHOPID, COUNT(*) AS F_CONSUMECOUNT FROM T_CHECKOUT o "
                                  "JOIN T_CLIENT c ON c.F_ID = o.F_CLIENTID WHERE o.F_CHECKOUTDATETIME >= ? AND "
                                  "o.F_CHECKOUTDATETIME <= ? AND {shop:o.F_SHOPID} GROUP BY c.F_ID, c.F_NAME, c.F_MOVETEL, "
                                  "c.F_SHOPID HAVING COUNT(*) >= ? ORDER BY c.F_ID"),
                   QString(), NotNullText(aShopId),
                   {AwokeTime(aStartDate, false), AwokeTime(aEndDate, true), Variant(int32_t(std::max(aConsumeCount, 1)))});
}

// The shop's complaints of the period not replied yet (the list's "未回复"),
// whatever their notices.
Variant srv::TMemberIdeaRule::GetAwokeByBetweenDate(const QString& aStartDate, const QString& aEndDate,
                                                    const QString& aShopID) {
  return PlainRead(Packets(),
                   QStringLiteral("SELECT * FROM T_MEMBERIDEA WHERE F_DATE >= ? AND F_DATE <= ? AND {shop:F_SHOPID} "
                                  "AND COALESCE(F_STATE, 0) = 0 ORDER BY F_DATE, F_AUTOID"),
                   QStringLiteral("T_MEMBERIDEA"), NotNullText(aShopID),
                   {AwokeTime(aStartDate, false), AwokeTime(aEndDate, true)});
}

// The visits whose next contact is due on the day.
Variant srv::TClientVisitRule::GetAwokeVByNextDateShopID(const QString& aDate, const QString& aShopID) {
  return GetVByNextDateShopID(aDate, aShopID);
}

