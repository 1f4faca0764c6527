// TPayloadTable: the rows that the list payloads (clients online, item
// check lines) are written from and read into: column names and one value
// per column and row, Null for a null field. A value's display text is its
// Variant text.
#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/variant.h"

struct TPayloadTable {
  QStringList Fields;
  std::vector<std::vector<Variant>> Rows;

  // Column names match without regard to letter case; -1 when missing.
  int IndexOf(const QString& field) const {
    for (int i = 0; i < Fields.size(); ++i)
      if (Fields[i].compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
  }
  bool HasField(const QString& field) const { return IndexOf(field) >= 0; }
  // The value of a row's column; Null when the column is missing.
  Variant Value(size_t row, const QString& field) const {
    const int i = IndexOf(field);
    if (i < 0 || row >= Rows.size() || size_t(i) >= Rows[row].size()) return Variant::Null();
    return Rows[row][size_t(i)];
  }
  QString DisplayText(size_t row, const QString& field) const { return Value(row, field).toString(); }
};
