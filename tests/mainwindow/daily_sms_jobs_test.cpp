// The daily SMS jobs on their recipient sources (filled here: their owners
// come later): the texts of SMSSetup.ini, the hand-off in "sms.txt" and the
// send dates; a job without its source sends and writes nothing.
#include <gtest/gtest.h>

#include <QFile>

#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "mainwindow/daily_sms_jobs.h"
#include "platform/gbk.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/proxy_fixture.h"

namespace {

QString U8(const char* aText) { return QString::fromUtf8(aText); }

// The last hand-off, taken away.
QString HandOff() {
  QFile f(WexoAppFile(U8("sms.txt")));
  if (!f.open(QIODevice::ReadOnly)) return QString();
  const QString text = Gbk::decode(f.readAll());
  f.close();
  f.remove();
  return text;
}

}  // namespace

TEST(DailySmsJobsTest, EachJobSendsToItsOwnSourceOnceAndWritesItsDate) {
  TProxyFixture fixture({}, 4);
  TDialogAnswerer answers;
  ModuleRegistry().Clear();
  const TDateTime today = TDateTime::EncodeDateTime(2026, 12, 17, 10, 30, 0, 0);
  const TAppInfo info;
  info.SetBirthDayDays(2);
  info.SetNotComeDays(U8("30"));
  info.SetClientMatureDays(0);
  HandOff();

  // No source: nothing sent, nothing written.
  for (TMainFormPoint point : {TMainFormPoint::ClientBirthdayJob, TMainFormPoint::WorkerBirthdayJob,
                               TMainFormPoint::NotComeDaysJob, TMainFormPoint::ClientMatureJob,
                               TMainFormPoint::HandOverJob})
    EXPECT_FALSE(RunDailySmsJob(point, today, nullptr));
  EXPECT_TRUE(HandOff().isEmpty());
  EXPECT_TRUE(info.BirthDaySendDate().isEmpty());

  TDateTime asked, dataCardEnd;
  auto& members = ModuleRegistry().Refill<TMemberSmsSources>();
  members.BirthdayNumbers = [&](const TDateTime& aDate, const TDateTime& aEnd) {
    asked = aDate;
    dataCardEnd = aEnd;
    return QStringList{U8("13900000001"), U8(""), U8("13900000002")};
  };
  members.NotComeNumbers = [&](const TDateTime& aSince) {
    asked = aSince;
    return QStringList{U8("13900000003")};
  };
  members.ExpiringMembers = [&](const TDateTime& aDate) {
    asked = aDate;
    return std::vector<TExpiringMember>{{U8(""), U8("K0"), U8("2026-12-17")}, {U8("13900000004"), U8("K4"), U8("2026-12-17")}};
  };
  auto& staff = ModuleRegistry().Refill<TStaffSmsSources>();
  staff.BirthdayNumbers = [](const TDateTime&) { return QStringList{U8("13800000001")}; };

  EXPECT_TRUE(RunDailySmsJob(TMainFormPoint::ClientBirthdayJob, today, nullptr));
  EXPECT_EQ(asked, TDateTime::EncodeDate(2026, 12, 19));
  EXPECT_EQ(dataCardEnd, TDateTime::EncodeDate(2026, 12, 17));
  EXPECT_EQ(HandOff(), U8("13900000001\r\n13900000002\r\n发送内容\r\n生日快乐!\r\n"));
  EXPECT_EQ(info.BirthDaySendDate(), U8("2026-12-17"));

  info.SetWorkerBirthdayMsg(U8("员工生日快乐"));
  EXPECT_TRUE(RunDailySmsJob(TMainFormPoint::WorkerBirthdayJob, today, nullptr));
  EXPECT_EQ(HandOff(), U8("13800000001\r\n发送内容\r\n员工生日快乐\r\n"));
  EXPECT_EQ(info.WorkerBirthDaySendDate(), U8("2026-12-17"));

  EXPECT_TRUE(RunDailySmsJob(TMainFormPoint::NotComeDaysJob, today, nullptr));
  EXPECT_EQ(asked, TDateTime::EncodeDate(2026, 11, 17));
  EXPECT_EQ(HandOff(), U8("13900000003\r\n发送内容\r\n尊敬的会员, 您有30天未到本店光顾了!\r\n"));
  EXPECT_EQ(info.NotComeDaysDate(), U8("2026-12-17"));

  // Each member gets his own card and date; one without a number none.
  EXPECT_TRUE(RunDailySmsJob(TMainFormPoint::ClientMatureJob, today, nullptr));
  EXPECT_EQ(asked, TDateTime::EncodeDate(2026, 12, 17));
  EXPECT_EQ(HandOff(), U8("13900000004\r\n发送内容\r\n尊敬的会员,您K4的将于2026-12-17到期,本店竭诚为您服务\r\n"));
  EXPECT_EQ(info.LastClientMatureSendDate(), U8("2026-12-17"));

  // A day count that is no number: the message, nothing sent, no date.
  info.SetNotComeDays(U8("abc"));
  info.SetNotComeDaysDate(U8(""));
  answers.Answer(ID::OK);
  EXPECT_TRUE(RunDailySmsJob(TMainFormPoint::NotComeDaysJob, today, nullptr));
  EXPECT_EQ(answers.Last().text, U8("会员未到提醒天数设置错误无法发送短信！请重新设置"));
  EXPECT_TRUE(HandOff().isEmpty());
  EXPECT_TRUE(info.NotComeDaysDate().isEmpty());

  ModuleRegistry().Clear();
}
