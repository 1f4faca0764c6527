// The member report reads (TClientRule): visits of the period per member,
// the members' consumption and recharge records, and the figures of a
// period that the comparison of two periods sets side by side.
#include <QSet>
#include <QSqlQuery>
#include <map>

#include "appserver/database.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/server_rule.h"
#include "srv/members/client_rule.h"

using namespace report_rows;

namespace {

// One member's running totals within GetVByBetweenDate. The checkout loop creates and fills it,
// and the recharge loop only adds to one that already exists, so count is at least 1 in every
// entry that reaches the packet.
struct TVisit {
  QString name, cardType, tel;
  // Holds a real time only once count is above 0; until then it must not be compared with.
  TDateTime last;
  int count = 0;
  // The distinct calendar days of the visits as date texts. Three bills on two days give a count
  // of 3 but a size of 2 here.
  QSet<QString> days;
  Currency consume, rebate, oddment, gathering, ticket;
  int recharges = 0;
  Currency recharged;
};

// Appends to values only when the returned text holds a "?", so it must be called at the point
// where its text joins the statement, or the bound values shift against their marks. With no
// member given it returns a condition that is true for every row, which keeps the "AND " before it
// valid. The column name goes into the SQL text itself and has to be a literal of the code.
QString MemberFilter(const QString& aColumn, const QString& aClientId, QVariantList& values) {
  if (aClientId.isEmpty()) return QStringLiteral("1 = 1");
  values << aClientId;
  return aColumn + QStringLiteral(" = ?");
}

}  // namespace

Variant srv::TClientRule::GetVByBetweenDate(const QString& startDate, const QString& endDate, const QString& aShopId,
                                            const QString& aClientId) {
  const TPeriod p = PeriodOf(startDate, endDate, QString(), QString());
  // One list serves both reads below, so visits and recharges are taken from the same shops.
  const QStringList shops = UnquotedList(NotNullText(aShopId));
  std::map<QString, TVisit> visits;
  {
    // The bound values follow the order of the marks: start, end, then the shops, then the member.
    // Both ends belong to the period, so a bill at exactly p.end is counted.
    QVariantList values{DbTime(Db(), p.start), DbTime(Db(), p.end)};
    // The inner join drops bills without a member or whose member row no longer exists; the left
    // join keeps members whose card type is missing.
    QString sql = QStringLiteral(
        "SELECT co.F_CLIENTID, m.F_NAME, t.F_NAME, m.F_MOVETEL, co.F_CHECKOUTDATETIME, co.F_CONSUME, co.F_REBATEMONEY, "
        "co.F_ODDMENT, co.F_GATHERINGSUM, co.F_TICKET FROM T_CHECKOUT co JOIN T_CLIENT m ON m.F_ID = co.F_CLIENTID "
        "LEFT JOIN T_CARDTYPE t ON t.F_ID = m.F_CARDTYPEID WHERE co.F_CHECKOUTDATETIME >= ? AND co.F_CHECKOUTDATETIME <= ? AND ");
    sql += InIds(QStringLiteral("co.F_SHOPID"), shops, values);
    sql += QStringLiteral(" AND ");
    sql += MemberFilter(QStringLiteral("co.F_CLIENTID"), NotNullText(aClientId), values);
    QSqlQuery q = Db().Exec(sql, values);
    while (q.next()) {
      // The first bill of a member creates the entry, later ones add to it. The map is ordered by
      // its key, so the report comes out in order of member ID without a sort.
      TVisit& v = visits[TextAt(q, 0)];
      v.name = TextAt(q, 1);
      v.cardType = TextAt(q, 2);
      v.tel = TextAt(q, 3);
      const TDateTime at = DateAt(Db(), q, 4).toDateTime();
      // The query has no ORDER BY, so the latest time is found by comparison. The first bill is
      // taken unconditionally because last holds nothing yet, which is why this test must stand
      // before count is raised.
      if (v.count == 0 || v.last < at) v.last = at;
      ++v.count;
      v.days.insert(at.toDateString());
      v.consume += MoneyAt(Db(), q, 5);
      v.rebate += MoneyAt(Db(), q, 6);
      v.oddment += MoneyAt(Db(), q, 7);
      v.gathering += MoneyAt(Db(), q, 8);
      v.ticket += MoneyAt(Db(), q, 9);
    }
  }
  {
    // A fresh list, since the first one already carries the shop and member values of the checkout
    // query.
    QVariantList values{DbTime(Db(), p.start), DbTime(Db(), p.end)};
    QString sql = QStringLiteral("SELECT F_CLIENTID, F_MONEY FROM T_SUPPLEMENT WHERE F_DATETIME >= ? AND F_DATETIME <= ? AND ");
    sql += InIds(QStringLiteral("F_SHOPID"), shops, values);
    sql += QStringLiteral(" AND ");
    sql += MemberFilter(QStringLiteral("F_CLIENTID"), NotNullText(aClientId), values);
    QSqlQuery q = Db().Exec(sql, values);
    while (q.next()) {
      auto it = visits.find(TextAt(q, 0));
      // A member who recharged in the period but has no checkout in it gets no row: this is a
      // report of visits, and recharges only complete it. Using [] here instead of find would add
      // rows with no name and a count of 0.
      if (it == visits.end()) continue;
      ++it->second.recharges;
      it->second.recharged += MoneyAt(Db(), q, 1);
    }
  }
  // The columns are matched to the values of each row by position, so a column added here needs
  // its value at the same place in b.Row below.
  TPacketBuilder b;
  b.Text(QStringLiteral("F_CLIENTID"), 20).Text(QStringLiteral("F_NAME"), 50).Text(QStringLiteral("F_CARDTYPENAME"), 50);
  b.Text(QStringLiteral("F_MOVETEL"), 30).DateTime(QStringLiteral("F_LASTDATETIME")).Integer(QStringLiteral("F_COUNT"));
  b.Integer(QStringLiteral("F_ConsumptionDays")).Money(QStringLiteral("F_SUMCONSUME")).Money(QStringLiteral("F_SUMREBATEMONEY"));
  b.Money(QStringLiteral("F_SUMODDMENT")).Money(QStringLiteral("F_SUMGATHERING")).Money(QStringLiteral("F_SUMTICKET"));
  b.Integer(QStringLiteral("F_SUPPLEMENTTOTALTIME")).Money(QStringLiteral("F_SUPPLEMENTTOTALMONEY"));
  for (const auto& [id, v] : visits)
    b.Row({Variant(id), Variant(v.name), Variant(v.cardType), Variant(v.tel), Variant(v.last), Variant(v.count),
           Variant(int(v.days.size())), Variant(v.consume), Variant(v.rebate), Variant(v.oddment), Variant(v.gathering),
           Variant(v.ticket), Variant(v.recharges), Variant(v.recharged)});
  return b.Packet();
}

// The members' checkouts ("消费") and recharges ("充值") of the period in
// time order.
Variant srv::TClientRule::GetClientOneDay(const QString& aSatrtDate, const QString& aEndDate, const QString& aShopId,
                                          const QString& aClientId) {
  const TPeriod p = PeriodOf(aSatrtDate, aEndDate, QString(), QString());
  const QStringList shops = UnquotedList(NotNullText(aShopId));
  // Both queries bring their rows into this one shape. The time is held a second time beside the
  // values as the sort key; the values stand in the order of the packet's columns.
  struct TRow {
    TDateTime at;
    std::vector<Variant> values;
  };
  std::vector<TRow> rows;
  {
    QVariantList values{DbTime(Db(), p.start), DbTime(Db(), p.end)};
    // BalanceAfter yields a single column, read at index 8, and the columns after it are numbered
    // on from there. Its text binds nothing, as values holds just the period when the statement is
    // begun.
    QString sql = QStringLiteral(
        "SELECT co.F_CHECKOUTDATETIME, co.F_CLIENTID, t.F_NAME, co.F_TYPE, co.F_ROOMID, m.F_NAME, co.F_CONSUME, "
        "co.F_GATHERINGSUM, ") +
        BalanceAfter(QStringLiteral("co.F_ID"), QStringLiteral("co.F_CLIENTCANCOSTMONEY"), QStringLiteral("co.F_CLIENTID"),
                     QStringLiteral("co.F_CHECKOUTDATETIME"), QStringLiteral("m.F_CANCOSTMONEY")) +
        QStringLiteral(", co.F_SHOPID, m.F_SHOPID, co.F_USERID, co.F_ID FROM T_CHECKOUT co "
        "JOIN T_CLIENT m ON m.F_ID = co.F_CLIENTID LEFT JOIN T_CARDTYPE t ON t.F_ID = m.F_CARDTYPEID "
        "WHERE co.F_CHECKOUTDATETIME >= ? AND co.F_CHECKOUTDATETIME <= ? AND ");
    sql += InIds(QStringLiteral("co.F_SHOPID"), shops, values);
    sql += QStringLiteral(" AND ");
    sql += MemberFilter(QStringLiteral("co.F_CLIENTID"), NotNullText(aClientId), values);
    QSqlQuery q = Db().Exec(sql, values);
    while (q.next()) {
      const Variant at = DateAt(Db(), q, 0);
      // The two zero amounts fill the top-up columns, which belong to recharges.
      rows.push_back({at.toDateTime(),
                      {at, Variant(QStringLiteral("消费")), Variant(TextAt(q, 1)), Variant(TextAt(q, 2)), Variant(TextAt(q, 3)),
                       Variant(TextAt(q, 4)), Variant(TextAt(q, 5)), Variant(MoneyAt(Db(), q, 6)), Variant(MoneyAt(Db(), q, 7)),
                       Variant(MoneyAt(Db(), q, 8)), Variant(Currency()), Variant(Currency()), Variant(TextAt(q, 9)),
                       Variant(TextAt(q, 10)), Variant(TextAt(q, 11)), Variant(TextAt(q, 12))}});
    }
  }
  {
    QVariantList values{DbTime(Db(), p.start), DbTime(Db(), p.end)};
    // The payment column shows the recharge's type, or its payment when the type is null or empty.
    QString sql = QStringLiteral(
        "SELECT s.F_DATETIME, s.F_CLIENTID, t.F_NAME, COALESCE(NULLIF(s.F_TYPE, ''), s.F_PAYMENT), m.F_NAME, s.F_MONEY, "
        "s.F_FACTMONEY, ") +
        // A recharge that stored no balance holds the column's default 0.
        BalanceAfter(QStringLiteral("s.F_ID"), QStringLiteral("NULLIF(s.F_CLIENTCANCOSTMONEY, 0)"),
                     QStringLiteral("s.F_CLIENTID"), QStringLiteral("s.F_DATETIME"), QStringLiteral("m.F_CANCOSTMONEY")) +
        QStringLiteral(", s.F_SHOPID, m.F_SHOPID, s.F_USERID, s.F_ID FROM T_SUPPLEMENT s JOIN T_CLIENT m ON m.F_ID = s.F_CLIENTID "
        "LEFT JOIN T_CARDTYPE t ON t.F_ID = m.F_CARDTYPEID WHERE s.F_DATETIME >= ? AND s.F_DATETIME <= ? AND ");
    sql += InIds(QStringLiteral("s.F_SHOPID"), shops, values);
    sql += QStringLiteral(" AND ");
    sql += MemberFilter(QStringLiteral("s.F_CLIENTID"), NotNullText(aClientId), values);
    QSqlQuery q = Db().Exec(sql, values);
    while (q.next()) {
      const Variant at = DateAt(Db(), q, 0);
      // A recharge has no room and no consumption, so these stay blank and zero. The amounts are
      // read out of query order: the balance (7) comes before the credited (5) and paid (6)
      // amounts, as the packet's columns demand.
      rows.push_back({at.toDateTime(),
                      {at, Variant(QStringLiteral("充值")), Variant(TextAt(q, 1)), Variant(TextAt(q, 2)), Variant(TextAt(q, 3)),
                       Variant(QString()), Variant(TextAt(q, 4)), Variant(Currency()), Variant(Currency()),
                       Variant(MoneyAt(Db(), q, 7)), Variant(MoneyAt(Db(), q, 5)), Variant(MoneyAt(Db(), q, 6)),
                       Variant(TextAt(q, 8)), Variant(TextAt(q, 9)), Variant(TextAt(q, 10)), Variant(TextAt(q, 11))}});
    }
  }
  // The two reads were appended one after the other, so the time order arises only here. A stable
  // sort keeps the order of equal times: a checkout and a recharge both at 12:00:00 come out with
  // the checkout first.
  std::stable_sort(rows.begin(), rows.end(), [](const TRow& a, const TRow& b) { return a.at < b.at; });
  TPacketBuilder b;
  b.DateTime(QStringLiteral("f_datetime")).Text(QStringLiteral("f_checktype"), 10).Text(QStringLiteral("f_Clientid"), 20);
  b.Text(QStringLiteral("f_cardtypename"), 50).Text(QStringLiteral("f_PayMent"), 100).Text(QStringLiteral("f_RoomID"), 100);
  b.Text(QStringLiteral("f_Name"), 50).Money(QStringLiteral("f_money")).Money(QStringLiteral("f_reayMoney"));
  b.Money(QStringLiteral("F_CLIENTCANCOSTMONEY")).Money(QStringLiteral("F_ADDSUPPLEMENTMONEY"));
  b.Money(QStringLiteral("F_ADDFACTSUPPLEMENTMONEY")).Text(QStringLiteral("F_shopId"), 10);
  b.Text(QStringLiteral("F_ClientshopId"), 10).Text(QStringLiteral("F_USERID"), 20).Text(QStringLiteral("F_ID"), 30);
  // The values are given away here, so rows must not be read after this loop.
  for (TRow& r : rows) b.Row(std::move(r.values));
  return b.Packet();
}

namespace {

// The recharges (count, sum) and member checkouts (count, sum received) of a period.
struct TMemberFigures {
  int recharges = 0, checkouts = 0;
  Currency recharged, received;
};

// Unlike the member reports above, this reads both tables without joining T_CLIENT, so a bill or
// recharge still counts when its member row is gone. A period without rows leaves all four figures
// at zero.
TMemberFigures MemberFigures(TDatabase& db, const QString& aStart, const QString& aEnd, const QStringList& shops) {
  const TPeriod p = PeriodOf(aStart, aEnd, QString(), QString());
  TMemberFigures f;
  {
    QVariantList values{DbTime(db, p.start), DbTime(db, p.end)};
    QSqlQuery q = db.Exec(QStringLiteral("SELECT F_MONEY FROM T_SUPPLEMENT WHERE F_DATETIME >= ? AND F_DATETIME <= ? AND ") +
                              InIds(QStringLiteral("F_SHOPID"), shops, values),
                          values);
    while (q.next()) {
      ++f.recharges;
      f.recharged += MoneyAt(db, q, 0);
    }
  }
  {
    QVariantList values{DbTime(db, p.start), DbTime(db, p.end)};
    // A bill without a member may hold null or an empty text; both are left out.
    QSqlQuery q = db.Exec(QStringLiteral("SELECT F_GATHERINGSUM FROM T_CHECKOUT WHERE F_CLIENTID IS NOT NULL AND F_CLIENTID <> '' "
                                         "AND F_CHECKOUTDATETIME >= ? AND F_CHECKOUTDATETIME <= ? AND ") +
                              InIds(QStringLiteral("F_SHOPID"), shops, values),
                          values);
    while (q.next()) {
      ++f.checkouts;
      f.received += MoneyAt(db, q, 0);
    }
  }
  return f;
}

// The number of bills and the sum received, with or without a member, where MemberFigures counts
// only members' bills. No rows give 0 and 0, which GetClientOutPercentage has to expect as a
// divisor.
std::pair<int, Currency> AllCheckouts(TDatabase& db, const QString& aStart, const QString& aEnd, const QStringList& shops) {
  const TPeriod p = PeriodOf(aStart, aEnd, QString(), QString());
  QVariantList values{DbTime(db, p.start), DbTime(db, p.end)};
  QSqlQuery q = db.Exec(QStringLiteral("SELECT F_GATHERINGSUM FROM T_CHECKOUT WHERE F_CHECKOUTDATETIME >= ? AND "
                                       "F_CHECKOUTDATETIME <= ? AND ") +
                            InIds(QStringLiteral("F_SHOPID"), shops, values),
                        values);
  std::pair<int, Currency> r{0, Currency()};
  while (q.next()) {
    ++r.first;
    r.second += MoneyAt(db, q, 0);
  }
  return r;
}

}  // namespace

Variant srv::TClientRule::GetClientSupplePercentage(const QString& aBeforStartDate, const QString& aBeforEndDate,
                                                    const QString& aShopId) {
  // One call covers one period and returns its plain figures in a single row, even when all are
  // zero; no percentage is worked out here.
  const TMemberFigures f = MemberFigures(Db(), aBeforStartDate, aBeforEndDate, UnquotedList(NotNullText(aShopId)));
  TPacketBuilder b;
  b.Integer(QStringLiteral("f_AddCount")).Money(QStringLiteral("f_AddMoney")).Integer(QStringLiteral("f_count"));
  b.Money(QStringLiteral("f_money"));
  b.Row({Variant(f.recharges), Variant(f.recharged), Variant(f.checkouts), Variant(f.received)});
  return b.Packet();
}

// All checkouts of the earlier and the current period, their difference and
// its percentage of the earlier (100 when the earlier is 0 and the current not).
Variant srv::TClientRule::GetClientOutPercentage(const QString& aBeforStartDate, const QString& aBeforEndDate,
                                                 const QString& aAfterStartDate, const QString& aAfterEndDate,
                                                 const QString& aShopId) {
  // Both periods are read for the same shops, or the difference would mix a change of shops with a
  // change of trade.
  const QStringList shops = UnquotedList(NotNullText(aShopId));
  const auto before = AllCheckouts(Db(), aBeforStartDate, aBeforEndDate, shops);
  const auto after = AllCheckouts(Db(), aAfterStartDate, aAfterEndDate, shops);
  // Current minus earlier, so a decline is negative here and in the percentages.
  const int addCount = after.first - before.first;
  const Currency addMoney = after.second - before.second;
  // The cast comes before the division because whole numbers would cut the fraction: 40 bills,
  // then 50, give 10 / 40 * 100 = 25.0, where integer division would give 0. From 50 to 40 it is
  // -20.0, from 0 to 5 it is 100, and from 0 to 0 it is 0.
  const double countPct = before.first != 0 ? double(addCount) / before.first * 100.0 : (after.first != 0 ? 100.0 : 0.0);
  // Multiplied before dividing, so that any rounding of the quotient is not enlarged a
  // hundredfold: 800, then 1000, give 200 * 100 / 800 = 25. The choice hangs on the sum, not on
  // the number of bills, so earlier bills that add up to 0 also take the second branch.
  const Currency moneyPct = !before.second.isZero() ? addMoney * Currency(100) / before.second
                                                    : (after.second.isZero() ? Currency() : Currency(100));
  TPacketBuilder b;
  // The percentage of the counts travels as a Double column, that of the money as a Money column,
  // matching the types computed above.
  b.Integer(QStringLiteral("f_beforCount")).Integer(QStringLiteral("f_AfterCount")).Integer(QStringLiteral("f_AddCount"));
  b.Double(QStringLiteral("f_AddPercentage")).Money(QStringLiteral("f_beforMoney")).Money(QStringLiteral("f_afterMoney"));
  b.Money(QStringLiteral("f_addMoney")).Money(QStringLiteral("f_MoneyPercentage"));
  b.Row({Variant(before.first), Variant(after.first), Variant(addCount), Variant(countPct), Variant(before.second),
         Variant(after.second), Variant(addMoney), Variant(moneyPct)});
  return b.Packet();
}
