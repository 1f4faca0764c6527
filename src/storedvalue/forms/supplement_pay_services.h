// What the recharge windows take from the online services: the mixed
// payment dialog ("+"), the code scanner ("扫码") and the member's
// confirmation on his phone. An empty slot shows "该功能暂未开放!".
#pragma once
#include <QImage>
#include <QString>
#include <functional>

#include "foundation/service_slot.h"

class QWidget;
class TClientDataSet;

// The payment dialog "多种充值方式": given the member, the money and the
// amounts it handed back last time; on OK it has filled PayRows (one row
// F_TYPE, F_MONEY per pay type) and the answers below.
struct TSupplementPaymentRequest {
  QString ClientCardID, SupplementMoney, OtherType, OtherPayMoney, CashPayMoney, BankPayMoney;
  QString* MicroPayID = nullptr;  // the mobile-pay order, set when one was paid
  TClientDataSet* PayRows = nullptr;
  // Answers: the summary (each pay type followed by its money), the cash,
  // bank-card and other money, and the mobile payment's pay company.
  QString MorePayment, CashPayType, BankPayType, OtherPayType, PayCompany;
};
struct TSupplementPaymentDialog {
  std::function<bool(QWidget* aOwner, TSupplementPaymentRequest& aRequest)> Show;
};
WEXO_LATER_SERVICE_SLOT(TSupplementPaymentDialog, "online services");

// "请扫客人二维码/条码": the member id of the code shown, empty when none.
struct TSupplementSlashCode {
  std::function<QString(QWidget* aOwner)> Scan;
};
WEXO_LATER_SERVICE_SLOT(TSupplementSlashCode, "online services");

// The member confirmation of a recharge: a new nonce, its QR code for the
// shop ("AddSupplement"), and the member ids ("," between them) that
// confirmed it, asked of the cloud with aCloud, else of the shop's pay
// library; empty while nobody has.
struct TSupplementWeChatConfirm {
  std::function<QString()> NewNonce;
  std::function<QImage(const QString& aNonce, const QString& aShopID)> QrCode;
  std::function<QString(const QString& aNonce, bool aCloud)> ClientIDs;
};
WEXO_LATER_SERVICE_SLOT(TSupplementWeChatConfirm, "online services");
