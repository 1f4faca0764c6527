// The rotation panel's rules without a window: blocks and positions of the
// grid in each display mode, the cell marks and markers, the cell colours,
// the legend, the search by typed number and the drag payload.
#include <gtest/gtest.h>

#include <QMimeData>
#include <deque>
#include <string>

#include "platform/client_data_set.h"
#include "platform/field.h"
#include "roomboard/board_worker_drag.h"
#include "roomboard/rotation_panel_layout.h"

// Inside the panel's namespace, so that its names reach no other test of
// the folder's unit.
namespace RotationPanel {
namespace {

// Small in-memory datasets stand in for the queue, the headships and the side lists, and
// TPanelLayout::Build turns them, with a TPanelOptions, into a grid that the tests read back cell
// by cell. Queue and List own what they return and the layout gets raw pointers, so each test
// keeps the datasets in locals beside the layout. Where the display mode matters, ApplyModeIndex
// sorts the queue before Build reads it. The rules that need no grid, such as marks, colours,
// legend places and the typed number, are called directly, mostly from tables of cases. Rows are
// filled by position, so the order of the fields below is part of every test's data.
struct TQueueRow {
  const char* worker;
  // Holds the headship's id, such as "H1"; the name shown in the grid comes from the headship
  // list.
  const char* head;
  const char* sex = "女";
  int state = 1, queue = 2, current = 0, original = 0;
  int job = 0, turns = 0;
  // An empty text is stored as Null, not as an empty string.
  const char* awoke = "";
  int noCheckout = 0;
  const char* schedule = "";
  // Works only as a flag: a non-empty text gives the row one fixed time, 09:05, and the text
  // itself is not stored.
  const char* last = "";
  int watch = 0;
};

// A queue of technicians whose shown number is the worker id after "W".
std::unique_ptr<TClientDataSet> Queue(const std::vector<TQueueRow>& rows) {
  // The records below are filled by position, so the values must follow the order in which the
  // fields are added: seven strings, nine integers, then the time. A field added in the middle
  // needs its value at the same place in AppendRecord.
  auto q = std::make_unique<TClientDataSet>(QStringLiteral("cdsVWorkerQueue"));
  auto& d = q->FieldDefs();
  for (const char* f : {"F_WORKERID", "F_ShowWORKERID", "F_SEX", "F_HEADSHIPID", "F_AWOKE", "F_HEADSHIPFLAG", "F_SCHEDULEID"})
    d.Add(QString::fromLatin1(f), ftString, 20);
  for (const char* f : {"F_WORKERSTATE", "F_QUEUESTATE", "F_CURRENTINDEX", "F_ORIGINALINDEX", "F_ISDRAWQUEUESTATE",
                        "F_TRUNTIMES", "F_ISNOCHECKOUT", "F_ISTHEWATCH", "F_REMAINSECOND"})
    d.Add(QString::fromLatin1(f), ftInteger);
  d.Add(QStringLiteral("f_lastdatetime"), ftDateTime);
  q->CreateDataSet();
  for (const TQueueRow& r : rows) {
    const QString w = QString::fromUtf8(r.worker);
    // The shown number is the id without its first character: "W900" is shown as "900".
    q->AppendRecord({Variant(w), Variant(w.mid(1)), Variant(QString::fromUtf8(r.sex)), Variant(QString::fromUtf8(r.head)),
                     *r.awoke ? Variant(QString::fromUtf8(r.awoke)) : Variant::Null(), Variant(QStringLiteral("★")),
                     Variant(QString::fromUtf8(r.schedule)), Variant(r.state), Variant(r.queue), Variant(r.current),
                     Variant(r.original), Variant(r.job), Variant(r.turns), Variant(r.noCheckout), Variant(r.watch),
                     Variant(0),
                     *r.last ? Variant(TDateTime::EncodeDateTime(2026, 3, 10, 9, 5, 0)) : Variant::Null()});
  }
  return q;
}

// Every field is a string, counts included, so the plan and total counts of the abnormal list also
// reach the layout as text. Each row must give its values in the order of the field names.
std::unique_ptr<TClientDataSet> List(const char* name, const QStringList& fields, const std::vector<QStringList>& rows) {
  auto ds = std::make_unique<TClientDataSet>(QString::fromLatin1(name));
  for (const QString& f : fields) ds->FieldDefs().Add(f, ftString, 20);
  ds->CreateDataSet();
  for (const QStringList& r : rows) {
    std::vector<Variant> v;
    for (const QString& x : r) v.emplace_back(x);
    ds->AppendRecord(v);
  }
  return ds;
}

std::unique_ptr<TClientDataSet> HeadShips() {
  return List("cdsHeadShipTmp", {QStringLiteral("F_ID"), QStringLiteral("F_NAME")},
              {{QStringLiteral("H1"), QStringLiteral("技师")}, {QStringLiteral("H2"), QStringLiteral("修脚师")}});
}

// The texts of a block's technician cells, row by row ("." for empty).
QStringList BlockTexts(const TPanelLayout& l, const TPanelBlock& b) {
  // Walks the technician columns only, from 1 to PerRowCount, leaving out the headship in column 0
  // and the range column on the right. Trimming drops a blank mark, so "2 " reads as "2", while a
  // visible mark would stay in the text.
  QStringList rows;
  for (int r = b.FirstRow; r < b.FirstRow + b.RowCount; ++r) {
    QStringList cells;
    for (int c = 1; c <= l.PerRowCount(); ++c) {
      const QString t = l.Text(c, r);
      cells << (t.isEmpty() ? QStringLiteral(".") : t.trimmed());
    }
    rows << cells.join(u' ');
  }
  return rows;
}

TEST(RotationPanelLayoutTest, EmptyQueueShowsTheHeaderAndOneRow) {
  auto heads = HeadShips();
  auto queue = Queue({});
  TPanelLayout l;
  TPanelOptions o;
  o.PerRow = 10;
  l.Build(o, {queue.get(), heads.get()});
  // Two header rows and one empty row; the twelve columns are the headship, ten positions and the
  // range.
  EXPECT_EQ(l.RowCount(), 3);
  EXPECT_EQ(l.ColCount(), 12);
  EXPECT_TRUE(l.Blocks().empty());
  EXPECT_EQ(l.Text(0, 0), QStringLiteral("职务"));
  EXPECT_EQ(l.Text(0, 1), QStringLiteral("职务"));  // spans both header rows
  EXPECT_EQ(l.Text(1, 0), QStringLiteral("当前顺序"));
  EXPECT_EQ(l.Text(4, 0), QStringLiteral("即将下钟"));
  EXPECT_EQ(l.Text(11, 1), QStringLiteral("序号"));
  EXPECT_EQ(l.Text(10, 1), QStringLiteral("10"));
  // Asking for any cell inside a merged area gives the whole area, so column 7 answers with the
  // span that starts at column 5.
  ASSERT_NE(l.SpanOf(7, 0), nullptr);
  EXPECT_EQ(l.SpanOf(7, 0)->Col, 5);  // the legend from column 5

  // Five columns or fewer: no captions, the whole row 0 is one cell.
  o.PerRow = 3;
  // The same layout is built again, so nothing of the first grid may remain, captions included.
  l.Build(o, {queue.get(), heads.get()});
  EXPECT_FALSE(l.HasModeCaptions());
  EXPECT_EQ(l.Text(1, 0), QString());
  EXPECT_EQ(l.SpanOf(3, 0)->Col, 1);
  // With three per row the columns are 0 to 4, and the merged cell covers 1 to 4, the range column
  // among them.
  EXPECT_EQ(l.SpanOf(3, 0)->Cols, 4);
}

TEST(RotationPanelLayoutTest, BlocksRowsAndRanges) {
  std::vector<TQueueRow> rows;
  // The rows keep bare pointers into these strings. A deque leaves its elements in place on
  // push_back; a vector would move them when it grows and leave the pointers dangling.
  std::deque<std::string> names;
  for (int i = 1; i <= 23; ++i) {
    TQueueRow r{nullptr, "H1"};
    // Puts "W" before the number: 101 becomes "W101".
    names.push_back(std::to_string(100 + i).insert(0, 1, 'W'));
    r.worker = names.back().c_str();
    r.current = i;
    rows.push_back(r);
  }
  // Position 1 again, in the other headship: positions count within a block, not over the whole
  // queue.
  rows.push_back({"W900", "H2", "男", 1, 2, 1});
  auto heads = HeadShips();
  auto queue = Queue(rows);
  TPanelLayout l;
  TPanelOptions o;
  o.PerRow = 10;
  l.Build(o, {queue.get(), heads.get()});
  ASSERT_EQ(l.Blocks().size(), 2u);
  const TPanelBlock& b = l.Blocks()[0];
  EXPECT_EQ(b.FirstRow, 2);
  EXPECT_EQ(b.RowCount, 3);
  EXPECT_EQ(l.Text(11, 2), QStringLiteral("1-10"));
  EXPECT_EQ(l.Text(11, 3), QStringLiteral("11-20"));
  // The label names the places of the row, not the technicians in it, so it runs to 30 although
  // the last one stands at 23.
  EXPECT_EQ(l.Text(11, 4), QStringLiteral("21-30"));
  EXPECT_EQ(l.Text(0, 4), QStringLiteral("技师"));  // merged over the block
  // Position 23 at ten per row is the third row of the block (grid row 4), column 3. The blank at
  // the end is the mark of queue state 2.
  EXPECT_EQ(l.Text(3, 4), QStringLiteral("123 "));
  EXPECT_EQ(l.Blocks()[1].FirstRow, 5);
  EXPECT_EQ(l.RowCount(), 6);
  EXPECT_EQ(l.Text(1, 5), QStringLiteral("900 "));
  ASSERT_NE(l.WorkerAt(1, 5), nullptr);
  EXPECT_EQ(l.WorkerAt(1, 5)->HeadShipID, QStringLiteral("H2"));
  // Build must hand the queue back without a filter, whatever it did to pick out the blocks.
  EXPECT_FALSE(queue->Filtered());
}

TEST(RotationPanelLayoutTest, PositionsByModeAndQueueType) {
  // Numbers 1, 2, 3 with current 3, 1, 2 and original 1, 4, 2.
  const std::vector<TQueueRow> rows = {{"W1", "H1", "女", 1, 2, 3, 1},
                                       {"W2", "H1", "女", 1, 2, 1, 4},
                                       {"W3", "H1", "男", 1, 2, 2, 2}};
  const struct {
    const char* name;
    int mode, queueType, drawModel;
    bool useQueue;
    const char* index;
    std::vector<const char*> expected;  // block rows
  } cases[] = {
      {"dynamic: current index", dmDynamic, 0, 0, true, "Dynamic", {"2 3 1 ."}},
      {"by number: closed up", dmAptotic, 0, 0, true, "Aptotic", {"1 2 3 ."}},
      {"original, fixed queue: gaps", dmAptoticOld, 0, 0, true, "AptoticOld", {"1 3 . 2"}},
      {"original, dynamic queue: current", dmAptoticOld, 1, 0, true, "AptoticOld", {"2 3 1 ."}},
      {"queue off: closed up", dmDynamic, 0, 0, false, "Dynamic", {"2 3 1 ."}},
  };
  auto heads = HeadShips();
  for (const auto& c : cases) {
    auto queue = Queue(rows);
    // Must come before Build: the closed-up modes place the technicians in the order the dataset
    // gives them, so the index decides who comes first.
    ApplyModeIndex(queue.get(), c.mode);
    EXPECT_EQ(queue->IndexName(), QString::fromLatin1(c.index)) << c.name;
    TPanelLayout l;
    TPanelOptions o;
    o.PerRow = 4;
    o.Mode = c.mode;
    o.WorkerQueueType = c.queueType;
    o.IsUseWorkerQueue = c.useQueue;
    l.Build(o, {queue.get(), heads.get()});
    ASSERT_EQ(l.Blocks().size(), 1u) << c.name;
    QStringList expected;
    for (const char* e : c.expected) expected << QString::fromLatin1(e);
    EXPECT_EQ(BlockTexts(l, l.Blocks()[0]), expected) << c.name;
  }
}

TEST(RotationPanelLayoutTest, MaleAndFemaleBlocks) {
  auto heads = HeadShips();
  // By position W1 would stand at 5, in a second row at four per row. Here both women close up in
  // one row, and combinations of headship and sex without a technician get no block.
  auto queue = Queue({{"W1", "H1", "女", 1, 2, 5}, {"W2", "H1", "女", 1, 2, 2}, {"W3", "H2", "男", 1, 2, 7}});
  TPanelLayout l;
  TPanelOptions o;
  o.PerRow = 4;
  o.DrawWokerModel = 1;
  l.Build(o, {queue.get(), heads.get()});
  ASSERT_EQ(l.Blocks().size(), 2u);
  EXPECT_EQ(l.Blocks()[0].Caption, QStringLiteral("技师女"));
  EXPECT_EQ(l.Blocks()[1].Caption, QStringLiteral("修脚师男"));
  // One after another whatever the positions.
  EXPECT_EQ(BlockTexts(l, l.Blocks()[0]), QStringList{QStringLiteral("1 2 . .")});
  EXPECT_EQ(BlockTexts(l, l.Blocks()[1]), QStringList{QStringLiteral("3 . . .")});
}

TEST(RotationPanelLayoutTest, PositionsOutOfRangeStayInTheirBlock) {
  auto heads = HeadShips();
  // Positions 0, 9 and a second 1 in a block of three with four per row.
  auto queue = Queue({{"W1", "H1", "女", 1, 2, 1}, {"W2", "H1", "女", 1, 2, 0}, {"W3", "H1", "女", 1, 2, 9},
                      {"W4", "H1", "女", 1, 2, 1}, {"W5", "H2", "女", 1, 2, 1}});
  TPanelLayout l;
  TPanelOptions o;
  o.PerRow = 4;
  l.Build(o, {queue.get(), heads.get()});
  ASSERT_EQ(l.Blocks().size(), 2u);
  // W1 holds cell 1. Position 0 and the second 1 go to the free cells 2 and 3, so nobody is lost
  // or overwritten. Position 9 is honoured and stretches the block to three rows, the middle one
  // empty.
  EXPECT_EQ(BlockTexts(l, l.Blocks()[0]),
            (QStringList{QStringLiteral("1 2 4 ."), QStringLiteral(". . . ."), QStringLiteral("3 . . .")}));
  // The next block starts below the stretched one, so the far position does not run into it.
  EXPECT_EQ(l.Text(1, l.Blocks()[1].FirstRow), QStringLiteral("5 "));
}

TEST(RotationPanelLayoutTest, WorkerRoomTabKeepsTheBlockRows) {
  auto heads = HeadShips();
  const std::vector<TQueueRow> rows = {{"W1", "H1", "女", 1, 2, 1}, {"W2", "H1", "女", 1, 2, 2}, {"W3", "H1", "女", 1, 2, 3},
                                       {"W4", "H1", "女", 1, 2, 4}, {"W5", "H1", "女", 1, 2, 5}};
  for (const int mode : {dmDynamic, dmAptotic}) {
    auto queue = Queue(rows);
    ApplyModeIndex(queue.get(), mode);
    TPanelLayout l;
    TPanelOptions o;
    o.PerRow = 3;
    o.Mode = mode;
    o.InSelectedWorkerRoom = [](const QString& id) { return id == u"W2" || id == u"W5"; };
    l.Build(o, {queue.get(), heads.get()});
    ASSERT_EQ(l.Blocks().size(), 1u);
    // The height comes from all five technicians, two rows at three per row, although only two of
    // them pass the tab's filter.
    EXPECT_EQ(l.Blocks()[0].RowCount, 2) << mode;
    // By position W2 and W5 keep cells 2 and 5, the middle of each row. By number they close up to
    // the left, and the second row stays, empty.
    const QStringList expected = mode == dmDynamic ? QStringList{QStringLiteral(". 2 ."), QStringLiteral(". 5 .")}
                                                   : QStringList{QStringLiteral("2 5 ."), QStringLiteral(". . .")};
    EXPECT_EQ(BlockTexts(l, l.Blocks()[0]), expected) << mode;
  }
}

TEST(RotationPanelLayoutTest, CellMarks) {
  // With the queue in use, a working technician (state 2) shows the kind of queue only while the
  // job flag is set, and state 6 has its mark without it. With the queue off, the job flag alone
  // gives the one common mark.
  const struct {
    int state, queue;
    bool job, useQueue;
    char16_t mark;
  } cases[] = {
      {1, 1, false, true, u'优'}, {1, 2, false, true, u' '}, {3, 1, true, true, u'优'},  {3, 3, false, true, u' '},
      {2, 3, true, true, u'点'},  {2, 2, true, true, u'排'},  {2, 3, false, true, u' '}, {6, 2, false, true, u'约'},
      {2, 2, true, false, u'上'}, {5, 2, true, false, u'上'}, {4, 2, false, false, u' '},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CellMark(c.state, c.queue, c.job, c.useQueue), c.mark) << c.state << "/" << c.queue << "/" << c.job;
  // Single characters serve up to 20; from 21 on plain digits are used. Zero gives an empty text,
  // so no "0" is drawn.
  EXPECT_EQ(TurnText(7), QStringLiteral("⑦"));
  EXPECT_EQ(TurnText(11), QStringLiteral("⑾"));
  EXPECT_EQ(TurnText(20), QStringLiteral("⒇"));
  EXPECT_EQ(TurnText(21), QStringLiteral("21"));
  EXPECT_EQ(TurnText(0), QString());
}

TEST(RotationPanelLayoutTest, MarkersFollowTheShopSwitches) {
  auto heads = HeadShips();
  // Read by position: state 2, queue 3, current and original 1, job 1, turns 7, awoke "12", no
  // checkout 1, schedule S1, a last time, watch 1.
  auto queue = Queue({{"W1", "H1", "女", 2, 3, 1, 1, 1, 7, "12", 1, "S1", "yes", 1},
                      {"W2", "H1", "男", 1, 2, 2, 2, 0, 0}});
  auto schedules = List("cdsSchedule", {QStringLiteral("F_ID"), QStringLiteral("F_NAME")},
                        {{QStringLiteral("S1"), QStringLiteral("早班次")}});
  auto stopped = List("cdsVConsumeStateStopClockOnly", {QStringLiteral("F_WORKERID")}, {{QStringLiteral("W1")}});
  auto noShift = List("cdsCurDayNOSchedule", {QStringLiteral("F_ARCHIVESID")}, {{QStringLiteral("W2")}});
  // Filled by position: queue, headships, technicians without a shift, stopped clocks, schedules.
  TPanelSources src{queue.get(), heads.get(), noShift.get(), stopped.get(), schedules.get()};

  TPanelLayout l;
  TPanelOptions o;
  o.PerRow = 4;
  // All the lists are supplied but the switches are still off. The awoke text, the no-checkout
  // flag and the watch flag show all the same, as they depend on no switch.
  l.Build(o, src);
  const TWorkerDrawMsg* m = l.DrawMsgAt(1, 2);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(l.Text(1, 2), QStringLiteral("1点"));
  EXPECT_EQ(m->Awoke, QStringLiteral("12"));
  EXPECT_EQ(m->IsNoCheckout, 1);
  EXPECT_EQ(m->IsTheWatch, 1);
  EXPECT_FALSE(m->HasTurns);
  EXPECT_EQ(m->ScheduleName, QString());
  EXPECT_EQ(m->LastDateTime, QString());
  EXPECT_EQ(m->IsStopClock, 0);
  EXPECT_TRUE(l.NoScheduleWorkers().isEmpty());

  o.IsGridShowTurns = o.IsGridShowSchedule = o.IsGridShowFlag = o.IsUseStopClock = o.IsAutoDisposeSchedule = true;
  o.WorkerQueueType = 1;
  l.Build(o, src);
  // Fetched again because the second Build works out the markers anew; the pointer from the first
  // must not be used after it.
  m = l.DrawMsgAt(1, 2);
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->HasTurns);
  EXPECT_EQ(m->TurnTimes, 7);
  // The schedule's three-character name is cut to two for the cell.
  EXPECT_EQ(m->ScheduleName, QStringLiteral("早班"));
  EXPECT_EQ(m->HeadShipFlag, QStringLiteral("★"));
  EXPECT_EQ(m->LastDateTime, QStringLiteral("09:05"));
  EXPECT_EQ(m->IsStopClock, 1);
  EXPECT_EQ(l.NoScheduleWorkers(), QSet<QString>{QStringLiteral("W2")});
  EXPECT_FALSE(l.DrawMsgAt(2, 2)->HasTurns);  // no turns: nothing to show
}

TEST(RotationPanelLayoutTest, CellColours) {
  // Abnormal wins over selected, a free technician without a shift also wins over selected, and
  // selected wins over the colour of the state. The background does not touch the weight: in these
  // cases the men are bold and the women are not, whatever the state.
  const struct {
    const char* name;
    int state;
    const char* sex;
    bool selected, noShiftFree, abnormal;
    quint32 colour;
    bool bold;
  } cases[] = {
      {"free woman", 1, "女", false, false, false, 0xBCFAFF, false},
      {"working man", 2, "男", false, false, false, 0x8AA332, true},
      {"waiting to add", 7, "女", false, false, false, 0x9AF7FF, false},
      {"selected", 2, "女", true, false, false, clGreen, false},
      {"no shift, free", 1, "女", true, true, false, clSilver, false},
      {"abnormal beats selected", 1, "男", true, false, true, clYellow, true},
  };
  for (const auto& c : cases) {
    const TCellLook l = WorkerCellLook(c.state, QString::fromUtf8(c.sex), c.selected, c.noShiftFree, c.abnormal);
    EXPECT_EQ(l.Background, c.colour) << c.name;
    EXPECT_EQ(l.Bold, c.bold) << c.name;
  }
  // Abnormal: plan above 0 and total above plan; a technician without a
  // shift stands out only while the switch is on.
  auto heads = HeadShips();
  auto queue = Queue({{"W1", "H1"}, {"W2", "H1"}, {"W3", "H1"}});
  // W1 with 4 of 3 planned is over; W2 with 3 of 3 is not, as reaching the plan is no excess; W3
  // has no plan, so its 2 do not count.
  auto abnormal = List("cdsAbnormalWorkerQueue", {QStringLiteral("F_WORKERID"), QStringLiteral("F_PLANCOUNT"), QStringLiteral("F_TOTALCOUNT")},
                       {{QStringLiteral("W1"), QStringLiteral("3"), QStringLiteral("4")},
                        {QStringLiteral("W2"), QStringLiteral("3"), QStringLiteral("3")},
                        {QStringLiteral("W3"), QStringLiteral("0"), QStringLiteral("2")}});
  TPanelLayout l;
  TPanelOptions o;
  TPanelSources src{queue.get(), heads.get()};
  // Set by name, because the lists that come between the headships and this one are not given
  // here.
  src.Abnormal = abnormal.get();
  l.Build(o, src);
  EXPECT_EQ(l.AbnormalWorkers(), QSet<QString>{QStringLiteral("W1")});
}

TEST(RotationPanelLayoutTest, LegendPlaces) {
  TLegendCounts c{QStringLiteral("5"), QStringLiteral("2"), QString(), QStringLiteral("1"), QStringLiteral("0"),
                  QStringLiteral("3"), QStringLiteral("4"), 0, QStringLiteral("钟数")};
  const auto lefts = [](const std::vector<TLegendItem>& items) {
    std::vector<int> v;
    for (const TLegendItem& i : items) v.push_back(i.Left);
    return v;
  };
  // Without reservations and near-end entries: two slots left out.
  std::vector<TLegendItem> items = LegendItems(c, true, false, true, false);
  // Entries stand 65 apart. The clock line starts at 611 with all seven, and each slot left out
  // pulls it 65 to the left: 611 - 2 * 65 = 481.
  EXPECT_EQ(lefts(items), (std::vector<int>{5, 70, 135, 200, 265, 481}));
  EXPECT_EQ(items[0].Text, QStringLiteral("待钟(5)"));
  // An empty count is written as 0.
  EXPECT_EQ(items[2].Text, QStringLiteral("挂牌(0)"));
  EXPECT_TRUE(items.back().Window);
  EXPECT_EQ(items.back().Text, QStringLiteral("钟数"));
  // All seven, with the no-shift entry.
  c.NoSchedule = 2;
  items = LegendItems(c, true, true, false, false);
  EXPECT_EQ(lefts(items), (std::vector<int>{5, 70, 135, 200, 265, 330, 395, 458, 611}));
  EXPECT_EQ(items[5].Text, QStringLiteral("预约(3)"));
  EXPECT_EQ(items[7].Text, QStringLiteral("无班次(2)"));
  EXPECT_EQ(items[7].Background, clSilver);
  // One left out; the filter board draws the clock line a pixel to the left.
  items = LegendItems(c, true, false, false, true);
  // The near-end entry keeps its place at 395 and the gap at 330 stays open. Only the clock line
  // moves: 611 - 65 - 1 = 545.
  EXPECT_EQ(lefts(items), (std::vector<int>{5, 70, 135, 200, 265, 395, 458, 545}));
  // Without the rotation queue: three entries.
  items = LegendItems(c, false, true, false, false);
  // The no-shift entry is missing here although its count is still 2.
  EXPECT_EQ(lefts(items), (std::vector<int>{5, 70, 135, 221}));
  EXPECT_EQ(items[1].Text, QStringLiteral("上钟(2)"));
}

TEST(RotationPanelLayoutTest, PerRowAndItsFallback) {
  // One column's width is held back besides the headship's: (1280 - 60) / 60 gives 20 whole
  // columns, less one is 19. Without a headship column it is 21 less one.
  EXPECT_EQ(PerRow(1280, 60, 60, 8), 19);
  EXPECT_EQ(PerRow(1280, 0, 60, 8), 20);
  EXPECT_EQ(PerRow(1280, 60, 0, 8), 8);     // no width: the fallback
  EXPECT_EQ(PerRow(300, 60, 400, 8), 8);    // no column fits
  // A fallback of 0 is raised to 1, so there is at least one technician column.
  EXPECT_EQ(PerRow(300, 60, 400, 0), 1);
}

TEST(RotationPanelSearchTest, KeysWithin300MillisecondsMakeOneNumber) {
  const struct {
    const char* name;
    std::vector<std::pair<char, quint32>> keys;  // key, tick
    std::vector<quint32> ticks;                  // timer ticks after the keys
    std::vector<const char*> found;
  } cases[] = {
      {"12 together", {{'1', 0}, {'2', 150}}, {200, 400, 600}, {"12"}},
      {"1, pause, 2", {{'1', 0}}, {200, 400}, {"1"}},
      {"letters too", {{'A', 0}, {'7', 100}}, {200, 401}, {"A7"}},
  };
  for (const auto& c : cases) {
    TWorkerSearch s;
    // Plays the part of the window's timer: Key returns true when the timer has to start, and a
    // finished number stops it, so later ticks are not passed on.
    bool running = false;
    for (const auto& [k, t] : c.keys)
      if (s.Key(QChar(char16_t(k)), t, running)) running = true;
    std::vector<QString> found;
    for (quint32 t : c.ticks)
      if (running)
        if (const auto n = s.Tick(t)) {
          found.push_back(*n);
          running = false;
        }
    std::vector<QString> expected;
    for (const char* f : c.found) expected.push_back(QString::fromLatin1(f));
    EXPECT_EQ(found, expected) << c.name;
  }
  // A key after the timer stopped starts a new number.
  TWorkerSearch s;
  EXPECT_TRUE(s.Key(u'1', 0, false));
  ASSERT_TRUE(s.Tick(400).has_value());
  // The first number was already handed out, so this key asks for the timer again and the result
  // is "2", not "12".
  EXPECT_TRUE(s.Key(u'2', 410, false));
  EXPECT_FALSE(s.Tick(600).has_value());
  // 301 ms after the key at 410; the tick at 600 was only 190 ms after it.
  EXPECT_EQ(s.Tick(711).value(), QStringLiteral("2"));
}

TEST(RotationPanelDragTest, PayloadRoundTrip) {
  TBoardWorkerDrag d;
  // By position: shown number, worker id, headship id.
  d.Worker = {QStringLiteral("07"), QStringLiteral("001-DA07"), QStringLiteral("D2")};
  d.IsWorkerNamed = true;
  // The data comes back as a bare pointer, and the test takes ownership of it.
  std::unique_ptr<QMimeData> data(NewWorkerDragData(d));
  const auto back = ReadWorkerDrag(data.get());
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->Worker.WorkerID, QStringLiteral("001-DA07"));
  EXPECT_EQ(back->Worker.HeadShipID, QStringLiteral("D2"));
  EXPECT_EQ(back->Worker.ShowWorkerID, QStringLiteral("07"));
  EXPECT_TRUE(back->IsWorkerNamed);
  // A worker id as plain text is not taken for a technician, so text dragged from elsewhere is
  // refused, and missing data gives an empty result as well.
  QMimeData other;
  other.setText(QStringLiteral("001-DA07"));
  EXPECT_FALSE(ReadWorkerDrag(&other).has_value());
  EXPECT_FALSE(ReadWorkerDrag(nullptr).has_value());
}

}  // namespace
}  // namespace RotationPanel
