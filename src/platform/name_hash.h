// A hash of a name in any letter case, for look-ups that compare names as
// QString::compare(..., Qt::CaseInsensitive) does.
#pragma once
#include <QChar>
#include <QString>
#include <QStringView>
#include <cstddef>
#include <cstdint>
#include <vector>

// Names equal under QString::compare(Qt::CaseInsensitive) hash equal: each
// code point is case folded (plain ASCII in line) before it is mixed in.
inline size_t FoldedNameHash(QStringView s) {
  uint64_t h = 14695981039346656037ull;
  const qsizetype n = s.size();
  for (qsizetype i = 0; i < n; ++i) {
    char32_t c = s[i].unicode();
    if (c < 0x80) {
      if (c >= U'A' && c <= U'Z') c += 32;
    } else {
      if (QChar::isHighSurrogate(c) && i + 1 < n && s[i + 1].isLowSurrogate())
        c = QChar::surrogateToUcs4(char16_t(c), s[++i].unicode());
      c = QChar::toCaseFolded(c);
    }
    h = (h ^ c) * 1099511628211ull;
  }
  return size_t(h ^ (h >> 29));
}

// The index of the first of a list's names equal to `name` in any letter
// case, -1 when none is: hashes[i] is FoldedNameHash of nameOf(i), hash the
// one of `name`.
template <class NameOf>
int FindFoldedName(const std::vector<size_t>& hashes, size_t hash, const QString& name, NameOf nameOf) {
  for (size_t i = 0; i < hashes.size(); ++i)
    if (hashes[i] == hash && nameOf(i).compare(name, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}
