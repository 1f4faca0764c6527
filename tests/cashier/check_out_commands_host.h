// TPayCommandsHost: a scripted cashier window for the checkout and payment
// commands: it records what the commands ask of the window, and answers
// the pipeline, the saves and the payment entry as the test scripts them.
#pragma once
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

#include "checkout/cash_form_host.h"
#include "tests/cashier/quiet_cash_form_host.h"
#include "checkout/cash_form_state.h"
#include "checkout/input_check_out_rules.h"
#include "cashier/cash_check_out_commands.h"

// Commands read and write the window's state straight in Form, while their window calls either
// append to Calls or overwrite a plain field. Setters such as SetControlEnabled and ShowPriorPanel
// leave no entry in Calls, so a test that compares the whole list must check them through their
// fields.
class TPayCommandsHost : public TQuietCashFormHost {
 public:
  TCashFormState Form;
  QStringList Calls;                 // what the commands asked, in order
  QMap<QString, bool> Enabled;       // controls by name, enabled unless set
  // Filled by TRecordedCheckOutCommands::SaveCheckOut alone. It is a copy, so controls switched
  // after the checkout do not alter it, and a second checkout replaces it.
  QMap<QString, bool> EnabledDuringCheckOut;  // the states seen by the pipeline
  bool SaveAnswer = true;
  std::function<int(TInputCheckOutRules&)> InputCheckOutAnswer;  // the dialog's part
  bool PanelShown = false;
  QString PanelText;
  bool TicketColumnReadOnly = false;
  bool PrintExpenseCardVisible = false;

  TCashFormState& State() override { return Form; }
  void RefreshCommandState() override { Calls << QStringLiteral("RefreshCommandState"); }
  void ResetGoodsInput() override { Calls << QStringLiteral("ResetGoodsInput"); }
  void SetReceiveID(const QString& aReceiveID) override { Calls << QStringLiteral("SetReceiveID:") + aReceiveID; }
  void CloseWindow() override { Calls << QStringLiteral("CloseWindow"); }

  // The call is recorded before the answer is given, so a save scripted to fail with SaveAnswer =
  // false still shows in Calls.
  bool RunSaveReceiveAndConsume() override {
    Calls << QStringLiteral("SaveReceiveAndConsume");
    return SaveAnswer;
  }
  void SetControlEnabled(const QString& aName, bool aEnabled) override { Enabled[aName] = aEnabled; }
  void ShowPriorPanel(bool aShow, const QString& aText) override {
    PanelShown = aShow;
    PanelText = aText;
  }
  void SetPrintExpenseCardVisible(bool aVisible) override { PrintExpenseCardVisible = aVisible; }
  bool IsPrintExpenseCardChecked() override { return false; }
  void SetTicketColumnReadOnly(bool aReadOnly) override { TicketColumnReadOnly = aReadOnly; }
  int ShowInputCheckOutForm(TInputCheckOutRules& aRules) override {
    Calls << QStringLiteral("ShowInputCheckOutForm:") + aRules.PayType;
    // Without a script the dialog counts as closed; calling an empty std::function would throw
    // instead.
    return InputCheckOutAnswer ? InputCheckOutAnswer(aRules) : InputCheckOutClose;
  }
  void ShowInputReceiveForm(int aInputType) override {
    Calls << QStringLiteral("ShowInputReceiveForm:") + QString::number(aInputType);
  }
  void ShowMergeForm(int aKind, const QString& aValue, bool aUseHandBrand) override {
    // The bool is written as a number: kind 2, value A7 and true give "ShowMergeForm:2:A7:1".
    Calls << QStringLiteral("ShowMergeForm:%1:%2:%3").arg(aKind).arg(aValue).arg(aUseHandBrand);
  }
  void ShowPrePayForm(const QString& aReceiveID) override { Calls << QStringLiteral("ShowPrePayForm:") + aReceiveID; }
  void ShowRoomStateBoard() override { Calls << QStringLiteral("ShowRoomStateBoard"); }
  void ShowReceiveBrowse() override { Calls << QStringLiteral("ShowReceiveBrowse"); }
  void RefreshReceiveBrowse() override { Calls << QStringLiteral("RefreshReceiveBrowse"); }
  bool IsRoomBoardOpen(bool) override { return false; }
  void ReloadRoomBoard() override { Calls << QStringLiteral("ReloadRoomBoard"); }
  void HideWindow() override { Calls << QStringLiteral("HideWindow"); }
  TClientDataSet* ConsumeStop() override { return nullptr; }
  void CheckClientBirthday(const QString& aClientID) override { Calls << QStringLiteral("CheckClientBirthday:") + aClientID; }

  // A name no command has touched, or a misspelt one, also reads as enabled, so only false proves
  // that a command switched the control. value() does not insert the name into the map.
  bool IsEnabled(const QString& aName) const { return Enabled.value(aName, true); }
};

// The checkout commands with the checkout recorded in the host, not run.
class TRecordedCheckOutCommands : public TCashCheckOutCommands {
 public:
  // The base class and FRecorder refer to the same host. FRecorder keeps the concrete type because
  // Calls and Enabled belong to the test class; the host must outlive the commands.
  TRecordedCheckOutCommands(TPayCommandsHost& aHost, TBillSession& aBill)
      : TCashCheckOutCommands(aHost, aBill), FRecorder(aHost) {}

 protected:
  // Returning false tells the calling command that no checkout took place, so nothing that depends
  // on a stored one may be expected in these tests.
  bool SaveCheckOut(const QString& aPayType) override {
    FRecorder.Calls << QStringLiteral("SaveCheckOut:") + aPayType;
    FRecorder.EnabledDuringCheckOut = FRecorder.Enabled;
    return false;
  }

 private:
  TPayCommandsHost& FRecorder;
};
