// The footer items over the rows shown: count, sums by the field's kind,
// averages over the values present, and the same per group.
#include <gtest/gtest.h>

#include "platform/client_data_set.h"
#include "platform/field.h"
#include "reports/engines/footer_summary.h"
#include "tests/support/table_fill.h"

namespace {

using footer_summary::TKind;

// Builds a small table of three rows in memory and checks the texts that the footer functions make
// of it. The item list is shared by the tests, while the table is filled afresh for each of them,
// so a filter, an added row or a closed data set in one test does not reach the next.
class FooterSummary : public ::testing::Test {
 protected:
  void SetUp() override {
    FillTable(&FData, {{"F_SNID", ftWideString, 10}, {"F_TYPE", ftWideString, 10}, {"F_COUNT", ftInteger}, {"F_MONEY", ftCurrency}},
              {{"1", "券", 2, Currency(10)}, {"2", "卡", 1, Currency::fromDouble(2.5)}, {"3", "券", 4, Currency(20)}});
  }
  // F_NONE is no field of the table: its item must drop out of the text instead of showing a zero.
  const std::vector<footer_summary::TItem> FItems{{TKind::Count, QStringLiteral("F_SNID"), QStringLiteral("数量:")},
                                                  {TKind::Sum, QStringLiteral("F_COUNT"), QStringLiteral("张数:")},
                                                  {TKind::Sum, QStringLiteral("F_MONEY"), QStringLiteral("金额:")},
                                                  {TKind::Average, QStringLiteral("F_MONEY"), QStringLiteral("平均:")},
                                                  {TKind::Sum, QStringLiteral("F_NONE"), QStringLiteral("无:")}};
  TClientDataSet FData;
};

TEST_F(FooterSummary, TotalsOfTheRowsShownAndPerGroup) {
  // 2 + 1 + 4 = 7 pieces, 10 + 2.50 + 20 = 32.50, and 32.50 / 3 = 10.83 after rounding.
  EXPECT_EQ(footer_summary::FooterText(&FData, FItems), QStringLiteral("数量:3    张数:7    金额:32.50    平均:10.83"));
  const auto groups = footer_summary::GroupSummaries(&FData, QStringLiteral("F_TYPE"), FItems);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0], std::make_pair(QStringLiteral("券"), QStringLiteral("数量:2    张数:6    金额:30.00    平均:15.00")));
  EXPECT_EQ(groups[1], std::make_pair(QStringLiteral("卡"), QStringLiteral("数量:1    张数:1    金额:2.50    平均:2.50")));
  // A filtered view counts only its rows; the cursor stays where it was.
  FData.Last();
  FData.SetFilter(QStringLiteral("F_TYPE = '券'"));
  FData.SetFiltered(true);
  FData.First();
  // First and Next lead to the second row shown, number 3, since the filter hides number 2. The
  // footer has to walk the rows and come back here.
  FData.Next();
  EXPECT_EQ(footer_summary::FooterText(&FData, FItems), QStringLiteral("数量:2    张数:6    金额:30.00    平均:15.00"));
  EXPECT_EQ(FData.FieldByName(QStringLiteral("F_SNID"))->AsString(), QStringLiteral("3"));
  // Grouping by a field the table lacks gives no groups.
  EXPECT_TRUE(footer_summary::GroupSummaries(&FData, QStringLiteral("F_NONE"), FItems).empty());
  FData.Close();
  // On a closed data set the sums and the average drop out and the count stays, as zero.
  EXPECT_EQ(footer_summary::FooterText(&FData, FItems), QStringLiteral("数量:0"));
}

TEST_F(FooterSummary, AWholeSumIsRoundedToAWholeNumber) {
  // The added row leaves F_TYPE empty, so the filter on 卡 below does not show it.
  FData.Append();
  FData.FieldByName(QStringLiteral("F_SNID"))->SetAsString(QStringLiteral("4"));
  FData.FieldByName(QStringLiteral("F_MONEY"))->SetAsCurrency(Currency::fromDouble(25.5));
  FData.Post();
  // 32.50 + 25.50 = 58.00 shows as 58; 2.50 alone as 3 (half away from zero).
  const std::vector<footer_summary::TItem> whole{{TKind::WholeSum, QStringLiteral("F_MONEY"), QStringLiteral("金额:")}};
  EXPECT_EQ(footer_summary::FooterText(&FData, whole), QStringLiteral("金额:58"));
  FData.SetFilter(QStringLiteral("F_TYPE = '卡'"));
  FData.SetFiltered(true);
  EXPECT_EQ(footer_summary::FooterText(&FData, whole), QStringLiteral("金额:3"));
  // The value handed in for F_MONEY takes the place of the row's 2.50: 57.6 rounds to 58, where
  // the row alone gave 3.
  EXPECT_EQ(footer_summary::FooterText(&FData, whole, 2, {{QStringLiteral("F_MONEY"), 57.6}}), QStringLiteral("金额:58"));
}

}  // namespace
