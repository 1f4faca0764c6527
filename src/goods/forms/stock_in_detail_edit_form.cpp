/*
 * Edits one stock note, either new or opened from one of its lines. FNote holds the lines, the
 * stock, the goods units and the shop; the window binds two grids to it and keeps the header in
 * boxes. SetTableName comes first, as it replaces FNote, then SetAutoID, which starts or opens a
 * note and fills the lists. On an opened note a changed header box is written into the current
 * line at once, and Save reads the boxes together in either case. Closing passes through done,
 * which may save first.
 */
#include "goods/forms/stock_in_detail_edit_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_menu_pool.h"
#include "foundation/popedom.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_system.h"
#include "goods/forms/goods_form_routines.h"
#include "goods/forms/supplier_forms.h"
#include "goods/stock_note_editor.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "proxies/members/base_info_rule_client.h"
#include "proxies/members/system_rule_client.h"
#include "proxies/staff/depot_rule_client.h"
#include "proxies/staff/supplier_rule_client.h"
#include "reportengine/report.h"
#include "serverlink/cds_dssm.h"

namespace {
using S = QString;

// Used for the window title, which Print also hands to the report. A name other than the two
// tested counts as stock-in.
QString NoteCaption(const QString& table) {
  if (table == QStringLiteral("TAKEOUTDETAIL")) return QStringLiteral(u"出库单");
  if (table == QStringLiteral("ADJUSTDETAIL")) return QStringLiteral(u"调整单");
  return QStringLiteral(u"入库单");
}


// The name is the text and the ID is the data, which ChooseID searches. Refilling can signal
// currentIndexChanged, so a refill of cbbDepot also runs ShowDepotStock. The rows are left at
// their end.
void FillBox(QComboBox* box, TClientDataSet& rows, const char* id, const char* name, bool withEmpty) {
  box->clear();
  if (withEmpty) box->addItem(QString(), QString());
  for (rows.First(); !rows.Eof(); rows.Next())
    box->addItem(rows.FieldByName(S::fromLatin1(name))->AsString(), rows.FieldByName(S::fromLatin1(id))->AsString());
}

// An ID that is not in the list leaves the choice as it was. A stopped supplier, for example, is
// filtered out by LoadLists, so the box stays on its empty row.
void ChooseID(QComboBox* box, const QString& id) {
  const int i = box->findData(id);
  if (i >= 0) box->setCurrentIndex(i);
}
}  // namespace

// Creates FNote before the grids, which are built on its lines and stock. SetTableName at the end
// replaces that FNote and adds the listener for the sum; no note is open until SetAutoID runs.
TStockInDetailEdiTForm::TStockInDetailEdiTForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      FDepots(std::make_unique<TClientDataSet>(S("cdsDepot"))),
      FWorkers(std::make_unique<TClientDataSet>(S("cdsWorker"))),
      FTypes(std::make_unique<TClientDataSet>(S("cdsType"))),
      FSuppliers(std::make_unique<TClientDataSet>(S("cdsSupplier"))) {
  setObjectName(S("StockInDetailEdiTForm"));
  resize(1000, 700);
  FNote = std::make_unique<TStockNoteEditor>(FTableName);
  lblTitle = new QLabel(this);
  lblTitle->setStyleSheet(S("font-size: 22px; font-weight: bold"));
  lblTitle->setAlignment(Qt::AlignCenter);
  NewNoteHeader(this, edtID, edtSNID, dtpDate);
  cbbShop = new QComboBox(this);
  cbbDepot = new QComboBox(this);
  cbbWorker = new QComboBox(this);
  cbbWorker->setEditable(true);
  cbbType = new QComboBox(this);
  cbbSupplier = new QComboBox(this);
  lblSupplier = new QLabel(QStringLiteral(u"供应商"), this);
  btnAddSupplier = new QPushButton(S("+"), this);
  btnAddSupplier->setToolTip(QStringLiteral(u"新增供应商"));
  // Otherwise Enter in the dialog could press this button.
  btnAddSupplier->setAutoDefault(false);
  btnAddSupplier->setEnabled(HasPopedom(131));
  cbbGoods = NewGoodsPicker(this);
  cbbGoods->setMinimumWidth(320);
  if (CdsDSSM) FillShopBox(cbbShop, CdsDSSM->cdsShop());
  ChooseID(cbbShop, CurrentShopID);
  cbbShop->setEnabled(!CurrentShopID.isEmpty());

  auto* header = new QGridLayout;
  // Each pair takes two grid columns: col 2 puts the label in column 4 and the box in 5. The
  // supplier pair goes by hand into 6 and 7, as its box shares a cell with a button and its label
  // is kept for hiding.
  auto put = [&](int row, int col, const char16_t* label, QWidget* w) {
    auto* l = new QLabel(QString::fromUtf16(label), this);
    header->addWidget(l, row, col * 2);
    header->addWidget(w, row, col * 2 + 1);
    return l;
  };
  put(0, 0, u"单号", edtID);
  put(0, 1, u"S  N 号", edtSNID);
  put(0, 2, u"日期", dtpDate);
  put(0, 3, u"店号", cbbShop);
  put(1, 0, u"仓库", cbbDepot);
  put(1, 1, u"员工", cbbWorker);
  put(1, 2, u"开单类型", cbbType);
  header->addWidget(lblSupplier, 1, 6);
  auto* supplier = new QHBoxLayout;
  supplier->addWidget(cbbSupplier, 1);
  supplier->addWidget(btnAddSupplier);
  header->addLayout(supplier, 1, 7);

  grdLines = NoteLinesGrid(this, &FNote->Lines(), S("cxgrdbtvStockInDetailEdit"), FLineModel);
  FLayout = new TcxGridMenuPool(grdLines, false, false, this);
  FLayout->SetIniName(S("cxgrdbtvStockInDetailEdit"));
  grdStorage = NoteStorageGrid(this, &FNote->Storage(), FStockModel);
  grdStorage->setObjectName(S("btvStorage"));
  lblSum = new QLabel(this);
  lblSum->setMinimumWidth(160);

  auto* goods = new QHBoxLayout;
  goods->addWidget(new QLabel(QStringLiteral(u"消费项目"), this));
  goods->addWidget(cbbGoods, 1);
  bbtnAddLine = AddGoodsButton(goods, QStringLiteral(u"增加行"), this);
  bbtnDeleteLine = AddGoodsButton(goods, QStringLiteral(u"删除行"), this);
  goods->addStretch();
  goods->addWidget(lblSum);
  auto* buttons = new QHBoxLayout;
  chkDirectPrint = new QCheckBox(QStringLiteral(u"直接打印"), this);
  pnlSaved = NewSavedHint(this);
  buttons->addWidget(pnlSaved);
  buttons->addStretch();
  buttons->addWidget(chkDirectPrint);
  bbtnSave = AddGoodsButton(buttons, QStringLiteral(u"保存(&S)"), this);
  bbtnSave->setObjectName(S("bbtnSave"));
  bbtnPrint = AddGoodsButton(buttons, QStringLiteral(u"打印(&P)"), this);
  bbtnClose = AddGoodsButton(buttons, QStringLiteral(u"返回(&R)"), this);
  auto* all = new QVBoxLayout(this);
  all->addWidget(lblTitle);
  all->addLayout(header);
  all->addLayout(goods);
  all->addWidget(grdLines, 1);
  all->addWidget(grdStorage);
  all->addLayout(buttons);

  // The tick outlives the window: read here, written back in the destructor.
  QSettings ini(SettingsFile(), QSettings::IniFormat);
  chkDirectPrint->setChecked(ini.value(S("Print/Direct"), false).toBool());

  connect(bbtnSave, &QPushButton::clicked, this, [this] { Save(); });
  connect(bbtnPrint, &QPushButton::clicked, this, [this] { Print(); });
  connect(bbtnClose, &QPushButton::clicked, this, [this] { reject(); });
  connect(bbtnAddLine, &QPushButton::clicked, this, [this] { AppendLine(); });
  connect(bbtnDeleteLine, &QPushButton::clicked, this, [this] { DeleteLine(); });
  // activated comes only from the user, so refilling this box in ShowDepotStock puts no goods into
  // a line.
  connect(cbbGoods, &QComboBox::activated, this, [this](int i) { ChooseUnit(cbbGoods->itemData(i).toInt()); });
  connect(btnAddSupplier, &QPushButton::clicked, this, [this] {
    TSupplierEdiTForm editor(this);
    editor.exec();
    LoadLists();
  });
  connect(cbbShop, &QComboBox::activated, this, [this] { ChangeShop(); });
  // Leaving a header box of an opened note writes it into the current line.
  connect(edtID, &QLineEdit::editingFinished, this, [this] {
    // An emptied box is not written, so the line keeps its number.
    if (!edtID->text().isEmpty()) HeaderToLine("F_ID", edtID->text());
  });
  // Two signals share the work: activated writes the user's choice into the line, while
  // currentIndexChanged, connected next, also follows choices made by code and keeps the stock
  // grid in step.
  connect(cbbDepot, &QComboBox::activated, this, [this] { HeaderToLine("F_DEPOTID", ChosenID(cbbDepot)); });
  connect(cbbDepot, &QComboBox::currentIndexChanged, this, [this] { ShowDepotStock(); });
  connect(cbbWorker, &QComboBox::activated, this, [this] {
    if (!ChosenID(cbbWorker).isEmpty()) HeaderToLine("F_WORKERID", ChosenID(cbbWorker));
  });
  connect(cbbType, &QComboBox::activated, this, [this] {
    if (!ChosenID(cbbType).isEmpty()) HeaderToLine("F_TYPE", ChosenID(cbbType));
  });
  connect(cbbSupplier, &QComboBox::activated, this, [this] {
    // Suppliers are keyed by number, unlike the other header IDs.
    if (!ChosenID(cbbSupplier).isEmpty()) HeaderToLine("F_SUPPLIERID", ChosenID(cbbSupplier).toInt());
  });
  SetTableName(FTableName);
  // Enter moves on, except in the lines.
  SetEnterMovesOn({grdLines});
}

// FNote owns the data sets behind both models and its lines hold a listener that uses this window,
// so all three are detached before the members are destroyed. The child widgets go only after the
// members.
TStockInDetailEdiTForm::~TStockInDetailEdiTForm() {
  QSettings ini(SettingsFile(), QSettings::IniFormat);
  ini.setValue(S("Print/Direct"), chkDirectPrint->isChecked());
  delete FLayout;
  FLineModel->SetDataSet(nullptr);
  FStockModel->SetDataSet(nullptr);
  FNote->Lines().RemoveListener(FSumListener);
}

QString TStockInDetailEdiTForm::SettingsFile() const { return WexoAppPath() + S("GridIni/StockInDetailEdit.ini"); }

// The assignment frees the old note, so the models and the listener leave it first and join the
// new one afterwards. A note already open is dropped, so this has to precede SetAutoID.
void TStockInDetailEdiTForm::SetTableName(const QString& aTableName) {
  FTableName = StockNoteKind(aTableName).TableName;
  FLineModel->SetDataSet(nullptr);
  FStockModel->SetDataSet(nullptr);
  if (FNote && FSumListener >= 0) FNote->Lines().RemoveListener(FSumListener);
  FNote = std::make_unique<TStockNoteEditor>(FTableName);
  FLineModel->SetDataSet(&FNote->Lines());
  FStockModel->SetDataSet(&FNote->Storage());
  FSumListener = FNote->Lines().AddListener([this](TDataEvent, TField*) { ShowSum(); });
  const QString caption = NoteCaption(FTableName);
  setWindowTitle(caption);
  lblTitle->setText(caption);
  const bool stockIn = FTableName == QStringLiteral("STOCKINDETAIL");
  lblSupplier->setVisible(stockIn);
  cbbSupplier->setVisible(stockIn);
  btnAddSupplier->setVisible(stockIn);
}

// Reads the lists anew, depots and suppliers for FNote's shop, so ShopID must be set before.
// Refilled boxes lose their choices; StartNew and SetAutoID choose after this call.
void TStockInDetailEdiTForm::LoadLists() {
  const QString shop = FNote->ShopID;
  // Shop 01 goes to the two rules as '01', quotes included; no shop goes as an empty string.
  const QString quoted = shop.isEmpty() ? QString() : u'\'' + shop + u'\'';
  FDepots->SetData(TDepotRuleClient().GetAllByShopID(quoted));
  // Depots get no empty row, so a new note starts with a depot if the list has one.
  FillBox(cbbDepot, *FDepots, "F_ID", "F_NAME", false);
  FTypes->SetData(TBaseInfoRuleClient().GetAll(12, true, false));
  FillBox(cbbType, *FTypes, "F_ID", "F_NAME", true);
  FSuppliers->SetData(TSupplierRuleClient().GetVAllByShopID(quoted));
  FSuppliers->SetFilter(S("F_ISSTOP = 0"));
  FSuppliers->SetFiltered(true);
  FillBox(cbbSupplier, *FSuppliers, "F_AUTOID", "F_NAME", true);
  if (CdsDSSM && CdsDSSM->cdsWorkerNatural() && CdsDSSM->cdsWorkerNatural()->Active()) {
    // A copy is walked, so the shared list keeps its current row. The box shows the worker's
    // number and name, but its data is F_ARCHIVESID, and that is what goes into F_WORKERID.
    FWorkers->SetData(CdsDSSM->cdsWorkerNatural()->Data());
    cbbWorker->clear();
    cbbWorker->addItem(QString(), QString());
    for (FWorkers->First(); !FWorkers->Eof(); FWorkers->Next())
      cbbWorker->addItem(FWorkers->FieldByName(S("F_ID"))->AsString() + u' ' + FWorkers->FieldByName(S("F_NAME"))->AsString(),
                         FWorkers->FieldByName(S("F_ARCHIVESID"))->AsString());
  }
  // The goods units with their stock in the note's depot, by spell code.
  ShowGoodsUnits(cbbGoods, FNote->Units(), [this](const QString& g) { return FNote->StockOf(g, ChosenID(cbbDepot)); });
  cbbGoods->setCurrentIndex(-1);
  LockNoteLineFields(FNote->Lines());
  FLineModel->Refresh();
}

// Also runs after a new note is saved, after a change of shop and when a line cannot be opened.
// FNote starts first because LoadLists and the serial number read from it.
void TStockInDetailEdiTForm::StartNew() {
  FNote->StartNew();
  LoadLists();
  edtSNID->setText(FNote->SerialID);
  edtID->clear();
  cbbWorker->setCurrentIndex(0);
  dtpDate->setDate(QDate::currentDate());
  cbbDepot->setCurrentIndex(cbbDepot->count() ? 0 : -1);
  // Row 0 is the empty one, so the first real type at row 1 is taken when there is one.
  cbbType->setCurrentIndex(cbbType->count() > 1 ? 1 : 0);
  // Called outright, since setting the depot box to the row it is already on sends no signal.
  ShowDepotStock();
  AppendLine();
}

// A negative key means a new note. If OpenLine fails, FAutoID goes back to -1, because
// HeaderToLine and Save use it to tell a new note from an opened one.
void TStockInDetailEdiTForm::SetAutoID(int aAutoID) {
  FAutoID = aAutoID;
  if (aAutoID < 0) {
    StartNew();
    return;
  }
  if (!FNote->OpenLine(aAutoID, !CurrentShopID.isEmpty())) {
    AppInfo(QStringLiteral(u"该单据已被删除"));
    FAutoID = -1;
    StartNew();
    return;
  }
  // The shop is shown and then locked, so an opened note stays in its shop. The remaining boxes
  // can be set only after LoadLists has refilled them.
  ChooseID(cbbShop, FNote->ShopID);
  cbbShop->setEnabled(false);
  LoadLists();
  TClientDataSet& l = FNote->Lines();
  edtID->setText(l.FieldByName(S("F_ID"))->AsString());
  edtSNID->setText(FNote->SerialID);
  ChooseID(cbbWorker, l.FieldByName(S("F_WORKERID"))->AsString());
  ChooseID(cbbDepot, l.FieldByName(S("F_DEPOTID"))->AsString());
  ChooseID(cbbType, l.FieldByName(S("F_TYPE"))->AsString());
  if (!l.FieldByName(S("F_SUPPLIERID"))->IsNull()) ChooseID(cbbSupplier, l.FieldByName(S("F_SUPPLIERID"))->AsString());
  // The line's own date, so that saving does not re-date an old note.
  dtpDate->setDate(l.FieldByName(S("F_DATE"))->AsDateTime().toQDate());
  ShowDepotStock();
  ShowSum();
}

void TStockInDetailEdiTForm::ChangeShop() {
  // Shop and month must be in FNote before StartNew, whose LoadLists reads the shop. The month is
  // asked for by shop, as shops can differ.
  FNote->ShopID = ChosenID(cbbShop);
  FNote->Month = TSystemRuleClient().GetCurMonthByShopId(FNote->ShopID);
  StartNew();
}

// Does nothing on a new note, whose header Save takes from the boxes. A line already being edited
// is not put into edit mode again, and Post stores its pending values together with this one.
void TStockInDetailEdiTForm::HeaderToLine(const char* aField, const Variant& aValue) {
  TClientDataSet& l = FNote->Lines();
  if (FAutoID < 0 || !l.Active() || l.IsEmpty()) return;
  if (l.State() == dsBrowse) l.Edit();
  l.FieldByName(S::fromLatin1(aField))->SetAsVariant(aValue);
  l.Post();
}

void TStockInDetailEdiTForm::ShowDepotStock() {
  TClientDataSet& s = FNote->Storage();
  if (!s.Active()) return;
  // Quotes in the ID are doubled to stay inside the filter's literal: A'1 becomes 'A''1'.
  s.SetFilter(S("F_DEPOTID = '%1'").arg(ChosenID(cbbDepot).replace(u'\'', S("''"))));
  s.SetFiltered(true);
  ShowGoodsDisplayID(&s);
  FStockModel->Refresh();
  // The goods box lists stock for the chosen depot, so it is rebuilt along with the stock grid.
  if (FNote->Units().Active())
    ShowGoodsUnits(cbbGoods, FNote->Units(), [this](const QString& g) { return FNote->StockOf(g, ChosenID(cbbDepot)); });
}

// The listener on the lines calls this on each data event, so the sum follows the edits. Without
// right 175 the amount is masked.
void TStockInDetailEdiTForm::ShowSum() {
  if (!FNote->Lines().Active()) return;
  lblSum->setText(QStringLiteral(u"合计金额: ") + (HasPopedom(175) ? FNote->SumMoney().toString() : S("***")));
}

void TStockInDetailEdiTForm::AppendLine() {
  TClientDataSet& l = FNote->Lines();
  if (!l.Active()) return;
  // Settles a line still being edited before another is added.
  l.CheckBrowseMode();
  FNote->AppendLine(ChosenID(cbbDepot));
  FLineModel->Refresh();
}

// A line still being inserted is not in the set yet, so the state is tested beside IsEmpty(). Such
// a line is cancelled; a posted one is deleted.
void TStockInDetailEdiTForm::DeleteLine() {
  TClientDataSet& l = FNote->Lines();
  if (!l.Active() || (l.IsEmpty() && l.State() != dsInsert)) return;
  if (l.State() == dsInsert)
    l.Cancel();
  else
    l.Delete();
  ShowSum();
}

// Works on the current line and adds one first when there is none. The line is posted only if it
// has a goods number by then.
void TStockInDetailEdiTForm::ChooseUnit(int aUnitAutoID) {
  TClientDataSet& l = FNote->Lines();
  if (!l.Active()) return;
  if (l.IsEmpty() && l.State() != dsInsert) FNote->AppendLine(ChosenID(cbbDepot));
  FNote->SetLineUnit(aUnitAutoID);
  if (!l.FieldByName(S("F_GOODSID"))->AsString().isEmpty()) l.Post();
  FLineModel->Refresh();
  ShowSum();
}

bool TStockInDetailEdiTForm::Save() {
  bbtnSave->setEnabled(false);
  // Enables the button again on each way out of Save, the early return included.
  struct TEnable {
    QPushButton* b;
    ~TEnable() { b->setEnabled(true); }
  } enable{bbtnSave};
  TStockNoteHeader h;
  h.PaperID = edtID->text().trimmed();
  h.Date = dtpDate->date();
  h.DepotID = ChosenID(cbbDepot);
  h.WorkerID = ChosenID(cbbWorker);
  h.Type = ChosenID(cbbType);
  // SetTableName hides the box for the other kinds, so only stock-in notes carry a supplier.
  // isVisible() is also false while the window itself is not shown.
  if (cbbSupplier->isVisible() && !ChosenID(cbbSupplier).isEmpty()) h.SupplierID = ChosenID(cbbSupplier).toInt();
  QString message;
  TStockNoteEditor::TSaveOutcome outcome;
  {
    grdLines->setUpdatesEnabled(false);
    outcome = FNote->Save(h, SystemParameter.IsDataUpLoad, message);
    grdLines->setUpdatesEnabled(true);
  }
  // The display is renewed after a failed save too, before the outcome is looked at.
  FLineModel->Refresh();
  ShowDepotStock();
  ShowSum();
  if (outcome != TStockNoteEditor::TSaveOutcome::Saved) {
    if (!message.isEmpty()) AppInfo(message);
    return false;
  }
  ShowPanelHint(pnlSaved, Qt::red, HintMilliseconds);
  // Must come before StartNew, which resets the boxes and the lines that the report reads.
  if (chkDirectPrint->isChecked()) Print();
  // A new note makes way for the next one; an opened note stays on display.
  if (FAutoID < 0) {
    StartNew();
    edtID->setFocus();
  }
  return true;
}

// Prints from a local data set, so looked-up values can be added without touching the note. The
// report is bound to locals and must be done with them when Print returns.
void TStockInDetailEdiTForm::Print() {
  TReport report;
  try {
    report.LoadFromFile(WexoAppFile(S("Report/StockInDetailEdit.frf")));
  } catch (const std::exception& e) {
    AppError(QString::fromUtf8(e.what()));
    return;
  }
  // The lines with their looked-up unit, goods and shop names.
  TClientDataSet lines;
  // The fields are filled by name from the note's lines; one that the lines lack stays null unless
  // the loop below sets it.
  for (const auto& [name, type, size] :
       {std::tuple{"F_DATE", ftDateTime, 0}, {"F_ID", ftString, 50}, {"F_SNID", ftString, 6}, {"F_GOODSID", ftString, 30},
        {"F_GOODSUNIT", ftString, 10}, {"F_GOODSNAME", ftString, 100}, {"F_GOODSUNITNAME", ftString, 20},
        {"F_GOODUNITRATE", ftCurrency, 0}, {"F_UNITPRICE", ftCurrency, 0}, {"F_UNITAMOUNT", ftCurrency, 0},
        {"F_GOODUNITPRICE", ftCurrency, 0}, {"F_AMOUNT", ftCurrency, 0}, {"F_PRICE", ftCurrency, 0},
        {"F_MONEY", ftCurrency, 0}, {"F_DEPOTID", ftString, 10}, {"F_SHOPID", ftString, 10},
        {"F_LINKSHOPNAME", ftString, 50}, {"F_WORKERID", ftString, 20}, {"F_USERNAME", ftString, 20},
        {"F_REMARK", ftString, 250}})
    lines.FieldDefs().Add(S::fromLatin1(name), type, size);
  lines.CreateDataSet();
  // Takes the text after the first space: "01 North Gate" gives "North Gate".
  const QString shopName = cbbShop->currentIndex() < 0 ? QString() : cbbShop->currentText().section(u' ', 1);
  TClientDataSet src;
  // The loop moves a cloned cursor, so the grid's current line stays put.
  src.CloneCursor(&FNote->Lines());
  TClientDataSet& units = FNote->Units();
  for (src.First(); !src.Eof(); src.Next()) {
    lines.Append();
    for (TField* f : lines.FieldList())
      if (TField* s = src.FindField(f->FieldName()); s && !s->IsNull()) f->SetAsVariant(s->AsVariant());
    // A null unit counts as 0 and skips the lookup; then, as with a unit not found, the unit
    // fields keep what the line gave them.
    const int unit = src.FieldByName(S("F_GOODUNITAUTOID"))->IsNull() ? 0 : src.FieldByName(S("F_GOODUNITAUTOID"))->AsInteger();
    if (unit && units.Locate(S("F_AUTOID"), Variant(unit))) {
      lines.FieldByName(S("F_GOODSUNIT"))->SetAsString(units.FieldByName(S("F_UNITID"))->AsString());
      lines.FieldByName(S("F_GOODUNITRATE"))->SetAsCurrency(units.FieldByName(S("F_RATE"))->AsCurrency());
      lines.FieldByName(S("F_UNITPRICE"))->SetAsCurrency(units.FieldByName(S("F_UNITPRICE"))->AsCurrency());
    }
    lines.FieldByName(S("F_LINKSHOPNAME"))->SetAsString(shopName);
    lines.Post();
  }
  const Currency sum = FNote->SumMoney();
  report.BindDataSet(S("cdsStockInDetail"), &lines);
  report.SetVariable(S("Title"), windowTitle());
  report.SetVariable(S("ID"), edtID->text());
  report.SetVariable(S("Depot"), cbbDepot->currentText());
  report.SetVariable(S("Worker"), cbbWorker->currentText());
  // Zero gets its own word; other sums go through GetCapitalWord.
  report.SetVariable(S("SumMoney"), sum.isZero() ? QStringLiteral(u"零") : TWexoSystem::GetCapitalWord(sum, true));
  report.SetVariable(S("ShopName"), shopName);
  ShowGoodsReport(report, ShowPrint, chkDirectPrint->isChecked(), this);
  // Leaves the working directory on the program's folder, from which relative paths are resolved.
  QDir::setCurrent(WexoAppPath());
}

// Yes saves and closes only when the save went through, so a failed save
// keeps the note open.
void TStockInDetailEdiTForm::done(int aResult) {
  // In Qt accept() and reject() both come through done(), so this test covers them. A refusal just
  // leaves out the base call, and the window stays open.
  if (MayCloseNote(FClosing, FNote->Lines(), [this] { return Save(); })) TBaseForm::done(aResult);
}
