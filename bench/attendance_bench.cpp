// The attendance goals on a month of 150 staff (two clocks a rostered day,
// some leave): the summary's reads on loopback with FillSum, and the
// calendar built and painted offscreen, each beside the floor of its reads.
#include "bench/bench_run.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSqlQuery>

#include "appserver/database.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "proxies/staff/attendance_rule_client.h"
#include "proxies/staff/dispose_rule_client.h"
#include "proxies/staff/head_ship_rule_client.h"
#include "proxies/staff/schedule_rule_client.h"
#include "proxies/staff/worker_leave_rule_client.h"
#include "proxies/staff/worker_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "staff/attendance_reports.h"
#include "staff/forms/attendance_forms.h"
#include "tests/support/proxy_fixture.h"

namespace {

// Drives the seeding and is also the row count that the summary and the calendar are checked
// against.
constexpr int Staff = 150;
// The fixed present of the whole program. It goes to the routine clock and to FillAttendanceSum,
// so results do not depend on the day of the run.
const TDateTime Now = TDateTime::EncodeDateTime(2024, 6, 30, 12, 0, 0);

// Seeds June 2024 once for all the benchmarks of this program. Roster, clocks and leave come from
// plain arithmetic on the day and the worker number, so the data are the same on each run.
class TAttendanceShop {
 public:
  TAttendanceShop() : FFixture(nullptr, 8) {
    CdsDSSM = &FCds;
    SetWexoAppPath(FFixture.Folder());
    CurrentShopID = QStringLiteral("001");
    LoginUserName = QStringLiteral("admin");
    UserPopedom = QString(300, u'6');
    // The business day runs over midnight, from 10:00 to 02:00 the next morning. The seeded clocks
    // below use the same two times.
    SystemParameter.BusinessStartTime = QStringLiteral("10:00:00");
    SystemParameter.BusinessEndTime = QStringLiteral("02:00:00");
    // Has to be in place before a calendar window is made, since the window opens on the month
    // this clock gives.
    SetRoutineClock([] { return Now; });
    TDatabase& db = FFixture.Server().Database();
    {
      TWriteTransaction tx(db);
      db.Exec(QStringLiteral("INSERT INTO T_HEADSHIP (F_ID, F_NAME, F_TYPE, F_ISQUEUE, F_ATTENDANCE) VALUES ('H1', '技师', 0, 1, 1)"));
      db.Exec(QStringLiteral("INSERT INTO T_SCHEDULE (F_ID, F_NAME, F_TYPE, F_SHOPID, F_TIME) VALUES "
                             "('S1', '早班', '上下班', '001', '1899-12-30 10:00:00'), ('S2', '晚班', '0', '001', NULL)"));
      QSqlQuery worker = db.Prepare(QStringLiteral(
          "INSERT INTO T_WORKER (F_ARCHIVESID, F_ID, F_NAME, F_HEADSHIPID, F_STATE, F_SHOPID) VALUES (?, ?, ?, 'H1', '正常', '001')"));
      QString cols, marks;
      // Builds the thirty day columns F_1 to F_30 and as many placeholders side by side, so that
      // names and marks cannot differ in number.
      for (int d = 1; d <= 30; ++d) cols += QStringLiteral(", F_%1").arg(d), marks += QStringLiteral(", ?");
      // The two-argument arg() replaces both markers in one pass. The bound values are the id,
      // F_WORKID, F_WORKERID and F_MONTH, then the thirty days in order; the shop is a literal and
      // takes no value.
      QSqlQuery roster = db.Prepare(QStringLiteral("INSERT INTO T_DISPOSE (F_ID, F_SHOPID, F_WORKID, F_WORKERID, F_MONTH%1) "
                                                   "VALUES (?, '001', ?, ?, ?%2)").arg(cols, marks));
      QSqlQuery clock = db.Prepare(QStringLiteral(
          "INSERT INTO T_ATTENDANCE (F_ID, F_STATE, F_SCHEDULEID, F_WORKERID, F_DATETIME, F_ONTIME, F_REMARK, F_SHOPID, "
          "F_ISONDUTY, F_ISHANDCRAFT) VALUES (?, ?, 'S1', ?, ?, ?, '', '001', ?, 0)"));
      QSqlQuery leave = db.Prepare(QStringLiteral(
          "INSERT INTO T_WORKERLEAVE (F_AUTOID, F_WORKERID, F_SHOPID, F_BEGINTIME, F_ENDTIME, F_DAYCOUNT, F_STATE, F_ISLEAVE) "
          "VALUES (?, ?, '001', ?, ?, 2, '请假', 1)"));
      // Puts a time into the form the database layer uses for date-time columns, for the times
      // that are bound as values below.
      auto when = [&db](TDateTime t) { return db.ToDb(Variant(t), TColumnKind::DateTime); };
      int clocks = 0;
      for (int i = 1; i <= Staff; ++i) {
        // Padded to three digits: worker 7 gets the number 007 and the archives id A007. Clocks
        // and leave refer to the worker by the archives id.
        const QString n = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')), archives = QStringLiteral("A") + n;
        for (const QVariant& v : {QVariant(archives), QVariant(n), QVariant(QStringLiteral(u"员工") + n)}) worker.addBindValue(v);
        TDatabase::Exec(worker);
        for (const QVariant& v : {QVariant(QStringLiteral("P") + n), QVariant(archives), QVariant(n),
                                  when(TDateTime::EncodeDate(2024, 6, 1))})
          roster.addBindValue(v);
        // A day off is stored as NULL and falls on one day in seven, shifted by the worker: worker
        // 1 is off on the 6th, 13th, 20th and 27th.
        for (int d = 1; d <= 30; ++d) roster.addBindValue((d + i) % 7 == 0 ? QVariant() : QVariant(QStringLiteral("S1")));
        TDatabase::Exec(roster);
        for (int d = 1; d <= 30; ++d) {
          // The same test as in the roster line. The two must change together, or there would be
          // clocks on days off or rostered days without any.
          if ((d + i) % 7 == 0) continue;
          const TDateTime day = TDateTime::EncodeDate(2024, 6, d);
          // Worker 1 is late on the 11th and 22nd, and leaves early on the 26th alone, because the
          // 13th is a day off. Worker 11 is late on each rostered day.
          const bool late = (d * i) % 11 == 0, early = (d * i) % 13 == 0;
          for (int on : {1, 0}) {
            // The shift's end belongs to the next calendar day: the closing clock of 30 June is
            // due on 1 July at 02:00.
            const TDateTime due = on ? day.IncHour(10) : day.IncDay(1).IncHour(2);
            // Arrivals are at 10:12 when late and 09:57 otherwise; departures are at 01:35 when
            // early and 02:00 otherwise.
            const TDateTime at = on ? due.IncMinute(late ? 12 : -3) : due.IncMinute(early ? -25 : 0);
            // The order follows the placeholders: id, state, worker, actual time, due time,
            // on-duty flag. clocks runs on over all workers, which keeps the ids K1, K2 and so on
            // unique.
            for (const QVariant& v : {QVariant(QStringLiteral("K%1").arg(++clocks)),
                                      QVariant(on ? (late ? QStringLiteral(u"迟到") : QStringLiteral(u"正常"))
                                                  : (early ? QStringLiteral(u"早退") : QStringLiteral(u"正常"))),
                                      QVariant(archives), when(at), when(due), QVariant(on)})
              clock.addBindValue(v);
            TDatabase::Exec(clock);
          }
        }
        // Workers 10, 20 up to 150 get one leave each, fifteen in all. It covers the business days
        // of 12 and 13 June, hence the day count of 2. Their clocks on those days are seeded as
        // well.
        if (i % 10 == 0) {
          for (const QVariant& v : {QVariant(i), QVariant(archives), when(TDateTime::EncodeDateTime(2024, 6, 12, 10, 0, 0)),
                                    when(TDateTime::EncodeDateTime(2024, 6, 14, 2, 0, 0))})
            leave.addBindValue(v);
          TDatabase::Exec(leave);
        }
      }
      tx.Commit();
    }
    db.ReleaseThreadConnection();
    // Loaded after the commit, so that the shared lists hold the schedules and workers just
    // written.
    FCds.cdsSchedule()->SetData(TScheduleRuleClient().GetAll(CurrentShopID));
    FCds.cdsWorkerAllNatural()->SetData(TWorkerRuleClient().GetAllNatural(true));
  }
  ~TAttendanceShop() { CdsDSSM = nullptr; }

 private:
  TProxyFixture FFixture;
  TCdsDSSM FCds;
};

TAttendanceShop& Shop() {
  static TAttendanceShop shop;
  return shop;
}

// The range stops before 02:00 on 1 July, when the closing clocks of 30 June are due; the
// calendar's range below reaches that time.
const QString SumStart = QStringLiteral("2024-06-01 00:00:00"), SumEnd = QStringLiteral("2024-06-30 23:59:59");

// The summary's three reads, loaded into datasets.
void ReadSum(TClientDataSet& workers, TClientDataSet& clocks, TClientDataSet& roster) {
  // The shop id carries its own SQL quotes in this call and the next, while other calls in this
  // file pass it bare.
  workers.SetData(TWorkerRuleClient().GetByShopID(QStringLiteral("'001'")));
  clocks.SetData(TAttendanceRuleClient().GetVByDateID(SumStart, SumEnd, QStringLiteral("'001'"), QString()));
  roster.SetData(TDisposeRuleClient().GetByBetweenMonth(TDateTime::EncodeDate(2024, 6, 1), TDateTime::EncodeDate(2024, 6, 30)));
}

// The reads alone.
void BM_AttendanceSumReadsFloor(benchmark::State& state) {
  Shop();
  for (auto _ : state) {
    TClientDataSet workers, clocks, roster;
    ReadSum(workers, clocks, roster);
    benchmark::DoNotOptimize(workers.RecordCount() + clocks.RecordCount() + roster.RecordCount());
  }
}
BENCHMARK(BM_AttendanceSumReadsFloor)->Unit(benchmark::kMillisecond)->MinTime(BenchMinTime(1.0));

// The goal: the reads and FillSum, expected clocks from the roster.
void BM_AttendanceSumLoadedAndFilled(benchmark::State& state) {
  Shop();
  for (auto _ : state) {
    TClientDataSet workers, clocks, roster;
    ReadSum(workers, clocks, roster);
    TAttendanceSumInput in;
    in.Start = QDateTime(QDate(2024, 6, 1), QTime(0, 0));
    in.End = QDateTime(QDate(2024, 6, 30), QTime(23, 59, 59));
    in.AttendanceMode = true;
    // The fixed time again, in Qt's type, so that the sum is made as of 30 June at noon.
    in.Now = Now.toQDateTime();
    const std::vector<TAttendanceSumRow> rows = FillAttendanceSum(in, workers, clocks, roster);
    // One row per worker is expected; with fewer, the figure would stand for less work than the
    // goal names.
    if (rows.size() != size_t(Staff)) {
      state.SkipWithError("not every worker summed");
      break;
    }
  }
}
BENCHMARK(BM_AttendanceSumLoadedAndFilled)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(20));

// The calendar's reads alone.
void BM_AttendanceCalendarReadsFloor(benchmark::State& state) {
  Shop();
  for (auto _ : state) {
    // Six reads against the summary's three: the calendar also needs shifts, job titles and
    // leaves.
    TClientDataSet shifts, workers, titles, clocks, leaves, roster;
    shifts.SetData(TScheduleRuleClient().GetByShopId(CurrentShopID));
    workers.SetData(TWorkerRuleClient().GetNaturalByShopID(CurrentShopID));
    titles.SetData(THeadShipRuleClient().GetAllHeadShipBytype(0, false));
    clocks.SetData(TAttendanceRuleClient().GetVByDateID(QStringLiteral("2024-06-01"), QStringLiteral("2024-07-01 02:00:00"),
                                                        QStringLiteral("'001'"), QString()));
    leaves.SetData(TWorkerLeaveRuleClient().GetBetweenDate(QStringLiteral("2024-06-01"), QStringLiteral("2024-07-01 02:00:00"),
                                                           CurrentShopID));
    roster.SetData(TDisposeRuleClient().GetByMonth(TDateTime::EncodeDate(2024, 6, 1), CurrentShopID));
    benchmark::DoNotOptimize(clocks.RecordCount() + roster.RecordCount());
  }
}
BENCHMARK(BM_AttendanceCalendarReadsFloor)->Unit(benchmark::kMillisecond)->MinTime(BenchMinTime(1.0));

// The goal: the window made on the month (its reads and the cells) and
// painted offscreen at 1,024 x 768: the calendar paints the cells in view.
void BM_AttendanceCalendarBuiltAndPainted(benchmark::State& state) {
  Shop();
  for (auto _ : state) {
    TAttendanceCompositeForm form;  // opens on this month
    // Sized before the image is made, since the image takes its size from the form.
    form.resize(1024, 768);
    QImage image(form.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    form.render(&p);
    // The painter is ended here, so the drawing on the image is finished before the check and
    // before the image goes away.
    p.end();
    if (form.Calendar().Workers().size() != size_t(Staff)) {
      state.SkipWithError("not every worker shown");
      break;
    }
  }
}
BENCHMARK(BM_AttendanceCalendarBuiltAndPainted)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(20));

// Beside it: the window's view scrolled a screen on and painted again (the
// cells laid out as they come into view).
void BM_AttendanceCalendarScrolledRepaint(benchmark::State& state) {
  Shop();
  // Made once outside the loop: construction and its reads do not count here, just the scroll and
  // the repaint.
  TAttendanceCompositeForm form;
  form.resize(1024, 768);
  QImage image(form.size(), QImage::Format_ARGB32_Premultiplied);
  QScrollBar* v = form.scroll->verticalScrollBar();
  int step = 0;
  for (auto _ : state) {
    // Moves on by a page and wraps within the range: with a page of 700 and a maximum of 1500 the
    // positions are 700, 1400, then 2100 % 1501 = 599. The + 1 keeps the maximum reachable and
    // avoids a division by zero when there is nothing to scroll.
    v->setValue((++step * v->pageStep()) % (v->maximum() + 1));
    QPainter p(&image);
    form.render(&p);
  }
}
BENCHMARK(BM_AttendanceCalendarScrolledRepaint)->Unit(benchmark::kMillisecond)->MinTime(BenchMinTime(1.0));

}  // namespace

int main(int argc, char** argv) {
  // The platform is read when QApplication is built, so the default has to be set first.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return RunBenchmarks(argc, argv);
}
