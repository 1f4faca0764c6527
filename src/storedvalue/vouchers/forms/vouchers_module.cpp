#include "storedvalue/vouchers/forms/vouchers_module.h"

#include <QApplication>

#include "cashier/input_check_out_rules.h"
#include "foundation/module_registry.h"
#include "storedvalue/vouchers/forms/input_ticket_form.h"
#include "storedvalue/vouchers/forms/ticket_browse_form.h"

void RegisterVouchersModule(TModuleRegistry& aRegistry) {
  // The payment entry's, the card dialog's and the mobile-pay windows' 券.
  // The voucher list: as designed, the vouchers issued, the vouchers used.
  aRegistry.AddMenuCommand({QStringLiteral("pmiTicketBrowseFrm"), QStringLiteral("pmiTicket")},
                           {145, QString(), [](QWidget* aOwner) { ShowTicketBrowseForm(aOwner, true, false); }});
  aRegistry.AddMenuCommand({QStringLiteral("pmiOneDaySendTicket"), QStringLiteral("pmiOneDaysSendTicket")},
                           {145, QString(), [](QWidget* aOwner) { ShowTicketBrowseForm(aOwner, true, false); }});
  aRegistry.AddMenuCommand({QStringLiteral("pmiOneDayTicket"), QStringLiteral("pmiOneDaysCheckoutTicket")},
                           {145, QString(), [](QWidget* aOwner) { ShowTicketBrowseForm(aOwner, false, true); }});
  aRegistry.Fill<TTicketWindow>().Show = [] { ExecInputTicketForm(QApplication::activeWindow()); };
}
