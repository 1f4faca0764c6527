// What the stock windows compute on the workstation: the stock in the
// goods' units, the safety filter, the ledger of a month range, the
// differences of two months, the goods-id filter, and the month-end's
// month choices and checks.
#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/currency.h"

// A goods unit: base units per unit, and its name.
struct TStockUnit {
  Currency Rate;
  QString Name;
};
// The amount in the units, taken in the order given: whole units of a
// rate above 1 first, then base units, then a unit below 1 for the
// fraction ("2箱2瓶"; "2瓶0半瓶"). Units of rate 0 or below are passed over.
QString StockUnitsText(Currency amount, const std::vector<TStockUnit>& units);

// The dataset filter of the two check boxes "小于安全库存" and "大于安全库存".
QString SafetyFilter(bool below, bool above);

// Cost of one base unit: a share of the price for cost kind "%", else the
// cost itself; empty when an operand is null.
std::optional<Currency> UnitCost(std::optional<Currency> price, std::optional<Currency> cost, const QString& costType);

// The later month's quantity less the earlier one's, both first rounded to
// whole numbers with halves to even.
int64_t WholeDifference(Currency later, Currency earlier);

// "F_GOODSID LIKE '<text>%'" with the typed text quoted; empty for a text
// of blanks.
QString GoodsIdPrefixFilter(const QString& typed);

// ---- ledger -----------------------------------------------------------------

// A movement line and a stock row as the server sends them.
struct TLedgerMove {
  QString Month, DepotID, GoodsID;
  QString RuleType, Date, ID, UnitName, ShopID, DepotName;
  int AutoID = 0;
  Currency In, Out;
};
struct TLedgerStock {
  QString Month, DepotID, GoodsID;
  Currency Initial, Amount;
};
struct TLedgerRow {
  QString RuleType, Date, ID, UnitName, ShopID, DepotName;
  std::optional<int> AutoID;
  std::optional<Currency> In, Out, Balance;
};
struct TLedgerName {
  QString ID, Name;
};
// Per month, depot and goods in the lists' order: a heading per month and
// depot, and for each goods with movements its opening balance, every
// movement with the running balance, and the closing balance of its stock
// row (0 and 0 unless exactly one row). Moves and stock rows are indexed in
// one pass each.
std::vector<TLedgerRow> BuildStockLedger(const QString& shopID, const QStringList& months,
                                         const std::vector<TLedgerName>& depots, const std::vector<TLedgerName>& goods,
                                         const std::vector<TLedgerMove>& moves, const std::vector<TLedgerStock>& stock);

// ---- month-end ----------------------------------------------------------------

// The picker's years: ten from last year on.
QStringList PickerYears(int thisYear);
// The picker's months of a year, two digits: only "12" for a year before
// this one; this year from last month's number (all twelve in January);
// every month for a later year.
QStringList PickerMonths(int year, int thisYear, int thisMonth);
// The refusal of a next month ("请先输入下个月份！", "下个月份不能比当前月份小！"),
// empty when it may be closed into.
QString NextMonthRefusal(const QString& next, const QString& current);
