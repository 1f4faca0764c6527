// The shop's pay gateway client against its test peer over real sockets:
// the signature (sorted names, empty members left out), the check-in's key
// life (activation key, issued key bound to the workstation, the day's
// wait, refusals, 405 and empty replies, no key in the log), payments by
// scanned code (paid, IN_PROGRESS then polled), pre-created QR orders,
// query, cancel, refund, the journal row brought up to date, and an
// e-coupon written off once.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/app_path.h"
#include "foundation/wexo_system.h"
#include "foundation/app_info.h"
#include "pay/orders/wexo_pay_rule.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/wexo_pay_peer.h"

namespace {

class WexoPayRuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FKeptPath = WexoAppPath();
    SetWexoAppPath(FFolder.path());
    FPeer.AddTerminal(QStringLiteral("T9"), QStringLiteral("act-9"));
  }
  void TearDown() override { SetWexoAppPath(FKeptPath); }
  // A workstation's client as the payment windows make it, checked in.
  TWexoPayRule CheckedIn() {
    TWexoPayRule rule(QStringLiteral("T9"), QStringLiteral("act-9"), TWexoPayRule::Encry(FPeer.BaseUrl()));
    EXPECT_TRUE(rule.TerminalCheckin(QStringLiteral("linux")));
    rule.PayKey = TWexoPayRule::WexoPayPayKey();
    rule.TerminalSn = rule.TerminalSn.isEmpty() ? QStringLiteral("T9") : rule.TerminalSn;
    return rule;
  }
  QString Log() const {
    QString all;
    for (const QString& f : QDir(FFolder.path() + QStringLiteral("/LocalData")).entryList({QStringLiteral("WexoPay_*.Log")})) {
      QFile file(FFolder.path() + QStringLiteral("/LocalData/") + f);
      if (file.open(QIODevice::ReadOnly)) all += QString::fromUtf8(file.readAll());
    }
    return all;
  }

  QTemporaryDir FFolder;
  QString FKeptPath;
  TWexoPayPeer FPeer;
  TDialogAnswerer FAnswers;
};

}  // namespace

TEST(WexoPaySignature, SortedWithoutCaseAndEmptyMembersLeftOut) {
  EXPECT_EQ(TWexoPayRule::SignText({{QStringLiteral("client_order_sn"), QStringLiteral("A1")},
                                    {QStringLiteral("operator"), QStringLiteral("op")},
                                    {QStringLiteral("terminal_sn"), QStringLiteral("T9")}},
                                   QStringLiteral("K")),
            QStringLiteral("client_order_sn=A1&operator=op&terminal_sn=T9&key=K"));
  EXPECT_EQ(TWexoPayRule::SignText({{QStringLiteral("subject"), QStringLiteral("s")},
                                    {QStringLiteral("sub_payway"), QStringLiteral("2")},
                                    {QStringLiteral("client_refund_sn"), QStringLiteral("R")},
                                    {QStringLiteral("Client_order_sn"), QStringLiteral("A")}},
                                   QStringLiteral("K")),
            QStringLiteral("Client_order_sn=A&client_refund_sn=R&sub_payway=2&subject=s&key=K"));
  EXPECT_EQ(TWexoPayRule::Sign({}, QStringLiteral("K")), QString());
  const QString sign = TWexoPayRule::Sign({{QStringLiteral("a"), QStringLiteral("1")}}, QStringLiteral("K"));
  EXPECT_EQ(sign, TWexoPayPeer::SignOf(QJsonObject{{"a", "1"}}, QStringLiteral("K")));
  EXPECT_EQ(sign.size(), 32);
  EXPECT_EQ(sign, sign.toUpper());
}

TEST_F(WexoPayRuleTest, CheckInKeyLife) {
  // Refused with a wrong activation key: nothing stored.
  {
    TWexoPayRule wrong(QStringLiteral("T9"), QStringLiteral("nope"), TWexoPayRule::Encry(FPeer.BaseUrl()));
    FAnswers.Answer(ID::OK);
    EXPECT_FALSE(wrong.TerminalCheckin(QStringLiteral("linux")));
    EXPECT_EQ(FAnswers.Texts().last(), QStringLiteral(u"岚舟支付签到失败:签名错误"));
    EXPECT_TRUE(TWexoPayRule::WexoPayPayKey().isEmpty());
  }
  // The first check-in is signed with the activation key; the issued key is
  // stored bound to the workstation and due again in 23 hours.
  TWexoPayRule rule(QStringLiteral("T9"), QStringLiteral("act-9"), TWexoPayRule::Encry(FPeer.BaseUrl()));
  EXPECT_EQ(rule.DeiverNumber, TWexoSystem::GetSerialNumber());
  ASSERT_TRUE(rule.TerminalCheckin(QStringLiteral("linux")));
  const QString issued = FPeer.TerminalKey(QStringLiteral("T9"));
  EXPECT_EQ(rule.TerminalKey, issued);
  EXPECT_EQ(rule.TerminalSn, QStringLiteral("T9"));
  EXPECT_EQ(TWexoPayRule::WexoPayPayKey(), issued);
  const QString stored = TIniFile(WexoAppPath() + QStringLiteral("System.ini"))
                             .ReadString(QStringLiteral("WexoPay"), QStringLiteral("PayKey"), QString());
  EXPECT_FALSE(stored.isEmpty());
  EXPECT_FALSE(stored.contains(issued));
  const QDateTime due = QDateTime::fromString(TWexoPayRule::WexoPayKeyTime(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  EXPECT_NEAR(QDateTime::currentDateTime().secsTo(due), 23 * 3600, 60);
  // Not due: nothing is sent.
  const auto sent = FPeer.Peer().Requests().size();
  EXPECT_TRUE(rule.TerminalCheckin(QStringLiteral("linux")));
  EXPECT_EQ(FPeer.Peer().Requests().size(), sent);
  // Due: signed with the issued key, which is renewed.
  TWexoPayRule::WexoPayKeyTime(QStringLiteral("2020-01-01 00:00:00"));
  ASSERT_TRUE(rule.TerminalCheckin(QStringLiteral("linux")));
  EXPECT_EQ(FPeer.CheckIns(), 2);
  EXPECT_NE(FPeer.TerminalKey(QStringLiteral("T9")), issued);
  EXPECT_EQ(FPeer.BadSignatures(), 1);
  // The log has the requests and replies, no key.
  const QString log = Log();
  EXPECT_TRUE(log.contains(QStringLiteral(u"签到数据:"))) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral(u"签到返回数据:")));
  for (const QString& key : {issued, FPeer.TerminalKey(QStringLiteral("T9")), QStringLiteral("act-9")})
    EXPECT_FALSE(log.contains(key)) << key.toStdString();
  // 405 page and empty reply: told, keys kept.
  const QString key = TWexoPayRule::WexoPayPayKey();
  const struct {
    TWebPeer::Script script;
    QString text;
  } faults[] = {
      {{405, std::string("<html><center><h1>405 Not Allowed</h1></center></html>")},
       QStringLiteral(u"405 Not Allowed! 服务器可能离家出走了,请联系岚舟把它找回来!")},
      {{std::nullopt, std::nullopt, TWebPeer::Fault::EmptyBody}, QStringLiteral(u"返回数据为空,服务器可能处理升级状态,请稍后重试.")},
  };
  for (const auto& f : faults) {
    TWexoPayRule::WexoPayKeyTime(QStringLiteral("2020-01-01 00:00:00"));
    FPeer.Peer().SetScript("/api/terminal/checkin", f.script);
    FAnswers.Answer(ID::OK);
    EXPECT_FALSE(rule.TerminalCheckin(QStringLiteral("linux")));
    EXPECT_EQ(FAnswers.Texts().last(), f.text);
    EXPECT_EQ(TWexoPayRule::WexoPayPayKey(), key);
    FPeer.Peer().ClearScripts();
  }
  // A key stored by another workstation is told each time it is read.
  TIniFile(WexoAppPath() + QStringLiteral("System.ini"))
      .WriteString(QStringLiteral("WexoPay"), QStringLiteral("PayKey"), TWexoPayRule::Encry(QStringLiteral("k-other-pc")));
  FAnswers.Answer(ID::OK);
  EXPECT_EQ(TWexoPayRule::WexoPayPayKey(), QStringLiteral("k-other-pc"));
  EXPECT_EQ(FAnswers.Texts().last(), QStringLiteral(u"加密数据不正确,请重新生成!"));
}

TEST_F(WexoPayRuleTest, PaymentsQueriesCancelsAndRefunds) {
  TWexoPayRule rule = CheckedIn();
  // A scanned code paid at once; Alipay carries the store ids, WeChat not.
  const TScanPayOrderInfo paid = rule.ScanPay(QStringLiteral("B1"), QStringLiteral("1850"), QStringLiteral("134567"),
                                              QStringLiteral(u"消费"), QStringLiteral("op"), QString(),
                                              TPayWay::pwAliPay, QStringLiteral("S1"), QStringLiteral("A1"));
  ASSERT_TRUE(paid.isSuccess) << paid.ErrorDescribe.toStdString();
  EXPECT_FALSE(paid.isNeedCheckOrder);
  EXPECT_EQ(paid.clientOrderSn, QStringLiteral("B1"));
  EXPECT_EQ(paid.orderStatus, QStringLiteral("PAID"));
  EXPECT_EQ(paid.orderTotalFree, QStringLiteral("1850"));
  const std::string alipay = FPeer.Peer().LastRequest()->body;
  EXPECT_NE(alipay.find("\"payway\":\"2\""), std::string::npos);
  EXPECT_NE(alipay.find("\"extended\":\"{\\\"store_id\\\":\\\"S1\\\",\\\"alipay_store_id\\\":\\\"A1\\\"}\""), std::string::npos) << alipay;
  EXPECT_EQ(alipay.find("description"), std::string::npos);
  rule.ScanPay(QStringLiteral("B2"), QStringLiteral("100"), QStringLiteral("134568"), QStringLiteral("x"),
               QStringLiteral("op"), QString(), TPayWay::pwWeiXin, QStringLiteral("S1"), QStringLiteral("A1"));
  EXPECT_EQ(FPeer.Peer().LastRequest()->body.find("extended"), std::string::npos);
  // IN_PROGRESS: not yet paid, the order to be polled.
  FPeer.SetPendingPrefix(QStringLiteral("28"));
  const TScanPayOrderInfo waiting = rule.ScanPay(QStringLiteral("B3"), QStringLiteral("200"), QStringLiteral("2812"),
                                                 QStringLiteral("x"), QStringLiteral("op"), QString(),
                                                 TPayWay::pwWeiXin, QString(), QString());
  EXPECT_FALSE(waiting.isSuccess);
  EXPECT_TRUE(waiting.isNeedCheckOrder);
  EXPECT_FALSE(waiting.wexoOrderSn.isEmpty());
  EXPECT_EQ(rule.query(QStringLiteral("B3"), QString()).orderStatus, QStringLiteral("CREATED"));
  FPeer.Pay(QStringLiteral("B3"));
  const TQueryInfo q = rule.query(QStringLiteral("B3"), QString());
  ASSERT_TRUE(q.isSuccess);
  EXPECT_EQ(q.orderStatus, QStringLiteral("PAID"));
  EXPECT_EQ(q.serverOrderSn, waiting.wexoOrderSn);
  EXPECT_EQ(q.clientOrderSn, QStringLiteral("B3"));
  EXPECT_EQ(q.total_money, QStringLiteral("200"));
  EXPECT_EQ(q.payway, TPayWay::pwWeiXin);
  // A QR order shown to the guest, cancelled unpaid; a paid one refunded.
  const TPrecreateInfo qr = rule.precreate(QStringLiteral("B4"), QStringLiteral("300"), QStringLiteral("x"),
                                           QStringLiteral("op"), QString(), TPayWay::pwWeiXin, TSubPayWay::spwQRCode,
                                           QString(), QString());
  ASSERT_TRUE(qr.isSuccess);
  EXPECT_TRUE(qr.orderQRCodeUrl.startsWith(QStringLiteral("https://qr.test/")));
  EXPECT_NE(FPeer.Peer().LastRequest()->body.find("\"sub_payway\":\"2\""), std::string::npos);
  QImage code;
  TWexoPayRule::CreateQRCodeBitmap(qr.orderQRCodeUrl, code);
  EXPECT_FALSE(code.isNull());
  EXPECT_TRUE(rule.cancel(QStringLiteral("B4"), QStringLiteral("op")).isSuccess);
  EXPECT_EQ(FPeer.OrderStatus(QStringLiteral("B4")), QStringLiteral("PAY_CANCELED"));
  const TCancelInfo late = rule.cancel(QStringLiteral("B1"), QStringLiteral("op"));
  EXPECT_FALSE(late.isSuccess);
  EXPECT_EQ(late.ErrorDescribe, QStringLiteral(u"订单不可撤销"));
  const TRefundInfo back = rule.refund(QStringLiteral("B1"), TWexoPayRule::GetTimeStamp(), QStringLiteral("op"),
                                       QStringLiteral("1850"), QString(), QString(), QString());
  ASSERT_TRUE(back.isSuccess) << back.ErrorDescribe.toStdString();
  EXPECT_EQ(back.orderStatus, QStringLiteral("REFUNDED"));
  EXPECT_EQ(rule.refund(QStringLiteral("B1"), QStringLiteral("9"), QStringLiteral("op"), QStringLiteral("1850"),
                        QString(), QString(), QString()).ErrorDescribe,
            QStringLiteral(u"订单未支付"));
  EXPECT_EQ(FPeer.BadSignatures(), 0);

  // The journal row of B3 takes the paid state; a row without an order id
  // sends nothing.
  TClientDataSet row;
  for (const char* f : {"F_SHOUQIANBAID", "F_RECEIVEID", "F_STATE", "F_BUYORDERID"})
    row.FieldDefs().Add(QString::fromLatin1(f), ftString, 40);
  row.FieldDefs().Add(QStringLiteral("F_PAYTIME"), ftDateTime);
  row.FieldDefs().Add(QStringLiteral("F_UpdateState"), ftInteger);
  row.CreateDataSet();
  row.Append();
  row.FieldByName(QStringLiteral("F_RECEIVEID"))->SetAsString(QStringLiteral("B3"));
  row.FieldByName(QStringLiteral("F_STATE"))->SetAsString(QStringLiteral(u"生成"));
  row.Post();
  const auto before = FPeer.Peer().Requests().size();
  EXPECT_EQ(rule.FetchOrderState(&row, QStringLiteral("op")), QString());
  EXPECT_EQ(FPeer.Peer().Requests().size(), before);
  row.Edit();
  row.FieldByName(QStringLiteral("F_SHOUQIANBAID"))->SetAsString(waiting.wexoOrderSn);
  row.Post();
  EXPECT_EQ(rule.FetchOrderState(&row, QStringLiteral("op")), QString());
  EXPECT_EQ(row.FieldByName(QStringLiteral("F_STATE"))->AsString(), QStringLiteral(u"支付成功"));
  EXPECT_EQ(row.FieldByName(QStringLiteral("F_BUYORDERID"))->AsString(), waiting.wexoOrderSn);
  EXPECT_FALSE(row.FieldByName(QStringLiteral("F_PAYTIME"))->IsNull());

  // Replies of failure: empty, an exception, an error code, no JSON.
  const struct {
    TWebPeer::Script script;
    QString text;
  } faults[] = {
      {{std::nullopt, std::nullopt, TWebPeer::Fault::EmptyBody}, QStringLiteral(u"返回数据为空,服务器可能处理升级状态,请稍后重试.")},
      {{500, std::string("{\"exception\":\"NullPointer\"}")}, QStringLiteral(u"服务器发生错误:NullPointer")},
      {{200, std::string("{\"result_code\":\"401\",\"error_code_des\":\"终端未签到\"}")}, QStringLiteral(u"终端未签到")},
  };
  for (const auto& f : faults) {
    FPeer.Peer().SetScript("/api/spay/v1/query", f.script);
    const TQueryInfo failed = rule.query(QStringLiteral("B3"), QString());
    EXPECT_FALSE(failed.isSuccess);
    EXPECT_EQ(failed.ErrorDescribe, f.text);
    EXPECT_EQ(rule.FetchOrderState(&row, QStringLiteral("op")), QStringLiteral(u"发生错误:") + f.text);
  }
  FPeer.Peer().SetScript("/api/spay/v1/precreate", {200, std::string("{\"result_code\":\"500\"}")});
  EXPECT_EQ(rule.precreate(QStringLiteral("B5"), QStringLiteral("1"), QString(), QString(), QString(),
                           TPayWay::pwWeiXin, TSubPayWay::spwQRCode, QString(), QString()).ErrorDescribe,
            QStringLiteral(u"未知错误类型"));
}

TEST_F(WexoPayRuleTest, ECouponWrittenOffOnce) {
  TWexoPayRule::WexoPayECouponKey(QStringLiteral("0123456789abcdef0123456789abcdef"));
  FPeer.SetECouponKey(QStringLiteral("0123456789abcdef0123456789abcdef"));
  FPeer.AddECoupon(QStringLiteral("E-1"), QStringLiteral(u"足浴套餐"), QStringLiteral("88"));
  TWexoPayRule rule(QStringLiteral("T9"), QString(), TWexoPayRule::Encry(FPeer.BaseUrl()));
  const TTicketInfo used = rule.VerityECoupon(TVerityECouponType::MeiTuan, QStringLiteral("shop-1"), QStringLiteral("E-1"),
                                              QStringLiteral("op"));
  ASSERT_TRUE(used.isSuccess) << used.ErrorDescribe.toStdString();
  EXPECT_EQ(used.itemName, QStringLiteral(u"足浴套餐"));
  EXPECT_EQ(used.receiptAmount, QStringLiteral("88"));
  const TWebPeer::Request sent = *FPeer.Peer().LastRequest();
  EXPECT_EQ(sent.path, "/api/ticket/dzopen/code/use");
  EXPECT_NE(sent.body.find("\"clientShopCode\":\"shop-1\""), std::string::npos);
  EXPECT_EQ(sent.body.find("terminal_sn"), std::string::npos);
  const TTicketInfo again = rule.VerityECoupon(TVerityECouponType::MeiTuan, QStringLiteral("shop-1"),
                                               QStringLiteral("E-1"), QStringLiteral("op"));
  EXPECT_FALSE(again.isSuccess);
  EXPECT_EQ(again.ErrorDescribe, QStringLiteral(u"券码已使用"));
  rule.VerityECoupon(TVerityECouponType::KouBei, QStringLiteral("ali-1"), QStringLiteral("E-2"), QStringLiteral("op"));
  EXPECT_EQ(FPeer.Peer().LastRequest()->path, "/api/ticket/code/use");
  EXPECT_NE(FPeer.Peer().LastRequest()->body.find("\"aliMerchantShopId\":\"ali-1\""), std::string::npos);
  EXPECT_EQ(FPeer.BadSignatures(), 0);
}
