#include "serverlink/xml_payload.h"

#include <QBuffer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "platform/date_time.h"
#include "platform/ini_file.h"
#include "serverlink/wexo_service.h"

namespace XmlPayload {

QString Write(const QString& root, const TChildren& children) {
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter w(&buffer);
    w.setAutoFormatting(false);
    w.writeStartDocument(QStringLiteral("1.0"));
    w.writeStartElement(root);
    for (const auto& [name, value] : children) w.writeTextElement(name, value);
    w.writeEndElement();
    w.writeEndDocument();
  }
  if (bytes.endsWith('\n')) bytes.chop(1);  // the writer ends the document with a line feed
  return QString::fromUtf8(bytes);
}

QString WriteRows(const QString& root, const std::vector<TRow>& rows) {
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter w(&buffer);
    w.setAutoFormatting(false);
    w.writeStartDocument(QStringLiteral("1.0"));
    w.writeStartElement(root);
    for (const TRow& row : rows) {
      w.writeStartElement(row.Name);
      for (const auto& [name, value] : row.Children) w.writeTextElement(name, value);
      w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
  }
  if (bytes.endsWith('\n')) bytes.chop(1);  // the writer ends the document with a line feed
  return QString::fromUtf8(bytes);
}

namespace {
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
  if (r.hasError()) Fail(r);
}

bool ToRoot(QXmlStreamReader& r) {
  while (!r.atEnd()) {
    if (r.readNext() == QXmlStreamReader::StartElement) return true;
  }
  if (r.hasError()) Fail(r);
  throw EXmlParseError("XML document has no root element");
}
}  // namespace

void Read(const QString& xml, const std::function<void(const QString&, const QString&)>& visit) {
  QXmlStreamReader r(xml);
  ToRoot(r);
  while (r.readNextStartElement()) {
    const QString name = r.name().toString();
    const QString text = r.readElementText(QXmlStreamReader::IncludeChildElements);
    if (r.hasError()) Fail(r);
    visit(name, text);
  }
  if (r.hasError()) Fail(r);
  Finish(r);
}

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
        node.Text += r.text();
      } else if (t == QXmlStreamReader::StartElement) {
        const QString name = r.name().toString();
        node.Children.emplace_back(name, r.readElementText(QXmlStreamReader::IncludeChildElements));
      } else if (t == QXmlStreamReader::EndElement) {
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

int StrToInt(const QString& text) {
  int value = 0;
  if (!TIniFile::ParseInteger(text, &value))
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
  return value;
}

}  // namespace XmlPayload
