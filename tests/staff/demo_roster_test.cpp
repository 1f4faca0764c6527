// The demo shop's staff: shifts, templates of each kind and the default, two
// months of roster continuing one another, and the next month rostered by
// the engine from where the demo's month ends.
#include <gtest/gtest.h>

#include "appserver/program/demo_shop.h"
#include "appserver/rules/server_now.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "staff/batch_dispose_rule.h"
#include "staff/roster_month.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/proxy_fixture.h"
#include "foundation/app_info.h"
#include "foundation/shared/shared_routines.h"
#include "serverlink/cds_dssm.h"

using namespace Qt::StringLiterals;

TEST(DemoRosterTest, TheDemoShopsRosterContinuesIntoTheNextMonth) {
  const TDateTime now = TDateTime::EncodeDateTime(2024, 6, 24, 10, 0, 0);
  SetServerNow([now] { return now; });
  SetRoutineClock([now] { return now; });
  TProxyFixture fixture({}, 4);
  ASSERT_TRUE(InitDemoShop(fixture.Server().Database(), {u"admin-pw"_s, u"cashier-pw"_s}).created);
  TCdsDSSM module;
  CdsDSSM = &module;
  CurrentShopID = u"001"_s;
  LoginUserName = u"admin"_s;
  TDialogAnswerer answers;

  TRosterMonth june;
  june.LoadBaseInfo(u"001"_s);
  june.LoadWorkers(u"001"_s);
  EXPECT_TRUE(june.LoadDataSource(u"001"_s, now).isEmpty());
  ASSERT_TRUE(june.Rows().Locate(u"F_WORKID"_s, Variant(u"001-DA01"_s)));
  EXPECT_EQ(june.Rows().FieldByName(u"F_LASTSCHEDULEID"_s)->AsString(), u"001-01"_s);  // May 31st
  EXPECT_FALSE(june.Rows().FieldByName(u"F_LASTDISPOSEOPTION"_s)->IsNull());
  TClientDataSet& options = june.Templates();
  QStringList kinds;
  for (options.First(); !options.Eof(); options.Next()) kinds << options.FieldByName(u"F_DISPOSETYPE"_s)->AsString();
  EXPECT_TRUE(kinds.contains(DisposeByDayKind) && kinds.contains(DisposeByWeekdayKind) &&
              kinds.contains(DisposeByFixedDateKind));
  EXPECT_TRUE(options.Locate(u"F_NAME"_s, Variant(DefaultDisposeOptionName)));

  // In June's last ten days the start-up run prepares July; the default
  // template continues the demo's rotation: 5 early days, 2 rest days.
  module.cdsSchedule->SetData(june.Shifts().Data());
  EXPECT_EQ(ProcessWorkerDisposeByDate(TDateTime::EncodeDate(2024, 7, 1)), QString());
  TRosterMonth july;
  july.LoadBaseInfo(u"001"_s);
  july.LoadWorkers(u"001"_s);
  july.LoadDataSource(u"001"_s, TDateTime::EncodeDate(2024, 7, 1));
  ASSERT_TRUE(july.Rows().Locate(u"F_WORKID"_s, Variant(u"001-DA01"_s)));
  // Technician 01 started the rotation on May 1st: June 30th is day 61, the
  // 5th day of its block, so July 1st and 2nd are rest days.
  EXPECT_TRUE(july.Rows().FieldByName(u"F_1"_s)->IsNull());
  EXPECT_TRUE(july.Rows().FieldByName(u"F_2"_s)->IsNull());
  EXPECT_EQ(july.Rows().FieldByName(u"F_3"_s)->AsString(), u"001-01"_s);
  EXPECT_EQ(july.Rows().FieldByName(u"F_REMARK"_s)->AsString(), u"自动排班:按天数排"_s);
  ASSERT_TRUE(july.Rows().Locate(u"F_WORKID"_s, Variant(u"001-DA08"_s)));
  EXPECT_EQ(july.Rows().FieldByName(u"F_REMARK"_s)->AsString(), u"自动排班:按周几排"_s);

  CdsDSSM = nullptr;
  CurrentShopID.clear();
  SetRoutineClock(nullptr);
  SetServerNow({});
}
