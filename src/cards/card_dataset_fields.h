// Small field helpers shared by the card editors: a dataset's field read
// as text or money (empty or 0 when closed, absent or null), written, and
// the current row put into editing, rows copied as unchanged rows.
#pragma once
#include <QString>

#include "platform/client_data_set.h"
#include "platform/data_packet.h"
#include "platform/currency.h"
#include "platform/field.h"
#include "platform/variant.h"

namespace cardfields {

inline QString Text(const TClientDataSet* ds, const char* f) {
  const TField* field = ds && ds->Active() ? ds->FindField(QString::fromLatin1(f)) : nullptr;
  return field && !field->IsNull() ? field->AsString() : QString();
}
inline Currency Money(const TClientDataSet* ds, const char* f) {
  const TField* field = ds && ds->Active() ? ds->FindField(QString::fromLatin1(f)) : nullptr;
  return field && !field->IsNull() ? field->AsCurrency() : Currency();
}
inline bool Row(const TClientDataSet* ds) { return ds && ds->Active() && ds->RecordCount() > 0; }
inline void Put(TClientDataSet* ds, const char* f, const Variant& v) {
  if (TField* field = ds->FindField(QString::fromLatin1(f))) field->SetAsVariant(v);
}
inline void PutMoney(TClientDataSet* ds, const char* f, Currency v) {
  if (TField* field = ds->FindField(QString::fromLatin1(f))) field->SetAsCurrency(v);
}
inline void Edit(TClientDataSet* ds) {
  if (ds->State() != dsEdit && ds->State() != dsInsert) ds->Edit();
}

// The rows of aSource added to aTarget as unchanged rows (the same fields).
inline void AppendUnchanged(TClientDataSet& aTarget, const TClientDataSet& aSource) {
  if (!aSource.Active()) return;
  if (!aTarget.Active()) {
    aTarget.SetData(aSource.Data());
    return;
  }
  TDataPacket target = TDataPacket::Parse(aTarget.DataPacket());
  const TDataPacket source = TDataPacket::Parse(aSource.DataPacket());
  for (const TPacketRow& row : source.Rows) {
    if (row.State == TPacketRowState::Deleted) continue;
    TPacketRow added;
    for (const TPacketField& f : target.Fields) {
      const int i = source.FieldIndex(f.Name);
      added.Values.push_back(i >= 0 ? row.Values[size_t(i)] : Variant::Null());
    }
    target.Rows.push_back(std::move(added));
  }
  aTarget.SetDataPacket(target.ToJson());
}

}  // namespace cardfields
