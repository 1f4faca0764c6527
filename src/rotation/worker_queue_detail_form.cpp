/*
 * Lists technicians' work rows for a chosen period in a read-only grid, with printing and Excel
 * export. One dataset, FRows, feeds the grid model, the export and the report, so all three work
 * on the same loaded rows. The constructor declares the calculated fields, builds the controls and
 * then loads for the first time; after that, choosing a period or pressing the refresh button
 * replaces the rows. Minutes and display texts are worked out per row on the client by the
 * calculation handler.
 */
#include "rotation/worker_queue_detail_form.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_layout_file.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "proxies/staff/worker_rule_client.h"
#include "rotation/clock_report.h"
#include "rotation/rotation_report.h"
#include "rotation/shown_fields.h"
#include "serverlink/proxy_base.h"

namespace {

TField* Find(TClientDataSet& d, const char* name) { return d.FindField(QString::fromLatin1(name)); }

// A missing column and a null value both give nullopt, so the minute calculation treats them
// alike.
std::optional<TDateTime> Time(TClientDataSet& d, const char* name) {
  TField* f = Find(d, name);
  if (!f || f->IsNull()) return std::nullopt;
  return f->AsDateTime();
}

// Pairs each field name with its caption, the four calculated fields included. The raw
// F_HANDBRANDID and F_ROOMID are left out, though the calculation handler still reads them from
// the row.
void DetailLabel(TClientDataSet& d) {
  static const std::pair<const char*, const char*> labels[] = {
      {"F_WORKERID", "工号"}, {"F_RECEIVEDATETIME", "接待时间"}, {"F_ISNAMED", "钟态"}, {"F_HEADSHIPNAME", "职务"},
      {"F_CHECKOUTID", "结账单号"}, {"F_CHECKOUTDATETIME", "结账时间"}, {"F_RECEIVEID", "接待单"},
      {"F_GOODSNAME", "项目名称"}, {"F_STARTTIMES", "钟长(分)"}, {"F_USERID", "操作员"}, {"F_SHOPID", "店号"},
      {"F_STARTDATETIME", "开始时间"}, {"F_ENDDATETIME", "结束时间"}, {"F_HANDBRANDSHOW", "手牌"},
      {"F_ROOMSHOW", "房间"}, {"f_outdatetime", "响应时间"}, {"f_backdatetime", "待钟时间"}, {"F_FALLTIME", "项目轮数"},
      {"F_REALYMinutes", "上钟(分)"}, {"F_GlomMinutes", "偷钟(分)"}};
  ShowOnlyFields(d, labels);
}

}  // namespace

TWorkerQueueDetailForm::TWorkerQueueDetailForm(QWidget* aOwner)
    : TBaseForm(aOwner), FRows(std::make_unique<TClientDataSet>(QStringLiteral("cdsWorkerQueueDetail"))) {
  setWindowTitle(QStringLiteral("员工上下钟查询"));
  setWindowState(Qt::WindowMaximized);
  // The calculated fields are declared before the first load because the handler below writes to
  // them without testing for null.
  FRows->AddField(QStringLiteral("F_REALYMinutes"), ftInteger, 0, fkCalculated);
  FRows->AddField(QStringLiteral("F_GlomMinutes"), ftInteger, 0, fkCalculated);
  FRows->AddField(QStringLiteral("F_HANDBRANDSHOW"), ftString, 20, fkCalculated);
  FRows->AddField(QStringLiteral("F_ROOMSHOW"), ftString, 20, fkCalculated);
  FRows->OnCalcFields = [](TClientDataSet* d) {
    TClientDataSet& r = *d;
    TField* planned = Find(r, "F_STARTTIMES");
    // A missing or null planned length counts as 0 minutes.
    const double minutes = planned && !planned->IsNull() ? planned->AsFloat() : 0;
    const std::optional<int> actual = ActualMinutes(minutes, Time(r, "F_STARTDATETIME"), Time(r, "F_ENDDATETIME"));
    // The shortfall is derived from the actual minutes, so it has to be computed second.
    const std::optional<int> glom = ShortMinutes(minutes, actual);
    // A result without a value clears the field, which keeps "unknown" distinct from a real 0.
    for (auto [name, v] : {std::pair{"F_REALYMinutes", actual}, std::pair{"F_GlomMinutes", glom}}) {
      if (v)
        Find(r, name)->SetAsInteger(*v);
      else
        Find(r, name)->Clear();
    }
    TField* tag = Find(r, "F_HANDBRANDID");
    TField* room = Find(r, "F_ROOMID");
    Find(r, "F_HANDBRANDSHOW")->SetAsString(tag ? GetHandBrandShowID(tag->AsString()) : QString());
    Find(r, "F_ROOMSHOW")->SetAsString(room ? GetRoomShowID(room->AsString()) : QString());
  };
  auto* root = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout();
  root->addLayout(bar);
  Period = new TClockPeriodBar(this, bar);
  bar->addStretch();
  // The technician and the commands on a second row: one row is wider than
  // the screen.
  auto* commands = new QHBoxLayout();
  root->addLayout(commands);
  commands->addWidget(new QLabel(QStringLiteral("工号"), this));
  edtWorkerID = new QLineEdit(this);
  edtWorkerID->setMaximumWidth(120);
  commands->addWidget(edtWorkerID);
  bbtnRefsh = new QPushButton(QStringLiteral("刷新(&F)"), this);
  btnPrint = new QPushButton(QStringLiteral("打印(&P)"), this);
  btnReturn = new QPushButton(QStringLiteral("返回(&R)"), this);
  for (QPushButton* b : {bbtnRefsh, btnPrint, btnReturn}) commands->addWidget(b);
  commands->addStretch();
  grid = new QTableView(this);
  root->addWidget(grid, 1);
  FModel = new TDataSetModel(FRows.get(), this);
  FModel->SetReadOnly(true);
  grid->setModel(FModel);
  pmGrid = new QMenu(this);
  connect(pmGrid->addAction(QStringLiteral("导出Excel")), &QAction::triggered, this,
          [this] { ExportRotationGrid(FRows.get(), QStringLiteral("员工上下钟.xls"), this); });
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  // The view reports the click position in viewport coordinates, so it is mapped through the
  // viewport and not through the grid itself.
  connect(grid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmGrid->popup(grid->viewport()->mapToGlobal(at)); });
  connect(Period, &TClockPeriodBar::PeriodChosen, this, [this] { Refresh(); });
  connect(bbtnRefsh, &QPushButton::clicked, this, [this] { Refresh(); });
  connect(btnPrint, &QPushButton::clicked, this, [this] { Print(); });
  connect(btnReturn, &QPushButton::clicked, this, [this] { close(); });
  // The first load needs Period, edtWorkerID and FModel, so it comes after all of them are
  // created; the saved grid layout is loaded only after it.
  Refresh();
  Layout = new TGridLayoutFile(grid, QStringLiteral("GridIni/WorkerQueueDetailForm.ini"));
  Layout->Load();
}

// The layout is saved while the grid still shows its columns. The model is a child object, deleted
// only after the members, so it must let go of FRows before that dataset is destroyed.
TWorkerQueueDetailForm::~TWorkerQueueDetailForm() {
  Layout->Save();
  FModel->SetDataSet(nullptr);
}

// Queries with the period, the bounds of the current business day, the chosen shops and the
// trimmed technician number; an empty box is passed on as an empty string. Captions are applied
// after each SetData and before the model refresh, so the grid picks up both together.
void TWorkerQueueDetailForm::Refresh() {
  const TQueueWindow day = BusinessDayOfSystem();
  FRows->SetData(TWorkerRuleClient()
                     .GetWorkerQueueDetial(Period->StartText(), Period->EndText(), day.StartTime, day.EndTime,
                                           Period->Shops(), edtWorkerID->text().trimmed()));
  DetailLabel(*FRows);
  FModel->Refresh();
}

// Prints the rows already held in FRows without querying again; the period texts go along as
// report variables.
void TWorkerQueueDetailForm::Print() {
  ShowRotationReport(QStringLiteral("WorkerQueueDetail.fr3"), {{QStringLiteral("cdsWorkerQueueDetail"), FRows.get()}},
                     {{QStringLiteral("StartDate"), Period->StartText()}, {QStringLiteral("EndDate"), Period->EndText()}},
                     this);
}
