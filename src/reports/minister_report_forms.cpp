#include "reports/minister_report_forms.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/data_set_model.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "proxies/staff/minister_rule_client.h"
#include "reports/engines/report_dataset.h"
#include "reports/report_grid.h"

namespace {

using footer_summary::TKind;
using TDef = TReportDefinition;

TDef Foreman(const char* aName, const char16_t* aCaption, const char* aDataSet, const char* aLayout) {
  TDef d = ReportDefinition(aName, aCaption, aDataSet, aLayout);
  d.period = TDef::TPeriod::Date;
  d.day = TDef::TDay::Rotation;
  d.workerBox = true;
  d.refreshCaption = QStringLiteral("查询(&F)");
  return d;
}

}  // namespace

TReportDefinition MinisterDetailDefinition() {
  TDef d = Foreman("MinisterReporTForm", u"领班操作明细", "cdsMinister", "GridIni/MinisterDetailReporTForm.ini");
  d.columns = report_grid::ColumnList({{"F_DATETIME", u"时间"}, {"F_SHOPID", u"店号"}, {"F_CLOCKINFO", u"钟态"},
                                       {"F_MINISTERGOODSNAME", u"项目"}, {"F_SHOWMINISTERID", u"工号"}, {"F_MINISTERNAME", u"姓名"}});
  d.footer = {{TKind::Count, QStringLiteral("F_DATETIME"), QStringLiteral("合计:")}};
  d.read = [](const TReportArgs& a) { return TMinisterRuleClient().GetMinisterDetail(a.start, a.end, a.shops, a.worker); };
  return d;
}

TReportDefinition MinisterStatisticsDefinition() {
  TDef d = Foreman("MinisterStatisticsForm", u"领班效率统计", "cdsMinisterStatistics", "GridIni/MinisterStatisticsForm.ini");
  d.columns = report_grid::ColumnList({{"F_SHOWMINISTERID", u"工号"}, {"F_MINISTERNAME", u"姓名"}, {"F_PLANCOUNT", u"排钟数"},
                                       {"F_SELECTCOUNT", u"选钟数"}, {"F_NAMEDCOUNT", u"点钟数"}});
  d.footer = {{TKind::Count, QStringLiteral("F_SHOWMINISTERID"), QStringLiteral("合计:")},
              {TKind::Sum, QStringLiteral("F_PLANCOUNT"), QStringLiteral("排钟数:")},
              {TKind::Sum, QStringLiteral("F_SELECTCOUNT"), QStringLiteral("选钟数:")},
              {TKind::Sum, QStringLiteral("F_NAMEDCOUNT"), QStringLiteral("点钟数:")}};
  d.read = [](const TReportArgs& a) { return TMinisterRuleClient().GetMinisterStatistics(a.start, a.end, a.shops, a.worker); };
  return d;
}

namespace {

TReportDefinition AnalysisDefinition(bool aFirst) {
  TDef d = aFirst ? ReportDefinition("MinisterAnalysisForm", u"领班明细", "cdsMinisterNamedAnalysis",
                                     "GridIni/MinisterAnalysisForm.ini")
                  : ReportDefinition("MinisterAnalysis2Form", u"领班点钟分析", "cdsMinisterNamedAnalysis",
                                     "GridIni/MinisterAnalysis2Form.ini");
  d.columns = report_grid::ColumnList(
      {{"F_MINISTERSHOWID", u"领班工号"}, {"F_MINISTERNAME", u"领班姓名"}, {"F_RECEIVEID", u"接待单号"},
       {"F_RECEIVEDATETIME", u"接待时间"}, {"F_ENTERDATETIME", u"录单时间"}, {"F_MINISTERGOODSNAME", u"领班项目名称"},
       {"F_GOODSNAME", u"项目名称"}, {"F_WORKERDEDUCT", u"提成"}, {"F_STARTDATETIME", u"项目开始时间"},
       {"F_ENDDATETIME", u"项目结束时间"}, {"F_CLOCKINFO", u"钟态"}, {"F_MINISTERGOODSSHOWID", u"领班项目编号"},
       {"F_WORKERSHOWID", u"技师工号"}, {"F_WORKERNAME", u"技师姓名"}, {"F_WORKERHEADSHIPNAME", u"技师职务"},
       {"F_WORKERSEX", u"技师性别"}, {"F_MINISTERSEX", u"领班性别"}, {"F_GOODSSHOWID", u"项目编号"}, {"F_PRICE", u"价格"},
       {"F_AMOUNT", u"数量"}, {"F_OLDPRICE", u"原价"}});
  if (aFirst)
    for (const auto& c : report_grid::ColumnList({{"F_ROOMSHOWID", u"房间"}, {"F_HANDBRANDSHOWID", u"手牌"}})) d.columns.push_back(c);
  for (const auto& c : report_grid::ColumnList({{"F_ROOMAREA", u"房间区域"}, {"F_USERID", u"操作员"}, {"F_SHOPID", u"店号"}}))
    d.columns.push_back(c);
  d.footer = {{TKind::Count, QStringLiteral("F_RECEIVEID"), QStringLiteral("数量:")}};
  if (aFirst)
    for (const char* f : {"F_AMOUNT", "F_OLDPRICE", "F_PRICE"}) d.footer.push_back({TKind::Sum, QString::fromLatin1(f), QString()});
  d.day = aFirst ? TDef::TDay::Business : TDef::TDay::Rotation;
  d.workerBox = true;
  d.refreshCaption = QStringLiteral("查询");
  d.printCaption = QStringLiteral("打印");
  d.maximized = true;
  d.readAtOpen = false;
  return d;
}

}  // namespace

TMinisterAnalysisForm::TMinisterAnalysisForm(bool aFirst, QWidget* aOwner)
    : TReportWindow(AnalysisDefinition(aFirst), aOwner), FFirst(aFirst) {
  auto* split = new QSplitter(Qt::Vertical, this);
  delete Body()->replaceWidget(cxGrid, split);
  split->addWidget(cxGrid);
  std::vector<std::pair<QString, QString>> columns = report_grid::ColumnList(
      {{"F_MINISTERSHOWID", u"领班工号"}, {"F_MINISTERNAME", u"领班姓名"}, {"F_MINISTERSEX", u"性别"},
       {"F_WORKERSHOWID", u"员工工号"}, {"F_WORKERNAME", u"员工姓名"}});
  for (const auto& c : aFirst ? report_grid::ColumnList({{"F_COUNT1", u"点钟"}, {"F_COUNT2", u"加钟"}, {"F_COUNT3", u"选钟"}})
                              : report_grid::ColumnList({{"F_COUNT", u"点钟数"}}))
    columns.push_back(c);
  FStatistics = new TReportGridPane(QStringLiteral("cdsMinisterStatics"), aFirst ? QStringLiteral("领班统计") : QStringLiteral("领班点钟统计汇总"),
                                    columns, {{TKind::Count, QStringLiteral("F_MINISTERSHOWID"), QStringLiteral("数量:")}},
                                    aFirst ? QStringLiteral("GridIni/MinisterAnalysisForm1.ini")
                                           : QStringLiteral("GridIni/MinisterAnalysis2Form1.ini"),
                                    split);
  // The first analysis only prints its statistics.
  FStatistics->setVisible(!aFirst);
  if (aFirst) {
    chkHeadship = new QCheckBox(QStringLiteral("过滤领班职务"), this);
    Bar()->insertWidget(Bar()->indexOf(bbtnRefresh), chkHeadship);
  }
  disconnect(bbtnPrint, nullptr, this, nullptr);
  connect(bbtnPrint, &QPushButton::clicked, this, &TMinisterAnalysisForm::PrintStatistics);
  // One proxy: the lines, then the statistics. An unknown foreman: all of them.
  SetRead([this](const TReportArgs& a) {
    if (a.worker.isEmpty() && !edtWorkerID->text().trimmed().isEmpty()) {
      edtWorkerID->clear();
      if (isVisible()) edtWorkerID->setFocus();
    }
    TMinisterRuleClient rule;
    const Variant lines = FFirst ? rule.GetMinisterAnalysisA(a.start, a.end, a.shops, a.worker)
                                 : rule.GetMinisterAnalysis(a.start, a.end, a.shops, a.worker);
    FStatisticsPacket = FFirst ? rule.GetMinisterNamedStaticsA(a.start, a.end, a.shops, a.worker)
                               : rule.GetMinisterNamedStatics(a.start, a.end, a.shops, a.worker);
    return lines;
  });
  LoadReport();
}

void TMinisterAnalysisForm::AfterLoad() {
  // Technicians of the type-1 headships are hidden unless their item has no start times.
  const QString headships = FFirst && chkHeadship->isChecked() ? GetTechnicianHeadshipIDs() : QString();
  report_ds::Refilter(DataSet(), headships.isEmpty() ? QString()
                                                    : QStringLiteral("not F_WORKERHEADSHIPID in (") + headships +
                                                          QStringLiteral(") or F_STARTTIMES = 0"));
  Model()->Refresh();
  UpdateFooter();
  FStatistics->Load(FStatisticsPacket);
  FStatisticsPacket = Variant();
}

void TMinisterAnalysisForm::PrintStatistics() {
  report_grid::PrintGrid(this, FStatistics->Grid(), static_cast<TDataSetModel*>(FStatistics->Grid()->model()));
}
