// The camera service over the simulated camera, the picture server on real
// sockets, and the server's records of the snapshots.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrl>

#include "devices/ip_camera.h"
#include "devices/picture_client.h"
#include "devices/picture_server.h"
#include "devices/service_photo.h"
#include "foundation/log4wexo.h"
#include "foundation/module_registry.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/gbk.h"
#include "platform/http_get.h"
#include "platform/ini_file.h"
#include "platform/message_box_host.h"
#include "foundation/shared/shared_routines.h"
#include "proxies/frontdesk/capture_rule_client.h"
#include "tests/devices/devices_fixture.h"
#include "tests/support/dialog_answerer.h"

namespace {

// Runs the Qt event loop until aDone holds or aMs has passed, so timers, sockets and queued calls
// on this thread can move on while the test waits. aDone is evaluated once more after the loop, so
// a condition that turns true in the last pass still counts; it is called repeatedly and must
// therefore be free of side effects.
bool WaitFor(const std::function<bool()>& aDone, int aMs = 10000) {
  QElapsedTimer t;
  t.start();
  while (!aDone() && t.elapsed() < aMs) QApplication::processEvents(QEventLoop::AllEvents, 10);
  return aDone();
}

// Port 0 lets the system pick a port. The probe closes when it goes out of scope, so the number
// returned is one with no listener behind it, which is how the tests stand in for a camera that
// does not answer.
int FreePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

// Encodes a real JPEG in memory, because the upload test tells an accepted picture from a body
// that is none. The buffer writes straight into bytes, so the encoded image is there once save
// returns.
QByteArray Jpeg() {
  QImage image(64, 36, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 86);
  return bytes;
}

// Puts the service on the simulated camera. The service, the library source, the polling interval
// and the ini files are shared by the whole process, so whatever a test changes among them has to
// be put back in TearDown or it reaches the next test.
class CameraTest : public TDevicesTest {
 protected:
  void SetUp() override {
    TDevicesTest::SetUp();
    InitLogFolder();
    // Several tests compare Calls() as a complete list, so calls recorded by an earlier test must
    // be gone before this one starts.
    SimulatedIPCamera()->Reset();
    // The deleter does nothing because the simulated camera is shared and not owned here: the
    // service may drop its pointer, and the tests go on using the same object.
    SetIPCameraLibrarySource(
        [] { return std::shared_ptr<TIPCameraLibrary>(SimulatedIPCamera(), [](TIPCameraLibrary*) {}); });
    // The log file is shared by the tests of a day, so the length before the test is noted and
    // NewLog cuts there.
    FLogStart = Log().size();
  }
  void TearDown() override {
    // The service is stopped first, while the simulated library and the settings it was started
    // with are still in place.
    TServicePhoto::Shutdown();
    // Lifts a Hold that is still in force when a failed ASSERT has left the test before its own
    // Release.
    SimulatedIPCamera()->Release();
    SetIPCameraLibrarySource(nullptr);
    // Tests set this to 50 ms or to an hour; the value is static and would otherwise carry over.
    TServicePhoto::PollMilliseconds = 5000;
    TServicePhoto::SetLogEnabled(false);
    // The first test expects the service to stay off for want of IPCamera.ini, so no settings file
    // may be left behind.
    for (const char* f : {"IPCamera.ini", "QLSWMsg.ini"}) QFile::remove(WexoAppPath() + QLatin1String(f));
    // The alert test registers a lambda that refers to its local variables, so the entry must not
    // outlive that test.
    ModuleRegistry().Empty<TCameraOutagePush>();
  }
  // The name holds today's date, so the path is worked out anew on each call.
  static QString LogFile() {
    return WexoAppPath() + QStringLiteral("Logs/") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(".log");
  }
  // Reads the whole file and decodes it from GBK. A file that cannot be opened gives an empty
  // text, so on the first run of a day FLogStart is 0 and NewLog returns everything.
  static QString Log() {
    QFile f(LogFile());
    return f.open(QIODevice::ReadOnly) ? Gbk::decode(f.readAll()) : QString();
  }
  QString NewLog() const { return Log().mid(FLogStart); }
  // IPCamera.ini switched on for the simulated camera at 127.0.0.1:aPort.
  static void CameraIni(int aPort, int aUploadPort = 9, bool aMainLog = true) {
    TIniFile ini(WexoAppPath() + QStringLiteral("IPCamera.ini"));
    ini.WriteString(QStringLiteral("Device"), QStringLiteral("Enable"), QStringLiteral("1"));
    ini.WriteString(QStringLiteral("Device"), QStringLiteral("MainLog"), aMainLog ? QStringLiteral("1") : QStringLiteral("0"));
    ini.WriteString(QStringLiteral("Device"), QStringLiteral("IPAddress"), QStringLiteral("127.0.0.1"));
    // A plain TCP listener on this port is enough for the service to count the camera as online;
    // without one it is offline.
    ini.WriteInteger(QStringLiteral("Device"), QStringLiteral("Port"), aPort);
    ini.WriteString(QStringLiteral("Device"), QStringLiteral("JPGDir"), WexoAppPath() + QStringLiteral("Capture"));
    ini.WriteString(QStringLiteral("Server"), QStringLiteral("Address"), QStringLiteral("127.0.0.1"));
    // Only the checkout test passes the port of a running picture server; the others keep the
    // default because they send no picture.
    ini.WriteInteger(QStringLiteral("Server"), QStringLiteral("Port1"), aUploadPort);
  }
  // Returns the calls from the last aFirst to the end, aFirst included. With Begin, TakeOne,
  // EndNew(0) recorded, asking for TakeOne gives TakeOne, EndNew(0). An empty list means that
  // aFirst has not arrived yet, which the waiting conditions rely on.
  static QStringList CallsAfter(const QString& aFirst) {
    const QStringList calls = SimulatedIPCamera()->Calls();
    const qsizetype i = calls.lastIndexOf(aFirst);
    return i < 0 ? QStringList() : calls.mid(i);
  }
  // Counted in characters of the decoded text, not in bytes of the file: a Chinese character takes
  // two bytes in GBK but counts once here.
  qsizetype FLogStart = 0;
  TKeptValues FUser{LoginUserName};
};

// Two reasons to stay off are tried in turn: no settings file, then settings switched on but a
// library file missing. In both cases Instance() stays null, so the static Send calls must cope
// without a service object.
TEST_F(CameraTest, WithoutSettingsFileOrWithAMissingFileTheServiceStaysOff) {
  TServicePhoto::Startup();
  EXPECT_EQ(TServicePhoto::Instance(), nullptr);
  EXPECT_FALSE(TServicePhoto::IsEnabled());
  EXPECT_TRUE(NewLog().contains(QStringLiteral(u"栖鹭守望被禁用,因为IPCamera配置文件不存在")));
  TServicePhoto::SendTakeOne();
  TServicePhoto::SendEndNew(1);
  // Not even Begin may appear: a disabled service does not touch the library.
  EXPECT_TRUE(SimulatedIPCamera()->Calls().isEmpty());

  // The maker's library: every companion file but one.
  SetIPCameraLibrarySource(nullptr);
  // With the settings now present and enabled, the missing file is the only reason left for
  // staying off.
  CameraIni(FreePort());
  QStringList made;
  for (const QString& name : MakerCameraFiles()) {
    // IPCamera.ini is on the list too, but CameraIni has just written it and opening it for
    // writing would empty it.
    if (name == u"PlayCtrl.dll" || name == u"IPCamera.ini") continue;
    const QString file = WexoAppFile(name);
    // Some names include a subfolder such as HCNetSDKCom, and QFile does not create folders.
    QDir().mkpath(QFileInfo(file).path());
    QFile f(file);
    // Opening for writing is enough to create an empty file; the content does not matter, since
    // the message later names only PlayCtrl.dll.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    made << file;
  }
  TDialogAnswerer answers;
  // The answer is queued before Startup because the message box appears during that call.
  answers.Answer(ID::OK);
  TServicePhoto::Startup();
  ASSERT_EQ(answers.Calls().size(), 1u);
  EXPECT_EQ(answers.Last().text, QStringLiteral(u"[IPCamera] PlayCtrl.dll 未找到"));
  EXPECT_FALSE(TServicePhoto::IsEnabled());
  EXPECT_EQ(TServicePhoto::Instance(), nullptr);
  EXPECT_TRUE(NewLog().contains(QStringLiteral(u"栖鹭守望被禁用,因為文件缺失")));
  for (const QString& f : made) QFile::remove(f);
  QDir(WexoAppFile(QStringLiteral("HCNetSDKCom"))).removeRecursively();
}

TEST_F(CameraTest, OfflineAtStartRefusesThenLogsInAgainWhenTheCameraAnswers) {
  // The number is fixed before anything listens on it, so the same settings serve the offline
  // start and, once the listener below opens, the recovery.
  const int port = FreePort();
  CameraIni(port);
  // Set before Startup so that the recovery and the later loss are noticed well within the ten
  // seconds WaitFor allows.
  TServicePhoto::PollMilliseconds = 50;
  // This name comes back in the SetKeyID call expected after the new login.
  LoginUserName = QStringLiteral("cashier1");
  TServicePhoto::Startup();
  ASSERT_NE(TServicePhoto::Instance(), nullptr);
  EXPECT_TRUE(TServicePhoto::IsEnabled());
  EXPECT_FALSE(TServicePhoto::IsOnLine());
  EXPECT_TRUE(TServicePhoto::LogEnabled());
  TServicePhoto::SendTakeOne();
  EXPECT_FALSE(TServicePhoto::SetPreSetLocation());
  const QString log = NewLog();
  EXPECT_TRUE(log.contains(QStringLiteral(u"栖鹭守望离线")));
  EXPECT_TRUE(log.contains(QStringLiteral(u"调用了 SendTakeOne ,但是因为 IsEnabled:True IsOnLine:False")));
  EXPECT_TRUE(log.contains(QStringLiteral(u"调用了 SetPreSetLocation ,但是因为 IsEnabled:True IsOnLine:False")));
  // Startup tries Begin even though the camera is offline, while the refused SendTakeOne leaves no
  // call behind.
  EXPECT_EQ(SimulatedIPCamera()->Calls(), QStringList{QStringLiteral("Begin")});

  // The camera answers: the poll logs in again and tells operator and shop.
  QTcpServer camera;
  ASSERT_TRUE(camera.listen(QHostAddress::LocalHost, quint16(port)));
  ASSERT_TRUE(WaitFor([] { return TServicePhoto::IsOnLine(); }));
  // IsOnLine can already be true while messages are still on their way to the library, so the
  // third call is waited for on its own.
  ASSERT_TRUE(WaitFor([] { return SimulatedIPCamera()->Calls().size() >= 3; }));
  // The second Begin is the new login. SetKeyID then passes -1 for the record and the action,
  // which it leaves alone, and gives the operator and the shop.
  EXPECT_EQ(SimulatedIPCamera()->Calls(),
            (QStringList{QStringLiteral("Begin"), QStringLiteral("Begin"), QStringLiteral("SetKeyID(-1,-1,cashier1,001)")}));
  EXPECT_TRUE(NewLog().contains(QStringLiteral(u"栖鹭守望连接恢复,重新登录成功")));
  EXPECT_TRUE(TServicePhoto::SetPreSetLocation());

  // Gone again: offline and logged out.
  camera.close();
  // No call to the service is needed here: the poll finds the closed port by itself and logs out.
  ASSERT_TRUE(WaitFor([] { return !TServicePhoto::IsOnLine(); }));
  EXPECT_TRUE(SimulatedIPCamera()->Calls().contains(QStringLiteral("Offline_LogOut")));
}

// A checkout's messages reach a library that is held, in the order posted,
// while the operations return at once; the saved record's picture goes to
// the picture server.
TEST_F(CameraTest, ACheckoutsTrailReachesAHeldLibraryInOrderAndItsPictureTheServer) {
  QTemporaryDir store;
  TPictureServer pictures;
  // Both ports are 0, so the system chooses them and they have to be read back with UploadPort and
  // ViewPort.
  ASSERT_TRUE(pictures.Start(store.path(), QStringLiteral("127.0.0.1"), 0, 0));
  QTcpServer camera;
  // The listener is up before Startup, so the service is online at once and no poll has to be
  // awaited.
  ASSERT_TRUE(camera.listen(QHostAddress::LocalHost, 0));
  CameraIni(camera.serverPort(), pictures.UploadPort(), false);
  TServicePhoto::Startup();
  ASSERT_TRUE(TServicePhoto::IsOnLine());
  // Blocks the library, so that the four sends below can only return if they do not wait for it.
  SimulatedIPCamera()->Hold();
  TServicePhoto::SendTakeOne();
  // -1 leaves a value as it is. This message sets only the action and the next one only the
  // record, yet the picture ends up under C-1 with 结账, as the lookup further down shows.
  TServicePhoto::SendSetKeyID(QStringLiteral("-1"), QStringLiteral(u"结账"));
  TServicePhoto::SendSetKeyID(QStringLiteral("C-1"), QStringLiteral("-1"));
  TServicePhoto::SendEndNew(1);
  // Empty as long as the library is held: the sends have returned, but none of them has been
  // carried out.
  EXPECT_EQ(CallsAfter(QStringLiteral("TakeOne")), QStringList());
  SimulatedIPCamera()->Release();
  ASSERT_TRUE(WaitFor([] { return CallsAfter(QStringLiteral("TakeOne")).size() == 4; }));
  EXPECT_EQ(CallsAfter(QStringLiteral("TakeOne")),
            (QStringList{QStringLiteral("TakeOne"), QStringLiteral(u"SetKeyID(-1,结账,-1,-1)"),
                         QStringLiteral("SetKeyID(C-1,-1,-1,-1)"), QStringLiteral("EndNew(1)")}));
  // The upload finishes apart from the EndNew call, so seeing four calls does not yet mean that
  // the server has the picture.
  ASSERT_TRUE(WaitFor([] { return SimulatedIPCamera()->Uploaded() == 1; }));
  std::vector<TCapturePicture> rows;
  ASSERT_TRUE(TGetImageClient(QStringLiteral("127.0.0.1"), pictures.ViewPort()).key(QStringLiteral("C-1"), QStringLiteral(u"结账"), rows));
  ASSERT_EQ(rows.size(), 1u);
  // Only the start of the name is checked: the action goes in front, and what follows is left
  // open.
  EXPECT_TRUE(rows[0].FullName.startsWith(QStringLiteral(u"结账-")));

  // A record ended unsaved sends nothing; the end queues FINISH last.
  TServicePhoto::SendTakeOne();
  TServicePhoto::SendEndNew(0);
  // EndNew(0) has to be recorded before Shutdown, so that the list compared below starts with it.
  ASSERT_TRUE(WaitFor([] { return !CallsAfter(QStringLiteral("EndNew(0)")).isEmpty(); }));
  TServicePhoto::Shutdown();
  // Nothing is waited for after Shutdown, so it must not return before End(0) has reached the
  // library.
  EXPECT_EQ(CallsAfter(QStringLiteral("EndNew(0)")), (QStringList{QStringLiteral("EndNew(0)"), QStringLiteral("End(0)")}));
  // Still the one picture from C-1: EndNew(1) led to an upload, EndNew(0) to none.
  EXPECT_EQ(pictures.Count(), 1);
}

// Drives StateChanged by hand and counts the pushes, covering the list of ids, the limit of one
// alert a day, the retry after a failure and the minimum length of the outage.
TEST_F(CameraTest, AnOutageAlertGoesOnceADayToEachIdOnly) {
  std::vector<TQLSWMsg> pushed;
  QString failure;
  // Stands in for the real push. The returned text is the error, empty for success, and each
  // attempt is recorded before the result is given, so pushed also counts attempts that fail.
  ModuleRegistry().Refill<TCameraOutagePush>().PushQLSWMsg = [&](const TQLSWMsg& m) {
    pushed.push_back(m);
    return failure;
  };
  TQlswPushSettings::SetIsQlswSend(true);
  TQlswPushSettings::SetQlswOffLineSendMsg(20);
  // The empty parts between and after the semicolons must be dropped: this list stands for two
  // ids, not four.
  TQlswPushSettings::SetQlswWorkerIDs(QStringLiteral("id1;;id2;"));
  // With an hour between polls, only the StateChanged calls in this test trigger a check, so the
  // counts are exact.
  TServicePhoto::PollMilliseconds = 3600 * 1000;
  CameraIni(FreePort());
  TServicePhoto::Startup();
  ASSERT_FALSE(TServicePhoto::IsOnLine());
  // TDateTime counts in days, so -30.0 / 24 / 60 is thirty minutes back, beyond the threshold of
  // 20.
  const TDateTime since = TDateTime::Now() + (-30.0 / 24 / 60);
  // Moves the start of the outage into the past, so the test need not wait for the threshold.
  TServicePhoto::SetOfflineSinceForTest(since);
  TServicePhoto::Instance()->StateChanged(false);
  TServicePhoto::Instance()->StateChanged(false);
  // Two checks and two ids, but two pushes instead of four: the second check finds that today's
  // alert has gone out.
  ASSERT_EQ(pushed.size(), 2u);
  EXPECT_EQ(pushed[0].UserOpenId, QStringLiteral("id1"));
  EXPECT_EQ(pushed[1].UserOpenId, QStringLiteral("id2"));
  // The message states the configured threshold, 20, and not the 30 minutes that have really
  // passed.
  EXPECT_EQ(pushed[0].LastTime, QStringLiteral(u"20 分钟"));
  EXPECT_EQ(pushed[0].ExceptTime, since.FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn")));
  EXPECT_TRUE(TQlswPushSettings::QlswMsgSendedToday());

  // Another day: one id without ";" gets one alert.
  TQlswPushSettings::SetQlswMsgSendLastTime((TDateTime::Now() + (-1.0)).FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn")));
  TQlswPushSettings::SetQlswWorkerIDs(QStringLiteral("only"));
  TServicePhoto::Instance()->StateChanged(false);
  ASSERT_EQ(pushed.size(), 3u);
  EXPECT_EQ(pushed[2].UserOpenId, QStringLiteral("only"));

  // The same day of another month alerts again.
  TQlswPushSettings::SetQlswMsgSendLastTime(
      TDateTime::fromQDateTime(TDateTime::Now().toQDateTime().addMonths(-1)).FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn")));
  TServicePhoto::Instance()->StateChanged(false);
  ASSERT_EQ(pushed.size(), 4u);
  // The alert just sent has moved the last time back to today, so a further check adds nothing.
  TServicePhoto::Instance()->StateChanged(false);
  EXPECT_EQ(pushed.size(), 4u);

  // A failed post does not count: the next check tries again.
  TQlswPushSettings::SetQlswMsgSendLastTime((TDateTime::Now() + (-1.0)).FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn")));
  failure = QStringLiteral("Connection refused");
  TServicePhoto::Instance()->StateChanged(false);
  // The fifth entry is the failed attempt. The alert is not marked as sent, which is what lets the
  // next check repeat it.
  ASSERT_EQ(pushed.size(), 5u);
  EXPECT_FALSE(TQlswPushSettings::QlswMsgSendedToday());
  failure.clear();
  TServicePhoto::Instance()->StateChanged(false);
  ASSERT_EQ(pushed.size(), 6u);
  EXPECT_TRUE(TQlswPushSettings::QlswMsgSendedToday());
  TServicePhoto::Instance()->StateChanged(false);
  EXPECT_EQ(pushed.size(), 6u);

  // Below the threshold: nothing.
  TQlswPushSettings::SetQlswMsgSendedToday(false);
  // With the sent mark cleared, the daily limit no longer applies, so only the outage of zero
  // minutes against a threshold of 20 can hold the alert back.
  TServicePhoto::SetOfflineSinceForTest(TDateTime::Now());
  TServicePhoto::Instance()->StateChanged(false);
  EXPECT_EQ(pushed.size(), 6u);
}

// The picture server on loopback: uploads, the lists by record, pictures by
// hash, and requests that name no picture.
TEST(PictureServer, ListsAndPicturesByPercentEncodedPathsAndNothingElse) {
  QTemporaryDir store;
  TPictureServer server;
  // The same object starts properly on the next line, so a refused Start must leave it usable.
  EXPECT_FALSE(server.Start(store.path(), QStringLiteral("localhost"), 0, 0)) << "an IPv4 address only";
  ASSERT_TRUE(server.Start(store.path(), QStringLiteral("127.0.0.1"), 0, 0));
  const QByteArray picture = Jpeg();
  // The slash, the space, the percent sign and the Chinese character would each upset a URL if
  // sent as they are, so the key comes back right only if both ends encode and decode it.
  const QString key = QStringLiteral(u"A/1 %单");
  // The port is filled in first and the three encoded texts in a single arg call. Filled in one
  // after another, a piece such as the %2 in %2F would be taken for a place marker and replaced.
  const QString upload = QStringLiteral("http://127.0.0.1:%1/upload?key=%2&action=%3&user=u1&shop=001&name=%4")
                             .arg(server.UploadPort())
                             .arg(QString::fromLatin1(QUrl::toPercentEncoding(key)),
                                  QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral(u"结账"))),
                                  QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("../../x.jpg"))));
  ASSERT_TRUE(HttpPost(upload, picture, "image/jpeg", nullptr));
  // The address is the same as before and only the body differs, so the refusal comes from the
  // content; the count stays at 1.
  EXPECT_FALSE(HttpPost(upload, QByteArray("not a picture"), "image/jpeg", nullptr));
  EXPECT_EQ(server.Count(), 1);

  const TGetImageClient client(QStringLiteral("127.0.0.1"), server.ViewPort());
  std::vector<TCapturePicture> rows;
  ASSERT_TRUE(client.key(key, QStringLiteral(u"结账"), rows));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].FullName, QStringLiteral("x.jpg")) << "the folders of a sent name are dropped";
  EXPECT_EQ(rows[0].UserID, QStringLiteral("u1"));
  // The bytes match the upload exactly, so the picture is stored without being encoded again.
  EXPECT_EQ(client.hash(rows[0].Hash), picture);
  // No match is still a successful answer, and rows, which held one entry from the query before,
  // must be emptied.
  ASSERT_TRUE(client.key(key, QStringLiteral(u"充值"), rows));
  EXPECT_TRUE(rows.empty());
  ASSERT_TRUE(client.all(rows));
  EXPECT_EQ(rows.size(), 1u);

  const QString base = QStringLiteral("http://127.0.0.1:%1").arg(server.ViewPort());
  // Encoded parent folders, a hash that is not listed, an unknown request under GetImage and a
  // path outside it must each end in 404 instead of a file.
  for (const char* path : {"/GetImage/hash/..%2F..%2Fpictures.json", "/GetImage/hash/0000000000000000000000000000000000000000",
                           "/GetImage/fullname/..%2Fpictures.json", "/GetImage/none", "/pictures.json"})
    EXPECT_EQ(HttpRequest("GET", base + QLatin1String(path), {}, nullptr, QByteArray()).Status, 404) << path;
  // The same fullname request works for a listed name, so the 404 above is due to the name and not
  // to the route.
  EXPECT_EQ(HttpRequest("GET", base + QStringLiteral("/GetImage/fullname/x.jpg"), {}, nullptr, QByteArray()).Body, picture);

  // The rows are kept: a restart lists them again.
  server.Stop();
  // The store folder is the same while the ports are chosen anew, so the count can only come from
  // what was kept there.
  ASSERT_TRUE(server.Start(store.path(), QStringLiteral("127.0.0.1"), 0, 0));
  EXPECT_EQ(server.Count(), 1);
}

TEST_F(CameraTest, TheServerListsThePeriodsRecordsAndOneRecordByType) {
  // Old CAP- rows go first, so an aborted run cannot clash with the inserts. CAP-2 has a T_CREDIT
  // row and so counts as 挂账 instead of 结账, CAP-3 lies a day after the period, and CAP-L3 has an
  // operation that belongs to no snapshot type.
  Sql(QStringLiteral(
      "DELETE FROM T_CREDIT WHERE F_ID LIKE 'CAP-%'; DELETE FROM T_CHECKOUT WHERE F_ID LIKE 'CAP-%';"
      "DELETE FROM T_SUPPLEMENT WHERE F_ID LIKE 'CAP-%'; DELETE FROM T_DATAUPLOADLOG WHERE F_ID LIKE 'CAP-%';"
      "INSERT INTO T_CHECKOUT (F_ID, F_SHOPID, F_CHECKOUTDATETIME, F_USERID) VALUES "
      "('CAP-1', '001', '2030-05-01 10:00:00', 'u1'), ('CAP-2', '001', '2030-05-01 11:00:00', 'u1'),"
      "('CAP-3', '001', '2030-05-02 09:00:00', 'u1');"
      "INSERT INTO T_CREDIT (F_ID, F_CHECKOUTID, F_CREDITDATE, F_CREDITMONEY) VALUES ('CAP-C', 'CAP-2', "
      "'2030-05-01 11:00:00', 50);"
      "INSERT INTO T_SUPPLEMENT (F_ID, F_SHOPID, F_DATETIME, F_CLIENTID) VALUES ('CAP-S', '001', '2030-05-01 12:00:00', 'M1');"
      "INSERT INTO T_DATAUPLOADLOG (F_ID, F_KEYID, F_OPERATION, F_DATETIME) VALUES "
      "('CAP-L1', 'CAP-1', '删单', '2030-05-01 13:00:00'), ('CAP-L2', 'M1', '修改会员资料', '2030-05-01 14:00:00'),"
      "('CAP-L3', 'X', '新增', '2030-05-01 15:00:00');"
      "DELETE FROM T_INTEGRALCHANGE WHERE F_AUTOID = 990001;"
      "INSERT INTO T_INTEGRALCHANGE (F_AUTOID, F_DATE, F_CLIENTID, F_CHANGEMODE, F_INTEGRAL, F_USERNAME) VALUES "
      "(990001, '2030-05-01 16:00:00', 'M1', '兑换礼品', 50, 'u1')"));
  TCaptureRuleClient rule;
  TClientDataSet records(QStringLiteral("cdsCaptures"));
  const auto at = [](const char* aText) { return TDateTime::StrToDateTime(QLatin1String(aText)); };
  ASSERT_TRUE(FillCdsData(&records, rule.GetCapturesByTime(at("2030-05-01 00:00:01"), at("2030-05-01 23:59:59"))));
  QStringList got;
  for (records.First(); !records.Eof(); records.Next())
    got << records.FieldByName(QStringLiteral("F_Type"))->AsString() + u':' +
               records.FieldByName(QStringLiteral("F_KeyID"))->AsString();
  // CAP-1 appears twice, once as a checkout and once for its deletion. Log rows are listed under
  // the F_KEYID they concern, so CAP-L1 shows up as CAP-1 and CAP-L2 as M1.
  EXPECT_EQ(got, (QStringList{QStringLiteral(u"结账:CAP-1"), QStringLiteral(u"挂账:CAP-2"), QStringLiteral(u"充值:CAP-S"),
                              QStringLiteral(u"改单删单:CAP-1"), QStringLiteral(u"修改会员:M1"),
                              QStringLiteral(u"积分兑换:990001")}));

  TClientDataSet info(QStringLiteral("cdsInfo"));
  ASSERT_TRUE(FillCdsData(&info, rule.GetInfosByIDnType(QStringLiteral("CAP-2"), QStringLiteral(u"挂账"))));
  ASSERT_EQ(info.RecordCount(), 1);
  // The credit is found by its checkout's id CAP-2, the key the list gives, and not by its own id
  // CAP-C.
  EXPECT_EQ(info.FieldByName(QStringLiteral("F_CREDITMONEY"))->AsInteger(), 50);
  ASSERT_TRUE(FillCdsData(&info, rule.GetInfosByIDnType(QStringLiteral("CAP-1"), QStringLiteral(u"结账"))));
  EXPECT_EQ(info.FieldByName(QStringLiteral("F_USERID"))->AsString(), QStringLiteral("u1"));
  // The number F_AUTOID travels as text like the other keys and must still find its row.
  ASSERT_TRUE(FillCdsData(&info, rule.GetInfosByIDnType(QStringLiteral("990001"), QStringLiteral(u"积分兑换"))));
  ASSERT_EQ(info.RecordCount(), 1);
  EXPECT_EQ(info.FieldByName(QStringLiteral("F_CHANGEMODE"))->AsString(), QStringLiteral(u"兑换礼品"));
  // An unknown type is not an error: the call succeeds with an empty table.
  ASSERT_TRUE(FillCdsData(&info, rule.GetInfosByIDnType(QStringLiteral("CAP-1"), QStringLiteral(u"其他"))));
  EXPECT_EQ(info.RecordCount(), 0);
  // Removes the rows again, since the database outlives the test.
  Sql(QStringLiteral(
      "DELETE FROM T_CREDIT WHERE F_ID LIKE 'CAP-%'; DELETE FROM T_CHECKOUT WHERE F_ID LIKE 'CAP-%';"
      "DELETE FROM T_SUPPLEMENT WHERE F_ID LIKE 'CAP-%'; DELETE FROM T_DATAUPLOADLOG WHERE F_ID LIKE 'CAP-%';"
      "DELETE FROM T_INTEGRALCHANGE WHERE F_AUTOID = 990001"));
}

}  // namespace
