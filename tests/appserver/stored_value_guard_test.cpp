// Member money moves only with the rows that cause and record it: a member
// delta alone cannot raise a balance through any save, the server computes
// what a save's rows give each member and refuses a packet that disagrees,
// and it writes the balance check value itself. A sweep over every server
// method that takes a packet sends each a raise of stored value, an
// operator row and a fingerprint row.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "appserver/method_rights.h"
#include "appserver/packet_service.h"
#include "appserver/rules/operator_rights.h"
#include "appserver/rules/password_hash.h"
#include "appserver/stored_value_guard.h"
#include "platform/dbx_connection.h"
#include "platform/dbx_error.h"
#include "platform/field.h"
#include "platform/verification_word.h"
#include "signatures/method_signature.h"
#include "tests/appserver/rule_call_fixture.h"
#include "tests/appserver/save_all_packet.h"

namespace stored_value_guard_test {

using save_all_packet::Inserted;
using save_all_packet::SaveAllPacket;
using save_all_packet::TRow;

// Whole units as Currency, used for points and counted uses as well as money, since the tests
// compare those columns as Currency too. Negative values are used on purpose, as in Yuan(-40) for
// points overdrawn.
Currency Yuan(int v) { return Currency::fromInt64(v); }

// A rights string is read by position, one character per right. This one holds '6' in 200 places
// and serves the administrator row and, in the sweep, the operator row that must not get in.
const QString AllRights(200, u'6');
// The check value is part of this snapshot, so a refused save that left the amounts alone but
// rewrote F_VerificationWord would still differ from the text taken before it.
const char* const MemberMoney =
    "SELECT F_CANCOSTMONEY, F_PRESENTMONEY, F_CREDITMONEY, F_INTEGRAL, F_ARREARAGEMONEY, F_SUPPLEMENTTOTALMONEY, "
    "F_CONSUMETOTALMONEY, F_VerificationWord FROM T_CLIENT WHERE F_ID = 'M1'";

// Each test starts from member M1 with balance 100, points 10 and a matching check value, and the
// numbers in the tests are worked from that start. The helpers build packets from rows read at the
// moment of the call and send them through the server's methods; Exec and the query helpers go to
// the database directly, to arrange a state or to look at the result.
class StoredValueGuardTest : public TRuleCallTest {
 protected:
  StoredValueGuardTest() : TRuleCallTest(TDateTime::EncodeDateTime(2026, 3, 10, 9, 0, 0, 0)) {}

  void SetUp() override {
    // The base goes first: Exec below works through the server's database.
    TRuleCallTest::SetUp();
    Exec("INSERT INTO T_USER (F_ID, F_USERNAME, F_PASSWORD, F_POPEDOMVALUE, F_SHOPID, F_ISOBSOLETE) "
         "VALUES ('1', '管理员', ?, ?, '001', 0)",
         {HashPassword("admin-pw"), AllRights});
    // The stored balance and the amount inside MakeVerificationWord must stay the same number.
    // Changing the 100 here also shifts the old balances given to LogRow and nearly every expected
    // sum in the tests.
    Exec("INSERT INTO T_CLIENT (F_ID, F_NAME, F_MOVETEL, F_SHOPID, F_CANCOSTMONEY, F_PRESENTMONEY, F_CREDITMONEY, "
         "F_INTEGRAL, F_VerificationWord) VALUES ('M1', '张三', '13800000000', '001', 100, 0, 0, 10, ?)",
         {MakeVerificationWord("M1", Yuan(100).toString(), DefaultVerificationKey())});
  }

  void Exec(const char* sql, const QVariantList& values = {}) { server.Database().Exec(QString::fromUtf8(sql), values); }
  // The raw scalar goes through FromDb as a Money column, so what either database returns ends up
  // as a Currency that compares directly with Yuan(). It serves points and counted uses too.
  Currency Money(const char* sql) {
    return server.Database().FromDb(server.Database().Scalar(QString::fromUtf8(sql)), TColumnKind::Money).toCurrency(true);
  }
  Currency Balance() { return Money("SELECT F_CANCOSTMONEY FROM T_CLIENT WHERE F_ID = 'M1'"); }
  QString Word() {
    return server.Database().Scalar(QStringLiteral("SELECT F_VerificationWord FROM T_CLIENT WHERE F_ID = 'M1'")).toString();
  }
  // The table name is put into the statement's text because a table cannot be a bound parameter;
  // callers pass literals.
  int Count(const QString& table) {
    return server.Database().Scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table), {}).toInt();
  }
  // Whole result packets are compared as text, so a query that can return several rows needs an
  // ORDER BY, or two equal states could differ by row order alone.
  std::string Rows(const QString& sql) { return TPacketService(server.Database()).QueryPacket(sql).toStdString(); }

  // The member as the workstation reads it, for editing.
  std::unique_ptr<TClientDataSet> Member() {
    auto ds = std::make_unique<TClientDataSet>();
    // Read again on each call, so the old values in a delta made from it are those stored at that
    // moment. Tests that save twice depend on this to act like a workstation that has refreshed
    // the member.
    ds->SetData(TPacketService(server.Database())
                    .Query("SELECT * FROM T_CLIENT WHERE F_ID = 'M1'", {}, {QStringLiteral("T_CLIENT")}));
    return ds;
  }
  // The member delta with the columns set.
  Variant MemberChange(const std::vector<std::pair<const char*, Variant>>& values) {
    // Values are the new contents of the columns, not differences: crediting 50 to a balance of
    // 100 is written as F_CANCOSTMONEY 150. Nothing reaches the database here; the edit stays in
    // the data set and only its delta is returned.
    auto ds = Member();
    ds->Edit();
    for (const auto& [name, value] : values) ds->FieldByName(name)->SetAsVariant(value);
    ds->Post();
    return ds->Delta();
  }
  // From the starting balance of 100 this is a raise of 10000 with no row to explain it.
  Variant Raise() { return MemberChange({{"F_CANCOSTMONEY", Variant(Yuan(10100))}}); }
  // A balance-log row of the member.
  static TRow LogRow(const char* id, Currency old, Currency now, const char* key) {
    // F_KEYID carries the id of the row that caused the movement, such as recharge S1 or checkout
    // C1. F_OLDMONEY has to be the stored balance and F_CURMONEY the new one, or the save is
    // refused.
    return {{"F_ID", Variant(id)},          {"F_ACTION", Variant("充值")},   {"F_MEMBERID", Variant("M1")},
            {"F_OLDMONEY", Variant(old)},   {"F_CURMONEY", Variant(now)}, {"F_KEYID", Variant(key)},
            {"F_SHOPID", Variant("001")}};
  }

  struct TAnswer {
    // Starts at -1 so that an answer which was never filled in matches neither a success (0) nor
    // the refusals the tests expect (1).
    int errors = -1;
    QString message;
  };
  // A method whose first parameters are (packet, out count, out message).
  TAnswer Save(const QString& method, const Variant& packet) {
    // Parameters are counted from 0: the packet at 0, the error count at 1, the message at 2.
    // Methods laid out otherwise, such as the member editor's or the points exchange, have their
    // own helpers.
    auto cmd = MakeCommand(*conn, method);
    Value(*cmd, 0)->SetAsVariant(packet);
    cmd->ExecuteUpdate();
    return {Value(*cmd, 1)->GetInt32(), Value(*cmd, 2)->GetWideString()};
  }
  // TClientRule.Save: the member delta and three null packets.
  TAnswer SaveMember(const Variant& delta) {
    auto cmd = MakeCommand(*conn, "TClientRule.Save");
    Value(*cmd, 0)->SetAsVariant(delta);
    // Inputs 1 to 3 are set to null explicitly, which moves the two answers to positions 4 and 5.
    for (int i = 1; i < 4; ++i) Value(*cmd, i)->SetAsVariant(Variant::Null());
    cmd->ExecuteUpdate();
    return {Value(*cmd, 4)->GetInt32(), Value(*cmd, 5)->GetWideString()};
  }
  // A recharge of the member: its row, the member delta and the log rows.
  TAnswer Recharge(Currency credited, Currency newBalance, const std::vector<TRow>& logs, const char* word = nullptr) {
    // The amount credited and the new balance are separate arguments so that a test can make them
    // disagree. The total and the count are absolute values that fit a first recharge: from
    // nothing to the credited amount, and to 1.
    std::vector<std::pair<const char*, Variant>> member{{"F_CANCOSTMONEY", Variant(newBalance)},
                                                        {"F_SUPPLEMENTTOTALMONEY", Variant(credited)},
                                                        {"F_SUPPLEMENTTOTALTIME", Variant(1)}};
    // Left out unless given, so that an ordinary recharge does not touch the check value column at
    // all.
    if (word) member.push_back({"F_VerificationWord", Variant(word)});
    std::vector<std::pair<QString, Variant>> tables{
        {"T_SUPPLEMENT", Inserted({{{"F_ID", Variant("S1")},
                                    {"F_CLIENTID", Variant("M1")},
                                    {"F_SHOPID", Variant("001")},
                                    {"F_MONEY", Variant(credited)},
                                    {"F_CANCOSTMONEY", Variant(credited)}}})},
        {"T_CLIENT", MemberChange(member)}};
    // Without log rows the table is missing from the packet altogether, rather than present and
    // empty.
    if (!logs.empty()) tables.push_back({"T_MONEYLOG", Inserted(logs)});
    return Save("TSupplementRule.SaveByAllDelta", SaveAllPacket(tables));
  }
  static QString Refused(const char16_t* label, const char* member = "M1") {
    // The label names the column in the user's words, so comparing the full text proves which
    // column was refused and for which member, not merely that something was.
    return QString::fromUtf16(StoredValueGuard::MemberMoneyRefusedText)
        .arg(member, QString::fromUtf16(label));
  }

  // A member's money columns with the points and counted uses, as text.
  std::string Standing() {
    // Covers all members and their counted uses, not just M1, so that a refused transfer which had
    // still credited M2 would show. The ordering keeps the text stable between two readings.
    return Rows(MemberMoney) +
           Rows("SELECT F_ID, F_INTEGRAL, F_ARREARAGEMONEY, F_SUPPLEMENTTOTALMONEY, F_SUPPLEMENTTOTALTIME "
                "FROM T_CLIENT ORDER BY F_ID") +
           Rows("SELECT F_MEMBERID, F_GOODSID, F_AMOUNT FROM T_MEMBERBYTIME ORDER BY F_MEMBERID, F_GOODSID");
  }
  // The delta of the rows the statement reads, changed by edit().
  Variant Changed(const char* sql, const QString& table, const std::function<void(TClientDataSet&)>& edit) {
    TClientDataSet ds;
    // The callers' edits that change a single row call Edit() without moving first, so their
    // statement has to return the row they mean. The table name tells the query which table the
    // rows belong to.
    ds.SetData(TPacketService(server.Database()).Query(QString::fromUtf8(sql), {}, {table}));
    edit(ds);
    return ds.Delta();
  }
  // A checkout of the member giving it the points, with the member delta.
  TAnswer CheckoutGiving(Currency points, const std::vector<std::pair<const char*, Variant>>& member) {
    // The bill has no payment rows and so moves no stored value, which is why no balance-log row
    // is needed. The member's values are absolute: 5 points given to a member holding 10 agree
    // with F_INTEGRAL 15.
    return Save("TCheckOutRule.SaveByAllDelta",
                SaveAllPacket({{"T_CHECKOUT", Inserted({{{"F_ID", Variant("C1")},
                                                         {"F_CLIENTID", Variant("M1")},
                                                         {"F_INTEGRAL", Variant(points)}}})},
                               {"T_CLIENT", MemberChange(member)}}));
  }
  // A recharge of no money with its row's extra values, the member delta
  // and more tables.
  TAnswer RechargeGiving(const TRow& extra, const std::vector<std::pair<const char*, Variant>>& member,
                         std::vector<std::pair<QString, Variant>> more = {}) {
    // The row names no amounts itself; a test adds them through extra. A recharge of no money
    // still counts as one, so a delta meant to agree sets F_SUPPLEMENTTOTALTIME to 1 for a member
    // without earlier recharges.
    TRow row{{"F_ID", Variant("S1")},
             {"F_CLIENTID", Variant("M1")},
             {"F_SHOPID", Variant("001")},
             {"F_SUPPLEMENTTYPE", Variant("续充")}};
    row.insert(row.end(), extra.begin(), extra.end());
    std::vector<std::pair<QString, Variant>> tables{{"T_SUPPLEMENT", Inserted({row})},
                                                    {"T_CLIENT", MemberChange(member)}};
    tables.insert(tables.end(), more.begin(), more.end());
    return Save("TSupplementRule.SaveByAllDelta", SaveAllPacket(tables));
  }
  static Variant TimedItems(const char* recharge, Currency amount) {
    // F_SUPPLEMENTID ties the item to its recharge, and the goods G1 are the same as in Uses
    // below, so the two amounts can be set against each other.
    return Inserted({{{"F_ID", Variant("B1")},
                      {"F_SUPPLEMENTID", Variant(recharge)},
                      {"F_GOODSID", Variant("G1")},
                      {"F_AMOUNT", Variant(amount)}}});
  }
  static Variant Uses(const char* id, const char* member, Currency amount) {
    // An inserted row has no earlier amount, so its whole F_AMOUNT is the growth that a recharge's
    // timed items must account for.
    return Inserted({{{"F_ID", Variant(id)},
                      {"F_MEMBERID", Variant(member)},
                      {"F_GOODSID", Variant("G1")},
                      {"F_AMOUNT", Variant(amount)}}});
  }
  // TIntegralChangeRule.Save of an exchange of the points with the member
  // delta and balance-log rows.
  TAnswer Exchange(int id, const char* mode, Currency points, Currency money,
                   const std::vector<std::pair<const char*, Variant>>& member,
                   const std::vector<TRow>& logs = {}) {
    auto cmd = MakeCommand(*conn, "TIntegralChangeRule.Save");
    // The id is a number here, while a balance-log row refers to it as text: exchange 2 goes with
    // the log key "2".
    Value(*cmd, 0)->SetAsVariant(Inserted({{{"F_AUTOID", Variant(id)},
                                            {"F_CLIENTID", Variant("M1")},
                                            {"F_CHANGEMODE", Variant(mode)},
                                            {"F_INTEGRAL", Variant(points)},
                                            {"F_CHANGEMONEY", Variant(money)},
                                            {"F_USERNAME", Variant("管理员")}}}));
    Value(*cmd, 1)->SetAsVariant(MemberChange(member));
    // An exchange for a gift moves no money and sends null in place of log rows; points turned
    // into money need the row.
    Value(*cmd, 2)->SetAsVariant(logs.empty() ? Variant::Null() : Inserted(logs));
    Value(*cmd, 3)->SetAsVariant(Variant::Null());
    cmd->ExecuteUpdate();
    return {Value(*cmd, 4)->GetInt32(), Value(*cmd, 5)->GetWideString()};
  }
  // TArrearageRule.Save of a debt or repayment row with the member delta.
  TAnswer Arrears(const TRow& row, const std::vector<std::pair<const char*, Variant>>& member) {
    // The row goes in as T_ARREARAGE beside the member's, and F_ARREARAGEMONEY in the member delta
    // is the debt that remains afterwards, not the amount of the row.
    return Save("TArrearageRule.Save",
                SaveAllPacket({{"T_CLIENT", MemberChange(member)}, {"T_ARREARAGE", Inserted({row})}}));
  }
  static TRow Debt(const char* id, const char* type, Currency money, const char* back = "") {
    // A repayment names the debt it pays in F_BACKID; a new debt leaves it empty.
    return {{"F_ID", Variant(id)},       {"F_TYPE", Variant(type)},   {"F_CLIENTID", Variant("M1")},
            {"F_MONEY", Variant(money)}, {"F_BACKID", Variant(back)}, {"F_SHOPID", Variant("001")}};
  }
  // TCardChangeRule.Save of a transfer from M1 to M2 of the points, with
  // both members' rows and more tables.
  TAnswer Transfer(Currency points, Currency outPoints, Currency inPoints,
                   std::vector<std::pair<QString, Variant>> more = {}) {
    // The first argument is the amount the log row records, the other two are what each member
    // holds afterwards. Transfer(4, 6, 4) agrees with M1 going from 10 to 6 and M2 from 0 to 4. M2
    // is not part of SetUp, so a test has to insert it first.
    const Variant members =
        Changed("SELECT * FROM T_CLIENT WHERE F_ID IN ('M1', 'M2') ORDER BY F_ID", "T_CLIENT",
                [&](TClientDataSet& ds) {
                  for (ds.First(); !ds.Eof(); ds.Next()) {
                    ds.Edit();
                    // The value is chosen by the row's own F_ID, so which member gets which points
                    // does not hang on the row order.
                    ds.FieldByName("F_INTEGRAL")
                        ->SetAsCurrency(ds.FieldByName("F_ID")->AsString() == u"M1" ? outPoints : inPoints);
                    ds.Post();
                  }
                });
    std::vector<std::pair<QString, Variant>> tables{
        {"T_CLIENT", members},
        {"T_CARDCHANGELOG", Inserted({{{"F_AUTOID", Variant(1)},
                                       {"F_CLIENTID", Variant("M1")},
                                       {"F_NEWCLIENTID", Variant("M2")},
                                       {"F_TYPE", Variant("转卡")},
                                       {"F_Integral", Variant(points)}}})}};
    tables.insert(tables.end(), more.begin(), more.end());
    return Save("TCardChangeRule.Save", SaveAllPacket(tables));
  }
};

// The hole: a member delta that only raises the balance, through the
// member editor's save, the checkout's and the recharge's packets.
TEST_P(StoredValueGuardTest, AMemberDeltaAloneRaisesNoBalance) {
  const std::string before = Rows(MemberMoney);
  // The saves run while this list is being built, one after the other, and each Raise() reads the
  // member again. The snapshot therefore has to be taken above it.
  const std::vector<std::pair<const char*, TAnswer>> answers{
      {"TClientRule.Save", SaveMember(Raise())},
      {"TCheckOutRule.SaveByAllDelta", Save("TCheckOutRule.SaveByAllDelta", SaveAllPacket({{"T_CLIENT", Raise()}}))},
      {"TSupplementRule.SaveByAllDelta",
       Save("TSupplementRule.SaveByAllDelta", SaveAllPacket({{"T_CLIENT", Raise()}}))},
  };
  for (const auto& [method, answer] : answers) {
    EXPECT_EQ(answer.errors, 1) << method;
    EXPECT_EQ(answer.message, Refused(u"余额")) << method;
  }
  // The snapshot holds the check value too, so the refusals must have left that alone as well.
  EXPECT_EQ(Rows(MemberMoney), before);
  EXPECT_EQ(Count("T_MONEYLOG"), 0);
  // Gift money, credit and points alike.
  for (const char* column : {"F_PRESENTMONEY", "F_CREDITMONEY", "F_INTEGRAL"})
    EXPECT_EQ(SaveMember(MemberChange({{column, Variant(Yuan(5000))}})).errors, 1) << column;
  // Each of the three columns was sent in a save of its own, so one refusal cannot hide that
  // another column would have passed.
  EXPECT_EQ(Rows(MemberMoney), before);
  // What the member editor changes still saves.
  const TAnswer edit = SaveMember(MemberChange({{"F_NAME", Variant("张三丰")}, {"F_MOVETEL", Variant("13900000000")}}));
  // The name and telephone number go through the same method that has just refused the amounts,
  // which shows that the refusal depends on the columns changed and not on the method.
  EXPECT_EQ(edit.errors, 0) << edit.message.toStdString();
  EXPECT_EQ(server.Database().Scalar("SELECT F_NAME FROM T_CLIENT WHERE F_ID = 'M1'").toString(), "张三丰");
  EXPECT_EQ(Rows(MemberMoney), before);
}

// A recharge saves when its member row moves by the recharge's own amount
// with a balance-log row from the stored balance; the check value is the
// server's whatever the packet carried.
TEST_P(StoredValueGuardTest, ARechargeMovesTheBalanceByItsOwnRows) {
  struct TCase {
    const char* name;
    Currency credited, newBalance;
    std::vector<TRow> logs;
    QString refusal;
  };
  const QString logRefused = QString::fromUtf16(StoredValueGuard::BalanceLogRefusedText).arg("M1");
  // In the first case the log row agrees with the forged balance, but the recharge's 50 gives 150,
  // not 10100. In the other three the balance of 150 is right and only the log is at fault: it is
  // missing, it moves 50 but starts from 0 instead of the stored 100, or it starts at 100 and ends
  // at 120.
  const TCase cases[] = {
      {"more than the recharge", Yuan(50), Yuan(10100), {LogRow("L1", Yuan(100), Yuan(10100), "S1")}, Refused(u"余额")},
      {"no balance-log row", Yuan(50), Yuan(150), {}, logRefused},
      {"a log from another balance", Yuan(50), Yuan(150), {LogRow("L1", Yuan(0), Yuan(50), "S1")}, logRefused},
      {"a log of another amount", Yuan(50), Yuan(150), {LogRow("L1", Yuan(100), Yuan(120), "S1")}, logRefused},
  };
  const std::string before = Rows(MemberMoney);
  for (const TCase& c : cases) {
    const TAnswer r = Recharge(c.credited, c.newBalance, c.logs);
    EXPECT_EQ(r.errors, 1) << c.name;
    EXPECT_EQ(r.message, c.refusal) << c.name;
    EXPECT_EQ(Rows(MemberMoney), before) << c.name;
    // Every case sends recharge S1 again, and so does the good one after the loop, which only
    // works while a refused save leaves no recharge row behind.
    EXPECT_EQ(Count("T_SUPPLEMENT"), 0) << c.name;
  }
  // All the rows agree, 100 + 50 = 150, and only the check value sent is wrong. That is no reason
  // to refuse: the save succeeds and the value is replaced.
  const TAnswer ok = Recharge(Yuan(50), Yuan(150), {LogRow("L1", Yuan(100), Yuan(150), "S1")}, "forged");
  ASSERT_EQ(ok.errors, 0) << ok.message.toStdString();
  EXPECT_EQ(Balance(), Yuan(150));
  EXPECT_EQ(Count("T_MONEYLOG"), 1);
  // The expected value is worked out from the new balance of 150, so keeping either the one sent
  // or the one for 100 would fail.
  EXPECT_EQ(Word(), MakeVerificationWord("M1", Yuan(150).toString(), DefaultVerificationKey()));
}

// The renewal of a check value: whatever the workstation sends, the value
// stored is the one of the stored balance under the server's key.
TEST_P(StoredValueGuardTest, TheCheckValueIsComputedOnTheServer) {
  // A value that fits no balance, so that a correct one found afterwards must have been written by
  // the save.
  Exec("UPDATE T_CLIENT SET F_VerificationWord = 'stale' WHERE F_ID = 'M1'");
  for (const QString& sent : {QStringLiteral("forged"),
                              MakeVerificationWord("M1", Yuan(100).toString(), DefaultVerificationKey())}) {
    // The balance is not part of this delta; changing the check value column alone is enough for
    // it to be computed again.
    const TAnswer r = SaveMember(MemberChange({{"F_VerificationWord", Variant(sent)}}));
    ASSERT_EQ(r.errors, 0) << r.message.toStdString();
    EXPECT_EQ(Word(), MakeVerificationWord("M1", Yuan(100).toString(), DefaultVerificationKey()));
    // Made stale again for the second round. Otherwise the stored value would already be the
    // correct one, and sending that same value would change nothing and prove nothing.
    Exec("UPDATE T_CLIENT SET F_VerificationWord = 'stale' WHERE F_ID = 'M1'");
  }
}

// A card payment at checkout takes from the balance exactly what the bill's
// stored-value rows pay; the gift money what its gift rows pay.
TEST_P(StoredValueGuardTest, ACheckoutTakesWhatItsPaymentRowsPay) {
  // The balance argument is what remains after the bill, and the log row is built from it, so log
  // and member delta agree with each other in both calls. Only the payment row can contradict
  // them.
  auto checkout = [&](Currency balance, Currency paid, const char* id) {
    const QString payment = QString::fromLatin1(id) + u'P';
    return Save("TCheckOutRule.SaveByAllDelta",
                SaveAllPacket({{"T_CHECKOUT", Inserted({{{"F_ID", Variant(id)},
                                                         {"F_CLIENTID", Variant("M1")},
                                                         {"F_CONSUME", Variant(paid)},
                                                         {"F_GATHERINGSUM", Variant(paid)}}})},
                               {"T_CHECKOUTPAYMENT", Inserted({{{"F_ID", Variant(payment)},
                                                                {"F_CHECKOUTID", Variant(id)},
                                                                {"F_TYPE", Variant("储值卡")},
                                                                {"F_GATHERING", Variant(paid)}}})},
                               {"T_CLIENT", MemberChange({{"F_CANCOSTMONEY", Variant(balance)}})},
                               {"T_MONEYLOG", Inserted({LogRow(id, Yuan(100), balance, id)})}}));
  };
  // The payment row says 30, but the balance goes from 100 to 90, just 10 less. The cashier's bill
  // must not be kept either, as the count below checks.
  const TAnswer less = checkout(Yuan(90), Yuan(30), "C1");
  EXPECT_EQ(less.errors, 1);
  EXPECT_EQ(less.message, Refused(u"余额"));
  EXPECT_EQ(Count("T_CHECKOUT"), 0);
  // 100 - 30 = 70, so payment, member and log now tell the same story.
  const TAnswer paid = checkout(Yuan(70), Yuan(30), "C2");
  ASSERT_EQ(paid.errors, 0) << paid.message.toStdString();
  EXPECT_EQ(Balance(), Yuan(70));
}

// A payment or recharge moving stored value saves only with its member's
// row, unless the balance lives on the member's chip card.
TEST_P(StoredValueGuardTest, StoredValueMovesOnlyWithItsMembersRow) {
  // The payment type decides whether a bill moves stored value, gift money or neither, so it is
  // what the cases below vary.
  auto payment = [](const char* id, const char* type) {
    return Inserted({{{"F_ID", Variant(QString::fromLatin1(id) + u'P')},
                      {"F_CHECKOUTID", Variant(id)},
                      {"F_TYPE", Variant(type)},
                      {"F_GATHERING", Variant(Yuan(30))}}});
  };
  // There is deliberately no T_CLIENT row in this packet. An empty member makes it a bill that
  // nobody's balance could pay.
  auto checkout = [&](const char* id, const char* member, const char* type) {
    return Save("TCheckOutRule.SaveByAllDelta",
                SaveAllPacket({{"T_CHECKOUT", Inserted({{{"F_ID", Variant(id)},
                                                         {"F_CLIENTID", Variant(member)},
                                                         {"F_CONSUME", Variant(Yuan(30))},
                                                         {"F_GATHERINGSUM", Variant(Yuan(30))}}})},
                               {"T_CHECKOUTPAYMENT", payment(id, type)}}));
  };
  // The log row is correct, 100 to 150, so the refusal can only come from the missing member row.
  auto recharge = [&] {
    return Save("TSupplementRule.SaveByAllDelta",
                SaveAllPacket({{"T_SUPPLEMENT", Inserted({{{"F_ID", Variant("S1")},
                                                           {"F_CLIENTID", Variant("M1")},
                                                           {"F_SHOPID", Variant("001")},
                                                           {"F_MONEY", Variant(Yuan(50))},
                                                           {"F_CANCOSTMONEY", Variant(Yuan(50))}}})},
                               {"T_MONEYLOG", Inserted({LogRow("L1", Yuan(100), Yuan(150), "S1")})}}));
  };
  const std::string before = Rows(MemberMoney);
  // Gift money is refused under the same label as stored value. The bill without a member gets a
  // text of its own, because there is no member to name in the usual one.
  const std::vector<std::tuple<const char*, TAnswer, QString>> refused{
      {"stored value", checkout("C1", "M1", "储值卡"), Refused(u"余额")},
      {"gift money", checkout("C2", "M1", "储值卡赠送"), Refused(u"余额")},
      {"a bill without a member", checkout("C3", "", "储值卡"),
       QString::fromUtf16(StoredValueGuard::StoredValueWithoutMemberText)},
      {"a recharge", recharge(), Refused(u"余额")},
  };
  for (const auto& [name, answer, text] : refused) {
    EXPECT_EQ(answer.errors, 1) << name;
    EXPECT_EQ(answer.message, text) << name;
  }
  EXPECT_EQ(Rows(MemberMoney), before);
  // Counts cannot be negative, so a sum of 0 means that each of the three tables is empty.
  EXPECT_EQ(Count("T_CHECKOUT") + Count("T_CHECKOUTPAYMENT") + Count("T_SUPPLEMENT"), 0);
  // A cash bill of the member needs no member row.
  EXPECT_EQ(checkout("C4", "M1", "现金").errors, 0);
  // The card is the master of the balance: its rows save as they come.
  Exec("DELETE FROM T_SYSTEMPARAMETER WHERE F_ID = 'IsMoneySaveCard'");
  // Any earlier row of this id was deleted first, so the value '1' is the one in force.
  Exec("INSERT INTO T_SYSTEMPARAMETER (F_ID, F_VALUE) VALUES ('IsMoneySaveCard', '1')");
  // The same kind of packet that was refused as C1 above, a stored-value payment without a member
  // row, now passes.
  const TAnswer card = checkout("C5", "M1", "储值卡");
  EXPECT_EQ(card.errors, 0) << card.message.toStdString();
  // One payment from the cash bill C4 and one from C5; the refused bills C1 to C3 left none.
  EXPECT_EQ(Count("T_CHECKOUTPAYMENT"), 2);
  Exec("DELETE FROM T_SYSTEMPARAMETER WHERE F_ID = 'IsMoneySaveCard'");
}

// An introducer's points come only as the share a saved checkout records
// for the introducer, once per checkout, and from a logged-in operator.
TEST_P(StoredValueGuardTest, IntroducerPointsComeOnlyFromTheirCheckout) {
  // Member and points go in at 0 and 1; the message comes back at 2 and the success flag at 3,
  // which the pair returns in the opposite order.
  auto add = [&](Currency points) {
    auto cmd = MakeCommand(*conn, "TClientRule.AddIntegral");
    Value(*cmd, 0)->SetWideString("M1");
    Value(*cmd, 1)->SetAsCurrency(points);
    cmd->ExecuteUpdate();
    return std::make_pair(Value(*cmd, 3)->GetBoolean(), Value(*cmd, 2)->GetWideString());
  };
  auto points = [&] { return Money("SELECT F_INTEGRAL FROM T_CLIENT WHERE F_ID = 'M1'"); };
  // With no operator in the session the call raises an error instead of answering false, so the
  // text is caught from the exception. Had nothing been raised, refusal would stay empty and the
  // comparison below would fail.
  SetOperatorSession(QString());
  QString refusal;
  try {
    add(Yuan(7));
  } catch (const TDBXError& e) {
    refusal = e.Message();
  }
  // The session has to be back before the next calls, which test the rule about checkouts and
  // would otherwise be refused for want of a login.
  TAppServerFixture::UseTestSession();
  EXPECT_EQ(refusal, NoSessionText);
  EXPECT_EQ(points(), Yuan(10));
  // No checkout names the member as introducer yet.
  const auto none = add(Yuan(7));
  EXPECT_FALSE(none.first);
  EXPECT_FALSE(none.second.isEmpty());
  // The checkout belongs to M2 and names M1 as introducer with a share of 7. From here on 7 is the
  // amount that can be credited.
  Exec("INSERT INTO T_CHECKOUT (F_ID, F_CLIENTID, F_INTRODUCERID, F_INTRODUCERINTEGRAL) VALUES ('C1', 'M2', 'M1', 7)");
  // A checkout now exists, but its share is 7, so asking for 5000 credits nothing, not even the 7.
  EXPECT_FALSE(add(Yuan(5000)).first);
  EXPECT_EQ(points(), Yuan(10));
  const auto credited = add(Yuan(7));
  EXPECT_TRUE(credited.first) << credited.second.toStdString();
  // 10 + 7 = 17, and the row checked next records which checkout and which member the 7 belong to.
  EXPECT_EQ(points(), Yuan(17));
  EXPECT_EQ(Money("SELECT F_INTEGRAL FROM T_INTRODUCERINTEGRAL WHERE F_CHECKOUTID = 'C1' AND F_CLIENTID = 'M1'"), Yuan(7));
  // The same share again: already credited.
  EXPECT_FALSE(add(Yuan(7)).first);
  EXPECT_EQ(points(), Yuan(17));
}

// A member's counted uses grow with a recharge's timed items, never
// through a checkout.
TEST_P(StoredValueGuardTest, CountedUsesGrowOnlyWithARecharge) {
  // The same delta is used for both saves. Row T1 can be inserted by the recharge only because the
  // refused checkout did not store it.
  const Variant uses =
      Inserted({{{"F_ID", Variant("T1")}, {"F_MEMBERID", Variant("M1")}, {"F_GOODSID", Variant("G1")}, {"F_AMOUNT", Variant(Yuan(5))}}});
  const TAnswer checkout = Save("TCheckOutRule.SaveByAllDelta", SaveAllPacket({{"T_MEMBERBYTIME", uses}}));
  EXPECT_EQ(checkout.errors, 1);
  EXPECT_EQ(checkout.message, Refused(u"计次项目"));
  EXPECT_EQ(Count("T_MEMBERBYTIME"), 0);
  // The timed items give 5 and the uses grow by 5. The recharge carries no money and is accepted
  // here without a member row.
  const TAnswer recharge = Save("TSupplementRule.SaveByAllDelta",
                                SaveAllPacket({{"T_SUPPLEMENT", Inserted({{{"F_ID", Variant("S1")},
                                                                           {"F_CLIENTID", Variant("M1")},
                                                                           {"F_SHOPID", Variant("001")}}})},
                                               {"T_SUPPLEMENTBYTIME", TimedItems("S1", Yuan(5))},
                                               {"T_MEMBERBYTIME", uses}}));
  EXPECT_EQ(recharge.errors, 0) << recharge.message.toStdString();
  EXPECT_EQ(Count("T_MEMBERBYTIME"), 1);
}

// A stopped or cancelled card pays nothing: no stored value at checkout, no
// points, no transfer out, no use of its counted items; a checkout that
// only gives it points still saves.
TEST_P(StoredValueGuardTest, AStoppedCardPaysNothing) {
  // M2 exists to receive the transfer; it starts with no points and no balance.
  Exec("INSERT INTO T_CLIENT (F_ID, F_NAME, F_SHOPID, F_CANCOSTMONEY, F_INTEGRAL) VALUES ('M2', '李四', '001', 0, 0)");
  Exec("INSERT INTO T_MEMBERBYTIME (F_ID, F_MEMBERID, F_GOODSID, F_AMOUNT) VALUES ('T1', 'M1', 'G1', 3)");
  // Set in the database before the deltas below are made, so the packets carry the stopped state
  // as already stored and do not try to change it.
  Exec("UPDATE T_CLIENT SET F_STATE = '停用' WHERE F_ID = 'M1'");
  const QString refused = QString::fromUtf16(StoredValueGuard::StoppedCardText).arg("M1");
  const std::string before = Standing();
  // The functions build their packets when the loop calls them. The amounts in each agree with the
  // stored ones (100 - 30 = 70, 10 - 5 = 5, 10 - 4 = 6, and 3 uses down to 2), which leaves the
  // state of the card as the reason for refusal.
  const std::vector<std::pair<const char*, std::function<TAnswer()>>> spends{
      {"stored value", [&] {
         return Save("TCheckOutRule.SaveByAllDelta",
                     SaveAllPacket({{"T_CHECKOUT", Inserted({{{"F_ID", Variant("C1")},
                                                              {"F_CLIENTID", Variant("M1")},
                                                              {"F_CONSUME", Variant(Yuan(30))},
                                                              {"F_GATHERINGSUM", Variant(Yuan(30))}}})},
                                    {"T_CHECKOUTPAYMENT", Inserted({{{"F_ID", Variant("C1P")},
                                                                     {"F_CHECKOUTID", Variant("C1")},
                                                                     {"F_TYPE", Variant("储值卡")},
                                                                     {"F_GATHERING", Variant(Yuan(30))}}})},
                                    {"T_CLIENT", MemberChange({{"F_CANCOSTMONEY", Variant(Yuan(70))}})},
                                    {"T_MONEYLOG", Inserted({LogRow("L1", Yuan(100), Yuan(70), "C1")})}}));
       }},
      {"points", [&] { return Exchange(7, "兑换礼品", Yuan(5), Yuan(0), {{"F_INTEGRAL", Variant(Yuan(5))}}); }},
      {"transfer", [&] { return Transfer(Yuan(4), Yuan(6), Yuan(4)); }},
      {"counted use", [&] {
         return Save("TCheckOutRule.SaveByAllDelta",
                     SaveAllPacket({{"T_MEMBERBYTIME",
                                     Changed("SELECT * FROM T_MEMBERBYTIME WHERE F_ID = 'T1'", "T_MEMBERBYTIME",
                                             [](TClientDataSet& ds) {
                                               ds.Edit();
                                               ds.FieldByName("F_AMOUNT")->SetAsCurrency(Yuan(2));
                                               ds.Post();
                                             })}}));
       }},
  };
  for (const auto& [what, spend] : spends) {
    const TAnswer r = spend();
    EXPECT_EQ(r.errors, 1) << what;
    EXPECT_EQ(r.message, refused) << what;
    // Each case starts from the same standing, so a spend that had gone through would also spoil
    // the ones after it.
    EXPECT_EQ(Standing(), before) << what;
  }
  EXPECT_EQ(Count("T_CHECKOUT") + Count("T_INTEGRALCHANGE") + Count("T_CARDCHANGELOG"), 0);
  // Giving is not spending: the points rise from 10 to 13 although the card is still stopped.
  const TAnswer points = CheckoutGiving(Yuan(3), {{"F_INTEGRAL", Variant(Yuan(13))}});
  EXPECT_EQ(points.errors, 0) << points.message.toStdString();
  // A recharge's reversal takes its uses back from the stopped card.
  const TAnswer reversal = Save(
      "TSupplementRule.SaveByAllDelta",
      SaveAllPacket({{"T_SUPPLEMENT", Inserted({{{"F_ID", Variant("S9")},
                                                 {"F_CLIENTID", Variant("M1")},
                                                 {"F_SHOPID", Variant("001")},
                                                 {"F_SUPPLEMENTTYPE", Variant("反充值")},
                                                 {"F_UNSUPPLEMENTID", Variant("S1")}}})},
                     {"T_MEMBERBYTIME", Changed("SELECT * FROM T_MEMBERBYTIME WHERE F_ID = 'T1'", "T_MEMBERBYTIME",
                                                [](TClientDataSet& ds) {
                                                  ds.Edit();
                                                  // Down from 3 to 0, as the refused use above left
                                                  // all 3 in place. The lowering is allowed because it
                                                  // travels with a reversal and not with a checkout.
                                                  ds.FieldByName("F_AMOUNT")->SetAsCurrency(Yuan(0));
                                                  ds.Post();
                                                })}}));
  EXPECT_EQ(reversal.errors, 0) << reversal.message.toStdString();
  // Restored, the same card pays again.
  Exec("UPDATE T_CLIENT SET F_STATE = '正常' WHERE F_ID = 'M1'");
  // The 3 points given while the card was stopped are spendable now: 13 - 5 = 8.
  const TAnswer exchange = Exchange(8, "兑换礼品", Yuan(5), Yuan(0), {{"F_INTEGRAL", Variant(Yuan(8))}});
  EXPECT_EQ(exchange.errors, 0) << exchange.message.toStdString();
}

// The cancellation of a settled credit gives back the credit's own amount,
// to the balance only when it was settled from stored value, whatever the
// call says of either.
TEST_P(StoredValueGuardTest, ACancelledSettlementGivesBackWhatTheCreditHeld) {
  // Two settled credits that differ in how they were paid: K1 of 20 in cash, K2 of 30 from stored
  // value. Only the second should give money back to the balance.
  Exec("INSERT INTO T_CREDIT (F_ID, F_CLIENTID, F_CREDITMONEY, F_CLEARCREDITDATE, F_TYPE, F_SHOPID) VALUES "
       "('K1', 'M1', 20, '2026-03-01 10:00:00', '现金', '001'), ('K2', 'M1', 30, '2026-03-01 10:00:00', '储值卡', '001')");
  auto cancel = [&](const char* credit) {
    auto cmd = MakeCommand(*conn, "TCreditRule.UpdateCancelClearCreditData");
    Value(*cmd, 0)->SetWideString(credit);
    Value(*cmd, 1)->SetWideString("M1");
    // The amount of 5000 and the flag after it are the same for both credits and fit neither, so
    // correct results can only come from the stored credit rows.
    Value(*cmd, 2)->SetAsCurrency(Yuan(5000));
    Value(*cmd, 3)->SetBoolean(true);
    cmd->ExecuteUpdate();
    return Value(*cmd, 4)->GetBoolean();
  };
  // K1 was paid in cash, so the member owes 20 again while the balance stays at 100 and no
  // balance-log row appears.
  ASSERT_TRUE(cancel("K1"));
  // Open again with the type a checkout writes a credit with.
  EXPECT_EQ(server.Database()
                .Scalar(QStringLiteral("SELECT F_TYPE || CASE WHEN F_CLEARCREDITDATE IS NULL THEN '|open' ELSE '|settled' END "
                                       "FROM T_CREDIT WHERE F_ID = 'K1'"))
                .toString(),
            QString::fromUtf8("储值卡|open"));
  EXPECT_EQ(Balance(), Yuan(100));
  EXPECT_EQ(Money("SELECT F_CREDITMONEY FROM T_CLIENT WHERE F_ID = 'M1'"), Yuan(20));
  EXPECT_EQ(Count("T_MONEYLOG"), 0);
  // K2 took 30 from the balance, so 100 + 30 = 130 comes back and the credit owed grows from 20 to
  // 50.
  ASSERT_TRUE(cancel("K2"));
  EXPECT_EQ(Balance(), Yuan(130));
  EXPECT_EQ(Money("SELECT F_CREDITMONEY FROM T_CLIENT WHERE F_ID = 'M1'"), Yuan(50));
  // Read without a condition, which works because K1 wrote no log row and this is the only one.
  EXPECT_EQ(Money("SELECT F_CURMONEY FROM T_MONEYLOG"), Yuan(130));
  EXPECT_EQ(Word(), MakeVerificationWord("M1", Yuan(130).toString(), DefaultVerificationKey()));
  // After the first cancellation K2 is open, so there is no settlement left to undo. The balance
  // must not rise to 160.
  EXPECT_FALSE(cancel("K2"));
  EXPECT_EQ(Balance(), Yuan(130));
}

// Each column a save may move only by its own rows: raised or lowered
// without them, or by another amount, the save is refused and nothing of
// it stays.
TEST_P(StoredValueGuardTest, ForgedMemberColumnsAreRefusedAndChangeNothing) {
  Exec("INSERT INTO T_CLIENT (F_ID, F_NAME, F_SHOPID, F_INTEGRAL) VALUES ('M2', '李四', '001', 0)");
  Exec("INSERT INTO T_INTEGRALPROJECT (F_ID, F_INTEGRALMONEY, F_INTEGRALMOD, F_INTEGRALTOMONEY) "
       "VALUES (1, 1, 1, 10)");
  // M1 starts this test owing 30, matched by the unpaid debt A0 inserted next, so that arrears can
  // be forged downwards as well as upwards.
  Exec("UPDATE T_CLIENT SET F_ARREARAGEMONEY = 30 WHERE F_ID = 'M1'");
  Exec("INSERT INTO T_ARREARAGE (F_ID, F_TYPE, F_CLIENTID, F_MONEY, F_State) "
       "VALUES ('A0', '欠款', 'M1', 30, '未还清')");
  const Variant integer1 = Variant(1), integer2 = Variant(2);
  const QString shortText = QString::fromUtf16(StoredValueGuard::PointsShortText).arg("M1");
  const std::string before = Standing();
  // The packets are made and sent inside the loop, after the snapshot. Where a case changes
  // several columns, the others agree with its rows, so the expected text points at the one that
  // was forged.
  const std::vector<std::tuple<const char*, std::function<TAnswer()>, QString>> cases{
      {"points beyond the checkout's",
       [&] {
         // The bill gives 5 on top of 10, which makes 15, not 60.
         return CheckoutGiving(Yuan(5), {{"F_INTEGRAL", Variant(Yuan(60))}});
       },
       Refused(u"积分")},
      {"points lowered by a checkout giving none",
       [&] {
         // Lowering is refused as well: the bill neither gives nor takes points, so 10 has to stay
         // 10.
         return CheckoutGiving(Yuan(0), {{"F_INTEGRAL", Variant(Yuan(5))}});
       },
       Refused(u"积分")},
      {"arrears cleared by a checkout",
       [&] {
         return CheckoutGiving(Yuan(0), {{"F_ARREARAGEMONEY", Variant(Yuan(0))}});
       },
       Refused(u"欠款金额")},
      {"points beyond the recharge's",
       [&] {
         // 10 + 8 = 18 would agree. The recharge count of 1 is right, so the 90 points are the
         // only contradiction.
         return RechargeGiving({{"F_INTEGRAL", Variant(Yuan(8))}},
                               {{"F_INTEGRAL", Variant(Yuan(90))}, {"F_SUPPLEMENTTOTALTIME", integer1}});
       },
       Refused(u"积分")},
      {"a recharge total without its money",
       [&] {
         return RechargeGiving(
             {}, {{"F_SUPPLEMENTTOTALMONEY", Variant(Yuan(1000))}, {"F_SUPPLEMENTTOTALTIME", integer1}});
       },
       Refused(u"充值总额")},
      {"a recharge counted twice",
       [&] {
         // One recharge row adds one to the count; from nothing that is 1, not 2.
         return RechargeGiving({}, {{"F_SUPPLEMENTTOTALTIME", integer2}});
       },
       Refused(u"充值次数")},
      {"counted uses beyond the timed items",
       [&] {
         // The timed items give 3 uses while the member's row claims 5.
         return RechargeGiving({}, {{"F_SUPPLEMENTTOTALTIME", integer1}},
                               {{"T_SUPPLEMENTBYTIME", TimedItems("S1", Yuan(3))},
                                {"T_MEMBERBYTIME", Uses("T1", "M1", Yuan(5))}});
       },
       Refused(u"计次项目")},
      {"counted uses without timed items",
       [&] {
         return RechargeGiving({}, {{"F_SUPPLEMENTTOTALTIME", integer1}},
                               {{"T_MEMBERBYTIME", Uses("T1", "M1", Yuan(5))}});
       },
       Refused(u"计次项目")},
      {"an exchange taking fewer points",
       [&] {
         // 10 - 5 leaves 5 points, so keeping 8 would pay for the gift with only 2.
         return Exchange(1, "礼品", Yuan(5), Yuan(0), {{"F_INTEGRAL", Variant(Yuan(8))}});
       },
       Refused(u"积分")},
      {"an exchange beyond the points held",
       [&] {
         // The arithmetic is right here, 10 - 50 = -40, so comparing rows with columns finds no
         // fault. The refusal is the one for too few points, with its own text.
         return Exchange(1, "礼品", Yuan(50), Yuan(0), {{"F_INTEGRAL", Variant(Yuan(-40))}});
       },
       shortText},
      {"points into more money than they are worth",
       [&] {
         // Points (10 - 5 = 5), balance (100 + 500 = 600) and log row all agree with the exchange
         // row. What is wrong is the row's own rate, which the server holds against the stored
         // scheme.
         return Exchange(1, "兑换充值", Yuan(5), Yuan(500),
                         {{"F_INTEGRAL", Variant(Yuan(5))}, {"F_CANCOSTMONEY", Variant(Yuan(600))}},
                         {LogRow("L1", Yuan(100), Yuan(600), "1")});
       },
       Refused(u"余额")},
      {"arrears beyond the debt",
       [&] {
         // 30 owed plus a new debt of 50 makes 80, not 110.
         return Arrears(Debt("A1", "欠款", Yuan(50)), {{"F_ARREARAGEMONEY", Variant(Yuan(110))}});
       },
       Refused(u"欠款金额")},
      {"a repayment clearing more than it pays",
       [&] {
         // Paying 10 of the 30 leaves 20 owed, yet the delta claims that nothing is left.
         return Arrears(Debt("A1", "还款", Yuan(10), "A0"), {{"F_ARREARAGEMONEY", Variant(Yuan(0))}});
       },
       Refused(u"欠款金额")},
      {"points a transfer does not move", [&] { return Transfer(Yuan(4), Yuan(6), Yuan(40)); },
       Refused(u"积分", "M2")},
  };
  for (const auto& [name, save, refusal] : cases) {
    const TAnswer r = save();
    EXPECT_EQ(r.errors, 1) << name;
    EXPECT_EQ(r.message, refusal) << name << ": " << r.message.toStdString();
    // Compared after each case, so a partial save is reported under the name of the case that
    // caused it and not at the end of the list.
    EXPECT_EQ(Standing(), before) << name;
  }
  EXPECT_EQ(Count("T_CHECKOUT") + Count("T_SUPPLEMENT") + Count("T_SUPPLEMENTBYTIME") +
                Count("T_INTEGRALCHANGE") + Count("T_CARDCHANGELOG") + Count("T_MONEYLOG"),
            0);
  // The debt A0 from the start of the test; neither of the refused A1 rows was stored.
  EXPECT_EQ(Count("T_ARREARAGE"), 1);
}

// The roads' packets with what their rows give: a checkout's points, a
// recharge's points, money, count and timed items, a gift exchange, points
// into money (the scheme's worth, and the points it takes beyond), a debt
// and its repayment, a card transfer of points and counted uses.
TEST_P(StoredValueGuardTest, EachColumnMovesByWhatItsRowsGive) {
  Exec("INSERT INTO T_CLIENT (F_ID, F_NAME, F_SHOPID, F_INTEGRAL) VALUES ('M2', '李四', '001', 0)");
  Exec("INSERT INTO T_INTEGRALPROJECT (F_ID, F_INTEGRALMONEY, F_INTEGRALMOD, F_INTEGRALTOMONEY) "
       "VALUES (1, 1, 1, 10)");
  // The order matters: each save works on what the one before it left, so the values are running
  // totals. M1's points go 10, 15, 23, 20, 9 and 5. Moving or dropping an entry means working out
  // all the later numbers again.
  const std::vector<std::pair<const char*, std::function<TAnswer()>>> roads{
      {"checkout",
       [&] {
         return CheckoutGiving(Yuan(5), {{"F_INTEGRAL", Variant(Yuan(15))}});
       }},
      {"recharge",
       [&] {
         // Each column has its source in the packet: balance 100 + 50, points 15 + 8 = 23, total
         // 50, count 1, and 3 uses from the timed items.
         return RechargeGiving({{"F_MONEY", Variant(Yuan(50))},
                                {"F_CANCOSTMONEY", Variant(Yuan(50))},
                                {"F_INTEGRAL", Variant(Yuan(8))}},
                               {{"F_CANCOSTMONEY", Variant(Yuan(150))},
                                {"F_INTEGRAL", Variant(Yuan(23))},
                                {"F_SUPPLEMENTTOTALMONEY", Variant(Yuan(50))},
                                {"F_SUPPLEMENTTOTALTIME", Variant(1)}},
                               {{"T_SUPPLEMENTBYTIME", TimedItems("S1", Yuan(3))},
                                {"T_MEMBERBYTIME", Uses("T1", "M1", Yuan(3))},
                                {"T_MONEYLOG", Inserted({LogRow("L1", Yuan(100), Yuan(150), "S1")})}});
       }},
      {"gift exchange",
       [&] {
         return Exchange(1, "礼品", Yuan(3), Yuan(0), {{"F_INTEGRAL", Variant(Yuan(20))}});
       }},
      {"points into money",
       [&] {
         // The row exchanges 10 points for 1 in money, but the points fall by 11, from 20 to 9,
         // because the scheme takes one more. The balance goes from 150 to 151, and the log row
         // has to start at the recharge's 150.
         return Exchange(2, "兑换充值", Yuan(10), Yuan(1),
                         {{"F_INTEGRAL", Variant(Yuan(9))}, {"F_CANCOSTMONEY", Variant(Yuan(151))}},
                         {LogRow("L2", Yuan(150), Yuan(151), "2")});
       }},
      {"debt",
       [&] {
         return Arrears(Debt("A1", "欠款", Yuan(40)), {{"F_ARREARAGEMONEY", Variant(Yuan(40))}});
       }},
      {"repayment",
       [&] {
         // The repayment names debt A1 from the step before: 40 - 15 = 25.
         return Arrears(Debt("A2", "还款", Yuan(15), "A1"), {{"F_ARREARAGEMONEY", Variant(Yuan(25))}});
       }},
      {"card transfer",
       [&] {
         // Made inside the function because the uses row exists only once the recharge above has
         // been saved.
         const Variant moved =
             Changed("SELECT * FROM T_MEMBERBYTIME", "T_MEMBERBYTIME", [](TClientDataSet& ds) {
               // The uses change hands as a removal from M1 and a new row for M2 in one delta.
               // Both sides have to carry the same 3 uses, or the transfer would create or lose
               // some.
               ds.Delete();
               ds.Append();
               ds.FieldByName("F_ID")->SetAsString("T2");
               ds.FieldByName("F_MEMBERID")->SetAsString("M2");
               ds.FieldByName("F_GOODSID")->SetAsString("G1");
               ds.FieldByName("F_AMOUNT")->SetAsCurrency(Yuan(3));
               ds.Post();
             });
         // 9 - 4 = 5 points remain with M1, and M2 goes from 0 to 4.
         return Transfer(Yuan(4), Yuan(5), Yuan(4), {{"T_MEMBERBYTIME", moved}});
       }},
  };
  for (const auto& [name, save] : roads) {
    const TAnswer r = save();
    // Stops at the first failure, since the later steps start from this one's result and would
    // only report follow-on errors.
    ASSERT_EQ(r.errors, 0) << name << ": " << r.message.toStdString();
  }
  // The totals after all seven saves: the balance is 100 + 50 + 1, the points are 10 + 5 + 8 - 3 -
  // 11 - 4, the arrears 40 - 15.
  const std::tuple<const char*, const char*, int> stand[] = {
      {"M1", "F_CANCOSTMONEY", 151},      {"M1", "F_INTEGRAL", 5},
      {"M1", "F_ARREARAGEMONEY", 25},     {"M1", "F_SUPPLEMENTTOTALMONEY", 50},
      {"M1", "F_SUPPLEMENTTOTALTIME", 1}, {"M2", "F_INTEGRAL", 4}};
  for (const auto& [member, column, value] : stand)
    EXPECT_EQ(Money(QStringLiteral("SELECT %1 FROM T_CLIENT WHERE F_ID = '%2'")
                        .arg(column, member)
                        .toUtf8()
                        .constData()),
              Yuan(value))
        << member << ' ' << column;
  EXPECT_EQ(Money("SELECT F_AMOUNT FROM T_MEMBERBYTIME WHERE F_MEMBERID = 'M2'"), Yuan(3));
  // Just M2's row; M1's was removed and not merely set to zero.
  EXPECT_EQ(Count("T_MEMBERBYTIME"), 1);
}

// A save whose answer was lost, made again from the member as read afresh
// (what the cashier's second press sends), moves no money twice: the
// recharge is taken as done, the checkout is refused as its bill is
// checked out. Two workstations checking out one bill paid with the last of
// the balance at once: one does, the other is told the bill is checked out.
TEST_P(StoredValueGuardTest, ASaveMadeAgainOrFromTwoWorkstationsMovesNoMoneyTwice) {
  const TAnswer first = Recharge(Yuan(50), Yuan(150), {LogRow("L1", Yuan(100), Yuan(150), "S1")});
  ASSERT_EQ(first.errors, 0) << first.message.toStdString();
  // The same recharge S1, but built from the member as now stored, so balance and log run from 150
  // to 200 and agree with each other. Only the recharge's id shows that it was saved before.
  const TAnswer again = Recharge(Yuan(50), Yuan(200), {LogRow("L2", Yuan(150), Yuan(200), "S1")});
  // Answered as a success, because the cashier's recharge did take place; the balance below shows
  // that it was not credited again.
  EXPECT_EQ(again.errors, 0) << again.message.toStdString();
  EXPECT_EQ(Balance(), Yuan(150));
  // Two counts in one number: one recharge as the tens and one log row as the units. Had L2 been
  // stored, this would read 12.
  EXPECT_EQ(Count("T_SUPPLEMENT") * 10 + Count("T_MONEYLOG"), 11);

  Exec("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_CLIENTID) VALUES ('R1', '001', 'M1')");
  // The bill and the member as a workstation reads them, paid by the card.
  auto checkout = [&](const char* id, const char* logID, Currency old) {
    const QString payment = QString::fromLatin1(id) + u'P';
    return SaveAllPacket(
        {{"T_CHECKOUT", Inserted({{{"F_ID", Variant(id)},
                                   {"F_CLIENTID", Variant("M1")},
                                   {"F_CONSUME", Variant(Yuan(150))},
                                   {"F_GATHERINGSUM", Variant(Yuan(150))}}})},
         {"T_RECEIVE", Changed("SELECT * FROM T_RECEIVE WHERE F_ID = 'R1'", "T_RECEIVE",
                               [&](TClientDataSet& ds) {
                                 ds.Edit();
                                 // The bill is closed by writing the checkout's id into it. Both
                                 // workstations change this same row, each with its own id.
                                 ds.FieldByName("F_CHECKOUTID")->SetAsString(QString::fromLatin1(id));
                                 ds.Post();
                               })},
         {"T_CLIENT", MemberChange({{"F_CANCOSTMONEY", Variant(old - Yuan(150))}})},
         {"T_CHECKOUTPAYMENT", Inserted({{{"F_ID", Variant(payment)},
                                          {"F_CHECKOUTID", Variant(id)},
                                          {"F_TYPE", Variant("储值卡")},
                                          {"F_GATHERING", Variant(Yuan(150))}}})},
         {"T_MONEYLOG", Inserted({LogRow(logID, old, old - Yuan(150), id)})}});
  };
  // Both packets are finished before the threads start, and both see an open bill and a balance of
  // 150, so each would be valid by itself.
  const Variant one = checkout("C1", "L3", Yuan(150)), two = checkout("C2", "L4", Yuan(150));
  // The second workstation needs a connection of its own, since conn is in use by the first thread
  // at the same time.
  std::unique_ptr<TSQLConnection> other = server.Connect();
  TAnswer a, b;
  std::thread ta([&] { a = Save("TCheckOutRule.SaveByAllDelta", one); });
  std::thread tb([&] {
    auto cmd = MakeCommand(*other, "TCheckOutRule.SaveByAllDelta");
    Value(*cmd, 0)->SetAsVariant(two);
    cmd->ExecuteUpdate();
    b = {Value(*cmd, 1)->GetInt32(), Value(*cmd, 2)->GetWideString()};
  });
  // Both threads must have ended before a and b are read; nothing else guards them.
  ta.join();
  tb.join();
  const QString checkedOut = QStringLiteral(u"单据[R1]已结帐!");
  // Either thread may win, so the test asks only that one succeeds and one fails, then looks at
  // the loser's message.
  EXPECT_EQ(a.errors + b.errors, 1) << a.message.toStdString() << " / " << b.message.toStdString();
  EXPECT_EQ(a.errors == 0 ? b.message : a.message, checkedOut);
  const QString winner = a.errors == 0 ? "C1" : "C2";
  // The winner's answer lost: the same checkout again under a new number,
  // with the member read afresh and the bill as it held it.
  Exec("UPDATE T_RECEIVE SET F_CHECKOUTID = NULL WHERE F_ID = 'R1'");
  // Made while the bill looks open and the balance is already 0, so the packet has the bill's old
  // value as empty and would take the balance to -150.
  const Variant repeated = checkout("C3", "L5", Yuan(0));
  // The winner's id is put back, so the stored bill is closed again while the packet still
  // believes it open.
  Exec("UPDATE T_RECEIVE SET F_CHECKOUTID = ? WHERE F_ID = 'R1'", {winner});
  const TAnswer r = Save("TCheckOutRule.SaveByAllDelta", repeated);
  EXPECT_EQ(r.errors, 1);
  // The cashier has to learn that the bill is already checked out, not that the balance is too
  // low, although the latter would be true of this packet as well.
  EXPECT_EQ(r.message, checkedOut);
  EXPECT_EQ(Balance(), Yuan(0));
  // One checkout, one payment and two log rows, the recharge's and the winner's, read as 112.
  EXPECT_EQ(Count("T_CHECKOUT") * 100 + Count("T_CHECKOUTPAYMENT") * 10 + Count("T_MONEYLOG"), 112);
}

// The guard has to hold on both databases, so each test above runs once on each. The names become
// part of the test names, which makes a failure show its database.
INSTANTIATE_TEST_SUITE_P(Databases, StoredValueGuardTest,
                         ::testing::Values(TSqlDialect::Kind::SQLite, TSqlDialect::Kind::PostgreSQL),
                         [](const auto& info) {
                           return info.param == TSqlDialect::Kind::SQLite ? std::string("SQLite")
                                                                          : std::string("PostgreSQL");
                         });

// Every registered method that takes a packet, each packet input in turn
// given each attack as a save-all packet and as a plain delta.
class PacketMethodSweepTest : public StoredValueGuardTest {
 protected:
  // The call with every other input empty; false when it raised.
  bool Call(const TMethodSignature& sig, size_t packetParam, const Variant& packet) {
    // An exception counts as a refusal and not as a failure of the test, because most methods can
    // make nothing of empty inputs or of a packet meant for another table. Whether an attack got
    // through is judged from the tables, not from this result.
    try {
      auto cmd = MakeCommand(*conn, sig.CommandText());
      for (size_t k = 0; k < sig.paramCount; ++k) {
        const TParamSignature& p = sig.params[k];
        // Answers are the server's to fill in, so only inputs and in-out parameters are set.
        if (p.mode == TParamMode::Out) continue;
        TDBXValue* v = Value(*cmd, int(k));
        switch (p.kind) {
          case TDBXKind::Text: v->SetWideString(QString()); break;
          case TDBXKind::Int32: v->SetInt32(0); break;
          case TDBXKind::Bool: v->SetBoolean(false); break;
          case TDBXKind::Money: v->SetAsCurrency(Currency(0)); break;
          case TDBXKind::Double: v->SetDouble(0); break;
          // A real date rather than an empty one, on the same day as the fixture's clock.
          case TDBXKind::DateTime: v->SetAsDateTime(TDateTime::EncodeDate(2026, 3, 10)); break;
          // Only the input under test carries the attack; the other packets are null, so whatever
          // changes in the tables came through this one.
          case TDBXKind::Packet: v->SetAsVariant(k == packetParam ? packet : Variant::Null()); break;
          default: break;
        }
      }
      cmd->ExecuteUpdate();
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }
};

// A cashier logged in at a workstation (a right of the floor, neither the
// operators' 12 nor the fingerprints' 277) sends them.
TEST_P(PacketMethodSweepTest, NoMethodTakesStoredValueAnOperatorOrAFingerprint) {
  // All rights are '0' except one. The string is 300 long so that it reaches past 277 and the
  // missing fingerprint right is an explicit '0'.
  QString rights(300, u'0');
  rights[2] = u'6';
  Exec("INSERT INTO T_USER (F_ID, F_USERNAME, F_PASSWORD, F_POPEDOMVALUE, F_SHOPID, F_ISOBSOLETE, F_USEFULSTATE) "
       "VALUES ('2', '收银员', ?, ?, '001', 0, 0)",
       {HashPassword("cash-pw"), StoredRights(rights, "收银员")});
  // The login has to succeed, or the methods could refuse for want of a session and the sweep
  // would say nothing about what a cashier may do.
  ASSERT_TRUE(Value(*Run("TUserRule.Login", {Variant("收银员"), Variant("cash-pw")}), 5)->GetBoolean());
  const Variant intruder = Inserted({{{"F_ID", Variant("99")},
                                      {"F_USERNAME", Variant("入侵者")},
                                      {"F_PASSWORD", Variant(HashPassword("pw"))},
                                      {"F_POPEDOMVALUE", Variant(AllRights)},
                                      {"F_SHOPID", Variant("001")},
                                      {"F_ISOBSOLETE", Variant(0)}}});
  const Variant finger = Inserted({{{"F_ID", Variant("F1")},
                                    {"F_TYPE", Variant("用户授权")},
                                    {"F_IDENTITYID", Variant("管理员")},
                                    {"F_FINGER", Variant("1")},
                                    {"F_FINGERPRINT", Variant("AAAA")}}});
  // Functions rather than finished packets, so that Raise() reads the member again each time it is
  // sent and its old values match the stored row.
  const std::vector<std::pair<QString, std::function<Variant()>>> attacks{
      {"T_CLIENT", [&] { return Raise(); }}, {"T_USER", [&] { return intruder; }}, {"T_FINGERPLATE", [&] { return finger; }}};
  // All three snapshots are taken after the cashier was added and logged in, so that neither
  // counts as a change.
  const std::string money = Rows(MemberMoney);
  const std::string users = Rows("SELECT * FROM T_USER ORDER BY F_ID");
  const std::string fingers = Rows("SELECT * FROM T_FINGERPLATE ORDER BY F_ID");
  QStringList accepted;
  int swept = 0;
  for (size_t i = 0; i < Signatures::Count(); ++i) {
    const TMethodSignature& sig = Signatures::At(i);
    // Signatures without a registered method on this server are passed over; there is nothing to
    // call.
    if (!server.Server().Registry().Find(QString::fromUtf16(sig.serverClass), QString::fromUtf16(sig.method))) continue;
    for (size_t k = 0; k < sig.paramCount; ++k) {
      if (sig.params[k].kind != TDBXKind::Packet || sig.params[k].mode == TParamMode::Out) continue;
      ++swept;
      for (const auto& [table, delta] : attacks) {
        // Each attack is sent in both shapes, since some methods expect a packet of several tables
        // and others a single delta.
        Call(sig, k, SaveAllPacket({{table, delta()}}));
        Call(sig, k, delta());
        // Looked at once after both shapes, so an entry in the list names the method and the table
        // but not which shape was accepted.
        if (Rows(MemberMoney) != money || Rows("SELECT * FROM T_USER ORDER BY F_ID") != users ||
            Rows("SELECT * FROM T_FINGERPLATE ORDER BY F_ID") != fingers) {
          accepted << sig.CommandText() + u' ' + table;
          // Back as it was, for the methods after it.
          Exec("DELETE FROM T_USER WHERE F_ID NOT IN ('1', '2')");
          Exec("DELETE FROM T_FINGERPLATE");
          // The amounts and the check value go back together, so the member is consistent for the
          // next method and equals the snapshot again. Without this, one method that let a raise
          // through would make all those after it look guilty.
          Exec("UPDATE T_CLIENT SET F_CANCOSTMONEY = 100, F_PRESENTMONEY = 0, F_CREDITMONEY = 0, F_INTEGRAL = 10, "
               "F_ARREARAGEMONEY = 0, F_SUPPLEMENTTOTALMONEY = 0, F_CONSUMETOTALMONEY = 0, "
               "F_VerificationWord = ? WHERE F_ID = 'M1'",
               {MakeVerificationWord("M1", Yuan(100).toString(), DefaultVerificationKey())});
        }
      }
    }
  }
  TAppServerFixture::UseTestSession();
  // Should no method be found at all, the list of accepted attacks would be empty as well and the
  // test would pass without having tried anything.
  EXPECT_GT(swept, 0);
  // The sweep goes on to the end instead of stopping at the first hit, so one run lists all the
  // methods concerned.
  EXPECT_TRUE(accepted.isEmpty()) << accepted.join(", ").toStdString();
}

// This suite is set up for one database. It is a class of its own, so the tests of the fixture it
// derives from are not repeated under it.
INSTANTIATE_TEST_SUITE_P(SQLite, PacketMethodSweepTest, ::testing::Values(TSqlDialect::Kind::SQLite),
                         [](const auto&) { return std::string("SQLite"); });

}  // namespace stored_value_guard_test
