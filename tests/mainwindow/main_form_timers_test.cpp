// The main window's timers on the in-process server: the heartbeat with
// its daily jobs, the parameter update and its indicator, the quit
// question and its relabelled buttons, reconciliation mode.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "foundation/wexo_errors.h"
#include "foundation/system_parameter.h"
#include "foundation/notice_texts.h"
#include "foundation/affiche_form.h"
#include "foundation/module_registry.h"
#include "foundation/program_end.h"
#include "mainwindow/main_window_module.h"
#include "foundation/shared/wexo_background_worker.h"
#include "serverlink/data_base_file.h"
#include "tests/support/screenshot.h"
#include "tests/mainwindow/main_form_fixture.h"

namespace {

// Drives the main window by calling its timer handlers directly instead of waiting for intervals,
// then checks status panels, labels, registered jobs and recorded answers. Most cases set server
// time, shop parameters or registry entries first, build a TMainForm, fire one handler and look at
// what changed. Work that the window posts or queues shows up only after processEvents, so checks
// on it come after that call. Parameters, the module registry, the answer queue and the ini file
// are shared by the process, which makes the order of set-up, action and restoring matter.
class MainFormTimersTest : public MainFormTest {};

TEST(MainFormDailyJobTest, DueRule) {
  // Only the date of this value counts: the second case expects "not due" at 07:59:59 although
  // this says nine o'clock, so the time of day comes from the separate string.
  const TDateTime today = TDateTime::EncodeDateTime(2026, 12, 16, 9, 0, 0, 0);
  struct Case {
    const char* sendTime;
    const char* now;
    const char* last;
    bool due;
    const char* lastAfter;
  };
  const Case cases[] = {
      {"08:00:00", "08:00:00", "2026-12-15", true, "2026-12-15"},  // from the first tick at eight
      {"08:00:00", "07:59:59", "2026-12-15", false, "2026-12-15"},
      {"08:00:00", "09:00:00", "2026-12-16", false, "2026-12-16"},  // already run today
      {"08:00:00", "09:00:00", "", true, "1999-01-01"},             // empty: 1999-01-01
      {"", "09:00:00", "", false, "1999-01-01"},                    // no send time
  };
  for (const Case& c : cases) {
    // A fresh string for each case, because the call may rewrite it: an empty date comes back as
    // 1999-01-01. A due result leaves the date alone, as the first case shows with 2026-12-15, so
    // recording the run is left to the caller.
    QString last = QString::fromLatin1(c.last);
    EXPECT_EQ(TMainForm::DailyJobDue(QString::fromLatin1(c.sendTime), QString::fromLatin1(c.now), last, today), c.due)
        << c.sendTime << " " << c.now << " " << c.last;
    EXPECT_EQ(last, QString::fromLatin1(c.lastAfter));
  }
}

TEST_F(MainFormTimersTest, HeartbeatShowsServerTimeAndRunsEachDueJobOncePerDay) {
  TMainForm form;
  QStringList ran;
  bool flagWhileRunning = false;
  // Starts true, the opposite of what is expected, so the later check fails if no job ran at all.
  bool timerWhileRunning = true;
  const std::pair<TMainFormPoint, const char*> dailyJobs[] = {
      {TMainFormPoint::ClientBirthdayJob, "ClientBirthday"}, {TMainFormPoint::WorkerBirthdayJob, "WorkerBirthday"},
      {TMainFormPoint::NotComeDaysJob, "NotComeDays"},       {TMainFormPoint::HandOverJob, "HandOver"},
      {TMainFormPoint::ClientMatureJob, "ClientMature"}};
  // The lambdas outlive this loop, so each takes its own copy of the name, while the result
  // variables and the form are shared by reference and must still exist when a job runs.
  for (const auto& [point, name] : dailyJobs)
    ModuleRegistry().AddJob(point, [&, aJob = QString::fromLatin1(name)](TMainFormContext&) {
      ran << aJob;
      if (aJob == u"ClientBirthday") flagWhileRunning = form.ISClientBirthdaySendTime;
      timerWhileRunning = form.TimerRefresh->isActive();
    });
  int notices = 0;
  ModuleRegistry().AddJob(TMainFormPoint::RefreshNoticeTicker, [&](TMainFormContext&) { ++notices; });
  // Started by hand so that the checks can tell a timer that was stopped for the jobs and
  // restarted from one that never ran.
  form.TimerRefresh->start();
  // At 10:00:30 this job is past its time, and its empty last date counts as 1999-01-01, so it is
  // due. Hand-over is still an hour away, and the 09:30 job already carries today's date. That
  // leaves one name in the list.
  form.BirthdaySendTime = QStringLiteral("08:00:00");
  form.LastSendDate.clear();
  form.HandOverSendTime = QStringLiteral("11:00:00");  // not yet
  form.ClientMatureSendTime = QStringLiteral("09:30:00");
  form.LastClientMatureSendDate = QStringLiteral("2026-12-16");  // already today
  ServerTime("2026-12-16 10:00:30");

  form.TimerRefreshTimer();
  EXPECT_EQ(form.StatusPanelText(1), QStringLiteral(u"时间：2026-12-16 10:00:30"));
  EXPECT_TRUE(ClockSet.empty());  // 30 s apart: shown, the clock is left
  EXPECT_EQ(ran, QStringList{QStringLiteral("ClientBirthday")});
  EXPECT_TRUE(flagWhileRunning);
  EXPECT_FALSE(timerWhileRunning);
  EXPECT_TRUE(form.TimerRefresh->isActive());
  EXPECT_EQ(form.LastSendDate, QStringLiteral("2026-12-16"));
  // Not run, so today's date is not stored; 1999-01-01 is what the due check puts in place of an
  // empty date.
  EXPECT_EQ(form.HandOverLastSendDate, QStringLiteral("1999-01-01"));
  EXPECT_EQ(notices, 1);

  ran.clear();
  // Same server time again: the first tick stored today's date, and that alone now holds the job
  // back.
  form.TimerRefreshTimer();
  EXPECT_TRUE(ran.isEmpty());
  // The next day the job is due again.
  TestNow() = TDateTime::EncodeDateTime(2026, 12, 17, 8, 0, 0, 0);
  // The local clock and the server time move together, so the tick does not also find the two a
  // day apart. Eight o'clock is exactly the send time, which counts as due.
  ServerTime("2026-12-17 08:00:00");
  form.TimerRefreshTimer();
  EXPECT_TRUE(ran.contains(QStringLiteral("ClientBirthday")));
  // Before the send time the birthday flag is cleared.
  TestNow() = TDateTime::EncodeDateTime(2026, 12, 18, 7, 0, 0, 0);
  ServerTime("2026-12-18 07:00:00");
  // Raised by hand, as if a run had left it on; a tick at 07:00, before the 08:00 send time, has
  // to lower it.
  form.ISClientBirthdaySendTime = true;
  form.TimerRefreshTimer();
  EXPECT_FALSE(form.ISClientBirthdaySendTime);
}

// Together with the heartbeat test this brackets the tolerance: 30 seconds apart leaves the clock
// alone, two minutes apart sets it to the server's time.
TEST_F(MainFormTimersTest, HeartbeatSetsTheClockTwoMinutesApart) {
  TMainForm form;
  ServerTime("2026-12-16 10:02:00");
  form.TimerRefreshTimer();
  // An assertion that stops the test, since the next line reads the first element.
  ASSERT_EQ(ClockSet.size(), 1u);
  EXPECT_EQ(ClockSet[0].FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss")), QStringLiteral("2026-12-16 10:02:00"));
}

TEST_F(MainFormTimersTest, ComplaintMessagesRunWithTheTimerOff) {
  TMainForm form;
  form.TimerRefresh->start();
  form.IsSendHandle = true;
  // Starts true so that a job that never runs fails the test too.
  bool active = true;
  ModuleRegistry().AddJob(TMainFormPoint::ComplaintMessages,
                          [&](TMainFormContext&) { active = form.TimerRefresh->isActive(); });
  ServerTime("2026-12-16 10:00:00");
  form.TimerRefreshTimer();
  EXPECT_FALSE(active);
  EXPECT_TRUE(form.TimerRefresh->isActive());
}

TEST_F(MainFormTimersTest, ParameterUpdateIndicatorRunsIdleUpdatingDoneIdle) {
  ShopParameter.IsUseAutoUpdateBaseDataAndParameter = true;
  TMainForm form;
  form.show();
  EXPECT_EQ(form.UpdateParameterTag(), 0);
  int tagDuringDownload = -1;
  // The tag is 1 while the work runs: seen from the server's side of the call.
  SetRoutineClock([&] {
    if (tagDuringDownload < 0) tagDuringDownload = form.UpdateParameterTag();
    return TestNow();
  });
  // The server's callback "2" reaches the worker's handler, which queues the
  // update on this thread.
  TWexoBackgroundWorker::UpdateBaseDataAndParameter();
  // Nothing may have reached the server yet: the callback only queues the update, and the event
  // loop below carries it out.
  EXPECT_FALSE(Heard("TAutoUpdateParametersRule").contains(QStringLiteral("SetParameterIsUpdate")));
  QApplication::processEvents();
  // The row is the lasting proof of the update: shop 001 has its flag at 1, whatever the indicator
  // shows.
  EXPECT_EQ(One(QStringLiteral("SELECT F_SHOPID || '|' || F_IsUpdate FROM T_AUTOUPDATEPARAMETER WHERE F_PROJECTNAME = '%1'")
                    .arg(form.ProjectNameByParameter())),
            QStringLiteral("001|1"));
  EXPECT_EQ(form.UpdateParameterTag(), 2);
  EXPECT_EQ(form.StatusPanelText(3), QStringLiteral(u"更新参数完成"));
  // Calling the handler once takes the panel from the "done" text back to its idle caption.
  form.tmrUpdateParameterTimer();
  EXPECT_EQ(form.StatusPanelText(3), QStringLiteral(u"[参数更新]"));
  EXPECT_EQ(TMainForm::UpdateParameterText(1), QStringLiteral(u"正在更新参数..."));
}

TEST_F(MainFormTimersTest, WithoutAutomaticUpdateTheCallbackDoesNothing) {
  TMainForm form;
  TWexoBackgroundWorker::UpdateBaseDataAndParameter();
  // Gives a wrongly queued update its chance to run; without this the check below would pass for
  // the wrong reason.
  QApplication::processEvents();
  EXPECT_FALSE(Heard("TAutoUpdateParametersRule").contains(QStringLiteral("SetParameterIsUpdate")));
}

TEST_F(MainFormTimersTest, QuitQuestionAndItsAnswers) {
  const QString question = QStringLiteral(u"您确定要退出本系统吗？\r\n\r\n请将您的重要数据每天做好备份或使用[守仓翁]进行自动备份!");
  struct Case {
    std::vector<int> answers;
    bool closes;
  };
  // Cancel keeps the window and asks nothing more. No leads to the second question about switching
  // off the computer: another No keeps the window, Yes closes it. Yes to the first question closes
  // at once.
  const Case cases[] = {{{ID::CANCEL}, false}, {{ID::NO, ID::NO}, false}, {{ID::NO, ID::YES}, true}, {{ID::YES}, true}};
  for (const Case& c : cases) {
    TMainForm form;
    form.show();
    Answers.Clear();
    for (int a : c.answers) Answers.Answer(a);
    form.MenuItem(QStringLiteral("mmiQuit"))->trigger();
    EXPECT_EQ(form.isVisible(), !c.closes) << c.answers.size() << "/" << c.answers.front();
    const auto calls = Answers.Calls();
    // One call for each prepared answer proves that the second question follows No and nothing
    // else: {YES} gives one call, {NO, YES} gives two.
    ASSERT_EQ(calls.size(), c.answers.size());
    EXPECT_EQ(calls[0].text, question);
    EXPECT_EQ(calls[0].caption, QStringLiteral(u"岚舟软件提示"));
    // The third button, Cancel, is the default, so pressing Enter by accident keeps the program
    // open.
    EXPECT_EQ(calls[0].flags, MB::YESNOCANCEL | MB::ICONINFORMATION | MB::DEFBUTTON3);
    if (calls.size() > 1) { EXPECT_EQ(calls[1].text, QStringLiteral(u"您确定要关闭您的电脑吗？")); }
    // This timer posts the message that relabels the question's buttons, so it must not go on
    // running once the question is answered.
    EXPECT_FALSE(form.PostMessageTimer->isActive());
  }
}

// The hand-over's "交班完成，退出系统吗？" answered Yes ends the program
// through the main window's quit, without its question again.
TEST_F(MainFormTimersTest, TheProgramEndQuitsWithoutAskingAgain) {
  // Registers the service looked up next; the window itself is created only afterwards, so the
  // callback has to find it at the time of the call.
  RegisterMainWindowModule(ModuleRegistry());
  const TProgramEnd* end = FindService<TProgramEnd>();
  ASSERT_TRUE(end && end->End);
  TMainForm form;
  form.show();
  TBaseForm other;
  other.show();
  Answers.Clear();
  end->End();
  QApplication::processEvents();
  EXPECT_FALSE(form.isVisible());
  EXPECT_FALSE(other.isVisible());  // the quit's own closing of the other windows
  EXPECT_TRUE(Answers.Calls().empty());
  // The menu's 退出 still asks.
  TMainForm again;
  // A new window after the silent quit: skipping the question must not carry over to later quits.
  again.show();
  Answers.Answer(ID::CANCEL);
  again.MenuItem(QStringLiteral("mmiQuit"))->trigger();
  EXPECT_TRUE(again.isVisible());
  EXPECT_EQ(Answers.Calls().size(), 1u);
}

TEST_F(MainFormTimersTest, Message1235RelabelsTheOpenQuitQuestion) {
  TMainForm form;
  // Built by hand with the quit question's caption and shown without exec(), so the test keeps
  // control while the box is open.
  QMessageBox box(QMessageBox::Information, QStringLiteral(u"岚舟软件提示"), QStringLiteral("?"));
  QPushButton* yes = box.addButton(QStringLiteral(u"是(&Y)"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QStringLiteral(u"否(&N)"), QMessageBox::NoRole);
  QPushButton* cancel = box.addButton(QStringLiteral(u"取消"), QMessageBox::RejectRole);
  box.show();
  form.PostMessageTimerTimer();  // posts the message
  // The message is posted, not sent, so the labels change only once the event loop delivers it.
  // Cancel keeps its text.
  QApplication::processEvents();
  EXPECT_EQ(yes->text(), QStringLiteral(u"退出(&C)"));
  EXPECT_EQ(no->text(), QStringLiteral(u"关机(&P)"));
  EXPECT_EQ(cancel->text(), QStringLiteral(u"取消"));
}

class TDisabledTestForm : public QWidget {};

TEST_F(MainFormTimersTest, ReconciliationModeEnablesTheProgramsFormWindows) {
  TMainForm form;
  QAction* mode = form.MenuItem(QStringLiteral("mmiCheckAcc"));
  // setChecked emits toggled but not triggered, so the mode has to follow the checked state and
  // not the click.
  mode->setChecked(true);
  EXPECT_TRUE(form.tmrCheckAccount->isActive());
  EXPECT_EQ(form.tmrCheckAccount->interval(), 2000);
  TBaseForm other;  // a "Form" class
  other.setEnabled(false);
  QWidget plain;
  plain.setEnabled(false);
  // Called directly instead of waiting two seconds. The plain widget shows the limit: being a
  // disabled top-level window is not enough to be enabled.
  form.tmrCheckAccountTimer();
  EXPECT_TRUE(other.isEnabled());
  EXPECT_FALSE(plain.isEnabled());
  mode->setChecked(false);
  EXPECT_FALSE(form.tmrCheckAccount->isActive());
}

TEST_F(MainFormTimersTest, AwokeTimerFillsTheReminderLabelsOnceInTheirOrder) {
  QStringList asked;
  // A label of the window and one it lacks; the refresh goes by order.
  ModuleRegistry().AddReminder({QStringLiteral("lblBirthday"), 2, [&] {
                                  asked << QStringLiteral("lblBirthday");
                                  return QStringLiteral(u"您最近有3会员生日快到了!");
                                }});
  // Registered second but with the lower order 1, so it is asked first. Its empty text means there
  // is nothing to remind of, and its label stays hidden.
  ModuleRegistry().AddReminder({QStringLiteral("lblWorkerYear"), 1, [&] {
                                  asked << QStringLiteral("lblWorkerYear");
                                  return QString();
                                }});
  TMainForm form;
  form.show();
  ASSERT_TRUE(form.ReminderLabels.contains(QStringLiteral("lblWorkerYear")));
  ASSERT_TRUE(form.tmrAwoke->isActive());
  form.tmrAwokeTimer();
  // Comparing the whole list proves the order and also that each count was asked once; the timer
  // then stops itself.
  EXPECT_EQ(asked, (QStringList{QStringLiteral("lblWorkerYear"), QStringLiteral("lblBirthday")}));
  EXPECT_FALSE(form.tmrAwoke->isActive());
  QLabel* birthday = form.ReminderLabels.value(QStringLiteral("lblBirthday"));
  EXPECT_EQ(birthday->text(), QStringLiteral(u"您最近有3会员生日快到了!"));
  EXPECT_TRUE(birthday->isVisible());
  EXPECT_FALSE(form.ReminderLabels.value(QStringLiteral("lblWorkerYear"))->isVisible());

  // A click on a label with a reminder opens its list, or says it is not there yet.
  Answers.Answer(ID::OK);
  QTest::mouseClick(birthday, Qt::LeftButton);
  EXPECT_EQ(Answers.Last().text, NotAvailableText);
  int opened = 0;
  // Added while the window is already open: the same label now opens the list, so the command is
  // looked up at the click and not when the window is built.
  ModuleRegistry().AddMenuCommand({QStringLiteral("lblBirthday")}, {0, {}, [&](QWidget* aOwner) {
                                      EXPECT_EQ(aOwner, &form);
                                      ++opened;
                                    }});
  QTest::mouseClick(birthday, Qt::LeftButton);
  EXPECT_EQ(opened, 1);
}

TEST_F(MainFormTimersTest, ReminderLabelsStackFromThePictureAndAFailingCountIsReported) {
  // Captured by reference, so clearing it later changes what the next refresh receives without
  // registering the reminder again.
  QString receive = QStringLiteral(u"您最近有2单货客人要来取了!");
  bool fail = false;
  ModuleRegistry().AddReminder({QStringLiteral("lblReceive"), 4, [&] { return receive; }});
  ModuleRegistry().AddReminder({QStringLiteral("lblBirthday"), 1, [] { return QStringLiteral(u"您最近有3会员生日快到了!"); }});
  ModuleRegistry().AddReminder({QStringLiteral("lblWorkerYear"), 6, [&]() -> QString {
                                  if (fail) throw EWexoException(QStringLiteral("lost"));
                                  return QString();
                                }});
  TMainForm form;
  form.show();
  form.RefreshReminderLabels();
  // The picture stands on the panel's bottom edge. The first reminder sits 40 below the picture's
  // top and each further one 20 lower, hence 40 and 60.
  const int top = form.pnlMain->height() - form.imgAwoke->height();
  EXPECT_EQ(form.imgAwoke->y(), top);
  EXPECT_TRUE(form.imgAwoke->isVisible());
  EXPECT_EQ(form.ReminderLabels.value(QStringLiteral("lblBirthday"))->y(), top + 40);
  EXPECT_EQ(form.ReminderLabels.value(QStringLiteral("lblReceive"))->y(), top + 60);
  SaveScreenshot(form.pnlMain, QStringLiteral("main_form_reminder_labels"));

  // A column longer than the picture rises so that its last reminders stay
  // inside the panel, in their order and steps.
  for (const char* name : {"lblStorage", "lblDyeBurn", "lblConnectDate", "lblNotComeDays", "lblMemberIdea"})
    ModuleRegistry().AddReminder({QString::fromLatin1(name), 10, [] { return QStringLiteral(u"提醒"); }});
  form.RefreshReminderLabels();
  // The position does not follow the order number: lblStorage has 10 and still stands above
  // lblReceive with 4. The number decides when a count is asked, this list where its label goes.
  const QStringList column{QStringLiteral("lblBirthday"),    QStringLiteral("lblStorage"),
                           QStringLiteral("lblReceive"),     QStringLiteral("lblDyeBurn"),
                           QStringLiteral("lblConnectDate"), QStringLiteral("lblNotComeDays"),
                           QStringLiteral("lblMemberIdea")};
  for (int i = 0; i < column.size(); ++i) {
    const QLabel* l = form.ReminderLabels.value(column[i]);
    ASSERT_NE(l, nullptr) << column[i].toStdString();
    // Only the bottom edge and the steps are checked, since the start moves up. Seven labels
    // starting at top + 40 would put the last at top + 160.
    EXPECT_LE(l->y() + l->sizeHint().height(), form.pnlMain->height()) << column[i].toStdString();
    if (i > 0) EXPECT_EQ(l->y(), form.ReminderLabels.value(column[i - 1])->y() + 20) << column[i].toStdString();
  }

  // A failing count: the message, and what was filled before it is laid out.
  fail = true;
  // Counts run by order: lblBirthday (1) and lblReceive (4) are refreshed before lblWorkerYear (6)
  // throws. The now empty lblReceive therefore shows that results from before the failure are
  // kept.
  receive.clear();
  Answers.Answer(ID::OK);
  form.RefreshReminderLabels();
  // The exception's own text, "lost", is appended to the fixed message.
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"自动提醒时有错误产生！请检查!lost"));
  EXPECT_FALSE(form.ReminderLabels.value(QStringLiteral("lblBirthday"))->text().isEmpty());
  EXPECT_TRUE(form.ReminderLabels.value(QStringLiteral("lblReceive"))->text().isEmpty());
  EXPECT_TRUE(form.imgAwoke->isVisible());

  // Nothing pending: every label empty and the picture hidden.
  ModuleRegistry().Clear();
  form.RefreshReminderLabels();
  // The labels belong to the window and outlive the registry entries; a refresh must empty them or
  // old reminders would stay on show.
  for (QLabel* l : form.ReminderLabels) EXPECT_TRUE(l->text().isEmpty()) << l->objectName().toStdString();
  EXPECT_FALSE(form.imgAwoke->isVisible());
}

TEST_F(MainFormTimersTest, TheNoticeStripShowsTheFrontDeskNoticeOnlyWhenSwitchedOn) {
  SystemParameter.IsViewNoticeCash = false;
  FrontDeskNotice = QStringLiteral(u"今日特惠");
  {
    TMainForm form;
    // Even the menu command may not create the strip while the switch is off.
    form.mmiAwokeInfoClick();
    EXPECT_FALSE(form.findChild<TAfficheForm*>());
  }
  SystemParameter.IsViewNoticeCash = true;
  TMainForm form;
  // No call comes before this: with the switch on, the window creates the strip by itself.
  TAfficheForm* strip = form.findChild<TAfficheForm*>();
  ASSERT_TRUE(strip);
  EXPECT_EQ(strip->IniFileName(), QStringLiteral("Main_Affiche.Ini"));
  EXPECT_EQ(strip->Noties(), QStringLiteral(u"今日特惠"));
  FrontDeskNotice = QStringLiteral(u"明日休息");
  form.ShowAffiche();
  // Showing again updates the existing strip instead of adding a second one, so the pointer taken
  // above still serves.
  EXPECT_EQ(form.findChildren<TAfficheForm*>().size(), 1);
  EXPECT_EQ(strip->Noties(), QStringLiteral(u"明日休息"));
  // Both values are global and would otherwise reach the tests that run after this one.
  SystemParameter.IsViewNoticeCash = false;
  FrontDeskNotice.clear();
}

}  // namespace

namespace {

TEST_F(MainFormTimersTest, ReconnectResolvesTheAddressAgainAndKeepsTheLinkWorking) {
  InstallDataBaseFileResolver();
  SystemIni().WriteString(QStringLiteral("DataBase"), QStringLiteral("Type"), QStringLiteral("0"));
  SystemIni().WriteString(QStringLiteral("DataBase"), QStringLiteral("File"), QStringLiteral("127.0.0.1"));
  TMainForm form;
  ::DataBaseFile.clear();
  // The address was emptied just before, so finding it filled afterwards proves that reconnecting
  // read the ini file again.
  form.MenuItem(QStringLiteral("mmiReconnect"))->trigger();
  EXPECT_EQ(::DataBaseFile, QStringLiteral("127.0.0.1"));
  // The result is dropped; the call is made so that the comparison below sees only what the clock
  // check asks for.
  Heard("");
  EXPECT_TRUE(form.CheckLocalClock());
  // The two lists are joined in a fixed order, so this proves one call to each rule but not which
  // came first.
  EXPECT_EQ(Heard("TCheckOutRule") + Heard("TSupplementRule"),
            (QStringList{QStringLiteral("GetLastCheckOutDateTime"), QStringLiteral("GetLastSupplementDateTime")}));
  // Takes the section out again so that the address does not linger in the shared ini file.
  SystemIni().EraseSection(QStringLiteral("DataBase"));
}

}  // namespace
