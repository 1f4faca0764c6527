// The takings reads of the report window and the cashier's hand-over
// (TBusinessReportRule; the reads of recharges, checkouts, lines, bills and
// vouchers it gathers are their owners' rules), from the saved checkouts,
// their payments and lines, and the recharges.
#include <algorithm>
#include <QSqlQuery>
#include <map>
#include <set>
#include <tuple>

#include "appserver/database.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/server_rule.h"
#include "srv/members/business_report_rule.h"

using namespace report_rows;

namespace {

// A bill paid by a prior checkout that is not yet its checkout; the open
// bills' index covers it.
const QString OpenPrior = QStringLiteral("(r.F_CHECKOUTID IS NULL OR r.F_CHECKOUTID = '')");

const QString Cash = QStringLiteral("现金"), Bank = QStringLiteral("银行卡"), StoredGift = QStringLiteral("储值卡赠送");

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

std::map<QString, QString> ShopNames(TDatabase& db) {
  std::map<QString, QString> names;
  QSqlQuery q = db.Exec(QStringLiteral("SELECT F_ID, F_NAME FROM T_SHOP"), {});
  while (q.next()) names[TextAt(q, 0)] = TextAt(q, 1);
  return names;
}

// The lines that the prior checkouts of the period paid (F_ISPRIOR) on
// bills not yet checked out, which the checked-out lines leave out: per
// line its checkout's shop and time, the category and subcategory names,
// the amount and the sum received.
struct TPriorLine {
  QString shop;
  TDateTime at;
  QString type, type1;
  Currency amount, gathering;
};

std::vector<TPriorLine> OpenPriorLines(TDatabase& db, TDateTime aStart, TDateTime aEnd, const QStringList& aShops,
                                       const QString& aUserID) {
  QVariantList values{DbTime(db, aStart), DbTime(db, aEnd)};
  QSqlQuery q = db.Exec(
      QStringLiteral("SELECT co.F_SHOPID, co.F_CHECKOUTDATETIME, COALESCE(t.F_NAME, ''), COALESCE(t1.F_NAME, ''), c.F_AMOUNT, "
                     "c.F_GATHERINGSUM FROM T_CHECKOUT co JOIN T_RECEIVE r ON r.F_PRIORCHECKOUTID = co.F_ID "
                     "JOIN T_CONSUME c ON c.F_RECEIVEID = r.F_ID LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID "
                     "LEFT JOIN T_GOODSTYPE1 t1 ON t1.F_ID = g.F_GOODSTYPE1ID LEFT JOIN T_GOODSTYPE t ON t.F_ID = g.F_GOODSTYPEID "
                     "WHERE co.F_CHECKOUTDATETIME >= ? AND co.F_CHECKOUTDATETIME <= ? AND ") +
          OpenPrior + QStringLiteral(" AND c.F_ISPRIOR = 1 AND ") +
          ShopAndUser(QStringLiteral("co.F_SHOPID"), aShops, QStringLiteral("co.F_USERID"), aUserID, values),
      values);
  std::vector<TPriorLine> lines;
  while (q.next())
    lines.push_back({TextAt(q, 0), DateAt(db, q, 1).toDateTime(), TextAt(q, 2), TextAt(q, 3), MoneyAt(db, q, 4),
                     MoneyAt(db, q, 5)});
  return lines;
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
      // A prior checkout not yet turned into a checkout holds the lines it
      // paid (F_ISPRIOR) on bills still open.
      QVariantList values;
      const QString lines = QStringLiteral(
          "c.F_GATHERINGSUM, c.F_OLDSUM, COALESCE(g.F_TIMEKEEPING, 0), c.F_ISTIME, c.F_ISPRESENT FROM T_RECEIVE r "
          "JOIN T_CONSUME c ON c.F_RECEIVEID = r.F_ID LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID WHERE ");
      QString sql = QStringLiteral("SELECT r.F_CHECKOUTID, ") + lines + QStringLiteral("r.F_CHECKOUTID IN (") +
                    InPlaceholders(block, values) + u')';
      sql += QStringLiteral(" UNION ALL SELECT r.F_PRIORCHECKOUTID, ") + lines + OpenPrior +
             QStringLiteral(" AND c.F_ISPRIOR = 1 AND r.F_PRIORCHECKOUTID IN (") + InPlaceholders(block, values) + u')';
      QSqlQuery q = Db().Exec(sql, values);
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
      QString sql = QStringLiteral("SELECT F_CHECKOUTID, COALESCE(F_PERSONAMOUNT, 1) FROM T_RECEIVE r WHERE F_CHECKOUTID IN (") +
                    InPlaceholders(block, values) + u')';
      sql += QStringLiteral(" UNION ALL SELECT F_PRIORCHECKOUTID, COALESCE(F_PERSONAMOUNT, 1) FROM T_RECEIVE r WHERE ") + OpenPrior +
             QStringLiteral(" AND F_PRIORCHECKOUTID IN (") + InPlaceholders(block, values) + u')';
      QSqlQuery q = Db().Exec(sql, values);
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
        QStringLiteral("SELECT F_SHOPID, F_DATETIME, F_MONEY, F_FACTMONEY FROM T_SUPPLEMENT WHERE F_DATETIME >= ? AND "
                       "F_DATETIME <= ? AND ") +
            ShopAndUser(QStringLiteral("F_SHOPID"), shops, QStringLiteral("F_USERID"), NotNullText(aUserID), values),
        values);
    while (q.next()) {
      TTakings& t = rows[{TextAt(q, 0), aIsTotal ? QString() : day.Of(DateAt(Db(), q, 1).toDateTime())}];
      t.cardSale += MoneyAt(Db(), q, 2);
      t.canCost += MoneyAt(Db(), q, 3);
    }
  }
  {
    // Their cash and bank card parts, by their payment rows.
    QVariantList values{DbTime(Db(), aStartDate), DbTime(Db(), aEndDate)};
    QSqlQuery q = Db().Exec(QStringLiteral("SELECT s.F_SHOPID, s.F_DATETIME, ") + RechargePayMoney() + QStringLiteral(", ") +
                                RechargePayType() + u' ' + RechargePaysFrom() +
                                QStringLiteral(" WHERE s.F_DATETIME >= ? AND s.F_DATETIME <= ? AND ") +
                                ShopAndUser(QStringLiteral("s.F_SHOPID"), shops, QStringLiteral("s.F_USERID"), NotNullText(aUserID), values),
                            values);
    while (q.next()) {
      const QString type = TextAt(q, 3);
      if (type != Cash && type != Bank) continue;
      TTakings& t = rows[{TextAt(q, 0), aIsTotal ? QString() : day.Of(DateAt(Db(), q, 1).toDateTime())}];
      (type == Cash ? t.cardSaleCash : t.cardSaleBank) += MoneyAt(Db(), q, 2);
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

// Amount and takings by subcategory of the items of the period's checkouts,
// the lines a prior checkout paid on a bill still open among them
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
  // The takings count a prior checkout's lines: so do their categories.
  for (const TPriorLine& l : OpenPriorLines(Db(), aStartDate, aEndDate, shops, NotNullText(aUserID))) {
    auto& s = sums[{byShop ? l.shop : QString(), byDay ? day.Of(l.at) : QString(), l.type1}];
    s.first += l.amount;
    s.second += l.gathering;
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

// Takings by category and subcategory of the items (a prior checkout's
// lines among them, as in the takings); of the operator's own checkouts
// unless aIsCanSeeAllUserReport.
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
  for (const TPriorLine& l : OpenPriorLines(Db(), p.start, p.end, UnquotedList(NotNullText(aShopId)),
                                            aIsCanSeeAllUserReport ? QString() : NotNullText(aUserId))) {
    auto& s = sums[{l.type, l.type1}];
    s.first += l.amount;
    s.second += l.gathering;
  }
  TPacketBuilder b;
  b.Text(QStringLiteral("F_GOODSTYPENAME"), 50).Text(QStringLiteral("F_GOODSTYPE1NAME"), 50);
  b.Money(QStringLiteral("F_AMOUNT")).Money(QStringLiteral("F_MONEY"));
  for (const auto& [k, s] : sums) b.Row({Variant(k.first), Variant(k.second), Variant(s.first), Variant(s.second)});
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
  pairs(QStringLiteral("SELECT s.F_SHOPID, m.F_SHOPID, ") + MoneySum(RechargePayMoney()) + u' ' + RechargePaysFrom() +
            QStringLiteral(" JOIN T_CLIENT m ON m.F_ID = s.F_CLIENTID WHERE s.F_DATETIME >= ? AND s.F_DATETIME <= ? AND "
                           "COALESCE(") + RechargePayType() +
            QStringLiteral(", '') <> ? AND m.F_SHOPID <> s.F_SHOPID GROUP BY s.F_SHOPID, m.F_SHOPID"),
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
