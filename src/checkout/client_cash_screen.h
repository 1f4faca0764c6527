// The customer-facing second screen as the engine reaches it. Its window
// belongs to the online services, which fill the slot; while no screen
// shows, the engine's steps for it do nothing.
#pragma once
#include <QString>
#include <functional>

#include "foundation/service_slot.h"

class QImage;

class TClientCashScreen {
 public:
  virtual ~TClientCashScreen() = default;
  // Shows a pay QR code: the bitmap when it holds a picture, else the
  // picture file.
  virtual void ShowQRCode(const QImage& aBitmap, const QString& aPngFilePath) = 0;
  // The pay order the screen's code stands for; the bill finder clears it
  // when it starts merging bills.
  virtual void SetPayOrderID(const QString& aPayOrderID) { (void)aPayOrderID; }
  // Asks the guest to rate checkout aCheckOutID; an empty id ends it.
  virtual void SetCheckOutID(const QString& aCheckOutID) { (void)aCheckOutID; }
};

struct TClientCashScreenWindow {
  // The screen while it shows, null otherwise.
  std::function<TClientCashScreen*()> Current;
};
WEXO_LATER_SERVICE_SLOT(TClientCashScreenWindow, "online services");

// The screen that shows now; null while the slot is empty or nothing shows.
TClientCashScreen* ClientCashScreen();
