// Simulated workstations over several application servers on one
// PostgreSQL database: 1,000 callback channels waiting in long polls,
// spread over the servers in turn, and trivial calls beside them. Arg:
// the number of servers (1 for the same load on one).
#include "bench/bench_run.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "appserver/callback_hub.h"
#include "appserver/chain_link.h"
#include "tests/support/app_server_fixture.h"
#include "tests/support/raw_http_client.h"

namespace {

using Clock = std::chrono::steady_clock;
// A tenth of them in the smoke run of the test build.
const int Workstations = BenchSmokeRun() ? 100 : 1000;
const QString Channel = QStringLiteral("LZDLAChannel");
const std::string CheckSum = R"({"class":"TConnectAliveRule","method":"CheckSum","params":[{"o":0,"v":2},{"o":1,"v":3}]})";

// Up to 200 workstations an address, as the per-address bound allows.
std::string Source(int i) { return "127.0.3." + std::to_string(1 + i / 200); }

struct TChain {
  std::vector<std::unique_ptr<TAppServerFixture>> servers;
  explicit TChain(int count) {
    for (int i = 0; i < count; ++i) {
      TAppServerFixture::Options o;
      o.kind = TSqlDialect::Kind::PostgreSQL;
      o.threads = 32;
      if (i) o.sameDatabaseAs = servers.front().get();
      servers.push_back(std::make_unique<TAppServerFixture>(o));
    }
  }
  TAppServerFixture& At(int i) { return *servers[size_t(i) % servers.size()]; }
  int WaitingPolls() const {
    int n = 0;
    for (const auto& s : servers) n += s->Server().Hub().WaitingPolls();
    return n;
  }
};

// A workstation: its registration on one server and the socket of its poll.
struct TStation {
  TAppServerFixture* server = nullptr;
  QString id, secret;
  std::unique_ptr<TRawHttpClient> socket;
  bool Poll() {
    const QJsonObject poll{{"channel", Channel}, {"client", id}, {"secret", secret}, {"wait", 30000}};
    return socket->Send(TRawHttpClient::Post("/datasnap/channel/poll",
                                             QJsonDocument(poll).toJson(QJsonDocument::Compact).toStdString(),
                                             TRawHttpClient::BasicAuth(server->User(), server->Password())));
  }
};

std::vector<TStation> Stations(TChain& chain) {
  std::vector<TStation> out(Workstations);
  for (int i = 0; i < Workstations; ++i) {
    TStation& s = out[size_t(i)];
    s.server = &chain.At(i);
    s.id = QStringLiteral("PC%1").arg(i);
    s.secret = s.server->Server().Hub().Register(Channel, s.id, s.id, QString(), QString::fromStdString(Source(i))).secret;
    s.socket = std::make_unique<TRawHttpClient>(s.server->Port(), Source(i).c_str());
    s.Poll();
  }
  return out;
}

bool AllWaiting(TChain& chain) {
  const auto end = Clock::now() + std::chrono::seconds(60);
  while (chain.WaitingPolls() < Workstations)
    if (Clock::now() > end) return false;
    else std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return true;
}

// A broadcast through the first server until every workstation's poll has
// answered it: median and maximum over the workstations of every round (the
// time each answer was read, at most a little after it arrived).
void BM_CallbackToEveryWorkstation(benchmark::State& state) {
  TChain chain(int(state.range(0)));
  std::vector<TStation> stations = Stations(chain);
  if (!AllWaiting(chain)) {
    state.SkipWithError("the polls did not all arrive");
    return;
  }
  std::vector<double> ms;
  long long missed = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    chain.At(0).Server().Hub().Broadcast(Channel, QJsonValue(QStringLiteral("1")));
    for (TStation& s : stations) {
      const std::string answer = s.socket->ReadAnswer(std::chrono::seconds(10));
      if (TRawHttpClient::Status(answer) != 200 || TRawHttpClient::Body(answer).find("\"1\"") == std::string::npos) ++missed;
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    state.PauseTiming();
    for (TStation& s : stations) s.Poll();
    if (!AllWaiting(chain)) state.SkipWithError("the polls did not all come back");
    state.ResumeTiming();
  }
  if (missed) state.SkipWithError("a workstation missed the callback");
  std::sort(ms.begin(), ms.end());
  if (!ms.empty()) {
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
  }
  state.counters["workstations"] = Workstations;
}
BENCHMARK(BM_CallbackToEveryWorkstation)->Arg(1)->Arg(4)->Iterations(BenchIterations(20))->UseRealTime()->Unit(benchmark::kMillisecond);

// Trivial calls from 32 connections on the servers in turn, beside the
// 1,000 waiting polls, for 3 s: calls per second, none unanswered.
void BM_CallsBesideTheWorkstations(benchmark::State& state) {
  TChain chain(int(state.range(0)));
  std::vector<TStation> stations = Stations(chain);
  if (!AllWaiting(chain)) {
    state.SkipWithError("the polls did not all arrive");
    return;
  }
  const auto seconds = std::chrono::milliseconds(BenchSmokeRun() ? 200 : 3000);
  long long calls = 0, failures = 0;
  for (auto _ : state) {
    std::atomic<long long> n{0}, failed{0};
    const auto end = Clock::now() + seconds;
    std::vector<std::thread> threads;
    for (int t = 0; t < 32; ++t)
      threads.emplace_back([&, t] {
        TAppServerFixture& server = chain.At(t);
        TRawHttpClient c(server.Port(), "127.0.4.1");
        const std::string request =
            TRawHttpClient::Post("/datasnap/call", CheckSum, TRawHttpClient::BasicAuth(server.User(), server.Password()));
        while (Clock::now() < end) {
          if (!c.Send(request) || TRawHttpClient::Status(c.ReadAnswer()) != 200) {
            ++failed;
            break;
          }
          ++n;
        }
      });
    for (auto& t : threads) t.join();
    calls += n;
    failures += failed;
  }
  if (failures) state.SkipWithError("a call was not answered");
  state.counters["calls_per_s"] =
      double(calls) / (std::chrono::duration<double>(seconds).count() * double(state.iterations()));
  state.counters["polls_waiting"] = chain.WaitingPolls();
}
BENCHMARK(BM_CallsBesideTheWorkstations)->Arg(1)->Arg(4)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

// The servers' chain links take their notifications in Qt's event loop.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return RunBenchmarks(argc, argv);
}
