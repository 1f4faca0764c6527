// The switch patterns as stored and sent, and the special switch's choices
// stored by position, also where a lower position has no switch.
#include <gtest/gtest.h>

#include "devices/smart_switches.h"

namespace {

TEST(SmartSwitches, PatternsGiveTheBitStringFromPositionFourDownAndTheCommaList) {
  const struct {
    std::vector<int> on;
    const char *bits, *list;
  } cases[] = {{{1, 3}, "11110101", "1,3"}, {{2, 4}, "11111010", "2,4"}, {{}, "11110000", ""}, {{4, 3, 2, 1}, "11111111", "4,3,2,1"}};
  for (const auto& c : cases) {
    EXPECT_EQ(SwitchBitString(c.on), QLatin1String(c.bits));
    EXPECT_EQ(SwitchPositionsText(c.on), QLatin1String(c.list));
  }
}

TEST(SmartSwitches, TheSpecialSwitchIsStoredByPositionWhereAPositionHasNoSwitch) {
  // Positions 1, 2 and 4: the entries "1:" and "2:" only, as the list is built.
  const auto entries = SpecialSwitchEntries({{4, QStringLiteral("排气")}, {1, QStringLiteral("灯")}, {2, QStringLiteral("雾化")}});
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].Caption, QStringLiteral("0:不开启"));
  EXPECT_EQ(entries[1].Caption, QStringLiteral("1:灯"));
  EXPECT_EQ(entries[2].Caption, QStringLiteral("2:雾化"));
  // Positions 2 and 3: "2:灯" is the second entry of the list and stores 2,
  // its position, not 1, its place.
  const auto gaps = SpecialSwitchEntries({{3, QStringLiteral("雾化")}, {2, QStringLiteral("灯")}});
  ASSERT_EQ(gaps.size(), 2u);
  EXPECT_EQ(gaps[0].Position, 0);
  EXPECT_EQ(gaps[1].Caption, QStringLiteral("2:灯"));
  EXPECT_EQ(gaps[1].Position, 2);
  EXPECT_EQ(SpecialSwitchEntryIndex(gaps, QStringLiteral("2")), 1);
  EXPECT_EQ(SpecialSwitchEntryIndex(gaps, QStringLiteral("0")), 0);
  EXPECT_EQ(SpecialSwitchEntryIndex(gaps, QStringLiteral("4")), 0);
  EXPECT_EQ(SpecialSwitchEntryIndex(gaps, QStringLiteral("x")), 0);
}

}  // namespace
