// The guest-flow rules: the row filter of the two hand-tag check boxes.
#pragma once
#include <QString>

class TEntryStatisticRules {
 public:
  // "进场手牌" (entered in the period) and "在场手牌" (still on the
  // premises): both show every row, neither switches the filter off (empty).
  static QString RowFilter(bool aEntered, bool aOnScene, const QString& aStart, const QString& aEnd);
};
