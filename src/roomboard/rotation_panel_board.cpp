// The rotation panel of both room boards: its controls, the layout from
// the loaded queue, the display modes, press, click, double click, drag,
// search, the worker menu's own items and the base lists.
#include <algorithm>

#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QScreen>
#include <QTabBar>
#include <QTimer>
#include <QToolTip>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/base_form.h"
#include "foundation/module_registry.h"
#include "foundation/shared/common_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "roomboard/board_clock_commands.h"
#include "roomboard/board_command_box.h"
#include "roomboard/board_duty_commands.h"
#include "foundation/board_fields.h"
#include "roomboard/board_worker_calls.h"
#include "roomboard/board_worker_menu_order.h"
#include "roomboard/board_worker_ops.h"
#include "roomboard/room_board_form.h"
#include "roomboard/room_devices.h"
#include "roomboard/rotation_grid.h"
#include "roomboard/rotation_panel.h"
#include "rotation/worker_queue_form.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/ds_connection.h"
#include "serverlink/dssm_fields.h"

using namespace BoardFields;

namespace {

// Metrics used when the shop leaves them at 0.
constexpr int kPanelColWidth = 60, kPanelRowHeight = 38;

// Handed to ShowModalForm by the 员工排钟 menu item; nothing else in this source touches it.
TWorkerQueueForm* BoardWorkerQueueForm = nullptr;

// The target is closed before the source is looked at, so a closed source leaves the copy closed
// instead of holding rows of an earlier load. Readers therefore test IsOpen on the copy before
// using it.
void CopyPanelList(TClientDataSet* from, TClientDataSet* to) {
  to->Close();
  if (!IsOpen(from)) return;
  to->SetData(from->Data());
}

std::unique_ptr<TClientDataSet> PanelSet(const char* name) {
  return std::make_unique<TClientDataSet>(QString::fromLatin1(name));
}

// Sets the tabs of a tab bar to "全部" and the names, keeping the chosen
// name when it is still there.
void SetPanelTabs(QTabBar* bar, const QStringList& names) {
  // Read before the tabs go, since removing them loses the text. On the first fill there is no
  // current tab and the name is empty.
  const QString was = bar->currentIndex() >= 0 ? bar->tabText(bar->currentIndex()) : QString();
  // Without the block, each removal and addition could fire currentChanged, which for ctcHeadShip
  // runs ApplyWorkerQueueFilter and redraws the panel from a half filled tab bar.
  const QSignalBlocker block(bar);
  while (bar->count() > 0) bar->removeTab(0);
  bar->addTab(QStringLiteral("全部"));
  for (const QString& n : names) bar->addTab(n);
  // Index 0 is "全部", so a chosen name that has gone from the new list falls back to showing
  // everything.
  int keep = 0;
  for (int i = 0; i < bar->count(); ++i)
    if (bar->tabText(i) == was) keep = i;
  bar->setCurrentIndex(keep);
}

}  // namespace

TRotationPanelLists::TRotationPanelLists()
    : cdsHeadShip(PanelSet("cdsHeadShip")),
      cdsHeadShipTmp(PanelSet("cdsHeadShipTmp")),
      cdsGoodsTime(PanelSet("cdsGoodsTime")),
      cdsWorker(PanelSet("cdsWorker")),
      cdsWorkerHint(PanelSet("cdsWorkerHint")),
      cdsWorkerRoom(PanelSet("cdsWorkerRoom")) {}

// Defaulted here and not in the header, because unique_ptr needs the full TClientDataSet to delete
// it and the header only declares that class forward.
TRotationPanelLists::~TRotationPanelLists() = default;

// Works in two lookups: the technician's F_ARCHIVESID gives a room id from cdsWorker, and that id
// gives the room's name from cdsWorkerRoom. The choice is compared by name because the tab bar
// hands over only its text.
bool IsInSelectedWorkerRoom(const TRotationPanelLists& l, const QString& selected, const QString& workerID) {
  TClientDataSet* rooms = l.cdsWorkerRoom.get();
  // This test comes before any lookup, so a board without room data shows all technicians rather
  // than none.
  if (!IsOpen(rooms) || rooms->RecordCount() == 0 || selected.trimmed() == u"全部") return true;
  TClientDataSet* workers = l.cdsWorker.get();
  if (!IsOpen(workers)) return false;
  const Variant room = workers->Lookup(QStringLiteral("F_ARCHIVESID"), Variant(workerID), QStringLiteral("F_WORKERROOMID"));
  if (room.isEmptyOrNull() || room.toString().isEmpty()) return false;
  const Variant name = rooms->Lookup(QStringLiteral("F_ID"), room, QStringLiteral("F_NAME"));
  if (name.isEmptyOrNull()) return false;
  return name.toString().trimmed() == selected.trimmed();
}

// Builds the controls and wires them; no queue data is read here and the first DrawGrid fills the
// grid. FPanelLists is made first because the later handlers and DrawGrid dereference it without a
// test. The two tab bars are created on the filter board only, so other code must check Kind() or
// the pointer before it touches them.
QWidget* TRoomBoardForm::SetupRotationPanel() {
  using namespace RotationPanel;
  FPanelLists = std::make_unique<TRotationPanelLists>();
  pnlWorkerQueue = new QWidget(this);
  pnlWorkerQueue->setObjectName(QStringLiteral("pnlWorkerQueue"));
  auto* grid = new QGridLayout(pnlWorkerQueue);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  advsgMain = new TRotationGrid(pnlWorkerQueue);
  // Whether the clock message fits in the legend depends on the grid's width, so the choice
  // between legend and label is made again on each change of width.
  advsgMain->WidthChanged = [this] { ShowClockLine(); };
  grid->addWidget(advsgMain, 1, 1);
  if (Kind() == TRoomBoardKind::Filter) {
    ctcHeadShip = new QTabBar(pnlWorkerQueue);
    ctcHeadShip->setObjectName(QStringLiteral("ctcHeadShip"));
    tsWorkerRoom = new QTabBar(pnlWorkerQueue);
    tsWorkerRoom->setObjectName(QStringLiteral("tsWorkerRoom"));
    tsWorkerRoom->setShape(QTabBar::RoundedWest);
    grid->addWidget(ctcHeadShip, 0, 1);
    grid->addWidget(tsWorkerRoom, 1, 0, Qt::AlignTop);
    // Both bars stay hidden until DrawGrid gets past its early returns and shows them.
    ctcHeadShip->hide();
    tsWorkerRoom->hide();
    connect(ctcHeadShip, &QTabBar::currentChanged, this, [this](int) { ApplyWorkerQueueFilter(); });
    // QTabBar emits tabBarClicked before it changes the current tab, so the index is set by hand
    // first; otherwise ApplyWorkerQueueFilter would read the room chosen before. A click beside
    // the tabs gives -1 and leaves the choice alone. Unlike currentChanged, this also applies the
    // filter again when the chosen room is clicked once more.
    connect(tsWorkerRoom, &QTabBar::tabBarClicked, this, [this](int i) {
      if (i >= 0) tsWorkerRoom->setCurrentIndex(i);
      ApplyWorkerQueueFilter();
    });
  }

  pmWorkerQueue = new QMenu(this);
  pmWorkerQueue->setObjectName(QStringLiteral("pmWorkerQueue"));
  QMenu* modes = pmWorkerQueue->addMenu(QStringLiteral("员工排钟显示方式"));
  modes->setObjectName(QStringLiteral("pmmiWorkerQueueShowType"));
  modes->menuAction()->setObjectName(QStringLiteral("pmmiWorkerQueueShowType"));
  auto* group = new QActionGroup(modes);
  // The position in this array is the mode number given to SetGridShowWorkerType, so the order has
  // to stay that of the mode table in the layout code.
  const char16_t* const captions[] = {u"当前顺序(动态)", u"根据工号(固定)", u"原始队列", u"即将下钟"};
  for (int m = 0; m < 4; ++m) {
    QAction* a = modes->addAction(QString::fromUtf16(captions[m]));
    // SetGridShowWorkerType finds the item again by this object name when the mode is changed from
    // a grid caption.
    a->setObjectName(ModeMenuItem(m));
    a->setCheckable(true);
    a->setChecked(m == 0);
    // An action group is exclusive by default, so checking one mode unchecks the one before it.
    group->addAction(a);
    connect(a, &QAction::triggered, this, [this, m] { SetGridShowWorkerType(m, false); });
  }
  // The technician operations add their items to pmWorkerQueue, acting on
  // PressedWorker().
  QAction* queue = pmWorkerQueue->addAction(QStringLiteral("员工排钟"));
  queue->setObjectName(QStringLiteral("pmiWorkerQueue"));
  connect(queue, &QAction::triggered, this, [this] {
    QString refusal;
    // The right is checked at each click and not when the menu is built; a refusal shows its
    // reason and leaves the queue form closed.
    if (!CheckPopedom(UserPopedom, 31, refusal)) {
      AppMessageBox(refusal, AppCaption, MB::ICONINFORMATION);
      return;
    }
    ShowModalForm(BoardWorkerQueueForm, this);
    // The queue may have been changed in the form, so the board's data is loaded again once the
    // modal form returns.
    LoadDataSource();
  });
  // A callback rather than a value: the pressed cell changes with each press, long after the menu
  // is built, and PressedWorker() reads FromCol and FromRow at the moment of the call.
  const auto pressed = [this] { return PressedWorker(); };
  AddWorkerStateMenuItems(*this, pmWorkerQueue, pressed);
  AddClockWorkerMenuItems(*this, pmWorkerQueue, pressed);
  AddDutyWorkerMenuItems(*this, pmWorkerQueue, pressed);
  AddCallWorkerMenuItems(*this, pmWorkerQueue, pressed);
  AddRestartSmartWorkerMenuItems(*this, pmWorkerQueue, pressed);
  ApplyWorkerQueueParameters(*this, pmWorkerQueue);
  // The items in the menu's order whatever added them, also those added later.
  ArrangeWorkerMenu(pmWorkerQueue);
  // Arranged again at each opening, as items may have been added since the menu was built.
  connect(pmWorkerQueue, &QMenu::aboutToShow, this, [this] { ArrangeWorkerMenu(pmWorkerQueue); });

  tmrDoubleClick = new QTimer(this);
  tmrDoubleClick->setObjectName(QStringLiteral("tmrDoubleClick"));
  // Single shot, as one run of this timer decides one click; a further click restarts it.
  tmrDoubleClick->setSingleShot(true);
  tmrSearchWorker = new QTimer(this);
  tmrSearchWorker->setObjectName(QStringLiteral("tmrSearchWorker"));
  tmrSearchWorker->setInterval(int(TWorkerSearch::Interval));
  connect(tmrDoubleClick, &QTimer::timeout, this, [this] { GridClickTimer(); });
  connect(tmrSearchWorker, &QTimer::timeout, this, [this] {
    // Tick gives nothing while keys are still coming in. Once it gives the number, the timer is
    // stopped before the search, so the same number isn't searched again and the next key starts a
    // new one.
    if (const auto n = FWorkerSearch.Tick(BoardTickCount())) {
      tmrSearchWorker->stop();
      SearchWorker(*n);
    }
  });

  // Asked by the grid for a cell's look, with no colours stored in the layout: a change in
  // cdsSelectWorker therefore shows after a plain repaint, without a new Build.
  advsgMain->CellLook = [this](int col, int row) {
    const TPanelWorker* w = FPanelLayout.WorkerAt(col, row);
    if (!w) return TCellLook();
    TClientDataSet* sel = FData->cdsSelectWorker.get();
    // Both fields are needed, because the same technician can stand in the blocks of several
    // headships and each selected row marks one of them.
    const bool selected = IsOpen(sel) && sel->RecordCount() > 0 &&
                          sel->Locate(QStringLiteral("F_WORKERID;F_HEADSHIPID"),
                                      std::vector<Variant>{Variant(w->WorkerID), Variant(w->HeadShipID)});
    // The mark for a technician without a shift applies only in state 1; in other states the state
    // colour stays visible.
    return WorkerCellLook(w->WorkerState, w->Sex, selected,
                          w->WorkerState == 1 && FPanelLayout.NoScheduleWorkers().contains(w->WorkerID),
                          FPanelLayout.AbnormalWorkers().contains(w->WorkerID));
  };
  connect(advsgMain, &TRotationGrid::CellPressed, this, &TRoomBoardForm::GridPressed);
  connect(advsgMain, &TRotationGrid::CellReleased, this, &TRoomBoardForm::GridReleased);
  connect(advsgMain, &TRotationGrid::MovedTo, this, &TRoomBoardForm::GridMoved);
  connect(advsgMain, &TRotationGrid::KeyTyped, this, &TRoomBoardForm::GridKey);
  // A click isn't acted on at once. It starts a wait of one double click interval, and a double
  // click within it sets DoubleClicked; GridClickTimer then runs one of the two actions, not both.
  connect(advsgMain, &TRotationGrid::CellClicked, this,
          [this] { tmrDoubleClick->start(QApplication::doubleClickInterval()); });
  connect(advsgMain, &TRotationGrid::CellDoubleClicked, this, [this] { DoubleClicked = true; });
  connect(advsgMain, &TRotationGrid::Left, this, [] { QToolTip::hideText(); });
  IsGridShowTurns = ShopParameterCopy().IsGridShowTurns;
  return pnlWorkerQueue;
}

// Turns the loaded queue into the visible grid. The order matters: base lists, options, queue
// index, Build, legend, SetLayout, and last the clock line and height, which depend on what the
// grid now holds. It can be called at any time after SetupRotationPanel, since a hidden form or a
// busy filter board just returns.
void TRoomBoardForm::DrawGrid() {
  using namespace RotationPanel;
  if (!isVisible()) return;
  const bool filter = Kind() == TRoomBoardKind::Filter;
  if (filter && IsBusy) return;
  // The base lists are loaded on first need, and tried again at each draw while the headship list
  // is closed or empty, for instance after a draw during a reconnect.
  if (!IsOpen(FPanelLists->cdsHeadShipTmp.get()) || FPanelLists->cdsHeadShipTmp->RecordCount() == 0) LoadBoardBaseLists();
  if (filter) {
    ctcHeadShip->show();
    tsWorkerRoom->show();
  }
  const TShopWorkerQueueParameter& s = FData->Shop;
  const int colWidth = s.DefaultColWidth > 0 ? s.DefaultColWidth : kPanelColWidth;
  const int rowHeight = s.DefaultRowHeight > 0 ? s.DefaultRowHeight : kPanelRowHeight;
  // Columns are counted from the width of the screen and not of the panel, so resizing the form
  // doesn't move technicians to other cells. The form's width serves only when there is no screen.
  const int screenWidth = screen() ? screen()->geometry().width() : width();
  TPanelOptions o;
  // With a single headship chosen no width is reserved for the headship column. On a 1920 pixel
  // screen with 60 pixel columns that gives (1920 - 0 - 60) / 60 = 31 technicians a row.
  if (filter)
    o.PerRow = PerRow(screenWidth, WorkerQueueFilter.IsSingleHeadship ? 0 : TPanelLayout::HeadColWidth, colWidth, 1);
  else
    o.PerRow = PerRow(screenWidth, TPanelLayout::HeadColWidth, colWidth, s.OneRowsWorkerAmount);
  o.Mode = GridShowWorkerType;
  o.IsUseWorkerQueue = s.IsUseWorkerQueue;
  o.DrawWokerModel = s.DrawWokerModel;
  o.WorkerQueueType = s.WorkerQueueType;
  o.IsGridShowFlag = s.IsGridShowFlag;
  o.IsGridShowSchedule = s.IsGridShowSchedule;
  o.IsGridShowTurns = IsGridShowTurns;
  o.IsAutoDisposeSchedule = s.IsAutoDisposeSchedule;
  o.IsUseStopClock = s.IsUseStopClock;
  if (filter && WorkerQueueFilter.IsSingleHeadship) o.SingleHeadShipName = WorkerQueueFilter.SelectedHeadShipName;
  // The room name is copied into the callback, while the lists are read through this form when
  // Build calls it. Left unset, the callback means no room test at all.
  if (filter && WorkerQueueFilter.IsSingleWorkerRoom)
    o.InSelectedWorkerRoom = [this, room = WorkerQueueFilter.SelectedWorkerRoomName](const QString& id) {
      return IsInSelectedWorkerRoom(*FPanelLists, room, id);
    };
  TPanelSources src;
  src.Queue = FData->cdsVWorkerQueue.get();
  src.HeadShips = FPanelLists->cdsHeadShipTmp.get();
  src.NoSchedule = FData->cdsCurDayNOSchedule.get();
  src.StopClock = FData->cdsVConsumeStateStopClockOnly.get();
  src.Abnormal = FData->cdsAbnormalWorkerQueue.get();
  src.Schedule = CdsDSSM ? CdsDSSM->cdsSchedule() : nullptr;
  // Must come before Build, which walks the queue in its present order; in the modes that number
  // technicians by a running counter this order decides their cells.
  ApplyModeIndex(src.Queue, GridShowWorkerType);
  FPanelLayout.Build(o, src);

  // Taken after Build, because Build fills NoScheduleWorkers() and the legend shows its size.
  TLegendCounts c{FData->FreeCount, FData->WorkCount, FData->RestCount, FData->LeaveCount, FData->StopCount,
                  FData->DestineCount, FData->ApproachingTheOffDutyTimeCount, int(FPanelLayout.NoScheduleWorkers().size()),
                  FData->FCLOCKMsg};
  // Painting is held back so the new legend and the new layout appear together, without a frame
  // that mixes new and old.
  if (filter) advsgMain->setUpdatesEnabled(false);
  advsgMain->Legend = LegendItems(c, s.IsUseWorkerQueue, s.IsDestineCombineWorkerQueue,
                                  s.IsWorkedByApproachingTheOffDutyTime, filter);
  advsgMain->SetLayout(&FPanelLayout, colWidth, rowHeight);
  if (filter) advsgMain->setUpdatesEnabled(true);
  ShowClockLine();
  // The panel shows every row, up to two fifths of the board.
  const int wanted = advsgMain->ContentHeight() + 2 * advsgMain->frameWidth() +
                     (ctcHeadShip ? ctcHeadShip->sizeHint().height() : 0);
  // The limit is two fifths of the form's height but at least 120. With a height of 900 and 500
  // wanted, the minimum becomes 360; with a height of 200 the limit is 120 and not 80.
  pnlWorkerQueue->setMinimumHeight(std::min(wanted, std::max(120, height() * 2 / 5)));
  advsgMain->viewport()->update();
}

// The clock message has two possible places: when the legend line has room for it the label is
// emptied and hidden, otherwise the label carries it. A blank message hides the label too.
void TRoomBoardForm::ShowClockLine() {
  const bool fits = advsgMain->LegendLineFits();
  lblClockCount->setText(fits ? QString() : FData->FCLOCKMsg.trimmed());
  lblClockCount->setVisible(!lblClockCount->text().isEmpty());
}

// Returns an empty string for an empty or unknown name and when the headships aren't loaded.
QString TRoomBoardForm::GetIDByHeadShipName(const QString& name) const {
  using namespace RotationPanel;
  TClientDataSet* heads = FPanelLists->cdsHeadShipTmp.get();
  if (name.isEmpty() || !IsOpen(heads)) return QString();
  // A filter on the list could hide the headship looked for, so it is lifted for the lookup and
  // put back as it was.
  const bool filtered = heads->Filtered();
  if (filtered) heads->SetFiltered(false);
  const Variant id = heads->Lookup(QStringLiteral("F_NAME"), Variant(name), QStringLiteral("F_ID"));
  if (filtered) heads->SetFiltered(true);
  return id.isEmptyOrNull() ? QString() : id.toString();
}

// The headship is found through the caption in column 0. A block's caption spans all its rows, so
// Text() gives the same caption for each row of the block. The column argument isn't used.
QString TRoomBoardForm::GetRowHeadShipID(int, int row) const {
  using namespace RotationPanel;
  QString caption = FPanelLayout.Text(0, row);
  // With DrawWokerModel 1 the caption is the headship's name plus one character for the sex, so
  // "技师女" is cut to "技师" before the lookup.
  if (FData->Shop.DrawWokerModel == 1) caption.chop(1);
  return GetIDByHeadShipName(caption);
}

// Copies the shared lists into the panel's own sets, so that the index and filter set here don't
// disturb other users of the shared ones. During a reconnect or without CdsDSSM it leaves the
// present lists as they are.
void TRoomBoardForm::LoadBoardBaseLists() {
  using namespace RotationPanel;
  if (ReconnectCount.load() != 0 || !CdsDSSM) return;
  TRotationPanelLists& l = *FPanelLists;
  CopyPanelList(CdsDSSM->cdsHeadShip(), l.cdsHeadShip.get());
  CopyPanelList(l.cdsHeadShip.get(), l.cdsHeadShipTmp.get());
  TClientDataSet* tmp = l.cdsHeadShipTmp.get();
  // The block order of the panel follows this index, because Build walks cdsHeadShipTmp row by
  // row. Without the field the headships stay in the order they were loaded.
  if (IsOpen(tmp) && tmp->FindField(QStringLiteral("F_ORDERINDEX"))) {
    tmp->AddIndex(QStringLiteral("AscRecord"), QStringLiteral("F_ORDERINDEX"));
    tmp->SetIndexName(QStringLiteral("AscRecord"));
  }
  CopyPanelList(CdsDSSM->cdsGoodsTime(), l.cdsGoodsTime.get());
  if (Kind() == TRoomBoardKind::Filter) {
    CopyPanelList(CdsDSSM->cdsWorker(), l.cdsWorker.get());
    CopyPanelList(CdsDSSM->cdsWorker(), l.cdsWorkerHint.get());
    CopyPanelList(CdsDSSM->cdsWorkerRoom(), l.cdsWorkerRoom.get());
    TClientDataSet* rooms = l.cdsWorkerRoom.get();
    // The room list is narrowed to the current shop before FillPanelTabs, which makes one tab for
    // each row it sees.
    if (IsOpen(rooms) && rooms->FindField(QStringLiteral("F_SHOPID"))) {
      rooms->SetFilter(QStringLiteral("F_SHOPID=") + QuotedFilterText(CurrentShopID));
      rooms->SetFiltered(true);
    }
    FillPanelTabs();
  }
  // An optional hook, called last so that its receiver finds all lists filled.
  if (OnBaseListsLoaded) OnBaseListsLoaded();
}

// The tab texts are the plain names from the lists, because ApplyWorkerQueueFilter reads the text
// back as the filter value; a decorated caption would match no row.
void TRoomBoardForm::FillPanelTabs() {
  using namespace RotationPanel;
  QStringList heads, rooms;
  EachRow(FPanelLists->cdsHeadShipTmp.get(), [&] { heads << Text(FPanelLists->cdsHeadShipTmp.get(), QStringLiteral("F_NAME")); });
  EachRow(FPanelLists->cdsWorkerRoom.get(), [&] { rooms << Text(FPanelLists->cdsWorkerRoom.get(), QStringLiteral("F_NAME")); });
  SetPanelTabs(ctcHeadShip, heads);
  SetPanelTabs(tsWorkerRoom, rooms);
}

// Reads both tab bars into WorkerQueueFilter and redraws. The redraw waits for an open queue, so
// tabs can be used before data has arrived; the choice is kept for the next draw.
void TRoomBoardForm::ApplyWorkerQueueFilter() {
  using namespace RotationPanel;
  const auto choose = [](QTabBar* bar, bool& single, QString& name) {
    const int i = bar->currentIndex();
    single = i >= 0 && bar->tabText(i) != u"全部";
    // With "全部" the old name stays in the field, so readers must look at the IsSingle flag before
    // the name, as DrawGrid does.
    if (single) name = bar->tabText(i);
  };
  choose(ctcHeadShip, WorkerQueueFilter.IsSingleHeadship, WorkerQueueFilter.SelectedHeadShipName);
  choose(tsWorkerRoom, WorkerQueueFilter.IsSingleWorkerRoom, WorkerQueueFilter.SelectedWorkerRoomName);
  if (IsOpen(FData->cdsVWorkerQueue.get())) DrawGrid();
}

// Names the technician in the cell of the last press. A cell outside the technicians' area or an
// empty one gives a default target, which callers have to test with IsValid().
TBoardWorkerTarget TRoomBoardForm::PressedWorker() const {
  using namespace RotationPanel;
  TBoardWorkerTarget t;
  if (!FPanelLayout.IsWorkerCell(FromCol, FromRow)) return t;
  const QString text = FPanelLayout.Text(FromCol, FromRow);
  if (text.isEmpty()) return t;
  // The last character of a cell's text is its state mark, present even when it is a blank: "108点"
  // and "108 " both give "108".
  t.ShowWorkerID = text.chopped(1);
  t.WorkerID = GetWorkerArchivesID(t.ShowWorkerID);
  // When the shown number can't be resolved, the id that Build stored with the cell is used.
  if (t.WorkerID.isEmpty())
    if (const TPanelWorker* w = FPanelLayout.WorkerAt(FromCol, FromRow)) t.WorkerID = w->WorkerID;
  t.HeadShipID = GetRowHeadShipID(0, FromRow);
  return t;
}

void TRoomBoardForm::SetGridShowWorkerType(int mode, bool fromCaption) {
  using namespace RotationPanel;
  if (mode < 0 || mode > 3) return;
  GridShowWorkerType = mode;
  ApplyModeIndex(FData->cdsVWorkerQueue.get(), mode);
  // setChecked emits toggled and not triggered, so the menu item doesn't call this method a second
  // time.
  if (auto* a = pmWorkerQueue->findChild<QAction*>(ModeMenuItem(mode))) a->setChecked(true);
  // A change through a grid caption also drops the selected technicians; a change through the menu
  // keeps them.
  if (fromCaption && IsOpen(FData->cdsSelectWorker.get())) FData->cdsSelectWorker->EmptyDataSet();
  DrawGrid();
}

// Remembers the pressed cell, on which click, drag and menu all act later. IsDrag is set only over
// a technician, and means a press that may still become a drag.
void TRoomBoardForm::GridPressed(int col, int row, Qt::MouseButton button, bool second) {
  using namespace RotationPanel;
  IsDrag = false;
  // A position outside the cells (-1) becomes 0, the headship column or the head row, where
  // IsWorkerCell is false.
  FromCol = std::max(0, col);
  FromRow = std::max(0, row);
  advsgMain->setFocus();
  if (FPanelLayout.IsWorkerCell(FromCol, FromRow) && !FPanelLayout.Text(FromCol, FromRow).isEmpty()) {
    // The second press of a double click leaves IsDrag false, so it can neither start a drag nor
    // open the menu on release.
    if (second) return;
    // The button decides the kind of drag: the left one carries a turn technician, any other a
    // named one.
    IsWorkerNamed = button != Qt::LeftButton;
    IsDrag = true;
    return;
  }
  // Away from a technician the menu opens at the press. Over one it waits for GridReleased,
  // because a right press there can still turn into a drag.
  if (button == Qt::RightButton && FData->Shop.IsUseWorkerQueue) pmWorkerQueue->popup(QCursor::pos());
}

void TRoomBoardForm::GridReleased(Qt::MouseButton button) {
  using namespace RotationPanel;
  // IsDrag is still set only if the pointer hasn't left the pressed cell, so a drag that has begun
  // doesn't end in the menu.
  if (!IsDrag) return;
  IsDrag = false;
  if (button == Qt::RightButton && FData->Shop.IsUseWorkerQueue) pmWorkerQueue->popup(QCursor::pos());
}

void TRoomBoardForm::GridMoved(int col, int row) {
  using namespace RotationPanel;
  if (!IsDrag || (col == FromCol && row == FromRow)) return;
  // Cleared before the drag starts: one press gives at most one drag, and exec() below runs its
  // own event loop in which further moves could arrive.
  IsDrag = false;
  const TBoardWorkerDrag payload{PressedWorker(), IsWorkerNamed};
  if (!payload.Worker.IsValid()) return;
  // When this hook is set it takes the payload in place of the QDrag.
  if (WorkerDragStarter) {
    WorkerDragStarter(payload);
    return;
  }
  // Not deleted here: Qt disposes of a QDrag itself after exec().
  auto* drag = new QDrag(advsgMain);
  drag->setMimeData(NewWorkerDragData(payload));
  // The drag cursor of a named ("Cur_DIAN") or a turn ("CUR_LUN") technician;
  // the drag puts the cursor before it back at its end.
  drag->setDragCursor(WorkerDragCursor(IsWorkerNamed), Qt::MoveAction);
  drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

// Enter opens the command box, ASCII letters and digits feed the technician search, and any other
// key is ignored so that Qt passes it on to the parent.
void TRoomBoardForm::GridKey(QKeyEvent* e) {
  using namespace RotationPanel;
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    if (pnlCommand) pnlCommand->Open();
    e->accept();
    return;
  }
  const QString text = e->text();
  const QChar c = text.size() == 1 ? HalfWidth(text[0]) : QChar();
  const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
  // isDigit() also accepts digits of other scripts, hence the limit of 128. Full-width input has
  // already been brought to half width.
  if (!c.isNull() && (c.isDigit() || letter) && c.unicode() < 128) {
    // Key() returns true only for the first character of a number. Later ones don't restart the
    // timer; they just move the time from which the quiet period is measured.
    if (FWorkerSearch.Key(c, BoardTickCount(), tmrSearchWorker->isActive())) tmrSearchWorker->start();
    e->accept();
    return;
  }
  e->ignore();
}

// Finds a typed number in the queue, shows the technician's state and selects him on the panel. An
// unknown number, or a technician not in the queue, changes nothing.
void TRoomBoardForm::SearchWorker(const QString& number) {
  using namespace RotationPanel;
  TClientDataSet* all = FData->cdsVWorkerQueueTmp.get();
  if (number.isEmpty() || !IsOpen(all)) return;
  QString id = GetWorkerArchivesID(number);
  if (id.isEmpty()) {
    // The shared technician list not loaded: the queue's own numbers.
    const Variant v = all->Lookup(QStringLiteral("F_ShowWORKERID"), Variant(number), QStringLiteral("F_WORKERID"));
    if (!v.isEmptyOrNull()) id = v.toString();
  }
  if (id.isEmpty() || all->Lookup(QStringLiteral("F_WORKERID"), Variant(id), QStringLiteral("F_WORKERID")).isEmptyOrNull())
    return;
  {
    // The block ends the pause as soon as the hint call returns, before the selection is rebuilt.
    TBoardTimerPause pause(*this);
    TBoardWorkerTarget t;
    t.ShowWorkerID = number;
    t.WorkerID = id;
    if (ShowWorkerStateHint) ShowWorkerStateHint(t);
  }
  TClientDataSet* sel = FData->cdsSelectWorker.get();
  sel->SetFiltered(false);
  sel->EmptyDataSet();
  TClientDataSet* heads = FPanelLists->cdsHeadShipTmp.get();
  // One row is written for each headship, since the cell look asks for technician and headship
  // together. With three headships the technician gets three rows and is marked in whichever block
  // he stands.
  EachRow(heads, [&] {
    sel->Append();
    Set(sel, QStringLiteral("F_WORKERID"), id);
    Set(sel, QStringLiteral("F_HEADSHIPID"), Text(heads, QStringLiteral("F_ID")));
    Set(sel, QStringLiteral("F_SEX"), QString());
    Set(sel, QStringLiteral("F_CONSUMEWORKERID"), QStringLiteral("-1"));
    SetInt(sel, QStringLiteral("F_ISNAMED"), 0);
    SetInt(sel, QStringLiteral("F_ISAUTO"), 1);
    sel->Post();
  });
  DrawGrid();
}

void TRoomBoardForm::GridClickTimer() {
  using namespace RotationPanel;
  tmrDoubleClick->stop();
  if (DoubleClicked) {
    // Reset before the action, so that the next click starts as a single one.
    DoubleClicked = false;
    GridDoubleClick();
  } else {
    GridSingleClick();
  }
}

// Opens the change of technician for someone with exactly one running line. The lines set is
// borrowed for the count and gets its filter back before any message or form appears, as those may
// let other code read it.
void TRoomBoardForm::GridDoubleClick() {
  using namespace RotationPanel;
  if (!CheckShop()) return;
  const TBoardWorkerTarget t = PressedWorker();
  TClientDataSet* lines = FData->cdsVConsumeStateTmp.get();
  if (!t.IsValid() || !IsOpen(lines)) return;
  const QString oldFilter = lines->Filter();
  const bool oldFiltered = lines->Filtered();
  int n = 0;
  QString lineHeadShip;
  try {
    // Counts the lines that have started and not ended for this technician.
    lines->SetFilter(QStringLiteral("F_ENDDATETIME is null and F_STARTTIMES > 0 and F_WORKERID = ") + QuotedFilterText(t.WorkerID));
    lines->SetFiltered(true);
    n = lines->RecordCount();
    if (n > 0) {
      lines->First();
      lineHeadShip = Text(lines, QStringLiteral("F_HEADSHIPID"));
    }
  } catch (const std::exception&) {
    // A failing filter counts as no running line, so the method puts the filter back and returns
    // without a message.
    n = 0;
  }
  // Filtering is off while the old text goes back, and only then is the old on or off state
  // restored.
  lines->SetFiltered(false);
  try {
    lines->SetFilter(oldFilter);
  } catch (...) {
  }
  lines->SetFiltered(oldFiltered);
  if (n == 0) return;
  TClientDataSet* stopped = FData->cdsVConsumeStateStopClockOnly.get();
  // This right works in reverse: having 268 in the user's rights forbids the change.
  if (HasPopedomIn(UserPopedom, 268)) {
    AppMessageBox(QStringLiteral("对不起!您[不允许录单改员工]，请检查!"), AppCaption, MB::ICONINFORMATION);
  } else if (IsOpen(stopped) &&
             !stopped->Lookup(QStringLiteral("F_WORKERID"), Variant(t.WorkerID), QStringLiteral("F_WORKERID")).isEmptyOrNull()) {
    // The stop clock is checked before the number of lines, so a stopped technician gets this
    // message even with several lines running.
    AppMessageBox(t.ShowWorkerID + QStringLiteral("当前正处于停钟状态,请先结束停钟！"), AppCaption, MB::ICONINFORMATION);
  } else if (n == 1) {
    TBoardTimerPause pause(*this);
    ShowChangeWorker(*this, t.ShowWorkerID, lineHeadShip);
  } else {
    AppMessageBox(QStringLiteral("请您输入的退钟员工存在同时多项目上钟, 请手工处理！"), AppCaption, MB::ICONINFORMATION);
  }
}

void TRoomBoardForm::GridSingleClick() {
  using namespace RotationPanel;
  QToolTip::hideText();
  HideStateHint();
  const QString text = FPanelLayout.Text(FromCol, FromRow);
  // Columns 1 to 4 of the head row are the mode captions: a click in column 3 chooses mode 2. An
  // empty text means the caption isn't there.
  if (FromRow == 0 && FromCol >= 1 && FromCol <= 4 && FPanelLayout.HasModeCaptions() && !text.isEmpty()) {
    if (IsOpen(FData->cdsVWorkerQueue.get())) SetGridShowWorkerType(FromCol - 1, true);
    return;
  }
  if (!FPanelLayout.IsWorkerCell(FromCol, FromRow)) return;
  if (!text.isEmpty()) {
    const TBoardWorkerTarget t = PressedWorker();
    {
      // The pause covers only the hint call, not the tooltip below.
      TBoardTimerPause pause(*this);
      if (ShowWorkerStateHint) ShowWorkerStateHint(t);
    }
    TClientDataSet* hint = FPanelLists->cdsWorkerHint.get();
    if (Kind() == TRoomBoardKind::Filter && IsOpen(hint) && hint->Locate(QStringLiteral("F_ARCHIVESID"), Variant(t.WorkerID))) {
      const QString tip = QStringLiteral("职员信息") + QChar(u'\n') + QStringLiteral("姓名:") + Text(hint, QStringLiteral("F_NAME")) +
                          QChar(u'\n') + QStringLiteral("性别:") + Text(hint, QStringLiteral("F_SEX")) + QChar(u'\n') +
                          QStringLiteral("手机号:") + Text(hint, QStringLiteral("F_TELEPHONE"));
      QToolTip::showText(QCursor::pos(), tip, advsgMain, QRect(), 10000);
    }
  } else if (IsOpen(FData->cdsRoom.get())) {
    // A click on an empty cell applies the room filter again. The tiles are rebuilt only if that
    // changed the filter's text, which spares a rebuild at each such click.
    const QString before = FData->cdsRoom->Filter();
    ApplyRoomFilter();
    if (FData->cdsRoom->Filter() != before) BuildTiles();
  }
  TClientDataSet* sel = FData->cdsSelectWorker.get();
  // The repaint is enough to remove the marks, as the cell look reads the selection afresh; the
  // layout itself doesn't change.
  if (IsOpen(sel) && sel->RecordCount() > 0) {
    sel->EmptyDataSet();
    advsgMain->viewport()->update();
  }
}
