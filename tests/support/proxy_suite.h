// A suite whose tests share one in-process server without test rules,
// started before its first test and stopped after its last.
#pragma once
#include <gtest/gtest.h>

#include "tests/support/proxy_fixture.h"

class ProxyServerSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    FServer = new TProxyFixture([](TRuleRegistry&) {});
  }
  static void TearDownTestSuite() {
    delete FServer;
    FServer = nullptr;
  }
  static inline TProxyFixture* FServer = nullptr;
};

// A suite of ProxyServerSuite again with the server on PostgreSQL.
template <class TSuite>
class PostgresSuite : public TSuite {
 public:
  static void SetUpTestSuite() {
    TSuite::FServer = new TProxyFixture([](TRuleRegistry&) {}, 4, {}, TSqlDialect::Kind::PostgreSQL);
  }
};
