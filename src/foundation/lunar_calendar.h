// The Chinese lunar calendar of the lunar years 1901 to 2050, as member
// birthday reminders, birthday reports and the staff windows use it.
#pragma once
#include <QDate>

struct TLunarDate {
  int Year = 0;
  int Month = 0;  // 1..12; a leap month carries the number of its ordinary month
  int Day = 0;
  bool IsLeapMonth = false;
  bool IsValid() const { return Year != 0; }
};

// The lunar date of a day. Days before 1901-02-19 belong to lunar 1900
// (month 11 from 1900-12-22, month 12 from 1901-01-20). Days outside the
// calendar data (before 1900-12-22, after the end of lunar 2050) give an
// invalid date (all zero).
TLunarDate LunarDateOf(const QDate& date);

// The same split into its parts, as callers of the lunar routine take it;
// the month does not tell a leap month from its ordinary month.
void SolarToLunar(const QDate& date, int& iLunarYear, int& iLunarMonth, int& iLunarDay);
inline void DateToLunar(const QDate& date, int& iLunarYear, int& iLunarMonth, int& iLunarDay) {
  SolarToLunar(date, iLunarYear, iLunarMonth, iLunarDay);
}

// Calendar data: the leap month of a lunar year (0: none) and the length of
// a month (29 or 30; 0 for a leap month the year does not have). A year
// outside the data has no leap month and 30-day months.
int LunarLeapMonth(int lunarYear);
int LunarMonthDays(int lunarYear, int month, bool leapMonth = false);
// The length of a lunar year in days, its leap month included.
int LunarYearDays(int lunarYear);
