// The online reservation reminder against the in-process server: the poll
// runs in a task, three waiting reservations show the window with the
// count 3, none hides it, and a poll does not start while one runs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QTimer>

#include "appserver/database.h"
#include "foundation/app_info.h"
#include "mainwindow/http_destine_notice_form.h"
#include "mainwindow/task_bar_place.h"
#include "platform/client_data_set.h"
#include "tests/support/proxy_fixture.h"
#include "tests/support/screenshot.h"

namespace {

void WaitForPoll(THttpDestineNoticeForm& aForm) {
  while (!aForm.IsReLoadData()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
}

TEST(HttpDestineNoticeFormTest, WaitingReservationsShowTheWindowAndNoneHidesIt) {
  TProxyFixture fixture({}, 4);
  TDatabase& db = fixture.Server().Database();
  db.Exec(QStringLiteral("DELETE FROM T_HTTPDESTINE"));
  for (int i = 1; i <= 4; ++i)
    db.Exec(QStringLiteral("INSERT INTO T_HTTPDESTINE (TRADENO, CODE, SHOPID, ORDERDATETIME, DESTINETIME, CLIENTID, CLIENTNAME, "
                           "MOVETEL, STATE, AMOUNT) VALUES (?, ?, '001', '2024-05-10 18:00:00', '2024-05-10 21:30:00', 'M1', "
                           "'张三', '13800000000', ?, 2)"),
            {QStringLiteral("T%1").arg(i), QStringLiteral("C%1").arg(i), i == 4 ? 1 : 0});
  CurrentShopID = QStringLiteral("001");
  THttpDestineNoticeForm form;
  EXPECT_TRUE(form.IsReLoadData());
  form.CheckHttpDestine(0);  // one poll, no timer
  EXPECT_FALSE(form.IsReLoadData());
  form.PollDestines();  // refused while one runs
  WaitForPoll(form);
  EXPECT_FALSE(form.tmrHttpDestine->isActive());
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.cdsHttpDestineInfo->RecordCount(), 3);
  EXPECT_EQ(form.lblCount->text(), QStringLiteral(u"合计:3"));
  SaveScreenshot(&form, QStringLiteral("http_destine_notice_form"));

  db.Exec(QStringLiteral("UPDATE T_HTTPDESTINE SET STATE = 1"));
  form.PollDestines();
  WaitForPoll(form);
  EXPECT_TRUE(form.isHidden());
  CurrentShopID.clear();
}

TEST(HttpDestineNoticeFormTest, PopUpsSitInTheLowerRightCornerAboveTheTaskBar) {
  const QRect screen(0, 0, 1024, 768);
  const QSize window(560, 220);
  const struct {
    QRect Available, Bar;
    QPoint Place;
  } cases[] = {
      {QRect(0, 0, 1024, 728), QRect(0, 728, 1024, 40), QPoint(464, 508)},  // bar at the bottom
      {QRect(0, 30, 1024, 738), QRect(0, 0, 1024, 30), QPoint(464, 518)},   // at the top: its height counts
      {QRect(60, 0, 964, 768), QRect(0, 0, 60, 768), QPoint(464, 548)},     // at a side: on the display
      {screen, QRect(), QPoint(464, 548)},                                 // none
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TaskBarRect(screen, c.Available), c.Bar);
    EXPECT_EQ(TaskBarCornerPlace(screen, TaskBarRect(screen, c.Available), window), c.Place);
  }
  // A second display right of the first counts from its own corner.
  EXPECT_EQ(TaskBarCornerPlace(QRect(1024, 0, 800, 600), QRect(1024, 560, 800, 40), window), QPoint(1264, 340));

  // The reservation window goes back to its place whenever it is shown.
  THttpDestineNoticeForm form;
  const QPoint place = form.pos();
  form.move(place - QPoint(100, 100));
  form.show();
  EXPECT_EQ(form.pos(), place);
}

}  // namespace
