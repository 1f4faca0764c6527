// TInputCheckOutRules: the payment entry of a checkout without its window:
// the amount due, the received amount and the change, the split over pay
// types, the discount floor and the oddment limit, the day-end, shop and
// time guards and the confirm actions that fill cdsCheckOutPay. It works on
// the current record of its bill's cdsCheckOut; TInputCheckOuTForm shows it.
// The control states it decides are plain values the window applies.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "foundation/service_slot.h"
#include "checkout/bill_session.h"
#include "platform/currency.h"

class TClientDataSet;
class TField;
struct TCashFormState;

// The bill's tickets (cdsTicketEdit) summed: money tickets add up, a
// discount ticket gives the discount (the last one read), gift tickets
// (factor type 2) count nothing.
struct TBillTicketSum {
  Currency Money;
  Currency Rebate = Currency(100);
  int Discounts = 0;
};
TBillTicketSum SumBillTickets(TClientDataSet* aTickets);

// One pay type of the split panel.
struct TPayTypeRec {
  QString PayType;
  Currency PayMoney;
  QString EditText = QStringLiteral("0");  // the edit's text
  bool EditEnabled = true;
};

// The modal results of the payment entry.
enum : int { InputCheckOutNone = 0, InputCheckOutOK = 1, InputCheckOutClose = 11 };

// The voucher window of the stored value over the checkout's tickets
// (cdsTicketEdit); the checkout takes them up when it closes.
struct TTicketWindow {
  std::function<void(TBillSession& aBill)> Show;
};
WEXO_SERVICE_SLOT(TTicketWindow);

class TInputCheckOutRules {
 public:
  // The edits that take the focus after a refusal.
  enum class TFocus { None, Gathering, Cash, Rebate, Oddment, Ticket, HandWorkId };
  // The amount edits that recalculate the bill when left.
  enum class TAmountEdit { Consume, Rebate, Oddment, Ticket };

  // aBill: the bill checked out; aCashForm: the cashier window's state
  // (print box and copies), or null.
  explicit TInputCheckOutRules(TBillSession& aBill, TCashFormState* aCashForm = nullptr);
  TBillSession& Bill() const { return FBill; }
  ~TInputCheckOutRules();
  TInputCheckOutRules(const TInputCheckOutRules&) = delete;
  TInputCheckOutRules& operator=(const TInputCheckOutRules&) = delete;

  // The window's creation for the pay type of the caption: pay-type map,
  // rights, shop, parameters, checkout type and field handlers.
  void FormCreate(const QString& aPayType);

  // ---- what the window shows -------------------------------------------
  QString PayType;             // the caption; the checkout type for "other"
  QString GatheringText = QStringLiteral("0");  // edtGathering
  QString ChangeText = QStringLiteral("0");     // lblChange
  QString ShopText;                             // dblcehShop
  QString TicketRebateText = QStringLiteral("100");  // edtRebate
  bool chkCheckOutPrint = false;
  QString edtPrintPages = QStringLiteral("1");
  bool cbPriorCheckout = false;
  bool chkIsRoomCheckout = true;
  bool chkIsRoomCheckoutVisible = false;
  bool cbDispatchCleanWorker = false;
  // The eight boxes of the Enter walk: 结账类型, 折扣, 零头, 消费券,
  // 反馈意见, 其它信息, 备注, 手工单号.
  bool cbCheckOutType = true, cbRebate = false, cbOddment = false, cbTicket = false, cbEffect = false,
       cbOtherInfo = false, cbRemark = false, cbHandWorkID = false;

  struct TControls {
    bool ConsumeEnabled = true;
    bool CheckoutTimeEnabled = false;
    bool PrintPagesEnabled = false;
    bool TicketButtonEnabled = false;
    bool TicketButtonVisible = true;
    bool TicketWritable = false;  // vouchers typed as an amount
    bool TicketEnabled = true;
    bool ShopEnabled = false;
    bool CheckoutTypeListVisible = false;
    bool CheckoutTypeListEnabled = false;
    bool PayTypeEditVisible = true;
    bool PayTypeEditEnabled = false;
    bool GatheringEnabled = true;
    bool RebateReadOnly = true;
    bool RebateHint = true;
    bool OddmentReadOnly = true;
    bool OddmentHint = true;
    bool SplitButtonEnabled = true;
    bool SplitShown = false;
    bool PriorButtonVisible = false;
    bool DispatchCleanVisible = false;
    bool EffectEnabled = true;
    bool OkEnabled = true;
  };
  TControls Controls;
  // Called after one of the money fields of the due amount changed.
  std::function<void()> OnDueChanged;
  // The shop's checkout types offered in the list (F_IsStop 0, F_IsCheckout 1).
  QStringList CheckoutTypeNames;

  // ---- state -------------------------------------------------------------
  std::vector<TPayTypeRec> PayTypeDict;  // in the order of creation
  Currency OddmentMax;
  Currency RebateMax = Currency(100);
  bool IsChanged = false;
  bool IsOnlyPriorCheckout() const { return FIsOnlyPriorCheckout; }
  void SetIsOnlyPriorCheckout(bool aValue);
  void SetDispatchCleanWorker(bool aValue);
  // The print box and the copies, kept in step with the cashier window.
  void SetCheckOutPrint(bool aValue);
  void SetPrintPages(const QString& aText);
  TPayTypeRec* FindPayType(const QString& aPayType);

  // ---- money rules ---------------------------------------------------------
  // D = F_CONSUME − F_EARNEST − F_REBATEMONEY − F_ODDMENT − F_TICKET.
  Currency Due() const;
  void SetPayTypeMoney(const QString& aPayType, Currency aAmount);
  // The received amount typed: the change is received − D (0 received
  // when the text is not a number).
  void SetGatheringText(const QString& aText);
  // A split edit changed or was left; a text that is not a number empties
  // the edit and counts 0. Only while the split panel is shown.
  void SetPayTypeText(const QString& aPayType, const QString& aText);
  Currency SumPayTypeMoney() const;
  // "+" opens the split panel, "-" closes it.
  void ToggleSplit();

  // ---- discount, oddment, vouchers and the hand-written number -------------
  void AmountEditChanged(TAmountEdit aEdit);
  // The edit is left (not towards the cancel button). False when the
  // discount was refused: the edit keeps the focus.
  bool AmountEditExit(TAmountEdit aEdit);
  // F4 and F5: temporary grants of rights 228 and 194.
  bool UnlockRebate();
  bool UnlockOddment();
  // The voucher window (stored value), then the bill's vouchers applied.
  void TicketClick();
  // The bill's vouchers applied after the voucher window.
  void ApplyTickets();
  // False when the number exists and the cashier does not go on.
  bool HandWorkIdExit(const QString& aText);

  // ---- confirming ----------------------------------------------------------
  bool CheckInputMoney(TFocus& oFocus);
  void BuildCheckoutPay();
  // The pay text of cdsCheckOutPay ("现金100银行卡50"), the pay type when empty.
  QString PayText(bool* oNeedAuthorize = nullptr) const;
  // 结账, 预结帐 and 取消: the modal result (InputCheckOutNone keeps the
  // window open); oFocus where a refusal puts the focus.
  int ConfirmCheckOut(TFocus& oFocus);
  // The shop, day-end and checkout-time guards of 结账 (a message and
  // false on the first that fails); aShopFirst: the shop is checked first.
  bool CheckShopAndTime(bool aShopFirst);
  int ConfirmPriorCheckout(TFocus& oFocus);
  int Cancel();

  // The ini file of the check boxes (GridIni\InputCheckOutForm.ini).
  void LoadCheckBoxes();
  void SaveCheckBoxes() const;

  // The lowest discount the operator may give: F_CHECKOUTREBATEMAX of the
  // name in cdsUser, 100 when not found, null or below 0.
  static Currency GetCheckoutRebateMax(const QString& aUserName);
  // A field of the bill's checkout row (cdsCheckOut); null without a row.
  TField* CheckOutField(const char* aName) const;
  QString CheckOutText(const char* aName) const;
  // The texts of one column over all rows, walked on a clone so the
  // table's cursor stays; empty without the table or the column.
  static QStringList ColumnTexts(TClientDataSet* aTable, const char* aField);
  // The checkout shop's list: (caption, shop id) of cdsShop, then aShop
  // when the list lacks it.
  static QList<QPair<QString, QString>> ShopItems(const QString& aShop);
  // The workstation's shop as the checkout shop: written into an empty
  // F_SHOPID of aCheckOut; empty without a current shop.
  static QString TakeCheckoutShop(TClientDataSet* aCheckOut);
  // Text typed into a bound edit written into the field aName of the
  // checkout row (put into edit); an empty text clears a field that is not
  // text, and text the field cannot take leaves it as it was.
  static void WriteCheckOutField(TClientDataSet* aCheckOut, const char* aName, const QString& aText);

 private:
  // The shop and day-end guards, then the checkout time's (later than now
  // is refused); each a message and false.
  bool CheckShopAndDay(bool aShopFirst);
  bool CheckTime();
  TClientDataSet* CheckOut() const;
  void InitCheckoutType();
  void SetOddmentByPopedom();
  void HookFields();
  void UnhookFields();
  void CheckOutMoneyFieldChange();
  void RecomputeChange();
  int Confirm(bool aPrior, TFocus& oFocus);

  TBillSession& FBill;
  TCashFormState* FCashForm;
  bool FIsOnlyPriorCheckout = false;
  bool FHooked = false;
  struct THook {
    TField* Field;
    std::function<void(TField*)> Old;
  };
  std::vector<THook> FHooks;
};
