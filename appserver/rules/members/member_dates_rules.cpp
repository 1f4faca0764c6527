// Recharge promotions (TClientPromotionRule) and the members' important
// dates (TClientRule); the recharges that qualify are the stored-value
// folder's (supplement_period_rules.cpp), the vouchers they return the
// checkout folder's (ticket_rules.cpp).
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/rules/plain_read.h"
#include "platform/date_time.h"
#include "srv/members/client_promotion_rule.h"
#include "srv/members/client_rule.h"

namespace {

const TDeltaTables PromotionSaveTables({u"TClientPromotionRule.Save"}, {u"T_CLIENTPROMOTION"});
const TDeltaTables CommemorateSaveTables({u"TClientRule.SaveCommemorate"}, {u"T_CLIENTCOMMEMORATE"});

// "MMDD" of a stored date; empty for none.
QString DateMonthDay(TDatabase& db, const QVariant& aValue) {
  if (aValue.isNull() || aValue.toString().isEmpty()) return QString();
  const Variant v = db.FromDb(aValue, TColumnKind::DateTime);
  return v.isEmptyOrNull() ? QString() : v.toDateTime().toQDate().toString(QStringLiteral("MMdd"));
}

// A month-day inside a window that may run over the new year.
bool InDateWindow(const QString& md, const QString& start, const QString& end) {
  if (md.isEmpty() || start.isEmpty() || end.isEmpty()) return false;
  return start <= end ? start <= md && md <= end : md >= start || md <= end;
}

}  // namespace

Variant srv::TClientPromotionRule::GetData() {
  return Packets().Query(QStringLiteral("SELECT * FROM T_CLIENTPROMOTION ORDER BY F_ID"), {},
                         {QStringLiteral("T_CLIENTPROMOTION")});
}

void srv::TClientPromotionRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_CLIENTPROMOTION"), aDelta, oErrorCount, oMessage);
}

// The shop's rules due today (their remind day) whose returns are not over:
// the first of this month not later than the end date plus the number of
// returns and one month.
int srv::TClientPromotionRule::GetAworkPromotion(const QString& aShopID) {
  const QDate today = QDate::currentDate();
  const QDate monthStart(today.year(), today.month(), 1);
  QSqlQuery q = PlainRows(Packets(),
                          QStringLiteral("SELECT F_ENDDATE, F_RemittalCount FROM T_CLIENTPROMOTION WHERE F_RemindDay = ? "
                                         "AND {shop:F_SHOPID}"),
                          NotNullText(aShopID), {Variant(today.day())});
  int count = 0;
  while (q.next()) {
    const Variant end = Db().FromDb(q.value(0), TColumnKind::DateTime);
    if (end.isEmptyOrNull()) continue;
    if (monthStart <= end.toDateTime().toQDate().addMonths(q.value(1).toInt() + 1)) ++count;
  }
  return count;
}

Variant srv::TClientRule::GetCommemoratebyclientid(const QString& aClientId) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_CLIENTCOMMEMORATE WHERE F_CLIENTID = ? ORDER BY F_DATE, F_AUTOID"),
                         {Variant(NotNullText(aClientId))}, {QStringLiteral("T_CLIENTCOMMEMORATE")});
}

void srv::TClientRule::SaveCommemorate(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_CLIENTCOMMEMORATE"), aDelta, oErrorCount, oMessage);
}

bool srv::TClientRule::DeleteCommemorateByAutoId(const QString& aAutoId, QString& oMessage) {
  bool ok = false;
  const int id = aAutoId.trimmed().toInt(&ok);
  TSaveSteps steps;
  steps.statements = [&] {
    if (!ok || Db().Exec(QStringLiteral("DELETE FROM T_CLIENTCOMMEMORATE WHERE F_AUTOID = ?"), {id}).numRowsAffected() < 1)
      throw ESaveRefusal(1, QStringLiteral(u"重要提醒记录不存在!"));
  };
  int errors = 0;
  SaveInTransaction(steps, errors, oMessage);
  return errors == 0;
}

// The important dates whose day of the year ("MMDD") falls in the window,
// every year, with the member's name and telephone; a window may run over
// the new year.
Variant srv::TClientRule::GetCommemoratebyDate(const QString& aStartDate, const QString& aEndDate) {
  const QString start = NotNullText(aStartDate).trimmed(), end = NotNullText(aEndDate).trimmed();
  QSqlQuery rows = Db().Exec(QStringLiteral("SELECT F_AUTOID, F_DATE FROM T_CLIENTCOMMEMORATE"), {});
  QStringList ids;
  while (rows.next())
    if (InDateWindow(DateMonthDay(Db(), rows.value(1)), start, end)) ids << rows.value(0).toString();
  std::vector<Variant> params;
  const QString in = ids.isEmpty() ? QStringLiteral("1 = 0") : InCondition(QStringLiteral("m.F_AUTOID"), ids, params);
  return Packets().Query(QStringLiteral("SELECT m.*, c.F_NAME AS F_CLIENTNAME, c.F_MOVETEL, c.F_SHOPID FROM T_CLIENTCOMMEMORATE m "
                                        "LEFT JOIN T_CLIENT c ON c.F_ID = m.F_CLIENTID WHERE %1 ORDER BY m.F_DATE, m.F_AUTOID")
                             .arg(in),
                         params, {QStringLiteral("T_CLIENTCOMMEMORATE")});
}

Variant srv::TClientRule::GetAwokeCommemoratebyDate(const QString& aStartDate, const QString& aEndDate) {
  return GetCommemoratebyDate(aStartDate, aEndDate);
}

