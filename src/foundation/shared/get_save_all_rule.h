// TGetSaveAllRule: the save-all packet of a consumption save, and the empty
// packet that every other save-all builder starts from.
#pragma once
#include <memory>

#include "platform/variant.h"

class TClientDataSet;

class TGetSaveAllRule {
 public:
  TGetSaveAllRule() = delete;

  // The empty save-all packet, made afresh for each save from a dataset of
  // its own.
  static Variant GetSaveStructure();
  // A save's own dataset (cdsSave), closed: the save-all structure
  // (F_Table, F_Delta) as persistent fields. No two saves share one.
  static std::unique_ptr<TClientDataSet> NewSaveDataSet();

  // One row per argument that is not null, in this order: T_CONSUME,
  // T_CONSUMEWORKER, T_WORKERQUEUESTATISTICS, T_WORKERQUEUESTATISTICS_H,
  // T_RECEIVE, T_VIRTUALSTATISTICS, T_SYN_BUSINESS_M, T_DESTINE, T_TICKET,
  // T_BathAmount, T_OverNightAmount, T_ExpenseCard. Null when all twelve
  // are null. Each argument is a table's delta, or null when the table's
  // dataset has no changes; nothing here checks them.
  static Variant GetConsume(const Variant& aConsuemDelta, const Variant& aConsuemWorkerDetla,
                            const Variant& aWorkerQueueStatistics, const Variant& aWorkerQueueStatisticsHistory,
                            const Variant& aReceiveDelta, const Variant& aVirtualStatisticsDelta,
                            const Variant& aSynBusinessDelta, const Variant& aDestineDelta,
                            const Variant& aTicketDelta, const Variant& aBathAmountDelta,
                            const Variant& aOverNightAmountDelta, const Variant& aExpenseCardDelta);
};
