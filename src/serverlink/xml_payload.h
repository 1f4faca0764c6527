// The small XML documents of companion messages: a root element with one
// level of text children, written compactly with the UTF-8 declaration.
#pragma once
#include <QString>
#include <functional>
#include <utility>
#include <vector>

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

// The original's StrToInt: raises EConvertError "'x' is not a valid integer value".
int StrToInt(const QString& text);
}  // namespace XmlPayload
