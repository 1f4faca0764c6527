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

// Stand-ins for two methods of the bill records that the door windows read:
// the bill row by id, and the test whether an open bill holds a hand tag.
class TDoorBillRule : public TServerRule {
 public:
  using TServerRule::TServerRule;
  Variant GetByID(const QString& aID) {
    return Packets().Query(QStringLiteral("SELECT * FROM T_RECEIVE WHERE F_ID = ?"), {Variant(aID)},
                           {QStringLiteral("T_RECEIVE")});
  }
  bool CheckHandBrand(const QString& aShopID, const QString& aReceiveID, const QString& aHandBrandID,
                      QString& oMessage) {
    QSqlQuery q = Db().Prepare(QStringLiteral(
        "SELECT F_ID FROM T_RECEIVE WHERE F_SHOPID = ? AND F_HANDBRANDID = ? AND F_ID <> ? "
        "AND (F_CHECKOUTID IS NULL OR F_CHECKOUTID = '')"));
    q.addBindValue(aShopID);
    q.addBindValue(aHandBrandID);
    q.addBindValue(aReceiveID.isNull() ? QStringLiteral("") : aReceiveID);
    TDatabase::Exec(q);
    if (!q.next()) return true;
    oMessage = QStringLiteral(u"该手牌已经登记在接待单[%1]上!").arg(q.value(0).toString());
    return false;
  }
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
          r.Class<TDoorBillRule>(QStringLiteral("TReceiveRule")).Method(u"GetByID", &TDoorBillRule::GetByID);
          r.Class<TDoorBillRule>(QStringLiteral("THandBrandRule"))
              .Method(u"CheckHandBrand", &TDoorBillRule::CheckHandBrand);
          r.Class<TDoorBillRule>(QStringLiteral("TPromotionRule")).Method(u"GetByDate", &TDoorBillRule::GetByDate);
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
