// Operators and roles: the rights seed, the server's keeping of operator
// records (stored rights, hashed passwords, renames, the reset), the login
// by the rights of the operator or its role, the operators window and the
// minimum discount window.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>

#include "admin/temp_accredit_log.h"
#include "admin/user_form.h"
#include "admin/user_rights.h"
#include "platform/field.h"
#include "proxies/members/popedom_client.h"
#include "proxies/members/user_rule_client.h"
#include "tests/admin/admin_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/window_keys.h"

namespace {

// Fixture with five operators that differ in what the login and the windows must do with them: an
// ordinary one, a role, an operator living on that role's rights, a stopped one and a device
// operator. The walked bodies are members, so both databases can share them.
class OperatorsTest : public TAdminTest {
 protected:
  void SetUp() override {
    TAdminTest::SetUp();
    // The operator at work. The log rows checked below name admin as the one who made the change.
    LoginUserName = QStringLiteral("admin");
    // After name and password come the positions of the own rights and of those the operator may
    // grant, then the state and the role. State 0 is in use, 1 stopped and 2 marks a role.
    AddUser(QStringLiteral("admin"), QStringLiteral("admin-pw"), Rights({12, 35}), Rights({35}));
    AddUser(QStringLiteral("前台角色"), QString(), Rights({3, 35}), Rights({35}), 2);
    // Has no rights of its own, so whatever it is allowed to do must come from the role named
    // last.
    AddUser(QStringLiteral("roleuser"), QStringLiteral("role-pw"), QString(), QString(), 0, QStringLiteral("前台角色"));
    AddUser(QStringLiteral("stopped"), QStringLiteral("stop-pw"), Rights({3}), QString(), 1);
    AddUser(DeviceOperator1, QStringLiteral("device-pw"), Rights({3}), QString());
  }
  // The outcome of one login: whether it succeeded, the server's message and the rights as plain
  // text.
  struct TLogin {
    bool ok;
    QString message, popedom;
  };
  // A check of the password as another workstation logs in: this one
  // keeps the test operator's session.
  static TLogin Login(const QString& aUser, const QString& aPassword) {
    TLogin r;
    QString shop;
    r.ok = TUserRuleClient().Login(aUser, aPassword, r.message, r.popedom, shop);
    TAppServerFixture::UseTestSession();
    return r;
  }
  // The window with the companion answered by aFill (false: cancelled).
  static std::unique_ptr<TUserForm> Window() {
    auto w = std::make_unique<TUserForm>();
    // Shortens the time the hints stay up, so that they do not hold up the tests.
    w->HintMilliseconds = 10;
    return w;
  }
  // Reads a column as it stands in the table, so rights come back enciphered and the password
  // hashed.
  static QString Stored(const char* aColumn, const QString& aName) {
    return One(QStringLiteral("SELECT %1 FROM T_USER WHERE F_USERNAME = '%2'").arg(QString::fromLatin1(aColumn), aName));
  }
  // The stored rights are bound to the operator's name, so they can be read only with the name
  // they were saved under. After a rename this tells whether they were enciphered anew.
  static QString PlainOwn(const QString& aName) { return PlainRights(Stored("F_POPEDOMVALUE", aName), aName); }
  static QString PlainGrant(const QString& aName) { return PlainRights(Stored("F_AccreditValue", aName), aName); }
  TDialogAnswerer FAnswerer;
  // Walked on SQLite and on PostgreSQL.
  void LoginAnswersThePlainRightsOfTheOperatorOrItsRoleAndRefusesRoles();
  void RightsEditsBatchEditsAndCopyToGrantAreSavedEncipheredWithTheirLogRow();
  void AddingCopyingAndResettingKeepEveryPasswordOnTheServer();
};
using OperatorsTestOnPostgres = AdminOnPostgres<OperatorsTest>;

// Checks the rights table as a whole. Positions are what the program stores and asks for, so a
// doubled or missing one would mix up rights between operators.
TEST_F(OperatorsTest, TheSeedNamesEveryPositionOnceUnderHeadingsAndMarksTheLendableOnes) {
  TClientDataSet rights;
  rights.SetData(TPopedomClient().GetAll(true));
  QSet<QString> names;
  QSet<int> positions, lendable;
  bool headingFirst = false;
  rights.First();
  // The first row must be a heading, known by its dashes, or the rights at the top would stand
  // under none.
  headingFirst = rights.FieldByName(QStringLiteral("F_NAME"))->AsString().contains(QStringLiteral("---"));
  for (; !rights.Eof(); rights.Next()) {
    const QString name = rights.FieldByName(QStringLiteral("F_NAME"))->AsString();
    EXPECT_FALSE(names.contains(name)) << name.toStdString();
    EXPECT_LE(name.size(), 30);
    names.insert(name);
    const int p = rights.FieldByName(QStringLiteral("F_VALUE"))->AsInteger();
    EXPECT_FALSE(positions.contains(p)) << p;
    positions.insert(p);
    if (rights.FieldByName(QStringLiteral("F_IsTempPopedom"))->AsInteger() == 1) lendable.insert(p);
  }
  EXPECT_TRUE(headingFirst);
  // Positions were found to be unique above, so having 1 up to the number of rows leaves no room
  // for others: three rows, for example, must be 1, 2 and 3.
  for (int p = 1; p <= rights.RecordCount(); ++p) EXPECT_TRUE(positions.contains(p)) << p;  // no gaps
  // The exact set is fixed here, so making a right lendable, or no longer so, has to be entered in
  // this list as well.
  EXPECT_EQ(lendable, (QSet<int>{17, 19, 32, 35, 67, 68, 73, 74, 80, 89, 117, 118, 120, 163, 166, 194, 209, 216, 217, 228,
                                 235, 260, 270, 291, 292, 295, 303}));
  EXPECT_EQ(RightName(&rights, 12), QStringLiteral(u"用户管理"));
  TClientDataSet staff;
  // The rights for staff come from a table of their own, where just the rows of type 1 are
  // compared.
  staff.SetData(TPopedomClient().GetAllByWorker(true));
  QSet<int> staffType1;
  for (staff.First(); !staff.Eof(); staff.Next())
    if (staff.FieldByName(QStringLiteral("F_TYPE"))->AsInteger() == 1)
      staffType1.insert(staff.FieldByName(QStringLiteral("F_VALUE"))->AsInteger());
  EXPECT_EQ(staffType1, (QSet<int>{5, 6, 7, 8}));
}

void OperatorsTest::LoginAnswersThePlainRightsOfTheOperatorOrItsRoleAndRefusesRoles() {
  // An operator without a role gets its own rights, in plain text and not in the stored form.
  EXPECT_EQ(Login(QStringLiteral("admin"), QStringLiteral("admin-pw")).popedom, Rights({12, 35}));
  EXPECT_EQ(Login(QStringLiteral("roleuser"), QStringLiteral("role-pw")).popedom, Rights({3, 35}));
  EXPECT_FALSE(Login(QStringLiteral("前台角色"), QStringLiteral("role")).ok);
  // The password is the right one, so the refusal can come only from the stopped state, as the
  // message confirms.
  const TLogin stopped = Login(QStringLiteral("stopped"), QStringLiteral("stop-pw"));
  EXPECT_FALSE(stopped.ok);
  EXPECT_EQ(stopped.message, QStringLiteral(u"该用户已停用!"));
  // The list the workstations read holds the stored forms and no password.
  TClientDataSet users;
  users.SetData(TUserRuleClient().GetAll(true));
  // FindField answers null for a column that is missing, which is what is wanted here.
  EXPECT_EQ(users.FindField(QStringLiteral("F_PASSWORD")), nullptr);
  // The list alone is enough to work out a role user's rights: they are looked up in the row of
  // its role.
  EXPECT_EQ(ReadUserRights(&users, QStringLiteral("roleuser")).own, Rights({3, 35}));
  EXPECT_EQ(ReadUserRights(&users, QStringLiteral("admin")).grant, Rights({35}));
}

TEST_F(OperatorsTest, TheWindowBuildsItsPanelFromTheRightsTableAndLocksRoleUsers) {
  // Done before the window is built, since the panel is made from the rights table at that time.
  Sql(QStringLiteral("UPDATE T_POPEDOM SET F_REMARK = '隐藏' WHERE F_VALUE = '4'"));
  auto w = Window();
  EXPECT_EQ(w->windowTitle(), QStringLiteral(u"用户管理"));
  EXPECT_EQ(w->BoxesOf(4), nullptr);  // hidden
  ASSERT_NE(w->BoxesOf(35), nullptr);
  // Position 35 is among the lendable ones of the seed and 12 is not, and this decides whether the
  // box for granting can be used.
  EXPECT_TRUE(w->BoxesOf(35)->grant->isEnabled());
  EXPECT_FALSE(w->BoxesOf(12)->grant->isEnabled());  // not lendable
  EXPECT_EQ(w->BoxesOf(35)->grant->text(), QStringLiteral(u"删除消费"));
  EXPECT_EQ(w->Groups().size(), 7u);
  // The group headings stand 5 points above the window's 15 pixels.
  int headings = 0;
  for (QLabel* l : w->findChildren<QLabel*>())
    if (l->text().contains(QStringLiteral("---"))) {
      ++headings;
      // At 96 dots per inch 5 points are 6.67 pixels, and 15 and 6.67 make 21.67, rounded to 22.
      EXPECT_EQ(l->font().pixelSize(), 22) << l->text().toStdString();
    }
  EXPECT_EQ(headings, 7);
  // Operators tab: no role, no device operator; disabled ones hidden at first.
  QStringList shown;
  // Walks the filtered list, so the names are just those the tab shows.
  for (w->Users()->First(); !w->Users()->Eof(); w->Users()->Next())
    shown << w->Users()->FieldByName(QStringLiteral("F_USERNAME"))->AsString();
  EXPECT_EQ(shown, (QStringList{QStringLiteral("admin"), QStringLiteral("roleuser")}));
  w->chkHideStopped->setChecked(false);
  // The stopped operator joins the other two. The device operator and the role stay out whether or
  // not the box is ticked.
  EXPECT_EQ(w->Users()->RecordCount(), 3);
  ASSERT_TRUE(w->ShowUser(QStringLiteral("roleuser")));
  EXPECT_TRUE(w->BoxesOf(35)->own->isChecked());  // the role's
  EXPECT_TRUE(w->BoxesOf(3)->own->isChecked());
  // A role user's boxes show the role's rights but cannot be changed here, since a change would
  // belong to the role.
  EXPECT_FALSE(w->BoxesOf(3)->own->isEnabled());
  FAnswerer.Answer(ID::OK);
  // The box for granting does take the click, so the refusal comes as a message, and no change may
  // be left in the list.
  w->BoxesOf(35)->grant->click();
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"您不能修改角色用户,若需修改,请修改对应角色的权限！"));
  EXPECT_EQ(w->Users()->ChangeCount(), 0);
  EXPECT_FALSE(w->cbbState->isHidden());
  // Tab 1 holds the roles and tab 0 the operators.
  w->SetTab(1);
  EXPECT_EQ(w->Users()->RecordCount(), 1);
  EXPECT_TRUE(w->cbbState->isHidden());  // roles have no state
  ASSERT_TRUE(w->ShowUser(QStringLiteral("前台角色")));
  FAnswerer.Answer(ID::OK);
  // The role is still named by roleuser, who would lose every right with it.
  w->DeleteRecord();
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"该角色有用户在使用,无法删除！"));
  w->SetTab(0);
  ASSERT_TRUE(w->ShowUser(QStringLiteral("admin")));
  SaveScreenshot(w.get(), QStringLiteral("user_form"));
}

// Three saves in a row in the same window: a single edit with the copy, a batch over two operators
// and one with nothing changed. The second starts from the rights the first has stored.
void OperatorsTest::RightsEditsBatchEditsAndCopyToGrantAreSavedEncipheredWithTheirLogRow() {
  // Added before the window is built, so that its list has two operators to tick.
  AddUser(QStringLiteral("clerk"), QStringLiteral("clerk-pw"), Rights({3, 7}), QString());
  auto w = Window();
  ASSERT_TRUE(w->ShowUser(QStringLiteral("admin")));
  w->BoxesOf(3)->own->click();
  // Copies the own rights to the grant side as a whole. Position 12 is included although its box
  // there is disabled for the mouse.
  w->btnCopyToGrant->click();
  ASSERT_TRUE(w->SaveData());
  EXPECT_EQ(PlainOwn(QStringLiteral("admin")).left(40), Rights({3, 12, 35}).left(40));
  EXPECT_EQ(PlainGrant(QStringLiteral("admin")).left(40), Rights({3, 12, 35}).left(40));  // disabled boxes too
  EXPECT_EQ(One(QStringLiteral("SELECT F_OPERATION || '/' || F_REMARK FROM T_LOGINLOG")),
            QStringLiteral(u"修改权限/操作员【admin】修改权限"));
  // Batch: one click changes one own right in every ticked operator.
  w->SetBatch(true);
  w->SetSelected(QStringLiteral("admin"), true);
  w->SetSelected(QStringLiteral("clerk"), true);
  ASSERT_TRUE(w->ShowUser(QStringLiteral("clerk")));
  // The click adds position 9 to both ticked operators and leaves their other rights alone: clerk
  // goes from 3, 7 to 3, 7, 9 and admin from 3, 12, 35 to 3, 9, 12, 35.
  w->BoxesOf(9)->own->click();
  ASSERT_TRUE(w->SaveData());
  EXPECT_EQ(PlainOwn(QStringLiteral("clerk")).left(40), Rights({3, 7, 9}).left(40));
  EXPECT_EQ(PlainOwn(QStringLiteral("admin")).left(40), Rights({3, 9, 12, 35}).left(40));
  // Nothing to save.
  FAnswerer.Answer(ID::OK);
  EXPECT_FALSE(w->SaveData());
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"您未进行任何数据修改!"));
}

// Follows a new operator from the checks of its input to the login, with the password looked at
// only as the server keeps it.
void OperatorsTest::AddingCopyingAndResettingKeepEveryPasswordOnTheServer() {
  auto w = Window();
  ASSERT_TRUE(w->ShowUser(QStringLiteral("admin")));
  // The companion's checks, in order, then a good one.
  const struct {
    // The rows show the order of the checks. The first also has too short a password, yet the
    // missing name is what is told. The second has two passwords of sufficient length that differ,
    // the third two equal ones of five characters.
    const char *name, *pw1, *pw2;
    const char16_t* text;
  } refusals[] = {{"  ", "x", "x", u"请输入用户名!"},
                  {"new", "123456", "123457", u"您输入的两次密码不一致!"},
                  {"new", "12345", "12345", u"您输入的密码长度太短,必须大于或等于6位数!"}};
  for (const auto& r : refusals) {
    // A fresh companion for each row, so nothing typed for one case is left for the next.
    TUserEdiTForm edit;
    edit.Prepare();
    edit.edtUserName->setText(QString::fromUtf8(r.name));
    edit.edtPassword->setText(QString::fromUtf8(r.pw1));
    edit.edtPassword2->setText(QString::fromUtf8(r.pw2));
    FAnswerer.Answer(ID::OK);
    EXPECT_FALSE(edit.CheckInput());
    EXPECT_EQ(FAnswerer.Last().text, QString::fromUtf16(r.text));
  }
  {
    // Enter moves on from every box, the role list too, and presses no button.
    TUserEdiTForm edit;
    edit.Prepare();
    edit.show();
    // Compared after the Enter keys: a button set off by one of them would have checked the input
    // and shown a message.
    const qsizetype told = FAnswerer.Texts().size();
    const int roles = edit.cbbRole->count();
    // An editable combo box by default adds typed text to its list on Enter, which here would
    // offer a role that does not exist.
    edit.cbbRole->setEditText(QStringLiteral(u"新角色"));
    for (QWidget* box : std::initializer_list<QWidget*>{edit.edtUserName, edit.edtPassword2, edit.cbbRole})
      EXPECT_TRUE(EnterMovesOnFrom(box)) << box->metaObject()->className();
    EXPECT_EQ(FAnswerer.Texts().size(), told);
    EXPECT_EQ(edit.cbbRole->count(), roles);  // the typed role is not added to the list
  }
  // Stands in for the operator at the companion: it fills in the boxes, and its result says
  // whether the dialog was accepted. It stays set, so the second AddRecord below offers the same
  // name again.
  w->EditDialog = [](TUserEdiTForm& d) {
    d.edtUserName->setText(QStringLiteral("newbie"));
    d.edtPassword->setText(QStringLiteral("newbie-pw"));
    d.edtPassword2->setText(QStringLiteral("newbie-pw"));
    d.cbbRole->setCurrentText(QStringLiteral("前台角色"));
    return d.CheckInput();
  };
  w->AddRecord();
  ASSERT_TRUE(w->SaveData());
  // The stored value is a hash, so it is verified against the password rather than compared with
  // it.
  EXPECT_TRUE(VerifyPassword(QStringLiteral("newbie-pw"), Stored("F_PASSWORD", QStringLiteral("newbie"))));
  EXPECT_EQ(Stored("F_ROLENAME", QStringLiteral("newbie")), QStringLiteral(u"前台角色"));
  EXPECT_TRUE(Login(QStringLiteral("newbie"), QStringLiteral("newbie-pw")).ok);
  // A name in use is refused before anything is added.
  FAnswerer.Answer(ID::OK);
  w->AddRecord();
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"用户名称已经存在请检查!newbie"));
  // Reset: the server sets the reset password.
  ASSERT_TRUE(w->ShowUser(QStringLiteral("newbie")));
  // Two boxes follow each other, the question and then the result, and the answers are used in
  // that order.
  FAnswerer.Answer(ID::YES).Answer(ID::OK);
  w->ResetPassword();
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"恭喜,密码重新设置成功,新密码为305172"));
  // Logging in proves that the password was really changed on the server and not just reported.
  EXPECT_TRUE(Login(QStringLiteral("newbie"), QStringLiteral("305172")).ok);
  FAnswerer.Answer(ID::YES).Answer(ID::OK);
  w->ResetPassword();
  // The second reset finds the password already set, which gets a message of its own instead of
  // the success.
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"可能该用户原来密码就是305172,请检查!"));
}

// The walked bodies are registered here once for each database.
TEST_F(OperatorsTest, LoginAnswersThePlainRightsOfTheOperatorOrItsRoleAndRefusesRoles) { LoginAnswersThePlainRightsOfTheOperatorOrItsRoleAndRefusesRoles(); }
TEST_F(OperatorsTestOnPostgres, LoginAnswersThePlainRightsOfTheOperatorOrItsRoleAndRefusesRoles) { LoginAnswersThePlainRightsOfTheOperatorOrItsRoleAndRefusesRoles(); }
TEST_F(OperatorsTest, RightsEditsBatchEditsAndCopyToGrantAreSavedEncipheredWithTheirLogRow) { RightsEditsBatchEditsAndCopyToGrantAreSavedEncipheredWithTheirLogRow(); }
TEST_F(OperatorsTestOnPostgres, RightsEditsBatchEditsAndCopyToGrantAreSavedEncipheredWithTheirLogRow) { RightsEditsBatchEditsAndCopyToGrantAreSavedEncipheredWithTheirLogRow(); }
TEST_F(OperatorsTest, AddingCopyingAndResettingKeepEveryPasswordOnTheServer) { AddingCopyingAndResettingKeepEveryPasswordOnTheServer(); }
TEST_F(OperatorsTestOnPostgres, AddingCopyingAndResettingKeepEveryPasswordOnTheServer) { AddingCopyingAndResettingKeepEveryPasswordOnTheServer(); }

// Rights are enciphered with the name, so a rename must store them anew under the new name, and
// renaming a role must also change the role name kept with its users.
TEST_F(OperatorsTest, ARenameKeepsTheRightsReadableAndRoleUsersFollowTheirRole) {
  auto w = Window();
  w->SetTab(1);
  ASSERT_TRUE(w->ShowUser(QStringLiteral("前台角色")));
  w->EditDialog = [](TUserEdiTForm& d) {
    d.edtUserName->setText(QStringLiteral("收银角色"));
    return true;
  };
  FAnswerer.Answer(ID::OK);
  w->Rename();
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"角色修改成功!"));
  // The role user was not touched in the window. Its row has to follow, or the login below would
  // find no role to take rights from.
  EXPECT_EQ(Stored("F_ROLENAME", QStringLiteral("roleuser")), QStringLiteral(u"收银角色"));
  EXPECT_EQ(PlainOwn(QStringLiteral("收银角色")), Rights({3, 35}));
  EXPECT_EQ(Login(QStringLiteral("roleuser"), QStringLiteral("role-pw")).popedom, Rights({3, 35}));
  w->SetTab(0);
  ASSERT_TRUE(w->ShowUser(QStringLiteral("admin")));
  w->EditDialog = [](TUserEdiTForm& d) {
    d.edtUserName->setText(QStringLiteral("boss"));
    return true;
  };
  FAnswerer.Answer(ID::OK);
  w->Rename();
  // The old password still works under the new name, and the rights come back unchanged.
  EXPECT_EQ(Login(QStringLiteral("boss"), QStringLiteral("admin-pw")).popedom, Rights({12, 35}));
  EXPECT_EQ(PlainGrant(QStringLiteral("boss")), Rights({35}));
  EXPECT_TRUE(w->BoxesOf(12)->own->isChecked());
}

TEST_F(OperatorsTest, ARefusedSaveChangesNothingAndClosingWithoutASaveRestoresTheSharedList) {
  auto w = Window();
  ASSERT_TRUE(w->ShowUser(QStringLiteral("admin")));
  w->BoxesOf(3)->own->click();
  // Another workstation deleted the operator meanwhile: the server refuses.
  Sql(QStringLiteral("UPDATE T_USER SET F_USERNAME = 'gone' WHERE F_USERNAME = 'admin'"));
  FAnswerer.Answer(ID::OK);
  EXPECT_FALSE(w->SaveData());
  EXPECT_TRUE(FAnswerer.Last().text.startsWith(u"有错误产生，请检查！")) << FAnswerer.Last().text.toStdString();
  // The text was enciphered for admin, so reading it with the name gone yields nothing.
  EXPECT_EQ(PlainOwn(QStringLiteral("gone")), QString());  // unchanged under its old name
  EXPECT_EQ(w->Users()->ChangeCount(), 1);
  // "是" on the closing question with a save that fails again: the window
  // stays open with the edits.
  w->show();
  // Yes to saving, then OK to the error the save runs into again.
  FAnswerer.Answer(ID::YES).Answer(ID::OK);
  w->reject();
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->Users()->ChangeCount(), 1);
  // "否": closed, the shared list back in its saved state.
  FAnswerer.Answer(ID::NO);
  w->reject();
  EXPECT_FALSE(w->isVisible());
  // The list is shared with the other windows through CdsDSSM, so neither a pending edit nor this
  // window's filter may stay behind in it.
  EXPECT_EQ(CdsDSSM->cdsUser()->ChangeCount(), 0);
  EXPECT_FALSE(CdsDSSM->cdsUser()->Filtered());
}

TEST_F(OperatorsTest, TheMinimumDiscountIsCheckedAndSavedWithALogRowPerOperator) {
  // This window works on the shared list, so the list is filled before it is built.
  CdsDSSM->cdsUser()->SetData(TUserRuleClient().GetAll(true));
  TCheckoutRebateForm w;
  w.HintMilliseconds = 10;
  EXPECT_EQ(w.windowTitle(), QStringLiteral(u"结帐打折权限"));
  TClientDataSet* users = CdsDSSM->cdsUser();
  EXPECT_EQ(users->RecordCount(), 3);  // admin, roleuser, stopped: no role, no device operator
  EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lblFooter"))->text(), QStringLiteral(u"合计:3"));
  ASSERT_TRUE(users->Locate(QStringLiteral("F_USERNAME"), Variant(QStringLiteral("roleuser"))));
  // Returns what the field holds after the post, because the window may put the old value back
  // while posting.
  const auto set = [&](int aValue) {
    users->Edit();
    users->FieldByName(QStringLiteral("F_CHECKOUTREBATEMAX"))->SetAsInteger(aValue);
    users->Post();
    return users->FieldByName(QStringLiteral("F_CHECKOUTREBATEMAX"))->AsInteger();
  };
  FAnswerer.Answer(ID::OK);
  // A negative minimum is told and turned back to the 100 it was.
  EXPECT_EQ(set(-5), 100);
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"最低折扣不允许小于0!"));
  FAnswerer.Answer(ID::NO);
  // Above 100 the window asks: No brings back 100, Yes lets 120 stand. The limit value 0 is also
  // allowed after a question, as the last case shows.
  EXPECT_EQ(set(120), 100);
  FAnswerer.Answer(ID::YES);
  EXPECT_EQ(set(120), 120);
  FAnswerer.Answer(ID::YES);
  EXPECT_EQ(set(0), 0);
  EXPECT_TRUE(w.SaveData());
  EXPECT_EQ(One(QStringLiteral("SELECT F_CHECKOUTREBATEMAX FROM T_USER WHERE F_USERNAME = 'roleuser'")).toDouble(), 0);
  // The log tells the value that was saved, 0, and not the 120 the field held in between.
  EXPECT_EQ(One(QStringLiteral("SELECT F_OPERATION || '/' || F_REMARK FROM T_LOGINLOG")),
            QStringLiteral(u"修改用户最低折扣/操作员【admin】修改用户[roleuser]最低折扣为[0]"));
  FAnswerer.Answer(ID::OK);
  EXPECT_FALSE(w.SaveData());
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"您未进行任何数据修改!"));
  // Unsaved at close: the shared list keeps the saved minimum.
  set(60);
  w.reject();
  // Located again after closing, as the cursor need not have stayed on this operator. The 60 must
  // have given way to the saved 0.
  ASSERT_TRUE(users->Locate(QStringLiteral("F_USERNAME"), Variant(QStringLiteral("roleuser"))));
  EXPECT_EQ(users->FieldByName(QStringLiteral("F_CHECKOUTREBATEMAX"))->AsInteger(), 0);
  EXPECT_FALSE(users->Filtered());
}

// The operator picked in the grid, by mouse or keys, is the one whose
// minimum the edit above shows and changes; a minimum typed in the grid
// shows above too.
TEST_F(OperatorsTest, TheMinimumDiscountEditFollowsTheOperatorPickedInTheGrid) {
  CdsDSSM->cdsUser()->SetData(TUserRuleClient().GetAll(true));
  TCheckoutRebateForm w;
  w.show();
  TClientDataSet* users = CdsDSSM->cdsUser();
  // Finds the grid row of an operator by counting records in order, or gives -1. The search runs
  // on a cloned cursor, so the current operator, which the window follows, does not move.
  const auto rowOf = [&](const QString& aName) {
    TClientDataSet rows;
    rows.CloneCursor(users);
    int row = 0;
    for (rows.First(); !rows.Eof(); rows.Next(), ++row)
      if (rows.FieldByName(QStringLiteral("F_USERNAME"))->AsString() == aName) return row;
    return -1;
  };
  const int roleuser = rowOf(QStringLiteral("roleuser"));
  // The first row would not do: it is current from the start, so clicking it would prove nothing,
  // and the Up key below needs a row above.
  ASSERT_GT(roleuser, 0);
  const QModelIndex cell = w.grid->model()->index(roleuser, 0);
  QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {}, w.grid->visualRect(cell).center());
  EXPECT_EQ(w.edtName->text(), QStringLiteral("roleuser"));
  w.edtRebate->setFocus();
  // With the old number selected, the typed one replaces it instead of being added to it.
  w.edtRebate->selectAll();
  QTest::keyClicks(w.edtRebate, QStringLiteral("90"));
  QTest::keyClick(w.edtRebate, Qt::Key_Return);
  // Lookup reads a named operator's minimum without moving the cursor.
  const auto minimum = [&](const char* aName) {
    return users->Lookup(QStringLiteral("F_USERNAME"), Variant(QString::fromUtf8(aName)),
                         QStringLiteral("F_CHECKOUTREBATEMAX")).toInt();
  };
  EXPECT_EQ(minimum("roleuser"), 90);
  // The operator that was current before the click keeps its minimum.
  EXPECT_EQ(minimum("admin"), 100);
  // Keys: up to the row above.
  w.grid->setFocus();
  QTest::keyClick(w.grid, Qt::Key_Up);
  EXPECT_EQ(w.edtName->text(), users->FieldByName(QStringLiteral("F_USERNAME"))->AsString());
  EXPECT_NE(w.edtName->text(), QStringLiteral("roleuser"));
  // Typed in the grid's cell.
  const int column = w.grid->model()->columnCount() - 1;
  // The last column holds the minimum. The cursor stands on another row by now, so writing to this
  // cell must first bring roleuser back as the current operator, with the edit above following.
  ASSERT_TRUE(w.grid->model()->setData(w.grid->model()->index(roleuser, column), QStringLiteral("85")));
  EXPECT_EQ(w.edtName->text(), QStringLiteral("roleuser"));
  EXPECT_EQ(w.edtRebate->text(), QStringLiteral("85"));
  // Closes the window without a save, so the 85 is not left in the shared list.
  w.reject();
}

}  // namespace
