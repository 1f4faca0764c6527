// TZarnDes: the string cipher of stored settings and database columns. DES
// in electronic-codebook mode over a byte string, zero-byte padding, and
// lower-case hexadecimal text. Existing installations wrote their values
// with it, so it must stay bit for bit the standard DES.
#pragma once
#include <QByteArray>
#include <QString>
#include <stdexcept>

// Raised by the cipher; Message() is the text shown to the operator.
class EZarnDesError : public std::runtime_error {
 public:
  explicit EZarnDesError(const QString& message);
  QString Message() const { return QString::fromUtf8(what()); }
};

class TZarnDes {
 public:
  // The enciphered bytes of AStr. Raises "错误：最后一个字符为空！" when AStr
  // ends with a zero byte (it would not survive the padding).
  QByteArray EncryStr(const QByteArray& AStr, const QByteArray& AKey) const;
  // The deciphered bytes of AStr (whole blocks only), trailing zero bytes
  // removed.
  QByteArray DecryStr(const QByteArray& AStr, const QByteArray& AKey) const;
  // EncryStr as lower-case hex text, two digits per byte.
  QByteArray ZarnEncry(const QByteArray& AStr, const QByteArray& AKey) const;
  // Hex text (either letter case; a trailing odd digit is ignored) to bytes,
  // then DecryStr. Raises "错误：不是十六进制的字符串！" on a non-hex digit.
  QByteArray ZarnDecry(const QByteArray& AStrHex, const QByteArray& AKey) const;

  // One 8-byte block through the standard DES (FIPS 46-3); key is 8 bytes,
  // parity bits ignored.
  static void CipherBlock(const unsigned char key[8], const unsigned char in[8], unsigned char out[8],
                          bool decipher);
};

// The cipher over texts: AStr and AKey as GBK bytes, the result TZarnDes's
// lower-case hex text (and back). Raises EZarnDesError as TZarnDes does.
QString ZarnEncryText(const QString& AStr, const QString& AKey);
QString ZarnDecryText(const QString& AStr, const QString& AKey);

// The texts of the two cipher errors.
QString ZarnDesLastZeroText();
QString ZarnDesNotHexText();
