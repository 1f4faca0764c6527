// The readable change log of bill saves: the records each change of a
// reception, line, technician row or checkout writes, as the server keeps
// them, and background job 1001 on copies of its own.
// Every road runs on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSqlQuery>
#include <functional>

#include "appserver/database.h"
#include "checkout/checkout_module.h"
#include "checkout/wexo_log_analysis.h"
#include "foundation/app_info.h"
#include "foundation/module_registry.h"
#include "foundation/system_parameter.h"
#include "foundation/shared/wexo_background_worker.h"
#include "platform/client_data_set.h"
#include "proxies/members/save_all_packet.h"
#include "serverlink/cds_dssm.h"
#include "tests/checkout/bill_fixture.h"
#include "tests/checkout/checkout_server_suite.h"
#include "tests/support/proxy_fixture.h"
#include "tests/support/table_fill.h"

namespace {


// The bill as it was saved: one reception with two lines, one technician.
struct TSavedBill {
  // The initialisers create the three datasets before the constructor body fills them. Their rows
  // point at one another: W1 names L1, L1 and L2 name R1, so the records can find room, tag and
  // goods from whichever table changed.
  TClientDataSet Receive{Q("cdsReceive")}, Consume{Q("cdsConsume")}, Worker{Q("cdsConsumeWorker")};
  TSavedBill() {
    // Filled rows count as unchanged, so a case's delta holds just what the case does afterwards.
    // R1 already carries F_ContinuousId R0 while F_IsContinuous is 0; the case for a continued
    // bill therefore has to flip the flag alone to get a record that names R0.
    FillTable(&Receive,
              {{"F_ID", ftWideString}, {"F_ROOMID", ftWideString}, {"F_HANDBRANDID", ftWideString},
               {"F_DATETIME", ftDateTime}, {"F_JOINID", ftWideString}, {"F_CHECKOUTID", ftWideString},
               {"F_PRIORCHECKOUTID", ftWideString}, {"F_IsContinuous", ftWideString}, {"F_ContinuousId", ftWideString},
               {"F_REMARK", ftWideString}, {"F_AMOUNT", ftInteger}},
              {{"R1", "R101", "H1", At("2024-05-01 10:00:00"), "", "", "", "0", "R0", "", 1}});
    // L1 has no start time and names technician 8 in F_WORKERDEDUCT; L2 started at 10:30 and names
    // nobody. The two delete cases rest on that difference. The sums 30 and 25 make the 55 that
    // the record of the deleted reception shows.
    FillTable(&Consume,
              {{"F_ID", ftWideString}, {"F_RECEIVEID", ftWideString}, {"F_GOODSID", ftWideString},
               {"F_PRICE", ftCurrency}, {"F_AMOUNT", ftCurrency}, {"F_GATHERINGSUM", ftCurrency},
               {"F_STARTDATETIME", ftDateTime}, {"F_ENDDATETIME", ftDateTime}, {"F_ISPRIOR", ftInteger},
               {"F_WORKERDEDUCT", ftWideString}, {"F_REMARK", ftWideString}},
              {{"L1", "R1", "G1", Money("30"), Money("1"), Money("30"), Variant::Null(), Variant::Null(), 0, "8", ""},
               {"L2", "R1", "G2", Money("25"), Money("1"), Money("25"), At("2024-05-01 10:30:00"), Variant::Null(), 0, "",
                ""}});
    // F_WORKERID holds the archive id A8, not the number 8 the records print; the technician list
    // filled in SetUp translates it.
    FillTable(&Worker,
              {{"F_ID", ftWideString}, {"F_CONSUMEID", ftWideString}, {"F_WORKERID", ftWideString},
               {"F_ISNAMED", ftInteger}, {"F_ISADDCLOCK", ftInteger}, {"F_DEDUCT", ftCurrency},
               {"F_SelClock", ftInteger}, {"F_RECEIVEID", ftWideString}},
              {{"W1", "L1", "A8", 0, 0, Money("10"), 0, "R1"}});
  }
  // A name other than the first two gives the technician table, so a case on a further table needs
  // a branch of its own here.
  TClientDataSet* Table(const QString& name) {
    if (name == u"T_RECEIVE") return &Receive;
    if (name == u"T_CONSUME") return &Consume;
    return &Worker;
  }
};

// Changes just the listed columns of the row with this F_ID, so the delta shows those and no
// others. A missing key is a fatal failure, but it ends this helper alone and the calling test
// runs on.
void Edit(TClientDataSet& ds, const char* key, const std::vector<std::pair<const char*, Variant>>& values) {
  ASSERT_TRUE(ds.Locate(Q("F_ID"), Variant(Q(key))));
  ds.Edit();
  for (const auto& [name, value] : values) ds.FieldByName(Q(name))->SetAsVariant(value);
  ds.Post();
}
// Columns not listed stay null in the new row, which some cases use: an entered technician row
// without F_ISNAMED is later logged as taken in turn.
void Add(TClientDataSet& ds, const std::vector<std::pair<const char*, Variant>>& values) {
  ds.Append();
  for (const auto& [name, value] : values) ds.FieldByName(Q(name))->SetAsVariant(value);
  ds.Post();
}
// The row has to be located first because Delete works on the current one; a missing key stops
// here instead of deleting whichever row the cursor is on.
void Remove(TClientDataSet& ds, const char* key) {
  ASSERT_TRUE(ds.Locate(Q("F_ID"), Variant(Q(key))));
  ds.Delete();
}

// Holds the lookup lists and helpers of the change log cases. The case bodies are protected
// members rather than TEST_F bodies, so that this class and its PostgreSQL variant, which derives
// from it, can run the same code.
class ChangeLog : public TCheckoutServerSuite {
 protected:
  void SetUp() override {
    // The server's database outlives a case, so records left by an earlier one would show up in
    // the lists compared here.
    Sql(Q("DELETE FROM T_DATAUPLOADLOG"));
    LoginUserName = Q("admin");
    TCdsDSSM& m = bill.Module();
    // Records print what these lists show and not the ids: goods G1 becomes S1-足浴, room R101
    // becomes 305 and tag H1 becomes A08. An id left out on purpose, such as G9 or H9, tests what
    // is printed when the lookup finds nothing.
    bill.Row(m.cdsVGoods(), {{"F_ID", "G1"}, {"F_Name", Q("足浴")}, {"F_ShowID", "S1"}});
    bill.Row(m.cdsVGoods(), {{"F_ID", "G2"}, {"F_Name", Q("按摩")}, {"F_ShowID", "S2"}});
    bill.Row(m.cdsRoom(), {{"F_ID", "R101"}, {"F_SHOWID", "305"}});
    bill.Row(m.cdsRoom(), {{"F_ID", "R102"}, {"F_SHOWID", "306"}});
    bill.Row(m.cdsHandBrand(), {{"F_ID", "H1"}, {"F_SHOWID", "A08"}});
    // Maps the archive id a bill stores to the number people see: A8 prints as 8 and A12 as 0012,
    // whose leading zeros must survive.
    FillTable(m.cdsWorkerAllNatural(), {{"F_ID", ftWideString}, {"F_ARCHIVESID", ftWideString}},
              {{"8", "A8"}, {"0012", "A12"}});
  }

  // "operation|remark" of every record the server keeps, in written order.
  static QStringList Records(const char* extra = nullptr) {
    // A null joined with || makes the whole text null in SQL, so a null remark is turned into an
    // empty one; otherwise the operation would vanish with it.
    QString sql = Q("SELECT F_OPERATION || '|' || COALESCE(F_REMARK, '')");
    // The extra part is an SQL expression set in as it stands, so a caller wraps nullable columns
    // in COALESCE itself. Its values start at section 2 of the text, provided the remark holds no
    // | of its own, as the remark of a deleted line does.
    if (extra) sql += Q(" || '|' || ") + Q(extra);
    // The order of the records is part of what the cases check, and the log is sorted by the row
    // position the database in use offers.
    QSqlQuery q = Server().Server().Database().Prepare(sql + Q(" FROM T_DATAUPLOADLOG ORDER BY ") + WrittenOrder());
    TDatabase::Exec(q);
    QStringList out;
    while (q.next()) out << q.value(0).toString();
    return out;
  }

  // Saves one table's changes of the bill through the analysis.
  QStringList Analyse(TSavedBill& b, const QString& table, const char* extra = nullptr,
                      const std::function<void(TWexoLogAnalysis&)>& setUp = {}) {
    // A new analysis for each call, so a source, user name or prefix set by one case can't reach
    // the next. The optional hook sets those before the tables are handed over and the analysis
    // runs.
    TWexoLogAnalysis analysis;
    if (setUp) setUp(analysis);
    // The three tables go in whole and with an empty key, so the rows are looked up in the bill at
    // hand. Passing null data with a key makes the analysis read the row from the server instead.
    analysis.SetcdsReceive(b.Receive.Data(), QString());
    analysis.SetcdsConsume(b.Consume.Data(), QString());
    analysis.SetcdsConsumeWorker(b.Worker.Data(), QString());
    // One table's delta is passed directly, with a list that names just that table. Changes a case
    // made to the other tables are visible as data but write no records.
    analysis.AnalyseLog(b.Table(table)->Delta(), {table});
    // The records are read before the log is emptied, and it is emptied so that cases walked in
    // one loop don't see each other's records.
    const QStringList records = Records(extra);
    Sql(Q("DELETE FROM T_DATAUPLOADLOG"));
    return records;
  }

  // Built anew for each test, before SetUp runs, which fills the lists of its module.
  TBillFixture bill;
 protected:
  // Walked on SQLite and on PostgreSQL.
  void EachChangeWritesItsFixedRecords();
  void RecordsCarryTheBillsIdsAndOldIds();
  void SourceOperatorAndPrefixGoIntoEveryRecord();
  void OldRowsComeFromTheServerByKey();
  void WhatWasWrittenIsCommittedBeforeAnErrorPassesOn();
  void CheckoutJobRunsOnCopiesOfTheLists();
};
using ChangeLogOnPostgres = CheckoutServerOnPostgres<ChangeLog>;

// One change and the records it must write, in written order. An empty Expected says that the
// change must write nothing, which is a rule of its own and not a gap.
struct TCase {
  const char* Name;
  const char* Table;
  std::function<void(TSavedBill&)> Change;
  QStringList Expected;
};

void ChangeLog::EachChangeWritesItsFixedRecords() {
  // The times are printed by Variant here too, so the expected texts follow its date format
  // instead of repeating it.
  const QString started = Variant(At("2024-05-01 10:30:00")).toString();
  const QString ended = Variant(At("2024-05-01 11:00:00")).toString();
  const QString opened = Variant(At("2024-05-01 10:00:00")).toString();
  // The expected texts are compared character by character, down to spacing and arrows. Some
  // columns are left out of the count of other columns: changing price, remark and F_GATHERINGSUM
  // together gives a price record and then a count of 1 that names F_REMARK alone. A commission
  // changed beside F_SelClock likewise isn't counted.
  const std::vector<TCase> cases = {
      // Lines.
      {"amount", "T_CONSUME", [](TSavedBill& b) { Edit(b.Consume, "L1", {{"F_AMOUNT", Money("2")}, {"F_GATHERINGSUM", Money("60")}}); },
       {Q("项目数量|项目:S1-足浴 修改数量:1 → 2")}},
      {"insert", "T_CONSUME", [](TSavedBill& b) { Add(b.Consume, {{"F_ID", "L3"}, {"F_RECEIVEID", "R1"}, {"F_GOODSID", "G9"}}); },
       {Q("加项目|项目:-未知")}},
      {"delete, never started", "T_CONSUME", [](TSavedBill& b) { Remove(b.Consume, "L1"); },
       {Q("删项目|房间:305 接待单:R1 项目[G1-足浴]|员工[8]被删除！ 操作员[admin]")}},
      {"delete, started", "T_CONSUME", [](TSavedBill& b) { Remove(b.Consume, "L2"); },
       {Q("删项目|房间:305 接待单:R1 项目[G2-按摩]|员工[]被删除！ 操作员[admin] 开始时间[") + started + Q("] 结束时间[]")}},
      {"goods", "T_CONSUME", [](TSavedBill& b) { Edit(b.Consume, "L1", {{"F_GOODSID", "G2"}}); },
       {Q("换项目|项目:S1-足浴 → S2-按摩")}},
      {"start, end", "T_CONSUME",
       [](TSavedBill& b) {
         // L1 goes from no start to 10:30, which logs a start.
         Edit(b.Consume, "L1", {{"F_STARTDATETIME", At("2024-05-01 10:30:00")}});
         // One edit that yields two records: L2 loses its 10:30 start, logged as a cancelled start
         // with the old time, and gains an end time, logged after it.
         Edit(b.Consume, "L2", {{"F_STARTDATETIME", Variant::Null()}, {"F_ENDDATETIME", At("2024-05-01 11:00:00")}});
       },
       {Q("项目开始|项目:S1-足浴 开始时间:") + started, Q("项目开始|项目:S2-按摩 取消开始 原开始时间：") + started,
        Q("项目完成|项目:S2-按摩 完成时间:") + ended}},
      {"price and others", "T_CONSUME",
       [](TSavedBill& b) { Edit(b.Consume, "L1", {{"F_PRICE", Money("25")}, {"F_REMARK", Q("少冰")}, {"F_GATHERINGSUM", Money("25")}}); },
       {Q("项目单价|项目:S1-足浴 修改价格:30 → 25"), Q("项目修改|更新其他列数：1【F_REMARK： → 少冰】")}},
      {"moved to another bill", "T_CONSUME", [](TSavedBill& b) { Edit(b.Consume, "L1", {{"F_RECEIVEID", "R2"}}); },
       {Q("拆单|【接待单:R1 → R2】项目:S1-足浴")}},
      {"prior checkout", "T_CONSUME", [](TSavedBill& b) { Edit(b.Consume, "L1", {{"F_ISPRIOR", 1}}); },
       {Q("项目已预结账|【接待单:R1】项目:S1-足浴")}},
      // Receptions.
      {"opened", "T_RECEIVE",
       [](TSavedBill& b) { Add(b.Receive, {{"F_ID", "R2"}, {"F_ROOMID", "R102"}, {"F_DATETIME", At("2024-05-01 10:00:00")}, {"F_JOINID", "J1"}}); },
       {Q("开单|开单时间：") + opened + Q(" 团号：J1")}},
      {"remark only", "T_RECEIVE", [](TSavedBill& b) { Edit(b.Receive, "R1", {{"F_REMARK", Q("熟客")}}); }, {}},
      {"room", "T_RECEIVE", [](TSavedBill& b) { Edit(b.Receive, "R1", {{"F_ROOMID", "R102"}}); },
       {Q("换房间|【房间：305 → 306】")}},
      {"hand tag", "T_RECEIVE", [](TSavedBill& b) { Edit(b.Receive, "R1", {{"F_HANDBRANDID", "H9"}}); },
       {Q("换手牌|【手牌：A08 → 】")}},
      {"checked out", "T_RECEIVE", [](TSavedBill& b) { Edit(b.Receive, "R1", {{"F_CHECKOUTID", "C1"}}); },
       {Q("账单结账|结账单号:C1")}},
      {"prior checkout, then checked out", "T_RECEIVE",
       [](TSavedBill& b) {
         // Puts the reception into the state of a bill already checked out in advance.
         Edit(b.Receive, "R1", {{"F_PRIORCHECKOUTID", "P1"}});
         // Merging makes P1 the old value of the row. The delta then holds just the later
         // checkout, and the old row still tells that a prior checkout came first.
         b.Receive.MergeChangeLog();
         // The same edit as in the plain checkout case; only the prior checkout on the old row
         // turns the record into 转成结账 instead of 账单结账.
         Edit(b.Receive, "R1", {{"F_CHECKOUTID", "C1"}});
       },
       {Q("转成结账|结账单号:C1")}},
      {"prior checkout", "T_RECEIVE", [](TSavedBill& b) { Edit(b.Receive, "R1", {{"F_PRIORCHECKOUTID", "P1"}}); },
       {Q("预结账|结账单号:P1")}},
      {"group, continued, others", "T_RECEIVE",
       [](TSavedBill& b) { Edit(b.Receive, "R1", {{"F_JOINID", "J2"}, {"F_IsContinuous", "1"}, {"F_AMOUNT", 2}}); },
       {Q("组团体|【团体： → J2】"), Q("续单|续单号：R1 被续单号：R0"), Q("接待修改|更新其他列数：1【F_AMOUNT：1 → 2】")}},
      {"deleted", "T_RECEIVE", [](TSavedBill& b) { Remove(b.Receive, "R1"); },
       {Q("删除接单|金额:55\\接待时间:") + opened + Q("\\接待单号:R1\\房间:305\\手牌:A08")}},
      // Technicians.
      {"entered", "T_CONSUMEWORKER",
       [](TSavedBill& b) { Add(b.Worker, {{"F_ID", "W2"}, {"F_CONSUMEID", "L1"}, {"F_WORKERID", "A12"}, {"F_ISNAMED", 1}, {"F_ISADDCLOCK", 1}}); },
       {Q("录工号|项目:S1-足浴 员工：0012 点钟 加钟")}},
      {"entered, in turn", "T_CONSUMEWORKER",
       [](TSavedBill& b) { Add(b.Worker, {{"F_ID", "W2"}, {"F_CONSUMEID", "L2"}, {"F_WORKERID", "A8"}, {"F_ISNAMED", 0}}); },
       {Q("录工号|项目:S2-按摩 员工：8 排钟")}},
      {"clock kind", "T_CONSUMEWORKER", [](TSavedBill& b) { Edit(b.Worker, "W1", {{"F_ISNAMED", 1}, {"F_ISADDCLOCK", 1}}); },
       {Q("钟态修改|消费序号[L1] 【员工：8】= 【排钟 → 点钟】  【→加钟】")}},
      {"clock kind back", "T_CONSUMEWORKER",
       [](TSavedBill& b) {
         // Sets both clock flags as the saved state, which the next edit takes back.
         Edit(b.Worker, "W1", {{"F_ISNAMED", 1}, {"F_ISADDCLOCK", 1}});
         // Without the merge the two edits would cancel out against the filled row, whose flags
         // are both 0, and no change back from 1 would be seen.
         b.Worker.MergeChangeLog();
         Edit(b.Worker, "W1", {{"F_ISNAMED", 0}, {"F_ISADDCLOCK", 0}});
       },
       {Q("钟态修改|消费序号[L1] 【员工：8】= 【点钟 → 排钟】 【加钟→】 ")}},
      {"technician", "T_CONSUMEWORKER", [](TSavedBill& b) { Edit(b.Worker, "W1", {{"F_WORKERID", "A12"}}); },
       {Q("换员工|消费序号[L1]【员工8→0012】")}},
      {"commission only", "T_CONSUMEWORKER", [](TSavedBill& b) { Edit(b.Worker, "W1", {{"F_DEDUCT", Money("12")}}); }, {}},
      {"others", "T_CONSUMEWORKER", [](TSavedBill& b) { Edit(b.Worker, "W1", {{"F_SelClock", 1}, {"F_DEDUCT", Money("12")}}); },
       {Q("员工修改|消费序号[L1]【员工：8】 更新其他列数：1【F_SelClock：0 → 1】")}},
      {"removed", "T_CONSUMEWORKER", [](TSavedBill& b) { Remove(b.Worker, "W1"); },
       {Q("删技师|员工[8]被删除  消费序号[L1]")}},
  };
  // Each case gets a new bill, so changes don't add up from one to the next, and the trace prints
  // the name of the case that failed.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSavedBill b;
    c.Change(b);
    EXPECT_EQ(Analyse(b, Q(c.Table)), c.Expected);
  }
}

// The body is walked twice, through two fixture classes. Each class is a suite of its own to the
// test framework, with its own server set up once for all its cases.
TEST_F(ChangeLog, EachChangeWritesItsFixedRecords) { EachChangeWritesItsFixedRecords(); }
TEST_F(ChangeLogOnPostgres, EachChangeWritesItsFixedRecords) { EachChangeWritesItsFixedRecords(); }

void ChangeLog::RecordsCarryTheBillsIdsAndOldIds() {
  // The nine values are separated by eight bars. In the first case the line moves to R2, a
  // reception the bill doesn't hold, so room and tag stay empty, while R1 lands in the old
  // reception. Rooms and technicians are kept as shown numbers: 305 and 0012, not R101 and A12.
  struct {
    const char* Table;
    std::function<void(TSavedBill&)> Change;
    QString Expected;  // checkout|reception|line|room|tag|technician row|technician|old reception|old room
  } cases[] = {
      {"T_CONSUME", [](TSavedBill& b) { Edit(b.Consume, "L1", {{"F_RECEIVEID", "R2"}}); }, Q("|R2|L1|||||R1|")},
      {"T_CONSUME",
       [](TSavedBill& b) {
         // The reception's change isn't analysed here; it is made so that the reception data holds
         // P1. The line's record must then take P1 as its checkout id.
         Edit(b.Receive, "R1", {{"F_PRIORCHECKOUTID", "P1"}});
         Edit(b.Consume, "L1", {{"F_ISPRIOR", 1}});
       },
       Q("P1|R1|L1|305|A08||||")},
      {"T_RECEIVE", [](TSavedBill& b) { Edit(b.Receive, "R1", {{"F_ROOMID", "R102"}}); }, Q("|R1||306|A08||||305")},
      {"T_CONSUMEWORKER",
       [](TSavedBill& b) {
         // C1 stands in the reception alone, so the technician's record has to reach it from W1
         // over line L1 to reception R1.
         Edit(b.Receive, "R1", {{"F_CHECKOUTID", "C1"}});
         Edit(b.Worker, "W1", {{"F_WORKERID", "A12"}});
       },
       Q("C1|R1|L1|305|A08|W1|0012||")},
  };
  // The column order has to match the expected texts above. Unset ids may be null, so each is
  // wrapped before the values are joined.
  const char* ids =
      "COALESCE(F_CHECKOUTID,'') || '|' || COALESCE(F_RECEIVEID,'') || '|' || COALESCE(F_CONSUMEID,'') || '|' || "
      "COALESCE(F_ROOMID,'') || '|' || COALESCE(F_HANDBRANDID,'') || '|' || COALESCE(F_CONSUMEWORKERID,'') || '|' || "
      "COALESCE(F_WORKERID,'') || '|' || COALESCE(F_OLDRECEIVEID,'') || '|' || COALESCE(F_OLDROOMID,'')";
  for (const auto& c : cases) {
    TSavedBill b;
    c.Change(b);
    const QStringList records = Analyse(b, Q(c.Table), ids);
    // Fatal on purpose: the next line indexes the first record.
    ASSERT_EQ(records.size(), 1) << c.Table;
    // Section 2 up to the end drops the operation and the remark and leaves the nine ids, with the
    // empty ones still holding their places.
    EXPECT_EQ(records[0].section(u'|', 2), c.Expected) << records[0].toStdString();
  }
}

TEST_F(ChangeLog, RecordsCarryTheBillsIdsAndOldIds) { RecordsCarryTheBillsIdsAndOldIds(); }
TEST_F(ChangeLogOnPostgres, RecordsCarryTheBillsIdsAndOldIds) { RecordsCarryTheBillsIdsAndOldIds(); }

void ChangeLog::SourceOperatorAndPrefixGoIntoEveryRecord() {
  TSavedBill b;
  Edit(b.Consume, "L1", {{"F_RECEIVEID", "R2"}});
  const QStringList records =
      Analyse(b, Q("T_CONSUME"), "F_USERNAME || '|' || F_SHOPID || '|' || F_TABLENAME || '|' || F_KEYID",
              [](TWexoLogAnalysis& a) {
                // The source is appended to the operation: 拆单 becomes 拆单【拆单操作】.
                a.SetOperating(Q("【拆单操作】"));
                a.SetUserName(Q("沐铃匣"));
                // The prefix goes in front of the remark, as the # in the expected text shows.
                a.SetSmartType(Q("#"));
              });
  EXPECT_EQ(records, QStringList{Q("拆单【拆单操作】|#【接待单:R1 → R2】项目:S1-足浴|沐铃匣|001|T_CONSUME|L1")});

  // Without a user name the logged-in operator is written.
  TSavedBill again;
  // A second bill and a new analysis, since the first one carried a user name. SetUp logged in as
  // admin, which is the name expected here.
  Remove(again.Worker, "W1");
  EXPECT_EQ(Analyse(again, Q("T_CONSUMEWORKER"), "F_USERNAME")[0].section(u'|', 2), Q("admin"));
}

TEST_F(ChangeLog, SourceOperatorAndPrefixGoIntoEveryRecord) { SourceOperatorAndPrefixGoIntoEveryRecord(); }
TEST_F(ChangeLogOnPostgres, SourceOperatorAndPrefixGoIntoEveryRecord) { SourceOperatorAndPrefixGoIntoEveryRecord(); }

void ChangeLog::OldRowsComeFromTheServerByKey() {
  // Reception and line exist on the server alone. R7 uses room R102 and tag H1, so the record must
  // show 306 and A08, which the bill's own R1 in room 305 could not give.
  Sql(Q("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID, F_HANDBRANDID) VALUES ('R7', '001', 'R102', 'H1');"
        "INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID) VALUES ('L7', 'R7', 'G2')"));
  TSavedBill b;
  // The technician row points at L7, which isn't among the bill's lines. F_ISNAMED stays null and
  // is logged as 排钟, the same as 0.
  Add(b.Worker, {{"F_ID", "W7"}, {"F_CONSUMEID", "L7"}, {"F_WORKERID", "A8"}});
  TWexoLogAnalysis analysis;
  // Null data with a key asks for the row by that key; the two calls cover the reception and the
  // line the new technician row belongs to.
  analysis.SetcdsReceive(Variant(), Q("R7"));
  analysis.SetcdsConsume(Variant(), Q("L7"));
  analysis.AnalyseLog(b.Worker.Delta(), {Q("T_CONSUMEWORKER")});
  EXPECT_EQ(Records("F_ROOMID || '|' || F_HANDBRANDID"), QStringList{Q("录工号|项目:S2-按摩 员工：8 排钟|306|A08")});
  // The suite's database is kept between cases, so these rows are taken out again.
  Sql(Q("DELETE FROM T_CONSUME WHERE F_ID = 'L7'; DELETE FROM T_RECEIVE WHERE F_ID = 'R7'"));
}

TEST_F(ChangeLog, OldRowsComeFromTheServerByKey) { OldRowsComeFromTheServerByKey(); }
TEST_F(ChangeLogOnPostgres, OldRowsComeFromTheServerByKey) { OldRowsComeFromTheServerByKey(); }

void ChangeLog::WhatWasWrittenIsCommittedBeforeAnErrorPassesOn() {
  TSavedBill b;
  Edit(b.Consume, "L1", {{"F_AMOUNT", Money("3")}});
  // The second table's change is a byte string that isn't a packet, so the analysis fails there.
  // T_CONSUME stands first in the packet and in the list of tables, which gives its record time to
  // be written before the failure.
  const Variant all = BuildSaveAllPacketOfDeltas(
      {{Q("T_CONSUME"), b.Consume.Delta()}, {Q("T_CONSUMEWORKER"), Variant(QByteArray("not a packet"))}});
  TWexoLogAnalysis analysis;
  analysis.SetcdsReceive(b.Receive.Data(), QString());
  analysis.SetcdsConsume(b.Consume.Data(), QString());
  // The error must reach the caller; which type it has is left open.
  EXPECT_ANY_THROW(analysis.AnalyseLog(all, {Q("T_CONSUME"), Q("T_CONSUMEWORKER")}));
  // The line's record is still in the log after the error, so a failure in a later table doesn't
  // take back what an earlier one wrote.
  EXPECT_EQ(Records(), QStringList{Q("项目数量|项目:S1-足浴 修改数量:1 → 3")});
}

TEST_F(ChangeLog, WhatWasWrittenIsCommittedBeforeAnErrorPassesOn) { WhatWasWrittenIsCommittedBeforeAnErrorPassesOn(); }
TEST_F(ChangeLogOnPostgres, WhatWasWrittenIsCommittedBeforeAnErrorPassesOn) { WhatWasWrittenIsCommittedBeforeAnErrorPassesOn(); }

// Job 1001 after a checkout: the checkout, reception and line records of
// the save-all packet, looked up in copies taken on the user-interface
// thread, never in the shared lists the windows filter meanwhile.
void ChangeLog::CheckoutJobRunsOnCopiesOfTheLists() {
  TSavedBill b;
  Edit(b.Receive, "R1", {{"F_CHECKOUTID", "C1"}});
  Edit(b.Consume, "L1", {{"F_AMOUNT", Money("2")}});
  TClientDataSet checkout(Q("cdsCheckOut"));
  // C0 is filled and so counts as saved, while C1 is added afterwards as the new checkout. Just C1
  // may give a record.
  FillTable(&checkout,
            {{"F_ID", ftWideString}, {"F_TYPE", ftWideString}, {"F_GATHERINGSUM", ftCurrency}, {"F_RECEIVEID", ftWideString}},
            {{"C0", Q("现金"), Money("1"), "R0"}});
  Add(checkout, {{"F_ID", "C1"}, {"F_TYPE", Q("现金")}, {"F_GATHERINGSUM", Money("85")}, {"F_RECEIVEID", "R1"}});
  Edit(checkout, "C0", {{"F_GATHERINGSUM", Money("2")}});  // a changed checkout writes nothing
  // The packet lists checkout, reception and line in the order in which the records are expected
  // further down.
  const Variant all = BuildSaveAllPacketOfDeltas({{Q("T_CHECKOUT"), checkout.Delta()},
                                                  {Q("T_RECEIVE"), b.Receive.Delta()},
                                                  {Q("T_CONSUME"), b.Consume.Delta()}});

  std::vector<int> done;
  // The handler keeps a reference to the local list, so it has to be removed before this method
  // returns.
  TWexoBackgroundWorker::SetCompletionHandler([&](int id) { done.push_back(id); });
  TWexoBackgroundWorker::InitBackgroundWork();
  // The registry is emptied first, so the checkout module is registered into a clean state before
  // a job is scheduled.
  ModuleRegistry().Clear();
  RegisterCheckoutModule(ModuleRegistry());
  TCdsDSSM& m = bill.Module();
  // With the data upload off this call must queue nothing. If it did, the list of finished jobs
  // would hold three entries instead of two.
  TWexoLogAnalysis::ScheduleCheckoutLog(b.Receive.Data(), b.Consume.Data(), checkout.Data(), all);
  SystemParameter.IsDataUpLoad = true;  // off above: nothing was queued
  TWexoLogAnalysis::ScheduleCheckoutLog(b.Receive.Data(), b.Consume.Data(), checkout.Data(), all);
  // Two finished jobs are awaited: the real one and this one without data behind it, which shares
  // its id.
  TWexoBackgroundWorker::Schedule(1001, {{Q("MsgId"), 1001}});  // an empty one marks the end
  // The windows go on filtering the shared lists while the job runs.
  m.cdsVGoods()->SetFilter(Q("F_ID = 'G2'"));
  // These filters would spoil a job that read the shared lists: G1, the goods of L1, and R101, the
  // room of R1, are both hidden, yet the records must still show 足浴 and 305.
  m.cdsVGoods()->SetFiltered(true);
  m.cdsRoom()->SetFilter(Q("F_ID = 'R102'"));
  m.cdsRoom()->SetFiltered(true);
  // Completions arrive while events are processed, so the loop keeps processing them. The limit of
  // 20 seconds turns a job that never ends into a failed comparison instead of a hanging test.
  QDeadlineTimer deadline(20000);
  while (done.size() < 2 && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  // The worker is shut down before the handlers and the registry are cleared, so no job can still
  // call into them or into the local list.
  TWexoBackgroundWorker::CleanBackgroundWork();
  TWexoBackgroundWorker::SetCompletionHandler({});
  TWexoBackgroundWorker::SetJobHandler(1001, {});
  ModuleRegistry().Clear();

  EXPECT_EQ(done, (std::vector<int>{1001, 1001}));
  // The three records share room 305, which the checkout's record finds through F_RECEIVEID R1.
  // C0, changed from 1 to 2, has no record among them.
  EXPECT_EQ(Records("F_TABLENAME || '|' || F_KEYID || '|' || COALESCE(F_ROOMID, '')"),
            (QStringList{Q("买单|现金买单 金额:85|T_CHECKOUT|C1|305"), Q("账单结账|结账单号:C1|T_RECEIVE|R1|305"),
                         Q("项目数量|项目:S1-足浴 修改数量:1 → 2|T_CONSUME|L1|305")}));
  // The job left the shared lists as the windows set them.
  EXPECT_TRUE(m.cdsVGoods()->Filtered());
  EXPECT_EQ(m.cdsVGoods()->Filter(), Q("F_ID = 'G2'"));
  EXPECT_TRUE(m.cdsRoom()->Filtered());
  // One visible room means that the filter on R102 is still in force, since two rooms were filled
  // in.
  EXPECT_EQ(m.cdsRoom()->RecordCount(), 1);
}

TEST_F(ChangeLog, CheckoutJobRunsOnCopiesOfTheLists) { CheckoutJobRunsOnCopiesOfTheLists(); }
TEST_F(ChangeLogOnPostgres, CheckoutJobRunsOnCopiesOfTheLists) { CheckoutJobRunsOnCopiesOfTheLists(); }

}  // namespace
