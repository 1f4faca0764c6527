// Recalculating an open bill of n lines (10, 30, 100, 300) with 3 technicians
// per line: the line steps, the checkout totals and the commissions, beside
// the floor of one pass that edits every line and technician row once.
#include "bench/bench_run.h"

#include <QApplication>

#include "checkout/cash_calc_behavior.h"
#include "checkout/bill_session.h"
#include "serverlink/cds_dssm.h"
#include "tests/checkout/bill_fixture.h"

namespace {

constexpr int WorkersPerLine = 3;

// Goods of both rebate classes, a member with rebates, a promotion, money
// and discount tickets, a checkout being made and the commission scheme.
void BuildBill(TBillFixture& bill, int lineCount) {
  SystemParameter.PriceOddmentType = 0;
  SystemParameter.OddmentType = 1;
  for (int g = 0; g < 20; ++g) {
    const QByteArray id = "G" + QByteArray::number(g);
    const QByteArray price = QByteArray::number(18 + g * 7) + ".5";
    bill.Goods({id.constData(), price.constData(), g % 3 ? "服务项目" : "产品", g % 2 ? "C1" : "C2"});
    for (int h = 0; h < WorkersPerLine; ++h) {
      const QByteArray headship = "H" + QByteArray::number(h);
      bill.Row(CdsDSSM->cdsVGoodsDeductDetailIsSale(),
               {{"F_AUTOID", g * 10 + h + 1}, {"F_GOODSID", QString::fromLatin1(id)},
                {"F_HEADSHIPID", QString::fromLatin1(headship)}, {"F_MONEYFACTOR", Currency(100)},
                {"F_DEDUCT", Currency(10 + h)}, {"F_DEDUCTTYPE", h ? QStringLiteral("%") : QStringLiteral(u"元")},
                {"F_NAMEDEDUCT", Currency(15)}, {"F_NAMEDEDUCTTYPE", QStringLiteral(u"元")},
                {"F_ADDDEDUCT", Currency(12)}, {"F_ADDDEDUCTTYPE", QStringLiteral(u"元")}});
    }
  }
  for (int w = 0; w < 30; ++w)
    bill.Row(CdsDSSM->cdsWorker(), {{"F_ARCHIVESID", QStringLiteral("W%1").arg(w)}, {"F_ISDEDUCTENABLE", 1},
                                  {"F_DEDUCTQUOTIETY", Currency(100)}, {"F_DEDUCTQUOTIETYTYPE", QStringLiteral("%")},
                                  {"F_NAMEDEDUCTQUOTIETY", Currency(100)}, {"F_NAMEDEDUCTQUOTIETYTYPE", QStringLiteral("%")}});
  for (const char* r : {"R1", "R2", "R3", "R4"}) bill.Reception({r});
  bill.Member({"M1", "VIP", "95", "88", "90"});
  bill.CheckOut("现金", "98");
  for (int l = 0; l < lineCount; ++l) {
    const QByteArray id = "L" + QByteArray::number(l), goods = "G" + QByteArray::number(l % 20);
    const QByteArray receive = "R" + QByteArray::number(1 + l % 4);
    bill.Line({id.constData(), goods.constData(), nullptr, l % 7 ? "1" : "2", receive.constData(), "2024-05-01 10:00:00"});
    if (l % 10 == 0) bill.Ticket({id.constData(), 0, id.constData(), receive.constData(), "5", "5"});
    for (int h = 0; h < WorkersPerLine; ++h) {
      const QByteArray row = id + "-" + QByteArray::number(h), worker = "W" + QByteArray::number((l + h) % 30);
      const QByteArray headship = "H" + QByteArray::number(h);
      bill.Worker({row.constData(), id.constData(), worker.constData(), headship.constData(), l % 5 == 0, l % 4 == 0,
                   (l % 20) * 10 + h + 1});
    }
  }
  bill.Ticket({"BILL", 1, nullptr, "R1", "95"});
}

void BM_RecalcBill(benchmark::State& state) {
  TBillFixture bill;
  BuildBill(bill, int(state.range(0)));
  for (auto _ : state) {
    bill.Recalc();
    CurrentBillSession()->Calc().CalcCheckOut(true, false);
    CurrentBillSession()->Calc().CalcWorkerDeduct();
  }
  state.counters["gathering"] = bill.CheckOutMoney("F_GATHERING").toDouble();
}
// The bill's sizes, each the median of its repeated runs.
void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(10)->Arg(30)->Arg(100)->Arg(300)->MinTime(BenchMinTime(0.25))->Unit(benchmark::kMillisecond);
  BenchRepeated(b);
}
BENCHMARK(BM_RecalcBill)->Apply(Sizes);

// The floor: one pass that edits every line and technician row once.
void BM_OnePassFloor(benchmark::State& state) {
  TBillFixture bill;
  BuildBill(bill, int(state.range(0)));
  TClientDataSet* lines = CurrentBillSession()->cdsConsume;
  TClientDataSet* workers = CurrentBillSession()->cdsConsumeWorker;
  for (auto _ : state) {
    for (lines->First(); !lines->Eof(); lines->Next()) {
      lines->Edit();
      lines->FieldByName(QStringLiteral("F_GATHERINGSUM"))
          ->SetAsCurrency(lines->FieldByName(QStringLiteral("F_PRICE"))->AsCurrency() *
                          lines->FieldByName(QStringLiteral("F_AMOUNT"))->AsCurrency());
      lines->Post();
    }
    for (workers->First(); !workers->Eof(); workers->Next()) {
      workers->Edit();
      workers->FieldByName(QStringLiteral("F_MONEY"))->SetAsCurrency(Currency(1));
      workers->Post();
    }
  }
}
BENCHMARK(BM_OnePassFloor)->Apply(Sizes);

}  // namespace
