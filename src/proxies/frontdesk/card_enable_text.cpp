/*
 * Builds fixed-width masks of "0" and "1" from button positions and stores them in category rows.
 * The detail rows are read once and grouped by category id, then every category row is compared
 * with the mask of its own group and written only where the two differ.
 */
#include "proxies/frontdesk/card_enable_text.h"

#include <QHash>

#include "platform/client_data_set.h"

QString CardEnableText(const QList<int>& positions) {
  QString text(CardButtonPositions, QLatin1Char('0'));
  // Positions outside 0 to 23 are dropped. Position 0 lands on the last character, so {0, 2} gives
  // 21 zeros followed by "101".
  for (int p : positions)
    if (p >= 0 && p < CardButtonPositions) text[CardButtonPositions - 1 - p] = QLatin1Char('1');
  return text;
}

void FillCardEnable(TClientDataSet& categories, TClientDataSet& details) {
  QHash<QString, QList<int>> byCategory;
  details.CheckBrowseMode();
  for (details.First(); !details.Eof(); details.Next()) {
    const TField* position = details.FieldByName(QStringLiteral("F_POSITION"));
    if (position->AsVariant().isEmptyOrNull()) continue;
    byCategory[details.FieldByName(QStringLiteral("F_CATEGORYID"))->AsString()] << position->AsInteger();
  }
  categories.CheckBrowseMode();
  for (categories.First(); !categories.Eof(); categories.Next()) {
    // A category without detail rows gets an empty list here and so a mask of 24 zeros, which
    // clears buttons it had before.
    const QString text =
        CardEnableText(byCategory.value(categories.FieldByName(QStringLiteral("F_ID"))->AsString()));
    TField* enable = categories.FieldByName(QStringLiteral("F_CARDENABLE"));
    // Rows that already hold the right mask are never put into edit, so they gain no change to be
    // saved.
    if (enable->AsString() == text) continue;
    categories.Edit();
    enable->SetAsString(text);
    categories.Post();
  }
}
