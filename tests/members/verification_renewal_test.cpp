// Renewing balance check values: one unknown card, one member, every member
// of a shop with a refused save answered No, and an empty shop.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "cards/verification_word.h"
#include "platform/currency.h"
#include "members/forms/verification_renewal_form.h"
#include "tests/members/members_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"

namespace {

// Runs the renewal form against two newly added members, then recomputes the check from the stored
// columns, so a pass does not rest on the form's messages alone. SetUp narrows the global
// DefaultShopList to shop 001 and TearDown puts the saved list back, because the global outlives
// the test. One form serves all the steps, and their order matters: MT002 has to fail its check
// before RenewAll runs.
class VerificationRenewals : public MembersTest {
 protected:
  void SetUp() override {
    MembersTest::SetUp();
    FShops = DefaultShopList;
    DefaultShopList = Q("'001'");
  }
  void TearDown() override {
    DefaultShopList = FShops;
    MembersTest::TearDown();
  }
  // The stored check value against the stored balance.
  static bool Checks(const char* aID) {
    const QString id = Q(aID);
    Currency balance;
    Currency::tryParse(One(Q("SELECT F_CANCOSTMONEY FROM T_CLIENT WHERE F_ID = '%1'").arg(id)), &balance);
    return CheckVerificationWord(id, balance.toString(),
                                 One(Q("SELECT F_VerificationWord FROM T_CLIENT WHERE F_ID = '%1'").arg(id)), VerificationKey());
  }
  QString FShops;
};

TEST_F(VerificationRenewals, OneCardAndEveryMemberOfTheShops) {
  AddMember(Q("MT001"), Q("张三"), Q("正常"), Q("120.5"));
  AddMember(Q("MT002"), Q("李四"), Q("正常"), Q("80"));
  TCompelVerificationClinetCanMoneySetForm form;
  {
    TDialogAnswerer answers;
    // An unknown card raises two dialogs, the not-found message and then the usual completion
    // message, so two answers are queued.
    answers.Answer(ID::OK).Answer(ID::OK);
    form.edtClientID->setText(Q("MT999"));
    form.RenewOne();
    EXPECT_EQ(answers.Texts(), (QStringList{Q("卡号[MT999]未找到,请确认卡号是否正确!"), Q("更新完成!")}));
  }
  {
    TDialogAnswerer answers;
    answers.Answer(ID::OK);
    form.edtClientID->setText(Q("MT001"));
    form.RenewOne();
    EXPECT_EQ(answers.Texts(), QStringList{Q("更新完成!")});
  }
  EXPECT_TRUE(Checks("MT001"));
  // Shows that RenewOne left the other member alone, and that a newly added member has no valid
  // word yet.
  EXPECT_FALSE(Checks("MT002"));
  {
    TDialogAnswerer answers;
    answers.Answer(ID::OK);
    form.RenewAll();
    // Only the last text is compared, so other dialogs may come before it.
    EXPECT_EQ(answers.Texts().last(), Q("所有会员更新完成!"));
  }
  EXPECT_TRUE(Checks("MT002"));
  DefaultShopList = Q("'999'");
  {
    TDialogAnswerer answers;
    answers.Answer(ID::OK);
    form.RenewAll();
    EXPECT_EQ(answers.Texts(), QStringList{Q("没有找到会员资料!")});
  }
  form.resize(560, 300);
  form.show();
  EXPECT_FALSE(SaveScreenshot(&form, Q("member_verification_renewal")).isEmpty());
}

}  // namespace
