// TPaymentForm "多种充值方式": a member's recharge paid, split over cash, bank
// card and one other pay type, or whole by a mobile payment (four modes as
// the cashier's mobile windows). A thin window over TRechargePayment.
#pragma once
#include <memory>

#include "foundation/base_form.h"
#include "pay/recharge_payment.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QWidget;

class TPaymentForm : public TBaseForm {
  Q_OBJECT

 public:
  TPaymentForm(const TRechargePaymentRequest& aRequest, QWidget* aOwner = nullptr);
  ~TPaymentForm() override;

  TRechargePayment& Rules() { return *FRules; }
  const TRechargePaymentAnswer& Answer() const { return FAnswer; }
  void ChoosePayMode(int aMode);
  void EnterPayCode(const QString& aCode);
  void tmrGetPayStateTimer();
  void btnOKClick();

  QGroupBox* gbPayType;
  QLineEdit *edtCash, *edtBank, *edtOther, *edtSupplementSum, *edtInputPayCode;
  QComboBox* cbOther;
  QPushButton *btnOK, *imgAli, *imgWeixin, *imgShao, *imgShaoWei;
  QLabel *imgMember, *lblState;
  QWidget* pnlInput;
  QTimer* tmrGetPayState;

 protected:
  void done(int r) override;
  void keyPressEvent(QKeyEvent* aEvent) override;

 private:
  void Refresh();

  std::unique_ptr<TRechargePayment> FRules;
  TRechargePaymentAnswer FAnswer;
  int FPayMode = 1;
  bool IsPushOK = false;
};

TRechargePaymentAnswer ExecPaymentForm(QWidget* aOwner, const TRechargePaymentRequest& aRequest);
