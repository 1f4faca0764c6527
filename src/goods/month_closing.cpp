/*
 * Closes a shop's stock month by building the next month's rows in memory and sending them in one
 * packet. Load must run first, because Build searches and changes the loaded month rows. Build
 * moves the current mark to the new month and carries each stock row's closing quantity over as
 * the opening one. Close sends the result but does not call ClosedAlready, so that check is up to
 * the caller.
 */
#include "goods/month_closing.h"

#include "foundation/shared/assign_auto_ids.h"
#include "goods/stock_moves.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/month_rule_client.h"
#include "proxies/members/save_all_packet.h"
#include "proxies/staff/storage_rule_client.h"

namespace {
using S = QString;
const char* const StockQuantities[] = {"F_INITIAL", "F_IN", "F_OUT", "F_ADJUST", "F_ATTEMPER"};

// A null shop leaves F_SHOPID untouched, as for the month list that is not kept per shop.
void AppendMonth(TClientDataSet& ds, const QString& name, const QString& last, const QString* shop) {
  ds.Append();
  ds.FieldByName(S("F_NAME"))->SetAsString(name);
  ds.FieldByName(S("F_ISCURMONTH"))->SetAsInteger(1);
  ds.FieldByName(S("F_LASTMONTH"))->SetAsString(last);
  if (shop) ds.FieldByName(S("F_SHOPID"))->SetAsString(*shop);
  ds.Post();
}
}  // namespace

TMonthClosing::TMonthClosing()
    : FFinancial(std::make_unique<TClientDataSet>(S("cdsMonthFinancial"))),
      FMonths(std::make_unique<TClientDataSet>(S("cdsMonth"))),
      FCarried(std::make_unique<TClientDataSet>(S("cdsStorage"))) {}

TMonthClosing::~TMonthClosing() = default;

void TMonthClosing::Load() {
  TMonthRuleClient months;
  FFinancial->SetData(months.GetMonthFinancialAll());
  FMonths->SetData(months.GetAll());
}

// Months compare as numbers: with 202403 current, closing into 202403 is refused and into 202404
// is not. A shop without a current row counts as not closed.
bool TMonthClosing::ClosedAlready(const QString& aShopID, const QString& aNext) {
  TClientDataSet rows;
  rows.CloneCursor(FFinancial.get());
  if (!rows.Locate(S("F_ISCURMONTH;F_SHOPID"), std::vector<Variant>{1, aShopID})) return false;
  return rows.FieldByName(S("F_NAME"))->AsString().toInt() >= aNext.toInt();
}

Variant TMonthClosing::Build(const QString& aShopID, const QString& aNext, const QString& aCurrent) {
  TClientDataSet& f = *FFinancial;
  const bool withShop = !aShopID.isEmpty();
  const bool found = withShop ? f.Locate(S("F_ISCURMONTH;F_SHOPID"), std::vector<Variant>{1, aShopID})
                              : f.Locate(S("F_ISCURMONTH"), Variant(1));
  // The old mark is cleared before the new row is added, so the two are not current together. A
  // first closing finds no row and only adds one.
  if (found) {
    f.Edit();
    f.FieldByName(S("F_ISCURMONTH"))->SetAsInteger(0);
    f.Post();
  }
  AppendMonth(f, aNext, aCurrent, withShop ? &aShopID : nullptr);
  // Another shop may already have opened this month, so it is added only when absent.
  if (!FMonths->Locate(S("F_NAME"), Variant(aNext))) AppendMonth(*FMonths, aNext, aCurrent, nullptr);
  // Every row of the month is carried, whatever its goods or depot.
  TClientDataSet& c = *FCarried;
  c.SetData(TStorageRuleClient().GetByMonthAndShopID(aCurrent, aShopID, QString()));
  TClientDataSet old;
  // The rows are copied before c is emptied; c keeps the field layout. Merging the log then makes
  // the empty set the baseline, leaving only the new rows as changes.
  old.SetData(c.Data());
  c.EmptyDataSet();
  c.MergeChangeLog();
  int key = -10000;
  for (old.First(); !old.Eof(); old.Next()) {
    if (old.FieldByName(S("F_SHOPID"))->AsString() != aShopID) continue;
    c.Append();
    // Temporary negative keys keep the rows distinct until AssignAutoIDs runs.
    c.FieldByName(S("F_AUTOID"))->SetAsInteger(key++);
    for (const char* k : {"F_GOODSID", "F_DEPOTID"}) c.FieldByName(S::fromLatin1(k))->SetAsString(old.FieldByName(S::fromLatin1(k))->AsString());
    if (withShop) c.FieldByName(S("F_SHOPID"))->SetAsString(aShopID);
    c.FieldByName(S("F_MONTH"))->SetAsString(aNext);
    // Zeroing comes first because F_INITIAL is in the list too and would otherwise lose the
    // carried stock.
    for (const char* q : StockQuantities) c.FieldByName(S::fromLatin1(q))->SetAsCurrency(Currency());
    c.FieldByName(S("F_INITIAL"))->SetAsCurrency(CurrentStock(old));
    c.Post();
  }
  AssignAutoIDs(&c, StockRowKind, 1);
  return MonthClosingPacket(&c, &f, FMonths.get());
}

// Build has already altered the loaded months when a save fails, so Load must run again before
// another attempt. An error count above 0 or exactly -1 means failure.
bool TMonthClosing::Close(const QString& aShopID, const QString& aNext, const QString& aCurrent, QString& oMessage) {
  const Variant packet = Build(aShopID, aNext, aCurrent);
  int errors = 0;
  TMonthRuleClient().SaveMonthFinished(packet, errors, oMessage);
  return !(errors > 0 || errors == -1);
}
