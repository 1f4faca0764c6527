// The snapshot viewer in both modes over a real picture server and the
// in-process server, its field choices, and the camera settings window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QUrl>

#include "devices/capture_records.h"
#include "devices/forms/capture_form.h"
#include "devices/forms/ip_camera_setting_form.h"
#include "devices/ip_camera.h"
#include "devices/picture_server.h"
#include "devices/service_photo.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "platform/message_box_host.h"
#include "tests/devices/devices_fixture.h"
#include "online/qlsw_push.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"
#include "tests/support/table_fill.h"
#include "tests/support/window_fit.h"

namespace {

// The colour makes the content of each test picture different, which matters because the picture
// server identifies pictures by hash.
QByteArray Picture(QColor aColour) {
  QImage image(160, 90, QImage::Format_RGB32);
  image.fill(aColour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 86);
  return bytes;
}

// Collects the labels at every depth of the details panel. The list is a snapshot of the record
// shown now, so it has to be fetched again after each step.
QStringList DetailTexts(TCaptureForm& aForm) {
  QStringList texts;
  for (QLabel* l : aForm.pnlDetails->findChildren<QLabel*>()) texts << l->text();
  return texts;
}

// One picture server with fixed content serves the whole suite, while the checkout rows, the
// server settings and the stored field choices are set up afresh for each test.
class CaptureFormTest : public TDevicesTest {
 protected:
  static void SetUpTestSuite() {
    TDevicesTest::SetUpTestSuite();
    // The base suite is set up first and torn down last, so the pictures live entirely within its
    // lifetime.
    FStore = new QTemporaryDir;
    FPictures = new TPictureServer;
    ASSERT_TRUE(FPictures->Start(FStore->path(), QStringLiteral("127.0.0.1"), 0, 0));
    // Two pictures of one record, a second apart, and one of another record with another action.
    // The expected totals, groups and filter results below all follow from these three.
    FPictures->Add(Picture(Qt::darkCyan), QStringLiteral("CAP-1"), QStringLiteral(u"结账"), QStringLiteral("u1"),
                   QStringLiteral("001"), QStringLiteral(u"结账-1.jpg"), QStringLiteral("2030-05-01 10:00:01"));
    FPictures->Add(Picture(Qt::darkRed), QStringLiteral("CAP-1"), QStringLiteral(u"结账"), QStringLiteral("u1"),
                   QStringLiteral("001"), QStringLiteral(u"结账-2.jpg"), QStringLiteral("2030-05-01 10:00:02"));
    FPictures->Add(Picture(Qt::darkGreen), QStringLiteral("S-9"), QStringLiteral(u"充值"), QStringLiteral("u1"),
                   QStringLiteral("001"), QStringLiteral(u"充值-1.jpg"), QStringLiteral("2030-05-01 11:00:00"));
  }
  static void TearDownTestSuite() {
    // The server goes before the folder it keeps its pictures in, which QTemporaryDir deletes.
    delete FPictures;
    delete FStore;
    TDevicesTest::TearDownTestSuite();
  }
  void SetUp() override {
    TDevicesTest::SetUp();
    // The window reads pictures, so it gets the view port and not the upload port. This is
    // repeated for each test because one of them points the settings elsewhere.
    TServicePhoto::SetServerSettings(QString(), QStringLiteral("127.0.0.1"), QString::number(FPictures->ViewPort()));
    // CAP-1 has pictures on the server and CAP-3 has none, which gives the tests a record of each
    // sort.
    Sql(QStringLiteral("DELETE FROM T_CHECKOUT WHERE F_ID LIKE 'CAP-%';"
                       "INSERT INTO T_CHECKOUT (F_ID, F_SHOPID, F_CHECKOUTDATETIME, F_USERID) VALUES "
                       "('CAP-1', '001', '2030-05-01 10:00:00', 'u1'), ('CAP-3', '001', '2030-05-01 12:00:00', 'u2')"));
    // Choices saved by an earlier run would hide the operator field that the reconcile test first
    // expects to see.
    QFile::remove(WexoAppFile(QStringLiteral("GridIni/FieldConf_TakingReport.conf")));
  }
  void TearDown() override {
    TServicePhoto::SetServerSettings(QString(), QString(), QString());
    Sql(QStringLiteral("DELETE FROM T_CHECKOUT WHERE F_ID LIKE 'CAP-%'"));
  }
  // A takings list: CAP-1, CAP-2 on credit, CAP-3.
  static void TakingRows(TClientDataSet& aRows) {
    // CAP-2 exists only in this list and not in T_CHECKOUT; its type 挂账 is what excludes it in
    // reconcile mode.
    FillTable(&aRows, {{"F_ID", ftString}, {"F_DateTime", ftDateTime}, {"F_Type", ftString}},
              {{Variant(QStringLiteral("CAP-1")), Variant(TDateTime::StrToDateTime(QStringLiteral("2030-05-01 10:00:00"))),
                Variant(QStringLiteral(u"现金"))},
               {Variant(QStringLiteral("CAP-2")), Variant(TDateTime::StrToDateTime(QStringLiteral("2030-05-01 11:00:00"))),
                Variant(QStringLiteral(u"挂账"))},
               {Variant(QStringLiteral("CAP-3")), Variant(TDateTime::StrToDateTime(QStringLiteral("2030-05-01 12:00:00"))),
                Variant(QStringLiteral(u"现金"))}});
    // Leaves the list on CAP-1, which is also the record the window shows first.
    aRows.First();
  }
  inline static QTemporaryDir* FStore = nullptr;
  inline static TPictureServer* FPictures = nullptr;
};

TEST_F(CaptureFormTest, ServerModeListsEveryPictureGroupedAndFiltered) {
  TCaptureForm f;
  f.SetMode(1);
  EXPECT_EQ(f.stMode->text(), QStringLiteral(u"模式:服务器"));
  EXPECT_EQ(f.stCount->text(), QStringLiteral(u"总文件数: 3"));
  // Three pictures but two groups, since two of them belong to the same record.
  ASSERT_EQ(f.tvPictures->topLevelItemCount(), 2);
  f.cbAction->setCurrentText(QStringLiteral(u"结账"));
  f.btnQuery->click();
  ASSERT_EQ(f.tvPictures->topLevelItemCount(), 1);
  // The pictures sit on the third level of the tree, so both snapshots of CAP-1 are counted under
  // the first child of the group.
  EXPECT_EQ(f.tvPictures->topLevelItem(0)->child(0)->childCount(), 2);
  // The start time is inclusive: the picture taken at 10:00:02 stays and the one at 10:00:01 drops
  // out. The action filter set before still applies.
  f.edtStart->setText(QStringLiteral("2030-05-01 10:00:02"));
  f.btnQuery->click();
  EXPECT_EQ(f.tvPictures->topLevelItem(0)->child(0)->childCount(), 1);
  // Asking for a record does not go through the filters: both pictures come back although the
  // start time in the window excludes one.
  f.ShowRecord(QStringLiteral("CAP-1"), QStringLiteral(u"结账"));
  EXPECT_EQ(f.Pictures.size(), 2u);
  EXPECT_EQ(f.stSource->text(), QStringLiteral(u"图片数: 2"));
  // An empty list means that the layout has no problems; otherwise the problems are printed with
  // the failure.
  EXPECT_TRUE(FitProblems(&f, false).isEmpty()) << FitProblems(&f, false).join(u'\n').toStdString();
  SaveScreenshot(&f, QStringLiteral(u"栖鹭守望管理中心 服务器"));
}

TEST_F(CaptureFormTest, ReconcileModeStepsThroughTheListsRecordsWithTheirFieldsAndPictures) {
  TClientDataSet rows(QStringLiteral("cdsTakings"));
  TakingRows(rows);
  {
    // The window has its own block, so it is closed before the file with its choices is read
    // below.
    TCaptureForm f;
    // Kind 1 decides both the source shown in the status bar and the file the field choices go to,
    // FieldConf_TakingReport.conf.
    f.SetData(&rows, QStringLiteral("F_ID"), 1);
    EXPECT_EQ(f.stMode->text(), QStringLiteral(u"模式:对账"));
    EXPECT_EQ(f.stSource->text(), QStringLiteral(u"来源:营业流水报表"));
    ASSERT_EQ(f.cdsRecords->RecordCount(), 2) << "the credit row is left out";
    EXPECT_EQ(f.cdsRecords->FieldByName(QStringLiteral("F_KeyID"))->AsString(), QStringLiteral("CAP-1"));
    EXPECT_TRUE(DetailTexts(f).contains(QStringLiteral(u"结账单号:CAP-1")));
    EXPECT_TRUE(DetailTexts(f).contains(QStringLiteral(u"操作员:u1")));
    // Only the two pictures of CAP-1 are loaded; the one of S-9 stays out.
    EXPECT_EQ(f.Pictures.size(), 2u);
    EXPECT_FALSE(f.imgLarge->pixmap().isNull());
    EXPECT_EQ(f.stCount->text(), QStringLiteral(u"条目: 1/2"));
    EXPECT_TRUE(FitProblems(&f, false).isEmpty()) << FitProblems(&f, false).join(u'\n').toStdString();
    SaveScreenshot(&f, QStringLiteral(u"栖鹭守望管理中心 对账"));
    // Goes to CAP-3, since the credit row CAP-2 is not in the window's list.
    f.btnNext->click();
    EXPECT_EQ(f.lblMessage->text(), QStringLiteral(u"该单子无抓拍"));
    EXPECT_TRUE(f.Pictures.empty());
    // There is no third record, so the window stays on CAP-3 and adds the end notice to the
    // message already there.
    f.btnNext->click();
    EXPECT_EQ(f.lblMessage->text(), QStringLiteral(u"该单子无抓拍\n 已到底部"));
    // The first click returns to CAP-1 and the second finds nothing before it. CAP-1 has pictures,
    // so the notice stands alone, without the line about missing snapshots.
    f.btnPrior->click();
    f.btnPrior->click();
    EXPECT_EQ(f.lblMessage->text(), QStringLiteral(u"已到顶部"));

    // The chooser hides the operator from the next record on.
    f.btnSetting->click();
    bool found = false;
    // The entry is looked up by its label, so the test does not depend on the order of the fields.
    for (int i = 0; i < f.lstFields->count(); ++i)
      if (f.lstFields->item(i)->text() == u"操作员") {
        f.lstFields->item(i)->setCheckState(Qt::Unchecked);
        found = true;
      }
    // Without this check a missing entry would go unnoticed here and only show up as a puzzling
    // failure further down.
    ASSERT_TRUE(found);
    f.btnChooserOK->click();
    f.btnNext->click();
    // CAP-3 was entered by u2, so this label would be there if the choice had no effect. The
    // record number in the next check proves that the details were rebuilt and are not merely
    // empty.
    EXPECT_FALSE(DetailTexts(f).contains(QStringLiteral(u"操作员:u2")));
    EXPECT_TRUE(DetailTexts(f).contains(QStringLiteral(u"结账单号:CAP-3")));
  }
  QFile conf(WexoAppFile(QStringLiteral("GridIni/FieldConf_TakingReport.conf")));
  ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
  // Choices are kept in UTF-8 under the label shown to the user, not under the column name
  // F_USERID.
  EXPECT_TRUE(QString::fromUtf8(conf.readAll()).contains(QStringLiteral(u"操作员=False")));
  // A credit record shows every column; its choices are not kept.
  TCaptureFieldChoices choices;
  // A new object, apart from the window, sees the operator hidden for checkouts, so the choice has
  // outlived the window that made it.
  EXPECT_FALSE(choices.IsFieldShown(QStringLiteral("F_USERID"), QStringLiteral(u"结账")));
  EXPECT_TRUE(choices.IsFieldShown(QStringLiteral("F_USERID"), QStringLiteral(u"挂账")));
  // Setting takes the label while asking takes the column name; both mean the same field here.
  choices.SetFieldShown(QStringLiteral(u"操作员"), QStringLiteral(u"挂账"), false);
  EXPECT_TRUE(choices.IsFieldShown(QStringLiteral("F_USERID"), QStringLiteral(u"挂账")));
  EXPECT_EQ(TCaptureFieldChoices::FileOf(QStringLiteral(u"改单删单")), QStringLiteral("FieldConf_DeleteChange.conf"));
}

TEST_F(CaptureFormTest, WithoutThePictureServerTheWindowSaysSoAndStaysUsable) {
  TClientDataSet rows(QStringLiteral("cdsTakings"));
  TakingRows(rows);
  // A port alone is not enough: with no address the picture server counts as not configured.
  TServicePhoto::SetServerSettings(QString(), QString(), QStringLiteral("12138"));
  TCaptureForm f;
  f.SetData(&rows, QStringLiteral("F_ID"), 1);
  EXPECT_EQ(f.lblServer->text(), QStringLiteral(u"图片服务器未配置"));
  // The fields of the record do not come from the picture server, so they are shown even when
  // there are no pictures.
  EXPECT_TRUE(DetailTexts(f).contains(QStringLiteral(u"结账单号:CAP-1")));
  QTcpServer closed;
  // Listens briefly to obtain a port and closes again, so that the address is configured but a
  // connection is refused.
  closed.listen(QHostAddress::LocalHost, 0);
  const int port = closed.serverPort();
  closed.close();
  TServicePhoto::SetServerSettings(QString(), QStringLiteral("127.0.0.1"), QString::number(port));
  // The settings were changed while the window was open, and the next step already uses them. A
  // server that does not answer gets a different message from one that is not configured.
  f.btnNext->click();
  EXPECT_EQ(f.lblServer->text(), QStringLiteral(u"图片查看服务异常,请检查"));
  EXPECT_TRUE(f.Pictures.empty());
}

TEST(CaptureRecords, TheRowsEachKindTakes) {
  // One log table with three operations, so that the kinds differ only in which of these rows they
  // accept.
  TClientDataSet log(QStringLiteral("cdsLog"));
  FillTable(&log, {{"F_KEYID", ftString}, {"F_OPERATION", ftString}, {"F_DATETIME", ftDateTime}},
            {{Variant(QStringLiteral("K1")), Variant(QStringLiteral(u"新增")), Variant(TDateTime::Now())},
             {Variant(QStringLiteral("K2")), Variant(QStringLiteral(u"修改会员资料")), Variant(TDateTime::Now())},
             {Variant(QStringLiteral("K3")), Variant(QStringLiteral(u"删单")), Variant(TDateTime::Now())}});
  // Writes each record as type:key, so that one comparison covers both the choice of rows and the
  // type given to them.
  const auto keys = [&](int aKind) {
    QStringList k;
    for (const TCaptureRecord& r : BuildCaptureRecords(log, QStringLiteral("F_KEYID"), aKind)) k << r.Type + u':' + r.KeyID;
    return k;
  };
  // Kind 6 takes the deletion and kind 7 the change of member data; each leaves the other two rows
  // out. Kind 3 does not look at the operation and takes all three.
  EXPECT_EQ(keys(6), QStringList{QStringLiteral(u"改单删单:K3")});
  EXPECT_EQ(keys(7), QStringList{QStringLiteral(u"修改会员:K2")});
  EXPECT_EQ(keys(3).size(), 3);
  TClientDataSet none(QStringLiteral("cdsNone"));
  FillTable(&none, {{"F_KEYID", ftString}, {"F_OPERATION", ftString}, {"F_DATETIME", ftDateTime}},
            {{Variant(QStringLiteral("K1")), Variant(QStringLiteral(u"新增")), Variant(TDateTime::Now())}});
  // A table whose only row does not fit the kind gives an empty list.
  EXPECT_TRUE(BuildCaptureRecords(none, QStringLiteral("F_KEYID"), 6).empty());
  // The label depends on the type as well as on the column. A column without a label falls back to
  // its own name, whereas an unknown type gives an empty text.
  EXPECT_EQ(TCaptureFieldChoices::GetFieldLabel(QStringLiteral("F_KEYID"), QStringLiteral(u"修改会员")), QStringLiteral(u"卡号"));
  EXPECT_EQ(TCaptureFieldChoices::GetFieldLabel(QStringLiteral("F_XYZ"), QStringLiteral(u"结账")), QStringLiteral("F_XYZ"));
  EXPECT_TRUE(TCaptureFieldChoices::GetFieldLabel(QStringLiteral("F_ID"), QStringLiteral(u"别的")).isEmpty());
}

// Works on the real ini files in the program folder, so they are deleted before and after each
// test: before, to see the defaults, and after, to leave nothing for other tests.
class CameraSettingTest : public TDevicesTest {
 protected:
  void SetUp() override {
    TDevicesTest::SetUp();
    QFile::remove(Ini());
    QFile::remove(WexoAppPath() + QStringLiteral("QLSWMsg.ini"));
  }
  void TearDown() override {
    QFile::remove(Ini());
    QFile::remove(WexoAppPath() + QStringLiteral("QLSWMsg.ini"));
    // Only this section is erased, because System.ini is not a file of the camera settings alone.
    TIniFile(WexoAppPath() + QStringLiteral("System.ini")).EraseSection(QStringLiteral("IPCamera"));
    // Saving also changes the static settings in TServicePhoto, which deleting the files does not
    // undo.
    TServicePhoto::SetServerSettings(QString(), QString(), QString());
  }
  static QString Ini() { return WexoAppPath() + QStringLiteral("IPCamera.ini"); }
  // Gives a new reader for each check, so none of them relies on an object opened before the save.
  static TIniFile File() { return TIniFile(Ini()); }
};

TEST_F(CameraSettingTest, SavedSettingsReadBackAndUncheckedSwitchesLeaveTheFile) {
  TDialogAnswerer answers;
  {
    TIPCameraSettingFrm f;
    // With no settings files present, these are the defaults of the window.
    EXPECT_FALSE(f.chkMainLog->isChecked());
    EXPECT_EQ(f.edtPort2->text(), QStringLiteral("12138"));
    // The blanks around the address must not reach the file; the check after saving expects it
    // trimmed.
    f.edtIP->setText(QStringLiteral(" 127.0.0.1 "));
    f.chkMainLog->setChecked(true);
    f.chkEnable->setChecked(true);
    f.edtOpenIDs->setText(QStringLiteral("o1;o2"));
    f.seOffLineMinutes->setValue(30);
    f.edtExceptionDes->setText(QStringLiteral(u"摄像头断网"));
    // Saving asks whether to fix the camera position, so the answer has to be queued before the
    // click.
    answers.Answer(ID::NO);
    f.btnSave->click();
    EXPECT_EQ(online::TWexoQLSWPush().ExceptionDes(), QStringLiteral(u"摄像头断网"));  // what the alert reads
    EXPECT_EQ(answers.Last().text, QStringLiteral(u"保存成功!是否固定栖鹭守望位置?"));
    EXPECT_TRUE(File().ReadBool(QStringLiteral("Device"), QStringLiteral("MainLog"), false));
    EXPECT_EQ(File().ReadString(QStringLiteral("Device"), QStringLiteral("IPAddress"), QString()), QStringLiteral("127.0.0.1"));
    // The running service has the new values as well, not just the file, so no restart is needed
    // to use them.
    EXPECT_EQ(TServicePhoto::Port2(), QStringLiteral("12138"));
    EXPECT_EQ(TQlswPushSettings::QlswWorkerIDs(), QStringLiteral("o1;o2"));
    EXPECT_EQ(TQlswPushSettings::QlswOffLineSendMsg(), 30);
    EXPECT_TRUE(FitProblems(&f, false).isEmpty()) << FitProblems(&f, false).join(u'\n').toStdString();
    SaveScreenshot(&f, QStringLiteral(u"栖鹭守望配置"));

    // Unchecked: the keys go; the second device type disables steering.
    f.chkMainLog->setChecked(false);
    f.chkEnable->setChecked(false);
    // The file holds the position in the list plus one: index 1 is stored as DeviceVersion 2.
    f.cbDeviceType->setCurrentIndex(1);
    // With the second device type the question about the position is left out and a plain notice
    // appears, hence OK instead of Yes or No.
    answers.Answer(ID::OK);
    f.btnSave->click();
    EXPECT_EQ(answers.Last().text, QStringLiteral(u"保存成功"));
    // The key is removed rather than written as 0, so a reader sees the default it passes itself.
    EXPECT_FALSE(File().ValueExists(QStringLiteral("Device"), QStringLiteral("MainLog")));
    EXPECT_FALSE(File().ValueExists(QStringLiteral("Device"), QStringLiteral("Enable")));
    EXPECT_EQ(File().ReadInteger(QStringLiteral("Device"), QStringLiteral("DeviceVersion"), 0), 2);
  }
  // A second window starts from what was saved, which shows that the switches, the device type and
  // the minutes are read back.
  TIPCameraSettingFrm again;
  EXPECT_FALSE(again.chkMainLog->isChecked());
  EXPECT_FALSE(again.gbControl->isEnabled());
  EXPECT_EQ(again.seOffLineMinutes->value(), 30);

  // Offline, Yes to the position: nothing fixed.
  again.cbDeviceType->setCurrentIndex(0);
  // Index 0 brings the question back. Yes is given while the camera is offline, so there must be
  // no second box confirming a fixed position.
  answers.Answer(ID::YES);
  // Counting from here separates the boxes of this save from the earlier ones.
  const size_t before = answers.Calls().size();
  again.btnSave->click();
  EXPECT_EQ(answers.Calls().size(), before + 1) << "no 已固定位置";

  // A port that is no number: only the address is written.
  again.edtIP->setText(QStringLiteral("10.0.0.9"));
  again.edtPort->setText(QStringLiteral("8x"));
  // A marker value: it can only turn up in the file if saving goes on past the invalid port.
  again.seMoveSpeed->setValue(11);
  answers.Answer(ID::OK);
  again.btnSave->click();
  EXPECT_EQ(File().ReadString(QStringLiteral("Device"), QStringLiteral("IPAddress"), QString()), QStringLiteral("10.0.0.9"));
  // The address is written before the port is checked, and the speed would come after it, so the
  // new address is in the file and 11 is not.
  EXPECT_NE(File().ReadInteger(QStringLiteral("Device"), QStringLiteral("MoveSpeed"), 0), 11);
}

// Access codes come from System.ini and are matched by position: the first gives 1, the second 2,
// and a text that matches neither gives 0.
TEST_F(CameraSettingTest, AccessCodesAreSettingsAndTheDevicePageTakesAHostOnly) {
  TIniFile station(WexoAppPath() + QStringLiteral("System.ini"));
  // Checked before the codes are written, so an unknown text is refused even on a station without
  // codes.
  EXPECT_EQ(TIPCameraSettingFrm::AccessCodeIndex(QStringLiteral("x")), 0);
  station.WriteString(QStringLiteral("IPCamera"), QStringLiteral("ManageCode1"), QStringLiteral("first"));
  station.WriteString(QStringLiteral("IPCamera"), QStringLiteral("ManageCode2"), QStringLiteral("second"));
  EXPECT_EQ(TIPCameraSettingFrm::AccessCodeIndex(QStringLiteral("first")), 1);
  EXPECT_EQ(TIPCameraSettingFrm::AccessCodeIndex(QStringLiteral("second")), 2);
  EXPECT_EQ(TIPCameraSettingFrm::AccessCodeIndex(QString()), 0);
  QStringList opened;
  // OpenPage is shared by all windows, so the previous function is kept and put back at the end;
  // the replacement refers to the local list opened.
  const auto previous = TIPCameraSettingFrm::OpenPage;
  TIPCameraSettingFrm::OpenPage = [&](const QUrl& aUrl) { opened << aUrl.toString(); };
  TIPCameraSettingFrm f;
  for (const char* address : {"192.168.1.20", "cam-1.shop", "1.2.3.4/x?y", "a b", "javascript:x"}) {
    f.edtIP->setText(QLatin1String(address));
    f.btnDevice->click();
  }
  TIPCameraSettingFrm::OpenPage = previous;
  EXPECT_EQ(opened, (QStringList{QStringLiteral("http://192.168.1.20"), QStringLiteral("http://cam-1.shop")}));
}

}  // namespace
