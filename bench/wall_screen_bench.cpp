// The room wall screen's whole repaint (what the 750 ms blink repaints) of
// 300 rooms and 150 technicians, beside the floor of painting the same
// tiles' rectangles and numbers with QPainter alone.
#include <QApplication>
#include <QImage>
#include <QPainter>

#include "bench/bench_run.h"
#include "monitors/forms/room_state_for_monitor_form.h"
#include "platform/client_data_set.h"

namespace {

constexpr int kRooms = 300, kWorkers = 150;
const QRect kRoomArea(0, 0, 1920, 2300), kWorkerArea(0, 0, 1920, 1100);

// Builds the form on the first call and hands the same one to both benchmarks, so filling the
// boards stays outside the timed loops. That first call comes from a running benchmark, after main
// has made the QApplication. The form is never deleted, so no destructor runs for it after the
// application object is gone.
TRoomStateForMonitorForm& Screen() {
  static TRoomStateForMonitorForm* screen = [] {
    TMonitorForm::SetDisplayList([] { return std::vector<QRect>{QRect(0, 0, 1920, 1080)}; });
    auto* s = new TRoomStateForMonitorForm();
    TClientDataSet& rooms = *s->Data().cdsJsonRoom;
    // AppendRecord below fills by position, so its nine values must keep the order of this list.
    // The fields are all strings, numbers included.
    for (const char* f : {"F_ROOMID", "F_ROOMSHOWID", "F_State", "F_WORKERSTR", "F_AMOUNT", "F_RoomAwokeTime", "F_FLOORAUTOID",
                          "F_CheckIn", "F_OVERAMOUNT"})
      rooms.FieldDefs().Add(QString::fromLatin1(f), ftString, 100);
    rooms.CreateDataSet();
    for (int i = 0; i < kRooms; ++i) {
      // Every third room is idle, starting with the first: 100 idle and 200 in use. Room 0 has an
      // empty worker text, while room 1 shows 101 with an awoke time of 1.
      const bool used = i % 3 != 0;
      rooms.AppendRecord({Variant(QStringLiteral("R%1").arg(i)), Variant(QString::number(100 + i)),
                          Variant(used ? QStringLiteral(u"使用中") : QStringLiteral(u"空闲")),
                          Variant(used ? QStringLiteral("012,@305,+0088") : QString()), Variant(used ? QStringLiteral("2") : QString()),
                          Variant(used ? QString::number(i % 90) : QString()), Variant(QStringLiteral("1")),
                          Variant(used ? QStringLiteral("3") : QStringLiteral("0")), Variant(QStringLiteral("0"))});
    }
    for (int i = 0; i < kWorkers; ++i) {
      TMonitorWorker w;
      w.WorkerId = QStringLiteral("A%1").arg(i);
      w.ShowId = QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0'));
      // States run 1, 2, 3 in turn, and only state 2 gets a room, an awoke value and remaining
      // seconds. Worker 1 has ShowId 002, state 2, room 101 and 601 seconds; i % 3 is 1 for these
      // workers, so their rooms are in use.
      w.State = 1 + i % 3;
      w.HeadShipName = QStringLiteral(u"技师");
      w.RoomId = w.State == 2 ? QString::number(100 + i) : QString();
      w.Awoke = w.State == 2 ? std::optional<int>(i % 60) : std::nullopt;
      w.IsWorker = QStringLiteral("1");
      w.RemainSecond = w.State == 2 ? 600 + i : 0;
      s->Data().Workers.push_back(w);
    }
    s->Data().Settings.ViewTurns = true;
    s->FillRoomGrid();
    s->FillWorkerGrid();
    return s;
  }();
  return *screen;
}

void BM_WallScreenRepaint(benchmark::State& state) {
  TRoomStateForMonitorForm& s = Screen();
  // A board with fewer tiles would paint faster and give a misleading time, so the run stops with
  // an error instead.
  if (s.RoomTiles().size() != size_t(kRooms) || s.WorkerTiles().size() != size_t(kWorkers)) {
    state.SkipWithError("the boards were not filled");
    return;
  }
  // The images are made once, outside the timing. The painters end with each iteration, which
  // frees both images for the next pair.
  QImage room(kRoomArea.size(), QImage::Format_RGB32), worker(kWorkerArea.size(), QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter p(&room);
    s.PaintRoomBoard(p, kRoomArea);
    QPainter q(&worker);
    s.PaintWorkerBoard(q, kWorkerArea);
  }
  state.counters["tiles"] = kRooms + kWorkers;
}
BENCHMARK(BM_WallScreenRepaint)->Unit(benchmark::kMillisecond);

void BM_WallScreenPaintFloor(benchmark::State& state) {
  TRoomStateForMonitorForm& s = Screen();
  QImage room(kRoomArea.size(), QImage::Format_RGB32), worker(kWorkerArea.size(), QImage::Format_RGB32);
  QFont font;
  font.setPixelSize(22);
  font.setBold(true);
  for (auto _ : state) {
    QPainter p(&room);
    p.setFont(font);
    for (const TRoomTile& t : s.RoomTiles()) {
      // Takes the column and row from the real boards but a fixed 120 by 90 pitch, with a 2 pixel
      // gap: column 2, row 1 starts at (240, 90).
      const QRect r(t.Col * 120, t.Row * 90, 118, 88);
      p.fillRect(r, Qt::green);
      p.drawText(r, Qt::AlignLeft | Qt::AlignTop, t.Room.ShowId);
    }
    QPainter q(&worker);
    q.setFont(font);
    for (const TWorkerTile& t : s.WorkerTiles()) {
      const QRect r(t.Col * 110, t.Row * 70, 108, 68);
      q.fillRect(r, Qt::white);
      q.drawText(r, Qt::AlignLeft | Qt::AlignTop, t.Worker.ShowId);
    }
  }
}
BENCHMARK(BM_WallScreenPaintFloor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Must come before the QApplication, whose constructor chooses the platform plugin; offscreen
  // needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return RunBenchmarks(argc, argv);
}
