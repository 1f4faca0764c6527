/*
 * Encodes text for addresses in two forms and asks a configured service for a short address;
 * ShortenURL uses the form that works per UTF-16 unit.
 */
#include "online/short_url.h"

#include <QByteArray>

#include "foundation/system_parameter.h"
#include "platform/http_get.h"

QString URLEncode(const QString& aText, bool aBlankAsPlus) {
  QString out;
  out.reserve(aText.size() * 3);
  for (const QChar c : aText) {
    const char16_t u = c.unicode();
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' || u == '.' ||
        u == '_' || u == '{' || u == '}')
      out += c;
    else if (u == ' ')
      out += aBlankAsPlus ? QStringLiteral("+") : QStringLiteral("%20");
    else
      out += u'%' + QString::number(u, 16).toUpper().rightJustified(2, u'0');
  }
  return out;
}

QString URLEncodeUtf8(const QString& aText, bool aBlankAsPlus) {
  QByteArray encoded = aText.toUtf8().toPercentEncoding(aBlankAsPlus ? QByteArray(" ") : QByteArray());
  // A plus sign in the text is already "%2B" at this point, so only real blanks are replaced: "a
  // b+c" gives "a+b%2Bc".
  if (aBlankAsPlus) encoded.replace(' ', '+');
  return QString::fromLatin1(encoded);
}

QString ShortenURL(const QString& aLongURL) {
  const QString service = ShopParameterCopy().WEXOShortURL.trimmed();
  if (service.isEmpty()) return QString();
  QByteArray body;
  if (!HttpGet(service + URLEncode(aLongURL), &body)) return QString();
  return QString::fromUtf8(body).trimmed();
}
