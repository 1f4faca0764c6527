// The server under hostile and heavy load, on loopback only and bounded in
// count and time: a trivial call beside 1,000 idle sockets, 1,000 long
// polls and a slow client; guessed credentials from one address; callback
// registrations among many clients; the memory of clients that never poll.
#include "bench/bench_run.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <malloc.h>
#include <memory>
#include <thread>

#include "appserver/app_server.h"
#include "appserver/callback_hub.h"
#include "tests/support/raw_http_client.h"

namespace {

using Clock = std::chrono::steady_clock;

struct TLoadServer {
  QTemporaryDir dir;
  TAppServerSettings settings;
  std::unique_ptr<TAppServer> server;
  TLoadServer() {
    settings.address = QStringLiteral("127.0.0.1");
    settings.port = 0;
    settings.dsUser = QStringLiteral("bench");
    settings.dsPassword = QStringLiteral("bench-secret");
    settings.database.file = dir.filePath(QStringLiteral("bench.db"));
    server = std::make_unique<TAppServer>(settings);
    server->Start();
  }
  std::string Auth() const { return TRawHttpClient::BasicAuth(settings.dsUser, settings.dsPassword); }
};

const std::string CheckSum = R"({"class":"TConnectAliveRule","method":"CheckSum","params":[{"o":0,"v":2},{"o":1,"v":3}]})";

long RssKiB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
  return -1;
}

std::string Source(int i) { return "127.0.1." + std::to_string(1 + i / 200); }

// A trivial call on a keep-alive connection; Arg 1: with 1,000 idle
// sockets, 1,000 waiting long polls and a slow-header client open.
void BM_CallBesideHostileSockets(benchmark::State& state) {
  TLoadServer s;
  std::vector<std::unique_ptr<TRawHttpClient>> hostile;
  if (state.range(0)) {
    for (int i = 0; i < 1000; ++i) hostile.push_back(std::make_unique<TRawHttpClient>(s.server->Port(), Source(i).c_str()));
    for (int i = 0; i < 1000; ++i) {
      const QString id = QStringLiteral("PC%1").arg(i);
      const QString secret =
          s.server->Hub().Register(QStringLiteral("LZDLAChannel"), id, id, QString(), QString::fromStdString(Source(1000 + i))).secret;
      const QJsonObject poll{{"channel", "LZDLAChannel"}, {"client", id}, {"secret", secret}, {"wait", 30000}};
      hostile.push_back(std::make_unique<TRawHttpClient>(s.server->Port(), Source(1000 + i).c_str()));
      hostile.back()->Send(TRawHttpClient::Post("/datasnap/channel/poll",
                                                QJsonDocument(poll).toJson(QJsonDocument::Compact).toStdString(),
                                                s.Auth()));
    }
    hostile.push_back(std::make_unique<TRawHttpClient>(s.server->Port(), "127.0.2.1"));
    hostile.back()->Send("POST /datasnap/call HTTP/1.1\r\nHost: x\r\n");
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (s.server->Hub().WaitingPolls() < 1000 && Clock::now() < end) std::this_thread::yield();
  }
  TRawHttpClient c(s.server->Port());
  const std::string request = TRawHttpClient::Post("/datasnap/call", CheckSum, s.Auth());
  std::vector<double> us;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    c.Send(request);
    const std::string answer = c.ReadAnswer();
    if (TRawHttpClient::Status(answer) != 200) state.SkipWithError("call failed");
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  std::sort(us.begin(), us.end());
  if (!us.empty()) {
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
  }
  state.counters["connections"] = s.server->ConnectionCount();
  state.counters["polls"] = s.server->Hub().WaitingPolls();
  s.server->Stop();
}
BENCHMARK(BM_CallBesideHostileSockets)->Arg(0)->Arg(1)->Iterations(BenchIterations(2000))->UseRealTime()->Unit(benchmark::kMicrosecond);

// Wrong credentials from one address on 16 connections for 5 s: answers
// per second once the address is slowed.
void BM_WrongCredentialsFromOneAddress(benchmark::State& state) {
  TLoadServer s;
  const std::string request =
      TRawHttpClient::Post("/datasnap/call", CheckSum, TRawHttpClient::BasicAuth(QStringLiteral("bench"), QStringLiteral("guess")));
  long long answered = 0;
  // Half a second in the smoke run of the test build.
  const auto span = std::chrono::milliseconds(BenchSmokeRun() ? 500 : 5000);
  for (auto _ : state) {
    std::atomic<long long> n{0};
    const auto end = Clock::now() + span;
    std::vector<std::thread> threads;
    for (int t = 0; t < 16; ++t)
      threads.emplace_back([&] {
        while (Clock::now() < end) {
          TRawHttpClient c(s.server->Port());  // a refusal closes the connection
          if (!c.Send(request)) break;
          if (TRawHttpClient::Status(c.ReadAnswer(std::chrono::seconds(6))) != 401) break;
          ++n;
        }
      });
    for (auto& t : threads) t.join();
    answered += n;
  }
  state.counters["refusals_per_s"] = double(answered) * 1000.0 / (double(span.count()) * double(state.iterations()));
  s.server->Stop();
}
BENCHMARK(BM_WrongCredentialsFromOneAddress)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Registrations per second with `range(0)` clients already registered.
void BM_ChannelRegistrations(benchmark::State& state) {
  TCallbackHub hub;
  // At most 2,000 in the smoke run of the test build.
  const int existing = BenchSmokeRun() ? int(std::min<int64_t>(state.range(0), 2000)) : int(state.range(0));
  for (int i = 0; i < existing; ++i) {
    const QString id = QStringLiteral("PC%1").arg(i);
    hub.Register(QStringLiteral("LZDLAChannel"), id, id);
  }
  int next = existing;
  for (auto _ : state) {
    const QString id = QStringLiteral("PC%1").arg(next++);
    benchmark::DoNotOptimize(hub.Register(QStringLiteral("LZDLAChannel"), id, id));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ChannelRegistrations)->Arg(0)->Arg(200000)->Iterations(BenchIterations(20000))->Unit(benchmark::kMicrosecond);

// 15,000 clients that never poll, 50 broadcasts: the memory they take, and
// what is left once the server has dropped them.
void BM_ClientsThatNeverPoll(benchmark::State& state) {
  for (auto _ : state) {
    malloc_trim(0);
    const long before = RssKiB();
    auto now = TCallbackHub::Clock::now();
    TCallbackHub hub(std::chrono::seconds(90), [&] { return now; });
    for (int i = 0; i < 15000; ++i) {
      const QString id = QStringLiteral("PC%1&2024-05-01 08:00:00&%2").arg(i).arg(i * 7919);
      hub.Register(QStringLiteral("LZDLAChannel"), id, id);
    }
    for (int b = 0; b < 50; ++b) hub.Broadcast(QStringLiteral("LZDLAChannel"), QJsonValue(QStringLiteral("1")));
    const long full = RssKiB();
    now += std::chrono::seconds(91);
    hub.DropStale();
    const long after = RssKiB();
    state.counters["MiB_with_clients"] = double(full - before) / 1024.0;
    state.counters["MiB_after_drop"] = double(after - before) / 1024.0;
  }
}
BENCHMARK(BM_ClientsThatNeverPoll)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
