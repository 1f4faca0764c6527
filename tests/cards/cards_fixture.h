// Shared helpers of the member card tests.
#pragma once
#include <QString>
#include <ostream>

inline QString Q(const char* a) { return QString::fromUtf8(a); }

#include <gtest/gtest.h>
#include <QSqlQuery>

#include "appserver/database.h"
#include "tests/support/proxy_fixture.h"

// A test suite over one in-process server: plain statements and one-value
// queries on its database.
template <class TSuite>
class TCardsServerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { FFixture = new TProxyFixture(nullptr); }
  static void TearDownTestSuite() {
    delete FFixture;
    FFixture = nullptr;
  }
  static void Sql(const QString& aSql) { FFixture->Server().Database().ExecuteScript(aSql); }
  static QString One(const QString& aSql) {
    QSqlQuery q = FFixture->Server().Database().Exec(aSql, {});
    return q.next() ? q.value(0).toString() : QString();
  }
  // Each row's columns joined by '|' (a decimal in its shortest form, 400
  // and 87.5 on both databases), the rows by ';'.
  static QString Rows(const QString& aSql) { return JoinedRows(FFixture->Server().Database(), aSql, u'|', u';'); }
  // The first column of every row, joined by commas.
  static QString Joined(const QString& aSql) { return JoinedColumn(FFixture->Server().Database(), aSql, u','); }
  static inline TProxyFixture* FFixture = nullptr;
};

// The same suite with its server on a database of the test PostgreSQL
// cluster.
template <class TSuite>
class CardsServerOnPostgres : public TSuite {
 public:
  static void SetUpTestSuite() { TSuite::FFixture = new TProxyFixture(nullptr, 4, {}, TSqlDialect::Kind::PostgreSQL); }
};
