/*
 * Works out service figures and readable texts for the rows of the staff list, then narrows the
 * list by leaver state, service anniversary and birthday. SetUpWorkerList has to run first,
 * because the filter of ApplyWorkerFilter reads the F_ISYEAR value that its calculation handler
 * stores. The date functions take their dates as arguments and touch no shared state; the handler
 * supplies today's date and looks into the shared leave list. Birthdays are tested in the solar
 * and the lunar calendar, each against its own range.
 */
#include "staff/worker_browse.h"

#include <cmath>
#include <tuple>

#include "foundation/lunar_calendar.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "serverlink/cds_dssm.h"

// The match is exact, so the id has to be trimmed first, as ApplyWorkerFilter does.
bool IsWorkerPlaceholder(const QString& aID) {
  return aID == QStringLiteral(u"男") || aID == QStringLiteral(u"女") || aID == QStringLiteral(u"随意");
}

// Without a valid start date the two counts stay empty and IsYear stays false. WorkingYear runs to
// today even for a leaver, while WorkerDays stops at the leaving date. Started 2020-03-15 and
// today 2023-03-10: 1090 days / 365.25 = 2.98, so WorkingYear is 2, yet IsYear is already true
// because it compares months and ignores the day.
TWorkerFigures WorkerFiguresOf(const QDate& aStart, const QDate& aDimission, const QDate& aToday) {
  TWorkerFigures out;
  if (!aStart.isValid()) return out;
  out.WorkingYear = int(std::floor(double(aStart.daysTo(aToday)) / 365.25));
  out.WorkerDays = int(aStart.daysTo(aDimission.isValid() ? aDimission : aToday));
  out.IsYear = aToday.year() - aStart.year() >= 1 && aStart.month() == aToday.month();
  return out;
}

// A range may cross New Year. Born 1990-01-05 with the range 2023-12-20 to 2024-01-10: 2023-01-05
// falls before the start, so 2024-01-05 is tested and lies inside.
bool BirthdayInRange(const QDate& aBorn, const QDate& aStart, const QDate& aEnd) {
  if (!aBorn.isValid() || !aStart.isValid()) return false;
  // By months, so that 29 February becomes 28 February in a common year.
  QDate d = aBorn.addMonths(12 * (aStart.year() - aBorn.year()));
  // Counted again from aBorn instead of adding a year to d, which may have lost its 29th: born
  // 1992-02-29 with a start of 2023-03-10 gives 2023-02-28 first, then 2024-02-29.
  if (d < aStart) d = aBorn.addMonths(12 * (aStart.year() + 1 - aBorn.year()));
  return d >= aStart && d <= aEnd;
}

// A lunar second month can have 30 days, and such a day makes no valid QDate; that is one case for
// the fallback.
QDate LunarBound(const QDate& aSolar) {
  int y = 0, m = 0, d = 0;
  SolarToLunar(aSolar, y, m, d);
  const QDate out(y, m, d);
  return out.isValid() ? out : QDate(2009, 2, 28);
}

// The switched-on conditions must all hold, but for the birthday one calendar is enough. An
// unknown birth date fails its own calendar only.
bool TWorkerBrowseFilter::Passes(const QString& aState, bool aIsYear, const QDate& aBorn,
                                 const QDate& aLunarBorn) const {
  if (HideLeavers && aState == QStringLiteral(u"离职")) return false;
  if (YearOnly && !aIsYear) return false;
  if (Birthday && !BirthdayInRange(aBorn, Start, End) && !BirthdayInRange(aLunarBorn, LunarStart, LunarEnd))
    return false;
  return true;
}

namespace {

// A missing field and a null value both become an invalid date, which the functions above treat as
// unknown.
QDate WorkerDateOf(const TClientDataSet& d, const char* name) {
  TField* f = d.FindField(QString::fromLatin1(name));
  return f && !f->IsNull() ? f->AsDateTime().toQDate() : QDate();
}

}  // namespace

void SetUpWorkerList(TClientDataSet& aList) {
  aList.AddField(QStringLiteral("F_WORKINGYEAR"), ftInteger, 0, fkCalculated);
  aList.AddField(QStringLiteral("F_WORKERDAYS"), ftInteger, 0, fkCalculated);
  aList.AddField(QStringLiteral("F_ISYEAR"), ftInteger, 0, fkCalculated);
  aList.AddField(QStringLiteral("F_ISYEARTEXT"), ftString, 2, fkCalculated);
  for (const char* f : {"F_DEDUCTTEXT", "F_NAMEDEDUCTTEXT"}) aList.AddField(QString::fromLatin1(f), ftString, 20, fkCalculated);
  for (const char* f : {"F_ISARCHIVESTEXT", "F_ISCONTRACTTEXT", "F_ISRECOMMENDTEXT"})
    aList.AddField(QString::fromLatin1(f), ftString, 2, fkCalculated);
  for (const char* f : {"F_LEAVEDAYCOUNT", "F_WORKERDAYSBYLEAVE"})
    aList.AddField(QString::fromLatin1(f), ftFloat, 0, fkCalculated)->DisplayFormat = QStringLiteral("0.0");
  // The handler captures nothing, so it can run long after this function has returned.
  aList.OnCalcFields = [](TClientDataSet* d) {
    const TWorkerFigures f = WorkerFiguresOf(WorkerDateOf(*d, "F_STARTWORKINGDATE"), WorkerDateOf(*d, "F_DIMISSIONDATE"),
                                             RoutineNow().toQDate());
    // An unknown figure is not written, so it is not mistaken for 0.
    if (f.WorkingYear) d->FieldByName(QStringLiteral("F_WORKINGYEAR"))->SetAsInteger(*f.WorkingYear);
    if (f.WorkerDays) d->FieldByName(QStringLiteral("F_WORKERDAYS"))->SetAsInteger(*f.WorkerDays);
    // Leave days of the shared leave list, by worker number.
    TClientDataSet* leave = CdsDSSM ? CdsDSSM->cdsVLeave() : nullptr;
    // Stays 0 when the leave list is absent or closed or has no row for the worker; the days after
    // leave then equal the plain days.
    double days = 0;
    if (leave && leave->Active()) {
      const Variant v = leave->Lookup(QStringLiteral("F_WORKERID"), d->FieldByName(QStringLiteral("F_ID"))->AsVariant(),
                                      QStringLiteral("F_DAYCONT"));
      if (!v.isEmptyOrNull()) {
        days = v.toDouble();
        d->FieldByName(QStringLiteral("F_LEAVEDAYCOUNT"))->SetAsFloat(days);
      }
    }
    // 100 days of service with 2.5 days of leave give 97.5.
    if (f.WorkerDays) d->FieldByName(QStringLiteral("F_WORKERDAYSBYLEAVE"))->SetAsFloat(*f.WorkerDays - days);
    d->FieldByName(QStringLiteral("F_ISYEAR"))->SetAsInteger(f.IsYear ? 1 : 0);
    d->FieldByName(QStringLiteral("F_ISYEARTEXT"))->SetAsString(f.IsYear ? QStringLiteral(u"是") : QStringLiteral(u"否"));
    // A coefficient shows with its kind; the yes/no fields show a tick for 1.
    for (auto [to, value, kind] : {std::tuple{"F_DEDUCTTEXT", "F_DEDUCTQUOTIETY", "F_DEDUCTQUOTIETYTYPE"},
                                   std::tuple{"F_NAMEDEDUCTTEXT", "F_NAMEDEDUCTQUOTIETY", "F_NAMEDEDUCTQUOTIETYTYPE"}}) {
      // The source fields are optional: without the value no text is set, and without the kind the
      // value stands alone.
      TField *v = d->FindField(QString::fromLatin1(value)), *k = d->FindField(QString::fromLatin1(kind));
      if (v && !v->IsNull())
        d->FieldByName(QString::fromLatin1(to))->SetAsString(v->AsString() + (k && !k->IsNull() ? k->AsString() : QString()));
    }
    for (auto [to, from] : {std::pair{"F_ISARCHIVESTEXT", "F_ISARCHIVES"}, std::pair{"F_ISCONTRACTTEXT", "F_ISCONTRACT"},
                            std::pair{"F_ISRECOMMENDTEXT", "F_ISRECOMMEND"}}) {
      TField* v = d->FindField(QString::fromLatin1(from));
      if (v && !v->IsNull() && v->AsInteger() == 1) d->FieldByName(QString::fromLatin1(to))->SetAsString(QStringLiteral(u"√"));
    }
  };
}

void ApplyWorkerFilter(TClientDataSet& aList, const TWorkerBrowseFilter& aFilter) {
  // Switched off first, so that the search for placeholders also sees rows hidden by an earlier
  // filter.
  aList.SetFiltered(false);
  if (!aList.Active()) return;
  aList.First();
  bool dropped = false;
  while (!aList.Eof()) {
    if (IsWorkerPlaceholder(aList.FieldByName(QStringLiteral("F_ID"))->AsString().trimmed())) {
      // Deleting brings the next row under the cursor; a Next here would skip it.
      aList.Delete();
      dropped = true;
    } else {
      aList.Next();
    }
  }
  // Takes the deletions out of the change log, so that a later delta does not carry them. Other
  // pending changes of the list are merged as well.
  if (dropped) aList.MergeChangeLog();
  // The filter is captured by value because the handler outlives the caller's object.
  aList.OnFilterRecord = [aFilter](TClientDataSet* d, bool& accept) {
    TField* state = d->FindField(QStringLiteral("F_STATE"));
    // A null state is passed as empty text, so such a worker is not hidden as a leaver.
    accept = aFilter.Passes(state && !state->IsNull() ? state->AsString() : QString(),
                            d->FieldByName(QStringLiteral("F_ISYEAR"))->AsInteger() == 1,
                            WorkerDateOf(*d, "F_BORNDATE"), WorkerDateOf(*d, "F_LUNARYBORNDATE"));
  };
  aList.SetFiltered(true);
  aList.First();
}
