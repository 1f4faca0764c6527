// Timed cards on the in-process server: purchases and consumptions through
// their windows, a refused save tried again, two workstations on one
// count, the lists' deletions with the change log, and the menu items; the
// saves and deletions on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QApplication>
#include <QCoreApplication>
#include <utility>
#include <vector>

#include "appserver/packet_service.h"
#include "foundation/module_registry.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_exception.h"
#include "members/forms/members_module.h"
#include "members/forms/timed_card_forms.h"
#include "members/timed_cards.h"
#include "platform/date_time.h"
#include "platform/dbx_error.h"
#include "platform/field.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/member_cost_rule_client.h"
#include "tests/members/members_fixture.h"
#include "tests/support/answer_dropper.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"
#include "tests/support/app_server_fixture.h"

namespace {

// Drives the purchase and consumption of timed cards from the windows and editors down to the
// stored rows, for one member, one item and one technician seeded before each test. An editor is
// started with SetAutoID(-1), given its fields, and then loads the member's counts with
// FindMember; Save sends the record together with the changed count. The tests therefore check two
// things after each step, the record table and the count in T_MEMBERAMOUNT, which must move
// together or not at all. Dialog answers are queued before the call that opens the box. Most tests
// are fixture methods run on both databases.
class TimedCardTest : public MembersTest {
 protected:
  void SetUp() override {
    MembersTest::SetUp();
    // Kept before being overwritten, since the rights are global and TearDown has to give them
    // back.
    FRights = UserPopedom;
    UserPopedom = QString(400, u'6');
    // Rows left by a broken run would clash with the fixed keys below.
    Clear();
    AddMember(Q("MT01"), Q("王芳"));
    Sql(Q("INSERT INTO T_GOODS (F_ID, F_NAME, F_AVAILABLE) VALUES ('MTG1', '足疗', 1);"
          "INSERT INTO T_WORKER (F_ARCHIVESID, F_ID, F_NAME) VALUES ('MTW1', '101', '小李')"));
    // The technician list is an in-memory set shared by the windows, so it is rebuilt by hand. The
    // old field definitions must go and the new ones be in place before CreateDataSet, which
    // builds the columns from them; the row can be appended only afterwards.
    TClientDataSet* workers = FModule.cdsWorker();
    workers->Close();
    workers->FieldDefs().Clear();
    workers->FieldDefs().Add(Q("F_ARCHIVESID"), ftWideString, 10);
    workers->FieldDefs().Add(Q("F_NAME"), ftWideString, 20);
    workers->CreateDataSet();
    workers->AppendRecord({Variant(Q("MTW1")), Variant(Q("小李"))});
  }
  void TearDown() override {
    Clear();
    // One test switches the upload on; it is switched off here for each test, so a failure halfway
    // does not carry it into the next.
    SystemParameter.IsDataUpLoad = false;
    UserPopedom = FRights;
    MembersTest::TearDown();
  }
  // The three booking tables are emptied whole, because the tests count their rows without naming
  // a member.
  static void Clear() {
    Sql(Q("DELETE FROM T_MEMBERAMOUNT; DELETE FROM T_SUPPLEMENTAMOUNT; DELETE FROM T_MEMBERCOST;"
          "DELETE FROM T_GOODS WHERE F_ID = 'MTG1'; DELETE FROM T_WORKER WHERE F_ARCHIVESID = 'MTW1'"));
  }
  // A member can hold separate counts for one item: one per technician and one without. Without
  // aWorker this reads the latter, where NULL and an empty text both mean no technician. The
  // result is text, so it is compared with "5" and not 5.
  static QString Count(const char* aWorker = nullptr) {
    return One(aWorker ? Q("SELECT F_AMOUNT FROM T_MEMBERAMOUNT WHERE F_MEMBERID = 'MT01' AND F_WORKERID = '%1'").arg(Q(aWorker))
                       : Q("SELECT F_AMOUNT FROM T_MEMBERAMOUNT WHERE F_MEMBERID = 'MT01' AND "
                           "(F_WORKERID IS NULL OR F_WORKERID = '')"));
  }
  // Adds a count without a technician. aAmount and aTransmit go into the SQL as they stand, so a
  // text value has to bring its own quotes, as in "'G1'", while the default NULL must have none.
  static void Counts(int aAutoID, const char* aAmount, const char* aTransmit = "NULL") {
    Sql(Q("INSERT INTO T_MEMBERAMOUNT (F_AUTOID, F_MEMBERID, F_GOODSID, F_AMOUNT, F_TRANSMITGROUP) "
          "VALUES (%1, 'MT01', 'MTG1', %2, %3)")
            .arg(aAutoID)
            .arg(Q(aAmount), Q(aTransmit)));
  }
  // A record the next number of aKind will collide with.
  static int BlockNextNumber(const char* aTable, int aKind) {
    // Drawing a number uses it up, so the next one handed out is one higher: if 17 is drawn here,
    // the blocking record takes 18 and the editor's save then runs into it. Nothing else may draw
    // a number of that kind in between.
    const int next = TAutoIDRuleClient().GetNewAutoID(aKind, 1) + 1;
    // The record belongs to MTX, so it does not touch the counts of MT01.
    Sql(Q("INSERT INTO %1 (F_AUTOID, F_DATE, F_MEMBERID, F_GOODSID, F_AMOUNT, F_USERNAME) "
          "VALUES (%2, '2026-01-01', 'MTX', 'MTG1', 1, 'x')")
            .arg(Q(aTable))
            .arg(next));
    return next;
  }
  // A new purchase of 2 uses of the item for the member.
  static bool StartPurchase(::TimedCards::TPurchaseEditor& aBuy) {
    // The -1 asks for a new record instead of loading a stored one.
    aBuy.SetAutoID(-1);
    TClientDataSet& p = aBuy.Purchase();
    p.FieldByName(Q("F_MEMBERID"))->SetAsString(Q("MT01"));
    p.FieldByName(Q("F_GOODSID"))->SetAsString(Q("MTG1"));
    p.FieldByName(Q("F_AMOUNT"))->SetAsInteger(2);
    // Loads the member's counts, from which Save reckons the new one, so it has to come before any
    // save.
    return aBuy.FindMember(Q("MT01"));
  }
  QString FRights;
 protected:
  // Walked on SQLite and on PostgreSQL.
  void PurchasesRaiseCountsAndConsumptionUsesThemUp();
  void RetryAfterRefusalCountsOnce();
  void ALostAnswerIsTakenAsThePurchaseBooked();
  void ALostAnswerIsTakenAsTheUseBooked();
  void StoppedCardsAndForgedCountsAreRefused();
  void TwoWorkstationsOnOneCount();
  void TwoWorkstationsOpenOneCount();
  void ListDeletionsUndoTheCounts();
};
using TimedCardTestOnPostgres = MemberServerOnPostgres<TimedCardTest>;

// Fills in the form as a cashier would. The ASSERT lines leave just this helper, not the calling
// test, so a failed purchase shows up again in the caller's later checks.
void BuyInWindow(TSupplementAmountEdiTForm& aForm, double aAmount, const QString& aWorker, double aPrice, bool aGift) {
  aForm.Member.edtMemberID->setText(Q("MT01"));
  ASSERT_TRUE(aForm.FindMember());
  // Entries are picked by their stored id, so the shown texts may change without breaking this.
  aForm.cbGoods->setCurrentIndex(aForm.cbGoods->findData(Q("MTG1")));
  aForm.cbWorker->setCurrentIndex(aForm.cbWorker->findData(aWorker));
  aForm.edtAmount->setValue(aAmount);
  aForm.edtPrice->setValue(aPrice);
  aForm.cbIsPresent->setChecked(aGift);
  ASSERT_TRUE(aForm.SavePurchase());
}

// Three purchases build two counts: 3 + 2 = 5 without a technician and 4 for MTW1. The consumption
// then uses up the first and must leave the second alone.
void TimedCardTest::PurchasesRaiseCountsAndConsumptionUsesThemUp() {
  // The workstation works as the operator of its session.
  TAppServerFixture::NameTestOperator(LoginUserName);
  TDialogAnswerer answers;
  {
    TSupplementAmountEdiTForm buy;
    EXPECT_EQ(buy.windowTitle(), Q("次卡购买"));
    // Queued first, because the box is modal and SavePurchase would otherwise wait in it.
    answers.Answer(ID::OK);
    EXPECT_FALSE(buy.SavePurchase());  // no member
    answers.Answer(ID::OK);
    buy.Member.edtMemberID->setText(Q("MT99"));
    EXPECT_FALSE(buy.FindMember());
    BuyInWindow(buy, 3, QString(), 50, true);
    BuyInWindow(buy, 2, QString(), 40, false);  // the same count row again
    BuyInWindow(buy, 4, Q("MTW1"), 45, false);  // a count of its own
    // The member is entered again to show the counts as now stored: two rows from three purchases.
    buy.Member.edtMemberID->setText(Q("MT01"));
    buy.FindMember();
    EXPECT_EQ(buy.Member.lblName->text(), Q("王芳"));
    EXPECT_EQ(buy.Member.lblCount->text(), Q("记录数:2"));
    buy.show();
    EXPECT_FALSE(SaveScreenshot(&buy, Q("member_timed_card_purchase")).isEmpty());
  }
  // The exact list also proves that the three good purchases opened no box.
  EXPECT_EQ(answers.Texts(), (QStringList{Q("卡号不能为空！"), Q("您输入的会员不存在,请检查!")}));
  EXPECT_EQ(Count(), Q("5"));
  EXPECT_EQ(Count("MTW1"), Q("4"));
  EXPECT_EQ(One(Q("SELECT F_PRICE FROM T_SUPPLEMENTAMOUNT WHERE F_AMOUNT = 3")), Q("0"));  // the gift
  // The operator and the shop are joined into one text, so one query checks both.
  EXPECT_EQ(One(Q("SELECT F_USERNAME || F_SHOPID FROM T_SUPPLEMENTAMOUNT WHERE F_AMOUNT = 2")), Q("管理员001"));

  TMemberCostEdiTForm use;
  use.Member.edtMemberID->setText(Q("MT01"));
  ASSERT_TRUE(use.FindMember());
  use.SelectCount(1);  // the technician's count fixes the technician
  EXPECT_FALSE(use.cbWorker->isEnabled());
  EXPECT_EQ(use.cbWorker->currentData().toString(), Q("MTW1"));
  // The count without a technician leaves the choice open, so the box must be enabled again after
  // the other row had locked it.
  use.SelectCount(0);
  EXPECT_TRUE(use.cbWorker->isEnabled());
  EXPECT_EQ(use.lblGoods->text(), Q("足疗"));
  use.cbWorker->setCurrentIndex(use.cbWorker->findData(Q("MTW1")));  // chosen: the count without one is lowered
  // One more than the count of 5 is refused, while exactly 5 is allowed and brings it to 0.
  use.edtAmount->setValue(6);
  answers.Answer(ID::OK);
  EXPECT_FALSE(use.SaveCost());
  use.edtAmount->setValue(5);
  ASSERT_TRUE(use.SaveCost());
  EXPECT_EQ(answers.Texts().last(), Q("您的次数已不足,请检查!"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_MEMBERAMOUNT WHERE F_MEMBERID = 'MT01'")), Q("1"));  // the 0 row is gone
  // MTW1 did the work, but the uses came from the selected count, so the technician's own 4 stay.
  EXPECT_EQ(Count("MTW1"), Q("4"));
  // Rows joins the columns with a bar: technician MTW1, 5 uses.
  EXPECT_EQ(Rows(Q("SELECT F_WORKERID, F_AMOUNT FROM T_MEMBERCOST WHERE F_MEMBERID = 'MT01'")), Q("MTW1|5"));
  use.Member.edtMemberID->setText(Q("MT01"));
  ASSERT_TRUE(use.FindMember());
  EXPECT_EQ(use.Member.lblCount->text(), Q("记录数:1"));
}
TEST_F(TimedCardTest, PurchasesRaiseCountsAndConsumptionUsesThemUp) { PurchasesRaiseCountsAndConsumptionUsesThemUp(); }
TEST_F(TimedCardTestOnPostgres, PurchasesRaiseCountsAndConsumptionUsesThemUp) { PurchasesRaiseCountsAndConsumptionUsesThemUp(); }

// A refused save tried again counts the uses once, from the loaded row.
void TimedCardTest::RetryAfterRefusalCountsOnce() {
  Counts(9001, "5");
  TDialogAnswerer answers;
  {
    ::TimedCards::TPurchaseEditor buy;
    ASSERT_TRUE(StartPurchase(buy));
    const int blocked = BlockNextNumber("T_SUPPLEMENTAMOUNT", 5);
    answers.Answer(ID::OK);
    // The record's number is taken, so the save fails, and the count must not have moved without
    // its record.
    EXPECT_FALSE(buy.Save());
    EXPECT_EQ(Count(), Q("5"));
    Sql(Q("DELETE FROM T_SUPPLEMENTAMOUNT WHERE F_AUTOID = %1").arg(blocked));
    // The same editor saves again. The loaded 5 plus 2 gives 7; adding to a count already raised
    // by the failed attempt would give 9.
    ASSERT_TRUE(buy.Save());
    EXPECT_EQ(Count(), Q("7"));
  }
  {
    ::TimedCards::TCostEditor use;
    use.SetAutoID(-1);
    use.Cost().FieldByName(Q("F_MEMBERID"))->SetAsString(Q("MT01"));
    ASSERT_TRUE(use.FindMember(Q("MT01")));
    // Takes over the loaded count as the one to be lowered.
    use.SelectCount();
    const int blocked = BlockNextNumber("T_MEMBERCOST", 4);
    answers.Answer(ID::OK);
    EXPECT_FALSE(use.Save());
    Sql(Q("DELETE FROM T_MEMBERCOST WHERE F_AUTOID = %1").arg(blocked));
    // No amount was set, so the editor's default of one use applies: 7 becomes 6.
    ASSERT_TRUE(use.Save());
    EXPECT_EQ(Count(), Q("6"));
  }
  ASSERT_EQ(answers.Texts().size(), 2);
  // Just the opening of the message is compared, not the error detail that follows it.
  for (const QString& text : answers.Texts()) EXPECT_TRUE(text.startsWith(Q("有错误产生，请检查！"))) << text.toStdString();
}
TEST_F(TimedCardTest, RetryAfterRefusalCountsOnce) { RetryAfterRefusalCountsOnce(); }
TEST_F(TimedCardTestOnPostgres, RetryAfterRefusalCountsOnce) { RetryAfterRefusalCountsOnce(); }

// A purchase whose answer the link lost after the server booked it goes on
// as stored, and a second press neither books it again nor is told a
// failure.
void TimedCardTest::ALostAnswerIsTakenAsThePurchaseBooked() {
  Counts(9001, "5");
  TDialogAnswerer answers;
  // The relay stands between workstation and server and picks out the call by this piece of the
  // request, class and method together, so renaming either on the server side means changing it
  // here.
  TAnswerDropper relay(FFixture->Server().Port(), "TSupplementAmountRule\",\"method\":\"Save\"");
  // Declared after the relay and so destroyed before it, which keeps the relay alive as long as
  // the workstation goes through it.
  TWorkstationThrough through(relay, FFixture->Folder(), FFixture->Server());
  ::TimedCards::TPurchaseEditor buy;
  ASSERT_TRUE(StartPurchase(buy));
  // Armed after the member is loaded, so that the lost answer is the one to Save.
  relay.Arm();
  bool saved = false;
  // The editor may either settle the lost answer itself or let the link error out; both are
  // accepted, as the test is about what is booked in the end.
  try {
    saved = buy.Save();
  } catch (const TDBXError&) {
  }
  if (!saved) saved = buy.Save();  // the cashier presses again
  EXPECT_TRUE(saved);
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
  // 5 + 2 = 7. A second booking would show as 9 here and as two records below.
  EXPECT_EQ(Count(), Q("7"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_SUPPLEMENTAMOUNT")), Q("1"));
  // The window starts the next purchase.
  EXPECT_EQ(buy.Purchase().State(), dsInsert);
}
TEST_F(TimedCardTest, ALostAnswerIsTakenAsThePurchaseBooked) { ALostAnswerIsTakenAsThePurchaseBooked(); }
TEST_F(TimedCardTestOnPostgres, ALostAnswerIsTakenAsThePurchaseBooked) { ALostAnswerIsTakenAsThePurchaseBooked(); }

// The same for a use of the card: taken once, and the cashier told no
// failure.
void TimedCardTest::ALostAnswerIsTakenAsTheUseBooked() {
  Counts(9001, "5");
  TDialogAnswerer answers;
  TAnswerDropper relay(FFixture->Server().Port(), "TMemberCostRule\",\"method\":\"Save\"");
  TWorkstationThrough through(relay, FFixture->Folder(), FFixture->Server());
  ::TimedCards::TCostEditor use;
  // The steps of StartPurchase for the other editor, with SelectCount added, because a use must
  // name the count it lowers.
  use.SetAutoID(-1);
  use.Cost().FieldByName(Q("F_MEMBERID"))->SetAsString(Q("MT01"));
  ASSERT_TRUE(use.FindMember(Q("MT01")));
  use.SelectCount();
  relay.Arm();
  bool saved = false;
  try {
    saved = use.Save();
  } catch (const TDBXError&) {
  }
  if (!saved) saved = use.Save();  // the cashier presses again
  EXPECT_TRUE(saved);
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
  // One use taken from 5; a second booking would leave 3.
  EXPECT_EQ(Count(), Q("4"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_MEMBERCOST")), Q("1"));
}
TEST_F(TimedCardTest, ALostAnswerIsTakenAsTheUseBooked) { ALostAnswerIsTakenAsTheUseBooked(); }
TEST_F(TimedCardTestOnPostgres, ALostAnswerIsTakenAsTheUseBooked) { ALostAnswerIsTakenAsTheUseBooked(); }

// A stopped card consumes nothing; a consumption whose counts move by
// other than its uses is refused on the server, and nothing is written.
void TimedCardTest::StoppedCardsAndForgedCountsAreRefused() {
  Counts(9001, "5");
  // Changed before the editor loads the member. FindMember still succeeds for a stopped card; the
  // refusal comes at Save.
  Sql(Q("UPDATE T_CLIENT SET F_STATE = '停用' WHERE F_ID = 'MT01'"));
  TDialogAnswerer answers;
  {
    ::TimedCards::TCostEditor use;
    use.SetAutoID(-1);
    use.Cost().FieldByName(Q("F_MEMBERID"))->SetAsString(Q("MT01"));
    ASSERT_TRUE(use.FindMember(Q("MT01")));
    use.SelectCount();
    answers.Answer(ID::OK);
    EXPECT_FALSE(use.Save());
  }
  EXPECT_EQ(answers.Texts(), QStringList{Q("有错误产生，请检查！会员[MT01]已停用,不能使用卡内金额、积分或次数!")});
  // Put back to normal, so that the next refusal can come only from the counts.
  Sql(Q("UPDATE T_CLIENT SET F_STATE = '正常' WHERE F_ID = 'MT01'"));
  // One use taken, the count raised to 9.
  TClientDataSet counts, cost;
  // Goes past the editor and builds the two change sets by hand, because the editor itself would
  // send a matching count.
  counts.SetData(TClientRuleClient().GetMemberAmountByID(Q("MT01")));
  counts.Edit();
  counts.FieldByName(Q("F_AMOUNT"))->SetAsInteger(9);
  counts.Post();
  // No record has the number -1, so this brings an empty set with the right columns to append to.
  cost.SetData(TMemberCostRuleClient().GetByAutoID(-1));
  cost.Append();
  for (const auto& [field, value] : std::vector<std::pair<const char*, Variant>>{
           {"F_AUTOID", Variant(9101)}, {"F_DATE", Variant(TDateTime::Now())}, {"F_MEMBERID", Variant(Q("MT01"))},
           {"F_GOODSID", Variant(Q("MTG1"))}, {"F_AMOUNT", Variant(1)}, {"F_USERNAME", Variant(Q("管理员"))}})
    cost.FieldByName(Q(field))->SetAsVariant(value);
  cost.Post();
  int errors = 0;
  QString message;
  // One use from 5 should leave 4, but the change set says 9. The refusal comes back through
  // errors and message, not as an exception.
  TMemberCostRuleClient().Save(cost.Delta(), counts.Delta(), Variant::Null(), errors, message);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(message, Q("会员[MT01]的次卡次数与本次保存的业务记录不符,不能保存!"));
  // Neither half was written: the count is still 5 and there is no record.
  EXPECT_EQ(Count(), Q("5"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_MEMBERCOST")), Q("0"));
}
TEST_F(TimedCardTest, StoppedCardsAndForgedCountsAreRefused) { StoppedCardsAndForgedCountsAreRefused(); }
TEST_F(TimedCardTestOnPostgres, StoppedCardsAndForgedCountsAreRefused) { StoppedCardsAndForgedCountsAreRefused(); }

// Two workstations consume the same loaded count: the second is refused.
void TimedCardTest::TwoWorkstationsOnOneCount() {
  Counts(9001, "5");
  ::TimedCards::TCostEditor first, second;
  // Both editors must load before either saves, so that each holds the count of 5.
  for (::TimedCards::TCostEditor* e : {&first, &second}) {
    e->SetAutoID(-1);
    e->Cost().FieldByName(Q("F_MEMBERID"))->SetAsString(Q("MT01"));
    ASSERT_TRUE(e->FindMember(Q("MT01")));
    e->SelectCount();
  }
  ASSERT_TRUE(first.Save());
  TDialogAnswerer answers;
  answers.Answer(ID::OK);
  // The second still starts from 5 while the table says 4, so its change no longer fits the stored
  // row. Taking it would write 4 again and lose one use.
  EXPECT_FALSE(second.Save());
  ASSERT_EQ(answers.Texts().size(), 1);
  EXPECT_TRUE(answers.Texts()[0].startsWith(Q("有错误产生，请检查！")));
  EXPECT_TRUE(answers.Texts()[0].contains(TWexoException::RecordChangedText));
  EXPECT_EQ(Count(), Q("4"));
  // The refused consumption leaves no record either.
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_MEMBERCOST")), Q("1"));
}
TEST_F(TimedCardTest, TwoWorkstationsOnOneCount) { TwoWorkstationsOnOneCount(); }
TEST_F(TimedCardTestOnPostgres, TwoWorkstationsOnOneCount) { TwoWorkstationsOnOneCount(); }

// Two workstations sell a member the first uses of an item at once: the
// second may not open a second count row of the same key.
void TimedCardTest::TwoWorkstationsOpenOneCount() {
  ::TimedCards::TPurchaseEditor first, second;
  // No count is seeded, so both editors load an empty list and each would add a new row on saving.
  for (::TimedCards::TPurchaseEditor* e : {&first, &second}) {
    e->SetAutoID(-1);
    e->Purchase().FieldByName(Q("F_MEMBERID"))->SetAsString(Q("MT01"));
    e->Purchase().FieldByName(Q("F_GOODSID"))->SetAsString(Q("MTG1"));
    ASSERT_TRUE(e->FindMember(Q("MT01")));
  }
  ASSERT_TRUE(first.Save());
  TDialogAnswerer answers;
  answers.Answer(ID::OK);
  EXPECT_FALSE(second.Save());
  ASSERT_EQ(answers.Texts().size(), 1);
  EXPECT_TRUE(answers.Texts()[0].contains(TWexoException::RecordChangedText));
  // One row with one use: the refused purchase added neither a row nor a use.
  EXPECT_EQ(Rows(Q("SELECT COUNT(*), SUM(F_AMOUNT) FROM T_MEMBERAMOUNT")), Q("1|1"));
  // The reload finds the row that the first workstation opened, so this save raises it from 1 to 2
  // instead of adding another; the entered purchase is kept.
  ASSERT_TRUE(second.FindMember(Q("MT01")));  // entered again: the count is raised
  ASSERT_TRUE(second.Save());
  EXPECT_EQ(Count(), Q("2"));
}
TEST_F(TimedCardTest, TwoWorkstationsOpenOneCount) { TwoWorkstationsOpenOneCount(); }
TEST_F(TimedCardTestOnPostgres, TwoWorkstationsOpenOneCount) { TwoWorkstationsOpenOneCount(); }

// Deleting from the lists: uses taken back (even below 0) or given back
// (to a new row when the count was removed), change-log rows only for
// uploaded rows, and a record the server lost leaves the list unsent.
void TimedCardTest::ListDeletionsUndoTheCounts() {
  // Without the upload switched on the change-log checks below would have nothing to count.
  SystemParameter.IsDataUpLoad = true;
  // The transmit group marks a row as uploaded; the purchase and the consumption below carry it
  // too.
  Counts(9001, "1", "'G1'");
  Sql(Q("INSERT INTO T_SUPPLEMENTAMOUNT (F_AUTOID, F_DATE, F_MEMBERID, F_GOODSID, F_PRICE, F_AMOUNT, F_USERNAME, F_TRANSMITGROUP) "
        "VALUES (9101, CURRENT_TIMESTAMP, 'MT01', 'MTG1', 30, 3, 'x', 'G1');"
        "INSERT INTO T_MEMBERCOST (F_AUTOID, F_DATE, F_MEMBERID, F_GOODSID, F_AMOUNT, F_WORKERID, F_USERNAME, F_TRANSMITGROUP) "
        "VALUES (9201, CURRENT_TIMESTAMP, 'MT01', 'MTG1', 2, 'MTW1', 'x', 'G1')"));
  TDialogAnswerer answers;
  TSupplementAmountBrowseForm purchases;
  EXPECT_EQ(purchases.windowTitle(), Q("次卡购买记录"));
  ASSERT_EQ(purchases.Records().RecordCount(), 1);
  EXPECT_EQ(purchases.Records().FieldByName(Q("F_MEMBERNAME"))->AsString(), Q("王芳"));
  // The sum is worked out for the list, price 30 times 3 uses, and shown with four decimals.
  EXPECT_EQ(purchases.Records().FieldByName(Q("F_SUM"))->DisplayText(), Q("90.0000"));
  answers.Answer(ID::YES);
  ASSERT_TRUE(purchases.DeleteRecord());
  // Three uses are taken back from a count of 1. The result may go negative, so the deletion is
  // not refused when uses were already consumed.
  EXPECT_EQ(Count(), Q("-2"));
  EXPECT_EQ(purchases.Records().RecordCount(), 0);
  // One row for the purchase and one for the count it changed, as both carry a transmit group.
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_DATAUPLOADLOG WHERE F_OPERATION = '删除护理购买'")), Q("2"));

  // With the count gone, the deletion below has to open a new row to give the 2 uses back.
  Sql(Q("DELETE FROM T_MEMBERAMOUNT"));
  TMemberCostBrowseForm costs;
  ASSERT_EQ(costs.Records().RecordCount(), 1);
  answers.Answer(ID::YES);
  ASSERT_TRUE(costs.DeleteRecord());
  // The new row goes to MTW1, the technician named in the consumption.
  EXPECT_EQ(Count("MTW1"), Q("2"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_MEMBERCOST")), Q("0"));
  // Just the consumption is logged: the count row is new and was never uploaded.
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_DATAUPLOADLOG WHERE F_OPERATION = '删除护理消费'")), Q("1"));  // in the same call

  // Gone on the server: nothing sent, the row still leaves.
  Sql(Q("INSERT INTO T_MEMBERCOST (F_AUTOID, F_DATE, F_MEMBERID, F_GOODSID, F_AMOUNT, F_USERNAME) "
        "VALUES (9202, CURRENT_TIMESTAMP, 'MT01', 'MTG1', 1, 'x')"));
  // The list is loaded while the record exists, and the record is then removed behind its back.
  costs.LoadRecords();
  Sql(Q("DELETE FROM T_MEMBERCOST"));
  answers.Answer(ID::YES);
  // A record already gone counts as deleted, so the call succeeds.
  ASSERT_TRUE(costs.DeleteRecord());
  EXPECT_EQ(costs.Records().RecordCount(), 0);
  EXPECT_EQ(Count("MTW1"), Q("2"));
  // Three questions and nothing else: the vanished record raised no error box.
  EXPECT_EQ(answers.Texts(), (QStringList{Q("您真的要删除吗？"), Q("您真的要删除吗？"), Q("您真的要删除吗？")}));
}
TEST_F(TimedCardTest, ListDeletionsUndoTheCounts) { ListDeletionsUndoTheCounts(); }
TEST_F(TimedCardTestOnPostgres, ListDeletionsUndoTheCounts) { ListDeletionsUndoTheCounts(); }

TEST_F(TimedCardTest, MenuItemsOpenTheWindows) {
  // The commands must be registered before RunCommand can find them.
  RegisterMembersModule(ModuleRegistry());
  const struct {
    const char* item;
    const char* caption;
  } items[] = {{"mmiSupplementAmount", "次卡购买"},
               {"mmiSupplementAmountBrowse", "次卡购买记录"},
               {"mmiMemberCost", "次卡消费"},
               {"mmiMemberCostBrowse", "次卡消费记录"}};
  for (const auto& i : items) {
    // ModalTitle catches the window that the command opens and closes it; otherwise RunCommand
    // would not return from the modal window.
    const QString caption = ModalTitle([&] { EXPECT_TRUE(ModuleRegistry().RunCommand(Q(i.item), nullptr)); });
    EXPECT_EQ(caption, Q(i.caption)) << i.item;
  }
}

// Leaving "会员" loads the member and goes to the counts, unless for
// "返回(&R)"; Enter walks the controls; Escape goes back into "会员".
TEST_F(TimedCardTest, LeavingTheMemberBoxAndTheKeys) {
  Counts(9001, "5");
  TMemberCostEdiTForm use;
  use.show();
  // Focus checks mean nothing until the window is active, so the test stops here if it never
  // becomes so.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&use));
  use.Member.edtMemberID->setFocus();
  use.Member.edtMemberID->setText(Q("MT01"));
  QTest::keyClick(use.Member.edtMemberID, Qt::Key_Return);
  // Lets the work that follows the change of focus run before the labels are read.
  QCoreApplication::processEvents();
  EXPECT_EQ(use.Member.lblName->text(), Q("王芳"));
  EXPECT_EQ(use.lblGoods->text(), Q("足疗"));
  EXPECT_EQ(QApplication::focusWidget(), use.Member.grdAmount);
  use.dtpDate->setFocus();
  QTest::keyClick(use.dtpDate, Qt::Key_Return);
  EXPECT_NE(QApplication::focusWidget(), use.dtpDate);
  // Sent to whichever control Enter moved to, so the test does not depend on the exact tab order.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_EQ(QApplication::focusWidget(), use.Member.edtMemberID);
  // An unknown number would normally bring up a box on leaving. No answer is queued, so a lookup
  // here would show itself.
  use.Member.edtMemberID->setText(Q("MT99"));
  use.btnReturn->setFocus(Qt::MouseFocusReason);  // no lookup: no box
  QCoreApplication::processEvents();
  // The name loaded before still stands, so MT99 was not looked up.
  EXPECT_EQ(use.Member.lblName->text(), Q("王芳"));
  // Neither Escape nor moving to the button closed the window.
  EXPECT_TRUE(use.isVisible());
}

}  // namespace
