// The staff list's rules: the figures computed per worker, the placeholder
// rows, and the filter by state, service anniversary and birthday range.
#pragma once
#include <QDate>
#include <QString>
#include <optional>

class TClientDataSet;

// "男", "女" and "随意" stand for a technician still to be chosen.
bool IsWorkerPlaceholder(const QString& aID);

struct TWorkerFigures {
  std::optional<int> WorkingYear;  // whole years of 365.25 days
  std::optional<int> WorkerDays;   // to the leaving date, or to today
  bool IsYear = false;             // started in this month of an earlier year
};
TWorkerFigures WorkerFiguresOf(const QDate& aStart, const QDate& aDimission, const QDate& aToday);

// True when the yearly return of aBorn, moved into aStart's year (one more
// year when it falls before aStart), lies in aStart..aEnd.
bool BirthdayInRange(const QDate& aBorn, const QDate& aStart, const QDate& aEnd);

// The lunar date of a solar date as a date of its lunar year, month and day;
// 2009-02-28 when it cannot be converted or encoded.
QDate LunarBound(const QDate& aSolar);

struct TWorkerBrowseFilter {
  bool HideLeavers = true;
  bool YearOnly = false;
  bool Birthday = false;
  QDate Start, End, LunarStart, LunarEnd;
  bool Passes(const QString& aState, bool aIsYear, const QDate& aBorn, const QDate& aLunarBorn) const;
};

// Adds the computed fields (F_WORKINGYEAR, F_WORKERDAYS, F_ISYEAR) to the
// closed list, figured against RoutineNow's day.
void SetUpWorkerList(TClientDataSet& aList);
// Drops the placeholder rows from the local list (never on the server) and
// filters it.
void ApplyWorkerFilter(TClientDataSet& aList, const TWorkerBrowseFilter& aFilter);
