// The member report engine over the in-process server.
#include <gtest/gtest.h>

#include "platform/client_data_set.h"
#include "reports/engines/client_report_rule.h"
#include "tests/reports/report_fixture.h"

namespace {

using MemberReport = ReportServerTest;

// The shop list is passed with its quotes inside the string, unlike the bare member ID in the next
// test. The engine fills the data set handed to it.
TEST_F(MemberReport, VisitsGiveAverageAndDaysBetweenVisits) {
  TClientDataSet r;
  TClientReportRule::GetClientCallIn(QStringLiteral("2024-05-01 00:00:00"), QStringLiteral("2024-05-16 23:59:59"),
                                     QStringLiteral("'001'"), QString(), &r);
  ASSERT_EQ(r.RecordCount(), 1);
  EXPECT_EQ(r.FieldByName("F_CLIENTID")->AsString(), QStringLiteral("M001"));
  EXPECT_EQ(r.FieldByName("F_COUNT")->AsInteger(), 2);
  // The last day ends at 23:59:59, so the span counts as 15 whole days, and 15 / 2 is cut to 7
  // rather than shown as 7.5.
  EXPECT_EQ(r.FieldByName("F_PinLv")->AsString(), QStringLiteral("7"));  // 15 days / 2
  // Two visits with 240 in all give 120 each.
  EXPECT_EQ(r.FieldByName("F_AVGMoney")->AsCurrency(), Currency(120));
  EXPECT_EQ(r.FieldByName("F_SUMCONSUME")->AsCurrency(), Currency(240));
  EXPECT_EQ(r.FieldByName("F_SUPPLEMENTTOTALTIME")->AsInteger(), 2);
  EXPECT_EQ(r.FieldByName("F_ConsumptionDays")->AsInteger(), 2);
  EXPECT_EQ(r.FieldByName("F_PinLv")->DisplayLabel(), QStringLiteral("消费频率"));
  // A start that is not a date must reach the caller as an exception, not as an empty result.
  EXPECT_THROW(TClientReportRule::GetClientCallIn(QStringLiteral("x"), QStringLiteral("2024-05-16 23:59:59"),
                                                  QString(), QString(), &r),
               EConvertError);
}

TEST_F(MemberReport, DailyRecordsHoldCheckoutsAndRecharges) {
  TClientDataSet r;
  TClientReportRule::GetClientOnDayConsume(QStringLiteral("2024-05-01 00:00:00"), QStringLiteral("2024-05-04 23:59:59"),
                                           QStringLiteral("M001"), QStringLiteral("'001'"), &r);
  ASSERT_EQ(r.RecordCount(), 4);
  // The records are checked by position, so their order is part of the result: the checkout of 140
  // comes before the recharge of 550.
  r.First();
  EXPECT_EQ(r.FieldByName("f_checktype")->AsString(), QStringLiteral("消费"));
  EXPECT_EQ(r.FieldByName("f_money")->AsCurrency(), Currency(140));
  r.Next();
  EXPECT_EQ(r.FieldByName("f_checktype")->AsString(), QStringLiteral("充值"));
  EXPECT_EQ(r.FieldByName("F_ADDFACTSUPPLEMENTMONEY")->AsCurrency(), Currency(550));
  EXPECT_EQ(r.FieldByName("F_ADDSUPPLEMENTMONEY")->DisplayLabel(), QStringLiteral("补充金额"));
}

// The first period ends one second before the second begins, so no checkout or recharge is counted
// in both.
TEST_F(MemberReport, ComparisonOfTwoPeriods) {
  TClientDataSet r;
  TClientReportRule::GetClientSupplePercentage(QStringLiteral("2024-05-01 00:00:00"), QStringLiteral("2024-05-02 09:59:59"),
                                               QStringLiteral("2024-05-02 10:00:00"), QStringLiteral("2024-05-04 23:59:59"),
                                               QString(), &r);
  ASSERT_EQ(r.RecordCount(), 1);
  // Recharges 1 and 1; member checkouts 2 and 0; all checkouts 2 and 3.
  EXPECT_EQ(r.FieldByName("f_AddCount")->AsInteger(), 0);
  EXPECT_EQ(r.FieldByName("f_AddCountPercentage")->AsString(), QStringLiteral("0.00%"));
  // Second period minus first: 0 - 2 = -2, and -2 / 2 gives the -100.00% below.
  EXPECT_EQ(r.FieldByName("f_Count")->AsInteger(), -2);
  EXPECT_EQ(r.FieldByName("f_CountPercentage")->AsString(), QStringLiteral("-100.00%"));
  EXPECT_EQ(r.FieldByName("f_befMoney")->AsCurrency(), Currency(240));
  EXPECT_EQ(r.FieldByName("f_befCheckOutCount")->AsInteger(), 2);
  EXPECT_EQ(r.FieldByName("f_afCheckOutCount")->AsInteger(), 3);
  // All checkouts went from 2 to 3, and (3 - 2) / 2 is 50%.
  EXPECT_EQ(r.FieldByName("f_CheckOutCountPercentage")->AsString(), QStringLiteral("50.00%"));
  EXPECT_EQ(r.FieldByName("f_CheckOutMoneyPercentage")->AsString(), QStringLiteral("25.00%"));  // 240 -> 300
}

// Plain TEST without the server fixture, since both functions work on their arguments alone.
TEST(MemberReportPercentages, CountAndMoneyRules) {
  // The first argument is the base: (6 - 8) / 8 = -25%.
  EXPECT_EQ(TClientReportRule::CountPercentageText(8, 6), QStringLiteral("-25.00%"));
  // A base of zero cannot be divided by, so growth from nothing is given as 100% and zero to zero
  // as 0.
  EXPECT_EQ(TClientReportRule::CountPercentageText(0, 5), QStringLiteral("100.00%"));
  EXPECT_EQ(TClientReportRule::CountPercentageText(0, 0), QStringLiteral("0.00%"));
  // The money text for a zero base has no decimals, unlike the count text above. The strings are
  // compared exactly, so the two functions cannot simply be merged.
  EXPECT_EQ(TClientReportRule::MoneyPercentageText(Currency(0), Currency(50)), QStringLiteral("100%"));
  EXPECT_EQ(TClientReportRule::MoneyPercentageText(Currency(0), Currency(0)), QStringLiteral("0.00%"));
  // (4 - 3) / 3 is cut to two decimals.
  EXPECT_EQ(TClientReportRule::MoneyPercentageText(Currency(3), Currency(4)), QStringLiteral("33.33%"));
}

}  // namespace
