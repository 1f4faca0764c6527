// The shop middleware's copy of an edited bill brought in line with the
// central data against a loopback middleware: stale rows deleted, changed
// rows overwritten, missing rows added, the local checkout gone and the
// bill log marked handled; a refused local save asked again and done on the
// retry; the middleware refusing any selection but the bill's seven;
// without a middleware (the application server itself) nothing to do.
#include <gtest/gtest.h>

#include "foundation/app_info.h"
#include "proxies/frontdesk/check_out_rule_client.h"
#include "reports/engines/update_local_check_out_rule.h"
#include "tests/reports/middleware_peer.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/proxy_fixture.h"

namespace {

QString SyncQ(const char* s) { return QString::fromUtf8(s); }

QString LocalOne(TMiddlewarePeer& peer, const char* sql) {
  const QVariant v = peer.Local().Scalar(SyncQ(sql));
  return v.isNull() ? SyncQ("<null>") : v.toString();
}

// Central: the edited bill open again with two lines (one of them changed
// there), a technician and his turn. Local: the copy before the edit, with
// a line the centre deleted and its technician, and the checkout.
void FillBill(TMiddlewarePeer& peer) {
  peer.Central().ExecuteScript(SyncQ(
      "INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID) VALUES ('M-R1', '001', 'R1');"
      "INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_AMOUNT) VALUES ('M-L1', 'M-R1', 'D001', 2), ('M-L2', 'M-R1', 'D008', 1);"
      "INSERT INTO T_CONSUMEWORKER (F_ID, F_CONSUMEID, F_RECEIVEID, F_WORKERID, F_HEADSHIPID) VALUES ('M-W1', 'M-L1', 'M-R1', 'A1', 'D1');"
      "INSERT INTO T_WORKERQUEUESTATISTICS (F_ID, F_CONSUMEWORKERID, F_WORKERID) VALUES ('M-S1', 'M-W1', 'A1');"));
  peer.Local().ExecuteScript(SyncQ(
      "INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID, F_CHECKOUTID) VALUES ('M-R1', '001', 'R1', 'M-C1');"
      "INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_AMOUNT) VALUES ('M-L1', 'M-R1', 'D001', 1), ('M-L3', 'M-R1', 'D009', 1);"
      "INSERT INTO T_CONSUMEWORKER (F_ID, F_CONSUMEID, F_RECEIVEID, F_WORKERID, F_HEADSHIPID) VALUES ('M-W1', 'M-L1', 'M-R1', 'A1', 'D1'), "
      "('M-W3', 'M-L3', 'M-R1', 'A3', 'D1');"
      "INSERT INTO T_CHECKOUT (F_ID, F_SHOPID) VALUES ('M-C1', '001');"));
}

void ExpectInLine(TMiddlewarePeer& peer) {
  EXPECT_EQ(LocalOne(peer, "SELECT COALESCE(F_CHECKOUTID, '-') FROM T_RECEIVE WHERE F_ID = 'M-R1'"), SyncQ("-"));
  EXPECT_EQ(LocalOne(peer, "SELECT GROUP_CONCAT(F_ID || ':' || CAST(F_AMOUNT AS INTEGER), ',') FROM "
                           "(SELECT * FROM T_CONSUME ORDER BY F_ID)"),
            SyncQ("M-L1:2,M-L2:1"));
  EXPECT_EQ(LocalOne(peer, "SELECT GROUP_CONCAT(F_ID, ',') FROM (SELECT F_ID FROM T_CONSUMEWORKER ORDER BY F_ID)"), SyncQ("M-W1"));
  EXPECT_EQ(LocalOne(peer, "SELECT F_CONSUMEWORKERID FROM T_WORKERQUEUESTATISTICS WHERE F_ID = 'M-S1'"), SyncQ("M-W1"));
  EXPECT_EQ(LocalOne(peer, "SELECT COUNT(*) FROM T_CHECKOUT WHERE F_ID = 'M-C1'"), SyncQ("0"));
  EXPECT_EQ(LocalOne(peer, "SELECT F_ISHANDLE FROM T_SYN_BILL WHERE F_CHECKOUTID = 'M-C1'"), SyncQ("1"));
}

}  // namespace

TEST(MiddlewareSync, ADifferingCopyIsBroughtInLine) {
  TMiddlewarePeer peer;
  FillBill(peer);
  TUpdateLocalCheckOutRule rule;
  ASSERT_TRUE(rule.IsMiddleWare());
  ASSERT_TRUE(rule.CreateLocalBillLog(SyncQ("M-C1"), SyncQ("M-R1"), true, SyncQ("001")));
  EXPECT_EQ(LocalOne(peer, "SELECT F_CHANGEINFO || '|' || F_ISHANDLE FROM T_SYN_BILL WHERE F_CHECKOUTID = 'M-C1'"), SyncQ("改单|0"));
  EXPECT_TRUE(rule.ProcessLocalCheckOut(SyncQ("'M-R1'"), SyncQ("M-C1"), true));
  ExpectInLine(peer);
}

TEST(MiddlewareSync, ARefusedSaveIsAskedAgainAndDoneOnTheRetry) {
  TMiddlewarePeer peer;
  FillBill(peer);
  TUpdateLocalCheckOutRule().CreateLocalBillLog(SyncQ("M-C1"), SyncQ("M-R1"), true, SyncQ("001"));
  TMiddlewarePeer::RefusedSaves = 1;
  TDialogAnswerer boxes;
  boxes.Answer(ID::YES);
  TUpdateLocalCheckOutRule::UpdateLocalBusinessData(SyncQ("'M-R1'"), SyncQ("M-C1"), true);
  EXPECT_EQ(boxes.Texts(), QStringList{SyncQ("更新本地营业数据失败,是否重新更新?")});
  ExpectInLine(peer);

  // No gives up: the copy stays as the failed save left it.
  TMiddlewarePeer::RefusedSaves = 1;
  peer.Local().Exec(SyncQ("UPDATE T_SYN_BILL SET F_ISHANDLE = 0"));
  boxes.Clear();
  boxes.Answer(ID::NO);
  TUpdateLocalCheckOutRule::UpdateLocalBusinessData(SyncQ("'M-R1'"), SyncQ("M-C1"), true);
  EXPECT_EQ(boxes.Texts().size(), 1);
  EXPECT_EQ(LocalOne(peer, "SELECT F_ISHANDLE FROM T_SYN_BILL WHERE F_CHECKOUTID = 'M-C1'"), SyncQ("0"));
}

// A delete whose receptions are gone from the centre: the local ones go,
// and the empty lists find nothing further.
TEST(MiddlewareSync, ADeletedBillLeavesNoLocalRows) {
  TMiddlewarePeer peer;
  FillBill(peer);
  peer.Central().ExecuteScript(SyncQ("DELETE FROM T_WORKERQUEUESTATISTICS; DELETE FROM T_CONSUMEWORKER; DELETE FROM T_CONSUME; "
                                     "DELETE FROM T_RECEIVE;"));
  EXPECT_TRUE(TUpdateLocalCheckOutRule().ProcessLocalCheckOut(SyncQ("'M-R1'"), SyncQ("M-C1"), false));
  EXPECT_EQ(LocalOne(peer, "SELECT COUNT(*) FROM T_RECEIVE"), SyncQ("0"));
  EXPECT_EQ(LocalOne(peer, "SELECT COUNT(*) FROM T_CHECKOUT"), SyncQ("0"));
  // The lines are left to the centre's lists, which name none ('Default').
  EXPECT_EQ(TUpdateLocalCheckOutRule::SelectText(SyncQ("T_CONSUMEWORKER"), SyncQ("'Default'")),
            SyncQ("SELECT * FROM T_CONSUMEWORKER WHERE F_CONSUMEID in ('Default')"));
}

TEST(MiddlewareSync, OnlyTheBillsSevenSelectionsAreServed) {
  struct TCase {
    const char* sql;
    const char* parsed;  // empty: refused
  } cases[] = {
      {"SELECT * FROM T_CHECKOUT WHERE F_ID = 'C''1'", "T_CHECKOUT F_ID C'1"},
      {"SELECT * FROM T_SYN_BILL WHERE F_CHECKOUTID = 'C1'", "T_SYN_BILL F_CHECKOUTID C1"},
      {"SELECT * FROM T_RECEIVE WHERE F_ID in ('R1','R2')", "T_RECEIVE F_ID R1|R2"},
      {"SELECT * FROM T_CONSUME WHERE F_RECEIVEID in ('R1') OR ('1')", ""},
      {"SELECT * FROM T_CONSUME WHERE F_RECEIVEID in ('R1'') OR (''1')", "T_CONSUME F_RECEIVEID R1') OR ('1"},
      {"SELECT * FROM T_WORKERQUEUESTATISTICS_H WHERE F_CONSUMEWORKERID in ('W1')", "T_WORKERQUEUESTATISTICS_H F_CONSUMEWORKERID W1"},
      {"SELECT * FROM T_CLIENT WHERE F_ID in ('M1')", ""},
      {"SELECT * FROM T_CONSUME WHERE F_ID in ('L1')", ""},
      {"SELECT * FROM T_RECEIVE WHERE F_ID = 'R1'", ""},
      {"SELECT * FROM T_CHECKOUT WHERE F_ID = 'C1'; DELETE FROM T_CLIENT", ""},
  };
  for (const TCase& c : cases) {
    QString parsed;
    try {
      parsed = TMiddlewarePeer::Parsed(SyncQ(c.sql));
    } catch (const std::exception&) {
    }
    EXPECT_EQ(parsed, SyncQ(c.parsed)) << c.sql;
  }
  // The client's own selections are those the peer serves.
  for (const char* table : {"T_RECEIVE", "T_CONSUME", "T_CONSUMEWORKER", "T_WORKERQUEUESTATISTICS", "T_WORKERQUEUESTATISTICS_H"})
    EXPECT_NO_THROW(TMiddlewarePeer::Parsed(TUpdateLocalCheckOutRule::SelectText(SyncQ(table), SyncQ("'a','b'")))) << table;
  for (const char* table : {"T_CHECKOUT", "T_SYN_BILL"})
    EXPECT_NO_THROW(TMiddlewarePeer::Parsed(TUpdateLocalCheckOutRule::SelectText(SyncQ(table), SyncQ("C'1")))) << table;

  // Over the wire, a refused selection or table is an error and deletes nothing.
  TMiddlewarePeer peer;
  peer.Local().Exec(SyncQ("INSERT INTO T_CLIENT (F_ID, F_NAME) VALUES ('M1', 'x')"));
  EXPECT_ANY_THROW(TCheckOutRuleClient().LoadLocalReceiveData(SyncQ("SELECT * FROM T_CLIENT WHERE F_ID in ('M1')")));
  EXPECT_ANY_THROW(TCheckOutRuleClient().DelDataByLocalByTableByID(SyncQ("T_CLIENT"), SyncQ("F_ID"), SyncQ("M1")));
  EXPECT_ANY_THROW(TCheckOutRuleClient().DelDataByLocalByTableByID(SyncQ("T_RECEIVE"), SyncQ("F_ID = F_ID OR F_ID"), SyncQ("M1")));
  EXPECT_EQ(LocalOne(peer, "SELECT COUNT(*) FROM T_CLIENT"), SyncQ("1"));
}

// The application server itself is no middleware: the bill editor's steps
// return at once, calling none of the local-copy methods it does not serve.
TEST(MiddlewareSync, WithoutAMiddlewareEveryStepReturnsAtOnce) {
  TProxyFixture server(nullptr);
  TUpdateLocalCheckOutRule rule;
  EXPECT_FALSE(rule.IsMiddleWare());
  EXPECT_TRUE(rule.CreateLocalBillLog(SyncQ("M-C1"), SyncQ("M-R1"), true, SyncQ("001")));
  TDialogAnswerer boxes;
  TUpdateLocalCheckOutRule::UpdateLocalBusinessData(SyncQ("'M-R1'"), SyncQ("M-C1"), true);
  EXPECT_EQ(boxes.Texts(), QStringList());
  // Called anyway, a local-copy method is one the server does not carry out.
  EXPECT_ANY_THROW(TCheckOutRuleClient().CreateLocalBillLog(SyncQ("M-C1"), SyncQ("M-R1"), SyncQ("001"), SyncQ("改单")));
}
