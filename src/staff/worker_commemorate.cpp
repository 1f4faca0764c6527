/*
 * Ties the shared commemorate list to one worker: Load keeps his archives id and shop, and the
 * overrides use them to read his rows and mark new ones. Reading, saving and deleting go through
 * the worker rule client.
 */
#include "staff/worker_commemorate.h"

#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/staff/worker_rule_client.h"

namespace {

constexpr int CommemorateAutoIDTable = 99;

}  // namespace

TWorkerCommemorate::TWorkerCommemorate() : TCommemorateList(CommemorateAutoIDTable) {}

void TWorkerCommemorate::Load(const QString& aWorkerID, const QString& aShopID) {
  FWorkerID = aWorkerID;
  FShopID = aShopID;
  // Comes after both ids are stored, since ReadRows asks for the rows of FWorkerID.
  Reload();
}

Variant TWorkerCommemorate::ReadRows() { return TWorkerRuleClient().GetWorkerCommemoratebyWorkerid(FWorkerID); }

void TWorkerCommemorate::StampNewRow(TClientDataSet& aRows) {
  aRows.FieldByName(QStringLiteral("F_WORKERID"))->SetAsString(FWorkerID);
  aRows.FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(FShopID);
}

void TWorkerCommemorate::SendRows(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  TWorkerRuleClient().SaveWorkerCommemorate(aDelta, oErrorCount, oMessage);
}

bool TWorkerCommemorate::DeleteRow(const QString& aAutoID, QString& oMessage) {
  return TWorkerRuleClient().DeleteWorkerCommemorateByAutoId(aAutoID, oMessage);
}
