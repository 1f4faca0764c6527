// Promotions, spend-and-save offers and the points scheme against the
// in-process server: the defaults of a new record, the card-type lists with
// the types an operator cannot see kept, the lists' texts and deletes, the
// refusals that keep the edits, and the window on the design screen.
#include <gtest/gtest.h>

#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "admin/print_template_forms.h"
#include "admin/promotion_forms.h"
#include "admin/therapy_forms.h"
#include "admin/promotion_setup.h"
#include "foundation/app_path.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/promotion_rule_client.h"
#include "proxies/members/shop_rule_client.h"
#include "tests/admin/admin_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/table_fill.h"
#include "tests/support/typing.h"
#include "tests/support/window_fit.h"

namespace {

// Rights, system parameters and shop list are shared by the whole process, so SetUp fixes them for
// each test. Only the walk of new promotions also runs on PostgreSQL; several others query with
// group_concat, which that database does not have.
class PromotionTest : public TAdminTest {
 protected:
  // Walked on SQLite and on PostgreSQL.
  void NewPromotionsSaveDefaultsOneAfterAnother();
  void SetUp() override {
    TAdminTest::SetUp();
    // These rights include 23, with which the promotions and card types of every shop are seen.
    // Tests of a limited operator assign a smaller set before they build or reload a window.
    UserPopedom = Rights({23, 84, 85, 113, 151});
    // The whole parameter record is copied before a test changes its flags, and TearDown puts it
    // back so that the changes do not reach later tests.
    FKeptParameters = SystemParameter;
    // The card types cover each case: 01 and 11 of this shop, 02 of another shop, 03 of no shop,
    // and 09 out of use. The shops may already be there, so inserting them again is ignored.
    Sql(QStringLiteral(
        "DELETE FROM T_PROMOTION; DELETE FROM T_MANJIAN; DELETE FROM T_CARDTYPE; DELETE FROM T_INTEGRALPROJECT; "
        "DELETE FROM T_AUTOID WHERE F_COUNTER IN ('23', '133'); "
        "INSERT INTO T_CARDTYPE (F_ID, F_NAME, F_SHOPID, F_STATE) VALUES ('01', '金卡', '001', 0), "
        "('02', '二店卡', '002', 0), ('03', '通用卡', NULL, 0), ('11', '银卡', '001', 0), ('09', '停用卡', '001', 1); "
        "INSERT INTO T_SHOP (F_ID, F_NAME) VALUES ('001', '总店'), ('002', '二店') ON CONFLICT DO NOTHING"));
    // The shared shop list is loaded only after the shops are inserted, so that it holds both of
    // them.
    CdsDSSM->cdsShop()->SetData(TShopRuleClient().GetAll(true));
  }
  void TearDown() override {
    SystemParameter = FKeptParameters;
    TAdminTest::TearDown();
  }
  // An item is found by the value stored under Qt::UserRole, not by its caption. A value that is
  // not in the list fails the test instead of passing unnoticed, though the test runs on.
  static void Tick(QListWidget* aList, const QString& aValue, bool aOn = true) {
    for (int i = 0; i < aList->count(); ++i)
      if (aList->item(i)->data(Qt::UserRole).toString() == aValue) {
        aList->item(i)->setCheckState(aOn ? Qt::Checked : Qt::Unchecked);
        return;
      }
    ADD_FAILURE() << "no item " << aValue.toStdString();
  }
  // Returns the stored values in the order shown, so comparing the result checks the order as well
  // as the contents.
  static QStringList Items(QListWidget* aList) {
    QStringList out;
    for (int i = 0; i < aList->count(); ++i) out << aList->item(i)->data(Qt::UserRole).toString();
    return out;
  }
  TSystemParameter FKeptParameters;
  TDialogAnswerer FAnswerer;
};

TEST_F(PromotionTest, CardTypeListsMatchWholeIds) {
  // The text has a semicolon at both ends as well as between ids, so that each id stands between
  // two separators; an empty list gives an empty text.
  EXPECT_EQ(CardTypeListText({QStringLiteral("01"), QStringLiteral("03")}), QStringLiteral(";01;03;"));
  EXPECT_TRUE(CardTypeListText({}).isEmpty());
  // With ";11;" the id 1 is not listed, since only a whole id between separators counts. An empty
  // id is not listed either, even when the list has entries.
  const struct {
    const char* list;
    const char* id;
    bool listed;
  } cases[] = {{";11;", "1", false}, {";01;03;", "03", true}, {";01;03;", "0", false}, {"", "01", false}, {";01;", "", false}};
  for (const auto& c : cases)
    EXPECT_EQ(CardTypeListed(QString::fromLatin1(c.list), QString::fromLatin1(c.id)), c.listed) << c.list << " " << c.id;
  // The first argument is the stored text, the second the ids on offer. Of 01, 02 and 07 only 01
  // is offered, so 02 and 07 come back in stored order; 03 is offered but was not stored, so it is
  // not added.
  EXPECT_EQ(HiddenCardTypes(QStringLiteral(";01;02;07;"), {QStringLiteral("01"), QStringLiteral("03")}),
            (QStringList{QStringLiteral("02"), QStringLiteral("07")}));
}

using PromotionOnPostgres = AdminOnPostgres<PromotionTest>;

// One editor saves three new promotions in turn without SetAutoID being called again, which shows
// that each save leaves a fresh record behind.
void PromotionTest::NewPromotionsSaveDefaultsOneAfterAnother() {
  // The first service discount is shown and the second hidden. Both flags are set before the
  // editor is built, and the visibility checks at the end rest on them.
  SystemParameter.ShowGTServe1 = true;
  SystemParameter.ShowGTServe2 = false;
  TPromotionEdiTForm editor;
  editor.SetAutoID(NewOfferID);
  EXPECT_EQ(editor.windowTitle(), QStringLiteral(u"促销活动编辑"));
  // In-use card types only, each captioned with its id and name.
  EXPECT_EQ(Items(editor.cxcbCardType), (QStringList{"01", "02", "03", "11"}));
  EXPECT_EQ(editor.cxcbCardType->item(0)->text(), QStringLiteral(u"01 金卡"));
  // A blank name is refused before the server.
  FAnswerer.Answer(ID::OK);
  // The refused save returns false and writes no row, as the count below confirms.
  EXPECT_FALSE(editor.SaveOffer());
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"活动名称不能为空！"));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_PROMOTION")), QStringLiteral("0"));
  TypeText(editor.cxdbedtName, QStringLiteral(u"周末特惠"));
  Tick(editor.cxcbCardType, QStringLiteral("01"));
  Tick(editor.cxcbCardType, QStringLiteral("03"));
  ASSERT_TRUE(editor.SaveOffer());
  // The next new promotion is ready.
  EXPECT_EQ(editor.Offer()->FieldByName(QStringLiteral("F_ID"))->AsString(), NewOfferID);
  // Ticks are kept in the list widget, so they have to be cleared for the next record; otherwise
  // the second promotion would take over 01 and 03.
  EXPECT_TRUE(editor.TickedCardTypes().isEmpty());
  TypeText(editor.cxdbedtName, QStringLiteral(u"工作日"));
  // The Delete key clears the ticks: no card type, stored as null.
  Tick(editor.cxcbCardType, QStringLiteral("11"));
  // The key goes to the list itself and undoes the tick set just before, so nothing is ticked when
  // the offer is saved.
  QTest::keyClick(editor.cxcbCardType, Qt::Key_Delete);
  ASSERT_TRUE(editor.SaveOffer());
  // COALESCE is needed because joining a null would make the whole text null. The shop 001 was
  // never chosen in the test; the new record brought it.
  EXPECT_EQ(Joined(QStringLiteral("SELECT F_NAME || ':' || COALESCE(F_CARDTYPEID, 'null') || ':' || F_SHOPID FROM "
                                  "T_PROMOTION ORDER BY F_ID")),
            QStringLiteral(u"周末特惠:;01;03;:001 工作日:null:001"));
  // A new id starts with the shop's number and a dash.
  EXPECT_TRUE(One(QStringLiteral("SELECT MIN(F_ID) FROM T_PROMOTION")).startsWith(QStringLiteral("001-")));
  // Discounts 100 (the hidden one too), flags and weekdays 1, modes 0,
  // the day's window whole, no period.
  for (const char* rebate : {"F_SERVEREBATE2", "F_GOODSREBATE1", "F_CLIENTREBATE"})
    EXPECT_EQ(One(QStringLiteral("SELECT %1 FROM T_PROMOTION WHERE F_NAME = '工作日'").arg(QLatin1String(rebate))).toDouble(),
              100)
        << rebate;
  // COUNT of a column skips nulls, so the last "00" says that start and end date are both unset.
  // The parts before it are two discount flags, three weekdays and the two modes, giving
  // 1,1,111,00,00.
  EXPECT_EQ(One(QStringLiteral(
                "SELECT F_ISUSESERVEREBATE2 || ',' || F_ISUSECLIENTREBATE || ',' || F_ISMONDAYTOUSE || F_ISWEDNESDAYTOUSE "
                "|| F_ISSUNDAYTOUSE || ',' || F_REBATEMODE || F_VIPMODE || ',' || COUNT(F_STARTTIME) || COUNT(F_ENDTIME) "
                "FROM T_PROMOTION WHERE F_NAME = '工作日' GROUP BY F_ISUSESERVEREBATE2, F_ISUSECLIENTREBATE, "
                "F_ISMONDAYTOUSE, F_ISWEDNESDAYTOUSE, F_ISSUNDAYTOUSE, F_REBATEMODE, F_VIPMODE")),
            QStringLiteral("1,1,111,00,00"));
  // The times are read through the client as date-time values, so the check does not depend on how
  // each database writes a time as text.
  TClientDataSet stored;
  stored.SetData(TPromotionRuleClient().GetByShopID(QStringLiteral("001")));
  stored.First();
  EXPECT_EQ(stored.FieldByName(QStringLiteral("F_STARTPERIODTIME"))->AsDateTime().FormatDateTime(QStringLiteral("hh:nn:ss")),
            QStringLiteral("00:00:00"));
  EXPECT_EQ(stored.FieldByName(QStringLiteral("F_ENDPERIODTIME"))->AsDateTime().FormatDateTime(QStringLiteral("hh:nn:ss")),
            QStringLiteral("23:59:59"));
  // The day's window typed and shown as times of day.
  EXPECT_EQ(editor.findChild<QLineEdit*>(QStringLiteral("cxdbtedtStartPeriod"))->text(), QStringLiteral("00:00:00"));
  TypeText(editor.findChild<QLineEdit*>(QStringLiteral("cxdbtedtEndPeriod")), QStringLiteral("22:30:00"));
  TypeText(editor.cxdbedtName, QStringLiteral(u"夜场"));
  // The weekdays and the use of each discount are tick boxes, ticked at first.
  for (const char* box : {"cbSUN", "cbGoods"}) {
    auto* tick = editor.findChild<QCheckBox*>(QString::fromLatin1(box));
    // The test stops here if the box is missing, because the next lines use the pointer.
    ASSERT_NE(tick, nullptr) << box;
    EXPECT_TRUE(tick->isChecked()) << box;
    // One click turns each box from its default 1 to 0.
    tick->click();
  }
  ASSERT_TRUE(editor.SaveOffer());
  // Sunday and goods were clicked off while Saturday and service were left alone, which gives
  // 0101. The cast makes the first value text, so that PostgreSQL can join the numbers after it.
  EXPECT_EQ(One(QStringLiteral("SELECT CAST(F_ISSUNDAYTOUSE AS TEXT) || F_ISSATURDAYTOUSE || F_ISUSEGOODSREBATE || F_ISUSESERVEREBATE "
                               "FROM T_PROMOTION WHERE F_NAME = '夜场'")),
            QStringLiteral("0101"));
  // The rows fetched earlier do not contain 夜场, so they are fetched again before it is looked up.
  stored.SetData(TPromotionRuleClient().GetByShopID(QStringLiteral("001")));
  ASSERT_TRUE(stored.Locate(QStringLiteral("F_NAME"), Variant(QStringLiteral(u"夜场"))));
  EXPECT_EQ(stored.FieldByName(QStringLiteral("F_ENDPERIODTIME"))->AsDateTime().FormatDateTime(QStringLiteral("hh:nn:ss")),
            QStringLiteral("22:30:00"));
  // The hidden discount's box and edit are not shown.
  EXPECT_FALSE(editor.findChild<QLineEdit*>(QStringLiteral("cxdbF_SERVEREBATE2"))->isVisibleTo(&editor));
  // The test has not shown the editor, so isVisible would be false for every edit. isVisibleTo
  // asks whether the edit would appear once the editor does.
  EXPECT_TRUE(editor.findChild<QLineEdit*>(QStringLiteral("cxdbF_SERVEREBATE1"))->isVisibleTo(&editor));
  EXPECT_TRUE(FitProblems(&editor, false).isEmpty()) << FitProblems(&editor, false).join(u'\n').toStdString();
  EXPECT_FALSE(SaveScreenshot(&editor, QStringLiteral(u"促销活动编辑")).isEmpty());
}

TEST_F(PromotionTest, NewPromotionsSaveDefaultsOneAfterAnother) { NewPromotionsSaveDefaultsOneAfterAnother(); }
TEST_F(PromotionOnPostgres, NewPromotionsSaveDefaultsOneAfterAnother) { NewPromotionsSaveDefaultsOneAfterAnother(); }

TEST_F(PromotionTest, OperatorWithoutAllShopsKeepsCardTypesHeCannotSee) {
  // The stored list mixes type 11, which this operator sees, with type 02 of shop 002, which he
  // does not.
  Sql(QStringLiteral("INSERT INTO T_PROMOTION (F_ID, F_NAME, F_CARDTYPEID, F_SHOPID) VALUES "
                     "('001-1', '老活动', ';11;02;', '001')"));
  UserPopedom = Rights({84, 85});
  TPromotionEdiTForm editor;
  editor.SetAutoID(QStringLiteral("001-1"));
  // Another shop's type is not offered; ";11;" does not tick "1".
  EXPECT_EQ(Items(editor.cxcbCardType), (QStringList{"01", "03", "11"}));
  EXPECT_EQ(editor.TickedCardTypes(), QStringList{"11"});
  // Without right 23 the promotion cannot be moved to another shop.
  EXPECT_FALSE(editor.cxdblcbShopID->isEnabled());
  Tick(editor.cxcbCardType, QStringLiteral("11"), false);
  Tick(editor.cxcbCardType, QStringLiteral("03"));
  ASSERT_TRUE(editor.SaveOffer());
  // The ticked types come first and the unseen ones are appended: 11 was unticked, 03 ticked, and
  // 02 carried over, giving ";03;02;".
  EXPECT_EQ(One(QStringLiteral("SELECT F_CARDTYPEID FROM T_PROMOTION WHERE F_ID = '001-1'")), QStringLiteral(";03;02;"));
}

TEST_F(PromotionTest, SecondWorkstationIsRefusedAndKeepsItsEdits) {
  Sql(QStringLiteral("INSERT INTO T_PROMOTION (F_ID, F_NAME, F_SHOPID, F_GOODSREBATE) VALUES ('001-1', '旧名', '001', 90)"));
  TPromotionEdiTForm first;
  TPromotionEdiTForm second;
  // Both editors load the row before either saves. Loaded later, the second would already hold the
  // new name and there would be no conflict.
  first.SetAutoID(QStringLiteral("001-1"));
  second.SetAutoID(QStringLiteral("001-1"));
  TypeText(first.cxdbedtName, QStringLiteral(u"一号机"));
  ASSERT_TRUE(first.SaveOffer());
  TypeText(second.cxdbedtName, QStringLiteral(u"二号机"));
  FAnswerer.Answer(ID::OK);
  // The second editor still holds the row as it was before the first save, so its save is refused
  // and does not overwrite 一号机.
  EXPECT_FALSE(second.SaveOffer());
  EXPECT_TRUE(FAnswerer.Last().text.startsWith(QStringLiteral(u"保存信息时产生错误，请检查！")));
  EXPECT_EQ(second.cxdbedtName->text(), QStringLiteral(u"二号机"));
  // The change stays pending after the refusal, so what was typed is not lost.
  EXPECT_GT(second.Offer()->ChangeCount(), 0);
  EXPECT_EQ(One(QStringLiteral("SELECT F_NAME FROM T_PROMOTION WHERE F_ID = '001-1'")), QStringLiteral(u"一号机"));
}

TEST_F(PromotionTest, PromotionListShowsNamesEditsAndDeletes) {
  // The first promotion stores its types as 03 before 01, so the list's names can show that they
  // follow the card types' order and not the stored one.
  Sql(QStringLiteral("INSERT INTO T_PROMOTION (F_ID, F_NAME, F_CARDTYPEID, F_SHOPID, F_ISMONDAYTOUSE) VALUES "
                     "('001-1', '甲', ';03;01;', '001', 1), ('002-1', '乙', NULL, '002', 0)"));
  TPromotionBrowseForm list;
  EXPECT_EQ(list.windowTitle(), QStringLiteral(u"促销活动管理"));
  TClientDataSet* rows = list.DataSet();
  // Right 23: every shop's promotions.
  ASSERT_EQ(rows->RecordCount(), 2);
  rows->First();
  // Names in the card types' order.
  EXPECT_EQ(rows->FieldByName(QStringLiteral("F_CARDTYPEID"))->Text(), QStringLiteral(u"金卡|通用卡"));
  // Text gives what the grid displays and AsString the raw value, so a flag of 1 is checked here
  // as the tick mark.
  EXPECT_EQ(rows->FieldByName(QStringLiteral("F_ISMONDAYTOUSE"))->Text(), CheckMark);
  bool edited = false;
  // RunEditor is replaced so that no window waits for input. The replacement only checks that the
  // editor was given the current row's id.
  list.RunEditor = [&](TPromotionEdiTForm& aEditor) {
    EXPECT_EQ(aEditor.AutoID(), QStringLiteral("001-1"));
    edited = true;
  };
  list.EditRecord();
  EXPECT_TRUE(edited);
  // Answering no must leave the row in place, and only the yes further down deletes it.
  FAnswerer.Answer(ID::NO);
  list.DeleteRecord();
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"您真的要删除吗？"));
  EXPECT_EQ(rows->RecordCount(), 2);
  EXPECT_EQ(list.lblFooter->text(), QStringLiteral(u"合计:2"));
  FAnswerer.Answer(ID::YES);
  list.DeleteRecord();
  EXPECT_EQ(One(QStringLiteral("SELECT group_concat(F_ID) FROM T_PROMOTION")), QStringLiteral("002-1"));
  EXPECT_EQ(list.lblFooter->text(), QStringLiteral(u"合计:1"));
  // Without right 23 the workstation's shop only; an empty list says so.
  UserPopedom = Rights({84, 85});
  // A change of rights takes effect when the list is loaded again. The promotion left belongs to
  // shop 002, so nothing remains to show.
  list.LoadData();
  EXPECT_EQ(rows->RecordCount(), 0);
  FAnswerer.Answer(ID::OK);
  // On an empty list the message comes instead of the editor; the replaced RunEditor would
  // otherwise fail on the id it expects.
  list.EditRecord();
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"没有可修改的数据!"));
  FAnswerer.Answer(ID::OK);
  list.DeleteRecord();
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"没有可删除的数据！"));
}

// The promotion and offer lists keep their grids' layouts in GridIni: a
// column made narrow is narrow again the next time the list opens.
TEST_F(PromotionTest, OfferListsKeepTheirLayouts) {
  // Takes a function that makes the window, so that the same steps serve both lists and each can
  // be opened twice.
  auto narrowed = [](auto aMake, const char* aFile) {
    const QString file = WexoAppFile(QStringLiteral("GridIni/") + QString::fromLatin1(aFile));
    // A layout left by an earlier run could make the check pass by itself, so the file is removed
    // first.
    QFile::remove(file);
    {
      // The inner block destroys the first list, and by then its layout must have been written to
      // the file.
      auto list = aMake();
      list->grid->horizontalHeader()->resizeSection(1, 61);
    }
    // Looked up before the second list is opened, so that only the first one can have written the
    // file.
    const bool stored = QFile::exists(file);
    const int width = aMake()->grid->horizontalHeader()->sectionSize(1);
    // The second list is gone by now and may have written its layout again, so the file is removed
    // once more.
    QFile::remove(file);
    return stored && width == 61;
  };
  EXPECT_TRUE(narrowed([] { return std::make_unique<TPromotionBrowseForm>(); }, "PromotionBrowseForm.ini"));
  EXPECT_TRUE(narrowed([] { return std::make_unique<TManJianHouDongBrowseForm>(); }, "ManJianHouDongBrowseForm.ini"));
}

TEST_F(PromotionTest, OffersKeepNamesOfSoldSubcategoriesAndDeleteExactlyOne) {
  // T2 is marked as not for sale and serves as the subcategory that must be left out of the
  // editor's list.
  FillTable(CdsDSSM->cdsGoodsType1(), {{"F_ID", ftString, 10}, {"F_NAME", ftString, 30}, {"F_ISSALE", ftInteger}},
            {{"T1", "足疗", 1}, {"T2", "原料", 0}, {"T3", "按摩", 1}});
  // Both shared goods lists get the same single item G1. Each is closed and its field definitions
  // cleared first, because the dataset is created anew with only these two fields.
  for (TClientDataSet* goods : {CdsDSSM->cdsVGoods(), CdsDSSM->cdsVGoodsIsSale()}) {
    goods->Close();
    goods->FieldDefs().Clear();
    goods->FieldDefs().Add(QStringLiteral("F_ID"), ftString, 30);
    goods->FieldDefs().Add(QStringLiteral("F_NAME"), ftString, 100);
    goods->CreateDataSet();
    goods->AppendRecord({Variant(QStringLiteral("G1")), Variant(QStringLiteral(u"足浴"))});
  }
  // This promotion has the same id as an offer inserted later, so that deleting the offer can be
  // seen to touch only its own table.
  Sql(QStringLiteral("INSERT INTO T_PROMOTION (F_ID, F_NAME, F_SHOPID) VALUES ('001-1', '促销', '001')"));
  TManJianEditForm editor;
  editor.SetID(NewOfferID);
  EXPECT_EQ(editor.windowTitle(), QStringLiteral(u"满减活动编辑"));
  // A subcategory not sold directly is never offered.
  EXPECT_EQ(Items(editor.cxccbGoodsType1), (QStringList{QStringLiteral(u"足疗"), QStringLiteral(u"按摩")}));
  TypeText(editor.cxdbedtName, QStringLiteral(u"满百减十"));
  ASSERT_TRUE(editor.SaveOffer());
  TypeText(editor.cxdbedtName, QStringLiteral(u"满二百"));
  Tick(editor.cxccbGoodsType1, QStringLiteral(u"足疗"));
  Tick(editor.cxccbGoodsType1, QStringLiteral(u"按摩"));
  editor.cbbGoodsTypeIds->setCurrentIndex(editor.cbbGoodsTypeIds->findData(QStringLiteral("G1")));
  // Setting the index from code does not emit activated, which Qt sends only when the user
  // chooses, so the signal is emitted by hand.
  emit editor.cbbGoodsTypeIds->activated(editor.cbbGoodsTypeIds->currentIndex());
  ASSERT_TRUE(editor.SaveOffer());
  // Subcategories are stored by name and joined with a semicolon between them only, unlike the
  // card types with one at each end. The item is stored by its id, G1, and the first offer leaves
  // both fields null.
  EXPECT_EQ(One(QStringLiteral(
                "SELECT group_concat(F_NAME || ':' || F_AVAILABLE || ':' || COALESCE(F_GoodsTypeIds, 'null') || ':' || "
                "COALESCE(F_ManJianGoodsId, 'null') || ':' || COALESCE(F_STARTTIME, 'none'), ' ') FROM "
                "(SELECT * FROM T_MANJIAN ORDER BY F_ID)")),
            QStringLiteral(u"满百减十:1:null:null:none 满二百:1:足疗;按摩:G1:none"));
  // The list: the item's name, an unknown id as an empty cell.
  Sql(QStringLiteral("INSERT INTO T_MANJIAN (F_ID, F_NAME, F_ManJianGoodsId, F_SHOPID) VALUES ('001-1', '同号', 'GX', '001')"));
  TManJianHouDongBrowseForm list;
  EXPECT_EQ(list.windowTitle(), QStringLiteral(u"满减活动管理"));
  TClientDataSet* rows = list.DataSet();
  // Two offers were saved through the editor and one was inserted directly.
  ASSERT_EQ(rows->RecordCount(), 3);
  ASSERT_TRUE(rows->Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("001-1"))));
  EXPECT_TRUE(rows->FieldByName(QStringLiteral("F_ManJianGoodsId"))->Text().isEmpty());
  // Deleting the offer leaves the promotion of the same key.
  FAnswerer.Answer(ID::YES);
  // The row deleted is the one Locate found above, offer 001-1.
  list.DeleteRecord();
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_MANJIAN WHERE F_ID = '001-1'")), QStringLiteral("0"));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_PROMOTION WHERE F_ID = '001-1'")), QStringLiteral("1"));
  EXPECT_EQ(rows->RecordCount(), 2);
  rows->First();
  EXPECT_TRUE(rows->Locate(QStringLiteral("F_NAME"), Variant(QStringLiteral(u"满二百"))));
  // The id G1 is shown as the item's name, whereas GX, which is in neither goods list, gave an
  // empty cell.
  EXPECT_EQ(rows->FieldByName(QStringLiteral("F_ManJianGoodsId"))->Text(), QStringLiteral(u"足浴"));
}

TEST_F(PromotionTest, PointsSchemeRefusesZeroPointsPerYuan) {
  Sql(QStringLiteral("INSERT INTO T_INTEGRALPROJECT (F_ID, F_INTEGRALMONEY, F_INTEGRALTOMONEY, F_INTEGRALTYPE) "
                     "VALUES (1, 10, 100, '0')"));
  TIntegralProjecTForm form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral(u"积分方案设置"));
  auto* toMoney = form.findChild<QLineEdit*>(QStringLiteral("edtToMoney"));
  ASSERT_NE(toMoney, nullptr);
  EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("edtIntegralMoney"))->maxLength(), 15);
  // Each edit reads within its sentence: "店内消费获得积分" "1 分/" 10 "元".
  auto sentence = [&](const char* aEdit) {
    // The edit sits in a small widget of its own together with the words around it, and that
    // widget is the field of a form row.
    QWidget* line = form.findChild<QLineEdit*>(QString::fromLatin1(aEdit))->parentWidget();
    auto* rows = qobject_cast<QFormLayout*>(line->parentWidget()->layout());
    QStringList texts{qobject_cast<QLabel*>(rows->labelForField(line))->text()};
    // The row's own caption comes first, then the labels inside the widget in the order they were
    // created. The edit is skipped, as it is no QLabel.
    for (QObject* part : line->children())
      if (auto* label = qobject_cast<QLabel*>(part)) texts << label->text();
    return texts;
  };
  EXPECT_EQ(sentence("edtIntegralMoney"), (QStringList{QStringLiteral(u"店内消费获得积分"), QStringLiteral(u"1 分/"), QStringLiteral(u"元")}));
  EXPECT_EQ(sentence("edtFirstBonusRate"), (QStringList{QStringLiteral(u"第一次充值推荐人所得奖励积分百分比"), QStringLiteral(u"%")}));
  EXPECT_EQ(sentence("edtToMoney"), (QStringList{QStringLiteral(u"积分兑换现金："), QStringLiteral(u"分等于1元")}));
  TypeText(toMoney, QStringLiteral("0"));
  FAnswerer.Answer(ID::OK);
  // The zero is refused and the stored value stays 100.
  EXPECT_FALSE(form.SaveProject());
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"积分兑换不能为零！"));
  // The cast drops any decimals the column may show, so the text compares as a plain whole number.
  EXPECT_EQ(One(QStringLiteral("SELECT CAST(F_INTEGRALTOMONEY AS INTEGER) FROM T_INTEGRALPROJECT")), QStringLiteral("100"));
  // A negative value is accepted; the row is read again.
  TypeText(toMoney, QStringLiteral("-5"));
  auto* type = form.findChild<QComboBox*>(QStringLiteral("cbbIntegralType"));
  type->setCurrentIndex(1);
  // Emitted by hand for the same reason as with the offer's item: a change of index from code does
  // not count as a choice by the user.
  emit type->activated(1);
  ASSERT_TRUE(form.SaveProject());
  EXPECT_EQ(One(QStringLiteral("SELECT CAST(F_INTEGRALTOMONEY AS INTEGER) || ',' || F_INTEGRALTYPE FROM T_INTEGRALPROJECT")),
            QStringLiteral("-5,1"));
  // The form holds no pending change after a save, so saving again would start from the stored
  // row.
  EXPECT_EQ(form.cdsIntegralProject()->ChangeCount(), 0);
}

TEST_F(PromotionTest, SetUpWindowsFitTheDesignScreen) {
  // An rvalue reference lets a temporary window be passed directly; it lives until the call ends,
  // long enough to be measured. The title goes into the message because one lambda checks every
  // window.
  const auto fits = [](QWidget&& aWindow) {
    const QStringList problems = FitProblems(&aWindow, false);
    EXPECT_TRUE(problems.isEmpty()) << aWindow.windowTitle().toStdString() << ": " << problems.join(u'\n').toStdString();
  };
  fits(TPromotionBrowseForm());
  fits(TManJianHouDongBrowseForm());
  fits(TIntegralProjecTForm());
  fits(TPointBrowseForm());
  fits(TCaseHistoryfrom());
  fits(TPrinterEdiTForm());
  // This editor needs a record before it is measured, so it is a named object. std::move only lets
  // it bind to the parameter, and no window is actually moved.
  TManJianEditForm offer;
  offer.SetID(NewOfferID);
  fits(std::move(offer));
}

}  // namespace
