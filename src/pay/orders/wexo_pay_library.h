// The shop's pay library ("WexoPayLocal.dll" on the shop's machines): fills
// and draws the member pay codes of a bill, finds the pay order a member
// confirmed on the phone for a reception and finishes it after the
// checkout. Callers load it at each use, look up the export they need, call
// it and release it; a missing library or export is the callers' to handle.
// The library of this program is built in (every export present); tests
// replace it through the source to take the library or single exports
// away.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "platform/variant.h"

class QImage;
class TDBXConnection;

inline const QString WexoPayLibraryName = QStringLiteral("WexoPayLocal.dll");
inline const QString WexoPayMissingText = QStringLiteral(u"DLL文件:[WexoPayLocal.dll]不存在");

// The exports of one loaded library; an empty member is a missing export.
struct TWexoPayLibrary {
  // oURL: aTemplate with every name of aNames replaced by the value of the
  // same place in aValues.
  std::function<void(QString& oURL, const QString& aTemplate, const QStringList& aNames, const QStringList& aValues)>
      WexoPayCreateUrl;
  // Draws the QR code of aURL into aBitmap; the other two arguments are
  // empty.
  std::function<void(void* aReserved, const QString& aURL, void* aReserved2, QImage& aBitmap)> WexoPayCreateBitmap;
  // oPayOrderID: the pay order a member confirmed for the reception within
  // the last aCheckTime seconds (any time when 0 or less), empty when none.
  std::function<void(QString& oPayOrderID, const QString& aReceiveID, int aCheckTime, TDBXConnection* aConnection)>
      WexoPayCheckHaveOrder;
  // oClientIDs: the member id(s) that confirmed the order, ","-separated.
  std::function<void(QString& oClientIDs, const QString& aPayOrderID, TDBXConnection* aConnection)>
      WexoPayGetClientIDByPayOrderID;
  // True when the order is marked finished by that checkout.
  std::function<bool(const QString& aPayOrderID, const QString& aUserName, const QString& aCheckOutID,
                     TDBXConnection* aConnection)>
      WexoPayFinishOrder;
  // oResult: the digest (MD5, lower-case hex) of aText.
  std::function<void(QString& oResult, const QString& aText)> WexoPayMd5;
  // oClientIDs: the member id(s) that confirmed a recharge nonce.
  std::function<void(QString& oClientIDs, const QString& aNonce, TDBXConnection* aConnection)> WexoPayCheckClientID;
  // oData: the pay orders of the period (texts) and the quoted shop list.
  std::function<void(Variant& oData, const QString& aStart, const QString& aEnd, const QString& aShopID,
                     TDBXConnection* aConnection)>
      WexoPayGetPayOrderDataByDate;
};

// The library of this program.
TWexoPayLibrary BuiltInWexoPayLibrary();

// Loads the library; null when it cannot be loaded.
std::unique_ptr<TWexoPayLibrary> LoadWexoPayLibrary();
// The loader in use; an empty source restores the built-in library.
// Answers the source it replaced.
using TWexoPayLibrarySource = std::function<std::unique_ptr<TWexoPayLibrary>()>;
TWexoPayLibrarySource SetWexoPayLibrarySource(TWexoPayLibrarySource aSource);

// The built-in exports as plain functions.
void WexoPayCreateUrl(QString& oURL, const QString& aTemplate, const QStringList& aNames, const QStringList& aValues);
void WexoPayCreateBitmap(void* aReserved, const QString& aURL, void* aReserved2, QImage& aBitmap);
void WexoPayCheckHaveOrder(QString& oPayOrderID, const QString& aReceiveID, int aCheckTime,
                           TDBXConnection* aConnection);
void WexoPayGetClientIDByPayOrderID(QString& oClientIDs, const QString& aPayOrderID, TDBXConnection* aConnection);
bool WexoPayFinishOrder(const QString& aPayOrderID, const QString& aUserName, const QString& aCheckOutID,
                        TDBXConnection* aConnection);
void WexoPayMd5(QString& oResult, const QString& aText);
void WexoPayCheckClientID(QString& oClientIDs, const QString& aNonce, TDBXConnection* aConnection);
void WexoPayGetPayOrderDataByDate(Variant& oData, const QString& aStart, const QString& aEnd, const QString& aShopID,
                                  TDBXConnection* aConnection);

// One use of the library: loaded when made, released when destroyed. The
// calls that need the server borrow a connection from the pool for the call
// and give it back afterwards, also when the call raises; a missing export
// answers no value.
class TWexoPaySession {
 public:
  TWexoPaySession();
  ~TWexoPaySession();
  TWexoPaySession(const TWexoPaySession&) = delete;
  TWexoPaySession& operator=(const TWexoPaySession&) = delete;

  bool Loaded() const { return bool(FLibrary); }
  // The exports; only while Loaded().
  const TWexoPayLibrary& Exports() const { return *FLibrary; }

  std::optional<QString> CheckHaveOrder(const QString& aReceiveID, int aCheckTime);
  std::optional<QString> GetClientIDByPayOrderID(const QString& aPayOrderID);
  std::optional<bool> FinishOrder(const QString& aPayOrderID, const QString& aUserName, const QString& aCheckOutID);
  std::optional<QString> CheckClientID(const QString& aNonce);
  std::optional<Variant> GetPayOrderDataByDate(const QString& aStart, const QString& aEnd, const QString& aShopID);

 private:
  std::unique_ptr<TWexoPayLibrary> FLibrary;
};

// The pay order's completion after a stored checkout: false when the
// library cannot be loaded (WexoPayMissingText shown: the caller skips the
// rest of its sequence); a missing export does nothing; a completion the
// server refuses shows "微信确认会员结帐成功保存失败:" followed by aMessage.
bool FinishPayOrderAfterCheckOut(const QString& aPayOrderID, const QString& aUserName, const QString& aCheckOutID,
                                 const QString& aMessage);
inline const QString PayOrderFinishFailedText = QStringLiteral(u"微信确认会员结帐成功保存失败:");

// ---- the recharge's member confirmation by WeChat ----------------------
// A new recharge nonce: the library's digest of now as 17 digits
// ("yyyyMMddHHmmsszzz"); without the library WexoPayMissingText is shown
// and oResult stays as it was.
void NewWeiXinSupplementID(QString& oResult);
// The digits NewWeiXinSupplementID digests for a moment.
QString WeiXinSupplementStamp(const class QDateTime& aNow);
// The recharge QR code of the nonce into aBitmap: the shop parameter
// WeChatSupplemenetScanQRCodeURI filled ([BASEURI] [ShopID] [noncestr]
// [source] [state] [CrmID]) and drawn; an empty template draws nothing.
void CreateWeiXinSupplementQRCode(const QString& aNonceStr, const QString& aShopID, const QString& aSource,
                                  QImage& aBitmap);
// The URL CreateWeiXinSupplementQRCode draws (the template when the
// library cannot fill it; empty without a template).
QString WeiXinSupplementURL(const QString& aNonceStr, const QString& aShopID, const QString& aSource);
// Who confirmed the nonce: cloud mode through the member service, server
// mode through the library (no message when it is missing).
void GetWeiXinSupplementClientIDOnline(const QString& aNonce, QString& oResult);
void GetWeiXinSupplementClientID(const QString& aNonce, QString& oResult);
