// The demo shop's staff: shifts, templates of each kind and the default, two
// months of roster continuing one another, and the next month rostered by
// the engine from where the demo's month ends.
#include <gtest/gtest.h>

#include "appserver/packet_service.h"
#include "appserver/program/demo_shop.h"
#include "appserver/rules/server_now.h"
#include "foundation/app_info.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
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

  // The start-up run of June (the main window's job) continues May's rows.
  module.cdsSchedule()->SetData(TPacketService(fixture.Server().Database())
                                  .Query(u"SELECT F_ID, F_NAME, F_TYPE FROM T_SCHEDULE"_s));
  EXPECT_EQ(ProcessWorkerDisposeByDate(now), QString());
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
  // Technician 04 began the rotation on its 4th day on April 1st: May 31st
  // is the 1st day of a block, so June 1st to 4th are early, 5th and 6th rest.
  ASSERT_TRUE(june.Rows().Locate(u"F_WORKID"_s, Variant(u"001-DA04"_s)));
  EXPECT_EQ(june.Rows().FieldByName(u"F_LASTSCHEDULEID"_s)->AsString(), u"001-01"_s);
  EXPECT_EQ(june.Rows().FieldByName(u"F_4"_s)->AsString(), u"001-01"_s);
  EXPECT_TRUE(june.Rows().FieldByName(u"F_5"_s)->IsNull());
  EXPECT_TRUE(june.Rows().FieldByName(u"F_6"_s)->IsNull());
  EXPECT_EQ(june.Rows().FieldByName(u"F_7"_s)->AsString(), u"001-01"_s);
  EXPECT_EQ(june.Rows().FieldByName(u"F_REMARK"_s)->AsString(), u"自动排班:按天数排"_s);
  ASSERT_TRUE(june.Rows().Locate(u"F_WORKID"_s, Variant(u"001-DA08"_s)));
  EXPECT_EQ(june.Rows().FieldByName(u"F_REMARK"_s)->AsString(), u"自动排班:按周几排"_s);
  // In its last ten days the main window prepares July too.
  EXPECT_EQ(ProcessWorkerDisposeByDate(TDateTime::EncodeDate(2024, 7, 4)), QString());
  TRosterMonth july;
  july.LoadBaseInfo(u"001"_s);
  july.LoadWorkers(u"001"_s);
  july.LoadDataSource(u"001"_s, TDateTime::EncodeDate(2024, 7, 1));
  ASSERT_TRUE(july.Rows().Locate(u"F_WORKID"_s, Variant(u"001-DA04"_s)));
  EXPECT_EQ(july.Rows().FieldByName(u"F_LASTSCHEDULEID"_s)->AsString(), u"001-01"_s);  // June 30th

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
