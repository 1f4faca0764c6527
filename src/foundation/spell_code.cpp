/*
 * Walks GBK text byte by byte, appending an upper-case code for each character and cutting the
 * result at the end. Single bytes, symbols, full-width forms, Greek letters and Chinese characters
 * each take their own branch, with lookups in the foundation tables.
 */
#include "foundation/spell_code.h"

#include "foundation/foundation_tables.h"

namespace {
bool IsLetterOrDigit(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char Upper(unsigned char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : char(c); }

void AppendUpper(QByteArray& out, const char* text, int maxLen) {
  for (int i = 0; text[i] && i < maxLen; ++i) out += Upper(static_cast<unsigned char>(text[i]));
}

// A single-byte character under the letter-and-digit rule.
void AppendSingle(QByteArray& out, unsigned char c, int mode) {
  if (IsLetterOrDigit(c) || (mode & SpellMode::KeepAll)) out += Upper(c);
}

void AppendUnknown(QByteArray& out, int mode) {
  if (mode & SpellMode::MarkUnknown) out += '?';
}
}  // namespace

QByteArray GetSpellCode(const QByteArray& gbkText, int iMode, int iCount) {
  using namespace wexo_tables;
  if (iMode < 0 || iCount <= 0) return {};
  QByteArray out;
  const int n = int(gbkText.size());
  int i = 0;
  while (i < n) {
    const auto lead = static_cast<unsigned char>(gbkText[i]);
    const auto trail = i + 1 < n ? static_cast<unsigned char>(gbkText[i + 1]) : 0;
    // A lead byte that ends the text gets trail 0 and so counts as a single byte; nothing is read
    // past the end.
    if (lead < 129 || trail < 64) {
      AppendSingle(out, lead, iMode);
      ++i;
      continue;
    }
    // Both bytes are consumed here, before the branches, so a character without a code cannot
    // stall the loop.
    i += 2;
    if (lead == 0xA2) {
      if (trail >= 0xA1 && *kSpellRow2[trail - 0xA1])
        out += kSpellRow2[trail - 0xA1];
      else
        AppendUnknown(out, iMode);
    } else if (lead == 0xA3) {
      // Full-width forms lie 128 above ASCII: trail 0xC1 (193) gives 65, "A".
      if (trail >= 0xA1 && trail <= 0xFE) AppendSingle(out, static_cast<unsigned char>(trail - 128), iMode);
    } else if (lead == 0xA6) {
      // The table holds 24 capitals, then 24 small letters: trail 0xC1 is entry 24.
      if (trail >= 0xA1 && trail <= 0xB8)
        AppendUpper(out, kSpellGreek[trail - 0xA1], 6);
      else if (trail >= 0xC1 && trail <= 0xD8)
        AppendUpper(out, kSpellGreek[24 + trail - 0xC1], 6);
    } else {
      // Entry 0 means that the character has no syllable.
      const int syllable = trail <= 0xFE ? kSpellIndex[(lead - 0x81) * kSpellTrailCount + (trail - 0x40)] : 0;
      if (syllable > 0)
        AppendUpper(out, kSpellSyllables[syllable], (iMode & SpellMode::WholeSyllable) ? 6 : 1);
      else
        AppendUnknown(out, iMode);
    }
  }
  // The cut counts bytes of code, so it can fall inside a syllable.
  return out.left(iCount);
}
