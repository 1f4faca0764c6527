// The checkout's side of the cloud member service (cloud member mode,
// ShopParameter.EnableOnlineMemberService): member reads through the cloud
// client, and the copy of a saved checkout to the cloud.
#pragma once
#include <QString>
#include <functional>
#include <optional>

#include "checkout/online_member_service.h"
#include "foundation/json_value.h"
#include "platform/variant.h"

class TBillSession;
class TClientDataSet;

// Fills ds with the cloud's rows (none: empty), keeping its fields; a
// dataset without fields yet takes them from the shop server's packet
// localShape() first. The rows count as unchanged.
void LoadCloudRows(TClientDataSet* ds, const std::optional<TJsonValue>& rows, const std::function<Variant()>& localShape);

// The service of the slot: the member read from the cloud (which copies it
// into the shop server's member table) in the form of TClientRule.GetByID,
// the cloud's birthday list in the form of the server's, and the counted
// uses of TCashAssistBehavior's cloud steps.
TOnlineMemberService CloudMemberService();

// Posts the saved checkout's document of aBill (the eleven texts of the bill's
// datasets and the changed rows of the money log, which may be null); true
// only when the cloud answers "true". A failure to build or send it
// answers false with its text in *error.
bool CopyCheckoutToCloud(const TBillSession& aBill, TClientDataSet* aMoneyLog, QString* error);
