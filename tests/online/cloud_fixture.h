// The cloud peer with the shop set up for cloud mode: the shop parameters
// point at the peer, the operator and shop are set, the token is forgotten,
// and a message-box answerer records the boxes.
#pragma once
#include <gtest/gtest.h>

#include "tests/online/qstring_print.h"

#include "foundation/app_info.h"
#include "foundation/system_parameter.h"
#include "online/quorna_base.h"
#include "tests/support/cloud_peer.h"
#include "tests/support/dialog_answerer.h"

class CloudFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    FSavedShop = ShopParameter;
    ShopParameter.EnableOnlineMemberService = true;
    ShopParameter.OnlineMemberServiceURI = FCloud.MemberUri();
    ShopParameter.OnlineAuthServiceURI = FCloud.AuthUri();
    ShopParameter.OnlineDestineTenantId = QStringLiteral("tenant-9");
    ShopParameter.OnlineDestineTenantCode = QStringLiteral("code-9");
    FSavedUser = LoginUserName;
    FSavedShopID = CurrentShopID;
    FSavedShops = DefaultShopList;
    LoginUserName = QStringLiteral("admin");
    CurrentShopID = QStringLiteral("001");
    DefaultShopList = QStringLiteral("'001','002'");
    ResetQuornaToken();
  }
  void TearDown() override {
    ResetQuornaToken();
    ShopParameter = FSavedShop;
    LoginUserName = FSavedUser;
    CurrentShopID = FSavedShopID;
    DefaultShopList = FSavedShops;
  }
  // Logs in at the peer and clears its record of requests.
  void LogIn();

  TCloudPeer FCloud;
  TDialogAnswerer FBoxes;

 private:
  TShopWorkerQueueParameter FSavedShop;
  QString FSavedUser, FSavedShopID, FSavedShops;
};
