/*
 * Lists the lines of one kind of stock note and starts adding, editing, deleting, printing and
 * export from there. SetTableName chooses the kind, and with it the caption, the button rights and
 * the supplier column, and calls Refresh. Refresh reads the filter boxes, loads FRows from the
 * server and renews the grid and the footer; the other actions work on FRows or its current row.
 * Add and Edit hand over to the note editor and reload afterwards, while Delete sends the line,
 * its stock row and the upload log in one packet.
 */
#include "goods/forms/stock_in_detail_browse_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_menu_pool.h"
#include "foundation/popedom.h"
#include "foundation/shared/search_frame.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "goods/forms/goods_form_routines.h"
#include "goods/forms/stock_in_detail_edit_form.h"
#include "goods/stock_moves.h"
#include "online/wexo_log.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/staff/depot_rule_client.h"
#include "proxies/staff/stock_in_detail_rule_client.h"
#include "proxies/staff/storage_rule_client.h"
#include "reportengine/report.h"
#include "serverlink/cds_dssm.h"

namespace {
using S = QString;

// What differs between the note kinds in this window. addRight covers adding and editing alike;
// the texts point at literals, which live as long as the program.
struct TBrowseKind {
  const char16_t* caption;
  int addRight, deleteRight;
  const char16_t* exportName;
};
// A name other than the two tested gives the stock-in kind. ADJUSTDETAIL, for example, needs right
// 50 to add or edit and 51 to delete.
TBrowseKind BrowseKind(const QString& table) {
  if (table == QStringLiteral("TAKEOUTDETAIL")) return {u"出库单查询", 47, 48, u"出库单.xlsx"};
  if (table == QStringLiteral("ADJUSTDETAIL")) return {u"调整单查询", 50, 51, u"调整单.xlsx"};
  return {u"入库单查询", 44, 45, u"入库单.xlsx"};
}

// Logged for the stock row as well as for the line, whichever kind of note it came from.
const QString DeleteOperation = QStringLiteral(u"删除出入库/调整单");
}  // namespace

// Ends with SetTableName, which already queries the server for the default kind, so the widgets,
// the model and the depots must exist before that last call. A later SetTableName loads the rows
// again.
TStockInDetailBrowseForm::TStockInDetailBrowseForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      FRows(std::make_unique<TClientDataSet>(S("cdsStockInDetail"))),
      FDepots(std::make_unique<TClientDataSet>(S("cdsDepot"))) {
  setObjectName(S("StockInDetailBrowseForm"));
  resize(1000, 680);
  AddLineMoneyField(FRows.get());
  NewMonthChoice(this, rbMonth, rbDate, cbbStartMonth, cbbEndMonth);
  // Opened on 31 March, the range runs from 1 March 00:00:00 to 31 March 23:59:59.
  dtpStart = new QDateTimeEdit(QDateTime(QDate::currentDate().addDays(-30), QTime(0, 0, 0)), this);
  dtpEnd = new QDateTimeEdit(QDateTime(QDate::currentDate(), QTime(23, 59, 59)), this);
  for (QDateTimeEdit* d : {dtpStart, dtpEnd}) {
    d->setDisplayFormat(S("yyyy-MM-dd HH:mm:ss"));
    d->setCalendarPopup(true);
  }
  chkStart = new QCheckBox(this);
  chkEnd = new QCheckBox(this);
  chkStart->setChecked(true);
  chkEnd->setChecked(true);
  cbbShop = new QComboBox(this);
  cbbShop->addItem(QString(), QString());
  if (CdsDSSM && CdsDSSM->cdsShop() && CdsDSSM->cdsShop()->Active()) {
    TClientDataSet shops;
    shops.CloneCursor(CdsDSSM->cdsShop());
    // Here the shop ID is the visible text and the name is the data, so the code reads
    // currentText() for the ID. The depot box is filled the other way round.
    for (shops.First(); !shops.Eof(); shops.Next())
      cbbShop->addItem(shops.FieldByName(S("F_ID"))->AsString(), shops.FieldByName(S("F_NAME"))->AsString());
  }
  // Must come before FilterDepots, which reads the chosen shop. An ID that is not in the list
  // leaves the empty row chosen, and without right 23 the user cannot change the row.
  cbbShop->setCurrentText(CurrentShopID);
  cbbShop->setEnabled(HasPopedom(23));
  cbbDepot = new QComboBox(this);
  FDepots->SetData(TDepotRuleClient().GetAll());
  FilterDepots();
  frmSearch = new TSearchFrame(this);
  grdStockInDetail = new QTableView(this);
  grdStockInDetail->setObjectName(S("btvStockInDetail"));
  FModel = new TDataSetModel(FRows.get(), grdStockInDetail);
  // The grid only shows; lines change through the editor or Delete.
  FModel->SetReadOnly(true);
  FModel->SetColumns({{S("F_MONTH"), QStringLiteral(u"月份")},         {S("F_ID"), QStringLiteral(u"单据号码")},
                      {S("F_SNID"), QStringLiteral(u"SN编号")},        {S("F_DATE"), QStringLiteral(u"日期")},
                      {S("F_DEPOTNAME"), QStringLiteral(u"仓库")},     {S("F_GOODSID"), QStringLiteral(u"产品编号")},
                      {S("F_GOODSNAME"), QStringLiteral(u"名称")},     {S("f_unitname"), QStringLiteral(u"单位")},
                      {S("F_UNITAMOUNT"), QStringLiteral(u"数量")},    {S("F_GOODUNITPRICE"), QStringLiteral(u"单价")},
                      {S("F_GOODSTYPE1NAME"), QStringLiteral(u"小类")}, {S("F_WORKERID"), QStringLiteral(u"工号")},
                      {S("F_WORKERNAME"), QStringLiteral(u"员工")},    {S("F_REMARK"), QStringLiteral(u"备注")},
                      {S("F_USERNAME"), QStringLiteral(u"操作员")},    {S("F_SHOPID"), QStringLiteral(u"店号")},
                      {S("F_SUPPLIERNAME"), QStringLiteral(u"供应商")}, {S("F_TYPENAME"), QStringLiteral(u"开单类型")},
                      {S("F_MONEY"), QStringLiteral(u"金额")}});
  grdStockInDetail->setModel(FModel);
  grdStockInDetail->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdStockInDetail->setSelectionMode(QAbstractItemView::ExtendedSelection);
  new TDataSetSelectionSync(grdStockInDetail, FModel);
  FLayout = new TcxGridMenuPool(grdStockInDetail, false, false, this);
  FLayout->SetIniName(S("StockInDetailBrowsebtvStockInDetail"));
  FLayout->GridMenu()->addAction(QStringLiteral(u"导出Excel"), this, [this] { ExportExcel(); });
  FLayout->GridMenu()->addAction(QStringLiteral(u"还原表格"), this, [this] { ResetLayout(); });
  lblFooter = new QLabel(QStringLiteral(u"合计:0"), this);
  lblFooter->setObjectName(S("lblFooter"));

  QGridLayout* filters = MonthFilterGrid(this, rbMonth, rbDate, cbbStartMonth, cbbEndMonth, cbbShop);
  auto* start = new QHBoxLayout;
  start->addWidget(chkStart);
  start->addWidget(dtpStart);
  filters->addLayout(start, 1, 1);
  filters->addWidget(new QLabel(QStringLiteral(u"至"), this), 1, 2);
  auto* end = new QHBoxLayout;
  end->addWidget(chkEnd);
  end->addWidget(dtpEnd);
  filters->addLayout(end, 1, 3);
  filters->addWidget(new QLabel(QStringLiteral(u"仓库"), this), 1, 4);
  filters->addWidget(cbbDepot, 1, 5);
  filters->setColumnStretch(6, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  bbtnAdd = AddGoodsButton(buttons, QStringLiteral(u"新增(&A)"), this);
  bbtnEdit = AddGoodsButton(buttons, QStringLiteral(u"编辑(&E)"), this);
  bbtnDelete = AddGoodsButton(buttons, QStringLiteral(u"删除(&D)"), this);
  bbtnRefresh = AddGoodsButton(buttons, QStringLiteral(u"刷新(&F)"), this);
  bbtnPrint = AddGoodsButton(buttons, QStringLiteral(u"打印(&P)"), this);
  bbtnPrintGrid = AddGoodsButton(buttons, QStringLiteral(u"打印表格"), this);
  bbtnSet = AddGoodsButton(buttons, QStringLiteral(u"设置(&S)"), this);
  bbtnClose = AddGoodsButton(buttons, QStringLiteral(u"返回(&R)"), this);
  auto* all = new QVBoxLayout(this);
  all->addLayout(filters);
  all->addWidget(frmSearch);
  all->addWidget(grdStockInDetail, 1);
  all->addWidget(lblFooter);
  all->addLayout(buttons);

  connect(bbtnAdd, &QPushButton::clicked, this, [this] { Add(); });
  connect(bbtnEdit, &QPushButton::clicked, this, [this] { Edit(); });
  connect(bbtnDelete, &QPushButton::clicked, this, [this] { Delete(); });
  connect(bbtnRefresh, &QPushButton::clicked, this, [this] { Refresh(); });
  connect(bbtnPrint, &QPushButton::clicked, this, [this] { Print(); });
  connect(bbtnPrintGrid, &QPushButton::clicked, this, [this] {
    if (FLayout->PrintGrid) FLayout->PrintGrid->trigger();
  });
  connect(bbtnSet, &QPushButton::clicked, this, [this] { ChooseColumns(); });
  connect(bbtnClose, &QPushButton::clicked, this, [this] { reject(); });
  // A double click obeys the same right as the edit button.
  connect(grdStockInDetail, &QTableView::doubleClicked, this, [this] {
    if (bbtnEdit->isEnabled()) Edit();
  });
  // activated comes only from the user, not from a choice made by code. A new shop refills the
  // depots at once but reaches the lines only with the next Refresh.
  connect(cbbShop, &QComboBox::activated, this, [this] { FilterDepots(); });
  SetTableName(FTableName);
}

TStockInDetailBrowseForm::~TStockInDetailBrowseForm() {
  delete FLayout;  // stores the layout while the grid stands
  // FRows is a member and is destroyed before the child widgets, which the QObject base deletes
  // last, so the model must let go of it here.
  FModel->SetDataSet(nullptr);
}

// Keeps the table name as StockNoteKind gives it, and the later comparisons rely on that spelling.
// The rights are stored as the buttons' enabled state, where Edit and the double click read them
// back.
void TStockInDetailBrowseForm::SetTableName(const QString& aTableName) {
  FTableName = StockNoteKind(aTableName).TableName;
  const TBrowseKind k = BrowseKind(FTableName);
  setWindowTitle(QString::fromUtf16(k.caption));
  bbtnAdd->setEnabled(HasPopedom(k.addRight));
  bbtnEdit->setEnabled(HasPopedom(k.addRight));
  bbtnDelete->setEnabled(HasPopedom(k.deleteRight));
  Refresh();
  FSearched = FRows.get();
  frmSearch->SetTable(S("V_StockInDetail"), FSearched);
  // The supplier column shows for stock-in lines only; a grid without the column is left alone.
  const int supplier = FModel->ColumnOf(S("F_SUPPLIERNAME"));
  if (supplier >= 0) grdStockInDetail->setColumnHidden(supplier, FTableName != QStringLiteral("STOCKINDETAIL"));
}

// With no shop chosen, all depots are listed. The refill drops the former choice and starts on the
// empty row, which Refresh sends as an empty depot.
void TStockInDetailBrowseForm::FilterDepots() {
  const QString shop = cbbShop->currentText();
  cbbDepot->clear();
  cbbDepot->addItem(QString(), QString());
  for (FDepots->First(); !FDepots->Eof(); FDepots->Next())
    if (shop.isEmpty() || FDepots->FieldByName(S("F_SHOPID"))->AsString() == shop)
      cbbDepot->addItem(FDepots->FieldByName(S("F_NAME"))->AsString(), FDepots->FieldByName(S("F_ID"))->AsString());
}

// Loads by date or by month, with shop and depot passed in both cases. The rows are replaced, so a
// caller that wants its line back must keep the key, as Edit does.
void TStockInDetailBrowseForm::Refresh() {
  const QString shop = cbbShop->currentText();
  const QString depot = cbbDepot->currentIndex() < 0 ? QString() : cbbDepot->currentData().toString();
  TStockInDetailRuleClient lines;
  // An unticked end becomes a far date: with only chkEnd ticked the range starts at 1900-01-01.
  // Just the date part is sent, whatever times the boxes show.
  if (rbDate->isChecked())
    FRows->SetData(lines.GetVByBetweenDate(FTableName,
                                           chkStart->isChecked() ? dtpStart->date().toString(S("yyyy-MM-dd")) : S("1900-01-01"),
                                           chkEnd->isChecked() ? dtpEnd->date().toString(S("yyyy-MM-dd")) : S("3000-01-01"),
                                           shop, depot));
  else
    FRows->SetData(lines.GetVByBetweenMonth(FTableName, cbbStartMonth->currentText(), cbbEndMonth->currentText(), shop, depot));
  // Works on the rows before the model is refreshed; the footer is computed last, from the
  // finished rows.
  ShowStockLines(FRows.get());
  FModel->Refresh();
  WidenColumnToTexts(grdStockInDetail, QStringLiteral(u"日期"));
  UpdateFooter();
}

QString TStockInDetailBrowseForm::FooterText() const { return lblFooter->text(); }

void TStockInDetailBrowseForm::UpdateFooter() {
  lblFooter->setText(StockLinesFooter(FRows.get()));
}

// The key -1 means a new note to the editor. The editor stays open after such a save and can write
// several notes, so the list is reloaded however it ended.
void TStockInDetailBrowseForm::Add() {
  if (OpenEditor)
    OpenEditor(FTableName, -1);
  else {
    TStockInDetailEdiTForm editor(this);
    editor.SetTableName(FTableName);
    editor.SetAutoID(-1);
    editor.exec();
  }
  Refresh();
  FRows->Last();
}

// Looks at the month before the right, so an old line gives the history message even to a user
// without the right. Testing the button's state guards direct calls too.
void TStockInDetailBrowseForm::Edit() {
  if (!FRows->Active() || FRows->IsEmpty()) return;
  if (FRows->FieldByName(S("F_MONTH"))->AsString() != CurrentMonth) {
    AppInfo(QStringLiteral(u"历史数据不能进行修改，请检查！"));
    return;
  }
  if (!bbtnEdit->isEnabled()) {
    AppInfo(QStringLiteral(u"对不起，您没有该权限！"));
    return;
  }
  // Taken before the editor opens, because Refresh replaces the rows; Locate then finds the line
  // again by this key.
  const int key = FRows->FieldByName(S("F_AUTOID"))->AsInteger();
  if (OpenEditor)
    OpenEditor(FTableName, key);
  else {
    TStockInDetailEdiTForm editor(this);
    editor.SetTableName(FTableName);
    editor.SetAutoID(key);
    editor.exec();
  }
  Refresh();
  FRows->Locate(S("F_AUTOID"), Variant(key));
}

// The line goes with its amount off its stock row; the other lines of its
// note stay.
bool TStockInDetailBrowseForm::Delete() {
  // Nothing has been read for the deletion or changed yet when this refuses.
  if (!MayDeleteStockLine(FRows.get())) return false;
  const bool upload = SystemParameter.IsDataUpLoad;
  TWexoLog log;
  if (upload) log.Start();
  const TStockNoteKind kind = StockNoteKind(FTableName);
  TClientDataSet storage, line;
  // The stock row for the line's goods, depot and shop in the current month, read afresh so that
  // the subtraction starts from the server's figure.
  storage.SetData(TStorageRuleClient().GetByGoodsID1(FRows->FieldByName(S("F_GOODSID"))->AsString(),
                                                     FRows->FieldByName(S("F_DEPOTID"))->AsString(),
                                                     FRows->FieldByName(S("F_SHOPID"))->AsString(), CurrentMonth));
  // Without a stock row the line is still deleted; there is just no stock change to send.
  if (!storage.IsEmpty()) {
    storage.First();
    storage.Edit();
    // The column depends on the note kind. A total of 120 and a line of 5 leave 115; a null total
    // counts as zero and becomes -5.
    TField* total = storage.FieldByName(kind.TotalField);
    total->SetAsCurrency((total->IsNull() ? Currency() : total->AsCurrency()) -
                         FRows->FieldByName(S("F_AMOUNT"))->AsCurrency());
    storage.Post();
    if (upload && !storage.FieldByName(S("F_TRANSMITGROUP"))->IsNull())
      log.CreateDataUploadLog(S("T_STORAGE"), storage.FieldByName(S("F_AUTOID"))->AsString(), DeleteOperation, QString(),
                              QString(), QString(), {});
  }
  // The line is fetched into a set of its own and deleted there, so the grid's row stands until
  // the save has been answered.
  line.SetData(TStockInDetailRuleClient().GetByAutoID(FTableName, FRows->FieldByName(S("F_AUTOID"))->AsInteger()));
  if (!line.IsEmpty()) {
    // The entry takes its key from the current row, so it has to be written before the deletion.
    if (upload && !line.FieldByName(S("F_TRANSMITGROUP"))->IsNull())
      log.CreateDataUploadLog(kind.ServerTable(), line.FieldByName(S("F_AUTOID"))->AsString(), DeleteOperation, QString(),
                              QString(), QString(), {});
    line.Delete();
  }
  int errors = 0;
  QString message;
  // Line, stock and log travel together, so one answer covers all three.
  TStockInDetailRuleClient().SaveByAllDelta(FTableName, StockNotePacket(FTableName, &line, &storage, &log.Buffer(), upload),
                                            errors, message);
  // On a failure Delete ends here, with the footer as it was.
  if (!DropDeletedLine(errors, message, FRows.get(), FModel)) return false;
  UpdateFooter();
  return true;
}

// The grid's filter goes onto FRows before the report is bound to it, so the order of these steps
// counts. ShopID is the text of cbbShop and ShopName its data.
void TStockInDetailBrowseForm::Print() {
  TReport report;
  if (!LoadGoodsReport(report, S("Report/StockInBrowse.frf"))) return;
  ApplyGridFilterToDataSet(grdStockInDetail);
  report.BindDataSet(S("cdsStockInDetail"), FRows.get());
  report.SetVariable(S("ShopID"), cbbShop->currentText());
  report.SetVariable(S("ShopName"), cbbShop->currentData().toString());
  report.SetVariable(S("Title"), windowTitle());
  report.SetVariable(S("Depot"), cbbDepot->currentText());
  ShowGoodsReport(report, ShowPrint, this);
}

// The file name follows the current kind, 调整单.xlsx for ADJUSTDETAIL.
bool TStockInDetailBrowseForm::ExportExcel() { return ExportGridXlsx(this, FLayout, QString::fromUtf16(BrowseKind(FTableName).exportName)); }

void TStockInDetailBrowseForm::ChooseColumns() { ChooseGridColumns(grdStockInDetail, this); }

void TStockInDetailBrowseForm::ResetLayout() {
  ResetGridLayout(FLayout, this);
}
