// Amounts as the carriers take them.
#pragma once
#include <QString>

// Yuan text as whole fen in decimal, halves to the even fen; 0 for a text
// that is no amount.
QString PayFenText(const QString& aYuan);
