// The road of an approval: a cashier without right 35 deletes a saved line of
// a bill on another operator's password, checked and logged by the server.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "admin/admin_module.h"
#include "admin/temp_login_form.h"
#include "checkout/bill_session.h"
#include "checkout/cash_behavior.h"
#include "rights/temp_accredit.h"
#include "tests/admin/admin_fixture.h"
#include "tests/checkout/bill_fixture.h"
#include "tests/foundation/msg_form_capture.h"

namespace {

// Drives the real deletion path with the login dialog open: a bill line is made to count as saved,
// the cashier loses all rights, and DeleteConsume asks for another operator. The dialog is
// answered twice, first with a wrong password and then with the right one. Afterwards the bill,
// the server's log table and the remembered approver are compared. The body is a member function
// so that the SQLite and the PostgreSQL suite run the same steps.
class ApprovalRoadTest : public TAdminTest {
 protected:
  // Walked on SQLite and on PostgreSQL.
  void ASavedLineIsDeletedOnAnotherOperatorsApprovalLoggedByTheServer();
};
using ApprovalRoadOnPostgres = AdminOnPostgres<ApprovalRoadTest>;

void ApprovalRoadTest::ASavedLineIsDeletedOnAnotherOperatorsApprovalLoggedByTheServer() {
  AddUser(QStringLiteral("boss"), QStringLiteral("boss-pw"), Rights({35}), Rights({35}));
  TBillFixture bill;
  ShopParameter.IsTempAccredit = true;
  TKeptValues kept{UserPopedom};
  // Rights marks a held right with "6", so a string of zeros holds none, and the deletion cannot
  // pass on the cashier's own rights.
  UserPopedom = QString(400, u'0');
  // Emptied before the filling, so that the approval service used below is the one
  // FillAdminApprovals registers.
  ModuleRegistry().Empty<TTempAccreditService>();
  FillAdminApprovals(ModuleRegistry());
  bill.Reception({"R1", "", "H1"});
  bill.Goods({"G1", "50", "服务项目", "1"});
  bill.Line({"S1", "G1"});
  // Without the merge the line would still be a pending insert in the change log, and the test
  // would delete a new line instead of a saved one.
  bill.Bill().cdsConsume->MergeChangeLog();
  ASSERT_TRUE(bill.Bill().cdsConsume->Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("S1"))));
  TDialogAnswerer answers;
  // A wrong password first: refused by the server, the dialog stays.
  EXPECT_TRUE(RunWhileShown<TTempLoginForm>([&bill] { bill.Bill().Cash().DeleteConsume(); },
                                            [&answers](TTempLoginForm* f) {
                                              f->edtUserName->setText(QStringLiteral("boss"));
                                              f->edtPassword->setText(QStringLiteral("nope-pw"));
                                              // Queued before the click, because the refusal box
                                              // opens inside it and needs its answer there.
                                              answers.Answer(ID::OK);
                                              f->btnOK->click();
                                              EXPECT_TRUE(f->isVisible());
                                              f->edtPassword->setText(QStringLiteral("boss-pw"));
                                              f->btnOK->click();
                                            }));
  // One text for two attempts: the right password brought no further box.
  EXPECT_EQ(answers.Texts(), QStringList{QStringLiteral(u"密码错误,请重新输入!")});
  EXPECT_FALSE(bill.HasLine("S1"));
  // The first name is the operator at the till, the second the one who approved.
  EXPECT_EQ(One(QStringLiteral("SELECT F_USERID || '/' || F_USERNAME || '/' || F_POPEDOMNAME || '/' || F_FORM FROM T_TEMPACCREDIT")),
            QStringLiteral(u"cashier/boss/删除消费/开单收银"));
  EXPECT_EQ(TempLoginUserName(), QStringLiteral("boss"));
  ModuleRegistry().Empty<TTempAccreditService>();
}
TEST_F(ApprovalRoadTest, ASavedLineIsDeletedOnAnotherOperatorsApprovalLoggedByTheServer) { ASavedLineIsDeletedOnAnotherOperatorsApprovalLoggedByTheServer(); }
TEST_F(ApprovalRoadOnPostgres, ASavedLineIsDeletedOnAnotherOperatorsApprovalLoggedByTheServer) { ASavedLineIsDeletedOnAnotherOperatorsApprovalLoggedByTheServer(); }

}  // namespace
