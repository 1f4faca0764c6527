// The dispatch rules on small datasets: typed job numbers, trait bits,
// technician texts, the dispatch selection, the smart-dispatch checks, the
// technician entry of a line and the change-of-technician suggestion.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/system_parameter.h"
#include "foundation/module_registry.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/message_box_host.h"
#include "rotation/dispatch/change_worker_rules.h"
#include "rotation/dispatch/dispatch_rules.h"
#include "reportengine/report.h"
#include "rotation/dispatch/input_worker_rules.h"
#include "rotation/dispatch/qr_code_ticket.h"
#include "rotation/dispatch/smart_dispatch_rules.h"
#include "tests/support/dialog_answerer.h"
#include "tests/rotation/rotation_fixture.h"
#include "tests/support/table_fill.h"
#include "tests/support/test_paths.h"

namespace {

using Dispatch::TTypedWorker;

// The text is cut at "/", spaces around a piece are dropped, and a trailing "+" becomes the flag
// instead of part of the number. A piece with no number left yields no entry, so "101//102/" gives
// two and a lone "+" gives none.
TEST(DispatchTextTest, TypedJobNumbers) {
  struct Case {
    const char* text;
    std::vector<TTypedWorker> want;
  };
  const Case cases[] = {
      {"101/102+/103", {{"101", false}, {"102", true}, {"103", false}}},
      {"101//102/", {{"101", false}, {"102", false}}},
      {" 101 + / ", {{"101", true}}},
      {"+", {}},
      {"", {}},
      {"101,102", {{"101,102", false}}},  // only "/" splits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Dispatch::ParseTypedWorkers(QString::fromUtf8(c.text)), c.want);
  }
}

// Levels are bits: level n stands for 1 shifted left by n - 1, so level 3 is 4, and level 0 adds
// nothing. With its flag set, RequiredTraits joins the level's bit to the item's traits: 5 | 2 =
// 7.
TEST(DispatchTextTest, LevelAndTraitBits) {
  EXPECT_EQ(Dispatch::LevelBit(1), 1);
  EXPECT_EQ(Dispatch::LevelBit(3), 4);
  EXPECT_EQ(Dispatch::LevelBit(0), 0);
  EXPECT_EQ(Dispatch::RequiredTraits(5, false, 2), 5);
  EXPECT_EQ(Dispatch::RequiredTraits(5, true, 2), 7);
  EXPECT_EQ(Dispatch::RequiredTraits(0, true, 0), 0);
  struct Case {
    int worker, required;
    bool has;
  };
  // A technician qualifies only when every required bit is present, not just one: 4 & 5 is 4,
  // which differs from 5, so trait 4 fails. Nothing required is met by anyone, even by trait 0.
  for (const Case& c : {Case{4, 5, false}, Case{7, 5, true}, Case{5, 5, true}, Case{0, 0, true}, Case{0, 1, false}}) {
    SCOPED_TRACE(testing::Message() << c.worker << " / " << c.required);
    EXPECT_EQ(Dispatch::HasTraits(c.worker, c.required), c.has);
  }
}

TEST(DispatchTextTest, TechnicianPartsAndTheirReplacement) {
  // A part is the number, "+" when named, the job title and the money factor. Whole factors print
  // without decimals and 50.5 keeps its own. An unfilled slot carries the sex word where the
  // number would stand.
  EXPECT_EQ(Dispatch::WorkerPart("101", true, QStringLiteral(u"按摩师"), 100), QStringLiteral(u"101+按摩师100%"));
  EXPECT_EQ(Dispatch::WorkerPart(QStringLiteral(u"女"), false, QStringLiteral(u"足疗"), 50.5), QStringLiteral(u"女足疗50.5%"));
  struct Case {
    const char16_t *text, *oldPart, *newPart, *want;
  };
  // The old part is matched without regard to case, as the AB row shows. When it does not occur,
  // as in the last row, the text comes back unchanged.
  const Case cases[] = {
      // Only the first occurrence changes; the other parts stay.
      {u"女按摩师100%|102足疗50%|女按摩师100%", u"女按摩师100%", u"101按摩师100%", u"101按摩师100%|102足疗50%|女按摩师100%"},
      {u"ab足疗100%", u"AB足疗100%", u"101足疗100%", u"101足疗100%"},
      {u"102足疗50%", u"女足疗50%", u"101足疗50%", u"102足疗50%"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TSmartDispatch::ReplacePart(QString::fromUtf16(c.text), QString::fromUtf16(c.oldPart), QString::fromUtf16(c.newPart)),
              QString::fromUtf16(c.want));
}

// A board's queue and technician list: job numbers differ from archive ids.
class DispatchSelectionTest : public ::testing::Test {
 protected:
  // Workers maps the typed job number (F_ID) to the archive id, while the queue knows archive ids
  // only. A5 stands in two queues with different states, and A6 has no queue row, so his archive
  // state has to decide.
  void SetUp() override {
    FillTable(&Workers, {{"F_ID", ftString}, {"F_ARCHIVESID", ftString}, {"F_SEX", ftString}, {"F_STATE", ftString},
                         {"F_HEADSHIPTRAIT", ftInteger}},
              {{"101", "A1", "女", "正常", 7},
               {"102", "A2", "女", "正常", 4},
               {"103", "A3", "女", "正常", 7},
               {"104", "A4", "男", "正常", 7},
               {"105", "A5", "女", "正常", 7},
               {"106", "A6", "女", "离职", 7}});
    // A free at 5, B free at 9, C on overtime at 1, D suspended (4).
    FillTable(&Queue, {{"F_WORKERID", ftString}, {"F_HEADSHIPID", ftString}, {"F_SEX", ftString},
                       {"F_WORKERSTATE", ftInteger}, {"F_CURRENTINDEX", ftInteger}, {"F_QUEUESTATE", ftInteger}},
              {{"A1", "H1", "女", 1, 5, 2},
               {"A2", "H1", "女", 1, 9, 2},
               {"A3", "H1", "女", 5, 1, 1},
               {"A4", "H1", "男", 1, 2, 2},
               {"A5", "H1", "女", 4, 3, 2},
               {"A5", "H2", "女", 1, 1, 2}});
    // G1 asks for no trait. G5 asks for bits 1 and 4, which trait 7 covers and A2's trait 4 does
    // not.
    FillTable(&Goods, {{"F_ID", ftString}, {"F_HEADSHIPTRAIT", ftInteger}}, {{"G1", 0}, {"G5", 5}});
    // The three queue roles share one dataset here, so a single fill serves every lookup. Sources
    // holds pointers to the fixture's datasets, and what a proposal selects is read back from
    // Selection.
    Sources.Queue = &Queue;
    Sources.FixedQueue = &Queue;
    Sources.DynamicQueue = &Queue;
    Sources.Selection = &Selection;
    Sources.Workers = &Workers;
    Sources.Goods = &Goods;
  }
  // Rows are listed by archive id, or by the sex word for an unfilled slot, with "+" for named and
  // "*" for picked automatically. The filter is switched off first so that hidden rows count too;
  // it stays off afterwards, with the cursor at the end.
  QStringList Selected() {
    QStringList out;
    Selection.SetFiltered(false);
    for (Selection.First(); !Selection.Eof(); Selection.Next())
      out << Selection.FieldByName("F_WORKERID")->AsString() + (Selection.FieldByName("F_ISNAMED")->AsInteger() ? "+" : "") +
                 (Selection.FieldByName("F_ISAUTO")->AsInteger() ? "*" : "");
    return out;
  }
  // Each call builds a new TDispatchSelection, but over the same Selection dataset, so rows of an
  // earlier proposal are still there when the next one starts. The tests rely on Propose replacing
  // them rather than adding to them.
  TDispatchProposalResult Propose(const char* typed, int female, const char* goods = "G1", bool withSex = true) {
    TDispatchSelection s(Sources);
    TDispatchProposal p;
    p.HeadShipID = "H1";
    p.HeadShipName = QStringLiteral(u"足疗");
    p.TypedWorkers = QString::fromUtf8(typed);
    p.Female = female;
    p.GoodsID = goods;
    p.WithSex = withSex;
    return s.Propose(p);
  }
  TClientDataSet Workers, Queue, Goods, Selection;
  TDispatchSources Sources;
  TDialogAnswerer Answers;
};

TEST_F(DispatchSelectionTest, TypedAndQueuedTechniciansInOrder) {
  // 101 and 102 typed; two women from the queue: free ones in queue order
  // first (A1, A2 typed, so none left free), then overtime C.
  const TDispatchProposalResult r = Propose("101/102+/101+", 1);
  EXPECT_TRUE(r.Ok);
  // 101 is typed first without and then with "+": it stays one row in its first place and ends up
  // named. A3 is the only woman left for H1, since A5 is suspended there.
  EXPECT_EQ(Selected(), (QStringList{"A1+", "A2+", "A3*"}));
  // The selection holds archive ids, but AutoNumbers is given in job numbers, so A3 appears as
  // 103.
  EXPECT_EQ(r.AutoNumbers, QStringLiteral("103"));
  EXPECT_EQ(r.Total, 3);
  // Leaving the job-number field again drops the automatic rows.
  EXPECT_EQ(Propose("101", 1, "G1", false).Total, 1);
}

// A technician selected for two job titles stays once, also when the
// repeat is the last row.
TEST_F(DispatchSelectionTest, ATechnicianOfTwoTitlesStaysOnce) {
  // The two checks add to one selection: A1 and A2 for H1, then A1 again for H2. Removing the
  // later row keeps the order A1, A2; removing the earlier one would give A2, A1.
  TDispatchSelection s(Sources);
  ASSERT_TRUE(s.CheckInputWorkers("H1", "101/102").Ok);
  ASSERT_TRUE(s.CheckInputWorkers("H2", "101").Ok);
  s.RemoveDuplicateWorkers();
  EXPECT_EQ(Selected(), (QStringList{"A1", "A2"}));
}

TEST_F(DispatchSelectionTest, FreeBeforeOvertimeAndTraitsOfTheItem) {
  Propose("", 3);
  // State outranks position: A3 has the lowest index, 1, yet follows A1 at 5 and A2 at 9 because
  // she is on overtime. A4 at 2 is a man and A5 at 3 is suspended, so neither is picked.
  EXPECT_EQ(Selected(), (QStringList{"A1*", "A2*", "A3*"}));
  // Item trait 5: A2 (trait 4) is skipped; a shortage asks, Yes keeps a slot.
  Answers.Answer(ID::YES);
  Propose("", 3, "G5");
  // Three are wanted and two fit, so the third row holds the sex word in place of an archive id
  // and still counts as an automatic pick.
  EXPECT_EQ(Selected(), (QStringList{"A1*", "A3*", QStringLiteral(u"女*")}));
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"您输入女足疗上钟人数大于待钟人数\r是否继续？"));
}

TEST_F(DispatchSelectionTest, ShortageAnsweredNoDropsThePicks) {
  // The reply has to be queued before the call, because the question is asked inside Propose.
  Answers.Answer(ID::YES);
  Propose("", 5);
  // Two unfilled slots stay, one row each (slots are never duplicates).
  EXPECT_EQ(Selected(), (QStringList{"A1*", "A2*", "A3*", QStringLiteral(u"女*"), QStringLiteral(u"女*")}));
  Answers.Answer(ID::NO);
  // Five women are wanted and three can be had, so the question comes again. No removes the
  // automatic picks, the three real ones included, while the typed 104 stays; Focus points to the
  // women's count as the entry to correct.
  const TDispatchProposalResult r = Propose("104", 5);
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(r.Focus, TDispatchProposalResult::FemaleCount);
  EXPECT_EQ(Selected(), (QStringList{"A4"}));
}

TEST_F(DispatchSelectionTest, DontServeListSkipsOnlyThePick) {
  // The rule receives the archive id, not the job number. It steers the automatic pick from A1 to
  // A2, but a typed 101 is still accepted.
  Sources.IsDontWorker = [](const QString& a) { return a == "A1"; };
  Propose("", 1);
  EXPECT_EQ(Selected(), (QStringList{"A2*"}));
  Propose("101", 0);
  EXPECT_EQ(Selected(), (QStringList{"A1"}));
}

TEST_F(DispatchSelectionTest, TypedNumbersThatAreRefused) {
  struct Case {
    const char* typed;
    const char16_t* message;
    const char* offending;
  };
  // One bad number refuses the whole entry, though 101 in the first case is fine, and Offending
  // names just the number at fault. The state in the job title's own queue is looked at, and the
  // archive state serves for 106, who has no queue row.
  const Case cases[] = {
      {"101/105", u"您输入【105】的状态为：停牌，请检查!", "105"},  // suspended in this job title's queue
      {"999", u"您输入【999】为无效工号，请检查!", "999"},
      {"106", u"您输入【106】的状态为：离职，请检查!", "106"},  // not queued, not in normal state
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Answers.Answer(ID::OK);
    const TDispatchProposalResult r = Propose(c.typed, 0);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Focus, TDispatchProposalResult::WorkerIds);
    EXPECT_EQ(r.Offending, QString::fromUtf8(c.offending));
    EXPECT_EQ(Answers.Last().text, QString::fromUtf16(c.message));
  }
  // Suspended in H1, yet accepted for H2 where he stands free.
  TDispatchSelection s(Sources);
  EXPECT_TRUE(s.CheckInputWorkers("H2", "105").Ok);
}

// Smart dispatch: the typed number is checked by its archive id.
TEST_F(DispatchSelectionTest, SmartDispatchWarnings) {
  TSmartDispatch smart(&Workers, &Selection);
  // Goods is refilled with other columns and now holds waiting lines instead of items. F_SEX and
  // F_HEADSHIPID are what a line asks for; L2 takes either sex.
  FillTable(&Goods, {{"F_ID", ftString}, {"F_CONSUMEWORKERID", ftString}, {"F_WORKERID", ftString}, {"F_SEX", ftString},
                     {"F_HEADSHIPID", ftString}, {"F_ROOMID", ftString}},
            {{"L1", "CW1", "女", "女", "H1", "R12"}, {"L2", "CW2", "随意", "随意", "H1", "R1"}, {"L3", "CW3", "男", "男", "H2", "R12"}});
  smart.LoadData(Goods.Data(), false);
  smart.LoadWorkerQueue(Queue.Data(), true);
  // This is a reference to the list inside smart. Check and Enter work on its current record, so
  // the row has to be set before each call.
  TClientDataSet& list = smart.List();
  struct Case {
    int row;
    const char* job;
    QStringList warnings;
  };
  // Warnings are collected, not cut off at the first: row 3 wants a man of H2, and 101 is a woman
  // queued for H1, so both mismatches are reported, sex before job title.
  const Case cases[] = {
      {1, "101", {}},
      {1, "104", {QStringLiteral(u"性别不符合")}},
      {1, "103", {QStringLiteral(u"该员工已在上钟或待上钟状态")}},  // overtime counts as not free here
      {3, "101", {QStringLiteral(u"性别不符合"), QStringLiteral(u"职务不符合")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.job);
    list.SetRecNo(c.row);
    EXPECT_EQ(smart.Check(c.job).Warnings, c.warnings);
  }
  list.SetRecNo(1);
  EXPECT_TRUE(smart.Enter("101"));
  EXPECT_EQ(Selected(), (QStringList{"A1*"}));
  // The same technician on the next row: already selected, needs Yes.
  list.SetRecNo(2);
  Answers.Answer(ID::NO);
  EXPECT_FALSE(smart.Enter("101"));
  // After the No the row has no technician at all, although the line was loaded with the sex word
  // in F_WORKERID.
  EXPECT_TRUE(list.FieldByName("F_WORKERID")->IsNull());
  Answers.Answer(ID::OK);
  EXPECT_FALSE(smart.Enter("999"));
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"您输入的[999]员工编号不存在，请检查！"));
  // Each room is named once, in list order: R12, R1, R12 gives R12, R1. Rows still without a
  // technician count as well, since only the first was filled.
  EXPECT_EQ(TSmartDispatch::AnnouncementRooms(list), (QStringList{"R12", "R1"}));
}

// The technicians of one line.
class InputWorkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FillTable(&Lines, {{"F_ID", ftString}, {"F_RECEIVEID", ftString}, {"F_GOODSID", ftString}, {"F_WORKERDEDUCT", ftString}},
              {{"L1", "R1", "G1", ""}});
    CreateLineWorkers(&Workers);
    // Two commission rules for G1 mean two technician rows per line: H1 at 100 and H2 at 50. The
    // factors reappear as the percentages in the line's text.
    FillTable(&Details, {{"F_AUTOID", ftString}, {"F_GOODSID", ftString}, {"F_HEADSHIPID", ftString},
                         {"F_MONEYFACTOR", ftFloat}, {"F_DEDUCT", ftFloat}, {"F_DEDUCTTYPE", ftString}},
              {{"1", "G1", "H1", 100.0, 20.0, "%"}, {"2", "G1", "H2", 50.0, 10.0, "%"}});
    FillTable(&Goods, {{"F_ID", ftString}, {"F_ISINPUTDEDUCT", ftInteger}}, {{"G1", 0}});
    FillTable(&Technicians, {{"F_ID", ftString}, {"F_ARCHIVESID", ftString}, {"F_STATE", ftString}},
              {{"101", "A1", "正常"}, {"102", "A2", "正常"}, {"103", "A3", "停职"}});
    FillTable(&HeadShips, {{"F_ID", ftString}, {"F_NAME", ftString}, {"F_TYPE", ftInteger}},
              {{"H1", "足疗", 0}, {"H2", "按摩", 0}, {"H9", "部长", 1}});
    S.Lines = &Lines;
    S.Workers = &Workers;
    S.DeductDetails = &Details;
    S.Goods = &Goods;
    S.Technicians = &Technicians;
    S.HeadShips = &HeadShips;
    // Numbered ids make new rows predictable: the first created is CW1, the next CW2. IsInLeave is
    // asked by archive id, and Now is fixed so that results do not depend on the real clock.
    S.NewID = [this] { return QStringLiteral("CW%1").arg(++Ids); };
    S.IsInLeave = [](const QString& a) { return a == "A2"; };
    S.Now = [] { return TDateTime::EncodeDateTime(2024, 5, 10, 20, 0, 0); };
  }
  // Rows count from 1. Reading one also makes it the current record, so a test that goes on to
  // assign a technician has to set its row again.
  QString Row(int i, const char* f) {
    Workers.SetRecNo(i);
    return Workers.FieldByName(QLatin1String(f))->AsString();
  }
  TClientDataSet Lines, Workers, Details, Goods, Technicians, HeadShips;
  TInputWorkerSources S;
  int Ids = 0;
  TDialogAnswerer Answers;
};

TEST_F(InputWorkerTest, RowsFromTheCommissionDetails) {
  TInputWorkerEntry entry(S);
  EXPECT_EQ(entry.MinisterCostHeadShipIds(), QStringLiteral("'H9'"));
  // One row is created for each commission rule of the line's item, without a technician yet.
  ASSERT_TRUE(entry.PrepareConsumeWorker());
  ASSERT_EQ(Workers.RecordCount(), 2);
  EXPECT_EQ(Row(2, "F_HEADSHIPID"), "H2");
  EXPECT_EQ(Row(2, "F_ID"), "CW2");
  // A third rule later: one more row, except for a type-1 job title the
  // line already has.
  Details.AppendRecord({Variant("3"), Variant("G1"), Variant("H9"), Variant(10.0), Variant(0.0), Variant("元")});
  // Preparing again keeps the two rows already there and adds only what the new rule needs, 2 + 1
  // = 3, so it can be repeated on a line that has rows.
  EXPECT_TRUE(TInputWorkerEntry(S).PrepareConsumeWorker());
  EXPECT_EQ(Workers.RecordCount(), 3);
  Details.AppendRecord({Variant("4"), Variant("G1"), Variant("H9"), Variant(20.0), Variant(0.0), Variant("元")});
  EXPECT_TRUE(TInputWorkerEntry(S).PrepareConsumeWorker());
  EXPECT_EQ(Workers.RecordCount(), 3);
}

TEST_F(InputWorkerTest, GridSuffixesAndRefusalsOnEveryPath) {
  TInputWorkerEntry entry(S);
  entry.PrepareConsumeWorker();
  struct Case {
    const char* cell;
    int named, added;
  };
  // "+" marks a named clock and "*" an added one. Both flags are rewritten on every assignment:
  // "101*" clears the named mark left by "101+", and plain "101" clears both.
  for (const Case& c : {Case{"101+", 1, 0}, Case{"101*", 0, 1}, Case{"101", 0, 0}}) {
    SCOPED_TRACE(c.cell);
    Workers.SetRecNo(1);
    EXPECT_TRUE(entry.AssignWorker(c.cell).Ok);
    EXPECT_EQ(Row(1, "F_WORKERID"), "A1");
    EXPECT_EQ(Row(1, "F_ISNAMED").toInt(), c.named);
    EXPECT_EQ(Row(1, "F_ISADDCLOCK").toInt(), c.added);
  }
  // A technician on leave is refused in the grid, in the field and when
  // the dispatch fills him in; one not in normal state in the grid.
  const QString leave = QStringLiteral(u"[工号：102]的状态是请假中或未销假, 不能派工！");
  // Row above left the cursor on row 1, which has a technician. Row 2 is empty, so a refusal can
  // be seen to leave it so.
  Workers.SetRecNo(2);
  Answers.Answer(ID::OK);
  EXPECT_FALSE(entry.AssignWorker("102+").Ok);
  EXPECT_EQ(Answers.Last().text, leave);
  EXPECT_TRUE(Workers.FieldByName("F_WORKERID")->IsNull());
  Answers.Answer(ID::OK);
  EXPECT_FALSE(entry.AssignFromField("102+").Ok);
  EXPECT_EQ(Answers.Last().text, leave);
  Answers.Answer(ID::OK);
  // This path takes an archive id and a job title, where the two before take a job number; the
  // message still shows the job number 102.
  EXPECT_FALSE(entry.FillFirstWorker("A2", "H2", false).Ok);
  EXPECT_EQ(Answers.Last().text, leave);
  Answers.Answer(ID::OK);
  Workers.SetRecNo(2);
  EXPECT_FALSE(entry.AssignWorker("103").Ok);
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"[工号：103]的状态是停职，请检查！"));
}

TEST_F(InputWorkerTest, FinishingWritesTheTextAndDropsEmptyRows) {
  TInputWorkerEntry entry(S);
  entry.PrepareConsumeWorker();
  // The dispatch's named technician goes on his job title's row; the row
  // left without a technician is dropped.
  EXPECT_TRUE(entry.FillFirstWorker("A1", "H1", true).Ok);
  // Any filter is lifted so that the count covers the whole dataset and a row merely hidden would
  // not pass for a dropped one.
  Workers.SetFiltered(false);
  EXPECT_EQ(Workers.RecordCount(), 1);
  EXPECT_EQ(Lines.FieldByName("F_WORKERDEDUCT")->AsString(), QStringLiteral(u"101+足疗100%"));
  // An unfilled slot keeps its sex word in the text.
  Workers.EmptyDataSet();
  entry.PrepareConsumeWorker();
  // The sex word goes in where an archive id would. The row is found by job title, so H2's factor
  // of 50 ends up in the text.
  entry.FillFirstWorker(QStringLiteral(u"女"), "H2", false);
  EXPECT_EQ(Lines.FieldByName("F_WORKERDEDUCT")->AsString(), QStringLiteral(u"女按摩50%"));
  // An item without commission rules cannot take a technician.
  Workers.EmptyDataSet();
  Lines.Edit();
  // G0 has no row in the commission details, so no technician row can be built, and filling one in
  // fails as well.
  Lines.FieldByName("F_GOODSID")->SetAsString("G0");
  Lines.Post();
  Answers.Answer(ID::OK);
  EXPECT_FALSE(entry.PrepareConsumeWorker());
  EXPECT_FALSE(entry.FillFirstWorker("A1", "H1", false).Ok);
}

TEST_F(InputWorkerTest, ACheckedOutBillKeepsTheClockFlagsOfItsSavedRowsWithoutRight170) {
  // The rights are one global string with a character per right, so right 170 is at index 169; '0'
  // withholds it and '6' grants it. The old string is kept here and put back at the end for the
  // tests that follow.
  const QString popedom = UserPopedom;
  UserPopedom = QString(300, u'6');
  UserPopedom[169] = u'0';
  TClientDataSet receive;
  FillTable(&receive, {{"F_ID", ftString}, {"F_CHECKOUTID", ftString}}, {{"R1", "K1"}});
  S.Receive = &receive;
  // One saved row of the first rule; the second rule's row is new.
  Workers.AppendRecord({Variant("CW0"), Variant("L1"), Variant("R1"), Variant("H1"), Variant("A1"), Variant(0), Variant(0),
                        Variant(100.0), Variant(20.0), Variant("%"), Variant("1")});
  // Merging the change log makes the appended row count as already saved. Without this it would
  // look like a row added in this window, and its flags would stay open to change.
  Workers.MergeChangeLog();
  int recalculated = 0, ownHandler = 0;
  // This handler is set before the entry exists. The entry takes the field's OnChange over for its
  // lifetime and gives it back when the block ends, which the counter shows: 0 inside, 1 after the
  // later edit.
  Workers.FieldByName("F_ISNAMED")->OnChange = [&](TField*) { ++ownHandler; };
  {
    TInputWorkerEntry entry(S);
    EXPECT_TRUE(entry.IsCheckOut());
    EXPECT_FALSE(entry.IsCheckOutModifyWQS());
    entry.PrepareConsumeWorker();
    // The saved row already covers rule 1, so only the row for rule 2 is added.
    ASSERT_EQ(Workers.RecordCount(), 2);
    for (const char* flag : {"F_ISADDCLOCK", "F_ISNAMED"}) {
      SCOPED_TRACE(flag);
      Workers.SetRecNo(1);
      Answers.Answer(ID::OK);
      entry.SetFlag(QLatin1String(flag), true);
      EXPECT_EQ(Answers.Last().text, QStringLiteral(u"您无权限修改结账单技师为钟态！"));
      // A refused tick is undone, not just reported: the stored value is 0 again.
      EXPECT_EQ(Row(1, flag), "0");
    }
    // The row added in this window takes the tick.
    const int asked = int(Answers.Calls().size());
    Workers.SetRecNo(2);
    entry.SetFlag("F_ISADDCLOCK", true);
    EXPECT_EQ(Row(2, "F_ISADDCLOCK"), "1");
    // An unchanged number of dialogs proves that the new row was ticked without a question.
    EXPECT_EQ(int(Answers.Calls().size()), asked);
    EXPECT_EQ(ownHandler, 0);
  }
  // The entry gone, the field has its own handler again.
  Workers.SetRecNo(1);
  Workers.Edit();
  Workers.FieldByName("F_ISNAMED")->SetAsInteger(1);
  Workers.Post();
  EXPECT_EQ(ownHandler, 1);
  // With right 170, or on a bill not checked out, the change stands and the
  // commission is recalculated.
  S.RecalcDeduct = [&](TField*) { ++recalculated; };
  // Either condition alone is enough: the first pass has the right on a checked-out bill, the
  // second has neither right nor checkout. The flag goes 0 to 1 and back to 0, so both passes make
  // a real change and each recalculates once.
  for (const bool right : {true, false}) {
    SCOPED_TRACE(right);
    UserPopedom[169] = right ? u'6' : u'0';
    receive.Edit();
    receive.FieldByName("F_CHECKOUTID")->SetAsString(right ? "K1" : "");
    receive.Post();
    TInputWorkerEntry entry(S);
    EXPECT_TRUE(entry.IsCheckOutModifyWQS());
    Workers.SetRecNo(1);
    const int before = recalculated;
    entry.SetFlag("F_ISADDCLOCK", right);
    EXPECT_EQ(Row(1, "F_ISADDCLOCK"), right ? "1" : "0");
    EXPECT_EQ(recalculated, before + 1);
  }
  UserPopedom = popedom;
}

TEST_F(InputWorkerTest, ManualCommissionCellsAndRowsAddedByHand) {
  TInputWorkerEntry entry(S);
  entry.PrepareConsumeWorker();
  Workers.SetRecNo(1);
  struct Case {
    const char* field;
    const char* text;
    const char* message;  // empty: taken
    const char* stored;
  };
  // The cases build on each other, since a refused entry leaves the value of the case before. A
  // job title may be typed as id or name and is stored as id: 按摩 becomes H2, and the unknown 前台
  // leaves H2 in place.
  const Case cases[] = {
      {"F_HEADSHIPID", "H9", "", "H9"},
      {"F_HEADSHIPID", "按摩", "", "H2"},
      {"F_HEADSHIPID", "前台", "职务[前台]不存在，请检查！", "H2"},
      {"F_MONEYFACTOR", "80", "", "80"},
      {"F_MONEYFACTOR", "八十", "请输入正确的数字!", "80"},
      {"F_DEDUCTTYPE", "元", "", "元"},
      {"F_DEDUCTTYPE", "分", "提成方式只能是%或元！", "元"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.text);
    if (*c.message) Answers.Answer(ID::OK);
    const TInputWorkerResult r = entry.EditCommission(QLatin1String(c.field), QString::fromUtf8(c.text));
    EXPECT_EQ(r.Ok, !*c.message);
    if (*c.message) { EXPECT_EQ(Answers.Last().text, QString::fromUtf8(c.message)); }
    EXPECT_EQ(Row(1, c.field), QString::fromUtf8(c.stored));
  }
  // A row added by hand and left without its commission goes at the end;
  // one filled in stays.
  entry.AppendWorkerRow();
  EXPECT_EQ(Workers.RecordCount(), 3);
  // A row added by hand is tied to the current line at once.
  EXPECT_EQ(Row(3, "F_CONSUMEID"), "L1");
  Workers.SetRecNo(1);
  entry.AssignWorker("101");
  Workers.SetRecNo(3);
  entry.FinishInput();
  // Of three rows one remains: row 1 has a technician and a commission, row 2 has no technician,
  // and row 3 has neither.
  EXPECT_EQ(Workers.RecordCount(), 1);
  entry.AppendWorkerRow();
  for (const auto& [f, v] : {std::pair{"F_HEADSHIPID", "足疗"}, {"F_MONEYFACTOR", "50"}, {"F_DEDUCTFACTOR", "5"},
                             {"F_DEDUCTTYPE", "元"}})
    entry.EditCommission(QLatin1String(f), QString::fromUtf8(v));
  Answers.Answer(ID::OK);
  entry.AssignWorker("102");  // on leave: refused, the row stays without a technician
  entry.AssignWorker("101");
  entry.FinishInput();
  EXPECT_EQ(Workers.RecordCount(), 2);
  // The parts follow row order, joined by "|". Row 1 shows the edited title and factor, 按摩 and 80,
  // not the 足疗 and 100 it was created with; the same technician may stand on two rows.
  EXPECT_EQ(Lines.FieldByName("F_WORKERDEDUCT")->AsString(), QStringLiteral(u"101按摩80%|101足疗50%"));
}

// The suggestion of a replacement on a board's copies.
TEST_F(DispatchSelectionTest, ChangeWorkerSuggestion) {
  TClientDataSet consume, unfinished;
  // A line without an end time is still running. A4 has one such line, while A5 has two on
  // different bills, so it would be unclear which of them to change.
  FillTable(&consume, {{"F_WORKERID", ftString}, {"F_ENDDATETIME", ftDateTime}, {"F_STARTTIMES", ftInteger},
                       {"F_GOODSID", ftString}, {"F_RECEIVEID", ftString}, {"F_CONSUMEWORKERID", ftString},
                       {"F_HEADSHIPLEVEL", ftInteger}},
            {{"A4", Variant::Null(), 60, "G1", "R1", "CW1", 0}, {"A5", Variant::Null(), 60, "G1", "R1", "CW2", 0},
             {"A5", Variant::Null(), 60, "G1", "R2", "CW3", 0}});
  // The remark belongs to CW1, the line of A4, and records an earlier change on it. Technicians
  // found in it are not suggested again.
  FillTable(&unfinished, {{"F_CONSUMEWORKERID", ftString}, {"F_REMARK", ftString}}, {{"CW1", "1010->104"}});
  TChangeWorkerSources s;
  s.Consume = &consume;
  s.FixedQueue = &Queue;
  s.Unfinished = &unfinished;
  s.Selection = &Selection;
  s.Workers = &Workers;
  s.Goods = &Goods;
  s.IsDontWorker = [](const QString&, const QString& a) { return a == "A2"; };
  TChangeWorker change(s);
  struct Case {
    const char* sex;
    const char* want;
  };
  // Free A1 (at 5) would come first, but "101" stands inside the record
  // "1010->104"; A2 is on the guest's don't-serve list; overtime A3 last.
  for (const Case& c : {Case{"随意", "103"}, Case{"男", ""}, Case{"女", "103"}}) {
    SCOPED_TRACE(c.sex);
    const TChangeSuggestion r = change.SelectReplaceWorker("104", "H1", QString::fromUtf8(c.sex));
    EXPECT_TRUE(r.Ok);
    EXPECT_EQ(r.ReturnRecord, "1010->104");
    EXPECT_EQ(r.Replacement, QString::fromUtf8(c.want));
  }
  // Three suggestions leave one row, so each replaces the row of the one before.
  EXPECT_EQ(Selected(), (QStringList{"A3*"}));
  Answers.Answer(ID::OK);
  EXPECT_FALSE(change.SelectReplaceWorker("105", "H1", QStringLiteral(u"随意")).Ok);
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"请您输入的退钟技师存在同时多项目上钟, 请手工处理！"));
  Answers.Answer(ID::OK);
  EXPECT_FALSE(change.SelectReplaceWorker("101", "H1", QStringLiteral(u"随意")).Ok);
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"技师【101】未上钟，请您输入正确退钟技师！"));
  // The first flag, named, wins over the second, priority; with neither set it is an ordinary
  // turn.
  EXPECT_EQ(TChangeWorker::ClockLabel(true, true), QStringLiteral(u"点钟"));
  EXPECT_EQ(TChangeWorker::ClockLabel(false, true), QStringLiteral(u"优钟"));
  EXPECT_EQ(TChangeWorker::ClockLabel(false, false), QStringLiteral(u"排钟"));
  EXPECT_EQ(TChangeWorker::GoodsText(QStringLiteral(u"足浴"), 2.5), QStringLiteral(u"足浴*2"));
}

}  // namespace

namespace {

TEST(QrCodeTicketTest, PrintsTheCodeAndIdOnlyWhenTheLockIsOn) {
  QTemporaryDir folder;
  // The application path points to an empty temporary folder, so the report template is missing
  // until the test puts one there.
  SetWexoAppPath(folder.path());
  TDialogAnswerer answers;
  std::vector<QStringList> printed;
  // The hook takes the place of the printer and records the texts of the first page. The barcode's
  // text is added after them, so last() is the code. The 1 it returns is what a successful
  // PrintQrCodeTicket returns below.
  SetQrTicketPrinter([&](TReport& r) {
    printed.push_back(r.Prepared()->PageTexts(0));
    for (const TPreparedObject* o : r.Prepared()->Find(QStringLiteral("Barcode2D1"))) printed.back() << o->Text;
    return 1;
  });
  TShopWorkerQueueParameter p;
  ReplaceShopParameter(TShopWorkerQueueParameter(p));
  // No reply is queued here or for the blank code below: both end with 0 before the missing
  // template is noticed, so no message appears.
  EXPECT_EQ(PrintQrCodeTicket(QStringLiteral("LOCK-1"), QStringLiteral(u"手牌8001")), 0);  // lock off
  p.IsUseCabinetLock = true;
  ReplaceShopParameter(TShopWorkerQueueParameter(p));
  EXPECT_EQ(PrintQrCodeTicket(QStringLiteral("   "), QStringLiteral(u"手牌8001")), 0);
  answers.Answer(ID::OK);
  EXPECT_EQ(PrintQrCodeTicket(QStringLiteral("LOCK-1"), QString()), 0);
  EXPECT_EQ(answers.Last().text, QStringLiteral(u"报表文件不存在:Report\\QrCode.fr3"));
  // QFile::copy creates no folders, so Report has to exist before the template is copied in.
  QDir(folder.path()).mkpath(QStringLiteral("Report"));
  const QString target = folder.filePath(QStringLiteral("Report/QrCode.fr3"));
  ASSERT_TRUE(QFile::copy(TestReportDir() + QStringLiteral("/QrCode.fr3"), target));
  // A code that looks like an expression prints as it is.
  EXPECT_EQ(PrintQrCodeTicket(QStringLiteral("[Now]X"), QStringLiteral(u"手牌8001")), 1);
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_TRUE(printed[0].contains(QStringLiteral(u"手牌8001")));
  EXPECT_EQ(printed[0].last(), QStringLiteral("[Now]X"));
  // The main window's test print "测试消息框".
  TModuleRegistry registry;
  RegisterQrCodeTicketCommands(registry);
  // The command prints through the same hook with its own fixed tag and code, so it needs the lock
  // setting and the template from above.
  EXPECT_TRUE(registry.RunCommand(QStringLiteral("N43"), nullptr));
  ASSERT_EQ(printed.size(), 2u);
  EXPECT_TRUE(printed[1].contains(QStringLiteral(u"手牌8001")));
  EXPECT_EQ(printed[1].last(), QStringLiteral(u"手牌开锁二维码"));
  // A template without the 2D barcode.
  QFile f(target);
  // Overwriting the file is enough for the next call to see the new template, since it is read
  // again for each ticket. This one has mmoId only.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(R"(<?xml version="1.0" encoding="UTF-8"?><WexoReport version="1" title="t"><Page width="58" height="0" orientation="portrait" left="2" top="2" right="2" bottom="2"><Band kind="ReportTitle" name="B" height="10"><Text name="mmoId" left="0" top="0" width="50" height="8"></Text></Band></Page></WexoReport>)");
  f.close();
  answers.Answer(ID::OK);
  EXPECT_EQ(PrintQrCodeTicket(QStringLiteral("LOCK-1"), QString()), 0);
  EXPECT_EQ(answers.Last().text, QStringLiteral(u"报表文件:Report\\QrCode.fr3 内不包含名为 Barcode2D1 的对象"));
  // The hook refers to the local list of printed texts and the shop parameter is global, so both
  // are reset before the test ends.
  SetQrTicketPrinter(nullptr);
  ReplaceShopParameter(TShopWorkerQueueParameter());
}

}  // namespace
