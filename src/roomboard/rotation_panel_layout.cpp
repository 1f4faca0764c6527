/*
 * Works out which technician stands in which cell of the rotation panel, without painting
 * anything. Build walks the headships, narrows the queue to each in turn and lets DrawBlock place
 * its technicians, filling hashes of text, technician and marker data by cell that Text, WorkerAt
 * and DrawMsgAt read afterwards. ApplyModeIndex has to set the queue's order before Build, since
 * some modes number the technicians as they come. The remaining functions give colours, marks and
 * legend entries, and collect the keys of a number search.
 */
#include "roomboard/rotation_panel_layout.h"

#include <algorithm>

#include "platform/client_data_set.h"
#include "platform/field.h"
#include "foundation/board_fields.h"
#include "rotation/queue/worker_queue_codes.h"
#include "rotation/worker_state_colors.h"
#include "serverlink/dssm_fields.h"

using namespace BoardFields;

namespace RotationPanel {

namespace {

struct TModeDef {
  const char* Index;
  const char16_t* Caption;
  const char* Item;
  const char* Fields;
};
// The row number is the mode number, so a new mode also needs the bound in ValidMode and the loops
// over four modes changed.
constexpr TModeDef kModes[] = {{"Dynamic", u"当前顺序", "pmmiDynamic", "F_CURRENTINDEX"},
                               {"Aptotic", u"工号排序", "pmmiAptotic", "F_ShowWORKERID"},
                               {"AptoticOld", u"原始顺序", "pmmiAptoticOld", "F_ORIGINALINDEX"},
                               {"Remainsecond", u"即将下钟", "pmmiRemainsecond", "F_REMAINSECOND;F_CURRENTINDEX"}};

bool ValidMode(int m) { return m >= 0 && m <= 3; }

// Asked before AddIndex, so no index is made on a column the loaded queue doesn't have.
bool HasFields(const TClientDataSet* ds, const QString& fields) {
  for (const QString& f : fields.split(u';'))
    if (!ds->FindField(f)) return false;
  return true;
}

// The ids of a dataset's column over its present view.
QSet<QString> Ids(TClientDataSet* ds, const QString& field, const QString& fallback = QString()) {
  QSet<QString> out;
  if (!IsOpen(ds)) return out;
  // The fallback is taken only when the first field is absent and a fallback was given; the next
  // line still checks that the chosen one exists.
  const QString name = ds->FindField(field) || fallback.isEmpty() ? field : fallback;
  if (!ds->FindField(name)) return out;
  EachRow(ds, [&] { out.insert(BoardFields::Text(ds, name)); });
  return out;
}

}  // namespace

QString ModeIndexName(int m) { return ValidMode(m) ? QString::fromLatin1(kModes[m].Index) : QString(); }
QString ModeCaption(int m) { return ValidMode(m) ? QString::fromUtf16(kModes[m].Caption) : QString(); }
QString ModeMenuItem(int m) { return ValidMode(m) ? QString::fromLatin1(kModes[m].Item) : QString(); }

// Adds whatever indexes the queue still lacks, not just the wanted one, so later mode changes only
// switch the name. Calling it again is harmless, as existing indexes are found by name.
void ApplyModeIndex(TClientDataSet* queue, int mode) {
  if (!IsOpen(queue) || !ValidMode(mode)) return;
  for (const TModeDef& d : kModes) {
    const QString name = QString::fromLatin1(d.Index);
    bool has = false;
    for (const TIndexDef& i : queue->IndexDefs()) has = has || i.Name == name;
    if (!has && HasFields(queue, QString::fromLatin1(d.Fields)))
      queue->AddIndex(name, QString::fromLatin1(d.Fields), ixCaseInsensitive);
  }
  const QString name = ModeIndexName(mode);
  for (const TIndexDef& i : queue->IndexDefs())
    if (i.Name == name) {
      queue->SetIndexName(name);
      return;
    }
  // When the mode's index couldn't be made, the name is cleared so that the order of an earlier
  // mode doesn't stay in force.
  queue->SetIndexName(QString());
}

QString PanelStateName(int s) { return RotationCodes::WorkerStateLegendText(s); }

quint32 PanelStateColor(int s) {
  const QColor c = RotationCodes::WorkerStateColor(s);
  // The mask removes the alpha byte, so 0xFFFF0000 becomes 0xFF0000. A state without a colour
  // gives 0.
  return c.isValid() ? quint32(c.rgb()) & 0xFFFFFF : 0;
}

// Gives exactly one character, a blank if there is no mark, because PressedWorker cuts one
// character off the cell's text to get the number. State 1 with queue state 1 gives "优"; state 2
// with a job and queue state 3 gives "点", or "上" where the shop has no worker queue; state 6
// without a job gives "约".
char16_t CellMark(int state, int queueState, bool holdsJob, bool useQueue) {
  static const char16_t queueMarks[] = {u'优', u'排', u'点'};
  static const char16_t plainMarks[] = {u'待', u'上', u'休'};
  if (state == 1 || state == 3) return queueState == 1 ? u'优' : u' ';
  if (holdsJob) {
    if (useQueue) return queueState >= 1 && queueState <= 3 ? queueMarks[queueState - 1] : u' ';
    // States 4 to 7 have no plain mark of their own: a job held is "上".
    return state >= 1 && state <= 3 ? plainMarks[state - 1] : u'上';
  }
  return state == 6 ? u'约' : u' ';
}

QString TurnText(int turns) { return RotationCodes::TurnMark(turns); }

// One column's width is held back besides the reserved part: a 1366 pixel screen, nothing reserved
// and 60 pixel columns give 1306 / 60 = 21. If not even one column fits, or the column width isn't
// positive, the fallback applies, raised to at least 1.
int PerRow(int screen, int reserved, int col, int fallback) {
  const int safe = std::max(1, fallback);
  if (col <= 0) return safe;
  const int n = (screen - reserved - col) / col;
  return n >= 1 ? n : safe;
}

QString TPanelLayout::Text(int col, int row) const {
  // Any cell of a span answers with the text of the span's first cell, which is how each row of a
  // block gives the block's caption.
  if (const TPanelSpan* s = SpanOf(col, row)) return FTexts.value(Key(s->Col, s->Row));
  return FTexts.value(Key(col, row));
}

const TPanelSpan* TPanelLayout::SpanOf(int col, int row) const {
  for (const TPanelSpan& s : FSpans)
    if (row >= s.Row && row < s.Row + s.Rows && col >= s.Col && col < s.Col + s.Cols) return &s;
  return nullptr;
}

// Leaves out the head rows, the headship column and the range column. A cell without a technician
// still counts, so callers also test its text.
bool TPanelLayout::IsWorkerCell(int col, int row) const {
  return row >= FixedRows && row < FRowCount && col >= 1 && col < RangeCol();
}

// The pointer leads into the hash and is valid only until the next Build; don't keep it.
const TPanelWorker* TPanelLayout::WorkerAt(int col, int row) const {
  const auto it = FWorkers.constFind(Key(col, row));
  return it == FWorkers.constEnd() ? nullptr : &*it;
}

const TWorkerDrawMsg* TPanelLayout::DrawMsgAt(int col, int row) const {
  const auto it = FDrawMsg.constFind(Key(col, row));
  return it == FDrawMsg.constEnd() ? nullptr : &*it;
}

void TPanelLayout::SetText(int col, int row, const QString& text) { FTexts.insert(Key(col, row), text); }

// Starts from nothing each time. The queue's filter is used for the walk and is switched off and
// emptied afterwards, so a filter set by the caller doesn't survive.
void TPanelLayout::Build(const TPanelOptions& o, const TPanelSources& src) {
  FTexts.clear();
  FSpans.clear();
  FBlocks.clear();
  FWorkers.clear();
  FDrawMsg.clear();
  FNoSchedule.clear();
  FAbnormal.clear();
  // At least 1, because DrawBlock divides by it.
  FPerRow = std::max(1, o.PerRow);
  FMode = o.Mode;
  // Keeps one empty row under the head when no block is drawn; the first block takes that row.
  FRowCount = FixedRows + 1;

  // The values are row, column, number of rows, number of columns: this caption covers both head
  // rows.
  FSpans.push_back({0, 0, 2, 1});
  SetText(0, 0, QStringLiteral("职务"));
  if (HasModeCaptions()) {
    for (int m = 0; m < 4; ++m) SetText(m + 1, 0, ModeCaption(m));
    FSpans.push_back({0, 5, 1, ColCount() - 5});
  } else {
    FSpans.push_back({0, 1, 1, ColCount() - 1});
  }

  TClientDataSet* abnormal = src.Abnormal;
  if (IsOpen(abnormal))
    EachRow(abnormal, [&] {
      const int plan = Int(abnormal, QStringLiteral("F_PLANCOUNT"));
      // With a plan of 8 a total of 9 is marked and a total of 8 isn't; a plan of 0 never marks
      // anyone.
      if (plan > 0 && Int(abnormal, QStringLiteral("F_TOTALCOUNT")) > plan)
        FAbnormal.insert(BoardFields::Text(abnormal, QStringLiteral("F_WORKERID")));
    });

  TClientDataSet* queue = src.Queue;
  TClientDataSet* heads = src.HeadShips;
  if (IsOpen(queue) && IsOpen(heads)) {
    bool first = true;
    try {
      EachRow(heads, [&] {
        const QString id = BoardFields::Text(heads, QStringLiteral("F_ID"));
        const QString name = BoardFields::Text(heads, QStringLiteral("F_NAME"));
        if (o.SingleHeadShipName && name != *o.SingleHeadShipName) return;
        const QString filter = QStringLiteral("F_HEADSHIPID = ") + QuotedFilterText(id);
        if (o.DrawWokerModel == 1) {
          // Each headship gives two blocks here, one for each sex, and the sex becomes the last
          // character of the caption, which GetRowHeadShipID cuts off again.
          for (const QString& sex : {QStringLiteral("男"), QStringLiteral("女")}) {
            queue->SetFilter(filter + QStringLiteral(" AND F_SEX=") + QuotedFilterText(sex));
            queue->SetFiltered(true);
            DrawBlock(id, name + sex, o, src, first);
          }
        } else {
          queue->SetFilter(filter);
          queue->SetFiltered(true);
          DrawBlock(id, name, o, src, first);
        }
      });
    } catch (...) {
      // The queue belongs to the board, so an error mustn't leave it narrowed to one headship; the
      // error then goes on to the caller.
      queue->SetFiltered(false);
      throw;
    }
    queue->SetFiltered(false);
    queue->SetFilter(QString());
  }

  SetText(RangeCol(), 1, QStringLiteral("序号"));
  for (int c = 1; c <= FPerRow; ++c) SetText(c, 1, QString::number(c));
}

// Places the technicians of the queue's present view as one block: collect the rows, settle the
// positions, size the block, write the cells. Cells can't be written in the first pass, since
// double positions and the block's height are known only after all rows are read.
void TPanelLayout::DrawBlock(const QString& headShipID, const QString& caption, const TPanelOptions& o,
                             const TPanelSources& src, bool& first) {
  TClientDataSet* q = src.Queue;
  const int count = q->RecordCount();
  // A headship without technicians takes no row, and first stays set for the next block.
  if (count == 0) return;
  const int n = FPerRow;
  // In these cases the cell comes from a running count in index order; otherwise it comes from the
  // position stored in the queue.
  const bool running = !o.IsUseWorkerQueue || o.Mode == dmAptotic || o.Mode == dmRemainsecond || o.DrawWokerModel == 1;
  const bool original = !running && o.WorkerQueueType == 0 && o.Mode == dmAptoticOld;

  // The lists the markers look into, read once per block.
  static const QSet<QString> none;
  const QSet<QString> noSchedule =
      o.IsAutoDisposeSchedule ? Ids(src.NoSchedule, QStringLiteral("F_ARCHIVESID"), QStringLiteral("F_WORKERID")) : none;
  const QSet<QString> stopped = o.IsUseStopClock ? Ids(src.StopClock, QStringLiteral("F_WORKERID")) : none;
  QHash<QString, QString> shifts;
  if (o.IsGridShowSchedule && IsOpen(src.Schedule)) {
    TClientDataSet* s = src.Schedule;
    EachRow(s, [&] { shifts.insert(BoardFields::Text(s, QStringLiteral("F_ID")), BoardFields::Text(s, QStringLiteral("F_NAME")).left(2)); });
  }

  struct TPlaced {
    int Position;
    QString Text;
    TPanelWorker Worker;
    TWorkerDrawMsg Msg;
  };
  std::vector<TPlaced> rows;
  rows.reserve(size_t(count));
  int counter = 0;
  EachRow(q, [&] {
    const QString id = BoardFields::Text(q, QStringLiteral("F_WORKERID"));
    // Skipped before the counter moves, so running positions have no gaps for technicians of other
    // rooms.
    if (o.InSelectedWorkerRoom && !o.InSelectedWorkerRoom(id)) return;
    if (noSchedule.contains(id)) FNoSchedule.insert(id);
    TPlaced p;
    ++counter;
    p.Position = running ? counter
                         : Int(q, original ? QStringLiteral("F_ORIGINALINDEX") : QStringLiteral("F_CURRENTINDEX"));
    const int state = Int(q, QStringLiteral("F_WORKERSTATE"));
    p.Worker = {id, BoardFields::Text(q, QStringLiteral("F_ShowWORKERID")), headShipID, BoardFields::Text(q, QStringLiteral("F_SEX")),
                BoardFields::Text(q, QStringLiteral("F_WORKERNAME")), state};
    p.Text = p.Worker.ShowWorkerID +
             QChar(CellMark(state, Int(q, QStringLiteral("F_QUEUESTATE")), Int(q, QStringLiteral("F_ISDRAWQUEUESTATE")) == 1,
                            o.IsUseWorkerQueue));
    TWorkerDrawMsg& m = p.Msg;
    const QString awoke = BoardFields::Text(q, QStringLiteral("F_AWOKE"));
    if (!awoke.isEmpty()) {
      m.Awoke = awoke;
      m.IsNoCheckout = Int(q, QStringLiteral("F_ISNOCHECKOUT"));
    }
    const int turns = Int(q, QStringLiteral("F_TRUNTIMES"));
    if (o.IsGridShowTurns && turns > 0) {
      m.TurnTimes = turns;
      m.HasTurns = true;
    }
    if (o.IsGridShowFlag) m.HeadShipFlag = BoardFields::Text(q, QStringLiteral("F_HEADSHIPFLAG"));
    if (o.IsGridShowSchedule) m.ScheduleName = shifts.value(BoardFields::Text(q, QStringLiteral("F_SCHEDULEID")));
    if (o.WorkerQueueType == 1)
      if (const auto t = Date(q, QStringLiteral("f_lastdatetime"))) m.LastDateTime = t->FormatDateTime(QStringLiteral("hh:nn"));
    m.IsTheWatch = Int(q, QStringLiteral("F_ISTHEWATCH"));
    if (stopped.contains(id)) m.IsStopClock = 1;
    rows.push_back(std::move(p));
  });

  // The block holds its technicians and, where positions run past them,
  // the highest position; a position below 1 or taken twice goes to the
  // block's first free cell, so nobody drops out of sight.
  int blockRows = (count + n - 1) / n;
  for (const TPlaced& p : rows) blockRows = std::max(blockRows, (p.Position + n - 1) / n);
  const int firstRow = first ? FixedRows : FRowCount;
  QSet<int> taken;
  // Points into rows, which must not grow from here on.
  std::vector<const TPlaced*> later;
  for (const TPlaced& p : rows) {
    if (p.Position < 1 || taken.contains(p.Position)) {
      later.push_back(&p);
      continue;
    }
    taken.insert(p.Position);
  }
  int free = 1;
  std::vector<std::pair<int, const TPlaced*>> placed;
  for (const TPlaced& p : rows)
    if (std::find(later.begin(), later.end(), &p) == later.end()) placed.emplace_back(p.Position, &p);
  // Positions 1, 3, 3, 0 show the effect: 1 and the first 3 keep their cells, the second 3 goes to
  // 2 and the 0 goes to 4.
  for (const TPlaced* p : later) {
    while (taken.contains(free)) ++free;
    taken.insert(free);
    placed.emplace_back(free, p);
  }
  // A technician moved to a free cell can land below the rows counted so far, so the height is
  // checked again.
  for (const auto& [pos, p] : placed) blockRows = std::max(blockRows, (pos + n - 1) / n);

  FRowCount = firstRow + blockRows;
  first = false;
  FBlocks.push_back({headShipID, caption, firstRow, blockRows});
  SetText(0, firstRow, caption);
  if (blockRows > 1) FSpans.push_back({firstRow, 0, blockRows, 1});
  for (int k = 0; k < blockRows; ++k)
    SetText(RangeCol(), firstRow + k, QString::number(k * n + 1) + u'-' + QString::number(k * n + n));
  for (const auto& [pos, p] : placed) {
    // Positions count from 1: with 10 a row, position 12 goes to column 2 of the block's second
    // row, whose range cell reads "11-20".
    const int col = (pos - 1) % n + 1, row = firstRow + (pos - 1) / n;
    SetText(col, row, p->Text);
    FWorkers.insert(Key(col, row), p->Worker);
    FDrawMsg.insert(Key(col, row), p->Msg);
  }
}

TCellLook WorkerCellLook(int state, const QString& sex, bool selected, bool noScheduleFree, bool abnormal) {
  TCellLook l;
  l.Background = PanelStateColor(state);
  l.Bold = sex == u"男";
  // The later test wins: yellow for an abnormal technician covers silver, and silver covers the
  // green of a selection.
  if (selected) l.Background = clGreen;
  if (noScheduleFree) l.Background = clSilver;
  if (abnormal) l.Background = clYellow;
  return l;
}

std::vector<TLegendItem> LegendItems(const TLegendCounts& c, bool useQueue, bool showDestine, bool hideApproaching,
                                     bool filterBoard) {
  std::vector<TLegendItem> out;
  const auto count = [](const QString& v) { return v.isEmpty() ? QStringLiteral("0") : v; };
  // In the order of states 1 to 7, as the loops below use the state number less one as index.
  const QString counts[] = {c.Free, c.Work, c.Rest, c.Leave, c.Stop, c.Destine, c.Approaching};
  const int shift = filterBoard ? 1 : 0;
  if (!useQueue) {
    const int lefts[] = {5, 70, 135};
    for (int i = 0; i < 3; ++i)
      out.push_back({lefts[i], PanelStateName(i + 1) + u'(' + count(counts[i]) + u')', PanelStateColor(i + 1), false});
    out.push_back({221 - shift, c.ClockMsg, 0, true});
    return out;
  }
  int left = 0;
  for (int i = 1; i <= 7; ++i) {
    // A state left out doesn't move the states after it; left only shifts the entries at the end.
    // With both left out, the no-shift entry stands at (8 - 2) * 65 + 3 = 393 and the clock
    // message at (9 - 2) * 65 + 26 = 481, one less on the filter board.
    if ((i == 6 && !showDestine) || (i == 7 && hideApproaching)) {
      ++left;
      continue;
    }
    out.push_back({5 + (i - 1) * 65, PanelStateName(i) + u'(' + count(counts[i - 1]) + u')', PanelStateColor(i), false});
  }
  if (c.NoSchedule > 0)
    out.push_back({left == 0 ? 458 : (8 - left) * 65 + 3, QStringLiteral("无班次(") + QString::number(c.NoSchedule) + u')',
                   clSilver, false});
  out.push_back({(9 - left) * 65 + 26 - shift, c.ClockMsg, 0, true});
  return out;
}

// A stopped timer means the last number is finished, so the text starts anew. The result tells the
// caller to start the timer.
bool TWorkerSearch::Key(QChar key, quint32 tick, bool timerRunning) {
  if (!timerRunning) SearchWorkerId.clear();
  SearchWorkerId += key;
  KeyPressStartTime = tick;
  return !timerRunning;
}

std::optional<QString> TWorkerSearch::Tick(quint32 tick) {
  // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFFB to 5 it gives
  // 10. The number isn't cleared here; the next Key() after the timer has stopped does that.
  if (tick - KeyPressStartTime <= Quiet) return std::nullopt;
  return SearchWorkerId;
}

}  // namespace RotationPanel
