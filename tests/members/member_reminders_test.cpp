// The anniversary and expiry reminders: the opening ranges from the shop's
// days ahead, the greeting queue (one entry per member, delete, cancel),
// hand-offs one at a time and a hand-off left untaken, the expiry numbers.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "foundation/app_path.h"
#include "foundation/system_parameter.h"
#include "members/forms/member_reminder_forms.h"
#include "platform/field.h"
#include "platform/gbk.h"
#include "tests/members/members_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"

namespace {

// The fixture keeps the two day settings and the hand-off callback, all shared by the process, and
// restores them after each test. Both windows read their days ahead when they open, so a test sets
// the days first and builds the window afterwards.
class MemberReminderWindows : public MembersTest {
 protected:
  void SetUp() override {
    MembersTest::SetUp();
    FDays = ShopParameter.AworkClientCommemorateDay;
    FMature = ShopParameter.AworkClientMature;
    // HandOffTaken gives a reference to a shared callback, so the original is copied here and
    // assigned back in TearDown.
    FTaken = TCommemorateAlerTForm::HandOffTaken();
    Sql(Q("DELETE FROM T_CLIENTCOMMEMORATE WHERE F_CLIENTID LIKE 'MT%'"));
    // A file left by an earlier test would be read as this test's hand-off.
    QFile::remove(WexoAppFile(Q("sms.txt")));
  }
  void TearDown() override {
    Sql(Q("DELETE FROM T_CLIENTCOMMEMORATE WHERE F_CLIENTID LIKE 'MT%'"));
    ShopParameter.AworkClientCommemorateDay = FDays;
    ShopParameter.AworkClientMature = FMature;
    TCommemorateAlerTForm::HandOffTaken() = FTaken;
    MembersTest::TearDown();
  }
  // The three texts go in with one arg call, so a percent sign inside a message is not taken for
  // another placeholder.
  static void AddDate(int aID, const char* aClient, const QDate& aDate, const char* aMessage) {
    Sql(Q("INSERT INTO T_CLIENTCOMMEMORATE (F_AUTOID, F_CLIENTID, F_NAME, F_DATE, F_MESSAGE) VALUES (%1, '%2', '生日', '%3', '%4')")
            .arg(aID)
            .arg(Q(aClient), aDate.toString(Q("yyyy-MM-dd")), Q(aMessage)));
  }
  // Reads without removing the file, so a test that needs a clean start deletes it itself. A
  // missing file gives an empty string.
  static QString HandOff() {
    QFile f(WexoAppFile(Q("sms.txt")));
    return f.open(QIODevice::ReadOnly) ? Gbk::decode(f.readAll()) : QString();
  }
  int FDays = 0, FMature = 0;
  std::function<bool()> FTaken;
};

// The steps depend on the current row of the anniversary list: AddToQueue takes whichever row was
// located or clicked last.
TEST_F(MemberReminderWindows, GreetingsQueueAndHandOffsOneAtATime) {
  AddMember(Q("MT001"), Q("张三"));
  AddMember(Q("MT002"), Q("李四"));
  const QDate today = QDate::currentDate();
  AddDate(810001, "MT001", today.addYears(-5), "张三生日快乐");
  AddDate(810002, "MT001", today.addYears(-3), "结婚纪念日快乐");
  AddDate(810003, "MT002", today.addYears(-2), "李四生日快乐");
  AddDate(810004, "MT002", today.addDays(20).addYears(-2), "二十天后");
  ShopParameter.AworkClientCommemorateDay = 0;
  TCommemorateAlerTForm alert;
  // The dates lie years back, so month and day decide. With 0 days ahead the range is today alone,
  // which leaves out the row twenty days away.
  EXPECT_EQ(alert.Anniversaries().RecordCount(), 3);  // today's only
  EXPECT_EQ(alert.lblCount->text(), Q("合计:3"));
  // A click makes its row the one a double click queues.
  alert.resize(900, 500);
  alert.show();
  alert.Anniversaries().First();
  const QModelIndex third = alert.grdCommemorate->model()->index(2, 0);
  QTest::mouseClick(alert.grdCommemorate->viewport(), Qt::LeftButton, {}, alert.grdCommemorate->visualRect(third).center());
  // Model rows count from 0 and RecNo from 1, so row 2 is record 3.
  EXPECT_EQ(alert.Anniversaries().RecNo(), 3);

  ASSERT_TRUE(alert.Anniversaries().Locate(Q("F_AUTOID"), Variant(int32_t(810001))));
  alert.AddToQueue();
  EXPECT_FALSE(alert.grpSend->isHidden());
  ASSERT_TRUE(alert.Anniversaries().Locate(Q("F_AUTOID"), Variant(int32_t(810002))));
  {
    TDialogAnswerer answers;
    answers.Answer(ID::OK);
    // 810002 also belongs to MT001, who is already queued with 810001, so it is refused with a
    // message.
    alert.AddToQueue();
    EXPECT_EQ(answers.Texts(), QStringList{Q("对不起,同一个会员不能同时发送多条不同的信息！")});
  }
  alert.lstNames->setCurrentRow(0);
  alert.RemoveSelected();
  alert.AddToQueue();  // the other occasion of the same member, now allowed
  ASSERT_TRUE(alert.Anniversaries().Locate(Q("F_AUTOID"), Variant(int32_t(810003))));
  alert.AddToQueue();
  ASSERT_EQ(alert.Queue().Count(), 2);
  EXPECT_EQ(alert.Queue().Messages(), (QStringList{Q("结婚纪念日快乐"), Q("李四生日快乐")}));
  alert.resize(900, 420);
  alert.show();
  EXPECT_FALSE(SaveScreenshot(&alert, Q("member_commemorate_alert")).isEmpty());

  // Each greeting waits for the previous hand-off to be taken.
  QStringList seen;
  // Plays the SMS program: it notes the waiting text, then removes the file and reports whether
  // that worked.
  TCommemorateAlerTForm::HandOffTaken() = [&seen] {
    seen << HandOff();
    return QFile::remove(WexoAppFile(Q("sms.txt")));
  };
  alert.SendQueue();
  // Two greetings need one wait, between the first and the second. The second is still in the file
  // when the run ends.
  ASSERT_EQ(seen.size(), 1);
  EXPECT_TRUE(seen[0].contains(Q("结婚纪念日快乐")));
  EXPECT_TRUE(HandOff().contains(Q("李四生日快乐")));
  EXPECT_EQ(alert.Queue().Count(), 2);  // the queue stays

  // A hand-off left untaken stops the run with the count not sent.
  TCommemorateAlerTForm::HandOffTaken() = [] { return false; };
  {
    TDialogAnswerer answers;
    answers.Answer(ID::OK);
    // The queue still holds two entries, so it can be sent again. The first is written and never
    // taken, which leaves one unsent.
    alert.SendQueue();
    EXPECT_EQ(answers.Texts(), QStringList{Q("短信程序未取走上一条祝福,其余1条未发送！")});
  }
  alert.btnCancel->click();
  EXPECT_EQ(alert.Queue().Count(), 0);
  EXPECT_TRUE(alert.grpSend->isHidden());
}

// Both ends of the range count: with 7 days ahead, today and day 7 are listed and day 8 is not.
// The time of 10:00 does not push the last day out.
TEST_F(MemberReminderWindows, ExpiriesOfTheWeekAndTheirNumbers) {
  AddMember(Q("MT001"), Q("张三"));
  AddMember(Q("MT002"), Q("李四"));
  AddMember(Q("MT003"), Q("王五"));
  const QDate today = QDate::currentDate();
  Sql(Q("UPDATE T_CLIENT SET F_ENDDATE = '%1' WHERE F_ID = 'MT001'; UPDATE T_CLIENT SET F_ENDDATE = '%2' WHERE F_ID = 'MT002';"
        "UPDATE T_CLIENT SET F_ENDDATE = '%3' WHERE F_ID = 'MT003';")
          .arg(today.toString(Q("yyyy-MM-dd 10:00:00")), today.addDays(7).toString(Q("yyyy-MM-dd 10:00:00")),
               today.addDays(8).toString(Q("yyyy-MM-dd 10:00:00"))));
  ShopParameter.AworkClientMature = 7;
  TClientMatureForm mature;
  EXPECT_EQ(mature.Members().RecordCount(), 2);
  EXPECT_EQ(mature.lblCount->text(), Q("合计:2"));
  mature.SendSms();
  // The file holds only the mobiles, one per line, without any text.
  EXPECT_EQ(HandOff(), Q("1390000MT001\r\n1390000MT002\r\n"));
  // The file must go now, or the empty check at the end would find these numbers.
  QFile::remove(WexoAppFile(Q("sms.txt")));
  mature.dtpStartDate->setDate(today.addDays(30));
  mature.dtpEndDate->setDate(today.addDays(30));
  mature.btnSearch->click();
  EXPECT_EQ(mature.Members().RecordCount(), 0);
  // With no member in the range nothing is written.
  mature.SendSms();
  EXPECT_TRUE(HandOff().isEmpty());
}

}  // namespace
