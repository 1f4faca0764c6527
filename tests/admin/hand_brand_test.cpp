// Hand tags, their types and the lockers against the in-process server: the
// continuous entry's numbering, the duplicates refused by the editor and by
// the server, and the locker search.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "admin/hand_brand_forms.h"
#include "admin/hand_brand_setup.h"
#include "devices/lockers/cabinet_lock.h"
#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/hand_brand_rule_client.h"
#include "proxies/frontdesk/hand_brand_type_rule_client.h"
#include "proxies/members/shop_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "tests/admin/admin_fixture.h"
#include "tests/support/app_server_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/typing.h"
#include "tests/support/window_fit.h"
#include "tests/support/window_keys.h"

namespace {

// Exercises the hand tag list and editor, the tag types and the locker registration against the
// in-process server, comparing what the forms show with what SQL finds stored. SetUp leaves one
// tag and one worker card to collide with, and loads the shared lists the forms read. Most
// scenarios are member methods run by two TEST_F bodies, one per database; the numbering rules and
// the grid layout run on the default fixture only. Rows inserted by SQL reach a shared list only
// after it is loaded again, so scenarios insert, reload and then open a form.
class HandBrandTest : public TAdminTest {
 protected:
  void SetUp() override {
    TAdminTest::SetUp();
    // Set anew for each test, because one scenario replaces the rights to see the shop box without
    // right 23.
    UserPopedom = Rights({23, 253, 6, 11});
    // The counters are dropped so that the first tag and the first type saved get number 000001.
    // The one tag left owns both a card and a locker card, which the duplicate checks run into.
    Sql(QStringLiteral("DELETE FROM T_HANDBRAND; DELETE FROM T_HANDBRANDTYPE; DELETE FROM T_CABINET; "
                       "DELETE FROM T_AUTOID WHERE F_COUNTER IN ('117', '90'); "
                       "INSERT INTO T_HANDBRAND (F_ID, F_SHOWID, F_SHOPID, F_STATE, F_CARDID, F_CABINETLOCKCARDID) "
                       "VALUES ('001-H1', '001', '001', '空闲', '1234567890', '000000000000000A')"));
    // Loaded after the insert, since the duplicate checks look in this list and would otherwise
    // miss tag 001.
    CdsDSSM->cdsHandBrand()->SetData(THandBrandRuleClient().GetByShopIDForSearch(QStringLiteral("001")));
    // The worker list is built by hand with the two columns needed: a card that belongs to W07
    // must be refused for a tag as well.
    CdsDSSM->cdsWorkerNameList()->FieldDefs().Clear();
    CdsDSSM->cdsWorkerNameList()->AddField(QStringLiteral("F_ID"), ftString, 10);
    CdsDSSM->cdsWorkerNameList()->AddField(QStringLiteral("F_CARDID"), ftString, 20);
    CdsDSSM->cdsWorkerNameList()->CreateDataSet();
    CdsDSSM->cdsWorkerNameList()->AppendRecord({Variant(QStringLiteral("W07")), Variant(QStringLiteral("5555555555"))});
  }
  // Shops 001 and 002 in the shared list; the shop check-combo then holds both.
  static void TwoShops() {
    // The shop is inserted only when its id is absent, so calling this with a shop already there
    // neither fails nor doubles it. Both places of %1 in the statement take the id.
    for (const auto& [id, name] : {std::pair{"001", "总店"}, std::pair{"002", "二店"}})
      Sql(QStringLiteral("INSERT INTO T_SHOP (F_ID, F_NAME, F_CANVIP, F_CANREBATE) SELECT '%1', '%2', 1, 1 WHERE NOT EXISTS "
                         "(SELECT 1 FROM T_SHOP WHERE F_ID = '%1')")
              .arg(QLatin1String(id), QString::fromUtf8(name)));
    CdsDSSM->cdsShop()->SetData(TShopRuleClient().GetAll(true));
  }
  // Ticks one shop on top of those already ticked; it clears none. A shop id that is not in the
  // list changes nothing.
  static void Check(TCheckComboBox* aShops, const QString& aShop) {
    for (int i = 0; i < aShops->ItemCount(); ++i)
      if (aShops->ShortDescription(i) == aShop) aShops->SetChecked(i, true);
  }
  // The stored day of a locker's registration.
  static QString Day(const char* aLocker) {
    // Formatted down to the day, so a stored time such as 09:30 does not enter the comparison.
    return ReadMomentOf(FFixture->Server().Database(),
                        QStringLiteral("SELECT F_DATE FROM T_CABINET WHERE F_ID = '%1'").arg(QLatin1String(aLocker)),
                        QStringLiteral("yyyy-mm-dd"));
  }
  TDialogAnswerer FAnswerer;
 protected:
  // Walked on SQLite and on PostgreSQL.
  void DuplicatesAreRefusedByTheEditorAndByTheServer();
  void ContinuousEntryWithTheLockerCard();
  void QueryShopIsPickedFromTheShops();
  void TagsShowTheirShopAndTypeByName();
  void TypesAreNumberedByShop();
  void TypesAndLockersListTheCheckedShops();
  void LockerTakesTheMemberOfTheCard();
  void LockerNumberTakesTheKeysAfterRegisterAndSave();
  void LockerDateIsPickedShownAndSaved();
  void LockerSearchQuotesTheTypedText();
};
using HandBrandOnPostgres = AdminOnPostgres<HandBrandTest>;

TEST_F(HandBrandTest, ContinuousNumberingRules) {
  // An empty next number marks a saved number that is not numeric, and the loop derives the
  // expected flag from it.
  const struct {
    const char* saved;
    bool skipFour;
    // With fours skipped, 039 leads to 050 because each number from 040 to 049 contains a 4, and
    // 013 leads to 015. Padding is kept (008 to 009), none is invented (7 to 8), and the width
    // grows when it must (99 to 100).
    const char* next;
  } cases[] = {{"008", true, "009"}, {"009", true, "010"}, {"013", true, "015"}, {"039", true, "050"},
               {"013", false, "014"}, {"99", false, "100"}, {"A12", false, ""}, {"7", true, "8"}};
  for (const auto& c : cases) {
    // Starts as true, so the false expected for A12 can only come from the call.
    bool numeric = true;
    EXPECT_EQ(NextHandBrandNumber(QString::fromLatin1(c.saved), c.skipFour, &numeric), QString::fromLatin1(c.next))
        << c.saved;
    EXPECT_EQ(numeric, *c.next != 0) << c.saved;
  }
}

void HandBrandTest::DuplicatesAreRefusedByTheEditorAndByTheServer() {
  TClientDataSet* tags = CdsDSSM->cdsHandBrand();
  // The last argument is the id of the tag being edited. Without one, number 001 is taken and the
  // text names the card of its owner; with 001-H1 the tag does not collide with itself.
  EXPECT_TRUE(HandBrandNumberRefusal(tags, QStringLiteral("001"), QString()).contains(QStringLiteral("1234567890")));
  EXPECT_TRUE(HandBrandNumberRefusal(tags, QStringLiteral("001"), QStringLiteral("001-H1")).isEmpty());  // itself
  EXPECT_TRUE(HandBrandCardRefusal(tags, CdsDSSM->cdsWorkerNameList(), QStringLiteral("1234567890"), QString())
                  .contains(QStringLiteral(u"对应的手牌号为:001")));
  // The card is looked for among the workers too, and the refusal then names the worker's number
  // instead of a tag.
  EXPECT_EQ(HandBrandCardRefusal(tags, CdsDSSM->cdsWorkerNameList(), QStringLiteral("5555555555"), QString()),
            QStringLiteral(u"卡号:5555555555已经被员工占用！工号为:W07"));
  EXPECT_EQ(LockerCardRefusal(tags, QStringLiteral("000000000000000A"), QString()), QStringLiteral(u"锁柜号码已经被手牌【001】使用"));
  // Two workstations save one number: the server refuses the second.
  for (const char* id : {"001-X1", "001-X2"}) {
    // Each pass uses a dataset of its own and never consults the shared list, so the second tag
    // can only be refused by the server.
    TClientDataSet tag;
    tag.SetData(THandBrandRuleClient().GetByID(QString()));
    tag.Append();
    tag.FieldByName(QStringLiteral("F_ID"))->SetAsString(QString::fromLatin1(id));
    tag.FieldByName(QStringLiteral("F_SHOWID"))->SetAsString(QStringLiteral("077"));
    tag.FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(QStringLiteral("001"));
    tag.FieldByName(QStringLiteral("F_STATE"))->SetAsString(QStringLiteral(u"空闲"));
    tag.Post();
    int errors = 0;
    QString message;
    // A refusal comes back as an error count and a message: 0 for 001-X1, 1 for 001-X2 with the
    // same F_SHOWID.
    THandBrandRuleClient().Save(tag.Delta(), errors, message);
    EXPECT_EQ(errors, QString::fromLatin1(id) == QStringLiteral("001-X1") ? 0 : 1) << id;
    if (errors) { EXPECT_EQ(message, QStringLiteral(u"手牌号[077]已经存在!")); }
  }
  // The refused row must not have been stored beside the first.
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_HANDBRAND WHERE F_SHOWID = '077'")), QStringLiteral("1"));
}
TEST_F(HandBrandTest, DuplicatesAreRefusedByTheEditorAndByTheServer) { DuplicatesAreRefusedByTheEditorAndByTheServer(); }
TEST_F(HandBrandOnPostgres, DuplicatesAreRefusedByTheEditorAndByTheServer) { DuplicatesAreRefusedByTheEditorAndByTheServer(); }

void HandBrandTest::ContinuousEntryWithTheLockerCard() {
  // The lock source is global and is put back on the last line. This method checks with EXPECT
  // only; an ASSERT that failed would return early and leave the simulated lock in place for later
  // tests.
  TCabinetLockSource previous = SetCabinetLockSource([] { return SimulatedCabinetLock(); });
  SimulatedCabinetLock()->Reset();
  THandBrandEditForm editor;
  editor.SetID(QString());
  editor.chkContinuous->setChecked(true);
  editor.chkSkipFour->setChecked(true);
  TypeText(editor.edtShowID, QStringLiteral("013"));
  // A card of 9 characters is refused.
  TypeText(editor.edtCardID, QStringLiteral("123456789"));
  // The length check stops the save, so 013 stays in the editor and is saved further down once the
  // card has ten characters.
  FAnswerer.Answer(ID::OK);
  EXPECT_FALSE(editor.SaveTag());
  EXPECT_EQ(FAnswerer.Last().text, HandBrandCardLengthText);
  TypeText(editor.edtCardID, QStringLiteral("2222222222"));
  // The card must lie on the simulated lock before the read, as the read takes what is there at
  // that moment.
  SimulatedCabinetLock()->PutCard(QStringLiteral("000000000000000B"));
  editor.ReadLockerCard();
  EXPECT_EQ(editor.edtLockerCard->text(), QStringLiteral("000000000000000B"));
  // In continuous entry one successful save also prepares the next tag, so the boxes below already
  // belong to the new one.
  EXPECT_TRUE(editor.SaveTag());
  // The next tag: number 015 (no 4), the type and state kept, no card.
  EXPECT_EQ(editor.edtShowID->text(), QStringLiteral("015"));
  EXPECT_TRUE(editor.edtCardID->text().isEmpty());
  EXPECT_TRUE(editor.edtLockerCard->text().isEmpty());
  // One tag saved so far. The list of added numbers ends each with a comma, hence "013,".
  EXPECT_EQ(editor.lblCount->text(), QStringLiteral("1"));
  EXPECT_TRUE(editor.lblAdded->text().endsWith(QStringLiteral("013,")));
  // The id is the shop, a dash and a six-digit counter, the first one since SetUp removed the
  // counter. Both cards belong to the saved tag even though the boxes are empty again.
  EXPECT_EQ(One(QStringLiteral("SELECT F_ID || '/' || F_CARDID || '/' || F_CABINETLOCKCARDID FROM T_HANDBRAND WHERE "
                               "F_SHOWID = '013'")),
            QStringLiteral("001-000001/2222222222/000000000000000B"));
  // A locker card another tag has is refused; "清除" clears one read.
  SimulatedCabinetLock()->PutCard(QStringLiteral("000000000000000A"));
  FAnswerer.Answer(ID::OK);
  // Card A is the locker card of tag 001 from SetUp. It is refused at the read, before any save,
  // and does not stay in the box.
  editor.ReadLockerCard();
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"锁柜号码已经被手牌【001】使用"));
  EXPECT_TRUE(editor.edtLockerCard->text().isEmpty());
  SimulatedCabinetLock()->PutCard(QStringLiteral("000000000000000C"));
  editor.ReadLockerCard();
  EXPECT_EQ(editor.edtLockerCard->text(), QStringLiteral("000000000000000C"));
  editor.ClearLockerCard();
  editor.gbEdit->ShowRow();
  EXPECT_TRUE(editor.edtLockerCard->text().isEmpty());
  editor.resize(520, 420);
  EXPECT_TRUE(FitProblems(&editor, false).isEmpty()) << FitProblems(&editor, false).join(u'\n').toStdString();
  EXPECT_FALSE(SaveScreenshot(&editor, QStringLiteral(u"手牌编辑")).isEmpty());
  // Gives back the source found at the start.
  SetCabinetLockSource(previous);
}
TEST_F(HandBrandTest, ContinuousEntryWithTheLockerCard) { ContinuousEntryWithTheLockerCard(); }
TEST_F(HandBrandOnPostgres, ContinuousEntryWithTheLockerCard) { ContinuousEntryWithTheLockerCard(); }

// The query shop is picked from the shop list (id and name), the
// workstation's at first; the list follows it on 刷新(&F). The editors'
// 店号 lists the shops too.
void HandBrandTest::QueryShopIsPickedFromTheShops() {
  TwoShops();
  // Shop 002 gets two tags while 001 has one, so the footer tells the lists apart: 1, then 2. A
  // total of 3 would mean the shops were added together.
  Sql(QStringLiteral("INSERT INTO T_HANDBRAND (F_ID, F_SHOWID, F_SHOPID, F_STATE) VALUES "
                     "('002-H1', '201', '002', '空闲'), ('002-H2', '202', '002', '空闲')"));
  THandBrandForm list;
  EXPECT_FALSE(list.cbbShop->isEditable());
  EXPECT_EQ(list.cbbShop->currentText(), QStringLiteral(u"001 总店"));
  EXPECT_EQ(list.lblFooter->text(), QStringLiteral(u"合计:1"));
  // The shop is found by the id held as item data, as the visible text also carries the name. The
  // list is loaded by the button that follows.
  list.cbbShop->setCurrentIndex(list.cbbShop->findData(QStringLiteral("002")));
  list.bbtnRefresh->click();
  EXPECT_EQ(list.lblFooter->text(), QStringLiteral(u"合计:2"));
  // The model shows the shop's name in a column whose field holds the id.
  EXPECT_EQ(list.Model()->index(0, list.Model()->ColumnOf(QStringLiteral("F_SHOPID"))).data().toString(),
            QStringLiteral(u"二店"));
  // A tag's and a tag type's 店号 are picked from the shops as well.
  THandBrandEditForm editor;
  editor.SetID(QStringLiteral("001-H1"));
  THandBrandTypeEdiTForm types;
  // Both forms name their shop box cbbShop, so one loop covers the two. The null check is an
  // ASSERT because the lines after it use the pointer.
  for (QComboBox* shop : {editor.gbEdit->findChild<QComboBox*>(QStringLiteral("cbbShop")),
                          types.gbEdit->findChild<QComboBox*>(QStringLiteral("cbbShop"))}) {
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(shop->isEditable());
    EXPECT_GE(shop->findData(QStringLiteral("002")), 0);
  }
  EXPECT_EQ(editor.gbEdit->findChild<QComboBox*>(QStringLiteral("cbbShop"))->currentText(), QStringLiteral("001"));
  // Without right 23 the box stays on the workstation's shop.
  UserPopedom = Rights({253});
  THandBrandForm own;
  EXPECT_FALSE(own.cbbShop->isEnabled());
  EXPECT_EQ(own.cbbShop->currentData().toString(), QStringLiteral("001"));
}
TEST_F(HandBrandTest, QueryShopIsPickedFromTheShops) { QueryShopIsPickedFromTheShops(); }
TEST_F(HandBrandOnPostgres, QueryShopIsPickedFromTheShops) { QueryShopIsPickedFromTheShops(); }

// The list names each tag's shop and type and counts its tags; the editor
// offers the types by name and stores the chosen type's id.
void HandBrandTest::TagsShowTheirShopAndTypeByName() {
  TwoShops();
  Sql(QStringLiteral("INSERT INTO T_HANDBRANDTYPE (F_ID, F_NAME, F_MONEY, F_SHOPID) VALUES "
                     "('001-000001', '成人', 30, '001'), ('001-000002', '儿童', 10, '001'); "
                     "UPDATE T_HANDBRAND SET F_HANDBRANDTYPEID = '001-000002' WHERE F_ID = '001-H1'"));
  // The types came in by SQL, so the shared type list is fetched again before the form that shows
  // their names is created.
  CdsDSSM->cdsHandBrandType()->Close();
  CdsDSSM->cdsHandBrandType()->SetData(THandBrandTypeRuleClient().GetByShopID(QStringLiteral("001")));
  THandBrandForm list;
  // Reads row 0 at the time of each call, so the same helper sees the type before and after the
  // edit. There is one tag in the list, so row 0 is 001-H1.
  auto cell = [&](const QString& aField) {
    return list.Model()->index(0, list.Model()->ColumnOf(aField)).data().toString();
  };
  EXPECT_EQ(cell(QStringLiteral("F_SHOPID")), QStringLiteral(u"总店"));
  EXPECT_EQ(cell(QStringLiteral("F_HANDBRANDTYPENAME")), QStringLiteral(u"儿童"));
  EXPECT_EQ(list.Model()->headerData(list.Model()->ColumnOf(QStringLiteral("F_HANDBRANDTYPENAME")), Qt::Horizontal)
                .toString(),
            QStringLiteral(u"手牌类型"));
  EXPECT_EQ(list.lblFooter->text(), QStringLiteral(u"合计:1"));
  // Proves that the callback ran. Without it, a button that opened no editor would skip the checks
  // inside unnoticed.
  bool edited = false;
  // Stands in for the user at the editor: it gets the prepared form, picks a type and saves. The
  // ASSERT inside leaves only the lambda, and edited then stays false, which fails the test
  // outside.
  list.RunEditor = [&](THandBrandEditForm& aEditor) {
    auto* type = aEditor.gbEdit->findChild<QComboBox*>(QStringLiteral("cbbType"));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->currentText(), QStringLiteral(u"儿童"));
    const int adult = type->findText(QStringLiteral(u"成人"));
    type->setCurrentIndex(adult);
    // Setting the index from code does not emit activated in Qt, only a user's choice does, so the
    // signal is sent by hand.
    emit type->activated(adult);
    EXPECT_TRUE(aEditor.SaveTag());
    edited = true;
  };
  list.bbtnEdit->click();
  EXPECT_TRUE(edited);
  // The combo box offers names, but the row must hold the id: 001-000001 and not the text.
  EXPECT_EQ(One(QStringLiteral("SELECT F_HANDBRANDTYPEID FROM T_HANDBRAND WHERE F_ID = '001-H1'")),
            QStringLiteral("001-000001"));
  // The list shows the new type without a click on refresh.
  EXPECT_EQ(cell(QStringLiteral("F_HANDBRANDTYPENAME")), QStringLiteral(u"成人"));
}
TEST_F(HandBrandTest, TagsShowTheirShopAndTypeByName) { TagsShowTheirShopAndTypeByName(); }
TEST_F(HandBrandOnPostgres, TagsShowTheirShopAndTypeByName) { TagsShowTheirShopAndTypeByName(); }

void HandBrandTest::TypesAreNumberedByShop() {
  THandBrandTypeEdiTForm types;
  // Both types are added before the single save, so one save has to number two new rows.
  for (const char* name : {"成人", "儿童"}) {
    types.bbtnAdd->click();
    types.Editor().DataSet()->FieldByName(QStringLiteral("F_NAME"))->SetAsString(QString::fromUtf8(name));
  }
  // The numbers follow the order of entry under the shop's prefix, and each row keeps its own
  // name.
  types.bbtnSave->click();
  EXPECT_EQ(Joined(QStringLiteral("SELECT F_ID FROM T_HANDBRANDTYPE ORDER BY F_ID")),
            QStringLiteral("001-000001 001-000002"));
  EXPECT_EQ(One(QStringLiteral("SELECT count(DISTINCT F_NAME) FROM T_HANDBRANDTYPE")), QStringLiteral("2"));
  // Enter moves on from the grid too.
  types.show();
  // The window is shown first, as focus moves only within a visible window.
  EXPECT_TRUE(EnterMovesOnFrom(types.grid));
}
TEST_F(HandBrandTest, TypesAreNumberedByShop) { TypesAreNumberedByShop(); }
TEST_F(HandBrandOnPostgres, TypesAreNumberedByShop) { TypesAreNumberedByShop(); }

void HandBrandTest::TypesAndLockersListTheCheckedShops() {
  TwoShops();
  // One type and one locker for each shop, so the record count equals the number of shops ticked.
  Sql(QStringLiteral("INSERT INTO T_HANDBRANDTYPE (F_ID, F_NAME, F_MONEY, F_SHOPID) VALUES "
                     "('001-000001', '成人', 0, '001'), ('002-000001', '儿童', 0, '002'); "
                     "INSERT INTO T_CABINET (F_ID, F_SHOPID, F_DATE) VALUES ('A1', '001', '2026-12-01'), "
                     "('B1', '002', '2026-12-01')"));
  THandBrandTypeEdiTForm types;
  EXPECT_EQ(types.Editor().DataSet()->RecordCount(), 1);  // the current shop's at first
  // Shop 002 is ticked in addition to the current one, therefore 2 records and not 1 after the
  // refresh.
  Check(types.clcbShop, QStringLiteral("002"));
  types.bbtnRefresh->click();
  EXPECT_EQ(types.Editor().DataSet()->RecordCount(), 2);
  TCabinetBrowseForm lockers;
  EXPECT_EQ(lockers.cdsCabinet()->RecordCount(), 1);
  // The search box shows its whole hint, and the window fits the screen.
  lockers.show();
  // Measured after show, when the layout has given the box its real width; the hint's width comes
  // from the box's own font.
  EXPECT_GE(lockers.edtSearch->width(),
            lockers.edtSearch->fontMetrics().horizontalAdvance(lockers.edtSearch->placeholderText()));
  EXPECT_TRUE(FitProblems(&lockers, false).isEmpty()) << FitProblems(&lockers, false).join(u'\n').toStdString();
  Check(lockers.clcbShop, QStringLiteral("002"));
  lockers.LoadData();
  EXPECT_EQ(lockers.cdsCabinet()->RecordCount(), 2);
}
TEST_F(HandBrandTest, TypesAndLockersListTheCheckedShops) { TypesAndLockersListTheCheckedShops(); }
TEST_F(HandBrandOnPostgres, TypesAndLockersListTheCheckedShops) { TypesAndLockersListTheCheckedShops(); }

void HandBrandTest::LockerTakesTheMemberOfTheCard() {
  // The member is deleted first, so the insert cannot meet a row with the same id.
  Sql(QStringLiteral("DELETE FROM T_CLIENT WHERE F_ID = 'M88'; "
                     "INSERT INTO T_CLIENT (F_ID, F_NAME, F_MOVETEL, F_TELEPHONE, F_SEX, F_SHOPID) "
                     "VALUES ('M88', '李梅', '13900000000', '0571-1', '女', '001')"));
  TCabinetBrowseForm lockers;
  lockers.Register();
  auto* card = lockers.gbEdit->findChild<QLineEdit*>(QStringLiteral("edtClientID"));
  // Blanks around the number must not prevent the match with M88.
  TypeText(card, QStringLiteral(" M88 "));
  // The argument is the widget that takes the focus next, and the result says whether the number
  // may be left. Null stands for no particular widget, so the lookup runs.
  EXPECT_TRUE(lockers.ClientIDLeft(nullptr));
  TClientDataSet* ds = lockers.cdsCabinet();
  // Four fields are joined into one comparison. The member's F_TELEPHONE arrives in the locker's
  // F_TELPHONE; the two spellings differ and both are needed.
  EXPECT_EQ(ds->FieldByName(QStringLiteral("F_NAME"))->AsString() + ds->FieldByName(QStringLiteral("F_MOVETEL"))->AsString() +
                ds->FieldByName(QStringLiteral("F_TELPHONE"))->AsString() + ds->FieldByName(QStringLiteral("F_SEX"))->AsString(),
            QStringLiteral(u"李梅139000000000571-1女"));
  EXPECT_EQ(lockers.gbEdit->findChild<QComboBox*>(QStringLiteral("cbbSex"))->currentText(), QStringLiteral(u"女"));
  // Leaving towards "关闭(&C)" looks nothing up; an unknown card is told.
  TypeText(card, QStringLiteral("NOPE"));
  // On the way to the close button even an unknown number lets the user go, and no dialog may have
  // appeared up to here.
  EXPECT_TRUE(lockers.ClientIDLeft(lockers.bbtnClosePanel));
  EXPECT_TRUE(FAnswerer.Texts().isEmpty());
  FAnswerer.Answer(ID::OK);
  // The same number now holds the user back with a message, and the member's data found before
  // stays in the row.
  EXPECT_FALSE(lockers.ClientIDLeft(nullptr));
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"卡号不存在！"));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("F_NAME"))->AsString(), QStringLiteral(u"李梅"));
}
TEST_F(HandBrandTest, LockerTakesTheMemberOfTheCard) { LockerTakesTheMemberOfTheCard(); }
TEST_F(HandBrandOnPostgres, LockerTakesTheMemberOfTheCard) { LockerTakesTheMemberOfTheCard(); }

// After "登记(&A)" and after each save the keys go into 物柜编号, so the
// next locker is typed straight in (and Enter does not press a button).
void HandBrandTest::LockerNumberTakesTheKeysAfterRegisterAndSave() {
  TCabinetBrowseForm lockers;
  lockers.show();
  // The focus checks need an active window; without one focusWidget would return null.
  QApplication::setActiveWindow(&lockers);
  lockers.bbtnAdd->click();
  // The second pass is the real check: after a save the focus must be back in the number box with
  // nobody moving it. ASSERT stops the test before keys go to a wrong or null widget.
  for (const QString& number : {QStringLiteral("G03"), QStringLiteral("G04")}) {
    ASSERT_EQ(QApplication::focusWidget(), lockers.edtID);
    QTest::keyClicks(QApplication::focusWidget(), number);
    // Enter may move the focus but must not save or close by itself; the save is called
    // separately.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(lockers.SaveRegistration());
  }
  EXPECT_EQ(Joined(QStringLiteral("SELECT F_ID FROM T_CABINET ORDER BY F_ID")),
            QStringLiteral("G03 G04"));
  // An empty number is asked for where it is typed.
  lockers.edtSearch->setFocus();
  FAnswerer.Answer(ID::OK);
  EXPECT_FALSE(lockers.SaveRegistration());
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"请输入储物柜编号！"));
  EXPECT_EQ(QApplication::focusWidget(), lockers.edtID);
}
TEST_F(HandBrandTest, LockerNumberTakesTheKeysAfterRegisterAndSave) { LockerNumberTakesTheKeysAfterRegisterAndSave(); }
TEST_F(HandBrandOnPostgres, LockerNumberTakesTheKeysAfterRegisterAndSave) { LockerNumberTakesTheKeysAfterRegisterAndSave(); }

// The grid keeps its layout in GridIni/CabinetBrowseForm.ini: a column
// made narrow is narrow again the next time the window opens.
TEST_F(HandBrandTest, LockerGridKeepsItsLayout) {
  const QString file = WexoAppFile(QStringLiteral("GridIni/CabinetBrowseForm.ini"));
  // A file left by an earlier run could supply the layout, so the test starts without one.
  QFile::remove(file);
  {
    // The block ends the form's life before the file is looked for, so the layout has to be
    // written by then.
    TCabinetBrowseForm lockers;
    lockers.grid->horizontalHeader()->resizeSection(1, 57);
  }
  EXPECT_TRUE(QFile::exists(file));
  TCabinetBrowseForm again;
  EXPECT_EQ(again.grid->horizontalHeader()->sectionSize(1), 57);
  // Removed again so that forms opened later do not start with the narrow column.
  QFile::remove(file);
}

// 存放日期: today on a new registration, the picked day saved, shown
// "yyyy-MM-dd" in the panel and the grid; closing the panel drops it.
void HandBrandTest::LockerDateIsPickedShownAndSaved() {
  // The stored moment has a time of day, which neither the panel nor the grid may show.
  Sql(QStringLiteral("INSERT INTO T_CABINET (F_ID, F_NAME, F_SHOPID, F_DATE) VALUES ('A1', '张三', '001', '2026-12-01 09:30:00')"));
  TCabinetBrowseForm lockers;
  TClientDataSet* ds = lockers.cdsCabinet();
  auto* day = lockers.gbEdit->findChild<QDateEdit*>(QStringLiteral("dtpDate"));
  ASSERT_TRUE(day);
  EXPECT_EQ(day->displayFormat(), QStringLiteral("yyyy-MM-dd"));
  EXPECT_EQ(day->date(), QDate(2026, 12, 1));
  // In this grid column 0 is the day and column 1 the locker number; the loop below relies on it.
  QAbstractItemModel* cells = lockers.grid->model();
  EXPECT_EQ(cells->headerData(0, Qt::Horizontal).toString(), QStringLiteral(u"存放日期"));
  EXPECT_EQ(cells->index(0, 0).data().toString(), QStringLiteral("2026-12-01"));

  lockers.Register();
  EXPECT_EQ(day->date(), TDateTime::Date().toQDate());
  // Enter goes on from the day to 手机, leaving the day as it was.
  lockers.show();
  EXPECT_TRUE(EnterMovesOnFrom(day));
  EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("edtMoveTel"));
  EXPECT_EQ(day->date(), TDateTime::Date().toQDate());
  lockers.hide();
  TypeInto(lockers.gbEdit, "edtID", QStringLiteral("D2"));
  // Picking a day writes to the row at once, which is checked before the save sends it on.
  day->setDate(QDate(2026, 11, 20));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("F_DATE"))->AsDateTime().toQDate(), QDate(2026, 11, 20));
  ASSERT_TRUE(lockers.SaveRegistration());
  EXPECT_EQ(Day("D2"), QStringLiteral("2026-11-20"));
  EXPECT_EQ(day->date(), TDateTime::Date().toQDate());  // the next one starts today again
  // After the save the panel already holds another new registration. Closing drops it, so the grid
  // shows A1 and D2 and no blank third row.
  lockers.ClosePanel();
  QStringList shown;
  for (int r = 0; r < cells->rowCount(); ++r)
    shown << cells->index(r, 1).data().toString() + u' ' + cells->index(r, 0).data().toString();
  EXPECT_EQ(shown, (QStringList{QStringLiteral("A1 2026-12-01"), QStringLiteral("D2 2026-11-20")}));

  // Changing a registration: the box shows its day; a day picked and then
  // dropped by "关闭(&C)" reaches neither the row nor the server.
  ASSERT_TRUE(ds->Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("A1"))));
  lockers.Change();
  EXPECT_EQ(day->date(), QDate(2026, 12, 1));
  day->setDate(QDate(2026, 12, 5));
  // The picked 5 December is already in the row being changed; closing must bring back 1 December
  // in the row and in the box.
  lockers.ClosePanel();
  EXPECT_EQ(ds->FieldByName(QStringLiteral("F_DATE"))->AsDateTime().toQDate(), QDate(2026, 12, 1));
  EXPECT_EQ(day->date(), QDate(2026, 12, 1));
  // The same steps once more, now ended by a save, and only then does the stored day move to 6
  // December. The name is read too, since saving a new day must leave it alone.
  lockers.Change();
  day->setDate(QDate(2026, 12, 6));
  ASSERT_TRUE(lockers.SaveRegistration());
  EXPECT_EQ(Day("A1"), QStringLiteral("2026-12-06"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_NAME FROM T_CABINET WHERE F_ID = 'A1'")), QStringLiteral(u"张三"));
}
TEST_F(HandBrandTest, LockerDateIsPickedShownAndSaved) { LockerDateIsPickedShownAndSaved(); }
TEST_F(HandBrandOnPostgres, LockerDateIsPickedShownAndSaved) { LockerDateIsPickedShownAndSaved(); }

void HandBrandTest::LockerSearchQuotesTheTypedText() {
  // The workstation works as the operator of its session.
  TAppServerFixture::NameTestOperator(LoginUserName);
  // The texts cross on purpose: A8 is one locker's number and another's name, and B'7 likewise.
  // The quotes are doubled for SQL, so the stored text has one.
  Sql(QStringLiteral("INSERT INTO T_CABINET (F_ID, F_CLIENTID, F_NAME, F_SHOPID, F_DATE) VALUES "
                     "('A8', 'C1', 'B''7', '001', '2026-12-01'), ('B''7', 'C2', '王', '001', '2026-12-01'), "
                     "('C3', 'C3', 'A8', '001', '2026-12-01')"));
  TCabinetBrowseForm lockers;
  EXPECT_EQ(lockers.cdsCabinet()->RecordCount(), 3);
  // Searches and then walks the dataset from its first row, returning the locker numbers. The
  // cursor is left at the end.
  auto found = [&](const QString& aText) {
    lockers.edtSearch->setText(aText);
    lockers.Search();
    QStringList ids;
    for (lockers.cdsCabinet()->First(); !lockers.cdsCabinet()->Eof(); lockers.cdsCabinet()->Next())
      ids << lockers.cdsCabinet()->FieldByName(QStringLiteral("F_ID"))->AsString();
    return ids;
  };
  // C3 has the name A8 but is not listed, so a name counts only when no locker number matches. 王
  // is no number and is therefore found by name.
  EXPECT_EQ(found(QStringLiteral("A8")), QStringList{QStringLiteral("A8")});  // the locker number first
  EXPECT_EQ(found(QStringLiteral("B'7")), QStringList{QStringLiteral("B'7")});  // a quote in the text
  EXPECT_EQ(found(QStringLiteral(u"王")), QStringList{QStringLiteral("B'7")});
  // Taken as one value, the text equals no number and no name, so nothing is listed instead of all
  // three lockers.
  EXPECT_EQ(found(QStringLiteral("x' OR '1'='1")), QStringList{});
  // An empty search lifts the filter and lists all three again.
  EXPECT_EQ(found(QString()).size(), 3);
  // Enter in the search box goes on to "查询(&L)", which searches and gives
  // the focus back.
  lockers.show();
  lockers.edtSearch->setText(QStringLiteral(u"王"));
  EXPECT_TRUE(EnterMovesOnFrom(lockers.edtSearch));
  // Work that Enter has queued must run before the focus and the result are read.
  QCoreApplication::processEvents();
  EXPECT_TRUE(lockers.edtSearch->hasFocus());
  ASSERT_EQ(lockers.cdsCabinet()->RecordCount(), 1);
  EXPECT_EQ(lockers.cdsCabinet()->FieldByName(QStringLiteral("F_ID"))->AsString(), QStringLiteral("B'7"));
  // Clears the search by the same path, so the registrations below do not begin under a filter.
  lockers.edtSearch->clear();
  lockers.Search();
  lockers.hide();
  // Two registrations in a row: the second starts with the defaults again.
  lockers.Register();
  lockers.cdsCabinet()->FieldByName(QStringLiteral("F_ID"))->SetAsString(QStringLiteral("D1"));
  // The save stores D1 and opens the next registration, so the two checks after it read the new
  // row's defaults and not those of D1.
  EXPECT_TRUE(lockers.SaveRegistration());
  EXPECT_EQ(lockers.cdsCabinet()->FieldByName(QStringLiteral("F_SEX"))->AsString(), QStringLiteral(u"男"));
  EXPECT_EQ(lockers.cdsCabinet()->FieldByName(QStringLiteral("F_USERNAME"))->AsString(), QStringLiteral("cashier"));
  lockers.ClosePanel();
  // Read from the table, because the dataset no longer stands on D1: the defaults must have been
  // stored with it, the operator and shop 001 included.
  EXPECT_EQ(One(QStringLiteral("SELECT F_SEX || F_USERNAME || F_SHOPID FROM T_CABINET WHERE F_ID = 'D1'")),
            QStringLiteral(u"男cashier001"));
}
TEST_F(HandBrandTest, LockerSearchQuotesTheTypedText) { LockerSearchQuotesTheTypedText(); }
TEST_F(HandBrandOnPostgres, LockerSearchQuotesTheTypedText) { LockerSearchQuotesTheTypedText(); }

}  // namespace
