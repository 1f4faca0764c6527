/*
 * Keeps a table of rows in a column store and gives a dataset its cursor, field access, editing
 * with a change log, index, filter, lookups, aggregates and packets. Rows are slots of a
 * TRecordStore; the view is the list of slots that pass the status and row filters, in index
 * order, and the cursor is a position in that list. A packet is read into a new store first, then
 * openOn() binds fields to columns and builds the view. Edits collect in a buffer until Post()
 * writes them to the store, places the row and calls touch(), which brings the other cursors on
 * that store up to date. Calculated and lookup values are cached for one row and recomputed when
 * the row, the edit buffer or the process-wide change stamp moves.
 */
#include "platform/client_data_set.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

#include "platform/data_packet.h"
#include "platform/data_set_impl.h"
#include "platform/data_stamp.h"
#include "platform/packet_codec.h"
#include "platform/three_way.h"

using packet_codec::Cell;
using packet_codec::Storage;

namespace {
// Counts data changes over the datasets of the process. Cached calculated values are kept with the
// count they were made at, so a lookup field notices a change in the dataset it looks into, not
// only in its own.
std::atomic<uint64_t> changeStamp{1};

// Splits a list of names at the semicolons, trims the parts and drops blank ones: " A ; ;B" gives
// A and B. An empty text gives an empty list, which resolveKeys() turns into no sort keys.
QStringList splitNames(const QString& names) {
  // One name as it stands: the common case, without splitting.
  if (!names.isEmpty() && !names.contains(QLatin1Char(';')) && !names.front().isSpace() && !names.back().isSpace())
    return {names};
  QStringList out;
  for (const QString& p : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const QString t = p.trimmed();
    if (!t.isEmpty()) out << t;
  }
  return out;
}

// Compares whole names, ignoring case: "AB;C" contains "c" but not "A", which a plain substring
// search would find.
bool containsName(const QString& list, const QString& name) {
  for (const QString& n : splitNames(list))
    if (n.compare(name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

using three_way::order;

bool isText(TFieldType t) { return t == ftString || t == ftWideString || t == ftMemo; }

// Order of two values of any kind: nulls first, texts as texts, other kinds as numbers.
int compareVariants(const Variant& a, const Variant& b, bool ci, bool partial) {
  // Two nulls are equal here, so rows without a value fall together in a sort.
  const bool na = a.isEmptyOrNull(), nb = b.isEmptyOrNull();
  if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
  // One text operand is enough to compare both as texts, so "10" comes before 9.
  if (a.type() == TVarType::String || b.type() == TVarType::String) {
    QString x = a.toString();
    const QString y = b.toString();
    // Only the row's value is cut to the length of the key: "Smith" against "Sm" becomes equal,
    // while "S" against "Sm" stays smaller.
    if (partial && x.size() > y.size()) x.truncate(y.size());
    const int c = x.compare(y, ci ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  try {
    // Whole numbers and money are compared as Currency, without the rounding that a detour through
    // double could bring.
    if ((a.type() == TVarType::Currency || a.type() == TVarType::Integer || a.type() == TVarType::Int64) &&
        (b.type() == TVarType::Currency || b.type() == TVarType::Integer || b.type() == TVarType::Int64))
      return order(a.toCurrency(), b.toCurrency());
    if (a.type() == TVarType::Bytes || b.type() == TVarType::Bytes) return order(a.toBytes(), b.toBytes());
    if (a.type() == TVarType::DateTime || b.type() == TVarType::DateTime)
      return order(a.toDateTime().value(), b.toDateTime().value());
    return order(a.toDouble(), b.toDouble());
  } catch (const std::exception&) {
    // A value that cannot be converted to the other's kind still needs an order, so the comparison
    // falls back on the texts.
    return order(a.toString(), b.toString());
  }
}

// Sends a value through the storage cell of the field type and back, so that a calculated value or
// a default has the same type and precision as one read from a column.
Variant canonical(TFieldType type, const Variant& v) {
  return packet_codec::VariantFromCell(type, packet_codec::CellFromVariant(type, v));
}
}  // namespace

uint64_t DataSetChangeStamp() { return changeStamp.load(std::memory_order_relaxed); }
// Relaxed order is enough: the number is only compared with an earlier one, and no other data is
// published through it.
void TouchDataSetChangeStamp() { changeStamp.fetch_add(1, std::memory_order_relaxed); }

namespace {
[[noreturn]] void fail(const TClientDataSet* ds, const QString& message) {
  // Puts the dataset's name, when it has one, in front of the message, so that an error tells
  // which of several datasets raised it.
  throw EDatabaseError(ds->Name.isEmpty() ? message : ds->Name + QStringLiteral(": ") + message);
}
[[noreturn]] void fieldNotFound(const TClientDataSet* ds, const QString& name) {
  fail(ds, QStringLiteral("Field '%1' not found").arg(name));
}

// Storage group of a type for binding fields to columns of another type.
int groupOf(TFieldType t) {
  // Types with the same number may stand for one another. A ftDateTime field takes a ftDate column
  // (2 and 2) and a ftBCD field a ftFloat one (5 and 5), but a ftString field refuses a ftBCD
  // column (4 and 5).
  switch (t) {
    case ftBoolean:
      return 1;
    case ftDate:
    case ftTime:
    case ftDateTime:
      return 2;
    case ftBlob:
      return 3;
    case ftString:
    case ftWideString:
    case ftMemo:
      return 4;
    case ftDataSet:
      return 6;  // binds to no column
    default:
      return 5;  // numbers
  }
}

// Reads a packet straight into a new store, converting columns to the
// types of the dataset's persistent fields.
class LoadSink : public packet_codec::Sink {
 public:
  // The sink works on a store that the dataset does not use yet, so an exception halfway leaves
  // the dataset's present rows alone. Per row the calls must come as BeginValues(), its Value()
  // calls, perhaps a second such set, then EndRow().
  LoadSink(const TClientDataSet* q, TRecordStore& st) : q(q), st(st) {}

  void Fields(std::vector<TPacketField> fields) override {
    // The persistent data fields by their case-folded names, the last of a
    // name winning; the dynamic ones belong to the data being replaced.
    const auto bound = [](const TField* x) { return x->FieldKind() == fkData && TDataSetAccess::IsPersistent(x); };
    QHash<QString, TField*> byFolded;
    for (TField* x : q->FieldList())
      if (bound(x)) byFolded.insert(x->FieldName().toCaseFolded(), x);
    for (const TPacketField& f : fields) {
      TField* pf = byFolded.value(f.Name.toCaseFolded(), nullptr);
      // Full case folding can make two names meet that the case-insensitive comparison keeps
      // apart. A hit is therefore confirmed with the comparison, and if that fails the fields are
      // searched one by one, again with the last match winning.
      if (pf && pf->FieldName().compare(f.Name, Qt::CaseInsensitive) != 0) {
        pf = nullptr;
        for (TField* x : q->FieldList())
          if (bound(x) && x->FieldName().compare(f.Name, Qt::CaseInsensitive) == 0) pf = x;
      }
      TPacketField meta = f;
      // The column is created with the field's type, not the packet's, as long as both are in the
      // same group. Value() then converts cell by cell.
      if (pf && pf->DataType() != f.DataType) {
        if (groupOf(pf->DataType()) != groupOf(f.DataType))
          fail(q, QStringLiteral("Type mismatch for field '%1', expecting: %2 actual: %3")
                      .arg(pf->FieldName(), FieldTypeName(pf->DataType()), FieldTypeName(f.DataType)));
        meta.DataType = pf->DataType();
        // Only ftBCD carries scale and precision here; for another type the packet's numbers would
        // describe a type the column no longer has. In the same way the size is kept for texts
        // alone.
        if (meta.DataType == ftBCD) {
          meta.Scale = pf->Scale();
          meta.Precision = pf->Precision();
        } else {
          meta.Scale = meta.Precision = 0;
        }
        if (!isText(meta.DataType)) meta.Size = 0;
      }
      // Both lists grow in step with the columns, so one column number serves from, to and the
      // store in Value().
      from.push_back(f.DataType);
      to.push_back(meta.DataType);
      st.addColumn(meta);
    }
    // A persistent data field without a column in the packet fails the load here, before the old
    // data is closed. Nested dataset fields are exempt because they bind to no column.
    for (TField* x : q->FieldList())
      if (bound(x) && x->DataType() != ftDataSet && st.findColumn(x->FieldName()) < 0) fieldNotFound(q, x->FieldName());
  }
  // A changed row brings two sets of values, each in a slot of its own. The slot is remembered by
  // its role until EndRow() links the two, so the sets may come in either order.
  void BeginValues(bool original) override {
    cur = st.newSlot();
    (original ? origSlot : valuesSlot) = cur;
  }
  void Value(int column, const Cell& cell) override {
    const size_t c = size_t(column);
    if (from[c] != to[c] && cell.kind != Cell::Null) {
      Cell x = cell;
      // A value that does not fit the field's type ends the whole load instead of being cut or
      // turned into null.
      if (!packet_codec::ConvertCell(from[c], to[c], x, nullptr))
        throw EDataPacketError(QStringLiteral("value out of range for field '%1'").arg(st.cols[c].meta.Name));
      st.setCell(column, cur, x);
      return;
    }
    // A null needs no store: the new slot is left as newSlot() made it.
    if (cell.kind != Cell::Null) st.setCell(column, cur, cell);
  }
  void EndRow(TPacketRowState state) override {
    // A deleted row has original values only, so their slot stands for the row itself. For a
    // changed row with values in slot 4 and originals in slot 5, original[4] becomes 5 and just 4
    // goes into the order.
    int32_t slot = state == TPacketRowState::Deleted ? origSlot : valuesSlot;
    if (state == TPacketRowState::Modified) st.original[size_t(slot)] = origSlot;
    st.status[size_t(slot)] = uint8_t(state);
    st.order.push_back(slot);
    st.rowsChanged();
    if (state != TPacketRowState::Unmodified) ++st.changeCount;
    // Cleared so that the next row cannot pick up a slot of this one when it brings one set of
    // values only.
    valuesSlot = origSlot = -1;
  }

 private:
  const TClientDataSet* q;
  TRecordStore& st;
  std::vector<TFieldType> from, to;
  int32_t valuesSlot = -1, origSlot = -1, cur = -1;
};
}  // namespace

// ---- TFieldDefs

TFieldDef& TFieldDefs::Add(const QString& name, TFieldType type, int size, bool required) {
  TFieldDef d;
  d.Name = name;
  d.DataType = type;
  d.Size = size;
  d.Required = required;
  // Names are not checked here; CreateDataSet() refuses blank and duplicate ones when it makes the
  // columns.
  FItems.push_back(d);
  return FItems.back();
}

int TFieldDefs::IndexOf(const QString& name) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].Name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

// ---- Impl: field access

int TClientDataSet::Impl::sourceKind(int32_t* slot) const {
  // Tells where field values come from at this moment: 0 nowhere, 1 a slot of the store (put in
  // slot), 2 the edit buffer. A temporary slot goes first, so that filters, sorting and lookups
  // can read another row even while this dataset is being edited.
  if (tempSlot >= 0) {
    *slot = tempSlot;
    return 1;
  }
  // While calculated fields are computed the state is dsCalcFields, which hides whether a row is
  // being edited. The source noted by computeCalc() answers instead.
  if (calcActive) {
    *slot = calcSourceSlot;
    return calcSourceKind;
  }
  if (q->FState == dsEdit || q->FState == dsInsert) return 2;
  if (store && pos >= 0 && pos < int(view.size())) {
    *slot = view[size_t(pos)];
    return 1;
  }
  return 0;
}

Variant TClientDataSet::Impl::value(const TField* f) {
  // FColumn has two meanings: for a data field it is a column of the store, for the other kinds a
  // place in calc. The field kind must be tested before it is used.
  if (f->FFieldKind == fkData) {
    if (f->FColumn < 0) return Variant::Null();
    int32_t slot = -1;
    switch (sourceKind(&slot)) {
      case 1:
        return store->get(f->FColumn, store->readSlot(slot));
      case 2:
        return editValue(size_t(f->FColumn));
      default:
        return Variant::Null();
    }
  }
  if (f->FColumn < 0) return Variant::Null();
  // Fills calc for the current row if the cached values belong to another row or to older data.
  ensureCalc();
  return calc[size_t(f->FColumn)];
}

bool TClientDataSet::Impl::isNull(const TField* f) {
  if (f->FFieldKind != fkData) return value(f).isEmptyOrNull();
  if (f->FColumn < 0) return true;
  int32_t slot = -1;
  switch (sourceKind(&slot)) {
    case 1: return store->isNull(f->FColumn, store->readSlot(slot));
    case 2:
      // During an edit, a column that was not set has no valid value in the buffer; its value is
      // still in the row's slot.
      if (editSlot >= 0 && !editDirty[size_t(f->FColumn)]) return store->isNull(f->FColumn, editSlot);
      return edit[size_t(f->FColumn)].isEmptyOrNull();
    default: return true;
  }
}

bool TClientDataSet::Impl::storedText(const TField* f, QString* out) {
  // False means that the text cannot be taken straight from the store (another field kind, an edit
  // in progress, no row, other storage), and the caller has to go through value(). A stored null
  // answers true with an empty text.
  if (f->FFieldKind != fkData || f->FColumn < 0) return false;
  int32_t slot = -1;
  if (sourceKind(&slot) != 1) return false;
  if (store->cols[size_t(f->FColumn)].storage != packet_codec::Storage::Text) return false;
  const int32_t rs = store->readSlot(slot);
  if (store->isNull(f->FColumn, rs)) {
    *out = QString();
  } else {
    const packet_codec::Cell c = store->cell(f->FColumn, rs);
    *out = QString::fromUtf16(c.text, c.textLen);  // as the value's text
  }
  return true;
}

Variant TClientDataSet::Impl::valueAtSlot(TField* f, int32_t slot) {
  if (f->FFieldKind == fkData && f->FColumn >= 0) return store->get(f->FColumn, store->readSlot(slot));
  // A field without a column is computed for the row by pointing tempSlot at it. The former slot
  // is put back also after an exception, since a calculation handler can throw and calls can be
  // nested.
  const int32_t saved = tempSlot;
  tempSlot = slot;
  Variant v;
  try {
    v = value(f);
  } catch (...) {
    tempSlot = saved;
    throw;
  }
  tempSlot = saved;
  return v;
}

Variant TClientDataSet::Impl::oldValue(const TField* f) {
  // Fields without a column keep no former value, so their present one is given.
  if (f->FFieldKind != fkData || f->FColumn < 0) return value(f);
  int32_t slot = -1;
  int kind = sourceKind(&slot);
  if (kind == 2) {
    if (q->FState == dsInsert || editSlot < 0) return Variant::Null();
    // In an edit the buffer is passed over: the row's slot leads to the status and to the original
    // values.
    slot = editSlot;
  } else if (kind == 0) {
    return Variant::Null();
  }
  const uint8_t st = store->status[size_t(slot)];
  // An inserted row did not exist before the change log, so its old values are null.
  if (st == usInserted) return Variant::Null();
  const int32_t o = store->original[size_t(slot)];
  // A changed row points to a slot with its first values. An unchanged row, or one deleted without
  // an earlier change, has no such slot (-1), and its own slot still holds them.
  return store->get(f->FColumn, o >= 0 ? o : slot);
}

void TClientDataSet::Impl::ensureCalc() {
  // A calculation that reads another calculated field arrives here again. It gets what has been
  // computed so far instead of starting an endless recursion.
  if (calcActive) return;
  int32_t slot = -1;
  const int kind = sourceKind(&slot);
  // The cache holds one row. Its key is the source kind, the slot, the change stamp and, for a row
  // being edited, the edit serial that setValue() raises with each value set.
  if (calcValid && calcKeyKind == kind && calcKeySlot == slot && calcKeyStamp == DataSetChangeStamp() &&
      (kind != 2 || calcKeyEdit == editSerial))
    return;
  computeCalc(kind, slot);
}

void TClientDataSet::Impl::computeCalc(int kind, int32_t slot) {
  // Starts from null, so a field that neither its lookup nor the handler fills shows no value left
  // from the row before.
  calc.assign(calcFields.size(), Variant::Null());
  if (kind != 0) {
    const TDataSetState saved = q->FState;
    const int32_t savedTemp = tempSlot;
    calcActive = true;
    calcSourceKind = kind;
    calcSourceSlot = slot;
    // The state tells the handler's code that it runs inside a calculation; calcActive is what
    // lets setValue() accept calculated fields.
    q->FState = dsCalcFields;
    auto restore = [&] {
      calcActive = false;
      q->FState = saved;
      tempSlot = savedTemp;
    };
    try {
      // Lookups are done before OnCalcFields runs, so the handler can use their results. They
      // follow field order, so a lookup can build on one that stands earlier.
      for (TField* f : calcFields) {
        if (f->FFieldKind != fkLookup || !f->LookupDataSet || !f->LookupDataSet->Active()) continue;
        std::vector<Variant> keys;
        bool anyNull = false;
        for (const QString& k : splitNames(f->KeyFields)) {
          keys.push_back(q->FieldByName(k)->AsVariant());
          anyNull = anyNull || keys.back().isEmptyOrNull();
        }
        // A key with a null part finds nothing by rule; the result stays null without a search.
        if (keys.empty() || anyNull) continue;
        const Variant r = f->LookupDataSet->Lookup(f->LookupKeyFields, keys, f->LookupResultField);
        if (!r.isEmptyOrNull()) calc[size_t(f->FColumn)] = canonical(f->DataType(), r);
      }
      // From here the row is read through calcSourceKind and calcSourceSlot, which name the same
      // row that tempSlot did.
      tempSlot = -1;
      if (q->OnCalcFields) q->OnCalcFields(q);
    } catch (...) {
      restore();
      // A failed calculation must not count as cached, or the next read would show half-filled
      // values without an error.
      calcValid = false;
      throw;
    }
    restore();
  }
  calcValid = true;
  calcKeyKind = kind;
  calcKeySlot = slot;
  calcKeyStamp = DataSetChangeStamp();
  calcKeyEdit = editSerial;
}

void TClientDataSet::Impl::setValue(TField* f, const Variant& v) {
  if (f->FDataType == ftDataSet) fail(q, QStringLiteral("Field '%1' cannot be modified").arg(f->DisplayName()));
  // Calculated and lookup fields can be written only while computeCalc() runs; at other times a
  // value put there would be lost at the next calculation.
  if (f->FFieldKind != fkData) {
    if (!calcActive || f->FColumn < 0)
      fail(q, QStringLiteral("Field '%1' cannot be modified").arg(f->DisplayName()));
    calc[size_t(f->FColumn)] = v.isEmptyOrNull() ? Variant::Null() : canonical(f->DataType(), v);
    return;
  }
  if (q->FState != dsEdit && q->FState != dsInsert) {
    // A closed dataset is told apart from one that is merely browsing, just for the clearer
    // message.
    if (q->FState == dsInactive) fail(q, QStringLiteral("Cannot perform this operation on a closed dataset"));
    fail(q, QStringLiteral("Dataset not in edit or insert mode"));
  }
  if (f->ReadOnly) fail(q, QStringLiteral("Field '%1' cannot be modified").arg(f->DisplayName()));
  const size_t col = size_t(f->FColumn);
  const uint8_t wasDirty = editDirty[col];
  // The former value and its mark are kept because OnValidate runs after the new value is in
  // place: the handler reads the new value through the field, and its exception must undo it.
  Variant old = wasDirty ? edit[col] : Variant::Null();
  edit[col] = v.isEmptyOrNull() ? Variant::Null() : v;
  editDirty[col] = 1;
  // Raising the serial makes calculated fields of the edited row stale. It is raised again after
  // an undo, since the handler may have caused a calculation with the refused value.
  ++editSerial;
  if (f->OnValidate) {
    try {
      f->OnValidate(f);
    } catch (...) {
      edit[col] = old;
      editDirty[col] = wasDirty;
      ++editSerial;
      throw;
    }
  }
  // From here CheckBrowseMode() posts the row instead of cancelling it.
  q->FModified = true;
  if (f->OnChange) f->OnChange(f);
  notify(deRecordChange, f);
}

// ---- Impl: structure

void TClientDataSet::Impl::rebuildFieldList() {
  q->FFieldPtrs.clear();
  byName.clear();
  calcFields.clear();
  int i = 0;
  for (auto& f : q->FFields) {
    f->FIndex = i++;
    q->FFieldPtrs.push_back(f.get());
    // Each field is entered under its name as written and in upper case, so that FindField() can
    // try the caller's spelling first and convert only when that fails.
    byName.insert(f->FieldName(), f.get());
    byName.insert(f->FieldName().toUpper(), f.get());
    if (f->FFieldKind != fkData) {
      // Fields without a column are numbered by their place in calcFields, and computeCalc() sizes
      // calc by the same list. The two must change together.
      f->FColumn = int(calcFields.size());
      calcFields.push_back(f.get());
    }
  }
  // Must follow the changes to the fields: it also draws a new serial, which makes the pointers
  // that FindField() remembers for the old list worthless.
  buildNameSlots();
  calcValid = false;
}

void TClientDataSet::Impl::attach(std::shared_ptr<TRecordStore> st) {
  // Dynamic fields belong to the data they were made for.
  auto& fs = q->FFields;
  // The version moves only when fields were really deleted, so that holders of field pointers can
  // tell that their pointers may be dead.
  const size_t before = fs.size();
  fs.erase(
      std::remove_if(fs.begin(), fs.end(), [](const std::unique_ptr<TField>& f) { return !f->FPersistent; }),
      fs.end());
  if (fs.size() != before) ++q->FFieldListVersion;
  std::vector<bool> bound(st->cols.size(), false);
  for (auto& f : fs) {
    if (f->FFieldKind != fkData || f->FDataType == ftDataSet) continue;
    const int c = st->findColumn(f->FieldName());
    // A persistent data field must find its column and a type of its group, as in LoadSink. The
    // check is needed here too, because CreateDataSet() and CloneCursor() come without that sink.
    if (c < 0) fieldNotFound(q, f->FieldName());
    if (groupOf(f->DataType()) != groupOf(st->cols[size_t(c)].meta.DataType))
      fail(q, QStringLiteral("Type mismatch for field '%1', expecting: %2 actual: %3")
                  .arg(f->FieldName(), FieldTypeName(f->DataType()),
                       FieldTypeName(st->cols[size_t(c)].meta.DataType)));
    f->FColumn = c;
    bound[size_t(c)] = true;
  }
  // Columns that no persistent field claimed get a dynamic field each, in column order, behind the
  // persistent ones. With persistent field B and columns A, B, C the list becomes B, A, C.
  for (size_t c = 0; c < st->cols.size(); ++c) {
    if (bound[c]) continue;
    const TPacketField& m = st->cols[c].meta;
    // The constructor's size argument carries the scale when the type is ftBCD.
    auto f = std::unique_ptr<TField>(
        new TField(q, m.Name, m.DataType, m.DataType == ftBCD ? m.Scale : m.Size, fkData));
    f->FPrecision = m.Precision;
    f->Required = m.Required;
    f->ReadOnly = m.ReadOnly;
    f->InKey = m.InKey;
    f->FColumn = int(c);
    fs.push_back(std::move(f));
  }
  store = std::move(st);
  // The store knows the datasets open on it by plain pointer; touch() walks this list. detach()
  // has to take the entry out before the dataset goes away.
  store->cursors.push_back(q);
  rebuildFieldList();
  edit.assign(store->cols.size(), Variant::Null());
  editDirty.assign(store->cols.size(), 0);
}

// Undoes attach(); Close(), the destructor and a failed openOn() end here.
void TClientDataSet::Impl::detach() {
  if (store) {
    auto& cs = store->cursors;
    cs.erase(std::remove(cs.begin(), cs.end(), q), cs.end());
  }
  // Gives up this dataset's share only: a clone that is open on the same store keeps the rows
  // alive.
  store.reset();
  view.clear();
  pos = -1;
  // The keys point at fields, some of which are deleted below, and the compiled filter holds field
  // indexes. Both have to go with the field list they were made for.
  keys.clear();
  exprValid = false;
  auto& fs = q->FFields;
  const size_t before = fs.size();
  fs.erase(
      std::remove_if(fs.begin(), fs.end(), [](const std::unique_ptr<TField>& f) { return !f->FPersistent; }),
      fs.end());
  if (fs.size() != before) ++q->FFieldListVersion;  // the fields made for the data are gone
  // Persistent fields outlive the data but lose their column, so that reading them gives null
  // instead of reaching into a store that is gone.
  for (auto& f : fs)
    if (f->FFieldKind == fkData) f->FColumn = -1;
  rebuildFieldList();
}

std::vector<TPacketField> TClientDataSet::Impl::packetFields() const {
  std::vector<TPacketField> out;
  out.reserve(store->cols.size());
  // Starts from the columns as stored and lays the fields' present Required, ReadOnly and InKey
  // over them, because a program may have changed these flags after opening.
  for (const auto& c : store->cols) out.push_back(c.meta);
  for (TField* f : q->FFieldPtrs) {
    if (f->FFieldKind != fkData || f->FColumn < 0) continue;
    TPacketField& m = out[size_t(f->FColumn)];
    m.Required = f->Required;
    m.ReadOnly = f->ReadOnly;
    m.InKey = f->InKey;
  }
  return out;
}

// ---- Impl: view


// The row as the expression reads it: stored columns in their own
// types, the other fields as values.
class TClientDataSet::Impl::TStoreRow final : public TFilterExpression::TRow {
 public:
  // The slot is one that readSlot() has already translated, so the methods use it on the columns
  // directly.
  TStoreRow(Impl& aImpl, int32_t aSlot) : d(aImpl), rs(aSlot) {}
  bool Text(int fi, QStringView& oText) const override {
    const int c = column(fi);
    if (d.store->isNull(c, rs)) return false;
    oText = d.store->text(c, rs);
    return true;
  }
  bool Int(int fi, int64_t& oValue) const override {
    const int c = column(fi);
    if (d.store->isNull(c, rs)) return false;
    oValue = d.store->cols[size_t(c)].ints[size_t(rs)];
    return true;
  }
  bool Double(int fi, double& oValue) const override {
    const int c = column(fi);
    if (d.store->isNull(c, rs)) return false;
    oValue = d.store->cols[size_t(c)].dbls[size_t(rs)];
    return true;
  }
  // A field without a column goes through value(), which looks at tempSlot and not at this
  // object's slot. Whoever evaluates an expression must point tempSlot at the same row first.
  Variant Value(int fi) const override {
    TField* f = d.q->FFieldPtrs[size_t(fi)];
    if (f->FFieldKind == fkData && f->FColumn >= 0) return d.store->getRaw(f->FColumn, rs);
    return d.value(f);
  }

  // Moves one object from row to row in the loop of rebuildView(), so that no new one is made per
  // row; index is the row number for the columns handed over as raw arrays.
  void SetSlot(int32_t aSlot) {
    rs = aSlot;
    index = aSlot;
  }

 private:
  int column(int fi) const { return d.q->FFieldPtrs[size_t(fi)]->FColumn; }
  Impl& d;
  int32_t rs;
};

bool TClientDataSet::Impl::passes(int32_t slot) {
  if (!q->FFiltered) return true;
  // The expression and the handler must both accept a row. Without either of them a filter that is
  // switched on lets the row through.
  const bool useExpr = exprValid && !expr.isEmpty();
  if (!useExpr && !q->OnFilterRecord) return true;
  if (useExpr && eqField >= 0 && !q->OnFilterRecord) {
    // One text equality: the stored text against the constant.
    const TField* f = q->FFieldPtrs[size_t(eqField)];
    if (f->FFieldKind == fkData && f->FColumn >= 0 &&
        store->cols[size_t(f->FColumn)].storage == packet_codec::Storage::Text) {
      // Compares in place, without making a value or starting the evaluator. A null is not equal
      // to a text, not even to an empty one.
      const int32_t rs = store->readSlot(slot);
      return !store->isNull(f->FColumn, rs) && store->text(f->FColumn, rs).compare(eqText, eqCase) == 0;
    }
  }
  const int32_t saved = tempSlot;
  const TDataSetState savedState = q->FState;
  // For the time of the test, field reads inside the expression and the handler get this row and
  // not the one under the cursor. Slot and state are both restored after an exception.
  tempSlot = slot;
  q->FState = dsFilter;
  bool ok = true;
  try {
    if (useExpr) {
      ok = expr.Matches(TStoreRow(*this, store->readSlot(slot)));
    }
    // The handler is asked only for rows the expression accepted, and finds the answer preset to
    // true.
    if (ok && q->OnFilterRecord) q->OnFilterRecord(q, ok);
  } catch (...) {
    tempSlot = saved;
    q->FState = savedState;
    throw;
  }
  tempSlot = saved;
  q->FState = savedState;
  return ok;
}

int TClientDataSet::Impl::compareRows(int32_t a, int32_t b) {
  // The first key that differs decides. Data fields are compared inside the store; other kinds
  // have to be computed for both rows, which is far slower.
  for (const KeyPart& k : keys) {
    int c;
    if (k.field->FFieldKind == fkData && k.field->FColumn >= 0)
      c = store->compare(k.field->FColumn, store->readSlot(a), store->readSlot(b), k.ci);
    else
      c = compareVariants(valueAtSlot(k.field, a), valueAtSlot(k.field, b), k.ci, false);
    // A descending key turns the sign, which puts nulls last for that key.
    if (c) return k.desc ? -c : c;
  }
  return 0;
}

void TClientDataSet::Impl::syncEof() {
  // Brings the position back into the view after rows went: position 4 in a view of 3 rows becomes
  // 2. An empty view has position -1 and stands at both ends.
  if (view.empty()) {
    pos = -1;
    q->FEof = q->FBof = true;
  } else {
    pos = std::clamp(pos, 0, int(view.size()) - 1);
  }
}

void TClientDataSet::Impl::rebuildView() {
  // The row under the cursor is remembered by slot, because its position means nothing after the
  // view is made again.
  const int32_t cur = pos >= 0 && pos < int(view.size()) ? view[size_t(pos)] : -1;
  const int oldPos = pos;
  view.clear();
  const std::vector<int32_t>& rows = filterCandidates();
  view.reserve(rows.size());
  if (q->FFiltered && exprValid && !expr.isEmpty() && !q->OnFilterRecord) {
    // The expression alone decides, reading the stored columns in place:
    // without a filter event nothing changes the store meanwhile.
    std::vector<TFilterExpression::TColumn> columns(q->FFieldPtrs.size());
    // Raw column arrays are laid out by field index for the evaluator. Bytes columns and fields
    // without a column keep an empty entry. The pointers hold only as long as the store gets no
    // new rows, which is why a filter handler rules this path out.
    for (size_t fi = 0; fi < columns.size(); ++fi) {
      const TField* f = q->FFieldPtrs[fi];
      if (f->FFieldKind != fkData || f->FColumn < 0) continue;
      const TRecordStore::Column& c = store->cols[size_t(f->FColumn)];
      if (c.storage == packet_codec::Storage::Bytes) continue;
      columns[fi] = {c.nulls.data(), c.ints.data(), c.dbls.data(), c.refs.data(), c.pool.data()};
    }
    // Puts slot and state back on leaving the block, also when an expression throws in the middle.
    struct TRestore {
      Impl& d;
      int32_t slot;
      TDataSetState state;
      ~TRestore() {
        d.tempSlot = slot;
        d.q->FState = state;
      }
    } restore{*this, tempSlot, q->FState};
    q->FState = dsFilter;
    std::vector<int32_t> read(rows.size());
    // The view serves as scratch space: view and read are filled in step, so that index i means
    // the same row in both until the kept rows are moved up.
    view.resize(rows.size());
    size_t shown = 0;
    for (int32_t s : rows) {
      if (!statusVisible(store->status[size_t(s)])) continue;
      view[shown] = s;
      read[shown++] = store->readSlot(s);
    }
    view.resize(shown);
    read.resize(shown);
    std::vector<uint8_t> keep;
    // Select() answers for the whole list at once. When it declines, the expression is evaluated
    // row by row.
    if (!expr.Select(columns.data(), read.data(), read.size(), keep)) {
      TStoreRow row(*this, 0);
      row.columns = columns.data();
      keep.assign(read.size(), 0);
      for (size_t i = 0; i < read.size(); ++i) {
        // Needed for fields without a column, which TStoreRow reads through value() and so through
        // tempSlot.
        tempSlot = view[i];
        row.SetSlot(read[i]);
        keep[i] = expr.Matches(row);
      }
    }
    // Moves accepted rows to the front in place. The write position cannot overtake the read
    // position: of rows 4, 6, 9 with marks 1, 0, 1 the view keeps 4, 9.
    size_t kept = 0;
    for (size_t i = 0; i < view.size(); ++i)
      if (keep[i]) view[kept++] = view[i];
    view.resize(kept);
  } else {
    for (int32_t s : rows) {
      if (!statusVisible(store->status[size_t(s)])) continue;
      if (!passes(s)) continue;
      view.push_back(s);
    }
  }
  // Rows already in the index's order (a packet written so) stay as they are.
  const auto less = [this](int32_t a, int32_t b) { return rowLess(a, b); };
  // The stable sort leaves rows with equal keys in store order; updateViewFor() counts on that
  // when it places a single row.
  if (!keys.empty() && !std::is_sorted(view.begin(), view.end(), less))
    std::stable_sort(view.begin(), view.end(), less);
  // Notes that the view is exactly what a rebuild would give, which allows updateViewFor() to
  // change one row only.
  viewCanonical = true;
  keepPosition(cur, oldPos);
}

// Gives rows that may pass, in store order or as the text index lists them; rebuildView() still
// applies the status and the whole filter to them. A filter handler gets the full list.
const std::vector<int32_t>& TClientDataSet::Impl::filterCandidates() {
  if (idxField < 0 || !q->FFiltered || !exprValid || q->OnFilterRecord) return store->order;
  const TField* f = q->FFieldPtrs[size_t(idxField)];
  if (f->FFieldKind != fkData || f->FColumn < 0 || store->cols[size_t(f->FColumn)].storage != packet_codec::Storage::Text)
    return store->order;
  return store->textMatches(f->FColumn, idxText);
}

void TClientDataSet::Impl::updateViewFor(int32_t slot) {
  // One row can be placed by itself only if the change of a slot cannot affect other rows.
  // Calculated fields and filter handlers may depend on anything, so they lead to a full rebuild,
  // as does a view with equal keys out of store order.
  bool dataOnly = viewCanonical && calcFields.empty() && !(q->FFiltered && q->OnFilterRecord);
  for (const KeyPart& k : keys) dataOnly = dataOnly && k.field->FFieldKind == fkData && k.field->FColumn >= 0;
  if (!dataOnly) {
    rebuildView();
    return;
  }
  const int32_t cur = pos >= 0 && pos < int(view.size()) ? view[size_t(pos)] : -1;
  const int oldPos = pos;
  // An edit keeps a row's place in the store order: in a view in that
  // order, a row that was shown and still is stays where it is.
  const bool shown = store->inOrder(slot) && statusVisible(store->status[size_t(slot)]) && passes(slot);
  if (keys.empty() && shown && viewIndexOf(slot) >= 0) {
    // The row stays put and so does the cursor; -1 skips the search for the cursor's row and just
    // checks the position.
    keepPosition(-1, oldPos);
    return;
  }
  auto was = std::find(view.begin(), view.end(), slot);
  const std::vector<int32_t>& order = store->order;
  const auto inOrder = std::find(order.begin(), order.end(), slot);
  // The row is taken out before its new place is sought. Its key may have changed, and a search by
  // halves needs the remaining rows to be in order.
  if (was != view.end()) view.erase(was);
  if (shown) {
    // With view 2, 5, 9, store order 2, 3, 5, 7, 9 and slot 7, the loop meets 2 and 5, counts to
    // 2, and 7 goes in before 9.
    size_t at = 0;
    if (keys.empty()) {
      // The view is a subsequence of the store order: count the rows of the
      // view that come before the row.
      for (auto o = order.begin(); o != inOrder && at < view.size(); ++o)
        if (view[at] == *o) ++at;
    } else {
      // Sorted by the keys, equal keys in store order (the stable sort).
      rankScratch.assign(store->status.size(), 0);
      // Store places by slot serve as the tie-breaker for equal keys. They make the order a total
      // one, so the search finds the very place that the stable sort would give.
      for (size_t i = 0; i < order.size(); ++i) rankScratch[size_t(order[i])] = int32_t(i);
      const auto before = [this](int32_t a, int32_t b) {
        const int c = compareRows(a, b);
        return c != 0 ? c < 0 : rankScratch[size_t(a)] < rankScratch[size_t(b)];
      };
      at = size_t(std::lower_bound(view.begin(), view.end(), slot, before) - view.begin());
    }
    view.insert(view.begin() + std::ptrdiff_t(at), slot);
  }
  keepPosition(cur, oldPos);
}

// After the view was made anew: the cursor on the row it was on, else at
// the position it had, within the view.
void TClientDataSet::Impl::keepPosition(int32_t cur, int oldPos) {
  // A view cut from 5 rows to 3 with the cursor's row at position 4 gone leaves the cursor at 2,
  // the last row.
  pos = oldPos;
  if (cur >= 0) {
    auto it = std::find(view.begin(), view.end(), cur);
    if (it != view.end()) pos = int(it - view.begin());
  }
  if (view.empty()) {
    pos = -1;
    q->FEof = q->FBof = true;
  } else {
    if (pos < 0) pos = 0;
    if (pos >= int(view.size())) pos = int(view.size()) - 1;
    // Both flags set together mean that the view was empty. Now that it has rows they are cleared,
    // whereas a single flag is left as it was.
    if (q->FEof && q->FBof) q->FEof = q->FBof = false;
  }
}

int TClientDataSet::Impl::viewIndexOf(int32_t slot) {
  std::vector<int32_t>& at = viewPosition;
  // The remembered position is a hint that is checked against the view, so nothing has to reset it
  // when the view changes.
  const int32_t p = size_t(slot) < at.size() ? at[size_t(slot)] : -1;
  if (p >= 0 && size_t(p) < view.size() && view[size_t(p)] == slot) return p;
  const auto it = std::find(view.begin(), view.end(), slot);
  // A slot that is not shown costs a search and no recount; positions are counted again only when
  // the hint was stale.
  if (it == view.end()) return -1;
  // The view changed since the positions were counted.
  at.assign(size_t(store->slotCount), -1);
  for (size_t i = 0; i < view.size(); ++i) at[size_t(view[i])] = int32_t(i);
  return int(it - view.begin());
}

void TClientDataSet::Impl::placeAfterPost(int32_t slot, bool isNew) {
  // The cursor follows the row just posted. If the row no longer shows, the cursor stays at this
  // place, which then belongs to the row after it.
  int at = pos;
  if (!isNew && pos >= 0 && pos < int(view.size()) && view[size_t(pos)] == slot) {
    // A row still shown in a view in store order keeps its place.
    if (keys.empty() && statusVisible(store->status[size_t(slot)]) && passes(slot)) {
      q->FEof = q->FBof = false;
      return;
    }
    // Taken out first, because the search below needs a view that is sorted without the changed
    // row.
    view.erase(view.begin() + pos);
  } else if (isNew) {
    // Events during the insertion may have shortened the view, so the noted place is limited to
    // what is there now.
    at = std::clamp(insertPos, 0, int(view.size()));
  }
  if (!statusVisible(store->status[size_t(slot)]) || !passes(slot)) {
    // A row that the filter hides is in the store but not in the view. With it left out, syncEof()
    // limits the position or sets both end flags.
    pos = at;
    syncEof();
    return;
  }
  if (!keys.empty()) {
    viewCanonical = false;  // equal keys: after the others, not in store order
    auto it = std::upper_bound(view.begin(), view.end(), slot,
                               [this](int32_t a, int32_t b) { return rowLess(a, b); });
    at = int(it - view.begin());
  }
  at = std::clamp(at, 0, int(view.size()));
  view.insert(view.begin() + at, slot);
  pos = at;
  q->FEof = q->FBof = false;
}

void TClientDataSet::Impl::resolveKeys() {
  // The keys are built aside and taken over at the end, so an unknown field or index leaves the
  // working keys as they were; reorder() relies on this.
  std::vector<KeyPart> k;
  // A named index goes before a plain list of field names.
  if (!q->FIndexName.isEmpty()) {
    const TIndexDef* def = nullptr;
    for (const TIndexDef& d : q->FIndexDefs)
      if (d.Name.compare(q->FIndexName, Qt::CaseInsensitive) == 0) def = &d;
    if (!def) fail(q, QStringLiteral("Index '%1' not found").arg(q->FIndexName));
    for (const QString& n : splitNames(def->Fields)) {
      KeyPart p{q->FieldByName(n), false, false};
      // An option covers the whole index, a name list single fields: fields "A;B" with descending
      // fields "B" sort A upwards and B downwards.
      p.desc = (def->Options & ixDescending) || containsName(def->DescFields, n);
      p.ci = (def->Options & ixCaseInsensitive) || containsName(def->CaseInsFields, n);
      k.push_back(p);
    }
  } else {
    for (const QString& n : splitNames(q->FIndexFieldNames))
      k.push_back(KeyPart{q->FieldByName(n), false, false});
  }
  keys = std::move(k);
}

void TClientDataSet::Impl::compileFilter() {
  using TKind = TFilterExpression::TKind;
  expr = TFilterExpression::Compile(
      q->FFilter,
      [this](const QString& name) {
        // The expression keeps field indexes, not pointers, and is thus valid for one field list
        // only; detach() withdraws it.
        TField* f = q->FindField(name);
        return f ? f->Index() : -1;
      },
      q->FFilterOptions,
      [this](int fi) {
        // The kinds of the store's columns, as VariantFromCell reads them.
        const TField* f = q->FFieldPtrs[size_t(fi)];
        // Fields without a column have no stored kind, so the expression takes them as general
        // values.
        if (f->FFieldKind != fkData || f->FColumn < 0 || !store) return TKind::Other;
        const TRecordStore::Column& c = store->cols[size_t(f->FColumn)];
        const TFieldType type = c.meta.DataType;
        switch (c.storage) {
          case packet_codec::Storage::Text:
            return TKind::Text;
          case packet_codec::Storage::Int:
            return type == ftBoolean ? TKind::Boolean : type == ftLargeint ? TKind::Largeint : TKind::Integer;
          case packet_codec::Storage::Money:
            return TKind::Money;
          case packet_codec::Storage::Double:
            return type == ftDate || type == ftTime || type == ftDateTime ? TKind::DateTime : TKind::Double;
          case packet_codec::Storage::Bytes:
            break;
        }
        return TKind::Other;
      });
  // Reached only when compiling succeeded; a syntax error leaves the former expression and its
  // mark as they were.
  exprValid = true;
  // "F_X = 'text'" alone (the filter the engines set per key): its rows can
  // be told from the stored texts. A text ending in '*' compares partially
  // and is left to the expression.
  static const QRegularExpression textEquality(
      QStringLiteral("^\\s*\\[?([A-Za-z_][A-Za-z0-9_]*)\\]?\\s*=\\s*'((?:[^']|'')*)'\\s*$"));
  idxField = -1;
  // The evaluator may report a text equality within the filter; filterCandidates() then starts
  // from the rows with that text instead of the whole store.
  if (!expr.TextEquality(&idxField, &idxText)) idxField = -1;
  eqField = -1;
  const QRegularExpressionMatch m = textEquality.match(q->FFilter);
  if (m.hasMatch()) {
    QString text = m.captured(2);
    // Doubled quotes inside the literal stand for one: [F_X] = 'O''Neil' gives the field F_X and
    // the text O'Neil.
    text.replace(QStringLiteral("''"), QStringLiteral("'"));
    const TField* f = q->FindField(m.captured(1));
    if (f && (!text.endsWith(u'*') || q->FFilterOptions.testFlag(foNoPartialCompare))) {
      eqField = f->Index();
      eqText = text;
      eqCase = q->FFilterOptions.testFlag(foCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    }
  }
}

void TClientDataSet::Impl::notify(TDataEvent e, TField* f) {
  // While controls are off, events shrink to one mark, and EnableControls() later sends a single
  // deDataSetChange for them.
  if (q->FDisableCount > 0) {
    pendingChange = true;
    return;
  }
  // A listener may add or remove listeners while it is called. The copy keeps the loop valid; a
  // listener removed meanwhile still gets this one event.
  auto copy = listeners;
  for (auto& l : copy) l.second(e, f);
}

void TClientDataSet::Impl::touch(int32_t slot) {
  // Called after the store was changed. The version serves stamps of this store, the process-wide
  // stamp serves calculated fields of datasets that look into it.
  ++store->version;
  TouchDataSetChangeStamp();
  calcValid = false;
  // Copied because listeners of the other datasets run in the loop and may open or close a clone,
  // which changes the list.
  auto cursors = store->cursors;
  for (TClientDataSet* c : cursors)
    if (c != q) c->d->onExternalChange(slot);
}

void TClientDataSet::Impl::onExternalChange(int32_t slot) {
  calcValid = false;
  // The serial tells whether the slot still holds the row that the edit began with. If another
  // cursor removed it, the edit ends without the Cancel events, since there is nothing left to
  // return to.
  if (q->FState == dsEdit && (editSlot < 0 || store->serial[size_t(editSlot)] != editSlotSerial)) {
    // The row being edited is gone.
    q->FState = dsBrowse;
    q->FModified = false;
  }
  // A slot number means that one row changed; a negative one stands for a change of many rows.
  if (slot >= 0)
    updateViewFor(slot);
  else
    rebuildView();
  notify(deDataSetChange);
}

void TClientDataSet::Impl::removeFromOrder(int32_t slot) {
  // Takes the row out of the list but does not free its slot: the caller still needs the status
  // and the original slot and frees both itself.
  auto it = std::find(store->order.begin(), store->order.end(), slot);
  if (it != store->order.end()) store->order.erase(it);
  store->rowsChanged();
}

// ---- Impl: output

void TClientDataSet::Impl::writeRow(packet_codec::Writer& w, int32_t slot) const {
  const uint8_t st = store->status[size_t(slot)];
  const int n = int(store->cols.size());
  w.BeginRow(TPacketRowState(st));
  // The layout that LoadSink::EndRow() expects: present values unless the row is deleted, then the
  // original ones for a changed or deleted row.
  if (st != usDeleted) {
    w.BeginValues(false);
    for (int c = 0; c < n; ++c) w.Value(store->cell(c, slot));
    w.EndValues();
  }
  if (st == usModified || st == usDeleted) {
    // A row deleted without an earlier change has no separate original; its own slot kept the
    // values.
    const int32_t o = store->original[size_t(slot)] >= 0 ? store->original[size_t(slot)] : slot;
    w.BeginValues(true);
    for (int c = 0; c < n; ++c) w.Value(store->cell(c, o));
    w.EndValues();
  }
  w.EndRow();
}

QByteArray TClientDataSet::Impl::packet(bool deltaOnly) const {
  const std::vector<TPacketField> fields = packetFields();
  packet_codec::Writer w(fields);
  // Goes by the store order, not the view, so a packet holds rows that the filter hides and does
  // not depend on the index.
  for (int32_t s : store->order)
    if (!deltaOnly || store->status[size_t(s)] != usUnmodified) writeRow(w, s);
  return w.Finish();
}

// ---- Construction and structure

TClientDataSet::TClientDataSet(const QString& name) : Name(name), d(std::make_unique<Impl>(this)) {}

TClientDataSet::~TClientDataSet() {
  // Detaches without the close events, whose handlers could otherwise run on an object that is
  // being destroyed.
  if (d->store) d->detach();
}

TField* TClientDataSet::AddField(const QString& name, TFieldType type, int size, TFieldKind kind) {
  // Fields are bound to columns on opening only, so a new one cannot join an open dataset.
  if (Active()) fail(this, QStringLiteral("Cannot perform this operation on an open dataset"));
  if (name.trimmed().isEmpty() || type == ftUnknown) fail(this, QStringLiteral("Field name missing"));
  if (FindField(name)) fail(this, QStringLiteral("Duplicate field name '%1'").arg(name));
  auto f = std::unique_ptr<TField>(new TField(this, name, type, size, kind));
  // Marks the field as the program's own: it survives closing, and data that is opened later must
  // have a column for it.
  f->FPersistent = true;
  TField* p = f.get();
  FFields.push_back(std::move(f));
  d->rebuildFieldList();
  return p;
}

TField* TClientDataSet::AddLookupField(const QString& name, TFieldType type, int size,
                                       const QString& keyFields, TClientDataSet* lookupDataSet,
                                       const QString& lookupKeyFields, const QString& resultField) {
  // The key, result and lookup names are not checked here. They are resolved when a row is
  // calculated, and a wrong one raises its error then.
  TField* f = AddField(name, type, size, fkLookup);
  f->KeyFields = keyFields;
  f->LookupDataSet = lookupDataSet;
  f->LookupKeyFields = lookupKeyFields;
  f->LookupResultField = resultField;
  return f;
}

void TClientDataSet::SetFieldPrecision(TField* field, int precision, int scale) {
  if (Active()) fail(this, QStringLiteral("Cannot perform this operation on an open dataset"));
  field->FPrecision = precision;
  // For ftBCD the size repeats the scale, and both are held within 0 to 4: a scale of 6 is taken
  // as 4.
  if (field->FDataType == ftBCD) field->FScale = field->FSize = std::clamp(scale, 0, 4);
}

TField* TClientDataSet::Fields(int index) const {
  if (index < 0 || index >= int(FFieldPtrs.size()))
    fail(this, QStringLiteral("List index out of bounds (%1)").arg(index));
  return FFieldPtrs[size_t(index)];
}

namespace {

inline char16_t AsciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }

// A hash of the length and a few upper-case code units (the names of a
// dataset share their "F_" start); -1 when one of them is not plain ASCII
// or the text has blanks at an end (the slow look-up trims).
inline int64_t FoldedHash(const QString& name) {
  const qsizetype n = name.size();
  if (n == 0) return -1;
  const char16_t* p = reinterpret_cast<const char16_t*>(name.constData());
  // The last, middle and third units tell names apart that begin alike. For "F_NAME" they are E, A
  // and N. A name of one or two units uses its first in place of the third.
  const char16_t first = p[0], last = p[n - 1], mid = p[n / 2], third = p[n > 2 ? 2 : 0];
  // Joining the units by "or" tests all four for ASCII at once: one unit of 0x80 or more sets a
  // bit that the sum of ASCII units cannot have.
  if (first <= u' ' || last <= u' ' || (first | last | mid | third) >= 0x80) return -1;
  // Unsigned arithmetic, which wraps by definition. The result fits in 32 bits, so as an int64_t
  // it cannot be mistaken for -1. Equal hashes do no harm, since findFast() compares the whole
  // name.
  uint32_t h = uint32_t(n) * 2654435761u;
  h = (h ^ AsciiUpper(last)) * 16777619u;
  h = (h ^ AsciiUpper(mid)) * 16777619u;
  h = (h ^ AsciiUpper(third)) * 16777619u;
  h ^= h >> 15;
  return int64_t(h);
}

// Whether every code unit is plain ASCII.
inline bool IsAscii(const QString& name) {
  // The hash looks at a few units only, so the rest of the name has to be checked separately.
  for (const QChar c : name)
    if (c.unicode() >= 0x80) return false;
  return true;
}

}  // namespace

uint64_t TClientDataSet::Impl::NewNameSerial() {
  // Serials are unique in the process, not per dataset, so a remembered answer of one dataset
  // cannot pass for another's. They begin at 1 and leave 0 to unused cache entries.
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

void TClientDataSet::Impl::buildNameSlots() {
  nameSerial = NewNameSerial();
  nameSlots.clear();
  nameSlotsOn = false;
  // The size is a power of two, so a mask can replace the division, and at least twice the number
  // of fields: 5 fields give 16 places. The free places are what ends the probing loops here and
  // in findFast().
  size_t cap = 8;
  while (cap < q->FFields.size() * 2) cap *= 2;
  std::vector<NameSlot> table(cap);
  for (auto& f : q->FFields) {
    const QString upper = f->FieldName().toUpper();
    const int64_t h = FoldedHash(upper);
    // Such a name is missing from the table on purpose; byName still has it.
    if (h < 0 || !IsAscii(upper)) continue;  // only reached through the slow look-up
    for (size_t i = size_t(h) & (cap - 1);; i = (i + 1) & (cap - 1)) {
      if (!table[i].field) {
        table[i] = {upper, f.get()};
        break;
      }
      // With two equal upper-case names the table could not say which one is meant. It stays
      // switched off, and byName decides by the exact spelling first.
      if (table[i].upper == upper) return;  // names that differ by case only
    }
  }
  nameSlots = std::move(table);
  nameSlotsOn = true;
}

int TClientDataSet::Impl::findFast(const QString& name, TField** out) const {
  // Answers 1 for a field found, 0 for a name that certainly does not exist, and -1 when the table
  // cannot tell and byName must be asked.
  if (!nameSlotsOn) return -1;
  const int64_t h = FoldedHash(name);
  if (h < 0) return -1;
  const size_t mask = nameSlots.size() - 1;
  const char16_t* p = reinterpret_cast<const char16_t*>(name.constData());
  const qsizetype n = name.size();
  for (size_t i = size_t(h) & mask;; i = (i + 1) & mask) {
    const NameSlot& s = nameSlots[i];
    // A free place ends the probing, as a stored name with this hash would have been met before
    // it.
    if (!s.field) return IsAscii(name) ? 0 : -1;  // Qt's upper case of other letters may be ASCII
    if (s.upper.size() != n) continue;
    const char16_t* u = reinterpret_cast<const char16_t*>(s.upper.constData());
    qsizetype k = 0;
    while (k < n && u[k] == AsciiUpper(p[k])) ++k;
    if (k == n) {  // every unit matched an ASCII one, so the name is ASCII
      *out = s.field;
      return 1;
    }
  }
}

namespace {

// The answers for the names a thread asked last, placed by the list's
// serial and the address of the name's characters (a literal's is the same
// at every call) and kept with the name, which must match.
struct TNameHit {
  // Serial 0 belongs to no field list, so an entry that was not filled yet cannot match.
  uint64_t serial = 0;
  QString name;
  TField* field = nullptr;
};
// One cache per thread, so no lock is needed. The number of entries must stay a power of two,
// because NameHitFor() picks the entry with a mask.
thread_local std::array<TNameHit, 512> NameHits;

TNameHit& NameHitFor(uint64_t serial, const QString& name) {
  // The address merely picks the entry. Two names on one entry push each other out, which costs
  // time and not correctness, because FindField() compares serial and text.
  const size_t h = size_t(reinterpret_cast<uintptr_t>(name.constData()) >> 3) ^ size_t(name.size()) ^ size_t(serial * 0x9E3779B97F4A7C15ull >> 32);
  return NameHits[h & (NameHits.size() - 1)];
}

}  // namespace

TField* TClientDataSet::FindField(const QString& name) const {
  TNameHit& hit = NameHitFor(d->nameSerial, name);
  // The serial guards the pointer: rebuildFieldList() draws a new one, so an answer given for
  // deleted fields is not used again. A null field is a valid answer too, for a name known to be
  // missing.
  if (hit.serial == d->nameSerial && !name.isEmpty() && hit.name == name) return hit.field;
  TField* found = nullptr;
  switch (d->findFast(name, &found)) {
    case 1:
    case 0:
      break;
    default: {
      auto it = d->byName.constFind(name);
      // Only a second try trims the name and ignores its case, which allows for blanks around it.
      if (it == d->byName.constEnd()) it = d->byName.constFind(name.trimmed().toUpper());
      found = it != d->byName.constEnd() ? it.value() : nullptr;
    }
  }
  // A shared text the entry holds cannot change; characters it does not own
  // (a literal, raw data) are copied.
  hit.serial = d->nameSerial;
  hit.name = name.capacity() > 0 ? name : QString(name.constData(), name.size());
  hit.field = found;
  return found;
}

TField* TClientDataSet::FieldByName(const QString& name) const {
  TField* f = FindField(name);
  if (!f) fieldNotFound(this, name);
  return f;
}

QStringList TClientDataSet::FieldNames() const {
  QStringList out;
  for (TField* f : FFieldPtrs) out << f->FieldName();
  return out;
}

// Opens the dataset on a store: events, binding, filter and index.
void TClientDataSet::Impl::openOn(std::shared_ptr<TRecordStore> st) {
  // Runs before anything is bound, so an exception thrown by the handler leaves the dataset
  // closed.
  if (q->BeforeOpen) q->BeforeOpen(q);
  attach(std::move(st));
  try {
    q->FState = dsBrowse;
    resolveKeys();
    // An empty filter text is not compiled; passes() then leaves the decision to the handler, if
    // there is one.
    if (q->FFiltered && !q->FFilter.trimmed().isEmpty()) compileFilter();
    pos = 0;
    // Both flags stand for an empty view, and rebuildView() clears them if rows appear. Afterwards
    // they are set for a cursor on the first row: at the beginning, and at the end only without
    // rows.
    q->FEof = q->FBof = true;
    rebuildView();
    q->FBof = true;
    q->FEof = view.empty();
  } catch (...) {
    // An error in an index or filter must not leave the dataset half open: it is unbound again
    // before the exception goes on.
    q->FState = dsInactive;
    detach();
    throw;
  }
  notify(deActiveChanged);
  if (q->AfterOpen) q->AfterOpen(q);
  if (!view.empty() && q->AfterScroll) q->AfterScroll(q);
}

void TClientDataSet::CreateDataSet() {
  if (Active()) fail(this, QStringLiteral("Cannot perform this operation on an open dataset"));
  // The columns are made in a store of its own and handed over at the end, so a faulty definition
  // leaves the dataset closed and its fields as they were.
  auto st = std::make_shared<TRecordStore>();
  if (FFieldDefs.Count() > 0) {
    for (int i = 0; i < FFieldDefs.Count(); ++i) {
      const TFieldDef& def = FFieldDefs[i];
      if (def.Name.trimmed().isEmpty() || def.DataType == ftUnknown)
        fail(this, QStringLiteral("Field name missing"));
      if (def.DataType == ftDataSet)
        fail(this, QStringLiteral("Nested dataset field '%1' must be added as a field").arg(def.Name));
      if (st->findColumn(def.Name) >= 0)
        fail(this, QStringLiteral("Duplicate field name '%1'").arg(def.Name));
      TPacketField m;
      m.Name = def.Name;
      m.DataType = def.DataType;
      if (def.DataType == ftBCD) {
        // In a definition the size of a ftBCD field means its scale, limited to 0 to 4.
        m.Scale = std::clamp(def.Size, 0, 4);
        m.Precision = def.Precision;
      } else if (isText(def.DataType) && def.DataType != ftMemo) {
        m.Size = def.Size;
      }
      m.Required = def.Required;
      m.ReadOnly = def.ReadOnly;
      m.InKey = def.InKey;
      st->addColumn(m);
    }
  } else {
    // Without definitions the columns come from the fields that the program added. Calculated,
    // lookup and nested dataset fields need no column.
    for (TField* f : FFieldPtrs) {
      if (f->FFieldKind != fkData || f->FDataType == ftDataSet) continue;
      TPacketField m;
      m.Name = f->FieldName();
      m.DataType = f->DataType();
      if (f->DataType() == ftBCD) {
        m.Scale = f->Scale();
        m.Precision = f->Precision();
      } else if (isText(f->DataType()) && f->DataType() != ftMemo) {
        m.Size = f->Size();
      }
      m.Required = f->Required;
      m.ReadOnly = f->ReadOnly;
      m.InKey = f->InKey;
      st->addColumn(m);
    }
  }
  if (st->cols.empty()) fail(this, QStringLiteral("Field definitions missing. Cannot create dataset"));
  d->openOn(st);
}

// ---- Opening and closing

void TClientDataSet::Open() {
  if (Active()) return;
  // There is no source to fetch rows from; data comes in through CreateDataSet(), the SetData
  // group, a file or CloneCursor().
  fail(this, QStringLiteral("Missing data provider or data packet"));
}

void TClientDataSet::Close() {
  if (!Active()) return;
  if (BeforeClose) BeforeClose(this);
  // An edit in progress is dropped here, not posted; a caller that wants to keep it has to post
  // first.
  FState = dsInactive;
  FModified = false;
  d->detach();
  FEof = FBof = true;
  d->notify(deActiveChanged);
  if (AfterClose) AfterClose(this);
}

void TClientDataSet::SetActive(bool active) {
  if (active)
    Open();
  else
    Close();
}

void TClientDataSet::SetData(const Variant& data) {
  if (data.isEmptyOrNull()) {
    Close();
    return;
  }
  // A packet given as text is turned into UTF-8 bytes, the form that the reader takes.
  SetDataPacket(data.type() == TVarType::String ? data.toString().toUtf8() : data.toBytes());
}

void TClientDataSet::SetDataPacket(const QByteArray& packet) {
  auto st = std::make_shared<TRecordStore>();
  LoadSink sink(this, *st);
  // The reader looks at this dataset's persistent fields for the column types; Close() keeps
  // these, so the store still suits them when it is opened.
  packet_codec::Read(packet, sink);  // raises before anything changes
  Close();
  d->openOn(st);
}

void TClientDataSet::SetDataCells(const std::function<void(packet_codec::Sink& aSink)>& aRows) {
  auto st = std::make_shared<TRecordStore>();
  LoadSink sink(this, *st);
  // The callback must feed the sink as the packet reader does: Fields() once, then the calls of
  // one row after the other.
  aRows(sink);  // raises before anything changes
  Close();
  d->openOn(st);
}

void TClientDataSet::SetDataFrom(const TClientDataSet& source) {
  // A closed source gives null, which closes this dataset too. With itself as the source the
  // packet has to be complete before Close() drops the rows.
  if (!source.Active() || &source == this) {
    SetData(source.Data());
    return;
  }
  using packet_codec::Cell;
  using packet_codec::Storage;
  const TRecordStore& from = *source.d->store;
  // Cells may be copied directly only if the result equals a trip through a packet. Persistent
  // fields here could require conversions, and some columns could not be written as they are; both
  // take the packet.
  bool plain = true;
  for (const auto& f : FFields) plain = plain && !f->FPersistent;
  for (const TRecordStore::Column& c : from.cols)
    plain = plain && c.storage != Storage::Bytes && !PacketTypeName(c.meta.DataType).isEmpty() &&
            c.meta.Size >= 0 && c.meta.Precision >= 0 && c.meta.Precision <= 64 && c.meta.Scale >= 0 &&
            c.meta.Scale <= 4;
  auto st = std::make_shared<TRecordStore>();
  if (plain) {
    // The values as the packet would carry them: dates in whole
    // milliseconds, Booleans 0 or 1; texts with a surrogate, and dates the
    // writer refuses, take the packet.
    for (const TPacketField& m : source.d->packetFields()) st->addColumn(m);
    st->reserve(from.order.size());
    const int n = int(from.cols.size());
    // Copies one slot to the new store and gives its number. A value that the packet would change
    // in a way not copied here clears plain; the new store is then thrown away as a whole, so a
    // half-copied row does no harm.
    auto copyRow = [&](int32_t s) {
      const int32_t t = st->newSlot();
      for (int c = 0; c < n && plain; ++c) {
        if (from.isNull(c, s)) continue;
        Cell cell = from.cell(c, s);
        const TFieldType type = from.cols[size_t(c)].meta.DataType;
        if (cell.kind == Cell::Text) {
          for (qsizetype k = 0; k < cell.textLen && plain; ++k)
            plain = !QChar::isSurrogate(cell.text[k]);
        } else if (cell.kind == Cell::Double && (type == ftDate || type == ftTime || type == ftDateTime)) {
          plain = packet_codec::DateAsWritten(type, &cell.d);
        } else if (cell.kind == Cell::Int && type == ftBoolean) {
          // A packet knows 0 and 1 only, so another non-zero number becomes 1.
          cell.i = cell.i != 0;
        }
        if (plain) st->setCell(c, t, cell);
      }
      return t;
    };
    // Each row as the packet writes it and the reader loads it: its values
    // unless deleted, the original values of a changed or deleted row.
    for (size_t i = 0; plain && i < from.order.size(); ++i) {
      const int32_t s = from.order[i];
      const auto state = TPacketRowState(from.status[size_t(s)]);
      const int32_t values = state != TPacketRowState::Deleted ? copyRow(s) : -1;
      int32_t orig = -1;
      // As in writeRow(), a deleted row without a separate original slot uses its own. Its copy
      // then stands for the row, as LoadSink::EndRow() would have it.
      if (state == TPacketRowState::Modified || state == TPacketRowState::Deleted)
        orig = copyRow(from.original[size_t(s)] >= 0 ? from.original[size_t(s)] : s);
      const int32_t t = state == TPacketRowState::Deleted ? orig : values;
      if (state == TPacketRowState::Modified) st->original[size_t(t)] = orig;
      st->status[size_t(t)] = uint8_t(state);
      st->order.push_back(t);
      st->rowsChanged();
      if (state != TPacketRowState::Unmodified) ++st->changeCount;
    }
  }
  if (!plain) {
    SetDataPacket(source.d->packet(false));
    return;
  }
  Close();
  d->openOn(st);
}

Variant TClientDataSet::Data() const {
  // Reading all data of a closed dataset gives null, while Delta() raises an error for the same
  // case.
  if (!Active()) return Variant::Null();
  return Variant(d->packet(false));
}

QByteArray TClientDataSet::DataPacket() const {
  if (!Active()) return QByteArray();
  return d->packet(false);
}

Variant TClientDataSet::Delta() const {
  if (!Active()) fail(this, QStringLiteral("Cannot perform this operation on a closed dataset"));
  return Variant(d->packet(true));
}

QByteArray TClientDataSet::DeltaPacket() const {
  if (!Active()) fail(this, QStringLiteral("Cannot perform this operation on a closed dataset"));
  return d->packet(true);
}

void TClientDataSet::SaveToFile(const QString& fileName) const {
  if (!Active()) fail(this, QStringLiteral("Cannot perform this operation on a closed dataset"));
  const QByteArray bytes = d->packet(false);
  // QSaveFile writes beside the target and replaces it in commit(), so a full disk or a failed
  // write leaves an existing file as it was.
  QSaveFile f(fileName);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
    throw EDatabaseError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, f.errorString()));
}

void TClientDataSet::LoadFromFile(const QString& fileName) {
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly))
    throw EDatabaseError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, f.errorString()));
  SetDataPacket(f.readAll());
}

// ---- Navigation

namespace {
void checkActive(const TClientDataSet* q) {
  if (!q->Active()) fail(q, QStringLiteral("Cannot perform this operation on a closed dataset"));
}
}  // namespace

void TClientDataSet::First() {
  checkActive(this);
  // Posts or cancels a pending edit before the cursor leaves the row. If the post fails, its
  // exception stops the move with the cursor still on the row.
  CheckBrowseMode();
  if (BeforeScroll) BeforeScroll(this);
  d->pos = d->view.empty() ? -1 : 0;
  // Set although the cursor stands on a row, so that a following Prior() does nothing.
  FBof = true;
  FEof = d->view.empty();
  d->notify(deDataSetScroll);
  if (AfterScroll) AfterScroll(this);
}

void TClientDataSet::Last() {
  checkActive(this);
  CheckBrowseMode();
  if (BeforeScroll) BeforeScroll(this);
  // Gives -1 for an empty view, the position that stands for no row.
  d->pos = int(d->view.size()) - 1;
  FEof = true;
  FBof = d->view.empty();
  d->notify(deDataSetScroll);
  if (AfterScroll) AfterScroll(this);
}

int TClientDataSet::MoveBy(int distance) {
  checkActive(this);
  CheckBrowseMode();
  if (BeforeScroll) BeforeScroll(this);
  int moved = 0;
  // A cursor already at an end does not go further that way, though BeforeScroll has run by then.
  if ((distance > 0 && !FEof) || (distance < 0 && !FBof)) {
    FEof = FBof = false;
    const int n = int(d->view.size());
    int target = d->pos + distance;
    // With 5 rows, position 3 and distance 4 the target 7 becomes 4, the end flag is set and the
    // answer is 1. Next() on the last row moves 0 rows but sets the flag, which is what ends a
    // loop over the rows.
    if (target >= n) {
      target = n - 1;
      FEof = true;
    }
    if (target < 0) {
      target = n > 0 ? 0 : -1;
      FBof = true;
    }
    if (n == 0) FEof = FBof = true;
    moved = target - d->pos;
    d->pos = target;
    d->notify(deDataSetScroll);
    if (AfterScroll) AfterScroll(this);
  }
  return moved;
}

void TClientDataSet::Next() { MoveBy(1); }
void TClientDataSet::Prior() { MoveBy(-1); }

// A first row that is being inserted is not in the view yet but already counts.
bool TClientDataSet::IsEmpty() const { return !Active() || (d->view.empty() && FState != dsInsert); }

int TClientDataSet::RecordCount() const { return Active() ? int(d->view.size()) : 0; }

int TClientDataSet::RecNo() const {
  // Record numbers begin at 1; -1 stands for no row and for a row being inserted, which has no
  // place yet.
  if (!Active() || d->view.empty() || FState == dsInsert) return -1;
  return d->pos + 1;
}

void TClientDataSet::SetRecNo(int recNo) {
  checkActive(this);
  CheckBrowseMode();
  if (d->view.empty()) return;
  recNo = std::clamp(recNo, 1, int(d->view.size()));
  // On the same row there is nothing to do unless an end flag is set; then the call goes on to
  // clear it.
  if (recNo == d->pos + 1 && !FEof && !FBof) return;
  if (BeforeScroll) BeforeScroll(this);
  d->pos = recNo - 1;
  FEof = FBof = false;
  d->notify(deDataSetScroll);
  if (AfterScroll) AfterScroll(this);
}

bool TDataSetAccess::IsPersistent(const TField* aField) { return aField->FPersistent; }

TDataStamp TDataSetAccess::StampOf(const TClientDataSet* ds) {
  if (!ds || !ds->Active() || !ds->d->store) return {};
  // The three parts tell apart another store, another generation of the same store and a later
  // version, which touch() raises.
  return {ds->d->store.get(), ds->d->store->generation, ds->d->store->version};
}

bool TDataSetAccess::CellAt(const TClientDataSet& aDataSet, int aRow, int aFieldIndex,
                            packet_codec::Cell& oCell) {
  const TClientDataSet::Impl& d = *aDataSet.d;
  // Refused during an edit or insertion, since the store does not have the values of the buffer.
  if (!aDataSet.Active() || aDataSet.FState == dsEdit || aDataSet.FState == dsInsert) return false;
  if (aRow < 0 || aRow >= int(d.view.size()) || aFieldIndex < 0 ||
      aFieldIndex >= int(aDataSet.FFieldPtrs.size()))
    return false;
  const TField* f = aDataSet.FFieldPtrs[size_t(aFieldIndex)];
  if (f->FFieldKind != fkData || f->FColumn < 0) return false;
  d.store->cellInto(f->FColumn, d.store->readSlot(d.view[size_t(aRow)]), oCell);
  return true;
}

TBookmark TClientDataSet::GetBookmark() const {
  TBookmark b;
  if (!Active()) return b;
  int32_t slot = -1;
  // In an edit the row is known by its slot, even if another cursor's change has moved the
  // position.
  if (FState == dsEdit)
    slot = d->editSlot;
  else if (d->pos >= 0 && d->pos < int(d->view.size()))
    slot = d->view[size_t(d->pos)];
  if (slot < 0) return b;
  b.Slot = slot;
  // Joins store generation and slot serial into one number: generation 2 and serial 5 give
  // 8589934597. The serial tells a row from a later one in the same slot.
  b.Generation = (d->store->generation << 32) ^ d->store->serial[size_t(slot)];
  return b;
}

bool TClientDataSet::BookmarkValid(const TBookmark& b) const {
  if (!Active() || b.Slot < 0 || b.Slot >= d->store->slotCount) return false;
  if (b.Generation != ((d->store->generation << 32) ^ d->store->serial[size_t(b.Slot)])) return false;
  // A row that the filter hides makes the bookmark invalid for now; it is valid again once the row
  // shows.
  return std::find(d->view.begin(), d->view.end(), b.Slot) != d->view.end();
}

void TClientDataSet::GotoBookmark(const TBookmark& b) {
  checkActive(this);
  CheckBrowseMode();
  // Checked after CheckBrowseMode(), because posting can move or hide the row that the bookmark
  // means.
  if (!BookmarkValid(b)) fail(this, QStringLiteral("Record not found"));
  if (BeforeScroll) BeforeScroll(this);
  d->pos = int(std::find(d->view.begin(), d->view.end(), b.Slot) - d->view.begin());
  FEof = FBof = false;
  d->notify(deDataSetScroll);
  if (AfterScroll) AfterScroll(this);
}

int TClientDataSet::CompareBookmarks(const TBookmark& a, const TBookmark& b) const {
  auto at = [&](const TBookmark& x) {
    // An invalid bookmark gets -1 and so comes before valid ones; two invalid ones are equal.
    if (!BookmarkValid(x)) return -1;
    return int(std::find(d->view.begin(), d->view.end(), x.Slot) - d->view.begin());
  };
  const int pa = at(a), pb = at(b);
  return pa < pb ? -1 : (pa > pb ? 1 : 0);
}

// ---- Editing

namespace {
void checkCanModify(const TClientDataSet* q) {
  if (q->ReadOnly) fail(q, QStringLiteral("Cannot modify a read-only dataset"));
}

Variant defaultValue(TField* f) {
  const QString e = f->DefaultExpression.trimmed();
  if (e.isEmpty()) return Variant();
  QString text = e;
  // A quoted default is a text with doubled quotes inside: 'O''Neil' gives O'Neil. Since quotes
  // are looked at first, 'null' in quotes is the word, while null without them means no default.
  if (e.size() >= 2 && e.startsWith(QLatin1Char('\'')) && e.endsWith(QLatin1Char('\'')))
    text = e.mid(1, e.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
  else if (e.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
    return Variant();
  if (f->DataType() == ftBoolean) {
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return Variant(true);
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return Variant(false);
  }
  return Variant(text);
}
}  // namespace

void TClientDataSet::CheckBrowseMode() {
  checkActive(this);
  if (FState == dsEdit || FState == dsInsert) {
    // A row without changes is cancelled, so moving away from a fresh insertion leaves no empty
    // row behind. Post() may throw, which stops the caller before it moves or filters.
    if (FModified)
      Post();
    else
      Cancel();
  }
}

void TClientDataSet::Append() {
  checkActive(this);
  CheckBrowseMode();
  checkCanModify(this);
  if (BeforeInsert) BeforeInsert(this);
  if (BeforeScroll) BeforeScroll(this);
  // The position itself stays as it is during the insertion; the copy lets Cancel() return to it
  // after other events changed it.
  d->savedPos = d->pos;
  d->insertBefore = -1;
  d->insertPos = int(d->view.size());
  d->edit.assign(d->store->cols.size(), Variant::Null());
  d->editDirty.assign(d->store->cols.size(), 0);
  ++d->editSerial;
  d->editSlot = -1;
  // Set before the defaults and OnNewRecord, because setValue() refuses values in browse state.
  FState = dsInsert;
  try {
    for (TField* f : FFieldPtrs) {
      if (f->FFieldKind != fkData || f->FColumn < 0) continue;
      const Variant v = defaultValue(f);
      if (!v.isEmptyOrNull())
        d->edit[size_t(f->FColumn)] = canonical(f->DataType(), f->textToValue(v.toString()));
    }
    if (OnNewRecord) OnNewRecord(this);
  } catch (...) {
    FState = dsBrowse;
    FModified = false;
    throw;
  }
  // Cleared after OnNewRecord, so values that the handler set do not count as the user's changes:
  // a row with nothing else in it is cancelled by CheckBrowseMode().
  FModified = false;
  FEof = FBof = false;
  d->notify(deUpdateState);
  if (AfterInsert) AfterInsert(this);
  if (AfterScroll) AfterScroll(this);
}

void TClientDataSet::Insert() {
  checkActive(this);
  CheckBrowseMode();
  // Taken after a pending edit is finished, which can move the cursor, and before Append(), which
  // sets the place to the end.
  const int32_t before = d->pos >= 0 && d->pos < int(d->view.size()) ? d->view[size_t(d->pos)] : -1;
  const int at = std::max(d->pos, 0);
  Append();
  // Two places are needed: the slot that the new row precedes in the store order, and its position
  // in a view without index.
  d->insertBefore = before;
  d->insertPos = before >= 0 ? at : int(d->view.size());
}

void TClientDataSet::Edit() {
  checkActive(this);
  if (FState == dsEdit || FState == dsInsert) return;
  // With no row to edit, editing starts a new one.
  if (d->view.empty()) {
    Append();
    return;
  }
  checkCanModify(this);
  const int32_t slot = d->view[size_t(d->pos)];
  // Deleted rows can be in the view when the status filter shows them, but they cannot be changed.
  if (d->store->status[size_t(slot)] == usDeleted) fail(this, QStringLiteral("Record not found"));
  if (BeforeEdit) BeforeEdit(this);
  // The row's values are read from its slot until a field is set.
  const size_t n = d->store->cols.size();
  // The buffer may still have values of an earlier edit; the cleared marks make them count for
  // nothing.
  d->edit.resize(n);
  d->editDirty.assign(n, 0);
  ++d->editSerial;
  d->editSlot = slot;
  // Lets Post() notice that the slot was freed or given to another row meanwhile.
  d->editSlotSerial = d->store->serial[size_t(slot)];
  FState = dsEdit;
  FModified = false;
  d->notify(deUpdateState);
  if (AfterEdit) AfterEdit(this);
}

void TClientDataSet::Post() {
  checkActive(this);
  if (FState != dsEdit && FState != dsInsert) return;
  if (BeforePost) BeforePost(this);
  // Checked before anything is written: an exception leaves the state and the buffer untouched,
  // and the user can go on editing.
  for (TField* f : FFieldPtrs)
    if (f->Required && f->FFieldKind == fkData && f->FColumn >= 0 && !f->ReadOnly &&
        d->editValue(size_t(f->FColumn)).isEmptyOrNull())
      throw EDatabaseError(QStringLiteral("Field '%1' must have a value").arg(f->DisplayName()));
  TRecordStore& st = *d->store;
  const int n = int(st.cols.size());
  int32_t changed = -1;
  if (FState == dsEdit) {
    const int32_t slot = changed = d->editSlot;
    if (slot < 0 || st.serial[size_t(slot)] != d->editSlotSerial)
      fail(this, QStringLiteral("Record not found or changed by another user"));
    const bool any = std::find(d->editDirty.begin(), d->editDirty.end(), uint8_t(1)) != d->editDirty.end();
    // The first logged change of a row sets its old values aside. Later edits keep that first
    // copy, and an inserted row stays inserted, so the log has one entry per row.
    if (any && LogChanges && st.status[size_t(slot)] == usUnmodified) {
      const int32_t o = st.newSlot();
      st.copySlot(o, slot);
      st.original[size_t(slot)] = o;
      st.status[size_t(slot)] = usModified;
      ++st.changeCount;
    }
    // Columns that were not set are left alone, so their values need no conversion and no
    // rewriting.
    for (int c = 0; c < n; ++c)
      if (d->editDirty[size_t(c)]) st.set(c, slot, d->edit[size_t(c)]);
    // The state changes before the row is placed, so that fields are read from the store again,
    // which by now has the new values.
    FState = dsBrowse;
    FModified = false;
    d->placeAfterPost(slot, false);
  } else {
    for (TField* f : FFieldPtrs)
      if (f->FFieldKind == fkData && f->DataType() == ftAutoInc &&
          d->edit[size_t(f->FColumn)].isEmptyOrNull())
        d->edit[size_t(f->FColumn)] = Variant(int32_t(st.maxInt(f->FColumn) + 1));
    const int32_t slot = changed = st.newSlot();
    for (int c = 0; c < n; ++c)
      if (!d->edit[size_t(c)].isEmptyOrNull()) st.set(c, slot, d->edit[size_t(c)]);
    if (LogChanges) {
      st.status[size_t(slot)] = usInserted;
      ++st.changeCount;
    }
    auto it =
        d->insertBefore >= 0 ? std::find(st.order.begin(), st.order.end(), d->insertBefore) : st.order.end();
    st.order.insert(it, slot);
    st.rowsChanged();
    FState = dsBrowse;
    FModified = false;
    d->placeAfterPost(slot, true);
  }
  d->editSlot = -1;
  // Comes after this dataset's own view is right; touch() updates the other cursors and skips this
  // one, whose listeners are told next.
  d->touch(changed);
  d->notify(deDataSetChange);
  if (AfterPost) AfterPost(this);
}

void TClientDataSet::Cancel() {
  // Does nothing outside an edit, so callers may use it without asking for the state.
  if (FState != dsEdit && FState != dsInsert) return;
  if (BeforeCancel) BeforeCancel(this);
  const bool wasInsert = FState == dsInsert;
  FState = dsBrowse;
  FModified = false;
  d->editSlot = -1;
  // The serial moves because calculated fields may have been computed from the values just
  // dropped.
  ++d->editSerial;
  if (wasInsert) {
    d->pos = d->savedPos;
    d->syncEof();
  }
  d->notify(deDataSetChange);
  if (AfterCancel) AfterCancel(this);
}

void TClientDataSet::Delete() {
  checkActive(this);
  // A row that was not posted is not in the store, so deleting it means cancelling.
  if (FState == dsInsert) {
    Cancel();
    return;
  }
  if (d->view.empty()) fail(this, QStringLiteral("Cannot perform this operation on an empty dataset"));
  checkCanModify(this);
  if (BeforeDelete) BeforeDelete(this);
  if (BeforeScroll) BeforeScroll(this);
  if (FState == dsEdit) {
    FState = dsBrowse;
    FModified = false;
    d->editSlot = -1;
  }
  TRecordStore& st = *d->store;
  const int32_t slot = d->view[size_t(d->pos)];
  const uint8_t s = st.status[size_t(slot)];
  if (s == usDeleted) return;
  // A row inserted since the last merge disappears without a trace, because for the receiver of
  // the delta it did not exist. Without a change log that holds for a row of whatever status.
  if (s == usInserted || !LogChanges) {
    d->removeFromOrder(slot);
    if (st.original[size_t(slot)] >= 0) st.freeSlot(st.original[size_t(slot)]);
    st.freeSlot(slot);
    // An unchanged row was not counted, so only a logged one lowers the count.
    if (s != usUnmodified) --st.changeCount;
    d->view.erase(d->view.begin() + d->pos);
  } else {
    // The slot stays in the store with its values, marked as deleted, so that the delta can name
    // the row and the deletion can be undone.
    st.status[size_t(slot)] = usDeleted;
    st.rowsChanged();
    // A row that was already changed has been counted; its entry just turns from changed to
    // deleted.
    if (s == usUnmodified) ++st.changeCount;
    if (!d->statusVisible(usDeleted)) d->view.erase(d->view.begin() + d->pos);
  }
  // The next row has moved up to the cursor's position; after the last row the position steps back
  // to the new last one.
  d->syncEof();
  d->touch(slot);
  d->notify(deDataSetChange);
  if (AfterDelete) AfterDelete(this);
  if (AfterScroll) AfterScroll(this);
}

void TClientDataSet::AppendRecord(const std::vector<Variant>& values) {
  Append();
  try {
    for (size_t i = 0; i < values.size() && i < FFieldPtrs.size(); ++i) {
      TField* f = FFieldPtrs[i];
      // Values go to fields by position, and a field without a column uses up its place too. An
      // unassigned value keeps the default, while null clears it.
      if (f->FFieldKind != fkData || values[i].isUnassigned()) continue;
      f->SetAsVariant(values[i]);
    }
    Post();
  } catch (...) {
    // A value or post that fails must not leave the dataset in a half-filled insertion.
    Cancel();
    throw;
  }
}

// ---- Searching

int TClientDataSet::Impl::find(const QString& keyFields, const std::vector<Variant>& values,
                               TLocateOptions options) {
  // Gives the view position of the first matching row, or -1, and does not move the cursor. Rows
  // hidden by a filter are not found.
  checkActive(q);
  const QStringList names = splitNames(keyFields);
  if (names.isEmpty() || int(values.size()) != names.size())
    fail(q, QStringLiteral("Field count does not match the key values"));
  struct Part {
    TField* f;
    Cell key;
    Variant v;
    bool partial;
  };
  const bool ci = options & loCaseInsensitive;
  std::vector<Part> parts;
  for (int i = 0; i < names.size(); ++i) {
    Part p{q->FieldByName(names[i]), Cell(), values[size_t(i)], false};
    p.partial = (options & loPartialKey) && isText(p.f->DataType());
    if (p.f->FFieldKind == fkData && p.f->FColumn >= 0) {
      try {
        // The key is converted to the column's storage once, so the rows can be compared without
        // making a value for each.
        p.key = packet_codec::CellFromVariant(p.f->DataType(), p.v);
      } catch (const std::exception&) {
        return -1;  // a key that the field cannot hold matches no row
      }
    }
    parts.push_back(std::move(p));
  }
  auto cmp = [&](int32_t slot, const Part& p) {
    if (p.f->FFieldKind == fkData && p.f->FColumn >= 0)
      return store->compareKey(p.f->FColumn, store->readSlot(slot), p.key, ci && isText(p.f->DataType()),
                               p.partial);
    return compareVariants(valueAtSlot(p.f, slot), p.v, ci, p.partial);
  };
  // By halves when the key fields lead the index with the same letter-case rule.
  bool indexed = !keys.empty() && parts.size() <= keys.size();
  for (size_t i = 0; indexed && i < parts.size(); ++i) {
    const KeyPart& k = keys[i];
    // With index A;B;C the keys A;B can use the order, while B alone needs the scan. A partial key
    // is allowed in the last place only: rows that share a beginning are not in order by the keys
    // behind it.
    indexed = k.field == parts[i].f && k.field->FFieldKind == fkData && k.field->FColumn >= 0 &&
              (!isText(k.field->DataType()) || k.ci == ci) && (!parts[i].partial || i + 1 == parts.size());
  }
  if (indexed) {
    auto rowVsKey = [&](int32_t slot) {
      for (size_t i = 0; i < parts.size(); ++i) {
        int c = cmp(slot, parts[i]);
        // A descending key turns the sign, so that "less than 0" means "before the key in the
        // view" for either direction.
        if (c) return keys[i].desc ? -c : c;
      }
      return 0;
    };
    // Finds the first row that does not come before the key. With keys 1, 3, 3, 7 and key 3 that
    // is position 1; for key 5 it is position 3, whose row does not match, and the answer is -1.
    auto it = std::partition_point(view.begin(), view.end(), [&](int32_t s) { return rowVsKey(s) < 0; });
    if (it != view.end() && rowVsKey(*it) == 0) return int(it - view.begin());
    return -1;
  }
  for (size_t r = 0; r < view.size(); ++r) {
    bool all = true;
    for (const Part& p : parts)
      if (cmp(view[r], p) != 0) {
        all = false;
        break;
      }
    if (all) return int(r);
  }
  return -1;
}

bool TClientDataSet::Locate(const QString& keyFields, const Variant& keyValue, TLocateOptions options) {
  return Locate(keyFields, std::vector<Variant>{keyValue}, options);
}

bool TClientDataSet::Locate(const QString& keyFields, const std::vector<Variant>& keyValues,
                            TLocateOptions options) {
  checkActive(this);
  // The pending edit is finished before the search, so it is posted or cancelled even when no row
  // is found. The cursor moves only after a hit.
  CheckBrowseMode();
  const int r = d->find(keyFields, keyValues, options);
  if (r < 0) return false;
  if (BeforeScroll) BeforeScroll(this);
  d->pos = r;
  FEof = FBof = false;
  d->notify(deDataSetScroll);
  if (AfterScroll) AfterScroll(this);
  return true;
}

Variant TClientDataSet::Lookup(const QString& keyFields, const Variant& keyValue,
                               const QString& resultField) {
  return Lookup(keyFields, std::vector<Variant>{keyValue}, resultField);
}

Variant TClientDataSet::Lookup(const QString& keyFields, const std::vector<Variant>& keyValues,
                               const QString& resultField) {
  // No options: letter case counts and the whole key must match. Neither the cursor nor a pending
  // edit is touched, which lets computeCalc() call this at will.
  const int r = d->find(keyFields, keyValues, 0);
  // Resolved before the result of the search is looked at, so a wrong field name raises an error
  // even if no row matches.
  TField* f = FieldByName(resultField.trimmed());
  if (r < 0) return Variant::Null();
  return d->valueAtSlot(f, d->view[size_t(r)]);
}

std::vector<Variant> TClientDataSet::LookupValues(const QString& keyFields,
                                                  const std::vector<Variant>& keyValues,
                                                  const QString& resultFields) {
  const int r = d->find(keyFields, keyValues, 0);
  std::vector<TField*> fs;
  for (const QString& n : splitNames(resultFields)) fs.push_back(FieldByName(n));
  std::vector<Variant> out;
  // An empty answer means that no row was found; a row with null values gives a list of nulls.
  if (r < 0) return out;
  for (TField* f : fs) out.push_back(d->valueAtSlot(f, d->view[size_t(r)]));
  return out;
}

// ---- Order and filter

void TClientDataSet::Impl::reorder(const QString& aOldNames, const QString& aOldName) {
  try {
    resolveKeys();
  } catch (...) {
    // The caller has already set the new names. An error puts the old ones back, and resolveKeys()
    // has left the old keys in place, so names and view still agree.
    q->FIndexFieldNames = aOldNames;
    q->FIndexName = aOldName;
    throw;
  }
  rebuildView();
  notify(deDataSetChange);
}

void TClientDataSet::SetIndexFieldNames(const QString& names) {
  if (Active()) {
    CheckBrowseMode();
    const QString oldNames = FIndexFieldNames, oldName = FIndexName;
    FIndexFieldNames = names;
    // Field names and a named index exclude each other; setting one clears the other.
    FIndexName.clear();
    d->reorder(oldNames, oldName);
  } else {
    FIndexFieldNames = names;
    FIndexName.clear();
  }
}

void TClientDataSet::SetIndexName(const QString& name) {
  if (!name.isEmpty()) {
    bool found = false;
    for (const TIndexDef& def : FIndexDefs) found = found || def.Name.compare(name, Qt::CaseInsensitive) == 0;
    // Checked before anything changes, also on a closed dataset.
    if (!found) fail(this, QStringLiteral("Index '%1' not found").arg(name));
  }
  const QString oldNames = FIndexFieldNames, oldName = FIndexName;
  FIndexName = name;
  FIndexFieldNames.clear();
  if (Active()) {
    CheckBrowseMode();
    d->reorder(oldNames, oldName);
  }
}

void TClientDataSet::AddIndex(const QString& name, const QString& fields, TIndexOptions options,
                              const QString& descFields, const QString& caseInsFields) {
  if (name.trimmed().isEmpty()) fail(this, QStringLiteral("Index name missing"));
  for (const TIndexDef& def : FIndexDefs)
    if (def.Name.compare(name, Qt::CaseInsensitive) == 0)
      fail(this, QStringLiteral("Duplicate index name '%1'").arg(name));
  // The names can be checked only while there are fields; otherwise the error comes when the index
  // is used.
  if (Active())
    for (const QString& n : splitNames(fields)) FieldByName(n);
  FIndexDefs.push_back(TIndexDef{name, fields, options, descFields, caseInsFields});
}

void TClientDataSet::DeleteIndex(const QString& name) {
  auto it = std::find_if(FIndexDefs.begin(), FIndexDefs.end(), [&](const TIndexDef& def) {
    return def.Name.compare(name, Qt::CaseInsensitive) == 0;
  });
  if (it == FIndexDefs.end()) fail(this, QStringLiteral("Index '%1' not found").arg(name));
  FIndexDefs.erase(it);
  // If the index in use goes, the view returns to the order of the store.
  if (FIndexName.compare(name, Qt::CaseInsensitive) == 0) SetIndexName(QString());
}

void TClientDataSet::SetFilter(const QString& text) {
  if (Active() && FFiltered) {
    CheckBrowseMode();
    const QString old = FFilter;
    FFilter = text;
    try {
      d->compileFilter();
    } catch (...) {
      // A faulty text is refused as a whole: the old text returns, and the expression compiled
      // from it is still in force.
      FFilter = old;
      throw;
    }
    d->rebuildView();
    First();
    d->notify(deDataSetChange);
  } else {
    FFilter = text;
    // Compiled later, when the filter is switched on or the dataset opens with it, so a faulty
    // text raises its error then.
    d->exprValid = false;
  }
}

void TClientDataSet::SetFiltered(bool filtered) {
  if (filtered == FFiltered) return;
  if (Active()) {
    CheckBrowseMode();
    // Compiled before the switch is thrown, so that an error leaves the dataset unfiltered.
    if (filtered && !d->exprValid) d->compileFilter();
    FFiltered = filtered;
    d->rebuildView();
    First();
    d->notify(deDataSetChange);
  } else {
    FFiltered = filtered;
  }
}

void TClientDataSet::SetFilterOptions(TFilterOptions options) {
  const TFilterOptions old = FFilterOptions;
  FFilterOptions = options;
  d->exprValid = false;
  if (Active() && FFiltered) {
    CheckBrowseMode();
    try {
      d->compileFilter();
    } catch (...) {
      FFilterOptions = old;
      throw;
    }
    d->rebuildView();
    First();
    d->notify(deDataSetChange);
  }
}

void TClientDataSet::SetStatusFilter(TUpdateStatusSet statuses) {
  FStatusFilter = statuses;
  if (Active()) {
    CheckBrowseMode();
    d->rebuildView();
    First();
    d->notify(deDataSetChange);
  }
}

// ---- Aggregates

Variant TClientDataSet::Aggregate(const QString& expression) {
  checkActive(this);
  // Takes one function and one name, with blanks and in either letter case: "sum( F_QTY )" gives
  // SUM and F_QTY.
  static const QRegularExpression re(
      QStringLiteral("^\\s*(SUM|COUNT|MIN|MAX|AVG)\\s*\\(\\s*([^)]*?)\\s*\\)\\s*$"),
      QRegularExpression::CaseInsensitiveOption);
  const auto m = re.match(expression);
  if (!m.hasMatch()) fail(this, QStringLiteral("Invalid aggregate expression: %1").arg(expression));
  const QString fn = m.captured(1).toUpper();
  const QString name = m.captured(2);
  if (name == QLatin1String("*")) {
    if (fn != QLatin1String("COUNT"))
      fail(this, QStringLiteral("Invalid aggregate expression: %1").arg(expression));
    // COUNT(*) counts the rows of the view; COUNT with a field leaves out rows where that field is
    // null.
    return Variant(int32_t(d->view.size()));
  }
  TField* f = FieldByName(name);
  const Storage storage = packet_codec::StorageOf(f->DataType());
  // Dates are stored as doubles and Booleans as integers, but a sum of them has no meaning, so the
  // storage alone does not decide.
  const bool numeric =
      f->DataType() != ftBoolean && (storage == Storage::Int || storage == Storage::Money ||
                                     (storage == Storage::Double && f->DataType() == ftFloat));
  if ((fn == QLatin1String("SUM") || fn == QLatin1String("AVG")) && !numeric)
    fail(this, QStringLiteral("Invalid aggregate expression: %1").arg(expression));
  int64_t count = 0;
  // Wide enough that the sum may pass the 64-bit range on the way and come back; only the final
  // value is checked.
  __int128 isum = 0;
  Currency csum;
  double dsum = 0;
  Variant best;
  for (int32_t s : d->view) {
    const Variant v = d->valueAtSlot(f, s);
    if (v.isEmptyOrNull()) continue;
    ++count;
    if (fn == QLatin1String("SUM") || fn == QLatin1String("AVG")) {
      if (storage == Storage::Money)
        csum += v.toCurrency();
      else if (storage == Storage::Int)
        isum += v.toInt64();
      else
        dsum += v.toDouble();
    } else if (fn == QLatin1String("MIN") || fn == QLatin1String("MAX")) {
      const int c = compareVariants(v, best, false, false);
      // The first value is taken whatever the comparison says, since best is still unassigned and
      // would count as the smallest.
      if (best.isEmptyOrNull() || (fn == QLatin1String("MIN") ? c < 0 : c > 0)) best = v;
    }
  }
  if (fn == QLatin1String("COUNT")) return Variant(int32_t(count));
  // Without values there is no sum, minimum or average, so the answer is null and not 0. This also
  // keeps the divisions below from dividing by zero.
  if (count == 0) return Variant::Null();
  if (fn == QLatin1String("MIN") || fn == QLatin1String("MAX")) return best;
  if (storage == Storage::Money) return fn == QLatin1String("SUM") ? Variant(csum) : Variant(csum / count);
  if (storage == Storage::Int) {
    // The average of integers is a fraction: 1 and 2 give 1.5.
    if (fn == QLatin1String("AVG")) return Variant(double(isum) / double(count));
    if (isum > INT64_MAX || isum < INT64_MIN) fail(this, QStringLiteral("Integer overflow"));
    return Variant(int64_t(isum));
  }
  return Variant(fn == QLatin1String("SUM") ? dsum : dsum / double(count));
}

// ---- Clones and emptying

void TClientDataSet::CloneCursor(TClientDataSet* source, bool reset, bool keepSettings) {
  checkActive(source);
  if (source == this) return;
  // Holds a share of the store before Close(), which might otherwise release it when its handlers
  // close the source.
  auto st = source->d->store;
  Close();
  // With reset the clone starts plain, with keepSettings it keeps its own index and filter, and
  // with neither it takes the source's. Event handlers, OnFilterRecord among them, are not taken
  // over.
  if (reset) {
    FIndexFieldNames.clear();
    FIndexName.clear();
    FFilter.clear();
    FFiltered = false;
    FStatusFilter = 0;
  } else if (!keepSettings) {
    FIndexDefs = source->FIndexDefs;
    FIndexFieldNames = source->FIndexFieldNames;
    FIndexName = source->FIndexName;
    FFilter = source->FFilter;
    FFiltered = source->FFiltered;
    FFilterOptions = source->FFilterOptions;
    FStatusFilter = source->FStatusFilter;
  }
  d->exprValid = false;
  // Both datasets now work on the same rows and the same change log, each with its own cursor,
  // view and fields.
  d->openOn(st);
}

bool TClientDataSet::SharesRowsWith(const TClientDataSet* other) const {
  return other && Active() && other->Active() && d->store == other->d->store;
}

void TClientDataSet::EmptyDataSet() {
  checkActive(this);
  // A pending edit is dropped first, because its slot does not survive the clearing.
  Cancel();
  d->store->clearRows();
  d->view.clear();
  d->pos = -1;
  FEof = FBof = true;
  d->touch();
  d->notify(deDataSetChange);
}

// ---- Data-aware views

void TClientDataSet::DisableControls() { ++FDisableCount; }

bool TClientDataSet::EndingControlsOff() const { return d->endingControlsOff; }

void TClientDataSet::EnableControls() {
  // An extra call is ignored, so the count cannot become negative.
  if (FDisableCount == 0) return;
  if (--FDisableCount == 0 && d->pendingChange) {
    // Cleared before the event goes out, so that a listener which switches the controls off and on
    // again does not send it a second time.
    d->pendingChange = false;
    // Raises the flag while the listeners are told, so that they can tell this catch-up event from
    // an ordinary change. The former value returns even after an exception or a nested call.
    struct TEnding {
      bool& flag;
      const bool outer;
      explicit TEnding(bool& f) : flag(f), outer(f) { flag = true; }
      ~TEnding() { flag = outer; }
    } ending(d->endingControlsOff);
    d->notify(deDataSetChange);
  }
}

int TClientDataSet::AddListener(TDataSetListener listener) {
  // Numbers go up and are not given out again, so an old one cannot remove a later listener.
  const int id = d->nextListener++;
  d->listeners.emplace_back(id, std::move(listener));
  return id;
}

void TClientDataSet::RemoveListener(int id) {
  auto& ls = d->listeners;
  ls.erase(std::remove_if(ls.begin(), ls.end(), [id](const auto& l) { return l.first == id; }), ls.end());
}

Variant TClientDataSet::ValueAt(int row, int fieldIndex) {
  if (!Active() || row < 0 || row >= int(d->view.size())) return Variant::Null();
  TField* f = Fields(fieldIndex);
  // The row being edited shows what is in the buffer; other rows come from the store.
  if (FState == dsEdit && row == d->pos) return f->AsVariant();
  return d->valueAtSlot(f, d->view[size_t(row)]);
}

bool TClientDataSet::RowsWithText(const QString& field, const QString& text, std::vector<int>& oRows, bool alsoNull) {
  // Answers view positions in rising order. False means that the field has no stored text to
  // search, while true with an empty list means that no row matches.
  oRows.clear();
  const TField* f = Active() ? FindField(field) : nullptr;
  if (!f || f->FFieldKind != fkData || f->FColumn < 0 ||
      d->store->cols[size_t(f->FColumn)].storage != packet_codec::Storage::Text)
    return false;
  const std::vector<int32_t>& matches = d->store->textMatches(f->FColumn, text);
  const std::vector<int32_t>& view = d->view;
  std::vector<int32_t>& at = d->viewPosition;
  const auto positionOf = [&](int32_t slot) {
    const int32_t p = size_t(slot) < at.size() ? at[size_t(slot)] : -1;
    // As in viewIndexOf(), a remembered position counts only if the view still has the slot there.
    return p >= 0 && size_t(p) < view.size() && view[size_t(p)] == slot ? p : -1;
  };
  bool counted = false;
  const auto collect = [&](const std::vector<int32_t>& from) {
    for (int32_t slot : from) {
      int32_t p = positionOf(slot);
      // The first miss may just mean stale positions, so they are counted again. A second count
      // could add nothing, and the mark saves one for each row that the filter hides.
      if (p < 0 && !counted) {
        // Positions counted afresh once per call; a row still missing is
        // not in the view.
        at.assign(size_t(d->store->slotCount), -1);
        for (size_t i = 0; i < view.size(); ++i) at[size_t(view[i])] = int32_t(i);
        counted = true;
        p = positionOf(slot);
      }
      if (p >= 0) oRows.push_back(p);
    }
  };
  collect(matches);
  if (alsoNull) collect(d->store->nullMatches(f->FColumn));
  // The matches come by slot lists, and the null rows are added behind them, so the positions are
  // not in view order yet.
  std::sort(oRows.begin(), oRows.end());
  return true;
}

QString TClientDataSet::DisplayTextAt(int row, int fieldIndex) {
  if (!Active() || row < 0 || row >= int(d->view.size())) return QString();
  TField* f = Fields(fieldIndex);
  if (FState == dsEdit && row == d->pos) return f->DisplayText();
  const int32_t saved = d->tempSlot;
  // Display text may come from a handler or a calculated field that reads other fields of the row,
  // so the whole dataset is pointed at the row while the text is made.
  d->tempSlot = d->view[size_t(row)];
  QString text;
  try {
    text = f->DisplayText();
  } catch (...) {
    d->tempSlot = saved;
    throw;
  }
  d->tempSlot = saved;
  return text;
}

TUpdateStatus TClientDataSet::UpdateStatusAt(int row) const {
  if (!Active() || row < 0 || row >= int(d->view.size())) return usUnmodified;
  return TUpdateStatus(d->store->status[size_t(d->view[size_t(row)])]);
}

// ---- Change log

int TClientDataSet::ChangeCount() const { return Active() ? d->store->changeCount : 0; }


TUpdateStatus TClientDataSet::UpdateStatus() const {
  if (!Active()) return usUnmodified;
  // A row being inserted has no slot yet, so its status comes from the state.
  if (FState == dsInsert) return usInserted;
  if (FState == dsEdit && d->editSlot >= 0) return TUpdateStatus(d->store->status[size_t(d->editSlot)]);
  if (d->pos < 0 || d->pos >= int(d->view.size())) return usUnmodified;
  return TUpdateStatus(d->store->status[size_t(d->view[size_t(d->pos)])]);
}

void TClientDataSet::MergeChangeLog() {
  checkActive(this);
  CheckBrowseMode();
  TRecordStore& st = *d->store;
  std::vector<int32_t> kept;
  kept.reserve(st.order.size());
  for (int32_t s : st.order) {
    const uint8_t status = st.status[size_t(s)];
    // The present values become the new starting point, so the sets of old values are released.
    // Deleted rows go for good, and the others count as unchanged.
    if (st.original[size_t(s)] >= 0) {
      st.freeSlot(st.original[size_t(s)]);
      st.original[size_t(s)] = -1;
    }
    if (status == usDeleted) {
      st.freeSlot(s);
      continue;
    }
    st.status[size_t(s)] = usUnmodified;
    kept.push_back(s);
  }
  st.order.swap(kept);
  st.rowsChanged();
  st.changeCount = 0;
  // Needed for the deleted rows, whose slots are free now, and because a status filter may show
  // other rows after the merge.
  d->rebuildView();
  d->touch();
  d->notify(deDataSetChange);
}

namespace {
// Undoes one row's change; answers false when the row is gone.
bool revertSlot(TRecordStore& st, int32_t s) {
  const uint8_t status = st.status[size_t(s)];
  if (status == usUnmodified) return true;
  st.rowsChanged();
  // One entry leaves the log per reverted row, whatever its kind.
  --st.changeCount;
  // Undoing an insertion means removing the row from the order and freeing its slot.
  if (status == usInserted) {
    auto it = std::find(st.order.begin(), st.order.end(), s);
    if (it != st.order.end()) st.order.erase(it);
    st.freeSlot(s);
    return false;
  }
  const int32_t o = st.original[size_t(s)];
  if (o >= 0) {
    // The old values are copied back into the row's own slot, so that views, which hold this
    // number, stay valid. A row deleted without a change has no copy and needs only its status
    // back.
    st.copySlot(s, o);
    st.freeSlot(o);
    st.original[size_t(s)] = -1;
  }
  st.status[size_t(s)] = usUnmodified;
  return true;
}
}  // namespace

void TClientDataSet::CancelUpdates() {
  checkActive(this);
  Cancel();
  TRecordStore& st = *d->store;
  // A copy is walked because revertSlot() takes inserted rows out of the order itself.
  const std::vector<int32_t> rows = st.order;
  for (int32_t s : rows) revertSlot(st, s);
  st.changeCount = 0;
  d->pos = 0;
  d->rebuildView();
  FBof = true;
  FEof = d->view.empty();
  d->touch();
  d->notify(deDataSetChange);
}

void TClientDataSet::RevertRecord() {
  checkActive(this);
  Cancel();
  if (d->pos < 0 || d->pos >= int(d->view.size())) return;
  const int32_t s = d->view[size_t(d->pos)];
  if (d->store->status[size_t(s)] == usUnmodified) return;
  // An inserted row is gone after this; its free slot must not stay in the view, where
  // rebuildView() would look for the cursor's row.
  if (!revertSlot(*d->store, s)) d->view.erase(d->view.begin() + d->pos);
  d->rebuildView();
  d->touch();
  d->notify(deDataSetChange);
}

void TClientDataSet::ApplyDelta(const Variant& delta) {
  checkActive(this);
  CheckBrowseMode();
  const TDataPacket p =
      TDataPacket::Parse(delta.type() == TVarType::String ? delta.toString().toUtf8() : delta.toBytes());
  TRecordStore& st = *d->store;
  std::vector<int> map;
  for (const TPacketField& f : p.Fields) {
    const int c = st.findColumn(f.Name);
    if (c < 0) fieldNotFound(this, f.Name);
    // Maps a column of the delta to the store's column by name, so the two may differ in order,
    // and the delta may lack some of the store's columns.
    map.push_back(c);
  }
  // Rows are found by the fields marked as key. Without such marks the original values of the
  // whole row except blobs must match.
  std::vector<size_t> keyFields;
  for (size_t i = 0; i < p.Fields.size(); ++i)
    if (p.Fields[i].InKey) keyFields.push_back(i);
  if (keyFields.empty())
    for (size_t i = 0; i < p.Fields.size(); ++i)
      if (p.Fields[i].DataType != ftBlob) keyFields.push_back(i);

  // The delta is applied completely or not at all; the copy is what an error returns to, at the
  // price of holding the rows twice for a while.
  const TRecordStore backup = st;
  auto findRow = [&](const std::vector<Variant>& original) -> int32_t {
    std::vector<Cell> keys;
    for (size_t k : keyFields)
      keys.push_back(packet_codec::CellFromVariant(st.cols[size_t(map[k])].meta.DataType, original[k]));
    for (int32_t s : st.order) {
      // A row already deleted here counts as missing, so a second deletion or a change of it is an
      // error.
      if (st.status[size_t(s)] == usDeleted) continue;
      bool all = true;
      for (size_t i = 0; i < keyFields.size() && all; ++i)
        all = st.compareKey(map[keyFields[i]], s, keys[i], false, false) == 0;
      if (all) return s;
    }
    fail(this, QStringLiteral("Record not found or changed by another user"));
  };
  auto setValues = [&](int32_t s, const std::vector<Variant>& values) {
    for (size_t i = 0; i < values.size(); ++i) st.set(map[i], s, values[i]);
  };
  try {
    for (const TPacketRow& r : p.Rows) {
      switch (r.State) {
        case TPacketRowState::Unmodified:
          break;
        case TPacketRowState::Inserted: {
          const int32_t s = st.newSlot();
          setValues(s, r.Values);
          // From here on changes are logged by the same rules as in Post() and Delete(), so a
          // delta applied here shows up in this dataset's own delta.
          if (LogChanges) {
            st.status[size_t(s)] = usInserted;
            ++st.changeCount;
          }
          st.order.push_back(s);
          st.rowsChanged();
          break;
        }
        case TPacketRowState::Modified: {
          const int32_t s = findRow(r.Original);
          // Only an unchanged row needs a copy of its old values; a row already in the log keeps
          // its first one.
          if (LogChanges && st.status[size_t(s)] == usUnmodified) {
            const int32_t o = st.newSlot();
            st.copySlot(o, s);
            st.original[size_t(s)] = o;
            st.status[size_t(s)] = usModified;
            ++st.changeCount;
          }
          setValues(s, r.Values);
          break;
        }
        case TPacketRowState::Deleted: {
          const int32_t s = findRow(r.Original);
          const uint8_t status = st.status[size_t(s)];
          // An inserted row or one outside the log is removed at once with its old values; another
          // stays, marked as deleted.
          if (status == usInserted || !LogChanges) {
            d->removeFromOrder(s);
            if (st.original[size_t(s)] >= 0) st.freeSlot(st.original[size_t(s)]);
            st.freeSlot(s);
            if (status != usUnmodified) --st.changeCount;
          } else {
            st.status[size_t(s)] = usDeleted;
            st.rowsChanged();
            if (status == usUnmodified) ++st.changeCount;
          }
          break;
        }
      }
    }
  } catch (...) {
    // Assigned into the same store object, so clones that share it see the restored rows.
    st = backup;
    throw;
  }
  // The slots may have changed throughout, so the view is made again and touch() has the other
  // cursors do the same.
  d->rebuildView();
  d->touch();
  d->notify(deDataSetChange);
}
