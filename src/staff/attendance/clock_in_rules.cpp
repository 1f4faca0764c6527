#include "staff/attendance/clock_in_rules.h"

#include <cstdlib>

#include "staff/attendance/out_back_rule.h"

namespace {

const QString RuleStampFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString CR = QStringLiteral("\r");

QString Fmt(const QDateTime& t) { return t.toString(RuleStampFormat); }

// Times compared to the second.
QDateTime Seconds(const QDateTime& t) { return t.addMSecs(-t.time().msec()); }
bool Later(const QDateTime& a, const QDateTime& b) { return Seconds(a) > Seconds(b); }
bool Earlier(const QDateTime& a, const QDateTime& b) { return Seconds(a) < Seconds(b); }

TClockDecision Refuse(const QString& aMessage) {
  TClockDecision d;
  d.Message = aMessage;
  return d;
}

QString ByCaller(const TClockInput& in, const QString& aCard, const QString& aProgram) {
  return in.Caller == TClockCaller::CardField ? aCard : aProgram;
}

// A new row of the swipe, on duty unless told.
TAttendanceEvent NewRow(const TClockInput& in, int aIsOnDuty) {
  TAttendanceEvent r;
  r.WorkerID = in.WorkerID;
  r.Time = in.Swipe;
  r.IsOnDuty = aIsOnDuty;
  r.IsOut = 0;
  r.State = NormalState;
  return r;
}

// The defer lookup: the remark and the due on time of an on-duty row.
QDateTime ApplyDefer(const TClockInput& in, TAttendanceEvent& r) {
  const int minutes = in.DeferMinutes ? in.DeferMinutes() : -1;
  if (minutes < 0) {
    r.Remark = QStringLiteral("上班");
    return in.OnTime;
  }
  const QDateTime due = in.OnTime.addSecs(qint64(minutes) * 60);
  r.Remark = QStringLiteral("上班延长-应到时间:") + Fmt(in.OnTime) + QStringLiteral(" 延后时间:") + Fmt(due);
  return due;
}

TClockDecision Accept(TAttendanceEvent aRow, const QString& aSummary) {
  TClockDecision d;
  d.Accepted = true;
  d.Summary = aSummary + aRow.State;
  d.Row = std::move(aRow);
  return d;
}

// An on-duty row decided by the swipe against its due time (later than
// the due time by more than aCost minutes is late).
TClockDecision OnDuty(const TClockInput& in, const QString& aSummary, int aCost) {
  TAttendanceEvent r = NewRow(in, 1);
  const QDateTime due = ApplyDefer(in, r);
  r.State = Later(in.Swipe.addSecs(qint64(aCost) * 60), due) ? LateState : NormalState;
  r.OnTime = due;
  return Accept(r, aSummary);
}

// An off-duty row: early when the swipe is before the off time.
TAttendanceEvent OffDutyRow(const TClockInput& in, const QString& aRemark) {
  TAttendanceEvent r = NewRow(in, 0);
  r.Remark = aRemark;
  r.OnTime = in.OffTime;
  r.State = Earlier(in.Swipe, in.OffTime) ? EarlyState : NormalState;
  return r;
}

const QString NoOnDutyRemark = QStringLiteral("考勤异常：此次为下班考勤，   没有上班考勤");
const QString TwoRowsCard = QStringLiteral("您当日已经上下班考勤过了, 请检查！");
const QString TwoRowsProgram = QStringLiteral("您已经考勤成功");
const QString CountFault = QStringLiteral("考勤次数出现异常");

// One on/off row r exists: an off swipe far enough after an on swipe.
// aRemark: the off row's remark unless the on swipe lies after this one.
TClockDecision SecondSwipe(const TClockInput& in, const TAttendanceEvent& r, const QString& aRemark) {
  const QString& h = in.Shift.Name;
  if (NearerOnTime(in.Swipe, in.OnTime, in.OffTime)) return Refuse(h + QStringLiteral(":已经上班考勤"));
  if (!NearerOnTime(r.Time, in.OnTime, in.OffTime))
    return Refuse(ByCaller(in, QStringLiteral("已经下班考勤了!") + CR + QStringLiteral("提示：您当日没有上班考勤， 只有下班考勤"),
                           h + QStringLiteral(":已经下班考勤")));
  const int l = WholeMinutesBetween(in.Swipe, r.Time);
  if (l < in.Shift.DistanceMinute)
    return Refuse(ByCaller(in,
                           QStringLiteral("您上班考勤刚过") + QString::number(l) + QStringLiteral("分钟，") + CR +
                               QStringLiteral("请再过") + QString::number(in.Shift.DistanceMinute - l) +
                               QStringLiteral("分钟后来下班考勤。"),
                           h + QStringLiteral(":已经下班考勤")));
  QString remark = aRemark;
  if (Later(r.Time, in.Swipe))
    remark = QStringLiteral("下班考勤-时间有异常：上班时间：") + Fmt(r.Time) + QStringLiteral("大于 下班时间:") + Fmt(in.Swipe);
  return Accept(OffDutyRow(in, remark), h + QStringLiteral("下班"));
}

std::vector<TAttendanceEvent> OnOffRows(const std::vector<TAttendanceEvent>& aRows) {
  std::vector<TAttendanceEvent> out;
  for (const TAttendanceEvent& r : aRows)
    if (r.IsOut == 0) out.push_back(r);
  return out;
}

}  // namespace

int WholeMinutesBetween(const QDateTime& a, const QDateTime& b) {
  return int(std::llabs(Seconds(a).secsTo(Seconds(b))) / 60);
}

QDate BusinessDate(QDate aAttendanceDate, QTime aSwipeTime, QTime aDayStart) {
  return aDayStart.isValid() && aSwipeTime < aDayStart ? aAttendanceDate.addDays(-1) : aAttendanceDate;
}

QDateTime ShiftOffTime(QDate aDay, const TShift& aShift) {
  return QDateTime(aShift.Off < aShift.On ? aDay.addDays(1) : aDay, aShift.Off);
}

QDateTime ChosenShiftOnTime(QDate aDay, const TShift& aShift, QTime aSwipeTime, QTime aDayStart) {
  const bool next = aDayStart.isValid() && !(aSwipeTime < aDayStart) && aShift.On < aDayStart;
  return QDateTime(next ? aDay.addDays(1) : aDay, aShift.On);
}

QDate FindNearestRosterDay(QDate aDay, const QDateTime& aSwipe, const std::function<QString(QDate)>& aCell,
                           const std::function<const TShift*(const QString&)>& aShift) {
  qint64 best = 4294967295LL;
  QDate chosen = aDay;
  for (int k = -2; k <= 2; ++k) {
    const QDate dk = aDay.addDays(k);
    const QString id = aCell(dk);
    if (id.isEmpty()) continue;
    const TShift* s = aShift(id);
    if (!s) continue;
    for (const QDateTime& t : {QDateTime(dk, s->On), ShiftOffTime(dk, *s)}) {
      const qint64 distance = std::llabs(Seconds(t).secsTo(Seconds(aSwipe)));
      if (distance < best) {
        best = distance;
        chosen = dk;
      }
    }
  }
  return chosen;
}

int TimeWindowKind(QDate aShiftDay, const TTimeWindow& w, const QDateTime& aSwipe) {
  const QDateTime onStart(aShiftDay, w.OnStart);
  const QDateTime onEnd(w.OnEnd < w.OnStart ? aShiftDay.addDays(1) : aShiftDay, w.OnEnd);
  const QDate base = w.OffStart < w.OnEnd ? aShiftDay.addDays(1) : aShiftDay;
  const QDateTime offStart(base, w.OffStart);
  const QDateTime offEnd(w.OffEnd < w.OffStart ? base.addDays(1) : base, w.OffEnd);
  const QDateTime t = Seconds(aSwipe);
  if (t >= onStart && t <= onEnd) return 1;
  if (t >= offStart && t <= offEnd) return 2;
  return 0;
}

bool NearerOnTime(const QDateTime& aTime, const QDateTime& aOnTime, const QDateTime& aOffTime) {
  return WholeMinutesBetween(aTime, aOffTime) >= WholeMinutesBetween(aTime, aOnTime);
}

TClockDecision DecideOnOff(const TClockInput& in) {
  const QString& h = in.Shift.Name;
  // Rows of going out and back (the board's) are not on/off swipes.
  const std::vector<TAttendanceEvent> rows = OnOffRows(in.Rows);
  if (in.Kind == 1) {
    for (const TAttendanceEvent& r : rows)
      if (r.IsOnDuty == 1) return Refuse(h + QStringLiteral(":已经签到成功!"));
    return OnDuty(in, h + QStringLiteral(":上班签到,"), in.OnCostMinute);
  }
  if (in.Kind == 2) {
    for (const TAttendanceEvent& r : rows)
      if (r.IsOnDuty == 0) return Refuse(h + QStringLiteral(":已经签退成功!"));
    TAttendanceEvent r = NewRow(in, 0);
    r.OnTime = in.OffTime;
    r.State = Earlier(in.Swipe.addSecs(qint64(in.OffCostMinute) * 60), in.OffTime) ? EarlyState : NormalState;
    return Accept(r, h + QStringLiteral(":下班签退,"));
  }
  switch (rows.size()) {
    case 0:
      if (NearerOnTime(in.Swipe, in.OnTime, in.OffTime)) return OnDuty(in, h + QStringLiteral("上班"), 0);
      return Accept(OffDutyRow(in, NoOnDutyRemark), h + QStringLiteral("下班"));
    case 1:
      return SecondSwipe(in, rows.front(), QString());
    case 2:
      return Refuse(ByCaller(in, TwoRowsCard, TwoRowsProgram));
    default:
      return Refuse(CountFault);
  }
}

TClockDecision DecideWithOut(const TClockInput& in) {
  const QString& h = in.Shift.Name;
  // The out window (roster mode): an out-window event or not.
  bool outEvent = false;
  TOutSpan span;
  if (in.Roster && (in.AllowOutOnNoAttendance || in.AttendanceCount > 0) && in.Shift.Out.isValid() &&
      in.Shift.OutOff.isValid()) {
    span = ShiftDayOutWindow(in.ShiftDay, in.Shift.On, in.Shift.Out, in.Shift.OutOff);
    if (IsWorkerOut(in.OutCount))
      outEvent = WholeMinutesBetween(in.Swipe, span.End) <= WholeMinutesBetween(in.Swipe, in.OffTime);
    else
      outEvent = span.Contains(Seconds(in.Now));
  }
  if (in.Shift.Type == QStringLiteral("外出")) {
    const bool back = in.Rows.size() % 2 != 0;
    TAttendanceEvent r = NewRow(in, back ? 1 : 0);
    const QDateTime due = back ? in.Rows.back().Time.addSecs(in.Shift.On.msecsSinceStartOfDay() / 1000) : in.Swipe;
    r.Remark = back ? QStringLiteral("外出考勤-回来") : QStringLiteral("外出考勤-出去");
    r.OnTime = due;
    r.State = Later(in.Swipe, due) ? LateState : NormalState;
    TClockDecision d = Accept(r, back ? QStringLiteral("回来") : QStringLiteral("外出"));
    d.OutTypeRow = true;
    return d;
  }
  if (outEvent && !IsWorkerOut(in.OutCount)) {
    TAttendanceEvent r = NewRow(in, 0);
    r.OnTime = span.Start;
    r.IsOut = 1;
    r.Remark = QStringLiteral("外出考勤-出去");
    return Accept(r, h + QStringLiteral("外出"));
  }
  if (outEvent) {
    const int l = in.Rows.empty() ? 0 : WholeMinutesBetween(in.Swipe, in.Rows.front().Time);
    if (l < in.Shift.OutDistanceMinute)
      return Refuse(ByCaller(in,
                             QStringLiteral("您外出考勤刚过") + QString::number(l) + QStringLiteral("分钟，") + CR +
                                 QStringLiteral("请再过") + QString::number(in.Shift.OutDistanceMinute - l) +
                                 QStringLiteral("分钟后来外出考勤。"),
                             QStringLiteral("您已经外出成功")));
    TAttendanceEvent r = NewRow(in, 1);
    r.OnTime = span.End;
    r.IsOut = 1;
    r.Remark = QStringLiteral("外出考勤-回来");
    r.State = Later(in.Swipe, span.End) ? LateState : NormalState;
    return Accept(r, h + QStringLiteral("外出回来"));
  }
  const std::vector<TAttendanceEvent> rows = OnOffRows(in.Rows);
  const size_t n = in.Roster ? size_t(std::max(in.AttendanceCount, 0)) : rows.size();
  const QString& type = in.Shift.Type;
  if (n == 0) {
    if (type == QStringLiteral("上班") ||
        (type == QStringLiteral("上下班") && NearerOnTime(in.Swipe, in.OnTime, in.OffTime)))
      return OnDuty(in, h + QStringLiteral("上班"), 0);
    return Accept(OffDutyRow(in, type == QStringLiteral("上下班") ? NoOnDutyRemark : QStringLiteral("下班")),
                  h + QStringLiteral("下班"));
  }
  if (n == 1 && type != QStringLiteral("上下班"))
    return Refuse(ByCaller(in, QStringLiteral("该班次您已经考勤过了,请检查!"), h + QStringLiteral(":您已经考勤")));
  if (n == 1 && !rows.empty()) return SecondSwipe(in, rows.front(), QStringLiteral("下班"));
  if (n == 2) return Refuse(ByCaller(in, TwoRowsCard, TwoRowsProgram));
  return Refuse(CountFault);
}
