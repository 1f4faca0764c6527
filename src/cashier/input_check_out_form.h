// TInputCheckOuTForm ("请输入结账信息"): the payment entry of a checkout by
// cash, bank card or one of the shop's checkout types. A thin window over
// TInputCheckOutRules: its edits show and write the current record of
// cdsCheckOut, and every rule is the rules object's.
#pragma once
#include <QString>
#include <map>

#include "foundation/base_form.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TBillFollower;
class TInputCheckOutRules;

class TInputCheckOuTForm : public TBaseForm {
  Q_OBJECT

 public:
  // The rules are set up (FormCreate) by the caller and outlive the window.
  explicit TInputCheckOuTForm(TInputCheckOutRules& aRules, QWidget* aOwner = nullptr);
  ~TInputCheckOuTForm() override;

  TInputCheckOutRules& Rules() { return FRules; }
  // The edits shown again from the record and the rules (the window
  // follows its bill: a changed checkout record and the end of each of its
  // own actions draw it once).
  void Refresh();
  void bbtnOKClick();
  void bbtnPriorCheckoutClick();
  void bbtnReturnClick();
  void bbtnCheckoutTypeClick();
  void bbtnTicketClick();

  QLineEdit *dbeConsume, *edtGathering, *dbeRebate, *dbeOddment, *dbeTicket, *edtRebate, *dbeRemark, *dbeHandWorkId,
      *edtCheckoutType, *edtPrintPages;
  QLabel *DBText1, *lblChange, *lblTicketRebate;
  QComboBox *dblcehEffect, *dblcehOtherInfo, *dblcehCheckOutType, *dblcehShop;
  QDateTimeEdit* cxdbDataDateEHCheckoutDate;
  QCheckBox *chkIsRoomCheckout, *chkCheckOutPrint, *cbPriorCheckout, *cbDispatchCleanWorker;
  QCheckBox *cbCheckOutType, *cbRebate, *cbOddment, *cbTicket, *cbEffect, *cbOtherInfo, *cbRemark, *cbHandWorkID;
  QPushButton *bbtnOK, *bbtnPriorCheckout, *bbtnReturn, *bbtnTicket, *bbtnCheckoutType;
  QWidget* pnlPayType;
  // The split panel's edits by pay type ("现金" edtCash, "储值卡" edtVIP, ...).
  std::map<QString, QLineEdit*> PayTypeEdits;

 protected:
  void keyPressEvent(QKeyEvent* aEvent) override;
  void FormCloseQuery(bool& CanClose) override;

 private:
  void Build();
  void Fill(QComboBox* aBox, const QStringList& aItems);
  void WriteField(const char* aField, const QString& aText);
  void AmountEdited(QLineEdit* aEdit);
  // The amount boxes' exit, run on every leaving as the box's own: false
  // when the box refused and keeps the focus.
  bool AmountLeft(QLineEdit* aEdit);
  // The exit of the box last edited when the bill was not yet recalculated
  // from it (a box refused and refilled is left unedited): before 结账.
  bool PendingAmountLeft();
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
  void ApplyFocus(int aFocus);
  void SetInputTabStops();

  TInputCheckOutRules& FRules;
  TBillFollower* FFollow;
  bool FRefreshing = false;
  QLineEdit* FAmountEdited = nullptr;  // the amount box edited last
  bool FLeaving = false;               // an exit's own message is up
};

// The payment entry shown modally over the rules, placed as the cashier
// window wants it: centred over aCashForm with its bottom on the bottom of
// the bill grid aDetailGrid (either may be null); freed afterwards. The
// modal result (InputCheckOutOK, InputCheckOutClose, 0 for Escape).
int ShowInputCheckOutForm(TInputCheckOutRules& aRules, QWidget* aCashForm, QWidget* aDetailGrid);
