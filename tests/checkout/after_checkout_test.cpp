// What a checkout leaves behind, against the in-process server: room, hand
// tag and technician states, cleaning jobs and items, counted uses and
// tickets taken once, the member's messages (the SMS sender a stand-in
// program in the program folder), and prior and consumption-card bills
// turned into checkouts.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

#include "appserver/database.h"
#include "checkout/bill_session.h"
#include "checkout/cash_assist_behavior.h"
#include "checkout/cash_behavior.h"
#include "checkout/checkout_messages.h"
#include "checkout/prior_checkout_job.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/module_registry.h"
#include "foundation/shared/wexo_background_worker.h"
#include "platform/gbk.h"
#include "platform/message_box_host.h"
#include "proxies/frontdesk/check_out_rule_client.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/expense_card_rule_client.h"
#include "proxies/members/save_all_packet.h"
#include "reportengine/report.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/proxy_base.h"
#include "tests/checkout/bill_fixture.h"
#include "tests/checkout/checkout_server_suite.h"
#include "tests/support/companion_peer.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/proxy_fixture.h"
#include "tests/support/push_peer.h"
#include "tests/support/test_paths.h"

namespace {


struct TCol {
  const char* Name;
  TFieldType Type = ftWideString;
};

// The dataset's present columns (the bill fixture's) and the ones given.
void Layout(TClientDataSet* ds, const std::vector<TCol>& columns) {
  TFieldDefs defs = ds->FieldDefs();
  for (const TCol& c : columns) {
    bool present = false;
    for (int i = 0; i < defs.Count(); ++i) present = present || defs[i].Name.compare(QString::fromLatin1(c.Name), Qt::CaseInsensitive) == 0;
    if (!present) defs.Add(QString::fromLatin1(c.Name), c.Type, c.Type == ftWideString ? 200 : 0);
  }
  ds->Close();
  ds->FieldDefs() = defs;
  ds->CreateDataSet();
}

class AfterCheckout : public TCheckoutServerSuite {
 protected:
  static QString Db1(const QString& sql) {
    QSqlQuery q = Server().Server().Database().Prepare(sql);
    TDatabase::Exec(q);
    return q.next() ? (q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString()) : QStringLiteral("<none>");
  }
  static int Count(const QString& sql) { return Db1(sql).toInt(); }
  // Loads a dataset from a server read, so its edits become deltas the
  // server can apply.
  static void Load(TClientDataSet* ds, const Variant& data) {
    ds->Close();
    ds->SetData(data);
  }
  TBillFixture bill;
  TDialogAnswerer boxes;
};

// ---- Rooms, hand tags and technicians ------------------------------------

TEST_F(AfterCheckout, IdListsAreQuotedOnceEach) {
  EXPECT_EQ(TCashAssistBehavior::QuotedIDList({Q("R1"), QString(), Q("R1"), Q("R2")}), Q("'R1','R2'"));
  EXPECT_EQ(TCashAssistBehavior::QuotedIDList({Q("O'B")}), Q("'O''B'"));
  EXPECT_EQ(TCashAssistBehavior::QuotedIDList({QString(), QString()}), QString());
}

TEST_F(AfterCheckout, RoomAndHandTagStatesFollowTheOpenBills) {
  Sql(Q("INSERT INTO T_ROOM (F_ID, F_SHOWID, F_SHOPID, F_STATE) VALUES ('S1', '101', '001', '使用中'), "
        "('S2', '102', '001', '使用中'), ('S''3', '103', '001', '使用中');"
        "INSERT INTO T_HANDBRAND (F_ID, F_SHOWID, F_SHOPID, F_STATE) VALUES ('T1', 'T1', '001', '占用');"
        "INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID, F_HANDBRANDID, F_CHECKOUTID) VALUES "
        "('SR1', '001', 'S1', 'T1', 'C1'), ('SR2', '001', 'S2', '', ''), ('SR3', '001', 'S''3', '', 'C1');"));
  // The checkout state for a real checkout; a room with an open bill stays
  // in use; a quote in an id is a value, not SQL.
  bill.Bill().Assist().UpdateRoomState({Q("S1"), QString(), Q("S1"), Q("S2"), Q("S'3")}, true);
  EXPECT_EQ(Db1(Q("SELECT F_STATE FROM T_ROOM WHERE F_ID = 'S1'")), Q("已结账"));
  EXPECT_EQ(Db1(Q("SELECT F_STATE FROM T_ROOM WHERE F_ID = 'S2'")), Q("使用中"));
  EXPECT_EQ(Db1(Q("SELECT F_STATE FROM T_ROOM WHERE F_ID = 'S''3'")), Q("已结账"));
  // During a prior checkout the flag goes as false: the room is free.
  bill.Form().isPriorCheckOut = true;
  bill.Bill().Assist().UpdateRoomState({Q("S1")}, true);
  EXPECT_EQ(Db1(Q("SELECT F_STATE FROM T_ROOM WHERE F_ID = 'S1'")), Q("空闲"));
  TCashAssistBehavior::UpdateHandBrandState({Q("T1")});
  EXPECT_EQ(Db1(Q("SELECT F_STATE FROM T_HANDBRAND WHERE F_ID = 'T1'")), Q("空闲"));
  EXPECT_TRUE(boxes.Texts().isEmpty());
  // Unknown rooms and tags are reported; nothing to send shows nothing.
  boxes.Answer(ID::OK).Answer(ID::OK);
  bill.Bill().Assist().UpdateRoomState({Q("NOPE")}, true);
  TCashAssistBehavior::UpdateHandBrandState({Q("NOPE")});
  bill.Bill().Assist().UpdateRoomState({QString()}, true);
  EXPECT_EQ(boxes.Texts(), (QStringList{Q("更新房态出错!"), Q("更新手牌出错!")}));
}

TEST_F(AfterCheckout, ReservedRoomsAreReleasedOnlyWhenReservationsShareTheQueue) {
  Sql(Q("INSERT INTO T_ROOM (F_ID, F_SHOPID, F_ISTAKE) VALUES ('K1', '001', 1);"));
  TCashAssistBehavior::UpdateRoomStateToFree({Q("K1")});
  EXPECT_EQ(Db1(Q("SELECT F_ISTAKE FROM T_ROOM WHERE F_ID = 'K1'")), Q("1"));
  ShopParameter.IsDestineCombineWorkerQueue = true;
  TCashAssistBehavior::UpdateRoomStateToFree({Q("K1"), Q("K1")});
  EXPECT_EQ(Db1(Q("SELECT F_ISTAKE FROM T_ROOM WHERE F_ID = 'K1'")), Q("0"));
}

TEST_F(AfterCheckout, TechniciansOfTheCheckedOutBillAreFreedByTheStateRefresh) {
  Sql(Q("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_CHECKOUTID) VALUES ('WR1', '001', 'C9'), ('WR2', '001', '');"
        "INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_STARTDATETIME) VALUES "
        "('WL1', 'WR1', 'G', '2024-05-01 10:00:00.000'), ('WL2', 'WR2', 'G', '2024-05-01 10:00:00.000');"
        "INSERT INTO T_CONSUMEWORKER (F_ID, F_CONSUMEID, F_HEADSHIPID, F_WORKERID) VALUES ('WW1', 'WL1', 'H1', 'A1'), "
        "('WW2', 'WL2', 'H1', 'A2');"
        "INSERT INTO T_WORKERQUEUE (F_ID, F_SHOPID, F_WORKERID, F_HEADSHIPID, F_INDEX, F_WORKERSTATE) VALUES "
        "('WQ1', '001', 'A1', 'H1', 1, 2), ('WQ2', '001', 'A2', 'H1', 2, 2);"));
  std::vector<int> done;
  TWexoBackgroundWorker::SetCompletionHandler([&](int id) { done.push_back(id); });
  TWexoBackgroundWorker::InitBackgroundWork();
  ShopParameter.IsUseWorkerQueue = true;
  bill.Reception({"WR1"});
  bill.Bill().Assist().UpdateWorkerState(false);
  QDeadlineTimer deadline(20000);
  while (done.empty() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  TWexoBackgroundWorker::CleanBackgroundWork();
  TWexoBackgroundWorker::SetCompletionHandler({});
  ASSERT_EQ(done, std::vector<int>{1000});
  EXPECT_EQ(Db1(Q("SELECT F_WORKERSTATE FROM T_WORKERQUEUE WHERE F_ID = 'WQ1'")), Q("1"));
  EXPECT_EQ(Db1(Q("SELECT F_WORKERSTATE FROM T_WORKERQUEUE WHERE F_ID = 'WQ2'")), Q("2"));
}

// ---- Lines, receptions and the sync row -----------------------------------

TEST_F(AfterCheckout, EndTimesComeFromTheCheckoutAndSpareFreeItemsThatNeverStarted) {
  ShopParameter.NotStartIsFreedGoodType = Q("T9");
  Layout(CdsDSSM->cdsVGoods(), {{"F_ID"}, {"F_GOODSTYPEID"}, {"F_PRICE", ftCurrency}, {"F_CANREBATE", ftInteger},
                              {"F_GOODSTYPE1ID"}, {"F_ISSTORAGE", ftInteger}});
  bill.Row(CdsDSSM->cdsVGoods(), {{"F_ID", "G1"}, {"F_GOODSTYPEID", "T1"}, {"F_ISSTORAGE", 0}});
  bill.Row(CdsDSSM->cdsVGoods(), {{"F_ID", "FREE"}, {"F_GOODSTYPEID", "T9"}, {"F_ISSTORAGE", 0}});
  bill.Reception({"R1"});
  bill.Line({"L1", "G1", "10"});
  bill.Line({"L2", "FREE", "0"});
  bill.Line({"L3", "G1", "10", "1", nullptr, nullptr, "2024-05-01 11:00:00"});
  bill.Line({"L4", "G1", "10", "1", nullptr, nullptr, nullptr, 0, 0, nullptr, 1});
  // A prior checkout touches nothing.
  bill.Form().isPriorCheckOut = true;
  bill.Bill().Assist().UpdateConsumeEndTime(false);
  EXPECT_EQ(bill.LineText("L1", "F_ENDDATETIME"), QString());
  bill.Form().isPriorCheckOut = false;
  // Turning a prior checkout into one: only the prior lines end now.
  bill.Bill().Assist().UpdateConsumeEndTime(true);
  EXPECT_EQ(bill.LineText("L1", "F_ENDDATETIME"), QString());
  EXPECT_EQ(bill.LineText("L4", "F_ENDDATETIME"), At("2024-05-01 12:00:00").toString());
  // With a checkout row its time, not now; ended lines keep theirs.
  bill.CheckOut();
  bill.Bill().cdsCheckOut->Edit();
  bill.Bill().cdsCheckOut->FieldByName(Q("F_DATETIME"))->SetAsDateTime(At("2024-05-01 11:30:00"));
  bill.Bill().cdsCheckOut->Post();
  bill.Bill().Assist().UpdateConsumeEndTime(false);
  EXPECT_EQ(bill.LineText("L1", "F_ENDDATETIME"), At("2024-05-01 11:30:00").toString());
  EXPECT_EQ(bill.LineText("L2", "F_ENDDATETIME"), QString());
  EXPECT_EQ(bill.LineText("L3", "F_ENDDATETIME"), At("2024-05-01 11:00:00").toString());
  EXPECT_EQ(bill.LineText("L4", "F_ENDDATETIME"), At("2024-05-01 12:00:00").toString());
}

TEST_F(AfterCheckout, ReceptionsTakeTheCheckoutIdAndTheCheckoutCollectsThem) {
  Layout(bill.Bill().cdsReceive, {{"F_ID"}, {"F_CHECKOUTID"}, {"F_PRIORCHECKOUTID"}, {"F_SINGELHANDID"}, {"F_REMARK"}});
  Layout(bill.Bill().cdsCheckOut,
         {{"F_ID"}, {"F_DATETIME", ftDateTime}, {"F_RECEIVEID"}, {"F_HANDWORKID"}, {"F_REMARK"}});
  bill.Row(bill.Bill().cdsReceive, {{"F_ID", "A"}, {"F_REMARK", "x"}, {"F_SINGELHANDID", "h1"}});
  bill.Row(bill.Bill().cdsReceive, {{"F_ID", "B"}, {"F_SINGELHANDID", "h2"}});
  bill.Row(bill.Bill().cdsCheckOut, {{"F_ID", "C7"}, {"F_REMARK", "y"}, {"F_HANDWORKID", "w"}});
  bill.Bill().Assist().UpdateReceiveCheckOutID();
  TClientDataSet* co = bill.Bill().cdsCheckOut;
  EXPECT_EQ(co->FieldByName(Q("F_RECEIVEID"))->AsString(), Q("A B"));
  EXPECT_EQ(co->FieldByName(Q("F_REMARK"))->AsString(), Q("[A]:x y"));
  EXPECT_EQ(co->FieldByName(Q("F_HANDWORKID"))->AsString(), Q("w h1 h2"));
  TClientDataSet* r = bill.Bill().cdsReceive;
  for (r->First(); !r->Eof(); r->Next()) EXPECT_EQ(r->FieldByName(Q("F_CHECKOUTID"))->AsString(), Q("C7"));
  // A prior checkout writes the prior id instead.
  bill.Form().isPriorCheckOut = true;
  co->Edit();
  co->FieldByName(Q("F_ID"))->SetAsString(Q("P7"));
  co->Post();
  bill.Bill().Assist().UpdateReceiveCheckOutID();
  r->First();
  EXPECT_EQ(r->FieldByName(Q("F_PRIORCHECKOUTID"))->AsString(), Q("P7"));
  EXPECT_EQ(r->FieldByName(Q("F_CHECKOUTID"))->AsString(), Q("C7"));
}

TEST_F(AfterCheckout, SyncRowOnlyForASaveOrAChangedTechnicianList) {
  ShopParameter.IsSaveSynBusiness = true;
  Layout(bill.Bill().cdsReceive, {{"F_ID"}, {"F_CHECKOUTID"}});
  bill.Row(bill.Bill().cdsReceive, {{"F_ID", "R1"}, {"F_CHECKOUTID", "C1"}});
  bill.Bill().cdsConsumeWorker->MergeChangeLog();
  EXPECT_TRUE(bill.Bill().Assist().CreateToMasterDBAssistantInfo(true).isEmptyOrNull());
  EXPECT_EQ(bill.Bill().cdsSynBusiness->RecordCount(), 0);
  const Variant delta = bill.Bill().Assist().CreateToMasterDBAssistantInfo(false);
  ASSERT_FALSE(delta.isEmptyOrNull());
  TClientDataSet* sync = CurrentBillSession()->cdsSynBusiness;
  ASSERT_EQ(sync->RecordCount(), 1);
  EXPECT_TRUE(sync->FieldByName(Q("F_ID"))->AsString().startsWith(Q("001-")));
  EXPECT_EQ(sync->FieldByName(Q("F_TYPE"))->AsInteger(), 4);
  EXPECT_EQ(sync->FieldByName(Q("F_CHECKOUTID"))->AsString(), Q("C1"));
}

// ---- Cleaning -------------------------------------------------------------

// The background job: finished prior checkouts become checkouts, their
// rooms are freed, and only a room without an open bill left is cleaned.
TEST_F(AfterCheckout, TheBackgroundJobTurnsFinishedPriorCheckoutsAndCleansFreedRooms) {
  Sql(Q("INSERT INTO T_ROOM (F_ID, F_SHOPID, F_STATE) VALUES ('P1', '001', '使用中'), ('P2', '001', '使用中'), "
        "('P3', '001', '使用中');"
        "INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID, F_HANDBRANDID, F_ISPRIORCHECKOUT, F_PRIORCHECKOUTID) VALUES "
        "('PR1', '001', 'P1', NULL, 1, 'CP1'), ('PR2', '001', 'P2', NULL, 1, 'CP2'), "
        "('PR3', '001', 'P2', NULL, 0, NULL), ('PR4', '001', NULL, 'H9', 1, 'CP4'), "
        "('PR5', '001', 'P3', NULL, 1, 'CP5'), ('PR6', '002', 'P9', NULL, 1, 'CP6');"
        "INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID) VALUES ('PL1', 'PR1', 'G'), ('PL5', 'PR5', 'G');"
        "UPDATE T_CONSUME SET F_ENDDATETIME = CURRENT_TIMESTAMP WHERE F_ID = 'PL1';"
        "INSERT INTO T_CONSUMEWORKER (F_ID, F_CONSUMEID, F_RECEIVEID, F_HEADSHIPID, F_WORKERID) VALUES "
        "('PW1', 'PL1', 'PR1', 'H1', 'A1'), ('PW5', 'PL5', 'PR5', 'H1', 'A5');"));
  QStringList log;
  TBackgroundJobContext context;
  context.Log = [&](const QString& aJob, const QString& aMessage) { log << aJob + Q("/") + aMessage; };
  checkout::RunPriorCheckoutJob(context);
  ASSERT_EQ(log.size(), 1) << log.join(Q("\n")).toStdString();
  EXPECT_TRUE(log[0].startsWith(Q("自动预结完成转结账/预结账单('PR1','PR2','PR4')转成结账单 房态已更新!"))) << log[0].toStdString();
  EXPECT_EQ(Db1(Q("SELECT F_CHECKOUTID FROM T_RECEIVE WHERE F_ID = 'PR1'")), Q("CP1"));
  EXPECT_EQ(Db1(Q("SELECT F_CHECKOUTID FROM T_RECEIVE WHERE F_ID = 'PR4'")), Q("CP4"));
  // A technician still at work keeps the bill open; so does another shop's.
  EXPECT_EQ(Db1(Q("SELECT COALESCE(F_CHECKOUTID, '') FROM T_RECEIVE WHERE F_ID = 'PR5'")), Q(""));
  EXPECT_EQ(Db1(Q("SELECT COALESCE(F_CHECKOUTID, '') FROM T_RECEIVE WHERE F_ID = 'PR6'")), Q(""));
  EXPECT_EQ(Db1(Q("SELECT F_STATE FROM T_ROOM WHERE F_ID = 'P1'")), Q("已结账"));
  // P2 still has an open bill: no cleaning; no cleaning without a room.
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_DEPURATE WHERE F_ROOMID = 'P1'")), 1);
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_DEPURATE WHERE F_ROOMID = 'P2'")), 0);
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_DEPURATE WHERE COALESCE(F_ROOMID, '') = ''")), 0);
  EXPECT_EQ(Db1(Q("SELECT F_WORKERIDS FROM T_DEPURATE WHERE F_ROOMID = 'P1'")), Q("A1"));

  log.clear();
  checkout::RunPriorCheckoutJob(context);
  EXPECT_EQ(log, QStringList{Q("自动预结完成转结账/没有预结信息")});
}

TEST_F(AfterCheckout, CleaningJobsPerRoomWithThatRoomsReceptionsAndClocks) {
  Sql(Q("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID, F_CHECKOUTID) VALUES ('DR1', '001', 'D1', 'C1'), "
        "('DR2', '001', 'D2', 'C1'), ('DR3', '001', 'D2', 'C1');"
        "INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID) VALUES ('DL2', 'DR2', 'G'), ('DL3', 'DR3', 'G');"
        "INSERT INTO T_CONSUMEWORKER (F_ID, F_CONSUMEID, F_HEADSHIPID, F_WORKERID, F_ISNAMED, F_ISADDCLOCK) VALUES "
        "('DW1', 'DL2', 'H1', 'A1', 1, 0), ('DW2', 'DL2', 'H1', 'A2', 0, 1), ('DW3', 'DL3', 'H1', 'A3', 0, 0), "
        "('DW4', 'DL3', 'H1', '随意', 0, 0);"));
  bill.Row(bill.Bill().cdsConsumeWorker, {{"F_ID", "W1"}, {"F_CONSUMEID", "L1"}, {"F_WORKERID", "A1"}});
  bill.Bill().Assist().SetRoomDepurateWithReceiveId({Q("D2"), Q("D1"), Q("D2")}, Q("'DR1','DR2','DR3'"));
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_DEPURATE WHERE F_ROOMID IN ('D1', 'D2')")), 2);
  EXPECT_EQ(Db1(Q("SELECT F_RECEIVEIDS FROM T_DEPURATE WHERE F_ROOMID = 'D1'")), Q(""));
  EXPECT_EQ(Db1(Q("SELECT F_RECEIVEIDS || '|' || F_RECEIVEAMOUNT || '|' || F_NAMEDAMOUNT || '|' || F_NORMALAMOUNT || "
                  "'|' || F_ADDAMOUNT FROM T_DEPURATE WHERE F_ROOMID = 'D2'")),
            Q("DR2,DR3|3|1|1|1"));
  EXPECT_TRUE(Db1(Q("SELECT F_ID FROM T_DEPURATE WHERE F_ROOMID = 'D2'")).startsWith(Q("001-")));
  // A room already waiting for cleaning gets no second job.
  bill.Bill().Assist().SetRoomDepurateWithReceiveId({Q("D1")}, Q("'DR1'"));
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_DEPURATE WHERE F_ROOMID = 'D1'")), 1);

  // The plain form asks about open receptions, each room once.
  Sql(Q("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID, F_CHECKOUTID) VALUES ('DR4', '001', 'D4', ''), "
        "('DR5', '001', 'D5', 'C1');"));
  bill.Bill().Assist().SetRoomDepurate({Q("D5"), Q("D4"), Q("D5")});
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_DEPURATE WHERE F_ROOMID = 'D4'")), 0);
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_DEPURATE WHERE F_ROOMID = 'D5'")), 1);
  EXPECT_EQ(Db1(Q("SELECT F_WORKERIDS FROM T_DEPURATE WHERE F_ROOMID = 'D5'")), Q(""));
}

TEST_F(AfterCheckout, OneCleaningItemPerRoomOnItsFirstReception) {
  ShopParameter.IsAutoDispatchCleanWorker = true;
  Layout(CdsDSSM->cdsRoom(), {{"F_ID"}, {"F_CLEANGOODSID"}});
  bill.Row(CdsDSSM->cdsRoom(), {{"F_ID", "A"}, {"F_CLEANGOODSID", "CLEAN"}});
  bill.Row(CdsDSSM->cdsRoom(), {{"F_ID", "B"}, {"F_CLEANGOODSID", "CLEAN"}});
  bill.Row(CdsDSSM->cdsRoom(), {{"F_ID", "C"}, {"F_CLEANGOODSID", "NOSLOT"}});
  bill.Row(CdsDSSM->cdsVGoodsDeductDetailIsSale(),
           {{"F_AUTOID", 5}, {"F_GOODSID", "CLEAN"}, {"F_HEADSHIPID", "H1"}, {"F_MONEYFACTOR", Currency(100)}});
  bill.Row(BaseDSSM->cdsT_HEADSHIP, {{"F_ID", "H1"}, {"F_NAME", "保洁"}});
  bill.Goods({"CLEAN"});
  bill.Reception({"R1", "A"});
  bill.Reception({"R2", "A"});
  bill.Reception({"R3", "B"});
  bill.Reception({"R4", "C"});
  bill.Line({"L3", "CLEAN", "0", "1", "R3"});  // room B has its cleaning already
  bill.Bill().Assist().AutoDispatchCleanWorker();
  EXPECT_EQ(bill.LinesOf("CLEAN"), 2);
  EXPECT_EQ(bill.LineText("-10000", "F_RECEIVEID"), Q("R1"));
  EXPECT_EQ(bill.LineText("-10000", "F_WORKERDEDUCT"), Q("随意保洁100%"));
  EXPECT_EQ(bill.LineMoney("-10000", "F_GATHERINGSUM"), Currency());
  TClientDataSet* workers = bill.Bill().cdsConsumeWorker;
  ASSERT_EQ(workers->RecordCount(), 1);
  workers->First();
  EXPECT_EQ(workers->FieldByName(Q("F_CONSUMEID"))->AsString(), Q("-10000"));
  EXPECT_EQ(workers->FieldByName(Q("F_WORKERID"))->AsString(), Q("随意"));
  EXPECT_EQ(workers->FieldByName(Q("F_GOODSDEDUCTAUTOID"))->AsInteger(), 5);
  EXPECT_FALSE(bill.Bill().cdsConsume->Filtered());
}

// ---- Counted uses and tickets ---------------------------------------------

TEST_F(AfterCheckout, CountedUsesAreDeductedOnceThroughTheCheckoutSave) {
  Sql(Q("INSERT INTO T_MEMBERBYTIME (F_ID, F_MEMBERID, F_GOODSID, F_AMOUNT) VALUES ('MT1', 'M1', 'G1', 2), "
        "('MT2', 'M2', 'G1', 1);"));
  bill.Reception({"R1"});
  bill.Line({"L1", "G1", "0", "1", nullptr, nullptr, nullptr, 0, 1});
  bill.Line({"L2", "G1", "0", "1", nullptr, nullptr, nullptr, 0, 1});
  for (TClientDataSet* c = bill.Bill().cdsConsume; const char* id : {"L1", "L2"}) {
    ASSERT_TRUE(c->Locate(Q("F_ID"), Variant(Q(id))));
    c->Edit();
    c->FieldByName(Q("F_TIMEMEMBERID"))->SetAsString(Q("M1"));
    c->Post();
  }
  ASSERT_TRUE(bill.Bill().Assist().UpdateMemberByTime());
  TClientDataSet* items = bill.Bill().cdsMemberByTime;
  EXPECT_EQ(items->RecordCount(), 0);  // both uses: the item is used up
  const Variant packet = BuildSaveAllPacketOfDeltas({{Q("T_MEMBERBYTIME"), items->Delta()}});
  TCheckOutRuleClient checkout;
  int errors = -1;
  QString message;
  checkout.SaveByAllDelta(packet, errors, message);
  EXPECT_EQ(errors, 0) << message.toStdString();
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_MEMBERBYTIME WHERE F_ID = 'MT1'")), 0);
  // The same deduction again finds nothing to take.
  checkout.SaveByAllDelta(packet, errors, message);
  EXPECT_NE(errors, 0);
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_MEMBERBYTIME WHERE F_ID = 'MT2'")), 1);

  // Short: two uses of an item with one left.
  for (TClientDataSet* c = bill.Bill().cdsConsume; const char* id : {"L1", "L2"}) {
    ASSERT_TRUE(c->Locate(Q("F_ID"), Variant(Q(id))));
    c->Edit();
    c->FieldByName(Q("F_TIMEMEMBERID"))->SetAsString(Q("M2"));
    c->Post();
  }
  boxes.Answer(ID::OK);
  EXPECT_FALSE(bill.Bill().Assist().UpdateMemberByTime());
  EXPECT_EQ(boxes.Texts(), QStringList{Q("会员M2的按次项目剩余次数已不足!")});
}

TEST_F(AfterCheckout, BillWithoutCountedUsesAsksNothing) {
  bill.Reception({"R1"});
  bill.Line({"L1", "G1", "10"});
  EXPECT_TRUE(bill.Bill().Assist().UpdateMemberByTime());
  EXPECT_FALSE(bill.Bill().cdsMemberByTime->Active());
}

TEST_F(AfterCheckout, TicketsAreMarkedUsedByTheCheckout) {
  const std::vector<TCol> ticket = {{"F_ID"}, {"F_STATE", ftInteger}, {"F_CHECKOUTID"}, {"F_CHECKOUTSHOPID"},
                                    {"F_CHECKOUTTIME", ftDateTime}, {"F_CHECKOUTUSER"}, {"F_TYPE"},
                                    {"F_MONEY", ftCurrency}, {"F_REMARK"}, {"F_CONSUMEID"}, {"F_RECEIVEID"},
                                    {"F_FACTORTYPE", ftInteger}, {"F_OLDMONEY", ftCurrency},
                                    {"F_ISMONEYCANREBATE", ftInteger}, {"F_CONSUMETYPE", ftInteger},
                                    {"F_MONEYREBATETYPE", ftInteger}};
  Layout(bill.Bill().cdsTicketClone, ticket);
  Layout(bill.Bill().cdsTicketEdit, ticket);
  TClientDataSet* clone = bill.Bill().cdsTicketClone;
  bill.Row(clone, {{"F_ID", "001-000050"}, {"F_TYPE", "V"}, {"F_MONEY", Currency(50)}, {"F_REMARK", "r"}});
  bill.Row(clone, {{"F_ID", "001-000051"}, {"F_TYPE", "V"}, {"F_MONEY", Currency(30)}});
  clone->MergeChangeLog();
  bill.Row(clone, {{"F_ID", "-10001"}, {"F_TYPE", "V"}, {"F_MONEY", Currency(5)}});
  ASSERT_TRUE(clone->Locate(Q("F_ID"), Variant(Q("001-000050"))));
  clone->Edit();
  clone->FieldByName(Q("F_MONEY"))->SetAsCurrency(Currency(40));
  clone->Post();
  for (const char* id : {"001-000050", "-10001"}) bill.Row(bill.Bill().cdsTicketEdit, {{"F_ID", id}});
  bill.CheckOut();
  bill.Bill().cdsCheckOut->Edit();
  bill.Bill().cdsCheckOut->FieldByName(Q("F_ID"))->SetAsString(Q("C5"));
  bill.Bill().cdsCheckOut->FieldByName(Q("F_DATETIME"))->SetAsDateTime(At("2024-05-01 12:00:00"));
  bill.Bill().cdsCheckOut->Post();
  bill.Bill().Assist().UpdateTicketForCheckout();
  ASSERT_TRUE(clone->Locate(Q("F_ID"), Variant(Q("001-000050"))));
  EXPECT_EQ(clone->FieldByName(Q("F_STATE"))->AsInteger(), 1);
  EXPECT_EQ(clone->FieldByName(Q("F_CHECKOUTID"))->AsString(), Q("C5"));
  EXPECT_EQ(clone->FieldByName(Q("F_CHECKOUTUSER"))->AsString(), Q("cashier"));
  EXPECT_EQ(clone->FieldByName(Q("F_REMARK"))->AsString(), Q("r原金额:50"));
  // Not chosen in the window: untouched.
  ASSERT_TRUE(clone->Locate(Q("F_ID"), Variant(Q("001-000051"))));
  EXPECT_TRUE(clone->FieldByName(Q("F_STATE"))->IsNull());
  // Added in the window: no type, a server id.
  ASSERT_FALSE(clone->Locate(Q("F_ID"), Variant(Q("-10001"))));
  ASSERT_TRUE(clone->Locate(Q("F_MONEY"), Variant(Currency(5))));
  EXPECT_TRUE(clone->FieldByName(Q("F_TYPE"))->IsNull());
  EXPECT_EQ(clone->FieldByName(Q("F_STATE"))->AsInteger(), 1);
  EXPECT_TRUE(clone->FieldByName(Q("F_ID"))->AsString().startsWith(Q("001-")));
}

// ---- Messages ----------------------------------------------------------------

class CheckoutMessages : public AfterCheckout {
 protected:
  void SetUp() override {
    Layout(CurrentBillSession()->cdsClient, {{"F_ID"}, {"F_NAME"}, {"F_SEX"}, {"F_MOVETEL"}, {"F_ISSMSAWOKE", ftInteger}, {"F_OPENID"},
                                {"F_CANCOSTMONEY", ftCurrency}, {"F_INTEGRAL", ftCurrency},
                                {"F_CREDITMONEY", ftCurrency}, {"F_ENDDATE", ftDate}});
    Layout(bill.Bill().cdsCheckOut, {{"F_ID"}, {"F_DATETIME", ftDateTime}, {"F_CONSUME", ftCurrency},
                                  {"F_GATHERINGSUM", ftCurrency}, {"F_INTEGRAL", ftCurrency}});
    Layout(bill.Bill().cdsCheckoutPayment, {{"F_TYPE"}, {"F_GATHERING", ftCurrency}});
    Layout(bill.Bill().cdsMemberByTime, {{"F_MEMBERID"}, {"F_GOODSID"}, {"F_AMOUNT", ftCurrency}, {"F_GoodsName"}});
    Layout(bill.Bill().cdsReceive, {{"F_ID"}, {"F_ROOMSHOWID"}, {"F_HANDBRANDSHOWID"}});
    Layout(CdsDSSM->cdsShop(), {{"F_ID"}, {"F_NAME"}, {"F_PHONE"}});
    bill.Row(CdsDSSM->cdsShop(), {{"F_ID", "001"}, {"F_NAME", "一号店"}, {"F_PHONE", "8888"}});
    ModuleRegistry().Refill<TCheckoutMessageOutlets>() = DefaultCheckoutMessageOutlets();
    TAppInfo info;
    info.SetFormatClientCardByMsg(4);
    info.SetFormatDateTimeByMsg(Q("MM月DD日hh:nn"));
    for (auto set : {&TAppInfo::SetIsCanCostMoneySend, &TAppInfo::SetIsCreditAutoSend, &TAppInfo::SetIsRebateCardSend,
                     &TAppInfo::SetTimeCardIsCanCostMoneySend})
      (info.*set)(false);
  }
  void TearDown() override { ModuleRegistry().Empty<TCheckoutMessageOutlets>(); }
  static TCheckoutMessageOutlets& Outlets() { return *ModuleRegistry().Find<TCheckoutMessageOutlets>(); }
  void Member(const char* card, const char* endDate = nullptr) {
    CurrentBillSession()->cdsClient->EmptyDataSet();
    std::vector<std::pair<const char*, Variant>> v = {
        {"F_ID", card}, {"F_NAME", "张三"}, {"F_SEX", "男"}, {"F_MOVETEL", "13800000001"}, {"F_ISSMSAWOKE", 1},
        {"F_OPENID", "oid"}, {"F_CANCOSTMONEY", Currency(930)}, {"F_INTEGRAL", Currency(120)},
        {"F_CREDITMONEY", Currency(300)}};
    if (endDate) v.push_back({"F_ENDDATE", At(endDate)});
    bill.Row(CurrentBillSession()->cdsClient, v);
  }
  void Checkout(const char* gathering) {
    bill.Bill().cdsCheckOut->EmptyDataSet();
    bill.Row(bill.Bill().cdsCheckOut, {{"F_ID", "C1"}, {"F_DATETIME", At("2024-05-01 12:00:00")},
                                    {"F_CONSUME", Money("70")}, {"F_GATHERINGSUM", Money(gathering)},
                                    {"F_INTEGRAL", Money("7")}});
  }
  void Pay(const char* type, const char* money) {
    bill.Row(bill.Bill().cdsCheckoutPayment, {{"F_TYPE", type}, {"F_GATHERING", Money(money)}});
  }
};

TEST_F(CheckoutMessages, SmsTextByPaymentKindAndSettings) {
  TAppInfo info;
  Checkout("70");
  Pay("储值卡", "50");
  Pay("现金", "20");
  // Stored value: the card's last four characters.
  Member("12345678");
  info.SetIsCanCostMoneySend(true);
  EXPECT_EQ(bill.Bill().Assist().CheckOutMessageText(Q("储值卡")),
            Q("尊敬的会员,您尾号5678的卡于05月01日12:00在本店消费70元,余额还有930元,本店竭诚为您服务"));
  // A card of four characters is written whole; every placeholder of the
  // custom text, an empty end date as 3000-12-30.
  Member("5678");
  info.SetChekcOutMsg(Q("[称呼][姓名]:[卡号],[卡消费],[本次积分]/[总积分],[结束日期]"));
  EXPECT_EQ(bill.Bill().Assist().CheckOutMessageText(Q("储值卡")), Q("先生张三:5678,50元,现金:20元,7/120,3000-12-30"));
  Member("5678", "2025-06-30");
  EXPECT_EQ(bill.Bill().Assist().CheckOutMessageText(Q("储值卡")), Q("先生张三:5678,50元,现金:20元,7/120,2025-06-30"));
  info.SetChekcOutMsg(Q("尊敬的会员,您[卡号]的卡于[时间]在本店消费[金额]元,余额还有[余额]元,本店竭诚为您服务"));
  // Nothing taken from the card: no stored-value message.
  Checkout("0");
  EXPECT_EQ(bill.Bill().Assist().CheckOutMessageText(Q("储值卡")), QString());
  // ... but with counted uses the counted-use message.
  info.SetTimeCardIsCanCostMoneySend(true);
  bill.Reception({"R1"});
  bill.Line({"L1", "G1", "0", "2"});
  ASSERT_TRUE(bill.Bill().cdsConsume->Locate(Q("F_ID"), Variant(Q("L1"))));
  bill.Bill().cdsConsume->Edit();
  bill.Bill().cdsConsume->FieldByName(Q("F_TIMEMEMBERID"))->SetAsString(Q("5678"));
  bill.Bill().cdsConsume->Post();
  bill.Row(bill.Bill().cdsMemberByTime, {{"F_MEMBERID", "5678"}, {"F_GOODSID", "G1"}, {"F_AMOUNT", Currency(3)}});
  EXPECT_EQ(bill.Bill().Assist().CheckOutMessageText(Q("储值卡")),
            Q("尊敬的会员,您5678的卡于05月01日12:00在本店消费[G1]2次剩余3次,本店竭诚为您服务"));
  // Credit only when it is sent automatically.
  EXPECT_EQ(bill.Bill().Assist().CheckOutMessageText(Q("挂账")), QString());
  info.SetIsCreditAutoSend(true);
  EXPECT_EQ(bill.Bill().Assist().CheckOutMessageText(Q("挂账")),
            Q("尊敬的会员,您5678的卡于05月01日12:00在本店挂账0元,挂账总金额300。本店竭诚为您服务"));
  // A member who does not want SMS gets none.
  bill.Bill().cdsClient->Edit();
  bill.Bill().cdsClient->FieldByName(Q("F_ISSMSAWOKE"))->SetAsInteger(0);
  bill.Bill().cdsClient->Post();
  EXPECT_EQ(bill.Bill().Assist().CheckOutMessageText(Q("挂账")), QString());
}

TEST_F(CheckoutMessages, SmsGoesThroughTheSenderInTheProgramFolderAndItsFileIsRemoved) {
  const QString folder = WexoAppPath();
  QFile sender(QDir(folder).filePath(Q("SMS.exe")));
  ASSERT_TRUE(sender.open(QIODevice::WriteOnly));
  sender.write("#!/bin/sh\ncd \"$(dirname \"$0\")\"\ncp sms.txt sent.txt\necho \"$#:$1\" > args.txt\n");
  sender.close();
  sender.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  Member("12345678");
  Checkout("70");
  Pay("储值卡", "70");
  TAppInfo().SetIsCanCostMoneySend(true);
  bill.Bill().Assist().SendMsgByCheckOutType(Q("储值卡"));
  const QString handOff = QDir(folder).filePath(Q("sms.txt"));
  ASSERT_TRUE(TCompanionPeer::WaitFor([&] { return !QFile::exists(handOff); }, 20000));
  QFile sent(QDir(folder).filePath(Q("sent.txt"))), args(QDir(folder).filePath(Q("args.txt")));
  ASSERT_TRUE(sent.open(QIODevice::ReadOnly));
  EXPECT_EQ(Gbk::decode(sent.readAll()),
            Q("13800000001\r\n发送内容\r\n尊敬的会员,您尾号5678的卡于05月01日12:00在本店消费70元,余额还有930元,本店竭诚为您服务\r\n"));
  ASSERT_TRUE(args.open(QIODevice::ReadOnly));
  EXPECT_EQ(args.readAll().trimmed(), QByteArray("1:auto"));
  QFile::remove(sender.fileName());
  QFile::remove(sent.fileName());
  QFile::remove(args.fileName());
}

// The value of a template message's data item.
QString Item(const QJsonObject& m, const char* name) {
  for (const auto& i : m.value(Q("templateMessageDataAddDTOList")).toArray())
    if (i.toObject().value(Q("name")).toString() == QLatin1String(name)) return i.toObject().value(Q("value")).toString();
  return Q("<none>");
}

TEST_F(CheckoutMessages, WeChatMessagesCarryLineBreaksAndNeedAnOpenID) {
  // The template-message service of the shop parameter takes the message.
  TPushPeer service;
  service.Use();
  QStringList pushed, logged;
  Outlets().SavePushLog = [&](const QString& t) { logged << t; };
  Member("12345678");
  Checkout("70");
  Pay("储值卡", "50");
  bill.Bill().Assist().PushCheckoutMsgToWeChat();
  for (const QString& body : service.Bodies()) pushed << body;
  ASSERT_EQ(pushed.size(), 1);
  EXPECT_TRUE(logged.isEmpty());
  Outlets().PushMessage = [&](const QString& t) { pushed << t; };
  const QJsonObject m = QJsonDocument::fromJson(pushed[0].toUtf8()).object();
  EXPECT_EQ(Item(m, "first"), Q("您的卡号为12345678的储值卡刚刚进行了消费\n结账单号:C1"));
  EXPECT_EQ(Item(m, "keyword3"), Q("50"));
  EXPECT_EQ(Item(m, "remark"), Q("一号店感谢您的光临！\n\n欢迎对我们的服务进行评价！\n\n------[一号店]------\n"
                                               "------[电话:8888]------\n------[技术支持:岚舟软件]------"));
  // Queued in the push table when the shop says so.
  ShopParameter.IsPushWeChatByTable = true;
  bill.Row(CurrentBillSession()->cdsMemberByTime, {{"F_MEMBERID", "12345678"}, {"F_GOODSID", "G1"}, {"F_AMOUNT", Currency(3)},
                                      {"F_GoodsName", "足疗"}});
  bill.Bill().cdsMemberByTime->MergeChangeLog();
  bill.Bill().cdsMemberByTime->Edit();
  bill.Bill().cdsMemberByTime->FieldByName(Q("F_AMOUNT"))->SetAsCurrency(Currency(1));
  bill.Bill().cdsMemberByTime->Post();
  bill.Bill().Assist().PushCheckoutCiKaToWeChat();
  ASSERT_EQ(logged.size(), 1);
  const QJsonObject c = QJsonDocument::fromJson(logged[0].toUtf8()).object();
  EXPECT_EQ(Item(c, "keyword3"), Q("项目[足疗]使用[2]次,还剩余[1]"));
  // Without an open id nothing goes out.
  for (const char* none : {"", " null "}) {
    bill.Bill().cdsClient->Edit();
    bill.Bill().cdsClient->FieldByName(Q("F_OPENID"))->SetAsString(Q(none));
    bill.Bill().cdsClient->Post();
    bill.Bill().Assist().PushCheckoutMsgToWeChat();
    bill.Bill().Assist().PushCheckoutCiKaToWeChat();
  }
  EXPECT_EQ(pushed.size() + logged.size(), 2);
}

TEST_F(CheckoutMessages, ShoeBarReceiptNamesMissingRoomsAndTags) {
  QStringList printed;
  Outlets().PrintShoesCheckout = [&](const QString& id, const QString& rooms, const QString& tags) {
    printed << id + u'|' + rooms + u'|' + tags;
  };
  Checkout("70");
  bill.Row(bill.Bill().cdsReceive, {{"F_ID", "R1"}});
  bill.Row(bill.Bill().cdsReceive, {{"F_ID", "R2"}, {"F_ROOMSHOWID", "101"}, {"F_HANDBRANDSHOWID", "A8"}});
  bill.Bill().Assist().SendCheckOutDataToWexoSevice();
  EXPECT_EQ(printed, QStringList{Q("C1|无房间号,101|无手牌号,A8")});
}

// ---- Prior checkouts and consumption-card bills ------------------------------

class Conversion : public AfterCheckout {
 protected:
  void SetUp() override {
    // The bills here have no hand tag, room or commission technician.
    ShopParameter.IsAllowSetHandBrandNull = true;
    ShopParameter.IsAllowSetRoomNull = true;
    ShopParameter.IsNullConsumeWorker = true;
  }
  void TearDown() override { Sql(Q("DROP TRIGGER IF EXISTS refuse_bills; DROP TRIGGER IF EXISTS refuse_lines;")); }
  // One statement as it stands (a trigger's body holds semicolons).
  static void Exec(const QString& sql) {
    QSqlQuery q = Server().Server().Database().Prepare(sql);
    TDatabase::Exec(q);
  }
  static void RefuseBills() {
    Exec(Q("CREATE TRIGGER refuse_bills BEFORE INSERT ON T_RECEIVE BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  }
  static void RefuseLines() {
    Exec(Q("CREATE TRIGGER refuse_lines BEFORE UPDATE ON T_CONSUME BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  }
  // The bill of the receptions as the cashier window loads it.
  void LoadBill(const char* receptions) {
    TReceiveRuleClient r;
    Load(bill.Bill().cdsReceive, r.GetByIDs(Q(receptions)));
    TConsumeRuleClient c;
    Load(bill.Bill().cdsConsume, c.GetInReceiveID(Q(receptions)));
  }
};

TEST_F(Conversion, DeclinedConversionChangesNothing) {
  Sql(Q("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_PRIORCHECKOUTID) VALUES ('NR1', '001', 'NP1');"));
  LoadBill("'NR1'");
  boxes.Answer(ID::NO);
  EXPECT_FALSE(bill.Bill().Cash().HandlePriorToCheckout(false, false, false, true));
  EXPECT_EQ(boxes.Last().text, Q("您确定转为结账吗？\r确定之后未下钟的技师也将自动下钟"));
  EXPECT_EQ(Db1(Q("SELECT F_CHECKOUTID FROM T_RECEIVE WHERE F_ID = 'NR1'")), Q("<null>"));
}

TEST_F(Conversion, PriorCheckoutBecomesACheckoutAndLaterLinesMoveToANewOpenReception) {
  ShopParameter.IsContinuousAndCancelPaidGoods = true;
  Sql(Q("INSERT INTO T_ROOM (F_ID, F_SHOWID, F_SHOPID, F_STATE) VALUES ('PRM', '201', '001', '使用中');"
        "INSERT INTO T_HANDBRAND (F_ID, F_SHOWID, F_SHOPID, F_STATE) VALUES ('PT', 'PT', '001', '占用');"
        "INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID, F_HANDBRANDID, F_PRIORCHECKOUTID, F_ISPRIORCHECKOUT) VALUES "
        "('PR1', '001', 'PRM', 'PT', 'PC1', 1), ('PR2', '001', 'PRM', 'PT', 'PC1', 1);"
        "INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_ISPRIOR, F_REMARK) VALUES ('PL1', 'PR1', 'G', 1, ''), "
        "('PL2', 'PR2', 'G', 0, 'a');"));
  LoadBill("'PR1','PR2'");
  boxes.Answer(ID::YES);
  ASSERT_TRUE(bill.Bill().Cash().HandlePriorToCheckout(false, false, false, true));
  EXPECT_TRUE(boxes.Texts().size() == 1) << boxes.Texts().join(u'|').toStdString();
  EXPECT_EQ(Db1(Q("SELECT F_CHECKOUTID FROM T_RECEIVE WHERE F_ID = 'PR1'")), Q("PC1"));
  EXPECT_EQ(Db1(Q("SELECT F_CHECKOUTID FROM T_RECEIVE WHERE F_ID = 'PR2'")), Q("PC1"));
  EXPECT_EQ(Db1(Q("SELECT F_ContinuousId FROM T_RECEIVE WHERE F_ID = 'PR1'")), Q("IsContinuous"));
  // The line added after the prior checkout stays open on a new bill.
  const QString moved = Db1(Q("SELECT F_RECEIVEID FROM T_CONSUME WHERE F_ID = 'PL2'"));
  EXPECT_TRUE(moved.startsWith(Q("001-"))) << moved.toStdString();
  EXPECT_EQ(bill.Form().splitReceiveID, moved);
  EXPECT_EQ(Db1(Q("SELECT F_REMARK FROM T_CONSUME WHERE F_ID = 'PL2'")), Q("a接待单:PR2 预结后，新加的项目"));
  // It keeps the room and the hand tag, which stay in use.
  EXPECT_EQ(Db1(Q("SELECT COALESCE(F_CHECKOUTID, '') || '|' || F_ContinuousId || '|' || F_REMARK || '|' || F_ROOMID "
                  "|| '|' || F_HANDBRANDID FROM T_RECEIVE WHERE F_ID = '") + moved + u'\''),
            Q("|PC1|预结拆单:'PR1','PR2'|PRM|PT"));
  EXPECT_EQ(Db1(Q("SELECT F_STATE FROM T_HANDBRAND WHERE F_ID = 'PT'")), Q("占用"));
  EXPECT_EQ(Db1(Q("SELECT F_RECEIVEID FROM T_CONSUME WHERE F_ID = 'PL1'")), Q("PR1"));
  // Hidden from the cashier's list; the room still has an open bill.
  EXPECT_EQ(bill.Bill().cdsConsume->RecordCount(), 1);
  EXPECT_EQ(Db1(Q("SELECT F_STATE FROM T_ROOM WHERE F_ID = 'PRM'")), Q("使用中"));

  // Without later lines no reception is added.
  Sql(Q("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_PRIORCHECKOUTID, F_ISPRIORCHECKOUT) VALUES ('PR3', '001', 'PC3', 1);"
        "INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_ISPRIOR) VALUES ('PL3', 'PR3', 'G', 1);"));
  const int before = Count(Q("SELECT COUNT(*) FROM T_RECEIVE"));
  LoadBill("'PR3'");
  boxes.Answer(ID::YES);
  ASSERT_TRUE(bill.Bill().Cash().HandlePriorToCheckout(false, false, false, true));
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_RECEIVE")), before);
  EXPECT_EQ(Db1(Q("SELECT F_CHECKOUTID FROM T_RECEIVE WHERE F_ID = 'PR3'")), Q("PC3"));
  // The server refuses to convert a reception of another shop; the
  // receptions and lines saved before stay saved.
  Sql(Q("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_PRIORCHECKOUTID, F_ISPRIORCHECKOUT) VALUES ('PR4', '009', 'PC4', 1);"
        "INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_ISPRIOR) VALUES ('PL4', 'PR4', 'G', 1);"));
  LoadBill("'PR4'");
  boxes.Answer(ID::YES).Answer(ID::OK);
  EXPECT_FALSE(bill.Bill().Cash().HandlePriorToCheckout(false, false, false, true));
  EXPECT_EQ(boxes.Texts().last(), Q("转成结账信息失败！"));
  EXPECT_EQ(Db1(Q("SELECT COALESCE(F_CHECKOUTID, '') FROM T_RECEIVE WHERE F_ID = 'PR4'")), QString());
  EXPECT_NE(Db1(Q("SELECT F_ENDDATETIME FROM T_CONSUME WHERE F_ID = 'PL4'")), Q("<null>"));
}

// The receptions and the lines are each saved whole or not at all: a
// refused reception save moves no line and adds no reception, a refused line
// save changes no line and checks nothing out. Tried again, the conversion
// goes on with the one new reception it made, with its change-log rows.
TEST_F(Conversion, ARefusedSaveStoresNoneOfItsPartAndTheConversionIsThenSavedWhole) {
  ShopParameter.IsContinuousAndCancelPaidGoods = true;
  SystemParameter.IsDataUpLoad = true;
  Sql(Q("DELETE FROM T_DATAUPLOADLOG;"
        "INSERT INTO T_ROOM (F_ID, F_SHOWID, F_SHOPID, F_STATE) VALUES ('QRM', '301', '001', '使用中');"
        "INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID, F_PRIORCHECKOUTID, F_ISPRIORCHECKOUT) VALUES "
        "('QR1', '001', 'QRM', 'QC1', 1);"
        "INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_ISPRIOR, F_REMARK) VALUES ('QL1', 'QR1', 'G', 1, ''), "
        "('QL2', 'QR1', 'G', 0, '');"));
  const int bills = Count(Q("SELECT COUNT(*) FROM T_RECEIVE"));
  const auto linesAsBefore = [] {
    EXPECT_EQ(Db1(Q("SELECT COALESCE(F_CHECKOUTID, '') FROM T_RECEIVE WHERE F_ID = 'QR1'")), QString());
    EXPECT_EQ(Db1(Q("SELECT F_RECEIVEID || '|' || F_REMARK FROM T_CONSUME WHERE F_ID = 'QL2'")), Q("QR1|"));
    EXPECT_EQ(Db1(Q("SELECT F_ENDDATETIME FROM T_CONSUME WHERE F_ID = 'QL1'")), Q("<null>"));
    EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_DATAUPLOADLOG WHERE F_OPERATION = '预结转结账'")), 0);
  };
  LoadBill("'QR1'");
  RefuseBills();
  boxes.Answer(ID::YES).Answer(ID::OK);
  EXPECT_FALSE(bill.Bill().Cash().HandlePriorToCheckout(true, false, false, true));
  EXPECT_TRUE(boxes.Last().text.startsWith(Q("保存接待信息时有错误产生，请检查！"))) << boxes.Last().text.toStdString();
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_RECEIVE")), bills);
  EXPECT_EQ(Db1(Q("SELECT COALESCE(F_IsContinuous, 0) FROM T_RECEIVE WHERE F_ID = 'QR1'")), Q("0"));
  linesAsBefore();
  const QString split = bill.Form().splitReceiveID;
  ASSERT_FALSE(split.isEmpty());

  Sql(Q("DROP TRIGGER refuse_bills;"));
  RefuseLines();
  boxes.Answer(ID::YES).Answer(ID::OK);
  EXPECT_FALSE(bill.Bill().Cash().HandlePriorToCheckout(true, false, false, true));
  EXPECT_TRUE(boxes.Last().text.startsWith(Q("保存消费信息时有错误产生，请检查！"))) << boxes.Last().text.toStdString();
  linesAsBefore();
  // The receptions' own save stands.
  EXPECT_EQ(Db1(Q("SELECT F_IsContinuous FROM T_RECEIVE WHERE F_ID = 'QR1'")), Q("1"));

  Sql(Q("DROP TRIGGER refuse_lines;"));
  boxes.Answer(ID::YES);
  ASSERT_TRUE(bill.Bill().Cash().HandlePriorToCheckout(true, false, false, true));
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_RECEIVE")), bills + 1);
  EXPECT_EQ(bill.Form().splitReceiveID, split);
  EXPECT_EQ(Db1(Q("SELECT F_RECEIVEID || '|' || F_REMARK FROM T_CONSUME WHERE F_ID = 'QL2'")),
            split + Q("|接待单:QR1 预结后，新加的项目"));
  EXPECT_NE(Db1(Q("SELECT F_ENDDATETIME FROM T_CONSUME WHERE F_ID = 'QL1'")), Q("<null>"));
  EXPECT_EQ(Db1(Q("SELECT F_CHECKOUTID FROM T_RECEIVE WHERE F_ID = 'QR1'")), Q("QC1"));
  EXPECT_EQ(Db1(Q("SELECT group_concat(F_KEYID || '|' || F_CHECKOUTID || '|' || F_RECEIVEID || '|' || F_ROOMID || '|' "
                  "|| F_REMARK) FROM T_DATAUPLOADLOG WHERE F_OPERATION = '预结转结账'")),
            Q("QR1|QC1|QR1|301|预结账单(QC1)转成结账单"));
}

// A refused line save leaves a consumption-card bill as it was: no line
// ended, the card untouched, nothing checked out.
TEST_F(Conversion, ARefusedLineSaveLeavesTheConsumptionCardBillAsItWas) {
  Sql(Q("INSERT INTO T_ExpenseCard (F_ID, F_CARDID, F_STATE, F_CANCOSTMONEY, F_CURRENTUSEDMONEY) VALUES "
        "('E9', 'EC9', '可用', 100, 0);"
        "INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ExpenseCardID) VALUES ('ER9', '001', 'EC9');"
        "INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_PRICE, F_GATHERINGSUM, F_RECEIVABLESUM, "
        "F_ExpenseCardID) VALUES ('EL9', 'ER9', 'G', 20, 20, 20, 'EC9');"));
  LoadBill("'ER9'");
  RefuseLines();
  boxes.Answer(ID::YES).Answer(ID::OK);
  EXPECT_FALSE(bill.Bill().Cash().HandleExpenseCardToCheckout(false, true, false, true, false, 1));
  EXPECT_TRUE(boxes.Last().text.startsWith(Q("保存消费信息时有错误产生，请检查！"))) << boxes.Last().text.toStdString();
  EXPECT_EQ(Db1(Q("SELECT F_ENDDATETIME FROM T_CONSUME WHERE F_ID = 'EL9'")), Q("<null>"));
  EXPECT_EQ(Db1(Q("SELECT COALESCE(F_CHECKOUTID, '') FROM T_RECEIVE WHERE F_ID = 'ER9'")), QString());
  EXPECT_EQ(Db1(Q("SELECT F_CANCOSTMONEY FROM T_ExpenseCard WHERE F_ID = 'E9'")).toDouble(), 100.0);
  Sql(Q("DROP TRIGGER refuse_lines;"));
  boxes.Answer(ID::YES);
  ASSERT_TRUE(bill.Bill().Cash().HandleExpenseCardToCheckout(false, true, false, true, false, 1));
  EXPECT_NE(Db1(Q("SELECT F_ENDDATETIME FROM T_CONSUME WHERE F_ID = 'EL9'")), Q("<null>"));
  EXPECT_EQ(Db1(Q("SELECT F_CANCOSTMONEY FROM T_ExpenseCard WHERE F_ID = 'E9'")).toDouble(), 80.0);
}

// In consumption-card mode every save of the lines sends the cards'
// balances as the workstation worked them out; the card's money moves
// once, when the bill is checked out against it: a plain save before the
// checkout and the checkout's own line save take nothing off.
TEST_F(Conversion, InCardModeTheCashierRoadMovesTheCardOnceByTheBillsSum) {
  struct TCase {
    const char* name;
    const char* key;
    const char* card;  // F_TYPE, F_CANCOSTMONEY, F_CURRENTUSEDMONEY
    const char* cardAfter;
    const char* memberAfter;  // empty: no member
  } cases[] = {
      {"plain card", "MA", "'散客', 100, 0", "60.0|40.0", ""},
      // A member's card spends the member's stored value less what the
      // card holds back; the card itself stays as it was.
      {"member's card", "MB", "'会员', 0, 10", "0.0|10.0", "160.0|刷卡消费|200.0|160.0"},
  };
  ShopParameter.IsUseRURMode = true;
  struct TModeBack {
    ~TModeBack() { ShopParameter.IsUseRURMode = false; }
  } back;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QString k = Q(c.key);  // the case's own card, member, bill and lines
    Sql(Q("INSERT INTO T_ExpenseCard (F_ID, F_CARDID, F_STATE, F_TYPE, F_CANCOSTMONEY, F_CURRENTUSEDMONEY) VALUES "
          "('E%2', '%2', '可用', %1);"
          "INSERT INTO T_CLIENT (F_ID, F_NAME, F_CANCOSTMONEY) VALUES ('%2', '王五', 200);"
          "INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ExpenseCardID) VALUES ('R%2', '001', '%2');"
          "INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_PRICE, F_GATHERINGSUM, F_RECEIVABLESUM, "
          "F_ExpenseCardID) VALUES ('L1%2', 'R%2', 'G', 30, 30, 30, '%2'), ('L2%2', 'R%2', 'G', 10, 10, 10, '%2');")
            .arg(Q(c.card), k));
    const QString money = Q("SELECT CAST(e.F_CANCOSTMONEY AS REAL) || '|' || CAST(e.F_CURRENTUSEDMONEY AS REAL) || '|' || "
                            "CAST(c.F_CANCOSTMONEY AS REAL) FROM T_ExpenseCard e JOIN T_CLIENT c ON c.F_ID = e.F_CARDID WHERE e.F_CARDID = '") +
                          k + u'\'';
    const QByteArray bills = (Q("'R") + k + u'\'').toUtf8();
    const QString before = Db1(money);
    LoadBill(bills.constData());
    ASSERT_TRUE(bill.Bill().Cash().SaveConsume(false, false, false)) << boxes.Texts().join(u'|').toStdString();
    EXPECT_EQ(Db1(money), before);
    LoadBill(bills.constData());
    boxes.Answer(ID::YES);
    ASSERT_TRUE(bill.Bill().Cash().HandleExpenseCardToCheckout(false, true, false, true, false, 1))
        << boxes.Texts().join(u'|').toStdString();
    EXPECT_NE(Db1(Q("SELECT COALESCE(F_CHECKOUTID, '') FROM T_RECEIVE WHERE F_ID = 'R") + k + u'\''), QString());
    EXPECT_EQ(Db1(Q("SELECT CAST(F_CANCOSTMONEY AS REAL) || '|' || CAST(F_CURRENTUSEDMONEY AS REAL) FROM T_ExpenseCard WHERE F_CARDID = '") + k + u'\''),
              Q(c.cardAfter));
    if (*c.memberAfter)
      EXPECT_EQ(Db1(Q("SELECT CAST(c.F_CANCOSTMONEY AS REAL) || '|' || l.F_ACTION || '|' || CAST(l.F_OLDMONEY AS REAL) || "
                      "'|' || CAST(l.F_CURMONEY AS REAL) FROM T_CLIENT c JOIN T_MONEYLOG l ON l.F_MEMBERID = c.F_ID "
                      "WHERE c.F_ID = '") + k + u'\''),
                Q(c.memberAfter));
    else
      EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_MONEYLOG WHERE F_MEMBERID = '") + k + u'\''), 0);
  }
}

// A voucher's part of a line (F_TICKETMONEY) is not the card's to pay: the
// cashier keeps the line's whole sum in F_GATHERINGSUM, and the card pays
// what the bill leaves, whether the voucher was on the line before or the
// card's package voucher is taken at the checkout's line save; the
// checkout uses the voucher. A card holding less than the whole sum but
// enough for the rest is not refused.
TEST_F(Conversion, TheCardPaysWhatTheVouchersLeaveOfTheBill) {
  struct TCase {
    const char* name;
    const char* key;
    bool cardMode;          // package vouchers of the card are taken at the save
    const char* ticketMoney;  // already on the line
    const char* voucher;    // the line's voucher afterwards: F_STATE|F_MONEY
  } cases[] = {
      {"voucher on the line", "VA", false, "30", "1|30.0"},
      {"card's package voucher", "VB", true, "0", "1|30.0"},
  };
  struct TModeBack {
    ~TModeBack() { ShopParameter.IsUseRURMode = false; }
  } back;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    ShopParameter.IsUseRURMode = c.cardMode;
    const QString k = Q(c.key);
    Sql(Q("INSERT INTO T_ExpenseCard (F_ID, F_CARDID, F_STATE, F_TYPE, F_CANCOSTMONEY, F_CURRENTUSEDMONEY) VALUES "
          "('E%1', '%1', '可用', '散客', 80, 0);"
          "INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ExpenseCardID) VALUES ('R%1', '001', '%1');"
          "INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_PRICE, F_AMOUNT, F_GATHERINGSUM, F_RECEIVABLESUM, "
          "F_TICKETMONEY, F_ExpenseCardID) VALUES ('L%1', 'R%1', 'G%1', 100, 1, 100, 100, %2, '%1');"
          "INSERT INTO T_TICKETTYPEGOODS (F_ID, F_TicketTypeID, F_GOODSID) VALUES ('TG%1', 'TT%1', 'G%1');"
          "INSERT INTO T_PACKAGETICKETISSUING (F_ID, F_ExpenseCardID, F_STATE) VALUES ('P%1', '%1', '正常');")
            .arg(k, Q(c.ticketMoney)));
    if (c.cardMode)
      Sql(Q("INSERT INTO T_TICKET (F_ID, F_TYPE, F_MONEY, F_OLDMONEY, F_PackageTicketIssuingID, F_STATE) VALUES "
            "('V%1', 'TT%1', 30, 30, 'P%1', 0);").arg(k));
    else
      Sql(Q("INSERT INTO T_TICKET (F_ID, F_TYPE, F_MONEY, F_OLDMONEY, F_STATE, F_CONSUMEID, F_RECEIVEID) VALUES "
            "('V%1', 'TX', 30, 30, 0, 'L%1', 'R%1');").arg(k));
    LoadBill((Q("'R") + k + u'\'').toUtf8().constData());
    boxes.Answer(ID::YES);
    ASSERT_TRUE(bill.Bill().Cash().HandleExpenseCardToCheckout(false, true, false, true, false, 1))
        << boxes.Texts().join(u'|').toStdString();
    EXPECT_EQ(Db1(Q("SELECT CAST(F_CANCOSTMONEY AS REAL) || '|' || CAST(F_CURRENTUSEDMONEY AS REAL) FROM T_ExpenseCard "
                    "WHERE F_CARDID = '") + k + u'\''),
              Q("10.0|70.0"));
    EXPECT_EQ(Db1(Q("SELECT F_GATHERINGSUM FROM T_EXPENSECARDCHECKOUT WHERE F_RECEIVEID = 'R") + k + u'\'').toDouble(), 70.0);
    // The voucher is used by the card's checkout.
    EXPECT_EQ(Db1(Q("SELECT t.F_STATE || '|' || CAST(t.F_MONEY AS REAL) || '|' || t.F_CONSUMEID || '|' || "
                    "(t.F_CHECKOUTID = r.F_CHECKOUTID) FROM T_TICKET t JOIN T_RECEIVE r ON r.F_ID = 'R") + k +
                  Q("' WHERE t.F_ID = 'V") + k + u'\''),
              Q(c.voucher) + Q("|L") + k + Q("|1"));
  }
  // A voucher another checkout used pays nothing more: the bill is refused.
  Sql(Q("INSERT INTO T_ExpenseCard (F_ID, F_CARDID, F_STATE, F_TYPE, F_CANCOSTMONEY, F_CURRENTUSEDMONEY) VALUES "
        "('EVC', 'VC', '可用', '散客', 80, 0);"
        "INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ExpenseCardID) VALUES ('RVC', '001', 'VC');"
        "INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_PRICE, F_AMOUNT, F_GATHERINGSUM, F_RECEIVABLESUM, "
        "F_TICKETMONEY, F_ExpenseCardID) VALUES ('LVC', 'RVC', 'G', 100, 1, 100, 100, 30, 'VC');"
        "INSERT INTO T_TICKET (F_ID, F_SNID, F_TYPE, F_MONEY, F_OLDMONEY, F_STATE, F_CONSUMEID, F_CHECKOUTID) VALUES "
        "('VVC', 'SN9', 'TX', 30, 30, 1, 'LVC', 'OTHER');"));
  ShopParameter.IsUseRURMode = false;
  LoadBill("'RVC'");
  boxes.Answer(ID::YES).Answer(ID::OK);
  EXPECT_FALSE(bill.Bill().Cash().HandleExpenseCardToCheckout(false, true, false, true, false, 1));
  EXPECT_EQ(boxes.Texts().last(), Q("【消费券:SN9】已经使用！"));
  EXPECT_EQ(Db1(Q("SELECT COALESCE(F_CHECKOUTID, '') FROM T_RECEIVE WHERE F_ID = 'RVC'")), QString());
  EXPECT_EQ(Db1(Q("SELECT F_CANCOSTMONEY FROM T_ExpenseCard WHERE F_CARDID = 'VC'")).toDouble(), 80.0);
}

// A card balance a workstation writes into the line save is not stored;
// the checkout then reads the card's real balance and refuses a bill it
// does not cover.
TEST_F(Conversion, AForgedCardBalanceInTheLineSaveIsNotStored) {
  Sql(Q("INSERT INTO T_ExpenseCard (F_ID, F_CARDID, F_STATE, F_TYPE, F_CANCOSTMONEY, F_CURRENTUSEDMONEY) VALUES "
        "('EF', 'F1', '可用', '散客', 60, 0);"
        "INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ExpenseCardID) VALUES ('FR1', '001', 'F1');"
        "INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_PRICE, F_GATHERINGSUM, F_RECEIVABLESUM, "
        "F_ExpenseCardID) VALUES ('FL1', 'FR1', 'G', 200, 200, 200, 'F1');"));
  TClientDataSet lines, card;
  {
    TConsumeRuleClient c;
    lines.SetData(c.GetInReceiveID(Q("'FR1'")));
    TExpenseCardRuleClient e;
    card.SetData(e.GetByCardID(Q("F1")));
  }
  ASSERT_EQ(card.RecordCount(), 1);
  lines.Edit();
  lines.FieldByName(Q("F_REMARK"))->SetAsString(Q("改"));
  lines.Post();
  card.Edit();
  card.FieldByName(Q("F_CANCOSTMONEY"))->SetAsCurrency(Currency(1000));
  card.Post();
  const Variant packet =
      BuildSaveAllPacketOfDeltas({{Q("T_CONSUME"), lines.Delta()}, {Q("T_ExpenseCard"), card.Delta()}});
  int errors = -1;
  QString message;
  {
    TConsumeRuleClient c;
    c.Save(packet, errors, message, false);
  }
  ASSERT_EQ(errors, 0) << message.toStdString();
  EXPECT_EQ(Db1(Q("SELECT F_REMARK FROM T_CONSUME WHERE F_ID = 'FL1'")), Q("改"));
  EXPECT_EQ(Db1(Q("SELECT F_CANCOSTMONEY FROM T_ExpenseCard WHERE F_ID = 'EF'")).toDouble(), 60.0);

  LoadBill("'FR1'");
  boxes.Answer(ID::YES).Answer(ID::OK);
  EXPECT_FALSE(bill.Bill().Cash().HandleExpenseCardToCheckout(false, true, false, true, false, 1));
  EXPECT_EQ(boxes.Texts().last(), Q("消费卡[F1]余额不足! 可用余额60.00, 本次消费200.00"));
  EXPECT_EQ(Db1(Q("SELECT COALESCE(F_CHECKOUTID, '') FROM T_RECEIVE WHERE F_ID = 'FR1'")), QString());
  EXPECT_EQ(Db1(Q("SELECT F_CANCOSTMONEY FROM T_ExpenseCard WHERE F_ID = 'EF'")).toDouble(), 60.0);
}

TEST_F(Conversion, ConsumptionCardBillIsCheckedOutAgainstTheCardAndItsReceiptPrinted) {
  Sql(Q("INSERT INTO T_ExpenseCard (F_ID, F_CARDID, F_STATE, F_CANCOSTMONEY, F_CURRENTUSEDMONEY) VALUES "
        "('E1', 'EC1', '可用', 100, 0);"
        "INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ExpenseCardID) VALUES ('ER1', '001', 'EC1'), ('ER2', '001', 'EC1'), "
        "('ER3', '001', 'EC1');"
        "INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_PRICE, F_GATHERINGSUM, F_RECEIVABLESUM, F_ENDDATETIME, "
        "F_ExpenseCardID, F_TICKETMONEY) VALUES ('EL1', 'ER1', 'G', 30, 30, 30, '2024-05-01 11:00:00.000', 'EC1', 0), "
        "('EL2', 'ER1', 'G', 10, 10, 10, NULL, 'EC1', 4), ('EL3', 'ER2', 'G', 200, 200, 200, NULL, 'EC1', 0), "
        "('EL4', 'ER3', 'G', 5, 5, 5, NULL, 'EC1', 0);"
        "INSERT INTO T_TICKET (F_ID, F_TYPE, F_MONEY, F_OLDMONEY, F_STATE, F_CONSUMEID, F_RECEIVEID) VALUES "
        "('EV2', 'TX', 4, 4, 0, 'EL2', 'ER1');"));
  QDir().mkpath(QDir(WexoAppPath()).filePath(Q("Report")));
  const QString report = QDir(WexoAppPath()).filePath(Q("Report/ExpenseCardCheckOut.frf"));
  QFile::remove(report);
  ASSERT_TRUE(QFile::copy(TestReportDir() + Q("/ExpenseCardCheckOut.frf"), report));
  QStringList printed;
  int copies = 0;
  TCashBehavior::ExpenseCardPrinter() = [&](TReport& r, int n) {
    printed = r.Prepared()->PageTexts(0);
    copies = n;
  };
  LoadBill("'ER1'");
  boxes.Answer(ID::YES);
  ASSERT_TRUE(bill.Bill().Cash().HandleExpenseCardToCheckout(false, true, false, true, true, 2));
  const QString checkout = Db1(Q("SELECT F_CHECKOUTID FROM T_RECEIVE WHERE F_ID = 'ER1'"));
  EXPECT_TRUE(checkout.startsWith(Q("001-"))) << checkout.toStdString();
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_CHECKOUT WHERE F_ID = '") + checkout + u'\''), 1);
  EXPECT_EQ(Db1(Q("SELECT F_CANCOSTMONEY FROM T_ExpenseCard WHERE F_ID = 'E1'")).toDouble(), 64.0);
  // An ended line keeps its end; the others end now.
  EXPECT_EQ(Db1(Q("SELECT F_ENDDATETIME FROM T_CONSUME WHERE F_ID = 'EL1'")).left(16), Q("2024-05-01 11:00"));
  EXPECT_EQ(Db1(Q("SELECT F_ENDDATETIME FROM T_CONSUME WHERE F_ID = 'EL2'")).left(16), Q("2024-05-01 12:00"));
  EXPECT_EQ(copies, 2);
  EXPECT_TRUE(printed.contains(Q("卡号：EC1"))) << printed.join(u'|').toStdString();
  // The receipt adds up to what the card paid: each line's sum, its
  // voucher part and the rest, the totals of both and the charge.
  const QString texts = printed.join(u'|');
  EXPECT_TRUE(texts.contains(Q("10.00|4.00|6.00"))) << texts.toStdString();
  for (const char* line : {"消费金额：40.00", "券金额：4.00", "本次消费：36.00"})
    EXPECT_TRUE(printed.contains(Q(line))) << line << ' ' << texts.toStdString();
  EXPECT_FALSE(bill.Bill().cdsReceiveExpenseCard->Active());

  // More than the card holds: the server's refusal, nothing checked out.
  LoadBill("'ER2'");
  boxes.Answer(ID::YES).Answer(ID::OK);
  EXPECT_FALSE(bill.Bill().Cash().HandleExpenseCardToCheckout(false, true, false, true, true, 1));
  EXPECT_EQ(boxes.Texts().last(), Q("消费卡[EC1]余额不足! 可用余额64.00, 本次消费200.00"));
  EXPECT_EQ(Db1(Q("SELECT COALESCE(F_CHECKOUTID, '') FROM T_RECEIVE WHERE F_ID = 'ER2'")), Q(""));

  // Without its template the checkout stands and the cashier is told.
  QFile::remove(report);
  printed.clear();
  LoadBill("'ER3'");
  boxes.Answer(ID::YES).Answer(ID::OK);
  EXPECT_TRUE(bill.Bill().Cash().HandleExpenseCardToCheckout(false, true, false, true, true, 1));
  EXPECT_EQ(boxes.Texts().last(), Q("报表文件不存在:Report\\ExpenseCardCheckOut.frf"));
  EXPECT_TRUE(printed.isEmpty());
  EXPECT_EQ(Db1(Q("SELECT F_CANCOSTMONEY FROM T_ExpenseCard WHERE F_ID = 'E1'")).toDouble(), 59.0);
  TCashBehavior::ExpenseCardPrinter() = [](TReport& r, int n) { r.Print(n, true); };
}

// Turned into a checkout, the bill's technician is free on the board at
// once, as after a checkout, also in a shop that keeps no queue; on SQLite
// and on PostgreSQL as the chain runs.
class ConversionTechnician : public Conversion {
 protected:
  void TheTechnicianIsFreeAfterTheConversion() {
    Sql(Q("INSERT INTO T_WORKERQUEUE (F_ID, F_SHOPID, F_WORKERID, F_HEADSHIPID, F_INDEX, F_STATE, F_CURRENTINDEX, "
          "F_ORIGINALINDEX, F_NEXTINDEX, F_TRUNTIMES, F_WORKERSTATE, F_QUEUESTATE) VALUES "
          "('VQ1', '001', 'VW1', 'VH', 1, 0, 1, 1, 0, 0, 2, 2), ('VQ2', '001', 'VW2', 'VH', 2, 0, 2, 2, 0, 0, 2, 2);"
          "INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_PRIORCHECKOUTID, F_ISPRIORCHECKOUT) VALUES ('VR1', '001', 'VC1', 1);"
          "INSERT INTO T_RECEIVE (F_ID, F_SHOPID) VALUES ('VR2', '001');"
          "INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_ISPRIOR, F_ENTERDATETIME) VALUES "
          "('VL1', 'VR1', 'G', 1, '2027-01-02 10:00:00'), ('VL2', 'VR2', 'G', 0, '2027-01-02 10:00:00');"
          "INSERT INTO T_CONSUMEWORKER (F_ID, F_CONSUMEID, F_RECEIVEID, F_HEADSHIPID, F_WORKERID, F_ENTERDATETIME) VALUES "
          "('VC1', 'VL1', 'VR1', 'VH', 'VW1', '2027-01-02 10:00:00'), ('VC2', 'VL2', 'VR2', 'VH', 'VW2', '2027-01-02 10:00:00');"));
    LoadBill("'VR1'");
    boxes.Answer(ID::YES);
    ASSERT_TRUE(bill.Bill().Cash().HandlePriorToCheckout(false, false, false, true));
    EXPECT_EQ(Db1(Q("SELECT F_CHECKOUTID FROM T_RECEIVE WHERE F_ID = 'VR1'")), Q("VC1"));
    // Free; one on a running line of another open bill stays on his job.
    EXPECT_EQ(Db1(Q("SELECT F_WORKERSTATE FROM T_WORKERQUEUE WHERE F_ID = 'VQ1'")), Q("1"));
    EXPECT_EQ(Db1(Q("SELECT F_WORKERSTATE FROM T_WORKERQUEUE WHERE F_ID = 'VQ2'")), Q("2"));
  }
};

TEST_F(ConversionTechnician, IsFreeAfterTheConversion) { TheTechnicianIsFreeAfterTheConversion(); }

class ConversionTechnicianOnPostgres : public ConversionTechnician {
 public:
  static void SetUpTestSuite() { SetUpTestSuiteOnPostgres(); }

 protected:
  void TearDown() override {}  // no SQLite triggers to drop
};

TEST_F(ConversionTechnicianOnPostgres, IsFreeAfterTheConversion) { TheTechnicianIsFreeAfterTheConversion(); }

}  // namespace
