// The technicians' commission report (TBusinessReportRule.GetWorkerDeductReport):
// one row per technician with counts, performance and commission by sale
// kind, by clock kind and by first-level goods type, card sales, rewards by
// type, attendance and totals, in columns named as the commission report's
// fields ("服务|业绩", "足浴|点钟|提成" ...). Summed in the statements.
#include <QSqlQuery>
#include <map>
#include <set>

#include "appserver/database.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/server_rule.h"
#include "srv/members/business_report_rule.h"

using namespace report_rows;

namespace {

// Reads one setting as text. A missing row and an empty value both fall back to the default, so
// the column names built from the result get no empty part as long as the default has text.
QString Param(TDatabase& db, const char* aId, const char* aDefault) {
  const QString v = db.Scalar(QStringLiteral("SELECT F_VALUE FROM T_SYSTEMPARAMETER WHERE F_ID = ?"), {QString::fromLatin1(aId)})
                        .toString();
  return v.isEmpty() ? QString::fromUtf8(aDefault) : v;
}

// Collects the first column in query order, skipping empty names and repeats. Each name becomes
// part of column names, and a repeated one would add the same packet column twice.
QStringList Names(TDatabase& db, const QString& aSql) {
  QStringList names;
  QSqlQuery q = db.Exec(aSql, {});
  while (q.next())
    if (!TextAt(q, 0).isEmpty() && !names.contains(TextAt(q, 0))) names << TextAt(q, 0);
  return names;
}

// The three measures of one column stem: they are added together and written out as the three
// adjacent columns 次数, 业绩 and 提成.
struct TFigure {
  Currency count, money, deduct;
  void Add(Currency c, Currency m, Currency d) {
    count += c;
    money += m;
    deduct += d;
  }
};

// One report line. It derives from the technician record so that the record can be assigned over
// the base part at any time without touching the sums already gathered. The map keys must be
// spelled exactly like the column stems and single columns, since the output looks them up by that
// text.
struct TRow : TTechnician {
  std::set<QString> workShops;
  std::map<QString, TFigure> figures;   // by column stem: "服务", "足浴|点钟" ...
  std::map<QString, Currency> amounts;  // single columns: "现金业绩", "奖罚|H|金额" ...
};

}  // namespace

// IsWorkerShopID: the technicians of the listed shops with their performance
// in every shop; otherwise the performance made in the listed shops, by
// whichever technician. AUserName keeps the checkouts and recharges of that
// operator. aIsNotShowDimission leaves out technicians who have left.
Variant srv::TBusinessReportRule::GetWorkerDeductReport(
    const QString& aStartDate, const QString& aEndDate, const QString& aStartTime, const QString& aEndTime,
    const QString& aShopID, const QString& aWorkerID, bool IsWorkerShopID, bool, bool, const QString& AUserName, int,
    bool aIsOnlyGetStructure, bool, bool aIsNotShowDimission) {
  // The order of steps matters. The columns are laid out first, then the technicians of the listed
  // shops are read, then performance, card sales and satisfaction are summed. Technicians met only
  // in the sums are read next, and only then come rewards, attendance and wage checks, which fill
  // existing rows and create none. The last part sorts the rows and writes them in column order.
  TDatabase& db = Db();
  // Both clock names are settings and serve twice, in the column names and in the keys under which
  // lines are summed. Using the same two variables for both keeps them matching.
  const QString named = Param(db, "ClockNamed", "点钟"), rank = Param(db, "ClockRank", "排钟");
  const QString add = QStringLiteral("加钟");
  const QStringList types = Names(db, QStringLiteral("SELECT F_NAME FROM T_GOODSTYPE1 ORDER BY F_ID"));
  const QStringList rewards = Names(db, QStringLiteral("SELECT F_NAME FROM T_HORTATIVETYPE ORDER BY F_ID"));
  const QStringList shops = UnquotedList(NotNullText(aShopID));
  const QString worker = NotNullText(aWorkerID).trimmed(), user = NotNullText(AUserName).trimmed();
  const TPeriod p = PeriodOf(NotNullText(aStartDate), NotNullText(aEndDate), NotNullText(aStartTime), NotNullText(aEndTime));

  // The columns.
  const QStringList stems0{QStringLiteral("售卡"), QStringLiteral("服务"), QStringLiteral("产品"), named + u'&' + add,
                           rank + u'&' + add, named, rank, add};
  // The order of this list fixes the column order, and the row writer walks the same list again,
  // so a stem added here needs no second change there.
  QStringList stems = stems0;
  // Each goods type adds four stems: with the default names, 足浴 gives 足浴, 足浴|点钟, 足浴|排钟 and 足浴|加钟.
  // Two types therefore make 8 + 2 * 4 = 16 stems, or 48 columns.
  for (const QString& t : types)
    for (const QString& s : {QString(), named, rank, add}) stems << (s.isEmpty() ? t : t + u'|' + s);
  QStringList singles;
  // The ladder script's results ("T|阶梯提成", "T|阶梯点钟", N "|阶梯提成", "阶梯总提成") start at 0.
  for (const QString& t : types)
    singles << t + QStringLiteral("|现金业绩") << t + QStringLiteral("|储值卡业绩") << t + QStringLiteral("|阶梯提成")
            << t + QStringLiteral("|阶梯点钟");
  // The summing of rewards below builds the same two names from the type's name; a different
  // spelling there would leave these columns at 0.
  for (const QString& h : rewards) singles << QStringLiteral("奖罚|") + h + QStringLiteral("|次数") << QStringLiteral("奖罚|") + h + QStringLiteral("|金额");
  singles << QStringLiteral("奖罚次数") << QStringLiteral("奖罚金额") << QStringLiteral("出勤天数") << QStringLiteral("迟到次数")
          << QStringLiteral("早退次数") << QStringLiteral("现金业绩") << QStringLiteral("储值卡业绩") << named + QStringLiteral("|阶梯提成")
          << QStringLiteral("阶梯总提成") << QStringLiteral("满意次数")
          << QStringLiteral("满意提成") << QStringLiteral("总提成") << QStringLiteral("核对次数");
  // From here on the packet is positional: the values pushed for a row have to follow the columns
  // in exactly this order and number.
  TPacketBuilder b;
  for (const char* f : {"工作店", "档案号", "工号", "姓名", "性别", "职务", "所属店", "队名"}) b.Text(QString::fromUtf8(f), 20);
  b.Money(QStringLiteral("基本工资"));
  // Filled on the workstation from the start-of-work dates.
  b.DateTime(QStringLiteral("上岗日期")).Integer(QStringLiteral("工龄"));
  for (const QString& s : stems)
    for (const char* part : {"|次数", "|业绩", "|提成"}) b.Money(s + QString::fromUtf8(part));
  for (const QString& s : singles) b.Money(s);
  b.Text(QStringLiteral("核对时间"), 20);
  b.Text(QStringLiteral("排序工号"), 10);
  // The structure alone still needs the settings and the type names read above, because they
  // decide which columns exist. No technician or sum is read for it.
  if (aIsOnlyGetStructure) return b.Packet();

  // The technicians, by archive id.
  std::map<QString, TRow> rows;
  // Used twice, for the listed shops and later for technicians of other shops. Both calls pass on
  // the same technician filter and the same choice about those who have left.
  auto readWorkers = [&](const QString& aWhere, const QVariantList& aValues) {
    ReadTechnicians(db, aWhere, aValues, worker, aIsNotShowDimission, [&](const TTechnician& t) {
      // Assigns only the base part. On the second call the row already holds figures, and
      // replacing the whole row would lose them.
      static_cast<TTechnician&>(rows[t.archive]) = t;
    });
  };
  {
    QVariantList values;
    const QString where = InIds(QStringLiteral("w.F_SHOPID"), shops, values);
    readWorkers(where, values);
  }
  // The lines: by technician, shop, kind, clock, goods type and pay type.
  const QString shopColumn = IsWorkerShopID ? QStringLiteral("wk.F_SHOPID") : QStringLiteral("co.F_SHOPID");
  // Both ends of the period are included. The two values are appended at the moment the text is
  // built, so calls must follow the order of the question marks in the statement.
  auto period = [&](const QString& aColumn, QVariantList& aValues) {
    aValues << DbTime(db, p.start) << DbTime(db, p.end);
    return aColumn + QStringLiteral(" >= ? AND ") + aColumn + QStringLiteral(" <= ?");
  };
  // Appends the shop values and then those of the technician and operator filter. It has to run
  // after period() wherever both are used, because the date marks come first in the text.
  auto restrict = [&](const QString& aShopColumn, const QString& aUserColumn, QVariantList& aValues) {
    QString sql = QStringLiteral(" AND ") + InIds(aShopColumn, shops, aValues);
    return sql + TechnicianAndUser(worker, aUserColumn, user, aValues);
  };
  std::set<QString> others;  // technicians of other shops with performance here
  {
    QVariantList values;
    // The goods type is joined with LEFT JOIN so that lines without a type still count in the
    // service, product and pay totals; they only miss the columns by type.
    QString sql = QStringLiteral(
                      "SELECT s.F_WORKERID, s.F_SHOPID, s.F_SERVICE, s.F_ISNAMED, s.F_ISADDCLOCK, t1.F_NAME, s.F_CARDPAY, "
                      "SUM(s.F_AMOUNT), SUM(s.F_MONEY), SUM(s.F_DEDUCT) FROM ") +
                  DayShares(db, WorkerDaySums, p, nullptr, values) +
                  QStringLiteral(" JOIN T_WORKER wk ON wk.F_ARCHIVESID = s.F_WORKERID "
                                 "LEFT JOIN T_GOODSTYPE1 t1 ON t1.F_ID = s.F_TYPE1ID WHERE 1 = 1");
    // The shop filter follows the technician's own shop or the shop of the performance. The query
    // is grouped by the latter in both cases, which is where the list of work shops comes from.
    sql += restrict(IsWorkerShopID ? QStringLiteral("wk.F_SHOPID") : QStringLiteral("s.F_SHOPID"), QStringLiteral("s.F_USERID"),
                    values);
    sql += QStringLiteral(" GROUP BY s.F_WORKERID, s.F_SHOPID, s.F_SERVICE, s.F_ISNAMED, s.F_ISADDCLOCK, t1.F_NAME, s.F_CARDPAY");
    QSqlQuery q = db.Exec(sql, values);
    while (q.next()) {
      const QString archive = TextAt(q, 0);
      // Must be tested before the next line, because rows[archive] creates the entry and the
      // technician would then look known.
      if (!rows.count(archive)) others.insert(archive);
      TRow& r = rows[archive];
      r.workShops.insert(TextAt(q, 1));
      const bool service = q.value(2).toInt() != 0, isNamed = q.value(3).toInt() != 0, addClock = q.value(4).toInt() != 0;
      const QString type = TextAt(q, 5);
      const Currency count = MoneySumAt(q, 7), money = MoneySumAt(q, 8), deduct = MoneySumAt(q, 9);
      // One line is added to several overlapping stems. A named added clock of type 足浴 goes to 服务,
      // 足浴, 点钟&加钟, 加钟 and 足浴|加钟; without the added clock it goes to 服务, 足浴, 点钟 and 足浴|点钟. So the
      // plain clock columns exclude added clocks, and adding all columns up would count a line
      // more than once.
      QStringList to{service ? QStringLiteral("服务") : QStringLiteral("产品")};
      if (!type.isEmpty()) to << type;
      if (service) {
        const QString clock = isNamed ? named : rank;
        if (addClock) to << clock + u'&' + add << add;
        else to << clock;
        if (!type.isEmpty()) to << type + u'|' + (addClock ? add : clock);
      }
      for (const QString& s : to) r.figures[s].Add(count, money, deduct);
      // Performance is also split by means of payment, over services and products together, once
      // in total and once for the goods type if there is one.
      const QString pay = q.value(6).toInt() != 0 ? QStringLiteral("储值卡业绩") : QStringLiteral("现金业绩");
      r.amounts[pay] += money;
      if (!type.isEmpty()) r.amounts[type + u'|' + pay] += money;
    }
  }
  {
    // Card sales.
    QVariantList values;
    // Each technician's entry on a card sale counts as one, so a sale shared by two technicians
    // adds 1 to both.
    QString sql = QStringLiteral("SELECT sw.F_WORKERID, COUNT(*), ") + MoneySum(QStringLiteral("sw.F_MONEY")) +
                  QStringLiteral(", ") + MoneySum(QStringLiteral("sw.F_DEDUCT")) +
                  QStringLiteral(" FROM T_SUPPLEMENTWORKER sw JOIN T_SUPPLEMENT s ON s.F_ID = sw.F_SUPPLEMENTID "
                                 "JOIN T_WORKER wk ON wk.F_ARCHIVESID = sw.F_WORKERID WHERE ");
    sql += period(QStringLiteral("s.F_DATETIME"), values);
    sql += restrict(IsWorkerShopID ? QStringLiteral("wk.F_SHOPID") : QStringLiteral("s.F_SHOPID"), QStringLiteral("s.F_USERID"), values);
    sql += QStringLiteral(" GROUP BY sw.F_WORKERID");
    QSqlQuery q = db.Exec(sql, values);
    while (q.next()) {
      // A technician can be new here as well, having sold cards without any service, so the same
      // test before creation is repeated.
      if (!rows.count(TextAt(q, 0))) others.insert(TextAt(q, 0));
      rows[TextAt(q, 0)].figures[QStringLiteral("售卡")].Add(Currency(q.value(1).toInt()), MoneySumAt(q, 2), MoneySumAt(q, 3));
    }
  }
  {
    // Satisfaction marks: the lines that reward a technician's service.
    QVariantList values;
    QString sql = QStringLiteral("SELECT sw.F_WORKERID, COUNT(*), ") + MoneySum(QStringLiteral("c.F_GATHERINGSUM")) +
                  SatisfactionLines(db) +
                  QStringLiteral("JOIN T_WORKER wk ON wk.F_ARCHIVESID = sw.F_WORKERID WHERE c.F_SATISFYCOMSUMEWORKERID IS NOT NULL AND ");
    sql += period(QStringLiteral("co.F_CHECKOUTDATETIME"), values);
    sql += restrict(shopColumn, QStringLiteral("co.F_USERID"), values);
    sql += QStringLiteral(" GROUP BY sw.F_WORKERID");
    QSqlQuery q = db.Exec(sql, values);
    // Marks are added only to rows that exist by now. Unlike performance and card sales, marks
    // alone do not bring in a technician of another shop.
    while (q.next())
      if (rows.count(TextAt(q, 0))) {
        rows[TextAt(q, 0)].amounts[QStringLiteral("满意次数")] += Currency(q.value(1).toInt());
        rows[TextAt(q, 0)].amounts[QStringLiteral("满意提成")] += MoneySumAt(q, 2);
      }
  }
  // The technicians of other shops met in the sums get their record.
  if (!others.empty()) {
    QVariantList values;
    const QString where = InIds(QStringLiteral("w.F_ARCHIVESID"), QStringList(others.begin(), others.end()), values);
    readWorkers(where, values);
  }
  {
    // Rewards and penalties by type.
    QVariantList values;
    // This query has no shop, technician or operator condition. The lookup in the rows does the
    // selection, which is why it uses find() and skips unknown technicians.
    QString sql = QStringLiteral("SELECT h.F_WORKERID, t.F_NAME, COUNT(*), ") + MoneySum(QStringLiteral("h.F_MONEY")) +
                  QStringLiteral(" FROM T_HORTATIVE h LEFT JOIN T_HORTATIVETYPE t ON t.F_ID = h.F_HORTATIVETYPEID WHERE ");
    sql += period(QStringLiteral("h.F_DATETIME"), values);
    sql += QStringLiteral(" GROUP BY h.F_WORKERID, t.F_NAME");
    QSqlQuery q = db.Exec(sql, values);
    while (q.next()) {
      const auto r = rows.find(TextAt(q, 0));
      if (r == rows.end()) continue;
      const Currency n(q.value(2).toInt()), money = MoneySumAt(q, 3);
      // A reward whose type has no name counts only in the two totals, so the totals can exceed
      // the sum of the columns by type.
      if (!TextAt(q, 1).isEmpty()) {
        r->second.amounts[QStringLiteral("奖罚|") + TextAt(q, 1) + QStringLiteral("|次数")] += n;
        r->second.amounts[QStringLiteral("奖罚|") + TextAt(q, 1) + QStringLiteral("|金额")] += money;
      }
      r->second.amounts[QStringLiteral("奖罚次数")] += n;
      r->second.amounts[QStringLiteral("奖罚金额")] += money;
    }
  }
  {
    // Attendance: days with a clock-in, late and early records.
    QVariantList values;
    const TBusinessDay day(NotNullText(aStartTime), NotNullText(aEndTime));
    // GroupColumns yields the second and third result columns, which GROUP BY names by position.
    // It gets the value list before period() does, since its part of the text comes first.
    QString sql = QStringLiteral("SELECT F_WORKERID, ") + day.GroupColumns(db, QStringLiteral("F_DATETIME"), values) +
                  QStringLiteral(", SUM(CASE WHEN F_STATE = '迟到' THEN 1 ELSE 0 END), "
                                 "SUM(CASE WHEN F_STATE = '早退' THEN 1 ELSE 0 END) FROM T_ATTENDANCE WHERE ");
    sql += period(QStringLiteral("F_DATETIME"), values);
    sql += QStringLiteral(" GROUP BY F_WORKERID, 2, 3");
    std::map<QString, std::set<QString>> days;
    QSqlQuery q = db.Exec(sql, values);
    while (q.next()) {
      const auto r = rows.find(TextAt(q, 0));
      if (r == rows.end()) continue;
      // Several groups can map to the same business day; the set keeps it once, so three groups
      // falling on two days give an attendance of 2.
      days[TextAt(q, 0)].insert(day.Of(TextAt(q, 1), q.value(2).toInt() != 0));
      r->second.amounts[QStringLiteral("迟到次数")] += Currency(q.value(3).toInt());
      r->second.amounts[QStringLiteral("早退次数")] += Currency(q.value(4).toInt());
    }
    // Only technicians found in the rows got an entry in days, so this access by key creates no
    // new row.
    for (const auto& [archive, set] : days) rows[archive].amounts[QStringLiteral("出勤天数")] = Currency(int(set.size()));
  }

  // Wage checks of the period's business days: how many, and the latest.
  std::map<QString, QString> checked;
  {
    QVariantList values;
    QString sql = QStringLiteral("SELECT F_WORKERID, COUNT(*), MAX(F_CHECKDATETIME) FROM T_CHECKDEDUCT WHERE ");
    sql += period(QStringLiteral("F_DATETIME"), values);
    sql += QStringLiteral(" GROUP BY F_WORKERID");
    QSqlQuery q = db.Exec(sql, values);
    while (q.next()) {
      const auto r = rows.find(TextAt(q, 0));
      if (r == rows.end()) continue;
      r->second.amounts[QStringLiteral("核对次数")] += Currency(q.value(1).toInt());
      // The first 19 characters are the length of yyyy-MM-dd HH:mm:ss; anything after the seconds
      // is cut off.
      checked[TextAt(q, 0)] = TextAt(q, 2).left(19);
    }
  }

  // The pointers stay valid because the map is not changed any more from here on.
  std::vector<const TRow*> ordered;
  for (const auto& [archive, r] : rows)
    if (!r.id.isEmpty()) ordered.push_back(&r);
  // Shop and id are compared as text, so id "10" sorts before "9".
  std::stable_sort(ordered.begin(), ordered.end(), [](const TRow* a, const TRow* b) {
    return a->shop != b->shop ? a->shop < b->shop : a->id < b->id;
  });
  for (const TRow* r : ordered) {
    std::vector<Variant> v;
    QStringList work(r->workShops.begin(), r->workShops.end());
    for (const QString& t : {work.join(u','), r->archive, r->id, r->name, r->sex, r->headship, r->shop, r->team})
      v.push_back(Variant(t));
    v.push_back(Variant(r->salary));
    // Placeholders for 上岗日期 and 工龄. They must be pushed although they are empty, or all later
    // values would shift by two columns.
    v.insert(v.end(), {Variant::Null(), Variant(0)});
    for (const QString& s : stems) {
      const auto f = r->figures.find(s);
      // A stem without any line yields three zeros, so each row has the full number of values.
      const TFigure figure = f == r->figures.end() ? TFigure() : f->second;
      v.insert(v.end(), {Variant(figure.count), Variant(figure.money), Variant(figure.deduct)});
    }
    // Only these three stems are disjoint and cover all lines; the type and clock stems split the
    // same commission again. With 10 for cards, 50 for services and 5 for products the total is
    // 65. Rewards and satisfaction commission are not part of it.
    Currency total;
    for (const char* s : {"售卡", "服务", "产品"}) {
      const auto f = r->figures.find(QString::fromUtf8(s));
      if (f != r->figures.end()) total += f->second.deduct;
    }
    for (const QString& s : singles) {
      // This column is calculated here and has no entry in amounts, so it is caught before the
      // lookup, which would give 0.
      if (s == QStringLiteral("总提成")) {
        v.push_back(Variant(total));
        continue;
      }
      const auto a = r->amounts.find(s);
      v.push_back(Variant(a == r->amounts.end() ? Currency() : a->second));
    }
    const auto check = checked.find(r->archive);
    v.push_back(Variant(check == checked.end() ? QString() : check->second));
    v.push_back(Variant(r->id));
    b.Row(std::move(v));
  }
  return b.Packet();
}
