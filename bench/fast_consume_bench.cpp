// A quick sale from Enter in the card box to the saved checkout (the tag and
// card lookups, the card's vouchers, the rows and the one server save that
// bills and pays them) through the proxies on loopback, beside the floor of
// the same rows (reception, line, checkout) saved as a plain packet.
#include "bench/bench_run.h"

#include <QCheckBox>
#include <QLineEdit>

#include "appserver/database.h"
#include "foundation/app_info.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/check_out_rule_client.h"
#include "proxies/members/save_all_packet.h"
#include "serverlink/cds_dssm.h"
#include "storedvalue/expensecards/forms/fast_consume_form.h"
#include "tests/support/proxy_fixture.h"

namespace {

class TCardShop {
 public:
  TCardShop() : FFixture(nullptr, 4) {
    TDatabase& db = FFixture.Server().Database();
    TWriteTransaction tx(db);
    db.Exec(QStringLiteral("INSERT INTO T_GOODS (F_ID, F_SHOWID, F_NAME, F_PRICE) VALUES ('BG1', '901', '绿茶', 20)"), {});
    for (int i = 0; i < 200; ++i) {
      const QString card = QStringLiteral("B%1").arg(i, 4, 10, QChar(u'0'));
      db.Exec(QStringLiteral("INSERT INTO T_ExpenseCard (F_ID, F_CARDID, F_TYPE, F_STATE, F_CANCOSTMONEY, F_CURRENTUSEDMONEY, "
                             "F_SUPPLEMENTTOTALMONEY, F_IsAvaliable, F_Version, F_UniqueCode, F_SHOPID) "
                             "VALUES (?, ?, '散客', '可用', 1000000, 0, 1000000, 1, 0, ?, '001')"),
              {card, card, QStringLiteral("U") + card});
      db.Exec(QStringLiteral("INSERT INTO T_HANDBRAND (F_ID, F_SHOWID, F_SHOPID, F_STATE, F_TYPE, F_ISHIDE) "
                             "VALUES (?, ?, '001', '空闲', '随意', 1)"),
              {QStringLiteral("K") + card, card});
    }
    tx.Commit();
    CurrentShopID = QStringLiteral("001");
    ComputerShopID = QStringLiteral("001");
    LoginUserName = QStringLiteral("bench");
    UserPopedom = QString(400, u'6');
    CdsDSSM = &FModule;
    FGoods.FieldDefs().Add(QStringLiteral("F_ID"), ftString, 30);
    FGoods.FieldDefs().Add(QStringLiteral("F_ShowID"), ftString, 30);
    FGoods.FieldDefs().Add(QStringLiteral("F_NAME"), ftString, 100);
    FGoods.FieldDefs().Add(QStringLiteral("F_NAMEABC"), ftString, 100);
    FGoods.FieldDefs().Add(QStringLiteral("F_PRICE"), ftCurrency);
    FGoods.CreateDataSet();
    FGoods.AppendRecord({Variant(QStringLiteral("BG1")), Variant(QStringLiteral("901")), Variant(QStringLiteral("绿茶")),
                         Variant(QStringLiteral("LC")), Variant(Currency(20))});
  }

 private:
  TProxyFixture FFixture;
  TCdsDSSM FModule;
  TClientDataSet& FGoods = *FModule.cdsVGoodsIsSale();  // the module's list, filled here
};

TCardShop& Shop() {
  static TCardShop shop;
  return shop;
}

void BM_FastConsumeSale(benchmark::State& state) {
  Shop();
  TFastConsumeForm form;
  form.chkAutoPrint->setChecked(false);
  form.SetGoods(QStringLiteral("BG1"), 1);
  int n = 0;
  for (auto _ : state) {
    form.edtCardId->setText(QStringLiteral("B%1").arg(n++ % 200, 4, 10, QChar(u'0')));
    if (!form.Sell()) {
      state.SkipWithError("the sale was refused");
      break;
    }
  }
}
BENCHMARK(BM_FastConsumeSale)->Unit(benchmark::kMillisecond);

// The floor: the sale's reception, line, checkout and payment rows saved as
// they stand, without the lookups, the card check and the numbering.
void BM_FastConsumeRowsSaveFloor(benchmark::State& state) {
  Shop();
  static int n = 0;  // the library runs the function more than once
  for (auto _ : state) {
    state.PauseTiming();
    const QString id = QStringLiteral("001-FB%1").arg(n++);
    TClientDataSet receive, consume, checkout, payment;
    receive.FieldDefs().Add(QStringLiteral("F_ID"), ftString, 30);
    receive.FieldDefs().Add(QStringLiteral("F_SHOPID"), ftString, 10);
    receive.FieldDefs().Add(QStringLiteral("F_ExpenseCardID"), ftString, 50);
    receive.FieldDefs().Add(QStringLiteral("F_CHECKOUTID"), ftString, 30);
    receive.CreateDataSet();
    receive.AppendRecord({Variant(id), Variant(QStringLiteral("001")), Variant(QStringLiteral("B0000")), Variant(id)});
    consume.FieldDefs().Add(QStringLiteral("F_ID"), ftString, 50);
    consume.FieldDefs().Add(QStringLiteral("F_RECEIVEID"), ftString, 50);
    consume.FieldDefs().Add(QStringLiteral("F_GOODSID"), ftString, 30);
    consume.FieldDefs().Add(QStringLiteral("F_PRICE"), ftCurrency);
    consume.FieldDefs().Add(QStringLiteral("F_RECEIVABLESUM"), ftCurrency);
    consume.FieldDefs().Add(QStringLiteral("F_GATHERINGSUM"), ftCurrency);
    consume.CreateDataSet();
    consume.AppendRecord({Variant(id + QStringLiteral("L")), Variant(id), Variant(QStringLiteral("BG1")), Variant(Currency(20)),
                          Variant(Currency(20)), Variant(Currency(20))});
    checkout.FieldDefs().Add(QStringLiteral("F_ID"), ftString, 30);
    checkout.FieldDefs().Add(QStringLiteral("F_SHOPID"), ftString, 10);
    checkout.FieldDefs().Add(QStringLiteral("F_CONSUME"), ftCurrency);
    checkout.FieldDefs().Add(QStringLiteral("F_GATHERINGSUM"), ftCurrency);
    checkout.CreateDataSet();
    checkout.AppendRecord({Variant(id), Variant(QStringLiteral("001")), Variant(Currency(20)), Variant(Currency(20))});
    payment.FieldDefs().Add(QStringLiteral("F_ID"), ftString, 30);
    payment.FieldDefs().Add(QStringLiteral("F_CHECKOUTID"), ftString, 30);
    payment.FieldDefs().Add(QStringLiteral("F_TYPE"), ftString, 30);
    payment.FieldDefs().Add(QStringLiteral("F_GATHERING"), ftCurrency);
    payment.CreateDataSet();
    payment.AppendRecord({Variant(id + QStringLiteral("P")), Variant(id), Variant(QStringLiteral("消费卡")), Variant(Currency(20))});
    const Variant packet = BuildSaveAllPacket({{QStringLiteral("T_RECEIVE"), &receive},
                                               {QStringLiteral("T_CONSUME"), &consume},
                                               {QStringLiteral("T_CHECKOUT"), &checkout},
                                               {QStringLiteral("T_CHECKOUTPAYMENT"), &payment}});
    state.ResumeTiming();
    int errors = 0;
    QString message;
    TCheckOutRuleClient().SaveByAllDelta(packet, errors, message);
    if (errors != 0) {
      state.SkipWithError(message.toUtf8().constData());
      break;
    }
  }
}
BENCHMARK(BM_FastConsumeRowsSaveFloor)->Unit(benchmark::kMillisecond);

}  // namespace

