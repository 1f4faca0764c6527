// The cloud member client against the cloud peer, with the shop's server
// in-process for the local member copy.
#include <QJsonDocument>
#include <QSqlQuery>

#include "foundation/json_converter.h"
#include "online/quorna_client.h"
#include "tests/online/cloud_fixture.h"
#include "tests/support/proxy_fixture.h"

namespace {

// Checks what the member client sends for its operations and what it makes of the replies: JSON
// values, defaults, type errors or an EQuornaException with the service's text. Apart from the
// test of the missing login, the tests log in through the fixture first, call the client and then
// read the requests the peer recorded. Scripted replies stand in for the peer's own answers where
// a fault or an odd body is needed. A second, in-process server plays the shop's own and receives
// the local copies of members, which are read back by SQL.
QJsonObject Member(const char* id, const QString& name, const char* tel) {
  return QJsonObject{{"id", id}, {"name", name}, {"movetel", tel}, {"shopid", "001"}, {"cancostmoney", 100.5}};
}

// The members are put in anew for each test, while the shop's server is started once for the suite
// and shared by its tests.
class QuornaClientTest : public CloudFixture {
 protected:
  // A derived suite hides this function with its own and passes another database kind to
  // SetUpServer, so both run the same set-up.
  static void SetUpTestSuite() { SetUpServer(TSqlDialect::Kind::SQLite); }
  static void SetUpServer(TSqlDialect::Kind aKind) {
    // Owned through a static raw pointer that the PostgreSQL suite shares; TearDownTestSuite has
    // to delete it before another suite starts its server.
    FServer = new TProxyFixture([](TRuleRegistry&) {}, 4, {}, aKind);
    // A shop of the cloud member service: its server keeps the cloud's copies.
    FServer->Server().Database().Exec(
        QStringLiteral("INSERT INTO T_WORKERQUEUEPARAMETER (F_ID, F_SHOPID, F_VALUE) "
                       "VALUES ('EnableOnlineMemberService', '001', '1')"));
  }
  static void TearDownTestSuite() {
    delete FServer;
    // Cleared so that no later suite sees the deleted server.
    FServer = nullptr;
  }
  void SetUp() override {
    CloudFixture::SetUp();
    // C1 has a telephone of its own, so a search by it gives one member; C2 and C3 share a name,
    // so a search by that name gives two.
    FCloud.Put("members", Member("C1", QStringLiteral(u"张三"), "13900000001"));
    FCloud.Put("members", Member("C2", QStringLiteral(u"李四"), "13900000002"));
    FCloud.Put("members", Member("C3", QStringLiteral(u"李四"), "13900000003"));
    // The server outlives the test, and copies from an earlier one would be counted as new.
    FServer->Server().Database().Exec(QStringLiteral("DELETE FROM T_CLIENT"));
  }
  // One text for each local copy: id, name, telephone and amount. The order by F_ID makes the list
  // comparable, and the amount passes through a double, so 100.5 prints as 100.5 and 7 as 7
  // whichever database holds it.
  QStringList LocalMembers() {
    QSqlQuery q = FServer->Server().Database().Prepare(
        QStringLiteral("SELECT F_ID, F_NAME, F_MOVETEL, F_CANCOSTMONEY FROM T_CLIENT ORDER BY F_ID"));
    q.exec();
    QStringList rows;
    while (q.next())
      rows << QStringLiteral("%1 %2 %3 %4").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                                 QString::number(q.value(3).toDouble()));
    return rows;
  }
  // Returns a copy of the latest request. At least one must have been sent, as the result is
  // dereferenced unchecked.
  TWebPeer::Request Last() { return *FCloud.Peer().LastRequest(); }
  // The body of a test that runs on both databases; the two TEST_F below merely call it.
  void AMemberReadOfOneMemberCopiesItToTheShopsServer();
  static TProxyFixture* FServer;
};
TProxyFixture* QuornaClientTest::FServer = nullptr;

// The shop's server on PostgreSQL.
class QuornaClientOnPostgres : public QuornaClientTest {
 protected:
  static void SetUpTestSuite() { SetUpServer(TSqlDialect::Kind::PostgreSQL); }
};

// No LogIn here: the client has to refuse the call itself, before anything reaches the network.
TEST_F(QuornaClientTest, BeforeAnyLoginEveryCallFailsAndSendsNothing) {
  TQuornaClient client;
  try {
    client.GetClientByID("C1");
    ADD_FAILURE() << "no exception";
  } catch (const EQuornaException& e) {
    EXPECT_EQ(e.Message(), QStringLiteral(u"Quorna服务未登录"));
  }
  EXPECT_THROW(client.SaveAllCheckOut(TQuornaClient::SaveCheckout({})), EQuornaException);
  // Covers the read and the write above together.
  EXPECT_TRUE(FCloud.Peer().Requests().empty());
}

// Follows the token through three expiries: one with a successful login, one with a refused login
// and one with an empty 401 body.
TEST_F(QuornaClientTest, A401LogsInOnceAndTheNextCallCarriesTheNewToken) {
  LogIn();
  FCloud.ExpireToken();
  TQuornaClient client;
  try {
    client.GetClientByID("C1");
    ADD_FAILURE() << "no exception";
  } catch (const EQuornaException& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral(u"错误: Unauthorized")));
  }
  // One login by LogIn and one caused by the 401. The call still fails, so it is for the caller to
  // try again.
  EXPECT_EQ(FCloud.Logins(), 2);
  ASSERT_EQ(FCloud.Peer().Requests().size(), 2u);  // the call and the login; the call is not repeated
  EXPECT_EQ(FCloud.Peer().Requests()[1].path, "/auth/auth/wexo/login");
  const auto members = client.GetClientByID("C1");
  ASSERT_TRUE(members);
  // The peer numbers its tokens by successful login, so token-2 shows that the client stored the
  // one from the re-login.
  EXPECT_EQ(Last().Header("Authorization"), "token-2");

  // A refused re-login is shown, and the old token stays.
  FCloud.ExpireToken();
  FCloud.RefuseLogins(QStringLiteral("locked"));
  // Queued beforehand, because the refusal is shown in a box while the call below is still
  // running.
  FBoxes.Answer(1);
  EXPECT_THROW(client.GetClientByID("C1"), EQuornaException);
  EXPECT_EQ(FBoxes.Texts(), QStringList({QStringLiteral(u"Quorna登录失败: locked")}));
  EXPECT_EQ(GetQuornaToken(), "token-2");
  // An empty 401 body reports nothing but gives nothing.
  FCloud.RefuseLogins(QString());
  // Logins are accepted again from here on, as token-3 shows below; the refused one used up no
  // number.
  FCloud.ExpireToken();
  // The 401 brings no body, so there is no error text to throw and the call just returns nothing.
  // The login still takes place, which the new token proves.
  FCloud.Peer().SetScript("/member/client/id/C1", {401, "", TWebPeer::Fault::EmptyBody, {}, true});
  EXPECT_FALSE(client.GetClientByID("C1"));
  EXPECT_EQ(GetQuornaToken(), "token-3");
}

TEST_F(QuornaClientTest, AMemberReadOfOneMemberCopiesItToTheShopsServer) {
  AMemberReadOfOneMemberCopiesItToTheShopsServer();
}
TEST_F(QuornaClientOnPostgres, AMemberReadOfOneMemberCopiesItToTheShopsServer) {
  AMemberReadOfOneMemberCopiesItToTheShopsServer();
}
// The copy is a side effect of reading: the test never asks for it, it looks into T_CLIENT after
// each read.
void QuornaClientTest::AMemberReadOfOneMemberCopiesItToTheShopsServer() {
  LogIn();
  TQuornaClient client;
  const auto one = client.GetClientByTelephone("13900000001");
  ASSERT_TRUE(one);
  EXPECT_EQ(one->Count(), 1);
  EXPECT_EQ(LocalMembers(), QStringList({QStringLiteral(u"C1 张三 13900000001 100.5")}));
  // Two members copy nothing; a read of one again updates the copy.
  EXPECT_EQ(client.GetClientByName(QStringLiteral(u"李四"))->Count(), 2);
  // Still C1 alone: a reply with two members is not copied, not even in part.
  EXPECT_EQ(LocalMembers().size(), 1);
  // The same id comes back with another name and amount. The list below must still have one row,
  // so the copy is updated by its id and not inserted twice.
  FCloud.Peer().SetScript("/member/client/vid/C1",
                          {200, R"([{"id":"C1","name":"张三丰","movetel":"13900000001","cancostmoney":7}])"});
  client.GetVClientByID("C1");
  EXPECT_EQ(LocalMembers(), QStringList({QStringLiteral(u"C1 张三丰 13900000001 7")}));
}

TEST_F(QuornaClientTest, OutsideTextStaysOneSegmentOrOneValue) {
  LogIn();
  // Holds a slash, a question mark, an ampersand, a space and a Chinese character, which would
  // each break or change an address if left unencoded.
  const QString name = QStringLiteral(u"a/b?c&d e中");
  FCloud.Put("members", Member("C9", name, "1"));
  TQuornaClient client;
  const auto found = client.GetClientByName(name);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->Count(), 1);
  // The peer's path is the decoded one; it equals the name only if the slash and question mark
  // were sent encoded.
  EXPECT_EQ(QString::fromStdString(Last().path), "/member/client/vname/" + name);
  // The end date tries to smuggle in a parameter. Unencoded, x&size=9 would end the date at x and
  // add a second size; encoded, it stays one value and the query's own size of 0 is the only one.
  ClientsQuery q = ClientsQuery::BuildQuery(QStringList{"001"}, QStringLiteral("2024-03-01 08:00"),
                                            QStringLiteral("x&size=9"), QStringLiteral("C1"), true, false);
  client.GetSupplements(q);
  const auto req = Last();
  EXPECT_EQ(req.path, "/member/supplement/getSupplements");
  EXPECT_EQ(req.Param("startDate"), "2024-03-01 08:00");
  EXPECT_EQ(req.Param("endDate"), "x&size=9");
  EXPECT_EQ(req.Param("size"), "0");
  EXPECT_EQ(req.params.count("size"), 1u);
}

// Runs the operations from a table, so a new one needs just a line with its method, its address
// after /member/ and the call.
TEST_F(QuornaClientTest, EveryOperationAsksItsPath) {
  LogIn();
  // These two records answer the reads by id further down, S1 with its money and R1 with its
  // clientId.
  FCloud.Put("supplements", QJsonObject{{"id", "S1"}, {"clientId", "C1"}, {"money", 50}});
  FCloud.Put("credits", QJsonObject{{"id", "R1"}, {"clientId", "C1"}});
  TQuornaClient c;
  const ClientsQuery q = ClientsQuery::BuildQuery(QStringList{"001"}, false, false);
  // Taken from the same query object the calls receive and appended straight to the path, so the
  // table checks the address and leaves the encoding of the values to the test above.
  const std::string qs = q.EncodedInquiryStr().toStdString();
  const TJsonValue member = *TJsonValue::Parse(R"({"id":"C1","password":"x"})");
  // Written without the trailing zero in the address of clearCredit: 12.50 is sent as 12.5.
  const Currency money = Currency::parse("12.50");
  struct TCase {
    const char* method;
    std::string target;
    std::function<void()> call;
  };
  // Addresses are compared in encoded form: the comma of C1,C2 becomes %2C and Chinese text its
  // UTF-8 bytes. The path need not follow the order of the arguments; the birthday call takes the
  // shop last and sends it first. The calls capture the client and the query by reference, so both
  // must outlive the table.
  const std::vector<TCase> cases = {
      {"GET", "client/tel/139", [&] { c.GetClientByTelephone("139"); }},
      {"GET", "client/id/C1", [&] { c.GetClientByID("C1"); }},
      {"GET", "client/memberByTime/clientId/C1", [&] { c.GetClientByTimeByID("C1"); }},
      {"GET", "client/memberByTime/clientIds/C1%2CC2", [&] { c.GetClientByTimeByIDs("C1,C2"); }},
      {"GET", "client/finger/id/C1", [&] { c.GetClientFingerPrintHash("C1"); }},
      {"GET", "client/search/13", [&] { c.GetClientFuzzy("13"); }},
      {"GET", "client/search/13/shopId/001", [&] { c.GetClientFuzzyByShopId("13", "001"); }},
      {"GET", "client/notCostMoney/clientId/C1", [&] { EXPECT_EQ(c.GetClientNotCostMoney("C1"), Currency::parse("88.5")); }},
      {"GET", "client/birthday/shop/001/start/0301/end/0331/lunaryStart/0201/lunaryEnd/0230",
       [&] { c.GetVBirthDayAwoke("0301", "0331", "0201", "0230", "001"); }},
      {"GET", "client/visitCount/clientId/C1", [&] { c.GetVVisitCountByID("C1"); }},
      {"GET", "client/supplementCount/clientId/C1", [&] { c.GetVSupplementCount("C1"); }},
      {"GET", "client/clientUseCount/clientId/C1/startDate/2024-03-01/endDate/2024-03-31",
       [&] { EXPECT_EQ(c.GetClientUseCount("C1", "2024-03-01", "2024-03-31"), 4); }},
      {"GET", "client/getByQuery" + qs, [&] {
         // The page is an out parameter. The ASSERT inside leaves only this lambda, and the checks
         // of the loop still run.
         std::optional<PageableDTO> page;
         c.GetByPage(q, page);
         ASSERT_TRUE(page);
         EXPECT_EQ(page->constent.Count(), 3);
         EXPECT_EQ(page->totalElements, 3);
       }},
      {"GET", "client/get" + qs, [&] {
         TJsonResult r;
         c.Get(q, r);
         EXPECT_EQ(r->Count(), 3);
       }},
      {"GET", "client/getMemberAmply" + qs, [&] { c.GetMemberAmply(q); }},
      {"GET", "client/getTotalData" + qs, [&] { c.GetTotalData(q); }},
      {"GET", "client/getByTime" + qs, [&] { c.GetByTime(q); }},
      {"GET", "client/getCardChange" + qs, [&] { c.GetCardChage(q); }},
      {"GET", "client/internalCardId/K1", [&] { c.CheckInternalCardId("K1"); }},
      {"GET", "cardManager/id/M1", [&] { c.GetCardManagerData("M1"); }},
      {"GET", "client/vname/%E6%9D%8E%E5%9B%9B", [&] { EXPECT_EQ(c.GetClientByName(QStringLiteral(u"李四"))->Count(), 2); }},
      {"GET", "client/vid/C1", [&] { c.GetVClientByID("C1"); }},
      {"GET", "supplement/getSupplements" + qs, [&] { c.GetSupplements(q); }},
      {"GET", "supplement/getSupplementByTime" + qs, [&] { c.GetSupplementByTime(q); }},
      {"GET", "supplement/getSupplementById/S1",
       [&] { EXPECT_EQ(c.GetSupplementById("S1")->Find("money")->AsString(), "50"); }},
      {"GET", "credit/id/R1", [&] { EXPECT_EQ(c.GetCreditById("R1")->Find("clientId")->AsString(), "C1"); }},
      {"GET", "supplement/getSupplementByTimeById/S1", [&] { c.GetSupplementByTimeById("S1"); }},
      {"GET", "supplement/getSupplementWorkerById/S1", [&] { c.GetSupplementWorkerById("S1"); }},
      {"GET", "supplement/getSupplementPaymentById/S1", [&] { c.GetSupplementPaymentById("S1"); }},
      {"GET", "credit/getCredits" + qs, [&] { c.GetCredits(q); }},
      {"GET", "credit/getCreditsByClient" + qs, [&] { c.GetCreditsByClient(q); }},
      {"GET", "consume/getConsumes" + qs, [&] { c.GetConsumes(q); }},
      {"GET", "arrearage/getArrearages" + qs, [&] { c.GetArrearages(q); }},
      {"GET", "arrearage/getArrearages" + qs, [&] { c.GetBackArrearages(q); }},
      {"GET", "arrearage/getArrearage/id/A1", [&] { c.GetArrearage("A1"); }},
      {"GET", "arrearage/getAlreadyBackMoney/id/A1",
       [&] { EXPECT_EQ(c.GetAlreadyBackMoney("A1"), Currency::parse("20.25")); }},
      {"POST", "client/changePassword", [&] { EXPECT_TRUE(c.ChangePassword(member)); }},
      {"POST", "client/changeInternalCardId", [&] { c.ChangeInternalCardId(member); }},
      {"POST", "supplement/changeSupplementType/autoId/7/newType/%E7%8E%B0%E9%87%91",
       [&] { EXPECT_TRUE(c.ChangeSupplementType("7", QStringLiteral(u"现金"))); }},
      {"POST", "credit/clearCredit/id/R1/type/1/clientId/C1/money/12.5",
       [&] { EXPECT_TRUE(c.ClearCredit("R1", "1", "C1", money)); }},
  };
  for (const TCase& t : cases) {
    SCOPED_TRACE(t.target);
    // The log is emptied before each call, so a size of 1 means that this call sent exactly one
    // request, with no login or second try.
    FCloud.Peer().ClearRequests();
    t.call();
    ASSERT_EQ(FCloud.Peer().Requests().size(), 1u);
    EXPECT_EQ(Last().method, t.method);
    EXPECT_EQ(Last().target, "/member/" + t.target);
    // Still the first token after all the calls, so none of them logged in again.
    EXPECT_EQ(Last().Header("Authorization"), "token-1");
  }
  EXPECT_FALSE(c.GetClient("x", true));
}

// The bodies are compared as text, not as parsed JSON, so the order of the keys is part of what is
// checked.
TEST_F(QuornaClientTest, WritesSendTheirPairsInOrder) {
  LogIn();
  TQuornaClient c;
  const TJsonValue member = *TJsonValue::Parse(R"({"id":"C1"})");
  const TJsonValue log = *TJsonValue::Parse(R"({"k":1})");
  struct TCase {
    const char* path;
    std::string body;
    std::function<void()> call;
  };
  // A null pointer or an empty text leaves its key out: the second changeCardState sends clientDTO
  // alone. Texts that hold JSON go in as JSON, not as quoted strings. The keys have an order of
  // their own: saveArrearage takes the client last and sends it first. A deleted arrearage carries
  // its id twice, a deleted repayment its own id B1 beside the arrearage A1.
  const std::vector<TCase> cases = {
      {"client/changeCardState", R"({"clientDTO":{"id":"C1"},"clientStateChangeLogDTO":{"k":1},"prefix":"P"})",
       [&] { c.ChangeCardState(&member, &log, "P"); }},
      {"client/changeCardState", R"({"clientDTO":{"id":"C1"}})", [&] { c.ChangeCardState(&member, nullptr, ""); }},
      {"client/editClient", R"({"client":{"id":"C1"},"dataUploadLog":{"k":1},"cardManager":{"k":1}})",
       [&] { c.EditClient(&member, nullptr, &log, &log); }},
      {"client/saveCardChange",
       R"({"client":[{"id":"C1"}],"memberByTime":[],"cardManger":{"m":1},"cardChangeLog":{"c":1},"moneyLog":{"l":1},)"
       R"("clientStateChangeLog":{"s":1},"clientId":"C1"})",
       [&] {
         EXPECT_TRUE(c.SaveChangeCard(R"([{"id":"C1"}])", "[]", R"({"m":1})", R"({"c":1})", R"({"l":1})", R"({"s":1})",
                                      "C1", ""));
       }},
      {"autoId/newAutoId", R"({"tableName":"T_CLIENT","shopId":"","id":0})",
       [&] { EXPECT_EQ(c.GetNewAutoId("T_CLIENT", "001"), 100); }},
      {"credit/save", R"({"clientDTO":{"id":"C1"},"creditDTO":{"id":"R1"},"moneyLog":{"m":1}})",
       [&] { EXPECT_TRUE(c.SaveCredit(R"({"id":"C1"})", R"({"id":"R1"})", R"({"m":1})")); }},
      {"arrearage/delArrearage", R"({"arrearageId":"A1","id":"A1","clientId":"C1","money":12.5})",
       [&] { c.DelArrearage("A1", "C1", Currency::parse("12.50")); }},
      {"arrearage/delBackArrearage", R"({"arrearageId":"A1","id":"B1","clientId":"C1","money":3})",
       [&] { c.DelBackArrearage("A1", "B1", "C1", Currency::fromInt64(3)); }},
      {"arrearage/saveArrearage", R"({"client":{"id":"C1"},"arrearage":{"id":"A2"}})",
       [&] { EXPECT_TRUE(c.SaveArrearage("", R"({"id":"A2"})", R"({"id":"C1"})")); }},
  };
  for (const TCase& t : cases) {
    SCOPED_TRACE(t.path);
    t.call();
    EXPECT_EQ(Last().method, "POST");
    EXPECT_EQ(Last().path, std::string("/member/") + t.path);
    // Compares the last request only; earlier ones stay in the log here.
    EXPECT_EQ(Last().body, t.body);
  }
  // A table other than asked gives -1.
  FCloud.Peer().SetScript("/member/autoId/newAutoId", {200, R"({"tableName":"T_OTHER","id":5})"});
  EXPECT_EQ(c.GetNewAutoId("T_CLIENT", ""), -1);
}

// Two ways of refusing bad arguments: some calls throw with the parameter's name, others return a
// harmless result.
TEST_F(QuornaClientTest, ArgumentChecksAndShortCutsSendNothing) {
  LogIn();
  TQuornaClient c;
  struct TCase {
    std::function<void()> call;
    QString text;
  };
  // The texts end in a blank, which is part of the comparison.
  for (const TCase& t : std::vector<TCase>{
           {[&] { c.GetClientByName(""); }, "GetClientByName param [pvName] is empty "},
           {[&] { c.GetCardManagerData(""); }, "GetCardManagerData param [pvId] is empty "},
           {[&] { c.GetNewAutoId("", "001"); }, "GetNewAutoId param [pvTableName] is empty "}}) {
    try {
      t.call();
      ADD_FAILURE() << "no exception";
    } catch (const EQuornaException& e) {
      EXPECT_EQ(e.Message(), t.text);
    }
  }
  // An empty id gives an empty list, not a missing result, so Count can be asked at once.
  EXPECT_EQ(c.GetClientByID("")->Count(), 0);
  EXPECT_EQ(c.GetArrearage("")->Count(), 0);
  // An amount of zero has nothing to clear and answers false without asking the service.
  EXPECT_FALSE(c.ClearCredit("R1", "1", "C1", Currency()));
  // One check for all the calls above; LogIn itself leaves no request in the log.
  EXPECT_TRUE(FCloud.Peer().Requests().empty());
}

TEST_F(QuornaClientTest, EmptyRepliesGiveDefaultsAndErrorBodiesTheirLines) {
  LogIn();
  TQuornaClient c;
  // Scripted for no particular path, so it answers all the calls that follow, whatever their
  // address.
  FCloud.Peer().SetScript("", {200, "", TWebPeer::Fault::EmptyBody});
  EXPECT_FALSE(c.GetClientByTelephone("1"));
  EXPECT_EQ(c.GetClientNotCostMoney("C1"), Currency());
  EXPECT_EQ(c.GetClientUseCount("C1", "a", "b"), 0);
  EXPECT_EQ(c.GetAlreadyBackMoney("A1"), Currency());
  EXPECT_EQ(c.GetNewAutoId("T_CLIENT", ""), -1);
  EXPECT_FALSE(c.SaveCredit("", "", ""));
  // Given a value beforehand, so that the check sees GetByPage clear it and not merely leave it
  // empty.
  std::optional<PageableDTO> page = PageableDTO();
  c.GetByPage(ClientsQuery(), page);
  EXPECT_FALSE(page);
  // An empty 500 is no error either.
  FCloud.Peer().SetScript("", {500, "", TWebPeer::Fault::EmptyBody});
  EXPECT_FALSE(c.GetClientByTelephone("1"));
  // With a body, the same status becomes an exception whose text joins path, error, exception and
  // message in this order, one to a line.
  FCloud.Peer().SetScript("", {500, R"({"path":"/member/x","error":"Internal","exception":"NPE","message":"boom"})"});
  try {
    c.GetClientByTelephone("1");
    ADD_FAILURE() << "no exception";
  } catch (const EQuornaException& e) {
    EXPECT_EQ(e.Message(), QStringLiteral(u"请求路径: /member/x\r\n错误: Internal \r\n异常: NPE \r\n信息: boom "));
  }
  // A 200 that is no JSON gives nothing; one of the other kind is a type error.
  FCloud.Peer().SetScript("", {200, "<html>"});
  EXPECT_FALSE(c.GetClientByTelephone("1"));
  // Valid JSON, but an object where a list is due. That is told apart from a body that cannot be
  // parsed, which counts as no reply.
  FCloud.Peer().SetScript("", {200, "{}"});
  EXPECT_THROW(c.GetClientByTelephone("1"), EJsonTypeError);
  FCloud.Peer().SetScript("", {200, R"({"clearCreditDate":null})"});
  // A null date means the credit was not cleared, hence false. The amount is 1 because zero would
  // return before any request.
  EXPECT_FALSE(c.ClearCredit("R1", "1", "C1", Currency::fromInt64(1)));
}

TEST_F(QuornaClientTest, TheCheckoutDocumentHasItsPairsInOrder) {
  LogIn();
  QStringList deltas;
  // Builds the eleven parts by position. Parts 1, 2, 4, 5 and 8 are lists and the others objects;
  // each holds its own index, so a part under the wrong key shows in the text.
  for (int i = 0; i < 11; ++i) {
    const bool array = i == 1 || i == 2 || i == 4 || i == 5 || i == 8;
    deltas << (array ? QStringLiteral("[{\"n\":%1}]").arg(i) : QStringLiteral("{\"n\":%1}").arg(i));
  }
  // An empty part drops its key altogether: the document goes from part 6 straight to part 8.
  deltas[7].clear();  // no credit
  const TJsonValue doc = TQuornaClient::SaveCheckout(deltas);
  EXPECT_EQ(doc.ToJson(),
            R"({"checkOutDTO":{"n":0},"receiveDTOs":[{"n":1}],"consumeDTOs":[{"n":2}],"clientDTO":{"n":3},)"
            R"("memberByTimeDTOs":[{"n":4}],"ticketDTOs":[{"n":5}],"weixinPayDTO":{"n":6},)"
            R"("checkoutPayMentDTOs":[{"n":8}],"synBusinessMDTO":{"n":9},"moneyLogDTO":{"n":10}})");
  TQuornaClient c;
  // The reply comes back as text, so success is the word "true" and not a boolean; an empty reply
  // gives an empty text further down.
  EXPECT_EQ(c.SaveAllCheckOut(doc), "true");
  EXPECT_EQ(Last().path, "/member/client/checkout/save");
  EXPECT_EQ(Last().body, doc.ToJson().toStdString());
  // All empty: an empty document, still posted.
  EXPECT_EQ(c.SaveAllCheckOut(TQuornaClient::SaveCheckout(QStringList(11, QString()))), "true");
  // No key at all is left when the eleven parts are empty, yet the request is sent.
  EXPECT_EQ(Last().body, "{}");
  FCloud.Peer().SetScript("/member/client/checkout/save", {200, "", TWebPeer::Fault::EmptyBody});
  EXPECT_EQ(c.SaveAllCheckOut(doc), "");
  // The other kind where an object is due is a type error.
  deltas[0] = "[]";
  // Thrown while the document is built, so a wrong part never reaches the service.
  EXPECT_THROW(TQuornaClient::SaveCheckout(deltas), EJsonTypeError);
}

}  // namespace
