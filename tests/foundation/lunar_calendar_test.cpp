/*
 * Checks the conversion of solar dates to lunar ones in two ways: against a table of hand-picked
 * boundary days, and against ICU's Chinese calendar for each day of 150 years. The table drives a
 * parameterized test that sends each row through both LunarDateOf and TWexoSystem, which must
 * agree. Further tests cover days outside the data, date-time input and the lengths of months and
 * years.
 */
#include <gtest/gtest.h>

#include <unicode/calendar.h>
#include <unicode/timezone.h>
#include <memory>

#include "foundation/lunar_calendar.h"
#include "foundation/wexo_system.h"
#include "platform/date_time.h"

namespace {
struct LunarCase {
  QDate solar;
  int year, month, day;
  bool leap;
};

// Rows mostly come in pairs around a change. 2020-05-22 is day 30 of month 4, and the next day is
// day 1 of leap month 4, which keeps the number 4 and differs only in the flag.
const LunarCase kLunarCases[] = {
    // Before lunar 1901: lunar 1900, months 11 and 12.
    {QDate(1900, 12, 22), 1900, 11, 1, false},
    {QDate(1901, 1, 1), 1900, 11, 11, false},
    {QDate(1901, 1, 19), 1900, 11, 29, false},
    {QDate(1901, 1, 20), 1900, 12, 1, false},
    {QDate(1901, 2, 18), 1900, 12, 30, false},
    {QDate(1901, 2, 19), 1901, 1, 1, false},
    // Year boundaries.
    {QDate(1984, 2, 1), 1983, 12, 30, false},
    {QDate(1984, 2, 2), 1984, 1, 1, false},
    {QDate(2000, 2, 4), 1999, 12, 29, false},
    {QDate(2000, 2, 5), 2000, 1, 1, false},
    {QDate(2050, 1, 22), 2049, 12, 29, false},
    {QDate(2050, 1, 23), 2050, 1, 1, false},
    {QDate(2050, 12, 31), 2050, 11, 18, false},
    // Leap months and the months around them.
    {QDate(1984, 11, 22), 1984, 10, 30, false},
    {QDate(1984, 11, 23), 1984, 10, 1, true},
    {QDate(2017, 7, 23), 2017, 6, 1, true},
    {QDate(2020, 4, 23), 2020, 4, 1, false},
    {QDate(2020, 5, 22), 2020, 4, 30, false},
    {QDate(2020, 5, 23), 2020, 4, 1, true},
    {QDate(2020, 6, 20), 2020, 4, 29, true},
    {QDate(2020, 6, 21), 2020, 5, 1, false},
    {QDate(2023, 3, 22), 2023, 2, 1, true},
    {QDate(2023, 4, 20), 2023, 3, 1, false},
};

class LunarDateTest : public ::testing::TestWithParam<LunarCase> {};

TEST_P(LunarDateTest, GivesTheLunarDate) {
  const LunarCase& c = GetParam();
  const TLunarDate r = LunarDateOf(c.solar);
  EXPECT_EQ(r.Year, c.year) << c.solar.toString(Qt::ISODate).toStdString();
  EXPECT_EQ(r.Month, c.month) << c.solar.toString(Qt::ISODate).toStdString();
  EXPECT_EQ(r.Day, c.day) << c.solar.toString(Qt::ISODate).toStdString();
  EXPECT_EQ(r.IsLeapMonth, c.leap) << c.solar.toString(Qt::ISODate).toStdString();
  // No row contains -1, so a value left unwritten would show. This call has no output for the leap
  // flag, so month 4 and leap month 4 both give 4.
  int y = -1, m = -1, d = -1;
  TWexoSystem::GetLunarYearMonthDay(c.solar, y, m, d);
  EXPECT_EQ(QList<int>({y, m, d}), QList<int>({c.year, c.month, c.day}));
}

INSTANTIATE_TEST_SUITE_P(Table, LunarDateTest, ::testing::ValuesIn(kLunarCases));

TEST(LunarDate, DaysOutsideTheCalendarDataAreInvalid) {
  // One day before the first row of the table, which is the earliest day with data.
  EXPECT_FALSE(LunarDateOf(QDate(1900, 12, 21)).IsValid());
  EXPECT_FALSE(LunarDateOf(QDate(1850, 6, 1)).IsValid());
  EXPECT_FALSE(LunarDateOf(QDate()).IsValid());
  // Lunar 2051 begins on 2051-02-11.
  EXPECT_EQ(LunarDateOf(QDate(2051, 2, 10)).Year, 2050);
  EXPECT_FALSE(LunarDateOf(QDate(2051, 2, 11)).IsValid());
  int y = -1, m = -1, d = -1;
  // Out of range, the outputs are set to zero and do not keep their old values.
  SolarToLunar(QDate(2100, 1, 1), y, m, d);
  EXPECT_EQ(QList<int>({y, m, d}), QList<int>({0, 0, 0}));
}

TEST(LunarDate, DateTimeValuesUseTheirDay) {
  int y = 0, m = 0, d = 0;
  // Day 0 is 1899-12-30, so 367 is 1901-01-01 and .75 is 18:00. Rounding to the nearest day would
  // give lunar day 12 instead of 11.
  TWexoSystem::GetLunarYearMonthDay(TDateTime(367.75), y, m, d);  // 1901-01-01 18:00
  EXPECT_EQ(QList<int>({y, m, d}), QList<int>({1900, 11, 11}));
}

TEST(LunarDate, YearLengthsAndLeapMonthsFollowTheMask) {
  EXPECT_EQ(LunarLeapMonth(2020), 4);
  EXPECT_EQ(LunarLeapMonth(2021), 0);
  EXPECT_EQ(LunarLeapMonth(2033), 11);
  EXPECT_EQ(LunarMonthDays(2020, 4, true), 29);
  EXPECT_EQ(LunarMonthDays(2020, 4, false), 30);
  // A leap month that the year does not have counts 0 days.
  EXPECT_EQ(LunarMonthDays(2021, 4, true), 0);
  // 384 days include the 29 days of leap month 4; 2021 has no leap month and stays at 354.
  EXPECT_EQ(LunarYearDays(2020), 384);
  EXPECT_EQ(LunarYearDays(2021), 354);
  EXPECT_EQ(LunarMonthDays(1900, 3), 30);  // outside the data
}

// Every day of 1901 to 2050 against ICU's Chinese calendar.
TEST(LunarDate, AgreesWithIcuOnEveryDayFrom1901To2050) {
  UErrorCode status = U_ZERO_ERROR;
  // A named zone keeps the ICU dates independent of the zone of the machine running the test.
  std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone("Asia/Shanghai"));
  std::unique_ptr<icu::Calendar> chinese(
      icu::Calendar::createInstance(*zone, icu::Locale("zh_CN@calendar=chinese"), status));
  ASSERT_TRUE(U_SUCCESS(status));
  {
    std::unique_ptr<icu::Calendar> greg(icu::Calendar::createInstance(*zone, icu::Locale("en_US"), status));
    greg->clear();
    // Noon keeps the start well away from the change of day. The Gregorian calendar only serves to
    // give the Chinese one this instant.
    greg->set(1901, UCAL_JANUARY, 1, 12, 0, 0);
    chinese->setTime(greg->getTime(status), status);
    ASSERT_TRUE(U_SUCCESS(status));
  }
  // Month by month: ICU gives the month and its length, every day of it is
  // compared.
  int failures = 0;
  int days = 0;
  QDate day(1901, 1, 1);
  while (day <= QDate(2050, 12, 31)) {
    // The subtraction turns ICU's extended year into the numbering used here, for example 4657
    // into 2020.
    const int year = chinese->get(UCAL_EXTENDED_YEAR, status) - 2637;
    // ICU counts months from 0.
    const int month = chinese->get(UCAL_MONTH, status) + 1;
    const bool leap = chinese->get(UCAL_IS_LEAP_MONTH, status) != 0;
    // The first pass starts inside a month, at lunar day 11; later passes start at 1.
    const int first = chinese->get(UCAL_DATE, status);
    const int length = chinese->getActualMaximum(UCAL_DATE, status);
    ASSERT_TRUE(U_SUCCESS(status));
    // The second condition cuts the last month short, as 2050-12-31 is only day 18 of its month.
    for (int dom = first; dom <= length && day <= QDate(2050, 12, 31); ++dom, day = day.addDays(1), ++days) {
      const TLunarDate r = LunarDateOf(day);
      if (r.Year != year || r.Month != month || r.Day != dom || r.IsLeapMonth != leap) {
        ADD_FAILURE() << day.toString(Qt::ISODate).toStdString() << ": " << r.Year << "-" << r.Month << "-"
                      << r.Day << (r.IsLeapMonth ? " leap" : "") << ", ICU " << year << "-" << month << "-"
                      << dom << (leap ? " leap" : "");
        // Gives up at the eleventh mismatch, so that one systematic error does not flood the
        // output.
        if (++failures > 10) return;
      }
    }
    // Moves to day 1 of the next month. The first pass adds 29 - 11 + 1 = 19 days and lands on
    // 1901-01-20.
    chinese->add(UCAL_DATE, length - first + 1, status);
  }
  // daysTo leaves out its end date, hence 2051-01-01; the total is 54787 days.
  EXPECT_EQ(days, QDate(1901, 1, 1).daysTo(QDate(2051, 1, 1)));
}
}  // namespace
