#include <gtest/gtest.h>

#include "foundation/spell_code.h"
#include "foundation/wexo_system.h"
#include "platform/gbk.h"

namespace {
struct SpellCase {
  const char* text;
  int mode;
  int count;
  const char* expected;
};

const SpellCase kSpellCases[] = {
    {"足浴A", 4, 100, "ZYA"},
    {"", 4, 100, ""},
    {"123abc", 4, 100, "123ABC"},
    {"岚舟Spa 2号", 0, 100, "LZSPA2H"},
    {"岚舟Spa 2号", 4, 100, "LZSPA 2H"},
    {"足 浴-A", 0, 100, "ZYA"},
    {"足 浴-A", 4, 100, "Z Y-A"},
    // Whole syllables.
    {"足浴", 1, 100, "ZUYU"},
    {"庄园", 1, 100, "ZHUANGYUAN"},
    {"绿", 1, 100, "LU"},
    // Characters without a code: dropped, or "?" with flag 2.
    {"足、浴", 0, 100, "ZY"},
    {"足、浴", 2, 100, "Z?Y"},
    {"足、", 3, 100, "ZU?"},
    // Full-width letters and digits under the letter-and-digit rule.
    {"ＡＢ１ｚ", 0, 100, "AB1Z"},
    {"Ａ，Ｂ", 0, 100, "AB"},
    {"Ａ，Ｂ", 4, 100, "A,B"},
    // Row 2 numbered forms, row 6 Greek.
    {"ⅰⅹ", 0, 100, "110"},
    {"①⑽", 0, 100, "110"},
    {"αΩθ", 0, 100, "AOTH"},
    {"ΑΒΓΔ", 0, 100, "ABGD"},
    // Mode and length limits.
    {"足浴A", -1, 100, ""},
    {"足浴A", 4, 2, "ZY"},
    {"足浴A", 4, 0, ""},
    {"足浴", 1, 3, "ZUY"},
};

class SpellCodeTest : public ::testing::TestWithParam<SpellCase> {};

TEST_P(SpellCodeTest, GivesTheCodeOfEachModeFlag) {
  const SpellCase& c = GetParam();
  const QString text = QString::fromUtf8(c.text);
  EXPECT_EQ(TWexoSystem::MakeSpellCode(text, c.mode, c.count).toStdString(), c.expected)
      << c.text << " mode " << c.mode;
}

INSTANTIATE_TEST_SUITE_P(Table, SpellCodeTest, ::testing::ValuesIn(kSpellCases));

TEST(SpellCode, SingleBytesAboveAsciiFollowTheLeadByteRule) {
  // A lead byte at the end, or before a byte below 64, is one character.
  EXPECT_EQ(GetSpellCode(QByteArray("\xD7"), 0, 100), QByteArray());
  EXPECT_EQ(GetSpellCode(QByteArray("\xD7"), 4, 100), QByteArray("\xD7"));
  EXPECT_EQ(GetSpellCode(QByteArray("\xD7"
                                    "1a"),
                         0, 100),
            QByteArray("1A"));
}

TEST(SpellCode, EveryHanziOfGb2312HasAnInitial) {
  // Rows 16 to 87; the last five places of row 55 are empty.
  int missing = 0;
  for (int lead = 0xB0; lead <= 0xF7; ++lead) {
    for (int trail = 0xA1; trail <= 0xFE; ++trail) {
      if (lead == 0xD7 && trail >= 0xFA) continue;
      const QByteArray hanzi = QByteArray(1, char(lead)) + char(trail);
      const QByteArray code = GetSpellCode(hanzi, 2, 10);
      if (code.size() != 1 || code[0] < 'A' || code[0] > 'Z') {
        ++missing;
        ADD_FAILURE() << "no initial for " << Gbk::decode(hanzi).toStdString();
        if (missing > 10) return;
      }
    }
  }
}
}  // namespace
