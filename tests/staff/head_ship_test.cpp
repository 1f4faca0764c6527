// The job-title windows on the in-process server: staff titles with their
// flags and order, the trait list, the surcharges, and the shared lists
// the other windows read seeing a save at once.
// Every window road also runs on PostgreSQL; only the Enter key walk is SQLite only.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "foundation/wexo_errors.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/base_info_rule_client.h"
#include "proxies/staff/head_ship_rule_client.h"
#include "serverlink/base_dssm.h"
#include "staff/forms/head_ship_forms.h"
#include "staff/forms/minister_head_ship_forms.h"
#include "staff/head_ship.h"
#include "staff_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/window_keys.h"

using namespace Qt::StringLiterals;

class HeadShipTest : public StaffServerTest {
 protected:
  void SetUp() override {
    StaffServerTest::SetUp();
    BaseDSSM = &FBase;
    Sql("DELETE FROM T_HEADSHIPTRAIT");
    Sql("DELETE FROM T_HEADSHIPPLUS");
    Sql("UPDATE T_HEADSHIP SET F_ORDERINDEX = 3 WHERE F_ID = 'H1'");
    Sql("UPDATE T_HEADSHIP SET F_ORDERINDEX = 7, F_TYPE = 0 WHERE F_ID = 'H2'");
    Sql("INSERT INTO T_HEADSHIP (F_ID, F_NAME, F_TYPE, F_ORDERINDEX) VALUES ('M1', '推荐甲', 1, 1)");
    ReloadSharedHeadShips();
  }
  void TearDown() override {
    BaseDSSM = nullptr;
    StaffServerTest::TearDown();
  }
  static QStringList Ids(TClientDataSet& d) {
    QStringList out;
    for (int r = 0; r < d.RecordCount(); ++r) out << d.ValueAt(r, d.FieldByName(u"F_ID"_s)->Index()).toString();
    return out;
  }
  TBaseDSSM FBase;
  // Walked on SQLite and on PostgreSQL.
  void TitlesAddOrderFlagsNamesAndTheSharedList();
  void ANewTitleNeedsAFreeNumberAndAName();
  void TraitsAndSurcharges();
  void TheGridTakesOnlyTheOrder();
};

using HeadShipOnPostgres = ShopServerOnPostgres<HeadShipTest>;

void HeadShipTest::TitlesAddOrderFlagsNamesAndTheSharedList() {
  TClientDataSet none;
  EXPECT_EQ(NextHeadShipOrder(none), 1);
  THeadShipBrowseForm form;
  EXPECT_EQ(form.windowTitle(), u"职务管理"_s);
  TClientDataSet& titles = *form.Editor().DataSet();
  // Staff titles only (the recommending kind is not listed), in their order.
  Sql("UPDATE T_HEADSHIP SET F_TYPE = 0 WHERE F_ID = 'H1'");
  form.bbtnRefresh->click();
  EXPECT_EQ(Ids(titles), (QStringList{u"H1"_s, u"H2"_s}));
  EXPECT_EQ(NextHeadShipOrder(titles), 8);  // orders 3 and 7
  EXPECT_THROW(form.Editor().SaveData(), EWexoException);  // nothing changed

  // ↑ on the first row and ↓ on the last change nothing; ↓ swaps the orders.
  titles.First();
  form.MoveUp();
  EXPECT_EQ(titles.ChangeCount(), 0);
  form.MoveDown();
  EXPECT_EQ(Ids(titles), (QStringList{u"H2"_s, u"H1"_s}));
  EXPECT_EQ(titles.FieldByName(u"F_ID"_s)->AsString(), u"H1"_s);  // still the current row
  form.MoveDown();
  EXPECT_EQ(Ids(titles), (QStringList{u"H2"_s, u"H1"_s}));
  form.bbtnCancel->click();
  EXPECT_EQ(Ids(titles), (QStringList{u"H1"_s, u"H2"_s}));

  // A new title: the defaults, the typed key, a name of another title warned of once.
  form.bbtnAdd->click();
  EXPECT_FALSE(form.edtKey->isReadOnly());
  EXPECT_EQ(titles.FieldByName(u"F_ORDERINDEX"_s)->AsInteger(), 8);
  EXPECT_EQ(titles.FieldByName(u"F_ISQUEUE"_s)->DisplayText(), u"√"_s);
  EXPECT_EQ(titles.FieldByName(u"F_ATTENDANCE"_s)->DisplayText(), QString());
  EXPECT_EQ(titles.FieldByName(u"F_AVAILABLE"_s)->DisplayText(), u"√"_s);
  EXPECT_TRUE(form.chkFlags[0]->isChecked());
  EXPECT_TRUE(form.chkFlags[6]->isChecked());  // 是否提前上班算加班
  form.edtKey->setText(u"H9"_s);
  emit form.edtKey->textEdited(u"H9"_s);
  form.edtName->setText(u"推荐甲"_s);
  emit form.edtName->textEdited(u"推荐甲"_s);
  Answers.Answer(ID::OK);
  form.NameLeft();
  EXPECT_EQ(Answers.Texts().value(0), u"错误！该职务名已经存在！"_s);
  titles.Edit();
  titles.FieldByName(u"F_NAME"_s)->SetAsString(u"足疗师"_s);
  form.NameLeft();
  EXPECT_EQ(Answers.Texts().size(), 1);
  form.chkFlags[3]->click();  // 点钟是否不动牌
  form.bbtnSave->click();
  EXPECT_TRUE(form.edtKey->isReadOnly());
  EXPECT_EQ(Value("SELECT F_NAME || F_ISQUEUE || F_ISNAMEDSTOP || F_ORDERINDEX || F_TYPE FROM T_HEADSHIP WHERE F_ID = 'H9'"),
            u"足疗师11"_s + u"80"_s);
  // The shared table has it at once, with its flags for the rotation statistics.
  TClientDataSet* shared = BaseDSSM->cdsT_HEADSHIP;
  ASSERT_TRUE(shared->Locate(u"F_ID"_s, Variant(u"H9"_s)));
  EXPECT_EQ(shared->FieldByName(u"F_ISNAMEDSTOP"_s)->AsInteger(), 1);
  EXPECT_EQ(HeadShipName(u"H9"_s), u"足疗师"_s);
  // Its own name is no warning.
  titles.Locate(u"F_ID"_s, Variant(u"H9"_s));
  titles.Edit();
  titles.FieldByName(u"F_ORDERINDEX"_s)->SetAsInteger(9);
  form.NameLeft();
  EXPECT_EQ(Answers.Texts().size(), 1);

  // A refused save keeps the changes.
  form.bbtnAdd->click();
  titles.FieldByName(u"F_ID"_s)->SetAsString(u"H1"_s);
  titles.FieldByName(u"F_NAME"_s)->SetAsString(u"重复"_s);
  Answers.Answer(ID::OK);
  EXPECT_FALSE(form.Editor().SaveData());
  EXPECT_TRUE(Answers.Texts().last().startsWith(u"有错误产生，请检查！"_s));
  EXPECT_GT(titles.ChangeCount(), 0);
  form.show();
  EXPECT_FALSE(SaveScreenshot(&form, u"head_ship_browse_form"_s).isEmpty());
}
TEST_F(HeadShipTest, TitlesAddOrderFlagsNamesAndTheSharedList) { TitlesAddOrderFlagsNamesAndTheSharedList(); }
TEST_F(HeadShipOnPostgres, TitlesAddOrderFlagsNamesAndTheSharedList) {
  TitlesAddOrderFlagsNamesAndTheSharedList();
}

// A new title without a number or a name, or with a number in use, is
// refused in our words (no SQL text), and the changes stay.
void HeadShipTest::ANewTitleNeedsAFreeNumberAndAName() {
  THeadShipBrowseForm form;
  TClientDataSet& titles = *form.Editor().DataSet();
  const struct {
    const char16_t* id;
    const char16_t* name;
    const char16_t* text;
  } cases[] = {{u"", u"足疗师", u"职务编号不能为空!"},
               {u"H8", u"", u"职务名称不能为空!"},
               {u"H2", u"足疗师", u"职务编号[H2]已经存在!"}};
  for (const auto& c : cases) {
    form.bbtnCancel->click();
    form.bbtnAdd->click();
    if (*c.id) titles.FieldByName(u"F_ID"_s)->SetAsString(QString::fromUtf16(c.id));
    if (*c.name) titles.FieldByName(u"F_NAME"_s)->SetAsString(QString::fromUtf16(c.name));
    Answers.Answer(ID::OK);
    EXPECT_FALSE(form.Editor().SaveData());
    EXPECT_EQ(Answers.Texts().last(), u"有错误产生，请检查！"_s + QString::fromUtf16(c.text));
    EXPECT_GT(titles.ChangeCount(), 0);
  }
  // Clearing a saved title's name is refused too.
  form.bbtnCancel->click();
  ASSERT_TRUE(titles.Locate(u"F_ID"_s, Variant(u"H2"_s)));
  titles.Edit();
  titles.FieldByName(u"F_NAME"_s)->SetAsString(QString());
  Answers.Answer(ID::OK);
  EXPECT_FALSE(form.Editor().SaveData());
  EXPECT_EQ(Answers.Texts().last(), u"有错误产生，请检查！职务名称不能为空!"_s);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_HEADSHIP"), u"3"_s);
  EXPECT_EQ(Value("SELECT F_NAME FROM T_HEADSHIP WHERE F_ID = 'H2'"), u"经理"_s);
  // A number deleted in the same save may be given again.
  form.bbtnCancel->click();
  ASSERT_TRUE(titles.Locate(u"F_ID"_s, Variant(u"H2"_s)));
  form.bbtnDelete->click();
  form.bbtnAdd->click();
  titles.FieldByName(u"F_ID"_s)->SetAsString(u"H2"_s);
  titles.FieldByName(u"F_NAME"_s)->SetAsString(u"店长"_s);
  EXPECT_TRUE(form.Editor().SaveData()) << Answers.Texts().join(u'\n').toStdString();
  EXPECT_EQ(Value("SELECT F_NAME FROM T_HEADSHIP WHERE F_ID = 'H2'"), u"店长"_s);
}
TEST_F(HeadShipTest, ANewTitleNeedsAFreeNumberAndAName) { ANewTitleNeedsAFreeNumberAndAName(); }
TEST_F(HeadShipOnPostgres, ANewTitleNeedsAFreeNumberAndAName) { ANewTitleNeedsAFreeNumberAndAName(); }

// Only the order is typed in the grid; it goes out with the window's save.
void HeadShipTest::TheGridTakesOnlyTheOrder() {
  Sql("UPDATE T_HEADSHIP SET F_TYPE = 0 WHERE F_ID = 'H1'");
  THeadShipBrowseForm form;
  TClientDataSet& titles = *form.Editor().DataSet();
  ASSERT_EQ(Ids(titles), (QStringList{u"H1"_s, u"H2"_s}));
  QAbstractItemModel* cells = form.grid->model();
  const int order = form.Model()->ColumnOf(u"F_ORDERINDEX"_s);
  ASSERT_GE(order, 0);
  ASSERT_GT(cells->columnCount(), 10);
  for (int c = 0; c < cells->columnCount(); ++c)
    EXPECT_EQ(bool(cells->flags(cells->index(1, c)) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)), c == order)
        << form.Model()->FieldAt(c)->FieldName().toStdString();
  const int name = form.Model()->ColumnOf(u"F_NAME"_s);
  EXPECT_FALSE(cells->setData(cells->index(1, name), u"改名"_s));
  EXPECT_FALSE(cells->setData(cells->index(1, form.Model()->ColumnOf(u"F_ISQUEUE"_s)), u"√"_s));
  EXPECT_EQ(titles.ChangeCount(), 0);

  // H2's order typed as 1 in its cell: it moves first, and the save sends it.
  form.show();
  const QModelIndex cell = cells->index(1, order);
  form.grid->setCurrentIndex(cell);
  form.grid->edit(cell);
  auto* editor = form.grid->viewport()->findChild<QLineEdit*>();
  ASSERT_TRUE(editor);
  editor->selectAll();
  editor->setText(u"1"_s);
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Ids(titles), (QStringList{u"H2"_s, u"H1"_s}));
  EXPECT_EQ(cells->index(0, name).data().toString(), Value("SELECT F_NAME FROM T_HEADSHIP WHERE F_ID = 'H2'"));
  form.bbtnSave->click();
  EXPECT_TRUE(Answers.Texts().isEmpty()) << Answers.Texts().join(u'|').toStdString();
  EXPECT_EQ(titles.ChangeCount(), 0);
  EXPECT_EQ(Value("SELECT F_ID || ':' || F_ORDERINDEX FROM T_HEADSHIP WHERE F_TYPE = 0 ORDER BY F_ORDERINDEX"),
            u"H2:1"_s);
  EXPECT_EQ(Value("SELECT F_ORDERINDEX FROM T_HEADSHIP WHERE F_ID = 'H1'"), u"3"_s);
  // The boxes above the grid still write the other fields.
  form.edtName->setText(u"领班"_s);
  emit form.edtName->textEdited(u"领班"_s);
  EXPECT_EQ(titles.FieldByName(u"F_NAME"_s)->AsString(), u"领班"_s);
}
TEST_F(HeadShipTest, TheGridTakesOnlyTheOrder) { TheGridTakesOnlyTheOrder(); }
TEST_F(HeadShipOnPostgres, TheGridTakesOnlyTheOrder) { TheGridTakesOnlyTheOrder(); }

void HeadShipTest::TraitsAndSurcharges() {
  Sql("INSERT INTO T_HEADSHIPTRAIT (F_ID, F_NAME, F_VALUE) VALUES (1, '可做足疗', 1), (2, '可做推拿', 2)");
  {
    THeadShipTraiTForm traits;
    EXPECT_EQ(FModule.cdsHeadShipTrait()->RecordCount(), 2);
    EXPECT_TRUE(traits.bbtnAdd->isHidden());
    traits.edtRemark->setText(u"新手"_s);
    emit traits.edtRemark->textEdited(u"新手"_s);
    EXPECT_TRUE(traits.Editor().SaveData());
    EXPECT_EQ(Value("SELECT F_REMARK FROM T_HEADSHIPTRAIT WHERE F_ID = 1"), u"新手"_s);
    FModule.cdsHeadShipTrait()->Edit();
    FModule.cdsHeadShipTrait()->FieldByName(u"F_NAME"_s)->SetAsString(u"未存"_s);
  }
  // Closing dropped the unsaved change without a question.
  EXPECT_TRUE(Answers.Texts().isEmpty()) << Answers.Texts().join(u'|').toStdString();
  EXPECT_EQ(FModule.cdsHeadShipTrait()->ChangeCount(), 0);
  EXPECT_EQ(FModule.cdsHeadShipTrait()->FieldByName(u"F_NAME"_s)->AsString(), u"可做足疗"_s);

  // A surcharge row added with no shop chosen takes the current shop and a
  // server number at the save.
  Sql("DELETE FROM T_SHOP WHERE F_ID IN ('001', '002')");
  Sql("INSERT INTO T_SHOP (F_ID, F_NAME) VALUES ('001', '总店'), ('002', '二店')");
  FModule.cdsShop()->SetData(TPacketService(FFixture->Server().Database()).Query(u"SELECT * FROM T_SHOP ORDER BY F_ID"_s));
  Sql("INSERT INTO T_HEADSHIPPLUS (F_AUTOID, F_HEADSHIPID, F_GOODSID, F_SHOPID, F_TYPE) VALUES (5, 'H1', 'G1', '002', 1)");
  THeadShipPlusForm plus;
  EXPECT_EQ(plus.Editor().DataSet()->RecordCount(), 0);  // shop 001
  plus.cbbShop->setCurrentIndex(0);
  plus.bbtnAdd->click();
  TClientDataSet& rows = *plus.Editor().DataSet();
  EXPECT_EQ(rows.FieldByName(u"F_SHOPID"_s)->AsString(), u"001"_s);
  EXPECT_EQ(rows.FieldByName(u"F_AUTOID"_s)->AsInteger(), -10000);
  const int h1 = plus.cbbHeadShip->findData(u"H1"_s);
  ASSERT_GE(h1, 0);
  plus.cbbHeadShip->setCurrentIndex(h1);
  emit plus.cbbHeadShip->activated(h1);
  EXPECT_EQ(rows.FieldByName(u"F_HEADSHIPNAME"_s)->AsString(), u"技师"_s);
  rows.FieldByName(u"F_GOODSID"_s)->SetAsString(u"G2"_s);
  EXPECT_TRUE(plus.Editor().SaveData());
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_HEADSHIPPLUS WHERE F_SHOPID = '001' AND F_HEADSHIPID = 'H1' AND F_TYPE = 1 "
                  "AND F_AUTOID > 0"),
            u"1"_s);
  EXPECT_FALSE(plus.Editor().SaveData());  // nothing to send: silent
  EXPECT_TRUE(Answers.Texts().isEmpty());
}
TEST_F(HeadShipTest, TraitsAndSurcharges) { TraitsAndSurcharges(); }
TEST_F(HeadShipOnPostgres, TraitsAndSurcharges) { TraitsAndSurcharges(); }

// Enter moves on from the grid of the titles, the traits and the surcharges.
TEST_F(HeadShipTest, EnterMovesOnFromTheGrids) {
  ExpectEnterMovesOnFromEachGrid<TGridEditorForm>({
      {"titles", [] { return std::make_unique<THeadShipBrowseForm>(); }},
      {"traits", [] { return std::make_unique<THeadShipTraiTForm>(); }},
      {"surcharges", [] { return std::make_unique<THeadShipPlusForm>(); }},
  });
}

class MinisterHeadShipTest : public HeadShipTest {
 protected:
  void SetUp() override {
    HeadShipTest::SetUp();
    Sql("DELETE FROM T_MINISTERHEADSHIP");
    Sql("UPDATE T_HEADSHIP SET F_TYPE = 0 WHERE F_ID = 'H1'");
    Sql("INSERT INTO T_HEADSHIP (F_ID, F_NAME, F_TYPE, F_ORDERINDEX) VALUES ('H3', '足浴师', 0, 8)");
    Sql("INSERT INTO T_MINISTERHEADSHIP (F_AUTOID, F_MINISTERHEADSHIPID, F_HEADSHIPID, F_SHOPID) VALUES "
        "(801, 'M1', 'H2', '001'), (802, 'M1', 'H1', '002')");
    Sql("DELETE FROM T_SHOP WHERE F_ID IN ('001', '002')");
    Sql("INSERT INTO T_SHOP (F_ID, F_NAME) VALUES ('001', '总店'), ('002', '二店')");
    FModule.cdsShop()->SetData(TPacketService(FFixture->Server().Database()).Query(u"SELECT * FROM T_SHOP ORDER BY F_ID"_s));
    ReloadSharedHeadShips();
  }
  static QStringList Items(QListWidget* l) {
    QStringList out;
    for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
    return out;
  }
  // Walked on SQLite and on PostgreSQL.
  void ListMappingPerShopAndTheDialog();
};

using MinisterHeadShipOnPostgres = ShopServerOnPostgres<MinisterHeadShipTest>;

void MinisterHeadShipTest::ListMappingPerShopAndTheDialog() {
  TMinisterHeadShipBrowseForm list;
  EXPECT_EQ(list.windowTitle(), u"推荐职务管理"_s);
  ASSERT_EQ(list.Titles().RecordCount(), 1);
  EXPECT_EQ(list.Titles().FieldByName(u"F_MAPPEDNAMES"_s)->AsString(), u"经理"_s);  // shop 001 only
  EXPECT_EQ(list.lblCount->text(), u"合计:1"_s);

  TMinisterHeadShipBrowseEdiTForm dialog;
  EXPECT_EQ(dialog.windowTitle(), u"推荐职务编辑"_s);
  // A new title: the staff titles not mapped in shop 001; > and < wait for a free id.
  EXPECT_EQ(Items(dialog.lstLeft), (QStringList{u"技师"_s, u"足浴师"_s}));
  EXPECT_EQ(dialog.Title().FieldByName(u"F_ORDERINDEX"_s)->AsInteger(), 999);
  EXPECT_FALSE(dialog.btnRight->isEnabled());
  // An id of a staff title is refused once, as Enter leaves it, and the id
  // keeps the focus; one of a recommending title opens it.
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  dialog.edtID->setFocus();
  QTest::keyClicks(dialog.edtID, u"H1"_s);
  Answers.Answer(ID::OK);
  QTest::keyClick(dialog.edtID, Qt::Key_Return);
  EXPECT_EQ(Answers.Texts(), QStringList{u"推荐编号和员工职务编号重复"_s});
  EXPECT_TRUE(dialog.edtID->hasFocus());
  dialog.edtID->setText(u"M1"_s);
  dialog.IdLeft();
  EXPECT_EQ(dialog.ID(), u"M1"_s);
  EXPECT_EQ(Items(dialog.lstRight), (QStringList{u"经理"_s}));
  EXPECT_TRUE(dialog.btnRight->isEnabled());
  EXPECT_TRUE(EnterMovesOnFrom(dialog.edtOrder));

  // Several moved at once; the shop cannot change while they are unsaved.
  dialog.lstLeft->selectAll();
  dialog.MoveRight();
  EXPECT_EQ(Items(dialog.lstLeft), QStringList());
  EXPECT_EQ(Items(dialog.lstRight).size(), 3);
  EXPECT_TRUE(dialog.edtShop->isVisibleTo(&dialog));
  EXPECT_FALSE(dialog.cbbShop->isVisibleTo(&dialog));
  dialog.ChooseShop(u"002"_s);
  EXPECT_EQ(dialog.cbbShop->currentData().toString(), u"001"_s);
  // Back before the save, the title is mappable again.
  dialog.lstRight->clearSelection();
  dialog.lstRight->item(0)->setSelected(true);  // 经理, saved before
  dialog.MoveLeft();
  EXPECT_EQ(Items(dialog.lstLeft), (QStringList{u"经理"_s}));
  int refreshed = 0;
  dialog.Saved = [&] { ++refreshed; };
  dialog.Save();
  EXPECT_EQ(refreshed, 1);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_MINISTERHEADSHIP WHERE F_MINISTERHEADSHIPID = 'M1' AND F_SHOPID = '001' "
                  "AND F_AUTOID > 0 AND F_HEADSHIPID IN ('H1', 'H3')"),
            u"2"_s);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_MINISTERHEADSHIP WHERE F_HEADSHIPID = 'H2'"), u"0"_s);
  EXPECT_FALSE(dialog.edtShop->isVisibleTo(&dialog));
  // Nothing changed: no call, nothing shown.
  EXPECT_EQ(dialog.Title().ChangeCount() * 10 + dialog.Mapping().ChangeCount(), 0);
  const int shown = Answers.Texts().size();
  dialog.Save();
  EXPECT_EQ(refreshed, 1);
  EXPECT_EQ(Answers.Texts().size(), shown);
  // Another shop shows its own mapping.
  dialog.ChooseShop(u"002"_s);
  EXPECT_EQ(Items(dialog.lstRight), (QStringList{u"技师"_s}));
  EXPECT_EQ(Items(dialog.lstLeft), (QStringList{u"经理"_s, u"足浴师"_s}));

  // A new title saved: the next is a fresh one; one staff title per shop.
  TMinisterHeadShipBrowseEdiTForm other;
  other.edtID->setText(u"M2"_s);
  emit other.edtID->textEdited(u"M2"_s);
  other.IdLeft();
  EXPECT_TRUE(other.btnRight->isEnabled());
  other.edtName->setText(u"推荐乙"_s);
  emit other.edtName->textEdited(u"推荐乙"_s);
  other.lstLeft->selectAll();  // 经理, free in 001
  other.MoveRight();
  other.Save();
  EXPECT_EQ(Value("SELECT F_NAME || F_TYPE FROM T_HEADSHIP WHERE F_ID = 'M2'"), u"推荐乙1"_s);
  EXPECT_EQ(other.ID(), QString());
  EXPECT_EQ(other.edtID->text(), QString());
  EXPECT_EQ(HeadShipName(u"M2"_s), u"推荐乙"_s);  // the shared table at once
  // A mapping another workstation made meanwhile is refused whole.
  Sql("INSERT INTO T_MINISTERHEADSHIP (F_AUTOID, F_MINISTERHEADSHIPID, F_HEADSHIPID, F_SHOPID) VALUES (900, 'M2', 'H1', '002')");
  TMinisterHeadShipBrowseEdiTForm late;
  late.SetID(u"M1"_s);
  late.ChooseShop(u"002"_s);
  late.lstLeft->clearSelection();
  late.MoveLeft();
  Sql("DELETE FROM T_MINISTERHEADSHIP WHERE F_AUTOID = 900");
  Sql("INSERT INTO T_MINISTERHEADSHIP (F_AUTOID, F_MINISTERHEADSHIPID, F_HEADSHIPID, F_SHOPID) VALUES (901, 'M2', 'H3', '002')");
  late.lstLeft->selectAll();
  late.MoveRight();  // 经理 and 足浴师, the second taken meanwhile
  Answers.Answer(ID::OK);
  late.Save();
  EXPECT_TRUE(Answers.Texts().last().startsWith(u"保存失败请检查! 编号是否重复 "_s)) << Answers.Texts().last().toStdString();
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_MINISTERHEADSHIP WHERE F_MINISTERHEADSHIPID = 'M1' AND F_SHOPID = '002'"), u"1"_s);

  // Delete asks, then the title goes with its mapping.
  list.LoadData();
  ASSERT_TRUE(list.Titles().Locate(u"F_ID"_s, Variant(u"M2"_s)));
  Answers.Answer(ID::YES);
  list.DeleteRecord();
  EXPECT_TRUE(Answers.Texts().last().startsWith(u"您真的要删除[推荐乙]"_s));
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_MINISTERHEADSHIP WHERE F_MINISTERHEADSHIPID = 'M2'"), u"0"_s);
  EXPECT_EQ(list.Titles().RecordCount(), 1);
}
TEST_F(MinisterHeadShipTest, ListMappingPerShopAndTheDialog) { ListMappingPerShopAndTheDialog(); }
TEST_F(MinisterHeadShipOnPostgres, ListMappingPerShopAndTheDialog) { ListMappingPerShopAndTheDialog(); }
