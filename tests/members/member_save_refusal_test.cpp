// What the member window says when the server refuses its save, on SQLite
// and PostgreSQL alike: a member another workstation changed meanwhile, and
// a card number another workstation took meanwhile. The window keeps its
// edits; the database's words stay out of the message.
#include <gtest/gtest.h>
#include <QPushButton>

#include "foundation/system_parameter.h"
#include "foundation/wexo_exception.h"
#include "members/client_editor.h"
#include "members/forms/client_edit_form.h"
#include "platform/field.h"
#include "tests/members/members_fixture.h"
#include "tests/support/dialog_answerer.h"

namespace {

const QString SaveFailed = Q("保存信息时有错误产生，请检查！");

class MemberSaveRefusal : public MembersTest {
 protected:
  void SetUp() override {
    MembersTest::SetUp();
    FRights = std::exchange(UserPopedom, QString(400, u'6'));
  }
  void TearDown() override {
    UserPopedom = FRights;
    MembersTest::TearDown();
  }
  // The messages the save button shows, each answered with OK.
  static QStringList Save(TClientEdiTForm& aForm, int aMessages = 1) {
    TDialogAnswerer answers;
    for (int i = 0; i < aMessages; ++i) answers.Answer(ID::OK);
    aForm.bbtnSave->click();
    return answers.Texts();
  }
  void ChangedMeanwhileAndTakenMeanwhile();
  QString FRights;
};

void MemberSaveRefusal::ChangedMeanwhileAndTakenMeanwhile() {
  AddMember(Q("MT001"), Q("张三"));
  TClientEdiTForm first, second;
  first.SetID(Q("MT001"));
  second.SetID(Q("MT001"));
  first.show();
  second.show();
  first.dbeRemark->setText(Q("第一台"));
  second.dbeAddress->setText(Q("第二台地址"));
  ASSERT_EQ(Save(first, 0), QStringList{});
  EXPECT_EQ(Save(second), QStringList{SaveFailed + TWexoException::RecordChangedText});
  EXPECT_EQ(second.Editor().Client().FieldByName(Q("F_ADDRESS"))->AsString(), Q("第二台地址"));
  EXPECT_EQ(One(Q("SELECT F_REMARK FROM T_CLIENT WHERE F_ID = 'MT001'")), Q("第一台"));
  EXPECT_EQ(One(Q("SELECT F_ADDRESS FROM T_CLIENT WHERE F_ID = 'MT001'")), QString());

  // A new member whose card number another workstation gives out first.
  TClientEdiTForm fresh;
  fresh.SetID(QString());
  fresh.show();
  fresh.dbeID->setText(Q("MT070"));
  fresh.dbeName->setText(Q("李四"));
  AddMember(Q("MT070"), Q("王五"));
  EXPECT_EQ(Save(fresh), QStringList{SaveFailed + Q("该值不能重复:\r\nF_ID\" ON TABLE \"T_CLIENT\"")});
  EXPECT_EQ(One(Q("SELECT F_NAME FROM T_CLIENT WHERE F_ID = 'MT070'")), Q("王五"));
  EXPECT_EQ(fresh.Editor().Client().FieldByName(Q("F_NAME"))->AsString(), Q("李四"));
}

TEST_F(MemberSaveRefusal, ChangedMeanwhileAndTakenMeanwhile) { ChangedMeanwhileAndTakenMeanwhile(); }

class MemberSaveRefusalOnPostgres : public MemberSaveRefusal {
 protected:
  static void SetUpTestSuite() { FFixture = new TProxyFixture(nullptr, 4, {}, TSqlDialect::Kind::PostgreSQL); }
};

TEST_F(MemberSaveRefusalOnPostgres, ChangedMeanwhileAndTakenMeanwhile) { ChangedMeanwhileAndTakenMeanwhile(); }

}  // namespace
