// The clock reports: quick periods and job minutes as tables; the clock
// totals, the statistics detail with its manual end and type change, and
// the change log window against the in-process server.
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QSplitter>
#include <QTableView>
#include <memory>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>

#include "foundation/base_form.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/xlsx_reader.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "platform/message_box_host.h"
#include "rotation/clock_report.h"
#include "rotation/clock_by_date_form.h"
#include "foundation/grid_layout_file.h"
#include "rotation/rotation_report.h"
#include "rotation/worker_queue_detail_form.h"
#include "rotation/worker_queue_on_time_form.h"
#include "rotation/worker_queue_statistics_detail_form.h"
#include "tests/rotation/server_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/table_fill.h"
#include "tests/support/window_keys.h"

namespace {

// The month comes last and defaults to May 2024, so most calls give just day and hour: At(5, 1) is
// 01:00 on 5 May, and At(1, 11, 0, 0, 6) is 11:00 on 1 June.
TDateTime At(int d, int h, int m = 0, int s = 0, int month = 5) { return TDateTime::EncodeDateTime(2024, month, d, h, m, s); }
// A time as the database keeps it.
QString Db(TDateTime t) { return t.toDateTimeString() + QStringLiteral(".000"); }

TEST(QuickPeriodTest, ChoicesFollowTheBusinessDay) {
  // The night window closes at an earlier clock time than it opens, so its business day runs over
  // midnight; the day window opens and closes on one date.
  const TQueueWindow night{QStringLiteral("10:00:00"), QStringLiteral("02:00:00")};
  const TQueueWindow day{QStringLiteral("09:00:00"), QStringLiteral("23:00:00")};
  struct Case {
    const char* name;
    const TQueueWindow* window;
    const char* choice;
    TDateTime now, start, end;
  };
  // At 01:00 on 5 May the night shop is still in the day it opened on the 4th, so 当日 runs from 4
  // May 10:00 to 5 May 02:00; at 11:00 on the 5th that same span has become 昨日. 本月 starts at
  // opening time on the first and ends at the closing of today's date, but on the first itself it
  // ends at the closing time of the 2nd.
  const Case cases[] = {
      {"night, after midnight", &night, "当日", At(5, 1), At(4, 10), At(5, 2)},
      {"night, before midnight", &night, "当日", At(5, 11), At(5, 10), At(6, 2)},
      {"night, yesterday", &night, "昨日", At(5, 11), At(4, 10), At(5, 2)},
      {"day, yesterday", &day, "昨日", At(5, 11), At(4, 9), At(4, 23)},
      {"day, today", &day, "当日", At(5, 11), At(5, 9), At(5, 23)},
      {"month", &day, "本月", At(15, 11), At(1, 9), At(15, 23)},
      {"month on the first, by day", &day, "本月", At(1, 11, 0, 0, 6), At(1, 9, 0, 0, 6), At(2, 23, 0, 0, 6)},
      {"month on the first, by night", &night, "本月", At(1, 11, 0, 0, 6), At(1, 10, 0, 0, 6), At(2, 2, 0, 0, 6)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TReportPeriod p = QuickPeriod(QString::fromUtf8(c.choice), *c.window, c.now);
    // Comparing the text checks the moment down to the second and makes a failure readable as a
    // date and time.
    EXPECT_EQ(p.Start.toDateTimeString(), c.start.toDateTimeString());
    EXPECT_EQ(p.End.toDateTimeString(), c.end.toDateTimeString());
  }
  EXPECT_EQ(QuickPeriodChoices(QString(300, u'6')).size(), 3);
  // QString counts from zero, so index 221 is the 222nd character. That right alone gives 当日 and
  // 昨日 but not the third choice, which hangs on another position.
  QString only222(300, u'0');
  only222[221] = u'6';
  EXPECT_EQ(QuickPeriodChoices(only222), (QStringList{QStringLiteral("当日"), QStringLiteral("昨日")}));
  EXPECT_TRUE(QuickPeriodChoices(QString(300, u'0')).isEmpty());
}

TEST(JobMinutesTest, ActualAndMissingMinutes) {
  struct Case {
    double planned;
    std::optional<TDateTime> end;
    std::optional<int> actual, missing;
  };
  const TDateTime start = At(5, 12);
  // Missing minutes are planned less actual: 60 - 50 = 10, and 60 - 70 = -10 for a job that ran
  // over. An open job has neither figure, nor has one with no planned time. An end five minutes
  // before the start still gives -5 actual minutes, but no missing ones.
  for (const Case& c : {Case{60, start.IncMinute(50), 50, 10}, Case{60, start.IncMinute(70), 70, -10},
                        Case{60, std::nullopt, std::nullopt, std::nullopt}, Case{0, start.IncMinute(50), std::nullopt, std::nullopt},
                        Case{30, start.IncMinute(-5), -5, std::nullopt}}) {
    // The result goes straight into ShortMinutes, so an empty actual value is tested as its input
    // too.
    const auto actual = ActualMinutes(c.planned, start, c.end);
    EXPECT_EQ(actual, c.actual);
    EXPECT_EQ(ShortMinutes(c.planned, actual), c.missing);
  }
}

// Sets up the rows that the clock tests share. The test bodies are members, so the SQLite and
// PostgreSQL fixtures can both run them through short TEST_F wrappers.
class ClockReportServerTest : public RotationServerTest {
 protected:
  void SetUp() override {
    RotationServerTest::SetUp();
    // The tests assert exact record counts, so rows left in these tables would upset them. This
    // runs after the base SetUp.
    for (const char* t : {"T_RECEIVE", "T_CONSUME", "T_CONSUMEWORKER", "T_CHECKOUT", "T_GOODS", "T_VIRTUALSTATISTICS"})
      Sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    // The first argument is the archive id, the second the job number. Job rows refer to A1 and
    // A2, while the windows show 01 and 02, so the expectations have to keep the two apart.
    Technician("A1", "01", "女", "H1", 1);
    Technician("A2", "02", "男", "H1", 2);
    // The 60 is the planned time behind the expected missing minutes, and the 2 is the number of
    // turns for one unit. The client's goods list below repeats the 2 and has to agree with it.
    Sql("INSERT INTO T_GOODS (F_ID, F_NAME, F_STARTTIMES, F_FALLTIME) VALUES ('G1', '足浴', 60, 2)");
    // The order matters: 001 is row 0 and 002 is row 1, which is the index a test uses to tick the
    // second shop.
    FillTable(FModule.cdsShop(), {{"F_ID", ftWideString, 10}, {"F_NAME", ftWideString, 50}},
              {{"001", "一店"}, {"002", "二店"}});
    FillTable(FModule.cdsVGoodsList(), {{"F_ID", ftWideString, 30}, {"F_NAME", ftWideString, 50}, {"F_FALLTIME", ftInteger}},
              {{"G1", "足浴", 2}});
  }
  // A job of a technician on a bill of a shop, started minutes before now,
  // checked out or open, with its statistics row of kind (2 排钟, 3 点钟).
  void Job(const char* id, const char* shop, const char* archive, int startedAgo, bool checkedOut, int kind = 2,
           int endedAfter = -1) {
    // All row ids are built from id with a prefix letter: R, K, C, W and S. An id must therefore
    // be unique within a test, and a test can look for C1 or S1 directly.
    const TDateTime start = FNow.IncMinute(-startedAgo);
    // The value brings its own quotes because the statement below leaves %3 unquoted; otherwise
    // NULL would be stored as a word and the bill would not count as open.
    const QString checkout = checkedOut ? QStringLiteral("'K%1'").arg(QLatin1String(id)) : QStringLiteral("NULL");
    Sql(QStringLiteral("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_CHECKOUTID, F_DATETIME) VALUES ('R%1', '%2', %3, '%4')")
            .arg(QLatin1String(id), QLatin1String(shop), checkout, Db(start)));
    if (checkedOut)
      Sql(QStringLiteral("INSERT INTO T_CHECKOUT (F_ID, F_SHOPID, F_CHECKOUTDATETIME) VALUES ('K%1', '%2', '%3')")
              .arg(QLatin1String(id), QLatin1String(shop), Db(FNow)));
    // endedAfter counts from the start of the job, not from now: startedAgo 100 with endedAfter 50
    // means the job ended 50 minutes ago. A negative value leaves the job open, whether or not the
    // bill is checked out.
    const QString end = endedAfter < 0 ? QStringLiteral("NULL") : u'\'' + Db(start.IncMinute(endedAfter)) + u'\'';
    Sql(QStringLiteral("INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_STARTDATETIME, F_ENDDATETIME, F_AMOUNT) "
                       "VALUES ('C%1', 'R%1', 'G1', '%2', %3, 1)")
            .arg(QLatin1String(id), Db(start), end));
    // Only kind 3 sets the named flag; kinds 2 and 6 store 0. The chained arg calls fill the
    // lowest remaining number, so the flag must come after the two ids.
    Sql(QStringLiteral("INSERT INTO T_CONSUMEWORKER (F_ID, F_CONSUMEID, F_RECEIVEID, F_HEADSHIPID, F_WORKERID, F_ISNAMED) "
                       "VALUES ('W%1', 'C%1', 'R%1', 'H1', '%2', %3)")
            .arg(QLatin1String(id), QLatin1String(archive)).arg(kind == 3 ? 1 : 0));
    // The kind goes into F_QUEUESTATE, while F_TYPE starts as 正常 whatever the kind, which leaves a
    // type change something to alter. The arg calls must keep this order, since each fills the
    // lowest placeholder left.
    Sql(QStringLiteral("INSERT INTO T_WORKERQUEUESTATISTICS (F_ID, F_WORKERID, F_HEADSHIPID, F_DATETIME, F_TYPE, "
                       "F_QUEUESTATE, F_TURNTIME, F_CONSUMEWORKERID, F_SHOPID, F_GOODSID) "
                       "VALUES ('S%1', '%2', 'H1', '%3', '正常', %4, 2, 'W%1', '%5', 'G1')")
            .arg(QLatin1String(id), QLatin1String(archive), Db(start))
            .arg(kind)
            .arg(QLatin1String(shop)));
  }

 protected:
  // Walked on SQLite and on PostgreSQL.
  void TotalsCountTheTickedShopsByTheirIds();
  void TheClockDetailShowsActualAndMissingMinutes();
  void StatisticsDetailCountsAllAndShowsEachTechniciansLatestClock();
  void ManualEndAsksByJobNumberAndTypeChangeKeepsTheTurnRules();
  void TheChangeLogFramesLookedUpTechniciansInBothGrids();
  void StatisticsDetailGridRedStolenMinutesSortingAndRestoredLayout();
};
using ClockReportServerOnPostgres = ShopServerOnPostgres<ClockReportServerTest>;

// Checks which jobs the totals take in: those of the ticked shops within the form's default
// period.
void ClockReportServerTest::TotalsCountTheTickedShopsByTheirIds() {
  Job("1", "001", "A1", 30, true);
  Job("2", "001", "A2", 20, false);
  Job("3", "001", "A1", 10, false);
  Job("4", "002", "A2", 10, false);  // another shop, not ticked
  Job("5", "001", "A1", 60 * 24 * 3, true);  // days ago
  TClockByDateForm form;
  // Building this form does not count anything; the labels stay at 0 until Query is called.
  EXPECT_EQ(form.lblTotal->text(), QStringLiteral("0"));
  // The ids come back already in quotes, and at first only the shop 001 is ticked.
  ASSERT_EQ(TAppInfo::GetShopID(form.Period->cbbShop), QStringLiteral("'001'"));
  form.Query();
  // Jobs 1, 2 and 3 count: one checked out and two open. Job 4 belongs to the other shop and job 5
  // lies outside the period.
  EXPECT_EQ(form.lblTotal->text(), QStringLiteral("3"));
  EXPECT_EQ(form.lblChecked->text(), QStringLiteral("1"));
  EXPECT_EQ(form.lblOpen->text(), QStringLiteral("2"));
  // Ticking 002 changes the total only after another Query, which adds job 4: 3 + 1 = 4. Job 5
  // still stays out.
  form.Period->cbbShop->SetChecked(1, true);
  form.Query();
  EXPECT_EQ(form.lblTotal->text(), QStringLiteral("4"));
}
// The test class made by the macro inherits from the fixture, so the plain call reaches the shared
// body.
TEST_F(ClockReportServerTest, TotalsCountTheTickedShopsByTheirIds) { TotalsCountTheTickedShopsByTheirIds(); }
TEST_F(ClockReportServerOnPostgres, TotalsCountTheTickedShopsByTheirIds) { TotalsCountTheTickedShopsByTheirIds(); }

void ClockReportServerTest::TheClockDetailShowsActualAndMissingMinutes() {
  Job("1", "001", "A1", 100, true, 2, 50);
  Job("2", "001", "A2", 90, false, 3, 70);
  Job("3", "001", "A1", 10, false);
  // This form loads its rows while it is built, so no Refresh is needed before the first count.
  TWorkerQueueDetailForm form;
  // The reference stays bound to the form's own data set, so the later Refresh shows through it.
  TClientDataSet& d = form.Rows();
  ASSERT_EQ(d.RecordCount(), 3);
  struct Want {
    const char* number;
    const char* kind;
    QString actual, missing;
  };
  d.First();
  // The rows are expected oldest start first, at 100, 90 and 10 minutes ago. With 60 minutes
  // planned they give 50 and 10, then 70 and -10, and the open job leaves both fields empty rather
  // than 0.
  for (const Want& w : {Want{"01", "排钟", "50", "10"}, Want{"02", "点钟", "70", "-10"}, Want{"01", "排钟", "", ""}}) {
    SCOPED_TRACE(w.number);
    EXPECT_EQ(d.FieldByName(QStringLiteral("F_WORKERID"))->AsString(), QString::fromLatin1(w.number));
    EXPECT_EQ(d.FieldByName(QStringLiteral("F_ISNAMED"))->AsString(), QString::fromUtf8(w.kind));
    EXPECT_EQ(d.FieldByName(QStringLiteral("F_REALYMinutes"))->AsString(), w.actual);
    EXPECT_EQ(d.FieldByName(QStringLiteral("F_GlomMinutes"))->AsString(), w.missing);
    d.Next();
  }
  // 导出Excel writes a workbook of the rows shown, numbers as numbers.
  {
    QTemporaryDir dir;
    TDialogAnswerer answers;
    // The answer must be queued before the export opens its file dialog. The name given ends in
    // .xls, but the workbook is looked for under .xlsx, the extension the export really writes.
    answers.AnswerSaveFile(dir.filePath(QStringLiteral("员工上下钟.xls")));
    ExportRotationGrid(&d, QStringLiteral("员工上下钟.xls"), &form);
    std::vector<QStringList> rows;
    QString error;
    ASSERT_TRUE(ReadFirstWorksheet(dir.filePath(QStringLiteral("员工上下钟.xlsx")), rows, error)) << error.toStdString();
    // One heading row and three jobs. The loop above left the data set at its end, so this also
    // shows that the export does not start from the current row.
    ASSERT_EQ(rows.size(), 4u);
    // The column is found by its heading, so moving columns does not break the test; indexOf gives
    // -1 when the heading is absent.
    const int minutes = int(rows[0].indexOf(d.FieldByName(QStringLiteral("F_REALYMinutes"))->DisplayLabel()));
    ASSERT_GE(minutes, 0);
    EXPECT_EQ(rows[1][minutes], QStringLiteral("50"));
    EXPECT_TRUE(rows[1].contains(QStringLiteral("排钟")));
  }
  // The filter takes the job number, not the archive id, and works on the next Refresh. Only job 2
  // belongs to 02.
  form.edtWorkerID->setText(QStringLiteral("02"));
  form.Refresh();
  EXPECT_EQ(d.RecordCount(), 1);
}
TEST_F(ClockReportServerTest, TheClockDetailShowsActualAndMissingMinutes) { TheClockDetailShowsActualAndMissingMinutes(); }
TEST_F(ClockReportServerOnPostgres, TheClockDetailShowsActualAndMissingMinutes) { TheClockDetailShowsActualAndMissingMinutes(); }

// Technician A1 has three jobs of kinds 2, 3 and 6, and A2 has one of kind 2, so the number of
// jobs and the number of technicians differ.
void ClockReportServerTest::StatisticsDetailCountsAllAndShowsEachTechniciansLatestClock() {
  Job("1", "001", "A1", 100, true, 2, 50);
  Job("2", "001", "A1", 60, false, 3);
  Job("3", "001", "A1", 30, false, 6);
  Job("4", "001", "A2", 20, false, 2);
  TWorkerQueueStatisticsDetailForm form;
  ASSERT_EQ(form.Rows().RecordCount(), 4);
  form.show();
  // The date and time read whole.
  const int date = static_cast<TDataSetModel*>(form.grid->model())->ColumnOf(QStringLiteral("F_DATETIME"));
  ASSERT_GE(date, 0);
  EXPECT_GE(form.grid->columnWidth(date), MomentWidth(form.grid));
  // Ticking the box is followed by a Refresh, which leaves one row per technician: S3, started 30
  // minutes ago, is the latest for A1, and S4 is the one job of A2.
  form.cbOnlyLastOne->setChecked(true);
  form.Refresh();
  EXPECT_EQ(form.Rows().RecordCount(), 2);
  QStringList shown;
  for (form.Rows().First(); !form.Rows().Eof(); form.Rows().Next())
    shown << form.Rows().FieldByName(QStringLiteral("F_ID"))->AsString();
  EXPECT_EQ(shown, (QStringList{QStringLiteral("S3"), QStringLiteral("S4")}));
  // The totals still cover all four jobs although two rows are shown: S2 is named, S1 and S4 are
  // in rank, S3 is added, S1 has ended and the other three are running.
  TClientDataSet& t = form.Totals();
  auto total = [&t](const char* f) { return t.FieldByName(QString::fromLatin1(f))->AsInteger(); };
  EXPECT_EQ(total("F_Total"), 4);
  EXPECT_EQ(total("F_IsNamed"), 1);
  EXPECT_EQ(total("F_IsRank"), 2);
  EXPECT_EQ(total("F_IsAdd"), 1);
  EXPECT_EQ(total("F_IsComplete"), 1);
  EXPECT_EQ(total("F_IsIng"), 3);
  EXPECT_EQ(total("F_HUMANAAMOUNT"), 4);
}
TEST_F(ClockReportServerTest, StatisticsDetailCountsAllAndShowsEachTechniciansLatestClock) { StatisticsDetailCountsAllAndShowsEachTechniciansLatestClock(); }
TEST_F(ClockReportServerOnPostgres, StatisticsDetailCountsAllAndShowsEachTechniciansLatestClock) { StatisticsDetailCountsAllAndShowsEachTechniciansLatestClock(); }

void ClockReportServerTest::ManualEndAsksByJobNumberAndTypeChangeKeepsTheTurnRules() {
  Sql("UPDATE T_WORKER SET F_ID = '88' WHERE F_ARCHIVESID = 'A1'");  // job number and archive id differ
  SyncWorkers();
  Job("1", "001", "A1", 30, false, 3);  // a named clock
  TWorkerQueueStatisticsDetailForm form;
  ASSERT_EQ(form.Rows().RecordCount(), 1);
  // Answers are used in the order queued: YES for the question, then OK for the message that
  // reports success.
  Answers.Answer(ID::YES).Answer(ID::OK);
  EXPECT_TRUE(form.Commands().EndClockNow());
  EXPECT_EQ(Answers.Calls()[0].text, QStringLiteral("您真的要把工号[88]的上钟时间修改为当前时间吗?"));
  EXPECT_EQ(Answers.Calls()[1].text, QStringLiteral("修改成功!"));
  // An empty QString equals a null one, so this holds only if an end time was really written.
  EXPECT_NE(Value("SELECT F_ENDDATETIME FROM T_CONSUME WHERE F_ID = 'C1'"), QString());
  form.Refresh();

  // Named clocks count no turns while the shop does not count them.
  TShopWorkerQueueParameter p = ShopParameterCopy();
  // p is a private copy. Changing it has no effect until ReplaceShopParameter receives a new copy,
  // which leaves p free to be altered and handed over again below.
  p.IsWorkerNamedAddTrunTime = false;
  p.IsOverTimeAddTrunTime = true;
  ReplaceShopParameter(TShopWorkerQueueParameter(p));
  // The row is a named clock, so with named clocks not counted the turns are 0 even though
  // overtime counting is on.
  EXPECT_EQ(form.Commands().TurnsForType(QStringLiteral("加班")), 0);
  p.IsWorkerNamedAddTrunTime = true;
  ReplaceShopParameter(TShopWorkerQueueParameter(p));
  EXPECT_EQ(form.Commands().TurnsForType(QStringLiteral("加班")), 2);  // 1 unit x 2 turns
  // Calls() keeps growing, so it is cleared to make index 0 the question about the type again.
  Answers.Clear();
  Answers.Answer(ID::YES).Answer(ID::OK);
  EXPECT_TRUE(form.Commands().ChangeType(QStringLiteral("加班")));
  EXPECT_EQ(Answers.Calls()[0].text, QStringLiteral("您真的要把工号[88]的上钟类型更改为[加班]吗?"));
  EXPECT_EQ(Value("SELECT F_TYPE FROM T_WORKERQUEUESTATISTICS WHERE F_ID = 'S1'"), QStringLiteral("加班"));
  // The form must reload to know that the row is now 加班. The second change to that type is then
  // refused with one message and no question, hence the single OK.
  form.Refresh();
  Answers.Answer(ID::OK);
  EXPECT_FALSE(form.Commands().ChangeType(QStringLiteral("加班")));
  EXPECT_EQ(Answers.Last().text, QStringLiteral("更改的类型和原来一样!"));

  // With this right set to 0 the command stops at the refusal, before it asks anything, so one OK
  // is enough.
  UserPopedom[232] = u'0';
  Answers.Answer(ID::OK);
  EXPECT_FALSE(form.Commands().EndClockNow());
  EXPECT_EQ(Answers.Last().text, QStringLiteral("对不起，您没有该权限！"));
}
TEST_F(ClockReportServerTest, ManualEndAsksByJobNumberAndTypeChangeKeepsTheTurnRules) { ManualEndAsksByJobNumberAndTypeChangeKeepsTheTurnRules(); }
TEST_F(ClockReportServerOnPostgres, ManualEndAsksByJobNumberAndTypeChangeKeepsTheTurnRules) { ManualEndAsksByJobNumberAndTypeChangeKeepsTheTurnRules(); }

void ClockReportServerTest::StatisticsDetailGridRedStolenMinutesSortingAndRestoredLayout() {
  Job("1", "001", "A1", 100, true, 2, 50);  // ten minutes short
  Job("2", "001", "A2", 90, false, 3, 70);  // ten minutes over
  // The form is held by pointer because the test must destroy it midway, to have its layout
  // stored, and then build another.
  auto form = std::make_unique<TWorkerQueueStatisticsDetailForm>();
  // The model goes with its form, so m and rowOf may not be used after the first reset below.
  QAbstractItemModel* m = form->grid->model();
  int glom = -1, number = -1;
  for (int c = 0; c < m->columnCount(); ++c) {
    if (m->headerData(c, Qt::Horizontal).toString() == QStringLiteral(u"偷钟(分)")) glom = c;
    if (m->headerData(c, Qt::Horizontal).toString() == QStringLiteral(u"工号")) number = c;
  }
  ASSERT_GE(glom, 0);
  ASSERT_GE(number, 0);
  // The row is searched by the text shown at the time of the call, so the result follows the
  // current sort order.
  auto rowOf = [&](const char* who) {
    for (int r = 0; r < m->rowCount(); ++r)
      if (m->index(r, number).data().toString() == QLatin1String(who)) return r;
    return -1;
  };
  // Job 1 ran 50 of its 60 minutes, so 10 are missing and that cell turns red. Job 2 ran ten over,
  // giving -10, and gets no colour. The job number beside the red cell stays plain, so the colour
  // marks the cell and not the row.
  EXPECT_EQ(m->index(rowOf("01"), glom).data().toString(), "10");
  EXPECT_EQ(m->index(rowOf("01"), glom).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
  EXPECT_FALSE(m->index(rowOf("02"), glom).data(Qt::BackgroundRole).isValid());
  EXPECT_FALSE(m->index(rowOf("01"), number).data(Qt::BackgroundRole).isValid());
  // A header click sorts the rows by the column, either way.
  form->grid->horizontalHeader()->setSortIndicator(number, Qt::DescendingOrder);
  EXPECT_EQ(rowOf("02"), 0);
  form->grid->horizontalHeader()->setSortIndicator(number, Qt::AscendingOrder);
  EXPECT_EQ(rowOf("01"), 0);
  form->grid->horizontalHeader()->setSortIndicator(glom, Qt::DescendingOrder);  // a computed column: kept

  // The layout is stored when the window goes; "还原表格(&R)" answered No
  // keeps it, Yes deletes it, closes, and nothing is stored again.
  const QString file = form->Layout->Path();
  // Destroying the form is what writes the layout file. The path was copied beforehand, since the
  // form can't be asked any more.
  form.reset();
  ASSERT_TRUE(QFile::exists(file));
  form = std::make_unique<TWorkerQueueStatisticsDetailForm>();
  form->show();
  Answers.Answer(ID::NO);
  form->RestoreGrid();
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"你真的要还原表格吗？\r还原后窗体会自动关闭!"));
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(QFile::exists(file));
  Answers.Answer(ID::YES);
  form->RestoreGrid();
  // Yes closes the window but leaves the object alive, so it can still be queried here. The reset
  // after this would normally store the layout, and the last check shows that it does not.
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(QFile::exists(file));
  form.reset();
  EXPECT_FALSE(QFile::exists(file));
}
TEST_F(ClockReportServerTest, StatisticsDetailGridRedStolenMinutesSortingAndRestoredLayout) { StatisticsDetailGridRedStolenMinutesSortingAndRestoredLayout(); }
TEST_F(ClockReportServerOnPostgres, StatisticsDetailGridRedStolenMinutesSortingAndRestoredLayout) { StatisticsDetailGridRedStolenMinutesSortingAndRestoredLayout(); }

TEST_F(ClockReportServerTest, StatisticsDetailKeepsTheMixedPanelsHeight) {
  // A height left in the settings file would decide the first form's panel sizes, so the test
  // starts without the file and removes it again at the end.
  QFile::remove(TWorkerQueueStatisticsDetailForm::SettingsFile());
  TShopWorkerQueueParameter p = ShopParameterCopy();
  p.IsUseHeadShipMixed = true;
  ReplaceShopParameter(TShopWorkerQueueParameter(p));
  int wanted = 0;
  {
    TWorkerQueueStatisticsDetailForm form;
    form.show();
    ASSERT_TRUE(form.gridMixed->isVisible());
    // The sizes are read after show, when the splitter has been laid out. Giving the lower panel
    // 123 and the upper one the rest keeps the sum unchanged.
    const int total = form.splMixed->sizes().at(0) + form.splMixed->sizes().at(1);
    form.splMixed->setSizes({total - 123, 123});
    // The height is read back because a splitter may adjust the sizes it is given, for instance to
    // a panel's minimum. The form stores it on leaving this block, so the next one must be a new
    // form.
    wanted = form.splMixed->sizes().at(1);
  }
  {
    TWorkerQueueStatisticsDetailForm form;
    form.show();
    EXPECT_EQ(form.splMixed->sizes().at(1), wanted);
    // Reloading the rows must not put the panel back to some other height.
    form.Refresh();
    EXPECT_EQ(form.splMixed->sizes().at(1), wanted);
  }
  // Without mixed rows the lower panel is hidden and its size not stored.
  p.IsUseHeadShipMixed = false;
  ReplaceShopParameter(TShopWorkerQueueParameter(p));
  {
    TWorkerQueueStatisticsDetailForm plain;
    plain.show();
    EXPECT_FALSE(plain.gridMixed->isVisible());
    // These sizes are set while the lower panel is hidden, and leaving the block must not save
    // them over the height stored earlier.
    plain.splMixed->setSizes({300, 50});
  }
  EXPECT_EQ(TIniFile(TWorkerQueueStatisticsDetailForm::SettingsFile()).ReadInteger("pnlMixed", "Height", 0), wanted);
  QFile::remove(TWorkerQueueStatisticsDetailForm::SettingsFile());
}

TEST(ChangeLogTest, TypesAndLookups) {
  // Types 1 and 2 share one text; only 0 reads 整理.
  EXPECT_EQ(ChangeFileTypeText(0), QStringLiteral("整理"));
  EXPECT_EQ(ChangeFileTypeText(1), QStringLiteral("自动"));
  EXPECT_EQ(ChangeFileTypeText(2), QStringLiteral("自动"));
}

void ClockReportServerTest::TheChangeLogFramesLookedUpTechniciansInBothGrids() {
  Technician("A3", "12", "男", "H1", 3);
  Technician("A4", "15", "女", "H1", 4, 0, 2);
  // A change file as the automatic arrangement writes it.
  TClientDataSet snapshot;
  // The rows hold archive ids, as the look-up later has to translate job numbers into them. A4
  // differs from the others in both states, which shows in its text as 15点, while the others end
  // in a blank.
  FillTable(&snapshot,
            {{"F_WORKERID", ftWideString, 10}, {"F_HEADSHIPID", ftWideString, 10}, {"F_CURRENTINDEX", ftInteger},
             {"F_WORKERSTATE", ftInteger}, {"F_QUEUESTATE", ftInteger}},
            {{"A1", "H1", 1, 1, 2}, {"A3", "H1", 2, 1, 2}, {"A4", "H1", 3, 2, 3}});
  const QString text = QString::fromUtf8(snapshot.DataPacket());
  // The shop keeps no column width of its own (as the demo shop).
  TShopWorkerQueueParameter p = ShopParameterCopy();
  p.DefaultColWidth = 0;
  ReplaceShopParameter(TShopWorkerQueueParameter(p));
  // The same packet is stored as start and end file, so both grids must show the same cells. Its
  // single quotes are doubled because it sits inside an SQL literal, and filling both placeholders
  // in one arg call keeps any percent sign in the packet from being taken for a placeholder.
  Sql(QStringLiteral("INSERT INTO T_WORKERQUEUECHANGEFILE (F_ID, F_DATETIME, F_SHOPID, F_Type, F_STARTFILE, F_ENDFILE) "
                     "VALUES ('F1', '%1', '001', 1, '%2', '%2')")
          .arg(Db(FNow.IncHour(-1)), QString(text).replace(u'\'', QStringLiteral("''"))));
  TWorkerQueueOnTimeForm form;
  form.dtDay->setDate(FNow.toQDate());
  // The day must be set first, because the list holds the changes of that day; the stored change
  // is one hour old.
  form.LoadList();
  ASSERT_EQ(form.Files().RecordCount(), 1);
  EXPECT_EQ(form.Files().FieldByName(QStringLiteral("F_TYPETEXT"))->AsString(), QStringLiteral("自动"));
  form.ShowChange(0);
  form.show();
  // Side by side, as the queue window draws them, not one to a row.
  EXPECT_GT(form.sgBefore->Layout().PerRowCount(), 2);
  // Three technicians fit side by side, so the grid needs just one row below the fixed ones.
  EXPECT_EQ(form.sgBefore->Layout().RowCount(), TQueueGridLayout::FixedRows + 1);
  form.edtScan->setText(QStringLiteral("12,15"));
  // Enter in the look-up box looks up and moves on; Esc comes back to it.
  EXPECT_TRUE(EnterMovesOnFrom(form.edtScan));
  EXPECT_TRUE(form.pnlLookup->isVisibleTo(&form));
  EXPECT_TRUE(EscapeGoesBackTo(form.edtScan));
  // Cells are walked row by row, so the lists come out in queue order. CellAt gives null where
  // there is no cell. The frames are matched by archive id although job numbers were typed.
  for (TWorkerQueueGrid* g : {form.sgBefore, form.sgAfter}) {
    QStringList framed, texts;
    for (int r = 0; r < g->rowCount(); ++r)
      for (int c = 0; c < g->columnCount(); ++c)
        if (const TQueueGridCell* cell = g->CellAt(r, c)) {
          texts << cell->Entry.Text;
          if (cell->Framed) framed << cell->Entry.WorkerID;
        }
    EXPECT_EQ(framed, (QStringList{QStringLiteral("A3"), QStringLiteral("A4")}));
    EXPECT_EQ(texts, (QStringList{QStringLiteral("01 "), QStringLiteral("12 "), QStringLiteral("15点")}));
  }
  EXPECT_EQ(ParseOnTimeLookup(QStringLiteral("12,15")).ArchiveIDs, QStringLiteral("'A3','A4'"));
  EXPECT_EQ(form.Attendance().RecordCount(), 0);
  EXPECT_EQ(form.SmartLog().RecordCount(), 0);
  // The attendance and room-device logs of the day for both, late and early
  // against the punctual time; another technician's rows stay out.
  Sql(QStringLiteral("INSERT INTO T_ATTENDANCE (F_ID, F_STATE, F_WORKERID, F_DATETIME, F_ONTIME, F_SHOPID, F_ISHANDCRAFT) "
                     "VALUES ('T1', '迟到', 'A3', '%1', '%2', '001', 1), ('T2', '正常', 'A4', '%2', '%1', '001', 1), "
                     "('T3', '正常', 'A1', '%2', '%1', '001', 1)")
          .arg(Db(FNow.IncMinute(-20)), Db(FNow.IncMinute(-35))));
  Sql(QStringLiteral("INSERT INTO T_SMARTCONTROLLOG (F_ID, F_SHOPID, F_DATETIME, F_WORKERID, F_TYPE, F_REMARK) "
                     "VALUES ('S1', '001', '%1', 'A4', '呼叫', '技师呼叫前台'), ('S2', '001', '%1', 'A1', '呼叫', 'x')")
          .arg(Db(FNow.IncMinute(-5))));
  form.Search();
  TClientDataSet& attendance = form.Attendance();
  ASSERT_EQ(attendance.RecordCount(), 2);
  attendance.First();
  // The earlier arrival comes first: 15, at 35 minutes ago with -15, then 12, at 20 minutes ago
  // with 15. Positive minutes mean late.
  EXPECT_EQ(attendance.FieldByName(QStringLiteral("F_SHOWWORKERID"))->AsString(), QStringLiteral("15"));
  EXPECT_EQ(attendance.FieldByName(QStringLiteral("F_MINUTES"))->AsInteger(), -15);
  attendance.Next();
  EXPECT_EQ(attendance.FieldByName(QStringLiteral("F_SHOWWORKERID"))->AsString(), QStringLiteral("12"));
  EXPECT_EQ(attendance.FieldByName(QStringLiteral("F_MINUTES"))->AsInteger(), 15);
  ASSERT_EQ(form.SmartLog().RecordCount(), 1);
  EXPECT_EQ(form.SmartLog().FieldByName(QStringLiteral("F_WorkerShowID"))->AsString(), QStringLiteral("15"));
  EXPECT_EQ(form.SmartLog().FieldByName(QStringLiteral("F_Remark"))->AsString(), QStringLiteral("技师呼叫前台"));
  // No technician has the number 77, and then the whole list stays as typed: 12 is not translated
  // to A3 either.
  EXPECT_EQ(ParseOnTimeLookup(QStringLiteral("12,77")).ArchiveIDs, QStringLiteral("'12','77'"));
  // An empty look-up is a valid search: it hides the result panel and takes the frames off the
  // grids.
  form.edtScan->clear();
  form.Search();
  EXPECT_FALSE(form.pnlLookup->isVisibleTo(&form));
  const TQueueGridLayout& layout = form.sgAfter->Layout();
  const auto [row, col] = layout.CellOf(layout.Blocks()[0], 2);
  const TQueueGridCell* cell = form.sgAfter->CellAt(row, col);
  // The test stops here on a null cell, since the next line reads through the pointer.
  ASSERT_NE(cell, nullptr);
  EXPECT_FALSE(cell->Framed);
}
TEST_F(ClockReportServerTest, TheChangeLogFramesLookedUpTechniciansInBothGrids) { TheChangeLogFramesLookedUpTechniciansInBothGrids(); }
TEST_F(ClockReportServerOnPostgres, TheChangeLogFramesLookedUpTechniciansInBothGrids) { TheChangeLogFramesLookedUpTechniciansInBothGrids(); }

}  // namespace
