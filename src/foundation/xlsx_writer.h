// Writes texts into the first worksheet of a new .xlsx workbook: aRows[i]
// is row i + 1 of the sheet, column A first; empty texts leave the cell
// empty. An existing file is replaced.
#pragma once
#include <QString>
#include <QStringList>
#include <vector>

bool WriteFirstWorksheet(const QString& aFileName, const std::vector<QStringList>& aRows, QString& oError);
