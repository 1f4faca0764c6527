// Packets as the workstation sends them: the delta of inserted rows and a
// save-all packet of (F_Table, F_Delta) rows.
#pragma once
#include <QString>
#include <utility>
#include <vector>

#include "platform/client_data_set.h"
#include "platform/field.h"

namespace save_all_packet {

using TRow = std::vector<std::pair<const char*, Variant>>;

// The delta of rows inserted into a table of the given columns.
inline Variant Inserted(const std::vector<TRow>& rows) {
  TClientDataSet ds;
  for (const auto& [name, value] : rows.front()) {
    const TFieldType type = value.type() == TVarType::Integer    ? ftInteger
                            : value.type() == TVarType::Currency ? ftCurrency
                                                                 : ftWideString;
    ds.AddField(name, type, type == ftWideString ? 2000 : 0);
  }
  ds.CreateDataSet();
  for (const TRow& row : rows) {
    ds.Append();
    for (const auto& [name, value] : row) ds.FieldByName(name)->SetAsVariant(value);
    ds.Post();
  }
  return ds.Delta();
}

// A save-all packet of (F_Table, F_Delta) rows in order.
inline Variant SaveAllPacket(const std::vector<std::pair<QString, Variant>>& tables) {
  TClientDataSet all;
  all.AddField("F_Table", ftWideString, 50);
  all.AddField("F_Delta", ftBlob);
  all.CreateDataSet();
  for (const auto& [table, delta] : tables) {
    all.Append();
    all.FieldByName("F_Table")->SetAsString(table);
    all.FieldByName("F_Delta")->SetAsVariant(delta);
    all.Post();
  }
  return all.Data();
}

}  // namespace save_all_packet
