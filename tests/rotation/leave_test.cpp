// Technicians' leave: the half-day count, and requests entered, ended and
// deleted against the in-process server with their effect on the queue, on
// SQLite and on PostgreSQL.
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/message_box_host.h"
#include "rotation/worker_leave.h"
#include "rotation/worker_leave_edit_form.h"
#include "rotation/worker_leave_form.h"
#include "proxies/staff/worker_leave_rule_client.h"
#include "serverlink/proxy_base.h"
#include "appserver/rules/server_now.h"
#include "tests/rotation/server_fixture.h"
#include "tests/support/window_keys.h"

namespace {

// Whole days stay as they are. A fraction below one half is counted as a half day, and a fraction
// of one half or more as a full day. So 1.2 gives 1.5 and 1.5 gives 2, while exactly half a day
// already costs a whole one.
TEST(LeaveHalfDaysTest, SpansCountInHalfDays) {
  struct Case {
    double days, counted;
  };
  for (const Case c : {Case{0, 0}, Case{0.2, 0.5}, Case{0.5, 1}, Case{1, 1}, Case{1.2, 1.5}, Case{1.49, 1.5},
                       Case{1.5, 2}, Case{1.99, 2}, Case{2, 2}}) {
    SCOPED_TRACE(c.days);
    EXPECT_DOUBLE_EQ(LeaveHalfDays(c.days), c.counted);
  }
}

// Each test starts with no leave rows and two technicians in the same headship H1, so the states
// read back through State come from the requests the test itself enters.
class LeaveOnServerTest : public RotationServerTest {
 protected:
  void SetUp() override {
    RotationServerTest::SetUp();
    Sql("DELETE FROM T_WORKERLEAVE");
    Technician("A1", "01", "女", "H1", 1);
    Technician("A2", "02", "男", "H1", 2);
  }
  static TField* F(TClientDataSet& d, const char* name) { return d.FieldByName(QString::fromLatin1(name)); }
  // A new request of the technician from begin for days, saved.
  TWorkerLeaveEdit::TSaveResult Enter(const char* archive, TDateTime begin, double days, const char* kind = "请假") {
    // Drives the edit model without a window. Load(-1) opens a new request, and the end time is
    // derived from begin and day count before Save. The save result is handed back, so a caller
    // can check a refusal as well as a success.
    TWorkerLeaveEdit e;
    e.ShopID = QStringLiteral("001");
    e.Load(-1);
    e.SetWorker(QString::fromLatin1(archive));
    F(e.Row(), "F_STATE")->SetAsString(QString::fromUtf8(kind));
    F(e.Row(), "F_BEGINTIME")->SetAsDateTime(begin);
    F(e.Row(), "F_DAYCOUNT")->SetAsFloat(days);
    e.EndFromDayCount();
    return e.Save();
  }
  static int State(const char* archive) { return Queue(archive, "H1", "F_WORKERSTATE"); }
  // The highest F_AUTOID is the technician's latest request. Without any request MAX yields NULL,
  // which reads as 0, so a value above 0 shows that a row exists.
  static int LeaveID(const char* archive) {
    return Value(QStringLiteral("SELECT MAX(F_AUTOID) FROM T_WORKERLEAVE WHERE F_WORKERID = '%1'").arg(QLatin1String(archive))).toInt();
  }
 protected:
  // Walked on SQLite and on PostgreSQL.
  void ABegunRequestStopsOrSuspendsAndAnOverlapIsRefused();
  void ARequestBeginningLaterSwitchesNoStateAndChecksComeInOrder();
  void EndOfLeaveInADynamicQueueLiftsTheStop();
  void TheListDeletesAndEndsRequests();
};
using LeaveOnPostgres = ShopServerOnPostgres<LeaveOnServerTest>;

void LeaveOnServerTest::ABegunRequestStopsOrSuspendsAndAnOverlapIsRefused() {
  const TDateTime now = FNow;
  // Begun an hour ago and running for a day, so the request covers the present moment and saving
  // it must switch the queue state at once.
  const auto saved = Enter("A1", now.IncHour(-1), 1);
  ASSERT_TRUE(saved.Saved) << saved.Message.toStdString();
  EXPECT_EQ(State("A1"), 4);  // 请假: 停牌
  TWorkerLeaveEdit back;
  back.Load(LeaveID("A1"));
  // The end is stored as the last second inside the leave: a request from 19:00 for one day ends
  // at 18:59:59 the next day, which leaves 19:00 free for a following request.
  EXPECT_EQ(F(back.Row(), "F_ENDTIME")->AsDateTime(), now.IncHour(-1).IncDay(1).IncSecond(-1));
  EXPECT_EQ(Value("SELECT F_SHOPID FROM T_WORKERLEAVE WHERE F_WORKERID = 'A1'"), QStringLiteral("001"));
  EXPECT_GT(LeaveID("A1"), 0);

  // The same save with another kind gives another state: 3 here against 4 above. The kind text in
  // F_STATE decides which one.
  EXPECT_TRUE(Enter("A2", now.IncMinute(-5), 0.5, "暂停").Saved);
  EXPECT_EQ(State("A2"), 3);  // 暂停: 挂牌

  // A1's first request runs from one hour ago to 23 hours from now, so one beginning in two hours
  // falls inside it. The refusal names the start field for the focus, and the count below shows
  // that no second row was written.
  const auto overlap = Enter("A1", now.IncHour(2), 1);
  EXPECT_FALSE(overlap.Saved);
  EXPECT_EQ(overlap.Message, QStringLiteral("该职员已在这段时间内已请过假， 请重新选择请假时间！"));
  EXPECT_EQ(overlap.Focus, TWorkerLeaveEdit::TFocus::Start);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_WORKERLEAVE WHERE F_WORKERID = 'A1'"), QStringLiteral("1"));
}
// The steps sit in a member function so that this fixture and the PostgreSQL one built on it run
// the same body. A change to the steps therefore has to hold for both databases.
TEST_F(LeaveOnServerTest, ABegunRequestStopsOrSuspendsAndAnOverlapIsRefused) { ABegunRequestStopsOrSuspendsAndAnOverlapIsRefused(); }
TEST_F(LeaveOnPostgres, ABegunRequestStopsOrSuspendsAndAnOverlapIsRefused) { ABegunRequestStopsOrSuspendsAndAnOverlapIsRefused(); }

void LeaveOnServerTest::ARequestBeginningLaterSwitchesNoStateAndChecksComeInOrder() {
  // The request is stored, but as it begins in two hours the technician stays in state 1 and can
  // still be given work.
  EXPECT_TRUE(Enter("A1", FNow.IncHour(2), 1).Saved);
  EXPECT_EQ(State("A1"), 1);
  // Each step below cures just the lack reported before it, so the messages prove the order of the
  // checks: kind, then technician, then begin time. At the first Save both kind and technician are
  // missing, and the kind is reported.
  TWorkerLeaveEdit e;
  e.Load(-1);
  F(e.Row(), "F_STATE")->SetAsString(QString());
  EXPECT_EQ(e.Save().Message, QStringLiteral("请选择请假类型！"));
  F(e.Row(), "F_STATE")->SetAsString(QStringLiteral("请假"));
  EXPECT_EQ(e.Save().Message, QStringLiteral("请选择请假员工！"));
  e.SetWorker(QStringLiteral("A2"));
  // The begin time has to be cleared to reach this check, because a new request comes with one
  // filled in.
  F(e.Row(), "F_BEGINTIME")->Clear();
  EXPECT_EQ(e.Save().Message, QStringLiteral("请选择开始时间！"));
}
TEST_F(LeaveOnServerTest, ARequestBeginningLaterSwitchesNoStateAndChecksComeInOrder) { ARequestBeginningLaterSwitchesNoStateAndChecksComeInOrder(); }
TEST_F(LeaveOnPostgres, ARequestBeginningLaterSwitchesNoStateAndChecksComeInOrder) { ARequestBeginningLaterSwitchesNoStateAndChecksComeInOrder(); }

void LeaveOnServerTest::EndOfLeaveInADynamicQueueLiftsTheStop() {
  TShopWorkerQueueParameter p = ShopParameterCopy();
  // A changed copy replaces the shop's parameters as a whole. Queue type 1 is the dynamic queue,
  // the case in which ending a leave is checked here.
  p.WorkerQueueType = 1;
  ReplaceShopParameter(std::move(p));
  ASSERT_TRUE(Enter("A1", FNow.IncHour(-3), 1).Saved);
  ASSERT_EQ(State("A1"), 4);
  TWorkerLeaveEdit end;
  // Set before Load, since the ending time that Load presets for this mode is what the next check
  // reads.
  end.IsEndLeave = true;
  end.Load(LeaveID("A1"));
  // Preset to the start plus the days counted.
  EXPECT_EQ(F(end.Row(), "F_ENDLEAVETIME")->AsDateTime(), FNow.IncHour(-3).IncDay(1));
  // Ending now instead of at the preset time leaves 3 hours, or 0.125 days, which the half-day
  // count raises to 0.5. The recount has to be asked for, as setting the field alone is not relied
  // on to do it.
  F(end.Row(), "F_ENDLEAVETIME")->SetAsDateTime(FNow);
  end.DayCountFromDates();
  EXPECT_DOUBLE_EQ(F(end.Row(), "F_DAYCOUNT")->AsFloat(), 0.5);
  const auto r = end.Save();
  ASSERT_TRUE(r.Saved) << r.Message.toStdString();
  // Saving the end puts the technician from state 4 back to 1. The two queries after it confirm
  // that the ending time and the shortened day count reached the table.
  EXPECT_EQ(State("A1"), 1);
  EXPECT_NE(Value("SELECT F_ENDLEAVETIME FROM T_WORKERLEAVE WHERE F_WORKERID = 'A1'"), QString());
  EXPECT_EQ(Value("SELECT F_DAYCOUNT FROM T_WORKERLEAVE WHERE F_WORKERID = 'A1'").toDouble(), 0.5);
}
TEST_F(LeaveOnServerTest, EndOfLeaveInADynamicQueueLiftsTheStop) { EndOfLeaveInADynamicQueueLiftsTheStop(); }
TEST_F(LeaveOnPostgres, EndOfLeaveInADynamicQueueLiftsTheStop) { EndOfLeaveInADynamicQueueLiftsTheStop(); }

void LeaveOnServerTest::TheListDeletesAndEndsRequests() {
  ASSERT_TRUE(Enter("A1", FNow.IncHour(-1), 1).Saved);  // running
  ASSERT_TRUE(Enter("A2", FNow.IncDay(-3), 1).Saved);    // begun, then ended below
  Sql(QStringLiteral("UPDATE T_WORKERLEAVE SET F_ENDLEAVETIME = F_ENDTIME WHERE F_WORKERID = 'A2'"));
  // State 5 is a marker that differs from the 1, 3 and 4 the leave code sets in these tests, so
  // any change made by the deletion below would show.
  Sql("UPDATE T_WORKERQUEUE SET F_WORKERSTATE = 5 WHERE F_WORKERID = 'A2'");
  TWorkerLeaveList list;
  TWorkerLeaveList::TPeriod all;
  all.UseStart = all.UseEnd = false;  // 1900-01-01 to 3000-01-01
  list.Load(all);
  ASSERT_EQ(list.Rows().RecordCount(), 2);

  // CanEndLeave and DeleteCurrent work on the row the list stands on, so each part first locates
  // its technician.
  ASSERT_TRUE(list.Rows().Locate(QStringLiteral("F_WORKERID"), Variant("A2")));
  // Answers are queued before the call that raises the message box. CanEndLeave explains its
  // refusal in a box, which needs an OK here.
  Answers.Answer(ID::OK);
  EXPECT_FALSE(list.CanEndLeave());
  EXPECT_EQ(Answers.Last().text, QStringLiteral("该请假单已销假！"));
  Answers.Answer(ID::YES);
  list.DeleteCurrent();
  EXPECT_EQ(State("A2"), 5);  // an ended request leaves the state alone

  ASSERT_TRUE(list.Rows().Locate(QStringLiteral("F_WORKERID"), Variant("A1")));
  EXPECT_TRUE(list.CanEndLeave());
  // No keeps the request, so the technician is still in state 4. The same call answered with Yes
  // then removes the row and, as this leave was still running, sets the state back to 1.
  Answers.Answer(ID::NO);
  list.DeleteCurrent();
  EXPECT_EQ(State("A1"), 4);
  Answers.Answer(ID::YES);
  list.DeleteCurrent();
  EXPECT_EQ(State("A1"), 1);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_WORKERLEAVE"), QStringLiteral("0"));
  // The loaded rows follow the table: both deletions are visible without another Load.
  EXPECT_EQ(list.Rows().RecordCount(), 0);
}
TEST_F(LeaveOnServerTest, TheListDeletesAndEndsRequests) { TheListDeletesAndEndsRequests(); }
TEST_F(LeaveOnPostgres, TheListDeletesAndEndsRequests) { TheListDeletesAndEndsRequests(); }

// What the automatic leave job reads and marks, and the clock-in's test.
TEST_F(LeaveOnServerTest, TheLeaveJobsListMarksAndEndsRequests) {
  ASSERT_TRUE(Enter("A1", FNow.IncHour(-1), 1).Saved);  // begun
  ASSERT_TRUE(Enter("A2", FNow.IncHour(5), 1).Saved);   // not yet begun
  // The server keeps the test's clock for this test.
  SetServerNow([] { return FNow; });
  // A scope guard rather than an owner: the deleter frees nothing but sets the server clock back
  // to its default, even when an ASSERT leaves the test early. The pointer has to be non-null,
  // because unique_ptr skips the deleter for a null one.
  const std::unique_ptr<void, void (*)(void*)> serverClock(&FNow, [](void*) { SetServerNow({}); });
  TWorkerLeaveRuleClient rule;
  TClientDataSet rows;
  // Asked with the present time, the list holds begun requests that have not been ended. A2's
  // request starts in five hours and is left out.
  rows.SetData(rule.GetNotEndLeave(FNow.FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss")), QStringLiteral("001")));
  ASSERT_EQ(rows.RecordCount(), 1);
  EXPECT_EQ(rows.FieldByName(QStringLiteral("F_WORKERID"))->AsString(), QStringLiteral("A1"));
  // The search by technician and dates does not ask whether the leave has begun, so A2's coming
  // request is found within the range from yesterday to the day after tomorrow.
  rows.SetData(rule.GetByWorkerIDAndDate(QStringLiteral("A2"), FNow.IncDay(-1).FormatDateTime(QStringLiteral("yyyy-mm-dd")),
                                         FNow.IncDay(2).FormatDateTime(QStringLiteral("yyyy-mm-dd"))));
  EXPECT_EQ(rows.RecordCount(), 1);

  // True means that the technician is on leave now, whatever the name suggests. Another shop's
  // number gives false, and so does a leave that has not begun or, further down, one that has been
  // ended.
  EXPECT_TRUE(rule.CheckWorkerDontLeave(QStringLiteral("A1"), QStringLiteral("001")));
  EXPECT_FALSE(rule.CheckWorkerDontLeave(QStringLiteral("A1"), QStringLiteral("002")));
  EXPECT_FALSE(rule.CheckWorkerDontLeave(QStringLiteral("A2"), QStringLiteral("001")));

  const int id = LeaveID("A1");
  EXPECT_TRUE(rule.UpdateIsStop(id));
  EXPECT_EQ(Value(QStringLiteral("SELECT F_ISSTOP FROM T_WORKERLEAVE WHERE F_AUTOID = %1").arg(id)), QStringLiteral("1"));
  EXPECT_TRUE(rule.UpdateEedLeaveTime(id));
  EXPECT_NE(Value(QStringLiteral("SELECT F_ENDLEAVETIME FROM T_WORKERLEAVE WHERE F_AUTOID = %1").arg(id)), QString());
  EXPECT_FALSE(rule.CheckWorkerDontLeave(QStringLiteral("A1"), QStringLiteral("001")));
  // An id without a request changes no row, and both updates report that as false.
  EXPECT_FALSE(rule.UpdateIsStop(id + 1000));
  EXPECT_FALSE(rule.UpdateEedLeaveTime(id + 1000));
}

TEST_F(LeaveOnServerTest, TheEditWindowEntersSeveralRequestsInARow) {
  TWorkerLeaveEdiTForm form;
  // This flag is what the saved F_ISLEAVE of 1 comes from; it is set before the new request is
  // loaded.
  form.SetIsCal(true);
  form.SetAutoID(-1);
  form.show();
  form.edtWorkerID->setText(QStringLiteral("02"));
  // The exit handlers are called directly, standing in for the focus leaving the field. This one
  // looks up job number 02 and shows the name, while the request is stored under the archive id
  // A2.
  form.WorkerExit();
  EXPECT_EQ(form.lblName->text(), QStringLiteral("技师02"));
  // Enter moves on, Esc goes back to the job number.
  EXPECT_TRUE(EnterMovesOnFrom(form.edtWorkerID));
  EXPECT_TRUE(EscapeGoesBackTo(form.edtWorkerID));
  form.edtDayCount->setText(QStringLiteral("1"));
  form.DayCountExit();
  const QSize size = form.size();
  form.Save();
  EXPECT_EQ(form.size(), size);  // the saved banner came and went, the window kept its size
  // No box appeared, so the save passed every check although the test entered neither kind nor
  // begin time: a new request brings both along.
  EXPECT_EQ(Answers.Calls().size(), 0u);
  EXPECT_EQ(Value("SELECT F_WORKERID FROM T_WORKERLEAVE"), QStringLiteral("A2"));
  EXPECT_EQ(Value("SELECT F_ISLEAVE FROM T_WORKERLEAVE"), QStringLiteral("1"));
  EXPECT_TRUE(form.Edit().IsNew());  // the next request is ready
  EXPECT_TRUE(form.edtWorkerID->text().isEmpty());

  form.edtWorkerID->setText(QStringLiteral("99"));  // no such technician
  form.WorkerExit();
  EXPECT_TRUE(form.edtWorkerID->text().isEmpty());
  Answers.Answer(ID::OK);
  // The unknown number was cleared from the row too, not just from the field. Otherwise this Save
  // would go through with the technician of the request before.
  form.Save();
  EXPECT_EQ(Answers.Last().text, QStringLiteral("请选择请假员工！"));
}

TEST_F(LeaveOnServerTest, TheListWindowOpensTheEditorForEndOfLeave) {
  ASSERT_TRUE(Enter("A1", FNow.IncHour(-1), 1).Saved);
  TWorkerLeaveForm list;
  // With both date limits off the list is not narrowed by period, so the request is found whatever
  // the clock says.
  list.chkStart->setChecked(false);
  list.chkEnd->setChecked(false);
  list.LoadDataSource();
  ASSERT_EQ(list.Rows().RecordCount(), 1);
  EXPECT_EQ(list.Rows().FieldByName(QStringLiteral("F_SHOWWORKERID"))->AsString(), QStringLiteral("01"));
  // Whose request stands first; 算入请假 reads 是 or 否; the times read whole.
  const QAbstractItemModel* m = list.grid->model();
  EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("工号"));
  EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("姓名"));
  // Columns are found by their caption, so moving one does not break these checks. Enter does not
  // set the counting flag, hence 否. The size hint is asked through the base class because
  // QTableView makes its own override protected.
  for (int c = 0; c < m->columnCount(); ++c) {
    const QString header = m->headerData(c, Qt::Horizontal).toString();
    if (header == QStringLiteral("算入请假")) EXPECT_EQ(m->index(0, c).data().toString(), QStringLiteral("否"));  // not counted
    if (header == QStringLiteral("请假开始时间"))
      EXPECT_GE(list.grid->columnWidth(c), static_cast<QAbstractItemView*>(list.grid)->sizeHintForColumn(c));
  }
  bool shown = false;
  // The hook receives the editor in place of a dialog on screen, so saving happens inside it. The
  // flag proves that it ran, as its checks would otherwise be skipped unnoticed.
  list.ShowEdit = [&](TWorkerLeaveEdiTForm& edit) {
    shown = true;
    EXPECT_EQ(edit.windowTitle(), QStringLiteral("销假"));
    EXPECT_FALSE(edit.edtWorkerID->isEnabled());
    EXPECT_FALSE(edit.dtEnd->isVisibleTo(&edit));
    edit.Save();
  };
  list.EndLeave();
  EXPECT_TRUE(shown);
  EXPECT_EQ(State("A1"), 1);
  // The list shows the ending time without a LoadDataSource from the test, so EndLeave itself
  // brings the rows up to date after the editor is done.
  EXPECT_FALSE(list.Rows().FieldByName(QStringLiteral("F_ENDLEAVETIME"))->IsNull());
}

}  // namespace
