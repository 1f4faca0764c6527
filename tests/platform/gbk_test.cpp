#include <gtest/gtest.h>

#include "platform/gbk.h"

namespace {
std::string hex(const QByteArray& b) { return b.toHex().toStdString(); }
std::string codes(const QString& s) {
  std::string out;
  for (const QChar c : s) out += QString::asprintf("%04X ", c.unicode()).toStdString();
  return out;
}
}  // namespace

TEST(Gbk, CaptionEncodesAndDecodes) {
  const QString caption = QStringLiteral("岚舟软件提示");
  const QByteArray bytes = Gbk::encode(caption);
  EXPECT_EQ(bytes.toHex(), QByteArray("e1b0d6dbc8edbcfecce1cabe"));
  EXPECT_EQ(Gbk::decode(bytes), caption);
}

TEST(Gbk, EncodableTextRoundTrips) {
  struct Case {
    const char16_t* text;
    const char* hex;
  };
  const Case cases[] = {
      {u"", ""},
      {u"ABC 123\r\n",
       "41424320313233"
       "0d0a"},
      {u"会员余额校验出错,请通知管理员!", "bbe1d4b1d3e0b6eed0a3d1e9b3f6b4ed2cc7ebcda8d6aab9dcc0edd4b121"},
      {u"€", "80"},              // code page 936 puts the euro sign at 0x80
      {u"￥100", "a3a4313030"},  // the full-width yen sign is GBK, U+00A5 is not
      {u"\uE000", "aaa1"},       // user-defined area
      {u"龥", "fd9b"},
      {u"·—～", "a1a4a1aaa1ab"},
  };
  for (const Case& c : cases) {
    const QString text = QString::fromUtf16(c.text);
    SCOPED_TRACE(text.toStdString());
    EXPECT_TRUE(Gbk::canEncode(text));
    const QByteArray bytes = Gbk::encode(text);
    EXPECT_EQ(hex(bytes), c.hex);
    EXPECT_EQ(Gbk::decode(bytes), text);
  }
}

TEST(Gbk, CharacterGbkLacksBecomesOneQuestionMark) {
  struct Case {
    QString text;
    const char* hex;
  };
  const Case cases[] = {
      {QString::fromUtf16(u"\U00020000"), "3f"},  // a pair outside the basic plane is one character
      {QString::fromUtf16(u"x\U0001F600y"), "783f79"},
      {QString::fromUtf16(u"a\u00A0b"), "613f62"},  // no best-fit blank
      {QString::fromUtf16(u"\u00A5"), "3f"},
      {QString::fromUtf16(u"\u30FB中"), "3fd6d0"},
      {QString::fromUtf16(u"\u9FA6"), "3f"},          // newer than GBK
      {QString::fromUtf16(u"\u3400"), "3f"},          // extension A is GB18030, not GBK
      {QStringLiteral("A") + QChar(0xD840), "413f"},  // lone high surrogate at the end
      {QString(QChar(0xDC00)) + QLatin1Char('B') + QChar(0xD840) + QLatin1Char('C'), "3f423f43"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(codes(c.text));
    EXPECT_FALSE(Gbk::canEncode(c.text));
    EXPECT_EQ(hex(Gbk::encode(c.text)), c.hex);
  }
}

TEST(Gbk, BytesThatAreNotGbkDecodeAsReplacement) {
  struct Case {
    QByteArray bytes;
    QString text;
  };
  const Case cases[] = {
      {QByteArray("\x81\x20", 2), QString::fromUtf16(u"\uFFFD ")},  // bad trail byte read again
      {QByteArray("\xd6", 1), QString::fromUtf16(u"\uFFFD")},       // lead byte at the end
      {QByteArray("a\xd6\xd0\xa1", 4), QString::fromUtf16(u"a中\uFFFD")},
      {QByteArray("\x81\x30\x81\x30", 4), QString::fromUtf16(u"\uFFFD0\uFFFD0")},  // GB18030 four bytes
      {QByteArray("\x80\xff", 2), QString::fromUtf16(u"€\uF8F5")},
      {QByteArray("\x00\x41", 2), QString(QChar(0)) + QLatin1Char('A')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(hex(c.bytes));
    EXPECT_EQ(codes(Gbk::decode(c.bytes)), codes(c.text));
  }
  // A decode does not leave a lead byte behind for the next one.
  EXPECT_EQ(Gbk::decode(QByteArray("\xd6", 1)), QString::fromUtf16(u"\uFFFD"));
  EXPECT_EQ(Gbk::decode(QByteArray("\xd0", 1)), QString::fromUtf16(u"\uFFFD"));
}
