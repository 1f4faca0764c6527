// Members' money across the shops of a chain without the window: the
// default range of the business day, the detail of recharges and
// consumption per member and day (per shop columns, or the stored-value
// card mode's salesman columns) and the settlement between the shops, both
// exact in Currency.
#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "platform/currency.h"
#include "platform/date_time.h"

class TClientDataSet;

namespace CrossShop {

struct TRange {
  QDateTime Start, End;
};
// From today S to today E when S is earlier than E; else from the base day
// at S to the day after at E, the base day today once aNow is later than E,
// yesterday before. S and E are "HH:mm:ss" texts.
TRange DefaultRange(const QString& aStartTime, const QString& aEndTime, const QDateTime& aNow);

// The receivable of the current checkout row: F_CONSUME less F_EARNEST,
// F_REBATEMONEY, F_ODDMENT and F_TICKET.
Currency Gatheringed(TClientDataSet& aCheckOut);

// The detail's inputs as the server hands them.
struct TDetailSources {
  TDetailSources();
  ~TDetailSources();
  TClientDataSet *Members, *Supplements, *CheckOuts;
};
// Members of aShops (a quoted comma list), recharges and member checkouts
// of the range ("yyyy-MM-dd HH:mm:ss" texts) of every shop: the three read
// side by side, each dataset loaded on its read's thread while this one
// waits for all of them; the first failure is raised.
void LoadDetail(TDetailSources& aSources, const QString& aStart, const QString& aEnd, const QString& aShops);

// Builds aDetail afresh (shops: F_ID, F_NAME in their order). Outside the
// card mode a member's money of one day shares one line; in the card mode
// every recharge and checkout is a line of its own. Ordered by
// "店名;日期;卡号".
void BuildDetail(TClientDataSet& aDetail, TClientDataSet& aShops, const TDetailSources& aSources, bool aCardMode);
// The columns that carry footer sums, and a column's sum over every row.
QStringList SumColumns(TClientDataSet& aDetail, bool aCardMode);
Currency ColumnSum(TClientDataSet& aDetail, const QString& aColumn);
// The order a template of that name prints the detail in, empty for the
// usual "店名;日期;卡号".
QString PrintOrder(const QString& aTemplate);
inline const QString DetailOrder = QStringLiteral("店名;日期;卡号");
inline const QString SettlementTemplate = QStringLiteral("分店结算.frf");

// One row per shop of aShops with what its members and the others'
// recharged and spent here and elsewhere, and what the shops owe each
// other. aRecharges: F_SHOPID, F_ClientSHOPID, F_MONEY; aConsumes: the same
// with F_Gatheringed and F_Gatheringed1.
void BuildSettlement(TClientDataSet& aSettlement, TClientDataSet& aShops, TClientDataSet& aRecharges,
                     TClientDataSet& aConsumes);
// The two grouped totals of the range from the server.
void LoadTotals(TClientDataSet& aRecharges, TClientDataSet& aConsumes, const QString& aStart, const QString& aEnd);

}  // namespace CrossShop
