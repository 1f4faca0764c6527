/*
 * Checks the conversion of amounts to Chinese capital numerals against a table of raw
 * ten-thousandths and expected texts. Each row goes through the Currency overload and, while its
 * magnitude is below 10^11, through the double overload too, so both have to give the same text.
 * Two further tests cover what exact table rows cannot show: rounding to four decimals and the
 * refusal of numbers that are too long.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/wexo_system.h"
#include "platform/currency.h"

namespace {
struct CapitalCase {
  int64_t raw;  // ten-thousandths
  // Chooses the wording: raw 1005000 reads 壹佰圆伍角整 when true and 壹佰点伍 when false. Zero gives 圆整 or
  // an empty text.
  bool money;
  const char* expected;
};

// Rows multiply before they divide, so 105 * U / 10 is exactly 105000, which is 10.5 units.
constexpr int64_t U = 10000;  // one unit

const CapitalCase kCapitalCases[] = {
    // The documented examples.
    {105 * U / 10, true, "壹拾圆伍角整"},
    {1001 * U, true, "壹仟零壹圆整"},
    {100000 * U, true, "壹拾万圆整"},
    {0, true, "圆整"},
    {500, true, "圆零伍分"},
    {123 * U / 10, true, "壹拾贰圆叁角整"},
    {-123 * U / 10, true, "负壹拾贰圆叁角整"},
    {10500, false, "壹点零伍"},
    // 万 and 亿 where their groups are zero.
    {100000000 * U, true, "壹亿圆整"},
    {100010000 * U, true, "壹亿零壹万圆整"},
    {100000001 * U, true, "壹亿零壹圆整"},
    {100001000 * U, true, "壹亿零壹仟圆整"},
    {100100000 * U, true, "壹亿零壹拾万圆整"},
    {1001000000 * U, true, "壹拾亿零壹佰万圆整"},
    {1000000000000 * U, true, "壹万亿圆整"},
    {1000100000000 * U, true, "壹万零壹亿圆整"},
    {1000001000000 * U, true, "壹万亿零壹佰万圆整"},
    {1000000001000 * U, true, "壹万亿零壹仟圆整"},
    {1010000 * U, true, "壹佰零壹万圆整"},
    {1000010 * U, true, "壹佰万零壹拾圆整"},
    {100001 * U, true, "壹拾万零壹圆整"},
    {10000100 * U, true, "壹仟万零壹佰圆整"},
    // Zeros of the integer part before decimals.
    {1005000, true, "壹佰圆伍角整"},
    {100500, true, "壹拾圆零伍分"},
    {123400, true, "壹拾贰圆叁角肆分"},
    {1234567, true, "壹佰贰拾叁圆肆角伍分陆厘柒毫"},
    {99999999999999999, true, "玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖圆玖角玖分玖厘玖毫"},
    // Plain numbers.
    {100000000 * U, false, "壹亿"},
    {1005000, false, "壹佰点伍"},
    {5000, false, "零点伍"},
    {-15000, false, "负壹点伍"},
    {0, false, ""},
    {20 * U, false, "贰拾"},
};

class CapitalWordTest : public ::testing::TestWithParam<CapitalCase> {};

TEST_P(CapitalWordTest, CurrencyAndDoubleGiveTheCapitalText) {
  const CapitalCase& c = GetParam();
  EXPECT_EQ(TWexoSystem::GetCapitalWord(Currency::fromRaw(c.raw), c.money).toStdString(), c.expected);
  // A double holds these values exactly enough below 10^11.
  if (c.raw < 100000000000 * U && c.raw > -100000000000 * U) {
    // The cast comes before the division, as an integer division would drop the decimals.
    EXPECT_EQ(TWexoSystem::GetCapitalWord(double(c.raw) / U, c.money).toStdString(), c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, CapitalWordTest, ::testing::ValuesIn(kCapitalCases));

TEST(CapitalWord, RoundsToFourDecimalsAndKeepsNoSignOnZero) {
  // Rounding comes before the sign is chosen, so -0.00004 carries no 负, while 2.00006 rounds up to
  // 2.0001.
  EXPECT_EQ(TWexoSystem::GetCapitalWord(0.00004, true), QStringLiteral("圆整"));
  EXPECT_EQ(TWexoSystem::GetCapitalWord(-0.00004, true), QStringLiteral("圆整"));
  EXPECT_EQ(TWexoSystem::GetCapitalWord(2.00006, true), QStringLiteral("贰圆零壹毫"));
}

TEST(CapitalWord, MoreThanThirteenIntegerDigitsIsRefused) {
  // 1e13 is the smallest number with fourteen integer digits.
  EXPECT_THROW(TWexoSystem::GetCapitalWord(1e13, true), std::out_of_range);
  EXPECT_THROW(TWexoSystem::GetCapitalWord(Currency::fromRaw(-10000000000000 * U), true), std::out_of_range);
  EXPECT_THROW(TWexoSystem::GetCapitalWord(std::numeric_limits<double>::infinity(), false),
               std::out_of_range);
}
}  // namespace
