/*
 * Keeps expense_card_manage_form.cpp free of the two dialogs' headers: the manager finds a slot by
 * its type and calls the Show set here with itself as owner.
 */
#include "storedvalue/expensecards/forms/band_hand_brand_module.h"

#include "foundation/module_registry.h"
#include "storedvalue/expense_card_windows.h"
#include "storedvalue/expensecards/forms/band_hand_brand_form.h"
#include "storedvalue/expensecards/forms/fast_consume_form.h"

void RegisterHandTagWindows(TModuleRegistry& aRegistry) {
  aRegistry.Fill<TBandHandBrandWindow>().Show = [](QWidget* aOwner) { ShowBandHandBrandForm(aOwner); };
  aRegistry.Fill<TFastConsumeWindow>().Show = [](QWidget* aOwner) { ShowFastConsumeForm(aOwner); };
}
