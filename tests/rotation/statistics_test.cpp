// The rotation statistics as the checkout engine will call them, driven by a
// harness of its datasets against the in-process server.
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "rotation/queue/worker_queue_statistics_rule.h"
#include "tests/rotation/server_fixture.h"
#include "tests/support/table_fill.h"

namespace {

// The rule gets its input from two sides: the bill's time and room and the items' turn counts sit
// in server tables, while lines, line technicians and goods are datasets filled here. A case adds
// technicians with Line, calls Update and reads Statistics.
class StatisticsHarnessTest : public RotationServerTest {
 protected:
  void SetUp() override {
    RotationServerTest::SetUp();
    // The pending messages are static in the rule and outlive a case, so any left by an earlier
    // one would be counted in the next.
    TWorkerQueueStatisticsRule::DropPendingClockMessages();
    for (const char* t : {"T_RECEIVE", "T_GOODS", "T_CONSUME", "T_CONSUMEWORKER"}) Sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    Sql("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID, F_DATETIME) VALUES ('R1', '001', 'RM1', '2024-05-10 19:30:00.000')");
    Sql("INSERT INTO T_GOODS (F_ID, F_NAME, F_STARTTIMES, F_TURNTIME, F_ISOVERTIME) VALUES ('G1', '足浴', 60, 1, 1)");
    Sql("INSERT INTO T_GOODS (F_ID, F_NAME, F_STARTTIMES, F_TURNTIME, F_ISOVERTIME) VALUES ('G2', '采耳', 0, 2, 0)");
    Technician("A1", "01", "女", "H1", 1);
    Technician("A2", "02", "男", "H1", 2);
    Technician("A3", "03", "女", "H1", 3);
    // This copy of the goods has no F_TURNTIME, so the turn counts behind the expected rows, 1 for
    // G1 and 2 for G2, come from T_GOODS.
    FillTable(&Goods, {{"F_ID", ftWideString, 30}, {"F_NAME", ftWideString, 30}, {"F_STARTTIMES", ftInteger}, {"F_ISOVERTIME", ftInteger}},
              {{"G1", "足浴", 60, 1}, {"G2", "采耳", 0, 0}});
    FillTable(&Lines, {{"F_ID", ftWideString, 20}, {"F_GOODSID", ftWideString, 30}, {"F_AMOUNT", ftFloat},
                       {"F_STARTDATETIME", ftDateTime}, {"F_ENDDATETIME", ftDateTime}},
              {{"L1", "G1", 2.5, TDateTime::EncodeDateTime(2024, 5, 10, 19, 40, 0), Variant::Null()}, {"L2", "G2", 1.0}});
    Workers.FieldDefs().Clear();
    for (const char* f : {"F_ID", "F_WORKERID", "F_HEADSHIPID", "F_ConsumeId", "F_RECEIVEID"})
      Workers.FieldDefs().Add(QLatin1String(f), ftWideString, 20);
    for (const char* f : {"F_ISNAMED", "F_ISADDCLOCK", "F_SelClock", "F_WALKTHROUGHINDEX"})
      Workers.FieldDefs().Add(QLatin1String(f), ftInteger);
    Workers.FieldDefs().Add(QStringLiteral("F_ENTERDATETIME"), ftDateTime);
    Workers.CreateDataSet();
  }
  // Enters one technician with title H1 on bill R1. The values go in by position and must follow
  // the field order of SetUp. The entry time is FNow at the moment of the call, so a case moves
  // the clock between calls to set the order of entry.
  void Line(const char* id, const char* worker, const char* line, int named = 0, int added = 0, int selected = 0) {
    Workers.AppendRecord({Variant(id), Variant(worker), Variant("H1"), Variant(line), Variant("R1"), Variant(named),
                          Variant(added), Variant(selected), Variant(0), Variant(FNow)});
  }
  void Update(bool checkout = false) {
    TWorkerQueueStatisticsRule::UpdateWorkerQueueStatistics(QStringLiteral("001"), QStringLiteral("admin"), &Lines, &Workers,
                                                            &Statistics, &History, &Goods, &Virtual, &Mixed, &HeadShips,
                                                            checkout);
  }
  TClientDataSet Lines, Workers, Statistics, History, Goods, Virtual, Mixed, HeadShips;
};

TEST_F(StatisticsHarnessTest, NewLineTechniciansGetOneRowEachWithTheirTurns) {
  Line("CW1", "A1", "L1");
  Line("CW2", "A2", "L1", 1);
  Line("CW3", "A3", "L2", 0, 0, 1);
  std::vector<TWorkerClockMessage> sent;
  // The sender holds a reference to the local vector, which is why the case takes it out again
  // before it ends.
  TWorkerQueueStatisticsRule::SetClockMessageSender([&](const TWorkerClockMessage& m) { sent.push_back(m); });
  Update();
  ASSERT_EQ(Statistics.RecordCount(), 3);
  struct Want {
    const char* line;
    int turns, full, kind;
    const char* type;
    int ms;
  };
  // CW1 has amount 2.5 of a one-turn item and counts 2 turns. CW2 is on the same line but named: 0
  // turns, kind 3. CW3 has amount 1.0 of a two-turn item, so 2 turns, and its selected clock makes
  // it kind 7. The full value is the item's own turn count, whatever the amount.
  for (const Want& w : {Want{"CW1", 2, 1, 2, "正常", 0}, Want{"CW2", 0, 1, 3, "正常", 1}, Want{"CW3", 2, 2, 7, "正常", 2}}) {
    SCOPED_TRACE(w.line);
    ASSERT_TRUE(Statistics.Locate(QStringLiteral("F_CONSUMEWORKERID"), Variant(w.line)));
    EXPECT_EQ(Statistics.FieldByName(QStringLiteral("F_TURNTIME"))->AsInteger(), w.turns);
    EXPECT_EQ(Statistics.FieldByName(QStringLiteral("F_GOODSFULLTIME"))->AsInteger(), w.full);
    EXPECT_EQ(Statistics.FieldByName(QStringLiteral("F_QUEUESTATE"))->AsInteger(), w.kind);
    EXPECT_EQ(Statistics.FieldByName(QStringLiteral("F_TYPE"))->AsString(), QString::fromUtf8(w.type));
    EXPECT_EQ(Statistics.FieldByName(QStringLiteral("F_DATETIME"))->AsDateTime(),
              TDateTime::EncodeDateTime(2024, 5, 10, 19, 30, 0, w.ms));  // bill time + 0, 1, 2 ms
    EXPECT_FALSE(Statistics.FieldByName(QStringLiteral("F_ID"))->AsString().startsWith(u'-'));  // kind-60 ids
  }
  // The timed item keeps the line's times; the untimed one none.
  Statistics.Locate(QStringLiteral("F_CONSUMEWORKERID"), Variant("CW1"));
  EXPECT_EQ(Statistics.FieldByName(QStringLiteral("F_STARTTIMEBYGOODS"))->AsDateTime(), TDateTime::EncodeDateTime(2024, 5, 10, 19, 40, 0));
  Statistics.Locate(QStringLiteral("F_CONSUMEWORKERID"), Variant("CW3"));
  EXPECT_TRUE(Statistics.FieldByName(QStringLiteral("F_STARTTIMEBYPLAN"))->IsNull());
  // Clock messages wait for the caller's save.
  EXPECT_TRUE(sent.empty());
  TWorkerQueueStatisticsRule::SendPendingClockMessages();
  ASSERT_EQ(sent.size(), 3u);
  // Messages come in the order of the rows, so the second is CW2, the named one.
  EXPECT_EQ(sent[1].ClockLabel, QStringLiteral("点钟"));
  EXPECT_EQ(sent[0].GoodsText, QStringLiteral("足浴*2"));
  // No dataset of the harness holds a room; RM1 is found through the bill in T_RECEIVE.
  EXPECT_EQ(sent[0].RoomID, QStringLiteral("RM1"));
  TWorkerQueueStatisticsRule::SetClockMessageSender(nullptr);
}

TEST_F(StatisticsHarnessTest, ReplacingTheTechnicianOfASavedRow) {
  Line("CW1", "A1", "L1");
  // Merging the log makes CW1 count as saved, so the edit below is a change from A1 to A2 and not
  // part of a new row.
  Workers.MergeChangeLog();
  Sql("INSERT INTO T_WORKERQUEUESTATISTICS (F_ID, F_WORKERID, F_HEADSHIPID, F_DATETIME, F_TYPE, F_QUEUESTATE, F_TURNTIME, "
      "F_CONSUMEWORKERID, F_SHOPID) VALUES ('S9', 'A1', 'H1', '2024-05-10 19:30:00.000', '正常', 2, 2, 'CW1', '001')");
  Workers.Edit();
  Workers.FieldByName(QStringLiteral("F_WORKERID"))->SetAsString(QStringLiteral("A2"));
  Workers.Post();
  Update(true);
  // One row with one change: A2 takes over the saved row instead of getting a second one beside
  // it. The remark names both by job number, not by archive id.
  ASSERT_EQ(Statistics.RecordCount(), 1);
  EXPECT_EQ(Statistics.FieldByName(QStringLiteral("F_WORKERID"))->AsString(), QStringLiteral("A2"));
  EXPECT_EQ(Statistics.FieldByName(QStringLiteral("F_REMARK"))->AsString(), QStringLiteral("01->02"));
  EXPECT_EQ(Statistics.ChangeCount(), 1);
  EXPECT_TRUE(TWorkerQueueStatisticsRule::TakePendingClockMessages().empty());  // none at checkout
}

TEST_F(StatisticsHarnessTest, WaitingSlotsAreNumberedInOrderOfEntry) {
  TShopWorkerQueueParameter p = ShopParameterCopy();
  p.IsUseWalkthrough = true;
  ReplaceShopParameter(std::move(p));
  Line("CW1", "A1", "L1");
  SetNow(FNow.IncMinute(1));
  Line("CW4", "随意", "L2");
  // One minute forward and two back puts CW3 a minute before CW1 and CW4 a minute after it, so the
  // order of entry differs from the order of the rows.
  SetNow(FNow.IncMinute(-2));
  Line("CW3", "女", "L1");
  TWorkerQueueStatisticsRule::UpdateWorkThough(QStringLiteral("001"), &Lines, &Workers);
  auto index = [&](const char* id) {
    Workers.Locate(QStringLiteral("F_ID"), Variant(id));
    return Workers.FieldByName(QStringLiteral("F_WALKTHROUGHINDEX"))->AsInteger();
  };
  // Only rows holding a placeholder such as 女 or 随意 are numbered, in steps of 100 and across
  // lines. CW1 entered between the two but has a real technician: it stays 0 and uses up no
  // number.
  EXPECT_EQ(index("CW3"), 100);  // entered first
  EXPECT_EQ(index("CW4"), 200);
  EXPECT_EQ(index("CW1"), 0);
}

}  // namespace
