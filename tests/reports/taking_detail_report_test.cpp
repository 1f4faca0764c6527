// The business category report over the in-process server: the read at
// creation and on the quick periods, the shop total flag, the template of
// "Report/营业分类" shown on "查询(&F)" only with the shop and period texts,
// the engine chosen by the extension, and the menu item.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include "foundation/check_combo_box.h"
#include "foundation/module_registry.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "proxies/members/business_report_rule_client.h"
#include "reportengine/report.h"
#include "reportengine/report_preview_form.h"
#include "reports/reports_module.h"
#include "reports/taking_detail_report_form.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"

namespace {

// Drives the category report window and the server read behind it over one set of bills. Window
// tests set a fixed period, run the search, then compare the data set, the report handed to the
// preview pane and the total flag. The parameter table skips the window and calls the rule client
// directly, so a wrong row there points at the read and not at the form. Its body is a fixture
// member, which lets the PostgreSQL fixture run the same cases by inheritance.
class TakingDetailReport : public ReportWorkstationTest {
 protected:
  void EveryParameter();
  // The end, 02:00 on 05-04, closes the business day of 05-03 when days run from 10:00 to 02:00,
  // so three business days fit whole.
  static void Period(TTakingDetailReporTForm& w) {
    w.dbdtehStart->setDateTime(QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
    w.dbdtehEnd->setDateTime(QDateTime(QDate(2024, 5, 4), QTime(2, 0)));
  }
};

TEST_F(TakingDetailReport, ReadsByCategoryAndShowsTheTemplateOnSearchOnly) {
  TTakingDetailReporTForm w;
  EXPECT_EQ(w.windowTitle().left(8), QStringLiteral("营业分类统计报表"));
  EXPECT_TRUE(w.cdsTakingDetail()->Active());
  EXPECT_EQ(w.cbReportFile->currentText(), QStringLiteral("TakingDetail.fr3"));
  // No report is attached yet although the data set is already open: the read at creation does not
  // show the template.
  EXPECT_EQ(w.frxPreview1->Report(), nullptr);
  Period(w);
  w.bbtnSearchClick();
  // Outside a chain one row per day: 05-01 and 05-02 of shop 001.
  TClientDataSet* d = w.cdsTakingDetail();
  // Stops the test here on a wrong count, since the field checks below read the current row.
  ASSERT_EQ(d->RecordCount(), 2);
  EXPECT_EQ(d->FieldByName("F_GOODSTYPE1NAME")->AsString(), QStringLiteral("足浴"));
  EXPECT_EQ(d->FieldByName("F_DATE")->AsString(), QStringLiteral("2024-05-01"));
  // 140 is the calendar-day figure; counted by business day, 05-01 would give 240.
  EXPECT_EQ(Money(*d, "F_MONEY"), Currency(140));
  EXPECT_EQ(d->FieldByName("F_MONEY")->DisplayWidth, 10);
  ASSERT_EQ(w.frxPreview1->Report(), w.Report());
  // The window has not been shown yet, so isVisible() would be false for every child;
  // isVisibleTo() tells whether the pane would appear along with the window.
  EXPECT_FALSE(w.frPreview1->isVisibleTo(&w));
  const QString page = w.Report()->Prepared()->PageTexts(0).join(u'\n');
  EXPECT_TRUE(page.contains(QStringLiteral("日期:2024-05-01 10:00:00->2024-05-04 02:00:00"))) << page.toStdString();
  EXPECT_TRUE(page.contains(QStringLiteral("140.00"))) << page.toStdString();
  EXPECT_TRUE(page.contains(QStringLiteral("300.00"))) << page.toStdString();
  // A quick period reads again but keeps the report until "查询(&F)".
  const auto* shown = w.Report()->Prepared();
  // Emits the combo's signal directly, as a user's pick would. The row count falling from 2 to 0
  // proves the new read, while the unchanged prepared pages prove the report was not rebuilt.
  w.cbYestDateTime->activated(1);
  EXPECT_EQ(w.cdsTakingDetail()->RecordCount(), 0);
  EXPECT_EQ(w.Report()->Prepared(), shown);
  Period(w);
  w.bbtnSearchClick();
  w.resize(1024, 768);
  w.show();
  SaveScreenshot(&w, QStringLiteral("taking_detail_report"));
}

// Every parameter of the server's read: the period, the business day's
// times (a bill at 01:30 belongs to the day before), the shops, the
// operator, the chain's split by shop and the total.
void TakingDetailReport::EveryParameter() {
  // The cases share one set of bills. The 01:30 bill (amount 1, takings 100) falls on calendar day
  // 05-02 but business day 05-01: 3|140 becomes 4|240 and 3|300 becomes 2|200. The total adds the
  // days: 4+2+1 = 7 and 240+200+100 = 540. A total row carries the period's first day, so shop
  // 002's bill of 05-03 is listed under 05-01.
  const TDateTime start = TDateTime::StrToDateTime(QStringLiteral("2024-05-01 10:00:00"));
  const TDateTime end = TDateTime::StrToDateTime(QStringLiteral("2024-05-04 02:00:00"));
  const QString both = QStringLiteral("'001','002'"), night = QStringLiteral("10:00:00"), close = QStringLiteral("02:00:00");
  const struct {
    const char* what;
    TDateTime end;
    QString startTime, endTime, shops;
    const char* user;
    bool chain, total;
    std::vector<const char*> rows;  // day|shop|shop name|subcategory|amount|takings
  } cases[] = {
      {"per shop and business day", end, night, close, both, "", true, false,
       {"2024-05-01|001|001|足浴|4|240", "2024-05-02|001|001|足浴|2|200", "2024-05-03|002|002|足浴|1|100"}},
      {"calendar days without the times", end, QString(), QString(), both, "", true, false,
       {"2024-05-01|001|001|足浴|3|140", "2024-05-02|001|001|足浴|3|300", "2024-05-03|002|002|足浴|1|100"}},
      {"outside a chain per day alone", end, night, close, both, "", false, false,
       {"2024-05-01||合计-全部店|足浴|4|240", "2024-05-02||合计-全部店|足浴|2|200",
        "2024-05-03||合计-全部店|足浴|1|100"}},
      {"the total", end, night, close, both, "", true, true, {"2024-05-01||合计-全部店|足浴|7|540"}},
      {"the total of one shop", end, night, close, QStringLiteral("'002'"), "", true, true, {"2024-05-01|002|002|足浴|1|100"}},
      {"the operator's", end, night, close, both, "收银员", true, true, {"2024-05-01||合计-全部店|足浴|7|540"}},
      {"another operator's", end, night, close, both, "店长", true, true, {}},
      {"the period's end", TDateTime::StrToDateTime(QStringLiteral("2024-05-02 10:00:00")), night, close, both, "", true,
       false, {"2024-05-01|001|001|足浴|4|240"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TClientDataSet d;
    // An empty operator means no filter on it, and empty times switch the grouping to calendar
    // days.
    d.SetData(TBusinessReportRuleClient().GetConsumeAnalyse(start, c.end, c.startTime, c.endTime, c.shops,
                                                            QString::fromUtf8(c.user), c.chain, c.total));
    QStringList rows;
    for (d.First(); !d.Eof(); d.Next()) {
      QStringList row;
      for (const char* f : {"F_DATE", "F_ShopID", "F_ShopName", "F_GOODSTYPE1NAME", "F_AMOUNT", "F_MONEY"})
        row << d.FieldByName(QString::fromLatin1(f))->AsString();
      rows << row.join(u'|');
    }
    QStringList expected;
    for (const char* r : c.rows) expected << QString::fromUtf8(r);
    // Whole lists are compared, so row order and extra rows count too; the operator without bills
    // must give no row at all.
    EXPECT_EQ(rows, expected);
  }
}

TEST_F(TakingDetailReport, TheServerReadHonoursEveryParameter) { EveryParameter(); }

class TakingDetailReportOnPostgres : public TakingDetailReport {
 protected:
  // Hides the base fixture's static function of the same name; GoogleTest calls this one once
  // before the suite's first test.
  static void SetUpTestSuite() { SetUpTestSuiteOn(TSqlDialect::Kind::PostgreSQL); }
};

TEST_F(TakingDetailReportOnPostgres, TheServerReadHonoursEveryParameter) { EveryParameter(); }

// The extension is matched without regard to case. For the total flag, no shop checked counts the
// same as both checked.
TEST_F(TakingDetailReport, TheEngineByExtensionAndTheShopTotal) {
  EXPECT_TRUE(TTemplateReportPane::IsNewerTemplate(QStringLiteral("A.FR3")));
  EXPECT_TRUE(TTemplateReportPane::IsNewerTemplate(QStringLiteral("a.fr3")));
  EXPECT_FALSE(TTemplateReportPane::IsNewerTemplate(QStringLiteral("a.frf")));
  TSystemParameter s;
  s.Chain = true;
  // Set before the window is built, because its constructor already reads the report.
  ReplaceSystemParameter(std::move(s));
  TTakingDetailReporTForm w;
  // One shop checked: per shop; none or both: the total.
  const struct {
    std::vector<bool> checked;
    bool total;
  } cases[] = {{{true, false}, false}, {{false, false}, true}, {{true, true}, true}};
  // Drops whatever shops the window listed, so that indexes 0 and 1 are the two added here.
  w.cxccbShop->ClearItems();
  w.cxccbShop->AddItem(QStringLiteral("001 总店"), QStringLiteral("001"));
  w.cxccbShop->AddItem(QStringLiteral("002 分店"), QStringLiteral("002"));
  for (const auto& c : cases) {
    // Both boxes are set in every case, so no check carries over from the case before.
    for (int i = 0; i < 2; ++i) w.cxccbShop->SetChecked(i, c.checked[size_t(i)]);
    w.LoadTakingCategoryReport();
    EXPECT_EQ(w.LastIsTotal, c.total);
  }
}

// Uses a registry of its own, filled only by the reports module, so the item must come from that
// module's registration.
TEST_F(TakingDetailReport, TheMenuItemOpensIt) {
  TModuleRegistry registry;
  RegisterReportsModule(registry);
  bool ran = false;
  const QString opened =
      OpenedCaptionOf<TTakingDetailReporTForm>(registry, QStringLiteral("pmmiMZongHe"), ran);
  EXPECT_TRUE(ran);
  EXPECT_TRUE(opened.startsWith(QStringLiteral("营业分类统计报表")));
}

}  // namespace
