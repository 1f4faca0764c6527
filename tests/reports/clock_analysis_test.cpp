// The clock analysis over the in-process server, on SQLite and PostgreSQL:
// the shop's clocks per hour of their start (named, added and rotation), the
// hour labels, the open and swapped period, the footer, the print and the
// menu item.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTimeEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "foundation/module_registry.h"
#include "platform/background_task.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "reportengine/report.h"
#include "reportengine/report_preview_form.h"
#include "reports/clock_analysis_form.h"
#include "reports/reports_module.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"

namespace {

// Runs the clock analysis window against a served database and checks its rows, hour labels,
// footer, print preview and menu entry. The suite set-up takes the database kind and changes two
// rows once, so ReadsPerHour runs unchanged for both databases through the derived class. Before
// each test the operator's rights and the shop go into the globals UserPopedom and CurrentShopID.
// The window loads in the background, so a test calls Settled before it reads the data set or the
// footer.
class ClockAnalysis : public ReportServerTest {
 protected:
  static void SetUpSuiteOn(TSqlDialect::Kind aKind) {
    // The base set-up comes first because the updates below change rows that must already be
    // there.
    ReportServerTest::SetUpTestSuiteOn(aKind);
    // B3's clock: added, started at 23:10.
    Sql("UPDATE T_CONSUMEWORKER SET F_ISADDCLOCK = 1 WHERE F_ID = 'B3-L1-W'");
    Sql("UPDATE T_CONSUME SET F_STARTDATETIME = ? WHERE F_ID = 'B3-L1'", {Time("2024-05-02 23:10:00")});
  }
  static void SetUpTestSuite() { SetUpSuiteOn(TSqlDialect::Kind::SQLite); }
  void SetUp() override {
    ReportServerTest::SetUp();
    // One character per right, so right n stands at index n - 1.
    UserPopedom = QString(300, u'6');
    CurrentShopID = QStringLiteral("001");
    // QProcess::execute returns when the copy has ended, so the report files are in place before a
    // test prints.
    QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), TestReportDir(), FFixture->Folder()});
  }
  void TearDown() override {
    // These globals outlive the test object, so they are emptied here and not left to the next
    // suite.
    CurrentShopID.clear();
    UserPopedom.clear();
    ReportServerTest::TearDown();
  }
  // Waits up to ten seconds for the load and gives false on a timeout. True also needs the search
  // button to be enabled again.
  static bool Settled(TClockAnalysisForm& w) {
    if (!QTest::qWaitFor([&] { return !w.BaseTask() || !w.BaseTask()->Running(); }, 10000)) return false;
    // A stopped task may still have messages queued for the window. They are delivered here,
    // before the button's state is read.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return w.bbtnSearch->isEnabled();
  }
  void ReadsPerHour() {
    TClockAnalysisForm w;
    w.dbdtehStart->setDateTime(QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
    w.dbdtehEnd->setDateTime(QDateTime(QDate(2024, 5, 4), QTime(2, 0)));
    w.RefreshData();
    ASSERT_TRUE(Settled(w));
    TClientDataSet* d = w.cdsMain();
    ASSERT_EQ(d->RecordCount(), 4);
    // The order is checked too: the hour that ends at midnight comes first, then the others by
    // rising hour.
    const struct {
      const char* label;
      int named, added, paid;
    } rows[] = {{"23:00－－00:00", 0, 1, 0}, {"1:00－－2:00", 1, 0, 0}, {"12:00－－13:00", 0, 0, 2}, {"16:00－－17:00", 0, 0, 1}};
    d->First();
    for (const auto& r : rows) {
      EXPECT_EQ(d->FieldByName("F_TIME")->DisplayText(), QString::fromUtf8(r.label));
      EXPECT_EQ(d->FieldByName("F_NamedCount")->AsInteger(), r.named);
      EXPECT_EQ(d->FieldByName("F_AddCount")->AsInteger(), r.added);
      EXPECT_EQ(d->FieldByName("F_PaidCount")->AsInteger(), r.paid);
      d->Next();
    }
    // 合计 counts the rows, not the clocks: four hours hold 1 + 1 + 3 = 5 clocks.
    EXPECT_EQ(w.FooterText(), QStringLiteral("合计:4    点钟数:1    加钟数:1    排钟数:3"));
    QString page;
    {
      // The watch must exist before PrintReport, which stays in the modal preview; the page's text
      // is copied out while the preview is still open.
      TModalWatch<TReportPreviewForm> watch(
          [&](TReportPreviewForm* preview) { page = preview->Preview()->Report()->Prepared()->PageTexts(0).join(u'\n'); });
      w.PrintReport();
    }
    EXPECT_TRUE(page.contains(QStringLiteral("2024-05-01 10:00:00~2024-05-04 02:00:00"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("12:00－－13:00"))) << page.toStdString();
  }
};

TEST_F(ClockAnalysis, TheShopsClocksPerHourOfTheirStart) { ReadsPerHour(); }

// The same read on PostgreSQL, whose statement groups by hour its own way.
class ClockAnalysisOnPostgres : public ClockAnalysis {
 protected:
  // Hides the base's static function of the same name, which GoogleTest looks up on the fixture
  // class.
  static void SetUpTestSuite() { SetUpSuiteOn(TSqlDialect::Kind::PostgreSQL); }
};

TEST_F(ClockAnalysisOnPostgres, TheShopsClocksPerHourOfTheirStart) { ReadsPerHour(); }

TEST_F(ClockAnalysis, LabelsPeriodsAndTheMenuItem) {
  // The number names the hour's end, so 14 gives 13:00 to 14:00; an empty value stays empty.
  EXPECT_EQ(TClockAnalysisForm::TimeLabel(QString()), QString());
  EXPECT_EQ(TClockAnalysisForm::TimeLabel(QStringLiteral("1")), QStringLiteral("0:00－－1:00"));
  EXPECT_EQ(TClockAnalysisForm::TimeLabel(QStringLiteral("14")), QStringLiteral("13:00－－14:00"));
  {
    TClockAnalysisForm w;
    // The default: seven days before the business day's start to its end.
    EXPECT_EQ(w.dbdtehStart->dateTime().daysTo(w.dbdtehEnd->dateTime()), 7 + (w.BusinessStartTime() >= w.BusinessEndTime() ? 1 : 0));
    w.dbdtehStart->setDateTime(QDateTime(QDate(2024, 5, 4), QTime(2, 0)));
    w.dbdtehEnd->setDateTime(QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
    QString start, end;
    // Period hands back the earlier time first, although the boxes hold them the other way round.
    w.Period(start, end);
    EXPECT_EQ(start, QStringLiteral("2024-05-01 10:00:00"));
    EXPECT_EQ(end, QStringLiteral("2024-05-04 02:00:00"));
    w.resize(1024, 768);
    w.show();
    // No search is pressed here: showing the window starts the load, and the swapped period still
    // finds the four rows.
    ASSERT_TRUE(Settled(w));
    EXPECT_EQ(w.cdsMain()->RecordCount(), 4);
    SaveScreenshot(&w, QStringLiteral("clock_analysis"));
  }
  TModuleRegistry registry;
  RegisterReportsModule(registry);
  bool ran = false;
  const QString opened =
      OpenedCaptionOf<TClockAnalysisForm>(registry, QStringLiteral("pmiClockAnalysis"), ran,
                                          [](TClockAnalysisForm* w) { return w->bbtnSearch->isEnabled(); });
  EXPECT_TRUE(ran);
  EXPECT_TRUE(opened.startsWith(QStringLiteral("钟数分析")));
}

}  // namespace
