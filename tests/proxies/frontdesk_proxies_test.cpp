// Front-desk proxies through the real transport, and the caller-side
// routines built on them, against the in-process server (and stand-ins for
// the two methods it does not carry out and a failing notice).
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <mutex>
#include <stdexcept>

#include "appserver/database.h"
#include "appserver/rule_registry.h"
#include "platform/client_data_set.h"
#include "platform/dbx_error.h"
#include "proxies/frontdesk/awoke_checkout_rule_client.h"
#include "proxies/frontdesk/awoke_checkout_save.h"
#include "proxies/frontdesk/card_enable_text.h"
#include "proxies/frontdesk/check_out_rule_client.h"
#include "proxies/frontdesk/checkout_save.h"
#include "proxies/frontdesk/cleaning_dispatch.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/frontdesk/consume_save.h"
#include "proxies/frontdesk/depurate_rule_client.h"
#include "proxies/frontdesk/destine_rule_client.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "proxies/frontdesk/remind_scheme_rule_client.h"
#include "proxies/frontdesk/rfid_rule_client.h"
#include "proxies/members/save_all_packet.h"
#include "proxies/members/shop_group_rule_client.h"
#include "tests/proxies/server_suite.h"

namespace {

// What the test rules heard.
struct TDeskScript {
  std::mutex lock;
  QStringList calls;

  void Reset() {
    std::lock_guard<std::mutex> g(lock);
    calls.clear();
  }
  void Add(const QString& call) {
    std::lock_guard<std::mutex> g(lock);
    calls << call;
  }
  QStringList Calls() {
    std::lock_guard<std::mutex> g(lock);
    return calls;
  }
};

TDeskScript& Desk() {
  static TDeskScript s;
  return s;
}

using S = const QString&;

// Stands for methods the server does not carry out (no window calls them
// yet) and for a surcharge notice that fails, which the server's never does.
class TConsumeDeskRule : public TServerRule {
 public:
  using TServerRule::TServerRule;
  void AsyncNotifyGenerateSurcharge(S, S) { throw std::runtime_error("AsyncNotifyGenerateSurcharge failed on purpose"); }
  // The transport's five money outputs.
  void GetConsumeInfoByReceiveId(S aReceiveId, Currency& oTotalBigAmount, Currency& oTotalSmallAmount,
                                 Currency& oTotalBigMoney, Currency& oTotalSmallMoney,
                                 Currency& oTotalMoney) {
    Desk().Add(QStringLiteral("GetConsumeInfoByReceiveId(%1)").arg(aReceiveId));
    oTotalBigAmount = Currency::parse(QStringLiteral("1.5"));
    oTotalSmallAmount = Currency::parse(QStringLiteral("2"));
    oTotalBigMoney = Currency::parse(QStringLiteral("300.25"));
    oTotalSmallMoney = Currency::parse(QStringLiteral("0.0001"));
    oTotalMoney = Currency::parse(QStringLiteral("300.2501"));
  }
};

// A refused save's outputs.
class TReceiveDeskRule : public TServerRule {
 public:
  using TServerRule::TServerRule;
  void SaveAndChangeConsumeRoom(const Variant& aReceiveDelta, S aReceiveID, S aRoomID, S aHandBrandID,
                                int& oErrorCount, QString& oMessage) {
    Desk().Add(QStringLiteral("SaveAndChangeConsumeRoom(%1,%2,%3,%4)")
                   .arg(aReceiveDelta.isNull() ? "null" : "delta", aReceiveID, aRoomID, aHandBrandID));
    oErrorCount = 3;
    oMessage = aRoomID + QStringLiteral("已占用");
  }
};

void registerDeskRules(TRuleRegistry& r) {
  r.Class<TConsumeDeskRule>(QStringLiteral("TConsumeRule"))
      .Method(u"AsyncNotifyGenerateSurcharge", &TConsumeDeskRule::AsyncNotifyGenerateSurcharge)
      .Method(u"GetConsumeInfoByReceiveId", &TConsumeDeskRule::GetConsumeInfoByReceiveId);
  r.Class<TReceiveDeskRule>(QStringLiteral("TReceiveRule"))
      .Method(u"SaveAndChangeConsumeRoom", &TReceiveDeskRule::SaveAndChangeConsumeRoom);
}

class FrontDeskTest : public TServerSuite {
 protected:
  static void SetUpTestSuite() { StartServer(registerDeskRules); }
  void SetUp() override {
    TServerSuite::SetUp();
    Desk().Reset();
  }
};

// The same against the server itself.
class FrontDeskServerTest : public TServerSuite {};

// A dataset of one table with one new row (a key of its own), so that it
// adds a row to a save-all packet; with aReception the row is a line of
// goods G1 of that reception, as a consumption line must be.
struct TChanged {
  TClientDataSet ds;
  explicit TChanged(bool changed = true, const QString& aReception = QString()) {
    static int next = 0;
    ds.AddField(QStringLiteral("F_ID"), ftWideString, 20);
    if (!aReception.isEmpty()) {
      ds.AddField(QStringLiteral("F_RECEIVEID"), ftWideString, 20);
      ds.AddField(QStringLiteral("F_GOODSID"), ftWideString, 20);
    }
    ds.CreateDataSet();
    if (!changed) return;
    ds.Append();
    ds.FieldByName(QStringLiteral("F_ID"))->SetAsString(QStringLiteral("FD-%1").arg(++next));
    if (!aReception.isEmpty()) {
      ds.FieldByName(QStringLiteral("F_RECEIVEID"))->SetAsString(aReception);
      ds.FieldByName(QStringLiteral("F_GOODSID"))->SetAsString(QStringLiteral("G1"));
    }
    ds.Post();
  }
};

// Consumption lines get aReception; without one the server refuses them.
Variant packetOf(const QStringList& tableNames, std::vector<std::unique_ptr<TChanged>>& keep,
                 const QString& aReception = QString()) {
  std::vector<TSaveAllEntry> entries;
  for (const QString& t : tableNames) {
    keep.push_back(std::make_unique<TChanged>(true, t == u"T_CONSUME" ? aReception : QString()));
    entries.push_back({t, &keep.back()->ds});
  }
  return BuildSaveAllPacket(entries);
}

// ---- the shapes of the transport ----------------------------------------------

TEST_F(FrontDeskServerTest, InputsAndOutputsInterleavedTravelByPosition) {
  std::vector<std::unique_ptr<TChanged>> keep;
  // The line has no reception: the server refuses the save and says why.
  const Variant packet = packetOf({QStringLiteral("T_RECEIVE"), QStringLiteral("T_CONSUME")}, keep);
  const Variant before = packet;
  TConsumeRuleClient p;
  int count = 0;
  QString message = QStringLiteral("旧消息");
  p.Save(packet, count, message, true);
  EXPECT_EQ(Heard("TConsumeRule"), QStringList{QStringLiteral("Save")});
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(message.contains(QStringLiteral("F_RECEIVEID"))) << message.toStdString();
  EXPECT_TRUE(packet == before);  // the caller's packet is left as it was
  // The same command again sets every input again.
  p.Save(Variant::Null(), count, message, false);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(message, QString());
}

TEST_F(FrontDeskServerTest, ShapesOfResultsAndOutputs) {
  TCheckOutRuleClient checkout;
  EXPECT_FALSE(checkout.SeverIsMiddleWare());  // no parameters: the result at ordinal 0

  // A packet result and an out count: the second checkout skips two numbers.
  Sql("INSERT INTO T_CHECKOUT (F_ID, F_SHOPID, F_CHECKOUTDATETIME) VALUES "
      "('01-000001', '01', '2024-05-01 10:00:00'), ('01-000004', '01', '2024-05-01 11:00:00');");
  int abnormal = -5;
  const Variant rows = checkout.GetVCheckOutByTimeAndAutoID(QStringLiteral("2024-05-01"),
                                                            QStringLiteral("2024-05-02 23:59:59"),
                                                            QStringLiteral("01"), 21, abnormal);
  EXPECT_EQ(abnormal, 1);
  TClientDataSet ds;
  ds.SetData(rows);
  EXPECT_EQ(ds.FieldByName(QStringLiteral("F_ID"))->AsString(), QStringLiteral("01-000004"));
  EXPECT_EQ(ds.FieldByName(QStringLiteral("F_SKIPID"))->AsInteger(), 2);
  Sql("DELETE FROM T_CHECKOUT WHERE F_ID IN ('01-000001', '01-000004')");
}

// Shapes of methods the server does not carry out: the stand-ins below.
TEST_F(FrontDeskTest, ShapesOfOutputsOnly) {
  // Outputs only, no result: five amounts read at ordinals 1 to 5.
  TConsumeRuleClient consume;
  Currency a, b, c, d, e;
  consume.GetConsumeInfoByReceiveId(QStringLiteral("R1"), a, b, c, d, e);
  EXPECT_EQ(a.toString(), Currency::parse(QStringLiteral("1.5")).toString());
  EXPECT_EQ(c, Currency::parse(QStringLiteral("300.25")));
  EXPECT_EQ(d, Currency::parse(QStringLiteral("0.0001")));
  EXPECT_EQ(e, Currency::parse(QStringLiteral("300.2501")));

  // A packet and three texts in, two outputs after them.
  TReceiveRuleClient receive;
  int errors = 0;
  QString message;
  receive.SaveAndChangeConsumeRoom(Variant::Null(), QStringLiteral("R9"), QStringLiteral("A08"),
                                   QStringLiteral("H3"), errors, message);
  EXPECT_EQ(Desk().Calls().last(), QStringLiteral("SaveAndChangeConsumeRoom(null,R9,A08,H3)"));
  EXPECT_EQ(errors, 3);
  EXPECT_EQ(message, QStringLiteral("A08已占用"));
}

// A var text comes back as the server made it (both ways: tests/appserver).
TEST_F(FrontDeskServerTest, VarTextComesBackFromTheServer) {
  TShopGroupRuleClient p;
  QString list = QStringLiteral("'01'");
  p.GetShopList(QStringLiteral("02"), list);  // a shop of no group: itself
  EXPECT_EQ(list, QStringLiteral("'02'"));
}

// Out values are cleared on entry: an out packet takes the server's, or
// Null when the server leaves it alone; when the call fails (the server
// gone) the outputs stay cleared and an out integer keeps the caller's value.
TEST(FrontDeskOutputs, OutPacketAndTextAreClearedOnEntryAndStayClearedWhenTheCallFails) {
  TProxyFixture server(nullptr);
  server.Server().Database().ExecuteScript(QStringLiteral(
      "INSERT INTO T_REMINDSCHEME (F_AUTOID, F_TYPE, F_INTERVALMINUTE, F_FIRSTMINUTE, F_MSGMASTERPLATE, F_ROOMID, F_STATE, "
      "F_SHOPID) VALUES (1, 1, 10, 0, '8号房加茶水', '8号房', 1, '01');"));
  TRemindSchemeRuleClient p;
  TConsumeRuleClient consume;
  Variant bill = Variant(QStringLiteral("旧的"));
  EXPECT_TRUE(p.AutoPrccessRemind(QStringLiteral("01"), bill));
  TClientDataSet ds;
  ds.SetData(bill);
  EXPECT_EQ(ds.FieldByName(QStringLiteral("F_MSG"))->AsString(), QStringLiteral("8号房加茶水"));

  // Within the scheme's interval the server leaves it alone: Null comes back, with the result after it.
  bill = Variant(QStringLiteral("旧的"));
  EXPECT_TRUE(p.AutoPrccessRemind(QStringLiteral("01"), bill));
  EXPECT_TRUE(bill.isNull());

  server.Server().Stop();
  bill = Variant(QStringLiteral("旧的"));
  EXPECT_ANY_THROW(p.AutoPrccessRemind(QStringLiteral("01"), bill));
  EXPECT_TRUE(bill.isUnassigned());
  int count = 7;
  QString message = QStringLiteral("旧消息");
  EXPECT_ANY_THROW(consume.Save(Variant::Null(), count, message, false));
  EXPECT_EQ(message, QString());
  EXPECT_EQ(count, 7);
}

TEST_F(FrontDeskServerTest, AMethodTheServerLacksIsNamedInTheError) {
  TRFIDRuleClient rfid;
  try {
    rfid.GetRFIDDriverByShopID(QStringLiteral("001"));
    ADD_FAILURE() << "an unimplemented method answered";
  } catch (const TDBXError& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("TRFIDRule.GetRFIDDriverByShopID")))
        << e.Message().toStdString();
  }
  // A class of which the server implements nothing.
  TDestineRuleClient destine;
  try {
    destine.GetAll();
    ADD_FAILURE() << "an unimplemented class answered";
  } catch (const TDBXError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Server method TDestineRule.GetAll is not implemented"));
  }
}

// ---- consumption saves and their notices ------------------------------------------

TEST_F(FrontDeskServerTest, ConsumeSaveSendsTheNoticesOnlyAfterSuccess) {
  std::vector<std::unique_ptr<TChanged>> keep;
  TConsumeRuleClient p;
  const TConsumeNotices notices{
      QStringLiteral("01"), {QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R1"), QString()}};

  TConsumeSaveResult r = SaveConsume(p, packetOf({QStringLiteral("T_CONSUME")}, keep, QStringLiteral("R1")), true, notices);
  EXPECT_TRUE(r.Sent);
  EXPECT_TRUE(r.Ok()) << r.Message.toStdString();
  // One surcharge notice a reception, the room notice last.
  EXPECT_EQ(Heard("TConsumeRule"), (QStringList{"Save", "AsyncNotifyGenerateSurcharge", "AsyncNotifyGenerateSurcharge",
                                                "AsyncNotifyGenerateRoom"}));

  // Refused (a line without its reception): no notice.
  r = SaveConsume(p, packetOf({QStringLiteral("T_CONSUME")}, keep), false, notices);
  EXPECT_FALSE(r.Ok());
  EXPECT_EQ(r.ErrorCount, 1);
  EXPECT_TRUE(r.Message.contains(QStringLiteral("F_RECEIVEID"))) << r.Message.toStdString();
  EXPECT_EQ(Heard("TConsumeRule"), QStringList{QStringLiteral("Save")});

  // A Null packet is not sent; the caller goes on as after a save.
  r = SaveConsume(p, Variant::Null(), false, {QStringLiteral("01"), {}});
  EXPECT_FALSE(r.Sent);
  EXPECT_TRUE(r.Ok());
  EXPECT_EQ(Heard("TConsumeRule"), QStringList{QStringLiteral("AsyncNotifyGenerateRoom")});

  TChanged line(true, QStringLiteral("R7"));
  r = SaveConsumeDelta(p, line.ds.Delta(), {QString(), {QStringLiteral("R7")}});
  EXPECT_TRUE(r.Ok()) << r.Message.toStdString();
  EXPECT_EQ(Heard("TConsumeRule"), (QStringList{"SaveConsume", "AsyncNotifyGenerateSurcharge"}));
}

TEST_F(FrontDeskTest, AFailedNoticeLeavesTheSaveSaved) {
  std::vector<std::unique_ptr<TChanged>> keep;
  TConsumeRuleClient p;
  const TConsumeSaveResult r = SaveConsume(p, packetOf({QStringLiteral("T_CONSUME")}, keep, QStringLiteral("R1")), false,
                                           {QStringLiteral("01"), {QStringLiteral("R1")}});
  EXPECT_TRUE(r.Ok()) << r.Message.toStdString();
  EXPECT_TRUE(r.NoticeError.contains(QStringLiteral("failed on purpose")));
  // The next notice still goes.
  EXPECT_EQ(Heard("TConsumeRule"), (QStringList{"Save", "AsyncNotifyGenerateSurcharge", "AsyncNotifyGenerateRoom"}));
}

// ---- the checkout road ---------------------------------------------------------------

struct TRoadCase {
  const char* name;
  bool online, weiXin;
  const char* method;
  bool cloudCopy;
};

TEST_F(FrontDeskServerTest, CheckoutRoadChoosesTheSaveByTheShopsMode) {
  const TRoadCase cases[] = {{"local", false, false, "SaveByAllDelta", false},
                             {"cloud", true, false, "SaveByAllDeltaLocal", true},
                             {"wechat", false, true, "SaveByAllDelta", false},
                             {"wechat in cloud mode", true, true, "SaveByAllDelta", true}};
  TConsumeRuleClient c;
  TCheckOutRuleClient o;
  for (const TRoadCase& k : cases) {
    SCOPED_TRACE(k.name);
    std::vector<std::unique_ptr<TChanged>> keep;
    const Variant consume = packetOf({QStringLiteral("T_CONSUME")}, keep, QStringLiteral("R1"));
    const Variant checkout = packetOf({QStringLiteral("T_CHECKOUT")}, keep);
    TCheckoutSaveSettings s;
    s.EnableOnlineMemberService = k.online;
    s.WeiXinConfirmed = k.weiXin;
    QStringList steps;
    TCheckoutSaveSteps st;
    st.CloudCopy = [&] { steps << "cloud"; };
    const TCheckoutSaveResult r = RunCheckoutSave(c, o, consume, checkout, s, st);
    EXPECT_TRUE(r.Saved()) << r.ErrorText.toStdString();
    EXPECT_EQ(Heard("TConsumeRule"), QStringList{QStringLiteral("SaveByCheckout")});
    EXPECT_EQ(Heard("TCheckOutRule"), QStringList{QString::fromLatin1(k.method)});
    EXPECT_EQ(steps, k.cloudCopy ? QStringList{"cloud"} : QStringList{});
  }
}

TEST_F(FrontDeskServerTest, CheckoutRoadRunsTheStepsAfterASavedCheckoutInOrder) {
  TConsumeRuleClient c;
  TCheckOutRuleClient o;
  QStringList steps;
  TCheckoutSaveSteps st;
  st.CheckMoney = [&] {
    steps << "check";
    return true;
  };
  st.CloudCopy = [&] { steps << "cloud"; };
  st.DataUpload = [&] { steps << "1001"; };
  st.MicroPayProcessed = [&] { steps << "1002"; };
  st.FinishPayOrder = [&] { steps << "payorder"; };
  st.AwokeCheckouts = [&] { steps << "awoke"; };
  st.RoomAndHandTagStates = [&] { steps << "states"; };
  st.CleaningDispatch = [&] { steps << "clean"; };
  st.CompanionCheckoutData = [&] { steps << "companion"; };
  st.TechnicianStates = [&] { steps << "technicians"; };
  st.QueueCheckoutJob = [&] { steps << "1003"; };

  TCheckoutSaveSettings all;
  all.EnableOnlineMemberService = all.IsVerifyCheckoutMoney = all.IsDataUpLoad = all.PaidByMicroPay = true;
  all.IsUseAwokeCheckout = all.IsDepurate = true;
  EXPECT_TRUE(RunCheckoutSave(c, o, Variant::Null(), Variant::Null(), all, st).Saved());
  EXPECT_EQ(steps, (QStringList{"check", "cloud", "1001", "1002", "payorder", "awoke", "states", "clean",
                                "companion", "technicians", "1003"}));
  // A Null consumption packet is not sent.
  EXPECT_TRUE(Heard("TConsumeRule").isEmpty());
  EXPECT_EQ(Heard("TCheckOutRule"), QStringList{QStringLiteral("SaveByAllDeltaLocal")});

  steps.clear();
  TCheckoutSaveSettings some = all;
  some.EnableOnlineMemberService = some.IsVerifyCheckoutMoney = some.IsDataUpLoad = some.PaidByMicroPay =
      false;
  some.NewCheckout = false;   // an edited bill: no request rows
  some.PriorCheckout = true;  // no cleaning yet
  EXPECT_TRUE(RunCheckoutSave(c, o, Variant::Null(), Variant::Null(), some, st).Saved());
  EXPECT_EQ(steps, (QStringList{"payorder", "states", "companion", "technicians", "1003"}));
}

TEST_F(FrontDeskServerTest, CheckoutRoadStopsAtTheFirstFailure) {
  std::vector<std::unique_ptr<TChanged>> keep;
  TConsumeRuleClient c;
  TCheckOutRuleClient o;
  QStringList steps;
  TCheckoutSaveSteps st;
  st.RoomAndHandTagStates = [&] { steps << "states"; };
  st.QueueCheckoutJob = [&] { steps << "1003"; };
  TCheckoutSaveSettings s;

  // The consumption refused (a line without its reception): no checkout call.
  TCheckoutSaveResult r = RunCheckoutSave(c, o, packetOf({QStringLiteral("T_CONSUME")}, keep), Variant::Null(), s, st);
  EXPECT_EQ(r.Stage, TCheckoutSaveStage::ConsumeFailed);
  EXPECT_TRUE(r.ErrorText.startsWith(QStringLiteral("保存消费信息时有错误产生，请检查！")) &&
              r.ErrorText.contains(QStringLiteral("F_RECEIVEID")))
      << r.ErrorText.toStdString();
  EXPECT_EQ(Heard("TConsumeRule"), QStringList{QStringLiteral("SaveByCheckout")});
  EXPECT_TRUE(Heard("TCheckOutRule").isEmpty());

  // The checkout refused (saved already by another workstation): none of the steps after it.
  const Variant checkout = packetOf({QStringLiteral("T_CHECKOUT")}, keep);
  ASSERT_TRUE(RunCheckoutSave(c, o, Variant::Null(), checkout, s, st).Saved());
  steps.clear();
  r = RunCheckoutSave(c, o, Variant::Null(), checkout, s, st);
  EXPECT_EQ(r.Stage, TCheckoutSaveStage::CheckoutFailed);
  EXPECT_EQ(r.ErrorCount, 1);
  EXPECT_TRUE(r.ErrorText.startsWith(QStringLiteral("保存结帐信息时有错误产生，请检查！")) &&
              r.ErrorText.size() > 17)
      << r.ErrorText.toStdString();
  EXPECT_TRUE(steps.isEmpty());

  // The money check: one recalculation, then the save stops before any checkout call.
  Heard("");
  s.IsVerifyCheckoutMoney = true;
  int checks = 0, recalculations = 0;
  st.CheckMoney = [&] { return ++checks > 5; };
  st.Recalculate = [&] { ++recalculations; };
  r = RunCheckoutSave(c, o, Variant::Null(), Variant::Null(), s, st);
  EXPECT_EQ(r.Stage, TCheckoutSaveStage::MoneyCheckFailed);
  EXPECT_EQ(r.ErrorText, QStringLiteral("保存中止：计算金额错误,请重新买单"));
  EXPECT_EQ(checks, 2);
  EXPECT_EQ(recalculations, 1);
  EXPECT_TRUE(Heard("TCheckOutRule").isEmpty());

  // Right after the recalculation: the save goes on.
  checks = 0;
  st.CheckMoney = [&] { return ++checks == 2; };
  EXPECT_TRUE(RunCheckoutSave(c, o, Variant::Null(), Variant::Null(), s, st).Saved());
  EXPECT_EQ(steps, (QStringList{"states", "1003"}));
}

TEST(FrontDeskPackets, CheckoutPacketHoldsOnlyTheChangedTablesInTheirOrder) {
  TChanged checkout, bath, consume, unchanged(false);
  QHash<QString, const TClientDataSet*> sets{{QStringLiteral("T_CONSUME"), &consume.ds},
                                             {QStringLiteral("T_CHECKOUT"), &checkout.ds},
                                             {QStringLiteral("T_RECEIVE"), &unchanged.ds}};
  EXPECT_EQ(SaveAllPacketTables(BuildCheckoutPacket(sets, false)),
            (QStringList{QStringLiteral("T_CHECKOUT"), QStringLiteral("T_CONSUME")}));
  sets.remove(QStringLiteral("T_CONSUME"));
  EXPECT_EQ(SaveAllPacketTables(BuildCheckoutPacket(sets, false)), QStringList{QStringLiteral("T_CHECKOUT")});
  sets.insert(QStringLiteral("T_BathAmount"), &bath.ds);
  EXPECT_EQ(SaveAllPacketTables(BuildCheckoutPacket(sets, false)),
            (QStringList{QStringLiteral("T_CHECKOUT"), QStringLiteral("T_BathAmount")}));
  EXPECT_EQ(SaveAllPacketTables(BuildCheckoutPacket(sets, true)), QStringList{QStringLiteral("T_CHECKOUT")});
  EXPECT_EQ(CheckoutPacketTables(false).size(), 12);
  EXPECT_EQ(LocalBusinessPacketTables().last(), QStringLiteral("T_SYN_BILL"));
}

// ---- cleaning and in-room checkout requests ------------------------------------------

TEST_F(FrontDeskServerTest, CleaningTakesTheClockCountsWhenTheRoomHasThem) {
  Sql("DELETE FROM T_DEPURATE");
  TDepurateRuleClient p;
  TCleaningRoom room{
      QStringLiteral("A08"), QStringLiteral("01"), QStringLiteral("0100065"), QStringLiteral("W1,W2"), {}};
  EXPECT_EQ(DispatchRoomCleaning(p, room), 0);
  room.RoomID = QStringLiteral("A09");
  room.AutoID = QStringLiteral("0100066");
  room.ClockCounts = {{QStringLiteral("R1"), 2, 1, 1, 0}, {QStringLiteral("R2"), 3, 0, 2, 1}};
  EXPECT_EQ(DispatchRoomCleaning(p, room), 0);
  CleanRoomAtOnce(p, QStringLiteral("B01"), QStringLiteral("02"));
  EXPECT_EQ(Heard("TDepurateRule"),
            (QStringList{"AddRoom", "AddRoomWithReceive", "SetDepurateState", "SetDepurateState"}));
  EXPECT_EQ(One("SELECT GROUP_CONCAT(F_ROOMID || '|' || F_SHOPID || '|' || F_WORKERIDS || '|' || COALESCE(F_RECEIVEIDS, '') || '|' || "
                "COALESCE(F_RECEIVEAMOUNT, 0) || COALESCE(F_NAMEDAMOUNT, 0) || COALESCE(F_NORMALAMOUNT, 0) || "
                "COALESCE(F_ADDAMOUNT, 0) || '|' || F_STATE, ',') FROM (SELECT * FROM T_DEPURATE ORDER BY F_ROOMID)"),
            QStringLiteral("A08|01|W1,W2||0000|0,A09|01|W1,W2|R1,R2|5131|0,B01|02|随意||0000|1"));
  Sql("DELETE FROM T_DEPURATE");
}

// The requests of a bill come from the server's table; each is served and
// saved on its own, and one the server cannot store (gone meanwhile) is
// reported and left as it was.
TEST_F(FrontDeskServerTest, EveryCheckoutRequestIsFilledAndSavedOnItsOwn) {
  TDatabase& db = FFixture->Server().Database();
  db.ExecuteScript(QStringLiteral(
      "DELETE FROM T_AWOKECHECKOUT;"
      "INSERT INTO T_AWOKECHECKOUT (F_ID, F_SHOPID, F_RECEIVEID, F_ROOMID, F_WORKERID) VALUES "
      "('Q1', '001', 'R9', '001-R101', 'A1'), ('Q2', '001', 'R9', '001-R102', 'A1'), ('Q3', '001', 'R9', '001-R103', 'A2'),"
      "('Q4', '001', 'R8', '001-R104', 'A2');"
      "INSERT INTO T_AWOKECHECKOUT (F_ID, F_SHOPID, F_RECEIVEID, F_CHECKOUTID) VALUES ('Q0', '001', 'R9', 'C099');"));
  TAwokeCheckoutRuleClient p;
  TClientDataSet requests;
  requests.SetData(p.GetAwokeDataByReceiveID(QStringLiteral("R9")));
  QStringList open;
  for (requests.First(); !requests.Eof(); requests.Next()) open << requests.FieldByName(QStringLiteral("F_ID"))->AsString();
  EXPECT_EQ(open, (QStringList{"Q1", "Q2", "Q3"}));
  db.ExecuteScript(QStringLiteral("DELETE FROM T_AWOKECHECKOUT WHERE F_ID = 'Q2';"));

  TAwokeCheckoutFill fill{QStringLiteral("C100"), Currency::parse(QStringLiteral("88.5")),
                          Currency::parse(QStringLiteral("120")), QStringLiteral("现金"), TDateTime(45400.5)};
  QStringList reminded;
  const QStringList errors = SaveAwokeCheckouts(p, requests, fill, [&](TClientDataSet& row) {
    reminded << row.FieldByName(QStringLiteral("F_ID"))->AsString();
  });
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].startsWith(QStringLiteral("房间申请结帐日志保存失败:"))) << errors[0].toStdString();
  EXPECT_EQ(reminded, (QStringList{"Q1", "Q3"}));
  EXPECT_EQ(requests.ChangeCount(), 0);
  QSqlQuery q = db.Prepare(QStringLiteral("SELECT F_ID, F_CHECKOUTID, F_REMARK, F_SYNSTATE, F_ISSHOWTOROOM, F_CANCOSTMONEY "
                                          "FROM T_AWOKECHECKOUT WHERE F_RECEIVEID = 'R9' ORDER BY F_ID"));
  TDatabase::Exec(q);
  QStringList stored;
  while (q.next())
    stored << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                          q.value(4).toString(), QString::number(q.value(5).toDouble())}
                  .join(u'|');
  EXPECT_EQ(stored, (QStringList{"Q0|C099||0|0|0", "Q1|C100|结帐方式:现金|2|1|88.5", "Q3|C100|结帐方式:现金|2|1|88.5"}));
  // Served requests are no longer open.
  TClientDataSet after;
  after.SetData(p.GetAwokeDataByReceiveID(QStringLiteral("R9")));
  EXPECT_EQ(after.RecordCount(), 0);
  // The refused row is as it was.
  ASSERT_TRUE(requests.Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("Q2"))));
  EXPECT_EQ(requests.FieldByName(QStringLiteral("F_CHECKOUTID"))->AsString(), QString());
}

// ---- console card buttons ---------------------------------------------------------

TEST(FrontDeskCards, EnableTextHasOneCharacterPerPositionFromTheTop) {
  const struct {
    QList<int> positions;
    const char* text;
  } cases[] = {{{}, "000000000000000000000000"},
               {{0}, "000000000000000000000001"},
               {{23}, "100000000000000000000000"},
               {{1, 22, 1}, "010000000000000000000010"},
               {{-1, 24}, "000000000000000000000000"}};
  for (const auto& c : cases) EXPECT_EQ(CardEnableText(c.positions), QString::fromLatin1(c.text));

  TClientDataSet categories, details;
  categories.AddField(QStringLiteral("F_ID"), ftWideString, 10);
  categories.AddField(QStringLiteral("F_CARDENABLE"), ftWideString, 24);
  categories.CreateDataSet();
  categories.AppendRecord({Variant(QStringLiteral("K1")), Variant()});
  categories.AppendRecord({Variant(QStringLiteral("K2")), Variant()});
  details.AddField(QStringLiteral("F_CATEGORYID"), ftWideString, 10);
  details.AddField(QStringLiteral("F_POSITION"), ftInteger);
  details.CreateDataSet();
  details.AppendRecord({Variant(QStringLiteral("K2")), Variant(int32_t(0))});
  details.AppendRecord({Variant(QStringLiteral("K2")), Variant(int32_t(2))});
  FillCardEnable(categories, details);
  categories.First();
  EXPECT_EQ(categories.FieldByName(QStringLiteral("F_CARDENABLE"))->AsString(),
            QString(24, QLatin1Char('0')));
  categories.Next();
  EXPECT_EQ(categories.FieldByName(QStringLiteral("F_CARDENABLE"))->AsString(),
            QStringLiteral("000000000000000000000101"));
}

}  // namespace
