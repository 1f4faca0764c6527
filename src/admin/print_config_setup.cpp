/*
 * Loads a shop's printers and print configurations from the server, lays the configurations out as
 * an editing table with one 0/1 column per printer, and turns the edited table back into stored
 * rows. The table's fields come from the printer list, so the printers must be loaded before the
 * table is built, and the table built before it is filled; Refresh keeps that order. Ids become
 * names on the way in and names become ids on the way out, through the goods type and room type
 * lists. A save compares the table with FConfigs, sends the resulting delta and reloads after
 * success.
 */
#include "admin/print_config_setup.h"

#include "foundation/app_info.h"
#include "foundation/shared/assign_auto_ids.h"
#include "foundation/wexo_errors.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/printer_rule_client.h"
#include "proxies/staff/goods_type1_rule_client.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"

namespace {

const QString IdColumn = QStringLiteral(u"编号");
const QString GoodsTypeColumn = QStringLiteral(u"项目小类");
const QString RoomTypeColumn = QStringLiteral(u"房间类型");
const QString ShopColumn = QStringLiteral(u"店号");
const QString KindColumn = QStringLiteral(u"打印类型");
const QString AreaColumn = QStringLiteral(u"房间区域");
const QString CopiesColumn = QStringLiteral(u"页数");
const QString RemarkColumn = QStringLiteral(u"备注");

TField* Col(TClientDataSet* aData, const QString& aName) { return aData->FieldByName(aName); }
TField* Col(TClientDataSet* aData, const char* aName) { return aData->FieldByName(QString::fromLatin1(aName)); }

// The value of aResult in the row of aList whose aKey is aValue; empty
// when there is none.
QString LookedUp(TClientDataSet* aList, const char* aKey, const QString& aValue, const char* aResult) {
  // A closed or absent list gives an empty name instead of failing, so the table can be filled
  // before the lists are loaded.
  if (!aList || !aList->Active() || aValue.isEmpty()) return QString();
  const Variant v = aList->Lookup(QString::fromLatin1(aKey), Variant(aValue), QString::fromLatin1(aResult));
  return v.isEmptyOrNull() ? QString() : v.toString();
}

// Replaces the shared dataset's contents with those of aFrom, so other users of the shared module
// see the list just loaded. Callers pass null when the module does not exist, and then nothing
// happens.
void CopyInto(TClientDataSet* aShared, TClientDataSet* aFrom) {
  if (!aShared) return;
  aShared->Close();
  aShared->SetData(aFrom->Data());
}

}  // namespace

const std::vector<TPrintConfigColumn>& PrintConfigColumns() {
  // The order matters: BuildConfigTable pairs each position with its own type and size arrays, so
  // a column added or moved here must be added or moved there too.
  static const std::vector<TPrintConfigColumn> columns = {{u"编号", 60},   {u"项目小类", 80}, {u"房间类型", 80},
                                                          {u"店号", 40},   {u"打印类型", 80}, {u"房间区域", 80},
                                                          {u"页数", 40},   {u"备注", 200}};
  return columns;
}

QStringList PrintKinds(TClientDataSet* aCalls) {
  QStringList kinds{QStringLiteral(u"呼叫")};
  if (aCalls && aCalls->Active()) {
    TClientDataSet copy;
    // A cloned cursor walks the same rows with its own position, so the caller's current record
    // does not move.
    copy.CloneCursor(aCalls, true);
    for (copy.First(); !copy.Eof(); copy.Next()) {
      const QString name = Col(&copy, "F_SHOWNAME")->AsString();
      if (name != QStringLiteral(u"取消") && name != QStringLiteral(u"静音")) kinds << QStringLiteral(u"呼叫-") + name;
    }
  }
  for (const char16_t* k : {u"茶水", u"满意卡", u"鞋吧结账单", u"项目核对单", u"提醒-加茶水", u"清水", u"清洁单", u"药水"})
    kinds << QString::fromUtf16(k);
  return kinds;
}

TPrintConfigSetup::TPrintConfigSetup()
    : FPrinters(std::make_unique<TClientDataSet>(QStringLiteral("cdsPrinter"))),
      FConfigs(std::make_unique<TClientDataSet>(QStringLiteral("cdsPrinterSetUp"))),
      FTable(std::make_unique<TClientDataSet>(QStringLiteral("cdsPrinterSetUpConfig"))),
      FGoodsTypes(std::make_unique<TClientDataSet>(QStringLiteral("cdsGoodsType1"))) {
  // These options and the callbacks below make the generic editor serve the printer list: rows are
  // keyed by F_AUTOID, and any save result other than zero counts as a failure.
  TEditorVariant v;
  v.Key = TEditorKey::AutoID;
  v.KeyField = QStringLiteral("F_AUTOID");
  v.NumberKind = 107;
  v.Failure = TSaveFailure::NotZero;
  v.Saved = TSavedNotice::HintPanel;
  v.ShopScoped = true;
  FPrinterEditor = std::make_unique<TMasterDataEditor>(FPrinters.get(), v);
  // CurrentShopID is read at each load, not captured here, so a changed shop takes effect at the
  // next LoadPrinters.
  FPrinterEditor->Read = [] { return TPrinterRuleClient().GetAll(CurrentShopID); };
  FPrinterEditor->Send = [](const Variant& aDelta, int& oErrors, QString& oMessage) {
    TPrinterRuleClient().Save(aDelta, oErrors, oMessage);
  };
  FPrinterEditor->Loaded = [](TClientDataSet* aPrinters) {
    CopyInto(CdsDSSM ? CdsDSSM->cdsPrinter() : nullptr, aPrinters);
  };
  // A borrowed pointer, which this class does not free. While it is null, room type names come out
  // blank.
  RoomTypes = BaseDSSM ? BaseDSSM->cdsT_ROOMTYPE : nullptr;
}

TPrintConfigSetup::~TPrintConfigSetup() = default;

void TPrintConfigSetup::Refresh() {
  // Each step feeds the next: the printers decide which columns the table has, and the
  // configurations are then ticked into those columns.
  LoadPrinters();
  BuildConfigTable();
  LoadPrintConfigs();
}

void TPrintConfigSetup::LoadPrinters() { FPrinterEditor->LoadData(); }

// Refresh does not call this. Until it has run, LoadPrintConfigs shows goods types blank and
// SavePrintConfigs can't turn their names into ids.
void TPrintConfigSetup::LoadGoodsTypes() {
  FGoodsTypes->Close();
  FGoodsTypes->SetData(TGoodsType1RuleClient().GetAllSale(false));
}

void TPrintConfigSetup::BuildConfigTable() {
  FTable->Close();
  FTable->FieldDefs().Clear();
  // Both arrays run parallel to PrintConfigColumns: position 0, the id, and position 6, the
  // copies, are integers with size 0, and the rest are strings with their maximum lengths.
  const TFieldType types[] = {ftInteger, ftString, ftString, ftString, ftString, ftString, ftInteger, ftString};
  const int sizes[] = {0, 20, 20, 10, 40, 80, 0, 200};
  for (size_t i = 0; i < PrintConfigColumns().size(); ++i)
    FTable->FieldDefs().Add(QString::fromUtf16(PrintConfigColumns()[i].Name), types[i], sizes[i]);
  FPrinterColumns.clear();
  TClientDataSet copy;
  copy.CloneCursor(FPrinters.get(), true);
  for (copy.First(); !copy.Eof(); copy.Next()) {
    // A printer named like a fixed column, say "备注", gets no tick column, because a field name can
    // exist once in the table. FPrinterColumns lists just the names that did get a column, which
    // is why later loops check it before touching a field by printer name.
    const QString name = Col(&copy, "F_NAME")->AsString();
    // The save refuses a name twice in a shop; an old list shows its first.
    if (name.isEmpty() || FPrinterColumns.contains(name) || FTable->FieldDefs().IndexOf(name) >= 0) continue;
    FPrinterColumns << name;
    FTable->FieldDefs().Add(name, ftInteger, 0);
  }
  FTable->CreateDataSet();
}

void TPrintConfigSetup::LoadPrintConfigs() {
  // Rebuilds the rows but not the fields, so BuildConfigTable must have run for the current
  // printer list.
  FConfigs->Close();
  FConfigs->SetData(TPrinterRuleClient().GetAllPrinterSetUp(CurrentShopID));
  CopyInto(CdsDSSM ? CdsDSSM->cdsPrinterSetUp() : nullptr, FConfigs.get());
  FTable->EmptyDataSet();
  // With logging off, the rows filled in below don't count as user edits. The previous setting is
  // put back afterwards.
  const bool logging = FTable->LogChanges;
  FTable->LogChanges = false;
  for (FConfigs->First(); !FConfigs->Eof(); FConfigs->Next()) {
    FTable->Append();
    // The table shows names where the stored row holds ids; an id not found in its list shows as
    // blank.
    Col(FTable.get(), GoodsTypeColumn)
        ->SetAsString(LookedUp(FGoodsTypes.get(), "F_ID", Col(FConfigs.get(), "F_GOODSTYPE1ID")->AsString(), "F_NAME"));
    Col(FTable.get(), RoomTypeColumn)
        ->SetAsString(LookedUp(RoomTypes, "F_ID", Col(FConfigs.get(), "F_ROOMTYPEID")->AsString(), "F_NAME"));
    Col(FTable.get(), RemarkColumn)->SetAsString(Col(FConfigs.get(), "F_REMARK")->AsString());
    Col(FTable.get(), ShopColumn)->SetAsString(Col(FConfigs.get(), "F_SHOPID")->AsString());
    Col(FTable.get(), IdColumn)->SetAsInteger(Col(FConfigs.get(), "F_AUTOID")->AsInteger());
    Col(FTable.get(), KindColumn)->SetAsString(Col(FConfigs.get(), "F_TYPE")->AsString());
    Col(FTable.get(), CopiesColumn)->SetAsVariant(Col(FConfigs.get(), "F_AMOUNT")->AsVariant());
    Col(FTable.get(), AreaColumn)->SetAsString(Col(FConfigs.get(), "F_ROOMAREA")->AsString());
    // F_PRINTERS is a comma-separated list of printer ids. "3, 7" becomes "3" and "7" after
    // trimming, so those two printers get 1 and the others 0. Whole entries are compared, so "1"
    // does not match "12".
    const QStringList listed = Col(FConfigs.get(), "F_PRINTERS")->AsString().split(u',');
    QStringList trimmed;
    for (const QString& id : listed) trimmed << id.trimmed();
    TClientDataSet printers;
    printers.CloneCursor(FPrinters.get(), true);
    for (printers.First(); !printers.Eof(); printers.Next()) {
      const QString name = Col(&printers, "F_NAME")->AsString();
      if (!FPrinterColumns.contains(name)) continue;
      TField* tick = Col(FTable.get(), name);
      if (tick->AsInteger() == 1) continue;  // a repeated name: ticked by one of its printers
      tick->SetAsInteger(trimmed.contains(Col(&printers, "F_AUTOID")->AsString()) ? 1 : 0);
    }
    FTable->Post();
  }
  FTable->LogChanges = logging;
  // Makes the loaded rows the baseline to which CancelConfigs returns.
  FTable->MergeChangeLog();
  FTable->First();
}

void TPrintConfigSetup::AddConfig() {
  // Ends an edit still open on another row before the new one is started.
  FTable->CheckBrowseMode();
  FTable->Append();
  // The id column is left null, and this is how SavePrintConfigs recognises a new configuration.
  // The row stays in insert mode until the grid or the save posts it.
  for (const QString& name : FPrinterColumns) Col(FTable.get(), name)->SetAsInteger(0);
}

void TPrintConfigSetup::CancelConfigs() {
  // The row being edited is dropped first, then the posted changes are undone back to the last
  // load.
  FTable->Cancel();
  FTable->CancelUpdates();
}

TPrintConfigSetup::TResult TPrintConfigSetup::SavePrintConfigs(QString& oText) {
  oText.clear();
  // Posts the row still being edited, so the cloned cursor below sees it.
  FTable->CheckBrowseMode();
  TClientDataSet rows;
  rows.CloneCursor(FTable.get(), true);
  // Ids still present in the table; a stored configuration whose id is missing here was deleted by
  // the user.
  QList<int> kept;
  for (rows.First(); !rows.Eof(); rows.Next())
    if (!Col(&rows, IdColumn)->IsNull()) kept << Col(&rows, IdColumn)->AsInteger();
  FConfigs->First();
  // Delete moves the cursor to the following row by itself, so Next is called just for rows that
  // stay; calling it after a delete would skip one.
  while (!FConfigs->Eof()) {
    if (kept.contains(Col(FConfigs.get(), "F_AUTOID")->AsInteger()))
      FConfigs->Next();
    else
      FConfigs->Delete();
  }
  // New rows get distinct placeholder keys, -10000, then -9999 and so on, until AssignAutoIDs
  // numbers them.
  int temporary = -10000;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    // Builds the list that LoadPrintConfigs takes apart: ticks at printers 3 and 7 give "3,7", and
    // no ticks give an empty string.
    QStringList ids;
    TClientDataSet printers;
    printers.CloneCursor(FPrinters.get(), true);
    for (printers.First(); !printers.Eof(); printers.Next()) {
      const QString name = Col(&printers, "F_NAME")->AsString();
      if (FPrinterColumns.contains(name) && Col(&rows, name)->AsInteger() == 1)
        ids << Col(&printers, "F_AUTOID")->AsString();
    }
    TField* id = Col(&rows, IdColumn);
    // A row whose id is no longer among the stored ones is appended like a new one.
    if (!id->IsNull() && FConfigs->Locate(QStringLiteral("F_AUTOID"), Variant(id->AsInteger()))) {
      FConfigs->Edit();
    } else {
      FConfigs->Append();
      Col(FConfigs.get(), "F_AUTOID")->SetAsInteger(temporary++);
      if (!CurrentShopID.isEmpty()) Col(FConfigs.get(), "F_SHOPID")->SetAsString(CurrentShopID);
    }
    const QString goodsType = LookedUp(FGoodsTypes.get(), "F_NAME", Col(&rows, GoodsTypeColumn)->AsString(), "F_ID");
    if (!goodsType.isEmpty()) Col(FConfigs.get(), "F_GOODSTYPE1ID")->SetAsString(goodsType);
    const QString roomType = LookedUp(RoomTypes, "F_NAME", Col(&rows, RoomTypeColumn)->AsString(), "F_ID");
    if (!roomType.isEmpty()) Col(FConfigs.get(), "F_ROOMTYPEID")->SetAsString(roomType);
    Col(FConfigs.get(), "F_REMARK")->SetAsVariant(Col(&rows, RemarkColumn)->AsVariant());
    Col(FConfigs.get(), "F_PRINTERS")->SetAsString(ids.join(u','));
    Col(FConfigs.get(), "F_ROOMAREA")->SetAsVariant(Col(&rows, AreaColumn)->AsVariant());
    Col(FConfigs.get(), "F_TYPE")->SetAsVariant(Col(&rows, KindColumn)->AsVariant());
    Col(FConfigs.get(), "F_AMOUNT")->SetAsVariant(Col(&rows, CopiesColumn)->AsVariant());
    FConfigs->Post();
  }
  // Numbering has to come before Delta is taken, so that the server receives the assigned ids.
  if (FConfigs->ChangeCount() > 0) AssignAutoIDs(FConfigs.get(), 108, 1);
  if (FConfigs->ChangeCount() == 0) throw EWexoException(NothingToSaveText);
  int errors = 0;
  QString message;
  // A failed call takes back what was built in FConfigs and passes the exception on. FTable is
  // untouched, so the user's edits remain and the next save starts again from the stored rows.
  try {
    TPrinterRuleClient().SavePrinterSetUp(FConfigs->Delta(), errors, message);
  } catch (...) {
    FConfigs->CancelUpdates();
    throw;
  }
  if (errors != 0) {
    FConfigs->CancelUpdates();
    oText = DefaultFailurePrefix + message;
    return TResult::Refused;
  }
  FConfigs->MergeChangeLog();
  // The reload gives new rows their ids in the table. Without it their id column would stay null
  // and the next save would append them a second time.
  LoadPrintConfigs();
  return TResult::Saved;
}
