/*
 * Runs the technicians' timed jobs: it replaces those who kept a room waiting too long, reminds
 * those who have not started, and applies or ends leave. Each pass loads its rows anew from the
 * server and keeps nothing for the next one; the context supplies the time, the options, the log
 * and the lookups from stored ids to shown ones. The reminder and the replacement share the shop's
 * waiting time, so that a technician about to be replaced is not called as well.
 */
#include "rotation/technician_jobs.h"

#include <QStringList>

#include "foundation/module_registry.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "online/wexo_log.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/field_text.h"
#include "proxies/staff/worker_leave_rule_client.h"
#include "proxies/staff/worker_leave_state.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "rotation/clock_report.h"
#include "rotation/worker_leave.h"
#include "serverlink/speak_option.h"
#include "serverlink/wexo_service.h"

namespace rotation {

namespace {

// The log callback is optional; without one the job runs on silently.
void JobLog(TBackgroundJobContext& aContext, const QString& aJob, const QString& aMessage) {
  if (aContext.Log) aContext.Log(aJob, aMessage);
}

// An option counts as off when the context has no option callback.
bool JobOption(TBackgroundJobContext& aContext, const char* aOption) {
  return aContext.Option && aContext.Option(QString::fromLatin1(aOption));
}

}  // namespace

// Words the reminder from type and queue state. Overtime puts "加班" before the clock's name; type
// "优钟" with state "3" is spoken as "点钟", with any other state as "优钟". An unknown type gives an
// empty text.
QString NotStartedClockText(const QString& aType, const QString& aQueueState) {
  if (aType == QStringLiteral(u"正常") || aType == QStringLiteral(u"加班")) {
    const QString name = TWexoService::ClockTypeName(aQueueState);
    return aType == QStringLiteral(u"加班") ? QStringLiteral(u"加班") + name : name;
  }
  if (aType == QStringLiteral(u"优钟")) return aQueueState == QStringLiteral("3") ? QStringLiteral(u"点钟") : QStringLiteral(u"优钟");
  return QString();
}

// Collects the overdue rows, has the server replace their technicians in one call, then announces
// who leaves and who comes. The lists goods, rooms and workers run in parallel: index i means the
// same row in each, and the server's reply is matched by that position. A row must therefore add
// to all of them, even when a lookup gives an empty text.
void RunAutoChangedWorker(TBackgroundJobContext& aContext) {
  const QString job = QStringLiteral(u"自动退钟");
  TWorkerQueueRuleClient queue;
  TClientDataSet rows;
  rows.SetData(queue.GetChangeWorker(CurrentShopID));
  if (!rows.Active() || rows.IsEmpty()) {
    JobLog(aContext, job, QStringLiteral(u"没有技师超时"));
    return;
  }
  // Read once, because it decides both whether log rows are written and in which form the server's
  // replacement list is read below.
  const bool upload = SystemParameter.IsDataUpLoad;
  TWexoLog log;
  if (upload) log.Start();
  QStringList ids, goods, rooms, workers;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    const QString id = FieldText(rows, "F_ID");
    const QString worker = JobWorkerID(aContext, FieldText(rows, "F_WorkerID"));
    const QString room = JobRoomShowID(aContext, FieldText(rows, "F_RoomID"));
    const QString tag = JobHandBrandShowID(aContext, FieldText(rows, "f_handbrandid"));
    // Each id is quoted before joining, so the server receives a list such as 'a','b'.
    ids << QLatin1Char('\'') + id + QLatin1Char('\'');
    goods << FieldText(rows, "F_GoodsID");
    rooms << room;
    workers << worker;
    if (upload)
      log.CreateDataUploadLog(QStringLiteral("T_CONSUMEWORKER"), id, QStringLiteral(u"超时自动换技师"),
                              QStringLiteral(u"退钟员工：") + worker, QString(), QString(),
                              {QString(), FieldText(rows, "F_RECEIVEID"), FieldText(rows, "F_CONSUMEID"), room, tag, id});
  }
  QString replacements, message;
  const bool ok = queue.AutoChangedWorker(CurrentShopID, ids.join(QLatin1Char(',')), QStringLiteral(u"超时等待换技师"),
                                          QString(), replacements, message, QString(), upload);
  JobLog(aContext, job, message);
  if (!ok || workers.isEmpty() || replacements.isEmpty()) return;
  // A technician without a shown id is passed over here but keeps the place in the list, so later
  // indexes still match their rooms.
  for (int i = 0; i < workers.size(); ++i)
    if (!workers[i].isEmpty())
      ServiceJobAnnouncer().Voice(SpeakOption.DelGoods, workers[i], rooms[i], QStringLiteral(u"退技师"), goods[i]);
  // Positions of the replacement list index the rows sent.
  const QStringList entries = replacements.split(QLatin1Char(','));
  // The split keeps empty entries, and that keeps the positions right: ",W7" has nothing for the
  // first row and W7 for the second. The second bound guards against a reply longer than the rows
  // sent.
  for (int i = 0; i < entries.size() && i < rooms.size(); ++i) {
    if (entries[i].isEmpty()) continue;
    QString worker = entries[i];
    if (upload) {
      // With uploading on, an entry has the form technician|row id: "W7|C12" means that W7 takes
      // over row C12. The id finds the matching log row, which then receives the new technician
      // and a longer remark.
      const QStringList parts = entries[i].split(QLatin1Char('|'));
      worker = parts.value(0);
      TClientDataSet& b = log.Buffer();
      for (b.First(); !b.Eof(); b.Next()) {
        if (b.FieldByName(QStringLiteral("F_CONSUMEWORKERID"))->AsString() != parts.value(1)) continue;
        b.Edit();
        b.FieldByName(QStringLiteral("F_WORKERID"))->SetAsString(worker);
        TField* remark = b.FieldByName(QStringLiteral("F_REMARK"));
        remark->SetAsString(remark->AsString() + QStringLiteral(u" 上钟员工：") + worker);
        b.Post();
        break;
      }
    }
    // The reply carries a stored id; if no shown id is found for it, the stored one is spoken.
    const QString shown = JobWorkerID(aContext, worker);
    ServiceJobAnnouncer().Voice(SpeakOption.NormalGoods, shown.isEmpty() ? worker : shown, rooms[i],
                                QStringLiteral(u"排钟"), goods[i]);
  }
  // Committed last, so that the uploaded log rows already name the replacements.
  if (upload) log.Commit();
}

// Reminds technicians who are assigned but not started, by voice, by pager or both. Two server
// lists are compared, so a technician already at work elsewhere is not called.
void RunAutoSpeak(TBackgroundJobContext& aContext) {
  const QString job = QStringLiteral(u"自动播报");
  TWorkerQueueRuleClient queue;
  TClientDataSet waiting, started;
  waiting.SetData(queue.GetNotStartedWorker(CurrentShopID));
  started.SetData(queue.GetStartedWorker(CurrentShopID));
  if (!waiting.Active() || waiting.IsEmpty()) {
    JobLog(aContext, job, QStringLiteral(u"没有技师超时"));
    return;
  }
  QStringList busy;
  if (started.Active())
    for (started.First(); !started.Eof(); started.Next()) busy << FieldText(started, "F_WORKERID");
  // With automatic replacement on, rows close to their limit are left out below.
  const bool changing = JobOption(aContext, "cbChangedWorker");
  // Ends the reminders half a minute before the waiting time is over: 5 minutes give 5 * 60 - 30 =
  // 270 seconds. A technician waiting 269 seconds is still called, one waiting 270 is not.
  const int waitSeconds = ShopParameter.WaitingTimeForAutoChangedWorker * 60 - 30;
  // The option for sending everything turns on both channels, whatever the two single options say.
  const bool all = JobOption(aContext, "rbSendAll");
  const bool voice = all || JobOption(aContext, "rbAutoSpeak");
  const bool pager = all || JobOption(aContext, "rbAutoSendToXunLing");
  for (waiting.First(); !waiting.Eof(); waiting.Next()) {
    const QString archive = FieldText(waiting, "F_WORKERID");
    // Compared by stored id, before the lookup turns it into the shown one; both lists come with
    // stored ids.
    if (busy.contains(archive)) continue;
    if (changing) {
      // Times are fractions of a day, so the difference is multiplied by 86400 to get seconds. The
      // tiny allowance keeps a wait of exactly the limit from falling just below it through
      // rounding.
      const TDateTime entered = waiting.FieldByName(QStringLiteral("F_WORKERENTERDATETIME"))->AsDateTime();
      // Left to the automatic change.
      if ((aContext.Now.value() - entered.value()) * 86400.0 >= waitSeconds - 1e-6) continue;
    }
    const QString worker = JobWorkerID(aContext, archive);
    const QString room = JobRoomShowID(aContext, FieldText(waiting, "F_ROOMID"));
    if (voice) {
      JobLog(aContext, job, worker + QStringLiteral(u"未上钟提醒"));
      ServiceJobAnnouncer().Voice(SpeakOption.NormalGoods, worker, room,
                                  NotStartedClockText(FieldText(waiting, "F_TYPE"), FieldText(waiting, "F_QUEUESTATE")),
                                  FieldText(waiting, "F_GOODSID"));
    }
    // The pager message names only the room, so several waiting technicians in one room send it
    // several times.
    if (pager) ServiceJobAnnouncer().Pager(room, QStringLiteral(u"技师没到"));
  }
}

// Loads the leave records of the current business day and lets AutoLeaveStep decide for each
// whether leave begins, ends or stays as it is. Any exception ends the whole pass with one log
// entry: if the third of five records throws, the last two are not handled in this pass.
void RunAutomaticLeave(TBackgroundJobContext& aContext) {
  const QString leaveJob = QStringLiteral(u"自动请假"), endJob = QStringLiteral(u"自动销假");
  try {
    TWorkerLeaveList list;
    TWorkerLeaveList::TPeriod period;
    const TReportPeriod today = QuickPeriod(QStringLiteral("当日"), BusinessDayOfSystem(), aContext.Now);
    period.Start = today.Start;
    period.End = today.End;
    period.ShopID = CurrentShopID;
    list.Load(period);
    TClientDataSet& rows = list.Rows();
    if (!rows.Active() || rows.IsEmpty()) return;
    JobLog(aContext, leaveJob, QStringLiteral(u"待处理[%1]条请假记录").arg(rows.RecordCount()));
    const bool endLeave = JobOption(aContext, "cbAutomaticEndLeave");
    // A refused state change is logged and does not stop the loop.
    const auto setState = [&](const QString& aWorker, const QString& aState) {
      if (!TWorkerQueueRuleClient().UpdateWorkerState(aWorker, aState, QStringLiteral("0")))
        JobLog(aContext, leaveJob, QStringLiteral(u"更新员工状态有错误产生!"));
    };
    for (rows.First(); !rows.Eof(); rows.Next()) {
      TLeaveRecord r;
      r.AutoID = rows.FieldByName(QStringLiteral("F_AUTOID"))->AsInteger();
      r.WorkerID = FieldText(rows, "F_WORKERID");
      r.Kind = FieldText(rows, "F_STATE");
      r.BeginTime = rows.FieldByName(QStringLiteral("F_BEGINTIME"))->AsDateTime();
      r.EndTime = rows.FieldByName(QStringLiteral("F_ENDTIME"))->AsDateTime();
      r.IsStop = rows.FieldByName(QStringLiteral("F_ISSTOP"))->AsInteger() == 1;
      // Only whether an end was recorded matters here, so the null test is enough and the time
      // itself is not read.
      r.HasEndLeaveTime = !rows.FieldByName(QStringLiteral("F_ENDLEAVETIME"))->IsNull();
      // The shown id serves the log alone; server calls use the stored WorkerID.
      const QString shown = FieldText(rows, "F_SHOWWORKERID").isEmpty() ? r.WorkerID : FieldText(rows, "F_SHOWWORKERID");
      if (r.IsStop && endLeave) JobLog(aContext, endJob, QStringLiteral(u"自动销假执行中"));
      switch (AutoLeaveStep(r, aContext.Now, endLeave)) {
        case TAutoLeaveStep::Apply: {
          JobLog(aContext, leaveJob, QStringLiteral(u"处理[%1]的请假记录").arg(shown));
          // The kind of leave decides the queue state, and the state decides the log text: Stopped
          // is logged as leave, any other state as a pause.
          const QString state = LeaveQueueState(r.Kind);
          JobLog(aContext, leaveJob,
                 (state == WorkerState::Stopped ? QStringLiteral(u"处理[%1]的请假记录") : QStringLiteral(u"处理[%1]的暂停记录"))
                     .arg(shown));
          setState(r.WorkerID, state);
          // Marked after the state call, so an exception there leaves the record unmarked.
          if (TWorkerLeaveRuleClient().UpdateIsStop(r.AutoID))
            JobLog(aContext, leaveJob, QStringLiteral(u"标记[%1]的请假记录为已操作自动请假").arg(shown));
          break;
        }
        case TAutoLeaveStep::End:
          // The technician is set free first and the leave's end is recorded afterwards, the same
          // order as when leave begins.
          setState(r.WorkerID, WorkerState::Free);
          JobLog(aContext, endJob, QStringLiteral(u"自动销假[%1]的请假记录").arg(shown));
          if (TWorkerLeaveRuleClient().UpdateEedLeaveTime(r.AutoID))
            JobLog(aContext, endJob, QStringLiteral(u"标记[%1]的请假记录为已操作自动销假").arg(shown));
          break;
        case TAutoLeaveStep::None:
          break;
      }
    }
  } catch (...) {
    JobLog(aContext, endJob, QStringLiteral(u"方法错误"));
  }
}

}  // namespace rotation
