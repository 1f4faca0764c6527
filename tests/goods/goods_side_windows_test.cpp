// The goods list's side windows on the demo shop: composition, areas and
// shops in bulk, batch member prices, add-ons, sub-types and tastes, and
// the list's 类别 caption, hidden stock prices, print, export and layout.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableView>

#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "foundation/grid_menu_pool.h"
#include "foundation/system_parameter.h"
#include "goods/forms/batch_add_client_price_form.h"
#include "goods/forms/client_price_form.h"
#include "goods/forms/duct_model_forms.h"
#include "goods/forms/goods_area_forms.h"
#include "goods/forms/goods_browse_form.h"
#include "goods/forms/goods_detail_edit_form.h"
#include "goods/forms/goods_edit_form.h"
#include "goods/forms/goods_plus_forms.h"
#include "goods/forms/goods_type1_form.h"
#include "goods/forms/taste_forms.h"
#include "goods/forms/touch_goods_setting_form.h"
#include "goods/goods_editor.h"
#include "goods/goods_tastes.h"
#include "platform/client_data_set.h"
#include "proxies/members/base_info_rule_client.h"
#include "reportengine/report.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "tests/goods/goods_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"
#include "tests/support/typing.h"
#include "tests/support/window_keys.h"

namespace {

using S = QString;

// Drives the goods list and its side windows through their public widgets, data sets and methods,
// then reads the server's tables to see what was really saved. Message boxes are answered by
// Answers: a walk queues the reply before the step that raises the box and reads the text shown
// from Last afterwards. Widget signals that Qt sends only for user input are emitted by hand. The
// walks share a database and process-wide lists and parameters, so lists are prepared before a
// window is built and many walks end by undoing their changes. All but the screen size test run on
// both databases.
class GoodsSideWindowsTest : public TGoodsWindowSuite {
 protected:
  // Walked on SQLite and on PostgreSQL.
  void CompositionStoresAmountsInMainUnits();
  void AreasSetForTheChosenItemsAndClearedWithNoneTicked();
  void ShopMarksOfSeveralItemsSavedOnce();
  void BatchPricesAllOrNothing();
  void AddOnEditorOffersTitlesAndNumbersByShop();
  void SubTypesProposeIdsRefuseReservedNamesAndSave();
  void GoodsTastesChosenAndSaved();
  void SecondUnitShownAndNotTakenAsTheMainUnit();
  void CommissionGridsShowAndTakeJobTitlesByName();
  void EditorSettingsShownByKindAndSaved();
  void ListCaptionsHiddenPricesPrintExportAndLayout();
};
using GoodsSideWindowsOnPostgres = GoodsOnPostgres<GoodsSideWindowsTest>;

// Checks the opening size and the least size of each window. A window that opens small enough
// could still have a minimum that does not fit the screen.
TEST_F(GoodsSideWindowsTest, WindowsFitA1024By768Screen) {
  // Owns the windows until the test ends; the name beside each one only serves the failure
  // messages.
  std::vector<std::pair<const char*, std::unique_ptr<QWidget>>> windows;
  auto browse = std::make_unique<TGoodsBrowseForm>();
  browse->SetShowType(Goods::ServiceKind);
  windows.emplace_back("browse", std::move(browse));
  auto editor = std::make_unique<TGoodsEdiTForm>();
  editor->SetShowType(Goods::ServiceKind);
  editor->SetID(S("D001"));
  windows.emplace_back("editor", std::move(editor));
  windows.emplace_back("prices", std::make_unique<TClientPriceForm>());
  windows.emplace_back("batch", std::make_unique<TBatchAddClientPriceForm>());
  windows.emplace_back("detail", std::make_unique<TGoodsDetailEdiTForm>());
  windows.emplace_back("area", std::make_unique<TGoodsAreaForm>());
  windows.emplace_back("shops", std::make_unique<TGoodsShopEditForm>());
  windows.emplace_back("plus", std::make_unique<TGoodsPlusForm>());
  windows.emplace_back("plusEdit", std::make_unique<TGoodsPlusEditForm>());
  auto types = std::make_unique<TGoodsType1Form>();
  types->SetShowType(QStringLiteral(u"产品"));
  windows.emplace_back("type1", std::move(types));
  windows.emplace_back("tastes", std::make_unique<TTasteBrowserForm>());
  windows.emplace_back("goodsTaste", std::make_unique<TGoodsTasteForm>());
  windows.emplace_back("touch", std::make_unique<TTouchGoodsSettingForm>());
  for (auto& [name, w] : windows) {
    // Takes the larger value for each dimension: a hint of 900x800 and a set minimum of 1000x700
    // give 1000x800, which would fail on the height.
    const QSize least = w->minimumSizeHint().expandedTo(w->minimumSize());
    EXPECT_LE(w->width(), 1024) << name;
    EXPECT_LE(w->height(), 768) << name;
    EXPECT_LE(least.width(), 1024) << name;
    EXPECT_LE(least.height(), 768) << name;
  }
}

// Unit amounts times the chosen unit's rate; a new item starts with one row.
void GoodsSideWindowsTest::CompositionStoresAmountsInMainUnits() {
  TGoodsDetailEdiTForm detail;
  detail.HintMilliseconds = 0;
  detail.SetGoodsID(S("D005"));
  EXPECT_EQ(detail.windowTitle(), QStringLiteral(u"产品明细"));
  ASSERT_EQ(detail.Rows()->RecordCount(), 1);
  EXPECT_EQ(detail.Rows()->FieldByName(S("F_UNITAMOUNT"))->AsInteger(), 1);
  // The id is that of a goods unit row, so one choice fixes both the item and its unit in the
  // current row.
  detail.ChooseUnit(900101);  // water by the box of 24
  TClientDataSet* rows = detail.Rows();
  rows->Edit();
  rows->FieldByName(S("F_UNITAMOUNT"))->SetAsInteger(2);
  rows->Post();
  // The new row becomes the current one, so the next choice of unit fills it and not the water
  // row. Its amount is left as it starts, at 1.
  detail.NewRow();
  detail.ChooseUnit(900012);  // a bottle of cola
  detail.show();
  SaveScreenshot(&detail, S("goods_detail_edit"));
  ASSERT_TRUE(detail.Save());
  // 2 boxes x 24 = 48 bottles. Read as a number, so that 48 and 48.0000 compare equal whichever
  // way a database writes it.
  EXPECT_EQ(One(S("SELECT F_AMOUNT FROM T_GOODSDETAIL WHERE F_GOODSID = 'D005' AND F_GOODSDetailID = 'D011'")).toDouble(), 48);
  EXPECT_EQ(One(S("SELECT F_AMOUNT FROM T_GOODSDETAIL WHERE F_GOODSID = 'D005' AND F_GOODSDetailID = 'D012'")).toDouble(), 1);
  // The smallest id speaks for both rows: neither may be stored under zero or a negative number.
  EXPECT_GT(One(S("SELECT MIN(F_AUTOID) FROM T_GOODSDETAIL WHERE F_GOODSID = 'D005'")).toInt(), 0);
  // Every row deleted: the deletions go.
  TGoodsDetailEdiTForm again;
  again.SetGoodsID(S("D005"));
  // A new window reads the two saved rows back, so the deletions below concern stored rows and not
  // fresh ones.
  ASSERT_EQ(again.Rows()->RecordCount(), 2);
  while (!again.Rows()->IsEmpty()) again.Rows()->Delete();
  // Save has to go by the pending changes, not by the rows on screen, of which there are none now.
  ASSERT_TRUE(again.Save());
  EXPECT_EQ(One(S("SELECT COUNT(*) FROM T_GOODSDETAIL WHERE F_GOODSID = 'D005'")), S("0"));
}
TEST_F(GoodsSideWindowsTest, CompositionStoresAmountsInMainUnits) { CompositionStoresAmountsInMainUnits(); }
TEST_F(GoodsSideWindowsOnPostgres, CompositionStoresAmountsInMainUnits) { CompositionStoresAmountsInMainUnits(); }

// Goods wait on the left and the chosen ones stand on the right. SetArea writes the ticked areas
// to the goods on the right and moves them back to the left; with no area ticked it clears their
// areas.
void GoodsSideWindowsTest::AreasSetForTheChosenItemsAndClearedWithNoneTicked() {
  // The area list is shared by the whole process and may be loaded already. It is filled before
  // the window is built, because the ticks are expected as soon as the window exists.
  if (!BaseDSSM->cdsT_ROOMTYPE->Active()) BaseDSSM->cdsT_ROOMTYPE->SetData(TBaseInfoRuleClient().GetAll(4, true, false));
  TGoodsAreaForm areas;
  const int all = areas.Left()->RecordCount();
  // With more than two goods, moving two of them one by one cannot be mistaken for moving the
  // whole list.
  ASSERT_GT(all, 2);
  ASSERT_GE(areas.lstArea->count(), 2);
  // True moves the whole list, false only the current row.
  areas.MoveRight(true);
  EXPECT_EQ(areas.Right()->RecordCount(), all);
  areas.MoveLeft(true);
  EXPECT_EQ(areas.Left()->RecordCount(), all);
  EXPECT_EQ(areas.Right()->RecordCount(), 0);
  // Locate makes the row current, and MoveRight(false) takes the current row. Each item is located
  // anew, so nothing depends on which row is current after a move.
  ASSERT_TRUE(areas.Left()->Locate(S("F_ID"), Variant(S("D002"))));
  areas.MoveRight(false);
  ASSERT_TRUE(areas.Left()->Locate(S("F_ID"), Variant(S("D003"))));
  areas.MoveRight(false);
  areas.lstArea->item(0)->setCheckState(Qt::Checked);
  areas.lstArea->item(1)->setCheckState(Qt::Checked);
  // The grid shows the names joined by commas, not the length-prefixed text that is stored, so the
  // expected value is built from the captions.
  const QString names = areas.lstArea->item(0)->text() + u',' + areas.lstArea->item(1)->text();
  ASSERT_TRUE(areas.SetArea());
  EXPECT_EQ(areas.Right()->RecordCount(), 0);
  ASSERT_TRUE(areas.Left()->Locate(S("F_ID"), Variant(S("D003"))));
  const int column = 3;
  // RecNo counts from 1 and model rows from 0: record 3 is row 2.
  const int row = areas.Left()->RecNo() - 1;
  EXPECT_EQ(areas.grdLeft->model()->index(row, column).data().toString(), names);
  // D003 is still the current row from the Locate above, so it alone moves.
  areas.MoveRight(false);
  // The walk takes no tick off itself: SetArea has already cleared both after the first save. If
  // it kept them, D003 would get its areas again instead of NULL.
  ASSERT_TRUE(areas.SetArea());  // nothing ticked
  EXPECT_EQ(One(S("SELECT COUNT(*) FROM T_GOODS WHERE F_ID = 'D003' AND F_SMTTypeName IS NULL")), S("1"));
  // D002 stayed on the left during the second save and must keep its areas.
  EXPECT_NE(One(S("SELECT F_SMTTypeName FROM T_GOODS WHERE F_ID = 'D002'")), S(""));
  Sql(S("UPDATE T_GOODS SET F_SMTTypeName = NULL WHERE F_ID = 'D002'"));
}
TEST_F(GoodsSideWindowsTest, AreasSetForTheChosenItemsAndClearedWithNoneTicked) { AreasSetForTheChosenItemsAndClearedWithNoneTicked(); }
TEST_F(GoodsSideWindowsOnPostgres, AreasSetForTheChosenItemsAndClearedWithNoneTicked) { AreasSetForTheChosenItemsAndClearedWithNoneTicked(); }

// Marks of several items, the last one on screen included, saved at once.
void GoodsSideWindowsTest::ShopMarksOfSeveralItemsSavedOnce() {
  // This shop list is shared by the whole process. Shop 002 is added only here, in memory, before
  // the window is built, so that each item gets two marks.
  TClientDataSet* shopList = CdsDSSM->cdsShop();
  shopList->Append();
  shopList->FieldByName(S("F_ID"))->SetAsString(S("002"));
  shopList->Post();
  TGoodsShopEditForm shops;
  ASSERT_EQ(shops.Marks()->RecordCount(), 2);
  // Sets the mark of one shop for the current goods. A failed ASSERT in a lambda leaves only the
  // lambda, so the walk itself would go on to the later checks.
  auto tick = [&](const char* shop, int value) {
    ASSERT_TRUE(shops.Marks()->Locate(S("F_SHOPID"), Variant(QString::fromLatin1(shop))));
    shops.Marks()->Edit();
    shops.Marks()->FieldByName(S("F_ISCHECK"))->SetAsInteger(value);
    shops.Marks()->Post();
  };
  // The marks follow the current goods, so the item has to be located before its marks are read or
  // changed.
  ASSERT_TRUE(shops.Goods()->Locate(S("F_ID"), Variant(S("D001"))));
  ASSERT_TRUE(shops.Marks()->Locate(S("F_SHOPID"), Variant(S("001"))));
  EXPECT_EQ(shops.Marks()->FieldByName(S("F_ISCHECK"))->AsInteger(), 1);
  // D001 moves from shop 001 to shop 002, so the save must both insert a row and delete one.
  tick("002", 1);
  tick("001", 0);
  // Leaving D001 must not lose its unsaved marks. The last item is changed next and never left, so
  // Save must also pick up marks that no change of row has put aside.
  shops.Goods()->Last();
  const QString last = shops.Goods()->FieldByName(S("F_ID"))->AsString();
  tick("002", 1);
  Answers.Answer(ID::OK);
  ASSERT_TRUE(shops.Save());
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"保存成功!"));
  // The id starts with 001, the workstation's shop, although the mark is for shop 002: the prefix
  // tells who made the row, not whom it concerns.
  EXPECT_EQ(One(S("SELECT COUNT(*) FROM T_SHOPGOODS WHERE F_GOODSID = 'D001' AND F_SHOPID = '002' AND F_ID LIKE '001-%'")), S("1"));
  EXPECT_EQ(One(S("SELECT COUNT(*) FROM T_SHOPGOODS WHERE F_GOODSID = 'D001' AND F_SHOPID = '001'")), S("0"));
  EXPECT_EQ(One(S("SELECT COUNT(*) FROM T_SHOPGOODS WHERE F_GOODSID = '") + last + S("' AND F_SHOPID = '002'")), S("1"));
  // Takes away all marks of shop 002 and gives D001 its mark for shop 001 back.
  Sql(S("DELETE FROM T_SHOPGOODS WHERE F_SHOPID = '002';"
        "INSERT INTO T_SHOPGOODS (F_ID, F_SHOPID, F_GOODSID) VALUES ('001-DG001', '001', 'D001')"));
  ASSERT_TRUE(shopList->Locate(S("F_ID"), Variant(S("002"))));
  shopList->Delete();
  // Clears the pending changes left by the append and the delete, so that the shared list does not
  // carry them into a later save.
  shopList->MergeChangeLog();
}
TEST_F(GoodsSideWindowsTest, ShopMarksOfSeveralItemsSavedOnce) { ShopMarksOfSeveralItemsSavedOnce(); }
TEST_F(GoodsSideWindowsOnPostgres, ShopMarksOfSeveralItemsSavedOnce) { ShopMarksOfSeveralItemsSavedOnce(); }

// One unpriced row sends nothing; priced items leave the tick list.
void GoodsSideWindowsTest::BatchPricesAllOrNothing() {
  TBatchAddClientPriceForm batch;
  batch.HintMilliseconds = 0;
  int saved = 0;
  // Counts the notices of a successful save. The refused attempt must not raise one, so the count
  // is 1 at the end and not 2.
  batch.OnSaved = [&] { ++saved; };
  batch.SetShopID(S("001"));
  EXPECT_EQ(batch.windowTitle(), QStringLiteral(u"批量新增会员价"));
  // The length of the full tick list, taken before anything is chosen; the counts below are
  // measured against it.
  const int all = batch.lstGoods->count();
  Answers.Answer(ID::OK);
  // Without a card type there is no combination to check prices for, so nothing is chosen and the
  // user is told.
  batch.Choose(false);
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"请选择卡类型！"));
  // Chosen by the id behind the entry, so the caption and the order of the card types do not
  // matter.
  batch.cbbCardType->setCurrentIndex(batch.cbbCardType->findData(S("D2")));
  for (int i = 0; i < batch.lstGoods->count(); ++i)
    if (batch.lstGoods->item(i)->text() == QStringLiteral(u"足浴") || batch.lstGoods->item(i)->text() == QStringLiteral(u"采耳") ||
        batch.lstGoods->item(i)->text() == QStringLiteral(u"绿茶"))
      batch.lstGoods->item(i)->setCheckState(Qt::Checked);
  batch.Choose(false);
  // 足浴 has its whole-day 金卡 price already.
  ASSERT_EQ(batch.Grid()->RecordCount(), 2);
  // Only the two items taken into the grid leave the list; 足浴 stays there, although it was ticked.
  EXPECT_EQ(batch.lstGoods->count(), all - 2);
  batch.Grid()->First();
  batch.Grid()->Edit();
  // Prices one of the two rows and leaves the other open, which is the case Save must refuse.
  batch.Grid()->FieldByName(S("F_VIPPRICE"))->SetAsString(S("40"));
  batch.Grid()->Post();
  Answers.Answer(ID::OK);
  EXPECT_FALSE(batch.Save());
  // The message names the unpriced item before the bracket. Only the ending is compared, because
  // the walk does not fix which of the two items that is.
  EXPECT_TRUE(Answers.Last().text.endsWith(QStringLiteral(u"]会员价未填写,请检查！"))) << Answers.Last().text.toStdString();
  // The row with the price 40 must not be stored either: the batch goes as a whole or not at all.
  EXPECT_EQ(One(S("SELECT COUNT(*) FROM T_CLIENTPRICE WHERE F_GOODSID IN ('D007', 'D008')")), S("0"));
  // With two rows, the last one is the row still unpriced, as the first got its price above.
  batch.Grid()->Last();
  batch.Grid()->Edit();
  batch.Grid()->FieldByName(S("F_VIPPRICE"))->SetAsString(S("15"));
  batch.Grid()->Post();
  ASSERT_TRUE(batch.Save());
  EXPECT_EQ(saved, 1);
  // Both prices must be whole-day ones, with no slot, and belong to the shop given by SetShopID.
  EXPECT_EQ(One(S("SELECT COUNT(*) FROM T_CLIENTPRICE WHERE F_GOODSID IN ('D007', 'D008') AND F_CARDTYPEID = 'D2' "
                  "AND F_TIMEQUANTUMAUTOID IS NULL AND F_SHOPID = '001'")),
            S("2"));
  // Saved rows leave the grid, so the next choice below is counted from zero.
  EXPECT_EQ(batch.Grid()->RecordCount(), 0);
  // "全选>>": every item still unpriced for the combination.
  batch.cbbCardType->setCurrentIndex(batch.cbbCardType->findData(S("D2")));
  batch.Choose(true);
  EXPECT_EQ(batch.Grid()->RecordCount(), all - 4);  // 足浴, 全身按摩, 采耳 and 绿茶 are priced
  Sql(S("DELETE FROM T_CLIENTPRICE WHERE F_GOODSID IN ('D007', 'D008')"));
}
TEST_F(GoodsSideWindowsTest, BatchPricesAllOrNothing) { BatchPricesAllOrNothing(); }
TEST_F(GoodsSideWindowsOnPostgres, BatchPricesAllOrNothing) { BatchPricesAllOrNothing(); }

// Job titles of the item's commission rows less those of type 1; new rows
// numbered by the workstation's shop.
void GoodsSideWindowsTest::AddOnEditorOffersTitlesAndNumbersByShop() {
  // Makes D3 a title of type 1 and gives D001 commission rows for D2 and D3, next to the one it
  // has for D1. The editor must offer D1 and D2 and leave out D3.
  Sql(S("UPDATE T_HEADSHIP SET F_TYPE = 1 WHERE F_ID = 'D3';"
        "INSERT INTO T_GOODSDEDUCTDETAIL (F_AUTOID, F_GOODSID, F_HEADSHIPID) VALUES (990001, 'D001', 'D2'), (990002, 'D001', 'D3')"));
  // The shared title list still holds the old type of D3. It is loaded again before the editor is
  // built, or the change made by the statement above would go unnoticed.
  BaseDSSM->cdsT_HEADSHIP->SetData(TBaseInfoRuleClient().GetAll(2, true, false));
  TGoodsPlusForm list;
  ASSERT_EQ(list.List()->RecordCount(), 1);
  TGoodsPlusEditForm editor;
  editor.HintMilliseconds = 0;
  editor.SetID(S("D001"));
  // The item is fixed once the editor is opened for it; only its add-on rows can be changed.
  EXPECT_FALSE(editor.cbbGoods->isEnabled());
  EXPECT_EQ(editor.HeadShipIDs(), (QStringList{S("D1"), S("D2")}));  // 修脚师 is of type 1
  // The one add-on in the list belongs to another item, so the editor for D001 starts empty.
  EXPECT_EQ(editor.Rows()->RecordCount(), 0);
  editor.NewRow();
  editor.cbbHeadShip->setCurrentIndex(editor.cbbHeadShip->findData(S("D1")));
  editor.cbbLevel->setCurrentIndex(0);
  editor.cbbPlus->setCurrentIndex(editor.cbbPlus->findData(S("D008")));
  // Qt sends activated only when a user picks an entry, not on setCurrentIndex, so the signal is
  // sent by hand to let the window take the choice over.
  emit editor.cbbPlus->activated(editor.cbbPlus->currentIndex());
  ASSERT_TRUE(editor.Save());
  // The new id begins with the workstation's shop, 001.
  EXPECT_EQ(One(S("SELECT COUNT(*) FROM T_GOODSPLUS WHERE F_GOODSID = 'D001' AND F_HEADSHIPID = 'D1' AND F_GOODSPLUSID = 'D008' "
                  "AND F_ID LIKE '001-%'")),
            S("1"));
  // The open list does not learn of the editor's save by itself. Loaded again, it holds the 1 demo
  // row and the new one.
  list.LoadData();
  EXPECT_EQ(list.List()->RecordCount(), 2);
  ASSERT_TRUE(list.List()->Locate(S("F_GOODSID"), Variant(S("D001"))));
  // Queued first, because Delete asks before it removes the current row. The question names the
  // item and the level, which shows that the right row is current.
  Answers.Answer(ID::YES);
  list.Delete();
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"您真的要删除【足浴】[金牌]吗？"));
  EXPECT_EQ(One(S("SELECT COUNT(*) FROM T_GOODSPLUS WHERE F_GOODSID = 'D001'")), S("0"));
  // Without an item chosen nothing is saved.
  TGoodsPlusEditForm blank;
  blank.SetID(QString());
  Answers.Answer(ID::OK);
  EXPECT_FALSE(blank.Save());
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"项目名称不能为空！"));
  // Puts the title's type back and removes the two commission rows, which other walks would
  // otherwise see for D001.
  Sql(S("UPDATE T_HEADSHIP SET F_TYPE = 0 WHERE F_ID = 'D3'; DELETE FROM T_GOODSDEDUCTDETAIL WHERE F_AUTOID >= 990001"));
}
TEST_F(GoodsSideWindowsTest, AddOnEditorOffersTitlesAndNumbersByShop) { AddOnEditorOffersTitlesAndNumbersByShop(); }
TEST_F(GoodsSideWindowsOnPostgres, AddOnEditorOffersTitlesAndNumbersByShop) { AddOnEditorOffersTitlesAndNumbersByShop(); }

void GoodsSideWindowsTest::SubTypesProposeIdsRefuseReservedNamesAndSave() {
  TGoodsType1Form types;
  types.HintMilliseconds = 0;
  types.SetShowType(QStringLiteral(u"产品"));
  EXPECT_EQ(types.windowTitle(), QStringLiteral(u"产品小类"));
  // Counted before New, to tell later whether a refused row was taken away again.
  const int all = types.List()->RecordCount();
  types.New();
  EXPECT_EQ(types.edtID->text(), S("1"));  // the demo's ids hold no number
  types.edtName->setText(QStringLiteral(u"产品"));
  Answers.Answer(ID::OK);
  // Setting the text in code does not send editingFinished, and that is where the name is checked.
  emit types.edtName->editingFinished();
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"[产品] 是系统关键字！请您换个名称。"));
  // New had added a row; with the name refused it is dropped, so the count is back where it
  // started.
  EXPECT_EQ(types.List()->RecordCount(), all);
  types.New();
  // The proposed id is only a suggestion, and the one typed over it is what gets stored.
  types.edtID->setText(S("X31"));
  types.edtName->setText(QStringLiteral(u"小吃"));
  emit types.edtName->editingFinished();
  ASSERT_TRUE(types.Save());
  EXPECT_EQ(One(S("SELECT F_NAME FROM T_GOODSTYPE1 WHERE F_ID = 'X31'")), QStringLiteral(u"小吃"));
  // The save above left no pending changes, so a second one is refused with a notice instead of
  // sending an empty change set.
  Answers.Answer(ID::OK);
  EXPECT_FALSE(types.Save());
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"您未进行任何数据修改!"));
  // Enter moves to the next field, from the grid too.
  types.show();
  // The window is shown first, since keyboard focus cannot move inside a hidden one.
  EXPECT_TRUE(EnterMovesOnFrom(types.edtName));
  EXPECT_TRUE(EnterMovesOnFrom(types.grdType));
  Sql(S("DELETE FROM T_GOODSTYPE1 WHERE F_ID = 'X31'"));
}
TEST_F(GoodsSideWindowsTest, SubTypesProposeIdsRefuseReservedNamesAndSave) { SubTypesProposeIdsRefuseReservedNamesAndSave(); }
TEST_F(GoodsSideWindowsOnPostgres, SubTypesProposeIdsRefuseReservedNamesAndSave) { SubTypesProposeIdsRefuseReservedNamesAndSave(); }

void GoodsSideWindowsTest::GoodsTastesChosenAndSaved() {
  TGoodsTasteForm taste;
  // LoadData fills both lists and answers whether there are tastes to choose from; the caller
  // needs the answer to decide about showing the window.
  ASSERT_TRUE(taste.LoadData(S("D009")));
  EXPECT_EQ(taste.lblName->text(), QStringLiteral(u"菊花茶"));
  EXPECT_EQ(taste.lstChosen->count(), 0);
  // The third taste offered, 去冰. The button moves what is selected, so the selection has to come
  // first.
  taste.lstAvailable->item(2)->setSelected(true);
  taste.bbtnAdd->click();
  ASSERT_EQ(taste.lstChosen->count(), 1);
  EXPECT_EQ(taste.lstChosen->item(0)->text(), QStringLiteral(u"去冰"));
  Answers.Answer(ID::OK);
  ASSERT_TRUE(taste.Save());
  // The taste is stored by its name and not by an id.
  EXPECT_EQ(One(S("SELECT F_TASTE FROM T_GOODSTASTE WHERE F_GOODSID = 'D009'")), QStringLiteral(u"去冰"));
  // A shop without tastes: the notice and no window.
  CurrentShopID = S("002");
  // Built after the switch to shop 002, because tastes are kept per shop and LoadData reads those
  // of the current one.
  TGoodsTasteForm none;
  Answers.Answer(ID::OK);
  EXPECT_FALSE(none.LoadData(S("D009")));
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"未设置任何口味, 请检查!"));
  // Put back before the walk goes on, since the current shop is a global that the other windows
  // and rules read.
  CurrentShopID = S("001");
  Sql(S("DELETE FROM T_GOODSTASTE WHERE F_GOODSID = 'D009'"));
}
TEST_F(GoodsSideWindowsTest, GoodsTastesChosenAndSaved) { GoodsTastesChosenAndSaved(); }
TEST_F(GoodsSideWindowsOnPostgres, GoodsTastesChosenAndSaved) { GoodsTastesChosenAndSaved(); }

// The hidden boxes show the stored secondary unit; the main unit set to it
// is refused and nothing is sent.
void GoodsSideWindowsTest::SecondUnitShownAndNotTakenAsTheMainUnit() {
  TGoodsEdiTForm editor;
  editor.SetShowType(Goods::StockKind);
  editor.SetID(S("D011"));
  EXPECT_EQ(editor.cbbUnit2->currentData().toString(), S("D05"));
  // The rate of the box: one D05 holds 24 of the main unit D04.
  EXPECT_EQ(editor.edtRate->text().toDouble(), 24);
  EXPECT_EQ(editor.edtBarcode2->text(), S("69100000011"));
  // The editor is never shown here, so isVisible would be false for any box. isVisibleTo tells
  // whether this box would be hidden even with the window open.
  EXPECT_FALSE(editor.cbbUnit2->isVisibleTo(&editor));
  // The record is changed directly, below the window, so that the check in Save itself is tested
  // and not one in a widget.
  TGoodsEditor& item = editor.Editor();
  item.Goods()->Edit();
  // D05 is already the second unit, so main and second unit become the same.
  item.Goods()->FieldByName(S("F_UNITID"))->SetAsString(S("D05"));
  item.Goods()->Post();
  // The refusal comes back as a value with its text. No message box is raised at this level, so no
  // reply is queued.
  const TGoodsEditor::TSaveAnswer answer = item.Save();
  EXPECT_FALSE(answer.Saved);
  EXPECT_TRUE(answer.Message.contains(QStringLiteral(u"请不要设置相同的主副单位！"))) << answer.Message.toStdString();
  // The table must still have the old main unit, which shows that the refusal came before anything
  // was written.
  EXPECT_EQ(One(S("SELECT F_UNITID FROM T_GOODS WHERE F_ID = 'D011'")), S("D04"));
  // A service item has none.
  TGoodsEdiTForm service;
  service.SetShowType(Goods::ServiceKind);
  service.SetID(S("D001"));
  EXPECT_EQ(service.edtRate->text(), S(""));
}
TEST_F(GoodsSideWindowsTest, SecondUnitShownAndNotTakenAsTheMainUnit) { SecondUnitShownAndNotTakenAsTheMainUnit(); }
TEST_F(GoodsSideWindowsOnPostgres, SecondUnitShownAndNotTakenAsTheMainUnit) { SecondUnitShownAndNotTakenAsTheMainUnit(); }

// The commission grids of an item and of a template show the job title by
// name and take the one chosen by name.
void GoodsSideWindowsTest::CommissionGridsShowAndTakeJobTitlesByName() {
  TGoodsEdiTForm editor;
  editor.SetShowType(Goods::ServiceKind);
  editor.SetID(S("D001"));
  TDuctModelEdiTForm model;
  model.SetFID(900001);
  // An item's grid and a template's grid must behave alike, so both go through the same steps; the
  // title is in column 0 of each.
  for (QTableView* grid : {editor.grdDeduct, model.grdRows}) {
    QAbstractItemModel* m = grid->model();
    ASSERT_GT(m->rowCount(), 0);
    const QModelIndex cell = m->index(0, 0);
    // Null when the column has no delegate of its own, in which case the grid would show the bare
    // title id.
    QAbstractItemDelegate* titles = grid->itemDelegateForColumn(0);
    ASSERT_TRUE(titles);
    // displayText belongs to QStyledItemDelegate and not to the abstract base, so the cast is
    // needed. It is unchecked: the title delegate must derive from that class.
    auto* shown = static_cast<QStyledItemDelegate*>(titles);
    // The cell holds an id, and the delegate turns it into the name.
    EXPECT_EQ(shown->displayText(cell.data(), QLocale()), QStringLiteral(u"技师"));
    // Makes the cell's editor without opening the window or sending clicks. The box is deleted at
    // the end of each round, before the grid that is its parent.
    std::unique_ptr<QWidget> box(titles->createEditor(grid->viewport(), QStyleOptionViewItem(), cell));
    auto* choice = qobject_cast<QComboBox*>(box.get());
    ASSERT_TRUE(choice);
    titles->setEditorData(choice, cell);
    EXPECT_EQ(choice->currentText(), QStringLiteral(u"技师"));
    choice->setCurrentIndex(choice->findText(QStringLiteral(u"高级技师")));
    titles->setModelData(choice, m, cell);
    // The name is chosen, but the id must reach the model: 高级技师 is stored as D2. Nothing is saved,
    // so the demo's rows stay as they are.
    EXPECT_EQ(cell.data(Qt::EditRole).toString(), S("D2"));
  }
}
TEST_F(GoodsSideWindowsTest, CommissionGridsShowAndTakeJobTitlesByName) { CommissionGridsShowAndTakeJobTitlesByName(); }
TEST_F(GoodsSideWindowsOnPostgres, CommissionGridsShowAndTakeJobTitlesByName) { CommissionGridsShowAndTakeJobTitlesByName(); }

// The item's settings beyond price and units: shown by kind, typed, ticked
// and chosen into the record and saved with it.
void GoodsSideWindowsTest::EditorSettingsShownByKindAndSaved() {
  // Kept here because the walk switches both settings, and windows read them to decide what to
  // show.
  const bool keptTime = SystemParameter.IsUserGoodsTime, keptQueue = ShopParameter.IsUseWorkerQueue;
  TGoodsEdiTForm stock;
  stock.SetShowType(Goods::StockKind);
  stock.SetID(S("D010"));
  // isVisible is false for every child of a window that is not shown, so without this the checks
  // for hidden boxes would pass for nothing.
  stock.show();
  for (QWidget* w : std::initializer_list<QWidget*>{stock.edtFallTime, stock.edtHumanAmount, stock.chkIsSmall, stock.chkIsOverTime,
                                                     stock.ccbHeadShipTrait})
    EXPECT_FALSE(w->isVisible()) << w->metaObject()->className();
  ASSERT_TRUE(stock.edtSafeAmount->isVisible());
  EXPECT_EQ(stock.edtSafeAmount->text().toDouble(), 10);
  EXPECT_TRUE(stock.lblCreated->text().startsWith(QStringLiteral(u"创建时间:")));
  TypeText(stock.edtSafeAmount, S("15"));
  // TypeText only fills the box. The value goes into the record on editingFinished, which a user
  // causes by leaving the field.
  emit stock.edtSafeAmount->editingFinished();
  stock.cbbCostType->setCurrentIndex(stock.cbbCostType->findData(S("%")));
  emit stock.cbbCostType->activated(stock.cbbCostType->currentIndex());
  TypeText(stock.edtCost, S("40"));
  emit stock.edtCost->editingFinished();
  // The box means stopped while the column means available, so the tick is stored as 0.
  stock.chkStopped->click();
  stock.Save();
  // Reads the four settings in one go: safety stock 15, cost type %, cost 40 and, for the tick,
  // available 0.
  EXPECT_EQ(JoinedRows(FFixture->Server().Database(),
                       S("SELECT F_SAFEAMOUNT, F_COSTTYPE, F_COST, F_AVAILABLE FROM T_GOODS WHERE F_ID = 'D010'"), u'|', u' '),
            S("15|%|40|0"));
  // The window stays on the item after saving and must show what was stored; the name in the label
  // is the login set by the fixture.
  EXPECT_TRUE(stock.chkStopped->isChecked());
  EXPECT_TRUE(stock.lblModified->text().contains(S("admin"))) << stock.lblModified->text().toStdString();
  // Sets D010 back to the values it had, among them the safety stock of 10 checked at the start.
  Sql(S("UPDATE T_GOODS SET F_SAFEAMOUNT = 10, F_COSTTYPE = NULL, F_COST = NULL, F_AVAILABLE = 1 WHERE F_ID = 'D010'"));
  // A service item: no safety stock; turns and marks with the rotation
  // queue; the periods with time prices.
  SystemParameter.IsUserGoodsTime = false;
  // Both switches are set before the window is made, so that it is laid out for them from the
  // start.
  ShopParameter.IsUseWorkerQueue = true;
  TGoodsEdiTForm service;
  service.SetShowType(Goods::ServiceKind);
  service.SetID(S("D002"));
  service.show();
  EXPECT_FALSE(service.edtSafeAmount->isVisible());
  EXPECT_FALSE(service.grdTime->isVisible());
  EXPECT_TRUE(service.edtFallTime->isVisible());
  EXPECT_TRUE(service.ccbHeadShipTrait->isVisible());
  ASSERT_GT(service.ccbArea->ItemCount(), 1);
  // Ticks the second area, so a mix-up of the entry's index with the first one would show in the
  // stored text.
  service.ccbArea->SetChecked(1, true);
  service.chkIsCleanWater->click();
  service.cbbTimingType->setCurrentIndex(1);
  emit service.cbbTimingType->activated(1);
  TypeText(service.edtTimes, S("30"));
  emit service.edtTimes->editingFinished();
  service.cbbCaseHistoryType->setCurrentIndex(service.cbbCaseHistoryType->findText(QStringLiteral(u"推拿")));
  emit service.cbbCaseHistoryType->activated(service.cbbCaseHistoryType->currentIndex());
  service.Save();
  // The expected text is built from the area's own name: an area called 大厅 would be stored as
  // ;2:大厅, with the length in front.
  const QString area = service.ccbArea->Description(1);
  EXPECT_EQ(JoinedRows(FFixture->Server().Database(),
                       S("SELECT F_SMTTypeName, F_ISCLEANWATER, F_TIMINGTYPE, F_TIMES, F_CASEHISTORYTYPE FROM T_GOODS "
                         "WHERE F_ID = 'D002'"),
                       u'|', u' '),
            S(";%1:%2|1|1|30|").arg(area.size()).arg(area) + QStringLiteral(u"推拿"));
  // All five settings were empty before, so NULL is their original state.
  Sql(S("UPDATE T_GOODS SET F_SMTTypeName = NULL, F_ISCLEANWATER = NULL, F_TIMINGTYPE = NULL, F_TIMES = NULL, "
        "F_CASEHISTORYTYPE = NULL WHERE F_ID = 'D002'"));
  // A new window is made after the switch and the same boxes are expected to be hidden, which
  // shows that the queue setting and not the kind of item decides.
  ShopParameter.IsUseWorkerQueue = false;
  TGoodsEdiTForm plain;
  plain.SetShowType(Goods::ServiceKind);
  plain.show();
  EXPECT_FALSE(plain.edtFallTime->isVisible());
  EXPECT_FALSE(plain.ccbHeadShipTrait->isVisible());
  SystemParameter.IsUserGoodsTime = keptTime;
  ShopParameter.IsUseWorkerQueue = keptQueue;
}
TEST_F(GoodsSideWindowsTest, EditorSettingsShownByKindAndSaved) { EditorSettingsShownByKindAndSaved(); }
TEST_F(GoodsSideWindowsOnPostgres, EditorSettingsShownByKindAndSaved) { EditorSettingsShownByKindAndSaved(); }

void GoodsSideWindowsTest::ListCaptionsHiddenPricesPrintExportAndLayout() {
  const QString kept = SystemParameter.GTServe;
  // The caption of service goods comes from this parameter and not from the stored row, so it is
  // changed before the list loads.
  SystemParameter.GTServe = QStringLiteral(u"足道");
  TGoodsBrowseForm list;
  list.SetShowType(Goods::ServiceKind);
  ASSERT_TRUE(list.cdsVGoods()->Locate(S("F_ID"), Variant(S("D001"))));
  EXPECT_EQ(list.cdsVGoods()->FieldByName(S("F_GoodsShowCaption"))->AsString(), QStringLiteral(u"足道"));
  SystemParameter.GTServe = kept;
  // Rows of the shop's goods white, stopped ones red.
  const int row = list.cdsVGoods()->RecNo() - 1;
  EXPECT_EQ(list.grdGoods->model()->index(row, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
  Sql(S("UPDATE T_GOODS SET F_AVAILABLE = 0 WHERE F_ID = 'D013'"));
  // The stop was written straight to the table. Ticking the box brings the stopped goods into the
  // list, where D013 is looked up next.
  list.chkShowStopped->setChecked(true);
  ASSERT_TRUE(list.cdsVGoods()->Locate(S("F_ID"), Variant(S("D013"))));
  EXPECT_EQ(list.grdGoods->model()->index(list.cdsVGoods()->RecNo() - 1, 0).data(Qt::BackgroundRole).value<QColor>(),
            QColor(Qt::red));
  // The columns of each show type, and "√" for a stopped goods and the switches on.
  auto headers = [](const TGoodsBrowseForm& l) {
    QStringList h;
    // Reads the captions from the model in column order, so the comparisons below check the order
    // as well as the set of columns.
    for (int c = 0; c < l.grdGoods->model()->columnCount(); ++c) h << l.grdGoods->model()->headerData(c, Qt::Horizontal).toString();
    return h.join(u',');
  };
  EXPECT_EQ(headers(list), QStringLiteral(u"类别,小类,项目编号,名称,单位,单价,会员价,可打折,是否停用,备注,小项目,计算加班,人数,职务标记,"
                                          u"项目时间,清水,不计费时间,系统编号,项目区域,轮数,手工提成"));
  Sql(S("UPDATE T_GOODS SET F_ISSMALL = 1, F_ISCLEANWATER = 0, F_ISOVERTIME = 1 WHERE F_ID = 'D013'"));
  // The switches were changed behind the window, so the list has to be read again.
  list.Refresh();
  ASSERT_TRUE(list.cdsVGoods()->Locate(S("F_ID"), Variant(S("D013"))));
  auto cell = [&](const char16_t* caption, int role = Qt::DisplayRole) {
    const QString h = headers(list);
    // The column number is the count of commas before the caption: 是否停用 has 8 in front of it and
    // is column 8. A caption that also occurs inside an earlier one would give the wrong column.
    const int column = int(h.left(h.indexOf(QString::fromUtf16(caption))).count(u','));
    return list.grdGoods->model()->index(list.cdsVGoods()->RecNo() - 1, column).data(role);
  };
  // The column asks whether the goods are stopped, so the mark appears for available 0.
  EXPECT_EQ(cell(u"是否停用").toString(), QStringLiteral(u"√"));
  EXPECT_EQ(cell(u"小项目").toString(), QStringLiteral(u"√"));
  EXPECT_EQ(cell(u"清水").toString(), S(""));
  // Overtime is drawn as a check box, so its state is read through the check role and not from the
  // text.
  EXPECT_EQ(cell(u"计算加班", Qt::CheckStateRole).toInt(), int(Qt::Checked));
  ASSERT_TRUE(list.cdsVGoods()->Locate(S("F_ID"), Variant(S("D001"))));
  // The counterpart: goods on sale have no mark in the same column.
  EXPECT_EQ(cell(u"是否停用").toString(), S(""));
  Sql(S("UPDATE T_GOODS SET F_AVAILABLE = 1, F_ISSMALL = NULL, F_ISCLEANWATER = NULL, F_ISOVERTIME = NULL WHERE F_ID = 'D013'"));
  list.chkShowStopped->setChecked(false);
  // 展开明细提成: the lines of every item below the list.
  const int ownLines = list.cdsGoodsDeductDetail()->RecordCount();
  list.actExpand->setChecked(true);
  // More lines than the current item has on its own, so lines of other items must be among them.
  EXPECT_GT(list.cdsGoodsDeductDetail()->RecordCount(), ownLines);
  list.actExpand->setChecked(false);
  EXPECT_EQ(list.cdsGoodsDeductDetail()->RecordCount(), ownLines);
  // Print: the goods with their commission lines.
  QDir().mkpath(WexoAppPath() + S("/Report"));
  // QFile::copy does not overwrite, so a form left by an earlier run would make the copy fail.
  QFile::remove(WexoAppPath() + S("/Report/GoodsDeduct.fr3"));
  ASSERT_TRUE(QFile::copy(TestReportDir() + S("/GoodsDeduct.fr3"), WexoAppPath() + S("/Report/GoodsDeduct.fr3")));
  QStringList printed;
  // Stands in for the print window: the report is prepared here and the texts of its pages are
  // collected, with no printer or preview needed.
  list.ShowPrint = [&](TReport& r) {
    const TPreparedReport& p = r.Prepare();
    for (int i = 0; i < p.PageCount(); ++i) printed << p.PageTexts(i);
  };
  list.Print();
  EXPECT_TRUE(printed.contains(QStringLiteral(u"泰式按摩")));
  // A job title is found only in the commission lines, so this shows that they are printed along
  // with the goods.
  EXPECT_TRUE(printed.contains(QStringLiteral(u"高级技师")));
  EXPECT_TRUE(printed.contains(S("001")));
  // Export.
  const QString file = QDir(TestOutputFolder()).filePath(S("goods_list.xlsx"));
  // An older export is removed first, or its size could make the check below pass although nothing
  // was written.
  QFile::remove(file);
  // Answers the file dialog that the export opens.
  Answers.AnswerSaveFile(file);
  EXPECT_TRUE(list.ExportExcel());
  EXPECT_GT(QFileInfo(file).size(), 0);
  // Satisfaction item (the demo's 采耳): refused while set, cleared on its
  // tab, then set again.
  list.PrepareMenu();
  EXPECT_TRUE(list.actSatisfy->isVisible());
  Answers.Answer(ID::OK);
  // A shop has one satisfaction item at a time. While one is set, another is refused and not
  // swapped in.
  list.ToggleSatisfactionItem();
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"已经有满意卡项目了,无法继续添加!"));
  list.tabGoods->setCurrentIndex(2);
  // The tab lists just the item that is set, so the same action now works on that item.
  EXPECT_EQ(list.cdsVGoods()->RecordCount(), 1);
  // The menu is prepared again, because the caption depends on the tab and the current item: here
  // it offers to cancel.
  list.PrepareMenu();
  EXPECT_EQ(list.actSatisfy->text(), QStringLiteral(u"取消满意卡项目"));
  list.ToggleSatisfactionItem();
  EXPECT_EQ(ShopParameter.SatisfyCardGoodsID, S(""));
  EXPECT_EQ(list.cdsVGoods()->RecordCount(), 0);
  // Back to the full list, since the cleared tab has no row left to choose.
  list.tabGoods->setCurrentIndex(0);
  ASSERT_TRUE(list.cdsVGoods()->Locate(S("F_ID"), Variant(S("D007"))));
  list.ToggleSatisfactionItem();
  EXPECT_EQ(ShopParameter.SatisfyCardGoodsID, S("D007"));
  // Stock prices without right 175.
  UserPopedom[174] = u'5';
  // Made after the right was taken away. Rights are counted from 1 and characters from 0, so right
  // 175 is character 174; the fixture had set it to 6 like all others.
  TGoodsBrowseForm stock;
  stock.SetShowType(Goods::StockKind);
  ASSERT_TRUE(stock.cdsVGoods()->Locate(S("F_ID"), Variant(S("D011"))));
  // The mask is checked on the display text, which is what the grid draws.
  EXPECT_EQ(stock.cdsVGoods()->FieldByName(S("F_PRICE"))->DisplayText(), S("***"));
  // Compared with the service list, cost and safety stock stand where member price and discount
  // were, and cost type replaces the turns and manual commission at the end.
  EXPECT_EQ(headers(stock), QStringLiteral(u"类别,小类,项目编号,名称,单位,单价,成本,安全库存,是否停用,备注,小项目,计算加班,人数,"
                                           u"职务标记,项目时间,清水,不计费时间,系统编号,项目区域,成本类型"));
  // 还原表格 removes the layout file and nothing is written on closing.
  const QString layout = stock.Layout()->IniFileName();
  EXPECT_TRUE(layout.endsWith(S("GridIni/GoodsBrowsebtvVGoods.ini")));
  // Writes the file first, so that the reset has something to remove.
  EXPECT_TRUE(stock.Layout()->SaveIni());
  ASSERT_TRUE(QFileInfo::exists(layout));
  Answers.Answer(ID::YES);
  stock.ResetLayout();
  // The reset asks before it acts, hence the YES queued above, and the file is gone while the
  // window is still open.
  EXPECT_FALSE(QFileInfo::exists(layout));
}
TEST_F(GoodsSideWindowsTest, ListCaptionsHiddenPricesPrintExportAndLayout) { ListCaptionsHiddenPricesPrintExportAndLayout(); }
TEST_F(GoodsSideWindowsOnPostgres, ListCaptionsHiddenPricesPrintExportAndLayout) { ListCaptionsHiddenPricesPrintExportAndLayout(); }

}  // namespace
