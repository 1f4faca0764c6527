/*
 * Registers two menu commands, each with a callback that builds its window on the stack and runs
 * it modally, so the window is gone when the callback returns. The first window is maximized
 * before its loop starts.
 */
#include "storedvalue/expensecards/forms/expense_cards_module.h"

#include "foundation/module_registry.h"
#include "storedvalue/expensecards/forms/expense_card_manage_form.h"

void RegisterExpenseCardsModule(TModuleRegistry& aRegistry) {
  aRegistry.AddMenuCommand({QStringLiteral("mmiExpense")}, {0, QString(), [](QWidget* aOwner) {
                              TExpenseCardManageForm form(aOwner);
                              form.showMaximized();
                              form.exec();
                            }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiExpenseCardLog")}, {0, QString(), [](QWidget* aOwner) {
                              TExpenseCardLogForm form(aOwner);
                              form.exec();
                            }});
}
