// The local clock kept on the server's: the two-minute rule, unparsable
// server texts, and a setter the system refuses. A test setter stands in
// for the system's, so the real clock is never touched.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/shared/shared_routines.h"
#include "mainwindow/server_clock.h"
#include "platform/date_time.h"

namespace {

// Holds the local time at 10:00:00 and records each time handed to the setter.
class ServerClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetRoutineClock([this] { return FLocal; });
    SetLocalClockSetter([this](TDateTime t) {
      // Recorded before the answer is given, so a refused call is in the list too.
      FSet.push_back(t);
      return FSetterAnswer;
    });
  }
  // Both functions installed by SetUp hold this fixture, so they must go before it is destroyed.
  void TearDown() override {
    SetLocalClockSetter({});
    SetRoutineClock({});
  }

  TDateTime FLocal = TDateTime::StrToDateTime(QStringLiteral("2026-03-01 10:00:00"));
  std::vector<TDateTime> FSet;
  bool FSetterAnswer = true;
};

// The limit is inclusive and holds in both directions: 10:01:59 is 119 seconds away and leaves the
// clock alone, 10:02:00 is 120 seconds away and sets it.
TEST_F(ServerClockTest, SetsTheClockOnlyFromTwoWholeMinutesApart) {
  const struct {
    const char* server;
    bool set;
  } cases[] = {
      {"2026-03-01 10:01:59", false}, {"2026-03-01 09:58:01", false}, {"2026-03-01 10:00:00", false},
      {"2026-03-01 10:02:00", true},  {"2026-03-01 09:58:00", true},  {"2026-02-28 10:00:00", true},
  };
  for (const auto& c : cases) {
    FSet.clear();
    const TDateTime server = TDateTime::StrToDateTime(QString::fromLatin1(c.server));
    EXPECT_EQ(ClockNeedsSetting(server, FLocal), c.set) << c.server;
    // The server's time is returned even when the clock is not set: 10:01:59 comes back as such
    // with FSet empty.
    EXPECT_EQ(SyncLocalClock(QString::fromLatin1(c.server)).toDateTimeString(), server.toDateTimeString());
    // Fatal on a mismatch, because FSet[0] is read next.
    ASSERT_EQ(FSet.size(), c.set ? 1u : 0u) << c.server;
    if (c.set) {
      EXPECT_EQ(FSet[0].toDateTimeString(), server.toDateTimeString());
    }
  }
}

TEST_F(ServerClockTest, UnparsableServerTextLeavesTheClockAlone) {
  for (const char* text : {"", "not a time", "2026-13-45 99:99:99"}) {
    // The fallback is the local time, so the difference is zero and nothing is set.
    EXPECT_EQ(ParseServerTime(QString::fromLatin1(text)).toDateTimeString(), FLocal.toDateTimeString())
        << text;
    EXPECT_EQ(SyncLocalClock(QString::fromLatin1(text)).toDateTimeString(), FLocal.toDateTimeString());
  }
  EXPECT_TRUE(FSet.empty());
}

TEST_F(ServerClockTest, RefusedOrFailingSetterIsReportedAsFalseAndNeverRaises) {
  FSetterAnswer = false;
  EXPECT_FALSE(SetLocalClock(FLocal));
  SetLocalClockSetter([](TDateTime) -> bool { throw std::runtime_error("no right to set the clock"); });
  EXPECT_FALSE(SetLocalClock(FLocal));
  // Two hours from FLocal, so the sync does reach the throwing setter.
  EXPECT_NO_THROW(SyncLocalClock(QStringLiteral("2026-03-01 12:00:00")));
}

}  // namespace
