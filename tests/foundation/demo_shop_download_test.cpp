// The demo shop as the workstation's start-up reads it: the parameter
// loaders and the whole base-data download run on the real server rules
// against a fresh demo database without an error.
#include <gtest/gtest.h>

#include <QFile>

#include "appserver/program/demo_shop.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/shared/get_local_data_form.h"
#include "foundation/shared/system_parameter_loader.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/service_device_lists.h"
#include "serverlink/speak_option.h"
#include "tests/foundation/routine_test_data.h"
#include "tests/support/proxy_fixture.h"

namespace {

class DemoShopDownloadTest : public TRoutineServerTest {
 protected:
  static void SetUpTestSuite() {
    StartServer(nullptr);
    InitDemoShop(FFixture->Server().Database(), {QStringLiteral("admin-pw"), QStringLiteral("cashier-pw")});
  }
  void TearDown() override {
    CloseLocalDataLists();
    TRoutineServerTest::TearDown();
  }
  TKeptValues FKept{CurrentShopID, DefaultShopList, SystemParameter, ShopParameter};
};

TEST_F(DemoShopDownloadTest, ParametersAndBaseDataLoad) {
  CurrentShopID = QStringLiteral("001");
  DefaultShopList = QStringLiteral("'001'");
  LoadSystemParameter();
  LoadShopParameter(CurrentShopID);
  const QString local = WexoAppPath() + QStringLiteral("/LocalData/");
  EXPECT_FALSE(QFile::exists(local + QStringLiteral("SystemParameterError.Log")));
  EXPECT_FALSE(QFile::exists(local + QStringLiteral("ShopParameterError.Log")));
  EXPECT_EQ(SystemParameter.ProjectCaption, QStringLiteral("岚舟管理系统"));

  TGetLocalDataForm form;
  ASSERT_NO_THROW(form.GetData());
  EXPECT_EQ(CdsDSSM->cdsRoom()->RecordCount(), 26);  // the rooms of both shops of the demo chain
  EXPECT_EQ(CdsDSSM->cdsRoomByShop()->RecordCount(), 20);
  EXPECT_EQ(CdsDSSM->cdsShop()->RecordCount(), 1);
  EXPECT_EQ(CdsDSSM->cdsUser()->RecordCount(), 7);  // with the role, its users, the approver, the disabled one
  EXPECT_EQ(CdsDSSM->cdsUser()->FindField(QStringLiteral("F_PASSWORD")), nullptr);
  EXPECT_GE(CdsDSSM->cdsVGoods()->RecordCount(), 10);
}

}  // namespace
