#include "tests/support/workbook_file.h"

#include <QStringList>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

namespace {

bool AddEntry(QuaZip& aZip, const QString& aName, const QByteArray& aData) {
  QuaZipFile file(&aZip);
  if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(aName))) return false;
  file.write(aData);
  file.close();
  return file.getZipError() == 0;
}

QString Escaped(const QString& aText) { return aText.toHtmlEscaped(); }

}  // namespace

bool WriteWorkbook(const QString& aFileName, const std::vector<TWorkbookRow>& aRows, int aFirstRow) {
  QStringList shared;
  QString sheet = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>");
  for (size_t r = 0; r < aRows.size(); ++r) {
    const int row = aFirstRow + int(r);
    sheet += QStringLiteral("<row r=\"%1\">").arg(row);
    for (size_t c = 0; c < aRows[r].size(); ++c) {
      const TWorkbookCell& cell = aRows[r][c];
      if (cell.text.isEmpty()) continue;
      const QString ref = QString(QChar(u'A' + int(c))) + QString::number(row);
      switch (cell.kind) {
        case TWorkbookCell::Shared:
          sheet += QStringLiteral("<c r=\"%1\" t=\"s\"><v>%2</v></c>").arg(ref).arg(shared.size());
          shared << cell.text;
          break;
        case TWorkbookCell::Inline:
          sheet += QStringLiteral("<c r=\"%1\" t=\"inlineStr\"><is><t>%2</t></is></c>").arg(ref, Escaped(cell.text));
          break;
        case TWorkbookCell::Number:
          sheet += QStringLiteral("<c r=\"%1\"><v>%2</v></c>").arg(ref, cell.text);
          break;
        case TWorkbookCell::Date:
          sheet += QStringLiteral("<c r=\"%1\" s=\"1\"><v>%2</v></c>").arg(ref, cell.text);
          break;
      }
    }
    sheet += QStringLiteral("</row>");
  }
  sheet += QStringLiteral("</sheetData></worksheet>");
  QString strings = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
      "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">");
  for (const QString& s : shared) strings += QStringLiteral("<si><t>%1</t></si>").arg(Escaped(s));
  strings += QStringLiteral("</sst>");
  QuaZip zip(aFileName);
  if (!zip.open(QuaZip::mdCreate)) return false;
  const bool ok =
      AddEntry(zip, QStringLiteral("[Content_Types].xml"),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
               "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"></Types>") &&
      AddEntry(zip, QStringLiteral("xl/workbook.xml"),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook "
               "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
               "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
               "<sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"Sheet2\" sheetId=\"2\" r:id=\"rId2\"/>"
               "</sheets></workbook>") &&
      AddEntry(zip, QStringLiteral("xl/_rels/workbook.xml.rels"),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
               "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
               "<Relationship Id=\"rId2\" Target=\"worksheets/sheet2.xml\"/>"
               "<Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>") &&
      AddEntry(zip, QStringLiteral("xl/styles.xml"),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><styleSheet "
               "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><cellXfs count=\"2\">"
               "<xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs></styleSheet>") &&
      AddEntry(zip, QStringLiteral("xl/sharedStrings.xml"), strings.toUtf8()) &&
      AddEntry(zip, QStringLiteral("xl/worksheets/sheet1.xml"), sheet.toUtf8()) &&
      AddEntry(zip, QStringLiteral("xl/worksheets/sheet2.xml"),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
               "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData><row r=\"1\">"
               "<c r=\"A1\" t=\"inlineStr\"><is><t>second sheet</t></is></c></row></sheetData></worksheet>");
  zip.close();
  return ok && zip.getZipError() == 0;
}
