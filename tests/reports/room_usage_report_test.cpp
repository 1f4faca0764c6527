// The room usage report over the in-process server: per room of the shops
// the receptions of the period, their guests, the guests per day and the
// seat occupancy, in shop order; the default period and the empty boxes.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTableView>

#include "platform/client_data_set.h"
#include "reports/room_usage_report_form.h"
#include "tests/foundation/msg_form_capture.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/screenshot.h"

namespace {

class RoomUsageReport : public ReportServerTest {
 protected:
  static void SetUpTestSuite() {
    ReportServerTest::SetUpTestSuite();
    Sql("INSERT INTO T_ROOM (F_ID, F_SHOWID, F_AMOUNT, F_SHOPID) VALUES ('R01', '101', 2, '001')");
    Sql("INSERT INTO T_ROOM (F_ID, F_SHOWID, F_AMOUNT, F_SHOPID) VALUES ('R02', '102', 4, '001')");
    Sql("INSERT INTO T_ROOM (F_ID, F_SHOWID, F_AMOUNT, F_SHOPID) VALUES ('R09', '201', 2, '002')");
    // B1 with two guests and B2 with one in room 101; B4 in shop 002.
    Sql("UPDATE T_RECEIVE SET F_ROOMID = 'R01', F_PERSONAMOUNT = 2 WHERE F_ID = 'B1'");
    Sql("UPDATE T_RECEIVE SET F_ROOMID = 'R01', F_PERSONAMOUNT = 1 WHERE F_ID = 'B2'");
    Sql("UPDATE T_RECEIVE SET F_ROOMID = 'R09', F_PERSONAMOUNT = 3 WHERE F_ID = 'B4'");
  }
  void SetUp() override {
    ReportServerTest::SetUp();
    EveryRightOn001();
  }
  void TearDown() override {
    LeaveWorkstation();
    ReportServerTest::TearDown();
  }
};

TEST_F(RoomUsageReport, EachRoomOfTheShopsWithItsUseGuestsAndOccupancy) {
  TRoomUsageReporTForm w;
  // Three calendar days, 05-01 to 05-03.
  w.dbdtehStart->setDate(QDate(2024, 5, 1));
  w.dbdtehEnd->setDate(QDate(2024, 5, 3));
  w.LoadData();
  EXPECT_EQ(w.StartDate, QStringLiteral("2024-05-01"));
  EXPECT_EQ(w.ShopID, QStringLiteral("'001'"));
  TClientDataSet* d = w.cdsRoomUsage();
  ASSERT_TRUE(d->Active());
  ASSERT_EQ(d->RecordCount(), 2);
  d->First();
  EXPECT_EQ(d->FieldByName("F_ShowID")->AsString(), QStringLiteral("101"));
  EXPECT_EQ(d->FieldByName("F_Count")->AsInteger(), 2);
  EXPECT_EQ(d->FieldByName("F_Amount")->AsInteger(), 3);
  EXPECT_EQ(d->FieldByName("F_AVGAmount")->DisplayText(), QStringLiteral("1.00"));
  EXPECT_EQ(d->FieldByName("F_SEATINGRATE")->DisplayText(), QStringLiteral("50.00"));  // 3 of 2 seats × 3 days
  d->Next();
  EXPECT_EQ(d->FieldByName("F_ShowID")->AsString(), QStringLiteral("102"));
  EXPECT_EQ(d->FieldByName("F_Count")->AsInteger(), 0);
  EXPECT_EQ(d->FieldByName("F_Amount")->AsInteger(), 0);
  // The captions show whole; 打印报表 previews the grid.
  w.show();
  EXPECT_GE(w.cxgrdRoomUsage->columnWidth(5),
            w.cxgrdRoomUsage->fontMetrics().horizontalAdvance(QStringLiteral("平均客流（人/天）")));
  ASSERT_TRUE(w.bbtnPrint->isVisible());
  EXPECT_TRUE(RunWhileShown<QPrintPreviewDialog>([&] { w.bbtnPrint->click(); },
                                                 [](QPrintPreviewDialog* preview) { preview->reject(); }));
  // The default period: thirty days before the business day to the day.
  TRoomUsageReporTForm fresh;
  EXPECT_EQ(fresh.dbdtehStart->date().daysTo(fresh.dbdtehEnd->date()), 30);
  fresh.resize(900, 400);
  fresh.show();
  SaveScreenshot(&fresh, QStringLiteral("room_usage_report"));
}

}  // namespace
