/*
 * Computes the figures of the attendance reports: minutes late or early, a summary row per worker,
 * the periods the windows open with and a clock report folded into fewer columns.
 * FillAttendanceSum groups the clocks by archives id and sorts them, then derives a worker's
 * counts from that one list. DeviceLogPeriod rests on AttendanceBusinessDate, and DayClockPeriod
 * hands over to the shared quick periods. CondenseClockReport differs from the rest in that it
 * rebuilds the dataset it is given.
 */
#include "staff/attendance_reports.h"

#include <algorithm>
#include <map>

#include "foundation/shared/common_routines.h"
#include "foundation/shared/report_periods.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "staff/worker_browse.h"

namespace {

constexpr int64_t MsPerMinute = 60000;
constexpr int64_t MsPerDay = 86400000;

int64_t SumMs(const QDateTime& aAt) { return TDateTime::fromQDateTime(aAt).toMilliseconds(); }

// The -1 for a missing field is understood by SumValue, which then answers an empty Variant.
int FieldAt(TClientDataSet& aSet, const QString& aName) {
  TField* f = aSet.FindField(aName);
  return f ? f->Index() : -1;
}

Variant SumValue(TClientDataSet& aSet, int aRow, int aIndex) { return aIndex < 0 ? Variant() : aSet.ValueAt(aRow, aIndex); }

struct TSumClock {
  int64_t at;
  QString state;
};

}  // namespace

// The recorded due time is preferred, as it carries a date. Without it only times of day are left,
// and the state decides on which side of the shift time the swipe must lie. No value means there
// is nothing to show.
std::optional<int> AttendanceMinute(const QString& aState, const QDateTime& aAt, const QDateTime& aOnTime,
                                    const QTime& aScheduleTime, const QTime& aScheduleTimeOff, bool aAttendanceMode) {
  if (aState == u"正常" || !aAt.isValid()) return std::nullopt;
  // The result is signed and cut toward zero: ten minutes before the due time gives -10, and 59
  // seconds after it gives 0.
  if (aOnTime.isValid()) return int((SumMs(aAt) - SumMs(aOnTime)) / MsPerMinute);
  const QTime t = aAt.time();
  auto minutes = [&t](const QTime& r) { return int(std::abs(t.secsTo(r)) / 60); };
  if (aState == u"迟到") {
    if (!aScheduleTime.isValid()) return std::nullopt;
    // A late swipe comes after the shift time, so a shift time later in the day means midnight was
    // passed: 23:50 against a swipe at 00:10 is 1440 - 1420 = 20 minutes.
    return aScheduleTime > t ? 1440 - minutes(aScheduleTime) : minutes(aScheduleTime);
  }
  if (aState == u"早退") {
    // Outside attendance mode the off time is ignored and the first schedule time serves for
    // leaving early too.
    const QTime r = aAttendanceMode ? aScheduleTimeOff : aScheduleTime;
    if (!r.isValid()) return std::nullopt;
    // The mirror of the late case: leaving at 23:50 with an off time of 00:30 gives 1440 - 1400 =
    // 40 minutes.
    return r >= t ? minutes(r) : 1440 - minutes(r);
  }
  return std::nullopt;
}

// Returns one row per worker that is not a placeholder, in the order of aWorkers, also for workers
// without a single clock. The roster is read in attendance mode only; otherwise the expected
// number of clocks is the fixed one of the input.
std::vector<TAttendanceSumRow> FillAttendanceSum(const TAttendanceSumInput& aInput, TClientDataSet& aWorkers,
                                                 TClientDataSet& aClocks, TClientDataSet& aRoster) {
  // The clock rows of each worker, in time order.
  std::map<QString, std::vector<TSumClock>> clocks;
  {
    const int worker = FieldAt(aClocks, QStringLiteral("F_WORKERID")), at = FieldAt(aClocks, QStringLiteral("F_DATETIME")),
              state = FieldAt(aClocks, QStringLiteral("F_STATE"));
    for (int r = 0; aClocks.Active() && r < aClocks.RecordCount(); ++r) {
      const Variant when = SumValue(aClocks, r, at);
      if (when.isEmptyOrNull()) continue;
      clocks[SumValue(aClocks, r, worker).toString()].push_back({when.toDateTime().toMilliseconds(), SumValue(aClocks, r, state).toString()});
    }
    // The order matters below, where the last clock visited is taken as the latest.
    for (auto& [id, rows] : clocks)
      std::stable_sort(rows.begin(), rows.end(), [](const TSumClock& a, const TSumClock& b) { return a.at < b.at; });
  }
  // The roster rows of each worker by month: day shift and day type.
  std::map<std::pair<QString, QDate>, std::vector<std::pair<QString, QString>>> roster;
  if (aInput.AttendanceMode && aRoster.Active()) {
    const int worker = FieldAt(aRoster, QStringLiteral("F_WORKID")), month = FieldAt(aRoster, QStringLiteral("F_MONTH"));
    std::vector<std::pair<int, int>> days;
    for (int n = 1; n <= 31; ++n)
      days.emplace_back(FieldAt(aRoster, QStringLiteral("F_%1").arg(n)), FieldAt(aRoster, QStringLiteral("F_TYPE%1").arg(n)));
    for (int r = 0; r < aRoster.RecordCount(); ++r) {
      const Variant m = SumValue(aRoster, r, month);
      if (m.isEmptyOrNull()) continue;
      const QDate d = m.toDateTime().toQDate();
      // The month is keyed by its first day, whatever day the row holds, because the lookup below
      // steps from first to first.
      auto& row = roster[{SumValue(aRoster, r, worker).toString(), QDate(d.year(), d.month(), 1)}];
      // A row adds 31 pairs, blank ones for missing columns, so indexing by day of the month stays
      // in range.
      for (const auto& [shift, type] : days)
        row.emplace_back(SumValue(aRoster, r, shift).toString(), SumValue(aRoster, r, type).toString());
    }
  }
  const QDate startDate = aInput.Start.date(), endDate = aInput.End.date();
  const int64_t nowMs = SumMs(aInput.Now);
  std::vector<TAttendanceSumRow> out;
  const int id = FieldAt(aWorkers, QStringLiteral("F_ID")), name = FieldAt(aWorkers, QStringLiteral("F_NAME")),
            shop = FieldAt(aWorkers, QStringLiteral("F_SHOPID")), archivesAt = FieldAt(aWorkers, QStringLiteral("F_ARCHIVESID"));
  for (int w = 0; aWorkers.Active() && w < aWorkers.RecordCount(); ++w) {
    TAttendanceSumRow row;
    row.WorkerID = SumValue(aWorkers, w, id).toString();
    if (IsWorkerPlaceholder(row.WorkerID)) continue;
    row.Name = SumValue(aWorkers, w, name).toString();
    row.ShopID = SumValue(aWorkers, w, shop).toString();
    QString archives = SumValue(aWorkers, w, archivesAt).toString();
    // The clocks and the roster are keyed by archives id, so a worker row without one has it
    // looked up by number.
    if (archives.isEmpty()) archives = GetWorkerArchivesID(row.WorkerID);
    // One shared empty list lets mine be a reference in both cases, without copying a worker's
    // clocks.
    static const std::vector<TSumClock> none;
    const auto found = clocks.find(archives);
    const std::vector<TSumClock>& mine = found == clocks.end() ? none : found->second;

    // Clocks by calendar day; the last clock is the latest of the last day.
    int64_t last = SumMs(QDateTime(startDate, QTime(0, 0)));
    int count = 0;
    for (QDate d = startDate; d <= endDate; d = d.addDays(1)) {
      const int64_t from = SumMs(QDateTime(d, QTime(0, 0))), to = SumMs(QDateTime(d, QTime(23, 59, 59)));
      for (const TSumClock& c : mine)
        if (c.at >= from && c.at <= to) {
          ++count;
          last = c.at;
        }
    }
    int expected = aInput.ExpectedTimes;
    if (aInput.AttendanceMode) {
      expected = 0;
      for (QDate m(startDate.year(), startDate.month(), 1); m <= endDate; m = m.addMonths(1)) {
        const auto it = roster.find({archives, m});
        if (it == roster.end()) continue;
        for (int n = 1; n <= m.daysInMonth(); ++n) {
          const QDate day(m.year(), m.month(), n);
          // The first and last month may be covered only in part; days outside the period expect
          // no clock.
          if (day < startDate || day > endDate) continue;
          const auto& [shift, type] = it->second[size_t(n - 1)];
          // A day of type "上下班" expects a clock on and a clock off, any other type one: 20 such
          // days and 2 others make 42.
          if (!shift.isEmpty()) expected += type == u"上下班" ? 2 : 1;
        }
      }
    }
    // No date is tested here, so the rows loaded into aClocks set the span of these two counts.
    for (const TSumClock& c : mine) {
      if (c.state == u"迟到") ++row.LaterTimes;
      if (c.state == u"早退") ++row.EarlyTimes;
    }
    // Working days: 24-hour windows from the start plus six hours.
    const int64_t endEdge = SumMs(aInput.End) + 6 * 3600000 + 1000;
    // A window adds one day however many clocks it holds. With a start at 00:00 the windows run
    // from 06:00 to 06:00, so a clock at 02:00 on the 3rd belongs to the working day begun on the
    // 2nd.
    for (int64_t begin = SumMs(aInput.Start) + 6 * 3600000; begin <= endEdge; begin += MsPerDay)
      if (std::any_of(mine.begin(), mine.end(), [&](const TSumClock& c) { return c.at >= begin && c.at < begin + MsPerDay; }))
        ++row.WorkingDay;
    row.WorkTimes = count;
    // Goes below zero when a worker clocked more often than expected.
    row.NotWorkTimes = expected - count;
    // Whole days only: the division is made on integers, so 36 hours give 1. Without a clock in
    // the period the count runs from midnight of the start date.
    row.NotAttendanceDays = double((nowMs - last) / MsPerDay);
    out.push_back(std::move(row));
  }
  return out;
}

// Strictly more: with a limit of 3, a worker away for 3 days is not shown and one away for 4 is.
bool AttendanceReminderShows(const TAttendanceSumRow& aRow, int aDays) { return aRow.NotAttendanceDays > aDays; }

// With a day from 10:00 to 02:00, 01:30 on the 5th still belongs to the 4th, as does 02:00 sharp,
// while 03:00 gives the 5th.
QDate AttendanceBusinessDate(const QDateTime& aNow, const QTime& aStart, const QTime& aEnd) {
  const bool overMidnight = aStart >= aEnd;
  return overMidnight && aNow.time() <= aEnd ? aNow.date().addDays(-1) : aNow.date();
}

std::pair<QDateTime, QDateTime> DeviceLogPeriod(const QDateTime& aNow, const QTime& aStart, const QTime& aEnd) {
  const QDate b = AttendanceBusinessDate(aNow, aStart, aEnd);
  // Runs from a month before the business date to the end of that business day. Qt shortens the
  // day where the earlier month lacks it, so 31 March goes back to the last day of February.
  return {QDateTime(b.addMonths(-1), aStart), QDateTime(aStart >= aEnd ? b.addDays(1) : b, aEnd)};
}

// An item other than "昨日" and "本月" falls to index 0, so an unknown text raises no error.
std::pair<QDateTime, QDateTime> DayClockPeriod(const QString& aItem, const QDateTime& aNow, const QTime& aStart,
                                               const QTime& aEnd) {
  // The report windows' own quick periods: "本月" runs to the end of the
  // business day in progress.
  const int index = aItem == u"昨日" ? 1 : aItem == u"本月" ? 2 : 0;
  const QString format = QStringLiteral("HH:mm:ss");
  const TQuickPeriod p = QuickReportPeriod(index, aStart.toString(format), aEnd.toString(format), TDateTime::fromQDateTime(aNow));
  return {p.Start.toQDateTime(), p.End.toQDateTime()};
}

// Replaces a column per item and kind by one detail text and four sums. The rows are first handed
// to a second dataset, then aReport gets its new fields and is filled row by row, so the caller's
// old columns are gone afterwards.
void CondenseClockReport(TClientDataSet& aReport, TClientDataSet& aGoods, const TClockCondenseWords& aWords) {
  struct TItem {
    QString name;
    bool counts;
  };
  std::map<QString, TItem> goods;
  {
    const int id = FieldAt(aGoods, QStringLiteral("F_ID")), name = FieldAt(aGoods, QStringLiteral("F_NAME")),
              fall = FieldAt(aGoods, QStringLiteral("F_FALLTIME")), small = FieldAt(aGoods, QStringLiteral("F_ISSMALL"));
    // Only items that are not small and have a fall time above zero go into the sums; the others
    // can still appear in the detail text.
    for (int r = 0; aGoods.Active() && r < aGoods.RecordCount(); ++r)
      goods[SumValue(aGoods, r, id).toString()] = {SumValue(aGoods, r, name).toString(),
                                                   SumValue(aGoods, r, small).toInt(true) != 1 && SumValue(aGoods, r, fall).toDouble(true) > 0};
  }
  TClientDataSet source(QStringLiteral("cdsClockReport"));
  // Must come before the report is closed and its fields are cleared, since the loop below reads
  // the old rows from source while writing to aReport.
  source.SetData(aReport.Data());
  aReport.Close();
  aReport.SetFiltered(false);
  aReport.SetFilter(QString());
  aReport.FieldDefs().Clear();
  TClientDataSet& out = aReport;
  for (const char16_t* f : {u"工作店", u"工号", u"姓名", u"性别", u"职务", u"所属店"})
    out.FieldDefs().Add(QString::fromUtf16(f), ftString, QString::fromUtf16(f) == u"工号" || QString::fromUtf16(f) == u"姓名" || QString::fromUtf16(f) == u"性别" ? 10 : 20);
  for (const char16_t* f : {u"加班", u"售卡|次数", u"售卡|业绩", u"售卡|提成", u"总提成"}) out.FieldDefs().Add(QString::fromUtf16(f), ftFloat);
  out.FieldDefs().Add(QStringLiteral(u"钟数明细"), ftString, 8000);
  for (const char16_t* f : {u"总钟数", u"总排钟数", u"总点钟数", u"总加钟数"}) out.FieldDefs().Add(QString::fromUtf16(f), ftFloat);
  out.CreateDataSet();
  const std::vector<TField*>& fields = source.FieldList();
  for (int r = 0; source.Active() && r < source.RecordCount(); ++r) {
    out.Append();
    QStringList detail;
    double all = 0, rank = 0, named = 0, added = 0;
    for (TField* f : fields) {
      const QString column = f->FieldName();
      const Variant v = source.ValueAt(r, f->Index());
      const bool sale = column == u"售卡|次数" || column == u"售卡|业绩" || column == u"售卡|提成";
      // The sale columns hold a bar too but are no items, so they are copied by name like the
      // plain ones. A column without a field of that name in the new layout is dropped.
      if (!column.contains(u'|') || sale) {
        if (TField* target = out.FindField(column); target && !v.isEmptyOrNull()) target->SetAsVariant(v);
        continue;
      }
      // The part before the first bar is the item's id, the rest the kind: "A1|加钟" gives "A1" and
      // "加钟".
      const QString item = column.section(u'|', 0, 0), kind = column.section(u'|', 1);
      // An id not found among the goods is shown as it is and stays out of the sums.
      const auto it = goods.find(item);
      const bool counts = it != goods.end() && it->second.counts;
      const QString itemName = it != goods.end() ? it->second.name : item;
      const double value = v.toDouble(true);
      const QString shown = v.isEmptyOrNull() ? QStringLiteral("0") : QString::number(value);
      // Lists positive values only. The number is put into the pattern before the name is joined
      // on, so a percent sign in an item's name does no harm: name X with value 2 gives "X-点(2)".
      auto entry = [&](const QString& text) {
        if (value > 0) detail << itemName + text.arg(shown);
      };
      // The two configured words are tested before the fixed ones, so they win if they happen to
      // match one.
      if (kind == aWords.Named) {
        // The value goes into the overall sum and the sum of its kind together, here and in the
        // next two branches, so 总钟数 equals the three other sums added up.
        if (counts) all += value, named += value;
        entry(QStringLiteral("-点(%1)"));
      } else if (kind == aWords.Rank) {
        if (counts) all += value, rank += value;
        entry(QStringLiteral("-排(%1)"));
      } else if (kind == u"加钟") {
        if (counts) all += value, added += value;
        entry(QStringLiteral("-加(%1)"));
      } else if (kind == u"推荐排钟") {
        // MultiDeductByMinister chooses between this kind and "推荐": one of the two is listed,
        // never both. Recommendations do not enter the sums.
        if (aWords.MultiDeductByMinister) entry(QStringLiteral("-推排(%1)"));
      } else if (kind == u"推荐") {
        if (!aWords.MultiDeductByMinister) entry(QStringLiteral("-推(%1)"));
      } else if (kind == u"推荐点钟") {
        entry(QStringLiteral("-推点(%1)"));
      } else if (kind == u"次数") {
        entry(QStringLiteral("(%1)"));
      }
    }
    out.FieldByName(QStringLiteral(u"钟数明细"))->SetAsString(detail.join(u','));
    out.FieldByName(QStringLiteral(u"总钟数"))->SetAsFloat(all);
    out.FieldByName(QStringLiteral(u"总排钟数"))->SetAsFloat(rank);
    out.FieldByName(QStringLiteral(u"总点钟数"))->SetAsFloat(named);
    out.FieldByName(QStringLiteral(u"总加钟数"))->SetAsFloat(added);
    out.Post();
  }
  // Appending leaves the cursor at the end; the caller gets the report at its first row.
  out.First();
}
