// "K5二维码设置" on the in-process server with a short-link peer: links from
// the shop's pattern (its "%" kept but for the three placeholders), the
// batch over the device list, and a failing peer.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <atomic>

#include "devices/forms/glance_desk_qr_code_form.h"
#include "devices/qr_code_links.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/message_box_host.h"
#include "tests/devices/devices_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/web_peer.h"

namespace {

TEST(QrCodeLinks, ThePatternTakesThreeValuesInOrderAndKeepsEveryOtherPercent) {
  EXPECT_EQ(FillLinkPattern(QStringLiteral("https://k5.test/r?room=%s&crm=%s&code=%s"), {"101", "T9", "S1"}),
            QStringLiteral("https://k5.test/r?room=101&crm=T9&code=S1"));
  // The first "%s" takes 1, "%d" and the "%" after 100 stay, and the next two take 2 and 3. With
  // the values used up, the fourth "%s" stays as it stands, and so does the "%" at the end.
  EXPECT_EQ(FillLinkPattern(QStringLiteral("a=%s&b=%d&c=100%&d=%s&e=%s&f=%s%"), {"1", "2", "3"}),
            QStringLiteral("a=1&b=%d&c=100%&d=2&e=3&f=%s%"));
  EXPECT_EQ(FillLinkPattern(QStringLiteral("x=%s"), {}), QStringLiteral("x=%s"));
}

class QrCodeFormTest : public TDevicesTest {
 protected:
  void SetUp() override {
    TDevicesTest::SetUp();
    // Kept before the changes below, as ShopParameter is global; TearDown puts it back.
    FKeptParameter = ShopParameter;
    FPeer.AddHandler("/s", [this](const TWebPeer::Request&, TWebPeer::Answer& a) {
      a.contentType = "text/plain";
      // The blank before and the line end after the link are there on purpose: the stored link
      // must start right at "https". The counter makes the links differ.
      a.body = " https://t.test/" + std::to_string(++FCount) + "\n";
      return true;
    });
    // The address ends in "u=", so the long link can be put straight behind it as the parameter's
    // value.
    ShopParameter.WEXOShortURL = FPeer.BaseUrl() + QStringLiteral("/s?u=");
    ShopParameter.K5QrCodeURL = QStringLiteral("https://k5.test/r?room=%s&crm=%s&code=%s&rate=100%");
    ShopParameter.OnlineDestineTenantId = QStringLiteral("T9");
    // The blank in the code shows the difference between the stored link, which keeps it, and the
    // requested one, which is encoded.
    ShopParameter.OnlineDestineTenantCode = QStringLiteral("S 1");
    // Emptied so that the row counts are exact.
    Sql(QStringLiteral("DELETE FROM T_GDQRCODE;"));
  }
  void TearDown() override { ShopParameter = FKeptParameter; }

  TWebPeer FPeer;
  std::atomic<int> FCount{0};
  TShopWorkerQueueParameter FKeptParameter;
};

TEST_F(QrCodeFormTest, TheBatchLinksEveryDeviceWithARoomAndASavedListAsksNothingMore) {
  // A device at address 199, which has no room: the batch has to pass it over.
  Sql(QStringLiteral("INSERT INTO T_SMARTLIST (F_ID, F_ADDRESS, F_TYPE, F_State, F_SHOPID) VALUES ('001-SMX', '199', '4', '1', '001');"));
  TDialogAnswerer answerer;
  TGlanceDeskQrCodeForm f;
  // The batch first asks whether to go on, then reports its result; both answers have to be queued
  // before the click, which returns after the last dialog.
  answerer.Answer(ID::YES).Answer(ID::OK);
  f.btnBatchAdd->click();
  EXPECT_EQ(answerer.Last().text, QStringLiteral("保存成功"));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_GDQRCODE WHERE F_SHOPID = '001'")), QStringLiteral("10"));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_GDQRCODE WHERE F_ADDRESS = 199")), QStringLiteral("0"));
  // The columns are joined with "|" so that one query compares the whole row. The link is stored
  // as filled in, blank and "%" included.
  EXPECT_EQ(One(QStringLiteral("SELECT F_ROOMSHOWID || '|' || F_TITLE || '|' || F_CONTENT || '|' || F_CRMID || '|' || F_SHOPCODE "
                               "FROM T_GDQRCODE WHERE F_ADDRESS = 101")),
            QStringLiteral("101|请扫二维码|https://k5.test/r?room=101&crm=T9&code=S 1&rate=100%|T9|S 1"));
  EXPECT_TRUE(One(QStringLiteral("SELECT F_SHORTURL FROM T_GDQRCODE WHERE F_ADDRESS = 101")).startsWith(u"https://t.test/"));
  // The long link goes encoded, blanks as "+".
  EXPECT_EQ(FPeer.LastRequest()->Param("u"), "https://k5.test/r?room=110&crm=T9&code=S+1&rate=100%");

  // Every row has its link: "保存" asks for none.
  const size_t asked = FPeer.Requests().size();
  // The title is typed before the row is added and ends up in that row, as the query below shows.
  f.edtTitle->setText(QStringLiteral("扫码点单"));
  f.btnAdd->click();
  // Setting the address also fills in the room number shown, which is read back on the next line.
  f.cdsQrCode->FieldByName(QStringLiteral("F_ADDRESS"))->SetAsInteger(102);
  EXPECT_EQ(f.cdsQrCode->FieldByName(QStringLiteral("F_ROOMSHOWID"))->AsString(), QStringLiteral("102"));
  // Address 102 already has a row from the batch; type 3 picks out the new one in the query below.
  f.cdsQrCode->FieldByName(QStringLiteral("F_QRCODETYPE"))->SetAsInteger(3);
  answerer.Answer(ID::OK);
  f.btnSave->click();
  // One request for the new row; the ten rows of the batch keep their links.
  EXPECT_EQ(FPeer.Requests().size(), asked + 1);
  f.btnSave->click();  // nothing pending, nothing to link
  EXPECT_EQ(FPeer.Requests().size(), asked + 1);
  EXPECT_EQ(One(QStringLiteral("SELECT F_TITLE FROM T_GDQRCODE WHERE F_ADDRESS = 102 AND F_QRCODETYPE = 3")),
            QStringLiteral("扫码点单"));

  answerer.Answer(ID::OK);
  f.btnBatchDelete->click();
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_GDQRCODE")), QStringLiteral("0"));
}

TEST_F(QrCodeFormTest, AFailingShortLinkServiceStopsAndThrowsTheUnsavedRowsAway) {
  // Status 500 for the short-link path, in place of the handler's answer from SetUp.
  FPeer.SetScript("/s", {500, std::nullopt, TWebPeer::Fault::None});
  TDialogAnswerer answerer;
  TGlanceDeskQrCodeForm f;
  // YES starts the batch, OK closes the message about the failure.
  answerer.Answer(ID::YES).Answer(ID::OK);
  f.btnBatchAdd->click();
  EXPECT_EQ(answerer.Last().text, QStringLiteral("短连接请求失败, 操作失败!"));
  // The rows were added to the data set before their links were asked for, so a failure has to
  // drop them there too, or a later save could still write them.
  EXPECT_EQ(f.cdsQrCode->RecordCount(), 0);
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_GDQRCODE")), QStringLiteral("0"));

  ShopParameter.WEXOShortURL.clear();  // no service: its error, nothing saved
  f.btnAdd->click();
  // Called directly, so the exception reaches the test. The added row is still pending, but the
  // table stays empty.
  EXPECT_THROW(f.SaveAll(), std::exception);
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_GDQRCODE")), QStringLiteral("0"));
}

}  // namespace
