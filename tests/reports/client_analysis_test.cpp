// The member consumption analyses over the in-process server: consumptions
// per day of the month and per hour, the dormant cards with their
// operations, the member history by right 6; the visitors over the least
// count, their footer, print and count, and the menu and reminder entries.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTabWidget>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include "appserver/program/demo_shop.h"
#include "foundation/base_form.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/module_registry.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "proxies/frontdesk/check_out_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "reportengine/report.h"
#include "reportengine/report_preview_form.h"
#include "reports/client_analysis_form.h"
#include "reports/reports_module.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "serverlink/cds_dssm.h"
#include "tests/support/screenshot.h"
#include "tests/support/table_fill.h"
#include "tests/support/test_paths.h"

namespace {

// Fills a shop database once per suite and drives the analysis windows over it, reading their data
// sets, footers and grids. SetUp and TearDown enter and leave the workstation state around each
// test, so each one begins with the same analysis parameters. The day, hour and dormant-card check
// runs on two databases through a shared method, while the other window tests run on SQLite. The
// last test stands apart: it fills a demo shop through a settings file and reads the rule clients
// directly, with no window.
class ClientAnalysis : public ReportServerTest {
 protected:
  // Takes the database kind as an argument so that both suites get the same rows; the base suite
  // must be up before the first insert.
  static void SetUpSuiteOn(TSqlDialect::Kind aKind) {
    ReportServerTest::SetUpTestSuiteOn(aKind);
    // M002 came yesterday, M001 last in 2024: only M001 is dormant.
    Sql("INSERT INTO T_CLIENT (F_ID, F_NAME, F_SHOPID, F_CARDTYPEID) VALUES ('M002', '李女士', '001', 'K1')");
    // Taken from the clock, so these visits stay inside the 30-day limit whenever the test runs; a
    // fixed date would in time turn both cards dormant.
    const QByteArray yesterday = TDateTime::Now().IncDay(-1).FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss")).toLatin1();
    Bill("B8", "001", yesterday.constData(), {{"G1", 1, 20, "", false, 0}}, "M002");
    // A long card number, not dormant.
    Sql("INSERT INTO T_CLIENT (F_ID, F_NAME, F_SHOPID, F_CARDTYPEID) VALUES ('DM00012345', '赵先生', '001', 'K1')");
    Bill("B9", "001", yesterday.constData(), {{"G1", 1, 20, "", false, 0}}, "DM00012345");
    // This entry supplies the operation shown beside the dormant card: its content comes back as
    // F_TYPE.
    Sql("INSERT INTO T_CLIENTSTATECHANGELOG (F_AUTOID, F_CLIENTID, F_USERID, F_CONTENT, F_DATETIME, F_SHOPID) "
        "VALUES (1, 'M001', '收银员', '挂失', ?, '001')",
        {Time("2024-05-03 09:00:00")});
  }
  static void SetUpTestSuite() { SetUpSuiteOn(TSqlDialect::Kind::SQLite); }
  // Holds the checks as a plain method, because a TEST_F body belongs to one fixture and could not
  // be run again on the other database.
  void DaysHoursAndDormantCards();
  void SetUp() override {
    ReportServerTest::SetUp();
    AsWorkstation();
    // Set before every test, as the visitors test raises the least count to 3 on its way.
    ShopParameter.AworkClientControlLogDayCount = 30;
    ShopParameter.AworkClientVisitorsAnalysisConsumeCount = 2;
  }
  void TearDown() override {
    // The history test registers a lambda that refers to its own local variables, so the entry
    // must be emptied before another test could call it.
    ModuleRegistry().Empty<TMemberHistoryWindow>();
    LeaveWorkstation();
    ReportServerTest::TearDown();
  }
  static int Count(TClientDataSet& d, const char* field) { return d.FieldByName(QString::fromLatin1(field))->AsInteger(); }
};

void ClientAnalysis::DaysHoursAndDormantCards() {
  TClientAnalysisForm w;
  // The two ends are given in reverse on purpose: Period has to return the earlier one as the
  // start, and LoadReport must still find the consumptions between them.
  w.dbdtehStart->setDateTime(QDateTime(QDate(2024, 5, 3), QTime(23, 59, 59)));
  w.dbdtehEnd->setDateTime(QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
  QString start, end;
  w.Period(start, end);
  EXPECT_EQ(start, QStringLiteral("2024-05-01 00:00:00"));
  w.LoadReport();
  TClientDataSet& days = *w.cdsClientDayConsume();
  ASSERT_TRUE(Find(days, QStringLiteral("F_CLIENTID"), {Variant(QStringLiteral("M001"))}));
  EXPECT_EQ(days.RecordCount(), 1);
  // Columns F_1 to F_31 count consumptions by day of the month. M001 has one on the 1st and one on
  // the 2nd, so the total is 2, and the average of 1 fits 2 consumptions over 2 days with visits,
  // not over the 3 days of the period.
  EXPECT_EQ(Count(days, "F_1"), 1);
  EXPECT_EQ(Count(days, "F_2"), 1);
  EXPECT_EQ(Count(days, "F_3"), 0);
  EXPECT_EQ(Count(days, "F_TOTAL"), 2);
  EXPECT_EQ(days.FieldByName(QStringLiteral("F_AVG"))->AsCurrency(), Currency(1));
  EXPECT_EQ(days.FieldByName(QStringLiteral("F_31"))->DisplayLabel(), QStringLiteral("31"));
  // At its opening size the card number box holds a whole card number.
  w.show();
  // Let pending show and layout events run, so that the widths read next are those on screen.
  QApplication::processEvents();
  EXPECT_GE(w.edtClientID->width(), w.edtClientID->fontMetrics().horizontalAdvance(QStringLiteral("8800000001")));
  EXPECT_LE(w.width(), 1024);
  // The card number, total and average cells show whole.
  w.dbdtehStart->setDateTime(QDateTime(QDate::currentDate().addDays(-2), QTime(0, 0)));
  w.dbdtehEnd->setDateTime(QDateTime(QDate::currentDate(), QTime(23, 59, 59)));
  w.LoadReport();
  // The reference taken before the first load is used again here, so LoadReport has to refill the
  // same data set and not swap in another.
  ASSERT_TRUE(Find(days, QStringLiteral("F_CLIENTID"), {Variant(QStringLiteral("DM00012345"))}));
  // Column 0 is the card number, 1 to 31 are the days, 32 is the total and 33 the average.
  for (int r = 0; r < w.grdDay->model()->rowCount(); ++r)
    for (int c : {0, 32, 33}) {
      QStyleOptionViewItem option;
      // The size hint depends on the font and style in the option, so they are taken from the grid
      // itself.
      option.initFrom(w.grdDay);
      const QModelIndex cell = w.grdDay->model()->index(r, c);
      EXPECT_GE(w.grdDay->columnWidth(c), w.grdDay->itemDelegate()->sizeHint(option, cell).width()) << r << c;
    }
  // Back to the period of M001's two visits, which the hour tab is checked against.
  w.dbdtehStart->setDateTime(QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
  w.dbdtehEnd->setDateTime(QDateTime(QDate(2024, 5, 3), QTime(23, 59, 59)));
  w.resize(1024, 768);
  w.show();
  Screenshot(&w, QStringLiteral("client_analysis_days"));

  // The period has changed since the last LoadReport and no further call is made, so turning to
  // the tab must itself read the report.
  w.pgcMain->setCurrentIndex(1);
  TClientDataSet& hours = *w.cdsClientTimeConsume();
  ASSERT_TRUE(hours.Active());
  // Here the column number is the hour: the visit at 01:30 is counted in F_1.
  EXPECT_EQ(Count(hours, "F_1"), 1);
  EXPECT_EQ(Count(hours, "F_12"), 1);
  EXPECT_EQ(Count(hours, "F_TOTAL"), 2);
  // One card number reads that member alone.
  w.edtClientID->setText(QStringLiteral("M009"));
  w.LoadReport();
  EXPECT_EQ(hours.RecordCount(), 0);

  // The dormant-card tab reads at once, whatever the period.
  w.pgcMain->setCurrentIndex(2);
  TClientDataSet& cards = *w.cdsCardControlLog();
  ASSERT_TRUE(cards.Active());
  // The other two members came yesterday, within the 30 days, which leaves one row.
  EXPECT_EQ(cards.RecordCount(), 1);
  EXPECT_EQ(cards.FieldByName(QStringLiteral("F_ClientID"))->AsString(), QStringLiteral("M001"));
  EXPECT_EQ(cards.FieldByName(QStringLiteral("F_TYPE"))->AsString(), QStringLiteral("挂失"));
  EXPECT_EQ(cards.FieldByName(QStringLiteral("F_LastDATE"))->AsDateTime().FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn")),
            QStringLiteral("2024-05-02 01:30"));
  EXPECT_EQ(w.ControlLogFooter(), QStringLiteral("合计:1"));
}

TEST_F(ClientAnalysis, DaysHoursAndDormantCards) { DaysHoursAndDormantCards(); }

// Its own SetUpTestSuite hides the inherited one, so this suite is filled on PostgreSQL; the tests
// written for ClientAnalysis are not repeated here, only the one named below.
class ClientAnalysisOnPostgres : public ClientAnalysis {
 protected:
  static void SetUpTestSuite() { SetUpSuiteOn(TSqlDialect::Kind::PostgreSQL); }
};

TEST_F(ClientAnalysisOnPostgres, DaysHoursAndDormantCards) { DaysHoursAndDormantCards(); }

TEST_F(ClientAnalysis, MemberHistoryByRightSix) {
  struct {
    int calls = 0;
    QString client, start, end;
  } seen;
  // The registered Show records its arguments instead of opening a window. It captures by
  // reference, so seen has to outlive each call made in this test.
  ModuleRegistry().Refill<TMemberHistoryWindow>().Show = [&](QWidget*, const QString& c, const QString& s, const QString& e) {
    ++seen.calls;
    seen.client = c;
    seen.start = s;
    seen.end = e;
  };
  TClientAnalysisForm w;
  w.dbdtehStart->setDateTime(QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
  w.dbdtehEnd->setDateTime(QDateTime(QDate(2024, 5, 3), QTime(23, 59, 59)));
  w.LoadReport();
  {
    TDialogAnswerer answerer;
    answerer.Answer(1);
    // Rights are stored by position from zero: right 6 sits at index 5 and is granted when the
    // character there is 6, withheld when it is 0.
    UserPopedom[5] = u'0';
    w.ShowMemberHistory();
    EXPECT_EQ(answerer.Last().text, QStringLiteral("对不起，您没有该权限！"));
    EXPECT_EQ(seen.calls, 0);
  }
  UserPopedom[5] = u'6';
  w.ShowMemberHistory();
  // The card comes from the grid's current row and the period from the two date boxes, as nothing
  // is passed to ShowMemberHistory.
  EXPECT_EQ(seen.client, QStringLiteral("M001"));
  EXPECT_EQ(seen.start, QStringLiteral("2024-05-01 00:00:00"));
  EXPECT_EQ(seen.end, QStringLiteral("2024-05-03 23:59:59"));
  // An empty grid opens the window without a card.
  w.edtClientID->setText(QStringLiteral("M009"));
  w.LoadReport();
  w.ShowMemberHistory();
  // Two calls are the granted one and the one from the empty grid; the refused attempt never
  // reached Show.
  EXPECT_EQ(seen.calls, 2);
  EXPECT_EQ(seen.client, QString());
}

TEST_F(ClientAnalysis, VisitorsOverTheLeastCount) {
  // Two shops are offered, so that the shop line can tell a single chosen shop from all of them.
  TShopListModule shops({{"001", "一店"}, {"002", "二店"}});
  TClientVisitorsAnalysisForm w;
  w.dtpStartDate->setDate(QDate(2024, 5, 1));
  w.dtpEndDate->setDate(QDate(2024, 5, 3));
  w.LoadData();
  // The least count is inclusive: M001 has exactly 2 consumptions and is listed at a limit of 2,
  // but no longer at 3.
  EXPECT_EQ(w.GetAWokeCount(), 1);
  EXPECT_TRUE(w.FooterText().startsWith(QStringLiteral("合计:1"))) << w.FooterText().toStdString();
  EXPECT_TRUE(w.FooterText().contains(QStringLiteral(":240.00"))) << w.FooterText().toStdString();
  {
    // The last visit's time shows whole on one line.
    QTableView* grid = w.cxgrdbndtblvwSmartLogClientVisitorsAnalysisbtv;
    const auto* model = qobject_cast<const TDataSetModel*>(grid->model());
    ASSERT_TRUE(model);
    // The column is looked up by field name, so the width check does not depend on the order of
    // the columns.
    const int last = model->ColumnOf(QStringLiteral("F_LASTDATETIME"));
    ASSERT_GE(last, 0);
    EXPECT_GE(grid->columnWidth(last), WidthToShow(grid, model->index(0, last).data().toString()));
  }
  EXPECT_EQ(w.ShopLine(), QStringLiteral("001店"));
  QString page;
  {
    // The watch must exist before PrintReport, whose preview is modal: the callback copies the
    // page text while the preview is still open.
    TModalWatch<TReportPreviewForm> watch(
        [&](TReportPreviewForm* preview) { page = preview->Preview()->Report()->Prepared()->PageTexts(0).join(u'\n'); });
    w.PrintReport();
  }
  EXPECT_TRUE(page.contains(QStringLiteral("2024-05-01 00:00:00"))) << page.toStdString();
  EXPECT_TRUE(page.contains(QStringLiteral("001店"))) << page.toStdString();
  EXPECT_TRUE(page.contains(QStringLiteral("M001"))) << page.toStdString();
  w.resize(1024, 768);
  w.show();
  Screenshot(&w, QStringLiteral("client_visitors_analysis"));
  // Under the least count the member is neither shown nor counted.
  ShopParameter.AworkClientVisitorsAnalysisConsumeCount = 3;
  // The changed limit takes effect with a new load, which must refresh both the count and the
  // footer.
  w.LoadData();
  EXPECT_EQ(w.GetAWokeCount(), 0);
  EXPECT_TRUE(w.FooterText().startsWith(QStringLiteral("合计:0")));
  // With no shop ticked the line reads as all shops, not as none.
  for (int i = 0; i < w.cxccbShop->ItemCount(); ++i) w.cxccbShop->SetChecked(i, false);
  EXPECT_EQ(w.ShopLine(), QStringLiteral("全部店"));
}

TEST_F(ClientAnalysis, MenuItemsAndTheReminder) {
  // A registry of its own, filled by the reports module alone, so the entries tried below are the
  // ones that module registers.
  TModuleRegistry registry;
  RegisterReportsModule(registry);
  // Right 63 sits at index 62, and 0 withholds it from all three entries.
  UserPopedom[62] = u'0';
  const struct {
    const char *item, *caption;
    bool opens;
  } items[] = {{"mmiClientFrequencyAnalysis", "会员消费分析报表", false},
               {"pmmiVCallIn", "会员来访分析", false},
               {"lblClientVisitiorsAnalysis", "会员来访分析", false}};
  for (const auto& i : items) {
    TDialogAnswerer answerer;
    // The refusal is a dialog that waits for a button, so its answer is queued before the entry is
    // opened.
    if (!i.opens) answerer.Answer(1);
    // Without right 63 neither the menu item nor the reminder opens its window.
    EXPECT_EQ(OpenedCaption(registry, QString::fromLatin1(i.item)).startsWith(QString::fromUtf8(i.caption)), i.opens) << i.item;
  }
}

// The demo shop carries what the member and chart analyses read.
TEST(DemoAnalyses, TheDemoShopFillsTheAnalyses) {
  TProxyFixture fixture{nullptr};
  QTemporaryDir dir;
  const QString settings = dir.filePath(QStringLiteral("demo.ini"));
  {
    TIniFile ini(settings);
    ini.WriteString(QStringLiteral("DataSnap"), QStringLiteral("Password"), QStringLiteral("x"));
    // The demo shop goes into the database file of the fixture's own server, the one the rule
    // clients below read from.
    ini.WriteString(QStringLiteral("Database"), QStringLiteral("File"), fixture.Server().Settings().database.file);
    ini.WriteString(QStringLiteral("Demo"), QStringLiteral("AdminPassword"), QStringLiteral("admin-pw"));
    ini.WriteString(QStringLiteral("Demo"), QStringLiteral("CashierPassword"), QStringLiteral("cashier-pw"));
  }
  ASSERT_TRUE(InitDemoShopFromSettings(settings).created);
  // Loads a returned packet into a temporary data set just to count its rows.
  auto rows = [](const Variant& aPacket) {
    TClientDataSet ds;
    ds.SetData(aPacket);
    return ds.RecordCount();
  };
  TClientRuleClient members;
  TClientDataSet dormant;
  dormant.SetData(members.GetClientControlLogReport(30));
  EXPECT_GT(dormant.RecordCount(), 0);
  EXPECT_TRUE(dormant.Locate(QStringLiteral("F_TYPE"), Variant(QStringLiteral("停卡"))));
  EXPECT_EQ(rows(members.GetGroupByPart(QString(), QString(), QStringLiteral("F_SOURCENAME"), QStringLiteral("'001'"))), 4);
  EXPECT_GT(rows(members.GetGroupByAge(QString(), QString(), QStringLiteral("2026"), QStringLiteral("'001'"))), 5);
  // The span reaches back 60 days from today and holds each weekday at least 8 times, so grouping
  // by WeekDay can give all 7 rows.
  const QString start = QDate::currentDate().addDays(-60).toString(QStringLiteral("yyyy-MM-dd"));
  const QString end = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
  EXPECT_EQ(rows(TCheckOutRuleClient().GetConsumeByPart(start, end, QStringLiteral("WeekDay"), QStringLiteral("'001'"))), 7);
  // This report takes full times, so the end is set to 23:59:59 to take in the whole of today; the
  // weekday report above is given bare dates.
  EXPECT_GT(rows(members.GetClientDailyConsumeReport(start + QStringLiteral(" 00:00:00"), end + QStringLiteral(" 23:59:59"),
                                                      QStringLiteral("'001'"), QString())),
            0);
}

}  // namespace
