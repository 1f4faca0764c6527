// The wall screens' rules as tables of cases.
#include <gtest/gtest.h>

#include "monitors/monitor_rules.h"
#include "monitors/tea_monitor_data.h"
#include <string_view>

namespace {

// Puts every moment of these tests on one fixed day, so no result depends on the clock. The
// business-day cases further down count on that date: At(1, 30) is 17 December 2026 and has to
// come back as the 16th.
TDateTime At(int h, int m, int s = 0) { return TDateTime::EncodeDate(2026, 12, 17) + TDateTime::EncodeTime(h, m, s).value(); }

// Both functions start from the same fields but may part ways. In the two rows with a line not
// started (CheckIn 2, NoDoAmount 1) the colour falls back to 未点单 while the drawn state keeps the
// room's own text. In the other rows the two agree.
TEST(MonitorRules, RoomStatesAreCorrectedForColourAndDrawing) {
  struct TCase {
    const char16_t* state;
    bool prior, taken;
    int checkIn, over, noDo;
    const char16_t* colour;
    const char16_t* draw;
  };
  // The counts decide only where the state allows it. A pre-settled bill with 3 of 3 lines over is
  // 已完成, with 2 of 3 it is 占用, and with none it is 未点单. Without PriorCheckout the state 已结账
  // stands, even though 2 of 2 lines are over.
  const TCase cases[] = {
      {u"已结账", true, false, 3, 3, 0, u"已完成", u"已完成"},  // pre-settled, all lines finished
      {u"已结账", true, false, 3, 2, 0, u"占用", u"占用"},      // pre-settled, one line running
      {u"已结账", true, false, 0, 0, 0, u"未点单", u"未点单"},
      {u"已结账", false, false, 2, 2, 0, u"已结账", u"已结账"},
      {u"占用", false, false, 2, 0, 1, u"未点单", u"占用"},     // a line not started
      {u"占用", false, false, 2, 2, 0, u"已完成", u"已完成"},
      {u"占用", false, false, 0, 0, 0, u"未点单", u"未点单"},
      // An open bill's room as the server sends it: coloured by its lines.
      {u"使用中", false, false, 2, 2, 0, u"已完成", u"已完成"},
      {u"使用中", false, false, 0, 0, 0, u"未点单", u"未点单"},
      {u"使用中", false, false, 2, 0, 1, u"未点单", u"使用中"},
      {u"使用中", false, false, 2, 1, 0, u"使用中", u"使用中"},
      {u"空闲", false, true, 0, 0, 0, u"空闲占用", u"空闲占用"},
      {u"空闲", false, false, 0, 0, 0, u"空闲", u"空闲"},
  };
  // A new TMonitorRoom per row keeps a flag from leaking into the next case.
  for (const TCase& c : cases) {
    TMonitorRoom r;
    r.State = QString::fromUtf16(c.state);
    r.PriorCheckout = c.prior;
    r.Taken = c.taken;
    r.CheckIn = c.checkIn;
    r.OverAmount = c.over;
    r.NoDoAmount = c.noDo;
    // The streamed state and the two counts tell which row failed, since a loop reports the same
    // source line for all of them.
    EXPECT_EQ(RoomColourState(r), QString::fromUtf16(c.colour)) << r.State.toStdString() << c.checkIn << c.over;
    EXPECT_EQ(RoomDrawState(r), QString::fromUtf16(c.draw)) << r.State.toStdString() << c.checkIn << c.over;
  }
}

TEST(MonitorRules, TileGridsAndRoomItems) {
  EXPECT_EQ(TileColumns(1920, 120), 16);
  // Rows round up: 33 tiles in 16 columns fill two rows and leave one tile for a third, while 32
  // fit exactly two.
  EXPECT_EQ(TileRows(33, 16), 3);
  EXPECT_EQ(TileRows(32, 16), 2);
  EXPECT_EQ(TileColumns(100, 120), 1);  // a tile wider than the width still gives one column
  // A leading '@' or '+' is a mark and is cut from the text, and '@' also sets NotStarted. The
  // rest stays text, not a number, so "+0088" keeps its zeros.
  const TRoomWorkerItem a = RoomWorkerItem(QStringLiteral("12"), 3);
  const TRoomWorkerItem b = RoomWorkerItem(QStringLiteral("@305"), 3);
  const TRoomWorkerItem c = RoomWorkerItem(QStringLiteral("+0088"), 3);
  EXPECT_EQ(a.Text, QStringLiteral("12"));
  EXPECT_FALSE(a.NotStarted);
  EXPECT_EQ(b.Text, QStringLiteral("305"));
  EXPECT_TRUE(b.NotStarted);
  EXPECT_EQ(c.Text, QStringLiteral("0088"));
  // Text that is no number and a zero both fall back to 3, so a layout computed from the result
  // does not divide by zero.
  EXPECT_EQ(WorkersPerLine(QStringLiteral("x")), 3);
  EXPECT_EQ(WorkersPerLine(QStringLiteral("0")), 3);
  EXPECT_EQ(WorkersPerLine(QStringLiteral("4")), 4);
  // An entry of 3 and an unreadable one both give 30 seconds, while 1800 passes unchanged.
  EXPECT_EQ(RefreshSecondsOfBox(QStringLiteral("3")), 30);
  EXPECT_EQ(RefreshSecondsOfBox(QStringLiteral("1800")), 1800);
  EXPECT_EQ(RefreshSecondsOfBox(QStringLiteral("abc")), 30);
}

TEST(MonitorRules, PlacementOnTwoDisplaysAMissingOneAndANegativeNumber) {
  const std::vector<QRect> two = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
  // The index picks the rectangle and is also put into the file name, so two screens of the same
  // form keep separate layouts.
  const TMonitorPlacement second = PlaceOnDisplay(1, two, QStringLiteral("RoomStateForMonitorForm"));
  EXPECT_EQ(second.Geometry, QRect(1920, 0, 1280, 1024));
  EXPECT_EQ(second.StoreFile, QStringLiteral("BackgroundGridini\\RoomStateForMonitorForm1.Ini"));
  EXPECT_EQ(second.MonitorIndex, 1);
  // With one display, index 1 is out of range. The window goes to the first display, and both the
  // file name and MonitorIndex follow the display really used, not the one asked for.
  const TMonitorPlacement missing = PlaceOnDisplay(1, {two[0]}, QStringLiteral("RoomStateForMonitorForm"));
  EXPECT_EQ(missing.Geometry, two[0]);
  EXPECT_EQ(missing.StoreFile, QStringLiteral("BackgroundGridini\\RoomStateForMonitorForm.Ini"));
  EXPECT_EQ(missing.MonitorIndex, 0);
  // A negative index leaves Geometry empty, so a caller has to test it before use. The store file
  // is named all the same, without a number.
  const TMonitorPlacement negative = PlaceOnDisplay(-1, two, QStringLiteral("TeaStateForMonitorForm"));
  EXPECT_FALSE(negative.Geometry.has_value());  // places nothing
  EXPECT_EQ(negative.StoreFile, QStringLiteral("BackgroundGridini\\TeaStateForMonitorForm.Ini"));
  // The number in a caption can be read back from it, and the caption also names the layout file.
  // A change to the caption wording therefore changes which file a screen reads.
  EXPECT_EQ(MonitorSlotOfCaption(RoomMonitorCaption(3)), 3);
  EXPECT_EQ(MonitorLayoutFile(TeaMonitorCaption(2)), QStringLiteral(u"BackgroundGridini\\茶水扩展屏 (二).Ini"));
}

TEST(MonitorRules, TechnicianStatesAndTurnTexts) {
  // One worker serves all rows; the loop sets State, Awoke and IsWorker afresh for each, and the
  // other fields keep their defaults.
  TMonitorWorker w;
  struct TCase {
    int state;
    std::optional<int> awoke;
    const char* isWorker;
    bool destine;
    const char16_t* colour;
    const char16_t* text;
  };
  // In state 2 the limit is inclusive: 10 minutes left gives 催钟, 11 stays 上钟. IsWorker "2" or "0"
  // is decided before the limit, so 5 minutes still reads 未起钟. States 4, 5 and a booked 6 change
  // the colour but keep the text 挂牌; the unlisted values -1 and 9 fall back to 挂牌 in both.
  const TCase cases[] = {
      {1, {}, "", false, u"待钟", u"待钟"},       {2, {}, "", false, u"上钟", u"上钟"},
      {2, 10, "1", false, u"催钟", u"催钟"},      {2, 11, "1", false, u"上钟", u"上钟"},  // ConsumeAwokeTime 10
      {2, 5, "2", false, u"未起钟", u"未起钟"},   {2, 5, "0", false, u"未起钟", u"未起钟"},
      {3, {}, "", false, u"挂牌", u"挂牌"},       {4, {}, "", false, u"休息", u"挂牌"},
      {5, {}, "", false, u"加班", u"挂牌"},       {6, {}, "", true, u"预约", u"挂牌"},
      {6, {}, "", false, u"挂牌", u"挂牌"},       {0, {}, "", false, u"挂牌", u"挂牌"},
      {-1, {}, "", false, u"挂牌", u"挂牌"},      {9, {}, "", false, u"挂牌", u"挂牌"},
  };
  for (const TCase& c : cases) {
    w.State = c.state;
    w.Awoke = c.awoke;
    w.IsWorker = QString::fromLatin1(c.isWorker);
    const TWorkerStateNames n = WorkerStateNames(w, 10, c.destine);
    EXPECT_EQ(n.Colour, QString::fromUtf16(c.colour)) << c.state;
    EXPECT_EQ(n.Text, QString::fromUtf16(c.text)) << c.state;
  }
  TMonitorWorker t;
  t.NoNamedAmount = 12;
  t.NamedAmount = 2;
  t.AddClockAndNamed = 1;
  TTurnTextOptions o;
  o.ShowTurns = true;
  // With use type 1 the named count stands alone as +2. With 0 the added clocks join it: 2 + 1
  // gives +3.
  o.NamedClockWithAddClockUseType = 1;
  EXPECT_EQ(WorkerTurnText(t, o), QStringLiteral(u"⑿+2"));
  o.NamedClockWithAddClockUseType = 0;
  EXPECT_EQ(WorkerTurnText(t, o), QStringLiteral(u"⑿+3"));
  // The same worker and options go on from here, so ShowTurns is still on. A named count of zero
  // drops the plus part instead of printing +0.
  t.NoNamedAmount = 3;
  t.NamedAmount = 0;
  t.AddClockAndNamed = 0;
  t.AmerceAmount = 2;
  t.Sex = QStringLiteral(u"男");
  o.ShowAmerce = true;
  o.MarkMen = true;
  EXPECT_EQ(WorkerTurnText(t, o), QStringLiteral(u"③(2) 男"));
  // The count 2 and the sex are still set in the worker; the options passed here hide them. A turn
  // count of 25 comes out in plain digits rather than as a circled number.
  t.NoNamedAmount = 25;
  EXPECT_EQ(WorkerTurnText(t, {true, false, false, 0}), QStringLiteral("25"));
  t.RoomId = QStringLiteral("101");
  t.WaitRoomId = QStringLiteral("203");
  EXPECT_EQ(WorkerRoomText(t), QStringLiteral(u"101→203"));
  // Seconds round up to whole minutes, so 61 gives 2, and zero gives no value rather than 0.
  EXPECT_EQ(RemainMinutes(61), 2);
  EXPECT_FALSE(RemainMinutes(0).has_value());
}

TEST(MonitorRules, TheLongestRunningJobAndTheCallsOfATechnician) {
  const TDateTime now = At(12, 0);
  TMonitorWorker w;
  w.WorkerId = QStringLiteral("A1");
  TMonitorLine first;  // 60-minute item started 20 minutes ago: 40 left
  first.StartTimes = 60;
  first.UnitMinutes = 60;
  first.Start = At(11, 40);
  first.RoomLabel = QStringLiteral("101");
  // The copy keeps StartTimes at 60, so the 70 minutes left can come only from UnitMinutes: 11:50
  // plus 80 minutes is 13:10.
  TMonitorLine second = first;  // started 10 minutes ago on a 80-minute item: 70 left
  second.UnitMinutes = 80;
  second.Start = At(11, 50);
  second.RoomLabel = QStringLiteral("102");
  // The order of these two calls matters. The lines are merged into one worker: the first sets the
  // room, the larger remainder wins (70 over 40), and the start time kept is the earlier one.
  ApplyLineToWorker(first, w, now);
  ApplyLineToWorker(second, w, now);
  EXPECT_EQ(w.Awoke, 70);
  EXPECT_EQ(w.RoomId, QStringLiteral("101"));  // the room of the line read first
  EXPECT_EQ(w.StartDateTime, At(11, 40));       // the earlier start
  EXPECT_EQ(w.IsWorker, QStringLiteral("1"));
  EXPECT_EQ(w.CurEndDateTime, At(13, 10));

  TMonitorWorker called;
  TMonitorLine waiting;
  waiting.StartTimes = 60;
  // Entered but not started: Awoke now counts up from the entry, 11:52 to 12:00 being 8 minutes,
  // instead of down to an end. The room goes to WaitRoomId, with 点 added because the line is
  // named.
  waiting.WorkerEnter = At(11, 52);
  waiting.RoomLabel = QStringLiteral("105");
  waiting.Named = true;
  ApplyLineToWorker(waiting, called, now);
  EXPECT_EQ(called.Awoke, 8);
  EXPECT_EQ(called.IsWorker, QStringLiteral("2"));  // not departed: drawn red
  EXPECT_EQ(called.WaitRoomId, QStringLiteral(u"105点"));
  // A new worker shows that Out alone turns the mark from "2" into "0".
  TMonitorWorker departed;
  waiting.Out = At(11, 55);
  ApplyLineToWorker(waiting, departed, now);
  EXPECT_EQ(departed.IsWorker, QStringLiteral("0"));

  TMonitorWorker finished;
  TMonitorLine ended = first;
  // A line with an end records that time and leaves no remaining minutes, although its start and
  // length would give 40.
  ended.End = At(11, 58);
  ApplyLineToWorker(ended, finished, now);
  EXPECT_EQ(finished.EndDateTime, At(11, 58));
  EXPECT_FALSE(finished.Awoke.has_value());
  TMonitorLine untimed;  // no timed service: nothing
  untimed.Start = At(11, 0);
  ApplyLineToWorker(untimed, finished, now);
  EXPECT_FALSE(finished.Awoke.has_value());

  TWorkerCounters counters;
  // The called worker counts in both figures: 上钟 is 2 because it includes the one not started, who
  // is counted again under 未起钟.
  w.State = 2;
  called.State = 2;
  CountWorker(w, 10, counters);
  CountWorker(called, 10, counters);
  EXPECT_EQ(counters.WorkText(QStringLiteral("3")), QStringLiteral(u"上钟:2"));
  EXPECT_EQ(counters.NoWorkerText(), QStringLiteral(u"未起钟:1"));
}

TEST(MonitorRules, VacancyStripAndCuiStrip) {
  const TDateTime now = At(12, 0);
  const std::vector<TVacancyLine> lines = {
      {QStringLiteral("101"), At(11, 30), {}, 60, 1},  // 30 minutes left
      {QStringLiteral("102"), At(10, 0), {}, 60, 1},   // overdue
      {QStringLiteral("103"), {}, At(11, 0), 60, 1},   // finished
      {QStringLiteral("104"), At(11, 50), {}, 0, 1},   // no start-count: finished and overdue
  };
  // Four rooms give five entries: 104 appears as finished and as overdue, and the empty room
  // number adds nothing. Sorting by Minute puts finished (-9) first, then overdue (-8), then 101
  // with its 30 minutes.
  const std::vector<TVacancyEntry> v =
      BuildRoomVacancy({QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("103"), QStringLiteral("104"), QString()}, lines, now);
  ASSERT_EQ(v.size(), 5u);
  EXPECT_EQ(v[0].Minute, -9);
  EXPECT_EQ(v[1].Minute, -9);
  EXPECT_EQ(v[2].Minute, -8);
  EXPECT_EQ(v[3].Minute, -8);
  EXPECT_EQ(v[4].ShowId, QStringLiteral("101"));
  EXPECT_EQ(v[4].Minute, 30);
  // The text is worked out at the moment of drawing. Room 101 reads 25 five minutes later and
  // turns to 未下钟 after 31, without the list being built again.
  EXPECT_EQ(VacancyCellText(v[4], now.IncMinute(5)), QStringLiteral("25"));
  EXPECT_EQ(VacancyCellText(v[2], now.IncMinute(5)), QStringLiteral(u"未下钟"));
  EXPECT_EQ(VacancyCellText(v[4], now.IncMinute(31)), QStringLiteral(u"未下钟"));
  EXPECT_EQ(VacancyCellText(v[0], now), QStringLiteral(u"已完成"));

  std::vector<TMonitorWorker> ws(4);
  const char16_t* sexes[] = {u"男", u"女", u"男", u"女"};
  const int seconds[] = {600, 300, 120, 900};
  for (int i = 0; i < 4; ++i) {
    ws[size_t(i)].WorkerId = QString::number(i);
    ws[size_t(i)].Sex = QString::fromUtf16(sexes[i]);
    ws[size_t(i)].RemainSecond = seconds[i];
    ws[size_t(i)].State = 2;
  }
  // Men come as 2 (120 s) and 0 (600 s), then women as 1 (300 s) and 3 (900 s), so index 2 holds
  // worker 1. The limit applies to the sexes separately, which is why a limit of 1 returns two
  // entries.
  const std::vector<TCuiEntry> all = BuildCuiStrip(ws, 10);
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].WorkerId, QStringLiteral("2"));  // men first, least time left first
  EXPECT_EQ(all[0].LeavingMinute, 2);
  EXPECT_EQ(all[2].WorkerId, QStringLiteral("1"));
  EXPECT_EQ(BuildCuiStrip(ws, 1).size(), 2u);  // the first man and the first woman
  EXPECT_TRUE(BuildCuiStrip(ws, 0).empty());
  EXPECT_EQ(CuiStripCount(QStringLiteral("x")), 10);
}

TEST(MonitorRules, NoticeLineText) {
  // One input is built up step by step, so each expected text also depends on the fields set
  // earlier.
  TNoticeInput in;
  in.NoticesMain = QStringLiteral(u"今晚开会");
  in.WorkerBirthDay = QStringLiteral(u"◆01☆李娜◆");
  EXPECT_EQ(NoticeText(in), QStringLiteral(u"今晚开会    恭祝技师◆01☆李娜◆生日快乐。"));
  // Reception switches the source of the line: the main notice and the technicians' birthday are
  // still set but no longer appear.
  in.Reception = true;
  in.NoticesDeputy = QStringLiteral(u"八折");
  EXPECT_EQ(NoticeText(in), QStringLiteral(u"八折"));
  in.ClientBirthDay = QStringLiteral(u"张三,李四");
  EXPECT_EQ(NoticeText(in), QStringLiteral(u"八折      恭祝贵宾张三,李四生日快乐。"));
  // Cleaning replaces the notices; technicians not started go first.
  in.ShowDepurate = true;
  in.Cleanings = {{QStringLiteral("201"), QStringLiteral("12")}};
  EXPECT_EQ(NoticeText(in), QStringLiteral(u"请技师12到房间201清扫。"));
  // Without DepurateByWorker the sentence names just the room, though the cleaning entry still
  // holds technician 12.
  in.DepurateByWorker = false;
  in.ShowNotStarted = true;
  in.NotStarted = {QStringLiteral("03"), QStringLiteral("05")};
  EXPECT_EQ(NoticeText(in), QStringLiteral(u"请技师[03,05]速去上钟。 201房间需要清扫。"));
  // The pattern is filled in once per person, and the separator stands between two entries, not
  // after the last.
  EXPECT_EQ(WorkerBirthdayNames({{QStringLiteral("01"), QStringLiteral(u"李娜")}, {QStringLiteral("02"), QStringLiteral(u"王芳")}},
                                QStringLiteral(u"◆[工号]☆[姓名]◆"), QStringLiteral(u"●")),
            QStringLiteral(u"◆01☆李娜◆●◆02☆王芳◆"));
  // With no earlier load the notices are due at once. Otherwise the hour is inclusive: 59 minutes
  // is too soon, 60 is due.
  EXPECT_TRUE(NoticesDue(std::nullopt, At(12, 0)));
  EXPECT_FALSE(NoticesDue(At(11, 1), At(12, 0)));
  EXPECT_TRUE(NoticesDue(At(11, 0), At(12, 0)));
}

TEST(MonitorRules, SpokenTextsStayTheirTimeAfterTheNewest) {
  const TDateTime newest = At(12, 0);
  // Three texts at 10 seconds give 30, five would give 50 but stop at 30, and one gives 10. The
  // time runs from the newest text, so a late one prolongs the display.
  EXPECT_EQ(SpeakDeadline(3, newest, 10, 30), At(12, 0, 30));
  EXPECT_EQ(SpeakDeadline(5, newest, 10, 30), At(12, 0, 30));  // capped at the total
  EXPECT_EQ(SpeakDeadline(1, newest, 10, 30), At(12, 0, 10));
}

TEST(MonitorRules, TeaListsDayFilterAndTexts) {
  // Hours from 10:00 to 02:00 cross midnight, so 01:30 still belongs to the day before and 03:00
  // to the new one. Hours within one day never shift the date, even at 23:30 after closing.
  EXPECT_EQ(TeaBusinessDay(QStringLiteral("10:00:00"), QStringLiteral("02:00:00"), At(1, 30)), QDate(2026, 12, 16));
  EXPECT_EQ(TeaBusinessDay(QStringLiteral("10:00:00"), QStringLiteral("02:00:00"), At(3, 0)), QDate(2026, 12, 17));
  EXPECT_EQ(TeaBusinessDay(QStringLiteral("08:00:00"), QStringLiteral("23:00:00"), At(23, 30)), QDate(2026, 12, 17));
  // The lists become SQL conditions joined by "and"; an empty list drops out. With both empty the
  // result is 1=1, so the text remains a valid condition wherever it is inserted.
  EXPECT_EQ(TeaRoomFilter({QStringLiteral("3")}, {QStringLiteral(u"A区")}),
            QStringLiteral(u"F_FLOORAUTOID in ('3') and F_ROOMAREANAME in ('A区')"));
  EXPECT_EQ(TeaRoomFilter({}, {}), QStringLiteral("1=1"));
  EXPECT_EQ(TeaRoomFilter({}, {QStringLiteral(u"B区")}), QStringLiteral(u"F_ROOMAREANAME in ('B区')"));
  // Sixty minutes is still written in minutes; 135 splits into 2 × 60 + 15. With the flag set, -1
  // reads 无, and without it the number is printed as it is.
  EXPECT_EQ(TeaMinutesText(45, false), QStringLiteral(u"45分钟"));
  EXPECT_EQ(TeaMinutesText(60, false), QStringLiteral(u"60分钟"));
  EXPECT_EQ(TeaMinutesText(135, false), QStringLiteral(u"2小时15分钟"));
  EXPECT_EQ(TeaMinutesText(-1, true), QStringLiteral(u"无"));
  EXPECT_EQ(TeaMinutesText(-1, false), QStringLiteral(u"-1分钟"));
  // A missing time is filled with the last argument, here 12:00.
  EXPECT_EQ(TeaTimeText(At(9, 5), 0, At(12, 0)), QStringLiteral("12-17 09:05"));
  EXPECT_EQ(TeaTimeText(std::nullopt, 1, At(12, 0)), QStringLiteral("12:00"));
}

}  // namespace

TEST(MonitorRules, TeaListBandsAndTheStatesATeaScreenPaints) {
  // A band number rises when the room changes from one row to the next, so rows of one room share
  // a background. "101 " with a trailing blank counts as the same room, and an empty first room
  // does not use up a band.
  EXPECT_EQ(TeaListBands({QStringLiteral("101"), QStringLiteral("101 "), QStringLiteral("102"), QStringLiteral("103")}),
            (std::vector<int>{1, 1, 2, 3}));
  EXPECT_EQ(TeaListBands({QString(), QStringLiteral("101"), QStringLiteral("101")}), (std::vector<int>{1, 1, 1}));
  EXPECT_TRUE(TeaListBands({}).empty());
  // The limit is exclusive: 10 minutes against a warning of 10 is not yet overdue.
  EXPECT_TRUE(TeaOverdue(11, 10));
  EXPECT_FALSE(TeaOverdue(10, 10));

  // Fresh settings have the state boxes off, so each of the states below is shown as 空闲.
  TTeaMonitorSettings s;
  const char16_t* const states[] = {u"空闲", u"占用", u"使用中", u"已结账", u"未点单", u"已完成", u"空闲占用", u"维修"};
  for (const char16_t* st : states) EXPECT_EQ(s.ShownState(QString::fromUtf16(st)), QStringLiteral(u"空闲"));
  s.CheckIn = s.CheckOut = s.Do = s.Finish = s.Take = true;
  // With the boxes on, a state passes through unless no box covers it, as with 维修. The comparison
  // goes through a string view because == on two plain pointers would compare addresses, not text.
  for (const char16_t* st : states)
    EXPECT_EQ(s.ShownState(QString::fromUtf16(st)), st == std::u16string_view(u"维修") ? QStringLiteral(u"空闲") : QString::fromUtf16(st));
  s.Take = false;
  EXPECT_EQ(s.ShownState(QStringLiteral(u"空闲占用")), QStringLiteral(u"空闲"));
}
