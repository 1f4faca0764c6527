// Recharge promotions (the month arithmetic, the day's run against the
// server with its same-day guard and the shop's voucher types, the rule
// editor) and a member's important dates with their reminder count; the
// server roads on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>

#include "foundation/system_parameter.h"
#include "members/awoke_process.h"
#include "members/client_commemorate.h"
#include "members/client_promotion.h"
#include "members/forms/commemorate_form.h"
#include "members/forms/promotion_forms.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/shop_rule_client.h"
#include "tests/members/members_fixture.h"
#include "tests/support/window_fit.h"
#include "tests/support/window_keys.h"

namespace {

using namespace ClientPromotion;

// Checks the month rules with fixed dates and no database, then runs the promotion and
// important-date classes against rows that the fixture seeds relative to the current day. Most
// server tests are fixture methods called from two TEST_F lines, one for SQLite and one for
// PostgreSQL, so a new step in them has to hold on both. They read results back with SQL as well
// as through the client data sets, which separates what was stored from what a window holds. The
// key and fit tests open the forms on the plain fixture alone.
TEST(PromotionMonths, ReturnsAndVouchers) {
  // Ends 15 March 2024 with two returns: listed to the end of June.
  EXPECT_FALSE(ReturnsOver(QDate(2024, 3, 15), 2, QDate(2024, 6, 30)));
  // The pair pins the edge to a month's end: March plus two returns plus one more month gives
  // June, so 30 June is still listed and 1 July is the first day that is over.
  EXPECT_TRUE(ReturnsOver(QDate(2024, 3, 15), 2, QDate(2024, 7, 1)));
  // Calendar months count, not days. With count 3 and a recharge on 10 March, SameMonthStart
  // covers March to May, so 8 May is due and 8 June is not; NextMonthStart covers April to June. A
  // recharge on 31 January with count 1 is already over a day later, on 1 February.
  struct Case {
    const char16_t* timing;
    int count;
    QDate recharge, today;
    bool due;
  } cases[] = {
      {SameMonthStart, 3, {2024, 3, 10}, {2024, 3, 20}, true},  {SameMonthStart, 3, {2024, 3, 10}, {2024, 5, 8}, true},
      {SameMonthStart, 3, {2024, 3, 10}, {2024, 6, 8}, false},  {NextMonthStart, 3, {2024, 3, 10}, {2024, 3, 20}, false},
      {NextMonthStart, 3, {2024, 3, 10}, {2024, 4, 8}, true},   {NextMonthStart, 3, {2024, 3, 10}, {2024, 6, 8}, true},
      {NextMonthStart, 3, {2024, 3, 10}, {2024, 7, 8}, false},  {SameMonthStart, 1, {2024, 1, 31}, {2024, 1, 31}, true},
      {SameMonthStart, 1, {2024, 1, 31}, {2024, 2, 1}, false},
  };
  // The rows share one check, so both dates are printed to tell which row failed.
  for (const Case& c : cases)
    EXPECT_EQ(VoucherDue(QString::fromUtf16(c.timing), c.count, c.recharge, c.today), c.due)
        << c.recharge.toString().toStdString() << " " << c.today.toString().toStdString();
  // 2024 is a leap year, so a voucher issued on 8 February runs to the 29th.
  EXPECT_EQ(VoucherEndDate(QString::fromUtf16(IssueMonthOnly), QDate(2024, 2, 8)), QDate(2024, 2, 29));
  // A voucher without a limit still gets a real end date, ten years after the issue.
  EXPECT_EQ(VoucherEndDate(QString::fromUtf16(NoTimeLimit), QDate(2024, 2, 8)), QDate(2034, 2, 8));
}

// Seeds two rules and five recharges of which exactly one earns a voucher today, so a wrong filter
// shows up as a wrong count.
class Promotions : public MembersTest {
 protected:
  void SetUp() override {
    MembersTest::SetUp();
    const QDate today = QDate::currentDate();
    const QString day = today.toString(Q("yyyy-MM-dd"));
    // The keys are fixed, so leftovers are deleted before the inserts. MTP1 is reminded on today's
    // day of the month. MTP2 gets day % 28 + 1, which never equals today: the 5th gives 6, the
    // 28th gives 1, the 31st gives 4. MTS1 is the recharge that earns; MTS3 reverses MTS2 through
    // F_UNSUPPLEMENTID, MTS4 has another card type and MTS5 another shop.
    Sql(Q("DELETE FROM T_CLIENTPROMOTION; DELETE FROM T_TICKET WHERE F_ClientPromotionID LIKE 'MTP%';"
          "DELETE FROM T_SUPPLEMENT WHERE F_ID LIKE 'MTS%'; DELETE FROM T_TICKETTYPE WHERE F_ID LIKE 'MQ%';"
          "INSERT INTO T_TICKETTYPE (F_ID, F_NAME, F_MONEY, F_ShopID) VALUES ('MQ1', '返券', 20, '001'), ('MQ2', '他店券', 5, '002');"
          "INSERT INTO T_CLIENTPROMOTION (F_ID, F_NAME, F_SHOPID, F_STARTDATE, F_ENDDATE, F_CARDTYPEID, F_TicketTypeID, "
          "F_TicketUseTiming, F_RemittalTiming, F_RemittalCount, F_RemindDay) VALUES "
          "('MTP1', '充值送券', '001', '%1 00:00:00', '%2 00:00:00', 'MC1', 'MQ1', '限发券当月', '充值当月开始', 2, %3),"
          "('MTP2', '明天的', '001', '%1 00:00:00', '%2 00:00:00', 'MC1', 'MQ1', '限发券当月', '充值当月开始', 2, %4);"
          "INSERT INTO T_SUPPLEMENT (F_ID, F_SHOPID, F_DATETIME, F_CLIENTID, F_CARDTYPEID, F_MONEY, F_UNSUPPLEMENTID) VALUES "
          "('MTS1', '001', '%2 09:00:00', 'MT-P1', 'MC1', 500, NULL),"
          "('MTS2', '001', '%2 10:00:00', 'MT-P2', 'MC1', 300, NULL),"
          "('MTS3', '001', '%2 11:00:00', 'MT-P2', 'MC1', -300, 'MTS2'),"
          "('MTS4', '001', '%2 12:00:00', 'MT-P3', 'MC9', 300, NULL),"
          "('MTS5', '002', '%2 12:00:00', 'MT-P4', 'MC1', 300, NULL);")
            .arg(today.addMonths(-1).toString(Q("yyyy-MM-dd")), day)
            .arg(today.day())
            .arg(today.day() % 28 + 1));
  }
  // Also empties T_CLIENTCOMMEMORATE, which SetUp leaves alone; the member rows go in the base
  // TearDown.
  void TearDown() override {
    Sql(Q("DELETE FROM T_CLIENTPROMOTION; DELETE FROM T_TICKET WHERE F_ClientPromotionID LIKE 'MTP%';"
          "DELETE FROM T_SUPPLEMENT WHERE F_ID LIKE 'MTS%'; DELETE FROM T_TICKETTYPE WHERE F_ID LIKE 'MQ%';"
          "DELETE FROM T_CLIENTCOMMEMORATE;"));
    MembersTest::TearDown();
  }
 protected:
  // Walked on SQLite and on PostgreSQL.
  void DayRunIssuesOnceAndGuardsTheDay();
  void VoucherTypeOfAnotherShopStopsTheRun();
  void EditorAddsWithDefaultsAndDeletes();
  void ImportantDatesListAndCount();
  void GridsNameTheTypesAndTheShopIsPicked();
};
using PromotionsOnPostgres = MemberServerOnPostgres<Promotions>;

// Follows one run through its stages: Load fills Rules, Generate turns matching recharges into
// Tickets, and Save stores them. The same object then repeats the run to meet the guard.
void Promotions::DayRunIssuesOnceAndGuardsTheDay() {
  // The reminder counts MTP1 alone, in step with the single rule that Load finds below.
  EXPECT_EQ(Awoke::GetAwokeCount(Q("AworkPromotion")), 1);
  TClientPromotionProcess run;
  const QDate today = QDate::currentDate();
  run.Load(today);
  ASSERT_EQ(run.Rules().RecordCount(), 1);
  EXPECT_EQ(run.Rules().FieldByName(Q("F_ID"))->AsString(), Q("MTP1"));
  // Freshly loaded rules must not look edited.
  EXPECT_EQ(run.Rules().ChangeCount(), 0);
  // An empty text means that no rule stopped the run; a refusal comes back as the message itself.
  EXPECT_EQ(run.Generate(today), QString());
  TClientDataSet& t = run.Tickets();
  // The reversed recharge, another card type and another shop earn nothing.
  ASSERT_EQ(t.RecordCount(), 1);
  EXPECT_EQ(t.FieldByName(Q("F_CLIENTID"))->AsString(), Q("MT-P1"));
  // The amount is that of voucher type MQ1, not a share of the 500 recharged.
  EXPECT_EQ(t.FieldByName(Q("F_MONEY"))->AsCurrency(), Currency(20));
  EXPECT_EQ(t.FieldByName(Q("F_TYPENAME"))->AsString(), Q("返券"));
  // The serial number is derived from the key: P followed by F_ID without its hyphens, so a key
  // ab-12 would give Pab12.
  EXPECT_EQ(t.FieldByName(Q("F_SNID"))->AsString(), Q("P") + t.FieldByName(Q("F_ID"))->AsString().remove(u'-'));
  // MTP1 limits its vouchers to the month of issue, so they end on the last day of the current
  // month.
  EXPECT_EQ(t.FieldByName(Q("F_ENDDATE"))->AsDateTime().toQDate(), QDate(today.year(), today.month(), today.daysInMonth()));
  EXPECT_EQ(run.Save(), QStringLiteral(u"保存成功!"));
  // The first save leaves nothing pending, so pressing again gets another message and the table
  // still holds one voucher.
  EXPECT_EQ(run.Save(), QStringLiteral(u"不需要保存!"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_TICKET WHERE F_ClientPromotionID = 'MTP1' AND F_STATE = 0")), Q("1"));
  // A second run the same day generates nothing.
  run.Load(today);
  // Having nothing left to issue is not an error: the text stays empty and so does the ticket
  // list.
  EXPECT_EQ(run.Generate(today), QString());
  EXPECT_EQ(run.Tickets().RecordCount(), 0);
}
TEST_F(Promotions, DayRunIssuesOnceAndGuardsTheDay) { DayRunIssuesOnceAndGuardsTheDay(); }
TEST_F(PromotionsOnPostgres, DayRunIssuesOnceAndGuardsTheDay) { DayRunIssuesOnceAndGuardsTheDay(); }

// MQ2 belongs to shop 002 while the rule belongs to 001. The run stops with the type's number in
// the message and leaves no tickets behind.
void Promotions::VoucherTypeOfAnotherShopStopsTheRun() {
  Sql(Q("UPDATE T_CLIENTPROMOTION SET F_TicketTypeID = 'MQ2'"));
  TClientPromotionProcess run;
  run.Load(QDate::currentDate());
  EXPECT_EQ(run.Generate(QDate::currentDate()), QStringLiteral(u"店内不存在卡类型编号：MQ2"));
  EXPECT_EQ(run.Tickets().RecordCount(), 0);
}
TEST_F(Promotions, VoucherTypeOfAnotherShopStopsTheRun) { VoucherTypeOfAnotherShopStopsTheRun(); }
TEST_F(PromotionsOnPostgres, VoucherTypeOfAnotherShopStopsTheRun) { VoucherTypeOfAnotherShopStopsTheRun(); }

void Promotions::EditorAddsWithDefaultsAndDeletes() {
  TClientPromotionEditor editor;
  editor.Load();
  // MQ1 is offered; MQ2 of shop 002 is left out.
  EXPECT_EQ(editor.TicketTypes().RecordCount(), 1);  // this shop's only
  editor.Append();
  TClientDataSet& r = editor.Rules();
  EXPECT_EQ(r.FieldByName(Q("F_RemindDay"))->AsInteger(), 8);
  EXPECT_EQ(r.FieldByName(Q("F_RemittalTiming"))->AsString(), QString::fromUtf16(NextMonthStart));
  EXPECT_EQ(r.FieldByName(Q("F_TicketUseTiming"))->AsString(), QString::fromUtf16(IssueMonthOnly));
  EXPECT_EQ(r.FieldByName(Q("F_RemittalCount"))->AsInteger(), 1);
  // On a row still being added, Delete drops just that row, so the two seeded rules remain.
  editor.Delete();  // cancels the addition
  EXPECT_EQ(r.RecordCount(), 2);
  editor.Append();
  // The fields are set without a Post, so Save has to take in a row that is still being inserted.
  r.FieldByName(Q("F_ID"))->SetAsString(Q("MTP3"));
  r.FieldByName(Q("F_NAME"))->SetAsString(Q("新方案"));
  EXPECT_EQ(editor.Save(), QStringLiteral(u"恭喜,保存成功"));
  // With nothing to save the editor returns an empty text, unlike the day's run, which returns a
  // message.
  EXPECT_EQ(editor.Save(), QString());
  // Delete works on the current row, so the cursor must stand on MTP2 first.
  ASSERT_TRUE(r.Locate(Q("F_ID"), Variant(Q("MTP2"))));
  editor.Delete();
  EXPECT_EQ(editor.Save(), QStringLiteral(u"恭喜,保存成功"));
  // Two seeded rules, one added and one deleted, leave two.
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_CLIENTPROMOTION")), Q("2"));
  EXPECT_EQ(One(Q("SELECT F_RemindDay FROM T_CLIENTPROMOTION WHERE F_ID = 'MTP3'")), Q("8"));
}
TEST_F(Promotions, EditorAddsWithDefaultsAndDeletes) { EditorAddsWithDefaultsAndDeletes(); }
TEST_F(PromotionsOnPostgres, EditorAddsWithDefaultsAndDeletes) { EditorAddsWithDefaultsAndDeletes(); }

void Promotions::ImportantDatesListAndCount() {
  AddMember(Q("MT-D1"), Q("纪念"));
  TClientCommemorate dates;
  dates.Load(Q("MT-D1"));
  EXPECT_TRUE(dates.Add());
  EXPECT_FALSE(dates.Add());  // one pending row only
  // The refusal writes nothing and keeps the pending row, which the next lines fill in and save.
  EXPECT_EQ(dates.Save(), QStringLiteral(u"名称为必填项！"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_CLIENTCOMMEMORATE")), Q("0"));
  const QDate soon = QDate::currentDate().addDays(2);
  dates.Rows().FieldByName(Q("F_NAME"))->SetAsString(Q("结婚纪念日"));
  // The date lies five years back, so it can count only through its yearly return in two days.
  dates.Rows().FieldByName(Q("F_DATE"))->SetAsDateTime(TDateTime::fromQDate(soon.addYears(-5)));
  EXPECT_EQ(dates.Save(), QStringLiteral(u"保存成功！"));
  EXPECT_EQ(dates.Rows().RecordCount(), 1);
  ASSERT_TRUE(dates.Add());
  dates.Rows().FieldByName(Q("F_NAME"))->SetAsString(Q("孩子生日"));
  dates.Rows().FieldByName(Q("F_DATE"))->SetAsDateTime(TDateTime::fromQDate(QDate::currentDate().addDays(40)));
  EXPECT_EQ(dates.Save(), QStringLiteral(u"保存成功！"));
  ASSERT_EQ(dates.Rows().RecordCount(), 2);
  // The yearly return within the look-ahead counts; 40 days on does not.
  const int days = ShopParameter.AworkClientCommemorateDay;
  // The look-ahead is a shared setting, so it is fixed at 7 here and put back below. The check
  // between uses EXPECT, which lets the test go on to restore it even when the count is wrong.
  ShopParameter.AworkClientCommemorateDay = 7;
  EXPECT_EQ(Awoke::GetAwokeCount(Q("AworkClientCommemorateData")), 1);
  ShopParameter.AworkClientCommemorateDay = days;
  // An edit keeps its key; a deletion is not sent again with a later save.
  ASSERT_TRUE(dates.Rows().Locate(Q("F_NAME"), Variant(Q("孩子生日"))));
  // Taken before the edit, so that the query below finds the row only if its key stayed the same.
  const QString key = dates.Rows().FieldByName(Q("F_AUTOID"))->AsString();
  dates.Rows().Edit();
  dates.Rows().FieldByName(Q("F_MESSAGE"))->SetAsString(Q("买蛋糕"));
  dates.Rows().Post();
  // Moves off the edited row, as DeleteCurrent removes the row the cursor is on. The edit is still
  // unsaved then and must survive the deletion.
  ASSERT_TRUE(dates.Rows().Locate(Q("F_NAME"), Variant(Q("结婚纪念日"))));
  EXPECT_EQ(dates.DeleteCurrent(), QString());
  EXPECT_EQ(dates.Save(), QStringLiteral(u"保存成功！"));
  EXPECT_EQ(One(Q("SELECT F_MESSAGE FROM T_CLIENTCOMMEMORATE WHERE F_AUTOID = %1").arg(key)), Q("买蛋糕"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_CLIENTCOMMEMORATE")), Q("1"));
  // No Save follows: the deletion reaches the table by itself.
  EXPECT_EQ(dates.DeleteCurrent(), QString());
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_CLIENTCOMMEMORATE")), Q("0"));
}
TEST_F(Promotions, ImportantDatesListAndCount) { ImportantDatesListAndCount(); }
TEST_F(PromotionsOnPostgres, ImportantDatesListAndCount) { ImportantDatesListAndCount(); }

// The rule editor: Enter moves on from the list and from the rule's boxes.
TEST_F(Promotions, EditorsEnterMovesOn) {
  TClientPromotionEditForm edit;
  edit.show();
  EXPECT_TRUE(EnterMovesOnFrom(edit.grid));
  // The boxes are found by object name, so renaming one in the form makes findChild return null
  // here.
  EXPECT_TRUE(EnterMovesOnFrom(edit.findChild<QComboBox*>(Q("cbbCardType"))));
  EXPECT_TRUE(EnterMovesOnFrom(edit.findChild<QLineEdit*>(Q("dbeName"))));
}

// Both grids name a rule's card and voucher types, as the editor's boxes
// do (they showed the ids).
void Promotions::GridsNameTheTypesAndTheShopIsPicked() {
  // The seeded rules refer to MC1, but the fixture adds no such card type; without this row there
  // is no name to show.
  Sql(Q("INSERT INTO T_CARDTYPE (F_ID, F_NAME) VALUES ('MC1', '测试金卡')"));
  // Reads the first row as displayed, since data() without a role returns the display text.
  const auto cells = [](QTableView* aGrid) {
    QStringList texts;
    for (int c = 0; c < aGrid->model()->columnCount(); ++c)
      texts << aGrid->model()->index(0, c).data().toString();
    return texts;
  };
  Sql(Q("INSERT INTO T_SHOP (F_ID, F_NAME) VALUES ('M8', '测试八店')"));
  // The shop list is held in the shared module, so it is reloaded after the insert and before the
  // editor is built.
  FModule.cdsShop()->SetData(TShopRuleClient().GetAll(true));
  {
    TClientPromotionEditForm edit;
    const QStringList row = cells(edit.grid);
    EXPECT_TRUE(row.contains(Q("测试金卡")) && row.contains(Q("返券"))) << row.join(u'|').toStdString();
    // The shop is picked from the shops.
    auto* shop = edit.findChild<QComboBox*>(Q("dbeShop"));
    ASSERT_NE(shop, nullptr);
    // findData gives -1 for an unknown id, so 0 or more means that M8 is offered.
    ASSERT_GE(shop->findData(Q("M8")), 0);
    EXPECT_EQ(shop->itemText(shop->findData(Q("M8"))), Q("M8 测试八店"));
    // The names have to survive a reload, not just the first filling of the grid.
    edit.Refresh();
    EXPECT_TRUE(cells(edit.grid).contains(Q("测试金卡")));
  }
  TClientPromotionProcessForm run;
  const QStringList row = cells(run.gridRules);
  EXPECT_TRUE(row.contains(Q("测试金卡")) && row.contains(Q("返券"))) << row.join(u'|').toStdString();
  // Neither TearDown of this fixture nor that of MembersTest clears these two tables.
  Sql(Q("DELETE FROM T_CARDTYPE WHERE F_ID = 'MC1'; DELETE FROM T_SHOP WHERE F_ID = 'M8'"));
}
TEST_F(Promotions, GridsNameTheTypesAndTheShopIsPicked) { GridsNameTheTypesAndTheShopIsPicked(); }
TEST_F(PromotionsOnPostgres, GridsNameTheTypesAndTheShopIsPicked) { GridsNameTheTypesAndTheShopIsPicked(); }

TEST_F(Promotions, WindowsFitTheDesignScreen) {
  UserPopedom = QString(400, u'6');
  TClientPromotionEditForm edit;
  EXPECT_EQ(FitProblems(&edit, false), QStringList());
  TClientPromotionProcessForm run;
  EXPECT_EQ(FitProblems(&run, false), QStringList());
  TCommemorateForm dates;
  // The window takes its member from outside; no dates are stored for this one, so it is measured
  // with an empty list.
  dates.SetClientId(Q("MT-D1"));
  EXPECT_EQ(FitProblems(&dates, false), QStringList());
}

}  // namespace
