/*
 * Shows totals for a period and the chosen shops in a read-only grid that a background read fills.
 * StartAccountSumLoad takes the period and the shops from the controls and starts the task; the
 * task itself only posts messages, and OmniEventMonitorTaskMessage turns them into changes of the
 * grid, the refresh button and the dataset. FData holds the rows and FModel shows them, so the
 * model is detached before the dataset is closed or destroyed. The constructor starts the first
 * read as its last step.
 */
#include "reports/account_sum_report_form.h"

#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/popedom.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/wexo_logger.h"
#include "platform/background_task.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/account_detail_rule_client.h"
#include "reports/report_bars.h"
#include "reports/report_grid.h"
#include "reports/report_period.h"

namespace {
// The display format of both period editors. Period returns the editors' texts, so this is also
// the form in which the bounds reach the server.
const QString AccountSumFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
}

TAccountSumReporTForm::TAccountSumReporTForm(QWidget* aOwner)
    : TBaseForm(aOwner), FData(std::make_unique<TClientDataSet>(QStringLiteral("cdsVAccountDetail"))) {
  setObjectName(QStringLiteral("AccountSumReporTForm"));
  setWindowTitle(QStringLiteral("收支统计"));
  auto* root = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  root->addLayout(bar);
  cxccbShop = new TCheckComboBox(this);
  report_bars::LayPeriod(this, bar, cxccbShop, AccountSumFormat, dbdtehStart, dbdtehEnd);
  bar->addStretch();
  bbtnRefresh = new QPushButton(QStringLiteral("刷新(&F)"), this);
  bbtnPrint = new QPushButton(QStringLiteral("打印(&P)"), this);
  bbtnReturn = new QPushButton(QStringLiteral("返回(&R)"), this);
  for (QPushButton* b : {bbtnRefresh, bbtnPrint, bbtnReturn}) bar->addWidget(b);
  cxGrid1DBTableView1 = new QTableView(this);
  FModel = new TDataSetModel(this);
  FModel->SetReadOnly(true);
  // These are the same four fields the empty list is built from in OmniEventMonitorTaskMessage, so
  // a changed column has to be changed in both places.
  FModel->SetColumns(report_grid::ColumnList({{"F_ACCOUNTTYPEID", u"收支类型编号"},
                                              {"F_ACCOUNTTYPENAME", u"收支类型名称"},
                                              {"F_TYPE", u"类型"},
                                              {"F_SUM", u"总计"}}));
  cxGrid1DBTableView1->setModel(FModel);
  cxGrid1DBTableView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  cxGrid1DBTableView1->setSelectionBehavior(QAbstractItemView::SelectRows);
  root->addWidget(cxGrid1DBTableView1, 1);
  connect(bbtnRefresh, &QPushButton::clicked, this, &TAccountSumReporTForm::StartAccountSumLoad);
  connect(bbtnPrint, &QPushButton::clicked, this, &TAccountSumReporTForm::bbtnPrintClick);
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::close);

  // Without right 23 the box is disabled, but it is still filled below and still read by
  // GetShopID, so the selection FillShopCheckCombo leaves is the one the report uses.
  cxccbShop->setEnabled(HasPopedom(23));
  report_period::Apply(dbdtehStart, dbdtehEnd, 0, BusinessStartTime(), BusinessEndTime(), TDateTime::Now());
  FillShopCheckCombo(cxccbShop);
  UpdateCaption();
  StartAccountSumLoad();
}

TAccountSumReporTForm::~TAccountSumReporTForm() {
  // The read ends before the members go. FModel is a child of the window and is deleted only after
  // FData is freed, so it lets go of the dataset here.
  StopBaseTask();
  FModel->SetDataSet(nullptr);
}

void TAccountSumReporTForm::Period(QString& aStart, QString& aEnd) const {
  report_period::PeriodTexts(dbdtehStart, dbdtehEnd, aStart, aEnd);
}

void TAccountSumReporTForm::StartAccountSumLoad() {
  QString start, end;
  Period(start, end);
  const QString shops = TAppInfo::GetShopID(cxccbShop);
  // A running read is stopped first, so an older answer cannot replace a newer one.
  StopBaseTask();
  DataLoadShow();
  // The period and shop texts are copied into the lambda, so the task touches no control and an
  // edit made during the read does not change it.
  RunBaseTask(QStringLiteral("RunRefeshData"), [=](TTaskContext& t) {
    t.Comm(998, QStringLiteral("START"));
    try {
      TAccountDetailRuleClient rule;
      const Variant rows = rule.GetSumByBetweenDate(start, end, shops);
      // No rows travel as an invalid QVariant, which the handler tests with isNull. A read stopped
      // while the server was answering posts no rows.
      if (!t.Terminated()) t.Comm(1, rows.isNull() ? QVariant() : QVariant(rows.toBytes()));
    } catch (const std::exception& e) {
      t.Comm(999, QString::fromUtf8(e.what()));
    }
    // Sent after a caught failure as well, because only the handling of 997 turns painting and the
    // refresh button back on.
    t.Comm(997, QStringLiteral("FINISH"));
  });
}

void TAccountSumReporTForm::OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) {
  TBaseForm::OmniEventMonitorTaskMessage(aTask, aMsgID, aData);
  // Messages of a stopped read are dropped.
  if (aTask != BaseTask()) return;
  switch (aMsgID) {
    case 998:
      // Painting stays off from 998 to 997. If a new read replaces this one, the old 997 is
      // dropped and the new read's 997 restores both.
      cxGrid1DBTableView1->setUpdatesEnabled(false);
      bbtnRefresh->setEnabled(false);
      break;
    case 1:
      FData->DisableControls();
      FModel->SetDataSet(nullptr);
      FData->Close();
      try {
        if (aData.isNull()) {
          // No entries: an empty list with its columns.
          FData->FieldDefs().Clear();
          FData->FieldDefs().Add(QStringLiteral("F_ACCOUNTTYPEID"), ftWideString, 10);
          FData->FieldDefs().Add(QStringLiteral("F_ACCOUNTTYPENAME"), ftWideString, 50);
          FData->FieldDefs().Add(QStringLiteral("F_TYPE"), ftWideString, 10);
          FData->FieldDefs().Add(QStringLiteral("F_SUM"), ftCurrency);
          FData->CreateDataSet();
        } else {
          FData->SetData(Variant(aData.toByteArray()));
        }
        // Set after either branch, once the fields exist: 1234.5 shows as 1234.50.
        if (TField* f = FData->FindField(QStringLiteral("F_SUM"))) f->DisplayFormat = QStringLiteral("0.00");
      } catch (const std::exception& e) {
        // A packet that cannot be opened is only logged here. Execution goes on so that
        // EnableControls still balances DisableControls, and the model stays detached if the
        // dataset did not open.
        TWexoLogger::Error(QStringLiteral("TAccountSumReporTForm.OmniEventMonitorTaskMessage ") + QString::fromUtf8(e.what()));
      }
      FData->EnableControls();
      if (FData->Active()) FModel->SetDataSet(FData.get());
      break;
    case 997:
      cxGrid1DBTableView1->setUpdatesEnabled(true);
      bbtnRefresh->setEnabled(true);
      DataLoadHide();
      break;
    default:
      break;
  }
}

void TAccountSumReporTForm::bbtnPrintClick() {
  report_grid::PrintGrid(this, cxGrid1DBTableView1, FModel, QStringLiteral("收支统计"), QPageSize::A4);
}
