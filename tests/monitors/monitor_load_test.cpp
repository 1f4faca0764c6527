// The wall screens' loads against the in-process server with the demo shop.
#include <QTime>
#include <QVariantMap>

#include "foundation/shared/wexo_background_worker.h"
#include "monitors/room_monitor_data.h"
#include "monitors/tea_monitor_data.h"
#include "platform/client_data_set.h"
#include "proxies/members/notice_rule_client.h"
#include "proxies/staff/worker_rule_client.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "foundation/board_fields.h"
#include "tests/monitors/monitor_fixture.h"

namespace {

// Each case on both database kinds: the suite's first case makes the
// server of its kind, the suite's end stops it.
class MonitorLoadTest : public TMonitorTest, public ::testing::WithParamInterface<TSqlDialect::Kind> {
 protected:
  // Hides the base's version, which would start SQLite for both kinds. A static suite set-up
  // cannot read the test parameter, so the server is made in SetUp instead.
  static void SetUpTestSuite() {}
  void SetUp() override {
    if (!FFixture) SetUpMonitorSuiteOn(GetParam());
    // A server left over from the other kind would make the case pass on the wrong database. The
    // failed assertion ends SetUp here and the test body does not run.
    ASSERT_EQ(FFixture->Server().Database().Settings().kind, GetParam());
    TMonitorTest::SetUp();
  }
};
namespace M = RoomMonitorMsg;

// The smallest input the cases share; each one switches on what it needs beyond this. The head
// ship list carries its own quotes and commas inside one string.
TRoomMonitorLoadInput DemoInput() {
  TRoomMonitorLoadInput in;
  in.ShopId = QStringLiteral("001");
  in.IsUseWorkerQueue = true;
  in.MinisterHeadShipID = QStringLiteral("'D1','D2','D3'");
  return in;
}

// Applies every message as the window does.
void ApplyAll(TRoomMonitorData& data, const TMonitorTask& task, TDateTime now) {
  // The messages are applied in the order they were recorded. The fixed true means a showing
  // screen, which lets the finish message open the next load.
  for (const auto& [id, value] : task.Messages) data.Apply(id, value, true, now);
}

// The result points into the caller's vector and is valid only while that vector lives unchanged.
// It is null for an unknown room, and the callers dereference it directly, so they may ask only
// for rooms of the demo shop.
const TRoomTile* TileOf(const std::vector<TRoomTile>& tiles, const QString& room) {
  for (const TRoomTile& t : tiles)
    if (t.Room.ShowId == room) return &t;
  return nullptr;
}

TEST_P(MonitorLoadTest, ARoomScreenLoadDeliversItsMessagesInOrderAndTheBoardsShowTheDemo) {
  TMonitorTask task;
  TRoomMonitorLoadInput in = DemoInput();
  in.IsUseTeaBill = true;
  in.IsDestineCombineWorkerQueue = true;
  // The window runs from twelve hours ago to twelve hours ahead, so the present moment lies inside
  // it at any hour of the run.
  const TDateTime start = TDateTime::Now().IncHour(-12);
  in.StartDate = start.FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"));
  in.EndDate = start.IncDay(1).FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"));
  RunRoomMonitorLoad(task, in);
  // Comparing the whole list checks the order and also that no Error message slipped in between.
  EXPECT_EQ(task.Ids(), (QList<int>{M::Start, M::NotCheckoutData, M::RoomList, M::Depurate, M::RoomCall, M::OneDayDestine,
                                     M::Workers, M::TeaBill, M::ConsumeState, M::Finish}));

  TWexoBackgroundWorker::GetJsonRoomData();
  TRoomMonitorData data;
  data.IsUseWorkerQueue = true;
  data.IsDestineCombineWorkerQueue = true;
  data.ConsumeAwokeTime = 10;
  data.WorkerIDDefaultLength = 2;
  data.Settings.ShowVacancy = true;
  data.Settings.ShowTopCui = true;
  data.TakeRoomSnapshot();
  // Closed by hand first, so that finding it open afterwards proves the finish message did it.
  data.IsCanLoadDataSource = false;
  const TDateTime now = TDateTime::Now();
  ApplyAll(data, task, now);
  EXPECT_TRUE(data.IsCanLoadDataSource);  // 997 on a showing screen

  TRoomCounters rooms;
  const std::vector<TRoomTile> tiles = data.RoomTiles(16, rooms);
  ASSERT_EQ(tiles.size(), 20u);
  EXPECT_EQ(tiles[16].Row, 1);  // 16 columns: room 17 starts the second row
  EXPECT_EQ(TileOf(tiles, QStringLiteral("201"))->ColourState, QStringLiteral(u"已结账"));
  EXPECT_EQ(TileOf(tiles, QStringLiteral("203"))->Room.StatePlus, QStringLiteral(u"维修"));
  EXPECT_TRUE(TileOf(tiles, QStringLiteral("101"))->HasCall);
  EXPECT_EQ(TileOf(tiles, QStringLiteral("101"))->CallMsg, QStringLiteral(u"呼叫服务"));
  EXPECT_EQ(TileOf(tiles, QStringLiteral("104"))->DrawState, QStringLiteral(u"使用中"));
  EXPECT_EQ(rooms.Total, 20);
  EXPECT_EQ(rooms.FreeText(), QStringLiteral(u"空闲:12"));

  // Technicians: 01 works in 101, 03 was called to 104 and has not started.
  const TMonitorWorker* li = data.FindWorker(QStringLiteral("001-DA01"));
  ASSERT_TRUE(li);
  EXPECT_EQ(li->State, 2);
  EXPECT_EQ(li->RoomId, QStringLiteral("101/001"));
  EXPECT_EQ(li->IsWorker, QStringLiteral("1"));
  // A missing value counts as 0 and so fails the comparison instead of being read as present.
  EXPECT_GE(li->Awoke.value_or(0), 39);
  EXPECT_GT(li->RemainSecond, 0);
  const TMonitorWorker* zhang = data.FindWorker(QStringLiteral("001-DA03"));
  ASSERT_TRUE(zhang);
  EXPECT_EQ(zhang->IsWorker, QStringLiteral("2"));
  EXPECT_EQ(zhang->WaitRoomId, QStringLiteral(u"104点"));
  EXPECT_EQ(WorkerStateNames(*zhang, 10, false).Colour, QStringLiteral(u"未起钟"));
  EXPECT_EQ(data.FreeCount.isEmpty(), false);
  // Reservations of the day: 09 and 10 share room 202's; 11's open one, not
  // the earlier finished one; 01 has none.
  const auto destineTime = [](const char* id) {
    // In text of the form yyyy-mm-dd hh:nn:ss the date and the space take positions 0 to 10, so
    // five characters from position 11 are the hours and minutes.
    return One(QStringLiteral("SELECT F_STARTDATETIME FROM T_DESTINE WHERE F_ID = '%1'").arg(QLatin1String(id))).mid(11, 5);
  };
  EXPECT_EQ(data.FindWorker(QStringLiteral("001-DA09"))->DestineTime, destineTime("D-Y0001"));
  EXPECT_EQ(data.FindWorker(QStringLiteral("001-DA10"))->DestineTime, destineTime("D-Y0001"));
  EXPECT_EQ(data.FindWorker(QStringLiteral("001-DA11"))->DestineTime, destineTime("D-Y0002"));
  EXPECT_TRUE(li->DestineTime.isEmpty());

  TWorkerCounters workers;
  const std::vector<TWorkerTile> wt = data.WorkerTiles(10, workers);
  EXPECT_EQ(wt.size(), 11u);  // the eleven queue technicians
  EXPECT_GE(workers.NotStarted, 1);
  // The counters follow the tiles: 03, called while his queue place reads
  // free, counts as on a job (未起钟), not as free.
  int free = 0, working = 0, plain = 0;
  // Counts the technicians again from the loaded list, as a second route to the same numbers. The
  // first two sums go by State, while the third goes by the colour name, so a technician on a job
  // but coloured otherwise is in working and not in plain.
  for (const TMonitorWorker& w : data.Workers) {
    free += w.State == 1;
    working += w.State == 2;
    plain += WorkerStateNames(w, 10, false).Colour == u"上钟";
  }
  EXPECT_EQ(data.FreeCount, QString::number(free));
  EXPECT_EQ(data.WorkCount, QString::number(working));
  // WorkText is handed the wider WorkCount but has to show the plain number, which leaves out
  // technicians such as 03 who have not started.
  EXPECT_EQ(workers.WorkText(data.WorkCount), QStringLiteral(u"上钟:") + QString::number(plain));
  data.Settings.ShowWithHeadShip = true;
  data.HeadShips = {{QStringLiteral("D1"), QStringLiteral(u"技师")}, {QStringLiteral("D2"), QStringLiteral(u"高级技师")},
                    {QStringLiteral("D3"), QStringLiteral(u"修脚师")}};
  const std::vector<TWorkerTile> grouped = data.WorkerTiles(10, workers);
  // Eleven technicians and three titles make 14. The second title at index 7 means the first group
  // holds six technicians, at 1 to 6; the other five share the remaining places with the third
  // title.
  ASSERT_EQ(grouped.size(), 14u);  // three title tiles
  EXPECT_EQ(grouped[0].Title, QStringLiteral(u"技师"));
  EXPECT_EQ(grouped[7].Title, QStringLiteral(u"高级技师"));

  // The vacancy strip: finished rooms first, then overdue, then by minutes.
  ASSERT_FALSE(data.Vacancy.empty());
  // Equal minutes are allowed between neighbours. The assertion above keeps the loop from passing
  // on an empty strip without comparing anything.
  for (size_t i = 1; i < data.Vacancy.size(); ++i) EXPECT_LE(data.Vacancy[i - 1].Minute, data.Vacancy[i].Minute);
  // The cleaning of room 201 for the notice line.
  const auto cleanings = data.Cleanings();
  // This is the one cleaning the fixture inserts. The size is asserted first because the next
  // lines index the list.
  ASSERT_EQ(cleanings.size(), 1u);
  EXPECT_EQ(cleanings[0].Room, QStringLiteral("201"));
  EXPECT_EQ(cleanings[0].Workers, QStringLiteral("12"));
}

TEST_P(MonitorLoadTest, AFailingReadLogs999AndTheFinishAllowsTheNextLoad) {
  // Renaming the table makes the cleaning read fail for real. The name is put back before any
  // check, since the cases of a suite share one server and a failed assertion must not leave the
  // table away for the next.
  Sql(QStringLiteral("ALTER TABLE T_DEPURATE RENAME TO T_DEPURATE_AWAY"));
  TMonitorTask task;
  RunRoomMonitorLoad(task, DemoInput());
  Sql(QStringLiteral("ALTER TABLE T_DEPURATE_AWAY RENAME TO T_DEPURATE"));
  // The error stands where the Depurate message would be, and the reads after it, such as RoomCall
  // and Workers, are skipped. The finish still arrives; without it the screen could not load
  // again.
  EXPECT_EQ(task.Ids(), (QList<int>{M::Start, M::NotCheckoutData, M::RoomList, M::Error, M::Finish}));
  TRoomMonitorData data;
  data.IsCanLoadDataSource = false;
  ApplyAll(data, task, TDateTime::Now());
  EXPECT_TRUE(data.IsCanLoadDataSource);
  // A screen not showing keeps the load closed until it is shown.
  TRoomMonitorData hidden;
  hidden.IsCanLoadDataSource = false;
  // The third argument is false here, so the same finish message leaves the flag as it was.
  hidden.Apply(M::Finish, QStringLiteral("FINISH"), false, TDateTime::Now());
  EXPECT_FALSE(hidden.IsCanLoadDataSource);
}

TEST_P(MonitorLoadTest, WithoutTheQueueTheOtherCountersKeepTheirValues) {
  TMonitorTask task;
  TRoomMonitorLoadInput in = DemoInput();
  in.IsUseWorkerQueue = false;
  RunRoomMonitorLoad(task, in);
  TRoomMonitorData data;
  // A marker set before the load: if the load wrote this counter, the 7 would be replaced by its
  // own count.
  data.LeaveCount = QStringLiteral("7");
  ApplyAll(data, task, TDateTime::Now());
  EXPECT_EQ(data.LeaveCount, QStringLiteral("7"));
  // Switching the queue off does not stop the free counter or the technician list from being
  // filled.
  EXPECT_FALSE(data.FreeCount.isEmpty());
  EXPECT_EQ(data.Workers.size(), 11u);
  // Room calls off: the calls are read but the list stays empty.
  TRoomMonitorData quiet;
  // Set before the messages are applied, because it decides what happens when the calls arrive.
  // The same recorded task is replayed, so the only difference from the run above is on the
  // screen's side.
  quiet.Settings.RoomCall = false;
  ApplyAll(quiet, task, TDateTime::Now());
  // CallsLoaded tells a list that was read and left empty from one that never arrived.
  EXPECT_TRUE(quiet.CallsLoaded());
  EXPECT_EQ(quiet.cdsVRoomCall->RecordCount(), 0);
}

TEST_P(MonitorLoadTest, TeaScreenListsWaitingAndDeliveredTea) {
  TWexoBackgroundWorker::GetJsonRoomData();
  TTeaMonitorData tea;
  tea.ShopId = QStringLiteral("001");
  // A business day begun twelve hours ago, so the tea delivered minutes ago
  // is in it at any time of the run (also just after midnight).
  const QTime start = QTime::currentTime().addSecs(-12 * 3600);
  tea.WorkerQueueStartTime = start.toString(QStringLiteral("HH:mm:ss"));
  // The end is one second before the start, so the day spans the clock round: at 15:00:00 it runs
  // from 03:00:00 to 02:59:59. QTime wraps at midnight, so a run in the morning works the same
  // way.
  tea.WorkerQueueEndTime = start.addSecs(-1).toString(QStringLiteral("HH:mm:ss"));
  tea.TakeRoomSnapshot();
  EXPECT_EQ(tea.RoomClone.size(), 20u);
  TMonitorTask task;
  RunTeaMonitorLoad(task, QStringLiteral("001"));
  // The data is the middle message, which is why index 1 is used from here on.
  ASSERT_EQ(task.Ids(), (QList<int>{998, 2, 997}));
  ASSERT_TRUE(tea.ApplyData(task.Messages[1].second, TDateTime::Now()));
  ASSERT_EQ(tea.Waiting.size(), 1u);
  EXPECT_EQ(tea.Waiting[0].GoodsName, QStringLiteral(u"绿茶"));
  EXPECT_EQ(tea.Waiting[0].RoomShowId, QStringLiteral("101"));
  ASSERT_EQ(tea.Finished.size(), 1u);
  EXPECT_EQ(tea.Finished[0].GoodsName, QStringLiteral(u"菊花茶"));
  EXPECT_GE(tea.Finished[0].UsedMinutes(), 0);
  EXPECT_TRUE(tea.HasCallsOrTea());
  // A floor without the rooms: nothing listed.
  tea.Settings.Floors = {QStringLiteral("900002")};
  // The rooms have to be narrowed before the tea is listed again. The filter leaves 10 of the 20
  // rooms, and room 101 with the waiting tea is not among them.
  tea.FilterRooms();
  EXPECT_EQ(tea.RoomClone.size(), 10u);
  tea.LoadWaitingTea();
  EXPECT_TRUE(tea.Waiting.empty());
  // An unreadable room-call list leaves the calls empty and applies the rest.
  QVariantMap broken = task.Messages[1].second.toMap();
  broken[QStringLiteral("RoomCall")] = QByteArray();
  // FilterRooms is not called again here; the waiting tea found below shows that ApplyData takes
  // up the cleared floors itself.
  tea.Settings.Floors.clear();
  ASSERT_TRUE(tea.ApplyData(broken, TDateTime::Now()));
  EXPECT_EQ(tea.cdsVRoomCall->RecordCount(), 0);
  EXPECT_EQ(tea.Waiting.size(), 1u);
}

TEST_P(MonitorLoadTest, NoticesBirthdaysAndTechniciansNotStarted) {
  const QString now = TDateTime::Now().FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"));
  EXPECT_EQ(TNoticeRuleClient().GetShowData(QStringLiteral("001"), now, QStringLiteral(u"店内通知")),
            QStringLiteral(u"今晚八点全体技师开会。"));
  EXPECT_EQ(TNoticeRuleClient().GetShowData(QStringLiteral("001"), now, QStringLiteral(u"客户广告")),
            QStringLiteral(u"本周中药足浴八折优惠。"));
  // A moment long before the notice's time gives no text. QString compares null and empty as
  // equal, so either passes.
  EXPECT_EQ(TNoticeRuleClient().GetShowData(QStringLiteral("001"), QStringLiteral("2000-01-01 10:00:00"), QStringLiteral(u"店内通知")),
            QString());
  const QString mmdd = QDate::currentDate().toString(QStringLiteral("MMdd"));
  TClientDataSet rows;
  // The same month and day is given as both ends, so the range covers today alone; 5 March would
  // be 0305 twice.
  rows.SetData(TWorkerRuleClient().GetVBirthDayAwoke(mmdd, mmdd, QStringLiteral("0000"), QStringLiteral("0000"), QStringLiteral("'001'")));
  ASSERT_EQ(rows.RecordCount(), 1);
  EXPECT_EQ(BoardFields::Text(&rows, QStringLiteral("F_NAME")), QStringLiteral(u"李娜"));
  TClientDataSet waiting;
  waiting.SetData(TConsumeRuleClient().GetNotStartWorkerList(QStringLiteral("001"), QStringLiteral("'D1','D2'")));
  ASSERT_EQ(waiting.RecordCount(), 1);
  // The technician called to room 104 in the room screen's case, reached here through a separate
  // query.
  EXPECT_EQ(waiting.Fields(0)->AsString(), QStringLiteral("001-DA03"));
}

// Each kind has its own instantiation because the prefix makes it a separate suite, and the
// suite's end stops the server before the other kind begins. Both values in one instantiation
// would share a suite, and the second kind would find the first one's server and fail the check in
// SetUp.
INSTANTIATE_TEST_SUITE_P(SQLite, MonitorLoadTest, ::testing::Values(TSqlDialect::Kind::SQLite),
                         [](const auto&) { return std::string("SQLite"); });
INSTANTIATE_TEST_SUITE_P(PostgreSQL, MonitorLoadTest, ::testing::Values(TSqlDialect::Kind::PostgreSQL),
                         [](const auto&) { return std::string("PostgreSQL"); });

}  // namespace
