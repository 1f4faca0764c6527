// TCashFormHost: what the cashier's business classes (the checkout
// pipeline, the save and line commands, the payment commands) need of the
// cashier window: its openers of dialogs and the few things only a window
// can do. TCashForm implements it; tests use a scripted host.
#pragma once
#include <QString>

struct TCashFormState;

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
};
