// A voucher added to an open bill of 30 lines through the voucher entry (the
// lookup by number on loopback, the checks, the line it pays and the bill's
// recalculation), beside the recalculation alone.
#include "bench/bench_run.h"
#include "bench/demo_cashier_session.h"

#include "appserver/program/demo_shop.h"
#include "checkout/bill_session.h"
#include "checkout/cash_base_behavior.h"
#include "checkout/cash_calc_behavior.h"
#include "foundation/app_info.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/message_box_host.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "proxies/members/save_all_packet.h"
#include "reception/receive_merge.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "storedvalue/vouchers/input_ticket.h"
#include "tests/cashier/check_out_pipeline_host.h"
#include "tests/support/proxy_fixture.h"

namespace {

QString Q(const char* s) { return QString::fromUtf8(s); }

// Every box is a failure of the round: the voucher fits the bill.
class TNoBoxHost : public TMessageBoxHost {
 public:
  int boxes = 0;
  int MessageBox(QWidget*, const QString&, const QString&, unsigned) override { return ++boxes, ID::OK; }
  bool InputQuery(QWidget*, const QString&, const QString&, QString*, bool) override { return false; }
  QString OpenFileName(QWidget*, const QString&, const QString&, const QString&) override { return QString(); }
  QString SaveFileName(QWidget*, const QString&, const QString&, const QString&) override { return QString(); }
  QString ExistingDirectory(QWidget*, const QString&, const QString&) override { return QString(); }
};

// The demo shop with a bill of 30 lines on room 108 loaded for the checkout.
class TVoucherShop {
 public:
  TVoucherShop() : FServer(nullptr, 4) {
    InitDemoShop(FServer.Server().Database(), {Q("admin-pw"), Q("cashier-pw")});
    Use();
    OpenDemoCashierSession();
    OpenBill();
  }
  // The other shops of this executable point the globals at theirs.
  void Use() {
    SetWexoAppPath(FServer.Folder());
    GlobalConnectionPool = &FServer.Pool();
    BaseDSSM = &FBase;
    CdsDSSM = &FCds;
    FBill.Context().RegisterCashForm(FContext, 0);
    FBill.Context().SetConsumeAutoID(&FHost.state.consumeAutoID);
    FBill.Context().SetIsPriorCheckOut(&FHost.state.FIsPriorCheckOut);
    FBill.Context().SetSplitReceiveID(&FHost.state.FSplitReceiveID);
  }
  TBillSession& Bill() { return FBill; }

 private:
  void OpenBill() {
    const QString bill = Q("VB-1");
    TClientDataSet r, c;
    r.SetData(TReceiveRuleClient().GetByID(Q("-1")));
    r.Append();
    r.FieldByName(Q("F_ID"))->SetAsString(bill);
    r.FieldByName(Q("F_SHOPID"))->SetAsString(Q("001"));
    r.FieldByName(Q("F_ROOMID"))->SetAsString(Q("001-R108"));
    r.FieldByName(Q("F_DATETIME"))->SetAsDateTime(TDateTime::Now());
    r.FieldByName(Q("F_USERID"))->SetAsString(LoginUserName);
    r.Post();
    c.SetData(TConsumeRuleClient().GetByReceiveID(Q("-1")));
    const char* goods[] = {"D001", "D002", "D008", "D011"};
    for (int l = 0; l < 30; ++l) {
      c.Append();
      c.FieldByName(Q("F_ID"))->SetAsString(bill + QStringLiteral("-L%1").arg(l));
      c.FieldByName(Q("F_RECEIVEID"))->SetAsString(bill);
      c.FieldByName(Q("F_GOODSID"))->SetAsString(Q(goods[l % 4]));
      c.FieldByName(Q("F_PRICE"))->SetAsCurrency(Currency(60 + l));
      c.FieldByName(Q("F_AMOUNT"))->SetAsCurrency(Currency(1));
      c.FieldByName(Q("F_ENTERDATETIME"))->SetAsDateTime(TDateTime::Now());
      c.FieldByName(Q("F_USERID"))->SetAsString(LoginUserName);
      c.Post();
    }
    int errors = 0;
    QString message;
    TConsumeRuleClient().Save(
        BuildSaveAllPacketOfDeltas({{Q("T_RECEIVE"), r.Delta()}, {Q("T_CONSUME"), c.Delta()}}), errors, message, true);
    TReceiveMerge merge(FBill);
    merge.AddToCheckOut(bill, TReceivePriorType::Bill);
  }

  TProxyFixture FServer;
  TBaseDSSM FBase;
  TCdsDSSM FCds;
  TBillSession FBill;  // the open bill
  TCashFormContext FContext;
  TPipelineHost FHost;
};

TVoucherShop& VoucherShop() {
  static TVoucherShop shop;
  shop.Use();
  return shop;
}

// The entry window is open on the bill; each round the cashier types the
// demo voucher's number and adds it; the voucher is taken off again untimed.
void BM_VoucherAdd30(benchmark::State& state) {
  VoucherShop();
  TNoBoxHost boxes;
  TMessageBoxHost* old = TMessageBoxHost::Install(&boxes);
  TInputTicket entry(VoucherShop().Bill());
  for (auto _ : state) {
    entry.NumberText = Q("QJ0001");
    entry.Add();
    state.PauseTiming();
    const bool added = entry.Delete(Q("001-TK0001"), false);
    state.ResumeTiming();
    if (!added || boxes.boxes != 0) {
      state.SkipWithError("the voucher was not added");
      break;
    }
  }
  TMessageBoxHost::Install(old);
}
BENCHMARK(BM_VoucherAdd30)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(50));

// The floor: the same bill's recalculation alone, as the entry runs it.
void BM_VoucherBillRecalcFloor(benchmark::State& state) {
  VoucherShop();
  for (auto _ : state) {
    CurrentBillSession()->Calc().CalcConsumeRebate(Q("-1"));
    CurrentBillSession()->Calc().CalcConsumeSumPrice(Q("-1"), true);
    CurrentBillSession()->Calc().CalcCheckOut(true, true);
  }
}
BENCHMARK(BM_VoucherBillRecalcFloor)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(50));

}  // namespace
