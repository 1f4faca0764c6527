// Datasets, modules and times for the tests of the shared business layer.
#pragma once
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QString>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

#include "appserver/database.h"
#include "foundation/app_path.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/service_device_lists.h"
#include "serverlink/speak_option.h"
#include "tests/support/proxy_fixture.h"
#include "tests/support/table_fill.h"

inline TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return TDateTime::EncodeDateTime(y, mo, d, h, mi, s);
}

// Both shared dataset modules, installed as the process-wide ones while
// the object lives.
struct TInstalledModules {
  TInstalledModules() {
    BaseDSSM = &Base;
    CdsDSSM = &Cds;
  }
  ~TInstalledModules() {
    CdsDSSM = nullptr;
    BaseDSSM = nullptr;
  }
  TInstalledModules(const TInstalledModules&) = delete;
  TInstalledModules& operator=(const TInstalledModules&) = delete;
  TBaseDSSM Base;
  TCdsDSSM Cds;
};

// Keeps the values of process-wide variables and puts them back when it
// goes.
class TKeptValues {
 public:
  template <class... T>
  explicit TKeptValues(T&... places) {
    (FRestore.push_back([&places, value = places] { places = value; }), ...);
  }
  ~TKeptValues() {
    for (const auto& restore : FRestore) restore();
  }
  TKeptValues(const TKeptValues&) = delete;
  TKeptValues& operator=(const TKeptValues&) = delete;

 private:
  std::vector<std::function<void()>> FRestore;
};

// A suite whose tests share one app server (started by the suite's
// SetUpTestSuite through StartServer); each test runs in its program folder
// with fresh shared modules.
class TRoutineServerTest : public ::testing::Test {
 protected:
  static void StartServer(std::function<void(TRuleRegistry&)> rules, std::shared_ptr<spdlog::logger> logger = nullptr,
                          TSqlDialect::Kind kind = TSqlDialect::Kind::SQLite) {
    FFixture = new TProxyFixture(std::move(rules), 4, {}, kind, std::move(logger));
  }
  static void TearDownTestSuite() {
    delete FFixture;
    FFixture = nullptr;
  }
  void SetUp() override {
    SetWexoAppPath(FFixture->Folder());
    FModules.emplace();
  }
  void TearDown() override { FModules.reset(); }
  // The device and speech lists the local data load fills, closed.
  static void CloseLocalDataLists() {
    for (TClientDataSet* ds :
         {ServiceSoundList, ServicePlaySoundList, ServicePrinterList, ServicePrinterSetUpList,
          SpeakOption.cdsWorkerNameList, SpeakOption.cdsWorkerRoom, SpeakOption.cdsVGoods,
          SpeakOption.cdsRoom, SpeakOption.cdsFloor})
      ds->Close();
  }

  static void Sql(const QString& sql) { FFixture->Server().Database().ExecuteScript(sql); }
  // The first column of the first row, or "<none>".
  static QString One(const QString& sql) {
    QSqlQuery q = FFixture->Server().Database().Prepare(sql);
    TDatabase::Exec(q);
    return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
  }
  // The first column of every row in the statement's order, joined by a
  // space or the separator given.
  static QString Joined(const QString& sql, QChar separator = u' ') {
    return JoinedColumn(FFixture->Server().Database(), sql, separator);
  }
  // Every row in the statement's order, its columns joined by one
  // separator and the rows by the other.
  static QString Rows(const QString& sql, QChar columns = u'|', QChar rows = u' ') {
    return JoinedRows(FFixture->Server().Database(), sql, columns, rows);
  }

  inline static TProxyFixture* FFixture = nullptr;

 private:
  std::optional<TInstalledModules> FModules;
};
