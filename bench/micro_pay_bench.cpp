// A scanned payment of a bill of 123.45 through the shop's pay gateway (its
// test peer on loopback) against the in-process server with the demo shop:
// from the scanned code's Enter (TMicroPayWexo::ScanPayCode) to the saved
// journal row; beside the floor of the gateway's answer to the same request
// (TWexoPayRule::ScanPay) plus the plain save of one journal row.
#include "bench/bench_run.h"

#include <QApplication>
#include <QDir>

#include "appserver/program/demo_shop.h"
#include "checkout/micro_pay_wexo.h"
#include "checkout/bill_session.h"
#include "foundation/app_path.h"
#include "foundation/shared/get_local_data_form.h"
#include "foundation/shared/system_parameter_loader.h"
#include "foundation/system_parameter.h"
#include "pay/orders/wexo_pay_rule.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "proxies/frontdesk/micro_pay_rule_client.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "tests/cashier/micro_pay_bill.h"
#include "tests/support/proxy_fixture.h"
#include "tests/support/wexo_pay_peer.h"

namespace {

// Reads the literal as UTF-8, which the Chinese texts below need.
QString Q(const char* s) { return QString::fromUtf8(s); }

// Sets up the whole shop once: server, global parameters, gateway peer and terminal. Much of it
// lives in globals, so the order of the constructor's steps matters.
struct TPayShop {
  TPayShop() : server(nullptr, 8) {
    InitDemoShop(server.Server().Database(), {Q("admin-pw"), Q("cashier-pw")});
    SetWexoAppPath(server.Folder());
    // These globals point at members of this object. The destructor clears them so that they do
    // not outlive what they point to.
    BaseDSSM = &base;
    CdsDSSM = &cds;
    CurrentShopID = Q("001");
    DefaultShopList = Q("'001'");
    LoginUserName = Q("管理员");
    UserPopedom = QString(400, u'6');
    LoadSystemParameter();
    LoadShopParameter(CurrentShopID);
    TGetLocalDataForm form;
    form.GetData();
    // The peer must know the terminal before the check-in below. The same number and code go to
    // the peer, the stored settings and the rule.
    peer.AddTerminal(Q("T9"), Q("act-9"));
    // Clears the section in the fixture's folder, which the application path was set to above. It
    // comes before the terminal's values are set so that it cannot remove them.
    TIniFile(WexoAppPath() + Q("System.ini")).EraseSection(Q("WexoPay"));
    // Set after both parameter loads, which could otherwise replace the peer's address. The value
    // is kept in its Encry form, and the rules are given it in that form.
    ShopParameter.WexoPayBaseURI = TWexoPayRule::Encry(peer.BaseUrl());
    TWexoPayRule::WexoPayCheckIsUse(Q("1"));
    TWexoPayRule::WexoPayTerminalSn(Q("T9"));
    TWexoPayRule::WexoPayTerminalKey(Q("act-9"));
    TWexoPayRule rule(Q("T9"), Q("act-9"), ShopParameter.WexoPayBaseURI);
    // Only recorded here. Each benchmark tests it and skips with an error, as a constructor has no
    // result to return.
    ok = rule.TerminalCheckin(Q("linux"));
    Bill();
  }
  ~TPayShop() {
    CdsDSSM = nullptr;
    BaseDSSM = nullptr;
  }
  // A saved reception with 123.45 to pay, as the cashier holds it.
  void Bill() { MicroPayTestBill(Q("B-R1")); }
  // Declared first, so it is built before the other members and destroyed after them.
  TProxyFixture server;
  TBaseDSSM base;
  TCdsDSSM cds;
  TBillSession bill;  // the open bill
  TWexoPayPeer peer;
  bool ok = false;
};

TPayShop& Shop() {
  static TPayShop shop;
  return shop;
}

// Shared by both benchmarks and never reset, so no code repeats within a run. The first is
// 28800000001.
int Codes = 0;

void BM_ScannedPayment(benchmark::State& state) {
  TPayShop& shop = Shop();
  if (!shop.ok) {
    state.SkipWithError("no check-in");
    return;
  }
  for (auto _ : state) {
    // The new bill, the payment object and the code are made with the clock stopped. Only the scan
    // through to the paid state is measured.
    state.PauseTiming();
    shop.Bill();
    QString payID;
    // payID is handed over by address, so it is declared first and outlives pay.
    TMicroPayWexo pay(shop.bill, &payID);
    const QString code = QStringLiteral("288%1").arg(++Codes, 8, 10, QLatin1Char('0'));
    state.ResumeTiming();
    pay.ScanPayCode(3, code);
    if (!pay.Paid() || payID.isEmpty()) {
      state.SkipWithError("not paid");
      return;
    }
  }
}

void BM_ScannedPaymentFloor(benchmark::State& state) {
  TPayShop& shop = Shop();
  if (!shop.ok) {
    state.SkipWithError("no check-in");
    return;
  }
  // As the payment window makes it: the terminal and the key of the check-in.
  TWexoPayRule rule(TWexoPayRule::WexoPayTerminalSn(), TWexoPayRule::WexoPayTerminalKey(), ShopParameter.WexoPayBaseURI);
  rule.TerminalSn = TWexoPayRule::WexoPayTerminalSn();
  rule.PayKey = TWexoPayRule::WexoPayPayKey();
  // The journal row as the payment window keeps it.
  TClientDataSet journal;
  for (const char* f : {"F_ID", "F_SHOPID", "F_PAYCOMPANY", "F_PAYTYPE", "F_RECEIVEID", "F_STATE", "F_SHOUQIANBAID",
                        "F_BUYER", "F_BUYORDERID", "F_CarrierOperator"})
    journal.FieldDefs().Add(QString::fromLatin1(f), ftWideString, 80);
  journal.FieldDefs().Add(Q("F_DATETIME"), ftDateTime);
  journal.FieldDefs().Add(Q("F_PAYTIME"), ftDateTime);
  journal.FieldDefs().Add(Q("F_MONEY"), ftCurrency);
  journal.FieldDefs().Add(Q("F_UpdateState"), ftInteger);
  // Needs all field definitions above to be in place. The dataset is made once and serves every
  // round.
  journal.CreateDataSet();
  for (auto _ : state) {
    const QString code = QStringLiteral("288%1").arg(++Codes, 8, 10, QLatin1Char('0'));
    // The order number F-n is also written to F_RECEIVEID below, which ties the journal row to its
    // gateway order.
    const TScanPayOrderInfo answer = rule.ScanPay(QStringLiteral("F-%1").arg(Codes), Q("123.45"), code, Q("bench"),
                                                  Q("bench"), QString(), TPayWay::pwAliPay, QString(), QString());
    journal.Append();
    journal.FieldByName(Q("F_ID"))->SetAsString(QStringLiteral("BF-%1").arg(Codes));
    journal.FieldByName(Q("F_SHOPID"))->SetAsString(Q("001"));
    journal.FieldByName(Q("F_STATE"))->SetAsString(Q("支付成功"));
    journal.FieldByName(Q("F_PAYCOMPANY"))->SetAsString(Q("ALIPAY"));
    journal.FieldByName(Q("F_RECEIVEID"))->SetAsString(QStringLiteral("F-%1").arg(Codes));
    journal.FieldByName(Q("F_SHOUQIANBAID"))->SetAsString(answer.wexoOrderSn);
    journal.FieldByName(Q("F_CarrierOperator"))->SetAsString(Q("WEXO"));
    // Parsed from the same text the gateway was sent, so the amount never passes through a
    // floating-point number.
    journal.FieldByName(Q("F_MONEY"))->SetAsCurrency(Currency::parse(Q("123.45")));
    journal.FieldByName(Q("F_DATETIME"))->SetAsDateTime(TDateTime::Now());
    journal.Post();
    int errors = 0;
    QString message;
    TMicroPayRuleClient().Save(journal.Delta(), errors, message);
    // Empties the change log after the save. Without it Delta() would still carry the earlier
    // rows, and the third round would send three rows instead of one.
    journal.MergeChangeLog();
    if (errors != 0 || !answer.isSuccess) {
      const std::string why = (QStringLiteral("refused: ") + message + answer.ErrorDescribe).toStdString();
      state.SkipWithError(why.c_str());
      return;
    }
  }
}

// The fixed count, the same for both, replaces the library's own search for one.
BENCHMARK(BM_ScannedPayment)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(40));
BENCHMARK(BM_ScannedPaymentFloor)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(40));

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform when the application object is created, so this must come first. A value
  // already set by the caller is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return RunBenchmarks(argc, argv);
}
