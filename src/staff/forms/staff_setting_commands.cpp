/*
 * Registers four settings windows with the registry, each as a right number and an instance of one
 * shared template function that opens the window.
 */
#include "staff/forms/staff_setting_commands.h"

#include "foundation/module_registry.h"
#include "staff/forms/finger_print_zk_form.h"
#include "staff/forms/head_ship_mixed_forms.h"
#include "staff/forms/satisfy_card_forms.h"
#include "staff/forms/worker_room_form.h"

namespace {

// Builds a new form for each call and destroys it when exec returns, so nothing typed carries over
// to the next opening. TForm needs a constructor taking the owner.
template <class TForm>
void ShowSettingForm(QWidget* aOwner) {
  TForm form(aOwner);
  form.exec();
}

}  // namespace

void RegisterStaffSettingCommands(TModuleRegistry& aRegistry) {
  // Naming the instance suffices as a callback, since its signature already takes the owner.
  aRegistry.AddMenuCommand({QStringLiteral("mniHeadShipMixed")}, {181, QString(), ShowSettingForm<THeadShipMixedBrowseForm>});
  aRegistry.AddMenuCommand({QStringLiteral("mmiSatisfyCard")}, {181, QString(), ShowSettingForm<TSatisfyCardBrowseForm>});
  aRegistry.AddMenuCommand({QStringLiteral("N77")}, {11, QString(), ShowSettingForm<TWorkerRoomForm>});
  // The main window's "指纹授权" opens this one when the device setting is 1.
  aRegistry.AddMenuCommand({QStringLiteral("NFingerPrintZK")}, {277, QString(), ShowSettingForm<TFingerPrintZKForm>});
}
