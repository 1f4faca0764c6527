// The manager's approval of a staff right by staff card or fingerprint,
// logged as "管理授权".
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "admin/temp_login_form.h"
#include "devices/dp_finger_print_reader.h"
#include "devices/finger_hasher.h"
#include "devices/keyboard_wedge_reader.h"
#include "proxies/members/popedom_client.h"
#include "tests/admin/admin_fixture.h"
#include "tests/support/screenshot.h"

namespace {

class ManagerAccreditTest : public TAdminTest {
 protected:
  void SetUp() override {
    TAdminTest::SetUp();
    ShopParameter.IsTempAccredit = true;
    ShopParameter.IsUseFingerPrints = false;
    SystemParameter.ReadCardWaitMillisecond = 300;
    TKeyboardWedgeWatch::SetTickClock([this] { return FTicks; });
    CdsDSSM->cdsWorkerPopedom()->SetData(TPopedomClient().GetAllByWorker(true));
    FillTable(CdsDSSM->cdsWorkerNameList(),
              {{"F_ID", ftString, 10}, {"F_NAME", ftString, 20}, {"F_CARDID", ftString, 50},
               {"F_ARCHIVESID", ftString, 10}, {"F_POPEDOMVALUE", ftString, 200}},
              {{V("07"), V("赵磊"), V("M0001"), V("001-DA07"), V("66666666")},
               {V("08"), V("黄丽"), V("M0002"), V("001-DA08"), V("66660000")}});
    FillTable(BaseDSSM->cdsFingerPrintsWorker,
              {{"F_IDENTITYID", ftString, 50}, {"F_TYPE", ftString, 20}, {"F_FINGERPRINT", ftString, 0}},
              {{V("001-DA07"), V("管理授权"), Variant(FingerHasher().Encrypt(QStringLiteral("FP-07")))}, {V("001-DA08"), V("管理授权"), Variant(FingerHasher().Encrypt(QStringLiteral("FP-08")))},
               {V("001-DA99"), V("管理授权"), Variant(FingerHasher().Encrypt(QStringLiteral("FP-99")))}});
  }
  void TearDown() override {
    TKeyboardWedgeWatch::SetTickClock({});
    ShopParameter.IsTempAccredit = false;
    ShopParameter.IsUseFingerPrints = false;
    SimulatedFingerReader()->Detach();
    TAdminTest::TearDown();
  }
  static Variant V(const char* s) { return Variant(QString::fromUtf8(s)); }
  std::unique_ptr<TAccreditWorkerForm> Form(int aPopedom = 5) {
    auto f = std::make_unique<TAccreditWorkerForm>();
    f->SetPopedom(aPopedom);
    f->SetFromForm(QStringLiteral(u"上钟"));
    f->SetSummary(QStringLiteral(u"接待单号[R1]项目单号[C1]技师-03"));
    return f;
  }
  static QString LogRows() {
    return Rows(QStringLiteral("SELECT F_USERID, COALESCE(F_USERNAME, '-'), F_WORKERID, F_POPEDOMNAME, F_FORM, "
                               "COALESCE(F_REMARK, '-'), F_ACCREDITTYPE FROM T_TEMPACCREDIT"),
                u'/', u';');
  }
  qint64 FTicks = 1000;
  TDialogAnswerer FAnswerer;
 protected:
  // Walked on SQLite and on PostgreSQL.
  void ACardReadInTimeApprovesTypedOrPastedOnesAreRefused();
  void OKChecksTheCardWithoutTimingAndUnknownCardsAreRefused();
  void AFingerprintOfAManagerWithTheRightApprovesWithTheRemark();
};
using ManagerAccreditOnPostgres = AdminOnPostgres<ManagerAccreditTest>;

void ManagerAccreditTest::ACardReadInTimeApprovesTypedOrPastedOnesAreRefused() {
  auto form = Form();
  EXPECT_EQ(form->windowTitle(), QStringLiteral(u"获取临时员工权限"));
  EXPECT_EQ(form->lblTitle->text(), QStringLiteral(u"获取权限<上钟授权>"));
  SaveScreenshot(form.get(), QStringLiteral("accredit_worker_form"));
  // Typed by hand: 100 ms a key.
  TSimulatedWedgeReader::Swipe(form->edtID, QStringLiteral("M0001"), false, [this](int ms) { FTicks += ms; }, 100);
  FAnswerer.Answer(ID::OK);
  form->CardEditLeft();
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"对不起！你不能手工输入卡号，请刷卡！"));
  // Pasted: always by hand.
  form->edtID->clear();
  QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
  QApplication::sendEvent(form->edtID, &paste);
  form->edtID->setText(QStringLiteral("M0001"));
  FAnswerer.Answer(ID::OK);
  form->CardEditLeft();
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"对不起！你不能手工输入卡号，请刷卡！"));
  // A card without the right, then one with it, both read by the reader.
  form->edtID->clear();
  TSimulatedWedgeReader::Swipe(form->edtID, QStringLiteral("M0002"), false, [this](int ms) { FTicks += ms; });
  FAnswerer.Answer(ID::OK);
  form->CardEditLeft();
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"08-黄丽没有此权限,请重新输入!"));
  form->edtID->clear();
  TSimulatedWedgeReader::Swipe(form->edtID, QStringLiteral("M0001"), true, [this](int ms) { FTicks += ms; });
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(LogRows(), QStringLiteral(u"cashier/-/07-赵磊/上钟授权/上钟/-/管理授权"));
}
TEST_F(ManagerAccreditTest, ACardReadInTimeApprovesTypedOrPastedOnesAreRefused) { ACardReadInTimeApprovesTypedOrPastedOnesAreRefused(); }
TEST_F(ManagerAccreditOnPostgres, ACardReadInTimeApprovesTypedOrPastedOnesAreRefused) { ACardReadInTimeApprovesTypedOrPastedOnesAreRefused(); }

void ManagerAccreditTest::OKChecksTheCardWithoutTimingAndUnknownCardsAreRefused() {
  auto form = Form(6);
  form->edtID->setText(QStringLiteral(""));
  FAnswerer.Answer(ID::OK);
  form->btnOK->click();
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"卡号为空,请重新刷卡验证!"));
  form->edtID->setText(QStringLiteral("NOPE"));
  FAnswerer.Answer(ID::OK);
  form->btnOK->click();
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"请输入正确管理卡号!"));
  form->edtID->setText(QStringLiteral("M0001"));  // typed: 确 定 does not time it
  form->btnOK->click();
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(One(QStringLiteral("SELECT F_POPEDOMNAME FROM T_TEMPACCREDIT")), QStringLiteral(u"直接结账授权"));
  // A staff right that is not of type 1 cannot be approved.
  FAnswerer.Answer(ID::OK);
  auto other = Form(3);
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"系统中无此权限,请升级!"));
  EXPECT_EQ(other->Popedom(), 0);
  // Switched off: false, the message only when asked for.
  ShopParameter.IsTempAccredit = false;
  FAnswerer.Answer(ID::OK);
  EXPECT_FALSE(TAccreditWorkerForm::IsSuccessfulDelegating(5, QString(), QString(), true));
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"对不起,您没有权限执行操作!"));
}
TEST_F(ManagerAccreditTest, OKChecksTheCardWithoutTimingAndUnknownCardsAreRefused) { OKChecksTheCardWithoutTimingAndUnknownCardsAreRefused(); }
TEST_F(ManagerAccreditOnPostgres, OKChecksTheCardWithoutTimingAndUnknownCardsAreRefused) { OKChecksTheCardWithoutTimingAndUnknownCardsAreRefused(); }

void ManagerAccreditTest::AFingerprintOfAManagerWithTheRightApprovesWithTheRemark() {
  ShopParameter.IsUseFingerPrints = true;
  TIniFile(WexoAppPath() + QStringLiteral("System.ini"))
      .WriteString(QStringLiteral("FingerPrints"), QStringLiteral("Device"), QStringLiteral("0"));
  SimulatedFingerReader()->Attach();
  auto form = Form(7);
  SimulatedFingerReader()->Capture(QStringLiteral("FP-NONE"));
  EXPECT_EQ(form->FingerState, QStringLiteral("failed"));
  FAnswerer.Answer(ID::OK);
  SimulatedFingerReader()->Capture(QStringLiteral("FP-99"));
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"档案号[001-DA99]不存在"));
  FAnswerer.Answer(ID::OK);
  SimulatedFingerReader()->Capture(QStringLiteral("FP-08"));
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"[08-黄丽]没有此权限,请重新输入!"));
  SimulatedFingerReader()->Capture(QStringLiteral("FP-07"));
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(LogRows(), QStringLiteral(u"cashier/-/07-赵磊/超次刷卡授权/上钟/|指纹认证|管理授权|/管理授权"));
}
TEST_F(ManagerAccreditTest, AFingerprintOfAManagerWithTheRightApprovesWithTheRemark) { AFingerprintOfAManagerWithTheRightApprovesWithTheRemark(); }
TEST_F(ManagerAccreditOnPostgres, AFingerprintOfAManagerWithTheRightApprovesWithTheRemark) { AFingerprintOfAManagerWithTheRightApprovesWithTheRemark(); }

}  // namespace
