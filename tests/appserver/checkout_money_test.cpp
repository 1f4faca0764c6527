// The server refuses a checkout whose money is out of step with what it
// stores in the same save: the totals against the bill's lines, the
// payment and credit rows against the amount to collect, and the
// prepayments against those the bill holds. Nothing of a refused checkout
// stays; the roads that make the sums differ on purpose are saved.
#include <gtest/gtest.h>

#include "appserver/packet_service.h"
#include "tests/appserver/rule_call_fixture.h"
#include "tests/appserver/save_all_packet.h"

namespace checkout_money_test {

using save_all_packet::Inserted;
using save_all_packet::SaveAllPacket;

// Saves checkouts through the server's own rule and compares its answer, and the rows left in the
// database, with what each case expects. A test prepares bills, settings and prepayments with
// direct SQL, builds a packet of table changes, sends it with Save, and then reads the tables back
// with One. Amounts are written as text and parsed to Currency here, so a case states its decimals
// exactly. The first test runs its cases against one database, so their ids must differ and each
// case must set the switches it depends on. The second changes payment rows under a checkout that
// is already stored.
Currency Money(const char* text) { return Currency::parse(QString::fromLatin1(text)); }

// Exec and One go straight to the database and skip the rule's checks, so they can set up states
// and look at the result independently. Save alone takes the road a client takes, over the
// fixture's connection.
class CheckoutMoneyTest : public TRuleCallTest {
 protected:
  CheckoutMoneyTest() : TRuleCallTest(TDateTime::EncodeDateTime(2026, 3, 10, 9, 0, 0, 0)) {}

  void Exec(const QString& sql) { server.Database().Exec(sql); }
  // The semicolon parts rows, so a query expected to find one row also fails when a second one is
  // there.
  QString One(const QString& sql) { return SqlRows(sql, u';'); }

  // The error count starts at -1, which matches neither the 0 of a saved checkout nor the 1 of a
  // refused one.
  struct TAnswer {
    int errors = -1;
    QString message;
  };
  // Parameter 0 carries the packet in. Parameters 1 and 2, the error count and the message, are
  // filled by the call, so they are read only after ExecuteUpdate.
  TAnswer Save(const Variant& packet) {
    auto cmd = MakeCommand(*conn, QStringLiteral("TCheckOutRule.SaveByAllDelta"));
    Value(*cmd, 0)->SetAsVariant(packet);
    cmd->ExecuteUpdate();
    return {Value(*cmd, 1)->GetInt32(), Value(*cmd, 2)->GetWideString()};
  }
};

// The bill: lines of 100 (rebated to 90), 57.60 and 33.3333 (stored to the
// cent), so consumption 190.9333 and rebate 10; the oddment 0.9333 leaves
// 180 to collect. A second, open bill in the room holds a line of 999 that
// the checkout does not take.
TEST_P(CheckoutMoneyTest, TheCheckoutsSumsMustAgreeWithItsLinesPaymentsAndPrepayments) {
  struct TPay {
    const char* type;
    const char* money;
  };
  // The defaults describe a checkout whose totals agree with the lines, and a case names only what
  // it changes. Payments have no default, so a case must list its own. Designated initializers
  // must follow the order of declaration, so moving a field here breaks the cases that name it.
  struct TCase {
    const char* name;
    const char* consume = "190.9333";
    const char* rebate = "10";
    const char* gatheringSum = "180";
    const char* earnest = "0";
    std::vector<TPay> payments;
    // Null leaves T_CREDIT out of the packet altogether; an amount adds one credit row, which
    // counts with the payments: 50 in cash and 130 on credit make 180.
    const char* credit = nullptr;
    const char* prepaid = "50";  // in cash
    bool consumeLocked = false;  // IsCheckOutMustCheckIn
    bool shopVerifies = false;   // IsVerifyCheckoutMoney
    bool prior = false;          // a prior checkout
    bool member = false;         // a member's checkout
    const char* refusal = "";    // %1: the checkout's id; empty: saved
  };
  // A refused case breaks one rule and keeps the other sums in step, so its message shows which
  // check caught it. With a rebate of 5, for example, the amount becomes 190.9333 - 5 - 0.9333 =
  // 185 and 185 is paid, which leaves only the lines' rebate of 10 to disagree. The member and the
  // guest pay the same 50 + 140.9333 = 190.9333, the amount before rebate and oddment, and only
  // the member may.
  const std::vector<TCase> cases = {
      {.name = "prepaid cash joined to the cash row, rest by bank",
       .payments = {{"现金", "100"}, {"银行卡", "80"}}},
      {.name = "the consumption checked", .payments = {{"现金", "180"}}, .consumeLocked = true},
      {.name = "a prior checkout", .payments = {{"现金", "180"}}, .shopVerifies = true, .prior = true},
      {.name = "credit with the prepayment paid", .payments = {{"现金", "50"}}, .credit = "130"},
      {.name = "a consumption total typed by the cashier",
       .consume = "200.9333",
       .gatheringSum = "190",
       .payments = {{"现金", "190"}}},
      {.name = "less to pay than was prepaid: money given back",
       .payments = {{"现金", "180"}},
       .prepaid = "200"},
      {.name = "a stated prepayment that the bill holds",
       .gatheringSum = "130",
       .earnest = "50",
       .payments = {{"现金", "130"}}},
      {.name = "a member topping up pays without rebate and oddment",
       .payments = {{"现金", "50"}, {"银行卡", "140.9333"}},
       .member = true},
      {.name = "a guest pays no more than the amount",
       .payments = {{"现金", "50"}, {"银行卡", "140.9333"}},
       .refusal = "结账单[%1]的付款合计190.93与应收金额180.00不符,请重新结账!"},
      {.name = "a rebate the lines do not give",
       .rebate = "5",
       .gatheringSum = "185",
       .payments = {{"现金", "185"}},
       .refusal = "结账单[%1]的折扣金额5.00与消费明细的折扣合计10.00不符,请重新计算后再结账!"},
      {.name = "a typed total where it is locked",
       .consume = "200.9333",
       .gatheringSum = "190",
       .payments = {{"现金", "190"}},
       .consumeLocked = true,
       .refusal = "结账单[%1]的消费金额200.93与消费明细合计190.93不符,请重新计算后再结账!"},
      {.name = "a typed total where the shop verifies it",
       .consume = "180.9333",
       .gatheringSum = "170",
       .payments = {{"现金", "170"}},
       .shopVerifies = true,
       .refusal = "结账单[%1]的消费金额180.93与消费明细合计190.93不符,请重新计算后再结账!"},
      {.name = "an amount to collect the totals do not make",
       .gatheringSum = "170",
       .payments = {{"现金", "170"}},
       .refusal = "结账单[%1]的应收金额170.00与消费减去折扣、消费券、零头和预付后的180.00不符,请重新计算后再结账!"},
      {.name = "payments short of the amount",
       .payments = {{"现金", "100"}, {"银行卡", "70"}},
       .refusal = "结账单[%1]的付款合计170.00与应收金额180.00不符,请重新结账!"},
      {.name = "credit beyond the amount",
       .payments = {{"现金", "50"}},
       .credit = "140",
       .refusal = "结账单[%1]的付款合计190.00与应收金额180.00不符,请重新结账!"},
      {.name = "a stated prepayment the bill does not hold",
       .gatheringSum = "150",
       .earnest = "30",
       .payments = {{"现金", "150"}},
       .refusal = "结账单[%1]的预付金额30.00与接待单预付合计50.00不符,请重新打开账单后再结账!"},
      {.name = "the prepayment left out of the payments",
       .payments = {{"银行卡", "180"}},
       .refusal = "结账单[%1]的现金付款0.00少于接待单的现金预付50.00,请重新打开账单后再结账!"},
  };
  // The loop only updates this switch, and an UPDATE without a matching row changes nothing, so
  // the row has to be inserted first. The other switch gets no insert here and relies on its row
  // being there already.
  Exec(QStringLiteral("INSERT INTO T_WORKERQUEUEPARAMETER (F_ID, F_SHOPID, F_VALUE) VALUES ('IsVerifyCheckoutMoney', "
                      "'001', '0')"));
  int n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The counter gives each case its own ids: the first has checkout C1 and bill R1, with R1b as
    // the other bill. Rows of saved cases stay, so repeated ids would clash or be counted twice.
    const QString k = QString::number(++n), id = u'C' + k, bill = u'R' + k;
    // Both switches are written for every case, off as well as on; otherwise a case would inherit
    // the setting of the one before it.
    Exec(QStringLiteral("UPDATE T_SYSTEMPARAMETER SET F_VALUE = '%1' WHERE F_ID = 'IsCheckOutMustCheckIn'")
             .arg(c.consumeLocked ? 1 : 0));
    Exec(QStringLiteral("UPDATE T_WORKERQUEUEPARAMETER SET F_VALUE = '%1' WHERE F_ID = 'IsVerifyCheckoutMoney'")
             .arg(c.shopVerifies ? 1 : 0));
    Exec(QStringLiteral("INSERT INTO T_RECEIVE (F_ID, F_SHOPID) VALUES ('%1', '001'), ('%1b', '001')").arg(bill));
    // Were this line summed too, consumption would come to 1189.9333 and the cases meant to be
    // saved would fail.
    Exec(QStringLiteral("INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_RECEIVABLESUM, F_GATHERINGSUM) "
                        "VALUES ('%1x', '%1b', 'G', 999, 999)")
             .arg(bill));
    // The prepayment is recorded as cash, which is why the case that pays 180 by bank alone is
    // refused: its cash of 0.00 is below the 50.00 prepaid.
    Exec(QStringLiteral("INSERT INTO T_RECEIVEPREPAY (F_ID, F_RECEIVEID, F_PAYMENTTYPE, F_GATHERING) VALUES "
                        "('P%1', '%2', '现金', %3)")
             .arg(k, bill, QString::fromLatin1(c.prepaid)));

    // The bill is already stored, so it is loaded and edited to make the delta an update of that
    // row and not an insert. Post must come before Delta is taken below, so that the edit is part
    // of it.
    TClientDataSet receive;
    receive.SetData(TPacketService(server.Database())
                        .Query(QStringLiteral("SELECT F_ID, F_CHECKOUTID, F_PRIORCHECKOUTID FROM T_RECEIVE WHERE F_ID = ?"),
                               {Variant(bill)}, {QStringLiteral("T_RECEIVE")}));
    receive.Edit();
    // Only one of the two columns is set, and the check after the save reads whichever of them is
    // filled.
    receive.FieldByName(c.prior ? "F_PRIORCHECKOUTID" : "F_CHECKOUTID")->SetAsString(id);
    receive.Post();
    std::vector<save_all_packet::TRow> lines;
    // Each pair is the price before and after rebate. The first column adds up to the consumption
    // of 190.9333, and the differences to the rebate, 10 + 0 + 0.
    const char* sums[][2] = {{"100", "90"}, {"57.6", "57.6"}, {"33.3333", "33.3333"}};
    for (int i = 0; i < 3; ++i)
      lines.push_back({{"F_ID", Variant(bill + u'L' + QString::number(i))},
                       {"F_RECEIVEID", Variant(bill)},
                       {"F_GOODSID", Variant("G")},
                       {"F_RECEIVABLESUM", Variant(Money(sums[i][0]))},
                       {"F_GATHERINGSUM", Variant(Money(sums[i][1]))}});
    std::vector<save_all_packet::TRow> payments;
    // The row's position is added to the checkout's id, so case 1 writes C10 and C11, while case
    // 10 writes C100.
    for (const TPay& p : c.payments)
      payments.push_back({{"F_ID", Variant(id + QString::number(payments.size()))},
                          {"F_CHECKOUTID", Variant(id)},
                          {"F_TYPE", Variant(QString::fromUtf8(p.type))},
                          {"F_GATHERING", Variant(Money(p.money))}});
    // The totals come from the case and are not computed from the lines, which lets the two
    // disagree. Ticket and oddment are the same throughout, so the amount to collect should be
    // consumption less rebate, 0.9333 and any stated prepayment.
    std::vector<std::pair<QString, Variant>> tables = {
        {"T_CHECKOUT", Inserted({{{"F_ID", Variant(id)},
                                  {"F_SHOPID", Variant("001")},
                                  {"F_TYPE", Variant(QStringLiteral(u"现金"))},
                                  {"F_CLIENTID", Variant(c.member ? QStringLiteral("M1") : QString())},
                                  {"F_CONSUME", Variant(Money(c.consume))},
                                  {"F_REBATEMONEY", Variant(Money(c.rebate))},
                                  {"F_TICKET", Variant(Money("0"))},
                                  {"F_EARNEST", Variant(Money(c.earnest))},
                                  {"F_ODDMENT", Variant(Money("0.9333"))},
                                  {"F_GATHERINGSUM", Variant(Money(c.gatheringSum))}}})},
        {"T_RECEIVE", receive.Delta()},
        {"T_CONSUME", Inserted(lines)},
        {"T_CHECKOUTPAYMENT", Inserted(payments)}};
    if (c.credit)
      tables.push_back({"T_CREDIT", Inserted({{{"F_ID", Variant(u'K' + k)},
                                               {"F_CHECKOUTID", Variant(id)},
                                               {"F_TYPE", Variant(QStringLiteral(u"储值卡"))},
                                               {"F_CREDITMONEY", Variant(Money(c.credit))}}})});
    const TAnswer r = Save(SaveAllPacket(tables));
    // Joins the number of checkouts, of this bill's lines and of payment rows with the checkout id
    // the bill now carries. The first case, with two payments, reads 1|3|2|C1. After a refusal it
    // must read 0|0|0| with nothing behind the last bar, which shows that the bill's update was
    // undone along with the inserts.
    const QString stored = One(QStringLiteral("SELECT (SELECT COUNT(*) FROM T_CHECKOUT WHERE F_ID = '%1') || '|' || "
                                              "(SELECT COUNT(*) FROM T_CONSUME WHERE F_RECEIVEID = '%2') || '|' || "
                                              "(SELECT COUNT(*) FROM T_CHECKOUTPAYMENT WHERE F_CHECKOUTID = '%1') || '|' || "
                                              "COALESCE(F_CHECKOUTID, F_PRIORCHECKOUTID, '') FROM T_RECEIVE WHERE F_ID = '%2'")
                                   .arg(id, bill));
    if (*c.refusal) {
      EXPECT_EQ(r.errors, 1);
      EXPECT_EQ(r.message, QString::fromUtf8(c.refusal).arg(id));
      EXPECT_EQ(stored, QStringLiteral("0|0|0|"));
    } else {
      EXPECT_EQ(r.errors, 0) << r.message.toStdString();
      EXPECT_EQ(stored, QStringLiteral("1|3|%1|%2").arg(c.payments.size()).arg(id));
    }
  }
}

// Payment rows written onto, or taken off, a checkout stored before must
// still come to what it was to collect.
TEST_P(CheckoutMoneyTest, PaymentsChangedOnAStoredCheckoutMustKeepItsSum) {
  // This checkout has no bill or lines and the packets below carry no T_CHECKOUT row, so the
  // amount to collect can only come from what is stored.
  Exec(QStringLiteral("INSERT INTO T_CHECKOUT (F_ID, F_SHOPID, F_CONSUME, F_GATHERINGSUM) VALUES ('OLD', '001', 80, 80)"));
  Exec(QStringLiteral("INSERT INTO T_CHECKOUTPAYMENT (F_ID, F_CHECKOUTID, F_TYPE, F_GATHERING) VALUES "
                      "('OLD0', 'OLD', '现金', 80)"));
  // The packet holds just the new row, but the stored one counts as well: 80 + 20 = 100 against
  // 80.
  const TAnswer added = Save(SaveAllPacket({{"T_CHECKOUTPAYMENT", Inserted({{{"F_ID", Variant("OLD1")},
                                                                             {"F_CHECKOUTID", Variant("OLD")},
                                                                             {"F_TYPE", Variant(QStringLiteral(u"银行卡"))},
                                                                             {"F_GATHERING", Variant(Money("20"))}}})}}));
  EXPECT_EQ(added.errors, 1);
  EXPECT_EQ(added.message, QStringLiteral(u"结账单[OLD]的付款合计100.00与应收金额80.00不符,请重新结账!"));
  TClientDataSet stored;
  stored.SetData(TPacketService(server.Database())
                     .Query(QStringLiteral("SELECT * FROM T_CHECKOUTPAYMENT WHERE F_ID = 'OLD0'"), {},
                            {QStringLiteral("T_CHECKOUTPAYMENT")}));
  // Deleting the loaded row makes the delta carry a deletion, which leaves no payment against the
  // 80.
  stored.Delete();
  const TAnswer removed = Save(SaveAllPacket({{"T_CHECKOUTPAYMENT", stored.Delta()}}));
  EXPECT_EQ(removed.errors, 1);
  // The total of 0.00 also proves that the refused row of 20 did not stay; had it stayed, the sum
  // here would be 20.00.
  EXPECT_EQ(removed.message, QStringLiteral(u"结账单[OLD]的付款合计0.00与应收金额80.00不符,请重新结账!"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_ID FROM T_CHECKOUTPAYMENT WHERE F_CHECKOUTID = 'OLD'")), QStringLiteral("OLD0"));
}

// Runs both tests once on each database, since the rule's checks read stored rows through SQL and
// must come to the same sums and messages on either.
INSTANTIATE_TEST_SUITE_P(Databases, CheckoutMoneyTest,
                         ::testing::Values(TSqlDialect::Kind::SQLite, TSqlDialect::Kind::PostgreSQL),
                         [](const auto& info) {
                           // GoogleTest puts this text into the test's name, so it must be unique
                           // for each value and hold only letters, digits or underscores.
                           return info.param == TSqlDialect::Kind::SQLite ? std::string("SQLite")
                                                                          : std::string("PostgreSQL");
                         });

}  // namespace checkout_money_test
