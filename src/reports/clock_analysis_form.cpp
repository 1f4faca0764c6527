/*
 * Shows clock counts per hour of the day for a period and the current shop, with totals below and
 * a printed report. RefreshData reads the editors, then starts a background task that talks to the
 * form only through numbered messages. OmniEventMonitorTaskMessage takes these up, swaps the new
 * rows into the data set behind the grid and frees the search button. The first load comes with
 * the first show, later ones from the button or a quick period.
 */
#include "reports/clock_analysis_form.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/popedom.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/report_periods.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/background_task.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "reportengine/report.h"
#include "reportengine/report_preview_form.h"
#include "reports/engines/footer_summary.h"
#include "reports/report_bars.h"
#include "reports/report_grid.h"
#include "reports/report_period.h"

namespace {
const QString ClockAnalysisFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
}

TClockAnalysisForm::TClockAnalysisForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      FData(std::make_unique<TClientDataSet>(QStringLiteral("cdsMain"))),
      FReport(std::make_unique<TReport>()) {
  setObjectName(QStringLiteral("ClockAnalysisForm"));
  setWindowTitle(QStringLiteral("钟数分析"));
  auto* root = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  root->addLayout(bar);
  // Sets the two editors and the quick period box, which the code below relies on.
  report_bars::LayPeriod(this, bar, nullptr, ClockAnalysisFormat, dbdtehStart, dbdtehEnd, &cbYestDateTime);
  bar->addStretch();
  bbtnSearch = new QPushButton(QStringLiteral("查询(&F)"), this);
  bbtnPrint = new QPushButton(QStringLiteral("打印报表"), this);
  bbtnReturn = new QPushButton(QStringLiteral("返回(&R)"), this);
  for (QPushButton* b : {bbtnSearch, bbtnPrint, bbtnReturn}) bar->addWidget(b);
  cxGridMainDBTableView1 = new QTableView(this);
  FModel = new TDataSetModel(this);
  FModel->SetReadOnly(true);
  FModel->SetColumns(report_grid::ColumnList({{"F_TIME", u"时间点(整点)"},
                                              {"F_NamedCount", u"点钟数"},
                                              {"F_AddCount", u"加钟数"},
                                              {"F_PaidCount", u"排钟数"}}));
  cxGridMainDBTableView1->setModel(FModel);
  cxGridMainDBTableView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  cxGridMainDBTableView1->setSelectionBehavior(QAbstractItemView::SelectRows);
  root->addWidget(cxGridMainDBTableView1, 1);
  FFooter = new QLabel(this);
  root->addWidget(FFooter);
  connect(bbtnSearch, &QPushButton::clicked, this, &TClockAnalysisForm::RefreshData);
  connect(bbtnPrint, &QPushButton::clicked, this, &TClockAnalysisForm::PrintReport);
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::close);

  // Without right 109 the user can't edit the period by hand, but a quick period still changes it,
  // since a disabled editor accepts values set by code.
  dbdtehStart->setEnabled(HasPopedom(109));
  dbdtehEnd->setEnabled(HasPopedom(109));
  const QStringList choices = QuickReportPeriodChoices(UserPopedom);
  cbYestDateTime->addItems(choices);
  cbYestDateTime->setEnabled(!choices.isEmpty());
  cbYestDateTime->setCurrentIndex(0);
  // The activated signal comes only from a user's choice, also when the same entry is picked
  // again, so filling the box and setting its index above start no load.
  connect(cbYestDateTime, qOverload<int>(&QComboBox::activated), this, [this](int aIndex) {
    report_period::Apply(dbdtehStart, dbdtehEnd, aIndex, BusinessStartTime(), BusinessEndTime(), TDateTime::Now());
    RefreshData();
  });
  // The last argument tells which of the two editors was changed. Changes made by code raise this
  // signal too, so the starting period set below also passes through the limit.
  connect(dbdtehStart, &QDateTimeEdit::dateTimeChanged, this,
          [this] { LimitDateRange(dbdtehStart, dbdtehEnd, ShopParameter.ReportLimitDay, true); });
  connect(dbdtehEnd, &QDateTimeEdit::dateTimeChanged, this,
          [this] { LimitDateRange(dbdtehStart, dbdtehEnd, ShopParameter.ReportLimitDay, false); });
  // The business date minus seven days at the start time to the business
  // day's end.
  report_period::Apply(dbdtehStart, dbdtehEnd, 0, BusinessStartTime(), BusinessEndTime(), TDateTime::Now());
  dbdtehStart->setDateTime(dbdtehStart->dateTime().addDays(-7));
  UpdateCaption();
}

// The task is stopped before the members it reports to go away. The model is a child of the form
// and outlives FData, so it must let go of the data set here.
TClockAnalysisForm::~TClockAnalysisForm() {
  StopBaseTask();
  FModel->SetDataSet(nullptr);
}

// The flag keeps later shows, such as after hiding the window, from loading again.
void TClockAnalysisForm::showEvent(QShowEvent* aEvent) {
  TBaseForm::showEvent(aEvent);
  if (FShown) return;
  FShown = true;
  RefreshData();
}

// Names the hour that ends at the given one: "13" gives "12:00－－13:00" and "1" gives "0:00－－1:00".
// Hour 0 is handled apart, as h - 1 would be -1.
QString TClockAnalysisForm::TimeLabel(const QString& aHour) {
  if (aHour.trimmed().isEmpty()) return QString();
  const int h = aHour.toInt();
  if (h == 0) return QStringLiteral("23:00－－00:00");
  return QStringLiteral("%1:00－－%2:00").arg(h - 1).arg(h);
}

void TClockAnalysisForm::Period(QString& aStart, QString& aEnd) const {
  report_period::PeriodTexts(dbdtehStart, dbdtehEnd, aStart, aEnd);
}

void TClockAnalysisForm::RefreshData() {
  QString start, end;
  Period(start, end);
  // Ends a running read before the next begins. The button stays disabled until message 997.
  StopBaseTask();
  bbtnSearch->setEnabled(false);
  DataLoadShow();
  const QString shop = CurrentShopID;
  // Captures copies of the period and shop, so the task reads neither the editors nor
  // CurrentShopID while it runs.
  RunBaseTask(QStringLiteral("RunReFreshData"), [=](TTaskContext& t) {
    t.Comm(998, QStringLiteral("START"));
    try {
      TConsumeRuleClient rule;
      t.Comm(996, rule.GetClockInfoByTime(start, end, shop).toBytes());
    } catch (const std::exception& e) {
      // The error becomes a message instead of leaving the task, so 997 still follows and the
      // button is enabled again after a failed read.
      t.Comm(999, QStringLiteral("TClockAnalysisForm.RefreshData - ") + QString::fromUtf8(e.what()));
    }
    t.Comm(997, QStringLiteral("FINISH"));
  });
}

QString TClockAnalysisForm::FooterText() const {
  using footer_summary::TKind;
  return footer_summary::FooterText(FData.get(), {{TKind::Count, QStringLiteral("F_TIME"), QStringLiteral("合计:")},
                                                  {TKind::Sum, QStringLiteral("F_NamedCount"), QStringLiteral("点钟数:")},
                                                  {TKind::Sum, QStringLiteral("F_AddCount"), QStringLiteral("加钟数:")},
                                                  {TKind::Sum, QStringLiteral("F_PaidCount"), QStringLiteral("排钟数:")}});
}

void TClockAnalysisForm::OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) {
  TBaseForm::OmniEventMonitorTaskMessage(aTask, aMsgID, aData);
  // Messages from a task other than the current one, such as one already replaced, must not change
  // the grid or the button.
  if (aTask != BaseTask()) return;
  switch (aMsgID) {
    case 996:
      // The grid's model is detached while the rows are replaced and attached again once the
      // F_TIME text handler is in place.
      FModel->SetDataSet(nullptr);
      FData->Close();
      FData->SetData(Variant(aData.toByteArray()));
      // Changes only the displayed text; the field keeps its plain hour. The handler is set again
      // after each load.
      if (TField* f = FData->FindField(QStringLiteral("F_TIME")))
        f->OnGetText = [](TField* aSender, QString& aText, bool) {
          aText = aSender->IsNull() ? QString() : TimeLabel(aSender->AsString());
        };
      FModel->SetDataSet(FData.get());
      FFooter->setText(FooterText());
      break;
    case 997:
      bbtnSearch->setEnabled(true);
      DataLoadHide();
      break;
    default:
      break;
  }
}

void TClockAnalysisForm::PrintReport() {
  QString start, end;
  Period(start, end);
  // FReport is reused from print to print, so the earlier binding is removed before the template
  // is loaded again.
  FReport->UnbindDataSets();
  FReport->LoadFromFile(WexoAppFile(QStringLiteral("Report/ClockAnalysis.frf")));
  FReport->BindDataSet(QStringLiteral("cdsMain"), FData.get());
  // Must follow LoadFromFile, which brings in the memo; the text is the two period bounds joined
  // by "~".
  FReport->SetMemoFirstLine(QStringLiteral("MemoBetweenDate"), start + u'~' + end);
  TReportPreviewForm::ShowReport(*FReport, this);
  QDir::setCurrent(WexoAppPath());
}
