// Custom goods categories and the reports' sub-types against the
// in-process server: final numbers on every item, the item twice refused,
// the delete with its items, the sub-type rows made and filtered.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include "admin/goods_custom_type_forms.h"
#include "admin/goods_custom_type_setup.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "serverlink/cds_dssm.h"
#include "tests/admin/admin_fixture.h"

namespace {

// Drives the custom category list with its editor, and the form that keeps one report row per
// goods sub-type. SetUp fills the database and then rebuilds the shared sub-type lookup in memory
// with the same three sub-types, so both sides agree before a form opens. Each body works through
// the forms' own methods and confirms the outcome with SQL. The bodies are members so that the
// SQLite and PostgreSQL fixtures can both call them.
class GoodsCustomTypeTest : public TAdminTest {
 protected:
  void SetUp() override {
    TAdminTest::SetUp();
    // CU1 uses U1 and belongs to shop 001, CU2 uses U2 and has no shop, and none of the goods
    // added here uses U3. The sub-type test relies on these three cases.
    Sql(QStringLiteral(
        "DELETE FROM T_GOODSCUSTOMTYPE; DELETE FROM T_GOODSCUSTOMTYPEDETAIL; DELETE FROM T_REPORTUSEGOODSTYPE1; "
        "DELETE FROM T_AUTOID WHERE F_COUNTER IN ('164', '165', '146'); DELETE FROM T_GOODS WHERE F_ID LIKE 'CU%'; "
        "DELETE FROM T_GOODSTYPE1 WHERE F_ID LIKE 'U%'; "
        "INSERT INTO T_GOODSTYPE1 (F_ID, F_NAME, F_ISSALE) VALUES ('U1', '足疗类', 1), ('U2', '茶饮类', 1), "
        "('U3', '零食类', 1); "
        "INSERT INTO T_GOODS (F_ID, F_ShowID, F_NAME, F_PRICE, F_SHOPID, F_GOODSTYPE1ID, F_AVAILABLE) VALUES "
        "('CU1', '1', '足疗', 88, '001', 'U1', 1), ('CU2', '2', '红茶', 18, NULL, 'U2', 1); "
        "DELETE FROM T_SHOPGOODS WHERE F_ID LIKE 'CU%'; INSERT INTO T_SHOPGOODS (F_ID, F_SHOPID, F_GOODSID) VALUES "
        "('CU1', '001', 'CU1'), ('CU2', '001', 'CU2')"));
    // CdsDSSM outlives a single test, so the lookup is closed and its fields defined afresh each
    // time. Holding just U1 to U3, it keeps the row counts below independent of other sub-types
    // left in the table.
    TClientDataSet* types = CdsDSSM->cdsGoodsType1();
    types->Close();
    types->FieldDefs().Clear();
    types->FieldDefs().Add(QStringLiteral("F_ID"), ftString, 10);
    types->FieldDefs().Add(QStringLiteral("F_NAME"), ftString, 50);
    types->CreateDataSet();
    // Only the first pair is spelled out: it fixes the element type as two pointers, and the
    // braced entries after it convert to that type.
    for (const auto& [id, name] : {std::pair{"U1", u"足疗类"}, {"U2", u"茶饮类"}, {"U3", u"零食类"}})
      types->AppendRecord({Variant(QString::fromLatin1(id)), Variant(QString::fromUtf16(name))});
  }
  TDialogAnswerer FAnswerer;
 protected:
  // Walked on SQLite and on PostgreSQL.
  void NewCategoryNumbersEveryItemAndDeletesWithThem();
  void SubTypeRowsFilterAndTickTheUsed();
};
using GoodsCustomTypeOnPostgres = AdminOnPostgres<GoodsCustomTypeTest>;

void GoodsCustomTypeTest::NewCategoryNumbersEveryItemAndDeletesWithThem() {
  TGoodsCustomTypeForm list;
  list.LoadDataSource();
  list.RunEditor = [&](TGoodsCustomTypeEditForm& aEditor) {
    TClientDataSet* goods = aEditor.cdsGoods();
    // Include takes the current goods record, so the cursor must stand on the wanted item before
    // each call.
    ASSERT_TRUE(goods->Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("CU1"))));
    aEditor.Include();
    FAnswerer.Answer(ID::OK);
    // The second Include of CU1 is refused with a message and adds no row, which the count of 2
    // after saving confirms.
    aEditor.Include();
    EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"已存在项目"));
    ASSERT_TRUE(goods->Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("CU2"))));
    aEditor.Include();
    EXPECT_EQ(aEditor.cdsGoodsCustomTypeDetail()->FieldByName(QStringLiteral("F_GOODSNAME"))->AsString(), QStringLiteral(u"红茶"));
    FAnswerer.Answer(ID::OK);
    // The refused save keeps the two items in the editor; once the name and shop are filled in,
    // the same call stores them.
    EXPECT_FALSE(aEditor.SaveType());
    EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"名称未填写"));
    aEditor.cdsGoodsCustomType()->FieldByName(QStringLiteral("F_NAME"))->SetAsString(QStringLiteral(u"养生"));
    aEditor.cdsGoodsCustomType()->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(QStringLiteral("001"));
    EXPECT_TRUE(aEditor.SaveType());
  };
  list.AddType();
  const QString id = One(QStringLiteral("SELECT F_ID FROM T_GOODSCUSTOMTYPE"));
  EXPECT_TRUE(id.startsWith(QStringLiteral("001-")));
  // MIN and MAX both equal to the category's id mean that both items carry its final number; an
  // item left with a provisional one would change either of them. arg replaces both %1 markers
  // with the id.
  EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*), MIN(F_CUSTOMTYPEID), MAX(F_CUSTOMTYPEID) FROM T_GOODSCUSTOMTYPEDETAIL"), u'/'),
            QStringLiteral("2/%1/%1").arg(id));
  EXPECT_EQ(list.cdsGoodsCustomTypeDetail()->RecordCount(), 2);
  FAnswerer.Answer(ID::OK);
  list.DeleteType();
  // The two counts are joined as text, not added, so "00" means that each table is empty.
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_GOODSCUSTOMTYPE")) +
                One(QStringLiteral("SELECT COUNT(*) FROM T_GOODSCUSTOMTYPEDETAIL")),
            QStringLiteral("00"));
}
TEST_F(GoodsCustomTypeTest, NewCategoryNumbersEveryItemAndDeletesWithThem) { NewCategoryNumbersEveryItemAndDeletesWithThem(); }
TEST_F(GoodsCustomTypeOnPostgres, NewCategoryNumbersEveryItemAndDeletesWithThem) { NewCategoryNumbersEveryItemAndDeletesWithThem(); }

void GoodsCustomTypeTest::SubTypeRowsFilterAndTickTheUsed() {
  // U3 already has a row that is ticked, while GONE names a sub-type absent from the lookup.
  Sql(QStringLiteral("INSERT INTO T_REPORTUSEGOODSTYPE1 (F_ID, F_SHOPID, F_GOODSTYPE1, F_IsReportView) VALUES "
                     "('001-9', '001', 'U3', 1), ('001-8', '001', 'GONE', 1)"));
  TReportUseGoodsType1EditForm form;
  TClientDataSet* rows = form.cdsReportUseGoodsType1();
  // A row per sub-type, the vanished one gone; unsaved until "保 存".
  EXPECT_EQ(rows->RecordCount(), 3);
  EXPECT_EQ(form.lblCount->text(), QStringLiteral(u"总数:3"));
  // The form shows U1, U2 and U3, but the table still holds the two inserted rows, U3 and GONE.
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_REPORTUSEGOODSTYPE1")), QStringLiteral("2"));
  form.edtMask->setText(QStringLiteral(u"茶"));
  EXPECT_EQ(rows->RecordCount(), 1);
  // The count tells the outcomes apart: 0 would mean this text was applied as a filter, 3 that its
  // quotes had opened the condition to all rows, and 1 that the tea filter still holds.
  form.edtMask->setText(QStringLiteral("x' OR '1'='1"));  // matches no name: the filter stays
  EXPECT_EQ(rows->RecordCount(), 1);
  form.edtMask->clear();
  EXPECT_EQ(rows->RecordCount(), 3);
  // The used sub-types ticked (U1 of the shop, U2 of no shop); U3 stays ticked.
  EXPECT_EQ(form.Rows().TickUsed(), QStringLiteral(u"保存成功"));
  // GONE has left the table with this save. U3 keeps its 1 although no seeded item uses it, so
  // ticking the used sub-types does not untick the rest.
  EXPECT_EQ(Rows(QStringLiteral("SELECT F_GOODSTYPE1, F_IsReportView FROM T_REPORTUSEGOODSTYPE1 ORDER BY F_GOODSTYPE1"), u'='),
            QStringLiteral("U1=1 U2=1 U3=1"));
  // A second run finds the used rows already ticked, so there is nothing to save and the message
  // differs.
  EXPECT_EQ(form.Rows().TickUsed(), QStringLiteral(u"数据未修改"));
}
TEST_F(GoodsCustomTypeTest, SubTypeRowsFilterAndTickTheUsed) { SubTypeRowsFilterAndTickTheUsed(); }
TEST_F(GoodsCustomTypeOnPostgres, SubTypeRowsFilterAndTickTheUsed) { SubTypeRowsFilterAndTickTheUsed(); }

}  // namespace
