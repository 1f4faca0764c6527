#include "app/modules.h"

#include <initializer_list>

#include "cashier/cashier_module.h"
#include "checkout/checkout_module.h"
#include "foundation/module_registry.h"
#include "reception/reception_module.h"
#include "roomboard/room_board_module.h"
#include "rotation/dispatch/rotation_dispatch_module.h"
#include "rotation/rotation_module.h"

void RegisterWexoModules(TModuleRegistry& aRegistry) {
  // One registration function per module (RegisterXxxModule), in any order:
  // no module's entries depend on another's.
  const std::initializer_list<TModuleRegistration> modules = {
      RegisterCashierModule,
      RegisterCheckoutModule,
      RegisterReceptionModule,
      RegisterRoomBoardModule,
      RegisterRotationModule,
      RegisterRotationDispatchModule,
  };
  for (TModuleRegistration registration : modules) registration(aRegistry);
}
