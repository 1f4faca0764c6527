#include "proxies/members/save_all_packet.h"

#include "platform/client_data_set.h"

Variant BuildSaveAllPacket(const std::vector<TSaveAllEntry>& entries) {
  TClientDataSet all(QStringLiteral("cdsSaveAll"));
  all.AddField(QStringLiteral("F_Table"), ftWideString, 50);
  all.AddField(QStringLiteral("F_Delta"), ftBlob);
  all.CreateDataSet();
  TField* table = all.FieldByName(QStringLiteral("F_Table"));
  TField* delta = all.FieldByName(QStringLiteral("F_Delta"));
  for (const TSaveAllEntry& e : entries) {
    if (!e.DataSet || !e.DataSet->Active() || e.DataSet->ChangeCount() == 0) continue;
    all.Append();
    table->SetAsString(e.Table);
    delta->SetAsBytes(e.DataSet->DeltaPacket());
    all.Post();
  }
  return all.Data();
}

QStringList SaveAllPacketTables(const Variant& packet) {
  QStringList out;
  if (packet.isEmptyOrNull()) return out;
  TClientDataSet all;
  all.SetData(packet);
  for (all.First(); !all.Eof(); all.Next()) out << all.FieldByName(QStringLiteral("F_Table"))->AsString();
  return out;
}

Variant MonthClosingPacket(const TClientDataSet* storage, const TClientDataSet* financial,
                           const TClientDataSet* months) {
  return BuildSaveAllPacket({{QStringLiteral("T_STORAGEDELTA"), storage},
                             {QStringLiteral("T_MONTHFINANCIAL"), financial},
                             {QStringLiteral("T_MONTH"), months}});
}
