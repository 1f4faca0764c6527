// The system's ANSI code page (936, GBK): every byte that leaves the program
// as ANSI text (cipher input, companion lines, sms.txt, receipts, ini files)
// passes through here.
#pragma once
#include <QByteArray>
#include <QString>

namespace Gbk {
// QString -> GBK bytes. A character GBK lacks becomes '?' (0x3F), one byte
// per character (a surrogate pair counts as one character).
QByteArray encode(const QString& text);
// GBK bytes -> QString. A byte sequence that is not GBK becomes U+FFFD.
QString decode(const QByteArray& bytes);
// True when every character of the text has a GBK form.
bool canEncode(const QString& text);
}  // namespace Gbk
