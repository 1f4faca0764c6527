// The room board's tests against the in-process server with the demo shop
// and its open bills: the shared dataset modules filled by the base-data
// download, the operator's rights and the shop parameters kept and put
// back.
#pragma once
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <optional>
#include <vector>

#include "appserver/database.h"
#include "tests/support/test_demo_shop.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/shared/get_local_data_form.h"
#include "foundation/shared/system_parameter_loader.h"
#include "foundation/system_parameter.h"
#include "foundation/module_registry.h"
#include "platform/background_task.h"
#include "roomboard/room_state_form.h"
#include "roomboard/room_state_with_filter_form.h"
#include "tests/foundation/routine_test_data.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/proxy_fixture.h"

// A task context that keeps every message.
class TRecordingTask : public TTaskContext {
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

// The workstation's shop and what the program loads for it: the system and
// shop parameters, and the base data into the shared dataset modules.
inline void LoadShopData(const QString& shop) {
  CurrentShopID = shop;
  DefaultShopList = u'\'' + shop + u'\'';
  LoadSystemParameter();
  LoadShopParameter(CurrentShopID);
  TGetLocalDataForm form;
  form.GetData();
}

class TBoardTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { SetUpTestSuiteOn(TSqlDialect::Kind::SQLite); }
  // The same server and demo shop on a database kind.
  static void SetUpTestSuiteOn(TSqlDialect::Kind aKind) {
    FFixture = new TProxyFixture(nullptr, 8, {}, aKind);
    InitTestDemoShop(FFixture->Server(), {QStringLiteral("admin-pw"), QStringLiteral("cashier-pw")});
  }
  static void TearDownTestSuite() {
    delete FFixture;
    FFixture = nullptr;
  }
  void SetUp() override {
    SetWexoAppPath(FFixture->Folder());
    FModules.emplace();
    LoginUserName = QStringLiteral("管理员");
    UserPopedom = QString(400, u'6');
    LoadShopData(QStringLiteral("001"));
  }
  void TearDown() override { FModules.reset(); }

 public:
  // The suite's server and database, for the walks the tests share.
  static void Sql(const QString& sql) { FFixture->Server().Database().ExecuteScript(sql); }
  static QString One(const QString& sql) {
    QSqlQuery q = FFixture->Server().Database().Prepare(sql);
    TDatabase::Exec(q);
    return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
  }
  // The first column of every row, joined by commas.
  static QString Joined(const QString& sql) { return JoinedColumn(FFixture->Server().Database(), sql, u','); }
  // Each row's columns joined by '|', the rows by ';', a decimal in its
  // shortest form.
  static QString RowsJoined(const QString& sql) { return JoinedRows(FFixture->Server().Database(), sql, u'|', u';'); }
  // The first column of the first row read as a moment (null: none).
  static TDateTime Moment(const QString& sql) {
    QSqlQuery q = FFixture->Server().Database().Prepare(sql);
    TDatabase::Exec(q);
    return q.next() ? FFixture->Server().Database().FromDb(q.value(0), TColumnKind::DateTime).toDateTime() : TDateTime();
  }
  // The first column of every row, sorted (SQL sorts texts by the
  // database's collation).
  static QStringList Sorted(const QString& sql) {
    QSqlQuery q = FFixture->Server().Database().Prepare(sql);
    TDatabase::Exec(q);
    QStringList values;
    while (q.next()) values << q.value(0).toString();
    values.sort();
    return values;
  }

  inline static TProxyFixture* FFixture = nullptr;

 protected:
  TKeptValues FKept{CurrentShopID, DefaultShopList, SystemParameter, ShopParameter, UserPopedom, LoginUserName};

 private:
  std::optional<TInstalledModules> FModules;
};

// The same suite with the server and demo shop on PostgreSQL.
template <class TSuite>
class BoardOnPostgres : public TSuite {
 public:
  static void SetUpTestSuite() { TSuite::SetUpTestSuiteOn(TSqlDialect::Kind::PostgreSQL); }
};

// A board test with the windows: the exports in the fixture's documents
// folder, the rotation queue on, and the boards and the registry's entries
// gone afterwards.
class TBoardWindowTest : public TBoardTest {
 protected:
  void SetUp() override {
    TBoardTest::SetUp();
    qputenv("WEXO_DOCUMENTS_DIR", (FFixture->Folder() + QStringLiteral("/Documents")).toUtf8());
    ShopParameter.IsUseWorkerQueue = true;
  }
  void TearDown() override {
    delete RoomStateForm;
    delete RoomStateWithFilterForm;
    ModuleRegistry().Clear();
    TBoardTest::TearDown();
  }
};
