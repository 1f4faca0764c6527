// The string cipher against the standard DES of OpenSSL's libcrypto and the
// values existing installations hold.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <gtest/gtest.h>
#include <openssl/des.h>

#include <random>

#include "foundation/wexo_system.h"
#include "platform/zarn_des.h"

namespace {

// Five bytes long, so each use of it also goes through the zero padding of short keys.
const QByteArray kKey = "quirm";

// DES-ECB of OpenSSL over zero-padded bytes, as lower-case hex.
QByteArray OpenSslEcbHex(QByteArray text, const QByteArray& key) {
  // The zeroed block pads a short key, and the loop bound cuts a long one at eight bytes.
  DES_cblock k = {};
  for (int i = 0; i < 8 && i < key.size(); ++i) k[i] = static_cast<unsigned char>(key[i]);
  DES_key_schedule schedule;
  // The unchecked form accepts keys with wrong parity or weak ones, which random and zero-padded
  // keys can be.
  DES_set_key_unchecked(&k, &schedule);
  // Text that already fills its blocks gets no padding: 8 bytes stay one block, 9 become two.
  if (text.size() % 8) text.append(8 - text.size() % 8, '\0');
  QByteArray out(text.size(), '\0');
  for (qsizetype i = 0; i < text.size(); i += 8) {
    DES_cblock in, res;
    memcpy(in, text.constData() + i, 8);
    DES_ecb_encrypt(&in, &res, &schedule, DES_ENCRYPT);
    memcpy(out.data() + i, res, 8);
  }
  return out.toHex();
}

// Returns the message of an EZarnDesError, or "no error" when the call succeeds, so a missing
// exception shows up as a text mismatch. Exceptions of other types pass through and fail the test.
QString ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const EZarnDesError& e) {
    return e.Message();
  }
  return QStringLiteral("no error");
}

TEST(ZarnDes, KnownValuesOfInstallations) {
  struct Case {
    QByteArray plain, hex;
  };
  const Case cases[] = {{"12345678", "34ca19f74736d60b"}, {"abc", "515682e45270ee50"}, {"", ""}};
  const TZarnDes des;
  for (const Case& c : cases) {
    EXPECT_EQ(des.ZarnEncry(c.plain, kKey), c.hex) << c.plain.constData();
    // For "abc" the decryption must also remove the five zero bytes that filled the block.
    EXPECT_EQ(des.ZarnDecry(c.hex, kKey), c.plain) << c.hex.constData();
    EXPECT_EQ(TWexoSystem::ZarnEncry(QString::fromLatin1(c.plain), "quirm"), QString::fromLatin1(c.hex));
    EXPECT_EQ(TWexoSystem::ZarnDecry(QString::fromLatin1(c.hex), "quirm"), QString::fromLatin1(c.plain));
  }
}

// The worked example of FIPS 46-3 / the classic test vector, block by block.
TEST(ZarnDes, StandardBlockVector) {
  const unsigned char key[8] = {0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1};
  const unsigned char plain[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
  const unsigned char cipher[8] = {0x85, 0xE8, 0x13, 0x54, 0x0F, 0x0A, 0xB4, 0x05};
  unsigned char out[8], back[8];
  // The last argument chooses the direction: false enciphers, true deciphers.
  TZarnDes::CipherBlock(key, plain, out, false);
  EXPECT_EQ(0, memcmp(out, cipher, 8));
  TZarnDes::CipherBlock(key, out, back, true);
  EXPECT_EQ(0, memcmp(back, plain, 8));
}

TEST(ZarnDes, MatchesOpenSslForRandomKeysAndTexts) {
  std::mt19937 rng(20240611);
  // Key lengths from 0 to 12 cover the empty, short, exact and overlong key; texts of 1 to 40
  // bytes cover one to five blocks.
  std::uniform_int_distribution<int> byte(0, 255), len(1, 40), keyLen(0, 12);
  const TZarnDes des;
  for (int n = 0; n < 300; ++n) {
    QByteArray key, text;
    for (int i = keyLen(rng); i > 0; --i) key.append(char(byte(rng)));
    for (int i = len(rng); i > 0; --i) text.append(char(byte(rng)));
    // A text ending in a zero byte is refused by ZarnEncry, as its end could not be told from
    // padding. The minimum length of 1 keeps back() valid.
    if (text.back() == '\0') text.back() = 'x';
    const QByteArray hex = des.ZarnEncry(text, key);
    ASSERT_EQ(hex, OpenSslEcbHex(text, key))
        << text.toHex().constData() << " key " << key.toHex().constData();
    ASSERT_EQ(des.ZarnDecry(hex, key), text);
  }
}

TEST(ZarnDes, LengthsPaddingAndHexForm) {
  const TZarnDes des;
  EXPECT_EQ(des.ZarnEncry("abcdefgh", kKey).size(), 16);
  EXPECT_EQ(des.ZarnEncry("abcdefghi", kKey).size(), 32);
  // Two digits per byte, lower case, no separators.
  const QByteArray hex = des.ZarnEncry("any text here", kKey);
  for (char c : hex) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << c;
  // Zero bytes inside the text survive; only trailing ones are padding.
  const QByteArray inner("a\0b", 3);
  EXPECT_EQ(des.ZarnDecry(des.ZarnEncry(inner, kKey), kKey), inner);
}

TEST(ZarnDes, KeyIsPaddedToAndCutAtEightBytes) {
  const TZarnDes des;
  const QByteArray expected = des.ZarnEncry("12345678", kKey);
  // The explicit length keeps the zeros in the key; a plain literal would end at the first one.
  EXPECT_EQ(des.ZarnEncry("12345678", QByteArray("quirm\0\0\0", 8)), expected);
  EXPECT_EQ(des.ZarnEncry("12345678", QByteArray("quirm\0\0\0more", 12)), expected);
  // Only the parity bit of a key byte differs: DES ignores it.
  EXPECT_EQ(des.ZarnEncry("12345678", "pthsl"), des.ZarnEncry("12345678", "quirm"));
  // "m" is 6D and "n" is 6E, so they differ in more than the lowest bit and the key really
  // changes.
  EXPECT_NE(des.ZarnEncry("12345678", "quirn"), expected);
}

TEST(ZarnDes, LenientHexDecoding) {
  const TZarnDes des;
  struct Case {
    const char* hex;
    const char* why;
  };
  const Case cases[] = {
      {"34CA19F74736D60B", "upper-case digits"},
      {"34Ca19f74736D60b", "mixed case"},
      {"34ca19f74736d60b7", "a trailing odd digit is ignored"},
      {"34ca19f74736d60bz", "a trailing odd character is ignored, hex or not"},
      {"34ca19f74736d60b51", "a trailing partial block is ignored"},
      {"34ca19f74736d60b515682e45270ee", "seven trailing bytes are ignored"},
  };
  // Each input holds the block of "12345678" first; whatever does not complete another block of 16
  // digits is dropped without an error.
  for (const Case& c : cases) EXPECT_EQ(des.ZarnDecry(c.hex, kKey), "12345678") << c.why;
}

TEST(ZarnDes, BothErrors) {
  const TZarnDes des;
  const QString lastZero = QStringLiteral(u"错误：最后一个字符为空！");
  const QString notHex = QStringLiteral(u"错误：不是十六进制的字符串！");
  // The lengths are given so that the final zero byte belongs to the text.
  EXPECT_EQ(ErrorOf([&] { des.EncryStr(QByteArray("abc\0", 4), kKey); }), lastZero);
  EXPECT_EQ(ErrorOf([&] { des.ZarnEncry(QByteArray("\0", 1), kKey); }), lastZero);
  EXPECT_EQ(ErrorOf([&] { TWexoSystem::ZarnEncry(QStringLiteral(u"ab") + QChar(0), "quirm"); }), lastZero);
  // These have a bad digit inside a complete pair, unlike the lone trailing "z" above, which has
  // no partner and is ignored. The space in "3 ca..." shows that blanks are not skipped.
  const char* bad[] = {"zz", "34ca19f74736d60g", "0x", "3 ca19f74736d60b", "-1"};
  for (const char* hex : bad) EXPECT_EQ(ErrorOf([&] { des.ZarnDecry(hex, kKey); }), notHex) << hex;
  // A Chinese character is no hex digit either.
  EXPECT_EQ(ErrorOf([&] { TWexoSystem::ZarnDecry(QStringLiteral(u"34ca中文"), "quirm"); }), notHex);
}

TEST(ZarnDes, WrappersRoundTripGbkText) {
  const QString texts[] = {QStringLiteral(u"岚舟软件"), QStringLiteral(u"会员密码123"),
                           QStringLiteral(u"足浴A"), QStringLiteral(u"x"),
                           QStringLiteral(u"一二三四五六七八九")};
  for (const QString& t : texts) {
    const QString hex = TWexoSystem::ZarnEncry(t, "quirm");
    // One block is 16 hex digits. The nine-character text is 18 GBK bytes, which pad to 24 and
    // give 48 digits.
    EXPECT_EQ(hex.size() % 16, 0);
    EXPECT_EQ(TWexoSystem::ZarnDecry(hex, "quirm"), t);
  }
  // The bytes enciphered are GBK: "岚舟" is four bytes, one block.
  EXPECT_EQ(TWexoSystem::ZarnEncry(QStringLiteral(u"岚舟"), "quirm"),
            QString::fromLatin1(OpenSslEcbHex(QByteArray("\xe1\xb0\xd6\xdb"), "quirm")));
}

}  // namespace
