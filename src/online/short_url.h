// Percent-encoding and the short-address service of the shop parameter
// WEXOShortURL.
#pragma once
#include <QString>

// The push service's form, per UTF-16 code unit: letters, digits and
// "-._{}" stay; a blank is "+" with aBlankAsPlus, else "%20"; every other
// unit "%" and its upper-case hex, at least two digits ("中" is "%4E2D").
QString URLEncode(const QString& aText, bool aBlankAsPlus = false);
// The web's form for address parts: every byte of the UTF-8 form but
// letters, digits and "-._~" as "%XX"; blanks as "%20", or "+" with
// aBlankAsPlus. Links that carry Chinese text use this one.
QString URLEncodeUtf8(const QString& aText, bool aBlankAsPlus = false);
// One GET of WEXOShortURL followed directly by URLEncode of the long
// address (blanks as "%20"): the reply's body as text, empty on any failure.
QString ShortenURL(const QString& aLongURL);
