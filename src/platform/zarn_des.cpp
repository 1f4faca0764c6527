/*
 * Enciphers and deciphers byte strings with DES and carries the result as hexadecimal text. A
 * string call expands its key once into sixteen round keys, then Block takes each 8-byte block
 * through the initial permutation, sixteen rounds and the final permutation. Deciphering runs the
 * same rounds with the keys in reverse. The text functions at the end add GBK encoding around
 * TZarnDes, and no state is kept between calls.
 */
#include "platform/zarn_des.h"

#include "platform/gbk.h"

#include <array>
#include <cstdint>

namespace {

// Tables of FIPS 46-3; bit 1 is the most significant bit of the block.
constexpr uint8_t kIP[64] = {58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
                             62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
                             57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
                             61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};
// The inverse of kIP: kIP moves bit 58 to place 1, and entry 58 here is 1, which moves it back.
// The two tables must stay a pair.
constexpr uint8_t kFP[64] = {40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
                             38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
                             36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
                             34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};
// Widens 32 bits to 48: each group of six is four bits plus the neighbour on either side, wrapping
// round from bit 32 to bit 1.
constexpr uint8_t kE[48] = {32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11,
                            12, 13, 12, 13, 14, 15, 16, 17, 16, 17, 18, 19, 20, 21, 20, 21,
                            22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};
constexpr uint8_t kP[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                            2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};
// Leaves out bits 8, 16 and so on to 64, the parity bits, so they have no effect on the round
// keys. The first 28 entries form the c half, the rest the d half.
constexpr uint8_t kPC1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18, 10, 2,  59, 51, 43,
                              35, 27, 19, 11, 3,  60, 52, 44, 36, 63, 55, 47, 39, 31, 23, 15, 7,  62, 54,
                              46, 38, 30, 22, 14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};
constexpr uint8_t kPC2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                              26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                              51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
// The shifts add up to 28, so both halves are back at their starting position after the last
// round.
constexpr uint8_t kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
// Each box is four rows of sixteen laid end to end, which is why F looks up row * 16 + col.
constexpr uint8_t kS[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8, 3, 10, 6, 12, 5,  9,  0,  7,  0,  15, 7,  4,  14, 2,
     13, 1,  10, 6, 12, 11, 9,  5, 3, 8,  4, 1,  14, 8,  13, 6,  2,  11, 15, 12, 9,  7,
     3,  10, 5,  0, 15, 12, 8,  2, 4, 9,  1, 7,  5,  11, 3,  14, 10, 0,  6,  13},
    {15, 1,  8,  14, 6,  11, 3,  4, 9,  7,  2, 13, 12, 0,  5,  10, 3,  13, 4,  7, 15, 2,
     8,  14, 12, 0,  1,  10, 6,  9, 11, 5,  0, 14, 7,  11, 10, 4,  13, 1,  5,  8, 12, 6,
     9,  3,  2,  15, 13, 8,  10, 1, 3,  15, 4, 2,  11, 6,  7,  12, 0,  5,  14, 9},
    {10, 0,  9,  14, 6, 3,  15, 5,  1,  13, 12, 7, 11, 4,  2,  8,  13, 7, 0,  9, 3, 4,
     6,  10, 2,  8,  5, 14, 12, 11, 15, 1,  13, 6, 4,  9,  8,  15, 3,  0, 11, 1, 2, 12,
     5,  10, 14, 7,  1, 10, 13, 0,  6,  9,  8,  7, 4,  15, 14, 3,  11, 5, 2,  12},
    {7, 13, 14, 3, 0, 6,  9, 10, 1,  2, 8,  5, 11, 12, 4,  15, 13, 8,  11, 5, 6, 15,
     0, 3,  4,  7, 2, 12, 1, 10, 14, 9, 10, 6, 9,  0,  12, 11, 7,  13, 15, 1, 3, 14,
     5, 2,  8,  4, 3, 15, 0, 6,  10, 1, 13, 8, 9,  4,  5,  11, 12, 7,  2,  14},
    {2,  12, 4, 1,  7,  10, 11, 6, 8, 5,  3, 15, 13, 0,  14, 9,  14, 11, 2,  12, 4,  7,
     13, 1,  5, 0,  15, 10, 3,  9, 8, 6,  4, 2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,
     6,  3,  0, 14, 11, 8,  12, 7, 1, 14, 2, 13, 6,  15, 0,  9,  10, 4,  5,  3},
    {12, 1,  10, 15, 9,  2,  6, 8,  0, 13, 3,  4,  14, 7,  5, 11, 10, 15, 4, 2, 7, 12,
     9,  5,  6,  1,  13, 14, 0, 11, 3, 8,  9,  14, 15, 5,  2, 8,  12, 3,  7, 0, 4, 10,
     1,  13, 11, 6,  4,  3,  2, 12, 9, 5,  15, 10, 11, 14, 1, 7,  6,  0,  8, 13},
    {4, 11, 2,  14, 15, 0,  8,  13, 3, 12, 9,  7, 5,  10, 6,  1,  13, 0,  11, 7,  4, 9,
     1, 10, 14, 3,  5,  12, 2,  15, 8, 6,  1,  4, 11, 13, 12, 3,  7,  14, 10, 15, 6, 8,
     0, 5,  9,  2,  6,  11, 13, 8,  1, 4,  10, 7, 9,  5,  0,  15, 14, 2,  3,  12},
    {13, 2, 8,  4, 6, 15, 11, 1,  10, 9,  3, 14, 5,  0,  12, 7,  1,  15, 13, 8, 10, 3,
     7,  4, 12, 5, 6, 11, 0,  14, 9,  2,  7, 11, 4,  1,  9,  12, 14, 2,  0,  6, 10, 13,
     15, 3, 5,  8, 2, 1,  14, 7,  4,  10, 8, 13, 15, 12, 9,  0,  3,  5,  6,  11}};

// Picks bits of an inWidth-bit value by a 1-based table (bit 1 = highest).
uint64_t Permute(uint64_t in, int inWidth, const uint8_t* table, int outWidth) {
  // Entries must lie between 1 and inWidth. Entry 58 of a 64-bit value shifts right by 6, and the
  // first entry ends up as the highest bit of the result.
  uint64_t out = 0;
  for (int i = 0; i < outWidth; ++i) out = (out << 1) | ((in >> (inWidth - table[i])) & 1);
  return out;
}

using TRoundKeys = std::array<uint64_t, 16>;  // 48 bits each

TRoundKeys RoundKeys(const unsigned char key[8]) {
  uint64_t k = 0;
  // The first key byte lands at the top, where the tables count bit 1.
  for (int i = 0; i < 8; ++i) k = (k << 8) | key[i];
  const uint64_t cd = Permute(k, 64, kPC1, 56);
  uint32_t c = uint32_t(cd >> 28) & 0x0FFFFFFF, d = uint32_t(cd) & 0x0FFFFFFF;
  TRoundKeys keys{};
  for (int r = 0; r < 16; ++r) {
    for (int s = 0; s < kShifts[r]; ++s) {
      // A 28-bit rotation inside a 32-bit word. The mask removes the bit pushed past the top; left
      // in place, it would spoil the next rotation and, in d, run into c when the halves are
      // joined. The rotations add up from round to round, so c and d are not reset.
      c = ((c << 1) | (c >> 27)) & 0x0FFFFFFF;
      d = ((d << 1) | (d >> 27)) & 0x0FFFFFFF;
    }
    keys[r] = Permute((uint64_t(c) << 28) | d, 56, kPC2, 48);
  }
  return keys;
}

uint32_t F(uint32_t r, uint64_t roundKey) {
  const uint64_t x = Permute(r, 32, kE, 48) ^ roundKey;
  uint32_t s = 0;
  for (int i = 0; i < 8; ++i) {
    const unsigned six = unsigned(x >> (42 - 6 * i)) & 0x3F;
    // The outer two of the six bits choose the row, the inner four the column: 011011 gives row 1
    // and column 13, which is 5 in the first box.
    const unsigned row = ((six & 0x20) >> 4) | (six & 1), col = (six >> 1) & 0xF;
    s = (s << 4) | kS[i][row * 16 + col];
  }
  return uint32_t(Permute(s, 32, kP, 32));
}

// The input is read completely before the first output byte is written, so in and out may be the
// same buffer.
void Block(const TRoundKeys& keys, const unsigned char* in, unsigned char* out, bool decipher) {
  uint64_t b = 0;
  for (int i = 0; i < 8; ++i) b = (b << 8) | in[i];
  b = Permute(b, 64, kIP, 64);
  uint32_t l = uint32_t(b >> 32), r = uint32_t(b);
  for (int i = 0; i < 16; ++i) {
    // Deciphering takes the keys from 15 down to 0; nothing else in the rounds changes.
    const uint32_t next = l ^ F(r, keys[decipher ? 15 - i : i]);
    l = r;
    r = next;
  }
  // The halves are joined with r on top, which cancels the swap of the last round. Without this
  // the same loop could not undo its own output.
  b = Permute((uint64_t(r) << 32) | l, 64, kFP, 64);
  for (int i = 7; i >= 0; --i) {
    out[i] = static_cast<unsigned char>(b & 0xFF);
    b >>= 8;
  }
}

// The key's bytes padded with zero bytes to 8; only the first 8 count.
TRoundKeys KeyOf(const QByteArray& key) {
  unsigned char k[8] = {};
  for (int i = 0; i < 8 && i < key.size(); ++i) k[i] = static_cast<unsigned char>(key[i]);
  return RoundKeys(k);
}

// Answers -1 for a character that is no hex digit, so a caller has to test the result before
// combining digits.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// The message is stored as UTF-8, the form that Message() reads back.
EZarnDesError::EZarnDesError(const QString& message) : std::runtime_error(message.toStdString()) {}

QString ZarnDesLastZeroText() { return QStringLiteral(u"错误：最后一个字符为空！"); }
QString ZarnDesNotHexText() { return QStringLiteral(u"错误：不是十六进制的字符串！"); }

void TZarnDes::CipherBlock(const unsigned char key[8], const unsigned char in[8], unsigned char out[8],
                           bool decipher) {
  // Expands the key on every call; the string methods call Block directly to reuse one set of
  // round keys over their blocks.
  Block(RoundKeys(key), in, out, decipher);
}

// The round keys live in each call, not in a shared table: the result is the
// same and two threads may cipher at once.
QByteArray TZarnDes::EncryStr(const QByteArray& AStr, const QByteArray& AKey) const {
  // Has to look at the text before padding, since afterwards a zero byte of the text and one of
  // the padding look the same. Empty text passes and gives an empty result.
  if (!AStr.isEmpty() && AStr.back() == '\0') throw EZarnDesError(ZarnDesLastZeroText());
  const TRoundKeys keys = KeyOf(AKey);
  QByteArray text = AStr;
  // Pads only an incomplete last block: 9 bytes become 16, while 8 stay 8 with no extra block.
  if (text.size() % 8 != 0) text.append(8 - text.size() % 8, '\0');
  QByteArray result(text.size(), '\0');
  for (qsizetype i = 0; i < text.size(); i += 8)
    Block(keys, reinterpret_cast<const unsigned char*>(text.constData() + i),
          reinterpret_cast<unsigned char*>(result.data() + i), false);
  return result;
}

QByteArray TZarnDes::DecryStr(const QByteArray& AStr, const QByteArray& AKey) const {
  const TRoundKeys keys = KeyOf(AKey);
  // Input of 20 bytes gives two blocks, and the last 4 bytes are ignored.
  const qsizetype blocks = AStr.size() / 8;
  QByteArray result(blocks * 8, '\0');
  for (qsizetype i = 0; i < blocks * 8; i += 8)
    Block(keys, reinterpret_cast<const unsigned char*>(AStr.constData() + i),
          reinterpret_cast<unsigned char*>(result.data() + i), true);
  // The original length is not stored, so the padding is found by its zero bytes; a result of
  // nothing but zeros becomes empty.
  qsizetype n = result.size();
  while (n > 0 && result[n - 1] == '\0') --n;
  result.truncate(n);
  return result;
}

QByteArray TZarnDes::ZarnEncry(const QByteArray& AStr, const QByteArray& AKey) const {
  return EncryStr(AStr, AKey).toHex();
}

QByteArray TZarnDes::ZarnDecry(const QByteArray& AStrHex, const QByteArray& AKey) const {
  const qsizetype pairs = AStrHex.size() / 2;
  QByteArray bytes(pairs, '\0');
  for (qsizetype i = 0; i < pairs; ++i) {
    const int hi = HexDigit(AStrHex[2 * i]), lo = HexDigit(AStrHex[2 * i + 1]);
    if (hi < 0 || lo < 0) throw EZarnDesError(ZarnDesNotHexText());
    // "4a" gives 4 * 16 + 10 = 74.
    bytes[i] = static_cast<char>(hi * 16 + lo);
  }
  return DecryStr(bytes, AKey);
}

QString ZarnEncryText(const QString& AStr, const QString& AKey) {
  // The hex result is plain ASCII, so Latin-1 reads it unchanged. The 8-byte key limit counts GBK
  // bytes: a Chinese character takes two, so a key of them counts up to its fourth.
  return QString::fromLatin1(TZarnDes().ZarnEncry(Gbk::encode(AStr), Gbk::encode(AKey)));
}

QString ZarnDecryText(const QString& AStr, const QString& AKey) {
  return Gbk::decode(TZarnDes().ZarnDecry(Gbk::encode(AStr), Gbk::encode(AKey)));
}
