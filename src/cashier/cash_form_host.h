// TCashFormHost: what the cashier's business classes (the checkout
// pipeline, the save and line commands, the payment commands) need of the
// cashier window: its openers of dialogs and the few things only a window
// can do. TCashForm implements it; tests use a scripted host.
#pragma once
#include <QString>

struct TCashFormState;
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
};
