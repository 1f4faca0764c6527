/*
 * Builds QR addresses in two stages. DefaultQrTemplate encodes the page address into the redirect
 * parameter but leaves the bracketed placeholders readable, and QrAddress later replaces them with
 * encoded values. Because the surrounding text is already encoded, only the inserted values are
 * encoded in the second stage.
 */
#include "devices/qr_sheet.h"

#include <QStringList>

#include "online/short_url.h"

namespace {

// The page's address encoded, its placeholders left readable.
QString EncodedKeepingPlaceholders(const QString& address) {
  QString out;
  int i = 0;
  while (i < address.size()) {
    // Each round encodes the text before a bracket and copies the bracketed part unchanged:
    // "a=[x]&b" becomes encoded "a=", then "[x]", then encoded "&b".
    const int open = address.indexOf(u'[', i);
    if (open < 0) {
      out += URLEncodeUtf8(address.mid(i));
      break;
    }
    const int close = address.indexOf(u']', open);
    // A bracket that is never closed is no placeholder, so the rest is encoded as ordinary text.
    if (close < 0) {
      out += URLEncodeUtf8(address.mid(i));
      break;
    }
    out += URLEncodeUtf8(address.mid(i, open - i)) + address.mid(open, close - open + 1);
    i = close + 1;
  }
  return out;
}

}  // namespace

QString DefaultQrTemplate(TQrSheetKind aKind) {
  // Indexed by the kind's value, so the order must follow TQrSheetKind.
  static const char16_t* const pages[] = {
      u"/WeiXin-Web/CustomPage/Checkout?WeiXinOriginalId=[originalid]&roomid=[房间号]",
      u"/WeiXin-Web/CustomPage/AwokeCheckoutByHandbrand?WeiXinOriginalId=[originalid]&handbrandid=[手牌号]",
      u"/WeiXin-Web/RoomCall/Call/?WeiXinOriginalId=[originalid]&roomId=[房间号]&shopId=[店号]"};
  const QString page = QStringLiteral("http://[weixinweb]") + QString::fromUtf16(pages[int(aKind)]);
  return QStringLiteral("https://open.weixin.qq.com/connect/oauth2/authorize?appid=[appid]&redirect_uri=") +
         EncodedKeepingPlaceholders(page) +
         QStringLiteral("&response_type=code&scope=snsapi_base&state=1#wechat_redirect");
}

QString QrAddress(const QString& aTemplate, TQrSheetKind aKind, const QString& aNumber, const QString& aShopID) {
  QString url = aTemplate;
  // Room and Call share the room placeholder. Placeholders with no replacement here, such as
  // [appid], stay in the address.
  url.replace(aKind == TQrSheetKind::HandBrand ? QStringLiteral("[手牌号]") : QStringLiteral("[房间号]"),
              URLEncodeUtf8(aNumber.trimmed()));
  url.replace(QStringLiteral("[店号]"), URLEncodeUtf8(aShopID.trimmed()));
  return url;
}

QString QrKindCaption(TQrSheetKind aKind) {
  static const char16_t* const captions[] = {u"房间", u"手牌", u"呼叫"};
  return QString::fromUtf16(captions[int(aKind)]);
}
