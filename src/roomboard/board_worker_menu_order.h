// The order of the worker menu pmWorkerQueue: each top-level item carries
// an order key (the action property WorkerMenuOrderKey); items whose key is
// not set take the board's own order of its item names; items the order
// does not know follow, as they were added.
#pragma once
#include <QString>

class QAction;
class QMenu;

inline constexpr const char* WorkerMenuOrderKey = "WorkerMenuOrder";

// The key of an item of the board's own order by its object name; -1 for
// a name it does not hold.
int WorkerMenuOrderOf(const QString& aObjectName);
// Sets the key of an item added from outside the board.
void SetWorkerMenuOrder(QAction* aItem, int aKey);
// Puts the menu's top-level items in the order of their keys.
void ArrangeWorkerMenu(QMenu* aMenu);
