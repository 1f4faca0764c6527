// A suite's one in-process server with its call log: the rules given (the
// server's own when none), SQL on its database, and the methods it carried
// out since the last look.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "appserver/database.h"
#include "tests/support/proxy_fixture.h"
#include "tests/support/server_call_log.h"

class TServerSuite : public ::testing::Test {
 protected:
  static void StartServer(std::function<void(TRuleRegistry&)> aRules = nullptr) {
    FFixture = new TProxyFixture(std::move(aRules), 4, {}, TSqlDialect::Kind::SQLite, TServerCallLog::Logger(FCalls));
  }
  static void SetUpTestSuite() { StartServer(); }
  static void TearDownTestSuite() {
    delete FFixture;
    FFixture = nullptr;
  }
  void SetUp() override { FCalls->Take(QString()); }
  static void Sql(const char* aSql) { FFixture->Server().Database().ExecuteScript(QString::fromUtf8(aSql)); }
  static QString One(const char* aSql) { return FFixture->Server().Database().Scalar(QString::fromUtf8(aSql)).toString(); }
  // The methods of aClass carried out since the last look.
  static QStringList Heard(const char* aClass) { return FCalls->Take(QString::fromLatin1(aClass)); }
  // Every method carried out since the last look, without its class (the
  // pool's keep-alive left out).
  static QStringList Names() {
    QStringList out;
    for (const QString& c : FCalls->Take(QString())) out << c.section(u'.', 1);
    out.removeAll(QStringLiteral("CheckSum"));
    return out;
  }
  inline static TProxyFixture* FFixture = nullptr;
  inline static std::shared_ptr<TServerCallLog> FCalls = std::make_shared<TServerCallLog>();
};
