// TPipelineHost: the cashier window as the checkout pipeline's tests need
// it: the window's state, the openers answering from a script (the payment
// entry fills the payment rows with the amount due), the bill's save done
// by the engine, and every call recorded.
#pragma once
#include <QStringList>
#include <functional>

#include "checkout/cash_form_host.h"
#include "checkout/bill_session.h"
#include "tests/cashier/quiet_cash_form_host.h"
#include "checkout/cash_form_state.h"
#include "checkout/cash_base_behavior.h"
#include "checkout/cash_behavior.h"
#include "checkout/checkout_rows.h"
#include "foundation/app_message_box.h"
#include "platform/client_data_set.h"
#include "platform/field.h"

class TPipelineHost : public TQuietCashFormHost {
 public:
  TCashFormState state;
  QStringList calls;
  // The payment entry: its answer, the texts it gives back, and the pay
  // type of its one payment row (the checkout's type when empty).
  int payAnswer = 1;
  QString paid = QStringLiteral("100"), change = QStringLiteral("2");
  QString payType;
  // The card payment dialog and the QR-code member: true confirms (the
  // payment row is the stored value); false tells that it is not there yet.
  bool clientAnswer = false;
  bool newReception = false;
  bool lockPriorCheckOut = false;

  // The engine's cashier window from now on: the form's context
  // registered, the checkout's counters and flags those of this state.
  void Install(TCashFormContext& aContext) {
    CurrentBillSession()->Context().RegisterCashForm(aContext, 0);
    CurrentBillSession()->Context().SetConsumeAutoID(&state.consumeAutoID);
    CurrentBillSession()->Context().SetIsPriorCheckOut(&state.FIsPriorCheckOut);
    CurrentBillSession()->Context().SetSplitReceiveID(&state.FSplitReceiveID);
  }

  TCashFormState& State() override { return state; }
  void RefreshCommandState() override {}
  void ResetGoodsInput() override { calls << QStringLiteral("ResetGoodsInput"); }
  void SetReceiveID(const QString& aReceiveID) override { calls << QStringLiteral("SetReceiveID(%1)").arg(aReceiveID); }
  void CloseWindow() override { calls << QStringLiteral("CloseWindow"); }

  int InputCheckOutPay(QString& oMemoGathering, QString& oMemoChange) override {
    calls << QStringLiteral("InputCheckOutPay");
    if (payAnswer != 1) return payAnswer;
    FillPayment(payType.isEmpty() ? checkout::Str(CurrentBillSession()->cdsCheckOut, QStringLiteral("F_TYPE")) : payType);
    oMemoGathering = paid;
    oMemoChange = change;
    return 1;
  }
  bool InputClient(bool aIsCheckOut, bool aIsVIPCard, int aShowType, bool aIsCheckOutRequestPassWord) override {
    calls << QStringLiteral("InputClient(%1,%2,%3,%4)").arg(aIsCheckOut).arg(aIsVIPCard).arg(aShowType).arg(aIsCheckOutRequestPassWord);
    return Card();
  }
  bool InputClientByQRCode(bool, bool, const QString& aClientID, bool) override {
    calls << QStringLiteral("InputClientByQRCode(%1)").arg(aClientID);
    return Card();
  }
  int InputMicroPay() override {
    calls << QStringLiteral("InputMicroPay");
    NotYet();
    return 0;
  }
  bool CheckExpenseCardLock() override { return true; }
  bool CheckPriorCheckOutLock() override { return !lockPriorCheckOut; }
  bool CheckNotStartIsFree() override { return true; }
  bool SaveReceiveAndConsume(bool aIsCheckOut, bool& ioIsAddReceive, bool, const QString&) override {
    calls << QStringLiteral("SaveReceiveAndConsume");
    ioIsAddReceive = newReception;
    return CurrentBillSession()->Cash().SaveReceive(aIsCheckOut) && CurrentBillSession()->Cash().SaveConsume(true, aIsCheckOut, false);
  }
  void SetGoodsGridEnabled(bool aEnabled) override { calls << QStringLiteral("Grid(%1)").arg(aEnabled); }
  void DisableCreditButton() override { calls << QStringLiteral("DisableCreditButton"); }
  void CheckClientBirthday(const QString&) override { calls << QStringLiteral("CheckClientBirthday"); }
  void ShowWaitEvaluation(const QString& aCheckOutID) override { calls << QStringLiteral("ShowWaitEvaluation(%1)").arg(aCheckOutID); }
  void HideWindow() override { calls << QStringLiteral("HideWindow"); }
  void ReloadRoomViews() override { calls << QStringLiteral("ReloadRoomViews"); }

  // One payment row of the amount due.
  static void FillPayment(const QString& aType) {
    TClientDataSet* pay = CurrentBillSession()->cdsCheckOutPay;
    pay->Close();
    if (pay->FieldDefs().Count() == 0) {
      pay->FieldDefs().Add(QStringLiteral("F_TYPE"), ftWideString, 50);
      pay->FieldDefs().Add(QStringLiteral("F_GATHERING"), ftCurrency, 0);
    }
    pay->CreateDataSet();
    pay->Append();
    pay->FieldByName(QStringLiteral("F_TYPE"))->SetAsString(aType);
    pay->FieldByName(QStringLiteral("F_GATHERING"))->SetAsCurrency(checkout::Money(CurrentBillSession()->cdsCheckOut, QStringLiteral("F_GATHERING")));
    pay->Post();
  }

 private:
  bool Card() {
    if (!clientAnswer) {
      NotYet();
      return false;
    }
    FillPayment(payType.isEmpty() ? QStringLiteral(u"储值卡") : payType);
    return true;
  }
  static void NotYet() { AppMessageBox(QStringLiteral(u"该功能暂未开放!"), AppCaption, MB::OK | MB::ICONINFORMATION); }
};
