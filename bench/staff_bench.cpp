// The roster's goal: a month's roster of 150 staff run from their templates,
// saved on loopback and shown in 考勤排班表, beside the floor of loading the
// same packets (workers, templates, shifts, the month's and last month's
// rows) into datasets.
#include "bench/bench_run.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTableView>

#include "appserver/database.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "proxies/members/base_info_rule_client.h"
#include "proxies/staff/batch_dispose_option_rule_client.h"
#include "proxies/staff/dispose_rule_client.h"
#include "proxies/staff/schedule_rule_client.h"
#include "proxies/staff/worker_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "staff/batch_dispose_rule.h"
#include "staff/forms/dispose_form.h"
#include "tests/support/proxy_fixture.h"

namespace {

constexpr int Staff = 150;
const TDateTime Now = TDateTime::EncodeDateTime(2024, 6, 10, 10, 0, 0);

class TRosterShop {
 public:
  TRosterShop() : FFixture(nullptr, 8) {
    CdsDSSM = &FCds;
    SetWexoAppPath(FFixture.Folder());
    CurrentShopID = QStringLiteral("001");
    LoginUserName = QStringLiteral("admin");
    SetRoutineClock([] { return Now; });
    TDatabase& db = FFixture.Server().Database();
    db.Exec(QStringLiteral("INSERT INTO T_HEADSHIP (F_ID, F_NAME, F_TYPE, F_ISQUEUE, F_ATTENDANCE) VALUES ('H1', '技师', 1, 1, 1)"));
    db.Exec(QStringLiteral("INSERT INTO T_SCHEDULE (F_ID, F_NAME, F_SHOPID) VALUES ('S1', '早班', '001'), "
                           "('S2', '晚班', '001'), ('S3', '休息', '001')"));
    db.Exec(QStringLiteral(
        "INSERT INTO T_BATCHDISPOSEOPTION (F_ID, F_SHOPID, F_NAME, F_DISPOSETYPE, F_SCHEDULE) VALUES "
        "('T1', '001', '默认', '按天排班', 'S1:5:1,S3:2:2'), ('T2', '001', '周末', '按固定周几排班', 'S1:1:1,S3:6:2'), "
        "('T3', '001', '月中', '按固定日期排班', 'S1:1:1,S2:16:2')"));
    QSqlQuery q = db.Prepare(QStringLiteral(
        "INSERT INTO T_WORKER (F_ARCHIVESID, F_ID, F_NAME, F_HEADSHIPID, F_STATE, F_SHOPID, F_DISPOSEOPTIONID) "
        "VALUES (?, ?, ?, 'H1', '正常', '001', ?)"));
    for (int i = 1; i <= Staff; ++i) {
      const QString n = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
      for (const QVariant& v : {QVariant(QStringLiteral("A") + n), QVariant(n), QVariant(QStringLiteral(u"员工") + n),
                                QVariant(QStringLiteral("T%1").arg(1 + i % 3))})
        q.addBindValue(v);
      TDatabase::Exec(q);
    }
    db.ReleaseThreadConnection();
    FCds.cdsSchedule->SetData(TScheduleRuleClient().GetAll(CurrentShopID));
    TShopWorkerQueueParameter p;
    p.IsAutoDisposeSchedule = true;
    ReplaceShopParameter(std::move(p));
  }
  ~TRosterShop() { CdsDSSM = nullptr; }
  void ClearMonth() {
    FFixture.Server().Database().Exec(QStringLiteral("DELETE FROM T_DISPOSE"));
    FFixture.Server().Database().ReleaseThreadConnection();
  }

 private:
  TProxyFixture FFixture;
  TCdsDSSM FCds;
};

TRosterShop& Shop() {
  static TRosterShop shop;
  return shop;
}

// The reads the window and the run make, loaded into datasets.
void BM_RosterPacketsFloor(benchmark::State& state) {
  Shop();
  for (auto _ : state) {
    TClientDataSet workers, rows, last, options, shifts, titles, blank;
    workers.SetData(TWorkerRuleClient().GetNeedAttendanceDataByShopID(CurrentShopID));
    options.SetData(TBatchDisposeOptionRuleClient().GetByShopID(CurrentShopID));
    shifts.SetData(TScheduleRuleClient().GetAll(CurrentShopID));
    titles.SetData(TBaseInfoRuleClient().GetAll(2, false, false));
    blank.SetData(TDisposeRuleClient().GetDispose());
    rows.SetData(TDisposeRuleClient().GetServerByMonth(TDateTime::EncodeDate(2024, 6, 1), CurrentShopID));
    last.SetData(TDisposeRuleClient().GetByLastMonthAndDay(QStringLiteral("2024-05-01"), QStringLiteral("31"),
                                                           CurrentShopID));
    benchmark::DoNotOptimize(workers.RecordCount() + rows.RecordCount());
  }
}
BENCHMARK(BM_RosterPacketsFloor)->Unit(benchmark::kMillisecond)->MinTime(BenchMinTime(1.0));

// The month rostered, saved and shown: the window's opening runs the
// automatic roster of 150 staff and shows the month.
void BM_RosterMonthRunSavedAndShown(benchmark::State& state) {
  TRosterShop& shop = Shop();
  for (auto _ : state) {
    state.PauseTiming();
    shop.ClearMonth();
    state.ResumeTiming();
    TDisposeForm form;
    QApplication::processEvents();
    if (form.grid->model()->rowCount() != Staff) {
      state.SkipWithError("the month is not shown whole");
      break;
    }
  }
}
BENCHMARK(BM_RosterMonthRunSavedAndShown)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(20));

// The parts: the run and its save alone, and the window opened on a
// month already rostered.
void BM_RosterRunAndSaveOnly(benchmark::State& state) {
  TRosterShop& shop = Shop();
  for (auto _ : state) {
    state.PauseTiming();
    shop.ClearMonth();
    state.ResumeTiming();
    benchmark::DoNotOptimize(ProcessWorkerDisposeByDate(TDateTime::EncodeDate(1999, 12, 30)));
  }
}
BENCHMARK(BM_RosterRunAndSaveOnly)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(20));

void BM_RosterShownAlreadyRostered(benchmark::State& state) {
  Shop();
  for (auto _ : state) {
    TDisposeForm form;
    QApplication::processEvents();
    benchmark::DoNotOptimize(form.grid->model()->rowCount());
  }
}
void BM_RosterRunThenShown(benchmark::State& state) {
  TRosterShop& shop = Shop();
  for (auto _ : state) {
    state.PauseTiming();
    shop.ClearMonth();
    ProcessWorkerDisposeByDate(TDateTime::EncodeDate(1999, 12, 30));
    state.ResumeTiming();
    TDisposeForm form;
    QApplication::processEvents();
    benchmark::DoNotOptimize(form.grid->model()->rowCount());
  }
}
BENCHMARK(BM_RosterRunThenShown)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(20));
BENCHMARK(BM_RosterShownAlreadyRostered)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(20));

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return RunBenchmarks(argc, argv);
}
