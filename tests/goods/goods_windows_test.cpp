// The goods windows on the demo shop under the offscreen platform: the
// menu commands through the registry, the list with both levels, the
// editor's tabs, the member prices and the console layout; screenshots.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include "foundation/module_registry.h"
#include "goods/forms/client_price_form.h"
#include "goods/forms/goods_browse_form.h"
#include "goods/forms/goods_edit_form.h"
#include "goods/forms/goods_module.h"
#include "goods/forms/touch_goods_setting_form.h"
#include "goods/goods_editor.h"
#include "goods/touch_goods_layout.h"
#include "platform/client_data_set.h"
#include "tests/goods/goods_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/modal_watch.h"
#include "tests/support/screenshot.h"
#include "tests/support/window_keys.h"

namespace {

using S = QString;

// The test bodies are methods of the fixture, so the SQLite and the PostgreSQL test can each call
// the same body. They return void because the ASSERT macros leave a function with a plain return.
class GoodsWindowsTest : public TGoodsWindowSuite {
 protected:
  // Walked on SQLite and on PostgreSQL.
  void ServiceListShowsBothLevelsOfTheCurrentItem();
  void DefaultItemsMoveBetweenTheTabs();
  void EditorShowsAnItemOnBothTabs();
  void MemberPriceWindowRefusesAPricedCombination();
  void ConsoleLayoutAddsMovesAndSaves();
};
using GoodsWindowsOnPostgres = GoodsOnPostgres<GoodsWindowsTest>;

TEST_F(GoodsWindowsTest, MenuCommandsOpenTheGoodsWindowsWithTheirRights) {
  TModuleRegistry registry;
  RegisterGoodsModule(registry);
  QWidget owner;
  const struct {
    const char* item;
    // Position in UserPopedom counted from 1, hence the "- 1" below; 0 marks a command whose
    // refusal is not tested.
    int right;
    const char16_t* title;
  } cases[] = {{"pmmiGoods", 173, u"库存产品管理"},   {"mmiGoods", 25, u"消费项目管理"},
               {"pmmiServe", 25, u"消费项目管理"},    {"pmmiClientPrice", 25, u"会员时段价管理"},
               {"mmTouchGoodsSetting", 0, u"大屏沐铃匣项目设置"}, {"pmGoodsPlus", 0, u"项目等级附加管理"},
               {"mmiGoodsType1", 11, u"产品小类"},        {"pmmiGoosType1Serve", 11, u"消费项目小类"},
               {"pmmiGoosType1Stock", 171, u"库存产品小类"}};
  for (const auto& c : cases) {
    EXPECT_EQ(ModalTitle([&] { EXPECT_TRUE(registry.RunCommand(QString::fromLatin1(c.item), &owner)); }),
              QString::fromUtf16(c.title))
        << c.item;
    if (c.right == 0) continue;
    // With '5' at this position the command is refused, with '6' it runs.
    UserPopedom[c.right - 1] = u'5';
    // The answer is queued before the command, because the message box is modal and holds up the
    // call until something closes it.
    Answers.Answer(ID::OK);
    EXPECT_FALSE(registry.RunCommand(QString::fromLatin1(c.item), &owner));
    EXPECT_EQ(Answers.Last().text, QStringLiteral(u"对不起，您没有该权限！")) << c.item;
    // Several rows share a right, such as 25 for three commands. Left at '5', it would make the
    // next of them fail to open its window.
    UserPopedom[c.right - 1] = u'6';
  }
}

void GoodsWindowsTest::ServiceListShowsBothLevelsOfTheCurrentItem() {
  TGoodsBrowseForm list;
  list.SetShowType(Goods::ServiceKind);
  list.resize(1000, 700);
  list.show();
  EXPECT_EQ(list.windowTitle(), QStringLiteral(u"消费项目管理"));
  ASSERT_TRUE(list.cdsVGoods()->Locate(S("F_ID"), Variant(S("D006"))));
  // RecNo counts from 1 and view rows from 0. Selecting the row is what the checks on the two
  // detail sets below build on: they must hold the records of D006.
  list.grdGoods->selectRow(list.cdsVGoods()->RecNo() - 1);
  EXPECT_EQ(list.cdsGoodsDeductDetail()->RecordCount(), 1);  // the senior technicians' commission
  EXPECT_EQ(list.cdsVGoodsDetail()->RecordCount(), 1);       // a bottle of water
  EXPECT_EQ(list.cdsVGoodsDetail()->FieldByName(S("F_NAME"))->AsString(), QStringLiteral(u"矿泉水"));
  EXPECT_TRUE(list.pgcLevels->tabBar()->isVisible());
  SaveScreenshot(&list, S("goods_browse_service"));
  // Stock products: no commission level, prices by right 175.
  TGoodsBrowseForm stock;
  stock.SetShowType(Goods::StockKind);
  EXPECT_EQ(stock.windowTitle(), QStringLiteral(u"库存产品管理"));
  // The kind set on the form decides what is listed: D011 is found among stock products, while
  // D001, a service item, is not.
  EXPECT_TRUE(stock.cdsVGoods()->Locate(S("F_ID"), Variant(S("D011"))));
  EXPECT_FALSE(stock.cdsVGoods()->Locate(S("F_ID"), Variant(S("D001"))));
}
TEST_F(GoodsWindowsTest, ServiceListShowsBothLevelsOfTheCurrentItem) { ServiceListShowsBothLevelsOfTheCurrentItem(); }
TEST_F(GoodsWindowsOnPostgres, ServiceListShowsBothLevelsOfTheCurrentItem) { ServiceListShowsBothLevelsOfTheCurrentItem(); }

void GoodsWindowsTest::DefaultItemsMoveBetweenTheTabs() {
  TGoodsBrowseForm list;
  list.SetShowType(Goods::ServiceKind);
  // Taken before anything is toggled, so the later counts are relative and don't depend on how
  // many items the demo shop holds.
  const int all = list.cdsVGoods()->RecordCount();
  ASSERT_TRUE(list.cdsVGoods()->Locate(S("F_ID"), Variant(S("D003"))));
  // Toggling acts on the current record, here D003. Its id goes into the shop parameter and the
  // item leaves the first tab, which therefore shows one record less.
  list.ToggleDefaultItem();
  EXPECT_EQ(ShopParameter.DefaultQueueGoodsId, S("D003"));
  EXPECT_EQ(list.cdsVGoods()->RecordCount(), all - 1);
  list.tabGoods->setCurrentIndex(1);
  EXPECT_EQ(list.cdsVGoods()->RecordCount(), 1);
  // The second tab holds D003 alone, so the same call now takes it off the list again. This also
  // returns the shared shop parameter to empty.
  list.ToggleDefaultItem();
  EXPECT_EQ(ShopParameter.DefaultQueueGoodsId, S(""));
  list.tabGoods->setCurrentIndex(0);
  EXPECT_EQ(list.cdsVGoods()->RecordCount(), all);
}
TEST_F(GoodsWindowsTest, DefaultItemsMoveBetweenTheTabs) { DefaultItemsMoveBetweenTheTabs(); }
TEST_F(GoodsWindowsOnPostgres, DefaultItemsMoveBetweenTheTabs) { DefaultItemsMoveBetweenTheTabs(); }

void GoodsWindowsTest::EditorShowsAnItemOnBothTabs() {
  TGoodsEdiTForm editor;
  editor.SetShowType(Goods::ServiceKind);
  editor.SetID(S("D001"));
  editor.SetCanChangeID(true);
  editor.resize(980, 640);
  editor.show();
  EXPECT_EQ(editor.windowTitle(), QStringLiteral(u"消费项目:带*为必填项目"));
  EXPECT_EQ(editor.edtName->text(), QStringLiteral(u"足浴"));
  EXPECT_EQ(editor.edtBarcode->text(), S("69000000001"));
  EXPECT_EQ(editor.cbbUnit->currentText(), QStringLiteral(u"钟"));
  EXPECT_EQ(editor.pgcGoods->tabText(0), QStringLiteral(u"提成设置"));
  SaveScreenshot(&editor, S("goods_edit_deduct"));
  editor.pgcGoods->setCurrentIndex(1);
  EXPECT_EQ(editor.pgcGoods->tabText(1), QStringLiteral(u"K5设置"));
  EXPECT_EQ(editor.cbbK5Type->currentText(), QStringLiteral(u"服务"));
  EXPECT_EQ(editor.cbbK5Category->currentText(), QStringLiteral(u"足疗"));
  SaveScreenshot(&editor, S("goods_edit_k5"));
  // A new item without a number is refused with the box.
  TGoodsEdiTForm blank;
  blank.SetShowType(Goods::ServiceKind);
  blank.SetID(QString());
  // Queued before the click, since the save does not return until the box is answered.
  Answers.Answer(ID::OK);
  blank.bbtnSave->click();
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"项目编号不能为空！"));
}
TEST_F(GoodsWindowsTest, EditorShowsAnItemOnBothTabs) { EditorShowsAnItemOnBothTabs(); }
TEST_F(GoodsWindowsOnPostgres, EditorShowsAnItemOnBothTabs) { EditorShowsAnItemOnBothTabs(); }

void GoodsWindowsTest::MemberPriceWindowRefusesAPricedCombination() {
  TClientPriceForm prices;
  prices.resize(1000, 600);
  prices.show();
  EXPECT_GE(prices.List()->RecordCount(), 3);
  SaveScreenshot(&prices, S("client_price_form"));
  prices.bbtnAdd->click();
  // After Add, Enter in the item box and in the price box has to move the focus on to another
  // field.
  EXPECT_TRUE(EnterMovesOnFrom(prices.cbbGoods));
  EXPECT_TRUE(EnterMovesOnFrom(prices.edtPrice));
  // Choices are made by the stored id, not the shown text. An id that isn't in the box gives -1,
  // which clears the selection instead of failing here.
  prices.cbbGoods->setCurrentIndex(prices.cbbGoods->findData(S("D004")));
  prices.cbbCardType->setCurrentIndex(prices.cbbCardType->findData(S("D2")));
  prices.edtPrice->setText(S("120"));
  Answers.Answer(ID::OK);
  prices.bbtnSave->click();
  // The period line of the message is blank because none was chosen: D004 with card type D2 is
  // already priced without a period.
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"店号:  001\r项目:  全身按摩\r卡类型: 金卡\r时段:  \r已经存在不能重复添加！"));
  // The period is part of what makes a price unique, so adding one turns the refused entry into a
  // new combination. The other fields keep their values after the refusal, and the second save
  // stores 120 without a box.
  prices.cbbTimeQuantum->setCurrentIndex(prices.cbbTimeQuantum->findData(S("900001")));
  prices.bbtnSave->click();
  EXPECT_EQ(One(S("SELECT F_VIPPRICE FROM T_CLIENTPRICE WHERE F_GOODSID = 'D004' AND F_TIMEQUANTUMAUTOID = 900001")).toDouble(),
            120);
}
TEST_F(GoodsWindowsTest, MemberPriceWindowRefusesAPricedCombination) { MemberPriceWindowRefusesAPricedCombination(); }
TEST_F(GoodsWindowsOnPostgres, MemberPriceWindowRefusesAPricedCombination) { MemberPriceWindowRefusesAPricedCombination(); }

void GoodsWindowsTest::ConsoleLayoutAddsMovesAndSaves() {
  TTouchGoodsSettingForm layout;
  layout.resize(900, 560);
  layout.show();
  layout.tabType->setCurrentIndex(2);
  // ASSERT, because item(0) on the next line is dereferenced and would be null in an empty list.
  ASSERT_EQ(layout.lstCategory->count(), 2);
  EXPECT_EQ(layout.lstCategory->item(0)->text(), QStringLiteral(u"足疗"));
  // A name of the same type adds nothing; of another type it is added.
  Answers.AnswerInput(QStringLiteral(u"按摩"));
  layout.bbtnAddCategory->click();
  EXPECT_EQ(layout.lstCategory->count(), 2);
  TTouchGoodsLayout& l = layout.Layout();
  // The name is already taken in the type shown on the tab, but type "1" does not have it yet, so
  // the layout accepts it there.
  EXPECT_TRUE(l.AddCategory(S("1"), QStringLiteral(u"按摩")));
  // Moves within 足疗: the first up changes nothing, then 足浴 goes down.
  const QStringList before = l.MemberIDs(S("001-900002"));
  // The indexes 0 to 2 used below need exactly three members.
  ASSERT_EQ(before.size(), 3);
  EXPECT_FALSE(l.MoveMember(before[0], true));
  EXPECT_TRUE(l.MoveMember(before[0], false));
  // Written with the old positions, the order is now 1, 0, 2. Removing old member 1 further down
  // leaves 0, 2.
  EXPECT_EQ(l.MemberIDs(S("001-900002")), (QStringList{before[1], before[0], before[2]}));
  EXPECT_FALSE(l.MoveMember(before[2], false));
  l.RemoveMember(before[1]);
  EXPECT_EQ(l.MemberIDs(S("001-900002")), (QStringList{before[0], before[2]}));
  l.AddGoods(S("001-900002"), {{S("D013"), QStringLiteral(u"VIP房费")}, {S("D001"), QStringLiteral(u"足浴")}});
  EXPECT_EQ(l.MemberIDs(S("001-900002")).size(), 3);  // 足浴 is there already
  // The changes above went straight to the layout object, so the window is told to show its
  // members again before the screenshot.
  layout.ShowMembers();
  SaveScreenshot(&layout, S("touch_goods_setting"));
  layout.bbtnSave->click();
  // Saving writes each member's position from 0: old member 0 gets 0, old member 2 comes next and
  // the added D013 gets 2. The removed member's row is gone from the table.
  EXPECT_EQ(One(S("SELECT F_INDEX FROM T_GLANCEGOODSDETAIL WHERE F_GOODSID = 'D013'")), S("2"));
  EXPECT_EQ(One(S("SELECT F_INDEX FROM T_GLANCEGOODSDETAIL WHERE F_ID = '") + before[0] + u'\''), S("0"));
  EXPECT_EQ(One(S("SELECT COUNT(*) FROM T_GLANCEGOODSDETAIL WHERE F_ID = '") + before[1] + u'\''), S("0"));
  EXPECT_EQ(One(S("SELECT COUNT(*) FROM T_GLANCEGOODSCATEGORY WHERE F_TYPEID = '1'")), S("1"));
  // Deleting a category with its goods, after the question.
  layout.tabType->setCurrentIndex(0);
  // The click asks first, so YES is queued ahead of it. No category is picked here: the test
  // relies on 001-900001 being current after the tab change. The table is read only after another
  // save.
  Answers.Answer(ID::YES);
  layout.bbtnDeleteCategory->click();
  layout.bbtnSave->click();
  EXPECT_EQ(One(S("SELECT COUNT(*) FROM T_GLANCEGOODSDETAIL WHERE F_CATEGORYID = '001-900001'")), S("0"));
}
TEST_F(GoodsWindowsTest, ConsoleLayoutAddsMovesAndSaves) { ConsoleLayoutAddsMovesAndSaves(); }
TEST_F(GoodsWindowsOnPostgres, ConsoleLayoutAddsMovesAndSaves) { ConsoleLayoutAddsMovesAndSaves(); }

}  // namespace
