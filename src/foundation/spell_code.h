// The pinyin spell code of a text: the search code of goods and member names.
#pragma once
#include <QByteArray>

// Mode flags of GetSpellCode.
namespace SpellMode {
constexpr int WholeSyllable = 1;  // the whole syllable (up to six letters), not its initial
constexpr int MarkUnknown = 2;    // "?" for a character without a spell code
constexpr int KeepAll = 4;        // keep every single-byte character, not only letters and digits
}  // namespace SpellMode

// The spell code of GBK text, in upper case, cut to iCount bytes. A negative
// mode gives the empty text.
QByteArray GetSpellCode(const QByteArray& gbkText, int iMode, int iCount);
