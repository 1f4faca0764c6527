// The technician report by unit price over the in-process server: the
// price columns, the rows per technician and both shop readings, the
// 男/女/随意 rows removed, the base salary without its right, the job-title
// filter, the template shown with each result, and the menu item.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTimeEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "foundation/check_combo_box.h"
#include "foundation/module_registry.h"
#include "platform/background_task.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "reportengine/report.h"
#include "reportengine/report_preview_form.h"
#include "reports/reports_module.h"
#include "reports/worker_price_report_form.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"

namespace {

// Runs the report window against the in-process server and checks the columns, figures and filters
// it leaves in its data set. A window test waits for the background task to end, sets the period,
// starts the query and waits again before it reads cdsMain(). The helpers keep no state, but At
// moves the cursor of the data set it reads. Column building, the job-title filter text and the
// template check are static functions, so they are tested without a window or a server.
class WorkerPriceReport : public ReportWorkstationTest {
 protected:
  // Waits up to ten seconds until no task is running, then delivers posted and pending events, so
  // that what the task left for the main thread is handled before the button is read. False means
  // a timeout or a search button that is still disabled.
  static bool Settled(TWorkerPriceReportilForm& w) {
    if (!QTest::qWaitFor([&] { return !w.BaseTask() || !w.BaseTask()->Running(); }, 10000)) return false;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return w.bbtnSearch->isEnabled();
  }
  // Puts the later moment in the start field, so each query also covers reversed dates. Call
  // Settled before reading the result.
  static void Query(TWorkerPriceReportilForm& w) {
    w.dbdtehStart->setDateTime(QDateTime(QDate(2024, 5, 4), QTime(2, 0)));
    w.dbdtehEnd->setDateTime(QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
    w.StartPriceReportQuery();
  }
  // Leaves the cursor on the row found. A missing job number gives -1, which no expected figure
  // equals, so the check fails instead of reading another row.
  static Currency At(TClientDataSet& d, const char* id, const char* field) {
    if (!Find(d, QStringLiteral("工号"), {Variant(QString::fromUtf8(id))})) return Currency(-1);
    return Money(d, field);
  }
};

TEST(WorkerPriceColumns, SevenPerPriceBetweenCardSalesAndTheSortKey) {
  TClientDataSet d(QStringLiteral("cdsMain"));
  TWorkerPriceReportilForm::BuildPriceReportColumns(&d, {QStringLiteral("98"), QStringLiteral("128.5")},
                                                    QStringLiteral("点钟"), QStringLiteral("排钟"));
  // Twelve fixed fields, seven for each of the two prices and the sort key: 0 to 11, 12 to 18, 19
  // to 25, and 26.
  ASSERT_EQ(d.FieldCount(), 12 + 14 + 1);
  EXPECT_EQ(d.Fields(11)->FieldName(), QStringLiteral("售卡|提成"));
  const char* first[] = {"98|次数", "98|推荐数量", "98|点钟|次数", "98|排钟|次数", "98|点钟&加钟|次数", "98|排钟&加钟|次数", "98|加班|次数"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(d.Fields(12 + i)->FieldName(), QString::fromUtf8(first[i]));
  EXPECT_EQ(d.Fields(19)->FieldName(), QStringLiteral("128.5|次数"));
  EXPECT_EQ(d.Fields(26)->FieldName(), QStringLiteral("排序工号"));
  // Building again replaces the earlier fields: without prices, 12 + 1 = 13 remain.
  TWorkerPriceReportilForm::BuildPriceReportColumns(&d, {}, QStringLiteral("点钟"), QStringLiteral("排钟"));
  EXPECT_EQ(d.FieldCount(), 13);
  // Job titles go into the filter quoted, their own quotes doubled.
  EXPECT_EQ(TWorkerPriceReportilForm::HeadShipFilter({}), QStringLiteral("1=1"));
  EXPECT_EQ(TWorkerPriceReportilForm::HeadShipFilter({QStringLiteral("技师"), QStringLiteral("O'领班")}),
            QStringLiteral("(1=1) and 职务 in ( '技师','O''领班' )"));
  // The extension decides, in either letter case.
  EXPECT_TRUE(TTemplateReportPane::IsNewerTemplate(QStringLiteral("A.FR3")));
  EXPECT_FALSE(TTemplateReportPane::IsNewerTemplate(QStringLiteral("a.frf")));
}

TEST_F(WorkerPriceReport, ClocksPerPriceByShopReadingWithTheTemplate) {
  TWorkerPriceReportilForm w;
  EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("技师单价分类统计报表")));
  EXPECT_EQ(w.Prices(), QStringList{QStringLiteral("100")});
  EXPECT_EQ(w.cbReportFile->currentText(), QStringLiteral("WorkerPrice.fr3"));
  ASSERT_TRUE(Settled(w));
  // Reversed dates are swapped; the clocks served in shop 001.
  Query(w);
  ASSERT_TRUE(Settled(w));
  // The reference stays valid for the second query below, which fills the same data set.
  TClientDataSet& d = *w.cdsMain();
  EXPECT_EQ(d.IndexName(), QStringLiteral("INDEX"));
  EXPECT_FALSE(d.Locate(QStringLiteral("工号"), Variant(QStringLiteral("随意"))));
  EXPECT_FALSE(d.Locate(QStringLiteral("工号"), Variant(QStringLiteral("男"))));
  EXPECT_EQ(At(d, "01", "100|次数"), Currency(1));
  EXPECT_EQ(At(d, "01", "100|排钟|次数"), Currency(1));
  EXPECT_EQ(At(d, "02", "100|点钟|次数"), Currency(1));
  EXPECT_EQ(At(d, "02", "售卡|次数"), Currency(2));
  EXPECT_EQ(At(d, "02", "基本工资"), Currency(3200));
  // Technicians of other shops who served here.
  EXPECT_EQ(At(d, "11", "100|次数"), Currency(1));
  EXPECT_EQ(d.FieldByName(QStringLiteral("姓名"))->DisplayWidth, 10);
  // The page text comes from the prepared report, so the template has been run with the new data
  // by now.
  const QString page = w.Report()->Prepared()->PageTexts(0).join(u'\n');
  EXPECT_TRUE(page.contains(QStringLiteral("日期:2024-05-01 10:00:00->2024-05-04 02:00:00"))) << page.toStdString();
  EXPECT_TRUE(page.contains(QStringLiteral("李娜"))) << page.toStdString();
  w.resize(1024, 768);
  w.show();
  SaveScreenshot(&w, QStringLiteral("worker_price_report"));
  // The shop's technicians wherever they served: A01 also in 002.
  w.rbShopWorkers->setChecked(true);
  w.StartPriceReportQuery();
  ASSERT_TRUE(Settled(w));
  EXPECT_EQ(At(d, "01", "100|次数"), Currency(2));
  EXPECT_EQ(At(d, "01", "100|点钟|次数"), Currency(1));
  // 11 was listed under the first reading for serving here; by home shop it drops out.
  EXPECT_FALSE(d.Locate(QStringLiteral("工号"), Variant(QStringLiteral("11"))));
}

TEST_F(WorkerPriceReport, SalaryWithoutItsRightAndTheJobTitleFilter) {
  // Set before the window is built. With '0' here the base salary reads zero on each row, where
  // the test above finds 3200 for 02.
  UserPopedom[253] = u'0';
  TWorkerPriceReportilForm w;
  ASSERT_TRUE(Settled(w));
  ASSERT_EQ(w.cbbHeadShip->ItemCount(), 1);
  w.cbbHeadShip->SetChecked(0, true);
  Query(w);
  ASSERT_TRUE(Settled(w));
  TClientDataSet& d = *w.cdsMain();
  const int shown = d.RecordCount();
  // An empty result would let the loop below pass without checking anything.
  EXPECT_GT(shown, 0);
  for (d.First(); !d.Eof(); d.Next()) EXPECT_EQ(Money(d, "基本工资"), Currency());
  // A title no technician holds hides every row; none checked shows all again.
  d.SetFilter(TWorkerPriceReportilForm::HeadShipFilter({QStringLiteral("领班")}));
  EXPECT_EQ(d.RecordCount(), 0);
  w.cbbHeadShip->SetChecked(0, false);
  // Replaces the filter set by hand above with one made from the checked titles; the rows come
  // back without a new query.
  w.ApplyHeadShipFilter();
  EXPECT_EQ(d.RecordCount(), shown);
  for (d.First(); !d.Eof(); d.Next()) EXPECT_EQ(Money(d, "基本工资"), Currency());
}

TEST_F(WorkerPriceReport, TheMenuItemOpensIt) {
  TModuleRegistry registry;
  RegisterReportsModule(registry);
  bool ran = false;
  const QString opened =
      OpenedCaptionOf<TWorkerPriceReportilForm>(registry, QStringLiteral("pmmiWorkerPriceReport"), ran);
  EXPECT_TRUE(ran);
  EXPECT_TRUE(opened.startsWith(QStringLiteral("技师单价分类统计报表")));
}

}  // namespace
