// Test datasets filled from a table of columns and rows.
#pragma once
#include <QString>
#include <initializer_list>
#include <vector>

#include "platform/client_data_set.h"

struct TColumn {
  const char* Name;
  TFieldType Type;
  int Size = 0;  // 0: texts of any length
};

// Replaces ds's rows with the rows given (values by column; missing ones
// left empty). A dataset with fields of its own (a module's) keeps them;
// a plain one gets the columns.
inline void FillTable(TClientDataSet* ds, std::initializer_list<TColumn> columns,
                      std::initializer_list<std::vector<Variant>> rows) {
  ds->Close();
  ds->FieldDefs().Clear();
  if (ds->FieldCount() == 0)
    for (const TColumn& c : columns) ds->FieldDefs().Add(QString::fromUtf8(c.Name), c.Type, c.Size);
  ds->CreateDataSet();
  for (const auto& row : rows) {
    ds->Append();
    std::size_t i = 0;
    for (const TColumn& c : columns)
      if (i < row.size()) ds->FieldByName(QString::fromUtf8(c.Name))->SetAsVariant(row[i++]);
    ds->Post();
  }
  ds->MergeChangeLog();
  ds->First();
}
