// The month's attendance overview (TAttendanceRule.GetTotalData): one row
// per worker of the shop with a text per day and a totals text, composed
// from the clock rows (not the outings) and the leave rows of each business
// day, as the calendar takes them: a clock due from the start on and made
// before the end, a leave beginning within start <= time < end.
#include <QSqlQuery>
#include <map>

#include "appserver/database.h"
#include "platform/data_packet.h"
#include "platform/date_time.h"
#include "srv/staff/attendance_rule.h"

namespace {

// Reads the period's clocks and leaves with one query each into maps keyed by the worker's
// archives id, then walks the shop's workers and deals those rows out to days. A day is a window
// between two date values; a clock or leave that fits it adds its text to the day's cell and its
// numbers to the worker's totals, so the totals text can be written only after the day loop. Cells
// are matched to fields by position: the order of the AddTotalField calls and of the values pushed
// into a row must stay the same.
TDateTime TotalTime(const QString& aText, TDateTime aDefault) {
  TDateTime t;
  return TDateTime::TryStrToTime(aText.trimmed(), &t) ? t : aDefault;
}

struct TTotalClock {
  double due, at;
  QString time, state;
};

struct TTotalLeave {
  double begin, days;
  QString state;
};

void AddTotalField(TDataPacket& p, const QString& aName, int aSize) {
  TPacketField f;
  f.Name = aName;
  f.DataType = ftString;
  f.Size = aSize;
  p.Fields.push_back(f);
}

}  // namespace

Variant srv::TAttendanceRule::GetTotalData(TDateTime aStartDate, TDateTime aEndDate, const QString& aStratTime,
                                           const QString& aEndTime, const QString& aShopID) {
  const TDateTime first = aStartDate.DatePart();
  // A text that does not parse as a time falls back to the widest day: 00:00:00 for the start,
  // 23:59:59 for the end.
  const TDateTime dayStart = TotalTime(aStratTime, TDateTime::EncodeTime(0, 0, 0));
  const TDateTime dayEnd = TotalTime(aEndTime, TDateTime::EncodeTime(23, 59, 59));
  // An end at or before the start belongs to the next date: 09:00 to 02:00 is a day of 17 hours,
  // 08:00 to 08:00 one of 24.
  const bool overMidnight = dayEnd.value() <= dayStart.value();
  // Day columns count from the start date, so F_1 is the 1st of the month only when aStartDate is.
  const int days = TDateTime::DaysInAMonth(first.Year(), first.Month());
  auto when = [this](TDateTime t) { return Db().ToDb(Variant(t), TColumnKind::DateTime); };
  const QVariantList range{when(first), when(aEndDate), aShopID};

  std::map<QString, std::vector<TTotalClock>> clocks;
  {
    QSqlQuery q = Db().Exec(QStringLiteral("SELECT F_WORKERID, F_DATETIME, F_ONTIME, F_STATE, F_REMARK FROM T_ATTENDANCE "
                                           "WHERE F_DATETIME >= ? AND F_DATETIME < ? AND F_SHOPID = ? "
                                           "ORDER BY F_DATETIME, F_ID"),
                            range);
    while (q.next()) {
      if (q.value(4).toString() == u"外出") continue;
      const TDateTime at = Db().FromDb(q.value(1), TColumnKind::DateTime).toDateTime();
      // A clock with no due time uses its own time as due, so the test against the day's start
      // still has a value to compare.
      const Variant due = Db().FromDb(q.value(2), TColumnKind::DateTime);
      clocks[q.value(0).toString()].push_back(
          {due.isEmptyOrNull() ? at.value() : due.toDateTime().value(), at.value(), at.FormatDateTime(QStringLiteral("hh:nn")),
           q.value(3).toString()});
    }
  }
  std::map<QString, std::vector<TTotalLeave>> leaves;
  {
    QSqlQuery q = Db().Exec(QStringLiteral("SELECT F_WORKERID, F_BEGINTIME, F_DAYCOUNT, F_STATE FROM T_WORKERLEAVE "
                                           "WHERE F_BEGINTIME >= ? AND F_BEGINTIME < ? AND F_SHOPID = ? "
                                           "ORDER BY F_BEGINTIME, F_AUTOID"),
                            range);
    while (q.next())
      leaves[q.value(0).toString()].push_back({Db().FromDb(q.value(1), TColumnKind::DateTime).toDateTime().value(),
                                               q.value(2).toDouble(), q.value(3).toString()});
  }

  TDataPacket p;
  AddTotalField(p, QStringLiteral("F_WorkerID"), 10);
  AddTotalField(p, QStringLiteral("F_WorkerName"), 20);
  AddTotalField(p, QStringLiteral("F_HeadShipID"), 10);
  AddTotalField(p, QStringLiteral("F_Remark"), 200);
  for (int d = 1; d <= 31; ++d) AddTotalField(p, QStringLiteral("F_%1").arg(d), 50);
  // COALESCE keeps the workers whose state is NULL; a bare <> would drop them.
  QSqlQuery w = Db().Exec(QStringLiteral("SELECT F_ARCHIVESID, F_ID, F_NAME, F_HEADSHIPID FROM T_WORKER WHERE F_SHOPID = ? "
                                         "AND COALESCE(F_STATE, '') <> '离职' AND F_ID NOT IN ('男', '女', '随意') "
                                         "ORDER BY F_INDEX, F_ID"),
                          {aShopID});
  while (w.next()) {
    const QString archives = w.value(0).toString();
    TPacketRow row;
    row.Values = {Variant(w.value(1).toString()), Variant(w.value(2).toString()), Variant(w.value(3).toString()), Variant()};
    int count = 0, late = 0, early = 0;
    double leaveDays = 0;
    // Clocks and leaves hang on F_ARCHIVESID, though the row shows F_ID. For a worker without any,
    // operator[] supplies an empty list.
    const std::vector<TTotalClock>& mine = clocks[archives];
    const std::vector<TTotalLeave>& away = leaves[archives];
    for (int d = 1; d <= 31; ++d) {
      // Days past the month's length still get a null, so that a row has its 4 + 31 values.
      if (d > days) {
        row.Values.push_back(Variant());
        continue;
      }
      const TDateTime day = first.IncDay(d - 1);
      const double start = day.value() + dayStart.value(), end = (overMidnight ? day.IncDay(1) : day).value() + dayEnd.value();
      QStringList parts;
      for (const TTotalClock& c : mine) {
        // With a day from 09:00 to 02:00, a clock due at 09:00 but made at 08:50 counts for the
        // day starting then; the day before rejects it, as 08:50 is past its end.
        if (c.due < start || c.at >= end) continue;
        ++count;
        if (c.state == u"迟到") ++late;
        if (c.state == u"早退") ++early;
        parts << (c.state == u"正常" ? c.time : c.time + c.state);
      }
      // A leave shows only on the day it begins and adds its whole day count there: three days
      // from the 4th on give one text in that cell and 3 in the total.
      for (const TTotalLeave& l : away)
        if (l.begin >= start && l.begin < end) {
          parts << l.state;
          leaveDays += l.days;
        }
      // The cut matches the field size of 50; the totals are counted from the rows and lose
      // nothing by it.
      row.Values.push_back(parts.isEmpty() ? Variant() : Variant(parts.join(u' ').left(50)));
    }
    QString total = QStringLiteral(u"考勤%1次").arg(count);
    if (late > 0) total += QStringLiteral(u" 迟到%1次").arg(late);
    if (early > 0) total += QStringLiteral(u" 早退%1次").arg(early);
    if (leaveDays > 0) total += QStringLiteral(u" 请假%1天").arg(leaveDays);
    row.Values[3] = Variant(total);
    p.Rows.push_back(std::move(row));
  }
  return Variant(p.ToJson());
}
