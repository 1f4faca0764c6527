// The relay table through the SQLite stand-in of the relay database. SQL
// Server itself is not on this machine: for it only the connection string
// and the driver's time expression are checked.
#include <functional>

#include "foundation/wexo_errors.h"
#include "serverlink/transfer_rule.h"
#include "tests/serverlink/relay_fixture.h"

namespace {

using TransferRuleTest = RelayTest;

TEST_F(TransferRuleTest, UpdateIPWritesOnlyTheMatchingClient) {
  AddRelayClient(QStringLiteral("C001"), QStringLiteral("pw1"), QStringLiteral("old"));
  AddRelayClient(QStringLiteral("C002"), QStringLiteral("pw2"), QStringLiteral("other"));
  struct Case {
    const char* name;
    QString id, pwd;
    bool ok;
    QString message;
  };
  const QString noClient = QStringLiteral(u"更新IP地址信息失败,可能该客户不存在，请检查！");
  const Case cases[] = {
      {"unknown client", QStringLiteral("C404"), QStringLiteral("pw1"), false, noClient},
      {"wrong password", QStringLiteral("C001"), QStringLiteral("pw2"), false, noClient},
      {"quote in the values", QStringLiteral("C001' or '1'='1"), QStringLiteral("x' or '1'='1"), false,
       noClient},
      {"match", QStringLiteral("C001"), QStringLiteral("pw1"), true, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString message = QStringLiteral("stale");
    EXPECT_EQ(TTransferRule(Ini).UpdateIP(c.id, c.pwd, QStringLiteral("1.2.3.4:211"), message), c.ok);
    EXPECT_EQ(message, c.message);
  }
  EXPECT_EQ(RelayRow(QStringLiteral("C001")).value(0), QStringLiteral("1.2.3.4:211"));
  EXPECT_FALSE(RelayRow(QStringLiteral("C001")).value(1).isEmpty()) << "F_LastDateTime is set";
  EXPECT_EQ(RelayRow(QStringLiteral("C002")), (QStringList{QStringLiteral("other"), QString()}));
}

TEST_F(TransferRuleTest, GetIPReadsTheFirstMatchingRow) {
  AddRelayClient(QStringLiteral("C001"), QStringLiteral("pw1"), QStringLiteral("192.0.2.4"));
  AddRelayClient(QStringLiteral("C002"), QStringLiteral("pw2"), QVariant(QMetaType::fromType<QString>()));
  TTransferRule rule(Ini);
  EXPECT_EQ(rule.GetIP(QStringLiteral("C001"), QStringLiteral("pw1")), QStringLiteral("192.0.2.4"));
  EXPECT_EQ(rule.GetIP(QStringLiteral("C001"), QStringLiteral("bad")), QString());
  EXPECT_EQ(rule.GetIP(QStringLiteral("C002"), QStringLiteral("pw2")), QString());
  EXPECT_FALSE(rule.DM().Connection().isOpen()) << "each call closes the connection";
}

TEST_F(TransferRuleTest, DatabaseErrorsAreReportedWithTheirText) {
  struct Case {
    const char* name;
    std::function<void()> spoil;
  };
  const Case cases[] = {
      {"no table", [this] { RelaySql(QStringLiteral("drop table T_CLIENT")); }},
      {"no database",
       [this] { SetTransfer(QStringLiteral("x"), Ini + QStringLiteral(".missing/relay.db")); }},
      {"unknown driver",
       [this] { Plain(QStringLiteral("Transfer"), QStringLiteral("Driver"), QStringLiteral("QNONE")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetRelay(true);
    c.spoil();
    QString message;
    TTransferRule rule(Ini);
    EXPECT_FALSE(
        rule.UpdateIP(QStringLiteral("C001"), QStringLiteral("pw1"), QStringLiteral("1.2.3.4"), message));
    EXPECT_FALSE(message.isEmpty());
    EXPECT_NE(message, TransferNoClientText());
    EXPECT_THROW(rule.GetIP(QStringLiteral("C001"), QStringLiteral("pw1")), EWexoException);
  }
}

TEST_F(TransferRuleTest, SqlServerConnectionByDefault) {
  Plain(QStringLiteral("Transfer"), QStringLiteral("Driver"), QString());
  TTransferDM dm(Ini);
  EXPECT_EQ(dm.DriverName(), QStringLiteral("QODBC"));
  EXPECT_EQ(dm.NowExpression(), QStringLiteral("GetDate()"));
  // Every value braced: a ";" or "}" in a setting adds no key.
  EXPECT_EQ(TTransferDM::OdbcConnectionString(QStringLiteral("db,1433"), QStringLiteral("relay"),
                                              QStringLiteral("sa"), QStringLiteral("p;w}d;UID=x")),
            QStringLiteral("DRIVER={FreeTDS};SERVER={db,1433};DATABASE={relay};UID={sa};PWD={p;w}}d;UID=x};"
                           "TDS_Version=auto"));
}

}  // namespace
