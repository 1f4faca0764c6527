/*
 * Backs the team PK scoring: rule rows for goods go into a caller's data set, and the board's
 * period, day windows, row colours and chart points are worked out from what the caller passes in.
 * RecalcTeamDailyScore ties parts of this together: it parses the period, asks the server for each
 * window PkDayWindows yields, gathers the answers in an in-memory data set and saves them in a
 * single call. Business hours arrive as a start and an end time, and an end at or before the start
 * belongs to the next day.
 */
#include "staff/pk_rules.h"

#include <cmath>

#include "foundation/app_info.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/staff/pk_score_rule_client.h"
#include "serverlink/cds_dssm.h"

namespace {

constexpr int PkDailyScoreKind = 124;

// The filter is switched off on the shared data set itself so that the search covers the whole
// list, and it stays off afterwards. A closed list or an empty value answers an empty text.
QString SharedGoodsLookup(const char* aKey, const QString& aValue, const char* aResult) {
  TClientDataSet* goods = CdsDSSM ? CdsDSSM->cdsVGoods() : nullptr;
  if (!goods || !goods->Active() || aValue.isEmpty()) return QString();
  goods->SetFiltered(false);
  const Variant v = goods->Lookup(QString::fromLatin1(aKey), Variant(aValue), QString::fromLatin1(aResult));
  return v.isEmptyOrNull() ? QString() : v.toString();
}

}  // namespace

QStringList PkClockTypes() {
  return {QStringLiteral(u"排钟"), QStringLiteral(u"点钟"), QStringLiteral(u"加钟"), QStringLiteral(u"加班")};
}

QString SharedGoodsName(const QString& aID) { return SharedGoodsLookup("F_ID", aID, "F_NAME"); }
QString SharedGoodsID(const QString& aName) { return SharedGoodsLookup("F_NAME", aName, "F_ID"); }

void AppendGoodsScoreRows(TClientDataSet& aRules, const QStringList& aNames, const QString& aClockType,
                          const QString& aShopID, Currency aScore, const std::function<QString()>& aNewID) {
  for (const QString& name : aNames) {
    const QString id = SharedGoodsID(name);
    // Names unknown to the list are skipped before aNewID is called, so no id is spent on them.
    if (id.isEmpty()) continue;
    aRules.Append();
    aRules.FieldByName(QStringLiteral("F_ID"))->SetAsString(aNewID());
    aRules.FieldByName(QStringLiteral("F_GoodsID"))->SetAsString(id);
    aRules.FieldByName(QStringLiteral("F_ClockType"))->SetAsString(aClockType);
    if (!aShopID.isEmpty()) aRules.FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(aShopID);
    aRules.FieldByName(QStringLiteral("F_Score"))->SetAsCurrency(aScore);
    aRules.Post();
  }
}

// Example with hours 10:00 to 02:00: at 01:30 on 10 May the business day is still 9 May, so the
// period runs from 2 May 10:00 to 10 May 02:00; at noon it runs from 3 May 10:00 to 11 May 02:00.
std::pair<QDateTime, QDateTime> PkDefaultPeriod(const QDateTime& aNow, const QTime& aStart, const QTime& aEnd) {
  const bool crossing = aStart >= aEnd;
  QDate base = aNow.date();
  if (crossing && aNow.time() <= aEnd) base = base.addDays(-1);
  return {QDateTime(base.addDays(-7), aStart), QDateTime(crossing ? base.addDays(1) : base, aEnd)};
}

// Example for 2 May 10:00 to 10 May 02:00 and hours 10:00 to 02:00: 7 days and 16 hours give 7 + 1
// = 8 windows, the last from 9 May 10:00 to 10 May 02:00.
std::vector<std::pair<QString, QString>> PkDayWindows(const QDateTime& aFrom, const QDateTime& aTo, const QTime& aStart,
                                                      const QTime& aEnd) {
  const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
  // The whole days between the two moments, plus one.
  const qint64 days = std::abs(aFrom.msecsTo(aTo)) / 86400000 + 1;
  const bool sameDay = aStart < aEnd;
  std::vector<std::pair<QString, QString>> out;
  QDateTime start = aFrom;
  for (qint64 n = 0; n < days; ++n) {
    const QDateTime end(sameDay ? start.date() : start.date().addDays(1), aEnd);
    out.emplace_back(start.toString(format), end.toString(format));
    // Only the first window keeps the typed time; later ones open at aStart on the following day.
    start = QDateTime(start.date().addDays(1), aStart);
  }
  return out;
}

unsigned TPkShading::Rgb(const QString& aTeamName) {
  const QString name = aTeamName.trimmed();
  if (name != FValue) {
    // The first name leaves the count at 0, so rows A, A, B, A give counts 0, 0, 1, 2. The result
    // depends on earlier calls, so rows must be passed in display order.
    if (!FValue.isEmpty()) ++FCount;
    FValue = name;
  }
  return FCount % 2 == 1 ? 0x99D9EAu : 0xEFE4B0u;
}

std::vector<TPkChartSeries> PkChartSeries(TClientDataSet& aTeams, TClientDataSet& aTotals) {
  std::vector<TPkChartSeries> out;
  if (!aTeams.Active() || !aTotals.Active()) return out;
  TField* teamName = aTeams.FindField(QStringLiteral("F_NAME"));
  TField* name = aTotals.FindField(QStringLiteral("F_TeamName"));
  TField* sum = aTotals.FindField(QStringLiteral("F_SumScore"));
  TField* date = aTotals.FindField(QStringLiteral("f_datetime"));
  if (!teamName || !name || !sum) return out;
  for (int t = 0; t < aTeams.RecordCount(); ++t) {
    TPkChartSeries series{aTeams.ValueAt(t, teamName->Index()).toString(), {}};
    // Totals are matched by team name, not by id, and without an f_datetime column the points
    // carry a null date.
    for (int r = 0; r < aTotals.RecordCount(); ++r)
      if (aTotals.ValueAt(r, name->Index()).toString() == series.Team)
        series.Points.emplace_back(date ? aTotals.ValueAt(r, date->Index()).toDateTime().toQDate() : QDate(),
                                   aTotals.ValueAt(r, sum->Index()).toDouble());
    if (!series.Points.empty()) out.push_back(std::move(series));
  }
  return out;
}

bool RecalcTeamDailyScore(const QString& aFrom, const QString& aTo, const QString& aShopID, TClientDataSet& aTeams,
                          const QTime& aStart, const QTime& aEnd, QString& oMessage) {
  const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
  const QDateTime from = QDateTime::fromString(aFrom.trimmed(), format), to = QDateTime::fromString(aTo.trimmed(), format);
  if (!from.isValid() || !to.isValid()) return false;
  TClientDataSet daily;
  daily.AddField(QStringLiteral("F_ID"), ftString, 20);
  daily.AddField(QStringLiteral("F_Date"), ftDateTime);
  daily.AddField(QStringLiteral("F_ShopID"), ftString, 10);
  daily.AddField(QStringLiteral("F_TEAMID"), ftString, 10);
  daily.AddField(QStringLiteral("F_TEAMNAME"), ftString, 30);
  daily.AddField(QStringLiteral("F_TotalScore"), ftCurrency);
  daily.CreateDataSet();
  TPKScoreRuleClient pk;
  TAutoIDRuleClient ids;
  for (const auto& [start, end] : PkDayWindows(from, to, aStart, aEnd)) {
    TClientDataSet rows;
    rows.SetData(pk.GetScoreToTeamPkTable(start, end, aShopID));
    for (rows.First(); !rows.Eof(); rows.Next()) {
      const QString team = rows.FieldByName(QStringLiteral("F_TEAMID"))->AsString();
      if (team.isEmpty()) continue;
      const Variant teamName = aTeams.Active() ? aTeams.Lookup(QStringLiteral("F_ID"), Variant(team), QStringLiteral("F_NAME")) : Variant();
      daily.Append();
      daily.FieldByName(QStringLiteral("F_ID"))->SetAsString(ids.GetNewStringIDByShop(PkDailyScoreKind, CurrentShopID));
      // A row is dated by the day its window opens, also for scores made after midnight.
      daily.FieldByName(QStringLiteral("F_Date"))->SetAsDateTime(TDateTime::fromQDate(QDate::fromString(start.left(10), Qt::ISODate)));
      daily.FieldByName(QStringLiteral("F_ShopID"))->SetAsString(rows.FieldByName(QStringLiteral("F_ShopID"))->AsString());
      daily.FieldByName(QStringLiteral("F_TEAMID"))->SetAsString(team);
      daily.FieldByName(QStringLiteral("F_TEAMNAME"))->SetAsString(teamName.isEmptyOrNull() ? QString() : teamName.toString());
      daily.FieldByName(QStringLiteral("F_TotalScore"))->SetAsCurrency(rows.FieldByName(QStringLiteral("F_TotalScore"))->AsCurrency());
      daily.Post();
    }
  }
  // Returning before the save leaves the stored rows of the period as they are when no window gave
  // a score.
  if (daily.RecordCount() == 0) return false;
  int errors = 0;
  pk.SaveTeamDailyScore(aFrom, aTo, aShopID, daily.Delta(), errors, oMessage);
  return errors != -1 && errors <= 0;
}
