// Front-desk proxies through the real transport, and the caller-side
// routines built on them, against test rule classes on the in-process
// server.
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
#include "tests/support/proxy_fixture.h"
#include "tests/support/server_call_log.h"

namespace {

// What the test rules heard and how they answer.
struct TDeskScript {
  std::mutex lock;
  QStringList calls;
  int saveErrors = 0;      // error count of the saves
  QString failMethod;      // a method that raises

  void Reset() {
    std::lock_guard<std::mutex> g(lock);
    calls.clear();
    saveErrors = 0;
    failMethod.clear();
  }
  void Add(const QString& call) {
    std::lock_guard<std::mutex> g(lock);
    calls << call;
    if (call.section(QLatin1Char('('), 0, 0) == failMethod)
      throw std::runtime_error(QStringLiteral("%1 failed on purpose").arg(failMethod).toStdString());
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

// The F_Table values of a save-all packet, or "null".
QString yesNo(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

QString tables(const Variant& p) {
  return p.isEmptyOrNull() ? QStringLiteral("null") : SaveAllPacketTables(p).join('+');
}

class TConsumeDeskRule : public TServerRule {
 public:
  using TServerRule::TServerRule;
  void Save(const Variant& aAllData, int& oErrorCount, QString& oMessage, bool aIsSaveReceiveData) {
    Desk().Add(QStringLiteral("Save(%1,%2)").arg(tables(aAllData), yesNo(aIsSaveReceiveData)));
    oErrorCount = Desk().saveErrors;
    oMessage = oErrorCount ? QStringLiteral("消费冲突") : QString();
  }
  void SaveByCheckout(const Variant& aAllData, int& oErrorCount, QString& oMessage, bool aIsSaveReceiveData) {
    Desk().Add(QStringLiteral("SaveByCheckout(%1,%2)").arg(tables(aAllData), yesNo(aIsSaveReceiveData)));
    oErrorCount = Desk().saveErrors;
    oMessage = oErrorCount ? QStringLiteral("消费冲突") : QString();
  }
  void SaveConsume(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
    Desk().Add(QStringLiteral("SaveConsume(%1)").arg(aDelta.isEmptyOrNull() ? "null" : "delta"));
    oErrorCount = Desk().saveErrors;
    oMessage = QString();
  }
  void AsyncNotifyGenerateRoom(S pvShopID) {
    Desk().Add(QStringLiteral("AsyncNotifyGenerateRoom(%1)").arg(pvShopID));
  }
  void AsyncNotifyGenerateSurcharge(S pvFindType, S pvFindValue) {
    Desk().Add(QStringLiteral("AsyncNotifyGenerateSurcharge(%1,%2)").arg(pvFindType, pvFindValue));
  }
  // Not on the server: no window of the system calls it yet; it stands for
  // the transport's five money outputs.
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

class TCheckOutDeskRule : public TServerRule {
 public:
  using TServerRule::TServerRule;
  void SaveByAllDelta(const Variant& aAllData, int& oErrorCount, QString& oMessage) {
    Desk().Add(QStringLiteral("SaveByAllDelta(%1)").arg(tables(aAllData)));
    oErrorCount = Desk().saveErrors;
    oMessage = oErrorCount ? QStringLiteral("结帐冲突") : QString();
  }
  void SaveByAllDeltaLocal(const Variant& aAllData, int& oErrorCount, QString& oMessage) {
    Desk().Add(QStringLiteral("SaveByAllDeltaLocal(%1)").arg(tables(aAllData)));
    oErrorCount = Desk().saveErrors;
    oMessage = oErrorCount ? QStringLiteral("结帐冲突") : QString();
  }
  static Variant onePacket(const QString& field, const QString& value) {
    TClientDataSet ds;
    ds.AddField(field, ftWideString, 20);
    ds.CreateDataSet();
    ds.Append();
    ds.FieldByName(field)->SetAsString(value);
    ds.Post();
    ds.MergeChangeLog();
    return ds.Data();
  }
};

// Later (background service: its reminder job calls AutoPrccessRemind).
class TRemindSchemeDeskRule : public TServerRule {
 public:
  using TServerRule::TServerRule;
  bool AutoPrccessRemind(S aShopID, Variant& oRemindBill) {
    Desk().Add(QStringLiteral("AutoPrccessRemind(%1)").arg(aShopID));
    if (aShopID == QStringLiteral("none")) return false;  // leaves the packet alone
    oRemindBill = TCheckOutDeskRule::onePacket(QStringLiteral("F_MSG"), QStringLiteral("8号房加茶水"));
    return true;
  }
};

// Not on the server: no window of the system calls SaveAndChangeConsumeRoom
// yet; it stands for a refused save's outputs.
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
      .Method(u"Save", &TConsumeDeskRule::Save)
      .Method(u"SaveByCheckout", &TConsumeDeskRule::SaveByCheckout)
      .Method(u"SaveConsume", &TConsumeDeskRule::SaveConsume)
      .Method(u"AsyncNotifyGenerateRoom", &TConsumeDeskRule::AsyncNotifyGenerateRoom)
      .Method(u"AsyncNotifyGenerateSurcharge", &TConsumeDeskRule::AsyncNotifyGenerateSurcharge)
      .Method(u"GetConsumeInfoByReceiveId", &TConsumeDeskRule::GetConsumeInfoByReceiveId);
  r.Class<TCheckOutDeskRule>(QStringLiteral("TCheckOutRule"))
      .Method(u"SaveByAllDelta", &TCheckOutDeskRule::SaveByAllDelta)
      .Method(u"SaveByAllDeltaLocal", &TCheckOutDeskRule::SaveByAllDeltaLocal);
  r.Class<TRemindSchemeDeskRule>(QStringLiteral("TRemindSchemeRule"))
      .Method(u"AutoPrccessRemind", &TRemindSchemeDeskRule::AutoPrccessRemind);
  r.Class<TReceiveDeskRule>(QStringLiteral("TReceiveRule"))
      .Method(u"SaveAndChangeConsumeRoom", &TReceiveDeskRule::SaveAndChangeConsumeRoom);
}

class FrontDeskTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { FFixture = new TProxyFixture(registerDeskRules); }
  static void TearDownTestSuite() {
    delete FFixture;
    FFixture = nullptr;
  }
  void SetUp() override { Desk().Reset(); }
  static TProxyFixture* FFixture;
};
TProxyFixture* FrontDeskTest::FFixture = nullptr;

// The same against the server itself, its calls read from its call log.
class FrontDeskServerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    FFixture = new TProxyFixture(nullptr, 4, {}, TSqlDialect::Kind::SQLite, TServerCallLog::Logger(FCalls));
  }
  static void TearDownTestSuite() {
    delete FFixture;
    FFixture = nullptr;
  }
  void SetUp() override { FCalls->Take(QString()); }
  static QStringList Heard(const char* aClass) { return FCalls->Take(QString::fromLatin1(aClass)); }
  static void Sql(const char* aSql) { FFixture->Server().Database().ExecuteScript(QString::fromUtf8(aSql)); }
  static QString One(const char* aSql) { return FFixture->Server().Database().Scalar(QString::fromUtf8(aSql)).toString(); }
  inline static TProxyFixture* FFixture = nullptr;
  inline static std::shared_ptr<TServerCallLog> FCalls = std::make_shared<TServerCallLog>();
};

// A dataset of one table with one changed row, so that it adds a row to a
// save-all packet.
struct TChanged {
  TClientDataSet ds;
  explicit TChanged(bool changed = true) {
    ds.AddField(QStringLiteral("F_ID"), ftWideString, 20);
    ds.CreateDataSet();
    if (!changed) return;
    ds.Append();
    ds.FieldByName(QStringLiteral("F_ID"))->SetAsString(QStringLiteral("1"));
    ds.Post();
  }
};

Variant packetOf(const QStringList& tableNames, std::vector<std::unique_ptr<TChanged>>& keep) {
  std::vector<TSaveAllEntry> entries;
  for (const QString& t : tableNames) {
    keep.push_back(std::make_unique<TChanged>());
    entries.push_back({t, &keep.back()->ds});
  }
  return BuildSaveAllPacket(entries);
}

// ---- the shapes of the transport ----------------------------------------------

TEST_F(FrontDeskTest, InputsAndOutputsInterleavedTravelByPosition) {
  std::vector<std::unique_ptr<TChanged>> keep;
  const Variant packet = packetOf({QStringLiteral("T_RECEIVE"), QStringLiteral("T_CONSUME")}, keep);
  const Variant before = packet;
  Desk().saveErrors = 2;
  TConsumeRuleClient p;
  int count = 0;
  QString message = QStringLiteral("旧消息");
  p.Save(packet, count, message, true);
  EXPECT_EQ(Desk().Calls(), QStringList{QStringLiteral("Save(T_RECEIVE+T_CONSUME,true)")});
  EXPECT_EQ(count, 2);
  EXPECT_EQ(message, QStringLiteral("消费冲突"));
  EXPECT_TRUE(packet == before);  // the caller's packet is left as it was
  // The same command again sets every input again.
  Desk().saveErrors = 0;
  p.Save(Variant::Null(), count, message, false);
  EXPECT_EQ(Desk().Calls().last(), QStringLiteral("Save(null,false)"));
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

TEST_F(FrontDeskTest, OutPacketAndTextAreClearedOnEntryAndStayClearedWhenTheCallFails) {
  TRemindSchemeRuleClient p;
  Variant bill = Variant(QStringLiteral("旧的"));
  EXPECT_TRUE(p.AutoPrccessRemind(QStringLiteral("01"), bill));
  TClientDataSet ds;
  ds.SetData(bill);
  EXPECT_EQ(ds.FieldByName(QStringLiteral("F_MSG"))->AsString(), QStringLiteral("8号房加茶水"));

  // Left alone by the server: Null comes back, with the result after it.
  EXPECT_FALSE(p.AutoPrccessRemind(QStringLiteral("none"), bill));
  EXPECT_TRUE(bill.isNull());

  Desk().failMethod = QStringLiteral("AutoPrccessRemind");
  bill = Variant(QStringLiteral("旧的"));
  EXPECT_THROW(p.AutoPrccessRemind(QStringLiteral("01"), bill), TDBXError);
  EXPECT_TRUE(bill.isUnassigned());

  Desk().failMethod = QStringLiteral("Save");
  TConsumeRuleClient consume;
  int count = 7;
  QString message = QStringLiteral("旧消息");
  try {
    consume.Save(Variant::Null(), count, message, false);
    ADD_FAILURE() << "the failed call returned";
  } catch (const TDBXError& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("Save failed on purpose"))) << e.Message().toStdString();
  }
  EXPECT_EQ(message, QString());
  EXPECT_EQ(count, 7);  // an out integer keeps the caller's value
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

TEST_F(FrontDeskTest, ConsumeSaveSendsTheNoticesOnlyAfterSuccess) {
  std::vector<std::unique_ptr<TChanged>> keep;
  const Variant packet = packetOf({QStringLiteral("T_CONSUME")}, keep);
  TConsumeRuleClient p;
  const TConsumeNotices notices{
      QStringLiteral("01"), {QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R1"), QString()}};

  TConsumeSaveResult r = SaveConsume(p, packet, true, notices);
  EXPECT_TRUE(r.Sent);
  EXPECT_TRUE(r.Ok());
  EXPECT_EQ(Desk().Calls(), (QStringList{QStringLiteral("Save(T_CONSUME,true)"),
                                         QStringLiteral("AsyncNotifyGenerateSurcharge(T_RECEIVE,R1)"),
                                         QStringLiteral("AsyncNotifyGenerateSurcharge(T_RECEIVE,R2)"),
                                         QStringLiteral("AsyncNotifyGenerateRoom(01)")}));

  Desk().Reset();
  Desk().saveErrors = -1;
  r = SaveConsume(p, packet, false, notices);
  EXPECT_FALSE(r.Ok());
  EXPECT_EQ(r.ErrorCount, -1);
  EXPECT_EQ(r.Message, QStringLiteral("消费冲突"));
  EXPECT_EQ(Desk().Calls(), QStringList{QStringLiteral("Save(T_CONSUME,false)")});

  // A Null packet is not sent; the caller goes on as after a save.
  Desk().Reset();
  r = SaveConsume(p, Variant::Null(), false, {QStringLiteral("01"), {}});
  EXPECT_FALSE(r.Sent);
  EXPECT_TRUE(r.Ok());
  EXPECT_EQ(Desk().Calls(), QStringList{QStringLiteral("AsyncNotifyGenerateRoom(01)")});

  Desk().Reset();
  TChanged line;
  r = SaveConsumeDelta(p, line.ds.Delta(), {QString(), {QStringLiteral("R7")}});
  EXPECT_EQ(Desk().Calls(), (QStringList{QStringLiteral("SaveConsume(delta)"),
                                         QStringLiteral("AsyncNotifyGenerateSurcharge(T_RECEIVE,R7)")}));
}

TEST_F(FrontDeskTest, AFailedNoticeLeavesTheSaveSaved) {
  std::vector<std::unique_ptr<TChanged>> keep;
  TConsumeRuleClient p;
  Desk().failMethod = QStringLiteral("AsyncNotifyGenerateSurcharge");
  const TConsumeSaveResult r = SaveConsume(p, packetOf({QStringLiteral("T_CONSUME")}, keep), false,
                                           {QStringLiteral("01"), {QStringLiteral("R1")}});
  EXPECT_TRUE(r.Ok());
  EXPECT_TRUE(r.NoticeError.contains(QStringLiteral("failed on purpose")));
  EXPECT_EQ(Desk().Calls().last(),
            QStringLiteral("AsyncNotifyGenerateRoom(01)"));  // the next notice still goes
}

// ---- the checkout road ---------------------------------------------------------------

struct TRoadCase {
  const char* name;
  bool online, weiXin;
  const char* method;
  bool cloudCopy;
};

TEST_F(FrontDeskTest, CheckoutRoadChoosesTheSaveByTheShopsMode) {
  const TRoadCase cases[] = {{"local", false, false, "SaveByAllDelta", false},
                             {"cloud", true, false, "SaveByAllDeltaLocal", true},
                             {"wechat", false, true, "SaveByAllDelta", false},
                             {"wechat in cloud mode", true, true, "SaveByAllDelta", true}};
  std::vector<std::unique_ptr<TChanged>> keep;
  const Variant consume = packetOf({QStringLiteral("T_CONSUME")}, keep);
  const Variant checkout = packetOf({QStringLiteral("T_CHECKOUT")}, keep);
  TConsumeRuleClient c;
  TCheckOutRuleClient o;
  for (const TRoadCase& k : cases) {
    SCOPED_TRACE(k.name);
    Desk().Reset();
    TCheckoutSaveSettings s;
    s.EnableOnlineMemberService = k.online;
    s.WeiXinConfirmed = k.weiXin;
    QStringList steps;
    TCheckoutSaveSteps st;
    st.CloudCopy = [&] { steps << "cloud"; };
    const TCheckoutSaveResult r = RunCheckoutSave(c, o, consume, checkout, s, st);
    EXPECT_TRUE(r.Saved());
    EXPECT_EQ(Desk().Calls(), (QStringList{QStringLiteral("SaveByCheckout(T_CONSUME,false)"),
                                           QString::fromLatin1(k.method) + QStringLiteral("(T_CHECKOUT)")}));
    EXPECT_EQ(steps, k.cloudCopy ? QStringList{"cloud"} : QStringList{});
  }
}

TEST_F(FrontDeskTest, CheckoutRoadRunsTheStepsAfterASavedCheckoutInOrder) {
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
  EXPECT_EQ(Desk().Calls(), QStringList{QStringLiteral("SaveByAllDeltaLocal(null)")});

  steps.clear();
  TCheckoutSaveSettings some = all;
  some.EnableOnlineMemberService = some.IsVerifyCheckoutMoney = some.IsDataUpLoad = some.PaidByMicroPay =
      false;
  some.NewCheckout = false;   // an edited bill: no request rows
  some.PriorCheckout = true;  // no cleaning yet
  EXPECT_TRUE(RunCheckoutSave(c, o, Variant::Null(), Variant::Null(), some, st).Saved());
  EXPECT_EQ(steps, (QStringList{"payorder", "states", "companion", "technicians", "1003"}));
}

TEST_F(FrontDeskTest, CheckoutRoadStopsAtTheFirstFailure) {
  std::vector<std::unique_ptr<TChanged>> keep;
  const Variant consume = packetOf({QStringLiteral("T_CONSUME")}, keep);
  TConsumeRuleClient c;
  TCheckOutRuleClient o;
  QStringList steps;
  TCheckoutSaveSteps st;
  st.RoomAndHandTagStates = [&] { steps << "states"; };
  st.QueueCheckoutJob = [&] { steps << "1003"; };
  TCheckoutSaveSettings s;

  // The consumption refused: no checkout call.
  Desk().saveErrors = 1;
  TCheckoutSaveResult r = RunCheckoutSave(c, o, consume, Variant::Null(), s, st);
  EXPECT_EQ(r.Stage, TCheckoutSaveStage::ConsumeFailed);
  EXPECT_EQ(r.ErrorText, QStringLiteral("保存消费信息时有错误产生，请检查！消费冲突"));
  EXPECT_EQ(Desk().Calls(), QStringList{QStringLiteral("SaveByCheckout(T_CONSUME,false)")});

  // The checkout refused: none of the steps after it.
  Desk().Reset();
  Desk().saveErrors = -1;
  r = RunCheckoutSave(c, o, Variant::Null(), Variant::Null(), s, st);
  EXPECT_EQ(r.Stage, TCheckoutSaveStage::CheckoutFailed);
  EXPECT_EQ(r.ErrorCount, -1);
  EXPECT_EQ(r.ErrorText, QStringLiteral("保存结帐信息时有错误产生，请检查！结帐冲突"));
  EXPECT_TRUE(steps.isEmpty());

  // The money check: one recalculation, then the save stops before any checkout call.
  Desk().Reset();
  s.IsVerifyCheckoutMoney = true;
  int checks = 0, recalculations = 0;
  st.CheckMoney = [&] { return ++checks > 5; };
  st.Recalculate = [&] { ++recalculations; };
  r = RunCheckoutSave(c, o, Variant::Null(), Variant::Null(), s, st);
  EXPECT_EQ(r.Stage, TCheckoutSaveStage::MoneyCheckFailed);
  EXPECT_EQ(r.ErrorText, QStringLiteral("保存中止：计算金额错误,请重新买单"));
  EXPECT_EQ(checks, 2);
  EXPECT_EQ(recalculations, 1);
  EXPECT_TRUE(Desk().Calls().isEmpty());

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
