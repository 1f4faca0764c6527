// Tables made by the build from ICU data (tools/icutables): the Chinese
// lunar calendar and the pinyin of the GBK characters.
#pragma once
#include <cstdint>

namespace wexo_tables {
// Lunar years kLunarFirstYear .. kLunarFirstYear + kLunarYearCount - 1.
constexpr int kLunarFirstYear = 1901;
constexpr int kLunarYearCount = 150;
// Per year: bit 15 is month 1, bit 14 month 2, ...; a leap month takes the
// bit after its ordinary month. Set: 30 days, clear: 29 days.
extern const uint16_t kLunarMonthMask[kLunarYearCount];
// The leap month number (0: none), two years per byte, the earlier year in
// the high four bits.
extern const uint8_t kLunarLeapMonth[kLunarYearCount / 2];

// Pinyin syllables in lower case, up to six letters; entry 0 is empty.
extern const char* const kSpellSyllables[];
extern const int kSpellSyllableCount;
// The syllable of each GBK double-byte code: lead 0x81..0xFE, trail
// 0x40..0xFE, index (lead - 0x81) * kSpellTrailCount + (trail - 0x40).
constexpr int kSpellLeadCount = 126;
constexpr int kSpellTrailCount = 191;
extern const uint16_t kSpellIndex[kSpellLeadCount * kSpellTrailCount];
// GB2312 row 2 (lead 0xA2), trail 0xA1..0xFE: the number a numbered form
// stands for, empty for the others.
extern const char* const kSpellRow2[94];
// GB2312 row 6 (lead 0xA6): the 24 Greek capitals, then the 24 small
// letters, in Latin letters (lower case).
extern const char* const kSpellGreek[48];
}  // namespace wexo_tables
