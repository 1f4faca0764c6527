// The delete of an open bill from the open-bill browser, without its
// window: the refusals, the question, the one server call that deletes the
// bill with its reservations released, its delete action, its change-log
// row and, when stock is taken out at entry, its stock given back, and the
// state updates of room, hand tag and technicians after it.
#pragma once
#include <QString>

#include "platform/currency.h"

class TClientDataSet;

struct TOpenBillToDelete {
  QString ReceiveID, RoomID, HandBrandID, CheckoutID, PriorCheckoutID, ShopID;
  QString RoomShowID;          // empty when the room is not in the room list
  Currency LinesSum;           // Σ F_PRICE × F_AMOUNT of its lines
  bool OpenView = true;        // the browser shows open bills
  TClientDataSet* Lines = nullptr;  // the browser's lines (right 223)
};

class TOpenBillDeletion {
 public:
  enum class TResult { Refused, Cancelled, Failed, Deleted };
  // Every message goes through the message box; the question asks Yes/No.
  static TResult Run(const TOpenBillToDelete& aBill);
  // After a bill's delete: the states of its room and hand tag (each
  // quoted, '' for none) made anew on the server, the smart room told; a
  // failed update is told.
  static void FreeRoomAndTag(const QString& aRoom, const QString& aTag);
};
