/*
 * Builds the program's main window and shows or hides its parts by shop options, system settings
 * and the user's rights. The constructor first makes the widgets, menus and timers, then sets them
 * up; the set-up runs a second time after the local parameter dialog. Menu items, buttons and
 * reminder labels lead to one command runner, which knows the window's own commands and those the
 * modules registered. Modules also hang jobs on named points of the start-up, so the order of
 * those points matters. Clicks on the menu bar, status bar and reminder labels arrive through one
 * event filter.
 */
#include "mainwindow/main_form.h"

#include "mainwindow/background_service.h"
#include "mainwindow/background_service_form.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/module_registry.h"
#include "foundation/picture_resource.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/get_local_data_form.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/shared/wexo_background_worker.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_app_info.h"
#include "mainwindow/main_menu_items.h"
#include "mainwindow/mi_visiable.h"
#include "mainwindow/reminder_labels.h"
#include "foundation/start_up_values.h"
#include "mainwindow/update_parameter_form.h"
#include "online/wexo_log.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "proxies/frontdesk/check_out_rule_client.h"
#include "proxies/members/supplement_rule_client.h"
#include "proxies/members/auto_update_parameters_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/proxy_base.h"
#include "serverlink/speak_option.h"
#include "serverlink/wexo_service.h"
#include "serverlink/wexo_service_types.h"
#include "serverlink/wexo_tcp_client.h"

// Returns a reference to the stored function, so a caller can put another source of the height in
// its place. With no screen the height counts as 768, which makes FormCreate maximize the window.
std::function<int()>& TMainForm::ScreenHeight() {
  static std::function<int()> height = [] {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 768;
  };
  return height;
}

// The quit is queued because InitMainWindow can ask for it from inside the constructor: a direct
// quit before the event loop runs has no effect, while a queued one waits for the loop. Like
// ScreenHeight, the stored function can be replaced.
std::function<void()>& TMainForm::ApplicationTerminate() {
  static std::function<void()> terminate = [] { QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection); };
  return terminate;
}

namespace {

// Names and captions are matched by index, and BuildWindow loops over exactly eight of them, so
// both arrays must keep the same length and order. The click connections look the buttons up by
// these names.
const char* const kBigButtons[] = {"JvTransparentButton2", "JvTBtnClient",           "sbbtnConsumeOrAddClient",
                                   "sbbtnDestineRoom",     "sbbtnReceiveAdd",        "sbbtnReceiveOrCheckOut",
                                   "jvtBtnReport",         "jvtBtnAnalysis"};
const char16_t* const kBigButtonCaptions[] = {u"职员管理", u"会员中心", u"消费项目", u"房态查询",
                                              u"开    单", u"未结账单", u"报表管理", u"会员分析图例"};
const char* const kReminderLabels[] = {"lblAwoke",         "lblBirthday",          "lblStorage",         "lblDestine",
                                       "lblReceive",       "lblWorkerBirthday",    "lblDyeBurn",         "lblConnectDate",
                                       "lblNotComeDays",   "lblBackArrearage",     "lblMemberIdea",      "lblCommemorate",
                                       "lblWorkerCommemorate", "lblWorkerDimission", "lblClientMature",
                                       "lblClinetPromotionProcess", "lblWorkerYear", "lblExpenses", "lblTalk",
                                       "lblContact", "lblWorkerLeaveAwoke", "lblChangeReplaceCard",
                                       "lblClientVisitiorsAnalysis", "lblExceptCheckout", "lblExceptSupplement",
                                       "lblWorkerNotAttendanceDays", "lblPromoteClient"};
// StatusBarClick adds up the first three widths to find panel 3, so a change here moves the
// clickable area too: 110 + 160 + 200 puts it 470 pixels from the bar's left edge.
const int kPanelWidths[] = {110, 160, 200, 120, 340, 50};

// Items hidden without right 108.
const char* const kRight108Items[] = {
    "pmmiWorkerPriceReport",  "mmiConsumeDetailReport",       "pmmiConsumeDetailReport",
    "pmmiCounsumeWorker",     "pmmiWorkerDeductDetail",       "pmiClockAnalysis",
    "pmmiClientAnalysis",     "pmmiWorkerDeductAnalysis",     "miReport",
    "pmmiCostomReport",       "pmmiMZongHe",                  "miMFSManage",
    "pmmiTakingDaily",        "mmiSupplement",                "pmmiSupplement",
    "pmmiConsumeAnalysis",    "pmmiDayClockStatistics",       "pmmiStrideShopSearch",
    "pmmiTryData",            "pmmiGoodsConsumeStat",         "pmmiGoodsConsumeDetail",
    "pmmiGoodsConsumeFilterDetail", "pmmiFile",               "pmicWorkerExpendGoodsReport",
    "pmicWorkerExpendGoodsCollectReport"};
// The shortcuts a frame double click removes.
const char* const kFrameShortCutItems[] = {"mmiReceiveAdd",   "mmiReceiveBrowse", "mmiFastInvoice",
                                           "mmiRoomState",    "mmiConsumeState",  "mmiAttendance",
                                           "mmiWorkerInputConsume", "mmiReconnect"};

// Status panel 3: the parameter-update indicator.
class TIndicatorPanel : public QLabel {
 public:
  // Keeps no state of its own: the tag is read from the form at every paint, so whoever changes
  // the tag must also repaint the panel, as SetUpdateParameterTag does.
  TIndicatorPanel(TMainForm* aForm, QWidget* aParent) : QLabel(aParent), FForm(aForm) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    const int tag = FForm->UpdateParameterTag();
    // The disc takes the panel height less 4: in a panel 25 pixels high it is 21 across, and the
    // text starts at x = 25.
    const int pic = height() - 4;
    p.setPen(Qt::darkGray);
    p.setBrush(tag == 0 ? Qt::lightGray : Qt::blue);
    p.drawEllipse(QRect(1, 2, pic, pic));
    p.setPen(tag == 0 ? Qt::black : Qt::blue);
    p.drawText(QRect(pic + 4, 2, width() - pic - 4, height() - 2), Qt::AlignLeft | Qt::AlignTop,
               TMainForm::UpdateParameterText(tag));
  }

 private:
  TMainForm* FForm;
};

constexpr int kQuitRelabelMessage = QEvent::User + 1235;

}  // namespace

// ---- Creation --------------------------------------------------------

TMainForm::TMainForm(QWidget* aOwner) : TBaseForm(aOwner) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QStringLiteral(u"岚舟收银会员管理系统"));
  setFont(QFont(QStringLiteral(u"宋体")));
  setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  // The order matters: FormCreate fills and switches menus, panels and timers through pointers
  // that BuildWindow sets.
  BuildWindow();
  FormCreate();
  ShowAffiche();
}

TMainForm::~TMainForm() {
  FormDestroy();
  // The handler is a static one outside this window, so it is taken back here and no update
  // callback stays registered for a destroyed form.
  TWexoBackgroundWorker::SetUpdateBaseDataAndParameterHandler(nullptr);
  if (::MainForm == this) ::MainForm = nullptr;
}

void TMainForm::BuildWindow() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  // Must come before setMenuBar, since this call creates mmMain and the popup menus the big
  // buttons open.
  BuildMenus();
  outer->setMenuBar(mmMain);

  auto* grid = new QGridLayout;
  grid->setContentsMargins(0, 0, 0, 0);
  // Only the outer columns and rows stretch, so the fixed-size panel stays centred when the window
  // is larger than it.
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(2, 1);
  grid->setRowStretch(0, 1);
  grid->setRowStretch(2, 1);
  pnlMain = new QWidget(this);
  pnlMain->setObjectName(QStringLiteral("pnlMain"));
  pnlMain->setFixedSize(1024, 696);
  grid->addWidget(pnlMain, 1, 1);
  outer->addLayout(grid, 1);

  imgMain = new QLabel(pnlMain);
  imgMain->setObjectName(QStringLiteral("imgMain"));
  imgMain->setGeometry(0, 0, 1024, 696);
  imgMain->setScaledContents(true);
  imgAwoke = new QLabel(pnlMain);
  imgAwoke->setObjectName(QStringLiteral("imgAwoke"));
  imgAwoke->setGeometry(16, 696 - 16 - 96, 128, 96);
  imgAwoke->setScaledContents(true);
  imgAwoke->setToolTip(QStringLiteral(u"单击直接浏览"));
  imgAwoke->setCursor(Qt::PointingHandCursor);

  // Two rows of four big buttons in the upper middle of the panel.
  for (int i = 0; i < 8; ++i) {
    auto* b = new QToolButton(pnlMain);
    b->setObjectName(QString::fromLatin1(kBigButtons[i]));
    b->setAutoRaise(true);
    b->setText(QString::fromUtf16(kBigButtonCaptions[i]));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setStyleSheet(QStringLiteral(
        "QToolButton { background: rgba(255,255,255,150); border: 1px solid rgba(70,110,160,120);"
        " border-radius: 14px; font-size: 16px; font-weight: bold; color: #1f3f66; }"
        "QToolButton:hover { background: rgba(255,255,255,210); }"));
    // Column is i % 4 and row is i / 4, with a pitch of 150 pixels. Button 5, for example, lands
    // in column 1 of row 1, at x = 382 and y = 350.
    b->setGeometry(232 + (i % 4) * 150, 200 + (i / 4) * 150, 130, 130);
    BigButtons.insert(b->objectName(), b);
  }
  // A button that shares an item's command runs its own registered command
  // first, else the item's.
  const auto command = [this](const char* aButton, const char* aItem) {
    // The lambda keeps the bare character pointers, not copies of the text, so the names passed in
    // must be string literals or live as long as the window.
    return [this, aButton, aItem] { RunCommand({QString::fromLatin1(aButton), QString::fromLatin1(aItem)}); };
  };
  // A button's menu opens at the mouse when the mouse is on the button,
  // else beside it (a click by keyboard); Qt keeps it on the screen.
  const auto popupAt = [](QMenu* aMenu, QWidget* aButton) {
    if (!aMenu) return;
    const QPoint mouse = QCursor::pos();
    aMenu->popup(aButton->rect().contains(aButton->mapFromGlobal(mouse))
                     ? mouse
                     : aButton->mapToGlobal(QPoint(aButton->width() + 1, 0)));
  };
  const auto popup = [this, popupAt](QMenu*& aMenu, const char* aButton) {
    // The menu pointer is captured by reference to the member and read at the click, not when the
    // connection is made.
    return [this, popupAt, &aMenu, aButton] { popupAt(aMenu, BigButtons[QLatin1String(aButton)]); };
  };
  connect(BigButtons["JvTransparentButton2"], &QToolButton::clicked, this, command("JvTransparentButton2", "mmiWorker"));
  connect(BigButtons["JvTBtnClient"], &QToolButton::clicked, this, popup(pmClient, "JvTBtnClient"));
  connect(BigButtons["sbbtnConsumeOrAddClient"], &QToolButton::clicked, this, popup(pmGoods, "sbbtnConsumeOrAddClient"));
  connect(BigButtons["sbbtnDestineRoom"], &QToolButton::clicked, this, command("sbbtnDestineRoom", "mmiRoomState"));
  connect(BigButtons["sbbtnReceiveAdd"], &QToolButton::clicked, this, command("sbbtnReceiveAdd", "mmiReceiveAdd"));
  connect(BigButtons["sbbtnReceiveOrCheckOut"], &QToolButton::clicked, this,
          command("sbbtnReceiveOrCheckOut", "mmiReceiveBrowse"));
  connect(BigButtons["jvtBtnReport"], &QToolButton::clicked, this, popup(pmReport, "jvtBtnReport"));
  connect(BigButtons["jvtBtnAnalysis"], &QToolButton::clicked, this, [this, popupAt] {
    // Without right 108 the click does nothing and shows no message.
    if (HasPopedom(108)) popupAt(pmAnalysis, BigButtons[QStringLiteral("jvtBtnAnalysis")]);
  });

  for (const char* name : kReminderLabels) AddReminderLabel(QString::fromLatin1(name));
  // Modules may bring reminders with labels of their own. The check keeps one label per name; a
  // second would replace the first in ReminderLabels and leave it on the panel without a working
  // click.
  for (const TReminderCount& r : ModuleRegistry().Reminders())
    if (!ReminderLabels.contains(r.Label)) AddReminderLabel(r.Label);

  BuildStatusBar();
  outer->addWidget(sbBotton);

  auto timer = [this](QTimer*& aTimer, const char* aName, int aInterval, void (TMainForm::*aHandler)()) {
    aTimer = new QTimer(this);
    aTimer->setObjectName(QString::fromLatin1(aName));
    aTimer->setInterval(aInterval);
    connect(aTimer, &QTimer::timeout, this, aHandler);
  };
  timer(TimerRefresh, "TimerRefresh", 300000, &TMainForm::TimerRefreshTimer);
  timer(tmrUpdateParameter, "tmrUpdateParameter", 15000, &TMainForm::tmrUpdateParameterTimer);
  timer(tmrAwoke, "tmrAwoke", 1000, &TMainForm::tmrAwokeTimer);
  timer(tmrCheckAccount, "tmrCheckAccount", 2000, &TMainForm::tmrCheckAccountTimer);
  timer(PostMessageTimer, "PostMessageTimer", 200, &TMainForm::PostMessageTimerTimer);
  // Of the five timers above only this one starts here. InitMainWindow decides on TimerRefresh and
  // tmrAwoke, and the check item mmiCheckAcc switches tmrCheckAccount.
  tmrUpdateParameter->start();
  // Module timers are made stopped; FormCreate later starts those marked AutoStart, finding them
  // by object name, so a name must not be used twice. Each tick gets a fresh context.
  for (const TMainFormTimer& t : ModuleRegistry().Timers()) {
    auto* module = new QTimer(this);
    module->setObjectName(t.Name);
    module->setInterval(t.Interval);
    connect(module, &QTimer::timeout, this, [this, tick = t.Tick] {
      TMainFormContext context;
      context.Owner = this;
      tick(context);
    });
  }
}

QLabel* TMainForm::AddReminderLabel(const QString& aName) {
  // Beside the reminder picture; the refresh stacks them.
  auto* l = new QLabel(pnlMain);
  l->setObjectName(aName);
  l->setGeometry(160, imgAwoke->y(), 400, 18);
  l->setStyleSheet(QStringLiteral("color: #b00000;"));
  l->setCursor(Qt::PointingHandCursor);
  // A QLabel has no click signal, so the form's eventFilter watches for the mouse release and
  // finds the label again by its object name.
  l->installEventFilter(this);
  ReminderLabels.insert(aName, l);
  return l;
}

void TMainForm::RunCommand(const QStringList& aNames) {
  // The window's own commands, then the modules', name by name.
  for (const QString& name : aNames) {
    const auto own = FOwnCommands.find(name);
    if (own != FOwnCommands.end()) {
      TModuleRegistry::Run(own->second, this, oNoPopedomMsg);
      return;
    }
    // An earlier name known to the modules beats an own command of a later name. For
    // sbbtnReceiveAdd followed by mmiReceiveAdd, a module command for the button ends the search
    // before the window's own commands are asked about the item.
    if (ModuleRegistry().HasCommand(name)) break;
  }
  ModuleRegistry().RunCommand(aNames, this, oNoPopedomMsg);
}

void TMainForm::BuildMenus() {
  mmMain = new QMenuBar(this);
  mmMain->setObjectName(QStringLiteral("mmMain"));
  mmMain->installEventFilter(this);
  auto popup = [this](QMenu*& aMenu, const char* aName) {
    aMenu = new QMenu(this);
    aMenu->setObjectName(QString::fromLatin1(aName));
  };
  popup(pmClient, "pmClient");
  popup(pmGoods, "pmGoods");
  popup(pmReport, "pmReport");
  popup(pmAnalysis, "pmAnalysis");
  // Maps an item name to its menu so that later rows can hang below it. The four popups are
  // entered first, and each submenu row adds itself as it is read.
  QHash<QString, QMenu*> menus{{QStringLiteral("pmClient"), pmClient},
                               {QStringLiteral("pmGoods"), pmGoods},
                               {QStringLiteral("pmReport"), pmReport},
                               {QStringLiteral("pmAnalysis"), pmAnalysis}};
  for (const TMainMenuItem& row : MainMenuItems()) {
    const QString name = QString::fromLatin1(row.Name);
    const QString caption = QString::fromUtf16(row.Caption);
    const QString parent = QString::fromLatin1(row.Parent);
    QAction* action = nullptr;
    if (row.Flags & TMainMenuItem::Submenu) {
      // The parent must already be in the map: a table row has to stand below its parent's row,
      // because an unknown parent gives a null menu that is used at once.
      QMenu* m = parent.isEmpty() ? mmMain->addMenu(caption) : menus.value(parent)->addMenu(caption);
      // The menu gets the suffix so that the bare name stays with its action, which is what
      // MenuItem returns.
      m->setObjectName(name + QStringLiteral("Menu"));
      menus.insert(name, m);
      action = m->menuAction();
    } else {
      action = parent.isEmpty() ? mmMain->addAction(caption) : menus.value(parent)->addAction(caption);
    }
    action->setObjectName(name);
    FItems.insert(name, action);
    if (*row.ShortCut) action->setShortcut(QKeySequence(QString::fromLatin1(row.ShortCut)));
    if (row.Flags & TMainMenuItem::Hidden) action->setVisible(false);
    if (row.Flags & TMainMenuItem::Disabled) action->setEnabled(false);
    // Submenu titles and NoCommand rows stay without a connection; they are still in FItems, so
    // their visibility can be set like that of other items.
    if (row.Flags & (TMainMenuItem::Submenu | TMainMenuItem::NoCommand)) continue;
    QStringList names{name};
    // The twin is a second name for the same command, tried by RunCommand after the item's own.
    if (*row.Twin) names << QString::fromLatin1(row.Twin);
    connect(action, &QAction::triggered, this, [this, names] { RunCommand(names); });
  }
  // F12 is carried by no menu.
  actOpenCheckout = new QAction(QStringLiteral("actOpenCheckout"), this);
  actOpenCheckout->setObjectName(QStringLiteral("actOpenCheckout"));
  actOpenCheckout->setShortcut(Qt::Key_F12);
  connect(actOpenCheckout, &QAction::triggered, this, &TMainForm::OpenCheckout);
  addAction(actOpenCheckout);
  for (QAction* a : std::as_const(FItems)) addAction(a);  // shortcuts work while the menu is detached

  QAction* check = FItems["mmiCheckAcc"];
  check->setCheckable(true);
  // The loop above may have connected this item to RunCommand like the others. The connection is
  // dropped so that a click only toggles the check mark, and with it the timer.
  disconnect(check, &QAction::triggered, this, nullptr);
  // The toggled signal also comes when code sets the check mark, so the timer follows the mark
  // however it changes.
  connect(check, &QAction::toggled, this, [this](bool aOn) {
    if (aOn)
      tmrCheckAccount->start();
    else
      tmrCheckAccount->stop();
  });
  AddOwnCommands();
}

void TMainForm::BuildStatusBar() {
  sbBotton = new QWidget(this);
  sbBotton->setObjectName(QStringLiteral("sbBotton"));
  sbBotton->setFixedHeight(25);
  QFont small = font();
  small.setPixelSize(11);
  sbBotton->setFont(small);
  sbBotton->installEventFilter(this);
  auto* row = new QHBoxLayout(sbBotton);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  for (int i = 0; i < 6; ++i) {
    // Panel 3 paints itself from the update tag; the others are plain labels whose text is set
    // from outside.
    QLabel* panel = i == 3 ? new TIndicatorPanel(this, sbBotton) : new QLabel(sbBotton);
    panel->setObjectName(QStringLiteral("sbBottonPanel%1").arg(i));
    panel->setFixedWidth(kPanelWidths[i]);
    panel->setFrameShape(QFrame::StyledPanel);
    // Clicks fall through the panels to sbBotton, whose event filter hands them to StatusBarClick.
    // Without this the labels would be the objects under the mouse.
    panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(panel);
    FPanels.append(panel);
  }
  FPanels[4]->setAlignment(Qt::AlignCenter);
  FPanels[4]->setText(QStringLiteral(u"岚舟管理系统  用心服务每一位客人"));
  row->addStretch(1);
  btnRemoteService = new QPushButton(QStringLiteral(u"找客服"), sbBotton);
  btnRemoteService->setObjectName(QStringLiteral("btnRemoteService"));
  btnRemoteService->setFixedSize(70, 21);
  // Stays hidden until InitMainWindow finds the remote service available. The button is not in the
  // row layout, so that method also places it by hand.
  btnRemoteService->hide();
  connect(btnRemoteService, &QPushButton::clicked, this,
          [this] { RunCommand({QStringLiteral("btnRemoteService"), QStringLiteral("mmiRemoteService")}); });
}

void TMainForm::FormCreate() {
  SetIsUnlock(true);
  resize(1024, 768);
  // The name joins the login name and the current time down to the millisecond, so two starts by
  // the same user get different names.
  FProjectNameByParameter =
      QStringLiteral("Main_") + LoginUserName + QStringLiteral("_") + RoutineNow().FormatDateTime(QStringLiteral("yyyymmddhhnnsszzz"));
  if (ShopParameter.IsUseAutoUpdateBaseDataAndParameter) {
    // The guard is checked twice because the window can be gone when the callback arrives, and
    // again when the queued call gets its turn.
    QPointer<TMainForm> self(this);
    TWexoBackgroundWorker::SetUpdateBaseDataAndParameterHandler([self](bool) {
      // The callback arrives on the channel's thread; the update runs here.
      if (!self) return;
      QMetaObject::invokeMethod(
          self.data(), [self] { if (self) self->ApplyParameterUpdate(); }, Qt::QueuedConnection);
    });
  }
  const TModuleRegistry& modules = ModuleRegistry();
  // FormDestroy tests the same value before it runs Free2DCodeReader, so opening and freeing stay
  // paired; change both together.
  if (ShopParameter.IsUseSatisfyCard == 1) modules.RunJobs(TMainFormPoint::Open2DCodeReader, this);
  // The window has just been sized 768 high, so on a screen no taller than that it is maximized
  // instead.
  if (ScreenHeight()() <= 768) setWindowState(windowState() | Qt::WindowMaximized);

  InitMainWindow(false);
  modules.RunJobs(TMainFormPoint::CreateNoticeTicker, this);
  AutoRunHelperPrograms();
  TWexoService::ReadSpeakOption(TProjectType::MainEXE);
  CopyServiceSettings();

  InitMenu(objectName(), mmMain);
  InitMenu(objectName(), QStringLiteral("mmMain"), pmReport);
  InitMenu(objectName(), QStringLiteral("mmMain"), pmAnalysis);
  InitMenu(objectName(), pmClient);
  InitMenu(objectName(), pmGoods);
  QToolButton* room = BigButtons.value(QStringLiteral("sbbtnDestineRoom"));
  InitControl(objectName(), room->text(), room);

  if (TIniFile(TAppInfo().SystemFile()).ReadBool(QStringLiteral("option"), QStringLiteral("IsCheckoutComputer"), false))
    modules.RunJobs(TMainFormPoint::PaymentTerminalCheckIn, this);
  MenuItem(QStringLiteral("mmiDoorLock"))->setVisible(ShopParameter.IsUseBangWeiDoorLock);
  MenuItem(QStringLiteral("mmiDayLock"))->setVisible(ShopParameter.IsUseDayReport);
  // The window applies the user's rights to its own menu first, then the modules do the same for
  // theirs. With any other value both passes are skipped.
  if (SystemParameter.ShowNoPopedomMenu == 1) {
    TMIVisiable::ProcessAll(*this);
    modules.RunJobs(TMainFormPoint::ApplyMenuPopedom, this);
  }
  // Set after the rights pass, so for this item the shop option overrides what that pass decided.
  MenuItem(QStringLiteral("pmmiGoodsAddClockRule"))->setVisible(ShopParameter.EnableGoodsAddClockRule);
  modules.RunJobs(TMainFormPoint::CloudLogin, this);
  // Started last, so that the module ticks meet a window whose set-up steps have run.
  for (const TMainFormTimer& t : modules.Timers())
    if (t.AutoStart)
      if (auto* timer = findChild<QTimer*>(t.Name, Qt::FindDirectChildrenOnly)) timer->start();
}

// Applies settings, options and rights to the finished widgets. It runs once at creation and
// again, with IsReload true, after the local parameter dialog. Three early returns (default depot,
// and two for the clock) leave the steps below them undone, including the assignment of
// ::MainForm, so a step needed in every case has to stand above them.
void TMainForm::InitMainWindow(bool IsReload) {
  const TModuleRegistry& modules = ModuleRegistry();
  WexoAppInfo()->GetVersion(FSoftwareVersion);
  TAppInfo info;
  TIniFile system(info.SystemFile());
  IsRoomCallHint = system.ReadBool(QStringLiteral("Option"), QStringLiteral("IsRoomCallHint"), false);
  bool ok = false;
  const int sec = system.ReadString(QStringLiteral("Option"), QStringLiteral("RoomCallHintSec"), QStringLiteral("10")).trimmed().toInt(&ok);
  // The value is read as text so that a bad entry can be told from a number: "abc" or an empty
  // value gives 10, while "0" is kept as 0.
  RoomCallHintSec = ok ? sec : 10;

  auto item = [this](const char* aName) { return MenuItem(QString::fromLatin1(aName)); };
  item("mmiDispose")->setVisible(ShopParameter.AttendanceMode);
  item("pmmiExLog")->setVisible(ShopParameter.IsUseATT);
  item("pmmiSMSMonthFee")->setVisible(ShopParameter.IsOpenSMSMonthFee);
  item("pmmiCardManger")->setVisible(ShopParameter.IsUseCardManger != 0);
  item("mmiExternalVoiceBrowse")->setEnabled(ShopParameter.IsUseExternalVoice);
  item("mmiExpenseCardLog")->setVisible(ShopParameter.IsUseRURMode);
  item("mmiExpense")->setVisible(ShopParameter.IsUseRURMode);
  item("pmmiImprest")->setVisible(ShopParameter.IsUseImprest);
  if (ShopParameter.IsUseImprest) modules.RunJobs(TMainFormPoint::ShowImprest, this);

  if (ShopParameter.IsAutoDisposeSchedule && modules.HasJobs(TMainFormPoint::AutoDisposeSchedule)) {
    // Whatever the job throws is dropped, so a failed schedule does not stop the window's set-up.
    // If the first run throws, the second is not tried.
    try {
      TMainFormContext day;
      day.Owner = this;
      day.Day = RoutineNow();
      // The time is kept in a separate variable, so both dates compared below come from one
      // reading of the clock.
      const TDateTime now = day.Day;
      modules.RunJobs(TMainFormPoint::AutoDisposeSchedule, day);
      const TDateTime later = now + 10.0;  // 240 hours
      const QDate a = now.toQDateTime().date(), b = later.toQDateTime().date();
      // The job runs a second time only when the day ten days ahead lies in a later month. Year
      // times 12 plus month makes this hold across New Year: 25 December counts 12 and 4 January
      // counts 13, so the sum rises by one. From the 5th to the 15th it stays equal.
      if (b.year() * 12 + b.month() > a.year() * 12 + a.month()) {
        day.Day = later;
        modules.RunJobs(TMainFormPoint::AutoDisposeSchedule, day);
      }
    } catch (...) {
    }
  }
  item("mmiCheckoutRebate")->setVisible(CheckPopedom(UserPopedom, 12, oNoPopedomMsg));
  CurrentProjectType = TProjectType::MainEXE;
  EnsureGlobalTcpClient().SetIsNeedTcp(true);
  // The automatic jobs: made once, with the window, and kept while it lives.
  if (!BackgroundService) {
    BackgroundService = new TBackgroundService(modules, this, {}, TBackgroundService::ProgramClock());
    BackgroundServiceForm = new TBackgroundServiceForm(BackgroundService, this);
    BackgroundServiceForm->hide();
    BackgroundService->Start();
  }
  modules.RunJobs(TMainFormPoint::CreateBackgroundService, this);

  AutoUpLoadTime = info.AutoUpLoadTime();
  BirthdaySendTime = info.BirthDaySendTime();
  LastSendDate = info.BirthDaySendDate();
  WorkerBirthdaySendTime = info.WorkerBirthDaySendTime();
  LastWorkerSendDate = info.WorkerBirthDaySendDate();
  IsSendHandle = info.IsHandleIdeaSend();
  IsSendMemberIdea = info.IsMemberIdeaSend();
  ClientMatureSendTime = info.ClientMatureTime();
  LastClientMatureSendDate = info.LastClientMatureSendDate();
  NotComeDaysTime = info.NotComeDaysTime();
  NotComeDaysLastSendDate = info.NotComeDaysDate();
  HandOverSendTime = info.HandOverSendTime();
  HandOverLastSendDate = info.HandOverSendDate();
  // Without a client id the upload time is emptied, whatever the settings hold.
  if (WexoAppInfo()->ClientID().isEmpty()) AutoUpLoadTime.clear();

  // The depot is not checked on a reload. Otherwise a depot that is still wrong would open the
  // dialog again after each closing, as the dialog's method calls this one.
  if (!IsReload && !CheckDefaultDepot()) {
    OpenLocalParameterDialog();
    return;  // the dialog ran the set-up again
  }

  if (!CheckLocalClock()) {
    QString msg;
    // Right 229 lets the user go on with a wrong clock after a question whose default answer is
    // No. Without the right the program ends after the message, which carries the refusal text in
    // msg.
    if (CheckPopedom(UserPopedom, 229, msg)) {
      if (AppMessageBox(QStringLiteral(u"本电脑时间不正确,继续操作吗?"), AppCaption,
                        MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES) {
        ApplicationTerminate()();
        return;
      }
    } else {
      AppMessageBox(QStringLiteral(u"本电脑时间不正确,请联系管理员解决!") + QStringLiteral("\r\n") + msg, AppCaption,
                    MB::ICONINFORMATION);
      ApplicationTerminate()();
      return;
    }
  }

  const QString title = SystemParameter.ProjectCaption;
  if (!title.isEmpty()) QGuiApplication::setApplicationDisplayName(title);
  setWindowTitle(title + QStringLiteral(" ") + FSoftwareVersion + QStringLiteral(u" 工作站[") + CurrentWorkstationName +
                 QStringLiteral("]"));
  SetOriginCaption(windowTitle());

  UpdateUser();
  // Without a shop id the panel is emptied, which also removes a name left by an earlier pass.
  FPanels[2]->setText(CurrentShopID.isEmpty() ? QString()
                                              : QStringLiteral(u"店名：") + CurrentShopID + QStringLiteral(" ") +
                                                    CurrentShopName + QStringLiteral("   "));
  TPictureResource pictures;
  QPixmap pic;
  if (pictures.FillJpgRes(pic, QStringLiteral("Main_JPG"))) imgMain->setPixmap(pic);
  QPixmap awoke;
  if (pictures.FillJpgRes(awoke, QStringLiteral("Awoke_JPG"))) imgAwoke->setPixmap(awoke);

  ReConnectTime = SystemParameter.ReConnectTime;
  // A reconnect time of 1 or more runs the refresh timer every 5 seconds; 0 or less stops it and
  // puts the 300-second interval back, which undoes an earlier pass.
  if (ReConnectTime >= 1) {
    TimerRefresh->setInterval(5000);
    TimerRefresh->start();
  } else {
    TimerRefresh->setInterval(300000);
    TimerRefresh->stop();
  }

  item("mmiRoomType")->setVisible(true);
  item("mmiRoom")->setVisible(true);
  item("mmiRoomState")->setVisible(true);
  item("mmiGoodsTimeModel")->setVisible(SystemParameter.IsUserGoodsTime);
  item("mmiDataUpLoadLog")->setVisible(SystemParameter.IsDataUpLoad);
  if (SystemParameter.IsDataUpLoad) {
    TWexoLog::SetLogPlatformType(QStringLiteral(u"主程序"));
    modules.RunJobs(TMainFormPoint::StartDataUpLoadLog, this);
  }
  item("mmiPoint")->setVisible(SystemParameter.IsShowCaseHistory);
  item("mmiCaseHistory")->setVisible(SystemParameter.IsShowCaseHistory);
  // One menu item serves two purposes, so its caption follows the same option that shows the two
  // items above.
  item("mmiArea")->setText(SystemParameter.IsShowCaseHistory ? QStringLiteral(u"调理类型") : QStringLiteral(u"会员地区"));
  item("mmiUser")->setVisible(HasPopedom(12) || HasPopedom(108));
  // Both entries go only when there is no shop id and IsMoneySaveCard is not 1; either condition
  // alone leaves them as they are.
  if (CurrentShopID.isEmpty() && SystemParameter.IsMoneySaveCard != 1) {
    item("pmmiStrideShopSearch")->setVisible(false);
    item("mmiStrideShopSearch")->setVisible(false);
  }
  for (const char* name : {"mmiCheckOutByNatural", "mmiCheckOutByVip", "mmiCheckOutByRebate"})
    item(name)->setShortcut(QKeySequence());
  ::MainForm = this;

  {
    // Runs after ::MainForm is set, so the screens opened here can already reach the main window
    // through it.
    TMainFormContext screens;
    screens.Owner = this;
    screens.Reload = IsReload;
    modules.RunJobs(TMainFormPoint::OpenExtensionScreens, screens);
  }
  if (SystemParameter.UpLoadDataType == 1 || SystemParameter.UpLoadDataType == 2)
    modules.RunJobs(TMainFormPoint::SetHQDataBaseFileName, this);

  if (!HasPopedom(108))
    for (const char* name : kRight108Items) item(name)->setVisible(false);
  item("pmmiClientStrideConsume")->setVisible(HasPopedom(149));
  item("pmmiClientAnalysisReport")->setVisible(HasPopedom(150));
  item("pmmiShopCheckOut")->setVisible(HasPopedom(150));
  // Visibility was just set from rights 149 and 150, so this is true when the user has neither;
  // the two StrideShopSearch entries are then hidden as well.
  if (!item("pmmiClientStrideConsume")->isVisible() && !item("pmmiClientAnalysisReport")->isVisible()) {
    item("pmmiStrideShopSearch")->setVisible(false);
    item("mmiStrideShopSearch")->setVisible(false);
  }
  // An empty text means "no reminder" to the click handling in eventFilter, so old reminders stop
  // being clickable until a refresh fills the labels again.
  for (QLabel* l : std::as_const(ReminderLabels)) l->clear();
  if (info.AutoAwoke())
    tmrAwoke->start();
  else
    imgAwoke->hide();
  ShowLocalIPMenu();
  ApplyShopMenuOptions();
  // This context is shared: the room call hint and the WeiXin booking job further down both get
  // the window and the seconds from it.
  TMainFormContext hint;
  hint.Owner = this;
  hint.Seconds = RoomCallHintSec;
  if (IsRoomCallHint) modules.RunJobs(TMainFormPoint::StartRoomCallHint, hint);
  if (ShopParameter.IsUseAwokeCheckout) modules.RunJobs(TMainFormPoint::CreateAwokeCheckout, this);
  if (ShopParameter.IsDestineCombineWorkerQueue) modules.RunJobs(TMainFormPoint::ToggleDestineWarning, this);
  if (ShopParameter.IsUseWeiXinDestine) modules.RunJobs(TMainFormPoint::StartWeiXinDestine, hint);
  TMainFormContext ask;
  ask.Owner = this;
  // The answer starts as whether the library file lies in the program folder. The jobs receive the
  // context, and the value is read back afterwards to show or hide both the menu item and the
  // button.
  ask.Answer = !ProgramFolderFile(RemoteServiceLibraryName()).isEmpty();
  modules.RunJobs(TMainFormPoint::RemoteServiceAvailable, ask);
  const bool remote = ask.Answer;
  item("mmiRemoteService")->setVisible(remote);
  btnRemoteService->setVisible(remote);
  if (remote) {
    // Right-aligned on the status bar, 6 pixels in, vertically centred.
    btnRemoteService->move(sbBotton->width() - btnRemoteService->width() - 6,
                           sbBotton->height() / 2 - btnRemoteService->height() / 2);
  }
}

// The time is that of the call, so panel 1 shows when this last ran and does not tick by itself.
void TMainForm::UpdateUser() {
  FPanels[0]->setText(QStringLiteral(u"操作员：") + LoginUserName);
  FPanels[1]->setText(QStringLiteral(u"时间：") + RoutineNow().FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss")));
}

// Attaches the menu bar to the layout or takes it off. The menu actions were also added to the
// window itself, so their shortcuts do not depend on the bar being shown.
void TMainForm::SetIsUnlock(bool aValue) {
  FIsUnlock = aValue;
  // Before BuildWindow has made the layout only the flag is stored.
  if (!layout()) return;
  auto* box = static_cast<QBoxLayout*>(layout());
  if (aValue) {
    box->setMenuBar(mmMain);
    mmMain->show();
  } else {
    // Hiding alone is not enough: the layout must let go of the bar too. The bar remains a child
    // of the window and can be attached again.
    box->setMenuBar(nullptr);
    mmMain->hide();
  }
}

void TMainForm::DownloadBaseData(bool ShowWindow) {
  if (IsChainShop) RunBaseDataDownload(ShowWindow);
}

void TMainForm::CopyServiceSettings() {
  CopySpeakParameters(ShopParameter);
  if (CdsDSSM) CopySpeakLists(*CdsDSSM);
}

// Passes at once when none of the stock settings needs a depot. Otherwise the locally set id must
// exist in the depot table; a missing or closed table counts as not found, and each refusal shows
// its message here, so the caller only acts on false.
bool TMainForm::CheckDefaultDepot() {
  if (!(SystemParameter.IsConsumeCheckStorage || SystemParameter.AutoUpdateStorageType == 1 ||
        SystemParameter.AutoUpdateStorageType == 2))
    return true;
  const QString depot = TAppInfo().DefaultDeportID();
  if (depot.isEmpty()) {
    AppMessageBox(QStringLiteral(u"默认仓库不允许为空,请设置正确默认仓库"), AppCaption, MB::ICONINFORMATION);
    return false;
  }
  bool found = false;
  if (CdsDSSM && CdsDSSM->cdsDepot() && CdsDSSM->cdsDepot()->Active()) {
    TClientDataSet rows;
    // The scan moves its own cursor; walking the shared data set directly would change the current
    // row for its other users.
    rows.CloneCursor(CdsDSSM->cdsDepot(), true);
    // Shops of a chain may number their depots alike: any row of the id
    // whose shop is none or this one.
    for (rows.First(); !rows.Eof() && !found; rows.Next()) {
      if (rows.FieldByName(QStringLiteral("F_ID"))->AsString() != depot) continue;
      const QString shop = rows.FieldByName(QStringLiteral("F_SHOPID"))->AsString();
      // With depot 01 listed for shops A and B and this shop being B, A's row leaves found false
      // and the loop goes on to B's row, which ends it.
      found = shop.isEmpty() || shop == CurrentShopID;
    }
  }
  if (!found) {
    AppMessageBox(QStringLiteral(u"错误默认仓库, 请设置正确的默认仓库"), AppCaption, MB::ICONINFORMATION);
    return false;
  }
  return true;
}

// Compares the local clock with the shop's last check-out and last supplement times from the
// server. A clock that lags behind either by more than the limit fails; one that runs ahead is not
// noticed here.
bool TMainForm::CheckLocalClock() {
  const TDateTime now = RoutineNow();
  // The limit is 300000 ms, five minutes. At 10:00 local time a last check-out of 10:05 still
  // passes, while 10:06 is 360000 ms ahead and fails.
  const auto ahead = [now](TDateTime aLast) { return aLast.toMilliseconds() - now.toMilliseconds() > 300000; };
  {
    TCheckOutRuleClient client;
    if (ahead(client.GetLastCheckOutDateTime(CurrentShopID))) return false;
  }
  TSupplementRuleClient client;
  return !ahead(client.GetLastSupplementDateTime(CurrentShopID));
}

void TMainForm::OpenLocalParameterDialog() {
  try {
    ModuleRegistry().RunJobs(TMainFormPoint::OpenLocalParameterDialog, this);
  } catch (...) {
    // The InitMainWindow call that opened the dialog returns straight afterwards, so the set-up
    // must be completed here even when a job throws; the exception then goes on to the caller.
    InitMainWindow(true);
    throw;
  }
  InitMainWindow(true);
}

void TMainForm::ShowLocalIPMenu() {
  QAction* ip = MenuItem(QStringLiteral("miIP"));
  // A missing entry reads as 0, which hides the item; only types 2 and 3 show the address.
  const int type = TIniFile(TAppInfo().SystemFile()).ReadInteger(QStringLiteral("DataBase"), QStringLiteral("Type"), 0);
  if (type == 2 || type == 3) {
    ip->setVisible(true);
    ip->setText(WexoAppInfo()->GetLocalInternetIP(QStringLiteral("DataBase")));
  } else {
    ip->setVisible(false);
  }
}

void TMainForm::ApplyShopMenuOptions() {
  // Any value above 0 shows these two items, whereas the code reader is opened by FormCreate only
  // for exactly 1.
  MenuItem(QStringLiteral("mmiSatisfyCard"))->setVisible(ShopParameter.IsUseSatisfyCard > 0);
  MenuItem(QStringLiteral("mmiShowSatisfy"))->setVisible(ShopParameter.IsUseSatisfyCard > 0);
  MenuItem(QStringLiteral("pmmiSMSMonthFee"))->setVisible(ShopParameter.IsOpenSMSMonthFee);
}

void TMainForm::ClearMenuShortCuts(bool Keep) {
  if (Keep) return;
  for (const char* name : kFrameShortCutItems) MenuItem(QString::fromLatin1(name))->setShortcut(QKeySequence());
}

// Only a double click on the frame outside the caption drops the shortcuts; on the caption it
// changes nothing.
void TMainForm::FrameDoubleClick(bool aOnCaption) {
  if (!aOnCaption) ClearMenuShortCuts(false);
}

// An unknown name gives null, and the callers here use the result without a test, so every name
// they pass must be in the menu table.
QAction* TMainForm::MenuItem(const QString& aName) const { return FItems.value(aName); }

QString TMainForm::StatusPanelText(int aIndex) const {
  // Panel 3 draws its text and never stores it in the label, so the text is worked out from the
  // tag. Other indexes outside the panels give an empty string.
  if (aIndex == 3) return UpdateParameterText(FUpdateParameterTag);
  return aIndex >= 0 && aIndex < FPanels.size() ? FPanels[aIndex]->text() : QString();
}

int TMainForm::StatusPanelWidth(int aIndex) const { return aIndex >= 0 && aIndex < 6 ? kPanelWidths[aIndex] : 0; }

// Any tag other than 1 and 2 gives the idle caption. The indicator's colour splits differently: 0
// is grey and everything else blue.
QString TMainForm::UpdateParameterText(int aTag) {
  switch (aTag) {
    case 1: return QStringLiteral(u"正在更新参数...");
    case 2: return QStringLiteral(u"更新参数完成");
    default: return QStringLiteral(u"[参数更新]");
  }
}

void TMainForm::SetUpdateParameterTag(int aTag) {
  FUpdateParameterTag = aTag;
  // Painting happens at once rather than at the next turn of the event loop, so the new state
  // shows even if the caller keeps this thread busy afterwards.
  FPanels[3]->repaint();
}

// With the automatic update switched off, a click anywhere on the bar brings the message; the
// position counts only when it is on.
void TMainForm::StatusBarClick(int aScreenX) {
  if (!ShopParameter.IsUseAutoUpdateBaseDataAndParameter) {
    AppMessageBox(QStringLiteral(u"未开启自动更新参数功能！"), AppCaption, MB::ICONINFORMATION);
    return;
  }
  // Works in screen coordinates, like the argument. With the bar at screen x = 100, left is 570
  // and the form opens for clicks from 571 to 689; both edges are excluded.
  const int left = sbBotton->mapToGlobal(QPoint(0, 0)).x() + kPanelWidths[0] + kPanelWidths[1] + kPanelWidths[2];
  if (aScreenX > left && aScreenX < left + kPanelWidths[3]) {
    TUpdateParameterForm form(nullptr);
    form.exec();
  }
}

// ---- Shown, destroyed, keys and frame ---------------------------------

void TMainForm::showEvent(QShowEvent* aEvent) {
  TBaseForm::showEvent(aEvent);
  // Show events come again whenever the window is hidden and shown, for instance after minimizing;
  // the flag lets FormShow run only the first time.
  if (!FShown) {
    FShown = true;
    FormShow();
  }
}

void TMainForm::FormShow() {
  if (TAppInfo().IsAutoStartLDT()) ModuleRegistry().RunJobs(TMainFormPoint::StartCallerID, this);
}

void TMainForm::FormDestroy() {
  if (ShopParameter.IsUseSatisfyCard == 1) ModuleRegistry().RunJobs(TMainFormPoint::Free2DCodeReader, this);
}

void TMainForm::ResetPoleDisplay() {
  TAppInfo info;
  // Nothing is sent unless the settings have the customer display switched on. Otherwise the lamp
  // is set to 0 and the display shows "0".
  if (!info.IsShowKeXian()) return;
  // The display's port (KeXianCom, KeXianBaud) is opened by the sender.
  DisplaySetLamp(0);
  DisplayShowText(QStringLiteral("0"));
}

void TMainForm::keyReleaseEvent(QKeyEvent* aEvent) {
  if (aEvent->key() == Qt::Key_F11) ResetPoleDisplay();
  TBaseForm::keyReleaseEvent(aEvent);
}

void TMainForm::keyPressEvent(QKeyEvent* aEvent) {
  // The modifiers must be exactly Ctrl; with Shift held as well the key goes on to the base class.
  if (aEvent->key() == Qt::Key_Backspace && aEvent->modifiers() == Qt::ControlModifier) {
    ModuleRegistry().RunJobs(TMainFormPoint::EjectVisualCard, this);
    aEvent->accept();
    return;
  }
  if (aEvent->key() == Qt::Key_Escape) return;  // the main window closes only through the quit question
  TBaseForm::keyPressEvent(aEvent);
}

// Serves the objects that BuildMenus, BuildStatusBar and AddReminderLabel registered. Menu bar and
// status bar events are acted on and then passed along, while a left release on a reminder label
// ends here.
bool TMainForm::eventFilter(QObject* aObject, QEvent* aEvent) {
  if (aObject == mmMain && aEvent->type() == QEvent::MouseButtonDblClick) {
    // The menu bar belongs to the frame: its double click drops the shortcuts.
    if (!mmMain->actionAt(static_cast<QMouseEvent*>(aEvent)->position().toPoint())) FrameDoubleClick(false);
  } else if (aObject == sbBotton && aEvent->type() == QEvent::MouseButtonPress) {
    StatusBarClick(int(static_cast<QMouseEvent*>(aEvent)->globalPosition().x()));
  } else if (aEvent->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(aEvent)->button() == Qt::LeftButton) {
    // A reminder label that shows a reminder opens the window that lists them.
    auto* label = qobject_cast<QLabel*>(aObject);
    // The pointer comparison makes sure that this is the very label registered under the name; a
    // name not in the map gives null, which no real label equals.
    if (label && ReminderLabels.value(label->objectName()) == label) {
      QString refusal;
      // Whether the label has text tells the routine if there is a reminder to open. It gives back
      // a command, a refusal text, or neither, and a refusal is shown instead of running anything.
      const QString command = ReminderClickCommand(label->objectName(), !label->text().isEmpty(), UserPopedom, refusal);
      if (!refusal.isEmpty())
        AppInfo(refusal);
      else if (!command.isEmpty())
        RunCommand({command});
      // The release is consumed even when there was nothing to run.
      return true;
    }
  }
  return TBaseForm::eventFilter(aObject, aEvent);
}

bool TMainForm::event(QEvent* aEvent) {
  // The window's own event number is answered by relabelling the quit buttons and goes no further.
  if (aEvent->type() == QEvent::Type(kQuitRelabelMessage)) {
    RenameQuitButtons();
    return true;
  }
  return TBaseForm::event(aEvent);
}
