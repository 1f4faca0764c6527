// The screens the extension-screen manager opens: a screen by its window
// class name, caption, size and display, owned by aOwner; null when the class
// is not the opener's. The wall screens ("TRoomStateForMonitorForm",
// "TTeaStateForMonitorForm") are the wall-screen module's, the customer's
// checkout screen ("TClientCashForm") the cashier's.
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

struct TCheckoutScreenOpener {
  std::function<QWidget*(const QString& aClassName, const QString& aCaption, QSize aSize, int aDisplay, QWidget* aOwner)>
      Open;
};
WEXO_SERVICE_SLOT(TCheckoutScreenOpener);
