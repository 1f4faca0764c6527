// Re-planning workers' month from a template: the checks, the plan from a
// start item and day, and the save worker by worker.
#include <gtest/gtest.h>

#include "foundation/wexo_errors.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "staff/batch_dispose_rule.h"
#include "staff/worker_replan.h"
#include "staff_fixture.h"

using namespace Qt::StringLiterals;

class WorkerReplanTest : public StaffServerTest {
 protected:
  void SetUp() override {
    StaffServerTest::SetUp();
    Template("T1", "五休二", "按天排班", "S1:5:1,S2:2:2");
    Template("T2", "月中", "按固定日期排班", "S1:1:1,S3:16:2");
    Worker("A1", "3");
    Worker("A2", "7");
    FReplan.ShopID = u"001"_s;
  }
  TWorkerReplan FReplan;
 protected:
  // Walked on SQLite and on PostgreSQL.
  void ChecksThenPlansFromTheStartDay();
  void TheFirstWorkerStaysSavedWhenTheSecondFails();
};
using WorkerReplanOnPostgres = ShopServerOnPostgres<WorkerReplanTest>;

void WorkerReplanTest::ChecksThenPlansFromTheStartDay() {
  EXPECT_THROW(FReplan.SetWorker(u"3"_s), EWexoException);  // no month yet
  FReplan.Month = u"2024-06-01"_s;
  FReplan.SetWorker(u"3"_s);
  const auto items = FReplan.ItemsOf(u"五休二"_s);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1], std::pair(u"晚班"_s, u"2"_s));
  const struct {
    TWorkerReplan::TChoice choice;
    const char* message;
  } refused[] = {
      {{QString(), u"1"_s, u"1"_s, u"1"_s}, "没有选择班次"},
      {{u"无此模板"_s, u"1"_s, u"1"_s, u"1"_s}, "班次模板未找到!"},
      {{u"五休二"_s, QString(), u"1"_s, u"1"_s}, "请点选当前要排的班次!"},
      {{u"五休二"_s, u"1"_s, QString(), u"1"_s}, "班次需要排的天数不允许为空!"},
      {{u"五休二"_s, u"1"_s, u"1"_s, QString()}, "请点选开始排班的日期!"},
  };
  for (const auto& r : refused) EXPECT_EQ(FReplan.Apply(r.choice), QString::fromUtf8(r.message));
  EXPECT_THROW(FReplan.Apply({u"五休二"_s, u"1"_s, u"x"_s, u"1"_s}), EConvertError);

  // Item 2 with one day left from the 10th: days 1 to 9 stay empty.
  ASSERT_EQ(FReplan.Apply({u"五休二"_s, u"2"_s, u"1"_s, u"10"_s}), QString());
  TClientDataSet& row = FReplan.Roster();
  EXPECT_TRUE(row.FieldByName(u"F_9"_s)->IsNull());
  EXPECT_EQ(row.FieldByName(u"F_10"_s)->AsString(), u"S2"_s);
  EXPECT_EQ(row.FieldByName(u"F_11"_s)->AsString(), u"S1"_s);
  EXPECT_EQ(row.FieldByName(u"F_REMARK"_s)->AsString(), u"自动排班:按天数排 手工设置排"_s);
  // The fixed-date kind needs neither item nor days.
  ASSERT_EQ(FReplan.Apply({u"月中"_s, QString(), QString(), u"15"_s}), QString());
  EXPECT_TRUE(row.FieldByName(u"F_14"_s)->IsNull());
  EXPECT_EQ(row.FieldByName(u"F_15"_s)->AsString(), u"S1"_s);
  EXPECT_EQ(row.FieldByName(u"F_16"_s)->AsString(), u"S3"_s);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_DISPOSE"), u"0"_s);  // a preview saves nothing
}
TEST_F(WorkerReplanTest, ChecksThenPlansFromTheStartDay) { ChecksThenPlansFromTheStartDay(); }
TEST_F(WorkerReplanOnPostgres, ChecksThenPlansFromTheStartDay) { ChecksThenPlansFromTheStartDay(); }

// Two workers: the first is saved with his new template; the second's row
// is refused (he has the month's row in another shop) and the loop stops.
void WorkerReplanTest::TheFirstWorkerStaysSavedWhenTheSecondFails() {
  TDatabase& db = FFixture->Server().Database();
  QSqlQuery q = db.Prepare(u"INSERT INTO T_DISPOSE (F_ID, F_SHOPID, F_WORKID, F_MONTH) VALUES ('X', '002', 'A2', ?)"_s);
  q.addBindValue(db.ToDb(Variant(TDateTime::EncodeDate(2024, 6, 1)), TColumnKind::DateTime));
  TDatabase::Exec(q);
  FReplan.Month = u"2024-06-01"_s;
  const QString message = FReplan.Confirm({u"3"_s, u"7"_s}, {u"五休二"_s, u"1"_s, u"5"_s, u"1"_s});
  EXPECT_TRUE(message.startsWith(u"工号:7排班保存错误:"_s)) << message.toStdString();
  EXPECT_EQ(Days("A1", "2024-06-01"), u"111112211111221111122111112211-"_s);
  EXPECT_EQ(Value("SELECT F_DISPOSEOPTIONID FROM T_WORKER WHERE F_ARCHIVESID = 'A1'"), u"T1"_s);
  EXPECT_EQ(Value("SELECT F_DISPOSEOPTIONID FROM T_WORKER WHERE F_ARCHIVESID = 'A2'"), QString());
}
TEST_F(WorkerReplanTest, TheFirstWorkerStaysSavedWhenTheSecondFails) { TheFirstWorkerStaysSavedWhenTheSecondFails(); }
TEST_F(WorkerReplanOnPostgres, TheFirstWorkerStaysSavedWhenTheSecondFails) { TheFirstWorkerStaysSavedWhenTheSecondFails(); }
