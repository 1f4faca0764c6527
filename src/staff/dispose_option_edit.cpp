/*
 * Edits a shop's roster templates and previews the month one would produce. The current template's
 * list text is unpacked by ShowItems into item rows and packed again by RebuildList after each
 * added or removed item, before a save and before a preview. Shifts have to be loaded before
 * templates, since unpacking gives a day value only to shifts it can find. Changes collect in the
 * template dataset until Save sends them, while the preview fills a separate one-row dataset that
 * is not saved.
 */
#include "staff/dispose_option_edit.h"

#include <QStringList>

#include "foundation/app_info.h"
#include "foundation/shared/assign_auto_ids.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/staff/batch_dispose_option_rule_client.h"
#include "proxies/staff/schedule_rule_client.h"
#include "staff/batch_dispose_rule.h"

namespace {

constexpr int TemplateAutoIDTable = 86;

QString OptionText(const TClientDataSet& d, const char* name) {
  TField* f = d.FindField(QString::fromLatin1(name));
  return f && !f->IsNull() ? f->AsString() : QString();
}

}  // namespace

// The item rows get their fields from SetSchedule when first shown, and the preview row gets its
// own on the first Preview.
TDisposeOptionEdit::TDisposeOptionEdit()
    : FDisposeOption(std::make_unique<TClientDataSet>(QStringLiteral("cdsDisposeOption"))),
      FCurSchedule(std::make_unique<TClientDataSet>(QStringLiteral("cdsCurSchedule"))),
      FSchedule(std::make_unique<TClientDataSet>(QStringLiteral("cdsSchedule"))),
      FDispose(std::make_unique<TClientDataSet>(QStringLiteral("cdsDispose"))) {}

TDisposeOptionEdit::~TDisposeOptionEdit() = default;

void TDisposeOptionEdit::LoadSchedules(const QString& aShopID) {
  FSchedule->SetData(TScheduleRuleClient().GetAll(aShopID));
}

void TDisposeOptionEdit::LoadTemplates(const QString& aShops) {
  FDisposeOption->SetData(TBatchDisposeOptionRuleClient().GetByShopID(aShops));
  for (const char* f : {"F_DISPOSETYPE", "F_SCHEDULE", "F_ID"})
    FDisposeOption->FieldByName(QString::fromLatin1(f))->Required = true;
  // An unknown kind is turned into the by-day kind, while an empty one is left alone. The edits
  // stay in the change log, so the next Save sends them as well.
  for (FDisposeOption->First(); !FDisposeOption->Eof(); FDisposeOption->Next()) {
    const QString kind = OptionText(*FDisposeOption, "F_DISPOSETYPE");
    if (kind.isEmpty() || kind == DisposeByDayKind || kind == DisposeByFixedDateKind || kind == DisposeByWeekdayKind)
      continue;
    FDisposeOption->Edit();
    FDisposeOption->FieldByName(QStringLiteral("F_DISPOSETYPE"))->SetAsString(DisposeByDayKind);
    FDisposeOption->Post();
  }
  FDisposeOption->First();
  ShowItems();
}

// Has to follow every change of the current template, or RebuildList would write the previous
// template's items into the new one. Without a template the rows are emptied.
void TDisposeOptionEdit::ShowItems() {
  TBatchDisposeRule::SetSchedule(FDisposeOption->IsEmpty() ? QString() : OptionText(*FDisposeOption, "F_SCHEDULE"),
                                 FCurSchedule.get(), FSchedule.get());
}

// Leaves the template in edit state, which Save settles and Delete takes as something to cancel.
void TDisposeOptionEdit::RebuildList() {
  if (FDisposeOption->IsEmpty()) return;
  TBatchDisposeRule::ScheduleList(FCurSchedule.get(), FDisposeOption.get(), FSchedule.get());
}

void TDisposeOptionEdit::Append() {
  FDisposeOption->CheckBrowseMode();
  FDisposeOption->Append();
  // A temporary id, there until Save calls AssignAutoIDsByShop.
  FDisposeOption->FieldByName(QStringLiteral("F_ID"))->SetAsString(QString::number(FTmpAutoID++));
  FDisposeOption->FieldByName(QStringLiteral("F_DISPOSETYPE"))->SetAsString(DisposeByDayKind);
  if (!CurrentShopID.isEmpty()) FDisposeOption->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
  ShowItems();
}

void TDisposeOptionEdit::Delete() {
  // With a change pending, this only undoes it: after AddItem on a posted template the first call
  // drops the added item, and ShowItems brings back the rows of the stored list. A template still
  // being inserted disappears altogether.
  if (FDisposeOption->State() == dsEdit || FDisposeOption->State() == dsInsert)
    FDisposeOption->Cancel();
  else if (!FDisposeOption->IsEmpty())
    FDisposeOption->Delete();
  ShowItems();
}

void TDisposeOptionEdit::AddItem(const QString& aShiftName) {
  if (aShiftName.isEmpty() || FDisposeOption->IsEmpty()) return;
  // The shift arrives by name but is stored by id; a name not among the loaded shifts adds
  // nothing.
  const Variant id = FSchedule->Lookup(QStringLiteral("F_NAME"), Variant(aShiftName), QStringLiteral("F_ID"));
  if (id.isEmptyOrNull()) return;
  FCurSchedule->CheckBrowseMode();
  FCurSchedule->DisableControls();
  FCurSchedule->Append();
  FCurSchedule->FieldByName(QStringLiteral("F_SCHEDULEID"))->SetAsString(id.toString());
  FCurSchedule->FieldByName(QStringLiteral("F_DAYCOUT"))->SetAsInteger(1);
  FCurSchedule->Post();
  FCurSchedule->EnableControls();
  RebuildList();
}

void TDisposeOptionEdit::RemoveItem() {
  if (FCurSchedule->IsEmpty()) return;
  FCurSchedule->Delete();
  // Rebuilding closes the gap in the numbers, on which the fills' step to the next item depends:
  // "A:2:1,B:1:2,C:3:3" without B becomes "A:2:1,C:3:2".
  RebuildList();
}

QString TDisposeOptionEdit::Save() {
  FCurSchedule->CheckBrowseMode();
  // Edited day values reach the list before the save.
  if (FDisposeOption->State() != dsInactive && !FDisposeOption->IsEmpty()) RebuildList();
  FDisposeOption->CheckBrowseMode();
  if (FDisposeOption->ChangeCount() == 0) return QString();
  AssignAutoIDsByShop(FDisposeOption.get(), TemplateAutoIDTable, 2, CurrentShopID);
  int errors = 0;
  QString message;
  TBatchDisposeOptionRuleClient().Save(FDisposeOption->Delta(), errors, message);
  // After a failure the change log is kept, so another Save sends the same changes again.
  if (errors != 0) return QStringLiteral(u"保存错误:") + message;
  FDisposeOption->MergeChangeLog();
  return QString();
}

void TDisposeOptionEdit::Preview(int aStartDay, int aStartItem) {
  const TDateTime now = RoutineNow();
  // Built once with all 31 day fields so that it fits any month. The other fields include those
  // the fills write; a fill that writes a further field needs it added here too.
  if (!FDispose->Active()) {
    for (const char* f : {"F_ID", "F_WORKID", "F_LASTSCHEDULEID", "F_LASTDISPOSEOPTION", "F_TMPLASTDISPOSEOPTION",
                          "F_REMARK", "F_USER"})
      FDispose->FieldDefs().Add(QString::fromLatin1(f), ftString, 200);
    for (int d = 1; d <= 31; ++d) FDispose->FieldDefs().Add(DisposeDayField(d), ftString, 10);
    FDispose->FieldDefs().Add(QStringLiteral("F_MONTH"), ftDateTime);
    FDispose->FieldDefs().Add(QStringLiteral("F_LASTPROCESSDATE"), ftDateTime);
    FDispose->CreateDataSet();
    FDispose->Append();
    FDispose->FieldByName(QStringLiteral("F_ID"))->SetAsString(QStringLiteral("001"));
    FDispose->FieldByName(QStringLiteral("F_WORKID"))->SetAsString(QStringLiteral("001"));
    FDispose->FieldByName(QStringLiteral("F_MONTH"))->SetAsDateTime(now);
    FDispose->Post();
  }
  // The fills write only from the start day on, so days left from an earlier preview would remain:
  // with start day 10, days 1 to 9 have to come out blank.
  FDispose->Edit();
  for (int d = 1; d <= TDateTime::DaysInAMonth(now.Year(), now.Month()); ++d)
    FDispose->FieldByName(DisposeDayField(d))->Clear();
  FDispose->Post();
  // Brings unsaved item edits into the list before it is read. A template without items gives an
  // empty list, for which the fill raises EConvertError.
  RebuildList();
  const QString list = OptionText(*FDisposeOption, "F_SCHEDULE");
  const QString kind = OptionText(*FDisposeOption, "F_DISPOSETYPE");
  // The fills take the item before the day, the reverse of this method's parameters. Both take
  // effect because the preview row's F_TMPLASTDISPOSEOPTION is never filled; the -1 below gives
  // the start item its full length. An empty kind ends in the weekday fill.
  if (kind == DisposeByFixedDateKind)
    TBatchDisposeRule::DisposeWorkersByFixup(FDispose.get(), aStartItem, aStartDay, list, now);
  else if (kind == DisposeByDayKind)
    TBatchDisposeRule::DisposeWorkersByDay(FDispose.get(), aStartItem, aStartDay, list, now, -1);
  else
    TBatchDisposeRule::DisposeWorkersByWeek(FDispose.get(), aStartItem, aStartDay, list, now, -1);
}

QString TDisposeOptionEdit::ShiftName(const QString& aShiftID) const {
  if (aShiftID.isEmpty() || !FSchedule->Active()) return aShiftID;
  const Variant name = FSchedule->Lookup(QStringLiteral("F_ID"), Variant(aShiftID), QStringLiteral("F_NAME"));
  return name.isEmptyOrNull() ? aShiftID : name.toString();
}

// "1:2:1,2:1:2" with shifts named Early and Late reads "Early:2,Late:1". Unlike ShiftName, which
// falls back to the id, this leaves out items whose shift is not found.
QString TDisposeOptionEdit::ScheduleText(const QString& aList) const {
  QStringList out;
  for (const QString& item : aList.split(u',', Qt::SkipEmptyParts)) {
    const QString id = item.section(u':', 0, 0);
    const Variant name = FSchedule->Active()
                             ? FSchedule->Lookup(QStringLiteral("F_ID"), Variant(id), QStringLiteral("F_NAME"))
                             : Variant();
    if (!name.isEmptyOrNull()) out << name.toString() + u':' + item.section(u':', 1, 1);
  }
  return out.join(u',');
}

QString TDisposeOptionEdit::PreviewShift(int aDay) const {
  if (!FDispose->Active() || FDispose->IsEmpty()) return QString();
  TField* f = FDispose->FieldByName(DisposeDayField(aDay));
  // Rest days and days before the start day are both null in the preview row, so both show as "".
  return f->IsNull() ? QString() : ShiftName(f->AsString());
}
