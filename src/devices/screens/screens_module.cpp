#include "devices/screens/screens_module.h"

#include "devices/screens/monitor_manager.h"
#include "devices/screens/monitors_setup_wmi_form.h"
#include "foundation/module_registry.h"
#include "foundation/system_parameter.h"
#include "monitors/forms/monitors_module.h"

void RegisterDeviceScreensModule(TModuleRegistry& aRegistry) {
  aRegistry.Fill<TMonitorManagerSetupWindow>().Show = [](QWidget* aOwner) {
    TMonitorsSetupWmiForm form(aOwner);
    form.exec();
  };
  aRegistry.AddJob(TMainFormPoint::OpenExtensionScreens, [](TMainFormContext& aContext) {
    if (ShopParameter.IsUseMonitorManager) ShowMonitorForms(aContext.Owner);
  });
}
