// The add-clock rules against the in-process server: a new rule stored as
// its box shows, the editor offering another rule after each save, the
// list's lookups over all goods, the delete, and the kept widths and box.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>

#include "admin/goods_add_clock_rule_forms.h"
#include "admin/goods_add_clock_rule_setup.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "tests/admin/admin_fixture.h"

namespace {

// Checks the add-clock rule list and its editor through the stored table as well as through the
// widgets. SetUp seeds three goods and moves the process into a temporary folder, so the file the
// forms write lands there. The test bodies are plain members, which lets the SQLite fixture and
// its PostgreSQL alias run the same steps. RunEditor hands each test the editor the list would
// show, and the test fills it in, saves, then compares the rows read by SQL with what the list
// displays.
class GoodsAddClockRuleTest : public TAdminTest {
 protected:
  void SetUp() override {
    TAdminTest::SetUp();
    ASSERT_TRUE(FFolder.isValid());
    FOldFolder = QDir::currentPath();
    QDir::setCurrent(FFolder.path());
    // AC1 and AC2 belong to shop 001 and AC3 to shop 002, so a rule naming AC3 shows whether
    // lookups reach beyond one shop. The deletes come first so that the fixed ids can be inserted
    // again for the next test.
    Sql(QStringLiteral(
        "DELETE FROM T_GOODSADDCLOCKRULE; DELETE FROM T_AUTOID WHERE F_COUNTER = '163'; "
        "DELETE FROM T_GOODS WHERE F_ID LIKE 'AC%'; "
        "INSERT INTO T_GOODS (F_ID, F_ShowID, F_NAME, F_PRICE, F_SHOPID, F_AVAILABLE) VALUES "
        "('AC1', '11', '足疗60分钟', 98, '001', 1), ('AC2', '12', '足疗加钟', 49, '001', 1), "
        "('AC3', '13', '泰式按摩', 128, '002', 1); "
        "DELETE FROM T_SHOPGOODS WHERE F_ID LIKE 'AC%'; INSERT INTO T_SHOPGOODS (F_ID, F_SHOPID, F_GOODSID) VALUES "
        "('AC1', '001', 'AC1'), ('AC2', '001', 'AC2'), ('AC3', '002', 'AC3')"));
  }
  // The old directory comes back before FFolder is destroyed with the fixture, because some
  // platforms refuse to remove a folder that is still the current one.
  void TearDown() override {
    QDir::setCurrent(FOldFolder);
    TAdminTest::TearDown();
  }
  // Picks an entry by its data, as a user would. QComboBox emits activated only for user
  // interaction, so setCurrentIndex alone would not reach slots connected to it, and the signal is
  // emitted by hand.
  static void Choose(QComboBox* aBox, const QString& aData) {
    const int index = aBox->findData(aData);
    // findData gives -1 for a missing entry. The assertion then leaves Choose only; the calling
    // test goes on with the failure recorded.
    ASSERT_GE(index, 0) << aData.toStdString();
    aBox->setCurrentIndex(index);
    emit aBox->activated(index);
  }
  QTemporaryDir FFolder;
  QString FOldFolder;
  TDialogAnswerer FAnswerer;
 protected:
  // Walked on SQLite and on PostgreSQL.
  void NewRuleStoredAsItsBoxShowsAndEditorContinues();
  void ListLooksUpAllGoodsEditsAndDeletes();
};
using GoodsAddClockRuleOnPostgres = AdminOnPostgres<GoodsAddClockRuleTest>;

void GoodsAddClockRuleTest::NewRuleStoredAsItsBoxShowsAndEditorContinues() {
  TGoodsAddClockRuleSettingForm list;
  EXPECT_EQ(list.windowTitle(), QStringLiteral(u"项目加钟规则"));
  EXPECT_EQ(list.lblCount->text(), QStringLiteral(u"数量:0"));
  // An ASSERT inside the lambda returns from the lambda alone, so this count is what tells the
  // test body that both saves were reached.
  int offered = 0;
  list.RunEditor = [&](TGoodsAddClockRuleEditForm& aEditor) {
    aEditor.chkContinue->setChecked(true);
    // The new rule starts ticked; the first one is saved unticked.
    EXPECT_EQ(aEditor.chkNotAsNamed->currentData().toString(), QStringLiteral("1"));
    Choose(aEditor.dblcPreGoods, QStringLiteral("AC1"));
    Choose(aEditor.dblcCurGoods, QStringLiteral("AC2"));
    EXPECT_EQ(aEditor.lblCurGoodsName->text(), QStringLiteral(u"足疗加钟"));
    Choose(aEditor.chkNotAsNamed, QStringLiteral("0"));
    ASSERT_TRUE(aEditor.SaveRule());
    ++offered;
    // Another empty rule is offered; this one keeps the tick.
    EXPECT_TRUE(aEditor.cdsGoodsAddClockRule()->FieldByName(QStringLiteral("F_ID"))->AsString().isEmpty());
    // Both sides may name the same item. The flag is left alone here, so the 1 stored for this
    // rule is the value a new rule starts with.
    Choose(aEditor.dblcPreGoods, QStringLiteral("AC2"));
    Choose(aEditor.dblcCurGoods, QStringLiteral("AC2"));
    ASSERT_TRUE(aEditor.SaveRule());
    ++offered;
    // No save follows this, so the unticked state has to be kept apart from saving a rule.
    aEditor.chkContinue->setChecked(false);
  };
  list.AddRecord();
  EXPECT_EQ(offered, 2);
  // No step chose a shop, yet both rows carry 001. Sorting by the first item fixes the order: AC1
  // with its flag cleared to 0, then AC2 with 1.
  EXPECT_EQ(Rows(QStringLiteral("SELECT F_SHOPID, F_PREGOODSID, F_CURGOODSID, F_NOTASNAMED FROM T_GOODSADDCLOCKRULE "
                                "ORDER BY F_PREGOODSID")),
            QStringLiteral("001|AC1|AC2|0 001|AC2|AC2|1"));
  // MIN returns the smallest text, so an empty id in either row would sort first and fail the
  // prefix.
  EXPECT_TRUE(One(QStringLiteral("SELECT MIN(F_ID) FROM T_GOODSADDCLOCKRULE")).startsWith(QStringLiteral("001")));
  EXPECT_EQ(list.lblCount->text(), QStringLiteral(u"数量:2"));
  // The box state is kept for the next editor.
  TGoodsAddClockRuleEditForm next;
  EXPECT_FALSE(next.chkContinue->isChecked());
}
TEST_F(GoodsAddClockRuleTest, NewRuleStoredAsItsBoxShowsAndEditorContinues) { NewRuleStoredAsItsBoxShowsAndEditorContinues(); }
TEST_F(GoodsAddClockRuleOnPostgres, NewRuleStoredAsItsBoxShowsAndEditorContinues) { NewRuleStoredAsItsBoxShowsAndEditorContinues(); }

void GoodsAddClockRuleTest::ListLooksUpAllGoodsEditsAndDeletes() {
  // Rule 002-1 belongs to the other shop: it must stay out of the list and survive the delete
  // below.
  Sql(QStringLiteral("INSERT INTO T_GOODSADDCLOCKRULE (F_ID, F_SHOPID, F_PREGOODSID, F_CURGOODSID, F_NOTASNAMED) "
                     "VALUES ('001-1', '001', 'AC3', 'AC2', 1), ('002-1', '002', 'AC3', 'AC3', 1)"));
  TGoodsAddClockRuleSettingForm list;
  TClientDataSet* rules = list.DataSet();
  // The form loads its rules while it is constructed, so the rows had to be inserted before it.
  // The field reads that follow need this one record to be current.
  ASSERT_EQ(rules->RecordCount(), 1);
  // An item of another shop still shows its number and name.
  EXPECT_EQ(rules->FieldByName(QStringLiteral("F_PREGOODSNAME"))->AsString(), QStringLiteral(u"泰式按摩"));
  EXPECT_EQ(rules->FieldByName(QStringLiteral("F_PREGOODSSHOWID"))->AsString(), QStringLiteral("13"));
  EXPECT_EQ(rules->FieldByName(QStringLiteral("F_CURGOODSNAME"))->AsString(), QStringLiteral(u"足疗加钟"));
  // Editing clears the flag.
  list.RunEditor = [&](TGoodsAddClockRuleEditForm& aEditor) {
    aEditor.chkContinue->setChecked(false);
    EXPECT_EQ(aEditor.cdsGoodsAddClockRule()->FieldByName(QStringLiteral("F_ID"))->AsString(), QStringLiteral("001-1"));
    Choose(aEditor.chkNotAsNamed, QStringLiteral("0"));
    EXPECT_TRUE(aEditor.SaveRule());
  };
  list.EditRecord();
  EXPECT_EQ(One(QStringLiteral("SELECT F_NOTASNAMED FROM T_GOODSADDCLOCKRULE WHERE F_ID = '001-1'")),
            QStringLiteral("0"));
  // Cancel keeps the rule, OK deletes it.
  FAnswerer.Answer(ID::CANCEL);
  // The answer is set before the call because DeleteRule asks its question and acts on the reply
  // before it returns.
  list.DeleteRule();
  EXPECT_EQ(FAnswerer.Last().caption, QStringLiteral(u"警告"));
  EXPECT_EQ(rules->RecordCount(), 1);
  FAnswerer.Answer(ID::OK);
  list.DeleteRule();
  EXPECT_EQ(Joined(QStringLiteral("SELECT F_ID FROM T_GOODSADDCLOCKRULE"), u','), QStringLiteral("002-1"));
  EXPECT_EQ(list.lblCount->text(), QStringLiteral(u"数量:0"));
  // The deletion must not linger in the data set as an unsaved change.
  EXPECT_EQ(rules->ChangeCount(), 0);
}
TEST_F(GoodsAddClockRuleTest, ListLooksUpAllGoodsEditsAndDeletes) { ListLooksUpAllGoodsEditsAndDeletes(); }
TEST_F(GoodsAddClockRuleOnPostgres, ListLooksUpAllGoodsEditsAndDeletes) { ListLooksUpAllGoodsEditsAndDeletes(); }

TEST_F(GoodsAddClockRuleTest, ListKeepsItsColumnWidths) {
  {
    // The inner block destroys this form before the next one is built, so the width of 137 can
    // only arrive through what was stored.
    TGoodsAddClockRuleSettingForm list;
    list.grid->horizontalHeader()->resizeSection(0, 137);
    list.grid->horizontalHeader()->resizeSection(1, 55);  // not a kept column
  }
  TGoodsAddClockRuleSettingForm again;
  EXPECT_EQ(again.grid->horizontalHeader()->sectionSize(0), 137);
  EXPECT_NE(again.grid->horizontalHeader()->sectionSize(1), 55);
  // The file is looked for in the temporary folder, which SetUp made the current directory.
  EXPECT_TRUE(QFile::exists(FFolder.filePath(QStringLiteral("cxPropertiesStore1"))));
}

}  // namespace
