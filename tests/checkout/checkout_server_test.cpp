// The engine's steps that reach the server: points, job-title surcharge
// lines, tea bills, the member re-read, stock take-out and card checkout.
// The steps, surcharges, card checkout and the main take-out roads run on
// SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <functional>
#include <utility>

#include "appserver/database.h"
#include "appserver/packet_service.h"
#include "checkout/bill_session.h"
#include "checkout/cash_assist_behavior.h"
#include "checkout/cash_calc_behavior.h"
#include "checkout/cash_storage_behavior.h"
#include "checkout/cloud_members.h"
#include "foundation/module_registry.h"
#include "foundation/system_parameter.h"
#include "online/quorna_auth.h"
#include "foundation/wexo_errors.h"
#include "platform/data_packet.h"
#include "platform/message_box_host.h"
#include "proxies/members/expense_card_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "tests/checkout/bill_fixture.h"
#include "tests/checkout/checkout_server_suite.h"
#include "tests/support/cloud_peer.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/proxy_fixture.h"

namespace {


// Base of the suites that need a server: helpers that read its database directly, and a bill built
// anew for each test. The case bodies are protected members so the PostgreSQL variant, derived
// from this class, runs the same code.
class ServerSteps : public TCheckoutServerSuite {
 protected:
  // A money value of the server's database.
  static Currency DbMoney(const QString& sql) {
    // Returns -999999 when the query finds no row, which keeps a missing row apart from one that
    // holds 0. The value is converted by the database object as a money column, so one expected
    // amount fits both databases.
    TDatabase& db = Server().Server().Database();
    QSqlQuery q = db.Prepare(sql);
    TDatabase::Exec(q);
    if (!q.next()) return Currency(-999999);
    return db.FromDb(q.value(0), TColumnKind::Money).toCurrency(true);
  }
  // Gives -1 without a row. A COUNT query always returns one, so there 0 means that nothing
  // matched.
  static int DbCount(const QString& sql) {
    QSqlQuery q = Server().Server().Database().Prepare(sql);
    TDatabase::Exec(q);
    return q.next() ? q.value(0).toInt() : -1;
  }
  static QString DbText(const QString& sql) {
    QSqlQuery q = Server().Server().Database().Prepare(sql);
    TDatabase::Exec(q);
    return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
  }
  TBillFixture bill;
 protected:
  // Walked on SQLite and on PostgreSQL.
  void PointsByTheShopsScheme();
  void NewTeaLinesOpenOneTeaBill();
  void TheCheckoutReadsTheBillsMemberFromTheServer();
  void CloudMemberStepsReadTheCloud();
};
using ServerStepsOnPostgres = CheckoutServerOnPostgres<ServerSteps>;

// ---- Points ------------------------------------------------------------------------

void ServerSteps::PointsByTheShopsScheme() {
  // The scheme gives one point per 10 of money: 95 makes 9.5 points, or 9 when whole is 1, and 195
  // makes 19 instead of 19.5. Type 1 gives nothing for a bill paid by 储值卡, while type 0 gives the
  // full 9.5 for the same payment. The last case adds an introducer, who gets 1 point.
  struct {
    int whole;
    const char* type, *payType, *price;
    bool introducer;
    const char* points, *introducerPoints;
  } cases[] = {{0, "0", "现金", "95", false, "9.5", "0"},     {1, "0", "现金", "95", false, "9", "0"},
               {0, "1", "储值卡", "95", false, "0", "0"},     {0, "0", "储值卡", "95", false, "9.5", "0"},
               {1, "0", "现金", "195", true, "19", "1"}};
  for (const auto& c : cases) {
    // The old scheme is deleted first, so exactly one is in force for each case. The two
    // placeholders take the type and the whole-points flag.
    Sql(QStringLiteral("DELETE FROM T_INTEGRALPROJECT;"
                       "INSERT INTO T_INTEGRALPROJECT (F_ID, F_INTEGRALTYPE, F_INTEGRALMONEY, F_INTEGRALMOD, "
                       "F_INTRODUCERFIRSTBONUSRATE, F_INTRODUCERBONUSRATE) VALUES (1, '%1', 10, %2, 10, 5)")
            .arg(QString::fromLatin1(c.type))
            .arg(c.whole));
    // A bill of its own for each case, so lines, member and checkout don't carry over to the next
    // one.
    TBillFixture local;
    local.Goods({"S1", c.price});
    local.Reception({"R1"});
    TMemberSpec m;
    m.IntroducerId = c.introducer ? "M0" : "";
    // The member starts with 100 points; the last check expects the earned ones on top, 109.5 in
    // the first case.
    m.Integral = "100";
    local.Member(m);
    local.Line({"L1", "S1"});
    local.CheckOut(c.payType);
    // The order matters: the line prices are worked out first, then the checkout's sums, and the
    // points last, since they depend on what is paid.
    local.Recalc();
    local.Bill().Calc().CalcCheckOut(true, false);
    local.Bill().Calc().CalcIntegral();
    EXPECT_EQ(local.CheckOutMoney("F_INTEGRAL"), Money(c.points)) << c.price << c.payType;
    EXPECT_EQ(local.CheckOutMoney("F_INTRODUCERINTEGRAL"), Money(c.introducerPoints)) << c.price;
    // Read through the current session rather than the local bill: the new balance has to be in
    // the member row the session itself holds.
    EXPECT_EQ(CurrentBillSession()->cdsClient->FieldByName(Q("F_INTEGRAL"))->AsCurrency(), Currency(100) + Money(c.points));
  }
}

TEST_F(ServerSteps, PointsByTheShopsScheme) { PointsByTheShopsScheme(); }
TEST_F(ServerStepsOnPostgres, PointsByTheShopsScheme) { PointsByTheShopsScheme(); }

// ---- Job-title surcharge lines ---------------------------------------------------------

class Surcharge : public ServerSteps {
 protected:
  // Sets up one surcharge rule: goods S1 done by a technician of job title H1 at level 2 brings a
  // line of goods PLUS. The rule, both technicians and the commission row name each other by these
  // ids, so changing one means changing the rest.
  void SetUp() override {
    ShopParameter.IsUseHeadShipPlus = true;
    bill.Goods({"S1", "100"});
    bill.Goods({"PLUS", "20"});
    bill.Row(CdsDSSM->cdsGoodsPlus(), {{"F_GOODSID", "S1"}, {"F_HEADSHIPID", "H1"}, {"F_LEVELID", 2}, {"F_GOODSPLUSID", "PLUS"}});
    // A1 has trait 3 and A2 trait 1. The cases below expect the level 2 rule to take in A1 and to
    // leave out A2.
    bill.Row(CdsDSSM->cdsWorkerNameList(), {{"F_ARCHIVESID", "A1"}, {"F_ID", "101"}, {"F_HEADSHIPTRAIT", 3}});
    bill.Row(CdsDSSM->cdsWorkerNameList(), {{"F_ARCHIVESID", "A2"}, {"F_ID", "102"}, {"F_HEADSHIPTRAIT", 1}});
    bill.Row(CdsDSSM->cdsHeadShip(), {{"F_ID", "H1"}, {"F_NAME", "技师"}});
    bill.Row(CdsDSSM->cdsVGoodsDeductDetailIsSale(), {{"F_AUTOID", 7}, {"F_GOODSID", "PLUS"}, {"F_HEADSHIPID", "H1"},
                                                    {"F_MONEYFACTOR", Currency(100)}, {"F_DEDUCT", Currency(5)},
                                                    {"F_DEDUCTTYPE", QStringLiteral(u"元")}});
    bill.Reception({"R1"});
  }
  // Runs the surcharge step on the bill's lines and technicians with the module's lists. It is
  // called on its own, without a whole checkout, so a case sees just what this step changes.
  void Run() {
    bill.Bill().Calc().CalWokerHeadShipGoodsPlusMoney_singer(bill.Bill().cdsConsume, bill.Bill().cdsConsumeWorker,
                                                            CdsDSSM->cdsGoodsPlus(), CdsDSSM->cdsVGoods(),
                                                            CdsDSSM->cdsVGoodsDeductDetailIsSale(),
                                                            CdsDSSM->cdsWorkerNameList());
  }
  // Filtering is switched off first, because a hidden line can't be located, and it stays off
  // afterwards. The result is empty if no line has these goods. Ids have to be looked up this way
  // since the step replaces those of new lines.
  QString IdOf(const char* goods) {
    bill.Bill().cdsConsume->SetFiltered(false);
    if (!bill.Bill().cdsConsume->Locate(Q("F_GOODSID"), Variant(Q(goods)))) return QString();
    return bill.Bill().cdsConsume->FieldByName(Q("F_ID"))->AsString();
  }
 protected:
  // Walked on SQLite and on PostgreSQL.
  void OneLineForTheWorkersOfTheLevelAndNeverTwice();
  void NoWorkerOfTheLevelRemovesTheLineAndSavedIdsStay();
};
using SurchargeOnPostgres = CheckoutServerOnPostgres<Surcharge>;

void Surcharge::OneLineForTheWorkersOfTheLevelAndNeverTwice() {
  // Negative ids stand for rows not yet saved. The line, both technician rows and the first ticket
  // use them, and the step has to swap them for server ids without breaking the links between the
  // rows.
  bill.Line({"-10000", "S1"});
  bill.Worker({"-10000", "-10000", "A1", "H1"});
  bill.Worker({"-9999", "-10000", "A2", "H1"});
  // A ticket tied to the line by its temporary id, which has to follow when the line gets its new
  // one.
  bill.Ticket({"-10001", 0, "-10000", "R1", "5", "5"});
  // Whole-bill tickets: a saved one keeps its id, a new one gets a server id.
  bill.Ticket({"001-900077", 1, nullptr, "R1", "90"});
  // This ticket belongs to the whole bill and has no line, so its id has to be replaced without a
  // link to lead to it.
  bill.Ticket({"-10002", 1, nullptr, "R1", "90"});
  Run();
  TClientDataSet* tickets = bill.Bill().cdsTicketEdit;
  EXPECT_TRUE(tickets->Locate(Q("F_ID"), Variant(Q("001-900077"))));
  EXPECT_FALSE(tickets->Locate(Q("F_ID"), Variant(Q("-10002"))));
  // Counts the tickets with a server id: 001-900077 had one already, and -10001 and -10002 have
  // each got a new one, which makes 3.
  int serverIds = 0;
  for (tickets->First(); !tickets->Eof(); tickets->Next())
    if (tickets->FieldByName(Q("F_ID"))->AsString().startsWith(Q("001-"))) ++serverIds;
  EXPECT_EQ(serverIds, 3);
  // The line is found by its goods, as its old id -10000 no longer exists.
  const QString parent = IdOf("S1");
  EXPECT_TRUE(parent.startsWith(Q("001-"))) << parent.toStdString();
  TClientDataSet* workers = bill.Bill().cdsConsumeWorker;
  // Filtering off, so that rows hidden by the last selected line are counted as well.
  workers->SetFiltered(false);
  int ofParent = 0;
  for (workers->First(); !workers->Eof(); workers->Next())
    if (workers->FieldByName(Q("F_CONSUMEID"))->AsString() == parent) {
      // Both technicians must point at the line's new id, and their own rows must carry server ids
      // too. A row still pointing at -10000 would be missing from the count of 2.
      ++ofParent;
      EXPECT_TRUE(workers->FieldByName(Q("F_ID"))->AsString().startsWith(Q("001-")));
    }
  EXPECT_EQ(ofParent, 2);
  // Fatal if the ticket kept the old line id, because then it could no longer be matched to its
  // line.
  ASSERT_TRUE(tickets->Locate(Q("F_CONSUMEID"), Variant(parent)));
  const QString plus = IdOf("PLUS");
  ASSERT_FALSE(plus.isEmpty());
  // Only technician 101 is named on the surcharge line. Technician 102 worked on the same line but
  // isn't of the level.
  EXPECT_EQ(bill.LineText(plus.toUtf8().constData(), "F_WORKERDEDUCT"), QStringLiteral(u"101技师100%"));
  // The link is kept on the line that caused the surcharge: its F_GOODSPLUSPARENTID holds the id
  // of the PLUS line, not the other way round.
  EXPECT_EQ(bill.LineText(parent.toUtf8().constData(), "F_GOODSPLUSPARENTID"), plus);
  EXPECT_EQ(bill.LineText(plus.toUtf8().constData(), "F_GoodsName"), Q("PLUS"));
  // The step may run again on the same bill, so it has to recognise its own line and keep the
  // count at 1.
  Run();
  EXPECT_EQ(bill.LinesOf("PLUS"), 1);
}

TEST_F(Surcharge, OneLineForTheWorkersOfTheLevelAndNeverTwice) { OneLineForTheWorkersOfTheLevelAndNeverTwice(); }
TEST_F(SurchargeOnPostgres, OneLineForTheWorkersOfTheLevelAndNeverTwice) { OneLineForTheWorkersOfTheLevelAndNeverTwice(); }

void Surcharge::NoWorkerOfTheLevelRemovesTheLineAndSavedIdsStay() {
  // The id 123 has neither a minus sign nor the shop prefix 001-. It must count as saved all the
  // same, so a missing prefix is no reason to replace an id.
  bill.Line({"123", "S1"});  // a saved line of a workstation without shop
  // A2 is the line's single technician, and the level 2 rule doesn't take in trait 1, so there is
  // nobody to charge for.
  bill.Worker({"W", "123", "A2", "H1"});
  Run();
  EXPECT_TRUE(bill.HasLine("123"));
  EXPECT_EQ(bill.LinesOf("PLUS"), 0);
  // The field is filled even though no PLUS line exists, so code that reads it can't take a value
  // here as proof of a surcharge line.
  EXPECT_FALSE(bill.LineText("123", "F_GOODSPLUSPARENTID").isEmpty());
}

TEST_F(Surcharge, NoWorkerOfTheLevelRemovesTheLineAndSavedIdsStay) { NoWorkerOfTheLevelRemovesTheLineAndSavedIdsStay(); }
TEST_F(SurchargeOnPostgres, NoWorkerOfTheLevelRemovesTheLineAndSavedIdsStay) { NoWorkerOfTheLevelRemovesTheLineAndSavedIdsStay(); }

// ---- Tea bill ------------------------------------------------------------------------------

void ServerSteps::NewTeaLinesOpenOneTeaBill() {
  // Both settings are needed: the feature is switched on, and the default tea type TEA matches the
  // type of goods T1. S1 has no tea type and must not open a bill.
  ShopParameter.IsUseTeaBill = true;
  ShopParameter.DefaultTeaType = Q("TEA");
  bill.Goods({"T1", "30", "产品", "TEA"});
  bill.Goods({"S1", "30"});
  bill.Reception({"R9"});
  // The tea line is merged at once and so counts as saved. The first call must ignore it, since
  // only newly added tea lines open a tea bill.
  bill.Line({"OLD", "T1"});
  bill.Bill().cdsConsume->MergeChangeLog();
  TCashCalcBehavior::AddChargeTeabill(CdsDSSM->cdsVGoods(), bill.Bill().cdsTeaBill, bill.Bill().cdsConsume);
  EXPECT_EQ(bill.Bill().cdsTeaBill->RecordCount(), 0);
  // One line without tea and two with it: the two tea lines together must open a single bill, not
  // one each.
  bill.Line({"L1", "S1"});
  bill.Line({"L2", "T1"});
  bill.Line({"L3", "T1"});
  TCashCalcBehavior::AddChargeTeabill(CdsDSSM->cdsVGoods(), bill.Bill().cdsTeaBill, bill.Bill().cdsConsume);
  ASSERT_EQ(bill.Bill().cdsTeaBill->RecordCount(), 1);
  EXPECT_TRUE(bill.Bill().cdsTeaBill->FieldByName(Q("F_ID"))->AsString().startsWith(Q("001-")));
  // The tea bill takes its reception from the lines and not from a parameter.
  EXPECT_EQ(bill.Bill().cdsTeaBill->FieldByName(Q("F_RECEIVEID"))->AsString(), Q("R9"));
  // An open tea bill on the server is kept.
  Sql(QStringLiteral("INSERT INTO T_TEABILL (F_ID, F_RECEIVEID, F_STARTDATETIME) VALUES ('001-T', 'R9', '2024-05-01 10:00:00')"));
  // The server now holds a tea bill of R9 without an end time. The same call must give up the one
  // just made here and use 001-T, so the reception doesn't end up with two.
  TCashCalcBehavior::AddChargeTeabill(CdsDSSM->cdsVGoods(), bill.Bill().cdsTeaBill, bill.Bill().cdsConsume);
  ASSERT_EQ(bill.Bill().cdsTeaBill->RecordCount(), 1);
  EXPECT_EQ(bill.Bill().cdsTeaBill->FieldByName(Q("F_ID"))->AsString(), Q("001-T"));
}

TEST_F(ServerSteps, NewTeaLinesOpenOneTeaBill) { NewTeaLinesOpenOneTeaBill(); }
TEST_F(ServerStepsOnPostgres, NewTeaLinesOpenOneTeaBill) { NewTeaLinesOpenOneTeaBill(); }

// ---- Member re-read ---------------------------------------------------------------------------

// The member read from the server carries what the pricing reads of the
// card type: member prices for a cash bill, and the goods classes the card
// may pay, which alone get the member's class rebate.
void ServerSteps::TheCheckoutReadsTheBillsMemberFromTheServer() {
  // The three rebates differ, 85, 80 and 70, so the sums further down tell which one was used.
  // F_CANGOODSTYPE limits the goods classes the card may pay, and the default class of S1 is
  // within it while that of P1 is not.
  Sql(QStringLiteral("INSERT INTO T_CARDTYPE (F_ID, F_NAME, F_ISVIPPRICE, F_ISVIPPRICEBYNOCASH, F_CANGOODSTYPE) "
                     "VALUES ('VIP', 'v', 0, 1, '1');"
                     "INSERT INTO T_CLIENT (F_ID, F_NAME, F_CARDTYPEID, F_REBATE, F_SERVEREBATE, F_GOODSREBATE) "
                     "VALUES ('M7', 'x', 'VIP', 85, 80, 70)"));
  TGoodsSpec service{"S1", "100"};
  // The member price of 90 differs from the list price of 100, so a line still priced at 100 shows
  // that the card type's settings didn't arrive.
  service.VipPrice = "90";
  bill.Goods(service);
  bill.Goods({"P1", "50", "产品"});
  // The reception just names M7. The member isn't filled into the bill, so its data has to come
  // from the server.
  bill.Reception({"R1", "", "", "2024-05-01 10:00:00", "M7"});
  bill.Line({"L1", "S1"});
  bill.Line({"L2", "P1"});
  bill.CheckOut();
  // The second argument is true here, unlike in the points cases, which give the member to the
  // bill themselves and pass false.
  bill.Bill().Calc().CalcCheckOut(true, true);
  EXPECT_EQ(bill.Bill().cdsClient->FieldByName(Q("F_ID"))->AsString(), Q("M7"));
  EXPECT_EQ(bill.CheckOutMoney("F_CLIENTREBATE"), Currency(85));
  // The lines are priced again once the member is known; the prices checked next depend on that
  // row.
  bill.Recalc();
  // L1 goes from 100 to the member price of 90, and 80 percent of that is 72. L2 is a product
  // outside the card's classes and keeps its 50: neither the rebate of 80 nor that of 70 touches
  // it.
  EXPECT_EQ(bill.LineMoney("L1", "F_PRICE"), Currency(90));
  EXPECT_EQ(bill.LineMoney("L1", "F_GATHERINGSUM"), Currency(72));
  EXPECT_EQ(bill.LineMoney("L2", "F_GATHERINGSUM"), Currency(50));
}

TEST_F(ServerSteps, TheCheckoutReadsTheBillsMemberFromTheServer) { TheCheckoutReadsTheBillsMemberFromTheServer(); }
TEST_F(ServerStepsOnPostgres, TheCheckoutReadsTheBillsMemberFromTheServer) { TheCheckoutReadsTheBillsMemberFromTheServer(); }

// In cloud member mode the member reads go to the cloud member service: the
// bill's member comes from the cloud (and is copied into the shop server's
// member table), its counted-use items and the birthday list likewise.
void ServerSteps::CloudMemberStepsReadTheCloud() {
  // Plays the cloud service inside the test. It lives as long as this method, so the settings that
  // lead to it have to be undone before the end.
  TCloudPeer cloud;
  // A copy of all the shop's settings, so one assignment at the end undoes the changes below.
  const TShopWorkerQueueParameter saved = ShopParameter;
  ShopParameter.EnableOnlineMemberService = true;
  ShopParameter.OnlineMemberServiceURI = cloud.MemberUri();
  ShopParameter.OnlineAuthServiceURI = cloud.AuthUri();
  // Puts the cloud's member service in the registry's slot for it, in place of what was there.
  ModuleRegistry().Refill<TOnlineMemberService>() = CloudMemberService();
  // Comes after the addresses are set, so that the login goes to the test's own peer.
  QuornaReLogin();
  // The shop's row for M8 has another name than the cloud's and a rebate the cloud doesn't send.
  // That shows which columns are taken over and which stay.
  Sql(QStringLiteral("INSERT INTO T_CLIENT (F_ID, F_NAME, F_CARDTYPEID, F_REBATE) VALUES ('M8', 'x', 'VIP', 85)"));
  cloud.Put("members", QJsonObject{{"id", "M8"}, {"name", QStringLiteral(u"云端会员")}, {"birthday", "1990-01-01"}});
  // A counted-use item: the member has 3 uses of goods S1 left. The cloud's field names differ
  // from the table's, so the row checked below has been translated.
  cloud.Put("memberByTime", QJsonObject{{"clientId", "M8"}, {"memberid", "M8"}, {"goodsid", "S1"}, {"amount", 3}});
  bill.Reception({"R1", "", "", "2024-05-01 10:00:00", "M8"});
  bill.CheckOut();

  bill.Bill().Calc().CalcCheckOut(true, true);
  // The name comes from the cloud, while the rebate of 85 on the next line is still the shop's:
  // the two rows are merged, not swapped.
  EXPECT_EQ(bill.Bill().cdsClient->FieldByName(Q("F_NAME"))->AsString(), QStringLiteral(u"云端会员"));
  EXPECT_EQ(bill.Bill().cdsClient->FieldByName(Q("F_REBATE"))->AsString(), Q("85"));  // the local columns stay
  // Fatal, because the row count and the field below need an open dataset.
  ASSERT_TRUE(bill.Bill().cdsVMemberByTime->Active());
  EXPECT_EQ(bill.Bill().cdsVMemberByTime->RecordCount(), 1);
  EXPECT_EQ(bill.Bill().cdsVMemberByTime->FieldByName(Q("F_GOODSID"))->AsString(), Q("S1"));
  // The lambda is called on the spot and collects the paths of the requests so far, so the later
  // birthday request isn't in the list.
  const auto paths = [&] {
    QStringList out;
    for (const auto& r : cloud.Peer().Requests()) out << QString::fromStdString(r.path);
    return out;
  }();
  EXPECT_TRUE(paths.contains(Q("/member/client/id/M8")));
  EXPECT_TRUE(paths.contains(Q("/member/client/memberByTime/clientId/M8")));

  // Closed first, so the birthday check can't answer from a list that is already loaded and has to
  // ask the cloud.
  CdsDSSM->cdsClientBirthday()->Close();
  QString message;
  TCashAssistBehavior::CheckClientISBirthday(Q("M8"), message);
  // Searching backwards from position 0 tests for a prefix; the rest of the path is left open.
  EXPECT_TRUE(cloud.Peer().LastRequest()->path.rfind("/member/client/birthday/shop/", 0) == 0);

  // Service, settings and login token are global. Left as they are, they would send later cases to
  // a peer that no longer exists.
  ModuleRegistry().Empty<TOnlineMemberService>();
  ShopParameter = saved;
  ResetQuornaToken();
}

TEST_F(ServerSteps, CloudMemberStepsReadTheCloud) { CloudMemberStepsReadTheCloud(); }
TEST_F(ServerStepsOnPostgres, CloudMemberStepsReadTheCloud) { CloudMemberStepsReadTheCloud(); }

// ---- Stock take-out ---------------------------------------------------------------------------

class StockTakeOut : public ServerSteps {
 protected:
  // B1 is kept in stock itself. SET is not, but it is made up of C1 and C2, which are. The depot
  // set here must match the one in the stock queries.
  void SetUp() override {
    // The stock tables live on in the suite's database, and the cases count rows over the whole
    // take-out table.
    Sql(QStringLiteral("DELETE FROM T_TAKEOUTDETAIL; DELETE FROM T_STORAGE;"));
    SystemParameter.AutoUpdateStorageType = 1;
    bill.Bill().Context().SetDefaultDepotID(Q("001"));
    TGoodsSpec stock{"B1", "8"};
    stock.IsStorage = 1;
    bill.Goods(stock);
    bill.Goods({"SET", "50"});
    bill.Goods({"C1", "2"});
    bill.Goods({"C2", "3"});
    // The component figures give two results to check: one SET takes 2 units of each component,
    // and the rate of 0.5 turns units into stock amount. Three sets thus make 6 units and an
    // amount of 3.
    for (const char* c : {"C1", "C2"})
      bill.Row(CdsDSSM->cdsVGoodsDetail(), {{"F_GOODSID", "SET"}, {"F_GOODSDETAILID", c}, {"F_ISSTORAGE", 1},
                                          {"F_PRICE", Currency(2)}, {"F_GOODUNITAMOUNT", Currency(2)},
                                          {"F_GOODUNITRATE", Money("0.5")}});
    bill.Reception({"R1"});
  }
  // Reads what has left depot 001 in May 2024, the month of the bill. -999999 means that the goods
  // have no stock row there, and 0 that the row exists but nothing is out.
  static Currency Out(const char* goods) {
    return DbMoney(QStringLiteral("SELECT F_OUT FROM T_STORAGE WHERE F_GOODSID = '%1' AND F_MONTH = '202405' AND "
                                  "F_DEPOTID = '001' AND F_SHOPID = '001'")
                       .arg(QString::fromLatin1(goods)));
  }
  // Walked on SQLite and on PostgreSQL.
  void ComponentsAndStockGoodsLeaveTheDepot();
  void TwoWorkstationsNeverLoseEachOthersTakeOut();
};

// Overrides the suite's set-up alone, so the cases, SetUp and helpers are those of the SQLite
// suite.
class StockTakeOutOnPostgres : public StockTakeOut {
 public:
  static void SetUpTestSuite() { SetUpTestSuiteOnPostgres(); }
};

void StockTakeOut::ComponentsAndStockGoodsLeaveTheDepot() {
  // A stock goods whose only component is kept outside stock leaves the
  // depot itself.
  TGoodsSpec cup{"CUP", "6"};
  // CUP is a stock goods with a component, but that component, LID, is marked as not kept in
  // stock. Having components must therefore not be enough to leave the goods itself out.
  cup.IsStorage = 1;
  bill.Goods(cup);
  bill.Row(CdsDSSM->cdsVGoodsDetail(), {{"F_GOODSID", "CUP"}, {"F_GOODSDETAILID", "LID"}, {"F_ISSTORAGE", 0},
                                      {"F_PRICE", Currency(1)}, {"F_GOODUNITAMOUNT", Currency(1)},
                                      {"F_GOODUNITRATE", Currency(1)}});
  bill.Line({"L1", "SET", nullptr, "3"});
  bill.Line({"L2", "B1", nullptr, "2"});
  bill.Line({"L3", "CUP", nullptr, "4"});
  bill.Bill().Storage().CalcStorage(false);
  // The four rows are C1 and C2 for the set, then B1 and CUP. SET and LID have none.
  EXPECT_EQ(DbCount(Q("SELECT COUNT(*) FROM T_TAKEOUTDETAIL WHERE F_ID = 'R1'")), 4);
  EXPECT_EQ(Out("CUP"), Currency(4));
  // The value for a missing row: LID must not even get a stock row with 0.
  EXPECT_EQ(Out("LID"), Currency(-999999));
  // Three sets at 2 units each are 6 units, and at a rate of 0.5 they are the amount of 3 checked
  // next. The stock counts the amount and not the units.
  EXPECT_EQ(DbMoney(Q("SELECT F_UNITAMOUNT FROM T_TAKEOUTDETAIL WHERE F_GOODSID = 'C1'")), Currency(6));
  EXPECT_EQ(DbMoney(Q("SELECT F_AMOUNT FROM T_TAKEOUTDETAIL WHERE F_GOODSID = 'C1'")), Currency(3));
  EXPECT_EQ(Out("C1"), Currency(3));
  EXPECT_EQ(Out("C2"), Currency(3));
  EXPECT_EQ(Out("B1"), Currency(2));
  // A second save replaces the reception's take-out: no quantity twice.
  bill.Bill().Storage().CalcStorage(false);
  // Still 2 and not 4: the earlier take-out of the same reception is given back before the new one
  // is booked.
  EXPECT_EQ(Out("B1"), Currency(2));
  // The stock lines are gone: the earlier take-out is given back.
  bill.Bill().cdsConsume->EmptyDataSet();
  // With no lines left there is nothing to take out, yet the step still has to run to give back
  // what the reception took before.
  bill.Bill().Storage().CalcStorage(false);
  EXPECT_EQ(DbCount(Q("SELECT COUNT(*) FROM T_TAKEOUTDETAIL")), 0);
  // Back to 0, not to the value for a missing row: the stock row stays and just its outgoing
  // amount returns.
  EXPECT_EQ(Out("B1"), Currency());
  EXPECT_EQ(Out("C1"), Currency());
}

void StockTakeOut::TwoWorkstationsNeverLoseEachOthersTakeOut() {
  // The stock row starts with 1 already out, so the final sum tells adding to the row from
  // overwriting it.
  Sql(Q("INSERT INTO T_STORAGE (F_AUTOID, F_GOODSID, F_SHOPID, F_MONTH, F_DEPOTID, F_INITIAL, F_OUT) "
        "VALUES (900001, 'B1', '001', '202405', '001', 10, 1)"));
  bill.Line({"L1", "B1", nullptr, "2"});
  {
    // Stands for a second workstation that saves 4 of the same goods for another reception while
    // the first bill is still open.
    TBillFixture other;
    other.Bill().Context().SetDefaultDepotID(Q("001"));
    TGoodsSpec stock{"B1", "8"};
    stock.IsStorage = 1;
    other.Goods(stock);
    other.Reception({"R2"});
    other.Line({"X1", "B1", nullptr, "4"});
    other.Bill().Storage().CalcStorage(false);
  }
  // The second bill took over the global module pointer and the form registration. Both are handed
  // back to the first bill, or its save would work with the data of a bill that is gone.
  CdsDSSM = &bill.Module();
  bill.Bill().Context().RegisterCashForm(bill.Form(), 0);
  // The default depot is set again along with the registration, because the step writes nothing
  // without one.
  bill.Bill().Context().SetDefaultDepotID(Q("001"));
  bill.Bill().Storage().CalcStorage(false);
  // 1 from before, 4 from the other workstation and 2 from this one make 7. A save that wrote back
  // a total worked out from an earlier reading would lose the other's 4.
  EXPECT_EQ(Out("B1"), Currency(7));
}

TEST_F(StockTakeOut, ComponentsAndStockGoodsLeaveTheDepot) { ComponentsAndStockGoodsLeaveTheDepot(); }
TEST_F(StockTakeOutOnPostgres, ComponentsAndStockGoodsLeaveTheDepot) { ComponentsAndStockGoodsLeaveTheDepot(); }
TEST_F(StockTakeOut, TwoWorkstationsNeverLoseEachOthersTakeOut) { TwoWorkstationsNeverLoseEachOthersTakeOut(); }
TEST_F(StockTakeOutOnPostgres, TwoWorkstationsNeverLoseEachOthersTakeOut) { TwoWorkstationsNeverLoseEachOthersTakeOut(); }

// With the data upload on, the earlier take-out given back names the rows
// already sent upstream (a transmit group), the take-out row and its goods'
// stock row, in the take-out's own save: a refused save stores neither.
TEST_F(StockTakeOut, GivenBackRowsAlreadySentUpstreamAreLoggedWithTheSave) {
  // Two pairs of rows for the same reception: those of B1 carry transmit group UP1, those of C1
  // have none. Only the B1 pair may be named in the upload log.
  Sql(Q("DELETE FROM T_DATAUPLOADLOG;"
        "INSERT INTO T_STORAGE (F_AUTOID, F_GOODSID, F_SHOPID, F_MONTH, F_DEPOTID, F_OUT, F_TRANSMITGROUP) VALUES "
        "(900011, 'B1', '001', '202405', '001', 3, 'UP1'), (900012, 'C1', '001', '202405', '001', 1, NULL);"
        "INSERT INTO T_TAKEOUTDETAIL (F_AUTOID, F_ID, F_GOODSID, F_MONTH, F_DEPOTID, F_SHOPID, F_AMOUNT, F_TRANSMITGROUP) "
        "VALUES (800011, 'R1', 'B1', '202405', '001', '001', 3, 'UP1'), (800012, 'R1', 'C1', '202405', '001', '001', 1, NULL)"));
  {
    // The trigger refuses to delete take-out rows, which makes the give-back fail in the middle of
    // the save. It is written in SQLite's own syntax. Its body holds a semicolon, so it is run as
    // one prepared statement and not as a script.
    QSqlQuery q = Server().Server().Database().Prepare(
        Q("CREATE TRIGGER refuse_take_out BEFORE DELETE ON T_TAKEOUTDETAIL BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    TDatabase::Exec(q);
  }
  // Removes the trigger however the test ends, also after a fatal assertion, since the database
  // serves the cases that follow. IF EXISTS is needed because the normal course has dropped it by
  // then.
  struct TDropTrigger {
    ~TDropTrigger() { Sql(Q("DROP TRIGGER IF EXISTS refuse_take_out")); }
  } drop;
  SystemParameter.IsDataUpLoad = true;
  bill.Line({"L1", "B1", nullptr, "1"});
  // COALESCE turns the null of an empty log into an empty text, and the inner sort by table name
  // gives the two entries a fixed order.
  const QString logged = Q("SELECT COALESCE(group_concat(F_TABLENAME || ':' || F_KEYID || ':' || F_OPERATION, ','), '') "
                           "FROM (SELECT * FROM T_DATAUPLOADLOG ORDER BY F_TABLENAME)");
  {
    // The failed save is reported in a dialog, which must be answered or the test would wait. The
    // answerer is limited to this block, so the second save runs without one.
    TDialogAnswerer answers;
    answers.Answer(ID::OK);
    bill.Bill().Storage().CalcStorage(false);
    ASSERT_EQ(answers.Texts().size(), 1);
    EXPECT_TRUE(answers.Last().text.startsWith(QStringLiteral(u"计算库存信息时有错误产生，请检查！"))) << answers.Last().text.toStdString();
  }
  // The refusal takes everything back: no log entry remains and B1 still has its 3 out, so log and
  // stock can't drift apart.
  EXPECT_EQ(DbCount(Q("SELECT COUNT(*) FROM T_DATAUPLOADLOG")), 0);
  EXPECT_EQ(Out("B1"), Currency(3));
  Sql(Q("DROP TRIGGER refuse_take_out"));
  // The same save once more, now without the trigger, which shows that the refused attempt left
  // nothing behind to disturb it.
  bill.Bill().Storage().CalcStorage(false);
  EXPECT_EQ(DbText(logged), QStringLiteral(u"T_STORAGE:900011:开单,T_TAKEOUTDETAIL:800011:开单"));
  // 3 out, less the 3 given back, plus the 1 of the new line make 1. C1 had 1 out, gives it back
  // and has no new line, so it ends at 0.
  EXPECT_EQ(Out("B1"), Currency(1));
  EXPECT_EQ(Out("C1"), Currency());
}

// SetUp gives the bill a depot, so this case takes it away again. The step must report that and
// stop before it writes, though B1 is a stock goods with an amount of 2.
TEST_F(StockTakeOut, WithoutDefaultDepotNothingIsWritten) {
  TDialogAnswerer answers;
  answers.Answer(ID::OK);
  bill.Bill().Context().SetDefaultDepotID(QString());
  bill.Line({"L2", "B1", nullptr, "2"});
  bill.Bill().Storage().CalcStorage(false);
  EXPECT_EQ(answers.Texts(), QStringList{QStringLiteral(u"默认出库仓库未设置！")});
  EXPECT_EQ(DbCount(Q("SELECT COUNT(*) FROM T_TAKEOUTDETAIL")), 0);
}

// Shows which amount is held against the stock of 2: for a saved line the increase since the last
// save, for a new line all of it.
TEST_F(StockTakeOut, ShortStockIsAskedForSavedAndNewLines) {
  Sql(Q("INSERT INTO T_STORAGE (F_AUTOID, F_GOODSID, F_SHOPID, F_MONTH, F_DEPOTID, F_INITIAL) "
        "VALUES (900002, 'B1', '001', '202405', '001', 2)"));
  bill.Line({"L1", "B1", nullptr, "2"});
  // Merged, the line counts as saved and its 2 as already taken.
  bill.Bill().cdsConsume->MergeChangeLog();
  // A saved line that hasn't changed needs nothing more, so no question comes up; no answer is
  // prepared for one.
  EXPECT_TRUE(bill.Bill().Storage().CheckStorage());
  bill.Bill().cdsConsume->First();
  bill.Bill().cdsConsume->Edit();
  // From 2 to 5 is an increase of 3, one more than the stock of 2.
  bill.Bill().cdsConsume->FieldByName(Q("F_AMOUNT"))->SetAsCurrency(Currency(5));
  bill.Bill().cdsConsume->Post();
  {
    TDialogAnswerer answers;
    // Refusing makes the check return false, which tells the caller not to go on saving.
    answers.Answer(ID::NO);
    EXPECT_FALSE(bill.Bill().Storage().CheckStorage());
    EXPECT_EQ(answers.Texts(), QStringList{QStringLiteral(u"消费项目[B1] 的库存量已不足，要继续保存吗？")});
  }
  // The 5 become the saved amount, so L1 drops out of the next check and the question there can
  // come from L2 alone.
  bill.Bill().cdsConsume->MergeChangeLog();
  bill.Line({"L2", "B1", nullptr, "3"});  // never saved: its whole amount counts
  TDialogAnswerer answers;
  // Agreeing lets the save go on in spite of the shortage, so the question is a warning and not a
  // bar.
  answers.Answer(ID::YES);
  EXPECT_TRUE(bill.Bill().Storage().CheckStorage());
  EXPECT_EQ(answers.Texts().size(), 1);
}

}  // namespace

// ---- Consumption cards: package vouchers, the card check, master cards --------------

class CardCheckout : public ServerSteps {
 protected:
  // Builds the vouchers of a consumption card step by step: card C1 has the valid package P1 and
  // the voided P3, and P2 belongs to card C2. Voucher type TT covers goods S1. V2 is inserted
  // ahead of V1, so using them in the order of insertion would fail the case.
  void SetUp() override {
    Sql(Q("DELETE FROM T_TICKET; DELETE FROM T_TICKETTYPEGOODS; DELETE FROM T_PACKAGETICKETISSUING; "
          "DELETE FROM T_ExpenseCard; DELETE FROM T_MASTERSLAVERELATION; DELETE FROM T_RECEIVE;"
          "INSERT INTO T_TICKETTYPEGOODS (F_ID, F_TicketTypeID, F_GOODSID) VALUES ('G1', 'TT', 'S1');"
          "INSERT INTO T_PACKAGETICKETISSUING (F_ID, F_ExpenseCardID, F_STATE) VALUES ('P1', 'C1', '正常');"
          "INSERT INTO T_PACKAGETICKETISSUING (F_ID, F_ExpenseCardID, F_STATE) VALUES ('P2', 'C2', '正常');"
          "INSERT INTO T_PACKAGETICKETISSUING (F_ID, F_ExpenseCardID, F_STATE) VALUES ('P3', 'C1', '作废');"));
    // V1..V3 free on C1 (ending first to last), one expired, one of a voided
    // package, one of another card, one of a type that covers nothing here.
    for (const char* v : {"('V2', 'TT', 30, 30, 'P1', '2030-02-01 00:00:00')", "('V1', 'TT', 30, 30, 'P1', '2030-01-01 00:00:00')",
                          "('V3', 'TT', 30, 30, 'P1', NULL)", "('VX', 'TT', 30, 30, 'P1', '2020-01-01 00:00:00')",
                          "('VV', 'TT', 30, 30, 'P3', NULL)", "('VO', 'TT', 30, 30, 'P2', NULL)",
                          "('VT', 'OTHER', 30, 30, 'P1', NULL)"})
      Sql(Q("INSERT INTO T_TICKET (F_ID, F_TYPE, F_MONEY, F_OLDMONEY, F_PackageTicketIssuingID, F_ENDDATE) VALUES ") +
          Q(v));
  }
  // All lines belong to reception R1 and start with no voucher money, so whatever stands in
  // F_TICKETMONEY later comes from the calculation.
  void AddLine(const char* id, const char* goods, int amount, const char* sum) {
    bill.Row(bill.Bill().cdsConsume, {{"F_ID", Q(id)}, {"F_GOODSID", Q(goods)}, {"F_AMOUNT", Currency(amount)},
                                   {"F_GATHERINGSUM", Money(sum)}, {"F_TICKETMONEY", Currency()}, {"F_RECEIVEID", Q("R1")}});
  }
  // Returns the lines with their voucher money filled in and puts the changed vouchers into the
  // argument, which stays empty or null if none was used. Nothing is stored on the server by this;
  // the caller saves the vouchers later.
  Variant Calculate(Variant& tickets) {
    TExpenseCardRuleClient cards;
    return cards.CalculationPackageTicketByCash(Q("H1"), Q("C1"), bill.Bill().cdsConsume->Data(), Q("001"), tickets);
  }
  // Rows without values are skipped, as they have no id to read. The pointer leads into the packet
  // passed in and is valid only as long as that lives; null means that the id isn't there.
  static const TPacketRow* RowOf(const TDataPacket& p, const QString& id) {
    const int f = p.FieldIndex(Q("F_ID"));
    for (const TPacketRow& r : p.Rows)
      if (!r.Values.empty() && r.Values[size_t(f)].toString() == id) return &r;
    return nullptr;
  }
 protected:
  // Walked on SQLite and on PostgreSQL.
  void PackageVouchersPayTheLinesTheyCoverOnce();
  void TheCardCheckRefusesWhatTheCardsCannotPay();
};
using CardCheckoutOnPostgres = CheckoutServerOnPostgres<CardCheckout>;

void CardCheckout::PackageVouchersPayTheLinesTheyCoverOnce() {
  AddLine("L3", "S1", 1, "20");  // a saved line
  // Makes L3 a saved line, so the result can be checked for both kinds: changed and new.
  bill.Bill().cdsConsume->MergeChangeLog();
  AddLine("L1", "S1", 2, "100");
  AddLine("L2", "S2", 1, "50");  // no voucher type covers S2
  Variant tickets;
  const Variant lines = Calculate(tickets);
  ASSERT_FALSE(tickets.isEmptyOrNull());
  // The lines come back as a whole and replace the bill's own, so their change log has to come
  // back with them.
  bill.Bill().cdsConsume->SetData(lines);
  // L3 comes first: the earliest-ending voucher pays its 20; L1 takes one
  // voucher per unit, the next two.
  EXPECT_EQ(bill.LineMoney("L3", "F_TICKETMONEY"), Currency(20));
  // Two units take two vouchers of 30, which pays 60 of the line's 100; the remaining 40 are not
  // covered by vouchers.
  EXPECT_EQ(bill.LineMoney("L1", "F_TICKETMONEY"), Currency(60));
  EXPECT_EQ(bill.LineMoney("L2", "F_TICKETMONEY"), Currency());
  // The lines keep their change log: L1 and L2 still new, L3 now changed.
  bill.Bill().cdsConsume->SetFiltered(false);
  ASSERT_TRUE(bill.Bill().cdsConsume->Locate(Q("F_ID"), Variant(Q("L3"))));
  // A saved line marked as new would be inserted a second time at the next save, and one marked as
  // unchanged would lose its voucher money.
  EXPECT_EQ(bill.Bill().cdsConsume->UpdateStatus(), usModified);
  ASSERT_TRUE(bill.Bill().cdsConsume->Locate(Q("F_ID"), Variant(Q("L1"))));
  EXPECT_EQ(bill.Bill().cdsConsume->UpdateStatus(), usInserted);

  const TDataPacket delta = TDataPacket::Parse(tickets.toBytes());
  // Just the three vouchers used are in the delta. The expired one, the one of the voided package,
  // the one of another card and the one of another type are not.
  ASSERT_EQ(delta.Rows.size(), 3u);
  const int money = delta.FieldIndex(Q("F_MONEY")), line = delta.FieldIndex(Q("F_CONSUMEID")),
            state = delta.FieldIndex(Q("F_STATE"));
  // V1 is worth 30 but pays a line of 20, so its F_MONEY becomes 20: the voucher keeps the amount
  // used, and the rest isn't carried over to another line.
  struct {
    const char* voucher, *line, *money;
  } expected[] = {{"V1", "L3", "20"}, {"V2", "L1", "30"}, {"V3", "L1", "30"}};
  for (const auto& e : expected) {
    const TPacketRow* r = RowOf(delta, Q(e.voucher));
    ASSERT_NE(r, nullptr) << e.voucher;
    // The vouchers exist on the server already, so they have to come as changes; as new rows they
    // would be inserted again.
    EXPECT_EQ(r->State, TPacketRowState::Modified);
    EXPECT_EQ(r->Values[size_t(line)].toString(), Q(e.line)) << e.voucher;
    EXPECT_EQ(r->Values[size_t(money)].toCurrency(), Money(e.money)) << e.voucher;
    EXPECT_EQ(r->Values[size_t(state)].toInt(), 1);
  }
  // Saved with the checkout, the vouchers are spent: a second run changes nothing.
  TPacketService(Server().Server().Database()).ApplyDelta(Q("T_TICKET"), delta);
  // A variable of its own, so an empty result can't be confused with the vouchers of the first
  // run.
  Variant again;
  Calculate(again);
  EXPECT_TRUE(again.isEmptyOrNull());
  // A state of 0 is a voucher still free; none of the three may be left in it.
  EXPECT_EQ(DbCount(Q("SELECT COUNT(*) FROM T_TICKET WHERE F_STATE = 0 AND F_ID IN ('V1', 'V2', 'V3')")), 0);
}

TEST_F(CardCheckout, PackageVouchersPayTheLinesTheyCoverOnce) { PackageVouchersPayTheLinesTheyCoverOnce(); }
TEST_F(CardCheckoutOnPostgres, PackageVouchersPayTheLinesTheyCoverOnce) { PackageVouchersPayTheLinesTheyCoverOnce(); }

void CardCheckout::TheCardCheckRefusesWhatTheCardsCannotPay() {
  // C1 is the master card with a balance of 100 and 5 already used. S1, S2 and S3 have no money of
  // their own and draw on C1, S1 with a high limit, S2 with a limit of 10, and S3 with a term that
  // ended in 2020. C2 is disabled, and reception R2 already has a checkout.
  Sql(Q("INSERT INTO T_RECEIVE (F_ID) VALUES ('R1'); INSERT INTO T_RECEIVE (F_ID, F_CHECKOUTID) VALUES ('R2', 'K1');"
        "INSERT INTO T_ExpenseCard (F_ID, F_CARDID, F_STATE, F_CANCOSTMONEY, F_CURRENTUSEDMONEY) VALUES "
        "('E1', 'C1', '可用', 100, 5), ('E2', 'C2', '禁用', 100, 0), ('E3', 'S1', '可用', 0, 0), ('E4', 'S2', '可用', 0, 0), ('E5', 'S3', '可用', 0, 0);"
        "INSERT INTO T_MASTERSLAVERELATION (F_ID, F_MasterCARDID, F_SlaveCARDID, F_LimitMoney) VALUES "
        "('M1', 'C1', 'S1', 999999), ('M2', 'C1', 'S2', 10);"
        "INSERT INTO T_MASTERSLAVERELATION (F_ID, F_MasterCARDID, F_SlaveCARDID, F_LimitMoney, F_LimitDateTime) VALUES "
        "('M3', 'C1', 'S3', 999999, '2020-01-01 00:00:00');"));
  // A card may come up more than once, and its sums are added: 40 and 20 on C1 leave 40 of 100.
  // Sub cards count towards their master: 60 on S1 and 50 on C1 make 110, which is refused in the
  // name of C1. The receptions are passed as a quoted list, the way SQL writes it.
  struct {
    const char* receptions;
    std::vector<std::pair<const char*, const char*>> sums;
    const char* message;     // nullptr: allowed
    const char* newBalance;  // of C1 when allowed
  } cases[] = {
      {"'R1'", {{"C1", "40"}, {"C1", "20"}}, nullptr, "40"},
      {"'R1'", {{"C1", "0"}}, nullptr, nullptr},  // nothing to take: no change
      {"'R1'", {{"S1", "30"}, {"C1", "10"}}, nullptr, "60"},  // a sub card pays from its master
      {"'R1'", {{"C1", "100.01"}}, "消费卡[C1]余额不足! 可用余额100.00, 本次消费100.01", nullptr},
      {"'R1'", {{"S1", "60"}, {"C1", "50"}}, "消费卡[C1]余额不足! 可用余额100.00, 本次消费110.00", nullptr},
      {"'R1'", {{"S2", "10.5"}}, "消费卡[S2]超出限制金额10.00!", nullptr},
      {"'R1'", {{"S3", "1"}}, "消费卡[S3]已过使用期限!", nullptr},
      {"'R1'", {{"C2", "1"}}, "消费卡[C2]已禁用,不能消费!", nullptr},
      {"'R1'", {{"C9", "1"}}, "消费卡[C9]不存在", nullptr},
      {"'R2'", {{"C1", "1"}}, "单据[R2]已结帐!", nullptr},
      {"'R1','R7'", {{"C1", "1"}}, "单据[R7]不存在!", nullptr},
  };
  for (const auto& c : cases) {
    // Builds the table of cards and sums by hand, with the two columns the check reads.
    TClientDataSet sums;
    sums.FieldDefs().Add(Q("F_ExpenseCardID"), ftString, 50);
    sums.FieldDefs().Add(Q("F_GATHERINGSUM"), ftCurrency);
    sums.CreateDataSet();
    for (const auto& [card, sum] : c.sums) {
      sums.Append();
      sums.FieldByName(Q("F_ExpenseCardID"))->SetAsString(Q(card));
      sums.FieldByName(Q("F_GATHERINGSUM"))->SetAsCurrency(Money(sum));
      sums.Post();
    }
    TExpenseCardRuleClient cards;
    // Starts at -1, so the 0 expected later has to come from the call itself.
    int errors = -1;
    QString message;
    const Variant changed = cards.CheckAllowConsumptionByCash(Q(c.receptions), sums.Data(), errors, message);
    SCOPED_TRACE(c.sums.front().first);
    // A refusal returns a count above 0, the exact message and no card data, so a caller can't
    // save a balance by mistake.
    if (c.message) {
      EXPECT_GT(errors, 0);
      EXPECT_EQ(message, Q(c.message));
      EXPECT_TRUE(changed.isEmptyOrNull());
      continue;
    }
    EXPECT_EQ(errors, 0) << message.toStdString();
    TClientDataSet card;
    card.SetData(changed);
    // One card row even if two cards paid, since S1 and C1 both draw on the balance of C1.
    EXPECT_EQ(card.RecordCount(), 1);
    ASSERT_TRUE(card.Locate(Q("F_CARDID"), Variant(Q("C1"))));
    // A sum of 0 returns the card without a change, so saving it would write nothing.
    EXPECT_EQ(card.ChangeCount(), c.newBalance ? 1 : 0);
    if (c.newBalance) {
      EXPECT_EQ(card.FieldByName(Q("F_CANCOSTMONEY"))->AsCurrency(), Money(c.newBalance));
      // What leaves the balance is added to the amount used: with 40 left, 60 were taken, and 5
      // become 65.
      EXPECT_EQ(card.FieldByName(Q("F_CURRENTUSEDMONEY"))->AsCurrency(), Currency(5) + Currency(100) - Money(c.newBalance));
    }
  }
  // Nothing is written by the check itself.
  EXPECT_EQ(DbMoney(Q("SELECT F_CANCOSTMONEY FROM T_ExpenseCard WHERE F_CARDID = 'C1'")), Currency(100));

  TExpenseCardRuleClient cards;
  // A sub card leads to its master, a card without a master to itself, and an empty id stays
  // empty, so callers can use the result without checking for a sub card first.
  EXPECT_EQ(cards.GetMasterCardIdByCardId(Q("S1")), Q("C1"));
  EXPECT_EQ(cards.GetMasterCardIdByCardId(Q("C1")), Q("C1"));
  EXPECT_EQ(cards.GetMasterCardIdByCardId(Q("")), Q(""));
}

TEST_F(CardCheckout, TheCardCheckRefusesWhatTheCardsCannotPay) { TheCardCheckRefusesWhatTheCardsCannotPay(); }
TEST_F(CardCheckoutOnPostgres, TheCardCheckRefusesWhatTheCardsCannotPay) { TheCardCheckRefusesWhatTheCardsCannotPay(); }
