// The daily clock statistics (TBusinessReportRule.GetWorkerClockReport): one
// row per technician met in the period's checked-out lines or card sales,
// with a count column per service item and clock kind ("<item>|<kind>"):
// the shop's named and rotation words, "加钟", "次数" for items without a
// clock, and for the recommending worker "推荐" with "推荐点钟"/"推荐排钟".
#include <QSqlQuery>
#include <map>
#include <set>

#include "appserver/database.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/server_rule.h"
#include "srv/members/business_report_rule.h"

using namespace report_rows;

namespace {

// A missing or empty parameter falls back to the default word, so the result is never empty unless
// the default is. The word becomes part of the column names the window receives.
QString ClockWord(TDatabase& db, const char* aId, const char16_t* aDefault) {
  const QString v =
      db.Scalar(QStringLiteral("SELECT F_VALUE FROM T_SYSTEMPARAMETER WHERE F_ID = ?"), {QString::fromLatin1(aId)}).toString();
  return v.isEmpty() ? QString::fromUtf16(aDefault) : v;
}

// One technician's totals, filled from three queries and then from the staff table. An id still
// empty at the end means that no staff data was found, and the row is left out.
struct TClockRow {
  QString id, name, sex, headship, shop;
  // The shops where the work or sale took place, each once and in sorted order; the field shop is
  // the technician's own shop.
  std::set<QString> workShops;
  // Holds only the columns this technician has; the others are written as zero at output.
  std::map<QString, Currency> counts;  // by "<item>|<kind>"
  // deduct is the commission of the service lines alone. That of the card sales stays in
  // cardDeduct, and the two are added only when the row is written.
  Currency overtime, cardCount, cardMoney, cardDeduct, deduct;
};

}  // namespace

// IsWorkerShopID: the technicians of the listed shops wherever they worked;
// otherwise the work done in the listed shops. aIsNotShowDimission leaves
// out technicians who have left. Counts are the lines' amounts; "加班" the
// amounts of overtime items.
Variant srv::TBusinessReportRule::GetWorkerClockReport(const QString& aStartDate, const QString& aEndDate,
                                                       const QString& aStartTime, const QString& aEndTime,
                                                       const QString& aShopID, const QString& aWorkerID,
                                                       bool IsWorkerShopID, bool, bool, int, bool,
                                                       bool aIsNotShowDimission) {
  TDatabase& db = Db();
  // Read once, so that the counting and the later sorting use the same words. If both parameters
  // hold the same word, named and rotation clocks fall into one column.
  const QString named = ClockWord(db, "ClockNamed", u"点钟"), rank = ClockWord(db, "ClockRank", u"排钟");
  const QStringList shops = UnquotedList(NotNullText(aShopID));
  const QString worker = NotNullText(aWorkerID).trimmed();
  const TPeriod p = PeriodOf(NotNullText(aStartDate), NotNullText(aEndDate), NotNullText(aStartTime), NotNullText(aEndTime));

  // Builds the end of the WHERE for all three queries. The text starts with a comparison because
  // the caller's SQL ends with the date column, and %1 is left for the caller to fill with that
  // column again. Each query must join T_WORKER as wk. Values are added in the order of the marks:
  // start, end, shops, worker.
  auto restrict = [&](const QString& aShopColumn, QVariantList& aValues) {
    QString sql = QStringLiteral(" >= ? AND %1 <= ? AND ");
    aValues << DbTime(db, p.start) << DbTime(db, p.end);
    sql += InIds(IsWorkerShopID ? QStringLiteral("wk.F_SHOPID") : aShopColumn, shops, aValues);
    if (!worker.isEmpty()) {
      // The worker is given by F_ID, the shown number, while the rows are keyed by archives id.
      sql += QStringLiteral(" AND wk.F_ID = ?");
      aValues << worker;
    }
    // A null state would make the comparison neither true nor false and drop the technician, so it
    // is first turned into empty text.
    if (aIsNotShowDimission) sql += QStringLiteral(" AND COALESCE(wk.F_STATE, '') <> '离职'");
    sql += QStringLiteral(" AND wk.F_ID NOT IN ('男', '女', '随意')");
    return sql;
  };
  // Shared by the two queries on service lines. T_GOODS is joined loosely, so a line whose item is
  // gone is still counted; its flags then come out as 0.
  const QString lines = QStringLiteral(
      " FROM T_CHECKOUT co JOIN T_RECEIVE r ON r.F_CHECKOUTID = co.F_ID JOIN T_CONSUME c ON c.F_RECEIVEID = r.F_ID "
      "LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID ");
  // All queries add into the same map, so a person who worked, recommended and sold cards gets a
  // single row.
  std::map<QString, TClockRow> rows;  // by archives id
  std::vector<QString> columns;
  std::set<QString> known;
  // Registers a column the first time it is met and adds to the technician's count. Amounts 2 and
  // 1 for the same item and kind in two shops arrive as two records and end as 3 in one column.
  auto count = [&](TClockRow& aRow, const QString& aColumn, Currency aAmount) {
    if (known.insert(aColumn).second) columns.push_back(aColumn);
    aRow.counts[aColumn] += aAmount;
  };
  {
    // The technicians' lines.
    QVariantList values;
    // Each technician on a line is credited with its full amount: a line of amount 1 served by two
    // people counts 1 for both. The CASE terms turn nulls and other numbers into plain 0 or 1, so
    // that grouping on them gives no needless groups.
    QString sql = QStringLiteral(
                      "SELECT cw.F_WORKERID, co.F_SHOPID, c.F_GOODSID, "
                      "CASE WHEN COALESCE(g.F_TIMEKEEPING, 0) > 0 THEN 1 ELSE 0 END, "
                      "CASE WHEN COALESCE(cw.F_ISNAMED, 0) <> 0 THEN 1 ELSE 0 END, "
                      "CASE WHEN COALESCE(cw.F_ISADDCLOCK, 0) <> 0 THEN 1 ELSE 0 END, "
                      "CASE WHEN COALESCE(g.F_ISOVERTIME, 0) <> 0 THEN 1 ELSE 0 END, ") +
                  MoneySum(QStringLiteral("c.F_AMOUNT")) + QStringLiteral(", ") + MoneySum(QStringLiteral("cw.F_DEDUCT")) + lines +
                  QStringLiteral("JOIN T_CONSUMEWORKER cw ON cw.F_CONSUMEID = c.F_ID JOIN T_WORKER wk ON "
                                 "wk.F_ARCHIVESID = cw.F_WORKERID WHERE co.F_CHECKOUTDATETIME");
    sql += restrict(QStringLiteral("co.F_SHOPID"), values).arg(QStringLiteral("co.F_CHECKOUTDATETIME"));
    // The numbers 4 to 7 stand for the four CASE flags by their place in the select list, so a
    // column inserted before them shifts these numbers and the indexes read below.
    sql += QStringLiteral(" GROUP BY cw.F_WORKERID, co.F_SHOPID, c.F_GOODSID, 4, 5, 6, 7");
    QSqlQuery q = db.Exec(sql, values);
    while (q.next()) {
      TClockRow& r = rows[TextAt(q, 0)];
      r.workShops.insert(TextAt(q, 1));
      const bool clock = q.value(3).toInt() != 0, isNamed = q.value(4).toInt() != 0, added = q.value(5).toInt() != 0;
      const Currency amount = MoneySumAt(q, 7);
      // The first match wins: no clock, then added, then named, then rotation. A timed item that
      // is both named and added thus counts as "加钟" only.
      const QString kind = !clock ? QStringLiteral("次数") : added ? QStringLiteral("加钟") : isNamed ? named : rank;
      count(r, TextAt(q, 2) + u'|' + kind, amount);
      // Overtime comes on top of the item's own column, so an overtime amount of 2 appears in both
      // places.
      if (q.value(6).toInt() != 0) r.overtime += amount;
      r.deduct += MoneySumAt(q, 8);
    }
  }
  {
    // The recommending workers' lines.
    QVariantList values;
    // The EXISTS test keeps one record per line however many technicians served it; a join would
    // multiply the amount. One named technician is enough to make the line named.
    QString sql = QStringLiteral(
                      "SELECT c.F_MINISTERID, co.F_SHOPID, c.F_GOODSID, "
                      "CASE WHEN EXISTS (SELECT 1 FROM T_CONSUMEWORKER n WHERE n.F_CONSUMEID = c.F_ID AND "
                      "COALESCE(n.F_ISNAMED, 0) <> 0) THEN 1 ELSE 0 END, ") +
                  MoneySum(QStringLiteral("c.F_AMOUNT")) + lines +
                  QStringLiteral("JOIN T_WORKER wk ON wk.F_ARCHIVESID = c.F_MINISTERID WHERE co.F_CHECKOUTDATETIME");
    sql += restrict(QStringLiteral("co.F_SHOPID"), values).arg(QStringLiteral("co.F_CHECKOUTDATETIME"));
    sql += QStringLiteral(" GROUP BY c.F_MINISTERID, co.F_SHOPID, c.F_GOODSID, 4");
    QSqlQuery q = db.Exec(sql, values);
    while (q.next()) {
      TClockRow& r = rows[TextAt(q, 0)];
      r.workShops.insert(TextAt(q, 1));
      const Currency amount = MoneySumAt(q, 4);
      // Each amount is counted twice on purpose: in the total and in one of its two parts. With 1
      // named and 2 rotation the columns show 3, 1 and 2.
      count(r, TextAt(q, 2) + QStringLiteral("|推荐"), amount);
      count(r, TextAt(q, 2) + (q.value(3).toInt() != 0 ? QStringLiteral("|推荐点钟") : QStringLiteral("|推荐排钟")), amount);
    }
  }
  {
    // Card sales.
    QVariantList values;
    // Counts a worker's shares in sales, so a sale shared by two workers is 1 for each. The period
    // applies to the sale's own time, since no checkout is involved.
    QString sql = QStringLiteral("SELECT sw.F_WORKERID, s.F_SHOPID, COUNT(*), ") + MoneySum(QStringLiteral("sw.F_MONEY")) +
                  QStringLiteral(", ") + MoneySum(QStringLiteral("sw.F_DEDUCT")) +
                  QStringLiteral(" FROM T_SUPPLEMENTWORKER sw JOIN T_SUPPLEMENT s ON s.F_ID = sw.F_SUPPLEMENTID "
                                 "JOIN T_WORKER wk ON wk.F_ARCHIVESID = sw.F_WORKERID WHERE s.F_DATETIME");
    sql += restrict(QStringLiteral("s.F_SHOPID"), values).arg(QStringLiteral("s.F_DATETIME"));
    sql += QStringLiteral(" GROUP BY sw.F_WORKERID, s.F_SHOPID");
    QSqlQuery q = db.Exec(sql, values);
    while (q.next()) {
      TClockRow& r = rows[TextAt(q, 0)];
      r.workShops.insert(TextAt(q, 1));
      r.cardCount += Currency(q.value(2).toInt());
      r.cardMoney += MoneySumAt(q, 3);
      r.cardDeduct += MoneySumAt(q, 4);
    }
  }
  // Staff data is fetched in one query for the ids collected above; without rows there is nothing
  // to look up.
  if (!rows.empty()) {
    QVariantList values;
    QStringList archives;
    for (const auto& [archive, r] : rows) archives << archive;
    QSqlQuery q = db.Exec(QStringLiteral("SELECT w.F_ARCHIVESID, w.F_ID, w.F_NAME, w.F_SEX, h.F_NAME, w.F_SHOPID FROM T_WORKER w "
                                         "LEFT JOIN T_HEADSHIP h ON h.F_ID = w.F_HEADSHIPID WHERE ") +
                              InIds(QStringLiteral("w.F_ARCHIVESID"), archives, values),
                          values);
    while (q.next()) {
      TClockRow& r = rows[TextAt(q, 0)];
      r.id = TextAt(q, 1);
      r.name = TextAt(q, 2);
      r.sex = TextAt(q, 3);
      r.headship = TextAt(q, 4);
      r.shop = TextAt(q, 5);
    }
  }

  // Columns by item, then kind in the order the window condenses them.
  const QStringList kinds{named, rank, QStringLiteral("加钟"), QStringLiteral("推荐排钟"), QStringLiteral("推荐"),
                          QStringLiteral("推荐点钟"), QStringLiteral("次数")};
  // Items are sorted as text, and within an item the kind's place in the list decides: rotation
  // (1) comes before "加钟" (2). Without this the columns would stand in the order the queries
  // happened to meet them.
  std::stable_sort(columns.begin(), columns.end(), [&](const QString& a, const QString& b) {
    const QString ai = a.section(u'|', 0, 0), bi = b.section(u'|', 0, 0);
    if (ai != bi) return ai < bi;
    return kinds.indexOf(a.section(u'|', 1)) < kinds.indexOf(b.section(u'|', 1));
  });
  // The order in which columns are declared here, six texts, five totals, then the counts, must be
  // the order in which each row's values are pushed below.
  TPacketBuilder b;
  for (const char* f : {"工作店", "工号", "姓名", "性别", "职务", "所属店"}) b.Text(QString::fromUtf8(f), 20);
  for (const char* f : {"加班", "售卡|次数", "售卡|业绩", "售卡|提成", "总提成"}) b.Money(QString::fromUtf8(f));
  for (const QString& c : columns) b.Money(c);
  // Holds pointers into rows, so the map must not lose entries from here on.
  std::vector<const TClockRow*> ordered;
  for (const auto& [archive, r] : rows)
    if (!r.id.isEmpty()) ordered.push_back(&r);
  // By own shop, then by number. Both are compared as text, so "10" comes before "9".
  std::stable_sort(ordered.begin(), ordered.end(), [](const TClockRow* a, const TClockRow* b) {
    return a->shop != b->shop ? a->shop < b->shop : a->id < b->id;
  });
  for (const TClockRow* r : ordered) {
    std::vector<Variant> v;
    const QStringList work(r->workShops.begin(), r->workShops.end());
    for (const QString& t : {work.join(u','), r->id, r->name, r->sex, r->headship, r->shop}) v.push_back(Variant(t));
    // The last value is the total commission: 30 from lines and 20 from cards give 50.
    for (const Currency m : {r->overtime, r->cardCount, r->cardMoney, r->cardDeduct, r->deduct + r->cardDeduct})
      v.push_back(Variant(m));
    for (const QString& c : columns) {
      // Looks up without inserting, and writes zero where the technician has no such count, so all
      // rows have the same width.
      const auto it = r->counts.find(c);
      v.push_back(Variant(it == r->counts.end() ? Currency() : it->second));
    }
    b.Row(std::move(v));
  }
  return b.Packet();
}
