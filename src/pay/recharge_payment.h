// TRechargePayment: a member's recharge paid without a window: split over
// cash, bank card and one other pay type, or taken whole as one mobile
// payment (the guest's code scanned, or a QR code shown) through the shop's
// pay gateway when it is in use, else the payment aggregator. Each mobile
// payment is one journal row of cdsMicroPay saved by TMicroPayRule.Save.
// A new attempt first settles the order still waiting: paid, the recharge
// is complete with it; otherwise it is cancelled at the carrier.
#pragma once
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "foundation/service_slot.h"

class QWidget;
class TClientDataSet;
class TWexoPayRule;

// What the recharge window hands the dialog and gets back.
struct TRechargePaymentRequest {
  QString ClientCardID, SupplementMoney, OtherType, OtherPayMoney, CashPayMoney, BankPayMoney;
  QString ReflectID;  // the open bill's reception, named in the pay order
  QString* MicroPayID = nullptr;  // receives the journal row's id
  TClientDataSet* SupplementPay = nullptr;  // refilled: F_TYPE, F_Money per pay type
};
struct TRechargePaymentAnswer {
  bool OK = false;
  bool Mobile = false;  // a mobile payment: PayType "微信支付" or "支付宝支付"
  QString PayType, MorePayment, CashPayType, BankPayType, OtherPayType;
};
// The dialog "多种充值方式".
struct TRechargePaymentWindow {
  std::function<TRechargePaymentAnswer(QWidget* aOwner, const TRechargePaymentRequest& aRequest)> Show;
};
WEXO_SERVICE_SLOT(TRechargePaymentWindow);

// The member's confirmation of a recharge on his phone: a new nonce, its QR
// code for the shop ("AddSupplement"), and the member ids ("," between
// them) that confirmed it, asked of the cloud with aCloud, else of the
// shop's pay library; empty while nobody has.
struct TSupplementWeChatConfirm {
  std::function<QString()> NewNonce;
  std::function<QImage(const QString& aNonce, const QString& aShopID)> QrCode;
  std::function<QString(const QString& aNonce, bool aCloud)> ClientIDs;
};
WEXO_SERVICE_SLOT(TSupplementWeChatConfirm);

class TRechargePayment {
 public:
  explicit TRechargePayment(const TRechargePaymentRequest& aRequest);
  ~TRechargePayment();

  bool UseWexoPay() const { return FIsUseWexoPay; }
  // ---- split payment --------------------------------------------------
  QStringList OtherTypes;  // the shop's recharge pay types but 现金, 挂帐, 银行卡
  QString CashText, BankText, OtherText, OtherType;
  // A typed cash or bank amount: the other box takes the rest; false (with
  // the message shown) when it exceeds the amount due.
  bool CashChanged(const QString& aText);
  bool BankChanged(const QString& aText);
  void SetOtherType(const QString& aType);
  // OK: false keeps the dialog open.
  bool Confirm(TRechargePaymentAnswer& oAnswer);

  // ---- mobile payment -------------------------------------------------
  // Modes: 1 Alipay QR, 2 WeChat QR, 3 the guest's Alipay code, 4 WeChat.
  void CreateQRCode(int aMode);
  void ScanPayCode(int aMode, const QString& aCode);
  void PollTick();
  bool Paid() const { return FPaid; }
  bool Polling() const { return FPolling; }
  // Closing the dialog unpaid: an order still open at the carrier is
  // settled first, so that the guest cannot pay it unrecorded; false keeps
  // the dialog open (paid meanwhile, or not cancelled, with the message).
  bool Close();
  QString StateText() const { return FState; }
  QImage QRCode() const { return FQRCode; }
  // The order number: shop, "-", member, "_", "yyMMddHHmmsszzz".
  static QString OrderNumber(const QString& aShopID, const QString& aClientID, const class QDateTime& aNow);
  // "QRCodeImg" beside the program for the aggregator's pictures.
  static QString QRCodeFolder();

  std::function<void()> OnChanged;
  // A shown QR code for the second screen (image, or the picture's path).
  std::function<void(const QImage&, const QString&)> OnShowQRCode;

 private:
  bool SettleWaitingOrder();
  void NewRow(const QString& aPayType);
  void Complete();
  void Save();
  void SetState(const QString& aText);

  TRechargePaymentRequest FRequest;
  std::unique_ptr<TWexoPayRule> FWexoPay;
  bool FIsUseWexoPay = false, FPaid = false, FPolling = false;
  QString FState, FLastOrder;
  QImage FQRCode;
};
