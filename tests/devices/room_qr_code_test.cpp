// The room and hand-tag QR sheet: the addresses made from the templates,
// the templates kept per workstation, the list made from the rooms or tags
// shown, the sheet as PDF through the shipped template, and the message of
// a missing template.
// Both window roads run on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include "appserver/program/demo_shop.h"
#include "devices/forms/room_qr_code_form.h"
#include "devices/qr_sheet.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "platform/client_data_set.h"
#include "reportengine/report.h"
#include "tests/foundation/routine_test_data.h"
#include "tests/devices/devices_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/proxy_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"

namespace {

TEST(QrSheetAddress, TheTemplatesPlaceholdersAreFilledEncodedAndTheRestKept) {
  const QString call = DefaultQrTemplate(TQrSheetKind::Call);
  EXPECT_TRUE(call.startsWith(QStringLiteral("https://open.weixin.qq.com/connect/oauth2/authorize?appid=[appid]&redirect_uri=")));
  EXPECT_TRUE(call.endsWith(QStringLiteral("&response_type=code&scope=snsapi_base&state=1#wechat_redirect")));
  EXPECT_TRUE(call.contains(QStringLiteral("%2FWeiXin-Web%2FRoomCall%2FCall%2F%3FWeiXinOriginalId%3D[originalid]%26roomId%3D[房间号]"
                                           "%26shopId%3D[店号]")));
  const QString url = QrAddress(call, TQrSheetKind::Call, QStringLiteral(" 101 "), QStringLiteral("001"));
  EXPECT_TRUE(url.contains(QStringLiteral("roomId%3D101%26shopId%3D001&response_type")));
  EXPECT_TRUE(url.contains(QStringLiteral("appid=[appid]")));
  const QString tag = QrAddress(DefaultQrTemplate(TQrSheetKind::HandBrand), TQrSheetKind::HandBrand, QStringLiteral("A 1"),
                                QStringLiteral("001"));
  EXPECT_TRUE(tag.contains(QStringLiteral("handbrandid%3DA%201&")));
  EXPECT_FALSE(tag.contains(QStringLiteral("[手牌号]")));
  // Chinese room names travel in the web's UTF-8 form.
  EXPECT_TRUE(QrAddress(call, TQrSheetKind::Call, QStringLiteral("贵宾1"), QStringLiteral("001"))
                  .contains(QStringLiteral("roomId%3D%E8%B4%B5%E5%AE%BE1%26")));
}

class RoomQrCodeTest : public TDevicesTest {
 protected:
  void SetUp() override {
    TDevicesTest::SetUp();
    DefaultShopList = QStringLiteral("'001'");
    QDir(FFixture->Folder()).mkpath(QStringLiteral("Report"));
    QFile::remove(WexoAppFile(QStringLiteral("Report/RoomAndHandbrandQRCode.fr3")));
    QFile::copy(TestReportDir() + QStringLiteral("/RoomAndHandbrandQRCode.fr3"),
                WexoAppFile(QStringLiteral("Report/RoomAndHandbrandQRCode.fr3")));
  }
  TKeptValues FKeptShops{DefaultShopList};
  // Walked on SQLite and on PostgreSQL.
  void TheListIsMadeFromTheRoomsShownAndPrintsAsPdf();
  void TheTemplatesComeBackAtTheNextOpeningAndAMissingSheetIsTold();
};

using RoomQrCodeOnPostgres = DevicesOnPostgres<RoomQrCodeTest>;

void RoomQrCodeTest::TheListIsMadeFromTheRoomsShownAndPrintsAsPdf() {
  TRoomCheckoutQRCodeForm f;
  EXPECT_TRUE(f.rbCall->isChecked());
  f.edtCall->setText(QStringLiteral("https://wx.test/call?shop=[店号]&room=[房间号]"));
  f.btnMake->click();
  ASSERT_EQ(f.cdsQr->RecordCount(), 20);
  EXPECT_EQ(f.gridQr->rowCount(), 20);
  EXPECT_EQ(f.gridQr->item(0, 4)->text(), QStringLiteral("https://wx.test/call?shop=001&room=101"));
  EXPECT_EQ(f.gridQr->item(0, 2)->text(), QStringLiteral("呼叫"));
  EXPECT_FALSE(f.gridQr->item(0, 3)->data(Qt::DecorationRole).value<QImage>().isNull());
  SaveScreenshot(&f, QStringLiteral("room_qr_code"));

  TReport report;
  ASSERT_TRUE(f.LoadReport(report));
  const QString pdf = QDir(FFixture->Folder()).filePath(QStringLiteral("qr.pdf"));
  report.ExportPdf(pdf);
  ASSERT_TRUE(QFile::exists(pdf));
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  ASSERT_TRUE(text.waitForFinished(20000));
  const QString out = QString::fromUtf8(text.readAllStandardOutput());
  EXPECT_TRUE(out.contains(QStringLiteral("110"))) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("呼叫")));
  EXPECT_EQ(report.Prepared()->Find(QStringLiteral("QRCodeUrl")).size(), 20u);

  // The hand tags, and 刷 新 empties the list.
  f.rbHandBrand->setChecked(true);
  f.btnMake->click();
  EXPECT_EQ(f.cdsQr->RecordCount(), 30);
  EXPECT_EQ(f.gridQr->item(0, 2)->text(), QStringLiteral("手牌"));
  f.btnRefresh->click();
  EXPECT_EQ(f.cdsQr->RecordCount(), 0);
  EXPECT_EQ(f.gridQr->rowCount(), 0);
}
TEST_F(RoomQrCodeTest, TheListIsMadeFromTheRoomsShownAndPrintsAsPdf) {
  TheListIsMadeFromTheRoomsShownAndPrintsAsPdf();
}
TEST_F(RoomQrCodeOnPostgres, TheListIsMadeFromTheRoomsShownAndPrintsAsPdf) {
  TheListIsMadeFromTheRoomsShownAndPrintsAsPdf();
}

void RoomQrCodeTest::TheTemplatesComeBackAtTheNextOpeningAndAMissingSheetIsTold() {
  {
    TRoomCheckoutQRCodeForm f;
    f.edtRoom->setText(QStringLiteral("https://wx.test/room?r=[房间号]"));
    f.reject();
  }
  TRoomCheckoutQRCodeForm g;
  EXPECT_EQ(g.edtRoom->text(), QStringLiteral("https://wx.test/room?r=[房间号]"));
  EXPECT_EQ(g.edtHandBrand->text(), DefaultQrTemplate(TQrSheetKind::HandBrand));

  QFile::remove(WexoAppFile(QStringLiteral("Report/RoomAndHandbrandQRCode.fr3")));
  TDialogAnswerer answerer;
  answerer.Answer(ID::OK).Answer(ID::OK);
  g.btnPrint->click();
  g.btnDesign->click();
  const QString expected = QStringLiteral("未找到报表文件:") + WexoAppFile(QStringLiteral("Report/RoomAndHandbrandQRCode.fr3"));
  EXPECT_EQ(answerer.Texts(), (QStringList{expected, expected}));
  QFile::remove(TRoomCheckoutQRCodeForm::SettingsFile());
}
TEST_F(RoomQrCodeTest, TheTemplatesComeBackAtTheNextOpeningAndAMissingSheetIsTold) {
  TheTemplatesComeBackAtTheNextOpeningAndAMissingSheetIsTold();
}
TEST_F(RoomQrCodeOnPostgres, TheTemplatesComeBackAtTheNextOpeningAndAMissingSheetIsTold) {
  TheTemplatesComeBackAtTheNextOpeningAndAMissingSheetIsTold();
}

}  // namespace
