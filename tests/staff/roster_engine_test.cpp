// The roster engine: the three fills from each start, the template item
// lists, and the monthly run against the in-process server.
#include <gtest/gtest.h>

#include <thread>

#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/staff/dispose_rule_client.h"
#include "staff/batch_dispose_rule.h"
#include "staff_fixture.h"
#include "tests/support/app_server_fixture.h"

using namespace Qt::StringLiterals;

namespace {

// A roster row alone, as GetDispose gives its fields.
std::unique_ptr<TClientDataSet> RosterRow(const QString& carried = QString()) {
  auto d = std::make_unique<TClientDataSet>(QStringLiteral("cdsDispose"));
  for (const char* f : {"F_ID", "F_WORKID", "F_LASTSCHEDULEID", "F_LASTDISPOSEOPTION", "F_TMPLASTDISPOSEOPTION",
                        "F_REMARK", "F_USER"})
    d->FieldDefs().Add(QString::fromLatin1(f), ftString, 50);
  // There are 31 day fields whatever the month; a fill leaves those past the month's end empty.
  for (int i = 1; i <= 31; ++i) d->FieldDefs().Add(DisposeDayField(i), ftString, 10);
  d->FieldDefs().Add(QStringLiteral("F_LASTPROCESSDATE"), ftDateTime);
  d->CreateDataSet();
  d->Append();
  d->FieldByName(QStringLiteral("F_ID"))->SetAsString(QStringLiteral("-1"));
  // Without a carried value the field stays null, as for a worker who has no earlier month to
  // continue.
  if (!carried.isEmpty()) d->FieldByName(QStringLiteral("F_TMPLASTDISPOSEOPTION"))->SetAsString(carried);
  d->Post();
  return d;
}

// Packs the row into 31 characters, one per day, so that a whole month compares as one string. A
// shift is told by the last letter of its id: S1 gives 1, ZZ gives Z.
QString DaysOf(TClientDataSet& d) {
  QString out;
  for (int i = 1; i <= 31; ++i) {
    TField* f = d.FieldByName(DisposeDayField(i));
    out += f->IsNull() ? QChar(u'-') : f->AsString().back();
  }
  return out;
}

struct TFillCase {
  const char* name;
  const QString kind;
  // Items as shift:number:position, joined by commas. The number depends on the kind: how many
  // days the shift lasts, the weekday it starts on, or the day of the month it starts on.
  const char* items;
  int year, month;
  // Where the fill starts: the item's position, the first day to write, and how many days of that
  // item are left. With 2, 10 and 1, day 10 gets the last S2 day and day 11 begins S1. A seq of -1
  // names no start item, and the month is filled from day 1.
  int seq, startDay, scheduleDay;
  const char* carried;
  const char* days;  // 31 characters: the shift id's last letter, '-' empty
  // The item the month ended in, which the next month takes as carried. By day, its number counts
  // the days already done: in June, four rounds of 5+2 fill 28 days, so days 29 and 30 leave
  // S1:2:1. July then writes the 3 missing S1 days before S2 and ends in S1:5:1. The other two
  // kinds put -1 there, as their shifts follow the calendar and need no count.
  const char* continuation;
  const char* remark;
};

}  // namespace

class RosterFillTest : public StaffServerTest {};

TEST_F(RosterFillTest, EachKindFromEachStart) {
  const QString day = DisposeByDayKind, week = DisposeByWeekdayKind, fixed = DisposeByFixedDateKind;
  // By weekday, S1:1:1,S2:4:2 means S1 from Monday and S2 from Thursday. May 2024 starts on a
  // Wednesday, so day 1 is still S1 and days 2 to 5 are S2. By fixed date, S2 takes over on the
  // 16th, and a carried S2 does not show in June because the template has an item for the 1st. A
  // rest shift leaves its days empty but still uses them up, so its continuation counts on.
  const TFillCase cases[] = {
      {"by day, whole 30-day month", day, "S1:5:1,S2:2:2", 2024, 6, -1, 1, 0, "",
       "111112211111221111122111112211-", "S1:2:1", "自动排班:按天数排"},
      {"by day, continued into a 31-day month", day, "S1:5:1,S2:2:2", 2024, 7, -1, 1, 0, "S1:2:1",
       "1112211111221111122111112211111", "S1:5:1", "自动排班:按天数排"},
      {"by day, item 2 with one day left from the 10th", day, "S1:5:1,S2:2:2", 2024, 6, 2, 10, 1, "",
       "---------21111122111112211111 2-", "S2:1:2", "自动排班:按天数排"},
      {"by day, whole item from day 1 of a 28-day February", day, "S1:5:1,S2:2:2", 2023, 2, 1, 1, 5, "",
       "1111122111112211111221111122---", "S2:2:2", "自动排班:按天数排"},
      {"by day, a rest shift writes nothing", day, "RR:3:1", 2024, 6, -1, 1, 0, "",
       "-------------------------------", "RR:3:1", "自动排班:按天数排"},
      {"by day, an unknown shift is written unchanged", day, "ZZ:2:1,S1:1:2", 2024, 6, -1, 1, 0, "",
       "ZZ1ZZ1ZZ1ZZ1ZZ1ZZ1ZZ1ZZ1ZZ1ZZ1-", "S1:1:2", "自动排班:按天数排"},
      {"by day, the carried item left the template", day, "S1:5:1,S2:2:2", 2024, 6, -1, 1, 0, "S3:2:3",
       "111112211111221111122111112211-", "S1:2:1", "自动排班:按天数排"},
      {"by day, a continuation wins over the start item", day, "S1:5:1,S2:2:2", 2024, 6, 2, 10, 1, "S2:1:2",
       "211111221111122111112211111221-", "S1:1:1", "自动排班:按天数排"},
      {"by weekday, a month starting on Wednesday", week, "S1:1:1,S2:4:2", 2024, 5, -1, 1, 0, "",
       "1222211122221112222111222211122", "S2:-1:2", "自动排班:按周几排"},
      {"by weekday, continued", week, "S1:1:1,S2:4:2", 2024, 6, -1, 1, 0, "S2:-1:2",
       "221112222111222211122221112222-", "S2:-1:2", "自动排班:按周几排"},
      {"by fixed date, whole month", fixed, "S1:1:1,S2:16:2", 2024, 6, -1, 1, 0, "",
       "111111111111111222222222222222-", "S2:-1:2", "自动排班:固定日期"},
      {"by fixed date, from the 12th", fixed, "S1:1:1,S2:16:2", 2024, 6, 1, 12, 0, "",
       "-----------1111222222222222222-", "S2:-1:2", "自动排班:固定日期"},
      {"by fixed date, continued until a date of the template", fixed, "S1:1:1,S2:16:2", 2024, 6, -1, 1, 0,
       "S2:-1:2", "111111111111111222222222222222-", "S2:-1:2", "自动排班:固定日期"},
  };
  for (const TFillCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto row = RosterRow(QString::fromLatin1(c.carried));
    const TDateTime month = TDateTime::EncodeDate(c.year, c.month, 1);
    ASSERT_TRUE(TBatchDisposeRule::DisposeByKind(c.kind, row.get(), c.seq, c.startDay,
                                                 QString::fromLatin1(c.items), month, c.scheduleDay));
    // The blank inside one of the expected strings is dropped before comparing.
    EXPECT_EQ(DaysOf(*row), QString::fromLatin1(c.days).remove(u' '));
    EXPECT_EQ(row->FieldByName(QStringLiteral("F_LASTDISPOSEOPTION"))->AsString(), QString::fromLatin1(c.continuation));
    EXPECT_EQ(row->FieldByName(QStringLiteral("F_REMARK"))->AsString(), QString::fromUtf8(c.remark));
    EXPECT_EQ(row->FieldByName(QStringLiteral("F_USER"))->AsString(), QStringLiteral("admin"));
  }
}

// An item needs three parts with a numeric second one, and a good first item does not save a list
// whose second is broken. An unknown kind is no exception: DisposeByKind returns false and leaves
// the row's days empty.
TEST_F(RosterFillTest, MalformedItemListsRaiseAndUnknownKindsFillNothing) {
  for (const char* items : {"", "S1:5", "S1:x:1", "S1:5:1,S2"}) {
    SCOPED_TRACE(items);
    auto row = RosterRow();
    EXPECT_THROW(TBatchDisposeRule::DisposeWorkersByDay(row.get(), -1, 1, QString::fromLatin1(items),
                                                        TDateTime::EncodeDate(2024, 6, 1), 0),
                 EConvertError);
  }
  auto row = RosterRow();
  EXPECT_FALSE(TBatchDisposeRule::DisposeByKind(QStringLiteral("按月排班"), row.get(), -1, 1, QStringLiteral("S1:5:1"),
                                                TDateTime::EncodeDate(2024, 6, 1), 0));
  EXPECT_EQ(DaysOf(*row), QString(31, u'-'));
}

// Rows without a shift are skipped and not counted, so each item's number
// is its place in the list that the fills read.
TEST_F(RosterFillTest, ItemListsFromRowsAndBack) {
  TClientDataSet items(QStringLiteral("cdsCurSchedule"));
  // Each part between commas becomes a row, even one that cannot be read, so four parts give four
  // rows. The fills raise on such a list, while here "bad" keeps its place with a null shift.
  TBatchDisposeRule::SetSchedule(QStringLiteral("S1:5:1,ZZ:2:2,bad,S2:2:3"), &items, FModule.cdsSchedule());
  ASSERT_EQ(items.RecordCount(), 4);
  items.SetRecNo(2);
  EXPECT_EQ(items.FieldByName(QStringLiteral("F_SCHEDULEID"))->AsString(), QStringLiteral("ZZ"));
  EXPECT_TRUE(items.FieldByName(QStringLiteral("F_DAYCOUT"))->IsNull());  // no such shift
  items.SetRecNo(3);
  EXPECT_TRUE(items.FieldByName(QStringLiteral("F_SCHEDULEID"))->IsNull());

  TClientDataSet option(QStringLiteral("cdsDisposeOption"));
  option.FieldDefs().Add(QStringLiteral("F_SCHEDULE"), ftString, 200);
  option.CreateDataSet();
  option.Append();
  option.Post();
  // Writes the rows back as text into the option row and leaves it in edit state, unposted. ZZ has
  // no day count and is written with 0. The row from "bad" is left out, so S2, the fourth row,
  // gets number 3.
  TBatchDisposeRule::ScheduleList(&items, &option, FModule.cdsSchedule());
  EXPECT_EQ(option.State(), dsEdit);
  EXPECT_EQ(option.FieldByName(QStringLiteral("F_SCHEDULE"))->AsString(), QStringLiteral("S1:5:1,ZZ:0:2,S2:2:3"));

  // The list the fills read: the item after S1 is ZZ, then S2.
  auto row = RosterRow();
  TBatchDisposeRule::DisposeWorkersByDay(row.get(), -1, 1, QStringLiteral("S1:1:1,ZZ:1:2,S2:1:3"),
                                         TDateTime::EncodeDate(2024, 6, 1), 0);
  EXPECT_TRUE(DaysOf(*row).startsWith(QStringLiteral("1Z21Z2")));

  // With no items the field is set to null, which also clears the list written by the call above.
  TBatchDisposeRule::SetSchedule(QString(), &items, FModule.cdsSchedule());
  TBatchDisposeRule::ScheduleList(&items, &option, FModule.cdsSchedule());
  EXPECT_TRUE(option.FieldByName(QStringLiteral("F_SCHEDULE"))->IsNull());
}

// ---- The monthly run ----

class RosterRunTest : public StaffServerTest {
 protected:
  // Walked on SQLite and on PostgreSQL.
  void MonthsRunFromTemplatesAndContinue();
  void WorkersWithoutTemplateGetAnEmptySavedRow();
  void TheDateThresholdPicksTheCurrentMonth();
  void TwoWorkstationsAtOnceKeepOneRowPerWorker();
  void CopyWorkerDisposeCopiesTheCurrentMonth();
};
using RosterRunOnPostgres = ShopServerOnPostgres<RosterRunTest>;

void RosterRunTest::MonthsRunFromTemplatesAndContinue() {
  // The workstation works as the operator of its session.
  TAppServerFixture::NameTestOperator(LoginUserName);
  Template("T1", "五休二", "按天排班", "S1:5:1,S2:2:2");
  Template("T2", "默认", "按固定日期排班", "S1:1:1,S2:16:2");
  Worker("A1", "101", "H1", "T1");
  Worker("A2", "102");                    // the default template
  Worker("A3", "103", "H1", "", "离职");  // has left
  Worker("A4", "104", "H2");              // not a job title of attendance
  Worker("A5", "男");                     // placeholder

  SetNow(TDateTime::EncodeDateTime(2024, 6, 28, 9, 0, 0));
  // A date this early stands for the current month, so the rows go to June 2024, the month set by
  // SetNow. Of the five workers, A1 and A2 get one.
  EXPECT_EQ(ProcessWorkerDisposeByDate(TDateTime::EncodeDate(1999, 12, 30)), QString());
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_DISPOSE"), u"2"_s);
  EXPECT_EQ(Days("A1", "2024-06-01"), u"111112211111221111122111112211-"_s);
  EXPECT_EQ(Days("A2", "2024-06-01"), u"111111111111111222222222222222-"_s);
  EXPECT_EQ(Value("SELECT F_REMARK FROM T_DISPOSE WHERE F_WORKID = 'A1'"), u"自动排班:按天数排"_s);
  EXPECT_EQ(Value("SELECT F_USER FROM T_DISPOSE WHERE F_WORKID = 'A1'"), u"admin"_s);
  EXPECT_TRUE(Value("SELECT F_ID FROM T_DISPOSE WHERE F_WORKID = 'A1'").startsWith(u"001-"_s));

  // Again in the same month: nothing to do.
  EXPECT_EQ(ProcessWorkerDisposeByDate(TDateTime::EncodeDate(2024, 6, 3)), QString());
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_DISPOSE"), u"2"_s);

  // The next month carries each rotation over, and the template may change.
  Sql("UPDATE T_BATCHDISPOSEOPTION SET F_SCHEDULE = 'S3:2:1,S1:1:2' WHERE F_ID = 'T2'");
  Sql("UPDATE T_BATCHDISPOSEOPTION SET F_DISPOSETYPE = '按天排班' WHERE F_ID = 'T2'");
  // A1 goes on from S1:2:1 with three more S1 days. A2 has two days of the old S2, then nine
  // rounds of S3, S3, S1 and two more S3 days: 2 + 27 + 2 = 31.
  EXPECT_EQ(ProcessWorkerDisposeByDate(TDateTime::EncodeDate(2024, 7, 5)), QString());
  EXPECT_EQ(Days("A1", "2024-07-01"), u"1112211111221111122111112211111"_s);
  EXPECT_EQ(Value("SELECT F_LASTSCHEDULEID FROM T_DISPOSE WHERE F_WORKID = 'A1' AND F_REMARK IS NOT NULL "
                  "ORDER BY F_MONTH DESC"),
            u"S1"_s);
  // A2's carried S2:-1:2 is no item of the changed template: its counter -1 runs to
  // the length 1, then the item after position 2, the first.
  EXPECT_EQ(Days("A2", "2024-07-01"), u"22" "331331331331331331331331331" "33"_s);
}
TEST_F(RosterRunTest, MonthsRunFromTemplatesAndContinue) { MonthsRunFromTemplatesAndContinue(); }
TEST_F(RosterRunOnPostgres, MonthsRunFromTemplatesAndContinue) { MonthsRunFromTemplatesAndContinue(); }

void RosterRunTest::WorkersWithoutTemplateGetAnEmptySavedRow() {
  Template("T1", "五休二", "按天排班", "S1:5:1,S2:2:2");
  Worker("A1", "101");
  Worker("A2", "102", "H1", "GONE");
  // A1 names no template and there is none called 默认 to fall back on; A2 names one that does not
  // exist. Both get the same reason, one entry per worker, each ended by \r.
  const QString result = ProcessWorkerDisposeByDate(TDateTime::EncodeDate(2024, 6, 3));
  EXPECT_EQ(result, u"【工号:101 - 姓名:员工101】未排班：没有排班模板！\r【工号:102 - 姓名:员工102】未排班：没有排班模板！\r"_s);
  EXPECT_EQ(Days("A1", "2024-06-01"), QString(31, u'-'));
  EXPECT_EQ(Value("SELECT F_REMARK FROM T_DISPOSE WHERE F_WORKID = 'A1'"),
            u"自动排班失败:【工号:101 - 姓名:员工101】未排班：没有排班模板！"_s);
  // The empty rows saved by the first run mark both workers as done for the month, so a second run
  // neither tries them again nor repeats the messages.
  EXPECT_EQ(ProcessWorkerDisposeByDate(TDateTime::EncodeDate(2024, 6, 3)), QString());
}
TEST_F(RosterRunTest, WorkersWithoutTemplateGetAnEmptySavedRow) { WorkersWithoutTemplateGetAnEmptySavedRow(); }
TEST_F(RosterRunOnPostgres, WorkersWithoutTemplateGetAnEmptySavedRow) { WorkersWithoutTemplateGetAnEmptySavedRow(); }

void RosterRunTest::TheDateThresholdPicksTheCurrentMonth() {
  Template("T2", "默认", "按固定日期排班", "S1:1:1");
  Worker("A1", "101");
  SetNow(TDateTime::EncodeDateTime(2024, 6, 10, 9, 0, 0));
  // The two dates are neighbours on either side of the limit: 30 December 2000 still means the
  // current month, while 31 December 2000 is taken as a month of its own.
  ProcessWorkerDisposeByDate(TDateTime::EncodeDate(2000, 12, 30));
  EXPECT_NE(Days("A1", "2024-06-01"), u"<none>"_s);
  ProcessWorkerDisposeByDate(TDateTime::EncodeDate(2000, 12, 31));
  EXPECT_NE(Days("A1", "2000-12-01"), u"<none>"_s);
}
TEST_F(RosterRunTest, TheDateThresholdPicksTheCurrentMonth) { TheDateThresholdPicksTheCurrentMonth(); }
TEST_F(RosterRunOnPostgres, TheDateThresholdPicksTheCurrentMonth) { TheDateThresholdPicksTheCurrentMonth(); }

// Two workstations rostering the month at once: the server keeps one row
// per worker and month, and the later save is refused whole.
void RosterRunTest::TwoWorkstationsAtOnceKeepOneRowPerWorker() {
  Template("T2", "默认", "按天排班", "S1:5:1,S2:2:2");
  // The temporary byte arrays live until the end of the statement, so the pointers stay valid for
  // the whole call to Worker.
  for (int i = 1; i <= 20; ++i)
    Worker(QStringLiteral("A%1").arg(i).toLatin1().constData(), QString::number(100 + i).toLatin1().constData());
  QString first, second;
  // Each thread has its own TBatchDisposeRule and writes its own string. The strings are read
  // after both joins, so the threads share no data of this function while they run.
  std::thread a([&] { first = TBatchDisposeRule().ProcessWorkerDispose(u"001"_s, TDateTime::EncodeDate(2024, 6, 1)); });
  std::thread b([&] { second = TBatchDisposeRule().ProcessWorkerDispose(u"001"_s, TDateTime::EncodeDate(2024, 6, 1)); });
  a.join();
  b.join();
  // The two counts belong together: 20 rows for 20 different workers means that nobody was left
  // out or stored twice.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_DISPOSE"), u"20"_s);
  EXPECT_EQ(Value("SELECT COUNT(DISTINCT F_WORKID) FROM T_DISPOSE"), u"20"_s);
  // Whichever came second saw no worker left, or was refused.
  EXPECT_TRUE((first.isEmpty() && second.isEmpty()) || first.contains(u"已存在"_s) || second.contains(u"已存在"_s))
      << first.toStdString() << " / " << second.toStdString();

  // The same race made certain: a stale run's rows for a rostered worker.
  TClientDataSet stale(u"cdsStale"_s);
  // Loading the stored rosters gives the dataset its fields. The added row has a new id, X1, so it
  // clashes with A1's stored row by worker and month, not by key.
  stale.SetData(TDisposeRuleClient().GetDispose());
  stale.Append();
  stale.FieldByName(u"F_ID"_s)->SetAsString(u"X1"_s);
  stale.FieldByName(u"F_WORKID"_s)->SetAsString(u"A1"_s);
  stale.FieldByName(u"F_MONTH"_s)->SetAsDateTime(TDateTime::EncodeDate(2024, 6, 1));
  stale.Post();
  int errors = 0;
  QString message;
  TDisposeRuleClient().Save(stale.Delta(), errors, message);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(message, u"员工档案号【A1】2024-06的排班已存在,请刷新后再排班!"_s);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_DISPOSE WHERE F_WORKID = 'A1'"), u"1"_s);
}
TEST_F(RosterRunTest, TwoWorkstationsAtOnceKeepOneRowPerWorker) { TwoWorkstationsAtOnceKeepOneRowPerWorker(); }
TEST_F(RosterRunOnPostgres, TwoWorkstationsAtOnceKeepOneRowPerWorker) { TwoWorkstationsAtOnceKeepOneRowPerWorker(); }

void RosterRunTest::CopyWorkerDisposeCopiesTheCurrentMonth() {
  Template("T2", "默认", "按固定日期排班", "S1:1:1,S2:16:2");
  Worker("A1", "101");
  Worker("A2", "102", "H2");  // no attendance: no row of its own
  ProcessWorkerDisposeByDate(TDateTime::EncodeDate(1999, 12, 30));
  // The run keeps the worker number beside the archives id.
  EXPECT_EQ(Value("SELECT F_WORKERID FROM T_DISPOSE WHERE F_WORKID = 'A1'"), u"101"_s);
  // The first argument is the source, the second the target, both as worker numbers. 102 has no
  // roster of its own, so there is nothing to copy and the call returns false.
  EXPECT_FALSE(CopyWorkerDispose(u"102"_s, u"101"_s));
  ASSERT_TRUE(CopyWorkerDispose(u"101"_s, u"102"_s));
  EXPECT_EQ(Days("A2", "2024-06-01"), Days("A1", "2024-06-01"));
  EXPECT_EQ(Value("SELECT F_REMARK FROM T_DISPOSE WHERE F_WORKID = 'A2'"), u"复制工号[101]的排班表"_s);
  // The days come from the source, but the worker number has to be the target's own, 102 and not
  // 101.
  EXPECT_EQ(Value("SELECT F_WORKERID FROM T_DISPOSE WHERE F_WORKID = 'A2'"), u"102"_s);
}
TEST_F(RosterRunTest, CopyWorkerDisposeCopiesTheCurrentMonth) { CopyWorkerDisposeCopiesTheCurrentMonth(); }
TEST_F(RosterRunOnPostgres, CopyWorkerDisposeCopiesTheCurrentMonth) { CopyWorkerDisposeCopiesTheCurrentMonth(); }
