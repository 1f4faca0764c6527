/*
 * Builds an .xlsx package in memory and writes it in one go. The rows become sheet XML while their
 * shared texts are collected into a separate table; both then join a few fixed parts in an
 * uncompressed zip. The zip writer grows the entries and their directory side by side, and joins
 * them only when the file is written.
 */
#include "tests/support/workbook_file.h"

#include <QFile>
#include <QStringList>
#include <zlib.h>

namespace {

// Zip numbers are stored low byte first: 0x1234 becomes 34 12.
void Put16(QByteArray& b, quint16 v) { b.append(char(v & 0xff)).append(char(v >> 8)); }
void Put32(QByteArray& b, quint32 v) { Put16(b, quint16(v & 0xffff)), Put16(b, quint16(v >> 16)); }

// A zip package of stored entries.
class TZipWriter {
 public:
  // Appends an entry to the body and its twin to the directory. The data is stored as it is, so
  // the packed and unpacked sizes are the same number.
  bool Add(const QString& aName, const QByteArray& aData) {
    const QByteArray name = aName.toUtf8();
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(aData.constData()), uInt(aData.size())));
    // The fields that the entry's header and its directory record share, built once so that the
    // two can't disagree.
    QByteArray common;
    Put16(common, 20), Put16(common, 0), Put16(common, 0), Put16(common, 0), Put16(common, 0x21);
    Put32(common, crc), Put32(common, quint32(aData.size())), Put32(common, quint32(aData.size()));
    Put16(common, quint16(name.size())), Put16(common, 0);
    // Must be read before the body grows: it is where this entry starts. An entry takes 30 bytes
    // plus name and data, so after a first one with a 19-byte name and 100 bytes of data the next
    // starts at 149.
    const quint32 offset = quint32(FBody.size());
    Put32(FBody, 0x04034b50), FBody += common, FBody += name, FBody += aData;
    Put32(FDirectory, 0x02014b50), Put16(FDirectory, 20), FDirectory += common;
    Put16(FDirectory, 0), Put16(FDirectory, 0), Put16(FDirectory, 0), Put32(FDirectory, 0), Put32(FDirectory, offset);
    FDirectory += name;
    ++FCount;
    return true;
  }
  // Lays out entries, directory and end record in that order; the end record gives the directory's
  // size and its start, which is the length of the body. An existing file is replaced. False if
  // the file can't be opened or takes fewer bytes.
  bool Write(const QString& aFileName) const {
    QByteArray out = FBody + FDirectory;
    Put32(out, 0x06054b50), Put16(out, 0), Put16(out, 0), Put16(out, quint16(FCount)), Put16(out, quint16(FCount));
    Put32(out, quint32(FDirectory.size())), Put32(out, quint32(FBody.size())), Put16(out, 0);
    QFile f(aFileName);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(out) == out.size();
  }

 private:
  QByteArray FBody, FDirectory;
  int FCount = 0;
};

bool AddEntry(TZipWriter& aZip, const QString& aName, const QByteArray& aData) { return aZip.Add(aName, aData); }

// The HTML escapes for <, >, & and the double quote are valid in XML too; without them a text such
// as "A&B" would make the part unreadable.
QString Escaped(const QString& aText) { return aText.toHtmlEscaped(); }

}  // namespace

bool WriteWorkbook(const QString& aFileName, const std::vector<TWorkbookRow>& aRows, int aFirstRow) {
  // Shared texts in the order met; a cell refers to its text by position here.
  QStringList shared;
  QString sheet = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>");
  for (size_t r = 0; r < aRows.size(); ++r) {
    const int row = aFirstRow + int(r);
    sheet += QStringLiteral("<row r=\"%1\">").arg(row);
    for (size_t c = 0; c < aRows[r].size(); ++c) {
      const TWorkbookCell& cell = aRows[r][c];
      // Skipping a cell doesn't shift the others, as each carries its own reference: with B empty,
      // the third cell is still C.
      if (cell.text.isEmpty()) continue;
      // One letter for the column, so a row may hold 26 cells at most, A to Z. Index 2 in row 5
      // gives "C5".
      const QString ref = QString(QChar(u'A' + int(c))) + QString::number(row);
      switch (cell.kind) {
        case TWorkbookCell::Shared:
          // The size before the text is added is its index: 0 for the first. Equal texts aren't
          // merged; each gets an entry of its own.
          sheet += QStringLiteral("<c r=\"%1\" t=\"s\"><v>%2</v></c>").arg(ref).arg(shared.size());
          shared << cell.text;
          break;
        case TWorkbookCell::Inline:
          sheet += QStringLiteral("<c r=\"%1\" t=\"inlineStr\"><is><t>%2</t></is></c>").arg(ref, Escaped(cell.text));
          break;
        case TWorkbookCell::Number:
          // The text goes in unchanged, so it must be a number as XML writes it, such as 12.5.
          sheet += QStringLiteral("<c r=\"%1\"><v>%2</v></c>").arg(ref, cell.text);
          break;
        case TWorkbookCell::Date:
          // Style 1 is the second xf in styles.xml below, whose number format is a date. It alone
          // tells the serial 45292 (2024-01-01) from a plain number.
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
  // Has to keep the order of the list, or the indexes already written into the sheet would point
  // at other texts.
  for (const QString& s : shared) strings += QStringLiteral("<si><t>%1</t></si>").arg(Escaped(s));
  strings += QStringLiteral("</sst>");
  TZipWriter zip;
  // The relationships name rId2 before rId1, so a reader finds the rows only by following the
  // sheet's id; taking the first relationship would give "second sheet". The && chain adds the
  // parts in the order written here.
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
  // The file is touched only after all parts were added.
  return ok && zip.Write(aFileName);
}
