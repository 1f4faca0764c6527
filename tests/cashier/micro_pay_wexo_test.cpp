// A bill paid through the shop's pay gateway (its test peer) on the
// in-process server: scanned codes paid at once or after the guest's
// confirmation, QR orders polled, the pay record saved and the bill marked
// paid; a retry while an order waits (paid: completed with it; otherwise
// cancelled at the gateway); pending orders kept per reception across a
// restart; and the window.
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include "checkout/cashier_common.h"
#include "cashier/client_cash_form.h"
#include "checkout/input_check_out_rules.h"
#include "cashier/micro_pay_bill_panel.h"
#include "checkout/micro_pay_aggregator.h"
#include "checkout/micro_pay_wexo.h"
#include "checkout/bill_session.h"
#include "checkout/client_cash_screen.h"
#include "foundation/module_registry.h"
#include "pay/orders/pay_amount.h"
#include "pay/orders/shouqianba_api.h"
#include "pay/shouqianba_terminal.h"
#include "cashier/micro_pay_wexo_form.h"
#include "checkout/checkout_rows.h"
#include "pay/orders/wexo_pay_rule.h"
#include "platform/ini_file.h"
#include "platform/message_box_host.h"
#include "foundation/app_path.h"
#include "tests/cashier/micro_pay_bill.h"
#include "tests/reception/reception_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/free_port.h"
#include "tests/support/screenshot.h"
#include "tests/support/shouqianba_peer.h"
#include "tests/support/wexo_pay_peer.h"
#include "tests/support/window_fit.h"

namespace {

// Keeps the scenarios that run on both databases in member functions of the fixtures, and one
// TEST_F per database calls them. MicroPayWexo prepares the gateway peer, the workstation's key
// and a bill; MicroPayAggregator builds on it, switches that gateway off and points the
// aggregator's API at a peer of its own. A scenario requests or scans a code, lets the peer mark
// the order paid and polls by hand, so no timer has to fire. Results are read from the session's
// datasets, the T_MICROPAY table and the peer's own view of the order.
QString PayField(TClientDataSet* ds, const char* name) { return checkout::Str(ds, QString::fromLatin1(name)); }

class MicroPayWexo : public TReceptionTest {
 protected:
  // The order matters: the base brings up the database, the peer must know terminal T9 before the
  // check-in, and the address, terminal number and key must be set before a payment uses them.
  void SetUp() override {
    TReceptionTest::SetUp();
    FPeer.AddTerminal(QStringLiteral("T9"), QStringLiteral("act-9"));
    // Each test's gateway issues its own key: the workstation checks in afresh.
    TIniFile(WexoAppPath() + QStringLiteral("System.ini")).EraseSection(QStringLiteral("WexoPay"));
    // The address is stored in the form Encry gives, and the rule below takes it in that same
    // form.
    ShopParameter.WexoPayBaseURI = TWexoPayRule::Encry(FPeer.BaseUrl());
    TWexoPayRule::WexoPayCheckIsUse(QStringLiteral("1"));
    TWexoPayRule::WexoPayTerminalSn(QStringLiteral("T9"));
    TWexoPayRule::WexoPayTerminalKey(QStringLiteral("act-9"));
    TWexoPayRule rule(QStringLiteral("T9"), QStringLiteral("act-9"), ShopParameter.WexoPayBaseURI);
    // A fatal failure in SetUp makes the test framework skip the test body, so no scenario runs
    // without a check-in.
    ASSERT_TRUE(rule.TerminalCheckin(QStringLiteral("linux")));
    Bill(QStringLiteral("R-A"));
    // Journals() counts every WEXO row in the table, so rows of earlier tests have to go.
    Sql(QStringLiteral("DELETE FROM T_MICROPAY WHERE F_CarrierOperator = 'WEXO'"));
  }
  // The saved bill on the cashier: its reception and a checkout of 123.45.
  void Bill(const QString& id) { MicroPayTestBill(id); }
  // The order number of the current payment row. It starts with the reception id and an
  // underscore, as in R-A_, and changes with each new order, so comparing two values shows whether
  // a new one was made.
  QString Order() { return PayField(CdsDSSM->cdsMicroPay(), "F_RECEIVEID"); }
  // Reads one column of the saved record from the database and not from a dataset in memory, so it
  // shows what was really stored.
  QString Journal(const QString& id, const char* field) {
    return One(QStringLiteral("SELECT %1 FROM T_MICROPAY WHERE F_ID = '%2'").arg(QString::fromLatin1(field), id));
  }
  void ExpectPaid(const QString& payId, const QString& type) { ExpectPaidBy(payId, type, QStringLiteral("WEXO")); }
  // Looks for the same payment in three places: type and remark on the checkout, a single pay row,
  // and the stored record. The sum is fixed at 123.45, so it suits only a bill whose oddment is
  // still 10. A failed ASSERT here leaves this helper alone; the calling scenario goes on.
  void ExpectPaidBy(const QString& payId, const QString& type, const QString& carrier) {
    TClientDataSet* c = FBill.cdsCheckOut;
    EXPECT_EQ(PayField(c, "F_TYPE"), type);
    // The payment number is added after the remark the bill already had, which must survive.
    EXPECT_EQ(PayField(c, "F_REMARK"), QStringLiteral(u"备注 移动支付单号:") + payId);
    TClientDataSet* pay = FBill.cdsCheckOutPay;
    ASSERT_EQ(pay->RecordCount(), 1);
    EXPECT_EQ(PayField(pay, "F_TYPE"), type);
    EXPECT_EQ(checkout::Money(pay, QStringLiteral("F_GATHERING")), Currency::parse(QStringLiteral("123.45")));
    EXPECT_EQ(Journal(payId, "F_STATE"), QStringLiteral(u"支付成功"));
    EXPECT_EQ(Journal(payId, "F_CarrierOperator"), carrier);
    EXPECT_FALSE(Journal(payId, "F_SHOUQIANBAID").isEmpty());
  }
  int Journals() { return One(QStringLiteral("SELECT COUNT(*) FROM T_MICROPAY WHERE F_CarrierOperator = 'WEXO'")).toInt(); }

  TWexoPayPeer FPeer;
  // The payment classes and windows get its address and put the id of the saved payment there. It
  // stays empty while nothing is paid.
  QString FPayID;
  // Walked on SQLite and on PostgreSQL.
  void ScannedCodesPaidAtOnceOrAfterTheGuestConfirms();
  void ARetryCompletesWithAPaidWaitingOrderOrCancelsIt();
  void TheWindowKeepsAPaidBillUntilItIsCheckedOut();
  void ClosingTheWindowCancelsTheWaitingOrder();
  void PendingOrdersAreKeptPerReceptionAcrossARestart();
};
using MicroPayWexoOnPostgres = BoardOnPostgres<MicroPayWexo>;

}  // namespace

TEST(MicroPayWexoFen, HalvesGoToTheEvenFen) {
  // Half a fen goes to the even neighbour: 0.005 yuan is 0.5 fen and gives 0, 0.015 is 1.5 fen and
  // gives 2. Anything above half goes up, so 0.0051, or 0.51 fen, gives 1. An empty text counts as
  // 0.
  for (auto [yuan, fen] : {std::pair{"123.45", "12345"}, {"0.005", "0"}, {"0.015", "2"}, {"0.0051", "1"}, {"", "0"}})
    EXPECT_EQ(TMicroPayWexo::FenText(QString::fromLatin1(yuan)), QString::fromLatin1(fen)) << yuan;
}

void MicroPayWexo::ScannedCodesPaidAtOnceOrAfterTheGuestConfirms() {
  TDialogAnswerer answers;
  {
    TMicroPayWexo pay(FBill, &FPayID);
    pay.ScanPayCode(3, QStringLiteral("2880001"));
    ASSERT_TRUE(pay.Paid()) << pay.StateText().toStdString();
    EXPECT_EQ(pay.StateText(), QStringLiteral(u"保存支付信息成功"));
    EXPECT_FALSE(FPayID.isEmpty());
    ExpectPaid(FPayID, QStringLiteral(u"支付宝支付"));
    EXPECT_EQ(Journal(FPayID, "F_PAYCOMPANY"), QStringLiteral("ALIPAY"));
    EXPECT_EQ(Journal(FPayID, "F_PAYTYPE"), QStringLiteral(u"扫描枪"));
    EXPECT_TRUE(Journal(FPayID, "F_RECEIVEID").startsWith(QStringLiteral("R-A_")));
    answers.Answer(ID::OK);
    // A second code on a paid object is turned away with a message. The single journal row counted
    // below shows that it was not booked.
    pay.ScanPayCode(3, QStringLiteral("2880002"));
    EXPECT_EQ(answers.Texts().last(), QStringLiteral(u"已经支付成功,请勿再申请支付！"));
  }
  EXPECT_EQ(Journals(), 1);
  Bill(QStringLiteral("R-B"));
  // Codes that start with P now wait for the guest, so P-1 stays open until the peer is told to
  // pay it.
  FPeer.SetPendingPrefix(QStringLiteral("P"));
  TMicroPayWexo pay(FBill, &FPayID);
  pay.ScanPayCode(4, QStringLiteral("P-1"));
  EXPECT_EQ(pay.StateText(), QStringLiteral(u"等待客人确认支付..."));
  EXPECT_FALSE(pay.Paid());
  // A poll before the guest has confirmed must change nothing; the same call completes the bill
  // once the peer reports the payment.
  pay.PollTick();
  EXPECT_FALSE(pay.Paid());
  FPeer.Pay(Order());
  pay.PollTick();
  ASSERT_TRUE(pay.Paid());
  ExpectPaid(FPayID, QStringLiteral(u"微信支付"));
  EXPECT_EQ(Journals(), 2);
  EXPECT_EQ(FPeer.BadSignatures(), 0);
  EXPECT_EQ(answers.Pending(), 0u);
}
TEST_F(MicroPayWexo, ScannedCodesPaidAtOnceOrAfterTheGuestConfirms) { ScannedCodesPaidAtOnceOrAfterTheGuestConfirms(); }
TEST_F(MicroPayWexoOnPostgres, ScannedCodesPaidAtOnceOrAfterTheGuestConfirms) { ScannedCodesPaidAtOnceOrAfterTheGuestConfirms(); }

void MicroPayWexo::ARetryCompletesWithAPaidWaitingOrderOrCancelsIt() {
  TDialogAnswerer answers;
  TMicroPayWexo pay(FBill, &FPayID);
  pay.CreatePrecreateOrder(1);
  EXPECT_EQ(pay.StateText(), QStringLiteral(u"请用手机刷码"));
  EXPECT_FALSE(pay.QRCode().isNull());
  const QString first = Order();
  // The order is on disk as soon as its code is shown, so a restart at this point does not lose
  // it.
  EXPECT_TRUE(QFile::exists(TMicroPayWexo::PendingFile(QStringLiteral("R-A"))));
  // Not paid: cancelled at the gateway before the new code.
  pay.CreatePrecreateOrder(2);
  EXPECT_EQ(FPeer.OrderStatus(first), QStringLiteral("PAY_CANCELED"));
  const QString second = Order();
  EXPECT_NE(second, first);
  EXPECT_EQ(FPeer.OrderStatus(second), QStringLiteral("CREATED"));
  // The guest pays the shown code just before the cashier tries again: the
  // bill is completed with it, once, and no new order is made.
  FPeer.Pay(second);
  pay.ScanPayCode(3, QStringLiteral("2880003"));
  ASSERT_TRUE(pay.Paid());
  // The scanned code is not used: the order number is unchanged, and the type below is the 微信支付 of
  // the waiting order, not the 支付宝支付 that mode 3 gives on this gateway.
  EXPECT_EQ(Order(), second);
  ExpectPaid(FPayID, QStringLiteral(u"微信支付"));
  // Only the paid order is recorded; the cancelled first one leaves no row.
  EXPECT_EQ(Journals(), 1);
  EXPECT_FALSE(QFile::exists(TMicroPayWexo::PendingFile(QStringLiteral("R-A"))));
  EXPECT_EQ(FPeer.BadSignatures(), 0);
}
TEST_F(MicroPayWexo, ARetryCompletesWithAPaidWaitingOrderOrCancelsIt) { ARetryCompletesWithAPaidWaitingOrderOrCancelsIt(); }
TEST_F(MicroPayWexoOnPostgres, ARetryCompletesWithAPaidWaitingOrderOrCancelsIt) { ARetryCompletesWithAPaidWaitingOrderOrCancelsIt(); }

void MicroPayWexo::PendingOrdersAreKeptPerReceptionAcrossARestart() {
  TDialogAnswerer answers;
  QString orderA, orderB;
  {
    TMicroPayWexo pay(FBill, &FPayID);
    pay.CreatePrecreateOrder(1);
    // Read before the next bill makes its order, because cdsMicroPay holds the current payment
    // only.
    orderA = Order();
  }
  Bill(QStringLiteral("R-B"));
  {
    TMicroPayWexo pay(FBill, &FPayID);
    pay.CreatePrecreateOrder(2);
    orderB = Order();
  }
  const QString fileA = TMicroPayWexo::PendingFile(QStringLiteral("R-A"));
  const QString fileB = TMicroPayWexo::PendingFile(QStringLiteral("R-B"));
  ASSERT_TRUE(QFile::exists(fileA));
  ASSERT_TRUE(QFile::exists(fileB));
  // The guest of bill A pays while no window is open.
  FPeer.Pay(orderA);
  Bill(QStringLiteral("R-A"));
  // The dataset still holds bill B's order. Closing it makes sure that the restored order comes
  // from A's file.
  CdsDSSM->cdsMicroPay()->Close();
  {
    TMicroPayWexo pay(FBill, &FPayID);
    ASSERT_TRUE(pay.RestorePendingMicroPay());
    EXPECT_EQ(pay.StateText(), QStringLiteral(u"恢复上次接待单数据,查询支付结果..."));
    EXPECT_EQ(Order(), orderA);
    // Restoring only brings the order back; it takes a poll to learn that the guest has paid
    // meanwhile.
    pay.PollTick();
    ASSERT_TRUE(pay.Paid());
    ExpectPaid(FPayID, QStringLiteral(u"支付宝支付"));
  }
  EXPECT_FALSE(QFile::exists(fileA));
  // Finishing bill A must leave the waiting order of bill B alone.
  ASSERT_TRUE(QFile::exists(fileB));
  // Bill B's order is its own; cancelled at the gateway it ends the poll
  // and the file.
  Bill(QStringLiteral("R-B"));
  {
    TMicroPayWexo pay(FBill, &FPayID);
    ASSERT_TRUE(pay.RestorePendingMicroPay());
    EXPECT_EQ(Order(), orderB);
    TWexoPayRule rule(QStringLiteral("T9"), QString(), ShopParameter.WexoPayBaseURI);
    rule.TerminalSn = QStringLiteral("T9");
    // The cancel uses the key that the check-in in SetUp stored, not the activation key act-9.
    rule.PayKey = TWexoPayRule::WexoPayPayKey();
    // Cancelled through a separate rule object, so pay can learn of it only from its next poll.
    ASSERT_TRUE(rule.cancel(orderB, QStringLiteral("op")).isSuccess);
    pay.PollTick();
    EXPECT_FALSE(pay.Paid());
    EXPECT_FALSE(pay.Polling());
    EXPECT_EQ(pay.StateText(), QStringLiteral(u"支付取消...请重新发起支付..."));
  }
  EXPECT_FALSE(QFile::exists(fileB));
  // An order of an earlier day is neither used nor removed.
  {
    TMicroPayWexo pay(FBill, &FPayID);
    pay.CreatePrecreateOrder(1);
  }
  TClientDataSet old;
  old.LoadFromFile(fileB);
  old.Edit();
  // Only the part after the underscore changes. The reception is still R-B and matches the open
  // bill, so the day alone makes the order unfit.
  old.FieldByName(QStringLiteral("F_RECEIVEID"))->SetAsString(QStringLiteral("R-B_000101120000000"));
  old.Post();
  old.SaveToFile(fileB);
  TMicroPayWexo pay(FBill, &FPayID);
  EXPECT_FALSE(pay.RestorePendingMicroPay());
  EXPECT_TRUE(QFile::exists(fileB));
}
TEST_F(MicroPayWexo, PendingOrdersAreKeptPerReceptionAcrossARestart) { PendingOrdersAreKeptPerReceptionAcrossARestart(); }
TEST_F(MicroPayWexoOnPostgres, PendingOrdersAreKeptPerReceptionAcrossARestart) { PendingOrdersAreKeptPerReceptionAcrossARestart(); }

void MicroPayWexo::TheWindowKeepsAPaidBillUntilItIsCheckedOut() {
  TDialogAnswerer answers;
  TInputCheckOutRules bill(FBill);
  // The window works on this rules object, so the bill is set up before the window is built.
  bill.FormCreate(cashier::Cash);
  TMicroPayWexoForm form(bill, &FPayID);
  form.show();
  EXPECT_EQ(form.windowTitle(), QStringLiteral(u"岚舟 移动支付 请使用手机刷旁边的二维码支付"));
  EXPECT_EQ(form.pnlBill->lblGathering->text(), QStringLiteral("123.45"));
  EXPECT_EQ(form.pnlBill->dbeOddment->text(), QStringLiteral("10"));
  form.ChoosePayMode(2);
  EXPECT_EQ(form.lblState->text(), QStringLiteral(u"请用手机刷码"));
  // The gateway gives the code's text; the window draws it.
  EXPECT_FALSE(form.imgMember->pixmap().isNull());
  EXPECT_EQ(FitProblems(&form, false), QStringList());
  SaveScreenshot(&form, QStringLiteral("micro_pay_wexo"));
  // The timer's handler is called directly. The order is not paid yet, so OK has to stay disabled
  // after this poll.
  form.tmrGetPayStateTimer();
  EXPECT_FALSE(form.bbtnOK->isEnabled());
  FPeer.Pay(Order());
  form.tmrGetPayStateTimer();
  EXPECT_TRUE(form.bbtnOK->isEnabled());
  // Once paid, the bill is locked: it cannot be cancelled, and the oddment turns read-only so that
  // the due amount stays equal to the amount paid.
  EXPECT_FALSE(form.bbtnCancel->isEnabled());
  EXPECT_FALSE(form.pnlBill->dbeRemark->isEnabled());
  EXPECT_TRUE(form.pnlBill->dbeOddment->isReadOnly());
  answers.Answer(ID::OK);
  form.ChoosePayMode(1);
  EXPECT_EQ(answers.Texts().last(), QStringLiteral(u"已经支付成功,请勿再申请支付！"));
  answers.Answer(ID::OK);
  // Closing a paid window is refused, so the guest's money cannot be left without a checkout.
  form.reject();
  EXPECT_EQ(answers.Texts().last(), QStringLiteral(u"客人已经支付成功，必须买单或者预结帐!"));
  EXPECT_TRUE(form.isVisible());
  // 安排清洁 after payment leaves only the prior checkout.
  form.pnlBill->cbDispatchCleanWorker->setChecked(true);
  EXPECT_FALSE(form.bbtnOK->isEnabled());
  form.pnlBill->cbDispatchCleanWorker->setChecked(false);
  form.bbtnOK->click();
  EXPECT_EQ(form.result(), int(QDialog::Accepted));
  // OK is the ordinary checkout. The prior one sets this flag through its own button.
  EXPECT_FALSE(bill.cbPriorCheckout);
  ExpectPaid(FPayID, QStringLiteral(u"微信支付"));
  EXPECT_EQ(answers.Pending(), 0u);
}
TEST_F(MicroPayWexo, TheWindowKeepsAPaidBillUntilItIsCheckedOut) { TheWindowKeepsAPaidBillUntilItIsCheckedOut(); }
TEST_F(MicroPayWexoOnPostgres, TheWindowKeepsAPaidBillUntilItIsCheckedOut) { TheWindowKeepsAPaidBillUntilItIsCheckedOut(); }

// The open window shows the bill as it changes beside it, and the payment
// its own poll took: the carrier's remark on the checkout record.
TEST_F(MicroPayWexo, TheOpenWindowShowsTheBillAsItChanges) {
  TInputCheckOutRules bill(FBill);
  bill.FormCreate(cashier::Cash);
  TMicroPayWexoForm form(bill, &FPayID);
  form.show();
  form.ChoosePayMode(1);
  TClientDataSet* c = FBill.cdsCheckOut;
  // The change is made on the dataset and not in the window, so the panel has to follow the
  // record. No events are processed before the check, so it must do so at once.
  c->Edit();
  c->FieldByName(QStringLiteral("F_HANDWORKID"))->SetAsString(QStringLiteral("H7"));
  c->Post();
  EXPECT_EQ(form.pnlBill->dbeHandWorkId->text(), QStringLiteral("H7"));
  FPeer.Pay(Order());
  form.tmrGetPayStateTimer();
  ASSERT_FALSE(FPayID.isEmpty());
  // The poll writes the remark to the checkout record, and the editor shows it without being
  // refreshed by the test.
  EXPECT_EQ(form.pnlBill->dbeRemark->text(), QStringLiteral(u"备注 移动支付单号:") + FPayID);
  EXPECT_TRUE(form.bbtnOK->isEnabled());
  EXPECT_FALSE(form.bbtnCancel->isEnabled());
}

TEST_F(MicroPayWexo, AChangedDueAmountMakesANewCodeAndTheBillGuardsHold) {
  TDialogAnswerer answers;
  TInputCheckOutRules bill(FBill);
  bill.FormCreate(cashier::Cash);
  TMicroPayWexoForm form(bill, &FPayID);
  form.show();
  form.ChoosePayMode(1);
  const QString first = Order();
  TClientDataSet* c = FBill.cdsCheckOut;
  // Posts a new oddment as an edit beside the window would, which changes the due amount: 133.45
  // less 20 leaves 113.45.
  auto oddment = [&](int yuan) {
    c->Edit();
    c->FieldByName(QStringLiteral("F_ODDMENT"))->SetAsCurrency(Currency(yuan));
    c->Post();
  };
  // The new code comes after the change returned, for the new amount; the
  // old order is cancelled at the gateway.
  oddment(20);
  // Posting alone does not replace the order. The work is put off to the event loop, which
  // processEvents runs on the next line.
  EXPECT_EQ(Order(), first);
  QCoreApplication::processEvents();
  const QString second = Order();
  ASSERT_NE(second, first);
  EXPECT_EQ(PayField(CdsDSSM->cdsMicroPay(), "F_MONEY"), QStringLiteral("113.45"));
  EXPECT_EQ(FPeer.OrderStatus(first), QStringLiteral("PAY_CANCELED"));
  // Back to the amount of the shown code: no new one.
  oddment(20);
  // The edit posts the same 20 again, so even after the events have run the order must be the one
  // already shown.
  QCoreApplication::processEvents();
  EXPECT_EQ(Order(), second);
  // A checkout time in the future is refused once paid.
  FPeer.Pay(second);
  form.tmrGetPayStateTimer();
  ASSERT_TRUE(form.bbtnOK->isEnabled());
  c->Edit();
  // One hour ahead, and it stays so for the rest of the test.
  c->FieldByName(QStringLiteral("F_DATETIME"))->SetAsDateTime(TDateTime::Now().IncSecond(3600));
  c->Post();
  answers.Answer(ID::OK);
  form.bbtnOKClick();
  EXPECT_EQ(answers.Texts().last(), QStringLiteral(u"结帐时间不允许比当前时间更晚!"));
  EXPECT_TRUE(form.isVisible());
  // The prior checkout closes the window although the time is still in the future; only OK refuses
  // that.
  form.bbtnPriorCheckoutClick();
  EXPECT_EQ(form.result(), int(QDialog::Accepted));
  EXPECT_TRUE(bill.cbPriorCheckout);
  EXPECT_FALSE(bill.chkIsRoomCheckout);
  EXPECT_EQ(answers.Pending(), 0u);
}

// Closing the window while a code waits cancels the order at the gateway,
// so that the guest cannot pay it unrecorded, and forgets the kept order.
void MicroPayWexo::ClosingTheWindowCancelsTheWaitingOrder() {
  TDialogAnswerer answers;
  TInputCheckOutRules bill(FBill);
  bill.FormCreate(cashier::Cash);
  TMicroPayWexoForm form(bill, &FPayID);
  form.show();
  form.ChoosePayMode(2);
  const QString order = Order();
  // Agrees to the question that closing raises while an order waits.
  answers.Answer(ID::YES);
  form.reject();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(FPeer.OrderStatus(order), QStringLiteral("PAY_CANCELED"));
  EXPECT_FALSE(QFile::exists(TMicroPayWexo::PendingFile(QStringLiteral("R-A"))));
  // An order cancelled before payment leaves neither a record nor a payment id.
  EXPECT_EQ(Journals(), 0);
  EXPECT_TRUE(FPayID.isEmpty());
  EXPECT_EQ(answers.Pending(), 0u);
}
TEST_F(MicroPayWexo, ClosingTheWindowCancelsTheWaitingOrder) { ClosingTheWindowCancelsTheWaitingOrder(); }
TEST_F(MicroPayWexoOnPostgres, ClosingTheWindowCancelsTheWaitingOrder) { ClosingTheWindowCancelsTheWaitingOrder(); }

namespace {

// The same bill paid through the payment aggregator.
class MicroPayAggregator : public MicroPayWexo {
 protected:
  // The base has already checked in at the other gateway and made the bill, so that gateway is
  // switched off here before the aggregator is set up.
  void SetUp() override {
    MicroPayWexo::SetUp();
    TWexoPayRule::WexoPayCheckIsUse(QStringLiteral("0"));
    ShopParameter.ShouQianBaVendor_sn = QStringLiteral("vendor-1");
    ShopParameter.ShouQianBaVendor_key = QStringLiteral("vkey-1");
    ShopParameter.ShouQianBaCode = QStringLiteral("code-1");
    // The address is shared by all API calls of the process, and the start-up below already needs
    // it, so it is set first.
    TShouQianBaApi::SetApiBase(FAggregator.BaseUrl());
    for (const char* t : {"T_SHOUQIANBACOMPUTERLIST", "T_SHOUQIANBA_TERMINAL", "T_SHOUQIANBACOMPUTERCHECKIN"})
      Sql(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
    // Aggregated() counts every row of this carrier, so each test has to start from none.
    Sql(QStringLiteral("DELETE FROM T_MICROPAY WHERE F_CarrierOperator = 'ShouQianBa'"));
    // Provides the workstation's terminal. The terminal tables are emptied first, so that nothing
    // registered with an earlier test's peer is found again.
    RunShouQianBaStartUp(QStringLiteral("001"), QStringLiteral("CPU-9"));
    ASSERT_FALSE(ShouQianBaTerminalSn.isEmpty());
  }
  int Aggregated() {
    return One(QStringLiteral("SELECT COUNT(*) FROM T_MICROPAY WHERE F_CarrierOperator = 'ShouQianBa'")).toInt();
  }
  // These three values must match the ones SetUp puts in ShopParameter, or the terminal start-up
  // has no partner.
  TShouQianBaPeer FAggregator{QStringLiteral("vendor-1"), QStringLiteral("vkey-1"), QStringLiteral("code-1")};
  // Walked on SQLite and on PostgreSQL.
  void ScannedCodeQrCodeAndARetryWhileAnOrderWaits();
  void ClosingTheWindowWhileAnOrderWaitsSettlesIt();
  void AnUnreachableAggregatorIsToldAndNothingIsPaid();
  void TheWindowShowsTheCodeOnTheSecondScreenAndChecksOut();
};
using MicroPayAggregatorOnPostgres = BoardOnPostgres<MicroPayAggregator>;

}  // namespace

void MicroPayAggregator::ScannedCodeQrCodeAndARetryWhileAnOrderWaits() {
  TDialogAnswerer answers;
  {
    TMicroPayAggregator pay(FBill, &FPayID);
    pay.ScanPayCode(3, QStringLiteral("2880001"));
    ASSERT_TRUE(pay.Paid()) << pay.StateText().toStdString();
    // Mode 3 is booked as 微信支付 here but as 支付宝支付 on the other gateway, so the type does not follow
    // from the mode number alone.
    ExpectPaidBy(FPayID, QStringLiteral(u"微信支付"), QStringLiteral("ShouQianBa"));
    EXPECT_FALSE(Journal(FPayID, "F_BUYORDERID").isEmpty());
    // The amount is sent in fen and as text: 123.45 yuan becomes "12345".
    EXPECT_EQ(FAggregator.LastBody(QStringLiteral("/upay/v2/pay")).value("total_amount").toString(),
              QStringLiteral("12345"));
  }
  Bill(QStringLiteral("R-B"));
  TMicroPayAggregator pay(FBill, &FPayID);
  pay.CreatePrecreateOrder(1);
  ASSERT_TRUE(pay.Polling()) << pay.StateText().toStdString();
  // This carrier's code arrives as a picture file under a known folder, and the test checks that
  // the file is there.
  EXPECT_TRUE(pay.QRCodeFile().startsWith(TMicroPayAggregator::QRCodeFolder()));
  EXPECT_TRUE(QFile::exists(pay.QRCodeFile()));
  // Must be read now, since the next order replaces the peer's last number.
  const QString first = FAggregator.LastClientSn();
  pay.PollTick();
  EXPECT_FALSE(pay.Paid());
  // Not paid: cancelled at the aggregator before the new code.
  pay.CreatePrecreateOrder(2);
  EXPECT_EQ(FAggregator.OrderStatus(first), QStringLiteral("CANCELED"));
  const QString second = FAggregator.LastClientSn();
  // The guest pays the shown code as the cashier scans another: recorded once.
  FAggregator.Pay(second);
  pay.ScanPayCode(4, QStringLiteral("2880002"));
  ASSERT_TRUE(pay.Paid());
  ExpectPaidBy(FPayID, QStringLiteral(u"微信支付"), QStringLiteral("ShouQianBa"));
  // One record for bill R-A and one for R-B. The order cancelled in between adds none.
  EXPECT_EQ(Aggregated(), 2);
  EXPECT_EQ(FAggregator.BadSignatures(), 0);
}
TEST_F(MicroPayAggregator, ScannedCodeQrCodeAndARetryWhileAnOrderWaits) { ScannedCodeQrCodeAndARetryWhileAnOrderWaits(); }
TEST_F(MicroPayAggregatorOnPostgres, ScannedCodeQrCodeAndARetryWhileAnOrderWaits) { ScannedCodeQrCodeAndARetryWhileAnOrderWaits(); }

void MicroPayAggregator::TheWindowShowsTheCodeOnTheSecondScreenAndChecksOut() {
  TDialogAnswerer answers;
  // The real second screen: the code shows there while the window polls.
  TClientCashForm screen(FBill);
  screen.show();
  // Registered before the payment window opens, so the code has a screen to go to. The reference
  // is to a local object and must be withdrawn before that object ends.
  ModuleRegistry().Refill<TClientCashScreenWindow>().Current = [&] { return &screen; };
  TInputCheckOutRules bill(FBill);
  bill.FormCreate(cashier::Cash);
  {
    TMicroPayForm form(bill, &FPayID);
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral(u"移动支付 请使用手机刷旁边的二维码支付"));
    form.ChoosePayMode(2);
    EXPECT_EQ(form.lblState->text(), QStringLiteral(u"请用手机刷码"));
    // The code has to reach the guest's screen as part of choosing the mode, with no poll in
    // between.
    EXPECT_TRUE(screen.pnlWeiXin->isVisible());
    EXPECT_FALSE(screen.imgWeiXinQRCode->pixmap().isNull());
    EXPECT_EQ(FitProblems(&form, false), QStringList());
    SaveScreenshot(&form, QStringLiteral("micro_pay_aggregator"));
    form.tmrGetPayStateTimer();  // not paid yet: the code stays
    EXPECT_TRUE(screen.pnlWeiXin->isVisible());
    FAggregator.Pay(FAggregator.LastClientSn());
    form.tmrGetPayStateTimer();
    ASSERT_TRUE(form.bbtnOK->isEnabled());
    form.bbtnOK->click();
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
  }
  ExpectPaidBy(FPayID, QStringLiteral(u"微信支付"), QStringLiteral("ShouQianBa"));
  // The payment window is already gone, and the screen object is about to be destroyed, so the
  // registry must let go of it here.
  ModuleRegistry().Empty<TClientCashScreenWindow>();
}
TEST_F(MicroPayAggregator, TheWindowShowsTheCodeOnTheSecondScreenAndChecksOut) { TheWindowShowsTheCodeOnTheSecondScreenAndChecksOut(); }
TEST_F(MicroPayAggregatorOnPostgres, TheWindowShowsTheCodeOnTheSecondScreenAndChecksOut) { TheWindowShowsTheCodeOnTheSecondScreenAndChecksOut(); }

// Closing the window while a code waits: the order is cancelled at the
// aggregator; one the guest has paid meanwhile is taken, and only checkout
// closes the window then.
void MicroPayAggregator::ClosingTheWindowWhileAnOrderWaitsSettlesIt() {
  TDialogAnswerer answers;
  TInputCheckOutRules bill(FBill);
  bill.FormCreate(cashier::Cash);
  {
    TMicroPayForm form(bill, &FPayID);
    form.show();
    form.ChoosePayMode(2);
    // Without a waiting order the closing question would not be tested at all, so the scenario
    // stops here if none is polling.
    ASSERT_TRUE(form.Rules().Polling());
    const QString order = FAggregator.LastClientSn();
    answers.Answer(ID::YES);
    form.reject();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(FAggregator.OrderStatus(order), QStringLiteral("CANCELED"));
    EXPECT_EQ(Aggregated(), 0);
  }
  TMicroPayForm form(bill, &FPayID);
  form.show();
  form.ChoosePayMode(1);
  // The window has not polled since, so it can find out about the payment only while it is being
  // closed.
  FAggregator.Pay(FAggregator.LastClientSn());
  // Two boxes follow each other: YES to the closing question, then OK to the message that a paid
  // bill must be checked out.
  answers.Answer(ID::YES).Answer(ID::OK);
  form.reject();
  EXPECT_EQ(answers.Texts().last(), QStringLiteral(u"客人已经支付成功，必须买单或者预结帐!"));
  EXPECT_TRUE(form.isVisible());
  ASSERT_TRUE(form.Rules().Paid());
  EXPECT_TRUE(form.bbtnOK->isEnabled());
  EXPECT_FALSE(form.bbtnCancel->isEnabled());
  ExpectPaidBy(FPayID, QStringLiteral(u"支付宝支付"), QStringLiteral("ShouQianBa"));
  form.bbtnOK->click();
  EXPECT_EQ(form.result(), int(QDialog::Accepted));
  // Two orders were made, but only the paid one is recorded.
  EXPECT_EQ(Aggregated(), 1);
  EXPECT_EQ(answers.Pending(), 0u);
}
TEST_F(MicroPayAggregator, ClosingTheWindowWhileAnOrderWaitsSettlesIt) { ClosingTheWindowWhileAnOrderWaitsSettlesIt(); }
TEST_F(MicroPayAggregatorOnPostgres, ClosingTheWindowWhileAnOrderWaitsSettlesIt) { ClosingTheWindowWhileAnOrderWaitsSettlesIt(); }

// The aggregator out of reach: the cashier is told why, nothing is booked
// as paid, and a waiting order that cannot be cancelled keeps the window
// until the aggregator answers again.
void MicroPayAggregator::AnUnreachableAggregatorIsToldAndNothingIsPaid() {
  TDialogAnswerer answers;
  TInputCheckOutRules bill(FBill);
  bill.FormCreate(cashier::Cash);
  const QString reachable = FAggregator.BaseUrl();
  // A local port that nothing is expected to listen on, so requests get no reply.
  const QString away = QStringLiteral("http://127.0.0.1:%1").arg(FreePort());
  TMicroPayForm form(bill, &FPayID);
  form.show();
  TShouQianBaApi::SetApiBase(away);
  answers.Answer(ID::OK);
  form.ChoosePayMode(2);
  // The message joins the failed step with the text for an empty reply, so the cashier learns the
  // cause, while the label shows the step alone.
  EXPECT_EQ(answers.Texts().last(), QStringLiteral(u"申请预支付失败:") + PayEmptyReplyText());
  EXPECT_EQ(form.lblState->text(), QStringLiteral(u"申请预支付失败"));
  TShouQianBaApi::SetApiBase(reachable);
  // This order is made while the aggregator answers; the address is then switched away so that
  // only the cancel fails.
  form.ChoosePayMode(1);
  const QString order = FAggregator.LastClientSn();
  TShouQianBaApi::SetApiBase(away);
  // YES agrees to cancel the order and OK closes the message that the cancel failed.
  answers.Answer(ID::YES).Answer(ID::OK);
  form.reject();
  EXPECT_EQ(answers.Texts().last(),
            QStringLiteral(u"上一笔支付订单未能撤销,请稍后重试：") + u'\n' + PayEmptyReplyText());
  // The guest could still pay the waiting order, so the window has to stay open until its fate is
  // known.
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(form.Rules().Paid());
  EXPECT_FALSE(form.bbtnOK->isEnabled());
  // The checkout record must not carry a payment number, as no payment was taken.
  EXPECT_FALSE(PayField(FBill.cdsCheckOut, "F_REMARK").contains(QStringLiteral(u"移动支付单号")));
  EXPECT_TRUE(FPayID.isEmpty());
  EXPECT_EQ(Aggregated(), 0);
  TShouQianBaApi::SetApiBase(reachable);
  // The same attempt again: with the aggregator back, the cancel goes through, and the window
  // closes with no second message.
  answers.Answer(ID::YES);
  form.reject();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(FAggregator.OrderStatus(order), QStringLiteral("CANCELED"));
  EXPECT_EQ(answers.Pending(), 0u);
}
TEST_F(MicroPayAggregator, AnUnreachableAggregatorIsToldAndNothingIsPaid) { AnUnreachableAggregatorIsToldAndNothingIsPaid(); }
TEST_F(MicroPayAggregatorOnPostgres, AnUnreachableAggregatorIsToldAndNothingIsPaid) { AnUnreachableAggregatorIsToldAndNothingIsPaid(); }
