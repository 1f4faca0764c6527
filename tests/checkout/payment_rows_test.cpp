// Checkout and recharge payment rows, numbered by the in-process server.
#include <gtest/gtest.h>

#include <QSet>

#include "checkout/cash_behavior.h"
#include "checkout/bill_session.h"
#include "platform/field.h"
#include "tests/checkout/bill_fixture.h"
#include "tests/checkout/checkout_server_suite.h"
#include "tests/support/dialog_answerer.h"

namespace {


// Feeds pay-type rows, prepayments and amounts into the cash behaviour's payment builders and
// compares the rows and record fields that come out with literal expectations. PaymentDefine gives
// a dataset a fresh structure, the bill fixture's Row fills it, and after the builder call the
// tests read both the output rows and the record the builder updated. Checkout cases share one
// bill within a test, so each pass resets the datasets before filling them. Ids are expected to
// start with the shop prefix 001-, except where a recharge is refused.
void PaymentDefine(TClientDataSet* ds, std::initializer_list<std::pair<const char*, TFieldType>> columns) {
  ds->Close();
  ds->FieldDefs().Clear();
  // Only wide strings take a length, here 50 characters; the other types are added with size 0.
  for (const auto& [name, type] : columns) ds->FieldDefs().Add(QString::fromLatin1(name), type, type == ftWideString ? 50 : 0);
  ds->CreateDataSet();
}

class PaymentRows : public TCheckoutServerSuite {
 protected:
  TBillFixture bill;
  TDialogAnswerer answers;
};

struct TPay {
  const char* type;
  const char* money;
};

// "type money" per payment row, in order.
QStringList PaymentTexts(TClientDataSet* ds) {
  QStringList out;
  // Moves the dataset's own cursor and leaves it at the end, so whoever reads the rows afterwards
  // has to call First again.
  for (ds->First(); !ds->Eof(); ds->Next())
    out << ds->FieldByName("F_TYPE")->AsString() + u' ' + ds->FieldByName("F_GATHERING")->AsCurrency().toString();
  return out;
}

TEST_F(PaymentRows, CheckoutPaymentsByPayTypesAndPrepayments) {
  struct {
    const char* name;
    std::vector<TPay> pays;
    // A prepayment in another type becomes a row of its own, while one in the same type is merged:
    // cash 100 with a cash prepayment of 50 gives the single row 现金 150.
    std::vector<TPay> prepays;
    // In the first case 200 less rebate 20, ticket 10 and oddment 0.5 leaves 169.5. The only pay
    // row was entered as 0 and comes out holding that whole amount.
    const char *consume, *rebate, *ticket, *earnest, *oddment;
    // Credit (挂账) produces no payment row but still counts in the type text and the sum: 60 on
    // credit with 40 in cash gives the one row 现金 40 and a sum of 100.
    QStringList rows;
    const char* type;
    // The two sums part when a stored-value card pays: card 80 with cash 70 gives 150 and 70, and
    // the card alone gives 100 and 0.
    const char *gatheringSum, *gathering;
  } cases[] = {
      {"cash only", {{"现金", "0"}}, {}, "200", "20", "10", "0", "0.5", {Q("现金 169.5")}, "现金", "169.5", "169.5"},
      {"credit only", {{"挂账", "100"}}, {}, "100", "0", "0", "0", "0", {}, "挂账", "100", "100"},
      {"card, gift and cash",
       {{"储值卡", "80"}, {"储值卡赠送", "20"}, {"现金", "50"}},
       {},
       "150", "0", "0", "0", "0",
       {Q("储值卡 80"), Q("储值卡赠送 20"), Q("现金 50")},
       "储值卡|储值卡赠送|现金", "150", "130"},
      {"card and cash", {{"储值卡", "80"}, {"现金", "70"}}, {}, "150", "0", "0", "0", "0",
       {Q("储值卡 80"), Q("现金 70")}, "储值卡|现金", "150", "70"},
      {"card alone", {{"储值卡", "0"}}, {}, "100", "0", "0", "0", "0", {Q("储值卡 100")}, "储值卡", "100", "0"},
      {"prepaid by another type", {{"现金", "100"}}, {{"银行卡", "50"}}, "150", "0", "0", "50", "0",
       {Q("现金 100"), Q("银行卡 50")}, "现金|银行卡", "150", "150"},
      {"prepaid by the same type", {{"现金", "100"}}, {{"现金", "50"}}, "150", "0", "0", "50", "0", {Q("现金 150")},
       "现金", "150", "150"},
      {"credit with cash", {{"挂账", "60"}, {"现金", "40"}}, {}, "100", "0", "0", "0", "0", {Q("现金 40")}, "挂账|现金",
       "100", "100"},
  };
  for (const auto& c : cases) {
    // Closing the output and dropping its definitions keeps rows and structure of the preceding
    // case away from the builder.
    bill.Bill().cdsCheckoutPayment->Close();
    bill.Bill().cdsCheckoutPayment->FieldDefs().Clear();
    PaymentDefine(bill.Bill().cdsCheckOutPay, {{"F_TYPE", ftWideString}, {"F_GATHERING", ftCurrency}});
    // The prepayments live in the shared bill; left in place, the 50 of one case would be counted
    // again in the next.
    bill.Bill().cdsReceivePrepay->EmptyDataSet();
    for (const TPay& p : c.pays) bill.Row(bill.Bill().cdsCheckOutPay, {{"F_TYPE", Q(p.type)}, {"F_GATHERING", Money(p.money)}});
    for (const TPay& p : c.prepays)
      bill.Row(bill.Bill().cdsReceivePrepay, {{"F_PAYMENTTYPE", Q(p.type)}, {"F_GATHERING", Money(p.money)}});
    bill.CheckOut();
    TClientDataSet* co = bill.Bill().cdsCheckOut;
    // The amounts are posted before the builder runs, and the builder then writes its type text
    // and sums into this same record.
    co->Edit();
    co->FieldByName("F_CONSUME")->SetAsCurrency(Money(c.consume));
    co->FieldByName("F_REBATEMONEY")->SetAsCurrency(Money(c.rebate));
    co->FieldByName("F_TICKET")->SetAsCurrency(Money(c.ticket));
    co->FieldByName("F_EARNEST")->SetAsCurrency(Money(c.earnest));
    co->FieldByName("F_ODDMENT")->SetAsCurrency(Money(c.oddment));
    co->Post();
    bill.Bill().Cash().BuildCheckoutPayment(co, bill.Bill().cdsCheckOutPay, bill.Bill().cdsCheckoutPayment);
    EXPECT_EQ(PaymentTexts(bill.Bill().cdsCheckoutPayment), c.rows) << c.name;
    EXPECT_EQ(co->FieldByName("F_TYPE")->AsString(), Q(c.type)) << c.name;
    EXPECT_EQ(co->FieldByName("F_GATHERINGSUM")->AsCurrency(), Money(c.gatheringSum)) << c.name;
    EXPECT_EQ(co->FieldByName("F_GATHERING")->AsCurrency(), Money(c.gathering)) << c.name;
    // The earnest goes in as 50 in the prepaid cases and must come back as zero, because the
    // prepayment is now carried by the payment rows.
    EXPECT_EQ(co->FieldByName("F_EARNEST")->AsCurrency(), Currency()) << c.name;
    QStringList ids;
    // The credit-only case has no rows, so this loop does not run there and the id checks below
    // hold on an empty list.
    for (bill.Bill().cdsCheckoutPayment->First(); !bill.Bill().cdsCheckoutPayment->Eof(); bill.Bill().cdsCheckoutPayment->Next()) {
      ids << bill.Bill().cdsCheckoutPayment->FieldByName("F_ID")->AsString();
      EXPECT_EQ(bill.Bill().cdsCheckoutPayment->FieldByName("F_CHECKOUTID")->AsString(), Q("C1"));
    }
    for (const QString& id : ids) EXPECT_TRUE(id.startsWith(QStringLiteral("001-"))) << c.name << " " << id.toStdString();
    // A set drops duplicates, so equal sizes mean that no two rows share an id.
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size()) << c.name;
  }
}

// With an empty pay dataset and no prepayments the builder leaves everything alone: the output
// dataset is not even opened, and the type given to CheckOut stays on the record.
TEST_F(PaymentRows, NothingWithoutPayTypesOrPrepayments) {
  PaymentDefine(bill.Bill().cdsCheckOutPay, {{"F_TYPE", ftWideString}, {"F_GATHERING", ftCurrency}});
  bill.CheckOut("现金");
  bill.Bill().Cash().BuildCheckoutPayment(bill.Bill().cdsCheckOut, bill.Bill().cdsCheckOutPay, bill.Bill().cdsCheckoutPayment);
  EXPECT_FALSE(bill.Bill().cdsCheckoutPayment->Active());
  EXPECT_EQ(bill.Bill().cdsCheckOut->FieldByName("F_TYPE")->AsString(), Q("现金"));
}

TEST_F(PaymentRows, RechargePaymentsMustAddUpToTheRecharge) {
  struct {
    std::vector<TPay> pays;
    const char* recharge;
    bool ok;
    // A single pay type is stored bare, while several carry their amounts, as in 现金:60|银行卡:40. The
    // text is written to the record even when the sums disagree.
    const char* type;
    int rows;
  } cases[] = {{{{"现金", "0"}}, "100", true, "现金", 1},
               {{{"现金", "60"}, {"银行卡", "40"}}, "100", true, "现金:60|银行卡:40", 2},
               {{{"现金", "60"}, {"银行卡", "40"}}, "120", false, "现金:60|银行卡:40", 2}};
  for (const auto& c : cases) {
    // Local datasets start each case empty, so no reset is needed as in the checkout test.
    TClientDataSet record, pays, rows;
    PaymentDefine(&record, {{"F_AutoID", ftInteger}, {"F_MONEY", ftCurrency}, {"F_TYPE", ftWideString}});
    PaymentDefine(&pays, {{"F_TYPE", ftWideString}, {"F_MONEY", ftCurrency}});
    bill.Row(&record, {{"F_AutoID", 77}, {"F_MONEY", Money(c.recharge)}});
    for (const TPay& p : c.pays) bill.Row(&pays, {{"F_TYPE", Q(p.type)}, {"F_MONEY", Money(p.money)}});
    // The mismatch message is shown inside the builder call, so its answer has to be queued
    // beforehand.
    if (!c.ok) answers.Answer(ID::OK);
    EXPECT_EQ(bill.Bill().Cash().BuildSupplementPayment(&record, &pays, &rows), c.ok) << c.type;
    EXPECT_EQ(record.FieldByName("F_TYPE")->AsString(), Q(c.type));
    ASSERT_EQ(rows.RecordCount(), c.rows);
    rows.First();
    // Payment rows point back to their recharge through the record's F_AutoID.
    EXPECT_EQ(rows.FieldByName("F_SupplementAutoID")->AsInteger(), 77);
    // The single row was entered as 0 and takes over the whole recharge of 100.
    if (c.rows == 1) {
      EXPECT_EQ(rows.FieldByName("F_Money")->AsCurrency(), Money(c.recharge));
    }
    if (c.ok) {
      EXPECT_TRUE(rows.FieldByName("F_ID")->AsString().startsWith(QStringLiteral("001-")));
    }
    // Here 60 and 40 make 100 against a recharge of 120. The builder returns false but still
    // leaves both rows behind, with the id -10000 in place of a server number.
    if (!c.ok) {
      EXPECT_EQ(answers.Last().text, Q("充值金额与实收金额不符，请检查！\r充值金额：120\r实收金额：100"));
      EXPECT_EQ(rows.FieldByName("F_ID")->AsString(), Q("-10000"));
    }
  }
}

TEST_F(PaymentRows, TheChangeRemarkIsCutWithoutSplittingACharacter) {
  // Emptied first, so the record appended below is the only one and the current one when its
  // fields are read.
  bill.Bill().cdsCheckOut->EmptyDataSet();
  const QString remark = QString(50, u'改');
  bill.Bill().Cash().AppendCheckOutWithChange(Q("现金"), remark);
  TClientDataSet* co = bill.Bill().cdsCheckOut;
  EXPECT_EQ(co->FieldByName("F_ID")->AsString(), Q("新增"));
  // Of the 50 characters the first 40 stay whole, and the pointer to the update log is added after
  // them.
  EXPECT_EQ(co->FieldByName("F_REMARK")->AsString(), QString(40, u'改') + Q(" ...详细信息请到更新日志查看"));
  // Shop and user are not arguments of the call; they are filled in from the running session.
  EXPECT_EQ(co->FieldByName("F_SHOPID")->AsString(), Q("001"));
  EXPECT_EQ(co->FieldByName("F_USERID")->AsString(), Q("cashier"));
  EXPECT_EQ(co->FieldByName("F_TYPE")->AsString(), Q("现金"));
}

}  // namespace
