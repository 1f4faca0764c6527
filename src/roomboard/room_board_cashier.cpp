/*
 * Keeps one shared slot object, built on the first call.
 */
#include "roomboard/room_board_cashier.h"

TRoomBoardCashier& RoomBoardCashier() {
  static TRoomBoardCashier cashier;
  return cashier;
}
