// The administration's goals: an operator's approval by password ("确 定"
// to the logged row), beside the floor of one server password check (a
// login) in the same run; and the operators window opened on 303 rights
// and 300 operators, beside the floor of loading the operator list.
#include "bench/bench_run.h"

#include <QApplication>
#include <QLineEdit>
#include <QSqlQuery>
#include <memory>

#include "admin/temp_login_form.h"
#include "admin/user_form.h"
#include "appserver/database.h"
#include "appserver/rules/operator_rights.h"
#include "appserver/rules/password_hash.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "proxies/members/user_rule_client.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "tests/support/proxy_fixture.h"

namespace {

constexpr int Operators = 300;

// Holds what the benchmarks share: a test server seeded with the operators, and the client-side
// globals pointed at this object's own members. Building it overwrites those globals, so one
// instance at a time may exist.
class TAdminShop {
 public:
  TAdminShop() : FFixture(nullptr, 8) {
    BaseDSSM = &FBase;
    CdsDSSM = &FCds;
    SetWexoAppPath(FFixture.Folder());
    CurrentShopID = QStringLiteral("001");
    LoginUserName = QStringLiteral("cashier");
    TDatabase& db = FFixture.Server().Database();
    // Hashed once and stored for every operator, so all of them log in with the same password; the
    // rights below take the name as input and are computed per row.
    const QString hash = HashPassword(QStringLiteral("bench-pw1"));
    QString grant(320, u'5');
    // Index 34 is the 35th character, matching the 35 that BM_ApprovalByPassword passes to
    // SetPopedom.
    grant[34] = u'6';
    QSqlQuery q = db.Prepare(QStringLiteral(
        "INSERT INTO T_USER (F_ID, F_USERNAME, F_PASSWORD, F_POPEDOMVALUE, F_AccreditValue, F_USEFULSTATE, F_SHOPID) "
        "VALUES (?, ?, ?, ?, ?, 0, '001')"));
    for (int i = 1; i <= Operators; ++i) {
      // Padded to three digits: 1 gives op001 and 300 gives op300. The benchmarks log in as op001
      // and op002, so both must be seeded.
      const QString name = QStringLiteral("op%1").arg(i, 3, 10, QLatin1Char('0'));
      // Bound by position, so the order must follow the column list of the INSERT.
      for (const QVariant& v : {QVariant(QStringLiteral("B%1").arg(i)), QVariant(name), QVariant(hash),
                                QVariant(StoredRights(grant, name)), QVariant(StoredRights(grant, name))})
        q.addBindValue(v);
      TDatabase::Exec(q);
    }
    db.ReleaseThreadConnection();
    ShopParameter.IsTempAccredit = true;
  }
  // The body runs before the members are destroyed, so neither global is left pointing at a dead
  // object.
  ~TAdminShop() {
    CdsDSSM = nullptr;
    BaseDSSM = nullptr;
  }
  TProxyFixture& Fixture() { return FFixture; }

 private:
  // Declared first, so it is built before the two modules and destroyed after them.
  TProxyFixture FFixture;
  TBaseDSSM FBase;
  TCdsDSSM FCds;
};

// Built on the first call. Each benchmark calls it ahead of its loop, which keeps the seeding out
// of the measured time.
TAdminShop& Shop() {
  static TAdminShop shop;
  return shop;
}

void BM_PasswordCheckFloor(benchmark::State& state) {
  Shop();
  for (auto _ : state) {
    QString message, popedom, shop;
    if (!TUserRuleClient().Login(QStringLiteral("op001"), QStringLiteral("bench-pw1"), message, popedom, shop)) {
      state.SkipWithError("login refused");
      break;
    }
  }
}
BENCHMARK(BM_PasswordCheckFloor)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(30));

void BM_ApprovalByPassword(benchmark::State& state) {
  Shop();
  for (auto _ : state) {
    // A dialog logs one approval and closes: a new one each round, built
    // outside the timing.
    state.PauseTiming();
    // Destroyed at the end of the round, after the timing has resumed, so its teardown counts.
    TTempLoginForm form;
    form.SetPopedom(35);
    form.SetFromForm(QStringLiteral(u"开单收银"));
    form.edtUserName->setText(QStringLiteral("op002"));
    form.edtPassword->setText(QStringLiteral("bench-pw1"));
    state.ResumeTiming();
    if (!form.CheckUser()) {
      state.SkipWithError("approval refused");
      break;
    }
  }
}
BENCHMARK(BM_ApprovalByPassword)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(30));

void BM_OperatorListFloor(benchmark::State& state) {
  Shop();
  for (auto _ : state) {
    TClientDataSet users;
    users.SetData(TUserRuleClient().GetAll(true));
    benchmark::DoNotOptimize(users.RecordCount());
  }
}
BENCHMARK(BM_OperatorListFloor)->Unit(benchmark::kMillisecond)->MinTime(BenchMinTime(1.0));

void BM_OperatorsWindowOpen(benchmark::State& state) {
  Shop();
  for (auto _ : state) {
    TUserForm form;
    form.show();  // laid out and painted offscreen
    // Handles the pending events within the round, so their work is timed too.
    QApplication::processEvents();
    benchmark::DoNotOptimize(form.Boxes().size());
    if (form.Boxes().size() < 303) state.SkipWithError("rights panel incomplete");
  }
}
BENCHMARK(BM_OperatorsWindowOpen)->Unit(benchmark::kMillisecond)->MinTime(BenchMinTime(1.0));

}  // namespace

int main(int argc, char** argv) {
  // Must come before QApplication, which picks its platform plugin when constructed; a value
  // already set in the environment wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return RunBenchmarks(argc, argv);
}
