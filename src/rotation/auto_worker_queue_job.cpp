/*
 * Keeps a list of times of day in a dataset mirrored to a local file, and runs the row whose time
 * has recently passed. One of the two load methods must come before CheckTime, which does nothing
 * on a closed list. The server rows are extended by a local column with the last successful run,
 * and the file carries that stamp across reloads and restarts. The work itself goes through the
 * replaceable Runner, AfterRun and Log.
 */
#include "rotation/auto_worker_queue_job.h"

#include <QDir>
#include <QFile>

#include "foundation/app_info.h"
#include "foundation/wexo_logger.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/staff/waiting_time_for_auto_changed_worker_rule_client.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "serverlink/proxy_base.h"

namespace {
const QString RunTime = QStringLiteral("F_RunTime");
}  // namespace

TAutoWorkerQueueJob::TAutoWorkerQueueJob(const QString& programFolder)
    : FProgramFolder(programFolder), FTimes(std::make_unique<TClientDataSet>()) {
  Runner = [](TClientDataSet& row) {
    TAutoWorkerQueueTimeModule m;
    m.UseProcessValues();
    return TWorkerQueueArrange::Run(row, m);
  };
  AfterRun = [](const QString& time) { TWorkerQueueRuleClient().UpdateWorkerByDate(time, CurrentShopID); };
  Log = [](const QString& subject, const QString& text) { TWexoLogger::Info(subject + QStringLiteral(": ") + text); };
}

TAutoWorkerQueueJob::~TAutoWorkerQueueJob() = default;

QString TAutoWorkerQueueJob::DataFile() const {
  return QDir(FProgramFolder).filePath(QStringLiteral("AutoWorkerQueueTime.Dat"));
}

void TAutoWorkerQueueJob::LoadLocalTimes() {
  if (QFile::exists(DataFile())) FTimes->LoadFromFile(DataFile());
}

void TAutoWorkerQueueJob::LoadTimes(const QString& shopID) {
  TClientDataSet fresh;
  // A shop ID 12 is passed as '12' in quotes; an empty one is passed as an empty string without
  // quotes.
  fresh.SetData(TWaitingTimeForAutoChangedWorkerRuleClient().GetAutoWorkerQueueTimeData(
      shopID.isEmpty() ? QString() : QStringLiteral("'") + shopID + u'\''));
  TClientDataSet old;
  // The old list must be read before the save at the end overwrites the same file, or the run
  // stamps would be lost.
  if (QFile::exists(DataFile())) old.LoadFromFile(DataFile());
  TClientDataSet& t = *FTimes;
  t.Close();
  t.FieldDefs().Clear();
  for (TField* f : fresh.FieldList()) t.FieldDefs().Add(f->FieldName(), f->DataType(), f->Size());
  t.FieldDefs().Add(RunTime, ftDateTime);
  t.CreateDataSet();
  for (fresh.First(); !fresh.Eof(); fresh.Next()) {
    t.Append();
    for (TField* f : fresh.FieldList()) t.FieldByName(f->FieldName())->SetAsVariant(f->AsVariant());
    // Rows are matched by F_ID. A row new to the list keeps a null stamp and so counts as not yet
    // run.
    if (old.Active() && old.FindField(RunTime) &&
        old.Locate(QStringLiteral("F_ID"), fresh.FieldByName(QStringLiteral("F_ID"))->AsVariant()))
      t.FieldByName(RunTime)->SetAsVariant(old.FieldByName(RunTime)->AsVariant());
    t.Post();
  }
  t.MergeChangeLog();
  t.SaveToFile(DataFile());
}

bool TAutoWorkerQueueJob::CheckTime(TDateTime now) {
  TClientDataSet& t = *FTimes;
  if (!t.Active()) return false;
  const TDateTime timeOfDay = now.TimePart();
  bool found = false;
  for (t.First(); !t.Eof(); t.Next()) {
    const TDateTime at = t.FieldByName(QStringLiteral("F_TIME"))->AsDateTime().TimePart();
    // A row set to 10:00:00 is due from just after that second until 10:59:59. Only times of day
    // are compared, so a row at 23:30 is no longer due at 00:10.
    if (at.value() < timeOfDay.value() && TDateTime::MinutesBetween(timeOfDay, at) < 60) {
      found = true;
      break;
    }
  }
  if (!found) return false;
  TField* last = t.FindField(RunTime);
  if (last && !last->IsNull() && last->AsDateTime().DatePart() == now.DatePart()) return false;
  // Runner receives the live list and may move its cursor; the bookmark makes sure the stamp lands
  // on the row that was due.
  const TBookmark row = t.GetBookmark();
  try {
    const TArrangeResult result = Runner(t);
    // Only a finished run is stamped. After a refusal or an exception the row stays unstamped, so
    // a later call within the hour tries it again.
    if (result.Done) {
      t.GotoBookmark(row);
      t.Edit();
      t.FieldByName(RunTime)->SetAsDateTime(now);
      t.Post();
      t.MergeChangeLog();
      t.SaveToFile(DataFile());
      Log(QStringLiteral("自动整理排钟顺序"), result.Message.isEmpty() ? QStringLiteral("执行成功") : result.Message);
    } else {
      Log(QStringLiteral("自动整理排钟顺序->返回消息"), result.Message);
    }
  } catch (const std::exception& e) {
    Log(QStringLiteral("方法错误"), QString::fromUtf8(e.what()));
  }
  // Reached after success, refusal and a caught exception alike. In this format nn stands for
  // minutes.
  AfterRun(now.FormatDateTime(QStringLiteral("hh:nn:ss")));
  return true;
}
