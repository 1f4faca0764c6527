// The shop parameters of the cloud member service pointed at a test's
// cloud, and a fresh login to it.
#pragma once
#include <QString>

#include "foundation/system_parameter.h"
#include "online/quorna_auth.h"
#include "online/quorna_base.h"
#include "tests/support/cloud_peer.h"

inline void UseCloudMemberService(const TCloudPeer& aCloud) {
  ShopParameter.EnableOnlineMemberService = true;
  ShopParameter.OnlineMemberServiceURI = aCloud.MemberUri();
  ShopParameter.OnlineAuthServiceURI = aCloud.AuthUri();
  ShopParameter.OnlineDestineTenantId = QStringLiteral("tenant-9");
  ShopParameter.OnlineDestineTenantCode = QStringLiteral("code-9");
  ResetQuornaToken();
  QuornaReLogin();
}
