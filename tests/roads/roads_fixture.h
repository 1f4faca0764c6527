// The shop's main roads, each case on both database kinds: one server with
// the demo shop per kind for the whole suite (its first case makes it, the
// suite's end stops it), and the first bill's board, cashier and receipt
// set-up around every case.
#pragma once
#include <gtest/gtest.h>

#include "tests/cashier/first_bill_fixture.h"

class ShopRoads : public TFirstBillTest, public ::testing::WithParamInterface<TSqlDialect::Kind> {
 protected:
  // The server comes with the suite's first case, which knows the kind.
  static void SetUpTestSuite() {}
  void SetUp() override {
    if (!FFixture) SetUpTestSuiteOn(GetParam());
    ASSERT_EQ(FFixture->Server().Database().Settings().kind, GetParam());
    TFirstBillTest::SetUp();
  }
};

inline void PrintTo(TSqlDialect::Kind aKind, std::ostream* aOut) {
  *aOut << (aKind == TSqlDialect::Kind::SQLite ? "SQLite" : "PostgreSQL");
}
inline std::string KindName(const ::testing::TestParamInfo<TSqlDialect::Kind>& info) {
  return info.param == TSqlDialect::Kind::SQLite ? "SQLite" : "PostgreSQL";
}
