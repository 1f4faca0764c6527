// The showcase lists against the in-process server: entries filed per
// category, the batch that skips what the category already lists, the
// numbering of every category's new entries, and another shop's staff
// list that may not be changed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include <QComboBox>
#include <QFrame>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>

#include "admin/showcase_forms.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "serverlink/cds_dssm.h"
#include "tests/admin/admin_fixture.h"
#include "tests/support/table_fill.h"
#include "tests/support/window_fit.h"
#include "tests/support/window_keys.h"

namespace {

// Runs the goods and staff showcase windows against the fixture's server and checks both what the
// grid holds and what reaches T_SHOWGOODS and T_SHOWWORKER. SetUp empties the showcase tables,
// seeds the categories and fills the client lists by hand, so the goods and staff on offer are
// known rows. The walk methods hold the steps, and the TEST_F pairs run each one under this
// fixture and under the Postgres one, so a change to a walk counts for both. A message box needs
// its answer queued in FAnswerer before the step that opens it.
class ShowcaseTest : public TAdminTest {
 protected:
  void SetUp() override {
    TAdminTest::SetUp();
    // Goods get two categories so that the same goods can be filed twice; one category is enough
    // for staff.
    Sql(QStringLiteral("DELETE FROM T_SHOWGOODS; DELETE FROM T_SHOWWORKER; DELETE FROM T_SHOWGOODSTYPE; "
                       "DELETE FROM T_SHOWWORKERTYPE; "
                       "INSERT INTO T_SHOWGOODSTYPE (F_ID, F_NAME) VALUES ('A', '招牌'), ('B', '新品'); "
                       "INSERT INTO T_SHOWWORKERTYPE (F_ID, F_NAME) VALUES ('S', '明星技师')"));
    // Rebuilds a client list from nothing: the old columns go before the new ones are added. The
    // merge at the end turns the appended rows into base data, so they do not count as pending
    // changes.
    const auto fill = [](TClientDataSet* aList, std::initializer_list<TColumn> aColumns,
                         std::initializer_list<std::vector<Variant>> aRows) {
      aList->Close();
      aList->FieldDefs().Clear();
      for (const TColumn& c : aColumns) aList->FieldDefs().Add(QString::fromUtf8(c.Name), c.Type, c.Size);
      aList->CreateDataSet();
      for (const auto& row : aRows) aList->AppendRecord(row);
      aList->MergeChangeLog();
    };
    // G1 and G3 share the name 足浴 but differ in price (98 and 60), which lets the batch show what
    // it does with two goods of one name.
    for (TClientDataSet* goods : {CdsDSSM->cdsVGoods(), CdsDSSM->cdsVGoodsIsSale()})
      fill(goods,
           {{"F_ID", ftString, 30}, {"F_ShowID", ftString, 10}, {"F_NAME", ftString, 100},
            {"F_GOODSTYPE1NAME", ftString, 30}, {"F_PRICE", ftCurrency}},
           {{"G1", "01", "足浴", "足疗", 98}, {"G2", "02", "推拿", "按摩", 128}, {"G3", "03", "足浴", "足疗", 60}});
    // F_ID and F_ARCHIVESID differ on purpose (8 against 001-A8), so a test can tell which of the
    // two an entry stores.
    for (TClientDataSet* staff : {CdsDSSM->cdsWorkerNameList(), CdsDSSM->cdsVWorkerNatural(), CdsDSSM->cdsWorkerAllNatural()})
      fill(staff,
           {{"F_ID", ftString, 10}, {"F_NAME", ftString, 20}, {"F_SEX", ftString, 2}, {"F_SHOPID", ftString, 10},
            {"F_ARCHIVESID", ftString, 10}},
           {{"8", "小李", "女", "001", "001-A8"}, {"9", "小王", "男", "001", "001-A9"}});
    fill(CdsDSSM->cdsShop(), {{"F_ID", ftString, 10}, {"F_NAME", ftString, 30}}, {{"001", "一店"}, {"002", "二店"}});
  }
  // Ticks each item with this text, not just the first. A text that is not in the list ticks
  // nothing and raises no error, so a mistyped name shows up only in later counts.
  static void Tick(QListWidget* aList, const QString& aText) {
    for (int i = 0; i < aList->count(); ++i)
      if (aList->item(i)->text() == aText) aList->item(i)->setCheckState(Qt::Checked);
  }
  TDialogAnswerer FAnswerer;
 protected:
  // Walked on SQLite and on PostgreSQL.
  void NoCategoryNoWindow();
  void GoodsBatchSkipsWhatTheCategoryListsAndSaveNumbersEveryCategory();
  void StaffAreFiledByArchivesIdAndAnotherShopsListIsReadOnly();
};
using ShowcaseOnPostgres = AdminOnPostgres<ShowcaseTest>;

void ShowcaseTest::NoCategoryNoWindow() {
  Sql(QStringLiteral("DELETE FROM T_SHOWWORKERTYPE"));
  // The answer is queued before the form exists, because the message has to be answered before the
  // first check after construction.
  FAnswerer.Answer(ID::OK);
  TShowWorkerForm form;
  EXPECT_FALSE(form.Ready());
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"请先在基础信息菜单中设置展示员工类型！"));
}
TEST_F(ShowcaseTest, NoCategoryNoWindow) { NoCategoryNoWindow(); }
TEST_F(ShowcaseOnPostgres, NoCategoryNoWindow) { NoCategoryNoWindow(); }

void ShowcaseTest::GoodsBatchSkipsWhatTheCategoryListsAndSaveNumbersEveryCategory() {
  TShowGoodsForm form;
  ASSERT_TRUE(form.Ready());
  EXPECT_EQ(form.windowTitle(), QStringLiteral(u"展示项目编辑"));
  ASSERT_EQ(form.tbcType->count(), 2);
  TClientDataSet* entries = form.Entries();
  // One added by hand under "招牌".
  form.bbtnAdd->click();
  // Category and shop are filled in by the add itself: the category comes from the first tab,
  // before any field is typed.
  EXPECT_EQ(entries->FieldByName(QStringLiteral("F_TYPEID"))->AsString(), QStringLiteral("A"));
  EXPECT_EQ(entries->FieldByName(QStringLiteral("F_SHOPID"))->AsString(), QStringLiteral("001"));
  entries->FieldByName(QStringLiteral("F_GOODSID"))->SetAsString(QStringLiteral("G2"));
  entries->Post();
  // Only F_GOODSID was set; the price and the text follow from the goods list. G2 gives 128 as
  // "128.00", and F_ShowID joined with the name gives "02-推拿".
  EXPECT_EQ(entries->FieldByName(QStringLiteral("F_PRICE"))->DisplayText(), QStringLiteral("128.00"));
  EXPECT_EQ(entries->FieldByName(QStringLiteral("F_GOODSID"))->DisplayText(), QStringLiteral(u"02-推拿"));
  // The batch: without entries, then "足浴" (the first goods of that
  // name) and "推拿" (already listed: skipped).
  form.btnBatch->click();
  // isVisible() stays false while the parent window is not shown, so !isHidden() carries this
  // check for a form that was never shown.
  EXPECT_TRUE(form.pnlBatch->isVisible() || !form.pnlBatch->isHidden());
  EXPECT_FALSE(form.bbtnSave->isEnabled());
  FAnswerer.Answer(ID::OK);
  form.BatchOK();
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"请选择需要展示的项目！"));
  // The ticked goods go first, so 推拿 takes place 0 on the right; MoveAll then brings both 足浴 rows
  // behind it, three in all.
  Tick(form.lstLeft, QStringLiteral(u"推拿"));
  form.MoveTicked(true);
  form.MoveAll(true);
  ASSERT_EQ(form.lstRight->count(), 3);
  EXPECT_EQ(form.lstRight->item(0)->text(), QStringLiteral(u"推拿"));
  form.BatchOK();
  // Of the three picks, 推拿 is already listed as G2, the first 足浴 adds G1, and the second (G3) adds
  // nothing: 1 + 1 = 2.
  EXPECT_EQ(entries->RecordCount(), 2);  // 推拿 once, 足浴 once
  EXPECT_EQ(form.lstRight->count(), 0);
  EXPECT_EQ(form.lstLeft->count(), 3);
  // The same goods under the second category.
  form.cbType->setCurrentIndex(1);
  // QComboBox sends activated() only for a choice made by the user, not for setCurrentIndex(), so
  // the signal is emitted by hand.
  emit form.cbType->activated(1);
  EXPECT_EQ(form.tbcType->currentIndex(), 1);
  Tick(form.lstLeft, QStringLiteral(u"推拿"));
  form.MoveTicked(true);
  form.BatchOK();
  // G2 is listed under A and still goes in here, so duplicates are judged within one category.
  EXPECT_EQ(entries->RecordCount(), 1);  // the tab's category only
  form.imgClose->click();
  EXPECT_TRUE(form.bbtnSave->isEnabled());
  // Saved together: consecutive final ids in row order, both categories.
  form.bbtnSave->click();
  EXPECT_EQ(Joined(QStringLiteral("SELECT F_TYPEID || F_GOODSID FROM T_SHOWGOODS ORDER BY F_AUTOID")),
            QStringLiteral("AG2 AG1 BG2"));
  // The start number is left open; three rows spanning exactly 2 have no gap between their ids.
  EXPECT_EQ(One(QStringLiteral("SELECT MAX(F_AUTOID) - MIN(F_AUTOID) FROM T_SHOWGOODS")), QStringLiteral("2"));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_SHOWGOODS WHERE F_AUTOID < 0")), QStringLiteral("0"));
  EXPECT_EQ(entries->RecordCount(), 1);  // the filter is back
  // Nothing changed: nothing sent, nothing said.
  const size_t shown = FAnswerer.Calls().size();
  form.bbtnSave->click();
  EXPECT_EQ(FAnswerer.Calls().size(), shown);
  EXPECT_TRUE(FitProblems(&form, false).isEmpty()) << FitProblems(&form, false).join(u'\n').toStdString();
  EXPECT_TRUE(UnreadableColumnsAndDates(&form).isEmpty()) << UnreadableColumnsAndDates(&form).join(u'\n').toStdString();
}
TEST_F(ShowcaseTest, GoodsBatchSkipsWhatTheCategoryListsAndSaveNumbersEveryCategory) { GoodsBatchSkipsWhatTheCategoryListsAndSaveNumbersEveryCategory(); }
TEST_F(ShowcaseOnPostgres, GoodsBatchSkipsWhatTheCategoryListsAndSaveNumbersEveryCategory) { GoodsBatchSkipsWhatTheCategoryListsAndSaveNumbersEveryCategory(); }

void ShowcaseTest::StaffAreFiledByArchivesIdAndAnotherShopsListIsReadOnly() {
  // One row for each shop, inserted before the form loads: the first list must show 1 entry, not
  // 2.
  Sql(QStringLiteral("INSERT INTO T_SHOWWORKER (F_AUTOID, F_TYPEID, F_WORKERID, F_SHOPID) VALUES (5, 'S', '001-A8', '001'), "
                     "(6, 'S', '002-A1', '002')"));
  UserPopedom = Rights({23});
  TShowWorkerForm form;
  ASSERT_TRUE(form.Ready());
  TClientDataSet* entries = form.Entries();
  ASSERT_EQ(entries->RecordCount(), 1);
  // The stored value is 001-A8; the column looks it up by archives id and shows F_ID and name.
  EXPECT_EQ(entries->FieldByName(QStringLiteral("F_WORKERID"))->DisplayText(), QStringLiteral(u"8-小李"));
  // Staff number 8 is listed by its archives id: skipped; 9 is added.
  form.btnBatch->click();
  form.MoveAll(true);
  form.BatchOK();
  EXPECT_EQ(entries->RecordCount(), 2);
  form.imgClose->click();
  form.bbtnSave->click();
  EXPECT_EQ(Joined(QStringLiteral("SELECT F_WORKERID FROM T_SHOWWORKER WHERE F_SHOPID = '001' ORDER BY F_WORKERID"), u','),
            QStringLiteral("001-A8,001-A9"));
  // Another shop's list: loaded, but no adding, deleting or batch.
  EXPECT_TRUE(form.cxlcbShopId->isEnabled());
  // The entry is found by shop id, not by its shown name. The list is checked only after the
  // refresh below.
  form.cxlcbShopId->setCurrentIndex(form.cxlcbShopId->findData(QStringLiteral("002")));
  form.bbtnRefresh->click();
  EXPECT_EQ(entries->RecordCount(), 1);
  EXPECT_FALSE(form.bbtnAdd->isEnabled());
  EXPECT_FALSE(form.bbtnDelete->isEnabled());
  EXPECT_FALSE(form.btnBatch->isEnabled());
  EXPECT_TRUE(form.bbtnSave->isEnabled());
  EXPECT_TRUE(form.bbtnCancel->isEnabled());
}
TEST_F(ShowcaseTest, StaffAreFiledByArchivesIdAndAnotherShopsListIsReadOnly) { StaffAreFiledByArchivesIdAndAnotherShopsListIsReadOnly(); }
TEST_F(ShowcaseOnPostgres, StaffAreFiledByArchivesIdAndAnotherShopsListIsReadOnly) { StaffAreFiledByArchivesIdAndAnotherShopsListIsReadOnly(); }

// Enter moves on from the grid of both showcase windows.
TEST_F(ShowcaseTest, EnterMovesOnFromTheGrid) {
  // Each window is passed as a factory, so none is built before the helper asks for it.
  ExpectEnterMovesOnFromEachGrid<TGridEditorForm>({
      {"goods", [] { return std::make_unique<TShowGoodsForm>(); }},
      {"staff", [] { return std::make_unique<TShowWorkerForm>(); }},
  });
}

}  // namespace
