// The card change log: its default period from the business day, the list
// of a period and shop with the calculated balances, and the window on the
// design screen; the list on SQLite and on PostgreSQL.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include "checkout/cash_print_behavior.h"
#include "devices/device_services.h"
#include "foundation/app_path.h"
#include "foundation/grid_column_filter.h"
#include "foundation/grid_menu_pool.h"
#include "foundation/module_registry.h"
#include "foundation/system_parameter.h"
#include "members/forms/member_form_parts.h"
#include "platform/ini_file.h"
#include "reportengine/report.h"
#include "tests/support/cloud_login.h"
#include "tests/support/cloud_peer.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/test_paths.h"

#include "members/card_change_log.h"
#include "members/forms/card_change_form.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "tests/members/members_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/window_fit.h"

namespace {

// Seeds change rows for cards and shops and follows them into the calculated list, the window with
// its footer, the column chooser, the camera command and the printed receipt. The bodies declared
// as members run once per database through two fixtures, so both must meet the same expectations.
// A list gets its calculated columns first and its rows second, and the money figures there follow
// from the seeded amounts. The later tests change process-wide state, such as shop settings,
// application path, printer source and module registry, and put it back at their end.
class CardChangeLogs : public MembersTest {
 protected:
  // The base SetUp comes first because the Sql below needs its database.
  void SetUp() override {
    MembersTest::SetUp();
    // Every position of the rights text gets '6'; the camera step later swaps in '0' to see a
    // refusal.
    UserPopedom = QString(400, u'6');
    const QString day = QDate::currentDate().toString(Q("yyyy-MM-dd"));
    // Rows left by an earlier run go first so the fixed ids 9101 to 9103 can be inserted again.
    // arg() fills both %1 marks with today and leaves 'MT%' alone, as no digit follows that
    // percent sign. Row 9103 dates from 2001, so a list of today must leave it out.
    Sql(Q("DELETE FROM T_CARDCHANGELOG WHERE F_CLIENTID LIKE 'MT%';"
          "INSERT INTO T_CARDCHANGELOG (F_AUTOID, F_CLIENTID, F_NEWCLIENTID, F_DATETIME, F_TYPE, F_USERID, F_OLDNAME, "
          "F_NEWNAME, F_CURSHOPID, F_MONEY, F_OLDCANCOSTMONEY, F_CLIENTCANCOSTMONEY, F_ISOLDSTOP) VALUES "
          "(9101, 'MT-C1', 'MT-C2', '%1 09:30:00', '转卡', '管理员', '转出人', '转入人', '001', 40, 100, 90, 1),"
          "(9102, 'MT-C3', 'MT-C4', '%1 10:00:00', '换卡', '管理员', '换卡人', '换卡人', '002', 0, 50, 50, 0),"
          "(9103, 'MT-C5', 'MT-C6', '2001-01-01 10:00:00', '换卡', '管理员', '旧人', '旧人', '001', 0, 5, 5, 0);")
            .arg(day));
  }
  // The rows go while the base fixture's database is still up, hence before the base TearDown.
  void TearDown() override {
    Sql(Q("DELETE FROM T_CARDCHANGELOG WHERE F_CLIENTID LIKE 'MT%';"));
    MembersTest::TearDown();
  }
 protected:
  // Walked on SQLite and on PostgreSQL.
  void ListOfPeriodAndShops();
  void WindowOnTheDesignScreen();
};
using CardChangeLogsOnPostgres = MemberServerOnPostgres<CardChangeLogs>;

// The current time is handed in as the third argument, so the results don't depend on the day the
// test runs. The first two arguments are the start and end times of the business day.
TEST(CardChangePeriod, FromTheBusinessDay) {
  // A day across midnight, just after it: still the day before.
  CardChangeLog::TPeriod p = CardChangeLog::DefaultPeriod(Q("10:00:00"), Q("02:00:00"), QDateTime(QDate(2024, 3, 15), QTime(1, 0)));
  // At 01:00 on 15 March the 10:00 to 02:00 day of 14 March is still running: the period starts a
  // month before that day and ends on the 15th at 02:00.
  EXPECT_EQ(p.Start, Q("2024-02-14 10:00:00"));
  EXPECT_EQ(p.End, Q("2024-03-15 02:00:00"));
  // By 11:00 the day of 15 March has begun, so both ends move on by one date and the end falls on
  // the 16th.
  p = CardChangeLog::DefaultPeriod(Q("10:00:00"), Q("02:00:00"), QDateTime(QDate(2024, 3, 15), QTime(11, 0)));
  EXPECT_EQ(p.Start, Q("2024-02-15 10:00:00"));
  EXPECT_EQ(p.End, Q("2024-03-16 02:00:00"));
  // With 08:00 to 23:00 the day doesn't cross midnight, so 01:00 counts as 15 March although the
  // shop isn't open yet.
  p = CardChangeLog::DefaultPeriod(Q("08:00:00"), Q("23:00:00"), QDateTime(QDate(2024, 3, 15), QTime(1, 0)));
  EXPECT_EQ(p.Start, Q("2024-02-15 08:00:00"));
  EXPECT_EQ(p.End, Q("2024-03-15 23:00:00"));
}

void CardChangeLogs::ListOfPeriodAndShops() {
  const QString day = QDate::currentDate().toString(Q("yyyy-MM-dd"));
  TClientDataSet list;
  CardChangeLog::AddCalcFields(list);
  // The shops go in as an SQL list with the quotes already in the text; the bounds are texts that
  // take in the whole of today.
  CardChangeLog::Load(day + Q(" 00:00:00"), day + Q(" 23:59:59"), Q("'001','002'"), list);
  int ours = 0;
  for (list.First(); !list.Eof(); list.Next()) {
    const QString id = list.FieldByName(Q("F_CLIENTID"))->AsString();
    // The table may hold other rows of today, so those without the MT- prefix are passed over and
    // don't disturb the count.
    if (!id.startsWith(Q("MT-"))) continue;
    ++ours;
    if (id == Q("MT-C1")) {
      // Row 9101 moved 40: the old card's 100 less 40 gives 60, and the new card's 90 less 40
      // gives 50 before the change.
      EXPECT_EQ(list.FieldByName(Q("F_NOLDCANCOSTMONEY"))->AsCurrency(), Currency(60));
      EXPECT_EQ(list.FieldByName(Q("F_PNEWCANCOSTMONEY"))->AsCurrency(), Currency(50));
      EXPECT_EQ(list.FieldByName(Q("F_ISSTOPFLAG"))->AsString(), QStringLiteral(u"√"));
    } else {
      // F_ISOLDSTOP is 0 on 9102, which shows as an empty text and not as a cross or a zero.
      EXPECT_EQ(list.FieldByName(Q("F_ISSTOPFLAG"))->AsString(), QString());
    }
  }
  // Rows 9101 and 9102 count; 9103 belongs to shop 001 too but falls outside the period.
  EXPECT_EQ(ours, 2);
  TClientDataSet one;
  CardChangeLog::AddCalcFields(one);
  CardChangeLog::Load(day + Q(" 00:00:00"), day + Q(" 23:59:59"), Q("'002'"), one);
  int second = 0;
  for (one.First(); !one.Eof(); one.Next())
    if (one.FieldByName(Q("F_CLIENTID"))->AsString().startsWith(Q("MT-"))) ++second;
  // Only 9102 was changed in shop 002.
  EXPECT_EQ(second, 1);
}
TEST_F(CardChangeLogs, ListOfPeriodAndShops) { ListOfPeriodAndShops(); }
TEST_F(CardChangeLogsOnPostgres, ListOfPeriodAndShops) { ListOfPeriodAndShops(); }

void CardChangeLogs::WindowOnTheDesignScreen() {
  TCardChangeForm form;
  const QDate today = QDate::currentDate();
  // The third argument is a further SQL condition; it leaves the one row whose money of 40 the
  // footer has to show.
  form.ShowRecords(QDateTime(today, QTime(0, 0)), QDateTime(today, QTime(23, 59, 59)), Q("F_CLIENTID = 'MT-C1'"));
  EXPECT_EQ(form.List().RecordCount(), 1);
  // The footer counts the rows shown and sums their money.
  EXPECT_EQ(form.lblFooter->text(), Q("合计:1    金额:40"));
  form.show();
  // The fit is measured after show(). The second call runs only on a failure, to print what didn't
  // fit.
  EXPECT_TRUE(FitProblems(&form, false).isEmpty()) << FitProblems(&form, false).join(u'\n').toStdString();
  EXPECT_FALSE(SaveScreenshot(&form, Q("card_change_log")).isEmpty());
}
TEST_F(CardChangeLogs, WindowOnTheDesignScreen) { WindowOnTheDesignScreen(); }
TEST_F(CardChangeLogsOnPostgres, WindowOnTheDesignScreen) { WindowOnTheDesignScreen(); }

// The popup's commands: the column chooser, the remembered reminder box,
// the camera on the list (right 273) and the visual-card receipt on its
// printer with the printer chosen before coming back.
TEST_F(CardChangeLogs, ColumnsReminderCameraAndVisualCardReceipt) {
  QTemporaryDir dir;
  // From here System.ini and the Report folder are looked up in the temporary directory, so the
  // template and the printer setting must be put there before the window is used.
  SetWexoAppPath(dir.path());
  QDir(dir.path()).mkpath(Q("Report"));
  ASSERT_TRUE(QFile::copy(TestReportDir() + Q("/ViewCardChange.frf"), dir.filePath(Q("Report/ViewCardChange.frf"))));
  TIniFile(dir.filePath(Q("System.ini"))).WriteString(Q("Printer"), Q("ViewCard"), Q("可视卡机"));
  // Two functions stand in for the system's printers: the first lists the names, the second gives
  // the default. P1 thereby has index 0 and the card printer index 1.
  TPrinterSelection::SetPrinterSource([] { return QStringList{Q("P1"), Q("可视卡机")}; }, [] { return Q("P1"); });
  const bool viewCard = ShopParameter.IsUseViewCard;
  ShopParameter.IsUseViewCard = true;
  {
    TCardChangeForm form;
    const QDate today = QDate::currentDate();
    form.ShowRecords(QDateTime(today, QTime(0, 0)), QDateTime(today, QTime(23, 59, 59)), Q("F_CLIENTID = 'MT-C1'"));
    form.show();
    form.bbtnSetUp->click();
    ASSERT_TRUE(form.pnlSetup->isVisible());
    // One box per grid column, in column order, which lets index 3 below stand for the same column
    // in both. The assertion also guards that indexing.
    ASSERT_EQ(int(form.pnlSetup->Checks.size()), form.cxgrdCardChange->model()->columnCount());
    EXPECT_EQ(form.pnlSetup->Checks[3]->text(), Q("原持卡人姓名"));
    form.pnlSetup->Checks[3]->setChecked(false);
    form.pnlSetup->Apply();
    EXPECT_TRUE(form.cxgrdCardChange->isColumnHidden(3));
    EXPECT_FALSE(form.pnlSetup->isVisible());
    // The tick has to outlive this window: the second one, made at the end under the same
    // application path, must start with it.
    form.cbCardChange->setChecked(true);
    // The grid's column filter goes to the list (prints and exports follow it).
    form.ShowRecords(QDateTime(today, QTime(0, 0)), QDateTime(today, QTime(23, 59, 59)), QString());
    TGridColumnFilter* filter = TGridColumnFilter::Of(form.cxgrdCardChange);
    ASSERT_NE(filter, nullptr);
    filter->SetColumnValues(Q("F_TYPE"), {Q("换卡")});
    int replacements = 0;
    for (form.List().First(); !form.List().Eof(); form.List().Next()) {
      EXPECT_EQ(form.List().FieldByName(Q("F_TYPE"))->AsString(), Q("换卡"));
      ++replacements;
    }
    // Row 9102 is certain to be there; other replacements of today may be listed as well, so the
    // count has no upper bound.
    EXPECT_GE(replacements, 1);
    // Without clearing, the filter on 换卡 would hide 9101, which is a 转卡 row and the one the camera
    // and receipt steps need.
    filter->Clear();
    form.ShowRecords(QDateTime(today, QTime(0, 0)), QDateTime(today, QTime(23, 59, 59)), Q("F_CLIENTID = 'MT-C1'"));

    int type = 0;
    QString key;
    ModuleRegistry().Refill<TCaptureViewer>().SetData = [&](QWidget*, TClientDataSet* aRows, const QString& aKey, int aType) {
      type = aType;
      key = aKey + u'/' + aRows->FieldByName(Q("F_AUTOID"))->AsString();
    };
    form.ShowCamera();
    EXPECT_EQ(type, 2);
    // The viewer gets the name of the key field and the rows standing on the chosen record;
    // together they identify change 9101.
    EXPECT_EQ(key, Q("F_AUTOID/9101"));
    UserPopedom = QString(400, u'0');
    TDialogAnswerer boxes;
    boxes.Answer(ID::OK);
    // Back to 0, so that a viewer called in spite of the missing right would show up as 2.
    type = 0;
    form.ShowCamera();
    EXPECT_EQ(type, 0);
    EXPECT_TRUE(boxes.Texts().last().contains(Q("没有"))) << boxes.Texts().last().toStdString();
    ModuleRegistry().Empty<TCaptureViewer>();

    QStringList printed;
    // The report comes here in place of the preview. Each one adds two entries, printer and first
    // page text, so a size of 2 means one report was made.
    form.PreviewOutput = [&](TReport& aReport) {
      aReport.Prepare();
      printed << aReport.PrinterName << aReport.Prepare().PageTexts(0).join(u'|');
    };
    // P1 is chosen beforehand. The receipt must go to the printer named in System.ini, and
    // afterwards index 0 must be the choice again.
    TPrinterSelection::SetPrinterIndex(0);
    form.ReprintViewCardChange();
    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(printed[0], Q("可视卡机"));
    EXPECT_TRUE(printed[1].contains(Q("转卡票据"))) << printed[1].toStdString();
    EXPECT_EQ(TPrinterSelection::PrinterIndex(), 0);
  }
  {
    TCardChangeForm again;
    EXPECT_TRUE(again.cbCardChange->isChecked());
  }
  // These settings outlive the test, so later tests would inherit them if they weren't put back.
  ShopParameter.IsUseViewCard = viewCard;
  TPrinterSelection::SetPrinterSource({}, {});
  SetWexoAppPath(QString());
}

// The cloud member service's changes fill the list with its calculated
// columns.
TEST_F(CardChangeLogs, CloudPathListsTheCloudsChanges) {
  // The whole parameter set is copied, as switching to the cloud service changes the shop's
  // settings.
  const TShopWorkerQueueParameter shop = ShopParameter;
  TCloudPeer cloud;
  const TCloudShopOnServer cloudShop = UseCloudMemberService(cloud);
  // The row is put on the peer before the window is made, since the window loads its list by
  // itself without a ShowRecords call.
  cloud.Put(Q("cardChanges"), QJsonObject{{"autoid", 77}, {"clientid", "K-C1"}, {"newclientid", "K-C2"}, {"type", "转卡"},
                                           {"money", 30}, {"oldcancostmoney", 100}, {"clientcancostmoney", 80},
                                           {"isoldstop", 1}, {"datetime", "2026-12-01T10:00:00"}});
  {
    TCardChangeForm form;
    TClientDataSet& list = form.List();
    ASSERT_EQ(list.RecordCount(), 1);
    EXPECT_EQ(list.FieldByName(Q("F_NEWCLIENTID"))->AsString(), Q("K-C2"));
    // The same sums as for local rows: 100 less 30 is 70, and 80 less 30 is 50.
    EXPECT_EQ(list.FieldByName(Q("F_NOLDCANCOSTMONEY"))->AsCurrency(), Currency(70));
    EXPECT_EQ(list.FieldByName(Q("F_PNEWCANCOSTMONEY"))->AsCurrency(), Currency(50));
    EXPECT_EQ(list.FieldByName(Q("F_ISSTOPFLAG"))->AsString(), QStringLiteral(u"√"));
    EXPECT_TRUE(form.bbtnRefresh->isEnabled());
  }
  // Token and shop settings are shared by the process; they are reset after the window that used
  // them is gone.
  ResetQuornaToken();
  ShopParameter = shop;
}

}  // namespace
