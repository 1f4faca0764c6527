// The wall screens' tests against the in-process server with the demo shop:
// the shared dataset modules filled by the base-data download, the shop
// parameters and the settings folder kept and put back.
#pragma once
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <optional>
#include <vector>

#include "appserver/database.h"
#include "appserver/program/demo_shop.h"
#include "foundation/app_path.h"
#include "foundation/module_registry.h"
#include "foundation/shared/get_local_data_form.h"
#include "foundation/shared/system_parameter_loader.h"
#include "foundation/system_parameter.h"
#include "platform/background_task.h"
#include "tests/foundation/routine_test_data.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/proxy_fixture.h"

// A task context that keeps every message.
class TMonitorTask : public TTaskContext {
 public:
  std::vector<std::pair<int, QVariant>> Messages;
  void Comm(int id, const QVariant& value) override { Messages.emplace_back(id, value); }
  bool Terminated() const override { return false; }
  QString Name() const override { return QStringLiteral("LoadDataSource"); }
  QList<int> Ids() const {
    QList<int> ids;
    for (const auto& m : Messages) ids << m.first;
    return ids;
  }
};

class TMonitorTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    FFixture = new TProxyFixture(nullptr, 8);
    InitDemoShop(FFixture->Server().Database(), {QStringLiteral("admin-pw"), QStringLiteral("cashier-pw")});
  }
  static void TearDownTestSuite() {
    delete FFixture;
    FFixture = nullptr;
  }
  void SetUp() override {
    SetWexoAppPath(FFixture->Folder());
    FModules.emplace();
    CurrentShopID = QStringLiteral("001");
    DefaultShopList = QStringLiteral("'001'");
    LoginUserName = QStringLiteral("管理员");
    UserPopedom = QString(400, u'6');
    LoadSystemParameter();
    LoadShopParameter(CurrentShopID);
    ShopParameter.IsUseWorkerQueue = true;
    TGetLocalDataForm form;
    form.GetData();
  }
  void TearDown() override {
    ModuleRegistry().Clear();
    FModules.reset();
  }

  static void Sql(const QString& sql) { FFixture->Server().Database().ExecuteScript(sql); }

  inline static TProxyFixture* FFixture = nullptr;
  TKeptValues FKept{CurrentShopID, DefaultShopList, SystemParameter, ShopParameter, UserPopedom, LoginUserName};

 private:
  std::optional<TInstalledModules> FModules;
};
