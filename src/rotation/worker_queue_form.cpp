/*
 * Runs the window in which the rotation queue is edited, restarted, saved, printed and compared
 * with earlier saves. Clicks and drops go through TWorkerQueueEditor and whole-queue operations
 * through TWorkerQueueArrange; both change the datasets of FModule, after which BuildQueueGrid
 * redraws from them and Changed decides whether saving is offered. SaveQueue writes the pending
 * changes and reloads, while ShowQueueAsLoaded throws them away. FIsDevolveData remembers a
 * restart and is handed to the module before it loads, combines or saves. The history tab works
 * apart from this: LoadChangeFiles lists a day's saves, ShowChangeFile loads one, and
 * CompareChangeFile marks the differences and fills its two grids.
 */
#include "rotation/worker_queue_form.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QKeyEvent>
#include <QTableView>
#include <QTabWidget>
#include <QTextStream>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/data_set_model.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "platform/message_box_host.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "reportengine/report.h"
#include "reportengine/report_preview_form.h"
#include "rotation/input_worker_queue_form.h"
#include "rotation/queue/worker_queue_codes.h"
#include "rotation/worker_leave_form.h"
#include "rotation/worker_queue_grid.h"
#include "rotation/worker_state_colors.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/proxy_base.h"

namespace {

const QString QueueCaption = QStringLiteral("岚舟软件提示");

// A column that the dataset lacks reads as empty text, so rows with differing sets of columns,
// such as history snapshots, go through the same drawing code.
QString QueueS(const TClientDataSet& d, const char* f) {
  TField* x = d.FindField(QLatin1String(f));
  return x ? x->AsString() : QString();
}
// Missing and null both read as 0, so callers cannot tell them from a stored zero.
int QueueI(const TClientDataSet& d, const char* f) {
  TField* x = d.FindField(QLatin1String(f));
  return x && !x->IsNull() ? x->AsInteger() : 0;
}
// Gives the form a dataset with its own cursor. Without an open source the target is closed, so
// old rows do not linger and the Active() tests of the callers fail.
void CopyOf(TClientDataSet* target, TClientDataSet* source) {
  if (source && source->Active())
    target->SetData(source->Data());
  else
    target->Close();
}
// The zero character keeps the two parts apart. Without it "1" with "23" and "12" with "3" would
// give the same key.
QString QueueKey(const QString& a, const QString& b) { return a + QChar(0) + b; }

}  // namespace

namespace {

// Binds a plain table to a dataset while shown, and lets go when hidden.
void BindWhileShown(QTableView* view, TClientDataSet* data, bool shown) {
  // A Qt view does not own its model, and setModel leaves the old one alive. It is deleted only
  // after the view has let go of it; with no old model the delete does nothing.
  QAbstractItemModel* old = view->model();
  view->setModel(shown ? new TDataSetModel(data, view) : nullptr);
  delete old;
}

}  // namespace

// Builds the widgets first, then sets their visibility from the shop's parameters, loads settings
// and data, and connects most signals last. The module is created in the initialiser list because
// all later steps read from it.
TWorkerQueueForm::TWorkerQueueForm(QWidget* aOwner)
    : TBaseForm(aOwner), FModule(std::make_unique<TAutoWorkerQueueTimeModule>()) {
  for (auto* p : {&FWorkerAppend, &FWorkerNameList, &FChangeFiles, &FStartLog, &FEndLog, &FChangeTemp})
    *p = std::make_unique<TClientDataSet>();
  setWindowTitle(QStringLiteral("员工排钟"));
  // Of the screen's size and maximised before it is first shown, so that it
  // fills the screen also where no window manager maximises it.
  if (const QScreen* s = screen()) setGeometry(s->availableGeometry());
  setWindowState(Qt::WindowMaximized);
  TAutoWorkerQueueTimeModule& m = *FModule;
  m.UseProcessValues();
  m.ResetStatisticsAndLog();
  const TShopWorkerQueueParameter& p = m.Parameters;
  // The state columns show their labels (states 1 to 5, clock states 1 to 3).
  m.cdsWorkerQueue->AfterOpen = [](TClientDataSet* d) {
    if (TField* f = d->FindField(QStringLiteral("F_WORKERSTATE")))
      f->OnGetText = [](TField* s, QString& text, bool) { text = RotationCodes::WorkerStateText(s->AsInteger()); };
    if (TField* f = d->FindField(QStringLiteral("F_QUEUESTATE")))
      f->OnGetText = [](TField* s, QString& text, bool) { text = RotationCodes::QueueStateText(s->AsInteger()); };
  };

  auto* root = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout();
  root->addLayout(bar);
  auto button = [&](QPushButton*& b, const QString& text) {
    b = new QPushButton(text, this);
    bar->addWidget(b);
  };
  button(btnStart, QStringLiteral("开始排钟"));
  button(btnSelectWorker, QStringLiteral("选择技师(&W)"));
  button(btnArrange, QStringLiteral("整理顺序"));
  button(btnSave, QStringLiteral("保存排钟"));
  button(btnCheckSchedule, QStringLiteral("班次校准"));
  button(btnLeave, QStringLiteral("请假"));
  button(btnExport, QStringLiteral("导出Excel"));
  button(btnPrint, QStringLiteral("打印界面(&P)"));
  button(btnReturn, QStringLiteral("返回(&R)"));
  auto* options = new QHBoxLayout();
  root->addLayout(options);
  auto check = [&](QCheckBox*& c, const QString& text) {
    c = new QCheckBox(text, this);
    options->addWidget(c);
  };
  check(cbDelete, QStringLiteral("删除员工"));
  check(cbSchedule, QStringLiteral("安排班次"));
  cbbSchedule = new QComboBox(this);
  options->addWidget(cbbSchedule);
  // Radio buttons exclude each other within one parent, so each pair needs its own box. The box is
  // also reached through rbOriginal->parentWidget() elsewhere to hide or disable the order choice,
  // so the buttons must stay its direct children.
  auto* orderBox = new QGroupBox(QStringLiteral("顺序调整方式"), this);
  auto* orderLayout = new QHBoxLayout(orderBox);
  rbOriginal = new QRadioButton(QStringLiteral("原始顺序"), orderBox);
  rbCurrent = new QRadioButton(QStringLiteral("当前顺序"), orderBox);
  rbCurrent->setChecked(true);
  orderLayout->addWidget(rbOriginal);
  orderLayout->addWidget(rbCurrent);
  options->addWidget(orderBox);
  auto* sexBox = new QGroupBox(QStringLiteral("性别颜色区分显示"), this);
  auto* sexLayout = new QHBoxLayout(sexBox);
  // Check boxes rather than radio buttons, so that neither sex need be chosen; their handlers
  // further down keep both from being on together.
  cbMale = new QCheckBox(QStringLiteral("男"), sexBox);
  cbFemale = new QCheckBox(QStringLiteral("女"), sexBox);
  sexLayout->addWidget(cbMale);
  sexLayout->addWidget(cbFemale);
  options->addWidget(sexBox);
  check(cbBySchedule, QStringLiteral("根据班次整理"));
  check(cbClearAll, QStringLiteral("清除所有记录"));
  check(cbYesterdayCount, QStringLiteral("按上一天钟数"));
  check(cbYesterdayNamedAdded, QStringLiteral("按上一天排点加钟数"));
  check(cbScheduleToDispose, QStringLiteral("班次同步到排班表"));
  options->addStretch();

  // This panel stays hidden until ArrangeOrder opens it for shops that combine shifts.
  pnlCombine = new QGroupBox(QStringLiteral("整理时段"), this);
  auto* cl = new QHBoxLayout(pnlCombine);
  rbMorning = new QRadioButton(QStringLiteral("早班"), pnlCombine);
  rbEvening = new QRadioButton(QStringLiteral("晚班"), pnlCombine);
  cbReviseSchedule = new QCheckBox(QStringLiteral("校正班次"), pnlCombine);
  cbFilterOverTime = new QCheckBox(QStringLiteral("过滤加班"), pnlCombine);
  cbFilterOverTime->setChecked(true);
  btnCombineStart = new QPushButton(QStringLiteral("开始整理"), pnlCombine);
  btnCombineCancel = new QPushButton(QStringLiteral("取 消"), pnlCombine);
  for (QWidget* w : std::initializer_list<QWidget*>{rbMorning, rbEvening, cbReviseSchedule, cbFilterOverTime, btnCombineStart,
                                                    btnCombineCancel})
    cl->addWidget(w);
  pnlCombine->hide();
  root->addWidget(pnlCombine);
  connect(btnCombineStart, &QPushButton::clicked, this, [this] {
    // The overtime filter is passed as IsNotAddColock. The last argument is false, so this path
    // does not count as a restart of the queue.
    CombineWindowQueue(rbMorning->isChecked(), cbReviseSchedule->isChecked(), cbFilterOverTime->isChecked(), false);
    pnlCombine->hide();
  });
  connect(btnCombineCancel, &QPushButton::clicked, pnlCombine, &QWidget::hide);
  // Opened by ArrangeOrder in attendance mode. While it is shown the tool bar is blocked, and
  // CloseStartPanel is what releases it again.
  pnlStart = new QGroupBox(QStringLiteral("排钟时段"), this);
  auto* sl = new QHBoxLayout(pnlStart);
  rbToday = new QRadioButton(QStringLiteral("今天班次"), pnlStart);
  rbTomorrow = new QRadioButton(QStringLiteral("明天班次"), pnlStart);
  lblStart = new QLabel(pnlStart);
  lblEnd = new QLabel(pnlStart);
  for (QLabel* l : {lblStart, lblEnd}) l->setStyleSheet(QStringLiteral("color: red"));
  cbYesterdayOrder = new QCheckBox(QStringLiteral("以昨天排钟顺序为当前原始顺序"), pnlStart);
  btnStartArrange = new QPushButton(QStringLiteral("开始整理"), pnlStart);
  btnStartClose = new QPushButton(QStringLiteral("X"), pnlStart);
  for (QWidget* w : std::initializer_list<QWidget*>{rbToday, rbTomorrow, lblStart, lblEnd, cbYesterdayOrder, btnStartArrange,
                                                    btnStartClose})
    sl->addWidget(w);
  pnlStart->hide();
  root->addWidget(pnlStart);
  // Neither day is chosen at first. Switching from one to the other fires both handlers, which
  // does no harm since ShowStartLabels works from the present state of the buttons.
  connect(rbToday, &QRadioButton::toggled, this, [this] { ShowStartLabels(); });
  connect(rbTomorrow, &QRadioButton::toggled, this, [this] { ShowStartLabels(); });
  connect(btnStartClose, &QPushButton::clicked, this, [this] { CloseStartPanel(); });
  connect(cbYesterdayOrder, &QCheckBox::toggled, this, [this](bool on) { YesterdayOrderToggled(on); });
  // Answering no leaves the panel open for another choice. After yes the panel closes even when
  // RestartWindowQueue stops at its own question about missing shifts.
  connect(btnStartArrange, &QPushButton::clicked, this, [this] {
    const QString question = FModule->Dynamic() ? QStringLiteral("如进行此操作将以班次和顺序为准！")
                                                : QStringLiteral("如进行此操作将以当前顺序为准！");
    if (AppMessageBox(question, QueueCaption, MB::ICONWARNING | MB::YESNO | MB::DEFBUTTON2) != ID::YES) return;
    RestartWindowQueue(true);
    CloseStartPanel();
  });
  pcMain = new QTabWidget(this);
  root->addWidget(pcMain, 1);
  auto* queuePage = new QWidget(pcMain);
  auto* ql = new QVBoxLayout(queuePage);
  ql->setContentsMargins(0, 0, 0, 0);
  auto* searchBar = new QHBoxLayout();
  edtSearch = new QLineEdit(queuePage);
  edtSearch->setPlaceholderText(QStringLiteral("<输入工号进行查找>"));
  edtSearch->setMaximumWidth(200);
  btnSearch = new QPushButton(QStringLiteral("查找"), queuePage);
  searchBar->addWidget(edtSearch);
  searchBar->addWidget(btnSearch);
  searchBar->addStretch(1);
  ql->addLayout(searchBar);
  sgWorkerQueue = new TWorkerQueueGrid(queuePage);
  ql->addWidget(sgWorkerQueue, 1);
  pcMain->addTab(queuePage, QStringLiteral("排钟"));
  connect(btnSearch, &QPushButton::clicked, this, [this] { FindInGrid(edtSearch->text()); });
  connect(edtSearch, &QLineEdit::returnPressed, this, [this] { FindInGrid(edtSearch->text()); });
  auto* history = new QWidget(pcMain);
  auto* hl = new QHBoxLayout(history);
  auto* left = new QVBoxLayout();
  hl->addLayout(left);
  cbbShop = new QComboBox(history);
  dtHistory = new QDateEdit(history);
  dtHistory->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
  btnRefresh = new QPushButton(QStringLiteral("刷新"), history);
  auto* historyOrder = new QGroupBox(QStringLiteral("顺序显示方式"), history);
  auto* hol = new QHBoxLayout(historyOrder);
  rbHistoryOriginal = new QRadioButton(QStringLiteral("原始顺序"), historyOrder);
  rbHistoryCurrent = new QRadioButton(QStringLiteral("当前顺序"), historyOrder);
  rbHistoryCurrent->setChecked(true);
  hol->addWidget(rbHistoryOriginal);
  hol->addWidget(rbHistoryCurrent);
  btnCopy = new QPushButton(QStringLiteral("复制到当前排班表"), history);
  lstChangeFiles = new QListWidget(history);
  lstChangeFiles->setMaximumWidth(160);
  for (QWidget* w : std::initializer_list<QWidget*>{cbbShop, dtHistory, btnRefresh, historyOrder, btnCopy}) left->addWidget(w);
  auto* legend = new QLabel(QStringLiteral("<span style='background:yellow'>有变动</span> <span style='background:lime'>新增</span> "
                                           "<span style='background:red'>删除</span>"),
                            history);
  left->addWidget(legend);
  left->addWidget(lstChangeFiles, 1);
  auto* grids = new QVBoxLayout();
  hl->addLayout(grids, 1);
  sgStartLog = new TWorkerQueueGrid(history);
  sgEndLog = new TWorkerQueueGrid(history);
  grids->addWidget(sgStartLog);
  grids->addWidget(sgEndLog);
  pcMain->addTab(history, QStringLiteral("历史操作记录"));
  auto* current = new QWidget(pcMain);
  auto* currentLayout = new QHBoxLayout(current);
  tvWorkerQueue = new QTableView(current);
  tvYesterData = new QTableView(current);
  currentLayout->addWidget(tvWorkerQueue, 3);
  currentLayout->addWidget(tvYesterData, 1);
  pcMain->addTab(current, QStringLiteral("当前表数据"));
  // The pages are addressed by number: 0 is the queue, 1 the history, 2 the raw data that F12
  // shows. Adding a page before these would upset the tab handler below and ToggleCurrentData.
  pcMain->setTabVisible(2, false);
  // Holds the rows of cdsWorkerIndex while F11 has it open; until then it has no model.
  tvWorkerIndex = new QTableView(this);
  tvWorkerIndex->setVisible(false);
  root->addWidget(tvWorkerIndex);

  // Creation steps.
  cbYesterdayCount->setVisible(p.StartWorkerQueueType == 2);
  // The two options about yesterday belong to one start type each: turn counts to type 2, named
  // and added turns to type 3. ArrangeOrder tests their visibility before it acts on them.
  cbYesterdayNamedAdded->setVisible(p.StartWorkerQueueType == 3);
  // Yesterday is the calendar day before m.Now(), widened to the window's start and end for that
  // date. The source is a callable that may be unset, so it is tested before the call.
  if (p.StartWorkerQueueType == 2 && m.Sources.TurnCounts) {
    const TDateTime y = m.Now().DatePart().IncDay(-1);
    m.cdsYesterData->SetData(m.Sources.TurnCounts(TTurnCountKind::All, m.Window.StartOf(y), m.Window.EndOf(y), false));
  }
  if (CdsDSSM && CdsDSSM->cdsShop() && CdsDSSM->cdsShop()->Active()) {
    for (CdsDSSM->cdsShop()->First(); !CdsDSSM->cdsShop()->Eof(); CdsDSSM->cdsShop()->Next())
      cbbShop->addItem(QueueS(*CdsDSSM->cdsShop(), "F_NAME"), QueueS(*CdsDSSM->cdsShop(), "F_ID"));
    // The shop id is stored as item data and the name as text, so the own shop is found by id. An
    // unknown id gives -1 and leaves nothing selected.
    cbbShop->setCurrentIndex(cbbShop->findData(m.ShopID));
  }
  cbbShop->setEnabled(!m.ShopID.isEmpty());
  // FillShiftBox reads cdsSchedule, so the schedules have to be loaded before it runs.
  TWorkerQueueArrange::LoadHeadShipsAndSchedules(m);
  FillShiftBox();
  btnCheckSchedule->setVisible(p.IsAttendanceJoinWorkerQueue && p.AttendanceMode);
  orderBox->setVisible(!m.Dynamic());
  historyOrder->setVisible(!m.Dynamic());
  rbTomorrow->setEnabled(!m.Dynamic());
  cbYesterdayOrder->setVisible(!m.Dynamic() && p.StartWorkerQueueType == 0);
  cbClearAll->setVisible(m.Dynamic());
  cbbSchedule->setVisible(p.IsGridShowSchedule);
  dtHistory->setDate(m.Now().toQDate());
  LoadSettings();
  LoadWorkerQueue();
  LoadChangeFiles();
  // cdsDisposeNew is the roster copy that ChangeSchedule writes to and SaveQueue may hand over for
  // saving. It is kept apart from cdsDispose, which is reloaded for lookups on varying days.
  TWorkerQueueArrange::LoadDispose(m, *m.cdsDisposeNew, m.Now());
  SetEditing(false);
  btnSave->setEnabled(false);

  // These connections come after the loading on purpose. Checking rbCurrent, adding the first tab
  // and LoadSettings all change widgets, and with the handlers in place the grid could be rebuilt
  // before its data is there.
  connect(btnStart, &QPushButton::clicked, this, [this] { StartOrCancelEditing(); });
  connect(btnSelectWorker, &QPushButton::clicked, this, [this] { SelectWorkers(); });
  connect(btnArrange, &QPushButton::clicked, this, [this] { ArrangeOrder(); });
  connect(btnSave, &QPushButton::clicked, this, [this] { SaveClick(); });
  connect(btnCheckSchedule, &QPushButton::clicked, this, [this] { CheckSchedule(); });
  connect(btnReturn, &QPushButton::clicked, this, [this] { close(); });
  connect(btnExport, &QPushButton::clicked, this, [this] { ExportExcel(); });
  connect(btnPrint, &QPushButton::clicked, this, [this] { PrintQueue(); });
  connect(btnLeave, &QPushButton::clicked, this, [this] {
    if (!HasPopedomIn(UserPopedom, 101)) {
      AppMessageBox(QStringLiteral("对不起，您没有该权限！"), QueueCaption, MB::ICONINFORMATION);
      return;
    }
    TWorkerLeaveForm leave(this);
    leave.exec();
  });
  connect(btnRefresh, &QPushButton::clicked, this, [this] {
    LoadChangeFiles();
    CompareChangeFile();
  });
  connect(btnCopy, &QPushButton::clicked, this, [this] { CopyToCurrent(); });
  // Row -1 and the row already shown are ignored, so the snapshots are not written to disk and
  // loaded again for nothing.
  connect(lstChangeFiles, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0 && row != FShownChangeFile) {
      ShowChangeFile(row);
      CompareChangeFile();
    }
  });
  // Deleting and shift changing both act on a plain click, so each option disables the other while
  // it is on.
  connect(cbDelete, &QCheckBox::toggled, this, [this](bool on) {
    cbDelete->setToolTip(on ? QStringLiteral("单击员工可删除") : QString());
    cbSchedule->setEnabled(!on);
  });
  connect(cbSchedule, &QCheckBox::toggled, this, [this](bool on) {
    if (on && cbbSchedule->currentIndex() < 0) {
      AppMessageBox(QStringLiteral("班次必须选择!"), QueueCaption, MB::ICONINFORMATION);
      cbbSchedule->setFocus();
      // Unchecking fires this handler again with on false, and that inner call clears the tooltip
      // and frees cbDelete. The outer call must therefore return at once.
      cbSchedule->setChecked(false);
      return;
    }
    cbSchedule->setToolTip(on ? QStringLiteral("单击员工可修改班次") : QString());
    cbDelete->setEnabled(!on);
  });
  auto rebuild = [this] { BuildQueueGrid(OriginalOrderChosen()); };
  // One connection is enough for the pair, because rbOriginal toggles whenever the choice between
  // the two changes.
  connect(rbOriginal, &QRadioButton::toggled, this, rebuild);
  connect(cbMale, &QCheckBox::toggled, this, [this, rebuild](bool on) {
    // Clearing the other box runs its handler too, so the grid is built twice; the second build
    // sees the final state. The test on "on" stops the two handlers from calling each other
    // without end.
    if (on) cbFemale->setChecked(false);
    rebuild();
  });
  connect(cbFemale, &QCheckBox::toggled, this, [this, rebuild](bool on) {
    if (on) cbMale->setChecked(false);
    rebuild();
  });
  connect(rbHistoryOriginal, &QRadioButton::toggled, this, [this] { CompareChangeFile(); });
  connect(pcMain, &QTabWidget::currentChanged, this, [this, rebuild](int i) {
    if (i == 0) rebuild();
    if (i == 1) CompareChangeFile();
  });
  // The grid reports presses and drops by cell. A drop with the left button moves the technician
  // to the target's place; any other button swaps the two.
  connect(sgWorkerQueue, &TWorkerQueueGrid::CellPressed, this, [this](int r, int c, Qt::MouseButton) { ClickCell(r, c); });
  connect(sgWorkerQueue, &TWorkerQueueGrid::CellDropped, this,
          [this](int fr, int fc, int tr, int tc, Qt::MouseButton b) { DropCell(fr, fc, tr, tc, b != Qt::LeftButton); });
  BuildQueueGrid(false);
}

// The members, and with them the datasets, are destroyed after this body but before QWidget
// deletes the child views. Saving the settings works here because the check boxes still exist.
TWorkerQueueForm::~TWorkerQueueForm() {
  SaveSettings();
  // The tables' models go before the datasets they show.
  for (QTableView* view : {tvWorkerQueue, tvYesterData, tvWorkerIndex}) BindWhileShown(view, nullptr, false);
}

void TWorkerQueueForm::LoadSettings() {
  TIniFile ini(QDir(WexoAppPath()).filePath(QStringLiteral("GridIni/WorkerQueueFrm.Ini")));
  // Both options are off when the file or the entry is missing.
  cbBySchedule->setChecked(ini.ReadBool(QStringLiteral("WorkerQueue"), QStringLiteral("IsBySchedule"), false));
  cbScheduleToDispose->setChecked(ini.ReadBool(QStringLiteral("WorkerQueue"), QStringLiteral("IsScheduleToDispose"), false));
}

void TWorkerQueueForm::SaveSettings() {
  // mkpath creates the folder when it is not there and succeeds when it already is.
  QDir().mkpath(QDir(WexoAppPath()).filePath(QStringLiteral("GridIni")));
  TIniFile ini(QDir(WexoAppPath()).filePath(QStringLiteral("GridIni/WorkerQueueFrm.Ini")));
  ini.WriteBool(QStringLiteral("WorkerQueue"), QStringLiteral("IsBySchedule"), cbBySchedule->isChecked());
  ini.WriteBool(QStringLiteral("WorkerQueue"), QStringLiteral("IsScheduleToDispose"), cbScheduleToDispose->isChecked());
}

void TWorkerQueueForm::FillShiftBox() {
  cbbSchedule->clear();
  TClientDataSet& s = *FModule->cdsSchedule;
  if (!s.Active()) return;
  for (s.First(); !s.Eof(); s.Next()) cbbSchedule->addItem(QueueS(s, "F_NAME"), QueueS(s, "F_ID"));
  // Selects the last shift: of three, index 2. With no shifts the result is -1, which the handlers
  // test for as "nothing chosen".
  cbbSchedule->setCurrentIndex(cbbSchedule->count() - 1);
}

// Refreshes the technician lists before the queue. Without CdsDSSM the lists keep what they had,
// while the queue is still loaded.
void TWorkerQueueForm::LoadWorkerQueue() {
  TAutoWorkerQueueTimeModule& m = *FModule;
  if (CdsDSSM) {
    CopyOf(FWorkerNameList.get(), CdsDSSM->cdsWorkerNameList());
    // IsInputAllWorker decides who can be added by hand. The editor refuses a technician who is
    // not in this list, and the mark drawn under a number comes from it too.
    CopyOf(FWorkerAppend.get(), SystemParameter.IsInputAllWorker ? CdsDSSM->cdsVWorkerAllNatural() : CdsDSSM->cdsVWorkerNatural());
  }
  // Must be set before the load so that the module sees the present state. Callers who want a
  // plain load clear FIsDevolveData first, as ShowQueueAsLoaded does.
  m.QueueRestarted = FIsDevolveData;
  TWorkerQueueArrange::LoadArrangeQueue(m);
}

// A dynamic queue has no original order to choose, so the radio button is ignored there even if it
// is checked.
bool TWorkerQueueForm::OriginalOrderChosen() const { return !FModule->Dynamic() && rbOriginal->isChecked(); }

std::vector<std::pair<QString, QString>> TWorkerQueueForm::HeadShips() {
  std::vector<std::pair<QString, QString>> out;
  TClientDataSet& h = *FModule->cdsHeadShip;
  if (!h.Active()) return out;
  for (h.First(); !h.Eof(); h.Next()) out.push_back({QueueS(h, "F_ID"), QueueS(h, "F_NAME")});
  return out;
}

// Turns queue rows into grid cells, one for each row and in dataset order. "original" picks the
// index used as place, "history" switches to the comparison colours, and "before" tells the grid
// of the old state from the new one. The cursors of rows and of the lookup datasets move.
std::vector<TQueueGridCell> TWorkerQueueForm::CellsOf(TClientDataSet& rows, bool original, bool history, bool before) {
  TAutoWorkerQueueTimeModule& m = *FModule;
  const TShopWorkerQueueParameter& p = m.Parameters;
  // A fixed queue shows turns whenever the parameter asks for it, a dynamic one only with start
  // type 2.
  const bool showTurns = p.IsGridShowTurns && (!m.Dynamic() || p.StartWorkerQueueType == 2);
  // Yesterday's turns are shown only on the current grid in the plain drawing mode.
  const bool showYesterday = p.StartWorkerQueueType == 2 && !history && !p.EnableOptimizationDraw;
  QHash<QString, int> yesterday;
  if (showYesterday && m.cdsYesterData->Active())
    for (m.cdsYesterData->First(); !m.cdsYesterData->Eof(); m.cdsYesterData->Next())
      yesterday.insert(QueueKey(QueueS(*m.cdsYesterData, "F_WORKERID"), QueueS(*m.cdsYesterData, "F_HEADSHIPID")),
                       QueueI(*m.cdsYesterData, "F_TURNTIMECOUNT"));
  // The value is the flag set by CompareChangeFile: 1 for a changed row, 0 for one found on one
  // side only. Unchanged rows have no key here.
  QHash<QString, int> changes;
  if (history && FChangeTemp->Active())
    for (FChangeTemp->First(); !FChangeTemp->Eof(); FChangeTemp->Next())
      changes.insert(QueueKey(QueueS(*FChangeTemp, "F_WORKERID"), QueueS(*FChangeTemp, "F_HEADSHIPID")), QueueI(*FChangeTemp, "F_ISEXISTS"));
  // Holds the shifts to compare with, so that a changed shift can be drawn as old and new.
  TClientDataSet& loaded = *m.cdsWorkerQueueOriginal;
  // Prefers the shared schedule list when it is open and falls back to the module's own.
  auto shiftName = [&](const QString& id) {
    TClientDataSet* s = CdsDSSM && CdsDSSM->cdsSchedule() && CdsDSSM->cdsSchedule()->Active() ? CdsDSSM->cdsSchedule()
                                                                                           : m.cdsSchedule.get();
    return s->Active() ? s->Lookup(QStringLiteral("F_ID"), Variant(id), QStringLiteral("F_NAME")).toString() : QString();
  };
  std::vector<TQueueGridCell> cells;
  if (!rows.Active()) return cells;
  // A filter left on the dataset would hide technicians from the grid.
  rows.SetFiltered(false);
  for (rows.First(); !rows.Eof(); rows.Next()) {
    TQueueGridCell c;
    const QString worker = QueueS(rows, "F_WORKERID"), headShip = QueueS(rows, "F_HEADSHIPID");
    QString number, sex, mark;
    if (FWorkerNameList->Active() && FWorkerNameList->Locate(QStringLiteral("F_ARCHIVESID"), Variant(worker))) {
      number = QueueS(*FWorkerNameList, "F_ID");
      sex = QueueS(*FWorkerNameList, "F_SEX");
    } else {
      number = GetWorkerIDByArchivesID(worker);
    }
    // The number comes from the name list, then from GetWorkerIDByArchivesID, and as a last resort
    // the archives id is shown, so the cell is not left without an identity.
    if (number.isEmpty()) number = worker;
    if (FWorkerAppend->Active() && FWorkerAppend->Locate(QStringLiteral("F_ARCHIVESID"), Variant(worker)))
      mark = QueueS(*FWorkerAppend, "F_HEADSHIPFLAG");
    const int state = QueueI(rows, "F_WORKERSTATE");
    c.Entry = {headShip, original ? QueueI(rows, "F_ORIGINALINDEX") : QueueI(rows, "F_CURRENTINDEX"),
               TQueueGridLayout::CellText(number, state, QueueI(rows, "F_QUEUESTATE")), worker};
    c.Background = RotationCodes::WorkerStateColor(state);
    c.Bold = sex == QStringLiteral("男");
    // The history grids follow the sex choice in the fast drawing mode only.
    if (!history || p.EnableOptimizationDraw)
      c.Whitened = (cbMale->isChecked() && sex != QStringLiteral("男")) || (cbFemale->isChecked() && sex == QStringLiteral("男"));
    // A changed row is yellow in both grids. A row with flag 0 is red in the old state, where it
    // was removed later, and green in the new state, where it was added. This replaces the state
    // colour set above.
    if (history && changes.contains(QueueKey(worker, headShip)))
      c.Background = changes.value(QueueKey(worker, headShip)) == 1 ? QColor(Qt::yellow) : before ? QColor(Qt::red) : QColor(Qt::green);
    QString under;
    // Turn marks only where the grid shows turns; yesterday's counts in
    // their place when the restart offers them.
    if (showTurns)
      under += RotationCodes::TurnMark(showYesterday ? yesterday.value(QueueKey(worker, headShip))
                                                     : QueueI(rows, "F_TRUNTIMES"));
    // A shift changed from 早班 to 晚班 is drawn as "早班>晚班", two characters of each name. If the
    // loaded row had no shift, only the new one appears. The history shows one or two characters
    // and no comparison, since its rows are snapshots themselves.
    if (p.IsGridShowSchedule) {
      const QString shift = QueueS(rows, "F_SCHEDULEID");
      if (history) {
        under += shiftName(shift).left(p.EnableOptimizationDraw ? 2 : 1);
      } else if (!shift.isEmpty()) {
        QString old;
        if (loaded.Active() &&
            loaded.Locate(QStringLiteral("F_WORKERID;F_HEADSHIPID"), std::vector<Variant>{Variant(worker), Variant(headShip)}))
          old = QueueS(loaded, "F_SCHEDULEID");
        under += (!old.isEmpty() && old != shift) ? shiftName(old).left(2) + u'>' + shiftName(shift).left(2)
                                                  : shiftName(shift).left(2);
      }
    }
    if (p.IsGridShowFlag && !mark.isEmpty()) under += mark;
    c.Under = under;
    cells.push_back(c);
  }
  return cells;
}

void TWorkerQueueForm::BuildQueueGrid(bool aOriginal) {
  TAutoWorkerQueueTimeModule& m = *FModule;
  const TShopWorkerQueueParameter& p = m.Parameters;
  // A width of zero or less in the parameters falls back to 60, so the count per row is not worked
  // out from an empty column.
  const int colWidth = p.DefaultColWidth > 0 ? p.DefaultColWidth : 60;
  // The fast drawing mode lays the grid out by the window's width, blocks in
  // job-title id order, with the loading window shown while it builds.
  const bool fast = p.EnableOptimizationDraw;
  if (fast) ShowDataWating();
  // The plain mode counts with at least 1024 pixels, so a window that is still small does not
  // squeeze the queue into a few columns. The fast mode takes the true width.
  const int perRow = fast ? TQueueGridLayout::PerRow(width(), 80, colWidth, p.OneRowsWorkerAmount)
                          : TQueueGridLayout::PerRow(std::max(width(), 1024), 60, colWidth, p.OneRowsWorkerAmount);
  // The chosen order while the order choice is offered (a fixed queue not
  // restarted in this window), else "顺序调整".
  const QWidget* choice = rbOriginal->parentWidget();
  // isHidden is asked rather than isVisible, because the constructor builds the grid before the
  // window is shown, and until then isVisible is false for each child.
  const QString title = choice->isHidden() || !choice->isEnabled()
                            ? QStringLiteral("顺序调整")
                            : (aOriginal ? QStringLiteral("原始顺序") : QStringLiteral("当前顺序"));
  std::vector<std::pair<QString, QString>> headShips = HeadShips();
  // The ids are compared as text, so "10" comes before "9".
  if (fast) std::stable_sort(headShips.begin(), headShips.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  sgWorkerQueue->SetFastDrawing(fast);
  sgWorkerQueue->Fill(title, perRow, colWidth, p.DefaultRowHeight, headShips,
                      CellsOf(*m.cdsWorkerQueue, aOriginal, false, false), p.IsDestineCombineWorkerQueue,
                      !p.IsWorkedByApproachingTheOffDutyTime);
  if (fast) HideDataWating();
}

// A snapshot of the window's choices for one editor call. WorkerAppend points to a dataset owned
// by the form, so the context must not outlive it.
TWorkerQueueEditContext TWorkerQueueForm::Context() const {
  TWorkerQueueEditContext c;
  c.WorkerAppend = FWorkerAppend.get();
  c.AttendanceMode = FModule->Parameters.IsAttendanceJoinWorkerQueue && FModule->Parameters.AttendanceMode;
  c.Tomorrow = rbTomorrow->isChecked();
  // The shift box counts only where the grid shows shifts; otherwise the id stays empty and the
  // editor gives no shift from it.
  if (FModule->Parameters.IsGridShowSchedule && cbbSchedule->currentIndex() >= 0)
    c.ChosenScheduleID = cbbSchedule->currentData().toString();
  c.OriginalOrder = OriginalOrderChosen();
  c.IsDevolveData = FIsDevolveData;
  return c;
}

// Changes only the buttons and the flag, not the data. The enabled state of btnSelectWorker
// matters beyond its look: ClickCell and DropCell use it to tell whether a fixed queue is being
// edited.
void TWorkerQueueForm::SetEditing(bool on) {
  FEditing = on;
  btnStart->setText(on ? QStringLiteral("取消排钟") : QStringLiteral("开始排钟"));
  btnSelectWorker->setEnabled(on);
  btnArrange->setEnabled(on);
}

void TWorkerQueueForm::Changed() {
  TAutoWorkerQueueTimeModule& m = *FModule;
  // An edit still open is brought to an end first, so that ChangeCount includes it.
  m.cdsWorkerQueue->CheckBrowseMode();
  btnSave->setEnabled(m.cdsWorkerQueue->ChangeCount() > 0 || m.cdsWorkerQueueStatistics->ChangeCount() > 0 ||
                      m.cdsWorkerQueueLog->ChangeCount() > 0);
}

void TWorkerQueueForm::StartOrCancelEditing() {
  // The shift test comes before the mode test, so it applies to cancelling as well as to starting.
  if (FModule->Parameters.IsGridShowSchedule && cbbSchedule->currentIndex() < 0) {
    AppMessageBox(QStringLiteral("请选择要调整为的班次名称！"), QueueCaption, MB::ICONINFORMATION);
    cbbSchedule->setFocus();
    return;
  }
  if (!FEditing) {
    SetEditing(true);
    return;
  }
  ShowQueueAsLoaded();
}

// Drops the pending changes and reads the queue again. Used for cancelling and after another
// workstation's change has made the local state out of date.
void TWorkerQueueForm::ShowQueueAsLoaded() {
  TAutoWorkerQueueTimeModule& m = *FModule;
  m.cdsWorkerQueue->CancelUpdates();
  m.ResetStatisticsAndLog();
  SetEditing(false);
  // Cleared before LoadWorkerQueue, which copies the flag into the module.
  FIsDevolveData = false;
  LoadWorkerQueue();
  TWorkerQueueArrange::LoadDispose(m, *m.cdsDisposeNew, m.Now());
  // RestartWindowQueue hides and disables the order choice; with the restart undone, a fixed queue
  // gets it back.
  rbOriginal->parentWidget()->setVisible(!m.Dynamic());
  rbOriginal->parentWidget()->setEnabled(true);
  BuildQueueGrid(OriginalOrderChosen());
  btnSave->setEnabled(false);
}

void TWorkerQueueForm::SelectWorkers() {
  TInputWorkerQueueForm chooser(this);
  if (cbbSchedule->isVisible() && cbbSchedule->currentIndex() >= 0)
    chooser.setWindowTitle(QStringLiteral("选择员工  排钟班次:") + cbbSchedule->currentText());
  if (chooser.exec() != QDialog::Accepted) return;
  const QString headShip = chooser.CurrentHeadShipID();
  // Each technician is added on its own, so one refusal with its message does not hold up the
  // rest.
  for (const QString& worker : chooser.CheckedArchiveIDs()) AppendData(worker, headShip);
}

void TWorkerQueueForm::AppendData(const QString& aWokerSysID, const QString& aHeadShipID) {
  // The result is not needed: a refusal has already shown its message, and redrawing an unchanged
  // queue gives the same grid.
  TWorkerQueueEditor::AppendData(*FModule, Context(), aWokerSysID, aHeadShipID);
  BuildQueueGrid(OriginalOrderChosen());
  Changed();
}

void TWorkerQueueForm::ClickCell(int row, int col) {
  // A fixed queue takes presses only while it is being edited.
  if (!FModule->Dynamic() && !btnSelectWorker->isEnabled()) return;
  const TQueueGridCell* cell = sgWorkerQueue->CellAt(row, col);
  if (!cell) return;
  // The delete option is tested first and wins. With neither option on, a press changes nothing.
  if (cbDelete->isChecked()) {
    if (TWorkerQueueEditor::DeleteWorker(*FModule, cell->Entry.WorkerID, sgWorkerQueue->HeadShipOfRow(row))) {
      BuildQueueGrid(OriginalOrderChosen());
      Changed();
    }
  } else if (cbSchedule->isChecked() && cbbSchedule->currentIndex() >= 0) {
    // FDisposeTmpAutoID is passed by reference and counts on, so each new roster row of this
    // window gets its own temporary id.
    TWorkerQueueEditor::ChangeSchedule(*FModule, cell->Entry.WorkerID, cbbSchedule->currentData().toString(),
                                       FModule->cdsDisposeNew.get(), FDisposeTmpAutoID);
    BuildQueueGrid(OriginalOrderChosen());
    Changed();
  }
}

void TWorkerQueueForm::DropCell(int fromRow, int fromCol, int toRow, int toCol, bool swap) {
  if (!FModule->Dynamic() && !btnSelectWorker->isEnabled()) return;
  const TQueueGridCell* from = sgWorkerQueue->CellAt(fromRow, fromCol);
  const TQueueGridCell* to = sgWorkerQueue->CellAt(toRow, toCol);
  if (!from || !to) return;
  const QString fh = sgWorkerQueue->HeadShipOfRow(fromRow), th = sgWorkerQueue->HeadShipOfRow(toRow);
  // A place belongs to one job title, so a drop into another title's block is ignored.
  if (fh != th) return;
  // The ids are copied out of the cells before the edit, because the cells belong to the grid and
  // are replaced when it is rebuilt.
  const QString source = from->Entry.WorkerID, target = to->Entry.WorkerID;
  try {
    if (swap)
      TWorkerQueueEditor::SwapWorkers(*FModule, source, fh, target, th);
    else
      TWorkerQueueEditor::MoveWorker(*FModule, Context(), source, fh, target, th);
  } catch (const std::exception&) {
    // a failed drop changes nothing visible
  }
  // Drawn from the dataset after a failure too, so the grid shows what the rows really hold.
  BuildQueueGrid(OriginalOrderChosen());
  Changed();
}

// Picks one way of arranging, in order of precedence: yesterday's named and added turns,
// yesterday's counts, the combine panel, the attendance panel, and last a plain restart after a
// question. Each branch returns, so only one of them runs.
void TWorkerQueueForm::ArrangeOrder() {
  TAutoWorkerQueueTimeModule& m = *FModule;
  const TShopWorkerQueueParameter& p = m.Parameters;
  if (cbYesterdayNamedAdded->isVisible() && cbYesterdayNamedAdded->isChecked()) {
    // Both datasets are closed first, so rows from an earlier run are not carried into this one.
    m.cdsYesterDayNamed->Close();
    m.cdsYesterdayAdd->Close();
    CombineWindowQueue(true, cbBySchedule->isChecked(), false, true);
    return;
  }
  if (cbYesterdayCount->isVisible() && cbYesterdayCount->isChecked()) {
    CombineWindowQueue(true, cbBySchedule->isChecked(), false, true);
    return;
  }
  if (p.IsUseCombineSchedule) {
    (CombineProposal(m.Now()) == QStringLiteral("早班") ? rbMorning : rbEvening)->setChecked(true);
    pnlCombine->show();
    return;
  }
  if (p.IsAttendanceJoinWorkerQueue && p.AttendanceMode) {
    ShowStartLabels();
    pnlStart->show();
    // The whole tool bar waits for the panel: no shift check, leave or
    // closing half-way through a restart.
    for (QPushButton* b : {btnStart, btnSelectWorker, btnArrange, btnSave, btnCheckSchedule, btnLeave, btnExport, btnPrint,
                           btnReturn})
      b->setEnabled(false);
    sgWorkerQueue->setEnabled(false);
    sgWorkerQueue->setStyleSheet(QStringLiteral("background: silver"));
    return;
  }
  const QString question = m.Dynamic() ? QStringLiteral("如进行此操作将以班次和顺序为准！")
                                       : QStringLiteral("如进行此操作员工的排钟顺序将以当前顺序为准！");
  if (AppMessageBox(question, QueueCaption, MB::ICONWARNING | MB::YESNO | MB::DEFBUTTON2) != ID::YES) return;
  RestartWindowQueue(true);
}

void TWorkerQueueForm::ShowStartLabels() {
  TAutoWorkerQueueTimeModule& m = *FModule;
  const bool any = rbToday->isChecked() || rbTomorrow->isChecked();
  lblStart->setVisible(any);
  lblEnd->setVisible(any);
  if (!any) return;
  // Counts from the business date, so the times shown match the day RestartWindowQueue will work
  // with.
  TDateTime day = m.Window.BusinessDate(m.Now());
  if (rbTomorrow->isChecked()) day = day.IncDay(1);
  lblStart->setText(m.Window.StartOf(day));
  lblEnd->setText(m.Window.EndOf(day));
}

void TWorkerQueueForm::CloseStartPanel() {
  pnlStart->hide();
  // Restores the select and arrange buttons from FEditing instead of simply enabling them. They
  // are left out of the list below for that reason, and so is btnSave, whose state Changed works
  // out from the pending changes.
  SetEditing(FEditing);
  for (QPushButton* b : {btnStart, btnCheckSchedule, btnLeave, btnExport, btnPrint, btnReturn}) b->setEnabled(true);
  Changed();
  sgWorkerQueue->setEnabled(true);
  sgWorkerQueue->setStyleSheet(QString());
}

void TWorkerQueueForm::YesterdayOrderToggled(bool on) {
  TAutoWorkerQueueTimeModule& m = *FModule;
  const TDateTime day = m.Window.BusinessDate(m.Now());
  // Switching the option off loads the order of the current business date again, so the box can be
  // tried and taken back.
  TWorkerQueueArrange::RefreshWorkerQueueByTime(m, on ? day.IncDay(-1) : day);
  BuildQueueGrid(OriginalOrderChosen());
}

QString TWorkerQueueForm::CombineProposal(TDateTime now) {
  const int hour = now.Hour();
  // Hours 5 to 11 propose the morning: 11:59 gives 早班, while 12:00 and 04:59 give 晚班.
  return hour >= 5 && hour < 12 ? QStringLiteral("早班") : QStringLiteral("晚班");
}

// With aOperatorPresent false, as from AutoWorkerQueue, it asks nothing, ignores the choice of
// tomorrow and does not redraw. The other steps are the same in both cases.
void TWorkerQueueForm::RestartWindowQueue(bool aOperatorPresent) {
  TAutoWorkerQueueTimeModule& m = *FModule;
  const TShopWorkerQueueParameter& p = m.Parameters;
  if (p.IsAttendanceJoinWorkerQueue && p.AttendanceMode) {
    TDateTime day = m.Window.BusinessDate(m.Now());
    if (rbTomorrow->isChecked() && aOperatorPresent) day = day.IncDay(1);
    TWorkerQueueArrange::LoadDispose(m, *m.cdsDispose, day);
    // Asked before DisposeWorkerQueue, so answering no leaves the queue as it was; only the roster
    // in cdsDispose has been reloaded.
    const QString list = TWorkerQueueArrange::MissingScheduleList(m, day);
    if (!list.isEmpty() && aOperatorPresent &&
        AppMessageBox(list + u'\r' + QStringLiteral(" 确定继续操作，以上技师状态停牌"), QueueCaption, MB::ICONERROR | MB::YESNO) !=
            ID::YES)
      return;
    TWorkerQueueArrange::DisposeWorkerQueue(m, day.Day());
  }
  m.ClearAllRecords = cbClearAll->isChecked();
  // A dynamic queue uses start type 0 whatever the parameter says.
  TWorkerQueueArrange::StartWorkerQuque(m, m.Dynamic() ? 0 : p.StartWorkerQueueType, cbBySchedule->isChecked());
  // From now on the editor changes the current and the original place together, and the next save
  // or load knows of the restart. With the order choice hidden, the grid's title becomes "顺序调整".
  FIsDevolveData = true;
  if (!m.Dynamic()) {
    rbOriginal->parentWidget()->setEnabled(false);
    rbOriginal->parentWidget()->setVisible(false);
  }
  if (aOperatorPresent) BuildQueueGrid(OriginalOrderChosen());
  Changed();
}

// IsDynamic is the caller's choice of method and is independent of m.Dynamic(): ArrangeOrder
// passes true for the options about yesterday, the combine panel false.
void TWorkerQueueForm::CombineWindowQueue(bool IsMoring, bool IsReviseSchedule, bool IsNotAddColock, bool IsDynamic) {
  TAutoWorkerQueueTimeModule& m = *FModule;
  m.ResetStatisticsAndLog();
  // Outside the morning, each row of cdsVWorkerQueue with turns gets an entry recording that its
  // count was set to zero. A technician with 3 turns is recorded with 3, one with 0 is passed
  // over.
  if (!IsMoring) {
    TClientDataSet& v = *m.cdsVWorkerQueue;
    if (v.Active())
      for (v.First(); !v.Eof(); v.Next()) {
        const int n = QueueI(v, "F_TRUNTIMES");
        if (n != 0)
          TWorkerQueueArrange::AppendZeroTurn(m, QueueS(v, "F_WORKERID"), QueueS(v, "F_HEADSHIPID"), n, QStringLiteral("合班整理"),
                                              QStringLiteral("整理班次时轮数清零操作"));
      }
  }
  m.NamedAddedOrder = cbYesterdayNamedAdded->isVisible() && cbYesterdayNamedAdded->isChecked();
  m.ClearAllRecords = cbClearAll->isChecked();
  m.QueueRestarted = FIsDevolveData;
  TWorkerQueueArrange::CombineWorkerQuque(m, IsMoring, IsReviseSchedule, IsNotAddColock, IsDynamic);
  // Only the morning run with IsDynamic counts as a restart; the combine panel leaves the flag as
  // it is.
  if (IsMoring && IsDynamic) FIsDevolveData = true;
  // The order by named and added turns is shown by current place, whichever order is selected.
  BuildQueueGrid(m.NamedAddedOrder ? false : OriginalOrderChosen());
  Changed();
}

// Brings states and shifts into line with today's roster without restarting the queue, so
// FIsDevolveData and the order choice stay as they are. The day is the calendar day here.
void TWorkerQueueForm::CheckSchedule() {
  TAutoWorkerQueueTimeModule& m = *FModule;
  const TDateTime today = m.Now();
  TWorkerQueueArrange::LoadDispose(m, *m.cdsDispose, today);
  const QString list = TWorkerQueueArrange::MissingScheduleList(m, today);
  if (!list.isEmpty() &&
      AppMessageBox(list + u'\r' + QStringLiteral(" 确定继续操作，以上技师状态停牌"), QueueCaption, MB::ICONERROR | MB::YESNO) != ID::YES)
    return;
  TWorkerQueueArrange::DisposeWorkerQueue(m, today.Day());
  BuildQueueGrid(OriginalOrderChosen());
  Changed();
}

// The unattended restart, carried out once per calendar day. A last time that cannot be parsed
// counts as not done yet. True is also returned when the work was done earlier that day, with a
// message saying so.
bool TWorkerQueueForm::AutoWorkerQueue(QString& oMsg) {
  TAutoWorkerQueueTimeModule& m = *FModule;
  TDateTime last;
  if (TDateTime::TryStrToDateTime(ShopParameter.AutoWorkerQueueLastTime, &last) && last.DatePart() == m.Now().DatePart()) {
    oMsg = QStringLiteral("程序已经整理过排钟顺序！");
    return true;
  }
  TDateTime start;
  // From the window's start time on, yesterday's order is taken as the base. Checking the box
  // fires YesterdayOrderToggled, which loads that order before the restart below. isHidden is used
  // because the window itself may not be on screen.
  if (TDateTime::TryStrToTime(m.Window.StartTime, &start) && m.Now().TimePart().value() >= start.value() &&
      !cbYesterdayOrder->isHidden())
    cbYesterdayOrder->setChecked(true);
  RestartWindowQueue(false);
  QString msg;
  const bool saved = SaveQueue(msg);
  oMsg += msg;
  // The time is recorded only after a successful save, so a failed run is tried again on the next
  // call. It is read back from the server and put into a copy of the shop's parameters, which then
  // replaces the old set as a whole.
  if (saved) {
    TWorkerQueueRuleClient q;
    q.UpdateAutoWorkerQueueLastTimeByShop(m.ShopID, m.Now().toDateTimeString());
    TShopWorkerQueueParameter p = ShopParameterCopy();
    p.AutoWorkerQueueLastTime = q.GetAutoWorkerQueueLastTimeByShop(m.ShopID);
    ReplaceShopParameter(std::move(p));
  }
  return saved;
}

bool TWorkerQueueForm::SaveQueue(QString& oMsg) {
  TAutoWorkerQueueTimeModule& m = *FModule;
  oMsg.clear();
  m.QueueRestarted = FIsDevolveData;
  m.PreviousDayOrder = false;
  m.ClearAllRecords = cbClearAll->isChecked();
  // A null roster means that shift changes are not passed on to the roster table.
  TClientDataSet* roster = cbScheduleToDispose->isChecked() ? m.cdsDisposeNew.get() : nullptr;
  const TWorkerQueueArrange::TSaveOutcome out =
      TWorkerQueueArrange::SaveData(m, roster, cbYesterdayCount->isVisible() && cbYesterdayCount->isChecked());
  // The local changes were based on rows that no longer hold, so they are dropped and the queue is
  // loaded afresh. oMsg stays empty because the message has been shown here, which keeps SaveClick
  // from showing another.
  if (out.ChangedElsewhere) {
    AppMessageBox(QStringLiteral("排钟表已经变动过，请重新操作"), QueueCaption, MB::ICONINFORMATION);
    ShowQueueAsLoaded();
    return false;
  }
  oMsg = out.Message;
  // Returns before any clean-up, so the changes stay pending and can be saved again.
  if (!out.Saved) return false;
  TWorkerQueueArrange::LoadDispose(m, *m.cdsDisposeNew, m.Now());
  btnSave->setEnabled(false);
  SetEditing(false);
  // The saved statistics and log entries are cleared so that the next save does not send them
  // again, and the reloaded queue becomes the new base for counting changes.
  m.ResetStatisticsAndLog();
  LoadWorkerQueue();
  BuildQueueGrid(OriginalOrderChosen());
  LoadChangeFiles();
  return true;
}

void TWorkerQueueForm::SaveClick() {
  QString msg;
  SaveQueue(msg);
  BuildQueueGrid(OriginalOrderChosen());
  if (!msg.isEmpty()) AppMessageBox(msg, QueueCaption, MB::ICONINFORMATION);
}

void TWorkerQueueForm::FormCloseQuery(bool& CanClose) {
  TBaseForm::FormCloseQuery(CanClose);
  if (!CanClose) return;
  TAutoWorkerQueueTimeModule& m = *FModule;
  // As in Changed, an open edit must be finished before the changes are counted.
  m.cdsWorkerQueue->CheckBrowseMode();
  if (m.cdsWorkerQueue->ChangeCount() == 0 && m.cdsWorkerQueueStatistics->ChangeCount() == 0) return;
  const int answer = AppMessageBox(QStringLiteral("您有数据未保存, 是否先保存数据后再关闭?"), QueueCaption,
                                   MB::ICONWARNING | MB::YESNOCANCEL | MB::DEFBUTTON2);
  if (answer == ID::CANCEL) {
    CanClose = false;
  } else if (answer == ID::YES) {
    QString msg;
    SaveQueue(msg);
    if (!msg.isEmpty()) AppMessageBox(msg, QueueCaption, MB::ICONINFORMATION);
  }
}

// ---- History ---------------------------------------------------------------

void TWorkerQueueForm::LoadChangeFiles() {
  // Covers the chosen calendar day from 00:00:00 to 23:59:59, not the business day.
  const QString day = TDateTime::fromQDate(dtHistory->date()).toDateString();
  TWorkerQueueRuleClient q;
  FChangeFiles->SetData(q.GetWorkerQueueChangeFile(day + QStringLiteral(" 00:00:00"), day + QStringLiteral(" 23:59:59"),
                                                   FModule->ShopID, 0));
  // No record is shown while the list is refilled. The signals are blocked because clearing and
  // adding rows can change the current row and would load snapshots halfway through.
  FShownChangeFile = -1;
  lstChangeFiles->blockSignals(true);
  lstChangeFiles->clear();
  for (FChangeFiles->First(); !FChangeFiles->Eof(); FChangeFiles->Next())
    lstChangeFiles->addItem(FChangeFiles->FieldByName(QStringLiteral("F_DATETIME"))->AsDateTime().FormatDateTime(QStringLiteral("hh:nn")));
  lstChangeFiles->blockSignals(false);
  // Loads the first record but does not compare it. The refresh button calls CompareChangeFile
  // next, and otherwise opening the history tab does.
  if (FChangeFiles->RecordCount() > 0) ShowChangeFile(0);
}

void TWorkerQueueForm::ShowChangeFile(int row) {
  if (row < 0 || row >= FChangeFiles->RecordCount()) return;
  FShownChangeFile = row;
  // List rows count from 0 and records from 1, so row 0 is record 1. This relies on the list
  // having been filled in record order.
  FChangeFiles->SetRecNo(row + 1);
  for (int i = 0; i < lstChangeFiles->count(); ++i)
    lstChangeFiles->item(i)->setForeground(i == row ? QColor(0xA6, 0xCA, 0xF0) : QColor(Qt::black));
  const QString folder = QDir(WexoAppPath()).filePath(QStringLiteral("LocalData"));
  QDir().mkpath(folder);
  // The snapshot is stored as text in the record, while the dataset loads from a file, so the text
  // takes a detour over LocalData. The two file names are fixed and are overwritten for each
  // record shown.
  auto load = [&](const char* field, const QString& file, TClientDataSet* target) {
    QFile f(QDir(folder).filePath(file));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(QueueS(*FChangeFiles, field).toUtf8());
    f.close();
    try {
      target->LoadFromFile(f.fileName());
    } catch (const std::exception&) {
      // A snapshot that cannot be loaded leaves its dataset closed, and CellsOf then returns no
      // cells for it.
      target->Close();
    }
  };
  load("F_STARTFILE", QStringLiteral("WorkerQueueOld.xml"), FStartLog.get());
  load("F_ENDFILE", QStringLiteral("WorkerQueueNew.xml"), FEndLog.get());
}

void TWorkerQueueForm::CompareChangeFile() {
  if (FStartLog->Active() && FEndLog->Active() && FStartLog->RecordCount() > 0 && FEndLog->RecordCount() > 0) {
    TClientDataSet& t = *FChangeTemp;
    // The table is created anew for each comparison, so flags from the previous record do not
    // colour this one.
    t.Close();
    t.FieldDefs().Clear();
    t.FieldDefs().Add(QStringLiteral("F_HEADSHIPID"), ftWideString, 10);
    t.FieldDefs().Add(QStringLiteral("F_WORKERID"), ftWideString, 10);
    t.FieldDefs().Add(QStringLiteral("F_ISEXISTS"), ftInteger);
    t.CreateDataSet();
    const QString key = QStringLiteral("F_HEADSHIPID;F_WORKERID");
    // Walks the new state. A technician present in both gets flag 1 if either place or the shift
    // differs: moving from 3 to 4 is enough. One with no difference gets no row, and one missing
    // from the old state gets 0.
    for (FEndLog->First(); !FEndLog->Eof(); FEndLog->Next()) {
      const std::vector<Variant> k{Variant(QueueS(*FEndLog, "F_HEADSHIPID")), Variant(QueueS(*FEndLog, "F_WORKERID"))};
      if (FStartLog->Locate(key, k)) {
        if (QueueI(*FStartLog, "F_CURRENTINDEX") != QueueI(*FEndLog, "F_CURRENTINDEX") ||
            QueueI(*FStartLog, "F_ORIGINALINDEX") != QueueI(*FEndLog, "F_ORIGINALINDEX") ||
            QueueS(*FStartLog, "F_SCHEDULEID") != QueueS(*FEndLog, "F_SCHEDULEID"))
          t.AppendRecord({k[0], k[1], Variant(1)});
      } else {
        t.AppendRecord({k[0], k[1], Variant(0)});
      }
    }
    // The second walk adds only those who disappeared. Rows present on both sides were dealt with
    // above and would otherwise be entered twice.
    for (FStartLog->First(); !FStartLog->Eof(); FStartLog->Next()) {
      const std::vector<Variant> k{Variant(QueueS(*FStartLog, "F_HEADSHIPID")), Variant(QueueS(*FStartLog, "F_WORKERID"))};
      if (!FEndLog->Locate(key, k)) t.AppendRecord({k[0], k[1], Variant(0)});
    }
  }
  const bool original = !FModule->Dynamic() && rbHistoryOriginal->isChecked();
  const TShopWorkerQueueParameter& p = FModule->Parameters;
  const int colWidth = p.DefaultColWidth > 0 ? p.DefaultColWidth : 60;
  // The list of saves takes its share of the window, so its greatest width is subtracted before
  // counting the columns.
  const int perRow = TQueueGridLayout::PerRow(std::max(width(), 1024) - lstChangeFiles->maximumWidth(), 60, colWidth,
                                              p.OneRowsWorkerAmount);
  sgStartLog->Fill(QStringLiteral("调整前顺序"), perRow, colWidth, p.DefaultRowHeight, HeadShips(),
                   CellsOf(*FStartLog, original, true, true), p.IsDestineCombineWorkerQueue,
                   !p.IsWorkedByApproachingTheOffDutyTime);
  sgEndLog->Fill(QStringLiteral("调整后顺序"), perRow, colWidth, p.DefaultRowHeight, HeadShips(),
                 CellsOf(*FEndLog, original, true, false), p.IsDestineCombineWorkerQueue,
                 !p.IsWorkedByApproachingTheOffDutyTime);
}

// Takes over the state before the selected save, not the one after it. Only technicians who are in
// the queue now are updated; nobody is added or removed, and the result still has to be saved.
void TWorkerQueueForm::CopyToCurrent() {
  if (!FStartLog->Active()) return;
  TClientDataSet& q = *FModule->cdsWorkerQueue;
  q.SetFiltered(false);
  FStartLog->SetFiltered(false);
  for (FStartLog->First(); !FStartLog->Eof(); FStartLog->Next()) {
    if (!q.Locate(QStringLiteral("F_WORKERID;F_HEADSHIPID"),
                  std::vector<Variant>{Variant(QueueS(*FStartLog, "F_WORKERID")), Variant(QueueS(*FStartLog, "F_HEADSHIPID"))}))
      continue;
    q.Edit();
    // The two key fields already match and are left alone. Snapshot columns that the queue does
    // not have are passed over.
    for (TField* f : FStartLog->FieldList()) {
      const QString name = f->FieldName();
      if (name.compare(QStringLiteral("F_WORKERID"), Qt::CaseInsensitive) == 0 ||
          name.compare(QStringLiteral("F_HEADSHIPID"), Qt::CaseInsensitive) == 0)
        continue;
      if (TField* t = q.FindField(name)) t->SetAsVariant(f->AsVariant());
    }
    q.Post();
  }
  BuildQueueGrid(OriginalOrderChosen());
  Changed();
}


void TWorkerQueueForm::ToggleCurrentData() {
  // The tab's own visibility serves as the state, so no separate flag can get out of step with it.
  const bool show = !pcMain->isTabVisible(2);
  BindWhileShown(tvWorkerQueue, FModule->cdsWorkerQueue.get(), show);
  BindWhileShown(tvYesterData, FModule->cdsYesterData.get(), show);
  pcMain->setTabVisible(2, show);
  if (show) pcMain->setCurrentIndex(2);
}

void TWorkerQueueForm::ToggleIndexList() {
  const bool show = !tvWorkerIndex->isVisible();
  // The model is attached before the view is shown and exists only as long as it is open, so a
  // closed list costs nothing while the entries change.
  BindWhileShown(tvWorkerIndex, FModule->cdsWorkerIndex.get(), show);
  tvWorkerIndex->setVisible(show);
}

void TWorkerQueueForm::showEvent(QShowEvent* e) {
  TBaseForm::showEvent(e);
  // The number of columns depends on the window's width, which may differ from the one the
  // constructor worked with.
  BuildQueueGrid(OriginalOrderChosen());
}

// Keys other than F11 and F12 go to the base class and return early, so that its decision to
// accept or ignore the event is not overridden by accept().
void TWorkerQueueForm::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F12) {
    ToggleCurrentData();
  } else if (e->key() == Qt::Key_F11) {
    ToggleIndexList();
  } else {
    TBaseForm::keyPressEvent(e);
    return;
  }
  e->accept();
}

bool TWorkerQueueForm::FindInGrid(const QString& aText) {
  const QString text = aText.trimmed();
  if (text.isEmpty()) return false;
  TWorkerQueueGrid* g = sgWorkerQueue;
  const int rows = g->rowCount(), cols = g->columnCount();
  if (rows == 0 || cols == 0) return false;
  // From the cell after the current one, row by row, round to the start.
  const int start = g->currentRow() >= 0 && g->currentColumn() >= 0 ? g->currentRow() * cols + g->currentColumn() + 1 : 0;
  for (int k = 0; k < rows * cols; ++k) {
    // The remainder wraps the search to the first cell. All cells are visited once, the current
    // one last, so a single match is found again.
    const int at = (start + k) % (rows * cols), r = at / cols, c = at % cols;
    const TQueueGridCell* cell = g->CellAt(r, c);
    // Matches from the start of the cell's text: "12" finds "12" and "128" but not "312".
    if (!cell || !cell->Entry.Text.trimmed().startsWith(text, Qt::CaseInsensitive)) continue;
    g->setCurrentCell(r, c);
    g->setFocus();
    return true;
  }
  return false;
}

void TWorkerQueueForm::PrintQueue() {
  const QDir folder(WexoAppPath());
  const QString picture = folder.filePath(QStringLiteral("Photo/WorkerQueue.bmp"));
  folder.mkpath(QStringLiteral("Photo"));
  // The picture takes the way over a file: the grid is saved as a bitmap, then loaded back into
  // the report's picture object. A failed save is reported but does not stop the printing.
  if (!sgWorkerQueue->grab().toImage().save(picture, "BMP"))
    AppMessageBox(QStringLiteral("排钟表图片保存失败:") + QDir::toNativeSeparators(picture), QueueCaption, MB::ICONERROR);
  QApplication::beep();
  TReport report;
  try {
    report.LoadFromFile(folder.filePath(QStringLiteral("Report/WorkerQueue.fr3")));
  } catch (const std::exception& e) {
    AppMessageBox(QString::fromUtf8(e.what()), QueueCaption, MB::ICONERROR);
    return;
  }
  QImage image;
  TReportObject* target = report.FindObject(QStringLiteral("Picture"));
  // The template may lack an object called "Picture" or have one of another kind; the report is
  // then shown without the grid.
  if (target && target->Kind == TObjectKind::Picture && QFile::exists(picture) && image.load(picture))
    target->Picture = image.convertToFormat(QImage::Format_ARGB32);
  // If ShowReport is set it receives the report in place of the preview window.
  if (ShowReport) ShowReport(report);
  else TReportPreviewForm::ShowReport(report, this);
}

void TWorkerQueueForm::ExportExcel() {
  const QString file = TMessageBoxHost::Current().SaveFileName(this, QStringLiteral("导出Excel"), QStringLiteral("排钟表.xls"),
                                                               QStringLiteral("Excel文件(*.xls)|*.xls"));
  // An empty name means that the dialog was cancelled.
  if (file.isEmpty()) return;
  QFile f(file);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    AppMessageBox(QStringLiteral("导出失败:") + f.errorString(), QueueCaption, MB::ICONERROR);
    return;
  }
  // The file is an HTML table under an .xls name, which Excel can open. The charset entry is
  // needed for the Chinese text, which is written as UTF-8.
  QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body><table border=\"1\">");
  for (int r = 0; r < sgWorkerQueue->rowCount(); ++r) {
    html += QStringLiteral("<tr>");
    for (int c = 0; c < sgWorkerQueue->columnCount(); ++c) {
      QTableWidgetItem* item = sgWorkerQueue->item(r, c);
      // Escaped so that characters such as < or & in a cell do not break the table. Cells without
      // an item still write an empty column, which keeps the rows aligned.
      QString text = item ? item->text().toHtmlEscaped() : QString();
      // The corner cell takes its text from Title() instead of its item.
      if (r == 0 && c == 0) text = sgWorkerQueue->Title().toHtmlEscaped();
      html += QStringLiteral("<td>") + text + QStringLiteral("</td>");
    }
    html += QStringLiteral("</tr>");
  }
  html += QStringLiteral("</table></body></html>");
  f.write(html.toUtf8());
}
