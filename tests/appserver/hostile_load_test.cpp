// The server as a hostile or busy network finds it: idle and slow sockets,
// bounded connections, long polls, endless or malformed bodies, guessed
// credentials, concurrent wrong logins and strangers on the callback
// channel. Load clients run on loopback only, bounded in count and time.
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <latch>
#include <sstream>
#include <thread>

#include "appserver/auth_failure_limiter.h"
#include "appserver/callback_hub.h"
#include "appserver/login_throttle.h"
#include "appserver/rules/password_hash.h"
#include "appserver/rules/server_now.h"
#include "platform/dbx_connection.h"
#include "platform/dbx_error.h"
#include "tests/support/raw_http_client.h"
#include "tests/support/app_server_fixture.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Waits for the condition, up to `limit`.
template <typename F>
bool WaitFor(F condition, std::chrono::milliseconds limit = 10s) {
  // The time is looked at only after the condition was false, so the condition is tried at least
  // once, and one that turns true in its last try still counts.
  const auto end = Clock::now() + limit;
  while (!condition()) {
    if (Clock::now() > end) return false;
    // Yields instead of sleeping: changes are noticed at once, at the price of a busy core while
    // waiting.
    std::this_thread::yield();
  }
  return true;
}

// Adds 2 and 3, so a served call is recognised by "v":5 in its answer.
const std::string CheckSumCall = R"({"class":"TConnectAliveRule","method":"CheckSum","params":[{"o":0,"v":2},{"o":1,"v":3}]})";

// The result ends its own header line: callers append the next header straight after it.
std::string Auth(const TAppServerFixture& s) { return TRawHttpClient::BasicAuth(s.User(), s.Password()); }

// Milliseconds of one trivial call on a new connection.
double GoodCallMs(const TAppServerFixture& s) {
  // Taken before connecting, so a delay in accepting the connection counts as well.
  const auto started = Clock::now();
  TRawHttpClient c(s.Port());
  EXPECT_TRUE(c.Connected());
  c.Send(TRawHttpClient::Post("/datasnap/call", CheckSumCall, Auth(s)));
  const std::string answer = c.ReadAnswer();
  // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this function
  // returns one. A failed call therefore still yields a time.
  EXPECT_EQ(TRawHttpClient::Status(answer), 200) << answer;
  EXPECT_NE(answer.find(R"("v":5)"), std::string::npos) << answer;
  return std::chrono::duration<double, std::milli>(Clock::now() - started).count();
}

// Takes a copy, so sorting leaves the caller's order alone. The vector must not be empty; eleven
// values give index 5, and an even count gives the upper of the two middle ones.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

TAppServerFixture::Options With(std::function<void(TAppServerSettings&)> adjust) {
  TAppServerFixture::Options o;
  o.adjust = std::move(adjust);
  return o;
}

TEST(ServerConnections, IdleSocketsAndASlowHeaderDoNotDelayAGoodCall) {
  TAppServerFixture server(With([](TAppServerSettings& s) {
    // Four workers against 301 silent connections: if a waiting socket held a worker, the good
    // calls below would have to wait for the header time-out.
    s.threads = 4;
    // Long enough for all sockets to be opened and counted before the first of them is closed,
    // short enough for the test to see them go.
    s.headerTimeoutMs = 3000;
  }));
  std::vector<std::unique_ptr<TRawHttpClient>> idle;
  for (int i = 0; i < 300; ++i) {
    const std::string source = "127.0.0." + std::to_string(2 + i / 100);
    idle.push_back(std::make_unique<TRawHttpClient>(server.Port(), source.c_str()));
  }
  TRawHttpClient slow(server.Port(), "127.0.0.9");
  // Stops in the middle of a header name, so the header never ends and the request never reaches a
  // rule.
  ASSERT_TRUE(slow.Send("POST /datasnap/call HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-"));
  ASSERT_TRUE(WaitFor([&] { return server.Server().ConnectionCount() == 301; }));

  std::vector<double> ms;
  for (int i = 0; i < 11; ++i) ms.push_back(GoodCallMs(server));
  // The median judges the usual call, while the maximum leaves room for a single slow one on a
  // busy machine.
  EXPECT_LT(Median(ms), 100.0);
  EXPECT_LT(*std::max_element(ms.begin(), ms.end()), 1000.0);

  // The header time-out frees every silent and slow socket.
  EXPECT_TRUE(slow.ClosedByPeer(10s));
  EXPECT_TRUE(WaitFor([&] { return server.Server().ConnectionCount() == 0; }));
}

// The read time-out counts the silence within a body: a body that keeps
// coming is read past it, one that stops is closed after it.
TEST(ServerConnections, ABodyIsClosedOnlyAfterASilenceOfTheReadTimeOut) {
  TAppServerFixture server(With([](TAppServerSettings& s) { s.readTimeoutMs = 1000; }));
  const std::string request = TRawHttpClient::Post("/datasnap/call", CheckSumCall, Auth(server));
  // The offset at which the body begins, since the body is the last part of the request.
  const size_t body = request.size() - CheckSumCall.size();
  TRawHttpClient steady(server.Port()), stalled(server.Port());
  ASSERT_TRUE(steady.Send(request.substr(0, body)));
  // Ten bytes of the body are sent as well, so this connection waits in its body and falls under
  // the read time-out, not the header's.
  ASSERT_TRUE(stalled.Send(request.substr(0, body + 10)));
  const auto started = Clock::now();
  // Four parts 450 ms apart: the whole body takes past the time-out.
  const size_t part = CheckSumCall.size() / 4 + 1;
  // The call is 88 bytes long, so a part is 88 / 4 + 1 = 23 bytes and the loop sends 23, 23, 23
  // and 19. The added 1 keeps a remainder from needing a fifth part.
  for (size_t at = 0; at < CheckSumCall.size(); at += part) {
    std::this_thread::sleep_for(450ms);
    ASSERT_TRUE(steady.Send(CheckSumCall.substr(at, part)));
  }
  const std::string answer = steady.ReadAnswer();
  EXPECT_EQ(TRawHttpClient::Status(answer), 200) << answer;
  EXPECT_NE(answer.find(R"("v":5)"), std::string::npos) << answer;
  // The four pauses add up to 1800 ms, well past the time-out of 1000 ms, while no single silence
  // of 450 ms reaches it.
  EXPECT_GT(Clock::now() - started, 1500ms);
  // Its last byte was sent before the loop, so its silence is already longer than the time-out
  // here.
  EXPECT_TRUE(stalled.ClosedByPeer(5s));
}

TEST(ServerConnections, LongPollsWaitWithoutHoldingAWorker) {
  TAppServerFixture server(With([](TAppServerSettings& s) { s.threads = 2; }));
  TCallbackHub& hub = server.Server().Hub();
  constexpr int Polls = 40;  // twenty times the workers
  std::vector<std::unique_ptr<TRawHttpClient>> polls;
  for (int i = 0; i < Polls; ++i) {
    // Each poll is a client of its own, registered directly at the hub, because a poll needs the
    // secret that Register returns.
    const QString client = QStringLiteral("PC%1").arg(i);
    const TCallbackHub::TRegistration r = hub.Register("LZDLAChannel", client, client);
    ASSERT_TRUE(r.registered);
    // Waits up to 30 seconds, so that the answers read below come from the broadcast and not from
    // a wait that ran out.
    const QJsonObject poll{{"channel", "LZDLAChannel"}, {"client", client}, {"secret", r.secret}, {"wait", 30000}};
    polls.push_back(std::make_unique<TRawHttpClient>(server.Port()));
    ASSERT_TRUE(polls.back()->Send(TRawHttpClient::Post(
        "/datasnap/channel/poll", QJsonDocument(poll).toJson(QJsonDocument::Compact).toStdString(), Auth(server))));
  }
  // Without this wait the good call could be served before the polls have arrived, and would prove
  // nothing.
  ASSERT_TRUE(WaitFor([&] { return hub.WaitingPolls() == Polls; }));
  EXPECT_LT(GoodCallMs(server), 1000.0);

  // The broadcast reports how many it reached, and each waiting poll then answers with exactly one
  // message.
  EXPECT_EQ(hub.Broadcast("LZDLAChannel", QJsonValue("1")), Polls);
  for (auto& p : polls) {
    const std::string answer = p->ReadAnswer();
    ASSERT_EQ(TRawHttpClient::Status(answer), 200) << answer;
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(TRawHttpClient::Body(answer))).object();
    ASSERT_EQ(o.value("messages").toArray().size(), 1);
    EXPECT_EQ(o.value("messages").toArray()[0].toObject().value("arg"), QJsonValue("1"));
  }
}

TEST(ServerConnections, BoundedPerAddressAndInAll) {
  TAppServerFixture server(With([](TAppServerSettings& s) {
    // The numbers fit together: 6 + 5 + 5 = 16 fills the server while the later addresses stay
    // below their own limit of 6.
    s.maxConnectionsPerAddress = 6;
    s.maxConnections = 16;
  }));
  std::vector<std::unique_ptr<TRawHttpClient>> open;
  for (int i = 0; i < 6; ++i) open.push_back(std::make_unique<TRawHttpClient>(server.Port(), "127.0.0.2"));
  ASSERT_TRUE(WaitFor([&] { return server.Server().ConnectionCount() == 6; }));
  // The system may complete the connection before the server refuses it, so the refusal is seen as
  // a close by the peer and not as a failed connect.
  TRawHttpClient seventh(server.Port(), "127.0.0.2");
  EXPECT_TRUE(seventh.ClosedByPeer(5s));
  // Another address is still served.
  GoodCallMs(server);
  // The good call's own connection has to be gone first, or it would take one of the ten places
  // filled next.
  ASSERT_TRUE(WaitFor([&] { return server.Server().ConnectionCount() == 6; }));

  for (int i = 0; i < 10; ++i)
    open.push_back(std::make_unique<TRawHttpClient>(server.Port(), i < 5 ? "127.0.0.3" : "127.0.0.4"));
  ASSERT_TRUE(WaitFor([&] { return server.Server().ConnectionCount() == 16; }));
  // This address has no connection yet, so only the limit for the whole server can refuse it.
  TRawHttpClient over(server.Port(), "127.0.0.5");
  EXPECT_TRUE(over.ClosedByPeer(5s));
  // Closing the clients must give every place back, or the good call after it would be turned
  // away.
  open.clear();
  ASSERT_TRUE(WaitFor([&] { return server.Server().ConnectionCount() == 0; }));
  GoodCallMs(server);
}

// The peak resident memory of this process, after the peak was reset.
long PeakRssKiB() {
  // Linux gives the peak as a line such as "VmHWM: 1234 kB"; the label is cut off and the first
  // word is the number in KiB. An unreadable file or a missing line gives -1.
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
  return -1;
}
void ResetPeakRss() {
  // On Linux, writing 5 here lowers the recorded peak to the present resident size. Without it an
  // earlier, larger peak would hide the growth that the test measures. The server runs in this
  // process, so its memory is included.
  QFile f("/proc/self/clear_refs");
  if (f.open(QIODevice::WriteOnly)) f.write("5");
}

TEST(ServerBodies, EndlessChunkedBodiesAreRefusedBeforeTheyFillMemory) {
  TAppServerFixture::Options o;
  o.maxBodyBytes = 1024 * 1024;
  TAppServerFixture server(o);
  // One complete chunk: the size in hex ("10000" for 64 KiB), the data and a line end. The
  // zero-sized chunk that would end the body is never sent.
  const std::string chunk = [] {
    std::string c(64 * 1024, 'x');
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", c.size());
    return size + c + "\r\n";
  }();
  // Without credentials the request is refused whatever its size; with them the body is read up to
  // the limit of 1 MiB and then refused.
  struct Case {
    bool authenticated;
    int status;
  } cases[] = {{false, 401}, {true, 413}};
  for (const Case& c : cases) {
    ResetPeakRss();
    const long before = PeakRssKiB();
    TRawHttpClient client(server.Port());
    ASSERT_TRUE(client.Send("POST /datasnap/call HTTP/1.1\r\nHost: 127.0.0.1\r\n" + (c.authenticated ? Auth(server) : "") +
                            "Transfer-Encoding: chunked\r\n\r\n"));
    // Counts what the client could send, not what the server read: socket buffers take data in as
    // well, so it may pass the 1 MiB limit without a fault in the server.
    size_t sent = 0;
    // Up to 64 MiB, until the server answers or stops taking it.
    while (sent < 64u * 1024 * 1024 && !client.Readable(0ms) && client.Send(chunk)) sent += chunk.size();
    const std::string answer = client.ReadAnswer();
    EXPECT_EQ(TRawHttpClient::Status(answer), c.status) << answer.substr(0, 200);
    EXPECT_LT(sent, 64u * 1024 * 1024) << "the server read the whole body";
    const long grown = PeakRssKiB() - before;
    // Leaves room above the 1 MiB limit for buffers and the client's own memory, yet stays far
    // below the 64 MiB on offer.
    EXPECT_LT(grown, 8 * 1024) << "KiB grown, authenticated " << c.authenticated;
  }
  GoodCallMs(server);
}

TEST(ServerBodies, MalformedAndOversizedLengthsAreRefusedAtOnce) {
  TAppServerFixture::Options o;
  o.maxBodyBytes = 1024 * 1024;
  TAppServerFixture server(o);
  // 1048577 is one byte over the limit of 1024 * 1024, and 100001 is the same number in hex as a
  // chunk size. The malformed rows cover a sign, an exponent, a number too large for 64 bits,
  // trailing letters and two lengths that disagree. In the chunked row the blank line ends the
  // header early, so the size line already belongs to the body.
  struct Case {
    const char* header;
    int status;
  } cases[] = {
      {"Content-Length: -5", 400},
      {"Content-Length: 1e20", 400},
      {"Content-Length: 99999999999999999999999", 400},
      {"Content-Length: 12abc", 400},
      {"Content-Length: 5\r\nContent-Length: 6", 400},
      {"Content-Length: 1048577", 413},
      {"Transfer-Encoding: chunked\r\n\r\n100001", 413},
  };
  for (const Case& c : cases) {
    TRawHttpClient client(server.Port());
    // The header only: the answer must not wait for a body.
    ASSERT_TRUE(client.Send("POST /datasnap/call HTTP/1.1\r\nHost: 127.0.0.1\r\n" + Auth(server) + c.header +
                            "\r\n\r\n"));
    const auto started = Clock::now();
    const std::string answer = client.ReadAnswer(5s);
    EXPECT_EQ(TRawHttpClient::Status(answer), c.status) << c.header << ": " << answer;
    EXPECT_LT(Clock::now() - started, 2s) << c.header;
    EXPECT_NE(TRawHttpClient::Body(answer).find("\"error\""), std::string::npos) << c.header;
  }
  GoodCallMs(server);
}

TEST(AuthFailureLimiter, SlowsOneAddressAfterAFewFailuresAndCountsForTheLog) {
  // Five failures are free, the delay starts at 250 ms, is capped at 5 seconds, and an address is
  // forgotten after 10 quiet minutes.
  TAuthFailureLimiter limiter(5, 250ms, 5s, 10min);
  // The time is passed in by the caller, so the test moves the clock itself and never sleeps.
  const auto t0 = TAuthFailureLimiter::Clock::time_point{} + 1h;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(limiter.Failed("10.0.0.5", t0), 0ms) << i;
  EXPECT_EQ(limiter.Failed("10.0.0.5", t0), 250ms);
  EXPECT_EQ(limiter.Failed("10.0.0.5", t0), 500ms);
  for (int i = 0; i < 10; ++i) limiter.Failed("10.0.0.5", t0);
  // The 18th failure, the 13th to be slowed. Adding 250 ms each time would give 3250 ms here, so
  // reaching the cap shows that the delay doubles.
  EXPECT_EQ(limiter.Failed("10.0.0.5", t0), 5s);
  EXPECT_EQ(limiter.Failed("10.0.0.6", t0), 0ms);  // another address is not slowed
  // Taking the counts also empties them, as the second call shows. The free failures are counted
  // too: 5 + 2 + 10 + 1 = 18.
  const auto counts = limiter.TakeCounts(t0);
  ASSERT_EQ(counts.size(), 2u);
  EXPECT_EQ(counts[0], (std::pair<std::string, long long>{"10.0.0.5", 18}));
  EXPECT_EQ(counts[1], (std::pair<std::string, long long>{"10.0.0.6", 1}));
  EXPECT_TRUE(limiter.TakeCounts(t0).empty());
  // Quiet for the forget time: answered at once again.
  EXPECT_EQ(limiter.Failed("10.0.0.5", t0 + 11min), 0ms);
}

TEST(ServerCredentials, WrongCredentialsAreSlowedAndLoggedInSummary) {
  std::ostringstream logText;
  TAppServerFixture::Options o;
  // The logger writes into logText, which is declared before the server and so outlives it.
  o.logger = std::make_shared<spdlog::logger>("test", std::make_shared<spdlog::sinks::ostream_sink_mt>(logText));
  TAppServerFixture server(o);
  const std::string wrong = TRawHttpClient::BasicAuth(server.User(), "guess");
  std::vector<double> ms;
  for (int i = 0; i < 7; ++i) {
    TRawHttpClient client(server.Port());  // a refused request with a body ends its connection
    const auto started = Clock::now();
    ASSERT_TRUE(client.Send(TRawHttpClient::Post("/datasnap/call", CheckSumCall, wrong)));
    const std::string answer = client.ReadAnswer();
    ASSERT_EQ(TRawHttpClient::Status(answer), 401) << answer;
    EXPECT_NE(answer.find("Authentication manager rejected user credentials"), std::string::npos);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
  }
  // Index 5 is the sixth guess, the first after the five free ones, and is held back 250 ms; the
  // seventh is held back 500 ms. The bounds lie 10 ms lower to allow for timer precision.
  EXPECT_GE(ms[5], 240.0);
  EXPECT_GE(ms[6], 490.0);
  // The summary is expected once the server has stopped, without waiting for the minute to pass.
  // Stopping first also keeps server threads from writing to the stream while it is read.
  server.Stop();
  const std::string log = logText.str();
  EXPECT_NE(log.find("DataSnap credentials refused 7 times from 127.0.0.1 in the last minute"), std::string::npos)
      << log;
  // Counts each "refused" in the log; a single one means that the seven refusals were joined into
  // one entry.
  size_t lines = 0;
  for (size_t at = log.find("refused"); at != std::string::npos; at = log.find("refused", at + 1)) ++lines;
  EXPECT_EQ(lines, 1u) << log;
  EXPECT_EQ(log.find(server.Password().toStdString()), std::string::npos);
}

TEST(ServerFiles, LogRotatesBySizeAndLogAndDatabaseAreThePrivateUsers) {
  QTemporaryDir dir;
  TAppServerSettings s;
  // The log folder does not exist yet, so creating the logger has to create it too.
  s.logFile = dir.filePath("log/wexo-appserver.log");
  s.logMaxBytes = 64 * 1024;
  s.logFiles = 3;
  {
    // The inner scope drops the logger before its files are examined.
    auto log = CreateServerLogger(s);
    // The messages alone come to about 244000 bytes, more than the 196608 that three files of 64
    // KiB hold, so the oldest entries must be discarded and exactly three files remain.
    for (int i = 0; i < 5000; ++i) log->info("call {} TConnectAliveRule.CheckSum 0.100 ms ok", i);
    log->flush();
  }
  const QFileInfoList files = QDir(dir.filePath("log")).entryInfoList(QDir::Files, QDir::Name);
  ASSERT_EQ(files.size(), 3);
  for (const QFileInfo& f : files) {
    // The 200 bytes allow for a last line that crosses the limit.
    EXPECT_LE(f.size(), 64 * 1024 + 200) << f.fileName().toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(f.filePath()).constData(), &st), 0);
    // The mask drops the file type bits from st_mode; what is left must be exactly read and write
    // for the owner.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << f.fileName().toStdString();
  }

  TAppServerFixture server;
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(server.Settings().database.file).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(LoginThrottle, ChecksInFlightCountAndLocksStayAtTheirAddress) {
  // Holds the server's clock still, so that no lock can run out during the test. The setting
  // outlasts the test, so it is undone at the end; the checks are EXPECTs, which do not return
  // before that.
  SetServerNow([] { return TDateTime::EncodeDateTime(2026, 3, 10, 9, 0, 0, 0); });
  TLoginThrottle t;
  {
    // An attempt counts as under way for as long as its object lives, so the vector keeps all five
    // open.
    std::vector<TLoginThrottle::TAttempt> inFlight;
    for (int i = 0; i < 5; ++i) {
      inFlight.push_back(t.Begin("管理员", "10.0.0.9"));
      EXPECT_TRUE(inFlight.back().Admitted()) << i;
    }
    // Refused although nothing has failed yet: checks under way count as failures that may still
    // come, so a burst cannot slip past the limit.
    EXPECT_FALSE(t.Begin("管理员", "10.0.0.9").Admitted());  // five checks already under way
    EXPECT_TRUE(t.Begin("管理员", "10.0.0.2").Admitted());
    // A verdict ends the attempt at once, before its object is destroyed, and makes room for one
    // more.
    inFlight[0].Succeeded();
    EXPECT_TRUE(t.Begin("管理员", "10.0.0.9").Admitted());  // ended without a verdict: counts nothing
  }
  // The attempts above ended without a failure when the vector went, so all five of these are
  // admitted, and the fifth failure sets the lock.
  for (int i = 0; i < 5; ++i) t.Begin("管理员", "10.0.0.9").Failed();
  EXPECT_TRUE(t.IsLocked("管理员", "10.0.0.9"));
  EXPECT_FALSE(t.Begin("管理员", "10.0.0.9").Admitted());
  // A stranger's failures do not lock the name at the cashier's workstation.
  EXPECT_FALSE(t.IsLocked("管理员", "10.0.0.2"));
  EXPECT_TRUE(t.Begin("管理员", "10.0.0.2").Admitted());
  SetServerNow(nullptr);
}

TEST(ServerLogin, ConcurrentWrongLoginsOfOneNameGetAtMostTheAllowedChecks) {
  TAppServerFixture server(With([](TAppServerSettings& s) { s.threads = 16; }));
  {
    QSqlQuery q = server.Database().Prepare(
        "INSERT INTO T_USER (F_ID, F_USERNAME, F_PASSWORD, F_POPEDOMVALUE, F_SHOPID, F_ISOBSOLETE) "
        "VALUES ('1', '管理员', ?, '66', '001', 0)");
    // The column holds a hash, so the server has to run a real password check against it.
    q.addBindValue(HashPassword("right-one"));
    TDatabase::Exec(q);
    server.Database().ReleaseThreadConnection();
  }
  // Ordinal 0 is the name and ordinal 1 the password; the success flag comes back at ordinal 5.
  auto login = [&](const char* password) {
    return QJsonDocument(QJsonObject{{"class", "TUserRule"},
                                     {"method", "Login"},
                                     {"params", QJsonArray{QJsonObject{{"o", 0}, {"v", "管理员"}},
                                                           QJsonObject{{"o", 1}, {"v", password}}}}})
        .toJson(QJsonDocument::Compact);
  };
  constexpr int Tries = 100;
  TDBXConnectionOptions options;
  options.port = server.Port();
  options.user = server.User();
  options.password = server.Password();
  std::vector<std::unique_ptr<TDBXConnection>> conns;
  // The connections are opened beforehand, so that the threads below compete in the login itself
  // and not in connecting.
  for (int i = 0; i < Tries; ++i) {
    conns.push_back(std::make_unique<TDBXConnection>());
    conns.back()->Open(options);
  }
  // The counter is shared by the whole process and already holds the checks of earlier tests, so
  // only the difference is used.
  const uint64_t checksBefore = PasswordCheckCount();
  // Each thread waits here until all hundred have arrived, which sends the logins off as nearly
  // together as possible.
  std::latch start(Tries);
  std::atomic<int> refused{0}, failed{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < Tries; ++i)
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      try {
        const QJsonObject a = conns[size_t(i)]->Post("/datasnap/call", login("wrong"));
        const QJsonArray p = a.value("params").toArray();
        bool ok = true;
        // Looks for ordinal 5 by its number and not by its place in the array. Since ok starts as
        // true, an answer without that value is not counted as refused and the test fails.
        for (const QJsonValue& v : p)
          if (v.toObject().value("o").toInt() == 5) ok = v.toObject().value("v").toBool();
        if (!ok) ++refused;
      } catch (const TDBXError&) {
        // An exception that left the thread's function would end the whole program, so it is
        // counted and checked after the join.
        ++failed;
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(failed.load(), 0);
  EXPECT_EQ(refused.load(), Tries);
  // The wrong logins beyond the allowed number must be refused without hashing a password,
  // although they all arrived before the first verdict.
  EXPECT_LE(PasswordCheckCount() - checksBefore, uint64_t(TLoginThrottle::MaxFailures));

  // Locked at this address only: the right password from another
  // workstation logs in.
  TRawHttpClient other(server.Port(), "127.0.0.7");
  other.Send(TRawHttpClient::Post("/datasnap/call", login("right-one").toStdString(), Auth(server)));
  const std::string answer = other.ReadAnswer();
  EXPECT_NE(answer.find(R"({"o":5,"t":"bool","v":true})"), std::string::npos) << answer;
  // Comes from the address of the hundred wrong logins, where the lock holds even against the
  // right password.
  auto here = conns[0]->Post("/datasnap/call", login("right-one"));
  EXPECT_NE(QJsonDocument(here).toJson().indexOf("密码错误次数过多"), -1);
}

std::string LoginCall(const QString& name, const QString& password) {
  return QJsonDocument(QJsonObject{{"class", "TUserRule"},
                                   {"method", "Login"},
                                   {"params", QJsonArray{QJsonObject{{"o", 0}, {"v", name}},
                                                         QJsonObject{{"o", 1}, {"v", password}}}}})
      .toJson(QJsonDocument::Compact)
      .toStdString();
}

TEST(ServerLogin, AFloodOfLoginsWithNewNamesWaitsForThePasswordChecksAlone) {
  // Two threads check all passwords, so 64 logins form a queue that lasts while the good calls are
  // timed.
  TAppServerFixture server(With([](TAppServerSettings& s) { s.passwordThreads = 2; }));
  // The same call timed on a quiet server gives the measure for the busy one, so the limit fits a
  // fast and a slow machine alike.
  std::vector<double> idle;
  for (int i = 0; i < 21; ++i) idle.push_back(GoodCallMs(server));

  constexpr int Logins = 64;  // four times the rule workers
  const uint64_t checksBefore = PasswordCheckCount();
  std::vector<std::unique_ptr<TRawHttpClient>> logins;
  for (int i = 0; i < Logins; ++i) {
    const std::string source = "127.0.1." + std::to_string(1 + i);
    logins.push_back(std::make_unique<TRawHttpClient>(server.Port(), source.c_str()));
    ASSERT_TRUE(logins.back()->Send(
        TRawHttpClient::Post("/datasnap/call", LoginCall(QStringLiteral("新人%1").arg(i), "guess"), Auth(server))));
  }
  // Trivial calls while the checks are still under way.
  std::vector<double> busy;
  // Runs at least once and stops at 21 samples or when 60 of the 64 checks are done, so that few
  // samples fall after the flood has ended.
  do busy.push_back(GoodCallMs(server));
  while (busy.size() < 21 && PasswordCheckCount() - checksBefore < uint64_t(Logins - 4));
  // Twice the idle median, but at least 10 ms: an idle median of 1 ms would otherwise set a limit
  // of 2 ms, which ordinary jitter could break.
  EXPECT_LT(Median(busy), std::max(2 * Median(idle), 10.0)) << "idle median " << Median(idle) << " ms";

  for (auto& c : logins) {
    const std::string answer = c->ReadAnswer(60s);
    // A wrong login is an answered call with status 200; the refusal stands in the flag at ordinal
    // 5.
    EXPECT_EQ(TRawHttpClient::Status(answer), 200) << answer;
    EXPECT_NE(answer.find(R"({"o":5,"t":"bool","v":false})"), std::string::npos) << answer;
  }
  // Every unknown name cost one check, as a known one does.
  EXPECT_EQ(PasswordCheckCount() - checksBefore, uint64_t(Logins));
}

TEST(ServerCredentials, GoodCallsBetweenGuessesDoNotClearTheCount) {
  TAppServerFixture server;
  const std::string wrong = TRawHttpClient::BasicAuth(server.User(), "guess");
  auto guessMs = [&] {
    TRawHttpClient client(server.Port());
    const auto started = Clock::now();
    EXPECT_TRUE(client.Send(TRawHttpClient::Post("/datasnap/call", CheckSumCall, wrong)));
    EXPECT_EQ(TRawHttpClient::Status(client.ReadAnswer()), 401);
    return std::chrono::duration<double, std::milli>(Clock::now() - started).count();
  };
  // Uses up the five free failures, with a good call after each. If a good call cleared the count,
  // the sixth guess would be answered without delay.
  for (int i = 0; i < 5; ++i) {
    guessMs();
    GoodCallMs(server);
  }
  EXPECT_GE(guessMs(), 240.0);
  GoodCallMs(server);
  // One more good call lies between, yet the delay still grows from 250 ms to 500 ms.
  EXPECT_GE(guessMs(), 490.0);
}

TEST(ServerBodies, BodiesBeingReadAreBoundedPerAddress) {
  TAppServerFixture server(With([](TAppServerSettings& s) {
    // One body of 1 MiB fits into the address's 1.5 MiB, a second one beside it does not.
    s.maxBodyBytes = 1024 * 1024;
    s.maxBodyBytesPerAddress = 1536 * 1024;
  }));
  const std::string header = "POST /datasnap/call HTTP/1.1\r\nHost: 127.0.0.1\r\n" + Auth(server) +
                             "Content-Length: " + std::to_string(1024 * 1024) + "\r\n\r\n";
  // A partial upload holds a megabyte of the address's budget.
  auto holder = std::make_unique<TRawHttpClient>(server.Port(), "127.0.0.2");
  // Only 1000 bytes of the announced 1048576 are sent. The budget is charged by the announced
  // length: by bytes received, the second request would still fit.
  ASSERT_TRUE(holder->Send(header + std::string(1000, ' ')));
  ASSERT_TRUE(WaitFor([&] { return server.Server().ConnectionCount() == 1; }));
  // No answer within 100 ms shows that the server accepted the length and is waiting for the rest.
  ASSERT_FALSE(holder->Readable(100ms));
  TRawHttpClient second(server.Port(), "127.0.0.2");
  // Sends the header alone, so the refusal is decided before any of this body arrives.
  ASSERT_TRUE(second.Send(header));
  const std::string refused = second.ReadAnswer(5s);
  EXPECT_EQ(TRawHttpClient::Status(refused), 413) << refused;
  EXPECT_NE(refused.find("bodies being read from this address"), std::string::npos) << refused;
  // A small call from that address still fits; other addresses are served.
  TRawHttpClient small(server.Port(), "127.0.0.2");
  // The 88 bytes of this call and the held 1048576 stay under the 1572864 allowed.
  ASSERT_TRUE(small.Send(TRawHttpClient::Post("/datasnap/call", CheckSumCall, Auth(server))));
  EXPECT_EQ(TRawHttpClient::Status(small.ReadAnswer()), 200);
  GoodCallMs(server);

  // The budget comes back with the connection.
  holder.reset();
  // Allows one connection to remain, because the clients of the earlier requests are still in
  // scope here.
  ASSERT_TRUE(WaitFor([&] { return server.Server().ConnectionCount() <= 1; }));
  // Trailing spaces leave the JSON valid and bring it to exactly the limit for one body. It fits
  // only if the held megabyte was given back.
  std::string padded = CheckSumCall;
  padded.resize(1024 * 1024, ' ');
  TRawHttpClient whole(server.Port(), "127.0.0.2");
  ASSERT_TRUE(whole.Send(TRawHttpClient::Post("/datasnap/call", padded, Auth(server))));
  const std::string answer = whole.ReadAnswer();
  EXPECT_EQ(TRawHttpClient::Status(answer), 200) << answer.substr(0, 300);
}

TEST(ServerLog, RefusedCallsAreLoggedAsFailedWithTheirMessage) {
  std::ostringstream logText;
  TAppServerFixture::Options o;
  o.logger = std::make_shared<spdlog::logger>("test", std::make_shared<spdlog::sinks::ostream_sink_mt>(logText));
  o.logger->set_level(spdlog::level::info);
  TAppServerFixture server(o);
  // Two shapes of refusal: one becomes an HTTP error, the other a normal answer whose result says
  // no. Both have to appear as failed in the log.
  struct Case {
    std::string call;
    int status;
  } cases[] = {
      // Without an operator's session.
      {R"({"class":"TClientRule","method":"AddIntegral","params":[{"o":0,"v":"P-NONE"},{"o":1,"v":"5"}]})", 403},
      {LoginCall("无此人", "guess"), 200},
  };
  for (const Case& c : cases) {
    TRawHttpClient client(server.Port());
    ASSERT_TRUE(client.Send(TRawHttpClient::Post("/datasnap/call", c.call, Auth(server))));
    EXPECT_EQ(TRawHttpClient::Status(client.ReadAnswer()), c.status);
  }
  GoodCallMs(server);
  server.Stop();
  const std::string log = logText.str();
  for (const std::string line : {"TClientRule.AddIntegral", "TUserRule.Login"}) {
    const size_t at = log.find(line);
    ASSERT_NE(at, std::string::npos) << log;
    // Cut at the end of the line, so that "ms failed" must belong to this call and not to a later
    // entry.
    const std::string rest = log.substr(at, log.find('\n', at) - at);
    EXPECT_NE(rest.find("ms failed"), std::string::npos) << rest;
  }
  EXPECT_NE(log.find("ms failed (403): 操作员未登录或登录已过期,请重新登录!"), std::string::npos) << log;
  EXPECT_NE(log.find("ms failed: 用户名或密码错误!"), std::string::npos) << log;
  // A good call is a debug line, below the log's level.
  EXPECT_EQ(log.find("TConnectAliveRule.CheckSum"), std::string::npos) << log;
}

// The callback channel over raw HTTP, as a stranger who knows an id.
class ChannelStrangerTest : public ::testing::Test {
 protected:
  // Short, so that the drop can be watched without a long wait. The other test's requests have to
  // fit into it, since its owner polls only at the end.
  TAppServerFixture server{With([](TAppServerSettings& s) { s.channelDropMs = 2000; })};

  // Adds the channel to the body and uses a new connection for each request, so the secret is what
  // tells the owner from a stranger. An answer that is not a JSON object gives an empty one, whose
  // flags read as false.
  QJsonObject Post(const char* path, QJsonObject body, int* status = nullptr) {
    body.insert("channel", "LZDLAChannel");
    TRawHttpClient c(server.Port());
    c.Send(TRawHttpClient::Post(path, QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(), Auth(server)));
    const std::string answer = c.ReadAnswer();
    if (status) *status = TRawHttpClient::Status(answer);
    return QJsonDocument::fromJson(QByteArray::fromStdString(TRawHttpClient::Body(answer))).object();
  }
};

TEST_F(ChannelStrangerTest, ASecondClientCannotPollOrUnregisterTheFirstsCallback) {
  const QJsonObject reg = Post("/datasnap/channel/register", {{"client", "PC1&08:00"}, {"callback", "PC1&08:00"}});
  ASSERT_TRUE(reg.value("registered").toBool());
  const QString secret = reg.value("secret").toString();
  ASSERT_GE(secret.size(), 32);
  // Sent while nobody polls, so the message has to be kept for the owner through all the guesses.
  server.Server().Hub().Broadcast("LZDLAChannel", QJsonValue("1"));

  // No secret, a wrong one, and the right one without its last character, which must not pass as a
  // matching prefix.
  for (const QString& guess : {QString(), QStringLiteral("0000"), secret.left(secret.size() - 1)}) {
    const QJsonObject poll = Post("/datasnap/channel/poll", {{"client", "PC1&08:00"}, {"secret", guess}, {"wait", 0}});
    // The same answer that a dropped client gets, so a guess does not reveal that the client
    // exists.
    EXPECT_TRUE(poll.value("unregistered").toBool()) << guess.toStdString();
    int status = 0;
    Post("/datasnap/channel/unregister", {{"client", "PC1&08:00"}, {"callback", "PC1&08:00"}, {"secret", guess}},
         &status);
    EXPECT_EQ(status, 403);
    // Nor can it add a callback of its own to the client.
    EXPECT_FALSE(Post("/datasnap/channel/register", {{"client", "PC1&08:00"}, {"callback", "X"}, {"secret", guess}})
                     .value("registered")
                     .toBool());
  }
  // Still one callback: no guess removed the owner's and "X" was not added.
  EXPECT_EQ(server.Server().Hub().CallbackCount("LZDLAChannel"), 1);
  // The message is still there for its owner.
  const QJsonObject mine = Post("/datasnap/channel/poll", {{"client", "PC1&08:00"}, {"secret", secret}, {"wait", 0}});
  // Exactly one message, so the refused polls did not take it from the queue.
  ASSERT_EQ(mine.value("messages").toArray().size(), 1);
  int status = 0;
  Post("/datasnap/channel/unregister", {{"client", "PC1&08:00"}, {"callback", "PC1&08:00"}, {"secret", secret}},
       &status);
  EXPECT_EQ(status, 200);
  EXPECT_EQ(server.Server().Hub().ClientCount("LZDLAChannel"), 0);
}

TEST(ServerChannel, RegistrationsAreBoundedPerAddressAndInAll) {
  TAppServerFixture server(With([](TAppServerSettings& s) {
    s.maxCallbacksPerAddress = 4;
    s.maxCallbacks = 6;
  }));
  // Registers a client with one callback of the same name from the given address. The connection
  // closes on return, so the registrations counted below do not depend on an open connection.
  auto registerFrom = [&](const char* source, const QString& id, std::string* answer = nullptr) {
    const QJsonObject body{{"channel", "LZDLAChannel"}, {"client", id}, {"callback", id}};
    TRawHttpClient c(server.Port(), source);
    c.Send(TRawHttpClient::Post("/datasnap/channel/register",
                                QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(), Auth(server)));
    const std::string a = c.ReadAnswer();
    if (answer) *answer = a;
    return TRawHttpClient::Status(a);
  };
  std::string answer;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(registerFrom("127.0.0.2", QStringLiteral("A%1").arg(i)), 200) << i;
  EXPECT_EQ(registerFrom("127.0.0.2", "A4", &answer), 429);
  EXPECT_NE(answer.find("limit of 4 callback registrations from one address"), std::string::npos) << answer;
  for (int i = 0; i < 2; ++i) EXPECT_EQ(registerFrom("127.0.0.3", QStringLiteral("B%1").arg(i)), 200) << i;
  // This address holds no registration, so the refusal can only come from the total: 4 + 2 = 6.
  EXPECT_EQ(registerFrom("127.0.0.4", "C0", &answer), 429);
  EXPECT_NE(answer.find("limit of 6 callback registrations"), std::string::npos) << answer;
  TCallbackHub& hub = server.Server().Hub();
  EXPECT_EQ(hub.ClientCount("LZDLAChannel"), 6);
  EXPECT_EQ(hub.CallbackCount("LZDLAChannel"), 6);

  // Asks the hub directly: a refused registration leaves no client behind and hands out no secret.
  const TCallbackHub::TRegistration over = hub.Register("LZDLAChannel", "D0", "D0", QString(), "127.0.0.2");
  EXPECT_FALSE(over.registered);
  EXPECT_TRUE(over.secret.isEmpty());
  EXPECT_EQ(hub.ClientCount("LZDLAChannel"), 6);

  // More callbacks of one client count too; one unregistered gives its
  // place back to the address.
  hub.Reset();
  const TCallbackHub::TRegistration mine = hub.Register("LZDLAChannel", "A0", "A0", QString(), "127.0.0.2");
  ASSERT_TRUE(mine.registered);
  // No address is given here, so the further callbacks are charged to the one the client first
  // registered from. With A0 itself they make four, which fills its share.
  for (int i = 1; i < 4; ++i) EXPECT_TRUE(hub.Register("LZDLAChannel", "A0", QStringLiteral("cb%1").arg(i), mine.secret).registered);
  // The right secret does not lift the limit.
  EXPECT_FALSE(hub.Register("LZDLAChannel", "A0", "cb4", mine.secret).registered);
  EXPECT_TRUE(hub.Unregister("LZDLAChannel", "A0", "cb1", mine.secret));
  EXPECT_TRUE(hub.Register("LZDLAChannel", "A0", "cb4", mine.secret).registered);
}

TEST_F(ChannelStrangerTest, AClientThatNeverPollsIsDropped) {
  // Overwritten in each turn, so it ends as the secret of PC19, the client that polls at the end.
  QString secret;
  for (int i = 0; i < 20; ++i) {
    const QString id = QStringLiteral("PC%1").arg(i);
    secret = Post("/datasnap/channel/register", {{"client", id}, {"callback", id}}).value("secret").toString();
  }
  EXPECT_EQ(server.Server().Hub().ClientCount("LZDLAChannel"), 20);
  // Leaves five messages waiting for each client; undelivered messages must not keep a silent
  // client registered.
  for (int i = 0; i < 5; ++i) server.Server().Hub().Broadcast("LZDLAChannel", QJsonValue("1"));
  // The server's own sweep forgets them, without any further request.
  EXPECT_TRUE(WaitFor([&] { return server.Server().Hub().ClientCount("LZDLAChannel") == 0; }));
  // Even the right secret is of no use once the client was dropped; it would have to register
  // anew.
  EXPECT_TRUE(Post("/datasnap/channel/poll", {{"client", "PC19"}, {"secret", secret}, {"wait", 0}})
                  .value("unregistered")
                  .toBool());
}

}  // namespace
