// TCheckOutPaymentHost: what the checkout pipeline asks of the cashier for
// the payment: the two bills to be handled first, the payment entry, the
// member card with its password, the same for a member who confirmed by QR
// code, and the mobile payment. The cashier's checkout commands answer it
// with their dialogs; tests script it.
#pragma once
#include <QString>

class TCheckOutPaymentHost {
 public:
  virtual ~TCheckOutPaymentHost() = default;

  // False, with the checkout controls locked and the notice shown, while
  // the bill's consumption card must be handled first.
  virtual bool CheckExpenseCardLock() = 0;
  // False, likewise, while a reception of the bill has a prior checkout.
  virtual bool CheckPriorCheckOutLock() = 0;

  // The payment entry window with the checkout's pay type; 1 when
  // confirmed, with the paid and change texts (sets FIsRoomCheckOutState
  // and FIsPriorCheckOut of the window's state).
  virtual int InputCheckOutPay(QString& oMemoGathering, QString& oMemoChange) = 0;
  // The card payment dialog; true when confirmed (it writes the member,
  // password, stroke flag and cash type into the receptions).
  virtual bool InputClient(bool aIsCheckOut, bool aIsVIPCard, int aShowType, bool aIsCheckOutRequestPassWord) = 0;
  // The same for the member who confirmed the bill by QR code.
  virtual bool InputClientByQRCode(bool aIsCheckOut, bool aIsVIPCard, const QString& aClientID,
                                   bool aIsCheckOutRequestPassWord) = 0;
  // The mobile payment window; 1 when paid (sets FIsRoomCheckOutState and
  // FIsPriorCheckOut).
  virtual int InputMicroPay() = 0;
};
