// The shop parameters of the cloud member service pointed at a test's
// cloud, on the workstation and its shop's server, and a fresh login to it.
#pragma once
#include <QString>
#include <exception>

#include "foundation/app_info.h"
#include "foundation/system_parameter.h"
#include "online/quorna_auth.h"
#include "online/quorna_base.h"
#include "proxies/staff/worker_queue_parameter_rule_client.h"
#include "tests/support/cloud_peer.h"

// The shop's server takes the cloud's member money while this lives.
class TCloudShopOnServer {
 public:
  explicit TCloudShopOnServer(bool aOn) : FShop(CurrentShopID.isEmpty() ? QStringLiteral("001") : CurrentShopID) {
    Set(aOn);
  }
  ~TCloudShopOnServer() {
    try {
      Set(false);
    } catch (const std::exception&) {
      // The server went first.
    }
  }
  TCloudShopOnServer(const TCloudShopOnServer&) = delete;
  TCloudShopOnServer& operator=(const TCloudShopOnServer&) = delete;

 private:
  void Set(bool aOn) {
    TWorkerQueueParameterRuleClient().UpdateValueByID(QStringLiteral("EnableOnlineMemberService"),
                                                      aOn ? QStringLiteral("1") : QStringLiteral("0"), FShop);
  }
  QString FShop;
};

// The workstation's side alone.
inline void PointWorkstationAtCloud(const TCloudPeer& aCloud) {
  ShopParameter.EnableOnlineMemberService = true;
  ShopParameter.OnlineMemberServiceURI = aCloud.MemberUri();
  ShopParameter.OnlineAuthServiceURI = aCloud.AuthUri();
  ShopParameter.OnlineDestineTenantId = QStringLiteral("tenant-9");
  ShopParameter.OnlineDestineTenantCode = QStringLiteral("code-9");
  ResetQuornaToken();
  QuornaReLogin();
}

[[nodiscard]] inline TCloudShopOnServer UseCloudMemberService(const TCloudPeer& aCloud) {
  PointWorkstationAtCloud(aCloud);
  return TCloudShopOnServer(true);
}
