// The birthday and absence lists: the periods of both kinds, the list on
// the server with its days not come, the mobiles the SMS button and the
// daily jobs take, and the window on the design screen.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QTableView>

#include "foundation/system_parameter.h"
#include "members/birthday_list.h"
#include "members/forms/birthday_form.h"
#include "members/forms/member_form_parts.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "tests/members/members_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/window_fit.h"

namespace {

using BirthdayList::TFormType;

// Checks the birthday and absence lists from the period through the loaded data set to the window
// that shows them. Three planted members drive the numbers: two with a birthday in two days, one
// of whom takes no SMS, and one last seen 45 days ago. The data set test calls the BirthdayList
// functions directly, while the window test reaches the same rows through SetFormType. Both depend
// on the dates being relative to today.
class BirthdayLists : public MembersTest {
 protected:
  void SetUp() override {
    MembersTest::SetUp();
    UserPopedom = QString(400, u'6');
    FShop = ShopParameter;
    const QDate today = QDate::currentDate();
    AddMember(Q("MT-B1"), Q("寿星"), Q("正常"), Q("30"));
    AddMember(Q("MT-B2"), Q("不收短信"), Q("正常"), Q("90"));
    AddMember(Q("MT-B3"), Q("久未到"), Q("正常"), Q("0"));
    // Going back 40 years keeps a 29 February on a 29 February, so the birthday is exactly two
    // days ahead on leap days too. MT-B3 points at the worker's F_ARCHIVESID, not at his F_ID 901.
    Sql(Q("UPDATE T_CLIENT SET F_BORNDATE = '%1', F_ISSMSAWOKE = 1 WHERE F_ID = 'MT-B1';"
          "UPDATE T_CLIENT SET F_BORNDATE = '%1', F_ISSMSAWOKE = 0 WHERE F_ID = 'MT-B2';"
          "UPDATE T_CLIENT SET F_LASTDATE = '%2', F_WORKERID = 'MTW-B' WHERE F_ID = 'MT-B3';"
          "DELETE FROM T_WORKER WHERE F_ARCHIVESID = 'MTW-B';"
          "INSERT INTO T_WORKER (F_ARCHIVESID, F_ID, F_NAME) VALUES ('MTW-B', '901', '小周');")
            .arg(today.addDays(2).addYears(-40).toString(Q("yyyy-MM-dd")),
                 today.addDays(-45).toString(Q("yyyy-MM-dd")) + Q(" 00:00:00")));
  }
  void TearDown() override {
    Sql(Q("DELETE FROM T_WORKER WHERE F_ARCHIVESID = 'MTW-B'"));
    ShopParameter = FShop;
    MembersTest::TearDown();
  }
  TShopWorkerQueueParameter FShop;
};

// Needs no fixture, as the periods come from the arguments alone. Both day counts are passed each
// time and each kind uses its own: 7 gives 6 April for birthdays, with today as the first day, and
// 30 gives 1 March as the last visit for absences.
TEST(BirthdayListPeriods, BothKinds) {
  const QDate today(2024, 3, 31);
  EXPECT_EQ(BirthdayList::PeriodOf(TFormType::Birthday, today, 7, 30).End, QDate(2024, 4, 6));
  EXPECT_EQ(BirthdayList::PeriodOf(TFormType::Birthday, today, 1, 30).End, today);
  EXPECT_EQ(BirthdayList::PeriodOf(TFormType::NotComeDays, today, 7, 30).Start, QDate(2023, 3, 2));
  EXPECT_EQ(BirthdayList::PeriodOf(TFormType::NotComeDays, today, 7, 30).End, QDate(2024, 3, 1));
}

TEST_F(BirthdayLists, ListsMobilesAndCounts) {
  const QDate today = QDate::currentDate();
  TClientDataSet list;
  // Comes before Load, so that the data set has the F_NotComeDays field read further down.
  BirthdayList::AddNotComeDays(list);
  const BirthdayList::TPeriod week = BirthdayList::PeriodOf(TFormType::Birthday, today, 7, 30);
  BirthdayList::Load(TFormType::Birthday, week, Q("'001'"), list);
  ASSERT_EQ(list.RecordCount(), 2);
  EXPECT_EQ(BirthdayList::Count(TFormType::Birthday, week, Q("'001'")), 2);
  // MT-B2 is in the list but has the SMS flag at 0, so one number remains.
  EXPECT_EQ(BirthdayList::SmsNumbers(list, false, Currency()), Q("1390000MT-B1"));
  // MT-B1 was added with 30, the same as the limit, and equal is not enough to be taken. MT-B2
  // with 90 stays out because of the flag.
  EXPECT_EQ(BirthdayList::SmsNumbers(list, true, Currency(30)), QString());
  // Takes both members, as the SMS flag plays no part here.
  EXPECT_EQ(BirthdayList::Mobiles(list).size(), 2);
  // Looks at one exact day, not a period: two days ahead finds both members, three days ahead
  // nobody.
  EXPECT_EQ(BirthdayList::BirthdayNumbers(today.addDays(2)).size(), 2);
  EXPECT_TRUE(BirthdayList::BirthdayNumbers(today.addDays(3)).isEmpty());
  TClientDataSet absent;
  BirthdayList::AddNotComeDays(absent);
  BirthdayList::Load(TFormType::NotComeDays, BirthdayList::PeriodOf(TFormType::NotComeDays, today, 7, 30), Q("'001'"), absent);
  ASSERT_EQ(absent.RecordCount(), 1);
  EXPECT_EQ(absent.FieldByName(Q("F_NotComeDays"))->AsInteger(), 45);
  EXPECT_EQ(absent.FieldByName(Q("F_WORKERNAME"))->AsString(), Q("小周"));
  // The day passed is the latest last visit allowed. A visit 45 days ago lies before today minus
  // 30 and is taken, but after today minus 50 and is not.
  EXPECT_EQ(BirthdayList::NotComeNumbers(today.addDays(-30)), QStringList{Q("1390000MT-B3")});
  EXPECT_TRUE(BirthdayList::NotComeNumbers(today.addDays(-50)).isEmpty());
}

TEST_F(BirthdayLists, WindowOnTheDesignScreen) {
  ShopParameter.AworkClientBirthdayDay = 7;
  TBirthdayForm form;
  form.SetFormType(TFormType::Birthday);
  // SetFormType has already loaded the list, before the window is shown.
  EXPECT_EQ(form.List().RecordCount(), 2);
  form.show();
  EXPECT_TRUE(FitProblems(&form, false).isEmpty()) << FitProblems(&form, false).join(u'\n').toStdString();
  EXPECT_TRUE(UnreadableColumnsAndDates(&form).isEmpty()) << UnreadableColumnsAndDates(&form).join(u'\n').toStdString();
  EXPECT_FALSE(SaveScreenshot(&form, Q("birthday_list")).isEmpty());
  // The list's columns, the SMS flag as a tick, the count under the list.
  QStringList captions;
  // Fetched once and still read after the kind is switched, so the grid must keep the same model
  // when it reloads.
  QAbstractItemModel* grid = form.cxgrdBirthday->model();
  for (int c = 0; c < grid->columnCount(); ++c) captions << grid->headerData(c, Qt::Horizontal).toString();
  // Only the presence of the captions is checked; their order here is not that of the grid.
  for (const char* caption : {"编号", "姓名", "出生日期", "农历生日", "联系电话", "手机", "地址", "余额", "实际折扣", "销售人员",
                              "加入日期", "备注", "店号", "上一次", "最后充值时间", "短信", "未到天数"})
    EXPECT_TRUE(captions.contains(Q(caption))) << caption;
  const int sms = captions.indexOf(Q("短信"));
  QStringList ticks;
  for (int r = 0; r < grid->rowCount(); ++r) ticks << grid->index(r, sms).data().toString();
  // Ties the row order as well: MT-B1 first with its tick, then MT-B2 with an empty cell in place
  // of a 0.
  EXPECT_EQ(ticks, (QStringList{Q("√"), QString()}));
  EXPECT_EQ(form.lblFooter->text(), Q("合计:2"));
  // Switching the kind reloads the list and the footer at once, leaving the one absent member.
  form.SetFormType(TFormType::NotComeDays);
  EXPECT_EQ(form.lblFooter->text(), Q("合计:1"));
  EXPECT_EQ(grid->index(0, captions.indexOf(Q("销售人员"))).data().toString(), Q("小周"));
  form.SetFormType(TFormType::Birthday);

  // "设置": every column ticked as shown; unticked ones hide on "确定" and
  // stay ticked off the next time.
  form.ShowColumnSetup();
  // Qt reports a child as visible only while its window is shown, so this relies on the show()
  // above.
  EXPECT_TRUE(form.pnlSetup->isVisible());
  // Box and column share an index. A wrong size has to stop the test here, before clbSetup[4] is
  // read.
  ASSERT_EQ(int(form.clbSetup.size()), form.cxgrdBirthday->model()->columnCount());
  EXPECT_EQ(form.clbSetup[4]->text(), Q("手机"));
  for (QCheckBox* box : form.clbSetup) EXPECT_TRUE(box->isChecked());
  form.clbSetup[4]->setChecked(false);
  form.ApplyColumnSetup();
  EXPECT_FALSE(form.pnlSetup->isVisible());
  // The neighbouring column 3 must stay, which would catch an index shifted by one.
  EXPECT_TRUE(form.cxgrdBirthday->isColumnHidden(4));
  EXPECT_FALSE(form.cxgrdBirthday->isColumnHidden(3));
  form.ShowColumnSetup();
  EXPECT_FALSE(form.clbSetup[4]->isChecked());
  // Opening the setup again must not add a second set of boxes.
  EXPECT_EQ(form.clbSetup.size(), size_t(form.cxgrdBirthday->model()->columnCount()));
}

}  // namespace
