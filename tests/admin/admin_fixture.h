// The administration's tests: the in-process server with its rules, the
// shared modules, and operators of the test's own (stored as the server
// stores them).
#pragma once
#include <QSqlQuery>
#include <QString>

#include "appserver/login_throttle.h"
#include "appserver/rules/operator_rights.h"
#include "appserver/rules/password_hash.h"
#include "checkout/bill_session.h"
#include "foundation/app_info.h"
#include "foundation/module_registry.h"
#include "foundation/system_parameter.h"
#include "tests/foundation/routine_test_data.h"
#include "tests/support/dialog_answerer.h"

// A rights string of aLength "5" with the given positions "6".
inline QString Rights(std::initializer_list<int> aHeld, int aLength = 320) {
  QString s(aLength, u'5');
  for (int p : aHeld) s[p - 1] = u'6';
  return s;
}

class TAdminTest : public TRoutineServerTest {
 protected:
  TBillSession FBill;  // the open bill the engines and windows work on

  static void SetUpTestSuite() { StartServer({}); }
  void SetUp() override {
    TRoutineServerTest::SetUp();
    CurrentShopID = QStringLiteral("001");
    LoginUserName = QStringLiteral("cashier");
    FFixture->Server().Server().LoginThrottle().Clear();
    Sql(QStringLiteral("DELETE FROM T_USER; DELETE FROM T_TEMPACCREDIT; DELETE FROM T_FINGERPLATE; DELETE FROM T_LOGINLOG"));
  }

  // One operator or role: name, password (empty for a role), own and grant
  // rights (plain), state, role.
  static void AddUser(const QString& aName, const QString& aPassword, const QString& aOwn, const QString& aGrant,
                      int aState = 0, const QString& aRole = QString()) {
    QSqlQuery q = FFixture->Server().Database().Prepare(QStringLiteral(
        "INSERT INTO T_USER (F_ID, F_USERNAME, F_PASSWORD, F_POPEDOMVALUE, F_AccreditValue, F_USEFULSTATE, "
        "F_ROLENAME, F_SHOPID, F_CHECKOUTREBATEMAX) VALUES (?, ?, ?, ?, ?, ?, ?, '001', 100)"));
    q.addBindValue(QStringLiteral("T%1").arg(++FUserCount, 5, 10, QLatin1Char(u'0')));  // in the order added
    q.addBindValue(aName);
    q.addBindValue(aPassword.isEmpty() ? QStringLiteral("role") : Hash(aPassword));
    q.addBindValue(aOwn.isEmpty() ? QString() : StoredRights(aOwn, aName));
    q.addBindValue(aGrant.isEmpty() ? QString() : StoredRights(aGrant, aName));
    q.addBindValue(aState);
    q.addBindValue(aRole);
    TDatabase::Exec(q);
  }
  static QString Hash(const QString& aPassword) {
    static std::map<QString, QString> hashes;
    auto it = hashes.find(aPassword);
    if (it == hashes.end()) it = hashes.emplace(aPassword, HashPassword(aPassword)).first;
    return it->second;
  }

  TKeptValues FKept{CurrentShopID, LoginUserName, UserPopedom};
  inline static int FUserCount = 0;
};

// The same suite with its server on PostgreSQL.
template <class TSuite>
class AdminOnPostgres : public TSuite {
 public:
  static void SetUpTestSuite() { TSuite::StartServer({}, nullptr, TSqlDialect::Kind::PostgreSQL); }
};
