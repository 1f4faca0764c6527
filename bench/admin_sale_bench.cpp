// What the shop sells, set up in bulk: one card type's discount pushed to
// 100,000 members of two shops, beside the floor of the plain UPDATE of
// those rows; and 10×10×10 combination schemes previewed and saved, beside
// the floor of the plain save of the same packets.
#include "bench/bench_run.h"

#include <QSqlQuery>

#include "admin/goods_scheme_setup.h"
#include "appserver/database.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "platform/client_data_set.h"
#include "platform/currency.h"
#include "platform/field.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/staff/goods_rule_client.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "tests/support/proxy_fixture.h"

namespace {

// A smoke run pushes to a shop of 2,000 members: the same road, without the
// minute of filling 100,000 under the sanitizers.
int Members() { return BenchSmokeRun() ? 2000 : 100000; }

// Keeps one test server and the two client modules behind the globals BaseDSSM and CdsDSSM alive
// together for the benchmarks below. FFixture is declared first, so it is destroyed last, after
// both modules.
class TSaleShop {
 public:
  TSaleShop() : FFixture(nullptr, 8) {
    BaseDSSM = &FBase;
    CdsDSSM = &FCds;
    SetWexoAppPath(FFixture.Folder());
    CurrentShopID = QStringLiteral("001");
    LoginUserName = QStringLiteral("cashier");
    UserPopedom = QString(320, u'6');
    TDatabase& db = FFixture.Server().Database();
    db.ExecuteScript(QStringLiteral("INSERT INTO T_SHOP (F_ID, F_NAME) VALUES ('001', '总店'), ('002', '二店'), ('003', '三店')"));
    {
      // One transaction covers all the inserts, which spares a commit per member. The block also
      // ends the prepared query and the transaction before the thread's connection is released
      // below.
      TWriteTransaction tx(db);
      QSqlQuery add = db.Prepare(QStringLiteral(
          "INSERT INTO T_CLIENT (F_ID, F_NAME, F_CARDTYPEID, F_SHOPID, F_SERVEREBATE) VALUES (?, ?, ?, ?, 100)"));
      // Nine members in ten of the pushed type, in the two shops pushed
      // and a third one not.
      const int all = Members() * 10 / 9 + 1;
      // With 100,000 members, all is 111,112 and the type test accepts 100,001 of those numbers,
      // so the cap drops i = 111,111 and leaves exactly 100,000 K1 members. A smoke run goes the
      // same way: 2,223 numbers, 2,001 accepted, 2,000 kept. The count must be exact because both
      // push benchmarks compare with Members().
      int pushed = 0;
      for (int i = 0; i < all; ++i) {
        const bool type = i % 10 != 9;
        // K1 members go to 001 or 002 by parity. K2 members sit at i = 9, 19, 29 and so on, all
        // odd: 29 % 3 is 2, so i = 29 goes to 003, while i = 9 goes to 002.
        const char* shop = i % 3 == 2 && !type ? "003" : (i % 2 ? "002" : "001");
        if (type && pushed >= Members()) continue;
        if (type) ++pushed;
        add.addBindValue(QStringLiteral("B%1").arg(i));
        add.addBindValue(QStringLiteral("会员%1").arg(i));
        add.addBindValue(type ? QStringLiteral("K1") : QStringLiteral("K2"));
        add.addBindValue(QString::fromLatin1(shop));
        TDatabase::Exec(add);
      }
      tx.Commit();
    }
    db.ReleaseThreadConnection();
  }
  ~TSaleShop() {
    // The globals point at members of this object, so they are cleared before those members are
    // destroyed.
    CdsDSSM = nullptr;
    BaseDSSM = nullptr;
  }
  TDatabase& Db() { return FFixture.Server().Database(); }
  void ClearSchemes() {
    // The two counter rows go together with the tables, so a round of saving does not start from
    // tables or counters grown by the round before.
    Db().ExecuteScript(QStringLiteral(
        "DELETE FROM T_GOODSSCHEME; DELETE FROM T_GOODSSCHEMEDETAIL; DELETE FROM T_AUTOID WHERE F_COUNTER IN ('185', '186')"));
    Db().ReleaseThreadConnection();
  }

 private:
  TProxyFixture FFixture;
  TBaseDSSM FBase;
  TCdsDSSM FCds;
};

TSaleShop& Shop() {
  // Built on the first call and kept until the program ends, so the filling is paid once. Changes
  // stay in the database from one benchmark to the next.
  static TSaleShop shop;
  return shop;
}

void BM_RebatePushFloor(benchmark::State& state) {
  TDatabase& db = Shop().Db();
  int n = 0;
  for (auto _ : state) {
    TWriteTransaction tx(db);
    // The rebate runs 81, 82 up to 89, then 80, so a round never writes the value the round before
    // it left.
    const int changed = db.Exec(QStringLiteral("UPDATE T_CLIENT SET F_SERVEREBATE = ? WHERE F_CARDTYPEID = ? AND "
                                               "F_SHOPID IN (?, ?)"),
                                {QVariant(80 + (++n % 10)), QStringLiteral("K1"), QStringLiteral("001"), QStringLiteral("002")})
                            .numRowsAffected();
    tx.Commit();
    if (changed != Members()) state.SkipWithError("not every member changed");
  }
  db.ReleaseThreadConnection();
}
BENCHMARK(BM_RebatePushFloor)->Unit(benchmark::kMillisecond)->MinTime(BenchMinTime(1.0));

void BM_RebatePushToMembers(benchmark::State& state) {
  // Called for its effect: the members are filled here, ahead of the timed loop.
  Shop();
  int n = 0;
  for (auto _ : state) {
    QString message;
    const bool done = TClientRuleClient().ModifyClientRebateByCardTypeAndRebateFieldName(
        QStringLiteral("K1"), QStringLiteral("F_SERVEREBATE"), Currency::fromInt64(70 + (++n % 10)),
        QStringLiteral("001;002"), message);
    // The message serves as result and as error text: a push passes when it returns true and names
    // the full member count, 100000 or 2000 in a smoke run.
    if (!done || !message.contains(QString::number(Members()))) {
      state.SkipWithError(message.toStdString().c_str());
      break;
    }
  }
  state.counters["members"] = Members();
}
BENCHMARK(BM_RebatePushToMembers)->Unit(benchmark::kMillisecond)->MinTime(BenchMinTime(1.0));

// The 10×10×10 preview of the batch generator.
void Preview(TGoodsSchemeBatch& aBatch) {
  // Ten entries in each of the three lists give 10 × 10 × 10 = 1,000 schemes, the count the
  // preview-and-save benchmark checks for.
  aBatch.Reset();
  for (int i = 0; i < 10; ++i) {
    TGoodsSchemeBatch::AddTo(aBatch.A, QStringLiteral("A%1").arg(i));
    TGoodsSchemeBatch::AddTo(aBatch.B, QStringLiteral("B%1").arg(i));
    TGoodsSchemeBatch::AddTo(aBatch.C, QStringLiteral("C%1").arg(i));
  }
  TSchemeHeader header;
  header.Shop = QStringLiteral("001");
  aBatch.Preview(header);
}

void BM_SchemePlainSaveFloor(benchmark::State& state) {
  int round = 0;
  for (auto _ : state) {
    // Clearing, previewing and renumbering stay off the clock. What is timed is taking the two
    // deltas and the one save call.
    state.PauseTiming();
    Shop().ClearSchemes();
    TClientDataSet schemes, items;
    TGoodsSchemeBatch batch(&schemes, &items);
    Preview(batch);
    // The final numbers written by hand: the packets the save sends.
    ++round;
    int n = 0;
    for (schemes.First(); !schemes.Eof(); schemes.Next()) {
      schemes.Edit();
      // The round is part of the number, so ids of different rounds differ: the first scheme is
      // 001-F1-1, then 001-F2-1.
      schemes.FieldByName(QStringLiteral("F_ID"))->SetAsString(QStringLiteral("001-F%1-%2").arg(round).arg(++n));
      schemes.Post();
    }
    n = 0;
    for (items.First(); !items.Eof(); items.Next()) {
      items.Edit();
      // Turns the preview's temporary scheme number into the position given above: -1000 becomes 1
      // and -1 becomes 1000. The details match their schemes only while the preview counts up from
      // -1000 in scheme order.
      const int scheme = items.FieldByName(QStringLiteral("F_SCHEMEID"))->AsString().toInt() + 1001;
      items.FieldByName(QStringLiteral("F_SCHEMEID"))->SetAsString(QStringLiteral("001-F%1-%2").arg(round).arg(scheme));
      items.FieldByName(QStringLiteral("F_ID"))->SetAsString(QStringLiteral("001-G%1-%2").arg(round).arg(++n));
      items.Post();
    }
    state.ResumeTiming();
    QString message;
    if (TGoodsRuleClient().SaveGoodsScheme(schemes.Delta(), items.Delta(), message) != 0) {
      state.SkipWithError(message.toStdString().c_str());
      break;
    }
  }
}
BENCHMARK(BM_SchemePlainSaveFloor)->Unit(benchmark::kMillisecond)->MinTime(BenchMinTime(1.0));

void BM_SchemeBatchPreviewAndSave(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Shop().ClearSchemes();
    state.ResumeTiming();
    // Unlike in the floor, building the datasets and the preview are timed here along with the
    // save; just the clearing is left out.
    TClientDataSet schemes, items;
    TGoodsSchemeBatch batch(&schemes, &items);
    Preview(batch);
    QString text;
    if (batch.Save(text) != TGoodsSchemeBatch::TResult::Saved || schemes.RecordCount() != 1000) {
      state.SkipWithError(text.toStdString().c_str());
      break;
    }
  }
  state.counters["schemes"] = 1000;
}
BENCHMARK(BM_SchemeBatchPreviewAndSave)->Unit(benchmark::kMillisecond)->MinTime(BenchMinTime(1.0));

}  // namespace
