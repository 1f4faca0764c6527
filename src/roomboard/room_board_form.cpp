/*
 * Runs the window of a room board: it builds the controls, starts the background refresh, draws
 * its results and turns keys, clicks and timers into commands. LoadDataSource passes the refresh
 * gate, copies the settings into TRoomBoardData and a task input, and starts the task. The task's
 * messages come back through OmniEventMonitorTaskMessage, where the data object applies each one
 * and answers which parts of the window to redraw. The finish message ends the round and may start
 * the next. Commands on a bill go to the room menu, the cashier service or the module registry.
 * OpenRoomStateBoard at the end picks, creates and shows the board.
 */
#include "roomboard/room_board_form.h"

#include <algorithm>
#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/key_preview.h"
#include "foundation/module_registry.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/lock_form.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/shared/system_parameter_loader.h"
#include "foundation/shared/wexo_background_worker.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_logger.h"
#include "platform/background_task.h"
#include "platform/client_data_set.h"
#include "platform/data_stamp.h"
#include "platform/ini_file.h"
#include "platform/message_box_host.h"
#include "proxies/frontdesk/destine_rule_client.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "roomboard/board_command_box.h"
#include "roomboard/board_consume_grid.h"
#include "foundation/board_fields.h"
#include "roomboard/board_note_panel.h"
#include "roomboard/board_worker_ops.h"
#include "roomboard/prior_queue_page.h"
#include "roomboard/room_board_cashier.h"
#include "roomboard/room_board_filter.h"
#include "roomboard/room_devices.h"
#include "roomboard/room_display_settings.h"
#include "roomboard/room_menu.h"
#include "roomboard/room_state_form.h"
#include "roomboard/room_state_with_filter_form.h"
#include "roomboard/rotation_grid.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/ds_connection.h"
#include "serverlink/dssm_fields.h"

using namespace BoardFields;

// OpenRoomStateBoard creates a board only while its pointer is null and otherwise shows the
// existing one. Boards delete themselves on close, so the pointer has to be null again before the
// next opening.
TRoomStateForm* RoomStateForm = nullptr;
TRoomStateWithFilterForm* RoomStateWithFilterForm = nullptr;

namespace {

// The windows whose showing pauses the board's timer.
bool BlockingWindowShowing() {
  // Compares class names as text, so the board needs no header of those windows. The match is
  // exact: a window of a derived class with its own meta object, or a renamed class, does not
  // pause the board.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    const char* name = w->metaObject()->className();
    if (w->isVisible() && (qstrcmp(name, "TCashForm") == 0 || qstrcmp(name, "TReceiveBrowseForm") == 0 ||
                           qstrcmp(name, "TClientBrowseForm") == 0))
      return true;
  }
  return false;
}

QPushButton* Button(const char* name, const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setAutoDefault(false);  // Enter belongs to the tile list
  return b;
}

QLabel* Label(const char* name, const QString& caption, QWidget* parent) {
  auto* l = new QLabel(caption, parent);
  l->setObjectName(QString::fromLatin1(name));
  return l;
}

// Runs a command when the left button is released over the watched label.
class TLabelClick : public QObject {
 public:
  // Passing the watched label as the parent ties the filter's life to it. Mouse events of other
  // buttons go on to the label.
  TLabelClick(QObject* aParent, std::function<void()> aClick) : QObject(aParent), FClick(std::move(aClick)) {}
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override {
    const auto type = aEvent->type();
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) &&
        static_cast<QMouseEvent*>(aEvent)->button() == Qt::LeftButton) {
      if (type == QEvent::MouseButtonRelease) FClick();
      return true;  // the press is taken, so that the release comes here
    }
    return QObject::eventFilter(aWatched, aEvent);
  }

 private:
  std::function<void()> FClick;
};

QString RoomStateIniPath() { return WexoAppPath() + QStringLiteral("/GridIni/RoomState.ini"); }

std::optional<TDateTime> ParseTime(const QString& text) {
  // The text must match this pattern exactly. An empty or differently written time gives no value
  // rather than a wrong one.
  const QDateTime d = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  if (!d.isValid()) return std::nullopt;
  return TDateTime::fromQDateTime(d);
}

}  // namespace

quint32 BoardTickCount() {
  // Counts milliseconds from the first call, not from the start of the system. The 32-bit result
  // wraps after about 49.7 days. Differences of two quint32 values stay right across the wrap, so
  // callers should subtract ticks and not compare them.
  static QElapsedTimer timer;
  if (!timer.isValid()) timer.start();
  return quint32(timer.elapsed());
}

QChar HalfWidth(QChar c) {
  if (c.unicode() == 0x3000) return QLatin1Char(' ');
  // The full-width forms run in the same order as ASCII from '!' on. The full-width plus U+FF0B
  // gives 0xFF0B - 0xFF01 + 0x21 = 0x2B, which is '+', so the board's keys also work with an input
  // method in full-width mode.
  if (c.unicode() >= 0xFF01 && c.unicode() <= 0xFF5E) return QChar(char16_t(c.unicode() - 0xFF01 + 0x21));
  return c;
}

QString ReadTypedNumber(const std::vector<std::pair<quint32, QChar>>& keys, bool& cardRead) {
  cardRead = false;
  if (keys.empty()) return QString();
  QString n(keys.back().second);
  quint32 reference = keys.back().first;
  // Walks back from the newest key and stops at the first pause over 150 ms, so digits typed
  // earlier stay out. With 9 at 100, 1 at 1000, 2 at 1040 and 3 at 1080 the gaps are 40, 40 and
  // 900, and the answer is "123".
  for (int i = int(keys.size()) - 2; i >= 0; --i) {
    const quint32 gap = reference - keys[size_t(i)].first;
    // Only the gap between the last two keys tells a card reader from a hand: up to 80 ms counts
    // as a card. A gap of 100 ms still joins the digits but leaves cardRead false, and so does a
    // single key.
    if (i == int(keys.size()) - 2) cardRead = gap <= 80;
    if (gap > 150) break;
    n.prepend(keys[size_t(i)].second);
    reference = keys[size_t(i)].first;
  }
  return n;
}

TRoomBoardForm::TRoomBoardForm(TRoomBoardKind kind, QWidget* owner)
    : TBaseForm(owner), FData(std::make_unique<TRoomBoardData>(kind)), FGate(kind) {
  // The constructor sets up only the data, the gate and the window's frame. Init creates the
  // controls and must have run before the board is used or destroyed, because the destructor reads
  // the radio buttons and check boxes to save them.
  cdsVConsumeStateHint = std::make_unique<TClientDataSet>(QStringLiteral("cdsVConsumeStateHint"));
  cdsDetineHint = std::make_unique<TClientDataSet>(QStringLiteral("cdsDetineHint"));
  cdsDestineTmp = std::make_unique<TClientDataSet>(QStringLiteral("cdsDestineTmp"));
  setWindowTitle(QStringLiteral("房态/手牌查询"));
  SetOriginCaption(windowTitle());
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  resize(1180, 760);
}

TRoomBoardForm::~TRoomBoardForm() {
  // The refresh task goes first, while the data and the controls that its messages lead to still
  // exist.
  if (BaseTask()) delete BaseTask();
  try {
    // Start-up makes the folder; one removed meanwhile is made again, as the
    // grid layouts do, so that the settings are not lost.
    QDir().mkpath(WexoAppPath() + QStringLiteral("/GridIni"));
    // Everything that may throw stays inside this try, since an exception leaving a destructor
    // would end the program. A failed save is logged and costs only the stored choices.
    TIniWriteBatch ini(RoomStateIniPath());
    ini.WriteBool(QStringLiteral("rbRoom"), QStringLiteral("Checked"), rbRoom->isChecked());
    ini.WriteBool(QStringLiteral("rbHandBrand"), QStringLiteral("Checked"), rbHandBrand->isChecked());
    ini.WriteBool(QStringLiteral("chkIsTakeFirst"), QStringLiteral("Checked"), chkIsTakeFirst->isChecked());
    ini.WriteBool(QStringLiteral("chkIsGroupID"), QStringLiteral("Checked"), chkIsGroupID->isChecked());
    ini.WriteInteger(QStringLiteral("lstHandBrandState"), QStringLiteral("EditValue"), CheckListValue(lstHandBrandState));
    // Before the first show the splitter has no size chosen by the operator, so a board that was
    // never shown leaves the stored height alone. Entry 1 is the lower pane, the rotation panel.
    if (FShownOnce && splWorkerQueue && splWorkerQueue->sizes().size() == 2)
      ini.WriteInteger(QStringLiteral("pnlWorkerQueue"), QStringLiteral("Height"), splWorkerQueue->sizes().at(1));
    ini.Commit();
  } catch (const std::exception& e) {
    TWexoLogger::Error(QStringLiteral("TRoomBoardForm: ") + QString::fromUtf8(e.what()));
  }
}

void TRoomBoardForm::Init() {
  // The order in Init matters. Controls are created first, then stored choices are restored, and
  // most signals are connected last, so that filling the shop list or checking a box from the ini
  // file does not start a refresh.
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  bbtnEdit = Button("bbtnEdit", QStringLiteral("开单/消费(+)"), this);
  bbtnFastInvoice = Button("bbtnFastInvoice", QStringLiteral("快速开单(*)"), this);
  bbtnCheckOut = Button("bbtnCheckOut", QStringLiteral("结帐(Enter)"), this);
  bbtnRefresh = Button("bbtnRefresh", QStringLiteral("刷新(&F)"), this);
  btnHandleOnlineDestine = Button("btnHandleOnlineDestine", QStringLiteral("线上预约(0)"), this);
  btnLock = Button("btnLock", QStringLiteral("锁定(Ctrl+L)"), this);
  bbtnClose = Button("bbtnClose", QStringLiteral("关闭(&R)"), this);
  bbtnInputWorker = Button("bbtnInputWorker", QStringLiteral("派工(-)"), this);
  bbtnReceiveBrowse = Button("bbtnReceiveBrowse", QStringLiteral("未结帐单(&W)"), this);
  bbtnClient = Button("bbtnClient", QStringLiteral("新增会员(&H)"), this);
  bbtnSupplement = Button("bbtnSupplement", QStringLiteral("充值续卡(&C)"), this);
  bbtnMemberAmply = Button("bbtnMemberAmply", QStringLiteral("综合信息(&Z)"), this);
  bbtnClientFind = Button("bbtnClientFind", QStringLiteral("查找会员(&F)"), this);
  btnOpenCheckout = Button("btnOpenCheckout", QStringLiteral("刷手牌(F12)"), this);
  bbtnOpenTag = Button("bbtnOpenTag", QStringLiteral("便签"), this);
  bbtnOpenTag->setToolTip(QStringLiteral("便签"));
  cxdblcehShop = new QComboBox(this);
  cxdblcehShop->setObjectName(QStringLiteral("cxdblcehShop"));
  rbRoom = new QRadioButton(QStringLiteral("房间(&R)"), this);
  rbRoom->setObjectName(QStringLiteral("rbRoom"));
  rbHandBrand = new QRadioButton(QStringLiteral("手牌(&H)"), this);
  rbHandBrand->setObjectName(QStringLiteral("rbHandBrand"));
  rbRoom->setChecked(true);
  for (QWidget* w : std::initializer_list<QWidget*>{cxdblcehShop, rbRoom, rbHandBrand, bbtnEdit, bbtnFastInvoice, bbtnCheckOut,
                                                    bbtnRefresh, btnHandleOnlineDestine, btnLock, bbtnClose})
    top->addWidget(w);
  top->addStretch(1);
  root->addLayout(top);
  // The second row: dispatch, hand-tag checkout, unpaid bills, the member windows and the note panel.
  auto* second = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{bbtnInputWorker, btnOpenCheckout, bbtnReceiveBrowse, bbtnClient, bbtnSupplement,
                                                    bbtnMemberAmply, bbtnClientFind, bbtnOpenTag})
    second->addWidget(w);
  second->addStretch(1);
  root->addLayout(second);

  auto* counters = new QHBoxLayout;
  lblAmount = Label("lblAmount", QStringLiteral("客数:0"), this);
  lblRoomFree = Label("lblRoomFree", QStringLiteral("空闲:"), this);
  lblRoomUse = Label("lblRoomUse", QStringLiteral("使用:"), this);
  lblHandBrandFree = Label("lblHandBrandFree", QStringLiteral("空闲:"), this);
  lblHandBrandUse = Label("lblHandBrandUse", QStringLiteral("使用:"), this);
  // In bath-house mode the hand-tag counters open the guest traffic window.
  for (QLabel* l : {lblHandBrandFree, lblHandBrandUse})
    l->installEventFilter(new TLabelClick(l, [this] {
      // Asks for the mode at the time of the click, because LoadDataSource replaces FData->Shop
      // with each refresh.
      if (FData->Shop.IsUseBathhouseMode) ModuleRegistry().RunCommand(QStringLiteral("pmmiEntryStatistic"), this);
    }));
  cbIsOnlyShowWait = new QCheckBox(QStringLiteral("待派工(0)"), this);
  cbIsOnlyShowWait->setObjectName(QStringLiteral("cbIsOnlyShowWait"));
  cbIsOnlyShowOverTime = new QCheckBox(QStringLiteral("未起钟(0)"), this);
  cbIsOnlyShowOverTime->setObjectName(QStringLiteral("cbIsOnlyShowOverTime"));
  lblClockCount = Label("lblClockCount", QString(), this);
  // The day's job counts wrap rather than widen the board past its screen
  // (with the queue's check boxes beside the counters).
  lblClockCount->setWordWrap(true);
  lblClockCount->hide();
  for (QWidget* w : std::initializer_list<QWidget*>{lblAmount, lblRoomFree, lblRoomUse, lblHandBrandFree, lblHandBrandUse,
                                                    cbIsOnlyShowWait, cbIsOnlyShowOverTime})
    counters->addWidget(w);
  FTopFilterArea = new QHBoxLayout;
  counters->addLayout(FTopFilterArea);
  counters->addStretch(1);
  counters->addWidget(lblClockCount);
  root->addLayout(counters);

  auto* middle = new QHBoxLayout;
  // The pages at the left: the consumption grid "上钟", then "预排".
  pgcPriorQueueWorker = new QTabWidget(this);
  pgcPriorQueueWorker->setObjectName(QStringLiteral("pgcPriorQueueWorker"));
  // The note panel gets the same minimum width, since the two take each other's place when the
  // note button is clicked.
  pgcPriorQueueWorker->setMinimumWidth(300);
  ConsumeGrid = new TBoardConsumeGrid(*this, pgcPriorQueueWorker);
  pgcPriorQueueWorker->addTab(ConsumeGrid, QStringLiteral("上钟"));
  middle->addWidget(pgcPriorQueueWorker);
  pnlTag = new TBoardNotePanel(this);
  pnlTag->setMinimumWidth(300);
  pnlTag->hide();
  middle->addWidget(pnlTag);
  // The tiles above, the rotation panel below with the command box under
  // its grid.
  auto* split = new QSplitter(Qt::Vertical, this);
  split->setObjectName(QStringLiteral("splWorkerQueue"));
  splWorkerQueue = split;
  lvRoom = new TRoomTileList(split);
  lvRoom->SetFilterBoard(Kind() == TRoomBoardKind::Filter);
  split->addWidget(lvRoom);
  auto* panel = new QWidget(split);
  auto* panelColumn = new QVBoxLayout(panel);
  panelColumn->setContentsMargins(0, 0, 0, 0);
  panelColumn->setSpacing(0);
  panelColumn->addWidget(SetupRotationPanel(), 1);
  pnlCommand = new TBoardCommandBox(*this, panel);
  pnlCommand->FocusGrid = [this] { advsgMain->setFocus(); };
  pnlCommand->LoadHeadShips();
  // The second argument tells what the first one names: 0 goes with a worker id here, 1 with a
  // room caption in the tile click below.
  ShowWorkerStateHint = [this](const TBoardWorkerTarget& aTarget) { ShowStateHint(aTarget.WorkerID, 0); };
  pnlCommand->Highlight = [this](const QString& aWorkerId, const QString&) {
    if (ShowWorkerStateHint) ShowWorkerStateHint({GetWorkerIDByArchivesID(aWorkerId), aWorkerId, QString()});
    DrawGrid();
  };
  // Fills the job titles again once the base lists have arrived; the call above can only use what
  // is there while the window is being built.
  OnBaseListsLoaded = [this] { pnlCommand->LoadHeadShips(); };
  panelColumn->addWidget(pnlCommand);
  split->addWidget(panel);
  split->setStretchFactor(0, 1);
  middle->addWidget(split, 1);
  root->addLayout(middle, 1);
  PriorQueuePage = AddPriorQueuePage(*this, pgcPriorQueueWorker);
  FFilterArea = new QVBoxLayout;
  root->addLayout(FFilterArea);
  pnlHandBrand = new QWidget(this);
  pnlHandBrand->setObjectName(QStringLiteral("pnlHandBrand"));
  auto* hand = new QHBoxLayout(pnlHandBrand);
  hand->setContentsMargins(0, 0, 0, 0);
  hand->addWidget(Label("lbl1", QStringLiteral("状态"), pnlHandBrand));
  lstHandBrandState = NewCheckList("lstHandBrandState", {QStringLiteral("空闲"), QStringLiteral("占用")}, pnlHandBrand);
  hand->addWidget(lstHandBrandState);
  chkIsTakeFirst = new QCheckBox(QStringLiteral("手牌排序是否优先显示占用"), pnlHandBrand);
  chkIsTakeFirst->setObjectName(QStringLiteral("chkIsTakeFirst"));
  chkIsGroupID = new QCheckBox(QStringLiteral("手牌排序是否优先显示团体号"), pnlHandBrand);
  chkIsGroupID->setObjectName(QStringLiteral("chkIsGroupID"));
  hand->addWidget(chkIsTakeFirst);
  hand->addWidget(chkIsGroupID);
  hand->addStretch(1);
  FFilterArea->addWidget(pnlHandBrand);
  // Hidden at first because rooms are the default listing. ShowFilterControls shows the panel when
  // hand tags are listed.
  pnlHandBrand->hide();
  lblWorkerInfo = Label("lblWorkerInfo", QString(), this);
  root->addWidget(lblWorkerInfo);

  // Both timers exist before ApplyDisplaySettings runs, because that call sets the interval of
  // Timer1. They are connected to their handlers further down.
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  tmrRoomCallColor = new QTimer(this);
  tmrRoomCallColor->setObjectName(QStringLiteral("tmrRoomCallColor"));
  tmrRoomCallColor->setInterval(750);

  ApplyDisplaySettings();

  FCurShopId = CurrentShopID;
  ApplyParameters();
  const TShopWorkerQueueParameter shop = ShopParameterCopy();
  // The rights are read once, here. The key handlers ask these buttons whether they are enabled
  // instead of checking the rights again, so disabling a button also turns off its key in TileKey.
  bbtnEdit->setEnabled(HasPopedomIn(UserPopedom, 4) || HasPopedomIn(UserPopedom, 33));
  bbtnFastInvoice->setEnabled(HasPopedomIn(UserPopedom, 4));
  bbtnCheckOut->setEnabled(HasPopedomIn(UserPopedom, 34));
  btnOpenCheckout->setEnabled(HasPopedomIn(UserPopedom, 34));
  bbtnInputWorker->setEnabled(shop.IsUseWorkerQueue);
  pgcPriorQueueWorker->setTabVisible(pgcPriorQueueWorker->indexOf(PriorQueuePage), shop.IsUseWorkerQueue);
  bbtnReceiveBrowse->setEnabled(HasPopedomIn(UserPopedom, 3));
  bbtnClientFind->setEnabled(HasPopedomIn(UserPopedom, 6));
  bbtnMemberAmply->setEnabled(HasPopedomIn(UserPopedom, 6));
  bbtnClient->setEnabled(HasPopedomIn(UserPopedom, 7));
  bbtnSupplement->setEnabled(HasPopedomIn(UserPopedom, 9));
  cxdblcehShop->setEnabled(HasPopedomIn(UserPopedom, 23));
  lblAmount->setVisible(HasPopedomIn(UserPopedom, 231));
  // One missing parameter is enough to hide the button. LoadDataSource asks for the number of
  // online bookings only while the button is visible, so hiding it also saves that call.
  if (shop.OnlineDestineTenantId.isEmpty() || shop.OnlineDestineTenantCode.isEmpty() ||
      shop.OnlineDestineBaseUri.isEmpty() || shop.OnlineDestineGetCodeInterface.isEmpty() ||
      shop.OnlineDestineAckInterface.isEmpty() || Kind() == TRoomBoardKind::Filter)
    btnHandleOnlineDestine->hide();

  // The shop selector over the shared shop list.
  if (CdsDSSM && IsOpen(CdsDSSM->cdsShop()))
    EachRow(CdsDSSM->cdsShop(), [&] {
      // The shop's id travels as the item's data. LoadDataSource reads it from there as the shop
      // to show, and the shown name plays no part.
      cxdblcehShop->addItem(Text(CdsDSSM->cdsShop(), QStringLiteral("F_NAME")), Text(CdsDSSM->cdsShop(), QStringLiteral("F_ID")));
    });
  if (!FCurShopId.isEmpty()) {
    const int i = cxdblcehShop->findData(FCurShopId);
    if (i >= 0) cxdblcehShop->setCurrentIndex(i);
  } else {
    cxdblcehShop->setEnabled(false);
  }

  // Read before the list and check box signals are connected and before showEvent connects rbRoom,
  // so restoring changes the controls without loading anything. If the file cannot be read, the
  // defaults set above remain.
  try {
    const TIniFile ini(RoomStateIniPath());
    if (ini.ReadBool(QStringLiteral("rbHandBrand"), QStringLiteral("Checked"), false)) rbHandBrand->setChecked(true);
    chkIsTakeFirst->setChecked(ini.ReadBool(QStringLiteral("chkIsTakeFirst"), QStringLiteral("Checked"), false));
    chkIsGroupID->setChecked(ini.ReadBool(QStringLiteral("chkIsGroupID"), QStringLiteral("Checked"), false));
    SetCheckListValue(lstHandBrandState, ini.ReadInteger(QStringLiteral("lstHandBrandState"), QStringLiteral("EditValue"), 0));
    // Zero means that no height is stored, and a negative value counts as that too. The height is
    // applied in showEvent, when the splitter has its real size.
    FStoredPanelHeight = std::max(0, ini.ReadInteger(QStringLiteral("pnlWorkerQueue"), QStringLiteral("Height"), 0));
  } catch (...) {
  }
  connect(lstHandBrandState, &QListWidget::itemChanged, this, [this] {
    // While rooms are listed a changed mark needs no redraw; it is read when the hand tags are
    // next drawn. When they are listed the loaded rows are filtered again without a refresh.
    if (ListsRooms()) return;
    ApplyHandBrandFilter();
    BuildTiles();
  });
  // The clicked signal comes only from the operator, unlike toggled, so setting a box from code
  // does not load.
  for (QCheckBox* c : {chkIsTakeFirst, chkIsGroupID})
    connect(c, &QCheckBox::clicked, this, [this] { LoadDataSource(); });
  // A failure here is logged and Init goes on, so that the board still opens with its commands
  // connected.
  try {
    SetupFilters();
  } catch (const std::exception& e) {
    TWexoLogger::Error(QStringLiteral("TRoomBoardForm.SetupFilters: ") + QString::fromUtf8(e.what()));
  }
  btnLock->setVisible(QFile::exists(QDir::current().filePath(QStringLiteral("NewLock"))) ||
                      QFile::exists(WexoAppPath() + QStringLiteral("/NewLock")));

  // Gives the values that are the same for each tile. It reads the board's members when called, so
  // a new selection or blink colour shows at the next repaint without the tiles being rebuilt.
  const auto shared = [this] {
    TTileContext c;
    c.FilterBoard = Kind() == TRoomBoardKind::Filter;
    c.SelectJoinID = SelectJoinID;
    c.CallColor = RoomCallColor;
    c.Now = RoutineNow();
    // Read once per snapshot time, not once per tile.
    if (FSnapshotTimeText != RoomStateFreshTime) {
      FSnapshotTimeText = RoomStateFreshTime;
      FSnapshotTime = ParseTime(RoomStateFreshTime);
    }
    c.SnapshotTime = FSnapshotTime;
    const TShopWorkerQueueParameter& p = FData->Shop;
    c.UseReceiveTime = p.IsUseRoomStateViewReceiveTime;
    c.ActivateOn = p.EnableHandBrandActivate;
    return c;
  };
  // Adds what depends on the single tile, looked up by its show id or id in the call, lock and
  // opening-time datasets. Locate moves the cursors of these datasets, so code that walks them
  // must not count on its row after a repaint.
  lvRoom->SetContextSource(shared, [this](const TTileRow& row, TTileContext& c) {
    TClientDataSet* calls = FData->cdsVRoomCall.get();
    if (c.CallBlink && IsOpen(calls) && calls->Locate(QStringLiteral("F_SHOWID"), Variant(row.ShowID))) {
      const QString type = Text(calls, QStringLiteral("F_TYPE"));
      c.CallText = type == u"3" ? QStringLiteral("技师加钟") : Text(calls, QStringLiteral("F_MSG"));
    }
    if (lvRoom->Kind() == TTileKind::HandBrand) {
      TClientDataSet* locks = FData->cdsLockingHandBrand.get();
      c.Locked = IsOpen(locks) && locks->Locate(QStringLiteral("F_HANDBRANDID"), Variant(row.ID));
      TClientDataSet* opened = FData->cdsNotCheckoutHandbrandDateTime.get();
      if (c.UseReceiveTime && IsOpen(opened) && opened->Locate(QStringLiteral("F_HANDBRANDID"), Variant(row.ID)))
        if (const auto t = Date(opened, QStringLiteral("F_DATETIME")))
          c.ElapsedText = ElapsedDaysHoursText(DiffMinutes(*t, c.Now, 0));
    }
  });

  // The dispatch commands of the tiles' menu; their windows come from the
  // module registry ("该功能暂未开放!" while none is registered).
  auto* pmDispatch = new QMenu(this);
  pmDispatch->setObjectName(QStringLiteral("pmDispatch"));
  const std::pair<const char*, const char16_t*> dispatchItems[] = {
      {"pmiDispatch", u"派工"},
      {"pmiNewDispatch", u"新单派工(&-)"},
      {"pmiDispatchWorkerSingle", u"单个派工"},
      {"pmiDispatchWorkerInOrder", u"按顺序派工"},
      {"pmiDispatchWorkerByHeadShip", u"按职务派工"},
      {"pmiDispatchWorkerByRoom", u"按房间派工"},
      {"pmiChangeWorker", u"换员工"}};
  for (const auto& [name, caption] : dispatchItems) {
    QAction* a = pmDispatch->addAction(QString::fromUtf16(caption));
    a->setObjectName(QLatin1String(name));
    // The object name is the command's name in the registry, so renaming an item here also changes
    // which command runs.
    connect(a, &QAction::triggered, this, [this, a] { ModuleRegistry().RunCommand(a->objectName(), this); });
  }
  QAction* smart = pmDispatch->addAction(QStringLiteral("智能派工"));
  smart->setObjectName(QStringLiteral("pmmiDispatchWorker"));
  // This item does not go to the registry like those above, although it carries a command name:
  // the queue page dispatches for the selected room itself.
  connect(smart, &QAction::triggered, this, [this] { PriorQueuePage->DispatchSelectedRoom(); });
  AddRoomDeviceMenuItems(*this, pmDispatch);
  connect(bbtnRefresh, &QPushButton::clicked, this, [this] { LoadDataSource(); });
  connect(bbtnClose, &QPushButton::clicked, this, [this] { close(); });
  connect(btnLock, &QPushButton::clicked, this, [this] { Lock(); });
  InstallKeyPreview(this, [this](QKeyEvent* e) { return PreviewKey(e); });
  RoomMenu = new TRoomMenu(*this);
  RoomMenu->ApplyRights();
  connect(btnHandleOnlineDestine, &QPushButton::clicked, this, [this] { RoomMenu->RightAndWindow(0, btnHandleOnlineDestine->objectName()); });
  connect(bbtnFastInvoice, &QPushButton::clicked, this, [this] { RoomMenu->bbtnFastInvoiceClick(); });
  connect(bbtnEdit, &QPushButton::clicked, this, [this] { RoomMenu->bbtnEditClick(); });
  connect(bbtnCheckOut, &QPushButton::clicked, this, [this] { RoomMenu->bbtnCheckOutClick(); });
  // Triggers the menu's own action, so the button and the menu item run the same code, and a
  // disabled action also stops the button.
  connect(bbtnInputWorker, &QPushButton::clicked, this, [this] { RoomMenu->Item(QStringLiteral("pmiNewInputWorker"))->trigger(); });
  connect(btnOpenCheckout, &QPushButton::clicked, this, [this] { RoomMenu->btnOpenCheckoutClick(); });
  connect(bbtnReceiveBrowse, &QPushButton::clicked, this, [this] { RoomMenu->pmiReceiveBrowseClick(); });
  // The member windows, as their menu items.
  const std::pair<QPushButton*, std::pair<int, const char*>> memberButtons[] = {
      {bbtnClient, {7, "pmiClientBrowse"}},
      {bbtnSupplement, {9, "pmiSupplement"}},
      {bbtnMemberAmply, {6, "pmiMemberAmply"}},
      {bbtnClientFind, {6, "bbtnClientFind"}}};
  for (const auto& [button, command] : memberButtons)
    connect(button, &QPushButton::clicked, this,
            [this, right = command.first, name = QLatin1String(command.second)] { RoomMenu->RightAndWindow(right, name); });
  connect(bbtnOpenTag, &QPushButton::clicked, this, [this] { bbtnOpenTagClick(); });
  connect(pnlTag->bbtnCloseTag, &QPushButton::clicked, this, [this] { bbtnCloseTagClick(); });
  lvRoom->SetDragHooks([this](int i, Qt::MouseButton b) { return IsForegroundBoard() && RoomMenu->BeginRoomDrag(i, b); },
                       [this](const QPoint& pos, const QMimeData* data) { RoomMenu->DropOnTiles(pos, data); });
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  connect(tmrRoomCallColor, &QTimer::timeout, this, [this] { CallBlinkTimer(); });
  connect(lvRoom, &TRoomTileList::CharTyped, this, [this](QChar c) { TileKey(c); });
  connect(lvRoom, &TRoomTileList::TileDoubleClicked, this, [this](int i) { TileDoubleClicked(i); });
  // Remembers the join id of the pressed tile and repaints. The context function passes it to each
  // tile, so tiles joined with the pressed one can be shown as such.
  connect(lvRoom, &TRoomTileList::TilePressed, this, [this](int i, Qt::MouseButton) {
    if (i < 0) return;
    SelectJoinID = lvRoom->Row(i).JoinID;
    lvRoom->viewport()->update();
  });
  connect(lvRoom, &TRoomTileList::TileContextMenu, this, [this](int, const QPoint& pos) { RoomMenu->Popup(pos); });
  // With activation in use, a hand tag that is not activated cannot stay selected. This is
  // connected before the next handler, and Qt runs them in that order, so ShowSelectedConsume sees
  // the selection already taken back.
  connect(lvRoom, &TRoomTileList::SelectionChanged, this, [this](int i) {
    if (i >= 0 && lvRoom->Kind() == TTileKind::HandBrand && FData->Shop.EnableHandBrandActivate &&
        lvRoom->Row(i).Activated != u"1")
      lvRoom->SetSelectedIndex(-1);
  });
  connect(lvRoom, &TRoomTileList::SelectionChanged, this, [this](int) { RoomMenu->ShowSelectedConsume(); });
  connect(lvRoom, &TRoomTileList::TileClicked, this, [this](int i) {
    if (i < 0) return;
    RoomMenu->ShowSelectedConsume();
    HideStateHint();
    const QString caption = lvRoom->Caption(i);
    TClientDataSet* rooms = FData->cdsRoom.get();
    if (IsOpen(rooms) && rooms->Locate(QStringLiteral("F_ROOMSHOWID"), Variant(caption)) &&
        !Text(rooms, QStringLiteral("F_DESTINEINFO")).isEmpty()) {
      // The automatic refresh pauses while the hint for a reserved room is being opened and
      // restarts only if it was running, so a timer stopped by someone else stays stopped.
      const bool was = Timer1->isActive();
      Timer1->stop();
      ShowStateHint(caption, 1);
      if (was) Timer1->start();
    }
  });
  connect(cxdblcehShop, &QComboBox::currentIndexChanged, this, [this](int) {
    if (CdsDSSM && IsOpen(CdsDSSM->cdsFloor())) {
      const QString shop = cxdblcehShop->currentData().toString();
      CdsDSSM->cdsFloor()->DisableControls();
      // The filter is set on the shared floor list itself, not on a copy. Without a shop, "1 = 2"
      // matches no row, so the list is empty rather than showing the floors of other shops.
      CdsDSSM->cdsFloor()->SetFilter(shop.isEmpty() ? QStringLiteral("1 = 2")
                                                  : QStringLiteral("F_SHOPID = ") + QuotedFilterText(shop));
      CdsDSSM->cdsFloor()->SetFiltered(true);
      CdsDSSM->cdsFloor()->EnableControls();
    }
    ShownShopChanged();
    // Before the window is shown a change of shop does not load; the first showing posts a refresh
    // anyway.
    if (isVisible()) LoadDataSource();
  });
  tmrRoomCallColor->start();
}

void TRoomBoardForm::ApplyParameters() {
  const TShopWorkerQueueParameter shop = ShopParameterCopy();
  FormatDefaultTeaTypeForSql = QuoteCommaList(shop.DefaultTeaType);
  FormatDefaultGoodsForSql = QuoteCommaList(shop.DefaultQueueGoodsId);
  MinisterCostHeadShipIds = GetTechnicianHeadshipIDs();
  // The placeholder keeps the list from being empty when no technician titles are found. The
  // consumption marks and the refresh input both receive it, so they get a quoted value in either
  // case.
  if (MinisterCostHeadShipIds.isEmpty()) MinisterCostHeadShipIds = QStringLiteral("'$defaultheadshipid$'");
}

bool TRoomBoardForm::ListsRooms() const { return rbRoom->isChecked(); }

QListWidget* NewCheckList(const char* name, const QStringList& items, QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QString::fromLatin1(name));
  list->setFlow(QListView::LeftToRight);
  list->setWrapping(false);
  list->setFixedHeight(30);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (const QString& t : items) {
    auto* item = new QListWidgetItem(t, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  // Allows 80 pixels for each item and 80 at least: the two hand-tag states give 160. Wrapping and
  // the scroll bar are off, so an item wider than that is cut rather than moved to a second row.
  list->setFixedWidth(std::max(80, int(items.size()) * 80));
  return list;
}

int CheckListValue(const QListWidget* list) {
  int v = 0;
  // Item i is bit i: with 空闲 and 占用, checking only the second gives 2 and both give 3. The limit
  // of 31 keeps clear of the sign bit. The value goes into the ini file, so inserting or
  // reordering items changes what a stored value means.
  for (int i = 0; i < list->count() && i < 31; ++i)
    if (list->item(i)->checkState() == Qt::Checked) v |= 1 << i;
  return v;
}

void SetCheckListValue(QListWidget* list, int value) {
  // Signals are blocked so that restoring several marks does not run the itemChanged handler once
  // for each.
  const QSignalBlocker block(list);
  for (int i = 0; i < list->count() && i < 31; ++i)
    list->item(i)->setCheckState((value >> i) & 1 ? Qt::Checked : Qt::Unchecked);
}

QStringList CheckedItems(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->checkState() == Qt::Checked) out << list->item(i)->text().trimmed();
  return out;
}

void TRoomBoardForm::ApplyHandBrandFilter() {
  TClientDataSet* hand = FData->cdsHandBrand.get();
  if (!IsOpen(hand)) return;
  // The old filter is switched off before the new text is set and switched on after it, so the
  // rows are not filtered halfway. No checked state gives "1=1", which lets each row through.
  hand->SetFiltered(false);
  hand->SetFilter(HandBrandFilterText(CheckedItems(lstHandBrandState)));
  hand->SetFiltered(true);
  // A refresh may have replaced the dataset, so the indexes are added when missing before one of
  // them is selected by name.
  AddHandBrandIndexes(hand);
  hand->SetIndexName(HandBrandIndexName(chkIsTakeFirst->isChecked(), chkIsGroupID->isChecked()));
}

void TRoomBoardForm::ShowFilterControls(bool rooms) { pnlHandBrand->setVisible(!rooms); }

void TRoomBoardForm::LoadDataSource() {
  // The gate decides from the connection state, the tick count and the last key press. Drop and
  // Pend both leave here with nothing changed. FinishRefresh starts another load when the gate's
  // Finished answers true.
  const TRoomBoardRefreshGate::TDecision d = FGate.Request(ReconnectCount.load() != 0, BoardTickCount(), KeydownDatetime, KeyPressed);
  if (d == TRoomBoardRefreshGate::Drop || d == TRoomBoardRefreshGate::Pend) return;
  if (SystemParameter.IsSingelStoreChain) {
    // In this mode both ids are emptied. They are then equal, so ShowsOwnShop holds and CheckShop
    // lets commands through.
    FCurShopId.clear();
    ThisShopID.clear();
  } else {
    FCurShopId = CurrentShopID;
    ThisShopID = cxdblcehShop->currentData().toString();
    if (ThisShopID.isEmpty()) ThisShopID = FCurShopId;
  }
  // The selection is noted before the tiles are rebuilt, and RedrawRoomList puts it back by index.
  FCurrentSelectIndex = lvRoom->SelectedIndex();
  FTileSettings = lvRoom->Settings();
  QString start, end, date;
  GetWorkerQueueDayRange(start, end, date);

  TRoomBoardData& data = *FData;
  data.ListsRooms = ListsRooms();
  data.IsRoomCall = IsRoomCall;
  data.ShowsOwnShop = FCurShopId == ThisShopID;
  data.Shop = ShopParameterCopy();
  // Another shop's rooms and queue go by that shop's parameters.
  if (!data.ShowsOwnShop && !ThisShopID.isEmpty()) {
    try {
      // The other shop's parameters are read once and kept while that shop stays selected. The id
      // is stored only after a successful read, so a failed one is tried again at the next
      // refresh. Until it works, the parameters copied above stay in use.
      if (FShownShopParameterID != ThisShopID) {
        FShownShopParameter = ReadShopParameter(ThisShopID);
        FShownShopParameterID = ThisShopID;
      }
      data.Shop = FShownShopParameter;
    } catch (const std::exception& e) {
      TWexoLogger::Error(QStringLiteral("ReadShopParameter: ") + QString::fromUtf8(e.what()));
    }
  } else {
    FShownShopParameterID.clear();  // read again when picked again
  }
  data.MarkOptions.Now = RoutineNow();
  // The marks follow the same listing choice as ListsRooms above. Both are fixed here for the
  // whole round, so switching between rooms and hand tags meanwhile does not mix the two.
  data.MarkOptions.ListsHandBrands = !ListsRooms();
  data.MarkOptions.IsShowWaitNamedID = IsShowWaitNamedID;
  data.MarkOptions.AworkTimeType = data.Shop.AworkTimeType;
  data.MarkOptions.ConsumeAwokeTime = data.Shop.ConsumeAwokeTime;
  data.MarkOptions.IsUseStopClock = data.Shop.IsUseStopClock;
  data.MarkOptions.MinisterCostHeadShipIds = MinisterCostHeadShipIds;
  data.MarkOptions.FormatDefaultGoodsForSql = FormatDefaultGoodsForSql;
  // The filter board takes its room snapshot now, before the task starts. The plain board's room
  // list is opened at the end of the round instead.
  if (Kind() == TRoomBoardKind::Filter) data.TakeRoomSnapshot();

  // A task still running is removed before its successor starts. Together with the sender check in
  // OmniEventMonitorTaskMessage, this keeps results of an older round out of the new one.
  if (BaseTask()) delete BaseTask();
  bbtnRefresh->setEnabled(false);
  FGate.Started();

  // The task gets a copy of each value it needs and the lambda captures that copy, so the
  // background thread does not read the form or its controls while the operator changes them.
  TRoomBoardRefreshInput in;
  in.Kind = Kind();
  in.StartDate = start;
  in.EndDate = end;
  in.ShopId = ThisShopID;
  in.IsRoomChecked = ListsRooms();
  in.BusinessStartTime = BusinessStartTime();
  in.BusinessEndTime = BusinessEndTime();
  in.FormatDefaultTeaTypeForSql = FormatDefaultTeaTypeForSql;
  in.FormatDefaultGoodsForSql = FormatDefaultGoodsForSql;
  in.MinisterCostHeadShipIds = MinisterCostHeadShipIds;
  in.SelectorShopId = cxdblcehShop->currentData().toString();
  in.WorkstationShopId = CurrentShopID;
  in.HasRight231 = HasPopedomIn(UserPopedom, 231);
  in.Shop = data.Shop;
  in.Now = RoutineNow();
  RunBaseTask(QStringLiteral("LoadDataSource"), [in](TTaskContext& task) { RunRoomBoardRefresh(task, in); });

  if (Kind() == TRoomBoardKind::Plain && btnHandleOnlineDestine->isVisible()) {
    try {
      TDestineRuleClient client;
      const int n = client.GetHttpDestineCount(CurrentShopID, 0);
      // A negative count is shown as 0. The button turns orange only when there is something to
      // handle, and a failed call leaves its caption and colour as they were.
      btnHandleOnlineDestine->setText(QStringLiteral("线上预约(%1)").arg(n > 0 ? n : 0));
      btnHandleOnlineDestine->setStyleSheet(n > 0 ? QStringLiteral("background-color: rgb(255,165,0);") : QString());
    } catch (const std::exception& e) {
      TWexoLogger::Error(QStringLiteral("UpdateOnlineDestineButton: ") + QString::fromUtf8(e.what()));
    }
  }
  if (Kind() == TRoomBoardKind::Filter) {
    try {
      ShowFilterControls(ListsRooms());
    } catch (...) {
    }
  }
  if (IsAutoRefresh)
    Timer1->start(RefreshSecond * 1000);
  else
    Timer1->stop();
}

void TRoomBoardForm::OmniEventMonitorTaskMessage(TBackgroundTask* task, int msgID, const QVariant& value) {
  TBaseForm::OmniEventMonitorTaskMessage(task, msgID, value);
  // Messages of a task that has been replaced or deleted are ignored; applying them would mix two
  // rounds in the same datasets.
  if (task != BaseTask()) return;
  unsigned effects = 0;
  try {
    effects = FData->Apply(msgID, value);
    // The gate learns of the start before anything is drawn. Redrawing comes next, because filter
    // and tiles must follow the new rows. The finish message draws the rotation grid even when its
    // effects do not ask for that.
    if (effects & TRoomBoardData::efStarted) FGate.TaskStarted();
    if (effects & TRoomBoardData::efRedrawTiles) RedrawRoomList();
    if (effects & TRoomBoardData::efCounters) UpdateCounters(FData->Guests);
    if (effects & TRoomBoardData::efRepaintGrid) advsgMain->viewport()->update();
    if (effects & TRoomBoardData::efPriorQueue) PriorQueuePage->CreatePriorQueue();
    if ((effects & TRoomBoardData::efDrawGrid) || msgID == RoomBoardMsg::Finish) DrawGrid();
  } catch (const std::exception& e) {
    TWexoLogger::Error(QStringLiteral("TRoomBoardForm message %1: ").arg(msgID) + QString::fromUtf8(e.what()));
  }
  if (OnMessageHandled) OnMessageHandled(msgID);
  if (msgID == RoomBoardMsg::Finish) {
    // Has its own try for the same reason: FinishRefresh must be reached even if the selected
    // tile's lines cannot be shown.
    try {
      RoomMenu->ShowSelectedConsume();
    } catch (const std::exception& e) {
      TWexoLogger::Error(QStringLiteral("TRoomBoardForm.ShowSelectedConsume: ") + QString::fromUtf8(e.what()));
    }
    FinishRefresh();
  }
}

void TRoomBoardForm::FinishRefresh() {
  // The plain board opens its room list only now: its room counters follow
  // here too, so the first refresh does not leave them blank.
  if (Kind() == TRoomBoardKind::Plain) {
    try {
      UpdateCounters(FData->Guests);
    } catch (...) {
    }
  }
  bbtnRefresh->setEnabled(true);
  // The gate is closed off before the signal, so a listener that asks for a load finds the round
  // finished. The repeated load comes last, because it sets up the controls for a new round.
  const bool again = FGate.Finished();
  Q_EMIT RefreshFinished();
  if (again) LoadDataSource();
}

void TRoomBoardForm::RedrawRoomList() {
  if (!isVisible()) return;
  const bool rooms = ListsRooms();
  if (rooms && IsOpen(FData->cdsRoom.get())) {
    ApplyRoomFilter();
    BuildTiles();
    ShowFilterControls(true);
  } else if (!rooms && (Kind() == TRoomBoardKind::Plain || IsOpen(FData->cdsHandBrand.get()))) {
    ApplyHandBrandFilter();
    BuildTiles();
    ShowFilterControls(false);
  }
  // While one of the blocking windows is showing, the tiles are redrawn but neither focus nor
  // selection is touched, so the operator's typing there is not interrupted.
  if (!BlockingWindowShowing()) {
    lvRoom->setEnabled(true);
    lvRoom->setFocus();
    if (FCurrentSelectIndex >= 0) lvRoom->SetSelectedIndex(FCurrentSelectIndex);
  }
  lvRoom->UpdateChangedTiles();
}

void TRoomBoardForm::FilterRoomTiles(const QString& aFilter) {
  TClientDataSet* rooms = FData->cdsRoom.get();
  if (ListsRooms() && IsOpen(rooms)) {
    // An empty text returns to the filter the board's own controls describe; any other text
    // replaces it until the next redraw applies the board's filter again. When hand tags are
    // listed the text is not used.
    if (aFilter.isEmpty()) {
      ApplyRoomFilter();
    } else {
      rooms->SetFilter(aFilter);
      rooms->SetFiltered(true);
    }
  }
  BuildTiles();
}

void TRoomBoardForm::BuildTiles() {
  // The filter board keeps its tiles while a tile command or the room menu
  // holds it (IsBusy).
  if (Kind() == TRoomBoardKind::Filter && IsBusy) return;
  const bool rooms = ListsRooms();
  TClientDataSet* ds = rooms ? FData->cdsRoom.get() : FData->cdsHandBrand.get();
  // Painting of items is held while the rows are read and exchanged. Each way out has to release
  // it, which is why the catch below does so before passing the error on.
  lvRoom->SetNotDrawItem(true);
  std::vector<TTileRow> rows;
  try {
    if (IsOpen(ds)) {
      if (rooms) {
        // The index is added once and then selected by name. It ignores case, so a1 and A1 sort
        // together.
        bool has = false;
        for (const TIndexDef& d : ds->IndexDefs()) has = has || d.Name == u"cdsRoomIndexF_SHOWID";
        if (!has)
          ds->AddIndex(QStringLiteral("cdsRoomIndexF_SHOWID"), QStringLiteral("F_RoomSHOWID"), ixCaseInsensitive);
        ds->SetIndexName(QStringLiteral("cdsRoomIndexF_SHOWID"));
      }
      const TTileKind kind = rooms ? TTileKind::Room : TTileKind::HandBrand;
      // Describes what the tiles would be read from: the dataset, its data stamp, filter, order
      // and row count. If that equals the description kept from the last reading, the rows cannot
      // have changed.
      TTileSource source{ds,          TDataSetAccess::StampOf(ds), ds->Filter(), ds->IndexName(), ds->IndexFieldNames(),
                         ds->Filtered(), ds->RecordCount()};
      // Calculated and looked-up values may come from other datasets.
      bool ownValues = true;
      // A calculated or looked-up field can change without changing this dataset's stamp, so with
      // one such field the rows are read anew each time.
      for (const TField* f : ds->FieldList()) ownValues = ownValues && f->FieldKind() == fkData;
      rows.reserve(size_t(ds->RecordCount()));
      // Kind and count of the list are compared too, because the list may have been cleared or
      // switched since. The rows are then copied from the list, which is cheaper than reading the
      // fields again.
      if (ownValues && source == FTileSource && lvRoom->Kind() == kind && lvRoom->Count() == source.Count) {
        for (int i = 0; i < lvRoom->Count(); ++i) rows.push_back(lvRoom->Row(i));
      } else {
        // The kept description is emptied before reading. If a row throws halfway, the next call
        // finds no match and reads everything again.
        FTileSource = {};
        EachRow(ds, [&] { rows.push_back(ReadTileRow(kind, ds)); });
        if (ownValues) FTileSource = source;
      }
    }
  } catch (...) {
    lvRoom->SetNotDrawItem(false);
    throw;
  }
  lvRoom->SetTiles(rooms ? TTileKind::Room : TTileKind::HandBrand, std::move(rows));
  lvRoom->SetNotDrawItem(false);
}

void TRoomBoardForm::UpdateCounters(int guests) {
  const TBoardCounters c = FData->Counters(guests, HasPopedomIn(UserPopedom, 231), RoutineNow());
  // An empty caption means that this value is not known for the current refresh, so the label
  // keeps its text instead of going blank.
  if (!c.OnlyShowWait.isEmpty()) cbIsOnlyShowWait->setText(c.OnlyShowWait);
  if (!c.OnlyShowOverTime.isEmpty()) cbIsOnlyShowOverTime->setText(c.OnlyShowOverTime);
  if (!c.Amount.isEmpty()) lblAmount->setText(c.Amount);
  if (!c.RoomFree.isEmpty()) lblRoomFree->setText(c.RoomFree);
  if (!c.RoomUse.isEmpty()) lblRoomUse->setText(c.RoomUse);
  if (!c.HandBrandFree.isEmpty()) lblHandBrandFree->setText(c.HandBrandFree);
  if (!c.HandBrandUse.isEmpty()) lblHandBrandUse->setText(c.HandBrandUse);
  ShowStateCounts(c);
}

bool TRoomBoardForm::CheckShop() {
  // Commands that write to bills ask this first, so another shop's board can be looked at but not
  // worked on.
  if (FCurShopId == ThisShopID) return true;
  AppMessageBox(QStringLiteral("您不能对其它店数据进行操作!"), AppCaption, MB::ICONINFORMATION);
  return false;
}

void TRoomBoardForm::pmiSetupClick() {
  TRoomDisplaySetup* setup = ServiceOrNotice<TRoomDisplaySetup>();
  // Without a registered setup service, or when the dialog is cancelled, the settings and tiles
  // stay as they are.
  if (!setup || !setup->Edit(this)) return;
  ApplyDisplaySettings();
  LoadDataSource();
}

void TRoomBoardForm::ApplyDisplaySettings() {
  const TRoomDisplaySettings w = CurrentRoomDisplaySettings(this);
  IsAutoRefresh = true;
  bool ok = false;
  const int seconds = w.RefreshSeconds.trimmed().toInt(&ok);
  // Accepts 5 to 1800 seconds and uses 30 for anything else: "10" gives 10, while "3", "2000" and
  // "abc" give 30. A zero interval would otherwise keep the timer firing without a pause.
  RefreshSecond = ok && seconds >= 5 && seconds <= 1800 ? seconds : 30;
  // A reference, so the lines below change the board's own settings in place. Fields not set here
  // keep their values, and SetSettings then hands the whole record to the tile list.
  TTileSettings& t = FTileSettings;
  t.RoomWidth = w.TileWidth;
  t.RoomHeight = w.TileHeight;
  IsRoomCall = w.Switch(QStringLiteral("chkRoomCall"));
  IsShowStateHintForm = w.Switch(QStringLiteral("chkStateHintForm"));
  IsShowWaitNamedID = w.Switch(QStringLiteral("chkShowWaitNamedID"));
  t.RoomCallColor1 = w.Color(QStringLiteral("lblRoomcallColor1"));
  t.RoomCallColor2 = w.Color(QStringLiteral("lblRoomcallColor2"));
  t.RoomFreeColor = w.Color(QStringLiteral("shpFree"));
  t.RoomCheckInColor = w.Color(QStringLiteral("shpCheckIn"));
  t.RoomCheckoutColor = w.Color(QStringLiteral("shpCheckout"));
  t.RoomDoColor = w.Color(QStringLiteral("shpDo"));
  t.RoomFinishColor = w.Color(QStringLiteral("shpFinish"));
  t.RoomSelectColor = w.Color(QStringLiteral("shpSelect"));
  t.RoomStatePlusColor = w.Color(QStringLiteral("shpRoomStatePlus"));
  t.FreeCaption = w.StateCaption(QStringLiteral("lblFreeState"));
  t.CheckInCaption = w.StateCaption(QStringLiteral("lblCheckInState"));
  t.CheckoutCaption = w.StateCaption(QStringLiteral("lblCheckoutState"));
  t.DoCaption = w.StateCaption(QStringLiteral("lblDoState"));
  t.FinishCaption = w.StateCaption(QStringLiteral("lblFinishState"));
  t.ShowRoomType = w.Switch(QStringLiteral("cbIsShowRoomType"));
  t.ShowVacancy = w.Switch(QStringLiteral("chkVancacy"));
  t.ShowPrepayState = w.Switch(QStringLiteral("cbShowPrepayState"));
  // Each state's fonts from the texts of its sample tile.
  const auto font = [&w](const QString& aLabel, TTileFont& aFont) {
    const auto it = w.Texts.constFind(aLabel);
    if (it != w.Texts.cend()) aFont = {it->Font, it->Color};
  };
  const std::pair<TTileFontSet, const char*> sets[] = {{TTileFontSet::Free, "Free"},
                                                       {TTileFontSet::CheckIn, "CheckIn"},
                                                       {TTileFontSet::Checkout, "Checkout"},
                                                       {TTileFontSet::Do, "Do"},
                                                       {TTileFontSet::Finish, "Finish"}};
  for (const auto& [set, part] : sets) {
    TTileFonts& f = t.Fonts[size_t(set)];
    const QString lbl = QStringLiteral("lbl") + QString::fromLatin1(part);
    font(lbl + QStringLiteral("RoomID"), f.Number);
    font(lbl + QStringLiteral("Amount"), f.Guest);
    font(lbl + QStringLiteral("State"), f.State);
    // The finished state's join label has a name of its own. For the others the name follows the
    // pattern, as in lblCheckInJoin.
    font(set == TTileFontSet::Finish ? QStringLiteral("lblFinishInJoin") : lbl + QStringLiteral("Join"), f.Join);
    font(lbl + QStringLiteral("Awoke"), f.Counter);
  }
  font(QStringLiteral("lblNamedWorkerID"), t.NamedFont);
  lvRoom->SetSettings(t);
  // Blinking starts from the first colour. CallBlinkTimer compares with that colour to choose the
  // next one, so a colour left from the old settings must not remain here.
  RoomCallColor = t.RoomCallColor1;
  Timer1->setInterval(RefreshSecond * 1000);
  // Init calls this before the window is shown, and then the timer stays off; the first refresh
  // starts it.
  if (IsAutoRefresh && isVisible() && !Timer1->isActive()) Timer1->start();
}

namespace {
QString GDocumentsFolder;
}

QString TRoomBoardForm::DocumentsFolder() {
  // The environment variable takes precedence over the user's documents folder. Set but empty
  // counts as not set.
  if (!qEnvironmentVariableIsEmpty("WEXO_DOCUMENTS_DIR")) return qEnvironmentVariable("WEXO_DOCUMENTS_DIR");
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void TRoomBoardForm::ExportConsumeData() {
  if (!IsOpen(FData->cdsVConsumeState.get())) return;
  QDir().mkpath(DocumentsFolder());
  FData->cdsVConsumeState->SaveToFile(DocumentsFolder() + QStringLiteral("/岚舟当前消费数据.xml"));
}

void TRoomBoardForm::ExportWorkerQueuePicture() {
  QDir().mkpath(DocumentsFolder());
  const QString path = DocumentsFolder() + QStringLiteral("/岚舟员工排钟表.jpg");
  // QPixmap reports a failed write only by its return value, which is turned into an exception
  // here. The timer drops it, so a failed export does not stop the refresh.
  if (!advsgMain->grab().save(path, "JPG")) throw std::runtime_error(("cannot write " + path).toStdString());
}

void TRoomBoardForm::Timer1Timer() {
  if (Kind() == TRoomBoardKind::Filter) {
    Timer1->stop();
    // The filter board refreshes by itself only while it is the active window. Its timer is
    // stopped for the duration and started again below in either case, so an inactive board keeps
    // checking at each interval.
    const bool active = QApplication::activeWindow() == this;
    if (active && !BlockingWindowShowing()) {
      RefreshRoomState();
      try {
        ExportConsumeData();
        ExportWorkerQueuePicture();
      } catch (...) {
      }
    }
    if (IsAutoRefresh) Timer1->start(RefreshSecond * 1000);
    return;
  }
  // Returns without stopping the repeating timer, so the plain board tries again one interval
  // later. Unlike the filter board it also refreshes while another window is active.
  if (BlockingWindowShowing()) return;
  LoadDataSource();
  try {
    ExportConsumeData();
    ExportWorkerQueuePicture();
  } catch (...) {
  }
}

void TRoomBoardForm::CallBlinkTimer() {
  if (!isVisible()) return;
  // Stopped during the work and started again at the end, so slow painting does not let ticks pile
  // up. The early return above comes before the stop and leaves the timer running for when the
  // window is shown again.
  tmrRoomCallColor->stop();
  try {
    TClientDataSet* calls = FData->cdsVRoomCall.get();
    if (IsOpen(calls) && IsRoomCall && calls->RecordCount() > 0) {
      // Swaps between the two call colours, then repaints only the tiles whose show ids are in the
      // call list.
      RoomCallColor = RoomCallColor == FTileSettings.RoomCallColor1 ? FTileSettings.RoomCallColor2 : FTileSettings.RoomCallColor1;
      QStringList captions;
      EachRow(calls, [&] { captions << Text(calls, QStringLiteral("F_SHOWID")); });
      lvRoom->PaintCallBlink(captions);
    }
  } catch (...) {
  }
  tmrRoomCallColor->start();
}

void TRoomBoardForm::Lock() {
  // LockForm doubles as the locked flag: while it is set, PreviewKey lets its shortcuts go and
  // FormCloseQuery refuses to close. A second request would otherwise put another lock over the
  // first.
  if (LockForm) return;
  LockForm = new TLockForm(parentWidget());
  LockForm->show();
  if (const TLockScreenMainWindow* main = FindService<TLockScreenMainWindow>(); main && main->SetMainUnlock)
    main->SetMainUnlock(false);
}

void TRoomBoardForm::TileDoubleClicked(int index) {
  const QString caption = lvRoom->Caption(index);
  TClientDataSet* menu = FData->cdsRoomMune.get();
  if (caption.isEmpty() || !IsOpen(menu)) return;
  // Narrows the room menu list to the bills of the clicked tile, matched by caption. With none or
  // one the bill is opened for editing; from two on the checkout opens.
  menu->SetFilter(QStringLiteral("F_ROOMID = ") + QuotedFilterText(caption));
  menu->SetFiltered(true);
  // 开单/消费 with fewer than two bills, else the checkout: both open the
  // cashier window.
  if (menu->RecordCount() < 2)
    EditBill();
  else
    CheckOutRoom(QString());
}

void TRoomBoardForm::EditBill() {
  const int i = lvRoom->SelectedIndex();
  if (i < 0 || !CheckShop()) return;
  const TRoomBoardCashier* cashier = ServiceOrNotice<TRoomBoardCashier>();
  if (!cashier) return;
  const QString id = lvRoom->Row(i).ID;
  const bool rooms = ListsRooms();
  TReceiveRuleClient client;
  TClientDataSet open;
  // Asks the server for the open bills instead of using the board's rows, which may be as old as
  // the last refresh. The first bill found is opened.
  const Variant bills = rooms ? client.GetNotCheckOutRoom(FCurShopId, id) : client.GetNotCheckOutHandBrand(FCurShopId, id);
  if (!bills.isEmptyOrNull()) open.SetData(bills);
  const QString bill = open.Active() && open.RecordCount() > 0 ? Text(&open, QStringLiteral("F_ID")) : QString();
  // An empty bill id goes along with the room or hand-tag id when nothing is open. Only one of the
  // two place ids is filled, according to the listing.
  cashier->OpenCashForm(bill, rooms ? id : QString(), rooms ? QString() : id);
}

void TRoomBoardForm::bbtnOpenTagClick() {
  // Asks isHidden and not isVisible, because the latter is also false when a parent is hidden. The
  // note panel and the pages share one place, so exactly one of them is shown.
  const bool note = pnlTag->isHidden();
  pnlTag->setVisible(note);
  pgcPriorQueueWorker->setVisible(!note);
}

void TRoomBoardForm::bbtnCloseTagClick() {
  pgcPriorQueueWorker->show();
  pnlTag->hide();
}

void TRoomBoardForm::CheckOutRoom(const QString& aHandBrandID) {
  if (!CheckShop()) return;
  const TRoomBoardCashier* cashier = ServiceOrNotice<TRoomBoardCashier>();
  if (!cashier) return;
  // A given hand tag, as read from a card, is checked out directly and the selection is left out
  // of it. Without one, the selected tile counts: 1 stands with a room, 0 with a hand tag, and no
  // selection passes an empty id.
  if (!aHandBrandID.isEmpty()) {
    cashier->CheckOut(0, aHandBrandID, true);
    return;
  }
  const int i = lvRoom->SelectedIndex();
  cashier->CheckOut(ListsRooms() ? 1 : 0, i >= 0 ? lvRoom->Row(i).ID : QString(), false);
}

void TRoomBoardForm::TileKey(QChar key) {
  // Noted before anything else, for other keys too. LoadDataSource hands both values to the gate,
  // which can then take the operator's typing into account.
  KeydownDatetime = BoardTickCount();
  KeyPressed = true;
  key = HalfWidth(key);
  if (key == u'+') {
    if (bbtnEdit->isEnabled()) EditBill();
  } else if (key.unicode() == 13) {
    QString n;
    if (!KeyPressStack.empty()) {
      std::vector<std::pair<quint32, QChar>> keys;
      for (const TKeyPress& k : KeyPressStack) keys.emplace_back(k.Time, k.Key);
      bool cardRead = false;
      // Enter ends a card number. The stack is emptied whatever the outcome, so the digits of this
      // attempt do not run into the next card.
      n = ReadTypedNumber(keys, cardRead);
      KeyPressStack.clear();
      // Digits typed by hand are dropped and Enter then acts as if none were typed. Only a number
      // that came at reader speed is looked up as a card.
      if (!cardRead) {
        n.clear();
      } else {
        TClientDataSet* tags = Kind() == TRoomBoardKind::Plain ? FData->cdsHandBrand.get()
                                                               : (CdsDSSM ? CdsDSSM->cdsHandBrand() : nullptr);
        // An unknown card ends here. Going on with an empty id would check out the selected tile
        // instead of the guest whose card was read.
        if (!IsOpen(tags) || !tags->Locate(QStringLiteral("F_CARDID"), Variant(n))) return;
        n = Text(tags, QStringLiteral("F_ID"));
      }
    }
    if (!bbtnCheckOut->isEnabled()) return;
    if (ListsRooms()) {
      // With a card this checks out its hand tag even though rooms are listed; n is empty
      // otherwise and the selected room is used.
      CheckOutRoom(n);
      return;
    }
    QString tag = n;
    QString shown;
    // Only the plain board falls back to the selected tile. On the filter board Enter without a
    // card does nothing while hand tags are listed.
    if (Kind() == TRoomBoardKind::Plain && tag.isEmpty()) {
      const int i = lvRoom->SelectedIndex();
      if (i >= 0) tag = lvRoom->Row(i).ID;
    }
    if (tag.isEmpty()) return;
    TReceiveRuleClient client;
    const Variant bills = client.GetNotCheckOutHandBrand(CurrentShopID, tag);
    const QString last = client.GetLastCheckoutTimeByHandBrand(tag, 24);
    TClientDataSet open;
    if (!bills.isEmptyOrNull()) open.SetData(bills);
    // An open bill leads to the checkout. With none, the last checkout time is shown if there is
    // one, so the operator learns that the tag has already been paid; with neither, nothing
    // happens.
    if (open.Active() && open.RecordCount() > 0) {
      CheckOutRoom(tag);
      return;
    }
    if (last.isEmpty()) return;
    // The message needs the number on the tag and not its id. The board's own rows serve as the
    // second source when the shared lookup finds nothing.
    shown = GetHandBrandShowID(tag);
    if (shown.isEmpty() && IsOpen(FData->cdsHandBrand.get()) &&
        FData->cdsHandBrand->Locate(QStringLiteral("F_ID"), Variant(tag)))
      shown = Text(FData->cdsHandBrand.get(), QStringLiteral("F_SHOWID"));
    const QDateTime t = QDateTime::fromString(last, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    AppMessageBox(QStringLiteral("【手牌:") + shown + QStringLiteral("】没有接待信息！") + QChar(13) +
                      QStringLiteral("最近结账时间:") + (t.isValid() ? t.toString(QStringLiteral("MM/dd HH:mm")) : last),
                  AppCaption, MB::ICONINFORMATION);
  } else if (key == u'*') {
    if (bbtnFastInvoice->isEnabled()) RoomMenu->bbtnFastInvoiceClick();
  } else if (key == u'-') {
    if (FData->Shop.IsUseWorkerQueue) ModuleRegistry().RunCommand(QStringLiteral("pmiNewDispatch"), this);
  } else if (key.isDigit()) {
    // The time is stored with the digit because ReadTypedNumber later separates card and hand by
    // the gaps.
    KeyPressStack.push_back({BoardTickCount(), key});
  }
}

// Posted, not sent: the command posts it and then opens its dialog, whose event loop delivers the
// message once the dialog exists. Qt takes over the event object and deletes it.
void TRoomBoardForm::PostDialogMessage(int msg) { QCoreApplication::postEvent(this, new TWexoWindowMessage(msg)); }

void TRoomBoardForm::RelabelDialog(int msg) {
  if (msg == TransferQuestionMessage) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      // The question box is recognised by its title, and its buttons below by their exact
      // captions. Changing those captions would leave the buttons with their plain yes and no.
      if (!w->isVisible() || w->windowTitle() != AppCaption) continue;
      const auto* split = findChild<QAction*>(QStringLiteral("pmmiDisconnectReceive"));
      for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        // The answers keep their meaning for the caller and get new texts: yes moves the guest to
        // another room or hand tag, no splits the bill. Each is enabled only if the operator may
        // do that, the split as its menu action is.
        if (b->text() == QStringLiteral(u"是(&Y)")) {
          const bool rooms = ListsRooms();
          b->setText(rooms ? QStringLiteral(u"换房间(&E)") : QStringLiteral(u"换手牌(&E)"));
          b->setEnabled(HasPopedomIn(UserPopedom, rooms ? 164 : 165));
        } else if (b->text() == QStringLiteral(u"否(&N)")) {
          b->setText(QStringLiteral(u"拆单(&D)"));
          b->setEnabled(split && split->isEnabled());
        }
      }
      return;
    }
    return;
  }
  // The dialog the posting command has just opened.
  QWidget* top = QApplication::activeModalWidget();
  // When no modal widget other than the board is found, the first visible dialog that is not one
  // of the program's forms is taken, and an active one replaces it.
  if (!top || top == this) {
    top = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != this && w->isVisible() && qobject_cast<QDialog*>(w) && !qobject_cast<TBaseForm*>(w) &&
          (!top || w->isActiveWindow()))
        top = w;
  }
  if (!top) return;
  const bool password = msg == PasswordDialogMessage;
  for (QAbstractButton* b : top->findChildren<QAbstractButton*>()) {
    if (IsInputButton(b->text(), ID::OK)) {
      b->setText(password ? QStringLiteral(u"确认") : QStringLiteral(u"确认(&Q)"));
    } else if (IsInputButton(b->text(), ID::CANCEL)) {
      b->setText(password ? QStringLiteral(u"取消") : QStringLiteral(u"取消(&C)"));
      // In a plain confirmation the focus goes to the cancel button. A password dialog keeps its
      // focus, so that typing can begin at once.
      if (!password) b->setFocus();
    }
  }
  if (password)
    if (auto* edit = top->findChild<QLineEdit*>()) edit->setEchoMode(QLineEdit::Password);
}

bool TRoomBoardForm::event(QEvent* e) {
  if (e->type() == TWexoWindowMessage::EventType()) {
    const int msg = static_cast<TWexoWindowMessage*>(e)->Msg;
    if (msg == WM_ROOMSTATE_REFRESH)
      RefreshRoomState();
    else if (msg == DialogButtonsMessage || msg == PasswordDialogMessage || msg == TransferQuestionMessage)
      RelabelDialog(msg);
    // Each of these posted messages counts as handled, also one with an unknown number, and does
    // not reach the base class.
    return true;
  }
  return TBaseForm::event(e);
}

bool TRoomBoardForm::IsForegroundBoard() const { return QApplication::activeWindow() == this; }

void TRoomBoardForm::showEvent(QShowEvent* e) {
  TBaseForm::showEvent(e);
  // The rest belongs to the first showing only; repeating it would connect rbRoom a second time
  // and load twice for each switch.
  if (FShownOnce) return;
  FShownOnce = true;
  try {
    // The panel's height as the operator left it.
    if (FStoredPanelHeight > 0 && splWorkerQueue->height() > FStoredPanelHeight)
      splWorkerQueue->setSizes({splWorkerQueue->height() - FStoredPanelHeight, FStoredPanelHeight});
    // FData->Shop is filled by the first LoadDataSource, which may not have run yet, so the
    // current parameters are asked as well. Hidden boxes are also unchecked, so they cannot go on
    // filtering unseen.
    if (!FData->Shop.IsUseWorkerQueue && !ShopParameterCopy().IsUseWorkerQueue) {
      cbIsOnlyShowWait->setChecked(false);
      cbIsOnlyShowWait->hide();
      cbIsOnlyShowOverTime->setChecked(false);
      cbIsOnlyShowOverTime->hide();
    }
    lvRoom->setFocus();
    // Waits for the event loop, so the window finishes showing before the refresh begins.
    QTimer::singleShot(0, this, [this] { RefreshRoomState(); });
    connect(rbRoom, &QRadioButton::toggled, this, [this](bool) {
      // The plain board empties its tiles and loads for the new listing. The filter board only
      // draws from the datasets it already holds.
      if (Kind() == TRoomBoardKind::Plain) {
        lvRoom->Clear();
        LoadDataSource();
      } else {
        RedrawRoomList();
      }
    });
    lblWorkerInfo->setVisible(!IsShowStateHintForm);
  } catch (...) {
  }
}

void TRoomBoardForm::keyPressEvent(QKeyEvent* e) {
  // On a locked plain board the key stops here. The filter board still passes it to the base
  // class.
  if (LockForm && Kind() == TRoomBoardKind::Plain) return;
  TBaseForm::keyPressEvent(e);
}

bool TRoomBoardForm::PreviewKey(QKeyEvent* e) {
  if (LockForm) return false;
  // Only the slash acts on the press, and only with cabinet locks in use. Answering false lets
  // other presses reach the focused control; the shortcuts below act on the key events that are
  // not presses.
  if (e->type() == QEvent::KeyPress) {
    if (e->key() != Qt::Key_Slash || !FData->Shop.IsUseCabinetLock) return false;
    TRoomDeviceCommands(*this).CheckoutByCabinetLock();
    return true;
  }
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  if (ctrl && e->key() == Qt::Key_L) {
    btnLock->click();
  } else if (ctrl && e->key() == Qt::Key_Q) {
    // The fast invoice button is asked because its enabled state carries the operator's right.
    if (bbtnFastInvoice->isEnabled()) RoomMenu->bbtnFastInvoiceClick();
  } else if (e->key() == Qt::Key_F8 && FData->Shop.IsHandBrandOverTime) {
    RoomMenu->pmmiHandbrandOverTimeClick();
  } else {
    return false;
  }
  return true;
}

void TRoomBoardForm::FormCloseQuery(bool& canClose) {
  // The base class decides first, then the lock. The refresh task is deleted only when closing is
  // certain, so a refused close leaves a running refresh alone.
  TBaseForm::FormCloseQuery(canClose);
  if (!canClose) return;
  if (LockForm) {
    canClose = false;
    return;
  }
  if (BaseTask()) delete BaseTask();
}

namespace {

// A board shown modal is modeless again once hidden.
class TBoardModalityReset : public QObject {
 public:
  explicit TBoardModalityReset(QWidget* aBoard) : QObject(aBoard) { setObjectName(QStringLiteral("TBoardModalityReset")); }
  bool eventFilter(QObject* aObject, QEvent* aEvent) override {
    if (aEvent->type() == QEvent::Hide) static_cast<QWidget*>(aObject)->setWindowModality(Qt::NonModal);
    // Answering false lets the hide event continue to the board; this object only watches.
    return false;
  }
};

}  // namespace

TRoomBoardForm* OpenRoomStateBoard(QWidget* owner, bool fromMainWindow) {
  QString refusal;
  // The right is checked before a board is created. The main window shows the reason given by the
  // check, other callers a fixed text.
  if (!CheckPopedom(UserPopedom, 27, refusal)) {
    AppMessageBox(fromMainWindow ? refusal : QStringLiteral("对不起，您没有该权限！"), AppCaption, MB::ICONINFORMATION);
    return nullptr;
  }
  const TShopWorkerQueueParameter shop = ShopParameterCopy();
  TRoomBoardForm* board;
  // Either of the two parameters leads to the filter board, and without both the plain one is
  // used. The board gets an owner only when opened from the main window.
  if (shop.IsUseRURMode || shop.IsUseRoomStateWithFilter) {
    if (!RoomStateWithFilterForm) RoomStateWithFilterForm = new TRoomStateWithFilterForm(fromMainWindow ? owner : nullptr);
    board = RoomStateWithFilterForm;
  } else {
    if (!RoomStateForm) RoomStateForm = new TRoomStateForm(fromMainWindow ? owner : nullptr);
    board = RoomStateForm;
  }
  // Opened while a modal window is up (the cashier shown over the
  // reservation window), a modeless board would take no input: it is
  // modal too until it is hidden.
  QWidget* modal = QApplication::activeModalWidget();
  // A modal window other than the board itself calls for a modal board. If the board is that modal
  // window, NonModal is wanted.
  const Qt::WindowModality wanted = modal && modal != board ? Qt::ApplicationModal : Qt::NonModal;
  if (board->windowModality() != wanted) {
    // Qt ignores a change of modality on a visible window, so the board is hidden first. The
    // hiding must also come before the new value is set, because an installed TBoardModalityReset
    // answers it by setting NonModal.
    if (board->isVisible()) board->hide();
    board->setWindowModality(wanted);
  }
  // The named child shows that the filter is already installed, so reopening the board does not
  // add another.
  if (wanted != Qt::NonModal &&
      !board->findChild<QObject*>(QStringLiteral("TBoardModalityReset"), Qt::FindDirectChildrenOnly))
    board->installEventFilter(new TBoardModalityReset(board));
  if (fromMainWindow && board->Kind() == TRoomBoardKind::Plain)
    board->showMaximized();
  else
    board->show();
  board->raise();
  board->activateWindow();
  return board;
}

// Holds the automatic refresh off for as long as the object lives; the board has to outlive it.
TBoardTimerPause::TBoardTimerPause(TRoomBoardForm& aBoard) : FBoard(aBoard) { FBoard.Timer1->stop(); }

TBoardTimerPause::~TBoardTimerPause() {
  // Starts a full interval if automatic refresh is on, whether or not the timer ran before the
  // pause. When pauses are nested, the end of the inner one therefore starts the timer.
  if (FBoard.IsAutoRefresh) FBoard.Timer1->start(FBoard.RefreshSecond * 1000);
}
