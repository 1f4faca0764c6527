#include "foundation/xlsx_reader.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>
#include <zlib.h>

#include <cmath>

namespace {

quint32 Le32(const QByteArray& b, qsizetype at) {
  if (at < 0 || at + 4 > b.size()) return 0;
  const auto* p = reinterpret_cast<const uchar*>(b.constData() + at);
  return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}
quint16 Le16(const QByteArray& b, qsizetype at) {
  if (at < 0 || at + 2 > b.size()) return 0;
  const auto* p = reinterpret_cast<const uchar*>(b.constData() + at);
  return quint16(p[0] | p[1] << 8);
}

// The entries of a zip package (stored or deflated), read from its central
// directory. (The zip library the spreadsheet writer carries shares its
// symbols with other zip libraries, so the package is read here with zlib.)
class TZipPackage {
 public:
  bool Open(const QByteArray& aBytes) {
    FBytes = aBytes;
    qsizetype end = -1;
    for (qsizetype at = FBytes.size() - 22; at >= 0 && at >= FBytes.size() - 22 - 65535; --at)
      if (Le32(FBytes, at) == 0x06054b50u) {
        end = at;
        break;
      }
    if (end < 0) return false;
    const int count = Le16(FBytes, end + 10);
    qsizetype at = Le32(FBytes, end + 16);
    for (int i = 0; i < count; ++i) {
      if (Le32(FBytes, at) != 0x02014b50u) return false;
      const int nameLength = Le16(FBytes, at + 28);
      TEntry e;
      e.Method = Le16(FBytes, at + 10);
      e.Packed = Le32(FBytes, at + 20);
      e.Size = Le32(FBytes, at + 24);
      e.Header = Le32(FBytes, at + 42);
      const QString name = QString::fromUtf8(FBytes.mid(at + 46, nameLength));
      FEntries.insert(name.toLower(), e);
      at += 46 + nameLength + Le16(FBytes, at + 30) + Le16(FBytes, at + 32);
    }
    return !FEntries.isEmpty();
  }
  bool Read(const QString& aName, QByteArray& oData) const {
    const auto it = FEntries.find(aName.toLower());
    if (it == FEntries.end()) return false;
    const TEntry& e = *it;
    if (Le32(FBytes, e.Header) != 0x04034b50u) return false;
    const qsizetype data = e.Header + 30 + Le16(FBytes, e.Header + 26) + Le16(FBytes, e.Header + 28);
    if (data + qsizetype(e.Packed) > FBytes.size() || e.Size > 256u * 1024 * 1024) return false;
    if (e.Method == 0) {
      oData = FBytes.mid(data, e.Packed);
      return true;
    }
    if (e.Method != 8) return false;
    oData.resize(qsizetype(e.Size));
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(FBytes.constData() + data));
    z.avail_in = e.Packed;
    z.next_out = reinterpret_cast<Bytef*>(oData.data());
    z.avail_out = e.Size;
    const int r = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    return r == Z_STREAM_END && z.total_out == e.Size;
  }

 private:
  struct TEntry {
    int Method = 0;
    quint32 Packed = 0, Size = 0, Header = 0;
  };
  QByteArray FBytes;
  QHash<QString, TEntry> FEntries;
};

// The text of an element and its runs (<t> inside <r>), the reader on its
// start element; it ends on the element's end.
QString ElementText(QXmlStreamReader& aXml) {
  const QString end = aXml.name().toString();
  QString out;
  while (!aXml.atEnd()) {
    aXml.readNext();
    if (aXml.isStartElement() && aXml.name() == u"t") out += aXml.readElementText();
    else if (aXml.isStartElement() && (aXml.name() == u"rPh" || aXml.name() == u"phoneticPr")) aXml.skipCurrentElement();
    else if (aXml.isEndElement() && aXml.name() == end) break;
  }
  return out;
}

bool IsDateFormatCode(const QString& aCode) {
  QString plain;
  bool quoted = false;
  for (qsizetype i = 0; i < aCode.size(); ++i) {
    const QChar c = aCode[i];
    if (c == u'"') quoted = !quoted;
    else if (c == u'\\' || c == u'_' || c == u'*') ++i;
    else if (c == u'[') {
      const qsizetype close = aCode.indexOf(u']', i);
      if (close < 0) break;
      i = close;
    } else if (!quoted) plain += c.toLower();
  }
  return plain.contains(u'y') || plain.contains(u'd') || (plain.contains(u'm') && !plain.contains(u'0')) ||
         plain.contains(u'h');
}

bool IsDateFormatId(int aId) { return (aId >= 14 && aId <= 22) || (aId >= 45 && aId <= 47) || (aId >= 27 && aId <= 36) || (aId >= 50 && aId <= 58); }

// The styles (cellXfs, by index) whose number format shows a date.
QSet<int> DateStyles(const QByteArray& aStyles) {
  QHash<int, QString> codes;
  QSet<int> out;
  QXmlStreamReader xml(aStyles);
  bool inXfs = false;
  int index = 0;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      if (xml.name() == u"numFmt")
        codes.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(), xml.attributes().value(QLatin1String("formatCode")).toString());
      else if (xml.name() == u"cellXfs") inXfs = true;
      else if (inXfs && xml.name() == u"xf") {
        const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
        if (codes.contains(id) ? IsDateFormatCode(codes.value(id)) : IsDateFormatId(id)) out.insert(index);
        ++index;
      }
    } else if (xml.isEndElement() && xml.name() == u"cellXfs") {
      inXfs = false;
    }
  }
  return out;
}

QString SerialDateText(const QString& aValue, bool a1904) {
  bool ok = false;
  const double serial = aValue.toDouble(&ok);
  if (!ok) return aValue;
  const QDate base = a1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
  double whole = std::floor(serial);
  int seconds = int(std::lround((serial - whole) * 86400.0));
  if (seconds >= 86400) {
    whole += 1;
    seconds -= 86400;
  }
  const QDate d = base.addDays(qint64(whole));
  if (seconds == 0) return d.toString(QStringLiteral("yyyy-MM-dd"));
  return QDateTime(d, QTime(0, 0).addSecs(seconds)).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// "AB12" -> column 27 (from 0 at A), row 12.
bool CellPlace(const QString& aRef, int& oColumn, int& oRow) {
  int col = 0;
  qsizetype i = 0;
  while (i < aRef.size() && aRef[i].isLetter()) col = col * 26 + (aRef[i++].toUpper().unicode() - u'A' + 1);
  bool ok = false;
  oRow = aRef.mid(i).toInt(&ok);
  oColumn = col - 1;
  return ok && col > 0 && oRow > 0;
}

// The path of the first sheet inside the package.
QString FirstSheetPath(const QByteArray& aWorkbook, const QByteArray& aRels, bool& o1904) {
  QString rid;
  o1904 = false;
  QXmlStreamReader xml(aWorkbook);
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.name() == u"workbookPr") {
      const QString v = xml.attributes().value(QLatin1String("date1904")).toString();
      o1904 = v == u"1" || v == u"true";
    } else if (xml.name() == u"sheet" && rid.isEmpty()) {
      for (const QXmlStreamAttribute& a : xml.attributes())
        if (a.name() == u"id") rid = a.value().toString();
    }
  }
  QXmlStreamReader rels(aRels);
  while (!rels.atEnd()) {
    rels.readNext();
    if (rels.isStartElement() && rels.name() == u"Relationship" && rels.attributes().value(QLatin1String("Id")) == rid) {
      QString target = rels.attributes().value(QLatin1String("Target")).toString();
      if (target.startsWith(u'/')) return target.mid(1);
      return QStringLiteral("xl/") + target;
    }
  }
  return QStringLiteral("xl/worksheets/sheet1.xml");
}

}  // namespace

bool ReadFirstWorksheet(const QString& aFileName, std::vector<QStringList>& oRows, QString& oError) {
  oRows.clear();
  oError.clear();
  QFile probe(aFileName);
  if (!probe.open(QIODevice::ReadOnly)) {
    oError = QStringLiteral(u"无法打开文件: %1").arg(aFileName);
    return false;
  }
  const QByteArray bytes = probe.readAll();
  probe.close();
  if (bytes.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1"))) {
    oError = QStringLiteral(u"不能读取旧版Excel(.xls)文件,请在Excel中另存为.xlsx后再导入: %1").arg(aFileName);
    return false;
  }
  TZipPackage zip;
  QByteArray workbook, rels, sheet, strings, styles;
  if (!bytes.startsWith("PK") || !zip.Open(bytes) || !zip.Read(QStringLiteral("xl/workbook.xml"), workbook)) {
    oError = QStringLiteral(u"不是可以读取的Excel工作簿(.xlsx): %1").arg(aFileName);
    return false;
  }
  zip.Read(QStringLiteral("xl/_rels/workbook.xml.rels"), rels);
  bool is1904 = false;
  const QString sheetPath = FirstSheetPath(workbook, rels, is1904);
  if (!zip.Read(sheetPath, sheet)) {
    oError = QStringLiteral(u"工作簿中没有工作表: %1").arg(aFileName);
    return false;
  }
  zip.Read(QStringLiteral("xl/sharedStrings.xml"), strings);
  zip.Read(QStringLiteral("xl/styles.xml"), styles);

  QStringList shared;
  {
    QXmlStreamReader xml(strings);
    while (!xml.atEnd()) {
      xml.readNext();
      if (xml.isStartElement() && xml.name() == u"si") shared << ElementText(xml);
    }
  }
  const QSet<int> dateStyles = DateStyles(styles);
  QXmlStreamReader xml(sheet);
  int nextRow = 0;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == u"row") {
      const int r = xml.attributes().value(QLatin1String("r")).toInt();
      nextRow = r > 0 ? r : nextRow + 1;
      continue;
    }
    if (!xml.isStartElement() || xml.name() != u"c") continue;
    const QString ref = xml.attributes().value(QLatin1String("r")).toString();
    const QString type = xml.attributes().value(QLatin1String("t")).toString();
    const int style = xml.attributes().value(QLatin1String("s")).toInt();
    int column = 0, row = nextRow;
    if (!ref.isEmpty() && !CellPlace(ref, column, row)) continue;
    if (ref.isEmpty()) column = oRows.size() >= size_t(row) && row > 0 ? int(oRows[size_t(row - 1)].size()) : 0;
    QString value, inlineText;
    bool hasValue = false;
    while (!xml.atEnd()) {
      xml.readNext();
      if (xml.isStartElement() && xml.name() == u"v") {
        value = xml.readElementText();
        hasValue = true;
      } else if (xml.isStartElement() && xml.name() == u"is") {
        inlineText = ElementText(xml);
        hasValue = true;
      } else if (xml.isEndElement() && xml.name() == u"c") {
        break;
      }
    }
    if (!hasValue) continue;
    QString text;
    if (type == u"s") {
      const int i = value.toInt();
      text = i >= 0 && i < shared.size() ? shared[i] : QString();
    } else if (type == u"inlineStr") {
      text = inlineText;
    } else if (type == u"str" || type == u"e" || type == u"b") {
      text = value;
    } else if (dateStyles.contains(style)) {
      text = SerialDateText(value, is1904);
    } else {
      text = value;
    }
    if (text.isEmpty() || row <= 0) continue;
    if (oRows.size() < size_t(row)) oRows.resize(size_t(row));
    QStringList& cells = oRows[size_t(row - 1)];
    while (cells.size() <= column) cells << QString();
    cells[column] = text;
  }
  if (xml.hasError()) {
    oError = QStringLiteral(u"工作表内容有误: %1").arg(xml.errorString());
    return false;
  }
  return true;
}
