/*
 * Two dialogs for moving goods between depots: one writes a new transfer note, the other lists
 * transfer lines and deletes them. The editor keeps lines, units and stock in a TTransferNote, and
 * a change of shop or source depot refilters what is shown. After a successful save it prints if
 * asked and begins a blank note. The browser loads a date or month range into one data set that
 * the grid, footer, search frame and report share. Deleting a line collects the reverse stock
 * changes and upload log entries locally, then sends them in one call.
 */
#include "goods/forms/attemper_forms.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDir>
#include <QFrame>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_menu_pool.h"
#include "foundation/popedom.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/search_frame.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_system.h"
#include "goods/forms/goods_form_routines.h"
#include "goods/transfer_note.h"
#include "online/wexo_log.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "proxies/members/shop_rule_client.h"
#include "proxies/staff/attemper_rule_client.h"
#include "proxies/staff/depot_rule_client.h"
#include "proxies/staff/storage_rule_client.h"
#include "reportengine/report.h"
#include "serverlink/cds_dssm.h"

namespace {

// "还原表格": the layout goes and the window closes once the operator agrees.
bool ResetAsked() {
  return AppAsk(QStringLiteral(u"你真的要还原表格吗？") + u'\r' + QStringLiteral(u"还原后窗体会自动关闭!"), true);
}
using S = QString;

// Every shop: a transfer may go to a shop this workstation does not list.
void FillShops(QComboBox* box) {
  TClientDataSet shops;
  shops.SetData(TShopRuleClient().GetAll(false));
  FillShopBox(box, &shops);
}
// Takes the text after the first space of the chosen item, so "01 Main East" gives "Main East". An
// item without a space, or no choice at all, gives an empty name.
QString ShopName(const QComboBox* box) { return box->currentIndex() < 0 ? QString() : box->currentText().section(u' ', 1); }
// Reloads depots for one shop and rebuilds the box with the name as text and F_ID as item data.
// Clearing the box and adding the first item both move its current index, so a connected
// currentIndexChanged handler runs while the box is still being filled.
void FillDepots(QComboBox* box, TClientDataSet& depots, const QString& shop) {
  // A shop id is passed wrapped in single quotes, so 01 becomes '01'; with no shop chosen an empty
  // string goes out without quotes.
  depots.SetData(TDepotRuleClient().GetAllByShopID(shop.isEmpty() ? QString() : u'\'' + shop + u'\''));
  box->clear();
  for (depots.First(); !depots.Eof(); depots.Next())
    box->addItem(depots.FieldByName(S("F_NAME"))->AsString(), depots.FieldByName(S("F_ID"))->AsString());
}
// Operation text for the upload log, shared by the stock entries and the line entry that Delete
// writes.
const QString TransferDeleteOperation = QStringLiteral(u"删除调拨单");
}  // namespace

// Builds the widgets first, then connects the signals, then fills the lists and begins a blank
// note. The order matters because StartNew picks from the depot boxes that LoadLists has filled.
TAttemperEdiTForm::TAttemperEdiTForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      FNote(std::make_unique<TTransferNote>()),
      FDepotsFrom(std::make_unique<TClientDataSet>(S("cdsDepotFrom"))),
      FDepotsTo(std::make_unique<TClientDataSet>(S("cdsDepotTo"))) {
  setObjectName(S("AttemperEdiTForm"));
  setWindowTitle(QStringLiteral(u"调拨单编辑"));
  resize(1000, 700);
  auto* title = new QLabel(QStringLiteral(u"调拨单"), this);
  title->setStyleSheet(S("font-size: 22px; font-weight: bold"));
  title->setAlignment(Qt::AlignCenter);
  NewNoteHeader(this, edtID, edtSNID, dtpDate);
  cbbShopFrom = new QComboBox(this);
  cbbShopTo = new QComboBox(this);
  FillShops(cbbShopFrom);
  FillShops(cbbShopTo);
  // findData gives -1 for a shop that is not in the list, which leaves the box without a choice.
  for (QComboBox* b : {cbbShopFrom, cbbShopTo}) b->setCurrentIndex(b->findData(CurrentShopID));
  // Changing the source shop takes both a current shop and right 23; the target shop below needs
  // just the current shop.
  cbbShopFrom->setEnabled(!CurrentShopID.isEmpty() && HasPopedom(23));
  cbbShopTo->setEnabled(!CurrentShopID.isEmpty());
  cbbDepotFrom = new QComboBox(this);
  cbbDepotTo = new QComboBox(this);
  cbbWorker = new QComboBox(this);
  cbbGoods = NewGoodsPicker(this);
  auto* header = new QGridLayout;
  // Each header cell takes two grid columns, the label at col * 2 and the widget beside it. The
  // target depot at (1, 3) therefore lands in columns 6 and 7.
  auto put = [&](int row, int col, const char16_t* label, QWidget* w) {
    header->addWidget(new QLabel(QString::fromUtf16(label), this), row, col * 2);
    header->addWidget(w, row, col * 2 + 1);
  };
  put(0, 0, u"单号", edtID);
  put(0, 1, u"S  N 号", edtSNID);
  put(0, 2, u"日期", dtpDate);
  put(0, 3, u"员工", cbbWorker);
  put(1, 0, u"调拨店号", cbbShopFrom);
  put(1, 1, u"调拨仓库", cbbDepotFrom);
  put(1, 2, u"目标店号", cbbShopTo);
  put(1, 3, u"目标仓库", cbbDepotTo);
  grdLines = NoteLinesGrid(this, &FNote->Lines(), S("cxgrdbtvAttemperEdit"), FLineModel);
  // The last argument makes the form the parent, yet the destructor deletes this object by hand so
  // that it goes while the grid still exists.
  FLayout = new TcxGridMenuPool(grdLines, false, false, this);
  FLayout->SetIniName(S("cxgrdbtvAttemperEdit"));
  FLayout->GridMenu()->addAction(QStringLiteral(u"还原表格"), this, [this] {
    // The goods list's layout goes with the lines'.
    if (!ResetAsked()) return;
    FLayout->DropIni();
    QFile::remove(WexoAppPath() + S("GridIni/AttmpercxgrdtvGoods.ini"));
    close();
  });
  grdStorage = NoteStorageGrid(this, &FNote->Storage(), FStockModel);
  lblSum = new QLabel(this);
  lblSum->setMinimumWidth(160);
  auto* goods = new QHBoxLayout;
  goods->addWidget(new QLabel(QStringLiteral(u"消费项目"), this));
  goods->addWidget(cbbGoods, 1);
  bbtnAddLine = AddGoodsButton(goods, QStringLiteral(u"增加行"), this);
  goods->addWidget(lblSum);
  auto* buttons = new QHBoxLayout;
  pnlSaved = NewSavedHint(this);
  buttons->addWidget(pnlSaved);
  buttons->addStretch();
  chkDirectPrint = new QCheckBox(QStringLiteral(u"直接打印"), this);
  buttons->addWidget(chkDirectPrint);
  bbtnSave = AddGoodsButton(buttons, QStringLiteral(u"保存(&S)"), this);
  bbtnSave->setObjectName(S("bbtnSave"));
  bbtnPrint = AddGoodsButton(buttons, QStringLiteral(u"打印(&P)"), this);
  bbtnClose = AddGoodsButton(buttons, QStringLiteral(u"返回(&R)"), this);
  auto* all = new QVBoxLayout(this);
  all->addWidget(title);
  all->addLayout(header);
  all->addLayout(goods);
  all->addWidget(grdLines, 1);
  all->addWidget(grdStorage);
  all->addLayout(buttons);
  // The direct print tick is kept between windows: it is read here, off by default, and written
  // back by the destructor.
  QSettings ini(WexoAppPath() + S("GridIni/AttemperEdit.ini"), QSettings::IniFormat);
  chkDirectPrint->setChecked(ini.value(S("Print/Direct"), false).toBool());
  // The total is worked out again on every event the lines raise, so no other method has to update
  // the label. Without right 175 the label shows asterisks in place of the sum. The returned id is
  // kept because the destructor needs it to remove the listener.
  FSumListener = FNote->Lines().AddListener([this](TDataEvent, TField*) {
    if (FNote->Lines().Active())
      lblSum->setText(QStringLiteral(u"合计金额: ") + (HasPopedom(175) ? FNote->SumMoney().toString() : S("***")));
  });

  connect(bbtnSave, &QPushButton::clicked, this, [this] { Save(); });
  connect(bbtnPrint, &QPushButton::clicked, this, [this] { Print(); });
  // reject() goes through done(), so the button cannot close the window when done() holds it open.
  connect(bbtnClose, &QPushButton::clicked, this, [this] { reject(); });
  connect(bbtnAddLine, &QPushButton::clicked, this, [this] { AppendLine(); });
  // activated fires on the operator's choice and not when code refills the box, so rebuilding the
  // goods list never puts a unit into a line. The item data is the unit's id.
  connect(cbbGoods, &QComboBox::activated, this, [this](int i) { ChooseUnit(cbbGoods->itemData(i).toInt()); });
  // Either shop box reloads everything that depends on the shops. This also uses activated, so the
  // setCurrentIndex calls above would not trigger it.
  for (QComboBox* shop : {cbbShopFrom, cbbShopTo})
    connect(shop, &QComboBox::activated, this, [this] {
      // LoadLists comes first because it stores the chosen shops in the note before Load runs.
      // ShowDepotStock comes last, to filter the freshly loaded stock by the depot now selected.
      LoadLists();
      FNote->Load();
      ShowDepotStock();
    });
  // Unlike the shop boxes this reacts to changes made by code as well, so refilling the source
  // depots or resetting the index in StartNew also updates the stock view.
  connect(cbbDepotFrom, &QComboBox::currentIndexChanged, this, [this] { ShowDepotStock(); });
  LoadLists();
  SetAutoID(-1);
  // Enter moves on, except in the lines.
  SetEnterMovesOn({grdLines});
}

// The members are freed before the base class deletes the child widgets, so whatever still refers
// to the note has to be released here first.
TAttemperEdiTForm::~TAttemperEdiTForm() {
  QSettings ini(WexoAppPath() + S("GridIni/AttemperEdit.ini"), QSettings::IniFormat);
  ini.setValue(S("Print/Direct"), chkDirectPrint->isChecked());
  // Deleting a child takes it off its parent's list, so the form will not delete it a second time.
  delete FLayout;
  // Both models outlive FNote by a moment, since they go with the widgets. Cutting the link keeps
  // them from reaching data sets that are already gone.
  FLineModel->SetDataSet(nullptr);
  FStockModel->SetDataSet(nullptr);
  // The listener captures this form and writes to lblSum, so it must not be called while the note
  // is being torn down.
  FNote->Lines().RemoveListener(FSumListener);
}

// Copies the chosen shops into the note and refills the depot and worker boxes from them. It runs
// at construction and after each shop choice, and a refill drops the earlier depot and worker
// choices.
void TAttemperEdiTForm::LoadLists() {
  // The shops are stored before the boxes are filled, because filling the source depots fires
  // ShowDepotStock, which filters by FromShop.
  FNote->FromShop = ChosenID(cbbShopFrom);
  FNote->ToShop = ChosenID(cbbShopTo);
  FillDepots(cbbDepotFrom, *FDepotsFrom, FNote->FromShop);
  FillDepots(cbbDepotTo, *FDepotsTo, FNote->ToShop);
  cbbWorker->clear();
  // The blank first entry stands for no worker, which is what index 0 means in StartNew.
  cbbWorker->addItem(QString(), QString());
  // The worker list belongs to a shared module that may be absent or not yet open; the box then
  // holds just the blank entry.
  if (CdsDSSM && CdsDSSM->cdsWorkerNatural() && CdsDSSM->cdsWorkerNatural()->Active()) {
    TClientDataSet workers;
    // The clone has its own cursor, so walking through it does not move the current row of the
    // shared list.
    workers.CloneCursor(CdsDSSM->cdsWorkerNatural());
    for (workers.First(); !workers.Eof(); workers.Next())
      cbbWorker->addItem(workers.FieldByName(S("F_ID"))->AsString() + u' ' + workers.FieldByName(S("F_NAME"))->AsString(),
                         workers.FieldByName(S("F_ARCHIVESID"))->AsString());
  }
}

// Resets the note and the header for the next entry, leaving the shops as they were. Save calls it
// after each stored note, so several notes can be written in a row.
void TAttemperEdiTForm::StartNew() {
  FNote->StartNew();
  // The serial number is made by the note's own StartNew, so it can be read only after that call.
  edtSNID->setText(FNote->SerialID);
  edtID->clear();
  dtpDate->setDate(QDate::currentDate());
  // The first source depot is taken as a default, or none when the shop has no depots. The target
  // is left unchosen on the next line, so the operator has to pick it.
  cbbDepotFrom->setCurrentIndex(cbbDepotFrom->count() ? 0 : -1);
  cbbDepotTo->setCurrentIndex(-1);
  cbbWorker->setCurrentIndex(0);
  cbbGoods->clear();
  LockNoteLineFields(FNote->Lines());
  FLineModel->Refresh();
  ShowDepotStock();
  // This comes after the depot has been set, because a new line takes over the source depot
  // selected at that moment.
  AppendLine();
}

// Passing -1 to an open form throws away its current entry and begins again. Other values are
// stored without loading anything.
void TAttemperEdiTForm::SetAutoID(int aAutoID) {
  FAutoID = aAutoID;
  if (aAutoID == -1) StartNew();
}

// Narrows the stock grid to the source shop and depot, then rebuilds the goods box with the stock
// StockOf reports for that same depot. The underlying rows stay loaded, so switching depots needs
// just a new filter and no call to load data.
void TAttemperEdiTForm::ShowDepotStock() {
  TClientDataSet& s = FNote->Storage();
  // Filling the depot box in the constructor already leads here, possibly before any stock has
  // been loaded.
  if (!s.Active()) return;
  s.SetFilter(S("F_DEPOTID = '%1' AND F_SHOPID = '%2'")
                  .arg(ChosenID(cbbDepotFrom).replace(u'\'', S("''")), FNote->FromShop.replace(u'\'', S("''"))));
  s.SetFiltered(true);
  ShowGoodsDisplayID(&s);
  FStockModel->Refresh();
  // The goods box shows the stock of the source depot.
  if (FNote->Units().Active())
    ShowGoodsUnits(cbbGoods, FNote->Units(),
                   [this](const QString& g) { return FNote->StockOf(g, FNote->FromShop, ChosenID(cbbDepotFrom)); });
}

void TAttemperEdiTForm::AppendLine() {
  TClientDataSet& l = FNote->Lines();
  if (!l.Active()) return;
  // An edit still open on the current line is finished before the note adds another one.
  l.CheckBrowseMode();
  FNote->AppendLine(ChosenID(cbbDepotFrom));
  FLineModel->Refresh();
}

// Puts the chosen unit into the current line, or into a new one when the note has none, and stores
// the line once it has goods.
void TAttemperEdiTForm::ChooseUnit(int aUnitAutoID) {
  TClientDataSet& l = FNote->Lines();
  if (!l.Active()) return;
  // A line still being inserted may not count as a row yet, so the state is checked too; otherwise
  // a second blank line would be added beside it.
  if (l.IsEmpty() && l.State() != dsInsert) FNote->AppendLine(ChosenID(cbbDepotFrom));
  FNote->SetLineUnit(aUnitAutoID);
  // A line without goods is not posted, so it stays open for another choice.
  if (!l.FieldByName(S("F_GOODSID"))->AsString().isEmpty()) l.Post();
  FLineModel->Refresh();
}

// Returns true only when the note was stored, and by then the form already shows the next blank
// one. On any other outcome the entered header stays as it is, so the operator can correct it and
// try again.
bool TAttemperEdiTForm::Save() {
  if (FAutoID != -1) return false;
  bbtnSave->setEnabled(false);
  // The button is off while saving, so a second click cannot start another save. The destructor
  // turns it on again on every way out, including the early return and an exception.
  struct TEnable {
    QPushButton* b;
    ~TEnable() { b->setEnabled(true); }
  } enable{bbtnSave};
  TTransferHeader h;
  h.PaperID = edtID->text().trimmed();
  h.WorkerID = ChosenID(cbbWorker);
  h.Date = dtpDate->date();
  h.FromShop = ChosenID(cbbShopFrom);
  h.ToShop = ChosenID(cbbShopTo);
  h.FromDepot = ChosenID(cbbDepotFrom);
  h.ToDepot = ChosenID(cbbDepotTo);
  QString message;
  const TTransferNote::TSaveOutcome outcome = FNote->Save(h, SystemParameter.IsDataUpLoad, message);
  // The grids are redrawn before the outcome is checked, so they show the note's present state
  // after a failure too.
  FLineModel->Refresh();
  ShowDepotStock();
  // Only a refusal shows the message from here; every outcome other than Saved then ends with
  // false.
  if (outcome == TTransferNote::TSaveOutcome::Refused) AppInfo(message);
  if (outcome != TTransferNote::TSaveOutcome::Saved) return false;
  // Printing has to come before StartNew, because Print reads the paper number, the boxes and the
  // lines that StartNew resets.
  if (chkDirectPrint->isChecked()) Print();
  ShowPanelHint(pnlSaved, Qt::red, HintMilliseconds);
  StartNew();
  edtID->setFocus();
  return true;
}

// Prints the note as it stands in the form, saved or not. Nothing happens when the report template
// cannot be loaded.
void TAttemperEdiTForm::Print() {
  TReport report;
  if (!LoadGoodsReport(report, S("Report/AttemperEdit.frf"))) return;
  const Currency sum = FNote->SumMoney();
  report.BindDataSet(S("cdsAttemper"), &FNote->Lines());
  report.SetVariable(S("ID"), edtID->text());
  report.SetVariable(S("Worker"), cbbWorker->currentText());
  // A zero total is given its own word here; other totals are turned into capital words by
  // GetCapitalWord.
  report.SetVariable(S("SumMoney"), sum.isZero() ? QStringLiteral(u"零") : TWexoSystem::GetCapitalWord(sum, true));
  report.SetVariable(S("DepotFrom"), cbbDepotFrom->currentText());
  report.SetVariable(S("DepotTo"), cbbDepotTo->currentText());
  report.SetVariable(S("FromShopID"), ChosenID(cbbShopFrom));
  report.SetVariable(S("ToShopID"), ChosenID(cbbShopTo));
  report.SetVariable(S("FromShop"), ShopName(cbbShopFrom));
  report.SetVariable(S("ToShop"), ShopName(cbbShopTo));
  ShowGoodsReport(report, ShowPrint, chkDirectPrint->isChecked(), this);
  // The working directory belongs to the whole process, so it is set to the program folder once
  // the report returns.
  QDir::setCurrent(WexoAppPath());
}

// A failed save keeps the note open, whatever was answered.
void TAttemperEdiTForm::done(int aResult) {
  // The base done() runs only if MayCloseNote agrees. Otherwise the call ends here and the dialog
  // stays open with its entries.
  if (MayCloseNote(FClosing, FNote->Lines(), [this] { return Save(); })) TBaseForm::done(aResult);
}

// Builds the filters, grid and buttons, loads the first rows and then hands the data set to the
// search frame. The constructor itself calls Refresh, so the window opens already filled.
TAttemperBrowseForm::TAttemperBrowseForm(QWidget* aOwner)
    : TBaseForm(aOwner), FRows(std::make_unique<TClientDataSet>(S("cdsAttemper"))) {
  setObjectName(S("AttemperBrowseForm"));
  setWindowTitle(QStringLiteral(u"调拨单查询"));
  resize(1000, 680);
  // The extra field is put on the data set before Refresh first loads rows into it.
  AddLineMoneyField(FRows.get());
  NewMonthChoice(this, rbMonth, rbDate, cbbStartMonth, cbbEndMonth);
  // The default range runs from one month ago until today. addMonths keeps to valid days, so from
  // the 31st it falls back to the last day of a shorter previous month. The time part plays no
  // role, as Refresh sends dates alone.
  dtpStart = new QDateTimeEdit(QDateTime(QDate::currentDate().addMonths(-1), QTime()), this);
  dtpEnd = new QDateTimeEdit(QDateTime(QDate::currentDate(), QTime()), this);
  for (QDateTimeEdit* d : {dtpStart, dtpEnd}) {
    d->setDisplayFormat(S("yyyy-MM-dd"));
    d->setCalendarPopup(true);
  }
  ccbShop = new TCheckComboBox(this);
  FillShopCheckCombo(ccbShop);
  frmSearch = new TSearchFrame(this);
  grdAttemper = new QTableView(this);
  grdAttemper->setObjectName(S("cxgrdbtvAttemperBrowse"));
  FModel = new TDataSetModel(FRows.get(), grdAttemper);
  // The rows cannot be edited in the grid; a change to a stored line goes through Delete.
  FModel->SetReadOnly(true);
  FModel->SetColumns({{S("F_MONTH"), QStringLiteral(u"月份")},          {S("F_ID"), QStringLiteral(u"单据号码")},
                      {S("F_SNID"), QStringLiteral(u"SN编号")},         {S("F_DATE"), QStringLiteral(u"日期")},
                      {S("F_GOODSID"), QStringLiteral(u"产品编号")},    {S("F_GOODSNAME"), QStringLiteral(u"名称")},
                      {S("F_GOODSTYPE1NAME"), QStringLiteral(u"小类")}, {S("f_unitname"), QStringLiteral(u"单位")},
                      {S("F_UNITAMOUNT"), QStringLiteral(u"数量")},     {S("F_GOODUNITPRICE"), QStringLiteral(u"单价")},
                      {S("F_DEPOTFROMNAME"), QStringLiteral(u"调拨仓库")}, {S("F_DEPOTTONAME"), QStringLiteral(u"目标仓库")},
                      {S("F_WORKERID"), QStringLiteral(u"员工")},       {S("F_REMARK"), QStringLiteral(u"备注")},
                      {S("F_SHOPNAME"), QStringLiteral(u"调拨店号")},   {S("F_USERNAME"), QStringLiteral(u"操作员")},
                      {S("F_SHOPIDTONAME"), QStringLiteral(u"目标店号")}, {S("F_MONEY"), QStringLiteral(u"金额")}});
  grdAttemper->setModel(FModel);
  grdAttemper->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdAttemper->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Delete and its checks work on the data set's current row, so that row has to follow what is
  // selected in the grid.
  new TDataSetSelectionSync(grdAttemper, FModel);
  FLayout = new TcxGridMenuPool(grdAttemper, false, false, this);
  FLayout->SetIniName(S("cxgrdbtvAttemperBrowse"));
  FLayout->GridMenu()->addAction(QStringLiteral(u"导出Excel"), this, [this] { ExportExcel(); });
  FLayout->GridMenu()->addAction(QStringLiteral(u"还原表格"), this, [this] {
    if (!ResetAsked()) return;
    FLayout->DropIni();
    close();
  });
  lblFooter = new QLabel(this);
  lblFooter->setObjectName(S("lblFooter"));
  QGridLayout* filters = MonthFilterGrid(this, rbMonth, rbDate, cbbStartMonth, cbbEndMonth, ccbShop);
  filters->addWidget(dtpStart, 1, 1);
  filters->addWidget(new QLabel(QStringLiteral(u"至"), this), 1, 2);
  filters->addWidget(dtpEnd, 1, 3);
  filters->setColumnStretch(6, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  bbtnAdd = AddGoodsButton(buttons, QStringLiteral(u"新增(&A)"), this);
  bbtnDelete = AddGoodsButton(buttons, QStringLiteral(u"删除(&D)"), this);
  bbtnRefresh = AddGoodsButton(buttons, QStringLiteral(u"刷新(&F)"), this);
  bbtnPrint = AddGoodsButton(buttons, QStringLiteral(u"打印(&P)"), this);
  bbtnPrintGrid = AddGoodsButton(buttons, QStringLiteral(u"打印表格"), this);
  bbtnSet = AddGoodsButton(buttons, QStringLiteral(u"设置(&S)"), this);
  bbtnClose = AddGoodsButton(buttons, QStringLiteral(u"返回(&R)"), this);
  // Adding needs right 86 and deleting needs right 88. The check is made once, when the window is
  // built.
  bbtnAdd->setEnabled(HasPopedom(86));
  bbtnDelete->setEnabled(HasPopedom(88));
  auto* all = new QVBoxLayout(this);
  all->addLayout(filters);
  all->addWidget(frmSearch);
  all->addWidget(grdAttemper, 1);
  all->addWidget(lblFooter);
  all->addLayout(buttons);
  // The footer describes the rows shown, so it is worked out again after either filter button of
  // the search frame.
  for (QPushButton* b : {frmSearch->bbtnFilter, frmSearch->bbtnFilter1})
    connect(b, &QPushButton::clicked, this, [this] { UpdateFooter(); });
  connect(bbtnAdd, &QPushButton::clicked, this, [this] { Add(); });
  connect(bbtnDelete, &QPushButton::clicked, this, [this] { Delete(); });
  connect(bbtnRefresh, &QPushButton::clicked, this, [this] { Refresh(); });
  connect(bbtnPrint, &QPushButton::clicked, this, [this] { Print(); });
  connect(bbtnPrintGrid, &QPushButton::clicked, this, [this] {
    // The menu pool may have no print action, in which case the button does nothing.
    if (FLayout->PrintGrid) FLayout->PrintGrid->trigger();
  });
  connect(bbtnSet, &QPushButton::clicked, this, [this] { ChooseGridColumns(grdAttemper, this); });
  connect(bbtnClose, &QPushButton::clicked, this, [this] { reject(); });
  // The first load comes before SetTable, so the search frame is given a data set that already
  // holds its rows.
  Refresh();
  FSearched = FRows.get();
  frmSearch->SetTable(S("V_ATTEMPERBROWSE"), FSearched);
}

TAttemperBrowseForm::~TAttemperBrowseForm() {
  delete FLayout;
  // The model is a child of the grid and is deleted later than FRows, so it must let go of the
  // data set here.
  FModel->SetDataSet(nullptr);
}

// Replaces all rows with those of the chosen shops, by day range or by month range depending on
// the radio button. The grid, column width and footer are then updated from the new rows.
void TAttemperBrowseForm::Refresh() {
  const QString shops = TAppInfo::GetShopID(ccbShop);
  TAttemperRuleClient rule;
  if (rbDate->isChecked())
    FRows->SetData(rule.GetVByBetweenDate(dtpStart->date().toString(S("yyyy-MM-dd")),
                                          dtpEnd->date().toString(S("yyyy-MM-dd")), shops));
  else
    FRows->SetData(rule.GetVByBetweenMonth(cbbStartMonth->currentText(), cbbEndMonth->currentText(), shops));
  ShowStockLines(FRows.get());
  FModel->Refresh();
  WidenColumnToTexts(grdAttemper, QStringLiteral(u"日期"));
  UpdateFooter();
}

// The count, the amounts and, with right 175, the money of the rows shown.
void TAttemperBrowseForm::UpdateFooter() {
  lblFooter->setText(StockLinesFooter(FRows.get()));
}

// Opens the editor through OpenEditor if one is set, or else as a modal dialog of its own. The
// list is reloaded either way, even when nothing was saved, because several notes may have been
// stored before the editor closed.
void TAttemperBrowseForm::Add() {
  if (OpenEditor) {
    OpenEditor();
  } else {
    TAttemperEdiTForm editor(this);
    editor.exec();
  }
  Refresh();
}

// The line goes with both its stock moves.
bool TAttemperBrowseForm::Delete() {
  // Nothing has been read or changed yet at this point, so a refusal leaves no trace.
  if (!MayDeleteStockLine(FRows.get())) return false;
  const bool upload = SystemParameter.IsDataUpLoad;
  TWexoLog log;
  if (upload) log.Start();
  auto text = [this](const char* name) { return FRows->FieldByName(S::fromLatin1(name))->AsString(); };
  // The stock is corrected by F_AMOUNT, whereas the grid's quantity column shows F_UNITAMOUNT.
  const Currency amount = FRows->FieldByName(S("F_AMOUNT"))->AsCurrency();
  TClientDataSet storage, line;
  // One call asks for the rows of both depots, so the loop below can correct them in the same data
  // set and send them as one delta.
  storage.SetData(TStorageRuleClient().GetByGoodsID(text("F_GOODSID"), text("F_DEPOTIDFROM"), text("F_DEPOTIDTO"), QString(),
                                                    CurrentMonth));
  // The order carries the sign used below: entry 0 is the source, which gets the amount back, and
  // entry 1 is the target, which loses it.
  const std::pair<const char*, const char*> sides[] = {{"F_SHOPID", "F_DEPOTIDFROM"}, {"F_SHOPIDTO", "F_DEPOTIDTO"}};
  for (int i = 0; i < 2; ++i) {
    // A side without a stock row is passed over, and the other side is still corrected.
    if (!storage.Locate(S("F_GOODSID;F_SHOPID;F_DEPOTID"),
                        std::vector<Variant>{text("F_GOODSID"), text(sides[i].first), text(sides[i].second)}))
      continue;
    storage.Edit();
    TField* f = storage.FieldByName(S("F_ATTEMPER"));
    // Outgoing goods count as negative in F_ATTEMPER. For a line of 5, a source value of -5
    // becomes 0 and a target value of 5 becomes 0. An empty field counts as zero.
    f->SetAsCurrency((f->IsNull() ? Currency() : f->AsCurrency()) + (i == 0 ? amount : Currency() - amount));
    storage.Post();
    // A log entry is made only with upload switched on and for a row that has a transmit group.
    // The same rule holds for the line further down.
    if (upload && !storage.FieldByName(S("F_TRANSMITGROUP"))->IsNull())
      log.CreateDataUploadLog(S("T_STORAGE"), storage.FieldByName(S("F_AUTOID"))->AsString(), TransferDeleteOperation, QString(),
                              QString(), QString(), {});
  }
  // The line is read again by its id, so the deletion is recorded on a data set of its own and not
  // on the rows being browsed.
  line.SetData(TAttemperRuleClient().GetByAutoID(FRows->FieldByName(S("F_AUTOID"))->AsInteger()));
  // If the line no longer exists, the stock corrections are dropped as well, since up to here they
  // exist only in the local data set.
  if (line.IsEmpty()) return false;
  // The log entry takes its values from the current row, so it must be written before that row is
  // deleted.
  if (upload && !line.FieldByName(S("F_TRANSMITGROUP"))->IsNull())
    log.CreateDataUploadLog(S("T_ATTEMPER"), line.FieldByName(S("F_AUTOID"))->AsString(), TransferDeleteOperation, QString(),
                            QString(), QString(), {});
  line.Delete();
  int errors = 0;
  QString message;
  // The deletion, the stock corrections and the log travel in a single call. A part with nothing
  // to send goes as Null instead of an empty delta.
  TAttemperRuleClient().Save(line.Delta(), storage.ChangeCount() ? storage.Delta() : Variant::Null(),
                             upload && log.Count() ? log.Delta() : Variant::Null(), errors, message);
  return DropDeletedLine(errors, message, FRows.get(), FModel);
}

void TAttemperBrowseForm::Print() {
  TReport report;
  if (!LoadGoodsReport(report, S("Report/AttemperBrowse.frf"))) return;
  // The grid's filter is carried over to the data set, because the report reads the data set and
  // not the grid.
  ApplyGridFilterToDataSet(grdAttemper);
  QString ids, names;
  // The shop list arrives as quoted ids separated by commas. For '01','02' the quotes are removed
  // and ids becomes " 01 02", with a space before each id.
  for (const QString& quoted : TAppInfo::GetShopID(ccbShop).split(u',', Qt::SkipEmptyParts)) {
    const QString id = QString(quoted).remove(u'\'').trimmed();
    ids += u' ' + id;
    if (CdsDSSM && CdsDSSM->cdsShop() && CdsDSSM->cdsShop()->Active()) {
      TClientDataSet shops;
      shops.CloneCursor(CdsDSSM->cdsShop());
      // A shop missing from the shared list still appears among the ids but adds no name.
      if (shops.Locate(S("F_ID"), Variant(id))) names += u' ' + shops.FieldByName(S("F_NAME"))->AsString();
    }
  }
  report.BindDataSet(S("cdsAttemper"), FRows.get());
  report.SetVariable(S("ShopID"), ids);
  report.SetVariable(S("ShopName"), names);
  ShowGoodsReport(report, ShowPrint, this);
}

bool TAttemperBrowseForm::ExportExcel() { return ExportGridXlsx(this, FLayout, QStringLiteral(u"库存.xlsx")); }
