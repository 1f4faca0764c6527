// The cloud member client against the cloud peer: a member read and a
// checkout copy, beside the floor of a bare request to the same handler
// (the same path and token through the platform's HTTP client). The
// client's overhead is the difference of the medians.
#include <QCoreApplication>
#include <QJsonObject>

#include "bench/bench_run.h"
#include "foundation/app_info.h"
#include "foundation/system_parameter.h"
#include "online/quorna_auth.h"
#include "online/quorna_client.h"
#include "platform/http_get.h"
#include "tests/support/cloud_peer.h"

namespace {

struct TCloud {
  TCloudPeer peer;
  TCloud() {
    ShopParameter.EnableOnlineMemberService = true;
    ShopParameter.OnlineMemberServiceURI = peer.MemberUri();
    ShopParameter.OnlineAuthServiceURI = peer.AuthUri();
    LoginUserName = QStringLiteral("bench");
    CurrentShopID = QStringLiteral("001");
    for (int i = 0; i < 2; ++i)
      peer.Put("members", QJsonObject{{"id", QStringLiteral("C%1").arg(i)},
                                      {"name", QStringLiteral(u"李四")},
                                      {"movetel", "13900000000"},
                                      {"cancostmoney", 100.5},
                                      {"remark", QString(200, u'备')}});
    QuornaReLogin();
  }
};

TCloud& Cloud() {
  static TCloud cloud;
  return cloud;
}

void BM_CloudMemberRead(benchmark::State& state) {
  TCloud& c = Cloud();
  for (auto _ : state) {
    const auto rows = TQuornaClient().GetClientByName(QStringLiteral(u"李四"));
    if (!rows || rows->Count() != 2) {
      state.SkipWithError("no members");
      return;
    }
  }
  (void)c;
}

void BM_CloudMemberReadFloor(benchmark::State& state) {
  TCloud& c = Cloud();
  const QString url = c.peer.MemberUri() + QStringLiteral("client/vname/") + CloudPathSegment(QStringLiteral(u"李四"));
  const THttpHeaders headers{{"Authorization", c.peer.Token().toUtf8()}};
  for (auto _ : state) {
    const THttpAnswer a = HttpRequest("GET", url, headers, nullptr, QByteArray());
    if (a.Status != 200) {
      state.SkipWithError("refused");
      return;
    }
  }
}

QStringList CheckoutTexts() {
  QStringList texts;
  const QString row = QStringLiteral(R"({"id":"%1","roomid":"101","goodsid":"S1","amount":1,"price":"98.00","remark":"%2"})");
  for (int i = 0; i < 11; ++i) {
    const bool array = i == 1 || i == 2 || i == 4 || i == 5 || i == 8;
    QStringList rows;
    for (int r = 0; r < (array ? 8 : 1); ++r) rows << row.arg(r).arg(QString(40, u'备'));
    texts << (array ? QLatin1Char('[') + rows.join(u',') + QLatin1Char(']') : rows.first());
  }
  return texts;
}

void BM_CloudCheckoutCopy(benchmark::State& state) {
  Cloud();
  const QStringList texts = CheckoutTexts();
  for (auto _ : state) {
    if (TQuornaClient().SaveAllCheckOut(TQuornaClient::SaveCheckout(texts)) != u"true") {
      state.SkipWithError("refused");
      return;
    }
  }
}

void BM_CloudCheckoutCopyFloor(benchmark::State& state) {
  TCloud& c = Cloud();
  const QByteArray body = TQuornaClient::SaveCheckout(CheckoutTexts()).ToJson();
  const QString url = c.peer.MemberUri() + QStringLiteral("client/checkout/save");
  const THttpHeaders headers{{"Authorization", c.peer.Token().toUtf8()}};
  for (auto _ : state) {
    const THttpAnswer a = HttpRequest("POST", url, headers, &body, "application/json");
    if (a.Status != 200) {
      state.SkipWithError("refused");
      return;
    }
  }
}

void Args(benchmark::internal::Benchmark* b) {
  b->Repetitions(BenchSmokeRun() ? 1 : 5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_CloudMemberRead)->Apply(Args);
BENCHMARK(BM_CloudMemberReadFloor)->Apply(Args);
BENCHMARK(BM_CloudCheckoutCopy)->Apply(Args);
BENCHMARK(BM_CloudCheckoutCopyFloor)->Apply(Args);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return RunBenchmarks(argc, argv);
}
