// The goods editor's engine on the demo shop: a service item made end to
// end and priced by the checkout engine; refused saves that keep every
// edit; the change-log text.
#include <gtest/gtest.h>

#include "appserver/packet_service.h"
#include "checkout/cash_calc_behavior.h"
#include "foundation/shared/shared_memory_data_rule.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/wexo_exception.h"
#include "goods/goods_editor.h"
#include "goods/goods_tastes.h"
#include "goods/goods_texts.h"
#include "platform/client_data_set.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/members/client_price_rule_client.h"
#include "proxies/staff/goods_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "tests/goods/goods_fixture.h"
#include "tests/support/app_server_fixture.h"


namespace {

using S = QString;

// Writes one field of the current row and opens it for editing first if needed. A row being
// inserted stays in that state. Nothing is posted here, so the caller must call Post() when the
// row is complete.
void Put(TClientDataSet* ds, const char* field, const Variant& v) {
  if (ds->State() != dsEdit && ds->State() != dsInsert) ds->Edit();
  ds->FieldByName(QString::fromLatin1(field))->SetAsVariant(v);
}

// Each walk is a member function, so that the plain fixture and its PostgreSQL counterpart can run
// the same body; the TEST_F pairs below only call it.
class GoodsEditorTest : public TGoodsServerTest {
 protected:
  // A new service item typed in: number, name, type, subcategory, prices.
  void Type(TGoodsEditor& e, const QString& show, const QString& name, int price) {
    TClientDataSet* g = e.Goods();
    Put(g, "F_ShowID", show);
    Put(g, "F_NAME", name);
    // Fills F_NAMEABC from the name just typed, so it has to follow F_NAME. The walk expects
    // "JYZL" for 精油足疗.
    e.NameChanged();
    Put(g, "F_GOODSTYPEID", S("1"));
    Put(g, "F_GOODSTYPE1ID", S("D11"));
    Put(g, "F_UNITID", S("D02"));
    Put(g, "F_PRICE", Variant(Currency(price)));
    // Has to follow F_PRICE: on a new item it carries the price over to F_VIPPRICE, which the walk
    // then finds at 168.
    e.PriceLeft();
    Put(g, "F_STARTTIMES", Variant(60));
    g->Post();
  }
 protected:
  // Walked on SQLite and on PostgreSQL.
  void ServiceItemEndToEnd();
  void RefusedNewItemKeepsItsRowsAndMakesNoLink();
  void SecondWorkstationRefusedWithItsEditsKept();
  void ChangeLogNamesCommissionChanges();
  void ConsoleCategoryNamesAreUniqueOverAllTypes();
  void TastesWithSeparatorsAndQuotesComeBackWhole();
};
using GoodsEditorOnPostgres = GoodsOnPostgres<GoodsEditorTest>;

// Follows one item through the whole chain: typed into the editor, saved, looked up in the tables,
// given a slot price, pushed to the cashier's datasets and priced there. Each stage needs the id
// stored by the save.
void GoodsEditorTest::ServiceItemEndToEnd() {
  TGoodsEditor e;
  e.SetShowType(Goods::ServiceKind);
  // An empty id starts a new item; the other walks pass an existing one such as D005.
  e.SetID(QString());
  // The default template's rows, as goods rows.
  TClientDataSet* d = e.Deducts();
  ASSERT_EQ(d->RecordCount(), 3);
  d->First();
  EXPECT_EQ(d->FieldByName(S("F_HEADSHIPID"))->AsString(), S("D1"));
  EXPECT_EQ(d->FieldByName(S("F_DEDUCT"))->AsCurrency(), Currency(20));
  // Until the save, commission rows carry the text "goodsid" and negative numbers in place of real
  // keys. The queries after the save check that neither reached the table.
  EXPECT_EQ(d->FieldByName(S("F_GOODSID"))->AsString(), S("goodsid"));
  EXPECT_LT(d->FieldByName(S("F_AUTOID"))->AsInteger(), 0);
  Type(e, S("901"), QStringLiteral(u"精油足疗"), 168);
  EXPECT_EQ(e.Goods()->FieldByName(S("F_NAMEABC"))->AsString(), S("JYZL"));
  EXPECT_EQ(e.Goods()->FieldByName(S("F_VIPPRICE"))->AsCurrency(), Currency(168));
  // Night period: 90 minutes from 20:00 to 02:00.
  e.AppendTime();
  Put(e.Times(), "F_STARPERIODTTIME", Variant(TDateTime::EncodeTime(20, 0, 0)));
  // The period ends at an earlier clock time than it starts, so it runs over midnight.
  Put(e.Times(), "F_ENDPERIODTIME", Variant(TDateTime::EncodeTime(2, 0, 0)));
  Put(e.Times(), "F_STARTTIMES", Variant(90));
  e.Times()->Post();
  // A half-filled commission row left current is dropped.
  e.AppendDeduct();
  // An empty answer means the category was added; a refusal comes back as text.
  ASSERT_EQ(e.AddK5Category(S("2"), QStringLiteral(u"精油")), QString());

  const TGoodsEditor::TSaveAnswer a = e.Save();
  ASSERT_TRUE(a.Saved) << a.Message.toStdString();
  EXPECT_TRUE(a.K5Message.isEmpty()) << a.K5Message.toStdString();
  const QString id = One(S("SELECT F_ID FROM T_GOODS WHERE F_ShowID = '901'"));
  EXPECT_TRUE(id.startsWith(S("001-"))) << id.toStdString();
  // Three rows, those of the template: the fourth, appended but not filled in, was not stored.
  EXPECT_EQ(One(S("SELECT COUNT(*) FROM T_GOODSDEDUCTDETAIL WHERE F_GOODSID = '") + id + u'\''), S("3"));
  EXPECT_EQ(One(S("SELECT COUNT(*) FROM T_GOODSDEDUCTDETAIL WHERE F_AUTOID < 0 OR F_GOODSID = 'goodsid'")), S("0"));
  // Comparing as a number accepts 90 and 90.00 alike, however the database prints it.
  EXPECT_EQ(One(S("SELECT F_STARTTIMES FROM T_GOODSTIME WHERE F_GOODSID = '") + id + u'\'').toDouble(), 90);
  EXPECT_EQ(One(S("SELECT F_SHOPID FROM T_SHOPGOODS WHERE F_GOODSID = '") + id + u'\''), S("001"));
  EXPECT_EQ(One(S("SELECT F_UNITID FROM T_GOODUNIT WHERE F_GOODID = '") + id + u'\''), S("D02"));
  EXPECT_EQ(One(S("SELECT COUNT(*) FROM T_UPDATELOG WHERE F_KEYID = '") + id + u'\''), S("1"));
  // Each change reads "old->new". A new item has no old values, so nothing stands before the
  // arrow.
  EXPECT_TRUE(One(S("SELECT F_REMARK FROM T_UPDATELOG WHERE F_KEYID = '") + id + u'\'')
                  .startsWith(QStringLiteral(u"项目编号:901 项目名:精油足疗 单价:->168 会员价:->168 提成删除: 提成新增:  职务:技师 ")));
  EXPECT_EQ(One(S("SELECT c.F_CATEGORYNAME FROM T_GLANCEGOODSDETAIL m JOIN T_GLANCEGOODSCATEGORY c ON c.F_ID = m.F_CATEGORYID "
                  "WHERE m.F_GOODSID = '") + id + u'\''),
            QStringLiteral(u"精油"));
  EXPECT_EQ(One(S("SELECT F_INDEX FROM T_GLANCEGOODSCATEGORY WHERE F_CATEGORYNAME = '精油'")), S("2"));
  EXPECT_EQ(One(S("SELECT COUNT(*) FROM T_REPORTGOODSTYPE1 WHERE F_GOODSTYPE1ID = 'D11' AND F_SHOPID = ''")), S("1"));
  // The next blank item with the presets of the last one.
  EXPECT_TRUE(e.IsNew());
  // After a successful save the editor already holds another new item, which keeps the subcategory
  // and has template commission rows again.
  EXPECT_EQ(e.Goods()->FieldByName(S("F_GOODSTYPE1ID"))->AsString(), S("D11"));
  EXPECT_EQ(e.Deducts()->RecordCount(), 3);

  // A slot price for 金卡 at night.
  TClientDataSet prices;
  TClientPriceRuleClient price;
  // Loading a result first gives the dataset its columns; without them there would be no fields to
  // fill after Append().
  prices.SetData(price.GetClientPriceByID(S("-1")));
  prices.Append();
  prices.FieldByName(S("F_AUTOID"))->SetAsInteger(TAutoIDRuleClient().GetNewAutoID(101, 1));
  prices.FieldByName(S("F_GOODSID"))->SetAsString(id);
  prices.FieldByName(S("F_CARDTYPEID"))->SetAsString(S("D2"));
  // The slot with this number has to cover 21:30 and leave out 14:00, since the last two price
  // checks depend on it.
  prices.FieldByName(S("F_TIMEQUANTUMAUTOID"))->SetAsInteger(900002);
  prices.FieldByName(S("F_VIPPRICE"))->SetAsCurrency(Currency(128));
  prices.FieldByName(S("F_SHOPID"))->SetAsString(S("001"));
  prices.Post();
  int errors = 0;
  QString message;
  // The delta holds the appended row alone. Failures come back through the count and the message,
  // so both are checked.
  price.Save(prices.Delta(), errors, message);
  ASSERT_EQ(errors, 0) << message.toStdString();

  // The list's commission level, the cashier's goods after the push, and
  // the checkout engine's prices.
  TClientDataSet list;
  list.SetData(TGoodsRuleClient().GetGoodsDeductDetailByShopID(S("001")));
  list.SetFilter(S("F_GOODSID = '") + id + u'\'');
  list.SetFiltered(true);
  EXPECT_EQ(list.RecordCount(), 3);
  TSharedMemoryDataRule::PushGoodsToMemoryData();
  // The client prices are loaded separately from the goods push. Both steps come before the checks
  // below, which read the datasets of CdsDSSM.
  CdsDSSM->cdsVClientPrice()->SetData(price.GetVClientPrice(S("001")));
  EXPECT_TRUE(CdsDSSM->cdsVGoodsIsSale()->Locate(S("F_ID"), Variant(id)));
  // Turned on before the start times are asked for: 21:30 falls into 20:00 to 02:00 and gives 90,
  // while 14:00 falls back to the item's own 60.
  SystemParameter.IsUserGoodsTime = true;
  EXPECT_EQ(GetGoodsStartTimes(id, S("21:30:00"), CdsDSSM->cdsVGoods(), CdsDSSM->cdsGoodsTime()), 90);
  EXPECT_EQ(GetGoodsStartTimes(id, S("14:00:00"), CdsDSSM->cdsVGoods(), CdsDSSM->cdsGoodsTime()), 60);
  // The third argument is the price that stands when no slot applies: at 21:30 the slot gives 128,
  // at 14:00 the 168 comes back unchanged.
  EXPECT_EQ(TCashCalcBehavior::GetClientPriceByTime(id, S("D2"), Currency(168), S("21:30:00")), Currency(128));
  EXPECT_EQ(TCashCalcBehavior::GetClientPriceByTime(id, S("D2"), Currency(168), S("14:00:00")), Currency(168));
}
TEST_F(GoodsEditorTest, ServiceItemEndToEnd) { ServiceItemEndToEnd(); }
TEST_F(GoodsEditorOnPostgres, ServiceItemEndToEnd) { ServiceItemEndToEnd(); }

// The server refuses the packet half way: nothing is stored, no console
// link is saved for the item that never got its id, every edit is kept.
void GoodsEditorTest::RefusedNewItemKeepsItsRowsAndMakesNoLink() {
  TGoodsEditor e;
  e.SetShowType(Goods::ServiceKind);
  e.SetID(QString());
  Type(e, S("902"), QStringLiteral(u"热石理疗"), 200);
  // The console link needs the id of the item, so it can be stored only once the item itself has
  // been saved.
  e.K5Type = S("2");
  e.K5Category = QStringLiteral(u"足疗");
  // The next commission row number is taken already.
  const int next = TAutoIDRuleClient().GetNewAutoID(40, 1) + 1;
  // Asking for a number uses it up, so the save gets the one after it. If the call returned 57,
  // this row takes 58 and the first commission row of the save collides with it.
  Sql(S("INSERT INTO T_GOODSDEDUCTDETAIL (F_AUTOID, F_GOODSID, F_HEADSHIPID) VALUES (%1, 'X-OTHER', 'D1')").arg(next));
  // Counted before the save, so that the later comparison does not depend on how many links the
  // demo data has.
  const int members = One(S("SELECT COUNT(*) FROM T_GLANCEGOODSDETAIL")).toInt();
  const TGoodsEditor::TSaveAnswer a = e.Save();
  EXPECT_FALSE(a.Saved);
  EXPECT_TRUE(a.Message.startsWith(GoodsSaveFailureText)) << a.Message.toStdString();
  EXPECT_EQ(One(S("SELECT COUNT(*) FROM T_GOODS WHERE F_ShowID = '902'")), S("0"));
  EXPECT_EQ(One(S("SELECT COUNT(*) FROM T_UPDATELOG WHERE F_REMARK LIKE '%902%'")), S("0"));
  EXPECT_EQ(One(S("SELECT COUNT(*) FROM T_GLANCEGOODSDETAIL")).toInt(), members);
  EXPECT_TRUE(e.IsNew());
  // The row must still count as inserted and have no id. Otherwise the next save would treat an
  // item that was never stored as an existing one.
  EXPECT_EQ(e.Goods()->UpdateStatus(), usInserted);
  EXPECT_TRUE(e.Goods()->FieldByName(S("F_ID"))->IsNull());
  EXPECT_EQ(e.Goods()->FieldByName(S("F_NAME"))->AsString(), QStringLiteral(u"热石理疗"));
  EXPECT_EQ(e.Deducts()->RecordCount(), 3);
  e.Deducts()->First();
  // Real keys handed out during the failed save must not show in the rows; the placeholders are
  // back so that the next attempt can number them afresh.
  EXPECT_EQ(e.Deducts()->FieldByName(S("F_GOODSID"))->AsString(), S("goodsid"));
  EXPECT_LT(e.Deducts()->FieldByName(S("F_AUTOID"))->AsInteger(), 0);
  // The shop and unit rows belong to the save, not to the typed edits. Left behind, they would be
  // sent twice by the next attempt, and the count of one shop row below would fail.
  EXPECT_TRUE(e.ShopGoods()->IsEmpty());
  EXPECT_TRUE(e.Units()->IsEmpty());
  // Once the number is free again the same edits save.
  Sql(S("DELETE FROM T_GOODSDEDUCTDETAIL WHERE F_GOODSID = 'X-OTHER'"));
  const TGoodsEditor::TSaveAnswer b = e.Save();
  ASSERT_TRUE(b.Saved) << b.Message.toStdString();
  const QString id = One(S("SELECT F_ID FROM T_GOODS WHERE F_ShowID = '902'"));
  EXPECT_EQ(One(S("SELECT COUNT(*) FROM T_SHOPGOODS WHERE F_GOODSID = '") + id + u'\''), S("1"));
  EXPECT_EQ(One(S("SELECT COUNT(*) FROM T_GLANCEGOODSDETAIL WHERE F_GOODSID = '") + id + u'\''), S("1"));
}
TEST_F(GoodsEditorTest, RefusedNewItemKeepsItsRowsAndMakesNoLink) { RefusedNewItemKeepsItsRowsAndMakesNoLink(); }
TEST_F(GoodsEditorOnPostgres, RefusedNewItemKeepsItsRowsAndMakesNoLink) { RefusedNewItemKeepsItsRowsAndMakesNoLink(); }

// Two workstations on one item: the second save is refused, its edits kept.
void GoodsEditorTest::SecondWorkstationRefusedWithItsEditsKept() {
  // The workstation works as the operator of its session.
  TAppServerFixture::NameTestOperator(LoginUserName);
  TGoodsEditor first, second;
  // Both editors load the item before either saves, so the second one holds values that are out of
  // date once the first has stored its price.
  for (TGoodsEditor* e : {&first, &second}) {
    e->SetShowType(Goods::ServiceKind);
    e->SetID(S("D005"));
  }
  Put(first.Goods(), "F_PRICE", Variant(Currency(99)));
  first.Goods()->Post();
  ASSERT_TRUE(first.Save().Saved);
  Put(second.Goods(), "F_PRICE", Variant(Currency(77)));
  second.Goods()->Post();
  second.AppendDeduct();
  Put(second.Deducts(), "F_HEADSHIPID", S("D2"));
  second.Deducts()->Post();
  const TGoodsEditor::TSaveAnswer a = second.Save();
  EXPECT_FALSE(a.Saved);
  EXPECT_TRUE(a.Message.contains(TWexoException::RecordChangedText)) << a.Message.toStdString();
  // The price is the first editor's 99, while the second editor still shows its own 77.
  EXPECT_EQ(One(S("SELECT F_PRICE FROM T_GOODS WHERE F_ID = 'D005'")).toDouble(), 99);
  EXPECT_EQ(second.Goods()->FieldByName(S("F_PRICE"))->AsCurrency(), Currency(77));
  // One pending change in each dataset shows that the refused save did not mark the edits as done.
  EXPECT_EQ(second.Goods()->ChangeCount(), 1);
  EXPECT_EQ(second.Deducts()->ChangeCount(), 1);
  // The commission row was valid by itself but went with the refused item, so it must not be
  // stored either.
  EXPECT_EQ(One(S("SELECT COUNT(*) FROM T_GOODSDEDUCTDETAIL WHERE F_GOODSID = 'D005' AND F_HEADSHIPID = 'D2'")), S("0"));
  // The first keeps its item on screen: a second save sends only what changed.
  Put(first.Goods(), "F_REMARK", QStringLiteral(u"二次保存"));
  first.Goods()->Post();
  ASSERT_TRUE(first.Save().Saved);
  // One entry for each of the two successful saves; the refused one leaves none.
  EXPECT_EQ(One(S("SELECT COUNT(*) FROM T_UPDATELOG WHERE F_KEYID = 'D005'")), S("2"));
  // Newest first. If both saves carry the same time, the text decides: this entry has just number
  // and name, and a shorter text sorts before a longer one that begins with it. The changed remark
  // is not named in it.
  EXPECT_EQ(One(S("SELECT F_REMARK FROM T_UPDATELOG WHERE F_KEYID = 'D005' ORDER BY F_DATETIME DESC, F_REMARK")),
            QStringLiteral(u"项目编号:005 项目名:肩颈按摩 "));
}
TEST_F(GoodsEditorTest, SecondWorkstationRefusedWithItsEditsKept) { SecondWorkstationRefusedWithItsEditsKept(); }
TEST_F(GoodsEditorOnPostgres, SecondWorkstationRefusedWithItsEditsKept) { SecondWorkstationRefusedWithItsEditsKept(); }

void GoodsEditorTest::ChangeLogNamesCommissionChanges() {
  TGoodsEditor e;
  e.SetShowType(Goods::ServiceKind);
  e.SetID(S("D004"));
  TClientDataSet* d = e.Deducts();
  // Moves to the technician's row, whose commission is 30, so that the edit below yields "30->35".
  ASSERT_TRUE(d->Locate(S("F_HEADSHIPID"), Variant(S("D1"))));
  Put(d, "F_DEDUCT", Variant(Currency(35)));
  d->Post();
  e.AppendDeduct();
  Put(d, "F_HEADSHIPID", S("D3"));
  d->Post();
  // The sections for deleted, changed and added rows come in a fixed order, and the heading for
  // deletions stands even with nothing under it. The number of the new row is a temporary one, so
  // it is read from the dataset, which must still be on that row.
  EXPECT_EQ(e.ChangeLogText(),
            QStringLiteral(u"项目编号:004 项目名:全身按摩 提成删除: 提成修改:  职务:技师 提成:30->35 提成新增:  职务:修脚师 ")
                + QStringLiteral(u"序号:->%1 职务:->修脚师 比例(%):->100 提成:->0 提成类型:->元 指定提成:->0 指定提成类型:->元 "
                                 u"加钟提成:->0 加钟提成类型:->元 产品编号:->goodsid 选钟:->0 类型:->元 ")
                      .arg(d->FieldByName(S("F_AUTOID"))->AsInteger()));
  // The added-clock commission follows the rotation one while it is 0.
  e.AppendDeduct();
  Put(d, "F_DEDUCTTYPE", S("%"));
  // Tells the editor which field was edited; Put alone does not. This call carries "%" over to
  // F_ADDDEDUCTTYPE.
  e.DeductChanged(S("F_DEDUCTTYPE"));
  // Set to zero before F_DEDUCT changes, as an amount other than zero would be kept and not follow
  // the 12.
  Put(d, "F_ADDDEDUCT", Variant(0));
  Put(d, "F_DEDUCT", Variant(Currency(12)));
  e.DeductChanged(S("F_DEDUCT"));
  EXPECT_EQ(d->FieldByName(S("F_ADDDEDUCT"))->AsCurrency(), Currency(12));
  EXPECT_EQ(d->FieldByName(S("F_ADDDEDUCTTYPE"))->AsString(), S("%"));
}
TEST_F(GoodsEditorTest, ChangeLogNamesCommissionChanges) { ChangeLogNamesCommissionChanges(); }
TEST_F(GoodsEditorOnPostgres, ChangeLogNamesCommissionChanges) { ChangeLogNamesCommissionChanges(); }

void GoodsEditorTest::ConsoleCategoryNamesAreUniqueOverAllTypes() {
  TGoodsEditor e;
  e.SetShowType(Goods::ServiceKind);
  e.SetID(S("D001"));
  EXPECT_EQ(e.K5Type, S("2"));
  EXPECT_EQ(e.K5Category, QStringLiteral(u"足疗"));
  // The name is asked for under type 1 but already exists under 茶水. The answer is the refusal
  // text, which names the type that has it.
  EXPECT_EQ(e.AddK5Category(S("1"), QStringLiteral(u"名茶")), QStringLiteral(u"小类名已经存在了,在大类[茶水]中."));
  // Compares the first two names and leaves open what may follow them.
  EXPECT_EQ(e.K5CategoryNames(S("2")).mid(0, 2), (QStringList{QStringLiteral(u"足疗"), QStringLiteral(u"按摩")}));
}
TEST_F(GoodsEditorTest, ConsoleCategoryNamesAreUniqueOverAllTypes) { ConsoleCategoryNamesAreUniqueOverAllTypes(); }
TEST_F(GoodsEditorOnPostgres, ConsoleCategoryNamesAreUniqueOverAllTypes) { ConsoleCategoryNamesAreUniqueOverAllTypes(); }

// Names with ";" and double quotes are stored quoted and come back whole.
void GoodsEditorTest::TastesWithSeparatorsAndQuotesComeBackWhole() {
  TGoodsTastes t;
  t.LoadTastes();
  // The number of tastes before the additions, so that the check after the save holds for whatever
  // the demo data contains.
  const int shop = t.Tastes()->RecordCount();
  t.AddTaste(QStringLiteral(u"加冰;去柠檬"));
  t.AddTaste(QStringLiteral(u"\"特调\""));
  t.AddTaste(QStringLiteral(u"常温"));
  t.Tastes()->Last();
  // New tastes carry negative temporary ids; the third has -997, which fits a count upwards from
  // -999. The save replaces them, as the query for ids starting with "-" shows.
  EXPECT_EQ(t.Tastes()->FieldByName(S("F_ID"))->AsString(), S("-997"));
  ASSERT_EQ(t.SaveTastes(), QString());
  EXPECT_EQ(t.Tastes()->RecordCount(), shop + 3);
  EXPECT_EQ(One(S("SELECT COUNT(*) FROM T_TASTE WHERE F_ID LIKE '-%'")), S("0"));
  // With nothing left to save the answer is a notice, not the empty text of a successful save.
  EXPECT_EQ(t.SaveTastes(), QStringLiteral(u"未修改数据"));

  ASSERT_TRUE(t.LoadGoods(S("D009")));
  EXPECT_TRUE(t.Chosen().isEmpty());
  t.Choose({QStringLiteral(u"加冰;去柠檬"), QStringLiteral(u"\"特调\""), QStringLiteral(u"热饮")});
  // Choosing a taste that is already chosen must not add it again: three names are expected below,
  // not four.
  t.Choose({QStringLiteral(u"热饮")});
  QString message;
  ASSERT_EQ(t.SaveGoodsTaste(message), QString()) << message.toStdString();
  TGoodsTastes again;
  // A second object has to load the row from the database, so what it shows was really stored and
  // split correctly.
  ASSERT_TRUE(again.LoadGoods(S("D009")));
  EXPECT_EQ(again.Chosen(), (QStringList{QStringLiteral(u"加冰;去柠檬"), QStringLiteral(u"\"特调\""), QStringLiteral(u"热饮")}));
  // The demo's plain row reads as it always did; "<<" then 保存 stores empty.
  ASSERT_TRUE(again.LoadGoods(S("D008")));
  EXPECT_EQ(again.Chosen(), (QStringList{QStringLiteral(u"热饮"), QStringLiteral(u"少糖")}));
  again.ClearChosen();
  // An empty choice is a valid save and returns no notice.
  ASSERT_EQ(again.SaveGoodsTaste(message), QString());
  // COALESCE makes null and the empty text count as the same result.
  EXPECT_EQ(One(S("SELECT COALESCE(F_TASTE, '') FROM T_GOODSTASTE WHERE F_GOODSID = 'D008'")), S(""));
}
TEST_F(GoodsEditorTest, TastesWithSeparatorsAndQuotesComeBackWhole) { TastesWithSeparatorsAndQuotesComeBackWhole(); }
TEST_F(GoodsEditorOnPostgres, TastesWithSeparatorsAndQuotesComeBackWhole) { TastesWithSeparatorsAndQuotesComeBackWhole(); }

}  // namespace
