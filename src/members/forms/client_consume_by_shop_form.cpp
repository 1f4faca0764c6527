/*
 * Loads the members' recharges and consumption for the chosen shops and time range, shows them in
 * a grid with sums below, and prints them through a template picked from a folder. Search fills
 * the detail dataset, which the grid, the footer and the ordinary templates share. One template is
 * special: for it PrepareReport computes a settlement between the shops into a dataset of its own.
 * Printing may reorder the shared detail and rebind the report, so PrintReport puts both back
 * afterwards. Errors thrown while loading or printing end in a message box.
 */
#include "members/forms/client_consume_by_shop_form.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "members/forms/member_form_parts.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "reportengine/report.h"
#include "reportengine/report_designer_form.h"
#include "reportengine/report_preview_form.h"
#include "reports/report_grid.h"
#include "serverlink/cds_dssm.h"

namespace {

QString ShopQ(const char16_t* a) { return QString::fromUtf16(a); }

const QString TemplateFolder = QStringLiteral("Report/分店对帐");
// Used both for what the edits show and for the range texts handed to the queries, so a change
// here alters the query arguments too.
const QString MomentFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QDateTimeEdit* MomentEdit(QWidget* aOwner, const char* aName) {
  auto* e = new QDateTimeEdit(aOwner);
  e->setObjectName(QLatin1String(aName));
  e->setDisplayFormat(MomentFormat);
  e->setCalendarPopup(true);
  return e;
}

}  // namespace

TClientConsumeByShopForm::TClientConsumeByShopForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      FSources(std::make_unique<CrossShop::TDetailSources>()),
      cdsShop(std::make_unique<TClientDataSet>(QStringLiteral("cdsShop"))),
      cdsClientConsume(std::make_unique<TClientDataSet>(QStringLiteral("cdsClientConsume"))),
      cdsSupplementConsume(std::make_unique<TClientDataSet>(QStringLiteral("cdsSupplementConsume"))),
      cdsRecharges(std::make_unique<TClientDataSet>(QStringLiteral("cdsSupplementGroup"))),
      cdsConsumes(std::make_unique<TClientDataSet>(QStringLiteral("cdsCheckOutGroup"))),
      FModel(std::make_unique<TDataSetModel>()),
      FReport(std::make_unique<TReport>()) {
  setObjectName(QStringLiteral("ClientConsumeByShopForm"));
  setWindowTitle(ShopQ(u"各店会员消费分析"));
  // Read once, so the columns built by Search and the sums in the footer follow the same setting
  // for the life of the form.
  IsMoneySaveCard = SystemParameter.IsMoneySaveCard == 1;
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  cxccbShop = MemberFormShopBox(this);
  dtpStart = MomentEdit(this, "dtpStart");
  dtpEnd = MomentEdit(this, "dtpEnd");
  // The edits get their first range before their signals are connected, so setting it doesn't set
  // off the limit on the range.
  const CrossShop::TRange range =
      CrossShop::DefaultRange(BusinessStartTime(), BusinessEndTime(), RoutineNow().toQDateTime());
  dtpStart->setDateTime(range.Start);
  dtpEnd->setDateTime(range.End);
  cbReportFile = new QComboBox(this);
  cbReportFile->setObjectName(QStringLiteral("cbReportFile"));
  cbReportFile->setMinimumWidth(160);
  top->addWidget(new QLabel(ShopQ(u"分店"), this));
  top->addWidget(cxccbShop);
  top->addWidget(new QLabel(ShopQ(u"日期"), this));
  top->addWidget(dtpStart);
  top->addWidget(new QLabel(ShopQ(u"到"), this));
  top->addWidget(dtpEnd);
  top->addWidget(new QLabel(ShopQ(u"报表样式"), this));
  top->addWidget(cbReportFile);
  top->addStretch();
  root->addLayout(top);
  auto* buttons = new QHBoxLayout;
  bbtnSearch = MemberFormButton(this, "bbtnSearch", ShopQ(u"查询(&F)"));
  bbtnPrint = MemberFormButton(this, "bbtnPrint", ShopQ(u"打印报表(&P)"));
  bbtnDesign = MemberFormButton(this, "bbtnDesign", ShopQ(u"设计报表(&D)"));
  bbtnPrintGrid = MemberFormButton(this, "bbtnPrintGrid", ShopQ(u"打印表格"));
  bbtnReturn = MemberFormButton(this, "bbtnReturn", ShopQ(u"返回(&R)"));
  for (QPushButton* b : {bbtnSearch, bbtnPrint, bbtnDesign, bbtnPrintGrid, bbtnReturn}) buttons->addWidget(b);
  buttons->addStretch();
  root->addLayout(buttons);
  grdClientConsume = new QTableView(this);
  grdClientConsume->setObjectName(QStringLiteral("grdClientConsume"));
  grdClientConsume->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdClientConsume->setEditTriggers(QAbstractItemView::NoEditTriggers);
  root->addWidget(grdClientConsume, 1);
  lblFooter = new QLabel(this);
  lblFooter->setObjectName(QStringLiteral("lblFooter"));
  // Two sums a shop: the line wraps rather than widen the window past the
  // screen.
  lblFooter->setWordWrap(true);
  root->addWidget(lblFooter);
  ListTemplates();
  // The form works on its own copy of the shared shop list. The shared list's filter is switched
  // off before the copy is taken, and it is not switched on again here. If the list is absent or
  // closed, cdsShop stays unopened.
  if (CdsDSSM && CdsDSSM->cdsShop() && CdsDSSM->cdsShop()->Active()) {
    CdsDSSM->cdsShop()->SetFiltered(false);
    cdsShop->SetData(CdsDSSM->cdsShop()->Data());
  }
  // The last argument tells LimitDateRange which edit the user moved: true for the start, false
  // for the end.
  connect(dtpStart, &QDateTimeEdit::dateTimeChanged, this,
          [this] { LimitDateRange(dtpStart, dtpEnd, ShopParameter.ReportLimitDay, true); });
  connect(dtpEnd, &QDateTimeEdit::dateTimeChanged, this,
          [this] { LimitDateRange(dtpStart, dtpEnd, ShopParameter.ReportLimitDay, false); });
  connect(bbtnSearch, &QPushButton::clicked, this, &TClientConsumeByShopForm::Search);
  connect(bbtnPrint, &QPushButton::clicked, this, &TClientConsumeByShopForm::PrintReport);
  connect(bbtnDesign, &QPushButton::clicked, this, &TClientConsumeByShopForm::DesignReport);
  connect(bbtnPrintGrid, &QPushButton::clicked, this,
          [this] { report_grid::PrintGrid(this, grdClientConsume, FModel.get(), windowTitle()); });
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::close);
  setWindowState(windowState() | Qt::WindowMaximized);
}

// Detaches the model while the dataset still exists, ahead of the destruction of the members.
TClientConsumeByShopForm::~TClientConsumeByShopForm() { FModel->SetDataSet(nullptr); }

// Sorted by name with the first one chosen. In an empty or missing folder the index is -1 and the
// current text is empty, which PrepareReport and DesignReport take as nothing to do.
void TClientConsumeByShopForm::ListTemplates() {
  QStringList files = QDir(WexoAppFile(TemplateFolder)).entryList({QStringLiteral("*.frf")}, QDir::Files);
  files.sort();
  cbReportFile->clear();
  cbReportFile->addItems(files);
  cbReportFile->setCurrentIndex(files.isEmpty() ? -1 : 0);
}

void TClientConsumeByShopForm::Search() {
  // The grid is detached while the detail is rebuilt, so it can't read rows that are being
  // replaced.
  FModel->SetDataSet(nullptr);
  try {
    CrossShop::LoadDetail(*FSources, dtpStart->dateTime().toString(MomentFormat), dtpEnd->dateTime().toString(MomentFormat),
                          TAppInfo::GetShopID(cxccbShop));
    CrossShop::BuildDetail(*cdsClientConsume, *cdsShop, *FSources, IsMoneySaveCard);
  } catch (const std::exception& e) {
    AppError(QString::fromUtf8(e.what()));
  }
  // Runs after a failure too. If the detail is still open it goes back into the grid; if not,
  // ShowDetail returns and the grid stays empty.
  ShowDetail();
}

void TClientConsumeByShopForm::ShowDetail() {
  if (!cdsClientConsume->Active()) return;
  FModel->SetDataSet(cdsClientConsume.get());
  grdClientConsume->setModel(FModel.get());
  grdClientConsume->resizeColumnsToContents();
  lblFooter->setText(FooterText());
}

QString TClientConsumeByShopForm::GridPrintHtml() const {
  return report_grid::GridHtml(grdClientConsume, FModel.get(), windowTitle());
}

// Joins each summed column's name and total with two spaces between: columns A and B with totals
// 12 and 30 give "A:12  B:30". Empty while the detail is closed.
QString TClientConsumeByShopForm::FooterText() const {
  if (!cdsClientConsume->Active()) return QString();
  QStringList parts;
  for (const QString& column : CrossShop::SumColumns(*cdsClientConsume, IsMoneySaveCard))
    parts << column + u':' + CrossShop::ColumnSum(*cdsClientConsume, column).toString();
  return parts.join(QStringLiteral("  "));
}

// Leaves FReport loaded and bound for the caller to show, and may leave the detail in the
// template's print order. PrintReport undoes that; another caller has to do so itself.
bool TClientConsumeByShopForm::PrepareReport() {
  const QString name = cbReportFile->currentText();
  if (name.isEmpty()) return false;
  // A template without an order of its own keeps the order the detail has now.
  if (const QString order = CrossShop::PrintOrder(name); !order.isEmpty() && cdsClientConsume->Active())
    cdsClientConsume->SetIndexFieldNames(order);
  // Bindings go before the settlement datasets are rebuilt and before the next template is loaded.
  FReport->UnbindDataSets();
  if (name == CrossShop::SettlementTemplate) {
    // The settlement takes its range from the edits as they stand now, not from the last search,
    // and the shops ticked in the box are not passed on.
    const QString start = dtpStart->dateTime().toString(MomentFormat), end = dtpEnd->dateTime().toString(MomentFormat);
    CrossShop::LoadTotals(*cdsRecharges, *cdsConsumes, start, end);
    CrossShop::BuildSettlement(*cdsSupplementConsume, *cdsShop, *cdsRecharges, *cdsConsumes);
    FReport->LoadFromFile(WexoAppFile(TemplateFolder + u'/' + name));
    FReport->BindDataSet(QStringLiteral("frDBDataSet1"), cdsSupplementConsume.get());
    // The memos belong to the template, so the dates can be written only after it is loaded.
    FReport->SetMemoFirstLine(QStringLiteral("StartDate"), start);
    FReport->SetMemoFirstLine(QStringLiteral("EndDate"), end);
  } else {
    FReport->LoadFromFile(WexoAppFile(TemplateFolder + u'/' + name));
    // Both branches bind under the same name, so a template refers to its rows in one way
    // whichever dataset is behind it. This one prints the detail of the last Search.
    FReport->BindDataSet(QStringLiteral("frDBDataSet1"), cdsClientConsume.get());
  }
  QDir::setCurrent(WexoAppPath());
  return true;
}

void TClientConsumeByShopForm::PrintReport() {
  try {
    if (PrepareReport()) TReportPreviewForm::ShowReport(*FReport, this);
  } catch (const std::exception& e) {
    AppError(QString::fromUtf8(e.what()));
  }
  // From here on the steps run in each case: after a print, without a template and after an error.
  // The report goes back to the detail, even if the settlement was printed.
  FReport->UnbindDataSets();
  FReport->BindDataSet(QStringLiteral("frDBDataSet1"), cdsClientConsume.get());
  // Undoes the template's print order, since the grid shows this same dataset.
  if (cdsClientConsume->Active()) cdsClientConsume->SetIndexFieldNames(CrossShop::DetailOrder);
  QDir::setCurrent(WexoAppPath());
}

// Computes nothing: the designer works over the rows left by the last Search or, for the
// settlement template, by the last PrepareReport. The dates are not filled into the memos either.
void TClientConsumeByShopForm::DesignReport() {
  const QString name = cbReportFile->currentText();
  if (name.isEmpty()) return;
  try {
    FReport->UnbindDataSets();
    FReport->LoadFromFile(WexoAppFile(TemplateFolder + u'/' + name));
    FReport->BindDataSet(QStringLiteral("frDBDataSet1"),
                         name == CrossShop::SettlementTemplate ? cdsSupplementConsume.get() : cdsClientConsume.get());
    TReportDesignerForm::Design(*FReport, this);
  } catch (const std::exception& e) {
    AppError(QString::fromUtf8(e.what()));
  }
  QDir::setCurrent(WexoAppPath());
}
