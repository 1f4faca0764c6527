#include "rotation/worker_queue_statistics_detail_form.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_layout_file.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "proxies/members/system_rule_client.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "rotation/clock_report.h"
#include "rotation/queue/worker_queue_statistics_rule.h"
#include "rotation/rotation_report.h"
#include "rotation/shown_fields.h"
#include "serverlink/dssm_fields.h"
#include "serverlink/proxy_base.h"

namespace {

const QString DetailFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

TQueueWindow QueueDay() { return TQueueWindow::FromParameters(SystemParameterCopy(), ShopParameter); }

void DetailFormLabel(TClientDataSet& d) {
  static const std::pair<const char*, const char*> labels[] = {
      {"F_ID", "消费序号"}, {"F_WORKERID", "档案号"}, {"F_SHOWWORKERID", "工号"}, {"F_HEADSHIPNAME", "职务"},
      {"F_DATETIME", "日期"}, {"F_TURNTIME", "轮数"}, {"F_GOODSFULLTIME", "项目轮数"}, {"F_SHOPID", "店号"},
      {"F_USERID", "操作员"}, {"F_REMARK", "备注"}, {"F_TYPE", "类别"}, {"F_QUEUESTATE", "钟态"},
      {"F_CHECKOUTID", "结账单号"}, {"F_CHECKOUTDATETIME", "结账时间"}, {"F_RECEIVEID", "接待单号"},
      {"F_RECEIVEDATETIME", "接待时间"}, {"F_GOODSNAME", "项目名称"}, {"F_STARTTIMES", "钟长(分)"},
      {"F_STARTDATETIME", "开始时间"}, {"F_ENDDATETIME", "结束时间"}, {"F_STARTTIMEBYPLAN", "派工时间"},
      {"F_STARTTIMEBYGOODS", "开始时间"}, {"f_enddateTime1", "结束时间"}, {"F_ROOMSHOWID", "房间"},
      {"F_HANDBRANDSHOWID", "手牌"}, {"F_OUTDATETIME", "响应时间"}, {"F_BACKDATETIME", "回钟时间"},
      {"F_AMOUNT", "数量"}, {"F_MINISTERSHOWID", "领班"}, {"F_DELAY", "延时(分)"}, {"F_REALYMinutes", "上钟(分)"},
      {"F_GlomMinutes", "偷钟(分)"}, {"F_XIANGYINGSHICHANG", "响应时间"}};
  ShowOnlyFields(d, labels);
  // The columns of the queue kind: a dynamic queue shows the dispatch and
  // the item's end, a fixed one the line's times.
  const bool dynamic = ShopParameter.WorkerQueueType == 1;
  for (const char* hidden : {"F_STARTTIMEBYGOODS", dynamic ? "F_ENDDATETIME" : "f_enddateTime1"})
    if (TField* f = d.FindField(QString::fromLatin1(hidden))) f->Visible = false;
}

// The main list: cells of stolen minutes above 0 are red.
class TDetailModel : public TDataSetModel {
 public:
  using TDataSetModel::TDataSetModel;
  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::BackgroundRole && index.isValid()) {
      const TField* f = FieldAt(index.column());
      if (f && f->FieldName() == QStringLiteral("F_GlomMinutes") &&
          DataSet()->ValueAt(index.row(), f->Index()).toDouble(true) > 0)
        return QColor(Qt::red);
    }
    return TDataSetModel::data(index, role);
  }
};

const QString MixedSection = QStringLiteral("pnlMixed");
const QString HeightKey = QStringLiteral("Height");

}  // namespace

QString TWorkerQueueStatisticsDetailForm::SettingsFile() {
  return QDir(WexoAppPath()).filePath(QStringLiteral("GridIni/WorkerQueueStatisticsDetailForm.ini"));
}

TWorkerQueueStatisticsDetailForm::TWorkerQueueStatisticsDetailForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      FRows(std::make_unique<TClientDataSet>(QStringLiteral("cdsWorkerQueueStatisticsDetail"))),
      FMixed(std::make_unique<TClientDataSet>(QStringLiteral("cdsVirtualStatistics"))),
      FTotals(std::make_unique<TClientDataSet>(QStringLiteral("cdsTotalClock"))),
      FCommands(*FRows) {
  setWindowTitle(QStringLiteral("员工上下钟查询"));
  setWindowState(Qt::WindowMaximized);
  AddClockMinuteFields(*FRows);
  for (const char* f : {"F_Total", "F_IsNamed", "F_IsRank", "F_IsAdd", "F_IsComplete", "F_IsIng", "F_HUMANAAMOUNT"})
    FTotals->FieldDefs().Add(QString::fromLatin1(f), ftInteger);
  FTotals->CreateDataSet();

  auto* root = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout();
  root->addLayout(bar);
  bar->addWidget(new QLabel(QStringLiteral("工号"), this));
  edtWorkerID = new QLineEdit(this);
  bar->addWidget(edtWorkerID);
  bar->addWidget(new QLabel(QStringLiteral("店号"), this));
  cbbShop = new TCheckComboBox(this);
  FillShopCheckCombo(cbbShop);
  cbbShop->setEnabled(HasPopedom(23) && !CurrentShopID.isEmpty());
  bar->addWidget(cbbShop);
  bar->addWidget(new QLabel(QStringLiteral("操作日期"), this));
  for (QDateTimeEdit** box : {&dbDateEhStart, &dbDateEhEnd}) {
    *box = new QDateTimeEdit(this);
    (*box)->setDisplayFormat(DetailFormat);
    (*box)->setEnabled(HasPopedom(109));
    bar->addWidget(*box);
  }
  cbYestDateTime = new QComboBox(this);
  cbYestDateTime->addItems(QuickPeriodChoices(UserPopedom));
  cbYestDateTime->setEnabled(cbYestDateTime->count() > 0);
  bar->addWidget(cbYestDateTime);
  cbOnlyLastOne = new QCheckBox(QStringLiteral("仅显示最后一个钟"), this);
  cbIsGetRemoteData = new QCheckBox(QStringLiteral("取得远程数据"), this);
  cbIsGetRemoteData->setVisible(TSystemRuleClient().CheckConnectToMiddleWare());
  bar->addStretch();
  // The options and commands on a second row, so that a 1024x768 screen holds both.
  auto* commands = new QHBoxLayout();
  root->addLayout(commands);
  commands->addWidget(cbOnlyLastOne);
  commands->addWidget(cbIsGetRemoteData);
  bbtnRefsh = new QPushButton(QStringLiteral("刷新(&F)"), this);
  btnPrint = new QPushButton(QStringLiteral("打印(&P)"), this);
  btnReturn = new QPushButton(QStringLiteral("返回(&R)"), this);
  for (QPushButton* b : {bbtnRefsh, btnPrint, btnReturn}) commands->addWidget(b);
  commands->addStretch();

  splMixed = new QSplitter(Qt::Vertical, this);
  grid = new QTableView(splMixed);
  gridMixed = new QTableView(splMixed);
  root->addWidget(splMixed, 1);
  FModel = new TDetailModel(FRows.get(), this);
  FModel->SetReadOnly(true);
  grid->setModel(FModel);
  new TDataSetSelectionSync(grid, FModel);
  FMixedModel = new TDataSetModel(FMixed.get(), this);
  FMixedModel->SetReadOnly(true);
  gridMixed->setModel(FMixedModel);
  // Dates and times read whole; widths kept from one query to the next.
  KeepGridColumns(grid, FModel);
  KeepGridColumns(gridMixed, FMixedModel);
  gridMixed->setVisible(ShopParameter.IsUseHeadShipMixed);

  pmGrid = new QMenu(this);
  QMenu* type = pmGrid->addMenu(QStringLiteral("修改类别为"));
  for (const char* t : {"加班", "优钟", "正常"})
    connect(type->addAction(QString::fromUtf8(t)), &QAction::triggered, this, [this, t] {
      if (FCommands.ChangeType(QString::fromUtf8(t))) Refresh();
    });
  connect(pmGrid->addAction(QStringLiteral("修改员工(&C)")), &QAction::triggered, this,
          [this] { FCommands.CheckChangeWorker(); });
  connect(pmGrid->addAction(QStringLiteral("手工结束")), &QAction::triggered, this, [this] {
    if (FCommands.EndClockNow()) Refresh();
  });
  connect(pmGrid->addAction(QStringLiteral("还原表格(&R)")), &QAction::triggered, this, [this] { RestoreGrid(); });
  connect(pmGrid->addAction(QStringLiteral("导出&Excel")), &QAction::triggered, this,
          [this] { ExportRotationGrid(FRows.get(), QStringLiteral("员工上下钟.xls"), this); });
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmGrid->popup(grid->viewport()->mapToGlobal(at)); });

  grid->horizontalHeader()->setSectionsClickable(true);
  grid->horizontalHeader()->setSortIndicatorShown(true);
  connect(grid->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
          [this](int column, Qt::SortOrder order) { SortByColumn(column, order == Qt::DescendingOrder); });
  if (ShopParameter.IsUseHeadShipMixed) {
    try {
      FMixedHeight = std::max(0, TIniFile(SettingsFile()).ReadInteger(MixedSection, HeightKey, 0));
    } catch (const std::exception&) {
    }
  }
  connect(bbtnRefsh, &QPushButton::clicked, this, [this] { Refresh(); });
  connect(btnPrint, &QPushButton::clicked, this, [this] { Print(); });
  connect(btnReturn, &QPushButton::clicked, this, [this] { close(); });
  connect(cbYestDateTime, &QComboBox::textActivated, this, [this](const QString& c) { ChoosePeriod(c); });
  const TReportPeriod today = QuickPeriod(QStringLiteral("当日"), QueueDay(), RoutineNow());
  dbDateEhStart->setDateTime(today.Start.toQDateTime());
  dbDateEhEnd->setDateTime(today.End.toQDateTime());
  Refresh();
  Layout = new TGridLayoutFile(grid, QStringLiteral("GridIni/WorkerQueueStatisticsDetailForm1.ini"));
  Layout->Load();
}

TWorkerQueueStatisticsDetailForm::~TWorkerQueueStatisticsDetailForm() {
  Layout->Save();
  if (ShopParameter.IsUseHeadShipMixed) StoreMixedHeight();
  FModel->SetDataSet(nullptr);
  FMixedModel->SetDataSet(nullptr);
}

QString TWorkerQueueStatisticsDetailForm::StartText() const {
  return TDateTime::fromQDateTime(dbDateEhStart->dateTime()).toDateTimeString();
}
QString TWorkerQueueStatisticsDetailForm::EndText() const {
  return TDateTime::fromQDateTime(dbDateEhEnd->dateTime()).toDateTimeString();
}

void TWorkerQueueStatisticsDetailForm::ChoosePeriod(const QString& choice) {
  const TReportPeriod p = QuickPeriod(choice, QueueDay(), RoutineNow());
  dbDateEhStart->setDateTime(p.Start.toQDateTime());
  dbDateEhEnd->setDateTime(p.End.toQDateTime());
  Refresh();
}

void TWorkerQueueStatisticsDetailForm::Refresh() {
  const TQueueWindow day = QueueDay();
  const QString number = edtWorkerID->text().trimmed();
  const QString archive = number.isEmpty() ? QString() : GetWorkerArchivesID(number);
  const QString shops = TAppInfo::GetShopID(cbbShop);
  const bool remote = cbIsGetRemoteData->isVisible() && cbIsGetRemoteData->isChecked();
  TWorkerQueueRuleClient q;
  if (ShopParameter.IsUseHeadShipMixed) {
    gridMixed->show();
    RestoreMixedHeight();
    FMixed->SetData(q.GetVIRTUALSTATISTICS(StartText(), EndText(), day.StartTime, day.EndTime, shops, archive, remote));
    FMixedModel->Refresh();
  } else {
    gridMixed->hide();
  }
  FRows->SetFiltered(false);
  FRows->SetFilter(QString());
  FRows->SetIndexFieldNames(QString());
  FRows->SetData(q.GetWorkerQueueStatisticsDetail(StartText(), EndText(), day.StartTime, day.EndTime, shops,
                                                  archive.isEmpty() ? QString() : QuotedFilterList({archive}),
                                                  remote));
  DetailFormLabel(*FRows);
  QStringList last;
  const TClockCounts n = CountClocks(*FRows, cbOnlyLastOne->isChecked(), &last);
  if (cbOnlyLastOne->isChecked() && !last.isEmpty()) {
    FRows->SetFilter(LastClockFilter(last));
    FRows->SetFiltered(true);
  }
  FRows->First();
  const int persons = q.GetOneDayHumanaAmount(StartText(), EndText(), day.StartTime, day.EndTime, shops,
                                              TWorkerQueueStatisticsRule::RecommendHeadShipIDs(), remote);
  FTotals->EmptyDataSet();
  FTotals->AppendRecord({Variant(n.Total()), Variant(n.Named), Variant(n.Rank), Variant(n.Added), Variant(n.Completed),
                         Variant(n.Running), Variant(persons)});
  FModel->Refresh();
}

void TWorkerQueueStatisticsDetailForm::showEvent(QShowEvent* e) {
  TBaseForm::showEvent(e);
  // The splitter has its height only once the window is laid out.
  if (ShopParameter.IsUseHeadShipMixed) RestoreMixedHeight();
}

void TWorkerQueueStatisticsDetailForm::RestoreMixedHeight() {
  const QList<int> sizes = splMixed->sizes();
  const int total = sizes.size() < 2 ? 0 : sizes.at(0) + sizes.at(1);
  if (FMixedHeight > 0 && total > FMixedHeight) splMixed->setSizes({total - FMixedHeight, FMixedHeight});
}

void TWorkerQueueStatisticsDetailForm::StoreMixedHeight() {
  const QList<int> sizes = splMixed->sizes();
  if (sizes.size() < 2 || sizes.at(1) <= 0) return;
  // A folder that cannot be written loses the size, never the window.
  try {
    QDir().mkpath(QFileInfo(SettingsFile()).absolutePath());
    TIniFile(SettingsFile()).WriteInteger(MixedSection, HeightKey, sizes.at(1));
  } catch (const std::exception&) {
  }
}

void TWorkerQueueStatisticsDetailForm::RestoreGrid() {
  if (!AppAsk(QStringLiteral(u"你真的要还原表格吗？\r还原后窗体会自动关闭!"), true)) return;
  Layout->Reset();
  close();
}

void TWorkerQueueStatisticsDetailForm::SortByColumn(int column, bool descending) {
  const TField* f = FModel->FieldAt(column);
  if (!f) return;
  try {
    SortDetailRows(*FRows, {f->FieldName()}, descending ? QStringList{f->FieldName()} : QStringList(),
                   RoutineNow().toDateTimeString());
  } catch (const std::exception&) {
    // A computed column has no index: the rows keep their order.
  }
}

void TWorkerQueueStatisticsDetailForm::Print() {
  ShowRotationReport(QStringLiteral("WorkerQueueStatisticsDetail.fr3"),
                     {{QStringLiteral("cdsWorkerQueueStatisticsDetail"), FRows.get()},
                      {QStringLiteral("cdsTotalClock"), FTotals.get()}},
                     {{QStringLiteral("StartDate"), StartText()}, {QStringLiteral("EndDate"), EndText()}}, this);
}
