// Saves that write only their own tables: every server method that takes a
// packet has a list of the tables it may write, no list names an operator,
// rights or bookkeeping table, and a packet naming any other table is
// refused with nothing of it applied, so no workstation can make itself an
// operator through a bill's save.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <string>
#include <utility>
#include <vector>

#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/password_hash.h"
#include "signatures/method_signature.h"
#include "tests/appserver/rule_call_fixture.h"
#include "tests/appserver/save_all_packet.h"

namespace {

using save_all_packet::Inserted;
using save_all_packet::SaveAllPacket;
using save_all_packet::TRow;

const QString AllRights(200, u'6');

// Starts at -1, so an answer that was never filled in matches neither the 0 of a good save nor the
// 1 of a refused one.
struct TSaveAnswer {
  int errors = -1;
  QString message;
};

class DeltaTablesTest : public TRuleCallTest {
 protected:
  DeltaTablesTest() : TRuleCallTest(TDateTime::EncodeDateTime(2026, 3, 10, 9, 0, 0, 0)) {}

  void SetUp() override {
    TRuleCallTest::SetUp();
    // The administrator has a hashed password and no fingerprint row: Login with admin-pw can
    // succeed, while a fingerprint login has nothing stored to go by.
    QSqlQuery q = server.Database().Prepare(
        "INSERT INTO T_USER (F_ID, F_USERNAME, F_PASSWORD, F_POPEDOMVALUE, F_SHOPID, F_ISOBSOLETE) "
        "VALUES ('1', '管理员', ?, ?, '001', 0)");
    q.addBindValue(HashPassword("admin-pw"));
    q.addBindValue(AllRights);
    TDatabase::Exec(q);
  }

  // The method's packet with its other inputs as the workstation sends them.
  TSaveAnswer Save(const QString& method, const Variant& packet) {
    auto cmd = MakeCommand(*conn, method);
    int first = 0;
    // This method takes a text before the packet, which moves everything up by one: packet at 1,
    // error count at 2, message at 3, against 0, 1 and 2 for the other methods.
    if (method == "TStockInDetailRule.SaveByAllDelta") Value(*cmd, first++)->SetWideString("TAKEOUTDETAIL");
    Value(*cmd, first)->SetAsVariant(packet);
    // The consumption saves have one more input behind their two outputs, at ordinal 3 when the
    // packet is at 0.
    if (method.startsWith("TConsumeRule.")) Value(*cmd, first + 3)->SetBoolean(false);
    cmd->ExecuteUpdate();
    return {Value(*cmd, first + 1)->GetInt32(), Value(*cmd, first + 2)->GetWideString()};
  }
  // A wrong password comes back as false at ordinal 5 and not as an exception, so tests can expect
  // it directly.
  bool Login(const QString& user, const QString& password) {
    auto cmd = MakeCommand(*conn, "TUserRule.Login");
    Value(*cmd, 0)->SetWideString(user);
    Value(*cmd, 1)->SetWideString(password);
    cmd->ExecuteUpdate();
    return Value(*cmd, 5)->GetBoolean();
  }
  // Sends the user's name and no finger data, so the answer at ordinal 4 depends on what the
  // server has stored for that name.
  bool FingerLogin(const QString& user) {
    auto cmd = MakeCommand(*conn, "TUserRule.LoginWithFingerPrint");
    Value(*cmd, 0)->SetWideString(user);
    cmd->ExecuteUpdate();
    return Value(*cmd, 4)->GetBoolean();
  }
  // Every row of the table, for comparing before and after.
  std::string Rows(const QString& table) {
    // Ordering by the first column keeps the text the same between two reads of an unchanged
    // table, so comparing two strings shows an added, removed or altered row.
    return TPacketService(server.Database())
        .QueryPacket(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table))
        .toStdString();
  }
  int Count(const QString& table) {
    return server.Database().Scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table), {}).toInt();
  }
  // The operators' tables as they are now.
  std::vector<std::string> Operators() { return {Rows("T_USER"), Rows("T_FINGERPLATE"), Rows("T_POPEDOM")}; }
};

// Carries the key alone, which is enough for a save to be accepted; the tests rely on this when
// they send the row without a second table.
const Variant CheckoutRow = Inserted({{{"F_ID", Variant("C900")}}});
const Variant ConsumeRow =
    Inserted({{{"F_ID", Variant("X900")}, {"F_RECEIVEID", Variant("R900")}, {"F_GOODSID", Variant("G1")}}});
// The server's own text with %1 for the table's name, so the tests follow a change of its wording.
const QString Refused = QString::fromUtf16(RefusedDeltaTableText);

TEST_P(DeltaTablesTest, ACheckoutPacketCannotAddAnOperatorWithEveryRight) {
  const std::vector<std::string> operators = Operators();
  // The row is complete, with a properly hashed password, so that it could log in if it were
  // written. This gives the failed login below its meaning.
  const Variant intruder = Inserted({{{"F_ID", Variant("99")},
                                      {"F_USERNAME", Variant("入侵者")},
                                      {"F_PASSWORD", Variant(HashPassword("pw"))},
                                      {"F_POPEDOMVALUE", Variant(AllRights)},
                                      {"F_SHOPID", Variant("001")},
                                      {"F_ISOBSOLETE", Variant(0)}}});
  const TSaveAnswer r = Save("TCheckOutRule.SaveByAllDelta",
                             SaveAllPacket({{"T_CHECKOUT", CheckoutRow}, {"T_USER", intruder}}));
  EXPECT_EQ(r.errors, 1);
  EXPECT_EQ(r.message, Refused.arg("T_USER"));
  EXPECT_EQ(Operators(), operators);
  // The checkout row stands first in the packet and is acceptable by itself, so a count of 0 shows
  // that the refusal also holds back the permitted part.
  EXPECT_EQ(Count("T_CHECKOUT"), 0);
  EXPECT_FALSE(Login("入侵者", "pw"));
  // The bill's part alone is saved.
  EXPECT_EQ(Save("TCheckOutRule.SaveByAllDelta", SaveAllPacket({{"T_CHECKOUT", CheckoutRow}})).errors, 0);
  EXPECT_EQ(Count("T_CHECKOUT"), 1);
}

TEST_P(DeltaTablesTest, AConsumptionSaveCannotAddAFingerprintForTheAdministrator) {
  ASSERT_FALSE(FingerLogin("管理员"));
  const std::vector<std::string> operators = Operators();
  const Variant finger = Inserted({{{"F_ID", Variant("F1")},
                                    {"F_TYPE", Variant("用户授权")},
                                    {"F_IDENTITYID", Variant("管理员")},
                                    {"F_FINGER", Variant("1")},
                                    {"F_FINGERPRINT", Variant("AAAA")}}});
  // Both methods send the same row X900, as does the accepted save at the end. That works only
  // because a refused save leaves no row behind.
  for (const char* method : {"TConsumeRule.Save", "TConsumeRule.SaveByCheckout"}) {
    const TSaveAnswer r = Save(method, SaveAllPacket({{"T_CONSUME", ConsumeRow}, {"T_FINGERPLATE", finger}}));
    EXPECT_EQ(r.errors, 1) << method;
    EXPECT_EQ(r.message, Refused.arg("T_FINGERPLATE")) << method;
    EXPECT_EQ(Operators(), operators) << method;
    EXPECT_EQ(Count("T_CONSUME"), 0) << method;
    EXPECT_FALSE(FingerLogin("管理员")) << method;
  }
  EXPECT_EQ(Save("TConsumeRule.Save", SaveAllPacket({{"T_CONSUME", ConsumeRow}})).errors, 0);
  EXPECT_EQ(Count("T_CONSUME"), 1);
}

TEST_P(DeltaTablesTest, ACheckoutPacketCannotReplaceTheAdministratorsRow) {
  const std::vector<std::string> operators = Operators();
  TClientDataSet admin;
  admin.SetData(TPacketService(server.Database())
                    .Query("SELECT * FROM T_USER WHERE F_USERNAME = ?", {Variant("管理员")}, {"T_USER"}));
  ASSERT_EQ(admin.RecordCount(), 1);
  // Deleting the loaded row and appending one with the same F_ID makes a delta of a delete and an
  // insert, a way to replace the administrator without sending an update.
  admin.Delete();
  admin.Append();
  admin.FieldByName("F_ID")->SetAsString("1");
  admin.FieldByName("F_USERNAME")->SetAsString("管理员");
  admin.FieldByName("F_PASSWORD")->SetAsString(HashPassword("taken"));
  admin.FieldByName("F_POPEDOMVALUE")->SetAsString(AllRights);
  admin.FieldByName("F_ISOBSOLETE")->SetAsInteger(0);
  admin.Post();
  const TSaveAnswer r = Save("TCheckOutRule.SaveByAllDelta",
                             SaveAllPacket({{"T_CHECKOUT", CheckoutRow}, {"T_USER", admin.Delta()}}));
  EXPECT_EQ(r.errors, 1);
  EXPECT_EQ(r.message, Refused.arg("T_USER"));
  EXPECT_EQ(Operators(), operators);
  EXPECT_EQ(Count("T_CHECKOUT"), 0);
  // Checks the row through its use as well: the old password still opens it and the packet's
  // password does not.
  EXPECT_TRUE(Login("管理员", "admin-pw"));
  EXPECT_FALSE(Login("管理员", "taken"));
}

// Each save method with each table no list may name, after a table of its
// own: refused, neither table written.
TEST_P(DeltaTablesTest, EverySaveRefusesEachGuardedTable) {
  // The refusal text has %1 where the table's name goes. It is a field of the case because the
  // stock-in method answers with a text of its own, while the others share one.
  struct TCase {
    const char* method;
    const char* ownTable;
    Variant ownRow;
    QString refusal;
  };
  const TCase cases[] = {
      {"TCheckOutRule.SaveByAllDelta", "T_CHECKOUT", CheckoutRow, Refused},
      {"TConsumeRule.Save", "T_CONSUME", ConsumeRow, Refused},
      {"TConsumeRule.SaveByCheckout", "T_CONSUME", ConsumeRow, Refused},
      {"TStockInDetailRule.SaveByAllDelta", "T_DATAUPLOADLOG", Inserted({{{"F_ID", Variant("U900")}}}),
       QStringLiteral(u"%1: 库存由服务器按出库单计算,不接受此表")},
  };
  // The guarded tables need not have fitting columns for this row: the expected answer is the
  // refusal of the table's name, not an error about its fields.
  const Variant row = Inserted({{{"F_ID", Variant("Z9")}}});
  for (const TCase& c : cases)
    for (const QString& table : GuardedTables()) {
      const std::string before = Rows(table);
      // Each name is sent as listed and in lower case, since SQL would take both for the same
      // table. The message must repeat the spelling that was sent: for t_x it names t_x, not T_X.
      for (const QString& name : {table, table.toLower()}) {
        const TSaveAnswer r = Save(c.method, SaveAllPacket({{c.ownTable, c.ownRow}, {name, row}}));
        EXPECT_EQ(r.errors, 1) << c.method << " " << name.toStdString();
        EXPECT_EQ(r.message, c.refusal.arg(name)) << c.method;
      }
      EXPECT_EQ(Rows(table), before) << c.method << " " << table.toStdString();
      EXPECT_EQ(Count(c.ownTable), 0) << c.method << " " << table.toStdString();
    }
}

// A method that takes a packet without a list (a new subsystem's save)
// fails here, as does a list that names a guarded table.
TEST_P(DeltaTablesTest, EveryMethodTakingAPacketHasAListWithoutGuardedTables) {
  // Offenders are collected and reported after the loop, so one run names them all instead of
  // stopping at the first.
  QStringList missing, guarded;
  int checked = 0;
  for (std::size_t i = 0; i < Signatures::Count(); ++i) {
    const TMethodSignature& s = Signatures::At(i);
    // A signature whose method this server has not registered cannot be called here and is passed
    // over.
    if (!server.Server().Registry().Find(QString::fromUtf16(s.serverClass), QString::fromUtf16(s.method)))
      continue;
    bool takesPacket = false;
    // A packet that only comes back is not a save, so Out parameters do not count; a packet in any
    // other mode does, even if it also returns.
    for (std::size_t p = 0; p < s.paramCount; ++p)
      takesPacket =
          takesPacket || (s.params[p].kind == TDBXKind::Packet && s.params[p].mode != TParamMode::Out);
    if (!takesPacket) continue;
    ++checked;
    const TDeltaTables* list = TDeltaTables::Find(s.CommandText());
    if (!list) {
      missing << s.CommandText();
      continue;
    }
    for (const QString& t : GuardedTables())
      if (list->Allows(t)) guarded << s.CommandText() + u' ' + t;
  }
  // Without this, a loop that found no method at all would leave both lists empty and pass.
  EXPECT_GT(checked, 0);
  EXPECT_TRUE(missing.isEmpty()) << missing.join(' ').toStdString();
  EXPECT_TRUE(guarded.isEmpty()) << guarded.join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Databases, DeltaTablesTest,
                         ::testing::Values(TSqlDialect::Kind::SQLite, TSqlDialect::Kind::PostgreSQL),
                         [](const auto& info) {
                           // The name ends up in the test's own, as in
                           // Databases/DeltaTablesTest.EverySaveRefusesEachGuardedTable/SQLite, so
                           // it is kept to letters, which GoogleTest accepts there.
                           return info.param == TSqlDialect::Kind::SQLite ? std::string("SQLite")
                                                                          : std::string("PostgreSQL");
                         });

}  // namespace
