/*
 * Carries out the worker-menu commands on the technicians of a shop's queue: states, out and back,
 * leave and turns. The Run methods take the pressed cell, check the shop and turn the shown number
 * into an id or a shift; the Change methods ask the operator, write through the server clients and
 * schedule a refresh of the boards. State and turn changes are also logged through the shared
 * FLog, which is loaded, appended to and saved in that order. Checks and questions come before the
 * writes, so a refusal or a dismissed box leaves the server data as it was.
 */
#include "roomboard/board_worker_ops.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <memory>
#include <map>
#include <set>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/base_form.h"
#include "foundation/server_online_form.h"
#include "foundation/shared/assign_auto_ids.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/shared/wexo_background_worker.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/message_box_host.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/staff/attendance_rule_client.h"
#include "proxies/staff/worker_leave_rule_client.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "foundation/board_fields.h"
#include "roomboard/board_technician_services.h"
#include "roomboard/room_board_form.h"
#include "rotation/worker_leave_edit_form.h"
#include "rotation/worker_leave_form.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/proxy_base.h"
#include "staff/attendance/out_back_rule.h"

using namespace BoardFields;

namespace {

// The input box after message 1233 (its buttons 确认/取消).
bool OpsAsk(TRoomBoardForm& board, const QString& caption, const QString& prompt, QString& value) {
  // Has to come before the box: nothing after InputQuery runs until the operator has answered.
  board.PostDialogMessage(TRoomBoardForm::DialogButtonsMessage);
  return TMessageBoxHost::Current().InputQuery(&board, caption, prompt, &value);
}

QString TimeOfDayNow() { return RoutineNow().toQDateTime().time().toString(QStringLiteral("HH:mm:ss")); }

void RefreshAllBoards() { TWexoBackgroundWorker::Schedule(1005); }

// The attendance rows the board writes.
void MakeAttendanceSet(TClientDataSet& a) {
  // Closed and cleared first, so that the set holds exactly the fields below. The last argument
  // true marks a required field; AppendOutRow must fill each of those before Post.
  a.Close();
  a.FieldDefs().Clear();
  a.FieldDefs().Add(QStringLiteral("F_ID"), ftString, 20, true);
  a.FieldDefs().Add(QStringLiteral("F_STATE"), ftString, 10, true);
  a.FieldDefs().Add(QStringLiteral("F_SCHEDULEID"), ftString, 10);
  a.FieldDefs().Add(QStringLiteral("F_WORKERID"), ftString, 10, true);
  a.FieldDefs().Add(QStringLiteral("F_DATETIME"), ftDateTime, 0, true);
  a.FieldDefs().Add(QStringLiteral("F_ONTIME"), ftDateTime);
  a.FieldDefs().Add(QStringLiteral("F_REMARK"), ftString, 250);
  a.FieldDefs().Add(QStringLiteral("F_SHOPID"), ftString, 10);
  a.FieldDefs().Add(QStringLiteral("F_ISONDUTY"), ftInteger);
  a.FieldDefs().Add(QStringLiteral("F_ISHANDCRAFT"), ftSmallint, 0, true);
  a.FieldDefs().Add(QStringLiteral("F_ISOUT"), ftInteger);
  a.CreateDataSet();
}

// The values of one attendance row, filled by OutRowOf and written by AppendOutRow, so that the
// single and the by-shift command produce the same kind of row.
struct TOutRow {
  QString ID, State, ScheduleID, WorkerID, Remark, ShopID;
  TDateTime Time, OnTime;
  int IsOnDuty = 0;
};

// An out (or back) row of now; a return after the punctual time is late.
TOutRow OutRowOf(const QString& id, const QString& worker, const QString& schedule, const QString& shop, bool isOut,
                 const QDateTime& now, const QDateTime& onTime) {
  TOutRow row;
  row.ID = id;
  // State and duty flag both come from the shared rule, worked out from the direction and the two
  // times, and are not decided here.
  const TOutBackRow shared = OutBackRow(isOut, now, onTime);
  row.State = shared.State;
  row.ScheduleID = schedule;
  row.WorkerID = worker;
  row.Time = TDateTime::fromQDateTime(now);
  row.OnTime = TDateTime::fromQDateTime(onTime);
  row.Remark = (isOut ? QStringLiteral("外出 操作员:") : QStringLiteral("外出回来 操作员:")) + LoginUserName;
  row.ShopID = shop;
  row.IsOnDuty = shared.IsOnDuty;
  return row;
}

void AppendOutRow(TClientDataSet& a, const TOutRow& r) {
  a.Append();
  a.FieldByName(QStringLiteral("F_ID"))->SetAsString(r.ID);
  a.FieldByName(QStringLiteral("F_STATE"))->SetAsString(r.State);
  a.FieldByName(QStringLiteral("F_SCHEDULEID"))->SetAsString(r.ScheduleID);
  a.FieldByName(QStringLiteral("F_WORKERID"))->SetAsString(r.WorkerID);
  a.FieldByName(QStringLiteral("F_DATETIME"))->SetAsDateTime(r.Time);
  a.FieldByName(QStringLiteral("F_ONTIME"))->SetAsDateTime(r.OnTime);
  a.FieldByName(QStringLiteral("F_REMARK"))->SetAsString(r.Remark);
  // A missing shop is stored as null, not as an empty string.
  if (r.ShopID.isEmpty())
    a.FieldByName(QStringLiteral("F_SHOPID"))->SetAsVariant(Variant::Null());
  else
    a.FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(r.ShopID);
  a.FieldByName(QStringLiteral("F_ISONDUTY"))->SetAsInteger(r.IsOnDuty);
  a.FieldByName(QStringLiteral("F_ISHANDCRAFT"))->SetAsInteger(1);
  a.Post();
}

// The shift's out window: false (after telling the operator) when the
// shift or the present time does not allow the step.
struct TOutShift {
  // Both ends of the out window. The callers use them again after the check to work out the
  // punctual time of the row.
  QString Name;
  QTime Out, Off;
};
// The shift is filled before the window is judged, so it is complete whenever the answer is true.
// A refused verdict is told and answers false, AskLate leaves the decision to the operator, and
// the remaining verdicts pass without a message.
bool CheckOutShift(const QString& scheduleId, bool isOut, TOutShift& shift) {
  TClientDataSet* s = CdsDSSM ? CdsDSSM->cdsSchedule() : nullptr;
  // A missing or closed shift table is reported just like an unknown shift id.
  if (!IsOpen(s) || !s->Locate(QStringLiteral("F_ID"), Variant(scheduleId))) {
    BoardTechnician::Info(QStringLiteral("班次不存在！"));
    return false;
  }
  shift.Name = Text(s, QStringLiteral("F_NAME"));
  shift.Out = ScheduleTimeOfDay(Text(s, QStringLiteral("F_OUTTIME")));
  shift.Off = ScheduleTimeOfDay(Text(s, QStringLiteral("F_OUTTIMEOFF")));
  const TOutWindowCheck c =
      CheckOutWindow(shift.Name, shift.Out, shift.Off, RoutineNow().toQDateTime().time(), isOut);
  if (c.Verdict == TOutWindowVerdict::Refused) {
    BoardTechnician::Info(c.Text);
    return false;
  }
  return c.Verdict != TOutWindowVerdict::AskLate || BoardTechnician::Ask(c.Text);
}

bool SaveAttendance(TClientDataSet& a) {
  int errors = 0;
  QString message;
  TAttendanceRuleClient().Save(a.Delta(), errors, message);
  // Both a positive count and -1 stand for a failed save; testing for a positive count alone would
  // let -1 pass as success.
  if (errors > 0 || errors == -1) {
    BoardTechnician::Info(QStringLiteral("保存信息时有错误产生，请检查！") + message);
    return false;
  }
  return true;
}

}  // namespace

TBoardWorkerOps::TBoardWorkerOps(TRoomBoardForm& aBoard) : FBoard(aBoard) {}

// Both conditions are needed: queue type 1 with dynamic type 2 is a jump queue, type 1 with
// dynamic type 3 is not.
bool TBoardWorkerOps::IsJumpQueue() {
  const TShopWorkerQueueParameter p = ShopParameterCopy();
  return p.WorkerQueueType == 1 && p.DynamicQueueType != 3;
}

// Takes the shift of the technician's first row on the board and answers an empty string when he
// has no row, which RunOutItem reads as resting or without a shift.
QString TBoardWorkerOps::WorkerSchedule(const QString& aWorkerId) const {
  const std::vector<TBoardQueueRow> rows = BoardQueueRows(FBoard.Data().cdsVWorkerQueueTmp.get(), aWorkerId);
  return rows.empty() ? QString() : rows.front().ScheduleID;
}

// ---- States ----

bool TBoardWorkerOps::ChangeWorkerState(const QString& aShowWorkerId, const QString& aState, bool aIsCancel) {
  // The server calls take this id, while the prompts and the log keep the shown number.
  const QString id = GetWorkerArchivesID(aShowWorkerId);
  const QString label = BoardWorkerStateName(aState.toInt());
  QString reason;
  // Only setting state 3 or 4 asks for a reason. The box is the last operand, so it does not open
  // for other states or for a cancel, whose log rows carry an empty reason. Dismissing it ends the
  // command before anything is written.
  if (!aIsCancel && (aState == QStringLiteral("3") || aState == QStringLiteral("4")) &&
      !OpsAsk(FBoard, QStringLiteral("确定要对【员工:") + aShowWorkerId + QStringLiteral("】") + label + QStringLiteral("操作吗？"),
              label + QStringLiteral("原因"), reason))
    return false;
  // Created after the input box and held until the method returns, so it spans the server calls,
  // the log and the refresh request.
  TBoardTimerPause pause(FBoard);
  const QString shop = FBoard.FCurShopId;
  // Read once, so that the cancel below and the queue update further down follow the same type
  // even if the parameters change in between.
  const int queueType = ShopParameterCopy().WorkerQueueType;
  const bool cancelStop = aIsCancel && aState == QStringLiteral("4");
  bool ok = false;
  {
    TWorkerQueueRuleClient q;
    if (!aIsCancel) {
      ok = q.UpdateWorkerStateById(shop, id, aState);
    } else {
      ok = q.CannelWorkerStateById(shop, id, aState);
      // Lifting state 4 takes a further call that depends on the queue type, 1 or 0. Other
      // cancels, and other queue types, make do with the general call above.
      if (cancelStop && queueType == 1) ok = q.CannelStopStateByDynamicQueue(shop, id);
      if (cancelStop && queueType == 0) ok = q.CannelStopStateByAptoticQueue(shop, id);
    }
  }
  // Leaving here keeps the log to changes the server has accepted.
  if (!ok) {
    BoardTechnician::Info(QStringLiteral("更新员工状态失败~！"));
    return false;
  }
  const QString operation = (aIsCancel ? QStringLiteral("取消") : QString()) + label;
  FLog.LoadWorkerQueueLogData();
  FLog.AppendWorkerQueueLogData(aShowWorkerId, reason,
                                QStringLiteral("员工:[") + aShowWorkerId + QStringLiteral("] 进行") + operation + QStringLiteral("操作"),
                                operation, shop);
  FLog.Save();
  // Queue type 1 needs its order brought up to date after a state change. The steps build on each
  // other: first the technicians by the present time, then the lifted stop, and UpdateState last,
  // over the result of both.
  if (queueType == 1) {
    TWorkerQueueRuleClient q;
    q.UpdateWorkerByDate(TimeOfDayNow(), shop);
    if (cancelStop) q.CannelStopStateByDynamicQueue(shop, id);
    q.UpdateState(shop);
  }
  RefreshAllBoards();
  return true;
}

// Works on a whole shift with a single server call. No technician is looked up, and the log gets
// one row with an empty worker number and the shift's name in its text.
bool TBoardWorkerOps::ChangeScheduleWorkerState(const QString& aScheduleId, const QString& aState, bool aIsCancel) {
  QString name;
  TClientDataSet* s = CdsDSSM ? CdsDSSM->cdsSchedule() : nullptr;
  if (IsOpen(s)) {
    // Controls are off during the walk so that attached views do not follow the cursor. The test
    // for an empty name keeps the first match, as the walk itself runs on to the last row.
    s->DisableControls();
    EachRow(s, [&] {
      if (name.isEmpty() && Text(s, QStringLiteral("F_ID")) == aScheduleId) name = Text(s, QStringLiteral("F_NAME"));
    });
    s->EnableControls();
  }
  // Affects the texts only: the shift id still goes to the server as it was passed in.
  if (name.isEmpty()) name = QStringLiteral("全班次");
  const QString label = BoardWorkerStateName(aState.toInt());
  QString reason;
  // The same rule as for one technician: a reason is asked only for setting state 3 or 4.
  if (!aIsCancel && (aState == QStringLiteral("3") || aState == QStringLiteral("4")) &&
      !OpsAsk(FBoard, QStringLiteral("确定要对【班次:") + name + QStringLiteral("】的员工") + label + QStringLiteral("操作吗？"),
              label + QStringLiteral("原因"), reason))
    return false;
  TBoardTimerPause pause(FBoard);
  const QString shop = FBoard.FCurShopId;
  {
    TWorkerQueueRuleClient q;
    const bool ok = aIsCancel ? q.CannelWorkerStateByScheduleId(shop, aScheduleId, aState)
                              : q.UpdateWorkerStateByScheduleId(shop, aScheduleId, aState);
    if (!ok) {
      BoardTechnician::Info(QStringLiteral("更新员工状态失败~！"));
      return false;
    }
    const QString operation = (aIsCancel ? QStringLiteral("取消") : QString()) + label;
    FLog.LoadWorkerQueueLogData();
    FLog.AppendWorkerQueueLogData(QString(), reason,
                                  QStringLiteral("【班次:") + name + QStringLiteral("】进行") + operation + QStringLiteral("操作"),
                                  operation, shop);
    FLog.Save();
    q.UpdateWorkerByDate(TimeOfDayNow(), CurrentShopID);
  }
  // UpdateState comes after the update by date, and only for queue type 1.
  if (ShopParameterCopy().WorkerQueueType == 1) TWorkerQueueRuleClient().UpdateState(shop);
  RefreshAllBoards();
  return true;
}

void TBoardWorkerOps::RunStateItem(const TBoardWorkerTarget& aTarget, TWorkerStateCommand aCommand) {
  if (!FBoard.CheckShop() || aTarget.ShowWorkerID.isEmpty()) return;
  const QString id = GetWorkerArchivesID(aTarget.ShowWorkerID);
  // Judged on the queue rows the board has already loaded, without a server call. The answer is
  // the message to show, and an empty one means that the change may go on.
  const QString refusal =
      StateChangeRefusal(aCommand, BoardQueueRows(FBoard.Data().cdsVWorkerQueueTmp.get(), id), aTarget.ShowWorkerID,
                         TStateCheckSource::Menu, ShopParameterCopy().IsSuspendOffDutyWorker);
  if (!refusal.isEmpty()) return BoardTechnician::Info(refusal);
  // A technician on leave must end the leave first. This is asked for CancelStop on every board
  // but for CancelSuspend only on a Filter board; on another kind of board CancelSuspend goes
  // straight to the change.
  const bool leaveCheck = aCommand == TWorkerStateCommand::CancelStop ||
                          (aCommand == TWorkerStateCommand::CancelSuspend && FBoard.Kind() == TRoomBoardKind::Filter);
  // The server is asked last, and only when leaveCheck calls for it, so the other commands do
  // without this round trip.
  if (leaveCheck && TWorkerLeaveRuleClient().GetIsWorkerInLeave(id))
    return BoardTechnician::Info(QStringLiteral("技师请假或未销假,请先销假!"));
  ChangeWorkerState(aTarget.ShowWorkerID, StateOfCommand(aCommand), IsCancelCommand(aCommand));
}

// The pressed technician only points out the shift; the command then applies to the shift, not to
// him alone.
void TBoardWorkerOps::RunScheduleStateItem(const TBoardWorkerTarget& aTarget, TWorkerStateCommand aCommand) {
  if (!FBoard.CheckShop() || aTarget.ShowWorkerID.isEmpty()) return;
  ChangeScheduleWorkerState(WorkerSchedule(GetWorkerArchivesID(aTarget.ShowWorkerID)), StateOfCommand(aCommand),
                            IsCancelCommand(aCommand));
}

// Answers the value the menu mark should show. If the operator ticks the item while the flag is
// false and the server update fails, false comes back and the handler clears the tick again.
bool TBoardWorkerOps::SetStopAutoDispatch(bool aIsStop) {
  if (!FBoard.CheckShop()) return FBoard.IsStopAutoDispatch;
  if (!TWorkerQueueRuleClient().UpdateAutoDispatch(FBoard.FCurShopId, aIsStop)) {
    BoardTechnician::Info(QStringLiteral("更新自动排钟失败!"));
    return FBoard.IsStopAutoDispatch;
  }
  FBoard.IsStopAutoDispatch = aIsStop;
  if (ShopParameterCopy().IsUseWorkerQueue) {
    // The notice is looked up among the open windows because no pointer to it is kept: it may have
    // been closed, and thereby deleted, by the operator since.
    TServerOnlineForm* notice = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<TServerOnlineForm*>(w)) notice = f;
    // Opened only when none is there, so repeated pauses do not pile up windows.
    if (aIsStop && !notice) {
      notice = new TServerOnlineForm(nullptr);
      // Closing the window also frees it, so the next search no longer finds it.
      notice->setAttribute(Qt::WA_DeleteOnClose);
      notice->SetaType(1);
      notice->show();
    } else if (!aIsStop && notice) {
      delete notice;
    }
  }
  return aIsStop;
}

// Works on the current row of the prior queue, with 1 to pause and another value to resume. An
// empty set, or a flag that already has the wanted value, ends it without a message.
void TBoardWorkerOps::SetStopWalkthrough(int aIsStop) {
  if (!FBoard.CheckShop()) return;
  TClientDataSet* prior = FBoard.Data().cdsPriorQueueWorker.get();
  if (!IsOpen(prior) || prior->RecordCount() == 0) return;
  // Taken before the question, so the answer applies to the line the operator was asked about,
  // even if the cursor moves while the box is open.
  const QString line = Text(prior, QStringLiteral("F_CONSUMEWORKERID"));
  if (Int(prior, QStringLiteral("F_ISSTOPWALKTHROUGH")) == aIsStop) return;
  if (!BoardTechnician::Ask(aIsStop == 1 ? QStringLiteral("您确定该客人暂停自动排钟吗？") : QStringLiteral("您确定取消该客人暂停自动排钟吗?")))
    return;
  TBoardTimerPause pause(FBoard);
  QString message;
  if (TConsumeRuleClient().UpdateIsStopWalkthrough(line, aIsStop, message))
    RefreshAllBoards();
  else
    BoardTechnician::Info(QStringLiteral("更新出错：") + message);
}

void TBoardWorkerOps::UpdateSchedule() {
  if (!FBoard.CheckShop()) return;
  {
    // The block ends the pause before LoadDataSource runs; without it the pause would last through
    // the reload.
    TBoardTimerPause pause(FBoard);
    TWorkerQueueRuleClient q;
    q.UpdateWorkerByDate(TimeOfDayNow(), FBoard.FCurShopId);
    q.UpdateState(FBoard.FCurShopId);
  }
  FBoard.LoadDataSource();
}

// ---- Out, back and leave ----

bool TBoardWorkerOps::ChangeWorkerOutState(const QString& aShowWorkerId, const QString& aScheduleId, bool aIsOut) {
  TOutShift shift;
  // Comes first because it may refuse or put a question to the operator, and it supplies the
  // window that the punctual time is worked out from.
  if (!CheckOutShift(aScheduleId, aIsOut, shift)) return false;
  TBoardTimerPause pause(FBoard);
  const QString id = GetWorkerArchivesID(aShowWorkerId), shop = FBoard.FCurShopId;
  // The counts are taken over the queue's own day range as GetWorkerQueueDayRange gives it, not
  // over a calendar day worked out here.
  QString start, end, date;
  GetWorkerQueueDayRange(start, end, date);
  int attendance = 0, outCount = 0;
  TAttendanceRuleClient().GetCountByWorkerId(start, end, id, aScheduleId, shop, attendance, outCount);
  const QString who = QStringLiteral("【员工:") + aShowWorkerId;
  // The two tests mirror each other: going out needs a technician who is not out, coming back one
  // who is. Only outCount decides; attendance is filled by the same call but not used.
  if (aIsOut && IsWorkerOut(outCount)) {
    BoardTechnician::Info(who + QStringLiteral("】已经外出！"));
    return false;
  }
  if (!aIsOut && !IsWorkerOut(outCount)) {
    BoardTechnician::Info(who + QStringLiteral("】没有外出！"));
    return false;
  }
  // Read once, so the row's time and the end of its window come from the same moment.
  const QDateTime now = RoutineNow().toQDateTime();
  // The end of the window he went out in, also when it runs past midnight.
  const QDateTime onTime = OutWindowOnTime(shift.Out, shift.Off, now);
  TClientDataSet a(QStringLiteral("cdsAttendance"));
  MakeAttendanceSet(a);
  // A single row gets its final id from the server straight away; the by-shift command numbers its
  // rows provisionally and has them replaced together.
  AppendOutRow(a, OutRowOf(TAutoIDRuleClient().GetNewStringIDByShop(2, shop), id, aScheduleId, shop,
                           aIsOut, now, onTime));
  // Attendance is saved before the queue state, so a failed save leaves the queue untouched.
  if (!SaveAttendance(a)) return false;
  const TAttendanceQueueState q = OutBackQueueState(aIsOut);
  const bool queued = TWorkerQueueRuleClient().UpdateWorkerState(id, q.State, q.IsOut);
  // Requested before the result is looked at: the attendance row is already stored, so the boards
  // have news to show even when the queue update failed.
  RefreshAllBoards();
  if (!queued) {
    BoardTechnician::Info(QStringLiteral("更新员工状态失败~！"));
    return false;
  }
  BoardTechnician::Info(QStringLiteral("操作成功！"));
  return true;
}

// Handles a shift in bulk: technicians from the board's queue, one query for the day's attendance,
// one save for all new rows and one queue update for the same technicians.
bool TBoardWorkerOps::ChangeScheduleOutState(const QString& aScheduleId, bool aIsOut) {
  TOutShift shift;
  if (!CheckOutShift(aScheduleId, aIsOut, shift)) return false;
  std::vector<QString> workers;
  // A technician can have several queue rows, one for each headship, so seen lets him in once;
  // workers keeps the order of the rows.
  std::set<QString> seen;
  TClientDataSet* queue = FBoard.Data().cdsVWorkerQueueTmp.get();
  EachRow(queue, [&] {
    const QString w = Text(queue, QStringLiteral("F_WORKERID"));
    if (Text(queue, QStringLiteral("F_SCHEDULEID")) == aScheduleId && seen.insert(w).second) workers.push_back(w);
  });
  if (workers.empty()) return false;
  TBoardTimerPause pause(FBoard);
  const QString shop = FBoard.FCurShopId;
  QString start, end, date;
  GetWorkerQueueDayRange(start, end, date);
  TClientDataSet day(QStringLiteral("cdsAttendanceDay"));
  // The empty worker id asks for the whole shift at once, which saves a count query for each
  // technician.
  day.SetData(TAttendanceRuleClient().GetByDateID(start, end, QString(), aScheduleId, shop, true));
  std::map<QString, int> counts;
  // Counts rows by technician: three rows of one id give 3. The map starts a new id at 0.
  EachRow(&day, [&] { ++counts[Text(&day, QStringLiteral("F_WORKERID"))]; });

  const QDateTime now = RoutineNow().toQDateTime();
  const QDateTime onTime = OutWindowOnTime(shift.Out, shift.Off, now);
  TClientDataSet a(QStringLiteral("cdsAttendance"));
  MakeAttendanceSet(a);
  QStringList list;
  int n = 0;
  for (const QString& w : workers) {
    // A technician without attendance rows gets 0 here, as the lookup adds him to the map.
    const int c = counts[w];
    // Passes over those already where the command would put them: going out skips the ones who are
    // out, coming back the ones who are not.
    if (aIsOut == IsWorkerOut(c)) continue;
    // The ids -1, -2 and so on only keep the rows apart until AssignAutoIDsByShop gives them real
    // ones.
    AppendOutRow(a, OutRowOf(QStringLiteral("-%1").arg(++n), w, aScheduleId, shop, aIsOut, now, onTime));
    // Filled in step with the rows, so the queue update covers exactly the technicians who got
    // one. Ids 12 and 15 end up as '12','15'.
    list << QLatin1Char('\'') + w + QLatin1Char('\'');
  }
  const QString shiftText = QStringLiteral("【班次:") + shift.Name;
  if (list.isEmpty()) {
    BoardTechnician::Info(shiftText + QStringLiteral("】的员工无操作信息！"));
    return false;
  }
  // Must precede the save, which sends the set's delta with whatever ids it holds at that time.
  AssignAutoIDsByShop(&a, 2, 2, shop);
  if (!SaveAttendance(a)) return false;
  const TAttendanceQueueState q = OutBackQueueState(aIsOut);
  const bool queued = TWorkerQueueRuleClient().UpdateWorkerStateByListID(shop, list.join(QLatin1Char(',')), q.State, q.IsOut);
  RefreshAllBoards();
  if (!queued) {
    BoardTechnician::Info(QStringLiteral("更新员工状态失败~！"));
    return false;
  }
  BoardTechnician::Info(shiftText + QStringLiteral("】操作成功！"));
  return true;
}

void TBoardWorkerOps::RunOutItem(const TBoardWorkerTarget& aTarget, bool aIsOut, bool aByShift) {
  if (!FBoard.CheckShop() || aTarget.ShowWorkerID.isEmpty()) return;
  // The shift is read from the board's rows, not from the server. Without one there is no out
  // window to check, so the command ends with a message worded for its direction and scope.
  const QString schedule = WorkerSchedule(GetWorkerArchivesID(aTarget.ShowWorkerID));
  if (schedule.isEmpty()) {
    if (aByShift)
      BoardTechnician::Info(aIsOut ? QStringLiteral("没有班次，不能外出操作!") : QStringLiteral("休息的员工，不能外出回来操作!"));
    else
      BoardTechnician::Info(QStringLiteral("【员工:") + aTarget.ShowWorkerID +
              (aIsOut ? QStringLiteral("】没有班次!") : QStringLiteral("】是休息状态!")));
    return;
  }
  if (aByShift)
    ChangeScheduleOutState(schedule, aIsOut);
  else
    ChangeWorkerOutState(aTarget.ShowWorkerID, schedule, aIsOut);
}

void TBoardWorkerOps::ApplyWorkerLeave(const QString& aWorkerId) {
  {
    TWorkerLeaveEdiTForm form(&FBoard);
    form.SetIsCal(false);
    // No existing record is named here, whereas EndWorkerLeave passes the id of the open one.
    form.SetAutoID(-1);
    form.SetWorkerID(aWorkerId);
    form.exec();
  }
  // Reloads however the form was closed, since its result is not looked at.
  FBoard.LoadDataSource();
}

void TBoardWorkerOps::EndWorkerLeave(const QString& aShowWorkerId) {
  QString refusal;
  // Tested here and not in the menu, so it holds for every caller of this method.
  if (!CheckPopedom(UserPopedom, 100, refusal)) return BoardTechnician::Info(refusal);
  const QString id = GetWorkerArchivesID(aShowWorkerId);
  TClientDataSet open(QStringLiteral("cdsUnLeave"));
  open.SetData(TWorkerLeaveRuleClient().GetUnLeaveByWorkerId(id, FBoard.FCurShopId));
  // Exactly one open leave can be ended from here. With none there is nothing to end, and with two
  // or more the operator has to choose the record in the leave list.
  const int n = open.RecordCount();
  const QString who = QStringLiteral("【员工:") + aShowWorkerId;
  if (n == 0) return BoardTechnician::Info(who + QStringLiteral("】没有请假记录！"));
  if (n > 1)
    return BoardTechnician::Info(who + QStringLiteral("】有多条未未销假的记录！\r 请打开请假记录管理进行销假操作。"));
  open.First();
  const int autoId = Int(&open, QStringLiteral("F_AUTOID"));
  if (autoId <= 0) return;
  {
    TWorkerLeaveEdiTForm form(&FBoard);
    form.SetIsEndLeave(true);
    // The record already belongs to this technician, so his number cannot be changed in the form.
    form.edtWorkerID->setEnabled(false);
    form.SetAutoID(autoId);
    form.exec();
  }
  FBoard.LoadDataSource();
}

// ---- Turns ----

bool TBoardWorkerOps::ChangeQueueState(const QString& aWorkerId, const QString& aShowWorkerId, const QString& aHeadShipId,
                                       const QString& aQueueState, const QString& aOperation, int aCount) {
  // Both keys are needed, because a technician has a row and a turn count for each headship. When
  // the board holds no such row the method ends without a message.
  TClientDataSet* queue = FBoard.Data().cdsVWorkerQueue.get();
  if (!IsOpen(queue) ||
      !queue->Locate(QStringLiteral("F_WORKERID;F_HEADSHIPID"), std::vector<Variant>{Variant(aWorkerId), Variant(aHeadShipId)}))
    return false;
  QString reason;
  // The reason is for the log only and is not sent with the queue change. Dismissing the box gives
  // up the command.
  if (!OpsAsk(FBoard, QStringLiteral("确定对【员工:") + aShowWorkerId + QStringLiteral("】") + aOperation + QStringLiteral("操作吗？"),
              QStringLiteral("原因:"), reason))
    return false;
  TBoardTimerPause pause(FBoard);
  const QString shop = FBoard.FCurShopId;
  const bool ok =
      TWorkerQueueRuleClient().UpdateQueueState(shop, LoginUserName, aWorkerId, aHeadShipId, aQueueState, aCount);
  // Only an accepted change is logged; the refresh below runs after a failure too.
  if (ok) {
    FLog.LoadWorkerQueueLogData();
    FLog.AppendWorkerQueueLogData(aShowWorkerId, reason,
                                  QStringLiteral("员工:[") + aShowWorkerId + QStringLiteral("] 进行") + aOperation +
                                      QStringLiteral("操作 轮数:") + QString::number(aCount),
                                  aOperation, shop);
    FLog.Save();
  } else {
    BoardTechnician::Info(aOperation + QStringLiteral("操作失败！"));
  }
  RefreshAllBoards();
  return ok;
}

bool TBoardWorkerOps::ChangeQueueStateAt(const TBoardWorkerTarget& aTarget, const QString& aQueueState,
                                         const QString& aOperation, int aCount) {
  if (!FBoard.CheckShop() || aTarget.ShowWorkerID.isEmpty() || aTarget.HeadShipID.isEmpty()) return false;
  // A cell that carries no internal id has it looked up from the shown number.
  const QString id = aTarget.WorkerID.isEmpty() ? GetWorkerArchivesID(aTarget.ShowWorkerID) : aTarget.WorkerID;
  // These two operations are allowed only in state 1; other operations skip the test. A technician
  // without a matching row passes through here and is turned away by the same lookup in
  // ChangeQueueState.
  if (aOperation == QStringLiteral("优钟") || aOperation == QStringLiteral("取消优钟")) {
    TClientDataSet* queue = FBoard.Data().cdsVWorkerQueue.get();
    if (IsOpen(queue) &&
        queue->Locate(QStringLiteral("F_WORKERID;F_HEADSHIPID"), std::vector<Variant>{Variant(id), Variant(aTarget.HeadShipID)})) {
      const int state = Int(queue, QStringLiteral("F_WORKERSTATE"));
      if (state != 1) {
        BoardTechnician::Info(aTarget.ShowWorkerID + QStringLiteral("号技师正在") + BoardWorkerStateName(state) +
                QStringLiteral(", 您不能进行") + aOperation + QStringLiteral("操作!"));
        return false;
      }
    }
  }
  return ChangeQueueState(id, aTarget.ShowWorkerID, aTarget.HeadShipID, aQueueState, aOperation, aCount);
}

// Only adding turns in a jump queue goes without a number box and counts as 1. In the other cases
// the text is trimmed and must be a whole number: " 3 " gives 3, while "abc" or an empty entry is
// refused.
void TBoardWorkerOps::RunTurnItem(const TBoardWorkerTarget& aTarget, bool aPunish) {
  int count = 1;
  if (!aPunish || !IsJumpQueue()) {
    QString value = QStringLiteral("1");
    if (!OpsAsk(FBoard, QStringLiteral("轮数输入"),
                aPunish ? QStringLiteral("请输入你要加的轮数:") : QStringLiteral("请输入你要减的轮数:"), value))
      return;
    bool ok = false;
    count = value.trimmed().toInt(&ok);
    if (!ok) return BoardTechnician::Info(QStringLiteral("输入的轮数不合法!"));
  }
  // Adding turns goes out as state 5 with the text 罚钟, taking them off as state 4 with 奖钟. The
  // text is also what the log shows, so it differs from the menu caption.
  ChangeQueueStateAt(aTarget, aPunish ? QStringLiteral("5") : QStringLiteral("4"),
                     aPunish ? QStringLiteral("罚钟") : QStringLiteral("奖钟"), count);
}

void TBoardWorkerOps::RunZeroItem(const TBoardWorkerTarget& aTarget, bool aByHeadShip) {
  if (!FBoard.CheckShop()) return;
  // The first of two boxes: after this yes or no, ZeroWorkerTurns asks for the reason.
  if (!BoardTechnician::Ask(aByHeadShip ? QStringLiteral("您确定要按职务清空轮数吗？") : QStringLiteral("您确定要清空轮数吗？"))) return;
  if (aTarget.ShowWorkerID.isEmpty()) return;
  ZeroWorkerTurns(aTarget.ShowWorkerID, aTarget.HeadShipID, aByHeadShip);
}

// Turns are cleared by entering opposite amounts, not by writing a zero: a technician with 5 turns
// gets a statistics row of -5. Rows are gathered in a local set, numbered, saved in one call, and
// only then is the log saved.
bool TBoardWorkerOps::ZeroWorkerTurns(const QString& aShowWorkerId, const QString& aHeadShipId, bool aIsByHeadShip) {
  TClientDataSet stats(QStringLiteral("cdsWorkerQueueStatistics"));
  {
    auto& d = stats.FieldDefs();
    d.Add(QStringLiteral("F_ID"), ftString, 20, true);
    d.Add(QStringLiteral("F_WORKERID"), ftString, 10, true);
    d.Add(QStringLiteral("F_HEADSHIPID"), ftString, 10, true);
    d.Add(QStringLiteral("F_DATETIME"), ftDateTime, 0, true);
    d.Add(QStringLiteral("F_TYPE"), ftString, 20, true);
    d.Add(QStringLiteral("F_QUEUESTATE"), ftInteger, 0, true);
    d.Add(QStringLiteral("F_TURNTIME"), ftInteger, 0, true);
    d.Add(QStringLiteral("F_GOODSFULLTIME"), ftInteger, 0, true);
    d.Add(QStringLiteral("F_CONSUMEWORKERID"), ftString, 50);
    d.Add(QStringLiteral("F_SHOPID"), ftString, 10);
    d.Add(QStringLiteral("F_USERID"), ftString, 50);
    d.Add(QStringLiteral("F_REMARK"), ftString, 200);
    d.Add(QStringLiteral("F_GOODSID"), ftString, 30);
    d.Add(QStringLiteral("F_STARTTIMEBYPLAN"), ftDateTime);
    d.Add(QStringLiteral("F_STARTTIMEBYGOODS"), ftDateTime);
    d.Add(QStringLiteral("F_ENDDATETIME"), ftDateTime);
    d.Add(QStringLiteral("F_TYPE_REPORT"), ftString, 20);
    stats.CreateDataSet();
  }
  // Loaded before the walk because add appends a log row along with each statistics row.
  FLog.LoadWorkerQueueLogData();
  QString reason;
  if (!OpsAsk(FBoard, QStringLiteral("确定对【员工:") + aShowWorkerId + QStringLiteral("】清零操作吗？"), QStringLiteral("原因:"),
              reason))
    return false;
  const QString id = GetWorkerArchivesID(aShowWorkerId), shop = FBoard.ThisShopID;
  const QString operation = QStringLiteral("清零");
  int n = 0;
  // Writes one correction and its log row together. n serves both as the source of the provisional
  // ids and as the count of rows tested after the walk.
  auto add = [&](const QString& worker, const QString& headShip, int turns, const QString& logWorker) {
    stats.Append();
    stats.FieldByName(QStringLiteral("F_ID"))->SetAsString(QStringLiteral("-%1").arg(++n));
    stats.FieldByName(QStringLiteral("F_WORKERID"))->SetAsString(worker);
    stats.FieldByName(QStringLiteral("F_HEADSHIPID"))->SetAsString(headShip);
    stats.FieldByName(QStringLiteral("F_DATETIME"))->SetAsDateTime(RoutineNow());
    stats.FieldByName(QStringLiteral("F_TYPE"))->SetAsString(operation);
    stats.FieldByName(QStringLiteral("F_QUEUESTATE"))->SetAsInteger(0);
    stats.FieldByName(QStringLiteral("F_TURNTIME"))->SetAsInteger(-turns);
    stats.FieldByName(QStringLiteral("F_GOODSFULLTIME"))->SetAsInteger(0);
    if (!shop.isEmpty()) stats.FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(shop);
    stats.FieldByName(QStringLiteral("F_USERID"))->SetAsString(LoginUserName);
    stats.FieldByName(QStringLiteral("F_TYPE_REPORT"))->SetAsString(operation);
    stats.Post();
    FLog.AppendWorkerQueueLogData(logWorker, reason,
                                  QStringLiteral("员工:[") + logWorker + QStringLiteral("] 进行") + operation +
                                      QStringLiteral("操作 轮数:") + QString::number(-turns),
                                  operation, shop);
  };
  // Walking the clone leaves the cursor of cdsVWorkerQueue where it is.
  TClientDataSet* clone = FBoard.Data().cdsVWorkerQueueClone.get();
  EachRow(clone, [&] {
    const int turns = Int(clone, QStringLiteral("F_TRUNTIMES"));
    // Rows at zero need no correction, and rows of other headships stay untouched in both modes.
    // Turns of 5, 0 and -2 in the headship give two rows, -5 and 2.
    if (turns == 0 || Text(clone, QStringLiteral("F_HEADSHIPID")) != aHeadShipId) return;
    const QString worker = Text(clone, QStringLiteral("F_WORKERID"));
    if (aIsByHeadShip)
      add(worker, aHeadShipId, turns, worker);
    else if (worker == id)
      add(id, aHeadShipId, turns, aShowWorkerId);
  });
  // Nothing to clear: ends without a message, and the log has gained no rows.
  if (n == 0) return false;
  TBoardTimerPause pause(FBoard);
  // Replaces the provisional ids before the delta is taken for the save.
  AssignAutoIDsByShop(&stats, 60, 2, shop);
  int errors = 0;
  QString message;
  TWorkerQueueRuleClient q;
  // Only the statistics delta is passed; the other data arguments stay null.
  q.Save(Variant::Null(), stats.Delta(), Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(), CurrentShopID,
         errors, message, 1);
  // Every value other than zero counts as failure, -1 included. The log rows appended during the
  // walk are then not saved.
  if (errors != 0) {
    BoardTechnician::Info(QStringLiteral("保存失败:") + message);
    return false;
  }
  // Runs after the save, so that the queue state is worked out with the corrections in place.
  q.UpdateState(FBoard.FCurShopId);
  FLog.Save();
  RefreshAllBoards();
  return true;
}
