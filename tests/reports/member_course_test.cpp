// The member follow-up windows over the in-process server, on SQLite and
// PostgreSQL: the member lines of the period with "送", 短信(&S) handing the
// shown numbers in their order to a stand-in sender, the visit commands'
// rights, and the timed-card holdings with their value.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTest>
#include <cmath>

#include "foundation/base_form.h"
#include "foundation/module_registry.h"
#include "platform/background_task.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "reports/member_course_forms.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/window_keys.h"

namespace {

// What the window showed while only the first day of the period was in.
class HeadWatchingCourse : public TClientCourseForm {
 public:
  // Filled by appending at message 995 and 996 and not cleared, so they are meant to be read after
  // the first load on a window; a second LoadReport adds to them.
  QStringList headIds, wholeIds;
  QString headFooter, sumsFooter;
  // Both start as true although false is expected, so a load that skips message 995 fails the test
  // instead of passing unnoticed.
  bool headCommands = true, headSorting = true;

 protected:
  // The base class handles the message first, so the model and footer read below already show its
  // effect. Message 994 records the footer, 995 the first rows and 996 the complete rows.
  void OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) override {
    TClientCourseForm::OmniEventMonitorTaskMessage(aTask, aMsgID, aData);
    if (aMsgID == 994) sumsFooter = FooterText();
    if (aMsgID != 995 && aMsgID != 996) return;
    QStringList& ids = aMsgID == 995 ? headIds : wholeIds;
    for (int row = 0; row < Model()->rowCount(); ++row)
      ids << Shown(row, QStringLiteral("F_CHECKOUTID")) + u'/' + Shown(row, QStringLiteral("F_NAME"));
    if (aMsgID != 995) return;
    headFooter = FooterText();
    // One enabled button or a shown first screen is enough to make this true, so a false value
    // proves all three were off at once.
    headCommands = bbtnPrint->isEnabled() || bbtnSMS->isEnabled() || FirstScreenShown();
    headSorting = cxGrid->horizontalHeader()->sectionsClickable();
  }
};

// The set-up takes the SQL dialect and the main test body is a member, so a derived fixture can
// repeat both on another database.
class MemberCourse : public ReportWorkstationTest {
 protected:
  static void SetUpSuiteOn(TSqlDialect::Kind aKind) {
    ReportServerTest::SetUpTestSuiteOn(aKind);
    Sql("UPDATE T_CONSUME SET F_ISPRESENT = 1 WHERE F_ID = 'B1-L2'");
    // The values are 2 x 88 = 176, 0.5 x 20 = 10 and 1 x 12345.67. The half-used holding is there
    // to tell the two states of chkAll apart.
    Sql("INSERT INTO T_MEMBERBYTIME (F_ID, F_MEMBERID, F_GOODSID, F_AMOUNT, F_PRICE, F_STATE) VALUES "
        "('MT1', 'M001', 'S1', 2, 88, '正常'), ('MT2', 'M001', 'G1', 0.5, 20, '正常'), ('MT3', 'M001', 'M1', 1, 12345.67, '正常')");
  }
  static void SetUpTestSuite() { SetUpSuiteOn(TSqlDialect::Kind::SQLite); }
  static void Settle(TReportWindow& w) {
    // A window without a task counts as settled. After ten seconds the assertion fails, but it
    // returns only from this function, and the calling test goes on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.BaseTask() || !w.BaseTask()->Running(); }, 10000));
    // Events still queued when the task stops running are delivered here, so their handlers have
    // run before the caller looks at the window.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }

  void Course() {
    HeadWatchingCourse w;
    // Today from 00:00:00 to 23:59:59 at opening.
    EXPECT_EQ(w.dbdtehStart->time(), QTime(0, 0));
    EXPECT_EQ(w.dbdtehEnd->time(), QTime(23, 59, 59));
    // The period spans two days on purpose: with a single day the first rows and the complete rows
    // would be the same.
    w.dbdtehStart->setDateTime(QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
    w.dbdtehEnd->setDateTime(QDateTime(QDate(2024, 5, 2), QTime(23, 59, 59)));
    w.LoadReport();
    // Checked before Settle, because no events have been processed yet and the background load
    // cannot have reported its end.
    EXPECT_FALSE(w.bbtnRefresh->isEnabled());
    Settle(w);
    EXPECT_TRUE(w.bbtnRefresh->isEnabled());
    TClientDataSet& d = *w.DataSet();
    ASSERT_EQ(d.RecordCount(), 3);
    // Asserted rather than expected, since the next lines read the record that Find has moved to.
    ASSERT_TRUE(Find(d, QStringLiteral("F_CHECKOUTID"), {Variant(QStringLiteral("CB1"))}));
    EXPECT_EQ(d.FieldByName(QStringLiteral("F_CLIENTNAME"))->AsString(), QStringLiteral("王先生"));
    EXPECT_EQ(d.FieldByName(QStringLiteral("F_CARDTYPENAME"))->AsString(), QStringLiteral("储值卡"));
    int free = 0;
    Currency total;
    for (d.First(); !d.Eof(); d.Next()) {
      // The comparison adds 1 or 0. Only B1-L2 was marked as a present by the set-up, hence one in
      // all.
      free += d.FieldByName(QStringLiteral("F_ISPRESENT"))->DisplayText() == u"送";
      total += Money(d, "F_SUM");
    }
    EXPECT_EQ(free, 1);
    // The mobile numbers show whole.
    for (int c = 0; c < w.Model()->columnCount(); ++c)
      if (w.Model()->FieldNameAt(c) == u"F_CLIENTMOVETEL")
        EXPECT_GE(w.cxGrid->columnWidth(c), WidthToShow(w.cxGrid, QStringLiteral("13900000001")));
    // Two days: the first day's two lines first, the footer waiting for the
    // server's sums and the commands over all rows off; then the whole,
    // whose footer the sums had already shown.
    EXPECT_EQ(w.headIds, w.wholeIds.mid(0, 2));
    // Keeps the comparison above from being empty: two empty lists would also be equal, while
    // three rows in the whole leave a head of exactly two.
    EXPECT_EQ(w.wholeIds.size(), 3);
    EXPECT_EQ(w.headFooter, QStringLiteral("数据加载中,合计稍后显示..."));
    EXPECT_FALSE(w.headCommands);
    EXPECT_FALSE(w.headSorting);
    EXPECT_EQ(w.sumsFooter, w.FooterText());
    // The footer's sum is a whole number.
    EXPECT_EQ(w.FooterText(), QStringLiteral("金额:") + QString::number(std::llround(total.toDouble())));
    EXPECT_TRUE(w.FirstScreenShown());
    EXPECT_TRUE(w.bbtnPrint->isEnabled() && w.bbtnSMS->isEnabled());
    EXPECT_TRUE(w.cxGrid->horizontalHeader()->sectionsClickable());
    // A new read is no first screen until its own head and sums come.
    w.LoadReport();
    EXPECT_FALSE(w.FirstScreenShown());
    Settle(w);
    Screenshot(&w, QStringLiteral("会员消费历程"));
  }
};

TEST_F(MemberCourse, MemberLinesOfThePeriodInTheBackground) { Course(); }

// A shell script takes the sender's place and copies sms.txt to sms.copy, which the test then
// compares with the rows left by the filter.
TEST_F(MemberCourse, SmsHandsTheShownNumbersToTheSender) {
  // The stand-in sender keeps a copy of what it was handed.
  const QString folder = FFixture->Folder();
  QFile sender(QDir(folder).filePath(QStringLiteral("SMS.exe")));
  ASSERT_TRUE(sender.open(QIODevice::WriteOnly));
  sender.write(QStringLiteral("#!/bin/sh\ncp \"%1/sms.txt\" \"%1/sms.copy\"\n").arg(folder).toUtf8());
  sender.close();
  // The script is started as a program, so it needs the owner's execute permission.
  sender.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // A copy left from before would end the wait below at once and be compared in place of the new
  // one.
  QFile::remove(QDir(folder).filePath(QStringLiteral("sms.copy")));
  TClientCourseForm w;
  w.dbdtehStart->setDateTime(QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
  w.dbdtehEnd->setDateTime(QDateTime(QDate(2024, 5, 2), QTime(23, 59, 59)));
  w.LoadReport();
  Settle(w);
  // Filtered to two rows: two numbers.
  w.DataSet()->SetFilter(QStringLiteral("F_GOODSID = 'S1'"));
  w.DataSet()->SetFiltered(true);
  // The model is refreshed after the filter changes, so its rows are the filtered ones when
  // SendSMS runs.
  w.Model()->Refresh();
  w.SendSMS();
  const QString copy = QDir(folder).filePath(QStringLiteral("sms.copy"));
  // The sender is a separate process, so its result is waited for. The size is tested too, because
  // cp creates the file before it writes the content.
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(copy) && QFileInfo(copy).size() > 0; }, 10000));
  QFile f(copy);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Either line ending is accepted and the empty end piece dropped. The same number twice is
  // right: it comes once per row, and duplicates are not merged.
  EXPECT_EQ(QString::fromLatin1(f.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts),
            (QStringList{QStringLiteral("13900000001"), QStringLiteral("13900000001")}));
  sender.remove();
}

TEST_F(MemberCourse, VisitCommandsNeedTheirRights) {
  TDialogAnswerer answers;
  TClientCourseForm w;
  UserPopedom[122] = u'5';
  // The answer is queued before the call, as the message box would otherwise wait for a user
  // inside AddVisit.
  answers.Answer(ID::OK);
  w.AddVisit();
  EXPECT_EQ(answers.Last().text, QStringLiteral("对不起，您没有该权限！"));
  UserPopedom[121] = u'5';
  answers.Answer(ID::OK);
  w.BrowseVisits();
  EXPECT_EQ(answers.Last().text, QStringLiteral("对不起，您没有该权限！"));
}

TEST_F(MemberCourse, TimedCardsWithAndWithoutTheUsedUp) {
  {
    TMenberByTimeBrowseForm w;
    // Set explicitly, because the window opens with the tick last kept, which need not be off.
    w.chkAll->setChecked(false);
    w.LoadReport();
    TClientDataSet& d = *w.DataSet();
    EXPECT_EQ(d.RecordCount(), 2);  // 0.5 left is not listed
    ASSERT_TRUE(Find(d, QStringLiteral("F_GOODSID"), {Variant(QStringLiteral("M1"))}));
    EXPECT_EQ(Money(d, "F_CALMONEY").toFixed(2), QStringLiteral("12345.67"));
    // 2 x 88 + 12345.67 = 12521.67, without the 10 of the holding that is not listed.
    EXPECT_EQ(w.FooterText(), QStringLiteral("共:2    金额:12521.67"));
    w.chkAll->setChecked(true);
    w.LoadReport();
    EXPECT_EQ(d.RecordCount(), 3);
    ASSERT_TRUE(Find(d, QStringLiteral("F_GOODSID"), {Variant(QStringLiteral("G1"))}));
    // 0.5 left at a price of 20 gives 10.
    EXPECT_EQ(Money(d, "F_CALMONEY"), Currency(10));
    Screenshot(&w, QStringLiteral("会员次卡剩余次数浏览"));
    w.show();
    EXPECT_TRUE(EnterMovesOnFrom(w.cxccbShop));
  }
  // The tick is kept for the next opening.
  TMenberByTimeBrowseForm again;
  // The first window was destroyed at the end of the block above, so this tick comes from what was
  // stored and not from a shared control.
  EXPECT_TRUE(again.chkAll->isChecked());
  // Unticked again so that the stored setting does not stay on for windows opened later.
  again.chkAll->setChecked(false);
  TReportWindow amounts(MemberAmountDefinition(), nullptr);
  // Filled without a call to LoadReport. All three holdings count here, including the one with 0.5
  // left, and the footer gives their number instead of a sum.
  EXPECT_EQ(amounts.DataSet()->RecordCount(), 3);
  EXPECT_EQ(amounts.FooterText(), QStringLiteral("合计:3"));
  TModuleRegistry registry;
  RegisterReportWindowCommands(registry);
  EXPECT_EQ(OpenedCaption(registry, QStringLiteral("mmiMemberAmount")), QStringLiteral("会员次卡查询"));
  EXPECT_EQ(OpenedCaption(registry, QStringLiteral("N81")), QStringLiteral("会员次卡剩余次数浏览"));
}

// The search frames of the member lines and both timed-card lists filter
// the loaded rows.
TEST_F(MemberCourse, SearchFramesFilterTheListedRows) {
  const auto conditions = SearchConditions();
  TClientCourseForm course;
  course.dbdtehStart->setDateTime(QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
  course.dbdtehEnd->setDateTime(QDateTime(QDate(2024, 5, 2), QTime(23, 59, 59)));
  course.LoadReport();
  // The rows arrive in the background, so the search has to wait for them. The timed-card window
  // below is read straight after LoadReport.
  Settle(course);
  ExpectSearchKeeps(course, QStringLiteral("结帐单号"), "F_CHECKOUTID", QStringLiteral("CB1"));
  TMenberByTimeBrowseForm byTime;
  byTime.chkAll->setChecked(true);
  byTime.LoadReport();
  // Moves to the M1 record, so the goods name passed to the search below is that record's own.
  ASSERT_TRUE(Find(*byTime.DataSet(), QStringLiteral("F_GOODSID"), {Variant(QStringLiteral("M1"))}));
  ExpectSearchKeeps(byTime, QStringLiteral("项目"), "F_GOODSNAME", byTime.DataSet()->FieldByName(QStringLiteral("F_GOODSNAME"))->AsString());
  byTime.chkAll->setChecked(false);
  TReportWindow amounts(MemberAmountDefinition(), nullptr);
  ASSERT_TRUE(Find(*amounts.DataSet(), QStringLiteral("F_GOODSID"), {Variant(QStringLiteral("S1"))}));
  ExpectSearchKeeps(amounts, QStringLiteral("消费项目"), "F_GOODSNAME",
                    amounts.DataSet()->FieldByName(QStringLiteral("F_GOODSNAME"))->AsString());
}

// Tests of the base fixture are not inherited. Only those declared with this class run on
// PostgreSQL.
class MemberCourseOnPostgres : public MemberCourse {
 protected:
  // Hides the base function of the same name. GoogleTest calls the one found through this class,
  // so the suite is set up with the other dialect.
  static void SetUpTestSuite() { SetUpSuiteOn(TSqlDialect::Kind::PostgreSQL); }
};

TEST_F(MemberCourseOnPostgres, MemberLinesOfThePeriodInTheBackground) { Course(); }

}  // namespace
