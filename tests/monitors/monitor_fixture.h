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
    TDatabase& db = FFixture->Server().Database();
    InitDemoShop(db, {QStringLiteral("admin-pw"), QStringLiteral("cashier-pw")});
    // Beside the demo shop: a tea delivered four minutes ago on bill
    // D-R0001 (room 101), and the cleaning of checked-out room 201.
    const TDateTime now = TDateTime::Now();
    const auto at = [&](int minutesAgo) { return db.ToDb(Variant(now.IncMinute(-minutesAgo)), TColumnKind::DateTime); };
    db.Exec(QStringLiteral("INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_STATE, F_ENDDATETIME, F_ENTERDATETIME, F_OLDPRICE, "
                           "F_PRICE, F_AMOUNT, F_DELAY, F_USERID) VALUES ('D-C0009', 'D-R0001', 'D009', '未结账', ?, ?, 18, 18, 1, 0, "
                           "'收银员')"),
            {at(4), at(5)});
    db.Exec(QStringLiteral("INSERT INTO T_DEPURATE (F_ID, F_SHOPID, F_ROOMID, F_STATE, F_DATETIME, F_WORKERIDS) VALUES ('D-Q0001', "
                           "'001', '001-R201', 0, ?, '12')"),
            {at(14)});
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
