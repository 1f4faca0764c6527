/*
 * Builds a transfer note in memory and books it as one save of note lines and stock rows. StartNew
 * fetches a serial number, the stock and the units, AppendLine and SetLineUnit fill the lines, and
 * Save writes the header into each line, converts it to base units and moves the stock on both
 * sides. FStorageSavePoint holds the stock as loaded, and each Save begins from it. FromShop,
 * ToShop and Month have to be set before Load, which queries by them.
 */
#include "goods/transfer_note.h"

#include "foundation/app_info.h"
#include "foundation/shared/assign_auto_ids.h"
#include "goods/stock_moves.h"
#include "online/wexo_log.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/staff/attemper_rule_client.h"
#include "proxies/staff/goods_rule_client.h"
#include "proxies/staff/storage_rule_client.h"
#include "serverlink/lost_answer.h"

namespace {
using S = QString;

}  // namespace

// Defined here so that the header needs no knowledge of the log class.
struct TTransferNote::TLog {
  TWexoLog Log;
};

TTransferNote::TTransferNote()
    : FLines(std::make_unique<TClientDataSet>(S("cdsAttemper"))),
      FStorage(std::make_unique<TClientDataSet>(S("cdsStorage"))),
      FUnits(std::make_unique<TClientDataSet>(S("cdsGoodUnit"))),
      FLog(std::make_unique<TLog>()) {
  FromShop = ToShop = CurrentShopID;
  Month = CurrentMonth;
  AddNoteLineFields(*FLines);
  // Works out the display fields of a line: the money from unit price times unit amount, and the
  // names from the units set. Without a unit, or before the units are loaded, the names are left
  // alone.
  FLines->OnCalcFields = [this](TClientDataSet* d) {
    d->FieldByName(S("F_MONEY"))
        ->SetAsCurrency(NoteAmount(*d, "F_GOODUNITPRICE") * NoteAmount(*d, "F_UNITAMOUNT"));
    TField* unit = d->FieldByName(S("F_GOODUNITAUTOID"));
    if (unit->IsNull() || !FUnits->Active()) return;
    const std::vector<Variant> v = FUnits->LookupValues(S("F_AUTOID"), {unit->AsVariant()}, S("F_GOODNAME;F_UNITNAME"));
    // Two values come back only when the unit was found, since two fields were asked for.
    if (v.size() == 2) {
      d->FieldByName(S("F_GOODSNAME"))->SetAsVariant(v[0]);
      d->FieldByName(S("F_GOODSUNITNAME"))->SetAsVariant(v[1]);
    }
  };
}

TTransferNote::~TTransferNote() = default;

void TTransferNote::Load() {
  FUnits->SetData(TGoodsRuleClient().GetVAllGoodUnit(QuotedShop(FromShop), false));
  FStorage->SetData(TStorageRuleClient().GetByMonthAndShopID(Month, FromShop, ToShop));
  // The stock before any line is booked; Save goes back to it.
  FStorageSavePoint = FStorage->Data();
}

void TTransferNote::StartNew() {
  SerialID = TAutoIDRuleClient().GetNewStringID(TransferNoteKind().SerialKind, 1);
  Load();
  // Asking for number -1 is meant to match no line and gives an empty set with the server's
  // fields.
  FLines->SetData(TAttemperRuleClient().GetByAutoID(-1));
  FNextLineKey = -10000;
}

void TTransferNote::AppendLine(const QString& aFromDepot) {
  TClientDataSet& l = *FLines;
  l.Append();
  // Temporary negative keys, -10000, -9999 and so on, tell unsaved lines apart until Save assigns
  // real numbers. The row is left open for editing, not posted.
  l.FieldByName(S("F_AUTOID"))->SetAsInteger(FNextLineKey++);
  StartNoteLine(l, Month);
  // Both depots start out equal; Save overwrites them with the header's.
  l.FieldByName(S("F_DEPOTIDFROM"))->SetAsString(aFromDepot);
  l.FieldByName(S("F_DEPOTIDTO"))->SetAsString(aFromDepot);
  if (!CurrentShopID.isEmpty()) l.FieldByName(S("F_SHOPID"))->SetAsString(CurrentShopID);
}

void TTransferNote::SetLineUnit(int aUnitAutoID) { SetNoteLineUnit(*FLines, *FUnits, aUnitAutoID); }

Currency TTransferNote::StockOf(const QString& aGoodsID, const QString& aShopID, const QString& aDepotID) const {
  // A clone does the search, so asking for a stock does not move the cursor of Storage().
  TClientDataSet rows;
  rows.CloneCursor(FStorage.get());
  if (!rows.Locate(QStringLiteral("F_GOODSID;F_SHOPID;F_DEPOTID"), std::vector<Variant>{aGoodsID, aShopID, aDepotID}))
    return Currency();
  return CurrentStock(rows);
}

Currency TTransferNote::SumMoney() const { return NoteLinesMoney(FLines.get()); }

// One side of a line: a found row is logged, a missing one made.
void TTransferNote::MoveSide(const QString& goods, const QString& shop, const QString& depot, Currency delta,
                             bool isDataUpLoad) {
  // The lookup for the log has to come before MoveStock, which may add the row; afterwards a new
  // row could not be told from an old one.
  TClientDataSet& s = *FStorage;
  if (isDataUpLoad && s.Locate(S("F_GOODSID;F_DEPOTID;F_SHOPID;F_MONTH"), std::vector<Variant>{goods, depot, shop, Month}))
    FLog->Log.CreateDataUploadLog(S("T_STORAGE"), NoteText(s, "F_AUTOID"), QStringLiteral(u"开调拨单"),
                                  QString(), QString(), QString(), {});
  MoveStock(s, Month, goods, depot, shop, S("F_ATTEMPER"), delta);
}

// Checks the header, books all lines locally, assigns the numbers and then sends lines, stock and
// log in one call. Refused stands for a failed check or errors reported by the server, Raised for
// an exception, and Nothing for a note without changes.
TTransferNote::TSaveOutcome TTransferNote::Save(const TTransferHeader& h, bool isDataUpLoad, QString& oMessage) {
  oMessage.clear();
  if (!h.Date.isValid()) oMessage = QStringLiteral(u"日期不能为空！");
  else if (h.FromDepot.isEmpty()) oMessage = QStringLiteral(u"调拨仓库不能为空！");
  else if (h.ToDepot.isEmpty()) oMessage = QStringLiteral(u"目标仓库不能为空！");
  else if (IsSameDepotTransfer(h.FromShop, h.FromDepot, h.ToShop, h.ToDepot))
    oMessage = QStringLiteral(u"不能对同一商店的同一仓库进行调拨！");
  if (!oMessage.isEmpty()) return TSaveOutcome::Refused;
  TClientDataSet& l = *FLines;
  // An open line without goods is dropped here; any other open line is settled by CheckBrowseMode.
  if ((l.State() == dsInsert || l.State() == dsEdit) && NoteText(l, "F_GOODSID").isEmpty()) l.Cancel();
  l.CheckBrowseMode();
  if (isDataUpLoad) FLog->Log.Start();
  // Taken once the open line is settled and before the loop changes anything, so restore brings
  // back the lines as they were entered.
  const Variant before = l.Data();
  auto restore = [&] { l.SetData(before); };
  // Drops the moves of an earlier attempt. Otherwise a retry of a line of 24 would take 48 from
  // the source depot.
  FStorage->SetData(FStorageSavePoint);
  int k = 0;
  for (l.First(); !l.Eof(); l.Next(), ++k) {
    l.Edit();
    // Keys are dealt out anew by position: three lines get -10000, -9999 and -9998.
    WriteNoteField(l, "F_AUTOID", -10000 + k);
    if (!h.PaperID.isEmpty()) WriteNoteField(l, "F_ID", h.PaperID);
    if (!h.FromShop.isEmpty()) WriteNoteField(l, "F_SHOPID", h.FromShop);
    if (!h.ToShop.isEmpty()) WriteNoteField(l, "F_SHOPIDTO", h.ToShop);
    WriteNoteField(l, "F_DEPOTIDFROM", h.FromDepot);
    WriteNoteField(l, "F_DEPOTIDTO", h.ToDepot);
    WriteNoteField(l, "F_DATE", TDateTime::fromQDate(h.Date));
    if (!h.WorkerID.isEmpty()) WriteNoteField(l, "F_WORKERID", h.WorkerID);
    const Variant r = FUnits->Lookup(S("F_AUTOID"), l.FieldByName(S("F_GOODUNITAUTOID"))->AsVariant(), S("F_RATE"));
    // The rate is base units per unit. Two units at 24 each with rate 12 give a base price of 2
    // and a base amount of 24. An unknown unit counts as rate 0: the division is skipped and the
    // amount becomes 0.
    const Currency rate = r.isNull() || r.isUnassigned() ? Currency() : r.toCurrency(true);
    if (!rate.isZero()) WriteNoteField(l, "F_PRICE", NoteAmount(l, "F_GOODUNITPRICE") / rate);
    WriteNoteField(l, "F_AMOUNT", NoteAmount(l, "F_UNITAMOUNT") * rate);
    l.Post();
    const QString goods = NoteText(l, "F_GOODSID");
    const Currency amount = NoteAmount(l, "F_AMOUNT");
    // The same amount leaves one depot and enters the other, so the total stays equal. It is read
    // back from the posted line, so stock and line agree.
    MoveSide(goods, h.FromShop, h.FromDepot, Currency() - amount, isDataUpLoad);
    MoveSide(goods, h.ToShop, h.ToDepot, amount, isDataUpLoad);
  }
  try {
    AssignAutoIDs(&l, TransferNoteKind().LineKind, 1);
    for (l.First(); !l.Eof(); l.Next()) {
      l.Edit();
      WriteNoteField(l, "F_SNID", SerialID);
      l.Post();
    }
    // Stock rows made by the moves need numbers too before their delta is sent.
    AssignAutoIDs(FStorage.get(), StockRowKind, 1);
  } catch (const std::exception& e) {
    restore();
    oMessage = QString::fromUtf8(e.what());
    return TSaveOutcome::Raised;
  }
  if (l.ChangeCount() == 0) return TSaveOutcome::Nothing;
  const bool stock = FStorage->ChangeCount() > 0;
  // The first line's number, taken before the save: after a lost answer
  // the server says by it whether the note was stored.
  l.First();
  const int firstLine = l.FieldByName(S("F_AUTOID"))->AsInteger();
  int errors = 0;
  QString message;
  try {
    LostAnswer::Save(
        [&] {
          // Unchanged stock is sent as Null, and the log goes along only with changed stock.
          TAttemperRuleClient().Save(l.Delta(), stock ? FStorage->Delta() : Variant::Null(),
                                     stock && isDataUpLoad && FLog->Log.Count() ? FLog->Log.Delta() : Variant::Null(),
                                     errors, message);
        },
        [&] { return LostAnswer::Stored([&] { return TAttemperRuleClient().GetByAutoID(firstLine); }); });
  } catch (const std::exception& e) {
    restore();
    FStorage->SetData(FStorageSavePoint);
    oMessage = QString::fromUtf8(e.what());
    return TSaveOutcome::Raised;
  }
  if (errors != 0) {
    // After errors reported by the server the stock is fetched afresh and becomes the new save
    // point; after an exception the old save point is used without another call.
    restore();
    Load();
    oMessage = QStringLiteral(u"有错误产生, 请检查!") + message;
    return TSaveOutcome::Refused;
  }
  // Accepts the saved changes as the new base, so they are not part of a later delta.
  l.MergeChangeLog();
  FStorage->MergeChangeLog();
  return TSaveOutcome::Saved;
}
