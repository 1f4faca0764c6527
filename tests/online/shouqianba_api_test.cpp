// The payment aggregator's terminal interface against its test peer:
// signatures with the vendor's or the terminal's key, members left out when
// empty, pinyin of the texts sent, the payment life of an order, the error
// texts and the success tests on the reply text.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "foundation/app_path.h"
#include "pay/orders/shouqianba_api.h"
#include "tests/online/qstring_print.h"
#include "tests/support/shouqianba_peer.h"

namespace {

class ShouQianBa : public ::testing::Test {
 protected:
  void SetUp() override {
    SetWexoAppPath(FDir.path());
    TShouQianBaApi::SetApiBase(FPeer.BaseUrl());
    ASSERT_TRUE(TShouQianBaApi::Activate(QStringLiteral("code-1"), QStringLiteral("dev-1"), QString(),
                                         QStringLiteral("V2"), QString(), QStringLiteral("vendor-1"),
                                         QStringLiteral("vkey-1"), FSn, FKey));
  }
  void TearDown() override { SetWexoAppPath(QString()); }
  QTemporaryDir FDir;
  TShouQianBaPeer FPeer{QStringLiteral("vendor-1"), QStringLiteral("vkey-1"), QStringLiteral("code-1")};
  QString FSn, FKey, FError;
};

}  // namespace

TEST(ShouQianBaPinyin, ChineseTextsTravelAsCapitalPinyin) {
  EXPECT_EQ(GetPinyinText(QStringLiteral(u"收银"), 1, 0), QStringLiteral("SHOUYIN"));
  EXPECT_EQ(GetPinyinText(QStringLiteral("001-M1_2401"), 1, 0), QStringLiteral("001M12401"));
  EXPECT_EQ(GetPinyinText(QStringLiteral(u"α店"), 1, 0), QStringLiteral("ADIAN"));
  EXPECT_EQ(GetPinyinText(QStringLiteral(u"收银"), 1, 4), QStringLiteral("SHOU"));
  EXPECT_EQ(GetPinyinText(QStringLiteral(u"收银"), -1, 0), QString());
}

TEST_F(ShouQianBa, TheTerminalSignsWithItsKeyAndCheckInRenewsIt) {
  EXPECT_FALSE(FSn.isEmpty());
  EXPECT_EQ(FKey, FPeer.TerminalKey(FSn));
  QString sn, key;
  ASSERT_TRUE(TShouQianBaApi::CheckIn(FSn, FKey, QStringLiteral("dev-1"), QString(), QStringLiteral("V2"), sn, key));
  EXPECT_EQ(sn, FSn);
  EXPECT_NE(key, FKey);
  // The old key no longer signs.
  EXPECT_FALSE(TShouQianBaApi::CheckIn(FSn, FKey, QStringLiteral("dev-1"), QString(), QStringLiteral("V2"), sn, key));
  EXPECT_EQ(FPeer.BadSignatures(), 1);
  // A wrong activation code is refused.
  QString s2, k2;
  EXPECT_FALSE(TShouQianBaApi::Activate(QStringLiteral("bad"), QStringLiteral("dev-2"), QString(), QStringLiteral("V2"),
                                        QString(), QStringLiteral("vendor-1"), QStringLiteral("vkey-1"), s2, k2));
  EXPECT_TRUE(s2.isEmpty() && k2.isEmpty());
}

TEST_F(ShouQianBa, ScannedCodeQrOrderQueryCancelAndRefund) {
  TPaySuccessInfo paid;
  ASSERT_TRUE(TShouQianBaApi::Pay(FSn, FKey, QStringLiteral("R-1_2401"), QStringLiteral("12345"), QString(),
                                  QStringLiteral("2880001"), QStringLiteral(u"α结帐"), QStringLiteral(u"收银"),
                                  QString(), QString(), QString(), QStringLiteral("dev-1"), QString(),
                                  QStringLiteral("R-1"), FError, paid));
  const QJsonObject sent = FPeer.LastBody(QStringLiteral("/upay/v2/pay"));
  EXPECT_FALSE(sent.contains("payway"));
  EXPECT_FALSE(sent.contains("description"));
  EXPECT_EQ(sent.value("operator").toString(), QStringLiteral("SHOUYIN"));
  EXPECT_EQ(sent.value("client_sn").toString(), QStringLiteral("R12401"));
  EXPECT_EQ(sent.value("subject").toString(), QStringLiteral("AJIEZHANG"));
  EXPECT_EQ(paid.client_no, QStringLiteral("R12401"));
  EXPECT_FALSE(paid.trade_no.isEmpty());
  EXPECT_FALSE(paid.payer_uid.isEmpty());
  // A refused code: the aggregator's code and message.
  TPaySuccessInfo refused;
  EXPECT_FALSE(TShouQianBaApi::Pay(FSn, FKey, QStringLiteral("R2"), QStringLiteral("1"), QString(),
                                   QStringLiteral("F-1"), QString(), QString(), QString(), QString(), QString(),
                                   QString(), QString(), QString(), FError, refused));
  EXPECT_EQ(FError, QStringLiteral("EXPIRED_BARCODE:EXPIRED_BARCODE message"));

  TShouQianBaPrecreateInfo qr;
  ASSERT_TRUE(TShouQianBaApi::precreate(FSn, FKey, QStringLiteral("R3"), QStringLiteral("500"), QStringLiteral("3"),
                                        QStringLiteral("2"), QString(), QStringLiteral("s"), QStringLiteral("op"),
                                        QString(), QString(), QString(), QString(), QString(), FError, qr));
  TPaySuccessInfo state;
  ASSERT_TRUE(TShouQianBaApi::query(FSn, FKey, QString(), qr.sn, FError, state));
  EXPECT_TRUE(state.IsCreated);
  EXPECT_EQ(state.sn, qr.sn);
  QByteArray image;
  ASSERT_TRUE(DownloadQRCodeImage(qr.qr_code_image_url, image));
  EXPECT_FALSE(QImage::fromData(image).isNull());
  FPeer.Pay(QStringLiteral("R3"));
  ASSERT_TRUE(TShouQianBaApi::query(FSn, FKey, QString(), qr.sn, FError, state));
  EXPECT_TRUE(state.IsPaid);
  EXPECT_EQ(state.payer_uid, QStringLiteral("payer-qr"));
  EXPECT_FALSE(state.finish_time.isEmpty());
  // A paid order cannot be cancelled, a refund can be made.
  EXPECT_FALSE(TShouQianBaApi::cancel(FSn, FKey, QString(), qr.sn, FError));
  EXPECT_EQ(FError, QStringLiteral("ORDER_PAID:ORDER_PAID message"));
  TPaySuccessInfo back;
  ASSERT_TRUE(TShouQianBaApi::refund(FSn, FKey, qr.sn, QStringLiteral("RF1"), QStringLiteral(u"收银"),
                                     QStringLiteral("500"), FError, back));
  EXPECT_EQ(FPeer.LastBody(QStringLiteral("/upay/v2/refund")).value("operator").toString(), QStringLiteral("SHOUYIN"));
  ASSERT_TRUE(TShouQianBaApi::query(FSn, FKey, QString(), qr.sn, FError, state));
  EXPECT_TRUE(state.IsRefund);
  ASSERT_TRUE(TShouQianBaApi::precreate(FSn, FKey, QStringLiteral("R4"), QStringLiteral("500"), QStringLiteral("1"),
                                        QStringLiteral("2"), QString(), QStringLiteral("s"), QStringLiteral("op"),
                                        QString(), QString(), QString(), QString(), QString(), FError, qr));
  EXPECT_TRUE(TShouQianBaApi::cancel(FSn, FKey, QStringLiteral("R4"), QString(), FError));
  EXPECT_EQ(FPeer.OrderStatus(QStringLiteral("R4")), QStringLiteral("CANCELED"));
  EXPECT_EQ(FPeer.BadSignatures(), 0);
}

TEST_F(ShouQianBa, SuccessIsReadFromTheReplyText) {
  struct {
    std::string body;
    bool precreate, query, cancel;
    const char* error;
  } cases[] = {
      // "FAIL" anywhere, even inside another word, fails a pre-created order.
      {R"({"result_code":"200","biz_response":{"result_code":"PRECREATE_SUCCESS","data":{"sn":"x","subject":"FAILSAFE"}}})",
       false, false, false, ":"},
      {R"({"result_code":"200","biz_response":{"result_code":"SUCCESS","data":{"order_status":"PAY_CANCELED","sn":"s9","client_sn":"c9"}}})",
       false, true, false, ""},
      // No reply says so.
      {"", false, false, false, "返回数据为空,服务器可能处理升级状态,请稍后重试."},
  };
  for (const auto& c : cases) {
    FPeer.Peer().SetScript("", {std::nullopt, c.body});
    TShouQianBaPrecreateInfo qr;
    EXPECT_EQ(TShouQianBaApi::precreate(FSn, FKey, QStringLiteral("R"), QStringLiteral("1"), QStringLiteral("1"),
                                        QStringLiteral("2"), QString(), QString(), QString(), QString(), QString(),
                                        QString(), QString(), QString(), FError, qr),
              c.precreate);
    TPaySuccessInfo state;
    EXPECT_EQ(TShouQianBaApi::query(FSn, FKey, QString(), QStringLiteral("s9"), FError, state), c.query);
    if (c.query) {
      EXPECT_TRUE(state.IsCancel);
      EXPECT_TRUE(state.client_no.isEmpty() && state.sn.isEmpty());
    }
    EXPECT_EQ(TShouQianBaApi::cancel(FSn, FKey, QString(), QStringLiteral("s9"), FError), c.cancel);
    EXPECT_EQ(FError, QString::fromUtf8(c.error)) << c.body;
  }
  FPeer.Peer().ClearScripts();
}
