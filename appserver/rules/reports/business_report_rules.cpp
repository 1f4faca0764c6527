// The takings reads of the report window and the cashier's hand-over
// (TBusinessReportRule and the reads of recharges, checkouts, lines, stock,
// bills and vouchers it gathers), from the saved checkouts, their payments
// and lines, and the recharges.
#include <algorithm>
#include <cmath>
#include <QSqlQuery>
#include <map>
#include <set>
#include <tuple>

#include "appserver/database.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/server_rule.h"
#include "srv/frontdesk/check_out_rule.h"
#include "srv/frontdesk/consume_rule.h"
#include "srv/frontdesk/receive_rule.h"
#include "srv/members/business_report_rule.h"
#include "srv/members/client_rule.h"
#include "srv/members/supplement_rule.h"
#include "srv/members/ticket_rule.h"

using namespace report_rows;

namespace {

const QString Cash = QStringLiteral("现金"), Bank = QStringLiteral("银行卡"), Stored = QStringLiteral("储值卡"),
              StoredGift = QStringLiteral("储值卡赠送");

// The takings of one shop (and business day).
struct TTakings {
  int bills = 0, persons = 0;
  Currency serve, goods, consume, rebate, ticket, oddment, gathering, normal, card, cardNet, other, bank, timeSum,
      present, earnest, cardSale, cardSaleCash, cardSaleBank, canCost;
  void Add(const TTakings& o) {
    bills += o.bills;
    persons += o.persons;
    for (auto [a, b] : {std::pair{&serve, &o.serve}, {&goods, &o.goods}, {&consume, &o.consume}, {&rebate, &o.rebate},
                        {&ticket, &o.ticket}, {&oddment, &o.oddment}, {&gathering, &o.gathering}, {&normal, &o.normal},
                        {&card, &o.card}, {&cardNet, &o.cardNet}, {&other, &o.other}, {&bank, &o.bank}, {&timeSum, &o.timeSum},
                        {&present, &o.present}, {&earnest, &o.earnest}, {&cardSale, &o.cardSale},
                        {&cardSaleCash, &o.cardSaleCash}, {&cardSaleBank, &o.cardSaleBank}, {&canCost, &o.canCost}})
      *a += *b;
  }
};

QString InPlaceholders(const std::vector<QString>& ids, QVariantList& values) {
  QStringList marks;
  for (const QString& id : ids) {
    marks << QStringLiteral("?");
    values << id;
  }
  return marks.join(QStringLiteral(", "));
}

QString UserCondition(const QString& aColumn, const QString& aUser, QVariantList& values) {
  if (aUser.isEmpty()) return QStringLiteral("1 = 1");
  values << aUser;
  return aColumn + QStringLiteral(" = ?");
}

// The shop and operator conditions, their values appended in this order
// (two calls in one expression would append them in either order).
QString ShopAndUser(const QString& aShopColumn, const QStringList& aShops, const QString& aUserColumn, const QString& aUser,
                    QVariantList& values) {
  QString sql = InIds(aShopColumn, aShops, values);
  sql += QStringLiteral(" AND ");
  sql += UserCondition(aUserColumn, aUser, values);
  return sql;
}

std::map<QString, QString> ShopNames(TDatabase& db) {
  std::map<QString, QString> names;
  QSqlQuery q = db.Exec(QStringLiteral("SELECT F_ID, F_NAME FROM T_SHOP"), {});
  while (q.next()) names[TextAt(q, 0)] = TextAt(q, 1);
  return names;
}

// The statement's groups (key, name, amount sum, takings sum as MoneySum)
// in key order, as a packet of the key, its name, F_AMOUNT and F_MONEY.
Variant SumsByKey(QSqlQuery& q, const QString& aKeyField, const QString& aNameField) {
  std::map<QString, std::tuple<QString, Currency, Currency>> sums;
  while (q.next()) {
    auto& s = sums[TextAt(q, 0)];
    std::get<0>(s) = TextAt(q, 1);
    std::get<1>(s) += MoneySumAt(q, 2);
    std::get<2>(s) += MoneySumAt(q, 3);
  }
  TPacketBuilder b;
  b.Text(aKeyField, 30).Text(aNameField, 100).Money(QStringLiteral("F_AMOUNT")).Money(QStringLiteral("F_MONEY"));
  for (const auto& [id, s] : sums) b.Row({Variant(id), Variant(std::get<0>(s)), Variant(std::get<1>(s)), Variant(std::get<2>(s))});
  return b.Packet();
}

}  // namespace

// One row per shop (per shop and business day unless aIsTotal), and with
// several shops a total row whose shop name holds "-". aSkipNum N > 0 leaves
// every N-th bill of a shop out; aIsFilteredBankBusinessData leaves out the
// bills paid by bank card.
Variant srv::TBusinessReportRule::GetBusinessReport(TDateTime aStartDate, TDateTime aEndDate, const QString& aStratTime,
                                                    const QString& aEndTime, const QString& aShopID,
                                                    const QString& aUserID, const QString& aSkipNum, bool,
                                                    bool aIsTotal, bool aIsFilteredBankBusinessData) {
  const QStringList shops = UnquotedList(NotNullText(aShopID));
  const TBusinessDay day(aStratTime, aEndTime);
  const int skip = NotNullText(aSkipNum).trimmed().toInt();
  struct TBill {
    QString shop, key;
    TTakings t;
  };
  std::map<QString, TBill> bills;  // by checkout id
  std::vector<QString> order;
  {
    QVariantList values{DbTime(Db(), aStartDate), DbTime(Db(), aEndDate)};
    const QString sql = QStringLiteral(
        "SELECT F_ID, F_SHOPID, F_CHECKOUTDATETIME, F_CONSUME, F_REBATEMONEY, F_TICKET, F_ODDMENT, F_GATHERINGSUM, "
        "F_EARNEST FROM T_CHECKOUT WHERE F_CHECKOUTDATETIME >= ? AND F_CHECKOUTDATETIME <= ? AND ") +
        ShopAndUser(QStringLiteral("F_SHOPID"), shops, QStringLiteral("F_USERID"), NotNullText(aUserID), values) +
        QStringLiteral(" ORDER BY F_SHOPID, F_CHECKOUTDATETIME, F_ID");
    QSqlQuery q = Db().Exec(sql, values);
    std::map<QString, int> seen;
    while (q.next()) {
      const QString shop = TextAt(q, 1);
      if (skip > 0 && ++seen[shop] % skip == 0) continue;
      TBill& b = bills[TextAt(q, 0)];
      b.shop = shop;
      b.key = aIsTotal ? QString() : day.Of(DateAt(Db(), q, 2).toDateTime());
      b.t.bills = 1;
      b.t.consume = MoneyAt(Db(), q, 3);
      b.t.rebate = MoneyAt(Db(), q, 4);
      b.t.ticket = MoneyAt(Db(), q, 5);
      b.t.oddment = MoneyAt(Db(), q, 6);
      b.t.gathering = MoneyAt(Db(), q, 7);
      b.t.earnest = MoneyAt(Db(), q, 8);
      order.push_back(TextAt(q, 0));
    }
  }
  std::set<QString> banked;
  // Payments, lines and persons of the bills, read in blocks of ids.
  for (size_t from = 0; from < order.size(); from += 500) {
    const std::vector<QString> block(order.begin() + long(from), order.begin() + long(std::min(order.size(), from + 500)));
    {
      QVariantList values;
      QSqlQuery q = Db().Exec(QStringLiteral("SELECT F_CHECKOUTID, F_TYPE, F_GATHERING FROM T_CHECKOUTPAYMENT WHERE F_CHECKOUTID IN (") +
                                  InPlaceholders(block, values) + u')',
                              values);
      while (q.next()) {
        TTakings& t = bills[TextAt(q, 0)].t;
        const QString type = TextAt(q, 1);
        const Currency money = MoneyAt(Db(), q, 2);
        // F_NORMAL cash; F_CARD the member's card (its gift money too),
        // F_CARDNET the card's balance alone; F_OtherCheckOut every other
        // way, bank cards among them, which "银行卡" shows apart.
        if (type == Cash) {
          t.normal += money;
        } else if (type == Stored || type == StoredGift) {
          t.card += money;
          if (type == Stored) t.cardNet += money;
        } else {
          t.other += money;
          if (type == Bank) {
            t.bank += money;
            banked.insert(TextAt(q, 0));
          }
        }
      }
    }
    {
      QVariantList values;
      QSqlQuery q = Db().Exec(
          QStringLiteral("SELECT r.F_CHECKOUTID, c.F_GATHERINGSUM, c.F_OLDSUM, COALESCE(g.F_TIMEKEEPING, 0), c.F_ISTIME, "
                         "c.F_ISPRESENT FROM T_RECEIVE r JOIN T_CONSUME c ON c.F_RECEIVEID = r.F_ID "
                         "LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID WHERE r.F_CHECKOUTID IN (") +
              InPlaceholders(block, values) + u')',
          values);
      while (q.next()) {
        TTakings& t = bills[TextAt(q, 0)].t;
        const Currency money = MoneyAt(Db(), q, 1);
        if (q.value(3).toInt() > 0) t.serve += money;
        else t.goods += money;
        if (q.value(4).toInt() != 0) t.timeSum += money;
        if (q.value(5).toInt() != 0) t.present += MoneyAt(Db(), q, 2);
      }
    }
    {
      QVariantList values;
      QSqlQuery q = Db().Exec(QStringLiteral("SELECT F_CHECKOUTID, COALESCE(F_PERSONAMOUNT, 1) FROM T_RECEIVE WHERE F_CHECKOUTID IN (") +
                                  InPlaceholders(block, values) + u')',
                              values);
      while (q.next()) bills[TextAt(q, 0)].t.persons += q.value(1).toInt();
    }
  }
  using TKey = std::pair<QString, QString>;  // shop, day
  std::map<TKey, TTakings> rows;
  for (const auto& [id, b] : bills) {
    if (aIsFilteredBankBusinessData && banked.count(id)) continue;
    rows[{b.shop, b.key}].Add(b.t);
  }
  {
    // Card sales: the recharges of the period.
    QVariantList values{DbTime(Db(), aStartDate), DbTime(Db(), aEndDate)};
    QSqlQuery q = Db().Exec(
        QStringLiteral("SELECT F_SHOPID, F_DATETIME, F_MONEY, F_FACTMONEY, F_PAYMENT FROM T_SUPPLEMENT WHERE F_DATETIME >= ? AND "
                       "F_DATETIME <= ? AND ") +
            ShopAndUser(QStringLiteral("F_SHOPID"), shops, QStringLiteral("F_USERID"), NotNullText(aUserID), values),
        values);
    while (q.next()) {
      TTakings& t = rows[{TextAt(q, 0), aIsTotal ? QString() : day.Of(DateAt(Db(), q, 1).toDateTime())}];
      const Currency money = MoneyAt(Db(), q, 2);
      t.cardSale += money;
      t.canCost += MoneyAt(Db(), q, 3);
      if (TextAt(q, 4) == Cash) t.cardSaleCash += money;
      else if (TextAt(q, 4) == Bank) t.cardSaleBank += money;
    }
  }
  const auto names = ShopNames(Db());
  TPacketBuilder b;
  b.Text(QStringLiteral("F_DATE"), 20).Text(QStringLiteral("F_ShopID"), 10).Text(QStringLiteral("F_ShopName"), 50);
  b.Integer(QStringLiteral("F_TAKINGAMOUNT")).Integer(QStringLiteral("F_AMOUNT"));
  for (const char* f : {"F_SERVESUM", "F_GOODSSUM", "F_CONSUME", "F_REBATEMONEY", "F_TICKET", "F_ODDMENT", "F_GATHERINGSUM",
                        "F_NORMAL", "F_CARD", "F_CARDNET", "F_OtherCheckOut", "F_ISTIMESUM", "F_PRESENTSUM", "F_EARNESTSUM",
                        "F_SUPPLEMENTAMOUNT", "F_CARDSALESUM", "F_CARDSALENORMAL", "F_CARDCANCOSTMONEY"})
    b.Money(QString::fromLatin1(f));
  b.Money(QStringLiteral("银行卡")).Money(QStringLiteral("售卡银行卡")).Money(QStringLiteral("还款银行卡"));
  // The operator asked for (empty: all), so that the rows of several
  // operators appended into one list say whose they are.
  b.Text(QStringLiteral("F_USERID"), 50);
  auto row = [&](const QString& date, const QString& shop, const QString& name, const TTakings& t) {
    b.Row({Variant(date), Variant(shop), Variant(name), Variant(t.bills), Variant(t.persons), Variant(t.serve),
           Variant(t.goods), Variant(t.consume), Variant(t.rebate), Variant(t.ticket), Variant(t.oddment),
           Variant(t.gathering), Variant(t.normal), Variant(t.card), Variant(t.cardNet), Variant(t.other),
           Variant(t.timeSum), Variant(t.present), Variant(t.earnest), Variant(Currency()), Variant(t.cardSale),
           Variant(t.cardSaleCash), Variant(t.canCost), Variant(t.bank), Variant(t.cardSaleBank), Variant(Currency()),
           Variant(aUserID)});
  };
  const QString periodDate = aStartDate.toDateString();
  TTakings total;
  std::set<QString> shopsSeen;
  for (const auto& [key, t] : rows) {
    const auto name = names.find(key.first);
    row(key.second.isEmpty() ? periodDate : key.second, key.first, name == names.end() ? key.first : name->second, t);
    total.Add(t);
    shopsSeen.insert(key.first);
  }
  if (shopsSeen.size() > 1) row(periodDate, QString(), QStringLiteral("合计-全部店"), total);
  return b.Packet();
}

// Amount and takings by subcategory of the items of the period's checkouts
// (of one operator when aUserID is given), summed in the statement: with
// aIsTotal one row per subcategory over the period and the shops; else one
// per business day (of aStratTime to aEndTime) and subcategory, and in a
// chain (aIsChain) per shop too. F_DATE, F_ShopID and F_ShopName say whose
// the row is: a total row carries the period's first day, and the shop when
// only one is listed ("合计-全部店" for several).
Variant srv::TBusinessReportRule::GetConsumeAnalyse(TDateTime aStartDate, TDateTime aEndDate, const QString& aStratTime,
                                                    const QString& aEndTime, const QString& aShopID, const QString& aUserID,
                                                    bool aIsChain, bool aIsTotal) {
  const QStringList shops = UnquotedList(NotNullText(aShopID));
  const TBusinessDay day(aStratTime, aEndTime);
  const bool byDay = !aIsTotal, byShop = !aIsTotal && aIsChain;
  // From the day sums and the lines of the period's ends.
  QVariantList values;
  QString sql = QStringLiteral("SELECT ") + (byShop ? QStringLiteral("s.F_SHOPID") : QStringLiteral("''")) +
                (byDay ? QStringLiteral(", s.F_DATE, s.F_BEFORE") : QStringLiteral(", '', 0")) +
                QStringLiteral(", COALESCE(t1.F_NAME, ''), SUM(s.F_AMOUNT), SUM(s.F_GATHERINGSUM) FROM ");
  sql += DayShares(Db(), GoodsDaySums, {aStartDate, aEndDate}, byDay ? &day : nullptr, values);
  sql += QStringLiteral(" LEFT JOIN T_GOODS g ON g.F_ID = s.F_GOODSID LEFT JOIN T_GOODSTYPE1 t1 ON t1.F_ID = g.F_GOODSTYPE1ID "
                        "WHERE ") +
         ShopAndUser(QStringLiteral("s.F_SHOPID"), shops, QStringLiteral("s.F_USERID"), NotNullText(aUserID), values) +
         QStringLiteral(" GROUP BY 1, 2, 3, 4");
  QSqlQuery q = Db().Exec(sql, values);
  // Two groups of a moment's calendar date make one business day.
  using TKey = std::tuple<QString, QString, QString>;  // shop, business day, subcategory
  std::map<TKey, std::pair<Currency, Currency>> sums;
  while (q.next()) {
    auto& s = sums[{TextAt(q, 0), byDay ? day.Of(TextAt(q, 1), q.value(2).toInt() != 0) : QString(), TextAt(q, 3)}];
    s.first += MoneySumAt(q, 4);
    s.second += MoneySumAt(q, 5);
  }
  const auto names = ShopNames(Db());
  const auto nameOf = [&](const QString& aShop) {
    const auto name = names.find(aShop);
    return name == names.end() ? aShop : name->second;
  };
  // The rows not split by shop: the one listed, or all of them.
  const QString allShops = shops.size() == 1 ? shops.front() : QString();
  const QString allNames = shops.size() == 1 ? nameOf(allShops) : QStringLiteral("合计-全部店");
  TPacketBuilder b;
  b.Text(QStringLiteral("F_GOODSTYPE1NAME"), 50).Money(QStringLiteral("F_AMOUNT")).Money(QStringLiteral("F_MONEY"));
  b.Text(QStringLiteral("F_DATE"), 20).Text(QStringLiteral("F_ShopID"), 10).Text(QStringLiteral("F_ShopName"), 50);
  for (const auto& [key, s] : sums) {
    const auto& [shop, businessDay, name] = key;
    b.Row({Variant(name), Variant(s.first), Variant(s.second),
           Variant(byDay ? businessDay : aStartDate.toDateString()), Variant(byShop ? shop : allShops),
           Variant(byShop ? nameOf(shop) : allNames)});
  }
  return b.Packet();
}

namespace {

// FROM and WHERE of the recharges of the period, of one operator when given.
QString RechargesFrom(TDatabase& db, const QString& aStart, const QString& aEnd, const QString& aShopID,
                      const QString& aUserID, const QString& aExtra, QVariantList& values) {
  const TPeriod p = PeriodOf(aStart, aEnd, QString(), QString());
  values << DbTime(db, p.start) << DbTime(db, p.end);
  QString sql = QStringLiteral("FROM T_SUPPLEMENT WHERE F_DATETIME >= ? AND F_DATETIME <= ? AND ") +
                ShopAndUser(QStringLiteral("F_SHOPID"), UnquotedList(NotNullText(aShopID)), QStringLiteral("F_USERID"),
                            NotNullText(aUserID), values);
  if (!aExtra.isEmpty()) sql += QStringLiteral(" AND ") + aExtra;
  return sql;
}

QSqlQuery Recharges(TDatabase& db, const QString& aStart, const QString& aEnd, const QString& aShopID,
                    const QString& aUserID, const QString& aExtra = QString()) {
  QVariantList values;
  const QString from = RechargesFrom(db, aStart, aEnd, aShopID, aUserID, aExtra, values);
  return db.Exec(QStringLiteral("SELECT F_ID, F_DATETIME, F_CLIENTID, F_USERID, F_MONEY, F_FACTMONEY, F_SUPPLEMENTTYPE, "
                                "F_PAYMENT, F_SHOPID ") +
                     from + QStringLiteral(" ORDER BY F_DATETIME, F_ID"),
                 values);
}

Variant RechargeRows(TDatabase& db, QSqlQuery q) {
  TPacketBuilder b;
  b.Text(QStringLiteral("F_ID"), 30).DateTime(QStringLiteral("F_DATETIME")).Text(QStringLiteral("F_CLIENTID"), 20);
  b.Text(QStringLiteral("F_USERID"), 20).Money(QStringLiteral("F_MONEY")).Money(QStringLiteral("F_FACTMONEY"));
  b.Text(QStringLiteral("F_SUPPLEMENTTYPE"), 20).Text(QStringLiteral("F_PAYMENT"), 50).Text(QStringLiteral("F_SHOPID"), 10);
  while (q.next())
    b.Row({Variant(TextAt(q, 0)), DateAt(db, q, 1), Variant(TextAt(q, 2)), Variant(TextAt(q, 3)), Variant(MoneyAt(db, q, 4)),
           Variant(MoneyAt(db, q, 5)), Variant(TextAt(q, 6)), Variant(TextAt(q, 7)), Variant(TextAt(q, 8))});
  return b.Packet();
}

const QString Reversal = QStringLiteral("F_SUPPLEMENTTYPE = '反充值'");

}  // namespace

// Recharges by pay type: count, paid and credited.
Variant srv::TSupplementRule::GetSupplementAnalyse(const QString& aStartDate, const QString& aEndDate,
                                                   const QString& aShopID, const QString& aUserID) {
  QVariantList values;
  const QString from = RechargesFrom(Db(), aStartDate, aEndDate, aShopID, aUserID, QString(), values);
  QSqlQuery q = Db().Exec(QStringLiteral("SELECT F_PAYMENT, COUNT(*), ") + MoneySum(QStringLiteral("F_MONEY")) +
                              QStringLiteral(", ") + MoneySum(QStringLiteral("F_FACTMONEY")) + u' ' + from +
                              QStringLiteral(" GROUP BY F_PAYMENT"),
                          values);
  // A null and an empty pay type are one, in name order.
  std::map<QString, std::tuple<int, Currency, Currency>> sums;
  while (q.next()) {
    auto& s = sums[TextAt(q, 0)];
    std::get<0>(s) += q.value(1).toInt();
    std::get<1>(s) += MoneySumAt(q, 2);
    std::get<2>(s) += MoneySumAt(q, 3);
  }
  TPacketBuilder b;
  b.Text(QStringLiteral("F_PAYMENT"), 50).Integer(QStringLiteral("F_COUNT")).Money(QStringLiteral("F_MONEY"));
  b.Money(QStringLiteral("F_FACTMONEY"));
  for (const auto& [pay, s] : sums) b.Row({Variant(pay), Variant(std::get<0>(s)), Variant(std::get<1>(s)), Variant(std::get<2>(s))});
  return b.Packet();
}

// Card changes are not recorded by this system yet: the structure alone.
Variant srv::TSupplementRule::GetCardChangeAnalyse(const QString&, const QString&, const QString&, const QString&) {
  TPacketBuilder b;
  b.Text(QStringLiteral("F_TYPE"), 20).Integer(QStringLiteral("F_COUNT")).Money(QStringLiteral("F_MONEY"));
  return b.Packet();
}

// The reversal rows of the period.
Variant srv::TSupplementRule::GetVByModifyByDate(const QString& aStartDate, const QString& aEndDate, const QString& aShopID) {
  return RechargeRows(Db(), Recharges(Db(), aStartDate, aEndDate, aShopID, QString(), Reversal));
}

int srv::TSupplementRule::GetUnSupplementCount(const QString& aStartDate, const QString& aEndDate, const QString& aShopID) {
  QSqlQuery q = Recharges(Db(), aStartDate, aEndDate, aShopID, QString(), Reversal);
  int n = 0;
  while (q.next()) ++n;
  return n;
}

Variant srv::TSupplementRule::GetVSupplementByDateAndUserId(const QString& aStartDate, const QString& aEndDate,
                                                            const QString& aShopID, const QString& aUserID) {
  return RechargeRows(Db(), Recharges(Db(), aStartDate, aEndDate, aShopID, aUserID));
}

Variant srv::TSupplementRule::GetVSupplementByDate(const QString& aStartDate, const QString& aEndDate, const QString& aShopID) {
  return RechargeRows(Db(), Recharges(Db(), aStartDate, aEndDate, aShopID, QString()));
}

// Re-opening and deleting a checked-out bill are not built yet, so none
// happened.
int srv::TCheckOutRule::GetReCheckoutCount(const QString&, const QString&, const QString&) { return 0; }
int srv::TCheckOutRule::GetDeleteCheckoutCount(const QString&, const QString&, const QString&) { return 0; }

// The goods of one operator's checkouts: amount and takings per item.
Variant srv::TConsumeRule::GetGoodsSaleStatByUserId(const QString& aStartDate, const QString& aEndDate,
                                                    const QString& aShopID, const QString& aUserId) {
  const TPeriod p = PeriodOf(aStartDate, aEndDate, QString(), QString());
  QVariantList values{DbTime(Db(), p.start), DbTime(Db(), p.end)};
  QSqlQuery q = Db().Exec(
      QStringLiteral("SELECT c.F_GOODSID, MAX(g.F_NAME), ") + MoneySum(QStringLiteral("c.F_AMOUNT")) + QStringLiteral(", ") +
          MoneySum(QStringLiteral("c.F_GATHERINGSUM")) +
          QStringLiteral(" FROM T_CHECKOUT co "
                         "JOIN T_RECEIVE r ON r.F_CHECKOUTID = co.F_ID JOIN T_CONSUME c ON c.F_RECEIVEID = r.F_ID "
                         "JOIN T_GOODS g ON g.F_ID = c.F_GOODSID WHERE COALESCE(g.F_TIMEKEEPING, 0) = 0 AND "
                         "co.F_CHECKOUTDATETIME >= ? AND co.F_CHECKOUTDATETIME <= ? AND ") +
          ShopAndUser(QStringLiteral("co.F_SHOPID"), UnquotedList(NotNullText(aShopID)), QStringLiteral("co.F_USERID"), NotNullText(aUserId), values) +
          QStringLiteral(" GROUP BY c.F_GOODSID"),
      values);
  return SumsByKey(q, QStringLiteral("F_GOODSID"), QStringLiteral("F_GOODSNAME"));
}

// The vouchers that paid one operator's checkouts.
Variant srv::TConsumeRule::GetConsumeTicketByUserId(const QString& aStartDate, const QString& aEndDate,
                                                    const QString& aShopID, const QString& aUserId) {
  const TPeriod p = PeriodOf(aStartDate, aEndDate, QString(), QString());
  QVariantList values{DbTime(Db(), p.start), DbTime(Db(), p.end)};
  QSqlQuery q = Db().Exec(
      QStringLiteral("SELECT t.F_ID, t.F_TYPE, t.F_MONEY, co.F_ID FROM T_TICKET t JOIN T_CHECKOUT co ON co.F_ID = t.F_CHECKOUTID "
                     "WHERE co.F_CHECKOUTDATETIME >= ? AND co.F_CHECKOUTDATETIME <= ? AND ") +
          ShopAndUser(QStringLiteral("co.F_SHOPID"), UnquotedList(NotNullText(aShopID)), QStringLiteral("co.F_USERID"), NotNullText(aUserId), values),
      values);
  TPacketBuilder b;
  b.Text(QStringLiteral("F_ID"), 50).Text(QStringLiteral("F_TYPE"), 10).Money(QStringLiteral("F_MONEY"));
  b.Text(QStringLiteral("F_CHECKOUTID"), 30);
  while (q.next()) b.Row({Variant(TextAt(q, 0)), Variant(TextAt(q, 1)), Variant(MoneyAt(Db(), q, 2)), Variant(TextAt(q, 3))});
  return b.Packet();
}

// The bills checked out in the period.
Variant srv::TReceiveRule::GetRecByCheckOut(const QString& aStartDate, const QString& aEndDate, const QString& aShopID) {
  const TPeriod p = PeriodOf(aStartDate, aEndDate, QString(), QString());
  QVariantList values{DbTime(Db(), p.start), DbTime(Db(), p.end)};
  QSqlQuery q = Db().Exec(QStringLiteral("SELECT r.F_ID, r.F_ROOMID, r.F_HANDBRANDID, r.F_CHECKOUTID, r.F_PERSONAMOUNT, "
                                         "co.F_CHECKOUTDATETIME, co.F_USERID FROM T_RECEIVE r JOIN T_CHECKOUT co "
                                         "ON co.F_ID = r.F_CHECKOUTID WHERE co.F_CHECKOUTDATETIME >= ? AND "
                                         "co.F_CHECKOUTDATETIME <= ? AND ") +
                              InIds(QStringLiteral("co.F_SHOPID"), UnquotedList(NotNullText(aShopID)), values) +
                              QStringLiteral(" ORDER BY co.F_CHECKOUTDATETIME, r.F_ID"),
                          values);
  TPacketBuilder b;
  b.Text(QStringLiteral("F_ID"), 30).Text(QStringLiteral("F_ROOMID"), 10).Text(QStringLiteral("F_HANDBRANDID"), 20);
  b.Text(QStringLiteral("F_CHECKOUTID"), 30).Integer(QStringLiteral("F_PERSONAMOUNT"));
  b.DateTime(QStringLiteral("F_CHECKOUTDATETIME")).Text(QStringLiteral("F_USERID"), 20);
  while (q.next())
    b.Row({Variant(TextAt(q, 0)), Variant(TextAt(q, 1)), Variant(TextAt(q, 2)), Variant(TextAt(q, 3)),
           Variant(q.value(4).isNull() ? 0 : q.value(4).toInt()), DateAt(Db(), q, 5), Variant(TextAt(q, 6))});
  return b.Packet();
}

// Takings by category and subcategory of the items; of the operator's own
// checkouts unless aIsCanSeeAllUserReport.
Variant srv::TBusinessReportRule::GetReportForGoodsType(const QString& aStartDate, const QString& aEndDate,
                                                        const QString& aShopId, const QString& aUserId,
                                                        bool aIsCanSeeAllUserReport) {
  const TPeriod p = PeriodOf(aStartDate, aEndDate, QString(), QString());
  QVariantList values{DbTime(Db(), p.start), DbTime(Db(), p.end)};
  QSqlQuery q = Db().Exec(
      QStringLiteral("SELECT COALESCE(t.F_NAME, ''), COALESCE(t1.F_NAME, ''), ") + MoneySum(QStringLiteral("c.F_AMOUNT")) +
          QStringLiteral(", ") + MoneySum(QStringLiteral("c.F_GATHERINGSUM")) +
          QStringLiteral(" FROM T_CHECKOUT co "
                         "JOIN T_RECEIVE r ON r.F_CHECKOUTID = co.F_ID JOIN T_CONSUME c ON c.F_RECEIVEID = r.F_ID "
                         "LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID LEFT JOIN T_GOODSTYPE1 t1 ON t1.F_ID = g.F_GOODSTYPE1ID "
                         "LEFT JOIN T_GOODSTYPE t ON t.F_ID = g.F_GOODSTYPEID "
                         "WHERE co.F_CHECKOUTDATETIME >= ? AND co.F_CHECKOUTDATETIME <= ? AND ") +
          ShopAndUser(QStringLiteral("co.F_SHOPID"), UnquotedList(NotNullText(aShopId)), QStringLiteral("co.F_USERID"), aIsCanSeeAllUserReport ? QString() : NotNullText(aUserId), values) +
          QStringLiteral(" GROUP BY 1, 2"),
      values);
  // In name order, as the window lists them.
  std::map<std::pair<QString, QString>, std::pair<Currency, Currency>> sums;
  while (q.next()) {
    auto& s = sums[{TextAt(q, 0), TextAt(q, 1)}];
    s.first += MoneySumAt(q, 2);
    s.second += MoneySumAt(q, 3);
  }
  TPacketBuilder b;
  b.Text(QStringLiteral("F_GOODSTYPENAME"), 50).Text(QStringLiteral("F_GOODSTYPE1NAME"), 50);
  b.Money(QStringLiteral("F_AMOUNT")).Money(QStringLiteral("F_MONEY"));
  for (const auto& [k, s] : sums) b.Row({Variant(k.first), Variant(k.second), Variant(s.first), Variant(s.second)});
  return b.Packet();
}

namespace {

// The consumption lines a goods sales read counts.
enum class TGoodsLines {
  CheckedOut,      // of the bills checked out in the period (by checkout time)
  EnteredAll,      // entered in the period, checked out or not
  EnteredOpen,     // entered in the period, of bills not checked out yet
};

// FROM and WHERE of the lines of the period in the shops (and of the
// operator when aUserID is given), the values bound.
QString GoodsLinesFrom(TDatabase& db, TGoodsLines aLines, const QString& aStartDate, const QString& aEndDate,
                       const QString& aShopID, const QString& aUserID, QVariantList& aValues, bool aRoomArea = false) {
  const TPeriod p = PeriodOf(NotNullText(aStartDate), NotNullText(aEndDate), QString(), QString());
  aValues << DbTime(db, p.start) << DbTime(db, p.end);
  QString sql = QStringLiteral(
      "FROM T_CONSUME c JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID LEFT JOIN T_CHECKOUT co ON co.F_ID = r.F_CHECKOUTID "
      "LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID LEFT JOIN T_GOODSTYPE1 t1 ON t1.F_ID = g.F_GOODSTYPE1ID "
      "LEFT JOIN T_GOODSTYPE t ON t.F_ID = g.F_GOODSTYPEID ");
  // The room's area, for the reads by room area.
  if (aRoomArea) sql += QStringLiteral("LEFT JOIN T_ROOM rm ON rm.F_ID = r.F_ROOMID ");
  sql += QStringLiteral("WHERE ");
  switch (aLines) {
    case TGoodsLines::CheckedOut:
      sql += QStringLiteral("co.F_CHECKOUTDATETIME >= ? AND co.F_CHECKOUTDATETIME <= ? AND ");
      break;
    case TGoodsLines::EnteredAll:
      sql += QStringLiteral("c.F_ENTERDATETIME >= ? AND c.F_ENTERDATETIME <= ? AND ");
      break;
    case TGoodsLines::EnteredOpen:
      sql += QStringLiteral("c.F_ENTERDATETIME >= ? AND c.F_ENTERDATETIME <= ? AND co.F_ID IS NULL AND ");
      break;
  }
  return sql + ShopAndUser(QStringLiteral("r.F_SHOPID"), UnquotedList(NotNullText(aShopID)),
                           QStringLiteral("COALESCE(co.F_USERID, c.F_USERID)"), NotNullText(aUserID), aValues);
}

// One row per line: what the goods sales detail shows; only the first
// aRows in its order when aRows is not negative.
Variant GoodsSaleLines(TDatabase& db, TGoodsLines aLines, const QString& aStartDate, const QString& aEndDate,
                       const QString& aShopID, const QString& aUserID, bool aRoomArea = false, int aRows = -1) {
  static const std::vector<TColumn> plain = {
      {"F_GOODSTYPENAME", 'T', 50, "t.F_NAME"}, {"F_GOODSTYPE1ID", 'T', 10, "g.F_GOODSTYPE1ID"},
      {"F_GOODSTYPE1NAME", 'T', 50, "t1.F_NAME"}, {"F_GOODSTYPEID", 'T', 10, "g.F_GOODSTYPEID"},
      {"f_enterdatetime", 'D', 0, "c.F_ENTERDATETIME"}, {"F_DATETIME", 'D', 0, "co.F_CHECKOUTDATETIME"},
      {"F_GOODSID", 'T', 30, "c.F_GOODSID"}, {"F_GOODSNAME", 'T', 100, "g.F_NAME"}, {"F_PRICE", 'M', 0, "c.F_PRICE"},
      {"F_AMOUNT", 'M', 0, "c.F_AMOUNT"}, {"F_GATHERINGSUM", 'M', 0, "c.F_GATHERINGSUM"}, {"F_COST", 'M', 0, "c.F_COST"},
      {"F_ROOMID", 'T', 10, "r.F_ROOMID"}, {"F_SUM", 'M', 0, "c.F_PRICE * c.F_AMOUNT"},
      {"F_HANDBRANDID", 'T', 10, "r.F_HANDBRANDID"}, {"F_USERID", 'T', 50, "COALESCE(co.F_USERID, c.F_USERID)"}};
  static const std::vector<TColumn> withArea = [] {
    std::vector<TColumn> c = plain;
    c.push_back({"F_ROOMAREA", 'T', 50, "COALESCE(rm.F_ROOMAREANAME, '')"});
    return c;
  }();
  QVariantList values;
  QString sql = GoodsLinesFrom(db, aLines, aStartDate, aEndDate, aShopID, aUserID, values, aRoomArea) +
                QStringLiteral(" ORDER BY c.F_ENTERDATETIME, c.F_ID");
  if (aRows >= 0) {
    sql += QStringLiteral(" LIMIT ?");
    values << aRows;
  }
  return ReadRows(db, aRoomArea ? withArea : plain, sql, values);
}

TGoodsLines GoodsLinesKind(int aLines) {
  switch (aLines) {
    case 0: return TGoodsLines::CheckedOut;
    case 1: return TGoodsLines::EnteredAll;
    case 2: return TGoodsLines::EnteredOpen;
    default: throw EApplyError(QStringLiteral("产品消费明细的行类别[%1]无效").arg(aLines));
  }
}

// One row per item (per item and price with option 2, "合并相同项目分离
//单价"), summed in the statement, the largest takings first.
Variant GoodsSaleStat(TDatabase& db, TGoodsLines aLines, const QString& aStartDate, const QString& aEndDate,
                      const QString& aShopID, int aOption, bool aRoomArea = false) {
  const bool byPrice = aOption == 2;
  QVariantList values;
  QSqlQuery q;
  if (aLines != TGoodsLines::EnteredOpen && !aRoomArea) {
    // From the day sums and the lines of the period's ends.
    QString sql = QStringLiteral("SELECT NULLIF(s.F_GOODSID, ''), MAX(g.F_NAME), MAX(g.F_GOODSTYPEID), MAX(g.F_GOODSTYPE1ID), "
                                 "MAX(t1.F_NAME), MAX(t.F_NAME), %1, SUM(s.F_AMOUNT), SUM(s.F_SUM), SUM(s.F_GATHERINGSUM), "
                                 "SUM(s.F_PROFIT) FROM ")
                      .arg(byPrice ? QStringLiteral("s.F_PRICE") : QStringLiteral("MAX(s.F_PRICE)"));
    sql += DayShares(db, aLines == TGoodsLines::CheckedOut ? GoodsDaySums : EntryDaySums, PeriodOf(NotNullText(aStartDate), NotNullText(aEndDate), QString(), QString()), nullptr,
                     values);
    sql += QStringLiteral(" LEFT JOIN T_GOODS g ON g.F_ID = s.F_GOODSID LEFT JOIN T_GOODSTYPE1 t1 ON t1.F_ID = g.F_GOODSTYPE1ID "
                          "LEFT JOIN T_GOODSTYPE t ON t.F_ID = g.F_GOODSTYPEID WHERE ") +
           InIds(QStringLiteral("s.F_BILLSHOPID"), UnquotedList(NotNullText(aShopID)), values) +
           QStringLiteral(" GROUP BY s.F_GOODSID") + (byPrice ? QStringLiteral(", s.F_PRICE") : QString()) +
           QStringLiteral(" ORDER BY 10 DESC, 1");
    q = db.Exec(sql, values);
  } else {
    const QString from = GoodsLinesFrom(db, aLines, aStartDate, aEndDate, aShopID, QString(), values, aRoomArea);
    const QString area = QStringLiteral("COALESCE(rm.F_ROOMAREANAME, '')");
    q = db.Exec(
        QStringLiteral("SELECT c.F_GOODSID, MAX(g.F_NAME), MAX(g.F_GOODSTYPEID), MAX(g.F_GOODSTYPE1ID), MAX(t1.F_NAME), "
                       "MAX(t.F_NAME), %1, %2, %3, %4, %5%6 ")
                .arg(byPrice ? QStringLiteral("c.F_PRICE") : QStringLiteral("MAX(c.F_PRICE)"), MoneySum(QStringLiteral("c.F_AMOUNT")),
                     MoneySum(QStringLiteral("c.F_PRICE * c.F_AMOUNT")), MoneySum(QStringLiteral("c.F_GATHERINGSUM")),
                     GrossProfitSum(db), aRoomArea ? QStringLiteral(", ") + area : QString()) +
            from + QStringLiteral(" GROUP BY c.F_GOODSID") + (byPrice ? QStringLiteral(", c.F_PRICE") : QString()) +
            (aRoomArea ? QStringLiteral(", ") + area : QString()) + QStringLiteral(" ORDER BY 10 DESC, c.F_GOODSID") +
            (aRoomArea ? QStringLiteral(", 12") : QString()),
        values);
  }
  TPacketBuilder b;
  b.Text(QStringLiteral("F_GOODSID"), 30).Text(QStringLiteral("F_GOODSNAME"), 100).Money(QStringLiteral("F_AMOUNT"));
  b.Money(QStringLiteral("F_MONEY")).Text(QStringLiteral("F_GOODSTYPEID"), 10).Text(QStringLiteral("F_GOODSTYPE1ID"), 10);
  b.Text(QStringLiteral("F_GOODSTYPE1NAME"), 50).Text(QStringLiteral("F_GOODSTYPENAME"), 50).Money(QStringLiteral("F_PRICE"));
  b.Money(QStringLiteral("F_SUM")).Money(QStringLiteral("F_GATHERINGSUM")).Money(QStringLiteral("F_GrossProfit"));
  if (aRoomArea) b.Text(QStringLiteral("F_ROOMAREA"), 50);
  while (q.next()) {
    const Currency taking = MoneySumAt(q, 9);
    std::vector<Variant> row{Variant(TextAt(q, 0)), Variant(TextAt(q, 1)), Variant(MoneySumAt(q, 7)), Variant(taking),
                             Variant(TextAt(q, 2)), Variant(TextAt(q, 3)), Variant(TextAt(q, 4)), Variant(TextAt(q, 5)),
                             Variant(MoneyAt(db, q, 6)), Variant(MoneySumAt(q, 8)), Variant(taking),
                             Variant(MoneySumAt(q, 10))};
    if (aRoomArea) row.push_back(Variant(TextAt(q, 11)));
    b.Row(row);
  }
  return b.Packet();
}

}  // namespace

// Goods sold in the period, by item: by checkout time (A) or, when
// aIsShowAllNoCheckout, every line entered in the period, checked out or not.
Variant srv::TConsumeRule::GetGoodsSaleStatA(const QString& aStartDate, const QString& aEndDate, const QString& aShopID,
                                             int aOption) {
  return GoodsSaleStat(Db(), TGoodsLines::CheckedOut, aStartDate, aEndDate, aShopID, aOption);
}

Variant srv::TConsumeRule::GetGoodsSaleStat(const QString& aStartDate, const QString& aEndDate, const QString& aShopID,
                                            bool aIsShowAllNoCheckout, int aOption) {
  return GoodsSaleStat(Db(), aIsShowAllNoCheckout ? TGoodsLines::EnteredAll : TGoodsLines::CheckedOut, aStartDate,
                       aEndDate, aShopID, aOption);
}

Variant srv::TConsumeRule::GetGoodsSaleFilterDetailA(const QString& aStartDate, const QString& aEndDate,
                                                     const QString& aShopID, const QString& aUserID) {
  return GoodsSaleLines(Db(), TGoodsLines::CheckedOut, aStartDate, aEndDate, aShopID, aUserID);
}

Variant srv::TConsumeRule::GetGoodsSaleFilterDetail(const QString& aStartDate, const QString& aEndDate,
                                                    const QString& aShopID, bool aIsShowAllNoCheckout,
                                                    const QString& aUserID) {
  return GoodsSaleLines(Db(), aIsShowAllNoCheckout ? TGoodsLines::EnteredAll : TGoodsLines::CheckedOut, aStartDate,
                        aEndDate, aShopID, aUserID);
}

// The lines of the bills not checked out yet, entered in the period.
Variant srv::TConsumeRule::GetGoodsSaleDetail(const QString& aStartDate, const QString& aEndDate, const QString& aShopID,
                                              const QString& aUserID) {
  return GoodsSaleLines(Db(), TGoodsLines::EnteredOpen, aStartDate, aEndDate, aShopID, aUserID);
}

// The same reads with the room area of each line (or total).
Variant srv::TConsumeRule::GetGoodsSaleStatAWithRoomArea(const QString& aStartDate, const QString& aEndDate,
                                                         const QString& aShopID) {
  return GoodsSaleStat(Db(), TGoodsLines::CheckedOut, aStartDate, aEndDate, aShopID, 0, true);
}

Variant srv::TConsumeRule::GetGoodsSaleStatWithRoomArea(const QString& aStartDate, const QString& aEndDate,
                                                        const QString& aShopID, bool aIsShowAllNoCheckout) {
  return GoodsSaleStat(Db(), aIsShowAllNoCheckout ? TGoodsLines::EnteredAll : TGoodsLines::CheckedOut, aStartDate,
                       aEndDate, aShopID, 0, true);
}

Variant srv::TConsumeRule::GetGoodsSaleFilterDetailAWithRoomArea(const QString& aStartDate, const QString& aEndDate,
                                                                 const QString& aShopID, const QString& aUserID) {
  return GoodsSaleLines(Db(), TGoodsLines::CheckedOut, aStartDate, aEndDate, aShopID, aUserID, true);
}

Variant srv::TConsumeRule::GetGoodsSaleFilterDetailWithRoomArea(const QString& aStartDate, const QString& aEndDate,
                                                                const QString& aShopID, bool aIsShowAllNoCheckout,
                                                                const QString& aUserID) {
  return GoodsSaleLines(Db(), aIsShowAllNoCheckout ? TGoodsLines::EnteredAll : TGoodsLines::CheckedOut, aStartDate,
                        aEndDate, aShopID, aUserID, true);
}

Variant srv::TConsumeRule::GetGoodsSaleDetailWithRoomArea(const QString& aStartDate, const QString& aEndDate,
                                                          const QString& aShopID, const QString& aUserID) {
  return GoodsSaleLines(Db(), TGoodsLines::EnteredOpen, aStartDate, aEndDate, aShopID, aUserID, true);
}

// The first aRows lines of a goods sales detail in its order (entry time,
// then id): aLines 0 those of GetGoodsSaleFilterDetailA, 1 those of
// GetGoodsSaleFilterDetail with aIsShowAllNoCheckout, 2 those of
// GetGoodsSaleDetail; with the room area as the room-area reads give it.
Variant srv::TConsumeRule::GetGoodsSaleDetailHead(const QString& aStartDate, const QString& aEndDate,
                                                  const QString& aShopID, int aLines, const QString& aUserID,
                                                  bool aRoomArea, int aRows) {
  return GoodsSaleLines(Db(), GoodsLinesKind(aLines), aStartDate, aEndDate, aShopID, aUserID, aRoomArea,
                        std::max(aRows, 0));
}

// The footer of the same lines read whole: F_COUNT and the sums of
// F_AMOUNT, F_SUM, F_GATHERINGSUM and F_GrossProfit ((price - cost) times
// amount) as the window adds them up; without an operator the checked-out
// or entered lines' whole days from the day sums.
Variant srv::TConsumeRule::GetGoodsSaleDetailSums(const QString& aStartDate, const QString& aEndDate,
                                                  const QString& aShopID, int aLines, const QString& aUserID) {
  const TGoodsLines lines = GoodsLinesKind(aLines);
  QVariantList values;
  QString sql;
  if (lines != TGoodsLines::EnteredOpen && NotNullText(aUserID).isEmpty()) {
    sql = QStringLiteral("SELECT SUM(s.F_ROWS), SUM(s.F_AMOUNT), SUM(s.F_SUM), SUM(s.F_GATHERINGSUM), SUM(s.F_PROFIT) FROM ") +
          DayShares(Db(), lines == TGoodsLines::CheckedOut ? GoodsDaySums : EntryDaySums,
                    PeriodOf(NotNullText(aStartDate), NotNullText(aEndDate), QString(), QString()), nullptr, values) +
          QStringLiteral(" WHERE ") + InIds(QStringLiteral("s.F_BILLSHOPID"), UnquotedList(NotNullText(aShopID)), values);
  } else {
    const QString from = GoodsLinesFrom(Db(), lines, aStartDate, aEndDate, aShopID, aUserID, values);
    sql = QStringLiteral("SELECT COUNT(*), ") + MoneySum(QStringLiteral("COALESCE(c.F_AMOUNT, 0)")) + QStringLiteral(", ") +
          MoneySum(QStringLiteral("COALESCE(c.F_PRICE * c.F_AMOUNT, 0)")) + QStringLiteral(", ") +
          MoneySum(QStringLiteral("COALESCE(c.F_GATHERINGSUM, 0)")) + QStringLiteral(", ") +
          GrossProfitSum(Db()) + u' ' + from;
  }
  QSqlQuery q = Db().Exec(sql, values);
  return FooterSums(q, {"F_AMOUNT", "F_SUM", "F_GATHERINGSUM", "F_GrossProfit"});
}

// Recharges by card type: count, paid and credited.
Variant srv::TSupplementRule::GetSupplementCardType(const QString& aStartDate, const QString& aEndDate,
                                                    const QString& aShopID, const QString& aUserID) {
  const TPeriod p = PeriodOf(aStartDate, aEndDate, QString(), QString());
  QVariantList values{DbTime(Db(), p.start), DbTime(Db(), p.end)};
  QSqlQuery q = Db().Exec(
      QStringLiteral("SELECT COALESCE(s.F_CARDTYPEID, m.F_CARDTYPEID, ''), COALESCE(k.F_NAME, ''), COUNT(*), ") +
          MoneySum(QStringLiteral("s.F_MONEY")) + QStringLiteral(", ") + MoneySum(QStringLiteral("s.F_FACTMONEY")) +
          QStringLiteral(" FROM T_SUPPLEMENT s LEFT JOIN T_CLIENT m ON m.F_ID = s.F_CLIENTID "
                         "LEFT JOIN T_CARDTYPE k ON k.F_ID = COALESCE(s.F_CARDTYPEID, m.F_CARDTYPEID) "
                         "WHERE s.F_DATETIME >= ? AND s.F_DATETIME <= ? AND ") +
          ShopAndUser(QStringLiteral("s.F_SHOPID"), UnquotedList(NotNullText(aShopID)), QStringLiteral("s.F_USERID"), NotNullText(aUserID), values) +
          QStringLiteral(" GROUP BY 1, 2"),
      values);
  std::map<QString, std::tuple<QString, int, Currency, Currency>> sums;
  while (q.next()) {
    auto& s = sums[TextAt(q, 0)];
    std::get<0>(s) = TextAt(q, 1);
    std::get<1>(s) += q.value(2).toInt();
    std::get<2>(s) += MoneySumAt(q, 3);
    std::get<3>(s) += MoneySumAt(q, 4);
  }
  TPacketBuilder b;
  b.Text(QStringLiteral("F_CARDTYPEID"), 10).Text(QStringLiteral("F_CARDTYPENAME"), 50).Integer(QStringLiteral("F_COUNT"));
  b.Money(QStringLiteral("F_MONEY")).Money(QStringLiteral("F_FACTMONEY"));
  for (const auto& [id, s] : sums)
    b.Row({Variant(id), Variant(std::get<0>(s)), Variant(std::get<1>(s)), Variant(std::get<2>(s)), Variant(std::get<3>(s))});
  return b.Packet();
}

// The vouchers that paid the period's checkouts, one row each.
Variant srv::TTicketRule::GetCheckoutTicketDetailReport(const QString& aStartDate, const QString& aEndDate,
                                                        const QString& aShopID, const QString& aUserID) {
  const TPeriod p = PeriodOf(aStartDate, aEndDate, QString(), QString());
  QVariantList values{DbTime(Db(), p.start), DbTime(Db(), p.end)};
  QSqlQuery q = Db().Exec(
      QStringLiteral("SELECT t.F_ID, t.F_TYPE, t.F_MONEY, co.F_ID, co.F_CHECKOUTDATETIME, co.F_USERID FROM T_TICKET t "
                     "JOIN T_CHECKOUT co ON co.F_ID = t.F_CHECKOUTID WHERE co.F_CHECKOUTDATETIME >= ? AND "
                     "co.F_CHECKOUTDATETIME <= ? AND ") +
          ShopAndUser(QStringLiteral("co.F_SHOPID"), UnquotedList(NotNullText(aShopID)), QStringLiteral("co.F_USERID"), NotNullText(aUserID), values) +
          QStringLiteral(" ORDER BY co.F_CHECKOUTDATETIME, t.F_ID"),
      values);
  TPacketBuilder b;
  b.Text(QStringLiteral("F_ID"), 50).Text(QStringLiteral("F_TYPE"), 10).Money(QStringLiteral("F_MONEY"));
  b.Text(QStringLiteral("F_CHECKOUTID"), 30).Text(QStringLiteral("F_CHECKOUTDATETIME"), 20).Text(QStringLiteral("F_USERID"), 50);
  while (q.next())
    b.Row({Variant(TextAt(q, 0)), Variant(TextAt(q, 1)), Variant(MoneyAt(Db(), q, 2)), Variant(TextAt(q, 3)),
           Variant(DateAt(Db(), q, 4).toDateTime().toString()), Variant(TextAt(q, 5))});
  return b.Packet();
}

// Settlement between the shops of a chain: a shop holds the stored value of
// the cards it issued, so the stored value its cards spent in another shop
// and the money another shop took for recharging them move between the two.
// One row per shop: 应收 what the others owe it, 应付 what it owes them.
Variant srv::TBusinessReportRule::GetShopCheckOutReport(const QString& aStartDate, const QString& aEndDate) {
  const TPeriod p = PeriodOf(NotNullText(aStartDate), NotNullText(aEndDate), QString(), QString());
  struct TShare {
    Currency spentHere, spentElsewhere, rechargedHere, rechargedElsewhere;
  };
  std::map<QString, TShare> shares;
  const std::map<QString, QString> names = ShopNames(Db());
  for (const auto& [id, name] : names) shares[id];
  // (shop of the money, shop of the card, sum)
  auto pairs = [&](const QString& aSql, Currency TShare::*aHere, Currency TShare::*aElsewhere) {
    QSqlQuery q = Db().Exec(aSql, {DbTime(Db(), p.start), DbTime(Db(), p.end), Stored});
    while (q.next()) {
      const Currency sum = MoneySumAt(q, 2);
      shares[TextAt(q, 0)].*aHere += sum;
      shares[TextAt(q, 1)].*aElsewhere += sum;
    }
  };
  pairs(QStringLiteral("SELECT co.F_SHOPID, m.F_SHOPID, ") + MoneySum(QStringLiteral("pay.F_GATHERING")) +
            QStringLiteral(" FROM T_CHECKOUTPAYMENT pay JOIN T_CHECKOUT co ON co.F_ID = pay.F_CHECKOUTID "
                           "JOIN T_CLIENT m ON m.F_ID = co.F_CLIENTID WHERE co.F_CHECKOUTDATETIME >= ? AND "
                           "co.F_CHECKOUTDATETIME <= ? AND pay.F_TYPE = ? AND m.F_SHOPID <> co.F_SHOPID "
                           "GROUP BY co.F_SHOPID, m.F_SHOPID"),
        &TShare::spentHere, &TShare::spentElsewhere);
  pairs(QStringLiteral("SELECT s.F_SHOPID, m.F_SHOPID, ") + MoneySum(QStringLiteral("s.F_MONEY")) +
            QStringLiteral(" FROM T_SUPPLEMENT s JOIN T_CLIENT m ON m.F_ID = s.F_CLIENTID WHERE s.F_DATETIME >= ? AND "
                           "s.F_DATETIME <= ? AND COALESCE(s.F_PAYMENT, '') <> ? AND m.F_SHOPID <> s.F_SHOPID "
                           "GROUP BY s.F_SHOPID, m.F_SHOPID"),
        &TShare::rechargedHere, &TShare::rechargedElsewhere);
  TPacketBuilder b;
  b.Text(QStringLiteral("店号"), 10).Text(QStringLiteral("店名"), 50);
  for (const char* f : {"他店卡本店消费", "本店卡他店消费", "他店卡本店充值", "本店卡他店充值", "应收", "应付", "结算"})
    b.Money(QString::fromUtf8(f));
  for (const auto& [id, s] : shares) {
    if (id.isEmpty()) continue;
    const Currency owed = s.spentHere + s.rechargedElsewhere, owes = s.spentElsewhere + s.rechargedHere;
    const auto name = names.find(id);
    b.Row({Variant(id), Variant(name == names.end() ? QString() : name->second), Variant(s.spentHere),
           Variant(s.spentElsewhere), Variant(s.rechargedHere), Variant(s.rechargedElsewhere), Variant(owed), Variant(owes),
           Variant(owed - owes)});
  }
  return b.Packet();
}

namespace {

// The consumption detail: the checked-out lines of the period (by checkout
// time) in the shops, of one operator's checkouts when aUserID is given.
// The lines' FROM and WHERE, their values bound; with aLookups the tables
// of the lines' names and numbers, each joined on its primary key (so the
// lines are the same rows without them).
QString ConsumeLinesFrom(TDatabase& db, const QString& aStartDate, const QString& aEndDate, const QString& aShopID,
                         const QString& aUserID, bool aLookups, QVariantList& values) {
  const TPeriod p = PeriodOf(NotNullText(aStartDate), NotNullText(aEndDate), QString(), QString());
  values << DbTime(db, p.start) << DbTime(db, p.end);
  return QStringLiteral("FROM T_CHECKOUT co JOIN T_RECEIVE r ON r.F_CHECKOUTID = co.F_ID JOIN T_CONSUME c ON c.F_RECEIVEID = r.F_ID ") +
         (aLookups ? QStringLiteral(
                         "LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID LEFT JOIN T_UNIT u ON u.F_ID = g.F_UNITID "
                         "LEFT JOIN T_GOODSTYPE1 t1 ON t1.F_ID = g.F_GOODSTYPE1ID LEFT JOIN T_GOODSTYPE t ON t.F_ID = g.F_GOODSTYPEID "
                         "LEFT JOIN T_CLIENT m ON m.F_ID = co.F_CLIENTID LEFT JOIN T_CARDTYPE k ON k.F_ID = m.F_CARDTYPEID "
                         "LEFT JOIN T_HANDBRAND hb ON hb.F_ID = r.F_HANDBRANDID LEFT JOIN T_ROOM rm ON rm.F_ID = r.F_ROOMID "
                         "LEFT JOIN T_WORKER mw ON mw.F_ARCHIVESID = c.F_MINISTERID ")
                   : QString()) +
         QStringLiteral("WHERE co.F_CHECKOUTDATETIME >= ? AND co.F_CHECKOUTDATETIME <= ? AND ") +
         ShopAndUser(QStringLiteral("co.F_SHOPID"), UnquotedList(NotNullText(aShopID)), QStringLiteral("co.F_USERID"),
                     NotNullText(aUserID), values);
}

Variant ConsumeLines(TDatabase& db, const QString& aStartDate, const QString& aEndDate, const QString& aShopID,
                     const QString& aUserID) {
  static const std::vector<TColumn> columns = {
      {"F_CHECKOUTID", 'T', 30, "co.F_ID"}, {"F_STARTDATETIME", 'D', 0, "c.F_STARTDATETIME"},
      {"F_ENDDATETIME", 'D', 0, "c.F_ENDDATETIME"}, {"F_DATETIME", 'D', 0, "co.F_CHECKOUTDATETIME"},
      {"F_RECEIVEID", 'T', 50, "c.F_RECEIVEID"}, {"F_GOODSNAME", 'T', 100, "g.F_NAME"},
      {"F_OLDPRICE", 'M', 0, "c.F_OLDPRICE"}, {"F_PRICE", 'M', 0, "c.F_PRICE"}, {"F_AMOUNT", 'M', 0, "c.F_AMOUNT"},
      {"F_SUM", 'M', 0, "c.F_PRICE * c.F_AMOUNT"}, {"F_ISPRESENT", 'I', 0, "c.F_ISPRESENT"},
      {"F_TIMEMEMBERID", 'T', 50, "c.F_TIMEMEMBERID"}, {"F_CANREBATE", 'I', 0, "c.F_CANREBATE"},
      {"F_REBATE", 'M', 0, "c.F_REBATE"}, {"F_ISTIME", 'I', 0, "c.F_ISTIME"}, {"F_ISPROMOTION", 'I', 0, "c.F_ISPROMOTION"},
      {"F_ISTOGO", 'I', 0, "c.F_ISTOGO"}, {"F_HANDBRANDID", 'T', 20, "r.F_HANDBRANDID"}, {"F_ROOMID", 'T', 10, "r.F_ROOMID"},
      {"F_REMARK", 'T', 250, "c.F_REMARK"}, {"F_USERID", 'T', 50, "c.F_USERID"}, {"F_SHOPID", 'T', 10, "co.F_SHOPID"},
      {"F_GOODSID", 'T', 30, "c.F_GOODSID"}, {"F_ID", 'T', 50, "c.F_ID"}, {"F_COST", 'M', 0, "c.F_COST"},
      {"F_CLIENTREBATE", 'M', 0, "c.F_CLIENTREBATE"}, {"F_CLIENTGOODSREBATE", 'M', 0, "c.F_CLIENTGOODSREBATE"},
      {"F_PROMOTIONREBATE", 'M', 0, "c.F_PROMOTIONREBATE"}, {"F_CHECKOUTREBATE", 'M', 0, "c.F_CHECKOUTREBATE"},
      {"F_GATHERINGSUM", 'M', 0, "c.F_GATHERINGSUM"}, {"F_OLDSUM", 'M', 0, "c.F_OLDSUM"},
      {"F_RECEIVABLESUM", 'M', 0, "c.F_RECEIVABLESUM"}, {"F_WORKERDEDUCT", 'T', 200, "c.F_WORKERDEDUCT"},
      {"F_CLIENTID", 'T', 20, "co.F_CLIENTID"}, {"F_UNITNAME", 'T', 50, "u.F_NAME"},
      {"F_GOODSTYPE1NAME", 'T', 50, "t1.F_NAME"}, {"F_GOODSTYPENAME", 'T', 50, "t.F_NAME"},
      {"f_turnremark", 'T', 200, "c.F_TURNREMARK"}, {"F_STARTTIMES", 'M', 0, "g.F_STARTTIMES"},
      {"f_ministerid", 'T', 10, "c.F_MINISTERID"}, {"F_PRACTICESUM", 'M', 0, "c.F_GATHERINGSUM - c.F_TICKETMONEY"},
      {"F_HANDWORKID", 'T', 50, "co.F_HANDWORKID"}, {"F_GOODSTYPEID", 'T', 10, "g.F_GOODSTYPEID"},
      {"F_ISNAMED", 'I', 0, "(SELECT MAX(cw.F_ISNAMED) FROM T_CONSUMEWORKER cw WHERE cw.F_CONSUMEID = c.F_ID)"},
      {"F_ISADDCLOCK", 'I', 0, "c.F_ISADDCLOCK"}, {"F_CARDNAME", 'T', 50, "k.F_NAME"},
      {"F_TICKETMONEY", 'M', 0, "c.F_TICKETMONEY"}, {"F_HANDBRANDSHOWID", 'T', 10, "hb.F_SHOWID"},
      {"F_ROOMSHOWID", 'T', 10, "rm.F_SHOWID"}, {"F_GOODSSHOWID", 'T', 30, "g.F_ShowID"},
      {"F_MINISTERSHOWID", 'T', 10, "mw.F_ID"}};
  QVariantList values;
  const QString sql = ConsumeLinesFrom(db, aStartDate, aEndDate, aShopID, aUserID, true, values) +
                      QStringLiteral(" ORDER BY co.F_CHECKOUTDATETIME, co.F_ID, c.F_ID");
  return ReadRows(db, columns, sql, values);
}

}  // namespace

Variant srv::TConsumeRule::GetVByDate(const QString& aStartDate, const QString& aEndDate, const QString& aShopID) {
  return ConsumeLines(Db(), aStartDate, aEndDate, aShopID, QString());
}

Variant srv::TConsumeRule::GetVByDateUserID(const QString& aStartDate, const QString& aEndDate, const QString& aShopID,
                                            const QString& aUserID) {
  return ConsumeLines(Db(), aStartDate, aEndDate, aShopID, aUserID);
}

// The consumption detail's footer over the lines of GetVByDate (aUserID
// empty) or GetVByDateUserID: their count and the sums of the money columns
// as the window adds them up, F_GoodsCost each line's cost times amount in
// ten-thousandths rounded half to even as the workstation computes it; the
// whole days from the day sums, the ends of the period from the lines.
Variant srv::TConsumeRule::GetVByDateSums(const QString& aStartDate, const QString& aEndDate, const QString& aShopID,
                                          const QString& aUserID) {
  static const TDaySums lineSums{"T_CONSUMELINESUM", "V_CONSUMELINESHARE",
                                 "F_SHOPID, F_USERID, F_SUM, F_COST, F_GATHERINGSUM, F_PRACTICESUM, F_AMOUNT, "
                                 "F_TICKETMONEY, F_OLDPRICE, F_PRICE"};
  QVariantList values;
  const TPeriod p = PeriodOf(NotNullText(aStartDate), NotNullText(aEndDate), QString(), QString());
  QString sql = QStringLiteral(
                    "SELECT SUM(s.F_ROWS), SUM(s.F_SUM), SUM(s.F_COST), SUM(s.F_GATHERINGSUM), SUM(s.F_PRACTICESUM), "
                    "SUM(s.F_AMOUNT), SUM(s.F_TICKETMONEY), SUM(s.F_OLDPRICE), SUM(s.F_PRICE) FROM ") +
                DayShares(Db(), lineSums, p, nullptr, values);
  sql += QStringLiteral(" WHERE ") + ShopAndUser(QStringLiteral("s.F_SHOPID"), UnquotedList(NotNullText(aShopID)),
                                                 QStringLiteral("s.F_USERID"), NotNullText(aUserID), values);
  QSqlQuery q = Db().Exec(sql, values);
  return FooterSums(q, {"F_SUM", "F_GoodsCost", "F_GATHERINGSUM", "F_PRACTICESUM", "F_AMOUNT", "F_TICKETMONEY",
                        "F_OLDPRICE", "F_PRICE"});
}

// Per room of the shops, in shop and room order: the receptions of the
// period (times used), their guests, the guests per day of the period and
// the guests per seat and day in percent.
Variant srv::TReceiveRule::GetUsagByRoomID(const QString& aShopID, const QString& aStartDate, const QString& aEndDate) {
  const TPeriod p = PeriodOf(NotNullText(aStartDate), NotNullText(aEndDate), QString(), QString());
  QVariantList values{DbTime(Db(), p.start), DbTime(Db(), p.end)};
  QSqlQuery q = Db().Exec(
      QStringLiteral("SELECT rm.F_SHOPID, rm.F_SHOWID, COUNT(r.F_ID), SUM(COALESCE(r.F_PERSONAMOUNT, 1)), rm.F_ID, "
                     "rm.F_AMOUNT FROM T_ROOM rm LEFT JOIN T_RECEIVE r ON r.F_ROOMID = rm.F_ID AND r.F_DATETIME >= ? "
                     "AND r.F_DATETIME <= ? WHERE ") +
          InIds(QStringLiteral("rm.F_SHOPID"), UnquotedList(NotNullText(aShopID)), values) +
          QStringLiteral(" GROUP BY rm.F_SHOPID, rm.F_SHOWID, rm.F_ID, rm.F_AMOUNT ORDER BY rm.F_SHOPID, rm.F_SHOWID, rm.F_ID"),
      values);
  // The calendar days the period touches, at least one.
  const double days = std::max(1.0, std::floor(p.end.value()) - std::floor(p.start.value()) + 1);
  TPacketBuilder b;
  b.Text(QStringLiteral("F_SHOPID"), 10).Text(QStringLiteral("F_ShowID"), 10).Integer(QStringLiteral("F_Count"));
  b.Integer(QStringLiteral("F_Amount")).Text(QStringLiteral("F_ROOMID"), 10).Double(QStringLiteral("F_AVGAmount"));
  b.Integer(QStringLiteral("F_ROOMAMOUNT")).Double(QStringLiteral("F_SEATINGRATE"));
  while (q.next()) {
    const int used = q.value(2).toInt();
    const int guests = used == 0 ? 0 : q.value(3).toInt();
    const int seats = q.value(5).isNull() ? 0 : q.value(5).toInt();
    b.Row({Variant(TextAt(q, 0)), Variant(TextAt(q, 1)), Variant(used), Variant(guests), Variant(TextAt(q, 4)),
           Variant(guests / days), Variant(seats), Variant(seats > 0 ? guests * 100.0 / (seats * days) : 0.0)});
  }
  return b.Packet();
}

namespace {

// The checkouts and recharges of the period of members whose card belongs
// to one side of the shop list while the bill or the recharge was made on
// the other: members of the listed shops in other shops (aMembersOfShops)
// or members of other shops in the listed shops. A checkout carries its
// amounts and the member's actual discount, a recharge its paid and
// credited amounts as the top-up columns.
Variant CrossShopConsume(TDatabase& db, const QString& aStartDate, const QString& aEndDate, const QString& aShopID,
                         bool aMembersOfShops) {
  static const std::vector<TColumn> columns = {
      {"F_DATETIME", 'D', 0, "x.F_DATETIME"}, {"F_TYPE", 'T', 4, "x.F_TYPE"},
      {"F_CLIENTID", 'T', 20, "x.F_CLIENTID"}, {"F_NAME", 'T', 50, "m.F_NAME"},
      {"F_CLIENTSHOPID", 'T', 10, "m.F_SHOPID"}, {"F_CLIENTSHOPNAME", 'T', 50, "ms.F_NAME"},
      {"F_MONEY", 'M', 0, "x.F_MONEY"}, {"F_CANCOSTMONEY", 'M', 0, "x.F_CANCOSTMONEY"},
      {"F_USERID", 'T', 50, "x.F_USERID"}, {"F_SHOPID", 'T', 10, "x.F_SHOPID"}, {"F_SHOPNAME", 'T', 50, "cs.F_NAME"},
      {"F_ID", 'T', 30, "x.F_ID"}, {"F_REBATE", 'M', 0, "x.F_REBATE"},
      {"F_CLIENTCANCOSTMONEY", 'M', 0, "m.F_CANCOSTMONEY"}, {"F_ADDSUPPLEMENTMONEY", 'M', 0, "x.F_ADDSUPPLEMENTMONEY"},
      {"F_ADDFACTSUPPLEMENTMONEY", 'M', 0, "x.F_ADDFACTSUPPLEMENTMONEY"}};
  const TPeriod p = PeriodOf(NotNullText(aStartDate), NotNullText(aEndDate), QString(), QString());
  QVariantList values{QStringLiteral("消费"), Stored, DbTime(db, p.start), DbTime(db, p.end),
                      QStringLiteral("充值"), DbTime(db, p.start), DbTime(db, p.end)};
  const QStringList shops = UnquotedList(NotNullText(aShopID));
  const QString member = QStringLiteral("m.F_SHOPID"), bill = QStringLiteral("x.F_SHOPID");
  QString where = InIds(aMembersOfShops ? member : bill, shops, values);
  where += QStringLiteral(" AND NOT (") + InIds(aMembersOfShops ? bill : member, shops, values) + u')';
  return ReadRows(
      db, columns,
      QStringLiteral(
          "FROM (SELECT co.F_CHECKOUTDATETIME AS F_DATETIME, CAST(? AS VARCHAR(4)) AS F_TYPE, co.F_CLIENTID AS F_CLIENTID, "
          "co.F_GATHERINGSUM AS F_MONEY, (SELECT SUM(pay.F_GATHERING) FROM T_CHECKOUTPAYMENT pay "
          "WHERE pay.F_CHECKOUTID = co.F_ID AND pay.F_TYPE = ?) AS F_CANCOSTMONEY, co.F_USERID AS F_USERID, "
          "co.F_SHOPID AS F_SHOPID, co.F_ID AS F_ID, co.F_CLIENTREBATE AS F_REBATE, "
          "CAST(NULL AS NUMERIC(18,4)) AS F_ADDSUPPLEMENTMONEY, CAST(NULL AS NUMERIC(18,4)) AS F_ADDFACTSUPPLEMENTMONEY "
          "FROM T_CHECKOUT co WHERE co.F_CHECKOUTDATETIME >= ? AND co.F_CHECKOUTDATETIME <= ? "
          "UNION ALL SELECT s.F_DATETIME, CAST(? AS VARCHAR(4)), s.F_CLIENTID, NULL, NULL, s.F_USERID, s.F_SHOPID, s.F_ID, "
          "NULL, s.F_MONEY, s.F_FACTMONEY FROM T_SUPPLEMENT s WHERE s.F_DATETIME >= ? AND s.F_DATETIME <= ?) x "
          "JOIN T_CLIENT m ON m.F_ID = x.F_CLIENTID LEFT JOIN T_SHOP ms ON ms.F_ID = m.F_SHOPID "
          "LEFT JOIN T_SHOP cs ON cs.F_ID = x.F_SHOPID WHERE ") +
          where + QStringLiteral(" ORDER BY x.F_DATETIME, x.F_ID"),
      values);
}

}  // namespace

Variant srv::TClientRule::GetVClientConsumeIsShopID(const QString& aStartDate, const QString& aEndDate,
                                                    const QString& aShopID) {
  return CrossShopConsume(Db(), aStartDate, aEndDate, aShopID, true);
}

Variant srv::TClientRule::GetVClientConsumeNotShopID(const QString& aStartDate, const QString& aEndDate,
                                                     const QString& aShopID) {
  return CrossShopConsume(Db(), aStartDate, aEndDate, aShopID, false);
}
