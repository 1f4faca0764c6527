// TSharedMemoryDataRule: the groups of loads of the shared dataset modules
// (CdsDSSM, BaseDSSM and the speak option's lists) that the base-data
// download runs and that windows repeat after they changed master data.
// Every per-shop read passes CurrentShopID; the empty shop id reads every
// shop. Each operation reads its whole group first and replaces the
// targets' data only when every read succeeded: a failing read raises and
// leaves the group's datasets as they were.
#pragma once
#include "platform/variant.h"

class TSharedMemoryDataRule {
 public:
  TSharedMemoryDataRule() = delete;

  static void PushBaseToMemoryData();
  static void PushCardType();
  static void PushGoodsToMemoryData();
  static void PushHandBrandToMemoryData();
  static void PushRoomToMemoryData();
  static void PushSatisfyCardToMemoryData();
  static void PushWexoSwitchSetUpToMemoryData();
  static void PushExpenseCardToMemoryData();
  static void PushWorkerRoomToMemoryData();
  static void PushFloorToMemoryData();
  static void PushWorkerToMemoryData();

  // The shop links of the goods: appends one link row per item that the
  // server names for CurrentShopID to CdsDSSM->cdsShopGoods (a new id of
  // numbering kind 139 each) and saves them; a failed save shows its
  // message and the load goes on. cdsShopGoods is left empty.
  static void InitShopGoods();
  // Splits the tea rows into paid teas (price above 0) and free teas, into
  // two new packets (F_ID, F_ShowID, F_NAME, F_PRICE, F_STATE).
  static void SplitTea(const Variant& teaPacket, Variant& paid, Variant& free);
};
