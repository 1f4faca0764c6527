#include "roomboard/room_board_module.h"

#include "devices/forms/rfid_log_form.h"
#include "foundation/module_registry.h"
#include "foundation/shared/lock_form.h"
#include "roomboard/room_board_form.h"
#include "roomboard/room_devices.h"
#include "roomboard/room_remind_jobs.h"
#include "roomboard/room_state_form.h"
#include "roomboard/room_state_with_filter_form.h"

void RegisterRoomBoardModule(TModuleRegistry& aRegistry) {
  TMenuCommand board;
  board.Right = 27;
  board.Open = [](QWidget* aOwner) { OpenRoomStateBoard(aOwner, true); };
  aRegistry.AddMenuCommand({QStringLiteral("mmiRoomState")}, board);
  // 手牌发牌/回收 of the filter board's room menu.
  aRegistry.AddMenuCommand({QStringLiteral("pmmiHandBrandActivate")}, {0, QString(), [](QWidget* aOwner) {
                             if (auto* f = qobject_cast<TRoomStateWithFilterForm*>(aOwner)) f->OpenHandBrandActivate();
                           }});
  // The shop's parameters open boards of one class only.
  aRegistry.Fill<TLockScreenRoomBoard>().OpenBoard = []() -> QWidget* {
    if (RoomStateWithFilterForm) return RoomStateWithFilterForm;
    return RoomStateForm;
  };
  aRegistry.Fill<TSmartProgramControl>(SystemSmartProgramControl());
  aRegistry.Fill<TRoomBoardTagTrail>().Open = OpenRFIDLog;
  // The background service's room jobs, on its schedule.
  aRegistry.AddBackgroundJob(
      {QStringLiteral(u"自动超时发送（茶水/呼叫）"), 0, 0, nullptr, nullptr, &roomboard::RunSendXunling});
  aRegistry.AddBackgroundJob({QStringLiteral(u"自动提醒"), 0, 0, nullptr, nullptr, &roomboard::RunAutoRemind});
}
