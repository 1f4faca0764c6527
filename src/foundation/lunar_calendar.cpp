/*
 * Turns a solar date into a lunar one by counting days from 1901-01-01. The short stretch before
 * lunar 1901 is worked out with fixed offsets; later days are looked up in running totals of year
 * lengths, then counted down month by month. Leap months and month lengths are read from packed
 * tables.
 */
#include "foundation/lunar_calendar.h"

#include <algorithm>
#include <array>

#include "foundation/foundation_tables.h"

namespace {
using namespace wexo_tables;

bool InTable(int year) { return year >= kLunarFirstYear && year < kLunarFirstYear + kLunarYearCount; }

// 1901-01-01 is lunar 1900-11-11; lunar 1901 begins 49 days later.
const QDate kDayZero(1901, 1, 1);
constexpr int kLunar1901Start = 49;
constexpr int kFirstCoveredDay = -10;  // 1900-12-22, lunar 1900-11-01
}  // namespace

int LunarLeapMonth(int lunarYear) {
  if (!InTable(lunarYear)) return 0;
  const int i = lunarYear - kLunarFirstYear;
  // One byte holds two years, the even index in its high half: index 0 reads the upper four bits,
  // index 1 the lower four.
  const uint8_t pair = kLunarLeapMonth[i / 2];
  return i % 2 == 0 ? pair >> 4 : pair & 0x0F;
}

int LunarMonthDays(int lunarYear, int month, bool leapMonth) {
  if (!InTable(lunarYear) || month < 1 || month > 12) return 30;
  const int leap = LunarLeapMonth(lunarYear);
  if (leapMonth && month != leap) return 0;
  int bit = 16 - month;  // month 1 is bit 15
  // A leap month takes the bit after its ordinary month and moves later months down by one: with
  // leap month 4, month 4 is bit 12, its leap month bit 11 and month 5 bit 10.
  if (leap && (month > leap || (leapMonth && month == leap))) --bit;
  return (kLunarMonthMask[lunarYear - kLunarFirstYear] >> bit) & 1 ? 30 : 29;
}

int LunarYearDays(int lunarYear) {
  int days = 0;
  for (int m = 1; m <= 12; ++m) days += LunarMonthDays(lunarYear, m);
  if (const int leap = LunarLeapMonth(lunarYear)) days += LunarMonthDays(lunarYear, leap, true);
  return days;
}

TLunarDate LunarDateOf(const QDate& date) {
  TLunarDate r;
  if (!date.isValid()) return r;
  const qint64 d = kDayZero.daysTo(date);
  if (d < kFirstCoveredDay) return r;
  if (d < kLunar1901Start) {
    r.Year = 1900;
    // Day 18 is the 29th and last of month 11 (18 + 11); day 19 is the first of month 12 (19 -
    // 18).
    if (d > 18) {
      r.Month = 12;
      r.Day = int(d - 18);
    } else {
      r.Month = 11;
      r.Day = int(d + 11);
    }
    return r;
  }
  // Days from lunar 1901-01-01 to the first day of each lunar year.
  static const std::array<qint64, kLunarYearCount + 1> yearStart = [] {
    std::array<qint64, kLunarYearCount + 1> starts{};
    for (int i = 0; i < kLunarYearCount; ++i) starts[i + 1] = starts[i] + LunarYearDays(kLunarFirstYear + i);
    return starts;
  }();
  qint64 left = d - kLunar1901Start;
  if (left >= yearStart.back()) return r;
  // The first start beyond left, less one, is the year holding it: left 0 finds entry 1 and gives
  // index 0. The check above keeps the index below kLunarYearCount.
  const int i = int(std::upper_bound(yearStart.begin(), yearStart.end(), left) - yearStart.begin()) - 1;
  const int year = kLunarFirstYear + i;
  left -= yearStart[i];
  const int leap = LunarLeapMonth(year);
  for (int m = 1; m <= 12; ++m) {
    const int days = LunarMonthDays(year, m);
    if (left < days) {
      r.Month = m;
      break;
    }
    left -= days;
    // The leap month follows directly on its ordinary month, so its days are taken off before the
    // next month is tried.
    if (m == leap) {
      const int leapDays = LunarMonthDays(year, m, true);
      if (left < leapDays) {
        r.Month = m;
        r.IsLeapMonth = true;
        break;
      }
      left -= leapDays;
    }
  }
  r.Year = year;
  r.Day = int(left) + 1;
  return r;
}

void SolarToLunar(const QDate& date, int& iLunarYear, int& iLunarMonth, int& iLunarDay) {
  const TLunarDate r = LunarDateOf(date);
  iLunarYear = r.Year;
  iLunarMonth = r.Month;
  iLunarDay = r.Day;
}
