// The background service's technician jobs against the in-process server:
// technicians sent to a room who did not start in time are replaced by the
// next free technician of their title and announced room by room, those
// not started yet are reminded, and leave starts and ends on its times.
#include "appserver/rules/server_now.h"
#include "foundation/module_registry.h"
#include "rotation/technician_jobs.h"
#include "serverlink/speak_option.h"
#include "tests/rotation/server_fixture.h"

namespace {

// The jobs write to the server and speak through a global announcer. The fixture replaces the
// announcer with recorders, so a case checks the rows, the job log and the announcements in the
// order they were made.
class TechnicianJobsTest : public RotationServerTest {
 protected:
  void SetUp() override {
    RotationServerTest::SetUp();
    for (const char* t : {"T_RECEIVE", "T_CONSUME", "T_CONSUMEWORKER", "T_WORKERLEAVE", "T_ROOM"})
      Sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    Sql("DELETE FROM T_WORKERQUEUEPARAMETER WHERE F_SHOPID = '001'");
    Sql("INSERT INTO T_WORKERQUEUEPARAMETER (F_ID, F_SHOPID, F_VALUE) VALUES ('WaitingTimeForAutoChangedWorker', '001', '10')");
    // The waiting time is held both in the server's table and in the loaded parameters; the two
    // must agree, or parts of a job could work with different limits.
    ShopParameter.WaitingTimeForAutoChangedWorker = 10;
    // The function reads FNow on each call, so a later SetNow also moves the server's clock.
    SetServerNow([] { return FNow; });
    // The announcer is shared by the whole process and the new callbacks capture this fixture, so
    // the old one is kept here and put back in TearDown.
    FSaved = rotation::ServiceJobAnnouncer();
    rotation::ServiceJobAnnouncer().Voice = [this](const QString& aVoice, const QString& aWorker, const QString& aRoom,
                                                   const QString& aState, const QString& aGoods) {
      Sent << QStringList{aVoice, aWorker, aRoom, aState, aGoods}.join(u'|');
    };
    // Voice and pager write to the same list, which lets a case check their order against each
    // other.
    rotation::ServiceJobAnnouncer().Pager = [this](const QString& aRoom, const QString& aName) {
      Sent << QStringLiteral("pager|") + aRoom + u'|' + aName;
    };
    SpeakOption.DelGoods = QStringLiteral("退");
    SpeakOption.NormalGoods = QStringLiteral("上");
    FModule.cdsRoom()->Close();
    FModule.cdsRoom()->FieldDefs().Clear();
    FModule.cdsRoom()->FieldDefs().Add(QStringLiteral("F_ID"), ftString, 10);
    FModule.cdsRoom()->FieldDefs().Add(QStringLiteral("F_SHOWID"), ftString, 10);
    FModule.cdsRoom()->CreateDataSet();
    for (const char* room : {"R1", "R2", "R3"}) {
      FModule.cdsRoom()->Append();
      FModule.cdsRoom()->FieldByName(QStringLiteral("F_ID"))->SetAsString(QLatin1String(room));
      // The shown number differs from the id, R1 being shown as 8R1, so the expected texts prove
      // that rooms are announced by the shown number.
      FModule.cdsRoom()->FieldByName(QStringLiteral("F_SHOWID"))->SetAsString(QStringLiteral("8") + QLatin1String(room));
      FModule.cdsRoom()->Post();
    }
    Context.Log = [this](const QString& aJob, const QString& aMessage) { Log << aJob + u'/' + aMessage; };
    // Options is looked up at each question, so a case can change it between two runs with the
    // same context.
    Context.Option = [this](const QString& aOption) { return Options.contains(aOption); };
  }
  void TearDown() override {
    rotation::ServiceJobAnnouncer() = FSaved;
    SetServerNow({});
    Sql("DELETE FROM T_WORKERQUEUEPARAMETER WHERE F_SHOPID = '001'");
    RotationServerTest::TearDown();
  }
  // An open bill in a room with one line for a technician sent at aSent
  // ("hh:nn:ss" of the test's day); aStarted when the line has started.
  static void SentTo(const char* id, const char* room, const char* worker, const char* sent, bool aStarted = false) {
    Sql(QStringLiteral("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID, F_DATETIME) VALUES ('B%1', '001', '%2', '2024-05-10 19:00:00')")
            .arg(QLatin1String(id), QLatin1String(room)));
    // One id ties the rows together: "1" gives bill B1, line L1, item G1 and technician row W1.
    // The start time brings its own quotes because NULL must stand without them.
    Sql(QStringLiteral("INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_ENTERDATETIME, F_STARTDATETIME) VALUES "
                       "('L%1', 'B%1', 'G%1', '2024-05-10 %2', %3)")
            .arg(QLatin1String(id), QLatin1String(sent),
                 aStarted ? QStringLiteral("'2024-05-10 19:30:00'") : QStringLiteral("NULL")));
    Sql(QStringLiteral("INSERT INTO T_CONSUMEWORKER (F_ID, F_CONSUMEID, F_RECEIVEID, F_HEADSHIPID, F_WORKERID, F_ENTERDATETIME) "
                       "VALUES ('W%1', 'L%1', 'B%1', 'H1', '%2', '2024-05-10 %3')")
            .arg(QLatin1String(id), QLatin1String(worker), QLatin1String(sent)));
  }
  static QString WorkerOf(const char* id) {
    return Value(QStringLiteral("SELECT F_WORKERID FROM T_CONSUMEWORKER WHERE F_ID = 'W%1'").arg(QLatin1String(id)));
  }

  TBackgroundJobContext Context;
  QStringList Log, Sent, Options;
  rotation::TServiceJobAnnouncer FSaved;
};

TEST_F(TechnicianJobsTest, LateTechniciansAreReplacedInOrderAndAGapKeepsTheRoomsInPlace) {
  Technician("A1", "01", "男", "H1", 1, 0, 2);
  Technician("A2", "02", "男", "H1", 2, 0, 2);
  Technician("A3", "03", "女", "H1", 3, 0, 2);
  Technician("A4", "04", "女", "H1", 4);  // the only free one
  Technician("A5", "05", "女", "H1", 5, 0, 2);
  SentTo("1", "R1", "A1", "19:45:00");  // 15 minutes: late
  SentTo("2", "R2", "A2", "19:48:00");  // late, no free technician left for him
  SentTo("3", "R3", "A3", "19:55:00");  // 5 minutes: not late yet
  SentTo("4", "R3", "A5", "19:00:00", true);  // at work
  // It is 20:00 and the limit is 10 minutes, so A1 with 15 and A2 with 12 are late. A4 goes to the
  // first late row; the second finds nobody and keeps A2.
  rotation::RunAutoChangedWorker(Context);
  EXPECT_EQ(WorkerOf("1"), QStringLiteral("A4"));
  EXPECT_EQ(WorkerOf("2"), QStringLiteral("A2"));
  EXPECT_EQ(WorkerOf("3"), QStringLiteral("A3"));
  // The replacement's wait starts anew at the time of the change; with the old 19:45 the next run
  // would replace A4 at once.
  EXPECT_EQ(Value("SELECT F_ENTERDATETIME FROM T_CONSUMEWORKER WHERE F_ID = 'W1'").left(16), QStringLiteral("2024-05-10 20:00"));
  ASSERT_EQ(Log.size(), 1);
  EXPECT_TRUE(Log[0].startsWith(QStringLiteral(u"自动退钟/"))) << Log[0].toStdString();
  // Both returning technicians are announced; the one replacement goes to
  // the first row's room.
  EXPECT_EQ(Sent, (QStringList{QStringLiteral(u"退|01|8R1|退技师|G1"), QStringLiteral(u"退|02|8R2|退技师|G2"),
                               QStringLiteral(u"上|04|8R1|排钟|G1")}));

  // Now the second one: the queue's first free technician is A1 again.
  Sent.clear();
  Log.clear();
  Sql("UPDATE T_WORKERQUEUE SET F_WORKERSTATE = 1 WHERE F_WORKERID = 'A1'");
  rotation::RunAutoChangedWorker(Context);
  // W1 is left alone this time, its entry time now being 20:00, and A1 may return to work in
  // another room.
  EXPECT_EQ(WorkerOf("2"), QStringLiteral("A1"));
  EXPECT_EQ(Sent, (QStringList{QStringLiteral(u"退|02|8R2|退技师|G2"), QStringLiteral(u"上|01|8R2|排钟|G2")}));

  Log.clear();
  // At 20:04 both replaced rows have waited 4 minutes and A3, sent at 19:55, 9 minutes, so nobody
  // is over the limit.
  SetNow(TDateTime::EncodeDateTime(2024, 5, 10, 20, 4, 0));
  rotation::RunAutoChangedWorker(Context);
  EXPECT_EQ(Log, QStringList{QStringLiteral(u"自动退钟/没有技师超时")});
}

TEST_F(TechnicianJobsTest, NotStartedTechniciansAreRemindedByTheChosenWaysUnlessLeftToTheChange) {
  Technician("A1", "01", "男", "H1", 1, 0, 2);
  Technician("A2", "02", "男", "H1", 2, 0, 2);
  Technician("A3", "03", "女", "H1", 3, 0, 2);
  SentTo("1", "R1", "A1", "19:50:31");  // 9 min 29 s: still reminded
  SentTo("2", "R2", "A2", "19:50:30");  // 9 min 30 s: left to the change
  SentTo("3", "R3", "A3", "19:00:00", true);
  // The context keeps a copy of the time, so it has to be set again whenever FNow moves.
  Context.Now = FNow;
  Options = {QStringLiteral("rbSendAll")};
  rotation::RunAutoSpeak(Context);
  // Without cbChangedWorker both are reminded, by voice and then by pager. A2 comes first because
  // he was sent one second earlier, although A1 stands before him in the queue.
  EXPECT_EQ(Sent, (QStringList{QStringLiteral(u"上|02|8R2|排钟|G2"), QStringLiteral(u"pager|8R2|技师没到"),
                               QStringLiteral(u"上|01|8R1|排钟|G1"), QStringLiteral(u"pager|8R1|技师没到")}));
  Sent.clear();
  // With the change switched on, reminders stop 30 seconds before its 10 minutes, at 9:30. That
  // leaves out A2, and this way of sending uses the pager alone.
  Options = {QStringLiteral("cbChangedWorker"), QStringLiteral("rbAutoSendToXunLing")};
  rotation::RunAutoSpeak(Context);
  EXPECT_EQ(Sent, QStringList{QStringLiteral(u"pager|8R1|技师没到")});
  // Kind 3, the named clock, adds 点钟 to the overtime text; kind 2 adds nothing, and an unknown
  // type gives an empty text.
  EXPECT_EQ(rotation::NotStartedClockText(QStringLiteral(u"加班"), QStringLiteral("3")), QStringLiteral(u"加班点钟"));
  EXPECT_EQ(rotation::NotStartedClockText(QStringLiteral(u"优钟"), QStringLiteral("2")), QStringLiteral(u"优钟"));
  EXPECT_EQ(rotation::NotStartedClockText(QStringLiteral(u"其它"), QStringLiteral("2")), QString());
}

TEST_F(TechnicianJobsTest, LeaveStartsAndEndsOnItsTimesAndEndingNeedsItsOption) {
  Technician("A1", "01", "男", "H1", 1);
  Technician("A2", "02", "男", "H1", 2);
  Technician("A3", "03", "女", "H1", 3, 0, 4);
  // At 20:00 the first two requests have begun and run until 23:00. The third ended at 19:59 and
  // carries F_ISSTOP 1, the mark of a start already applied.
  Sql("INSERT INTO T_WORKERLEAVE (F_AUTOID, F_WORKERID, F_SHOPID, F_BEGINTIME, F_ENDTIME, F_DAYCOUNT, F_STATE, F_ISSTOP) VALUES "
      "(1, 'A1', '001', '2024-05-10 19:00:00', '2024-05-10 23:00:00', 0.5, '请假', 0), "
      "(2, 'A2', '001', '2024-05-10 19:00:00', '2024-05-10 23:00:00', 0.5, '暂停', 0), "
      "(3, 'A3', '001', '2024-05-10 10:00:00', '2024-05-10 19:59:00', 0.5, '请假', 1)");
  Context.Now = FNow;
  rotation::RunAutomaticLeave(Context);
  // The request's kind decides the queue state: 请假 gives 4 and 暂停 gives 3.
  EXPECT_EQ(Queue("A1", "H1", "F_WORKERSTATE"), 4);
  EXPECT_EQ(Queue("A2", "H1", "F_WORKERSTATE"), 3);
  EXPECT_EQ(Queue("A3", "H1", "F_WORKERSTATE"), 4);  // ending is off
  EXPECT_EQ(Value("SELECT F_ISSTOP FROM T_WORKERLEAVE WHERE F_AUTOID = 1"), QStringLiteral("1"));
  // The count of 3 includes A3's request, although its end is not carried out in this run.
  EXPECT_TRUE(Log.contains(QStringLiteral(u"自动请假/待处理[3]条请假记录")));
  EXPECT_TRUE(Log.contains(QStringLiteral(u"自动请假/处理[02]的暂停记录")));
  EXPECT_TRUE(Log.contains(QStringLiteral(u"自动请假/标记[01]的请假记录为已操作自动请假")));

  Log.clear();
  Options = {QStringLiteral("cbAutomaticEndLeave")};
  rotation::RunAutomaticLeave(Context);
  // Ending leave puts the technician back to state 1 and records the end time. A1's leave lasts
  // until 23:00, so the same run leaves him at 4.
  EXPECT_EQ(Queue("A3", "H1", "F_WORKERSTATE"), 1);
  EXPECT_NE(Value("SELECT F_ENDLEAVETIME FROM T_WORKERLEAVE WHERE F_AUTOID = 3"), QString());
  EXPECT_EQ(Queue("A1", "H1", "F_WORKERSTATE"), 4);  // still on leave
  EXPECT_TRUE(Log.contains(QStringLiteral(u"自动销假/标记[03]的请假记录为已操作自动销假"))) << Log.join(u'\n').toStdString();
}

}  // namespace
