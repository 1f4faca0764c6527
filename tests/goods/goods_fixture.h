// The goods tests' server: the demo shop in a fresh database, the shared
// lists downloaded as at start-up, the workstation in shop 001.
#pragma once
#include <gtest/gtest.h>

#include "tests/support/test_demo_shop.h"
#include "foundation/app_info.h"
#include "foundation/shared/get_local_data_form.h"
#include "foundation/shared/system_parameter_loader.h"
#include "foundation/system_parameter.h"
#include "serverlink/service_device_lists.h"
#include "serverlink/speak_option.h"
#include "tests/foundation/routine_test_data.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class TGoodsServerTest : public TRoutineServerTest {
 protected:
  static void SetUpTestSuite() {
    StartServer(nullptr);
    InitTestDemoShop(FFixture->Server(), {QStringLiteral("admin-pw"), QStringLiteral("cashier-pw")});
  }
  void SetUp() override {
    TRoutineServerTest::SetUp();
    CurrentShopID = QStringLiteral("001");
    DefaultShopList = QStringLiteral("'001'");
    LoginUserName = QStringLiteral("admin");
    LoadSystemParameter();
    LoadShopParameter(CurrentShopID);
    TGetLocalDataForm().GetData();
  }
  void TearDown() override {
    for (TClientDataSet* ds :
         {ServiceSoundList, ServicePlaySoundList, ServicePrinterList, ServicePrinterSetUpList,
          SpeakOption.cdsWorkerNameList, SpeakOption.cdsWorkerRoom, SpeakOption.cdsVGoods, SpeakOption.cdsRoom,
          SpeakOption.cdsFloor})
      ds->Close();
    TRoutineServerTest::TearDown();
  }
  TKeptValues FKept{CurrentShopID, DefaultShopList, LoginUserName, SystemParameter, ShopParameter};
};
