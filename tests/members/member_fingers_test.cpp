// The member fingerprint window on the simulated reader in both device
// kinds (enrolment, the duplicate check in the shared cache, overwrite,
// delete, test, the cache reload on closing) and the case photo folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QComboBox>
#include <QCheckBox>
#include <QLabel>
#include <QApplication>
#include <QSqlQuery>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

#include "devices/client_finger_verify_zk_form.h"
#include "devices/dp_finger_print_enroll.h"
#include "devices/dp_finger_print_reader.h"
#include "devices/finger_hasher.h"
#include "devices/zk_finger_engine.h"
#include "foundation/alert_window.h"
#include "foundation/app_path.h"
#include "foundation/system_parameter.h"
#include "members/case_photos.h"
#include "members/forms/case_history_photo_form.h"
#include "members/forms/client_finger_prints_form.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "tests/members/members_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"
#include "tests/support/window_fit.h"

namespace {

class MemberFingers : public MembersTest {
 protected:
  void SetUp() override {
    MembersTest::SetUp();
    ASSERT_TRUE(FDir.isValid());
    SetWexoAppPath(FDir.path());
    FUseFingers = ShopParameter.IsUseClientFingerPrints;
    ShopParameter.IsUseClientFingerPrints = true;
    AddMember(Q("MT-F1"), Q("指纹甲"));
    AddMember(Q("MT-F2"), Q("指纹乙"));
    Sql(Q("DELETE FROM T_CLIENTFINGERPLATE;"
          "INSERT INTO T_CLIENTFINGERPLATE (F_ID, F_CLIENTID, F_FINGER, F_FINGERPRINT) VALUES "
          "('MF1', 'MT-F1', '左手拇指', 'P-A'), ('MF2', 'MT-F1', '右手食指', 'P-B'), ('MF3', 'MT-F2', '左手拇指', 'P-C')"));
    SimulatedFingerReader()->Attach();
    TClientFingerVerifyZKForm::FreeInstance();  // its cache is built from the rows above
  }
  void TearDown() override {
    TClientFingerVerifyZKForm::EndFingerVerify();
    TClientFingerVerifyZKForm::FreeInstance();
    SimulatedFingerReader()->Detach();
    FreeAlert();
    Sql(Q("DELETE FROM T_CLIENTFINGERPLATE"));
    SetWexoAppPath(QString());
    ShopParameter.IsUseClientFingerPrints = FUseFingers;
    MembersTest::TearDown();
  }
  void UseDevice(int aKind) { TIniFile(WexoAppFile(Q("System.ini"))).WriteString(Q("FingerPrints"), Q("Device"), QString::number(aKind)); }
  static QStringList Fingers(const QString& aClient) {
    QStringList list;
    QSqlQuery q = FFixture->Server().Database().Exec(
        Q("SELECT F_FINGER, F_FINGERPRINT FROM T_CLIENTFINGERPLATE WHERE F_CLIENTID = ? ORDER BY F_ID"), {aClient});
    while (q.next()) list << q.value(0).toString() + u'=' + q.value(1).toString();
    list.sort();
    return list;
  }
  // Background loads of the shared cache end on the event loop.
  static bool WaitFor(const std::function<bool()>& aDone) {
    QElapsedTimer t;
    t.start();
    while (!aDone() && t.elapsed() < 20000) {
      QApplication::processEvents(QEventLoop::AllEvents, 20);
      QThread::msleep(5);
    }
    return aDone();
  }
  static void Press(const QString& aFeatures, int aTimes) {
    for (int i = 0; i < aTimes; ++i) SimulatedFingerReader()->Capture(aFeatures);
  }
  QTemporaryDir FDir;
  TDialogAnswerer FAnswers;
  bool FUseFingers = false;
};

TEST_F(MemberFingers, EngineEnrolsRefusesDuplicatesAndOverwrites) {
  UseDevice(1);
  TClientFingerPrintsForm form;
  ASSERT_TRUE(form.DeviceAvailable());
  form.SetClientID(Q("MT-F2"));
  EXPECT_EQ(form.lblStatus->text(), QStringLiteral(u"会员已录入指纹:[左手拇指]"));
  // A finger the member has is refused before enrolment starts.
  form.cbFinger->setCurrentText(QStringLiteral(u"左手拇指"));
  FAnswers.Answer(ID::OK);
  form.NewFinger();
  EXPECT_EQ(FAnswers.Texts().last(), QStringLiteral(u"已存在指纹[左手拇指]"));
  EXPECT_FALSE(form.Engine()->IsRegister());
  // Three presses enrol a new finger, logged press by press.
  form.cbFinger->setCurrentText(QStringLiteral(u"右手中指"));
  form.NewFinger();
  Press(Q("P-D"), 3);
  const QString log = form.mmoLog->toPlainText();
  EXPECT_TRUE(log.contains(QStringLiteral(u"注册状态: 请再次按手指 2 次! 指纹质量 不错, 质量=100"))) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral(u"注册状态: 指纹输入完成!")));
  EXPECT_TRUE(log.contains(QStringLiteral(u"添加[MT-F2]的用于[会员认证]的[右手中指]指纹成功!")));
  EXPECT_EQ(Fingers(Q("MT-F2")), (QStringList{QStringLiteral(u"右手中指=P-D"), QStringLiteral(u"左手拇指=P-C")}));
  // Another member's print, found in the shared cache of all members, is refused.
  TClientFingerVerifyZKForm* all = TClientFingerVerifyZKForm::GetInstance();
  ASSERT_TRUE(all->LoadFingerEngine(false));
  ASSERT_TRUE(WaitFor([all] { return all->FpcHandle() != 0 && !all->IsLoading(); }));
  form.cbFinger->setCurrentText(QStringLiteral(u"右手小指"));
  form.NewFinger();
  Press(Q("P-A"), 3);
  EXPECT_TRUE(form.mmoLog->toPlainText().contains(QStringLiteral(u"已存在的指纹, 一颗指纹只能对应一个卡号!")));
  EXPECT_EQ(Fingers(Q("MT-F2")).size(), 2);
  // A capture outside enrolment is a test against this member's prints.
  Press(Q("P-D"), 1);
  EXPECT_TRUE(form.mmoLog->toPlainText().contains(QStringLiteral(u"  您好!  指纹乙")));
  EXPECT_EQ(form.Status(), TFingerStatus::Verified);
  Press(Q("P-X"), 1);
  EXPECT_EQ(form.Status(), TFingerStatus::Failed);
  SaveScreenshot(&form, Q("member_fingerprints"));
  EXPECT_EQ(FitProblems(&form, false), QStringList());
}

TEST_F(MemberFingers, EnrolmentDialogKeepsEachFingersOwnTemplate) {
  UseDevice(0);
  TClientFingerPrintsForm form;
  ASSERT_TRUE(form.DeviceAvailable());
  form.SetClientID(Q("MT-F1"));
  EXPECT_EQ(form.lblStatus->text(), QStringLiteral(u"会员已录入指纹:[左手拇指][右手食指]"));
  // Left index (4), left thumb (5) and right thumb (6); the left thumb is on
  // file: No keeps it.
  TDPFingerPrintEnroll::WhenShown() = [](TDPEnrollForm& dialog) {
    dialog.Control()->Enroll(4, SimulatedTemplateBytes(Q("LI")));
    dialog.Control()->Enroll(5, SimulatedTemplateBytes(Q("LT")));
    dialog.Control()->Enroll(6, SimulatedTemplateBytes(Q("RT")));
    dialog.accept();
  };
  FAnswers.Answer(ID::NO);
  form.NewFinger();
  TDPFingerPrintEnroll::WhenShown() = {};
  EXPECT_TRUE(FAnswers.Texts().first().startsWith(QStringLiteral(u"会员[MT-F1]已经录入用于[会员认证]的[左手拇指]的指纹,需要覆盖吗?")));
  QStringList stored;
  for (const QString& row : Fingers(Q("MT-F1"))) {
    const QString label = row.section(u'=', 0, 0), print = row.section(u'=', 1);
    stored << label + u'=' + (print.startsWith(u"P-") ? print : FingerHasher().Decrypt(print));
  }
  stored.sort();
  QStringList expected{QStringLiteral(u"左手拇指=P-A"), QStringLiteral(u"右手食指=P-B"), QStringLiteral(u"左手食指=LI"),
                       QStringLiteral(u"右手拇指=RT")};
  expected.sort();
  EXPECT_EQ(stored, expected);
  // Yes replaces the template of that finger's row.
  TDPFingerPrintEnroll::WhenShown() = [](TDPEnrollForm& dialog) {
    dialog.Control()->Enroll(5, SimulatedTemplateBytes(Q("LT2")));
    dialog.accept();
  };
  FAnswers.Answer(ID::YES);
  form.NewFinger();
  TDPFingerPrintEnroll::WhenShown() = {};
  ASSERT_EQ(Fingers(Q("MT-F1")).size(), 4);
  EXPECT_EQ(FingerHasher().Decrypt(One(QStringLiteral(u"SELECT F_FINGERPRINT FROM T_CLIENTFINGERPLATE WHERE F_CLIENTID = 'MT-F1' "
                                                      u"AND F_FINGER = '左手拇指'"))),
            Q("LT2"));
  // A capture compares every row.
  SimulatedFingerReader()->Capture(Q("RT"));
  EXPECT_TRUE(form.mmoLog->toPlainText().contains(QStringLiteral(u"  您好!  指纹甲")));
}

TEST_F(MemberFingers, DeleteAndTheCacheReloadOnClosing) {
  UseDevice(1);
  TClientFingerVerifyZKForm* all = TClientFingerVerifyZKForm::GetInstance();
  ASSERT_TRUE(all->LoadFingerEngine(false));
  ASSERT_TRUE(WaitFor([all] { return all->FpcHandle() != 0 && !all->IsLoading(); }));
  const unsigned before = all->FpcHandle();
  {
    TClientFingerPrintsForm form;
    form.SetClientID(Q("MT-F1"));
    FAnswers.Answer(ID::YES);
    form.DelFinger();
    EXPECT_EQ(FAnswers.Texts().last(), QStringLiteral(u"是否要删除[MT-F1]的[左手拇指]的指纹?"));
    EXPECT_EQ(Fingers(Q("MT-F1")), QStringList{QStringLiteral(u"右手食指=P-B")});
    EXPECT_EQ(form.lblStatus->text(), QStringLiteral(u"会员已录入指纹:[右手食指]"));
    form.cbUpdate->setChecked(false);
    form.close();
  }
  EXPECT_EQ(all->FpcHandle(), before) << "unticked: the shared cache stays";
  {
    TClientFingerPrintsForm form;
    form.SetClientID(Q("MT-F2"));
    form.cbUpdate->setChecked(true);
    form.close();
  }
  EXPECT_TRUE(WaitFor([all, before] { return all->FpcHandle() != before && !all->IsLoading(); }));
  // Without prints.
  Sql(Q("DELETE FROM T_CLIENTFINGERPLATE WHERE F_CLIENTID = 'MT-F2'"));
  TClientFingerPrintsForm none;
  none.SetClientID(Q("MT-F2"));
  EXPECT_EQ(none.lblStatus->text(), QStringLiteral(u"会员未录入指纹"));
}

TEST_F(MemberFingers, CasePhotosStayInTheMembersFolder) {
  const QString saved = SystemParameter.LocalPhotoPath;
  SystemParameter.LocalPhotoPath = Q("Photo/");
  QDir(FDir.path()).mkdir(Q("Photo"));
  EXPECT_EQ(CasePhotos::Folder(Q("MT-F1")), WexoAppPath() + Q("Photo/MT-F1"));
  for (const char* bad : {"../x", "..", "a/b", "a\\b", "", "c:x"}) EXPECT_EQ(CasePhotos::Folder(Q(bad)), QString()) << bad;
  EXPECT_TRUE(CasePhotos::Files(Q("MT-F1")).isEmpty());
  const QString source = FDir.filePath(Q("case1.png"));
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::darkGreen);
  ASSERT_TRUE(picture.save(source));
  TCaseHistoryPhotoForm viewer;
  viewer.SetClientID(Q("MT-F1"));
  EXPECT_EQ(viewer.lstFiles->count(), 0);
  ASSERT_TRUE(viewer.ImportFile(source));
  EXPECT_TRUE(QFile::exists(FDir.filePath(Q("Photo/MT-F1/case1.png"))));
  EXPECT_EQ(viewer.lstFiles->count(), 1);
  EXPECT_FALSE(viewer.imgPhoto->pixmap().isNull());
  EXPECT_EQ(FitProblems(&viewer, false), QStringList());
  EXPECT_TRUE(viewer.ImportFile(source)) << "the same name replaces the copy";
  EXPECT_EQ(CasePhotos::Files(Q("MT-F1")), QStringList{Q("case1.png")});
  EXPECT_FALSE(CasePhotos::Remove(Q("MT-F1"), Q("../case1.png")));
  viewer.DeleteSelected();
  EXPECT_EQ(viewer.lstFiles->count(), 0);
  EXPECT_TRUE(viewer.imgPhoto->pixmap().isNull());
  EXPECT_EQ(CasePhotos::ColumnCount(7), 3);
  SystemParameter.LocalPhotoPath = saved;
}

}  // namespace
