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
#include "reportengine/report.h"
#include "reportengine/report_preview_form.h"
#include "reports/reports_module.h"
#include "reports/taking_detail_report_form.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"

namespace {

class TakingDetailReport : public ReportServerTest {
 protected:
  void SetUp() override {
    ReportServerTest::SetUp();
    UserPopedom = QString(300, u'6');
    CurrentShopID = QStringLiteral("001");
    DefaultShopList = QStringLiteral("'001'");
    QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), TestReportDir(), FFixture->Folder()});
  }
  void TearDown() override {
    CurrentShopID.clear();
    DefaultShopList.clear();
    UserPopedom.clear();
    ReportServerTest::TearDown();
  }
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
  EXPECT_EQ(w.frxPreview1->Report(), nullptr);
  Period(w);
  w.bbtnSearchClick();
  TClientDataSet* d = w.cdsTakingDetail();
  ASSERT_EQ(d->RecordCount(), 1);
  EXPECT_EQ(d->FieldByName("F_GOODSTYPE1NAME")->AsString(), QStringLiteral("足浴"));
  EXPECT_EQ(Money(*d, "F_MONEY"), Currency(440));
  EXPECT_EQ(d->FieldByName("F_MONEY")->DisplayWidth, 10);
  ASSERT_EQ(w.frxPreview1->Report(), w.Report());
  EXPECT_FALSE(w.frPreview1->isVisibleTo(&w));
  const QString page = w.Report()->Prepared()->PageTexts(0).join(u'\n');
  EXPECT_TRUE(page.contains(QStringLiteral("日期:2024-05-01 10:00:00->2024-05-04 02:00:00"))) << page.toStdString();
  EXPECT_TRUE(page.contains(QStringLiteral("440.00"))) << page.toStdString();
  // A quick period reads again but keeps the report until "查询(&F)".
  const auto* shown = w.Report()->Prepared();
  w.cbYestDateTime->activated(1);
  EXPECT_EQ(w.cdsTakingDetail()->RecordCount(), 0);
  EXPECT_EQ(w.Report()->Prepared(), shown);
  Period(w);
  w.bbtnSearchClick();
  w.resize(1024, 768);
  w.show();
  SaveScreenshot(&w, QStringLiteral("taking_detail_report"));
}

TEST_F(TakingDetailReport, TheEngineByExtensionAndTheShopTotal) {
  EXPECT_TRUE(TTemplateReportPane::IsNewerTemplate(QStringLiteral("A.FR3")));
  EXPECT_TRUE(TTemplateReportPane::IsNewerTemplate(QStringLiteral("a.fr3")));
  EXPECT_FALSE(TTemplateReportPane::IsNewerTemplate(QStringLiteral("a.frf")));
  TSystemParameter s;
  s.Chain = true;
  ReplaceSystemParameter(std::move(s));
  TTakingDetailReporTForm w;
  // One shop checked: per shop; none or both: the total.
  const struct {
    std::vector<bool> checked;
    bool total;
  } cases[] = {{{true, false}, false}, {{false, false}, true}, {{true, true}, true}};
  w.cxccbShop->ClearItems();
  w.cxccbShop->AddItem(QStringLiteral("001 总店"), QStringLiteral("001"));
  w.cxccbShop->AddItem(QStringLiteral("002 分店"), QStringLiteral("002"));
  for (const auto& c : cases) {
    for (int i = 0; i < 2; ++i) w.cxccbShop->SetChecked(i, c.checked[size_t(i)]);
    w.LoadTakingCategoryReport();
    EXPECT_EQ(w.LastIsTotal, c.total);
  }
}

TEST_F(TakingDetailReport, TheMenuItemOpensIt) {
  TModuleRegistry registry;
  RegisterReportsModule(registry);
  QString opened;
  QTimer::singleShot(0, [&] {
    (void)QTest::qWaitFor([&] {
      auto* w = qobject_cast<TTakingDetailReporTForm*>(QApplication::activeModalWidget());
      if (!w) return false;
      opened = w->windowTitle();
      w->close();
      return true;
    }, 10000);
  });
  EXPECT_TRUE(registry.RunCommand(QStringLiteral("pmmiMZongHe"), nullptr));
  EXPECT_TRUE(opened.startsWith(QStringLiteral("营业分类统计报表")));
}

}  // namespace
