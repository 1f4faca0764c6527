/*
 * Converts between packet JSON and a TDataPacket held in memory. Parse hands the text to
 * packet_codec::Read, which calls back into a PacketSink that fills the packet's fields and rows.
 * ToJson goes the other way, checking the field list first and then driving a packet_codec::Writer
 * row by row. Both directions use the packet's Fields to tell the type of each cell, so the fields
 * must be in place before any value.
 */
#include "platform/data_packet.h"

#include "platform/name_hash.h"
#include "platform/packet_codec.h"

EDataPacketError::EDataPacketError(const QString& reason)
    : std::runtime_error((QStringLiteral("Invalid data packet: ") + reason).toStdString()) {}

namespace {
struct TypeName {
  TFieldType type;
  const char* name;
};
// Searched in both directions, so each type and each name may stand here once. A type without an
// entry makes CheckPacketFields raise.
constexpr TypeName typeNames[] = {
    {ftString, "string"},     {ftWideString, "widestring"},
    {ftSmallint, "smallint"}, {ftInteger, "integer"},
    {ftLargeint, "largeint"}, {ftAutoInc, "autoinc"},
    {ftBoolean, "boolean"},   {ftFloat, "float"},
    {ftCurrency, "currency"}, {ftBCD, "bcd"},
    {ftDate, "date"},         {ftTime, "time"},
    {ftDateTime, "datetime"}, {ftMemo, "memo"},
    {ftBlob, "blob"},
};

// The packet's name of a field type; null when the type has none.
const char* TypeNameOf(TFieldType type) {
  for (const TypeName& t : typeNames)
    if (t.type == type) return t.name;
  return nullptr;
}

// Builds one row at a time in FRow. BeginValues must precede Value, since it points FTarget at the
// list being filled.
class PacketSink : public packet_codec::Sink {
 public:
  explicit PacketSink(TDataPacket& p) : FPacket(p) {}
  void Fields(std::vector<TPacketField> fields) override { FPacket.Fields = std::move(fields); }
  void BeginValues(bool original) override {
    FTarget = original ? &FRow.Original : &FRow.Values;
    FTarget->reserve(FPacket.Fields.size());
  }
  void Value(int column, const packet_codec::Cell& cell) override {
    FTarget->push_back(packet_codec::VariantFromCell(FPacket.Fields[size_t(column)].DataType, cell));
  }
  void EndRow(TPacketRowState state) override {
    FRow.State = state;
    FPacket.Rows.push_back(std::move(FRow));
    // The moved-from row is replaced, so the next one starts with empty lists.
    FRow = TPacketRow();
  }

 private:
  TDataPacket& FPacket;
  TPacketRow FRow;
  std::vector<Variant>* FTarget = nullptr;
};
}  // namespace

QString PacketTypeName(TFieldType type) { return QString::fromLatin1(TypeNameOf(type)); }

// Letter case counts here, unlike in field names: "String" gives ftUnknown.
TFieldType PacketTypeFromName(const QString& name) {
  for (const TypeName& t : typeNames)
    if (name == QLatin1String(t.name)) return t.type;
  return ftUnknown;
}

int PacketFieldIndex(const std::vector<TPacketField>& fields, const QString& name) {
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i].Name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

int TDataPacket::FieldIndex(const QString& name) const { return PacketFieldIndex(Fields, name); }

TDataPacket TDataPacket::Parse(const QByteArray& json) {
  TDataPacket p;
  PacketSink sink(p);
  packet_codec::Read(json, sink);
  return p;
}

void CheckPacketFields(const std::vector<TPacketField>& fields) {
  std::vector<size_t> hashes;
  hashes.reserve(fields.size());
  for (size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].Name.isEmpty() || !TypeNameOf(fields[i].DataType))
      throw EDataPacketError(QStringLiteral("field without name or type"));
    const size_t hash = FoldedNameHash(fields[i].Name);
    if (FindFoldedName(hashes, hash, fields[i].Name, [&](size_t j) -> const QString& { return fields[j].Name; }) >= 0)
      throw EDataPacketError(QStringLiteral("duplicate field name '%1'").arg(fields[i].Name));
    // Added only after the search, so a field never matches itself; position j in hashes stays
    // that of fields[j].
    hashes.push_back(hash);
  }
}

QByteArray TDataPacket::ToJson() const {
  CheckPacketFields(Fields);
  packet_codec::Writer w(Fields);
  auto values = [&](const std::vector<Variant>& vs, bool original) {
    // Checked before the loop, which indexes Fields by value position: three values against two
    // fields would read past its end.
    if (vs.size() != Fields.size())
      throw EDataPacketError(QStringLiteral("row has the wrong number of values"));
    w.BeginValues(original);
    for (size_t i = 0; i < vs.size(); ++i) w.Value(packet_codec::CellFromVariant(Fields[i].DataType, vs[i]));
    w.EndValues();
  };
  for (const TPacketRow& r : Rows) {
    w.BeginRow(r.State);
    if (r.State != TPacketRowState::Deleted) values(r.Values, false);
    // A modified row writes both lists, new values first; a deleted row only Original, an inserted
    // or unmodified one only Values.
    if (r.State == TPacketRowState::Modified || r.State == TPacketRowState::Deleted) values(r.Original, true);
    w.EndRow();
  }
  return w.Finish();
}
