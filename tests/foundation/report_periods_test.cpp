// The report windows' periods: the business day around its end time, a
// day that runs past midnight, a 24-hour day, the quick periods and the
// choices by rights.
#include <gtest/gtest.h>

#include "foundation/shared/report_periods.h"

namespace {

TDateTime PeriodAt(const char* aText) { return TDateTime::StrToDateTime(QString::fromLatin1(aText)); }

TEST(ReportPeriods, QuickPeriodsOfTheBusinessDay) {
  const struct {
    const char *start, *end;
    int index;
    const char *now, *from, *to;
  } cases[] = {
      {"10:00:00", "02:00:00", 0, "2024-05-03 01:59:00", "2024-05-02 10:00:00", "2024-05-03 02:00:00"},
      {"10:00:00", "02:00:00", 0, "2024-05-03 02:01:00", "2024-05-03 10:00:00", "2024-05-04 02:00:00"},
      {"08:00:00", "08:00:00", 0, "2024-05-03 09:00:00", "2024-05-03 08:00:00", "2024-05-04 08:00:00"},
      {"09:00:00", "23:00:00", 0, "2024-05-03 23:30:00", "2024-05-03 09:00:00", "2024-05-03 23:00:00"},
      {"10:00:00", "02:00:00", 1, "2024-05-03 11:00:00", "2024-05-02 10:00:00", "2024-05-03 02:00:00"},
      {"09:00:00", "23:00:00", 1, "2024-05-03 11:00:00", "2024-05-02 09:00:00", "2024-05-02 23:00:00"},
      {"09:00:00", "23:00:00", 2, "2024-05-15 11:00:00", "2024-05-01 09:00:00", "2024-05-15 23:00:00"},
      // On the 1st "本月" is the business day alone, also while the last
      // day of the month before is still running.
      {"09:00:00", "23:00:00", 2, "2024-06-01 11:00:00", "2024-06-01 09:00:00", "2024-06-02 23:00:00"},
      {"10:00:00", "02:00:00", 2, "2024-06-01 01:00:00", "2024-05-31 10:00:00", "2024-06-01 02:00:00"},
      // Past the 1st a day that runs past midnight keeps its own business
      // day in the month: mid-month, and on the 2nd before the 1st has ended.
      {"10:00:00", "02:00:00", 2, "2024-05-15 14:00:00", "2024-05-01 10:00:00", "2024-05-16 02:00:00"},
      {"10:00:00", "02:00:00", 2, "2024-05-15 01:00:00", "2024-05-01 10:00:00", "2024-05-15 02:00:00"},
      {"08:00:00", "08:00:00", 2, "2027-01-02 01:52:00", "2027-01-01 08:00:00", "2027-01-02 08:00:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.now) + " " + std::to_string(c.index));
    const TQuickPeriod p = QuickReportPeriod(c.index, QString::fromLatin1(c.start), QString::fromLatin1(c.end), PeriodAt(c.now));
    EXPECT_EQ(p.Start.toDateTimeString(), PeriodAt(c.from).toDateTimeString());
    EXPECT_EQ(p.End.toDateTimeString(), PeriodAt(c.to).toDateTimeString());
  }
  QString rights(300, u'0');
  EXPECT_TRUE(QuickReportPeriodChoices(rights).isEmpty());
  rights[221] = u'6';
  EXPECT_EQ(QuickReportPeriodChoices(rights), (QStringList{"当日", "昨日"}));
  rights[108] = u'6';
  EXPECT_EQ(QuickReportPeriodChoices(rights), (QStringList{"当日", "昨日", "本月"}));
}

}  // namespace
