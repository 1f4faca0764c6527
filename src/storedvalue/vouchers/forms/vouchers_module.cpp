/*
 * Connects the voucher windows to the rest of the program through the module registry. Menu item
 * names are tied to commands that open a window, and two window hooks are filled so that other
 * modules can open voucher dialogs without including their forms. Nothing is opened here; the
 * stored functions run when a command or hook is used.
 */
#include "storedvalue/vouchers/forms/vouchers_module.h"

#include <QApplication>

#include "checkout/input_check_out_rules.h"
#include "foundation/module_registry.h"
#include "storedvalue/expense_card_windows.h"
#include "storedvalue/vouchers/forms/input_ticket_form.h"
#include "storedvalue/vouchers/forms/package_ticket_forms.h"
#include "storedvalue/vouchers/forms/ticket_browse_form.h"
#include "storedvalue/vouchers/forms/ticket_type_forms.h"

void RegisterVouchersModule(TModuleRegistry& aRegistry) {
  // The payment entry's, the card dialog's and the mobile-pay windows' 券.
  // The voucher list: as designed, the vouchers issued, the vouchers used.
  aRegistry.AddMenuCommand({QStringLiteral("pmiTicketBrowseFrm"), QStringLiteral("pmiTicket")},
                           {145, QString(), [](QWidget* aOwner) { ShowTicketBrowseForm(aOwner, true, false); }});
  // Same flags as the entry above, so both commands open the list in the same way; the next entry
  // swaps them.
  aRegistry.AddMenuCommand({QStringLiteral("pmiOneDaySendTicket"), QStringLiteral("pmiOneDaysSendTicket")},
                           {145, QString(), [](QWidget* aOwner) { ShowTicketBrowseForm(aOwner, true, false); }});
  aRegistry.AddMenuCommand({QStringLiteral("pmiOneDayTicket"), QStringLiteral("pmiOneDaysCheckoutTicket")},
                           {145, QString(), [](QWidget* aOwner) { ShowTicketBrowseForm(aOwner, false, true); }});
  // Takes just the owner, so the function is passed directly; the list above needs lambdas to fix
  // its two flags.
  aRegistry.AddMenuCommand({QStringLiteral("pmmiTicketType")}, {145, QString(), ShowTicketTypeBrowseForm});
  aRegistry.AddMenuCommand({QStringLiteral("pmPackageTicket")}, {0, QString(), ShowPackageTicketBrowseForm});
  aRegistry.AddMenuCommand({QStringLiteral("pmpackageTicketSend")}, {0, QString(), ShowPackageTicketIssuingForm});
  // The consumption card manager's "套票发放浏览".
  aRegistry.Fill<TPackageTicketIssuingWindow>().Show = ShowPackageTicketIssuingForm;
  // The hook receives a bill but no owner, so the parent is whichever window is active when the
  // dialog opens, not at registration.
  aRegistry.Fill<TTicketWindow>().Show = [](TBillSession& aBill) { ExecInputTicketForm(aBill, QApplication::activeWindow()); };
}
