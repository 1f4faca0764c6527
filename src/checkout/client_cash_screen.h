// The customer-facing second screen as the engine reaches it. The window
// installs itself while it exists and shows, and takes itself away again;
// without one, the engine's steps for it do nothing.
#pragma once
#include <QString>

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

TClientCashScreen* ClientCashScreen();
void SetClientCashScreen(TClientCashScreen* aScreen);
