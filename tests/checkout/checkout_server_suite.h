// TCheckoutServerSuite: a test suite whose cases reach the application
// server (new ids, the point scheme, stock): one in-process server with the
// real rules for the whole suite, its database kept between the cases.
#pragma once
#include <gtest/gtest.h>

#include <QString>

class TProxyFixture;

class TCheckoutServerSuite : public ::testing::Test {
 public:
  static void SetUpTestSuite();
  // The same server over a database of the tests' PostgreSQL cluster.
  static void SetUpTestSuiteOnPostgres();
  static void TearDownTestSuite();

 protected:
  static TProxyFixture& Server();
  // Runs SQL on the server's database.
  static void Sql(const QString& statements);
  // The column that orders a table without a key of its own as written.
  static QString WrittenOrder();
};

// The same suite with its server on PostgreSQL.
template <class TSuite>
class CheckoutServerOnPostgres : public TSuite {
 public:
  static void SetUpTestSuite() { TSuite::SetUpTestSuiteOnPostgres(); }
};
