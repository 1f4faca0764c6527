// The reservation alert: timed out and arriving counts to the second, the
// reminder sent once per reservation and remembered across a restart the
// same day, an empty template marking without sending, and the window.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QLabel>
#include <QRegion>
#include <QTemporaryDir>

#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/system_parameter.h"
#include "members/destine_warn.h"
#include "members/forms/destine_warn_form.h"
#include "platform/client_data_set.h"
#include "platform/ini_file.h"
#include "proxies/frontdesk/destine_rule_client.h"
#include "tests/members/members_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/window_fit.h"

namespace {

// Checks the reservation alert against four rows on one fixed day, with the clock passed in
// through Recount, so the results don't depend on when the test runs. Make builds a TDestineWarn
// whose sender appends to a TSent instead of messaging, then loads the day's rows through the rule
// client. Each Recount moves the counts and may add sent lines. The window test feeds the same
// rows to the form's own TDestineWarn.
class DestineWarnings : public MembersTest {
 protected:
  void SetUp() override {
    MembersTest::SetUp();
    ASSERT_TRUE(FDir.isValid());
    SetWexoAppPath(FDir.path());
    // ShopParameter is shared by the whole process, so the old preset is kept here and put back in
    // TearDown.
    FMinutes = ShopParameter.DestinePresetMinutes;
    ShopParameter.DestinePresetMinutes = 30;
    // The leading DELETE lets the insert succeed after an aborted run. The rows differ on purpose:
    // MTD1 has a member and ends at 14:00, MTD2 has a number but no member, MTD3 is cancelled, and
    // MTD4 has no number.
    Sql(Q("DELETE FROM T_DESTINE WHERE F_ID LIKE 'MTD%';"
          "INSERT INTO T_DESTINE (F_ID, F_NAME, F_SURETEL, F_STATE, F_SHOPID, F_CLIENTID, F_ROOMID, F_STARTDATETIME, "
          "F_ENDDATETIME) VALUES "
          "('MTD1', '过时', '13900000001', '正常', '001', 'M1', 'R1', '2030-05-01 12:00:00', '2030-05-01 14:00:00'),"
          "('MTD2', '客人', '13900000002', '正常', '001', '', 'R2', '2030-05-01 15:00:00', '2030-05-01 16:00:00'),"
          "('MTD3', '取消', '13900000003', '取消', '001', '', 'R3', '2030-05-01 15:00:00', '2030-05-01 16:00:00'),"
          "('MTD4', '无号', '', '正常', '001', '', 'R4', '2030-05-01 15:10:00', '2030-05-01 16:00:00');"));
  }
  void TearDown() override {
    Sql(Q("DELETE FROM T_DESTINE WHERE F_ID LIKE 'MTD%';"));
    ShopParameter.DestinePresetMinutes = FMinutes;
    SetWexoAppPath(QString());
    MembersTest::TearDown();
  }
  struct TSent {
    QStringList Lines;
  };
  // The sender keeps a reference to aSent, so aSent must outlive the returned object. The date
  // given is today's, while the reservations lie in 2030.
  std::unique_ptr<TDestineWarn> Make(const TDestineWarnSettings& aSettings, TSent& aSent) {
    auto w = std::make_unique<TDestineWarn>(aSettings, QDate::currentDate(), [&aSent](const QString& n, const QString& t) {
      aSent.Lines << n + u'|' + t;
    });
    w->Destine().SetData(TDestineRuleClient().GetOneDayAllDestineData(Q("2030-05-01 00:00:00"), Q("2030-05-01 23:59:59"), Q("001")));
    return w;
  }
  static QDateTime At(const char* aTime) { return QDateTime(QDate(2030, 5, 1), QTime::fromString(QLatin1String(aTime), Q("HH:mm:ss"))); }
  QTemporaryDir FDir;
  int FMinutes = 0;
};

TEST_F(DestineWarnings, CountsToTheSecondAndSendsOncePerReservation) {
  TDestineWarnSettings s;
  s.IsUnClientNotComeDestine = true;
  s.UnClientMinute = 60;
  s.UnClientNotComeDestineMsg = Q("[姓名]您好,[房间]已为您预留");
  TSent sent;
  auto w = Make(s, sent);
  // MTD2 starts exactly 60 minutes on, which equals UnClientMinute, so its reminder goes out now.
  // The total of 4 includes the cancelled row.
  w->Recount(At("14:00:00"));
  EXPECT_EQ(w->TimedOut(), 0);  // kept until 14:00: not yet later
  EXPECT_EQ(w->Total(), 4);
  EXPECT_EQ(sent.Lines, QStringList{QStringLiteral(u"13900000002|客人您好,R2已为您预留")});
  // 15:00 is 30 minutes 30 seconds away; only whole minutes count, so 30 meets the preset of 30.
  w->Recount(At("14:29:30"));
  EXPECT_EQ(w->TimedOut(), 1);
  EXPECT_EQ(w->BeCome(), 1);  // 15:00; 15:10 is 40 minutes on
  w->Recount(At("14:29:00"));
  EXPECT_EQ(w->BeCome(), 0) << "31 whole minutes before 15:00";
  w->Recount(At("14:45:00"));
  EXPECT_EQ(w->BeCome(), 2) << "the one without a number counts, unmessaged";
  EXPECT_EQ(sent.Lines.size(), 1);
  // A restart the same day reads the sent list.
  EXPECT_TRUE(QFile::exists(TDestineWarn::SentListFile(QDate::currentDate())));
  TSent again;
  auto restarted = Make(s, again);
  // 14:30 lies inside MTD2's reminder window again, so silence here comes from the stored list and
  // not from the clock.
  restarted->Recount(At("14:30:00"));
  EXPECT_TRUE(again.Lines.isEmpty());
  // The member reservation is not messaged while the member setting is off;
  // an empty template marks without sending.
  QFile::remove(TDestineWarn::SentListFile(QDate::currentDate()));
  TDestineWarnSettings quiet;
  quiet.IsClientNotComeDestine = true;
  quiet.ClientMinute = 600;
  TSent none;
  auto marks = Make(quiet, none);
  marks->Recount(At("13:00:00"));
  EXPECT_TRUE(none.Lines.isEmpty());
  EXPECT_EQ(marks->Sent().RecordCount(), 1);
  // The text is filled from the dataset's current row, which is MTD1 at this point.
  EXPECT_EQ(TDestineWarn::MessageText(Q("[卡号]/[姓名]/[房间]"), marks->Destine()), Q("M1/过时/R1"));
}

TEST_F(DestineWarnings, AlertWindowTogglesAndOpensThePages) {
  // The handler installed below holds a reference to this vector, so the saved handler has to be
  // restored before the test ends.
  std::vector<int> pages;
  auto saved = TDestineWarnFrom::OpenDestine();
  TDestineWarnFrom::OpenDestine() = [&pages](QWidget*, int aPage) { pages.push_back(aPage); };
  TDestineWarnFrom::ToggleDestineWarnForm();
  TDestineWarnFrom* alert = TDestineWarnFrom::Instance();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->Timer1->interval(), 30000);
  EXPECT_TRUE(alert->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(alert->windowFlags() & Qt::FramelessWindowHint);
  // White is left out of its shape (the corners); any drag is taken as a copy.
  EXPECT_FALSE(alert->mask().contains(QPoint(0, 0)));
  EXPECT_TRUE(alert->mask().contains(QPoint(60, 20)));
  EXPECT_TRUE(alert->acceptDrops());
  alert->Warn().Destine().SetData(
      TDestineRuleClient().GetOneDayAllDestineData(Q("2030-05-01 00:00:00"), Q("2030-05-01 23:59:59"), Q("001")));
  // At 14:40 MTD1 is over, and the starts at 15:00 and 15:10 are 20 and 30 minutes away, giving 1
  // timed out and 2 arriving. The labels are then set by hand instead of waiting for the 30-second
  // timer.
  alert->Warn().Recount(QDateTime(QDate(2030, 5, 1), QTime(14, 40)));
  alert->lblTimeOut->setText(QStringLiteral(u"超时:%1").arg(alert->Warn().TimedOut()));
  alert->lblBeCome->setText(QStringLiteral(u"将到:%1").arg(alert->Warn().BeCome()));
  alert->lblTotal->setText(QString::number(alert->Warn().Total()));
  alert->show();
  EXPECT_EQ(FitProblems(alert, false), QStringList());
  SaveScreenshot(alert, Q("destine_alert"));
  alert->OpenPage(3);
  alert->OpenPage(4);
  EXPECT_EQ(pages, (std::vector<int>{3, 4}));
  EXPECT_TRUE(alert->isVisible());
  TDestineWarnFrom::ToggleDestineWarnForm();
  // The closed window is destroyed by a deferred delete, which has to be delivered by hand because
  // no event loop runs here.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(TDestineWarnFrom::Instance(), nullptr);
  TDestineWarnFrom::OpenDestine() = saved;
}

}  // namespace
