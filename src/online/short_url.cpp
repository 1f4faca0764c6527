#include "online/short_url.h"

#include <QByteArray>

#include "foundation/system_parameter.h"
#include "platform/http_get.h"

QString URLEncode(const QString& aText, bool aBlankAsPercent20) {
  QByteArray encoded = aText.toUtf8().toPercentEncoding(aBlankAsPercent20 ? QByteArray() : QByteArray(" "));
  if (!aBlankAsPercent20) encoded.replace(' ', '+');
  return QString::fromLatin1(encoded);
}

QString ShortenURL(const QString& aLongURL) {
  const QString service = ShopParameterCopy().WEXOShortURL.trimmed();
  if (service.isEmpty()) return QString();
  QByteArray body;
  if (!HttpGet(service + URLEncode(aLongURL), &body)) return QString();
  return QString::fromUtf8(body).trimmed();
}
