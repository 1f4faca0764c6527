// A member's recharge paid in the dialog "多种充值方式": split over the pay
// types, or by one mobile payment through the shop's pay gateway or the
// payment aggregator (their test peers) with the journal row saved on the
// in-process server; a waiting order settled before a new attempt.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/system_parameter.h"
#include "online/forms/payment_form.h"
#include "pay/orders/pay_amount.h"
#include "pay/orders/shouqianba_api.h"
#include "pay/orders/wexo_pay_rule.h"
#include "pay/recharge_payment.h"
#include "pay/shouqianba_terminal.h"
#include "platform/client_data_set.h"
#include "platform/ini_file.h"
#include "serverlink/cds_dssm.h"
#include "tests/online/payment_peers.h"
#include "tests/online/qstring_print.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/free_port.h"
#include "tests/support/proxy_suite.h"
#include "tests/support/screenshot.h"
#include "tests/support/shouqianba_peer.h"
#include "tests/support/wexo_pay_peer.h"
#include "tests/support/window_fit.h"

namespace {

class RechargePayment : public ProxyServerSuite {
 protected:
  void SetUp() override {
    FSaved = ShopParameter;
    FModule = std::make_unique<TCdsDSSM>();
    CdsDSSM = FModule.get();
    CurrentShopID = QStringLiteral("001");
    LoginUserName = QStringLiteral("admin");
    FServer->Server().Database().Exec(QStringLiteral("DELETE FROM T_MICROPAY"));
    FRequest.ClientCardID = QStringLiteral("M0001");
    FRequest.SupplementMoney = QStringLiteral("100");
    FRequest.MicroPayID = &FPayID;
    FRequest.SupplementPay = &FPay;
    TIniFile(WexoAppPath() + QStringLiteral("System.ini")).EraseSection(QStringLiteral("WexoPay"));
  }
  void TearDown() override {
    CdsDSSM = nullptr;
    FModule.reset();
    ShopParameter = FSaved;
  }
  void UseAggregator() { UseAggregatorPeer(FAggregator, FServer->Server().Database()); }
  void UseGateway() { UseGatewayPeer(FGateway); }
  static QString Journal(const QString& id, const char* field) {
    return FServer->Server()
        .Database()
        .Scalar(QStringLiteral("SELECT %1 FROM T_MICROPAY WHERE F_ID = '%2'").arg(QString::fromLatin1(field), id))
        .toString();
  }
  static int Journals() {
    return FServer->Server().Database().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_MICROPAY")).toInt();
  }
  QString Order() { return CdsDSSM->cdsMicroPay()->FieldByName(QStringLiteral("F_RECEIVEID"))->AsString(); }

  // A scanned code paid at once, then a QR code polled, replaced while it
  // waits and paid: each payment one journal row on the server.
  void AggregatorRoad() {
    UseAggregator();
    TDialogAnswerer boxes;
    {
      TRechargePayment pay(FRequest);
      EXPECT_FALSE(pay.UseWexoPay());
      pay.ScanPayCode(3, QStringLiteral("2880001"));
      ASSERT_TRUE(pay.Paid());
      EXPECT_EQ(Journal(FPayID, "F_CarrierOperator"), QStringLiteral("ShouQianBa"));
      EXPECT_EQ(Journal(FPayID, "F_STATE"), QStringLiteral(u"支付成功"));
      EXPECT_EQ(Journal(FPayID, "F_PAYTYPE"), QStringLiteral(u"扫描枪"));
      EXPECT_FALSE(Journal(FPayID, "F_BUYORDERID").isEmpty());
      EXPECT_TRUE(Journal(FPayID, "F_RECEIVEID").startsWith(QStringLiteral("001-M0001_")));
      TRechargePaymentAnswer answer;
      ASSERT_TRUE(pay.Confirm(answer));
      EXPECT_EQ(answer.PayType, QStringLiteral(u"微信支付"));
      ASSERT_EQ(FPay.RecordCount(), 1);
    }
    // A QR code: polled, then a retry while it waits cancels it at the
    // aggregator, and the second one is paid.
    TRechargePayment pay(FRequest);
    pay.CreateQRCode(1);
    ASSERT_TRUE(pay.Polling()) << pay.StateText().toStdString();
    EXPECT_FALSE(pay.QRCode().isNull());
    const QString first = FAggregator.LastClientSn();
    pay.PollTick();
    EXPECT_FALSE(pay.Paid());
    pay.CreateQRCode(2);
    EXPECT_EQ(FAggregator.OrderStatus(first), QStringLiteral("CANCELED"));
    const QString second = FAggregator.LastClientSn();
    ASSERT_NE(second, first);
    FAggregator.Pay(second);
    pay.PollTick();
    ASSERT_TRUE(pay.Paid());
    EXPECT_EQ(Journal(FPayID, "F_PAYCOMPANY"), QStringLiteral("WECHAT"));
    EXPECT_EQ(Journals(), 2);
    EXPECT_EQ(FAggregator.BadSignatures(), 0);
  }

  TShopWorkerQueueParameter FSaved;
  std::unique_ptr<TCdsDSSM> FModule;
  TRechargePaymentRequest FRequest;
  QString FPayID;
  TClientDataSet FPay;
  TShouQianBaPeer FAggregator{QStringLiteral("vendor-1"), QStringLiteral("vkey-1"), QStringLiteral("code-1")};
  TWexoPayPeer FGateway;
};

// The same server on PostgreSQL.
using RechargePaymentPostgres = PostgresSuite<RechargePayment>;

}  // namespace

TEST(RechargePaymentOrder, ShopMemberAndTheMoment) {
  EXPECT_EQ(TRechargePayment::OrderNumber(QStringLiteral("001"), QStringLiteral("M0001"),
                                          QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5, 6))),
            QStringLiteral("001-M0001_250102030405006"));
}

TEST_F(RechargePayment, ASplitHandsOverItsRowsAndSummary) {
  TDialogAnswerer boxes;
  TRechargePayment pay(FRequest);
  EXPECT_TRUE(pay.CashChanged(QStringLiteral("60")));
  EXPECT_EQ(pay.BankText, QStringLiteral("40"));
  boxes.Answer(ID::OK);
  EXPECT_FALSE(pay.CashChanged(QStringLiteral("120")));
  EXPECT_EQ(boxes.Texts().last(), QStringLiteral(u"您输入的金额大于应收金额，请检查！"));
  pay.CashChanged(QStringLiteral("60"));
  pay.BankText = QStringLiteral("30");
  TRechargePaymentAnswer answer;
  boxes.Answer(ID::OK);
  EXPECT_FALSE(pay.Confirm(answer));
  EXPECT_EQ(boxes.Texts().last(), QStringLiteral(u"您输入的总金额与应收金额不符合，请检查！"));
  pay.BankText = QStringLiteral("40");
  ASSERT_TRUE(pay.Confirm(answer));
  EXPECT_FALSE(answer.Mobile);
  EXPECT_EQ(answer.MorePayment, QStringLiteral(u"现金60银行卡40"));
  EXPECT_EQ(answer.CashPayType, QStringLiteral("60"));
  EXPECT_EQ(FPay.RecordCount(), 2);
  // An amount due of "0" does nothing; "0.00" hands over an empty summary.
  FRequest.SupplementMoney = QStringLiteral("0");
  EXPECT_FALSE(TRechargePayment(FRequest).Confirm(answer));
  FRequest.SupplementMoney = QStringLiteral("0.00");
  TRechargePayment zero(FRequest);
  zero.CashText = zero.BankText = QStringLiteral("0");
  ASSERT_TRUE(zero.Confirm(answer));
  EXPECT_TRUE(answer.MorePayment.isEmpty());
}

TEST_F(RechargePayment, AggregatorScannedCodeAndAnExpiringThenPaidQrCode) { AggregatorRoad(); }

TEST_F(RechargePaymentPostgres, AggregatorScannedCodeAndAnExpiringThenPaidQrCode) { AggregatorRoad(); }

// With the aggregator out of reach the cashier is told why and nothing is
// recorded as paid.
TEST_F(RechargePayment, AnUnreachableAggregatorIsToldAndNothingIsPaid) {
  UseAggregator();
  TShouQianBaApi::SetApiBase(QStringLiteral("http://127.0.0.1:%1").arg(FreePort()));
  TDialogAnswerer boxes;
  TRechargePayment pay(FRequest);
  boxes.Answer(ID::OK);
  pay.ScanPayCode(4, QStringLiteral("2880001"));
  EXPECT_EQ(boxes.Texts().last(), PayEmptyReplyText());
  boxes.Answer(ID::OK);
  pay.CreateQRCode(2);
  EXPECT_EQ(boxes.Texts().last(), QStringLiteral(u"申请预支付失败:") + PayEmptyReplyText());
  EXPECT_EQ(pay.StateText(), QStringLiteral(u"申请预支付失败"));
  EXPECT_FALSE(pay.Paid());
  EXPECT_TRUE(FPayID.isEmpty());
  EXPECT_EQ(Journals(), 0);
}

TEST_F(RechargePayment, GatewayWaitingCodeAndAPaidOrderFoundByTheRetry) {
  UseGateway();
  TDialogAnswerer boxes;
  FGateway.SetPendingPrefix(QStringLiteral("P"));
  TRechargePayment pay(FRequest);
  ASSERT_TRUE(pay.UseWexoPay());
  pay.ScanPayCode(4, QStringLiteral("P-1"));
  EXPECT_EQ(pay.StateText(), QStringLiteral(u"等待客人确认支付..."));
  pay.PollTick();
  EXPECT_FALSE(pay.Paid());
  // The guest confirms just as the cashier tries another code: the waiting
  // order is the payment, recorded once.
  FGateway.Pay(Order());
  pay.ScanPayCode(3, QStringLiteral("2880009"));
  ASSERT_TRUE(pay.Paid());
  EXPECT_EQ(Journals(), 1);
  EXPECT_EQ(Journal(FPayID, "F_CarrierOperator"), QStringLiteral("WEXO"));
  EXPECT_EQ(Journal(FPayID, "F_PAYCOMPANY"), QStringLiteral("WECHAT"));
  EXPECT_EQ(FGateway.BadSignatures(), 0);
}

TEST_F(RechargePayment, TheDialogKeepsAPaidRechargeUntilOK) {
  UseAggregator();
  TDialogAnswerer boxes;
  TPaymentForm form(FRequest);
  form.show();
  EXPECT_EQ(form.windowTitle(), QStringLiteral(u"多种充值方式"));
  form.edtCash->setText(QStringLiteral("60"));
  emit form.edtCash->textEdited(QStringLiteral("60"));
  EXPECT_EQ(form.edtBank->text(), QStringLiteral("40"));
  form.ChoosePayMode(1);
  EXPECT_EQ(form.lblState->text(), QStringLiteral(u"请用手机刷码"));
  EXPECT_EQ(FitProblems(&form, false), QStringList());
  SaveScreenshot(&form, QStringLiteral("recharge_payment"));
  FAggregator.Pay(FAggregator.LastClientSn());
  form.tmrGetPayStateTimer();
  ASSERT_TRUE(form.Rules().Paid());
  EXPECT_FALSE(form.gbPayType->isEnabled());
  boxes.Answer(ID::OK);
  form.reject();
  EXPECT_EQ(boxes.Texts().last(), QStringLiteral(u"客人已经支付成功，必须买单或者预结帐!"));
  EXPECT_TRUE(form.isVisible());
  form.btnOK->click();
  EXPECT_EQ(form.result(), int(QDialog::Accepted));
  EXPECT_TRUE(form.Answer().Mobile);
  EXPECT_EQ(form.Answer().PayType, QStringLiteral(u"支付宝支付"));
}

// Closing the dialog while a QR code waits: the order is cancelled at the
// aggregator, so that the guest cannot pay it unrecorded; one the guest has
// paid meanwhile is taken, and only OK closes the dialog then.
TEST_F(RechargePayment, ClosingWhileAnOrderWaitsSettlesIt) {
  UseAggregator();
  TDialogAnswerer boxes;
  {
    TPaymentForm form(FRequest);
    form.show();
    form.ChoosePayMode(2);
    ASSERT_TRUE(form.Rules().Polling());
    const QString order = FAggregator.LastClientSn();
    form.reject();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(FAggregator.OrderStatus(order), QStringLiteral("CANCELED"));
    EXPECT_EQ(Journals(), 0);
  }
  TPaymentForm form(FRequest);
  form.show();
  form.ChoosePayMode(1);
  FAggregator.Pay(FAggregator.LastClientSn());
  boxes.Answer(ID::OK);
  form.reject();
  EXPECT_EQ(boxes.Texts().last(), QStringLiteral(u"客人已经支付成功，必须买单或者预结帐!"));
  EXPECT_TRUE(form.isVisible());
  ASSERT_TRUE(form.Rules().Paid());
  EXPECT_EQ(Journal(FPayID, "F_STATE"), QStringLiteral(u"支付成功"));
  form.btnOKClick();
  EXPECT_EQ(form.result(), int(QDialog::Accepted));
  EXPECT_EQ(form.Answer().PayType, QStringLiteral(u"支付宝支付"));
}
