#include "storedvalue/vouchers/forms/vouchers_module.h"

#include <QApplication>

#include "cashier/input_check_out_rules.h"
#include "foundation/module_registry.h"
#include "storedvalue/vouchers/forms/input_ticket_form.h"

void RegisterVouchersModule(TModuleRegistry& aRegistry) {
  // The payment entry's, the card dialog's and the mobile-pay windows' 券.
  aRegistry.Fill<TTicketWindow>().Show = [] { ExecInputTicketForm(QApplication::activeWindow()); };
}
