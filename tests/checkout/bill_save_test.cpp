// Saving an open bill on the in-process server: the consumption packet and
// the reception rows each in one transaction, what a refused or failed save
// leaves behind, and the server methods around the saves; the main roads on
// SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <functional>
#include <utility>

#include "appserver/database.h"
#include "checkout/bill_session.h"
#include "checkout/cash_assist_behavior.h"
#include "checkout/cash_behavior.h"
#include "foundation/app_info.h"
#include "foundation/lunar_calendar.h"
#include "foundation/system_parameter.h"
#include "platform/message_box_host.h"
#include "proxies/frontdesk/check_out_rule_client.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/frontdesk/depurate_rule_client.h"
#include "proxies/frontdesk/destine_rule_client.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/ticket_rule_client.h"
#include "rotation/queue/worker_queue_statistics_rule.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/proxy_base.h"
#include "tests/checkout/bill_fixture.h"
#include "tests/checkout/checkout_server_suite.h"
#include "tests/support/answer_dropper.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/proxy_fixture.h"
#include "tests/support/table_fill.h"

namespace {


// Fixture for save tests that need the in-process server. Two steps of a save, the queue
// statistics and the technicians' clock notices, are replaced by recorders, so a test reads what
// the save would have passed on from statistics and notices. The bodies walked on both databases
// are member functions, because the PostgreSQL fixture inherits and runs them too.
class BillSave : public TCheckoutServerSuite {
 protected:
  // Resetting before installing the recorders keeps steps set by an earlier test from staying in
  // place. The three shop parameters let bills without hand tag, room or technician through, so a
  // test that wants such a refusal has to turn the matching one off itself.
  void SetUp() override {
    TCashBehavior::ResetSaveSteps();
    TCashBehavior::SaveSteps().UpdateWorkerQueueStatistics = [this](TBillSession&, TClientDataSet* workers, bool checkout) {
      statistics.push_back({workers, checkout});
    };
    TCashBehavior::SaveSteps().PushWorkerClockMsg = [this](const TWorkerClockMessage& m) { notices.push_back(m); };
    ShopParameter.IsAllowSetHandBrandNull = true;
    ShopParameter.IsAllowSetRoomNull = true;
    ShopParameter.IsNullConsumeWorker = true;
  }
  // The recorders capture this fixture, so they have to be gone before it is destroyed; a later
  // save would otherwise write into vectors that no longer exist.
  void TearDown() override { TCashBehavior::ResetSaveSteps(); }

  // Reads the first column of the first row straight from the server's database, past proxies and
  // client datasets. No row at all gives -1, which no COUNT(*) can return. It also serves to read
  // a single integer column such as F_ISTAKE.
  static int Count(const QString& sql) {
    QSqlQuery q = Server().Server().Database().Prepare(sql);
    TDatabase::Exec(q);
    return q.next() ? q.value(0).toInt() : -1;
  }
  static QString Text(const QString& sql) {
    QSqlQuery q = Server().Server().Database().Prepare(sql);
    TDatabase::Exec(q);
    return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
  }
  static QString Field(TClientDataSet* ds, const char* name) { return ds->FieldByName(Q(name))->AsString(); }
  // Works on the row the cursor stands on, so First or Locate has to come before it when there are
  // several rows. The posted edit is what makes the row a pending change for the next save.
  static void SetField(TClientDataSet* ds, const char* name, const Variant& v) {
    ds->Edit();
    ds->FieldByName(Q(name))->SetAsVariant(v);
    ds->Post();
  }
  // The ids of a dataset's rows, in view order.
  static QStringList Ids(TClientDataSet* ds) {
    QStringList ids;
    // The walk leaves the cursor behind the last row; callers that go on to read a field move it
    // with First or Locate again.
    for (ds->First(); !ds->Eof(); ds->Next()) ids << Field(ds, "F_ID");
    return ids;
  }

  // Walked on SQLite and on PostgreSQL.
  void NewLinesAndTechniciansAreStoredUnderRealIds();
  void AFailedSaveStoresNothingAndTheBillCanBeSavedAgain();
  void ANewReceptionTakesARealIdWithItsLines();
  void PriorCheckoutsBecomeCheckoutsAllOrNothing();
  void RoomTakesAndReservationStates();
  void ARoomGoesOnTheCleaningListOnce();
  void ALostAnswerOfAChangedQuantityIsTakenAsStored();

  // Runs aSave with the answer of the next call of aMethod lost after the
  // server ran it.
  static bool WithAnswerLost(const char* aMethod, const std::function<bool()>& aSave) {
    // The relay is declared before the object that refers to it, so destruction runs the other way
    // round and the relay outlives its user.
    TAnswerDropper relay(Server().Server().Port(), aMethod);
    TWorkstationThrough through(relay, Server().Folder(), Server().Server());
    // Arming comes last, directly before the save, so the next matching call is the one aSave
    // makes and not something sent while the connection was being set up.
    relay.Arm();
    return aSave();
  }
  // The saved lines and technicians of aBill's reception as the cashier
  // opens them.
  static void Reopen(TBillFixture& aBill, const QString& aReception) {
    // The rule methods take their ids as a quoted list, so RQ1 has to go in as 'RQ1' with the
    // quotes.
    const QString quoted = QStringLiteral("'%1'").arg(aReception);
    for (const auto& [ds, data] : {std::pair{aBill.Bill().cdsConsume, TConsumeRuleClient().GetInReceiveID(quoted)},
                                   std::pair{aBill.Bill().cdsConsumeWorker,
                                             TConsumeRuleClient().GetConsumeWorkerByRecieveIDS(quoted)}}) {
      // The window's old rows are dropped before the server's packet goes in. What a test edits
      // afterwards is therefore a change to stored rows, not a leftover of the first save.
      ds->Close();
      ds->SetData(data);
    }
  }
  // The text is matched against the request itself, so it spans the class and the method name with
  // the quotes between them. The Save of another rule, such as TReceiveRule, does not fit it.
  bool SaveWithAnswerLost(bool aIsCheckout = false) {
    return WithAnswerLost("TConsumeRule\",\"method\":\"Save\"",
                          [&] { return bill.Bill().Cash().SaveConsume(false, aIsCheckout, false); });
  }

  TBillFixture bill;
  // Answers the message boxes a save shows. An answer has to be queued before the call, since the
  // box opens inside it; tests of a quiet save check that Calls() stays empty.
  TDialogAnswerer answers;
  // One entry for each statistics step: the technician dataset it was given and the checkout flag.
  // The dataset is kept as a plain pointer, for comparing identity, so a test can tell whether the
  // shared list or the window's list was used.
  std::vector<std::pair<TClientDataSet*, bool>> statistics;
  // Clock notices in the order the save sent them; they replace the real sending for the length of
  // a test.
  std::vector<TWorkerClockMessage> notices;
};

// Differs from its base in the suite setup alone. GoogleTest looks SetUpTestSuite up by name on
// the fixture class, so the static method here hides the inherited one and the same bodies then
// meet a PostgreSQL database.
class BillSaveOnPostgres : public BillSave {
 public:
  static void SetUpTestSuite() { SetUpTestSuiteOnPostgres(); }
};

// ---- Consumption --------------------------------------------------------------------

void BillSave::NewLinesAndTechniciansAreStoredUnderRealIds() {
  bill.Goods({"G1", "30"});
  bill.Goods({"G2", "20"});
  bill.Reception({"RS1"});
  // Negative ids mark lines that have not been stored yet. The save has to swap them for real
  // ones, unlike an id such as LF1 further down, which is stored as it stands.
  bill.Line({"-10000", "G1"});
  bill.Line({"-9999", "G2"});
  // The technician belongs to the second line and names it by its temporary id -9999. The save
  // must carry the line's new id into F_CONSUMEID as well, or the row would point at a line that
  // no longer exists.
  bill.Worker({"-10000", "-9999", "WK1"});
  // Both counters stand on the next unused temporary id: lines have used -10000 and -9999,
  // technicians -10000.
  bill.Form().consumeAutoID = -9998;
  bill.Bill().ConsumeWorkerAutoID = -9999;

  ASSERT_TRUE(bill.Bill().Cash().SaveConsume(false, false, false));

  TClientDataSet* lines = bill.Bill().cdsConsume;
  const QStringList ids = Ids(lines);
  ASSERT_EQ(ids.size(), 2);
  // The prefix 001- is four characters long, so mid(4) below leaves the bare number, and the
  // second line's number must be exactly one above the first's.
  for (const QString& id : ids) EXPECT_TRUE(id.startsWith(QStringLiteral("001-"))) << id.toStdString();
  // handed out in walking order from one block
  EXPECT_EQ(ids[1].mid(4).toInt(), ids[0].mid(4).toInt() + 1);
  TClientDataSet* workers = bill.Bill().cdsConsumeWorker;
  workers->First();
  EXPECT_EQ(Field(workers, "F_CONSUMEID"), ids[1]);
  EXPECT_TRUE(Field(workers, "F_ID").startsWith(QStringLiteral("001-")));
  // The window's ids alone prove little; the same ids have to be found on the server, and the
  // stored technician has to point at the second line there too.
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T_CONSUME WHERE F_ID IN ('%1', '%2')").arg(ids[0], ids[1])), 2);
  EXPECT_EQ(Text(QStringLiteral("SELECT F_CONSUMEID FROM T_CONSUMEWORKER WHERE F_ID = '%1'").arg(Field(workers, "F_ID"))),
            ids[1]);
  // saved state, counters back
  EXPECT_EQ(lines->ChangeCount(), 0);
  EXPECT_EQ(workers->ChangeCount(), 0);
  // With the temporary ids replaced, both counters return to -10000 and the range is used afresh.
  // After a failed save the line counter has to stay put, because the temporary ids are still in
  // the rows.
  EXPECT_EQ(bill.Form().consumeAutoID, -10000);
  EXPECT_EQ(bill.Bill().ConsumeWorkerAutoID, -10000);
  ASSERT_EQ(statistics.size(), 1u);
  // No separate window list is set on the form here, so the statistics step gets the bill's own
  // technician dataset.
  EXPECT_EQ(statistics[0].first, workers);
  EXPECT_FALSE(statistics[0].second);
  EXPECT_TRUE(answers.Calls().empty());
}

void BillSave::AFailedSaveStoresNothingAndTheBillCanBeSavedAgain() {
  bill.Goods({"G1", "30"});
  bill.Reception({"RF1"});
  bill.Line({"LF1", "G1"});
  bill.Worker({"WF1", "LF1", "WK1"});
  // the second table of the packet breaks: no job title
  TClientDataSet* workers = bill.Bill().cdsConsumeWorker;
  workers->First();
  // The consumption row in the same packet is sound. If it were found on the server afterwards,
  // the two tables would not have shared one transaction.
  SetField(workers, "F_HEADSHIPID", Variant::Null());
  // Any value other than -10000 will do: it shows whether the failed save wrongly reset the
  // counter.
  bill.Form().consumeAutoID = -9990;
  answers.Answer(ID::OK);

  EXPECT_FALSE(bill.Bill().Cash().SaveConsume(false, false, false));

  ASSERT_EQ(answers.Calls().size(), 1u);
  EXPECT_TRUE(answers.Last().text.startsWith(Q("保存消费信息时有错误产生，请检查！"))) << answers.Last().text.toStdString();
  // The flags carry buttons and icon together, so the icon bits are masked out before they are
  // compared.
  EXPECT_EQ(answers.Last().flags & MB::ICONMASK, MB::ICONERROR);
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T_CONSUME WHERE F_ID = 'LF1'")), 0);
  // Both datasets must still report changes. They are the only copy of the cashier's input once
  // the server has rolled back, and the second save below sends exactly these rows.
  EXPECT_GT(bill.Bill().cdsConsume->ChangeCount(), 0);
  EXPECT_GT(workers->ChangeCount(), 0);
  EXPECT_EQ(bill.Form().consumeAutoID, -9990);

  // Nothing but the missing job title is put right; line and technician are not entered again.
  // That both then arrive as LF1 and WF1 shows that the failed attempt left the pending rows
  // whole.
  SetField(workers, "F_HEADSHIPID", Q("H1"));
  EXPECT_TRUE(bill.Bill().Cash().SaveConsume(false, false, false));
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T_CONSUME WHERE F_ID = 'LF1'")), 1);
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T_CONSUMEWORKER WHERE F_ID = 'WF1'")), 1);
  EXPECT_EQ(bill.Bill().cdsConsume->ChangeCount(), 0);
}

TEST_F(BillSave, TechniciansThatDoNotMatchTheLinesAreRefused) {
  ShopParameter.IsCheckConsumewokerCount = true;
  bill.Goods({"G1", "30"});
  bill.Reception({"RW1"});
  bill.Line({"LW1", "G1"});
  // The line names two technicians, separated by a bar, while the bill holds one technician row
  // for it. That mismatch of two against one is what the check has to catch before anything is
  // stored.
  SetField(bill.Bill().cdsConsume, "F_WORKERDEDUCT", Q("张三|李四"));
  bill.Worker({"WW1", "LW1", "WK1"});
  answers.Answer(ID::OK);

  EXPECT_FALSE(bill.Bill().Cash().SaveConsume(false, false, false));
  EXPECT_EQ(answers.Last().text, Q("提成明细数据不正确,请退出本界面,重新打开处理!"));
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T_CONSUME WHERE F_ID = 'LW1'")), 0);
}

// Two receptions open together: the window's list takes the shared rows,
// and its own rows without a twin leave with a "退钟" notice outside a
// checkout.
TEST_F(BillSave, TheWindowsTechnicianListIsReconciledWithTheSharedOne) {
  for (const bool checkout : {false, true}) {
    SCOPED_TRACE(checkout);
    TBillFixture local;
    // The rows of the first round stay in the database, so each round tags its ids: RR1N and RR2N
    // without a checkout, RR1C and RR2C with one.
    const QString tag = checkout ? QStringLiteral("C") : QStringLiteral("N");
    // The row specifications take plain character pointers, so the byte arrays need names of their
    // own to keep the text alive.
    const QByteArray r1 = ("RR1" + tag).toUtf8(), r2 = ("RR2" + tag).toUtf8(), l1 = ("LR1" + tag).toUtf8(),
                     l2 = ("LR2" + tag).toUtf8(), w1 = ("WR1" + tag).toUtf8(), w2 = ("WR2" + tag).toUtf8();
    local.Goods({"G1", "30"});
    local.Reception({r1.constData()});
    local.Reception({r2.constData()});
    local.Line({l1.constData(), "G1", nullptr, "1", r1.constData()});
    local.Line({l2.constData(), "G1", nullptr, "2", r2.constData()});
    local.Worker({w1.constData(), l1.constData(), "WK1"});
    TClientDataSet window;
    // The window starts as a copy of the shared list, which holds w1, and then gets w2 on top. So
    // w1 has a twin in the shared list and w2 has none.
    window.SetData(local.Bill().cdsConsumeWorker->Data());
    window.Append();
    window.FieldByName(Q("F_ID"))->SetAsString(QString::fromUtf8(w2));
    window.FieldByName(Q("F_CONSUMEID"))->SetAsString(QString::fromUtf8(l2));
    window.FieldByName(Q("F_WORKERID"))->SetAsString(Q("WK2"));
    window.FieldByName(Q("F_HEADSHIPID"))->SetAsString(Q("H1"));
    window.Post();
    local.Form().consumeWorker = &window;
    // The recorders belong to the outer fixture and live through both rounds, so the first round's
    // entries have to go before the second is counted.
    notices.clear();
    statistics.clear();

    ASSERT_TRUE(local.Bill().Cash().SaveConsume(false, checkout, false));

    // The row without a twin leaves the window's own dataset, not just the packet, and of the two
    // technicians one reaches the server.
    EXPECT_EQ(Ids(&window), QStringList{QString::fromUtf8(w1)});
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T_CONSUMEWORKER WHERE F_ID IN ('%1', '%2')")
                        .arg(QString::fromUtf8(w1), QString::fromUtf8(w2))),
              1);
    ASSERT_EQ(statistics.size(), 1u);
    // With a window list set on the form, the statistics step is given that list instead of the
    // bill's shared one.
    EXPECT_EQ(statistics[0].first, &window);
    EXPECT_EQ(statistics[0].second, checkout);
    if (checkout) {
      EXPECT_TRUE(notices.empty());
    } else {
      ASSERT_EQ(notices.size(), 1u);
      EXPECT_EQ(notices[0].WorkerID, Q("WK2"));
      EXPECT_EQ(notices[0].ClockLabel, Q("退钟"));
      // The text is built from the line the removed technician belonged to. The second line holds
      // 2 of G1 and the first holds 1, so G1*2 also shows that the right line was looked up.
      EXPECT_EQ(notices[0].GoodsText, Q("G1*2"));
    }
  }
}

// Without a step of their own, the "退钟" and "删除项目" notices of a save
// reach the technicians the way the rotation sends its clock messages.
TEST_F(BillSave, TechnicianNoticesGoOutThroughTheRotationsSender) {
  // Takes out the recorder that SetUp installed, so the call below runs through the step a save
  // uses by default.
  TCashBehavior::ResetSaveSteps();
  std::vector<TWorkerClockMessage> sent;
  TWorkerQueueStatisticsRule::SetClockMessageSender([&sent](const TWorkerClockMessage& m) { sent.push_back(m); });
  ASSERT_TRUE(TCashBehavior::SaveSteps().PushWorkerClockMsg);
  TCashBehavior::SaveSteps().PushWorkerClockMsg({Q("WK9"), Q("R1"), Q("G1*1"), Q("删除项目"), QString()});
  // The sender refers to the local vector, so it is taken off again as soon as the call has been
  // made.
  TWorkerQueueStatisticsRule::SetClockMessageSender(nullptr);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].WorkerID, Q("WK9"));
  EXPECT_EQ(sent[0].ClockLabel, Q("删除项目"));
}

// A saved line deleted from the bill tells its technician "删除项目" once the
// save has gone through.
TEST_F(BillSave, ADeletedSavedLineTellsItsTechnicianAfterTheSave) {
  // The rows are written straight into the database instead of through a save, so the bill meets
  // them as lines stored long before and deleting one needs the right for saved lines.
  Sql(QStringLiteral("INSERT INTO T_GOODS (F_ID, F_NAME) VALUES ('GDX1', '足浴');"
                     "INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID) VALUES ('RDX1', '001', 'RMX');"
                     "INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_AMOUNT) VALUES ('LDX1', 'RDX1', 'GDX1', 2);"
                     "INSERT INTO T_CONSUMEWORKER (F_ID, F_RECEIVEID, F_CONSUMEID, F_WORKERID, F_HEADSHIPID) VALUES "
                     "('WDX1', 'RDX1', 'LDX1', 'WK5', 'H1');"));
  // The bill as the cashier opens it.
  for (const auto& [ds, data] : {std::pair{bill.Bill().cdsReceive, TReceiveRuleClient().GetByIDs(Q("'RDX1'"))},
                                 std::pair{bill.Bill().cdsConsume, TConsumeRuleClient().GetInReceiveID(Q("'RDX1'"))},
                                 std::pair{bill.Bill().cdsConsumeWorker,
                                           TConsumeRuleClient().GetConsumeWorkerByRecieveIDS(Q("'RDX1'"))}}) {
    ds->Close();
    ds->SetData(data);
  }
  // The rights are global state and are put back after the deletion. The string holds one
  // character for each right, counted from zero, so right 35 sits at index 34; the others stay '0'
  // and the deletion rests on that single right.
  const QString rights = UserPopedom;
  UserPopedom = QString(400, u'0');
  UserPopedom[34] = u'6';  // right 35: delete saved lines
  // DeleteConsume is given no id and works on the current line, so the cursor has to be on LDX1
  // first.
  ASSERT_TRUE(bill.Bill().cdsConsume->Locate(Q("F_ID"), Variant(Q("LDX1"))));
  bill.Bill().Cash().DeleteConsume();
  UserPopedom = rights;
  // At this point the deletion is merely pending. A notice now would tell the technician of
  // something the server may still refuse.
  EXPECT_TRUE(notices.empty());
  ASSERT_TRUE(bill.Bill().Cash().SaveConsume(false, false, false));
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T_CONSUME WHERE F_ID = 'LDX1'")), 0);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].ClockLabel, Q("删除项目"));
  EXPECT_EQ(notices[0].WorkerID, Q("WK5"));
  // Room, goods name and quantity come from three different rows: the reception's RMX, the goods
  // name 足浴 and the line's amount of 2. The line itself is already gone from the server when they
  // are checked.
  EXPECT_EQ(notices[0].RoomID, Q("RMX"));
  EXPECT_EQ(notices[0].GoodsText, Q("足浴*2"));
  // T_CONSUME is not in the list because the save has already removed the line.
  Sql(QStringLiteral("DELETE FROM T_CONSUMEWORKER WHERE F_RECEIVEID = 'RDX1'; DELETE FROM T_RECEIVE WHERE F_ID = 'RDX1';"
                     "DELETE FROM T_GOODS WHERE F_ID = 'GDX1';"));
}

// With the data upload on, a save of a reopened bill writes the change log
// of its technician rows: a removed technician is named by his number.
TEST_F(BillSave, TheUploadLogOfASaveNamesARemovedTechnician) {
  Sql(QStringLiteral("DELETE FROM T_DATAUPLOADLOG"));
  // Gives the technician with archive id WK7 the number 0007. The bill's rows carry WK7 while the
  // log is expected to show 0007, so the save has to translate one into the other through this
  // list.
  FillTable(CdsDSSM->cdsWorkerAllNatural(), {{"F_ID", ftWideString}, {"F_ARCHIVESID", ftWideString}}, {{"0007", "WK7"}});
  bill.Goods({"G1", "30"});
  bill.Reception({"RU1"});
  bill.Line({"LU1", "G1"});
  bill.Worker({"WU1", "LU1", "WK7"});
  ASSERT_TRUE(bill.Bill().Cash().SaveConsume(false, false, false));
  // The bill as the cashier reopens it.
  TClientDataSet* workers = bill.Bill().cdsConsumeWorker;
  // Reloading makes WU1 a stored row, so the Delete below is a real removal. Deleting a row that
  // was never stored would leave the server nothing to log.
  workers->Close();
  workers->SetData(TConsumeRuleClient().GetConsumeWorkerByRecieveIDS(Q("'RU1'")));
  SystemParameter.IsDataUpLoad = true;
  ASSERT_TRUE(workers->Locate(Q("F_ID"), Variant(Q("WU1"))));
  workers->Delete();
  // The result is kept and checked after the upload is switched off, because a failing ASSERT
  // returns at once and would leave the global switch on for later tests.
  const bool saved = bill.Bill().Cash().SaveConsume(false, false, false);
  SystemParameter.IsDataUpLoad = false;
  ASSERT_TRUE(saved);
  EXPECT_EQ(Text(QStringLiteral("SELECT F_OPERATION || '|' || F_REMARK FROM T_DATAUPLOADLOG WHERE F_OPERATION LIKE '删技师%'")),
            Q("删技师|员工[0007]被删除  消费序号[LU1]"));
}

// A tea bill the server refuses is reported, and the result is false; the
// consumption itself is saved and the tea bill stays pending.
TEST_F(BillSave, AFailedTeaBillSaveIsReported) {
  ShopParameter.IsUseTeaBill = true;
  // Another bill already holds the tea bill id TB-TAKEN, so inserting the same id is what the
  // server refuses.
  Sql(QStringLiteral("INSERT INTO T_TEABILL (F_ID, F_RECEIVEID) VALUES ('TB-TAKEN', 'OTHER')"));
  bill.Goods({"G1", "30"});
  bill.Reception({"RT1"});
  bill.Line({"LT1", "G1"});
  TClientDataSet* tea = bill.Bill().cdsTeaBill;
  bill.Row(tea, {{"F_ID", "TB-TAKEN"}, {"F_RECEIVEID", "RT1"}});
  answers.Answer(ID::OK);

  EXPECT_FALSE(bill.Bill().Cash().SaveConsume(false, false, false));
  EXPECT_TRUE(answers.Last().text.startsWith(Q("保存茶水单时有错误产生，请检查！"))) << answers.Last().text.toStdString();
  // Lines and tea bill are stored by separate calls, lines first. The false result therefore does
  // not mean that nothing was saved: the line is on the server and has no pending change left.
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T_CONSUME WHERE F_ID = 'LT1'")), 1);
  EXPECT_EQ(bill.Bill().cdsConsume->ChangeCount(), 0);
  ASSERT_TRUE(tea->Active());
  EXPECT_GT(tea->ChangeCount(), 0);

  tea->First();
  // With a free id the tea bill goes through on the next save, although the lines have no changes
  // of their own any more. A stored tea bill closes its dataset, which is how success shows in the
  // window.
  SetField(tea, "F_ID", Q("TB-RT1"));
  EXPECT_TRUE(bill.Bill().Cash().SaveConsume(false, false, false));
  EXPECT_FALSE(tea->Active());
  EXPECT_EQ(Text(QStringLiteral("SELECT F_RECEIVEID FROM T_TEABILL WHERE F_ID = 'TB-RT1'")), Q("RT1"));
}

// ---- Receptions ----------------------------------------------------------------------

void BillSave::ANewReceptionTakesARealIdWithItsLines() {
  // The start moment of a new line depends on two parameters. Without the worker queue it is set;
  // with the queue it is set only if the foreground start time is on too, so queue on and
  // foreground off is the one case that leaves it null.
  struct {
    bool queue, foregroundStart, startSet;
  } cases[] = {{false, false, true}, {true, true, true}, {true, false, false}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(n);
    TBillFixture local;
    ShopParameter.IsAllowSetHandBrandNull = ShopParameter.IsAllowSetRoomNull = ShopParameter.IsNullConsumeWorker = true;
    ShopParameter.IsUseWorkerQueue = c.queue;
    ShopParameter.IsForegroundUsingStartTime = c.foregroundStart;
    local.Goods({"G1", "30"});
    // 新增 stands in the id field of a reception that is not stored yet. The save replaces it with a
    // real id, in the reception and in the lines that refer to it.
    local.Reception({"新增"});
    // The byte array keeps the id's text alive for the specification, and counting n up here gives
    // LN0, LN1 and LN2, as the rounds share one database.
    const QByteArray line = QStringLiteral("LN%1").arg(n++).toUtf8();
    local.Line({line.constData(), "G1"});

    ASSERT_TRUE(local.Bill().Cash().SaveReceive(false));

    TClientDataSet* receive = local.Bill().cdsReceive;
    ASSERT_EQ(receive->RecordCount(), 1);
    const QString id = Field(receive, "F_ID");
    EXPECT_TRUE(id.startsWith(QStringLiteral("001-"))) << id.toStdString();
    EXPECT_EQ(receive->ChangeCount(), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVE WHERE F_ID = '%1'").arg(id)), 1);
    TClientDataSet* lines = local.Bill().cdsConsume;
    lines->First();
    EXPECT_EQ(Field(lines, "F_RECEIVEID"), id);
    EXPECT_EQ(!lines->FieldByName(Q("F_STARTDATETIME"))->IsNull(), c.startSet);
  }
}

// New lines whose answer the link lost after the server stored them go on
// as stored, once; the cashier is told no failure.
TEST_F(BillSave, ALostAnswerOfNewLinesIsTakenAsStored) {
  bill.Goods({"G1", "30"});
  bill.Reception({"RZ1"});
  bill.Line({"-10000", "G1"});
  bill.Form().consumeAutoID = -9999;
  TAnswerDropper relay(Server().Server().Port(), "TConsumeRule\",\"method\":\"Save\"");
  TWorkstationThrough through(relay, Server().Folder(), Server().Server());
  relay.Arm();
  EXPECT_TRUE(bill.Bill().Cash().SaveConsume(false, false, false));
  EXPECT_TRUE(answers.Calls().empty());
  EXPECT_EQ(bill.Bill().cdsConsume->ChangeCount(), 0);
  // Counted by reception, because the line's id is made during the save. Sending the lines a
  // second time after the lost answer would show here as 2.
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T_CONSUME WHERE F_RECEIVEID = 'RZ1'")), 1);
}

// A new bill whose answer the link lost after the server stored it goes on
// as stored: no error, one bill on the server, the window's rows saved.
TEST_F(BillSave, ALostAnswerOfANewBillIsTakenAsStored) {
  bill.Goods({"G1", "30"});
  bill.Reception({"新增"});
  bill.Line({"LL1", "G1"});
  // Names the rule together with the method, so the answer dropped is that of the reception packet
  // itself and other calls of the save come through.
  TAnswerDropper relay(Server().Server().Port(), "TReceiveRule\",\"method\":\"Save\"");
  TWorkstationThrough through(relay, Server().Folder(), Server().Server());
  relay.Arm();
  EXPECT_TRUE(bill.Bill().Cash().SaveReceive(false));
  EXPECT_TRUE(answers.Calls().empty());
  TClientDataSet* receive = bill.Bill().cdsReceive;
  // The id is read from the window after the save and then looked up on the server. Both have to
  // hold the same one, or the window would go on with a bill that does not exist.
  const QString id = Field(receive, "F_ID");
  EXPECT_TRUE(id.startsWith(QStringLiteral("001-"))) << id.toStdString();
  EXPECT_EQ(receive->ChangeCount(), 0);
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVE WHERE F_ID = '%1'").arg(id)), 1);
}

// A save of a changed quantity whose answer the link lost after the server
// stored it goes on as stored; the bill is saved again and checked out.
void BillSave::ALostAnswerOfAChangedQuantityIsTakenAsStored() {
  bill.Goods({"G1", "30"});
  bill.Reception({"RQ1"});
  bill.Line({"LQ1", "G1"});
  ASSERT_TRUE(bill.Bill().Cash().SaveConsume(false, false, false));
  // The line is loaded back from the server so that the change below is an update of a stored row
  // rather than an edit on top of an insert.
  Reopen(bill, Q("RQ1"));
  TClientDataSet* lines = bill.Bill().cdsConsume;
  lines->First();
  SetField(lines, "F_AMOUNT", Currency(3));

  EXPECT_TRUE(SaveWithAnswerLost());
  EXPECT_TRUE(answers.Calls().empty());
  EXPECT_EQ(lines->ChangeCount(), 0);
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T_CONSUME WHERE F_ID = 'LQ1' AND F_AMOUNT = 3")), 1);

  // A second edit on the same rows shows that they were left in a state the server accepts again:
  // 3 was stored under the lost answer, and 4 must now replace it, first in a plain save and then
  // through a checkout.
  SetField(lines, "F_AMOUNT", Currency(4));
  EXPECT_TRUE(bill.Bill().Cash().SaveConsume(false, false, false));
  EXPECT_TRUE(bill.Bill().Cash().SaveConsume(false, true, false));
  EXPECT_TRUE(answers.Calls().empty());
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T_CONSUME WHERE F_RECEIVEID = 'RQ1'")), 1);
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T_CONSUME WHERE F_ID = 'LQ1' AND F_AMOUNT = 4")), 1);
}

// Saves of saved lines changed (a price, a start moment, a technician),
// deleted or returned, whose answer the link lost after the server stored
// them, go on as stored.
TEST_F(BillSave, ALostAnswerOfChangedOrDeletedLinesIsTakenAsStored) {
  // Each change works on the bill standing on its first line and technician.
  struct {
    const char* name;
    std::function<void(TBillSession& bill)> change;
    // The query takes the line's id as %1. The deleted case turns its count round, 1 - 0 = 1 once
    // the row is gone, so that one expectation fits the whole table. The returned case looks for a
    // new line with amount -1 that points back at the original.
    const char* stored;  // counts 1 once the change is stored
  } cases[] = {
      {"price", [](TBillSession& b) { SetField(b.cdsConsume, "F_PRICE", Money("25.5")); },
       "SELECT COUNT(*) FROM T_CONSUME WHERE F_ID = '%1' AND F_PRICE = 25.5"},
      {"start", [](TBillSession& b) { SetField(b.cdsConsume, "F_STARTDATETIME", Variant(At("2024-05-01 11:00:00"))); },
       "SELECT COUNT(*) FROM T_CONSUME WHERE F_ID = '%1' AND F_STARTDATETIME IS NOT NULL"},
      {"technician", [](TBillSession& b) { SetField(b.cdsConsumeWorker, "F_WORKERID", Q("WK2")); },
       "SELECT COUNT(*) FROM T_CONSUMEWORKER WHERE F_CONSUMEID = '%1' AND F_WORKERID = 'WK2'"},
      {"deleted", [](TBillSession& b) { b.cdsConsume->Delete(); },
       "SELECT 1 - COUNT(*) FROM T_CONSUME WHERE F_ID = '%1'"},
      {"returned", [](TBillSession& b) { b.Assist().BackConsume(); },
       "SELECT COUNT(*) FROM T_CONSUME WHERE F_BACKCONSUMEID = '%1' AND F_AMOUNT = -1"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TBillFixture local;
    ShopParameter.IsAllowSetHandBrandNull = ShopParameter.IsAllowSetRoomNull = ShopParameter.IsNullConsumeWorker = true;
    // The three ids are initialised in order and n moves on with the last, so a round uses one
    // number throughout: RC0, LC0 and WC0 in the first.
    const QByteArray reception = QStringLiteral("RC%1").arg(n).toUtf8(), line = QStringLiteral("LC%1").arg(n).toUtf8(),
                     worker = QStringLiteral("WC%1").arg(n++).toUtf8();
    local.Goods({"G1", "30"});
    local.Reception({reception.constData()});
    local.Line({line.constData(), "G1"});
    // A second line that no case touches keeps the bill from becoming empty when the first is
    // deleted. The temporary string lives until the end of the statement, which is long enough for
    // the call.
    local.Line({(line + "-2").constData(), "G1"});
    local.Worker({worker.constData(), line.constData(), "WK1"});
    ASSERT_TRUE(local.Bill().Cash().SaveConsume(false, false, false));
    Reopen(local, QString::fromUtf8(reception));
    TClientDataSet* lines = local.Bill().cdsConsume;
    // The changes in the table work on the current rows, so both datasets are placed before one of
    // them runs. The bill has two lines, so the right one is looked up by id.
    ASSERT_TRUE(lines->Locate(Q("F_ID"), Variant(QString::fromUtf8(line))));
    local.Bill().cdsConsumeWorker->First();
    c.change(local.Bill());

    EXPECT_TRUE(WithAnswerLost("TConsumeRule\",\"method\":\"Save\"",
                               [&] { return local.Bill().Cash().SaveConsume(false, false, false); }));
    EXPECT_TRUE(answers.Calls().empty());
    EXPECT_EQ(lines->ChangeCount(), 0);
    EXPECT_EQ(Count(Q(c.stored).arg(QString::fromUtf8(line))), 1);
  }
}

// A lost answer over a save the server refused stays a failure: nothing is
// stored and the bill saves once it is put right.
TEST_F(BillSave, ALostAnswerOfARefusedSaveIsAFailure) {
  bill.Goods({"G1", "30"});
  bill.Reception({"RR1"});
  bill.Line({"LR1", "G1"});
  bill.Worker({"WR1", "LR1", "WK1"});
  ASSERT_TRUE(bill.Bill().Cash().SaveConsume(false, false, false));
  Reopen(bill, Q("RR1"));
  TClientDataSet* lines = bill.Bill().cdsConsume;
  TClientDataSet* workers = bill.Bill().cdsConsumeWorker;
  lines->First();
  // One packet now carries a good change, the quantity, and a bad one, the missing job title. If
  // the save looked only at whether the connection failed, or only at one table, it could take
  // this for stored.
  SetField(lines, "F_AMOUNT", Currency(2));
  workers->First();
  SetField(workers, "F_HEADSHIPID", Variant::Null());
  answers.Answer(ID::OK);

  EXPECT_FALSE(SaveWithAnswerLost());
  ASSERT_EQ(answers.Calls().size(), 1u);
  EXPECT_TRUE(answers.Last().text.startsWith(Q("保存消费信息时有错误产生，请检查！"))) << answers.Last().text.toStdString();
  // The quantity is still 1 on the server, so the good half of the packet was rolled back along
  // with the bad one.
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T_CONSUME WHERE F_ID = 'LR1' AND F_AMOUNT = 1")), 1);
  EXPECT_GT(lines->ChangeCount(), 0);

  SetField(workers, "F_HEADSHIPID", Q("H1"));
  EXPECT_TRUE(bill.Bill().Cash().SaveConsume(false, false, false));
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T_CONSUME WHERE F_ID = 'LR1' AND F_AMOUNT = 2")), 1);
}

// A tea bill whose answer the link lost after the server stored it goes on
// as stored: no error, the tea bill closed.
TEST_F(BillSave, ALostAnswerOfATeaBillIsTakenAsStored) {
  ShopParameter.IsUseTeaBill = true;
  bill.Goods({"G1", "30"});
  bill.Reception({"RT2"});
  bill.Line({"LT2", "G1"});
  TClientDataSet* tea = bill.Bill().cdsTeaBill;
  bill.Row(tea, {{"F_ID", "TB-RT2"}, {"F_RECEIVEID", "RT2"}});

  // The tea bill has a method of its own, so the line save before it gets its answer as usual and
  // just the tea bill's is lost.
  EXPECT_TRUE(WithAnswerLost("\"method\":\"SaveConsumeAndTeaBillData\"",
                             [&] { return bill.Bill().Cash().SaveConsume(false, false, false); }));
  EXPECT_TRUE(answers.Calls().empty());
  EXPECT_FALSE(tea->Active());
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T_TEABILL WHERE F_ID = 'TB-RT2' AND F_RECEIVEID = 'RT2'")), 1);
}

// With the data upload on, a reception save writes the records of the
// reception itself: the opening under the new id, then a group change.
TEST_F(BillSave, TheUploadLogOfAReceptionSaveNamesTheBill) {
  // The comparison below expects exactly two records, so whatever earlier tests logged has to go
  // first.
  Sql(QStringLiteral("DELETE FROM T_DATAUPLOADLOG"));
  bill.Reception({"新增"});
  SystemParameter.IsDataUpLoad = true;
  const bool opened = bill.Bill().Cash().SaveReceive(false);
  // Read between the two saves: the opening record has to carry the real id, not the 新增 the
  // reception was entered with.
  const QString id = Field(bill.Bill().cdsReceive, "F_ID");
  SetField(bill.Bill().cdsReceive, "F_JOINID", Q("J2"));
  const bool grouped = bill.Bill().Cash().SaveReceive(false);
  SystemParameter.IsDataUpLoad = false;
  ASSERT_TRUE(opened && grouped);
  // rowid is SQLite's own insertion order, which puts the opening before the group change.
  QSqlQuery q = Server().Server().Database().Prepare(
      QStringLiteral("SELECT F_TABLENAME || '|' || F_KEYID || '|' || F_OPERATION FROM T_DATAUPLOADLOG ORDER BY rowid"));
  TDatabase::Exec(q);
  QStringList records;
  while (q.next()) records << q.value(0).toString();
  EXPECT_EQ(records, (QStringList{Q("T_RECEIVE|") + id + Q("|开单"), Q("T_RECEIVE|") + id + Q("|组团体")}));
  // The reception had no group before, so the place to the left of the arrow stays empty.
  EXPECT_EQ(Text(QStringLiteral("SELECT F_REMARK FROM T_DATAUPLOADLOG WHERE F_OPERATION = '组团体'")), Q("【团体： → J2】"));
}

// In consumption-card mode a new hand-tag bill and its lines take the card
// bound to the tag; a tag without a card refuses the save.
TEST_F(BillSave, ANewHandTagBillTakesItsConsumptionCard) {
  // Tag HBE1 is bound to card EC-1, whose unique code is U0001234567; HBE2 is bound to none and
  // serves the refusal at the end.
  Sql(QStringLiteral(
      "INSERT INTO T_HANDBRAND (F_ID, F_SHOWID, F_SHOPID, F_BindExpenseCardID) VALUES ('HBE1', 'E1', '001', 'EC-1'), "
      "('HBE2', 'E2', '001', NULL);"
      "INSERT INTO T_ExpenseCard (F_ID, F_CARDID, F_UniqueCode, F_SHOPID) VALUES ('XC1', 'EC-1', 'U0001234567', '001')"));
  ShopParameter.IsUseRURMode = true;
  TClientDataSet* receive = bill.Bill().cdsReceive;
  TClientDataSet* lines = bill.Bill().cdsConsume;
  // The bill's layout with the card columns the server's rows carry.
  const auto widen = [](TClientDataSet* ds, std::initializer_list<const char*> fields) {
    // Field definitions are changed while the dataset is closed, and names already present are
    // skipped. Creating it again leaves it empty, so rows have to be added afterwards.
    ds->Close();
    for (const char* f : fields)
      if (ds->FieldDefs().IndexOf(Q(f)) < 0) ds->FieldDefs().Add(Q(f), ftWideString, 50);
    ds->CreateDataSet();
  };
  widen(receive, {"F_JOINID", "F_ExpenseCardID", "F_ExpenseCardCode"});
  widen(lines, {"F_ExpenseCardID", "F_ExpenseCardCode"});
  widen(CdsDSSM->cdsRoom(), {"F_ROOMAREANAME"});
  bill.Row(receive, {{"F_ID", "新增"}, {"F_SHOPID", "001"}, {"F_HANDBRANDID", "HBE1"}});
  bill.Row(lines, {{"F_ID", "LE1"}, {"F_RECEIVEID", "新增"}, {"F_GOODSID", "G1"}});

  ASSERT_TRUE(bill.Bill().Cash().SaveReceive(false));
  // The stored bill takes the tag, the card id, the card's whole unique code and, as its group,
  // the code's last six characters: U0001234567 gives 234567.
  const QString id = Field(receive, "F_ID");
  EXPECT_EQ(Text(QStringLiteral("SELECT F_HANDBRANDID || '/' || F_ExpenseCardID || '/' || F_ExpenseCardCode || '/' || "
                                "F_JOINID FROM T_RECEIVE WHERE F_ID = '%1'")
                     .arg(id)),
            Q("HBE1/EC-1/U0001234567/234567"));
  lines->First();
  EXPECT_EQ(Field(lines, "F_RECEIVEID") + u'/' + Field(lines, "F_ExpenseCardID"), id + Q("/EC-1"));

  // Called with no names, it just empties the reception dataset for the second bill.
  widen(receive, {});
  bill.Row(receive, {{"F_ID", "新增"}, {"F_SHOPID", "001"}, {"F_HANDBRANDID", "HBE2"}});
  answers.Answer(ID::OK);
  EXPECT_FALSE(bill.Bill().Cash().SaveReceive(false));
  EXPECT_EQ(answers.Last().text, Q("不能绑定无效的卡!"));
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVE WHERE F_HANDBRANDID = 'HBE2'")), 0);
}

// Three lines of P2 at 2 persons each give 6; NP has no head count and adds nothing. Method 0
// takes those 6, while method 1 leaves out the line whose technician has an added clock, 6 - 2 =
// 4. The male count is then kept between 0 and the total: 9 becomes 6, 1 stays, -2 becomes 0.
TEST_F(BillSave, HeadCountsComeFromTheLines) {
  struct {
    int method, male;
    int total, maleAfter;
  } cases[] = {{0, 9, 6, 6}, {1, 1, 4, 1}, {0, -2, 6, 0}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(n);
    TBillFixture local;
    ShopParameter.IsAllowSetHandBrandNull = ShopParameter.IsAllowSetRoomNull = ShopParameter.IsNullConsumeWorker = true;
    ShopParameter.AutoUpdateTotalAmount = true;
    ShopParameter.UpdateTotalAmountMethod = c.method;
    TClientDataSet* goods = CdsDSSM->cdsVGoods();
    // The head count column has to exist before goods are added, because creating the dataset
    // again drops its rows.
    goods->Close();
    goods->FieldDefs().Add(Q("F_HUMANAMOUNT"), ftInteger);
    goods->CreateDataSet();
    local.Goods({"P2", "30"});
    // Falls on P2, the row just added. After NP had been added the cursor would stand there
    // instead.
    SetField(goods, "F_HUMANAMOUNT", 2);
    local.Goods({"NP", "5"});
    const QByteArray r = QStringLiteral("RH%1").arg(n).toUtf8();
    local.Reception({r.constData()});
    SetField(local.Bill().cdsReceive, "F_MALEAMOUNT", c.male);
    // Holds the text of the ids for as long as the round runs, since the specifications point into
    // it. The list may grow in between: the moved byte arrays keep their characters where they
    // are.
    QList<QByteArray> keep;
    for (int i = 0; i < 3; ++i) {
      keep << QStringLiteral("LH%1-%2").arg(n).arg(i).toUtf8();
      local.Line({keep.back().constData(), "P2"});
    }
    keep << QStringLiteral("LH%1-x").arg(n).toUtf8();
    local.Line({keep.back().constData(), "NP"});
    keep << QStringLiteral("WH%1").arg(n).toUtf8();
    // keep[2] is the third P2 line, so the added clock takes a line with a head count out of
    // method 1, not the one of NP.
    TWorkerSpec added{keep.back().constData(), keep[2].constData(), "WK1"};
    added.IsAddClock = 1;
    local.Worker(added);
    ++n;

    ASSERT_TRUE(local.Bill().Cash().SaveReceive(false));
    TClientDataSet* receive = local.Bill().cdsReceive;
    EXPECT_EQ(receive->FieldByName(Q("F_AMOUNT"))->AsInteger(), c.total);
    EXPECT_EQ(receive->FieldByName(Q("F_MALEAMOUNT"))->AsInteger(), c.maleAfter);
  }
}

TEST_F(BillSave, ReceptionRefusalsSaveNothing) {
  // Each case forbids one of the two empty fields and allows the other. The reception RX1 has
  // neither tag nor room, so the text shown tells which check spoke.
  struct {
    bool tagNull, roomNull;
    const char* text;
  } cases[] = {{false, true, "手牌不允许设置为空,请检查!"}, {true, false, "房号不允许设置为空,请检查!"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TBillFixture local;
    ShopParameter.IsNullConsumeWorker = true;
    ShopParameter.IsAllowSetHandBrandNull = c.tagNull;
    ShopParameter.IsAllowSetRoomNull = c.roomNull;
    local.Reception({"RX1"});
    answers.Answer(ID::OK);
    EXPECT_FALSE(local.Bill().Cash().SaveReceive(false));
    EXPECT_EQ(answers.Last().text, Q(c.text));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVE WHERE F_ID = 'RX1'")), 0);
  }
}

TEST_F(BillSave, AReceptionTheServerRefusesKeepsItsChanges) {
  // RB0 is an open bill that already holds tag HB9. It is known to the database and not to the
  // window, so the refusal of RB1 comes back from the server.
  Sql(QStringLiteral("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_HANDBRANDID) VALUES ('RB0', '001', 'HB9')"));
  bill.Reception({"RB1", "", "HB9"});
  answers.Answer(ID::OK);
  EXPECT_FALSE(bill.Bill().Cash().SaveReceive(true));
  EXPECT_TRUE(answers.Last().text.startsWith(Q("保存接待信息时有错误产生，请检查！"))) << answers.Last().text.toStdString();
  EXPECT_EQ(answers.Last().flags & MB::ICONMASK, MB::ICONERROR);
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVE WHERE F_ID = 'RB1'")), 0);
  EXPECT_GT(bill.Bill().cdsReceive->ChangeCount(), 0);
}

// Each reservation stays on its own reception; reservation changes are
// saved also when the receptions have none.
TEST_F(BillSave, ReservationsStayOnTheirReceptions) {
  Sql(QStringLiteral("INSERT INTO T_RECEIVE (F_ID, F_SHOPID) VALUES ('RD1', '001')"));
  TClientDataSet* destine = bill.Bill().cdsDestine;
  destine->Close();
  destine->FieldDefs().Clear();
  for (const char* f : {"F_ID", "F_SHOPID", "F_RECEIVEID", "F_NAME"}) destine->FieldDefs().Add(Q(f), ftWideString, 50);
  destine->CreateDataSet();
  bill.Reception({"RD1"});
  // Turns RD1, which is already in the database, into an unchanged row. The save then has one
  // reception to insert, the new one added next.
  bill.Bill().cdsReceive->MergeChangeLog();
  bill.Reception({"新增"});
  bill.Row(destine, {{"F_ID", "DS1"}, {"F_SHOPID", "001"}, {"F_RECEIVEID", "RD1"}});
  // DS2 refers to the new reception by its placeholder and must follow it to the real id, while
  // DS1 must not be swept along and stays on RD1.
  bill.Row(destine, {{"F_ID", "DS2"}, {"F_SHOPID", "001"}, {"F_RECEIVEID", "新增"}});

  ASSERT_TRUE(bill.Bill().Cash().SaveReceive(false));
  QString fresh;
  // The new id cannot be known beforehand, so it is found as the one that is not RD1.
  for (bill.Bill().cdsReceive->First(); !bill.Bill().cdsReceive->Eof(); bill.Bill().cdsReceive->Next())
    if (Field(bill.Bill().cdsReceive, "F_ID") != Q("RD1")) fresh = Field(bill.Bill().cdsReceive, "F_ID");
  ASSERT_TRUE(fresh.startsWith(QStringLiteral("001-"))) << fresh.toStdString();
  EXPECT_EQ(Text(QStringLiteral("SELECT F_RECEIVEID FROM T_DESTINE WHERE F_ID = 'DS1'")), Q("RD1"));
  EXPECT_EQ(Text(QStringLiteral("SELECT F_RECEIVEID FROM T_DESTINE WHERE F_ID = 'DS2'")), fresh);
  EXPECT_EQ(destine->ChangeCount(), 0);

  // no reception to save, a reservation changed
  bill.Bill().cdsReceive->Close();
  destine->First();
  SetField(destine, "F_NAME", Q("王先生"));
  // The reception dataset is closed here, which must not make the save stop before it reaches the
  // reservations.
  ASSERT_TRUE(bill.Bill().Cash().SaveReceive(false));
  EXPECT_EQ(Text(QStringLiteral("SELECT F_NAME FROM T_DESTINE WHERE F_ID = 'DS1'")), Q("王先生"));
}

// ---- Server methods around the saves ---------------------------------------------

void BillSave::PriorCheckoutsBecomeCheckoutsAllOrNothing() {
  // RP1 and RP2 are prior checkouts with checkout ids waiting, RP3 is an ordinary open bill.
  Sql(QStringLiteral(
      "INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ISPRIORCHECKOUT, F_PRIORCHECKOUTID) VALUES ('RP1', '001', 1, 'CP1');"
      "INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ISPRIORCHECKOUT, F_PRIORCHECKOUTID) VALUES ('RP2', '001', 1, 'CP2');"
      "INSERT INTO T_RECEIVE (F_ID, F_SHOPID) VALUES ('RP3', '001')"));
  TReceiveRuleClient bills;
  // Starts at a value that differs from both results expected below, so an untouched output is
  // noticed.
  int errors = -1;
  // an open bill that is no prior checkout refuses the whole call
  EXPECT_FALSE(bills.UpdatePriorReceive(Q("001"), Q("'RP1','RP3'"), Variant::Null(), errors));
  EXPECT_EQ(errors, 1);
  // RP1 would qualify on its own. That it still has no checkout id shows that the refusal over RP3
  // covers the whole list.
  EXPECT_EQ(Text(QStringLiteral("SELECT COALESCE(F_CHECKOUTID, '') FROM T_RECEIVE WHERE F_ID = 'RP1'")), QString());
  // a line added after the prior checkout was not paid by it: the bill waits
  // for the cashier's conversion, which moves the line to a bill of its own
  Sql(QStringLiteral("INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_ISPRIOR, F_GATHERINGSUM) VALUES "
                     "('RP1-L', 'RP1', 'G', 1, 50), ('RP2-L', 'RP2', 'G', 0, 30), ('RP2-F', 'RP2', 'G', 0, 0)"));
  // RP2-L is what holds RP2 back: it is not marked as prior and has 30 to be paid. RP2-F is not
  // marked either but its sum is 0, and it does not stand in the way later, when the call goes
  // through with it still on the bill.
  EXPECT_FALSE(bills.UpdatePriorReceive(Q("001"), Q("'RP1','RP2'"), Variant::Null(), errors));
  EXPECT_EQ(Text(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVE WHERE F_ID IN ('RP1', 'RP2') AND F_CHECKOUTID IS NOT NULL")),
            Q("0"));
  // The list of bills ready for conversion has to follow the same rule, so it offers RP1 and
  // leaves RP2 out for now.
  TClientDataSet waiting;
  waiting.SetData(bills.GetPriorCheckoutData(Q("001")));
  EXPECT_TRUE(waiting.Locate(Q("F_ID"), Variant(Q("RP1"))));
  EXPECT_FALSE(waiting.Locate(Q("F_ID"), Variant(Q("RP2"))));
  Sql(QStringLiteral("UPDATE T_CONSUME SET F_RECEIVEID = 'RP3' WHERE F_ID = 'RP2-L'"));
  EXPECT_TRUE(bills.UpdatePriorReceive(Q("001"), Q("'RP1','RP2'"), Variant::Null(), errors));
  EXPECT_EQ(errors, 0);
  // The checkout id is the one that was waiting in F_PRIORCHECKOUTID.
  EXPECT_EQ(Text(QStringLiteral("SELECT F_CHECKOUTID FROM T_RECEIVE WHERE F_ID = 'RP2'")), Q("CP2"));
  // a repeated call after a lost answer is done
  EXPECT_TRUE(bills.UpdatePriorReceive(Q("001"), Q("'RP1'"), Variant::Null(), errors));
  // Each underscore in the pattern stands for one character, so it fits RP1-L, RP2-L and RP2-F.
  Sql(QStringLiteral("DELETE FROM T_CONSUME WHERE F_ID LIKE 'RP_-_'"));
}

TEST_F(BillSave, ChecksAroundTheSaves) {
  Sql(QStringLiteral(
      "INSERT INTO T_CHECKOUT (F_ID, F_SHOPID, F_HANDWORKID) VALUES ('CH1', '001', 'HW-7');"
      "INSERT INTO T_RECEIVE (F_ID, F_SHOPID) VALUES ('RV1', '001');"
      "INSERT INTO T_TICKET (F_ID, F_SNID, F_TYPE, F_RECEIVEID) VALUES ('TK1', 'SN1', 'T', 'RV1');"
      "INSERT INTO T_TICKET (F_ID, F_TYPE) VALUES ('TK2', 'T')"));
  TCheckOutRuleClient checkouts;
  // True means the number is still free: HW-7 is on a checkout already, HW-8 is not.
  EXPECT_FALSE(checkouts.CheckHandWorkId(Q("HW-7")));
  EXPECT_TRUE(checkouts.CheckHandWorkId(Q("HW-8")));
  TTicketRuleClient tickets;
  // Here true means that a ticket with this number exists. The value passed is the F_SNID, in
  // spite of the method's name.
  EXPECT_TRUE(tickets.CheckIDByID(Q("SN1")));
  EXPECT_FALSE(tickets.CheckIDByID(Q("SN-unknown")));
  // Takes the ticket's F_ID, not its F_SNID, and is true while the ticket is on no bill.
  EXPECT_FALSE(tickets.CheckReceiveIDBySNID(Q("TK1")));  // on an open bill
  EXPECT_TRUE(tickets.CheckReceiveIDBySNID(Q("TK2")));
  // an id list reaches the database as bound values only
  TReceiveRuleClient bills;
  TClientDataSet found;
  // The doubled quote belongs to the second entry, which is therefore one odd id that matches no
  // bill. Just RV1 may come back.
  found.SetData(bills.GetByIDs(Q("'RV1','x'') OR 1=1 --'")));
  EXPECT_EQ(Ids(&found), QStringList{Q("RV1")});
}

// Today's birthdays of the shop's members, by the calendar or the lunar
// birthday, read once for the checkout's notice; a window may run over the
// new year.
TEST_F(BillSave, TheBirthdayNoticeReadsTheShopsBirthdays) {
  // The rows are laid around 1 May 2024: BD1 was born on that calendar day, BD2 in July but on its
  // lunar day. BD3 belongs to another shop, BD4 was born at the end of December and BD5 has no
  // date.
  const TLunarDate lunar = LunarDateOf(QDate(2024, 5, 1));
  // Month and day are padded to two digits, so that month 3 is written 03 as in the stored dates.
  const QString lunarBorn = QStringLiteral("1999-%1-%2 00:00:00.000").arg(lunar.Month, 2, 10, QLatin1Char('0')).arg(lunar.Day, 2, 10, QLatin1Char('0'));
  Sql(QStringLiteral("DELETE FROM T_CLIENT WHERE F_ID LIKE 'BD%';"
                     "INSERT INTO T_CLIENT (F_ID, F_NAME, F_SHOPID, F_BORNDATE, F_LUNARYBORNDATE) VALUES "
                     "('BD1', '李红', '001', '1990-05-01 00:00:00.000', NULL), "
                     "('BD2', '王芳', '001', '1985-07-09 00:00:00.000', '%1'), "
                     "('BD3', '赵六', '002', '1990-05-01 00:00:00.000', NULL), "
                     "('BD4', '孙七', '001', '1990-12-30 00:00:00.000', NULL), "
                     "('BD5', '周八', '001', NULL, NULL)")
          .arg(lunarBorn));
  QString message;
  // For a member whose birthday it is, the text names that member alone.
  EXPECT_TRUE(TCashAssistBehavior::CheckClientISBirthday(Q("BD2"), message));
  EXPECT_EQ(message, Q("恭祝贵宾王芳生日快乐。"));
  EXPECT_EQ(Ids(CdsDSSM->cdsClientBirthday()), (QStringList{Q("BD1"), Q("BD2")}));
  // BD4 has no birthday today, so the result is false, yet the text is filled: it then names the
  // members who do have one.
  EXPECT_FALSE(TCashAssistBehavior::CheckClientISBirthday(Q("BD4"), message));
  EXPECT_EQ(message, Q("恭祝贵宾李红,王芳生日快乐。"));
  TClientDataSet list;
  // Start and end are month and day. The end 0105 is smaller than the start 1225, so the window
  // wraps round the year, and BD4 with 12-30 falls into it.
  list.SetData(TClientRuleClient().GetVBirthDayAwoke(Q("1225"), Q("0105"), QString(), QString(), QString()));
  EXPECT_EQ(Ids(&list), QStringList{Q("BD4")});
}

void BillSave::RoomTakesAndReservationStates() {
  Sql(QStringLiteral("INSERT INTO T_ROOM (F_ID, F_SHOPID, F_ISTAKE) VALUES ('TKR1', '001', 1);"
                     "INSERT INTO T_DESTINE (F_ID, F_SHOPID, F_STATE, F_RECEIVEID) VALUES ('DT1', '001', '完成', 'RX');"
                     "INSERT INTO T_DESTINE (F_ID, F_SHOPID, F_STATE) VALUES ('DT2', '001', '正常')"));
  TRoomRuleClient rooms;
  EXPECT_TRUE(rooms.UpdateTakeByID(Q("'TKR1'"), QString(), true));
  EXPECT_EQ(Count(QStringLiteral("SELECT F_ISTAKE FROM T_ROOM WHERE F_ID = 'TKR1'")), 0);
  // With neither a room nor the second argument given there is nothing to update, and that counts
  // as a failure rather than an empty success.
  EXPECT_FALSE(rooms.UpdateTakeByID(QString(), QString(), true));
  TDestineRuleClient reservations;
  struct {
    const char *id, *state;
    bool ok;
    const char* stateAfter;
  } cases[] = {{"DT1", "正常", true, "正常"}, {"DT2", "取消", true, "取消"}, {"DT2", "完成", false, "取消"}, {"DX", "正常", false, "<none>"}};
  for (const auto& c : cases) {
    QString message;
    EXPECT_EQ(reservations.UpdateState(Q(c.id), Q(c.state), message), c.ok) << c.id << c.state;
    // A message comes with a refusal and with nothing else.
    EXPECT_EQ(message.isEmpty(), c.ok);
    EXPECT_EQ(Text(QStringLiteral("SELECT F_STATE FROM T_DESTINE WHERE F_ID = '%1'").arg(Q(c.id))), Q(c.stateAfter));
  }
  // Going back to 正常 also takes the reservation off its reception. COALESCE makes the NULL visible
  // as a dash, so it cannot be mistaken for an empty id.
  EXPECT_EQ(Text(QStringLiteral("SELECT COALESCE(F_RECEIVEID, '-') FROM T_DESTINE WHERE F_ID = 'DT1'")), Q("-"));
}

void BillSave::ARoomGoesOnTheCleaningListOnce() {
  TDepurateRuleClient cleaning;
  // 0 is the result of success. The second call for the same room takes over the existing entry:
  // the count stays at 1 and the workers become A3 instead of A1,A2.
  EXPECT_EQ(cleaning.AddRoom(Q("RM1"), Q("001"), Q("DP1"), Q("A1,A2")), 0);
  EXPECT_EQ(cleaning.AddRoom(Q("RM1"), Q("001"), Q("DP2"), Q("A3")), 0);
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T_DEPURATE WHERE F_ROOMID = 'RM1'")), 1);
  EXPECT_EQ(Text(QStringLiteral("SELECT F_WORKERIDS FROM T_DEPURATE WHERE F_ROOMID = 'RM1'")), Q("A3"));
  // Without a room id nothing can be listed, and the result is 1.
  EXPECT_EQ(cleaning.AddRoom(QString(), Q("001"), Q("DP3"), Q("A1")), 1);
}

// Each shared body needs one entry for each database; a body without them compiles but never runs.
// Inside a TEST_F the call reaches the fixture's member of the same name.
TEST_F(BillSave, NewLinesAndTechniciansAreStoredUnderRealIds) { NewLinesAndTechniciansAreStoredUnderRealIds(); }
TEST_F(BillSaveOnPostgres, NewLinesAndTechniciansAreStoredUnderRealIds) { NewLinesAndTechniciansAreStoredUnderRealIds(); }
TEST_F(BillSave, AFailedSaveStoresNothingAndTheBillCanBeSavedAgain) { AFailedSaveStoresNothingAndTheBillCanBeSavedAgain(); }
TEST_F(BillSaveOnPostgres, AFailedSaveStoresNothingAndTheBillCanBeSavedAgain) { AFailedSaveStoresNothingAndTheBillCanBeSavedAgain(); }
TEST_F(BillSave, ANewReceptionTakesARealIdWithItsLines) { ANewReceptionTakesARealIdWithItsLines(); }
TEST_F(BillSaveOnPostgres, ANewReceptionTakesARealIdWithItsLines) { ANewReceptionTakesARealIdWithItsLines(); }
TEST_F(BillSave, PriorCheckoutsBecomeCheckoutsAllOrNothing) { PriorCheckoutsBecomeCheckoutsAllOrNothing(); }
TEST_F(BillSaveOnPostgres, PriorCheckoutsBecomeCheckoutsAllOrNothing) { PriorCheckoutsBecomeCheckoutsAllOrNothing(); }
TEST_F(BillSave, RoomTakesAndReservationStates) { RoomTakesAndReservationStates(); }
TEST_F(BillSaveOnPostgres, RoomTakesAndReservationStates) { RoomTakesAndReservationStates(); }
TEST_F(BillSave, ARoomGoesOnTheCleaningListOnce) { ARoomGoesOnTheCleaningListOnce(); }
TEST_F(BillSaveOnPostgres, ARoomGoesOnTheCleaningListOnce) { ARoomGoesOnTheCleaningListOnce(); }
TEST_F(BillSave, ALostAnswerOfAChangedQuantityIsTakenAsStored) { ALostAnswerOfAChangedQuantityIsTakenAsStored(); }
TEST_F(BillSaveOnPostgres, ALostAnswerOfAChangedQuantityIsTakenAsStored) { ALostAnswerOfAChangedQuantityIsTakenAsStored(); }

}  // namespace

namespace {

// Does the same walk as the fixture's Ids, which is protected there and out of reach for a plain
// TEST.
QStringList IdsOf(TClientDataSet* ds) {
  QStringList ids;
  for (ds->First(); !ds->Eof(); ds->Next()) ids << ds->FieldByName(QStringLiteral("F_ID"))->AsString();
  return ids;
}

// The saved tickets follow the bill's edited ones: a new one is added, a
// removed package ticket is released, a removed plain one goes.
TEST(TicketSync, EditedTicketsBecomeTheSavedOnes) {
  TBillFixture bill;
  TClientDataSet* clone = bill.Bill().cdsTicketClone;
  clone->Close();
  // The layout is built anew so that the dataset has the columns the synchronisation reads and
  // writes, whatever it held before.
  clone->FieldDefs().Clear();
  for (const char* f : {"F_ID", "F_ConsumeID", "F_RECEIVEID", "F_TYPE", "F_SNID", "F_PackageTicketIssuingID"})
    clone->FieldDefs().Add(Q(f), ftWideString, 50);
  for (const char* f : {"F_MONEY", "F_OLDMONEY"}) clone->FieldDefs().Add(Q(f), ftCurrency);
  for (const char* f : {"F_STATE", "F_GivingCount"}) clone->FieldDefs().Add(Q(f), ftInteger);
  clone->CreateDataSet();
  // PK1 carries a package issuing id, which sets it apart from the plain PL1. Its current value is
  // 5 and its original value 20.
  bill.Row(clone, {{"F_ID", "PK1"}, {"F_ConsumeID", "L1"}, {"F_RECEIVEID", "R1"}, {"F_PackageTicketIssuingID", "IS1"},
                   {"F_STATE", 1}, {"F_MONEY", Money("5")}, {"F_OLDMONEY", Money("20")}});
  bill.Row(clone, {{"F_ID", "PL1"}, {"F_ConsumeID", "L1"}, {"F_STATE", 1}});
  bill.Row(clone, {{"F_ID", "KEEP"}, {"F_ConsumeID", "L1"}, {"F_MONEY", Money("3")}});
  // Makes the three rows the saved state, from which the edited list is then compared.
  clone->MergeChangeLog();
  // KEEP and NEW1 are the whole edited list. PK1 and PL1 count as removed simply because they are
  // missing from it.
  bill.Ticket({"KEEP", 0, "L1", "R1", "0", "8"});
  bill.Ticket({"NEW1", 0, "L2"});

  bill.Bill().Cash().SyncTicketEditToClone();

  // PK1 stays although it was removed from the bill, PL1 is gone and NEW1 comes at the end.
  EXPECT_EQ(IdsOf(clone), (QStringList{Q("PK1"), Q("KEEP"), Q("NEW1")}));
  ASSERT_TRUE(clone->Locate(Q("F_ID"), Variant(Q("PK1"))));
  // Releasing a package ticket undoes its use: the state goes from 1 to 0, the value returns from
  // 5 to the original 20, and the links to line and reception are emptied so that it can be used
  // again.
  EXPECT_EQ(clone->FieldByName(Q("F_STATE"))->AsInteger(), 0);
  EXPECT_EQ(clone->FieldByName(Q("F_MONEY"))->AsCurrency(), Money("20"));
  EXPECT_TRUE(clone->FieldByName(Q("F_ConsumeID"))->IsNull());
  EXPECT_TRUE(clone->FieldByName(Q("F_RECEIVEID"))->IsNull());
  ASSERT_TRUE(clone->Locate(Q("F_ID"), Variant(Q("KEEP"))));
  // A ticket in both lists is updated rather than added twice: KEEP had no original value before
  // and takes the 8 from the edited row.
  EXPECT_EQ(clone->FieldByName(Q("F_OLDMONEY"))->AsCurrency(), Money("8"));
  ASSERT_TRUE(clone->Locate(Q("F_ID"), Variant(Q("NEW1"))));
  EXPECT_EQ(clone->FieldByName(Q("F_ConsumeID"))->AsString(), Q("L2"));
}

}  // namespace
