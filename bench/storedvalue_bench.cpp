// A member recharge from the save click to the saved balance (numbering,
// member reload, the rules and the one save of its rows) through the
// proxies on loopback, beside the floor of the same packet's plain save.
#include "bench/bench_run.h"

#include <QApplication>
#include <QSqlQuery>

#include "appserver/database.h"
#include "cards/money_log.h"
#include "foundation/app_info.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/save_all_packet.h"
#include "proxies/members/supplement_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "storedvalue/recharge/supplement_logic.h"
#include "tests/support/proxy_fixture.h"

namespace {

// Seeds the members and sets the global state for the recharge rules. CdsDSSM points into this
// object, so the shop must outlive every save; the static in Shop() sees to that.
class TRechargeShop {
 public:
  TRechargeShop() : FFixture(nullptr, 4) {
    TDatabase& db = FFixture.Server().Database();
    TWriteTransaction tx(db);
    // Members run from B0000 to B0199, each with a balance of 100. The benchmarks pick theirs with
    // n % 200, so the two counts must change together.
    for (int i = 0; i < 200; ++i)
      db.Exec(QStringLiteral("INSERT INTO T_CLIENT (F_ID, F_NAME, F_STATE, F_SHOPID, F_CANCOSTMONEY, F_REBATE, F_INTEGRAL) "
                             "VALUES (?, ?, '正常', '001', 100, 100, 0)"),
              {QStringLiteral("B%1").arg(i, 4, 10, QChar(u'0')), QStringLiteral(u"会员%1").arg(i)});
    tx.Commit();
    CurrentShopID = QStringLiteral("001");
    ComputerShopID = QStringLiteral("001");
    CdsDSSM = &FModule;
    UserPopedom = QString(400, u'6');
    SystemParameter.IsMoneySaveCard = 0;
  }

 private:
  TProxyFixture FFixture;
  TCdsDSSM FModule;
};

TRechargeShop& Shop() {
  static TRechargeShop shop;
  return shop;
}

// Owns the data sets of one recharge, while the recharge logic works on plain pointers to them. A
// fresh object for each pass keeps rows of the last recharge out of the next.
struct TRechargeSets {
  std::unique_ptr<TClientDataSet> client, sup, shop, byTime, typeByTime, held, arrears, shares, types, payment, pay;
  TRechargeSets() {
    // Every member has to be in this list; one left out would stay null and reach the logic as a
    // null pointer through Sets().
    for (auto* p : {&client, &sup, &shop, &byTime, &typeByTime, &held, &arrears, &shares, &types, &payment, &pay})
      *p = std::make_unique<TClientDataSet>();
  }
  // Lends the pointers without giving up ownership, so the result must not be used after this
  // object is gone. Repeated calls refer to the same data sets, which is how SaveAdd finds what
  // Prepare filled in.
  TSupplementDataSets Sets() const {
    TSupplementDataSets d;
    d.cdsClient = client.get();
    d.cdsSupplement = sup.get();
    d.cdsShop = shop.get();
    d.cdsSupplementByTime = byTime.get();
    d.cdsVCardTypeByTime = typeByTime.get();
    d.cdsMemberByTime = held.get();
    d.cdsArrearage = arrears.get();
    d.cdsSupplementWorker = shares.get();
    d.cdsVCardType = types.get();
    d.cdsSupplementPayment = payment.get();
    d.cdsSupplementPay = pay.get();
    return d;
  }
  // What the window holds before the click: the member and a recharge row.
  void Prepare(const QString& aMember) {
    // Comes first because the recharge row appended below needs its fields in place.
    TSupplementLogic::OpenSupplementStructures(Sets());
    client->SetData(TClientRuleClient().GetByID(aMember));
    held->SetData(TClientRuleClient().GetMemberByTimeByID(aMember));
    // The new row is not posted here; SaveAdd receives it still open, with the values put in
    // below.
    sup->Append();
    auto put = [&](const char* f, const Variant& v) { sup->FieldByName(QString::fromLatin1(f))->SetAsVariant(v); };
    put("F_ID", Variant(QStringLiteral("-999")));
    put("F_CLIENTID", Variant(aMember));
    put("F_SHOPID", Variant(QStringLiteral("001")));
    put("F_DATETIME", Variant(TDateTime::Now()));
    put("F_TYPE", Variant(QStringLiteral(u"现金")));
    // Both amounts are 100, the same as in the floor, so the two benchmarks save a like recharge.
    put("F_MONEY", Variant(Currency::fromInt64(100)));
    put("F_CANCOSTMONEY", Variant(Currency::fromInt64(100)));
    put("F_SUPPLEMENTTYPE", Variant(QStringLiteral(u"续充")));
  }
};

// Sets the six rebates to 100 as text, equal to the F_REBATE of the seeded members; the rest keeps
// its defaults.
TUIValue BenchUI() {
  TUIValue u;
  u.GoodsRebate = u.ServerRebate = u.GoodsRebate1 = u.ServerRebate1 = u.ServerRebate2 = u.ServerRebate3 =
      QStringLiteral("100");
  return u;
}

void BM_RechargeSave(benchmark::State& state) {
  Shop();
  int n = 0;
  for (auto _ : state) {
    // Loading the member and filling the row stay out of the time. The data sets are freed at the
    // end of the pass, after the timer has resumed, so that part is counted.
    state.PauseTiming();
    TRechargeSets s;
    s.Prepare(QStringLiteral("B%1").arg(n++ % 200, 4, 10, QChar(u'0')));
    state.ResumeTiming();
    TFullValue full;
    const TResultValue r = TSupplementLogic::SaveAdd(s.Sets(), BenchUI(), TSupplementAddValues(), full);
    // Any result other than etSuccessAndClose counts as a failure, so a recharge turned down by
    // the rules cannot pass as a quick save.
    if (r.ErrorType != TErrorType::etSuccessAndClose) state.SkipWithError(r.ErrorMsg.toUtf8().constData());
  }
}
BENCHMARK(BM_RechargeSave)->Unit(benchmark::kMillisecond);

// The floor: a packet of the same rows (recharge, payment, member, balance
// row) saved as it stands, without the numbering and the member reload.
void BM_RechargePacketSaveFloor(benchmark::State& state) {
  Shop();
  int n = 0;
  for (auto _ : state) {
    // The whole packet is built with the timer stopped, reads through the proxies included.
    state.PauseTiming();
    const QString member = QStringLiteral("B%1").arg(n % 200, 4, 10, QChar(u'0'));
    // The recharge number is made here from the pass count, in place of the numbering: pass 205
    // takes member B0005 and number 001-F205. The payment and log rows add P and L to it and also
    // carry the plain number as their link to the recharge.
    const QString id = QStringLiteral("001-F%1").arg(n++);
    TClientDataSet sup, payment, client;
    TSupplementRuleClient rule;
    sup.SetData(rule.GetByAutoID(QString()));
    sup.AppendRecord({});
    // AppendRecord has already added the empty row, so it is opened again to take its values.
    sup.Edit();
    sup.FieldByName(QStringLiteral("F_ID"))->SetAsString(id);
    sup.FieldByName(QStringLiteral("F_CLIENTID"))->SetAsString(member);
    sup.FieldByName(QStringLiteral("F_MONEY"))->SetAsCurrency(Currency::fromInt64(100));
    sup.FieldByName(QStringLiteral("F_CANCOSTMONEY"))->SetAsCurrency(Currency::fromInt64(100));
    sup.Post();
    payment.SetData(rule.GetSupplementPaymentDataBySupplenmentAutoID(QString()));
    payment.AppendRecord({});
    payment.Edit();
    payment.FieldByName(QStringLiteral("F_ID"))->SetAsString(id + QStringLiteral("P"));
    payment.FieldByName(QStringLiteral("F_SupplementID"))->SetAsString(id);
    payment.Post();
    client.SetData(TClientRuleClient().GetByID(member));
    // Read ahead of the edit, because the log needs the old balance as well as the new. From a
    // balance of 100 the member row gets 200, and the log gets 100 and 200.
    const Currency before = client.FieldByName(QStringLiteral("F_CANCOSTMONEY"))->AsCurrency();
    client.Edit();
    client.FieldByName(QStringLiteral("F_CANCOSTMONEY"))->SetAsCurrency(before + Currency::fromInt64(100));
    // The recharge total and count move with the recharge, as the window moves them.
    TField* total = client.FieldByName(QStringLiteral("F_SUPPLEMENTTOTALMONEY"));
    total->SetAsCurrency(total->AsCurrency() + Currency::fromInt64(100));
    TField* count = client.FieldByName(QStringLiteral("F_SUPPLEMENTTOTALTIME"));
    count->SetAsInteger(count->AsInteger() + 1);
    client.Post();
    TMoneyLog log;
    log.StartAppend();
    log.SetAutoID(id + QStringLiteral("L"));
    log.SetMemberID(member);
    log.SetOldMoney(before);
    log.SetCurMoney(before + Currency::fromInt64(100));
    log.SetKeyID(id);
    log.StopAppend();
    // Built only after the rows are posted and the log is stopped, so that it takes in finished
    // rows. Each table name must stand beside its own data set.
    const Variant packet = BuildSaveAllPacket({{QStringLiteral("T_SUPPLEMENT"), &sup},
                                               {QStringLiteral("T_SUPPLEMENTPAYMENT"), &payment},
                                               {QStringLiteral("T_CLIENT"), &client},
                                               {QStringLiteral("T_MONEYLOG"), log.ClientDataSet()}});
    state.ResumeTiming();
    int errors = 0;
    QString message;
    // The one call being timed. It reports failure through errors and message, which is why errors
    // starts at zero and is checked afterwards.
    rule.SaveByAllDelta(packet, errors, message);
    if (errors != 0) state.SkipWithError(message.toUtf8().constData());
  }
}
BENCHMARK(BM_RechargePacketSaveFloor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Has to exist before RunBenchmarks, since the first benchmark builds the fixture and the data
  // sets.
  QApplication app(argc, argv);
  return RunBenchmarks(argc, argv);
}
