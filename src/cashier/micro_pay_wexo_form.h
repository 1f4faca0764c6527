// The cashier's mobile payment windows: TMicroPayForm ("移动支付 请使用手机刷旁
// 边的二维码支付", the payment aggregator) and TMicroPayWexoForm ("岚舟 移动支付
// 请使用手机刷旁边的二维码支付", the shop's own pay gateway), one window over
// a carrier (TMicroPayCarrier). Four pay modes (Alipay or WeChat QR
// code shown to the guest, the guest's Alipay or WeChat code scanned), the
// code, the state, the bill edits (TMicroPayBillPanel) and 结账 / 预结帐
// once paid; the payment rules are the carrier's, the bill's
// TInputCheckOutRules'. A paid window cannot be cancelled.
#pragma once
#include <QImage>
#include <memory>

#include "checkout/micro_pay_wexo.h"
#include "foundation/base_form.h"
#include "platform/currency.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QWidget;
class TBillFollower;
class TInputCheckOutRules;
class TMicroPayBillPanel;

class TMicroPayWindow : public TBaseForm {
  Q_OBJECT

 public:
  // The rules are set up (FormCreate) by the caller and outlive the window.
  TMicroPayWindow(TInputCheckOutRules& aBill, std::unique_ptr<TMicroPayCarrier> aCarrier, const QString& aCaption,
                  const QString& aName, QWidget* aOwner);
  ~TMicroPayWindow() override;

  TMicroPayCarrier& Rules() { return *FRules; }
  void ChoosePayMode(int aMode);  // a click on one of the four modes
  void GeneratePayCode();         // F8
  void EnterPayCode(const QString& aCode);
  void tmrGetPayStateTimer();
  void bbtnOKClick();
  void bbtnPriorCheckoutClick();
  int PayMode() const { return FPayMode; }

  QPushButton *imgAli, *imgWeixin, *imgShao, *imgShaoWei;
  QLabel *imgMember, *lblState;
  TMicroPayBillPanel* pnlBill;
  QWidget* pnlInputPayCode;
  QLineEdit* edtInputPayCode;
  QPushButton *bbtnOK, *bbtnCancel, *bbtnPriorCheckout;
  QTimer* tmrGetPayState;

 protected:
  void keyPressEvent(QKeyEvent* aEvent) override;
  void done(int r) override;

 private:
  void Refresh();
  void DueChanged();
  void UpdateOkButton();
  // The carrier's code as a picture, drawn once per code.
  const QImage& CodeImage();

  TInputCheckOutRules& FBill;
  // The window follows its bill: a posted checkout record, a change of the
  // carrier and the end of each of its own actions draw it once.
  TBillFollower* FFollow;
  void ShowOnSecondScreen();

  std::unique_ptr<TMicroPayCarrier> FRules;
  TPayCode FDrawnCode;
  QImage FCodeImage;
  Currency FCurrGathering;
  int FPayMode = 1;
  bool FIsPushOK = false, FRegenerating = false;
};

class TMicroPayWexoForm : public TMicroPayWindow {
  Q_OBJECT

 public:
  TMicroPayWexoForm(TInputCheckOutRules& aBill, QString* aMicroPayID, QWidget* aOwner = nullptr);
};

class TMicroPayForm : public TMicroPayWindow {
  Q_OBJECT

 public:
  TMicroPayForm(TInputCheckOutRules& aBill, QString* aMicroPayID, QWidget* aOwner = nullptr);
};

// The pay mode and the prior-checkout and room boxes of the mobile windows
// (GridIni\MicroPayForm.ini); mode 0 (none yet) reads as 1.
int LoadMicroPayMode(TInputCheckOutRules& aBill);
void SaveMicroPayMode(int aMode, const TInputCheckOutRules& aBill);

// Opens the window modally over the set-up bill rules; its modal result
// (1 for OK). The rules' cbPriorCheckout tells whether it was left through
// 预结帐.
int ExecMicroPayWexoForm(QWidget* aOwner, TInputCheckOutRules& aBill, QString* aMicroPayID);
int ExecMicroPayForm(QWidget* aOwner, TInputCheckOutRules& aBill, QString* aMicroPayID);
