// A checked-out bill undone on the server (TCheckOutRule.DeleteByID) on
// both databases: stored value back with its balance row and a check value
// made with the server's key, the supplementary recharge deducted, the
// credit gone, a used-up timed item back, the member's and the introducer's
// points and the consumption totals taken back; two connections deleting the bill
// at once: one does it, the other is told it is gone; an edit keeps the
// bill's receptions and lines, open again, a prior checkout's as a plain
// bill; a prior checkout whose bill is still open is refused.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>
#include <thread>

#include "appserver/rules/operator_rights.h"
#include "platform/verification_word.h"
#include "tests/appserver/rule_call_fixture.h"

namespace {

class CheckoutReversalTest : public TRuleCallTest {
 protected:
  CheckoutReversalTest() : TRuleCallTest(TDateTime::EncodeDateTime(2026, 5, 2, 21, 0, 0, 0)) {}

  void SetUp() override {
    TRuleCallTest::SetUp();
    TDatabase& db = server.Database();
    const QVariant at = db.ToDb(Variant(TDateTime::EncodeDateTime(2026, 5, 2, 20, 0, 0, 0)), TColumnKind::DateTime);
    db.ExecuteScript(QStringLiteral(
        "INSERT INTO T_CLIENT (F_ID, F_NAME, F_CANCOSTMONEY, F_CREDITMONEY, F_SUPPLEMENTTOTALMONEY, "
        "F_INTEGRAL, "
        "F_CONSUMETOTALMONEY, F_CONSUMETOTALTIME) VALUES ('M1', 'A', 300, 40, 50, 10, 200, 3);"
        "INSERT INTO T_CLIENT (F_ID, F_NAME, F_INTEGRAL) VALUES ('M2', 'B', 2);"
        "INSERT INTO T_INTRODUCERINTEGRAL (F_CHECKOUTID, F_CLIENTID, F_INTEGRAL) VALUES ('C1', 'M2', 2);"
        "INSERT INTO T_CHECKOUTPAYMENT (F_ID, F_CHECKOUTID, F_TYPE, F_GATHERING) VALUES ('P1', 'C1', "
        "'储值卡', 120), "
        "('P2', 'C1', '挂账', 40);"
        "INSERT INTO T_CREDIT (F_ID, F_CHECKOUTID, F_CLIENTID, F_CREDITMONEY) VALUES ('K1', 'C1', 'M1', 40);"
        "INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_CHECKOUTID) VALUES ('R1', '001', 'C1');"
        "INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_AMOUNT, F_ISTIME, F_TIMEMEMBERID) VALUES "
        "('L1', 'R1', 'G1', 2, 1, 'M1'), ('L2', 'R1', 'G2', 1, 0, NULL);"));
    db.Exec(QStringLiteral(
                "INSERT INTO T_CHECKOUT (F_ID, F_SHOPID, F_CLIENTID, F_CHECKOUTDATETIME, F_TYPE, F_INTEGRAL, "
                "F_GATHERINGSUM, F_INTRODUCERID, F_INTRODUCERINTEGRAL) "
                "VALUES ('C1', '001', 'M1', ?, '储值卡|挂账', 6, 160, 'M2', 2)"),
            {at});
    db.Exec(QStringLiteral("INSERT INTO T_SUPPLEMENT (F_ID, F_SHOPID, F_CLIENTID, F_DATETIME, F_MONEY, F_CANCOSTMONEY, "
                           "F_SUPPLEMENTTYPE) VALUES ('S1', '001', 'M1', ?, 50, 50, '补充')"),
            {at});
  }
  QString Sql(const QString& sql) { return SqlRows(sql, u'\n'); }
  std::pair<int, QString> Reverse(bool aIsChange, TSQLConnection* c = nullptr) {
    auto cmd = MakeCommand(c ? *c : *conn, "TCheckOutRule.DeleteByID");
    Value(*cmd, 0)->SetBoolean(aIsChange);
    Value(*cmd, 1)->SetWideString(QStringLiteral("C1"));
    Value(*cmd, 2)->SetWideString(QStringLiteral("管理员"));
    Value(*cmd, 3)->SetWideString(QStringLiteral("001"));
    cmd->ExecuteUpdate();
    return {Value(*cmd, 4)->GetInt32(), Value(*cmd, 5)->GetWideString()};
  }
  // What the member's money reads after the reversal.
  void ExpectMoneyBack() {
    EXPECT_EQ(Sql(QStringLiteral("SELECT CAST(F_CANCOSTMONEY AS INTEGER), CAST(F_CREDITMONEY AS INTEGER), "
                                 "CAST(F_SUPPLEMENTTOTALMONEY AS INTEGER) FROM T_CLIENT WHERE F_ID = 'M1'")),
              QStringLiteral("370|0|0"));
    EXPECT_TRUE(CheckVerificationWord(QStringLiteral("M1"), Currency(370).toString(),
                                      Sql(QStringLiteral("SELECT F_VerificationWord FROM T_CLIENT WHERE F_ID = 'M1'")),
                                      ServerVerificationKey()));
    EXPECT_EQ(Sql(QStringLiteral("SELECT F_KEYID, CAST(F_OLDMONEY AS INTEGER), CAST(F_CURMONEY AS INTEGER) FROM T_MONEYLOG "
                                 "ORDER BY F_CURMONEY DESC")),
              QStringLiteral("C1|300|420\nS1|420|370"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM T_CREDIT")) + Sql(QStringLiteral("SELECT COUNT(*) FROM T_SUPPLEMENT")) +
                  Sql(QStringLiteral("SELECT COUNT(*) FROM T_CHECKOUT")) + Sql(QStringLiteral("SELECT COUNT(*) FROM T_CHECKOUTPAYMENT")),
              QStringLiteral("0000"));
    // The points the bill gave the member and the introducer's share go,
    // and the bill leaves the consumption totals.
    EXPECT_EQ(
        Sql(QStringLiteral("SELECT F_ID, CAST(F_INTEGRAL AS INTEGER), CAST(F_CONSUMETOTALMONEY AS INTEGER), "
                           "COALESCE(F_CONSUMETOTALTIME, 0) FROM T_CLIENT ORDER BY F_ID")),
        QStringLiteral("M1|4|40|2\nM2|0|0|0"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM T_INTRODUCERINTEGRAL")), QStringLiteral("0"));
    // The timed item the checkout used up is back.
    EXPECT_EQ(Sql(QStringLiteral("SELECT F_MEMBERID, F_GOODSID, CAST(F_AMOUNT AS INTEGER) FROM T_MEMBERBYTIME")),
              QStringLiteral("M1|G1|2"));
  }
};

std::string ReversalDatabaseName(const ::testing::TestParamInfo<TSqlDialect::Kind>& info) {
  return info.param == TSqlDialect::Kind::SQLite ? "SQLite" : "PostgreSQL";
}

TEST_P(CheckoutReversalTest, TwoConnectionsDeletingTheBillUndoItOnce) {
  std::unique_ptr<TSQLConnection> other = server.Connect();
  std::pair<int, QString> a, b;
  std::thread ta([&] { a = Reverse(false); }), tb([&] { b = Reverse(false, other.get()); });
  ta.join();
  tb.join();
  EXPECT_EQ(a.first + b.first, 1) << a.second.toStdString() << " / " << b.second.toStdString();
  EXPECT_EQ(a.first == 0 ? b.second : a.second, QStringLiteral("结账单[C1]不存在!"));
  ExpectMoneyBack();
  EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVE")) + Sql(QStringLiteral("SELECT COUNT(*) FROM T_CONSUME")),
            QStringLiteral("00"));
}

TEST_P(CheckoutReversalTest, AnEditKeepsTheBillOpenWithItsLines) {
  const auto r = Reverse(true);
  ASSERT_EQ(r.first, 0) << r.second.toStdString();
  ExpectMoneyBack();
  EXPECT_EQ(Sql(QStringLiteral("SELECT COALESCE(F_CHECKOUTID, '-') FROM T_RECEIVE WHERE F_ID = 'R1'")), QStringLiteral("-"));
  EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM T_CONSUME WHERE F_RECEIVEID = 'R1'")), QStringLiteral("2"));
}

// A bill checked out from its prior checkout opens again as a plain open
// bill; a prior checkout whose bill is still open is refused whole (its
// bill would later be turned under a checkout that is gone).
TEST_P(CheckoutReversalTest, APriorCheckoutOpensAsAPlainBillAndIsRefusedWhilePending) {
  TDatabase& db = server.Database();
  db.Exec(QStringLiteral("UPDATE T_RECEIVE SET F_PRIORCHECKOUTID = 'C1', F_ISPRIORCHECKOUT = 1 WHERE F_ID = 'R1'"));
  db.Exec(QStringLiteral("UPDATE T_CONSUME SET F_ISPRIOR = 1"));
  db.Exec(QStringLiteral("UPDATE T_RECEIVE SET F_CHECKOUTID = NULL WHERE F_ID = 'R1'"));
  for (bool edit : {false, true}) {
    const auto r = Reverse(edit);
    EXPECT_EQ(r.first, 1);
    EXPECT_EQ(r.second, QStringLiteral("请先把预结账单转为结账单再进行改单删单操作！"));
  }
  EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM T_CHECKOUT")) + Sql(QStringLiteral("SELECT COUNT(*) FROM T_MONEYLOG")),
            QStringLiteral("10"));

  db.Exec(QStringLiteral("UPDATE T_RECEIVE SET F_CHECKOUTID = 'C1' WHERE F_ID = 'R1'"));
  const auto r = Reverse(true);
  ASSERT_EQ(r.first, 0) << r.second.toStdString();
  EXPECT_EQ(Sql(QStringLiteral("SELECT COALESCE(F_CHECKOUTID, '-'), COALESCE(F_PRIORCHECKOUTID, '-'), F_ISPRIORCHECKOUT "
                               "FROM T_RECEIVE WHERE F_ID = 'R1'")),
            QStringLiteral("-|-|0"));
  EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM T_CONSUME WHERE F_RECEIVEID = 'R1' AND F_ISPRIOR = 0")), QStringLiteral("2"));
}

// A settled credit bill is refused: its settlement's money would be lost.
TEST_P(CheckoutReversalTest, ASettledCreditRefusesAndNothingMoves) {
  server.Database().Exec(QStringLiteral("UPDATE T_CREDIT SET F_CLEARCREDITDATE = F_CREDITDATE, F_TYPE = '现金'"));
  server.Database().Exec(QStringLiteral("UPDATE T_CREDIT SET F_CLEARCREDITDATE = ?"),
                         {server.Database().ToDb(Variant(now), TColumnKind::DateTime)});
  const auto r = Reverse(false);
  EXPECT_EQ(r.first, 1);
  EXPECT_EQ(r.second, QStringLiteral("结账单[C1]的挂账单已还款,不能删除!"));
  EXPECT_EQ(Sql(QStringLiteral("SELECT CAST(F_CANCOSTMONEY AS INTEGER) FROM T_CLIENT WHERE F_ID = 'M1'")), QStringLiteral("300"));
  EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM T_CHECKOUT")) + Sql(QStringLiteral("SELECT COUNT(*) FROM T_MONEYLOG")),
            QStringLiteral("10"));
}

INSTANTIATE_TEST_SUITE_P(Databases, CheckoutReversalTest,
                         ::testing::Values(TSqlDialect::Kind::SQLite, TSqlDialect::Kind::PostgreSQL), ReversalDatabaseName);

}  // namespace
