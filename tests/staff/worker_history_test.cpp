// The staff history overview: a worker opened by archives id shows five
// histories at once and all seven after a refresh; the seniority counts
// months to the wage cut-off, less leave days when the shop counts them.
#include <gtest/gtest.h>

#include <QApplication>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "platform/client_data_set.h"
#include "platform/field.h"
#include "staff/forms/worker_select_all_form.h"
#include "staff/worker_history.h"
#include "staff_fixture.h"
#include "tests/support/window_fit.h"

using namespace Qt::StringLiterals;

// Both settings are read from the global ShopParameter, so each case sets them before the call. A
// start date that is null or in 1899 counts as no start and gives 0 months.
TEST(WorkerHistoryRulesTest, SeniorityInMonthsToTheCutOff) {
  const int mode = ShopParameter.SycCalMode;
  const bool leave = ShopParameter.SycIsUseLeaveDay;
  struct Case {
    int mode;
    bool useLeave;
    QDate start, end;
    double leaveDays;
    int months;
  };
  // From 10 January to 12 June is five whole months. With leave counted, 2.5 days round up to
  // three, so the end moves to 9 June, one day short of the fifth month, and 4 remain; with the
  // flag off the same 2.5 days change nothing. Mode 2 stops at 31 May, which also gives 4.
  for (const Case& c : {Case{0, false, {2024, 1, 10}, {2024, 6, 12}, 0, 5},
                        Case{0, true, {2024, 1, 10}, {2024, 6, 12}, 2.5, 4},  // three days off the end
                        Case{0, false, {2024, 1, 10}, {2024, 6, 12}, 2.5, 5},
                        Case{2, false, {2024, 1, 10}, {2024, 6, 10}, 0, 4},   // the last day of May
                        Case{0, false, QDate(), {2024, 6, 10}, 0, 0},
                        Case{0, false, {1899, 1, 1}, {2024, 6, 10}, 0, 0}}) {
    ShopParameter.SycCalMode = c.mode;
    ShopParameter.SycIsUseLeaveDay = c.useLeave;
    EXPECT_EQ(WorkerSeniorityMonths(c.start, c.end, c.leaveDays), c.months) << c.mode << c.leaveDays;
  }
  // Put back what the test found, since other tests in the process share these settings. The loop
  // uses EXPECT, not ASSERT, so a failed case still reaches this point.
  ShopParameter.SycCalMode = mode;
  ShopParameter.SycIsUseLeaveDay = leave;
}

class WorkerHistoryTest : public StaffServerTest {
 protected:
  // Walked on SQLite and on PostgreSQL.
  void FiveHistoriesAtOnceAllSevenAfterARefresh();
};
using WorkerHistoryOnPostgres = ShopServerOnPostgres<WorkerHistoryTest>;

// One form is walked from start to end, so the order matters: later counts rely on the worker and
// the histories opened by earlier steps.
void WorkerHistoryTest::FiveHistoriesAtOnceAllSevenAfterARefresh() {
  // The counts below are exact and the inserts use fixed keys, so rows already in these tables
  // would break both.
  for (const char* t : {"T_WORKERLEAVE", "T_WORKERREDEPLOY", "T_WORKERSTUDY", "T_HORTATIVE", "T_TALK", "T_EXPENSES"})
    Sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
  Worker("A1", "8");
  Sql("UPDATE T_WORKER SET F_STARTWORKINGDATE = '2024-01-10' WHERE F_ARCHIVESID = 'A1'");
  // The two leaves differ in F_ISLEAVE, which lets the counted-leave box narrow two rows to one.
  Sql("INSERT INTO T_WORKERLEAVE (F_AUTOID, F_WORKERID, F_BEGINTIME, F_ENDTIME, F_DAYCOUNT, F_STATE, F_ISLEAVE) "
      "VALUES (1, 'A1', '2024-05-01', '2024-05-02', 1, '销假', 1), (2, 'A1', '2024-05-05', '2024-05-06', 1, '销假', 0)");
  // Here A1 stands in F_ARCHIVESID, while F_WORKERID holds the work number 7; in the leave, study,
  // hortative and expenses rows F_WORKERID holds the archives id itself.
  Sql("INSERT INTO T_WORKERREDEPLOY (F_AUTOID, F_DATE, F_WORKERID, F_ARCHIVESID, F_NEWWORKERID) "
      "VALUES (1, '2024-03-01', '7', 'A1', '8')");
  Sql("INSERT INTO T_WORKERSTUDY (F_AUTOID, F_DATE, F_WORKERID, F_CONTENT, F_USERNAME) VALUES (1, '2024-04-01', 'A1', '按摩', 'admin')");
  Sql("INSERT INTO T_HORTATIVE (F_ID, F_WORKERID, F_MONEY, F_DATETIME, F_REASON) VALUES ('H1', 'A1', 50, '2024-04-02', '迟到')");
  // A talk is tied to the worker through F_INTERVIEWEE.
  Sql("INSERT INTO T_TALK (F_AUTOID, F_DATE, F_INTERVIEWEE, F_ISCOMMIT, F_REMARK) VALUES (1, '2024-04-03', 'A1', 1, '谈心')");
  Sql("INSERT INTO T_EXPENSES (F_AUTOID, F_EXPENSESTYPEID, F_DATE, F_WORKERID, F_ISINCOME, F_MONEY) "
      "VALUES (1, 'E1', '2024-04-04', 'A1', 0, 20)");
  TWorkerSelectAllForm form;
  EXPECT_EQ(form.windowTitle(), u"职员综合信息查询"_s);
  form.dbeArchivesId->setText(u"A1"_s);
  // Setting the text from code does not emit editingFinished, so the leave handler is called
  // directly.
  form.ArchivesLeft();
  EXPECT_EQ(form.Shown(u"F_ID"_s), u"8"_s);
  EXPECT_EQ(form.Shown(u"F_HEADSHIPNAME"_s), u"技师"_s);
  TWorkerHistory& h = form.Histories();
  EXPECT_EQ(h.History(TWorkerHistory::Leave).RecordCount(), 2);
  EXPECT_EQ(h.History(TWorkerHistory::Redeploy).RecordCount(), 1);
  // The study row was inserted without a name; it has to come from the worker.
  EXPECT_EQ(h.History(TWorkerHistory::Study).FieldByName(u"F_NAME"_s)->AsString(), u"员工8"_s);
  EXPECT_EQ(h.History(TWorkerHistory::Hortative).FieldByName(u"F_REASON"_s)->AsString(), u"迟到"_s);
  EXPECT_FALSE(h.History(TWorkerHistory::Talk).Active());
  EXPECT_FALSE(h.History(TWorkerHistory::Expenses).Active());
  form.btnRefresh->click();
  // Neither text is a stored column: F_ISCOMMIT 1 reads as 完成, and F_ISINCOME 0 below as 支出.
  EXPECT_EQ(h.History(TWorkerHistory::Talk).FieldByName(u"F_ISCOMMITTEXT"_s)->AsString(), u"完成"_s);
  EXPECT_EQ(h.History(TWorkerHistory::Expenses).FieldByName(u"F_ISINCOMETEXT"_s)->AsString(), u"支出"_s);
  // Counted leave only.
  form.chkCountedLeave->click();
  // The click alone reloads the leaves, with no press of refresh.
  EXPECT_EQ(h.History(TWorkerHistory::Leave).RecordCount(), 1);
  form.chkCountedLeave->click();
  EXPECT_EQ(h.History(TWorkerHistory::Leave).RecordCount(), 2);
  EXPECT_FALSE(form.lblSeniority->text().isEmpty());
  // Unknown keys: their messages, nothing loaded.
  Answers.Answer(ID::OK).Answer(ID::OK);
  // The two answers queued above serve the two messages, one for each failed lookup.
  form.dbeID->setText(u"99"_s);
  form.NumberLeft();
  EXPECT_EQ(Answers.Texts().last(), u"该工号不存在!"_s);
  form.dbeArchivesId->setText(u"ZZ"_s);
  form.ArchivesLeft();
  EXPECT_EQ(Answers.Texts().last(), u"该档案不存在!"_s);
  // A failed lookup leaves the histories of A1 open as they were.
  EXPECT_EQ(h.History(TWorkerHistory::Leave).RecordCount(), 2);
  const QStringList unfit = FitProblems(&form, true);
  EXPECT_TRUE(unfit.isEmpty()) << unfit.join(u'\n').toStdString();
  // Not maximised, in a narrow window, the range's dates stay whole.
  form.showNormal();
  form.resize(800, 600);
  // Let the pending resize and layout events run first, or the widths read below would be the old
  // ones.
  QApplication::processEvents();
  for (QLineEdit* e : {form.edtStart, form.edtEnd})
    EXPECT_GE(e->width(), e->fontMetrics().horizontalAdvance(e->text()) + 8) << e->text().toStdString();
}
// The steps live in a fixture method so that both fixtures can run the same body, each on its own
// database.
TEST_F(WorkerHistoryTest, FiveHistoriesAtOnceAllSevenAfterARefresh) { FiveHistoriesAtOnceAllSevenAfterARefresh(); }
TEST_F(WorkerHistoryOnPostgres, FiveHistoriesAtOnceAllSevenAfterARefresh) { FiveHistoriesAtOnceAllSevenAfterARefresh(); }
