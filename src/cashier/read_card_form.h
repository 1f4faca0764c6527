// TReadCardForm ("请刷卡"): the member card payment dialog over
// TReadCardRules: the member's card, number or search text with the pick
// list, the password or SMS code, the member's name, mobile and balance,
// the split over stored value, gift money, cash, bank card and one other
// checkout type with the cash top-up, the bill's checkout time, shop,
// tickets, hand-written number and remark (bound to the checkout row), and
// the buttons. Opened by the cashier's checkout through the TReadCardWindow
// slot.
#pragma once
#include <QString>
#include <memory>

#include "checkout/read_card_rules.h"
#include "foundation/base_form.h"

class TBillSession;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QImage;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;
class TDataSetModel;
class TBillFollower;
struct TReadCardAnswer;
struct TReadCardRequest;

class TReadCardForm : public TBaseForm {
  Q_OBJECT

 public:
  // The member payment of aBill.
  explicit TReadCardForm(TBillSession& aBill, QWidget* aOwner = nullptr);
  ~TReadCardForm() override;

  TReadCardRules& Rules() { return FRules; }
  // The caller's mode and member (before showing).
  void Setup(const TReadCardRequest& aRequest);
  void Answer(TReadCardAnswer& oAnswer) const;

  // Commands (the buttons and keys call them; tests too).
  void edtIDExit(TReadCardRules::TExitTarget aTarget = TReadCardRules::TExitTarget::Other);
  void PickChosen(const QString& aClientID);
  void AmountChanged(TReadCardRules::TAmount aEdit);
  void bbtnOKClick();
  void bbtnPriorCheckoutClick();
  void bbtnReadICardClick();
  void bbtnChangCardClick();
  void bbtnChangePasswordClick();
  void bbtnSupplementClick();
  void btnSendVCodeClick();
  void bbtnTicketClick();
  void CreateQRCode();      // the chosen code into imgMember (and the customer screen)
  // The same as the dialog opens: the member code drawn by a background
  // task, shown when it is done (the dialog waits for the task when it
  // closes first).
  void CreateQRCodeInBackground();
  void tmrPayOrderTimer();  // one polling tick
  // The dialog while it is open, null otherwise.
  static TReadCardForm* Current();
  // The member the second screen's poll found (TReadCardRules::ScreenConfirmed).
  void TakeConfirmedMember(const QString& aClientID);
  // Arms the background member fingerprint search (fingerprint device 1);
  // closing the dialog disarms it.
  void ReadCardByFingerPlate();
  // Applies the rules' values to the controls.
  void Sync();
  // The member's labels from the bill's member row.
  void ShowMember();
  // The bill's fields from the checkout row.
  void ShowBill();
  // A search's members in the pick list, the first marked.
  void ShowPickList(class TClientDataSet* aRows);
  // Drops the pick list down over the fields under the number box.
  void PlacePickList();

  QLineEdit *edtID = nullptr, *edtPassword = nullptr;
  // The member's keypad, bound to edtPassword, when a customer screen exists.
  class TClientInputPasswordForm* Keypad = nullptr;
  QLabel *lblName = nullptr, *lblMoveTel = nullptr, *lblCanCostMoney = nullptr, *lblIDCount = nullptr,
         *lblPasswordCount = nullptr, *lblBuXian = nullptr, *lblInfo = nullptr;
  QPushButton *btnPWD = nullptr, *btnSendVCode = nullptr, *bbtnReadICard = nullptr, *btnSlashCode = nullptr;
  QTableView* dblcehClientName = nullptr;
  class QRadioButton *rbHouMiQRCode = nullptr, *rbCheckCheckoutCode = nullptr;
  QLabel* imgMember = nullptr;
  QTimer* tmrPayOrder = nullptr;
  QLineEdit *edtVIP = nullptr, *edtPresentMoney = nullptr, *edtCash = nullptr, *edtBank = nullptr,
            *edtOther1 = nullptr;
  QWidget* grpPresentMoney = nullptr;
  QComboBox* cbOther1 = nullptr;
  QCheckBox *chkIsRoomCheckout = nullptr, *cbPriorCheckout = nullptr;
  QPushButton *bbtnOK = nullptr, *bbtnCancel = nullptr, *bbtnChangePassword = nullptr, *bbtnSupplement = nullptr,
              *bbtnChangCard = nullptr, *bbtnPriorCheckout = nullptr;
  QTimer* Timer2 = nullptr;
  // The bill: checkout time, shop, tickets, hand-written number, remark,
  // and the boxes that make their fields stops of the Enter walk.
  QDateTimeEdit* cxdbDataDateEHCheckoutDate = nullptr;
  QComboBox* dblcehShop = nullptr;
  QLineEdit *dbeTicket = nullptr, *edtRebate = nullptr, *dbeHandWorkId = nullptr, *dbeRemark = nullptr;
  QLabel* lblRebate = nullptr;
  QPushButton* bbtnTicket = nullptr;
  QCheckBox *cbTicket = nullptr, *cbHandWorkID = nullptr, *cbRemark = nullptr;
  QWidget* Panel3 = nullptr;  // the buttons

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  void BuildControls();
  void BuildBill(class QGridLayout* aGrid, int aRow);
  // Where the focus goes as edtID is left.
  TReadCardRules::TExitTarget ExitTarget() const;
  // edtID left by the operator, or finished by a Return: its exit.
  void LeaveID();
  void TakeEdits();
  void ApplyFocus();
  void ShowCode(const class QImage& aBitmap);

  TReadCardRules FRules;
  std::unique_ptr<TDataSetModel> FPickModel;
  int FPickSerial = 0;  // the search the pick list shows
  int FPhotoSerial = 0;  // the member lookup the photo box shows
  TBillFollower* FFollow = nullptr;
  bool FShowingBill = false;
  // The exit ran since edtID last took the focus, leaving this text.
  bool FIDLeft = false;
  QString FIDLeftText;
  bool FSyncing = false;
  bool FFingerArmed = false;
};

// Fills TReadCardWindow with the dialog.
// The dialog's slot and the member's finger check its rules ask.
void FillReadCardWindow(class TModuleRegistry& aRegistry);
// The rules' chosen code drawn into oBitmap; false when nothing is to be
// shown.
bool CreateMemberQRCode(TReadCardRules& aRules, QImage& oBitmap);
// A member code job drawn by the pay library (any thread: no datasets, no
// boxes); oLibraryMissing when there is no library.
bool DrawMemberCode(const TReadCardRules::TCodeJob& aJob, QImage& oBitmap, bool& oLibraryMissing);
