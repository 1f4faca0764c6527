/*
 * Turns a file of query definitions into a packet of six string fields and back. Read walks the
 * XML as a stream and holds one row back, so that a change following it can be merged before the
 * row is handed over. EmptyList supplies the field layout Read fills, which gives each row its
 * values in the same order. Write serializes a packet and replaces the file in one step.
 */
#include "reports/custom_report_file.h"

#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <map>

#include "serverlink/xml_payload.h"

namespace custom_report_file {

namespace {

struct TDefinitionField {
  const char* name;
  int width;
  bool required;
};
constexpr TDefinitionField DefinitionFields[] = {{"F_ID", 10, true},          {"F_NAME", 50, true},
                                                 {"F_SELECTSQL", 1000, true}, {"F_ISFILTERDATE", 2, true},
                                                 {"F_SUMFIELDNAMES", 250, false}, {"F_REMARK", 250, false}};

// RowState bits of the XML data packet.
constexpr int RowDeleted = 2, RowModified = 8;

}  // namespace

TDataPacket EmptyList() {
  TDataPacket p;
  for (const TDefinitionField& f : DefinitionFields) {
    TPacketField field;
    field.Name = QString::fromLatin1(f.name);
    field.DataType = ftString;
    field.Size = f.width;
    field.Required = f.required;
    p.Fields.push_back(field);
  }
  return p;
}

TDataPacket Read(const QString& aFile) {
  QFile file(aFile);
  if (!file.open(QIODevice::ReadOnly)) throw EDataPacketError(QStringLiteral("cannot open ") + aFile);
  QXmlStreamReader xml(&file);
  TDataPacket p = EmptyList();
  bool packet = false;
  // A modified row's changed values follow its original.
  std::map<QString, QString> pending;
  bool hasPending = false;
  // Emits the held row in the order of p.Fields. A field without an attribute becomes Null, and an
  // attribute that names no field is dropped.
  auto flush = [&] {
    if (!hasPending) return;
    TPacketRow row;
    for (const TPacketField& f : p.Fields) {
      const auto it = pending.find(f.Name);
      row.Values.push_back(it == pending.end() ? Variant::Null() : Variant(it->second));
    }
    p.Rows.push_back(std::move(row));
    pending.clear();
    hasPending = false;
  };
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == u"DATAPACKET") {
      packet = true;
    } else if (xml.name() == u"ROW") {
      const QXmlStreamAttributes attributes = xml.attributes();
      const int state = attributes.hasAttribute(QStringLiteral("RowState"))
                            ? attributes.value(QStringLiteral("RowState")).toInt()
                            : 0;
      // A change overlays just the attributes it carries: F_ID=1 F_NAME=A followed by RowState 8
      // with F_NAME=B gives one row, 1 and B. After a deleted row nothing is held, so its change
      // is ignored.
      if (state & RowModified) {
        if (hasPending)
          for (const QXmlStreamAttribute& a : attributes)
            if (a.name() != u"RowState") pending[a.name().toString()] = a.value().toString();
      } else {
        flush();
        if (!(state & RowDeleted)) {
          for (const QXmlStreamAttribute& a : attributes)
            if (a.name() != u"RowState") pending[a.name().toString()] = a.value().toString();
          hasPending = true;
        }
      }
    }
  }
  // The last row has no successor to push it out.
  flush();
  // The loop also ends on malformed XML, so the rows gathered so far are discarded here.
  if (xml.hasError() || !packet) throw EDataPacketError(QStringLiteral("not a data packet: ") + aFile);
  return p;
}

bool Write(const QString& aFile, const TDataPacket& aList) {
  QSaveFile file(aFile);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(XmlPayload::WriteDataPacket(aList).toUtf8());
  // QSaveFile writes to a temporary file; a failed write makes commit return false and leaves the
  // old file as it was.
  return file.commit();
}

}  // namespace custom_report_file
