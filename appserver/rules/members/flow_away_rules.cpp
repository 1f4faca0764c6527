// Lost guests: the events of a period, one event, their save, and their
// sums by day and by hour of the day.
#include <QDate>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/rules/plain_read.h"
#include "appserver/save_skeleton.h"
#include "appserver/sql_dialect.h"
#include "platform/date_time.h"
#include "srv/members/flow_away_rule.h"

namespace {

// Only the first ten characters count, so a time after the date is ignored: "2024-03-31 18:20"
// with aDaysAfter 1 gives 2024-04-01 00:00. A text that is no valid date gives Null instead of an
// exception.
Variant FlowAwayDay(const QString& aDate, int aDaysAfter) {
  const QDate day = QDate::fromString(NotNullText(aDate).trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
  return day.isValid() ? Variant(TDateTime::fromQDate(day.addDays(aDaysAfter))) : Variant::Null();
}

}  // namespace

// Both days are included: the end bound is the start of the day after aEndDate and is compared
// with <, so an event late on the last day still counts.
Variant srv::TFlowAwayRule::GetAllDataByDate(const QString& aShopID, const QString& aStartDate, const QString& aEndDate) {
  return PlainRead(Packets(),
                   QStringLiteral("SELECT * FROM T_FLOWAWAY WHERE F_DATE >= ? AND F_DATE < ? AND {shop:F_SHOPID} "
                                  "ORDER BY F_DATE, F_TIME, F_ID"),
                   QStringLiteral("T_FLOWAWAY"), NotNullText(aShopID),
                   {FlowAwayDay(aStartDate, 0), FlowAwayDay(aEndDate, 1)});
}

Variant srv::TFlowAwayRule::GetByID(const QString& aID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_FLOWAWAY WHERE F_ID = ?"), {Variant(NotNullText(aID).trimmed())},
                         {QStringLiteral("T_FLOWAWAY")});
}

// The names are plain text, so the compiler won't notice when the method or the table is renamed.
const TDeltaTables FlowAwayRuleSaveDeltaTables({u"TFlowAwayRule.Save"}, {u"T_FLOWAWAY"});

void srv::TFlowAwayRule::Save(const Variant& aDelta, int& oErrorCount, QString& oErrorMsg) {
  SaveDelta(QStringLiteral("T_FLOWAWAY"), aDelta, oErrorCount, oErrorMsg);
}

// The day and the hour of a moment column as SQL of the dialect (SQLite
// keeps moments as "yyyy-mm-dd hh:nn:ss.zzz").
static QString FlowAwayPart(TDatabase& aDb, const char* aColumn, bool aHour) {
  const bool sqlite = aDb.Dialect().DialectKind() == TSqlDialect::Kind::SQLite;
  const QString c = QLatin1String(aColumn);
  // Characters 12 and 13 hold the hour: "2024-03-05 09:30:00.000" gives "09", cast to 9 so that
  // hours sort as numbers.
  if (aHour)
    return sqlite ? QStringLiteral("CAST(SUBSTR(%1, 12, 2) AS INTEGER)").arg(c)
                  : QStringLiteral("CAST(EXTRACT(HOUR FROM %1) AS INTEGER)").arg(c);
  // The day is a ten-character text on SQLite but a DATE elsewhere; both sort by calendar.
  return sqlite ? QStringLiteral("SUBSTR(%1, 1, 10)").arg(c) : QStringLiteral("CAST(%1 AS DATE)").arg(c);
}

// Per day of the period: the number of events and of people.
Variant srv::TFlowAwayRule::GetReportDataByDay(const QString& aShopID, const QString& aStartDate, const QString& aEndDate) {
  const QString day = FlowAwayPart(Db(), "F_DATE", false);
  // GROUP BY repeats the expression because the alias F_DATE is also the name of the raw moment
  // column. An event without F_AMOUNT counts as an event with zero people, and a day without
  // events has no row.
  return PlainRead(Packets(),
                   QStringLiteral("SELECT %1 AS F_DATE, COUNT(*) AS F_COUNT, SUM(COALESCE(F_AMOUNT, 0)) AS F_HUMAN FROM T_FLOWAWAY "
                                  "WHERE F_DATE >= ? AND F_DATE < ? AND {shop:F_SHOPID} GROUP BY %1 ORDER BY 1")
                       .arg(day),
                   QString(), NotNullText(aShopID), {FlowAwayDay(aStartDate, 0), FlowAwayDay(aEndDate, 1)});
}

// Per hour of the day over the period.
Variant srv::TFlowAwayRule::GetReportDataByHour(const QString& aShopID, const QString& aStartDate, const QString& aEndDate) {
  const QString hour = FlowAwayPart(Db(), "F_TIME", true);
  // The period is tested on F_DATE but the hour comes from F_TIME, so events at 14:10 on one day
  // and 14:50 on another share row 14.
  return PlainRead(Packets(),
                   QStringLiteral("SELECT COUNT(*) AS F_COUNT, %1 AS F_TIME, SUM(COALESCE(F_AMOUNT, 0)) AS F_HUMAN FROM T_FLOWAWAY "
                                  "WHERE F_DATE >= ? AND F_DATE < ? AND {shop:F_SHOPID} GROUP BY %1 ORDER BY 2")
                       .arg(hour),
                   QString(), NotNullText(aShopID), {FlowAwayDay(aStartDate, 0), FlowAwayDay(aEndDate, 1)});
}
