// The cloud member client against the cloud peer: a member read and a
// checkout copy, beside the floor of a bare request to the same handler
// (the same path and token through the platform's HTTP client). The
// client's overhead is the difference of the medians. The mobile payment
// journal's reconciliation of 10,000 statement lines beside a plain hash
// match of the same numbers.
#include <QCoreApplication>
#include <QHash>
#include <QJsonObject>

#include "bench/bench_run.h"
#include "foundation/app_info.h"
#include "foundation/system_parameter.h"
#include "online/micro_pay_journal.h"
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

// A statement and a journal of n payments: about one in fifty lines differs
// in state, company or amount, or is missing on one side.
// The statement as the workbook reader gives its cells (header first).
struct TReconcileData {
  std::vector<QStringList> sheet;
  std::vector<online::TMicroPayStatementLine> lines;
  std::vector<online::TMicroPayJournalEntry> journal;
  explicit TReconcileData(int n) {
    const TDateTime day = TDateTime::EncodeDateTime(2026, 12, 1, 10, 0, 0, 0);
    sheet.push_back({QString(), QStringLiteral(u"时间"), QStringLiteral(u"订单号")});
    for (int i = 0; i < n; ++i) {
      const QString id = QStringLiteral("SQB%1").arg(100000 + i);
      const Currency money = Currency::fromRaw(int64_t(1000 + i % 900) * 1000);
      const bool alipay = i % 3 == 0;
      sheet.push_back({QString(), day.IncSecond(i).FormatDateTime(QStringLiteral("yyyy.mm.dd hh:nn:ss")),
                       i % 97 == 1 ? id + u'X' : id, QString(), QString(),
                       alipay ? QStringLiteral(u"支付宝") : QStringLiteral(u"微信"), QString(),
                       i % 89 == 2 ? QStringLiteral(u"已退款") : QStringLiteral(u"已支付"),
                       (i % 83 == 3 ? money + Currency::fromInt64(1) : money).toString()});
      journal.push_back({id, (alipay != (i % 79 == 4)) ? QStringLiteral("ALIPAY") : QStringLiteral("WECHAT"),
                         QStringLiteral(u"支付成功"), money, QStringLiteral("2026-12-01 10:00:00")});
    }
    lines = online::ReadMicroPayStatement(sheet);
  }
};

int ReconcileSize() { return BenchSmokeRun() ? 200 : 10000; }

// The journal's reconciliation with a statement of 10,000 lines: the
// sheet's cells read into lines, the sections and marks, the report text.
void BM_ReconcileStatement(benchmark::State& state) {
  const TReconcileData data(ReconcileSize());
  const QDateTime now(QDate(2026, 12, 2), QTime(9, 0));
  for (auto _ : state) {
    std::vector<online::TMicroPayStatementLine> lines = online::ReadMicroPayStatement(data.sheet);
    const QString report = online::ReconcileMicroPay(lines, data.journal, now);
    if (report.size() < 100) {
      state.SkipWithError("no report");
      return;
    }
    benchmark::DoNotOptimize(report.data());
  }
}

// The floor: the same numbers matched through one hash, nothing compared.
void BM_ReconcileStatementFloor(benchmark::State& state) {
  const TReconcileData data(ReconcileSize());
  for (auto _ : state) {
    QHash<QString, int> journal;
    journal.reserve(qsizetype(data.journal.size()));
    for (int i = 0; i < int(data.journal.size()); ++i) journal.insert(data.journal[size_t(i)].ShouQianBaId, i);
    int found = 0;
    for (const auto& l : data.lines) found += journal.contains(l.Id) ? 1 : 0;
    if (found == 0) {
      state.SkipWithError("nothing matched");
      return;
    }
    benchmark::DoNotOptimize(found);
  }
}

void Args(benchmark::internal::Benchmark* b) {
  BenchRepeated(b);
  b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_CloudMemberRead)->Apply(Args);
BENCHMARK(BM_CloudMemberReadFloor)->Apply(Args);
BENCHMARK(BM_CloudCheckoutCopy)->Apply(Args);
BENCHMARK(BM_CloudCheckoutCopyFloor)->Apply(Args);
BENCHMARK(BM_ReconcileStatement)->Apply(Args);
BENCHMARK(BM_ReconcileStatementFloor)->Apply(Args);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return RunBenchmarks(argc, argv);
}
