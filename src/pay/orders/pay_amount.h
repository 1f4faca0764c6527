// Amounts as the carriers take them, and their shared reply texts.
#pragma once
#include <QString>

// Yuan text as whole fen in decimal, halves to the even fen; 0 for a text
// that is no amount.
QString PayFenText(const QString& aYuan);

// What a payment carrier's call reports when no reply came.
QString PayEmptyReplyText();
