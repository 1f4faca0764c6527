/*
 * Assembles the packet that carries the changes of several tables in one save. NewSaveDataSet
 * defines the fields, GetSaveStructure turns them into an empty packet, and GetConsume fills such
 * a packet with one row per changed table.
 */
#include "foundation/shared/get_save_all_rule.h"

#include "platform/client_data_set.h"
#include "proxies/members/save_all_packet.h"
#include "serverlink/save_all_structure.h"

std::unique_ptr<TClientDataSet> TGetSaveAllRule::NewSaveDataSet() {
  auto save = std::make_unique<TClientDataSet>(QStringLiteral("cdsSave"));
  // Only the fields are defined here; the caller owns the dataset and must create or open it
  // before adding rows.
  DefineSaveAllFields(*save);
  return save;
}

Variant TGetSaveAllRule::GetSaveStructure() {
  const std::unique_ptr<TClientDataSet> save = NewSaveDataSet();
  // CreateDataSet opens the dataset with no rows, so the Data taken next holds just the structure.
  // The dataset itself is freed on return.
  save->CreateDataSet();
  return save->Data();
}

Variant TGetSaveAllRule::GetConsume(const Variant& aConsuemDelta, const Variant& aConsuemWorkerDetla,
                                    const Variant& aWorkerQueueStatistics,
                                    const Variant& aWorkerQueueStatisticsHistory, const Variant& aReceiveDelta,
                                    const Variant& aVirtualStatisticsDelta, const Variant& aSynBusinessDelta,
                                    const Variant& aDestineDelta, const Variant& aTicketDelta,
                                    const Variant& aBathAmountDelta, const Variant& aOverNightAmountDelta,
                                    const Variant& aExpenseCardDelta) {
  // Every argument has the same type, so two swapped in a call still compile and file a delta
  // under the wrong table. The order of the pairs is the order of the rows, and the names go in
  // spelled as here, mixed case included.
  return BuildSaveAllPacketOfDeltas({{QStringLiteral("T_CONSUME"), aConsuemDelta},
                                     {QStringLiteral("T_CONSUMEWORKER"), aConsuemWorkerDetla},
                                     {QStringLiteral("T_WORKERQUEUESTATISTICS"), aWorkerQueueStatistics},
                                     {QStringLiteral("T_WORKERQUEUESTATISTICS_H"), aWorkerQueueStatisticsHistory},
                                     {QStringLiteral("T_RECEIVE"), aReceiveDelta},
                                     {QStringLiteral("T_VIRTUALSTATISTICS"), aVirtualStatisticsDelta},
                                     {QStringLiteral("T_SYN_BUSINESS_M"), aSynBusinessDelta},
                                     {QStringLiteral("T_DESTINE"), aDestineDelta},
                                     {QStringLiteral("T_TICKET"), aTicketDelta},
                                     {QStringLiteral("T_BathAmount"), aBathAmountDelta},
                                     {QStringLiteral("T_OverNightAmount"), aOverNightAmountDelta},
                                     {QStringLiteral("T_ExpenseCard"), aExpenseCardDelta}},
                                    GetSaveStructure());
}
