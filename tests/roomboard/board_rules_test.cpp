// The board's rules that need no server: the remaining-minutes texts, the
// consumption marks, tile states, filter texts, the business day and the
// refresh gate.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/client_data_set.h"
#include "platform/ini_file.h"
#include "foundation/board_fields.h"
#include "roomboard/room_board_data.h"
#include "roomboard/consume_state.h"
#include "roomboard/room_board_filter.h"
#include "roomboard/room_board_form.h"
#include "roomboard/room_board_refresh.h"
#include "roomboard/room_tile.h"

namespace {

// Feeds fixed inputs to the board's rule functions and compares the texts, states, colours and
// decisions that come back, with no server behind them. At gives moments on one fixed day, which
// the time rules take as an argument, so those results do not move with the clock. Where a rule
// reads a dataset, the test builds a small TClientDataSet in memory with the columns it needs.
// Most tests are tables of cases run through one loop; the marks, tab settings and refresh gate
// tests instead depend on the order of their calls, as each step starts from what the last one
// left.
TDateTime At(int h, int m) { return TDateTime::EncodeDateTime(2026, 3, 10, h, m, 0); }

struct TTimesCase {
  const char* name;
  double amount;
  int unit, delay;
  int startAgo;  // minutes before now; negative: ahead
  // Any value from 0 up sets an end, so 0 would mean a line that ended as it began; -1 leaves the
  // end unset.
  int endAfterStart;  // -1 running
  // The mark 催 appears once the remaining minutes are down to this value: 35 left is unmarked at
  // 30 and marked at 35, and -3 left is marked at -3.
  int awoke;
  bool stopClock;
  // Leading blanks are part of the expected text: one before 35, two before 7.5, three before -3
  // and none before 4000.
  const char16_t* cost;
};

TEST(ConsumeTimesTest, RemainingAndWaitingTexts) {
  // The remaining time is amount times unit plus delay, less the minutes since the start: 2 * 45 +
  // 5 - 60 = 35, and 1 * 30 - 33 = -3 when over. A start 15 minutes ahead adds them, 30 + 15 = 45.
  // An ended line counts to its end and not to now: 60 - 50 = 10, whatever the 80 minutes since
  // its start. The two 4000-minute cases differ just in stopClock, which alone turns the number
  // into 正在停钟.
  const TTimesCase cases[] = {
      {"two units, delay, no chase", 2, 45, 5, 60, -1, 30, false, u" 35"},
      {"chased at the awoke time", 2, 45, 5, 60, -1, 35, false, u" 35催"},
      {"over its time", 1, 30, 0, 33, -1, -3, false, u"   -3催"},
      {"ended", 1, 60, 0, 80, 50, 0, false, u"完成 10"},
      {"starts ahead", 1, 30, 0, -15, -1, 10, false, u" 45"},
      {"fraction", 0.5, 15, 0, 0, -1, 0, false, u"  7.5"},
      {"stopped clock", 1, 4000, 0, 0, -1, 0, true, u"正在停钟"},
      {"large without stop clock", 1, 4000, 0, 0, -1, 0, false, u"4000"},
  };
  const TDateTime now = At(12, 0);
  for (const TTimesCase& c : cases) {
    TConsumeLineTimes l;
    // Both fields get the same unit, so these cases do not show which of the two a result comes
    // from.
    l.StartTimes = c.unit;
    l.UnitMinutes = c.unit;
    l.Amount = c.amount;
    l.Delay = c.delay;
    // The sign is turned round: 60 ago gives 11:00, while -15 gives 12:15.
    l.Start = now.IncMinute(-c.startAgo);
    // The end counts from the line's start, not from now, so Start must be set first: 80 ago is
    // 10:40, and 50 minutes later is 11:30.
    if (c.endAfterStart >= 0) l.End = l.Start->IncMinute(c.endAfterStart);
    const TConsumeTimesResult r = CalcConsumeTimes(l, now, c.awoke, c.stopClock);
    EXPECT_EQ(r.CostTimes, QString::fromUtf16(c.cost)) << c.name;
    // The two texts agree for lines that have a start; they can differ while a line waits, as the
    // waiting case further down shows.
    EXPECT_EQ(r.WorkerCostTimes, r.CostTimes) << c.name;
  }
}

TEST(ConsumeTimesTest, ShortNumbersDropTrailingZeros) {
  // The cases fix rounding to four decimals, so 3.14159 gives 3.1416 and 0.00004 gives 0. Zeros
  // are dropped after the decimal point only: 100 keeps both of its own.
  const struct {
    double value;
    const char* text;
  } cases[] = {{12.5, "12.5"}, {12, "12"},      {100, "100"},       {0.00004, "0"},
               {-0.5, "-0.5"}, {3.14159, "3.1416"}, {1000.1, "1000.1"}, {0.25, "0.25"}};
  for (const auto& c : cases) EXPECT_EQ(ShortNumberText(c.value), QString::fromLatin1(c.text)) << c.value;
}

TEST(ConsumeTimesTest, UntimedAndNotStartedLines) {
  const TDateTime now = At(12, 0);
  // No unit is set, so there is nothing to count down and both texts are 无, even though the line
  // started five minutes ago.
  TConsumeLineTimes untimed;
  untimed.Start = now.IncMinute(-5);
  const TConsumeTimesResult u = CalcConsumeTimes(untimed, now, 0, false);
  EXPECT_EQ(u.CostTimes, QStringLiteral("无"));
  EXPECT_EQ(u.WorkerCostTimes, QStringLiteral("无"));

  // With no start the texts count up instead of down: 12 minutes since Enter for one and 4 since
  // WorkerEnter for the other. The 60 minutes of StartTimes do not enter into either.
  TConsumeLineTimes waiting;
  waiting.StartTimes = 60;
  waiting.Enter = now.IncMinute(-12);
  waiting.WorkerEnter = now.IncMinute(-4);
  const TConsumeTimesResult w = CalcConsumeTimes(waiting, now, 0, false);
  EXPECT_EQ(w.CostTimes, QStringLiteral("12"));
  EXPECT_EQ(w.WorkerCostTimes, QStringLiteral("4"));
  EXPECT_TRUE(w.HasWaiting);
}

TEST(ConsumeTimesTest, TileTexts) {
  // The marks @ and + and the empty entry between the two commas disappear, leaving the bare
  // numbers.
  EXPECT_EQ(CleanWaitNamedID(QStringLiteral("@12,,+15")), QStringLiteral("12,15"));
  EXPECT_EQ(ElapsedDaysHoursText(59), QStringLiteral("00:59"));
  EXPECT_EQ(ElapsedDaysHoursText(1440), QStringLiteral("1天00:00"));
  // 1565 minutes are one day of 1440 plus 125, which is 2 hours and 5 minutes. The day part first
  // shows at exactly 1440; 59 has none.
  EXPECT_EQ(ElapsedDaysHoursText(1565), QStringLiteral("1天02:05"));
}

// Lines of one hand tag: a technician wanted by sex, and a running line.
void FillMarksFixture(TClientDataSet& cons, TClientDataSet& hand, TDateTime now) {
  // The two cost-time columns are strings because the marks write padded texts into them, such as
  // " 25".
  for (const char* f : {"F_ID", "F_GOODSID", "F_WORKERID", "F_HEADSHIPID", "F_HandBrandID", "F_CONSUMEWORKERID",
                        "F_PRIORCHECKOUTID", "F_CostTimes", "F_WORKERCOSTTIMES", "F_ISNAMED"})
    cons.FieldDefs().Add(QString::fromLatin1(f), ftString, 40);
  cons.FieldDefs().Add(QStringLiteral("F_StartTimes"), ftInteger);
  cons.FieldDefs().Add(QStringLiteral("F_AMOUNT"), ftFloat);
  cons.FieldDefs().Add(QStringLiteral("F_STARTDATETIME"), ftDateTime);
  cons.FieldDefs().Add(QStringLiteral("F_ENTERDATETIME"), ftDateTime);
  cons.FieldDefs().Add(QStringLiteral("F_WORKERENTERDATETIME"), ftDateTime);
  cons.CreateDataSet();
  // With logging off the rows go in as plain data and leave no entries in the change log.
  cons.LogChanges = false;
  // A line without a start keeps F_STARTDATETIME null, which is what makes it a waiting one. The
  // worker column takes either a technician's id or, for a request by sex, a text such as 男.
  auto line = [&](const char* id, const QString& worker, std::optional<TDateTime> start) {
    cons.Append();
    cons.FieldByName(QStringLiteral("F_ID"))->SetAsString(QString::fromLatin1(id));
    cons.FieldByName(QStringLiteral("F_GOODSID"))->SetAsString(QStringLiteral("G1"));
    cons.FieldByName(QStringLiteral("F_WORKERID"))->SetAsString(worker);
    cons.FieldByName(QStringLiteral("F_HandBrandID"))->SetAsString(QStringLiteral("H1"));
    cons.FieldByName(QStringLiteral("F_CONSUMEWORKERID"))->SetAsString(QStringLiteral("W") + QString::fromLatin1(id));
    cons.FieldByName(QStringLiteral("F_PRIORCHECKOUTID"))->SetAsString(QStringLiteral("P1"));
    // With an amount of 1 and no delay column the line lasts 40 minutes, the figure the expected
    // 25 is worked out from.
    cons.FieldByName(QStringLiteral("F_StartTimes"))->SetAsInteger(40);
    cons.FieldByName(QStringLiteral("F_AMOUNT"))->SetAsFloat(1);
    if (start) cons.FieldByName(QStringLiteral("F_STARTDATETIME"))->SetAsDateTime(*start);
    cons.FieldByName(QStringLiteral("F_ENTERDATETIME"))->SetAsDateTime(now.IncMinute(-10));
    cons.Post();
  };
  line("1", QStringLiteral("男"), std::nullopt);
  line("2", QStringLiteral("A01"), now.IncMinute(-15));
  for (const char* f : {"F_ID", "F_VANCACYIDS", "F_WAITNAMEDID", "F_ISPRIORCHECKOUT", "F_Awoke", "F_NODOTIME", "F_VANCACY"})
    hand.FieldDefs().Add(QString::fromLatin1(f), ftString, 40);
  hand.CreateDataSet();
  hand.LogChanges = false;
  // One value fills the first column, F_ID, with the H1 that both lines carry in F_HandBrandID;
  // the mark columns stay null for the rule to fill.
  hand.AppendRecord({Variant(QStringLiteral("H1"))});
}

TEST(ConsumeMarksTest, HandTagMarksDoNotGrowWhenLoadedTwice) {
  const TDateTime now = At(12, 0);
  TClientDataSet cons, hand;
  FillMarksFixture(cons, hand, now);
  TConsumeMarkOptions o;
  o.Now = now;
  o.ListsHandBrands = true;
  ApplyConsumeMarks(&cons, nullptr, &hand, o);
  // The second call repeats the first on rows that already carry marks. A rule that added to what
  // it found would give a count of 2 and the ids ,W1,W1; the expected values are those of a single
  // pass.
  ApplyConsumeMarks(&cons, nullptr, &hand, o);
  hand.First();
  EXPECT_EQ(hand.FieldByName(QStringLiteral("F_VANCACY"))->AsString(), QStringLiteral("1"));
  EXPECT_EQ(hand.FieldByName(QStringLiteral("F_VANCACYIDS"))->AsString(), QStringLiteral(",W1"));
  EXPECT_EQ(hand.FieldByName(QStringLiteral("F_ISPRIORCHECKOUT"))->AsString(), QStringLiteral("1"));
  EXPECT_EQ(hand.FieldByName(QStringLiteral("F_Awoke"))->AsString(), QStringLiteral("25"));  // 40 - 15
  cons.First();
  // The waiting line entered ten minutes ago and shows a plain 10, while the running one shows its
  // remaining 25 with the padding blank.
  EXPECT_EQ(cons.FieldByName(QStringLiteral("F_CostTimes"))->AsString(), QStringLiteral("10"));
  cons.Next();
  EXPECT_EQ(cons.FieldByName(QStringLiteral("F_CostTimes"))->AsString(), QStringLiteral(" 25"));
}

// ---- tiles ----------------------------------------------------------

struct TTileCase {
  const char* name;
  bool filterBoard;
  // Counts and flags are texts here, as the row passed to BuildTileFace holds them.
  const char16_t *state, *checkIn, *noDo, *over, *prior, *statePlus, *destine;
  bool selected;
  // The tile's state and the line printed on it are separate results, and they part in several
  // cases: a pre-checked-out room keeps the state 使用中 while its line reads 预结账.
  const char16_t* tileState;
  const char16_t* stateLine;
  QColor color;
};

TEST(RoomTileTest, StatesLinesAndColours) {
  // The expected colours are read from the same settings object that is passed to the rule, so a
  // changed default does not break the cases. The reserved room's colour is the exception and is
  // written out.
  const TTileSettings st;
  // A room 使用中 with no lines becomes 未点单, and one with 2 of 2 lines over becomes 已完成. With 1 of 2
  // over and 已完成 stored, the state stays but the line depends on the board: 使用中 on the plain one,
  // 已完成 on the filter board. An extra state wins over the pre-checkout in both line and colour,
  // and a reservation's colour wins over the selection's.
  const TTileCase cases[] = {
      {"in use without lines", false, u"使用中", u"0", u"0", u"0", u"0", u"", u"", false, u"未点单", u"未点单", st.RoomDoColor},
      {"all lines ended", false, u"使用中", u"2", u"0", u"2", u"0", u"", u"", false, u"已完成", u"已完成", st.RoomFinishColor},
      {"stored finished, one line left, plain", false, u"已完成", u"2", u"0", u"1", u"0", u"", u"", false, u"已完成",
       u"使用中", st.RoomFinishColor},
      {"stored finished, filter board", true, u"已完成", u"2", u"0", u"1", u"0", u"", u"", false, u"已完成", u"已完成",
       st.RoomFinishColor},
      {"pre-checked-out", false, u"使用中", u"1", u"0", u"0", u"1", u"", u"", false, u"使用中", u"预结账", st.RoomCheckInColor},
      {"extra state over prior", false, u"使用中", u"1", u"0", u"0", u"1", u"维修", u"", false, u"使用中", u"维修",
       st.RoomStatePlusColor},
      {"checked out", false, u"已结账", u"0", u"0", u"0", u"0", u"", u"", false, u"已结账", u"已结账", st.RoomCheckoutColor},
      {"reserved free room even when selected", false, u"空闲", u"0", u"0", u"0", u"0", u"", u"14:30", true, u"空闲", u"空闲",
       QColor(154, 255, 154)},
      {"selected", false, u"空闲", u"0", u"0", u"0", u"0", u"", u"", true, u"空闲", u"空闲", st.RoomSelectColor},
  };
  for (const TTileCase& c : cases) {
    TTileRow r;
    r.ShowID = QStringLiteral("101");
    r.State = QString::fromUtf16(c.state);
    r.CheckIn = QString::fromUtf16(c.checkIn);
    r.NoDoAmount = QString::fromUtf16(c.noDo);
    r.OverAmount = QString::fromUtf16(c.over);
    r.IsPriorCheckout = QString::fromUtf16(c.prior);
    r.StatePlus = QString::fromUtf16(c.statePlus);
    r.DestineInfo = QString::fromUtf16(c.destine);
    TTileContext ctx;
    ctx.FilterBoard = c.filterBoard;
    ctx.Selected = c.selected;
    const TTileFace f = BuildTileFace(TTileKind::Room, r, st, ctx);
    EXPECT_EQ(f.State, QString::fromUtf16(c.tileState)) << c.name;
    EXPECT_EQ(f.StateLine, QString::fromUtf16(c.stateLine)) << c.name;
    EXPECT_EQ(f.Background, c.color) << c.name;
  }
}

TEST(RoomTileTest, CountersAndMarks) {
  TTileSettings st;
  st.ShowVacancy = true;
  st.ShowPrepayState = true;
  const TDateTime now = At(12, 0);
  TTileContext ctx;
  ctx.Now = now;
  // The counters are as old as the snapshot, so the three minutes since then are applied when the
  // tile is built: off a countdown, 40 - 3 = 37, and onto a waiting time, 12 + 3 = 15.
  ctx.SnapshotTime = now.IncMinute(-3);

  TTileRow running;
  running.State = QStringLiteral("使用中");
  running.CheckIn = QStringLiteral("1");
  running.WorkerStr = QStringLiteral("01");
  running.RoomAwokeTime = QStringLiteral("40");
  running.PrepayState = QStringLiteral("3");
  running.Vacancy = QStringLiteral("缺1");
  TTileFace f = BuildTileFace(TTileKind::Room, running, st, ctx);
  EXPECT_EQ(f.Counter, QStringLiteral("37"));  // minus the minutes since the snapshot
  // The picture number is one less than the stored state, 3 giving 2.
  EXPECT_EQ(f.PrepayPicture, 2);
  EXPECT_EQ(f.Vacancy, QStringLiteral("缺1"));
  running.WorkerStr = QStringLiteral("@01");  // a technician not started: as stored
  EXPECT_EQ(BuildTileFace(TTileKind::Room, running, st, ctx).Counter, QStringLiteral("40"));

  TTileRow waiting;
  waiting.State = QStringLiteral("使用中");
  waiting.CheckIn = QStringLiteral("0");
  waiting.NoDoTime = QStringLiteral("12");
  // A checked-in count of 0 makes the tile show the waiting time, which grows with the snapshot's
  // age: 12 + 3 = 15.
  EXPECT_EQ(BuildTileFace(TTileKind::Room, waiting, st, ctx).Counter, QStringLiteral("15"));

  TTileRow tag;
  tag.State = QStringLiteral("占用");
  tag.CheckIn = QStringLiteral("1");
  tag.Vacancy = QStringLiteral("2");
  tag.TeaBillStr = QStringLiteral("9");
  tag.Awoke = QStringLiteral("25");
  // The context is reused and changed as the test goes on, so the lock and the snapshot time still
  // hold for the tiles built below.
  ctx.Locked = true;
  f = BuildTileFace(TTileKind::HandBrand, tag, st, ctx);
  // The hand tag stores a bare number and the tile puts 缺 before it, whereas the room's text above
  // already had it.
  EXPECT_EQ(f.Vacancy, QStringLiteral("缺2"));
  EXPECT_EQ(f.Extra, QStringLiteral("(送:9)"));
  // Unlike the room's countdown, the hand tag's 25 is shown as stored although the snapshot is
  // three minutes old.
  EXPECT_EQ(f.Counter, QStringLiteral("25"));
  EXPECT_EQ(f.Lock, QStringLiteral("锁"));
  // With this switch the elapsed text takes the counter's place, and the counter moves to its left
  // position.
  ctx.UseReceiveTime = true;
  ctx.ElapsedText = QStringLiteral("00:59");
  f = BuildTileFace(TTileKind::HandBrand, tag, st, ctx);
  EXPECT_EQ(f.Counter, QStringLiteral("00:59"));
  EXPECT_TRUE(f.CounterAtLeft5);
}

// ---- filters --------------------------------------------------------

TEST(BoardFilterTest, PlainBoardTexts) {
  // With nothing chosen the text is a condition that is true for every row, not an empty string.
  EXPECT_EQ(PlainRoomFilterText({}, {}, {}), QStringLiteral("1=1"));
  EXPECT_EQ(PlainRoomFilterText({QStringLiteral("1"), QStringLiteral("2")}, {}, {QStringLiteral("空闲")}),
            QStringLiteral("F_FLOORAUTOID in ('1','2') and F_State in ('空闲')"));
  // A quote inside an id is doubled, so it stays within the literal instead of ending it.
  EXPECT_EQ(PlainRoomFilterText({}, {QStringLiteral("T'1")}, {}), QStringLiteral("F_ROOMTYPEID in ('T''1')"));
  EXPECT_EQ(HandBrandFilterText({}), QStringLiteral("1=1"));
  EXPECT_EQ(HandBrandFilterText({QStringLiteral("占用")}), QStringLiteral("F_State in ('占用')"));
  EXPECT_EQ(HandBrandIndexName(true, true), QStringLiteral("cdsHandBrandIndex1"));
  EXPECT_EQ(HandBrandIndexName(false, true), QStringLiteral("cdsHandBrandF_JoinID"));
  EXPECT_EQ(HandBrandIndexName(false, false), QStringLiteral("cdsHandBrandF_ShowID"));
}

TEST(BoardFilterTest, FilterBoardTexts) {
  TRoomFilter f;
  // Here an empty filter gives an empty text, unlike the plain board's 1=1.
  EXPECT_EQ(BuildRoomFilterText(f), QString());
  TRoomStateSwitches none;
  // These three switches are on by default, so they must be turned off to get a part with no
  // states, which then comes out empty.
  none.Empty = none.CheckedOut = none.End = false;
  EXPECT_EQ(RoomStatesPart(none), QString());
  f.States = RoomStatesPart(TRoomStateSwitches());
  f.RoomAmounts = OneIdPart(QStringLiteral("3"));
  f.Remark = RemarkPart(QStringLiteral("O'88"));
  // The blanks count: one leads the text and two follow each "in". The parts join with AND, the
  // remark with a lower-case "and".
  EXPECT_EQ(BuildRoomFilterText(f), QStringLiteral(" F_STATE in  ('空闲','已结账','已完成') AND F_ROOMAMOUNT in  ('3') "
                                                   "and (F_Remark like '%O''88%')"));
  TRoomFilter onlyRemark;
  onlyRemark.Remark = RemarkPart(QStringLiteral("88"));
  // With no part before it the remark drops its joining "and", which would otherwise leave the
  // filter starting with an operator.
  EXPECT_EQ(BuildRoomFilterText(onlyRemark), QStringLiteral(" (F_Remark like '%88%')"));
}

TEST(BoardFieldsTest, DatesInTextColumns) {
  TClientDataSet ds;
  ds.FieldDefs().Add(QStringLiteral("F_T"), ftString, 30);
  ds.CreateDataSet();
  // A date may stand alone or be followed by a blank or T and a time with seconds; a fraction is
  // optional. Impossible values such as 30 February or hour 25, a time without seconds and stray
  // letters give no date rather than a partly read one.
  const struct {
    const char* text;
    const char* read;  // empty: no date
  } cases[] = {{"2026-03-10 08:05:09", "2026-03-10 08:05:09.000"}, {"2026-03-10 08:05:09.250", "2026-03-10 08:05:09.250"},
               {"2026-03-10T23:59:59", "2026-03-10 23:59:59.000"}, {"2026-03-10", "2026-03-10 00:00:00.000"},
               {"2026-02-30 08:00:00", ""},                         {"2026-03-10 25:00:00", ""},
               {"  ", ""},                                          {"2026-03-10 08:05", ""},
               {"2026-03-1x", ""},                                  {"2026-03-10 08:05:09.2x5", ""}};
  for (const auto& c : cases) {
    // Emptied before each case, so the row just appended is the current one that Date reads.
    ds.EmptyDataSet();
    ds.AppendRecord({Variant(QString::fromLatin1(c.text))});
    const auto d = BoardFields::Date(&ds, QStringLiteral("F_T"));
    // A missing date becomes a null QString, which Qt compares as equal to the empty text in the
    // table.
    EXPECT_EQ(d ? d->FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss.zzz")) : QString(), QString::fromLatin1(c.read))
        << c.text;
  }
}

TEST(BoardFilterTest, FilterDatasetsTakeTheTexts) {
  // The texts run on the dataset's filter engine as built.
  TClientDataSet rooms;
  for (const char* f : {"F_STATE", "F_ROOMAMOUNT", "F_Remark", "F_FLOORAUTOID", "F_ROOMTYPEID"})
    rooms.FieldDefs().Add(QString::fromLatin1(f), ftString, 20);
  rooms.CreateDataSet();
  rooms.AppendRecord({Variant(QStringLiteral("空闲")), Variant(QStringLiteral("3")), Variant(QStringLiteral("VIP88")),
                      Variant(QStringLiteral("1")), Variant(QStringLiteral("T1"))});
  rooms.AppendRecord({Variant(QStringLiteral("使用中")), Variant(QStringLiteral("2")), Variant(QStringLiteral("")),
                      Variant(QStringLiteral("2")), Variant(QStringLiteral("T1"))});
  TRoomFilter f;
  f.States = RoomStatesPart(TRoomStateSwitches());
  f.Remark = RemarkPart(QStringLiteral("88"));
  rooms.SetFilter(BuildRoomFilterText(f));
  rooms.SetFiltered(true);
  // The first row passes with 空闲 and VIP88; the second fails on both its state and its empty
  // remark.
  EXPECT_EQ(rooms.RecordCount(), 1);
  // Setting a new text while filtering is on replaces the old condition at once. Both rows are of
  // type T1, so floor 2 decides and leaves the second row.
  rooms.SetFilter(PlainRoomFilterText({QStringLiteral("2")}, {QStringLiteral("T1")}, {}));
  EXPECT_EQ(rooms.RecordCount(), 1);
}

TEST(BoardFilterTest, TabSettingsFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("RoomStateWithFilter.ini"));
  // Nothing has been saved in the new directory yet, so this load takes the path for a missing
  // file.
  TFilterTabSettings missing = LoadFilterTabSettings(path);
  EXPECT_FALSE(missing.FileExists);
  EXPECT_FALSE(missing.Switches.NoConsume);  // no file: the design states
  EXPECT_EQ(RoomAmountTabs(missing), QStringList{QStringLiteral("0")});
  // What was saved reads back, the design's off switches included.
  TFilterTabSettings s;
  s.Switches.Using = true;
  s.Switches.Empty = false;
  s.CurType = 2;
  s.CurFloor = 1;
  s.CurAmount = 3;
  SaveFilterTabSettings(path, s);
  const TFilterTabSettings back = LoadFilterTabSettings(path);
  EXPECT_TRUE(back.FileExists);
  EXPECT_FALSE(back.Switches.Empty);
  EXPECT_TRUE(back.Switches.Using);
  EXPECT_FALSE(back.Switches.NoConsume);
  EXPECT_EQ(back.CurType, 2);
  EXPECT_EQ(back.CurFloor, 1);
  EXPECT_EQ(back.CurAmount, 3);
  // Once a file exists the tabs run from 1座 to 4座, in place of the single 0 given for the missing
  // one.
  EXPECT_EQ(RoomAmountTabs(back), (QStringList{QStringLiteral("1座"), QStringLiteral("2座"), QStringLiteral("3座"),
                                               QStringLiteral("4座")}));
  // A file without the switches' keys turns every switch on.
  TIniFile(path).EraseSection(QStringLiteral("RoomState"));
  // A file without the section is a third situation, distinct from no file: the switches all come
  // back on, while CurType still reads 2 because it is not kept in the erased section.
  const TFilterTabSettings keyless = LoadFilterTabSettings(path);
  EXPECT_TRUE(keyless.Switches.NoConsume && keyless.Switches.Using && keyless.Switches.Empty &&
              keyless.Switches.CheckedOut && keyless.Switches.End);
  EXPECT_EQ(keyless.CurType, 2);
}

// ---- business day, gate, typed numbers -------------------------------

TEST(RefreshRulesTest, BusinessDayWindow) {
  // An end earlier than the start means the day runs past midnight. At 01:00 the window is
  // therefore the one begun on the 9th at 10:00, and at 11:00 it is the one that ends on the 11th
  // at 02:00. When the end is later than the start, both fall on the same date, even at 08:00,
  // before the day has begun.
  const struct {
    const char *s, *e;
    int h;
    const char *start, *end;
  } cases[] = {
      {"10:00:00", "02:00:00", 1, "2026-03-09 10:00:00", "2026-03-10 02:00:00"},
      {"10:00:00", "02:00:00", 11, "2026-03-10 10:00:00", "2026-03-11 02:00:00"},
      {"09:00:00", "23:00:00", 8, "2026-03-10 09:00:00", "2026-03-10 23:00:00"},
  };
  for (const auto& c : cases) {
    const TBusinessDayWindow w = BusinessDayWindow(QString::fromLatin1(c.s), QString::fromLatin1(c.e), At(c.h, 0));
    EXPECT_EQ(w.Start, QString::fromLatin1(c.start)) << c.h;
    EXPECT_EQ(w.End, QString::fromLatin1(c.end)) << c.h;
  }
  // In the text the day's 3 checked out and 2 open add up to its total of 5.
  EXPECT_EQ(ClockCountText(3, 2, 5), QStringLiteral(" 当日总上钟数:5 当日已结账上钟数:3 当日未结上钟数:2 所有未结上钟数(不包含当日):3"));
}

TEST(RefreshRulesTest, PlainBoardQueuesOneRefreshFilterBoardNone) {
  TRoomBoardRefreshGate plain(TRoomBoardKind::Plain);
  EXPECT_EQ(plain.Request(false, 5000, 0, false), TRoomBoardRefreshGate::Start);
  plain.Started();
  // Three requests during a running refresh collapse into one pending refresh, which Finished
  // reports by returning true and clears.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(plain.Request(false, 5000, 0, false), TRoomBoardRefreshGate::Pend);
  EXPECT_TRUE(plain.Finished());  // one more refresh
  EXPECT_FALSE(plain.Pending());
  EXPECT_EQ(plain.Request(true, 5000, 0, false), TRoomBoardRefreshGate::Drop);  // link down
  // A key 500 ms ago drops the request, even across a wrap of the tick.
  EXPECT_EQ(plain.Request(false, 200, 0xFFFFFF00u, true), TRoomBoardRefreshGate::Drop);
  // The unsigned difference bridges the wrap: from 0xFFFFFF00 to zero is 256 ms, so the key is 256
  // + 2000 = 2256 ms old here and was 256 + 200 = 456 ms old in the check before.
  EXPECT_EQ(plain.Request(false, 2000, 0xFFFFFF00u, true), TRoomBoardRefreshGate::Start);

  TRoomBoardRefreshGate filter(TRoomBoardKind::Filter);
  filter.Started();
  // For the filter board Started alone does not block a further request; TaskStarted does. From
  // then on requests are dropped rather than kept, so Finished has nothing more to ask for.
  EXPECT_EQ(filter.Request(false, 5000, 0, false), TRoomBoardRefreshGate::Start);  // started, not yet running
  filter.TaskStarted();
  EXPECT_EQ(filter.Request(false, 5000, 0, false), TRoomBoardRefreshGate::Drop);
  EXPECT_FALSE(filter.Finished());
}

TEST(RefreshRulesTest, CardReaderTiming) {
  bool card = false;
  // Typed by hand: 200 ms apart, only the last digit belongs to the number.
  EXPECT_EQ(ReadTypedNumber({{1000, u'1'}, {1200, u'2'}}, card), QStringLiteral("2"));
  EXPECT_FALSE(card);
  // The 9 came a full second before the rest and is cut off; the three digits 50 ms apart form the
  // number and set the card flag.
  EXPECT_EQ(ReadTypedNumber({{1000, u'9'}, {2000, u'1'}, {2050, u'2'}, {2100, u'3'}}, card), QStringLiteral("123"));
  EXPECT_TRUE(card);
  EXPECT_EQ(HalfWidth(QChar(0xFF0B)), QLatin1Char('+'));
  // The full-width blank 0x3000 lies outside the block whose characters sit at a fixed distance
  // from ASCII, such as 0xFF0B for +, so it needs a case of its own.
  EXPECT_EQ(HalfWidth(QChar(0x3000)), QLatin1Char(' '));
}

}  // namespace

// The filter board's tabs count the states of the rooms its tab filter
// lets through, and the filter stays as it was.
TEST(BoardCountersTest, FilterBoardTabsCountTheFilteredRooms) {
  TRoomBoardData data(TRoomBoardKind::Filter);
  // A borrowed pointer: the dataset belongs to `data`, and Counters reads the rows put into it
  // here.
  TClientDataSet* rooms = data.cdsRoomClone.get();
  rooms->FieldDefs().Add(QStringLiteral("F_ROOMID"), ftString, 10);
  rooms->FieldDefs().Add(QStringLiteral("F_State"), ftString, 10);
  rooms->FieldDefs().Add(QStringLiteral("F_FLOORAUTOID"), ftString, 10);
  rooms->CreateDataSet();
  // Seven rooms stand on floor 1 and two on floor 2, with the states spread so that leaving out
  // floor 2 changes just the free and in-use figures.
  const char16_t* rows[][3] = {{u"1", u"空闲", u"1"},   {u"2", u"空闲", u"1"},   {u"3", u"使用中", u"1"}, {u"4", u"已结账", u"1"},
                               {u"5", u"未点单", u"1"}, {u"6", u"已完成", u"1"}, {u"7", u"维修", u"1"},   {u"8", u"空闲", u"2"},
                               {u"9", u"使用中", u"2"}};
  for (const auto& r : rows)
    rooms->AppendRecord({Variant(QString::fromUtf16(r[0])), Variant(QString::fromUtf16(r[1])), Variant(QString::fromUtf16(r[2]))});
  auto expect = [&](const char* empty, const char* noConsume, const char* checkedOut, const char* using_, const char* end,
                    const char* free, const char* use) {
    const TBoardCounters c = data.Counters(-1, false, TDateTime::Now());
    EXPECT_EQ(c.TabEmpty, QString::fromUtf8(empty));
    EXPECT_EQ(c.TabNoConsume, QString::fromUtf8(noConsume));
    EXPECT_EQ(c.TabCheckedOut, QString::fromUtf8(checkedOut));
    EXPECT_EQ(c.TabUsing, QString::fromUtf8(using_));
    EXPECT_EQ(c.TabEnd, QString::fromUtf8(end));
    EXPECT_EQ(c.RoomFree, QString::fromUtf8(free));
    EXPECT_EQ(c.RoomUse, QString::fromUtf8(use));
  };
  // Three of the nine rooms are 空闲. Five of the other six count towards 使用, a wider figure than
  // the tab's 使用中(2), which counts that one state.
  expect("空闲(3)", "未点单(1)", "已结账(1)", "使用中(2)", "已完成(1)", "空闲:3", "使用:5");
  rooms->SetFilter(QStringLiteral("F_FLOORAUTOID = '1'"));
  rooms->SetFiltered(true);
  // The filter removes room 8, which is free, and room 9, which is in use, so 3 becomes 2, 2
  // becomes 1 and 5 becomes 4.
  expect("空闲(2)", "未点单(1)", "已结账(1)", "使用中(1)", "已完成(1)", "空闲:2", "使用:4");
  // Counting must not leave a filter of its own on the dataset: the text, the switch and the seven
  // visible rows are as they were set before the call.
  EXPECT_EQ(rooms->Filter(), QStringLiteral("F_FLOORAUTOID = '1'"));
  EXPECT_TRUE(rooms->Filtered());
  EXPECT_EQ(rooms->RecordCount(), 7);
}
