// TMicroPayBillPanel: the bill edits of the mobile payment windows over the
// current record of cdsCheckOut: vouchers, discount, oddment, shop, checkout
// time, hand-written number, remark and feedback, and the print and room
// options. Every rule is TInputCheckOutRules' (set up for a one-type
// payment); the panel shows and writes.
#pragma once
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class TBillFollower;
class TInputCheckOutRules;

class TMicroPayBillPanel : public QWidget {
  Q_OBJECT

 public:
  // aFollow: the owner window's following of the bill, which draws the
  // panel with the window.
  TMicroPayBillPanel(TInputCheckOutRules& aRules, TBillFollower& aFollow, QWidget* aParent);

  void Refresh();
  // After payment: the edit group and the remark locked.
  void Lock();
  void bbtnTicketClick();
  // The button whose focus leaves an amount edit without its checks.
  QWidget* CancelButton = nullptr;

  QLineEdit *dbeTicket, *edtRebate, *dbeRebate, *dbeOddment, *dbeHandWorkId, *dbeRemark, *edtPrintPages;
  QLabel *lblConsume, *lblGathering, *lblTicketRebate;
  QPushButton* bbtnTicket;
  QComboBox *dblcehShop, *dblcehEffect;
  QDateTimeEdit* cxdbDataDateEHCheckoutDate;
  QCheckBox *cbTicket, *cbRebate, *cbOddment, *cbEffect, *cbRemark, *cbHandWorkID;
  // The options of the button row.
  QWidget* pnlOptions;
  QCheckBox *chkCheckOutPrint, *cbDispatchCleanWorker, *chkIsRoomCheckout, *cbPriorCheckout;

 private:
  void WriteField(const char* aField, const QString& aText);
  void AmountLeft(QLineEdit* aEdit);
  void SetInputTabStops();

  TInputCheckOutRules& FRules;
  TBillFollower& FFollow;
  bool FRefreshing = false, FLocked = false;
};
