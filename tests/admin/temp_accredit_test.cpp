// The approval of one right by another operator (checked and logged by the
// server) and by a manager's card or fingerprint.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "admin/admin_module.h"
#include "admin/temp_accredit_log.h"
#include "admin/temp_login_form.h"
#include "devices/dp_finger_print_reader.h"
#include "devices/finger_hasher.h"
#include "devices/keyboard_wedge_reader.h"
#include "proxies/members/user_rule_client.h"
#include "proxies/staff/temp_accredit_rule_client.h"
#include "rights/temp_accredit.h"
#include "tests/admin/admin_fixture.h"
#include "tests/foundation/msg_form_capture.h"
#include "tests/support/screenshot.h"

namespace {

// Drives the approval of right 35 through the password dialog, the IsSuccessfulTempLogin call and
// a simulated fingerprint reader, and checks the verdict, the message and the rows left in
// T_TEMPACCREDIT. SetUp creates operators who each fail or pass for one reason, so a refusal
// points to a single rule. An accepted approval writes one log row and a refused one writes none,
// which is why many tests end by counting rows. The walk methods run on both databases, the tests
// written out in full on the fixture's own. Expected message boxes get their answer from FAnswerer
// beforehand.
class TempAccreditTest : public TAdminTest {
 protected:
  void SetUp() override {
    TAdminTest::SetUp();
    // boss lends 35; own-only holds 35 without lending it; the role lends
    // 35 to its user; the stopped operator would lend it.
    AddUser(QStringLiteral("boss"), QStringLiteral("boss-pw"), Rights({35}), Rights({35, 228}));
    // The first rights list is what the operator holds, the second what may be lent. This one has
    // 35 in the first only, boss in both.
    AddUser(QStringLiteral("ownonly"), QStringLiteral("own-pw1"), Rights({35}), Rights({}));
    // The fifth argument is the kind of entry: 2 makes a role, 1 a stopped operator, 0 an ordinary
    // one. The last argument of the entries below names the role they belong to.
    AddUser(QStringLiteral("前台角色"), QString(), Rights({35}), Rights({35}), 2);
    // Both own lists are empty, so an approval by this user can come only from the role, which is
    // found by exactly this name.
    AddUser(QStringLiteral("roleuser"), QStringLiteral("role-pw"), Rights({}), Rights({}), 0, QStringLiteral("前台角色"));
    // Both own lists hold 35, yet no role "gone" is created. The expected refusal shows that a
    // missing role does not fall back to the user's own rights.
    AddUser(QStringLiteral("orphan"), QStringLiteral("orph-pw"), Rights({35}), Rights({35}), 0, QStringLiteral("gone"));
    // Right and password are in order here, so only the stopped mark can cause the refusal.
    AddUser(QStringLiteral("stopped"), QStringLiteral("stop-pw"), Rights({35}), Rights({35}), 1);
    ShopParameter.IsTempAccredit = true;
    ShopParameter.IsUseFingerPrints = false;
  }
  // The shop parameters and the reader outlive a single test, so they are put back here; otherwise
  // the next test would start with approvals switched on or a reader attached.
  void TearDown() override {
    ShopParameter.IsTempAccredit = false;
    ShopParameter.IsUseFingerPrints = false;
    SimulatedFingerReader()->Detach();
    TAdminTest::TearDown();
  }
  // Joins the columns of a log row with '/'. In SQL a NULL in a || chain makes the whole result
  // NULL, so the columns that may be empty are replaced by '-'. An empty string stays empty and
  // does not become '-'. The query sets no order, so the result suits a comparison with one row.
  static QString LogRows() {
    QSqlQuery q = FFixture->Server().Database().Exec(QStringLiteral(
        "SELECT F_USERID || '/' || COALESCE(F_USERNAME, '-') || '/' || COALESCE(F_WORKERID, '-') || '/' || "
        "F_POPEDOMNAME || '/' || COALESCE(F_FORM, '-') || '/' || COALESCE(F_SUMMARY, '-') || '/' || "
        "COALESCE(F_REMARK, '-') || '/' || F_ACCREDITTYPE || '/' || COALESCE(F_SHOPID, '-') FROM T_TEMPACCREDIT"), {});
    QStringList rows;
    while (q.next()) rows << q.value(0).toString();
    return rows.join(u';');
  }
  // Builds the dialog without showing it; the tests call CheckUser() or feed the reader directly.
  // The form name and the summary given here come back in the F_FORM and F_SUMMARY columns of the
  // log.
  static std::unique_ptr<TTempLoginForm> Form(int aPopedom = 35) {
    auto f = std::make_unique<TTempLoginForm>();
    f->SetPopedom(aPopedom);
    f->SetFromForm(QStringLiteral(u"开单收银"));
    f->SetSummary(QStringLiteral(u"接待单:R1卡号:"));
    return f;
  }
  TDialogAnswerer FAnswerer;
  // Walked on SQLite and on PostgreSQL.
  void EveryRefusalOfThePasswordWayHasItsTextAndLogsNothing();
  void AnApprovalIsCheckedAndLoggedByTheServerThroughTheSlot();
  void AGrantTakenAwayOnOneWorkstationRefusesTheNextApprovalOnAnother();
};
using TempAccreditTestOnPostgres = AdminOnPostgres<TempAccreditTest>;

void TempAccreditTest::EveryRefusalOfThePasswordWayHasItsTextAndLogsNothing() {
  auto form = Form();
  EXPECT_EQ(form->lblTitle->text(), QStringLiteral(u"获取权限<删除消费>"));
  // Each row breaks one rule. The stopped operator gives the right password and still gets the
  // stopped text, and "BOSS-PW" fails because passwords are case sensitive.
  const struct {
    const char* name;
    const char* password;
    const char16_t* text;
  } cases[] = {
      {"", "x", u"用户名或密码为空,请重新输入!"},
      {"boss", "", u"用户名或密码为空,请重新输入!"},
      {"nobody", "whatever", u"用户名不存在!"},
      {"boss", "own-pw1", u"密码错误,请重新输入!"},  // another operator's password
      {"boss", "BOSS-PW", u"密码错误,请重新输入!"},
      {"stopped", "stop-pw", u"用户已停用,请重新输入!"},
      {"ownonly", "own-pw1", u"用户名没有此权限,请重新输入!"},  // held, not lendable
      {"orphan", "orph-pw", u"用户名没有此权限,请重新输入!"},   // its role is gone
      {"前台角色", "role", u"用户名不存在!"},                    // a role approves nothing
  };
  // One dialog serves all cases, so a refusal must leave it ready for the next try. Each round
  // queues its own answer, as each refusal opens one box.
  for (const auto& c : cases) {
    form->edtUserName->setText(QString::fromUtf8(c.name));
    form->edtPassword->setText(QString::fromUtf8(c.password));
    FAnswerer.Answer(ID::OK);
    EXPECT_FALSE(form->CheckUser()) << c.name;
    EXPECT_EQ(FAnswerer.Last().text, QString::fromUtf16(c.text)) << c.name;
  }
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_TEMPACCREDIT")), QStringLiteral("0"));
}

void TempAccreditTest::AnApprovalIsCheckedAndLoggedByTheServerThroughTheSlot() {
  // The slot is emptied before it is filled, so that the service under test is the one
  // FillAdminApprovals puts in. This walk uses EXPECT throughout: a failed ASSERT would return
  // early and skip the emptying at the end.
  ModuleRegistry().Empty<TTempAccreditService>();
  FillAdminApprovals(ModuleRegistry());
  // Cleared first, so that the name found after the approval can only come from this run.
  SetTempLoginUserName(QString());
  // The cashier lacks right 35; the role's user approves with the role's grant.
  bool granted = false;
  // The first function makes the blocking call, the second works the dialog while it is open. The
  // return value tells whether the dialog appeared at all, and granted carries the verdict out of
  // the call.
  EXPECT_TRUE(RunWhileShown<TTempLoginForm>(
      [&] { granted = IsSuccessfulTempLogin(35, QStringLiteral(u"开单收银"), QStringLiteral(u"接待单:R1卡号:"), true); },
      [](TTempLoginForm* f) {
        SaveScreenshot(f, QStringLiteral("temp_login_form"));
        f->edtUserName->setText(QStringLiteral("roleuser"));
        f->edtPassword->setText(QStringLiteral("role-pw"));
        f->btnOK->click();
      }));
  EXPECT_TRUE(granted);
  EXPECT_EQ(TempLoginUserName(), QStringLiteral("roleuser"));
  // The requester comes first (cashier), then the approver (roleuser). Worker and remark are NULL
  // and show as '-', and the last part is the shop.
  EXPECT_EQ(LogRows(), QStringLiteral(u"cashier/roleuser/-/删除消费/开单收银/接待单:R1卡号:/-/用户授权/001"));
  EXPECT_TRUE(One(QStringLiteral("SELECT F_ID FROM T_TEMPACCREDIT")).startsWith(u"001-"));
  // Cancelled: false, the last approver kept.
  EXPECT_TRUE(RunWhileShown<TTempLoginForm>(
      [&] { granted = IsSuccessfulTempLogin(35, QStringLiteral(u"开单收银"), QString(), true); },
      [](TTempLoginForm* f) { f->btnCancel->click(); }));
  // granted was true from the approval above, so false here proves that the cancelled call
  // returned its own verdict.
  EXPECT_FALSE(granted);
  // Switched off: no dialog, the refusal only when asked for.
  ShopParameter.IsTempAccredit = false;
  // One answer is queued for two calls: the last argument asks for the refusal text, and the call
  // that passes false must open no box.
  FAnswerer.Answer(ID::OK);
  EXPECT_FALSE(IsSuccessfulTempLogin(35, QString(), QString(), true));
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"对不起,您没有权限执行操作!"));
  EXPECT_FALSE(IsSuccessfulTempLogin(35, QString(), QString(), false));
  // The single box is the refusal just above; neither the approval nor the cancelling raised a
  // message.
  EXPECT_EQ(FAnswerer.Calls().size(), 1u);
  ModuleRegistry().Empty<TTempAccreditService>();
}

void TempAccreditTest::AGrantTakenAwayOnOneWorkstationRefusesTheNextApprovalOnAnother() {
  auto form = Form();
  form->edtUserName->setText(QStringLiteral("boss"));
  form->edtPassword->setText(QStringLiteral("boss-pw"));
  // This approval succeeds and leaves the one log row that the count at the end expects.
  EXPECT_TRUE(form->CheckUser());
  // Workstation A saves boss without the grant of 35.
  TClientDataSet users;
  // The users are fetched into a data set of their own, so the edit below does not touch the list
  // this workstation's dialog reads.
  users.SetData(TUserRuleClient().GetAll(true));
  ASSERT_TRUE(users.Locate(QStringLiteral("F_USERNAME"), Variant(QStringLiteral("boss"))));
  users.Edit();
  // Right 35 is dropped and 228 kept. StoredRights takes the user name along with the rights, so
  // the value is made for this one user.
  users.FieldByName(QStringLiteral("F_AccreditValue"))->SetAsString(StoredRights(Rights({228}), QStringLiteral("boss")));
  // The edit must be posted before Delta() is taken, or the change would not be part of what is
  // sent.
  users.Post();
  // Starts at -1, so the 0 asserted below can only have been set by Save.
  int errors = -1;
  QString message;
  TUserRuleClient().Save(users.Delta(), Variant(), errors, message);
  ASSERT_EQ(errors, 0) << message.toStdString();
  // Workstation B: its list still lends 35, the server says no.
  auto again = Form();
  again->edtUserName->setText(QStringLiteral("boss"));
  again->edtPassword->setText(QStringLiteral("boss-pw"));
  FAnswerer.Answer(ID::OK);
  EXPECT_FALSE(again->CheckUser());
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"用户名没有此权限,请重新输入!"));
  // Still the row of the first approval: 1 + 0 = 1.
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_TEMPACCREDIT")), QStringLiteral("1"));
}

TEST_F(TempAccreditTest, EveryRefusalOfThePasswordWayHasItsTextAndLogsNothing) { EveryRefusalOfThePasswordWayHasItsTextAndLogsNothing(); }
TEST_F(TempAccreditTestOnPostgres, EveryRefusalOfThePasswordWayHasItsTextAndLogsNothing) { EveryRefusalOfThePasswordWayHasItsTextAndLogsNothing(); }
TEST_F(TempAccreditTest, AnApprovalIsCheckedAndLoggedByTheServerThroughTheSlot) { AnApprovalIsCheckedAndLoggedByTheServerThroughTheSlot(); }
TEST_F(TempAccreditTestOnPostgres, AnApprovalIsCheckedAndLoggedByTheServerThroughTheSlot) { AnApprovalIsCheckedAndLoggedByTheServerThroughTheSlot(); }
TEST_F(TempAccreditTest, AGrantTakenAwayOnOneWorkstationRefusesTheNextApprovalOnAnother) { AGrantTakenAwayOnOneWorkstationRefusesTheNextApprovalOnAnother(); }
TEST_F(TempAccreditTestOnPostgres, AGrantTakenAwayOnOneWorkstationRefusesTheNextApprovalOnAnother) { AGrantTakenAwayOnOneWorkstationRefusesTheNextApprovalOnAnother(); }

TEST_F(TempAccreditTest, TheFingerprintWayNeedsAnEnrolledApprovalPrintAndNoPassword) {
  // These are the prints the server knows: boss and ownonly. Passing both values in one arg() call
  // replaces %1 and %2 in a single pass, so a percent sign inside the first value cannot be taken
  // for a placeholder.
  Sql(QStringLiteral("INSERT INTO T_FINGERPLATE (F_ID, F_TYPE, F_IDENTITYID, F_FINGERPRINT, F_SHOPID) VALUES "
                     "('1', '用户授权', 'boss', '%1', '001'), ('2', '用户授权', 'ownonly', '%2', '001')")
          .arg(FingerHasher().Encrypt(QStringLiteral("FP-BOSS")), FingerHasher().Encrypt(QStringLiteral("FP-OWN"))));
  // The workstation's own list has the same two prints and a third for stopped, which makes it
  // possible to match a finger here that the server then turns down.
  FillTable(BaseDSSM->cdsFingerPrintsUser,
            {{"F_IDENTITYID", ftString, 50}, {"F_TYPE", ftString, 20}, {"F_FINGERPRINT", ftString, 0}},
            {{Variant(QStringLiteral("boss")), Variant(QStringLiteral("用户授权")), Variant(FingerHasher().Encrypt(QStringLiteral("FP-BOSS")))},
             {Variant(QStringLiteral("ownonly")), Variant(QStringLiteral("用户授权")), Variant(FingerHasher().Encrypt(QStringLiteral("FP-OWN")))},
             {Variant(QStringLiteral("stopped")), Variant(QStringLiteral("用户授权")), Variant(FingerHasher().Encrypt(QStringLiteral("FP-STOP")))}});
  // The switch, the device setting and the attached reader are all in place before the form is
  // built, because its state is expected to be "online" straight after construction.
  ShopParameter.IsUseFingerPrints = true;
  TIniFile(WexoAppPath() + QStringLiteral("System.ini")).WriteString(QStringLiteral("FingerPrints"), QStringLiteral("Device"), QStringLiteral("0"));
  SimulatedFingerReader()->Attach();
  auto form = Form();
  // isVisibleTo() asks whether the picture would be seen if the form were shown, so it works on a
  // form that is not.
  EXPECT_TRUE(form->imgFinger->isVisibleTo(form.get()));
  EXPECT_EQ(form->FingerState, QStringLiteral("online"));
  SimulatedFingerReader()->Capture(QStringLiteral("FP-NOBODY"));
  // An unknown print only changes the state; it opens no box, so no answer is queued for it.
  EXPECT_EQ(form->FingerState, QStringLiteral("failed"));
  EXPECT_TRUE(FAnswerer.Calls().empty());
  FAnswerer.Answer(ID::OK);
  // This print is matched to its owner, so the refusal can name ownonly, who holds 35 but may not
  // lend it.
  SimulatedFingerReader()->Capture(QStringLiteral("FP-OWN"));
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"用户名[ownonly]没有此权限,请重新输入!"));
  // Enrolled on this workstation only: the server knows no such print.
  FAnswerer.Answer(ID::OK);
  SimulatedFingerReader()->Capture(QStringLiteral("FP-STOP"));
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"用户名[stopped]不存在!"));
  // The capture alone closes the dialog as accepted: no name, no password and no call of
  // CheckUser() by the test.
  SimulatedFingerReader()->Capture(QStringLiteral("FP-BOSS"));
  EXPECT_EQ(form->result(), QDialog::Accepted);
  // A single row, so the three captures before it logged nothing. Unlike the password way, the
  // remark is filled and records the fingerprint check.
  EXPECT_EQ(LogRows(), QStringLiteral(u"cashier/boss/-/删除消费/开单收银/接待单:R1卡号:/|指纹认证|用户授权|/用户授权/001"));
  // Without the switch: no picture and no reader.
  ShopParameter.IsUseFingerPrints = false;
  auto plain = Form();
  EXPECT_FALSE(plain->imgFinger->isVisibleTo(plain.get()));
  EXPECT_GE(plain->edtUserName->minimumWidth(), 280);
}

TEST_F(TempAccreditTest, AFailedLogKeepsTheDialogAndASecondTryDrawsANewID) {
  auto form = Form();
  form->edtUserName->setText(QStringLiteral("boss"));
  form->edtPassword->setText(QStringLiteral("boss-pw"));
  // With the table renamed, writing the log fails although name, password and right are in order,
  // so the refusal comes from the save alone.
  Sql(QStringLiteral("ALTER TABLE T_TEMPACCREDIT RENAME TO T_TEMPACCREDIT_AWAY"));
  FAnswerer.Answer(ID::OK);
  EXPECT_FALSE(form->CheckUser());
  // The table is put back before anything is checked, since the queries and the second try below
  // need it under its own name.
  Sql(QStringLiteral("ALTER TABLE T_TEMPACCREDIT_AWAY RENAME TO T_TEMPACCREDIT"));
  EXPECT_TRUE(FAnswerer.Last().text.startsWith(u"保存错误:")) << FAnswerer.Last().text.toStdString();
  const QString firstID = One(QStringLiteral("SELECT MAX(F_ID) FROM T_TEMPACCREDIT"));
  // Name and password are not typed again: the failed save has left the dialog's input usable.
  EXPECT_TRUE(form->CheckUser());
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_TEMPACCREDIT")), QStringLiteral("1"));
  EXPECT_NE(One(QStringLiteral("SELECT F_ID FROM T_TEMPACCREDIT")), firstID);
}

TEST_F(TempAccreditTest, WrongPasswordsAreThrottledLikeLogins) {
  auto form = Form();
  form->edtUserName->setText(QStringLiteral("boss"));
  // The limit is read from the throttle, so the loop uses up exactly the allowed failures even if
  // that number changes.
  for (int i = 0; i < TLoginThrottle::MaxFailures; ++i) {
    form->edtPassword->setText(QStringLiteral("wrong-%1").arg(i));
    FAnswerer.Answer(ID::OK);
    EXPECT_FALSE(form->CheckUser());
  }
  form->edtPassword->setText(QStringLiteral("boss-pw"));  // the right one, too late
  FAnswerer.Answer(ID::OK);
  // The password is correct and still refused, so the throttle takes precedence over a matching
  // password.
  EXPECT_FALSE(form->CheckUser());
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"密码错误次数过多,请稍后再试!"));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_TEMPACCREDIT")), QStringLiteral("0"));
}

// Sends a log row straight to Save without the server's check of the approver. boss may lend 35,
// so the row is not refused for lack of the right but for its type, UserAccreditType.
TEST_F(TempAccreditTest, TheServerSavesOnlyStaffApprovalsOutsideTheCheck) {
  TTempAccreditLog log(false);
  log.SetRight(QStringLiteral(u"删除消费"));
  log.DataSet()->FieldByName(QStringLiteral("F_ID"))->SetAsString(QStringLiteral("X1"));
  log.DataSet()->FieldByName(QStringLiteral("F_USERNAME"))->SetAsString(QStringLiteral("boss"));
  log.DataSet()->FieldByName(QStringLiteral("F_ACCREDITTYPE"))->SetAsString(UserAccreditType);
  // Posted first, so that the row is part of the delta that is sent.
  log.DataSet()->Post();
  int errors = 0;
  QString message;
  TTempAccreditRuleClient().Save(log.DataSet()->Delta(), errors, message);
  // The refusal comes back as an error count of 1, and the table must stay empty as well.
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_TEMPACCREDIT")), QStringLiteral("0"));
}

}  // namespace
