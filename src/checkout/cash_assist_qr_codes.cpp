// The QR codes of a bill: the member pay code on the second screen, the
// reception's mini-program code (background job 1008) and the HouMi order
// code.
#include <QCryptographicHash>
#include <algorithm>

#include "checkout/cash_assist_behavior.h"
#include "checkout/cash_calc_steps.h"
#include "checkout/client_cash_screen.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/module_registry.h"
#include "foundation/shared/wexo_background_worker.h"
#include "foundation/system_parameter.h"
#include "online/short_url.h"
#include "pay/orders/wexo_pay_library.h"
#include "platform/client_data_set.h"
#include "platform/field_text.h"
#include "reportengine/qr_code_image.h"  // the pictures of the codes (QImage)

using namespace checkout;

namespace {

// The order id of the last unsaved bill whose pay code was made.
QString UnsavedOrder;

// The field of the current row as text; empty without a current row.
QString CurrentText(TClientDataSet* ds, const QString& aField) {
  if (!ds || !ds->Active() || ds->IsEmpty()) return QString();
  return FieldText(ds, aField);
}

const QString HouMiOrderPath = QStringLiteral("/hoomi/wap/order/scan");
const QString HouMiQuery = QStringLiteral(
    "?ulevel=[ulevel]&order_sid=[order_sid]&sprice=[sprice]&stitle=[stitle]&sign=[sign]&remark=[remark]&weixin=1&"
    "shop_id=335");

}  // namespace

TClientCashScreen* ClientCashScreen() {
  const TClientCashScreenWindow* window = FindService<TClientCashScreenWindow>();
  return window && window->Current ? window->Current() : nullptr;
}

QString TCashAssistBehavior::UnsavedOrderID() { return UnsavedOrder; }
void TCashAssistBehavior::ClearUnsavedOrderID() { UnsavedOrder.clear(); }

void TCashAssistBehavior::CreateQRCode() {
  CHECKOUT_TRACE("TCashAssistBehavior.CreateQRCode");
  const QString pattern = ShopParameter.WeChatClientPayScanQRCodeURI;
  if (pattern.isEmpty()) {
    AppInfo(QStringLiteral(u"参数 WeChatClientPayScanQRCodeURI 未设置,请检查"));
    return;
  }
  QImage bitmap;
  {
    TWexoPaySession pay;
    if (!pay.Loaded()) {
      AppInfo(WexoPayMissingText);
      return;
    }
    const TWexoPayLibrary& lib = pay.Exports();
    QString url = pattern;
    if (lib.WexoPayCreateUrl) {
      const TLineTotals totals = LineTotals(Consume());
      const QString money = totals.HasRows ? totals.Gathering.toString() : QStringLiteral("0");
      QString order = CurrentText(Receive(), F("F_ID"));
      if (order.contains(QStringLiteral(u"新增"))) {
        UnsavedOrder = QStringLiteral("new") + Now().FormatDateTime(QStringLiteral("yyyymmddhhnnss"));
        order = UnsavedOrder;
      }
      lib.WexoPayCreateUrl(url, pattern,
                           {F("[BASEURI]"), F("[ShopID]"), F("[OrderID]"), F("[money]"), F("[CrmID]")},
                           {ShopParameter.WeChatBaseURI, CurrentShopID, order, money, ShopParameter.WeChatCRMID});
    }
    if (lib.WexoPayCreateBitmap) lib.WexoPayCreateBitmap(nullptr, url, nullptr, bitmap);
  }
  if (TClientCashScreen* screen = ClientCashScreen()) screen->ShowQRCode(bitmap, QString());
}

void TCashAssistBehavior::CreateMiniAppQRCode(const QString& pvReceiveId) {
  TWexoBackgroundWorker::Schedule(1008, {{F("MsgId"), Variant(1008)}, {F("ReceiveId"), Variant(pvReceiveId)}});
}

// The values are signed as the order service checks them: MD5 of the three
// values sorted as texts and joined, then the service's key, in upper-case
// hexadecimal; in the address they are percent-encoded.
void TCashAssistBehavior::GetHouMiQRCodeImage(QImage& ABitmap) {
  CHECKOUT_TRACE("TCashAssistBehavior.GetHouMiQRCodeImage");
  const TAppInfo settings;
  QString base = settings.HouMiBaseURI().trimmed();
  if (base.isEmpty()) {
    AppInfo(QStringLiteral(u"厚米服务地址未设置,请检查System.ini的[HouMi]BaseURI"));
    return;
  }
  while (base.endsWith(u'/')) base.chop(1);
  bool numeric = false;
  const int level = CurrentText(Bill().cdsClient, F("F_CARDTYPEID")).trimmed().toInt(&numeric);
  const QString ulevel = QString::number(numeric ? level : 0);
  const QString sprice = CurrentText(Consume(), F("F_GATHERINGSUM"));
  const QString orderSid = CurrentText(Receive(), F("F_ID"));

  QStringList sorted{ulevel, orderSid, sprice};
  std::sort(sorted.begin(), sorted.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  const QString sign = QString::fromLatin1(
      QCryptographicHash::hash((sorted.join(QString()) + settings.HouMiSignKey()).toUtf8(), QCryptographicHash::Md5)
          .toHex()
          .toUpper());
  const QString one = QStringLiteral("1");
  QString url;
  WexoPayCreateUrl(url, base + HouMiOrderPath + HouMiQuery,
                   {F("[ulevel]"), F("[order_sid]"), F("[sprice]"), F("[stitle]"), F("[sign]"), F("[remark]")},
                   {URLEncodeUtf8(ulevel), URLEncodeUtf8(orderSid), URLEncodeUtf8(sprice), one, sign, one});
  ABitmap = QRCodeImage(ShortenURL(url));
}
