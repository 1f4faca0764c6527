// Member card types against the in-process server: the editor's rules as
// tables, a new type with its timed items from the editor to the list, the
// push of a discount to the members of chosen shops, and two workstations
// saving one type.
#include <gtest/gtest.h>

#include <memory>

#include <QCheckBox>
#include <QFile>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include "admin/card_type_forms.h"
#include "admin/card_type_setup.h"
#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/shop_rule_client.h"
#include "proxies/staff/goods_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "tests/admin/admin_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/window_fit.h"
#include "tests/support/window_keys.h"

namespace {

Currency C(const char* aText) { return Currency::parse(QString::fromLatin1(aText)); }

class CardTypeTest : public TAdminTest {
 protected:
  // Walked on SQLite and on PostgreSQL.
  void CardTypeRoadFromEditorToMembers();
  void SetUp() override {
    TAdminTest::SetUp();
    UserPopedom = Rights({21, 23, 151, 280});
    FKeptParameters = SystemParameter;
    Sql(QStringLiteral(
        "DELETE FROM T_CARDTYPE; DELETE FROM T_CARDTYPEBYTIME; DELETE FROM T_AUTOID WHERE F_COUNTER = '18'; "
        "DELETE FROM T_GOODS WHERE F_ID LIKE 'CT%'; "
        "INSERT INTO T_GOODS (F_ID, F_ShowID, F_NAME, F_PRICE, F_AVAILABLE) VALUES ('CT1', '801', '足疗', 88, 1), "
        "('CT2', '802', '推拿', 128, 1); "
        "INSERT INTO T_SHOP (F_ID, F_NAME, F_CANVIP, F_CANREBATE) VALUES ('001', '总店', 1, 1), "
        "('002', '二店', 1, 1), ('003', '三店', 1, 1) ON CONFLICT DO NOTHING"));
    CdsDSSM->cdsShop()->SetData(TShopRuleClient().GetAll(true));
  }
  void TearDown() override {
    SystemParameter = FKeptParameters;
    TAdminTest::TearDown();
  }
  static void Set(TClientDataSet* aData, const char* aField, const QString& aValue) {
    if (aData->State() == dsBrowse) aData->Edit();
    aData->FieldByName(QString::fromLatin1(aField))->SetAsString(aValue);
  }
  TSystemParameter FKeptParameters;
  TDialogAnswerer FAnswerer;
};

TEST_F(CardTypeTest, EditorRulesAsTables) {
  // Consumable kinds in the order 1, 3, 4, 5, 2, 6; hidden types always count.
  const struct {
    std::array<bool, 6> ticked, visible;
    const char* kinds;
  } kinds[] = {{{true, true, true, true, true, true}, {true, true, true, true, true, true}, "134526"},
               {{false, false, false, false, false, false}, {true, true, false, false, false, false}, "3456"},
               {{false, true, false, false, false, true}, {true, true, true, true, true, true}, "26"},
               {{false, false, false, false, false, false}, {true, true, true, true, true, true}, ""}};
  for (const auto& k : kinds) EXPECT_EQ(CanGoodsTypeText(k.ticked, k.visible), QString::fromLatin1(k.kinds));
  // The rebate in two places; nothing spendable gives 100.
  EXPECT_EQ(CardTypeRebate(C("1000"), C("1200")), C("83.33"));
  EXPECT_EQ(CardTypeRebate(C("1000"), C("0")), C("100"));
  EXPECT_EQ(CardTypeRebate(C("880"), C("1000")), C("88"));
  // The commission both ways: an amount to four places, back under each rounding mode.
  EXPECT_EQ(DeductOfAmount(C("50"), C("300")), C("16.6667"));
  EXPECT_EQ(DeductOfAmount(C("50"), C("0.4")), C("0"));  // a price of no whole unit
  const struct {
    int mode;
    const char* amount;
  } modes[] = {{0, "50.0001"}, {1, "50"}, {2, "51"}, {3, "50"}, {4, "50"}};
  for (const auto& m : modes) {
    SystemParameter.DeductOddmentType = m.mode;
    EXPECT_EQ(AmountOfDeduct(C("300"), C("16.6667")), C(m.amount)) << m.mode;
  }
  EXPECT_EQ(AmountOfDeduct(C("0"), C("10")), C("0"));
  EXPECT_EQ(AmountOfDeduct(C("300"), C("-1")), C("0"));
  // The daily limit: up to the spendable amount, nothing negative.
  const struct {
    const char *limit, *canCost, *left;
  } limits[] = {{"500", "1200", "500"}, {"1500", "1200", "1200"}, {"-5", "1200", "0"}, {"0", "1200", "0"}};
  for (const auto& l : limits) EXPECT_EQ(DailyLimitLeft(C(l.limit), C(l.canCost)), C(l.left)) << l.limit;
  EXPECT_EQ(RebatePushOf(QStringLiteral("f_goodsrebate")), 2);
  EXPECT_EQ(RebatePushOf(QStringLiteral("F_PRICE")), -1);
}

// A new type from the editor: defaults, commission as amount, the kinds,
// an item with the goods' price, saved with its numbers; the editor starts
// the next new type; the list shows it with its item; its discount pushed
// to two shops' members changes exactly those rows.
using CardTypeOnPostgres = AdminOnPostgres<CardTypeTest>;

void CardTypeTest::CardTypeRoadFromEditorToMembers() {
  SystemParameter.ShowGTServe = true;
  SystemParameter.ShowGTServe1 = SystemParameter.ShowGTServe2 = SystemParameter.ShowGTServe3 = false;
  SystemParameter.ShowGTGoods1 = false;
  SystemParameter.DeductOddmentType = 0;
  {
    TCardTypeEdiTForm editor;
    editor.SetID(QString());
    editor.show();
    EXPECT_TRUE(EnterMovesOnFrom(editor.edtMoney));
    EXPECT_TRUE(EscapeGoesBackTo(editor.edtID));
    TClientDataSet* type = editor.cdsCardType();
    EXPECT_EQ(type->FieldByName(QStringLiteral("F_CANGOODSTYPE"))->AsString(), QStringLiteral("123456"));
    EXPECT_EQ(type->FieldByName(QStringLiteral("f_shopid"))->AsString(), QStringLiteral("001"));
    EXPECT_TRUE(editor.cbKinds[0]->isChecked());
    Set(type, "F_ID", QStringLiteral("K1"));
    Set(type, "F_NAME", QStringLiteral(u"白金卡"));
    Set(type, "F_PRICE", QStringLiteral("300"));
    Set(type, "F_CANCOSTMONEY", QStringLiteral("360"));
    Set(type, "F_SERVEREBATE", QStringLiteral("85"));
    // The flags are check boxes: both recharge-sync boxes ticked.
    for (const char* flag : {"F_ISCOPYMONEY", "F_ISCOPYMONEYWITHSCALE", "F_ISROOMCOSTFREE"}) {
      auto* box = editor.gbEdit->findChild<QCheckBox*>(QString::fromLatin1(flag));
      ASSERT_NE(box, nullptr) << flag;
      EXPECT_FALSE(box->isChecked()) << flag;
      box->click();
    }
    editor.PriceLeft();
    EXPECT_EQ(type->FieldByName(QStringLiteral("F_LEASTMONEY"))->AsCurrency(), C("300"));
    editor.edtMoney->setText(QStringLiteral("50"));
    editor.MoneyLeft();
    EXPECT_EQ(type->FieldByName(QStringLiteral("F_DEDUCT"))->AsCurrency(), C("16.6667"));
    FAnswerer.Answer(ID::OK);
    editor.edtMoney->setText(QStringLiteral("5x"));
    editor.MoneyTyped();
    EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"金额输入错误！"));
    EXPECT_EQ(editor.edtMoney->text(), QStringLiteral("50"));
    Set(type, "F_FIRSTLIMITMONEY", QStringLiteral("999"));
    editor.DailyLimitLeft();
    EXPECT_EQ(type->FieldByName(QStringLiteral("F_FIRSTLIMITMONEY"))->AsCurrency(), C("360"));
    editor.cbKinds[0]->setChecked(false);  // type "1" off: "2" and the hidden ones stay
    TClientDataSet* items = editor.cdsCardTypeByTime();
    Set(items, "F_GOODSID", QStringLiteral("CT1"));
    EXPECT_EQ(items->FieldByName(QStringLiteral("F_PRICE"))->AsCurrency(), C("88"));
    Set(items, "F_AMOUNT", QStringLiteral("10"));
    items->Post();
    items->Append();  // a second row left empty is dropped
    EXPECT_TRUE(editor.SaveCardType());
    EXPECT_EQ(One(QStringLiteral("SELECT F_CANGOODSTYPE || '/' || F_ISCOPYMONEY || F_ISCOPYMONEYWITHSCALE || "
                                 "F_ISROOMCOSTFREE || '/' || f_shopid FROM T_CARDTYPE WHERE F_ID = 'K1'")),
              QStringLiteral("34526/011/001"));
    EXPECT_EQ(One(QStringLiteral("SELECT F_REBATE FROM T_CARDTYPE WHERE F_ID = 'K1'")).toDouble(), 83.33);
    EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) || '/' || MIN(CASE WHEN F_AUTOID > 0 THEN 1 ELSE 0 END) || '/' || "
                                 "MIN(F_CARDTYPEID) FROM T_CARDTYPEBYTIME")),
              QStringLiteral("1/1/K1"));
    EXPECT_EQ(One(QStringLiteral("SELECT SUM(F_AMOUNT) FROM T_CARDTYPEBYTIME")).toDouble(), 10);
    // Opened by "新增(&A)": the next new type.
    EXPECT_TRUE(editor.cdsCardType()->FieldByName(QStringLiteral("F_ID"))->AsString().isEmpty());
    EXPECT_EQ(editor.cdsCardType()->State(), dsInsert);
  }
  CdsDSSM->cdsVGoodsList()->SetData(TGoodsRuleClient().GetVAll(true, true));
  TCardTypeBrowseForm list;
  ASSERT_TRUE(list.DataSet()->Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("K1"))));
  EXPECT_EQ(list.DataSet()->FieldByName(QStringLiteral("F_REBATE"))->DisplayText(), QStringLiteral("83.33%"));
  EXPECT_EQ(list.DataSet()->FieldByName(QStringLiteral("F_STATE"))->DisplayText(), QStringLiteral(u"正常"));
  EXPECT_EQ(list.lblCount->text(), QStringLiteral(u"共:1"));
  EXPECT_EQ(list.cdsVCardTypeByTime()->RecordCount(), 1);
  EXPECT_EQ(list.cdsVCardTypeByTime()->FieldByName(QStringLiteral("F_GOODSID"))->DisplayText(), QStringLiteral("801"));

  // The push: members of the type in the ticked shops only.
  Sql(QStringLiteral("DELETE FROM T_CLIENT WHERE F_ID LIKE 'KM%'; INSERT INTO T_CLIENT (F_ID, F_NAME, F_CARDTYPEID, "
                     "F_SHOPID, F_SERVEREBATE) VALUES ('KM1', 'a', 'K1', '001', 100), ('KM2', 'b', 'K1', '002', 100), "
                     "('KM3', 'c', 'K1', '003', 100), ('KM4', 'd', 'D9', '001', 100)"));
  list.RunEditor = [&](TCardTypeEdiTForm& aEditor) {
    Set(aEditor.cdsCardType(), "F_NAME", QStringLiteral(u"白金卡2"));
    FAnswerer.Answer(ID::OK);
    aEditor.Push(0);
    EXPECT_EQ(FAnswerer.Last().text, UnsavedBeforePushText);  // a posted but unsaved edit too
    EXPECT_TRUE(aEditor.SaveCardType());
    EXPECT_EQ(aEditor.cdsCardType()->FieldByName(QStringLiteral("F_ID"))->AsString(), QStringLiteral("K1"));
    aEditor.RunPush = [&](TCardTypeRebateSyncForm& aDialog) {
      for (int i = 0; i < aDialog.ccbShop->ItemCount(); ++i)
        aDialog.ccbShop->SetChecked(i, aDialog.ccbShop->ShortDescription(i) != QStringLiteral("003"));
      EXPECT_EQ(aDialog.ShopList(), QStringLiteral("001;002"));
      FAnswerer.Answer(ID::YES).Answer(ID::OK);
      aDialog.Sync();
      EXPECT_TRUE(FAnswerer.Last().text.contains(u'2'));
    };
    aEditor.Push(0);
  };
  list.bbtnEdit->click();
  EXPECT_EQ(Joined(QStringLiteral("SELECT F_ID || '=' || CAST(F_SERVEREBATE AS INTEGER) FROM T_CLIENT "
                                  "WHERE F_ID LIKE 'KM%' ORDER BY F_ID")),
            QStringLiteral("KM1=85 KM2=85 KM3=100 KM4=100"));
  // The server takes only the six discount fields and bound shop values.
  QString message;
  EXPECT_FALSE(TClientRuleClient().ModifyClientRebateByCardTypeAndRebateFieldName(
      QStringLiteral("K1"), QStringLiteral("F_NAME"), C("1"), QStringLiteral("001"), message));
  EXPECT_TRUE(TClientRuleClient().ModifyClientRebateByCardTypeAndRebateFieldName(
      QStringLiteral("K1"), QStringLiteral("F_GOODSREBATE"), C("70"), QStringLiteral("001') OR ('1'='1;003"), message));
  EXPECT_EQ(Joined(QStringLiteral("SELECT CAST(F_GOODSREBATE AS INTEGER) FROM T_CLIENT WHERE F_ID LIKE 'KM%' "
                                  "ORDER BY F_ID")),
            QStringLiteral("100 100 70 100"));
  // Deleting asks by name and takes the items.
  FAnswerer.Answer(ID::YES);
  list.bbtnDelete->click();
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"您真的要删除【白金卡2】该卡类型吗？"));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_CARDTYPE")) + One(QStringLiteral("SELECT COUNT(*) FROM T_CARDTYPEBYTIME")),
            QStringLiteral("00"));
}

TEST_F(CardTypeTest, CardTypeRoadFromEditorToMembers) { CardTypeRoadFromEditorToMembers(); }
TEST_F(CardTypeOnPostgres, CardTypeRoadFromEditorToMembers) { CardTypeRoadFromEditorToMembers(); }

// Both grids of the list keep their layouts, the card types in
// CardTypeBrowse.ini and their timed items in CardTypeBrowse1.ini.
TEST_F(CardTypeTest, ListKeepsTheLayoutsOfBothGrids) {
  const QString types = WexoAppFile(QStringLiteral("GridIni/CardTypeBrowse.ini"));
  const QString items = WexoAppFile(QStringLiteral("GridIni/CardTypeBrowse1.ini"));
  QFile::remove(types);
  QFile::remove(items);
  {
    TCardTypeBrowseForm list;
    list.grid->horizontalHeader()->resizeSection(1, 63);
    list.gridItems->horizontalHeader()->resizeSection(1, 64);
  }
  TCardTypeBrowseForm again;
  EXPECT_EQ(again.grid->horizontalHeader()->sectionSize(1), 63);
  EXPECT_EQ(again.gridItems->horizontalHeader()->sectionSize(1), 64);
  QFile::remove(types);
  QFile::remove(items);
}

TEST_F(CardTypeTest, SecondWorkstationSavingOneTypeIsRefusedAndKeepsItsData) {
  Sql(QStringLiteral("INSERT INTO T_CARDTYPE (F_ID, F_NAME, F_PRICE, F_CANCOSTMONEY, F_CANGOODSTYPE, F_STATE) "
                     "VALUES ('K2', '银卡', 500, 500, '123456', 0)"));
  TCardTypeEdiTForm first, second;
  for (TCardTypeEdiTForm* e : {&first, &second}) {
    e->FCanChangeID = true;
    e->SetID(QStringLiteral("K2"));
  }
  Set(first.cdsCardType(), "F_NAME", QStringLiteral(u"银卡A"));
  EXPECT_TRUE(first.SaveCardType());
  Set(second.cdsCardType(), "F_NAME", QStringLiteral(u"银卡B"));
  FAnswerer.Answer(ID::OK);
  EXPECT_FALSE(second.SaveCardType());
  EXPECT_TRUE(FAnswerer.Last().text.startsWith(CardTypeSaveFailureText));
  EXPECT_EQ(One(QStringLiteral("SELECT F_NAME FROM T_CARDTYPE WHERE F_ID = 'K2'")), QStringLiteral(u"银卡A"));
  EXPECT_EQ(second.cdsCardType()->FieldByName(QStringLiteral("F_NAME"))->AsString(), QStringLiteral(u"银卡B"));
  EXPECT_GT(second.cdsCardType()->ChangeCount(), 0);
  // A new type under a taken id is refused by name.
  TCardTypeEdiTForm third;
  third.SetID(QString());
  Set(third.cdsCardType(), "F_ID", QStringLiteral("K2"));
  Set(third.cdsCardType(), "F_NAME", QStringLiteral(u"重复"));
  FAnswerer.Answer(ID::OK);
  EXPECT_FALSE(third.SaveCardType());
  EXPECT_TRUE(FAnswerer.Last().text.contains(QStringLiteral("K2")));
  // An empty id is refused before the server.
  Set(third.cdsCardType(), "F_ID", QString());
  FAnswerer.Answer(ID::OK);
  EXPECT_FALSE(third.SaveCardType());
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"编号不能为空！"));
  third.resize(900, 760);
  EXPECT_FALSE(SaveScreenshot(&third, QStringLiteral(u"卡类型编辑")).isEmpty());
}

// On the 1024x768 screen every row of the editor is reached (the rows
// scroll), with few goods types in use and with all of them, and the row of
// a hidden goods type leaves no caption behind.
TEST_F(CardTypeTest, EditorFitsTheScreenAndHidesTheRowsOfUnusedTypes) {
  SystemParameter.ShowGTServe1 = false;
  SystemParameter.ShowGTServe2 = false;
  for (bool wide : {false, true}) {
    std::unique_ptr<TWideningSettings> widening;
    if (wide) widening = std::make_unique<TWideningSettings>();
    TCardTypeEdiTForm editor;
    editor.SetID(QString());
    EXPECT_TRUE(FitProblems(&editor, false).isEmpty()) << FitProblems(&editor, false).join(u'\n').toStdString();
    auto* rows = qobject_cast<QFormLayout*>(editor.gbEdit->layout());
    ASSERT_NE(rows, nullptr);
    int hidden = 0;
    for (int r = 0; r < rows->rowCount(); ++r) {
      QLayoutItem* field = rows->itemAt(r, QFormLayout::FieldRole);
      QLayoutItem* label = rows->itemAt(r, QFormLayout::LabelRole);
      if (!field || !label || !field->widget() || !label->widget()) continue;
      EXPECT_EQ(label->widget()->isVisibleTo(&editor), field->widget()->isVisibleTo(&editor))
          << qobject_cast<QLabel*>(label->widget())->text().toStdString();
      if (!field->widget()->isVisibleTo(&editor)) ++hidden;
    }
    if (!wide) EXPECT_GE(hidden, 2);
    // The push page: a discount without its button shows no name either.
    QWidget* pushes = editor.pgCardType->widget(editor.pgCardType->count() - 1);
    int names = 0;
    for (QLabel* l : pushes->findChildren<QLabel*>()) names += l->isVisibleTo(pushes);
    int buttons = 0;
    for (QPushButton* b : pushes->findChildren<QPushButton*>()) buttons += b->isVisibleTo(pushes);
    EXPECT_EQ(names, buttons);
    if (!wide) EXPECT_LT(buttons, 6);
  }
}

}  // namespace
