#include "staff/forms/worker_expend_goods_form.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "admin/grid_editor_form.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_menu_pool.h"
#include "foundation/module_registry.h"
#include "foundation/popedom.h"
#include "foundation/shared/report_periods.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "reportengine/auto_create_report_fields_temp.h"
#include "reportengine/report.h"
#include "reportengine/report_assistant_form.h"
#include "reportengine/report_designer_form.h"
#include "reportengine/report_preview_form.h"
#include "reports/engines/worker_report_rule.h"
#include "serverlink/cds_dssm.h"

namespace {

const QString ExpendTemplateFolder = QStringLiteral("Report/员工产品消耗");
const QString ExpendStampFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString ExpendDataSetName = QStringLiteral("frxDBDataset1");
TWorkerExpendGoodsReportFrom* ExpendGoodsForm = nullptr;

}  // namespace

TWorkerExpendGoodsReportFrom::TWorkerExpendGoodsReportFrom(QWidget* aOwner)
    : TBaseForm(aOwner), FMain(std::make_unique<TClientDataSet>(QStringLiteral("cdsMain"))) {
  setObjectName(QStringLiteral("WorkerExpendGoodsReportFrom"));
  setWindowTitle(QStringLiteral("员工产品消耗明细"));
  resize(1000, 640);
  FMinisterCostHeadShipIds = GetTechnicianHeadshipIDs();
  auto* root = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  auto* buttons = new QHBoxLayout;
  root->addLayout(bar);
  root->addLayout(buttons);
  dblcehShop = new QComboBox(this);
  dblcehShop->addItem(QString());
  if (TClientDataSet* s = CdsDSSM ? CdsDSSM->cdsShop() : nullptr; s && s->Active())
    for (int r = 0; r < s->RecordCount(); ++r) dblcehShop->addItem(s->ValueAt(r, s->FieldByName(QStringLiteral("F_ID"))->Index()).toString());
  dblcehShop->setEnabled(HasPopedomIn(UserPopedom, 23));
  if (!CurrentShopID.isEmpty())
    dblcehShop->setCurrentText(CurrentShopID);
  else
    dblcehShop->setEnabled(false);
  edtWorkerID = new QLineEdit(this);
  dbdtehStart = new QDateTimeEdit(this);
  dbdtehEnd = new QDateTimeEdit(this);
  for (QDateTimeEdit* d : {dbdtehStart, dbdtehEnd}) {
    d->setDisplayFormat(ExpendStampFormat);
    d->setEnabled(HasPopedomIn(UserPopedom, 109));
  }
  cbYestDateTime = new QComboBox(this);
  cbYestDateTime->addItems(QuickReportPeriodChoices(UserPopedom));
  cbYestDateTime->setEnabled(cbYestDateTime->count() > 0);
  cbReportFile = new QComboBox(this);
  bar->addWidget(new QLabel(QStringLiteral("店号"), this));
  bar->addWidget(dblcehShop);
  bar->addWidget(new QLabel(QStringLiteral("工号"), this));
  bar->addWidget(edtWorkerID);
  bar->addWidget(dbdtehStart);
  bar->addWidget(new QLabel(QStringLiteral("至"), this));
  bar->addWidget(dbdtehEnd);
  bar->addWidget(cbYestDateTime);
  bar->addWidget(new QLabel(QStringLiteral("报表样式"), this));
  bar->addWidget(cbReportFile);
  bar->addStretch();
  bbtnSearch = CommandButton(this, buttons, "bbtnSearch", QStringLiteral("查询(&F)"));
  bbtnSetup = CommandButton(this, buttons, "bbtnSetup", QStringLiteral("设置(&S)"));
  bbtnDesign = CommandButton(this, buttons, "bbtnDesign", QStringLiteral("设计报表"));
  bbtnPrint = CommandButton(this, buttons, "bbtnPrint", QStringLiteral("打印报表"));
  bbtnReportTemp = CommandButton(this, buttons, "bbtnReportTemp", QStringLiteral("生成模板"));
  bbtnReportAssistant = CommandButton(this, buttons, "bbtnReportAssistant", QStringLiteral("报表助手"));
  bbtnReturn = CommandButton(this, buttons, "bbtnReturn", QStringLiteral("返回(&R)"));
  buttons->addStretch();
  pnlSetup = new QWidget(this);
  auto* setup = new QVBoxLayout(pnlSetup);
  setup->addWidget(new QLabel(QStringLiteral("请选择要查看/打印的列"), pnlSetup));
  clbSetup = new QListWidget(pnlSetup);
  setup->addWidget(clbSetup);
  auto* setupButtons = new QHBoxLayout;
  setup->addLayout(setupButtons);
  auto* ok = new QPushButton(QStringLiteral("确定"), pnlSetup);
  auto* cancel = new QPushButton(QStringLiteral("取消"), pnlSetup);
  setupButtons->addWidget(ok);
  setupButtons->addWidget(cancel);
  pnlSetup->hide();
  FModel = new TDataSetModel(FMain.get(), this);
  FModel->SetReadOnly(true);
  dbgehMain = new QTableView(this);
  dbgehMain->setObjectName(QStringLiteral("dbgehMain"));
  dbgehMain->setModel(FModel);
  auto* body = new QHBoxLayout;
  body->addWidget(dbgehMain, 1);
  body->addWidget(pnlSetup);
  root->addLayout(body, 1);

  const TQuickPeriod today = QuickReportPeriod(0, BusinessStartTime(), BusinessEndTime(), RoutineNow());
  dbdtehStart->setDateTime(today.Start.toQDateTime());
  dbdtehEnd->setDateTime(today.End.toQDateTime());
  QStringList files = QDir(WexoAppFile(ExpendTemplateFolder)).entryList({QStringLiteral("*.fr3")}, QDir::Files);
  files.removeIf([](const QString& f) { return f.startsWith(u'.'); });
  files.sort();
  cbReportFile->addItems(files);

  connect(bbtnSearch, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { RunQuery(); }); });
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::reject);
  connect(cbYestDateTime, &QComboBox::activated, this, [this](int aIndex) {
    const TQuickPeriod p = QuickReportPeriod(aIndex, BusinessStartTime(), BusinessEndTime(), RoutineNow());
    {
      // The bounds of the last period must not clip the new one.
      const QSignalBlocker a(dbdtehStart), b(dbdtehEnd);
      dbdtehStart->clearMinimumDateTime();
      dbdtehEnd->clearMaximumDateTime();
      dbdtehStart->setDateTime(p.Start.toQDateTime());
      dbdtehEnd->setDateTime(p.End.toQDateTime());
    }
    LimitDateRange(dbdtehStart, dbdtehEnd, ShopParameter.ReportLimitDay, false);
    RunShowingFailure([this] { RunQuery(); });
  });
  // Either box keeps the period within the shop's report limit.
  for (QDateTimeEdit* d : {dbdtehStart, dbdtehEnd})
    connect(d, &QDateTimeEdit::dateTimeChanged, this,
            [this] { LimitDateRange(dbdtehStart, dbdtehEnd, ShopParameter.ReportLimitDay, false); });
  connect(bbtnSetup, &QPushButton::clicked, this, [this] {
    clbSetup->clear();
    for (int c = 0; c < FModel->columnCount(); ++c) {
      auto* item = new QListWidgetItem(FModel->headerData(c, Qt::Horizontal).toString(), clbSetup);
      item->setCheckState(dbgehMain->isColumnHidden(c) ? Qt::Unchecked : Qt::Checked);
    }
    pnlSetup->show();
  });
  connect(ok, &QPushButton::clicked, this, [this] {
    for (int c = 0; c < clbSetup->count(); ++c) dbgehMain->setColumnHidden(c, clbSetup->item(c)->checkState() != Qt::Checked);
    pnlSetup->hide();
  });
  connect(cancel, &QPushButton::clicked, pnlSetup, &QWidget::hide);
  connect(bbtnPrint, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { Print(); }); });
  connect(bbtnDesign, &QPushButton::clicked, this, [this] {
    RunShowingFailure([this] {
      TReport report;
      if (!LoadTemplate(report)) return;
      TReportDesignerForm::Design(report, this);
      QDir::setCurrent(WexoAppPath());
    });
  });
  connect(bbtnReportTemp, &QPushButton::clicked, this, [this] {
    // The hidden columns stay out of the default template.
    QString hidden = QStringLiteral(",");
    for (int c = 0; c < FMain->FieldCount(); ++c)
      if (dbgehMain->isColumnHidden(c)) hidden += FMain->Fields(c)->FieldName() + u',';
    TAutoCreateReportFieldsTemp temp(this);
    temp.IsHaveShopIDField = false;
    temp.FileredFields = hidden;
    temp.CdsName = ExpendDataSetName;
    temp.SetClientDataSet(FMain.get());
  });
  connect(bbtnReportAssistant, &QPushButton::clicked, this,
          [this] { TReportAssistantForm::ShowFor(this, FMain.get(), QString()); });
}

TWorkerExpendGoodsReportFrom::~TWorkerExpendGoodsReportFrom() { FModel->SetDataSet(nullptr); }

void TWorkerExpendGoodsReportFrom::SetWorkerExpendGoodsModal(TWorkerExpendGoodsModal aModal) {
  FModal = aModal;
  setWindowTitle(aModal == TWorkerExpendGoodsModal::cWorkerExpendGoodsDetail ? QStringLiteral("员工耗材明细报表")
                                                                               : QStringLiteral("员工耗材汇总报表"));
  RunShowingFailure([this] { RunQuery(); });
}

void TWorkerExpendGoodsReportFrom::RunQuery() {
  if (FPool) FPool->SaveIni();
  QString start = dbdtehStart->text().trimmed(), end = dbdtehEnd->text().trimmed();
  if (start.isEmpty()) start = QStringLiteral("1900-01-01 00:00:00");
  if (end.isEmpty()) end = QStringLiteral("3000-01-01 00:00:00");
  if (QDateTime::fromString(start, ExpendStampFormat) > QDateTime::fromString(end, ExpendStampFormat)) std::swap(start, end);
  const QString shopText = dblcehShop->currentText().trimmed();
  const QString shop = shopText.isEmpty() ? QString() : u'\'' + QString(shopText).replace(u'\'', QStringLiteral("''")) + u'\'';
  struct TEnable {
    TClientDataSet& Data;
    ~TEnable() {
      while (Data.ControlsDisabled()) Data.EnableControls();
    }
  } enable{*FMain};
  if (FModal == TWorkerExpendGoodsModal::cWorkerExpendGoodsDetail)
    TWorkerReportRule::GetWorkerExpendGoods(start, end, BusinessStartTime(), BusinessEndTime(), shop, edtWorkerID->text(),
                                            FMinisterCostHeadShipIds, FMain.get());
  else
    TWorkerReportRule::GetWorkerExpendGoodsCollect(start, end, BusinessStartTime(), BusinessEndTime(), shop,
                                                   edtWorkerID->text(), FMinisterCostHeadShipIds, FMain.get());
  for (TField* f : FMain->FieldList()) f->DisplayWidth = 10;
  FModel->SetColumns({});
  FModel->Refresh();
  if (FPool)
    FPool->LoadIni();
  else
    FPool = new TcxGridMenuPool(dbgehMain, false, false, this);
}

bool TWorkerExpendGoodsReportFrom::LoadTemplate(TReport& aReport) {
  const QString name = cbReportFile->currentText();
  if (name.isEmpty()) return false;
  aReport.LoadFromFile(WexoAppFile(ExpendTemplateFolder + u'/' + name));
  aReport.BindDataSet(ExpendDataSetName, FMain.get());
  return true;
}

void TWorkerExpendGoodsReportFrom::Print() {
  struct TCurrent {
    ~TCurrent() { QDir::setCurrent(WexoAppPath()); }
  } current;
  TReport report;
  if (!LoadTemplate(report)) return;
  report.SetMemoFirstLine(QStringLiteral("MemoStartDateTime"), dbdtehStart->text());
  report.SetMemoFirstLine(QStringLiteral("MemoEndDateTime"), dbdtehEnd->text());
  if (ShowPrint) ShowPrint(report); else TReportPreviewForm::ShowReport(report, this);
}

void RegisterWorkerExpendGoods(TModuleRegistry& aRegistry) {
  aRegistry.AddMenuCommand({QStringLiteral("mmicWorkerExpendGoodsReport"), QStringLiteral("pmicWorkerExpendGoodsReport")},
                           {140, QString(), [](QWidget* aOwner) {
                              ShowModalForm(ExpendGoodsForm, aOwner, [](TWorkerExpendGoodsReportFrom& f) {
                                f.SetWorkerExpendGoodsModal(TWorkerExpendGoodsModal::cWorkerExpendGoodsDetail);
                              });
                            }});
  aRegistry.AddMenuCommand({QStringLiteral("mmicWorkerExpendGoodsCollectReport"),
                            QStringLiteral("pmicWorkerExpendGoodsCollectReport")},
                           {140, QString(), [](QWidget* aOwner) {
                              ShowModalForm(ExpendGoodsForm, aOwner, [](TWorkerExpendGoodsReportFrom& f) {
                                f.SetWorkerExpendGoodsModal(TWorkerExpendGoodsModal::cWorkerExpendGoodsCollect);
                              });
                            }});
}
