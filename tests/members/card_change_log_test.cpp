// The card change log: its default period from the business day, the list
// of a period and shop with the calculated balances, and the window on the
// design screen.
#include <gtest/gtest.h>

#include "members/card_change_log.h"
#include "members/forms/card_change_form.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "tests/members/members_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/window_fit.h"

namespace {

class CardChangeLogs : public MembersTest {
 protected:
  void SetUp() override {
    MembersTest::SetUp();
    UserPopedom = QString(400, u'6');
    const QString day = QDate::currentDate().toString(Q("yyyy-MM-dd"));
    Sql(Q("DELETE FROM T_CARDCHANGELOG WHERE F_CLIENTID LIKE 'MT%';"
          "INSERT INTO T_CARDCHANGELOG (F_AUTOID, F_CLIENTID, F_NEWCLIENTID, F_DATETIME, F_TYPE, F_USERID, F_OLDNAME, "
          "F_NEWNAME, F_CURSHOPID, F_MONEY, F_OLDCANCOSTMONEY, F_CLIENTCANCOSTMONEY, F_ISOLDSTOP) VALUES "
          "(9101, 'MT-C1', 'MT-C2', '%1 09:30:00', '转卡', '管理员', '转出人', '转入人', '001', 40, 100, 90, 1),"
          "(9102, 'MT-C3', 'MT-C4', '%1 10:00:00', '换卡', '管理员', '换卡人', '换卡人', '002', 0, 50, 50, 0),"
          "(9103, 'MT-C5', 'MT-C6', '2001-01-01 10:00:00', '换卡', '管理员', '旧人', '旧人', '001', 0, 5, 5, 0);")
            .arg(day));
  }
  void TearDown() override {
    Sql(Q("DELETE FROM T_CARDCHANGELOG WHERE F_CLIENTID LIKE 'MT%';"));
    MembersTest::TearDown();
  }
};

TEST(CardChangePeriod, FromTheBusinessDay) {
  // A day across midnight, just after it: still the day before.
  CardChangeLog::TPeriod p = CardChangeLog::DefaultPeriod(Q("10:00:00"), Q("02:00:00"), QDateTime(QDate(2024, 3, 15), QTime(1, 0)));
  EXPECT_EQ(p.Start, Q("2024-02-14 10:00:00"));
  EXPECT_EQ(p.End, Q("2024-03-15 02:00:00"));
  p = CardChangeLog::DefaultPeriod(Q("10:00:00"), Q("02:00:00"), QDateTime(QDate(2024, 3, 15), QTime(11, 0)));
  EXPECT_EQ(p.Start, Q("2024-02-15 10:00:00"));
  EXPECT_EQ(p.End, Q("2024-03-16 02:00:00"));
  p = CardChangeLog::DefaultPeriod(Q("08:00:00"), Q("23:00:00"), QDateTime(QDate(2024, 3, 15), QTime(1, 0)));
  EXPECT_EQ(p.Start, Q("2024-02-15 08:00:00"));
  EXPECT_EQ(p.End, Q("2024-03-15 23:00:00"));
}

TEST_F(CardChangeLogs, ListOfPeriodAndShops) {
  const QString day = QDate::currentDate().toString(Q("yyyy-MM-dd"));
  TClientDataSet list;
  CardChangeLog::AddCalcFields(list);
  CardChangeLog::Load(day + Q(" 00:00:00"), day + Q(" 23:59:59"), Q("'001','002'"), list);
  int ours = 0;
  for (list.First(); !list.Eof(); list.Next()) {
    const QString id = list.FieldByName(Q("F_CLIENTID"))->AsString();
    if (!id.startsWith(Q("MT-"))) continue;
    ++ours;
    if (id == Q("MT-C1")) {
      EXPECT_EQ(list.FieldByName(Q("F_NOLDCANCOSTMONEY"))->AsCurrency(), Currency(60));
      EXPECT_EQ(list.FieldByName(Q("F_PNEWCANCOSTMONEY"))->AsCurrency(), Currency(50));
      EXPECT_EQ(list.FieldByName(Q("F_ISSTOPFLAG"))->AsString(), QStringLiteral(u"√"));
    } else {
      EXPECT_EQ(list.FieldByName(Q("F_ISSTOPFLAG"))->AsString(), QString());
    }
  }
  EXPECT_EQ(ours, 2);
  TClientDataSet one;
  CardChangeLog::AddCalcFields(one);
  CardChangeLog::Load(day + Q(" 00:00:00"), day + Q(" 23:59:59"), Q("'002'"), one);
  int second = 0;
  for (one.First(); !one.Eof(); one.Next())
    if (one.FieldByName(Q("F_CLIENTID"))->AsString().startsWith(Q("MT-"))) ++second;
  EXPECT_EQ(second, 1);
}

TEST_F(CardChangeLogs, WindowOnTheDesignScreen) {
  TCardChangeForm form;
  const QDate today = QDate::currentDate();
  form.ShowRecords(QDateTime(today, QTime(0, 0)), QDateTime(today, QTime(23, 59, 59)), Q("F_CLIENTID = 'MT-C1'"));
  EXPECT_EQ(form.List().RecordCount(), 1);
  form.show();
  EXPECT_TRUE(FitProblems(&form, false).isEmpty()) << FitProblems(&form, false).join(u'\n').toStdString();
  EXPECT_FALSE(SaveScreenshot(&form, Q("card_change_log")).isEmpty());
}

}  // namespace
