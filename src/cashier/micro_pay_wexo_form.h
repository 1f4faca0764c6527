// TMicroPayWexoForm ("岚舟 移动支付 请使用手机刷旁边的二维码支付"): the bill
// paid by the shop's own pay gateway. Four pay modes (Alipay or WeChat QR
// code shown to the guest, the guest's Alipay or WeChat code scanned), the
// code, the state, and 结账 / 预结帐 once paid; the rules are
// TMicroPayWexo's. A paid window cannot be cancelled.
#pragma once
#include <memory>

#include "cashier/micro_pay_wexo.h"
#include "foundation/base_form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QWidget;

class TMicroPayWexoForm : public TBaseForm {
  Q_OBJECT

 public:
  TMicroPayWexoForm(QString* aMicroPayID, QWidget* aOwner = nullptr);
  ~TMicroPayWexoForm() override;

  TMicroPayWexo& Rules() { return *FRules; }
  void ChoosePayMode(int aMode);  // a click on one of the four modes
  void GeneratePayCode();         // F8
  void EnterPayCode(const QString& aCode);
  void tmrGetPayStateTimer();
  bool IsPriorCheckout() const { return FPriorCheckout; }
  int PayMode() const { return FPayMode; }

  QPushButton *imgAli, *imgWeixin, *imgShao, *imgShaoWei;
  QLabel *imgMember, *lblConsume, *lblGathering, *lblState;
  QWidget* pnlInputPayCode;
  QLineEdit* edtInputPayCode;
  QPushButton *bbtnOK, *bbtnCancel, *bbtnPriorCheckout;
  QTimer* tmrGetPayState;

 protected:
  void keyPressEvent(QKeyEvent* aEvent) override;
  void done(int r) override;

 private:
  void Refresh();

  std::unique_ptr<TMicroPayWexo> FRules;
  int FPayMode = 1;
  bool FIsPushOK = false, FPriorCheckout = false;
};

// Opens the window modally; its modal result (1 for OK). aPriorCheckout
// tells whether it was left through 预结帐.
int ExecMicroPayWexoForm(QWidget* aOwner, QString* aMicroPayID, bool* aPriorCheckout = nullptr);
