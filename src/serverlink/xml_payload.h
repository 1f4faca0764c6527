// The small XML documents of companion messages: a root element with one
// level of text children, written compactly with the UTF-8 declaration.
#pragma once
#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "platform/data_packet.h"

namespace XmlPayload {
using TChildren = std::vector<std::pair<QString, QString>>;

// <?xml version="1.0" encoding="UTF-8"?><root><name>value</name>...</root>
QString Write(const QString& root, const TChildren& children);

// A root element with child elements that each hold text children.
struct TRow {
  QString Name;
  TChildren Children;
};
QString WriteRows(const QString& root, const std::vector<TRow>& rows);

// Calls visit(name, text) for each child element of the root, whatever the
// root is called, in document order. Raises EXmlParseError when the text is
// not a well-formed document with a root element.
void Read(const QString& xml, const std::function<void(const QString& name, const QString& text)>& visit);

// The whole document as a tree of one more level: each child of the root
// with its own children (for the list payloads).
struct TNode {
  QString Name;
  QString Text;
  TChildren Children;
};
std::vector<TNode> ReadRows(const QString& xml);

// XML data packets: a dataset's fields and rows in one document,
//   <DATAPACKET Version="2.0"><METADATA><FIELDS>
//     <FIELD attrname="F_NAME" fieldtype="string" WIDTH="20"/> ...
//   </FIELDS><PARAMS/></METADATA><ROWDATA><ROW F_NAME="..."/> ...</ROWDATA></DATAPACKET>
// written compactly. Field types: string (WIDTH characters), string.uni
// (WIDTH bytes, two per character), i2, i4, i8, i4 SUBTYPE="Autoinc",
// boolean ("TRUE"/"FALSE"), r8, r8 SUBTYPE="Money", fixed (WIDTH digits,
// DECIMALS), date ("20240301"), time ("10:30:00000", milliseconds last),
// dateTime ("20240301T10:30:00000") and bin.hex in Base64 with SUBTYPE
// "Binary" (bytes), "WideText" (UTF-16LE text) or "Text" (GBK text).
// Numbers are plain decimals with "." ("12.5"). A null value is an absent
// attribute, an empty text an empty one. Rows carry no change log: the
// writer leaves deleted rows out and writes the others as they stand.
QString WriteDataPacket(const TDataPacket& packet);
// Raises EXmlParseError for a text that is not XML, EDataPacketError for a
// document that is not a data packet or a value that does not fit its
// field. Attributes of a row that name no field are ignored.
TDataPacket ReadDataPacket(const QString& xml);

// The original's StrToInt: raises EConvertError "'x' is not a valid integer value".
int StrToInt(const QString& text);
}  // namespace XmlPayload
