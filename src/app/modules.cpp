/*
 * Gathers the registration functions of the program's modules in one table and hands them to the
 * registry it is given; main calls it once, before RunWexoProgram.
 */
#include "app/modules.h"

#include <initializer_list>
#include <utility>

#include "admin/abnormal/abnormal_module.h"
#include "admin/admin_module.h"
#include "cards/forms/cards_module.h"
#include "admin/cal_syc_option_form.h"
#include "admin/scripts/cal_cyc_money_rule.h"
#include "admin/parameters/parameters_module.h"
#include "admin/roomdisplay/room_display_module.h"
#include "cashier/cashier_module.h"
#include "checkout/checkout_module.h"
#include "devices/forms/devices_module.h"
#include "devices/screens/screens_module.h"
#include "foundation/module_registry.h"
#include "goods/forms/goods_module.h"
#include "mainwindow/main_window_module.h"
#include "members/forms/members_module.h"
#include "online/forms/online_module.h"
#include "monitors/forms/monitors_module.h"
#include "reception/reception_module.h"
#include "reports/reports_module.h"
#include "roomboard/room_board_module.h"
#include "rotation/dispatch/rotation_dispatch_module.h"
#include "rotation/rotation_module.h"
#include "staff/forms/staff_module.h"
#include "storedvalue/expensecards/forms/band_hand_brand_module.h"
#include "storedvalue/forms/storedvalue_module.h"
#include "storedvalue/vouchers/forms/vouchers_module.h"
#include "storedvalue/expensecards/forms/expense_cards_module.h"

// To add a module, include its header above and add one pair of library name and function here. A
// name may occur more than once: "wexo_admin" and "wexo_storedvalue_expensecards_forms" each stand
// in two pairs, because each of these libraries has two registration functions. The name is
// therefore no unique key for an entry, and both pairs have to stay for all their windows to be
// registered.
void RegisterWexoModules(TModuleRegistry& aRegistry) {
  // One registration function per module (RegisterXxxModule), by the
  // module's library name, in any order: no module's entries depend on
  // another's.
  const std::initializer_list<std::pair<const char*, TModuleRegistration>> modules = {
      {"wexo_admin", RegisterAdminModule},
      {"wexo_cards_forms", RegisterCardsModule},
      {"wexo_admin", RegisterScriptWindows},
      {"wexo_admin_scripts", RegisterScriptHostModule},
      {"wexo_admin_parameters", RegisterAdminParametersModule},
      {"wexo_admin_roomdisplay", RegisterAdminRoomDisplayModule},
      {"wexo_admin_abnormal", RegisterAdminAbnormalModule},
      {"wexo_cashier", RegisterCashierModule},
      {"wexo_checkout", RegisterCheckoutModule},
      {"wexo_devices_forms", RegisterDevicesModule},
      {"wexo_goods_forms", RegisterGoodsModule},
      {"wexo_devices_screens", RegisterDeviceScreensModule},
      {"wexo_mainwindow", RegisterMainWindowModule},
      {"wexo_members_forms", RegisterMembersModule},
      {"wexo_online_forms", RegisterOnlineModule},
      {"wexo_monitors_forms", RegisterMonitorsModule},
      {"wexo_reception", RegisterReceptionModule},
      {"wexo_reports", RegisterReportsModule},
      {"wexo_roomboard", RegisterRoomBoardModule},
      {"wexo_rotation", RegisterRotationModule},
      {"wexo_rotation_dispatch", RegisterRotationDispatchModule},
      {"wexo_staff_forms", RegisterStaffModule},
      {"wexo_storedvalue_forms", RegisterStoredValueModule},
      {"wexo_storedvalue_vouchers_forms", RegisterVouchersModule},
      {"wexo_storedvalue_expensecards_forms", RegisterExpenseCardsModule},
      {"wexo_storedvalue_expensecards_forms", RegisterHandTagWindows},
  };
  // Registers in the order of the table. The functions are passed on, not called here; when they
  // run is up to the registry. The names are plain ASCII literals, which fromLatin1 converts
  // without loss, and the table's array lives as long as the local variable, so the references in
  // the loop stay valid.
  for (const auto& [name, registration] : modules) aRegistry.Register(QString::fromLatin1(name), registration);
}
