// The rotation queue's rules without a window or a server: codes, the grid
// layout, hand edits, the arrangement steps and the turn rule.
#include <gtest/gtest.h>

#include "foundation/system_parameter.h"
#include "platform/message_box_host.h"
#include "rotation/queue/worker_queue_codes.h"
#include "rotation/queue/worker_queue_statistics_rule.h"
#include "rotation/worker_queue_edit.h"
#include "rotation/worker_queue_grid_layout.h"
#include "rotation/worker_state_colors.h"
#include "tests/rotation/rotation_fixture.h"
#include "tests/support/dialog_answerer.h"

namespace {

// Checks the rotation rules by running them on in-memory data sets and comparing the resulting
// indexes, states and texts with hand-worked values. Code texts, the grid layout and the turn rule
// are called directly, while hand edits and arrangement steps work on the queue of a scripted
// module. Those tests share a pattern: set parameters, fill the queue, script the counts or
// roster, run one step, then read the order of an index column. Message boxes are answered in
// advance through TDialogAnswerer, so an answer has to be given before the call that asks.
const QString H1 = QStringLiteral("H1");
// The 10th decides which roster column (F_10) applies, and noon lies inside the 09:00 to 02:00
// window, so today's business date is the 10th as well.
const TDateTime Noon = TDateTime::EncodeDateTime(2024, 5, 10, 12, 0, 0);

TEST(RotationCodes, StatesClockStatesAndTurnMarks) {
  struct Case {
    int state;
    const char16_t* text;
    const char16_t* legend;
    unsigned bgr;
  };
  // States 6 and 7 have a legend text but an empty state text, so the two lookups cannot share one
  // table column.
  for (const Case& c : {Case{1, u"待钟", u"待钟", 0xFFFABC}, Case{2, u"上钟", u"上钟", 0x32A38A},
                        Case{3, u"挂牌", u"挂牌", 0xAEE3FE}, Case{4, u"停牌", u"停牌", 0xFFA9C6},
                        Case{5, u"加班", u"加班", 0xCBABE8}, Case{6, u"", u"预约", 0x9AFF9A},
                        Case{7, u"", u"待加", 0xFFF79A}}) {
    SCOPED_TRACE(c.state);
    EXPECT_EQ(RotationCodes::WorkerStateText(c.state), QString::fromUtf16(c.text));
    EXPECT_EQ(RotationCodes::WorkerStateLegendText(c.state), QString::fromUtf16(c.legend));
    EXPECT_EQ(RotationCodes::WorkerStateColor(c.state), RotationCodes::ColorFromBgr(c.bgr));
  }
  // The loop converts its expected colours with ColorFromBgr, so a swapped channel there would go
  // unnoticed. This line pins the order by hand: 0x32A38A is red 8A, green A3, blue 32.
  EXPECT_EQ(RotationCodes::WorkerStateColor(2), QColor(0x8A, 0xA3, 0x32));  // blue in the high byte
  EXPECT_TRUE(RotationCodes::WorkerStateText(0).isEmpty());
  EXPECT_FALSE(RotationCodes::WorkerStateColor(8).isValid());
  EXPECT_EQ(RotationCodes::WorkerStateOfText(QStringLiteral("停牌")), 4);
  // A text that names none of the states reads as 1, waiting. Appending a technician whose list
  // state is 正常 ends in that same state.
  EXPECT_EQ(RotationCodes::WorkerStateOfText(QStringLiteral("正常")), 1);

  EXPECT_EQ(RotationCodes::QueueStateText(3), QStringLiteral("点钟"));
  EXPECT_EQ(RotationCodes::QueueStateShort(1), QStringLiteral("优"));
  EXPECT_TRUE(RotationCodes::QueueStateText(4).isEmpty());
  EXPECT_EQ(RotationCodes::ClockTypeText(QStringLiteral("7")), QStringLiteral("选钟"));

  // Both ends of each range: 0 is blank, 1 to 10 are circled, 11 to 20 are in parentheses, and
  // from 21 on the plain number is used.
  const std::pair<int, const char16_t*> marks[] = {{0, u""}, {1, u"①"}, {10, u"⑩"}, {11, u"⑾"}, {20, u"⒇"}, {21, u"21"}};
  for (const auto& [turns, mark] : marks) EXPECT_EQ(RotationCodes::TurnMark(turns), QString::fromUtf16(mark)) << turns;
}

TEST(RotationCodes, StateGroupsAndBusinessDate) {
  // State 4 forms a group of its own even with a shift given. State 5 with the same arguments goes
  // by its shift, and falls back to 正常 once the first flag is off.
  EXPECT_EQ(RotationCodes::StateGroup(4, 1, "S1", true, true, 1), QStringLiteral("停牌"));
  EXPECT_EQ(RotationCodes::StateGroup(5, 1, "S1", true, true, 1), QStringLiteral("S1"));
  EXPECT_EQ(RotationCodes::StateGroup(5, 1, "S1", false, true, 1), QStringLiteral("正常"));
  EXPECT_EQ(RotationCodes::StateGroup(1, 0, "S1", true, true, 1), QStringLiteral("正常"));

  // A window that ends before it starts runs past midnight. 01:30 on the 10th is before the 02:00
  // close and so belongs to the 9th; 02:30 already belongs to the 10th, although the shop opens
  // only at 09:00.
  TQueueWindow w{QStringLiteral("09:00:00"), QStringLiteral("02:00:00")};
  const TDateTime day = TDateTime::EncodeDate(2024, 5, 10);
  EXPECT_EQ(w.BusinessDate(TDateTime::EncodeDateTime(2024, 5, 10, 1, 30, 0)), day.IncDay(-1));
  EXPECT_EQ(w.BusinessDate(TDateTime::EncodeDateTime(2024, 5, 10, 2, 30, 0)), day);
  EXPECT_EQ(w.StartOf(day), QStringLiteral("2024-05-10 09:00:00"));
  EXPECT_EQ(w.EndOf(day), QStringLiteral("2024-05-11 02:00:00"));
  // Without a midnight crossing the calendar day holds, even for 01:00, before opening.
  TQueueWindow sameDay{QStringLiteral("09:00:00"), QStringLiteral("23:00:00")};
  EXPECT_EQ(sameDay.BusinessDate(TDateTime::EncodeDateTime(2024, 5, 10, 1, 0, 0)), day);
}

TEST(QueueGridLayout, BlocksRowsAndCells) {
  std::vector<TQueueGridEntry> entries;
  // Twelve technicians at ten to a row need two rows, so H1 takes rows 4 and 5 and H3 row 6. With
  // the four rows above the first block that makes seven.
  for (int p = 1; p <= 12; ++p) entries.push_back({H1, p, QStringLiteral("%1 ").arg(p), QStringLiteral("A%1").arg(p)});
  entries.push_back({QStringLiteral("H3"), 1, QStringLiteral("x"), QStringLiteral("B1")});
  TQueueGridLayout g;
  g.Build(10, {{H1, QStringLiteral("足疗")}, {QStringLiteral("H2"), QStringLiteral("空")}, {QStringLiteral("H3"), QStringLiteral("按摩")}},
          entries);
  ASSERT_EQ(g.Blocks().size(), 2u);  // no block for a job title without technicians
  EXPECT_EQ(g.Blocks()[0].FirstRow, 4);
  EXPECT_EQ(g.Blocks()[0].RowCount, 2);
  EXPECT_EQ(g.Blocks()[1].FirstRow, 6);
  EXPECT_EQ(g.RangeLabel(0), QStringLiteral("1-10"));
  EXPECT_EQ(g.RangeLabel(1), QStringLiteral("11-20"));
  EXPECT_EQ(g.ColumnCount(), 12);
  EXPECT_EQ(g.RowCount(), 7);
  // EntryAt gives the zero-based index into the entries passed to Build, so position 11 is entry
  // 10. Row 5, column 3 would be position 13, which nobody holds, hence -1.
  EXPECT_EQ(g.EntryAt(5, 1), 10);  // position 11: second row, first position column
  EXPECT_EQ(g.EntryAt(4, 10), 9);
  EXPECT_EQ(g.EntryAt(5, 3), -1);
  EXPECT_EQ(g.BlockOfRow(6)->Name, QStringLiteral("按摩"));
  EXPECT_EQ(TQueueGridLayout::PerRow(1024, 60, 80, 7), 11);
  // A width too small for the columns still gives the last argument, 7, as the lower limit.
  EXPECT_EQ(TQueueGridLayout::PerRow(100, 60, 80, 7), 7);
  // The mark for 3 appears only when the second argument is 2; otherwise a blank takes its place,
  // so both texts have the same length.
  EXPECT_EQ(TQueueGridLayout::CellText(QStringLiteral("08"), 1, 3), QStringLiteral("08 "));
  EXPECT_EQ(TQueueGridLayout::CellText(QStringLiteral("08"), 2, 3), QStringLiteral("08点"));
}

// Six technicians of H1 with current and original index both equal to their place, so that a
// changed index shows which of the two an edit touched. X in H2 is there to catch edits that cross
// job titles.
class QueueEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ScriptModule(M, Noon);
    FillQueue(M.cdsWorkerQueue.get(), {{"A", "H1", 1, 1}, {"B", "H1", 2, 2}, {"C", "H1", 3, 3}, {"D", "H1", 4, 4},
                                       {"E", "H1", 5, 5}, {"F", "H1", 6, 6}, {"X", "H2", 1, 1}});
  }
  TAutoWorkerQueueTimeModule M;
  TWorkerQueueEditContext C;
};

TEST_F(QueueEditTest, MoveInAFixedQueueShiftsTheRowsBetween) {
  TClientDataSet& q = *M.cdsWorkerQueue;
  // B goes from 2 to 4, the place of D; C and D each move up one to close the gap, and the rows
  // outside 2 to 4 keep their numbers.
  ASSERT_TRUE(TWorkerQueueEditor::MoveWorker(M, C, "B", H1, "D", H1));
  EXPECT_EQ(OrderBy(q, H1, "F_CURRENTINDEX"), QStringList({"A", "C", "D", "B", "E", "F"}));
  ASSERT_TRUE(TWorkerQueueEditor::MoveWorker(M, C, "B", H1, "C", H1));  // 4 onto 2
  EXPECT_EQ(OrderBy(q, H1, "F_CURRENTINDEX"), QStringList({"A", "B", "C", "D", "E", "F"}));
  EXPECT_EQ(QueueValue(q, "B", H1, "F_ORIGINALINDEX"), 2);  // only the position field
  // A target in another job title is refused, since positions are counted per job title.
  EXPECT_FALSE(TWorkerQueueEditor::MoveWorker(M, C, "B", H1, "X", QStringLiteral("H2")));
  C.IsDevolveData = true;  // after a restart both indexes move
  ASSERT_TRUE(TWorkerQueueEditor::MoveWorker(M, C, "A", H1, "C", H1));
  EXPECT_EQ(OrderBy(q, H1, "F_ORIGINALINDEX"), QStringList({"B", "C", "A", "D", "E", "F"}));
}

TEST_F(QueueEditTest, DeleteSwapAndAppend) {
  TClientDataSet& q = *M.cdsWorkerQueue;
  // Deleting C at 3 lowers D, E and F from 4, 5, 6 to 3, 4, 5 in both indexes, so the numbers stay
  // without a gap.
  ASSERT_TRUE(TWorkerQueueEditor::DeleteWorker(M, "C", H1));
  EXPECT_EQ(OrderBy(q, H1, "F_CURRENTINDEX"), QStringList({"A", "B", "D", "E", "F"}));
  EXPECT_EQ(QueueValue(q, "F", H1, "F_CURRENTINDEX"), 5);
  EXPECT_EQ(QueueValue(q, "F", H1, "F_ORIGINALINDEX"), 5);
  // A swap exchanges the indexes of just these two rows: A takes F's 5 and F takes A's 1, with
  // nobody between them moving.
  ASSERT_TRUE(TWorkerQueueEditor::SwapWorkers(M, "A", H1, "F", H1));
  EXPECT_EQ(QueueValue(q, "A", H1, "F_CURRENTINDEX"), 5);
  EXPECT_EQ(QueueValue(q, "F", H1, "F_ORIGINALINDEX"), 1);

  TDialogAnswerer answers;
  TClientDataSet append;
  // The list of technicians that can be appended. A is also in the queue already, G is suspended,
  // and Z, tried below, is missing from it.
  FillTable(&append, {{"F_ARCHIVESID", ftWideString, 10}, {"F_STATE", ftWideString, 10}},
            {{"A", "正常"}, {"G", "停牌"}});
  C.WorkerAppend = &append;
  answers.Answer(ID::OK);
  EXPECT_FALSE(TWorkerQueueEditor::AppendData(M, C, "A", H1));
  EXPECT_TRUE(answers.Last().text.endsWith(QStringLiteral("队列")));
  answers.Answer(ID::OK);
  EXPECT_FALSE(TWorkerQueueEditor::AppendData(M, C, "Z", H1));
  EXPECT_TRUE(answers.Last().text.endsWith(QStringLiteral("】无法参与排钟，请先下载信息到本地再操作。")));
  ASSERT_TRUE(TWorkerQueueEditor::AppendData(M, C, "G", H1));
  // Five remain in H1 after the deletion, so G joins behind them at 6. His state 4 comes from 停牌
  // in the list.
  EXPECT_EQ(QueueValue(q, "G", H1, "F_CURRENTINDEX"), 6);
  EXPECT_EQ(QueueValue(q, "G", H1, "F_WORKERSTATE"), 4);
  EXPECT_EQ(QueueValue(q, "G", H1, "F_QUEUESTATE"), 2);
  // The duplicate check goes by technician and job title together: A was refused for H1 above but
  // may join H2.
  ASSERT_TRUE(TWorkerQueueEditor::AppendData(M, C, "A", QStringLiteral("H2")));  // another job title works
}

// Attendance mode: a technician with a roster shift gets it; one without is
// asked about, suspended and given the shift box's shift.
TEST_F(QueueEditTest, AppendInAttendanceModeTakesTheRosterShiftOrSuspends) {
  FillShifts(M.cdsSchedule.get());
  // The roster has a column per day of the month; F_10 is enough here because the clock stands on
  // the 10th. K has no row in it.
  M.Sources.Roster = [](TDateTime) {
    TClientDataSet d;
    FillTable(&d, {{"F_ID", ftWideString, 10}, {"F_WORKID", ftWideString, 10}, {"F_10", ftWideString, 10}},
              {{"R1", "G", "S2"}});
    return d.Data();
  };
  TClientDataSet append;
  FillTable(&append, {{"F_ARCHIVESID", ftWideString, 10}, {"F_STATE", ftWideString, 10}}, {{"G", "正常"}, {"K", "正常"}});
  C.WorkerAppend = &append;
  C.AttendanceMode = true;
  C.ChosenScheduleID = QStringLiteral("S1");
  TDialogAnswerer answers;
  // No answer has been given at this point, as a technician with a roster shift is taken without a
  // question. He gets S2 from the roster and not the chosen S1.
  ASSERT_TRUE(TWorkerQueueEditor::AppendData(M, C, "G", H1));  // Noon of the 10th: his roster shift
  TClientDataSet& q = *M.cdsWorkerQueue;
  ASSERT_TRUE(q.Locate(QStringLiteral("F_WORKERID"), Variant(QStringLiteral("G"))));
  EXPECT_EQ(q.FieldByName(QStringLiteral("F_SCHEDULEID"))->AsString(), QStringLiteral("S2"));
  EXPECT_EQ(QueueValue(q, "G", H1, "F_WORKERSTATE"), 1);
  // Declining leaves K out of the queue, which is why the same append can be tried again with YES.
  answers.Answer(ID::NO);
  EXPECT_FALSE(TWorkerQueueEditor::AppendData(M, C, "K", H1));
  EXPECT_TRUE(answers.Last().text.endsWith(QStringLiteral("】当日没有考勤排钟！\r 确定继续操作，状态挂牌")));
  answers.Answer(ID::YES);
  ASSERT_TRUE(TWorkerQueueEditor::AppendData(M, C, "K", H1));
  ASSERT_TRUE(q.Locate(QStringLiteral("F_WORKERID"), Variant(QStringLiteral("K"))));
  EXPECT_EQ(q.FieldByName(QStringLiteral("F_SCHEDULEID"))->AsString(), QStringLiteral("S1"));
  // State 3 overrides the 正常 of his list entry, because he was accepted without a roster shift.
  EXPECT_EQ(QueueValue(q, "K", H1, "F_WORKERSTATE"), 3);
}

TEST_F(QueueEditTest, DynamicMovesKeepToTheStateGroupAndTheIndexList) {
  M.Parameters.WorkerQueueType = 1;
  // In a queue of type 1 the order is carried by the next index, so the original indexes stay 0. S
  // is in state 4 and thus in another group than A, B and C.
  FillQueue(M.cdsWorkerQueue.get(), {{"A", "H1", 1, 0, 1}, {"B", "H1", 2, 0, 2}, {"C", "H1", 3, 0, 3},
                                     {"S", "H1", 4, 0, 4, 4}});
  FillTable(M.cdsHeadShipTmp.get(), {{"F_ID", ftWideString, 10}, {"F_ISCHANGEMODEL", ftInteger}}, {{"H1", 0}});
  M.QueueRestarted = true;
  // Builds the index list from the queue. It has to exist before the moves, since they must change
  // the list along with the rows.
  TWorkerQueueArrange::ReindexDynamicQueue(M);
  TDialogAnswerer answers;
  answers.Answer(ID::OK);
  EXPECT_FALSE(TWorkerQueueEditor::MoveWorker(M, C, "A", H1, "S", H1));
  EXPECT_EQ(answers.Last().text, QStringLiteral("交换员工班次/状态不同不能交换位置"));
  ASSERT_TRUE(TWorkerQueueEditor::MoveWorker(M, C, "A", H1, "C", H1));  // moved down: behind C
  EXPECT_EQ(OrderBy(*M.cdsWorkerQueue, H1, "F_CURRENTINDEX"), QStringList({"B", "C", "A", "S"}));
  // Writes the list back into the queue. Had the move changed only the rows, the list would still
  // hold A, B, C and would undo it here.
  TWorkerQueueArrange::ApplyWorkerIndexList(M, *M.cdsWorkerQueue);
  EXPECT_EQ(OrderBy(*M.cdsWorkerQueue, H1, "F_NEXTINDEX"), QStringList({"B", "C", "A", "S"}));
}

// Common ground for the arrangement steps: the three shifts and a clock at noon. The queue is left
// to each test, as the starting order is what differs.
class ArrangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ScriptModule(M, Noon);
    FillShifts(M.cdsSchedule.get());
  }
  // Scripts the turn counts by kind. A kind that isn't given answers null, and each request is
  // noted in Asked with its kind number and period, so that a test can check which window was
  // counted.
  void Counts(Variant all, Variant named = Variant::Null(), Variant added = Variant::Null()) {
    // Copies the packets into the lambda, because it is called long after Counts has returned;
    // only Asked is reached through this.
    M.Sources.TurnCounts = [=, this](TTurnCountKind k, const QString& s, const QString& e, bool) {
      Asked << QStringLiteral("%1 %2..%3").arg(int(k)).arg(s, e);
      return k == TTurnCountKind::All ? all : k == TTurnCountKind::Named ? named : added;
    };
  }
  TAutoWorkerQueueTimeModule M;
  QStringList Asked;
};

TEST_F(ArrangeTest, EveningCombineGroupsByTodaysTurns) {
  FillQueue(M.cdsWorkerQueue.get(), {{"A", "H1", 1, 1}, {"B", "H1", 2, 2}, {"C", "H1", 3, 3}, {"D", "H1", 4, 4},
                                     {"E", "H1", 5, 5}, {"X", "H2", 1, 7}});
  Counts(CountPacket({{"H1", "B", 0}, {"H1", "D", 1}, {"H1", "A", 2}, {"H1", "E", 2}, {"H2", "X", 5}}));
  // Keeps H2 out of the combine. X is alone there, so a renumbering would turn its original index
  // from 7 into 1.
  M.Parameters.CombineScheduleDebarHeadShipIDs = QStringLiteral("H2");
  TWorkerQueueArrange::CombineWorkerQuque(M, false, false, true, false);
  // C has no count row and leads with B (0); then D (1); then A and E by their original order.
  EXPECT_EQ(OrderBy(*M.cdsWorkerQueue, H1, "F_ORIGINALINDEX"), QStringList({"B", "C", "D", "A", "E"}));
  EXPECT_EQ(QueueValue(*M.cdsWorkerQueue, "C", H1, "F_ORIGINALINDEX"), 2);
  EXPECT_EQ(QueueValue(*M.cdsWorkerQueue, "C", H1, "F_CURRENTINDEX"), 3);  // a shift combine sets the original order only
  EXPECT_EQ(QueueValue(*M.cdsWorkerQueue, "E", H1, "F_ASSISTANT"), 5);
  EXPECT_EQ(QueueValue(*M.cdsWorkerQueue, "X", "H2", "F_ORIGINALINDEX"), 7);  // left alone
  // One request is enough for this order: it needs the total counts only, not the named or added
  // ones.
  ASSERT_EQ(Asked.size(), 1);
  EXPECT_EQ(Asked[0], QStringLiteral("0 2024-05-10 09:00:00..2024-05-11 02:00:00"));  // today's window
}

TEST_F(ArrangeTest, NamedAndAddedClocksOrderAGroupByScore) {
  M.Parameters.WorkerQueueType = 1;
  FillQueue(M.cdsWorkerQueue.get(), {{"A", "H1", 1, 0, 1}, {"B", "H1", 2, 0, 2}, {"C", "H1", 3, 0, 3}, {"D", "H1", 4, 0, 4}});
  // All four have 3 turns and so fall into one group, where only the score can separate them. One
  // named clock weighs 10000 and an added clock 1, so C with a single named clock beats B with
  // nine added ones.
  Counts(CountPacket({{"H1", "A", 3}, {"H1", "B", 3}, {"H1", "C", 3}, {"H1", "D", 3}}),
         CountPacket({{"H1", "C", 1}}), CountPacket({{"H1", "B", 9}}));
  M.NamedAddedOrder = true;
  TWorkerQueueArrange::CombineWorkerQuque(M, true, false, false, true);
  // C 10000, B 9, then A and D (0) in reverse of their order.
  EXPECT_EQ(OrderBy(*M.cdsWorkerQueue, H1, "F_CURRENTINDEX"), QStringList({"C", "B", "D", "A"}));
  // In a queue of type 1 the combine sets current and next index alike, unlike the shift combine
  // above, which leaves the current index alone.
  EXPECT_EQ(OrderBy(*M.cdsWorkerQueue, H1, "F_NEXTINDEX"), QStringList({"C", "B", "D", "A"}));
  EXPECT_TRUE(M.QueueRestarted);
  // This combine looks back at the business day before: it opened on the 9th and closed at 02:00
  // on the 10th.
  EXPECT_EQ(Asked[0], QStringLiteral("0 2024-05-09 09:00:00..2024-05-10 02:00:00"));  // yesterday's window
}

TEST_F(ArrangeTest, MorningCombineNumbersShiftByShift) {
  // Shifts come first, by start time, and turns count only within a shift: C of S1 (9:00) leads,
  // then S2 (18:00) with D on 0 turns before A on 4, and B without a shift is last.
  FillQueue(M.cdsWorkerQueue.get(), {{"A", "H1", 1, 1, 0, 1, 0, "S2"}, {"B", "H1", 2, 2, 0, 1, 0, ""},
                                     {"C", "H1", 3, 3, 0, 1, 0, "S1"}, {"D", "H1", 4, 4, 0, 1, 0, "S2"}});
  Counts(CountPacket({{"H1", "D", 0}, {"H1", "A", 4}}));
  TWorkerQueueArrange::CombineWorkerQuque(M, true, false, false, false);
  EXPECT_EQ(OrderBy(*M.cdsWorkerQueue, H1, "F_ORIGINALINDEX"), QStringList({"C", "D", "A", "B"}));
}

TEST_F(ArrangeTest, RestartsAndShiftsFromTheRoster) {
  FillQueue(M.cdsWorkerQueue.get(), {{"A", "H1", 2, 1, 0, 2, 3, "S1"}, {"B", "H1", 1, 2, 0, 1, 1}});
  // Type 0 makes the current order the new original order, so A's original index goes from 1 to 2.
  // The restart also clears his 3 turns and sets the queue state from 1 to 2.
  TWorkerQueueArrange::StartWorkerQuque(M, 0, false);
  EXPECT_EQ(QueueValue(*M.cdsWorkerQueue, "A", H1, "F_ORIGINALINDEX"), 2);
  EXPECT_EQ(QueueValue(*M.cdsWorkerQueue, "A", H1, "F_TRUNTIMES"), 0);
  EXPECT_EQ(QueueValue(*M.cdsWorkerQueue, "A", H1, "F_QUEUESTATE"), 2);
  EXPECT_EQ(QueueValue(*M.cdsWorkerQueue, "A", H1, "F_NEXTINDEX"), 2);
  // Refilled because the restart before has already aligned the two indexes; type 1 goes the other
  // way and takes the current index from the original.
  FillQueue(M.cdsWorkerQueue.get(), {{"A", "H1", 2, 1}, {"B", "H1", 1, 2}});
  TWorkerQueueArrange::StartWorkerQuque(M, 1, false);
  EXPECT_EQ(OrderBy(*M.cdsWorkerQueue, H1, "F_CURRENTINDEX"), QStringList({"A", "B"}));
  M.Parameters.StartWorkerQueueType = 2;  // neither index moves for other types
  FillQueue(M.cdsWorkerQueue.get(), {{"A", "H1", 2, 1}, {"B", "H1", 1, 2}});
  TWorkerQueueArrange::StartWorkerQuque(M, 2, false);
  EXPECT_EQ(QueueValue(*M.cdsWorkerQueue, "A", H1, "F_CURRENTINDEX"), 2);
  EXPECT_EQ(QueueValue(*M.cdsWorkerQueue, "A", H1, "F_ORIGINALINDEX"), 1);

  FillQueue(M.cdsWorkerQueue.get(), {{"A", "H1", 1, 1}, {"B", "H1", 2, 2}, {"C", "H1", 3, 3}});
  // The roster for day 10 covers three cases: A has S3, which refers to queue shift S1, C has an
  // ID that is not among the shifts, and B has no row.
  FillTable(M.cdsDispose.get(), {{"F_WORKID", ftWideString, 10}, {"F_10", ftWideString, 10}},
            {{"A", "S3"}, {"C", "S9"}});
  TWorkerQueueArrange::DisposeWorkerQueue(M, 10);
  TClientDataSet& q = *M.cdsWorkerQueue;
  q.Locate(QStringLiteral("F_WORKERID"), Variant("A"));
  EXPECT_EQ(q.FieldByName(QStringLiteral("F_SCHEDULEID"))->AsString(), QStringLiteral("S1"));  // the queue shift S3 stands for
  // The start time is that of S3 itself, 12:00, and not the 9:00 of S1 whose ID he was given.
  EXPECT_EQ(q.FieldByName(QStringLiteral("F_STARTTIME"))->AsDateTime(), TDateTime::EncodeTime(12, 0, 0));
  q.Locate(QStringLiteral("F_WORKERID"), Variant("C"));
  EXPECT_EQ(q.FieldByName(QStringLiteral("F_SCHEDULEID"))->AsString(), QStringLiteral("S9"));  // unknown shift kept
  EXPECT_TRUE(q.FieldByName(QStringLiteral("F_STARTTIME"))->IsNull());
  EXPECT_EQ(QueueValue(q, "B", H1, "F_WORKERSTATE"), 3);  // no shift: suspended
  EXPECT_TRUE(TWorkerQueueArrange::MissingScheduleList(M, Noon).contains(QStringLiteral("没有考勤排钟。")));
}

TEST_F(ArrangeTest, IndexListCompactsAndKeepsNegativeValues) {
  M.Parameters.WorkerQueueType = 1;
  FillTable(M.cdsHeadShipTmp.get(), {{"F_ID", ftWideString, 10}, {"F_ISCHANGEMODEL", ftInteger}}, {{"H1", 0}});
  // Current, original and next index are numbered together. An index of 0 is not entered in the
  // list, so B and C add one entry each and A two.
  FillQueue(M.cdsWorkerQueue.get(), {{"A", "H1", 1, 7, 10}, {"B", "H1", 2, 0, -3}, {"C", "H1", 3, 0, 20, 4}});
  TWorkerQueueArrange::ReindexDynamicQueue(M);
  EXPECT_EQ(M.cdsWorkerIndex->RecordCount(), 4);  // A: next and original; B, C: next only
  TWorkerQueueArrange::ApplyWorkerIndexList(M, *M.cdsWorkerQueue);
  // The negative value sorts first and takes place 1, but comes back as -100 so that it stays
  // below the others. The 7, 10 and 20 behind it are compacted to 2, 3 and 4.
  EXPECT_EQ(QueueValue(*M.cdsWorkerQueue, "B", H1, "F_NEXTINDEX"), -100);
  EXPECT_EQ(QueueValue(*M.cdsWorkerQueue, "A", H1, "F_ORIGINALINDEX"), 2);
  EXPECT_EQ(QueueValue(*M.cdsWorkerQueue, "A", H1, "F_NEXTINDEX"), 3);
  EXPECT_EQ(QueueValue(*M.cdsWorkerQueue, "C", H1, "F_NEXTINDEX"), 4);
}

TEST_F(ArrangeTest, TurnZeroingAndTheRosterOfTomorrow) {
  FillTable(M.cdsVWorkerQueue.get(),
            {{"F_WORKERID", ftWideString, 10}, {"F_HEADSHIPID", ftWideString, 10}, {"F_HEADSHIPNAME", ftWideString, 10},
             {"F_TRUNTIMES", ftInteger}},
            {{"A", "H1", "足疗", 3}, {"B", "H1", "足疗", 0}, {"C", "H2", "按摩", 2}, {"D", "H3", "采耳", 4}});
  // The job titles are given as names in one string. D's 采耳 is not in it, and B has no turns to
  // clear, so two records remain, for A and C.
  TWorkerQueueArrange::WorkerQueueStatisticsTZero(M, QStringLiteral("足疗1按摩"));
  TClientDataSet& s = *M.cdsWorkerQueueStatistics;
  ASSERT_EQ(s.RecordCount(), 2);
  s.First();
  // Zeroing is booked as a counter entry: -3 added to his 3 turns makes 0.
  EXPECT_EQ(s.FieldByName(QStringLiteral("F_TURNTIME"))->AsInteger(), -3);
  EXPECT_EQ(s.FieldByName(QStringLiteral("F_TYPE"))->AsString(), QStringLiteral("清零"));
  EXPECT_EQ(s.FieldByName(QStringLiteral("F_REMARK"))->AsString(), QStringLiteral("自动整理"));
  M.cdsWorkerQueueLog->First();
  EXPECT_EQ(M.cdsWorkerQueueLog->FieldByName(QStringLiteral("F_REMARK"))->AsString(),
            QStringLiteral("员工:[A] 进行清零操作 轮数:-3"));

  // The evening of the last day of May, so that tomorrow lies in another month and both the day
  // column and the roster month have to change.
  ScriptModule(M, TDateTime::EncodeDateTime(2024, 5, 31, 20, 0, 0));
  FillQueue(M.cdsWorkerQueue.get(), {{"A", "H1", 1, 1, 0, 1, 0, "S1"}, {"B", "H1", 2, 2}});
  TClientDataSet& d = *M.cdsDisposeNew;
  // A has a June row with a shift on the 31st. Going by today's day number would overwrite that S2
  // instead of filling F_1.
  FillTable(&d, {{"F_ID", ftWideString, 20}, {"F_SHOPID", ftWideString, 10}, {"F_WORKID", ftWideString, 10},
                 {"F_MONTH", ftDateTime}, {"F_1", ftWideString, 10}, {"F_31", ftWideString, 10}},
            {{"R1", "001", "A", TDateTime::EncodeDate(2024, 6, 1), Variant::Null(), "S2"}});
  EXPECT_FALSE(TWorkerQueueArrange::SchedukeWorkerQueueToDispose(M, true).isNull());
  d.Locate(QStringLiteral("F_WORKID"), Variant("A"));
  EXPECT_EQ(d.FieldByName(QStringLiteral("F_1"))->AsString(), QStringLiteral("S1"));  // June the 1st
  EXPECT_EQ(d.FieldByName(QStringLiteral("F_31"))->AsString(), QStringLiteral("S2"));
  d.Locate(QStringLiteral("F_WORKID"), Variant("B"));
  // B has no June row, so one is added under the ID -10000 and dated to the first of the month.
  EXPECT_EQ(d.FieldByName(QStringLiteral("F_ID"))->AsString(), QStringLiteral("-10000"));
  EXPECT_EQ(d.FieldByName(QStringLiteral("F_MONTH"))->AsDateTime(), TDateTime::EncodeDate(2024, 6, 1));
}

TEST(TurnRule, ClockKindsAndParameters) {
  // The shop parameters are global to the program. They are reset here and again after the turn
  // checks, so that neither earlier nor later tests depend on these settings.
  ShopParameter = TShopWorkerQueueParameter();
  ShopParameter.IsWorkerPriorAddTrunTime = true;
  TWorkerQueueStatisticsRule::UpdateWorkerQueueParameter(QString());
  TClientDataSet heads;
  FillTable(&heads, {{"F_ID", ftWideString, 10}, {"F_ISNAMEDSTOP", ftInteger}, {"F_ISOVERTIMESTOP", ftInteger}},
            {{"H1", 0, 0}, {"H2", 1, 1}});
  // Passes in 2 turns, which the rule changes through the reference: a result of 2 means the clock
  // counts, 0 means it does not.
  auto turns = [&](const char* type, const char* kind, const char* head, bool plan = false) {
    int t = 2;
    TWorkerQueueStatisticsRule::GetTurnTimeByWQStatistics(QString(), QString::fromUtf8(type), QLatin1String(kind),
                                                          QLatin1String(head), plan, &heads, t);
    return t;
  };
  EXPECT_EQ(turns("正常", "7", "H1"), 2);  // a selected clock keeps its turns
  EXPECT_EQ(turns("正常", "3", "H1"), 0);  // named clocks count nothing by default
  EXPECT_EQ(turns("加班", "2", "H1"), 0);
  EXPECT_EQ(turns("优钟", "2", "H1"), 2);
  // The type goes before the kind: a clearing entry keeps its turns although a named clock, kind
  // 3, counts nothing at this point.
  EXPECT_EQ(turns("清零", "3", "H1"), 2);
  // Now the stop flags of the job title decide. H1 has none and counts named clocks and overtime,
  // while H2 has both. The parameters are taken over again before the next checks.
  ShopParameter.IsSettingTurnTimeCombineHeadShip = true;
  ShopParameter.AddTurnHeadShipByPlanAddClock = QStringLiteral("H2");
  TWorkerQueueStatisticsRule::UpdateWorkerQueueParameter(QString());
  EXPECT_EQ(turns("正常", "3", "H1"), 2);  // the job title without the stop flag counts it
  EXPECT_EQ(turns("加班", "2", "H1"), 2);
  EXPECT_EQ(turns("正常", "3", "H2"), 0);
  // The list of job titles for planned added clocks wins over the stop flags of H2.
  EXPECT_EQ(turns("正常", "6", "H2", true), 2);  // planned added clocks of a listed job title
  ShopParameter = TShopWorkerQueueParameter();

  EXPECT_EQ(TWorkerQueueStatisticsRule::StatisticsType("5", "1", true), QStringLiteral("优钟"));
  EXPECT_EQ(TWorkerQueueStatisticsRule::StatisticsType("2", "1", true), QStringLiteral("加班"));
  // With the first two flags set, the fourth makes the difference between 6 and 3; the third gives
  // 7 when the second is off.
  EXPECT_EQ(TWorkerQueueStatisticsRule::ClockKind(true, true, false, true), QStringLiteral("6"));
  EXPECT_EQ(TWorkerQueueStatisticsRule::ClockKind(true, true, false, false), QStringLiteral("3"));
  EXPECT_EQ(TWorkerQueueStatisticsRule::ClockKind(true, false, true, false), QStringLiteral("7"));
  EXPECT_EQ(TWorkerQueueStatisticsRule::ClockLabel(false, true, false), QStringLiteral("加钟"));
  EXPECT_EQ(TWorkerQueueStatisticsRule::ReportType(QStringLiteral("加班"), false), QStringLiteral("正常"));
  // One digit before 号 is left as it is, and two digits get a blank between. Blanks at the ends
  // go, the full-width one included, while one already inside stays.
  EXPECT_EQ(TWorkerQueueStatisticsRule::SpeechForm(QStringLiteral("A8号")), QStringLiteral("A8号"));
  EXPECT_EQ(TWorkerQueueStatisticsRule::SpeechForm(QStringLiteral("A18号")), QStringLiteral("A18 号"));
  EXPECT_EQ(TWorkerQueueStatisticsRule::SpeechForm(QStringLiteral(" 8 号　")), QStringLiteral("8 号"));
}

}  // namespace
