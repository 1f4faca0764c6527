// The button mask of a console card category: 24 characters, one per button
// position from 23 down to 0, "1" where the category has a button.
#pragma once
#include <QList>
#include <QString>

class TClientDataSet;

inline constexpr int CardButtonPositions = 24;

QString CardEnableText(const QList<int>& positions);

// Sets F_CARDENABLE of every category row (F_ID) from the F_POSITION of its
// detail rows (F_CATEGORYID).
void FillCardEnable(TClientDataSet& categories, TClientDataSet& details);
