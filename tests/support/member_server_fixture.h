// A suite's application server in-process and a workstation of shop 001
// logged in as 管理员 on a shared module, with the database reached
// directly. A suite clears the rows its cases write in its own TearDown.
#pragma once
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QString>

#include "appserver/database.h"
#include "foundation/app_info.h"
#include "serverlink/cds_dssm.h"
#include "tests/support/proxy_fixture.h"

class MemberServerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { FFixture = new TProxyFixture(nullptr); }
  static void TearDownTestSuite() {
    delete FFixture;
    FFixture = nullptr;
  }
  void SetUp() override {
    CdsDSSM = &FModule;
    CurrentShopID = QStringLiteral("001");
    LoginUserName = QStringLiteral(u"管理员");
  }
  void TearDown() override { CdsDSSM = nullptr; }
  static void Sql(const QString& aSql) { FFixture->Server().Database().ExecuteScript(aSql); }
  static QString One(const QString& aSql) {
    QSqlQuery q = FFixture->Server().Database().Exec(aSql, {});
    return q.next() ? ColumnText(q, 0) : QString();
  }
  // The first column of every row, joined by commas.
  static QString Joined(const QString& aSql) { return JoinedColumn(FFixture->Server().Database(), aSql, u','); }
  // Each row's columns joined by '|', the rows by ';'.
  static QString Rows(const QString& aSql) { return JoinedRows(FFixture->Server().Database(), aSql, u'|', u';'); }

  static inline TProxyFixture* FFixture = nullptr;
  TCdsDSSM FModule;
};

// The same suite with its server on PostgreSQL.
template <class TSuite>
class MemberServerOnPostgres : public TSuite {
 public:
  static void SetUpTestSuite() { TSuite::FFixture = new TProxyFixture(nullptr, 4, {}, TSqlDialect::Kind::PostgreSQL); }
};
