// The board's refresh against the server: the messages in their order, the
// room and hand-tag states the server computes from the demo shop's open
// bills as the tiles show them (on SQLite and on PostgreSQL), a failing
// read, and the hand-tag activation window.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "platform/client_data_set.h"
#include "platform/data_stamp.h"
#include "foundation/board_fields.h"
#include "foundation/shared/shared_routines.h"
#include "online/wexo_log.h"
#include "roomboard/hand_brand_activate_form.h"
#include "roomboard/room_board_data.h"
#include "roomboard/room_board_refresh.h"
#include "roomboard/room_tile.h"
#include "appserver/rules/roomboard/room_board_rules.h"
#include "appserver/rules/server_now.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "tests/roomboard/board_fixture.h"

namespace {

namespace M = RoomBoardMsg;

class BoardRefreshTest : public TBoardTest {
 protected:
  TRoomBoardRefreshInput Input(TRoomBoardKind kind) {
    TRoomBoardRefreshInput in;
    in.Kind = kind;
    QString day;
    GetWorkerQueueDayRange(in.StartDate, in.EndDate, day);  // the business day, as the window asks
    in.ShopId = in.SelectorShopId = in.WorkstationShopId = QStringLiteral("001");
    in.BusinessStartTime = QStringLiteral("08:00:00");
    in.BusinessEndTime = QStringLiteral("02:00:00");
    in.HasRight231 = true;
    in.Shop = ShopParameterCopy();
    in.Now = TDateTime::Now();
    TShopWorkerQueueParameter& p = in.Shop;
    p.IsUseRFIDDeiver = false;
    p.IsUseRoomStateViewReceiveTime = p.IsDestineCombineWorkerQueue = p.IsDepurate = p.IsUseBathhouseMode = true;
    p.DepurateType = 1;
    p.IsUseWorkerQueue = p.IsUseTeaBill = p.IsUseStopClock = true;
    p.WorkerQueueType = 1;
    return in;
  }
  // Applies the messages as the window does, in order.
  static void ApplyAll(TRoomBoardData& data, const TRecordingTask& task) {
    for (const auto& [id, value] : task.Messages) data.Apply(id, value);
  }
  static TTileFace Room(TRoomBoardData& data, const QString& show) {
    TClientDataSet* rooms = data.cdsRoom.get();
    EXPECT_TRUE(rooms->Locate(QStringLiteral("F_ROOMSHOWID"), Variant(show))) << show.toStdString();
    TTileContext c;
    c.Now = TDateTime::Now();
    return BuildTileFace(TTileKind::Room, ReadTileRow(TTileKind::Room, rooms), TTileSettings(), c);
  }
  // Walked on SQLite and on PostgreSQL.
  void TilesShowTheStatesOfTheOpenBills();
  void HandTagsShowTheirBillsAndLock();
  void AChangeBetweenTwoRefreshesIsInTheSecond();
};
using BoardRefreshOnPostgres = BoardOnPostgres<BoardRefreshTest>;

TEST_F(BoardRefreshTest, MessagesInTheirOrderForBothBoards) {
  TRecordingTask plain;
  RunRoomBoardRefresh(plain, Input(TRoomBoardKind::Plain));
  EXPECT_EQ(plain.Ids(), (QList<int>{998, 50, 300, 301, 51, 52, 53, 54, 48, 55, 56, 49, 57, 71, 58, 59, 70, 84, 60, 62, 61,
                                     63, 64, 65, 66, 997}));
  TRecordingTask filter;
  RunRoomBoardRefresh(filter, Input(TRoomBoardKind::Filter));
  EXPECT_EQ(filter.Ids(), (QList<int>{998, 50, 300, 301, 51, 52, 53, 54, 55, 48, 56, 49, 57, 71, 58, 59, 70, 84, 60, 62,
                                      61, 63, 64, 65, 997}));

  TRoomBoardRefreshInput bare = Input(TRoomBoardKind::Plain);
  bare.HasRight231 = false;
  TShopWorkerQueueParameter& p = bare.Shop;
  p.IsUseRoomStateViewReceiveTime = p.IsDestineCombineWorkerQueue = p.IsDepurate = p.IsUseBathhouseMode = false;
  p.IsUseWorkerQueue = p.IsUseTeaBill = p.IsUseStopClock = false;
  p.WorkerQueueType = 0;
  TRecordingTask few;
  RunRoomBoardRefresh(few, bare);
  EXPECT_EQ(few.Ids(), (QList<int>{998, 50, 300, 53, 54, 55, 56, 57, 71, 84, 62, 61, 63, 64, 65, 66, 997}));
  for (const auto& [id, value] : few.Messages) {
    if (id == M::ClockMsg) {
      EXPECT_EQ(value.toString(), QString());  // without right 231
    }
    if (id == M::WorkerCounts) {
      EXPECT_EQ(value.toMap().size(), 3);  // no rotation queue: three counts
    }
  }
}

void BoardRefreshTest::TilesShowTheStatesOfTheOpenBills() {
  TRecordingTask task;
  RunRoomBoardRefresh(task, Input(TRoomBoardKind::Plain));
  TRoomBoardData data(TRoomBoardKind::Plain);
  data.MarkOptions.Now = TDateTime::Now();
  ApplyAll(data, task);
  ASSERT_TRUE(data.cdsRoom->Active());
  EXPECT_EQ(data.cdsRoom->RecordCount(), 20);
  EXPECT_EQ(data.cdsHandBrand->RecordCount(), 30);
  EXPECT_EQ(data.Guests, 11);

  const struct {
    const char* room;
    const char16_t* state;
    const char16_t* line;
  } rooms[] = {{"101", u"使用中", u"使用中"}, {"102", u"未点单", u"未点单"}, {"103", u"已完成", u"已完成"},
               {"104", u"未点单", u"未点单"}, {"105", u"使用中", u"预结账"}, {"107", u"未点单", u"未点单"},
               {"108", u"空闲", u"空闲"},     {"201", u"已结账", u"已结账"}, {"203", u"空闲", u"维修"}};
  for (const auto& r : rooms) {
    const TTileFace f = Room(data, QString::fromLatin1(r.room));
    EXPECT_EQ(f.State, QString::fromUtf16(r.state)) << r.room;
    EXPECT_EQ(f.StateLine, QString::fromUtf16(r.line)) << r.room;
  }
  EXPECT_EQ(Room(data, QStringLiteral("101")).Guests, QStringLiteral("2"));
  EXPECT_EQ(Room(data, QStringLiteral("104")).Named, QStringLiteral("03"));
  EXPECT_EQ(Room(data, QStringLiteral("106")).Join, QStringLiteral("D-J001"));  // stamped from the open bills
  EXPECT_EQ(Room(data, QStringLiteral("107")).Join, QStringLiteral("D-J001"));
  EXPECT_EQ(Room(data, QStringLiteral("202")).Background, QColor(154, 255, 154));  // reserved
  const TTileFace running = Room(data, QStringLiteral("101"));
  bool ok = false;
  const int left = running.Counter.toInt(&ok);
  EXPECT_TRUE(ok);
  EXPECT_LE(left, 40);  // 60 minutes, 20 gone when the demo was made
  EXPECT_GE(left, 30);

  const TBoardCounters c = data.Counters(data.Guests, true, TDateTime::Now());
  EXPECT_EQ(c.RoomFree, QStringLiteral("空闲:12"));
  EXPECT_EQ(c.RoomUse, QStringLiteral("使用:8"));
  EXPECT_EQ(c.OnlyShowWait, QStringLiteral("待派工(1)"));
  EXPECT_EQ(c.Amount, QStringLiteral("客数:11"));

  // The consumption lines' texts and the hand tags' marks.
  TClientDataSet* cons = data.cdsVConsumeState.get();
  ASSERT_TRUE(cons->Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("D-C0002"))));
  EXPECT_EQ(BoardFields::Text(cons, QStringLiteral("F_CostTimes")), QStringLiteral("完成0"));
  EXPECT_EQ(data.cdsRoomMune->RecordCount(), 9);
}

void BoardRefreshTest::HandTagsShowTheirBillsAndLock() {
  TRoomBoardRefreshInput in = Input(TRoomBoardKind::Plain);
  in.IsRoomChecked = false;
  TRecordingTask task;
  RunRoomBoardRefresh(task, in);
  TRoomBoardData data(TRoomBoardKind::Plain);
  data.ListsRooms = false;
  data.MarkOptions.ListsHandBrands = true;
  data.MarkOptions.Now = TDateTime::Now();
  data.Shop = in.Shop;
  ApplyAll(data, task);
  TClientDataSet* tags = data.cdsHandBrand.get();
  ASSERT_TRUE(tags->Locate(QStringLiteral("F_SHOWID"), Variant(QStringLiteral("007"))));
  EXPECT_EQ(BoardFields::Text(tags, QStringLiteral("F_State")), QStringLiteral("占用"));
  EXPECT_EQ(BoardFields::Text(tags, QStringLiteral("F_VANCACY")), QStringLiteral("1"));  // waits for a man
  EXPECT_EQ(BoardFields::Text(tags, QStringLiteral("F_JOINID")), QStringLiteral("D-J001"));
  ASSERT_TRUE(tags->Locate(QStringLiteral("F_SHOWID"), Variant(QStringLiteral("002"))));
  const int tea = BoardFields::Int(tags, QStringLiteral("F_TEABILLSTR"));  // tea served 9 minutes before the demo
  EXPECT_GE(tea, 9);
  EXPECT_LE(tea, 20);
  EXPECT_TRUE(data.cdsLockingHandBrand->Locate(QStringLiteral("F_HANDBRANDID"), Variant(QStringLiteral("001-H011"))));
  // The refresh read the bath-house counts too; the tags' own counters
  // come without the bath-house mode.
  data.Shop.IsUseBathhouseMode = false;
  const TBoardCounters c = data.Counters(data.Guests, true, TDateTime::Now());
  EXPECT_EQ(c.HandBrandFree, QStringLiteral("空闲:23"));
  EXPECT_EQ(c.HandBrandUse, QStringLiteral("使用:7/0"));
  data.Shop.IsUseBathhouseMode = true;
  EXPECT_EQ(data.Counters(data.Guests, true, TDateTime::Now()).Amount, QStringLiteral("男6 女5"));
}

TEST_F(BoardRefreshTest, AFailingReadLeavesItsDatasetsAsTheyWere) {
  TRoomBoardData data(TRoomBoardKind::Plain);
  TRecordingTask first;
  RunRoomBoardRefresh(first, Input(TRoomBoardKind::Plain));
  ApplyAll(data, first);
  const int lines = data.cdsVConsumeState->RecordCount();
  ASSERT_GT(lines, 0);
  // A new line and a broken tea-bill table: the consumption group fails.
  Sql(QStringLiteral("INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID) VALUES ('X-C1', 'D-R0002', 'D001');"
                     "ALTER TABLE T_TEABILL RENAME TO T_TEABILL_OFF"));
  TRecordingTask second;
  RunRoomBoardRefresh(second, Input(TRoomBoardKind::Plain));
  Sql(QStringLiteral("ALTER TABLE T_TEABILL_OFF RENAME TO T_TEABILL; DELETE FROM T_CONSUME WHERE F_ID = 'X-C1'"));
  const QList<int> ids = second.Ids();
  EXPECT_FALSE(ids.contains(M::ConsumeState));
  EXPECT_FALSE(ids.contains(M::TotalCheckIn));
  EXPECT_TRUE(ids.contains(M::HandBrand));
  EXPECT_EQ(ids.last(), M::Finish);
  ApplyAll(data, second);
  EXPECT_EQ(data.cdsVConsumeState->RecordCount(), lines);
  EXPECT_EQ(data.cdsHandBrand->RecordCount(), 30);
}

TEST_F(BoardRefreshTest, SnapshotCallsBackOnlyWhenStatesChange) {
  TDatabase& db = FFixture->Server().Database();
  RegenerateRoomSnapshot(db, QStringLiteral("001"));
  EXPECT_FALSE(RegenerateRoomSnapshot(db, QStringLiteral("001")));  // nothing changed
  Sql(QStringLiteral("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID, F_PERSONAMOUNT) VALUES ('X-R1', '001', '001-R110', 1)"));
  EXPECT_TRUE(RegenerateRoomSnapshot(db, QStringLiteral("001")));
  EXPECT_FALSE(RegenerateRoomSnapshot(db, QStringLiteral("001")));
  Sql(QStringLiteral("DELETE FROM T_RECEIVE WHERE F_ID = 'X-R1'"));
  EXPECT_TRUE(RegenerateRoomSnapshot(db, QStringLiteral("001")));
}

// The stored snapshot is answered as the tables stand, with the time of
// that build; a shop that never had one stored has none. A bill saved by
// its rule is in the stored row soon after the save's answer.
TEST_F(BoardRefreshTest, TheStoredSnapshotIsAnsweredAsTheTablesStand) {
  const QString shop = QStringLiteral("001");
  TRoomRuleClient rooms;
  Sql(QStringLiteral("DELETE FROM T_ROOMJSON"));
  EXPECT_TRUE(rooms.GetRoomJsonByShopID(shop).isEmpty());
  EXPECT_TRUE(rooms.GetLastFreshTimeByShopID(shop).isEmpty());
  rooms.GenerateRoomFastForShow(shop);
  const QString stored = One(QStringLiteral("SELECT F_JSON FROM T_ROOMJSON WHERE F_SHOPID = '001'"));
  EXPECT_EQ(rooms.GetRoomJsonByShopID(shop), stored);
  EXPECT_EQ(rooms.GetLastFreshTimeByShopID(shop), One(QStringLiteral("SELECT F_FRESHTIME FROM T_ROOMJSON WHERE F_SHOPID = '001'")));
  EXPECT_EQ(rooms.GetFastLastFreshTimeByShopID(shop), rooms.GetLastFreshTimeByShopID(shop));

  // Written straight into the database: answered, though not yet stored.
  Sql(QStringLiteral("UPDATE T_ROOM SET F_STATEPLUS = '维修' WHERE F_ID = '001-R108'"));
  const QString now = rooms.GetRoomJsonByShopID(shop);
  EXPECT_NE(now, stored);
  EXPECT_TRUE(now.contains(QStringLiteral("维修")));
  EXPECT_EQ(One(QStringLiteral("SELECT F_JSON FROM T_ROOMJSON WHERE F_SHOPID = '001'")), stored);
  Sql(QStringLiteral("UPDATE T_ROOM SET F_STATEPLUS = NULL WHERE F_ID = '001-R108'"));

  // A bill saved by its rule.
  TReceiveRuleClient bills;
  TClientDataSet receive;
  receive.SetData(bills.GetByID(QStringLiteral("-1")));
  receive.Append();
  receive.FieldByName(QStringLiteral("F_ID"))->SetAsString(QStringLiteral("X-R9"));
  receive.FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(shop);
  receive.FieldByName(QStringLiteral("F_ROOMID"))->SetAsString(QStringLiteral("001-R110"));
  receive.FieldByName(QStringLiteral("F_PERSONAMOUNT"))->SetAsInteger(4);
  receive.Post();
  int errors = -1;
  QString message;
  bills.Save(receive.Delta(), Variant::Null(), errors, message);
  ASSERT_EQ(errors, 0) << message.toStdString();
  const QString saved = rooms.GetRoomJsonByShopID(shop);
  EXPECT_NE(saved, stored);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return One(QStringLiteral("SELECT F_JSON FROM T_ROOMJSON WHERE F_SHOPID = '001'")) == saved; }, 20000));
  Sql(QStringLiteral("DELETE FROM T_RECEIVE WHERE F_ID = 'X-R9'"));
}

// What is written between two refreshes, by a rule or straight into the
// database, is on the second one's tiles; a refresh without a write builds
// no snapshot and one after a write builds it once.
void BoardRefreshTest::AChangeBetweenTwoRefreshesIsInTheSecond() {
  const auto refresh = [&](TRoomBoardData& data) {
    TRecordingTask task;
    RunRoomBoardRefresh(task, Input(TRoomBoardKind::Plain));
    data.MarkOptions.Now = TDateTime::Now();
    ApplyAll(data, task);
  };
  const auto tagState = [](TRoomBoardData& data, const char* show) {
    EXPECT_TRUE(data.cdsHandBrand->Locate(QStringLiteral("F_SHOWID"), Variant(QString::fromLatin1(show))));
    return BoardFields::Text(data.cdsHandBrand.get(), QStringLiteral("F_State"));
  };
  TRoomBoardData data(TRoomBoardKind::Plain);
  refresh(data);
  ASSERT_EQ(Room(data, QStringLiteral("108")).State, QStringLiteral("空闲"));
  ASSERT_EQ(tagState(data, "020"), QStringLiteral("空闲"));
  const uint64_t before = RoomSnapshotBuilds();
  refresh(data);
  EXPECT_EQ(RoomSnapshotBuilds(), before);  // nothing written: the last build serves

  const struct {
    const char* change;
    const char* undo;
    const char* room;
    const char16_t* line;  // the room's state line, or the tag's state
  } changes[] = {
      {"INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID, F_PERSONAMOUNT) VALUES ('X-R2', '001', '001-R108', 3)",
       "DELETE FROM T_RECEIVE WHERE F_ID = 'X-R2'", "108", u"未点单"},
      {"UPDATE T_ROOM SET F_STATEPLUS = '维修' WHERE F_ID = '001-R108'",
       "UPDATE T_ROOM SET F_STATEPLUS = NULL WHERE F_ID = '001-R108'", "108", u"维修"},
      {"INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_HANDBRANDID, F_PERSONAMOUNT) VALUES ('X-R3', '001', '001-H020', 1)",
       "DELETE FROM T_RECEIVE WHERE F_ID = 'X-R3'", nullptr, u"占用"},
  };
  for (const auto& c : changes) {
    Sql(QString::fromUtf8(c.change));
    const uint64_t built = RoomSnapshotBuilds();
    refresh(data);
    EXPECT_EQ(RoomSnapshotBuilds(), built + 1) << c.change;  // one build serves the whole refresh
    if (c.room)
      EXPECT_EQ(Room(data, QString::fromLatin1(c.room)).StateLine, QString::fromUtf16(c.line)) << c.change;
    else
      EXPECT_EQ(tagState(data, "020"), QString::fromUtf16(c.line)) << c.change;
    Sql(QString::fromUtf8(c.undo));
    refresh(data);
    EXPECT_EQ(Room(data, QStringLiteral("108")).StateLine, QStringLiteral("空闲")) << c.undo;
    EXPECT_EQ(tagState(data, "020"), QStringLiteral("空闲")) << c.undo;
  }

  // A bill opened through the server's own rule between two refreshes.
  TRoomRuleClient rooms;
  Sql(QStringLiteral("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID, F_PERSONAMOUNT) VALUES ('X-R4', '001', '001-R108', 1)"));
  rooms.UpdateStateByID(QStringLiteral("001-R108"), false);
  refresh(data);
  EXPECT_EQ(Room(data, QStringLiteral("108")).State, QStringLiteral("未点单"));
  Sql(QStringLiteral("DELETE FROM T_RECEIVE WHERE F_ID = 'X-R4'"));
  rooms.UpdateStateByID(QStringLiteral("001-R108"), false);
  refresh(data);
  EXPECT_EQ(Room(data, QStringLiteral("108")).State, QStringLiteral("空闲"));
}

TEST_F(BoardRefreshTest, TilesShowTheStatesOfTheOpenBills) { TilesShowTheStatesOfTheOpenBills(); }
TEST_F(BoardRefreshOnPostgres, TilesShowTheStatesOfTheOpenBills) { TilesShowTheStatesOfTheOpenBills(); }
TEST_F(BoardRefreshTest, HandTagsShowTheirBillsAndLock) { HandTagsShowTheirBillsAndLock(); }
TEST_F(BoardRefreshOnPostgres, HandTagsShowTheirBillsAndLock) { HandTagsShowTheirBillsAndLock(); }
TEST_F(BoardRefreshTest, AChangeBetweenTwoRefreshesIsInTheSecond) { AChangeBetweenTwoRefreshesIsInTheSecond(); }
TEST_F(BoardRefreshOnPostgres, AChangeBetweenTwoRefreshesIsInTheSecond) { AChangeBetweenTwoRefreshesIsInTheSecond(); }

// Without the stop clock both line messages carry the same lines: the
// second load is a copy of the first, and the lines, the technicians' queue
// and the hand tags come out as when the lines are loaded and marked once.
TEST_F(BoardRefreshTest, TheSameLinesLoadedTwiceEndAsWhenLoadedOnce) {
  TRoomBoardRefreshInput in = Input(TRoomBoardKind::Plain);
  in.Shop.IsUseStopClock = false;
  TRecordingTask task;
  RunRoomBoardRefresh(task, in);
  const auto load = [&](TRoomBoardData& data, bool withClone) {
    data.ListsRooms = false;
    data.Shop = in.Shop;
    data.MarkOptions.ListsHandBrands = true;
    data.MarkOptions.IsShowWaitNamedID = true;
    data.MarkOptions.Now = in.Now;
    for (const auto& [id, value] : task.Messages)
      if (withClone || id != M::ConsumeStateClone) data.Apply(id, value);
  };
  TRoomBoardData twice(TRoomBoardKind::Plain), once(TRoomBoardKind::Plain);
  load(twice, true);
  load(once, false);
  ASSERT_GT(once.cdsVConsumeState->RecordCount(), 0);
  EXPECT_EQ(twice.cdsVConsumeStateClone->DataPacket(), once.cdsVConsumeState->DataPacket());
  for (const auto member : {&TRoomBoardData::cdsVConsumeState, &TRoomBoardData::cdsVConsumeStateTmp,
                            &TRoomBoardData::cdsVWorkerQueue, &TRoomBoardData::cdsHandBrand,
                            &TRoomBoardData::cdsRoomMune, &TRoomBoardData::cdsWorkerState,
                            &TRoomBoardData::cdsConsumeWorker})
    EXPECT_EQ((twice.*member)->DataPacket(), (once.*member)->DataPacket()) << (once.*member)->Name.toStdString();

  // Marked with other options, the second load marks anew.
  TRoomBoardData other(TRoomBoardKind::Plain);
  load(other, false);
  for (const auto& [id, value] : task.Messages) {
    if (id == M::ConsumeState) other.MarkOptions.Now = in.Now.IncMinute(30);
    other.Apply(id, value);
  }
  EXPECT_NE(other.cdsVConsumeState->DataPacket(), once.cdsVConsumeState->DataPacket());
}

// A refresh whose packets are those of the last one leaves the board's
// datasets as they are (no store made anew) and as a board that applies it
// once makes them, rows and cursors; an edit of a dataset in between, other
// lines or another time make that part anew.
TEST_F(BoardRefreshTest, TheSameRefreshAgainKeepsWhatAFreshBoardMakes) {
  TRoomBoardRefreshInput in = Input(TRoomBoardKind::Plain);
  in.Shop.IsUseStopClock = false;
  const auto record = [&] {
    TRecordingTask task;
    RunRoomBoardRefresh(task, in);
    return task;
  };
  const auto apply = [&](TRoomBoardData& data, const TRecordingTask& task, TDateTime now) {
    data.Shop = in.Shop;
    data.MarkOptions.Now = now;
    ApplyAll(data, task);
  };
  const auto sets = [](TRoomBoardData& d) {
    return std::vector<TClientDataSet*>{
        d.cdsCurDayNOSchedule.get(), d.cdsLockingHandBrand.get(), d.cdsNotCheckoutHandbrandDateTime.get(),
        d.cdsOneDayDestine.get(), d.cdsDepurate.get(), d.cdsRoom.get(), d.cdsRoomClone.get(), d.cdsHandBrand.get(),
        d.cdsVReceive.get(), d.cdsVWorkerQueue.get(), d.cdsVWorkerQueueTmp.get(), d.cdsVWorkerQueueClone.get(),
        d.cdsWorkerQueueByDynamic.get(), d.cdsWQSTATISTICSNOTFINISHED.get(), d.cdsAbnormalWorkerQueue.get(),
        d.cdsVConsumeStateClone.get(), d.cdsVConsumeState.get(), d.cdsVConsumeStateTmp.get(),
        d.cdsVConsumeStateStopClock.get(), d.cdsVConsumeStateStopClockOnly.get(), d.cdsRoomMune.get(),
        d.cdsWorkerState.get(), d.cdsConsumeWorker.get(), CdsDSSM->cdsJsonRoom()};
  };
  // What a board makes of the task handling every message anew (the
  // second time, when its room copy is there), as packets and cursors.
  const auto fresh = [&](const TRecordingTask& task, TDateTime now) {
    TRoomBoardData board(TRoomBoardKind::Plain);
    apply(board, task, now);
    board.ForgetKept();
    apply(board, task, now);
    std::vector<std::pair<QByteArray, int>> out;
    for (TClientDataSet* ds : sets(board)) out.emplace_back(ds->DataPacket(), ds->Active() ? ds->RecNo() : -1);
    return out;
  };
  const auto expectAsFresh = [&](TRoomBoardData& data, const TRecordingTask& task, TDateTime now, const char* step) {
    std::vector<std::pair<QByteArray, int>> kept;
    for (TClientDataSet* ds : sets(data)) kept.emplace_back(ds->DataPacket(), ds->Active() ? ds->RecNo() : -1);
    const auto made = fresh(task, now);
    ASSERT_EQ(kept.size(), made.size());
    for (size_t i = 0; i < kept.size(); ++i) {
      EXPECT_EQ(kept[i].first, made[i].first) << step << ": " << sets(data)[i]->Name.toStdString();
      EXPECT_EQ(kept[i].second, made[i].second) << step << ": " << sets(data)[i]->Name.toStdString();
    }
    // The fresh board installed the shared snapshot anew: the kept board's
    // room cursor takes it again.
    apply(data, task, now);
  };
  const TDateTime now = in.Now;
  const TRecordingTask task = record();
  TRoomBoardData data(TRoomBoardKind::Plain);
  for (int i = 0; i < 3; ++i) apply(data, task, now);
  ASSERT_GT(data.cdsVConsumeState->RecordCount(), 0);
  ASSERT_GT(data.cdsVWorkerQueue->RecordCount(), 0);
  std::vector<TDataStamp> stamps;
  for (TClientDataSet* ds : sets(data)) stamps.push_back(TDataSetAccess::StampOf(ds));
  apply(data, task, now);
  for (size_t i = 0; i < stamps.size(); ++i)
    EXPECT_EQ(TDataSetAccess::StampOf(sets(data)[i]), stamps[i]) << sets(data)[i]->Name.toStdString();
  data.cdsVConsumeState->Last();
  data.cdsVWorkerQueue->Last();
  apply(data, task, now);
  expectAsFresh(data, task, now, "the same refresh");

  // Edits between two refreshes are not kept, as a load would not keep them.
  for (TClientDataSet* ds : {data.cdsVWorkerQueue.get(), data.cdsVConsumeState.get(), data.cdsRoom.get(),
                             data.cdsVReceive.get(), data.cdsWorkerState.get()}) {
    TField* text = nullptr;
    for (TField* f : ds->FieldList())
      if (!text && (f->DataType() == ftString || f->DataType() == ftWideString)) text = f;
    ASSERT_TRUE(text) << ds->Name.toStdString();
    ds->First();
    ds->Edit();
    text->SetAsString(QStringLiteral("X"));
    ds->Post();
  }
  apply(data, task, now);
  expectAsFresh(data, task, now, "after edits");

  // Another time marks the lines anew; other packets load anew.
  const TDateTime later = now.IncMinute(30);
  apply(data, task, later);
  expectAsFresh(data, task, later, "another time");
  apply(data, task, now);  // the marks only raise what they find: an earlier time must start from the packet
  expectAsFresh(data, task, now, "an earlier time");
  Sql(QStringLiteral("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID, F_PERSONAMOUNT) VALUES ('X-R5', '001', '001-R108', 2)"));
  TRoomRuleClient rooms;
  rooms.UpdateStateByID(QStringLiteral("001-R108"), false);
  const TRecordingTask written = record();
  apply(data, written, later);
  expectAsFresh(data, written, later, "after a write");
  EXPECT_EQ(Room(data, QStringLiteral("108")).State, QStringLiteral("未点单"));
  Sql(QStringLiteral("DELETE FROM T_RECEIVE WHERE F_ID = 'X-R5'"));
  rooms.UpdateStateByID(QStringLiteral("001-R108"), false);
}

// The reads the server keeps between refreshes answer after each kind of
// write as the same reads made anew: a refresh after the write brings the
// messages of one made after every table was counted as written. The
// numbers shown of a room and a tag with open lines are joined into the
// lines; a room's remark is not.
TEST_F(BoardRefreshTest, KeptReadsAnswerAsReadsMadeAnew) {
  const TDateTime now = TDateTime::Now();
  SetServerNow([now] { return now; });
  TRoomBoardRefreshInput in = Input(TRoomBoardKind::Plain);
  in.Now = now;
  const auto refresh = [&] {
    TRecordingTask task;
    RunRoomBoardRefresh(task, in);
    return task.Messages;
  };
  const QString open = QStringLiteral(
      "FROM T_CONSUME c JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID WHERE (r.F_CHECKOUTID IS NULL OR r.F_CHECKOUTID = '') ");
  const QString room = One(QStringLiteral("SELECT r.F_ROOMID ") + open + QStringLiteral("AND r.F_ROOMID <> '' ORDER BY c.F_ID"));
  const QString tag =
      One(QStringLiteral("SELECT r.F_HANDBRANDID ") + open + QStringLiteral("AND r.F_HANDBRANDID <> '' ORDER BY c.F_ID"));
  ASSERT_NE(room, QStringLiteral("<none>"));
  ASSERT_NE(tag, QStringLiteral("<none>"));
  const QString roomShow = One(QStringLiteral("SELECT F_SHOWID FROM T_ROOM WHERE F_ID = '%1'").arg(room));
  const QString tagShow = One(QStringLiteral("SELECT F_SHOWID FROM T_HANDBRAND WHERE F_ID = '%1'").arg(tag));
  const struct {
    QString change, undo;
  } changes[] = {
      {QStringLiteral("UPDATE T_ROOM SET F_REMARK = 'kept' WHERE F_ID = '%1'").arg(room),
       QStringLiteral("UPDATE T_ROOM SET F_REMARK = NULL WHERE F_ID = '%1'").arg(room)},
      {QStringLiteral("UPDATE T_ROOM SET F_SHOWID = 'Z99' WHERE F_ID = '%1'").arg(room),
       QStringLiteral("UPDATE T_ROOM SET F_SHOWID = '%1' WHERE F_ID = '%2'").arg(roomShow, room)},
      {QStringLiteral("UPDATE T_HANDBRAND SET F_SHOWID = 'Z98' WHERE F_ID = '%1'").arg(tag),
       QStringLiteral("UPDATE T_HANDBRAND SET F_SHOWID = '%1' WHERE F_ID = '%2'").arg(tagShow, tag)},
      {QStringLiteral("UPDATE T_RECEIVE SET F_ISLOCKING = 1 WHERE F_HANDBRANDID = '%1'").arg(tag),
       QStringLiteral("UPDATE T_RECEIVE SET F_ISLOCKING = 0 WHERE F_HANDBRANDID = '%1'").arg(tag)},
      {QStringLiteral("INSERT INTO T_ROOMCALL (F_SHOPID, F_ROOMID, F_TYPE, F_MSG, F_STATE) VALUES ('001', '%1', 1, 'call', 0)").arg(room),
       QStringLiteral("DELETE FROM T_ROOMCALL WHERE F_MSG = 'call'")},
  };
  refresh();
  for (const auto& c : changes) {
    for (const QString& sql : {c.change, c.undo}) {
      Sql(sql);
      const auto kept = refresh();
      TDatabase::RaiseWriteGenerationFromOutside();
      const auto fresh = refresh();
      ASSERT_EQ(kept.size(), fresh.size()) << sql.toStdString();
      for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i].first, fresh[i].first) << sql.toStdString();
        EXPECT_EQ(kept[i].second, fresh[i].second) << sql.toStdString() << ", message " << kept[i].first;
      }
    }
  }
  SetServerNow({});
}

// ---- hand-tag activation --------------------------------------------

class HandBrandActivateTest : public TBoardTest {
 protected:
  static void SetUpTestSuite() {
    TBoardTest::SetUpTestSuite();
    // Tag 003 is not issued; the card of tag 004 reads "003".
    Sql(QStringLiteral("UPDATE T_HANDBRAND SET F_ACTIVATED = 0 WHERE F_ID IN ('001-H003', '001-H004', '001-H008');"
                       "UPDATE T_HANDBRAND SET F_CARDID = '003' WHERE F_ID = '001-H004'"));
  }
};

TEST_F(HandBrandActivateTest, CardNumberWinsAndASecondIssueFails) {
  ShopParameter.EnableHandBrandActivate = true;
  TDialogAnswerer answerer;  // no message box may appear
  THandBrandActivateForm form;
  form.show();
  form.pcHandBrandActivate->setCurrentIndex(0);
  form.edtActivate->setText(QStringLiteral("003"));
  form.btnActivate->click();
  EXPECT_EQ(form.lblResult->text(), QStringLiteral("发牌成功"));
  EXPECT_EQ(form.lblHandBrand->text(), QStringLiteral("004"));
  EXPECT_EQ(form.lblStatus->text(), QStringLiteral("回收->发牌"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_ACTIVATED FROM T_HANDBRAND WHERE F_ID = '001-H004'")), QStringLiteral("1"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_ACTIVATED FROM T_HANDBRAND WHERE F_ID = '001-H003'")), QStringLiteral("0"));
  EXPECT_TRUE(form.edtActivate->text().isEmpty());

  form.edtActivate->setText(QStringLiteral("003"));
  form.btnActivate->click();
  EXPECT_EQ(form.lblResult->text(), QStringLiteral("发牌失败:未修改手牌状态"));
  form.edtActivate->setText(QStringLiteral("999"));
  form.btnActivate->click();
  EXPECT_EQ(form.lblResult->text(), QStringLiteral("发牌失败:未找到手牌"));

  form.pcHandBrandActivate->setCurrentIndex(1);
  EXPECT_TRUE(form.lblResult->text().isEmpty());
  form.edtDeActivate->setText(QStringLiteral("003"));
  form.btnDeActivate->click();
  EXPECT_EQ(form.lblResult->text(), QStringLiteral("回收成功"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_ACTIVATED FROM T_HANDBRAND WHERE F_ID = '001-H004'")), QStringLiteral("0"));
  EXPECT_TRUE(answerer.Calls().empty());
}

TEST_F(HandBrandActivateTest, WithoutTheParameterEveryInputSucceedsAndNothingIsSaved) {
  ShopParameter.EnableHandBrandActivate = false;
  THandBrandActivateForm form;
  form.edtActivate->setText(QStringLiteral("008"));
  form.btnActivateClick();
  EXPECT_EQ(form.lblResult->text(), QStringLiteral("发牌成功"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_ACTIVATED FROM T_HANDBRAND WHERE F_ID = '001-H008'")), QStringLiteral("0"));
}

// The change row of an issue goes through the data-upload log, which marks
// its platform.
TEST_F(HandBrandActivateTest, AnIssueWritesItsChangeRowThroughTheUploadLog) {
  ShopParameter.EnableHandBrandActivate = true;
  SystemParameter.IsDataUpLoad = true;
  const QString platform = TWexoLog::LogPlatformType();
  TWexoLog::SetLogPlatformType(QStringLiteral("Desk"));
  THandBrandActivateForm form;
  form.edtActivate->setText(QStringLiteral("008"));
  form.btnActivateClick();
  TWexoLog::SetLogPlatformType(platform);
  EXPECT_EQ(form.lblResult->text(), QStringLiteral("发牌成功"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_OPERATION || '/' || F_REMARK || '/' || F_PLATFORMTYPE FROM T_DATAUPLOADLOG "
                               "WHERE F_TABLENAME = 'T_HANDBRAND' AND F_KEYID = '001-H008'")),
            QStringLiteral("手牌发牌/008/Desk"));
}

}  // namespace
