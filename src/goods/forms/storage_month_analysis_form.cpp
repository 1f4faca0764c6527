/*
 * Compares the stock movements of two months in a read-only grid and prints them through a report
 * template. Refresh loads the rows for the chosen months, depot and shop into FRows, whose
 * calculated fields add the differences on the client. Filter reloads and then narrows the rows by
 * goods id, while Print and Design both go through PrepareReport, which binds the same FRows. The
 * constructor ends with Refresh, so the form opens with data.
 */
#include "goods/forms/storage_month_analysis_form.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_menu_pool.h"
#include "foundation/popedom.h"
#include "goods/forms/goods_form_routines.h"
#include "goods/stock_views.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/month_rule_client.h"
#include "proxies/members/shop_rule_client.h"
#include "proxies/staff/depot_rule_client.h"
#include "proxies/staff/storage_rule_client.h"
#include "reportengine/report.h"
#include "reportengine/report_designer_form.h"

namespace {
using S = QString;
// The calculated field, then its two sources in the order they go to WholeDifference: the 本期 value
// first, the 上期 value second. Swapping the sources would swap the arguments of the difference.
const char* const Differences[][3] = {{"F_IN_DIFF", "F_IN2", "F_IN"},
                                      {"F_OUT_DIFF", "F_OUT2", "F_OUT"},
                                      {"F_ADJUST_DIFF", "F_ADJUST2", "F_ADJUST"},
                                      {"F_ATTEMPER_DIFF", "F_ATTEMPER2", "F_ATTEMPER"}};
// A missing or null quantity counts as zero, so a difference can be worked out for goods that
// moved in just one of the months.
Currency Quantity(TClientDataSet* d, const char* name) {
  TField* f = d->FindField(S::fromLatin1(name));
  return !f || f->IsNull() ? Currency() : f->AsCurrency();
}
}  // namespace

TStorageMonthAnalysisForm::TStorageMonthAnalysisForm(QWidget* aOwner)
    : TBaseForm(aOwner), FRows(std::make_unique<TClientDataSet>(S("cdsStorageMonthAnalysis"))) {
  setObjectName(S("StorageMonthAnalysisForm"));
  setWindowTitle(QStringLiteral(u"库存对比分析报表"));
  resize(1000, 640);
  // Only the calculated fields are declared here; the quantities they draw on arrive with SetData
  // in Refresh.
  for (const auto& d : Differences) FRows->AddField(S::fromLatin1(d[0]), ftInteger, 0, fkCalculated);
  // The handler works on the set it is passed and captures nothing, so it does not depend on the
  // form.
  FRows->OnCalcFields = [](TClientDataSet* d) {
    for (const auto& diff : Differences)
      d->FieldByName(S::fromLatin1(diff[0]))->SetAsInteger(int(WholeDifference(Quantity(d, diff[1]), Quantity(d, diff[2]))));
  };
  cbbMonth1 = new QComboBox(this);
  cbbMonth2 = new QComboBox(this);
  TClientDataSet months;
  months.SetData(TMonthRuleClient().GetAll());
  for (QComboBox* box : {cbbMonth1, cbbMonth2})
    for (months.First(); !months.Eof(); months.Next()) box->addItem(months.FieldByName(S("F_NAME"))->AsString());
  TMonthRuleClient rule;
  const QString last = rule.GetLastMonth(CurrentShopID), current = rule.GetCurMonth(CurrentShopID);
  // The boxes start on the last and the current month of the shop. A month the list lacks is added
  // first, since setCurrentText selects nothing on a box that is not editable when the text is not
  // among its items.
  for (auto [box, month] : {std::pair{cbbMonth1, last}, {cbbMonth2, current}}) {
    if (box->findText(month) < 0) box->addItem(month);
    box->setCurrentText(month);
  }
  cbbShop = new QComboBox(this);
  TClientDataSet shops;
  shops.SetData(TShopRuleClient().GetAll(false));
  FillShopBox(cbbShop, &shops);
  // A shop that is not in the box gives -1, which leaves the box without a selection.
  cbbShop->setCurrentIndex(cbbShop->findData(CurrentShopID));
  // Without this right the user cannot change the shop set above.
  cbbShop->setEnabled(HasPopedom(23));
  cbbDepot = new QComboBox(this);
  TClientDataSet depots;
  // The id is passed in quotes: 01 becomes '01'. An empty id stays empty instead of turning into a
  // pair of quotes.
  depots.SetData(TDepotRuleClient().GetAllByShopID(CurrentShopID.isEmpty() ? QString() : u'\'' + CurrentShopID + u'\''));
  // The item text is the id, a space and the name, with the id alone as item data. PrepareReport
  // cuts the name out at the first space, so the separator has to stay the same in both places.
  for (depots.First(); !depots.Eof(); depots.Next())
    cbbDepot->addItem(depots.FieldByName(S("F_ID"))->AsString() + u' ' + depots.FieldByName(S("F_NAME"))->AsString(),
                      depots.FieldByName(S("F_ID"))->AsString());
  cbbDepot->setCurrentIndex(cbbDepot->count() ? 0 : -1);
  edtGoodsID = new QLineEdit(this);
  grdAnalysis = new QTableView(this);
  grdAnalysis->setObjectName(S("btvStorageMonthAnalysis"));
  FModel = new TDataSetModel(FRows.get(), grdAnalysis);
  FModel->SetReadOnly(true);
  FModel->SetColumns({{S("F_GOODSID"), QStringLiteral(u"产品编号")},       {S("F_GOODSNAME"), QStringLiteral(u"产品名称")},
                      {S("F_DEPOTNAME"), QStringLiteral(u"仓库名")},       {S("F_IN"), QStringLiteral(u"上期入库")},
                      {S("F_IN2"), QStringLiteral(u"本期入库")},           {S("F_IN_DIFF"), QStringLiteral(u"入库差异")},
                      {S("F_OUT"), QStringLiteral(u"上期出库")},           {S("F_OUT2"), QStringLiteral(u"本期出库")},
                      {S("F_OUT_DIFF"), QStringLiteral(u"出库差异")},      {S("F_ADJUST"), QStringLiteral(u"上期调整")},
                      {S("F_ADJUST2"), QStringLiteral(u"本期调整")},       {S("F_ADJUST_DIFF"), QStringLiteral(u"调整差异")},
                      {S("F_ATTEMPER"), QStringLiteral(u"上期调拨")},      {S("F_ATTEMPER2"), QStringLiteral(u"本期调拨")},
                      {S("F_ATTEMPER_DIFF"), QStringLiteral(u"调拨差异")}, {S("F_SHOPID"), QStringLiteral(u"店号")}});
  grdAnalysis->setModel(FModel);
  new TDataSetSelectionSync(grdAnalysis, FModel);
  FLayout = new TcxGridMenuPool(grdAnalysis, false, false, this);
  FLayout->SetIniName(S("StorageMonthAnalysis"));
  auto* filters = new QHBoxLayout;
  for (auto [label, box] : {std::pair<const char16_t*, QWidget*>{u"上期", cbbMonth1}, {u"本期", cbbMonth2}, {u"店号", cbbShop},
                            {u"仓库", cbbDepot}, {u"产品编号", edtGoodsID}}) {
    filters->addWidget(new QLabel(QString::fromUtf16(label), this));
    filters->addWidget(box);
  }
  bbtnFilter = AddGoodsButton(filters, QStringLiteral(u"过滤"), this);
  filters->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  bbtnRefresh = AddGoodsButton(buttons, QStringLiteral(u"刷新"), this);
  bbtnPrint = AddGoodsButton(buttons, QStringLiteral(u"打印"), this);
  bbtnDesign = AddGoodsButton(buttons, QStringLiteral(u"设计报表"), this);
  bbtnClose = AddGoodsButton(buttons, QStringLiteral(u"关闭"), this);
  auto* all = new QVBoxLayout(this);
  all->addLayout(filters);
  all->addWidget(grdAnalysis, 1);
  all->addLayout(buttons);
  connect(bbtnFilter, &QPushButton::clicked, this, [this] { Filter(); });
  connect(bbtnRefresh, &QPushButton::clicked, this, [this] { Refresh(); });
  connect(bbtnPrint, &QPushButton::clicked, this, [this] { Print(); });
  connect(bbtnDesign, &QPushButton::clicked, this, [this] { Design(); });
  connect(bbtnClose, &QPushButton::clicked, this, [this] { reject(); });
  // Has to come last, because it reads the month, depot and shop boxes and refreshes the model.
  Refresh();
}

TStorageMonthAnalysisForm::~TStorageMonthAnalysisForm() {
  delete FLayout;
  // The model is detached because FRows, a member, is destroyed before the base class deletes the
  // grid and the other child widgets.
  FModel->SetDataSet(nullptr);
}

// Replaces the rows with those for the current choices. It does not touch the filter settings,
// which belong to Filter.
void TStorageMonthAnalysisForm::Refresh() {
  FRows->SetData(TStorageRuleClient().GetVStorageMonthAnalysis(cbbMonth1->currentText(), cbbMonth2->currentText(),
                                                               ChosenID(cbbDepot), ChosenID(cbbShop)));
  FModel->Refresh();
}

// The old filter is switched off and emptied before the text is looked at, so an empty text brings
// back the full list. A new filter is set first and then switched on.
void TStorageMonthAnalysisForm::Filter() {
  Refresh();
  FRows->SetFiltered(false);
  FRows->SetFilter(QString());
  // The typed text is quoted into the filter.
  const QString filter = GoodsIdPrefixFilter(edtGoodsID->text());
  if (!filter.isEmpty()) {
    FRows->SetFilter(filter);
    FRows->SetFiltered(true);
  }
  FModel->Refresh();
}

// Returns false when the template cannot be loaded, and both callers then stop. It appends to the
// memo texts, so it should run once per loaded report; Print and Design each start with a new one.
bool TStorageMonthAnalysisForm::PrepareReport(TReport& aReport) {
  if (!LoadGoodsReport(aReport, S("Report/StorageMonthAnalysis.fr3"))) return false;
  // section with start 1 drops what stands before the first space: "01 Main East" gives "Main
  // East". A text without a space gives an empty string.
  const QString texts[] = {cbbMonth1->currentText(), cbbMonth2->currentText(), cbbDepot->currentText().section(u' ', 1),
                           cbbShop->currentText().section(u' ', 1)};
  // Paired by index with texts above, so both lists have to keep the same order and length.
  const char* const memos[] = {"mmMONTH1", "mmMONTH2", "mmDEPOT", "mmSHOP"};
  for (int i = 0; i < 4; ++i) {
    // The first line of the memo serves as a caption and the chosen text is put behind it; further
    // lines of the template are replaced. An empty memo ends up with the text alone.
    const QStringList lines = aReport.MemoLines(S::fromLatin1(memos[i]));
    aReport.SetMemoText(S::fromLatin1(memos[i]), (lines.isEmpty() ? QString() : lines.first()) + texts[i]);
  }
  // The report gets a plain pointer to the live rows, so FRows must outlive the binding. The
  // report sees the data set of the grid, not a separate query.
  aReport.BindDataSet(S("cdsStorageMonthAnalysis"), FRows.get());
  return true;
}

void TStorageMonthAnalysisForm::Print() {
  TReport report;
  if (!PrepareReport(report)) return;
  // ShowPrint is handed on as it stands, whether or not a caller has set it.
  ShowGoodsReport(report, ShowPrint, this);
}

void TStorageMonthAnalysisForm::Design() {
  TReport report;
  if (!PrepareReport(report)) return;
  TReportDesignerForm::Design(report, this);
  // Releases FRows once the designer returns, before the local report is destroyed.
  report.UnbindDataSets();
}
