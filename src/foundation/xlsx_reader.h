// Reads the first worksheet of an .xlsx workbook whole, every cell as its
// text: shared and inline strings as written, numbers as stored, cells with
// a date format as "yyyy-MM-dd" (with " hh:mm:ss" when they hold a time),
// booleans as "1"/"0". An old binary .xls workbook, or a file that is no
// workbook, is refused with the reason.
#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// oRows[i] holds row i + 1 of the sheet (column A first), up to the last
// row holding a value; rows and cells without one are empty.
bool ReadFirstWorksheet(const QString& aFileName, std::vector<QStringList>& oRows, QString& oError);
