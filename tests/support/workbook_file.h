// Writes small .xlsx workbooks for the tests of the workbook reader and the
// importers: one sheet, text cells as shared or inline strings, number
// cells, and cells with a date style.
#pragma once
#include <QString>
#include <vector>

struct TWorkbookCell {
  enum Kind { Shared, Inline, Number, Date } kind = Shared;
  QString text;  // the text, the number, or the date's serial number
};
using TWorkbookRow = std::vector<TWorkbookCell>;

// aRows[i] becomes sheet row aFirstRow + i; empty cells are left out.
bool WriteWorkbook(const QString& aFileName, const std::vector<TWorkbookRow>& aRows, int aFirstRow = 1);
