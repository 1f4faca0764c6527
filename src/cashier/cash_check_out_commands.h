// TCashCheckOutCommands: the checkout and payment commands of the cashier
// window without the window: the checkout buttons by pay type, the payment
// entry, member entry, the prior-checkout and consumption-card pre-checks
// with their panel, merging bills for a checkout, save, print, prepayment
// and the shortcuts to other windows. A checkout button runs the checkout
// engine's pipeline on the bill session the commands were handed, and the
// commands answer its payment host with their dialogs. What only a window
// can do goes through TCashFormHost.
#pragma once
#include <QString>
#include <functional>

#include "checkout/cash_check_out_pipeline.h"
#include "checkout/check_out_payment_host.h"
#include "foundation/service_slot.h"

class TBillSession;
class TCashFormHost;
struct TCashFormState;

// What the member payment dialog (TReadCardForm) is opened with, and what
// it answers.
struct TReadCardRequest {
  bool IsCheckOut = false;
  bool IsVIPCard = false;
  bool IsCheckOutRequestPassWord = false;
  int ShowType = 0;
  QString ClientID;  // loaded as if entered
  QString Password;
  QString CardContent;  // the first card line (QR-code members)
  bool IsAwokeCheckout = false;
  bool RoomBoxVisible = false;
  bool IsOnlyPriorCheckout = false;
  QString* PayOrderID = nullptr;  // the cashier's pay-order id
};
struct TReadCardAnswer {
  bool OK = false;
  QString ClientID;  // edtID
  bool IsStrokeCard = false;
  bool RoomChecked = true;  // chkIsRoomCheckout
  bool PriorCheckout = false;
  bool IsReadICCard = false;  // the member came from a chip card
};

// The member payment dialog of the member cards; true when a member was
// read (the answer filled).
struct TReadCardWindow {
  std::function<bool(TBillSession& aBill, const TReadCardRequest& aRequest, TReadCardAnswer& oAnswer)> Show;
};
WEXO_SERVICE_SLOT(TReadCardWindow);

// The member windows the cashier opens: the editor (会员新增), the browser
// (查找会员) and the overview (综合信息).
struct TCashierMemberWindows {
  std::function<void()> Edit;
  std::function<void()> Find;
  std::function<void()> Overview;
};
WEXO_SERVICE_SLOT(TCashierMemberWindows);

class TCashCheckOutCommands : public TCheckOutPaymentHost {
 public:
  TCashCheckOutCommands(TCashFormHost& aHost, TBillSession& aBill);

  // ---- checkout buttons ----
  void bbtnCheckOutClick();            // 现金F4
  void bbtnCheckOutByVIPCardClick();   // 储值卡F5
  void bbtnCheckoutByBankClick();      // 银行卡&B
  void bbtnCreditClick();              // 挂账&G
  void bbtnCheckOutOtherClick();       // 其它结账&A (right 80)
  void btnMicroPayClick();             // 微支付
  // Clicks the checkout button of a pay type ("现金", "储值卡", "银行卡",
  // "挂账", "other").
  void ClickCheckOutOfType(const QString& aPayType);
  // The checkout of the bill with a pay type, between the window's
  // CheckOutBegins and CheckOutEnded.
  void RunSaveCheckOut(const QString& aPayType);
  TCashCheckOutPipeline& Pipeline() { return FPipeline; }

  // ---- dialogs the checkout pipeline opens ----
  int ShowInputCheckOut(QString& oGathering, QString& oChange);
  int ShowMobilePay();
  bool InputClient(bool aIsCheckOut, bool aIsVIPCard, int aShowType, bool aIsCheckOutRequestPassWord) override;
  bool InputClientByQRCode(bool aIsCheckOut, bool aIsVIPCard, const QString& aClientID,
                           bool aIsCheckOutRequestPassWord) override;
  int InputCheckOutPay(QString& oMemoGathering, QString& oMemoChange) override {
    return ShowInputCheckOut(oMemoGathering, oMemoChange);
  }
  int InputMicroPay() override { return ShowMobilePay(); }
  bool CheckExpenseCardBill();
  bool CheckPriorCheckOutBill();
  bool CheckExpenseCardLock() override { return CheckExpenseCardBill(); }
  bool CheckPriorCheckOutLock() override { return CheckPriorCheckOutBill(); }

  // ---- the prior-checkout panel ----
  void bbtnPriorToCheckoutClick();  // 转成结账
  void bbtnCancelClick();           // 取消
  void PriorToCheckOut();
  void ExpenseCardToCheckOut();
  bool IsLocked() const { return FLocked; }

  // ---- bills ----
  void AddToCheckOut(int aType, const QString& aValue, bool aIsElectronHandBrand);
  void bbtnJoinCheckOutClick();  // F7
  void bbtnSaveClick();          // 保存F6
  void bbtnPrintClick();         // 打印账单&P
  void bbtnReadCardClick();      // 刷卡F8

  // ---- other commands ----
  void bbtnLoadClick();           // 取单F9
  void bbtnChangeClick();         // 修改F10
  void btnReceivePrepayClick();   // 消费预付
  void bbtnClientEditClick();     // 会员新增
  void bbtnClientFindClick();     // 查找会员
  void bbtnMemberAmplyClick();    // 综合信息
  void bbtnRoomStateClick();      // 房态查询
  void bbtnReceiveBrowseClick();  // 未结账单
  void bbtnReturnClick();         // 返回&R

 protected:
  // The engine's checkout of the bill; true when it was stored.
  virtual bool SaveCheckOut(const QString& aPayType);

 private:
  TCashFormState& State();
  void RunCheckOutButton(const QString& aButton, int aCashType, const QString& aPayType);
  void LockWindow();
  void UnlockWindow();
  void ClearPriorFilters();
  bool ApplyMember(const TReadCardAnswer& aAnswer, const QString& aOldID);
  // The read-card request of both member entries; aClientID is the member
  // the checkout starts with.
  TReadCardRequest MemberRequest(bool aIsCheckOut, bool aIsVIPCard, int aShowType, bool aIsCheckOutRequestPassWord,
                                 const QString& aClientID);
  // Shows the read-card window and takes the member it answers.
  bool RunReadCard(const TReadCardWindow& aWindow, const TReadCardRequest& aRequest, const QString& aOldID);
  void CloseOrClear();

  TCashFormHost& FHost;
  TBillSession& FBill;
  TCashCheckOutPipeline FPipeline;
  bool FLocked = false;
};
