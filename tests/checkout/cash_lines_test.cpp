// Appending lines and technician rows, re-fitting technicians after a goods
// change, deleting and returning lines, on small bills of TBillFixture.
#include <gtest/gtest.h>

#include <QPushButton>

#include "checkout/cash_assist_behavior.h"
#include "checkout/bill_session.h"
#include "checkout/cash_behavior.h"
#include "cashier/many_receive_add_consume_choose_receive_form.h"
#include "foundation/app_info.h"
#include "platform/field.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "tests/checkout/bill_fixture.h"
#include "tests/support/dialog_answerer.h"

namespace {


// Exercises the whole life of a bill's lines: appending them, attaching technicians, changing the
// goods, deleting and returning. The Lines fixture defines the datasets the session reads, gives
// the operator no rights and opens reception R1; its helpers add goods and commissions and call
// the behaviours. Much of the control runs through dataset cursors: changing, deleting and
// returning work on the line cdsConsume stands on, so tests Locate it first. New lines take
// temporary negative ids from a counter starting at -10000, which is how the tests find them.
// Merging the change logs is what turns new rows into saved ones, and several rules depend on that
// difference.
struct LineCol {
  const char* Name;
  TFieldType Type;
};

// Rebuilds a dataset with exactly the given columns; whatever columns and rows it had are gone, so
// it must run before rows are added.
void Define(TClientDataSet* ds, std::initializer_list<LineCol> columns) {
  ds->Close();
  ds->FieldDefs().Clear();
  // Strings get a width of 100; the other types have a fixed size and take 0.
  for (const LineCol& c : columns) ds->FieldDefs().Add(QString::fromLatin1(c.Name), c.Type, c.Type == ftWideString ? 100 : 0);
  ds->CreateDataSet();
}

constexpr TFieldType kS = ftWideString, kI = ftInteger, kM = ftCurrency;

// A bill with goods on sale, counted-use items, commission rows, job titles
// and technicians, the operator's rights and the message boxes answered.
class Lines : public ::testing::Test {
 protected:
  Lines() {
    TCdsDSSM& m = bill.Module();
    Define(m.cdsVGoodsIsSale(), {{"F_ID", kS}, {"F_Price", kM}, {"F_CanRebate", kI}, {"F_State", kS}, {"F_ISSTORAGE", kI},
                               {"F_CostType", kS}, {"F_Cost", kM}, {"F_GOODSTYPE1ID", kS}});
    Define(bill.Bill().cdsVMemberByTime, {{"F_ID", kS}, {"F_GOODSID", kS}, {"F_GOODSNAME", kS}, {"F_MEMBERID", kS}, {"F_AMOUNT", kM},
                                {"F_PRICE", kM}, {"F_CanRebate", kI}, {"F_State", kS}, {"F_ISSTORAGE", kI}, {"F_CostType", kS},
                                {"F_Cost", kM}});
    Define(m.cdsWorkerAllNatural(), {{"F_ARCHIVESID", kS}, {"F_ID", kS}});
    Define(m.cdsMinisterHeadship(), {{"F_HEADSHIPID", kS}, {"F_MINISTERHEADSHIPID", kS}, {"F_SHOPID", kS}});
    Define(bill.Bill().cdsDeleteConsume, {{"F_WorkerID", kS}, {"F_ROOMID", kS}, {"F_GoodsName", kS}, {"F_AMOUNT", kM}});
    // The title of H1 and the number 007 of A1 show up again in the line summaries, as in
    // "007+技师100%".
    bill.Row(BaseDSSM->cdsT_HEADSHIP, {{"F_ID", "H1"}, {"F_NAME", Q("技师")}});
    bill.Row(BaseDSSM->cdsT_HEADSHIP, {{"F_ID", "H2"}, {"F_NAME", Q("助理")}});
    bill.Row(BaseDSSM->cdsT_HEADSHIP, {{"F_ID", "M1"}, {"F_NAME", Q("主管")}});
    bill.Row(m.cdsWorkerAllNatural(), {{"F_ARCHIVESID", "A1"}, {"F_ID", "007"}});
    bill.Row(m.cdsWorkerAllNatural(), {{"F_ARCHIVESID", "A2"}, {"F_ID", "008"}});
    bill.Row(m.cdsWorkerAllNatural(), {{"F_ARCHIVESID", "A9"}, {"F_ID", "099"}});
    // The rights string is global, so the old one is kept before it is overwritten and the
    // destructor restores it. 400 characters leave room for the highest right used here, 209.
    OldPopedom = UserPopedom;
    UserPopedom = QString(400, u'0');
    bill.Reception({"R1", "", "H1"});
  }
  ~Lines() override {
    UserPopedom = OldPopedom;
    TCashBehavior::ChooseReceive = OldChooser;
  }

  // Adds goods to the list AppendConsume sells from. This is separate from bill.Goods, which fills
  // the goods a bill's own lines refer to; some tests need both, with different prices.
  void Sale(const char* id, const char* price, const char* costType = "元", const char* cost = "0",
            const char* type1 = "C1") {
    bill.Row(bill.Module().cdsVGoodsIsSale(), {{"F_ID", id}, {"F_Price", Money(price)}, {"F_CanRebate", 1},
                                             {"F_State", Q("正常")}, {"F_ISSTORAGE", 0}, {"F_CostType", Q(costType)},
                                             {"F_Cost", Money(cost)}, {"F_GOODSTYPE1ID", type1}});
  }
  // One commission row carries three rates, each with its own unit: the plain one, the one for a
  // named technician and the one for an added line. The defaults 10, 20 and 30 differ so that a
  // test can tell which was taken.
  void Deduct(int autoId, const char* goods, const char* headship, const char* factor = "100",
              const char* deduct = "10", const char* deductType = "元", const char* named = "20",
              const char* namedType = "元", const char* added = "30", const char* addedType = "元") {
    bill.Row(bill.Module().cdsVGoodsDeductDetailIsSale(),
             {{"F_AUTOID", autoId}, {"F_GOODSID", goods}, {"F_HEADSHIPID", headship}, {"F_MONEYFACTOR", Money(factor)},
              {"F_DEDUCT", Money(deduct)}, {"F_DEDUCTTYPE", Q(deductType)}, {"F_NAMEDEDUCT", Money(named)},
              {"F_NAMEDEDUCTTYPE", Q(namedType)}, {"F_ADDDEDUCT", Money(added)}, {"F_ADDDEDUCTTYPE", Q(addedType)}});
  }
  // Rights count from 1, so Grant(35) sets character 34. The string must already be long enough,
  // which the constructor sees to.
  void Grant(int right) { UserPopedom[right - 1] = u'6'; }
  // The result is that of AppendConsume, which is also true in some cases where no line was added;
  // check the lines themselves to know.
  bool Append(const char* goods, bool sale = true, bool add = true) {
    bool show = false;
    return bill.Bill().Cash().AppendConsume(sale, Q(goods), add, show, false, false, QString());
  }
  // The technician rows of a line as "worker:deduct autoid" texts.
  QStringList WorkersOf(const char* line) {
    TClientDataSet rows;
    // Reads through a cloned cursor, so the session's own technician cursor stays where it is, and
    // the reset argument keeps a filter on the source from hiding rows.
    rows.CloneCursor(bill.Bill().cdsConsumeWorker, true);
    QStringList out;
    for (rows.First(); !rows.Eof(); rows.Next())
      if (rows.FieldByName("F_CONSUMEID")->AsString() == Q(line))
        out << rows.FieldByName("F_WORKERID")->AsString() + u':' + rows.FieldByName("F_GOODSDEDUCTAUTOID")->AsString();
    return out;
  }
  // Sets the line's goods through the modify mode of AppendConsume.
  bool ChangeGoods(const char* line, const char* goods) {
    TClientDataSet* c = bill.Bill().cdsConsume;
    // Modify mode gets no line id; it changes the current line.
    c->Locate("F_ID", Variant(Q(line)));
    bool show = false;
    bill.Bill().Cash().AppendConsume(true, Q(goods), false, show, false, false, QString());
    return show;
  }
  // Makes lines, technicians and tickets count as saved by folding their change logs into the
  // data. Rows added afterwards are new again.
  void Saved() {
    bill.Bill().cdsConsume->MergeChangeLog();
    bill.Bill().cdsConsumeWorker->MergeChangeLog();
    bill.Bill().cdsTicketEdit->MergeChangeLog();
  }

  // Declared first, so the bill is there before the constructor body uses it and outlives the
  // members below.
  TBillFixture bill;
  TDialogAnswerer answers;
  QString OldPopedom;
  // Copied when the fixture is built, before a test can install its own chooser.
  std::function<void(TBillSession&)> OldChooser = TCashBehavior::ChooseReceive;
};

// ---- Appending lines ----------------------------------------------------------------

TEST_F(Lines, NewLinesTakeTheCounterAndTheirGoodsValues) {
  // A cost in 元 is taken as it stands, 12. A cost in % is worked out from the price: 30 % of 100
  // gives 30.
  Sale("G1", "100", "元", "12");
  Sale("G2", "100", "%", "30");
  ASSERT_TRUE(Append("G1"));
  ASSERT_TRUE(Append("G2"));
  EXPECT_TRUE(bill.HasLine("-10000"));
  // The counter goes upwards, so the second line gets -9999.
  EXPECT_TRUE(bill.HasLine("-9999"));
  struct {
    const char* line;
    const char* field;
    const char* value;
  } cases[] = {{"-10000", "F_COST", "12"},       {"-9999", "F_COST", "30"},          {"-10000", "F_RECEIVEID", "R1"},
               {"-10000", "F_PRICE", "100"},     {"-10000", "F_OLDPRICE", "100"},    {"-10000", "F_GATHERINGSUM", "100"},
               {"-10000", "F_RECEIVABLESUM", "100"}, {"-10000", "F_USERID", "cashier"}, {"-10000", "F_ISTIME", "0"}};
  for (const auto& c : cases) EXPECT_EQ(bill.LineText(c.line, c.field), Q(c.value)) << c.line << " " << c.field;
}

TEST_F(Lines, CountedUseItemsAreRefusedOnceTheirCountIsOnTheBill) {
  // The member has two uses left. L1 already takes one and the first append takes the other, so
  // the second append finds none and is refused.
  bill.Row(bill.Bill().cdsVMemberByTime,
           {{"F_ID", "T1"}, {"F_GOODSID", "G1"}, {"F_GOODSNAME", Q("足疗")}, {"F_MEMBERID", "MT1"}, {"F_AMOUNT", Currency(2)},
            {"F_PRICE", Currency(88)}, {"F_CanRebate", 1}, {"F_State", Q("正常")}, {"F_ISSTORAGE", 0},
            {"F_CostType", Q("元")}, {"F_Cost", Currency()}});
  bill.Goods({"G1", "88"});
  bill.Line({"L1", "G1", "0", "1", nullptr, nullptr, nullptr, 0, 1});
  // With sale off, the id is looked up among the member's counted-use items, so it is T1 and not
  // the goods id G1.
  ASSERT_TRUE(Append("T1", false));
  // A counted use costs nothing now: price and sum to collect are 0, while the old price and old
  // sum keep the 88 it would have cost.
  EXPECT_EQ(bill.LineMoney("-10000", "F_PRICE"), Currency());
  EXPECT_EQ(bill.LineMoney("-10000", "F_OLDPRICE"), Currency(88));
  EXPECT_EQ(bill.LineMoney("-10000", "F_OLDSUM"), Currency(88));
  EXPECT_EQ(bill.LineMoney("-10000", "F_GATHERINGSUM"), Currency());
  EXPECT_EQ(bill.LineText("-10000", "F_TIMEMEMBERID"), Q("MT1"));
  answers.Answer(ID::OK);
  EXPECT_FALSE(Append("T1", false));
  EXPECT_EQ(answers.Last().text, Q("项目[足疗]剩余次数不足"));
  EXPECT_EQ(bill.LinesOf("G1"), 2);
}

TEST_F(Lines, RefusalsAddNothing) {
  Sale("G1", "50");
  answers.Answer(ID::OK);
  // Unknown goods bring a message, yet the call returns true. The same holds when the cashier
  // answers no below, so only the line count shows that nothing was added.
  EXPECT_TRUE(Append("NOPE"));
  EXPECT_EQ(answers.Last().text, Q("您添加的的项目不存在,请检查!"));
  // A hand tag in use longer than the limit asks first.
  ShopParameter.IsHandBrandOverTimeAwoke = true;
  // The limit is in minutes, and the message gives it in hours: 90 becomes 1.5.
  ShopParameter.HandBrandOverTimeOut = 90;
  answers.Answer(ID::NO);
  EXPECT_TRUE(Append("G1"));
  EXPECT_EQ(answers.Last().text, Q("【手牌:H1】使用时间已经超过1.5小时\r是否继续添加项目？"));
  EXPECT_EQ(bill.LinesOf("G1"), 0);
  answers.Answer(ID::YES);
  EXPECT_TRUE(Append("G1"));
  EXPECT_EQ(bill.LinesOf("G1"), 1);
}

TEST_F(Lines, StartTimeByTheQueueSwitchesAndTeaTypes) {
  struct {
    bool queue, foreground, selfCall;
    const char* type;
    // Without the queue a line starts at once. With it, the line starts only if the foreground
    // switch and the self call are both on, or if its class is in the tea list; either switch
    // alone is not enough.
    bool started;
  } cases[] = {{false, false, false, "C1", true}, {true, false, false, "C1", false}, {true, false, true, "C1", false},
               {true, true, true, "C1", true},    {true, true, false, "C1", false},  {true, false, false, "TEA", true}};
  ShopParameter.DefaultTeaType = QStringLiteral("X,TEA");
  Sale("G1", "10");
  Sale("G2", "10", "元", "0", "TEA");
  for (const auto& c : cases) {
    ShopParameter.IsUseWorkerQueue = c.queue;
    ShopParameter.IsForegroundUsingStartTime = c.foreground;
    // Read before appending, because the counter's present value becomes the id of the next line.
    const QString id = QString::number(*bill.Bill().Context().ConsumeAutoIDCounter());
    bool show = false;
    bill.Bill().Cash().AppendConsume(true, Q(c.type) == QLatin1String("TEA") ? QStringLiteral("G2") : QStringLiteral("G1"), true, show, false,
                                 c.selfCall, QString());
    EXPECT_EQ(!bill.LineText(id.toUtf8().constData(), "F_STARTDATETIME").isEmpty(), c.started)
        << c.queue << c.foreground << c.selfCall << c.type;
  }
}

TEST_F(Lines, SeveralReceptionsLetTheCashierChoose) {
  bill.Reception({"R2"});
  Sale("G1", "10");
  ShopParameter.IsManyReceiveAddConsumeChooseReceive = true;
  // The chooser returns nothing. It makes its choice by leaving cdsReceive on a reception, and the
  // new line goes to that one.
  TCashBehavior::ChooseReceive = [](TBillSession& aBill) { aBill.cdsReceive->Locate("F_ID", Variant(Q("R1"))); };
  ASSERT_TRUE(Append("G1"));
  EXPECT_EQ(bill.LineText("-10000", "F_RECEIVEID"), Q("R1"));
}

TEST(ChooseReceiveForm, ButtonsPerReceptionAndNoCloseBeforeAChoice) {
  TBillFixture bill;
  bill.Reception({"R1", "", "H7"});
  bill.Reception({"R2", "", "H8"});
  TDialogAnswerer answers;
  TManyReceiveAddConsumeChooseReceiveForm form(bill.Bill());
  EXPECT_EQ(form.windowTitle(), Q("选择要加入的接待单"));
  ASSERT_EQ(form.Buttons.size(), 2);
  EXPECT_EQ(form.Buttons[1]->text(), Q("手牌【H8】   接待单【R2】"));
  EXPECT_EQ(form.Buttons[1]->geometry(), QRect(12, 72, 299, 45));
  // The form is sized from its last button: top 72 plus 94 makes 166.
  EXPECT_EQ(form.height(), 72 + 94);
  // isVisibleTo is used because the form is not shown yet, when isVisible would be false for any
  // child.
  EXPECT_FALSE(form.btn1->isVisibleTo(&form));
  form.show();
  // Closing without a choice brings a message and leaves the form open, so an answer must be
  // waiting before close is called.
  answers.Answer(ID::OK);
  form.close();
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(answers.Last().text, Q("请选择相应手牌!"));
  // A click both moves cdsReceive to that button's reception and closes the form.
  form.Buttons[0]->click();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(bill.Bill().cdsReceive->FieldByName("F_ID")->AsString(), Q("R1"));
}

// ---- Technician rows ----------------------------------------------------------------

TEST_F(Lines, TheCommissionRuleTakesTheRateOfTheRowsKind) {
  // A row that is both named and added takes the larger rate: 20 against 30 gives 30, and so does
  // 30 against 20. When the numbers are equal, the added rate and its unit win, here 20 %.
  struct {
    bool named, added;
    const char *named_, *namedType, *added_, *addedType;
    const char* rate;
    const char* type;
  } cases[] = {{false, false, "20", "元", "30", "元", "10", "元"}, {false, true, "20", "元", "30", "元", "30", "元"},
               {true, false, "20", "元", "30", "元", "20", "元"},  {true, true, "20", "元", "30", "元", "30", "元"},
               {true, true, "30", "元", "20", "元", "30", "元"},   {true, true, "20", "元", "20", "%", "20", "%"}};
  int autoId = 1;
  for (const auto& c : cases) {
    // Each case has goods of its own, G1, G2 and so on, so the lookup can only find the commission
    // row just added.
    const QString goods = QStringLiteral("G%1").arg(autoId);
    bill.Goods({"GX", "100"});
    Deduct(autoId, goods.toUtf8().constData(), "H1", "100", "10", "元", c.named_, c.namedType, c.added_, c.addedType);
    TClientDataSet* workers = bill.Bill().cdsConsumeWorker;
    bill.Bill().Cash().AppendConsumeWorker("R1", goods, "A1", "H1", QString(), QString(), QString(), bill.Bill().cdsConsume,
                                       workers, c.named, c.added);
    // The call leaves the dataset on the technician row it has added, so the values can be read
    // without a Locate.
    EXPECT_EQ(workers->FieldByName("F_DEDUCTFACTOR")->AsCurrency(), Money(c.rate)) << autoId;
    EXPECT_EQ(workers->FieldByName("F_DEDUCTTYPE")->AsString(), Q(c.type)) << autoId;
    EXPECT_EQ(workers->FieldByName("F_GOODSDEDUCTAUTOID")->AsInteger(), autoId);
    ++autoId;
  }
}

TEST_F(Lines, AppendConsumeWorkerAddsItsLineWhenMissing) {
  bill.Goods({"G1", "80"});
  Deduct(1, "G1", "H1");
  TClientDataSet* workers = bill.Bill().cdsConsumeWorker;
  // Neither a headship nor a line id is given. The headship comes from the goods' commission row,
  // H1, and a new line is created to hold the technician.
  bill.Bill().Cash().AppendConsumeWorker("R1", "G1", "A1", QString(), QString(), QString(), "D7", bill.Bill().cdsConsume,
                                     workers, true, false);
  const QString first = workers->FieldByName("F_ID")->AsString();
  EXPECT_TRUE(IsTemporaryID(first));
  EXPECT_EQ(workers->FieldByName("F_CONSUMEID")->AsString(), Q("-10000"));
  // The summary is put together from the technician's number, a plus for a named one, the job
  // title and the money factor.
  EXPECT_EQ(bill.LineText("-10000", "F_WORKERDEDUCT"), Q("007+技师100%"));
  EXPECT_EQ(bill.LineMoney("-10000", "F_GATHERINGSUM"), Currency(80));
  EXPECT_EQ(bill.LineText("-10000", "F_RECEIVEID"), Q("R1"));
  EXPECT_EQ(bill.LineText("-10000", "F_GoodsName"), Q("G1"));
  // A second technician on that line: the summary is his part.
  bill.Bill().Cash().AppendConsumeWorker("R1", "G1", "A2", "H1", "-10000", QString(), QString(), bill.Bill().cdsConsume,
                                     workers, false, false);
  EXPECT_TRUE(IsTemporaryID(workers->FieldByName("F_ID")->AsString()));
  EXPECT_NE(workers->FieldByName("F_ID")->AsString(), first);
  EXPECT_EQ(bill.LineText("-10000", "F_WORKERDEDUCT"), Q("008技师100%"));
  EXPECT_EQ(bill.LinesOf("G1"), 1);
}

TEST(LinesRefit, AGoodsChangeRefitsTheTechniciansToTheNewCommissionRows) {
  struct {
    const char* goods;
    QStringList workers;
    // A1 follows his headship to the new goods' row. For G2, A2 is dropped because it has no H2
    // row. G3 has an H3 row nobody fills, so the edit is asked for. G4 has no commissions, so all
    // rows go. G5 has two H1 rows, and the two technicians take one each.
    bool editShown;
  } cases[] = {{"G2", {"A1:4"}, false}, {"G3", {"A1:5"}, true}, {"G4", {}, false}, {"G5", {"A1:7", "A2:8"}, false}};
  for (const auto& c : cases) {
    TBillFixture local;
    TCdsDSSM& m = local.Module();
    Define(m.cdsVGoodsIsSale(), {{"F_ID", kS}, {"F_Price", kM}, {"F_CanRebate", kI}, {"F_State", kS}, {"F_ISSTORAGE", kI},
                               {"F_CostType", kS}, {"F_Cost", kM}, {"F_GOODSTYPE1ID", kS}});
    Define(m.cdsWorkerAllNatural(), {{"F_ARCHIVESID", kS}, {"F_ID", kS}});
    for (const char* g : {"G1", "G2", "G3", "G4", "G5"})
      local.Row(m.cdsVGoodsIsSale(), {{"F_ID", g}, {"F_Price", Currency(100)}, {"F_CostType", Q("元")}});
    auto deduct = [&](int id, const char* goods, const char* headship) {
      local.Row(m.cdsVGoodsDeductDetailIsSale(), {{"F_AUTOID", id}, {"F_GOODSID", goods}, {"F_HEADSHIPID", headship},
                                                {"F_MONEYFACTOR", Currency(100)}, {"F_DEDUCT", Currency(10)},
                                                {"F_DEDUCTTYPE", Q("元")}});
    };
    deduct(1, "G1", "H1");
    deduct(2, "G1", "H2");
    deduct(4, "G2", "H1");
    deduct(5, "G3", "H1");
    deduct(6, "G3", "H3");
    deduct(7, "G5", "H1");
    deduct(8, "G5", "H1");
    local.Reception({"R1"});
    local.Line({"L1", "G1"});
    local.Worker({"W1", "L1", "A1", "H1", 0, 0, 1});
    // For G5 both technicians must share headship H1, to show that one commission row is not given
    // out twice.
    local.Worker({"W2", "L1", "A2", c.goods == Q("G5") ? "H1" : "H2", 0, 0, 2});
    CurrentBillSession()->cdsConsume->Locate("F_ID", Variant(Q("L1")));
    bool show = false;
    CurrentBillSession()->Cash().AppendConsume(true, Q(c.goods), false, show, false, false, QString());
    TClientDataSet rows;
    rows.CloneCursor(CurrentBillSession()->cdsConsumeWorker, true);
    QStringList got;
    for (rows.First(); !rows.Eof(); rows.Next())
      got << rows.FieldByName("F_WORKERID")->AsString() + u':' + rows.FieldByName("F_GOODSDEDUCTAUTOID")->AsString();
    EXPECT_EQ(got, c.workers) << c.goods;
    EXPECT_EQ(show, c.editShown) << c.goods;
    EXPECT_EQ(local.LineText("L1", "F_GOODSID"), Q(c.goods));
    if (c.workers.isEmpty()) {
      EXPECT_TRUE(local.LineText("L1", "F_WORKERDEDUCT").isEmpty());
    }
  }
}

TEST_F(Lines, TheSupervisorsCommissionFollowsTheShopsRuleOnAGoodsChange) {
  struct {
    int mode;
    const char* goods;
    const char* defaultGoods;
    // Mode 0 drops the supervisor and mode 1 takes the new goods' M1 row. Mode 2 takes the row of
    // the cheaper goods: 6 for G2 at 50, but still 3 when G4 at 200 replaces G1 at 100. Mode 3
    // uses the default goods, G9. Where the goods used have no M1 row, or no default is set, no
    // supervisor row remains.
    const char* supervisor;  // "A9:autoid" or empty: no supervisor row
  } cases[] = {{0, "G2", "", ""}, {1, "G2", "", "A9:6"}, {2, "G2", "", "A9:6"}, {2, "G4", "", "A9:3"},
               {3, "G2", "G9", "A9:9"}, {3, "G2", "", ""}, {1, "G5", "", ""}};
  TCdsDSSM& m = bill.Module();
  // All sale prices are 0, so the prices that differ, 100, 50, 200 and 10, stand only in the
  // bill's own goods added below.
  for (const char* g : {"G1", "G2", "G4", "G5", "G9"}) Sale(g, "0");
  bill.Goods({"G1", "100"});
  bill.Goods({"G2", "50"});
  bill.Goods({"G4", "200"});
  bill.Goods({"G5", "10"});
  Deduct(1, "G1", "H1");
  Deduct(3, "G1", "M1");
  Deduct(4, "G2", "H1");
  Deduct(6, "G2", "M1");
  Deduct(7, "G4", "H1");
  Deduct(8, "G4", "M1");
  Deduct(9, "G9", "M1");
  Deduct(10, "G5", "H1");
  bill.Row(m.cdsWorkerNameList(), {{"F_ARCHIVESID", "A9"}, {"F_ID", "099"}, {"F_HEADSHIPID", "M1"}, {"F_SHOPID", "001"}});
  // Ties technicians of H1 to supervisors of headship M1 in shop 001; A9 holds that headship
  // through the row above.
  bill.Row(m.cdsMinisterHeadship(), {{"F_HEADSHIPID", "H1"}, {"F_MINISTERHEADSHIPID", "M1"}, {"F_SHOPID", "001"}});
  int n = 0;
  for (const auto& c : cases) {
    ShopParameter.ChangeConsumeForMinisterCostDuct = c.mode;
    SystemParameter.DefaultGoodsId = Q(c.defaultGoods);
    // The bill is shared by all cases, so each one works on a fresh line with its own technician
    // and supervisor rows.
    const QByteArray line = "L" + QByteArray::number(++n);
    bill.Line({line.constData(), "G1", nullptr, "1", nullptr, nullptr, nullptr, 0, 0, nullptr, 0, nullptr, "A9"});
    bill.Bill().cdsConsume->Edit();
    bill.Bill().cdsConsume->FieldByName("F_MINISTERGOODSID")->SetAsString("G1");
    bill.Bill().cdsConsume->Post();
    bill.Worker({(line + "W").constData(), line.constData(), "A1", "H1", 0, 0, 1});
    bill.Worker({(line + "S").constData(), line.constData(), "A9", "M1", 0, 0, 3});
    ChangeGoods(line.constData(), c.goods);
    // The ordinary technician moves to the H1 row of the new goods whatever the mode: 10 for G5, 7
    // for G4 and 4 for G2.
    QStringList expected = {Q(c.goods) == QLatin1String("G5") ? "A1:10" : c.goods == Q("G4") ? "A1:7" : "A1:4"};
    if (*c.supervisor) expected << Q(c.supervisor);
    EXPECT_EQ(WorkersOf(line.constData()), expected) << c.mode << c.goods;
  }
}

// ---- Deleting lines -----------------------------------------------------------------

TEST_F(Lines, AnUnsavedLineGoesWithoutRightsTogetherWithItsRowsAndTickets) {
  bill.Goods({"G1", "50"});
  bill.Line({"L1", "G1"});
  bill.Worker({"W1", "L1", "A1"});
  bill.Ticket({"T1", 2, "L1"});
  bill.Line({"L2", "G1"});
  // Adding L2 moved the cursor, and DeleteConsume removes the line it stands on.
  bill.Bill().cdsConsume->Locate("F_ID", Variant(Q("L1")));
  answers.Answer(ID::OK);  // the right is asked for, then the unsaved line goes anyway
  bill.Bill().Cash().DeleteConsume();
  EXPECT_FALSE(bill.HasLine("L1"));
  EXPECT_TRUE(bill.HasLine("L2"));
  EXPECT_TRUE(WorkersOf("L1").isEmpty());
  EXPECT_FALSE(bill.Bill().cdsTicketEdit->Locate("F_ID", Variant(Q("T1"))));
  // A line that was never saved leaves no note for the technicians.
  EXPECT_EQ(bill.Bill().cdsDeleteConsume->RecordCount(), 0);
}

TEST_F(Lines, SavedLinesNeedTheirRightsAndAreNotedForTheTechnicians) {
  // Class lists are compared item by item: "1" is not in "10,11".
  ShopParameter.DefaultTeaType = QStringLiteral("10,11");
  // Here the items carry quotes and a space, and "22" must still be found, while "2" must not
  // match part of "21" or "22".
  ShopParameter.DefaultConsumeSpiceType = QStringLiteral("'21', '22'");
  struct {
    const char* type1;
    bool started;
    bool right35, right209;
    // A saved line needs right 35. Once it has started it needs right 209 as well, unless its
    // class is in the tea or spice list: "10" and "22" go with 35 alone, "2" does not.
    bool deleted;
  } cases[] = {{"1", false, false, false, false}, {"1", false, true, false, true}, {"1", true, true, false, false},
               {"1", true, true, true, true},     {"10", true, true, false, true}, {"22", true, true, false, true},
               {"2", true, true, false, false}};
  int n = 0;
  for (const auto& c : cases) {
    // Starts each case without rights, since Grant only ever adds one.
    UserPopedom = QString(400, u'0');
    if (c.right35) Grant(35);
    if (c.right209) Grant(209);
    const QByteArray line = "S" + QByteArray::number(++n);
    const QByteArray goods = "G" + QByteArray(c.type1);
    bill.Goods({goods.constData(), "50", "服务项目", c.type1});
    bill.Line({line.constData(), goods.constData(), nullptr, "2", nullptr, c.started ? "2024-05-01 11:00:00" : nullptr});
    bill.Worker({(line + "W").constData(), line.constData(), "A1"});
    Saved();
    // The notes pile up over the cases, so only the increase is compared.
    const int noted = bill.Bill().cdsDeleteConsume->RecordCount();
    bill.Bill().cdsConsume->Locate("F_ID", Variant(Q(line.constData())));
    // Forgets the boxes of earlier cases, so that Last can only be this case's refusal.
    answers.Clear();
    // Each missing right is refused with the house's words (no grants here).
    if (!c.right35 || (c.started && !c.right209 && !c.deleted)) answers.Answer(ID::OK);
    bill.Bill().Cash().DeleteConsume();
    EXPECT_EQ(!bill.HasLine(line.constData()), c.deleted) << c.type1 << c.started << c.right35 << c.right209;
    EXPECT_EQ(bill.Bill().cdsDeleteConsume->RecordCount() - noted, c.deleted ? 1 : 0);
    if (!c.deleted) {
      EXPECT_EQ(answers.Last().text, Q("对不起,您没有权限执行操作!"));
    } else {
      // The saved line's technicians are left to the server.
      EXPECT_EQ(WorkersOf(line.constData()).size(), 1);
    }
  }
  TClientDataSet* noted = bill.Bill().cdsDeleteConsume;
  // The last line deleted is the one of class "22"; the case after it is refused and adds no note.
  // Its amount of 2 is noted unchanged.
  noted->Last();
  EXPECT_EQ(noted->FieldByName("F_WorkerID")->AsString(), Q("A1"));
  EXPECT_EQ(noted->FieldByName("F_GoodsName")->AsString(), Q("G22"));
  EXPECT_EQ(noted->FieldByName("F_AMOUNT")->AsCurrency(), Currency(2));
}

TEST_F(Lines, TheAddOnParentGoesWithTheLine) {
  Grant(35);
  bill.Goods({"G1", "50"});
  bill.Line({"P1", "G1"});
  bill.Line({"A1", "G1"});
  bill.Line({"X1", "G1"});
  TClientDataSet* consume = bill.Bill().cdsConsume;
  // The cursor stays on A1 through the edit and the merge, so the deletion below starts from the
  // add-on and takes its parent P1 along.
  consume->Locate("F_ID", Variant(Q("A1")));
  consume->Edit();
  consume->FieldByName("F_GOODSPLUSPARENTID")->SetAsString("P1");
  consume->Post();
  Saved();
  bill.Bill().Cash().DeleteConsume();
  EXPECT_FALSE(bill.HasLine("A1"));
  EXPECT_FALSE(bill.HasLine("P1"));
  EXPECT_TRUE(bill.HasLine("X1"));
  // X1 has no parent, so deleting it removes just that line, the last one left.
  consume->Locate("F_ID", Variant(Q("X1")));
  bill.Bill().Cash().DeleteConsume();
  EXPECT_EQ(consume->RecordCount(), 0);
}

// ---- Returning lines ----------------------------------------------------------------

TEST_F(Lines, AReturnedLineGetsANegativeCopyWithItsTechnicians) {
  bill.Goods({"G1", "50"});
  bill.Line({"L1", "G1", nullptr, "2"});
  bill.Worker({"W1", "L1", "A1"});
  bill.Ticket({"T1", 2, "L1"});
  TClientDataSet* consume = bill.Bill().cdsConsume;
  consume->Edit();
  consume->FieldByName("F_REMARK")->SetAsString("x");
  consume->FieldByName("F_WORKERDEDUCT")->SetAsString(Q("007技师100%"));
  consume->Post();
  // Returning works on saved lines only, so the line and its rows are merged first.
  Saved();
  consume->Locate("F_ID", Variant(Q("L1")));
  bill.Bill().Assist().BackConsume();
  // The note is added after the existing remark with a slash; a line without a remark gets the
  // note alone.
  EXPECT_EQ(bill.LineText("L1", "F_REMARK"), Q("x/退消费:L1"));
  // L1 was created without times, and returning it fills in both start and end.
  EXPECT_FALSE(bill.LineText("L1", "F_ENDDATETIME").isEmpty());
  EXPECT_FALSE(bill.LineText("L1", "F_STARTDATETIME").isEmpty());
  struct {
    const char* field;
    // Amount and sums change sign: 2 at 50 is 100, so the copy carries -2 and -100. Goods, summary
    // and remark are copied as they are, and F_BACKCONSUMEID points back to L1.
    const char* value;
  } copy[] = {{"F_AMOUNT", "-2"}, {"F_GATHERINGSUM", "-100"}, {"F_RECEIVABLESUM", "-100"}, {"F_BACKCONSUMEID", "L1"},
              {"F_REMARK", "x/退消费:L1"}, {"F_GOODSID", "G1"}, {"F_WORKERDEDUCT", "007技师100%"}};
  for (const auto& c : copy) EXPECT_EQ(bill.LineText("-10000", c.field), Q(c.value)) << c.field;
  // Nothing follows the colon because the technician was entered without a commission number. The
  // copy gets its own row, and the original keeps his.
  EXPECT_EQ(WorkersOf("-10000"), QStringList{"A1:"});
  EXPECT_EQ(WorkersOf("L1"), QStringList{"A1:"});
  EXPECT_FALSE(bill.Bill().cdsTicketEdit->Locate("F_ID", Variant(Q("T1"))));
  // The pair cancels out.
  Currency sum;
  for (consume->First(); !consume->Eof(); consume->Next()) sum += consume->FieldByName("F_GATHERINGSUM")->AsCurrency();
  EXPECT_EQ(sum, Currency());
  EXPECT_FALSE(bill.Bill().cdsConsumeWorker->Filtered());
}

TEST_F(Lines, ReturningDropsTechniciansNotChosenYetAndLeavesNewLinesAlone) {
  bill.Goods({"G1", "50"});
  bill.Line({"L1", "G1"});
  // One row with 随意 in place of a technician is enough to drop all of them: A1 goes too, and the
  // summary is emptied on both the line and its copy.
  bill.Worker({"W1", "L1", "随意"});
  bill.Worker({"W2", "L1", "A1"});
  TClientDataSet* consume = bill.Bill().cdsConsume;
  consume->Edit();
  consume->FieldByName("F_WORKERDEDUCT")->SetAsString("x");
  consume->Post();
  Saved();
  // Added after the merge, N1 is both new and current, so the first return meets an unsaved line
  // and must change nothing: still two lines and no remark.
  bill.Line({"N1", "G1"});
  bill.Bill().Assist().BackConsume();
  EXPECT_EQ(consume->RecordCount(), 2);
  EXPECT_TRUE(bill.LineText("N1", "F_REMARK").isEmpty());
  consume->Locate("F_ID", Variant(Q("L1")));
  bill.Bill().Assist().BackConsume();
  EXPECT_TRUE(bill.LineText("L1", "F_WORKERDEDUCT").isEmpty());
  EXPECT_TRUE(WorkersOf("L1").isEmpty());
  EXPECT_TRUE(WorkersOf("-10000").isEmpty());
  EXPECT_EQ(bill.LineText("-10000", "F_REMARK"), Q("退消费:L1"));
}

}  // namespace
