// The floor service reads: tea deliveries as a list of the period and as
// per staff member counts, total minutes and minutes per job, computed in
// the database.
#include <QString>
#include <QStringList>

#include "appserver/database.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/server_rule.h"
#include "srv/frontdesk/teabill_rule.h"

using namespace report_rows;

namespace {

const char* const TeaColumns[][4] = {
    {"F_RECEIVEID", "T", "50", "F_RECEIVEID"},         {"F_RECEIVEDATETIME", "D", "0", "F_RECEIVEDATETIME"},
    {"F_GOODSID", "T", "30", "F_GOODSID"},             {"F_GOODSNAME", "T", "100", "F_GOODSNAME"},
    {"F_GOODSTYPENAME", "T", "50", "F_GOODSTYPENAME"}, {"F_GOODSTYPE1NAME", "T", "50", "F_GOODSTYPE1NAME"},
    {"F_PRICE", "M", "0", "F_PRICE"},                  {"F_AMOUNT", "M", "0", "F_AMOUNT"},
    {"F_REMARK", "T", "250", "F_REMARK"},              {"F_USERID", "T", "50", "F_USERID"},
    {"F_SHOPID", "T", "10", "F_SHOPID"},               {"F_STATE", "T", "10", "F_STATE"},
    {"F_HANDBRANDID", "T", "10", "F_HANDBRANDID"},     {"F_ROOMID", "T", "10", "F_ROOMID"},
    {"F_STARTDATETIME", "D", "0", "F_STARTDATETIME"}, {"F_ENDDATETIME", "D", "0", "F_ENDDATETIME"},
    {"F_WORKERID", "T", "10", "F_WORKERID"},           {"F_SHOWWORKERID", "T", "10", "F_SHOWWORKERID"}};

// The lines entered in the period in the shops, of one deliverer when given.
QString TeaWhere(TDatabase& db, const QString& aStart, const QString& aEnd, const QString& aShopID,
                 const QString& aWorkerID, QVariantList& values) {
  values = BusinessPeriod(db, aStart, aEnd);
  QString where = QStringLiteral(" FROM V_TEABILL WHERE F_STARTDATETIME >= ? AND F_STARTDATETIME <= ? AND ") +
                  InIds(QStringLiteral("F_SHOPID"), UnquotedList(NotNullText(aShopID)), values);
  // Its own statement: the values follow the marks in the text's order.
  return where + WorkerIs(QStringLiteral("F_WORKERID"), aWorkerID, values);
}

}  // namespace

Variant srv::TTeabillRule::GetTeabillDetail(const QString& aStart, const QString& aEnd, const QString& aShopID,
                                            const QString& aWorkerID) {
  std::vector<TColumn> columns;
  for (const auto& c : TeaColumns) columns.push_back({c[0], c[1][0], QString::fromLatin1(c[2]).toInt(), c[3]});
  QVariantList values;
  const QString where = TeaWhere(Db(), aStart, aEnd, aShopID, aWorkerID, values);
  return ReadRows(Db(), columns, where.mid(1) + QStringLiteral(" ORDER BY F_STARTDATETIME, F_ID"), values);
}

// Per deliverer: the delivered lines, their minutes from entry to
// delivery and the minutes per delivery.
Variant srv::TTeabillRule::GetTeabillEfficiency(const QString& aStart, const QString& aEnd, const QString& aShopID,
                                                const QString& aWorkerID) {
  QVariantList values;
  const QString where = TeaWhere(Db(), aStart, aEnd, aShopID, aWorkerID, values);
  const QString minutes = Minutes(QStringLiteral("SUM(ABS(%1))").arg(
      SecondsBetween(Db(), QStringLiteral("F_STARTDATETIME"), QStringLiteral("F_ENDDATETIME"))));
  const QString sql = QStringLiteral("SELECT F_WORKERID, MAX(F_WORKERNAME), COUNT(*), %1, %1 / COUNT(*), MAX(F_SHOWWORKERID)")
                          .arg(minutes) +
                      where + QStringLiteral(" AND F_ENDDATETIME IS NOT NULL AND F_WORKERID <> '' GROUP BY F_WORKERID "
                                             "ORDER BY F_WORKERID");
  return ReadStatement(Db(),
                       {{"F_WORKERID", 'T', 10, ""}, {"F_WORKERNAME", 'T', 30, ""}, {"F_COUNT", 'I', 0, ""},
                        {"F_TIMECOUNT", 'M', 0, ""}, {"F_EFFICIENCY", 'M', 0, ""}, {"F_SHOWWORKERID", 'T', 10, ""}},
                       sql, values);
}
