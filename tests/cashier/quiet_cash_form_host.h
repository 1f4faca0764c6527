// TQuietCashFormHost: a cashier window for tests that answers every call
// of TCashFormHost and of the checkout's payment host neutrally (no dialog
// confirmed, nothing shown). Each
// suite's scripted host derives from it and scripts the calls it looks at.
#pragma once
#include <QString>

#include "checkout/bill_session.h"
#include "checkout/cash_form_host.h"
#include "checkout/cash_form_state.h"
#include "checkout/check_out_payment_host.h"
#include "reception/receive_merge.h"

// One object serves as both the window and the payment host, so a checkout under test can be given
// the same instance for both roles. Notifications are dropped and questions get false, 0 or
// nullptr, so a suite overrides just the answers its scenario depends on. AddGroupToCheckOut is
// the exception: it changes the session's bill.
class TQuietCashFormHost : public TCashFormHost, public TCheckOutPaymentHost {
 public:
  // The window shows the bill of the test's session, alive before it.
  TQuietCashFormHost() : FQuietBill(*CurrentBillSession()) {}
  // Const, yet it hands out a mutable session: constness of the host does not extend through a
  // reference member.
  TBillSession& Session() const override { return FQuietBill; }
  // The same object on each call, so what a checkout writes here is still there for the next call
  // and for the test's assertions.
  TCashFormState& State() override { return FQuietState; }
  void RefreshCommandState() override {}
  void ResetGoodsInput() override {}
  void SetReceiveID(const QString&) override {}
  void CloseWindow() override {}
  void CheckOutBegins(const QString&) override {}
  void CheckOutEnded(bool, const QString&) override {}
  void MemberEntered() override {}
  // Both strings stay as the caller passed them; only the 0 is an answer.
  int InputCheckOutPay(QString&, QString&) override { return 0; }
  bool InputClient(bool, bool, int, bool) override { return false; }
  bool InputClientByQRCode(bool, bool, const QString&, bool) override { return false; }
  int InputMicroPay() override { return 0; }
  bool CheckExpenseCardLock() override { return false; }
  bool CheckPriorCheckOutLock() override { return false; }
  bool CheckNotStartIsFree() override { return false; }
  // The bool reference is not written, so the caller's value survives the refusal.
  bool SaveReceiveAndConsume(bool, bool&, bool, const QString&) override { return false; }
  void SetGoodsGridEnabled(bool) override {}
  void DisableCreditButton() override {}
  // As the cashier window does.
  void AddGroupToCheckOut(const QString& aJoinID) override {
    TReceiveMerge merge(Session());
    // Join makes the merge look the ID up as a group's, not as a single bill's number. The result
    // goes no further, as this method returns void.
    merge.AddToCheckOut(aJoinID, TReceivePriorType::Join);
  }
  void CheckClientBirthday(const QString&) override {}
  void ShowWaitEvaluation(const QString&) override {}
  void HideWindow() override {}
  void ReloadRoomViews() override {}
  TClientDataSet* ConsumeStop() override { return nullptr; }
  void InputReceiveNumber(const QString&) override {}
  bool IsGoodsPageShown() override { return false; }
  void FocusGoodsEdit() override {}
  void InputConsumeWorker(bool) override {}
  void AppendAddClockConsume() override {}
  void ShowStartTimePanel(const QString&, const QString&) override {}
  bool EditConsume(bool) override { return false; }
  bool NotStartIsFree(TClientDataSet&) override { return false; }
  // Answers independently of SaveReceiveAndConsume: overriding one leaves the other refusing.
  bool RunSaveReceiveAndConsume() override { return false; }
  void SetControlEnabled(const QString&, bool) override {}
  void ShowPriorPanel(bool, const QString&) override {}
  void SetPrintExpenseCardVisible(bool) override {}
  bool IsPrintExpenseCardChecked() override { return false; }
  void SetTicketColumnReadOnly(bool) override {}
  int ShowInputCheckOutForm(TInputCheckOutRules&) override { return 0; }
  void ShowInputReceiveForm(int) override {}
  void ShowMergeForm(int, const QString&, bool) override {}
  void ShowPrePayForm(const QString&) override {}
  void ShowRoomStateBoard() override {}
  void ShowReceiveBrowse() override {}
  void RefreshReceiveBrowse() override {}
  bool IsRoomBoardOpen(bool) override { return false; }
  void ReloadRoomBoard() override {}

 private:
  TCashFormState FQuietState;
  // Bound once, at construction: a session made current later is not picked up, and this one must
  // outlive the host's use of it.
  TBillSession& FQuietBill;
};
