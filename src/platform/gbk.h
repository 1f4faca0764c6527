// The system's ANSI code page (936, GBK): every byte that leaves the program
// as ANSI text (cipher input, companion lines, sms.txt, receipts, ini files)
// passes through here.
//
// Rules, as code page 936 has them:
// - Encoding: a character GBK lacks becomes '?' (0x3F), one byte per
//   character. A surrogate pair counts as one character (GBK has no
//   character outside the basic plane); a lone surrogate gives one '?'.
//   No "best fit" replacement: U+00A0 gives '?', not a blank.
// - 0x80 is the euro sign (U+20AC); the user-defined areas map to the
//   private-use characters (U+E000 is 0xAAA1); 0xFF decodes to U+F8F5.
// - Decoding: a byte sequence that is not GBK becomes U+FFFD. A lead byte
//   followed by a byte that cannot trail it gives U+FFFD and the second
//   byte is read again on its own; a lead byte at the very end gives U+FFFD.
//   The four-byte sequences of GB18030 are not GBK and decode as U+FFFD and
//   their digits.
#pragma once
#include <QByteArray>
#include <QString>

namespace Gbk {
// QString -> GBK bytes.
QByteArray encode(const QString& text);
// GBK bytes -> QString.
QString decode(const QByteArray& bytes);
// True when every character of the text has a GBK form.
bool canEncode(const QString& text);
}  // namespace Gbk
