// The goods tests' server: the demo shop in a fresh database, the shared
// lists downloaded as at start-up, the workstation in shop 001.
#pragma once
#include <gtest/gtest.h>

#include "foundation/app_info.h"
#include "foundation/shared/get_local_data_form.h"
#include "foundation/shared/system_parameter_loader.h"
#include "foundation/system_parameter.h"
#include "serverlink/service_device_lists.h"
#include "serverlink/speak_option.h"
#include "tests/foundation/routine_test_data.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/test_demo_shop.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class TGoodsServerTest : public TRoutineServerTest {
 protected:
  static void SetUpTestSuite() { StartGoodsServer(TSqlDialect::Kind::SQLite); }
  static void StartGoodsServer(TSqlDialect::Kind kind) {
    StartServer(nullptr, nullptr, kind);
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
    CloseLocalDataLists();
    TRoutineServerTest::TearDown();
  }
  TKeptValues FKept{CurrentShopID, DefaultShopList, LoginUserName, SystemParameter, ShopParameter};
};

// The same suite with the demo shop on PostgreSQL.
template <class TSuite>
class GoodsOnPostgres : public TSuite {
 public:
  static void SetUpTestSuite() { TSuite::StartGoodsServer(TSqlDialect::Kind::PostgreSQL); }
};

// A suite of the goods windows: every right, the message boxes answered.
class TGoodsWindowSuite : public TGoodsServerTest {
 protected:
  void SetUp() override {
    TGoodsServerTest::SetUp();
    UserPopedom = QString(400, u'6');
  }
  TKeptValues FRights{UserPopedom};
  TDialogAnswerer Answers;
};
