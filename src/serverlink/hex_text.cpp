/*
 * Converts bytes to upper-case hexadecimal text and back, and copies byte strings to and from
 * plain buffers with the count kept in range.
 */
#include "serverlink/hex_text.h"

#include <algorithm>
#include <cstring>

QByteArray BufferToAnsiString(const QByteArray& buffer, int count) {
  return buffer.left(std::max(count, 0));
}

QByteArray BufferToAnsiString(const uint8_t* buffer, int count) {
  if (!buffer || count <= 0) return QByteArray();
  return QByteArray(reinterpret_cast<const char*>(buffer), count);
}

int AnsiStringToBuffer(const QByteArray& text, uint8_t* buffer, int count) {
  // A count of 10 with a 4-byte text copies 4 bytes, and a negative count copies none. The rest of
  // buffer stays untouched and no closing zero is added.
  const int n = std::clamp(count, 0, int(text.size()));
  if (buffer && n > 0) std::memcpy(buffer, text.constData(), size_t(n));
  return buffer ? n : 0;
}

QChar HexDigitChar(uint8_t value, bool high) {
  static const char digits[] = "0123456789ABCDEF";
  return QLatin1Char(digits[high ? value >> 4 : value & 0x0F]);
}

namespace {

unsigned digitValue(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return unsigned(u - u'0');
  if (u >= u'A' && u <= u'F') return unsigned(u - u'A' + 10);
  return unsigned(u);
}

}  // namespace

uint8_t HexPairToByte(QChar high, QChar low) {
  // "A3" gives (10 << 4) + 3 = 163. With a character that is no digit, "G0" gives 71 << 4 = 0x470,
  // cut to 0x70.
  return uint8_t((digitValue(high) << 4) + digitValue(low));
}

QByteArray HexToAnsiString(const QString& hex) {
  QByteArray out;
  out.reserve(hex.size() / 2);
  for (qsizetype i = 0; i + 1 < hex.size(); i += 2) out.append(char(HexPairToByte(hex[i], hex[i + 1])));
  return out;
}

QString AnsiStringToHex(const QByteArray& bytes) {
  QString out;
  out.reserve(bytes.size() * 2);
  for (char b : bytes) {
    out.append(HexDigitChar(uint8_t(b), true));
    out.append(HexDigitChar(uint8_t(b), false));
  }
  return out;
}
