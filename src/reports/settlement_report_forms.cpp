/*
 * Sets up the members' settlement reports on top of the generic report window. Two of them are
 * window classes that pass a definition to the base constructor and then extend the widgets it has
 * built; the branch summary is a definition alone. The daily balance window delays its first read
 * until its chart and check boxes exist, because AfterLoad feeds the chart from the rows and then
 * has ShowSeries apply the boxes.
 */
#include "reports/settlement_report_forms.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QtCharts/QAbstractSeries>
#include <QtCharts/QChart>

#include "foundation/app_message_box.h"
#include "foundation/module_registry.h"
#include "foundation/popedom.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/client_rule_client.h"
#include "reports/analysis_chart.h"
#include "reports/client_analysis_form.h"
#include "reports/report_grid.h"

namespace {

using footer_summary::TKind;
using TDef = TReportDefinition;

TReportDefinition MonthSettlementDefinition() {
  TDef d = ReportDefinition("ClientMonthSettlementReportForm", u"会员每月结算报表", "cdsClientMonthSettlement");
  d.columns = report_grid::ColumnList({{"F_ID", u"会员卡号"}, {"F_SHOPID", u"店号"}, {"F_OPENINGBALANCE", u"期初"},
                                       {"F_SUPPLEMENTSUM", u"充值合计"}, {"F_CHECKOUTSUM", u"结帐合计"},
                                       {"F_CARDCHANGE", u"转换卡合计"}, {"F_BALANCE", u"余额"}});
  d.footer = {{TKind::Count, QStringLiteral("F_ID"), QStringLiteral("合计:")},
              {TKind::Sum, QStringLiteral("F_OPENINGBALANCE"), QStringLiteral("期初:")},
              {TKind::Sum, QStringLiteral("F_SUPPLEMENTSUM"), QStringLiteral("充值合计:")},
              {TKind::Sum, QStringLiteral("F_CHECKOUTSUM"), QStringLiteral("结帐合计:")},
              {TKind::Sum, QStringLiteral("F_CARDCHANGE"), QStringLiteral("转换卡合计:")},
              {TKind::Sum, QStringLiteral("F_BALANCE"), QStringLiteral("余额:")}};
  d.exportName = QStringLiteral("会员每月结算报表.xls");
  d.exportCaption = QStringLiteral("导出Excel表格");
  d.quickPeriods = true;
  d.refreshCaption = QStringLiteral("刷新(&S)");
  d.printCaption = QStringLiteral("打印(&P)");
  // The shops go first in this call, while the two other reads further down pass them last.
  d.read = [](const TReportArgs& a) { return TClientRuleClient().GetClientMonthSettlement(a.shops, a.start, a.end); };
  return d;
}

}  // namespace

TClientMonthSettlementReportForm::TClientMonthSettlementReportForm(QWidget* aOwner)
    : TReportWindow(MonthSettlementDefinition(), aOwner) {
  QAction* history = new QAction(QStringLiteral("会员综合历程"), this);
  // Puts the new entry before the first existing one, then a separator before index 1, which is
  // now the former first entry. A menu of A, B becomes history, separator, A, B. For an empty menu
  // value() yields null, and Qt then appends instead.
  pmGrid->insertAction(pmGrid->actions().value(0), history);
  pmGrid->insertSeparator(pmGrid->actions().value(1));
  connect(history, &QAction::triggered, this, &TClientMonthSettlementReportForm::ShowMemberHistory);
}

// The right is checked first and its refusal is shown; an unopened or empty report is then left
// without a message. The period comes from Args(), so the history covers the same span as this
// window.
void TClientMonthSettlementReportForm::ShowMemberHistory() {
  if (!HasPopedomIn(UserPopedom, 6)) {
    AppMessageBox(QStringLiteral("对不起，您没有该权限！"), AppCaption, MB::ICONINFORMATION);
    return;
  }
  if (!DataSet()->Active() || DataSet()->RecordCount() == 0) return;
  // The history window is obtained through the module registry, which keeps this report free of a
  // direct dependency on it. Without the service there is nothing to open.
  const auto* history = ServiceOrNotice<TMemberHistoryWindow>();
  if (!history) return;
  const TReportArgs a = Args();
  history->Show(this, DataSet()->FieldByName(QStringLiteral("F_ID"))->AsString(), a.start, a.end);
}

// The field names are keys into the server's rows, so columns and footer must spell them alike,
// F_ConsuemGatheringed included.
TReportDefinition ClientSettlementReportDefinition() {
  TDef d = ReportDefinition("ClientSettlementReportForm", u"会员消费分店汇总", "cdsClientSettlement", "GridIni/ClientSettlementReport.ini");
  d.columns = report_grid::ColumnList({{"F_TYPE", u"类型"}, {"F_SHOPID", u"店号"}, {"F_ConsuemGatheringed", u"消费金额"},
                                       {"F_ConsumeFactGatheringed", u"实际消费金额"}, {"F_SupplementMoney", u"充值金额"}});
  d.footer = {{TKind::Sum, QStringLiteral("F_ConsuemGatheringed"), QStringLiteral("消费金额:")},
              {TKind::Sum, QStringLiteral("F_ConsumeFactGatheringed"), QStringLiteral("实际消费金额:")},
              {TKind::Sum, QStringLiteral("F_SupplementMoney"), QStringLiteral("充值金额:")}};
  d.exportName = QStringLiteral("会员消费分店汇总.xls");
  d.exportButton = QStringLiteral("导出Excel(&E)");
  d.shops = TDef::TShops::Single;
  d.swap = true;
  d.refreshCaption = QStringLiteral("查询(&F)");
  d.printCaption.clear();
  d.read = [](const TReportArgs& a) { return TClientRuleClient().GetClientSettlementReprot(a.start, a.end, a.shops); };
  return d;
}

namespace {

TReportDefinition EverySingleDayDefinition() {
  TDef d = ReportDefinition("EverySingleDayForm", u"会员每日余额", "cdsEverySingleDay");
  d.columns = report_grid::ColumnList({{"F_DATE", u"日期"}, {"F_SHOPID", u"店号"}, {"F_STARTMONEY", u"登录余额"},
                                       {"F_ENDMONEY", u"退出余额"}, {"F_STARTTIMEMONEY", u"登录次卡余额"},
                                       {"F_ENDTIMEMONEY", u"退出次卡余额"}, {"F_STARTFACTMONEY", u"登陆折后余额"},
                                       {"F_ENDFACTMONEY", u"退出折后余额"}, {"F_STARTTIMECOUNT", u"登录次卡次数"},
                                       {"F_ENDTIMECOUNT", u"退出次卡次数"}});
  d.shops = TDef::TShops::Single;
  d.period = TDef::TPeriod::Pickers;
  d.day = TDef::TDay::Custom;
  // Counts from the calendar date, not the business day. Opened on 2024-03-31, the boxes run from
  // 2024-03-01 00:00:00 to 2024-03-31 23:59:59, so both end days are covered in full.
  d.defaultPeriod = [](QDateTimeEdit* aStart, QDateTimeEdit* aEnd) {
    const QDate today = QDate::currentDate();
    aStart->setDateTime(QDateTime(today.addDays(-30), QTime(0, 0)));
    aEnd->setDateTime(QDateTime(today, QTime(23, 59, 59)));
  };
  d.openStart = QStringLiteral("1900-01-01");
  d.openEnd = QStringLiteral("3000-01-01");
  d.quickPeriods = true;
  d.quickReads = false;
  // The first read is left to the constructor of TEverySingleDayForm, since AfterLoad needs a
  // chart that does not exist while the base class is being built.
  d.readAtOpen = false;
  d.read = [](const TReportArgs& a) { return TClientRuleClient().GetEverySingleDay(a.start, a.end, a.shops); };
  return d;
}

}  // namespace

TEverySingleDayForm::TEverySingleDayForm(QWidget* aOwner) : TReportWindow(EverySingleDayDefinition(), aOwner) {
  // The grid and the chart on two tabs.
  pcMain = new QTabWidget(this);
  // replaceWidget hands back the layout item that held the grid, and the caller owns it, hence the
  // delete. The grid itself survives and becomes the first tab.
  delete Body()->replaceWidget(cxGrid, pcMain);
  pcMain->addTab(cxGrid, QStringLiteral("表格"));
  auto* page = new QWidget(pcMain);
  auto* layout = new QVBoxLayout(page);
  auto* switches = new QHBoxLayout;
  chkStartMoney = new QCheckBox(QStringLiteral("显示登录余额"), page);
  chkEndMoney = new QCheckBox(QStringLiteral("显示退出余额"), page);
  chkStartTimeMoney = new QCheckBox(QStringLiteral("显示登录次卡余额"), page);
  chkEndTimeMoney = new QCheckBox(QStringLiteral("显示退出次卡余额"), page);
  for (QCheckBox* c : {chkStartMoney, chkEndMoney, chkStartTimeMoney, chkEndTimeMoney}) {
    // Ticked before the signal is connected, so this does not call ShowSeries while FChart is
    // still null.
    c->setChecked(true);
    switches->addWidget(c);
    connect(c, &QCheckBox::toggled, this, &TEverySingleDayForm::ShowSeries);
  }
  switches->addStretch();
  FChart = new TAnalysisChart(page);
  FChart->SetTitle(QStringLiteral("会员每日余额走势图"));
  layout->addLayout(switches);
  layout->addWidget(FChart, 1);
  pcMain->addTab(page, QStringLiteral("图形"));
  // Only with right 109 may the dates change.
  dbdtehStart->setEnabled(HasPopedom(109));
  dbdtehEnd->setEnabled(HasPopedom(109));
  // Must stay last: the load leads to AfterLoad, which uses the chart and the four check boxes.
  LoadReport();
}

// Walks the loaded rows once and collects one label and four values from each, so the label list
// and the value lists stay equally long. An empty report gives four series without points.
void TEverySingleDayForm::AfterLoad() {
  TClientDataSet* d = DataSet();
  QStringList labels;
  std::vector<TChartSeriesData> series{{QStringLiteral("登录余额"), {}, QColor(Qt::red)},
                                       {QStringLiteral("退出余额"), {}, QColor()},
                                       {QStringLiteral("登录次卡余额"), {}, QColor()},
                                       {QStringLiteral("退出次卡余额"), {}, QColor()}};
  // The order here must match the series above and the switches in ShowSeries, because all three
  // are paired by index alone.
  const char* fields[] = {"F_STARTMONEY", "F_ENDMONEY", "F_STARTTIMEMONEY", "F_ENDTIMEMONEY"};
  // The rows come in date order.
  for (d->First(); !d->Eof(); d->Next()) {
    labels << d->FieldByName(QStringLiteral("F_DATE"))->AsDateTime().toQDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
    for (size_t i = 0; i < series.size(); ++i)
      series[i].values << d->FieldByName(QString::fromLatin1(fields[i]))->AsCurrency().toDouble();
  }
  // The loop leaves the data set at its end; this puts the current record back on the first row.
  d->First();
  FChart->ShowSeries(TAnalysisChart::TKind::Line, labels, series);
  // The chart has just been given new data, so the boxes are applied again; otherwise a line the
  // user had hidden could reappear after a reload.
  ShowSeries();
}

void TEverySingleDayForm::ShowSeries() {
  // Line i belongs to switch i. The loop is bounded by both counts, so a chart that holds no
  // series yet is simply left as it is.
  const QList<QAbstractSeries*> lines = FChart->chart()->series();
  const QCheckBox* switches[] = {chkStartMoney, chkEndMoney, chkStartTimeMoney, chkEndTimeMoney};
  for (int i = 0; i < lines.size() && i < 4; ++i) lines[i]->setVisible(switches[i]->isChecked());
}
