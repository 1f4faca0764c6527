// Text keys from numbering blocks and the kinds of base table.
#include <gtest/gtest.h>

#include "proxies/members/auto_id_format.h"
#include "proxies/members/base_info_type.h"

namespace {

// A format is used when it holds exactly one integer conversion; flags, width, precision and a
// literal %% are allowed. Otherwise the number falls back to six digits padded with zeros, so 120
// becomes 000120. A star is refused because it would read a second argument. A shop, when given,
// goes in front with a dash.
TEST(AutoIDFormat, FormatsOneIntegerConversionAndFallsBackOnAnythingElse) {
  struct Case {
    const char* format;
    int number;
    const char* shop;
    const char* expected;
  } cases[] = {
      {"", 120, "", "000120"},  // the server gave none
      {"", 120, "01", "01-000120"},
      {"%.6d", 7, "001", "001-000007"},
      {"%08d", 57, "", "00000057"},
      {"%.8d", 1234567, "", "01234567"},
      {"A%d", 5, "", "A5"},
      {"%%%d", 5, "", "%5"},
      {"%-5d|", 42, "", "42   |"},
      {"%5d", 42, "", "   42"},
      {"%.6d", 1234567, "", "1234567"},  // wider than the precision
      {"%.6d", -3, "", "-000003"},
      {"%s", 120, "", "000120"},    // no integer conversion: unsafe, refused
      {"%d%d", 120, "", "000120"},  // two conversions
      {"%*d", 120, "", "000120"},
      {"%.6", 120, "", "000120"},
      {"%d%n", 120, "", "000120"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AutoIDText(c.number, QString::fromUtf8(c.format), QString::fromUtf8(c.shop)),
              QString::fromUtf8(c.expected))
        << c.format << " " << c.number;
  }
}

// The first argument is the last number of the block, the second its size and the third a row
// counted from 1: 120 - 3 + 1 = 118 for the first row.
TEST(AutoIDFormat, ABlockNumbersItsRowsUpToTheLastNumber) {
  EXPECT_EQ(AutoIDBlockNumber(120, 3, 1), 118);
  EXPECT_EQ(AutoIDBlockNumber(120, 3, 2), 119);
  EXPECT_EQ(AutoIDBlockNumber(120, 3, 3), 120);
  EXPECT_EQ(AutoIDBlockNumber(1, 1, 1), 1);
}

TEST(BaseInfoType, NamesValuesAndDataSetNames) {
  EXPECT_EQ(BaseInfoTypeName(TBaseInfoType::T_DEPOT), QStringLiteral("T_DEPOT"));
  EXPECT_EQ(BaseInfoTypeName(TBaseInfoType::T_ROOMTYPE), QStringLiteral("T_ROOMTYPE"));
  // The numeric values are pinned, so inserting a type in the middle of the enum fails here.
  EXPECT_EQ(int(TBaseInfoType::T_ROOMTYPE), 4);
  EXPECT_EQ(int(TBaseInfoType::T_TICKETTYPE), 14);
  EXPECT_EQ(int(TBaseInfoType::T_RoomState), 30);
  EXPECT_EQ(int(TBaseInfoType::T_TICKETTYPESTYLE), 31);
  EXPECT_EQ(BaseInfoTypeName(TBaseInfoType(32)), QString());
  EXPECT_EQ(BaseInfoDataSetName(TBaseInfoType::T_GOODSTYPE), QStringLiteral("cdsT_GOODSTYPE"));
  for (int i = 0; i < BaseInfoTypeCount; ++i) {
    // Reset on each round, so a lookup that reports success without writing its result is caught
    // for the types after the first. Lower-case names show that the lookup ignores case.
    TBaseInfoType t = TBaseInfoType::T_DEPOT;
    ASSERT_TRUE(BaseInfoTypeFromName(BaseInfoTypeName(TBaseInfoType(i)).toLower(), &t)) << i;
    EXPECT_EQ(int(t), i);
  }
  TBaseInfoType t = TBaseInfoType::T_AREA;
  EXPECT_FALSE(BaseInfoTypeFromName(QStringLiteral("T_NOSUCH"), &t));
  // A failed lookup must leave the caller's variable as it was.
  EXPECT_EQ(t, TBaseInfoType::T_AREA);
}

}  // namespace
