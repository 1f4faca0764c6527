/*
 * Takes a worker's swipe from the entered text to the saved attendance row. Swipe and
 * UpdateExByWorkerId set the time and date, CheckWorker fills Worker, FindShift picks the shift
 * with its due times, DecideOnOff or DecideWithOut judges the swipe, and Complete hands an
 * accepted row to SaveAttendance. The steps share members, so their order matters: in roster mode
 * FindShift sets RosterScheduleID and DeferDate, which loading, saving and the automatic defer
 * read later. LoadBaseLists supplies the shifts, time windows and workers for the lookups. A
 * refusal returns false with its text in oMessage.
 */
#include "staff/attendance/clock_in.h"

#include "foundation/app_info.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/staff/attendance_rule_client.h"
#include "proxies/staff/dispose_rule_client.h"
#include "proxies/staff/schedule_rule_client.h"
#include "proxies/staff/worker_leave_rule_client.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "proxies/staff/worker_rule_client.h"
#include "staff/attendance/out_back_rule.h"

namespace {

// Used for reading text fields and for the times passed to the server as text, so a change here
// changes those calls too.
const QString DateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString DateFormat = QStringLiteral("yyyy-MM-dd");
const QString SavedText = QStringLiteral("恭喜，考勤成功！");

// A missing column and a null both read as empty, so results with different columns can share the
// readers below. Trimming lets padded IDs compare equal.
QString Text(TClientDataSet& d, const char* aField) {
  TField* f = d.FindField(QString::fromLatin1(aField));
  return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

int Int(TClientDataSet& d, const char* aField) {
  TField* f = d.FindField(QString::fromLatin1(aField));
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

// The value may come as text or as a real date and time. Text that does not fit DateTimeFormat
// gives an invalid QDateTime, the same as a null.
QDateTime DateTimeOf(TClientDataSet& d, const char* aField) {
  TField* f = d.FindField(QString::fromLatin1(aField));
  if (!f || f->IsNull()) return QDateTime();
  if (f->DataType() == ftString || f->DataType() == ftWideString)
    return QDateTime::fromString(f->AsString().trimmed(), DateTimeFormat);
  return f->AsDateTime().toQDateTime();
}

// The label of a queue state in remarks.
QString StateLabel(const QString& aState) {
  if (aState == QStringLiteral("1")) return QStringLiteral("待钟");
  if (aState == QStringLiteral("3")) return QStringLiteral("挂牌");
  if (aState == QStringLiteral("4")) return QStringLiteral("停牌");
  return aState;
}

QDateTime Now(const std::function<QDateTime()>& aClock) {
  QDateTime t = aClock ? aClock() : RoutineNow().toQDateTime();
  // The text format carries whole seconds, so the milliseconds are dropped to keep a time equal to
  // its own text form.
  return t.addMSecs(-t.time().msec());
}

}  // namespace

// A null gives an invalid QTime, which keeps "no time" apart from midnight; ShiftsOf depends on
// that.
QTime FieldTimeOfDay(TClientDataSet& aData, const QString& aField) {
  TField* f = aData.FindField(aField);
  if (!f || f->IsNull()) return QTime();
  if (f->DataType() == ftString || f->DataType() == ftWideString) return ScheduleTimeOfDay(f->AsString());
  const QTime t = f->AsDateTime().toQDateTime().time();
  return QTime(t.hour(), t.minute(), t.second());
}

void MakeAttendanceDataSet(TClientDataSet& a) {
  // Closing and clearing first lets a dataset that was used before be passed in again. The columns
  // must cover those that AppendAttendanceRow fills, because FieldByName expects them to exist.
  a.Close();
  a.FieldDefs().Clear();
  a.FieldDefs().Add(QStringLiteral("F_ID"), ftString, 20, true);
  a.FieldDefs().Add(QStringLiteral("F_WORKERID"), ftString, 10, true);
  a.FieldDefs().Add(QStringLiteral("F_DATETIME"), ftDateTime, 0, true);
  a.FieldDefs().Add(QStringLiteral("F_ONTIME"), ftDateTime);
  a.FieldDefs().Add(QStringLiteral("F_ISONDUTY"), ftInteger);
  a.FieldDefs().Add(QStringLiteral("F_ISOUT"), ftInteger);
  a.FieldDefs().Add(QStringLiteral("F_SCHEDULEID"), ftString, 10);
  a.FieldDefs().Add(QStringLiteral("F_STATE"), ftString, 10, true);
  a.FieldDefs().Add(QStringLiteral("F_REMARK"), ftString, 250);
  a.FieldDefs().Add(QStringLiteral("F_SHOPID"), ftString, 10);
  a.FieldDefs().Add(QStringLiteral("F_ISHANDCRAFT"), ftSmallint, 0, true);
  a.CreateDataSet();
}

void AppendAttendanceRow(TClientDataSet& a, const TAttendanceEvent& r) {
  a.Append();
  a.FieldByName(QStringLiteral("F_ID"))->SetAsString(r.ID);
  a.FieldByName(QStringLiteral("F_WORKERID"))->SetAsString(r.WorkerID);
  a.FieldByName(QStringLiteral("F_DATETIME"))->SetAsDateTime(TDateTime::fromQDateTime(r.Time));
  // Optional columns are set only when there is a value, so they stay null instead of holding an
  // empty text or an invalid date.
  if (r.OnTime.isValid()) a.FieldByName(QStringLiteral("F_ONTIME"))->SetAsDateTime(TDateTime::fromQDateTime(r.OnTime));
  a.FieldByName(QStringLiteral("F_ISONDUTY"))->SetAsInteger(r.IsOnDuty);
  a.FieldByName(QStringLiteral("F_ISOUT"))->SetAsInteger(r.IsOut);
  if (!r.ScheduleID.isEmpty()) a.FieldByName(QStringLiteral("F_SCHEDULEID"))->SetAsString(r.ScheduleID);
  a.FieldByName(QStringLiteral("F_STATE"))->SetAsString(r.State);
  a.FieldByName(QStringLiteral("F_REMARK"))->SetAsString(r.Remark);
  if (!r.ShopID.isEmpty()) a.FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(r.ShopID);
  a.FieldByName(QStringLiteral("F_ISHANDCRAFT"))->SetAsInteger(0);
  a.Post();
}

std::vector<TShift> ShiftsOf(TClientDataSet& d) {
  std::vector<TShift> out;
  if (!d.Active()) return out;
  for (d.First(); !d.Eof(); d.Next()) {
    TShift s;
    s.ID = Text(d, "F_ID");
    s.Name = Text(d, "F_NAME");
    s.Type = Text(d, "F_TYPE");
    s.On = FieldTimeOfDay(d, QStringLiteral("F_TIME"));
    s.Off = FieldTimeOfDay(d, QStringLiteral("F_TIMEOFF"));
    s.Out = FieldTimeOfDay(d, QStringLiteral("F_OUTTIME"));
    s.OutOff = FieldTimeOfDay(d, QStringLiteral("F_OUTTIMEOFF"));
    s.DistanceMinute = Int(d, "F_DISTANCEMINUTE");
    s.OutDistanceMinute = Int(d, "F_OUTDISTANCEMINUTE");
    s.TimeWindowID = Int(d, "F_SCHEDULETIMEAUTOID");
    // Gives every shift a valid on and off time for the date arithmetic that follows. The order
    // matters: a shift with neither time first gets midnight as On and then the same as Off. Out
    // and OutOff may stay invalid.
    if (!s.On.isValid()) s.On = QTime(0, 0);
    if (!s.Off.isValid()) s.Off = s.On;
    out.push_back(s);
  }
  return out;
}

std::vector<TTimeWindow> TimeWindowsOf(TClientDataSet& d) {
  std::vector<TTimeWindow> out;
  if (!d.Active()) return out;
  for (d.First(); !d.Eof(); d.Next()) {
    TTimeWindow w;
    w.AutoID = Int(d, "F_AUTOID");
    w.Name = Text(d, "F_NAME");
    // Null times stay invalid here; no defaults are filled in as for shifts.
    w.OnStart = FieldTimeOfDay(d, QStringLiteral("F_ONSTARTTIME"));
    w.OnEnd = FieldTimeOfDay(d, QStringLiteral("F_ONENDTIME"));
    w.OffStart = FieldTimeOfDay(d, QStringLiteral("F_OFFSTARTTIME"));
    w.OffEnd = FieldTimeOfDay(d, QStringLiteral("F_OFFENDTIME"));
    w.OnCostMinute = Int(d, "F_ONCOSTMINUTE");
    w.OffCostMinute = Int(d, "F_OFFCOSTMINUTE");
    out.push_back(w);
  }
  return out;
}

std::vector<TAttendanceEvent> AttendanceEventsOf(TClientDataSet& d) {
  std::vector<TAttendanceEvent> out;
  if (!d.Active()) return out;
  for (d.First(); !d.Eof(); d.Next()) {
    TAttendanceEvent r;
    r.ID = Text(d, "F_ID");
    r.WorkerID = Text(d, "F_WORKERID");
    r.ScheduleID = Text(d, "F_SCHEDULEID");
    r.State = Text(d, "F_STATE");
    r.Remark = Text(d, "F_REMARK");
    r.ShopID = Text(d, "F_SHOPID");
    r.Time = DateTimeOf(d, "F_DATETIME");
    r.OnTime = DateTimeOf(d, "F_ONTIME");
    r.IsOnDuty = Int(d, "F_ISONDUTY");
    // The board's out and back rows carry no flag.
    TField* isOut = d.FindField(QStringLiteral("F_ISOUT"));
    // Int would read a missing flag as 0, the value of an ordinary on or off row, so the flag is
    // read by hand and defaults to 1.
    r.IsOut = !isOut || isOut->IsNull() ? 1 : isOut->AsInteger();
    out.push_back(r);
  }
  return out;
}

TClockIn::TClockIn() : FWorkers(std::make_unique<TClientDataSet>(QStringLiteral("cdsWorker"))) {}
TClockIn::~TClockIn() = default;

void TClockIn::LoadBaseLists() {
  TClientDataSet shifts, windows;
  shifts.SetData(TScheduleRuleClient().GetAll(CurrentShopID));
  Shifts = ShiftsOf(shifts);
  windows.SetData(TScheduleRuleClient().GetAllTime(CurrentShopID));
  Windows = TimeWindowsOf(windows);
  FWorkers->SetData(TWorkerRuleClient().GetWorkerList(false));
}

// The result points into Shifts and is good until LoadBaseLists replaces the list. An unknown ID
// gives nullptr, which FindShift turns into a refusal.
const TShift* TClockIn::ShiftByID(const QString& aID) const {
  for (const TShift& s : Shifts)
    if (s.ID == aID) return &s;
  return nullptr;
}

const TTimeWindow* TClockIn::WindowByID(int aAutoID) const {
  // Int gives 0 for an empty F_SCHEDULETIMEAUTOID, so 0 means that the shift has no window and
  // must not match a row.
  if (aAutoID == 0) return nullptr;
  for (const TTimeWindow& w : Windows)
    if (w.AutoID == aAutoID) return &w;
  return nullptr;
}

// The card is tried first, and the worker number only when the text was typed, so a card reading
// is not mistaken for a number. Locate moves FWorkers to the row it finds, and the field is then
// read from there. The result is the F_ARCHIVESID used in the server calls, not the number in
// F_ID.
QString TClockIn::WorkerIdOfText(const QString& aText, bool aTypedNumber) const {
  const QString text = aText.trimmed();
  if (text.isEmpty() || !FWorkers->Active()) return QString();
  if (FWorkers->Locate(QStringLiteral("F_CARDID"), Variant(text)))
    return FWorkers->FieldByName(QStringLiteral("F_ARCHIVESID"))->AsString().trimmed();
  if (aTypedNumber && FWorkers->Locate(QStringLiteral("F_ID"), Variant(text)))
    return FWorkers->FieldByName(QStringLiteral("F_ARCHIVESID"))->AsString().trimmed();
  return QString();
}

bool TClockIn::Swipe(const QString& aText, bool aTypedNumber, QString& oMessage) {
  const QString text = aText.trimmed();
  // An unknown card or number names nobody: the check tells so.
  QString id = WorkerIdOfText(text, aTypedNumber);
  if (id.isEmpty()) id = text;
  // The time is taken once, so the shift search, the decision and the saved row all use the same
  // one.
  SwipeTime = Now(Clock);
  AttendanceDate = SwipeTime.date();
  if (!CheckWorker(id, TClockCaller::CardField, oMessage)) return false;
  if (ShopParameter.IsOutWithAtt) return AttendanceWithOut(id, TClockCaller::CardField, oMessage);
  return AttendanceOnOff(id, 0, TClockCaller::CardField, oMessage);
}

// Works like Swipe for a given ID and time, without the card lookup. The date comes separately, so
// it can differ from the date in aDateTime.
bool TClockIn::UpdateExByWorkerId(const QString& aWorkerId, QString& oMessage, int aAttType, const QDateTime& aDateTime,
                                  const QDate& aDate) {
  AttendanceDate = aDate;
  SwipeTime = aDateTime.addMSecs(-aDateTime.time().msec());
  if (!CheckWorker(aWorkerId, TClockCaller::Program, oMessage)) return false;
  // aAttType counts only on the path below; AttendanceWithOut takes no requested kind.
  if (ShopParameter.IsOutWithAtt) return AttendanceWithOut(aWorkerId, TClockCaller::Program, oMessage);
  return AttendanceOnOff(aWorkerId, aAttType, TClockCaller::Program, oMessage);
}

bool TClockIn::CheckWorker(const QString& aWorkerID, TClockCaller aCaller, QString& oMessage) {
  const QString id = aWorkerID.trimmed();
  // Cleared first, so after an unknown ID no data of an earlier worker is left. Refusals further
  // down come after it is filled, so the person is still known then.
  Worker = TClockWorker();
  if (id.isEmpty()) {
    oMessage = QStringLiteral("请输入工号！");
    return false;
  }
  TClientDataSet w;
  w.SetData(TWorkerRuleClient().GetByID(id));
  if (!w.Active() || w.RecordCount() != 1) {
    oMessage = QStringLiteral("工号:") + id + QStringLiteral("不存在");
    return false;
  }
  w.First();
  Worker.ArchivesID = id;
  Worker.Number = Text(w, "F_ID");
  Worker.Name = Text(w, "F_NAME");
  Worker.State = Text(w, "F_STATE");
  Worker.PhotoPath = Text(w, "F_PHOTOPATH");
  // The caller changes the wording alone, not the outcome.
  const QString onLeave = aCaller == TClockCaller::CardField ? QStringLiteral("该工号职员未销假, 请先销假再考勤！")
                                                             : QStringLiteral("请先销假再考勤");
  if (Worker.State == QStringLiteral("离职")) {
    oMessage = QStringLiteral("工号:") + Worker.Number + QStringLiteral("已离职");
    return false;
  }
  // A worker who has left was refused above with a message of their own; here any state other than
  // 正常 and 休息 counts as being on leave.
  if (Worker.State != QStringLiteral("正常") && Worker.State != QStringLiteral("休息")) {
    oMessage = onLeave;
    return false;
  }
  // Asked last and only when leave days are in use, which spares a server call for workers already
  // refused. A true answer refuses the swipe.
  if (ShopParameter.SycIsUseLeaveDay && TWorkerLeaveRuleClient().CheckWorkerDontLeave(id, CurrentShopID)) {
    oMessage = QStringLiteral("该工号职员未销假, 请先销假再考勤！");
    return false;
  }
  return true;
}

// One answer holds a whole month, so it is fetched once per worker and month and kept in
// FRosterMonths; a month without a roster is kept as 31 empty cells. aDay must be valid, because
// its day number less one is the index.
QString TClockIn::RosterCell(const QString& aWorkerID, QDate aDay) {
  const QString key = aWorkerID + u'|' + aDay.toString(QStringLiteral("yyyyMM"));
  for (const auto& [k, days] : FRosterMonths)
    if (k == key) return days[size_t(aDay.day() - 1)];
  std::vector<QString> days(31);
  TClientDataSet d;
  d.SetData(TDisposeRuleClient().GetByIDDate(aWorkerID, TDateTime::fromQDate(aDay)));
  if (d.Active() && !d.IsEmpty()) {
    d.First();
    // Day 1 from F_1 goes to index 0. Columns that do not exist read as empty.
    for (int i = 1; i <= 31; ++i) days[size_t(i - 1)] = Text(d, QStringLiteral("F_%1").arg(i).toLatin1().constData());
  }
  FRosterMonths.emplace_back(key, days);
  return days[size_t(aDay.day() - 1)];
}

bool TClockIn::FindShift(const QString& aWorkerID, TShiftDay& oDay, QString& oMessage) {
  const QDate d = BusinessDate(AttendanceDate, SwipeTime.time(), DayStart);
  // Cleared for each swipe, so changes to the roster on the server are seen. AutoDeferByOvertime
  // then reuses the months read here.
  FRosterMonths.clear();
  if (ShopParameter.AttendanceMode) {
    // The search gets its cells through RosterCell, so asking for several days of one month costs
    // a single server call.
    const QDate s = FindNearestRosterDay(
        d, SwipeTime, [&](QDate day) { return RosterCell(aWorkerID, day); },
        [&](const QString& id) { return ShiftByID(id); });
    // The day after the shift found is the one that AutoDeferByOvertime may defer.
    DeferDate = s.addDays(1);
    DeferDateCount = s.day() + 1;
    const QString cell = RosterCell(aWorkerID, s);
    if (cell.isEmpty()) {
      oMessage = QStringLiteral("员工:") + Worker.Number + QStringLiteral("没有排班");
      return false;
    }
    // Kept for LoadShiftAttendance, the attendance count and Complete, which all need the ID of
    // the roster's shift.
    RosterScheduleID = cell;
    oDay.Shift = ShiftByID(cell);
    if (!oDay.Shift) {
      oMessage = QStringLiteral("员工:") + Worker.Number + QStringLiteral("的班次不存在");
      return false;
    }
    const TShift& sh = *oDay.Shift;
    ScheduleLabel = sh.Name + u' ' + sh.On.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("--") +
                    sh.Off.toString(QStringLiteral("HH:mm:ss"));
    oDay.Day = s;
    oDay.On = QDateTime(s, sh.On);
    oDay.Off = ShiftOffTime(s, sh);
    return true;
  }
  // Outside roster mode the shift is the one set in ChosenShiftID beforehand; RosterScheduleID and
  // DeferDate are left as they were and are not used in this mode.
  oDay.Shift = ShiftByID(ChosenShiftID);
  if (!oDay.Shift) {
    oMessage = QStringLiteral("没有选择班次!");
    return false;
  }
  oDay.Day = d;
  oDay.On = ChosenShiftOnTime(d, *oDay.Shift, SwipeTime.time(), DayStart);
  oDay.Off = ShiftOffTime(d, *oDay.Shift);
  return true;
}

std::vector<TAttendanceEvent> TClockIn::LoadShiftAttendance(const QString& aWorkerID, const TShiftDay& aDay) {
  TClientDataSet d;
  // Roster mode asks with the due times themselves and the ID set by FindShift. Otherwise the
  // period is widened by two hours on both sides, so early and late swipes are found: a shift from
  // 09:00 to 18:00 is asked for from 07:00 to 20:00.
  if (ShopParameter.AttendanceMode)
    d.SetData(TAttendanceRuleClient().GetByOnTime(aDay.On.toString(DateTimeFormat), aDay.Off.toString(DateTimeFormat),
                                                  aWorkerID, RosterScheduleID, CurrentShopID));
  else
    d.SetData(TAttendanceRuleClient().GetByDateID(aDay.On.addSecs(-7200).toString(DateTimeFormat),
                                                  aDay.Off.addSecs(7200).toString(DateTimeFormat), aWorkerID,
                                                  aDay.Shift->ID, CurrentShopID, false));
  return AttendanceEventsOf(d);
}

int TClockIn::DeferMinutes(const QString& aWorkerID, QDate aDay) {
  TClientDataSet d;
  d.SetData(TAttendanceRuleClient().GetAttenDanceDeferByWorkerId(aWorkerID, aDay.toString(DateFormat)));
  // -1 means that there is no defer, which differs from a defer row whose minutes are 0 or null.
  if (!d.Active() || d.IsEmpty()) return -1;
  d.First();
  return Int(d, "F_MINUTE");
}

// aType 1 asks for on duty and 2 for off duty; 0 leaves the choice to the time window or, without
// one, to DecideOnOff.
bool TClockIn::AttendanceOnOff(const QString& aWorkerID, int aType, TClockCaller aCaller, QString& oMessage) {
  TShiftDay day;
  if (!FindShift(aWorkerID, day, oMessage)) return false;
  TClockInput in;
  in.Shift = *day.Shift;
  in.WorkerID = aWorkerID.trimmed();
  in.Swipe = SwipeTime;
  in.OnTime = day.On;
  in.OffTime = day.Off;
  in.Kind = aType;
  in.Caller = aCaller;
  if (ShopParameter.AttendanceMode) {
    // A shift without a time window skips this block and keeps the requested kind and the default
    // cost minutes.
    if (const TTimeWindow* w = WindowByID(day.Shift->TimeWindowID)) {
      const int kind = TimeWindowKind(day.Day, *w, SwipeTime);
      if (kind == 0) {
        oMessage = QStringLiteral("当前时间不能考勤");
        return false;
      }
      // A requested kind must agree with the window: asking for 1 while the window gives 2 is
      // refused, while 0 takes whatever the window gives.
      if (aType != 0 && aType != kind) {
        oMessage = aType == 1 ? QStringLiteral("当前时间不能上班考勤！")
                   : aType == 2 ? QStringLiteral("没到签退时间！")
                                : QStringLiteral("你不能这样犯错误！");
        return false;
      }
      in.Kind = kind;
      in.OnCostMinute = w->OnCostMinute;
      in.OffCostMinute = w->OffCostMinute;
    }
  }
  in.Rows = LoadShiftAttendance(in.WorkerID, day);
  // Passed as a function, so the server is asked only if the decision needs the minutes. The ID
  // and the day are copied into it.
  in.DeferMinutes = [this, id = in.WorkerID, d = day.Day] { return DeferMinutes(id, d); };
  TClockDecision decision = DecideOnOff(in);
  return Complete(decision, day, aCaller, oMessage);
}

bool TClockIn::AttendanceWithOut(const QString& aWorkerID, TClockCaller aCaller, QString& oMessage) {
  TShiftDay day;
  if (!FindShift(aWorkerID, day, oMessage)) return false;
  TClockInput in;
  in.Shift = *day.Shift;
  in.WorkerID = aWorkerID.trimmed();
  in.Swipe = SwipeTime;
  in.Caller = aCaller;
  in.Roster = ShopParameter.AttendanceMode;
  in.ShiftDay = day.Day;
  // Can differ from Swipe, because UpdateExByWorkerId may pass an earlier time.
  in.Now = Now(Clock);
  in.OnTime = day.On;
  // Outside roster mode only an on-and-off shift has an off time of its own.
  in.OffTime = in.Roster || in.Shift.Type == QStringLiteral("上下班") ? day.Off : day.On;
  in.AllowOutOnNoAttendance = ShopParameter.IsAllowOutOnNoAttendance;
  // The two counts come back through the last two arguments. The period reaches two hours beyond
  // the shift on both sides, although the rows in this mode are loaded by the exact due times.
  if (in.Roster)
    TAttendanceRuleClient().GetCountByWorkerId(day.On.addSecs(-7200).toString(DateTimeFormat),
                                               day.Off.addSecs(7200).toString(DateTimeFormat), in.WorkerID,
                                               RosterScheduleID, CurrentShopID, in.AttendanceCount, in.OutCount);
  // A copy with the off time the decision uses, so that the rows match it; Complete still gets the
  // day unchanged. For a shift due at 09:00 without an off time of its own, the rows from 07:00 to
  // 11:00 are loaded.
  TShiftDay load = day;
  load.Off = in.OffTime;
  in.Rows = LoadShiftAttendance(in.WorkerID, load);
  in.DeferMinutes = [this, id = in.WorkerID, d = day.Day] { return DeferMinutes(id, d); };
  TClockDecision decision = DecideWithOut(in);
  return Complete(decision, day, aCaller, oMessage);
}

bool TClockIn::Complete(TClockDecision& aDecision, const TShiftDay& aDay, TClockCaller aCaller, QString& oMessage) {
  if (!aDecision.Accepted) {
    oMessage = aDecision.Message;
    return false;
  }
  TAttendanceEvent& r = aDecision.Row;
  // A row marked OutTypeRow keeps the shift ID that the decision gave it.
  if (!aDecision.OutTypeRow) r.ScheduleID = ShopParameter.AttendanceMode ? RosterScheduleID : aDay.Shift->ID;
  r.ShopID = CurrentShopID;
  if (!SaveAttendance(r, oMessage)) return false;
  // SaveAttendance has put its general success text here; a program caller gets the decision's
  // summary instead.
  if (aCaller == TClockCaller::Program) oMessage = aDecision.Summary;
  return true;
}

// The row is taken by value, because its ID and remark are filled in here and the caller's row
// should stay as decided.
bool TClockIn::SaveAttendance(TAttendanceEvent aRow, QString& oMessage) {
  // Done before anything else is stored, so a failed defer leaves no attendance row behind.
  if (!AutoDeferByOvertime(aRow)) {
    oMessage = QStringLiteral("考勤自动延时失败！");
    return false;
  }
  TAttendanceQueueState q = AttendanceQueueState(aRow.IsOnDuty, aRow.IsOut);
  QString present;
  if (ShopParameter.IsAttendanceJoinWorkerQueue) {
    present = TWorkerQueueRuleClient().GetWorkerStateById(CurrentShopID, aRow.WorkerID).trimmed();
    // State 4 is a stopped worker (停牌). Unless IsChangedStopState is set, attendance must not lift
    // the stop, so the state computed above is put back to 4.
    if (!ShopParameter.IsChangedStopState && present == QStringLiteral("4")) q.State = QStringLiteral("4");
  }
  if (aRow.ID.isEmpty()) aRow.ID = TAutoIDRuleClient().GetNewStringIDByShop(2, CurrentShopID);
  TAttendanceRuleClient attendance;
  int errors = 0;
  QString message;
  const bool onDuty = aRow.IsOnDuty == 1;
  if (attendance.CheckIsAfterAtt(aRow.Time.toString(DateTimeFormat), aRow.WorkerID)) {
    // The server holds a later event: the row alone, the queue untouched.
    aRow.Remark = (onDuty ? QStringLiteral("下载超时，未更新状态: 上班 钟态:") : QStringLiteral("下载超时，未更新状态: 下班 钟态:")) +
                  StateLabel(q.State);
    TClientDataSet a;
    MakeAttendanceDataSet(a);
    AppendAttendanceRow(a, aRow);
    attendance.Save(a.Delta(), errors, message);
    // A count of -1 is a failure just like a positive one.
    if (errors > 0 || errors == -1) {
      oMessage = QStringLiteral("保存信息时有错误产生，请检查！") + message;
      return false;
    }
  } else {
    const bool outRow = aRow.IsOut == 1 && ShopParameter.IsOutWithAtt;
    // Added to the remark from the decision, whereas the branch above replaces it. For an out row,
    // on duty means coming back and off duty means going out.
    aRow.Remark += (outRow ? (onDuty ? QStringLiteral(" 回来考勤") : QStringLiteral(" 外出考勤"))
                           : (onDuty ? QStringLiteral(" 上班考勤") : QStringLiteral(" 下班考勤"))) +
                   QStringLiteral(" 钟态:") + StateLabel(q.State);
    TClientDataSet a;
    MakeAttendanceDataSet(a);
    AppendAttendanceRow(a, aRow);
    attendance.SaveAttenDance(a.Delta(), CurrentShopID, aRow.WorkerID, q.State, q.IsOut, q.CheckClock, errors, message);
    if (errors > 0 || errors == -1) {
      oMessage = QStringLiteral("保存信息时有错误产生，请检查！") + message;
      return false;
    }
    if (ShopParameter.IsAttendanceJoinWorkerQueue) {
      TWorkerQueueRuleClient queue;
      queue.UpdateWorkerByDate(Now(Clock).toString(QStringLiteral("HH:mm:ss")), CurrentShopID);
      if (ShopParameter.WorkerQueueType == 1) {
        if (onDuty) {
          // Picks workers late by at least the limit: with 10 minutes and a due time of 09:00, a
          // swipe at 09:10 counts and one at 09:09 does not. A limit of 0 turns this off. Stopped
          // workers are left out because the next line handles them anyway.
          const bool tail = present != QStringLiteral("4") && aRow.State == LateState && ShopParameter.TailLaterMinites > 0 &&
                            WholeMinutesBetween(aRow.Time, aRow.OnTime) >= ShopParameter.TailLaterMinites;
          if (present == QStringLiteral("4") || tail) queue.CannelStopStateByDynamicQueue(CurrentShopID, aRow.WorkerID);
        }
        // With queue type 1 the states are refreshed after going off duty too; with other types
        // only after a stopped worker has come on duty. It runs last, so that it works on the
        // changes made above.
        queue.UpdateState(CurrentShopID);
      } else if (onDuty && present == QStringLiteral("4")) {
        queue.CannelStopStateByAptoticQueue(CurrentShopID, aRow.WorkerID);
        queue.UpdateState(CurrentShopID);
      }
    }
  }
  oMessage = SavedText;
  // Reached from both branches, and only when the row was stored without a reported error. The
  // callback is optional.
  if (Saved) Saved();
  return true;
}

// True means that saving may go on, whether no defer was needed or one was stored. False comes
// only from an error when the server saves the defer.
bool TClockIn::AutoDeferByOvertime(const TAttendanceEvent& aRow) {
  // A swipe entered after its attendance date has passed makes no defer.
  if (Now(Clock).date() > AttendanceDate || !ShopParameter.AttendanceMode) return true;
  if (!DeferDate.isValid()) return true;
  // Without a shift on the next day there is nothing to defer.
  const QString cell = RosterCell(aRow.WorkerID, DeferDate);
  if (cell.isEmpty()) return true;
  // Can be nullptr when the roster names an unknown shift; the defer is then still written, with
  // midnight as the on time.
  const TShift* next = ShiftByID(cell);
  // Only a swipe after the off time is overtime, by the minutes after it.
  if (aRow.State != NormalState || aRow.IsOnDuty != 0 || ShopParameter.AttendanceDeferMinutes <= 0 ||
      !aRow.OnTime.isValid() || aRow.Time <= aRow.OnTime)
    return true;
  const int m = WholeMinutesBetween(aRow.OnTime, aRow.Time);
  // The limit itself is still free: with 30 minutes and an off time of 18:00, a swipe at 18:30
  // makes no defer, while 18:31 stores all 31 minutes and not just the one over the limit.
  if (m <= ShopParameter.AttendanceDeferMinutes) return true;
  TClientDataSet d;
  d.FieldDefs().Add(QStringLiteral("F_ID"), ftString, 20, true);
  d.FieldDefs().Add(QStringLiteral("F_WORKERID"), ftString, 10);
  d.FieldDefs().Add(QStringLiteral("F_USERNAME"), ftString, 50);
  d.FieldDefs().Add(QStringLiteral("F_MINUTE"), ftInteger);
  d.FieldDefs().Add(QStringLiteral("F_PREDATETIME"), ftDateTime);
  d.FieldDefs().Add(QStringLiteral("F_PREWORKERDATATIME"), ftDateTime);
  d.FieldDefs().Add(QStringLiteral("F_NEXTWROKERDATE"), ftDateTime);
  d.FieldDefs().Add(QStringLiteral("F_CAUSE"), ftString, 200);
  d.CreateDataSet();
  d.Append();
  d.FieldByName(QStringLiteral("F_ID"))->SetAsString(TAutoIDRuleClient().GetNewStringIDByShop(67, CurrentShopID));
  d.FieldByName(QStringLiteral("F_USERNAME"))->SetAsString(LoginUserName);
  d.FieldByName(QStringLiteral("F_MINUTE"))->SetAsInteger(m);
  d.FieldByName(QStringLiteral("F_WORKERID"))->SetAsString(aRow.WorkerID);
  d.FieldByName(QStringLiteral("F_PREDATETIME"))->SetAsDateTime(TDateTime::fromQDateTime(Now(Clock)));
  d.FieldByName(QStringLiteral("F_NEXTWROKERDATE"))->SetAsDateTime(TDateTime::fromQDate(DeferDate));
  // The due time that is being deferred: the next shift's start on DeferDate.
  d.FieldByName(QStringLiteral("F_PREWORKERDATATIME"))
      ->SetAsDateTime(TDateTime::fromQDateTime(QDateTime(DeferDate, next ? next->On : QTime(0, 0))));
  d.FieldByName(QStringLiteral("F_CAUSE"))->SetAsString(QStringLiteral("考勤加班，自动上班考勤延时"));
  d.Post();
  int errors = 0;
  QString message;
  TAttendanceRuleClient().SaveAttenDanceDefer(d.Delta(), errors, message);
  return !(errors > 0 || errors == -1);
}
