/*
 * Turns small trees, row lists and whole datasets into compact XML text and back. The writers go
 * through Document, which opens the root, lets a callback fill it and returns the finished text.
 * The readers step to the root with ToRoot, walk its children and end with Finish, so malformed
 * text raises even when the damage comes after the last element. In a data packet the field list
 * must come first: ReadField builds the fields, and ParseValue needs them to turn row attributes
 * into typed values. ValueText is its counterpart for writing, so a change to one value format
 * touches both.
 */
#include "serverlink/xml_payload.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>

#include "platform/date_time.h"
#include "platform/gbk.h"
#include "platform/ini_file.h"
#include "platform/packet_codec.h"
#include "serverlink/wexo_service.h"

namespace XmlPayload {

namespace {
// A document of one root element whose content aBody writes, with no line
// feed at its end.
QString Document(const QString& root, const std::function<void(QXmlStreamWriter&)>& aBody) {
  QByteArray bytes;
  {
    // The buffer and the writer live in a block of their own, so both are closed and gone before
    // bytes is trimmed and decoded below.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter w(&buffer);
    // Formatting would put line feeds and spaces between the elements, and ReadRows would collect
    // them in a row's Text.
    w.setAutoFormatting(false);
    w.writeStartDocument(QStringLiteral("1.0"));
    w.writeStartElement(root);
    aBody(w);
    w.writeEndElement();
    w.writeEndDocument();
  }
  if (bytes.endsWith('\n')) bytes.chop(1);  // the writer ends the document with a line feed
  return QString::fromUtf8(bytes);
}
}  // namespace

QString Write(const QString& root, const TChildren& children) {
  // Capturing by reference holds because Document runs the callback before it returns.
  return Document(root, [&](QXmlStreamWriter& w) {
    // The writer escapes the value, but the name goes out as given, so callers must pass valid
    // element names. Repeated names are kept, in order.
    for (const auto& [name, value] : children) w.writeTextElement(name, value);
  });
}

QString WriteRows(const QString& root, const std::vector<TRow>& rows) {
  return Document(root, [&](QXmlStreamWriter& w) {
    for (const TRow& row : rows) {
      // A row without children is still written, and ReadRows gives it back as a node with empty
      // Text and Children.
      w.writeStartElement(row.Name);
      for (const auto& [name, value] : row.Children) w.writeTextElement(name, value);
      w.writeEndElement();
    }
  });
}

namespace {
// Call it only after hasError() has returned true; without an error there is no text to report.
[[noreturn]] void Fail(const QXmlStreamReader& r) {
  throw EXmlParseError(QStringLiteral("%1 (line %2, column %3)")
                           .arg(r.errorString())
                           .arg(r.lineNumber())
                           .arg(r.columnNumber())
                           .toStdString());
}

// Reads to the end of the document so that trailing garbage is an error.
void Finish(QXmlStreamReader& r) {
  while (!r.atEnd()) r.readNext();
  // atEnd() also turns true on an error, so the loop above stops at malformed text and the cause
  // has to be looked at afterwards.
  if (r.hasError()) Fail(r);
}

// Leaves the reader on the root's start tag, from where readNextStartElement steps into the
// children. It returns true or throws, which is why callers ignore the result.
bool ToRoot(QXmlStreamReader& r) {
  while (!r.atEnd()) {
    if (r.readNext() == QXmlStreamReader::StartElement) return true;
  }
  if (r.hasError()) Fail(r);
  throw EXmlParseError("XML document has no root element");
}
}  // namespace

// Deeper elements are folded into the text: a child a that holds x and an element b with y gives
// visit("a", "xy"). The calls are made while reading goes on, so those already made stand when a
// later part of the document raises.
void Read(const QString& xml, const std::function<void(const QString&, const QString&)>& visit) {
  QXmlStreamReader r(xml);
  ToRoot(r);
  while (r.readNextStartElement()) {
    // Copied before the text is read, because readElementText moves the reader on to the end tag.
    const QString name = r.name().toString();
    const QString text = r.readElementText(QXmlStreamReader::IncludeChildElements);
    // Checked before the call, so visit is not given a text cut short by an error.
    if (r.hasError()) Fail(r);
    visit(name, text);
  }
  // readNextStartElement returns false at the root's end tag and on an error alike; this tells the
  // two apart.
  if (r.hasError()) Fail(r);
  Finish(r);
}

// Unlike Read, this keeps a row's own text apart from that of its children. Anything nested below
// a child is folded into the child's text.
std::vector<TNode> ReadRows(const QString& xml) {
  QXmlStreamReader r(xml);
  ToRoot(r);
  std::vector<TNode> rows;
  while (r.readNextStartElement()) {
    TNode node;
    node.Name = r.name().toString();
    // Text directly inside the row, and its child elements.
    while (!r.atEnd()) {
      const auto t = r.readNext();
      if (t == QXmlStreamReader::Characters) {
        // Appended, because child elements split a row's text into several tokens. In an indented
        // document the white space between the children ends up here too.
        node.Text += r.text();
      } else if (t == QXmlStreamReader::StartElement) {
        const QString name = r.name().toString();
        node.Children.emplace_back(name, r.readElementText(QXmlStreamReader::IncludeChildElements));
      } else if (t == QXmlStreamReader::EndElement) {
        // readElementText has consumed the end tags of the children, so an end tag seen by this
        // loop is the row's own.
        break;
      }
    }
    if (r.hasError()) Fail(r);
    rows.push_back(std::move(node));
  }
  if (r.hasError()) Fail(r);
  Finish(r);
  return rows;
}

// ---- XML data packets ----

namespace {
// Maps a field type to the fieldtype and SUBTYPE attributes for writing. ReadField holds the
// reverse mapping as a chain of comparisons, so a new type must be added in both places.
struct TXmlFieldType {
  TFieldType Type;
  const char* Name;
  const char* SubType;  // nullptr: none
};
// Types that share a name are told apart by the subtype: i4 with Autoinc is ftAutoInc, i4 alone is
// ftInteger. ftUnknown and ftDataSet have no entry, so XmlTypeOf raises for them.
constexpr TXmlFieldType XmlFieldTypes[] = {
    {ftString, "string", nullptr},     {ftWideString, "string.uni", nullptr},
    {ftSmallint, "i2", nullptr},       {ftInteger, "i4", nullptr},
    {ftLargeint, "i8", nullptr},       {ftAutoInc, "i4", "Autoinc"},
    {ftBoolean, "boolean", nullptr},   {ftFloat, "r8", nullptr},
    {ftCurrency, "r8", "Money"},       {ftBCD, "fixed", nullptr},
    {ftDate, "date", nullptr},         {ftTime, "time", nullptr},
    {ftDateTime, "dateTime", nullptr}, {ftMemo, "bin.hex", "WideText"},
    {ftBlob, "bin.hex", "Binary"},
};

const TXmlFieldType& XmlTypeOf(TFieldType type) {
  for (const TXmlFieldType& t : XmlFieldTypes)
    if (t.Type == type) return t;
  throw EDataPacketError(QStringLiteral("field type %1 has no XML form").arg(int(type)));
}

// Field names become attribute names of the rows.
bool IsXmlName(const QString& name) {
  if (name.isEmpty()) return false;
  for (qsizetype i = 0; i < name.size(); ++i) {
    const QChar c = name[i];
    const bool start = c.isLetter() || c == u'_';
    // Digits, dots, hyphens and nonspacing marks are accepted only after the first character: F_1
    // passes, 1F does not. A colon is refused, so no name can look like one with a namespace
    // prefix. Characters stored as surrogate pairs are refused as well, since each half is tested
    // alone and is not a letter.
    if (!start &&
        (i == 0 || !(c.isDigit() || c == u'.' || c == u'-' || c.category() == QChar::Mark_NonSpacing)))
      return false;
  }
  return true;
}

// Characters that XML 1.0 can carry (a tab, line breaks and the rest of
// the plane but surrogates out of pairs, U+FFFE and U+FFFF).
bool IsXmlText(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') return false;
    if (c == 0xFFFE || c == 0xFFFF) return false;
    if (QChar::isHighSurrogate(c)) {
      if (i + 1 >= text.size() || !QChar::isLowSurrogate(text[i + 1].unicode())) return false;
      // Steps over the low half as well, which the branch below would otherwise refuse as
      // unpaired.
      ++i;
    } else if (QChar::isLowSurrogate(c)) {
      return false;
    }
  }
  return true;
}

// The width is a minimum: Pad(7, 3) gives 007, while a longer number is kept whole.
QString Pad(int value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); }

QString DateText(TDateTime value) {
  int y, m, d;
  value.DecodeDate(&y, &m, &d);
  // The parts have no separators, so their fixed widths are what lets ParseDate split them again.
  return Pad(y, 4) + Pad(m, 2) + Pad(d, 2);
}

QString TimeText(TDateTime value) {
  int h, n, s, ms;
  value.DecodeTime(&h, &n, &s, &ms);
  // The milliseconds follow the seconds without a dot: five seconds and seven milliseconds after
  // 10:30 give 10:30:05007. Without the padding to three digits ParseTime would refuse the text.
  return Pad(h, 2) + u':' + Pad(n, 2) + u':' + Pad(s, 2) + Pad(ms, 3);
}

QString FloatText(double d) {
  if (std::isnan(d)) return QStringLiteral("NaN");
  if (std::isinf(d)) return d < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
  // Gives the shortest text that reads back as the same double, so 0.1 stays 0.1 and no digits are
  // lost.
  return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

// Low byte first whatever the byte order of the machine: U+4E2D gives the bytes 2D 4E.
QByteArray Utf16Bytes(const QString& text) {
  QByteArray bytes;
  bytes.reserve(text.size() * 2);
  for (const QChar c : text) {
    bytes.append(char(c.unicode() & 0xFF));
    bytes.append(char(c.unicode() >> 8));
  }
  return bytes;
}

// Gives the text that ParseValue reads back for the same field type. Empty and null values must be
// filtered out before, as WriteDataPacket does, because a null is expressed by a missing attribute
// and has no text of its own.
QString ValueText(const TPacketField& f, const Variant& v) {
  switch (f.DataType) {
    case ftString:
    case ftWideString: {
      const QString text = v.toString();
      // Memo text needs no such check, since it is written as Base64.
      if (!IsXmlText(text))
        throw EDataPacketError(
            QStringLiteral("field '%1' holds a character that XML cannot carry").arg(f.Name));
      return text;
    }
    case ftSmallint:
    case ftInteger:
    case ftLargeint:
    case ftAutoInc:
      return QString::number(v.toInt64());
    case ftBoolean:
      return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case ftFloat:
      return FloatText(v.toDouble());
    case ftCurrency:
    case ftBCD:
      return v.toCurrency().toString();
    case ftDate:
      return DateText(v.toDateTime());
    case ftTime:
      return TimeText(v.toDateTime());
    case ftDateTime:
      return DateText(v.toDateTime()) + u'T' + TimeText(v.toDateTime());
    case ftMemo:
      return QString::fromLatin1(Utf16Bytes(v.toString()).toBase64());
    case ftBlob:
      return QString::fromLatin1(v.toBytes().toBase64());
    case ftUnknown:
    case ftDataSet:
      break;
  }
  throw EDataPacketError(QStringLiteral("field '%1' has no type").arg(f.Name));
}

[[noreturn]] void BadValue(const TPacketField& f, const QString& text, int row) {
  // Keeps a long value, such as a Base64 memo, from filling the message.
  const QString shown = text.size() > 40 ? text.left(40) + QStringLiteral("...") : text;
  throw EDataPacketError(QStringLiteral("'%1' is not a valid %2 value for field '%3' in row %4")
                             .arg(shown, FieldTypeName(f.DataType), f.Name)
                             .arg(row));
}

struct TStamp {
  // The defaults are day zero of TDateTime, so a stamp filled by ParseTime alone still encodes as
  // a valid date.
  int Year = 1899, Month = 12, Day = 30, Hour = 0, Minute = 0, Second = 0, MSec = 0;
};

bool ParseDate(const QString& text, TStamp* out) {
  // Takes 20240301 and 2024-03-01. Only the shape is tested: 20240231 matches here and is refused
  // later by TryEncodeDateTime.
  static const QRegularExpression re(QStringLiteral("^(\\d{4})-?(\\d{2})-?(\\d{2})$"));
  const auto m = re.match(text);
  if (!m.hasMatch()) return false;
  out->Year = m.captured(1).toInt();
  out->Month = m.captured(2).toInt();
  out->Day = m.captured(3).toInt();
  return true;
}

bool ParseTime(const QString& text, TStamp* out) {
  // Takes 10:30:00, 10:30:00123 and 10:30:00.123; milliseconds must have three digits when
  // present.
  static const QRegularExpression re(QStringLiteral("^(\\d{2}):(\\d{2}):(\\d{2})(?:\\.?(\\d{3}))?$"));
  const auto m = re.match(text);
  if (!m.hasMatch()) return false;
  out->Hour = m.captured(1).toInt();
  out->Minute = m.captured(2).toInt();
  out->Second = m.captured(3).toInt();
  // Without milliseconds the capture is empty and toInt() gives 0.
  out->MSec = m.captured(4).toInt();
  return true;
}

// The memo form of a field that came as GBK text.
struct TReadField {
  // ftMemo stands for the subtypes Text and WideText alike, so the field type cannot say how the
  // bytes are to be decoded. This keeps the difference while the rows are read.
  bool GbkMemo = false;
};

// Gives a Variant of the field's type or raises through BadValue, which names the row, counted
// from 1. BadValue does not return, so a case may end in it without falling into the next one.
Variant ParseValue(const TPacketField& f, const TReadField& rf, const QString& text, int row) {
  bool ok = false;
  switch (f.DataType) {
    case ftString:
    case ftWideString:
      return Variant(text);
    case ftSmallint:
    case ftInteger:
    case ftAutoInc: {
      const int v = text.toInt(&ok);
      // A smallint is parsed as an int and then held to 16 bits: 32767 passes, 32768 raises.
      if (!ok || (f.DataType == ftSmallint && (v < INT16_MIN || v > INT16_MAX))) BadValue(f, text, row);
      return Variant(int32_t(v));
    }
    case ftLargeint: {
      const qlonglong v = text.toLongLong(&ok);
      if (!ok) BadValue(f, text, row);
      return Variant(int64_t(v));
    }
    case ftBoolean:
      if (text.compare(u"TRUE", Qt::CaseInsensitive) == 0 || text == u"1") return Variant(true);
      if (text.compare(u"FALSE", Qt::CaseInsensitive) == 0 || text == u"0") return Variant(false);
      BadValue(f, text, row);
    case ftFloat: {
      // The three words are matched before the number is parsed. What is left must be finite, so
      // 1e999 raises instead of turning into infinity.
      if (text.compare(u"NaN", Qt::CaseInsensitive) == 0) return Variant(std::nan(""));
      if (text.compare(u"INF", Qt::CaseInsensitive) == 0) return Variant(HUGE_VAL);
      if (text.compare(u"-INF", Qt::CaseInsensitive) == 0) return Variant(-HUGE_VAL);
      const double v = text.toDouble(&ok);
      if (!ok || !std::isfinite(v)) BadValue(f, text, row);
      return Variant(v);
    }
    case ftCurrency:
    case ftBCD: {
      int64_t raw = 0;
      // A fixed value must also survive rounding to the scale of its field: with one decimal, 1.20
      // is accepted and 1.25 raises rather than being rounded silently.
      if (!packet_codec::ParseMoney(reinterpret_cast<const char16_t*>(text.utf16()), text.size(), &raw) ||
          (f.DataType == ftBCD && Currency::fromRaw(raw).roundTo(f.Scale) != Currency::fromRaw(raw)))
        BadValue(f, text, row);
      return Variant(Currency::fromRaw(raw));
    }
    case ftDate:
    case ftTime:
    case ftDateTime: {
      TStamp t;
      bool parsed = false;
      if (f.DataType == ftDate) {
        parsed = ParseDate(text, &t);
      } else if (f.DataType == ftTime) {
        parsed = ParseTime(text, &t);
      } else {
        // Splits at the first T, or at the first space when there is no T. The test at > 0 refuses
        // a missing separator, which gives -1, and an empty date part.
        const qsizetype at = text.indexOf(u'T') >= 0 ? text.indexOf(u'T') : text.indexOf(u' ');
        parsed = at > 0 && ParseDate(text.left(at), &t) && ParseTime(text.mid(at + 1), &t);
      }
      TDateTime value;
      if (!parsed ||
          !TDateTime::TryEncodeDateTime(t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second, t.MSec, &value))
        BadValue(f, text, row);
      // The stamp still carries the default date; only the time of day belongs in a time field.
      if (f.DataType == ftTime) value = value.TimePart();
      return Variant(value);
    }
    case ftMemo:
    case ftBlob: {
      // Aborting on foreign characters makes a damaged value raise; the default would skip them
      // and return altered bytes. Characters outside Latin-1 become question marks in toLatin1 and
      // are refused the same way.
      const auto decoded =
          QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
      if (!decoded) BadValue(f, text, row);
      const QByteArray& bytes = *decoded;
      if (f.DataType == ftBlob) return Variant(bytes);
      if (rf.GbkMemo) return Variant(Gbk::decode(bytes));
      // A UTF-16 unit takes two bytes, so an odd count means that the value was cut.
      if (bytes.size() % 2) BadValue(f, text, row);
      // This constructor copies the characters, so the result does not depend on the decoded
      // bytes.
      return Variant(QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2));
    }
    case ftUnknown:
    case ftDataSet:
      break;
  }
  BadValue(f, text, row);
}

bool IsTrue(const QStringView text) { return text.compare(u"true", Qt::CaseInsensitive) == 0; }

// Builds a field from its FIELD attributes. What TPacketField has no place for goes to rf, which
// the caller keeps next to the field.
TPacketField ReadField(const QXmlStreamAttributes& a, TReadField* rf) {
  TPacketField f;
  f.Name = a.value(QLatin1String("attrname")).toString();
  if (f.Name.isEmpty()) throw EDataPacketError(QStringLiteral("a field has no attrname"));
  const QStringView type = a.value(QLatin1String("fieldtype"));
  const QStringView sub = a.value(QLatin1String("SUBTYPE"));
  bool ok = true;
  const int width = a.hasAttribute(QLatin1String("WIDTH")) ? a.value(QLatin1String("WIDTH")).toInt(&ok) : 0;
  if (!ok || width < 0) throw EDataPacketError(QStringLiteral("field '%1' has a bad WIDTH").arg(f.Name));
  if (type == u"string") {
    f.DataType = ftString;
    f.Size = width;
  } else if (type == u"string.uni") {
    f.DataType = ftWideString;
    // WIDTH counts bytes for this type: 40 gives a Size of 20, and WriteDataPacket doubles it
    // again.
    f.Size = width / 2;
  } else if (type == u"i2") {
    f.DataType = ftSmallint;
  } else if (type == u"i4") {
    f.DataType = sub.compare(u"Autoinc", Qt::CaseInsensitive) == 0 ? ftAutoInc : ftInteger;
  } else if (type == u"i8") {
    f.DataType = ftLargeint;
  } else if (type == u"boolean") {
    f.DataType = ftBoolean;
  } else if (type == u"r8") {
    f.DataType = sub.compare(u"Money", Qt::CaseInsensitive) == 0 ? ftCurrency : ftFloat;
  } else if (type == u"fixed") {
    f.DataType = ftBCD;
    f.Precision = width;
    f.Scale = a.hasAttribute(QLatin1String("DECIMALS")) ? a.value(QLatin1String("DECIMALS")).toInt(&ok) : 0;
    // Values of this type are held as Currency, which has four decimals, so a larger scale could
    // not be kept.
    if (!ok || f.Scale < 0 || f.Scale > 4)
      throw EDataPacketError(QStringLiteral("field '%1' has a bad DECIMALS").arg(f.Name));
  } else if (type == u"date") {
    f.DataType = ftDate;
  } else if (type == u"time") {
    f.DataType = ftTime;
  } else if (type == u"dateTime") {
    f.DataType = ftDateTime;
  } else if (type == u"bin.hex") {
    if (sub.compare(u"Text", Qt::CaseInsensitive) == 0) {
      f.DataType = ftMemo;
      rf->GbkMemo = true;
    } else {
      // A bin.hex field with another subtype, or with none, is read as plain bytes.
      f.DataType = sub.compare(u"WideText", Qt::CaseInsensitive) == 0 ? ftMemo : ftBlob;
    }
  } else {
    throw EDataPacketError(QStringLiteral("field '%1' has the unknown type '%2'").arg(f.Name, type));
  }
  f.Required = IsTrue(a.value(QLatin1String("required")));
  f.ReadOnly = IsTrue(a.value(QLatin1String("readonly")));
  return f;
}
}  // namespace

QString WriteDataPacket(const TDataPacket& packet) {
  // Checked for all fields before any row is written, since the rows use the names as attribute
  // names.
  for (const TPacketField& f : packet.Fields)
    if (!IsXmlName(f.Name))
      throw EDataPacketError(QStringLiteral("field name '%1' cannot be written as XML").arg(f.Name));
  return Document(QStringLiteral("DATAPACKET"), [&](QXmlStreamWriter& w) {
    w.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));
    w.writeStartElement(QStringLiteral("METADATA"));
    w.writeStartElement(QStringLiteral("FIELDS"));
    for (const TPacketField& f : packet.Fields) {
      const TXmlFieldType& t = XmlTypeOf(f.DataType);
      // The element stays open for attributes until the next one is begun, so they must be written
      // straight after this call.
      w.writeEmptyElement(QStringLiteral("FIELD"));
      w.writeAttribute(QStringLiteral("attrname"), f.Name);
      w.writeAttribute(QStringLiteral("fieldtype"), QString::fromLatin1(t.Name));
      // A Size of 0 is written as no WIDTH at all, which ReadField turns back into 0.
      if (f.DataType == ftString && f.Size > 0)
        w.writeAttribute(QStringLiteral("WIDTH"), QString::number(f.Size));
      if (f.DataType == ftWideString && f.Size > 0)
        w.writeAttribute(QStringLiteral("WIDTH"), QString::number(f.Size * 2));
      if (f.DataType == ftBCD) {
        w.writeAttribute(QStringLiteral("DECIMALS"), QString::number(f.Scale));
        w.writeAttribute(QStringLiteral("WIDTH"), QString::number(f.Precision));
      }
      if (t.SubType) w.writeAttribute(QStringLiteral("SUBTYPE"), QString::fromLatin1(t.SubType));
      if (f.Required) w.writeAttribute(QStringLiteral("required"), QStringLiteral("true"));
      if (f.ReadOnly) w.writeAttribute(QStringLiteral("readonly"), QStringLiteral("true"));
    }
    w.writeEndElement();  // FIELDS
    w.writeEmptyElement(QStringLiteral("PARAMS"));
    w.writeEndElement();  // METADATA
    w.writeStartElement(QStringLiteral("ROWDATA"));
    for (const TPacketRow& row : packet.Rows) {
      if (row.State == TPacketRowState::Deleted) continue;
      w.writeEmptyElement(QStringLiteral("ROW"));
      // A row may have fewer values than there are fields; the fields left over get no attribute
      // and read back as null.
      for (size_t i = 0; i < packet.Fields.size() && i < row.Values.size(); ++i)
        if (!row.Values[i].isEmptyOrNull())
          w.writeAttribute(packet.Fields[i].Name, ValueText(packet.Fields[i], row.Values[i]));
    }
    w.writeEndElement();  // ROWDATA
  });
}

// Reads the document in one pass, so rows can be typed only if the field list stands before them;
// rows that come first raise.
TDataPacket ReadDataPacket(const QString& xml) {
  QXmlStreamReader r(xml);
  ToRoot(r);
  if (r.name() != u"DATAPACKET")
    throw EDataPacketError(QStringLiteral("the root element is '%1', not DATAPACKET").arg(r.name()));
  TDataPacket packet;
  // Runs parallel to packet.Fields: an entry is added to both together, and index i means the same
  // field in both.
  std::vector<TReadField> read;
  bool haveFields = false;
  while (r.readNextStartElement()) {
    if (r.name() == u"METADATA") {
      while (r.readNextStartElement()) {
        // The first FIELDS element counts. Later ones, and others such as PARAMS, are skipped with
        // all they contain.
        if (r.name() != u"FIELDS" || haveFields) {
          r.skipCurrentElement();
          continue;
        }
        haveFields = true;
        while (r.readNextStartElement()) {
          if (r.name() == u"FIELD") {
            TReadField rf;
            TPacketField f = ReadField(r.attributes(), &rf);
            // Row attributes find their field by name, so a name must lead to one field.
            if (packet.FieldIndex(f.Name) >= 0)
              throw EDataPacketError(QStringLiteral("duplicate field name '%1'").arg(f.Name));
            packet.Fields.push_back(std::move(f));
            read.push_back(rf);
          }
          // Moves to the end tag of this element. Otherwise readNextStartElement would meet that
          // tag next and end the loop after one field.
          r.skipCurrentElement();
        }
      }
    } else if (r.name() == u"ROWDATA") {
      if (!haveFields) throw EDataPacketError(QStringLiteral("rows come before the field list"));
      while (r.readNextStartElement()) {
        if (r.name() == u"ROW") {
          TPacketRow row;
          // Starts with a null for every field, so a field without an attribute stays null.
          row.Values.assign(packet.Fields.size(), Variant::Null());
          const int rowNo = int(packet.Rows.size()) + 1;
          for (const QXmlStreamAttribute& a : r.attributes()) {
            const int i = packet.FieldIndex(a.name().toString());
            if (i >= 0)
              row.Values[size_t(i)] =
                  ParseValue(packet.Fields[size_t(i)], read[size_t(i)], a.value().toString(), rowNo);
          }
          packet.Rows.push_back(std::move(row));
        }
        r.skipCurrentElement();
      }
    } else {
      r.skipCurrentElement();
    }
  }
  // Syntax errors go first: broken XML can end the loops before the field list, which would
  // otherwise be reported as missing.
  if (r.hasError()) Fail(r);
  Finish(r);
  if (!haveFields) throw EDataPacketError(QStringLiteral("the document has no field list"));
  return packet;
}

int StrToInt(const QString& text) {
  int value = 0;
  if (!TIniFile::ParseInteger(text, &value))
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
  return value;
}

}  // namespace XmlPayload
