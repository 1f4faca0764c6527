// TPromotionRule.GetByDate: the promotions of a shop valid at a moment: the
// moment within their dates, their flag for its weekday set, and its time
// of day within their daily period (a period may run past midnight).
#include <QDateTime>
#include <QSqlQuery>
#include <QStringList>

#include "appserver/database.h"
#include "appserver/packet_service.h"
#include "appserver/rules/plain_read.h"
#include "srv/frontdesk/promotion_rule.h"

namespace {

// Monday first, as QDate::dayOfWeek counts.
const char16_t* const DayFlags[] = {u"F_ISMONDAYTOUSE",   u"F_ISTUESDAYTOUSE", u"F_ISWEDNESDAYTOUSE",
                                    u"F_ISTHURSDAYTOUSE", u"F_ISFRIDAYTOUSE",  u"F_ISSATURDAYTOUSE",
                                    u"F_ISSUNDAYTOUSE"};

// The time of day of a stored period bound, "HH:mm:ss"; empty when unset.
QString TimeOfDayText(const QVariant& v) {
  if (v.isNull()) return QString();
  if (v.userType() == QMetaType::QDateTime) return v.toDateTime().time().toString(QStringLiteral("HH:mm:ss"));
  const QString t = v.toString().trimmed();
  return t.size() >= 19 ? t.mid(11, 8) : t.left(8);
}

bool PeriodAdmits(const QString& start, const QString& end, const QString& t) {
  if (start.isEmpty() && end.isEmpty()) return true;
  if (start.isEmpty()) return t <= end;
  if (end.isEmpty()) return t >= start;
  if (start > end) return t >= start || t <= end;
  return start <= t && t <= end;
}

}  // namespace

Variant srv::TPromotionRule::GetByDate(const QString& aDate, const QString& aShopID) {
  const Variant when = TimeBound(aDate);
  std::vector<Variant> ids;
  if (when.type() == TVarType::DateTime) {
    const QDateTime moment = when.toDateTime().toQDateTime();
    const QString dayFlag = QString::fromUtf16(DayFlags[moment.date().dayOfWeek() - 1]);
    const QString t = moment.time().toString(QStringLiteral("HH:mm:ss"));
    QSqlQuery rows = PlainRows(Packets(),
                               QStringLiteral("SELECT F_ID, F_STARTPERIODTIME, F_ENDPERIODTIME FROM T_PROMOTION "
                                              "WHERE {shop:F_SHOPID} AND (F_STARTTIME IS NULL OR F_STARTTIME <= ?) "
                                              "AND (F_ENDTIME IS NULL OR F_ENDTIME >= ?) AND %1 = 1")
                                   .arg(dayFlag),
                               aShopID, {when, when});
    while (rows.next())
      if (PeriodAdmits(TimeOfDayText(rows.value(1)), TimeOfDayText(rows.value(2)), t))
        ids.emplace_back(rows.value(0).toString());
  }
  QStringList marks;
  for (size_t i = 0; i < ids.size(); ++i) marks << QStringLiteral("?");
  const QString in = ids.empty() ? QStringLiteral("1 = 0") : QStringLiteral("F_ID IN (%1)").arg(marks.join(u','));
  return Packets().Query(QStringLiteral("SELECT * FROM T_PROMOTION WHERE %1 ORDER BY F_ID").arg(in), ids,
                         {QStringLiteral("T_PROMOTION")});
}
