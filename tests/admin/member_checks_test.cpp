// The member checks: the fingerprint check with its staff-print refusal, the
// member find's choice list and the card password change by right or by
// approval, with its change log row and SMS notice.
// Every road runs on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "admin/admin_module.h"
#include "admin/member_checks.h"
#include "admin/temp_login_form.h"
#include "checkout/bill_session.h"
#include "devices/dp_finger_print_reader.h"
#include "devices/finger_hasher.h"
#include "foundation/app_path.h"
#include "foundation/wexo_system.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/gbk.h"
#include "proxies/members/client_rule_client.h"
#include "rights/temp_accredit.h"
#include "serverlink/base_dssm.h"
#include "tests/admin/admin_fixture.h"
#include "tests/foundation/msg_form_capture.h"
#include "tests/support/member_finger_engine.h"
#include "tests/support/screenshot.h"

namespace {

QString Cipher(const QString& s) { return TWexoSystem::ZarnEncry(s, SettingsKey()); }

class MemberChecksTest : public TAdminTest {
 protected:
  void SetUp() override {
    TAdminTest::SetUp();
    Sql(QStringLiteral("DELETE FROM T_CLIENT; DELETE FROM T_CLIENTFINGERPLATE; DELETE FROM T_DATAUPLOADLOG"));
    Member("M001", "张三", "ZS", "13900000001", "0571-1", Cipher(QStringLiteral("111")), 1);
    Member("M002", "张四", "ZS", "13900000002", "", Cipher(QStringLiteral("222")), 0);
    Member("M003", "李五", "LW", "13900000003", "", QString(), 0);
    const auto print = [](const char* t) { return FingerHasher().Encrypt(QString::fromLatin1(t)); };
    Sql(QStringLiteral(u"INSERT INTO T_CLIENTFINGERPLATE (F_ID, F_CLIENTID, F_FINGER, F_FINGERPRINT) VALUES "
                       u"('1', 'M001', '右手食指', '%1'), ('2', 'M001', '左手拇指', '%2'), "
                       u"('3', 'M003', '右手食指', '%3')")
            .arg(print("FP-M1"), print("FP-STAFF"), print("FP-M3")));
    FillTable(BaseDSSM->cdsFingerPrintsWorker,
              {{"F_IDENTITYID", ftString, 50}, {"F_TYPE", ftString, 20}, {"F_FINGERPRINT", ftString, 0}},
              {{Variant(QStringLiteral("001-DA07")), Variant(QStringLiteral(u"管理授权")), Variant(print("FP-STAFF"))}});
    TAppInfo().WriteFlag(TAppInfoKey::IsUpdatePass, true);
    QFile::remove(WexoAppFile(QStringLiteral("sms.txt")));
    UserPopedom = Rights({});
  }
  void TearDown() override {
    SimulatedFingerReader()->Detach();
    ShopParameter.IsTempAccredit = false;
    TAppInfo().WriteFlag(TAppInfoKey::IsUpdatePass, false);
    ModuleRegistry().Empty<TTempAccreditService>();
    TAdminTest::TearDown();
  }
  static void Member(const char* aID, const char* aName, const char* aABC, const char* aMobile, const char* aPhone,
                     const QString& aPassword, int aSms) {
    QSqlQuery q = FFixture->Server().Database().Prepare(QStringLiteral(
        "INSERT INTO T_CLIENT (F_ID, F_NAME, F_NAMEABC, F_MOVETEL, F_TELEPHONE, F_PASSWORD, F_ISSMSAWOKE, F_SHOPID, "
        "F_CANCOSTMONEY) VALUES (?, ?, ?, ?, ?, ?, ?, '001', 100)"));
    for (const char* v : {aID, aName, aABC, aMobile, aPhone}) q.addBindValue(QString::fromUtf8(v));
    q.addBindValue(aPassword);
    q.addBindValue(aSms);
    TDatabase::Exec(q);
  }
  static QString Stored(const char* aID) {
    return One(QStringLiteral("SELECT COALESCE(F_PASSWORD, '') FROM T_CLIENT WHERE F_ID = '%1'").arg(QString::fromLatin1(aID)));
  }
  static QString LogRows() {
    return Joined(QStringLiteral("SELECT F_TABLENAME || '/' || F_KEYID || '/' || F_OPERATION || '/' || F_USERNAME || '/' || "
                                 "F_REMARK || '/' || F_SHOPID FROM T_DATAUPLOADLOG"),
                  u';');
  }
  static QString Sms() {
    QFile f(WexoAppFile(QStringLiteral("sms.txt")));
    return f.open(QIODevice::ReadOnly) ? Gbk::decode(f.readAll()) : QString();
  }
  std::unique_ptr<TChangeClientPassWordForm> Form(const QString& aID) {
    auto f = std::make_unique<TChangeClientPassWordForm>();
    f->edtID->setText(aID);
    f->MemberEditLeft();
    return f;
  }
  TDialogAnswerer FAnswerer;
 protected:
  // Walked on SQLite and on PostgreSQL.
  void TheFingerprintCheckRefusesAStaffPrintAndHandsBackThePassword();
  void TheFindTakesOneMatchAtOnceAndOffersSeveralInTheChoiceList();
  void TheFindTakesTheMemberOfAFingerOnTheReader();
  void TheOldPasswordChangesItWithTheLogRowAndTheNotice();
  void ThePasswordChangeLeavesTheOpenBillsMemberAlone();
  void AForcedChangeNeedsRight74OrAnApproval();
};
using MemberChecksOnPostgres = AdminOnPostgres<MemberChecksTest>;

void MemberChecksTest::TheFingerprintCheckRefusesAStaffPrintAndHandsBackThePassword() {
  {
    TClientFingerVerifyForm form;  // no reader attached
    EXPECT_EQ(form.windowTitle(), QStringLiteral(u"会员指纹认证  指纹仪未连接"));
    form.SetClientID(QStringLiteral("M003"));  // prints but no password
    EXPECT_EQ(form.lblStatus->text(), QStringLiteral(u"会员未录入指纹"));
    EXPECT_EQ(form.FingerCount(), 0);
  }
  SimulatedFingerReader()->Attach();
  TReturnPassword ret;
  TClientFingerVerifyForm form;
  form.SetClientID(QStringLiteral("M001"));
  form.SetReturnPassword(&ret);
  EXPECT_EQ(form.lblStatus->text(), QStringLiteral(u"会员已录入指纹:[右手食指][左手拇指]"));
  EXPECT_EQ(form.FingerCount(), 2);
  EXPECT_EQ(form.lblName->text(), QStringLiteral(u"张三"));
  SimulatedFingerReader()->Capture(QStringLiteral("FP-M3"));  // another member's finger
  EXPECT_EQ(form.FingerState, QStringLiteral("failed"));
  EXPECT_EQ(form.result(), 0);
  FAnswerer.Answer(ID::OK);
  SimulatedFingerReader()->Capture(QStringLiteral("FP-STAFF"));
  EXPECT_TRUE(FAnswerer.Last().text.contains(
      QRegularExpression(QStringLiteral(u"^对不起, 指纹属于员工\\[001-DA07\\], 禁止操作, 耗时\\d+ms$"))))
      << FAnswerer.Last().text.toStdString();
  EXPECT_EQ(form.result(), 0);  // stays open
  SimulatedFingerReader()->Capture(QStringLiteral("FP-M1"));
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(TWexoSystem::ZarnDecry(ret.rtnPwd, SettingsKey()), QStringLiteral("111"));
  // The abort and cancel links.
  TClientFingerVerifyForm other;
  other.lbAbort->click();
  EXPECT_EQ(other.result(), 3);
}

TEST_F(MemberChecksTest, TheFingerprintCheckRefusesAStaffPrintAndHandsBackThePassword) { TheFingerprintCheckRefusesAStaffPrintAndHandsBackThePassword(); }
TEST_F(MemberChecksOnPostgres, TheFingerprintCheckRefusesAStaffPrintAndHandsBackThePassword) { TheFingerprintCheckRefusesAStaffPrintAndHandsBackThePassword(); }

void MemberChecksTest::TheFindTakesOneMatchAtOnceAndOffersSeveralInTheChoiceList() {
  const struct {
    const char* text;
    const char* found;  // the member edit afterwards; "" when not found
    int choices;        // rows of the choice list (0: hidden)
    bool notice;
  } cases[] = {{"M002", "M002", 0, false},  {"13900000003", "M003", 0, false}, {"zs", "zs", 2, false},
               {"张", "张", 2, false},       {"0571", "M001", 0, false},       {"nobody", "nobody", 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    FAnswerer.Answer(ID::OK);
    auto form = Form(QString::fromUtf8(c.text));
    EXPECT_EQ(form->edtID->text(), QString::fromUtf8(c.found));
    EXPECT_EQ(form->dblcehClientName->isVisibleTo(form.get()), c.choices > 0);
    EXPECT_EQ(form->dblcehClientName->count(), c.choices);
    const bool found = c.choices == 0 && !c.notice;
    EXPECT_EQ(form->Member()->Active() && !form->Member()->IsEmpty(), found);
    if (found) { EXPECT_EQ(form->lblCardID->text(), QString::fromUtf8(c.found)); }
    EXPECT_EQ(FAnswerer.Texts().contains(QStringLiteral(u"您输入的会员不存在，请检查后再试！")), c.notice);
    FAnswerer.Clear();
    if (c.choices > 0) {
      form->dblcehClientName->setCurrentIndex(1);
      form->ChoiceLeft();
      EXPECT_FALSE(form->dblcehClientName->isVisibleTo(form.get()));
      EXPECT_EQ(form->edtID->text(), QStringLiteral("M002"));
      EXPECT_EQ(form->lblName->text(), QStringLiteral(u"张四"));
    }
  }
  TClientFindForm find;
  EXPECT_EQ(find.windowTitle(), QStringLiteral(u"查找会员      (只显示20条查询结果)"));
  find.edtID->setText(QStringLiteral("139"));
  find.show();
  QTest::keyClick(find.edtID, Qt::Key_Return);
  EXPECT_EQ(find.result(), QDialog::Accepted);
}

TEST_F(MemberChecksTest, TheFindTakesOneMatchAtOnceAndOffersSeveralInTheChoiceList) { TheFindTakesOneMatchAtOnceAndOffersSeveralInTheChoiceList(); }
TEST_F(MemberChecksOnPostgres, TheFindTakesOneMatchAtOnceAndOffersSeveralInTheChoiceList) { TheFindTakesOneMatchAtOnceAndOffersSeveralInTheChoiceList(); }

// A member's finger on the reader fills the find and closes it; a search
// that another window armed is neither taken over nor ended by the find.
void MemberChecksTest::TheFindTakesTheMemberOfAFingerOnTheReader() {
  MemberFingerEngine fingers;
  ASSERT_TRUE(fingers.Ready());
  TClientFingerVerifyZKForm* zk = fingers.Engine;
  // The background engine compares the stored templates as they are.
  const QString m3 = One(QStringLiteral("SELECT F_FINGERPRINT FROM T_CLIENTFINGERPLATE WHERE F_ID = '3'"));
  {
    TClientFindForm find;
    find.show();
    EXPECT_TRUE(zk->NotClose());
    SimulatedFingerReader()->Capture(m3);
    EXPECT_EQ(find.edtID->text(), QStringLiteral("M003"));
    EXPECT_EQ(find.result(), QDialog::Accepted);
  }
  EXPECT_FALSE(zk->NotClose());
  QString other;
  TClientFingerVerifyZKForm::FindClientBackGround(
      [&other](bool aFound, const TFingerVerifyResult& aResult) { other = aFound ? aResult.rtnClientID : QString(); });
  { TClientFindForm find; }
  EXPECT_TRUE(zk->NotClose());
  SimulatedFingerReader()->Capture(m3);
  EXPECT_EQ(other, QStringLiteral("M003"));
  TClientFingerVerifyZKForm::EndFingerVerify();
}

TEST_F(MemberChecksTest, TheFindTakesTheMemberOfAFingerOnTheReader) { TheFindTakesTheMemberOfAFingerOnTheReader(); }
TEST_F(MemberChecksOnPostgres, TheFindTakesTheMemberOfAFingerOnTheReader) { TheFindTakesTheMemberOfAFingerOnTheReader(); }

void MemberChecksTest::TheOldPasswordChangesItWithTheLogRowAndTheNotice() {
  auto form = Form(QStringLiteral("M001"));
  EXPECT_EQ(form->windowTitle(), QStringLiteral(u"修改会员卡密码  会员默认密码为空"));
  form->edtPassword->setText(QStringLiteral("999"));
  form->edtPassword1->setText(QStringLiteral("4321"));
  form->edtPassword2->setText(QStringLiteral("4321"));
  EXPECT_EQ(form->lblPassword1Count->text(), QStringLiteral("4"));
  FAnswerer.Answer(ID::OK);
  form->SavePassword();
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"原始密码错误！"));
  form->edtPassword->setText(QStringLiteral("111"));
  form->edtPassword2->setText(QStringLiteral("4322"));
  FAnswerer.Answer(ID::OK);
  form->SavePassword();
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"你的新密码和验证密码不一致，请检查！"));
  EXPECT_EQ(Stored("M001"), Cipher(QStringLiteral("111")));
  EXPECT_EQ(LogRows(), QString());
  form->edtPassword2->setText(QStringLiteral("4321"));
  form->show();
  SaveScreenshot(form.get(), QStringLiteral("change_client_password_form"));
  FAnswerer.Answer(ID::OK);
  form->SavePassword();
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"修改密码成功！")) << FAnswerer.Last().text.toStdString();
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(Stored("M001"), Cipher(QStringLiteral("4321")));
  EXPECT_EQ(form->Member()->FieldByName(QStringLiteral("F_PASSWORD"))->AsString(), Cipher(QStringLiteral("4321")));
  EXPECT_EQ(LogRows(), QStringLiteral(u"T_CLIENT/M001/修改会员资料/cashier//会员密码修改/001"));
  EXPECT_EQ(Sms(), QStringLiteral(u"13900000001\r\n发送内容\r\n尊敬的会员,您卡号为M001的密码已重设为4321,本店竭诚为您服务\r\n"));
}

TEST_F(MemberChecksTest, TheOldPasswordChangesItWithTheLogRowAndTheNotice) { TheOldPasswordChangesItWithTheLogRowAndTheNotice(); }
TEST_F(MemberChecksOnPostgres, TheOldPasswordChangesItWithTheLogRowAndTheNotice) { TheOldPasswordChangesItWithTheLogRowAndTheNotice(); }

// The window finds and changes a member on a row of its own: the member of
// a bill open at the cashier stays as it was.
void MemberChecksTest::ThePasswordChangeLeavesTheOpenBillsMemberAlone() {
  TBillSession bill;
  bill.cdsClient->SetData(TClientRuleClient().GetByID(QStringLiteral("M002")));
  auto form = Form(QStringLiteral("M001"));
  EXPECT_EQ(form->lblName->text(), QStringLiteral(u"张三"));
  form->edtPassword->setText(QStringLiteral("111"));
  form->edtPassword1->setText(QStringLiteral("4321"));
  form->edtPassword2->setText(QStringLiteral("4321"));
  FAnswerer.Answer(ID::OK);
  form->SavePassword();
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"修改密码成功！"));
  EXPECT_EQ(Stored("M001"), Cipher(QStringLiteral("4321")));
  ASSERT_EQ(bill.cdsClient->RecordCount(), 1);
  EXPECT_EQ(bill.cdsClient->FieldByName(QStringLiteral("F_ID"))->AsString(), QStringLiteral("M002"));
  EXPECT_EQ(bill.cdsClient->FieldByName(QStringLiteral("F_PASSWORD"))->AsString(), Cipher(QStringLiteral("222")));
  EXPECT_EQ(bill.cdsClient->ChangeCount(), 0);
}

TEST_F(MemberChecksTest, ThePasswordChangeLeavesTheOpenBillsMemberAlone) { ThePasswordChangeLeavesTheOpenBillsMemberAlone(); }
TEST_F(MemberChecksOnPostgres, ThePasswordChangeLeavesTheOpenBillsMemberAlone) { ThePasswordChangeLeavesTheOpenBillsMemberAlone(); }

void MemberChecksTest::AForcedChangeNeedsRight74OrAnApproval() {
  // Neither the right nor approvals: nothing changes.
  auto refused = Form(QStringLiteral("M002"));
  refused->cbPressure->setChecked(true);
  FAnswerer.Answer(ID::OK);
  refused->SavePassword();
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"您没有[强制修改会员密码]的权限!"));
  EXPECT_EQ(Stored("M002"), Cipher(QStringLiteral("222")));
  // Right 74, an empty new password after the question; no notice for a
  // member without SMS notices.
  UserPopedom = Rights({74});
  auto own = Form(QStringLiteral("M002"));
  own->cbPressure->setChecked(true);
  FAnswerer.Answer(ID::NO);
  own->SavePassword();
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"您没有输入新密码，要继续吗？"));
  EXPECT_EQ(Stored("M002"), Cipher(QStringLiteral("222")));
  FAnswerer.Answer(ID::YES).Answer(ID::OK);
  own->SavePassword();
  EXPECT_EQ(Stored("M002"), Cipher(QString()));
  EXPECT_EQ(Sms(), QString());
  // Another operator's approval, logged by the server.
  UserPopedom = Rights({});
  ShopParameter.IsTempAccredit = true;
  ModuleRegistry().Empty<TTempAccreditService>();
  FillAdminApprovals(ModuleRegistry());
  AddUser(QStringLiteral("boss"), QStringLiteral("boss-pw"), Rights({74}), Rights({74}));
  auto approved = Form(QStringLiteral("M001"));
  approved->cbPressure->setChecked(true);
  approved->edtPassword1->setText(QStringLiteral("7777"));
  approved->edtPassword2->setText(QStringLiteral("7777"));
  EXPECT_TRUE(RunWhileShown<TTempLoginForm>([&] { approved->SavePassword(); },
                                            [this](TTempLoginForm* f) {
                                              f->edtUserName->setText(QStringLiteral("boss"));
                                              f->edtPassword->setText(QStringLiteral("boss-pw"));
                                              FAnswerer.Answer(ID::OK);
                                              f->btnOK->click();
                                            }));
  EXPECT_EQ(Stored("M001"), Cipher(QStringLiteral("7777")));
  EXPECT_EQ(One(QStringLiteral("SELECT F_USERID || '/' || F_USERNAME || '/' || F_FORM || '/' || F_SUMMARY FROM T_TEMPACCREDIT")),
            QStringLiteral(u"cashier/boss/强制修改密码/会员卡号:M001"));
  EXPECT_EQ(LogRows(), QStringLiteral(u"T_CLIENT/M002/修改会员资料/cashier//会员密码修改/001;"
                                      u"T_CLIENT/M001/修改会员资料/cashier//会员密码修改/001"));
  EXPECT_TRUE(Sms().contains(QStringLiteral(u"密码已重设为7777")));
}

TEST_F(MemberChecksTest, AForcedChangeNeedsRight74OrAnApproval) { AForcedChangeNeedsRight74OrAnApproval(); }
TEST_F(MemberChecksOnPostgres, AForcedChangeNeedsRight74OrAnApproval) { AForcedChangeNeedsRight74OrAnApproval(); }

}  // namespace
