// The main window's creation and set-up on the in-process server: layout,
// status panels, menus by parameters and rights, the clock and depot
// checks, the status bar click, keys and the frame double click.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QTimer>
#include <QTest>
#include <QToolButton>
#include <QCursor>
#include <QMenu>
#include <utility>
#include <vector>

#include "devices/client_finger_verify_zk_form.h"
#include "devices/dp_finger_print_reader.h"
#include "foundation/alert_window.h"
#include "foundation/shared/lock_form.h"
#include "mainwindow/update_parameter_form.h"
#include "online/wexo_log.h"
#include "mainwindow/background_service.h"
#include "mainwindow/main_window_module.h"
#include "tests/mainwindow/main_form_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/window_fit.h"

namespace {

// Checks what building a TMainForm leaves behind and how the finished window reacts to clicks,
// keys and the lock screen's hooks. The set-up runs inside the constructor, so parameters, rights,
// settings and expected message-box answers are put in place before the window is created. Tests
// that compare two configurations destroy the first window at the end of a block before they build
// the second. The fixture restores the shared parameters and rights afterwards; other process-wide
// state, such as the pole display sender or the log platform, is reset by the test that changes
// it.
class MainFormShellTest : public MainFormTest {};

TEST_F(MainFormShellTest, CreatedWindowShowsItsPanelsButtonsAndMenus) {
  TMainForm form;
  EXPECT_EQ(form.objectName(), QStringLiteral("MainForm"));
  EXPECT_EQ(::MainForm, &form);
  ASSERT_TRUE(form.BackgroundService);  // the modules' automatic jobs run from the set-up on
  EXPECT_TRUE(form.BackgroundService->Running());
  EXPECT_EQ(form.pnlMain->size(), QSize(1024, 696));
  EXPECT_FALSE(form.imgMain->pixmap().isNull());
  EXPECT_FALSE(form.imgAwoke->pixmap().isNull());
  EXPECT_EQ(form.BigButtons.size(), 8);
  for (const char* name : {"JvTransparentButton2", "JvTBtnClient", "sbbtnConsumeOrAddClient", "sbbtnDestineRoom",
                           "sbbtnReceiveAdd", "sbbtnReceiveOrCheckOut", "jvtBtnReport", "jvtBtnAnalysis"})
    EXPECT_TRUE(form.findChild<QToolButton*>(QString::fromLatin1(name))) << name;
  for (QLabel* l : form.ReminderLabels) EXPECT_TRUE(l->text().isEmpty()) << l->objectName().toStdString();

  EXPECT_EQ(form.StatusPanelText(0), QStringLiteral(u"操作员：admin"));
  EXPECT_EQ(form.StatusPanelText(1), QStringLiteral(u"时间：2026-12-16 10:00:00"));
  EXPECT_EQ(form.StatusPanelText(2), QStringLiteral(u"店名：001 演示店   "));
  EXPECT_EQ(form.StatusPanelText(3), QStringLiteral(u"[参数更新]"));
  EXPECT_FALSE(form.StatusPanelText(4).isEmpty());
  EXPECT_TRUE(form.StatusPanelText(5).isEmpty());
  // The click test further down relies on these widths: panel 3 begins 110 + 160 + 200 = 470
  // pixels from the bar's left edge and is 120 wide.
  const int widths[] = {110, 160, 200, 120, 340, 50};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(form.StatusPanelWidth(i), widths[i]);

  // Main, the login name and the test clock down to milliseconds: 2026-12-16 10:00:00.000 becomes
  // 20261216100000000.
  EXPECT_EQ(form.ProjectNameByParameter(), QStringLiteral("Main_admin_20261216100000000"));
  EXPECT_TRUE(form.windowTitle().endsWith(QStringLiteral(u" 工作站[WS1]")));
  // Asserted rather than expected, because the lines below dereference some of these items.
  for (const char* name : {"mmiReconnect", "mmiQuit", "mmiDayLock", "mmiDoorLock", "mmiCheckAcc", "miIP"})
    ASSERT_TRUE(form.MenuItem(QString::fromLatin1(name))) << name;
  EXPECT_EQ(form.MenuItem(QStringLiteral("mmiReconnect"))->text(), QStringLiteral(u"重新连接数据库"));
  EXPECT_EQ(form.MenuItem(QStringLiteral("mmiQuit"))->text(), QStringLiteral(u"退出"));
  EXPECT_FALSE(form.MenuItem(QStringLiteral("mmiReconnect"))->isVisible());
  // Both clock checks asked the server for this shop.
  EXPECT_EQ(Heard("TCheckOutRule"), QStringList{QStringLiteral("GetLastCheckOutDateTime")});
  EXPECT_EQ(Heard("TSupplementRule"), QStringList{QStringLiteral("GetLastSupplementDateTime")});

  form.show();
  SaveScreenshot(&form, QStringLiteral("main"));
}

TEST_F(MainFormShellTest, ScreenOf768MaximisesAnd769DoesNot) {
  for (const auto& [height, maximised] : {std::pair{768, true}, std::pair{769, false}}) {
    // h = height makes a copy, which the installed function needs: it stays in place after this
    // pass of the loop, until the next SetUp puts 1080 back.
    TMainForm::ScreenHeight() = [h = height] { return h; };
    TMainForm form;
    EXPECT_EQ(bool(form.windowState() & Qt::WindowMaximized), maximised) << height;
  }
}

TEST_F(MainFormShellTest, RoomCallHintSettingsAndTheHeartbeatSwitch) {
  {
    TMainForm form;
    EXPECT_FALSE(form.IsRoomCallHint);
    EXPECT_EQ(form.RoomCallHintSec, 10);  // missing key
    EXPECT_FALSE(form.TimerRefresh->isActive());  // ReConnectTime 0
    EXPECT_EQ(form.TimerRefresh->interval(), 300000);
    EXPECT_TRUE(form.tmrUpdateParameter->isActive());
    EXPECT_TRUE(form.tmrAwoke->isActive());  // AutoAwoke defaults to 1
  }
  // Written once the first window is gone; the second one has to pick the values up while it is
  // being built.
  SystemIni().WriteString(QStringLiteral("Option"), QStringLiteral("IsRoomCallHint"), QStringLiteral("1"));
  SystemIni().WriteString(QStringLiteral("Option"), QStringLiteral("RoomCallHintSec"), QStringLiteral("25"));
  SystemIni().WriteString(QStringLiteral("AutoUpdate"), QStringLiteral("AutoAwoke"), QStringLiteral("0"));
  SystemParameter.ReConnectTime = 1;
  int hintSeconds = 0;
  // The job gets the seconds through the context, so 25 shows that the ini value travels from the
  // window to the module.
  ModuleRegistry().AddJob(TMainFormPoint::StartRoomCallHint,
                          [&](TMainFormContext& aContext) { hintSeconds = aContext.Seconds; });
  TMainForm form;
  EXPECT_TRUE(form.IsRoomCallHint);
  EXPECT_EQ(hintSeconds, 25);
  EXPECT_TRUE(form.TimerRefresh->isActive());
  // With ReConnectTime 1 the timer runs every 5000 ms; with 0 it stood still at 300000.
  EXPECT_EQ(form.TimerRefresh->interval(), 5000);
  EXPECT_FALSE(form.tmrAwoke->isActive());
  EXPECT_TRUE(form.imgAwoke->isHidden());
}

TEST_F(MainFormShellTest, ClockCheckCountsMoreThan300SecondsAheadAsWrong) {
  struct Case {
    int checkoutAhead, supplementAhead;
    bool right229;
    int answer;  // 0: no question expected
    bool terminated;
  };
  // The limit is exclusive. A checkout at 10:05:00 is 300 seconds ahead of the 10:00:00 clock and
  // passes silently, while 10:05:01 counts as wrong. Either the checkout or the recharge is
  // enough. With right 229 the user chooses, and only No ends the program; without it a message
  // appears and the program ends whatever the user wants. The fifth case shows that the missing
  // right alone changes nothing while the clock is right.
  const Case cases[] = {
      {300, 0, true, 0, false},       {301, 0, true, ID::YES, false}, {301, 0, true, ID::NO, true},
      {0, 301, true, ID::NO, true},   {0, 300, false, 0, false},      {301, 0, false, ID::OK, true},
  };
  for (const Case& c : cases) {
    LatestBusiness(c.checkoutAhead, c.supplementAhead);
    // Full rights again for each case, since an earlier one may have taken right 229 away; it sits
    // at index 228.
    UserPopedom = QString(300, QLatin1Char('6'));
    if (!c.right229) UserPopedom[228] = QLatin1Char('0');
    Answers.Clear();
    Terminated = 0;
    // Has to be queued before the window is created, because the message box appears during
    // construction.
    if (c.answer) Answers.Answer(c.answer);
    TMainForm form;
    // The fixture replaces the terminate call with a counter, so the test runs on and can see that
    // termination was asked for exactly once.
    EXPECT_EQ(Terminated, c.terminated ? 1 : 0) << c.checkoutAhead << "/" << c.supplementAhead;
    if (!c.answer) {
      EXPECT_TRUE(Answers.Calls().empty());
    } else if (c.right229) {
      EXPECT_EQ(Answers.Last().text, QStringLiteral(u"本电脑时间不正确,继续操作吗?"));
      // DEFBUTTON2 makes No the default, so pressing Enter without reading does not carry on with
      // a wrong clock.
      EXPECT_EQ(Answers.Last().flags, MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2);
    } else {
      EXPECT_TRUE(Answers.Last().text.startsWith(QStringLiteral(u"本电脑时间不正确,请联系管理员解决!")));
    }
  }
}

TEST_F(MainFormShellTest, DefaultDepotCheck) {
  TMainForm form;
  // Without stock checks the depot is not looked at.
  EXPECT_TRUE(form.CheckDefaultDepot());
  SystemParameter.IsConsumeCheckStorage = true;
  // The current shop is 001. Depot 001 has an empty shop and passes, 002 belongs to the shop and
  // passes, 003 belongs to 009 and fails. Depot 004 is listed first for 009 and then for 001 and
  // must pass, so a lookup that stops at the first row with that number would be wrong.
  FillTable(CdsDSSM->cdsDepot(), {{"F_ID", ftString, 10}, {"F_SHOPID", ftString, 10}},
            {{Variant(QStringLiteral("001")), Variant(QString())},
             {Variant(QStringLiteral("002")), Variant(QStringLiteral("001"))},
             {Variant(QStringLiteral("003")), Variant(QStringLiteral("009"))},
             // Another shop's depot of this shop's depot's number.
             {Variant(QStringLiteral("004")), Variant(QStringLiteral("009"))},
             {Variant(QStringLiteral("004")), Variant(QStringLiteral("001"))}});
  struct Case {
    const char* depot;  // nullptr: the default "001"
    bool passes;
    const char16_t* text;
  };
  // The nullptr case has to come first: it needs the ini key to be missing, and the later cases
  // write the key and leave it there. 404 has no row at all and gets the same message as a foreign
  // depot, while an empty number has its own.
  const Case cases[] = {{nullptr, true, nullptr},
                        {"002", true, nullptr},
                        {"004", true, nullptr},
                        {"003", false, u"错误默认仓库, 请设置正确的默认仓库"},
                        {"404", false, u"错误默认仓库, 请设置正确的默认仓库"},
                        {"", false, u"默认仓库不允许为空,请设置正确默认仓库"}};
  for (const Case& c : cases) {
    if (c.depot) SystemIni().WriteString(QStringLiteral("DefaultDepotID"), QStringLiteral("DepotID"), QString::fromLatin1(c.depot));
    Answers.Clear();
    if (c.text) Answers.Answer(ID::OK);
    EXPECT_EQ(form.CheckDefaultDepot(), c.passes) << (c.depot ? c.depot : "default");
    if (c.text) { EXPECT_EQ(Answers.Last().text, QString::fromUtf16(c.text)); }
  }
}

TEST_F(MainFormShellTest, FailingDepotOpensTheParameterDialogAndSetsUpAgain) {
  SystemParameter.IsConsumeCheckStorage = true;  // and no depot list at all
  int dialogs = 0;
  // The job only counts and corrects nothing, so the depot is still wrong when the set-up runs
  // again. A count of 1 shows that the second run does not ask once more.
  ModuleRegistry().AddJob(TMainFormPoint::OpenLocalParameterDialog, [&](TMainFormContext&) { ++dialogs; });
  Answers.Answer(ID::OK);
  TMainForm form;
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"错误默认仓库, 请设置正确的默认仓库"));
  // The second run (IsReload) skipped the depot and finished the set-up.
  EXPECT_EQ(form.StatusPanelText(0), QStringLiteral(u"操作员：admin"));
}

TEST_F(MainFormShellTest, MenusFollowShopParametersAndRights) {
  {
    TMainForm form;
    EXPECT_FALSE(form.MenuItem(QStringLiteral("mmiDayLock"))->isVisible());
    EXPECT_FALSE(form.MenuItem(QStringLiteral("mmiDoorLock"))->isVisible());
    EXPECT_EQ(form.MenuItem(QStringLiteral("mmiArea"))->text(), QStringLiteral(u"会员地区"));
    EXPECT_TRUE(form.MenuItem(QStringLiteral("miReport"))->isVisible());
    EXPECT_TRUE(form.MenuItem(QStringLiteral("mmiCheckoutRebate"))->isVisible());
    EXPECT_FALSE(form.MenuItem(QStringLiteral("miIP"))->isVisible());
    EXPECT_FALSE(form.MenuItem(QStringLiteral("mmiDataUpLoadLog"))->isVisible());
    EXPECT_TRUE(TWexoLog::LogPlatformType().isEmpty());
  }
  ShopParameter.IsUseDayReport = true;
  SystemParameter.IsDataUpLoad = true;
  ShopParameter.IsUseBangWeiDoorLock = true;
  SystemParameter.IsShowCaseHistory = true;
  // The rights string is zero-based, hence right n at index n - 1.
  UserPopedom[107] = QLatin1Char('0');  // right 108
  UserPopedom[11] = QLatin1Char('0');   // right 12
  TMainForm form;
  EXPECT_TRUE(form.MenuItem(QStringLiteral("mmiDayLock"))->isVisible());
  EXPECT_TRUE(form.MenuItem(QStringLiteral("mmiDoorLock"))->isVisible());
  EXPECT_EQ(form.MenuItem(QStringLiteral("mmiArea"))->text(), QStringLiteral(u"调理类型"));
  EXPECT_TRUE(form.MenuItem(QStringLiteral("mmiCaseHistory"))->isVisible());
  // miReport and mmiCheckoutRebate were visible in the first window, so their absence here comes
  // from the changes above.
  for (const char* name : {"miReport", "miMFSManage", "pmmiFile", "mmiSupplement", "mmiCheckoutRebate", "mmiUser"})
    EXPECT_FALSE(form.MenuItem(QString::fromLatin1(name))->isVisible()) << name;
  EXPECT_FALSE(form.oNoPopedomMsg.isEmpty());
  // The change log's rows name the main program as their platform.
  EXPECT_TRUE(form.MenuItem(QStringLiteral("mmiDataUpLoadLog"))->isVisible());
  EXPECT_EQ(TWexoLog::LogPlatformType(), QStringLiteral(u"主程序"));
  // The fixture does not restore the log platform, so it is emptied here for the tests that
  // follow.
  TWexoLog::SetLogPlatformType(QString());
}

// A rights source with the operations list of the test.
class TOperationsSource : public TBaseFormSource {
 public:
  TClientDataSet Rows;
  TClientDataSet* Operations() override { return &Rows; }
  // This source offers no rights table; the workstation's rights come from ComputerPopedom alone.
  TClientDataSet* Popedom() override { return nullptr; }
  QString GetLastSynDateTime(const QString&) override { return QString(); }
};

TEST_F(MainFormShellTest, WorkstationRightsShowHideOrDisableMenusAndTheRoomButton) {
  TOperationsSource source;
  const QString form = QStringLiteral("MainForm");
  // Menu rows carry the component mmMain and are told apart by their caption, while the button's
  // row names the button itself.
  FillTable(&source.Rows, {{"F_ID", ftInteger}, {"F_OPERATION", ftString}, {"F_OWERFORM", ftString}, {"F_COMPONENTNAME", ftString}},
            {{Variant(1), Variant(QStringLiteral(u"文件")), Variant(form), Variant(QStringLiteral("mmMain"))},
             {Variant(2), Variant(QStringLiteral(u"退出")), Variant(form), Variant(QStringLiteral("mmMain"))},
             {Variant(3), Variant(QStringLiteral(u"报表管理")), Variant(form), Variant(QStringLiteral("mmMain"))},
             {Variant(4), Variant(QStringLiteral(u"系统管理")), Variant(form), Variant(QStringLiteral("mmMain"))},
             {Variant(5), Variant(QStringLiteral(u"房态查询")), Variant(form), Variant(QStringLiteral("sbbtnDestineRoom"))}});
  // Install hands back the source used before, which is put back at the end, since this one is a
  // local and is destroyed with the test.
  TBaseFormSource* previous = TBaseFormSource::Install(&source);
  // One character per operation: 1 shows it, 0 hides it, 2 shows it greyed out. Read against the
  // rows, File and Quit get 1, the report menu 0, system management and the room button 2.
  ComputerPopedom = QStringLiteral("11022");
  {
    TMainForm main;
    EXPECT_TRUE(main.MenuItem(QStringLiteral("mmiFile"))->isVisible());
    EXPECT_TRUE(main.MenuItem(QStringLiteral("mmiQuit"))->isEnabled());
    EXPECT_FALSE(main.MenuItem(QStringLiteral("miReport"))->isVisible());    // "0"
    EXPECT_FALSE(main.MenuItem(QStringLiteral("mmiReconnect"))->isVisible()); // no row
    EXPECT_TRUE(main.MenuItem(QStringLiteral("miMFSManage"))->isVisible());
    EXPECT_FALSE(main.MenuItem(QStringLiteral("miMFSManage"))->isEnabled());  // "2"
    EXPECT_FALSE(main.BigButtons.value(QStringLiteral("sbbtnDestineRoom"))->isEnabled());
  }
  TBaseFormSource::Install(previous);
}

TEST_F(MainFormShellTest, UnlockAttachesTheMenuAndTheLockHooksReachTheWindow) {
  // SetUp has just cleared the registry, so the lock screen's hooks exist only after this call.
  RegisterMainWindowModule(ModuleRegistry());
  const TLockScreenMainWindow* lock = FindService<TLockScreenMainWindow>();
  TMainForm form;
  form.show();
  EXPECT_TRUE(form.IsUnlock());
  ASSERT_TRUE(lock && lock->SetMainUnlock);
  // The hook takes no window, yet it changes this form.
  lock->SetMainUnlock(false);
  EXPECT_FALSE(form.IsUnlock());
  EXPECT_FALSE(form.mmMain->isVisible());
  LoginUserName = QStringLiteral("lisi");
  // The panel does not follow LoginUserName by itself; UpdateUser writes the new name into it.
  lock->UpdateUser();
  EXPECT_EQ(form.StatusPanelText(0), QStringLiteral(u"操作员：lisi"));
  form.SetIsUnlock(true);
  EXPECT_TRUE(form.mmMain->isVisible());
}

// The lock's fingerprint search runs on the member-fingerprint window over
// the lock's own templates, and ends with the lock.
TEST_F(MainFormShellTest, LockFingerprintSearchAnswersTheMatchedTemplatesIndex) {
  RegisterMainWindowModule(ModuleRegistry());
  const TLockScreenMainWindow* lock = FindService<TLockScreenMainWindow>();
  TMainForm form;
  ASSERT_TRUE(lock && lock->StartFingerSearch && lock->EndFingerSearch);
  SimulatedFingerReader()->Attach();
  std::vector<std::pair<bool, int>> found;
  // The callback reports whether a template matched and its zero-based place in this list, so
  // capturing B must give true and 1.
  lock->StartFingerSearch({QStringLiteral("A"), QStringLiteral("B")},
                          [&](bool f, int index) { found.emplace_back(f, index); });
  ASSERT_TRUE(TClientFingerVerifyZKForm::Instance());
  EXPECT_TRUE(TClientFingerVerifyZKForm::Instance()->NotClose());
  SimulatedFingerReader()->Capture(QStringLiteral("B"));
  SimulatedFingerReader()->Capture(QStringLiteral("X"));
  lock->EndFingerSearch();
  // The window may be gone or merely allowed to close again; either counts as ended.
  EXPECT_FALSE(TClientFingerVerifyZKForm::Instance() && TClientFingerVerifyZKForm::Instance()->NotClose());
  SimulatedFingerReader()->Capture(QStringLiteral("A"));  // after the end: nobody listens
  SimulatedFingerReader()->Detach();
  // The reader, window and notices are cleared away before ASSERT_GE, which leaves the test at
  // once when it fails.
  TClientFingerVerifyZKForm::FreeInstance();
  FreeAlert();  // the search's notices
  ASSERT_GE(found.size(), 1u);
  EXPECT_EQ(found.front(), std::make_pair(true, 1));
  // X is in no template, so whatever it reports must not be a match. The A captured after the end
  // would show up here as true with index 0.
  for (size_t i = 1; i < found.size(); ++i) EXPECT_FALSE(found[i].first && found[i].second >= 0) << i;
}

TEST_F(MainFormShellTest, StatusBarClickOpensTheBroadcastWindowOnPanel3Only) {
  TMainForm form;
  form.show();
  // The click handler takes a screen x, so the left edge of panel 3 is the bar's own screen
  // position plus the widths of the three panels before it.
  const int left = form.sbBotton->mapToGlobal(QPoint(0, 0)).x() + 110 + 160 + 200;
  Answers.Answer(ID::OK);
  form.StatusBarClick(left + 10);
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"未开启自动更新参数功能！"));

  ShopParameter.IsUseAutoUpdateBaseDataAndParameter = true;
  int opened = 0;
  // Queued ahead of the click, because opened is expected to be 1 as soon as StatusBarClick
  // returns. The timer therefore has to run while the window is open, and closing it lets the call
  // return.
  auto closeWhenOpen = [&] {
    QTimer::singleShot(0, [&] {
      if (UpdateParameterForm) {
        ++opened;
        UpdateParameterForm->close();
      }
    });
  };
  closeWhenOpen();
  form.StatusBarClick(left + 10);
  EXPECT_EQ(opened, 1);
  // Both ends are exclusive: 10 pixels in opens the window, 0 and 120 do not.
  for (int x : {left, left + 120}) {  // the edges are outside
    form.StatusBarClick(x);
    QApplication::processEvents();
  }
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(UpdateParameterForm, nullptr);
}

TEST_F(MainFormShellTest, FrameDoubleClickOffTheCaptionDropsTheShortcuts) {
  TMainForm form;
  // true stands for a double click on the caption, which leaves F3 in place; false drops the
  // shortcuts listed below, but not Ctrl+F.
  form.FrameDoubleClick(true);
  EXPECT_EQ(form.MenuItem(QStringLiteral("mmiReceiveAdd"))->shortcut(), QKeySequence(Qt::Key_F3));
  EXPECT_EQ(form.MenuItem(QStringLiteral("mmiCheckOutByVip"))->shortcut(), QKeySequence());  // removed by the set-up
  form.FrameDoubleClick(false);
  for (const char* name : {"mmiReceiveAdd", "mmiReceiveBrowse", "mmiFastInvoice", "mmiRoomState", "mmiReconnect"})
    EXPECT_EQ(form.MenuItem(QString::fromLatin1(name))->shortcut(), QKeySequence()) << name;
  EXPECT_EQ(form.MenuItem(QStringLiteral("mmiClientFind"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
}

// The report button's popup opens at the button, also when clicked from the
// keyboard, and stays on the screen below the menu bar.
TEST_F(MainFormShellTest, TheReportPopupOpensAtTheMouseOnItsButtonElseBesideIt) {
  TMainForm form;
  // Taken out of the maximised state first, so that the size set next is the one the window really
  // has.
  form.setWindowState(form.windowState() & ~Qt::WindowMaximized);
  form.resize(1024, 768);
  form.show();
  QToolButton* button = form.BigButtons.value(QStringLiteral("jvtBtnReport"));
  ASSERT_TRUE(button && form.pmReport);
  ASSERT_FALSE(form.pmReport->actions().isEmpty());
  QCursor::setPos(0, 0);  // the mouse elsewhere
  button->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return form.pmReport->isVisible(); }, 2000));
  const QRect menu = form.pmReport->geometry();
  const QRect at(button->mapToGlobal(QPoint(0, 0)), button->size());
  // Three places are accepted: within 4 pixels of the button, directly below it, or directly to
  // its right. QRect's bottom and right are the last pixels inside, hence the added 1: a button at
  // y 100 with height 50 has bottom 149, and a menu below it starts at 150.
  EXPECT_TRUE(menu.intersects(at.adjusted(-4, -4, 4, 4)) || menu.topLeft() == at.bottomLeft() + QPoint(0, 1) ||
              menu.topLeft() == at.topRight() + QPoint(1, 0))
      << menu.x() << "," << menu.y() << " " << menu.width() << "x" << menu.height() << " button " << at.x() << "," << at.y();
  // The mapped point is the first row below the menu bar, so greater than y - 1 means the popup
  // may touch the bar but not cover it.
  EXPECT_GT(menu.top(), form.mmMain->mapToGlobal(QPoint(0, form.mmMain->height())).y() - 1);
  form.pmReport->hide();
  // Clicked with the mouse on the button: at the mouse.
  const QPoint mouse = button->mapToGlobal(QPoint(button->width() / 2, button->height() / 2));
  QCursor::setPos(mouse);
  // Not every platform lets a program move the cursor, so this half runs only where the move took
  // effect.
  if (QCursor::pos() == mouse) {
    button->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.pmReport->isVisible(); }, 2000));
    EXPECT_TRUE(form.pmReport->geometry().contains(mouse) || form.pmReport->geometry().topLeft() == mouse)
        << form.pmReport->geometry().x() << "," << form.pmReport->geometry().y();
    form.pmReport->hide();
  }
  const QStringList unfit = FitProblems(&form, true);
  EXPECT_TRUE(unfit.isEmpty()) << unfit.join(u'\n').toStdString();
}

TEST_F(MainFormShellTest, F11ResetsThePoleDisplayWhenItIsShown) {
  QStringList sent;
  SetPoleDisplaySender([&](const QString& aCommand, int) { sent << aCommand; });
  TMainForm form;
  form.show();
  // F11 acts on release, whereas Ctrl+Backspace below is sent as a press.
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_F11, Qt::NoModifier);
  QApplication::sendEvent(&form, &release);
  EXPECT_TRUE(sent.isEmpty());
  // Written while the window is already open, so the setting has to be read when the key arrives
  // and not kept from the set-up.
  SystemIni().WriteString(QStringLiteral("KeXian"), QStringLiteral("IsShow"), QStringLiteral("1"));
  QApplication::sendEvent(&form, &release);
  EXPECT_FALSE(sent.isEmpty());
  // The sender holds a reference to the local sent, so it must be removed before the test ends.
  SetPoleDisplaySender(nullptr);

  int ejected = 0;
  // Registered after the window was built, so the job has to be looked up at the moment of the key
  // press.
  ModuleRegistry().AddJob(TMainFormPoint::EjectVisualCard, [&](TMainFormContext&) { ++ejected; });
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::ControlModifier);
  QApplication::sendEvent(&form, &press);
  EXPECT_EQ(ejected, 1);
}

}  // namespace
