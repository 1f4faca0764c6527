// TDeltaRow: one row of a delta packet read by field: the values after the
// change (before it for a deleted row) and, for a modified row, the values
// before it.
#pragma once
#include <QString>

#include "platform/data_packet.h"

class TDeltaRow {
 public:
  TDeltaRow(const TDataPacket& p, const TPacketRow& r) : FPacket(p), FRow(r) {}
  TPacketRowState State() const { return FRow.State; }
  int FieldCount() const { return int(FPacket.Fields.size()); }
  QString FieldName(int i) const { return FPacket.Fields[size_t(i)].Name; }
  TFieldType FieldType(int i) const { return FPacket.Fields[size_t(i)].DataType; }
  QString New(int i) const { return Text(NewValue(i)); }
  QString Old(int i) const { return size_t(i) < FRow.Original.size() ? Text(FRow.Original[size_t(i)]) : QString(); }
  Variant NewValue(int i) const {
    const auto& values = FRow.State == TPacketRowState::Deleted ? FRow.Original : FRow.Values;
    return size_t(i) < values.size() ? values[size_t(i)] : Variant::Null();
  }
  bool Changed(int i) const {
    if (FRow.State != TPacketRowState::Modified) return false;
    if (size_t(i) >= FRow.Values.size() || size_t(i) >= FRow.Original.size()) return false;
    return !(FRow.Values[size_t(i)] == FRow.Original[size_t(i)]);
  }
  int Index(const char* name) const { return FPacket.FieldIndex(QString::fromLatin1(name)); }
  // The value by name: current, or (deleted) before the delete.
  QString operator[](const char* name) const {
    const int i = Index(name);
    return i < 0 ? QString() : New(i);
  }
  QString OldOf(const char* name) const {
    const int i = Index(name);
    if (i < 0) return QString();
    return FRow.State == TPacketRowState::Modified ? Old(i) : New(i);
  }
  bool ChangedByName(const char* name) const {
    const int i = Index(name);
    return i >= 0 && Changed(i);
  }
  // The key: a modified row is found by its value before the change.
  QString Key() const { return OldOf("F_ID"); }

 private:
  static QString Text(const Variant& v) { return v.isEmptyOrNull() ? QString() : v.toString(); }

  const TDataPacket& FPacket;
  const TPacketRow& FRow;
};
