// The roster window's rules: a month loaded with blank rows, rostered by
// hand, pasted, changed for a day in a batch and saved, as a second
// workstation then sees it.
#include <gtest/gtest.h>

#include "platform/client_data_set.h"
#include "platform/field.h"
#include "staff/batch_dispose_rule.h"
#include "staff/roster_month.h"
#include "staff_fixture.h"

using namespace Qt::StringLiterals;

namespace {

QString RowDays(TClientDataSet& d) {
  QString out;
  for (int i = 1; i <= 31; ++i) {
    TField* f = d.FieldByName(DisposeDayField(i));
    out += f->IsNull() ? QChar(u'-') : f->AsString().back();
  }
  return out;
}

}  // namespace

class RosterMonthTest : public StaffServerTest {
 protected:
  // Walked on SQLite and on PostgreSQL.
  void HandEditsPasteAndBatchChangeReachASecondWorkstation();
  void SetUp() override {
    StaffServerTest::SetUp();
    TShopWorkerQueueParameter p;
    p.IsAutoDisposeSchedule = true;
    ReplaceShopParameter(std::move(p));
    Template("T1", "五休二", "按天排班", "S1:5:1,S2:2:2");
    Worker("A1", "12", "H1", "T1");
    Worker("A2", "123");
    Worker("A3", "9", "H2");  // not of attendance
  }
  void TearDown() override {
    ReplaceShopParameter(TShopWorkerQueueParameter());
    StaffServerTest::TearDown();
  }
  static void Open(TRosterMonth& m, TDateTime month) {
    m.LoadBaseInfo(u"001"_s);
    m.LoadWorkers(u"001"_s);
    m.LoadDataSource(u"001"_s, month);
  }
};

TEST_F(RosterMonthTest, AMonthOpensWithAutomaticAndBlankRows) {
  TRosterMonth m;
  m.LoadBaseInfo(u"001"_s);
  m.LoadWorkers(u"001"_s);
  const QStringList notes = m.LoadDataSource(u"001"_s, TDateTime::EncodeDate(2024, 6, 1));
  // A2 has no template and the shop no "默认": the automatic roster says so.
  ASSERT_EQ(notes.size(), 1);
  EXPECT_TRUE(notes[0].startsWith(u"自动排班错误:\r【工号:123"_s));
  EXPECT_EQ(m.Rows().RecordCount(), 2);
  EXPECT_EQ(m.DaysInMonth(), 30);
  EXPECT_EQ(m.WeekdayHeader(1), u"周六"_s);
  m.Rows().First();
  EXPECT_EQ(m.WorkName(), u"12 员工12"_s);
  EXPECT_EQ(m.TemplateName(), u"五休二"_s);
  EXPECT_EQ(m.ShiftName(u"S1"_s), u"早班"_s);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_DISPOSE WHERE F_WORKERID IS NOT NULL"), u"2"_s);

  // Without the automatic roster a worker gets a blank row, saved at once.
  ReplaceShopParameter(TShopWorkerQueueParameter());
  Worker("A4", "130");
  m.LoadWorkers(u"001"_s);
  EXPECT_TRUE(m.LoadDataSource(u"001"_s, TDateTime::EncodeDate(2024, 6, 1)).isEmpty());
  EXPECT_EQ(Value("SELECT F_REMARK FROM T_DISPOSE WHERE F_WORKID = 'A4'"), u"未开启自动排班 生成空白记录"_s);

  // The worker-number filter matches the whole number.
  m.SetFilter({}, u"12"_s);
  m.ApplyFilter();
  EXPECT_EQ(m.Rows().RecordCount(), 1);
  m.SetFilter({u"经理"_s}, QString());
  m.ApplyFilter();
  EXPECT_EQ(m.Rows().RecordCount(), 0);
}

using RosterMonthOnPostgres = ShopServerOnPostgres<RosterMonthTest>;

void RosterMonthTest::HandEditsPasteAndBatchChangeReachASecondWorkstation() {
  TRosterMonth m;
  Open(m, TDateTime::EncodeDate(2024, 6, 1));
  ASSERT_TRUE(m.Rows().Locate(u"F_WORKID"_s, Variant(u"A2"_s)));
  // By week from Wednesday: a click on Tuesday the 4th sets the 1st (Sat) … 4th.
  ASSERT_TRUE(m.QuickRoster(4, u"S3"_s, true, 3));
  EXPECT_EQ(RowDays(m.Rows()), u"3333--------------------------"_s + u"-"_s);
  EXPECT_EQ(m.Rows().FieldByName(u"F_REMARK"_s)->AsString(), u"手工排班"_s);
  ASSERT_TRUE(m.QuickRoster(2, u"S3"_s, true, 3));  // a set week is cleared
  EXPECT_EQ(RowDays(m.Rows()), QString(31, u'-'));
  EXPECT_FALSE(m.QuickRoster(31, u"S3"_s, false, 1));  // past a 30-day month

  // Copy A1, paste on A2: days and the template.
  ASSERT_TRUE(m.Rows().Locate(u"F_WORKID"_s, Variant(u"A1"_s)));
  const QString a1 = RowDays(m.Rows());
  EXPECT_EQ(m.CopyCurrent(), u"员工：12 员工12班次已复制！\r可粘贴到别的员工上，实现快速排班。"_s);
  ASSERT_TRUE(m.Rows().Locate(u"F_WORKID"_s, Variant(u"A2"_s)));
  ASSERT_TRUE(m.PasteCurrent());
  EXPECT_EQ(RowDays(m.Rows()), a1);
  EXPECT_EQ(m.TemplateName(), u"五休二"_s);

  // The batch change writes only into the month shown.
  EXPECT_EQ(m.ApplyBatchChange(TDateTime::EncodeDate(2024, 7, 1), u"S3"_s, {u"12"_s}),
            u"选择的日期不在考勤排班表显示的月份(2024-06)内,请重新选择日期或月份!"_s);
  EXPECT_EQ(m.ApplyBatchChange(TDateTime::EncodeDate(2024, 6, 30), u"S3"_s, {u"12"_s, u"999"_s}), QString());
  EXPECT_EQ(m.SaveData(), QString());

  TRosterMonth second;
  Open(second, TDateTime::EncodeDate(2024, 6, 1));
  ASSERT_TRUE(second.Rows().Locate(u"F_WORKID"_s, Variant(u"A1"_s)));
  EXPECT_EQ(second.Rows().FieldByName(u"F_30"_s)->AsString(), u"S3"_s);
  ASSERT_TRUE(second.Rows().Locate(u"F_WORKID"_s, Variant(u"A2"_s)));
  EXPECT_EQ(RowDays(second.Rows()), a1);
  EXPECT_EQ(Value("SELECT F_DISPOSEOPTIONID FROM T_WORKER WHERE F_ARCHIVESID = 'A2'"), u"T1"_s);

  // 上月底 of the next month: June's last day.
  TRosterMonth july;
  Open(july, TDateTime::EncodeDate(2024, 7, 1));
  ASSERT_TRUE(july.Rows().Locate(u"F_WORKID"_s, Variant(u"A1"_s)));
  EXPECT_EQ(july.Rows().FieldByName(u"F_LASTSCHEDULEID"_s)->AsString(), u"S3"_s);
}

TEST_F(RosterMonthTest, HandEditsPasteAndBatchChangeReachASecondWorkstation) { HandEditsPasteAndBatchChangeReachASecondWorkstation(); }
TEST_F(RosterMonthOnPostgres, HandEditsPasteAndBatchChangeReachASecondWorkstation) { HandEditsPasteAndBatchChangeReachASecondWorkstation(); }
