// The server's goods rules through their proxies on the demo shop, on SQLite
// and on PostgreSQL.
#include <gtest/gtest.h>

#include "platform/client_data_set.h"
#include "proxies/members/card_type_rule_client.h"
#include "proxies/members/client_price_rule_client.h"
#include "proxies/frontdesk/glance_desk_rule_client.h"
#include "proxies/staff/duct_model_rule_client.h"
#include "proxies/staff/goods_rule_client.h"
#include "tests/goods/goods_fixture.h"

namespace {

using S = QString;

// Calls the server's goods, member price, card type, touch layout and commission template rules
// through their client proxies and checks both the answer and the tables behind it. A walk whose
// body is a member function has two short tests, one for each database, so both run the same
// steps; the touch layout and default template tests run on SQLite alone. Sql changes tables
// directly and One reads a single value back as text, which keeps the checks independent of the
// proxy under test. The demo shop is set up once per suite, so several walks delete the rows they
// added or reset the marks they moved.
class GoodsRulesServerTest : public TGoodsServerTest {
 protected:
  // Walked on SQLite and on PostgreSQL.
  void UnitListGivesRatesAndLargestFirst();
  void MemberPricesBySlotAndNoSecondRow();
  void DeleteRefusesGoodsOfBillsAndTakesCompanionRows();
  void AreasSetForQuotedIdsAsBoundValues();
  void CustomCategoryInfosByShops();
  void CardTypesByState();
};
using GoodsRulesOnPostgres = GoodsOnPostgres<GoodsRulesServerTest>;

// The main unit's row reports rate 1 (stored empty) and an item's units
// come largest first, with the price of one such unit.
void GoodsRulesServerTest::UnitListGivesRatesAndLargestFirst() {
  TClientDataSet units;
  // The proxy returns the whole list of shop 001; the filter below is applied on the client and
  // leaves the rows of D011.
  units.SetData(TGoodsRuleClient().GetVAllGoodUnit(S("001"), false));
  units.SetFilter(S("F_GOODID = 'D011'"));
  units.SetFiltered(true);
  // Fatal on failure, because the checks below read the rows by position.
  ASSERT_EQ(units.RecordCount(), 2);
  units.First();
  EXPECT_EQ(units.FieldByName(S("F_UNITID"))->AsString(), S("D05"));
  EXPECT_EQ(units.FieldByName(S("F_RATE"))->AsCurrency(), Currency(24));
  // The price is the rate times the price of one main unit: 24 x 5 = 120, where 5 is the price in
  // the second row.
  EXPECT_EQ(units.FieldByName(S("F_UNITPRICE"))->AsCurrency(), Currency(120));
  EXPECT_EQ(units.FieldByName(S("F_UNITNAME"))->AsString(), QStringLiteral(u"箱"));
  units.Next();
  EXPECT_EQ(units.FieldByName(S("F_UNITID"))->AsString(), S("D04"));
  EXPECT_EQ(units.FieldByName(S("F_RATE"))->AsCurrency(), Currency(1));
  EXPECT_EQ(units.FieldByName(S("F_UNITPRICE"))->AsCurrency(), Currency(5));
  EXPECT_EQ(units.FieldByName(S("F_GOODNAME"))->AsString(), QStringLiteral(u"矿泉水"));
}
TEST_F(GoodsRulesServerTest, UnitListGivesRatesAndLargestFirst) { UnitListGivesRatesAndLargestFirst(); }
// The body calls the walk inherited from the fixture. Only SetUpTestSuite differs under this
// alias, so a change to the walk reaches both databases.
TEST_F(GoodsRulesOnPostgres, UnitListGivesRatesAndLargestFirst) { UnitListGivesRatesAndLargestFirst(); }

// The list view gives a slot's times as the checkout's lookup reads them;
// a second row of one shop, goods, card type and slot is refused whole.
void GoodsRulesServerTest::MemberPricesBySlotAndNoSecondRow() {
  TClientPriceRuleClient rule;
  TClientDataSet list;
  list.SetData(rule.GetVClientPriceByGoodsID(S("D001")));
  ASSERT_EQ(list.RecordCount(), 2);
  // Found by id, so the walk does not depend on the order of the two rows. This slot runs past
  // midnight: its end, 02:00, is earlier than its start, 18:00, and both must come through
  // unchanged.
  ASSERT_TRUE(list.Locate(S("F_AUTOID"), Variant(900002)));
  EXPECT_EQ(list.FieldByName(S("F_STARTTIME"))->AsDateTime().toTimeString(), S("18:00:00"));
  EXPECT_EQ(list.FieldByName(S("F_ENDTIME"))->AsDateTime().toTimeString(), S("02:00:00"));
  EXPECT_EQ(list.FieldByName(S("F_TIMEQUANTUMNAME"))->AsString(), QStringLiteral(u"夜场"));
  // A whole-day price has no slot and so no times. IsNull tells that apart from a slot that starts
  // at midnight.
  ASSERT_TRUE(list.Locate(S("F_AUTOID"), Variant(900001)));
  EXPECT_TRUE(list.FieldByName(S("F_STARTTIME"))->IsNull());

  // The arguments are shop, goods, card type and slot, and all four make the key. D2 has a price
  // of D001 in slot 900002 but none in slot 900001, so a match on goods and card type alone is no
  // duplicate.
  EXPECT_TRUE(rule.CheckExist(S("001"), S("D001"), S("D2"), S("900002")));
  EXPECT_TRUE(rule.CheckExist(S("001"), S("D001"), S("D2"), S("")));
  EXPECT_FALSE(rule.CheckExist(S("001"), S("D001"), S("D2"), S("900001")));
  EXPECT_FALSE(rule.CheckExist(S("001"), S("D001"), S("D1"), S("")));

  TClientDataSet rows;
  // Asked for only to give the data set its fields; the rows to save are appended below.
  rows.SetData(rule.GetClientPriceByID(S("-1")));
  auto add = [&](int id, const char* card, QVariant slot, int price) {
    rows.Append();
    rows.FieldByName(S("F_AUTOID"))->SetAsInteger(id);
    rows.FieldByName(S("F_GOODSID"))->SetAsString(S("D001"));
    rows.FieldByName(S("F_CARDTYPEID"))->SetAsString(QString::fromLatin1(card));
    // An invalid QVariant leaves the field null, which is how a whole-day price is stored. Writing
    // 0 instead would name a slot.
    if (slot.isValid()) rows.FieldByName(S("F_TIMEQUANTUMAUTOID"))->SetAsInteger(slot.toInt());
    rows.FieldByName(S("F_VIPPRICE"))->SetAsCurrency(Currency(price));
    rows.FieldByName(S("F_SHOPID"))->SetAsString(S("001"));
    rows.Post();
  };
  add(990001, "D1", 900001, 80);  // a new combination
  add(990002, "D2", QVariant(), 70);  // the whole-day price of 金卡 again
  int errors = 0;
  QString message;
  // Only the change set is sent, and the outcome comes back through errors and message. Row 990001
  // would be accepted alone, but it travels with the duplicate 990002.
  rule.Save(rows.Delta(), errors, message);
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(message.contains(QStringLiteral(u"已经存在不能重复添加"))) << message.toStdString();
  // The count takes in both new ids, so 0 shows that the acceptable row was not kept either.
  EXPECT_EQ(One(S("SELECT COUNT(*) FROM T_CLIENTPRICE WHERE F_AUTOID >= 990001")), S("0"));
  // The last row is the duplicate 990002. With it dropped the same data set saves, which also
  // shows that the refused attempt left nothing behind for 990001 to collide with.
  rows.Last();
  rows.Delete();
  rule.Save(rows.Delta(), errors, message);
  EXPECT_EQ(errors, 0) << message.toStdString();
  EXPECT_TRUE(rule.CheckExist(S("001"), S("D001"), S("D1"), S("900001")));
}
TEST_F(GoodsRulesServerTest, MemberPricesBySlotAndNoSecondRow) { MemberPricesBySlotAndNoSecondRow(); }
TEST_F(GoodsRulesOnPostgres, MemberPricesBySlotAndNoSecondRow) { MemberPricesBySlotAndNoSecondRow(); }

// DeleteByID answers false with the reason in message when the goods appear in bills or stock
// records. Otherwise it removes the goods together with their unit, commission and touch layout
// rows.
void GoodsRulesServerTest::DeleteRefusesGoodsOfBillsAndTakesCompanionRows() {
  TGoodsRuleClient rule;
  QString message;
  // The demo's open bills name the foot bath.
  EXPECT_FALSE(rule.DeleteByID(S("D001"), message));
  EXPECT_EQ(message, QStringLiteral(u"该项目已有消费记录,不能删除!"));
  // Both goods get a unit row, but only X-G1 gets a stock record. X-G2 carries a row in each
  // companion table instead, so one insert prepares both the refusal and the full delete.
  Sql(S("INSERT INTO T_GOODS (F_ID, F_ShowID, F_NAME) VALUES ('X-G1', 'X1', 'stock'), ('X-G2', 'X2', 'plain');"
        "INSERT INTO T_GOODUNIT (F_AUTOID, F_GOODID, F_UNITID) VALUES (990001, 'X-G1', 'D04'), (990002, 'X-G2', 'D04');"
        "INSERT INTO T_GOODSDEDUCTDETAIL (F_AUTOID, F_GOODSID, F_HEADSHIPID) VALUES (990001, 'X-G2', 'D1');"
        "INSERT INTO T_GLANCEGOODSDETAIL (F_ID, F_CATEGORYID, F_GOODSID, F_SHOPID) VALUES ('X-M1', '001-900001', 'X-G2', '001');"
        "INSERT INTO T_STORAGE (F_AUTOID, F_GOODSID, F_SHOPID, F_MONTH, F_DEPOTID) VALUES (990001, 'X-G1', '001', '202601', 'D1')"));
  EXPECT_FALSE(rule.DeleteByID(S("X-G1"), message));
  EXPECT_EQ(message, QStringLiteral(u"该项目已有库存记录,不能删除!"));
  // A refused delete must leave the companion rows too, not just the goods.
  EXPECT_EQ(One(S("SELECT COUNT(*) FROM T_GOODUNIT WHERE F_GOODID = 'X-G1'")), S("1"));
  EXPECT_TRUE(rule.DeleteByID(S("X-G2"), message)) << message.toStdString();
  // One count per table that held X-G2; the statement is printed on failure to show which table
  // kept its row.
  for (const char* sql : {"SELECT COUNT(*) FROM T_GOODS WHERE F_ID = 'X-G2'",
                          "SELECT COUNT(*) FROM T_GOODUNIT WHERE F_GOODID = 'X-G2'",
                          "SELECT COUNT(*) FROM T_GOODSDEDUCTDETAIL WHERE F_GOODSID = 'X-G2'",
                          "SELECT COUNT(*) FROM T_GLANCEGOODSDETAIL WHERE F_GOODSID = 'X-G2'"})
    EXPECT_EQ(One(QString::fromLatin1(sql)), S("0")) << sql;
}
TEST_F(GoodsRulesServerTest, DeleteRefusesGoodsOfBillsAndTakesCompanionRows) { DeleteRefusesGoodsOfBillsAndTakesCompanionRows(); }
TEST_F(GoodsRulesOnPostgres, DeleteRefusesGoodsOfBillsAndTakesCompanionRows) { DeleteRefusesGoodsOfBillsAndTakesCompanionRows(); }

// Ids reach the statement as bound values only.
void GoodsRulesServerTest::AreasSetForQuotedIdsAsBoundValues() {
  TGoodsRuleClient rule;
  // Each area name is stored behind its length and a colon, after one leading semicolon: 大厅 has 2
  // characters and becomes 2:大厅.
  const QString area = QStringLiteral(u";2:大厅2:包厢");
  EXPECT_TRUE(rule.SetGoodsArea(S("'D002','D003'"), area));
  // Counted over the whole table, so 2 also shows that no goods outside the list were changed.
  EXPECT_EQ(One(S("SELECT COUNT(*) FROM T_GOODS WHERE F_SMTTypeName = '") + area + u'\''), S("2"));
  // Doubled quotes inside a quoted id stand for single ones, so this is one long id that no goods
  // have. The call succeeds and changes nothing, and the count below stays at 2.
  EXPECT_TRUE(rule.SetGoodsArea(S("'D002'') OR (''1''=''1'"), QString()));
  EXPECT_EQ(One(S("SELECT COUNT(*) FROM T_GOODS WHERE F_SMTTypeName = '") + area + u'\''), S("2"));
  // A null area clears the field to NULL instead of storing empty text.
  EXPECT_TRUE(rule.SetGoodsArea(S("'D002'"), QString()));
  EXPECT_EQ(One(S("SELECT COUNT(*) FROM T_GOODS WHERE F_SMTTypeName IS NULL AND F_ID = 'D002'")), S("1"));
  EXPECT_FALSE(rule.SetGoodsArea(S(""), area));
  // The same for a shop selector's ";"-joined shops.
  TClientDataSet sold;
  // Shops are passed here as bare ids joined by semicolons, unlike the quoted, comma-joined ids of
  // SetGoodsArea.
  sold.SetData(rule.GetVByIsSale(S("001;002"), false));
  EXPECT_GE(sold.RecordCount(), 10);
  sold.SetData(rule.GetVByIsSale(S("'001'' OR ''1''=''1'"), false));
  EXPECT_EQ(sold.RecordCount(), 0);
}
TEST_F(GoodsRulesServerTest, AreasSetForQuotedIdsAsBoundValues) { AreasSetForQuotedIdsAsBoundValues(); }
TEST_F(GoodsRulesOnPostgres, AreasSetForQuotedIdsAsBoundValues) { AreasSetForQuotedIdsAsBoundValues(); }

// One row per category item of the shops, whichever form the shop list takes.
void GoodsRulesServerTest::CustomCategoryInfosByShops() {
  // Gives shop 002 one category with one item, next to the three rows the demo has for shop 001.
  Sql(S("INSERT INTO T_GOODSCUSTOMTYPE (F_ID, F_NAME, F_SHOPID) VALUES ('002-X1', 'other', '002');"
        "INSERT INTO T_GOODSCUSTOMTYPEDETAIL (F_ID, F_CUSTOMTYPEID, F_GOODSID) VALUES ('002-X1', '002-X1', 'D008')"));
  TGoodsRuleClient rule;
  TClientDataSet infos;
  infos.SetData(rule.GetAllGoodsCustomTypeInfos(S("'001'")));
  ASSERT_EQ(infos.RecordCount(), 3);
  EXPECT_EQ(infos.FieldByName(S("F_GOODSCUSTOMTYPENAME"))->AsString(), QStringLiteral(u"主推项目"));
  EXPECT_EQ(infos.FieldByName(S("F_GOODSCUSTOMTYPEREMARK"))->AsString(), QStringLiteral(u"本月主推"));
  EXPECT_EQ(infos.FieldByName(S("F_GOODSCUSTOMTYPESHOPID"))->AsString(), S("001"));
  EXPECT_EQ(infos.FieldByName(S("F_GOODSCUSTOMTYPEGOODSID"))->AsString(), S("D001"));
  for (const char* shops : {"'001','002'", "001;002", ""}) {
    // Whatever the form, the answer must be the 3 rows of shop 001 plus the 1 added for shop 002,
    // so 4.
    infos.SetData(rule.GetAllGoodsCustomTypeInfos(QString::fromLatin1(shops)));
    EXPECT_EQ(infos.RecordCount(), 4) << shops;
  }
  infos.SetData(rule.GetAllGoodsCustomTypeInfos(S("'002'")));
  ASSERT_EQ(infos.RecordCount(), 1);
  EXPECT_EQ(infos.FieldByName(S("F_GOODSCUSTOMTYPEGOODSID"))->AsString(), S("D008"));
  // Removed again, because the counts of 3 and 4 above depend on exactly these rows being there.
  Sql(S("DELETE FROM T_GOODSCUSTOMTYPEDETAIL WHERE F_ID = '002-X1'; DELETE FROM T_GOODSCUSTOMTYPE WHERE F_ID = '002-X1'"));
}
TEST_F(GoodsRulesServerTest, CustomCategoryInfosByShops) { CustomCategoryInfosByShops(); }
TEST_F(GoodsRulesOnPostgres, CustomCategoryInfosByShops) { CustomCategoryInfosByShops(); }

// Card types in use (an empty state among them) apart from stopped ones.
void GoodsRulesServerTest::CardTypesByState() {
  Sql(S("INSERT INTO T_CARDTYPE (F_ID, F_NAME, F_STATE) VALUES ('X1', 'stopped', 1), ('X2', 'plain', NULL)"));
  // Joins the ids in the order the server returns them, so the comparisons below check the order
  // as well as the members.
  auto ids = [](int state) {
    TClientDataSet d;
    d.SetData(TCardTypeRuleClient().GetByState(state));
    QStringList out;
    for (d.First(); !d.Eof(); d.Next()) out << d.FieldByName(S("F_ID"))->AsString();
    return out.join(u',');
  };
  // X2 has a NULL state and still counts as in use. A bare comparison of F_STATE with 0 would drop
  // it, since NULL equals nothing in SQL.
  EXPECT_EQ(ids(0), S("D1,D2,D3,X2"));
  EXPECT_EQ(ids(1), S("X1"));
  Sql(S("DELETE FROM T_CARDTYPE WHERE F_ID IN ('X1', 'X2')"));
}
TEST_F(GoodsRulesServerTest, CardTypesByState) { CardTypesByState(); }
TEST_F(GoodsRulesOnPostgres, CardTypesByState) { CardTypesByState(); }

// Upload replaces the shop's remote copy, download brings it back whole;
// other shops' rows stay.
TEST_F(GoodsRulesServerTest, TouchLayoutUploadedAndDownloaded) {
  TGlanceDeskRuleClient rule;
  QString message;
  const QString categories = S("SELECT COUNT(*) FROM T_GLANCEGOODSCATEGORY WHERE F_SHOPID = '001'");
  const QString members = S("SELECT COUNT(*) FROM T_GLANCEGOODSDETAIL WHERE F_SHOPID = '001'");
  // Both counts joined into one text, so a single comparison after the round trip covers
  // categories and members.
  const QString before = One(categories) + u'/' + One(members);
  // Two rows already in the remote copy: 002-X1 belongs to another shop and must survive, while
  // 001-X9 has no local counterpart and must be gone after the upload.
  Sql(S("INSERT INTO T_GLANCEREMOTEGOODSCATEGORY (F_ID, F_SHOPID) VALUES ('002-X1', '002'), ('001-X9', '001')"));
  EXPECT_TRUE(rule.UploadGoodsDataToRemote(S("001"), message)) << message.toStdString();
  EXPECT_EQ(One(S("SELECT COUNT(*) FROM T_GLANCEREMOTEGOODSCATEGORY WHERE F_SHOPID = '001'")), One(categories));
  EXPECT_EQ(One(S("SELECT COUNT(*) FROM T_GLANCEREMOTEGOODSCATEGORY WHERE F_ID = '001-X9'")), S("0"));
  // All members go but only one category, so the download meets a partly filled layout. Equal
  // counts afterwards mean that the missing rows returned and the remaining ones were not doubled.
  Sql(S("DELETE FROM T_GLANCEGOODSDETAIL WHERE F_SHOPID = '001'; DELETE FROM T_GLANCEGOODSCATEGORY WHERE F_ID = '001-900001'"));
  EXPECT_TRUE(rule.DownloadGoodsDataToLocal(S("001"), message)) << message.toStdString();
  EXPECT_EQ(One(categories) + u'/' + One(members), before);
  EXPECT_EQ(One(S("SELECT COUNT(*) FROM T_GLANCEREMOTEGOODSCATEGORY WHERE F_SHOPID = '002'")), S("1"));
  // A shop number of blanks alone is refused like a missing one.
  EXPECT_FALSE(rule.UploadGoodsDataToRemote(S(" "), message));
  EXPECT_EQ(message, S("店号不能为空!"));
  Sql(S("DELETE FROM T_GLANCEREMOTEGOODSCATEGORY; DELETE FROM T_GLANCEREMOTEGOODSDETAIL"));
}

// At most one commission template is the default. The second argument of UpdateDefine is the mark
// the template has now, not the one wanted: 0 makes it the default and takes the mark from the
// other, 1 takes its own mark away. The default thus goes from 900001 to 900002, to none, and back
// to 900001.
TEST_F(GoodsRulesServerTest, OneDefaultTemplate) {
  TDuctModelRuleClient rule;
  auto defaults = [&] {
    TClientDataSet d;
    d.SetData(rule.GetByDefine(1));
    // All ids are joined, so a second default left behind would show up as an extra id and fail
    // the comparison.
    QStringList ids;
    for (d.First(); !d.Eof(); d.Next()) ids << d.FieldByName(S("f_autoid"))->AsString();
    return ids.join(u',');
  };
  EXPECT_EQ(defaults(), S("900001"));
  rule.UpdateDefine(900002, 0);
  EXPECT_EQ(defaults(), S("900002"));
  rule.UpdateDefine(900002, 1);
  EXPECT_EQ(defaults(), S(""));
  rule.UpdateDefine(900001, 0);
  EXPECT_EQ(defaults(), S("900001"));
  TClientDataSet rows;
  rows.SetData(rule.GetDetialByAutoID(900001));
  EXPECT_EQ(rows.RecordCount(), 3);
  EXPECT_EQ(rows.FieldByName(S("F_HEADSHIPNAME"))->AsString(), QStringLiteral(u"技师"));
  QString message;
  // Deletes the template that is not the default at this point; its lines must go with it.
  EXPECT_TRUE(rule.DeleteByID(900002, message));
  EXPECT_EQ(One(S("SELECT COUNT(*) FROM T_DUCTMODELDETIAL WHERE F_DUCTMODELAUTOID = 900002")), S("0"));
}

}  // namespace
