#include "reports/consume_worker_report_form.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_logger.h"
#include "platform/background_task.h"
#include "platform/client_data_set.h"
#include "proxies/staff/worker_rule_client.h"
#include "reportengine/report.h"
#include "reportengine/report_preview_form.h"
#include "reports/engines/worker_report_rule.h"
#include "reports/report_grid.h"
#include "reports/report_period.h"

namespace {

const QString EditFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// The columns: the fixed band first, then the main band (field, caption).
const std::vector<std::pair<QString, QString>>& Columns() {
  static const std::vector<std::pair<QString, QString>> columns = [] {
    const std::pair<const char*, const char16_t*> list[] = {
        {"F_CHECKOUTID", u"结账单号"}, {"F_RECEIVEID", u"接待单号"}, {"F_CONSUMEID", u"消费序号"},
        {"F_SHOWWORKERID", u"工号"}, {"F_CONSUMEWORKERID", u"提成编号"}, {"F_GOODNAME", u"消费项目"},
        {"F_AMOUNT", u"数量"}, {"F_GATHERINGSUM", u"实收"}, {"F_DATETIME", u"日期"}, {"F_WORKERID", u"档案号"},
        {"F_NAME", u"姓名"}, {"F_CONSUMEWORKERHEADSHIPNAME", u"职务1"}, {"F_MONEYFACTOR", u"业绩比例"},
        {"F_DEDUCTFACTOR", u"提成比例"}, {"F_DEDUCTTYPE", u"提成类型"}, {"F_ISNAMED", u"指定"},
        {"F_ISADDCLOCK", u"加钟"}, {"F_DEDUCT", u"提成金额"}, {"F_MONEY", u"业绩"}, {"F_WORKERSTATE", u"状态"},
        {"F_USERID", u"操作员"}, {"F_CLIENTID", u"会员卡号"}, {"F_TYPE", u"结账类型"}, {"f_outdatetime", u"响应时间"},
        {"f_backdatetime", u"待钟时间"}, {"F_HANDWORKID", u"手工单号"}, {"F_ISSATISFIED", u"满意"},
        {"F_SATISFIEDMONEY", u"满意金额"}, {"F_ENTERDATETIME", u"入单时间"}, {"F_GOODSSHOWID", u"项目编号"},
        {"F_HANDBRANDSHOWID", u"手牌"}, {"F_ROOMSHOWID", u"房间"}};
    std::vector<std::pair<QString, QString>> c;
    for (const auto& [f, caption] : list) c.emplace_back(QString::fromLatin1(f), QString::fromUtf16(caption));
    return c;
  }();
  return columns;
}

// The labels of the fields the grid does not show.
void SetLabels(TClientDataSet& ds) {
  for (const auto& [field, caption] : Columns())
    if (TField* f = ds.FindField(field)) f->SetDisplayLabel(caption);
  const std::pair<const char*, const char16_t*> more[] = {
      {"F_HEADSHIPNAME", u"职务"}, {"F_GOODSID", u"项目编号"}, {"F_HANDBRANDID", u"手牌"}, {"F_ROOMID", u"房间"}};
  for (const auto& [field, caption] : more)
    if (TField* f = ds.FindField(QString::fromLatin1(field))) f->SetDisplayLabel(QString::fromUtf16(caption));
  // Marks show "√"; the ids show through their display numbers.
  for (const char* name : {"F_ISNAMED", "F_ISADDCLOCK", "F_ISSATISFIED"})
    if (TField* f = ds.FindField(QString::fromLatin1(name)))
      f->OnGetText = [](TField* sender, QString& text, bool) {
        text = !sender->IsNull() && sender->AsInteger() == 1 ? QStringLiteral("√") : QString();
      };
  for (const char* name : {"F_GOODSID", "F_HANDBRANDID", "F_ROOMID"})
    if (TField* f = ds.FindField(QString::fromLatin1(name))) f->OnGetText = [](TField*, QString& text, bool) { text.clear(); };
}

}  // namespace

TConsumeWorkerReporTForm::TConsumeWorkerReporTForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      FData(std::make_unique<TClientDataSet>(QStringLiteral("cdsVConsumeWorker"))),
      FReport(std::make_unique<TReport>()) {
  setObjectName(QStringLiteral("TConsumeWorkerReporTForm"));
  setWindowTitle(QStringLiteral("员工业绩流水报表"));
  BuildControls();
  FormCreate();
}

TConsumeWorkerReporTForm::~TConsumeWorkerReporTForm() {
  if (IsSaveGridIni && FData->Active()) report_grid::StoreLayout(LayoutFile(), cxgdbbtvMain, FModel, false);
  if (TBackgroundTask* t = BaseTask()) {
    t->Terminate();
    t->WaitFor(-1);
  }
  // The grid lets go of the dataset before the dataset goes.
  FModel->SetDataSet(nullptr);
}

QString TConsumeWorkerReporTForm::LayoutFile() const {
  return WexoAppFile(QStringLiteral("GridIni/ConsumeWorkerReporTForm.ini"));
}

void TConsumeWorkerReporTForm::BuildControls() {
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* second = new QHBoxLayout;
  root->addLayout(top);
  root->addLayout(second);
  dbdtehStart = new QDateTimeEdit(this);
  dbdtehEnd = new QDateTimeEdit(this);
  for (QDateTimeEdit* e : {dbdtehStart, dbdtehEnd}) e->setDisplayFormat(EditFormat);
  rbBusiness = new QRadioButton(QStringLiteral("营业时间"), this);
  rbDayReport = new QRadioButton(QStringLiteral("日结时间"), this);
  cbbDate = new QComboBox(this);
  cbYestDateTime = new QComboBox(this);
  cxccbShop = new TCheckComboBox(this);
  edtCheckoutID = new QLineEdit(this);
  edtReciveID = new QLineEdit(this);
  edtConsumeAutoID = new QLineEdit(this);
  edtWorkerID = new QLineEdit(this);
  top->addWidget(rbBusiness);
  top->addWidget(rbDayReport);
  top->addWidget(cbbDate);
  top->addWidget(dbdtehStart);
  top->addWidget(new QLabel(QStringLiteral("-->"), this));
  top->addWidget(dbdtehEnd);
  top->addWidget(cbYestDateTime);
  top->addWidget(new QLabel(QStringLiteral("店号"), this));
  top->addWidget(cxccbShop);
  top->addStretch();
  const std::pair<const char16_t*, QLineEdit*> boxes[] = {
      {u"结账单号", edtCheckoutID}, {u"接待单号", edtReciveID}, {u"消费序号", edtConsumeAutoID}, {u"工 号", edtWorkerID}};
  for (const auto& [caption, edit] : boxes) {
    second->addWidget(new QLabel(QString::fromUtf16(caption), this));
    second->addWidget(edit);
    connect(edit, &QLineEdit::textChanged, this, [this] { ApplyClientFilter(); });
  }
  second->addStretch();
  auto button = [&](const QString& aCaption) {
    auto* b = new QPushButton(aCaption, this);
    second->addWidget(b);
    return b;
  };
  bbtnSearch = button(QStringLiteral("刷新(&S)"));
  bbtnPrint = button(QStringLiteral("打印报表(&P)"));
  bbtnPrintGrid = button(QStringLiteral("打印表格(&G)"));
  // The grid's own print preview is not built yet.
  bbtnPrintGrid->hide();
  bbtnDesign = button(QStringLiteral("设计报表(&D)"));
  bbtnDesign->hide();
  bbtnReturn = button(QStringLiteral("返回(&R)"));

  cxgdbbtvMain = new QTableView(this);
  FModel = new TDataSetModel(this);
  FModel->SetReadOnly(true);
  FModel->SetColumns(Columns());
  cxgdbbtvMain->setModel(FModel);
  cxgdbbtvMain->setSelectionBehavior(QAbstractItemView::SelectRows);
  cxgdbbtvMain->setSelectionMode(QAbstractItemView::ExtendedSelection);
  cxgdbbtvMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FFooter = new QLabel(this);
  root->addWidget(cxgdbbtvMain, 1);
  root->addWidget(FFooter);
  pnlSetup = new report_grid::TColumnChooser(cxgdbbtvMain, this);
  root->addWidget(pnlSetup);
  report_grid::SortByHeader(cxgdbbtvMain, FModel);

  pmMain = new QMenu(cxgdbbtvMain);
  pmMain->addAction(QStringLiteral("导出Excel"), this, &TConsumeWorkerReporTForm::ExportToExcel);
  pmMain->addAction(QStringLiteral("全选"), cxgdbbtvMain, &QTableView::selectAll);
  pmMain->addAction(QStringLiteral("复制"), this, &TConsumeWorkerReporTForm::CopyRows);
  pmMain->addAction(QStringLiteral("设置"), this, &TConsumeWorkerReporTForm::ShowColumnSetup);
  pmMain->addAction(QStringLiteral("还原表格"), this, &TConsumeWorkerReporTForm::RestoreGrid);
  cxgdbbtvMain->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(cxgdbbtvMain, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { pmMain->popup(cxgdbbtvMain->viewport()->mapToGlobal(p)); });

  connect(bbtnSearch, &QPushButton::clicked, this, &TConsumeWorkerReporTForm::bbtnSearchClick);
  connect(bbtnPrint, &QPushButton::clicked, this, &TConsumeWorkerReporTForm::PrintReport);
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::close);
  connect(rbDayReport, &QRadioButton::toggled, cbbDate, &QWidget::setVisible);
  connect(dbdtehStart, &QDateTimeEdit::dateTimeChanged, this,
          [this] { LimitDateRange(dbdtehStart, dbdtehEnd, ShopParameter.ReportLimitDay, true); });
  connect(dbdtehEnd, &QDateTimeEdit::dateTimeChanged, this,
          [this] { LimitDateRange(dbdtehStart, dbdtehEnd, ShopParameter.ReportLimitDay, false); });
}

void TConsumeWorkerReporTForm::FormCreate() {
  if (ShopParameter.IsUseDayReport) {
    rbDayReport->setChecked(true);
    FillDayLockUsedTimes(cbbDate);
  } else {
    rbBusiness->setChecked(true);
    rbBusiness->setEnabled(false);
    rbDayReport->setEnabled(false);
  }
  cbbDate->setVisible(rbDayReport->isChecked());
  IsCanSeeAllUserReport = HasPopedom(18);
  cxccbShop->setEnabled(HasPopedom(23));
  dbdtehStart->setEnabled(HasPopedom(109));
  dbdtehEnd->setEnabled(HasPopedom(109));
  report_period::Apply(dbdtehStart, dbdtehEnd, 0, BusinessStartTime(), BusinessEndTime(), TDateTime::Now());
  if (HasPopedom(109))
    cbYestDateTime->addItems({QStringLiteral("当日"), QStringLiteral("昨日"), QStringLiteral("本月")});
  else if (HasPopedom(222))
    cbYestDateTime->addItems({QStringLiteral("当日"), QStringLiteral("昨日")});
  else
    cbYestDateTime->setEnabled(false);
  cbYestDateTime->setCurrentIndex(0);
  connect(cbYestDateTime, qOverload<int>(&QComboBox::activated), this, [this](int aIndex) {
    report_period::Apply(dbdtehStart, dbdtehEnd, aIndex, BusinessStartTime(), BusinessEndTime(), TDateTime::Now());
    LoadConsumeWorker();
  });
  FillShopCheckCombo(cxccbShop);
  IsSaveGridIni = true;
  UpdateCaption();
}

void TConsumeWorkerReporTForm::showEvent(QShowEvent* aEvent) {
  TBaseForm::showEvent(aEvent);
  if (FShown) return;
  FShown = true;
  LoadConsumeWorker();
  setWindowState(windowState() | Qt::WindowMaximized);
}

void TConsumeWorkerReporTForm::bbtnSearchClick() { LoadConsumeWorker(); }

void TConsumeWorkerReporTForm::LoadPeriod(QString& aStart, QString& aEnd) const {
  if (rbDayReport->isChecked()) {
    const QString text = cbbDate->currentText();
    const qsizetype arrow = text.indexOf(QStringLiteral("->"));
    aStart = text.left(arrow).trimmed();
    aEnd = arrow < 0 ? QString() : text.mid(arrow + 2).trimmed();
    return;
  }
  aStart = dbdtehStart->dateTime().isValid() && !dbdtehStart->text().trimmed().isEmpty() ? dbdtehStart->text()
                                                                                          : QStringLiteral("1900-01-01 00:00:00");
  aEnd = dbdtehEnd->dateTime().isValid() && !dbdtehEnd->text().trimmed().isEmpty() ? dbdtehEnd->text()
                                                                                  : QStringLiteral("3000-01-01 00:00:00");
  if (QDateTime::fromString(aStart, EditFormat) > QDateTime::fromString(aEnd, EditFormat)) std::swap(aStart, aEnd);
}

void TConsumeWorkerReporTForm::LoadConsumeWorker() {
  QString start, end;
  LoadPeriod(start, end);
  if (!bbtnSearch->isEnabled()) return;
  if (TBackgroundTask* t = BaseTask()) {
    t->Terminate();
    t->WaitFor(-1);
    SetBaseTask(nullptr);
  }
  bbtnSearch->setEnabled(false);
  DataLoadShow();
  const QString shops = TAppInfo::GetShopID(cxccbShop);
  const QString user = IsCanSeeAllUserReport ? QString() : LoginUserName;
  RunBaseTask(QStringLiteral("LoadDataSource"), [=](TTaskContext& t) {
    t.Comm(998, QStringLiteral("START"));
    try {
      TWorkerRuleClient workers;
      t.Comm(996, workers.GetConsumeWorker(start, end, shops, user).toBytes());
    } catch (const std::exception& e) {
      t.Comm(999, QStringLiteral("TConsumeWorkerReporTForm.WorkerRule.GetConsumeWorker - ") + QString::fromUtf8(e.what()));
    }
    t.Comm(997, QStringLiteral("FINISH"));
  });
}

void TConsumeWorkerReporTForm::OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) {
  TBaseForm::OmniEventMonitorTaskMessage(aTask, aMsgID, aData);
  switch (aMsgID) {
    case 996: {
      const bool first = !FData->Active();
      FData->DisableControls();
      FData->Close();
      FData->SetIndexFieldNames(QString());
      FData->SetFiltered(false);
      FData->SetData(Variant(aData.toByteArray()));
      SetLabels(*FData);
      FData->EnableControls();
      FModel->SetDataSet(FData.get());
      if (first) report_grid::RestoreLayout(LayoutFile(), cxgdbbtvMain, FModel, false);
      ApplyClientFilter();
      return;
    }
    case 997:
      bbtnSearch->setEnabled(true);
      DataLoadHide();
      return;
    default:
      return;
  }
}

void TConsumeWorkerReporTForm::ApplyClientFilter() {
  if (!FData->Active()) return;
  QStringList terms;
  const std::pair<const char*, QLineEdit*> boxes[] = {
      {"F_CONSUMEID", edtConsumeAutoID}, {"F_RECEIVEID", edtReciveID}, {"F_CHECKOUTID", edtCheckoutID},
      {"F_SHOWWORKERID", edtWorkerID}};
  for (const auto& [field, edit] : boxes)
    if (!edit->text().isEmpty()) terms << QString::fromLatin1(field) + QStringLiteral(" = ") + QuotedId(edit->text());
  FData->SetFiltered(false);
  if (terms.isEmpty()) {
    FData->SetFilter(QString());
  } else {
    FData->SetFilter(terms.join(QStringLiteral(" and ")));
    FData->SetFiltered(true);
  }
  UpdateFooter();
}

QString TConsumeWorkerReporTForm::FooterText() const { return FFooter->text(); }

void TConsumeWorkerReporTForm::UpdateFooter() {
  if (!FData->Active()) return;
  auto sum = [&](const char* aField) {
    const Variant v = FData->Aggregate(QStringLiteral("SUM(%1)").arg(QString::fromLatin1(aField)));
    return v.isEmptyOrNull() ? Currency() : v.toCurrency();
  };
  FFooter->setText(QStringList{QStringLiteral("提成:") + sum("F_DEDUCT").toFixed(2),
                               QStringLiteral("业绩:") + sum("F_MONEY").toFixed(2),
                               QStringLiteral("数量:") + QString::number(FData->RecordCount()),
                               QStringLiteral("实收:") + sum("F_GATHERINGSUM").toFixed(2),
                               QStringLiteral("满意金额 ") + sum("F_SATISFIEDMONEY").toFixed(2),
                               QStringLiteral("数量 ") + sum("F_AMOUNT").toFixed(2)}
                       .join(QStringLiteral("    ")));
}

void TConsumeWorkerReporTForm::PrintReport() {
  BuildReport();
  TReportPreviewForm::ShowReport(*FReport, this);
  QDir::setCurrent(WexoAppPath());
}

void TConsumeWorkerReporTForm::BuildReport() {
  FReport->UnbindDataSets();
  FReport->LoadFromFile(WexoAppFile(QStringLiteral("Report/ConsumeWorkerReport.frf")));
  FReport->BindDataSet(QStringLiteral("frDBDataSet1"), FData.get());
  for (const auto& [memo, edit] : {std::pair{"StartDate", dbdtehStart}, std::pair{"EndDate", dbdtehEnd}})
    if (FReport->HasMemo(QString::fromLatin1(memo))) FReport->SetMemoFirstLine(QString::fromLatin1(memo), edit->text());
}

void TConsumeWorkerReporTForm::ExportToExcel() {
  report_grid::ExportToExcel(this, cxgdbbtvMain, FModel, QStringLiteral("消费明细报表.xls"));
}

void TConsumeWorkerReporTForm::CopyRows() { report_grid::CopyRows(cxgdbbtvMain, FModel); }

void TConsumeWorkerReporTForm::ShowColumnSetup() { pnlSetup->ShowColumns(); }

void TConsumeWorkerReporTForm::RestoreGrid() {
  if (!report_grid::AskRestore(LayoutFile())) return;
  IsSaveGridIni = false;
  close();
}
