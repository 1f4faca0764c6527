#include "devices/forms/devices_module.h"

#include "devices/forms/door_lock_rooms_form.h"
#include "foundation/module_registry.h"

void RegisterDevicesModule(TModuleRegistry& aRegistry) {
  aRegistry.AddMenuCommand({QStringLiteral("mmiDoorLock")}, {27, QString(), [](QWidget* aOwner) {
                                                               TBangWeiFangHaoDuiYingForm form(aOwner);
                                                               form.exec();
                                                             }});
}
