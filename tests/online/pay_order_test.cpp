// The cloud member service's pay orders and the recharge's member
// confirmation: who confirmed a bill's order or a recharge nonce, the
// order finished after the checkout, and the nonce and QR code of the pay
// library.
#include <QCryptographicHash>
#include <QDateTime>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>

#include "online/quorna_pay_order.h"
#include "foundation/app_message_box.h"
#include "reportengine/qr_code_image.h"
#include "pay/orders/wexo_pay_library.h"
#include "tests/online/cloud_fixture.h"

namespace {

class PayOrderCloud : public CloudFixture {
 protected:
  void TearDown() override {
    SetWexoPayLibrarySource(nullptr);
    CloudFixture::TearDown();
  }
};

}  // namespace

TEST_F(PayOrderCloud, WhoConfirmedAnOrderOrANonce) {
  LogIn();
  FCloud.Put(QStringLiteral("payOrders"), {{"orderId", "R-1"}, {"clientId", "M1,M2"}});
  FCloud.Put(QStringLiteral("payOrders"), {{"orderId", "R-2"}, {"clientId", QJsonValue()}});
  FCloud.Put(QStringLiteral("nonces"), {{"nonceStr", "n-1"}, {"clientId", "M3"}});
  FCloud.Put(QStringLiteral("nonces"), {{"nonceStr", "n-2"}, {"clientId", QJsonValue()}});
  TQuornaPayOrder orders;
  EXPECT_EQ(orders.GetClientCheckout(QStringLiteral("R-1"), 60), QStringLiteral("M1,M2"));
  // A JSON null is "null" at the checkout, empty at the recharge.
  EXPECT_EQ(orders.GetClientCheckout(QStringLiteral("R-2"), 60), QStringLiteral("null"));
  EXPECT_EQ(orders.GetClientSupplement(QStringLiteral("n-1")), QStringLiteral("M3"));
  EXPECT_EQ(orders.GetClientSupplement(QStringLiteral("n-2")), QString());
  QString found = QStringLiteral("old");
  GetWeiXinSupplementClientIDOnline(QStringLiteral("n-9"), found);
  EXPECT_EQ(found, QString());
  // A nonce is put into the path encoded.
  orders.GetClientSupplement(QStringLiteral("a/b?c"));
  EXPECT_EQ(FCloud.Peer().LastRequest()->target.find("a/b?c"), std::string::npos);
  // An expired token: one re-login, and the next call is answered.
  FCloud.ExpireToken();
  EXPECT_EQ(orders.GetClientSupplement(QStringLiteral("n-1")), QString());
  EXPECT_EQ(orders.GetClientSupplement(QStringLiteral("n-1")), QStringLiteral("M3"));
}

TEST_F(PayOrderCloud, FinishingAnOrderSendsTheRecordAndAnswersTheError) {
  LogIn();
  FCloud.Put(QStringLiteral("payOrders"), {{"orderId", "R-1"}, {"clientId", "M1"}});
  PayOrderDTO order;
  order.orderId = QStringLiteral("R-1");
  order.finishUserId = QStringLiteral("admin");
  order.finishId = QStringLiteral("C-7");
  const TJsonValue json = MapObjectToJson(order);
  EXPECT_EQ(TQuornaPayOrder().FinishPayOrder(json), QString());
  const QJsonArray sent = FCloud.Table(QStringLiteral("finishedPayOrders"));
  ASSERT_EQ(sent.size(), 1);
  const QJsonObject row = sent[0].toObject();
  EXPECT_EQ(row.value("orderId").toString(), QStringLiteral("R-1"));
  EXPECT_EQ(row.value("finishUserId").toString(), QStringLiteral("admin"));
  EXPECT_EQ(row.value("finishId").toString(), QStringLiteral("C-7"));
  EXPECT_EQ(row.keys().size(), 13);
  order.orderId = QStringLiteral("R-9");
  EXPECT_TRUE(TQuornaPayOrder().FinishPayOrder(MapObjectToJson(order)).contains(QStringLiteral("no such pay order")));
}

TEST(PayLibrarySupplement, TheNonceIsTheDigestOfTheMomentAndTheCodeItsFilledAddress) {
  const QDateTime moment(QDate(2024, 3, 5), QTime(14, 7, 9, 45));
  EXPECT_EQ(WeiXinSupplementStamp(moment), QStringLiteral("20240305140709045"));
  QString nonce = QStringLiteral("old");
  NewWeiXinSupplementID(nonce);
  EXPECT_EQ(nonce.size(), 32);
  QString digest;
  WexoPayMd5(digest, QStringLiteral("20240305140709045"));
  EXPECT_EQ(digest, QString::fromLatin1(
                        QCryptographicHash::hash("20240305140709045", QCryptographicHash::Md5).toHex()));

  const TShopWorkerQueueParameter saved = ShopParameter;
  ShopParameter.WeChatBaseURI = QStringLiteral("https://wx.test");
  ShopParameter.WeChatCRMID = QStringLiteral("crm7");
  ShopParameter.WeChatSupplemenetScanQRCodeURI =
      QStringLiteral("[BASEURI]/add?shop=[ShopID]&n=[noncestr]&s=[source]&st=[state]&crm=[CrmID]");
  const QString url = QStringLiteral("https://wx.test/add?shop=001&n=abc&s=AddSupplement&st=8&crm=crm7");
  EXPECT_EQ(WeiXinSupplementURL(QStringLiteral("abc"), QStringLiteral("001"), QStringLiteral("AddSupplement")), url);
  QImage code;
  CreateWeiXinSupplementQRCode(QStringLiteral("abc"), QStringLiteral("001"), QStringLiteral("AddSupplement"), code);
  EXPECT_EQ(code, QRCodeImage(url));
  // An empty template loads no library: nothing is said and nothing drawn.
  int loads = 0;
  SetWexoPayLibrarySource([&] {
    ++loads;
    return std::unique_ptr<TWexoPayLibrary>();
  });
  ShopParameter.WeChatSupplemenetScanQRCodeURI.clear();
  QImage none;
  CreateWeiXinSupplementQRCode(QStringLiteral("abc"), QStringLiteral("001"), QStringLiteral("AddSupplement"), none);
  EXPECT_TRUE(none.isNull());
  EXPECT_EQ(loads, 0);
  // Without the library the nonce is refused aloud and stays as it was.
  TDialogAnswerer boxes;
  boxes.Answer(ID::OK);
  nonce = QStringLiteral("old");
  NewWeiXinSupplementID(nonce);
  EXPECT_EQ(nonce, QStringLiteral("old"));
  EXPECT_EQ(boxes.Texts(), QStringList{WexoPayMissingText});
  SetWexoPayLibrarySource(nullptr);
  ShopParameter = saved;
}
