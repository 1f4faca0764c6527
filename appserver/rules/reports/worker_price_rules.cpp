// The technicians' report by unit price (TBusinessReportRule.GetWorkerPriceReport):
// per technician the clocks served at each price of the timed goods (the
// prices TGoodsRule.GetGoodsPrice lists), split into named, rotation and
// added clocks, with card sales and base salary, as zero-data JSON rows
// ({"data":[{column: text}, ...]}).
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <map>

#include "appserver/database.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/server_rule.h"
#include "srv/members/business_report_rule.h"

using namespace report_rows;

namespace {

// Reads one setting, taking the default when the row is missing or its value is empty.
QString PriceParam(TDatabase& db, const char* aId, const char* aDefault) {
  const QString v = db.Scalar(QStringLiteral("SELECT F_VALUE FROM T_SYSTEMPARAMETER WHERE F_ID = ?"), {QString::fromLatin1(aId)})
                        .toString();
  return v.isEmpty() ? QString::fromUtf8(aDefault) : v;
}

// The work shops are a list, not a set, so they keep the order in which the query delivered them.
// The values are keyed by finished column names because the prices, and with them the columns, are
// known only from the data.
struct TPriceRow : TTechnician {
  QStringList workShops;
  std::map<QString, Currency> values;  // by column name
};

}  // namespace

// IsWorkerShopID as in GetWorkerDeductReport: the technicians of the listed
// shops wherever they served; otherwise what was served in the listed shops.
// Besides one row per technician, rows whose "工号" is "男", "女" and "随意"
// sum the male, the female and all technicians.
QString srv::TBusinessReportRule::GetWorkerPriceReport(
    const QString& aStartDate, const QString& aEndDate, const QString& aStartTime, const QString& aEndTime,
    const QString& aShopID, const QString& aWorkerID, bool IsWorkerShopID, bool, bool, const QString& AUserName,
    bool aIsOnlyGetStructure, bool, bool aIsNotShowDimission) {
  // The technicians of the listed shops are read first, so that those without any clock still get
  // a row. Clocks and card sales are then summed into the rows, technicians found only there are
  // read afterwards, and the end turns the rows into JSON while adding up the three sum rows.
  TDatabase& db = Db();
  // Each JSON row carries its own column names, so there is no structure to describe and no query
  // is needed.
  if (aIsOnlyGetStructure) return QStringLiteral("{\"data\":[]}");
  const QString named = PriceParam(db, "ClockNamed", "点钟"), rank = PriceParam(db, "ClockRank", "排钟");
  const QStringList shops = UnquotedList(NotNullText(aShopID));
  const QString worker = NotNullText(aWorkerID).trimmed(), user = NotNullText(AUserName).trimmed();
  const TPeriod p = PeriodOf(NotNullText(aStartDate), NotNullText(aEndDate), NotNullText(aStartTime), NotNullText(aEndTime));

  std::map<QString, TPriceRow> rows;
  // Takes the column to filter on, because the first call selects by shop and the second by
  // archive id.
  auto readWorkers = [&](const QString& aColumn, const QStringList& aIds) {
    QVariantList values;
    const QString where = InIds(aColumn, aIds, values);
    ReadTechnicians(db, where, values, worker, aIsNotShowDimission, [&](const TTechnician& t) {
      // Only the technician part is replaced; the sums and work shops already in the row stay.
      static_cast<TTechnician&>(rows[t.archive]) = t;
    });
  };
  readWorkers(QStringLiteral("w.F_SHOPID"), shops);
  QStringList others;  // technicians of other shops who served here
  // Builds the whole common condition. The two dates are appended before the shop, technician and
  // operator values because the question marks stand in that order.
  auto restrict = [&](const QString& aDateColumn, const QString& aShopColumn, const QString& aUserColumn,
                      QVariantList& aValues) {
    aValues << DbTime(db, p.start) << DbTime(db, p.end);
    QString sql = aDateColumn + QStringLiteral(" >= ? AND ") + aDateColumn + QStringLiteral(" <= ? AND ") +
                  InIds(aShopColumn, shops, aValues);
    return sql + TechnicianAndUser(worker, aUserColumn, user, aValues);
  };
  {
    // Clocks of the timed goods by technician, price, named and added.
    QVariantList values;
    // Each flag is reduced to 0 or 1, with null as 0, so that grouping does not split on other
    // stored values. Goods without timekeeping or without a price are left out, as they have no
    // price column to go to.
    QString sql = QStringLiteral(
                      "SELECT cw.F_WORKERID, co.F_SHOPID, g.F_PRICE, "
                      "CASE WHEN COALESCE(cw.F_ISNAMED, 0) <> 0 THEN 1 ELSE 0 END, "
                      "CASE WHEN COALESCE(cw.F_ISADDCLOCK, 0) <> 0 THEN 1 ELSE 0 END, "
                      "CASE WHEN COALESCE(cw.F_SelClock, 0) <> 0 THEN 1 ELSE 0 END, ") +
                  MoneySum(QStringLiteral("c.F_AMOUNT")) +
                  QStringLiteral(
                      " FROM T_CHECKOUT co JOIN T_RECEIVE r ON r.F_CHECKOUTID = co.F_ID JOIN T_CONSUME c ON "
                      "c.F_RECEIVEID = r.F_ID JOIN T_CONSUMEWORKER cw ON cw.F_CONSUMEID = c.F_ID JOIN T_WORKER wk ON "
                      "wk.F_ARCHIVESID = cw.F_WORKERID JOIN T_GOODS g ON g.F_ID = c.F_GOODSID WHERE "
                      "COALESCE(g.F_TIMEKEEPING, 0) > 0 AND g.F_PRICE IS NOT NULL AND ");
    sql += restrict(QStringLiteral("co.F_CHECKOUTDATETIME"),
                    IsWorkerShopID ? QStringLiteral("wk.F_SHOPID") : QStringLiteral("co.F_SHOPID"),
                    QStringLiteral("co.F_USERID"), values);
    // Ordered: the shops a technician worked in are listed in the order read,
    // which must not follow the database's plan.
    sql += QStringLiteral(" GROUP BY cw.F_WORKERID, co.F_SHOPID, g.F_PRICE, 4, 5, 6 ORDER BY 1, 2, 3, 4, 5, 6");
    QSqlQuery q = db.Exec(sql, values);
    while (q.next()) {
      // Has to come before try_emplace, which makes the technician known. For the same reason an
      // id enters the list only once.
      if (!rows.count(TextAt(q, 0))) others << TextAt(q, 0);
      const auto r = rows.try_emplace(TextAt(q, 0)).first;
      if (!r->second.workShops.contains(TextAt(q, 1))) r->second.workShops << TextAt(q, 1);
      // The price text is the first part of each column name of this line.
      const QString price = MoneyAt(db, q, 2).toString() + u'|';
      const bool isNamed = q.value(3).toInt() != 0, added = q.value(4).toInt() != 0, picked = q.value(5).toInt() != 0;
      const Currency n = MoneySumAt(q, 6);
      const QString clock = isNamed ? named : rank;
      auto& v = r->second.values;
      // The amount goes to the total of the price and to exactly one clock column. With price text
      // 98, a named added clock with amount 2 adds 2 to 98|次数 and to 98|点钟&加钟|次数; without the
      // added clock the second one is 98|点钟|次数.
      v[price + QStringLiteral("次数")] += n;
      // An additional count beside the clock split: these clocks are also contained in the named
      // or rotation columns.
      if (picked) v[price + QStringLiteral("推荐数量")] += n;
      v[price + clock + (added ? QStringLiteral("&加钟|次数") : QStringLiteral("|次数"))] += n;
    }
  }
  {
    // Card sales.
    QVariantList values;
    QString sql = QStringLiteral("SELECT sw.F_WORKERID, COUNT(*), ") + MoneySum(QStringLiteral("sw.F_MONEY")) +
                  QStringLiteral(", ") + MoneySum(QStringLiteral("sw.F_DEDUCT")) +
                  QStringLiteral(" FROM T_SUPPLEMENTWORKER sw JOIN T_SUPPLEMENT s ON s.F_ID = sw.F_SUPPLEMENTID "
                                 "JOIN T_WORKER wk ON wk.F_ARCHIVESID = sw.F_WORKERID WHERE ");
    sql += restrict(QStringLiteral("s.F_DATETIME"), IsWorkerShopID ? QStringLiteral("wk.F_SHOPID") : QStringLiteral("s.F_SHOPID"),
                    QStringLiteral("s.F_USERID"), values);
    sql += QStringLiteral(" GROUP BY sw.F_WORKERID");
    QSqlQuery q = db.Exec(sql, values);
    while (q.next()) {
      // Someone who only sold cards has no row yet and must be noted for the later read too.
      if (!rows.count(TextAt(q, 0))) others << TextAt(q, 0);
      const auto r = rows.try_emplace(TextAt(q, 0)).first;
      r->second.values[QStringLiteral("售卡|次数")] += Currency(q.value(1).toInt());
      r->second.values[QStringLiteral("售卡|业绩")] += MoneySumAt(q, 2);
      r->second.values[QStringLiteral("售卡|提成")] += MoneySumAt(q, 3);
    }
  }

  // Fills in the records of rows created by the sums. Those the filters leave out keep an empty id
  // and are skipped below, so they do not enter the sum rows either.
  if (!others.isEmpty()) readWorkers(QStringLiteral("w.F_ARCHIVESID"), others);

  QJsonArray data;
  // Id and sort id are passed separately because the sum rows have no technician record and show a
  // label in the id column.
  auto add = [&](const TPriceRow& r, const QString& aId, const QString& aSort) {
    QJsonObject o;
    const QString texts[][2] = {{QStringLiteral("工作店"), r.workShops.join(u',')}, {QStringLiteral("档案号"), r.archive},
                                {QStringLiteral("工号"), aId},      {QStringLiteral("姓名"), r.name},
                                {QStringLiteral("性别"), r.sex},    {QStringLiteral("职务"), r.headship},
                                {QStringLiteral("所属店"), r.shop}, {QStringLiteral("排序工号"), aSort}};
    // Empty texts and zero amounts are left out of the object, so a reader has to take a missing
    // key as empty or 0.
    for (const auto& t : texts)
      if (!t[1].isEmpty()) o.insert(t[0], t[1]);
    if (!r.salary.isZero()) o.insert(QStringLiteral("基本工资"), r.salary.toString());
    for (const auto& [name, value] : r.values)
      if (!value.isZero()) o.insert(name, value.toString());
    data.append(o);
  };
  TPriceRow male, female, all;
  // The rows come out in the order of the archive id, the key of the map; no other sorting is done
  // here.
  for (const auto& [archive, r] : rows) {
    if (r.id.isEmpty()) continue;
    add(r, r.id, r.id);
    // A technician with any other or no sex recorded counts only in the overall row. With 3 clocks
    // by men, 4 by women and 1 by such a technician the rows show 3, 4 and 8.
    TPriceRow* bySex = r.sex == QStringLiteral("男") ? &male : r.sex == QStringLiteral("女") ? &female : nullptr;
    // The pointer may be null for the reason above, hence the test. Only the values by column are
    // summed, not the base salary or the work shops.
    for (TPriceRow* sum : {bySex, &all})
      if (sum)
        for (const auto& [name, value] : r.values) sum->values[name] += value;
  }
  // The three sum rows are appended even when no technician was found. Their empty sort id means
  // the key 排序工号 is missing in them.
  add(male, QStringLiteral("男"), QString());
  add(female, QStringLiteral("女"), QString());
  add(all, QStringLiteral("随意"), QString());
  QJsonObject root;
  root.insert(QStringLiteral("data"), data);
  return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
}
