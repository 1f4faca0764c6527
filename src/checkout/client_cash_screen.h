// The customer-facing second screen as the engine reaches it. Its window
// belongs to the cashier, which fills the slot; while no screen shows, the
// engine's steps for it do nothing.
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
  // Takes the pay QR code away.
  virtual void HideQRCode() {}
  // The notice line for three seconds (aText empty: the last text again).
  virtual void ShowAndHide(const QString& aText) { (void)aText; }
  // The birthday greeting in the ticker; empty clears it.
  virtual void CheckClientISBirthday(const QString& aText) { (void)aText; }
  // The bill lines shown or hidden.
  virtual void SetShowPriceList(bool aShow) { (void)aShow; }
  // The cashier's pay-order id that the screen's poll fills with the order
  // a member confirmed; null takes it back. It must outlive the hand-over.
  virtual void HandPayOrderID(QString* aPayOrderID) { (void)aPayOrderID; }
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
WEXO_SERVICE_SLOT(TClientCashScreenWindow);

// The screen that shows now; null while the slot is empty or nothing shows.
TClientCashScreen* ClientCashScreen();
