/*
 * Shows the stock rows of a span of months in a read-only grid. One client dataset, FRows, stands
 * behind the grid model, the footer sums, the search frame and the printed report, so a filter set
 * on it reaches them together. The constructor builds the widgets, loads the goods' units and the
 * depots, and then calls Refresh, which fetches the rows and ends in ApplySafetyFilter; that
 * filters, redraws and sums the footer again. Delete and ShowDetail work on the current record of
 * FRows. Right 175 is tested both in Refresh for the columns and in UpdateFooter for the sums, and
 * the two must stay in step.
 */
#include "goods/forms/storage_browse_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_column_filter.h"
#include "foundation/grid_menu_pool.h"
#include "foundation/popedom.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/search_frame.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "goods/forms/goods_form_routines.h"
#include "goods/forms/storage_detail_form.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/staff/depot_rule_client.h"
#include "proxies/staff/goods_rule_client.h"
#include "proxies/staff/storage_rule_client.h"
#include "reportengine/report.h"
#include "serverlink/cds_dssm.h"

namespace {
using S = QString;

// A missing field and a null one both come back as no value, which CalcRow must tell apart from a
// real zero: a zero is multiplied, no value leaves the result blank.
std::optional<Currency> Optional(TField* f) {
  if (!f || f->IsNull()) return std::nullopt;
  return f->AsCurrency();
}

// The footer as shown: a word joiner between the characters of each sum
// keeps it on one line when the footer wraps.
QString StorageFooterShown(const QString& aText) {
  // Four spaces part the sums, so the text is cut there and joined again with the same four
  // spaces, which stay the places where the label may wrap. The separator must match the one in
  // the footer text.
  QStringList items = aText.split(QStringLiteral("    "));
  for (QString& item : items) {
    QString joined;
    for (qsizetype i = 0; i < item.size(); ++i) {
      // The joiner goes before each character but the first, so "12.5" with its four characters
      // gets three joiners and an empty item stays empty.
      if (i) joined += QChar(0x2060);
      joined += item[i];
    }
    item = joined;
  }
  return items.join(QStringLiteral("    "));
}
}  // namespace

TStorageBrowseForm::TStorageBrowseForm(QWidget* aOwner)
    : TBaseForm(aOwner), FRows(std::make_unique<TClientDataSet>(S("cdsStorage"))) {
  setObjectName(S("StorageBrowseForm"));
  setWindowTitle(QStringLiteral(u"库存查询"));
  resize(1000, 700);
  setWindowState(windowState() | Qt::WindowMaximized);  // shown maximised
  // Size 0 stands for a currency field, any other size for a string of that length. These fields
  // are calculated, so CalcRow fills them and the server rows need not carry them.
  for (const auto& [name, size] : {std::pair{"F_GoodsShowCaption", 20}, {"F_AMONEY", 0}, {"F_ACOST", 0},
                                   {"F_TOTALCOST", 0}, {"F_TEXTAMOUNT", 50}})
    FRows->AddField(S::fromLatin1(name), size ? ftString : ftCurrency, size, fkCalculated);
  FRows->OnCalcFields = [this](TClientDataSet* d) { CalcRow(d); };

  ccbShop = new TCheckComboBox(this);
  FillShopCheckCombo(ccbShop);
  // Without right 23 the user can't change the shops, but the box is still read for each query, so
  // what FillShopCheckCombo left ticked decides the rows.
  ccbShop->setEnabled(HasPopedom(23));
  cbbStartMonth = new QComboBox(this);
  cbbEndMonth = new QComboBox(this);
  cbbDepot = new QComboBox(this);
  chkLess = new QCheckBox(QStringLiteral(u"小于安全库存"), this);
  chkMore = new QCheckBox(QStringLiteral(u"大于安全库存"), this);
  grdStorage = new QTableView(this);
  grdStorage->setObjectName(S("btvStorage"));
  // The model holds a plain pointer to FRows and doesn't own it, which is why both the destructor
  // and the failure path of the constructor detach it.
  FModel = new TDataSetModel(FRows.get(), grdStorage);
  FModel->SetReadOnly(true);
  FModel->SetColumns({{S("F_MONTH"), QStringLiteral(u"月份")},          {S("F_GOODSID"), QStringLiteral(u"产品编号")},
                      {S("F_GOODSNAME"), QStringLiteral(u"名称")},      {S("F_GOODSUNIT"), QStringLiteral(u"单位")},
                      {S("F_PRICE"), QStringLiteral(u"单价")},          {S("F_AMONEY"), QStringLiteral(u"金额")},
                      {S("F_ACOST"), QStringLiteral(u"成本价")},        {S("F_INITIAL"), QStringLiteral(u"上期结余")},
                      {S("F_IN"), QStringLiteral(u"入库数量")},         {S("F_OUT"), QStringLiteral(u"出库数量")},
                      {S("F_ADJUST"), QStringLiteral(u"调整数量")},     {S("F_ATTEMPER"), QStringLiteral(u"调拨数量")},
                      {S("F_AMOUNT"), QStringLiteral(u"当前库存")},     {S("F_DEPOTNAME"), QStringLiteral(u"仓库")},
                      {S("F_SAFEAMOUNT"), QStringLiteral(u"安全库存")}, {S("F_GoodsShowCaption"), QStringLiteral(u"类别")},
                      {S("F_GOODSTYPE1NAME"), QStringLiteral(u"小类")}, {S("F_REMARK"), QStringLiteral(u"备注")},
                      {S("F_SHOPID"), QStringLiteral(u"店号")},         {S("F_TOTALCOST"), QStringLiteral(u"成本总价")},
                      {S("F_TEXTAMOUNT"), QStringLiteral(u"当前总库存")}});
  grdStorage->setModel(FModel);
  grdStorage->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Several rows may be selected, yet Delete and ShowDetail take just the dataset's current
  // record.
  grdStorage->setSelectionMode(QAbstractItemView::ExtendedSelection);
  new TDataSetSelectionSync(grdStorage, FModel);
  FLayout = new TcxGridMenuPool(grdStorage, false, false, this);
  FLayout->SetIniName(S("StorageBrowsebtvStorage"));
  FLayout->GridMenu()->addAction(QStringLiteral(u"明    细"), this, [this] { ShowDetail(); });
  FLayout->GridMenu()->addAction(QStringLiteral(u"导出Excel"), this, [this] { ExportExcel(); });
  FLayout->GridMenu()->addAction(QStringLiteral(u"还原表格"), this, [this] { ResetLayout(); });
  // FFooter already holds its starting text from the class, so the label has something to show
  // before the first UpdateFooter.
  lblFooter = new QLabel(StorageFooterShown(FFooter), this);
  lblFooter->setObjectName(S("lblFooter"));
  lblFooter->setWordWrap(true);  // the sums with money run past a small screen's width
  // A filter typed in the grid replaces the safety filter until the next refresh or tick.
  connect(FilterGridByColumns(grdStorage, FLayout), &TGridColumnFilter::FilterChanged, this, [this] { UpdateFooter(); });
  frmSearch = new TSearchFrame(this);

  bbtnRefresh = new QPushButton(QStringLiteral(u"刷新(&F)"), this);
  bbtnDelete = new QPushButton(QStringLiteral(u"删除(&D)"), this);
  bbtnDetail = new QPushButton(QStringLiteral(u"明细"), this);
  bbtnSet = new QPushButton(QStringLiteral(u"设置(&S)"), this);
  bbtnPrint = new QPushButton(QStringLiteral(u"打印(&P)"), this);
  bbtnPrintGrid = new QPushButton(QStringLiteral(u"打印表格"), this);
  bbtnClose = new QPushButton(QStringLiteral(u"返回(&R)"), this);
  bbtnDelete->setEnabled(HasPopedom(66));
  auto* filters = new QHBoxLayout;
  // The boxes are of different classes, so the first entry spells out the pair type with QWidget*
  // and the bare braces after it convert to that type.
  for (auto [label, box] : {std::pair<const char16_t*, QWidget*>{u"店号", ccbShop}, {u"月份", cbbStartMonth},
                            {u"至", cbbEndMonth}, {u"仓库", cbbDepot}}) {
    filters->addWidget(new QLabel(QString::fromUtf16(label), this));
    filters->addWidget(box);
  }
  filters->addWidget(chkLess);
  filters->addWidget(chkMore);
  filters->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {bbtnRefresh, bbtnDetail, bbtnDelete, bbtnSet, bbtnPrint, bbtnPrintGrid, bbtnClose}) {
    // In a dialog an auto-default button is pressed by Enter, so Enter in a filter box could
    // otherwise start one of these actions.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  auto* all = new QVBoxLayout(this);
  all->addLayout(filters);
  all->addWidget(frmSearch);
  all->addWidget(grdStorage, 1);
  all->addWidget(lblFooter);
  all->addLayout(buttons);

  connect(bbtnRefresh, &QPushButton::clicked, this, [this] { Refresh(); });
  connect(bbtnDelete, &QPushButton::clicked, this, [this] { Delete(); });
  connect(bbtnDetail, &QPushButton::clicked, this, [this] { ShowDetail(); });
  connect(bbtnSet, &QPushButton::clicked, this, [this] { ChooseColumns(); });
  connect(bbtnPrint, &QPushButton::clicked, this, [this] { Print(); });
  connect(bbtnPrintGrid, &QPushButton::clicked, this, [this] {
    if (FLayout->PrintGrid) FLayout->PrintGrid->trigger();
  });
  connect(bbtnClose, &QPushButton::clicked, this, [this] { reject(); });
  connect(chkLess, &QCheckBox::toggled, this, [this] { ApplySafetyFilter(); });
  connect(chkMore, &QCheckBox::toggled, this, [this] { ApplySafetyFilter(); });

  // A failed read leaves no grid behind on the rows it would outlive.
  try {
    // The months come first because Refresh sends the text of both boxes to the server.
    FillMonthBoxes(cbbStartMonth, cbbEndMonth);
    // Units and depots are read once, for the shops ticked while the form opens; Refresh asks for
    // the shops anew but reloads neither list.
    const QString shops = TAppInfo::GetShopID(ccbShop);
    TClientDataSet units;
    units.SetData(TGoodsRuleClient().GetVAllGoodUnit(shops, false));
    // FUnits must be filled before Refresh, as CalcRow looks the units up there. Rows with the
    // same goods key add to one list in the order they arrive, so goods with two units get a list
    // of two.
    for (units.First(); !units.Eof(); units.Next())
      FUnits[units.FieldByName(S("F_GOODID"))->AsString()].push_back(
          {units.FieldByName(S("F_RATE"))->AsCurrency(), units.FieldByName(S("F_UNITNAME"))->AsString()});
    TClientDataSet depots;
    depots.SetData(TDepotRuleClient().GetAllByShopID(shops));
    // The blank first entry means no depot is chosen; Refresh recognises it by its empty text.
    cbbDepot->addItem(QString(), QString());
    for (depots.First(); !depots.Eof(); depots.Next())
      cbbDepot->addItem(depots.FieldByName(S("F_ID"))->AsString() + u' ' + depots.FieldByName(S("F_NAME"))->AsString(),
                        depots.FieldByName(S("F_ID"))->AsString());
    Refresh();
    FSearched = FRows.get();
    frmSearch->SetTable(S("V_Storage"), FSearched);
  } catch (...) {
    // When a constructor throws, its own destructor doesn't run: FRows goes first as a member, and
    // the child widgets go later with the base class. The model must let go of the rows before
    // that, then the error travels on to the caller.
    FModel->SetDataSet(nullptr);
    throw;
  }
}

TStorageBrowseForm::~TStorageBrowseForm() {
  delete FLayout;  // stores the layout while the grid stands
  // FRows is destroyed before the base class deletes the grid and its model, so the model is
  // detached here. This follows the deletion of FLayout, which still needs the grid as it was.
  FModel->SetDataSet(nullptr);
}

// Works out the calculated fields of one record. A result is set when its inputs are there and is
// otherwise left unset: price 2.50 and amount 4 give money 10.00, while a null price leaves the
// money blank instead of 0.
void TStorageBrowseForm::CalcRow(TClientDataSet* d) {
  const std::optional<Currency> price = Optional(d->FindField(S("F_PRICE")));
  const std::optional<Currency> amount = Optional(d->FindField(S("F_AMOUNT")));
  TField* money = d->FieldByName(S("F_AMONEY"));
  TField* cost = d->FieldByName(S("F_ACOST"));
  TField* total = d->FieldByName(S("F_TOTALCOST"));
  if (price && amount) money->SetAsCurrency(*price * *amount);
  // UnitCost picks the cost from price, stored cost and cost type, and may give none. The total
  // needs the amount as well: unit cost 2.00 with amount 4 gives 8.00, and without an amount the
  // unit cost still shows but the total doesn't.
  const std::optional<Currency> unitCost =
      UnitCost(price, Optional(d->FindField(S("F_COST"))), d->FieldByName(S("F_COSTTYPE"))->AsString());
  if (unitCost) cost->SetAsCurrency(*unitCost);
  if (unitCost && amount) total->SetAsCurrency(*unitCost * *amount);
  if (TField* type = d->FindField(S("F_GOODSTYPEID")))
    d->FieldByName(S("F_GoodsShowCaption"))->SetAsString(GoodsTypeCaption(type->AsString()));
  // Goods without an entry in FUnits get no text in units. The lookup uses find, so it adds no
  // empty entries to the map.
  const auto units = FUnits.find(d->FieldByName(S("F_GOODSID"))->AsString());
  if (amount && units != FUnits.end()) d->FieldByName(S("F_TEXTAMOUNT"))->SetAsString(StockUnitsText(*amount, units->second));
}

void TStorageBrowseForm::Refresh() {
  const QString depot = cbbDepot->currentText().isEmpty() ? QString() : cbbDepot->currentData().toString();
  FRows->SetData(TStorageRuleClient().GetVByBetweenMonth(cbbStartMonth->currentText(), cbbEndMonth->currentText(),
                                                         TAppInfo::GetShopID(ccbShop), depot));
  // The shown goods number goes through CdsDSSM while the field's value stays as loaded, so
  // CalcRow and ShowDetail go on using the real key. Without CdsDSSM the stored number is shown.
  if (CdsDSSM)
    if (TField* f = FRows->FindField(S("F_GOODSID")))
      f->OnGetText = [](TField* s, QString& t, bool d) { CdsDSSM->GoodsShowIDGetText(s, t, d); };
  // Prices, money and costs only with right 175.
  if (!HasPopedom(175))
    for (const char* name : {"F_PRICE", "F_AMONEY", "F_ACOST", "F_TOTALCOST"}) HideStockMoney(FRows->FindField(S::fromLatin1(name)));
  // Comes last because it works on the new rows and also redraws the grid and updates the footer,
  // so Refresh needs no calls of its own for these.
  ApplySafetyFilter();
}

void TStorageBrowseForm::ApplySafetyFilter() {
  if (!FRows->Active()) return;
  FRows->SetFilter(SafetyFilter(chkLess->isChecked(), chkMore->isChecked()));
  FRows->SetFiltered(true);
  FModel->Refresh();
  UpdateFooter();
}

QString TStorageBrowseForm::FooterText() const { return FFooter; }

void TStorageBrowseForm::UpdateFooter() {
  std::vector<TFooterSum> sums{{"F_INITIAL", u"上期结余"}, {"F_IN", u"入库数量"},  {"F_OUT", u"出库数量"},
                               {"F_ADJUST", u"调整数量"},  {"F_ATTEMPER", u"调拨数量"}, {"F_AMOUNT", u"当前库存"}};
  if (HasPopedom(175)) sums.insert(sums.end(), {{"F_ACOST", u"成本价", true}, {"F_AMONEY", u"金额", true}, {"F_TOTALCOST", u"成本总价", true}});
  // FFooter keeps the plain text that FooterText returns; the word joiners go into the label
  // alone, so a comparison or a copy of the text isn't disturbed by unseen characters.
  FFooter = ListFooterText(FRows.get(), sums);
  lblFooter->setText(StorageFooterShown(FFooter));
}

void TStorageBrowseForm::Delete() {
  if (!FRows->Active() || FRows->RecordCount() == 0) return;
  // The month is checked before the question is asked, so a row of another month ends with the
  // notice and the server isn't called.
  if (FRows->FieldByName(S("F_MONTH"))->AsString() != CurrentMonth) {
    AppInfo(QStringLiteral(u"历史数据不能删除，请检查！"));
    return;
  }
  if (!AppAsk(QStringLiteral(u"删除库存会引起库存计算错误，您真的要删除吗？"), true)) return;
  QString message;
  if (TStorageRuleClient().DeleteByAutoID(FRows->FieldByName(S("F_AUTOID"))->AsInteger(), SystemParameter.IsDataUpLoad,
                                          message)) {
    // The server has deleted the row by now, so it is taken out locally without a reload. Merging
    // the change log keeps this deletion from staying behind as a pending change. If the server
    // refuses, the local row stays and its message is shown.
    FRows->Delete();
    FRows->MergeChangeLog();
    FModel->Refresh();
    UpdateFooter();
  } else {
    AppError(QStringLiteral(u"删除失败！") + message);
  }
}

void TStorageBrowseForm::ShowDetail() {
  if (!FRows->Active() || FRows->RecordCount() == 0) return;
  const QString month = FRows->FieldByName(S("F_MONTH"))->AsString(), shop = FRows->FieldByName(S("F_SHOPID"))->AsString(),
                depot = FRows->FieldByName(S("F_DEPOTID"))->AsString(), goods = FRows->FieldByName(S("F_GOODSID"))->AsString();
  // The four keys are read from the current record first; a handler in OpenDetail then takes the
  // place of the window.
  if (OpenDetail) {
    OpenDetail(month, shop, depot, goods);
    return;
  }
  TStorageDetailForm detail(this);
  // Both ends get the row's month, so the ledger covers that single month even when the list spans
  // several. The keys must be set before Build, and exec holds this form until the window closes.
  detail.StartMonth = detail.EndMonth = month;
  detail.ShopID = shop;
  detail.DepotID = depot;
  detail.GoodsID = goods;
  detail.Build();
  detail.exec();
}

void TStorageBrowseForm::Print() {
  TReport report;
  // If the template can't be loaded, printing stops here and no preview opens.
  if (!LoadGoodsReport(report, S("Report/StorageReport.frf"))) return;
  // The rows as filtered: a grid filter is already on the dataset.
  report.BindDataSet(S("cdsStorage"), FRows.get());
  ShowGoodsReport(report, ShowPrint, this);
}

bool TStorageBrowseForm::ExportExcel() { return ExportGridXlsx(this, FLayout, QStringLiteral(u"库存.xlsx")); }

void TStorageBrowseForm::ChooseColumns() { ChooseGridColumns(grdStorage, this); }

void TStorageBrowseForm::ResetLayout() {
  ResetGridLayout(FLayout, this);
}
