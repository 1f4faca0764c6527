/*
 * Turns five datasets into a month grid of workers by days. Build first reads shifts, roster,
 * clocks and leaves into maps keyed by id, then picks the workers to show, and last fills their
 * cells. Clocks, leaves and roster meet a worker through the archives id, not the worker number.
 * Leaves are laid over the clocks, so their mark and text win, and the missed days are counted
 * once both are in. DayWindow decides which day a row belongs to and relies on the options and
 * first day that Build stores, so Build must run before the other methods of the calendar are of
 * use.
 */
#include "staff/attendance_calendar.h"

#include <cmath>
#include <map>

#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "staff/worker_browse.h"

namespace {

// Window bounds go through the same TDateTime conversion as the row times, so the two can be
// compared as plain milliseconds.
int64_t CalendarMs(const QDateTime& aAt) { return TDateTime::fromQDateTime(aAt).toMilliseconds(); }

struct TClockRow {
  int64_t onTime = 0, at = 0;
  // Without a due time onTime stays 0, which is no real time; this flag must be tested before
  // onTime is used.
  bool hasOnTime = false;
  QString state, time;
  int onDuty = -1;
};

struct TLeaveRow {
  int64_t begin = 0;
  QDateTime end;
  double days = 0;
  QString state;
};

// The rows of a dataset, read once: the value of aField in each row.
class TColumnReader {
 public:
  explicit TColumnReader(TClientDataSet& aSet) : FSet(aSet) {}
  // A missing column gives -1, which At answers with an empty Variant, so a dataset lacking a
  // field reads as blank values instead of failing.
  int Index(const char* aField) const {
    TField* f = FSet.FindField(QString::fromLatin1(aField));
    return f ? f->Index() : -1;
  }
  Variant At(int aRow, int aIndex) const { return aIndex < 0 ? Variant() : FSet.ValueAt(aRow, aIndex); }
  int Count() const { return FSet.Active() ? FSet.RecordCount() : 0; }

 private:
  TClientDataSet& FSet;
};

}  // namespace

// The order of the tests is the ranking. A day joined as "正常|迟到|" is Late, because the late test
// comes before the normal one.
TAttendanceMark AttendanceStateMark(const QString& aText) {
  if (aText.contains(u"迟到")) return TAttendanceMark::Late;
  if (aText.contains(u"早退")) return TAttendanceMark::Early;
  if (aText.contains(u"请假") || aText.contains(u"暂停")) return TAttendanceMark::Leave;
  if (aText.contains(u"正常")) return TAttendanceMark::Normal;
  return TAttendanceMark::None;
}

QString WeekdayCaption(const QDate& aDate) {
  static const char16_t* names[] = {u"周日", u"周一", u"周二", u"周三", u"周四", u"周五", u"周六"};
  // Qt numbers Monday 1 to Sunday 7; the modulo brings Sunday to index 0, where the table starts.
  return QString::fromUtf16(names[aDate.dayOfWeek() % 7]);
}

std::pair<QDateTime, QDateTime> TAttendanceCalendar::DayWindow(int aDay) const {
  const QDate d = FFirst.addDays(aDay - 1);
  // Equal start and end times count as passing midnight, which makes a day of 24 hours and not an
  // empty one.
  const bool overMidnight = FOptions.DayEnd <= FOptions.DayStart;
  return {QDateTime(d, FOptions.DayStart), QDateTime(overMidnight ? d.addDays(1) : d, FOptions.DayEnd)};
}

std::pair<QDateTime, QDateTime> TAttendanceCalendar::DetailRange(int aCol) const {
  if (aCol >= 1 && aCol <= FDayCount) {
    const QDate d = FFirst.addDays(aCol - 1);
    return {QDateTime(d, FOptions.DayStart), QDateTime(d.addDays(1), FOptions.DayEnd)};
  }
  // Any column outside 1 .. FDayCount, the totals column among them, gets the whole month.
  return {QDateTime(FFirst, FOptions.DayStart), QDateTime(FFirst.addDays(FDayCount), FOptions.DayEnd)};
}

void TAttendanceCalendar::Build(const TCalendarOptions& aOptions, TClientDataSet& aWorkers, TClientDataSet& aShifts,
                                TClientDataSet& aClocks, TClientDataSet& aLeaves, TClientDataSet& aRoster) {
  FOptions = aOptions;
  // The day of the month in the options is dropped here; roster rows are later matched against
  // this first day.
  FFirst = QDate(aOptions.Month.year(), aOptions.Month.month(), 1);
  FDayCount = FFirst.daysInMonth();
  FWorkers.clear();
  FCells.clear();
  // A shift count of 2 keeps 3 clock times a cell; a negative count is taken as 0 and keeps one.
  const size_t slotCount = size_t(std::max(0, aOptions.ShiftCount) + 1);

  // Shifts by id: name and start time.
  std::map<QString, std::pair<QString, QTime>> shifts;
  {
    TColumnReader s(aShifts);
    const int id = s.Index("F_ID"), name = s.Index("F_NAME"), time = s.Index("F_TIME");
    for (int r = 0; r < s.Count(); ++r) {
      const Variant t = s.At(r, time);
      shifts[s.At(r, id).toString()] = {s.At(r, name).toString(),
                                        t.isEmptyOrNull() ? QTime() : t.toDateTime().toQTime()};
    }
  }
  // The month's roster row of each worker: the shift ids of the days.
  std::map<QString, QStringList> roster;
  {
    TColumnReader d(aRoster);
    const int worker = d.Index("F_WORKID"), month = d.Index("F_MONTH");
    std::vector<int> days;
    for (int n = 1; n <= 31; ++n) days.push_back(d.Index(QStringLiteral("F_%1").arg(n).toLatin1().constData()));
    for (int r = 0; r < d.Count(); ++r) {
      const Variant m = d.At(r, month);
      // Only a row dated exactly the first of the month is taken. If a worker has several, the
      // last one read replaces the others.
      if (m.isEmptyOrNull() || m.toDateTime().toQDate() != FFirst) continue;
      QStringList ids;
      for (int n = 0; n < FDayCount; ++n) ids << d.At(r, days[size_t(n)]).toString();
      roster[d.At(r, worker).toString()] = ids;
    }
  }
  std::map<QString, std::vector<TClockRow>> clocks;
  {
    TColumnReader c(aClocks);
    const int worker = c.Index("F_WORKERID"), remark = c.Index("F_REMARK"), onTime = c.Index("F_ONTIME"),
              at = c.Index("F_DATETIME"), state = c.Index("F_STATE"), onDuty = c.Index("F_ISONDUTY");
    for (int r = 0; r < c.Count(); ++r) {
      // Rows remarked "外出" are going out and coming back; they must not add to the clock counts or
      // colour the day.
      if (c.At(r, remark).toString() == u"外出") continue;
      TClockRow row;
      const Variant on = c.At(r, onTime), when = c.At(r, at);
      if (when.isEmptyOrNull()) continue;
      row.hasOnTime = !on.isEmptyOrNull();
      if (row.hasOnTime) row.onTime = on.toDateTime().toMilliseconds();
      row.at = when.toDateTime().toMilliseconds();
      // The wall-clock time as stored: no time-zone lookup a clock.
      row.time = when.toDateTime().toQTime().toString(QStringLiteral("hh:mm"));
      row.state = c.At(r, state).toString();
      const Variant duty = c.At(r, onDuty);
      // -1 stands for an unknown direction: such a clock adds to AttendanceCount but to neither
      // UpCount nor DownCount.
      row.onDuty = duty.isEmptyOrNull() ? -1 : duty.toInt();
      clocks[c.At(r, worker).toString()].push_back(std::move(row));
    }
  }
  std::map<QString, std::vector<TLeaveRow>> leaves;
  {
    TColumnReader l(aLeaves);
    const int worker = l.Index("F_WORKERID"), begin = l.Index("F_BEGINTIME"), end = l.Index("F_ENDTIME"),
              days = l.Index("F_DAYCOUNT"), state = l.Index("F_STATE");
    for (int r = 0; r < l.Count(); ++r) {
      const Variant b = l.At(r, begin);
      if (b.isEmptyOrNull()) continue;
      TLeaveRow row;
      row.begin = b.toDateTime().toMilliseconds();
      const Variant e = l.At(r, end);
      // A leave without an end keeps an invalid end, which the spreading over later days tests
      // for.
      if (!e.isEmptyOrNull()) row.end = e.toDateTime().toQDateTime();
      row.days = l.At(r, days).toDouble(true);
      row.state = l.At(r, state).toString();
      leaves[l.At(r, worker).toString()].push_back(std::move(row));
    }
  }

  // The workers shown: no placeholders, the title chosen, and (when asked)
  // only those with a rostered shift in the month.
  {
    TColumnReader w(aWorkers);
    const int id = w.Index("F_ID"), name = w.Index("F_NAME"), archives = w.Index("F_ARCHIVESID"),
              title = w.Index("F_HEADSHIPID");
    for (int r = 0; r < w.Count(); ++r) {
      TCalendarWorker x{w.At(r, id).toString(), w.At(r, name).toString(), w.At(r, archives).toString(),
                        w.At(r, title).toString()};
      if (IsWorkerPlaceholder(x.Number) || IsWorkerPlaceholder(x.Name)) continue;
      if (!aOptions.HeadShipID.isEmpty() && x.HeadShipID != aOptions.HeadShipID) continue;
      // One rostered id that is a known shift is enough to show the worker. This needs the shifts
      // and the roster, so both maps are filled before the workers are read.
      if (aOptions.HideNoDispose) {
        const auto it = roster.find(x.ArchivesID);
        bool any = false;
        if (it != roster.end())
          for (const QString& s : it->second) any = any || shifts.count(s) > 0;
        if (!any) continue;
      }
      FWorkers.push_back(std::move(x));
    }
  }

  // The bounds are the same for every worker, so they are converted once here; day d is at index d
  // - 1.
  std::vector<std::pair<int64_t, int64_t>> windows;
  for (int d = 1; d <= FDayCount; ++d) {
    const auto [start, end] = DayWindow(d);
    windows.emplace_back(CalendarMs(start), CalendarMs(end));
  }
  for (const TCalendarWorker& w : FWorkers) {
    // Index 0 stays unused so that a column number is the index: a 31-day month has 33 cells, with
    // the totals at 32. The vector must not be resized below, since total points into it.
    std::vector<TCalendarCell>& cells = FCells.emplace_back(size_t(FDayCount + 2));
    TCalendarCell& total = cells[size_t(FDayCount + 1)];
    total.Used = true;
    // The two lists are compared at the end to count missed days. A step that accounts for a day
    // must set present, or a rostered day would be counted as missed.
    std::vector<bool> rostered(size_t(FDayCount + 1), false), present(size_t(FDayCount + 1), false);
    if (const auto it = roster.find(w.ArchivesID); it != roster.end())
      for (int d = 1; d <= FDayCount; ++d)
        if (const auto s = shifts.find(it->second[d - 1]); s != shifts.end()) {
          cells[size_t(d)].ScheduleName = s->second.first;
          cells[size_t(d)].Used = true;
          rostered[size_t(d)] = true;
        }
    if (const auto it = clocks.find(w.ArchivesID); it != clocks.end()) {
      for (int d = 1; d <= FDayCount; ++d) {
        const auto [start, end] = windows[size_t(d - 1)];
        TCalendarCell& cell = cells[size_t(d)];
        QString joined;
        int k = 0;
        for (const TClockRow& c : it->second) {
          // The due time is held against the window's start but the swipe against its end. With a
          // day starting at 09:00, a swipe at 08:50 for a due time of 09:00 still counts for that
          // day.
          if (!c.hasOnTime || c.onTime < start || c.at >= end) continue;
          ++k;
          joined = c.state + u'|' + joined;
          ++cell.AttendanceCount;
          if (c.onDuty == 1) ++cell.UpCount;
          if (c.onDuty == 0) ++cell.DownCount;
          // A normal clock under HideNormal still pushes its slot, left empty, so the times after
          // it keep their position in the cell.
          TCalendarSlot slot;
          if (c.state.contains(u"迟到")) {
            slot = {c.time, 1};
            ++cell.LaterCount;
          } else if (c.state.contains(u"早退")) {
            slot = {c.time, 2};
            ++cell.EarlyCount;
          } else if (!aOptions.HideNormal) {
            slot = {c.time, 0};
          }
          // Clocks beyond the cell's slots are counted but not shown.
          if (size_t(k) <= slotCount) cell.Slots.push_back(slot);
        }
        // A day without clocks must stay unmarked here, so that a leave or the missed count can
        // still claim it.
        if (k == 0) continue;
        cell.Used = true;
        present[size_t(d)] = true;
        cell.Mark = AttendanceStateMark(joined);
        total.AttendanceCount += cell.AttendanceCount;
        total.UpCount += cell.UpCount;
        total.DownCount += cell.DownCount;
        total.LaterCount += cell.LaterCount;
        total.EarlyCount += cell.EarlyCount;
      }
    }
    // Runs after the clocks on purpose: on a day with both, the counts of the clocks stay while
    // the mark and the shift name are replaced by the leave's.
    if (const auto it = leaves.find(w.ArchivesID); it != leaves.end()) {
      for (int d = 1; d <= FDayCount; ++d) {
        const auto [start, end] = windows[size_t(d - 1)];
        // The start of the day's rostered shift, or the business-day start when there is no known
        // shift or it has no valid time.
        QTime shiftStart = FOptions.DayStart;
        if (const auto r = roster.find(w.ArchivesID); r != roster.end())
          if (const auto s = shifts.find(r->second[d - 1]); s != shifts.end() && s->second.second.isValid())
            shiftStart = s->second.second;
        const TLeaveRow* first = nullptr;
        QStringList types;
        for (const TLeaveRow& l : it->second) {
          // A leave is found only on the day its begin time falls in; its further days are filled
          // from there below.
          if (l.begin < start || l.begin >= end) continue;
          if (!first) first = &l;
          types << l.state;
        }
        if (!first) continue;
        TCalendarCell& cell = cells[size_t(d)];
        // The first leave of the day gives the day count and the spread over later days; the
        // others only add their state to the text.
        total.LeaveDayCount += first->days;
        cell.Used = true;
        cell.Mark = AttendanceStateMark(types.join(u'|'));
        cell.ScheduleName = types.join(u'|');
        present[size_t(d)] = true;
        // A part of a day takes up a whole cell: 1.5 days become 2. The small subtraction keeps a
        // rounding error just above 2 from becoming 3.
        const int whole = int(std::ceil(first->days - 1e-9));
        if (whole < 2) continue;
        const QDateTime edge(FFirst.addDays(d + whole - 2), shiftStart);
        // Whether the last day is covered depends on the leave's end. For 3 days begun on the 5th
        // the edge is the 7th at shift start: an end after it fills the 6th and 7th, an earlier or
        // missing end only the 6th.
        const int more = first->end.isValid() && first->end > edge ? whole - 1 : whole - 2;
        // The spread stops at the month's last day, while the totals have already taken the
        // leave's full day count.
        for (int n = 1; n <= more && d + n <= FDayCount; ++n) {
          TCalendarCell& next = cells[size_t(d + n)];
          next.Used = true;
          next.Mark = AttendanceStateMark(first->state);
          next.ScheduleName = first->state;
          present[size_t(d + n)] = true;
        }
      }
    }
    // "缺": rostered days without a clock or a leave.
    for (int d = 1; d <= FDayCount; ++d)
      if (rostered[size_t(d)] && !present[size_t(d)] && (!FOptions.Now.isValid() || DayWindow(d).first <= FOptions.Now))
        ++total.NonDayCount;
  }
}
