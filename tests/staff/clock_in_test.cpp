// The clock-in: its decisions as tables (time windows, roster day, on/off,
// going out and back, the queue states of both roads), the worker found by
// card or typed number, and the clock-in on the in-process server: rows,
// queue, defers, the refused save and the later event the server holds (on
// SQLite and on PostgreSQL).
#include <gtest/gtest.h>

#include "appserver/program/demo_shop.h"
#include "appserver/rules/server_now.h"
#include "foundation/app_info.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/ds_client_callback_channel_manager.h"
#include "platform/field.h"
#include "serverlink/cds_dssm.h"
#include "staff/attendance/attendance_lists.h"
#include "staff/attendance/clock_in.h"
#include "staff/attendance/out_back_rule.h"
#include "tests/staff/staff_fixture.h"
#include "tests/support/proxy_fixture.h"

#include <QTest>
#include <atomic>
#include <map>

using namespace Qt::StringLiterals;

namespace {

// Every ClockAt time counts from this day. The refused-save test's SQL and the defer remark in the
// on/off table spell its date out, so they have to change with it.
const QDate ClockDay(2024, 6, 10);
// The offset moves the date only: ClockAt("01:59", 1) is 01:59 on June 11th. A text that does not
// parse as HH:mm gives no error, because QDateTime replaces an invalid time with midnight.
QDateTime ClockAt(const char* hhmm, int dayOffset = 0) {
  return QDateTime(ClockDay.addDays(dayOffset), QTime::fromString(QString::fromLatin1(hhmm), u"HH:mm"_s));
}

// The id is S1 for every shift, and the out window stays at its defaults until a test sets it.
// Name and type go through fromUtf8 because they hold Chinese text. An off time earlier than the
// on time is stored as it is; ShiftOffTime later places it on the next day.
TShift ClockShift(const char* name, const char* type, const char* on, const char* off, int distance = 60) {
  TShift s;
  s.ID = u"S1"_s;
  s.Name = QString::fromUtf8(name);
  s.Type = QString::fromUtf8(type);
  s.On = QTime::fromString(QString::fromLatin1(on), u"HH:mm"_s);
  s.Off = QTime::fromString(QString::fromLatin1(off), u"HH:mm"_s);
  s.DistanceMinute = distance;
  return s;
}

// Only the fields set here differ from the defaults, so a row stands for an on/off row unless
// isOut is passed as 1.
TAttendanceEvent ClockRow(const QDateTime& t, int onDuty, int isOut = 0) {
  TAttendanceEvent r;
  r.Time = t;
  r.IsOnDuty = onDuty;
  r.IsOut = isOut;
  return r;
}

}  // namespace

TEST(ClockInRules, TimeWindowKindsAndTheNearestRosterDay) {
  TTimeWindow w;
  w.OnStart = QTime(9, 0);
  w.OnEnd = QTime(14, 0);
  w.OffStart = QTime(21, 0);
  w.OffEnd = QTime(2, 0);  // the default window: off until 02:00 of the next day
  const struct {
    QDateTime swipe;
    // 0 is outside both spans, 1 inside the on span, 2 inside the off span. Both ends of a span
    // belong to it, hence the pairs one minute apart.
    int kind;
  } kinds[] = {{ClockAt("08:59"), 0}, {ClockAt("09:00"), 1}, {ClockAt("14:00"), 1}, {ClockAt("14:01"), 0}, {ClockAt("21:00"), 2},
               {ClockAt("01:59", 1), 2}, {ClockAt("02:00", 1), 2}, {ClockAt("02:01", 1), 0}};
  for (const auto& c : kinds) EXPECT_EQ(TimeWindowKind(ClockDay, w, c.swipe), c.kind) << c.swipe.toString().toStdString();
  // A swipe inside both spans counts as on duty.
  TTimeWindow both = w;
  both.OffStart = QTime(13, 0);
  both.OffEnd = QTime(15, 0);
  EXPECT_EQ(TimeWindowKind(ClockDay, both, ClockAt("13:30")), 1);

  const TShift night = ClockShift("夜班", "上下班", "00:00", "08:00"), early = ClockShift("早班", "上下班", "09:00", "17:00"),
               cross = ClockShift("跨班", "上下班", "21:00", "09:00");
  // The map holds pointers to the three shifts above, so they must live as long as it does. An id
  // that is missing here plays the unknown shift.
  std::map<QString, const TShift*> shifts{{u"N"_s, &night}, {u"E"_s, &early}, {u"X"_s, &cross}};
  // Runs the search on a small roster: a day without a cell gives an empty id, an unknown id a
  // null shift. The count checks keep operator[] from inserting entries. In the first case 23:50
  // is 10 minutes from the next midnight but 6 hours 50 from the early shift's end. In the tie,
  // 15:00 is 6 hours from both 09:00 and 21:00.
  auto nearest = [&](QDate d, const QDateTime& swipe, std::map<QDate, QString> cells) {
    return FindNearestRosterDay(
        d, swipe, [&](QDate k) { return cells.count(k) ? cells[k] : QString(); },
        [&](const QString& id) { return shifts.count(id) ? shifts[id] : nullptr; });
  };
  // 23:50 belongs to the next day's shift starting at 00:00.
  EXPECT_EQ(nearest(ClockDay, ClockAt("23:50"), {{ClockDay, u"E"_s}, {ClockDay.addDays(1), u"N"_s}}), ClockDay.addDays(1));
  // Equal distances go to the earlier day: the 9th's off at 09:00, the 10th's on at 21:00.
  EXPECT_EQ(nearest(ClockDay, ClockAt("15:00"), {{ClockDay.addDays(-1), u"X"_s}, {ClockDay, u"X"_s}}), ClockDay.addDays(-1));
  // Over a month end, the next month's first day.
  const QDate last(2024, 5, 31);
  // May 31st has no cell of its own, and the swipe is 5 minutes before the June 1st shift begins.
  EXPECT_EQ(nearest(last, QDateTime(last, QTime(23, 55)), {{QDate(2024, 6, 1), u"N"_s}}), QDate(2024, 6, 1));
  // No candidate with a shift: the day itself; an unknown shift is no candidate.
  EXPECT_EQ(nearest(ClockDay, ClockAt("10:00"), {}), ClockDay);
  // The cell is filled, but the lookup of its id returns null, so the result is the same as for an
  // empty roster.
  EXPECT_EQ(nearest(ClockDay, ClockAt("10:00"), {{ClockDay.addDays(1), u"?"_s}}), ClockDay);
  // Business dates: a swipe before the day's start belongs to the day before.
  EXPECT_EQ(BusinessDate(ClockDay, QTime(5, 59), QTime(6, 0)), ClockDay.addDays(-1));
  // The start itself already belongs to the new day; one minute earlier, at 05:59, does not.
  EXPECT_EQ(BusinessDate(ClockDay, QTime(6, 0), QTime(6, 0)), ClockDay);
}

// Each case is a full input for DecideOnOff, without a database. With kind 0 the day's rows and
// the distances decide: 16:00 is 7 hours from on and 1 from off, so a first swipe counts as off.
// "On again" and "off too soon" both come 30 minutes after the on row, but 09:25 lies nearer 09:00
// and 13:20 nearer 17:00. The second has used 30 of the shift's 60 minutes, so its message asks
// for 30 more.
TEST(ClockInRules, OnOffDecisionTable) {
  const TShift early = ClockShift("早班", "上下班", "09:00", "17:00");
  const TShift night = ClockShift("夜班", "上下班", "22:00", "06:00");
  using C = TClockCaller;
  const QString cr = u"\r"_s;
  const struct {
    const char* what;
    TShift shift;
    QDateTime swipe;
    // The kind has the values of TimeWindowKind. The costs are tolerances in minutes, added to the
    // swipe for the off side too: 16:55 plus 5 reaches 17:00 and is normal, 16:54 plus 5 does not
    // and is early. A defer of -1 means none; 30 moves the due time from 09:00 to 09:30, so 09:20
    // is in time.
    int kind, onCost, offCost, defer;
    std::vector<TAttendanceEvent> rows;
    C caller;
    bool accepted;
    QString text;  // the refusal, or the summary
    // From here on the fields describe the accepted row. Refused cases leave them at their
    // defaults, and the loop does not look at them.
    int onDuty = 0;
    QDateTime onTime{};
    QString remark{};
  } cases[] = {
      {"first swipe before on", early, ClockAt("08:55"), 0, 0, 0, -1, {}, C::CardField, true, u"早班上班正常"_s, 1, ClockAt("09:00"), u"上班"_s},
      {"first swipe late", early, ClockAt("09:10"), 0, 0, 0, -1, {}, C::CardField, true, u"早班上班迟到"_s, 1, ClockAt("09:00"), u"上班"_s},
      {"first swipe nearer off", early, ClockAt("16:00"), 0, 0, 0, -1, {}, C::CardField, true, u"早班下班早退"_s, 0, ClockAt("17:00"),
       u"考勤异常：此次为下班考勤，   没有上班考勤"_s},
      {"defer of 30", early, ClockAt("09:20"), 0, 0, 0, 30, {}, C::CardField, true, u"早班上班正常"_s, 1, ClockAt("09:30"),
       u"上班延长-应到时间:2024-06-10 09:00:00 延后时间:2024-06-10 09:30:00"_s},
      {"on again", early, ClockAt("09:25"), 0, 0, 0, -1, {ClockRow(ClockAt("08:55"), 1)}, C::CardField, false, u"早班:已经上班考勤"_s},
      {"off after on", early, ClockAt("17:05"), 0, 0, 0, -1, {ClockRow(ClockAt("08:55"), 1)}, C::CardField, true, u"早班下班正常"_s, 0, ClockAt("17:00"), {}},
      {"off early", early, ClockAt("13:30"), 0, 0, 0, -1, {ClockRow(ClockAt("09:00"), 1)}, C::Program, true, u"早班下班早退"_s, 0, ClockAt("17:00"), {}},
      {"off too soon", early, ClockAt("13:20"), 0, 0, 0, -1, {ClockRow(ClockAt("12:50"), 1)}, C::CardField, false,
       u"您上班考勤刚过30分钟，"_s + cr + u"请再过30分钟后来下班考勤。"_s},
      {"off too soon, programmatic", early, ClockAt("13:20"), 0, 0, 0, -1, {ClockRow(ClockAt("12:50"), 1)}, C::Program, false, u"早班:已经下班考勤"_s},
      {"the one row is off", early, ClockAt("17:10"), 0, 0, 0, -1, {ClockRow(ClockAt("17:05"), 0)}, C::CardField, false,
       u"已经下班考勤了!"_s + cr + u"提示：您当日没有上班考勤， 只有下班考勤"_s},
      {"two rows", early, ClockAt("17:10"), 0, 0, 0, -1, {ClockRow(ClockAt("08:55"), 1), ClockRow(ClockAt("17:05"), 0)}, C::CardField, false,
       u"您当日已经上下班考勤过了, 请检查！"_s},
      {"two rows, programmatic", early, ClockAt("17:10"), 0, 0, 0, -1, {ClockRow(ClockAt("08:55"), 1), ClockRow(ClockAt("17:05"), 0)}, C::Program, false,
       u"您已经考勤成功"_s},
      {"three rows", early, ClockAt("17:10"), 0, 0, 0, -1, {ClockRow(ClockAt("08:55"), 1), ClockRow(ClockAt("12:00"), 0), ClockRow(ClockAt("17:05"), 0)},
       C::CardField, false, u"考勤次数出现异常"_s},
      {"the board's out rows are no on/off rows", early, ClockAt("08:58"), 0, 0, 0, -1, {ClockRow(ClockAt("08:00"), 0, 1)}, C::CardField, true,
       u"早班上班正常"_s, 1, ClockAt("09:00"), u"上班"_s},
      // The tolerance is added to the swipe: 3 minutes before is late, 5 before normal.
      {"window on, 3 before", early, ClockAt("08:57"), 1, 5, 5, -1, {}, C::Program, true, u"早班:上班签到,迟到"_s, 1, ClockAt("09:00"), u"上班"_s},
      {"window on, 5 before", early, ClockAt("08:55"), 1, 5, 5, -1, {}, C::Program, true, u"早班:上班签到,正常"_s, 1, ClockAt("09:00"), u"上班"_s},
      {"window on twice", early, ClockAt("09:05"), 1, 5, 5, -1, {ClockRow(ClockAt("08:55"), 1)}, C::CardField, false, u"早班:已经签到成功!"_s},
      {"window off within tolerance", early, ClockAt("16:55"), 2, 5, 5, -1, {}, C::Program, true, u"早班:下班签退,正常"_s, 0, ClockAt("17:00"), {}},
      {"window off early", early, ClockAt("16:54"), 2, 5, 5, -1, {}, C::Program, true, u"早班:下班签退,早退"_s, 0, ClockAt("17:00"), {}},
      {"window off twice", early, ClockAt("17:30"), 2, 5, 5, -1, {ClockRow(ClockAt("17:05"), 0)}, C::CardField, false, u"早班:已经签退成功!"_s},
      // Over midnight: the off time is 06:00 of the next day.
      {"night off", night, ClockAt("06:10", 1), 0, 0, 0, -1, {ClockRow(ClockAt("21:55"), 1)}, C::CardField, true, u"夜班下班正常"_s, 0,
       ClockAt("06:00", 1), {}},
  };
  for (const auto& c : cases) {
    TClockInput in;
    in.Shift = c.shift;
    in.WorkerID = u"A1"_s;
    in.Swipe = c.swipe;
    // The on time is built from the shift's day, not the swipe's. The night case swipes on June
    // 11th but keeps its on time at 22:00 on June 10th.
    in.OnTime = QDateTime(ClockDay, c.shift.On);
    // For the night shift this gives 06:00 on June 11th, so the swipe at 06:10 is a normal off.
    in.OffTime = ShiftOffTime(ClockDay, c.shift);
    in.Kind = c.kind;
    in.OnCostMinute = c.onCost;
    in.OffCostMinute = c.offCost;
    in.Rows = c.rows;
    // A local copy lets the lambda hold the number itself instead of a reference to the table row.
    const int defer = c.defer;
    in.DeferMinutes = [defer] { return defer; };
    in.Caller = c.caller;
    const TClockDecision d = DecideOnOff(in);
    EXPECT_EQ(d.Accepted, c.accepted) << c.what;
    // One text column serves both outcomes. It is picked by the expected verdict, so a wrong
    // verdict shows up here as well as in the line above.
    EXPECT_EQ(c.accepted ? d.Summary : d.Message, c.text) << c.what;
    // Both flags are tested: a refused case expects no row, and a case refused by mistake would
    // only add failures about a row that was never accepted.
    if (!c.accepted || !d.Accepted) continue;
    EXPECT_EQ(d.Row.IsOnDuty, c.onDuty) << c.what;
    EXPECT_EQ(d.Row.IsOut, 0) << c.what;
    EXPECT_EQ(d.Row.OnTime, c.onTime) << c.what;
    EXPECT_EQ(d.Row.Remark, c.remark) << c.what;
    EXPECT_EQ(d.Row.WorkerID, u"A1"_s) << c.what;
  }
}

TEST(ClockInRules, GoingOutAndComingBackTable) {
  TShift day = ClockShift("全天班", "上下班", "10:00", "22:00");
  // The out window is 14:00 to 16:00. The due time of going out is its start and that of coming
  // back its end, whatever the swipe's own time.
  day.Out = QTime(14, 0);
  day.OutOff = QTime(16, 0);
  // At least 10 minutes must pass between going out and coming back. After leaving at 14:30, a
  // swipe at 14:35 is refused with 5 minutes left, and 14:40 is accepted.
  day.OutDistanceMinute = 10;
  // For this type the 00:30 acts as a length, not a time of day: leaving at 14:00 makes the return
  // due at 14:30, so 14:40 is late.
  TShift outType = ClockShift("外出班", "外出", "00:30", "00:30");
  // These types take a single swipe, so on and off share one time and a second swipe is refused.
  const TShift onOnly = ClockShift("签到班", "上班", "10:00", "10:00"), offOnly = ClockShift("签退班", "下班", "22:00", "22:00");
  // Going out is an off-duty row with the out flag; coming back is an on-duty row with the same
  // flag.
  const TAttendanceEvent wentOut = ClockRow(ClockAt("14:30"), 0, 1);
  using C = TClockCaller;
  const struct {
    const char* what;
    TShift shift;
    bool roster;
    // The counts are given apart from the rows and need not match them. The case with three on/off
    // rows passes no rows at all and is refused on the count alone.
    int attendance, out;
    // Decides what a swipe at 14:30 means while there is no on row: without it a late on swipe,
    // with it going out.
    bool allowOut;
    QDateTime swipe;
    std::vector<TAttendanceEvent> rows;
    C caller;
    bool accepted;
    QString text;
    int onDuty = 0, isOut = 0;
    QDateTime onTime{};
    QString state{};
  } cases[] = {
      {"no on row yet: on/off, not out", day, true, 0, 0, false, ClockAt("14:30"), {}, C::CardField, true, u"全天班上班迟到"_s, 1, 0,
       ClockAt("10:00"), u"迟到"_s},
      {"out without an on row when allowed", day, true, 0, 0, true, ClockAt("14:30"), {}, C::CardField, true, u"全天班外出正常"_s, 0, 1,
       ClockAt("14:00"), u"正常"_s},
      {"going out", day, true, 1, 0, false, ClockAt("14:30"), {ClockRow(ClockAt("09:55"), 1)}, C::CardField, true, u"全天班外出正常"_s, 0, 1,
       ClockAt("14:00"), u"正常"_s},
      {"back too soon", day, true, 1, 1, false, ClockAt("14:35"), {wentOut, ClockRow(ClockAt("09:55"), 1)}, C::CardField, false,
       u"您外出考勤刚过5分钟，\r请再过5分钟后来外出考勤。"_s},
      {"back too soon, programmatic", day, true, 1, 1, false, ClockAt("14:35"), {wentOut}, C::Program, false, u"您已经外出成功"_s},
      {"back", day, true, 1, 1, false, ClockAt("14:40"), {wentOut}, C::CardField, true, u"全天班外出回来正常"_s, 1, 1, ClockAt("16:00"),
       u"正常"_s},
      {"back late", day, true, 1, 1, false, ClockAt("16:10"), {wentOut}, C::CardField, true, u"全天班外出回来迟到"_s, 1, 1, ClockAt("16:00"),
       u"迟到"_s},
      // Out and not back: a swipe nearer the off time than the window's end is the off swipe.
      {"off while out", day, true, 1, 1, false, ClockAt("21:55"), {wentOut, ClockRow(ClockAt("09:55"), 1)}, C::CardField, true,
       u"全天班下班早退"_s, 0, 0, ClockAt("22:00"), u"早退"_s},
      {"three on/off rows", day, true, 3, 0, false, ClockAt("23:00"), {}, C::CardField, false, u"考勤次数出现异常"_s},
      {"out-type: going out", outType, false, 0, 0, false, ClockAt("14:00"), {}, C::CardField, true, u"外出正常"_s, 0, 0, ClockAt("14:00"),
       u"正常"_s},
      {"out-type: back late", outType, false, 0, 0, false, ClockAt("14:40"), {ClockRow(ClockAt("14:00"), 0)}, C::CardField, true, u"回来迟到"_s, 1,
       0, ClockAt("14:30"), u"迟到"_s},
      {"on-only shift", onOnly, false, 0, 0, false, ClockAt("10:05"), {}, C::CardField, true, u"签到班上班迟到"_s, 1, 0, ClockAt("10:00"),
       u"迟到"_s},
      {"on-only shift twice", onOnly, false, 0, 0, false, ClockAt("10:05"), {ClockRow(ClockAt("09:55"), 1)}, C::CardField, false,
       u"该班次您已经考勤过了,请检查!"_s},
      {"off-only shift twice, programmatic", offOnly, false, 0, 0, false, ClockAt("22:05"), {ClockRow(ClockAt("22:00"), 0)}, C::Program, false,
       u"签退班:您已经考勤"_s},
      {"off-only shift", offOnly, false, 0, 0, false, ClockAt("21:50"), {}, C::CardField, true, u"签退班下班早退"_s, 0, 0, ClockAt("22:00"),
       u"早退"_s},
  };
  // "Off while out" turns on distance: 21:55 is 5 minutes from the off time but 5 hours 55 from
  // the window's end at 16:00. It is therefore an off swipe, although the worker never came back.
  for (const auto& c : cases) {
    TClockInput in;
    in.Shift = c.shift;
    in.WorkerID = u"A1"_s;
    in.Swipe = c.swipe;
    // Swipe and present moment are the same here, so no case depends on a gap between them.
    in.Now = c.swipe;
    in.Roster = c.roster;
    in.ShiftDay = ClockDay;
    in.AttendanceCount = c.attendance;
    in.OutCount = c.out;
    in.AllowOutOnNoAttendance = c.allowOut;
    in.OnTime = QDateTime(ClockDay, c.shift.On);
    // Only the two-sided type has an off time of its own. The others use the on time for both, as
    // their shifts carry the same value twice.
    in.OffTime = c.shift.Type == u"上下班" ? ShiftOffTime(ClockDay, c.shift) : in.OnTime;
    in.Rows = c.rows;
    in.DeferMinutes = [] { return -1; };
    in.Caller = c.caller;
    const TClockDecision d = DecideWithOut(in);
    EXPECT_EQ(d.Accepted, c.accepted) << c.what;
    EXPECT_EQ(c.accepted ? d.Summary : d.Message, c.text) << c.what;
    if (!c.accepted || !d.Accepted) continue;
    EXPECT_EQ(d.Row.IsOnDuty, c.onDuty) << c.what;
    EXPECT_EQ(d.Row.IsOut, c.isOut) << c.what;
    EXPECT_EQ(d.Row.OnTime, c.onTime) << c.what;
    EXPECT_EQ(d.Row.State, c.state) << c.what;
    // Rows of an out-type shift carry an out flag of 0 like on/off rows, so this separate mark is
    // what tells them apart.
    EXPECT_EQ(d.OutTypeRow, c.shift.Type == u"外出") << c.what;
  }
  // Out windows: over midnight, and one before the shift's on time lies on the next day.
  const TOutSpan overMidnight = ShiftDayOutWindow(ClockDay, QTime(20, 0), QTime(23, 0), QTime(1, 0));
  // 23:00 is after the on time of 20:00 and stays on the shift's day. The end, 01:00, is earlier
  // than the start and so falls on the next day.
  EXPECT_EQ(overMidnight.Start, ClockAt("23:00"));
  EXPECT_EQ(overMidnight.End, ClockAt("01:00", 1));
  // 02:00 is earlier than the on time of 20:00, so the whole window moves on by a day.
  const TOutSpan nextDay = ShiftDayOutWindow(ClockDay, QTime(20, 0), QTime(2, 0), QTime(3, 0));
  EXPECT_EQ(nextDay.Start, ClockAt("02:00", 1));
  EXPECT_EQ(nextDay.End, ClockAt("03:00", 1));
}

// One table for the clock-in's save and the board's out and back.
TEST(ClockInRules, QueueStatesOfBothRoads) {
  // Expected queue values for the four pairs of flags. The queue's out flag is "1" only while the
  // worker is away: coming back has an out row too, but gives "0" and the same state as an on
  // swipe.
  const struct {
    int onDuty, isOut;
    const char* state;
    const char* out;
    bool check;
  } table[] = {{1, 0, "1", "0", false}, {0, 0, "3", "0", true}, {1, 1, "1", "0", false}, {0, 1, "3", "1", true}};
  for (const auto& t : table) {
    const TAttendanceQueueState q = AttendanceQueueState(t.onDuty, t.isOut);
    EXPECT_EQ(q.State, QString::fromLatin1(t.state));
    EXPECT_EQ(q.IsOut, QString::fromLatin1(t.out));
    EXPECT_EQ(q.CheckClock, t.check);
    // The board's functions know only out and back, so the two on/off pairs end here.
    if (t.isOut != 1) continue;
    // The board's road: going out is the off-duty out row, coming back the on-duty one.
    const TAttendanceQueueState board = OutBackQueueState(t.onDuty == 0);
    EXPECT_EQ(board.State, q.State);
    EXPECT_EQ(board.IsOut, q.IsOut);
    // With the same one minute past the given time, going out is still normal while coming back is
    // late: only the return is judged against its due time.
    const TOutBackRow row = OutBackRow(t.onDuty == 0, ClockAt("16:01"), ClockAt("16:00"));
    EXPECT_EQ(row.IsOnDuty, t.onDuty);
    EXPECT_EQ(row.State, t.onDuty == 0 ? u"正常"_s : u"迟到"_s);
  }
  // With one out row the worker is still away; with two, out and back, or none, the worker is
  // present.
  EXPECT_TRUE(IsWorkerOut(1));
  EXPECT_FALSE(IsWorkerOut(2));
  EXPECT_FALSE(IsWorkerOut(0));
}

// ---- On the server ----

class ClockInServerTest : public StaffServerTest {
 protected:
  // Leaves each server test the same start: empty attendance tables, shift S1 from 09:00 to 17:00,
  // one working and one departed worker, and known parameters. The base SetUp has to run first,
  // since the SQL below needs its server.
  void SetUp() override {
    StaffServerTest::SetUp();
    // Taken before the parameters are replaced below; a later copy would make TearDown put the
    // test's own values back.
    FSaved = ShopParameterCopy();
    for (const char* t : {"T_ATTENDANCE", "T_ATTENDANCEDEFER", "T_WORKERQUEUE", "T_SCHEDULETIME"})
      Sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    // The times are stored with 1899-12-30, day zero of a TDateTime, so only the time of day
    // counts. The shift matches the early shift of the rule tables, which lets the same due times
    // and messages be expected.
    Sql("UPDATE T_SCHEDULE SET F_TYPE = '上下班', F_TIME = '1899-12-30 09:00:00.000', F_TIMEOFF = '1899-12-30 17:00:00.000', "
        "F_DISTANCEMINUTE = 60 WHERE F_ID = 'S1'");
    Worker("A1", "01");
    // Archives id A1, number 01 and card C9 all differ, so a mix-up between them cannot pass
    // unnoticed.
    Sql("UPDATE T_WORKER SET F_CARDID = 'C9' WHERE F_ARCHIVESID = 'A1'");
    Worker("A2", "02", "H1", "", "离职");
    // The queue row starts in state 3. An accepted on swipe turns it to 1, so a 3 found afterwards
    // shows that the queue was not touched.
    Sql("INSERT INTO T_WORKERQUEUE (F_ID, F_SHOPID, F_WORKERID, F_HEADSHIPID, F_INDEX, F_WORKERSTATE, F_QUEUESTATE) "
        "VALUES ('Q1', '001', 'A1', 'H1', 1, 3, 2)");
    TShopWorkerQueueParameter p = ShopParameterCopy();
    // Without roster mode the shift comes from ChosenShiftID, which the tests set themselves. The
    // roster test switches this on.
    p.AttendanceMode = false;
    p.IsOutWithAtt = false;
    p.IsAttendanceJoinWorkerQueue = true;
    p.IsChangedStopState = true;
    p.WorkerQueueType = 0;
    // In the roster test the worker stays 3 minutes, one more than this, and the defer is the full
    // 3 minutes, not the excess.
    p.AttendanceDeferMinutes = 2;
    ReplaceShopParameter(std::move(p));
  }
  void TearDown() override {
    // Moving is fine because SetUp fills FSaved again for every test.
    ReplaceShopParameter(std::move(FSaved));
    StaffServerTest::TearDown();
  }
  // Sets the server's time and the client's clock together, so both sides agree on the moment. The
  // lambda keeps its own copy of t, and time stands still until the next call.
  void Clock(TClockIn& c, const QDateTime& t) {
    SetNow(TDateTime::fromQDateTime(t));
    c.Clock = [t] { return t; };
  }
  static QString QueueState() { return Value("SELECT F_WORKERSTATE FROM T_WORKERQUEUE WHERE F_ID = 'Q1'"); }
  // The count comes back as text, so it is compared with u"0", not with a number.
  static QString Rows() { return Value("SELECT COUNT(*) FROM T_ATTENDANCE"); }
  // Walked on SQLite and on PostgreSQL.
  void ACardFindsItsWorkerAndANumberOnlyWhenTyped();
  void RosterModeDefersTheNextDayAfterOvertime();
  void ARefusedSaveOrAnOlderSwipeLeavesTheQueue();
  TShopWorkerQueueParameter FSaved;
};
using ClockInOnPostgres = ShopServerOnPostgres<ClockInServerTest>;

// A card finds its worker; a number only when typed (right 68); the id
// checked is the archives id.
void ClockInServerTest::ACardFindsItsWorkerAndANumberOnlyWhenTyped() {
  TClockIn c;
  // The base lists are loaded before the first lookup or swipe, here and in the other tests.
  c.LoadBaseLists();
  c.ChosenShiftID = u"S1"_s;
  // The blanks around the card are trimmed before the search.
  EXPECT_EQ(c.WorkerIdOfText(u" C9 "_s, false), u"A1"_s);
  // Text that was not typed is matched against cards only, so a valid number finds nobody and
  // gives an empty id.
  EXPECT_EQ(c.WorkerIdOfText(u"01"_s, false), QString());
  EXPECT_EQ(c.WorkerIdOfText(u"01"_s, true), u"A1"_s);
  Clock(c, ClockAt("08:55"));
  QString message;
  EXPECT_FALSE(c.Swipe(u"01"_s, false, message));
  EXPECT_EQ(message, u"工号:01不存在"_s);
  EXPECT_FALSE(c.Swipe(QString(), false, message));
  EXPECT_EQ(message, u"请输入工号！"_s);
  // The departed worker is found by number and then refused for the state, with a different
  // message from that for an unknown number.
  EXPECT_FALSE(c.Swipe(u"02"_s, true, message));
  EXPECT_EQ(message, u"工号:02已离职"_s);
  // None of the three refusals may leave a row behind.
  EXPECT_EQ(Rows(), u"0"_s);
  ASSERT_TRUE(c.Swipe(u"C9"_s, false, message)) << message.toStdString();
  EXPECT_EQ(message, u"恭喜，考勤成功！"_s);
  EXPECT_EQ(c.Worker.Number, u"01"_s);
  // Joining the columns checks the whole row in one comparison. A null in any of them makes the
  // joined value null and fails the test.
  EXPECT_EQ(Value("SELECT F_WORKERID || '|' || F_SCHEDULEID || '|' || F_STATE || '|' || F_ISONDUTY || '|' || F_REMARK "
                  "FROM T_ATTENDANCE"),
            u"A1|S1|正常|1|上班 上班考勤 钟态:待钟"_s);
  EXPECT_EQ(QueueState(), u"1"_s);
  // The second swipe half an hour later is refused with the minutes left.
  Clock(c, ClockAt("09:25"));
  EXPECT_FALSE(c.Swipe(u"C9"_s, false, message));
  EXPECT_EQ(message, u"早班:已经上班考勤"_s);
}

// Roster mode: the nearest roster day over a month end, a late off swipe
// suspends and defers tomorrow, and the defer moves tomorrow's due time.
void ClockInServerTest::RosterModeDefersTheNextDayAfterOvertime() {
  // Parameters are changed by copying, editing and replacing the whole set; the fixture's other
  // settings stay in force.
  TShopWorkerQueueParameter p = ShopParameterCopy();
  p.AttendanceMode = true;
  ReplaceShopParameter(std::move(p));
  // The roster has one row per worker and month with a column per day, so F_30 is June 30th. Here
  // F_WORKID holds the archives id and F_WORKERID the number, whereas in T_ATTENDANCE F_WORKERID
  // holds the archives id.
  Sql("INSERT INTO T_DISPOSE (F_ID, F_SHOPID, F_WORKID, F_WORKERID, F_MONTH, F_30) "
      "VALUES ('P1', '001', 'A1', '01', '2024-06-01 00:00:00.000', 'S1')");
  // July 1st sits in another month's row. The search for the nearest day, the defer and the last
  // swipes all have to cross to it.
  Sql("INSERT INTO T_DISPOSE (F_ID, F_SHOPID, F_WORKID, F_WORKERID, F_MONTH, F_1) "
      "VALUES ('P2', '001', 'A1', '01', '2024-07-01 00:00:00.000', 'S1')");
  // Starting from 1 makes sure that the 3 after the off swipe is not the one SetUp wrote.
  Sql("UPDATE T_WORKERQUEUE SET F_WORKERSTATE = 1");
  TClockIn c;
  c.LoadBaseLists();
  QString message;
  Clock(c, QDateTime(QDate(2024, 6, 30), QTime(8, 58)));
  ASSERT_TRUE(c.Swipe(u"C9"_s, false, message)) << message.toStdString();
  EXPECT_EQ(c.ScheduleLabel, u"早班 09:00:00--17:00:00"_s);
  // Off 3 minutes after the off time: suspended, 3 minutes deferred on July 1st.
  Clock(c, QDateTime(QDate(2024, 6, 30), QTime(17, 3)));
  ASSERT_TRUE(c.Swipe(u"C9"_s, false, message)) << message.toStdString();
  EXPECT_EQ(c.DeferDate, QDate(2024, 7, 1));
  EXPECT_EQ(QueueState(), u"3"_s);
  EXPECT_EQ(Value("SELECT F_MINUTE || '|' || F_CAUSE FROM T_ATTENDANCEDEFER WHERE F_WORKERID = 'A1'"),
            u"3|考勤加班，自动上班考勤延时"_s);
  // July 1st from the next month's roster: due 09:03, so 09:02 is in time.
  Clock(c, QDateTime(QDate(2024, 7, 1), QTime(9, 2)));
  ASSERT_TRUE(c.Swipe(u"C9"_s, false, message)) << message.toStdString();
  // The date filter leaves out the June rows. The 22 characters are the two of the state, the bar
  // and the 19 of the date and time, which cuts off any fraction of a second. The due time is
  // 09:00 plus the 3 deferred minutes.
  EXPECT_EQ(Value("SELECT F_STATE || '|' || F_ONTIME FROM T_ATTENDANCE WHERE F_DATETIME > '2024-07-01'").left(22),
            u"正常|2024-07-01 09:03:00"_s);
  EXPECT_EQ(QueueState(), u"1"_s);
  // An early off swipe within the tolerance writes no defer (it did).
  Sql("DELETE FROM T_ATTENDANCEDEFER");
  Clock(c, QDateTime(QDate(2024, 7, 1), QTime(16, 59)));
  ASSERT_TRUE(c.Swipe(u"C9"_s, false, message)) << message.toStdString();
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_ATTENDANCEDEFER"), u"0"_s);
  // No roster cell: refused.
  Clock(c, QDateTime(QDate(2024, 7, 8), QTime(9, 0)));
  // The days around July 8th have no cells either, so the search falls back to the day itself and
  // finds no shift there.
  EXPECT_FALSE(c.Swipe(u"C9"_s, false, message));
  EXPECT_EQ(message, u"员工:01没有排班"_s);
}

// A refused save leaves the queue as it was; a swipe older than an event
// the server holds saves the row only.
void ClockInServerTest::ARefusedSaveOrAnOlderSwipeLeavesTheQueue() {
  TClockIn c;
  c.LoadBaseLists();
  c.ChosenShiftID = u"S1"_s;
  QString message;
  // A row id the server already holds: the save is refused.
  Sql("INSERT INTO T_ATTENDANCE (F_ID, F_STATE, F_WORKERID, F_DATETIME, F_ISHANDCRAFT, F_ISOUT) "
      "VALUES ('X1', '正常', 'A9', '2024-06-09 08:00:00.000', 0, 0)");
  Clock(c, ClockAt("08:55"));
  // The row is built by hand and saved directly, because the test needs to choose an id that
  // collides with X1.
  TAttendanceEvent r;
  r.ID = u"X1"_s;
  r.WorkerID = u"A1"_s;
  r.Time = ClockAt("08:55");
  r.OnTime = ClockAt("09:00");
  r.State = NormalState;
  r.IsOnDuty = 1;
  EXPECT_FALSE(c.SaveAttendance(r, message));
  // Only the fixed beginning is compared, so the rest of the message may differ between the two
  // databases.
  EXPECT_TRUE(message.startsWith(u"保存信息时有错误产生，请检查！"_s)) << message.toStdString();
  EXPECT_EQ(QueueState(), u"3"_s);
  // X1 belongs to A9, so any row counted for A1 could only come from the refused save.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_ATTENDANCE WHERE F_WORKERID = 'A1'"), u"0"_s);
  // The server holds a later event of the worker.
  Sql("INSERT INTO T_ATTENDANCE (F_ID, F_STATE, F_WORKERID, F_DATETIME, F_ISHANDCRAFT, F_ISOUT, F_ISONDUTY) "
      "VALUES ('X2', '正常', 'A1', '2024-06-10 12:00:00.000', 0, 1, 0)");
  // The clock still stands at 08:55, before X2's 12:00. X2 is an out row and does not count as an
  // on or off row, so the swipe is still taken as coming on and saved. Only the remark tells that
  // the state was not updated.
  ASSERT_TRUE(c.Swipe(u"C9"_s, false, message)) << message.toStdString();
  EXPECT_EQ(Value("SELECT F_REMARK FROM T_ATTENDANCE WHERE F_DATETIME = '2024-06-10 08:55:00.000'"),
            u"下载超时，未更新状态: 上班 钟态:待钟"_s);
  EXPECT_EQ(QueueState(), u"3"_s);
}

// Each body runs once per fixture. A new one needs both lines, or it is checked on a single
// database.
TEST_F(ClockInServerTest, ACardFindsItsWorkerAndANumberOnlyWhenTyped) { ACardFindsItsWorkerAndANumberOnlyWhenTyped(); }
TEST_F(ClockInOnPostgres, ACardFindsItsWorkerAndANumberOnlyWhenTyped) { ACardFindsItsWorkerAndANumberOnlyWhenTyped(); }
TEST_F(ClockInServerTest, RosterModeDefersTheNextDayAfterOvertime) { RosterModeDefersTheNextDayAfterOvertime(); }
TEST_F(ClockInOnPostgres, RosterModeDefersTheNextDayAfterOvertime) { RosterModeDefersTheNextDayAfterOvertime(); }
TEST_F(ClockInServerTest, ARefusedSaveOrAnOlderSwipeLeavesTheQueue) { ARefusedSaveOrAnOlderSwipeLeavesTheQueue(); }
TEST_F(ClockInOnPostgres, ARefusedSaveOrAnOlderSwipeLeavesTheQueue) { ARefusedSaveOrAnOlderSwipeLeavesTheQueue(); }

// The programmatic entry: short messages and the summary.
TEST_F(ClockInServerTest, UpdateExByWorkerIdAnswersTheSummary) {
  TClockIn c;
  c.LoadBaseLists();
  c.ChosenShiftID = u"S1"_s;
  // The clock says 10:00 while the call passes 08:50. The normal result shows that the passed time
  // is judged, not the clock, which would have made the swipe late.
  Clock(c, ClockAt("10:00"));
  QString message;
  ASSERT_TRUE(c.UpdateExByWorkerId(u"A1"_s, message, 0, ClockAt("08:50"), ClockDay)) << message.toStdString();
  EXPECT_EQ(message, u"早班上班正常"_s);
  EXPECT_FALSE(c.UpdateExByWorkerId(u"A1"_s, message, 0, ClockAt("09:20"), ClockDay));
  EXPECT_EQ(message, u"早班:已经上班考勤"_s);
  // The state changes after LoadBaseLists and the next call still sees it, so this check must not
  // rest on data loaded earlier. Without the leave, 17:20 would be an ordinary off swipe.
  Sql("UPDATE T_WORKER SET F_STATE = '请假' WHERE F_ARCHIVESID = 'A1'");
  EXPECT_FALSE(c.UpdateExByWorkerId(u"A1"_s, message, 0, ClockAt("17:20"), ClockDay));
  EXPECT_EQ(message, u"请先销假再考勤"_s);
}

namespace {

// Counts the channel messages whose text is "1" and ignores others. The counter belongs to the
// test and must outlive the callback; it is atomic so that Execute may run on another thread while
// the test reads it.
class TChannelTold : public TDBXCallback {
 public:
  explicit TChannelTold(std::atomic<int>& aCount) : FCount(aCount) {}
  QJsonValue Execute(const QJsonValue& arg) override {
    if (arg.toString() == u"1") ++FCount;
    return QJsonValue(true);
  }

 private:
  std::atomic<int>& FCount;
};

}  // namespace

// The demo shop: technician 01's card frees her, and every workstation's
// board is told; a late off swipe suspends her and defers tomorrow.
TEST(ClockInDemoTest, TheDemoCardFreesTheTechnicianOnEveryBoard) {
  const TDateTime now = TDateTime::EncodeDateTime(2024, 6, 12, 8, 50, 0);
  // The lambdas below refer to this variable, so assigning to it moves the time for the shop and
  // the clock-in at once.
  TDateTime clock = now;
  TProxyFixture fixture({}, 4);
  TCdsDSSM module;
  ASSERT_TRUE(OpenDemoShop(fixture, module, [&clock] { return clock; }));
  const TShopWorkerQueueParameter saved = ShopParameterCopy();
  TShopWorkerQueueParameter p = saved;
  p.AttendanceMode = true;
  p.IsOutWithAtt = false;
  p.IsAttendanceJoinWorkerQueue = true;
  p.IsChangedStopState = true;
  p.AttendanceDeferMinutes = 2;
  ReplaceShopParameter(TShopWorkerQueueParameter(p));
  TDatabase& db = fixture.Server().Database();
  // Begins suspended, so that the change to 1 can only come from the swipe.
  db.Exec(u"UPDATE T_WORKERQUEUE SET F_WORKERSTATE = 3 WHERE F_WORKERID = '001-DA01'"_s);
  // The demo rosters technician 01 on its full-day shift (09:00 to 21:00 with its time window).
  EXPECT_EQ(db.Scalar(u"SELECT F_12 || '/' || F_13 FROM T_DISPOSE WHERE F_WORKID = '001-DA01' AND F_MONTH = ?"_s,
                      {db.ToDb(Variant(TDateTime::EncodeDate(2024, 6, 1)), TColumnKind::DateTime)})
                .toString(),
            u"001-04/001-04"_s);

  // Declared before the channel and thus destroyed after it, so the callback's reference stays
  // valid.
  std::atomic<int> told{0};
  TDSClientCallbackChannelManager channel;
  channel.ChannelName = u"LZDLAChannel"_s;
  channel.DSHostname = u"127.0.0.1"_s;
  channel.DSPort = QString::number(fixture.Server().Port());
  channel.UserName = fixture.Server().User();
  channel.Password = fixture.Server().Password();
  channel.ManagerId = u"clock-in-test"_s;
  channel.PollWaitMs = 1000;
  // Registered before the swipe, so that the message it causes reaches the counter.
  ASSERT_TRUE(channel.RegisterCallback(u"clock-in-cb"_s, new TChannelTold(told)));

  TClockIn c;
  c.LoadBaseLists();
  c.Clock = [&clock] { return clock.toQDateTime(); };
  QString message;
  // The demo's card of technician 01 (李娜), rostered on the demo's day shift.
  ASSERT_TRUE(c.Swipe(u"S001"_s, false, message)) << message.toStdString();
  EXPECT_EQ(message, u"恭喜，考勤成功！"_s);
  // Looks at all queue rows of the technician together: when the smallest and largest state are
  // equal, every row has that state.
  auto state = [&] {
    return db.Scalar(u"SELECT MIN(F_WORKERSTATE) || '/' || MAX(F_WORKERSTATE) FROM T_WORKERQUEUE WHERE F_WORKERID = '001-DA01'"_s)
        .toString();
  };
  EXPECT_EQ(state(), u"1/1"_s);
  // The message arrives on its own time, so the test waits up to 20 seconds while events keep
  // running. It asks for at least one message, not an exact number.
  EXPECT_TRUE(QTest::qWaitFor([&] { return told.load() > 0; }, 20000));
  // Off 20 minutes after the shift's end: suspended, tomorrow deferred by 20.
  clock = now.DatePart().IncHour(21).IncMinute(20);
  ASSERT_TRUE(c.Swipe(u"S001"_s, false, message)) << message.toStdString();
  EXPECT_EQ(state(), u"3/3"_s);
  // The date limit keeps out any defer for today or earlier; the column name is spelled this way
  // in the table.
  EXPECT_EQ(db.Scalar(u"SELECT F_MINUTE FROM T_ATTENDANCEDEFER WHERE F_WORKERID = '001-DA01' AND F_NEXTWROKERDATE >= ?"_s,
                      {db.ToDb(Variant(now.DatePart().IncDay(1)), TColumnKind::DateTime)})
                .toInt(),
            20);
  // Taken off while the counter and the server still exist.
  channel.UnregisterCallback(u"clock-in-cb"_s);
  ReplaceShopParameter(TShopWorkerQueueParameter(saved));
  // These globals outlive the test, while the module and the clock are its locals. Clearing them
  // keeps later tests from reaching objects that are gone.
  CdsDSSM = nullptr;
  CurrentShopID.clear();
  SetRoutineClock(nullptr);
  SetServerNow(nullptr);
}

// A valid due time wins: 07:50 against 08:00 gives 10 whatever the state. Without one, late counts
// from the shift's time, and 00:10 after 23:50 gives 20 over midnight. Early counts up to the off
// time with a roster, 16:30 to 17:00 being 30. Without a roster it counts to the shift's 09:00,
// which is 450 minutes back, and a day of 1440 makes that 990. A normal state without a due time
// gives -1.
TEST(ClockInRules, ListMinutesAndThePrintedPeriod) {
  const QDate d(2024, 6, 10);
  const struct {
    QDateTime at, onTime;
    const char* state;
    QTime shift, off;
    bool roster;
    int minutes;
  } cases[] = {
      {QDateTime(d, QTime(7, 50)), QDateTime(d, QTime(8, 0)), "正常", {}, {}, false, 10},  // either order, any state
      {QDateTime(d, QTime(0, 10)), {}, "迟到", QTime(23, 50), {}, false, 20},             // late over midnight
      {QDateTime(d, QTime(9, 20)), {}, "迟到", QTime(9, 0), {}, false, 20},
      {QDateTime(d, QTime(16, 30)), {}, "早退", QTime(9, 0), QTime(17, 0), true, 30},
      {QDateTime(d, QTime(16, 30)), {}, "早退", QTime(9, 0), QTime(17, 0), false, 990},  // the shift's time, over midnight
      {QDateTime(d, QTime(9, 0)), {}, "正常", QTime(9, 0), {}, false, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LateEarlyMinutes(c.at, c.onTime, QString::fromUtf8(c.state), c.shift, c.off, c.roster), c.minutes)
        << c.at.toString().toStdString();
  const QDate s(2024, 6, 1), e(2024, 6, 30);
  // Each flag switches its own end on. An open end stays blank beside the "~", and with both off
  // the text is empty, without a lone "~".
  EXPECT_EQ(AttendancePrintRange(true, s, true, e), u"2024-06-01~2024-06-30"_s);
  EXPECT_EQ(AttendancePrintRange(true, s, false, e), u"2024-06-01~"_s);
  EXPECT_EQ(AttendancePrintRange(false, s, true, e), u"~2024-06-30"_s);
  EXPECT_EQ(AttendancePrintRange(false, s, false, e), QString());
}
