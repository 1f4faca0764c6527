#include "foundation/xlsx_writer.h"

#include <xlsxwriter.h>

#include <QFile>

bool WriteFirstWorksheet(const QString& aFileName, const std::vector<QStringList>& aRows, QString& oError) {
  lxw_workbook* book = workbook_new(QFile::encodeName(aFileName).constData());
  if (!book) {
    oError = QStringLiteral("Cannot create file %1").arg(aFileName);
    return false;
  }
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  for (size_t r = 0; r < aRows.size(); ++r)
    for (int c = 0; c < aRows[r].size(); ++c)
      if (!aRows[r][c].isEmpty())
        worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), aRows[r][c].toUtf8().constData(), nullptr);
  const lxw_error rc = workbook_close(book);
  if (rc != LXW_NO_ERROR) {
    oError = QString::fromUtf8(lxw_strerror(rc));
    return false;
  }
  return true;
}
