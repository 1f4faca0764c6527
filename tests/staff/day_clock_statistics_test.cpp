// The daily clock statistics: the server's clock report per technician,
// item and clock kind, and its window (period, departed staff, condensing,
// job-title filter, template).
// Both roads run on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include <QScreen>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/business_report_rule_client.h"
#include "staff/forms/day_clock_statistics_form.h"
#include "reportengine/report.h"
#include "reportengine/report_preview_form.h"
#include "staff_fixture.h"
#include "tests/support/test_paths.h"

using namespace Qt::StringLiterals;

namespace {

// Seeds seven bills, then checks the clock counts twice: in the rows the server's report returns,
// and in the window that loads, condenses, filters and previews them. SetUp writes the bills
// through Line; Report and At fetch the server's rows and read one cell. The test bodies are
// member functions, so that this fixture and its PostgreSQL variant, which derives from it, run
// the same steps. The window test also sets shared parameter objects and fills the report folder,
// and must do so before it builds the form.
class DayClockStatisticsTest : public StaffServerTest {
 protected:
  void SetUp() override {
    StaffServerTest::SetUp();
    for (const char* t : {"T_CHECKOUT", "T_RECEIVE", "T_CONSUME", "T_CONSUMEWORKER", "T_GOODS", "T_SUPPLEMENT",
                          "T_SUPPLEMENTWORKER"})
      Sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    // Without stored words the headings fall back to 点钟 and 排钟, which the tests look up; rows left
    // from an earlier run would rename those columns.
    Sql("DELETE FROM T_SYSTEMPARAMETER WHERE F_ID IN ('ClockNamed', 'ClockRank')");
    Worker("A1", "01");
    Worker("A2", "02");
    Worker("A3", "03", "H1", "", "离职");
    Worker("A4", "04", "H2");
    Sql("INSERT INTO T_GOODS (F_ID, F_NAME, F_TIMEKEEPING, F_FALLTIME, F_ISSMALL, F_ISOVERTIME) VALUES "
        "('G1', '足浴', 1, 60, 0, 0), ('G2', '夜宵钟', 1, 45, 0, 1), ('G3', '茶水', 0, 0, 1, 0)");
    // 足浴: A1 named 1 and by rotation 2 (one an extension), A2 by rotation;
    // A4 recommended A1's named line. 夜宵钟 counts as overtime. 茶水 has no clock.
    Line("B1", "2024-06-10 12:00:00", "G1", 1, {{"A1", true, false, 30}}, "A4");
    Line("B2", "2024-06-10 13:00:00", "G1", 1, {{"A1", false, false, 20}, {"A2", false, false, 20}});
    Line("B3", "2024-06-10 14:00:00", "G1", 1, {{"A1", false, true, 20}});
    Line("B4", "2024-06-10 15:00:00", "G2", 2, {{"A2", false, false, 10}});
    Line("B5", "2024-06-10 16:00:00", "G3", 3, {{"A1", false, false, 0}});
    Line("B6", "2024-06-10 17:00:00", "G1", 1, {{"A3", false, false, 20}});
    Line("B7", "2024-06-12 12:00:00", "G1", 5, {{"A1", true, false, 99}});  // outside the day
  }
  struct TTech {
    const char* archive;
    bool named, added;
    int deduct;
  };
  // The bill's id is also the key of its checkout, receive and consume rows, so one bill holds one
  // item line. Technician rows append a counter to it: B2 gets B21 and B22. They carry job title
  // H1 whatever the worker's own title is, and an empty minister is stored as NULL.
  static void Line(const char* bill, const char* at, const char* goods, int amount, std::vector<TTech> techs,
                   const char* minister = "") {
    TDatabase& db = FFixture->Server().Database();
    const QVariant when = db.ToDb(Variant(TDateTime::StrToDateTime(QString::fromLatin1(at))), TColumnKind::DateTime);
    const QString b = QString::fromLatin1(bill);
    db.Exec(QStringLiteral("INSERT INTO T_CHECKOUT (F_ID, F_SHOPID, F_CHECKOUTDATETIME) VALUES (?, '001', ?)"), {b, when});
    db.Exec(QStringLiteral("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_CHECKOUTID, F_DATETIME) VALUES (?, '001', ?, ?)"),
            {b, b, when});
    db.Exec(QStringLiteral("INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_AMOUNT, F_MINISTERID) "
                           "VALUES (?, ?, ?, ?, NULLIF(?, ''))"),
            {b, b, QString::fromLatin1(goods), amount, QString::fromLatin1(minister)});
    int n = 0;
    for (const TTech& t : techs)
      db.Exec(QStringLiteral("INSERT INTO T_CONSUMEWORKER (F_ID, F_CONSUMEID, F_RECEIVEID, F_HEADSHIPID, F_WORKERID, "
                             "F_ISNAMED, F_ISADDCLOCK, F_DEDUCT) VALUES (?, ?, ?, 'H1', ?, ?, ?, ?)"),
              {b + QString::number(++n), b, b, QString::fromLatin1(t.archive), t.named ? 1 : 0, t.added ? 1 : 0,
               t.deduct});
  }
  // The period runs from 10:00 on June 10th to 02:00 on the 11th, which takes in B1 to B6 and
  // leaves out B7. An empty aWorker means everybody; otherwise it is the worker number, such as
  // 02, and not the archive id A2.
  static Variant Report(bool aNotShowDimission, const QString& aWorker = QString()) {
    return TBusinessReportRuleClient().GetWorkerClockReport(u"2024-06-10 10:00:00"_s, u"2024-06-11 02:00:00"_s,
                                                            u"10:00:00"_s, u"02:00:00"_s, u"001"_s, aWorker, true,
                                                            false, false, 0, false, aNotShowDimission);
  }
  // Gives -1 when no row has the number and -2 when the column is missing, so an expected 0 also
  // proves that both are there.
  static double At(TClientDataSet& aRows, const char* aNumber, const QString& aField) {
    if (!aRows.Locate(QString::fromUtf8("工号"), Variant(QString::fromLatin1(aNumber)))) return -1;
    TField* f = aRows.FindField(aField);
    return f ? f->AsFloat() : -2;
  }
  // Walked on SQLite and on PostgreSQL.
  void TheServerCountsClocksByTechnicianItemAndKind();
  void TheWindowShowsDepartedStaffWhenTickedCondensesAndFilters();
};

using DayClockStatisticsOnPostgres = ShopServerOnPostgres<DayClockStatisticsTest>;

// Storing the shop's words changes the headings, so the checks that expect the default ones have
// to come before that step.
void DayClockStatisticsTest::TheServerCountsClocksByTechnicianItemAndKind() {
  TClientDataSet rows;
  rows.SetData(Report(true));
  ASSERT_EQ(rows.RecordCount(), 3);  // 01, 02 and the recommending 04; 03 has left
  EXPECT_FALSE(rows.Locate(u"工号"_s, Variant(u"03"_s)));
  struct TCase {
    const char* number;
    const char16_t* column;
    double value;
  };
  // For 01, B1 gives the named clock, B2 the rotation and B3 the extension; 70 is 30 + 20 + 20 +
  // 0, without the 99 of B7. B2 has amount 1 but credits both of its technicians with a whole
  // clock. B4's amount of 2 counts for 02 under G2 and again under 加班. 04 worked on no line and
  // gets its figures from recommending B1.
  for (const TCase& c : {TCase{"01", u"G1|点钟", 1}, TCase{"01", u"G1|排钟", 1}, TCase{"01", u"G1|加钟", 1},
                         TCase{"01", u"G3|次数", 3}, TCase{"01", u"总提成", 70}, TCase{"02", u"G1|排钟", 1},
                         TCase{"02", u"G2|排钟", 2}, TCase{"02", u"加班", 2}, TCase{"02", u"G1|点钟", 0},
                         TCase{"04", u"G1|推荐", 1}, TCase{"04", u"G1|推荐点钟", 1}, TCase{"01", u"售卡|次数", 0}})
    EXPECT_EQ(At(rows, c.number, QString::fromUtf16(c.column)), c.value) << c.number << " " << QString::fromUtf16(c.column).toStdString();
  ASSERT_TRUE(rows.Locate(u"工号"_s, Variant(u"01"_s)));
  EXPECT_EQ(rows.FieldByName(u"姓名"_s)->AsString(), u"员工01"_s);
  EXPECT_EQ(rows.FieldByName(u"职务"_s)->AsString(), u"技师"_s);
  EXPECT_EQ(rows.FieldByName(u"工作店"_s)->AsString(), u"001"_s);

  TClientDataSet all, one, words;
  all.SetData(Report(false));
  EXPECT_EQ(At(all, "03", u"G1|排钟"_s), 1);
  one.SetData(Report(false, u"02"_s));
  EXPECT_EQ(one.RecordCount(), 1);
  // The shop's own words name the kinds.
  Sql("INSERT INTO T_SYSTEMPARAMETER (F_ID, F_VALUE) VALUES ('ClockNamed', '点'), ('ClockRank', '轮')");
  // The report is fetched again because the words are part of the column names: G1|点钟 is now G1|点.
  words.SetData(Report(true, u"01"_s));
  EXPECT_EQ(At(words, "01", u"G1|点"_s), 1);
  EXPECT_EQ(At(words, "01", u"G1|轮"_s), 1);
}
TEST_F(DayClockStatisticsTest, TheServerCountsClocksByTechnicianItemAndKind) {
  TheServerCountsClocksByTechnicianItemAndKind();
}
TEST_F(DayClockStatisticsOnPostgres, TheServerCountsClocksByTechnicianItemAndKind) {
  TheServerCountsClocksByTechnicianItemAndKind();
}

void DayClockStatisticsTest::TheWindowShowsDepartedStaffWhenTickedCondensesAndFilters() {
  // One o'clock at night is before the 02:00 close, so the business day is still June 10th; the
  // period the form proposes below depends on this.
  SetNow(TDateTime::EncodeDateTime(2024, 6, 11, 1, 0, 0));
  SystemParameter.BusinessStartTime = u"10:00:00"_s;
  SystemParameter.BusinessEndTime = u"02:00:00"_s;
  // The same two words the server's headings carry when the shop has stored none.
  SystemParameter.ClockNamed = u"点钟"_s;
  SystemParameter.ClockRank = u"排钟"_s;
  ShopParameter.IsUseMultiDeductByMinister = false;
  FModule.cdsVGoods()->SetData(TPacketService(FFixture->Server().Database())
                                 .Query(QStringLiteral("SELECT F_ID, F_NAME, F_FALLTIME, F_ISSMALL FROM T_GOODS")));
  FModule.cdsHeadShip()->SetData(
      TPacketService(FFixture->Server().Database()).Query(QStringLiteral("SELECT F_ID, F_NAME FROM T_HEADSHIP")));
  const QString folder = WexoAppPath() + u"/Report/每日钟数统计"_s;
  QDir().mkpath(folder);
  // QFile::copy does not overwrite, so a copy left by an earlier run is removed first. A further
  // template in the folder would break the count of two below.
  for (const char16_t* f : {u"/每日钟数统计.fr3", u"/上钟明细.fr3"}) {
    QFile::remove(folder + QString::fromUtf16(f));
    ASSERT_TRUE(QFile::copy(TestReportDir() + u"/每日钟数统计"_s + QString::fromUtf16(f), folder + QString::fromUtf16(f)));
  }
  TDayClockStatisticsForm form;
  ASSERT_EQ(form.cbReportFile->count(), 2);
  // The plain template first, by pinyin: it needs no condensed rows.
  EXPECT_EQ(form.cbReportFile->currentText(), u"每日钟数统计.fr3"_s);
  form.cbReportFile->setCurrentIndex(form.cbReportFile->findText(u"每日钟数统计.fr3"_s));
  EXPECT_EQ(form.dbdtehStart->text(), u"2024-06-10 10:00:00"_s);
  EXPECT_EQ(form.dbdtehEnd->text(), u"2024-06-11 02:00:00"_s);
  // Ticked, this box shows the departed staff, the reverse of the aNotShowDimission argument in
  // Report.
  form.cbIsNotShowDimission->setChecked(true);
  form.chIsShowColckDetail->setChecked(false);
  form.bbtnSearchClick();
  // Loading can outlast the click, so the event loop runs until it ends, for at most 20 seconds,
  // before the rows are read.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Loading(); }, 20000));
  EXPECT_EQ(form.cdsMain().RecordCount(), 4);  // "显示离职员工" ticked: 03 too
  EXPECT_TRUE(form.cdsMain().Locate(u"工号"_s, Variant(u"03"_s)));

  form.cbIsNotShowDimission->setChecked(false);
  form.chIsShowColckDetail->setChecked(true);
  form.cbReportFile->setCurrentIndex(form.cbReportFile->findText(u"上钟明细.fr3"_s));
  // An end before the start is exchanged.
  form.dbdtehStart->setDateTime(QDateTime(QDate(2024, 6, 11), QTime(2, 0)));
  form.dbdtehEnd->setDateTime(QDateTime(QDate(2024, 6, 10), QTime(10, 0)));
  form.bbtnSearchClick();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Loading(); }, 20000));
  // A reference to the form's own rows, so the filter steps further down show in it without
  // another search.
  TClientDataSet& rows = form.cdsMain();
  EXPECT_EQ(rows.RecordCount(), 3);
  EXPECT_FALSE(rows.Locate(u"工号"_s, Variant(u"03"_s)));
  ASSERT_TRUE(rows.Locate(u"工号"_s, Variant(u"01"_s)));
  EXPECT_EQ(rows.FieldByName(u"钟数明细"_s)->AsString(), u"足浴-点(1),足浴-排(1),足浴-加(1),茶水(3)"_s);
  // 1 + 1 + 1 for the three 足浴 entries; the 3 of 茶水 are listed but add no clocks, or this would be
  // 6.
  EXPECT_EQ(rows.FieldByName(u"总钟数"_s)->AsFloat(), 3);
  EXPECT_EQ(rows.FieldByName(u"总点钟数"_s)->AsFloat(), 1);
  EXPECT_EQ(rows.FieldByName(u"总加钟数"_s)->AsFloat(), 1);
  EXPECT_GE(form.frxPreview1->PageCount(), 1);
  EXPECT_EQ(form.Report()->FindObject(u"MemoStartDateTime"_s) != nullptr, true);
  ASSERT_TRUE(rows.Locate(u"工号"_s, Variant(u"04"_s)));
  EXPECT_EQ(rows.FieldByName(u"钟数明细"_s)->AsString(), u"足浴-推(1),足浴-推点(1)"_s);
  // Recommendations are listed but do not count as clocks, so 04 has a text and a total of 0.
  EXPECT_EQ(rows.FieldByName(u"总钟数"_s)->AsFloat(), 0);

  // The job-title filter.
  for (int i = 0; i < form.cbbHeadShip->ItemCount(); ++i)
    form.cbbHeadShip->SetChecked(i, form.cbbHeadShip->Description(i) == u"经理");
  form.ApplyHeadShipFilter();
  EXPECT_EQ(rows.RecordCount(), 1);
  // No title ticked means no filter, not an empty list: the three rows return.
  for (int i = 0; i < form.cbbHeadShip->ItemCount(); ++i) form.cbbHeadShip->SetChecked(i, false);
  form.ApplyHeadShipFilter();
  EXPECT_EQ(rows.RecordCount(), 3);
  // It fills the screen as it shows, and queries again.
  EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
  form.show();
  const QSize screen = form.screen()->availableGeometry().size();
  EXPECT_GE(form.width(), screen.width());
  EXPECT_GE(form.height(), screen.height());
  // Let the load end before the form is destroyed on leaving this function.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Loading(); }, 20000));
}
TEST_F(DayClockStatisticsTest, TheWindowShowsDepartedStaffWhenTickedCondensesAndFilters) {
  TheWindowShowsDepartedStaffWhenTickedCondensesAndFilters();
}
TEST_F(DayClockStatisticsOnPostgres, TheWindowShowsDepartedStaffWhenTickedCondensesAndFilters) {
  TheWindowShowsDepartedStaffWhenTickedCondensesAndFilters();
}

}  // namespace
