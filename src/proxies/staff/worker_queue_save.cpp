/*
 * Saves an edited rotation queue and the records that go with it. SaveWorkerQueue first turns down
 * a save that clashes with the server, has no changes or repeats a fixed position. It then
 * normally carries the edits onto freshly read rows, numbers new roster rows and sends the deltas
 * in one call. Only when that call reports no error are change logs merged, statistics moved,
 * states refreshed and the change file written. Helpers that walk rows by status put the dataset's
 * status filter back afterwards.
 */
#include "proxies/staff/worker_queue_save.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include "platform/client_data_set.h"
#include "platform/ini_file.h"
#include "proxies/members/auto_id_format.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "serverlink/proxy_base.h"

namespace {

// A queue row is identified by worker and job title together. keyOf must list its values in this
// same order, since Locate pairs them by position.
const QString KeyFields = QStringLiteral("F_WORKERID;F_HEADSHIPID");
// What a re-arrangement edits: the positions and the shift.
const char* const CarriedFields[] = {"F_CURRENTINDEX",     "F_ORIGINALINDEX", "F_LASTINDEX", "F_NEXTINDEX",
                                     "F_BEFORESPELLINDEX", "F_SCHEDULEID",    "F_STARTTIME", "F_ENDTIME",
                                     "F_OUTTIME",          "F_OUTOFFTIME",    "F_ASSISTANT"};

std::vector<Variant> keyOf(const TClientDataSet& ds) {
  return {ds.FieldByName(QStringLiteral("F_WORKERID"))->AsVariant(),
          ds.FieldByName(QStringLiteral("F_HEADSHIPID"))->AsVariant()};
}

// Absent, closed and unchanged datasets all become null, so the result serves both as change test
// and as argument of Save.
Variant deltaOrNull(const TClientDataSet* ds) {
  return ds && ds->Active() && ds->ChangeCount() > 0 ? ds->Delta() : Variant::Null();
}

// Completes a row still being edited, so that its last input counts as a change.
void post(TClientDataSet* ds) {
  if (ds && ds->Active()) ds->CheckBrowseMode();
}

bool duplicateOriginalIndex(TClientDataSet& q) {
  QSet<QString> seen;
  const TBookmark mark = q.GetBookmark();
  bool dup = false;
  for (q.First(); !q.Eof() && !dup; q.Next()) {
    // The zero character keeps the two parts apart: title 1 with index 12 and title 11 with index
    // 2 would otherwise both read 112.
    const QString key = q.FieldByName(QStringLiteral("F_HEADSHIPID"))->AsString() + QChar(0) +
                        q.FieldByName(QStringLiteral("F_ORIGINALINDEX"))->AsString();
    dup = seen.contains(key);
    seen.insert(key);
  }
  // The scan moved the cursor of the caller's own dataset, so it goes back to the row it stood on.
  if (mark.IsValid() && q.BookmarkValid(mark)) q.GotoBookmark(mark);
  return dup;
}

// Puts the edits of the queue window onto the rows as the server has them
// now. An edited row the server no longer has (the technician was deleted,
// moved to another job title or shop, or left meanwhile) stays away.
void carryEdits(TClientDataSet& edited, TClientDataSet& fresh) {
  const TUpdateStatusSet old = edited.StatusFilter();
  edited.SetStatusFilter(usfModified | usfInserted);
  for (edited.First(); !edited.Eof(); edited.Next()) {
    // A row the server still has takes over only CarriedFields; its other columns keep the
    // server's present values. This also holds for an inserted row whose key has appeared there
    // meanwhile.
    if (fresh.Locate(KeyFields, keyOf(edited))) {
      fresh.Edit();
      for (const char* name : CarriedFields) {
        TField* src = edited.FindField(QLatin1String(name));
        TField* dst = fresh.FindField(QLatin1String(name));
        if (src && dst) dst->SetAsVariant(src->AsVariant());
      }
    } else if (edited.UpdateStatus() != usInserted) {
      continue;
    } else {
      fresh.Append();
      // A new row has no counterpart to keep values from, so its columns are copied in full,
      // except calculated and lookup fields, which are derived and not stored.
      for (TField* dst : fresh.FieldList()) {
        if (TField* src = edited.FindField(dst->FieldName()); src && !src->Calculated() && !src->Lookup())
          dst->SetAsVariant(src->AsVariant());
      }
    }
    fresh.Post();
  }
  // Deleted rows show up only under this filter. One that the server has already lost is passed
  // over by the failed Locate.
  edited.SetStatusFilter(usfDeleted);
  for (edited.First(); !edited.Eof(); edited.Next())
    if (fresh.Locate(KeyFields, keyOf(edited))) fresh.Delete();
  edited.SetStatusFilter(old);
}

// A row the window edited that the server no longer has.
bool editedRowGone(TClientDataSet& edited, TClientDataSet& fresh) {
  edited.CheckBrowseMode();
  const TUpdateStatusSet old = edited.StatusFilter();
  // Inserted rows are left out, since they are expected to be missing on the server.
  edited.SetStatusFilter(usfModified);
  bool gone = false;
  for (edited.First(); !edited.Eof() && !gone; edited.Next()) gone = !fresh.Locate(KeyFields, keyOf(edited));
  edited.SetStatusFilter(old);
  return gone;
}

void numberRosterRows(TClientDataSet& d, const QString& shopID) {
  const TUpdateStatusSet old = d.StatusFilter();
  d.SetStatusFilter(usfInserted);
  const int count = d.RecordCount();
  if (count > 0) {
    TAutoIDRuleClient ids;
    QString format;
    // One request covers all new rows, and k counts from 1: three rows take places 1, 2 and 3 of
    // the block. Without new rows no number is requested.
    const int last = ids.GetNewStringIDSByShop(22, count, 2, shopID, format);
    int k = 0;
    for (d.First(); !d.Eof(); d.Next()) {
      d.Edit();
      d.FieldByName(QStringLiteral("F_ID"))
          ->SetAsString(AutoIDText(AutoIDBlockNumber(last, count, ++k), format, shopID));
      d.Post();
    }
  }
  d.SetStatusFilter(old);
}

// A file that cannot be opened reads as empty text, without an error.
QString readText(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

QString WorkerQueueSnapshotPath(const QString& programFolder, bool after, TDateTime day) {
  return QDir(programFolder)
      .filePath(QStringLiteral("LocalData/WorkerQueue%1%2.xml")
                    .arg(after ? QStringLiteral("New") : QStringLiteral("Old"), day.toDateString()));
}

QString DevolveStatisticsLimit(TDateTime now, bool clearAllRecord, const QString& queueStartTime,
                               const QString& queueEndTime) {
  // On the 10th with a queue day from 12:00:00 to 02:00:00, this gives the 8th, the midnight rule
  // makes it the 9th, and the limit is the 9th at 02:00:00. With clearAllRecord it is the 11th at
  // 02:00:00.
  TDateTime day = now.DatePart().IncDay(clearAllRecord ? 0 : -2);
  TDateTime start, end;
  // Equal start and end times count as passing midnight; a time that cannot be read does not.
  const bool passesMidnight = TDateTime::TryStrToTime(queueStartTime, &start) &&
                              TDateTime::TryStrToTime(queueEndTime, &end) && start.value() >= end.value();
  if (passesMidnight) day = day.IncDay(1);
  return day.toDateString() + QLatin1Char(' ') + queueEndTime;
}

bool WorkerQueueChangedElsewhere(const TClientDataSet& loaded, TClientDataSet& fresh) {
  TClientDataSet copy;
  // Works on a copy, because walking the rows moves the cursor and loaded is const.
  copy.SetData(loaded.Data());
  for (copy.First(); !copy.Eof(); copy.Next()) {
    if (!fresh.Locate(KeyFields, keyOf(copy))) continue;
    if (fresh.FieldByName(QStringLiteral("F_CURRENTINDEX"))->AsVariant() !=
        copy.FieldByName(QStringLiteral("F_CURRENTINDEX"))->AsVariant())
      return true;
  }
  return false;
}

TWorkerQueueSaveResult SaveWorkerQueue(const TWorkerQueueSaveRequest& r) {
  using O = TWorkerQueueSaveOutcome;
  TWorkerQueueSaveResult result;
  TWorkerQueueRuleClient q;
  auto readQueue = [&](TClientDataSet& ds) { ds.SetData(q.GetByShopID(r.ShopID)); };

  // Only a dynamic queue compares positions with the loaded rows. A missing row does not count in
  // that comparison, which is why editedRowGone is asked as well.
  if (r.WorkerQueueType == 1 && r.Loaded) {
    TClientDataSet fresh;
    readQueue(fresh);
    // Also when a technician the window moved has left the queue since.
    if (WorkerQueueChangedElsewhere(*r.Loaded, fresh) || (r.Queue && editedRowGone(*r.Queue, fresh)))
      return {O::ChangedElsewhere, QStringLiteral("排钟表已经变动过，请重新操作")};
  }
  // Must come before the change test and the deltas below, which would otherwise miss a row still
  // in edit.
  for (TClientDataSet* ds : {r.Queue, r.Statistics, r.Log, r.Dispose}) post(ds);
  const bool anyChange = deltaOrNull(r.Queue).isNull() == false || !deltaOrNull(r.Statistics).isNull() ||
                         !deltaOrNull(r.Log).isNull() || !deltaOrNull(r.Dispose).isNull();
  if (!anyChange) return {O::NoChanges, QStringLiteral("没有修改数据！")};
  if (r.WorkerQueueType == 0 && duplicateOriginalIndex(*r.Queue))
    return {O::DuplicateOriginalIndex, QStringLiteral("排钟职务原始顺序有重复！请取消此次操作。再重新排钟")};
  // Nor a fixed queue whose moved technician has left it since.
  if (!(r.WorkerQueueType == 1 && r.Loaded) && r.Queue && r.Queue->Active()) {
    TClientDataSet fresh;
    readQueue(fresh);
    if (editedRowGone(*r.Queue, fresh)) return {O::ChangedElsewhere, QStringLiteral("排钟表已经变动过，请重新操作")};
  }

  // The queue is read again right before the merge, so the delta sent is built on the latest rows.
  // With ByLastDayCount the window's own rows go out instead.
  TClientDataSet fresh;
  TClientDataSet* rows = r.Queue;
  if (!r.ByLastDayCount) {
    readQueue(fresh);
    carryEdits(*r.Queue, fresh);
    rows = &fresh;
  }
  // Runs after the merge so that it sees the final set of rows, including those only the server
  // had.
  if (r.PrepareRows) r.PrepareRows(*rows);
  // Numbers are drawn only here, so a save refused by the checks above uses none up.
  if (r.Dispose && r.Dispose->Active()) numberRosterRows(*r.Dispose, r.ShopID);

  int errors = 0;
  QString message;
  q.Save(deltaOrNull(rows), Variant::Null(), Variant::Null(), deltaOrNull(r.Dispose),
         deltaOrNull(r.Statistics), deltaOrNull(r.Log), r.ShopID, errors, message, 0);
  if (errors != 0) return {O::SaveFailed, QStringLiteral("保存信息时有错误产生，请检查！") + message};
  // The changes are stored now; left in the logs, they would be sent again with the next save.
  for (TClientDataSet* ds : {rows, r.Queue, r.Statistics, r.Log, r.Dispose})
    if (ds && ds->Active()) ds->MergeChangeLog();

  // A dynamic queue moves statistics up to a time limit, any other type by shop alone. The date of
  // the move is then noted in system.ini.
  if (r.MovesToHistory) {
    if (r.WorkerQueueType == 1)
      q.DevolveWorkerQueueStatisticsByDate(
          DevolveStatisticsLimit(r.Now, r.ClearAllRecord, r.QueueStartTime, r.QueueEndTime), r.ShopID);
    else
      q.DevolveWorkerQueueStatisticsData(r.ShopID);
    TIniFile ini(QDir(r.ProgramFolder).filePath(QStringLiteral("system.ini")));
    ini.WriteString(QStringLiteral("WorkerQueue"), QStringLiteral("AutoWorkerQueueLastTime"),
                    r.Now.toDateString());
  }
  q.UpdateWorkerByDate(r.Now.toTimeString(), r.ShopID);
  q.UpdateState(r.ShopID);

  // Only the "New" file is written here. The "Old" one must already exist for the date of Now, or
  // F_STARTFILE stays empty.
  const QString before = WorkerQueueSnapshotPath(r.ProgramFolder, false, r.Now);
  const QString after = WorkerQueueSnapshotPath(r.ProgramFolder, true, r.Now);
  QDir().mkpath(QFileInfo(after).absolutePath());
  rows->SaveToFile(after);

  TClientDataSet file;
  file.AddField(QStringLiteral("F_ID"), ftWideString, 10);
  file.AddField(QStringLiteral("F_DATETIME"), ftDateTime);
  file.AddField(QStringLiteral("F_SHOPID"), ftWideString, 10);
  file.AddField(QStringLiteral("F_STARTFILE"), ftMemo);
  file.AddField(QStringLiteral("F_ENDFILE"), ftMemo);
  file.AddField(QStringLiteral("F_REMARK"), ftWideString, 1000);
  file.AddField(QStringLiteral("F_Type"), ftInteger);
  file.CreateDataSet();
  {
    TAutoIDRuleClient ids;
    file.Append();
    file.FieldByName(QStringLiteral("F_ID"))->SetAsString(ids.GetNewStringIDByShop(83, r.ShopID));
  }
  file.FieldByName(QStringLiteral("F_DATETIME"))->SetAsDateTime(r.Now);
  file.FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(r.ShopID);
  file.FieldByName(QStringLiteral("F_STARTFILE"))->SetAsString(readText(before));
  file.FieldByName(QStringLiteral("F_ENDFILE"))->SetAsString(readText(after));
  file.FieldByName(QStringLiteral("F_Type"))->SetAsInteger(0);  // the window and the arrangement alike
  file.Post();
  // The queue itself is already saved at this point, so a failure here gets its own outcome, which
  // Saved() still counts as success.
  q.SaveWorkerQueueChangeFile(file.Delta(), errors, message);
  if (errors != 0)
    return {O::SavedChangeFileFailed, QStringLiteral("排钟数据已经保存成功，操作记录保存出错！")};
  return {O::Saved, QStringLiteral("恭喜保存排钟信息成功！")};
}
