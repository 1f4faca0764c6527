/*
 * Keeps one month of a shop's roster in client data sets and applies edits to them until SaveData
 * sends the change log to the server. LoadWorkers has to run before LoadDataSource, which fills
 * gaps from the worker list, and the row filter reads that list too. Hand edits act on the current
 * row of FDispose, while steps that must reach hidden rows go through an unfiltered clone sharing
 * its records. FWorker collects template changes for saving, and FWork is the copy used for
 * lookups. Rows are tied to workers by archive id, since the number in a row may be out of date.
 */
#include "staff/roster_month.h"

#include <set>

#include "foundation/app_info.h"
#include "foundation/shared/assign_auto_ids.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/base_info_rule_client.h"
#include "proxies/staff/batch_dispose_option_rule_client.h"
#include "proxies/staff/dispose_rule_client.h"
#include "proxies/staff/schedule_rule_client.h"
#include "proxies/staff/worker_rule_client.h"
#include "staff/batch_dispose_rule.h"

namespace {

constexpr int RosterAutoIDTable = 22;

// A missing column, a null and an empty text all read as empty, so comparisons treat them alike.
QString RowText(const TClientDataSet& d, const char* name) {
  TField* f = d.FindField(QString::fromLatin1(name));
  return f && !f->IsNull() ? f->AsString() : QString();
}

void SetText(TClientDataSet& d, const char* name, const QString& v) {
  TField* f = d.FieldByName(QString::fromLatin1(name));
  if (v.isEmpty()) f->Clear(); else f->SetAsString(v);
}

bool Failed(int errors) { return errors > 0 || errors == -1; }

// Lets several steps share one open edit: a caller opens the row and changes days, then Stamp goes
// on in the same edit and posts it.
void EditRow(TClientDataSet& d) {
  if (d.State() != dsEdit && d.State() != dsInsert) d.Edit();
}

// LoadWorkers removes rows with these numbers from FWork only; FWorker still holds them.
const QStringList PlaceholderWorkers = {QStringLiteral(u"男"), QStringLiteral(u"女"), QStringLiteral(u"随意")};

}  // namespace

TRosterMonth::TRosterMonth()
    : FDispose(std::make_unique<TClientDataSet>(QStringLiteral("cdsDispose"))),
      FWorker(std::make_unique<TClientDataSet>(QStringLiteral("cdsWorker"))),
      FWork(std::make_unique<TClientDataSet>(QStringLiteral("cdsWork"))),
      FSchedule(std::make_unique<TClientDataSet>(QStringLiteral("cdsSchedule"))),
      FDisposeOption(std::make_unique<TClientDataSet>(QStringLiteral("cdsDisposeOption"))),
      FHeadShip(std::make_unique<TClientDataSet>(QStringLiteral("cdsHeadShip"))) {
  FMonth = TDateTime::EncodeDate(RoutineNow().Year(), RoutineNow().Month(), 1);
  // The filter reads the members when a row is tested, so new criteria take effect once
  // ApplyFilter makes the data set test its rows again. Rows whose worker is not in FWork are
  // hidden.
  FDispose->OnFilterRecord = [this](TClientDataSet* d, bool& accept) {
    if (!FWork->Active()) return;
    const std::vector<Variant> w = FWork->LookupValues(QStringLiteral("F_ARCHIVESID"),
                                                       {Variant(RowText(*d, "F_WORKID"))},
                                                       QStringLiteral("F_ID;F_HEADSHIPID"));
    if (w.empty() || w[0].isEmptyOrNull()) {
      accept = false;
      return;
    }
    const QString headShip = w[1].isEmptyOrNull() ? QString() : w[1].toString();
    // Checked titles are names and are turned into ids; without any, the attendance titles of
    // FHeadIdList are used, each stripped of its quotes, so '12' becomes 12. An empty list of ids
    // lets every title pass.
    QStringList allowed;
    for (const QString& name : FFilterHeadShips) {
      const Variant id = FHeadShip->Lookup(QStringLiteral("F_NAME"), Variant(name), QStringLiteral("F_ID"));
      if (!id.isEmptyOrNull()) allowed << id.toString();
    }
    if (FFilterHeadShips.isEmpty()) {
      for (const QString& q : FHeadIdList.split(u',', Qt::SkipEmptyParts)) allowed << q.mid(1, q.size() - 2);
    }
    accept = (allowed.isEmpty() || allowed.contains(headShip)) &&
             (FFilterWorkerID.isEmpty() || w[0].toString() == FFilterWorkerID);
  };
}

// Defined here because the unique_ptr members need the complete TClientDataSet type, which the
// header only declares.
TRosterMonth::~TRosterMonth() = default;

void TRosterMonth::LoadBaseInfo(const QString& aShopID) {
  FDisposeOption->SetData(TBatchDisposeOptionRuleClient().GetByShopID(aShopID));
  FHeadShip->SetData(TBaseInfoRuleClient().GetAll(2, false, false));
  QStringList ids;
  for (FHeadShip->First(); !FHeadShip->Eof(); FHeadShip->Next())
    if (TField* f = FHeadShip->FindField(QStringLiteral("F_ATTENDANCE")); f && !f->IsNull() && f->AsInteger() == 1)
      ids << u'\'' + RowText(*FHeadShip, "F_ID") + u'\'';
  FHeadIdList = ids.join(u',');
}

void TRosterMonth::LoadWorkers(const QString& aShopID) {
  FWorker->SetData(TWorkerRuleClient().GetNeedAttendanceDataByShopID(aShopID));
  FWork->SetData(FWorker->Data());
  for (FWork->First(); !FWork->Eof();)
    if (PlaceholderWorkers.contains(RowText(*FWork, "F_ID"))) FWork->Delete(); else FWork->Next();
  FWork->MergeChangeLog();
  FSchedule->SetData(TScheduleRuleClient().GetAll(aShopID));
}

int TRosterMonth::DaysInMonth() const { return TDateTime::DaysInAMonth(FMonth.Year(), FMonth.Month()); }

QString TRosterMonth::WeekdayHeader(int aDay) const {
  static const QString names = QStringLiteral(u"一二三四五六日");
  // The range check comes first, as a day such as 31 in a 30-day month cannot be encoded.
  // DayOfTheWeek counts from 1 for Monday, so Sunday, 7, picks index 6.
  if (aDay < 1 || aDay > DaysInMonth()) return QString();
  return QStringLiteral(u"周") + names[TDateTime::EncodeDate(FMonth.Year(), FMonth.Month(), aDay).DayOfTheWeek() - 1];
}

QStringList TRosterMonth::LoadDataSource(const QString& aShopID, TDateTime aMonth) {
  QStringList notes;
  FShopID = aShopID;
  FMonth = TDateTime::EncodeDate(aMonth.Year(), aMonth.Month(), 1);
  if (ShopParameter.IsAutoDisposeSchedule) {
    const QString errors = ProcessWorkerDisposeByDate(aMonth);
    if (!errors.isEmpty()) notes << QStringLiteral(u"自动排班错误:\r") + errors;
  }
  // With the filter on, Locate would miss hidden workers and a second row would be appended for
  // them.
  FDispose->SetFiltered(false);
  FDispose->SetData(TDisposeRuleClient().GetServerByMonth(FMonth, aShopID));
  // Temporary ids count up from -10000, so three new rows get -10000, -9999 and -9998;
  // AssignAutoIDsByShop runs before they are sent.
  int tempID = -10000;
  FDispose->DisableControls();
  for (int r = 0; r < FWork->RecordCount(); ++r) {
    FWork->SetRecNo(r + 1);
    const QString archive = RowText(*FWork, "F_ARCHIVESID"), number = RowText(*FWork, "F_ID");
    if (FDispose->Locate(QStringLiteral("F_WORKID"), Variant(archive))) {
      // The row is found by archive id, so a worker who was given another number keeps the row and
      // only the number is brought up to date.
      if (RowText(*FDispose, "F_WORKERID") != number) {
        FDispose->Edit();
        SetText(*FDispose, "F_WORKERID", number);
        FDispose->Post();
      }
      continue;
    }
    FDispose->Append();
    SetText(*FDispose, "F_ID", QString::number(tempID++));
    SetText(*FDispose, "F_WORKID", archive);
    SetText(*FDispose, "F_WORKERID", number);
    FDispose->FieldByName(QStringLiteral("F_MONTH"))->SetAsDateTime(FMonth);
    SetText(*FDispose, "F_SHOPID", aShopID);
    SetText(*FDispose, "F_USER", LoginUserName);
    FDispose->FieldByName(QStringLiteral("F_LASTPROCESSDATE"))->SetAsDateTime(RoutineNow());
    SetText(*FDispose, "F_REMARK", QStringLiteral(u"未开启自动排班 生成空白记录"));
    FDispose->Post();
  }
  // Done ahead of the change count so that its edits go out in the same save as the blank rows.
  FillLastMonth();
  if (FDispose->ChangeCount() > 0) {
    AssignAutoIDsByShop(FDispose.get(), RosterAutoIDTable, 2, CurrentShopID);
    int errors = 0;
    QString message;
    TDisposeRuleClient().Save(FDispose->Delta(), errors, message);
    // After a failure the change log is kept, so the next SaveData sends these rows again.
    if (Failed(errors)) notes << QStringLiteral(u"新增时出现错误，请重新刷新！") + message;
    else FDispose->MergeChangeLog();
  }
  FDispose->SetIndexFieldNames(QStringLiteral("F_WORKERID"));
  FDispose->EnableControls();
  ApplyFilter();
  return notes;
}

// Only stores the criteria; ApplyFilter has to follow.
void TRosterMonth::SetFilter(const QStringList& aHeadShipNames, const QString& aWorkerID) {
  FFilterHeadShips = aHeadShipNames;
  FFilterWorkerID = aWorkerID.trimmed();
}

void TRosterMonth::ApplyFilter() {
  // Switching off and on forces the rows to be tested again, since the criteria live outside the
  // data set.
  FDispose->SetFiltered(false);
  FDispose->SetFiltered(true);
  FDispose->First();
}

void TRosterMonth::FillLastMonth() {
  // For March 2024 this is 29 February, so days is 29 and the shift is read from the field of day
  // 29.
  const TDateTime last = FMonth.IncDay(-1);
  const int days = TDateTime::DaysInAMonth(last.Year(), last.Month());
  TClientDataSet before(QStringLiteral("cdsLastMonth"));
  before.SetData(TDisposeRuleClient().GetByLastMonthAndDay(
      TDateTime::EncodeDate(last.Year(), last.Month(), 1).toDateString(), QString::number(days), FShopID));
  TClientDataSet rows;
  // The clone shares the records but has its own cursor and filter, so hidden rows are filled too
  // and the current row of FDispose stays put.
  rows.CloneCursor(FDispose.get());
  rows.SetFiltered(false);
  for (rows.First(); !rows.Eof(); rows.Next()) {
    if (!before.Locate(QStringLiteral("F_WORKID"), Variant(RowText(rows, "F_WORKID")))) continue;
    const QString shift = RowText(before, DisposeDayField(days).toLatin1().constData());
    if (RowText(rows, "F_LASTSCHEDULEID") == shift) continue;
    rows.Edit();
    SetText(rows, "F_LASTSCHEDULEID", shift);
    rows.Post();
  }
}

// Answers the archive id, not the worker number, which is in F_WORKERID.
QString TRosterMonth::WorkerOfRow() const { return RowText(*FDispose, "F_WORKID"); }

QString TRosterMonth::WorkName() const {
  const std::vector<Variant> w =
      FWork->LookupValues(QStringLiteral("F_ARCHIVESID"), {Variant(WorkerOfRow())}, QStringLiteral("F_ID;F_NAME"));
  if (w.empty() || w[0].isEmptyOrNull()) return RowText(*FDispose, "F_WORKERID");
  return w[0].toString() + u' ' + (w[1].isEmptyOrNull() ? QString() : w[1].toString());
}

QString TRosterMonth::TemplateName() const {
  const Variant option = FWork->Lookup(QStringLiteral("F_ARCHIVESID"), Variant(WorkerOfRow()),
                                       QStringLiteral("F_DISPOSEOPTIONID"));
  if (option.isEmptyOrNull() || !FDisposeOption->Active()) return QString();
  const Variant name = FDisposeOption->Lookup(QStringLiteral("F_ID"), option, QStringLiteral("F_NAME"));
  return name.isEmptyOrNull() ? QString() : name.toString();
}

QString TRosterMonth::ShiftName(const QString& aShiftID) const {
  if (aShiftID.isEmpty() || !FSchedule->Active()) return aShiftID;
  const Variant name = FSchedule->Lookup(QStringLiteral("F_ID"), Variant(aShiftID), QStringLiteral("F_NAME"));
  return name.isEmptyOrNull() ? aShiftID : name.toString();
}

void TRosterMonth::Stamp() {
  EditRow(*FDispose);
  SetText(*FDispose, "F_USER", LoginUserName);
  FDispose->FieldByName(QStringLiteral("F_LASTPROCESSDATE"))->SetAsDateTime(RoutineNow());
  SetText(*FDispose, "F_REMARK", QStringLiteral(u"手工排班"));
  FDispose->Post();
}

bool TRosterMonth::QuickRoster(int aDay, const QString& aShiftID, bool aByWeek, int aChangeWeekday) {
  if (FDispose->IsEmpty() || aDay < 1 || aDay > DaysInMonth()) return false;
  // The clicked day alone decides between clearing and setting; by week, the whole week gets that
  // same value.
  const bool wasSet = !RowText(*FDispose, DisposeDayField(aDay).toLatin1().constData()).isEmpty();
  const QString value = wasSet ? QString() : aShiftID;
  int from = aDay, to = aDay;
  if (aByWeek) {
    // If day 15 is a Wednesday (3) and weeks change on Monday (1), from is 15 - (3 - 1 + 7) % 7 =
    // 13 and to is 19; with a change on Friday (5) they are 10 and 16.
    const int w = TDateTime::EncodeDate(FMonth.Year(), FMonth.Month(), aDay).DayOfTheWeek();
    from = aDay - (w - aChangeWeekday + 7) % 7;
    to = from + 6;
  }
  EditRow(*FDispose);
  for (int d = std::max(from, 1); d <= std::min(to, DaysInMonth()); ++d)
    SetText(*FDispose, DisposeDayField(d).toLatin1().constData(), value);
  Stamp();
  return true;
}

void TRosterMonth::WholeMonth(const QString& aShiftID) {
  if (FDispose->IsEmpty()) return;
  EditRow(*FDispose);
  for (int d = 1; d <= DaysInMonth(); ++d) SetText(*FDispose, DisposeDayField(d).toLatin1().constData(), aShiftID);
  Stamp();
}

void TRosterMonth::SetDay(int aDay, const QString& aShiftID) {
  if (FDispose->IsEmpty() || aDay < 1 || aDay > 31) return;
  // Without this test, leaving a cell unchanged would still mark the row as edited by hand.
  if (RowText(*FDispose, DisposeDayField(aDay).toLatin1().constData()) == aShiftID) return;
  EditRow(*FDispose);
  SetText(*FDispose, DisposeDayField(aDay).toLatin1().constData(), aShiftID);
  Stamp();
}

QString TRosterMonth::CopyCurrent() {
  if (FDispose->IsEmpty()) return QString();
  // Remembers whose row was copied, not its shifts: PasteCurrent reads them when it runs, later
  // edits included. Storing an empty id also ends an earlier copy.
  FCopyWorkerID = WorkerOfRow();
  if (FCopyWorkerID.isEmpty()) return QString();
  FCopyDisposeoptionID = TWorkerRuleClient().GetDisposeByWorker(FCopyWorkerID);
  return QStringLiteral(u"员工：") + WorkName() + QStringLiteral(u"班次已复制！\r可粘贴到别的员工上，实现快速排班。");
}

bool TRosterMonth::PasteCurrent() {
  if (!CanPaste() || FDispose->IsEmpty()) return false;
  // An unfiltered clone finds the copied row even when the filter hides it, and leaves the target
  // row current.
  TClientDataSet source;
  source.CloneCursor(FDispose.get());
  source.SetFiltered(false);
  if (!source.Locate(QStringLiteral("F_WORKID"), Variant(FCopyWorkerID))) return false;
  EditRow(*FDispose);
  QStringList fields;
  for (int d = 1; d <= 31; ++d) fields << DisposeDayField(d);
  fields << QStringLiteral("F_LASTSCHEDULEID") << QStringLiteral("F_LASTDISPOSEOPTION")
         << QStringLiteral("F_TMPLASTDISPOSEOPTION");
  for (const QString& f : fields) FDispose->FieldByName(f)->SetValue(source.FieldByName(f)->Value());
  Stamp();
  const Variant archive(WorkerOfRow());
  // The template goes into FWorker, whose change log SaveData sends, and into FWork, from which
  // TemplateName reads.
  if (!FCopyDisposeoptionID.isEmpty() && FWorker->Locate(QStringLiteral("F_ARCHIVESID"), archive)) {
    FWorker->Edit();
    SetText(*FWorker, "F_DISPOSEOPTIONID", FCopyDisposeoptionID);
    FWorker->Post();
    if (FWork->Locate(QStringLiteral("F_ARCHIVESID"), archive)) {
      FWork->Edit();
      SetText(*FWork, "F_DISPOSEOPTIONID", FCopyDisposeoptionID);
      FWork->Post();
    }
  }
  return true;
}

void TRosterMonth::DeleteCurrent() {
  // The deletion reaches the server only with SaveData; a later LoadDataSource gives a worker
  // still in FWork a blank row again.
  if (!FDispose->IsEmpty()) FDispose->Delete();
}

QString TRosterMonth::SyncLocalCopy() {
  TClientDataSet local(QStringLiteral("cdsDisposeLocal"));
  local.SetData(TDisposeRuleClient().GetByMonth(FMonth, FShopID));
  TClientDataSet rows;
  rows.CloneCursor(FDispose.get());
  rows.SetFiltered(false);
  std::set<QString> ids;
  // The ids are collected from the unfiltered clone, so a row that is merely hidden is not taken
  // for a deleted one.
  for (rows.First(); !rows.Eof(); rows.Next()) ids.insert(RowText(rows, "F_ID"));
  for (local.First(); !local.Eof();)
    if (!ids.count(RowText(local, "F_ID"))) local.Delete(); else local.Next();
  for (local.First(); !local.Eof(); local.Next()) {
    if (!rows.Locate(QStringLiteral("F_ID"), Variant(RowText(local, "F_ID")))) continue;
    for (int d = 1; d <= DaysInMonth(); ++d) {
      const QByteArray f = DisposeDayField(d).toLatin1();
      const QString v = RowText(rows, f.constData());
      if (RowText(local, f.constData()) == v) continue;
      EditRow(local);
      SetText(local, f.constData(), v);
    }
    if (local.State() == dsEdit) local.Post();
  }
  if (local.ChangeCount() == 0) return QString();
  int errors = 0;
  QString message;
  TDisposeRuleClient().SaveToLocal(local.Delta(), errors, message);
  return Failed(errors) ? QStringLiteral(u"保存失败，请检查！") + message : QString();
}

QString TRosterMonth::SaveData() {
  const QString at = FDispose->IsEmpty() ? QString() : WorkerOfRow();
  FDispose->CheckBrowseMode();
  QString note;
  if (FDispose->ChangeCount() > 0) {
    AssignAutoIDsByShop(FDispose.get(), RosterAutoIDTable, 2, CurrentShopID);
    int errors = 0;
    QString message;
    TDisposeRuleClient().Save(FDispose->Delta(), errors, message);
    if (Failed(errors)) {
      note = QStringLiteral(u"保存失败，请检查！") + message;
    } else {
      FDispose->MergeChangeLog();
      if (SystemParameter.IsUseLocalData) note = SyncLocalCopy();
      // Template changes are sent only after the roster save succeeded; after a failure they wait
      // in FWorker's change log for another try.
      FWorker->CheckBrowseMode();
      if (FWorker->ChangeCount() > 0) {
        TWorkerRuleClient().Save(FWorker->Delta(), Variant(), errors, message);
        if (Failed(errors)) return QStringLiteral(u"保存错误:") + message;
        FWorker->MergeChangeLog();
      }
    }
  }
  FillLastMonth();
  if (!at.isEmpty()) FDispose->Locate(QStringLiteral("F_WORKID"), Variant(at));
  return note;
}

QString TRosterMonth::ApplyBatchChange(TDateTime aDate, const QString& aShiftID, const QStringList& aWorkerIDs) {
  if (aDate.Year() != FMonth.Year() || aDate.Month() != FMonth.Month())
    return QStringLiteral(u"选择的日期不在考勤排班表显示的月份(%1)内,请重新选择日期或月份!")
        .arg(FMonth.FormatDateTime(QStringLiteral("yyyy-mm")));
  const QByteArray field = DisposeDayField(aDate.Day()).toLatin1();
  TClientDataSet rows;
  rows.CloneCursor(FDispose.get());
  rows.SetFiltered(false);
  // Works on worker numbers and reaches rows the filter hides. The edits stay in the change log
  // until SaveData, and the hand-edit stamp is not written.
  for (const QString& worker : aWorkerIDs) {
    if (!rows.Locate(QStringLiteral("F_WORKERID"), Variant(worker))) continue;
    rows.Edit();
    SetText(rows, field.constData(), aShiftID);
    rows.Post();
  }
  return QString();
}
