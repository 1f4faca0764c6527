// THTTP against the web peer: statuses, bodies, the token header, the base
// URI, time-outs, dropped connections and certificate checks.
#include <gtest/gtest.h>

#include "tests/online/qstring_print.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <algorithm>

#include "foundation/app_info.h"
#include "online/cloud_http.h"
#include "platform/ini_file.h"
#include "tests/support/web_peer.h"

namespace {

// Each test gets a web peer of its own. The peer answers from the handler on "/", except where a
// test scripts a path.
class CloudHttp : public ::testing::Test {
 protected:
  void SetUp() override {
    // The handler serves every path below "/", so "x", "a" and "/base" get an answer without a
    // script. Its object holds one value of each kind the readers ask for, the token one level
    // down.
    FPeer.AddHandler("/", [](const TWebPeer::Request& req, TWebPeer::Answer& a) {
      a.body = "{\"path\":\"" + req.path + "\",\"n\":7,\"money\":12.5,\"ok\":true,\"data\":{\"token\":\"t\"}}";
      return true;
    });
  }
  void TearDown() override {
    // The time-out test writes ReadSeconds to the system file, which outlives the fixture. Without
    // the erase its one-second limit would reach later tests.
    TIniFile(TAppInfo().SystemFile()).EraseSection(QStringLiteral("Http"));
  }
  TWebPeer FPeer;
};

struct TStatusCase {
  const char* name;
  TWebPeer::Script script;
  // Expected flags of the result. They are separate: a 401 sets both not-ok and authIssue, a 500
  // only not-ok.
  bool ok, authIssue, empty;
  const char* trimmed;  // the text result
};

TEST_F(CloudHttp, StatusesAndBodiesComeBackAsGiven) {
  // A 200 without a body is ok and empty, while a 204 is empty and not ok, although it is a
  // success status in HTTP.
  const std::vector<TStatusCase> cases = {
      {"200 empty", {200, "", TWebPeer::Fault::EmptyBody}, true, false, true, ""},
      {"204", {204, ""}, false, false, true, ""},
      {"401 with a body", {401, "{\"error\":\"Unauthorized\"}"}, false, true, false, "{\"error\":\"Unauthorized\"}"},
      {"500", {500, "{\"error\":\"boom\"}"}, false, false, false, "{\"error\":\"boom\"}"},
      {"blanks around an array", {200, "  [1, 2]\n "}, true, false, false, "[1, 2]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FPeer.SetScript("/res", c.script);
    THTTP http(FPeer.BaseUrl());
    THTTPResult r;
    http.GetSync(QStringLiteral("res"), r);
    EXPECT_EQ(r.StatusCode, quint32(c.script.status.value_or(200)));
    EXPECT_EQ(r.IfOk, c.ok);
    EXPECT_EQ(r.IfAuthIssue, c.authIssue);
    EXPECT_EQ(r.IfResponseEmpty, c.empty);
    EXPECT_EQ(r.Response.trimmed(), QString::fromUtf8(c.trimmed));
    EXPECT_EQ(r.RequestUrl, FPeer.BaseUrl() + "/res");
    EXPECT_EQ(r.RequestMethod, "GET");
    // An empty response may not count as a success, even where IfOk is true, as in the first case.
    EXPECT_FALSE(r.Success() && c.empty);

    bool ok = true, unauthed = false;
    // This overload returns the text already trimmed, so "  [1, 2]\n " comes back as "[1, 2]". The
    // flags start as true and false, so the 401 case proves that both are written.
    EXPECT_EQ(http.GetSync(QStringLiteral("res"), ok, unauthed), QString::fromUtf8(c.trimmed));
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(unauthed, c.authIssue);
  }
  // The raw body keeps its blanks; the readers see an array.
  FPeer.SetScript("/res", {200, "  [1, 2]\n "});
  THTTP http(FPeer.BaseUrl());
  THTTPResult r;
  http.GetSync(QStringLiteral("res"), r);
  EXPECT_EQ(r.Response, "  [1, 2]\n ");
  EXPECT_FALSE(r.GetJsonObject());
  ASSERT_TRUE(r.GetJsonValue());
  EXPECT_TRUE(r.GetJsonValue()->IsArray());
  // A named read on an array raises. This differs from a body that is no JSON, where the same read
  // gives the default.
  EXPECT_THROW(r.S("a"), EJsonTypeError);
  ASSERT_TRUE(r.Item(1).has_value() == false);  // an element that is no object
}

TEST_F(CloudHttp, ReadersTakeTheirPathOrTheirDefault) {
  THTTP http(FPeer.BaseUrl());
  THTTPResult r;
  http.GetSync(QStringLiteral("x"), r);
  EXPECT_EQ(r.S("data.token"), "t");
  EXPECT_EQ(r.I("n"), 7);
  EXPECT_EQ(r.C("money"), Currency::parse("12.5"));
  EXPECT_TRUE(r.B("ok"));
  EXPECT_EQ(r.S("missing"), "");
  // The numeric default is -1, used both for a missing path and for a value that is no number,
  // such as the text "t". A caller cannot tell it from a real -1.
  EXPECT_EQ(r.I("missing"), -1);
  EXPECT_EQ(r.I("data.token"), -1);
  EXPECT_FALSE(r.B("missing"));
  EXPECT_EQ(r.C("missing"), Currency::fromInt64(-1));
  // The same result object is used again, so the second request must replace the JSON parsed from
  // the first.
  FPeer.SetScript("/x", {200, "not json"});
  http.GetSync(QStringLiteral("x"), r);
  EXPECT_EQ(r.S("a"), "");
  EXPECT_FALSE(r.GetJsonValue());
  EXPECT_FALSE(r.GetJsonArray());
}

TEST_F(CloudHttp, TheTokenGoesAloneInTheAuthorizationHeaderAndOnlyWhenSet) {
  THTTP http(FPeer.BaseUrl());
  bool ok = false;
  http.GetSync(QStringLiteral("a"), ok);
  EXPECT_FALSE(FPeer.LastRequest()->HasHeader("Authorization"));
  http.SetAuthToken(QStringLiteral("abc.def"));
  http.GetSync(QStringLiteral("a"), ok);
  // The header value is the bare token, with no scheme word such as Bearer before it.
  EXPECT_EQ(FPeer.LastRequest()->Header("Authorization"), "abc.def");
  // The plain Get never sends it, and requests the base URI itself.
  THTTP plain(FPeer.BaseUrl() + "/base");
  plain.SetAuthToken(QStringLiteral("abc.def"));
  EXPECT_FALSE(plain.Get().isEmpty());
  EXPECT_EQ(FPeer.LastRequest()->path, "/base");
  EXPECT_FALSE(FPeer.LastRequest()->HasHeader("Authorization"));
}

TEST_F(CloudHttp, PostsCarryTheirBodyOrNone) {
  // The base ends in a slash and the resource begins with one; the join must still give "/p" and
  // not "//p".
  THTTP http(FPeer.BaseUrl() + "/");
  TJsonValue body = TJsonValue::MakeObject();
  // "b" is added before "a" to show that the pairs keep their order of insertion and are not
  // sorted.
  body.Add("b", 1);
  body.Add("a", "中");
  bool ok = false;
  http.PostSync(QStringLiteral("/p"), &body, ok);
  auto last = FPeer.LastRequest();
  EXPECT_EQ(last->path, "/p");
  EXPECT_EQ(last->method, "POST");
  EXPECT_EQ(last->body, "{\"b\":1,\"a\":\"中\"}");
  EXPECT_EQ(last->Header("Content-Type"), "application/json");
  http.PostSync(QStringLiteral("p"), QStringLiteral("plain"), ok);
  EXPECT_EQ(FPeer.LastRequest()->body, "plain");
  THTTPResult r;
  // A null object still makes a POST, with an empty body.
  http.PostObjectSync(QStringLiteral("p"), nullptr, r);
  EXPECT_EQ(FPeer.LastRequest()->method, "POST");
  EXPECT_EQ(FPeer.LastRequest()->body, "");
  EXPECT_TRUE(r.IfOk);
}

TEST_F(CloudHttp, TheMapperDropsTheLeadingFAndWritesDateTimesAsUtc) {
  // Only a leading F is dropped and the rest keeps its case: "FisUpload" becomes "isUpload", while
  // "userId" stays whole. The number 0 stays a number and does not turn into false. The time keeps
  // its 14:30 and gets milliseconds and a Z.
  struct TRow : TJsonMappable {
    std::vector<TMappedField> MappedFields() const override {
      return {{"FtableName", "T_CLIENT"},
              {"userId", "u"},
              {"Fmoney", 12.5},
              {"FisUpload", 0},
              {"Fflag", true},
              {"FdateTime", MapDateTime(TDateTime::EncodeDateTime(2024, 3, 5, 14, 30, 0, 0))}};
    }
  } row;
  EXPECT_EQ(MapObjectToJson(row).ToJson(),
            "{\"tableName\":\"T_CLIENT\",\"userId\":\"u\",\"money\":12.5,\"isUpload\":0,\"flag\":true,"
            "\"dateTime\":\"2024-03-05T14:30:00.000Z\"}");
}

TEST_F(CloudHttp, NoBaseUriRaisesAndSendsNothing) {
  // A null string and one of blanks both count as no base URI.
  for (const QString& base : {QString(), QStringLiteral("   ")}) {
    THTTP http(base);
    EXPECT_FALSE(http.Available());
    bool ok = false;
    try {
      http.GetSync(QStringLiteral("a"), ok);
      ADD_FAILURE() << "no exception";
    } catch (const HTTPException& e) {
      EXPECT_EQ(e.message(), QStringLiteral(u"HTTP请求器不可用, 未设置ROOT请求URI"));
    }
    EXPECT_THROW(http.PostSync(QStringLiteral("a"), QStringLiteral("x"), ok), HTTPException);
  }
  EXPECT_TRUE(FPeer.Requests().empty());
}

TEST_F(CloudHttp, ASilentPeerAndADroppedConnectionAreTransportErrors) {
  // The limit is one second and the slow answer takes 1600 ms, so the client gives up about 600 ms
  // before it would come.
  TIniFile(TAppInfo().SystemFile()).WriteInteger(QStringLiteral("Http"), QStringLiteral("ReadSeconds"), 1);
  FPeer.SetScript("/slow", {std::nullopt, std::nullopt, TWebPeer::Fault::Delay, std::chrono::milliseconds(1600)});
  FPeer.SetScript("/drop", {std::nullopt, std::nullopt, TWebPeer::Fault::Drop});
  THTTP http(FPeer.BaseUrl());
  http.SetAuthToken(QStringLiteral("secret-token"));
  bool ok = false;
  // The first resource carries a query. The error text must name the resource, "slow", but hold
  // neither the query nor the token, since such texts end up in boxes and logs.
  for (const char* res : {"slow?key=1", "drop"}) {
    SCOPED_TRACE(res);
    try {
      http.GetSync(QString::fromLatin1(res), ok);
      ADD_FAILURE() << "no exception";
    } catch (const EHttpTransportError& e) {
      EXPECT_FALSE(e.message().contains("secret-token"));
      EXPECT_FALSE(e.message().contains("key=1"));
      // For "slow?key=1" the section before the question mark is "slow"; "drop" has none and is
      // compared whole.
      EXPECT_TRUE(e.message().contains(QString::fromLatin1(res).section('?', 0, 0)));
    }
  }
  // Nobody listening.
  THTTP closed(QStringLiteral("http://127.0.0.1:1"));
  EXPECT_THROW(closed.GetSync(QStringLiteral("a"), ok), EHttpTransportError);
}

TEST(CloudHttps, TheTestCaIsTrustedAndOtherCertificatesAreRefused) {
  TWebPeer::TrustTestCa();
  struct TCase {
    TWebPeer::Tls tls;
    bool accepted;
  };
  for (const TCase& c : {TCase{TWebPeer::Tls::Trusted, true}, TCase{TWebPeer::Tls::OtherHost, false},
                         TCase{TWebPeer::Tls::Untrusted, false}}) {
    TWebPeer peer(c.tls);
    // Every path is answered, so a failed request below comes from the TLS handshake and not from
    // a missing answer.
    peer.AddHandler("/", [](const TWebPeer::Request&, TWebPeer::Answer& a) {
      a.body = "{}";
      return true;
    });
    THTTP http(peer.BaseUrl());
    bool ok = false;
    if (c.accepted) {
      EXPECT_EQ(http.GetSync(QStringLiteral("a"), ok), "{}");
      EXPECT_TRUE(ok);
    } else {
      EXPECT_THROW(http.GetSync(QStringLiteral("a"), ok), EHttpTransportError);
      // The client breaks off in the handshake, before any HTTP request is sent.
      EXPECT_TRUE(peer.Requests().empty());
    }
  }
  // The same kind of peer that was accepted above must now fail, which shows that its acceptance
  // came from the test CA.
  TWebPeer::ForgetTestCa();
  // Without the test CA in the trust store its certificate is refused too.
  TWebPeer peer(TWebPeer::Tls::Trusted);
  THTTP http(peer.BaseUrl());
  bool ok = false;
  EXPECT_THROW(http.GetSync(QStringLiteral("a"), ok), EHttpTransportError);
}

}  // namespace

namespace {

TEST(CloudHttpAsync, OutcomesArriveOnTheUserInterfaceThread) {
  TWebPeer peer;
  peer.AddHandler("/", [](const TWebPeer::Request& req, TWebPeer::Answer& a) {
    a.body = req.body.empty() ? "{}" : req.body;
    return true;
  });
  peer.SetScript("/bad", {404, "{\"error\":\"nf\"}"});
  peer.SetScript("/moved", {302, ""});
  struct TOutcome {
    std::string kind;
    int status = -1;
    QString body;
    bool onMainThread = false;
  };
  // The callbacks append here without a lock. That holds because they run on this thread, inside
  // processEvents.
  std::vector<TOutcome> got;
  auto record = [&](const char* kind) {
    return [&got, kind](int status, const QString& body) {
      got.push_back({kind, status, body, QThread::currentThread() == QCoreApplication::instance()->thread()});
    };
  };
  THTTP http(peer.BaseUrl());
  http.SetAuthToken(QStringLiteral("never-sent"));
  http.Get(QStringLiteral("ok"), record("ok"), record("error"));
  http.Post(QStringLiteral("post"), QStringLiteral("{\"a\":1}"), record("ok"), record("error"));
  http.Put(QStringLiteral("bad"), QStringLiteral("x"), record("ok"), record("error"));
  http.Get(QStringLiteral("moved"), record("ok"), record("error"));
  QDeadlineTimer deadline(10000);
  // The redirect calls no callback, so its request at the peer is its only trace. Hence four
  // requests but three outcomes are awaited.
  while (peer.Requests().size() < 4 || got.size() < 3) {
    ASSERT_FALSE(deadline.hasExpired());
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  // A wrong callback for the 302 would come late; this gives it time to show up before the count
  // is checked.
  QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
  ASSERT_EQ(got.size(), 3u);  // the 302 calls neither
  // The replies may finish in any order. Sorting by status gives 200, 200, 404, with the order of
  // the two 200s left open.
  std::sort(got.begin(), got.end(), [](const TOutcome& a, const TOutcome& b) { return a.status < b.status; });
  EXPECT_EQ(got[0].kind, "ok");
  EXPECT_EQ(got[0].status, 200);
  EXPECT_EQ(got[2].kind, "error");
  EXPECT_EQ(got[2].status, 404);
  for (const TOutcome& o : got) EXPECT_TRUE(o.onMainThread);
  for (const auto& r : peer.Requests()) {
    // The token was set above, yet the asynchronous calls leave it out, unlike GetSync.
    EXPECT_FALSE(r.HasHeader("Authorization"));
    if (r.method != "GET") { EXPECT_EQ(r.Header("Content-Type"), "application/json"); }
  }
  THTTP none;
  // Without a base URI the call itself raises; the error does not go through the callback.
  EXPECT_THROW(none.Get(QStringLiteral("x"), {}, {}), HTTPException);
}

}  // namespace
