// The device windows' tests against the in-process server with the demo
// shop, shop 001 current and put back afterwards.
#pragma once
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "appserver/database.h"
#include "tests/support/test_demo_shop.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "tests/foundation/routine_test_data.h"
#include "tests/support/proxy_fixture.h"

class TDevicesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { StartDevicesServer(TSqlDialect::Kind::SQLite); }
  static void StartDevicesServer(TSqlDialect::Kind kind) {
    FFixture = new TProxyFixture(nullptr, 4, {}, kind);
    InitTestDemoShop(FFixture->Server(), {QStringLiteral("admin-pw"), QStringLiteral("cashier-pw")});
  }
  static void TearDownTestSuite() {
    delete FFixture;
    FFixture = nullptr;
  }
  void SetUp() override {
    SetWexoAppPath(FFixture->Folder());
    CurrentShopID = QStringLiteral("001");
  }
  static void Sql(const QString& sql) { FFixture->Server().Database().ExecuteScript(sql); }
  static QString One(const QString& sql) {
    QSqlQuery q = FFixture->Server().Database().Exec(sql, {});
    return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
  }
  // The first column of every row in the statement's order, joined by commas.
  static QString Joined(const QString& sql) { return JoinedColumn(FFixture->Server().Database(), sql, u','); }

  inline static TProxyFixture* FFixture = nullptr;
  TKeptValues FKept{CurrentShopID};
};

// The same suite with the demo shop on PostgreSQL.
template <class TSuite>
class DevicesOnPostgres : public TSuite {
 public:
  static void SetUpTestSuite() { TSuite::StartDevicesServer(TSqlDialect::Kind::PostgreSQL); }
};
