/*
 * Works out what the stock windows show or ask for: unit texts, filter conditions, costs, the
 * monthly ledger and the month choices. Each function works from its arguments alone and keeps no
 * state, so they can be called in any order. The ledger is the largest: it groups moves and stock
 * rows by month, depot and goods, then writes display rows in the order of the lists it was given.
 */
#include "goods/stock_views.h"

#include <map>
#include <tuple>

// Splits an amount over the units in list order, each taking what the earlier ones left, so larger
// units must come first. With rates 12, 1 and 0.1, 27.5 gives 2, 3 and 5 of them. What no unit can
// take is not shown.
QString StockUnitsText(Currency amount, const std::vector<TStockUnit>& units) {
  QString text;
  Currency a = amount;
  const Currency one(1);
  for (const TStockUnit& u : units) {
    if (a.isZero()) break;
    // Also keeps the divisions below from dividing by zero.
    if (u.Rate <= Currency()) continue;
    if (u.Rate > one) {
      const int64_t q = (a / u.Rate).trunc();
      if (q >= 1) {
        text += QString::number(q) + u.Name;
        a -= u.Rate * q;
      }
    } else if (u.Rate == one) {
      const int64_t q = a.trunc();
      if (q >= 1) {
        text += QString::number(q) + u.Name;
        a -= Currency::fromInt64(q);
      }
    } else {
      // Units smaller than the main unit take only the fraction, and a count of 0 is written out
      // too, unlike in the branches above.
      const Currency fraction = a - Currency::fromInt64(a.trunc());
      const int64_t w = (fraction / u.Rate).trunc();
      text += QString::number(w) + u.Name;
      a -= u.Rate * w;
    }
  }
  return text;
}

QString SafetyFilter(bool below, bool above) {
  if (below && above) return QStringLiteral("F_AMOUNT < F_SAFEAMOUNT and F_AMOUNT > F_SAFEAMOUNT");
  if (below) return QStringLiteral("F_AMOUNT < F_SAFEAMOUNT");
  if (above) return QStringLiteral("F_AMOUNT > F_SAFEAMOUNT");
  // A condition that holds for every row, so the text is usable as a filter without a special
  // case.
  return QStringLiteral("1=1");
}

// A "%" cost is a share of the price: price 80 and cost 25 give 20. Other types use the cost as it
// is, so a missing price matters only for "%".
std::optional<Currency> UnitCost(std::optional<Currency> price, std::optional<Currency> cost, const QString& costType) {
  if (!cost) return std::nullopt;
  if (costType.trimmed() != QStringLiteral("%")) return cost;
  if (!price) return std::nullopt;
  return *price * *cost / Currency(100);
}

// Each value is rounded before subtracting: 2.6 and 1.4 give 3 - 1 = 2, not the rounded 1.2.
int64_t WholeDifference(Currency later, Currency earlier) { return later.round() - earlier.round(); }

QString GoodsIdPrefixFilter(const QString& typed) {
  const QString t = typed.trimmed();
  if (t.isEmpty()) return QString();
  // Quotes are doubled so that a typed one stays inside the literal.
  return QStringLiteral("F_GOODSID LIKE '") + QString(t).replace(u'\'', QStringLiteral("''")) + QStringLiteral("%'");
}

std::vector<TLedgerRow> BuildStockLedger(const QString& shopID, const QStringList& months,
                                         const std::vector<TLedgerName>& depots, const std::vector<TLedgerName>& goods,
                                         const std::vector<TLedgerMove>& moves, const std::vector<TLedgerStock>& stock) {
  using TKey = std::tuple<QString, QString, QString>;  // month, depot, goods
  std::map<TKey, std::vector<const TLedgerMove*>> movesOf;
  // The pointers refer to the caller's moves and keep their order, which becomes the order of the
  // ledger lines.
  for (const TLedgerMove& m : moves) movesOf[{m.Month, m.DepotID, m.GoodsID}].push_back(&m);
  struct TRowOf {
    int count = 0;
    Currency initial, amount;
  };
  std::map<TKey, TRowOf> stockOf;
  for (const TLedgerStock& s : stock) {
    TRowOf& r = stockOf[{s.Month, s.DepotID, s.GoodsID}];
    ++r.count;
    r.initial = s.Initial;
    r.amount = s.Amount;
  }
  std::vector<TLedgerRow> out;
  auto text = [&](const QString& ruleType, const QString& date = QString()) {
    TLedgerRow r;
    r.RuleType = ruleType;
    r.Date = date;
    out.push_back(r);
  };
  auto balance = [&](const QString& ruleType, Currency b) {
    TLedgerRow r;
    r.RuleType = ruleType;
    r.Balance = b;
    out.push_back(r);
  };
  for (const QString& month : months) {
    for (const TLedgerName& depot : depots) {
      text(QStringLiteral(u"月结月份:") + month + QStringLiteral(u"    店号:") + shopID + QStringLiteral(u"    仓库:") +
           depot.Name);
      text(QString());
      for (const TLedgerName& g : goods) {
        const TKey key{month, depot.ID, g.ID};
        const auto found = movesOf.find(key);
        // Goods without moves are left out, even if they have stock.
        if (found == movesOf.end()) continue;
        const auto row = stockOf.find(key);
        // Several stock rows for one key give no single balance, so opening and closing then show
        // 0, as with none.
        const bool one = row != stockOf.end() && row->second.count == 1;
        const Currency opening = one ? row->second.initial : Currency(), closing = one ? row->second.amount : Currency();
        text(QStringLiteral(u"产品编号(") + g.ID + u')', QStringLiteral(u"产品名称:") + g.Name);
        balance(QStringLiteral(u"期初结存"), opening);
        Currency running = opening;
        for (const TLedgerMove* m : found->second) {
          // From an opening of 10, an in of 5 and an out of 3 show 15 and 12. The closing line
          // comes from the stock row, not from this sum.
          running += m->In - m->Out;
          TLedgerRow r{m->RuleType, m->Date, m->ID, m->UnitName, m->ShopID, m->DepotName, m->AutoID, m->In, m->Out,
                       running};
          out.push_back(r);
        }
        balance(QStringLiteral(u"期末结存"), closing);
        text(QString());
      }
    }
  }
  return out;
}

QStringList PickerYears(int thisYear) {
  QStringList years;
  // Ten years, starting with the previous one: 2024 gives 2023 to 2032.
  for (int y = thisYear - 1; y < thisYear + 9; ++y) years << QString::number(y);
  return years;
}

// Starts one month before the current one: in May, this year offers 04 to 12. In January that
// month falls in the previous year, which offers only 12.
QStringList PickerMonths(int year, int thisYear, int thisMonth) {
  int first = 1;
  if (year < thisYear) first = 12;
  else if (year == thisYear && thisMonth > 1) first = thisMonth - 1;
  QStringList months;
  for (int m = first; m <= 12; ++m) months << QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
  return months;
}

QString NextMonthRefusal(const QString& next, const QString& current) {
  if (next.trimmed().isEmpty()) return QStringLiteral(u"请先输入下个月份！");
  // Compared as text, so both months need the same fixed-width form; an equal month is refused
  // too.
  if (!(next.trimmed() > current.trimmed())) return QStringLiteral(u"下个月份不能比当前月份小！");
  return QString();
}
