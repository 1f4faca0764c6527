// The cloud member service of a shop in cloud member mode
// (ShopParameter.EnableOnlineMemberService): the checkout's member reads
// and counted-use deductions go there in place of the shop's server. The
// checkout fills the slot with its cloud steps (cloud_members.h); tests
// may fill it with their own.
#pragma once
#include <QString>
#include <functional>

#include "foundation/service_slot.h"
#include "platform/variant.h"

class TBillSession;

struct TOnlineMemberService {
  // The member's row, as cdsClient holds it.
  std::function<Variant(const QString& aClientID)> GetClient;
  // The members whose birthday is the day ("MMdd", solar and lunar), as
  // cdsClientBirthday holds them.
  std::function<Variant(const QString& aSolarDay, const QString& aLunarDay)> GetBirthdayAwoke;
  // The bill member's counted-use items into cdsVMemberByTime.
  std::function<void(TBillSession& aBill)> GetMemberByTime;
  // Deducts the bill's counted uses; false (with the message) when short.
  std::function<bool(TBillSession& aBill)> UpdateMemberByTime;
};
WEXO_SERVICE_SLOT(TOnlineMemberService);
