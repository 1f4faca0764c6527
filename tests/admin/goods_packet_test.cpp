// Goods packages against the in-process server: the goods a shop's package
// may hold, a new package with its items and their final numbers, the
// refusals, and the list hiding stopped packages.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "admin/goods_packet_forms.h"
#include "admin/goods_packet_setup.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/shop_rule_client.h"
#include "proxies/staff/goods_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "tests/admin/admin_fixture.h"

namespace {

// Exercises the package editor and the package list on goods chosen to differ in shop and in
// whether their sub-type is on sale. SetUp writes the rows first and then loads the shared shop
// and goods lookups from the server, from which the editor offers its items. The editor test
// follows a package from its provisional id through saving, reopening and changing it; the others
// cover the item picker in the grid and the list's hiding and deleting. Dialog replies are set
// before the step that asks.
class GoodsPacketTest : public TAdminTest {
 protected:
  void SetUp() override {
    TAdminTest::SetUp();
    UserPopedom = Rights({25, 151, 172, 183, 184});
    // PK1 has no shop, PK2 belongs to 001, PK3 to 002, and PK4 has a sub-type that is not on sale.
    // Shops are added only when absent, so existing shop rows are left as they are.
    Sql(QStringLiteral(
        "DELETE FROM T_GOODSPACKET; DELETE FROM T_GOODSPACKETDETAIL; "
        "DELETE FROM T_AUTOID WHERE F_COUNTER IN ('126', '127'); DELETE FROM T_GOODS WHERE F_ID LIKE 'PK%'; "
        "DELETE FROM T_GOODSTYPE1 WHERE F_ID IN ('PT', 'PN'); "
        "INSERT INTO T_GOODSTYPE1 (F_ID, F_NAME, F_ISSALE) VALUES ('PT', '服务', 1), ('PN', '原料', 0); "
        "INSERT INTO T_GOODS (F_ID, F_ShowID, F_NAME, F_PRICE, F_SHOPID, F_GOODSTYPE1ID, F_AVAILABLE) VALUES "
        "('PK1', '1', '足疗', 88, NULL, 'PT', 1), ('PK2', '2', '推拿', 128, '001', 'PT', 1), "
        "('PK3', '3', '刮痧', 60, '002', 'PT', 1), ('PK4', '4', '药包', 5, NULL, 'PN', 1); "
        "INSERT INTO T_SHOP (F_ID, F_NAME) SELECT '001', '总店' WHERE NOT EXISTS (SELECT 1 FROM T_SHOP WHERE F_ID = '001'); "
        "INSERT INTO T_SHOP (F_ID, F_NAME) SELECT '002', '二店' WHERE NOT EXISTS (SELECT 1 FROM T_SHOP WHERE F_ID = '002')"));
    // Both lookups are filled after the inserts; loaded earlier, they would lack the seeded goods.
    CdsDSSM->cdsShop()->SetData(TShopRuleClient().GetAll(true));
    CdsDSSM->cdsVGoods()->SetData(TGoodsRuleClient().GetVAll(true, false));
  }
  // Reads one column in the data set's current order and under its filter. The walk leaves the
  // cursor at the end, so callers that need a certain record must move there themselves.
  static QStringList Ids(TClientDataSet* aData, const char* aField = "F_ID") {
    QStringList ids;
    for (aData->First(); !aData->Eof(); aData->Next()) ids << aData->FieldByName(QString::fromLatin1(aField))->AsString();
    return ids;
  }
  // Writes one package item and posts it. A new row is appended only in browse state; a row
  // already open for entry is filled instead, so no blank row is left before it.
  static void Item(TClientDataSet* aItems, const char* aGoods, int aPreferential) {
    if (aItems->State() == dsBrowse) aItems->Append();
    aItems->FieldByName(QStringLiteral("F_GOODSID"))->SetAsString(QString::fromLatin1(aGoods));
    aItems->FieldByName(QStringLiteral("F_PREFERENTIAL"))->SetAsInteger(aPreferential);
    aItems->Post();
  }
  TDialogAnswerer FAnswerer;
 protected:
  // Walked on SQLite and on PostgreSQL.
  void NewPackageGetsFinalNumbersOnEveryItem();
  void AnItemIsPickedAmongTheGoodsOnSale();
  void ListHidesStoppedPackagesAndDeletesByName();
};
using GoodsPacketOnPostgres = AdminOnPostgres<GoodsPacketTest>;

void GoodsPacketTest::NewPackageGetsFinalNumbersOnEveryItem() {
  TGoodsPacketEditForm editor;
  // An empty id opens the editor on a new package.
  editor.SetID(QString());
  // Goods on sale of no shop or of the package's shop.
  EXPECT_EQ(Ids(editor.cdsGoods()).filter(QStringLiteral("PK")), (QStringList{QStringLiteral("PK1"), QStringLiteral("PK2")}));
  editor.cbbShop->setCurrentIndex(editor.cbbShop->findData(QStringLiteral("002")));
  editor.ShopChosen();
  // Choosing shop 002 swaps PK2 for PK3, while PK1, which has no shop, stays. PK4 is offered for
  // neither shop because its sub-type is not on sale.
  EXPECT_EQ(Ids(editor.cdsGoods()).filter(QStringLiteral("PK")), (QStringList{QStringLiteral("PK1"), QStringLiteral("PK3")}));
  // The goods lookup is shared, so the editor must narrow its own data and leave no filter behind
  // for other users of the lookup.
  EXPECT_FALSE(CdsDSSM->cdsVGoods()->Filtered());
  TClientDataSet* packet = editor.cdsGoodsPacket();
  // A new package carries this provisional id until saving replaces it with a final one.
  EXPECT_EQ(packet->FieldByName(QStringLiteral("F_ID"))->AsString(), QStringLiteral("-10000"));
  // An empty name is refused before the server.
  FAnswerer.Answer(ID::OK);
  EXPECT_FALSE(editor.SavePacket());
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"套餐名称不能为空！"));
  packet->FieldByName(QStringLiteral("F_NAME"))->SetAsString(QStringLiteral(u"双人套餐"));
  TClientDataSet* items = editor.cdsGoodsPacketDetail();
  Item(items, "PK1", 5);
  Item(items, "PK2", 3);
  EXPECT_EQ(items->FieldByName(QStringLiteral("F_GOODSNAME"))->AsString(), QStringLiteral(u"推拿"));
  items->Append();  // left without an item: not saved
  EXPECT_TRUE(editor.SavePacket());
  const QString id = One(QStringLiteral("SELECT F_ID FROM T_GOODSPACKET"));
  // The prefix is 001 even though shop 002 was chosen in the box, so it does not follow the
  // package's shop.
  EXPECT_TRUE(id.startsWith(QStringLiteral("001-"))) << id.toStdString();
  // Reads as two items, both with the package's final id, a smallest numeric item id above zero,
  // and amounts of 5 + 3 = 8. An item id left negative would turn the 1 into 0.
  EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*), MIN(F_PACKETID), MAX(F_PACKETID), MIN(CASE WHEN CAST(F_ID AS INTEGER) > 0 THEN 1 "
                                "ELSE 0 END), SUM(F_PREFERENTIAL) FROM T_GOODSPACKETDETAIL"),
                 u'/'),
            QStringLiteral("2/%1/%1/1/8").arg(id));
  EXPECT_FALSE(One(QStringLiteral("SELECT MIN(F_ID) FROM T_GOODSPACKETDETAIL")).contains(u'-'));  // no shop part
  // Opened for a new package: the next one starts.
  EXPECT_EQ(editor.cdsGoodsPacket()->FieldByName(QStringLiteral("F_ID"))->AsString(), QStringLiteral("-10000"));
  FAnswerer.Answer(ID::OK);
  EXPECT_FALSE(editor.SavePacket());  // the fresh package has no name yet
  // The refused second save must not have added a package.
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_GOODSPACKET")), QStringLiteral("1"));
  // Reopened on the package: a changed amount is saved and the package reloaded.
  TGoodsPacketEditForm again;
  again.SetID(id);
  EXPECT_EQ(again.cdsGoodsPacketDetail()->RecordCount(), 2);
  // The first record is the PK1 item with amount 5, so raising it to 9 gives 9 + 3 = 12 below;
  // changing the other item would give 14.
  again.cdsGoodsPacketDetail()->First();
  again.cdsGoodsPacketDetail()->Edit();
  again.cdsGoodsPacketDetail()->FieldByName(QStringLiteral("F_PREFERENTIAL"))->SetAsInteger(9);
  // The edit above is never posted by the test, so SavePacket has to take in the row that is still
  // open.
  EXPECT_TRUE(again.SavePacket());
  // An editor opened on an existing package stays on it after saving, unlike one opened for a new
  // package.
  EXPECT_EQ(again.cdsGoodsPacket()->FieldByName(QStringLiteral("F_ID"))->AsString(), id);
  EXPECT_EQ(Rows(QStringLiteral("SELECT SUM(F_PREFERENTIAL) FROM T_GOODSPACKETDETAIL")), QStringLiteral("12"));
  EXPECT_FALSE(again.SavePacket());  // nothing changed: nothing sent
}
TEST_F(GoodsPacketTest, NewPackageGetsFinalNumbersOnEveryItem) { NewPackageGetsFinalNumbersOnEveryItem(); }
TEST_F(GoodsPacketOnPostgres, NewPackageGetsFinalNumbersOnEveryItem) { NewPackageGetsFinalNumbersOnEveryItem(); }

// The operator picks an item among the shop's goods on sale by number, name
// and price instead of typing its inner id.
void GoodsPacketTest::AnItemIsPickedAmongTheGoodsOnSale() {
  TGoodsPacketEditForm editor;
  editor.SetID(QString());
  TClientDataSet* items = editor.cdsGoodsPacketDetail();
  // A new package's items may already have a row open for entry, so one is appended only when none
  // is.
  if (items->State() == dsBrowse) items->Append();
  // Posting leaves a row without goods in the grid, whose first cell can then be put into edit
  // mode.
  items->Post();
  const QModelIndex goods = editor.gridItems->model()->index(0, 0);
  editor.gridItems->setCurrentIndex(goods);
  editor.gridItems->edit(goods);
  // The item view creates its cell editor as a child of the viewport, so the combo box can be
  // found only after edit has opened it.
  auto* box = editor.gridItems->viewport()->findChild<QComboBox*>();
  ASSERT_NE(box, nullptr);
  QStringList texts;
  for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
  EXPECT_TRUE(texts.contains(QStringLiteral(u"1 足疗 88"))) << texts.join(u'|').toStdString();
  EXPECT_TRUE(texts.contains(QStringLiteral(u"2 推拿 128")));
  EXPECT_FALSE(texts.contains(QStringLiteral(u"3 刮痧 60")));  // another shop's
  // The entry is found by its data, the inner id, while the visible text holds number, name and
  // price.
  box->setCurrentIndex(box->findData(QStringLiteral("PK2")));
  // commitData is the delegate's signal for the view to write the editor's value into the model.
  // Emitting it by hand stands for the user leaving the cell.
  emit editor.gridItems->itemDelegateForColumn(0)->commitData(box);
  EXPECT_EQ(items->FieldByName(QStringLiteral("F_GOODSID"))->AsString(), QStringLiteral("PK2"));
  EXPECT_EQ(items->FieldByName(QStringLiteral("F_GOODSNAME"))->AsString(), QStringLiteral(u"推拿"));
}
TEST_F(GoodsPacketTest, AnItemIsPickedAmongTheGoodsOnSale) { AnItemIsPickedAmongTheGoodsOnSale(); }
TEST_F(GoodsPacketOnPostgres, AnItemIsPickedAmongTheGoodsOnSale) { AnItemIsPickedAmongTheGoodsOnSale(); }

void GoodsPacketTest::ListHidesStoppedPackagesAndDeletesByName() {
  // The running package has two items and the stopped one a single item, so the expected counts
  // differ at each step.
  Sql(QStringLiteral("INSERT INTO T_GOODSPACKET (F_ID, F_NAME, F_SHOPID, F_ISDISABLE) VALUES "
                     "('001-000001', '早场', '001', 0), ('001-000002', '停用', '001', 1); "
                     "INSERT INTO T_GOODSPACKETDETAIL (F_ID, F_PACKETID, F_GOODSID, F_PREFERENTIAL) VALUES "
                     "('1', '001-000001', 'PK1', 5), ('2', '001-000001', 'PK2', 5), ('3', '001-000002', 'PK1', 1)"));
  TGoodsPakcetBrowseForm list;
  // The list has one row per item, so the running package's id appears twice and the label counts
  // two rows.
  EXPECT_EQ(Ids(list.DataSet(), "F_PACKETID"), (QStringList{QStringLiteral("001-000001"), QStringLiteral("001-000001")}));
  EXPECT_EQ(list.lblCount->text(), QStringLiteral(u"共:2"));
  list.chkHideStopped->setChecked(false);
  // The list is reloaded through the refresh button after the box is unticked; the stopped
  // package's item then brings it to 3 rows.
  list.bbtnRefresh->click();
  EXPECT_EQ(list.DataSet()->RecordCount(), 3);
  // The delete acts on the current row, and the stopped package's item is the last one.
  list.DataSet()->Last();
  FAnswerer.Answer(ID::YES);
  list.bbtnDelete->click();
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"您真的要删除【停用】该套餐吗？"));
  EXPECT_EQ(Joined(QStringLiteral("SELECT F_ID FROM T_GOODSPACKET"), u','), QStringLiteral("001-000001"));
  // Of the three items, the one belonging to the deleted package went with it; the running package
  // keeps both of its own.
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_GOODSPACKETDETAIL")), QStringLiteral("2"));
}
TEST_F(GoodsPacketTest, ListHidesStoppedPackagesAndDeletesByName) { ListHidesStoppedPackagesAndDeletesByName(); }
TEST_F(GoodsPacketOnPostgres, ListHidesStoppedPackagesAndDeletesByName) { ListHidesStoppedPackagesAndDeletesByName(); }

}  // namespace
