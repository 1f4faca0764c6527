// The shift-time job: each start and end time once, run at most 10 minutes
// late, and once a day.
#include <gtest/gtest.h>

#include "platform/client_data_set.h"
#include "rotation/shift_points_job.h"

namespace {

TDateTime On(int day, int hour, int minute) { return TDateTime::EncodeDateTime(2026, 12, day, hour, minute, 0, 0); }

TEST(ShiftPointsJob, EachShiftTimeOnceAndEachDayAtMostOnce) {
  TClientDataSet shifts;
  shifts.FieldDefs().Add(QStringLiteral("F_TIME"), ftWideString, 10);
  shifts.FieldDefs().Add(QStringLiteral("F_TIMEOFF"), ftWideString, 10);
  shifts.CreateDataSet();
  for (auto [on, off] : {std::pair{"08:00:00", "16:00:00"}, std::pair{"16:00:00", ""}}) {
    shifts.Append();
    shifts.FieldByName(QStringLiteral("F_TIME"))->SetAsString(QString::fromLatin1(on));
    if (*off) shifts.FieldByName(QStringLiteral("F_TIMEOFF"))->SetAsString(QString::fromLatin1(off));
    shifts.Post();
  }
  TShiftPointsJob job;
  job.AddPoints(shifts);
  job.AddPoints(shifts);
  ASSERT_EQ(job.Points.size(), 2u);

  int runs = 0;
  const auto update = [&] { ++runs; };
  job.Run(On(17, 7, 59), update);  // not yet
  EXPECT_EQ(runs, 0);
  job.Run(On(17, 8, 10), update);  // ten minutes late still runs
  EXPECT_EQ(runs, 1);
  job.Run(On(17, 8, 20), update);  // handled today
  EXPECT_EQ(runs, 1);
  job.Run(On(17, 16, 11), update);  // eleven minutes late: marked, not run
  EXPECT_EQ(runs, 1);
  job.Run(On(17, 16, 12), update);
  EXPECT_EQ(runs, 1);
  job.Run(On(18, 8, 1), update);  // the next day
  EXPECT_EQ(runs, 2);
}

}  // namespace
