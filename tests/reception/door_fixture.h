// The door windows' tests against the in-process server with the demo
// shop: the shared dataset modules filled by the base-data download, the
// operator, rights and parameters kept and put back.
#pragma once
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <optional>

#include "appserver/database.h"
#include "appserver/demo_shop.h"
#include "appserver/rule_registry.h"
#include "appserver/server_rule.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/shared/get_local_data_form.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/shared/system_parameter_loader.h"
#include "foundation/system_parameter.h"
#include "tests/foundation/routine_test_data.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/proxy_fixture.h"

// A stand-in for the promotions of a time, which no server rule reads yet.
class TDoorPromotionRule : public TServerRule {
 public:
  using TServerRule::TServerRule;
  // The promotions of the shop whose days hold the time.
  Variant GetByDate(const QString& aDate, const QString& aShopID) {
    return Packets().Query(QStringLiteral("SELECT * FROM T_PROMOTION WHERE (F_SHOPID = ? OR F_SHOPID IS NULL) "
                                          "AND F_STARTTIME <= ? AND F_ENDTIME >= ? ORDER BY F_ID"),
                           {Variant(aShopID), Variant(aDate), Variant(aDate)});
  }
};

class TDoorTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    FFixture = new TProxyFixture(
        [](TRuleRegistry& r) {
          r.Class<TDoorPromotionRule>(QStringLiteral("TPromotionRule"))
              .Method(u"GetByDate", &TDoorPromotionRule::GetByDate);
        },
        8);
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
    LoginUserName = QStringLiteral(u"管理员");
    UserPopedom = QString(400, u'6');
    LoadSystemParameter();
    LoadShopParameter(CurrentShopID);
    TGetLocalDataForm form;
    form.GetData();
  }
  void TearDown() override {
    SetRoutineClock({});
    FModules.reset();
  }

  static void Sql(const QString& sql) { FFixture->Server().Database().ExecuteScript(sql); }
  static QString One(const QString& sql) {
    QSqlQuery q = FFixture->Server().Database().Prepare(sql);
    TDatabase::Exec(q);
    return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
  }

  inline static TProxyFixture* FFixture = nullptr;
  TDialogAnswerer FAnswerer;  // an unexpected message box fails the test
  TKeptValues FKept{CurrentShopID, DefaultShopList, SystemParameter, ShopParameter, UserPopedom, LoginUserName};

 private:
  std::optional<TInstalledModules> FModules;
};
