// The checkout record, commissions, points and class sums, and a property
// test over random bills.
#include <gtest/gtest.h>

#include <random>

#include "checkout/cash_calc_behavior.h"
#include "checkout/bill_session.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "tests/checkout/bill_fixture.h"

namespace {


// ---- Checkout totals ------------------------------------------------------------

TEST(CheckoutTotals, ABillWithoutLinesOwesMinusEarnestAndTickets) {
  TBillFixture bill;
  bill.Reception({"R1"});
  bill.CheckOut();
  bill.Prepay("20");
  // No line means no consumption, yet the ticket's 10 counts in full and the total goes negative:
  // 0 - 20 - 10 = -30. The cap tested further down with a line on the bill does not cut this
  // ticket to 0.
  bill.Ticket({"T1", 0, nullptr, "R1", "10", "10"});
  bill.Bill().Calc().CalcCheckOut(true, false);
  EXPECT_EQ(bill.CheckOutMoney("F_CONSUME"), Currency());
  EXPECT_EQ(bill.CheckOutMoney("F_EARNEST"), Currency(20));
  EXPECT_EQ(bill.CheckOutMoney("F_TICKET"), Currency(10));
  EXPECT_EQ(bill.CheckOutMoney("F_GATHERING"), Currency(-30));
}

// A session's behaviours total that session's bill, also while a newer
// session is open beside it.
TEST(CheckoutTotals, TheSessionsBehavioursWorkOnItsOwnBill) {
  TBillFixture bill;
  bill.Goods({"S1", "50"});
  bill.Reception({"R1"});
  bill.Line({"L1", "S1"});
  bill.CheckOut();
  // Opened before the sums are made, so a calculation that looked up the latest session instead of
  // its own would read an empty bill and miss the 50.
  TBillSession newer;
  bill.Recalc();
  bill.Bill().Calc().CalcCheckOut(true, false);
  EXPECT_EQ(bill.CheckOutMoney("F_CONSUME"), Currency(50));
  EXPECT_EQ(bill.CheckOutMoney("F_GATHERING"), Currency(50));
  // Totalling the first bill must not open or fill a dataset of the other session as a side
  // effect.
  for (TClientDataSet* ds : newer.DataSets()) EXPECT_FALSE(ds->Active());
}

// The cap is the consumption after the rebate, not before it: 50 at 80 percent leaves 40, so 40 of
// the ticket's 70 is used. Then 50 - 10 - 40 leaves nothing to collect.
TEST(CheckoutTotals, TicketsAreCappedAtTheRebatedConsumption) {
  TBillFixture bill;
  bill.Goods({"S1", "50"});
  bill.Reception({"R1"});
  bill.Line({"L1", "S1"});
  bill.CheckOut("现金", "80");
  bill.Ticket({"T1", 0, nullptr, "R1", "70", "70"});
  bill.Recalc();
  bill.Bill().Calc().CalcCheckOut(true, false);
  EXPECT_EQ(bill.CheckOutMoney("F_CONSUME"), Currency(50));
  EXPECT_EQ(bill.CheckOutMoney("F_REBATEMONEY"), Currency(10));
  EXPECT_EQ(bill.CheckOutMoney("F_TICKET"), Currency(40));
  EXPECT_EQ(bill.CheckOutMoney("F_GATHERING"), Currency());
}

// Each case bills one line and checks how the total becomes a whole amount. The oddment is what is
// taken off, so a negative one raises the sum: 57.60 - (-0.4) = 58. Type 1 drops the fraction,
// type 3 goes up from 57.50 and down from 57.49, and type 0 leaves 57.60 as it is.
TEST(CheckoutTotals, Oddment) {
  struct {
    int type;
    const char* price;
    const char* payType;
    // Matters for the stored-value card (储值卡): the same 57.60 under type 1 stays whole when this
    // is false and loses 0.6 when it is true.
    bool cardOddment;
    const char* oddment, *gathering;
  } cases[] = {{1, "57.60", "现金", false, "0.6", "57"},    {2, "57.60", "现金", false, "-0.4", "58"},
               {3, "57.50", "现金", false, "-0.5", "58"},   {3, "57.49", "现金", false, "0.49", "57"},
               {4, "57.60", "现金", false, "0.6", "57"},    {0, "57.60", "现金", false, "0", "57.6"},
               {1, "57.60", "储值卡", false, "0", "57.6"},  {1, "57.60", "储值卡", true, "0.6", "57"}};
  for (const auto& c : cases) {
    // A new bill for each case, so that no line or checkout record of the case before enters the
    // sums.
    TBillFixture bill;
    SystemParameter.OddmentType = c.type;
    SystemParameter.IsCardOddment = c.cardOddment;
    bill.Goods({"S1", c.price});
    bill.Reception({"R1"});
    bill.Line({"L1", "S1"});
    bill.CheckOut(c.payType);
    bill.Recalc();
    // Goes through the current session while the checks read the fixture's bill, so the case also
    // needs the fixture's session to be the current one.
    CurrentBillSession()->Calc().CalcCheckOut(true, false);
    EXPECT_EQ(bill.CheckOutMoney("F_ODDMENT"), Money(c.oddment)) << c.type << c.price << c.payType;
    EXPECT_EQ(bill.CheckOutMoney("F_GATHERING"), Money(c.gathering)) << c.type << c.price << c.payType;
  }
}

// An oddment typed into the checkout record has to survive the calculation. Both passes deduct it
// from the consumption, 57.60 - 0.6 = 57, and not from the 57 the pass before had left.
TEST(CheckoutTotals, AnEnteredOddmentIsKeptAndDeducted) {
  TBillFixture bill;
  SystemParameter.IsCardOddment = true;
  bill.Goods({"S1", "57.60"});
  bill.Reception({"R1"});
  bill.Line({"L1", "S1"});
  bill.CheckOut("储值卡");
  bill.Bill().cdsCheckOut->Edit();
  bill.Bill().cdsCheckOut->FieldByName(Q("F_ODDMENT"))->SetAsCurrency(Money("0.6"));
  bill.Bill().cdsCheckOut->Post();
  bill.Bill().Calc().CalcCheckOut(true, false);  // type 0, card oddment on: kept
  EXPECT_EQ(bill.CheckOutMoney("F_GATHERING"), Currency(57));
  SystemParameter.OddmentType = 1;
  // The first argument is now false while the rounding type is 1. The entered 0.6 must neither be
  // cleared nor deducted a second time.
  bill.Bill().Calc().CalcCheckOut(false, false);
  EXPECT_EQ(bill.CheckOutMoney("F_ODDMENT"), Money("0.6"));
  EXPECT_EQ(bill.CheckOutMoney("F_GATHERING"), Currency(57));
}

// The checkout takes its own bill's member, also while a newer session is
// open beside it.
TEST(CheckoutTotals, TheBillsMemberBesideANewerSession) {
  TBillFixture bill;
  bill.Reception({"R1"});
  bill.CheckOut();
  bill.Member({"M1", "VIP", "80"});
  // The member belongs to the older session. Taking it from the newer one would leave F_CLIENTID
  // without M1 and the rebate without its 80.
  TBillSession newer;
  bill.Bill().Calc().CalcCheckOut(true, false);
  TClientDataSet* co = bill.Bill().cdsCheckOut;
  EXPECT_EQ(co->FieldByName(Q("F_CLIENTID"))->AsString(), Q("M1"));
  EXPECT_EQ(bill.CheckOutMoney("F_CLIENTREBATE"), Currency(80));
}

// The checkout record holds its receptions, rooms and hand tags as text lists. Receptions are
// joined by a space, a room shared by two receptions appears once, and the empty hand tag of R2
// adds nothing, not even a separator.
TEST(CheckoutTotals, ListsOfReceptionsRoomsAndHandTags) {
  TBillFixture bill;
  // Key and shown number differ on purpose: the lists must carry 101 and A07, not RM1 and H7.
  bill.Row(CdsDSSM->cdsRoom(), {{"F_ID", "RM1"}, {"F_SHOWID", "101"}});
  bill.Row(CdsDSSM->cdsHandBrand(), {{"F_ID", "H7"}, {"F_SHOWID", "A07"}});
  bill.Reception({"R1", "RM1", "H7"});
  bill.Reception({"R2", "RM1", ""});
  bill.CheckOut();
  // Nothing is passed, so the fixture's own default member is used; the last check relies on its
  // id being M1.
  bill.Member({});
  bill.Bill().Calc().CalcCheckOut(true, false);
  TClientDataSet* co = bill.Bill().cdsCheckOut;
  EXPECT_EQ(co->FieldByName(Q("F_RECEIVEID"))->AsString(), Q("R1 R2"));
  EXPECT_EQ(co->FieldByName(Q("F_ROOMID"))->AsString(), Q("101"));
  EXPECT_EQ(co->FieldByName(Q("F_HANDBRANDID"))->AsString(), Q("A07"));
  EXPECT_EQ(co->FieldByName(Q("F_CLIENTID"))->AsString(), Q("M1"));
}

TEST(CheckoutTotals, TheSplitReceptionStaysOutOfTheTotals) {
  TBillFixture bill;
  bill.Goods({"S1", "50"});
  bill.Reception({"R1"});
  bill.Line({"L1", "S1"});
  bill.Line({"L2", "S1", nullptr, "1", "-2"});
  bill.CheckOut();
  bill.Recalc();
  // Set after the recalculation and before the totals: from here on lines of reception -2 count as
  // split off. Without it L2 would add its own 50 to the consumption.
  bill.Form().splitReceiveID = Q("-2");
  bill.Bill().Calc().CalcCheckOut(true, false);
  EXPECT_EQ(bill.CheckOutMoney("F_CONSUME"), Currency(50));
  // L2 is not just left out of the sum. After the calculation the line dataset shows one of the
  // two lines entered.
  EXPECT_EQ(bill.Bill().cdsConsume->RecordCount(), 1);
}

// ---- Commission ----------------------------------------------------------------

class Commission : public ::testing::Test {
 protected:
  // Both quotas of W1 are 100 percent, so the amounts of a scheme reach the expected values
  // unscaled.
  void SetUp() override {
    bill.Reception({"R1"});
    bill.Row(CdsDSSM->cdsWorker(), {{"F_ARCHIVESID", "W1"}, {"F_ISDEDUCTENABLE", 0}, {"F_DEDUCTQUOTIETYTYPE", "%"},
                                  {"F_NAMEDEDUCTQUOTIETYTYPE", "%"}, {"F_DEDUCTQUOTIETY", Currency(100)},
                                  {"F_NAMEDEDUCTQUOTIETY", Currency(100)}});
  }
  // A scheme row of goods and job title H1.
  void Scheme(int id, const char* goods, const char* factor, const char* deduct, const char* type,
              const char* named = "0", const char* namedType = "元", const char* added = "0",
              const char* addedType = "元", const char* headship = "H1") {
    // The type text picks how a rate is read: "%" takes a share of the line's money, "元" is a
    // fixed amount. The named and added rates default to 0, so a test that sets worker flags for
    // them must pass its own.
    bill.Row(CdsDSSM->cdsVGoodsDeductDetailIsSale(),
             {{"F_AUTOID", id}, {"F_GOODSID", goods}, {"F_HEADSHIPID", headship}, {"F_MONEYFACTOR", Money(factor)},
              {"F_DEDUCT", Money(deduct)}, {"F_DEDUCTTYPE", QString::fromUtf8(type)}, {"F_NAMEDEDUCT", Money(named)},
              {"F_NAMEDEDUCTTYPE", QString::fromUtf8(namedType)}, {"F_ADDDEDUCT", Money(added)},
              {"F_ADDDEDUCTTYPE", QString::fromUtf8(addedType)}});
  }
  // Reads one money field of a worker row, unlike the fixture's Row, which adds a row. The filter
  // comes off first, since a filtered-out row could not be located. An unknown id records a
  // failure but does not stop the test, so the value returned then comes from whichever row is
  // current. The dataset's cursor moves.
  Currency Row(const char* id, const char* field) {
    TClientDataSet* ds = bill.Bill().cdsConsumeWorker;
    ds->SetFiltered(false);
    if (!ds->Locate(Q("F_ID"), Variant(Q(id)))) ADD_FAILURE() << id;
    return ds->FieldByName(Q(field))->AsCurrency();
  }
  // GoogleTest builds a new Commission object for each test, so each one starts with its own bill.
  TBillFixture bill;
};

// Ten percent of 100 is 10. With the cost taken off first the base is 100 - 30 = 70 and the
// commission 7.
TEST_F(Commission, PercentOfTheLineAndOfTheGrossProfit) {
  TGoodsSpec g{"S1", "100"};
  g.Cost = "30";
  bill.Goods(g);
  bill.Line({"L1", "S1"});
  Scheme(1, "S1", "100", "10", "%");
  bill.Worker({"W1", "L1", "W1", "H1", 0, 0, 1});
  bill.Recalc();
  bill.Bill().Calc().CalcWorkerDeduct();
  EXPECT_EQ(Row("W1", "F_MONEY"), Currency(100));
  EXPECT_EQ(Row("W1", "F_DEDUCT"), Currency(10));
  SystemParameter.IsGrossProfitReduceCost = 1;
  // A second run on the same rows must replace the earlier money and commission, not add to them.
  bill.Bill().Calc().CalcWorkerDeduct();
  EXPECT_EQ(Row("W1", "F_MONEY"), Currency(70));
  EXPECT_EQ(Row("W1", "F_DEDUCT"), Currency(7));
}

// With an amount of 2 the fixed rates are paid twice: A gets 2 x 30 = 60 and B 2 x 20 = 40. C
// would get 2 x 10 = 20, but its line is presented and PresentRebate halves that to 10. A and B
// stay untouched by PresentRebate.
TEST_F(Commission, FixedAmountsByKindOfClock) {
  SystemParameter.PresentRebate = 50;
  bill.Goods({"S1", "100"});
  bill.Line({"L1", "S1", nullptr, "2"});
  bill.Line({"L2", "S1", nullptr, "2"});
  bill.Line({"L3", "S1", nullptr, "2", nullptr, nullptr, nullptr, 1});
  Scheme(1, "S1", "100", "10", "元", "20", "元", "30", "元");
  bill.Worker({"A", "L1", "W1", "H1", 1, 1, 1});  // named and added
  bill.Worker({"B", "L2", "W1", "H1", 1, 0, 1});  // named
  bill.Worker({"C", "L3", "W1", "H1", 0, 0, 1});  // ordinary, presented line
  bill.Recalc();
  bill.Bill().Calc().CalcWorkerDeduct();
  EXPECT_EQ(Row("A", "F_DEDUCT"), Currency(60));
  EXPECT_EQ(Row("B", "F_DEDUCT"), Currency(40));
  EXPECT_EQ(Row("C", "F_DEDUCT"), Currency(10));
  // A line read back without a rebate is a full-price line, not a free one.
  TClientDataSet* lines = bill.Bill().cdsConsume;
  // Stops the test if the line is missing, because the edit below would otherwise change another
  // row.
  ASSERT_TRUE(lines->Locate(Q("F_ID"), Variant(Q("L2"))));
  lines->Edit();
  lines->FieldByName(Q("F_REBATE"))->Clear();
  lines->Post();
  bill.Bill().Calc().CalcWorkerDeduct();
  EXPECT_EQ(Row("B", "F_DEDUCT"), Currency(40));
}

// Both lines have an amount of 3 and a fixed rate of 5. The ordinary line pays the foreman 5 once;
// the one whose goods class equals DefaultTeaType pays 3 x 5 = 15.
TEST_F(Commission, TheForemanEarnsOncePerLineExceptForTea) {
  ShopParameter.DefaultTeaType = Q("TEA");
  bill.Row(BaseDSSM->cdsT_HEADSHIP, {{"F_ID", "FM"}, {"F_NAME", "领班"}, {"F_TYPE", 1}});
  bill.Goods({"S1", "100"});
  bill.Goods({"T1", "30", "产品", "TEA"});
  bill.Line({"L1", "S1", nullptr, "3", nullptr, nullptr, nullptr, 0, 0, nullptr, 0, nullptr, "F1"});
  bill.Line({"L2", "T1", nullptr, "3", nullptr, nullptr, nullptr, 0, 0, nullptr, 0, nullptr, "F1"});
  Scheme(1, "S1", "100", "5", "元", "0", "元", "0", "元", "FM");
  Scheme(2, "T1", "100", "5", "元", "0", "元", "0", "元", "FM");
  bill.Worker({"A", "L1", "F1", "FM", 0, 0, 1});
  bill.Worker({"B", "L2", "F1", "FM", 0, 0, 2});
  bill.Recalc();
  bill.Bill().Calc().CalcWorkerDeduct();
  EXPECT_EQ(Row("A", "F_DEDUCT"), Currency(5));
  EXPECT_EQ(Row("B", "F_DEDUCT"), Currency(15));
}

// A's goods are of class C9, named in NotStartIsFreedGoodType, so a service never started brings
// neither money nor commission despite the scheme's 10. B's goods have IsInputDeduct set, so the
// rates entered on the worker row win over the scheme's 100 and 10.
TEST_F(Commission, NeverStartedFreeServiceAndHandEnteredRates) {
  ShopParameter.NotStartIsFreedGoodType = Q("C9");
  bill.Goods({"S1", "100", "服务项目", "C9"});
  TGoodsSpec hand{"S2", "100"};
  hand.IsInputDeduct = 1;
  bill.Goods(hand);
  bill.Line({"L1", "S1"});
  bill.Line({"L2", "S2"});
  Scheme(1, "S1", "100", "10", "元");
  Scheme(2, "S2", "100", "10", "元");
  bill.Worker({"A", "L1", "W1", "H1", 0, 0, 1});
  bill.Worker({"B", "L2", "W1", "H1", 0, 0, 2});
  // No Locate comes first: the edit depends on the cursor still standing on B, the row just added.
  // Keep it directly after that call.
  bill.Bill().cdsConsumeWorker->Edit();
  bill.Bill().cdsConsumeWorker->FieldByName(Q("F_MONEYFACTOR"))->SetAsCurrency(Currency(50));
  bill.Bill().cdsConsumeWorker->FieldByName(Q("F_DEDUCTFACTOR"))->SetAsCurrency(Currency(3));
  bill.Bill().cdsConsumeWorker->FieldByName(Q("F_DEDUCTTYPE"))->SetAsString(QStringLiteral(u"元"));
  bill.Bill().cdsConsumeWorker->Post();
  bill.Recalc();
  bill.Bill().Calc().CalcWorkerDeduct();
  EXPECT_EQ(Row("A", "F_MONEY"), Currency());
  EXPECT_EQ(Row("A", "F_DEDUCT"), Currency());
  EXPECT_EQ(Row("B", "F_MONEY"), Currency(50));
  EXPECT_EQ(Row("B", "F_DEDUCT"), Currency(3));
}

// Months are divided by the period and the remainder dropped: 30 / 12 gives 2 full periods, the
// other 6 months earn nothing. The bonus of 2 x 2 = 4 goes on top of the scheme's 10.
TEST_F(Commission, SeniorityBonusPerCompletedPeriod) {
  ShopParameter.IsUseSycService = true;
  ShopParameter.SycServiceMonth = 12;
  ShopParameter.SycServiceMode = QStringLiteral(u"元");
  ShopParameter.SycServiceValue = 2;
  bill.Bill().Context().SetSycCalMode(2);  // the cut-off is the day itself
  // Moves to the worker row that SetUp added before changing its starting date.
  CdsDSSM->cdsWorker()->First();
  CdsDSSM->cdsWorker()->Edit();
  CdsDSSM->cdsWorker()->FieldByName(Q("F_STARTWORKINGDATE"))->SetAsDateTime(At("2021-11-01 00:00:00"));
  CdsDSSM->cdsWorker()->Post();
  bill.Goods({"S1", "100"});
  bill.Line({"L1", "S1"});
  Scheme(1, "S1", "100", "10", "元");
  bill.Worker({"A", "L1", "W1", "H1", 0, 0, 1});
  bill.Recalc();
  bill.Bill().Calc().CalcWorkerDeduct();
  EXPECT_EQ(Row("A", "F_DEDUCT"), Currency(14));  // 30 months: two periods of 2 yuan
}

// ---- Class sums -------------------------------------------------------------------

TEST(GoodsClassSums, OneRowPerClassPaddedToAnEvenCount) {
  // Five classes give five rows, and a blank sixth makes the count even. Classes C3 to C5 keep
  // their rows although no line uses them.
  TBillFixture bill;
  bill.Bill().Context().SetIsGoodsType1Sum(true);
  for (const char* c : {"C1", "C2", "C3", "C4", "C5"}) bill.Row(CdsDSSM->cdsGoodsType1(), {{"F_ID", c}, {"F_Name", c}});
  bill.Goods({"S1", "30", "服务项目", "C1"});
  bill.Goods({"S2", "20", "服务项目", "C2"});
  bill.Reception({"R1"});
  bill.Line({"L1", "S1"});
  bill.Line({"L2", "S1"});
  bill.Line({"L3", "S2"});
  // A class sums what its lines collect, after the rebate.
  bill.CheckOut("现金", "50");
  bill.Recalc();
  bill.Bill().Calc().CalcGoodsType1Sum();
  TClientDataSet* sums = bill.Bill().cdsGoodsType1Sum;
  ASSERT_EQ(sums->RecordCount(), 6);
  sums->First();
  // C1 has two lines of 30, which at 50 percent collect 15 each, so 30. C2 has one line of 20 and
  // collects 10.
  EXPECT_EQ(sums->FieldByName(Q("F_Money"))->AsCurrency(), Currency(30));
  sums->Next();
  EXPECT_EQ(sums->FieldByName(Q("F_Money"))->AsCurrency(), Currency(10));
  sums->Last();
  EXPECT_EQ(sums->FieldByName(Q("F_Name"))->AsString(), QString());
  // With the option off, the calculation must empty the dataset instead of leaving the earlier six
  // rows.
  bill.Bill().Context().SetIsGoodsType1Sum(false);
  bill.Bill().Calc().CalcGoodsType1Sum();
  EXPECT_EQ(sums->RecordCount(), 0);
}

// ---- Property: random bills ---------------------------------------------------------

TEST(RandomBills, RecalculationIsStableAndTheTotalsAddUp) {
  // The fixed seed makes a failing round come back on the next run. Adding, removing or moving a
  // pick changes the bills that follow it.
  std::mt19937 random(20240501);
  // Gives 0 to n - 1; n must be above 0, as it is the divisor.
  auto pick = [&](int n) { return int(random() % unsigned(n)); };
  const char* rebates[] = {"100", "95", "88.5", "80", "72.25"};
  const char* prices[] = {"0", "9.9", "25", "38.8", "99.99", "128"};
  // The negative amount can push a line, or the whole bill, below zero; the ticket checks at the
  // end allow for that.
  const char* amounts[] = {"1", "2", "3", "-1", "0.5"};
  const char* payTypes[] = {"现金", "储值卡", "银行卡"};
  for (int round = 0; round < 40; ++round) {
    TBillFixture bill;
    SystemParameter.OddmentType = pick(5);
    // The second pick is drawn in just the half of the rounds where the first gives 0, so price
    // rounding is off more often than any one other type.
    SystemParameter.PriceOddmentType = pick(2) ? 0 : pick(5);
    SystemParameter.IsCardOddment = pick(2);
    const int goods = 1 + pick(5);
    for (int g = 0; g < goods; ++g) {
      // A named variable, because the pointer from constData() is valid only while the byte array
      // lives.
      const QByteArray id = "G" + QByteArray::number(g);
      TGoodsSpec spec{id.constData(), prices[pick(6)], g % 2 ? "产品" : "服务项目", "C1", pick(4) ? 1 : 0};
      bill.Goods(spec);
    }
    bill.Reception({"R1"});
    bill.Reception({"R2"});
    if (pick(2)) bill.Member({"M1", "VIP", rebates[pick(5)], rebates[pick(5)], rebates[pick(5)]});
    bill.CheckOut(payTypes[pick(3)], rebates[pick(5)]);
    const int lines = 1 + pick(12);
    std::vector<QByteArray> ids;
    for (int l = 0; l < lines; ++l) {
      ids.push_back("L" + QByteArray::number(l));
      const QByteArray goodsID = "G" + QByteArray::number(pick(goods));
      TLineSpec line{ids.back().constData(), goodsID.constData(), nullptr, amounts[pick(5)], pick(2) ? "R1" : "R2"};
      line.IsPresent = pick(8) == 0;
      bill.Line(line);
      // About one line in four gets a ticket tied to it by the line's id. The ticket further down
      // passes a null line and belongs to the bill as a whole.
      if (pick(4) == 0) bill.Ticket({ids.back().constData(), pick(3) ? 0 : 2, ids.back().constData(), "R1", "90", "5"});
    }
    if (pick(3) == 0) bill.Ticket({"BILL", 0, nullptr, "R1", "7", "7"});
    if (pick(3) == 0) bill.Prepay("15");

    // Lists five money fields for each line in the order the lines were entered, so two snapshots
    // can be compared position by position.
    auto snapshot = [&]() {
      std::vector<Currency> v;
      for (const QByteArray& id : ids)
        for (const char* f : {"F_PRICE", "F_REBATE", "F_GATHERINGSUM", "F_RECEIVABLESUM", "F_TICKETMONEY"})
          v.push_back(bill.LineMoney(id.constData(), f));
      return v;
    };
    // The second pass starts from the results of the first. A rebate or price rounding applied on
    // top of itself would show up as a difference between the snapshots.
    bill.Recalc();
    const std::vector<Currency> first = snapshot();
    bill.Recalc();
    EXPECT_EQ(snapshot(), first) << "round " << round;

    CurrentBillSession()->Calc().CalcCheckOut(true, false);
    Currency receivable, gathering;
    // Summed from the lines independently of the checkout record, so the checks below compare two
    // separate ways to the same totals.
    for (const QByteArray& id : ids) {
      receivable += bill.LineMoney(id.constData(), "F_RECEIVABLESUM");
      gathering += bill.LineMoney(id.constData(), "F_GATHERINGSUM");
    }
    EXPECT_EQ(bill.CheckOutMoney("F_CONSUME"), receivable) << "round " << round;
    // The rebate is the gap between what the lines are worth and what they collect; on a line with
    // a negative amount it can be negative too.
    EXPECT_EQ(bill.CheckOutMoney("F_REBATEMONEY"), receivable - gathering) << "round " << round;
    EXPECT_EQ(bill.CheckOutMoney("F_GATHERING"), gathering - bill.CheckOutMoney("F_TICKET") -
                                                     bill.CheckOutMoney("F_EARNEST") - bill.CheckOutMoney("F_ODDMENT"))
        << "round " << round;
    // When the lines collect less than zero the limit is 0, not the negative sum; with the next
    // check the ticket must then be exactly 0. Each round has at least one line, so the bill
    // without lines, where a ticket counts in full, does not occur here.
    EXPECT_LE(bill.CheckOutMoney("F_TICKET"), gathering > Currency() ? gathering : Currency()) << "round " << round;
    EXPECT_GE(bill.CheckOutMoney("F_TICKET"), Currency()) << "round " << round;
  }
}

}  // namespace
