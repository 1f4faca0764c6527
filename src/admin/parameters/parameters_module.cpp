/*
 * Hooks the parameter dialogs into the module registry as callbacks for a window, a menu item, a
 * button and a main form job. Registering opens nothing; when a callback runs, it builds its form
 * on the stack and stays in exec until the user closes it.
 */
#include "admin/parameters/parameters_module.h"

#include "admin/goods_scheme_forms.h"
#include "admin/parameters/consumptive_gift_form.h"
#include "admin/parameters/system_parameter_form.h"
#include "foundation/module_registry.h"
#include "foundation/background_service_options.h"

void RegisterAdminParametersModule(TModuleRegistry& aRegistry) {
  aRegistry.Fill<TConsumptiveGiftWindow>().Show = [](QWidget* aOwner) {
    TConsumptiveGiftForm form(aOwner);
    form.exec();
  };
  aRegistry.AddMenuCommand({QStringLiteral("mmiSystemParameterEdit")}, {20, QString(), [](QWidget* aOwner) {
                             TSystemParameterEdiTForm form(aOwner);
                             form.exec();
                           }});
  // The background service window tests right 20 itself.
  aRegistry.AddButtonCommand(BackgroundServiceSetupCommand, {0, QString(), [](QWidget* aOwner) {
                               TSystemParameterEdiTForm form(aOwner);
                               // Must be set before exec, because the form reads it in showEvent
                               // to open on the background service tab.
                               form.FBackgroundSetup = true;
                               form.exec();
                             }});
  aRegistry.AddJob(TMainFormPoint::OpenLocalParameterDialog,
                   [](TMainFormContext& aContext) { OpenLocalParameterDialog(aContext.Owner); });
}
