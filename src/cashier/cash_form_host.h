// TCashFormHost: what the cashier's business classes (the checkout
// pipeline, the save and line commands, the payment commands) need of the
// cashier window: its openers of dialogs and the few things only a window
// can do. TCashForm implements it; tests use a scripted host.
#pragma once
#include <QString>

struct TCashFormState;
class TInputCheckOutRules;
class TClientDataSet;

class TCashFormHost {
 public:
  virtual ~TCashFormHost() = default;

  // --- the window (TCashForm) ---
  virtual TCashFormState& State() = 0;
  // The enabled state of the commands after a change of the bill.
  virtual void RefreshCommandState() = 0;
  // Focus and filter of the goods input of the active page.
  virtual void ResetGoodsInput() = 0;
  // Loads the bill through the ReceiveID setter (empty: a new bill).
  virtual void SetReceiveID(const QString& aReceiveID) = 0;
  // Closes the window (cbCloseAfterSave and the like).
  virtual void CloseWindow() = 0;

  // --- the checkout pipeline ---

  // --- saving and line commands ---

  // --- payment commands and dialogs ---
  // Runs the checkout pipeline (SaveCheckOut) with the pay type.
  virtual void RunSaveCheckOut(const QString& aPayType) = 0;
  // SaveReceiveAndConsume outside a checkout; true when saved.
  virtual bool RunSaveReceiveAndConsume() = 0;
  // Enables or disables a control of the window by its object name.
  virtual void SetControlEnabled(const QString& aName, bool aEnabled) = 0;
  // Shows (with its text) or hides the prior-checkout panel pnlPriorShowMsg.
  virtual void ShowPriorPanel(bool aShow, const QString& aText) = 0;
  // The panel's 打印 box (cbPrintExpenceCard): shown or hidden; ticked.
  virtual void SetPrintExpenseCardVisible(bool aVisible) = 0;
  virtual bool IsPrintExpenseCardChecked() = 0;
  // The coupon column of the bill grid read only or editable.
  virtual void SetTicketColumnReadOnly(bool aReadOnly) = 0;
  // Shows the payment entry TInputCheckOuTForm over the rules, modally; its
  // modal result.
  virtual int ShowInputCheckOutForm(TInputCheckOutRules& aRules) = 0;
  // TInputReceiveForm modally with InputType 2 (取单) or 3 (修改).
  virtual void ShowInputReceiveForm(int aInputType) = 0;
  // TInputReceiveForm with InputType 1 (并单结帐) modally: aKind the preset
  // search kind (-1 none), aValue put in and merged at once when not empty,
  // aUseHandBrand sets IsUseHandBrand of window and dialog.
  virtual void ShowMergeForm(int aKind, const QString& aValue, bool aUseHandBrand) = 0;
  // TPrePayForm modally for the bill.
  virtual void ShowPrePayForm(const QString& aReceiveID) = 0;
  // The room board (房态查询), created when missing.
  virtual void ShowRoomStateBoard() = 0;
  // The unpaid-bills window (未结账单), created when missing.
  virtual void ShowReceiveBrowse() = 0;
  // Reloads the unpaid-bills window when it is open.
  virtual void RefreshReceiveBrowse() = 0;
  // Whether a room board is open: the filter board (aWithFilter) or the
  // plain one; the plain one reloads (LoadDataSource).
  virtual bool IsRoomBoardOpen(bool aWithFilter) = 0;
  virtual void ReloadRoomBoard() = 0;
  // The window's stopped-clock lines (cdsConsumeStop), or null.
  virtual TClientDataSet* ConsumeStop() = 0;
  // The birthday mark for the member (CheckClientBirthday; empty hides it).
  virtual void CheckClientBirthday(const QString& aClientID) = 0;
  // Hides the window (before a board reload when it closes after a save).
  virtual void HideWindow() = 0;
};
