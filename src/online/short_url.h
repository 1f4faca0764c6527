// Percent-encoding and the short-address service of the shop parameter
// WEXOShortURL.
#pragma once
#include <QString>

// Every byte of the text's UTF-8 form but letters, digits and "-._~" as
// "%XX"; blanks as "%20" with aBlankAsPercent20, else as "+".
QString URLEncode(const QString& aText, bool aBlankAsPercent20 = true);
// One GET of WEXOShortURL followed directly by the encoded long address
// (blanks as "%20"): the reply's body as text, empty on any failure.
QString ShortenURL(const QString& aLongURL);
