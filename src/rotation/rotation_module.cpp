/*
 * Hooks the rotation into the main window: menu commands open its forms, background jobs keep the
 * queue current, and clock messages get their way out to WeChat. RegisterRotationModule only
 * stores callbacks; the work happens when a command is clicked or the service makes a pass. The
 * arrangement and shift jobs keep their progress in function-local statics, so a time handled in
 * one pass stays handled in the next. Every job here works for CurrentShopID and takes the time
 * from its context, not from the clock.
 */
#include "rotation/rotation_module.h"

#include <memory>

#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/module_registry.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "rotation/auto_worker_queue_job.h"
#include "rotation/reconnect_status.h"
#include "rotation/shift_points_job.h"
#include "rotation/technician_jobs.h"
#include "rotation/worker_queue_form.h"
#include "rotation/worker_leave_form.h"
#include "rotation/worker_queue_detail_form.h"
#include "rotation/worker_queue_on_time_form.h"
#include "rotation/worker_queue_statistics_detail_form.h"
#include "rotation/queue/worker_queue_statistics_rule.h"
#include "rotation/worker_wechat_message.h"
#include "serverlink/cds_dssm.h"

namespace {

TWorkerQueueForm* WorkerQueueForm = nullptr;
// Leave, the change log and the clock reports.
TWorkerLeaveForm* WorkerLeaveForm = nullptr;
TWorkerQueueOnTimeForm* WorkerQueueOnTimeForm = nullptr;
TWorkerQueueDetailForm* WorkerQueueDetailForm = nullptr;
TWorkerQueueStatisticsDetailForm* WorkerQueueStatisticsDetailForm = nullptr;

// The arrangement job of the background service: its times are read from
// the server on its first pass after each configuration of the service,
// then each pass runs a due time once.
void RunAutoWorkerQueue(TBackgroundJobContext& aContext) {
  // Kept across passes, since the job itself remembers its times. It is replaced only when the
  // service's configuration number differs from the one it was loaded for; the first pass loads
  // because no job exists yet.
  static std::unique_ptr<TAutoWorkerQueueJob> job;
  static int loadedFor = -1;
  if (!job || loadedFor != aContext.Configuration) {
    // The new job takes over only after LoadTimes has returned. If loading throws, the old job and
    // loadedFor stay as they were, and the next pass tries to load again.
    auto fresh = std::make_unique<TAutoWorkerQueueJob>(WexoAppPath());
    fresh->LoadTimes(CurrentShopID);
    job = std::move(fresh);
    loadedFor = aContext.Configuration;
  }
  // The callback holds this pass's context by reference, so it must be set again before each
  // CheckTime; one left from an earlier pass would point to a context that may be gone.
  job->Log = [&aContext](const QString& aSubject, const QString& aText) {
    if (aContext.Log) aContext.Log(aSubject, aText);
  };
  job->CheckTime(aContext.Now);
}

// The rotation at the shifts' start and end times.
void RunShiftPoints(TBackgroundJobContext& aContext) {
  // Must outlive the pass: it holds the date each time was last handled. A fresh object would
  // update again on every pass within the ten minutes after a shift time.
  static TShiftPointsJob job;
  // Off the user-interface thread the pass brings a copy of the shifts.
  if (aContext.Lookups) {
    // Without a packet this dataset stays inactive and AddPoints adds nothing, but the points
    // gathered by earlier passes still run below.
    TClientDataSet shifts;
    if (!aContext.Lookups->Shifts.isEmptyOrNull()) shifts.SetData(aContext.Lookups->Shifts);
    job.AddPoints(shifts);
  } else if (CdsDSSM && CdsDSSM->cdsSchedule()) {
    // AddPoints walks its dataset from first to last, so it gets a copy; walking the shared
    // schedule would move the current row under its other users.
    TClientDataSet shifts;
    if (CdsDSSM->cdsSchedule()->Active()) shifts.SetData(CdsDSSM->cdsSchedule()->Data());
    job.AddPoints(shifts);
  }
  // Called once for each due point, so two different times noticed in the same pass update the
  // queue twice.
  job.Run(aContext.Now, [&] {
    TWorkerQueueRuleClient queue;
    // The server gets the time of the pass, not of the shift: a 09:00 shift noticed at 09:08 sends
    // "09:08:00". In this format nn stands for the minutes.
    queue.UpdateWorkerByDate(aContext.Now.FormatDateTime(QStringLiteral("hh:nn:ss")), CurrentShopID);
    queue.UpdateState(CurrentShopID);
    if (aContext.Log) aContext.Log(QStringLiteral(u"班次更新"), QStringLiteral(u"已处理！"));
  });
}

// The technicians' reservation states; a failure stays quiet.
void RunDestineWorkerStates(TBackgroundJobContext& aContext) {
  // The log entry is written only if the call returned without throwing.
  TWorkerQueueRuleClient().UpdateWorkerByDate(aContext.Now.FormatDateTime(QStringLiteral("hh:nn:ss")), CurrentShopID);
  if (aContext.Log) aContext.Log(QStringLiteral(u"自动更新技师预约状态"), QStringLiteral(u"更新技师状态"));
}

}  // namespace

void RegisterRotationModule(TModuleRegistry& aRegistry) {
  aRegistry.AddMenuCommand({QStringLiteral("mmiWorkerQueue")},
                           {31, QString(), [](QWidget* aOwner) { ShowModalForm(WorkerQueueForm, aOwner); }});
  // Switched by the service's option "自动整理排钟"; runs every pass.
  aRegistry.AddBackgroundJob({QStringLiteral(u"每天自动整理排钟顺序"), 0, 1, nullptr, nullptr, RunAutoWorkerQueue});
  aRegistry.AddBackgroundJob({QStringLiteral(u"班次更新"), 0, 0, nullptr, nullptr, RunShiftPoints});
  aRegistry.AddBackgroundJob({QStringLiteral(u"自动更新技师预约状态"), 0, 0, nullptr, nullptr, RunDestineWorkerStates});
  aRegistry.AddBackgroundJob({QStringLiteral(u"自动退钟"), 0, 0, nullptr, nullptr, &rotation::RunAutoChangedWorker});
  aRegistry.AddBackgroundJob({QStringLiteral(u"自动播报"), 0, 0, nullptr, nullptr, &rotation::RunAutoSpeak});
  aRegistry.AddBackgroundJob({QStringLiteral(u"自动请假"), 0, 0, nullptr, nullptr, &rotation::RunAutomaticLeave});

  // Leave, the change log, the clock reports and the technicians' clock
  // messages.
  aRegistry.AddMenuCommand({QStringLiteral("mmiWorkerLeave")},
                           {101, QString(), [](QWidget* aOwner) { ShowModalForm(WorkerLeaveForm, aOwner); }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiWorkerQueueOntimeLog")},
                           {257, QString(), [](QWidget* aOwner) { ShowModalForm(WorkerQueueOnTimeForm, aOwner); }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiWorkerQueueDetail")}, {140, QString(), [](QWidget* aOwner) {
                             // Read at the click, not at registration, so a changed shop parameter
                             // decides the form the next time the command is used.
                             if (ShopParameter.IsUseWorkerQueue)
                               ShowModalForm(WorkerQueueStatisticsDetailForm, aOwner);
                             else
                               ShowModalForm(WorkerQueueDetailForm, aOwner);
                           }});
  RegisterReconnectStatus(aRegistry);
  // Without this sender the statistics rule's clock messages would reach nobody. The rule thus
  // needs no knowledge of WeChat, and the sender has to be installed before the first message is
  // sent.
  TWorkerQueueStatisticsRule::SetClockMessageSender([](const TWorkerClockMessage& m) {
    PushWorkerClockMsgToWeChat(m.WorkerID, m.RoomID, m.GoodsText, m.ClockLabel, m.DateTime);
  });
}
