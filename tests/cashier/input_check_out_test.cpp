// The payment entry: the amount due, change, split payments, oddment and
// voucher limits, the discount floor, the day-end, shop and time guards,
// the confirm actions and the door program; then the window itself under
// the offscreen platform.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QApplication>
#include <QTemporaryDir>

#include "checkout/cash_form_state.h"
#include "cashier/input_check_out_form.h"
#include "checkout/bill_session.h"
#include "checkout/cash_calc_behavior.h"
#include "checkout/input_check_out_rules.h"
#include "checkout/cash_behavior.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/module_registry.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "rights/temp_accredit.h"
#include "tests/checkout/bill_fixture.h"
#include "tests/support/camera_keys.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"
#include "tests/support/window_fit.h"

namespace {

using TFocus = TInputCheckOutRules::TFocus;

// Each test gets its own fixture object: a bill whose one line costs 100, a cash checkout record
// and an operator table with no rows. A test puts the amounts it needs on that record, builds the
// rules on the bill and calls FormCreate before reading any state. Dialog answers are queued ahead
// of the call that asks. The rights string, the application path and the door starter are globals,
// so TearDown has to put them back.
class InputCheckOutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    // The door program and the saved check boxes are looked for under the application path, so
    // pointing it at the temporary folder keeps one test's files from the next and from a real
    // installation.
    SetWexoAppPath(FDir.path());
    FOldPopedom = UserPopedom;
    UserPopedom = QString(400, u'6');  // every right
    Bill.Goods({"G1", "100"});
    Bill.Reception({"R1", "RM1"});
    Bill.Line({"L1", "G1"});
    Bill.Recalc();
    // Amounts() edits the checkout record that this leaves on the bill, so it has to run before
    // any test body sets its sums.
    Bill.CheckOut("现金");
    // The operator table is rebuilt with just the two fields the discount floor needs. It is
    // closed before its field definitions change, and CreateDataSet opens it again from the new
    // ones. It stays empty on purpose: without a row for the operator the floor is 100, and tests
    // that want another floor add a row first.
    TClientDataSet* users = Bill.Module().cdsUser();
    users->Close();
    users->FieldDefs().Clear();
    users->FieldDefs().Add(QStringLiteral("F_USERNAME"), ftWideString, 20);
    users->FieldDefs().Add(QStringLiteral("F_CHECKOUTREBATEMAX"), ftCurrency);
    users->CreateDataSet();
    // Stands in for starting the door program: the path is noted and success reported, so no
    // process runs. The lambda holds this fixture's address and must not outlive it, which is why
    // TearDown clears the starter.
    OpenDoorStarter() = [this](const QString& aPath) {
      Started << aPath;
      return true;
    };
  }
  void TearDown() override {
    UserPopedom = FOldPopedom;
    OpenDoorStarter() = nullptr;
    SetWexoAppPath(QString());
  }
  // Puts amounts on the checkout record, as the engine's totals would.
  void Amounts(const char* consume, const char* oddment = "0", const char* ticket = "0", const char* earnest = "0") {
    // The sums are written past the engine, so they need not agree with the bill's single line of
    // 100. A later recalculation of the bill may replace them, so tests that change lines use the
    // engine's own totals instead.
    TClientDataSet* co = Bill.Bill().cdsCheckOut;
    co->Edit();
    co->FieldByName(QStringLiteral("F_CONSUME"))->SetAsCurrency(Money(consume));
    co->FieldByName(QStringLiteral("F_ODDMENT"))->SetAsCurrency(Money(oddment));
    co->FieldByName(QStringLiteral("F_TICKET"))->SetAsCurrency(Money(ticket));
    co->FieldByName(QStringLiteral("F_EARNEST"))->SetAsCurrency(Money(earnest));
    // With no discount the amount due is consumption less oddment less vouchers. The last balance
    // case shows it: 4 - 3 - 2 = -1, so with 0 received the change reads 0 - (-1) = 1.
    co->FieldByName(QStringLiteral("F_REBATEMONEY"))->SetAsCurrency(Currency());
    co->Post();
  }
  // Joins the type and amount of each payment row without a separator, so 60 in cash reads 现金60.
  // The loop leaves the dataset's cursor at the end; code that needs a current row afterwards must
  // position it again.
  QStringList PayRows() {
    QStringList rows;
    TClientDataSet* pay = Bill.Bill().cdsCheckOutPay;
    for (pay->First(); !pay->Eof(); pay->Next())
      rows << pay->FieldByName(QStringLiteral("F_TYPE"))->AsString() +
                  pay->FieldByName(QStringLiteral("F_GATHERING"))->AsCurrency().toString();
    return rows;
  }
  // An operator without the rights of the payment entry.
  void WithoutRights() { UserPopedom = QString(400, u'0'); }
  // An empty file is enough: its presence makes the rules call the starter, and the starter is
  // replaced in SetUp. The ASSERT leaves this helper alone, not the test that called it.
  void OpenDoorFile() {
    QFile f(QDir(FDir.path()).filePath(QStringLiteral("OpenDoor.exe")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }

  // Declared first and so destroyed last: the folder is still there while the bill and the
  // answerer below are torn down.
  QTemporaryDir FDir;
  TBillFixture Bill;
  // Holds the replies to message boxes and a record of the boxes shown. A reply must be queued
  // before the call that opens its box, because that call does not return until the box is
  // answered.
  TDialogAnswerer Answers;
  QStringList Started;
  QString FOldPopedom;
};

// The payment's balance rules, one bill per case: the received amount or
// the split, and what the check and the payment rows make of it.
struct TBalanceCase {
  const char* Name;
  const char* Consume;
  const char* Oddment;
  const char* Ticket;
  const char* Received;  // null: the split below is typed
  // Pay type and typed text, in typing order. The text need not be a number, so that a bad entry
  // can be tried too.
  std::vector<std::pair<const char*, const char*>> Split;
  // Received less due, as the window shows it. It is negative when the payment is short, and it is
  // checked for refused payments as well.
  const char* Change;
  const char* Message;  // null: the check passes
  QStringList Rows;     // cdsCheckOutPay after a passed check
};

// Each case goes through the same steps: amounts on the record, fresh rules, one received sum or a
// split, the change, the check, and after a passed check the payment rows. A row holds what is
// charged, not what is handed over: 150 received for 120 gives 现金120. A split type that counts 0
// gets no row.
TEST_F(InputCheckOutTest, BalanceRulesTextsAndSplitPayments) {
  // The limit itself is allowed: an oddment of 5 passes, 5.01 does not. In the 5.01 case 94.99 is
  // due and 95 received, so the payment covers the bill and the limit alone refuses it. In the
  // last case the oddment of 3 is within the limit, and it is 3 + 2 = 5 against a total of 4 that
  // is refused.
  SystemParameter.OddmentMax = Money("5");
  // Change is given on a single amount only. 150 for 120 passes with 30 back, while a split of 60
  // + 50 for 100 is refused although it covers the bill, because its parts have to add up to the
  // sum due.
  const std::vector<TBalanceCase> cases = {
      {"single, change", "120", "0", "0", "150", {}, "30", nullptr, {QStringLiteral(u"现金120")}},
      {"single, exact", "120", "0", "0", "120", {}, "0", nullptr, {QStringLiteral(u"现金120")}},
      {"single, short", "120", "0", "0", "100", {}, "-20", "收款金额不能小于应收金额！", {}},
      {"received not a number counts 0", "120", "0", "0", "abc", {}, "-120", "收款金额不能小于应收金额！", {}},
      {"split balanced", "100", "0", "0", nullptr, {{"现金", "60"}, {"银行卡", "40"}}, "0", nullptr,
       {QStringLiteral(u"现金60"), QStringLiteral(u"银行卡40")}},
      {"split over", "100", "0", "0", nullptr, {{"现金", "60"}, {"银行卡", "50"}}, "10",
       "客户支付的金额不平，不能结账！应付100实付110", {}},
      {"split short", "100", "0", "0", nullptr, {{"现金", "60"}, {"银行卡", "30"}}, "-10", "收款金额不能小于应收金额！", {}},
      {"split edit not a number", "100", "0", "0", nullptr, {{"现金", "100"}, {"银行卡", "x1"}}, "0", nullptr,
       {QStringLiteral(u"现金100")}},
      {"oddment at the limit", "100", "5", "0", "95", {}, "0", nullptr, {QStringLiteral(u"现金95")}},
      {"oddment a cent over", "100", "5.01", "0", "95", {}, "0.01", "零头不能大于5", {}},
      {"oddment and vouchers over the total", "4", "3", "2", "0", {}, "1", "消费券和零头总额不能大于收款总额！", {}},
  };
  for (const TBalanceCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Amounts(c.Consume, c.Oddment, c.Ticket);
    // New rules for each case, so that an opened split or typed amounts do not carry over. The
    // bill itself is shared by all the cases.
    TInputCheckOutRules rules(Bill.Bill());
    rules.FormCreate(QStringLiteral(u"现金"));
    if (c.Received) {
      rules.SetGatheringText(QString::fromUtf8(c.Received));
    } else {
      // Opening the split leaves the whole sum due on the pay type the form was created with, so
      // the cash entry of a case overwrites that amount: 100 becomes 60 before the bank card's 40
      // is added.
      rules.ToggleSplit();
      for (const auto& [type, amount] : c.Split) rules.SetPayTypeText(QString::fromUtf8(type), QString::fromUtf8(amount));
    }
    EXPECT_EQ(rules.ChangeText, QString::fromUtf8(c.Change));
    TFocus focus;
    if (c.Message) Answers.Answer(ID::OK);
    const bool passed = rules.CheckInputMoney(focus);
    EXPECT_EQ(passed, c.Message == nullptr);
    if (c.Message) {
      EXPECT_EQ(Answers.Last().text, QString::fromUtf8(c.Message));
      EXPECT_EQ(Answers.Last().caption, QStringLiteral(u"岚舟软件提示"));
    } else {
      // Run only after a passed check. The rows of earlier cases are still on the shared bill, so
      // the comparison below also proves that building replaces them instead of adding to them.
      rules.BuildCheckoutPay();
      EXPECT_EQ(PayRows(), c.Rows);
    }
    // Forgets this case's boxes, so that Last() cannot return a message left by an earlier case.
    Answers.Clear();
  }
}

// While the split is open the received amount is a sum and cannot be typed. The text 4o ends in a
// letter, so the entry is emptied and counts 0, and the sum stays at the 100 that cash held when
// the split was opened.
TEST_F(InputCheckOutTest, ANonNumericSplitEditIsEmptied) {
  Amounts("100");
  TInputCheckOutRules rules(Bill.Bill());
  rules.FormCreate(QStringLiteral(u"现金"));
  rules.ToggleSplit();
  EXPECT_FALSE(rules.Controls.GatheringEnabled);
  rules.SetPayTypeText(QStringLiteral(u"银行卡"), QStringLiteral("4o"));
  EXPECT_EQ(rules.FindPayType(QStringLiteral(u"银行卡"))->EditText, QString());
  EXPECT_TRUE(rules.FindPayType(QStringLiteral(u"银行卡"))->PayMoney.isZero());
  EXPECT_EQ(rules.GatheringText, QStringLiteral("100"));  // the cash amount alone
}

TEST_F(InputCheckOutTest, ConfirmAsksWithThePayTextAndOpensTheDoorOnlyWhenConfirmed) {
  // The file has to exist before the first confirmation; otherwise an empty Started would prove
  // nothing about the answer NO.
  OpenDoorFile();
  Amounts("100");
  TInputCheckOutRules rules(Bill.Bill());
  rules.FormCreate(QStringLiteral(u"现金"));
  rules.ToggleSplit();
  rules.SetPayTypeText(QStringLiteral(u"现金"), QStringLiteral("60"));
  rules.SetPayTypeText(QStringLiteral(u"银行卡"), QStringLiteral("40"));
  TFocus focus;
  // A declined question leaves the typed split in place, so the same rules can be confirmed again
  // below without entering anything twice.
  Answers.Answer(ID::NO);
  EXPECT_EQ(rules.ConfirmCheckOut(focus), InputCheckOutNone);
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"确定用【 现金60银行卡40 】结帐吗？"));
  EXPECT_TRUE(Started.isEmpty());
  Answers.Answer(ID::YES);
  EXPECT_EQ(rules.ConfirmCheckOut(focus), InputCheckOutOK);
  ASSERT_EQ(Started.size(), 1);
  EXPECT_TRUE(Started[0].endsWith(QStringLiteral("/OpenDoor.exe")));
  EXPECT_FALSE(rules.cbPriorCheckout);

  // A prior checkout asks its own question and marks the box.
  Answers.Answer(ID::YES);
  EXPECT_EQ(rules.ConfirmPriorCheckout(focus), InputCheckOutOK);
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"确定用【 现金60银行卡40 】预结帐吗？"));
  EXPECT_TRUE(rules.cbPriorCheckout);
  EXPECT_FALSE(rules.chkIsRoomCheckout);
  // Cancelling takes back the mark that the prior checkout set. If it stayed, a later reader of
  // the flag would take a cancelled entry for a prior checkout.
  EXPECT_EQ(rules.Cancel(), InputCheckOutClose);
  EXPECT_FALSE(rules.cbPriorCheckout);
}

// The folder is new for this test and holds no OpenDoor.exe. The checkout must still succeed: a
// missing door program is no error and raises no box.
TEST_F(InputCheckOutTest, NoDoorProgramNoStart) {
  Amounts("100");
  TInputCheckOutRules rules(Bill.Bill());
  rules.FormCreate(QStringLiteral(u"现金"));
  rules.SetGatheringText(QStringLiteral("100"));
  TFocus focus;
  Answers.Answer(ID::YES);
  EXPECT_EQ(rules.ConfirmCheckOut(focus), InputCheckOutOK);
  EXPECT_TRUE(Started.isEmpty());
}

// The camera takes its snapshot once the shop is known, before the time
// check.
TEST_F(InputCheckOutTest, TimeShopAndDayEndGuards) {
  CameraKeys camera;
  Amounts("100");
  TInputCheckOutRules rules(Bill.Bill());
  rules.FormCreate(QStringLiteral(u"现金"));
  rules.SetGatheringText(QStringLiteral("100"));
  TClientDataSet* co = Bill.Bill().cdsCheckOut;
  TFocus focus;
  // One second in the future.
  co->Edit();
  co->FieldByName(QStringLiteral("F_DATETIME"))->SetAsDateTime(At("2024-05-01 12:00:01"));
  co->Post();
  Answers.Answer(ID::OK);
  // There is no tolerance: a single second ahead of the fixture's clock is refused. The rules
  // object is used again after each refusal, so one failed guard must not block the next attempt.
  EXPECT_EQ(rules.ConfirmCheckOut(focus), InputCheckOutNone);
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"结帐时间不允许比当前时间更晚!"));
  // No checkout shop.
  co->Edit();
  // An hour in the past satisfies the time check, so the two refusals that follow come from the
  // empty shop and from the business day, not from a late time.
  co->FieldByName(QStringLiteral("F_DATETIME"))->SetAsDateTime(At("2024-05-01 11:00:00"));
  co->Post();
  rules.ShopText.clear();
  Answers.Answer(ID::OK);
  EXPECT_EQ(rules.ConfirmCheckOut(focus), InputCheckOutNone);
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"结帐店号不允许为空!"));
  // With day reports in use a time outside an open business day is refused.
  rules.ShopText = QStringLiteral("001");
  ShopParameter.IsUseDayReport = true;
  Answers.Answer(ID::OK);
  EXPECT_EQ(rules.ConfirmCheckOut(focus), InputCheckOutNone);
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"结账时间不能在已日结时间范围,请确认结账时间是否正确!"));
  EXPECT_EQ(Answers.Calls().size(), 3u);
  // Three attempts, one snapshot. The first knows its shop and snaps before its time is refused,
  // the second stops at the empty shop, and the third adds no second picture.
  EXPECT_EQ(camera.Keys, QStringList{QStringLiteral("snap")});
}

// The discount is the percentage still to be paid, so a floor is the lowest figure an operator may
// enter: a floor of 100 allows no discount, and 90 is already too low.
TEST_F(InputCheckOutTest, DiscountFloorRefusesAndResets) {
  Amounts("100");
  TClientDataSet* co = Bill.Bill().cdsCheckOut;
  // No operator row: the floor is 100.
  {
    TInputCheckOutRules rules(Bill.Bill());
    rules.FormCreate(QStringLiteral(u"现金"));
    EXPECT_EQ(rules.RebateMax, Currency(100));
    EXPECT_FALSE(rules.Controls.RebateReadOnly);
    co->Edit();
    co->FieldByName(QStringLiteral("F_REBATE"))->SetAsCurrency(Currency(90));
    rules.AmountEditChanged(TInputCheckOutRules::TAmountEdit::Rebate);
    Answers.Answer(ID::OK);
    // A refusal returns false and writes the floor back, but IsChanged stays set because the bill
    // has not been recalculated at that figure yet. The accepted 85 further down returns true and
    // clears the flag.
    EXPECT_FALSE(rules.AmountEditExit(TInputCheckOutRules::TAmountEdit::Rebate));
    EXPECT_EQ(Answers.Last().text, QStringLiteral(u"更改的折扣超过权限,当前最低折扣权限为:100!"));
    EXPECT_EQ(co->FieldByName(QStringLiteral("F_REBATE"))->AsCurrency(), Currency(100));
    EXPECT_TRUE(rules.IsChanged);
    // Ends the edit begun in this block, so that the next rules object starts from a posted
    // record.
    co->Post();
  }
  // A floor of 80 admits 85; the bill is recalculated by the whole-bill discount.
  Bill.Row(Bill.Module().cdsUser(), {{"F_USERNAME", QStringLiteral("cashier")}, {"F_CHECKOUTREBATEMAX", Currency(80)}});
  // A second object is needed because the floor is read while the rules are set up; a row added
  // afterwards does not change RebateMax by itself.
  TInputCheckOutRules rules(Bill.Bill());
  rules.FormCreate(QStringLiteral(u"现金"));
  EXPECT_EQ(rules.RebateMax, Currency(80));
  co->Edit();
  co->FieldByName(QStringLiteral("F_REBATE"))->SetAsCurrency(Currency(85));
  rules.AmountEditChanged(TInputCheckOutRules::TAmountEdit::Rebate);
  EXPECT_TRUE(rules.AmountEditExit(TInputCheckOutRules::TAmountEdit::Rebate));
  EXPECT_FALSE(rules.IsChanged);
  EXPECT_EQ(Bill.CheckOutMoney("F_CONSUME"), Currency(100));
  EXPECT_EQ(rules.Due(), Currency(100) - Bill.CheckOutMoney("F_REBATEMONEY") - Bill.CheckOutMoney("F_ODDMENT"));
  EXPECT_EQ(Answers.Calls().size(), 1u);
  // A member's bill keeps its discount.
  co->Edit();
  // A client number on the checkout record is what makes it a member's bill. The discount is then
  // locked even for this operator, who holds every right, and the hint is shown.
  co->FieldByName(QStringLiteral("F_CLIENTID"))->SetAsString(QStringLiteral("M1"));
  co->Post();
  TInputCheckOutRules member(Bill.Bill());
  member.FormCreate(QStringLiteral(u"现金"));
  EXPECT_TRUE(member.Controls.RebateReadOnly);
  EXPECT_TRUE(member.Controls.RebateHint);
}

TEST_F(InputCheckOutTest, StoredValueConfirmsWithoutQuestionAndLocksTheSplit) {
  Bill.CheckOut("储值卡");
  Amounts("100");
  TInputCheckOutRules rules(Bill.Bill());
  rules.FormCreate(QStringLiteral(u"储值卡"));
  EXPECT_FALSE(rules.Controls.SplitButtonEnabled);
  EXPECT_FALSE(rules.Controls.GatheringEnabled);
  for (const TPayTypeRec& r : rules.PayTypeDict) EXPECT_FALSE(r.EditEnabled) << r.PayType.toStdString();
  TFocus focus;
  // No reply is queued, since paying from stored value asks nothing. The whole 100 goes into one
  // row, which is why splitting and typing an amount are disabled above.
  EXPECT_EQ(rules.ConfirmCheckOut(focus), InputCheckOutOK);
  EXPECT_TRUE(Answers.Calls().empty());
  EXPECT_EQ(PayRows(), QStringList{QStringLiteral(u"储值卡100")});
}

TEST_F(InputCheckOutTest, DispatchCleaningLeavesOnlyPriorCheckout) {
  ShopParameter.IsAutoDispatchCleanWorker = true;
  Amounts("100");
  TInputCheckOutRules rules(Bill.Bill());
  rules.FormCreate(QStringLiteral(u"现金"));
  EXPECT_TRUE(rules.Controls.OkEnabled);
  rules.SetDispatchCleanWorker(true);
  EXPECT_FALSE(rules.Controls.OkEnabled);
  // The first condition is lifted before the second is set, which shows that either one alone is
  // enough to disable 结账.
  rules.SetDispatchCleanWorker(false);
  rules.SetIsOnlyPriorCheckout(true);
  EXPECT_FALSE(rules.Controls.OkEnabled);
}

TEST_F(InputCheckOutTest, TwoWholeBillDiscountVouchersAreRefused) {
  // The voucher sum of 7 is there to be kept: a refused pair of discount vouchers must leave the
  // earlier F_TICKET as it was.
  Amounts("100", "0", "7");
  Bill.Ticket({"T1", 1, nullptr, "R1", "90"});
  Bill.Ticket({"T2", 1, nullptr, "R1", "80"});
  TInputCheckOutRules rules(Bill.Bill());
  rules.FormCreate(QStringLiteral(u"现金"));
  Answers.Answer(ID::OK);
  rules.ApplyTickets();
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"不能使用多个折扣券！"));
  EXPECT_EQ(Bill.CheckOutMoney("F_TICKET"), Currency(7));
  // Without the voucher window the button says so.
  Answers.Clear();
  Answers.Answer(ID::OK);
  rules.TicketClick();
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"该功能暂未开放!"));
}

TEST_F(InputCheckOutTest, ChangedTotalsMoveThePayTypeAmount) {
  Amounts("100");
  TInputCheckOutRules rules(Bill.Bill());
  rules.FormCreate(QStringLiteral(u"现金"));
  EXPECT_EQ(rules.FindPayType(QStringLiteral(u"现金"))->PayMoney, Currency(100));
  TClientDataSet* co = Bill.Bill().cdsCheckOut;
  co->Edit();
  co->FieldByName(QStringLiteral("F_ODDMENT"))->SetAsCurrency(Currency(3));
  co->Post();
  // Nothing is called on the rules between the post and this line. They follow the checkout record
  // themselves and move the amount of the pay type from 100 to 100 - 3 = 97, in the number and in
  // the text.
  EXPECT_EQ(rules.FindPayType(QStringLiteral(u"现金"))->PayMoney, Currency(97));
  EXPECT_EQ(rules.FindPayType(QStringLiteral(u"现金"))->EditText, QStringLiteral("97"));
}

// The window follows the checkout record: a change posted beside it (the
// customer's code, the mobile payment) shows at once.
TEST_F(InputCheckOutTest, TheWindowFollowsTheCheckoutRecord) {
  Amounts("120");
  TInputCheckOutRules rules(Bill.Bill());
  rules.FormCreate(QStringLiteral(u"现金"));
  TInputCheckOuTForm form(rules);
  TClientDataSet* co = Bill.Bill().cdsCheckOut;
  co->Edit();
  co->FieldByName(QStringLiteral("F_REMARK"))->SetAsString(QStringLiteral(u"移动支付单号:P1"));
  co->FieldByName(QStringLiteral("F_ODDMENT"))->SetAsCurrency(Currency(5));
  EXPECT_TRUE(form.dbeRemark->text().isEmpty()) << "an edit shows once posted";
  co->Post();
  EXPECT_EQ(form.dbeRemark->text(), QStringLiteral(u"移动支付单号:P1"));
  EXPECT_EQ(form.dbeOddment->text(), QStringLiteral("5"));
}

// A bill changed while its payment entry is open (a line more, a merged
// reception) shows there once the engine has totalled it, the pay type's
// amount with it; the window's own amount edit, once left, shows the
// recalculated bill.
TEST_F(InputCheckOutTest, AChangedBillShowsInTheOpenPaymentWindow) {
  // The totals come from the engine here and not from Amounts(), because the test adds a real line
  // and needs sums that follow from the lines.
  Bill.Bill().Calc().CalcCheckOut(true, false);
  TInputCheckOutRules rules(Bill.Bill());
  rules.FormCreate(QStringLiteral(u"现金"));
  TInputCheckOuTForm form(rules);
  EXPECT_EQ(form.dbeConsume->text(), QStringLiteral("100"));
  Bill.Line({"L2", "G1"});
  // The order matters: the lines are recalculated first, then the checkout is totalled from them.
  // With a second line of 100 the record, and so the open window, goes to 200.
  Bill.Recalc();
  Bill.Bill().Calc().CalcCheckOut(true, false);
  EXPECT_EQ(form.dbeConsume->text(), QStringLiteral("200"));
  EXPECT_EQ(form.DBText1->text(), QStringLiteral("200"));
  EXPECT_EQ(form.PayTypeEdits.at(QStringLiteral(u"现金"))->text(), QStringLiteral("200"));
  form.show();
  // Focus changes are delivered properly only in an active window, and leaving an amount field is
  // what sets off its recalculation.
  QApplication::setActiveWindow(&form);
  form.dbeOddment->setFocus();
  form.dbeOddment->selectAll();
  QTest::keyClicks(form.dbeOddment, QStringLiteral("5"));
  // Enter leaves the field, which applies the oddment: 200 - 5 = 195 in the total and in the cash
  // amount.
  QTest::keyClick(form.dbeOddment, Qt::Key_Return);
  EXPECT_EQ(form.DBText1->text(), QStringLiteral("195"));
  EXPECT_EQ(form.PayTypeEdits.at(QStringLiteral(u"现金"))->text(), QStringLiteral("195"));
  EXPECT_EQ(form.dbeOddment->text(), QStringLiteral("5"));
}

// A discount below the operator's floor is refused and set back to the
// floor; 结账 asks for the bill recalculated at the floor, also when the box
// was not edited again.
TEST_F(InputCheckOutTest, ARefusedDiscountIsChargedAtTheFloorItWasSetBackTo) {
  Amounts("100");
  Bill.Row(Bill.Module().cdsUser(), {{"F_USERNAME", QStringLiteral("cashier")}, {"F_CHECKOUTREBATEMAX", Currency(90)}});
  TInputCheckOutRules rules(Bill.Bill());
  rules.FormCreate(QStringLiteral(u"现金"));
  TInputCheckOuTForm form(rules);
  form.show();
  QApplication::setActiveWindow(&form);
  form.dbeRebate->setFocus();
  form.dbeRebate->selectAll();
  QTest::keyClicks(form.dbeRebate, QStringLiteral("80"));
  // Three replies in the order the boxes come: OK for the refused discount and NO for the
  // question, both within the first click, then NO for the question of the second click.
  Answers.Answer(ID::OK).Answer(ID::NO).Answer(ID::NO);
  // A real mouse click moves the focus to the button, so the discount box is left and checked
  // before the button acts. Calling click() would not move the focus and would skip that step.
  QTest::mouseClick(form.bbtnOK, Qt::LeftButton);  // leaves the box: refused
  ASSERT_EQ(Answers.Calls().size(), 2u);
  EXPECT_EQ(Answers.Calls().at(0).text, QStringLiteral(u"更改的折扣超过权限,当前最低折扣权限为:90!"));
  EXPECT_EQ(form.dbeRebate->text(), QStringLiteral("90"));
  EXPECT_EQ(Answers.Calls().at(1).text, QStringLiteral(u"确定用【 现金90 】结帐吗？"));
  // The floor of 90 is charged, not the typed 80: 10 off 100 leaves the 90 named in the question.
  EXPECT_EQ(Bill.CheckOutMoney("F_REBATEMONEY"), Currency(10));
  // The box left unedited and 结账 clicked again: the same bill.
  QTest::mouseClick(form.bbtnOK, Qt::LeftButton);
  EXPECT_EQ(Answers.Calls().at(2).text, QStringLiteral(u"确定用【 现金90 】结帐吗？"));
}

// Enter walks from the amount to 结账 through the fields the eight boxes
// choose, not through the boxes, and leaves the split panel closed.
TEST_F(InputCheckOutTest, EnterWalksTheChosenFieldsOnToTheCheckout) {
  Amounts("120");
  TInputCheckOutRules rules(Bill.Bill());
  rules.FormCreate(QStringLiteral(u"现金"));
  TInputCheckOuTForm form(rules);
  form.show();
  QApplication::setActiveWindow(&form);
  const QList<QWidget*> boxes{form.cbCheckOutType, form.cbRebate, form.cbOddment, form.cbTicket,
                              form.cbEffect,       form.cbOtherInfo, form.cbRemark, form.cbHandWorkID};
  // Presses Enter in whichever widget has the focus and notes where it lands, until 结账 is reached.
  // The limit of 20 steps ends the walk if the focus runs in a circle; the caller then finds the
  // button missing from the stops.
  auto walk = [&] {
    QList<QWidget*> stops;
    form.edtGathering->setFocus();
    for (int i = 0; i < 20 && QApplication::focusWidget() != form.bbtnOK; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      stops << QApplication::focusWidget();
    }
    return stops;
  };
  QList<QWidget*> stops = walk();
  ASSERT_TRUE(stops.contains(form.bbtnOK));
  for (QWidget* b : boxes) EXPECT_FALSE(stops.contains(b)) << b->objectName().toStdString();
  EXPECT_FALSE(stops.contains(form.dbeRemark));
  EXPECT_FALSE(form.pnlPayType->isVisible());
  // Ticking the box puts the remark field into the Enter order at once, without reopening the
  // window.
  form.cbRemark->click();
  stops = walk();
  EXPECT_TRUE(stops.contains(form.dbeRemark));
  EXPECT_TRUE(stops.contains(form.bbtnOK));
}

TEST_F(InputCheckOutTest, TheWindowTakesTheAmountAndShowsTheChange) {
  Amounts("120");
  // Print settings of the cashier window. They reach the payment entry through the pointer given
  // to the rules, so this object must live as long as the rules do.
  TCashFormState cash;
  cash.cbCheckOutPrint = true;
  cash.edtPrintPages = 2;
  TInputCheckOutRules rules(Bill.Bill(), &cash);
  rules.FormCreate(QStringLiteral(u"现金"));
  rules.chkIsRoomCheckoutVisible = true;
  TInputCheckOuTForm form(rules);
  form.show();
  EXPECT_EQ(form.windowTitle(), QStringLiteral(u"现金"));
  EXPECT_EQ(form.DBText1->text(), QStringLiteral("120"));
  EXPECT_TRUE(form.chkCheckOutPrint->isChecked());
  EXPECT_EQ(form.edtPrintPages->text(), QStringLiteral("2"));
  form.edtGathering->setFocus();
  form.edtGathering->selectAll();
  QTest::keyClicks(form.edtGathering, QStringLiteral("150"));
  EXPECT_EQ(form.lblChange->text(), QStringLiteral("30"));
  SaveScreenshot(&form, QStringLiteral("input_check_out_form"));

  form.bbtnCheckoutType->click();
  EXPECT_TRUE(form.pnlPayType->isVisible());
  EXPECT_FALSE(form.edtGathering->isEnabled());
  EXPECT_EQ(form.bbtnCheckoutType->text(), QStringLiteral("-"));
  QLineEdit* cashEdit = form.PayTypeEdits.at(QStringLiteral(u"现金"));
  QLineEdit* bankEdit = form.PayTypeEdits.at(QStringLiteral(u"银行卡"));
  EXPECT_EQ(cashEdit->objectName(), QStringLiteral("edtCash"));
  cashEdit->selectAll();
  QTest::keyClicks(cashEdit, QStringLiteral("100"));
  bankEdit->setFocus();
  bankEdit->selectAll();
  QTest::keyClicks(bankEdit, QStringLiteral("20"));
  // With the split open the received amount is filled from the parts: 100 + 20 = 120, which leaves
  // no change.
  EXPECT_EQ(form.edtGathering->text(), QStringLiteral("120"));
  EXPECT_EQ(form.lblChange->text(), QStringLiteral("0"));
  SaveScreenshot(&form, QStringLiteral("input_check_out_form_split"));

  Answers.Answer(ID::YES);
  form.bbtnOK->click();
  // The form was shown with show(), not run modally, so the outcome is read from result() after
  // the click.
  EXPECT_EQ(form.result(), InputCheckOutOK);
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"确定用【 现金100银行卡20 】结帐吗？"));
  EXPECT_EQ(PayRows(), (QStringList{QStringLiteral(u"现金100"), QStringLiteral(u"银行卡20")}));
}

// A checkout begun on the room board has the cashier window hidden, its
// detail grid never laid out: the payment entry still opens on the screen.
TEST_F(InputCheckOutTest, ThePaymentEntryOpensOnTheScreenWhenTheCashierWindowIsHidden) {
  Amounts("120");
  TInputCheckOutRules rules(Bill.Bill());
  rules.FormCreate(QStringLiteral(u"现金"));
  QWidget cash;
  cash.resize(1024, 768);
  auto* grid = new QWidget(&cash);
  // The size a child widget has before any layout has run. Placing the payment entry by this grid
  // must not push it off the screen.
  grid->setGeometry(0, 0, 100, 30);
  QRect shown;
  // Must be queued before the modal call below, which does not return until the form closes. The
  // timer fires inside the modal loop, takes the frame and rejects the form.
  QTimer::singleShot(0, [&] {
    if (auto* form = qobject_cast<TInputCheckOuTForm*>(QApplication::activeModalWidget())) {
      shown = form->frameGeometry();
      form->reject();
    }
  });
  ShowInputCheckOutForm(rules, &cash, grid);
  // The rectangle starts out invalid, so this fails if the timer did not find the payment entry as
  // the modal window.
  ASSERT_TRUE(shown.isValid());
  const QRect screen = cash.screen()->availableGeometry();
  EXPECT_TRUE(screen.contains(shown)) << shown.x() << "," << shown.y() << " in " << screen.width() << "x" << screen.height();
}

// The amount fields take amounts: a letter is refused with its reason, and
// so is a minus sign in the received amount and the split amounts, which
// cannot be below 0; the oddment may be. Nothing refused reaches the change.
TEST_F(InputCheckOutTest, MoneyFieldsTakeAmountsAndSaySoOtherwise) {
  Amounts("120");
  TInputCheckOutRules rules(Bill.Bill());
  rules.FormCreate(QStringLiteral(u"现金"));
  TInputCheckOuTForm form(rules);
  form.show();
  const QString bad = QStringLiteral(u"金额错误！请重新输入"), negative = QStringLiteral(u"金额不能小于0，请重新输入！");
  struct TCase {
    QLineEdit* edit;
    Qt::Key key;
    QString message;  // empty: taken
  };
  auto type = [&](QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
  };
  // Presses one key at the very start of the field, where a minus sign would count as a sign. A
  // refused key must raise exactly one box and leave the text alone; an accepted one must raise
  // none and appear in front of the old text.
  auto check = [&](const TCase& c) {
    SCOPED_TRACE(c.edit->objectName().toStdString() + " " + std::to_string(c.key));
    const QString before = c.edit->text();
    const int boxes = int(Answers.Calls().size());
    if (!c.message.isEmpty()) Answers.Answer(ID::OK);
    c.edit->setFocus();
    c.edit->setCursorPosition(0);
    QTest::keyClick(c.edit, c.key);
    if (c.message.isEmpty()) {
      EXPECT_EQ(int(Answers.Calls().size()), boxes);
      EXPECT_EQ(c.edit->text(), u'-' + before);
    } else {
      ASSERT_EQ(int(Answers.Calls().size()), boxes + 1);
      EXPECT_EQ(Answers.Last().text, c.message);
      EXPECT_EQ(c.edit->text(), before);
    }
  };
  type(form.edtGathering, QStringLiteral("150"));
  ASSERT_EQ(form.lblChange->text(), QStringLiteral("30"));
  for (const TCase& c : {TCase{form.edtGathering, Qt::Key_A, bad}, TCase{form.edtGathering, Qt::Key_Minus, negative},
                         TCase{form.dbeOddment, Qt::Key_X, bad}, TCase{form.dbeOddment, Qt::Key_Minus, QString()}})
    check(c);
  EXPECT_EQ(form.lblChange->text(), QStringLiteral("30"));
  form.bbtnCheckoutType->click();
  QLineEdit* cashEdit = form.PayTypeEdits.at(QStringLiteral(u"现金"));
  for (const TCase& c : {TCase{cashEdit, Qt::Key_A, bad}, TCase{cashEdit, Qt::Key_Minus, negative}}) check(c);
  EXPECT_EQ(rules.FindPayType(QStringLiteral(u"现金"))->PayMoney, Currency(120));
}

}  // namespace

namespace {

TEST_F(InputCheckOutTest, F4AndF5AskForTemporaryGrants) {
  Amounts("100");
  // Has to come before the rules are created, as FormCreate reads the rights and sets the
  // read-only flags from them.
  WithoutRights();
  TInputCheckOutRules rules(Bill.Bill());
  rules.FormCreate(QStringLiteral(u"现金"));
  EXPECT_TRUE(rules.Controls.RebateReadOnly);
  EXPECT_TRUE(rules.Controls.OddmentReadOnly);
  EXPECT_TRUE(rules.Controls.OddmentHint);
  // Grants switched off: the refusal, nothing unlocked.
  Answers.Answer(ID::OK);
  EXPECT_FALSE(rules.UnlockRebate());
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"对不起,您没有权限执行操作!"));
  ShopParameter.IsTempAccredit = true;
  QStringList asked;
  // The discount floor becomes the granting operator's; a grant that names
  // nobody keeps the operator's own.
  Bill.Row(Bill.Module().cdsUser(), {{"F_USERNAME", QStringLiteral("cashier")}, {"F_CHECKOUTREBATEMAX", Currency(90)}});
  Bill.Row(Bill.Module().cdsUser(), {{"F_USERNAME", QStringLiteral("boss")}, {"F_CHECKOUTREBATEMAX", Currency(70)}});
  // Set by hand because the operator rows were added after FormCreate had already fixed the floor.
  rules.RebateMax = Currency(90);
  QString granter;
  // The replacement grants everything and notes each request. It refers to local variables of this
  // test, so the service is emptied before they go out of scope. With granter still empty the
  // floor stays at 90; once it names boss, that row's 70 applies.
  ModuleRegistry().Refill<TTempAccreditService>().Grant = [&](int aRight, const QString& aForm,
                                                              const QString& aSummary, QString& oGrantedUser) {
    asked << QStringLiteral("%1 %2 %3").arg(aRight).arg(aForm, aSummary);
    oGrantedUser = granter;
    return true;
  };
  EXPECT_TRUE(rules.UnlockRebate());
  EXPECT_EQ(rules.RebateMax, Currency(90));
  granter = QStringLiteral("boss");
  EXPECT_TRUE(rules.UnlockRebate());
  EXPECT_EQ(rules.RebateMax, Currency(70));
  EXPECT_FALSE(rules.Controls.RebateReadOnly);
  EXPECT_FALSE(rules.Controls.RebateHint);
  EXPECT_TRUE(rules.UnlockOddment());
  EXPECT_FALSE(rules.Controls.OddmentReadOnly);
  // Three requests for four attempts: the first unlock was refused while temporary grants were
  // switched off and never reached the service. The two discount requests ask for right 228, the
  // oddment for 194.
  EXPECT_EQ(asked, (QStringList{QStringLiteral(u"228 结帐信息 接待单号:R1"), QStringLiteral(u"228 结帐信息 接待单号:R1"),
                                QStringLiteral(u"194 结帐信息 接待单号:R1")}));
  ModuleRegistry().Empty<TTempAccreditService>();
  SetTempLoginUserName(QString());
}

TEST_F(InputCheckOutTest, FitsTheDesignScreenWithAndWithoutTheSplit) {
  Amounts("120");
  TInputCheckOutRules rules(Bill.Bill());
  rules.FormCreate(QStringLiteral(u"现金"));
  TInputCheckOuTForm form(rules);
  form.adjustSize();
  QStringList unfit = FitProblems(&form, false);
  EXPECT_TRUE(unfit.isEmpty()) << unfit.join(u'\n').toStdString();
  // Opening the split adds the pay type panel, so the window is sized and measured a second time.
  // The readability check after it then covers the split fields too.
  form.bbtnCheckoutType->click();
  form.adjustSize();
  unfit = FitProblems(&form, false);
  EXPECT_TRUE(unfit.isEmpty()) << unfit.join(u'\n').toStdString();
  const QStringList unreadable = UnreadableColumnsAndDates(&form);
  EXPECT_TRUE(unreadable.isEmpty()) << unreadable.join(u'\n').toStdString();
}

TEST_F(InputCheckOutTest, F4AndF5UnlockFromEveryField) {
  // A list box opens its own list on F4: the window sees the key first.
  Amounts("100");
  WithoutRights();
  ShopParameter.IsTempAccredit = true;
  ModuleRegistry().Refill<TTempAccreditService>().Grant = [](int, const QString&, const QString&, QString&) {
    return true;
  };
  TInputCheckOutRules rules(Bill.Bill());
  rules.FormCreate(QStringLiteral(u"现金"));
  TInputCheckOuTForm form(rules);
  form.show();
  ASSERT_TRUE(form.dbeRebate->isReadOnly());
  ASSERT_TRUE(form.dbeOddment->isReadOnly());
  form.dblcehEffect->setFocus();
  // The key goes to the list box, not to the form, so the test passes only if the form handles F4
  // before the box opens its list. F4 unlocks the discount; F5, sent from the amount field below,
  // unlocks the oddment.
  QTest::keyClick(form.dblcehEffect, Qt::Key_F4);
  EXPECT_FALSE(form.dbeRebate->isReadOnly());
  form.edtGathering->setFocus();
  QTest::keyClick(form.edtGathering, Qt::Key_F5);
  EXPECT_FALSE(form.dbeOddment->isReadOnly());
  ModuleRegistry().Empty<TTempAccreditService>();
  SetTempLoginUserName(QString());
}

}  // namespace

namespace {

TEST_F(InputCheckOutTest, ShownModallyTheCancelButtonClosesWithClose) {
  Amounts("100");
  TInputCheckOutRules rules(Bill.Bill());
  rules.FormCreate(QStringLiteral(u"现金"));
  // Queued first, since the modal call blocks: the timer runs inside its loop and presses the
  // cancel button there.
  QTimer::singleShot(0, [] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    modal->findChild<QPushButton*>(QStringLiteral("bbtnReturn"))->click();
  });
  // Neither a cashier window nor a grid is given, so the form also has to open without anything to
  // place itself by. Its cancel button ends it with the close code, not with a confirmed checkout.
  EXPECT_EQ(ShowInputCheckOutForm(rules, nullptr, nullptr), InputCheckOutClose);
  EXPECT_FALSE(rules.cbPriorCheckout);
  // The check boxes were kept for the workstation.
  EXPECT_TRUE(QFile::exists(QDir(FDir.path()).filePath(QStringLiteral("GridIni/InputCheckOutForm.ini"))));
}

}  // namespace
