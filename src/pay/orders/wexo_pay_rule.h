// TWexoPayRule: the client of the shop's own pay gateway ("WEXO" in the
// mobile payment journal). Every request is a JSON object signed with an
// MD5 digest of its sorted members and posted under the gateway's base
// address; the workstation checks in once a day for the key that signs its
// payments. The settings live in System.ini [WexoPay]; the daily log in
// LocalData\WexoPay_<date>.Log never holds a key. Calls block the caller.
#pragma once
#include <QString>
#include <utility>
#include <vector>

class QImage;
class TClientDataSet;
class TJsonValue;

enum class TPayWay { pwWeiXin, pwAliPay };               // 1, 2 on the wire
enum class TSubPayWay { spwTiaoMa, spwQRCode, spwWAP };  // 1, 2, 3 on the wire
enum class TVerityECouponType { KouBei, MeiTuan, WexoTicket };

struct TScanPayOrderInfo {
  QString wexoOrderSn, orderStatus, clientOrderSn, orderTotalFree;
  bool isSuccess = false, isNeedCheckOrder = false;
  QString ErrorDescribe;
};
struct TPrecreateInfo {
  QString orderQRCodeUrl, orderStatus, serverOrderSn, clientOrderSn, wexoOrderSn, orderTotalFree;
  bool isSuccess = false;
  QString ErrorDescribe;
};
struct TQueryInfo {
  QString serverOrderSn, clientOrderSn, total_money, orderStatus;
  TPayWay payway = TPayWay::pwWeiXin;
  TSubPayWay subPayway = TSubPayWay::spwTiaoMa;
  bool isSuccess = false;
  QString ErrorDescribe;
};
struct TRefundInfo {
  QString serverOrderSn, clientOrderSn, total_money, orderStatus;
  bool isSuccess = false;
  QString ErrorDescribe;
};
struct TCancelInfo {
  bool isSuccess = false;
  QString ErrorDescribe, orderStatus;
};
struct TTicketInfo {
  QString buyerPayAmount, currentPrice, discountAmount, itemId, itemName, koubeiSubsidyAmount, originalPrice,
      receiptAmount, requestId, ticketCode, ticketTransId, useDate, useShopId, useShopName, sign;
  bool isSuccess = false;
  QString ErrorDescribe;
};

// The members of a request in the order they are added; empty values are
// never added.
using TPayMembers = std::vector<std::pair<QString, QString>>;

class TWexoPayRule {
 public:
  TWexoPayRule(const QString& aTerminalNumber, const QString& aActiveKey, const QString& aBaseUri);

  QString TerminalNumber, DeiverNumber, PayKey, ActiveKey, BaseUri, TerminalSn, TerminalKey;

  // ---- settings (System.ini [WexoPay]); a non-empty value is written first
  static bool WexoPayCheckIsUse(const QString& value = QString());
  static QString WexoPayTerminalSn(const QString& value = QString());
  static QString WexoPayTerminalKey(const QString& value = QString());
  // Stored enciphered with the machine identifier appended; read back
  // without it. A key of another workstation says "加密数据不正确,请重新生成!".
  static QString WexoPayPayKey(const QString& value = QString());
  static QString WexoPayKeyTime(const QString& value = QString());
  // The e-coupon signing key of the deployment (stored enciphered).
  static QString WexoPayECouponKey(const QString& value = QString());
  static QString Encry(const QString& str);  // empty on failure
  static QString Decry(const QString& str);  // empty on failure
  // Milliseconds since 2010-01-01 00:00:00, in decimal.
  static QString GetTimeStamp(int aMount = 0);

  // ---- the signature: members sorted by name without case, name=value
  // joined by "&", "&key=" and the key, MD5 in upper-case hex.
  static QString SignText(const TPayMembers& aMembers, const QString& aKey);
  static QString Sign(const TPayMembers& aMembers, const QString& aKey);

  bool TerminalCheckin(const QString& os_info);
  // The terminal of the settings checked in at the shop's gateway
  // (ShopParameter.WexoPayBaseURI), as a payment window does before use.
  static bool CheckInSettingsTerminal();
  TScanPayOrderInfo ScanPay(const QString& aOrderID, const QString& aMoney, const QString& aDynamicID,
                            const QString& aSubject, const QString& aOperator, const QString& aDescription,
                            TPayWay aPayWay, const QString& store_id, const QString& alipay_store_id);
  TPrecreateInfo precreate(const QString& aOrderID, const QString& aMoney, const QString& aSubject,
                           const QString& aOperator, const QString& aDescription, TPayWay aPayWay,
                           TSubPayWay aSupPayWay, const QString& store_id, const QString& alipay_store_id);
  TQueryInfo query(const QString& aOrderID, const QString& aOperator);
  TRefundInfo refund(const QString& aOrderID, const QString& aRefundID, const QString& aOperator,
                     const QString& aMoney, const QString& aDescription, const QString& store_id,
                     const QString& alipay_store_id);
  TCancelInfo cancel(const QString& aOrderID, const QString& aOperator);
  TTicketInfo VerityECoupon(TVerityECouponType pvType, const QString& pvAliMerchantShopId,
                            const QString& pvTicketCode, const QString& pvUserId);
  // Brings a journal row (F_SHOUQIANBAID, F_RECEIVEID) up to date with its
  // order; empty, or "发生错误:" and the reason.
  QString FetchOrderState(TClientDataSet* cdsData, const QString& aOperator);
  static void CreateQRCodeBitmap(const QString& value, QImage& ABitmap);

  // The reply of one signed POST (empty when it could not be sent) and the
  // transport's failure text.
  QString Post(const QString& aPath, TPayMembers aMembers, const QString& aKey, QString& oFailure);

  // The gateway's answer as far as the operations share it: false with the
  // reason, or true with body.result_code and body.data.
  struct TReply;

 private:
  TReply Evaluate(const QString& aPath, const TPayMembers& aMembers, const QString& aKey);
};

// The gateway's daily log line (a check-in reply's terminal_key masked).
void WexoPayLog(const QString& aText);
