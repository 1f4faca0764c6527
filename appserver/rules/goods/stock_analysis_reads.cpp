// The stock analysis: the stock taken out in a period, per item.
#include <QSqlQuery>
#include <map>

#include "appserver/database.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/server_rule.h"
#include "srv/staff/storage_rule.h"

using namespace report_rows;

// Stock taken out in the period (dates "yyyy-MM-dd"), per item.
Variant srv::TStorageRule::GetStorageAnalyse(const QString& aStartDate, const QString& aEndDate, const QString& aShopID) {
  const TPeriod p = PeriodOf(aStartDate, aEndDate, QString(), QString());
  // The two dates go in first because their placeholders stand first in the statement, ahead of
  // the shop condition.
  QVariantList values{DbTime(Db(), p.start), DbTime(Db(), p.end)};
  // Both period bounds are inclusive. The left join keeps take-outs whose goods row is gone, so
  // their amounts still count.
  QSqlQuery q = Db().Exec(QStringLiteral("SELECT d.F_GOODSID, g.F_NAME, d.F_AMOUNT FROM T_TAKEOUTDETAIL d LEFT JOIN T_GOODS g "
                                         "ON g.F_ID = d.F_GOODSID WHERE d.F_DATE >= ? AND d.F_DATE <= ? AND ") +
                              InIds(QStringLiteral("d.F_SHOPID"), UnquotedList(NotNullText(aShopID)), values),
                          values);
  // Adding up happens here, not in SQL: take-outs of 2 and 3.5 for one goods id become a single
  // row of 5.5. The map also sorts the result by goods id, which the query leaves unordered.
  std::map<QString, std::pair<QString, Currency>> sums;
  while (q.next()) {
    auto& s = sums[TextAt(q, 0)];
    s.first = TextAt(q, 1);
    s.second += MoneyAt(Db(), q, 2);
  }
  TPacketBuilder b;
  b.Text(QStringLiteral("F_GOODSID"), 30).Text(QStringLiteral("F_GOODSNAME"), 100).Money(QStringLiteral("F_AMOUNT"));
  for (const auto& [id, s] : sums) b.Row({Variant(id), Variant(s.first), Variant(s.second)});
  return b.Packet();
}
