// The prior queue without a window: which technician each waiting line is
// pre-arranged with and his remaining minutes, the lines a dispatch hands
// on, the pre-selection with the one-technician-per-room rule, and the
// typed walkthrough position.
#include <gtest/gtest.h>

#include <QDateTime>

#include "platform/client_data_set.h"
#include "platform/field.h"
#include "foundation/board_fields.h"
#include "roomboard/prior_queue.h"
#include "tests/support/table_fill.h"

using namespace BoardFields;

namespace {

// All times fall on this one day, so the difference between two of them is plain minutes: PqAt(10,
// 30) less PqAt(10, 5) is 25.
TDateTime PqAt(int h, int m) { return TDateTime::fromQDateTime(QDateTime(QDate(2026, 5, 1), QTime(h, m))); }

// A waiting or running line: room, what it asks for (or the technician's
// internal id), headship, item, walkthrough index, entered, started.
struct TLineRow {
  // Rows are written as positional braces, so the order of these fields is part of the tests:
  // {"101", "男", "H1", "G1", 1, 5} means walkthrough index 1 and entry at 10:05. A new field
  // belongs at the end, with a default.
  const char* Room;
  // Written to F_WORKERID as it stands. "男", "女" and "随意" ask for a man, a woman or anyone, while
  // an id such as "A4" makes the row that technician's own line, which the built queue does not
  // list.
  const char* Worker;
  const char* HeadShip = "H1";
  const char* Goods = "G1";
  int Walkthrough = 0;
  int EnteredMinute = 0;        // 10:mm
  // A non-empty text is also what marks the line as running: FillLines then sets a start time of
  // 10:00 as well.
  const char* CostTimes = "";   // a running line's remaining minutes text
};

// A queue row: internal id, number, sex, headship, state, position, overtime.
struct TQueueRow {
  const char* ID;
  const char* Show;
  const char* Sex;
  const char* HeadShip;
  // A text code, compared as text. In the fixture "1" is a free technician, "2" one on a job and
  // "5" one in overtime, who also has OverTime set to 1.
  const char* State;
  int Index;
  int OverTime = 0;
};

// Rebuilds the table from nothing, so one data set can serve many cases in a row. The field
// definitions have to be cleared while it is closed, or the second call would add each name again.
void FillLines(TClientDataSet& ds, const std::vector<TLineRow>& rows) {
  ds.Close();
  ds.FieldDefs().Clear();
  for (const char* f : {"F_ID", "F_CONSUMEWORKERID", "F_RECEIVEID", "F_ROOMID", "F_ROOMSHOWID", "F_WORKERID", "F_ShowWORKERID",
                        "F_HEADSHIPID", "F_GOODSID", "F_NAME", "F_WORKERCOSTTIMES"})
    ds.FieldDefs().Add(QLatin1String(f), ftString, 50);
  for (const char* f : {"F_WALKTHROUGHINDEX", "F_HEADSHIPLEVEL", "F_ISSTOPWALKTHROUGH"}) ds.FieldDefs().Add(QLatin1String(f), ftInteger);
  // F_ENDDATETIME, like F_ShowWORKERID, F_HEADSHIPLEVEL and F_ISSTOPWALKTHROUGH, is declared but
  // not filled by this helper, so it stays null in each row.
  for (const char* f : {"F_ENTERDATETIME", "F_STARTDATETIME", "F_ENDDATETIME"}) ds.FieldDefs().Add(QLatin1String(f), ftDateTime);
  ds.CreateDataSet();
  int n = 0;
  for (const TLineRow& r : rows) {
    ++n;
    ds.Append();
    Set(&ds, QStringLiteral("F_ID"), QStringLiteral("C%1").arg(n));
    Set(&ds, QStringLiteral("F_CONSUMEWORKERID"), QStringLiteral("W%1").arg(n));
    // The bill id is derived from the room, so two lines of room 101 share the bill "R-101". The
    // refusals in Excluded are keyed by this same text.
    Set(&ds, QStringLiteral("F_RECEIVEID"), QStringLiteral("R-") + QLatin1String(r.Room));
    Set(&ds, QStringLiteral("F_ROOMID"), QLatin1String(r.Room));
    Set(&ds, QStringLiteral("F_ROOMSHOWID"), QLatin1String(r.Room));
    // Decoded as UTF-8 because the sex words are Chinese; the room, headship and item ids are
    // plain ASCII, for which the Latin-1 view is enough.
    Set(&ds, QStringLiteral("F_WORKERID"), QString::fromUtf8(r.Worker));
    Set(&ds, QStringLiteral("F_HEADSHIPID"), QLatin1String(r.HeadShip));
    Set(&ds, QStringLiteral("F_GOODSID"), QLatin1String(r.Goods));
    Set(&ds, QStringLiteral("F_NAME"), QStringLiteral("足浴"));
    SetInt(&ds, QStringLiteral("F_WALKTHROUGHINDEX"), r.Walkthrough);
    ds.FieldByName(QStringLiteral("F_ENTERDATETIME"))->SetAsDateTime(PqAt(10, r.EnteredMinute));
    if (*r.CostTimes) {
      Set(&ds, QStringLiteral("F_WORKERCOSTTIMES"), QString::fromUtf8(r.CostTimes));
      ds.FieldByName(QStringLiteral("F_STARTDATETIME"))->SetAsDateTime(PqAt(10, 0));
    }
    ds.Post();
  }
  // After the appends the cursor stands on the last row, so it is moved back for a reader that
  // starts at the current one.
  ds.First();
}

void FillQueue(TClientDataSet& ds, const std::vector<TQueueRow>& rows) {
  ds.Close();
  ds.FieldDefs().Clear();
  for (const char* f : {"F_WORKERID", "F_SHOWWORKERID", "F_SEX", "F_HEADSHIPID", "F_WORKERSTATE"})
    ds.FieldDefs().Add(QLatin1String(f), ftString, 20);
  for (const char* f : {"F_CURRENTINDEX", "F_ISOVERTIME"}) ds.FieldDefs().Add(QLatin1String(f), ftInteger);
  ds.CreateDataSet();
  for (const TQueueRow& r : rows) {
    ds.Append();
    Set(&ds, QStringLiteral("F_WORKERID"), QLatin1String(r.ID));
    Set(&ds, QStringLiteral("F_SHOWWORKERID"), QLatin1String(r.Show));
    Set(&ds, QStringLiteral("F_SEX"), QString::fromUtf8(r.Sex));
    Set(&ds, QStringLiteral("F_HEADSHIPID"), QLatin1String(r.HeadShip));
    Set(&ds, QStringLiteral("F_WORKERSTATE"), QLatin1String(r.State));
    SetInt(&ds, QStringLiteral("F_CURRENTINDEX"), r.Index);
    SetInt(&ds, QStringLiteral("F_ISOVERTIME"), r.OverTime);
    ds.Post();
  }
  ds.First();
}

// What each row of the built queue shows: room, asked, pre-arranged
// technician and his remaining minutes ("-" when none), sequence.
QStringList Rows(TClientDataSet& prior) {
  QStringList out;
  EachRow(&prior, [&] {
    // This field holds the number the shop shows ("03"), not the internal id ("A3"). When it is
    // empty no technician was found, and both he and his minutes are printed as "-".
    const QString worker = Text(&prior, QStringLiteral("F_PRIORWORKERID"));
    out << QStringLiteral("%1 %2 %3 %4 #%5")
               .arg(Text(&prior, QStringLiteral("F_ROOMSHOWID")), Text(&prior, QStringLiteral("F_WORKERID")),
                    worker.isEmpty() ? QStringLiteral("-") : worker,
                    worker.isEmpty() ? QStringLiteral("-") : QString::number(Number(&prior, QStringLiteral("F_PRIORCOSTTIME"))))
               .arg(Int(&prior, QStringLiteral("F_SEQUENCEINDEX")));
  });
  return out;
}

class PriorQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The trait is a bit mask. G2 asks for bit 2, which A2 (3, that is 1 + 2) and A4 (2) have and
    // the three men (0) lack; G1 asks for nothing, so anyone fits.
    FillTable(&FGoods, {{"F_ID", ftString}, {"F_HEADSHIPTRAIT", ftInteger}}, {{"G1", 0}, {"G2", 2}});
    FillTable(&FWorkers, {{"F_ARCHIVESID", ftString}, {"F_ID", ftString}, {"F_HEADSHIPTRAIT", ftInteger}},
              {{"A1", "01", 0}, {"A2", "02", 3}, {"A3", "03", 0}, {"A4", "04", 2}, {"A5", "05", 0}});
    // Only H1 and H2 exist here, which makes a line of H9 one of an unknown headship. No
    // technician in the queue has H2, so a line of H2 is kept but finds nobody.
    FillTable(&FHeadShips, {{"F_ID", ftString}, {"F_NAME", ftString}}, {{"H1", "技师"}, {"H2", "保健"}});
    FillTable(&FDestine, {{"F_WORKERID", ftString}}, {});
    // A1 and A3 are free men and A2 a free woman; A4 a woman on a job with
    // 12.5 minutes left; A5 a man in overtime.
    FillQueue(FQueue, {{"A1", "01", "男", "H1", "1", 3},
                       {"A2", "02", "女", "H1", "1", 2},
                       {"A3", "03", "男", "H1", "1", 1},
                       {"A4", "04", "女", "H1", "2", 4},
                       {"A5", "05", "男", "H1", "5", 5, 1}});
  }
  // Fills the lines, runs the real build over the fixture tables and returns the printable rows.
  // FPrior keeps the built table, so a test can go on to read other fields or pass it to the
  // dispatch functions.
  QStringList Build(std::vector<TLineRow> lines, bool filterBoard = false, bool overTimeRule = false) {
    FillLines(FLines, lines);
    PriorQueue::TBuildSources s;
    s.Lines = &FLines;
    s.Queue = &FQueue;
    s.DayDestine = &FDestine;
    s.Goods = &FGoods;
    s.Workers = &FWorkers;
    s.HeadShips = &FHeadShips;
    s.FilterBoard = filterBoard;
    s.StopAutoByOverTime = overTimeRule;
    s.Now = PqAt(10, 30);
    // A refusal belongs to one bill and one technician: "R-101/A1" keeps A1 away from room 101
    // only. The lambda reads Excluded when asked, so a test fills the list before it calls Build.
    s.IsExcluded = [this](const QString& receive, const QString& worker) { return Excluded.contains(receive + u'/' + worker); };
    PriorQueue::Build(s, FPrior);
    return Rows(FPrior);
  }
  TClientDataSet FLines, FQueue, FGoods, FWorkers, FHeadShips, FDestine, FPrior;
  QStringList Excluded;
};

TEST_F(PriorQueueTest, EachWaitingLineGetsTheNextTechnicianByRemainingTimeThenPosition) {
  // The running line of A4 gives her 12.5 minutes left.
  const TLineRow running{"301", "A4", "H1", "G1", 0, 0, "12.5"};
  struct Case {
    const char* name;
    std::vector<TLineRow> lines;
    QStringList expected;
    // The plain board without the overtime rule is the default; only two cases set these flags.
    // With the same three men's lines, (false, true) leaves the third line without anyone, and
    // (true, true) still gives it technician 05.
    bool filterBoard = false, overTimeRule = false;
  } cases[] = {
      {"a man: the free man of the smallest position",
       {running, {"101", "男", "H1", "G1", 1}},
       {"101 男 03 0 #1"}},
      {"anyone: both sexes, by position",
       {running, {"101", "随意", "H1", "G1", 1}, {"102", "随意", "H1", "G1", 2}},
       {"101 随意 03 0 #1", "102 随意 02 0 #2"}},
      {"two women: the free one, then the one on a job with her remaining minutes",
       {running, {"101", "女", "H1", "G1", 1}, {"102", "女", "H1", "G1", 2}},
       {"101 女 02 0 #1", "102 女 04 12.5 #2"}},
      {"walkthrough order, not entry order; a third man gets the overtime one",
       {{"103", "男", "H1", "G1", 3}, {"101", "男", "H1", "G1", 1}, {"102", "男", "H1", "G1", 2}},
       {"101 男 03 0 #1", "102 男 01 0 #2", "103 男 05 0 #3"}},
      {"the plain board's overtime rule leaves out state 5 and overtime",
       {{"101", "男", "H1", "G1", 1}, {"102", "男", "H1", "G1", 2}, {"103", "男", "H1", "G1", 3}},
       {"101 男 03 0 #1", "102 男 01 0 #2", "103 男 - - #3"}, false, true},
      {"the filter board keeps overtime technicians with the rule on",
       {{"101", "男", "H1", "G1", 1}, {"102", "男", "H1", "G1", 2}, {"103", "男", "H1", "G1", 3}},
       {"101 男 03 0 #1", "102 男 01 0 #2", "103 男 05 0 #3"}, true, true},
      {"an item requiring trait 2: only technicians with the bit",
       {running, {"101", "女", "H1", "G2", 1}, {"102", "女", "H1", "G2", 2}},
       {"101 女 02 0 #1", "102 女 04 12.5 #2"}},
      {"an item not in the goods list has trait 0 whatever came before",
       {{"101", "男", "H1", "G2", 1}, {"102", "男", "H1", "G9", 2}},
       {"101 男 - - #1", "102 男 03 0 #2"}},
      {"another headship's line finds no one",
       {{"101", "男", "H2", "G1", 1}},
       {"101 男 - - #1"}},
      {"a line of an unknown headship is dropped",
       {{"101", "男", "H9", "G1", 1}, {"102", "男", "H1", "G1", 2}},
       {"102 男 03 0 #2"}},
      {"technicians' own lines are not waiting lines",
       {running},
       {}},
  };
  // The technicians' queue is filled once in SetUp and shared by all cases. Several cases expect
  // 03 first again, so they also rely on a build leaving no trace of its picks in that queue.
  for (const Case& c : cases) EXPECT_EQ(Build(c.lines, c.filterBoard, c.overTimeRule), c.expected) << c.name;
}

TEST_F(PriorQueueTest, ReservationsAndTheBillsRefusalsPassATechnicianOver) {
  FillTable(&FDestine, {{"F_WORKERID", ftString}}, {{"A3"}});
  // A3 is reserved and so out for both rooms. Room 101 also refuses A1, which leaves the overtime
  // man 05; room 102 has no refusal and takes A1, shown as 01.
  Excluded << QStringLiteral("R-101/A1");
  EXPECT_EQ(Build({{"101", "男", "H1", "G1", 1}, {"102", "男", "H1", "G1", 2}}),
            (QStringList{"101 男 05 0 #1", "102 男 01 0 #2"}));
}

TEST_F(PriorQueueTest, WaitingMinutesCountFromEntry) {
  // Entered at 10:05 and built with the clock at 10:30, hence 25 minutes.
  Build({{"101", "男", "H1", "G1", 1, 5}});
  ASSERT_EQ(FPrior.RecordCount(), 1);
  EXPECT_EQ(Int(&FPrior, QStringLiteral("F_WAITINGMINITES")), 25);
  EXPECT_EQ(Text(&FPrior, QStringLiteral("f_headshipname")), QStringLiteral("技师"));
}

TEST_F(PriorQueueTest, ADispatchTakesAtMostTenLinesOfItsKindInOrder) {
  std::vector<TLineRow> lines;
  // The lines go in backwards, 12 first, so a right order can't come from the insertion. Odd
  // indexes are in room 101 and even ones in 102. Index 12 entered at 10:18 and index 1 at 10:29,
  // so entry order is the reverse of walkthrough order.
  for (int i = 12; i >= 1; --i) lines.push_back({i % 2 ? "101" : "102", "随意", "H1", "G1", i, 30 - i});
  Build(lines);
  ASSERT_EQ(FPrior.RecordCount(), 12);
  TClientDataSet out;
  const auto order = [&](TClientDataSet& ds) {
    QStringList o;
    EachRow(&ds, [&] { o << QString::number(Int(&ds, QStringLiteral("F_WALKTHROUGHINDEX"))); });
    return o.join(u',');
  };
  PriorQueue::CollectDispatchLines(FPrior, 1, QString(), true, out);
  EXPECT_EQ(order(out), QStringLiteral("1,2,3,4,5,6,7,8,9,10"));
  EXPECT_EQ(Text(&out, QStringLiteral("F_SEX")), QStringLiteral("随意"));
  // By entry time the last entered come last.
  PriorQueue::CollectDispatchLines(FPrior, 1, QString(), false, out);
  EXPECT_EQ(order(out), QStringLiteral("10,9,8,7,6,5,4,3,2,1"));
  // The type decides what the text is matched with: 1 takes all lines, 3 a room, 2 a headship name
  // and 0 a single line by its id. Room 102 has six lines, below the limit of ten.
  PriorQueue::CollectDispatchLines(FPrior, 3, QStringLiteral("102"), true, out);
  EXPECT_EQ(order(out), QStringLiteral("2,4,6,8,10,12"));
  PriorQueue::CollectDispatchLines(FPrior, 2, QStringLiteral("技师"), true, out);
  EXPECT_EQ(out.RecordCount(), 10);
  FPrior.Locate(QStringLiteral("F_WALKTHROUGHINDEX"), Variant(7));
  PriorQueue::CollectDispatchLines(FPrior, 0, Text(&FPrior, QStringLiteral("F_ID")), true, out);
  EXPECT_EQ(order(out), QStringLiteral("7"));
  EXPECT_EQ(PriorQueue::DispatchTypeCaption(2), QStringLiteral("按职务派工"));
}

TEST_F(PriorQueueTest, PrePickGivesEachLineItsOwnTechnicianUnlessOneServesTheRoom) {
  // Both runs start from freshly filled lines because Run writes its picks into the collected
  // rows. The build gets no technicians, goods or queue here; the picks come from the sources
  // handed to TPrePick.
  const auto pick = [&](bool singleRule) {
    FillLines(FLines, {{"101", "男", "H1", "G1", 1}, {"101", "男", "H1", "G1", 2}, {"102", "女", "H1", "G2", 3}});
    FPrior.Close();
    PriorQueue::TBuildSources b;
    b.Lines = &FLines;
    b.HeadShips = &FHeadShips;
    b.Now = PqAt(10, 30);
    PriorQueue::Build(b, FPrior);
    TClientDataSet lines, select;
    PriorQueue::CollectDispatchLines(FPrior, 1, QString(), true, lines);
    PriorQueue::TPickSources s;
    s.Queue = &FQueue;
    s.Workers = &FWorkers;
    s.Goods = &FGoods;
    s.IsRoomSingleHeadShip = singleRule;
    s.RoomSingleHeadShip = QStringLiteral("H1");
    // The "#" shows in the result that the picked id went through this callback before it was
    // written to the line.
    s.ShowID = [](const QString& id) { return QStringLiteral("#") + id; };
    // Nobody of the headship is in the room yet, so when the rule is on, the repeated technician
    // can only come from the first pick of the same run.
    s.RoomHasHeadShipWorker = [](const QString&, const QString&, const QString&, PriorQueue::TPickSources::TRoomRule&) {
      return false;
    };
    PriorQueue::TPrePick(s).Run(lines, select);
    QStringList picked;
    EachRow(&lines, [&] { picked << Text(&lines, QStringLiteral("F_WORKERID")); });
    // One selection row per line, also when the same technician serves two lines.
    EXPECT_EQ(select.RecordCount(), 3);
    EXPECT_EQ(Text(&select, QStringLiteral("F_ISAUTO")), QStringLiteral("1"));
    return picked;
  };
  // Free technicians by state, then position: A3 (1), A2 (2), A1 (3); the
  // woman's item needs trait 2, which A2 has.
  EXPECT_EQ(pick(false), (QStringList{"#A3", "#A1", "#A2"}));
  // The second line of room 101 repeats A3 instead of going on to A1. Room 102 is another room and
  // still gets a technician of its own.
  EXPECT_EQ(pick(true), (QStringList{"#A3", "#A3", "#A2"}));
}

TEST_F(PriorQueueTest, ATypedPositionMustLieWithinTheRows) {
  struct Case {
    const char* typed;
    bool ok;
    int position;
  } cases[] = {{"0", false, 0}, {"abc", false, 0}, {"4", false, 0}, {"", false, 0}, {"-1", false, 0}, {"3", true, 3}, {" 1 ", true, 1}};
  // With three rows only 1 to 3 are valid. Spaces around the number are accepted, and the refused
  // inputs share one message. The position is checked only after success, so nothing is promised
  // about it after a refusal.
  for (const Case& c : cases) {
    int position = 0;
    QString error;
    EXPECT_EQ(PriorQueue::TypedPosition(QString::fromUtf8(c.typed), 3, position, error), c.ok) << c.typed;
    if (c.ok)
      EXPECT_EQ(position, c.position) << c.typed;
    else
      EXPECT_EQ(error, QStringLiteral("顺序索引有误！")) << c.typed;
  }
}

}  // namespace
