// The fingerprint layer on the simulated reader: the operator reader, the
// member-fingerprint window with its template caches, the template download,
// and the camera service notice.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "devices/client_finger_verify_zk_form.h"
#include "devices/dp_finger_print_reader.h"
#include "devices/finger_print_form.h"
#include "devices/service_photo.h"
#include "devices/zk_finger_engine.h"
#include "foundation/alert_window.h"
#include "foundation/app_info.h"
#include "foundation/log4wexo.h"
#include "foundation/wexo_errors.h"
#include "platform/gbk.h"
#include "tests/foundation/routine_test_data.h"

namespace {

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// The texts come in the order Windows() lists the alerts, and the tests read the last entry as the
// newest notice. Check that a notice exists before calling last(), because an empty list has none.
QStringList AlertTexts() {
  QStringList texts;
  for (TAlertWindow* w : Alert()->Windows()) texts << w->Text();
  return texts;
}

// The simulated reader, the reader source, the member window and the alert are shared by the whole
// process. The fixture therefore starts each test with a detached reader and clears all four
// afterwards, so no test sees the state of another.
class DevicesTest : public ::testing::Test {
 protected:
  void SetUp() override { SimulatedFingerReader()->Detach(); }
  void TearDown() override {
    // The search is ended before the window is destroyed, because a running search holds the
    // window open. Both calls also run after tests that never made a window.
    TClientFingerVerifyZKForm::EndFingerVerify();
    TClientFingerVerifyZKForm::FreeInstance();
    SimulatedFingerReader()->Detach();
    SetFingerReaderSource({});
    FreeAlert();
  }
};

// Follows one reader through its life: creation fails without a device, events arrive between
// StartCapture() and destruction, and the source decides which device is used.
TEST_F(DevicesTest, ReaderNeedsAnAttachedDeviceAndReportsOnlyWhileCapturing) {
  try {
    TDPFingerPrintReader missing;
    FAIL() << "a reader without a device was created";
  } catch (const EWexoException& e) {
    EXPECT_EQ(e.Message(), QStringLiteral(u"指纹仪未连接"));
  }

  // Attaching has to come before the constructor, which throws when it finds no device.
  SimulatedFingerReader()->Attach();
  QStringList events;
  auto reader = std::make_unique<TDPFingerPrintReader>();
  reader->OnFingerTouch = [&] { events << QStringLiteral("touch"); };
  reader->OnFingerGone = [&] { events << QStringLiteral("gone"); };
  // The callback gets a comparer instead of the template itself. It is asked about T1 both times,
  // so capturing T1 gives a match and capturing T2 gives none.
  reader->OnCaptured = [&](const TFingerComparer& f) {
    events << (f.Matches(QStringLiteral("T1")) ? QStringLiteral("T1 matches") : QStringLiteral("no match"));
  };
  SimulatedFingerReader()->Touch();  // not capturing yet
  reader->StartCapture();
  SimulatedFingerReader()->Touch();
  SimulatedFingerReader()->Capture(QStringLiteral("T1"));
  SimulatedFingerReader()->Capture(QStringLiteral("T2"));
  SimulatedFingerReader()->Lift();
  reader.reset();  // destroying stops capturing
  SimulatedFingerReader()->Capture(QStringLiteral("T1"));
  // The list is compared whole, so it also proves what is missing: the touch before StartCapture()
  // and the T1 captured after the reader was destroyed left no entry.
  EXPECT_EQ(events, (QStringList{QStringLiteral("touch"), QStringLiteral("T1 matches"),
                                 QStringLiteral("no match"), QStringLiteral("gone")}));

  // An empty capture matches nothing, not even an empty template.
  EXPECT_FALSE(TFingerComparer(QString()).Matches(QString()));

  // A replaced source decides which device is in use.
  TSimulatedFingerReader other;
  // The source holds a reference to a local reader, so it has to be replaced before that reader
  // goes out of scope.
  SetFingerReaderSource([&] { return &other; });
  // The answer is null although the shared simulated reader is still attached: the source alone is
  // asked, with no fallback to another device.
  EXPECT_EQ(AttachedFingerReader(), nullptr);
  other.Attach();
  EXPECT_EQ(AttachedFingerReader(), &other);
  SetFingerReaderSource({});
  EXPECT_EQ(AttachedFingerReader(), SimulatedFingerReader());
}

// Record numbers, not the order of adding, decide between equal templates. X is added as 3 and
// then as 2, and the search answers 2.
TEST_F(DevicesTest, TemplateCachesFindTheFirstEqualTemplateByRecordNumber) {
  const int a = TZKFingerEngine::CreateFPCacheDB();
  const int b = TZKFingerEngine::CreateFPCacheDB();
  EXPECT_GT(a, 0);
  EXPECT_NE(a, b);
  EXPECT_TRUE(TZKFingerEngine::AddRegTemplateStrToFPCacheDB(a, 3, QStringLiteral("X")));
  EXPECT_TRUE(TZKFingerEngine::AddRegTemplateStrToFPCacheDB(a, 2, QStringLiteral("X")));
  EXPECT_TRUE(TZKFingerEngine::AddRegTemplateStrToFPCacheDB(a, 5, QStringLiteral("Y")));
  // An empty template is refused when it is added, so record 6 never enters the cache.
  EXPECT_FALSE(TZKFingerEngine::AddRegTemplateStrToFPCacheDB(a, 6, QString()));
  EXPECT_EQ(TZKFingerEngine::IdentificationInFPCacheDB(a, QStringLiteral("X")), 2);
  EXPECT_EQ(TZKFingerEngine::IdentificationInFPCacheDB(a, QStringLiteral("Y")), 5);
  EXPECT_EQ(TZKFingerEngine::IdentificationInFPCacheDB(a, QStringLiteral("Z")), -1);
  // Each handle has its own templates: X is known in the first cache and gives -1 in the second.
  EXPECT_EQ(TZKFingerEngine::IdentificationInFPCacheDB(b, QStringLiteral("X")), -1);
  // A freed handle stays harmless to use: searching it gives -1 and adding to it gives false.
  TZKFingerEngine::FreeFPCacheDB(a);
  EXPECT_EQ(TZKFingerEngine::IdentificationInFPCacheDB(a, QStringLiteral("X")), -1);
  EXPECT_FALSE(TZKFingerEngine::AddRegTemplateStrToFPCacheDB(a, 1, QStringLiteral("X")));
  TZKFingerEngine::FreeFPCacheDB(b);
}

TEST_F(DevicesTest, MemberFingerprintWindowWithoutReader) {
  // No window yet: nothing happens.
  TClientFingerVerifyZKForm::FindOtherBackGround(0, [](bool, const TFingerVerifyResult&) { FAIL(); });
  // Instance() just looks and may give null, while GetInstance() creates the window on first use
  // and then returns that same one.
  EXPECT_EQ(TClientFingerVerifyZKForm::Instance(), nullptr);
  EXPECT_TRUE(AlertTexts().isEmpty());

  TClientFingerVerifyZKForm* zk = TClientFingerVerifyZKForm::GetInstance();
  EXPECT_EQ(TClientFingerVerifyZKForm::GetInstance(), zk);
  EXPECT_FALSE(zk->LoadFingerEngine(true));
  EXPECT_EQ(zk->windowTitle(), QStringLiteral(u"会员指纹认证  指纹仪连接失败"));
  TClientFingerVerifyZKForm::FindOtherBackGround(0, [](bool, const TFingerVerifyResult&) { FAIL(); });
  // A search that could not start must not leave the window held open, or nothing would release it
  // later.
  EXPECT_FALSE(zk->NotClose());
  // The window's creation starts the member cache build with a notice of its own.
  EXPECT_EQ(AlertTexts().last(), QStringLiteral(u"初始化指纹引擎失败"));
  TClientFingerVerifyZKForm::FreeInstance();
  EXPECT_EQ(TClientFingerVerifyZKForm::Instance(), nullptr);
}

// Runs a search on a cache owned by the caller. The window keeps the cache number and the callback
// from FindOtherBackGround() until EndFingerVerify(), and reports each capture in between.
TEST_F(DevicesTest, MemberFingerprintWindowSearchesTheCallersCacheWhileHeldOpen) {
  SimulatedFingerReader()->Attach();
  TClientFingerVerifyZKForm* zk = TClientFingerVerifyZKForm::GetInstance();
  ASSERT_TRUE(zk->LoadFingerEngine(false));
  // The failure caption begins with the same words, so the prefix alone would not show that the
  // engine loaded. The next check rules the failure out.
  EXPECT_TRUE(zk->windowTitle().startsWith(QStringLiteral(u"会员指纹认证  ")));
  EXPECT_NE(zk->windowTitle(), QStringLiteral(u"会员指纹认证  指纹仪连接失败"));

  const int cache = TZKFingerEngine::CreateFPCacheDB();
  TZKFingerEngine::AddRegTemplateStrToFPCacheDB(cache, 1, QStringLiteral("A"));
  TZKFingerEngine::AddRegTemplateStrToFPCacheDB(cache, 2, QStringLiteral("B"));
  QList<int> found;
  // The flag and the index have to agree: B is record 2 and comes with true, C is in no record and
  // comes with -1 and false.
  TClientFingerVerifyZKForm::FindOtherBackGround(cache, [&](bool ok, const TFingerVerifyResult& r) {
    EXPECT_EQ(ok, r.rtnIndex >= 0);
    found << r.rtnIndex;
  });
  EXPECT_TRUE(zk->NotClose());
  EXPECT_EQ(AlertTexts().last(), QStringLiteral(u"您可以按指纹咯O(∩_∩)O~"));
  // A second caller does not take the window over while it is held open.
  TClientFingerVerifyZKForm::FindOtherBackGround(0, [](bool, const TFingerVerifyResult&) { FAIL(); });

  // One request serves several captures. The callback stays in place after a hit as well as after
  // a miss, so two captures give two entries.
  SimulatedFingerReader()->Capture(QStringLiteral("B"));
  SimulatedFingerReader()->Capture(QStringLiteral("C"));
  EXPECT_EQ(found, (QList<int>{2, -1}));
  // Closing the window does not end the search; NotClose() stays true until the caller ends it.
  zk->close();  // held open
  EXPECT_TRUE(zk->NotClose());

  TClientFingerVerifyZKForm::EndFingerVerify();
  EXPECT_FALSE(zk->NotClose());
  // A is record 1 of the cache and would be reported if the search were still running, so the
  // unchanged size shows that the callback is gone.
  SimulatedFingerReader()->Capture(QStringLiteral("A"));
  EXPECT_EQ(found.size(), 2);
  // The cache belongs to the caller and is freed after the search on it has ended.
  TZKFingerEngine::FreeFPCacheDB(cache);
}

TEST_F(DevicesTest, CameraNoticeOnlyLogsWhenLoggingIsOn) {
  QTemporaryDir dir;
  // The path is set before InitLogFolder(), which puts the Logs folder below it. The same order at
  // the end of the test leads the log away from the temporary folder.
  SetWexoAppPath(dir.path());
  InitLogFolder();
  const QDateTime now(QDate(2024, 3, 20), QTime(9, 0));
  // The fixed clock decides the name of the log file, so the test can look for 2024-03-20.log on
  // whatever day it runs.
  SetLog4WexoClock([now] { return now; });
  const QString file = dir.filePath(QStringLiteral("Logs/2024-03-20.log"));

  TServicePhoto::SendSetUserShopID();
  EXPECT_FALSE(QFile::exists(file));
  // The switch is static and would outlast this test, so it is turned off again right after the
  // one call that should log.
  TServicePhoto::SetLogEnabled(true);
  TServicePhoto::SendSetUserShopID();
  TServicePhoto::SetLogEnabled(false);
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The log is written in GBK, so its bytes are decoded before the text is searched.
  EXPECT_TRUE(
      Gbk::decode(f.readAll())
          .contains(QStringLiteral(u"调用了 SendSetUserShopID ,但是因为 IsEnabled:False IsOnLine:False")));
  SetLog4WexoClock({});
  SetWexoAppPath(QString());
  InitLogFolder();
}

// ---- The operators' templates from the server ----

class FingerTemplatesTest : public TRoutineServerTest {
 protected:
  // The rows are written once for the suite. Shop 01 has two operators and one worker, shop 02 has
  // one operator, so both the kind and the shop must be filtered to get the expected lists.
  static void SetUpTestSuite() {
    StartServer({});
    Sql(
        QStringLiteral("DELETE FROM T_FINGERPLATE;"
                       "INSERT INTO T_FINGERPLATE (F_ID, F_TYPE, F_IDENTITYID, F_FINGER, F_FINGERPRINT, "
                       "F_ADDTIME, F_SHOPID) VALUES"
                       " ('1', '用户授权', 'zhang', '右手食指', 'TZ', '2024-03-01 10:00:00', '01'),"
                       " ('2', '管理授权', 'boss', '右手拇指', 'TB', '2024-03-01 10:00:00', '01'),"
                       " ('3', '用户授权', 'wang', '右手食指', 'TW', '2024-03-01 10:00:00', '02'),"
                       " ('4', '用户授权', 'li', '左手食指', 'TL', '2024-03-01 10:00:00', '01')"));
  }

  // Walking the rows leaves the data set at its end. A caller that wants a field afterwards has to
  // go back with First(), as the test below does.
  static QStringList Identities(TClientDataSet* ds) {
    QStringList ids;
    for (ds->First(); !ds->Eof(); ds->Next())
      ids << ds->FieldByName(QStringLiteral("F_IDENTITYID"))->AsString();
    return ids;
  }

 private:
  TKeptValues FKept{CurrentShopID};
};

TEST_F(FingerTemplatesTest, LoadsBothKindsOfTheCurrentShop) {
  CurrentShopID = QStringLiteral("01");
  TFingerPrinTForm::LoadFingerPrintsData();
  EXPECT_EQ(Identities(BaseDSSM->cdsFingerPrintsUser),
            (QStringList{QStringLiteral("zhang"), QStringLiteral("li")}));
  EXPECT_EQ(Identities(BaseDSSM->cdsFingerPrintsWorker), QStringList{QStringLiteral("boss")});
  BaseDSSM->cdsFingerPrintsUser->First();
  EXPECT_EQ(BaseDSSM->cdsFingerPrintsUser->FieldByName(QStringLiteral("F_FINGERPRINT"))->AsString(),
            QStringLiteral("TZ"));

  // A second load replaces the rows of the first: zhang and li are gone, and the worker set is
  // empty because shop 02 has no row of that kind.
  CurrentShopID = QStringLiteral("02");
  TFingerPrinTForm::LoadFingerPrintsData();
  EXPECT_EQ(Identities(BaseDSSM->cdsFingerPrintsUser), QStringList{QStringLiteral("wang")});
  EXPECT_TRUE(Identities(BaseDSSM->cdsFingerPrintsWorker).isEmpty());
}

}  // namespace
