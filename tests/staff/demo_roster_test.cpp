// The demo shop's staff: shifts, templates of each kind and the default, the
// roster from last month to the next continuing one another, and the month
// after rostered by the engine from where the demo's roster ends.
#include <gtest/gtest.h>

#include "appserver/packet_service.h"
#include "appserver/program/demo_shop.h"
#include "appserver/rules/server_now.h"
#include "foundation/app_info.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/staff/attendance_rule_client.h"
#include "proxies/staff/worker_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "staff/batch_dispose_rule.h"
#include "staff/roster_month.h"
#include "staff/worker_edit.h"
#include "tests/staff/staff_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/proxy_fixture.h"

using namespace Qt::StringLiterals;

TEST(DemoRosterTest, TheDemoShopsRosterContinuesIntoTheNextMonth) {
  const TDateTime now = TDateTime::EncodeDateTime(2024, 6, 24, 10, 0, 0);
  TProxyFixture fixture({}, 4);
  TCdsDSSM module;
  ASSERT_TRUE(OpenDemoShop(fixture, module, [now] { return now; }));
  TDialogAnswerer answers;
  module.cdsSchedule()->SetData(TPacketService(fixture.Server().Database())
                                  .Query(u"SELECT F_ID, F_NAME, F_TYPE FROM T_SCHEDULE"_s));

  // The demo's month: every technician of the queue rostered, the month
  // continuing May's; on the demo's day (a Monday) only 02 rests, so that
  // the queue restarted in attendance mode suspends no one else.
  TRosterMonth june;
  june.LoadBaseInfo(u"001"_s);
  june.LoadWorkers(u"001"_s);
  EXPECT_TRUE(june.LoadDataSource(u"001"_s, now).isEmpty());
  TClientDataSet& options = june.Templates();
  QStringList kinds;
  for (options.First(); !options.Eof(); options.Next()) kinds << options.FieldByName(u"F_DISPOSETYPE"_s)->AsString();
  EXPECT_TRUE(kinds.contains(DisposeByDayKind) && kinds.contains(DisposeByWeekdayKind) &&
              kinds.contains(DisposeByFixedDateKind));
  EXPECT_TRUE(options.Locate(u"F_NAME"_s, Variant(DefaultDisposeOptionName)));
  TClientDataSet& rows = june.Rows();
  QStringList rostered, resting;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    const QString worker = rows.FieldByName(u"F_WORKID"_s)->AsString();
    if (rows.FieldByName(u"F_REMARK"_s)->AsString().startsWith(u"自动排班"_s) ||
        rows.FieldByName(u"F_24"_s)->AsString() == u"001-04"_s)
      rostered << worker;
    if (rows.FieldByName(u"F_24"_s)->AsString().isEmpty()) resting << worker;
  }
  EXPECT_EQ(rostered.size(), 11);
  EXPECT_EQ(resting, QStringList{u"001-DA02"_s});
  const struct {
    const char* worker;
    const char* day24;
    const char* lastOfMay;
  } days[] = {{"001-DA01", "001-04", "001-04"}, {"001-DA03", "001-01", "001-01"}, {"001-DA07", "001-01", "001-01"},
              {"001-DA09", "001-02", "001-02"}};
  for (const auto& d : days) {
    SCOPED_TRACE(d.worker);
    ASSERT_TRUE(rows.Locate(u"F_WORKID"_s, Variant(QString::fromLatin1(d.worker))));
    EXPECT_EQ(rows.FieldByName(u"F_24"_s)->AsString(), QString::fromLatin1(d.day24));
    EXPECT_EQ(rows.FieldByName(u"F_LASTSCHEDULEID"_s)->AsString(), QString::fromLatin1(d.lastOfMay));
  }

  // The demo ends with July; August is rostered by the engine from where
  // July stops: technician 04 is on the 4th early day of a block on July
  // 31st, so August 1st is early, the 2nd and 3rd rest, the 4th early.
  EXPECT_EQ(ProcessWorkerDisposeByDate(TDateTime::EncodeDate(2024, 8, 1)), QString());
  TRosterMonth august;
  august.LoadBaseInfo(u"001"_s);
  august.LoadWorkers(u"001"_s);
  august.LoadDataSource(u"001"_s, TDateTime::EncodeDate(2024, 8, 1));
  ASSERT_TRUE(august.Rows().Locate(u"F_WORKID"_s, Variant(u"001-DA04"_s)));
  EXPECT_EQ(august.Rows().FieldByName(u"F_LASTSCHEDULEID"_s)->AsString(), u"001-01"_s);
  EXPECT_EQ(august.Rows().FieldByName(u"F_1"_s)->AsString(), u"001-01"_s);
  EXPECT_TRUE(august.Rows().FieldByName(u"F_2"_s)->IsNull());
  EXPECT_TRUE(august.Rows().FieldByName(u"F_3"_s)->IsNull());
  EXPECT_EQ(august.Rows().FieldByName(u"F_4"_s)->AsString(), u"001-01"_s);
  EXPECT_EQ(august.Rows().FieldByName(u"F_REMARK"_s)->AsString(), u"自动排班:按天数排"_s);
  ASSERT_TRUE(august.Rows().Locate(u"F_WORKID"_s, Variant(u"001-DA08"_s)));
  EXPECT_EQ(august.Rows().FieldByName(u"F_REMARK"_s)->AsString(), u"自动排班:按周几排"_s);
  EXPECT_TRUE(august.Rows().FieldByName(u"F_3"_s)->IsNull());  // a Saturday

  CdsDSSM = nullptr;
  CurrentShopID.clear();
  SetRoutineClock(nullptr);
  SetServerNow({});
}

TEST(DemoRosterTest, TheDemoShopsStaffRecords) {
  const TDateTime now = TDateTime::EncodeDateTime(2024, 6, 24, 10, 0, 0);
  SetServerNow([now] { return now; });
  SetRoutineClock([now] { return now; });
  TProxyFixture fixture({}, 4);
  ASSERT_TRUE(InitDemoShop(fixture.Server().Database(), {u"admin-pw"_s, u"cashier-pw"_s}).created);
  CurrentShopID = u"001"_s;
  // The first technician's photo comes back from the server's copy.
  SystemParameter.LocalPhotoPath = fixture.Folder() + u"/"_s;
  SystemParameter.SaveImageToDB = true;
  TWorkerEdit edit;
  edit.Load(u"001-DA01"_s);
  EXPECT_EQ(edit.LoadedPhoto(), fixture.Folder() + u"/01李娜.jpg"_s);
  EXPECT_EQ(edit.Worker().FieldByName(u"F_HEADSHIPFLAG"_s)->AsString(), u"金牌"_s);
  TClientDataSet contacts(u"c"_s);
  contacts.SetData(TWorkerRuleClient().GetContactPersonByWorkerID(u"001-DA01"_s));
  EXPECT_EQ(contacts.RecordCount(), 1);
  SystemParameter.SaveImageToDB = false;
  SystemParameter.LocalPhotoPath.clear();
  // One who left, with his record; an important date in the next days.
  TClientDataSet leaver(u"l"_s);
  leaver.SetData(TWorkerRuleClient().GetByID(u"001-DA13"_s));
  EXPECT_EQ(leaver.FieldByName(u"F_STATE"_s)->AsString(), u"离职"_s);
  TClientDataSet dates(u"d"_s);
  dates.SetData(TWorkerRuleClient().GetWorkerCommemoratebyDate(u"2024-06-24"_s, u"2024-07-01"_s, u"'001'"_s));
  EXPECT_EQ(dates.RecordCount(), 1);
  SetServerNow(nullptr);
  SetRoutineClock(nullptr);
  CurrentShopID.clear();
}

// The demo's first shop uses its clock machine: the menu item of the
// machine's log shows, and the log names the technician of each record.
TEST(DemoRosterTest, TheFirstShopsClockMachineLogIsShown) {
  const TDateTime now = TDateTime::EncodeDateTime(2024, 6, 24, 10, 0, 0);
  TProxyFixture fixture({}, 4);
  TCdsDSSM module;
  ASSERT_TRUE(OpenDemoShop(fixture, module, [now] { return now; }));
  TDatabase& db = fixture.Server().Database();
  EXPECT_EQ(db.Scalar(u"SELECT F_SHOPID || '=' || F_VALUE FROM T_WORKERQUEUEPARAMETER WHERE F_ID = 'IsUseATT' ORDER BY F_SHOPID"_s)
                .toString(),
            u"001=1"_s);
  TClientDataSet log;
  log.SetData(TAttendanceRuleClient().GetExDataByDateID(u"2024-06-20 00:00:00"_s, u"2024-06-24 23:59:59"_s, u"'001'"_s, QString()));
  ASSERT_EQ(log.RecordCount(), 6);
  for (log.First(); !log.Eof(); log.Next()) EXPECT_EQ(log.FieldByName(u"F_WORKERID"_s)->AsString(), u"01"_s);
  CdsDSSM = nullptr;
  SetServerNow(nullptr);
  SetRoutineClock(nullptr);
}
