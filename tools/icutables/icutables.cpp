// Build-time generator of the foundation's calendar and spell-code tables,
// taken from ICU (its Chinese calendar and its Han-Latin and Greek-Latin
// transliterators) and from the GBK code page as the program's codec reads
// it. Usage: wexo_icutables <output.cpp>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTextCodec>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unicode/calendar.h>
#include <unicode/timezone.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/uclean.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>

namespace {
constexpr int kFirstLunarYear = 1901;
constexpr int kLunarYears = 150;
// ICU counts Chinese years from 2637 BC.
constexpr int kChineseEraOffset = 2637;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "wexo_icutables: %s\n", what.c_str());
  std::exit(1);
}

void Check(UErrorCode status, const char* what) {
  if (U_FAILURE(status)) Fail(std::string(what) + ": " + u_errorName(status));
}

std::string ToUtf8(const icu::UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}

std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

QTextCodec* Gbk() {
  static QTextCodec* const codec = QTextCodec::codecForName("GBK");
  if (!codec) Fail("no GBK codec");
  return codec;
}

// The one character of a GBK double-byte code, or 0 when the code has none.
UChar32 GbkChar(int lead, int trail) {
  const char bytes[2] = {char(lead), char(trail)};
  const QString s = Gbk()->toUnicode(bytes, 2);
  const QList<uint> ucs = s.toUcs4();
  if (ucs.size() != 1 || ucs[0] == 0xFFFD) return 0;
  return UChar32(ucs[0]);
}

std::string Transliterate(icu::Transliterator& t, UChar32 c) {
  icu::UnicodeString u(c);
  t.transliterate(u);
  return ToUtf8(u);
}

bool IsLowerAscii(const std::string& s, std::size_t maxLen) {
  if (s.empty() || s.size() > maxLen) return false;
  for (char c : s)
    if (c < 'a' || c > 'z') return false;
  return true;
}

struct LunarMonth {
  int number = 0;
  bool leap = false;
  int days = 0;
};

// Lunar months of the lunar years kFirstLunarYear .. + kLunarYears - 1, in
// order, with their lengths, from ICU's Chinese calendar at noon in Beijing.
std::vector<std::vector<LunarMonth>> LunarYears() {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone("Asia/Shanghai"));
  std::unique_ptr<icu::Calendar> greg(icu::Calendar::createInstance(*zone, icu::Locale("en_US"), status));
  Check(status, "Gregorian calendar");
  std::unique_ptr<icu::Calendar> chinese(
      icu::Calendar::createInstance(*zone, icu::Locale("zh_CN@calendar=chinese"), status));
  Check(status, "Chinese calendar");
  std::vector<std::vector<LunarMonth>> years(kLunarYears);
  greg->clear();
  greg->set(kFirstLunarYear, UCAL_JANUARY, 1, 12, 0, 0);
  for (;;) {
    chinese->setTime(greg->getTime(status), status);
    const int year = chinese->get(UCAL_EXTENDED_YEAR, status) - kChineseEraOffset;
    const int month = chinese->get(UCAL_MONTH, status) + 1;
    const bool leap = chinese->get(UCAL_IS_LEAP_MONTH, status) != 0;
    const int day = chinese->get(UCAL_DATE, status);
    Check(status, "Chinese date");
    if (year >= kFirstLunarYear + kLunarYears) break;
    if (year >= kFirstLunarYear) {
      auto& months = years[year - kFirstLunarYear];
      if (day == 1) months.push_back({month, leap, 0});
      if (months.empty() || months.back().number != month || months.back().leap != leap)
        Fail("lunar month without its first day");
      months.back().days = day;
    }
    greg->add(UCAL_DATE, 1, status);
    Check(status, "next day");
  }
  return years;
}

void WriteLunar(std::string& out) {
  const auto years = LunarYears();
  std::vector<unsigned> masks;
  std::vector<int> leaps;
  for (int i = 0; i < kLunarYears; ++i) {
    const auto& months = years[i];
    int leap = 0;
    unsigned mask = 0;
    int bit = 15;
    int expected = 1;
    for (const LunarMonth& m : months) {
      if (m.days != 29 && m.days != 30) Fail("lunar month of " + std::to_string(m.days) + " days");
      if (m.leap) {
        if (leap || m.number != expected - 1) Fail("misplaced leap month");
        leap = m.number;
      } else if (m.number != expected++) {
        Fail("lunar months out of order in " + std::to_string(kFirstLunarYear + i));
      }
      if (m.days == 30) mask |= 1u << bit;
      --bit;
    }
    if (expected != 13 || int(months.size()) != (leap ? 13 : 12))
      Fail("incomplete lunar year " + std::to_string(kFirstLunarYear + i));
    masks.push_back(mask);
    leaps.push_back(leap);
  }
  out += "const uint16_t kLunarMonthMask[kLunarYearCount] = {\n";
  for (int i = 0; i < kLunarYears; ++i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%04X,", masks[i]);
    out += (i % 10 == 0 ? "    " : " ") + std::string(buf) + (i % 10 == 9 ? "\n" : "");
  }
  out += "};\n\nconst uint8_t kLunarLeapMonth[kLunarYearCount / 2] = {\n";
  for (int i = 0; i < kLunarYears; i += 2) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%02X,", unsigned(leaps[i] << 4 | leaps[i + 1]));
    out += (i % 20 == 0 ? "    " : " ") + std::string(buf) + (i % 20 == 18 ? "\n" : "");
  }
  out += "\n};\n\n";
}

void WriteSpell(std::string& out) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Transliterator> han(
      icu::Transliterator::createInstance("Han-Latin; Latin-ASCII; Lower", UTRANS_FORWARD, status));
  Check(status, "Han-Latin");
  std::unique_ptr<icu::Transliterator> greek(
      icu::Transliterator::createInstance("Greek-Latin; Latin-ASCII; Lower", UTRANS_FORWARD, status));
  Check(status, "Greek-Latin");

  std::map<std::string, int> syllableIndex;
  std::vector<std::string> syllables{""};
  std::vector<int> index(126 * 191, 0);
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      const UChar32 c = GbkChar(lead, trail);
      if (!c || u_getIntPropertyValue(c, UCHAR_SCRIPT) != USCRIPT_HAN) continue;
      const std::string s = Transliterate(*han, c);
      if (!IsLowerAscii(s, 6)) continue;
      auto [it, added] = syllableIndex.emplace(s, int(syllables.size()));
      if (added) syllables.push_back(s);
      index[(lead - 0x81) * 191 + (trail - 0x40)] = it->second;
    }
  }
  if (syllables.size() < 300) Fail("too few pinyin syllables");

  out += "const char* const kSpellSyllables[] = {\n";
  for (std::size_t i = 0; i < syllables.size(); ++i)
    out += (i % 12 == 0 ? "    " : " ") + Quoted(syllables[i]) + "," + (i % 12 == 11 ? "\n" : "");
  out += "\n};\nconst int kSpellSyllableCount = " + std::to_string(syllables.size()) + ";\n\n";
  out += "const uint16_t kSpellIndex[kSpellLeadCount * kSpellTrailCount] = {\n";
  for (std::size_t i = 0; i < index.size(); ++i)
    out += (i % 16 == 0 ? "    " : " ") + std::to_string(index[i]) + "," + (i % 16 == 15 ? "\n" : "");
  out += "\n};\n\n";

  // Row 2: the numbered forms give their number.
  out += "const char* const kSpellRow2[94] = {\n";
  for (int trail = 0xA1; trail <= 0xFE; ++trail) {
    std::string text;
    if (const UChar32 c = GbkChar(0xA2, trail)) {
      const double v = u_getNumericValue(c);
      if (v != U_NO_NUMERIC_VALUE && v >= 0 && v == int(v)) text = std::to_string(int(v));
    }
    out += "    " + Quoted(text) + ",\n";
  }
  out += "};\n\n";

  // Row 6: the Greek capitals (trail 161..184) and small letters (193..216).
  out += "const char* const kSpellGreek[48] = {\n";
  for (int k = 0; k < 48; ++k) {
    const int trail = k < 24 ? 0xA1 + k : 0xC1 + (k - 24);
    const UChar32 c = GbkChar(0xA6, trail);
    std::string text = c ? Transliterate(*greek, c) : std::string();
    if (!IsLowerAscii(text, 6)) Fail("Greek letter without transliteration");
    out += "    " + Quoted(text) + ",\n";
  }
  out += "};\n";
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) Fail("usage: wexo_icutables <output.cpp>");
  std::string out =
      "// Made by the build from ICU data; do not edit.\n"
      "#include \"foundation/foundation_tables.h\"\n\n"
      "namespace wexo_tables {\n";
  WriteLunar(out);
  WriteSpell(out);
  out += "}  // namespace wexo_tables\n";
  u_cleanup();

  // Rewrite only when the text changed, so that a rebuild stays cheap.
  QFile file(QString::fromLocal8Bit(argv[1]));
  if (file.open(QIODevice::ReadOnly) && file.readAll() == QByteArray::fromStdString(out)) return 0;
  file.close();
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) Fail("cannot write the output");
  file.write(out.data(), qint64(out.size()));
  return 0;
}
