// The wall screens the extension-screen manager opens: a screen by its
// window class name ("TRoomStateForMonitorForm", "TTeaStateForMonitorForm"),
// caption, size and display, owned by aOwner. The wall-screen module fills
// the slot; null when the class is not a wall screen.
#pragma once
#include <QSize>
#include <QString>
#include <functional>

#include "foundation/service_slot.h"

class QWidget;

struct TWallScreenOpener {
  std::function<QWidget*(const QString& aClassName, const QString& aCaption, QSize aSize, int aDisplay, QWidget* aOwner)>
      Open;
};
WEXO_SERVICE_SLOT(TWallScreenOpener);
