// Data cards (styling records): one card, the list of a period, the cards
// of the reminder count, the save and the delete.
#include <QDate>
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/rules/plain_read.h"
#include "appserver/save_skeleton.h"
#include "platform/date_time.h"
#include "srv/staff/dye_burn_rule.h"

// The fields that name the operator who makes or changes its rows (TOperatorFields).
static const TOperatorFields DataCardOperatorFields(u"T_DYEBURN", {u"F_USERNAME"});

namespace {

const TDeltaTables DyeBurnSaveTables({u"TDyeBurnRule.Save"}, {u"T_DYEBURN"});

// The start of a "yyyy-MM-dd" day, or of the day after it.
Variant CardDay(const QString& aDate, int aDaysAfter) {
  const QDate day = QDate::fromString(NotNullText(aDate).trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
  return day.isValid() ? Variant(TDateTime::fromQDate(day.addDays(aDaysAfter))) : Variant::Null();
}

const QString CardsOfPeriod = QStringLiteral(
    "SELECT * FROM T_DYEBURN WHERE F_DATE >= ? AND F_DATE < ? AND {shop:F_SHOPID} ORDER BY F_DATE, F_AUTOID");

}  // namespace

Variant srv::TDyeBurnRule::GetByAutoID(int aAutoID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_DYEBURN WHERE F_AUTOID = ?"), {Variant(int32_t(aAutoID))},
                         {QStringLiteral("T_DYEBURN")});
}

// The cards of a period (both days included) in the shops of the list.
Variant srv::TDyeBurnRule::GetByBetweenDate(const QString& aStartDate, const QString& aEndDate, const QString& aShopID) {
  return PlainRead(Packets(), CardsOfPeriod, QStringLiteral("T_DYEBURN"), NotNullText(aShopID),
                   {CardDay(aStartDate, 0), CardDay(aEndDate, 1)});
}

// The cards of the period whose guest has a birthday within the coming
// week (today to today plus 7 days, by month and day; a week over the new
// year wraps), as the list opened from the reminder label shows them.
Variant srv::TDyeBurnRule::GetAworkByBetweenDate(const QString& aStartDate, const QString& aEndDate,
                                                 const QString& aShopID) {
  const QDate today = QDate::currentDate();
  const QString from = today.toString(QStringLiteral("MM-dd")), to = today.addDays(7).toString(QStringLiteral("MM-dd"));
  QSqlQuery rows = PlainRows(Packets(),
                             QStringLiteral("SELECT F_AUTOID, F_BORNDATE FROM T_DYEBURN WHERE F_DATE >= ? AND F_DATE < ? "
                                            "AND {shop:F_SHOPID} AND F_BORNDATE IS NOT NULL"),
                             NotNullText(aShopID), {CardDay(aStartDate, 0), CardDay(aEndDate, 1)});
  QStringList ids;
  while (rows.next()) {
    const Variant born = Db().FromDb(rows.value(1), TColumnKind::DateTime);
    if (born.isEmptyOrNull()) continue;
    const QString md = born.toDateTime().toQDate().toString(QStringLiteral("MM-dd"));
    if (from <= to ? from <= md && md <= to : md >= from || md <= to) ids << rows.value(0).toString();
  }
  std::vector<Variant> params;
  const QString in = ids.isEmpty() ? QStringLiteral("1 = 0") : InCondition(QStringLiteral("F_AUTOID"), ids, params);
  return Packets().Query(QStringLiteral("SELECT * FROM T_DYEBURN WHERE %1 ORDER BY F_DATE, F_AUTOID").arg(in), params,
                         {QStringLiteral("T_DYEBURN")});
}

void srv::TDyeBurnRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_DYEBURN"), aDelta, oErrorCount, oMessage);
}

bool srv::TDyeBurnRule::DeleteByAutoID(int aAutoID, QString& oMessage) {
  TSaveSteps steps;
  steps.statements = [&] {
    if (Db().Exec(QStringLiteral("DELETE FROM T_DYEBURN WHERE F_AUTOID = ?"), {aAutoID}).numRowsAffected() < 1)
      throw ESaveRefusal(1, QStringLiteral(u"资料卡[%1]不存在!").arg(aAutoID));
  };
  const TApplyResult r = SaveInTransaction(steps);
  oMessage = r.message;
  return r.errorCount == 0;
}
