/*
 * Works from two shop settings: a pattern whose placeholders are filled to make the long link, and
 * the address of the service that shortens a link.
 */
#include "devices/qr_code_links.h"

#include <QByteArray>
#include <QStringList>

#include "foundation/system_parameter.h"
#include "foundation/wexo_errors.h"
#include "online/short_url.h"
#include "platform/http_get.h"

QString FillLinkPattern(const QString& aPattern, const QStringList& aValues) {
  QString out;
  int next = 0;
  for (int i = 0; i < aPattern.size(); ++i) {
    // "%s-%d-%s" with A and B gives "A-%d-B". A "%s" with no value left is copied as text, and
    // inserted values are not scanned again.
    if (aPattern[i] == u'%' && i + 1 < aPattern.size() && aPattern[i + 1] == u's' && next < aValues.size() &&
        next < 3) {
      out += aValues[next++];
      ++i;
    } else {
      out += aPattern[i];
    }
  }
  return out;
}

QString TWEXOSHORTURL::FormatQrCodeUrl(const QString& RoomId, const QString& CRMid, const QString& ShopCode) {
  return FillLinkPattern(ShopParameterCopy().K5QrCodeURL, {RoomId, CRMid, ShopCode});
}

QString TWEXOSHORTURL::GetShortURL(const QString& aLongUrl) {
  const QString service = ShopParameterCopy().WEXOShortURL.trimmed();
  if (service.isEmpty()) throw EWexoException(QStringLiteral("短链接服务地址未设置!"));
  QByteArray body;
  // The encoded link is appended directly, so the setting has to end where the link belongs.
  if (!HttpGet(service + URLEncodeUtf8(aLongUrl, true), &body)) return QString();
  return QString::fromUtf8(body).trimmed();
}
