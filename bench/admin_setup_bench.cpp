// The set-up windows' goals: the system parameter window opened on the
// whole catalogue (577 parameters) with its bath-house tab, beside the
// floor of its two reads; and one continuous hand-tag save (the swiped
// card's Enter to the next proposed number), beside the floor of the plain
// save of one tag.
#include "bench/bench_run.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

#include "admin/hand_brand_forms.h"
#include "admin/parameters/system_parameter_form.h"
#include "appserver/database.h"
#include "appserver/rules/foundation/parameter_rules.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/hand_brand_rule_client.h"
#include "proxies/members/shop_rule_client.h"
#include "proxies/members/system_parameters_rule_client.h"
#include "proxies/staff/worker_queue_parameter_rule_client.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "tests/support/proxy_fixture.h"

namespace {

// The constructor fills the two parameter tables up to this total, and the window benchmark
// refuses to run below it.
constexpr int Catalogue = 577;

// Holds the server, the client modules and the shared lists that the windows and rule clients of
// this program work with. The order in the constructor matters: the shop and its default
// parameters go in first, then the filler rows, and the lists are loaded from the database last.
class TSetupShop {
 public:
  TSetupShop() : FFixture(nullptr, 8) {
    BaseDSSM = &FBase;
    CdsDSSM = &FCds;
    SetWexoAppPath(FFixture.Folder());
    CurrentShopID = QStringLiteral("001");
    LoginUserName = QStringLiteral("cashier");
    UserPopedom = QString(320, u'6');
    TDatabase& db = FFixture.Server().Database();
    db.ExecuteScript(QStringLiteral("INSERT INTO T_SHOP (F_ID, F_NAME) VALUES ('001', '总店')"));
    AddDefaultShopParameters(db, QStringLiteral("001"));
    // The catalogue made whole with shop rows of their own.
    const auto count = [&](const char* aTable) {
      // A table name cannot be bound as a query parameter, so it is put into the text. The callers
      // here pass literals.
      QSqlQuery q = db.Prepare(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(aTable)));
      TDatabase::Exec(q);
      return q.next() ? q.value(0).toInt() : 0;
    };
    QSqlQuery add = db.Prepare(QStringLiteral(
        "INSERT INTO T_WORKERQUEUEPARAMETER (F_ID, F_SHOPID, F_VALUE, F_REMARK, F_ISHIDE) VALUES (?, '001', '0', ?, 0)"));
    // The loop starts at the number of rows already there: with 77 rows, i runs from 77 to 576 and
    // adds 500. With 577 or more it adds nothing. Since i is part of F_ID, the added ids differ
    // from one another.
    for (int i = count("T_SYSTEMPARAMETER") + count("T_WORKERQUEUEPARAMETER"); i < Catalogue; ++i) {
      add.addBindValue(QStringLiteral("BenchParameter%1").arg(i));
      add.addBindValue(QStringLiteral("参数%1").arg(i));
      TDatabase::Exec(add);
    }
    // Counted again from the tables rather than taken as Catalogue, so the window benchmark checks
    // what is really stored.
    FParameters = count("T_SYSTEMPARAMETER") + count("T_WORKERQUEUEPARAMETER");
    db.ReleaseThreadConnection();
    FCds.cdsShop()->SetData(TShopRuleClient().GetAll(true));
    // This list is given columns but no rows. Old field definitions are cleared before the two
    // fields are added, and CreateDataSet then opens it empty on them.
    FCds.cdsWorkerNameList()->FieldDefs().Clear();
    FCds.cdsWorkerNameList()->AddField(QStringLiteral("F_ID"), ftString, 10);
    FCds.cdsWorkerNameList()->AddField(QStringLiteral("F_CARDID"), ftString, 20);
    FCds.cdsWorkerNameList()->CreateDataSet();
  }
  ~TSetupShop() {
    // Both globals point into this object and must not outlive its members.
    CdsDSSM = nullptr;
    BaseDSSM = nullptr;
  }
  int Parameters() const { return FParameters; }
  // No tags: each run starts its numbers afresh.
  void ClearTags() {
    FFixture.Server().Database().ExecuteScript(QStringLiteral("DELETE FROM T_HANDBRAND"));
    FFixture.Server().Database().ReleaseThreadConnection();
    // The shared tag list is reloaded after the delete, so the client side does not keep tags that
    // the table no longer has.
    FCds.cdsHandBrand()->SetData(THandBrandRuleClient().GetByShopIDForSearch(QStringLiteral("001")));
  }

 private:
  TProxyFixture FFixture;
  TBaseDSSM FBase;
  TCdsDSSM FCds;
  int FParameters = 0;
};

TSetupShop& Shop() {
  static TSetupShop shop;
  return shop;
}

void BM_ParameterReadsFloor(benchmark::State& state) {
  Shop();
  for (auto _ : state) {
    // The datasets are made anew in each round, so loading the packets into them is part of the
    // floor, not just the two calls.
    TClientDataSet system, shop;
    system.SetData(TSystemParametersRuleClient().GetAll(true));
    shop.SetData(TWorkerQueueParameterRuleClient().GetByShopID(QStringLiteral("001")));
    benchmark::DoNotOptimize(system.RecordCount() + shop.RecordCount());
  }
}
BENCHMARK(BM_ParameterReadsFloor)->Unit(benchmark::kMillisecond)->MinTime(BenchMinTime(1.0));

void BM_SystemParameterWindowOpen(benchmark::State& state) {
  // This first call also builds the shop, before the timed loop. A short catalogue would make the
  // window look faster than it is, so the run is skipped instead.
  if (Shop().Parameters() < Catalogue) {
    state.SkipWithError("catalogue incomplete");
    return;
  }
  for (auto _ : state) {
    // A new window per round: construction, showing, the pending events and destruction are all
    // timed.
    TSystemParameterEdiTForm form;
    form.show();  // laid out and painted offscreen, the bath tab with it
    // show() leaves layout and paint events in the queue; without this call part of the opening
    // work would go unmeasured.
    QApplication::processEvents();
    benchmark::DoNotOptimize(form.Lists().Shop()->RecordCount());
  }
  state.counters["parameters"] = Shop().Parameters();
}
BENCHMARK(BM_SystemParameterWindowOpen)->Unit(benchmark::kMillisecond)->MinTime(BenchMinTime(1.0));

void BM_HandTagSaveFloor(benchmark::State& state) {
  Shop().ClearTags();
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TClientDataSet tag;
    // Loading the packet for a null id gives the dataset its columns, so that a new row can be
    // appended and its fields set.
    tag.SetData(THandBrandRuleClient().GetByID(QString()));
    tag.Append();
    // n is raised here and reused for the shown number on the next line, so the two stay in step:
    // 001-F1 with F1, then 001-F2 with F2.
    tag.FieldByName(QStringLiteral("F_ID"))->SetAsString(QStringLiteral("001-F%1").arg(++n));
    tag.FieldByName(QStringLiteral("F_SHOWID"))->SetAsString(QStringLiteral("F%1").arg(n));
    tag.FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(QStringLiteral("001"));
    tag.FieldByName(QStringLiteral("F_STATE"))->SetAsString(QStringLiteral(u"空闲"));
    tag.Post();
    state.ResumeTiming();
    int errors = 0;
    QString message;
    // The timed part: taking the delta and saving it. A refusal is read from the errors count, not
    // from a return value.
    THandBrandRuleClient().Save(tag.Delta(), errors, message);
    if (errors) {
      state.SkipWithError("tag refused");
      break;
    }
  }
}
// The count is fixed, and is the same as for the continuous save below. Both start from an empty
// table and add one tag a round, so they are compared at the same table sizes.
BENCHMARK(BM_HandTagSaveFloor)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(50));

void BM_ContinuousHandTagSave(benchmark::State& state) {
  Shop().ClearTags();
  THandBrandEditForm editor;
  editor.SetID(QString());
  editor.chkContinuous->setChecked(true);
  // With this box off, the next number is expected to be the last one plus one, which is what the
  // loop checks.
  editor.chkSkipFour->setChecked(false);
  editor.edtShowID->setText(QStringLiteral("10000"));
  // QLineEdit::setText does not emit textEdited, so the signal is sent by hand to make the form
  // react as it would to typing.
  emit editor.edtShowID->textEdited(editor.edtShowID->text());
  int next = 10000;
  for (auto _ : state) {
    // One editor serves all the rounds: the first Return is pressed with 10000 shown and must
    // leave 10001, which the next round then saves.
    QTest::keyClick(editor.edtCardID, Qt::Key_Return);  // saved, the next number proposed
    if (editor.edtShowID->text() != QString::number(++next)) {
      state.SkipWithError("no next number");
      break;
    }
  }
}
BENCHMARK(BM_ContinuousHandTagSave)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(50));

}  // namespace

int main(int argc, char** argv) {
  // Must be set before QApplication is built, because the platform plugin is chosen there. A
  // platform already named in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return RunBenchmarks(argc, argv);
}
