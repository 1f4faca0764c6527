// The member windows under the offscreen platform: the editor's pages with
// a member of the server (screenshots), the masks of the copied text, a new
// member saved from the window, the key renumbering dialog with its
// refusals, reached through the set-up editors' slot, and the care and card
// lists at their opening sizes.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

#include "admin/grid_editor_form.h"
#include "cashier/cash_check_out_commands.h"
#include "foundation/module_registry.h"
#include "foundation/system_parameter.h"
#include "members/client_editor.h"
#include "members/forms/card_password_forms.h"
#include "members/forms/card_stock_forms.h"
#include "members/forms/card_upgrade_form.h"
#include "members/forms/change_primary_key_form.h"
#include "members/forms/client_edit_form.h"
#include "members/forms/member_idea_forms.h"
#include "members/forms/members_module.h"
#include "platform/field.h"
#include "tests/members/members_fixture.h"
#include "tests/support/camera_keys.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"
#include "tests/support/window_fit.h"

namespace {

class MemberWindows : public MembersTest {
 protected:
  void SetUp() override {
    MembersTest::SetUp();
    FRights = UserPopedom;
    FSystem = SystemParameter;
    UserPopedom = QString(400, u'6');
    SystemParameter.DefaultPassWord = Q("123456");
  }
  void TearDown() override {
    UserPopedom = FRights;
    SystemParameter = FSystem;
    ModuleRegistry().Clear();
    MembersTest::TearDown();
  }
  QString FRights;
  TSystemParameter FSystem;
};

TEST_F(MemberWindows, EditorPagesMasksAndANewMemberSaved) {
  AddMember(Q("MT001"), Q("张三"), Q("正常"), Q("500"));
  Sql(Q("UPDATE T_CLIENT SET F_ADDRESS = '东街1号', F_ISSMSAWOKE = 1, F_ISSMSMONTHFEE = 0, F_SEX = '男', "
        "F_INTEGRAL = 35, F_ARREARAGEMONEY = 20, F_SERVEREBATE = 90 WHERE F_ID = 'MT001'"));
  {
    // The camera files what follows under the member shown; closing ends it.
    CameraKeys camera;
    TClientEdiTForm form;
    form.SetCanChangeID(true);
    form.SetID(Q("MT001"));
    form.show();
    EXPECT_EQ(camera.Keys, QStringList{Q("MT001:修改会员")});
    EXPECT_EQ(form.dbeName->text(), Q("张三"));
    EXPECT_FALSE(form.dbeID->isEnabled());
    // The money page shows what only a recharge changes.
    const auto shown = [&form](const char* aName) {
      const QLabel* l = form.findChild<QLabel*>(Q(aName));
      return l ? l->text() : Q("(none)");
    };
    EXPECT_EQ(shown("lblF_INTEGRAL").toDouble(), 35);
    EXPECT_EQ(shown("lblF_ARREARAGEMONEY").toDouble(), 20);
    EXPECT_EQ(shown("lblF_SERVEREBATE").toDouble(), 90);
    EXPECT_TRUE(FitProblems(&form, false).isEmpty()) << FitProblems(&form, false).join(u'\n').toStdString();
    EXPECT_FALSE(SaveScreenshot(&form, Q("client_edit_base")).isEmpty());
    form.pgcMain->setCurrentIndex(1);
    EXPECT_FALSE(SaveScreenshot(&form, Q("client_edit_other")).isEmpty());
    EXPECT_TRUE(form.CopyText().contains(Q("1390000MT001")));
    form.reject();
    EXPECT_EQ(camera.Keys, (QStringList{Q("MT001:修改会员"), Q("end:failed")}));
  }
  // Without right 91 the mobile and address show masked, the copy too, and a
  // save leaves them as stored.
  UserPopedom[90] = u'0';
  {
    TClientEdiTForm form;
    form.SetCanChangeID(true);
    form.SetID(Q("MT001"));
    EXPECT_EQ(form.dbeMoveTel->text(), Q("**********"));
    EXPECT_EQ(form.dbeAddress->text(), Q("**********"));
    EXPECT_EQ(form.CopyText(), Q("会员姓名:张三\r\n手机号:**********\r\n卡号:MT001\r\nOPENID:"));
    form.dbeRemark->setText(Q("窗口改"));
    ASSERT_TRUE(form.SaveClient());
    EXPECT_EQ(One(Q("SELECT F_MOVETEL FROM T_CLIENT WHERE F_ID = 'MT001'")), Q("1390000MT001"));
    EXPECT_EQ(One(Q("SELECT F_ADDRESS FROM T_CLIENT WHERE F_ID = 'MT001'")), Q("东街1号"));
    EXPECT_EQ(One(Q("SELECT F_REMARK FROM T_CLIENT WHERE F_ID = 'MT001'")), Q("窗口改"));
  }
  TClientEdiTForm form;
  form.SetCanChangeID(false);
  form.SetID(QString());
  form.show();
  {
    // Enter moves on from the card number box, Esc comes back to it.
    CameraKeys camera;
    QApplication::setActiveWindow(&form);
    form.dbeID->setFocus();
    QTest::keyClick(form.dbeID, Qt::Key_Return);
    EXPECT_FALSE(form.dbeID->hasFocus());
    ASSERT_TRUE(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(form.dbeID->hasFocus());
    EXPECT_TRUE(form.isVisible());
  }
  form.pgcSet->setCurrentIndex(1);
  EXPECT_FALSE(SaveScreenshot(&form, Q("client_edit_new")).isEmpty());
  form.dbeID->setText(Q("MT010"));
  {
    // Enter in the card number box takes a snapshot.
    CameraKeys camera;
    QTest::keyClick(form.dbeID, Qt::Key_Return);
    EXPECT_EQ(camera.Keys.value(0), Q("snap"));
  }
  form.dbeName->setText(Q("新会员"));
  form.dbeMoveTel->setText(Q("13800001111"));
  ASSERT_TRUE(form.SaveClient());
  EXPECT_EQ(One(Q("SELECT F_NAME FROM T_CLIENT WHERE F_ID = 'MT010'")), Q("新会员"));
  EXPECT_EQ(One(Q("SELECT F_MOVETEL FROM T_CLIENT WHERE F_ID = 'MT010'")), Q("13800001111"));
  EXPECT_FALSE(One(Q("SELECT F_NAMEABC FROM T_CLIENT WHERE F_ID = 'MT010'")).isEmpty());
  // Add mode: the next new member is on the window.
  EXPECT_TRUE(form.dbeID->text().isEmpty());
  EXPECT_TRUE(form.dbeID->isEnabled());
}

TEST_F(MemberWindows, RenumberingDialogThroughTheSetUpEditorsSlot) {
  AddMember(Q("MT001"), Q("张三"));
  AddMember(Q("MT002"), Q("李四"));
  TChangePrimaryKeyForm form;
  form.SetTableName(Q("T_Client"));
  form.SetPrimaryName(Q("F_ID"));
  form.SetOldKey(Q("MT001"));
  form.SetFormName(Q("修改会员卡号"));
  EXPECT_EQ(form.lblTableName->text(), Q("<修改会员卡号>编号修改"));
  TDialogAnswerer answers;
  answers.Answer(ID::OK).Answer(ID::OK).Answer(ID::OK).Answer(ID::OK);
  form.RenumberKey();
  form.editNewKey->setText(Q("MT001"));
  form.RenumberKey();
  form.editNewKey->setText(Q("MT002"));
  form.RenumberKey();
  EXPECT_TRUE(form.NewKey().isEmpty());
  form.editNewKey->setText(Q("MT003"));
  form.RenumberKey();
  const QStringList texts = answers.Texts();
  ASSERT_EQ(texts.size(), 4);
  EXPECT_EQ(texts[0], Q("新编号不能为空"));
  EXPECT_EQ(texts[1], Q("新老编号不能相同，请检查"));
  EXPECT_TRUE(texts[2].startsWith(Q("修改失败，有可能新编号已经存在或老编号不存在，请检查！\r")));
  EXPECT_EQ(texts[3], Q("修改成功!"));
  EXPECT_EQ(form.NewKey(), Q("MT003"));
  EXPECT_EQ(One(Q("SELECT F_REMARK FROM T_DATAUPLOADLOG WHERE F_TABLENAME = 'T_CLIENT'")), Q("MT001改为:MT003"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_CLIENT WHERE F_ID = 'MT003'")), Q("1"));

  RegisterMembersModule(ModuleRegistry());
  EXPECT_NE(FindService<TChangePrimaryKeyService>(), nullptr);
  EXPECT_NE(FindService<TCashierMemberWindows>(), nullptr);
}

// The lists of member care and of the card stock at the size they open
// with on the design screen: inside it, nothing cut, and each list shows a
// page of rows (the batch list of cards once showed one and a half).
TEST_F(MemberWindows, CareAndCardListsShowAPageOfRowsOnTheDesignScreen) {
  struct TCase {
    const char* Name;
    std::function<std::unique_ptr<QWidget>(QTableView*&)> Open;
  };
  const auto open = [](auto* aForm, QTableView* aGrid, QTableView*& oGrid) {
    oGrid = aGrid;
    return std::unique_ptr<QWidget>(aForm);
  };
  const std::vector<TCase> cases = {
      {"card stock", [&](QTableView*& g) { auto* f = new TCardMangerForm; return open(f, f->grdStock, g); }},
      {"batch issue", [&](QTableView*& g) { auto* f = new TBatchCardMangerForm; return open(f, f->grdList, g); }},
      {"complaints", [&](QTableView*& g) { auto* f = new TMemberIdeaBrowseForm; return open(f, f->grdIdea, g); }},
      {"upgrade", [&](QTableView*& g) { auto* f = new TPromoteClientForm; return open(f, f->grdPromote, g); }},
      {"card keys", [&](QTableView*& g) { auto* f = new TCardPassWordForm; return open(f, f->grdKeys, g); }},
  };
  for (const TCase& c : cases) {
    QTableView* grid = nullptr;
    const std::unique_ptr<QWidget> form = c.Open(grid);
    form->show();
    EXPECT_TRUE(FitProblems(form.get(), false).isEmpty()) << c.Name << '\n'
                                                          << FitProblems(form.get(), false).join(u'\n').toStdString();
    EXPECT_GE(grid->viewport()->height(), 8 * grid->verticalHeader()->defaultSectionSize()) << c.Name;
  }
  // The stock's columns take their texts' width: the date and time whole.
  Sql(Q("DELETE FROM T_CARDMANGER WHERE F_ID = 'MTK1';"
        "INSERT INTO T_CARDMANGER (F_ID, F_DATETIME, F_TYPE, F_STATE, F_SHOPID, F_USERID) "
        "VALUES ('MTK1', '2027-01-01 20:39:57', 'ID卡', '正常', '001', '管理员')"));
  TCardMangerForm stock;
  stock.show();
  stock.LoadCardStock();
  const QAbstractItemModel* cells = stock.grdStock->model();
  ASSERT_GT(cells->rowCount(), 0);
  for (int row = 0; row < cells->rowCount(); ++row)
    for (int column = 0; column < cells->columnCount(); ++column) {
      const QString text = cells->index(row, column).data().toString();
      EXPECT_GE(stock.grdStock->columnWidth(column), stock.grdStock->fontMetrics().horizontalAdvance(text)) << text.toStdString();
    }
  Sql(Q("DELETE FROM T_CARDMANGER WHERE F_ID = 'MTK1'"));
}

}  // namespace
