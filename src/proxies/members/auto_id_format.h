// Keys from a block reserved at the numbering service: the block's numbers,
// their text form with the server's format pattern and the shop prefix.
#pragma once
#include <QString>

// The pattern used when the server returns none: six digits, leading zeros.
inline const QString DefaultAutoIDFormat = QStringLiteral("%.6d");

// The k-th number (k from 1) of a block of count numbers ending at last.
constexpr int AutoIDBlockNumber(int last, int count, int k) { return last - count + k; }

// Formats one number with a pattern of one integer conversion such as
// "%.6d", "%08d" or "A%d". Only flags, width, precision and 'd' or 'i' are
// read; a pattern that is empty or holds anything else (another conversion,
// a second one, '*') falls back to DefaultAutoIDFormat, so that a pattern
// from the server can never read arguments that are not there.
QString FormatAutoIDNumber(int number, const QString& format);

// The text key of a number: formatted as above and, when a shop is given,
// prefixed with the shop id and "-" ("01-000120").
QString AutoIDText(int number, const QString& format, const QString& shopID);
