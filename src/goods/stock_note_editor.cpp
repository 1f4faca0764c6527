/*
 * Edits one stock note and works out, on saving, what it does to the month's stock rows. StartNew
 * or OpenLine loads the units, stock rows and lines and takes a baseline copy of the lines, which
 * Save later compares with the edited ones. Save starts again from the stock save point, takes
 * back deleted lines, applies new and changed ones, checks the amounts, numbers the rows and sends
 * everything in one packet. New lines and stock rows carry provisional negative keys until that
 * numbering. A failed attempt puts the lines back, while a successful one takes a new baseline and
 * reloads the stock.
 */
#include "goods/stock_note_editor.h"


#include "foundation/app_info.h"
#include "foundation/shared/assign_auto_ids.h"
#include "online/wexo_log.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/members/system_rule_client.h"
#include "proxies/staff/goods_rule_client.h"
#include "proxies/staff/stock_in_detail_rule_client.h"
#include "proxies/staff/storage_rule_client.h"
#include "serverlink/lost_answer.h"

namespace {
using S = QString;

// 0 stands for "no unit", as it does in SetLineUnit.
int UnitKey(TClientDataSet& ds) {
  TField* f = ds.FieldByName(S("F_GOODUNITAUTOID"));
  return f->IsNull() ? 0 : f->AsInteger();
}
const QString StorageTable = QStringLiteral("T_STORAGE");
}  // namespace

// Defined here so that the header needs only the name and not the log's own header.
struct TStockNoteEditor::TLog {
  TWexoLog Log;
};

TStockNoteEditor::TStockNoteEditor(const QString& aTableName)
    : FKind(StockNoteKind(aTableName)),
      FLines(std::make_unique<TClientDataSet>(S("cdsStockInDetail"))),
      FBaseline(std::make_unique<TClientDataSet>(S("cdsBaseline"))),
      FStorage(std::make_unique<TClientDataSet>(S("cdsStorage"))),
      FUnits(std::make_unique<TClientDataSet>(S("cdsGoodUnit"))),
      FLog(std::make_unique<TLog>()) {
  ShopID = CurrentShopID;
  Month = CurrentMonth;
  AddNoteLineFields(*FLines);
  // Runs whenever a line's calculated fields are needed, which can be before the units are loaded;
  // the name lookups then answer empty text. The money is unit price times unit amount, so it does
  // not depend on the unit's rate.
  FLines->OnCalcFields = [this](TClientDataSet* d) {
    d->FieldByName(S("F_MONEY"))
        ->SetAsCurrency(NoteAmount(*d, "F_GOODUNITPRICE") * NoteAmount(*d, "F_UNITAMOUNT"));
    const int unit = UnitKey(*d);
    d->FieldByName(S("F_GOODSNAME"))->SetAsString(UnitGoodsName(unit));
    d->FieldByName(S("F_GOODSUNITNAME"))->SetAsString(UnitName(unit));
  };
}

// Must stay in this file, where TLog and TClientDataSet are complete types; the unique_ptr members
// could not delete them from the header.
TStockNoteEditor::~TStockNoteEditor() = default;

void TStockNoteEditor::LoadStock() {
  FUnits->SetData(TGoodsRuleClient().GetVAllGoodUnit(QuotedShop(ShopID), false));
  FStorage->SetData(TStorageRuleClient().GetByMonthAndShopID(Month, ShopID, QString()));
  // Save resets the stock rows to this copy before each attempt, so it has to be taken anew
  // whenever the rows are loaded.
  FStorageSavePoint = FStorage->Data();
}

void TStockNoteEditor::TakeBaseline() {
  FBaseline->SetData(FLines->Data());
  // The copied data brings its change log along; merging it makes the baseline plain rows that
  // hold the last loaded or saved values.
  FBaseline->MergeChangeLog();
}

void TStockNoteEditor::StartNew() {
  SerialID = TAutoIDRuleClient().GetNewStringID(FKind.SerialKind, 1);
  LoadStock();
  FLines->SetData(TStockInDetailRuleClient().GetByAutoID(FKind.TableName, -1));
  TakeBaseline();
  FNextLineKey = -10000;
}

bool TStockNoteEditor::OpenLine(int aAutoID, bool aHasCurrentShop) {
  LoadStock();
  FLines->SetData(TStockInDetailRuleClient().GetByAutoID(FKind.TableName, aAutoID));
  if (FLines->IsEmpty()) return false;
  // The first load used the shop and month the editor already had. The line may belong to another
  // shop with its own current month, and then units and stock must be loaded again, or Save would
  // move the wrong rows.
  if (aHasCurrentShop) {
    const QString shop = NoteText(*FLines, "F_SHOPID");
    Month = TSystemRuleClient().GetCurMonthByShopId(shop);
    if (shop != ShopID || Month != CurrentMonth) {
      ShopID = shop;
      LoadStock();
    }
  }
  SerialID = NoteText(*FLines, "F_SNID");
  TakeBaseline();
  FNextLineKey = -10000;
  return true;
}

void TStockNoteEditor::AppendLine(const QString& aDepotID) {
  TClientDataSet& l = *FLines;
  l.Append();
  StartNoteLine(l, Month);
  if (!ShopID.isEmpty()) l.FieldByName(S("F_SHOPID"))->SetAsString(ShopID);
  l.FieldByName(S("F_DEPOTID"))->SetAsString(aDepotID);
  // Keys count up from -10000 (-10000, -9999 and so on), so new lines can be told apart until Save
  // numbers them.
  l.FieldByName(S("F_AUTOID"))->SetAsInteger(FNextLineKey++);
}

void TStockNoteEditor::SetLineUnit(int aUnitAutoID) { SetNoteLineUnit(*FLines, *FUnits, aUnitAutoID); }

Currency TStockNoteEditor::SumMoney() const { return NoteLinesMoney(FLines.get()); }

Currency TStockNoteEditor::StockOf(const QString& aGoodsID, const QString& aDepotID) const {
  TClientDataSet rows;
  rows.CloneCursor(FStorage.get());
  // Goods and depot are enough as a key, because the loaded rows are those of one month and one
  // shop. Goods without a row have a stock of 0.
  if (!rows.Locate(S("F_GOODSID;F_DEPOTID"), std::vector<Variant>{aGoodsID, aDepotID})) return Currency();
  return CurrentStock(rows);
}

Currency TStockNoteEditor::UnitRate(int aUnitAutoID) const {
  const Variant v = FUnits->Active() ? FUnits->Lookup(S("F_AUTOID"), Variant(aUnitAutoID), S("F_RATE")) : Variant();
  return v.isNull() || v.isUnassigned() ? Currency() : v.toCurrency(true);
}

QString TStockNoteEditor::UnitGoodsName(int aUnitAutoID) const {
  if (!FUnits->Active()) return QString();
  const Variant v = FUnits->Lookup(S("F_AUTOID"), Variant(aUnitAutoID), S("F_GOODNAME"));
  return v.isNull() || v.isUnassigned() ? QString() : v.toString();
}

QString TStockNoteEditor::UnitName(int aUnitAutoID) const {
  if (!FUnits->Active()) return QString();
  const Variant v = FUnits->Lookup(S("F_AUTOID"), Variant(aUnitAutoID), S("F_UNITNAME"));
  return v.isNull() || v.isUnassigned() ? QString() : v.toString();
}

// Rule C: the header into the line, the base amount and price from the unit.
void TStockNoteEditor::CompleteLine(const TStockNoteHeader& h) {
  // Needs the cursor on the line to complete and leaves that line posted. Save calls it before
  // reading depot and amount, since both are written here.
  TClientDataSet& l = *FLines;
  l.Edit();
  if (!h.PaperID.isEmpty()) WriteNoteField(l, "F_ID", h.PaperID);
  WriteNoteField(l, "F_DATE", TDateTime::fromQDate(h.Date));
  WriteNoteField(l, "F_DEPOTID", h.DepotID);
  if (!h.WorkerID.isEmpty()) WriteNoteField(l, "F_WORKERID", h.WorkerID);
  WriteNoteField(l, "F_TYPE", h.Type.isEmpty() ? Variant() : Variant(h.Type));
  WriteNoteField(l, "F_SUPPLIERID", h.SupplierID ? Variant(*h.SupplierID) : Variant());
  // With a rate of 12, a unit price of 60 and a unit amount of 2, the line gets a price of 5 and
  // an amount of 24 in main units. A rate of 0 (no unit, or one not in the list) keeps the price,
  // which avoids a division by zero, and makes the amount 0.
  const Currency rate = UnitRate(UnitKey(l));
  if (!rate.isZero()) WriteNoteField(l, "F_PRICE", NoteAmount(l, "F_GOODUNITPRICE") / rate);
  WriteNoteField(l, "F_AMOUNT", NoteAmount(l, "F_UNITAMOUNT") * rate);
  l.Post();
}

// Rule F: the row of the goods and depot among all loaded rows, or a new one.
void TStockNoteEditor::FindOrCreateRow(const QString& goodsID, const QString& depotID, bool isDataUpLoad) {
  // Both paths leave the row in edit or insert state; AddAmount must follow, as it changes the
  // total and posts. Several lines with the same goods and depot thus add up in one row.
  TClientDataSet& s = *FStorage;
  if (s.Locate(S("F_GOODSID;F_DEPOTID"), std::vector<Variant>{goodsID, depotID})) {
    s.Edit();
    // Existing rows are logged only while upload is on and their F_TRANSMITGROUP is filled.
    if (isDataUpLoad && !s.FieldByName(S("F_TRANSMITGROUP"))->IsNull())
      FLog->Log.CreateDataUploadLog(StorageTable, NoteText(s, "F_AUTOID"), QStringLiteral(u"出入库/调整"),
                                    QString(), QString(), QString(), {});
    return;
  }
  s.Append();
  // A provisional key, replaced when Save numbers the stock rows.
  s.FieldByName(S("F_AUTOID"))->SetAsInteger(FNextStockKey++);
  s.FieldByName(S("F_GOODSID"))->SetAsString(goodsID);
  s.FieldByName(S("F_DEPOTID"))->SetAsString(depotID);
  s.FieldByName(S("F_MONTH"))->SetAsString(Month);
  for (const char* q : {"F_INITIAL", "F_IN", "F_OUT", "F_ADJUST", "F_ATTEMPER"})
    s.FieldByName(S::fromLatin1(q))->SetAsCurrency(Currency());
  if (!ShopID.isEmpty()) s.FieldByName(S("F_SHOPID"))->SetAsString(ShopID);
}

// Rule A: the amount into the kind's column of the row being edited.
void TStockNoteEditor::AddAmount(Currency amount) {
  TField* f = FStorage->FieldByName(FKind.TotalField);
  f->SetAsCurrency((f->IsNull() ? Currency() : f->AsCurrency()) + amount);
  FStorage->Post();
}

// Rule R: a row that is gone is left alone.
void TStockNoteEditor::RemoveBaseline(const QString& goodsID, const QString& depotID, Currency amount,
                                      bool isDataUpLoad) {
  // Without this check FindOrCreateRow would append a new row just to hold a negative amount.
  if (!FStorage->Locate(S("F_GOODSID;F_DEPOTID"), std::vector<Variant>{goodsID, depotID})) return;
  FindOrCreateRow(goodsID, depotID, isDataUpLoad);
  AddAmount(Currency() - amount);
}

TStockNoteEditor::TSaveOutcome TStockNoteEditor::Save(const TStockNoteHeader& h, bool isDataUpLoad, QString& oMessage) {
  oMessage.clear();
  if (!h.Date.isValid()) {
    oMessage = QStringLiteral(u"日期不能为空");
    return TSaveOutcome::Refused;
  }
  if (h.DepotID.isEmpty()) {
    oMessage = QStringLiteral(u"仓库不能为空");
    return TSaveOutcome::Refused;
  }
  TClientDataSet& l = *FLines;
  // A current line without goods is dropped.
  if ((l.State() == dsInsert || l.State() == dsEdit) && NoteText(l, "F_GOODSID").isEmpty()) l.Cancel();
  // The same for a blank line that was already posted, which can no longer be cancelled.
  if (!l.IsEmpty() && l.State() == dsBrowse && NoteText(l, "F_GOODSID").isEmpty()) l.Delete();
  // Ends any pending edit, so that the snapshot below and the loops see the line as typed.
  l.CheckBrowseMode();
  // The snapshot includes the change log, so after a restore new lines count as inserted again and
  // have their provisional keys back.
  const Variant before = l.Data();
  auto restore = [&] { l.SetData(before); };
  // Drops the moves of an earlier refused attempt; otherwise a line of 5 saved at the second try
  // would add 10.
  FStorage->SetData(FStorageSavePoint);
  FNextStockKey = -10000;
  if (isDataUpLoad) FLog->Log.Start();
  // Deleted lines.
  for (FBaseline->First(); !FBaseline->Eof(); FBaseline->Next())
    if (!l.Locate(S("F_AUTOID"), FBaseline->FieldByName(S("F_AUTOID"))->AsVariant()))
      RemoveBaseline(NoteText(*FBaseline, "F_GOODSID"), NoteText(*FBaseline, "F_DEPOTID"),
                     NoteAmount(*FBaseline, "F_AMOUNT"), isDataUpLoad);
  // Lines without changes are passed over, as their amounts are already in the stock rows.
  for (l.First(); !l.Eof(); l.Next()) {
    const TUpdateStatus status = l.UpdateStatus();
    if (status == usInserted) {
      CompleteLine(h);
      FindOrCreateRow(NoteText(l, "F_GOODSID"), NoteText(l, "F_DEPOTID"), isDataUpLoad);
      AddAmount(NoteAmount(l, "F_AMOUNT"));
    } else if (status == usModified &&
               FBaseline->Locate(S("F_AUTOID"), l.FieldByName(S("F_AUTOID"))->AsVariant())) {
      CompleteLine(h);
      // Read after CompleteLine, because the header's depot may have just replaced the line's own.
      const QString goods = NoteText(l, "F_GOODSID"), depot = NoteText(l, "F_DEPOTID");
      const QString oldGoods = NoteText(*FBaseline, "F_GOODSID"),
                    oldDepot = NoteText(*FBaseline, "F_DEPOTID");
      const Currency amount = NoteAmount(l, "F_AMOUNT"), oldAmount = NoteAmount(*FBaseline, "F_AMOUNT");
      // If the amount went from 10 to 24, the same row gets +14; after a change of goods or depot
      // the old row gets -10 and the new one +24.
      if (depot != oldDepot || goods != oldGoods) {
        RemoveBaseline(oldGoods, oldDepot, oldAmount, isDataUpLoad);
        FindOrCreateRow(goods, depot, isDataUpLoad);
        AddAmount(amount);
      } else {
        FindOrCreateRow(goods, depot, isDataUpLoad);
        AddAmount(amount - oldAmount);
      }
    }
  }
  // The exact amount check over every line.
  for (l.First(); !l.Eof(); l.Next())
    if (!StockLineAmountIsRight(NoteAmount(l, "F_AMOUNT"), NoteAmount(l, "F_UNITAMOUNT"),
                                UnitRate(UnitKey(l)))) {
      oMessage = StockLineAmountErrorText(UnitGoodsName(UnitKey(l)));
      restore();
      return TSaveOutcome::Refused;
    }
  try {
    AssignAutoIDs(&l, FKind.LineKind, 1);
    // Only lines with a different serial are edited, so untouched lines of an opened note stay out
    // of the change log.
    for (l.First(); !l.Eof(); l.Next())
      if (NoteText(l, "F_SNID") != SerialID) {
        l.Edit();
        l.FieldByName(S("F_SNID"))->SetAsString(SerialID);
        l.Post();
      }
    // Comes after all moves, when every row the note needs exists, and before the packet is built,
    // so that the packet carries the final keys.
    AssignAutoIDs(FStorage.get(), StockRowKind, 1);
  } catch (const std::exception& e) {
    // Only the lines need restoring here; the next Save resets the stock rows itself.
    restore();
    oMessage = QStringLiteral(u"创建单据SNID号出现异常，\n请检查：") + QString::fromUtf8(e.what());
    return TSaveOutcome::Refused;
  }
  if (l.ChangeCount() == 0 && FStorage->ChangeCount() == 0) {
    restore();
    oMessage = QStringLiteral(u"请输入库存产品信息！");
    return TSaveOutcome::Refused;
  }
  const Variant packet = StockNotePacket(FKind.TableName, &l, FStorage.get(), &FLog->Log.Buffer(), isDataUpLoad);
  // A new line's number, taken before the save: after a lost answer the
  // server says by it whether the note was stored.
  int newLine = 0;
  // Stays 0 when the note has only changed or deleted lines; the check below then answers that
  // nothing is known to be stored.
  for (l.First(); !l.Eof() && newLine == 0; l.Next())
    if (l.UpdateStatus() == usInserted) newLine = l.FieldByName(S("F_AUTOID"))->AsInteger();
  int errors = 0;
  QString message;
  try {
    LostAnswer::Save([&] { TStockInDetailRuleClient().SaveByAllDelta(FKind.TableName, packet, errors, message); },
                     [&] {
                       return newLine > 0 && LostAnswer::Stored([&] {
                                return TStockInDetailRuleClient().GetByAutoID(FKind.TableName, newLine);
                              });
                     });
  } catch (const std::exception&) {
    // The message stays empty, as it was cleared at the start.
    restore();
    return TSaveOutcome::Raised;
  }
  if (errors > 0 || errors == -1) {
    restore();
    // Fetches the rows again and renews the save point, so the next attempt counts from what the
    // server holds now.
    LoadStock();
    oMessage = QStringLiteral(u"保存数据产生出错，请检查:") + message;
    return TSaveOutcome::Refused;
  }
  // Merging turns the lines into unchanged rows; a second Save without edits then finds nothing to
  // move.
  l.MergeChangeLog();
  FStorage->MergeChangeLog();
  TakeBaseline();
  FNextLineKey = -10000;
  LoadStock();
  return TSaveOutcome::Saved;
}
