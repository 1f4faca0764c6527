// Names the program writes into statements and calls as they stand.
#pragma once
#include <QStringView>

// Letters, digits and underscores, not led by a digit.
inline bool IsIdentifier(QStringView s) {
  if (s.isEmpty()) return false;
  for (qsizetype i = 0; i < s.size(); ++i) {
    const char16_t c = s[i].unicode();
    const bool lead = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
    if (!lead && (i == 0 || c < u'0' || c > u'9')) return false;
  }
  return true;
}
