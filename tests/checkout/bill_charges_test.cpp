// The bill-level charge lines: room minimum, hand-tag overtime, bath fee,
// hand-tag minimum consumption and the overnight fee.
#include <gtest/gtest.h>

#include "checkout/cash_calc_behavior.h"
#include "checkout/bill_session.h"
#include "serverlink/cds_dssm.h"
#include "tests/checkout/bill_fixture.h"
#include "tests/checkout/checkout_server_suite.h"
#include "platform/message_box_host.h"
#include "tests/support/dialog_answerer.h"

namespace {


// ---- Room minimum ------------------------------------------------------------

class RoomMinimum : public ::testing::Test {
 protected:
  void SetUp() override {
    // The parameters are set after the fixture member has been constructed, an order the other
    // tests here keep too.
    ShopParameter.RoomIsLeast = true;
    ShopParameter.RoomLeastGoodsID = Q("MIN");
    // The minimum item has price 0, so the money on its line has to come from the shortfall. S1
    // alone (150) stays under RM1's 200, while S1 and S2 together (210) pass it.
    bill.Goods({"MIN", "0"});
    bill.Goods({"S1", "150"});
    bill.Goods({"S2", "60"});
    bill.Row(CdsDSSM->cdsRoom(), {{"F_ID", "RM1"}, {"F_ISLEAST", 1}, {"F_LEAST", Currency(200)}, {"F_SHOWID", "101"}});
    // RM2 has its minimum switched off, which makes it the target for the room change test.
    bill.Row(CdsDSSM->cdsRoom(), {{"F_ID", "RM2"}, {"F_ISLEAST", 0}, {"F_LEAST", Currency(0)}, {"F_SHOWID", "102"}});
  }
  TBillFixture bill;
};

TEST_F(RoomMinimum, MakesUpTheBillAndGoesOnceReached) {
  bill.Reception({"R1", "RM1"});
  bill.Line({"L1", "S1"});
  bill.Recalc();
  ASSERT_EQ(bill.LinesOf("MIN"), 1);
  // Before saving, the generated line is found under the provisional id -10000. Its money is the
  // shortfall, 200 - 150 = 50.
  EXPECT_EQ(bill.LineMoney("-10000", "F_GATHERINGSUM"), Currency(50));
  // The bill and the receipt show the item's name before the bill is saved.
  EXPECT_EQ(bill.LineText("-10000", "F_GoodsName"), Q("MIN"));
  // A second pass must leave the line alone. If its own 50 counted as consumption, the total would
  // reach 200 and the line would wrongly disappear.
  bill.Recalc();
  EXPECT_EQ(bill.LineMoney("-10000", "F_GATHERINGSUM"), Currency(50));
  bill.Line({"L2", "S2"});
  bill.Recalc();
  EXPECT_EQ(bill.LinesOf("MIN"), 0);
}

// Consumption stays at 150 throughout, so the line can go only because the reception now points to
// a room without a minimum.
TEST_F(RoomMinimum, TheMinimumOfTheOldRoomGoesAfterARoomChange) {
  bill.Reception({"R1", "RM1"});
  bill.Line({"L1", "S1"});
  bill.Recalc();
  ASSERT_EQ(bill.LinesOf("MIN"), 1);
  // R1 is the only reception, so First() lands on it. The dataset must be in edit mode before the
  // field is set, and Post() stores the change before the recalculation reads it.
  bill.Bill().cdsReceive->First();
  bill.Bill().cdsReceive->Edit();
  bill.Bill().cdsReceive->FieldByName(Q("F_ROOMID"))->SetAsString(Q("RM2"));
  bill.Bill().cdsReceive->Post();
  bill.Recalc();
  EXPECT_EQ(bill.LinesOf("MIN"), 0);
}

// ---- Overtime and bath fee --------------------------------------------------------

TEST(HandBrandOvertime, AddedOnceAfterTheAllowedStay) {
  TBillFixture bill;
  ShopParameter.IsHandBrandOverTime = true;
  ShopParameter.HandBrandOverTimeGoodsID = Q("OT");
  // The limit itself is still free: with the clock at 12:00, a stay of 180 minutes costs nothing
  // and 181 minutes brings the charge. R3 stays four hours but has no hand tag, so it is not
  // charged either.
  ShopParameter.HandBrandOverTimeOut = 180;
  bill.Goods({"OT", "30"});
  bill.Reception({"R1", "", "H1", "2024-05-01 08:59:00"});           // 181 minutes
  bill.Reception({"R2", "", "H2", "2024-05-01 09:00:00"});           // 180 minutes
  bill.Reception({"R3", "", "", "2024-05-01 08:00:00"});             // no hand tag
  // The second pass checks that an overtime line already on the bill is not added again.
  bill.Recalc();
  bill.Recalc();
  EXPECT_EQ(bill.LinesOf("OT"), 1);
  EXPECT_EQ(bill.LineText("-10000", "F_RECEIVEID"), Q("R1"));
  EXPECT_EQ(bill.LineMoney("-10000", "F_GATHERINGSUM"), Currency(30));
  EXPECT_EQ(bill.LineText("-10000", "F_GoodsName"), Q("OT"));
}

// In modes 1 and 3 a bill with just a drink gets the bath fee and a bill with a massage does not.
// Mode 2 charges it even with the massage. R2 has no hand tag, and no case expects more than one
// fee for the two receptions.
TEST(BathFee, ByMode) {
  struct {
    int mode;
    const char* goods;
    int fees;
  } cases[] = {{1, "DRINK", 1}, {1, "MASSAGE", 0}, {3, "DRINK", 1}, {3, "MASSAGE", 0}, {2, "MASSAGE", 1}};
  for (const auto& c : cases) {
    TBillFixture bill;
    ShopParameter.OnlySmallGoodsIsPaid = c.mode;
    ShopParameter.OnlySmallGoodsPaidGoodsID = Q("BATH");
    ShopParameter.OnlySmallGoodsIsPaidGoodsType1IDs = Q("DR");
    bill.Goods({"BATH", "38"});
    // The drink carries both marks, the goods type DR named in the parameter and the small goods
    // flag, while the massage has neither.
    TGoodsSpec drink{"DRINK", "10", "产品", "DR"};
    drink.IsSmall = 1;
    bill.Goods(drink);
    bill.Goods({"MASSAGE", "100"});
    bill.Reception({"R1", "", "H1"});
    bill.Reception({"R2", "", ""});
    bill.Line({"L1", c.goods});
    bill.Recalc();
    EXPECT_EQ(bill.LinesOf("BATH"), c.fees) << c.mode << c.goods;
  }
}

// Each charge is switched on without a goods id, then its step is called directly instead of
// through Recalc, so the dialog can come from that step alone.
TEST(ChargeItems, AMissingItemIsReported) {
  struct {
    // Lambdas without captures convert to plain function pointers. They cannot reach the local
    // fixture, so the steps go through CurrentBillSession().
    void (*switchOn)();
    void (*step)();
    const char16_t* text;
  } cases[] = {
      {[] { ShopParameter.RoomIsLeast = true; }, [] { CurrentBillSession()->Calc().CalRoomLeast(); },
       u"最低房费对应的项目编号不存在,请通知管理员!"},
      {[] { ShopParameter.IsHandBrandOverTime = true; }, [] { CurrentBillSession()->Calc().CalHandBrandOverTime(); },
       u"最低手牌超时费对应的项目编号不存在,请通知管理员!"},
      {[] { ShopParameter.HandBrandIsLeast = 1; }, [] { CurrentBillSession()->Calc().CalHandBrandLeast(QString()); },
       u"最低手牌消费对应的项目编号不存在,请通知管理员!"},
      {[] { ShopParameter.OnlySmallGoodsIsPaid = 2; }, [] { CurrentBillSession()->Calc().CalOnlySmallGoodsPaid(); },
       u"浴资对应的项目编号不存在,请通知管理员!"}};
  for (const auto& c : cases) {
    TBillFixture bill;
    bill.Reception({"R1", "", "H1"});
    bill.Goods({"S1", "10"});
    bill.Line({"L1", "S1"});
    c.switchOn();
    // The answer has to be waiting before the step runs, because the step itself opens the dialog.
    TDialogAnswerer answers;
    answers.Answer(ID::OK);
    c.step();
    // Comparing the whole list also proves that exactly one dialog appeared. The record count of 1
    // below is L1, so no charge line was added without an item.
    EXPECT_EQ(answers.Texts(), QStringList{QString::fromUtf16(c.text)});
    EXPECT_EQ(CurrentBillSession()->cdsConsume->RecordCount(), 1);
  }
}

// ---- Hand-tag minimum and overnight (new ids from the server) -----------------------

class ServerCharges : public TCheckoutServerSuite {
 protected:
  // Sets up the chain from a reception to its minimum: tag H1 points to type HT, and HT holds the
  // amount. A test has to give its reception the tag H1 for the minimum to apply.
  void HandTag(const char* minimum) {
    bill.Row(CdsDSSM->cdsHandBrandType(), {{"F_ID", "HT"}, {"F_MONEY", Money(minimum)}});
    bill.Row(CdsDSSM->cdsHandBrand(), {{"F_ID", "H1"}, {"F_HANDBRANDTYPEID", "HT"}, {"F_SHOWID", "H1"}});
  }
  TBillFixture bill;
  // Walked on SQLite and on PostgreSQL.
  void MakeUpMinimumIgnoresTicketsAndFollowsTheConsumption();
  // These bodies are members of the fixture so that the TEST_F of either database can call the
  // same code.
  void OvernightLineCountsNightsLessWaived();
};
using ServerChargesOnPostgres = CheckoutServerOnPostgres<ServerCharges>;

void ServerCharges::MakeUpMinimumIgnoresTicketsAndFollowsTheConsumption() {
  ShopParameter.HandBrandIsLeast = 1;
  ShopParameter.HandBrandLeastGoodsID = Q("LEAST");
  HandTag("100");
  bill.Goods({"LEAST", "0"});
  bill.Goods({"S1", "60"});
  bill.Goods({"S2", "40"});
  bill.Reception({"R1", "", "H1"});
  bill.Line({"L1", "S1"});
  bill.Ticket({"T1", 0, "L1", "R1", "10", "10"});
  bill.Recalc();
  ASSERT_EQ(bill.LinesOf("LEAST"), 1);
  // The id is read from the line because the server issues it here, with the prefix 001-, instead
  // of the provisional -10000.
  bill.Bill().cdsConsume->Locate(Q("F_GOODSID"), Variant(Q("LEAST")));
  const QString least = bill.Bill().cdsConsume->FieldByName(Q("F_ID"))->AsString();
  EXPECT_TRUE(least.startsWith(Q("001-"))) << least.toStdString();
  // The shortfall is 100 - 60 = 40. Had the ticket's 10 been taken off the consumption, it would
  // be 50.
  EXPECT_EQ(bill.LineMoney(least.toUtf8().constData(), "F_GATHERINGSUM"), Currency(40));
  bill.Line({"L2", "S2"});
  bill.Recalc();
  // S2 brings consumption to 60 + 40 = 100, so the shortfall is zero. Looking it up by the same id
  // checks that the line was updated in place, not replaced.
  EXPECT_EQ(bill.LineMoney(least.toUtf8().constData(), "F_GATHERINGSUM"), Currency());
  // A minimum line worth zero stays on the bill until this switch is on; the next recalculation
  // then removes it.
  ShopParameter.EnableDeleteFreeLeastGoods = true;
  bill.Recalc();
  EXPECT_EQ(bill.LinesOf("LEAST"), 0);
}
TEST_F(ServerCharges, MakeUpMinimumIgnoresTicketsAndFollowsTheConsumption) { MakeUpMinimumIgnoresTicketsAndFollowsTheConsumption(); }
TEST_F(ServerChargesOnPostgres, MakeUpMinimumIgnoresTicketsAndFollowsTheConsumption) { MakeUpMinimumIgnoresTicketsAndFollowsTheConsumption(); }

// The first 60 minutes count as 1 unit and each further 30 as 2. From 10:00 to 12:00 is 60 + 2 x
// 30 minutes, so 1 + 2 x 2 = 5. The second stay is 1 minute 40 seconds longer and is expected to
// add one unit, not the two of a whole block.
TEST_F(ServerCharges, TimedMinimumCountsUnitsAndFreeUnits) {
  struct {
    const char* start;  // now is 12:00
    const char* units;
  } cases[] = {{"2024-05-01 10:00:00", "5"}, {"2024-05-01 09:58:20", "6"}};
  for (const auto& c : cases) {
    // A new fixture per case keeps the first case's reception and minimum line out of the second.
    TBillFixture local;
    ShopParameter.HandBrandIsLeast = 3;
    ShopParameter.HandBrandLeastGoodsID = Q("LEAST");
    local.Row(CdsDSSM->cdsHandBrandType(), {{"F_ID", "HT"}, {"F_MONEY", Currency(100)}});
    local.Row(CdsDSSM->cdsHandBrand(), {{"F_ID", "H1"}, {"F_HANDBRANDTYPEID", "HT"}});
    TGoodsSpec g{"LEAST", "10"};
    g.TimingType = 2, g.TimeKeeping = 10, g.StartTimes = 60, g.StartTimesPrice = "1", g.Times = 30, g.TimesPrice = "2";
    local.Goods(g);
    local.Reception({"R1", "", "H1", c.start});
    local.Recalc();
    ASSERT_EQ(local.LinesOf("LEAST"), 1) << c.start;
    local.Bill().cdsConsume->Locate(Q("F_GOODSID"), Variant(Q("LEAST")));
    EXPECT_EQ(local.Bill().cdsConsume->FieldByName(Q("F_AMOUNT"))->AsCurrency(), Money(c.units)) << c.start;
  }
}

// The two-hour stay gives 5 units, as in the test above. S1 at 200 is over the minimum of 50,
// which takes off one unit, and the gift line L2 takes off its amount of 2, leaving 5 - 1 - 2 = 2.
TEST_F(ServerCharges, TimedMinimumAboveTheMinimumGivesCardGiftsAndOneUnit) {
  ShopParameter.HandBrandIsLeast = 3;
  ShopParameter.HandBrandLeastGoodsID = Q("LEAST");
  ShopParameter.HandBrandIsLeastNoAutoCalTicketGoodsID = Q("GIFT");
  HandTag("50");
  TGoodsSpec g{"LEAST", "10"};
  g.TimingType = 2, g.StartTimes = 60, g.StartTimesPrice = "1", g.Times = 30, g.TimesPrice = "2";
  bill.Goods(g);
  bill.Goods({"GIFT", "0"});
  bill.Goods({"S1", "200"});
  bill.Reception({"R1", "", "H1", "2024-05-01 10:00:00"});
  bill.Line({"L1", "S1"});
  bill.Line({"L2", "GIFT", "0", "2"});
  bill.Recalc();
  bill.Bill().cdsConsume->Locate(Q("F_GOODSID"), Variant(Q("LEAST")));
  EXPECT_EQ(bill.Bill().cdsConsume->FieldByName(Q("F_AMOUNT"))->AsCurrency(), Currency(2));
  EXPECT_TRUE(bill.Bill().cdsConsume->FieldByName(Q("F_REMARK"))->AsString().endsWith(QStringLiteral(u",其中有1个为满减 赠送次为2")));
  // The pointer is kept and read again after the second recalculation, so the session must refill
  // this dataset rather than replace it.
  TClientDataSet* bath = bill.Bill().cdsBathAmount;
  ASSERT_EQ(bath->RecordCount(), 1);
  EXPECT_EQ(bath->FieldByName(Q("F_Amount"))->AsCurrency(), Currency(5));
  EXPECT_EQ(bath->FieldByName(Q("F_ManJianAmount"))->AsInteger(), 1);
  EXPECT_EQ(bath->FieldByName(Q("F_GiveAmount"))->AsCurrency(), Currency(2));
  // More gifts than units: the line costs nothing, never less.
  ASSERT_TRUE(bill.Bill().cdsConsume->Locate(Q("F_ID"), Variant(Q("L2"))));
  // The cursor was last on the minimum line, so Edit() without the Locate above would change the
  // wrong row.
  bill.Bill().cdsConsume->Edit();
  bill.Bill().cdsConsume->FieldByName(Q("F_AMOUNT"))->SetAsCurrency(Currency(9));
  bill.Bill().cdsConsume->Post();
  bill.Recalc();
  bill.Bill().cdsConsume->Locate(Q("F_GOODSID"), Variant(Q("LEAST")));
  // 5 - 1 - 9 would be negative, so the amount stops at 0. The remark counts just the 4 gifts that
  // could be used, while the F_GiveAmount row below keeps all 9.
  EXPECT_EQ(bill.Bill().cdsConsume->FieldByName(Q("F_AMOUNT"))->AsCurrency(), Currency());
  EXPECT_EQ(bill.Bill().cdsConsume->FieldByName(Q("F_GATHERINGSUM"))->AsCurrency(), Currency());
  EXPECT_EQ(bill.Bill().cdsConsume->FieldByName(Q("F_REMARK"))->AsString(),
            QStringLiteral(u"手牌最低消费参数3,卡赠送次数:5-5=0,其中有1个为满减 赠送次为4"));
  EXPECT_EQ(bath->FieldByName(Q("F_GiveAmount"))->AsCurrency(), Currency(9));
}

// The tag type picks the item: R1's child tag gets KIDLEAST, R2's ordinary tag gets LEAST, and R3
// without a tag gets nothing. R2 starts with two LEAST lines, X1 and X2, and the recalculation has
// to cut them to one.
TEST_F(ServerCharges, FixedMinimumItemPerTagTypeAndOnlyOneLine) {
  ShopParameter.HandBrandIsLeast = 2;
  ShopParameter.HandBrandLeastGoodsID = Q("LEAST");
  ShopParameter.ChildrenHandBrandType = Q("KID");
  ShopParameter.ChildrenHandBrandLestGoodsID = Q("KIDLEAST");
  bill.Row(CdsDSSM->cdsHandBrandType(), {{"F_ID", "KID"}, {"F_MONEY", Currency(30)}});
  bill.Row(CdsDSSM->cdsHandBrandType(), {{"F_ID", "HT"}, {"F_MONEY", Currency(80)}});
  bill.Row(CdsDSSM->cdsHandBrand(), {{"F_ID", "H1"}, {"F_HANDBRANDTYPEID", "KID"}});
  bill.Row(CdsDSSM->cdsHandBrand(), {{"F_ID", "H2"}, {"F_HANDBRANDTYPEID", "HT"}});
  bill.Goods({"LEAST", "80"});
  bill.Goods({"KIDLEAST", "30"});
  bill.Reception({"R1", "", "H1"});
  bill.Reception({"R2", "", "H2"});
  bill.Reception({"R3", "", ""});
  bill.Line({"X1", "LEAST", nullptr, "1", "R2"});
  bill.Line({"X2", "LEAST", nullptr, "1", "R2"});
  bill.Recalc();
  EXPECT_EQ(bill.LinesOf("KIDLEAST"), 1);
  EXPECT_EQ(bill.LinesOf("LEAST"), 1);
}

// The expected nights equal the number of 06:00 marks within the stay, a start at exactly 06:00
// included: 29 April 05:00 to 1 May 10:00 passes three. Texts can outnumber nights, since leaving
// at 05:00 still lists the unfinished night but counts none.
TEST(OverNight, NightCount) {
  TBillFixture bill;
  ShopParameter.OverNighTimeOut = 4;
  ShopParameter.OverNighTimeInterval = Q("6");
  struct {
    const char* start, *now;
    int nights, texts;
  } cases[] = {{"2024-04-30 22:00:00", "2024-05-01 07:00:00", 1, 1},
               {"2024-04-30 22:00:00", "2024-05-01 05:00:00", 0, 1},
               {"2024-04-29 05:00:00", "2024-05-01 10:00:00", 3, 3},
               {"2024-05-01 06:00:00", "2024-05-01 10:30:00", 1, 1},
               {"2024-05-01 07:00:00", "2024-05-01 10:00:00", 0, 0}};
  for (const auto& c : cases) {
    QStringList nights;
    // The current time comes first and the start second, the reverse of the order in the table.
    EXPECT_EQ(TCashCalcBehavior::GetOverNightCount(At(c.now), At(c.start), nights), c.nights) << c.start << c.now;
    EXPECT_EQ(nights.size(), c.texts) << c.start << c.now;
  }
  QStringList nights;
  TCashCalcBehavior::GetOverNightCount(At("2024-05-01 07:00:00"), At("2024-04-30 22:00:00"), nights);
  // The text ends the night at 06:00, not at the departure at 07:00. value(0) gives an empty
  // string for an empty list, so a missing text fails the comparison instead of crashing.
  EXPECT_EQ(nights.value(0), Q("2024-04-30 22:00:00 -> 2024-05-01 06:00:00"));
}

// R1 has the three-night stay from NightCount, so the line is 3 x 20 = 60. R2 arrives at 09:00 on
// the last morning and adds no night.
void ServerCharges::OvernightLineCountsNightsLessWaived() {
  ShopParameter.OverNightGoodsID = Q("NIGHT");
  ShopParameter.OverNighTimeOut = 4;
  ShopParameter.OverNighTimeInterval = Q("6");
  bill.SetNow("2024-05-01 10:00:00");
  bill.Goods({"NIGHT", "20"});
  bill.Reception({"R1", "", "H1", "2024-04-29 05:00:00"});
  bill.Reception({"R2", "", "H2", "2024-05-01 09:00:00"});
  bill.Recalc();
  ASSERT_EQ(bill.LinesOf("NIGHT"), 1);
  bill.Bill().cdsConsume->Locate(Q("F_GOODSID"), Variant(Q("NIGHT")));
  EXPECT_EQ(bill.Bill().cdsConsume->FieldByName(Q("F_GATHERINGSUM"))->AsCurrency(), Currency(60));
  // This dataset holds one row per night, and setting F_CANCEL to 1 waives that night.
  TClientDataSet* nights = bill.Bill().cdsOverNightAmount;
  ASSERT_EQ(nights->RecordCount(), 3);
  nights->First();
  nights->Edit();
  nights->FieldByName(Q("F_CANCEL"))->SetAsInteger(1);
  nights->Post();
  bill.Recalc();
  // The recalculation must keep the waived row and its flag. Rebuilding the rows from scratch
  // would lose the waiver and bring the charge back to 60; with it kept, 2 x 20 = 40 remains.
  EXPECT_EQ(nights->RecordCount(), 3);
  bill.Bill().cdsConsume->Locate(Q("F_GOODSID"), Variant(Q("NIGHT")));
  EXPECT_EQ(bill.Bill().cdsConsume->FieldByName(Q("F_AMOUNT"))->AsCurrency(), Currency(2));
  EXPECT_EQ(bill.Bill().cdsConsume->FieldByName(Q("F_GATHERINGSUM"))->AsCurrency(), Currency(40));
}
TEST_F(ServerCharges, OvernightLineCountsNightsLessWaived) { OvernightLineCountsNightsLessWaived(); }
TEST_F(ServerChargesOnPostgres, OvernightLineCountsNightsLessWaived) { OvernightLineCountsNightsLessWaived(); }

}  // namespace
