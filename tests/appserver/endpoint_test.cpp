// Bad input against the endpoint itself, over raw HTTP: every request is
// refused with a clear error, answered in full, and changes nothing.
#include <gtest/gtest.h>
#include <httplib.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "appserver/app_server.h"
#include "appserver/rules/user_query_limit.h"
#include "appserver/sql_dialect.h"
#include "platform/dbx_error.h"
#include "tests/appserver/test_rules.h"
#include "tests/support/app_server_fixture.h"
#include "tests/support/raw_http_client.h"

namespace {

class EndpointTest : public ::testing::Test {
 protected:
  // A lambda builds the options in place, since the server is made in the member's initializer and
  // takes them whole.
  TAppServerFixture server{[] {
    TAppServerFixture::Options o;
    o.registerRules = RegisterTestRules;
    o.setupSql = QString::fromUtf8(TestTablesSql());
    // 256 * 1024 is 262144 bytes, the figure the size refusal must name; the limit is kept low so
    // that a test can exceed it with a small body.
    o.maxBodyBytes = 256 * 1024;
    return o;
  }()};
  // Declared after server because its initializer asks the server for its port, and members are
  // initialized in the order of their declaration.
  httplib::Client http{"127.0.0.1", server.Port()};

  void SetUp() override {
    http.set_basic_auth(server.User().toStdString(), server.Password().toStdString());
    // One row that every refused request must leave alone.
    server.Database().Exec("INSERT INTO T_ITEM (F_ID, F_NAME) VALUES ('001', 'x')");
  }
  // The status and the error text of an answer.
  std::pair<int, QString> Post(const std::string& path, const std::string& body) {
    auto res = http.Post(path, body, "application/json");
    // A status of -1 means that no HTTP answer came at all, so it cannot be mistaken for a
    // refusal. A body that is not a JSON object leaves the text empty instead.
    if (!res) return {-1, QString()};
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).object();
    return {res->status, o.value("error").toString()};
  }
  int Count(const char* table) {
    QSqlQuery q = server.Database().Prepare(QStringLiteral("SELECT COUNT(*) FROM ") + table);
    TDatabase::Exec(q);
    return q.next() ? q.value(0).toInt() : -1;
  }
};

TEST_F(EndpointTest, MalformedRequestsAreRefusedWithTheProblemNamed) {
  struct Case {
    const char* body;
    int status;
    const char* text;
  };
  // What cannot be read as a call or does not fit the method's signature is answered 400; an
  // unknown class or method is answered 404. A parameter's "t" may be left out, but if given it
  // must match the declared type. The number 3000000000 is whole yet above 2147483647, the largest
  // int32, and 1.5 is in range but not whole. Each text is only a part of the expected message.
  const Case cases[] = {
      {R"({"class":"TTestRule","method":"Add","params":[)", 400, "Malformed server-method request"},
      {R"([1,2])", 400, "the body is not a JSON object"},
      {R"({"method":"Add"})", 400, "\"class\" must be a text"},
      {R"({"class":"TTestRule","method":"Add","params":{}})", 400, "\"params\" must be an array"},
      {R"({"class":"TTestRule","method":"Add","params":[7]})", 400, "a parameter is not an object"},
      {R"({"class":"TTestRule","method":"Add","params":[{"o":0,"t":"int32","v":"1"},{"o":1,"t":"int32","v":1}]})", 400,
       "int32 value is not a number"},
      {R"({"class":"TTestRule","method":"Add","params":[{"o":0,"t":"text","v":"1"},{"o":1,"t":"int32","v":1}]})", 400,
       "type text where int32 is declared"},
      {R"({"class":"TTestRule","method":"Add","params":[{"o":0,"t":"int32","v":3000000000},{"o":1,"v":1}]})", 400,
       "int32 value is not a 32-bit integer"},
      {R"({"class":"TTestRule","method":"Add","params":[{"o":0,"v":1.5},{"o":1,"v":1}]})", 400, "not a 32-bit integer"},
      {R"({"class":"TTestRule","method":"Add","params":[{"o":0,"v":1},{"o":0,"v":1}]})", 400, "is given twice"},
      {R"({"class":"TTestRule","method":"Add","params":[{"o":0,"v":1},{"o":9,"v":1}]})", 400,
       "TTestRule.Add has 2 parameters; ordinal 9 is not one of them"},
      // Ordinals beyond the range of an int.
      {R"({"class":"TTestRule","method":"Add","params":[{"o":0,"v":1},{"o":1e57,"v":1}]})", 400,
       "TTestRule.Add has 2 parameters; ordinal 1e+57 is not one of them"},
      {R"({"class":"TTestRule","method":"Add","params":[{"o":-3e9,"v":1},{"o":1,"v":1}]})", 400, "ordinal -3e+09 is not one of them"},
      {R"({"class":"TTestRule","method":"Add","params":[{"o":1,"v":1}]})", 400, "Parameter 0 (p0) of TTestRule.Add is missing"},
      {R"({"class":"TTestRule","method":"Double","params":[{"o":0,"t":"money","v":12.5}]})", 400, "money value is not a decimal text"},
      {R"({"class":"TTestRule","method":"EchoText","params":[{"o":0,"t":"text","v":null}]})", 400, "null where text is declared"},
      {R"({"class":"TTestRule","method":"EchoPacket","params":[{"o":0,"t":"packet","v":"abc"}]})", 400,
       "packet value is not a data packet object"},
      {R"({"class":"TTestRule","method":"AddItem","params":[{"o":0,"t":"stringlist","v":[1]}]})", 400,
       "stringlist value is not an array of texts"},
      {R"({"class":"TTestRule","method":"Add","params":[{"o":0,"t":"int64","v":1}]})", 400, "unknown parameter type int64"},
      {R"({"class":"TTestRule","method":"Nope"})", 404, "Server method TTestRule.Nope not found"},
      {R"({"class":"TTestRule; DROP TABLE T_ITEM","method":"Add"})", 404, "Server class TTestRule; DROP TABLE T_ITEM not found"},
  };
  // All cases go through one running server, so a request that harmed it would also show in the
  // cases after it.
  for (const Case& c : cases) {
    const auto [status, text] = Post("/datasnap/call", c.body);
    EXPECT_EQ(status, c.status) << c.body;
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.text))) << c.body << " -> " << text.toStdString();
  }
  // The server still answers, and nothing changed.
  const auto [status, text] = Post("/datasnap/call", R"({"class":"TTestRule","method":"Add","params":[{"o":0,"v":2},{"o":1,"v":3}]})");
  EXPECT_EQ(status, 200) << text.toStdString();
  // The 1 is the row added in SetUp: nothing was added to it and it was not removed.
  EXPECT_EQ(Count("T_ITEM"), 1);
}

TEST_F(EndpointTest, CredentialsSizeAndPathAreChecked) {
  httplib::Client anonymous("127.0.0.1", server.Port());
  // The body has no "params", but the answer expected is 401 and not 400: credentials are judged
  // before the content of the call.
  auto res = anonymous.Post("/datasnap/call", R"({"class":"TTestRule","method":"Add"})", "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 401);
  EXPECT_NE(res->body.find("Authentication manager rejected user credentials"), std::string::npos);

  // 300 * 1024 is 307200 bytes of filler, over the fixture's limit of 262144 even without the JSON
  // around it.
  const std::string huge = R"({"class":"TTestStoreRule","method":"SaveDelta","params":[{"o":0,"v":")" +
                           std::string(300 * 1024, 'x') + R"("}]})";
  const auto [status, text] = Post("/datasnap/call", huge);
  EXPECT_EQ(status, 413);
  EXPECT_TRUE(text.contains("larger than the 262144 bytes")) << text.toStdString();

  EXPECT_EQ(Post("/datasnap/other", "{}").first, 404);
  auto get = http.Get("/datasnap/call");
  ASSERT_TRUE(get);
  // The path is right but the method is not, and the answer is the same 404 as for an unknown
  // path, not a 405.
  EXPECT_EQ(get->status, 404);
  EXPECT_NE(get->body.find("No such service"), std::string::npos);
  EXPECT_EQ(Count("T_ITEM"), 1);
}

// One keep-alive connection of raw HTTP: a credential accepted on it
// accepts no other on it.
TEST_F(EndpointTest, CredentialsAreCheckedOnEveryRequestOfAConnection) {
  // A plain socket is used because an HTTP client may open a new connection between requests
  // unnoticed; with one descriptor all the requests surely share one.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(uint16_t(server.Port()));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
  // The status of one request's answer, read whole (-1: the link broke).
  // A refused request leaves a body unread, and the server closes the
  // link after it: refused ones go without a body.
  const auto call = [fd](const std::string& user, const std::string& password, bool withBody) {
    const std::string body =
        withBody ? std::string(R"({"class":"TTestRule","method":"Add","params":[{"o":0,"v":2},{"o":1,"v":3}]})") : "";
    // Basic authentication is the Base64 form of user:password, sent anew with each request.
    const QByteArray basic = QByteArray::fromStdString(user + ":" + password).toBase64();
    const std::string request = "POST /datasnap/call HTTP/1.1\r\nHost: x\r\nAuthorization: Basic " + basic.toStdString() +
                                "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    // Without MSG_NOSIGNAL, writing to a connection the server has closed would raise SIGPIPE and
    // end the test program. A partial send is treated as a broken link.
    if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != ssize_t(request.size())) return -1;
    std::string answer;
    char buf[4096];
    // An answer may arrive in pieces, so reading goes on until the header's end and the announced
    // length are both there. With the header ending at 100 and a length of 20, the answer is whole
    // at 124 bytes, the 4 being the blank line's. Stopping earlier would leave the rest to be
    // taken for the next answer.
    for (;;) {
      const size_t end = answer.find("\r\n\r\n");
      if (end != std::string::npos) {
        const size_t at = answer.find("Content-Length: ");
        const size_t length = at == std::string::npos ? 0 : std::stoul(answer.substr(at + 16));
        // In "HTTP/1.1 200 OK" the three characters from position 9 are the status; likewise the
        // 16 above is the length of "Content-Length: ".
        if (answer.size() >= end + 4 + length) return std::stoi(answer.substr(9, 3));
      }
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      // Zero means the server closed the connection and a negative value is an error; in both
      // cases the answer cannot be completed.
      if (n <= 0) return -1;
      answer.append(buf, size_t(n));
    }
  };
  const std::string user = server.User().toStdString(), password = server.Password().toStdString();
  // Accepted and refused credentials alternate: a refusal right after an accepted request shows
  // that nothing is remembered, and the accepted one after a refusal shows that the connection
  // stays usable.
  EXPECT_EQ(call(user, password, true), 200);
  EXPECT_EQ(call(user, password + "x", false), 401);
  EXPECT_EQ(call(user, password, true), 200);
  EXPECT_EQ(call(user + "x", password, false), 401);
  EXPECT_EQ(call(user, "", false), 401);
  EXPECT_EQ(call(user, password, true), 200);
  ::close(fd);
}

// The answers' bytes as a client reads them: the status line and header
// lines, the body by its length; requests sent at once are answered in
// turn, and one that asks to close gets its answer before the close.
TEST_F(EndpointTest, AnswersAreWholeMessagesInTheOrderOfTheRequests) {
  TRawHttpClient client(server.Port());
  ASSERT_TRUE(client.Connected());
  // This is a whole header line with its line break, so the "\r\n" put after it in the GET request
  // is the blank line that ends the headers.
  const std::string auth = TRawHttpClient::BasicAuth(server.User(), server.Password());
  const std::string add = R"({"class":"TTestRule","method":"Add","params":[{"o":0,"v":2},{"o":1,"v":3}]})";
  // Only the output, ordinal 2, comes back; the inputs 2 and 3 are not repeated in the answer.
  const std::string sum = R"({"params":[{"o":2,"t":"int32","v":5}]})";
  const std::string head = "Content-Type: application/json; charset=utf-8\r\nServer: wexo-appserver\r\n";
  const std::string missing = R"({"error":"No such service: GET /datasnap/call"})";
  // Three requests in one write, the last asking to close.
  std::string last = TRawHttpClient::Post("/datasnap/call", add, auth);
  // The first line break ends the request line, so two characters further is where the header
  // lines begin.
  last.insert(last.find("\r\n") + 2, "Connection: close\r\n");
  ASSERT_TRUE(client.Send(TRawHttpClient::Post("/datasnap/call", add, auth) +
                          "GET /datasnap/call HTTP/1.1\r\nHost: x\r\n" + auth + "\r\n" + last));
  // The whole text is compared, so a header that is added, dropped or moved fails here even if
  // clients would not mind.
  EXPECT_EQ(client.ReadAnswer(), "HTTP/1.1 200 OK\r\n" + head +
                                     "Content-Length: " + std::to_string(sum.size()) + "\r\n\r\n" + sum);
  EXPECT_EQ(client.ReadAnswer(), "HTTP/1.1 404 Not Found\r\n" + head + "Content-Length: " +
                                     std::to_string(missing.size()) + "\r\n\r\n" + missing);
  // Only this answer carries Connection: close. The two before it must not, or a client would give
  // up the connection too early.
  EXPECT_EQ(client.ReadAnswer(), "HTTP/1.1 200 OK\r\n" + head + "Connection: close\r\nContent-Length: " +
                                     std::to_string(sum.size()) + "\r\n\r\n" + sum);
  EXPECT_TRUE(client.ClosedByPeer(std::chrono::seconds(5)));
}

TEST_F(EndpointTest, SqlTextInTextParametersChangesNothing) {
  // Each text is used in three ways: as a table to count, as a table to save into, and as plain
  // text. The first two must be refused and the third must come back unchanged.
  const char* attacks[] = {"T_ITEM; DELETE FROM T_ITEM", "T_ITEM WHERE 1=1; DROP TABLE T_LINE --", "' OR '1'='1",
                           "T_ITEM\"; DROP TABLE T_LINE; --"};
  auto conn = server.Connect();
  for (const char* a : attacks) {
    auto count = MakeCommand(*conn, "TTestRule.CountRows");
    count->Parameters()->GetParameterByOrdinal(0)->Value()->SetWideString(QString::fromUtf8(a));
    EXPECT_THROW(count->ExecuteUpdate(), TDBXError) << a;

    auto save = MakeCommand(*conn, "TTestStoreRule.SaveDelta");
    save->Parameters()->GetParameterByOrdinal(0)->Value()->SetWideString(QString::fromUtf8(a));
    // The packet deletes the row 001 that SetUp added, so a save that got through despite its
    // table name would show in the final count.
    save->Parameters()->GetParameterByOrdinal(1)->Value()->SetAsVariant(
        Variant(QByteArray(R"({"format":"wexo-packet","version":1,"fields":[{"name":"F_ID","type":"string"}],)"
                           R"("rows":[{"state":"deleted","original":["001"]}]})")));
    save->ExecuteUpdate();
    // Unlike the count above, a save that fails does not throw: it answers normally, with the
    // number of errors at ordinal 2 and the reason at 3.
    EXPECT_EQ(save->Parameters()->GetParameterByOrdinal(2)->Value()->GetInt32(), 1) << a;
    EXPECT_FALSE(save->Parameters()->GetParameterByOrdinal(3)->Value()->GetWideString().isEmpty());

    auto echo = MakeCommand(*conn, "TTestRule.EchoText");
    echo->Parameters()->GetParameterByOrdinal(0)->Value()->SetWideString(QString::fromUtf8(a));
    echo->ExecuteUpdate();
    EXPECT_EQ(echo->Parameters()->GetParameterByOrdinal(1)->Value()->GetWideString(), QString::fromUtf8(a));
  }
  EXPECT_EQ(Count("T_ITEM"), 1);
  EXPECT_EQ(Count("T_LINE"), 0);
}

TEST(SettingsTest, PasswordComesFromTheFileOrTheEnvironment) {
  QTemporaryDir dir;
  const QString ini = dir.filePath("wexo-appserver.ini");
  // The file does not exist yet, and that is an error of its own, not a start with default values.
  EXPECT_THROW(TAppServerSettings::Load(ini), EServerSettingsError);
  {
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Server]\r\nPort=8211\r\n[DataSnap]\r\nUserName=admin\r\n[Database]\r\nFile=data/shop.db\r\n");
  }
  // A password set in the environment the tests run in would otherwise let the load succeed.
  qunsetenv("WEXO_DS_PASSWORD");
  try {
    TAppServerSettings::Load(ini);
    FAIL() << "started without a password";
  } catch (const EServerSettingsError& e) {
    EXPECT_NE(std::string(e.what()).find("No DataSnap password"), std::string::npos);
  }
  qputenv("WEXO_DS_PASSWORD", "from-env");
  const TAppServerSettings s = TAppServerSettings::Load(ini);
  // The environment belongs to the whole process, so the variable is removed as soon as the
  // settings are read, before a failing check could leave it to later tests.
  qunsetenv("WEXO_DS_PASSWORD");
  EXPECT_EQ(s.port, 8211);
  EXPECT_EQ(s.dsUser, QStringLiteral("admin"));
  EXPECT_EQ(s.dsPassword, QStringLiteral("from-env"));
  EXPECT_EQ(s.database.kind, TSqlDialect::Kind::SQLite);
  // A relative path is taken from the settings file's folder, not from the directory the program
  // was started in.
  EXPECT_EQ(s.database.file, dir.filePath("data/shop.db"));
  // The user query's time limit: generous unless the file sets it, and
  // the server applies it.
  EXPECT_EQ(s.queryLimitMs, 120000);
  {
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Opening for writing empties the file, so this is its entire content now: 45 seconds are
    // expected as 45000 milliseconds, and the rest falls back to defaults.
    f.write("[Server]\r\nQueryLimitSeconds=45\r\n");
  }
  qputenv("WEXO_DS_PASSWORD", "from-env");
  TAppServerSettings limited = TAppServerSettings::Load(ini);
  qunsetenv("WEXO_DS_PASSWORD");
  EXPECT_EQ(limited.queryLimitMs, 45000);
  // The limit is one value for the whole process and outlives the server that set it, so it is
  // kept here and put back at the end.
  const int before = UserQueryLimitMs();
  limited.database.file = dir.filePath("unused.db");
  { TAppServer server(limited); }
  EXPECT_EQ(UserQueryLimitMs(), 45000);
  SetUserQueryLimitMs(before);
}

TEST(SchemaTest, ScriptsSplitAtStatementEnds) {
  // Holds semicolons that end nothing: in a line comment, in quoted text, in a block comment, and
  // in text with a doubled quote before it. The extra one at the end must not produce an empty
  // statement, so two remain.
  const QStringList s = SplitSqlScript("-- a; comment\nCREATE TABLE A (X VARCHAR(5) DEFAULT 'a;b');\n"
                                       "/* b; */ INSERT INTO A VALUES ('c''d;');;\n  ");
  ASSERT_EQ(s.size(), 2);
  EXPECT_TRUE(s[0].startsWith("CREATE TABLE A"));
  EXPECT_TRUE(s[0].endsWith("'a;b')"));
  // Compared whole: the block comment in front and the closing semicolon are gone, while the
  // doubled quote stays as written.
  EXPECT_EQ(s[1], QStringLiteral("INSERT INTO A VALUES ('c''d;')"));
}

// A trigger's body and a $$-quoted function are one statement each, and a
// section of the other database is left out.
TEST(SchemaTest, TriggerAndFunctionBodiesStayWhole) {
  // A marker line opens a section for one database, and @both returns to what they share, so the
  // first and last statements belong to each of them.
  const QString text = "CREATE TABLE A (X INT);\n-- @sqlite\n"
                       "CREATE TRIGGER T AFTER INSERT ON A BEGIN\n  INSERT INTO B VALUES (1);\n  DELETE FROM B;\nEND;\n"
                       "-- @postgresql\nCREATE FUNCTION F() RETURNS trigger AS $$ BEGIN DELETE FROM B; RETURN NULL; END $$ "
                       "LANGUAGE plpgsql;\nCREATE TRIGGER T AFTER INSERT ON A FOR EACH ROW EXECUTE FUNCTION F();\n"
                       "-- @both\nINSERT INTO A VALUES (2);";
  const QStringList lite = SplitSqlScript(TSqlDialect::Create(TSqlDialect::Kind::SQLite)->ExpandSchema(text));
  // Three are the table, the trigger and the insert. Splitting at the semicolons inside the
  // trigger's body would give more.
  ASSERT_EQ(lite.size(), 3) << lite.join(" | ").toStdString();
  EXPECT_TRUE(lite[1].startsWith("CREATE TRIGGER T AFTER INSERT ON A BEGIN"));
  EXPECT_TRUE(lite[1].endsWith("DELETE FROM B;\nEND"));
  EXPECT_EQ(lite[2], QStringLiteral("INSERT INTO A VALUES (2)"));
  const QStringList pg = SplitSqlScript(TSqlDialect::Create(TSqlDialect::Kind::PostgreSQL)->ExpandSchema(text));
  // Four here, as PostgreSQL's trigger needs a separate function; the semicolons between the $$
  // marks do not split it.
  ASSERT_EQ(pg.size(), 4) << pg.join(" | ").toStdString();
  EXPECT_TRUE(pg[1].endsWith("RETURN NULL; END $$ LANGUAGE plpgsql"));
  EXPECT_TRUE(pg[2].endsWith("EXECUTE FUNCTION F()"));
}

TEST(SchemaTest, SchemaFilesAreAppliedOnceAndRecorded) {
  QTemporaryDir dir;
  QDir().mkpath(dir.filePath("schema"));
  // An ASSERT inside the lambda leaves only the lambda, so after a failed open the test itself
  // goes on.
  auto write = [&](const char* name, const char* sql) {
    QFile f(dir.filePath(QStringLiteral("schema/") + name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(sql);
  };
  // The program's own first script is copied from its resources, so the folder starts with the
  // real 001 and the test's scripts follow it.
  QFile base(":/schema/001_base.sql");
  ASSERT_TRUE(base.open(QIODevice::ReadOnly));
  write("001_base.sql", base.readAll().constData());
  // The words between @ signs are placeholders that the database's dialect fills in; the primary
  // key read back below shows that the first was expanded.
  write("002_items.sql", "CREATE TABLE T_A (F_AUTOID @AUTOINC_PK@, F_DATA @BLOB@);");
  TDatabaseSettings s;
  s.file = dir.filePath("a.db");
  s.schemaDir = dir.filePath("schema");
  {
    TDatabase db(s);
    db.Open();
    // The version is the number of the last script applied, not how many ran; further down it goes
    // from 3 to 1000 with two files.
    EXPECT_EQ(db.SchemaVersion(), 2);
    // The catalog finds tables and columns in either case: T_A here as t_a, and F_NAME later as
    // f_name.
    ASSERT_NE(db.Catalog().Table("t_a"), nullptr);
    EXPECT_EQ(db.Catalog().Table("T_A")->primaryKey, QStringList{"F_AUTOID"});
  }
  write("003_more.sql", "ALTER TABLE T_A ADD COLUMN F_NAME VARCHAR(10);");
  TDatabase again(s);
  again.Open();  // 002 is not run twice (it would fail: T_A exists)
  EXPECT_EQ(again.SchemaVersion(), 3);
  EXPECT_NE(again.Catalog().Table("T_A")->Column("f_name"), nullptr);

  // Past 999 the numbers grow a digit and keep their order: 1000 runs after
  // 999, whose table it alters.
  write("1000_after.sql", "ALTER TABLE T_B ADD COLUMN F_LATER VARCHAR(10);");
  write("999_last.sql", "CREATE TABLE T_B (F_ID VARCHAR(10));");
  TDatabase wider(s);
  wider.Open();
  EXPECT_EQ(wider.SchemaVersion(), 1000);
  ASSERT_NE(wider.Catalog().Table("T_B"), nullptr);
  EXPECT_NE(wider.Catalog().Table("T_B")->Column("f_later"), nullptr);
}

}  // namespace
