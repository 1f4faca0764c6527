/*
 * Keeps one installed cashier link for the whole program and falls back to a built-in refusing
 * link, so callers get a usable reference without testing for null.
 */
#include "reception/cash_form_link.h"

#include "foundation/app_message_box.h"
#include "foundation/module_registry.h"

namespace {

class TNoCashForm final : public TCashFormLink {
 public:
  bool AppendAndSaveReceive(const QString&, const QString&, const QString&, QString&, const QString&) override {
    Refuse();
    return false;
  }
  void ShowReceive(const QString&, bool) override { Refuse(); }
  void AddToCheckOut(int, const QString&, bool) override { Refuse(); }

 private:
  static void Refuse() { AppMessageBox(NotAvailableText, AppCaption, MB::ICONINFORMATION); }
};

TNoCashForm NoCashForm;
TCashFormLink* Installed = nullptr;

}  // namespace

TCashFormLink& CashFormLink() { return Installed ? *Installed : NoCashForm; }

// The link is stored but not owned: it must outlive its installation, and passing the returned
// pointer back reinstates the previous one.
TCashFormLink* SetCashFormLink(TCashFormLink* aLink) {
  TCashFormLink* old = Installed;
  Installed = aLink;
  return old;
}
