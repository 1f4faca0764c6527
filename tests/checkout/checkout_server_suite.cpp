/*
 * Holds one in-process server for the suite that is running. Set-up creates it on SQLite or
 * PostgreSQL, the helpers all reach it through one shared pointer, and tear-down destroys it, so
 * they may be called only in between.
 */
#include "tests/checkout/checkout_server_suite.h"

#include <memory>

#include "appserver/database.h"
#include "appserver/rule_registry.h"
#include "tests/support/proxy_fixture.h"

namespace {
std::unique_ptr<TProxyFixture> SuiteServer;
}

void TCheckoutServerSuite::SetUpTestSuite() {
  SuiteServer = std::make_unique<TProxyFixture>([](TRuleRegistry&) {});
}

void TCheckoutServerSuite::SetUpTestSuiteOnPostgres() {
  SuiteServer = std::make_unique<TProxyFixture>([](TRuleRegistry&) {}, 4, std::function<void(TAppServerSettings&)>(),
                                                TSqlDialect::Kind::PostgreSQL);
}

void TCheckoutServerSuite::TearDownTestSuite() { SuiteServer.reset(); }

TProxyFixture& TCheckoutServerSuite::Server() { return *SuiteServer; }

void TCheckoutServerSuite::Sql(const QString& statements) { SuiteServer->Server().Database().ExecuteScript(statements); }

// Both names are built-in row positions of the database and not columns the table declares.
QString TCheckoutServerSuite::WrittenOrder() {
  return SuiteServer->Server().Database().Dialect().DialectKind() == TSqlDialect::Kind::PostgreSQL
             ? QStringLiteral("ctid")
             : QStringLiteral("rowid");
}
