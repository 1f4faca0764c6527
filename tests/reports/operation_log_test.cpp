// The operation logs over the in-process server: logins of the period and
// shops, temporary grants and their deletion by right 193 (seen alike by a
// second workstation), the print log's documents and prints with its end
// date included and its detail filter, the line moves of the shown shops,
// and the log viewer's download window.
#include <gtest/gtest.h>

#include <QDateTimeEdit>
#include <QLabel>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>

#include "foundation/data_set_model.h"
#include "foundation/module_registry.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "appserver/rules/reports/deleted_data.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "proxies/members/report_print_rule_client.h"
#include "reports/deleted_data_log_form.h"
#include "reports/room_log_forms.h"
#include "pay/orders/wexo_pay_library.h"
#include <QTabWidget>
#include "reports/operation_log_forms.h"
#include "reports/reports_module.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/window_fit.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/window_keys.h"

namespace {

// The test bodies are protected members, so that the SQLite and the PostgreSQL suite run the same
// steps. The seed goes in once per suite, not per test: the rows are chosen so that a period or a
// shop filter has something to leave out, and a changed time or shop below shifts the expected
// lists of the test that reads that table.
class OperationLog : public ReportWorkstationTest {
 protected:
  // The base set-up comes first, since the inserts need the database it starts for the given
  // dialect.
  static void SetUpSuiteOn(TSqlDialect::Kind aKind) {
    ReportServerTest::SetUpTestSuiteOn(aKind);
    // 李四's login falls on the very second that the login test takes as its end, so it shows that
    // the end is included. 王五's is an hour later and in the other shop.
    const struct {
      const char *user, *at, *shop;
    } logins[] = {{"张三", "2024-05-01 09:00:00", "001"}, {"李四", "2024-05-02 09:00:00", "001"},
                  {"王五", "2024-05-02 10:00:00", "002"}};
    for (const auto& l : logins)
      Sql("INSERT INTO T_LOGINLOG (F_USERNAME, F_OPERATION, F_DATETIME, F_SHOPID) VALUES (?, '登录', ?, ?)",
          {QString::fromUtf8(l.user), Time(l.at), l.shop});
    // For a period of 1 May in shop 001, TA1 stays, TA2 drops out by its shop alone and TA3 by its
    // date alone.
    const struct {
      const char *id, *at, *shop;
    } grants[] = {{"TA1", "2024-05-01 12:00:00", "001"}, {"TA2", "2024-05-01 13:00:00", "002"},
                  {"TA3", "2024-05-03 12:00:00", "001"}};
    for (const auto& g : grants)
      Sql("INSERT INTO T_TEMPACCREDIT (F_ID, F_DATETIME, F_SHOPID, F_USERID, F_USERNAME, F_POPEDOMNAME) "
          "VALUES (?, ?, ?, '收银员', '经理', '打折')",
          {g.id, Time(g.at), g.shop});
    // CL1 and CL2 lie at noon on the two days asked for, CL2 in the other shop; CL3 comes two days
    // later.
    const struct {
      const char *id, *at, *shop;
    } moves[] = {{"CL1", "2024-05-01 12:00:00", "001"}, {"CL2", "2024-05-02 12:00:00", "002"},
                 {"CL3", "2024-05-04 12:00:00", "001"}};
    for (const auto& m : moves)
      Sql("INSERT INTO T_CONSUMECHANGELOG (F_ID, F_SHOPID, F_DATETIME, F_CONSUMEID, F_OLDRECEIVEID, F_NEWRECEIVEID, F_TYPE) "
          "VALUES (?, ?, ?, 'L1', 'R1', 'R2', '转单')",
          {m.id, m.shop, Time(m.at)});
    // PL0 and PL3 lie on the days the upgrade test asks for but outside its hours, 10:00 to 10:00.
    // Widened to whole days, the query would return four rows instead of two.
    const struct {
      const char *id, *at, *shop;
    } upgrades[] = {{"PL0", "2024-05-01 08:00:00", "001"}, {"PL1", "2024-05-01 12:00:00", "001"},
                    {"PL2", "2024-05-02 09:00:00", "002"}, {"PL3", "2024-05-02 11:00:00", "001"}};
    for (const auto& u : upgrades)
      Sql("INSERT INTO T_PROMOTELOG (F_ID, F_CLIENTID, F_DATETIME, F_SHOPID, F_OLDCARDID, F_NEWCARDID, F_USERID, F_ISAUTO) "
          "VALUES (?, 'M001', ?, ?, 'K1', 'K2', '管理员', 1)",
          {u.id, Time(u.at), u.shop});
  }
  static void SetUpTestSuite() { SetUpSuiteOn(TSqlDialect::Kind::SQLite); }
  // Values come in the dataset's own order, so a comparison checks the sorting as well as the
  // content. The walk moves the cursor to the end: call First() again before reading a field of
  // the first row.
  static QStringList Ids(TClientDataSet& d, const char* aField = "F_ID") {
    QStringList ids;
    for (d.First(); !d.Eof(); d.Next()) ids << d.FieldByName(QString::fromLatin1(aField))->AsString();
    return ids;
  }
  // Walked on SQLite and on PostgreSQL.
  void LoginsOfThePeriodAndShopsFromThreeMonthsBack();
  void GrantsGoOnlyWithRight193AndOnlyThoseOfThePeriodAndShops();
  void PrintLogCoversTheEndDayAndFiltersPrintsByDocument();
  void LineMovesOfTheShownShopsByDate();
  void CardUpgradesOfThePeriodWithTheMembersNameAndMobile();
  void DeletedCheckoutInFourListsWithoutTheBillsPassword();
  void RoomLogOfThePickedBusinessDayAndTheBillLookup();
  void PayOrdersThroughThePayLibraryWithTheirStateNames();
};

// A suite of its own with its own seeding. Its SetUpTestSuite hides the base's, and GoogleTest
// calls the one it finds through the fixture class named in TEST_F.
class OperationLogOnPostgres : public OperationLog {
 protected:
  static void SetUpTestSuite() { SetUpSuiteOn(TSqlDialect::Kind::PostgreSQL); }
};

// Takes the default period first, then a fixed one, then the column widths within one window and
// across two, and last the Enter key in the two date boxes.
void OperationLog::LoginsOfThePeriodAndShopsFromThreeMonthsBack() {
  TReportWindow w(LoginLogDefinition(), nullptr);
  // Three months back at the same time of day.
  const QDateTime start = w.dbdtehStart->dateTime(), end = w.dbdtehEnd->dateTime();
  // Counted back from the end because addMonths clamps to the length of the month: three months
  // before 31 May is 28 or 29 February, while three months after 28 February is 28 May. Counting
  // forward from the start would fail on such days.
  EXPECT_EQ(start.date(), end.date().addMonths(-3));
  EXPECT_EQ(start.time().hour(), end.time().hour());
  w.dbdtehStart->setDateTime(QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
  w.dbdtehEnd->setDateTime(QDateTime(QDate(2024, 5, 2), QTime(9, 0)));
  w.LoadReport();
  EXPECT_EQ(Ids(*w.DataSet(), "F_USERNAME"), (QStringList{QStringLiteral("张三"), QStringLiteral("李四")}));
  // The login's moment is shown whole; a width set by hand stays for the
  // next query.
  const QModelIndex at = w.cxGrid->model()->index(0, 2);
  // Measured in the grid's own font: the column has to be at least as wide as the text of its
  // first row.
  EXPECT_GE(w.cxGrid->columnWidth(2), w.cxGrid->fontMetrics().horizontalAdvance(at.data().toString()))
      << at.data().toString().toStdString();
  // The second LoadReport must leave this width alone; fitting the columns again at each query
  // would replace it.
  w.cxGrid->setColumnWidth(0, 171);
  w.LoadReport();
  EXPECT_EQ(w.cxGrid->columnWidth(0), 171);
  Screenshot(&w, QStringLiteral("登录日志"));
  // A grid that keeps its layout shows it again on the next opening.
  TReportDefinition kept = LoginLogDefinition();
  // The layout name is set on a copy of the definition, so the window above is untouched by it.
  kept.layout = QStringLiteral("LoginLogLayoutTest.ini");
  // Both windows run the same query, so the second one's width is read after its rows have
  // arrived, when a fresh fit could already have overwritten the stored layout.
  const auto query = [](TReportWindow& aWindow) {
    aWindow.dbdtehStart->setDateTime(QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
    aWindow.dbdtehEnd->setDateTime(QDateTime(QDate(2024, 5, 2), QTime(9, 0)));
    aWindow.LoadReport();
  };
  {
    // The enclosing block destroys this window before the second is built, so a layout written as
    // late as its closing is there to be read. 173 differs from the 171 used above, so the value
    // found cannot be the other window's.
    TReportWindow first(kept, nullptr);
    query(first);
    first.cxGrid->setColumnWidth(0, 173);
  }
  TReportWindow second(kept, nullptr);
  query(second);
  EXPECT_EQ(second.cxGrid->columnWidth(0), 173);
  // Shown before the key checks: a widget in a hidden window cannot take the keyboard focus that
  // Enter is to move on.
  w.show();
  EXPECT_TRUE(EnterMovesOnFrom(w.dbdtehStart));
  EXPECT_TRUE(EnterMovesOnFrom(w.dbdtehEnd));
}
// TEST_F derives a class from the fixture, so the call reaches the member function of the same
// name. The macro builds its class name from suite and test name together, which keeps the two
// apart.
TEST_F(OperationLog, LoginsOfThePeriodAndShopsFromThreeMonthsBack) { LoginsOfThePeriodAndShopsFromThreeMonthsBack(); }
TEST_F(OperationLogOnPostgres, LoginsOfThePeriodAndShopsFromThreeMonthsBack) { LoginsOfThePeriodAndShopsFromThreeMonthsBack(); }

// The refusal and the cancelled question come before the real deletion, because both need TA1
// still in place. Afterwards TA1 is gone from the suite's database and UserPopedom keeps the value
// that grants the right.
void OperationLog::GrantsGoOnlyWithRight193AndOnlyThoseOfThePeriodAndShops() {
  // Answers are queued before the call that raises the dialog, one for each dialog expected.
  TDialogAnswerer answers;
  TTempLoginReporTForm w;
  w.dbdtehStart->setDateTime(QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
  w.dbdtehEnd->setDateTime(QDateTime(QDate(2024, 5, 2), QTime(0, 0)));
  w.LoadReport();
  // TA2 lies within these 24 hours too and is missing only because it belongs to shop 002.
  EXPECT_EQ(Ids(*w.DataSet()), QStringList{QStringLiteral("TA1")});
  EXPECT_EQ(w.FooterText(), QStringLiteral("合计:1"));
  // Without 193: the refusal, then the list read again, unchanged.
  UserPopedom[192] = u'5';
  // Right 193 sits at index 192, as the string counts from zero. With '5' there DeleteData
  // refuses; with '6', further down, it goes on to its question.
  answers.Answer(ID::OK);
  // Written straight to the database behind the window's back. The window can show the new remark
  // only if DeleteData reads the list again even after refusing.
  Sql("UPDATE T_TEMPACCREDIT SET F_REMARK = '改' WHERE F_ID = 'TA1'");
  w.DeleteData();
  EXPECT_EQ(answers.Last().text, QStringLiteral("对不起，您没有该权限！"));
  EXPECT_EQ(w.DataSet()->FieldByName(QStringLiteral("F_REMARK"))->AsString(), QStringLiteral("改"));
  // Cancelled: nothing goes.
  UserPopedom[192] = u'6';
  // One answer is enough here: after NO there is no success message to close.
  answers.Answer(ID::NO);
  w.DeleteData();
  EXPECT_EQ(answers.Last().text, QStringLiteral("数据删除后不能恢复,确定要删除日志吗？"));
  EXPECT_EQ(w.DataSet()->RecordCount(), 1);
  // With it: the period's grant of shop 001 goes; 002's and a later one stay.
  TTempLoginReporTForm other;
  // A wider period, so this window holds TA1 and TA3. It is loaded before the deletion and still
  // has TA1 in its list until it is refreshed.
  other.dbdtehStart->setDateTime(QDateTime(QDate(2024, 4, 1), QTime(0, 0)));
  other.dbdtehEnd->setDateTime(QDateTime(QDate(2024, 6, 1), QTime(0, 0)));
  other.LoadReport();
  EXPECT_EQ(other.DataSet()->RecordCount(), 2);
  // Two dialogs follow each other, the question and then the success message, and Last() gives the
  // second.
  answers.Answer(ID::YES).Answer(ID::OK);
  w.DeleteData();
  EXPECT_EQ(answers.Last().text, QStringLiteral("删除成功!"));
  EXPECT_EQ(w.DataSet()->RecordCount(), 0);
  // Counted in the database itself, as the window's own shop and period would hide both rows
  // whether or not they survived.
  EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_TEMPACCREDIT WHERE F_ID IN ('TA2', 'TA3')")).toInt(), 2);
  // A second workstation sees the same after 刷新.
  other.bbtnRefresh->click();
  EXPECT_EQ(Ids(*other.DataSet()), QStringList{QStringLiteral("TA3")});
}
TEST_F(OperationLog, GrantsGoOnlyWithRight193AndOnlyThoseOfThePeriodAndShops) { GrantsGoOnlyWithRight193AndOnlyThoseOfThePeriodAndShops(); }
TEST_F(OperationLogOnPostgres, GrantsGoOnlyWithRight193AndOnlyThoseOfThePeriodAndShops) { GrantsGoOnlyWithRight193AndOnlyThoseOfThePeriodAndShops(); }

// The prints are logged through the proxy while the test runs, so they carry the current date and
// the whole walk is relative to today.
void OperationLog::PrintLogCoversTheEndDayAndFiltersPrintsByDocument() {
  TReportPrintRuleClient prints;
  // AddPrintLog returns how often the document has been printed so far. The second call gives 2
  // although another user prints, so the count follows the document and not the user.
  EXPECT_EQ(prints.AddPrintLog(QStringLiteral("001"), QStringLiteral("CheckOutID"), QString(), QStringLiteral("CO1"),
                               QStringLiteral("收银员")),
            1);
  EXPECT_EQ(prints.AddPrintLog(QStringLiteral("001"), QStringLiteral("CheckOutID"), QString(), QStringLiteral("CO1"),
                               QStringLiteral("经理")),
            2);
  // A document of another kind: its number is logged under SupplentID, which makes it a second row
  // in the master list.
  prints.AddPrintLog(QStringLiteral("001"), QStringLiteral("SupplentID"), QString(), QStringLiteral("SV1"),
                     QStringLiteral("收银员"));
  TReportPrintLogForm w;
  // It opens empty, on today.
  EXPECT_FALSE(w.DataSet()->Active());
  EXPECT_EQ(w.dbdtehStart->date(), QDate::currentDate());
  // The end goes out as today's plain date, not as tomorrow's. The prints made a moment ago are
  // listed all the same, so the query itself has to take in the whole end day.
  EXPECT_EQ(w.Args().end, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
  w.bbtnRefresh->click();
  TClientDataSet& master = *w.DataSet();
  // Three prints of two documents. ASSERT, because the steps below position on one of these rows.
  ASSERT_EQ(master.RecordCount(), 2);
  EXPECT_EQ(w.cdsReportPrintDetail()->RecordCount(), 3);
  // Find also moves the cursor to CO1, which is what CurrentRow() reports below; nothing may move
  // it in between.
  ASSERT_TRUE(Find(master, QStringLiteral("F_CheckOutID"), {Variant(QStringLiteral("CO1"))}));
  EXPECT_EQ(master.FieldByName(QStringLiteral("F_Count"))->AsInteger(), 2);
  // A document's number stands in the column of its own kind, and the other kind's column stays
  // null.
  EXPECT_TRUE(master.FieldByName(QStringLiteral("F_SupplentID"))->IsNull());
  const int row = w.Model()->CurrentRow();
  // Narrows the detail list from three prints to the two of CO1, while the master list keeps both
  // documents.
  w.ShowPrintsOf(row);
  EXPECT_EQ(w.cdsReportPrintDetail()->RecordCount(), 2);
  EXPECT_EQ(w.DetailFooterText(), QStringLiteral("合计:2"));
  // 刷新 shows every print again; a number narrows to its document.
  w.bbtnRefresh->click();
  EXPECT_EQ(w.cdsReportPrintDetail()->RecordCount(), 3);
  // The number is typed without saying what kind it is; SV1 is found although it stands in the
  // supplement column.
  w.edtAnyID->setText(QStringLiteral("SV1"));
  w.bbtnRefresh->click();
  EXPECT_EQ(master.RecordCount(), 1);
  EXPECT_EQ(w.cdsReportPrintDetail()->RecordCount(), 1);
  // Yesterday alone holds none.
  w.edtAnyID->clear();
  // With the number cleared, the dates alone are left to empty the list.
  w.dbdtehStart->setDate(QDate::currentDate().addDays(-1));
  w.dbdtehEnd->setDate(QDate::currentDate().addDays(-1));
  w.bbtnRefresh->click();
  EXPECT_EQ(master.RecordCount(), 0);
  Screenshot(&w, QStringLiteral("报表打印日志"));
}
TEST_F(OperationLog, PrintLogCoversTheEndDayAndFiltersPrintsByDocument) { PrintLogCoversTheEndDayAndFiltersPrintsByDocument(); }
TEST_F(OperationLogOnPostgres, PrintLogCoversTheEndDayAndFiltersPrintsByDocument) { PrintLogCoversTheEndDayAndFiltersPrintsByDocument(); }

void OperationLog::LineMovesOfTheShownShopsByDate() {
  TReportWindow w(ConsumeChangeLogDefinition(), nullptr);
  // Both times are set so that they would lose rows if they counted: CL1, at noon on 1 May, is
  // before 18:00, and CL2, at noon on 2 May, is after 01:00.
  w.dbdtehStart->setDateTime(QDateTime(QDate(2024, 5, 1), QTime(18, 0)));
  w.dbdtehEnd->setDateTime(QDateTime(QDate(2024, 5, 2), QTime(1, 0)));
  // Dates only: both days whole.
  w.LoadReport();
  EXPECT_EQ(Ids(*w.DataSet()), (QStringList{QStringLiteral("CL1"), QStringLiteral("CL2")}));
  // An empty shop list does not restrict the query, which is why CL2 of shop 002 is among the
  // rows.
  EXPECT_EQ(w.Args().shops, QString());
  EXPECT_EQ(w.FooterText(), QStringLiteral("合计:2"));
}
TEST_F(OperationLog, LineMovesOfTheShownShopsByDate) { LineMovesOfTheShownShopsByDate(); }
TEST_F(OperationLogOnPostgres, LineMovesOfTheShownShopsByDate) { LineMovesOfTheShownShopsByDate(); }

// The period's times are kept, not widened to whole days; the member's name
// and mobile come with each upgrade.
void OperationLog::CardUpgradesOfThePeriodWithTheMembersNameAndMobile() {
  TReportWindow w(PromoteClientLogDefinition(), nullptr);
  // From yesterday's midnight to tomorrow's: the opening period covers all of yesterday and today.
  EXPECT_EQ(w.dbdtehStart->dateTime(), QDateTime(QDate::currentDate().addDays(-1), QTime(0, 0)));
  EXPECT_EQ(w.dbdtehEnd->dateTime(), QDateTime(QDate::currentDate().addDays(1), QTime(0, 0)));
  w.dbdtehStart->setDateTime(QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
  w.dbdtehEnd->setDateTime(QDateTime(QDate(2024, 5, 2), QTime(10, 0)));
  w.LoadReport();
  EXPECT_EQ(Ids(*w.DataSet()), (QStringList{QStringLiteral("PL1"), QStringLiteral("PL2")}));
  // Ids has left the cursor at the end; the name and mobile are to be read from PL1.
  w.DataSet()->First();
  EXPECT_EQ(w.DataSet()->FieldByName(QStringLiteral("F_NAME"))->AsString(), QStringLiteral("王先生"));
  EXPECT_EQ(w.DataSet()->FieldByName(QStringLiteral("F_MOVETEL"))->AsString(), QStringLiteral("13900000001"));
  EXPECT_EQ(w.FooterText(), QStringLiteral("合:2"));
  Screenshot(&w, QStringLiteral("卡类型升级日志"));
}
TEST_F(OperationLog, CardUpgradesOfThePeriodWithTheMembersNameAndMobile) { CardUpgradesOfThePeriodWithTheMembersNameAndMobile(); }
TEST_F(OperationLogOnPostgres, CardUpgradesOfThePeriodWithTheMembersNameAndMobile) { CardUpgradesOfThePeriodWithTheMembersNameAndMobile(); }

// Runs on SQLite alone: it checks an address, a message and window captions, and compares no rows.
TEST_F(OperationLog, LogViewerDownloadAddressAndMenuItems) {
  // The folder and file names are expected as percent-encoded UTF-8, and the slash that ends the
  // server address must not be doubled.
  EXPECT_EQ(LogViewerDownloadUrl(QStringLiteral("https://dl.example.com/")),
            QStringLiteral("https://dl.example.com/%E5%B8%B8%E7%94%A8%E5%B7%A5%E5%85%B7%E5%8C%85/"
                           "%E6%97%A5%E5%BF%97%E6%9F%A5%E7%9C%8B%E5%99%A8.exe"));
  // Plain http, an empty setting, a local file and https without a host all give an empty address,
  // so the caller has a single value to test for.
  for (const char* refused : {"http://dl.example.com", "", "file:///tmp", "https://"})
    EXPECT_TRUE(LogViewerDownloadUrl(QString::fromLatin1(refused)).isEmpty()) << refused;
  // Without the setting the link says why it leads nowhere.
  TDialogAnswerer answers;
  answers.Answer(ID::OK);
  TDownloadLogViewerForm viewer;
  viewer.OpenLink();
  EXPECT_TRUE(answers.Last().text.startsWith(QStringLiteral("未设置下载服务器地址")));
  TModuleRegistry registry;
  // The registry starts empty, so the captions below depend on what this call registers. Each menu
  // item name is opened in turn and the caption tells which window it led to.
  RegisterReportWindowCommands(registry);
  EXPECT_EQ(OpenedCaption(registry, QStringLiteral("NExceptionLogViewer")), QStringLiteral("下载日志查看器"));
  EXPECT_EQ(OpenedCaption(registry, QStringLiteral("N79")), QStringLiteral("临时授权日志"));
  EXPECT_EQ(OpenedCaption(registry, QStringLiteral("mmiReportPrintLog")), QStringLiteral("报表打印日志"));
  EXPECT_EQ(OpenedCaption(registry, QStringLiteral("mmiConsumeChangeLog")), QStringLiteral("项目拆单转单日志"));
  EXPECT_EQ(OpenedCaption(registry, QStringLiteral("mmiLoginLog")), QStringLiteral("登录日志"));
  EXPECT_EQ(OpenedCaption(registry, QStringLiteral("mmiPromoteClientLog")), QStringLiteral("卡类型升级日志"));
}

// Builds a checkout with its bills, lines and worker, has the server write the backup of it, and
// reads that back twice: as the raw packet and through the window.
void OperationLog::DeletedCheckoutInFourListsWithoutTheBillsPassword() {
  // F_RECEIVEID holds both bill numbers in one comma-separated field, and 300 is the sum of the
  // three lines of 100 added below.
  Sql("INSERT INTO T_CHECKOUT (F_ID, F_SHOPID, F_CHECKOUTDATETIME, F_USERID, F_CONSUME, F_RECEIVEID) "
      "VALUES ('CDEL', '001', ?, '收银员', 300, 'RD1,RD2')",
      {Time("2024-05-01 12:00:00")});
  // The password is an unmistakable text, so it can be searched for in the bytes of the packet.
  for (const char* bill : {"RD1", "RD2"})
    Sql("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_CHECKOUTID, F_STATE, F_DATETIME, F_PASSWORD) VALUES (?, '001', 'CDEL', "
        "'已结账', ?, 'SECRET-1234')",
        {bill, Time("2024-05-01 11:00:00")});
  // Two lines for RD1 and one for RD2. With one checkout, two bills and three lines, a list filled
  // from the wrong table shows up in its count.
  Sql("INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_PRICE, F_AMOUNT) VALUES ('LD1', 'RD1', 'S1', 100, 1), "
      "('LD2', 'RD1', 'G1', 100, 1), ('LD3', 'RD2', 'S1', 100, 1)");
  Sql("INSERT INTO T_CONSUMEWORKER (F_ID, F_CONSUMEID, F_RECEIVEID, F_HEADSHIPID, F_WORKERID, F_MONEY, F_DEDUCT) "
      "VALUES ('WD1', 'LD1', 'RD1', 'H1', 'A01', 100, 20)");
  // The backup is dated by the moment of deletion. The periods below are therefore today's,
  // although the checkout itself is of May 2024.
  WriteCheckoutBackup(Db(), QStringLiteral("001"), QStringLiteral("CDEL"), QStringLiteral("管理员"), QStringLiteral("删除"));
  // The password never leaves the server.
  const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
  const QString tomorrow = QDate::currentDate().addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
  // The packet is searched as raw bytes, for the value and for the column name, so an emptied but
  // still present column fails as well.
  const QByteArray packet = TReceiveRuleClient().GetBuckupBusinessDataReceive(QStringLiteral("001"), today, tomorrow).toBytes();
  EXPECT_FALSE(packet.contains("SECRET-1234"));
  EXPECT_FALSE(packet.contains("F_PASSWORD"));
  // The window loads while it is being built: its counts are read without a LoadReport.
  TBusinessDeleteDataLogForm w;
  EXPECT_EQ(w.Args().start, today);
  EXPECT_EQ(w.Args().end, tomorrow);
  EXPECT_EQ(w.Args().shops, QString());
  EXPECT_EQ(w.cdsCheckOut()->RecordCount(), 1);
  EXPECT_EQ(w.Receive()->DataSet()->RecordCount(), 2);
  EXPECT_EQ(w.Consume()->DataSet()->RecordCount(), 3);
  EXPECT_EQ(w.ConsumeWorker()->DataSet()->RecordCount(), 1);
  // The column must be absent, not just blank.
  EXPECT_EQ(w.Receive()->DataSet()->FindField(QStringLiteral("F_PASSWORD")), nullptr);
  // Every row of the deletion carries its number, time and operator.
  const QString deletion = w.cdsCheckOut()->FieldByName(QStringLiteral("F_DELETEID"))->AsString();
  // F_DELETEID ties the four lists together. The counts checked above make sure that none of these
  // loops passes merely for want of rows.
  for (TClientDataSet* d : {w.Receive()->DataSet(), w.Consume()->DataSet(), w.ConsumeWorker()->DataSet()})
    for (d->First(); !d->Eof(); d->Next()) {
      EXPECT_EQ(d->FieldByName(QStringLiteral("F_DELETEID"))->AsString(), deletion);
      EXPECT_EQ(d->FieldByName(QStringLiteral("F_DELETE_USERID"))->AsString(), QStringLiteral("管理员"));
      EXPECT_EQ(d->FieldByName(QStringLiteral("F_DELETE_TYPE"))->AsString(), QStringLiteral("删除"));
    }
  // The row keeps its original number beside that of the deletion.
  EXPECT_EQ(w.cdsCheckOut()->FieldByName(QStringLiteral("F_ID"))->AsString(), QStringLiteral("CDEL"));
  // The end date is excluded: from tomorrow on nothing.
  w.dbdtehStart->setDate(QDate::currentDate().addDays(1));
  // Moving both dates on by one day puts today's deletion just before the start.
  w.dbdtehEnd->setDate(QDate::currentDate().addDays(2));
  w.LoadReport();
  EXPECT_EQ(w.cdsCheckOut()->RecordCount(), 0);
  EXPECT_EQ(w.Receive()->DataSet()->RecordCount(), 0);
  w.dbdtehStart->setDate(QDate::currentDate());
  w.dbdtehEnd->setDate(QDate::currentDate().addDays(1));
  // Checked shops go as their ids, not as the captions the box shows.
  w.cxccbShop->AddItem(QStringLiteral("001 总店"), QStringLiteral("001"), true);
  w.cxccbShop->AddItem(QStringLiteral("002 分店"), QStringLiteral("002"), true);
  w.LoadReport();
  // The ids of the checked shops are joined with a semicolon, in the order of the items.
  EXPECT_EQ(w.Args().shops, QStringLiteral("001;002"));
  EXPECT_EQ(w.cdsCheckOut()->RecordCount(), 1);
  EXPECT_EQ(w.Receive()->DataSet()->RecordCount(), 2);
  // Leaves 002 alone checked, where nothing was deleted. The empty shop list on opening did show
  // the deletion of 001, so a named shop has to narrow the result.
  w.cxccbShop->SetChecked(0, false);
  w.LoadReport();
  EXPECT_EQ(w.cdsCheckOut()->RecordCount(), 0);
  w.cxccbShop->SetChecked(0, true);
  w.LoadReport();
  Screenshot(&w, QStringLiteral("营业数据删除日志"));
}
TEST_F(OperationLog, DeletedCheckoutInFourListsWithoutTheBillsPassword) { DeletedCheckoutInFourListsWithoutTheBillsPassword(); }
TEST_F(OperationLogOnPostgres, DeletedCheckoutInFourListsWithoutTheBillsPassword) { DeletedCheckoutInFourListsWithoutTheBillsPassword(); }

// Checks a business day that runs past midnight, 10:00 to 02:00, for both logs, then the room
// filter, then the separate lookup of bills, which ignores the picked day.
void OperationLog::RoomLogOfThePickedBusinessDayAndTheBillLookup() {
  // The parameters are replaced as a whole, so the fields not set here have their defaults. This
  // has to happen before the window is built, since its picker depends on the hours.
  TSystemParameter p;
  p.BusinessStartTime = QStringLiteral("10:00:00");
  p.BusinessEndTime = QStringLiteral("02:00:00");
  ReplaceSystemParameter(std::move(p));
  // RL9, used by U3 below, gets no row here: an entry of an unknown room must still be listed.
  Sql("INSERT INTO T_ROOM (F_ID, F_SHOWID, F_SHOPID) VALUES ('RL1', '801', '001')");
  // The times sit on the edges of the business day of 1 June: U1 one second before it, U2 on its
  // first second, U3 a minute before its end and U4 one second after it. U2 and U3 belong to the
  // day.
  const struct {
    const char *id, *at, *room, *bill;
  } log[] = {{"U1", "2024-06-01 09:59:59", "RL1", "RB1"}, {"U2", "2024-06-01 10:00:00", "RL1", "RB1"},
             {"U3", "2024-06-02 01:59:00", "RL9", "RB2"}, {"U4", "2024-06-02 02:00:01", "RL1", "RB1"}};
  for (const auto& l : log)
    Sql("INSERT INTO T_DATAUPLOADLOG (F_ID, F_KEYID, F_OPERATION, F_DATETIME, F_SHOPID, F_RECEIVEID, F_ROOMID) "
        "VALUES (?, ?, '开单', ?, '001', ?, ?)",
        {l.id, l.id, l.at, l.bill, l.room});
  // S1 lies within the business day and S2 two days later, so the second log has to follow the
  // same picker.
  Sql("INSERT INTO T_SMARTCONTROLLOG (F_ID, F_SHOPID, F_DATETIME, F_ROOMID, F_WORKERID, F_TYPE) VALUES "
      "('S1', '001', ?, 'RL1', 'A01', '呼叫'), ('S2', '001', ?, 'RL1', 'A01', '呼叫')",
      {Time("2024-06-01 12:00:00"), Time("2024-06-03 12:00:00")});
  // Both bills hang on one checkout, CRB: a lookup by checkout gives two rows, one by reception
  // number a single row.
  Sql("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID, F_CHECKOUTID, F_STATE, F_DATETIME, F_PASSWORD) VALUES "
      "('RB1', '001', 'RL1', 'CRB', '已结账', ?, 'PW'), ('RB2', '001', 'RL9', 'CRB', '已结账', ?, 'PW')",
      {Time("2024-06-01 11:00:00"), Time("2024-06-01 12:00:00")});
  // The picker opens on the business day in progress: at 01:30 on 2 June
  // the day of 1 June.
  SetRoutineClock([] { return TDateTime::StrToDateTime(QStringLiteral("2024-06-02 01:30:00")); });
  // The picker takes its date while the window is being built, so the fixed clock has to be in
  // place by now.
  TRoomLogForm w;
  // An empty function ends the fixed clock at once, so that it does not reach into later tests.
  SetRoutineClock({});
  EXPECT_EQ(w.dbdtehStart->date(), QDate(2024, 6, 1));
  w.bbtnRefresh->click();
  EXPECT_EQ(Ids(*w.DataSet(), "F_KEYID"), (QStringList{QStringLiteral("U2"), QStringLiteral("U3")}));
  EXPECT_EQ(Ids(*w.SmartLog()->DataSet()), QStringList{QStringLiteral("S1")});
  // The log stores the room's id RL1; the 801 shown comes from T_ROOM.
  EXPECT_EQ(w.SmartLog()->DataSet()->FieldByName(QStringLiteral("F_RoomShowID"))->AsString(), QStringLiteral("801"));
  EXPECT_EQ(w.SmartLog()->DataSet()->FieldByName(QStringLiteral("F_WorkerShowID"))->AsString(), QStringLiteral("01"));
  // On the screen it is maximised to, the two boxes show their hints.
  w.resize(1024, 768);
  w.show();
  // The layout settles while events are processed, so widths read before this would not be the
  // final ones.
  QApplication::processEvents();
  for (QLineEdit* e : {w.edtRoomID, w.edtReceiveID})
    EXPECT_GE(e->width(), e->fontMetrics().horizontalAdvance(e->placeholderText())) << e->placeholderText().toStdString();
  EXPECT_TRUE(FitProblems(&w, true).isEmpty()) << FitProblems(&w, true).join(u'\n').toStdString();
  // One room by its shown number.
  w.edtRoomID->setText(QStringLiteral("801"));
  // Of the day's two entries U3 drops out, being in RL9. U1 and U4 are in room 801 as well but
  // stay outside the day.
  w.bbtnRefresh->click();
  EXPECT_EQ(Ids(*w.DataSet(), "F_KEYID"), QStringList{QStringLiteral("U2")});
  // The lookup: the reception number wins over the checkout.
  w.edtFindReceiveID->setText(QStringLiteral("RB2"));
  // CRB alone would find both bills, so a single row proves that the reception number took
  // precedence.
  w.edtFindCheckoutID->setText(QStringLiteral("CRB"));
  w.FindBills();
  EXPECT_EQ(Ids(*w.Receive()->DataSet()), QStringList{QStringLiteral("RB2")});
  EXPECT_EQ(w.Receive()->DataSet()->FindField(QStringLiteral("F_PASSWORD")), nullptr);
  w.edtFindReceiveID->clear();
  // With the reception number cleared, the checkout number still in its box takes effect.
  w.FindBills();
  EXPECT_EQ(w.Receive()->DataSet()->RecordCount(), 2);
  // The bills were stored without a head count, yet the footer counts two people for them.
  EXPECT_EQ(w.Receive()->FooterText(), QStringLiteral("数量:2    人数:2"));
  // Pages count from zero, so the screenshot shows the third.
  w.pcMain->setCurrentIndex(2);
  Screenshot(&w, QStringLiteral("房间操作日志"));
}
TEST_F(OperationLog, RoomLogOfThePickedBusinessDayAndTheBillLookup) { RoomLogOfThePickedBusinessDayAndTheBillLookup(); }
TEST_F(OperationLogOnPostgres, RoomLogOfThePickedBusinessDayAndTheBillLookup) { RoomLogOfThePickedBusinessDayAndTheBillLookup(); }

// Runs the list twice, first with the pay library of the test setting and then with a source that
// yields none.
void OperationLog::PayOrdersThroughThePayLibraryWithTheirStateNames() {
  // P1 has a state with a name and P2 one without; P3 belongs to shop 002 and must be missing from
  // the count and the sum.
  Sql("INSERT INTO T_PAYORDER (F_ID, F_SHOPID, F_DATETIME, F_CLIENTID, F_MONEY, F_PAYSTATE) VALUES "
      "('P1', '001', ?, 'M001', 50, 1), ('P2', '001', ?, 'M001', 30, 7), ('P3', '002', ?, 'M001', 20, 2)",
      {Time("2024-05-01 12:00:00"), Time("2024-05-01 13:00:00"), Time("2024-05-01 13:00:00")});
  {
    TReportWindow w(PayOrderDefinition(), nullptr);
    w.dbdtehStart->setDateTime(QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
    w.dbdtehEnd->setDateTime(QDateTime(QDate(2024, 5, 2), QTime(0, 0)));
    w.LoadReport();
    // ASSERT, as rows 0 and 1 are addressed by index below.
    ASSERT_EQ(w.DataSet()->RecordCount(), 2);
    EXPECT_EQ(w.Shown(0, QStringLiteral("F_PayState")), QStringLiteral("付款流程中"));
    // State 7 has no name and is shown as an empty cell, not as its number.
    EXPECT_EQ(w.Shown(1, QStringLiteral("F_PayState")), QString());
    // 50 for P1 and 30 for P2; with P3 it would be 100.
    EXPECT_EQ(w.FooterText(), QStringLiteral("合计:2    金额:80.00"));
    Screenshot(&w, QStringLiteral("微信确认会员结帐"));
  }
  // Without the library: its message and an empty list.
  TDialogAnswerer answers;
  // Queued before the window is built, because the message already comes up in its constructor.
  answers.Answer(ID::OK);
  // The replaced source hands out a null pointer in place of a library, and the call returns the
  // former source so that it can be put back.
  const TWexoPayLibrarySource old = SetWexoPayLibrarySource([] { return std::unique_ptr<TWexoPayLibrary>(); });
  TReportWindow w(PayOrderDefinition(), nullptr);
  // Put back as soon as the window exists, so that later tests get the library again.
  SetWexoPayLibrarySource(old);
  EXPECT_EQ(answers.Last().text, QStringLiteral("DLL文件:[WexoPayLocal.dll]不存在"));
  // The dataset was not opened at all, which is different from an open one with no rows.
  EXPECT_FALSE(w.DataSet()->Active());
}
TEST_F(OperationLog, PayOrdersThroughThePayLibraryWithTheirStateNames) { PayOrdersThroughThePayLibraryWithTheirStateNames(); }
TEST_F(OperationLogOnPostgres, PayOrdersThroughThePayLibraryWithTheirStateNames) { PayOrdersThroughThePayLibraryWithTheirStateNames(); }

}  // namespace
