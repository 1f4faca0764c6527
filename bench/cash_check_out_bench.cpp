// A cash checkout of a 30-line bill through the cashier's pipeline against
// the in-process server with the demo shop (SQLite, default durability),
// from SaveCheckOut to the stored packet and its aftermath; beside the floor
// of the plain save of the same tables (checkout and payment rows inserted,
// the reception and its lines changed) in one SaveByAllDelta. The same bill
// paid from a member's stored value, timed from the dialog's OK.
// Each iteration checks out a bill of its own, so that each figure is the
// median of repeated runs.
#include "bench/bench_run.h"
#include "bench/demo_cashier_session.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>
#include <QApplication>
#include <QLineEdit>
#include <atomic>
#include <cstdio>
#include <mutex>

#include "appserver/program/demo_shop.h"
#include "cashier/cash_check_out_commands.h"
#include "cashier/read_card_form.h"
#include "checkout/bill_session.h"
#include "checkout/cash_base_behavior.h"
#include "checkout/cash_check_out_pipeline.h"
#include "foundation/app_info.h"
#include "foundation/module_registry.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_system.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/message_box_host.h"
#include "proxies/frontdesk/check_out_rule_client.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "proxies/members/save_all_packet.h"
#include "reception/receive_merge.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/proxy_base.h"
#include "tests/cashier/check_out_pipeline_host.h"
#include "tests/support/proxy_fixture.h"

namespace {

constexpr int LineCount = 30;

QString Q(const char* s) { return QString::fromUtf8(s); }

// The server's calls, counted from its log of each answered call; with
// WEXO_BENCH_CALLS set each is printed (method and server time).
class TCallCounter final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  std::atomic<int> Calls{0};

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    const std::string_view text(msg.payload.data(), msg.payload.size());
    if (text.find(" ms ") == std::string_view::npos) return;
    ++Calls;
    if (Print) std::fprintf(stderr, "call %.*s\n", int(text.size()), text.data());
  }
  void flush_() override {}

 private:
  const bool Print = qEnvironmentVariableIsSet("WEXO_BENCH_CALLS");
};

std::shared_ptr<spdlog::logger> CountingLogger(std::shared_ptr<TCallCounter> counter) {
  auto log = std::make_shared<spdlog::logger>("bench-calls", std::move(counter));
  log->set_level(spdlog::level::debug);
  return log;
}

struct TShop {
  TShop()
      : counter(std::make_shared<TCallCounter>()),
        server(nullptr, 8, {}, TSqlDialect::Kind::SQLite, CountingLogger(counter)) {
    InitDemoShop(server.Server().Database(), {Q("admin-pw"), Q("cashier-pw")});
    SetWexoAppPath(server.Folder());
    BaseDSSM = &base;
    CdsDSSM = &cds;
    OpenDemoCashierSession();
    server.Server().Database().Exec(
        QStringLiteral(
            "INSERT INTO T_CLIENT (F_ID, F_NAME, F_SHOPID, F_STATE, F_PASSWORD, F_CANCOSTMONEY, F_REBATE, "
            "F_GOODSREBATE, F_SERVEREBATE) VALUES ('B-M1', 'bench', '001', ?, ?, 1000000, 100, 100, 100)"),
        {QStringLiteral(u"正常"), TWexoSystem::ZarnEncry(Q("123"), SettingsKey())});
  }
  ~TShop() {
    CdsDSSM = nullptr;
    BaseDSSM = nullptr;
  }
  std::shared_ptr<TCallCounter> counter;
  TProxyFixture server;
  TBaseDSSM base;
  TCdsDSSM cds;
  TBillSession bill;  // the open bill
};

TShop& Shop() {
  static TShop shop;
  return shop;
}

// The number of the next bill of the process: every iteration of every
// repetition checks out bills of its own.
int NextBill() {
  static int n = 0;
  return ++n;
}

// A bill of 30 lines on room 108 saved as at the door, each service with a
// technician of its commission (the shop requires one), then loaded as the
// cashier merges it.
void OpenBill(int n) {
  const QString bill = QStringLiteral("B-%1").arg(n);
  TClientDataSet r, c, w;
  r.SetData(TReceiveRuleClient().GetByID(Q("-1")));
  r.Append();
  r.FieldByName(Q("F_ID"))->SetAsString(bill);
  r.FieldByName(Q("F_SHOPID"))->SetAsString(Q("001"));
  r.FieldByName(Q("F_ROOMID"))->SetAsString(Q("001-R108"));
  r.FieldByName(Q("F_DATETIME"))->SetAsDateTime(TDateTime::Now());
  r.FieldByName(Q("F_USERID"))->SetAsString(LoginUserName);
  r.Post();
  c.SetData(TConsumeRuleClient().GetByReceiveID(Q("-1")));
  w.SetData(TConsumeRuleClient().GetConsumeWorkerByRecieveID(Q("-1")));
  TClientDataSet* commissions = CdsDSSM->cdsVGoodsDeductDetailIsSale();
  const char* goods[] = {"D001", "D004", "D008", "D011"};
  for (int l = 0; l < LineCount; ++l) {
    const QString line = bill + QStringLiteral("-L%1").arg(l);
    c.Append();
    c.FieldByName(Q("F_ID"))->SetAsString(line);
    c.FieldByName(Q("F_RECEIVEID"))->SetAsString(bill);
    c.FieldByName(Q("F_GOODSID"))->SetAsString(Q(goods[l % 4]));
    c.FieldByName(Q("F_PRICE"))->SetAsCurrency(Currency(20 + l));
    c.FieldByName(Q("F_AMOUNT"))->SetAsCurrency(Currency(1));
    c.FieldByName(Q("F_ENTERDATETIME"))->SetAsDateTime(TDateTime::Now());
    c.FieldByName(Q("F_USERID"))->SetAsString(LoginUserName);
    c.Post();
    // The demo shop's services have one commission each, for a technician (D1).
    const Variant commission = commissions->Lookup(Q("F_GOODSID"), Variant(Q(goods[l % 4])), Q("F_AUTOID"));
    if (commission.isEmptyOrNull()) continue;
    w.Append();
    w.FieldByName(Q("F_ID"))->SetAsString(line + Q("-W"));
    w.FieldByName(Q("F_CONSUMEID"))->SetAsString(line);
    w.FieldByName(Q("F_RECEIVEID"))->SetAsString(bill);
    w.FieldByName(Q("F_HEADSHIPID"))
        ->SetAsString(commissions->Lookup(Q("F_AUTOID"), commission, Q("F_HEADSHIPID")).toString());
    w.FieldByName(Q("F_WORKERID"))
        ->SetAsString(QStringLiteral("001-DA%1").arg(1 + l % 6, 2, 10, QChar(u'0')));
    w.FieldByName(Q("F_ISNAMED"))->SetAsInteger(0);
    w.FieldByName(Q("F_GOODSDEDUCTAUTOID"))->SetAsString(commission.toString());
    w.FieldByName(Q("F_ENTERDATETIME"))->SetAsDateTime(TDateTime::Now());
    w.Post();
  }
  int errors = 0;
  QString message;
  TConsumeRuleClient().Save(
      BuildSaveAllPacketOfDeltas(
          {{Q("T_RECEIVE"), r.Delta()}, {Q("T_CONSUME"), c.Delta()}, {Q("T_CONSUMEWORKER"), w.Delta()}}),
      errors, message, true);
  for (TClientDataSet* ds : {CurrentBillSession()->cdsReceive, CurrentBillSession()->cdsConsume,
                             CurrentBillSession()->cdsConsumeWorker})
    ds->Close();
  TReceiveMerge merge(*CurrentBillSession());
  merge.AddToCheckOut(bill, TReceivePriorType::Bill);
}

// The checkout engine's context of the scripted cashier window.
void RegisterHost(TPipelineHost& aHost, TCashFormContext& aContext) {
  CurrentBillSession()->Context().RegisterCashForm(aContext, 0);
  CurrentBillSession()->Context().SetConsumeAutoID(&aHost.state.consumeAutoID);
  CurrentBillSession()->Context().SetIsPriorCheckOut(&aHost.state.FIsPriorCheckOut);
  CurrentBillSession()->Context().SetSplitReceiveID(&aHost.state.FSplitReceiveID);
}

void BM_CashCheckOut30(benchmark::State& state) {
  Shop();
  TPipelineHost host;
  TCashFormContext context;
  RegisterHost(host, context);
  TCashCheckOutPipeline pipeline(*CurrentBillSession(), host, host);
  int calls = 0;
  for (auto _ : state) {
    state.PauseTiming();
    OpenBill(NextBill());
    const int before = Shop().counter->Calls;
    state.ResumeTiming();
    if (!pipeline.SaveCheckOut(Q("现金"))) {
      state.SkipWithError("the checkout was not stored");
      break;
    }
    calls += Shop().counter->Calls - before;
  }
  state.counters["calls"] = benchmark::Counter(calls, benchmark::Counter::kAvgIterations);
  if (TBillSession* bill = CurrentBillSession()) bill->Context().Reset();
}
BENCHMARK(BM_CashCheckOut30)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(BenchIterations(40))
    ->Apply(BenchRepeated);

// The cashier's questions answered as the cashier goes on: Yes, else OK.
class TGoOnHost : public TMessageBoxHost {
 public:
  int MessageBox(QWidget*, const QString&, const QString&, unsigned aFlags) override {
    return (aFlags & MB::TYPEMASK) == MB::YESNO || (aFlags & MB::TYPEMASK) == MB::YESNOCANCEL ? ID::YES
                                                                                              : ID::OK;
  }
  bool InputQuery(QWidget*, const QString&, const QString&, QString*, bool) override { return false; }
  QString OpenFileName(QWidget*, const QString&, const QString&, const QString&) override {
    return QString();
  }
  QString SaveFileName(QWidget*, const QString&, const QString&, const QString&) override {
    return QString();
  }
  QString ExistingDirectory(QWidget*, const QString&, const QString&) override { return QString(); }
};

// The cashier window whose member entry opens the card payment dialog.
class TCardHost : public TPipelineHost {
 public:
  bool InputClient(bool aIsCheckOut, bool aIsVIPCard, int aShowType,
                   bool aIsCheckOutRequestPassWord) override {
    TCashCheckOutCommands commands(*this, *CurrentBillSession());
    return commands.InputClient(aIsCheckOut, aIsVIPCard, aShowType, aIsCheckOutRequestPassWord);
  }
};

// The 30-line bill paid from the member's stored value: the dialog is made
// and the card swiped outside the timing, which runs from its OK to the
// stored packet and the steps after it.
void BM_CardCheckOut30(benchmark::State& state) {
  Shop();
  TGoOnHost answers;
  TMessageBoxHost* const old = TMessageBoxHost::Install(&answers);
  TCardHost host;
  TCashFormContext context;
  RegisterHost(host, context);
  ModuleRegistry().Refill<TReadCardWindow>().Show =
      [&state](TBillSession& aBill, const TReadCardRequest& aRequest, TReadCardAnswer& oAnswer) {
        state.PauseTiming();
        TReadCardForm form(aBill);
        form.Rules().IsShowing = false;
        form.Setup(aRequest);
        TReadCardRules& r = form.Rules();
        r.Tick = [] { return qint64(2); };
        r.KeydownDatetime = 1;
        r.edtID = Q("B-M1");
        r.edtIDExit(true);
        form.Sync();
        form.edtPassword->setText(Q("123"));
        state.ResumeTiming();
        form.bbtnOKClick();
        const bool ok = form.result() == QDialog::Accepted;
        if (ok) form.Answer(oAnswer);
        return ok;
      };
  TCashCheckOutPipeline pipeline(*CurrentBillSession(), host, host);
  int calls = 0;
  for (auto _ : state) {
    state.PauseTiming();
    OpenBill(NextBill());
    const int before = Shop().counter->Calls;
    state.ResumeTiming();
    if (!pipeline.SaveCheckOut(QStringLiteral(u"储值卡"))) {
      state.SkipWithError("the card checkout was not stored");
      break;
    }
    calls += Shop().counter->Calls - before;
  }
  state.counters["calls"] = benchmark::Counter(calls, benchmark::Counter::kAvgIterations);
  ModuleRegistry().Empty<TReadCardWindow>();
  if (TBillSession* bill = CurrentBillSession()) bill->Context().Reset();
  TMessageBoxHost::Install(old);
}
BENCHMARK(BM_CardCheckOut30)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(BenchIterations(40))
    ->Apply(BenchRepeated);

// The same tables saved alone: the checkout row and its payment row, the
// reception's checkout id and the lines' end times.
void BM_CheckOutPacketFloor(benchmark::State& state) {
  Shop();
  for (auto _ : state) {
    state.PauseTiming();
    const int n = NextBill();
    OpenBill(n);
    TClientDataSet checkout, payment;
    checkout.SetData(TCheckOutRuleClient().GetByID(Q("-1")));
    const QString id = QStringLiteral("F-%1").arg(n);
    checkout.Append();
    checkout.FieldByName(Q("F_ID"))->SetAsString(id);
    checkout.FieldByName(Q("F_TYPE"))->SetAsString(Q("现金"));
    checkout.FieldByName(Q("F_DATETIME"))->SetAsDateTime(TDateTime::Now());
    checkout.FieldByName(Q("F_CONSUME"))->SetAsCurrency(Currency(100));
    checkout.FieldByName(Q("F_GATHERINGSUM"))->SetAsCurrency(Currency(100));
    checkout.Post();
    TPipelineHost::FillPayment(Q("现金"));
    payment.FieldDefs().Add(Q("F_ID"), ftWideString, 30);
    payment.FieldDefs().Add(Q("F_CHECKOUTID"), ftWideString, 30);
    payment.FieldDefs().Add(Q("F_TYPE"), ftWideString, 30);
    payment.FieldDefs().Add(Q("F_GATHERING"), ftCurrency, 0);
    payment.CreateDataSet();
    payment.AppendRecord({Variant(id + Q("-P")), Variant(id), Variant(Q("现金")), Variant(Currency(100))});
    TClientDataSet* receive = CurrentBillSession()->cdsReceive;
    receive->Edit();
    receive->FieldByName(Q("F_CHECKOUTID"))->SetAsString(id);
    receive->Post();
    TClientDataSet* lines = CurrentBillSession()->cdsConsume;
    for (lines->First(); !lines->Eof(); lines->Next()) {
      lines->Edit();
      lines->FieldByName(Q("F_ENDDATETIME"))->SetAsDateTime(TDateTime::Now());
      lines->Post();
    }
    const Variant packet = BuildSaveAllPacketOfDeltas({{Q("T_CHECKOUT"), checkout.Delta()},
                                                       {Q("T_RECEIVE"), receive->Delta()},
                                                       {Q("T_CONSUME"), lines->Delta()},
                                                       {Q("T_CHECKOUTPAYMENT"), payment.Delta()}});
    state.ResumeTiming();
    int errors = -1;
    QString message;
    TCheckOutRuleClient().SaveByAllDelta(packet, errors, message);
    if (errors != 0) {
      state.SkipWithError(message.toStdString().c_str());
      break;
    }
  }
}
BENCHMARK(BM_CheckOutPacketFloor)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(BenchIterations(40))
    ->Apply(BenchRepeated);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return RunBenchmarks(argc, argv);
}
