// The in-room checkout reminder against the in-process server: it shows
// while requests wait, the double click opens the bill in the cashier,
// "取消记录" deletes a request and the last one hides the window.
#include <gtest/gtest.h>

#include <QAction>
#include <QTableView>

#include "appserver/database.h"
#include "foundation/app_info.h"
#include "foundation/module_registry.h"
#include "mainwindow/awoke_checkout_form.h"
#include "platform/client_data_set.h"
#include "roomboard/room_board_cashier.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/proxy_fixture.h"
#include "tests/support/screenshot.h"

namespace {

TEST(AwokeCheckoutFormTest, RequestsShowTheWindowOpenTheirBillAndCancelOneByOne) {
  TProxyFixture fixture({}, 4);
  TDialogAnswerer answers;
  TDatabase& db = fixture.Server().Database();
  db.Exec(QStringLiteral("DELETE FROM T_AWOKECHECKOUT"));
  CurrentShopID = QStringLiteral("001");
  TAwokeCheckoutForm form;
  form.Poll();
  EXPECT_TRUE(form.isHidden());
  form.OpenRequest();  // an empty list opens nothing
  EXPECT_TRUE(answers.Texts().isEmpty());

  db.Exec(QStringLiteral("INSERT INTO T_AWOKECHECKOUT (F_ID, F_SHOPID, F_DATETIME, F_ROOMID, F_RECEIVEID, F_REMARK) VALUES "
                         "('A1', '001', '2024-05-10 20:00:00', '101', 'R1', '买单'), "
                         "('A2', '001', '2024-05-10 20:01:00', '102', 'R2', ''), "
                         "('A3', '001', '2024-05-10 19:00:00', '103', 'R3', ''), "
                         "('A4', '002', '2024-05-10 20:00:00', '104', 'R4', '')"));
  db.Exec(QStringLiteral("UPDATE T_AWOKECHECKOUT SET F_CHECKOUTID = 'C1' WHERE F_ID = 'A3'"));
  form.Poll();
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.cdsAwokeCheckout->RecordCount(), 2);
  SaveScreenshot(&form, QStringLiteral("awoke_checkout_form"));

  // Without the cashier the double click says so; with it the bill opens.
  ModuleRegistry().Empty<TRoomBoardCashier>();
  answers.Answer(ID::OK);
  form.OpenRequest();
  EXPECT_EQ(answers.Last().text, NotAvailableText);
  QString opened;
  ModuleRegistry().Refill<TRoomBoardCashier>().OpenCashForm = [&](const QString& aReceiveID, const QString&,
                                                                  const QString&) { opened = aReceiveID; };
  form.cdsAwokeCheckout->First();
  form.OpenRequest();
  EXPECT_EQ(opened, QStringLiteral("R1"));

  form.pmmiCancelRecord->trigger();
  EXPECT_EQ(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM T_AWOKECHECKOUT WHERE F_ID = 'A1'"), {}).toInt(), 0);
  EXPECT_TRUE(form.isVisible());
  form.pmmiCancelRecord->trigger();
  EXPECT_TRUE(form.isHidden());
  EXPECT_EQ(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM T_AWOKECHECKOUT"), {}).toInt(), 2);
  ModuleRegistry().Empty<TRoomBoardCashier>();
  CurrentShopID.clear();
}

// The grid's column widths go to "GridIni\AwokeCheckoutToCash.Ini" as the
// window goes and come back with the next one.
TEST(AwokeCheckoutFormTest, TheGridLayoutIsKeptInItsFile) {
  TProxyFixture fixture({}, 4);
  TDialogAnswerer answers;
  CurrentShopID = QStringLiteral("001");
  {
    TAwokeCheckoutForm form;
    form.Poll();
    form.grdAwokeCheckout->setColumnWidth(1, 173);
  }
  TAwokeCheckoutForm form;
  form.Poll();
  EXPECT_EQ(form.grdAwokeCheckout->columnWidth(1), 173);
  EXPECT_TRUE(answers.Texts().isEmpty());
}

}  // namespace
