#include "reception/reception_module.h"

#include "foundation/module_registry.h"
#include "reception/board_room_commands.h"
#include "reception/entry_statistic_form.h"
#include "reception/fast_invoice_form.h"
#include "reception/receive_browse_form.h"
#include "reception/worker_input_consume_form.h"

void RegisterReceptionModule(TModuleRegistry& aRegistry) {
  // One entry per menu item: the right it tests, and the window it opens.
  aRegistry.AddMenuCommand({QStringLiteral("mmiReceiveBrowse")}, {3, QString(), OpenReceiveBrowseForm});
  aRegistry.AddMenuCommand({QStringLiteral("mmiFastInvoice")}, {4, QString(), OpenFastInvoiceForm});
  aRegistry.AddMenuCommand({QStringLiteral("mmiWorkerInputConsume")}, {81, QString(), OpenWorkerInputConsumeForm});
  aRegistry.AddMenuCommand({QStringLiteral("pmmiEntryStatistic")}, {0, QString(), OpenEntryStatisticForm});
  // The main window's reminder label of the goods to be picked up.
  aRegistry.AddMenuCommand({QStringLiteral("lblReceive")}, {0, QString(), OpenPickUpBrowseForm});
  RegisterBoardRoomCommands(aRegistry);
}
