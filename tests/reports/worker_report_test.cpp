// The technician report engine over the in-process server: by day, the
// cross report, totals, pay, detail lines and materials.
#include <gtest/gtest.h>

#include "platform/client_data_set.h"
#include "proxies/staff/worker_rule_client.h"
#include "reports/engines/worker_report_rule.h"
#include "tests/reports/report_fixture.h"

namespace {

// Calls the technician report functions for one fixed period and checks the rows, sums, filters
// and labels they leave in the data set passed in. The scenarios that need a server are member
// functions of one fixture, each run by two TEST_F wrappers, so both databases must give the same
// figures. Find moves the data set's cursor, and the fields read after it belong to the row it
// found. Several scenarios pass the same data set to a second call, to check that a rebuild or a
// mere change of filter leaves nothing wrong behind.
const QString Start = QStringLiteral("2024-05-01 10:00:00"), End = QStringLiteral("2024-05-04 02:00:00");
// The business day runs from 10:00 to 02:00 of the next date, so the period holds three days,
// 05-01 to 05-03. A service at 01:30 on 05-02 belongs to 05-01.
const QString DayStart = QStringLiteral("10:00:00"), DayEnd = QStringLiteral("02:00:00");

// The by-day and cross reports take TDateTime, while the totals, pay, detail and material reports
// take the text itself.
TDateTime At(const QString& text) { return TDateTime::StrToDateTime(text); }
Variant V(const char* text) { return Variant(QString::fromUtf8(text)); }

// Walked on SQLite and on PostgreSQL.
class WorkerReport : public ReportServerTest {
 protected:
  void SalesByDayCountEveryShopsPerformanceOfTheShopsTechnicians();
  void SalesByDayOfAQuotedShopKeepOwnTechniciansAndOnlyThatShopsPerformance();
  void CrossReportKeepsEveryDayOfTheFirstTechnicianOnce();
  void AFullDaysPeriodHasNoDayAfterItsEnd();
  void TotalsSumEverySourceAndRoundEachCardCommission();
  void PayGivesSalaryOnlyForListedShopsAndMeasuresTheFirstLateAndEarlyRecord();
  void DetailAsksForAllAndFiltersTheListedTechnicians();
  void MaterialsByCommissionRowAndByTechnician();
  void MaterialsOfTheListedJobTitlesOnly();
  void TheJournalReadListsEveryTechnicianOnTheLinesOfTheShopsAndOperator();
};

class WorkerReportOnPostgres : public WorkerReport {
 protected:
  // Hides the inherited static set-up. GoogleTest calls the one it finds through the fixture class
  // named in TEST_F, so only this suite gets its data on PostgreSQL.
  static void SetUpTestSuite() { SetUpTestSuiteOn(TSqlDialect::Kind::PostgreSQL); }
};

// Two technicians on three days would be six rows; the filter hides those in which every
// performance figure is empty or zero. The shop list chooses the technicians here, not the place
// where they worked.
void WorkerReport::SalesByDayCountEveryShopsPerformanceOfTheShopsTechnicians() {
  TClientDataSet r;
  TWorkerReportRule::GetWorkerSale(At(Start), At(End), DayStart, DayEnd, QStringLiteral("'001'"), QString(), false, &r,
                                   QStringLiteral("F_WORKERID;F_DATE"), false, false, true, true);
  // 01 and 02 on three days; the performance filter leaves four rows.
  EXPECT_EQ(r.RecordCount(), 4);
  ASSERT_TRUE(Find(r, QStringLiteral("F_WORKERID;F_DATE"), {V("01"), V("2024-05-01")}));
  EXPECT_EQ(r.FieldByName("F_SERVETIMES")->AsInteger(), 1);
  EXPECT_EQ(Money(r, "f_NOserverMONEY"), Currency(100));
  EXPECT_EQ(Money(r, "F_SERVEDEDUCT"), Currency(20));
  EXPECT_EQ(r.FieldByName("f_GoodAmount")->AsInteger(), 2);
  EXPECT_EQ(Money(r, "f_GoodMONEY"), Currency(40));
  // A day without a named service leaves the sum null, not zero, so code that reads it must allow
  // for null.
  EXPECT_TRUE(r.FieldByName("f_serverMONEY")->IsNull());
  EXPECT_EQ(r.FieldByName("F_WORKERNAME")->AsString(), QStringLiteral("李娜"));
  // The named service after midnight belongs to the day before; the card
  // sale's commission 1.5 rounds half up.
  ASSERT_TRUE(Find(r, QStringLiteral("F_WORKERID;F_DATE"), {V("02"), V("2024-05-01")}));
  EXPECT_EQ(Money(r, "f_serverMONEY"), Currency(100));
  EXPECT_EQ(Money(r, "F_SUPPLEMENT"), Currency(500));
  EXPECT_EQ(Money(r, "F_SUPPLEMENTDEDUCT"), Currency(2));
  // Performance in shop 002 counts for the own technician.
  ASSERT_TRUE(Find(r, QStringLiteral("F_WORKERID;F_DATE"), {V("01"), V("2024-05-03")}));
  EXPECT_EQ(r.FieldByName("F_SERVENAMETIMES")->AsInteger(), 1);
  EXPECT_FALSE(r.Locate(QStringLiteral("F_WORKERID"), V("03")));  // has left
}
TEST_F(WorkerReport, SalesByDayCountEveryShopsPerformanceOfTheShopsTechnicians) { SalesByDayCountEveryShopsPerformanceOfTheShopsTechnicians(); }
TEST_F(WorkerReportOnPostgres, SalesByDayCountEveryShopsPerformanceOfTheShopsTechnicians) { SalesByDayCountEveryShopsPerformanceOfTheShopsTechnicians(); }

// The flags differ from those of the scenario above: rows without performance stay, and only work
// done in shop 001 counts. Technicians of other shops who worked there join the list, so 4
// technicians by 3 days give 12 rows.
void WorkerReport::SalesByDayOfAQuotedShopKeepOwnTechniciansAndOnlyThatShopsPerformance() {
  TClientDataSet r;
  TWorkerReportRule::GetWorkerSale(At(Start), At(End), DayStart, DayEnd, QStringLiteral("'001'"), QString(), false, &r,
                                   QStringLiteral("F_WORKERID;F_DATE"), false, true, false, true);
  // 01, 02 of the shop and 11, 21 with performance there: every day each.
  EXPECT_EQ(r.RecordCount(), 12);
  ASSERT_TRUE(Find(r, QStringLiteral("F_WORKERID;F_DATE"), {V("01"), V("2024-05-03")}));
  // The same service counted as 1 in the scenario above, where every shop's performance was taken.
  EXPECT_TRUE(r.FieldByName("F_SERVENAMETIMES")->IsNull());  // made in 002
  ASSERT_TRUE(Find(r, QStringLiteral("F_WORKERID;F_DATE"), {V("11"), V("2024-05-02")}));
  EXPECT_EQ(Money(r, "f_NOserverMONEY"), Currency(100));
  // One technician, zero rows shown too.
  TWorkerReportRule::GetWorkerSale(At(Start), At(End), DayStart, DayEnd, QStringLiteral("'001'"), QStringLiteral("02"),
                                   false, &r, QStringLiteral("F_DATE"), false, true, false, true);
  EXPECT_EQ(r.RecordCount(), 3);
  // A technician not in the list gives no rows.
  TWorkerReportRule::GetWorkerSale(At(Start), At(End), DayStart, DayEnd, QStringLiteral("'001'"), QStringLiteral("11"),
                                   false, &r, QStringLiteral("F_DATE"), false, true, true, true);
  // 11 had a row in the first result of this scenario, on 05-02. The data set must now be empty
  // and not keep the three rows of 02 from the call before.
  EXPECT_EQ(r.RecordCount(), 0);
}
TEST_F(WorkerReport, SalesByDayOfAQuotedShopKeepOwnTechniciansAndOnlyThatShopsPerformance) { SalesByDayOfAQuotedShopKeepOwnTechniciansAndOnlyThatShopsPerformance(); }
TEST_F(WorkerReportOnPostgres, SalesByDayOfAQuotedShopKeepOwnTechniciansAndOnlyThatShopsPerformance) { SalesByDayOfAQuotedShopKeepOwnTechniciansAndOnlyThatShopsPerformance(); }

// The first technician in the order keeps a row for each day, so a cross table finds every date
// even if nobody worked on it. Empty days of the other technicians stay hidden.
void WorkerReport::CrossReportKeepsEveryDayOfTheFirstTechnicianOnce() {
  TClientDataSet r;
  // The first pass builds the rows and the second works on the same open data set without a
  // rebuild; both must show the same five rows.
  for (bool rebuild : {true, false}) {
    TWorkerReportRule::GetWorkerSaleForCrossReport(At(Start), At(End), DayStart, DayEnd, QStringLiteral("'001'"),
                                                   QString(), false, &r, QStringLiteral("F_WORKERID;F_DATE"), false,
                                                   false, true, rebuild);
    // The four rows with performance and 01's empty 05-02, marked.
    EXPECT_EQ(r.RecordCount(), 5);
    ASSERT_TRUE(Find(r, QStringLiteral("F_WORKERID;F_DATE"), {V("01"), V("2024-05-02")}));
    // This mark lets the row through the filter although it has no performance.
    EXPECT_EQ(r.FieldByName("F_ISCANNTFILTERED")->AsInteger(), 1);
    EXPECT_EQ(r.FieldByName("F_DATE")->DisplayLabel(), QStringLiteral("日期"));
  }
  // With the filter off the set holds 2 technicians by 3 days, 6 rows. If the second pass had
  // appended its marked row again, there would be 7.
  r.SetFiltered(false);
  EXPECT_EQ(r.RecordCount(), 6);  // re-marked, not appended again
}
TEST_F(WorkerReport, CrossReportKeepsEveryDayOfTheFirstTechnicianOnce) { CrossReportKeepsEveryDayOfTheFirstTechnicianOnce(); }
TEST_F(WorkerReportOnPostgres, CrossReportKeepsEveryDayOfTheFirstTechnicianOnce) { CrossReportKeepsEveryDayOfTheFirstTechnicianOnce(); }

// A business day of 24 hours ends where the next begins: its report has
// that one day, without an empty column of the next; a period of one
// moment still has its day.
void WorkerReport::AFullDaysPeriodHasNoDayAfterItsEnd() {
  // The same time serves as start and end of the day, which makes the day 24 hours long.
  const QString day = QStringLiteral("08:00:00");
  TClientDataSet r;
  TWorkerReportRule::GetWorkerSale(At(QStringLiteral("2024-05-01 08:00:00")), At(QStringLiteral("2024-05-02 08:00:00")), day, day, QStringLiteral("'001'"),
                                   QStringLiteral("02"), false, &r, QStringLiteral("F_DATE"), false, true, false, true);
  // An assertion that stops here, because the next line reads the current row and needs one to
  // exist.
  ASSERT_EQ(r.RecordCount(), 1);
  EXPECT_EQ(r.FieldByName("F_DATE")->AsString(), QStringLiteral("2024-05-01"));
  TWorkerReportRule::GetWorkerSaleForCrossReport(At(QStringLiteral("2024-05-01 08:00:00")), At(QStringLiteral("2024-05-02 08:00:00")), day, day,
                                                 QStringLiteral("'001'"), QString(), false, &r,
                                                 QStringLiteral("F_WORKERID;F_DATE"), false, false, true, true);
  // The filter must be off before the search: a row for 05-02 without performance would be hidden
  // by it and go unnoticed.
  r.SetFiltered(false);
  EXPECT_FALSE(r.Locate(QStringLiteral("F_DATE"), V("2024-05-02")));
  TWorkerReportRule::GetWorkerSale(At(QStringLiteral("2024-05-01 08:00:00")), At(QStringLiteral("2024-05-01 08:00:00")), day, day, QStringLiteral("'001'"),
                                   QStringLiteral("02"), false, &r, QStringLiteral("F_DATE"), false, true, false, true);
  EXPECT_EQ(r.RecordCount(), 1);
}
TEST_F(WorkerReport, AFullDaysPeriodHasNoDayAfterItsEnd) { AFullDaysPeriodHasNoDayAfterItsEnd(); }
TEST_F(WorkerReportOnPostgres, AFullDaysPeriodHasNoDayAfterItsEnd) { AFullDaysPeriodHasNoDayAfterItsEnd(); }

// One row per technician for the whole period, with the work of all shops added up. A second and
// third call then change only the filter of the open result.
void WorkerReport::TotalsSumEverySourceAndRoundEachCardCommission() {
  TClientDataSet r;
  TWorkerReportRule::GetWorkerSaleTotal(false, false, Start, End, DayStart, DayEnd, QStringLiteral("'001'"), QString(),
                                        &r, QString(), true, true);
  EXPECT_EQ(r.RecordCount(), 2);
  ASSERT_TRUE(Find(r, QStringLiteral("F_WORKERID"), {V("01")}));
  EXPECT_EQ(r.FieldByName("F_SERVETIMES")->AsInteger(), 1);
  EXPECT_EQ(r.FieldByName("F_SERVENAMETIMES")->AsInteger(), 1);
  EXPECT_EQ(Money(r, "f_GoodAmount"), Currency(2));
  // The total takes in every commission: the 20 for the service on 05-01, the 4 for the goods on
  // bill CB1, and 25 more.
  EXPECT_EQ(Money(r, "F_TotalDUCT"), Currency(49));
  EXPECT_EQ(r.FieldByName("F_ShopId")->AsString(), QStringLiteral("001"));
  ASSERT_TRUE(Find(r, QStringLiteral("F_WORKERID"), {V("02")}));
  EXPECT_EQ(Money(r, "F_SUPPLEMENT"), Currency(1000));
  // Each card sale is rounded before adding. A commission of 1.5 becomes 2, so two of them give 4;
  // rounding their sum of 3.0 would give 3.
  EXPECT_EQ(Money(r, "F_SUPPLEMENTDEDUCT"), Currency(4));
  // The 4 of card commission and 25 from the other sources.
  EXPECT_EQ(Money(r, "F_TotalDUCT"), Currency(29));
  EXPECT_EQ(r.FieldByName("F_TotalDUCT")->DisplayLabel(), QStringLiteral("总提成"));
  // Re-filtering the open result: one technician, then all with zeros.
  TWorkerReportRule::GetWorkerSaleTotal(false, false, Start, End, DayStart, DayEnd, QStringLiteral("'001'"),
                                        QStringLiteral("02"), &r, QString(), true, false);
  // The last argument was false, so the rows built above were kept and only the filter was set.
  // Such a call needs a result that has been built before.
  EXPECT_EQ(r.RecordCount(), 1);
  // The filter text for no ids and no performance condition is empty, so the expected value is the
  // id condition, AND, and the performance condition, in that order.
  EXPECT_EQ(r.Filter(), QStringLiteral("F_WORKERID ='02' AND ") + TWorkerReportRule::WorkerSaleFilterText(true, QString()).append(
                            QStringLiteral("(f_serverMONEY <> 0 or f_NOserverMONEY <> 0 or f_GoodMONEY <> 0 or F_SUPPLEMENT <> 0 "
                                           "or f_GoodDeduct <> 0 or F_SERVENAMEDEDUCT <> 0 or F_SERVEDEDUCT <> 0 or "
                                           "F_SUPPLEMENTDEDUCT <> 0)")));
  // Without a technician number the filter spells out all the job numbers of the shop, and with
  // these flags the performance condition is left out.
  TWorkerReportRule::GetWorkerSaleTotal(true, true, Start, End, DayStart, DayEnd, QStringLiteral("'001'"), QString(), &r,
                                        QString(), true, false);
  EXPECT_EQ(r.Filter(), QStringLiteral("F_WORKERID IN ('01','02','03')"));
  EXPECT_EQ(r.RecordCount(), 2);  // 03 was left out of the build
}
TEST_F(WorkerReport, TotalsSumEverySourceAndRoundEachCardCommission) { TotalsSumEverySourceAndRoundEachCardCommission(); }
TEST_F(WorkerReportOnPostgres, TotalsSumEverySourceAndRoundEachCardCommission) { TotalsSumEverySourceAndRoundEachCardCommission(); }

// Four technicians have a row: 01 and 02 of the shop, and 11 and 21, who only worked there. Salary
// is filled in only where the technician's own shop is in the list.
void WorkerReport::PayGivesSalaryOnlyForListedShopsAndMeasuresTheFirstLateAndEarlyRecord() {
  TClientDataSet r;
  TWorkerReportRule::GetWorkerSalePay(Start, End, DayStart, DayEnd, QStringLiteral("'001'"), QString(), true, &r,
                                      QStringLiteral("F_WORKERID"), false, true, false, true);
  EXPECT_EQ(r.RecordCount(), 4);
  ASSERT_TRUE(Find(r, QStringLiteral("F_WORKERID"), {V("01")}));
  EXPECT_EQ(Money(r, "F_Salary"), Currency(3000));
  EXPECT_EQ(r.FieldByName("F_LATERAMOUNT")->AsInteger(), 2);
  // Both late records are counted, but the minutes come from the first alone. From 23:00 to 00:10
  // crosses midnight: 60 + 10 = 70.
  EXPECT_EQ(r.FieldByName("F_LATERMINUTE")->AsInteger(), 70);  // 00:10 against 23:00
  EXPECT_EQ(r.FieldByName("F_HORTATIVEAMOUNT")->AsInteger(), 2);
  EXPECT_EQ(Money(r, "F_HORTATIVESUM"), Currency(80));
  ASSERT_TRUE(Find(r, QStringLiteral("F_WORKERID"), {V("02")}));
  EXPECT_EQ(r.FieldByName("F_EARLYAMOUNT")->AsInteger(), 1);
  // Leaving at 23:00 when the end is 01:00 of the next date: 60 + 60 = 120.
  EXPECT_EQ(r.FieldByName("F_EARLYMINUTE")->AsInteger(), 120);  // 23:00 against 01:00
  // A count without records is 0, whereas a salary that is not given stays null, as for 21 and 11
  // below.
  EXPECT_EQ(r.FieldByName("F_LATERAMOUNT")->AsInteger(), 0);
  // Shop "01" is inside the text "'001'" but not one of its ids.
  ASSERT_TRUE(Find(r, QStringLiteral("F_WORKERID"), {V("21")}));
  EXPECT_TRUE(r.FieldByName("F_Salary")->IsNull());
  ASSERT_TRUE(Find(r, QStringLiteral("F_WORKERID"), {V("11")}));
  EXPECT_TRUE(r.FieldByName("F_Salary")->IsNull());
}
TEST_F(WorkerReport, PayGivesSalaryOnlyForListedShopsAndMeasuresTheFirstLateAndEarlyRecord) { PayGivesSalaryOnlyForListedShopsAndMeasuresTheFirstLateAndEarlyRecord(); }
TEST_F(WorkerReportOnPostgres, PayGivesSalaryOnlyForListedShopsAndMeasuresTheFirstLateAndEarlyRecord) { PayGivesSalaryOnlyForListedShopsAndMeasuresTheFirstLateAndEarlyRecord(); }

// The job numbers narrow the result through the data set's filter and not through the rows
// fetched, so the other lines remain behind it.
void WorkerReport::DetailAsksForAllAndFiltersTheListedTechnicians() {
  TClientDataSet d;
  TWorkerReportRule::GetWorkerDetail(Start, End, DayStart, DayEnd, QString(), QStringLiteral("'01','02'"), &d, false,
                                     true, true);
  EXPECT_EQ(d.Filter(), QStringLiteral("f_WORKERID in ('01','02') and (f_MONEY <> 0 or F_DEDUCT <> 0)"));
  EXPECT_EQ(d.RecordCount(), 4);  // 01: three lines, 02: one
  // Taking the filter off brings back the two hidden lines without another call.
  d.SetFiltered(false);
  EXPECT_EQ(d.RecordCount(), 6);
  EXPECT_EQ(d.FieldByName("F_MONEY")->DisplayLabel(), QStringLiteral("业绩"));
  // In this report f_isnamed holds the label 点钟 as text; the journal read below gives a number for
  // the same thing.
  ASSERT_TRUE(Find(d, QStringLiteral("F_WORKERID;f_isnamed"), {V("02"), V("点钟")}));
  EXPECT_EQ(d.FieldByName("F_id")->AsString(), QStringLiteral("CB2"));
}
TEST_F(WorkerReport, DetailAsksForAllAndFiltersTheListedTechnicians) { DetailAsksForAllAndFiltersTheListedTechnicians(); }
TEST_F(WorkerReportOnPostgres, DetailAsksForAllAndFiltersTheListedTechnicians) { DetailAsksForAllAndFiltersTheListedTechnicians(); }

// The first report has a line for each commission row, the second adds these up per technician.
// Both create their material fields from the data, so the number of fields depends on the
// materials used.
void WorkerReport::MaterialsByCommissionRowAndByTechnician() {
  TClientDataSet d;
  TWorkerReportRule::GetWorkerExpendGoods(Start, End, DayStart, DayEnd, QStringLiteral("'001'"), QString(), QString(), &d);
  // Fixed fields, then one money field per material by category.
  EXPECT_EQ(d.FieldCount(), 15);
  // Thirteen fixed fields take 0 to 12, so the first material stands at 13 and the second, 毛巾, at
  // 14.
  EXPECT_EQ(d.Fields(13)->FieldName(), QStringLiteral("耗材|精油"));
  EXPECT_EQ(d.RecordCount(), 4);  // the four services made in 001
  ASSERT_TRUE(Find(d, QStringLiteral("提成编号"), {V("B1-L1-W")}));
  EXPECT_EQ(Money(d, "耗材|精油"), Currency(2));
  EXPECT_EQ(Money(d, "耗材|毛巾"), Currency(1));
  EXPECT_EQ(d.FieldByName("工号")->AsString(), QStringLiteral("01"));
  // An empty shop list means all shops. The service of 01 in shop 002 now adds its 2 to the 2 from
  // shop 001.
  TWorkerReportRule::GetWorkerExpendGoodsCollect(Start, End, DayStart, DayEnd, QString(), QString(), QString(), &d);
  ASSERT_TRUE(Find(d, QStringLiteral("技师工号"), {V("01")}));
  EXPECT_EQ(Money(d, "耗材|精油"), Currency(4));  // two services, 001 and 002
  EXPECT_EQ(d.RecordCount(), 4);
}
TEST_F(WorkerReport, MaterialsByCommissionRowAndByTechnician) { MaterialsByCommissionRowAndByTechnician(); }
TEST_F(WorkerReportOnPostgres, MaterialsByCommissionRowAndByTechnician) { MaterialsByCommissionRowAndByTechnician(); }

// The window passes the technicians' job titles: the lines worked in other
// titles use no materials of theirs; no list is every line.
void WorkerReport::MaterialsOfTheListedJobTitlesOnly() {
  // Moves one commission row of 01 to title H2, so that the title of the line and not that of the
  // technician is tested. The tests of a suite share one database, which is why the last statement
  // of this scenario puts H1 back.
  Sql("UPDATE T_CONSUMEWORKER SET F_HEADSHIPID = 'H2' WHERE F_ID = 'B1-L1-W'");
  // With that row under H2, 'H1' alone leaves 3 of the 4 lines in shop 001, and of the oil of 01
  // only the 2 used in shop 002. Naming both titles gives the full 4 and 4 again, and a title that
  // no line has gives nothing.
  const struct {
    const char* headships;
    int lines;
    int oil;  // 01's 精油 in all shops
  } cases[] = {{"", 4, 4}, {"'H1'", 3, 2}, {"'H1','H2'", 4, 4}, {"'$defaultheadshipid$'", 0, -1}};
  for (const auto& c : cases) {
    const QString headships = QString::fromUtf8(c.headships);
    TClientDataSet d;
    TWorkerReportRule::GetWorkerExpendGoods(Start, End, DayStart, DayEnd, QStringLiteral("'001'"), QString(), headships, &d);
    EXPECT_EQ(d.RecordCount(), c.lines) << c.headships;
    TWorkerReportRule::GetWorkerExpendGoodsCollect(Start, End, DayStart, DayEnd, QString(), QString(), headships, &d);
    // A negative figure in the table stands for an empty result, where there is no row of 01 to
    // look up.
    if (c.oil < 0) {
      EXPECT_EQ(d.RecordCount(), 0) << c.headships;
    } else {
      ASSERT_TRUE(Find(d, QStringLiteral("技师工号"), {V("01")})) << c.headships;
      EXPECT_EQ(Money(d, "耗材|精油"), Currency(c.oil)) << c.headships;
    }
  }
  Sql("UPDATE T_CONSUMEWORKER SET F_HEADSHIPID = 'H1' WHERE F_ID = 'B1-L1-W'");
}
TEST_F(WorkerReport, MaterialsOfTheListedJobTitlesOnly) { MaterialsOfTheListedJobTitlesOnly(); }
TEST_F(WorkerReportOnPostgres, MaterialsOfTheListedJobTitlesOnly) { MaterialsOfTheListedJobTitlesOnly(); }

TEST(WorkerReportFilter, TextsOfTheResultFilter) {
  // A row passes as soon as one of these eight figures is not zero. The parentheses keep the or
  // chain together when an id condition is put before it with AND.
  const QString perf = QStringLiteral(
      "(f_serverMONEY <> 0 or f_NOserverMONEY <> 0 or f_GoodMONEY <> 0 or F_SUPPLEMENT <> 0 or f_GoodDeduct <> 0 or "
      "F_SERVENAMEDEDUCT <> 0 or F_SERVEDEDUCT <> 0 or F_SUPPLEMENTDEDUCT <> 0)");
  // Each part is left out when it is not wanted, and with both left out the filter is empty and
  // shows every row. A bare number is compared with = and its own quotes are doubled; a text that
  // is already a quoted list goes into IN as it stands.
  const struct {
    bool noYeji;
    const char* ids;
    QString filter;
  } cases[] = {{true, "", QString()},
               {false, "", perf},
               {true, "O'Neil", QStringLiteral("F_WORKERID ='O''Neil'")},
               {false, "'01','02'", QStringLiteral("F_WORKERID IN ('01','02') AND ") + perf}};
  for (const auto& c : cases)
    EXPECT_EQ(TWorkerReportRule::WorkerSaleFilterText(c.noYeji, QString::fromUtf8(c.ids)), c.filter) << c.ids;
  // Blanks around an entry are trimmed, the empty entry between the commas is dropped, a doubled
  // quote becomes one, and an id without quotes is accepted too.
  EXPECT_EQ(UnquotedIds(QStringLiteral(" '001', ,'O''K',002")), (QStringList{"001", "O'K", "002"}));
}

// The staff performance journal's read: one row per technician on a line,
// by the checkouts' shops and operator; quoted ids are bound, never pasted.
void WorkerReport::TheJournalReadListsEveryTechnicianOnTheLinesOfTheShopsAndOperator() {
  // Five rows from shop 001 and one from 002 make the six of both, all taken by the same operator;
  // an unknown operator gives none. Read as a list, the last text is one single id, 001' OR
  // '1'='1, which no shop has, so it finds nothing.
  const struct {
    const char *shops, *user;
    int rows;
  } cases[] = {{"'001'", "", 5}, {"'002'", "", 1}, {"'001','002'", "收银员", 6}, {"'001'", "其他", 0},
               {"'001'' OR ''1''=''1'", "", 0}};
  for (const auto& c : cases) {
    TClientDataSet ds;
    ds.SetData(TWorkerRuleClient().GetConsumeWorker(Start, End, QString::fromUtf8(c.shops), QString::fromUtf8(c.user)));
    EXPECT_EQ(ds.RecordCount(), c.rows) << c.shops << " " << c.user;
  }
  // A fresh data set, since the last case of the loop returned no rows.
  TClientDataSet ds;
  ds.SetData(TWorkerRuleClient().GetConsumeWorker(Start, End, QStringLiteral("'001'"), QString()));
  // The checkout number alone may fit several lines, so the goods number is needed to reach the
  // cola.
  ASSERT_TRUE(Find(ds, QStringLiteral("F_CHECKOUTID;F_GOODSID"), {V("CB1"), V("G1")}));
  EXPECT_EQ(ds.FieldByName("F_SHOWWORKERID")->AsString(), QStringLiteral("01"));
  // Here F_WORKERID is the internal id, and the job number is in F_SHOWWORKERID. In the by-day,
  // total and pay results above F_WORKERID holds the job number, so the two must not be joined on
  // that name.
  EXPECT_EQ(ds.FieldByName("F_WORKERID")->AsString(), QStringLiteral("A01"));
  EXPECT_EQ(ds.FieldByName("F_GOODNAME")->AsString(), QStringLiteral("可乐"));
  EXPECT_EQ(Money(ds, "F_AMOUNT"), Currency(2));
  EXPECT_EQ(Money(ds, "F_DEDUCT"), Currency(4));
  EXPECT_EQ(ds.FieldByName("F_RECEIVEID")->AsString(), QStringLiteral("B1"));
  EXPECT_EQ(ds.FieldByName("F_ISSATISFIED")->AsInteger(), 0);
  ASSERT_TRUE(Find(ds, QStringLiteral("F_CHECKOUTID"), {V("CB2")}));
  // A plain number here, 1 for a named service and 0 otherwise.
  EXPECT_EQ(ds.FieldByName("F_ISNAMED")->AsInteger(), 1);
  EXPECT_EQ(ds.FieldByName("F_HEADSHIPNAME")->AsString(), QStringLiteral("技师"));
  // The journal keeps the moment itself, 01:30 on 05-02, while the by-day report counts the named
  // service of 02 after midnight under 05-01.
  EXPECT_EQ(At(QStringLiteral("2024-05-02 01:30:00")), ds.FieldByName("F_DATETIME")->AsDateTime());
}
TEST_F(WorkerReport, TheJournalReadListsEveryTechnicianOnTheLinesOfTheShopsAndOperator) { TheJournalReadListsEveryTechnicianOnTheLinesOfTheShopsAndOperator(); }
TEST_F(WorkerReportOnPostgres, TheJournalReadListsEveryTechnicianOnTheLinesOfTheShopsAndOperator) { TheJournalReadListsEveryTechnicianOnTheLinesOfTheShopsAndOperator(); }

}  // namespace
