// Byte strings and their hexadecimal text, as the card-reader windows pass
// card blocks and keys around.
#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>

// The first count bytes of buffer as a byte string (fewer when buffer is
// shorter; none for a negative count).
QByteArray BufferToAnsiString(const QByteArray& buffer, int count);
QByteArray BufferToAnsiString(const uint8_t* buffer, int count);
// Copies the first count bytes of text into buffer, stopping at the end of
// text; answers the bytes copied.
int AnsiStringToBuffer(const QByteArray& text, uint8_t* buffer, int count);

// Hex text to bytes: each pair of characters gives one byte
// (HexPairToByte); a trailing odd character is ignored.
QByteArray HexToAnsiString(const QString& hex);
// Bytes to hex text: two upper-case digits per byte, high digit first.
QString AnsiStringToHex(const QByteArray& bytes);

// The high (high true) or low 4 bits of value as one digit "0"-"9", "A"-"F".
QChar HexDigitChar(uint8_t value, bool high);
// Two characters to one byte, high digit first. "0"-"9" and "A"-"F" count
// as digits; any other character is used with its own code in the place of
// the digit (the result keeps the low 8 bits).
uint8_t HexPairToByte(QChar high, QChar low);
