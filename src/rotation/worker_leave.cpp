/*
 * Handles leave requests, both a single one being entered or ended and a loaded list of them.
 * TWorkerLeaveEdit keeps one row in which the dates and the day count can be worked out from each
 * other, and IsEndLeave decides which field counts as the end. Saving stores the request first and
 * only then changes the technician's state in the queue, so a failure in the second step leaves
 * the request stored. TWorkerLeaveList follows the same order when it deletes.
 */
#include "rotation/worker_leave.h"

#include <cmath>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/staff/worker_leave_rule_client.h"
#include "proxies/staff/worker_leave_state.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "rotation/clock_report.h"
#include "rotation/queue/worker_queue_codes.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/proxy_base.h"

namespace {

TField* LeaveF(TClientDataSet& d, const char* name) { return d.FieldByName(QString::fromLatin1(name)); }

QString Text(TDateTime t) { return t.toDateTimeString(); }

// Any positive number and -1 count as failure; 0 and the other negative numbers do not.
bool Failed(int errors) { return errors > 0 || errors == -1; }

}  // namespace

// Rounds up to half days: 1.3 gives 1.5 and 1.7 gives 2. An exact half goes on to the next whole
// day, so 1.5 gives 2, but a span one second short of 36 hours gives 1.5. A remainder of up to
// 1e-9 is taken as floating-point noise and dropped.
double LeaveHalfDays(double days) {
  const double n = std::trunc(days);
  const double f = days - n;
  if (f <= 1e-9) return n;
  return f < 0.5 - 1e-9 ? n + 0.5 : n + 1;
}

TLeaveWorker FindLeaveWorker(const QString& jobNumber) {
  TLeaveWorker out;
  TClientDataSet* list = CdsDSSM ? CdsDSSM->cdsWorkerAllNatural() : nullptr;
  if (!list || !list->Active() || jobNumber.trimmed().isEmpty()) return out;
  // A filter left on this shared list could hide the technician. It stays off afterwards.
  list->SetFiltered(false);
  const std::vector<Variant> v =
      list->LookupValues(QStringLiteral("F_ID"), {Variant(jobNumber.trimmed())},
                         QStringLiteral("F_ARCHIVESID;F_NAME;F_STATE"));
  if (v.empty() || v[0].isEmptyOrNull()) return out;
  out.ArchivesID = v[0].toString();
  out.Name = v[1].isEmptyOrNull() ? QString() : v[1].toString();
  // A technician who has resigned is still returned with archive id and name; only the state tells
  // the caller.
  out.State = !v[2].isEmptyOrNull() && v[2].toString() == QStringLiteral("离职") ? TLeaveWorker::Resigned
                                                                                  : TLeaveWorker::Found;
  return out;
}

// ---- One request ----

TWorkerLeaveEdit::TWorkerLeaveEdit() : FRow(std::make_unique<TClientDataSet>(QStringLiteral("cdsWorkerLeave"))) {}
TWorkerLeaveEdit::~TWorkerLeaveEdit() = default;

void TWorkerLeaveEdit::Load(int autoID) {
  FAutoID = autoID;
  // Also done for a new request, because the row appended below needs the columns this brings.
  FRow->SetData(TWorkerLeaveRuleClient().GetByAutoID(autoID));
  TClientDataSet& d = *FRow;
  if (autoID < 0) {
    // A new request covers one business day: with a start time of 09:00 it runs from 09:00 today
    // to 08:59:59 tomorrow, matching the day count of 1.
    const TDateTime begin = TDateTime(RoutineNow().DatePart().value() +
                                      TDateTime::StrToTime(SystemParameter.BusinessStartTime).value());
    d.Append();
    LeaveF(d, "F_BEGINTIME")->SetAsDateTime(begin);
    LeaveF(d, "F_ENDTIME")->SetAsDateTime(begin.IncDay(1).IncSecond(-1));
    if (!CurrentShopID.isEmpty()) LeaveF(d, "F_SHOPID")->SetAsString(CurrentShopID);
    LeaveF(d, "F_USERID")->SetAsString(LoginUserName);
    LeaveF(d, "F_STATE")->SetAsString(QStringLiteral("请假"));
    LeaveF(d, "F_DAYCOUNT")->SetAsFloat(1);
    LeaveF(d, "F_ISSTOP")->SetAsInteger(0);
    LeaveF(d, "F_ISLEAVE")->SetAsInteger(IsCal ? 1 : 0);
    return;
  }
  if (IsEndLeave && !d.IsEmpty()) {
    // Suggests the end of leave from the day count, 1.5 days being 36 hours. Rounding first keeps
    // a product slightly under a whole hour from losing that hour in the cast.
    const double hours = std::round(LeaveF(d, "F_DAYCOUNT")->AsFloat() * 24);
    d.Edit();
    LeaveF(d, "F_ENDLEAVETIME")->SetAsDateTime(LeaveF(d, "F_BEGINTIME")->AsDateTime().IncHour(int64_t(hours)));
  }
}

void TWorkerLeaveEdit::SetWorker(const QString& archivesID) {
  // A new request is still being inserted and takes the value directly; only a row at rest has to
  // be put into editing.
  if (FRow->State() == dsBrowse) FRow->Edit();
  LeaveF(*FRow, "F_WORKERID")->SetAsString(archivesID);
}

namespace {
const char* EndField(bool endLeave) { return endLeave ? "F_ENDLEAVETIME" : "F_ENDTIME"; }
}  // namespace

// With either date missing the day count stays as it was.
void TWorkerLeaveEdit::DayCountFromDates() {
  TClientDataSet& d = *FRow;
  TField* begin = LeaveF(d, "F_BEGINTIME");
  TField* end = LeaveF(d, EndField(IsEndLeave));
  if (begin->IsNull() || end->IsNull()) return;
  if (d.State() == dsBrowse) d.Edit();
  LeaveF(d, "F_DAYCOUNT")->SetAsFloat(LeaveHalfDays(TDateTime::DaySpan(begin->AsDateTime(), end->AsDateTime())));
}

void TWorkerLeaveEdit::EndFromDayCount() {
  TClientDataSet& d = *FRow;
  TField* begin = LeaveF(d, "F_BEGINTIME");
  if (begin->IsNull()) return;
  if (d.State() == dsBrowse) d.Edit();
  const double hours = std::round(LeaveF(d, "F_DAYCOUNT")->AsFloat() * 24);
  // The end is the last second inside the leave. Half a day from 09:00 ends at 20:59:59, which
  // DayCountFromDates turns back into 0.5.
  LeaveF(d, EndField(IsEndLeave))->SetAsDateTime(begin->AsDateTime().IncHour(int64_t(hours)).IncSecond(-1));
}

bool TWorkerLeaveEdit::EndBeforeStart() const {
  TField* begin = LeaveF(*FRow, "F_BEGINTIME");
  TField* end = LeaveF(*FRow, EndField(IsEndLeave));
  // Equal times are not "before", and a missing date gives false.
  return !begin->IsNull() && !end->IsNull() && end->AsDateTime().value() < begin->AsDateTime().value();
}

TWorkerLeaveEdit::TSaveResult TWorkerLeaveEdit::Save() {
  TClientDataSet& d = *FRow;
  const bool isNew = IsNew();
  const QString worker = LeaveF(d, "F_WORKERID")->AsString();
  // The checks stop at the first gap and name the input to focus. They apply only to new requests.
  if (isNew) {
    if (LeaveF(d, "F_STATE")->AsString().trimmed().isEmpty()) return {false, QStringLiteral("请选择请假类型！"), TFocus::Kind};
    if (worker.trimmed().isEmpty()) return {false, QStringLiteral("请选择请假员工！"), TFocus::Worker};
    if (LeaveF(d, "F_BEGINTIME")->IsNull()) return {false, QStringLiteral("请选择开始时间！"), TFocus::Start};
    if (LeaveF(d, "F_ENDTIME")->IsNull()) return {false, QStringLiteral("请选择结束时间！"), TFocus::End};
    if (TWorkerLeaveRuleClient()
            .CheckIsCorssed(Text(LeaveF(d, "F_BEGINTIME")->AsDateTime()), Text(LeaveF(d, "F_ENDTIME")->AsDateTime()), worker))
      return {false, QStringLiteral("该职员已在这段时间内已请过假， 请重新选择请假时间！"), TFocus::Start};
    // After a failed save the row is already posted, so a second attempt has to reopen it.
    if (d.State() == dsBrowse) d.Edit();
    // The number is drawn only once the checks have passed, so a refused request uses none up. A
    // retry after a failed save draws another.
    LeaveF(d, "F_AUTOID")->SetAsInteger(TAutoIDRuleClient().GetNewAutoID(29, 1));
    if (ShopID.trimmed().isEmpty())
      LeaveF(d, "F_SHOPID")->Clear();
    else
      LeaveF(d, "F_SHOPID")->SetAsString(ShopID.trimmed());
  }
  // Posts the row, so that its last edits are part of the delta.
  d.CheckBrowseMode();
  if (d.ChangeCount() > 0) {
    int errors = 0;
    QString message;
    TWorkerLeaveRuleClient().Save(d.Delta(), errors, message);
    // The row and its change log are kept, so the user can correct the request and save again.
    if (Failed(errors)) return {false, QStringLiteral("有错误产生，请检查！") + message, TFocus::None};
  }
  // The request is stored from here on. A failed queue update only adds a message, and the result
  // remains a success.
  TSaveResult out{true, QString(), TFocus::None};
  const int queueType = ShopParameter.WorkerQueueType;
  if (isNew) {
    // Only a leave that has already begun changes the technician's state now; one that starts
    // tomorrow leaves it alone.
    if (LeaveF(d, "F_BEGINTIME")->AsDateTime().value() <= RoutineNow().value() &&
        !SetLeaveQueueState(CurrentShopID, worker, LeaveQueueState(LeaveF(d, "F_STATE")->AsString()), queueType))
      out.Message = QStringLiteral("更新员工状态有错误产生，请检查！");
    // Replaces the saved row with a fresh request, ready for the next entry.
    Load(-1);
    return out;
  }
  if (IsEndLeave && !SetLeaveQueueState(CurrentShopID, worker, WorkerState::Free, queueType))
    out.Message = QStringLiteral("更新员工状态有错误产生，请检查！");
  // Without merging, saving the same request again would send these changes a second time.
  d.MergeChangeLog();
  return out;
}

// ---- The list ----

TWorkerLeaveList::TWorkerLeaveList() : FRows(std::make_unique<TClientDataSet>(QStringLiteral("cdsWorkerLeave"))) {}
TWorkerLeaveList::~TWorkerLeaveList() = default;

void TWorkerLeaveList::Load(const TPeriod& p) {
  TWorkerLeaveRuleClient client;
  // An open side of the period becomes a far-off date, so the same query serves every combination.
  // DueOnly ignores the period altogether.
  const QString start = p.UseStart ? p.Start.toDateTimeString() : QStringLiteral("1900-01-01");
  const QString end = p.UseEnd ? p.End.toDateTimeString() : QStringLiteral("3000-01-01");
  // Drops the filter of an earlier CountedOnly load, which would otherwise hide rows of this one.
  FRows->SetFiltered(false);
  FRows->SetData(p.DueOnly ? client.GetLeaveAwokeByDay(ShopParameter.AworkWorkerLeave, p.ShopID)
                           : client.GetBetweenDate(start, end, p.ShopID));
  if (p.CountedOnly) {
    FRows->SetFilter(QStringLiteral("F_ISLEAVE = 1"));
    FRows->SetFiltered(true);
  }
}

void TWorkerLeaveList::DeleteCurrent() {
  TClientDataSet& d = *FRows;
  if (!d.Active() || d.IsEmpty()) return;
  // The second button is the default, so pressing Enter does not delete.
  if (AppMessageBox(QStringLiteral("您真的要删除吗？"), AppCaption, MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES)
    return;
  // These values are read before the deletion, after which the cursor stands on another row.
  const int id = LeaveF(d, "F_AUTOID")->AsInteger();
  const QString worker = LeaveF(d, "F_WORKERID")->AsString();
  // Running means begun and not yet ended. Deleting a future or already ended leave must not free
  // a technician whose state it does not determine.
  const bool running =
      LeaveF(d, "F_BEGINTIME")->AsDateTime().value() <= RoutineNow().value() && LeaveF(d, "F_ENDLEAVETIME")->IsNull();
  QString message;
  if (!TWorkerLeaveRuleClient().DeleteByAutoID(id, message)) {
    AppMessageBox(QStringLiteral("删除失败！") + message, AppCaption, MB::ICONERROR);
    return;
  }
  d.Delete();
  // The server has already deleted the request, so the local deletion must not remain as a pending
  // change.
  d.MergeChangeLog();
  if (running &&
      !TWorkerQueueRuleClient().UpdateWorkerState(worker, WorkerState::Free, QStringLiteral("0")))
    AppMessageBox(QStringLiteral("更新排班表有错误产生，请检查！"), AppCaption, MB::ICONINFORMATION);
}

// Refuses silently when there is no row, but tells the user when the leave has already been ended.
bool TWorkerLeaveList::CanEndLeave() {
  TClientDataSet& d = *FRows;
  if (!d.Active() || d.IsEmpty()) return false;
  if (!LeaveF(d, "F_ENDLEAVETIME")->IsNull()) {
    AppMessageBox(QStringLiteral("该请假单已销假！"), AppCaption, MB::ICONINFORMATION);
    return false;
  }
  return true;
}
