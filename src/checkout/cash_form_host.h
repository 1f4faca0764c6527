// TCashFormHost: what the cashier's business classes (the checkout
// pipeline, the save and line commands, the payment commands) need of the
// cashier window: its openers of dialogs and the few things only a window
// can do. TCashForm implements it; tests use a scripted host. The payment
// itself is asked through TCheckOutPaymentHost.
#pragma once
#include <QString>

class TBillSession;
struct TCashFormState;
class TInputCheckOutRules;

class TClientDataSet;

class TCashFormHost {
 public:
  virtual ~TCashFormHost() = default;

  // --- the window (TCashForm) ---
  // The open bill the window shows.
  virtual TBillSession& Session() const = 0;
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
  // A checkout of pay type aPayType begins (the camera's trail).
  virtual void CheckOutBegins(const QString& aPayType) = 0;
  // The checkout ended: stored as aCheckOutID, or not (aStored false); the
  // window shows the bill and the continue box as they now are.
  virtual void CheckOutEnded(bool aStored, const QString& aCheckOutID) = 0;
  // The member of the bill was entered or changed (the member's labels).
  virtual void MemberEntered() = 0;
  // The not-started items question before a checkout; false stops it.
  virtual bool CheckNotStartIsFree() = 0;
  // Saves receptions and consumption as the save button does; sets
  // ioIsAddReceive when the reception row was new. False when refused.
  virtual bool SaveReceiveAndConsume(bool aIsCheckOut, bool& ioIsAddReceive, bool aIsNotCalLeast,
                                     const QString& aStartTime) = 0;
  // The goods grid of the active page enabled or disabled.
  virtual void SetGoodsGridEnabled(bool aEnabled) = 0;
  // The credit button (挂账) disabled after a group was merged for credit.
  virtual void DisableCreditButton() = 0;
  // Merges the open bills of group aJoinID into the checkout (并单结帐).
  virtual void AddGroupToCheckOut(const QString& aJoinID) = 0;
  // The member's birthday notice (an empty id: the bill's member).
  virtual void CheckClientBirthday(const QString& aClientID) = 0;
  // The evaluation-wait window for the checkout, created when none shows.
  virtual void ShowWaitEvaluation(const QString& aCheckOutID) = 0;
  // Hides the window after a checkout (closed afterwards).
  virtual void HideWindow() = 0;
  // The open room board and open-bill list reload.
  virtual void ReloadRoomViews() = 0;

  // --- saving and line commands ---
  // The window's stop records of the bill's lines (cdsConsumeStop).
  virtual TClientDataSet* ConsumeStop() = 0;
  // The reception chooser (TInputReceiveForm, input type 3) with this caption, modally.
  virtual void InputReceiveNumber(const QString& aCaption) = 0;
  // True while the goods page (消费项目, tsGoods) is the page shown.
  virtual bool IsGoodsPageShown() = 0;
  // Focuses the search edit of the page shown (edtGoodsID or edtTimeGoodsID) when enabled.
  virtual void FocusGoodsEdit() = 0;
  // The technician entry of the current line (InputConsumeWorker).
  virtual void InputConsumeWorker(bool aIsCloseAfterPost) = 0;
  // An add-clock line after the current line (AppendAddClockConsume).
  virtual void AppendAddClockConsume() = 0;
  // Shows the start-time panel: its date label, the time edit's text, 昨天 unticked.
  virtual void ShowStartTimePanel(const QString& aDateLabel, const QString& aTime) = 0;
  // TEditConsumeForm on the current line (ExecEditConsumeForm); true when posted.
  virtual bool EditConsume(bool aIsPrice) = 0;
  // TNotStartIsFreeEdiTForm over the list (ExecNotStartIsFreeEditForm); true on OK.
  virtual bool NotStartIsFree(TClientDataSet& aList) = 0;

  // --- payment commands and dialogs ---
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
};
