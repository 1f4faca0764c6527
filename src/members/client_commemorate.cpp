/*
 * Binds the shared commemorate list to one member: the id given to Load keys the read and is
 * stamped on new rows, while reads, saves and deletes each go through a short-lived rule client.
 */
#include "members/client_commemorate.h"

#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/client_rule_client.h"

namespace {

constexpr int ClientCommemorateAutoIDTable = 74;

}  // namespace

TClientCommemorate::TClientCommemorate() : TCommemorateList(ClientCommemorateAutoIDTable) {}

void TClientCommemorate::Load(const QString& aClientId) {
  // ReadRows queries by this id, so it is stored before Reload.
  FClientId = aClientId;
  Reload();
}

Variant TClientCommemorate::ReadRows() { return TClientRuleClient().GetCommemoratebyclientid(FClientId); }

void TClientCommemorate::StampNewRow(TClientDataSet& aRows) {
  aRows.FieldByName(QStringLiteral("F_CLIENTID"))->SetAsString(FClientId);
}

void TClientCommemorate::SendRows(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  TClientRuleClient().SaveCommemorate(aDelta, oErrorCount, oMessage);
}

bool TClientCommemorate::DeleteRow(const QString& aAutoID, QString& oMessage) {
  return TClientRuleClient().DeleteCommemorateByAutoId(aAutoID, oMessage);
}
