/*
 * Reads and writes dataset fields by name, turning missing, null or unparsable values into neutral
 * ones, and skips writes that would change nothing in a saved row. The name-based readers find the
 * field and pass it to the field-based overloads, where the conversion rules sit. Scope objects
 * save a filter, a record number or the clock's time and restore or release it in their
 * destructors, so they must end in reverse order of creation. The clock state is kept per thread.
 */
#include "checkout/checkout_rows.h"

#include "foundation/shared/shared_routines.h"
#include "serverlink/dssm_fields.h"

namespace checkout {

// Walks the target's fields, so a field the source lacks keeps its value. It writes directly,
// without the unchanged-value test that Set applies.
void CopyDataFields(const TClientDataSet* aFrom, TClientDataSet* aTo) {
  for (TField* f : aTo->FieldList()) {
    if (f->FieldKind() != fkData) continue;
    if (const TField* from = aFrom->FindField(f->FieldName())) f->SetAsVariant(from->AsVariant());
  }
}

QString Quoted(const QString& aText) { return QuotedFilterText(aText); }

QString Str(const TClientDataSet* ds, const QString& name) { return Str(ds ? ds->FindField(name) : nullptr); }

QString Str(const TField* f) { return f && !f->IsNull() ? f->AsString() : QString(); }

Currency Money(const TClientDataSet* ds, const QString& name) { return Money(ds ? ds->FindField(name) : nullptr); }

Currency Money(const TField* f) {
  if (!f || f->IsNull()) return Currency();
  // Amounts held in text fields are parsed; text that is no amount counts as zero instead of
  // raising.
  if (f->DataType() == ftString || f->DataType() == ftWideString || f->DataType() == ftMemo) {
    Currency c;
    return Currency::tryParse(f->AsString(), &c) ? c : Currency();
  }
  return f->AsCurrency();
}

int Int(const TClientDataSet* ds, const QString& name) { return Int(ds ? ds->FindField(name) : nullptr); }

int Int(const TField* f) {
  if (!f || f->IsNull()) return 0;
  switch (f->DataType()) {
    case ftString:
    case ftWideString:
    case ftMemo: {
      bool ok = false;
      // Only whole numbers pass: " 12 " gives 12, while "12.5" fails the conversion and gives 0.
      const int v = f->AsString().trimmed().toInt(&ok);
      return ok ? v : 0;
    }
    case ftBoolean:
      return f->AsBoolean() ? 1 : 0;
    default:
      return f->AsInteger();
  }
}

bool IsNull(const TClientDataSet* ds, const QString& name) {
  return IsNull(ds ? ds->FindField(name) : nullptr);
}

bool IsNull(const TField* f) { return !f || f->IsNull(); }

bool HasRow(const TClientDataSet* ds) { return ds && ds->Active() && !ds->IsEmpty(); }

TDateTime When(const TClientDataSet* ds, const QString& name) {
  const TField* f = ds ? ds->FindField(name) : nullptr;
  if (!f || f->IsNull()) return TDateTime();
  if (f->DataType() == ftString || f->DataType() == ftWideString || f->DataType() == ftMemo) {
    TDateTime t;
    return TDateTime::TryStrToDateTime(f->AsString(), &t) ? t : TDateTime();
  }
  return f->AsDateTime();
}

QString TimeText(TDateTime value) { return value.FormatDateTime(QStringLiteral("HH:mm:ss")); }

QString TimeText(const TClientDataSet* ds, const QString& name) {
  const TField* f = ds ? ds->FindField(name) : nullptr;
  if (!f || f->IsNull()) return QString();
  switch (f->DataType()) {
    case ftTime:
    case ftDateTime:
    case ftDate:
      return TimeText(f->AsDateTime());
    default: {
      // Text of eight characters is taken to be HH:mm:ss already and returned as it is. Other
      // lengths are parsed, first as date and time, then as time alone; what neither accepts comes
      // back trimmed.
      const QString text = f->AsString().trimmed();
      TDateTime t;
      // A text such as "9:05" or "2024-05-01 09:05:00" counts by its time.
      if (text.size() != 8 && TDateTime::TryStrToDateTime(text, &t)) return TimeText(t);
      if (text.size() != 8 && TDateTime::TryStrToTime(text, &t)) return TimeText(t);
      return text;
    }
  }
}

// The prefix test also rejects the empty date with a time behind it, such as "1899-12-30
// 08:00:00". The last test works on the number, so it catches a zero date whatever its text looks
// like, and text that does not parse.
bool HasEnd(const TClientDataSet* ds) {
  if (IsNull(ds, QStringLiteral("F_ENDDATETIME"))) return false;
  const QString text = Str(ds, QStringLiteral("F_ENDDATETIME")).trimmed();
  if (text.isEmpty() || text.startsWith(QStringLiteral("1899-12-30"))) return false;
  return When(ds, QStringLiteral("F_ENDDATETIME")).value() != 0;
}

namespace {
// The edited row's field already holds aValue; text fields take null and ""
// as one. Values of other kinds than these count as new.
bool Holds(const TField* f, const Variant& aValue) {
  const TFieldType t = f->DataType();
  if (t == ftString || t == ftWideString || t == ftMemo) {
    const QString now = f->IsNull() ? QString() : f->AsString();
    return aValue.type() == TVarType::String || aValue.isEmptyOrNull()
               ? now == (aValue.isEmptyOrNull() ? QString() : aValue.toString())
               : false;
  }
  if (aValue.isEmptyOrNull() || f->IsNull()) return aValue.isEmptyOrNull() && f->IsNull();
  const TVarType v = aValue.type();
  const bool whole = v == TVarType::Integer || v == TVarType::Int64;
  switch (t) {
    case ftSmallint:
    case ftInteger:
    case ftLargeint:
    case ftAutoInc:
      return whole && f->AsLargeInt() == aValue.toInt64();
    case ftCurrency:
    case ftBCD:
      return (whole || v == TVarType::Currency) && f->AsCurrency() == aValue.toCurrency();
    case ftFloat:
      return (whole || v == TVarType::Double) && f->AsFloat() == aValue.toDouble();
    case ftBoolean:
      return v == TVarType::Boolean && f->AsBoolean() == aValue.toBool();
    default:
      return false;
  }
}

// A saved row's field written with the value it holds stays unchanged, so
// a recalculation that arrives at the same bill leaves no change to save.
// A write that runs handlers is made.
bool Unchanged(const TField* f, const Variant& aValue) {
  // Only dsEdit qualifies, so in a row being inserted every value is written, even one equal to
  // what the field shows.
  return f->DataSet()->State() == dsEdit && !f->OnChange && !f->OnValidate && Holds(f, aValue);
}
void Write(TField* f, const Variant& aValue) {
  if (!Unchanged(f, aValue)) f->SetAsVariant(aValue);
}
}  // namespace

void Set(TClientDataSet* ds, const QString& name, const Variant& value) { Write(ds->FieldByName(name), value); }

void SetMoney(TClientDataSet* ds, const QString& name, Currency value) {
  TField* f = ds->FieldByName(name);
  if (!Unchanged(f, Variant(value))) f->SetAsCurrency(value);
}

void SetIfHas(TClientDataSet* ds, const QString& name, const Variant& value) {
  if (TField* f = ds->FindField(name)) Write(f, value);
}

void EnsureEdit(TClientDataSet* ds) {
  if (ds->State() != dsEdit && ds->State() != dsInsert) ds->Edit();
}

void PostIfEditing(TClientDataSet* ds) {
  if (ds->State() == dsEdit || ds->State() == dsInsert) ds->Post();
}

TFilterScope::TFilterScope(TClientDataSet* ds, const QString& filter)
    : FDataSet(ds), FFilter(ds->Filter()), FFiltered(ds->Filtered()) {
  SetFilterOn(ds, filter);
}

// Puts back the on/off state separately from the text, so a filter that was set but switched off
// stays off. Change leaves the saved pair alone, so this returns to the filter from before the
// scope, however often it was changed.
TFilterScope::~TFilterScope() {
  try {
    FDataSet->SetFiltered(false);
    FDataSet->SetFilter(FFilter);
    FDataSet->SetFiltered(FFiltered);
  } catch (...) {
    // The old filter compiled before; a dataset reloaded meanwhile may lack
    // its fields, and is then left unfiltered.
    FDataSet->SetFiltered(false);
  }
}

void TFilterScope::Change(const QString& filter) { SetFilterOn(FDataSet, filter); }

void SetFilterOn(TClientDataSet* ds, const QString& filter) {
  // Switched off first, so the new text is set while no filter is active.
  ds->SetFiltered(false);
  ds->SetFilter(filter);
  ds->SetFiltered(!filter.isEmpty());
}

void ClearFilter(TClientDataSet* ds) {
  ds->SetFiltered(false);
  ds->SetFilter(QString());
}

TRecNoKeeper::~TRecNoKeeper() {
  if (!FDataSet || !FDataSet->Active() || FRecNo <= 0 || FDataSet->IsEmpty()) return;
  try {
    // Goes back to a position, not to a particular row: after deletions, record 5 of a view now
    // holding 3 rows becomes record 3. Exceptions are swallowed because one leaving a destructor
    // would end the program.
    FDataSet->SetRecNo(std::min(FRecNo, FDataSet->RecordCount()));
  } catch (...) {
  }
}

// Collecting the bookmarks first lets a caller edit rows without the walk depending on the
// changing view. The cursor is left at the end, so a caller that needs its position must keep it.
std::vector<TBookmark> Rows(TClientDataSet* ds) {
  std::vector<TBookmark> out;
  if (!ds->Active()) return out;
  out.reserve(size_t(ds->RecordCount()));
  for (ds->First(); !ds->Eof(); ds->Next()) out.push_back(ds->GetBookmark());
  return out;
}

bool LocateText(TClientDataSet* ds, const QString& field, const QString& value) {
  if (!ds || !ds->Active() || !ds->FindField(field)) return false;
  return ds->Locate(field, Variant(value));
}

QStringList CommaItems(const QString& aList) {
  // Splitting an empty text would give one empty item, hence the early return. Empty items between
  // commas are kept: "a,,b" gives three.
  if (aList.isEmpty()) return {};
  return aList.split(QLatin1Char(','));
}

// Reads rows by number instead of stepping through them. A line with receivable 100, gathering 80
// and ticket 30 adds 100 to Receivable, 20 to Rebate, 50 to Gathering and 30 to Ticket, so the
// last three add up to the first. A missing field or null counts as zero.
TLineTotals LineTotals(TClientDataSet* ds) {
  TLineTotals t;
  if (!ds || !ds->Active() || ds->IsEmpty()) return t;
  t.HasRows = true;
  const TField* rec = ds->FindField(QStringLiteral("F_RECEIVABLESUM"));
  const TField* gat = ds->FindField(QStringLiteral("F_GATHERINGSUM"));
  const TField* tic = ds->FindField(QStringLiteral("F_TICKETMONEY"));
  const int n = ds->RecordCount();
  auto at = [&](const TField* f, int row) {
    if (!f) return Currency();
    const Variant v = ds->ValueAt(row, f->Index());
    return v.isNull() ? Currency() : v.toCurrency();
  };
  for (int r = 0; r < n; ++r) {
    const Currency rv = at(rec, r), gv = at(gat, r), tv = at(tic, r);
    t.Receivable += rv;
    t.Rebate += rv - gv;
    t.Gathering += gv - tv;
    t.Ticket += tv;
  }
  return t;
}

namespace {
struct THeldNow {
  int Depth = 0;
  bool Read = false;
  TDateTime Time;
};
// One state per thread, so a recalculation on one thread does not freeze the time for another.
thread_local THeldNow HeldNow;
}  // namespace

TDateTime Now() {
  THeldNow& h = HeldNow;
  // Outside a scope each call reads the clock afresh; inside, the first call fixes the time.
  if (h.Depth == 0) return RoutineNow();
  if (!h.Read) {
    h.Time = RoutineNow();
    h.Read = true;
  }
  return h.Time;
}

TRecalcClock::TRecalcClock() { ++HeldNow.Depth; }

TRecalcClock::~TRecalcClock() {
  // Only the end of the outermost scope drops the held time; an inner one going from depth 2 to 1
  // keeps it for the steps that follow. A scope must end on the thread that began it, since the
  // depth is counted per thread.
  if (--HeldNow.Depth == 0) HeldNow.Read = false;
}

}  // namespace checkout
