// The rows that record who did it name the operator of the caller's
// session, whatever name the call or its delta gives, on both databases:
// the methods that take the operator as a parameter, and the operator
// fields of rows a delta inserts or changes; a changed row that leaves its
// operator alone keeps it, and a call without a session keeps the name it
// gives.
#include <gtest/gtest.h>

#include <functional>

#include "platform/dbx_connection.h"
#include "tests/appserver/rule_call_fixture.h"
#include "tests/appserver/save_all_packet.h"

namespace operator_stamp_test {

using save_all_packet::Inserted;
using save_all_packet::SaveAllPacket;

// The workstation's word: another operator than the session's.
const QString Claimed = QStringLiteral(u"管理员");

// Runs each test against the real rule methods through a command on the fixture's connection, then
// reads the stored rows back with plain SQL. Setup and checks bypass the rules, so only the method
// under test can replace an operator name.
class OperatorStampTest : public TRuleCallTest {
 protected:
  // Gives the base fixture a fixed moment, 21:00 on 2 May 2026, one hour after the 20:00 checkout
  // that the deletion case stores, so the results don't hang on the day the tests run.
  OperatorStampTest() : TRuleCallTest(TDateTime::EncodeDateTime(2026, 5, 2, 21, 0, 0, 0)) {}

  // Goes straight to the database and not through a rule method, so a prepared row keeps the
  // operator name its script writes even though a session is active.
  void Exec(const QString& sql) { server.Database().ExecuteScript(sql); }
  // Rows come back joined by ';', so a query that finds two rows gives "a;b", which can't equal a
  // single name.
  QString One(const QString& sql) { return SqlRows(sql, u';'); }
  // The inputs in order: texts, Booleans, packets (a Variant of bytes).
  std::unique_ptr<TDBXCommand> Call(const QString& method, const std::vector<Variant>& in) {
    auto cmd = MakeCommand(*conn, method);
    for (size_t i = 0; i < in.size(); ++i) {
      // Inputs fill the parameters from index 0 without a gap. Outputs come after them: with one
      // input, the first result is at index 1, as Line and SaveLine read it.
      TDBXValue* p = Value(*cmd, int(i));
      if (in[i].type() == TVarType::Boolean)
        p->SetBoolean(in[i].toBool());
      else if (in[i].type() == TVarType::String)
        p->SetWideString(in[i].toString());
      else
        p->SetAsVariant(in[i]);
    }
    // Outputs are read only after this call, and from the same command, which is why it is handed
    // to the caller and not dropped here.
    cmd->ExecuteUpdate();
    return cmd;
  }
  // A line of the bill R1, read as the workstation reads it.
  std::unique_ptr<TClientDataSet> Line(const char* id) {
    auto cmd = Call(QStringLiteral("TConsumeRule.GetConsumeByAutoID"), {Variant(id)});
    auto ds = std::make_unique<TClientDataSet>();
    ds->SetData(Value(*cmd, 1)->AsVariant());
    return ds;
  }
  // Builds the delta a workstation would send after editing one field: the stored line is fetched,
  // changed and posted. Since only that field is touched, the field name decides whether the delta
  // changes the operator.
  Variant Changed(const char* id, const char* field, const QString& value) {
    auto ds = Line(id);
    ds->Edit();
    ds->FieldByName(field)->SetAsString(value);
    // Post closes the edit and records it as a change, which Delta then returns; the row must be
    // in Edit before the field can be set.
    ds->Post();
    return ds->Delta();
  }
  // Returns the error count and the message, in that order; the caller treats a count of 0 as
  // success.
  std::pair<int, QString> SaveLine(const Variant& delta) {
    auto cmd = Call(QStringLiteral("TConsumeRule.SaveConsume"), {delta});
    return {Value(*cmd, 1)->GetInt32(), Value(*cmd, 2)->GetWideString()};
  }
};

TEST_P(OperatorStampTest, TheRowsNameTheSessionsOperatorNotTheOneTheCallGives) {
  const QString me = TAppServerFixture::TestOperator;
  struct TCase {
    const char* name;
    const char* setup;
    const char* method;
    // A function and not a ready list, so the packets are built when the case's turn comes, after
    // its setup script has run.
    std::function<std::vector<Variant>()> in;
    const char* stored;  // the operator fields written, joined by '|'
  } cases[] = {
      {"a line confirmed by a manager's card",
       "INSERT INTO T_WORKER (F_ARCHIVESID, F_ID, F_CARDID, F_POPEDOMVALUE) VALUES ('W1', '01', 'K1', '66666');"
       "INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_USERID) VALUES ('L1', 'R0', 'G', '收银员');",
       "TConsumeRule.ConfirmConsumeOperatorByCard",
       [] { return std::vector<Variant>{Variant("L1"), Variant("K1"), Variant(Claimed)}; },
       "SELECT F_USERID FROM T_CONSUME WHERE F_ID = 'L1'"},
      {"a room's add-clock reminders ignored",
       "INSERT INTO T_WORKERADDCLOCKAWAKE (F_ID, F_ROOMID, F_STATE) VALUES ('A1', 'RM1', 0);",
       "TRoomCallRule.CancelWorkerAddClockAwakeByRoomID",
       [] { return std::vector<Variant>{Variant(Claimed), Variant("RM1")}; },
       "SELECT F_CANCELUSER FROM T_WORKERADDCLOCKAWAKE WHERE F_ID = 'A1'"},
      {"a pay order finished by its checkout",
       "INSERT INTO T_PAYORDER (F_ID, F_PAYSTATE) VALUES ('PO1', 1);",
       "TPayOrderRule.FinishOrder",
       [] { return std::vector<Variant>{Variant("PO1"), Variant(Claimed), Variant("C9")}; },
       "SELECT F_FINISHUSERID FROM T_PAYORDER WHERE F_ID = 'PO1'"},
      {"a checkout deleted: the stored value's balance row",
       "INSERT INTO T_CLIENT (F_ID, F_NAME, F_CANCOSTMONEY) VALUES ('M1', 'A', 300);"
       "INSERT INTO T_CHECKOUTPAYMENT (F_ID, F_CHECKOUTID, F_TYPE, F_GATHERING) VALUES ('P1', 'C1', '储值卡', 120);"
       "INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_CHECKOUTID) VALUES ('R1', '001', 'C1');"
       "INSERT INTO T_CHECKOUT (F_ID, F_SHOPID, F_CLIENTID, F_CHECKOUTDATETIME, F_TYPE, F_GATHERINGSUM) "
       "VALUES ('C1', '001', 'M1', '2026-05-02 20:00:00', '储值卡', 120);",
       "TCheckOutRule.DeleteByID",
       [] { return std::vector<Variant>{Variant(false), Variant("C1"), Variant(Claimed), Variant("001")}; },
       "SELECT F_USERID FROM T_MONEYLOG WHERE F_MEMBERID = 'M1'"},
      {"a consumption card's checkout",
       "INSERT INTO T_ExpenseCard (F_ID, F_CARDID, F_STATE, F_TYPE, F_CANCOSTMONEY, F_CURRENTUSEDMONEY) VALUES "
       "('E9', '9', '可用', '散客', 200, 0);"
       "INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ExpenseCardID) VALUES ('R9', '001', '9');"
       "INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_PRICE, F_AMOUNT, F_REBATE, F_GATHERINGSUM, "
       "F_RECEIVABLESUM, F_TICKETMONEY, F_ExpenseCardID) VALUES ('L9', 'R9', 'G', 100, 1, 100, 100, 100, 0, '9');",
       "TExpenseCardRule.ApplyCheckout",
       [] {
         // The bill id is passed with its own quotes. The checkout delta gives no F_ID, so the
         // query finds the new row by card number 9.
         return std::vector<Variant>{
             Variant("'R9'"), Inserted({{{"F_SHOPID", Variant("001")}, {"F_USERID", Variant(Claimed)}}})};
       },
       "SELECT F_USERID FROM T_CHECKOUT WHERE F_ExpenseCardID = '9'"},
      {"a locker registered", "", "TClientRule.SaveCabinet",
       [] {
         return std::vector<Variant>{Inserted(
             {{{"F_ID", Variant("X1")}, {"F_SHOPID", Variant("001")}, {"F_USERNAME", Variant(Claimed)}}})};
       },
       "SELECT F_USERNAME FROM T_CABINET WHERE F_ID = 'X1'"},
      {"a checkout's save-all: the checkout, its reception and line",
       "", "TCheckOutRule.SaveByAllDelta",
       [] {
         // One packet carries three deltas, each under its table's name and each with the claimed
         // operator. R5 points to C5 and L5 to R5, and the query joins their three operators into
         // one string.
         return std::vector<Variant>{SaveAllPacket(
             {{"T_CHECKOUT", Inserted({{{"F_ID", Variant("C5")}, {"F_SHOPID", Variant("001")}, {"F_USERID", Variant(Claimed)}}})},
              {"T_RECEIVE", Inserted({{{"F_ID", Variant("R5")},
                                       {"F_SHOPID", Variant("001")},
                                       {"F_CHECKOUTID", Variant("C5")},
                                       {"F_USERID", Variant(Claimed)}}})},
              {"T_CONSUME", Inserted({{{"F_ID", Variant("L5")},
                                       {"F_RECEIVEID", Variant("R5")},
                                       {"F_GOODSID", Variant("G")},
                                       {"F_USERID", Variant(Claimed)}}})}})};
       },
       "SELECT c.F_USERID || '|' || r.F_USERID || '|' || l.F_USERID FROM T_CHECKOUT c, T_RECEIVE r, T_CONSUME l "
       "WHERE c.F_ID = 'C5' AND r.F_ID = 'R5' AND l.F_ID = 'L5'"},
  };
  // The cases share one database and run in order, so a new case needs ids that no earlier one has
  // used.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (*c.setup) Exec(QString::fromUtf8(c.setup));
    auto cmd = Call(QString::fromLatin1(c.method), c.in());
    // A missing row gives an empty text, which splits into one empty name and not into none, so
    // the comparison below still runs and fails.
    const QStringList stored = One(QString::fromUtf8(c.stored)).split(u'|');
    for (const QString& name : stored) EXPECT_EQ(name, me);
  }
}

// The room board's confirmation of a line (its operator set and the line
// saved back): the session's operator goes in; a change elsewhere in the
// line leaves the operator who entered it; without a session the names
// given stay.
TEST_P(OperatorStampTest, AChangedLineTakesTheSessionsOperatorOnlyWhereItChangesTheOperator) {
  // Both lines start with a third name, neither the session's nor the claimed one, so the result
  // shows whether a name was kept, replaced by the session's or taken from the delta.
  Exec(QStringLiteral("INSERT INTO T_RECEIVE (F_ID, F_SHOPID) VALUES ('R1', '001');"
                      "INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_AMOUNT, F_USERID) VALUES "
                      "('L1', 'R1', 'G', 1, '收银员'), ('L2', 'R1', 'G', 1, '收银员');"));
  auto saved = [&](const Variant& delta) {
    const auto [errors, message] = SaveLine(delta);
    EXPECT_EQ(errors, 0) << message.toStdString();
  };
  saved(Changed("L1", "F_USERID", Claimed));
  // Changes only the remark, so L2 must still name the operator it was entered with.
  saved(Changed("L2", "F_TURNREMARK", QStringLiteral("x")));
  EXPECT_EQ(One(QStringLiteral("SELECT F_ID || '|' || F_USERID FROM T_CONSUME ORDER BY F_ID")),
            QStringLiteral(u"L1|%1;L2|收银员").arg(TAppServerFixture::TestOperator));

  const QString session = OperatorSession();
  // With the session cleared, both the read and the save inside the next statement run without an
  // operator.
  SetOperatorSession(QString());
  saved(Changed("L2", "F_USERID", Claimed));
  // The saved session is put back before the last check, so that nothing after it runs without
  // one.
  SetOperatorSession(session);
  EXPECT_EQ(One(QStringLiteral("SELECT F_USERID FROM T_CONSUME WHERE F_ID = 'L2'")), Claimed);
}

// Becomes the last part of the test's name, where GoogleTest accepts only letters, digits and
// underscores. A kind other than SQLite is named PostgreSQL, so a third database would need its
// own branch.
std::string DatabaseName(const ::testing::TestParamInfo<TSqlDialect::Kind>& info) {
  return info.param == TSqlDialect::Kind::SQLite ? "SQLite" : "PostgreSQL";
}

INSTANTIATE_TEST_SUITE_P(Databases, OperatorStampTest,
                         ::testing::Values(TSqlDialect::Kind::SQLite, TSqlDialect::Kind::PostgreSQL), DatabaseName);

}  // namespace operator_stamp_test
