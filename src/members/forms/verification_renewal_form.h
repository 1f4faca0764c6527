// TCompelVerificationClinetCanMoneySetForm ("会员余额校验更新"): fresh balance
// check values for every member of the ticked shops, or for one card.
#pragma once
#include "foundation/base_form.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TCheckComboBox;

class TCompelVerificationClinetCanMoneySetForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TCompelVerificationClinetCanMoneySetForm(QWidget* aOwner = nullptr);
  ~TCompelVerificationClinetCanMoneySetForm() override;

  // "开  始": every member of the ticked shops.
  void RenewAll();
  // "处 理": the card number typed.
  void RenewOne();

  TCheckComboBox* cxccbShop;
  QPushButton *btnStart, *btnOne;
  QLabel *lblTotal, *lblCurrent;
  QProgressBar* pbRun;
  QLineEdit* edtClientID;
};
