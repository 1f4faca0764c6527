#include "pay/orders/wexo_pay_library.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <algorithm>

#include "foundation/app_message_box.h"
#include "foundation/system_parameter.h"
#include "online/quorna_pay_order.h"
#include "proxies/frontdesk/pay_order_rule_client.h"
#include "reportengine/qr_code_image.h"
#include "serverlink/ds_connection.h"
#include "serverlink/proxy_base.h"

namespace {

TWexoPayLibrarySource& Source() {
  static TWexoPayLibrarySource source;
  return source;
}

// A connection lent by the pool for one call.
class TPooledConnection {
 public:
  TPooledConnection() {
    if (!GlobalConnectionPool) throw EInvalidOperation(ConnectionCannotBeNilText);
    FConnection = GlobalConnectionPool->Lock();
  }
  ~TPooledConnection() {
    if (FConnection && GlobalConnectionPool) GlobalConnectionPool->Unlock(FConnection);
  }
  TPooledConnection(const TPooledConnection&) = delete;
  TPooledConnection& operator=(const TPooledConnection&) = delete;
  TDBXConnection* Get() { return FConnection->Connection(); }

 private:
  TDSConnection* FConnection = nullptr;
};

}  // namespace

// One pass over the template, so a value that holds a name is not replaced
// again; names match regardless of letter case, the first listed first.
void WexoPayCreateUrl(QString& oURL, const QString& aTemplate, const QStringList& aNames, const QStringList& aValues) {
  const qsizetype count = std::min(aNames.size(), aValues.size());
  oURL.clear();
  oURL.reserve(aTemplate.size());
  for (qsizetype at = 0; at < aTemplate.size();) {
    qsizetype found = -1;
    for (qsizetype i = 0; i < count && found < 0; ++i)
      if (!aNames[i].isEmpty() &&
          QStringView(aTemplate).mid(at).startsWith(aNames[i], Qt::CaseInsensitive))
        found = i;
    if (found < 0) {
      oURL += aTemplate[at++];
    } else {
      oURL += aValues[found];
      at += aNames[found].size();
    }
  }
}

void WexoPayCreateBitmap(void*, const QString& aURL, void*, QImage& aBitmap) { aBitmap = QRCodeImage(aURL); }

void WexoPayCheckHaveOrder(QString& oPayOrderID, const QString& aReceiveID, int aCheckTime,
                           TDBXConnection* aConnection) {
  oPayOrderID.clear();
  TPayOrderRuleClient client(aConnection, false);
  oPayOrderID = client.CheckHaveOrder(aReceiveID, aCheckTime);
}

void WexoPayGetClientIDByPayOrderID(QString& oClientIDs, const QString& aPayOrderID, TDBXConnection* aConnection) {
  oClientIDs.clear();
  TPayOrderRuleClient client(aConnection, false);
  oClientIDs = client.GetClientIDByPayOrderID(aPayOrderID);
}

bool WexoPayFinishOrder(const QString& aPayOrderID, const QString& aUserName, const QString& aCheckOutID,
                        TDBXConnection* aConnection) {
  TPayOrderRuleClient client(aConnection, false);
  return client.FinishOrder(aPayOrderID, aUserName, aCheckOutID);
}

void WexoPayMd5(QString& oResult, const QString& aText) {
  oResult = QString::fromLatin1(QCryptographicHash::hash(aText.toUtf8(), QCryptographicHash::Md5).toHex());
}

void WexoPayCheckClientID(QString& oClientIDs, const QString& aNonce, TDBXConnection* aConnection) {
  oClientIDs.clear();
  TPayOrderRuleClient client(aConnection, false);
  oClientIDs = client.GetClientIDByWeiXin(aNonce);
}

void WexoPayGetPayOrderDataByDate(Variant& oData, const QString& aStart, const QString& aEnd, const QString& aShopID,
                                  TDBXConnection* aConnection) {
  TPayOrderRuleClient client(aConnection, false);
  oData = client.GetPayOrderDataByDate(aStart, aEnd, aShopID);
}

TWexoPayLibrary BuiltInWexoPayLibrary() {
  TWexoPayLibrary lib;
  lib.WexoPayCreateUrl = &WexoPayCreateUrl;
  lib.WexoPayCreateBitmap = &WexoPayCreateBitmap;
  lib.WexoPayCheckHaveOrder = &WexoPayCheckHaveOrder;
  lib.WexoPayGetClientIDByPayOrderID = &WexoPayGetClientIDByPayOrderID;
  lib.WexoPayFinishOrder = &WexoPayFinishOrder;
  lib.WexoPayMd5 = &WexoPayMd5;
  lib.WexoPayCheckClientID = &WexoPayCheckClientID;
  lib.WexoPayGetPayOrderDataByDate = &WexoPayGetPayOrderDataByDate;
  return lib;
}

std::unique_ptr<TWexoPayLibrary> LoadWexoPayLibrary() {
  if (Source()) return Source()();
  return std::make_unique<TWexoPayLibrary>(BuiltInWexoPayLibrary());
}

TWexoPayLibrarySource SetWexoPayLibrarySource(TWexoPayLibrarySource aSource) {
  TWexoPayLibrarySource old = std::move(Source());
  Source() = std::move(aSource);
  return old;
}

TWexoPaySession::TWexoPaySession() : FLibrary(LoadWexoPayLibrary()) {}

TWexoPaySession::~TWexoPaySession() = default;

std::optional<QString> TWexoPaySession::CheckHaveOrder(const QString& aReceiveID, int aCheckTime) {
  if (!FLibrary || !FLibrary->WexoPayCheckHaveOrder) return std::nullopt;
  TPooledConnection conn;
  QString id;
  FLibrary->WexoPayCheckHaveOrder(id, aReceiveID, aCheckTime, conn.Get());
  return id;
}

std::optional<Variant> TWexoPaySession::GetPayOrderDataByDate(const QString& aStart, const QString& aEnd,
                                                              const QString& aShopID) {
  if (!FLibrary || !FLibrary->WexoPayGetPayOrderDataByDate) return std::nullopt;
  TPooledConnection conn;
  Variant data;
  FLibrary->WexoPayGetPayOrderDataByDate(data, aStart, aEnd, aShopID, conn.Get());
  return data;
}

std::optional<QString> TWexoPaySession::GetClientIDByPayOrderID(const QString& aPayOrderID) {
  if (!FLibrary || !FLibrary->WexoPayGetClientIDByPayOrderID) return std::nullopt;
  TPooledConnection conn;
  QString ids;
  FLibrary->WexoPayGetClientIDByPayOrderID(ids, aPayOrderID, conn.Get());
  return ids;
}

std::optional<bool> TWexoPaySession::FinishOrder(const QString& aPayOrderID, const QString& aUserName,
                                                 const QString& aCheckOutID) {
  if (!FLibrary || !FLibrary->WexoPayFinishOrder) return std::nullopt;
  TPooledConnection conn;
  return FLibrary->WexoPayFinishOrder(aPayOrderID, aUserName, aCheckOutID, conn.Get());
}

std::optional<QString> TWexoPaySession::CheckClientID(const QString& aNonce) {
  if (!FLibrary || !FLibrary->WexoPayCheckClientID) return std::nullopt;
  TPooledConnection conn;
  QString ids;
  FLibrary->WexoPayCheckClientID(ids, aNonce, conn.Get());
  return ids;
}

bool FinishPayOrderAfterCheckOut(const QString& aPayOrderID, const QString& aUserName, const QString& aCheckOutID,
                                 const QString& aMessage) {
  TWexoPaySession pay;
  if (!pay.Loaded()) {
    AppMessageBox(WexoPayMissingText, AppCaption, MB::OK | MB::ICONINFORMATION);
    return false;
  }
  const std::optional<bool> finished = pay.FinishOrder(aPayOrderID, aUserName, aCheckOutID);
  if (finished && !*finished)
    AppMessageBox(PayOrderFinishFailedText + aMessage, AppCaption, MB::OK | MB::ICONINFORMATION);
  return true;
}

QString WeiXinSupplementStamp(const QDateTime& aNow) { return aNow.toString(QStringLiteral("yyyyMMddHHmmsszzz")); }

void NewWeiXinSupplementID(QString& oResult) {
  const std::unique_ptr<TWexoPayLibrary> lib = LoadWexoPayLibrary();
  if (!lib) {
    AppMessageBox(WexoPayMissingText, AppCaption, MB::OK | MB::ICONINFORMATION);
    return;
  }
  if (lib->WexoPayMd5) lib->WexoPayMd5(oResult, WeiXinSupplementStamp(QDateTime::currentDateTime()));
}

QString WeiXinSupplementURL(const QString& aNonceStr, const QString& aShopID, const QString& aSource) {
  const QString pattern = ShopParameter.WeChatSupplemenetScanQRCodeURI;
  if (pattern.isEmpty()) return QString();
  const std::unique_ptr<TWexoPayLibrary> lib = LoadWexoPayLibrary();
  if (!lib) {
    AppMessageBox(WexoPayMissingText, AppCaption, MB::OK | MB::ICONINFORMATION);
    return QString();
  }
  QString url = pattern;
  if (lib->WexoPayCreateUrl)
    lib->WexoPayCreateUrl(url, pattern,
                          {QStringLiteral("[BASEURI]"), QStringLiteral("[ShopID]"), QStringLiteral("[noncestr]"),
                           QStringLiteral("[source]"), QStringLiteral("[state]"), QStringLiteral("[CrmID]")},
                          {ShopParameter.WeChatBaseURI, aShopID, aNonceStr, aSource, QStringLiteral("8"),
                           ShopParameter.WeChatCRMID});
  return url;
}

void CreateWeiXinSupplementQRCode(const QString& aNonceStr, const QString& aShopID, const QString& aSource,
                                  QImage& aBitmap) {
  if (ShopParameter.WeChatSupplemenetScanQRCodeURI.isEmpty()) return;
  const QString url = WeiXinSupplementURL(aNonceStr, aShopID, aSource);
  if (url.isEmpty()) return;
  const std::unique_ptr<TWexoPayLibrary> lib = LoadWexoPayLibrary();
  if (lib && lib->WexoPayCreateBitmap) lib->WexoPayCreateBitmap(nullptr, url, nullptr, aBitmap);
}

void GetWeiXinSupplementClientIDOnline(const QString& aNonce, QString& oResult) {
  oResult = TQuornaPayOrder().GetClientSupplement(aNonce);
}

void GetWeiXinSupplementClientID(const QString& aNonce, QString& oResult) {
  TWexoPaySession pay;
  if (std::optional<QString> ids = pay.CheckClientID(aNonce)) oResult = *ids;
}
