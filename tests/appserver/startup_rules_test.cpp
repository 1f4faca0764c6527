// The server side of start-up, login, the day lock and the parameter
// broadcast, on the real rules and database, called as a workstation calls.
#include <gtest/gtest.h>

#include <map>

#include <QSqlQuery>

#include "appserver/callback_hub.h"
#include "appserver/rules/password_hash.h"
#include "tests/appserver/rule_call_fixture.h"

namespace {

using namespace std::chrono_literals;

// Exercises the rules a workstation calls while starting up, once per database kind, with the
// server's clock held at a fixed moment. Tests seed tables with direct SQL, call rules by name
// over the connection, then check the output parameter that follows the inputs, or the tables
// themselves. Broadcasts take a second path: a workstation must register on the hub before the
// call that should reach it, and its queue is polled afterwards. The clock, the connection and the
// registration secrets are shared state within one test.
class StartupRulesTest : public TRuleCallTest {
 protected:
  // Expected texts in the tests derive from this moment: the month "202603", the time "14:30:05",
  // and "14:31:05" once a test moves the clock on by a minute.
  StartupRulesTest() : TRuleCallTest(TDateTime::EncodeDateTime(2026, 3, 10, 14, 30, 5, 0)) {}

  // Goes straight to the server's database, past the rules, so a test can set up states that no
  // rule call would produce. The parameters bind to the question marks in order.
  void Sql(const QString& sql, const std::vector<QVariant>& params = {}) {
    QSqlQuery q = server.Database().Prepare(sql);
    for (const QVariant& p : params) q.addBindValue(p);
    TDatabase::Exec(q);
  }
  // Gives a time the form the current database stores in a date-time column, so that seeded rows
  // can be compared with the rules' own times on both kinds.
  QVariant Time(TDateTime t) { return server.Database().ToDb(Variant(t), TColumnKind::DateTime); }
  // A query without a row gives -1, which no COUNT can return, so it is not mistaken for zero.
  int Count(const QString& sql) {
    QSqlQuery q = server.Database().Prepare(sql);
    TDatabase::Exec(q);
    return q.next() ? q.value(0).toInt() : -1;
  }
  // The messages queued for a workstation registered on the system's channel.
  QJsonArray Received(const QString& client) {
    // The zero wait means only messages already queued are returned, so the call under test must
    // have queued them before it came back. A poll also uses up what it returns: a later one shows
    // only newer messages.
    return server.Server().Hub().Poll(QStringLiteral("LZDLAChannel"), client, secrets[client], 0ms).messages;
  }
  void Listen(const QString& client) {
    // The hub hands out the secret at registration and Poll needs it again, so it is kept by
    // client name.
    secrets[client] = server.Server().Hub().Register(QStringLiteral("LZDLAChannel"), client, QStringLiteral("cb")).secret;
  }
  std::map<QString, QString> secrets;
};

TEST_P(StartupRulesTest, ComputerListGivesShopAndRightsOfKnownComputersOnly) {
  Sql("INSERT INTO T_COMPUTERLIST (F_SERIALNUMBER, F_NAME, F_SHOPID, F_OPERATIONSVALUE) VALUES (?, ?, ?, ?)",
      {"machine-a", "前台", "002", "1012"});
  EXPECT_EQ(Text("TSystemRule.GetShopIDFromComputerList", {Variant("machine-a")}), "002");
  EXPECT_EQ(Text("TSystemRule.GetOperationsValueFromComputerList", {Variant("machine-a")}), "1012");
  // The last text would match the known computer if it were pasted into the SQL between quotes,
  // and "002" would come back. An empty answer shows it is compared as a plain value.
  for (const char* unknown : {"machine-b", "", "' OR 1=1 --"}) {
    EXPECT_EQ(Text("TSystemRule.GetShopIDFromComputerList", {Variant(unknown)}), "") << unknown;
    EXPECT_EQ(Text("TSystemRule.GetOperationsValueFromComputerList", {Variant(unknown)}), "") << unknown;
  }
  auto one = Rows("TSystemRule.GetOneComputerBySever", {Variant("machine-a")});
  ASSERT_EQ(one->RecordCount(), 1);
  EXPECT_EQ(one->FieldByName("F_NAME")->AsString(), "前台");
}

TEST_P(StartupRulesTest, ServerTimeVersionAndReportedVersions) {
  EXPECT_EQ(Text("TSystemRule.SynchDateTime", {}), "2026-03-10 14:30:05");
  // The same moment as a date-time value instead of text. With no inputs the result is parameter
  // 0.
  auto cmd = Run("TSystemRule.GetServerDateTime", {});
  EXPECT_EQ(Value(*cmd, 0)->AsDateTime().FormatDateTime("yyyy-mm-dd hh:nn:ss"), "2026-03-10 14:30:05");
  // Only the shape is checked, four whole numbers, so a new version number does not break the
  // test.
  const QStringList parts = Text("TSystemRule.GetServeVersion", {}).split('.');
  ASSERT_EQ(parts.size(), 4);
  for (const QString& p : parts) {
    bool ok = false;
    p.toInt(&ok);
    EXPECT_TRUE(ok) << p.toStdString();
  }
  // Five parts, unlike the server's own four: the text is stored as it was reported. The user name
  // is not passed, so it has to come from the session.
  Run("TSystemRule.UpdateVersion", {Variant("1.2.3.4.5")});
  QSqlQuery q = server.Database().Prepare("SELECT F_VERSION, F_USERNAME FROM T_PROGRAMVERSION");
  TDatabase::Exec(q);
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), "1.2.3.4.5");
  EXPECT_EQ(q.value(1).toString(), server.User());
}

TEST_P(StartupRulesTest, CurrentMonthOfAShop) {
  // No months: the server's calendar month.
  EXPECT_EQ(Text("TSystemRule.GetCurMonthByShopId", {Variant("001")}), "202603");
  EXPECT_EQ(Text("TSystemRule.GetCurMonth", {}), "202603");
  // The shop's row marked current; the months without shop for no shop.
  Sql("INSERT INTO T_MONTHFINANCIAL (F_NAME, F_ISCURMONTH, F_LASTMONTH, F_SHOPID) VALUES "
      "('202512', 0, '202511', '001'), ('202601', 1, '202512', '001'), ('202510', 1, '202509', '002')");
  // Shop 001 has two months and the flag decides between them: 202512 has 0 and 202601 has 1.
  // GetLastMonth below then reads F_LASTMONTH of that flagged row.
  EXPECT_EQ(Text("TSystemRule.GetCurMonthByShopId", {Variant("001")}), "202601");
  EXPECT_EQ(Text("TMonthRule.GetCurMonth", {Variant("001")}), "202601");
  EXPECT_EQ(Text("TMonthRule.GetLastMonth", {Variant("001")}), "202512");
  EXPECT_EQ(Text("TSystemRule.GetCurMonthByShopId", {Variant("002")}), "202510");
  // A shop without a row falls back to the clock's month, even though other shops have months.
  EXPECT_EQ(Text("TSystemRule.GetCurMonthByShopId", {Variant("003")}), "202603");
  // This table has no shop column and answers the call without a shop. The shops' rows inserted
  // above do not affect that call.
  Sql("INSERT INTO T_MONTH (F_NAME, F_ISCURMONTH, F_LASTMONTH) VALUES ('202601', 1, '202512')");
  EXPECT_EQ(Text("TSystemRule.GetCurMonth", {}), "202601");
}

TEST_P(StartupRulesTest, ShopListsAndShopGroups) {
  // The id O'K contains a quote, doubled here for SQL. The lists expected below must double it
  // too.
  Sql("INSERT INTO T_SHOP (F_ID, F_NAME) VALUES ('001', 'A'), ('002', 'B'), ('003', 'C'), ('O''K', 'D')");
  Sql("INSERT INTO T_SHOPGROUP (F_AUTOID, F_NAME) VALUES (1, 'g1'), (2, 'g2')");
  Sql("INSERT INTO T_SHOPGROUPDETAIL (F_AUTOID, F_SHOPGROUPAUTOID, F_SHOPID) VALUES "
      "(1, 1, '002'), (2, 1, '001'), (3, 2, '002'), (4, 2, 'O''K')");
  auto shops = Rows("TShopRule.GetAll", {Variant(true)});
  EXPECT_EQ(shops->RecordCount(), 4);
  // A list holds the shops that share a group with the given one, each quoted, sorted and named
  // once. Shop 002 is in group 1 with 001 and in group 2 with O'K, which gives three ids with 002
  // itself not repeated. An empty shop means all shops.
  const struct {
    const char* shop;
    const char* list;
  } cases[] = {
      {"001", "'001','002'"},
      {"002", "'001','002','O''K'"},  // in two groups
      {"003", "'003'"},               // in none
      {"", "'001','002','003','O''K'"},
  };
  for (const auto& c : cases) {
    auto cmd = MakeCommand(*conn, "TShopGroupRule.GetShopList");
    Value(*cmd, 0)->SetWideString(c.shop);
    // The list parameter is filled beforehand, which Text cannot do, to prove that the rule
    // replaces the old content instead of keeping or extending it.
    Value(*cmd, 1)->SetWideString("'stale'");
    cmd->ExecuteUpdate();
    EXPECT_EQ(Value(*cmd, 1)->GetWideString(), QString::fromUtf8(c.list)) << c.shop;
  }
}

TEST_P(StartupRulesTest, OperatorListNeverCarriesPasswords) {
  Sql("INSERT INTO T_USER (F_ID, F_USERNAME, F_PASSWORD, F_POPEDOMVALUE) VALUES ('1', 'u', ?, '66')",
      {HashPassword("secret1")});
  auto users = Rows("TUserRule.GetAll", {Variant(true)});
  ASSERT_EQ(users->RecordCount(), 1);
  // The column itself must be absent; a blank password field would still fail here.
  EXPECT_EQ(users->FindField("F_PASSWORD"), nullptr);
  EXPECT_EQ(users->FieldByName("F_POPEDOMVALUE")->AsString(), "66");
}

TEST_P(StartupRulesTest, OperatorFingerprintsOfTheKindsAndShop) {
  Sql("INSERT INTO T_FINGERPLATE (F_ID, F_TYPE, F_IDENTITYID, F_FINGERPRINT, F_SHOPID) VALUES "
      "('1', '用户授权', 'a', 'T1', '001'), ('2', '管理授权', 'b', 'T2', '001'), ('3', '用户授权', 'c', 'T3', '002'), "
      "('4', '用户授权', 'd', 'T4', NULL), ('5', '员工', 'e', 'T5', '001')");
  // Joins the identities in the order the rule returns them, so the expected texts check the order
  // as well as the selection.
  auto ids = [&](const char* type, const char* shop) {
    auto ds = Rows("TFingerPlateRule.GetLocalAll", {Variant(type), Variant(shop)});
    QStringList out;
    for (ds->First(); !ds->Eof(); ds->Next()) out << ds->FieldByName("F_IDENTITYID")->AsString();
    return out.join(',');
  };
  // Row d has no shop and is returned for every shop asked for, while c belongs to 002 and is left
  // out.
  EXPECT_EQ(ids("用户授权", "001"), "a,d");
  // The kinds may come as one bare text or as a quoted list separated by commas.
  EXPECT_EQ(ids("'用户授权','管理授权'", "001"), "a,b,d");
  // Only one shop's operator kinds leave the server.
  EXPECT_EQ(ids("用户授权", ""), "");
  EXPECT_EQ(ids("员工", "001"), "");
  // A kind that is not allowed is dropped from the list and the rest still counts: e is missing, a
  // and d remain.
  EXPECT_EQ(ids("'员工','用户授权'", "001"), "a,d");
  EXPECT_EQ(ids("", "001"), "");
  auto ds = Rows("TFingerPlateRule.GetLocalAll", {Variant("用户授权"), Variant("002")});
  ASSERT_EQ(ds->RecordCount(), 2);
  EXPECT_EQ(ds->FieldByName("F_FINGERPRINT")->AsString(), "T3");
  EXPECT_NE(ds->FindField("F_TYPE"), nullptr);
}

TEST_P(StartupRulesTest, LastCheckoutAndRechargeTimes) {
  for (const char* m : {"TCheckOutRule.GetLastCheckOutDateTime", "TSupplementRule.GetLastSupplementDateTime"}) {
    auto cmd = Run(m, {Variant("001")});
    // None yet: day 0, never ahead of a clock.
    EXPECT_EQ(Value(*cmd, 1)->AsDateTime().value(), 0.0) << m;
  }
  // b is 23:00 on the same evening, three hours after a.
  const TDateTime a = TDateTime::EncodeDateTime(2026, 3, 9, 20, 0, 0, 0), b = a.IncHour(3);
  // The latest checkout of all, c3 on the next day, belongs to shop 002. The answer for 001 must
  // be b, so a maximum taken over all shops would fail.
  Sql("INSERT INTO T_CHECKOUT (F_ID, F_SHOPID, F_CHECKOUTDATETIME) VALUES ('c1', '001', ?), ('c2', '001', ?), "
      "('c3', '002', ?)",
      {Time(a), Time(b), Time(b.IncDay(1))});
  Sql("INSERT INTO T_SUPPLEMENT (F_ID, F_SHOPID, F_DATETIME) VALUES ('s1', '001', ?)", {Time(a)});
  auto c = Run("TCheckOutRule.GetLastCheckOutDateTime", {Variant("001")});
  EXPECT_EQ(Value(*c, 1)->AsDateTime().FormatDateTime("yyyy-mm-dd hh:nn:ss"), "2026-03-09 23:00:00");
  auto s = Run("TSupplementRule.GetLastSupplementDateTime", {Variant("001")});
  EXPECT_EQ(Value(*s, 1)->AsDateTime().FormatDateTime("yyyy-mm-dd hh:nn:ss"), "2026-03-09 20:00:00");
}

TEST_P(StartupRulesTest, ClosingAndReopeningBusinessDays) {
  const TDateTime start = TDateTime::EncodeDateTime(2026, 3, 9, 8, 0, 0, 0);
  // No end time is given, which makes this the day in progress.
  Sql("INSERT INTO T_DAYLOCK (F_AUTOID, F_DAYSTARTDATETIME, F_ISLOCKED, F_SHOPID) VALUES (1, ?, 0, '001')",
      {Time(start)});
  const char* s = "2026-03-09 08:00:00";
  const char* e = "2026-03-10 08:00:00";
  // The operator's name is sent as a workstation sends it, but the closed day checked below
  // carries the session's user instead.
  auto lock = [&](const char* method, const char* shop, const char* from, const char* to) {
    return Bool(QStringLiteral("TDayLockRule.") + method, {Variant(shop), Variant(from), Variant(to), Variant("管理员")});
  };
  // Refusals: another shop, a start that is no open day, an end before the start, no time.
  EXPECT_FALSE(lock("LockData", "002", s, e));
  EXPECT_FALSE(lock("LockData", "001", "2026-03-08 08:00:00", e));
  EXPECT_FALSE(lock("LockData", "001", s, "2026-03-09 07:00:00"));
  EXPECT_FALSE(lock("LockData", "001", s, "bald"));
  EXPECT_FALSE(lock("UnlockData", "001", s, e));  // not closed
  // The day in progress is closed and the next one opens at its end.
  EXPECT_TRUE(lock("LockData", "001", s, e));
  EXPECT_FALSE(lock("LockData", "001", s, e));  // closed already
  auto open = Rows("TDayLockRule.GetWorkablenessDateTime", {Variant("001")});
  ASSERT_EQ(open->RecordCount(), 1);
  // Closing has added a row of its own: it starts exactly where the closed day ended and has no
  // end yet.
  EXPECT_EQ(open->FieldByName("F_DAYSTARTDATETIME")->AsDateTime().FormatDateTime("yyyy-mm-dd hh:nn:ss"), e);
  EXPECT_TRUE(open->FieldByName("F_DAYENDDATETIME")->IsNull());
  auto closed = Rows("TDayLockRule.GetDayLockDateTime", {Variant("001")});
  ASSERT_EQ(closed->RecordCount(), 1);
  EXPECT_EQ(closed->FieldByName("F_USERNAME")->AsString(), TAppServerFixture::TestOperator);  // the session's
  // A checkout of the closed day is locked; one after it is not.
  Sql("INSERT INTO T_CHECKOUT (F_ID, F_SHOPID, F_CHECKOUTDATETIME) VALUES ('in', '001', ?), ('after', '001', ?)",
      {Time(start.IncHour(5)), Time(start.IncHour(25))});
  Sql("INSERT INTO T_SUPPLEMENT (F_ID, F_SHOPID, F_DATETIME) VALUES ('in', '001', ?)", {Time(start.IncHour(1))});
  // The day runs from 08:00 to 08:00. Five hours after its start is 13:00, inside it; 25 hours
  // after is 09:00 the next day, one hour past its end.
  EXPECT_TRUE(Bool("TDayLockRule.GetCheckoutIdIsLock", {Variant("001"), Variant("in")}));
  EXPECT_FALSE(Bool("TDayLockRule.GetCheckoutIdIsLock", {Variant("001"), Variant("after")}));
  // An unknown id counts as not locked and raises no error.
  EXPECT_FALSE(Bool("TDayLockRule.GetCheckoutIdIsLock", {Variant("001"), Variant("none")}));
  EXPECT_TRUE(Bool("TDayLockRule.GetSupplentIdIsLock", {Variant("001"), Variant("in")}));
  // Reopened: open again, and closing it again opens no further day.
  EXPECT_FALSE(lock("UnlockData", "001", s, "2026-03-10 09:00:00"));
  // Both ends must match the closed day: the call before, with an end one hour later, was refused.
  EXPECT_TRUE(lock("UnlockData", "001", s, e));
  EXPECT_FALSE(Bool("TDayLockRule.GetCheckoutIdIsLock", {Variant("001"), Variant("in")}));
  // The reopened day and the one that closing had opened are now both open.
  EXPECT_EQ(Rows("TDayLockRule.GetWorkablenessDateTime", {Variant("001")})->RecordCount(), 2);
  EXPECT_TRUE(lock("LockData", "001", s, e));
  // Still the two rows from before, since a day starting at that end already exists.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM T_DAYLOCK"), 2);
}

TEST_P(StartupRulesTest, ParameterBroadcastAndProgramUpdateState) {
  Listen("ws1");
  // A refusal comes back as text in the result, not as an exception.
  EXPECT_EQ(Text("TAutoUpdateParametersRule.SetParameterIsUpdate", {Variant("001"), Variant(""), Variant(true)}),
            "程序名称不能为空!");
  Text("TAutoUpdateParametersRule.SetParameterIsUpdate", {Variant("001"), Variant("Main_a_1"), Variant(true)});
  Text("TAutoUpdateParametersRule.SetParameterIsUpdate", {Variant("002"), Variant("Main_b_1"), Variant(true)});
  EXPECT_TRUE(Bool("TAutoUpdateParametersRule.SetUpdateParameter", {Variant("001")}));
  const QJsonArray got = Received("ws1");
  // Exactly one message: the reports made before it by single programs do not call the
  // workstations back.
  ASSERT_EQ(got.size(), 1);
  EXPECT_EQ(got[0].toObject()["arg"].toString(), "2");
  auto rows = Rows("TAutoUpdateParametersRule.GetParameterUpdateData", {Variant("001")});
  ASSERT_EQ(rows->RecordCount(), 1);
  for (const char* f : {"F_AUTOID", "F_LASTTIME", "F_PROJECTNAME", "F_SHOPID", "F_VALUE", "F_IsUpdate"})
    EXPECT_NE(rows->FindField(f), nullptr) << f;
  // The broadcast cleared the mark that the report had set to 1. Shop 002, checked below, keeps
  // its own.
  EXPECT_EQ(rows->FieldByName("F_IsUpdate")->AsInteger(), 0);
  const QString value = rows->FieldByName("F_VALUE")->AsString();
  EXPECT_FALSE(value.isEmpty());
  EXPECT_EQ(Rows("TAutoUpdateParametersRule.GetParameterUpdateData", {Variant("002")})
                ->FieldByName("F_IsUpdate")
                ->AsInteger(),
            1);
  // The program reports its update: one row, marked, time moved on.
  now = now.IncMinute(1);
  // Main_a_1 already has a row, which is updated in place. Only Main_c_2 adds one, so the shop
  // ends with two rows, not three.
  Text("TAutoUpdateParametersRule.SetParameterIsUpdate", {Variant("001"), Variant("Main_a_1"), Variant(true)});
  Text("TAutoUpdateParametersRule.SetParameterIsUpdate", {Variant("001"), Variant("Main_c_2"), Variant(true)});
  rows = Rows("TAutoUpdateParametersRule.GetParameterUpdateData", {Variant("001")});
  ASSERT_EQ(rows->RecordCount(), 2);
  EXPECT_EQ(rows->FieldByName("F_IsUpdate")->AsInteger(), 1);
  EXPECT_EQ(rows->FieldByName("F_LASTTIME")->AsDateTime().FormatDateTime("hh:nn:ss"), "14:31:05");
  rows->Next();
  // The second row carries the value read before the clock moved on, so a program's report does
  // not give the shop a new one.
  EXPECT_EQ(rows->FieldByName("F_VALUE")->AsString(), value);
}

TEST_P(StartupRulesTest, ParameterSavesCallEveryWorkstationBack) {
  Listen("ws1");
  auto params = Rows("TSystemParametersRule.GetAll", {Variant(true)});
  ASSERT_TRUE(params->Locate("F_ID", Variant("ReConnectTime")));
  params->Edit();
  params->FieldByName("F_VALUE")->SetAsString("2");
  params->Post();
  auto cmd = MakeCommand(*conn, "TSystemParametersRule.Save");
  // Set by hand because Run passes only texts and Booleans. Of the outputs, parameter 1 is the
  // error count, zero on success, and parameter 2 the message.
  Value(*cmd, 0)->SetAsVariant(params->Delta());
  cmd->ExecuteUpdate();
  ASSERT_EQ(Value(*cmd, 1)->GetInt32(), 0) << Value(*cmd, 2)->GetWideString().toStdString();
  QJsonArray got = Received("ws1");
  ASSERT_EQ(got.size(), 1);
  EXPECT_EQ(got[0].toObject()["arg"].toString(), "2");
  // A save that fails calls nobody.
  Run("TWorkerQueueParameterRule.InitWorkerQueueByShopID", {Variant("001")});
  auto shop = Rows("TWorkerQueueParameterRule.GetByShopID", {Variant("001")});
  ASSERT_GT(shop->RecordCount(), 0);
  shop->Edit();
  shop->FieldByName("F_VALUE")->SetAsString("1");
  shop->Post();
  const Variant delta = shop->Delta();
  // The delta was made from the rows as they were read. Changing them underneath makes its old
  // values stale, and the save has to fail.
  Sql("UPDATE T_WORKERQUEUEPARAMETER SET F_VALUE = 'changed' WHERE F_SHOPID = '001'");
  auto bad = MakeCommand(*conn, "TWorkerQueueParameterRule.Save");
  Value(*bad, 0)->SetAsVariant(delta);
  bad->ExecuteUpdate();
  EXPECT_NE(Value(*bad, 1)->GetInt32(), 0);
  // The first message was taken by the earlier poll, so anything found here would come from the
  // failed save or from the calls leading up to it.
  EXPECT_EQ(Received("ws1").size(), 0);
}

INSTANTIATE_TEST_SUITE_P(Databases, StartupRulesTest,
                         ::testing::Values(TSqlDialect::Kind::SQLite, TSqlDialect::Kind::PostgreSQL),
                         [](const auto& info) {
                           // The name ends each test's full name and must be unique. Every kind
                           // but SQLite is called PostgreSQL here, so a third kind in the list
                           // needs a name of its own.
                           return info.param == TSqlDialect::Kind::SQLite ? std::string("SQLite")
                                                                          : std::string("PostgreSQL");
                         });

}  // namespace
