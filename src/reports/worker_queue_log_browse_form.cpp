#include "reports/worker_queue_log_browse_form.h"

#include <QDateTimeEdit>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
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
#include "platform/client_data_set.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "reports/report_grid.h"
#include "reports/report_period.h"

TWorkerQueueLogBrowseForm::TWorkerQueueLogBrowseForm(QWidget* aOwner)
    : TBaseForm(aOwner), FData(std::make_unique<TClientDataSet>(QStringLiteral("cdsWorkerQueueLog"))) {
  setObjectName(QStringLiteral("WorkerQueueLogBrowseForm"));
  setWindowTitle(QStringLiteral("员工排钟操作日志"));
  auto* root = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  root->addLayout(bar);
  cbbShop = new TCheckComboBox(this);
  dbDateEhStart = new QDateTimeEdit(this);
  dbDateEhEnd = new QDateTimeEdit(this);
  for (QDateTimeEdit* e : {dbDateEhStart, dbDateEhEnd}) e->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  edtWorkerId = new QLineEdit(this);
  bar->addWidget(new QLabel(QStringLiteral("店号"), this));
  bar->addWidget(cbbShop);
  bar->addWidget(dbDateEhStart);
  bar->addWidget(new QLabel(QStringLiteral("-->"), this));
  bar->addWidget(dbDateEhEnd);
  bar->addWidget(new QLabel(QStringLiteral("工号"), this));
  bar->addWidget(edtWorkerId);
  bar->addStretch();
  bbtnRefresh = new QPushButton(QStringLiteral("刷新(&F)"), this);
  bbtnExport = new QPushButton(QStringLiteral("导出&Excel"), this);
  bbtnReturn = new QPushButton(QStringLiteral("返回(&R)"), this);
  for (QPushButton* b : {bbtnRefresh, bbtnExport, bbtnReturn}) bar->addWidget(b);
  cxgrdWorkerQueueLog = new QTableView(this);
  FModel = new TDataSetModel(this);
  FModel->SetReadOnly(true);
  FModel->SetColumns({{QStringLiteral("F_DATETIME"), QStringLiteral(" 日期")},
                      {QStringLiteral("F_OPERATION"), QStringLiteral("操作")},
                      {QStringLiteral("F_SHOPID"), QStringLiteral("店号")},
                      {QStringLiteral("F_WORKERID"), QStringLiteral("工号")},
                      {QStringLiteral("F_CAUSATION"), QStringLiteral("原因")},
                      {QStringLiteral("F_REMARK"), QStringLiteral("备注")},
                      {QStringLiteral("F_USERNAME"), QStringLiteral("操作员")}});
  cxgrdWorkerQueueLog->setModel(FModel);
  cxgrdWorkerQueueLog->setSelectionMode(QAbstractItemView::ExtendedSelection);
  cxgrdWorkerQueueLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FFooter = new QLabel(this);
  root->addWidget(cxgrdWorkerQueueLog, 1);
  root->addWidget(FFooter);
  // The grid's pop-up "导出Excel" exports as the button does.
  pmGrid = new QMenu(cxgrdWorkerQueueLog);
  pmGrid->addAction(QStringLiteral("导出Excel"), this, &TWorkerQueueLogBrowseForm::ExportToExcel);
  cxgrdWorkerQueueLog->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(cxgrdWorkerQueueLog, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { pmGrid->popup(cxgrdWorkerQueueLog->viewport()->mapToGlobal(p)); });
  connect(bbtnRefresh, &QPushButton::clicked, this, &TWorkerQueueLogBrowseForm::LoadData);
  connect(bbtnExport, &QPushButton::clicked, this, &TWorkerQueueLogBrowseForm::ExportToExcel);
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::close);

  // The rotation day: from a month before it to its end.
  const QString start = WorkerQueueStartTime(), end = WorkerQueueEndTime();
  const TDateTime day = report_period::BusinessDate(start, end, TDateTime::Now());
  const auto at = [](TDateTime aDate, const QString& aTime) {
    return QDateTime::fromString(aDate.toDateString() + u' ' + aTime, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  };
  dbDateEhStart->setDateTime(at(day.IncMonth(-1), start));
  dbDateEhEnd->setDateTime(at(report_period::Crossing(start, end) ? day + 1 : day, end));
  FillShopCheckCombo(cbbShop);
  cbbShop->setEnabled(HasPopedom(23));
  UpdateCaption();
  LoadData();
  report_grid::RestoreLayout(LayoutFile(), cxgrdWorkerQueueLog, FModel, true);
}

TWorkerQueueLogBrowseForm::~TWorkerQueueLogBrowseForm() {
  if (FData->Active()) report_grid::StoreLayout(LayoutFile(), cxgrdWorkerQueueLog, FModel, true);
  FModel->SetDataSet(nullptr);
}

QString TWorkerQueueLogBrowseForm::LayoutFile() const {
  return WexoAppFile(QStringLiteral("GridIni/WorkerQueueLogBrowseForm.ini"));
}

void TWorkerQueueLogBrowseForm::LoadData() {
  const QString worker = edtWorkerId->text();
  const QString workerId = worker.isEmpty() ? QString() : u'\'' + worker + u'\'';
  FModel->SetDataSet(nullptr);
  FData->Close();
  try {
    TWorkerQueueRuleClient rule;
    FData->SetData(rule.GetWorkerQueueLogByDate(dbDateEhStart->text(), dbDateEhEnd->text(), TAppInfo::GetShopID(cbbShop),
                                                workerId));
  } catch (const std::exception& e) {
    // The grid stays empty until a query succeeds.
    FFooter->clear();
    AppError(QString::fromUtf8(e.what()));
    return;
  }
  FModel->SetDataSet(FData.get());
  FFooter->setText(QStringLiteral("合计:") + QString::number(FData->RecordCount()));
}

QString TWorkerQueueLogBrowseForm::FooterText() const { return FFooter->text(); }

void TWorkerQueueLogBrowseForm::ExportToExcel() {
  report_grid::ExportToExcel(this, cxgrdWorkerQueueLog, FModel, QStringLiteral("排钟日志.xls"));
  QDir::setCurrent(WexoAppPath());
}
