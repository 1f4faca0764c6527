/*
 * Packs the changes of several tables into one dataset of table name and delta, one row per table.
 * BuildSaveAllPacket and MonthClosingPacket gather deltas from datasets and end in
 * BuildSaveAllPacketOfDeltas, which writes the rows; SaveAllPacketTables reads the names back. Row
 * order follows the caller's list throughout.
 */
#include "proxies/members/save_all_packet.h"

#include "platform/client_data_set.h"
#include "serverlink/save_all_structure.h"

Variant BuildSaveAllPacketOfDeltas(const std::vector<TSaveAllDelta>& deltas, const Variant& structure) {
  TClientDataSet all(QStringLiteral("cdsSaveAll"));
  if (structure.isEmptyOrNull()) {
    DefineSaveAllFields(all);
    all.CreateDataSet();
  } else {
    all.SetData(structure);
  }
  // Looked up only now, because the branch above decides which fields exist.
  TField* table = all.FieldByName(SaveAllTableField);
  TField* delta = all.FieldByName(SaveAllDeltaField);
  for (const TSaveAllDelta& d : deltas) {
    if (d.Delta.isEmptyOrNull()) continue;
    all.Append();
    table->SetAsString(d.Table);
    delta->SetAsVariant(d.Delta);
    all.Post();
  }
  // Counts the rows appended here, so a template that received no delta still gives null.
  return all.ChangeCount() > 0 ? all.Data() : Variant::Null();
}

Variant BuildSaveAllPacket(const std::vector<TSaveAllEntry>& entries) {
  std::vector<TSaveAllDelta> deltas;
  deltas.reserve(entries.size());
  // With three entries of which the second is closed, rows one and three remain, in that order.
  for (const TSaveAllEntry& e : entries)
    if (e.DataSet && e.DataSet->Active() && e.DataSet->ChangeCount() > 0)
      deltas.push_back({e.Table, e.DataSet->Delta()});
  return BuildSaveAllPacketOfDeltas(deltas);
}

QStringList SaveAllPacketTables(const Variant& packet) {
  QStringList out;
  if (packet.isEmptyOrNull()) return out;
  TClientDataSet all;
  all.SetData(packet);
  for (all.First(); !all.Eof(); all.Next()) out << all.FieldByName(SaveAllTableField)->AsString();
  return out;
}

Variant MonthClosingPacket(const TClientDataSet* storage, const TClientDataSet* financial,
                           const TClientDataSet* months) {
  return BuildSaveAllPacket({{QStringLiteral("T_STORAGEDELTA"), storage},
                             {QStringLiteral("T_MONTHFINANCIAL"), financial},
                             {QStringLiteral("T_MONTH"), months}});
}
