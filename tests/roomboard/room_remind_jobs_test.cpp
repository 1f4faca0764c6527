// The background service's room jobs against the in-process server: pagers
// for tea and calls waiting too long by the kinds chosen, and the reminder
// schemes' due reminders, each room's reminder kept back for its interval.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/rules/server_now.h"
#include "foundation/module_registry.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "proxies/frontdesk/remind_scheme_rule_client.h"
#include "roomboard/room_remind_jobs.h"
#include "rotation/technician_jobs.h"
#include "serverlink/speak_option.h"
#include "tests/support/proxy_suite.h"

namespace {

// Holds the time the server reads as now. The clock callback looks it up on each call, so a test
// moves time forward just by assigning here.
TDateTime RemindNow;

// Records what the jobs send instead of announcing it. Sent keeps the entries in call order, so
// the tests check sequence as well as content.
class RoomRemindJobs : public ProxyServerSuite {
 protected:
  void SetUp() override {
    CurrentShopID = QStringLiteral("001");
    LoginUserName = QStringLiteral("admin");
    RemindNow = TDateTime::EncodeDateTime(2024, 5, 10, 20, 0, 0);
    SetServerNow([] { return RemindNow; });
    // The expected lists are exact, so a leftover row in one of these tables could add an entry.
    for (const char* t : {"T_TEABILL", "T_ROOMCALL", "T_REMINDSCHEME", "T_ROOMREMINDSTATE", "T_RECEIVE", "T_CONSUME"})
      Sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    // Must be copied before the hooks below replace its members. They capture this fixture, so
    // TearDown has to put the saved ones back before the fixture is gone.
    FSaved = rotation::ServiceJobAnnouncer();
    // The entry shapes tell the channels apart: speech gives three parts, a pager call starts with
    // "pager", and print gives only type and room.
    rotation::ServiceJobAnnouncer().Voice = [this](const QString& aVoice, const QString& aWorker, const QString& aRoom,
                                                   const QString&, const QString&) {
      Sent << aVoice + u'|' + aWorker + u'|' + aRoom;
    };
    rotation::ServiceJobAnnouncer().Pager = [this](const QString& aRoom, const QString& aName) {
      Sent << QStringLiteral("pager|") + aRoom + u'|' + aName;
    };
    rotation::ServiceJobAnnouncer().Print = [this](const QString& aType, const QString&, const QString&,
                                                   const QString& aRoom) { Sent << aType + u'|' + aRoom; };
    Context.Log = [this](const QString& aJob, const QString& aMessage) { Log << aJob + u'/' + aMessage; };
    // Looks in Options at call time, so a test can switch options between runs without rebuilding
    // the context.
    Context.Option = [this](const QString& aOption) { return Options.contains(aOption); };
  }
  void TearDown() override {
    rotation::ServiceJobAnnouncer() = FSaved;
    SetServerNow({});
    ReplaceShopParameter(TShopWorkerQueueParameter());
    SpeakOption.rbXunLing = false;
    CurrentShopID.clear();
  }
  static void Sql(const QString& sql) { FServer->Server().Database().Exec(sql); }
  // Decodes as UTF-8 because the statements carry Chinese text.
  static void Sql(const char* sql) { Sql(QString::fromUtf8(sql)); }

  TBackgroundJobContext Context;
  QStringList Log, Sent, Options;
  rotation::TServiceJobAnnouncer FSaved;
};

TEST_F(RoomRemindJobs, TeaAndCallsWaitingTooLongPageTheirRoomsByTheKindsChosen) {
  ShopParameter.XunLingRemindTimeOutMinutes = 10;
  ShopParameter.XunLingRoomCallTimeOutMinutes = 5;
  // At 20:00 T1 has waited 15 minutes, over the limit of 10, and T2 only 5. T3 and T4 are an hour
  // old, so only the state and the other shop keep them out.
  Sql("INSERT INTO T_TEABILL (F_ID, F_SHOPID, F_ROOMID, F_STARTDATETIME, F_STATE) VALUES "
      "('T1', '001', '101', '2024-05-10 19:45:00', 0), ('T2', '001', '102', '2024-05-10 19:55:00', 0), "
      "('T3', '001', '103', '2024-05-10 19:00:00', 1), ('T4', '002', '104', '2024-05-10 19:00:00', 0)");
  // Room 105 has waited 10 minutes against a limit of 5, room 106 only 2.
  Sql("INSERT INTO T_ROOMCALL (F_SHOPID, F_ROOMID, F_TYPE, F_STATE, F_DATETIME) VALUES "
      "('001', '105', '1', 0, '2024-05-10 19:50:00'), ('001', '106', '1', 0, '2024-05-10 19:58:00')");
  struct TCase {
    const char* Option;
    QStringList Expected;
  };
  const TCase cases[] = {
      {"rbSelectAllTimeOut", {QStringLiteral(u"pager|101|没送茶水"), QStringLiteral(u"pager|105|呼叫超时")}},
      {"rbTimeOutTea", {QStringLiteral(u"pager|101|没送茶水")}},
      {"rbTimeOutCall", {QStringLiteral(u"pager|105|呼叫超时")}},
  };
  // The rows stay unchanged between cases, so rooms 101 and 105 are each paged again in a later
  // run: this job has no interval that holds a page back.
  for (const TCase& c : cases) {
    Sent.clear();
    Log.clear();
    Options = {QString::fromLatin1(c.Option)};
    roomboard::RunSendXunling(Context);
    EXPECT_EQ(Sent, c.Expected) << c.Option;
    EXPECT_EQ(Log, QStringList{QStringLiteral(u"自动超时发送（茶水/呼叫）/处理完毕")});
  }
}

TEST_F(RoomRemindJobs, DueRemindersAreSpokenPrintedAndPagedOncePerInterval) {
  // Scheme 1 names no room and follows the open bills. Scheme 2 stores its rooms with their
  // quotes, '201','202', and needs no bill there. Scheme 3 has state 0 and stays silent.
  Sql("INSERT INTO T_REMINDSCHEME (F_AUTOID, F_TYPE, F_INTERVALMINUTE, F_FIRSTMINUTE, F_MSGMASTERPLATE, F_ROOMID, F_STATE, "
      "F_SHOPID) VALUES (1, 0, 30, 20, '加茶水', '', 1, '001'), (2, 1, 60, 0, '请检查房间', '''201'',''202''', 1, '001'), "
      "(3, 2, 15, 10, '请催单', '', 0, '001')");
  // With a first reminder after 20 minutes, B1 at 30 minutes is due and B2 at 10 is not.
  Sql("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID, F_DATETIME) VALUES ('B1', '001', '101', '2024-05-10 19:30:00'), "
      "('B2', '001', '102', '2024-05-10 19:50:00'), ('B3', '001', '103', '2024-05-10 19:00:00')");
  // B3 is an hour old, so only its checkout keeps room 103 out.
  Sql("UPDATE T_RECEIVE SET F_CHECKOUTID = 'C1' WHERE F_ID = 'B3'");
  Options = {QStringLiteral("chkTeaPrint")};
  SpeakOption.rbXunLing = true;
  roomboard::RunAutoRemind(Context);
  EXPECT_EQ(Log, QStringList{QStringLiteral(u"自动提醒/提醒消息已处理")});
  EXPECT_EQ(Sent, (QStringList{QStringLiteral(u"提醒-加茶水|101"), QStringLiteral(u"pager|101|提醒茶水"),
                               QStringLiteral(u"自动提醒方案|请检查房间|201"), QStringLiteral(u"pager|201|提醒检查"),
                               QStringLiteral(u"自动提醒方案|请检查房间|202"), QStringLiteral(u"pager|202|提醒检查")}));
  // Within the interval nothing comes again; the tea of room 102 is due
  // from 20:10, room 101's again at 20:30.
  Sent.clear();
  RemindNow = TDateTime::EncodeDateTime(2024, 5, 10, 20, 15, 0);
  SpeakOption.rbXunLing = false;
  Options.clear();
  roomboard::RunAutoRemind(Context);
  // Room 102 has been due since 20:10, but both printing and paging are off, so nothing is
  // recorded for it.
  EXPECT_EQ(Sent, QStringList());
  // A dismissed room stays quiet for the minutes given.
  TRemindSchemeRuleClient().CancelrccessRemindState(QStringLiteral("201"), 1, 90);
  RemindNow = TDateTime::EncodeDateTime(2024, 5, 10, 21, 20, 0);
  Options = {QStringLiteral("chkTeaPrint")};
  roomboard::RunAutoRemind(Context);
  // Room 101 is 80 minutes past its last reminder, more than two intervals, yet gets just one.
  // Room 202's hour ended at 21:00. No pager entries appear because rbXunLing is still off.
  EXPECT_EQ(Sent, (QStringList{QStringLiteral(u"提醒-加茶水|101"), QStringLiteral(u"提醒-加茶水|102"),
                               QStringLiteral(u"自动提醒方案|请检查房间|202")}));
}

}  // namespace
