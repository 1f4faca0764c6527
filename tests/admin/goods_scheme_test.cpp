// Goods combination schemes against the in-process server: the batch
// generator's rule and its numbered save, the delete of all schemes of a
// name, the editor's two lists and the periods.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include "admin/goods_scheme_forms.h"
#include "admin/goods_scheme_setup.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "serverlink/cds_dssm.h"
#include "tests/admin/admin_fixture.h"
#include "tests/support/screenshot.h"

namespace {

// Runs the goods scheme forms over seven hand-made goods and checks what lands in the database
// with plain SQL. Each scenario is one member method that two TEST_F bodies call, one on the
// default database and one on PostgreSQL, so a changed expectation must hold on both. SetUp
// empties the scheme tables and their counters first, which lets the scenarios name exact ids.
// Dialog answers are queued in FAnswerer before the call that opens the dialog, and the text shown
// is read back afterwards.
class GoodsSchemeTest : public TAdminTest {
 protected:
  void SetUp() override {
    TAdminTest::SetUp();
    // The counters go with the rows: the batch save expects its first id to be 001-000001, which a
    // counter left over from an earlier run would spoil.
    Sql(QStringLiteral("DELETE FROM T_GOODSSCHEME; DELETE FROM T_GOODSSCHEMEDETAIL; DELETE FROM T_GOODSSCHEMEDATETIME; "
                       "DELETE FROM T_AUTOID WHERE F_COUNTER IN ('185', '186', '187')"));
    // This list is shared, so it is closed and its columns defined anew before seven goods go in.
    // The editor scenario counts on exactly seven.
    TClientDataSet* goods = CdsDSSM->cdsVGoodsIsSale();
    goods->Close();
    goods->FieldDefs().Clear();
    goods->FieldDefs().Add(QStringLiteral("F_ID"), ftString, 30);
    goods->FieldDefs().Add(QStringLiteral("F_NAME"), ftString, 100);
    goods->CreateDataSet();
    for (const char* id : {"x", "y", "p", "q", "r", "u", "v"})
      goods->AppendRecord({Variant(QString::fromLatin1(id)), Variant(QStringLiteral(u"项目") + QString::fromLatin1(id))});
  }
  // Reads schemes and their items in id order, so the text shows the numbering as well as the
  // content: items x, p, u of the first scheme give "xpu" in front. A scheme without items leaves
  // no trace here.
  static QString Combinations() {
    // Each scheme's goods run together, the schemes by a space.
    QStringList schemes;
    // Skipping empty parts matters when the table is empty: splitting an empty text would
    // otherwise yield one empty scheme id.
    for (const QString& scheme : Joined(QStringLiteral("SELECT F_ID FROM T_GOODSSCHEME ORDER BY F_ID")).split(u' ', Qt::SkipEmptyParts)) {
      const QString goods = Joined(
          QStringLiteral("SELECT F_GOODSID FROM T_GOODSSCHEMEDETAIL WHERE F_SCHEMEID = '%1' ORDER BY F_ID").arg(scheme)).remove(u' ');
      if (!goods.isEmpty()) schemes << goods;
    }
    return schemes.join(u' ');
  }
  // Makes the row carrying this goods id current. An id that is not in the list leaves the
  // selection as it was, so a following add would act on the earlier row.
  static void Choose(QListWidget* aList, const QString& aID) {
    for (int i = 0; i < aList->count(); ++i)
      if (aList->item(i)->data(Qt::UserRole).toString() == aID) aList->setCurrentRow(i);
  }
  TDialogAnswerer FAnswerer;
 protected:
  // Walked on SQLite and on PostgreSQL.
  void BatchGeneratorRuleAndNumberedSave();
  void BatchDeleteStopsAtTheFirstRefusal();
  void EditorListsAndPeriods();
};
using GoodsSchemeOnPostgres = AdminOnPostgres<GoodsSchemeTest>;

// A × B in list order, C varying fastest; a second preview replaces the
// first; the save numbers schemes and items as one draw per row would.
void GoodsSchemeTest::BatchGeneratorRuleAndNumberedSave() {
  TGoodsSchemeMultiAddForm batch;
  FAnswerer.Answer(ID::OK);
  batch.Preview();
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"序列A不包含任何项目!"));
  // x is offered twice; the second offer must leave the sequence at x, y.
  for (const char* a : {"x", "y", "x"}) {
    Choose(batch.lstGoods, QString::fromLatin1(a));
    batch.AddToSequence(0);
  }
  EXPECT_EQ(batch.lstSequence[0]->count(), 2);  // once each
  FAnswerer.Answer(ID::OK);
  batch.Preview();
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"序列B不包含任何项目!"));
  for (const char* b : {"p", "q", "r"}) {
    Choose(batch.lstGoods, QString::fromLatin1(b));
    batch.AddToSequence(1);
  }
  // Two goods in A and three in B make 2 × 3 = 6 schemes of two items each, 12 items. Had the
  // second preview added to the first, the counts would be 12 and 24. C is still empty, so it is
  // optional.
  batch.Preview();
  batch.Preview();
  EXPECT_EQ(batch.cdsGoodsScheme()->RecordCount(), 6);
  EXPECT_EQ(batch.cdsSchemeDetail()->RecordCount(), 12);
  for (const char* c : {"u", "v"}) {
    Choose(batch.lstGoods, QString::fromLatin1(c));
    batch.AddToSequence(2);
  }
  // The value is set before the preview and is expected in the saved schemes, where the smallest
  // F_VALUE is 88.5.
  batch.edtValue->setText(QStringLiteral("88.5"));
  batch.Preview();
  EXPECT_EQ(batch.cdsGoodsScheme()->RecordCount(), 12);
  EXPECT_TRUE(batch.SaveBatch());
  EXPECT_EQ(Combinations(), QStringLiteral("xpu xpv xqu xqv xru xrv ypu ypv yqu yqv yru yrv"));
  // 2 × 3 × 2 = 12 schemes, all under one name, hence one distinct F_NAME. MIN and MAX compare
  // text, which works because the numbers are padded with zeros. Three items per scheme bring the
  // item ids to 36.
  EXPECT_EQ(Rows(QStringLiteral("SELECT MIN(F_ID), MAX(F_ID), COUNT(DISTINCT F_NAME), MIN(F_VALUE) FROM T_GOODSSCHEME"), u'/'),
            QStringLiteral(u"001-000001/001-000012/1/88.5"));
  EXPECT_EQ(One(QStringLiteral("SELECT MIN(F_ID) || '/' || MAX(F_ID) FROM T_GOODSSCHEMEDETAIL")),
            QStringLiteral("001-000001/001-000036"));
  // "继续新增": the generator starts again, its header kept.
  EXPECT_EQ(batch.lstSequence[0]->count(), 0);
  EXPECT_EQ(batch.edtValue->text(), QStringLiteral("88.5"));
  // The save emptied the preview too, so saving again without a new one is refused and returns
  // false.
  FAnswerer.Answer(ID::OK);
  EXPECT_FALSE(batch.SaveBatch());
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"请先预览再保存"));
}
TEST_F(GoodsSchemeTest, BatchGeneratorRuleAndNumberedSave) { BatchGeneratorRuleAndNumberedSave(); }
TEST_F(GoodsSchemeOnPostgres, BatchGeneratorRuleAndNumberedSave) { BatchGeneratorRuleAndNumberedSave(); }

void GoodsSchemeTest::BatchDeleteStopsAtTheFirstRefusal() {
  // Three schemes share one name and the fourth stands alone. Only 001-1 and 001-4 own an item, so
  // it shows whose items a delete takes along.
  Sql(QStringLiteral("INSERT INTO T_GOODSSCHEME (F_ID, F_NAME, F_SHOPID) VALUES ('001-1', '早场', '001'), "
                     "('001-2', '早场', '001'), ('001-3', '早场', '001'), ('001-4', '单独', '001'); "
                     "INSERT INTO T_GOODSSCHEMEDETAIL (F_ID, F_SCHEMEID, F_GOODSID, F_SHOPID) VALUES "
                     "('1', '001-1', 'x', '001'), ('2', '001-4', 'y', '001')"));
  TGoodsSchemeForm list;
  list.LoadData();
  EXPECT_EQ(list.lblCount->text(), QStringLiteral(u"数量:4"));
  EXPECT_EQ(list.cdsSchemeDetail()->RecordCount(), 1);  // the items of the current scheme
  ASSERT_TRUE(list.cdsGoodsScheme()->Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("001-4"))));
  // Two dialogs follow in this order: the question, answered yes, then the message that the name
  // has a single record.
  FAnswerer.Answer(ID::YES).Answer(ID::OK);
  list.DeleteSchemesOfName();
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"选择的名称只存在一条记录!"));
  // Deleted meanwhile by another workstation: the second one is refused.
  Sql(QStringLiteral("DELETE FROM T_GOODSSCHEME WHERE F_ID = '001-2'"));
  ASSERT_TRUE(list.cdsGoodsScheme()->Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("001-1"))));
  // Three answers for three dialogs: the question, the refusal of 001-2, and the closing count.
  // The list was loaded before 001-2 vanished, so it still tries that row.
  FAnswerer.Answer(ID::YES).Answer(ID::OK).Answer(ID::OK);
  list.DeleteSchemesOfName();
  const QStringList texts = FAnswerer.Texts();
  ASSERT_GE(texts.size(), 2);
  EXPECT_TRUE(texts[texts.size() - 2].startsWith(QStringLiteral(u"批量删除失败,已停止删除:")));
  EXPECT_EQ(texts.last(), QStringLiteral(u"已删除1条数据"));
  // 001-1 was deleted before the refusal, and 001-3 survives because the run stopped at 001-2 and
  // never reached it.
  EXPECT_EQ(Joined(QStringLiteral("SELECT F_ID FROM T_GOODSSCHEME ORDER BY F_ID")),
            QStringLiteral("001-3 001-4"));
  // Item 1 went with its scheme 001-1; item 2 belongs to 001-4 and stays.
  EXPECT_EQ(Joined(QStringLiteral("SELECT F_ID FROM T_GOODSSCHEMEDETAIL"), u','), QStringLiteral("2"));
  list.resize(900, 600);
  EXPECT_FALSE(SaveScreenshot(&list, QStringLiteral(u"项目组合方案")).isEmpty());
}
TEST_F(GoodsSchemeTest, BatchDeleteStopsAtTheFirstRefusal) { BatchDeleteStopsAtTheFirstRefusal(); }
TEST_F(GoodsSchemeOnPostgres, BatchDeleteStopsAtTheFirstRefusal) { BatchDeleteStopsAtTheFirstRefusal(); }

void GoodsSchemeTest::EditorListsAndPeriods() {
  TGoodsSchemeEditForm editor;
  // An empty id starts a new scheme, and the second argument becomes its priority.
  editor.SetID(QString(), 3);
  EXPECT_EQ(editor.cdsGoodsScheme()->FieldByName(QStringLiteral("F_NAME"))->AsString(), QStringLiteral(u"新方案"));
  EXPECT_EQ(editor.cdsGoodsScheme()->FieldByName(QStringLiteral("F_PRIORITY"))->AsInteger(), 3);
  EXPECT_EQ(editor.lstAvailable->count(), 7);
  Choose(editor.lstAvailable, QStringLiteral("p"));
  editor.Choose();
  Choose(editor.lstAvailable, QStringLiteral("q"));
  editor.Choose();
  EXPECT_EQ(editor.lstAvailable->count(), 5);
  // Unchoose works on the current detail row, so the cursor is put on q first. The available goods
  // go 7, 5, then 6 once q is back.
  editor.cdsSchemeDetail()->Locate(QStringLiteral("F_GOODSID"), Variant(QStringLiteral("q")));
  editor.Unchoose();
  EXPECT_EQ(editor.lstAvailable->count(), 6);
  EXPECT_TRUE(editor.SaveScheme());  // "查看组合": the saved scheme again
  const QString id = One(QStringLiteral("SELECT F_ID FROM T_GOODSSCHEME"));
  EXPECT_EQ(editor.cdsGoodsScheme()->FieldByName(QStringLiteral("F_ID"))->AsString(), id);
  EXPECT_EQ(One(QStringLiteral("SELECT F_SCHEMEID || F_GOODSID FROM T_GOODSSCHEMEDETAIL")), id + u'p');
  // 001-8 bears the same name as the scheme just saved and 001-9 another, which separates "every
  // scheme of this name" from "every scheme".
  Sql(QStringLiteral("INSERT INTO T_GOODSSCHEME (F_ID, F_NAME, F_SHOPID) VALUES ('001-8', '新方案', '001'), "
                     "('001-9', '别的', '001')"));
  // Periods: a scheme without one shows now, a month on and every day.
  TGoodsSchemeTimeSettingForm times;
  times.LoadData();
  ASSERT_TRUE(times.cdsGoodsScheme()->Locate(QStringLiteral("F_ID"), Variant(id)));
  times.ShowPeriod();
  EXPECT_EQ(times.dtpStart->dateTime().date(), QDate::currentDate());
  EXPECT_EQ(times.dtpEnd->dateTime().date(), QDate::currentDate().addMonths(1));
  for (QCheckBox* day : times.chkWeek) EXPECT_TRUE(day->isChecked());
  // All seven days would make 127; without the box at index 6, worth 64, F_WEEK is stored as 63.
  times.chkWeek[6]->setChecked(false);  // no Sundays
  FAnswerer.Answer(ID::OK);
  times.SetPeriod(true);  // every scheme named "新方案"
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"设置成功"));
  EXPECT_EQ(Rows(QStringLiteral("SELECT F_SCHEMEID, F_WEEK FROM T_GOODSSCHEMEDATETIME ORDER BY F_SCHEMEID"), u':'),
            QStringLiteral("%1:63 001-8:63").arg(id));
  ASSERT_TRUE(times.cdsGoodsScheme()->Locate(QStringLiteral("F_ID"), Variant(id)));
  times.ShowPeriod();
  EXPECT_FALSE(times.chkWeek[6]->isChecked());
  FAnswerer.Answer(ID::OK);
  // Cancelling touches the current scheme alone: 001-8 keeps its period although it shares the
  // name.
  times.CancelPeriod();
  EXPECT_EQ(Joined(QStringLiteral("SELECT F_SCHEMEID FROM T_GOODSSCHEMEDATETIME"), u','), QStringLiteral("001-8"));
}
TEST_F(GoodsSchemeTest, EditorListsAndPeriods) { EditorListsAndPeriods(); }
TEST_F(GoodsSchemeOnPostgres, EditorListsAndPeriods) { EditorListsAndPeriods(); }

}  // namespace
