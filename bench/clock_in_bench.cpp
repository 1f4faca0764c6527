// The clock-in goal: one card swipe to the saved row and the queue update,
// beside the floor of one SaveAttenDance on loopback.
#include "bench/bench_run.h"

#include <QCoreApplication>

#include "appserver/database.h"
#include "foundation/app_info.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "proxies/staff/attendance_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "staff/attendance/clock_in.h"
#include "tests/support/proxy_fixture.h"

namespace {

class TClockShop {
 public:
  TClockShop() : FFixture(nullptr, 8) {
    CdsDSSM = &FCds;
    SetWexoAppPath(FFixture.Folder());
    CurrentShopID = QStringLiteral("001");
    LoginUserName = QStringLiteral("admin");
    UserPopedom = QString(300, u'6');
    TShopWorkerQueueParameter p = ShopParameterCopy();
    p.AttendanceMode = false;
    p.IsOutWithAtt = false;
    p.IsAttendanceJoinWorkerQueue = true;
    p.IsChangedStopState = true;
    ReplaceShopParameter(std::move(p));
    TDatabase& db = FFixture.Server().Database();
    db.Exec(QStringLiteral("INSERT INTO T_HEADSHIP (F_ID, F_NAME, F_TYPE, F_ISQUEUE, F_ATTENDANCE) VALUES ('H1', '技师', 1, 1, 1)"));
    db.Exec(QStringLiteral("INSERT INTO T_SCHEDULE (F_ID, F_NAME, F_TYPE, F_SHOPID, F_TIME, F_TIMEOFF, F_DISTANCEMINUTE) VALUES "
                           "('S1', '早班', '上下班', '001', '1899-12-30 09:00:00.000', '1899-12-30 17:00:00.000', 60)"));
    db.Exec(QStringLiteral("INSERT INTO T_WORKER (F_ARCHIVESID, F_ID, F_NAME, F_HEADSHIPID, F_STATE, F_SHOPID, F_CARDID) "
                           "VALUES ('A1', '01', '员工01', 'H1', '正常', '001', 'C9')"));
    db.Exec(QStringLiteral("INSERT INTO T_WORKERQUEUE (F_ID, F_SHOPID, F_WORKERID, F_HEADSHIPID, F_INDEX, F_WORKERSTATE, "
                           "F_QUEUESTATE) VALUES ('Q1', '001', 'A1', 'H1', 1, 3, 2)"));
    FClock.LoadBaseLists();
    FClock.ChosenShiftID = QStringLiteral("S1");
  }
  TClockIn& Clock() { return FClock; }

 private:
  TProxyFixture FFixture;
  TCdsDSSM FCds;
  TClockIn FClock;
};

TClockShop& Shop() {
  static TClockShop shop;
  return shop;
}

// Each iteration a day of its own: the on swipe, then the off swipe. The
// days go on over the runs the library makes, which share one database.
void BM_ClockInSwipeSavedWithTheQueue(benchmark::State& state) {
  TClockIn& c = Shop().Clock();
  static QDate day(2030, 1, 1);
  static bool on = true;
  for (auto _ : state) {
    const QDateTime at(day, on ? QTime(8, 55) : QTime(17, 5));
    c.Clock = [at] { return at; };
    QString message;
    if (!c.Swipe(QStringLiteral("C9"), false, message)) state.SkipWithError(message.toStdString().c_str());
    if (!on) day = day.addDays(1);
    on = !on;
  }
}
BENCHMARK(BM_ClockInSwipeSavedWithTheQueue)->Unit(benchmark::kMillisecond)->MinTime(BenchMinTime(1.0));

// The floor: one SaveAttenDance of a row on loopback.
void BM_ClockInSaveAttenDanceFloor(benchmark::State& state) {
  Shop();
  static int n = 0;  // ids go on over the library's runs
  for (auto _ : state) {
    TAttendanceEvent r;
    r.ID = QStringLiteral("B%1").arg(++n);
    r.WorkerID = QStringLiteral("A1");
    r.Time = QDateTime(QDate(2020, 1, 1), QTime(8, 0)).addSecs(n);
    r.State = QStringLiteral("正常");
    TClientDataSet a;
    MakeAttendanceDataSet(a);
    AppendAttendanceRow(a, r);
    int errors = 0;
    QString message;
    TAttendanceRuleClient().SaveAttenDance(a.Delta(), QStringLiteral("001"), QStringLiteral("A1"), QStringLiteral("1"),
                                           QStringLiteral("0"), false, errors, message);
    if (errors != 0) state.SkipWithError(message.toStdString().c_str());
  }
}
BENCHMARK(BM_ClockInSaveAttenDanceFloor)->Unit(benchmark::kMillisecond)->MinTime(BenchMinTime(1.0));

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return RunBenchmarks(argc, argv);
}
