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
  static inline TProxyFixture* FFixture = nullptr;
};
