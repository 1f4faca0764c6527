/*
 * Fills monthly roster rows with shifts from a template's item list, for a shop's workers in one
 * run or for a single row, and copies one worker's row to another. ProcessWorkerDispose works
 * through three datasets kept in the object, in a fixed order: load, append missing rows, carry
 * over last month's end, apply the templates, save. The fills are static, work on the current row
 * of the dataset handed in and share StartOfFill, WriteDay, Continuation and StampFill. The text
 * Continuation stores on the month's last day is what CarryOverLastMonth hands to the next month's
 * fill. ScheduleList and SetSchedule convert between item rows and the list text.
 */
#include "staff/batch_dispose_rule.h"

#include <QStringList>
#include <vector>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/shared/assign_auto_ids.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/staff/batch_dispose_option_rule_client.h"
#include "proxies/staff/dispose_rule_client.h"
#include "proxies/staff/worker_rule_client.h"
#include "serverlink/cds_dssm.h"

namespace {

// The batch save and CopyWorkerDispose both pass this number when they ask for roster row ids, so
// the two must keep using the same one.
constexpr int DisposeAutoIDTable = 22;

TField* DisposeF(TClientDataSet* d, const char* name) { return d->FieldByName(QString::fromLatin1(name)); }

// An absent field and a null one both read as "", so StartOfFill treats a row without carried text
// and a dataset without that field alike.
QString TextOfField(TClientDataSet* d, const char* name) {
  TField* f = d->FindField(QString::fromLatin1(name));
  return f && !f->IsNull() ? f->AsString() : QString();
}

int ScheduleInt(const QString& text, const QString& item) {
  bool ok = false;
  const int v = text.toInt(&ok);
  if (!ok) throw EConvertError(QStringLiteral("'%1' is not a valid integer value (%2)").arg(text, item).toStdString());
  return v;
}

// The template's items, parsed; an empty list or a malformed item raises.
std::vector<TSchedule> ParseItems(const QString& list) {
  // split() keeps empty parts, so "" yields one empty item, which StrToSchedule refuses. The
  // result therefore has at least one element, and the items.front() calls below depend on that.
  std::vector<TSchedule> out;
  for (const QString& item : list.split(u',')) out.push_back(TBatchDisposeRule::StrToSchedule(item));
  return out;
}

// The item after r: list position r.Num, the first item past the end.
const TSchedule& NextItem(const std::vector<TSchedule>& items, const TSchedule& r) {
  // Num counts from 1 while the vector counts from 0, so items[r.Num] is already the successor: of
  // three items, Num 1 gives the second and Num 3 wraps to the first. This holds only while the
  // numbers match the list positions.
  return r.Num >= 0 && size_t(r.Num) < items.size() ? items[size_t(r.Num)] : items.front();
}

bool IsRestSchedule(const QString& id) {
  // While the shared shift table is not loaded no shift counts as rest, and WriteDay then stores
  // the rest shift's id like any other.
  TClientDataSet* shifts = CdsDSSM ? CdsDSSM->cdsSchedule() : nullptr;
  if (id.isEmpty() || !shifts || !shifts->Active()) return false;
  const Variant name = shifts->Lookup(QStringLiteral("F_ID"), Variant(id), QStringLiteral("F_NAME"));
  return !name.isEmptyOrNull() && name.toString() == RestScheduleName;
}

// A rest day is stored as null, the same as a day without a shift. The rotation does not suffer
// from this, because Continuation writes the item's own shift id and not the day field.
void WriteDay(TClientDataSet* d, int day, const QString& shift) {
  TField* f = d->FieldByName(DisposeDayField(day));
  if (shift.isEmpty() || IsRestSchedule(shift))
    f->Clear();
  else
    f->SetAsString(shift);
}

// The start of a fill: the current item and the first day filled.
struct TFillStart {
  // When Continued is set, R comes from last month's continuation and R.Day holds the fill's
  // counter at month end, not the item's day value from the template.
  TSchedule R;
  int FirstDay = 1;
  bool Continued = false;
};

TFillStart StartOfFill(TClientDataSet* d, const std::vector<TSchedule>& items, int startSeq, int startDay) {
  TFillStart s;
  // Carried text overrides both start arguments and the fill begins on day 1. To plan from a
  // chosen day, the row's F_TMPLASTDISPOSEOPTION has to be empty.
  const QString carried = TextOfField(d, "F_TMPLASTDISPOSEOPTION");
  if (!carried.isEmpty()) {
    s.R = TBatchDisposeRule::StrToSchedule(carried);
    s.Continued = true;
  } else if (startSeq == -1) {
    s.R = items.front();
  } else {
    // A sequence number outside the list falls back to the first item but still starts on
    // startDay.
    s.R = startSeq >= 1 && size_t(startSeq) <= items.size() ? items[size_t(startSeq - 1)] : items.front();
    s.FirstDay = startDay;
  }
  return s;
}

// Has the same three-part form as a template item, so StrToSchedule can read it back next month;
// the middle part is the days already worked, or -1 from the fills that do not count days.
void Continuation(TClientDataSet* d, const TSchedule& r, int counter) {
  DisposeF(d, "F_LASTDISPOSEOPTION")->SetAsString(QStringLiteral("%1:%2:%3").arg(r.Schedule).arg(counter).arg(r.Num));
}

// Posts the row, so a fill has to write its days and its continuation before calling this.
void StampFill(TClientDataSet* d, const QString& remark) {
  DisposeF(d, "F_USER")->SetAsString(LoginUserName);
  DisposeF(d, "F_LASTPROCESSDATE")->SetAsDateTime(RoutineNow());
  DisposeF(d, "F_REMARK")->SetAsString(remark);
  d->Post();
}

void EnsureEditing(TClientDataSet* d) {
  if (d->State() != dsEdit && d->State() != dsInsert) d->Edit();
}

}  // namespace

QString DisposeDayField(int aDay) { return QStringLiteral("F_%1").arg(aDay); }

TBatchDisposeRule::TBatchDisposeRule()
    : FCdsWorker(std::make_unique<TClientDataSet>(QStringLiteral("FCdsWorker"))),
      FCdsDispose(std::make_unique<TClientDataSet>(QStringLiteral("FCdsDispose"))),
      FCdsDisposeOption(std::make_unique<TClientDataSet>(QStringLiteral("FCdsDisposeOption"))) {}

// Defaulted here because the header only forward declares TClientDataSet, and unique_ptr needs the
// complete type to delete it.
TBatchDisposeRule::~TBatchDisposeRule() = default;

// "A:2:1" becomes shift A, day value 2, number 1. Parts after the third are ignored; fewer than
// three, or a part that is not a number, raise EConvertError.
TSchedule TBatchDisposeRule::StrToSchedule(const QString& aStr) {
  const QStringList parts = aStr.split(u':');
  if (parts.size() < 3)
    throw EConvertError(QStringLiteral("排班项目格式错误: '%1'").arg(aStr).toStdString());
  TSchedule s;
  s.Schedule = parts[0];
  s.Day = ScheduleInt(parts[1], aStr);
  s.Num = ScheduleInt(parts[2], aStr);
  return s;
}

// c counts the days worked of the current item and g is that item's length; once c exceeds g the
// next item starts with c = 1. With "A:2:1,B:1:2" and carried text "A:1:1", c starts at 1: day 1
// is A (c = 2), day 2 is B (3 > 2), days 3 and 4 are A, day 5 is B. The list is parsed before the
// row is put into edit, so a malformed one leaves the row as it was.
bool TBatchDisposeRule::DisposeWorkersByDay(TClientDataSet* cdsDispose, int StartScheduleSequenceNumber, int StartDay,
                                            const QString& AScheduleList, TDateTime aDateTime, int ScheduleDay) {
  const std::vector<TSchedule> items = ParseItems(AScheduleList);
  const int n = TDateTime::DaysInAMonth(aDateTime.Year(), aDateTime.Month());
  EnsureEditing(cdsDispose);
  TFillStart s = StartOfFill(cdsDispose, items, StartScheduleSequenceNumber, StartDay);
  int c = 0;
  // A continued item resumes at its stored counter. A chosen start item is treated as partly
  // worked: with a length of 5 and 2 days left c starts at 3, so two more days pass before the
  // next item.
  if (s.Continued)
    c = s.R.Day;
  else if (StartScheduleSequenceNumber != -1 && ScheduleDay != -1 && ScheduleDay != s.R.Day)
    c = s.R.Day - ScheduleDay;
  for (int d = s.FirstDay; d <= n; ++d) {
    ++c;
    // The length is looked up by number and shift together. A carried item that the template no
    // longer holds counts as one day long, so the rotation soon returns to the current list.
    int g = 1;
    for (const TSchedule& item : items)
      if (item.Num == s.R.Num && item.Schedule == s.R.Schedule) {
        g = item.Day;
        break;
      }
    if (c > g) {
      s.R = NextItem(items, s.R);
      c = 1;
    }
    WriteDay(cdsDispose, d, s.R.Schedule);
    // Written only when the loop reaches the month's last day, with the counter as it stands after
    // that day.
    if (d == n) Continuation(cdsDispose, s.R, c);
  }
  StampFill(cdsDispose, QStringLiteral(u"自动排班:按天数排"));
  return true;
}

bool TBatchDisposeRule::DisposeWorkersByWeek(TClientDataSet* cdsDispose, int StartScheduleSequenceNumber, int StartDay,
                                             const QString& AScheduleList, TDateTime aDateTime, int) {
  const std::vector<TSchedule> items = ParseItems(AScheduleList);
  const int n = TDateTime::DaysInAMonth(aDateTime.Year(), aDateTime.Month());
  EnsureEditing(cdsDispose);
  TFillStart s = StartOfFill(cdsDispose, items, StartScheduleSequenceNumber, StartDay);
  for (int d = s.FirstDay; d <= n; ++d) {
    const int w = TDateTime::EncodeDate(aDateTime.Year(), aDateTime.Month(), d).DayOfTheWeek();
    // Only the direct successor is compared with the weekday, so the items have to follow each
    // other in weekday order. With "A:1:1,B:4:2" A runs until a day with weekday value 4, then B
    // until one with value 1.
    const TSchedule& next = NextItem(items, s.R);
    if (next.Day == w) s.R = next;
    WriteDay(cdsDispose, d, s.R.Schedule);
    if (d == n) Continuation(cdsDispose, s.R, -1);
  }
  StampFill(cdsDispose, QStringLiteral(u"自动排班:按周几排"));
  return true;
}

bool TBatchDisposeRule::DisposeWorkersByFixup(TClientDataSet* cdsDispose, int StartScheduleSequenceNumber, int StartDay,
                                              const QString& AScheduleList, TDateTime aDateTime) {
  const std::vector<TSchedule> items = ParseItems(AScheduleList);
  const int n = TDateTime::DaysInAMonth(aDateTime.Year(), aDateTime.Month());
  EnsureEditing(cdsDispose);
  TFillStart s = StartOfFill(cdsDispose, items, StartScheduleSequenceNumber, StartDay);
  for (int d = s.FirstDay; d <= n; ++d) {
    // The whole list is searched for each date, so item order does not matter except that the
    // first of two items with the same date wins. With "A:5:1,B:15:2" and B carried over, days 1
    // to 4 are B, 5 to 14 are A and the rest are B.
    for (const TSchedule& item : items)
      if (item.Day == d) {
        s.R = item;
        break;
      }
    WriteDay(cdsDispose, d, s.R.Schedule);
    if (d == n) Continuation(cdsDispose, s.R, -1);
  }
  StampFill(cdsDispose, QStringLiteral(u"自动排班:固定日期"));
  return true;
}

bool TBatchDisposeRule::DisposeByKind(const QString& aKind, TClientDataSet* cdsDispose, int StartScheduleSequenceNumber,
                                      int StartDay, const QString& AScheduleList, TDateTime aDateTime, int ScheduleDay) {
  if (aKind == DisposeByFixedDateKind)
    return DisposeWorkersByFixup(cdsDispose, StartScheduleSequenceNumber, StartDay, AScheduleList, aDateTime);
  if (aKind == DisposeByDayKind)
    return DisposeWorkersByDay(cdsDispose, StartScheduleSequenceNumber, StartDay, AScheduleList, aDateTime, ScheduleDay);
  if (aKind == DisposeByWeekdayKind)
    return DisposeWorkersByWeek(cdsDispose, StartScheduleSequenceNumber, StartDay, AScheduleList, aDateTime, ScheduleDay);
  return false;
}

// Items are numbered in the order they are written, so that the fills,
// which read the number as a list position, find each item's successor.
void TBatchDisposeRule::ScheduleList(TClientDataSet* cdsCurSchedule, TClientDataSet* cdsDisposeOption, TClientDataSet*) {
  QStringList items;
  // Settles a pending edit of an item row first, so that the walk below reads its values.
  cdsCurSchedule->CheckBrowseMode();
  const TBookmark at = cdsCurSchedule->GetBookmark();
  cdsCurSchedule->DisableControls();
  cdsCurSchedule->First();
  while (!cdsCurSchedule->Eof()) {
    const QString shift = TextOfField(cdsCurSchedule, "F_SCHEDULEID");
    if (!shift.isEmpty()) {
      TField* days = DisposeF(cdsCurSchedule, "F_DAYCOUT");
      // Rows without a shift are skipped and take no number, which keeps the numbers free of gaps:
      // A with 2 days, a blank row and B with 1 day give "A:2:1,B:1:2". A null day count is
      // written as 0.
      items << QStringLiteral("%1:%2:%3").arg(shift).arg(days->IsNull() ? 0 : days->AsInteger()).arg(items.size() + 1);
    }
    cdsCurSchedule->Next();
  }
  if (at.IsValid() && cdsCurSchedule->BookmarkValid(at)) cdsCurSchedule->GotoBookmark(at);
  cdsCurSchedule->EnableControls();
  // The template is left in edit state with the new list; posting it is up to the caller.
  EnsureEditing(cdsDisposeOption);
  TField* list = DisposeF(cdsDisposeOption, "F_SCHEDULE");
  if (items.isEmpty())
    list->Clear();
  else
    list->SetAsString(items.join(u','));
}

void TBatchDisposeRule::SetSchedule(const QString& Value, TClientDataSet* cdsCurSchedule, TClientDataSet* cdsSchedule) {
  if (!cdsCurSchedule->Active()) {
    cdsCurSchedule->FieldDefs().Clear();
    cdsCurSchedule->FieldDefs().Add(QStringLiteral("F_SCHEDULEID"), ftString, 10);
    cdsCurSchedule->FieldDefs().Add(QStringLiteral("F_DAYCOUT"), ftInteger);
    cdsCurSchedule->CreateDataSet();
  } else {
    cdsCurSchedule->EmptyDataSet();
  }
  if (Value.isEmpty()) return;
  cdsCurSchedule->DisableControls();
  for (const QString& item : Value.split(u',')) {
    cdsCurSchedule->Append();
    // The sequence number is dropped here, since ScheduleList numbers the rows anew. An item
    // without a colon still yields a row, with both fields null.
    const qsizetype colon = item.indexOf(u':');
    if (colon >= 0) {
      const QString shift = item.left(colon);
      DisposeF(cdsCurSchedule, "F_SCHEDULEID")->SetAsString(shift);
      // A shift that cdsSchedule does not hold, or any shift while that table is closed, keeps its
      // id but gets no day value.
      const bool known = cdsSchedule && cdsSchedule->Active() &&
                         cdsSchedule->Locate(QStringLiteral("F_ID"), Variant(shift));
      if (known) DisposeF(cdsCurSchedule, "F_DAYCOUT")->SetAsInteger(ScheduleInt(item.section(u':', 1, 1), item));
    }
    cdsCurSchedule->Post();
  }
  cdsCurSchedule->First();
  cdsCurSchedule->EnableControls();
}

// ---- The run ----

void TBatchDisposeRule::LoadRunData(const QString& aMonth) {
  FCdsWorker->SetData(TWorkerRuleClient().GetNotDisposeWorker(FShopID, aMonth));
  // Without a worker to roster the run stops here: nothing more is read.
  if (FCdsWorker->IsEmpty()) return;
  FCdsDispose->SetData(TDisposeRuleClient().GetDispose());
  FCdsDisposeOption->SetData(TBatchDisposeOptionRuleClient().GetByShopID(FShopID));
}

void TBatchDisposeRule::AppendMissingRows(TDateTime aMonth) {
  // Temporary ids -1000, -999 and so on tell the new rows apart until SaveRunRows calls
  // AssignAutoIDsByShop.
  int tempID = -1000;
  for (FCdsWorker->First(); !FCdsWorker->Eof(); FCdsWorker->Next()) {
    const QString archive = TextOfField(FCdsWorker.get(), "F_ARCHIVESID");
    // The search also sees rows appended earlier in this loop, so an archive id listed twice among
    // the workers gets one row.
    if (FCdsDispose->Locate(QStringLiteral("F_WORKID"), Variant(archive))) continue;
    FCdsDispose->Append();
    DisposeF(FCdsDispose.get(), "F_ID")->SetAsString(QString::number(tempID++));
    if (!FShopID.isEmpty()) DisposeF(FCdsDispose.get(), "F_SHOPID")->SetAsString(FShopID);
    DisposeF(FCdsDispose.get(), "F_WORKID")->SetAsString(archive);
    // The worker number too, as the roster window shows and keeps it: its
    // first load after a run then has nothing to save again.
    DisposeF(FCdsDispose.get(), "F_WORKERID")->SetAsString(TextOfField(FCdsWorker.get(), "F_ID"));
    DisposeF(FCdsDispose.get(), "F_MONTH")->SetAsDateTime(aMonth);
    FCdsDispose->Post();
  }
}

void TBatchDisposeRule::CarryOverLastMonth(TDateTime aMonth) {
  // One day before the first of the month is the last day of the month before, whose length also
  // names the day field to read: from 1 March in a leap year, days is 29 and the field F_29.
  const TDateTime last = aMonth.IncDay(-1);
  const TDateTime first = TDateTime::EncodeDate(last.Year(), last.Month(), 1);
  const int days = TDateTime::DaysInAMonth(last.Year(), last.Month());
  TClientDataSet before(QStringLiteral("cdsLastMonth"));
  before.SetData(TDisposeRuleClient().GetByLastMonthAndDay(first.toDateString(), QString::number(days), FShopID));
  for (FCdsDispose->First(); !FCdsDispose->Eof(); FCdsDispose->Next()) {
    // A worker without a row last month keeps this row's continuation untouched; if it is empty,
    // the fill starts from the template's first item.
    if (!before.Locate(QStringLiteral("F_WORKID"), Variant(TextOfField(FCdsDispose.get(), "F_WORKID")))) continue;
    FCdsDispose->Edit();
    TField* lastDay = before.FieldByName(DisposeDayField(days));
    TField* carried = DisposeF(&before, "F_LASTDISPOSEOPTION");
    TField* to = DisposeF(FCdsDispose.get(), "F_LASTSCHEDULEID");
    if (lastDay->IsNull()) to->Clear(); else to->SetAsString(lastDay->AsString());
    TField* tmp = DisposeF(FCdsDispose.get(), "F_TMPLASTDISPOSEOPTION");
    if (carried->IsNull()) tmp->Clear(); else tmp->SetAsString(carried->AsString());
    FCdsDispose->Post();
  }
}

void TBatchDisposeRule::ApplyTemplates(TDateTime aDateTime) {
  for (FCdsDispose->First(); !FCdsDispose->Eof(); FCdsDispose->Next()) {
    const QString archive = TextOfField(FCdsDispose.get(), "F_WORKID");
    QString error;
    bool found = false;
    if (!FCdsWorker->Locate(QStringLiteral("F_ARCHIVESID"), Variant(archive))) {
      error = QStringLiteral(u"员工档案号【") + archive + QStringLiteral(u"】不存在");
    } else {
      const QString option = TextOfField(FCdsWorker.get(), "F_DISPOSEOPTIONID");
      // A worker without an assigned template gets the one named DefaultDisposeOptionName. An
      // assigned id that is not among the loaded templates is an error and does not fall back to
      // it.
      found = option.isEmpty()
                  ? FCdsDisposeOption->Locate(QStringLiteral("F_NAME"), Variant(DefaultDisposeOptionName))
                  : FCdsDisposeOption->Locate(QStringLiteral("F_ID"), Variant(option));
      if (!found)
        error = QStringLiteral(u"【工号:") + TextOfField(FCdsWorker.get(), "F_ID") + QStringLiteral(u" - 姓名:") +
                TextOfField(FCdsWorker.get(), "F_NAME") + QStringLiteral(u"】未排班：没有排班模板！");
    }
    FCdsDispose->Edit();
    // A row without a template keeps its failure in F_REMARK and is posted too, so it is saved
    // along with the filled rows.
    if (!found) {
      FErrorMsg += error + u'\r';
      DisposeF(FCdsDispose.get(), "F_REMARK")->SetAsString(QStringLiteral(u"自动排班失败:") + error);
    } else {
      DisposeF(FCdsDispose.get(), "F_REMARK")
          ->SetAsString(QStringLiteral(u"自动排班:") + TextOfField(FCdsDisposeOption.get(), "F_NAME"));
    }
    DisposeF(FCdsDispose.get(), "F_LASTPROCESSDATE")->SetAsDateTime(RoutineNow());
    DisposeF(FCdsDispose.get(), "F_USER")->SetAsString(LoginUserName);
    FCdsDispose->Post();
    // The fill opens and posts the row again and replaces the remark set above with its own; for
    // an unknown kind nothing is filled and the remark with the template's name stays. Sequence -1
    // plans the whole month, so the start day 1 and the 0 have no effect.
    if (found)
      DisposeByKind(TextOfField(FCdsDisposeOption.get(), "F_DISPOSETYPE"), FCdsDispose.get(), -1, 1,
                    TextOfField(FCdsDisposeOption.get(), "F_SCHEDULE"), aDateTime, 0);
  }
}

void TBatchDisposeRule::SaveRunRows() {
  if (FCdsDispose->ChangeCount() == 0) return;
  // The ids have to be final before Delta() is taken, because the delta is what goes to the
  // server.
  AssignAutoIDsByShop(FCdsDispose.get(), DisposeAutoIDTable, 2, FShopID);
  int errors = 0;
  QString message;
  TDisposeRuleClient().Save(FCdsDispose->Delta(), errors, message);
  // The save's message takes the place of the template errors collected so far. The change log is
  // merged only after success.
  if (errors != 0) FErrorMsg = message;
  else FCdsDispose->MergeChangeLog();
}

QString TBatchDisposeRule::ProcessWorkerDispose(const QString& aShopID, TDateTime aDateTime) {
  FErrorMsg.clear();
  FShopID = aShopID;
  // The first of the month serves as the load key, as F_MONTH of new rows and as the base from
  // which CarryOverLastMonth steps back a day.
  const TDateTime month = TDateTime::EncodeDate(aDateTime.Year(), aDateTime.Month(), 1);
  LoadRunData(month.toDateString());
  if (FCdsWorker->IsEmpty()) return FErrorMsg;
  AppendMissingRows(month);
  CarryOverLastMonth(month);
  ApplyTemplates(aDateTime);
  SaveRunRows();
  return FErrorMsg;
}

QString ProcessWorkerDisposeByDate(TDateTime aDateTime) {
  TBatchDisposeRule rule;
  const TDateTime threshold = TDateTime::EncodeDate(2000, 12, 30);
  return rule.ProcessWorkerDispose(CurrentShopID, aDateTime > threshold ? aDateTime : RoutineNow());
}

bool CopyWorkerDispose(const QString& aSourceWorkerID, const QString& aTargetWorkerID) {
  const QString sourceArchive = GetWorkerArchivesID(aSourceWorkerID);
  const QString targetArchive = GetWorkerArchivesID(aTargetWorkerID);
  const TDateTime now = RoutineNow();
  TClientDataSet source(QStringLiteral("cdsSource")), target(QStringLiteral("cdsTarget"));
  source.SetData(TDisposeRuleClient().GetByIDDate(sourceArchive, now));
  target.SetData(TDisposeRuleClient().GetByIDDate(targetArchive, now));
  if (source.IsEmpty()) return false;
  // Drawn only after the source row is known to exist, so a copy that cannot happen uses up no id.
  const QString id = TAutoIDRuleClient().GetNewStringIDByShop(DisposeAutoIDTable, CurrentShopID);
  if (target.IsEmpty()) target.Append(); else target.Edit();
  // Fields are matched by name and those the target lacks are skipped. The row id and both worker
  // keys are set instead of copied, otherwise the row would still belong to the source worker.
  for (TField* f : source.FieldList()) {
    TField* to = target.FindField(f->FieldName());
    if (!to) continue;
    const QString name = f->FieldName().toUpper();
    if (name == QLatin1String("F_ID")) to->SetAsString(id);
    else if (name == QLatin1String("F_WORKID")) to->SetAsString(targetArchive);
    else if (name == QLatin1String("F_WORKERID")) to->SetAsString(aTargetWorkerID);
    else to->SetValue(f->Value());
  }
  // These come after the loop because it has just copied the source's own remark, time and user.
  DisposeF(&target, "F_REMARK")->SetAsString(QStringLiteral(u"复制工号[") + aSourceWorkerID + QStringLiteral(u"]的排班表"));
  DisposeF(&target, "F_LASTPROCESSDATE")->SetAsDateTime(now);
  DisposeF(&target, "F_USER")->SetAsString(LoginUserName);
  target.Post();
  if (target.ChangeCount() == 0) return true;
  int errors = 0;
  QString message;
  TDisposeRuleClient().Save(target.Delta(), errors, message);
  if (errors != 0) {
    AppMessageBox(QStringLiteral(u"保存排班表失败:") + message, AppCaption, MB::ICONINFORMATION);
    return false;
  }
  return true;
}
