// The custom query's database role on PostgreSQL for a server whose user
// may not create roles: the role the database's administrator made and
// granted serves the query.
#include <gtest/gtest.h>

#include "platform/client_data_set.h"
#include "platform/dbx_error.h"
#include "tests/appserver/test_rules.h"
#include "tests/support/app_server_fixture.h"

namespace {

// Ordinals 0 to 3 are inputs, with the SQL text at 2; ordinal 4 brings the rows back as a packet.
// The first field comes back as text, so callers compare with "0" and not with a number.
QString Count(TSQLConnection& conn, const QString& sql) {
  auto cmd = MakeCommand(conn, QStringLiteral("TCustomBrowseRule.GetData"));
  cmd->Parameters()->GetParameterByOrdinal(0)->Value()->SetWideString(QString());
  cmd->Parameters()->GetParameterByOrdinal(1)->Value()->SetWideString(QString());
  cmd->Parameters()->GetParameterByOrdinal(2)->Value()->SetWideString(sql);
  cmd->Parameters()->GetParameterByOrdinal(3)->Value()->SetBoolean(false);
  cmd->ExecuteUpdate();
  TClientDataSet ds;
  ds.SetData(cmd->Parameters()->GetParameterByOrdinal(4)->Value()->AsVariant());
  return ds.Fields(0)->AsString();
}

TEST(CustomQueryRole, AServerUserWithoutCreateRoleUsesTheRoleTheAdministratorMade) {
  TAppServerFixture::Options o;
  o.kind = TSqlDialect::Kind::PostgreSQL;
  TAppServerFixture owner(o);
  // The owner's server sets the role's reading up once.
  auto ownerConn = owner.Connect();
  EXPECT_EQ(Count(*ownerConn, QStringLiteral("SELECT COUNT(*) FROM T_SHOP")), QStringLiteral("0"));
  TDatabase& db = owner.Database();
  // PostgreSQL roles belong to the whole cluster and not to one database, so the database's name
  // goes into the role's to keep test databases apart.
  const QString user = QStringLiteral("shop_") + db.Settings().name;
  db.Exec(QStringLiteral("CREATE ROLE %1 LOGIN NOCREATEROLE").arg(user));
  db.Exec(QStringLiteral("GRANT wexo_custom_query TO %1").arg(user));
  // Covers only the tables that exist at this moment, so it has to come after the owner's server
  // has made the schema.
  db.Exec(QStringLiteral("GRANT ALL ON ALL TABLES IN SCHEMA public TO %1").arg(user));
  db.Exec(QStringLiteral("GRANT ALL ON ALL SEQUENCES IN SCHEMA public TO %1").arg(user));
  db.ReleaseThreadConnection();
  {
    TAppServerFixture::Options s;
    s.kind = TSqlDialect::Kind::PostgreSQL;
    // The second server works on the owner's database, so it must end, with its connection, inside
    // this block: before the role is dropped and while owner is alive.
    s.sameDatabaseAs = &owner;
    s.adjust = [&](TAppServerSettings& settings) { settings.database.user = user; };
    TAppServerFixture shop(s);
    auto conn = shop.Connect();
    QString refusal;
    try {
      EXPECT_EQ(Count(*conn, QStringLiteral("SELECT COUNT(*) FROM T_SHOP")), QStringLiteral("0"));
    } catch (const TDBXError& e) {
      refusal = e.Message();
    }
    EXPECT_EQ(refusal, QString());
  }
  // PostgreSQL does not drop a role that still holds privileges; this takes the grants back first.
  db.Exec(QStringLiteral("DROP OWNED BY %1").arg(user));
  db.Exec(QStringLiteral("DROP ROLE %1").arg(user));
  db.ReleaseThreadConnection();
}

}  // namespace
