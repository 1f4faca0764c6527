// What the room boards need of the cashier window, a slot the cashier
// fills: open a bill (or a new one on a room or hand tag), take the tile's
// bills to the checkout, edit a bill's room, group and remark, and put a
// dropped technician on a bill. While it is empty the commands say
// "该功能暂未开放!".
#pragma once
#include <QString>
#include <functional>

#include "foundation/service_slot.h"

// A technician dropped on a room or hand tag: onto bill ReceiveID, or a new
// bill on the room or tag; the line is of goods GoodsID.
struct TBoardWorkerDispatch {
  QString ReceiveID, RoomID, HandBrandID, GoodsID, WorkerID, HeadShipID;
  bool IsNamed = false;
};

struct TRoomBoardCashier {
  // Opens bill aReceiveID, or without one a new bill on the room or tag.
  std::function<void(const QString& aReceiveID, const QString& aRoomID, const QString& aHandBrandID)> OpenCashForm;
  // Takes the bills to the checkout: 0 hand tag, 1 room.
  std::function<void(int aType, const QString& aValue, bool aIsElectronHandBrand)> CheckOut;
  // The receive edit (room, hand tag, persons, group) of the bill.
  std::function<void(const QString& aReceiveID)> ModifyReceive;
  // Adds the technician's line and saves the bill; the cashier window is
  // closed afterwards. False when the new bill could not be saved.
  std::function<bool(const TBoardWorkerDispatch& aDispatch)> DispatchWorker;
};
WEXO_SERVICE_SLOT(TRoomBoardCashier);
