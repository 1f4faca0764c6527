// The line recalculation: context, tickets, rebates and promotions, prices
// and sums, room charge by time and goods packets.
#include <gtest/gtest.h>

#include "checkout/cash_calc_behavior.h"
#include "checkout/bill_session.h"
#include "serverlink/cds_dssm.h"
#include "tests/checkout/bill_fixture.h"

namespace {


// ---- Context --------------------------------------------------------------

TEST(CheckoutContext, TemporaryIdsAreTheWorkstationsNegativeNumbersOnly) {
  // Temporary means a minus followed by digits to the end. "001-000123" has its minus inside, "-"
  // has no digits and "-12a" has a letter after them, so none of these count.
  struct {
    const char* id;
    bool temporary;
  } cases[] = {{"-10000", true}, {"-9999", true}, {"001-000123", false}, {"000123", false},
               {"A-12", false},  {"-", false},    {"", false},           {"-12a", false}};
  for (const auto& c : cases) EXPECT_EQ(IsTemporaryID(Q(c.id)), c.temporary) << c.id;
}

TEST(CheckoutContext, LinesTakeIdsFromTheWindowsCounter) {
  TBillFixture bill;
  EXPECT_EQ(bill.Bill().Context().NextConsumeAutoID(), Q("-10000"));
  EXPECT_EQ(bill.Bill().Context().NextConsumeAutoID(), Q("-9999"));
  // The window holds the next id to give out, not the last one given: after -10000 and -9999 it
  // stands at -9998.
  EXPECT_EQ(bill.Form().consumeAutoID, -9998);
}

// Each bill keeps the entries of the window showing it: a second bill's
// window neither takes nor moves the first one's counter, tickets or split
// reception, and forgetting one leaves the other.
TEST(CheckoutContext, EachBillKeepsItsOwnWindowsEntries) {
  TBillFixture first;
  TBillFixture second;
  TCashContext& a = first.Bill().Context();
  TCashContext& b = second.Bill().Context();
  EXPECT_EQ(a.NextConsumeAutoID(), Q("-10000"));
  EXPECT_EQ(b.NextConsumeAutoID(), Q("-10000"));
  EXPECT_EQ(a.NextConsumeAutoID(), Q("-9999"));
  EXPECT_EQ(first.Form().consumeAutoID, -9998);
  // One id was taken from the second window and two from the first, so the counters stand one
  // apart although both began at -10000.
  EXPECT_EQ(second.Form().consumeAutoID, -9999);
  EXPECT_EQ(a.TicketEdit(), first.Bill().cdsTicketEdit);
  EXPECT_EQ(b.TicketEdit(), second.Bill().cdsTicketEdit);
  b.SetSplitReceiveIDValue(Q("R2"));
  EXPECT_EQ(second.Form().splitReceiveID, Q("R2"));
  EXPECT_TRUE(a.SplitReceiveID().isEmpty());
  // Reset drops the second bill's link to its window, so its ticket list becomes null. The first
  // bill goes on counting at -9998 as if nothing had happened.
  b.Reset();
  EXPECT_EQ(b.TicketEdit(), nullptr);
  EXPECT_EQ(a.TicketEdit(), first.Bill().cdsTicketEdit);
  EXPECT_EQ(a.NextConsumeAutoID(), Q("-9998"));
}

TEST(CheckoutContext, SycCalModeMapsAndOtherValuesLeaveIt) {
  TBillFixture bill;
  // Starts the mode from 0, so that what is read below comes from the registrations in this test.
  bill.Bill().Context().Reset();
  EXPECT_EQ(TCashContext::MapSycCalMode(0), 2);
  EXPECT_EQ(TCashContext::MapSycCalMode(2), 0);
  EXPECT_EQ(TCashContext::MapSycCalMode(3), 3);
  // Registering the form takes the shop's mode through the map. 4 is not mapped and leaves the
  // mode at 0, while 0 is stored as 2, which shows that registering does write it.
  ShopParameter.SycCalMode = 4;
  bill.Bill().Context().RegisterCashForm(bill.Form(), 0);
  EXPECT_EQ(bill.Bill().Context().SycCalMode(), 0);
  ShopParameter.SycCalMode = 0;
  bill.Bill().Context().RegisterCashForm(bill.Form(), 0);
  EXPECT_EQ(bill.Bill().Context().SycCalMode(), 2);
}

TEST(CheckoutContext, TheBracketReenablesControlsAfterAFailure) {
  TBillFixture bill;
  try {
    bill.Bill().Calc().BeginCalc();
    // The destructor runs while the exception unwinds the stack, so EndCalc is reached on the
    // failing path too. BeginCalc stands before it, since there is nothing to end until it has
    // returned.
    struct TEnd {
      TBillSession& Bill;
      ~TEnd() { Bill.Calc().EndCalc(); }
    } end{bill.Bill()};
    throw std::runtime_error("fails inside");
  } catch (const std::runtime_error&) {
  }
  for (TClientDataSet* ds : {bill.Bill().cdsConsume, bill.Bill().cdsCheckOut, bill.Bill().cdsReceive, bill.Bill().cdsClient})
    EXPECT_FALSE(ds->ControlsDisabled());
}

// ---- Tickets --------------------------------------------------------------

TEST(Tickets, DefaultsWithoutAnOpenTicketList) {
  TBillFixture bill;
  bill.Bill().cdsTicketEdit->Close();
  // Money starts at 7 and the type at 5 so that the calls have to overwrite them; left alone, they
  // would fail the checks for 0 below.
  Currency rebate, rate, money = 7;
  bool flag = false;
  int type = 5;
  bill.Bill().Calc().GetTicketInfo(rebate);
  bill.Bill().Calc().GetConsumeTicketRebate(Q("L1"), rate, flag);
  bill.Bill().Calc().GetConsumeTicketMoney(Q("L1"), money, type, Currency(100));
  EXPECT_EQ(rebate, Currency(100));
  EXPECT_EQ(rate, Currency(100));
  EXPECT_FALSE(flag);
  EXPECT_EQ(money, Currency());
  EXPECT_EQ(type, 0);
}

TEST(Tickets, SingleLineTicketWinsOverTheWholeBillTicket) {
  TBillFixture bill;
  bill.Ticket({"T1", 1, nullptr, "R1", "90"});
  bill.Ticket({"T2", 2, "L1", "R1", "80"});
  Currency rate;
  bool flag = false;
  // The flag tells where the rate came from: false for L1, which has a ticket of its own at 80,
  // and true for L2, which falls back to the whole-bill ticket at 90.
  bill.Bill().Calc().GetConsumeTicketRebate(Q("L1"), rate, flag);
  EXPECT_EQ(rate, Currency(80));
  EXPECT_FALSE(flag);
  bill.Bill().Calc().GetConsumeTicketRebate(Q("L2"), rate, flag);
  EXPECT_EQ(rate, Currency(90));
  EXPECT_TRUE(flag);
}

TEST(Tickets, TwoWholeBillTicketsFirstForTheBillLastForTheLine) {
  TBillFixture bill;
  bill.Ticket({"T1", 1, nullptr, "R1", "90"});
  bill.Ticket({"T2", 1, nullptr, "R1", "85"});
  Currency billRate, lineRate;
  bool flag = false;
  // With two whole-bill tickets the two calls differ: the bill's rebate is the first ticket's 90,
  // the line's is the last one's 85. A change that makes them share one lookup would break one of
  // the two.
  bill.Bill().Calc().GetTicketInfo(billRate);
  bill.Bill().Calc().GetConsumeTicketRebate(Q("L1"), lineRate, flag);
  EXPECT_EQ(billRate, Currency(90));
  EXPECT_EQ(lineRate, Currency(85));
}

TEST(Tickets, MoneyTicketFollowingTheRebateIsRoundedByThePriceOddment) {
  TBillFixture bill;
  SystemParameter.PriceOddmentType = 1;
  // The face value is 50 and the trailing 1 makes the ticket follow the rebate. 85 percent of 50
  // is 42.5, which this rounding setting cuts to 42, and the result is also written back into the
  // ticket.
  bill.Ticket({"T1", 0, "L1", "R1", "0", "50", 1});
  Currency money;
  int type = 0;
  bill.Bill().Calc().GetConsumeTicketMoney(Q("L1"), money, type, Currency(85));
  EXPECT_EQ(money, Currency(42));
  EXPECT_EQ(bill.TicketMoney("T1"), Currency(42));
}

TEST(Tickets, TrimTakesTheExcessOffInRowOrder) {
  TBillFixture bill;
  bill.Ticket({"T1", 0, "L1", "R1", "30", "30"});
  bill.Ticket({"T2", 0, "L1", "R1", "50", "50"});
  // The tickets are worth 30 + 50 = 80 and 60 is to remain, so 20 has to go. It comes off the
  // first row, taking T1 from 30 to 10, and T2 keeps its 50.
  bill.Bill().Calc().TrimConsumeTicketMoney(Q("L1"), Currency(100), Currency(80), Currency(60));
  EXPECT_EQ(bill.TicketMoney("T1"), Currency(10));
  EXPECT_EQ(bill.TicketMoney("T2"), Currency(50));
  // With nothing in excess T1 gets its face value of 30 back, so an earlier trim does not stick to
  // the ticket.
  bill.Bill().Calc().TrimConsumeTicketMoney(Q("L1"), Currency(100), Currency(), Currency());
  EXPECT_EQ(bill.TicketMoney("T1"), Currency(30));
}

// A reception's sum asked again after its tickets changed (a face value, a
// ticket added or deleted, the change log merged), with another rebate or
// another rounding is the new one; the tickets that follow the rebate hold
// the last rebate's values, each write of them logged as before.
TEST(Tickets, AReceptionsSumFollowsEveryChangeOfItsTickets) {
  TBillFixture bill;
  SystemParameter.PriceOddmentType = 0;
  // T1 follows the rebate, T2 is worth a fixed 30 and T3 belongs to another reception. At 100 the
  // sum for R1 is 50 + 30 = 80, at 80 it is 40 + 30 = 70.
  bill.Ticket({"T1", 0, nullptr, "R1", "0", "50", 1});
  bill.Ticket({"T2", 0, nullptr, "R1", "0", "30"});
  bill.Ticket({"T3", 0, nullptr, "R2", "0", "7"});
  TClientDataSet* tickets = bill.Bill().cdsTicketEdit;
  tickets->MergeChangeLog();
  auto sum = [&bill](const char* receive, int rebate) {
    Currency money;
    int type = 0;
    bill.Bill().Calc().GetReceiveTicketMoney(Q(receive), money, type, Currency(rebate));
    return money;
  };
  EXPECT_EQ(sum("R1", 100), Currency(80));
  EXPECT_EQ(sum("R1", 80), Currency(70));
  // Asking for another reception in between must not disturb the answer for R1, which is asked
  // twice more right after.
  EXPECT_EQ(sum("R2", 80), Currency(7));
  EXPECT_EQ(sum("R1", 80), Currency(70));
  EXPECT_EQ(sum("R1", 80), Currency(70));
  EXPECT_EQ(bill.TicketMoney("T1"), Currency(40));
  EXPECT_EQ(sum("R1", 100), Currency(80));
  EXPECT_EQ(bill.TicketMoney("T1"), Currency(50));
  // T1 was rewritten several times since the merge but counts as one changed row; the fixed
  // tickets were not written.
  EXPECT_EQ(tickets->ChangeCount(), 1);

  ASSERT_TRUE(tickets->Locate(Q("F_ID"), Variant(Q("T2"))));
  tickets->Edit();
  // The face value changes behind the calculation's back, with the reception and rebate the same
  // as in the last call. The sum must still follow: 50 + 20 = 70.
  tickets->FieldByName(Q("F_OLDMONEY"))->SetAsCurrency(Currency(20));
  tickets->Post();
  EXPECT_EQ(sum("R1", 100), Currency(70));
  EXPECT_EQ(sum("R1", 100), Currency(70));
  bill.Ticket({"T4", 0, nullptr, "R1", "0", "5"});
  EXPECT_EQ(sum("R1", 100), Currency(75));
  ASSERT_TRUE(tickets->Locate(Q("F_ID"), Variant(Q("T4"))));
  tickets->Delete();
  EXPECT_EQ(sum("R1", 100), Currency(70));
  // After a merge the same value changes nothing to save.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(sum("R1", 100), Currency(70));
  // T1 already holds 50 when the sum is asked again, so nothing is written and the change count
  // stays at 0. Writing the same value anyway would make an untouched bill look changed.
  tickets->MergeChangeLog();
  EXPECT_EQ(sum("R1", 100), Currency(70));
  EXPECT_EQ(tickets->ChangeCount(), 0);
  // 85 percent of 50 is 42.5, plus 20 gives 62.5. With the other rounding the same question gives
  // 42 + 20 = 62, so the setting must count along with the tickets and the rebate.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(sum("R1", 85), Currency::fromDouble(62.5));
  SystemParameter.PriceOddmentType = 1;
  EXPECT_EQ(sum("R1", 85), Currency(62));
  EXPECT_EQ(bill.TicketMoney("T1"), Currency(42));
}

TEST(Tickets, AnyPositiveConsumeTypeExcludesMemberPrices) {
  TBillFixture bill;
  // The last value is the consume type, 0 for T1 and 2 for T2. The answer is 1 and not 2, because
  // it says whether a positive type was found and does not pass the type on. The money of both
  // tickets adds up, 10 + 5.
  bill.Ticket({"T1", 0, "L1", "R1", "0", "10", 0, 0});
  bill.Ticket({"T2", 0, "L1", "R1", "0", "5", 0, 2});
  Currency money;
  int type = 0;
  bill.Bill().Calc().GetConsumeTicketMoney(Q("L1"), money, type, Currency(100));
  EXPECT_EQ(type, 1);
  EXPECT_EQ(money, Currency(15));
}

// ---- Rebates ----------------------------------------------------------------

class Rebates : public ::testing::Test {
 protected:
  void SetUp() override {
    bill.Goods({"S1", "100"});
    bill.Goods({"P1", "50", "产品", "C2"});
    // The closing 0 makes N1 a goods that takes no rebate, against S1, which does.
    bill.Goods({"N1", "40", "服务项目", "C1", 0});
    bill.Reception({"R1"});
  }
  // A shop promotion open every day.
  void Promotion(const char* cardTypes, const char* rebateMode, const char* vipMode, int useServe,
                 const char* serveRebate, int useClient = 0, const char* clientRebate = "100",
                 const char* from = nullptr, const char* to = nullptr) {
    // Fills one promotion row from the arguments. A null card type, start or end leaves its field
    // unset instead of writing an empty text.
    std::vector<std::pair<const char*, Variant>> v = {
        {"F_REBATEMODE", rebateMode}, {"F_VIPMODE", vipMode},         {"F_IsUseSERVEREBATE", useServe},
        {"F_SERVEREBATE", Money(serveRebate)}, {"F_ISUSECLIENTREBATE", useClient}, {"F_CLIENTREBATE", Money(clientRebate)}};
    // All seven weekdays are switched on, so no result depends on the day a test date falls on.
    for (const char* d : {"F_ISMONDAYTOUSE", "F_ISTUESDAYTOUSE", "F_ISWEDNESDAYTOUSE", "F_ISTHURSDAYTOUSE",
                          "F_ISFRIDAYTOUSE", "F_ISSATURDAYTOUSE", "F_ISSUNDAYTOUSE"})
      v.push_back({d, 1});
    if (cardTypes) v.push_back({"F_CARDTYPEID", cardTypes});
    if (from) v.push_back({"F_STARTPERIODTIME", from});
    if (to) v.push_back({"F_ENDPERIODTIME", to});
    bill.Row(CdsDSSM->cdsVPromotion(), v);
  }
  TBillFixture bill;
};

TEST_F(Rebates, PresentedLineIsFreeAndMarked) {
  bill.Line({"L1", "S1", nullptr, "1", nullptr, nullptr, nullptr, 1});
  // The id "-1" stands for every line of the bill; a real line id narrows the calculation, as the
  // one-line test further down shows. A rebate is the percentage left to pay, so 0 is free and 100
  // is full price.
  bill.Bill().Calc().CalcConsumeRebate(Q("-1"));
  EXPECT_EQ(bill.LineMoney("L1", "F_REBATE"), Currency());
  EXPECT_TRUE(bill.LineText("L1", "F_REMARK").endsWith(QStringLiteral(u"[赠送]")));
}

TEST_F(Rebates, CheckoutAndMemberRebatesMultiplyAndAreNamed) {
  bill.Member({"M1", "VIP", "100", "80"});
  bill.CheckOut("现金", "90");
  bill.Line({"L1", "S1"});
  bill.Line({"L2", "N1"});
  bill.Bill().Calc().CalcConsumeRebate(Q("-1"));
  // 90 percent at checkout times the member's 80 percent leaves 72. The remark names each part
  // with its own rate and not the product.
  EXPECT_EQ(bill.LineMoney("L1", "F_REBATE"), Currency(72));
  EXPECT_EQ(bill.LineText("L1", "F_REMARK"), QStringLiteral(u"结账折扣(90)会员折扣(80)"));
  // A line that takes no rebate keeps 100 but still names the checkout rebate.
  EXPECT_EQ(bill.LineMoney("L2", "F_REBATE"), Currency(100));
  EXPECT_EQ(bill.LineText("L2", "F_REMARK"), QStringLiteral(u"结账折扣(90)"));
}

TEST_F(Rebates, PromotionModes) {
  struct {
    const char* name;
    const char* mode;
    bool member;
    int useClient;
    const char* promotion, *clientGoods, *rebate;
  } cases[] = {
      // Mode 0 applies only to a bill without member.
      {"mode 0 without member", "0", false, 0, "90", "100", "90"},
      {"mode 0 with member", "0", true, 0, "100", "80", "80"},
      // Mode 1 replaces the member's class rebate.
      {"mode 1", "1", true, 0, "90", "100", "90"},
      // Mode 2 multiplies by the promotion's member rebate and drops the member's.
      {"mode 2", "2", true, 1, "72", "100", "72"},
      // Mode 3 keeps both.
      {"mode 3", "3", true, 0, "90", "80", "72"},
  };
  for (const auto& c : cases) {
    // Each case has its own bill, so the promotion row and the member of one mode cannot reach the
    // next.
    TBillFixture local;
    local.Goods({"S1", "100"});
    local.Reception({"R1"});
    if (c.member) local.Member({"M1", "VIP", "100", "80"});
    // The rates are the same throughout, 90 for the service, 80 for the promotion's member rebate
    // and 80 for the member's class, so the mode alone makes the difference. In mode 2 the 72 is
    // 90 x 80 inside the promotion; in mode 3 it is the promotion's 90 times the class's 80.
    std::vector<std::pair<const char*, Variant>> v = {{"F_REBATEMODE", c.mode},  {"F_VIPMODE", c.mode},
                                                      {"F_IsUseSERVEREBATE", 1}, {"F_SERVEREBATE", Currency(90)},
                                                      {"F_ISUSECLIENTREBATE", c.useClient},
                                                      {"F_CLIENTREBATE", Currency(80)}};
    for (const char* d : {"F_ISMONDAYTOUSE", "F_ISTUESDAYTOUSE", "F_ISWEDNESDAYTOUSE", "F_ISTHURSDAYTOUSE",
                          "F_ISFRIDAYTOUSE", "F_ISSATURDAYTOUSE", "F_ISSUNDAYTOUSE"})
      v.push_back({d, 1});
    local.Row(CdsDSSM->cdsVPromotion(), v);
    local.Line({"L1", "S1", nullptr, "1", nullptr, "2024-05-01 11:00:00"});
    local.Bill().Calc().CalcConsumeRebate(Q("-1"));
    EXPECT_EQ(local.LineMoney("L1", "F_PROMOTIONREBATE"), Money(c.promotion)) << c.name;
    EXPECT_EQ(local.LineMoney("L1", "F_CLIENTGOODSREBATE"), Money(c.clientGoods)) << c.name;
    EXPECT_EQ(local.LineMoney("L1", "F_REBATE"), Money(c.rebate)) << c.name;
    // The line is marked as under a promotion even in mode 0 with a member, where the promotion
    // gives no rebate.
    EXPECT_EQ(local.LineText("L1", "F_ISPROMOTION"), Q("1")) << c.name;
  }
}

TEST_F(Rebates, TicketOfConsumeTypeOneTakesTheLineOutOfMemberRebates) {
  bill.Member({"M1", "VIP", "100", "80"});
  bill.Line({"L1", "S1"});
  // A ticket on the line with rate 95 and consume type 1. The member's 80 is set aside, so the
  // line pays 95 percent and not 95 x 80 = 76.
  bill.Ticket({"T1", 2, "L1", "R1", "95", "0", 0, 1});
  bill.Bill().Calc().CalcConsumeRebate(Q("-1"));
  EXPECT_EQ(bill.LineMoney("L1", "F_CLIENTGOODSREBATE"), Currency(100));
  EXPECT_EQ(bill.LineMoney("L1", "F_TICKETREBATE"), Currency(95));
  EXPECT_EQ(bill.LineMoney("L1", "F_REBATE"), Currency(95));
}

TEST_F(Rebates, PromotionPeriodOverMidnight) {
  // The end lies before the start, so the period runs over midnight: 23:30 and 01:00 are inside,
  // 03:00 is not.
  Promotion(nullptr, "0", "0", 1, "90", 0, "100", "22:00:00", "02:00:00");
  struct {
    const char* at;
    int rows;
  } cases[] = {{"2024-05-01 23:30:00", 1}, {"2024-05-02 01:00:00", 1}, {"2024-05-02 03:00:00", 0}};
  for (const auto& c : cases) {
    // The matching promotions are left in the bill's context, and each call replaces the result of
    // the one before.
    bill.Bill().Calc().GetPromotion(At(c.at));
    EXPECT_EQ(bill.Bill().Context().VPromotion()->RecordCount(), c.rows) << c.at;
  }
}

TEST_F(Rebates, OnlineBookedLineKeepsFullPrice) {
  bill.CheckOut("现金", "80");
  bill.Line({"L1", "S1"});
  bill.Bill().cdsConsume->Edit();
  bill.Bill().cdsConsume->FieldByName(Q("F_ISONLINEDESTINE"))->SetAsInteger(1);
  bill.Bill().cdsConsume->Post();
  bill.Bill().Calc().CalcConsumeRebate(Q("-1"));
  // The checkout rebate of 80 is neither applied nor named in the remark. Compare the line that
  // takes no rebate, which keeps 100 but does name it.
  EXPECT_EQ(bill.LineMoney("L1", "F_REBATE"), Currency(100));
  EXPECT_EQ(bill.LineText("L1", "F_REMARK"), QString());
}

// A saved bill recalculated to what it holds has nothing to save; a rule
// that moves its money has. Lines loaded without a remark stay so.
TEST_F(Rebates, RecalculatingASavedBillToTheSameValuesLeavesNoChange) {
  bill.Member({"M1", "VIP", "100", "80"});
  bill.CheckOut("现金");
  bill.Line({"L1", "S1"});
  bill.Line({"L2", "N1"});
  TClientDataSet* lines = bill.Bill().cdsConsume;
  // The rebates are worked out before the sums, which are taken from them.
  auto recalc = [&] {
    bill.Bill().Calc().CalcConsumeRebate(Q("-1"));
    bill.Bill().Calc().CalcConsumeSumPrice(Q("-1"), false);
  };
  recalc();
  ASSERT_EQ(bill.LineMoney("L1", "F_REBATE"), Currency(80));
  // The bill as loaded: the line without a rebate has no remark.
  ASSERT_TRUE(lines->Locate(Q("F_ID"), Variant(Q("L2"))));
  // The calculation leaves an empty text here, while the loaded line is to have NULL, hence the
  // Clear that follows.
  ASSERT_EQ(lines->FieldByName(Q("F_REMARK"))->AsString(), QString());
  lines->Edit();
  lines->FieldByName(Q("F_REMARK"))->Clear();
  lines->Post();
  // Makes the present values the saved state, so ChangeCount counts what the next calculation
  // changes and nothing from the setup.
  lines->MergeChangeLog();
  recalc();
  EXPECT_EQ(lines->ChangeCount(), 0);
  // NULL must not turn into an empty text. They read the same to the user, but the line would
  // count as changed and be saved for nothing.
  EXPECT_TRUE(lines->Locate(Q("F_ID"), Variant(Q("L2"))) && lines->FieldByName(Q("F_REMARK"))->IsNull());
  // The checkout rebate changes the money of both lines.
  bill.Bill().cdsCheckOut->Edit();
  bill.Bill().cdsCheckOut->FieldByName(Q("F_REBATE"))->SetAsCurrency(Currency(90));
  bill.Bill().cdsCheckOut->Post();
  recalc();
  // L1 goes from 80 to 90 x 80 = 72. L2 takes no rebate, but its remark now names the checkout
  // rebate, so it has something to save as well.
  EXPECT_EQ(lines->ChangeCount(), 2);
  EXPECT_EQ(bill.LineMoney("L1", "F_REBATE"), Currency(72));
}

// ---- Prices and sums ----------------------------------------------------------------

TEST(Prices, TimedPriceByStartAndSteps) {
  struct {
    const char* start;
    int keeping;
    const char* price;
  } cases[] = {{"2024-05-01 11:00:00", 0, "30"}, {"2024-05-01 10:30:00", 0, "40"}, {"2024-05-01 10:25:00", 0, "50"},
               {"2024-05-01 11:50:00", 10, "0"},  {"2024-05-01 11:49:00", 10, "30"}};
  for (const auto& c : cases) {
    TBillFixture bill;
    TGoodsSpec g{"T1", "0"};
    // The times are counted up to the bill's noon. From 11:00 it is 60 minutes, the starting price
    // of 30; from 10:30 one step more, 40; from 10:25 it is 95 minutes, and the begun second step
    // is charged in full, 50.
    g.TimingType = 1, g.StartTimes = 60, g.StartTimesPrice = "30", g.Times = 30, g.TimesPrice = "10";
    // The minutes a line may run at no charge, the limit included: with 10, a line begun at 11:50
    // costs nothing and one begun at 11:49 costs the full starting price.
    g.TimeKeeping = c.keeping;
    bill.Goods(g);
    bill.Reception({"R1"});
    bill.Line({"L1", "T1", "0", "1", nullptr, c.start});
    bill.Recalc();
    EXPECT_EQ(bill.LineMoney("L1", "F_PRICE"), Money(c.price)) << c.start;
    EXPECT_EQ(bill.LineMoney("L1", "F_GATHERINGSUM"), Money(c.price)) << c.start;
  }
}

TEST(Prices, UnitsByTimeOnAReturnLineAreNegative) {
  TBillFixture bill;
  TGoodsSpec g{"U1", "20"};
  // With timing type 2 the time gives units and not money: 120 minutes are one unit for the first
  // 60 and one for each 30 after, so 3 at a price of 20.
  g.TimingType = 2, g.StartTimes = 60, g.StartTimesPrice = "1", g.Times = 30, g.TimesPrice = "1";
  bill.Goods(g);
  bill.Reception({"R1"});
  bill.Line({"L1", "U1", nullptr, "1", nullptr, "2024-05-01 10:00:00"});
  // L2 takes back L1 with an amount of -1. The time still gives 3 units, but the sign of the line
  // is kept, so the sum is -60.
  bill.Line({"L2", "U1", nullptr, "-1", nullptr, "2024-05-01 10:00:00", nullptr, 0, 0, nullptr, 0, "L1"});
  bill.Recalc();
  EXPECT_EQ(bill.LineMoney("L1", "F_AMOUNT"), Currency(3));
  EXPECT_EQ(bill.LineMoney("L2", "F_AMOUNT"), Currency(-3));
  EXPECT_EQ(bill.LineMoney("L2", "F_GATHERINGSUM"), Currency(-60));
}

TEST(Prices, MemberPriceFollowsThePayType) {
  TBillFixture bill;
  // The normal price is 100 and the member price 80.
  bill.Goods({"S1", "100", "服务项目", "C1", 1, "80"});
  bill.Reception({"R1"});
  TMemberSpec m;
  m.IsVipPrice = 1;
  bill.Member(m);
  bill.Line({"L1", "S1"});
  bill.CheckOut("储值卡");
  bill.Bill().Calc().CalcConsumeSumPrice(Q("-1"), false);
  EXPECT_EQ(bill.LineMoney("L1", "F_PRICE"), Currency(80));
  // F_ISTOGO follows the price: 1 when the line got the member price, and back to 0 when another
  // pay type takes it away.
  EXPECT_EQ(bill.LineText("L1", "F_ISTOGO"), Q("1"));
  bill.Bill().cdsCheckOut->Edit();
  bill.Bill().cdsCheckOut->FieldByName(Q("F_TYPE"))->SetAsString(QStringLiteral(u"现金"));
  bill.Bill().cdsCheckOut->Post();
  bill.Bill().Calc().CalcConsumeSumPrice(Q("-1"), false);
  EXPECT_EQ(bill.LineMoney("L1", "F_PRICE"), Currency(100));
  EXPECT_EQ(bill.LineText("L1", "F_ISTOGO"), Q("0"));
  // A ticket that excludes member prices keeps the normal price.
  bill.Ticket({"T1", 0, "L1", "R1", "0", "5", 0, 1});
  bill.Bill().cdsCheckOut->Edit();
  bill.Bill().cdsCheckOut->FieldByName(Q("F_TYPE"))->SetAsString(QStringLiteral(u"储值卡"));
  bill.Bill().cdsCheckOut->Post();
  bill.Bill().Calc().CalcConsumeSumPrice(Q("-1"), false);
  EXPECT_EQ(bill.LineMoney("L1", "F_PRICE"), Currency(100));
}

TEST(Prices, CardTypePriceByTimeOfDay) {
  TBillFixture bill;
  bill.Row(CdsDSSM->cdsVClientPrice(), {{"F_GOODSID", "S1"}, {"F_CARDTYPEID", "VIP"}, {"F_VIPPRICE", Currency(20)}});
  bill.Row(CdsDSSM->cdsVClientPrice(), {{"F_GOODSID", "S1"}, {"F_CARDTYPEID", "VIP"}, {"F_STARTTIME", "14:00:00"},
                                      {"F_ENDTIME", "18:00:00"}, {"F_VIPPRICE", Currency(15)}});
  // The row for 14:00 to 18:00 goes before the one without times, so 15:00 costs 15 and 19:00
  // falls back to 20. Goods with no row for the card type keep the 30 passed in.
  EXPECT_EQ(TCashCalcBehavior::GetClientPriceByTime(Q("S1"), Q("VIP"), Currency(30), Q("15:00:00")), Currency(15));
  EXPECT_EQ(TCashCalcBehavior::GetClientPriceByTime(Q("S1"), Q("VIP"), Currency(30), Q("19:00:00")), Currency(20));
  EXPECT_EQ(TCashCalcBehavior::GetClientPriceByTime(Q("S2"), Q("VIP"), Currency(30), Q("15:00:00")), Currency(30));
}

TEST(Prices, PeriodStartPriceOverMidnight) {
  struct {
    const char* start;
    const char* price;
  } cases[] = {{"2024-05-01 23:00:00", "25"}, {"2024-05-01 01:00:00", "25"}, {"2024-05-01 03:00:00", "40"}};
  for (const auto& c : cases) {
    TBillFixture bill;
    SystemParameter.IsUserGoodsTime = true;
    SystemParameter.IsUseMultipleStartTimePrice = true;
    SystemParameter.MultipleStartTimePriceType = 1;
    bill.Goods({"S1", "40"});
    // The period price of 25 replaces the goods' own 40. Only the time of day is compared: 01:00
    // lies inside the period although it falls on the same date as the 23:00 case, and 03:00 is
    // past its end.
    bill.Row(CdsDSSM->cdsGoodsTime(), {{"F_GOODSID", "S1"}, {"F_STARPERIODTTIME", "22:00:00"}, {"F_ENDPERIODTIME", "02:00:00"},
                                     {"F_STARTTIMESPRICE", Currency(25)}});
    bill.Reception({"R1"});
    bill.Line({"L1", "S1", nullptr, "1", nullptr, c.start});
    bill.Recalc();
    EXPECT_EQ(bill.LineMoney("L1", "F_PRICE"), Money(c.price)) << c.start;
  }
}

TEST(LineSums, Table) {
  struct {
    const char* name;
    const char* price;
    const char* amount;
    const char* checkoutRebate;
    int oddment;
    int isTime;
    const char* packet;
    const char* gathering, *receivable, *oldSum;
  } cases[] = {
      {"half up to whole yuan", "25", "2", "85", 3, 0, nullptr, "42", "50", "50"},
      {"return line keeps the sign", "25", "-1", "100", 0, 0, nullptr, "-25", "-25", "-25"},
      {"counted-use line", "30", "1", "100", 0, 1, nullptr, "0", "0", "12"},
      {"packet discount beyond the price", "30", "1", "100", 0, 0, "50", "0", "0", "0"},
      {"packet discount", "30", "1", "100", 0, 0, "5", "25", "25", "25"},
  };
  for (const auto& c : cases) {
    TBillFixture bill;
    SystemParameter.PriceOddmentType = c.oddment;
    bill.Goods({"S1", c.price});
    bill.Reception({"R1"});
    bill.CheckOut("现金", c.checkoutRebate);
    TLineSpec l{"L1", "S1", c.price, c.amount};
    l.IsTime = c.isTime;
    // Every case has an old price of 12, but the counted-use line alone takes its old sum from it,
    // while paying nothing itself. The others take theirs from the price.
    l.OldPrice = "12";
    bill.Line(l);
    if (c.packet) {
      // The discount is put in before the sums are worked out, as the packet calculation would do.
      // A discount of 50 on a price of 30 stops at 0 and does not go negative.
      CurrentBillSession()->cdsConsume->Edit();
      CurrentBillSession()->cdsConsume->FieldByName(Q("F_PACKETPREFERENTIAL"))->SetAsCurrency(Money(c.packet));
      CurrentBillSession()->cdsConsume->Post();
    }
    CurrentBillSession()->Calc().CalcConsumeRebate(Q("-1"));
    CurrentBillSession()->Calc().CalcConsumeSumPrice(Q("-1"), false);
    EXPECT_EQ(bill.LineMoney("L1", "F_GATHERINGSUM"), Money(c.gathering)) << c.name;
    EXPECT_EQ(bill.LineMoney("L1", "F_RECEIVABLESUM"), Money(c.receivable)) << c.name;
    EXPECT_EQ(bill.LineMoney("L1", "F_OLDSUM"), Money(c.oldSum)) << c.name;
  }
}

TEST(LineSums, PacketDiscountBeyondThePriceIsCappedAndNamed) {
  TBillFixture bill;
  bill.Goods({"S1", "30"});
  bill.Reception({"R1"});
  bill.Line({"L1", "S1"});
  bill.Bill().cdsConsume->Edit();
  bill.Bill().cdsConsume->FieldByName(Q("F_PACKETPREFERENTIAL"))->SetAsCurrency(Currency(50));
  bill.Bill().cdsConsume->Post();
  bill.Bill().Calc().CalcConsumeSumPrice(Q("-1"), false);
  // The discount goes in as a positive 50 and comes back as -30, cut to the price and signed as a
  // deduction. The remark shows the amount really taken off.
  EXPECT_EQ(bill.LineMoney("L1", "F_PACKETPREFERENTIAL"), Currency(-30));
  EXPECT_EQ(bill.LineMoney("L1", "F_PRICE"), Currency());
  EXPECT_TRUE(bill.LineText("L1", "F_REMARK").endsWith(QStringLiteral(u"套餐优惠(-30)")));
}

TEST(LineSums, NeverStartedLineOfAFreeClassCostsNothing) {
  TBillFixture bill;
  // The line has no start time and its goods class C9 is named here, so nothing is charged. The
  // old sum keeps 30 and shows what was waived.
  ShopParameter.NotStartIsFreedGoodType = Q("C9");
  bill.Goods({"S1", "30", "服务项目", "C9"});
  bill.Reception({"R1"});
  bill.Line({"L1", "S1"});
  bill.Recalc();
  EXPECT_EQ(bill.LineMoney("L1", "F_GATHERINGSUM"), Currency());
  EXPECT_EQ(bill.LineMoney("L1", "F_RECEIVABLESUM"), Currency());
  EXPECT_EQ(bill.LineMoney("L1", "F_OLDSUM"), Currency(30));
}

TEST(LineSums, TicketsBeyondTheLineAreTrimmedToIt) {
  TBillFixture bill;
  bill.Goods({"S1", "60"});
  bill.Reception({"R1"});
  bill.Line({"L1", "S1"});
  bill.Ticket({"T1", 0, "L1", "R1", "30", "30"});
  bill.Ticket({"T2", 0, "L1", "R1", "50", "50"});
  bill.Recalc();
  EXPECT_EQ(bill.LineMoney("L1", "F_TICKETMONEY"), Currency(60));
  // The tickets are worth 30 + 50 = 80 against a line of 60. What was taken off must be written
  // into the tickets too, so that their total agrees with the line.
  EXPECT_EQ(bill.TicketMoney("T1") + bill.TicketMoney("T2"), Currency(60));
}

TEST(Recalculation, OneLineAlsoRepricesTimedLinesOnly) {
  TBillFixture bill;
  TGoodsSpec timed{"T1", "0"};
  timed.TimingType = 1, timed.StartTimes = 60, timed.StartTimesPrice = "30", timed.Times = 30, timed.TimesPrice = "10";
  bill.Goods(timed);
  bill.Goods({"S1", "100"});
  bill.Goods({"S2", "100"});
  bill.Reception({"R1"});
  bill.Line({"L1", "T1", "0", "1", nullptr, "2024-05-01 10:30:00"});
  bill.Line({"L2", "S1", "100"});
  bill.Line({"L3", "S2", "100"});
  // Stale sums show which lines were priced.
  for (const char* id : {"L2", "L3"}) {
    bill.Bill().cdsConsume->Locate(Q("F_ID"), Variant(Q(id)));
    bill.Bill().cdsConsume->Edit();
    bill.Bill().cdsConsume->FieldByName(Q("F_GATHERINGSUM"))->SetAsCurrency(Currency(1));
    bill.Bill().cdsConsume->Post();
  }
  // L2 is asked for. L1 is priced too because its sum grows with time, 30 + 10 for 90 minutes,
  // while L3 keeps its stale 1.
  bill.Bill().Calc().CalcConsumeSumPrice(Q("L2"), false);
  EXPECT_EQ(bill.LineMoney("L1", "F_GATHERINGSUM"), Currency(40));
  EXPECT_EQ(bill.LineMoney("L2", "F_GATHERINGSUM"), Currency(100));
  EXPECT_EQ(bill.LineMoney("L3", "F_GATHERINGSUM"), Currency(1));
}

// ---- Room charge ---------------------------------------------------------------------

class RoomCharge : public ::testing::Test {
 protected:
  void SetUp() override {
    SystemParameter.IsRoomCost = true;
    bill.Row(CdsDSSM->cdsRoom(), {{"F_ID", "RM1"}, {"F_SHOPID", "001"}, {"F_ISCHARGE", 1}, {"F_ROOMTYPEID", "RT"},
                                {"F_SHOWID", "101"}});
    // Two timed room goods at 50 and 80 an hour, neither taking a rebate, and F1 at a fixed 100.
    // The bands of each test decide which goods a room is charged by after how many minutes.
    TGoodsSpec low{"B1", "0"}, high{"B2", "0"};
    low.TimingType = high.TimingType = 1;
    low.CanRebate = high.CanRebate = 0;
    low.StartTimes = 60, low.StartTimesPrice = "50", low.Times = 60, low.TimesPrice = "50";
    high.StartTimes = 60, high.StartTimesPrice = "80", high.Times = 60, high.TimesPrice = "80";
    bill.Goods(low);
    bill.Goods(high);
    bill.Goods({"F1", "100"});
  }
  // Both ends belong to the band, so neighbours have to be written as 0 to 60 and 61 to 120; with
  // 60 in both, that minute matches two bands.
  void Band(int from, int to, const char* goods) {
    bill.Row(CdsDSSM->cdsRoomCostType(), {{"F_ROOMTYPEID", "RT"}, {"F_STARTMINUTE", from}, {"F_ENDMINUTE", to},
                                        {"F_GOODSID", goods}});
  }
  void ChargeLine(const char* id, const char* goods, const char* start, const char* end = nullptr) {
    bill.Line({id, goods, "0", "1", "R1", start, end});
    // The edit lands on the line just added, which is the current one. The mark and the room's id
    // make it a charge line of room RM1; without them it is an ordinary line of the bill.
    bill.Bill().cdsConsume->Edit();
    bill.Bill().cdsConsume->FieldByName(Q("F_ISROOMCOST"))->SetAsInteger(1);
    bill.Bill().cdsConsume->FieldByName(Q("F_TRANSMITGROUP"))->SetAsString(Q("RM1"));
    bill.Bill().cdsConsume->Post();
  }
  TBillFixture bill;
};

TEST_F(RoomCharge, FirstChargeLineStartsNowWithTheFirstBand) {
  Band(0, 60, "B1");
  Band(61, 120, "B2");
  bill.Reception({"R1", "RM1"});
  bill.Bill().Calc().CalcRoomCharge(QString());
  // With no charge line yet the time is 0, which falls in the first band. The new line takes its
  // id from the window's counter, which then stands at -9999.
  ASSERT_TRUE(bill.HasLine("-10000"));
  EXPECT_EQ(bill.LineText("-10000", "F_GOODSID"), Q("B1"));
  EXPECT_EQ(bill.LineText("-10000", "F_GoodsName"), Q("B1"));  // the bill shows the goods by name
  EXPECT_EQ(bill.LineText("-10000", "F_TRANSMITGROUP"), Q("RM1"));
  EXPECT_EQ(bill.LineText("-10000", "F_CANREBATE"), Q("0"));
  EXPECT_EQ(bill.LineMoney("-10000", "F_GATHERINGSUM"), Currency(50));
  EXPECT_EQ(bill.Form().consumeAutoID, -9999);
}

TEST_F(RoomCharge, BeyondTheLastBandTheLastBandIsCharged) {
  Band(0, 60, "B1");
  Band(61, 120, "B2");
  bill.Reception({"R1", "RM1"});
  ChargeLine("L1", "B1", "2024-05-01 09:55:00");  // 125 minutes
  bill.Bill().Calc().CalcRoomCharge(QString());
  EXPECT_EQ(bill.LineText("L1", "F_GOODSID"), Q("B2"));
  EXPECT_EQ(bill.LineText("L1", "F_GoodsName"), Q("B2"));
  // The line changes its goods but keeps its start. A new start would set the time back to 0 and
  // the room to the first band.
  EXPECT_EQ(bill.LineText("L1", "F_STARTDATETIME"), Q("2024-05-01 09:55:00"));
}

TEST_F(RoomCharge, OverlappingBandsRemoveTheOpenChargeLines) {
  Band(0, 60, "B1");
  Band(60, 120, "B2");
  bill.Reception({"R1", "RM1"});
  // 60 minutes fall in both bands, so there is no single goods to charge and the open line goes.
  ChargeLine("L1", "B1", "2024-05-01 11:00:00");  // exactly 60 minutes
  bill.Bill().Calc().CalcRoomCharge(QString());
  EXPECT_FALSE(bill.HasLine("L1"));
}

TEST_F(RoomCharge, AnEndedChargeLineStays) {
  Band(0, 60, "B1");
  Band(61, 300, "B2");
  bill.Reception({"R1", "RM1"});
  // The 150 minutes would fall in the second band, but an ended line keeps the goods it closed
  // with.
  ChargeLine("L1", "B1", "2024-05-01 09:00:00", "2024-05-01 11:30:00");
  bill.Bill().Calc().CalcRoomCharge(QString());
  EXPECT_EQ(bill.LineText("L1", "F_GOODSID"), Q("B1"));
}

TEST_F(RoomCharge, TwoTimedChargeLinesCountAsNoTime) {
  Band(0, 60, "B1");
  Band(61, 300, "B2");
  bill.Reception({"R1", "RM1"});
  // Each line alone has run 180 minutes and would move to B2. With two open at once the time
  // counts as 0, and both stay on the goods of the first band.
  ChargeLine("L1", "B1", "2024-05-01 09:00:00");
  ChargeLine("L2", "B1", "2024-05-01 09:00:00");
  bill.Bill().Calc().CalcRoomCharge(QString());
  EXPECT_EQ(bill.LineText("L1", "F_GOODSID"), Q("B1"));
  EXPECT_EQ(bill.LineText("L2", "F_GOODSID"), Q("B1"));
}

TEST_F(RoomCharge, FreeCardTypeDeletesBandLinesEndedOnesIncluded) {
  Band(0, 60, "B1");
  // The card type is marked as free of room charge, and the reception belongs to its member. This
  // clears ended lines as well, unlike a room that is not charged, which is tested on an open
  // line.
  bill.CardType("VIP", 1);
  bill.Member({});
  bill.Reception({"R1", "RM1", "", "2024-05-01 10:00:00", "M1"});
  ChargeLine("L1", "B1", "2024-05-01 11:00:00");
  ChargeLine("L2", "B1", "2024-05-01 09:00:00", "2024-05-01 10:00:00");
  bill.Bill().Calc().CalcRoomCharge(QString());
  EXPECT_FALSE(bill.HasLine("L1"));
  EXPECT_FALSE(bill.HasLine("L2"));
}

TEST_F(RoomCharge, RoomNotChargedRemovesOpenChargeLines) {
  Band(0, 60, "B1");
  CdsDSSM->cdsRoom()->First();
  CdsDSSM->cdsRoom()->Edit();
  CdsDSSM->cdsRoom()->FieldByName(Q("F_ISCHARGE"))->SetAsInteger(0);
  CdsDSSM->cdsRoom()->Post();
  bill.Reception({"R1", "RM1"});
  ChargeLine("L1", "B1", "2024-05-01 11:00:00");
  bill.Bill().Calc().CalcRoomCharge(QString());
  EXPECT_FALSE(bill.HasLine("L1"));
}

TEST_F(RoomCharge, FixedPriceChargeIsAddedOnce) {
  Band(0, 60, "F1");
  Band(61, 300, "B2");
  bill.Reception({"R1", "RM1"});
  bill.Bill().Calc().CalcRoomCharge(QString());
  // The second run must find the line of the first and leave it. A fixed price does not grow with
  // time, so a second line would charge the room twice.
  bill.Bill().Calc().CalcRoomCharge(QString());
  EXPECT_EQ(bill.LinesOf("F1"), 1);
}

TEST_F(RoomCharge, OffOrAnotherShopChangesNothing) {
  Band(0, 60, "B1");
  // The reception is in shop 002 and the room in 001, so no line is added.
  bill.Reception({"R1", "RM1", "", "2024-05-01 10:00:00", "", "002"});
  bill.Bill().Calc().CalcRoomCharge(QString());
  EXPECT_EQ(bill.Bill().cdsConsume->RecordCount(), 0);
  // Switched off, the calculation also leaves existing charge lines alone; it does not clear them
  // as it does for a room that is not charged.
  SystemParameter.IsRoomCost = false;
  ChargeLine("L1", "B1", "2024-05-01 11:00:00");
  bill.Bill().Calc().CalcRoomCharge(QString());
  EXPECT_TRUE(bill.HasLine("L1"));
}

// ---- Goods packets --------------------------------------------------------------------

class Packets : public ::testing::Test {
 protected:
  void SetUp() override {
    ShopParameter.IsUseGoodsPacket = true;
    bill.Goods({"A", "20"});
    bill.Goods({"B", "10"});
    bill.Reception({"R1"});
  }
  // One goods of a packet, with its own discount and the discount of the whole packet, which is
  // repeated on each row: 5 for A and 3 for B make the 8.
  void Item(const char* packet, const char* goods, const char* discount, const char* total) {
    bill.Row(CdsDSSM->cdsVGoodsPacket(), {{"F_ID", QString::fromLatin1(packet) + QString::fromLatin1(goods)},
                                        {"F_PACKETID", packet},
                                        {"F_GOODSID", goods},
                                        {"F_PREFERENTIAL", Money(discount)},
                                        {"F_TOTALPREFERENTIAL", Money(total)}});
  }
  QString PacketOf(const char* line) { return bill.LineText(line, "F_PACKETID"); }
  TBillFixture bill;
};

TEST_F(Packets, WholeInstancesOnly) {
  Item("P", "A", "5", "8");
  Item("P", "B", "3", "8");
  bill.Line({"L1", "A"});
  bill.Line({"L2", "A"});
  bill.Line({"L3", "B"});
  // One A and one B make a packet, so L1 and L3 are marked and the second A is left over until L4
  // brings another B. Each run forms the packets afresh, so earlier marks do not stand in the way.
  bill.Bill().Calc().CalcGoodsPakcet();
  EXPECT_EQ(PacketOf("L1"), Q("P"));
  EXPECT_EQ(PacketOf("L2"), QString());
  EXPECT_EQ(PacketOf("L3"), Q("P"));
  bill.Line({"L4", "B"});
  bill.Bill().Calc().CalcGoodsPakcet();
  for (const char* l : {"L1", "L2", "L3", "L4"}) EXPECT_EQ(PacketOf(l), Q("P")) << l;
  // The discount is taken off the price by the line sums.
  bill.Bill().Calc().CalcConsumeSumPrice(Q("-1"), false);
  EXPECT_EQ(bill.LineMoney("L1", "F_GATHERINGSUM"), Currency(15));
  EXPECT_EQ(bill.LineMoney("L3", "F_GATHERINGSUM"), Currency(7));
  // A second run must start from the full price of 20 again; taking the 5 off the last result
  // would give 10.
  bill.Bill().Calc().CalcConsumeSumPrice(Q("-1"), false);
  EXPECT_EQ(bill.LineMoney("L1", "F_GATHERINGSUM"), Currency(15));
}

TEST_F(Packets, AmountsAboveOneReturnsAndMissingItemsStayOutside) {
  Item("P", "A", "5", "8");
  Item("P", "B", "3", "8");
  bill.Line({"L1", "A", nullptr, "2"});
  bill.Line({"L2", "B"});
  bill.Line({"L3", "A"});
  // L4 returns L3, so neither can fill a packet, and L1 is out because its amount is 2. That
  // leaves L2 as a B without an A, and no packet forms.
  bill.Line({"L4", "A", nullptr, "-1", nullptr, nullptr, nullptr, 0, 0, nullptr, 0, "L3"});
  bill.Bill().Calc().CalcGoodsPakcet();
  for (const char* l : {"L1", "L2", "L3", "L4"}) EXPECT_EQ(PacketOf(l), QString()) << l;
}

TEST_F(Packets, AFormerMarkIsClearedWhenThePacketNoLongerForms) {
  Item("P", "A", "5", "8");
  Item("P", "B", "3", "8");
  bill.Line({"L1", "A"});
  bill.Line({"L2", "B"});
  bill.Bill().Calc().CalcGoodsPakcet();
  ASSERT_EQ(PacketOf("L1"), Q("P"));
  bill.Bill().cdsConsume->Locate(Q("F_ID"), Variant(Q("L2")));
  bill.Bill().cdsConsume->Delete();
  bill.Bill().Calc().CalcGoodsPakcet();
  EXPECT_EQ(PacketOf("L1"), QString());
  // Read from the current row, which is L1, the one line left after the delete. The discount must
  // go along with the mark, or the sums would still take it off.
  EXPECT_TRUE(bill.Bill().cdsConsume->FieldByName(Q("F_PACKETPREFERENTIAL"))->IsNull());
}

TEST_F(Packets, TheSmallerTotalDiscountTakesSharedGoodsFirst) {
  // Both packets need the same two goods, and there are enough for one. The total decides, 4
  // against 12, so SMALL forms first and BIG finds nothing left, although it was entered first.
  Item("BIG", "A", "9", "12");
  Item("BIG", "B", "3", "12");
  Item("SMALL", "A", "2", "4");
  Item("SMALL", "B", "2", "4");
  bill.Line({"L1", "A"});
  bill.Line({"L2", "B"});
  bill.Bill().Calc().CalcGoodsPakcet();
  EXPECT_EQ(PacketOf("L1"), Q("SMALL"));
  EXPECT_EQ(PacketOf("L2"), Q("SMALL"));
}

TEST_F(Packets, AnEmptyPacketListLeavesMarks) {
  bill.Line({"L1", "A"});
  bill.Bill().cdsConsume->Edit();
  // With no packets defined the calculation leaves the lines as they are and does not clear marks.
  // This differs from a defined packet that no longer forms, whose mark is removed.
  bill.Bill().cdsConsume->FieldByName(Q("F_PACKETID"))->SetAsString(Q("OLD"));
  bill.Bill().cdsConsume->Post();
  bill.Bill().Calc().CalcGoodsPakcet();
  EXPECT_EQ(PacketOf("L1"), Q("OLD"));
}

}  // namespace
