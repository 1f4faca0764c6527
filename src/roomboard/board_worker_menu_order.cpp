#include "roomboard/board_worker_menu_order.h"

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <vector>

namespace {

// The items in the order of the worker menu: display modes and the queue
// window; states, pause, shifts; out and leave; duty; turns; clocks; calls
// and windows; the room device program.
const char* const WorkerMenuItemOrder[] = {
    "pmmiWorkerQueueShowType", "pmiWorkerQueue",
    "pmmiSuspend", "pmmiStop", "pmmiOverTime", "pmiStopAutoDDispatch", "pmmiTurnShcedule",
    "pmmOut", "pmmiCLeave", "pmmiUnLeave", "pmmiLeaveManageer",
    "pmmiOnDuty",
    "pmiPunish", "pmiHortative", "pmiPriorClock", "pmiCannelPriorClock", "pmiTurnTimeToZero",
    "pmiTurnTimeToZeroByHeadShip",
    "pmiWorker", "pmiWorkerFree", "pmiEndStopClock", "pmiSpeak",
    "pmiHasten", "pmiCallWorker", "pmiWarning", "pmiCallMemberByPlateNumber", "pmmiSatisfyCardPrint",
    "mmiDestineWorker", "pmmiWorkerQueueDetail", "pmmiClockByDate", "mmiWorkerQueueonTimeLog",
    "pmmiFilterRoomByWorkerID",
    "pmiRestartSmartMenu",
};

constexpr int KeyStep = 10;
// After every known item.
constexpr int UnknownKey = 100000;

int KeyOf(const QAction* a) {
  bool ok = false;
  const int set = a->property(WorkerMenuOrderKey).toInt(&ok);
  if (ok) return set;
  // A submenu's item goes by the submenu's name when it has none itself.
  const QString name = a->objectName().isEmpty() && a->menu() ? a->menu()->objectName() : a->objectName();
  const int own = WorkerMenuOrderOf(name);
  return own >= 0 ? own : UnknownKey;
}

}  // namespace

int WorkerMenuOrderOf(const QString& aObjectName) {
  int i = 0;
  for (const char* name : WorkerMenuItemOrder) {
    if (aObjectName == QLatin1String(name)) return (i + 1) * KeyStep;
    ++i;
  }
  return -1;
}

void SetWorkerMenuOrder(QAction* aItem, int aKey) {
  if (aItem) aItem->setProperty(WorkerMenuOrderKey, aKey);
}

void ArrangeWorkerMenu(QMenu* aMenu) {
  if (!aMenu) return;
  const QList<QAction*> now = aMenu->actions();
  std::vector<QAction*> sorted(now.begin(), now.end());
  std::stable_sort(sorted.begin(), sorted.end(), [](QAction* a, QAction* b) { return KeyOf(a) < KeyOf(b); });
  if (std::equal(sorted.begin(), sorted.end(), now.begin())) return;
  for (QAction* a : sorted) aMenu->removeAction(a);
  for (QAction* a : sorted) aMenu->addAction(a);
}
