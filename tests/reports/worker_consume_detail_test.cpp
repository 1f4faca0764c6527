// The technician item check over the in-process server: the technicians,
// the items of the technician chosen and the lines of the item chosen,
// the marks of named and added clocks, empty periods and levels, reversed
// dates sent as they stand, the export and the menu item.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTimeEdit>
#include <QFile>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "foundation/module_registry.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "reports/reports_module.h"
#include "reports/worker_consume_detail_form.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"

namespace {

class WorkerConsumeDetail : public ReportServerTest {
 protected:
  void SetUp() override {
    ReportServerTest::SetUp();
    EveryRightOn001();
  }
  void TearDown() override {
    LeaveWorkstation();
    ReportServerTest::TearDown();
  }
  static void Period(TWorkerConsumeDetailForm& w, const char* start, const char* end) {
    w.dbdtehStart->setDateTime(QDateTime::fromString(QString::fromLatin1(start), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    w.dbdtehEnd->setDateTime(QDateTime::fromString(QString::fromLatin1(end), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  }
};

TEST_F(WorkerConsumeDetail, TheThreeLevelsFollowTheRowsChosen) {
  TWorkerConsumeDetailForm w;
  EXPECT_EQ(w.windowTitle(), QStringLiteral("技师项目核对报表"));
  Period(w, "2024-05-01 00:00:00", "2024-05-03 23:59:59");
  w.bbtnSearchClick();
  TClientDataSet* t = w.cdsWorkers();
  // Shop 001's checkouts: A01, A02 and two technicians of other shops.
  ASSERT_EQ(t->RecordCount(), 4);
  t->First();
  EXPECT_EQ(t->FieldByName("F_WORKERID")->AsString(), QStringLiteral("A01"));
  EXPECT_EQ(Money(*t, "F_Amount"), Currency(3));
  EXPECT_EQ(Money(*t, "F_Money"), Currency(140));
  EXPECT_EQ(Money(*t, "F_Deduct"), Currency(24));
  EXPECT_EQ(w.FooterText(0), QStringLiteral("合计：4"));
  // The first technician's items, and the lines of the first item.
  TClientDataSet* g = w.cdsGoods();
  ASSERT_EQ(g->RecordCount(), 2);
  g->First();
  EXPECT_EQ(g->FieldByName("F_GOODSID")->AsString(), QStringLiteral("G1"));
  EXPECT_EQ(g->FieldByName("F_GOODSNAME")->AsString(), QStringLiteral("可乐"));
  EXPECT_EQ(Money(*g, "F_Amount"), Currency(2));
  EXPECT_EQ(Money(*g, "F_Deduct"), Currency(4));
  TClientDataSet* l = w.cdsGoodsDetail();
  ASSERT_EQ(l->RecordCount(), 1);
  EXPECT_EQ(l->FieldByName("f_checkoutid")->AsString(), QStringLiteral("CB1"));
  EXPECT_EQ(w.FooterText(2), QStringLiteral("合计:1"));
  // The item S1 of A01.
  w.dbtvGoodsCellClick(1);
  ASSERT_EQ(l->RecordCount(), 1);
  EXPECT_EQ(l->FieldByName("f_consumeid")->AsString(), QStringLiteral("B1-L1"));
  // A02: one named service; 点钟 marked, 加钟 not.
  w.dbtwWorkersCellClick(1);
  ASSERT_EQ(g->RecordCount(), 1);
  EXPECT_EQ(g->FieldByName("F_NAME")->AsString(), QStringLiteral("王芳"));
  ASSERT_EQ(l->RecordCount(), 1);
  EXPECT_EQ(l->FieldByName("F_ISNAMED")->DisplayText(), QStringLiteral("√"));
  EXPECT_EQ(l->FieldByName("F_ISADDCLOCK")->DisplayText(), QString());
  EXPECT_EQ(Money(*l, "f_money"), Currency(100));
  // The export offers the technician, the dates and "钟数.xls".
  TDialogAnswerer answerer;
  const QString book = FFixture->Folder() + QStringLiteral("/clocks.xls");
  answerer.AnswerSaveFile(book);
  w.btnExportClick();
  EXPECT_TRUE(QFile::exists(book + u'x'));
  w.resize(1024, 768);
  w.show();
  SaveScreenshot(&w, QStringLiteral("worker_consume_detail"));
}

TEST_F(WorkerConsumeDetail, EmptyPeriodsAndReversedDates) {
  TWorkerConsumeDetailForm w;
  Period(w, "2024-05-01 00:00:00", "2024-05-03 23:59:59");
  w.bbtnSearchClick();
  ASSERT_EQ(w.cdsGoodsDetail()->RecordCount(), 1);
  // A period without clocks empties all three grids.
  Period(w, "2020-01-01 00:00:00", "2020-01-02 00:00:00");
  w.bbtnSearchClick();
  EXPECT_EQ(w.cdsWorkers()->RecordCount(), 0);
  EXPECT_EQ(w.cdsGoods()->RecordCount(), 0);
  EXPECT_EQ(w.cdsGoodsDetail()->RecordCount(), 0);
  EXPECT_EQ(w.FooterText(1), QStringLiteral("合计：0"));
  // Reversed dates are sent as they stand, and find nothing.
  Period(w, "2024-05-03 23:59:59", "2024-05-01 00:00:00");
  QString start, end;
  w.Period(start, end);
  EXPECT_EQ(start, QStringLiteral("2024-05-03 23:59:59"));
  w.bbtnSearchClick();
  EXPECT_EQ(w.cdsWorkers()->RecordCount(), 0);
  // Shop 002 alone: A01's named service there.
  DefaultShopList = QStringLiteral("'002'");
  CurrentShopID = QStringLiteral("002");
  TWorkerConsumeDetailForm other;
  Period(other, "2024-05-01 00:00:00", "2024-05-03 23:59:59");
  other.bbtnSearchClick();
  ASSERT_EQ(other.cdsWorkers()->RecordCount(), 1);
  EXPECT_EQ(other.cdsGoodsDetail()->FieldByName("F_ISNAMED")->DisplayText(), QStringLiteral("√"));
}

TEST_F(WorkerConsumeDetail, TheMenuItemOpensItWithRight140) {
  TModuleRegistry registry;
  RegisterReportsModule(registry);
  bool ran = false;
  const QString opened =
      OpenedCaptionOf<TWorkerConsumeDetailForm>(registry, QStringLiteral("pmiWorkerConsumeDetail"), ran);
  EXPECT_TRUE(ran);
  EXPECT_TRUE(opened.startsWith(QStringLiteral("技师项目核对报表")));
}

}  // namespace
