// The main window's commands through the module registry: every menu item
// and big button that no module serves says so, registered commands run
// with their right test and the main window as owner, the window's own
// day-lock command, and the timers modules ask for.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "mainwindow/day_lock_form.h"
#include "mainwindow/main_menu_items.h"
#include "tests/mainwindow/main_form_fixture.h"

namespace {

// Drives the main window's commands from outside, by triggering menu actions and clicking big
// buttons, and reads the outcome from the scripted message boxes or from handlers that log their
// own names. Handlers and timers go into the module registry before the window is built. The
// fixture empties the registry around each test, so the unserved case starts with no module
// commands. The handlers capture test locals by reference, so none may run after its test has
// ended.
class MainFormCommandsTest : public MainFormTest {};

// Items the window serves itself or that carry no command at all.
bool IsOwnOrNone(const TMainForm& aForm, const QString& aName) {
  if (aForm.HasOwnCommand(aName) || aName == u"mmiCheckAcc") return true;
  // An item whose twin the window serves counts as the window's own as well. An empty Twin is
  // ruled out before the lookup, and a name outside the table gives false, so such an item is
  // tested like the rest.
  for (const TMainMenuItem& row : MainMenuItems())
    if (aName == QLatin1String(row.Name))
      return (row.Flags & TMainMenuItem::NoCommand) || (*row.Twin && aForm.HasOwnCommand(QString::fromLatin1(row.Twin)));
  return false;
}

TEST_F(MainFormCommandsTest, EveryItemAndButtonThatNoModuleServesSaysItIsNotAvailable) {
  TMainForm form;
  form.show();
  QStringList chosen;
  for (QAction* a : form.findChildren<QAction*>()) {
    const QString name = a->objectName();
    // Keeps an action only if the window knows it under its own name, and skips those that merely
    // open a submenu.
    if (form.MenuItem(name) != a || a->menu() || IsOwnOrNone(form, name)) continue;
    // Hidden or greyed out by the set-up alike: the command behind it speaks.
    a->setEnabled(true);
    a->setVisible(true);
    // Cleared per item, so the one-element list below also catches a second message box.
    Answers.Clear();
    Answers.Answer(ID::OK);
    a->trigger();
    EXPECT_EQ(Answers.Texts(), QStringList{NotAvailableText}) << name.toStdString();
    chosen << name;
  }
  // Shows that the loop reached real items; if the filter skipped everything, the test would
  // otherwise pass without checking one.
  for (const char* name : {"mmiRoomState", "mmiReceiveAdd", "mmiCheckOutByVip", "pmmiSupplement", "mmiExpense",
                           "pmiClockAnalysis", "pmmiWorkerCrossReport", "N91"})
    EXPECT_TRUE(chosen.contains(QString::fromLatin1(name))) << name;

  QList<QAbstractButton*> buttons;
  for (const char* name : {"JvTransparentButton2", "sbbtnDestineRoom", "sbbtnReceiveAdd", "sbbtnReceiveOrCheckOut"})
    buttons << form.BigButtons.value(QString::fromLatin1(name));
  for (QAbstractButton* b : buttons) {
    Answers.Clear();
    Answers.Answer(ID::OK);
    b->click();
    EXPECT_EQ(Answers.Texts(), QStringList{NotAvailableText}) << b->objectName().toStdString();
  }
  // The other four pop up their menus, whose items say it as above.
  Answers.Clear();
  const std::pair<const char*, QMenu*> popups[] = {{"JvTBtnClient", form.pmClient},
                                                   {"sbbtnConsumeOrAddClient", form.pmGoods},
                                                   {"jvtBtnReport", form.pmReport},
                                                   {"jvtBtnAnalysis", form.pmAnalysis}};
  for (const auto& [name, menu] : popups) {
    form.BigButtons.value(QString::fromLatin1(name))->click();
    EXPECT_TRUE(menu->isVisible()) << name;
    menu->hide();
  }
  EXPECT_TRUE(Answers.Calls().empty());
}

TEST_F(MainFormCommandsTest, RegisteredCommandsRunFromItemsTwinsAndButtonsWithTheirRights) {
  QStringList opened;
  const auto open = [&](const char* aName) {
    // aName is copied because open's parameter is gone once open returns, while opened lives on in
    // the test body.
    return [&, aName](QWidget* aOwner) {
      EXPECT_EQ(aOwner, ::MainForm);
      opened << QString::fromLatin1(aName);
    };
  };
  // sbbtnDestineRoom gets no command of its own here; its click runs this one, which is why board
  // is logged twice below.
  ModuleRegistry().AddMenuCommand({QStringLiteral("mmiRoomState")}, {27, {}, open("board")});
  ModuleRegistry().AddMenuCommand({QStringLiteral("mmiSupplement"), QStringLiteral("pmmiSupplement")},
                                  {8, {}, open("supplement")});
  ModuleRegistry().AddMenuCommand({QStringLiteral("mmiWorker")}, {10, {}, open("worker")});
  ModuleRegistry().AddButtonCommand(QStringLiteral("JvTransparentButton2"), {0, {}, open("button")});
  TMainForm form;
  ASSERT_EQ(::MainForm, &form);

  form.MenuItem(QStringLiteral("mmiRoomState"))->trigger();
  form.BigButtons.value(QStringLiteral("sbbtnDestineRoom"))->click();
  form.MenuItem(QStringLiteral("pmmiSupplement"))->trigger();
  form.MenuItem(QStringLiteral("mmiWorker"))->trigger();
  form.BigButtons.value(QStringLiteral("JvTransparentButton2"))->click();
  EXPECT_EQ(opened, (QStringList{QStringLiteral("board"), QStringLiteral("board"), QStringLiteral("supplement"),
                                 QStringLiteral("worker"), QStringLiteral("button")}));
  EXPECT_TRUE(Answers.Calls().empty());

  // Without the right: the refusal, kept in the window's field, and nothing opens.
  opened.clear();
  // Right n is character n - 1, so index 26 is right 27, the one board was registered with. It is
  // withdrawn after the window was built, so the check has to happen at the click.
  UserPopedom[26] = QLatin1Char('0');
  Answers.Answer(ID::OK);
  form.BigButtons.value(QStringLiteral("sbbtnDestineRoom"))->click();
  EXPECT_TRUE(opened.isEmpty());
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"对不起，您没有该权限！"));
  EXPECT_EQ(form.oNoPopedomMsg, QStringLiteral(u"对不起，您没有该权限！"));
}

TEST_F(MainFormCommandsTest, DayLockOpensItsWindowModallyAndFreesIt) {
  TMainForm form;
  bool wasModal = false;
  // Queued before the trigger, because the trigger returns only when the modal window closes. The
  // timer fires inside that window's event loop, notes the modal state and closes it; without this
  // the test would hang.
  QTimer::singleShot(0, [&] {
    wasModal = DayLockForm && QApplication::activeModalWidget() == DayLockForm;
    if (DayLockForm) DayLockForm->close();
  });
  form.MenuItem(QStringLiteral("mmiDayLock"))->trigger();
  EXPECT_TRUE(wasModal);
  EXPECT_EQ(DayLockForm, nullptr);
  EXPECT_TRUE(Answers.Calls().empty());
}

TEST_F(MainFormCommandsTest, ModuleTimersAreMadeWithTheWindowAndTickWithIt) {
  int ticks = 0;
  QWidget* owner = nullptr;
  // Registered before the window exists, since building the window makes the QTimer objects. The
  // flag after the interval says whether the timer starts at once: false here, true for the
  // notice.
  ModuleRegistry().AddTimer({QStringLiteral("tmrRoomCallHint"), 10000, false, [](TMainFormContext&) {}});
  ModuleRegistry().AddTimer({QStringLiteral("tmrModuleNotice"), 60000, true, [&](TMainFormContext& aContext) {
                               owner = aContext.Owner;
                               ++ticks;
                             }});
  TMainForm form;
  auto* hint = form.findChild<QTimer*>(QStringLiteral("tmrRoomCallHint"));
  auto* notice = form.findChild<QTimer*>(QStringLiteral("tmrModuleNotice"));
  ASSERT_TRUE(hint && notice);
  EXPECT_FALSE(hint->isActive());  // its module's own job starts it
  EXPECT_EQ(hint->interval(), 10000);
  EXPECT_TRUE(notice->isActive());
  EXPECT_EQ(notice->interval(), 60000);
  // Restarting with interval 0 gives a tick on the next pass of the event loop instead of after a
  // minute.
  notice->start(0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return ticks > 0; }));
  EXPECT_EQ(owner, &form);
}

}  // namespace
