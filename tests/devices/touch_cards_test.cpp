// "K5卡类设置" on the in-process server: the default template at first use,
// button flags, the in-place editor and the screen-code menu, categories
// added, deleted and renumbered, a refused save, and the transfers.
// Both window roads run on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "devices/forms/touch_card_forms.h"
#include "devices/touch_cards.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/message_box_host.h"
#include "tests/devices/devices_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/refused_writes.h"
#include "tests/support/screenshot.h"

namespace {

// Checks the text forms of a card's buttons and codes without opening a window. The flag text has
// 24 characters, one per position, and position 0 is the last character.
TEST(TouchCards, CardFlagsAndScreenCodeTexts) {
  // Positions 0 and 23 are the two ends, so this case fixes the length but reads the same both
  // ways. The next one settles the direction: 0 to 3 fill the right end.
  EXPECT_EQ(CardEnableText({0, 23}), QStringLiteral("1") + QString(22, u'0') + QStringLiteral("1"));
  EXPECT_EQ(CardEnableText({0, 1, 2, 3}), QString(20, u'0') + QStringLiteral("1111"));
  EXPECT_EQ(CardEnableText({}), QString(24, u'0'));
  EXPECT_EQ(GetCodeRemark(4), QStringLiteral("排钟界面"));
  // Code 105 has no fixed text and is described as 自定义, as is the custom code 101 saved further
  // down.
  EXPECT_EQ(GetCodeRemark(105), QStringLiteral("自定义"));
  EXPECT_EQ(ScreenCodeCaption(0), QStringLiteral("0-无"));
  EXPECT_EQ(ScreenCodeCaption(9), QStringLiteral("9-进入预约界面"));
}

class TouchCardTest : public TDevicesTest {
 protected:
  // Returns the checked entries of a position's menu joined by '|', a parent before its submenu
  // entries, for example "自定义|101-呼叫服务". Submenus are followed one level deep.
  static QString Menu(TGDCardNodeFrame* f, int aPosition) {
    QStringList checked;
    QMenu* m = f->PrepareMenu(aPosition);
    // PrepareMenu gives null for a position without a button; the marker keeps that apart from a
    // menu in which nothing is checked.
    if (!m) return QStringLiteral("<none>");
    for (QAction* a : m->actions()) {
      if (a->isChecked()) checked << a->text();
      if (a->menu())
        for (QAction* c : a->menu()->actions())
          if (c->isChecked()) checked << c->text();
    }
    return checked.join(u'|');
  }
  // Walked on SQLite and on PostgreSQL.
  void TheFirstUseCopiesTheTemplateAndButtonsAreEditedInPlace();
  void CategoriesAreAddedOnceDeletedWithTheirButtonsAndRenumbered();
};

using TouchCardOnPostgres = DevicesOnPostgres<TouchCardTest>;

void TouchCardTest::TheFirstUseCopiesTheTemplateAndButtonsAreEditedInPlace() {
  // The shop's categories, buttons and custom codes are removed before the form is built, because
  // opening it on an empty shop is what triggers the copy of the template.
  Sql(QStringLiteral("DELETE FROM T_GDCARDCATEGORY WHERE F_SHOPID = '001'; DELETE FROM T_GDCARDDETAIL WHERE F_SHOPID = '001';"
                     "DELETE FROM T_GDCUSTOMCODE WHERE F_SHOPID = '001';"));
  TDialogAnswerer answerer;
  TTouchCardSettingForm f;
  f.HintMilliseconds = 1;
  // 服务 has buttons at positions 0 to 3, giving 1111 at the right end, and 查询 at 0 to 2, giving
  // 0111. Together they make the 7 detail rows counted next.
  EXPECT_EQ(Joined(QStringLiteral(
                "SELECT F_CATEGORYNAME || ':' || F_INDEX || ':' || F_CARDENABLE FROM T_GDCARDCATEGORY "
                "WHERE F_SHOPID = '001' ORDER BY F_INDEX")),
            QStringLiteral("服务:0:000000000000000000001111,查询:1:000000000000000000000111"));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_GDCARDDETAIL WHERE F_SHOPID = '001'")), QStringLiteral("7"));
  EXPECT_EQ(
      Joined(QStringLiteral("SELECT F_CODE FROM T_GDCUSTOMCODE WHERE F_SHOPID = '001' ORDER BY F_CODE")),
      QStringLiteral("101,102"));
  ASSERT_EQ(f.lstCategory->count(), 2);
  f.lstCategory->setCurrentRow(0);
  TGDCardNodeFrame* n = f.frmNode;
  EXPECT_EQ(n->sbtn[2]->text(), QStringLiteral("加钟"));
  EXPECT_EQ(Menu(n, 2), QStringLiteral("3-进入加钟界面"));
  EXPECT_EQ(Menu(n, 5), QStringLiteral("<none>"));
  SaveScreenshot(&f, QStringLiteral("touch_card_setting"));

  // Left unchanged, the editor keeps the code; a new name resets it.
  n->ClickPosition(2);
  // Asserted because CommitEditor has something to commit only while the editor is open.
  ASSERT_TRUE(n->Editing());
  n->CommitEditor();
  EXPECT_EQ(n->GetInfo(2).Code, 3);
  // Committing the same name leaves the button as Loaded, so opening and closing the editor does
  // not turn it into a change.
  EXPECT_EQ(n->GetInfo(2).Flag, CardFlag::Loaded);
  n->ClickPosition(2);
  n->edtName->setText(QStringLiteral("续钟"));
  n->CommitEditor();
  // The code belonged to the old name, so 3 becomes 0 and the menu check moves to 0-无.
  EXPECT_EQ(n->GetInfo(2).Code, 0);
  EXPECT_EQ(Menu(n, 2), QStringLiteral("0-无"));
  // An empty position asks first; a custom code checks "自定义".
  answerer.Answer(ID::YES);
  n->ClickPosition(23);
  n->edtName->setText(QStringLiteral("呼叫"));
  n->CommitEditor();
  // 101 is one of the shop's custom codes, listed in a submenu. Both the parent entry and the code
  // itself are therefore checked.
  n->SetCode(23, 101);
  EXPECT_EQ(Menu(n, 23), QStringLiteral("自定义|101-呼叫服务"));
  // Emptied: asked, No returns to the editor, Yes deletes.
  n->ClickPosition(0);
  n->edtName->clear();
  answerer.Answer(ID::NO);
  // After No the editor stays open with the empty name, which is why the second CommitEditor below
  // needs no new click.
  n->CommitEditor();
  EXPECT_TRUE(n->Editing());
  answerer.Answer(ID::YES);
  n->CommitEditor();
  // The button is marked as deleted and still answers GetInfo; the tables are written by the save
  // that follows.
  EXPECT_EQ(n->GetInfo(0).Flag, CardFlag::Deleted);
  f.btnSave->click();
  // Positions 1, 2, 3 and 23 remain: a 1 in front for 23, nineteen zeros for 22 down to 4, and
  // 1110 because position 0 was deleted.
  EXPECT_EQ(One(QStringLiteral("SELECT c.F_CARDENABLE FROM T_GDCARDCATEGORY c WHERE c.F_SHOPID = '001' AND c.F_INDEX = 0")),
            QStringLiteral("1") + QString(19, u'0') + QStringLiteral("1110"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_NAME || ':' || F_CODE || ':' || F_REMARK FROM T_GDCARDDETAIL WHERE F_SHOPID = '001' "
                               "AND F_POSITION = 23")),
            QStringLiteral("呼叫:101:自定义"));
  // The remark is stored along with the code, so the reset to 0 also has to replace the old remark
  // by 无.
  EXPECT_EQ(One(QStringLiteral("SELECT F_CODE || ':' || F_REMARK FROM T_GDCARDDETAIL WHERE F_SHOPID = '001' AND F_NAME = '续钟'")),
            QStringLiteral("0:无"));
}
TEST_F(TouchCardTest, TheFirstUseCopiesTheTemplateAndButtonsAreEditedInPlace) {
  TheFirstUseCopiesTheTemplateAndButtonsAreEditedInPlace();
}
TEST_F(TouchCardOnPostgres, TheFirstUseCopiesTheTemplateAndButtonsAreEditedInPlace) {
  TheFirstUseCopiesTheTemplateAndButtonsAreEditedInPlace();
}

void TouchCardTest::CategoriesAreAddedOnceDeletedWithTheirButtonsAndRenumbered() {
  TDialogAnswerer answerer;
  TTouchCardSettingForm f;
  f.HintMilliseconds = 1;
  // The starting count is read, not assumed, because the categories present depend on the
  // fixture's data. Later expectations are derived from it.
  const int before = f.cdsCardCategory->RecordCount();
  answerer.AnswerInput(QStringLiteral("娱乐"));
  f.btnAddCategory->click();
  answerer.AnswerInput(QStringLiteral("娱乐"));  // taken: nothing added, still saved
  f.btnAddCategory->click();
  EXPECT_EQ(f.cdsCardCategory->RecordCount(), before + 1);
  // Indexes start at 0, so the added category gets the old count as its index: with two categories
  // present it is stored at 2.
  EXPECT_EQ(One(QStringLiteral("SELECT F_INDEX FROM T_GDCARDCATEGORY WHERE F_SHOPID = '001' AND F_CATEGORYNAME = '娱乐'")),
            QString::number(before));
  // Deleting the first renumbers the others without a gap.
  f.lstCategory->setCurrentRow(0);
  answerer.Answer(ID::YES);
  f.btnDeleteCategory->click();
  EXPECT_TRUE(answerer.Last().text.startsWith(QStringLiteral("确认删除卡类[")));
  f.btnSave->click();
  // One was added and one deleted, so the count is back at its start and the indexes must run from
  // 0 again: 0,1 for two categories, otherwise 0,1,2.
  EXPECT_EQ(
      Joined(QStringLiteral("SELECT F_INDEX FROM T_GDCARDCATEGORY WHERE F_SHOPID = '001' ORDER BY F_INDEX")),
      before == 2 ? QStringLiteral("0,1") : QStringLiteral("0,1,2"));
  // A button refers to its category by F_ID. Deleting the category must take its buttons along, or
  // this query would find rows that point nowhere.
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_GDCARDDETAIL d WHERE d.F_SHOPID = '001' AND NOT EXISTS "
                               "(SELECT 1 FROM T_GDCARDCATEGORY c WHERE c.F_ID = d.F_CATEGORYID)")),
            QStringLiteral("0"));

  // Uploaded, changed, downloaded: the upload's state comes back.
  answerer.Answer(ID::OK);
  f.btnUpload->click();
  EXPECT_EQ(answerer.Last().text, QStringLiteral("上传成功"));
  // The name is changed directly in the table, behind the form's back, so it can disappear only if
  // the download really overwrites the local rows.
  Sql(QStringLiteral("UPDATE T_GDCARDCATEGORY SET F_CATEGORYNAME = '改过' WHERE F_SHOPID = '001' AND F_INDEX = 0"));
  answerer.Answer(ID::OK);
  f.btnDownload->click();
  EXPECT_EQ(answerer.Last().text, QStringLiteral("下载成功"));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_GDCARDCATEGORY WHERE F_CATEGORYNAME = '改过'")), QStringLiteral("0"));

  // A refused save tells the server's message and keeps the change.
  {
    // UPDATE on the detail table is what gets refused. Giving the existing button 0 another code
    // produces such an update, not an insert.
    TRefusedWrites refused(FFixture->Server().Database(), QStringLiteral("T_GDCARDDETAIL"),
                           QStringLiteral("UPDATE"));
    f.lstCategory->setCurrentRow(0);
    f.frmNode->SetCode(0, 6);
    answerer.Answer(ID::OK);
    f.btnSave->click();
  }
  EXPECT_TRUE(answerer.Last().text.startsWith(QStringLiteral("保存失败:")));
  // The change is still pending after the failure, so the user can save again without re-entering
  // it.
  EXPECT_GT(f.cdsCardCategoryDetail->ChangeCount(), 0);
  EXPECT_EQ(f.frmNode->GetInfo(0).Code, 6);
}
TEST_F(TouchCardTest, CategoriesAreAddedOnceDeletedWithTheirButtonsAndRenumbered) {
  CategoriesAreAddedOnceDeletedWithTheirButtonsAndRenumbered();
}
TEST_F(TouchCardOnPostgres, CategoriesAreAddedOnceDeletedWithTheirButtonsAndRenumbered) {
  CategoriesAreAddedOnceDeletedWithTheirButtonsAndRenumbered();
}

}  // namespace
