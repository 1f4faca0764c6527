#include "foundation/shared/get_save_all_rule.h"

#include "platform/client_data_set.h"
#include "proxies/members/save_all_packet.h"
#include "serverlink/save_all_structure.h"

TClientDataSet* TGetSaveAllRule::SaveTemplate() {
  static TClientDataSet save(QStringLiteral("cdsSave"));
  static const bool defined = (DefineSaveAllFields(save), true);
  (void)defined;
  return &save;
}

Variant TGetSaveAllRule::GetSaveStructure() {
  TClientDataSet* save = SaveTemplate();
  save->Close();
  save->FieldDefs().Clear();
  save->CreateDataSet();
  Variant packet = save->Data();
  save->Close();
  return packet;
}

Variant TGetSaveAllRule::GetConsume(const Variant& aConsuemDelta, const Variant& aConsuemWorkerDetla,
                                    const Variant& aWorkerQueueStatistics,
                                    const Variant& aWorkerQueueStatisticsHistory, const Variant& aReceiveDelta,
                                    const Variant& aVirtualStatisticsDelta, const Variant& aSynBusinessDelta,
                                    const Variant& aDestineDelta, const Variant& aTicketDelta,
                                    const Variant& aBathAmountDelta, const Variant& aOverNightAmountDelta,
                                    const Variant& aExpenseCardDelta) {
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
