// What the room boards need of the cashier window, which a module above the
// boards installs: open a bill (or a new one on a room or hand tag) and take
// the tile's bills to the checkout. Without it the commands tell the
// operator that the function is not available yet.
#pragma once
#include <QString>
#include <functional>

struct TRoomBoardCashier {
  // Opens bill aReceiveID, or without one a new bill on the room or tag.
  std::function<void(const QString& aReceiveID, const QString& aRoomID, const QString& aHandBrandID)> OpenCashForm;
  // Takes the bills to the checkout: 0 hand tag, 1 room.
  std::function<void(int aType, const QString& aValue, bool aIsElectronHandBrand)> CheckOut;
};

TRoomBoardCashier& RoomBoardCashier();
