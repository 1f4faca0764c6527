// The attendance reports' rules without windows: minutes late or early of a
// clock row, the summary of clocks against the expected number per worker,
// the periods the windows propose and the condensing of the daily clock
// statistics.
#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class TClientDataSet;

// Minutes late or early of a clock row: none for "正常"; the minutes between
// the clock and its scheduled time when there is one; else from the time of
// day to the shift's time (its off time for an early leave when
// aAttendanceMode is on), across midnight.
std::optional<int> AttendanceMinute(const QString& aState, const QDateTime& aAt, const QDateTime& aOnTime,
                                    const QTime& aScheduleTime, const QTime& aScheduleTimeOff, bool aAttendanceMode);

struct TAttendanceSumRow {
  QString WorkerID, Name, ShopID;
  double WorkTimes = 0, NotWorkTimes = 0, EarlyTimes = 0, LaterTimes = 0, NotAttendanceDays = 0;
  int WorkingDay = 0;
};

struct TAttendanceSumInput {
  QDateTime Start, End;         // the pickers
  bool AttendanceMode = false;  // expected clocks from the roster
  int ExpectedTimes = 0;        // else this number
  QDateTime Now;
};

// The summary of each worker of aWorkers (F_ID, F_NAME, F_SHOPID and, when
// present, F_ARCHIVESID; placeholders skipped) from the clock rows
// (F_WORKERID archives id, F_DATETIME, F_STATE) and the roster rows with
// their day types (F_WORKID, F_MONTH, F_1.., F_TYPE1..).
std::vector<TAttendanceSumRow> FillAttendanceSum(const TAttendanceSumInput& aInput, TClientDataSet& aWorkers,
                                                 TClientDataSet& aClocks, TClientDataSet& aRoster);
// The reminder filter: the workers whose last clock lies more than aDays
// whole days back.
bool AttendanceReminderShows(const TAttendanceSumRow& aRow, int aDays);

// The business date: yesterday while a day that passes midnight has not
// ended yet, else today.
QDate AttendanceBusinessDate(const QDateTime& aNow, const QTime& aStart, const QTime& aEnd);
// The device log's default period: a month back from the business date to
// the end of its business day.
std::pair<QDateTime, QDateTime> DeviceLogPeriod(const QDateTime& aNow, const QTime& aStart, const QTime& aEnd);
// The daily clock statistics' quick periods "当日", "昨日", "本月": those of
// the report windows (QuickReportPeriod).
std::pair<QDateTime, QDateTime> DayClockPeriod(const QString& aItem, const QDateTime& aNow, const QTime& aStart,
                                               const QTime& aEnd);

struct TClockCondenseWords {
  QString Named, Rank;  // the shop's words for a named and a rotation clock
  bool MultiDeductByMinister = false;
};
// The condensed rows of the clock report (columns "<item>|<kind>"): the
// plain columns and the card-sale figures copied, "钟数明细" and the four
// totals; the goods (F_ID, F_NAME, F_FALLTIME, F_ISSMALL) tell which items
// count.
void CondenseClockReport(TClientDataSet& aReport, TClientDataSet& aGoods, const TClockCondenseWords& aWords);
