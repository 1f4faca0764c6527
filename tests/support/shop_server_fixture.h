// A suite's application server in-process and a workstation of shop 001
// logged in as admin with every right: the shared lists the engines read, a
// clock the test sets, and the database reached directly.
#pragma once
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "appserver/database.h"
#include "foundation/app_info.h"
#include "foundation/shared/shared_routines.h"
#include "serverlink/cds_dssm.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/proxy_fixture.h"

class ShopServerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { FFixture = new TProxyFixture({}, 8); }
  static void TearDownTestSuite() {
    delete FFixture;
    FFixture = nullptr;
  }
  void SetUp() override {
    CdsDSSM = &FModule;
    SetWexoAppPath(FFixture->Folder());
    CurrentShopID = QStringLiteral("001");
    LoginUserName = QStringLiteral("admin");
    UserPopedom = QString(300, u'6');
  }
  void TearDown() override {
    SetRoutineClock(nullptr);
    CurrentShopID.clear();
    CdsDSSM = nullptr;
  }
  static void SetNow(TDateTime now) {
    FNow = now;
    SetRoutineClock([] { return FNow; });
  }
  static void Sql(const QString& sql) { FFixture->Server().Database().Exec(sql); }
  static void Sql(const char* sql) { Sql(QString::fromUtf8(sql)); }
  static QString Value(const QString& sql) {
    QSqlQuery q = FFixture->Server().Database().Prepare(sql);
    TDatabase::Exec(q);
    if (!q.next()) return QStringLiteral("<none>");
    // A null reads as an empty text on both databases.
    return q.value(0).isNull() ? QString() : q.value(0).toString();
  }
  static QString Value(const char* sql) { return Value(QString::fromUtf8(sql)); }
  // The moment the statement reads first, in the format (as FormatDateTime
  // takes it), the same on both databases.
  static QString ReadMoment(const char* sql, const char* format = "yyyy-mm-dd hh:nn:ss.zzz") {
    return FirstMoment(FFixture->Server().Database(), QString::fromUtf8(sql), QString::fromUtf8(format));
  }

  static inline TProxyFixture* FFixture = nullptr;
  static inline TDateTime FNow;
  TCdsDSSM FModule;
  TDialogAnswerer Answers;
};

// The same suite with its server on a database of the test PostgreSQL
// cluster.
template <class TSuite>
class ShopServerOnPostgres : public TSuite {
 public:
  static void SetUpTestSuite() { TSuite::FFixture = new TProxyFixture({}, 8, {}, TSqlDialect::Kind::PostgreSQL); }
};
