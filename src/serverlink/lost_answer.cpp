/*
 * Settles whether a save took effect when the network failed before its answer arrived. Save runs
 * the call and, on a network error, asks the caller's check, for which Stored and Holds are
 * suited. Both read rows back through a function the caller passes: Stored looks for a row, while
 * Holds compares the rows with the delta that was sent. Doubt counts as not stored: a standard
 * exception while reading or parsing answers false, and Save then raises the link's error again.
 */
#include "serverlink/lost_answer.h"

#include <QHash>
#include <cmath>
#include <exception>

#include "platform/client_data_set.h"
#include "platform/data_packet.h"
#include "platform/dbx_error.h"
#include "platform/delta_row.h"

namespace {

bool Blank(const Variant& v) { return v.isEmptyOrNull() || (v.type() == TVarType::String && v.toString().isEmpty()); }

// Whether the server's value is the value sent, read as the sent field's
// kind; a text's empty and none are one.
bool Same(TFieldType aType, const Variant& aSent, const Variant& aHeld) {
  // With a null on either side both must be blank: null matches an empty text, but null against
  // the number 0 differs.
  if (aSent.isEmptyOrNull() || aHeld.isEmptyOrNull()) return Blank(aSent) && Blank(aHeld);
  switch (aType) {
    case ftCurrency:
    case ftBCD:
      return aSent.toCurrency() == aHeld.toCurrency();
    case ftFloat: {
      const double a = aSent.toDouble(), b = aHeld.toDouble();
      // The tolerance grows with the larger value: 1e-9 up to a magnitude of 1, and 0.002 at
      // 2,000,000.
      return std::fabs(a - b) <= 1e-9 * std::fmax(1.0, std::fmax(std::fabs(a), std::fabs(b)));
    }
    case ftDate:
    case ftTime:
    case ftDateTime:
      return aSent.toDateTime() == aHeld.toDateTime();
    case ftSmallint:
    case ftInteger:
    case ftLargeint:
    case ftAutoInc:
      return aSent.toInt64() == aHeld.toInt64();
    case ftBoolean:
      return aSent.toBool() == aHeld.toBool();
    case ftBlob:
      return aSent.toBytes() == aHeld.toBytes();
    default:
      return aSent.toString() == aHeld.toString();
  }
}

QString KeyText(const Variant& v) { return v.isEmptyOrNull() ? QString() : v.toString(); }

}  // namespace

bool LostAnswer::Stored(const std::function<Variant()>& aRead, const std::function<bool(TClientDataSet&)>& aHolds) {
  try {
    TClientDataSet rows;
    rows.SetData(aRead());
    return rows.Active() && rows.RecordCount() > 0 && (!aHolds || aHolds(rows));
  } catch (const std::exception&) {
    return false;
  }
}

bool LostAnswer::Stored(const std::function<Variant()>& aRead, const char* aField, const QString& aValue) {
  return Stored(aRead, [&](TClientDataSet& aRows) { return aRows.Locate(QLatin1String(aField), Variant(aValue)); });
}

bool LostAnswer::Holds(const std::function<Variant()>& aRead, const Variant& aDelta, const char* aKey) {
  if (aDelta.isEmptyOrNull()) return false;
  try {
    const TDataPacket sent = TDataPacket::Parse(aDelta.toBytes());
    const int key = sent.FieldIndex(QLatin1String(aKey));
    if (key < 0) return false;
    const TDataPacket held = TDataPacket::Parse(aRead().toBytes());
    const int heldKey = held.FieldIndex(QLatin1String(aKey));
    if (heldKey < 0) return false;
    QHash<QString, const TPacketRow*> byKey;
    // The map points into held.Rows, so held must outlive it unchanged. If a key occurs twice, the
    // later row replaces the earlier.
    for (const TPacketRow& r : held.Rows) byKey.insert(KeyText(r.Values[size_t(heldKey)]), &r);
    // Whether anything of the delta could be told apart from a save that
    // never reached the server.
    bool told = false;
    for (const TPacketRow& r : sent.Rows) {
      if (r.State == TPacketRowState::Unmodified) continue;
      const TDeltaRow row(sent, r);
      // A modified row stands under its key as it is now.
      const TPacketRow* now = byKey.value(KeyText(row.NewValue(key)));
      if (r.State == TPacketRowState::Deleted || r.State == TPacketRowState::Inserted) {
        // The two sides are equal just when the server contradicts the delta: a deleted row still
        // found (true, true) or an inserted row not found (false, false).
        if ((r.State == TPacketRowState::Deleted) == (now != nullptr)) return false;
        told = true;
        continue;
      }
      if (!now) return false;
      for (int i = 0; i < row.FieldCount(); ++i) {
        // Fields the delta left alone are not compared, so a different value there does not make
        // the save look lost.
        if (!row.Changed(i)) continue;
        // A field the read leaves out is none of the table's.
        const int at = held.FieldIndex(row.FieldName(i));
        if (at < 0) continue;
        if (!Same(row.FieldType(i), row.NewValue(i), now->Values[size_t(at)])) return false;
        told = true;
      }
    }
    return told;
  } catch (const std::exception&) {
    return false;
  }
}

QStringList LostAnswer::Texts(const Variant& aDelta, const char* aField) {
  QStringList texts;
  if (aDelta.isEmptyOrNull()) return texts;
  try {
    const TDataPacket p = TDataPacket::Parse(aDelta.toBytes());
    const int at = p.FieldIndex(QLatin1String(aField));
    if (at < 0) return texts;
    for (const TPacketRow& r : p.Rows) {
      const TDeltaRow row(p, r);
      // Both sides count: a field changed from A to B yields B, then A. Empty texts, such as a
      // missing side, are dropped.
      for (const QString& t : {row.New(at), row.Old(at)})
        if (!t.isEmpty() && !texts.contains(t)) texts << t;
    }
  } catch (const std::exception&) {
  }
  return texts;
}

void LostAnswer::Save(const std::function<void()>& aSave, const std::function<bool()>& aStored) {
  try {
    aSave();
  } catch (const TDBXNetworkError&) {
    // The bare throw passes on the same exception with its type intact. Errors of other types from
    // aSave are not caught here, and aStored is not asked about them.
    if (!aStored()) throw;
  }
}
