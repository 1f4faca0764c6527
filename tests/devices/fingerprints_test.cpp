// Fingerprints: the template cipher against a vector made apart (OpenSSL's
// command line), the enrolment dialog's events and mask, the member engine's
// requests over a cache built from the in-process server (a finger during a
// rebuild among them), and the operators' and workers' enrolment window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "devices/client_finger_verify_zk_form.h"
#include "devices/dp_finger_print_enroll.h"
#include "devices/dp_finger_print_reader.h"
#include "devices/finger_hasher.h"
#include "devices/finger_print_form.h"
#include "devices/zk_finger_engine.h"
#include "foundation/alert_window.h"
#include "foundation/app_info.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "tests/devices/devices_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"

namespace {

// Takes fingerprints from the cipher up to the windows, with a simulated reader whose Capture lays
// down a finger known by a short text such as ZA. The enrolment dialog is driven through
// WhenShown, a hook that stays set until it is replaced. MemberFingerTest arms requests on the one
// TClientFingerVerifyZKForm instance, whose cache must have finished loading before a finger can
// be matched. FingerPrintFormTest enrols into a client data set, whose rows reach T_FINGERPLATE
// only through SaveData.
TEST(FingerHasher, MatchesAVectorMadeApartAndRoundTrips) {
  // printf 'FP-1号' | iconv -t utf-16le | openssl enc -aes-256-cfb8 -K <sha256 of the key's
  // UTF-16LE> -iv <AES-ECB of a zero block> | base64
  const TFingerHasher hasher;
  // The cipher works byte by byte and adds no padding: five characters are 10 bytes of UTF-16LE,
  // which give 10 bytes of cipher and 16 characters of base64.
  EXPECT_EQ(hasher.Encrypt(QStringLiteral(u"FP-1号")), QStringLiteral("vdVG01pMifYsKA=="));
  // The lengths cover nothing at all, less than one AES block, a mixed text and 600 bytes, which
  // is many blocks.
  for (const QString& text : {QString(), QStringLiteral("A"), QStringLiteral(u"指纹模板 0123456789abcdef!"),
                              QString(300, u'x')}) {
    const QString once = hasher.Encrypt(text);
    EXPECT_EQ(hasher.Encrypt(text), once) << "every call starts from the same vector";
    EXPECT_EQ(hasher.Decrypt(once), text);
  }
  EXPECT_NE(TFingerHasher(QStringLiteral("another key")).Encrypt(QStringLiteral("A")), hasher.Encrypt(QStringLiteral("A")));
  const TFingerComparer finger(QStringLiteral("F7"));
  // CompareTo expects the encrypted form, as it is stored, and holds it against the plain text
  // given to the constructor. Two empty texts do not match, so an empty reading cannot pass for a
  // record without a template.
  EXPECT_TRUE(finger.CompareTo(FingerHasher().Encrypt(QStringLiteral("F7"))));
  EXPECT_FALSE(finger.CompareTo(QStringLiteral("F7"))) << "a plain text is no stored template";
  EXPECT_FALSE(TFingerComparer(QString()).CompareTo(QString()));
}

TEST(FingerEnroll, EventsMaskAndRunsAsTheDialogCloses) {
  QWidget owner;
  TDPFingerPrintEnroll enroll(&owner);
  enroll.SetMaxFingerPrintsAllowed(12);
  EXPECT_EQ(enroll.MaxFingerPrintsAllowed(), 10);
  QStringList events;
  enroll.OnFingerEnroll = [&](TDPFingerPrintEnroll*, TFinger f, const QString& t) {
    events << FingerNameToText(f) + u'=' + FingerHasher().Decrypt(t);
  };
  enroll.OnFingerPrintDeleted = [&](TDPFingerPrintEnroll*, TFinger f) { events << u'-' + FingerNameToText(f); };
  // Keeps what one AfterExecute call reported, so that later runs can be compared with earlier
  // ones.
  struct TRun {
    TFingerPrints prints;
    TFingerSet fingers = 0;
    bool ok = false;
  };
  std::vector<TRun> runs;
  enroll.AfterExecute = [&](TDPFingerPrintEnroll*, const TFingerPrints& p, TFingerSet s, bool ok) {
    runs.push_back({p, s, ok});
  };
  // The hook is called while the dialog is up and has to accept or reject it, otherwise Execute
  // would not return.
  TDPFingerPrintEnroll::WhenShown() = [](TDPEnrollForm& form) {
    TSimulatedEnrollmentControl* c = form.Control();
    // Fingers are numbered from the left little finger, 1, to the right little finger, 10; the
    // thumbs are 5 and 6. The second call is refused because finger 7 is taken, the third because
    // 11 is out of range. Neither refusal raises an event, so the list below has four entries:
    // enrolled, deleted, enrolled again, and the left little finger.
    EXPECT_TRUE(c->Enroll(7, SimulatedTemplateBytes(QStringLiteral("RI"))));  // right index
    EXPECT_FALSE(c->Enroll(7, SimulatedTemplateBytes(QStringLiteral("again"))));
    EXPECT_FALSE(c->Enroll(11, SimulatedTemplateBytes(QStringLiteral("none"))));
    EXPECT_TRUE(c->Delete(7));
    EXPECT_TRUE(c->Enroll(7, SimulatedTemplateBytes(QStringLiteral("RI2"))));
    EXPECT_TRUE(c->Enroll(1, SimulatedTemplateBytes(QStringLiteral("LL"))));
    form.accept();
  };
  EXPECT_TRUE(enroll.Execute(true));
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(events, (QStringList{u"右手食指=RI"_qs, u"-右手食指"_qs, u"右手食指=RI2"_qs, u"左手小指=LL"_qs}));
  // The deleted and newly enrolled finger counts once in the mask, and its slot in prints holds
  // the later template, RI2.
  EXPECT_EQ(runs[0].fingers, FingerBit(TFinger::RightIndexFinger) | FingerBit(TFinger::LeftLittleFinger));
  EXPECT_EQ(FingerHasher().Decrypt(runs[0].prints[size_t(TFinger::RightIndexFinger)]), QStringLiteral("RI2"));

  // Cancelled: still reported, with what came before; Execute(false) keeps
  // the earlier run, Execute(true) forgets it.
  TDPFingerPrintEnroll::WhenShown() = [](TDPEnrollForm& form) { form.reject(); };
  EXPECT_FALSE(enroll.Execute(false));
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_FALSE(runs[1].ok);
  EXPECT_FALSE(runs[1].prints[size_t(TFinger::LeftLittleFinger)].isEmpty());
  EXPECT_FALSE(enroll.Execute(true));
  EXPECT_TRUE(runs[2].prints[size_t(TFinger::LeftLittleFinger)].isEmpty());
  EXPECT_EQ(runs[2].fingers, 0);
  // The mask given shows the enrolled fingers; bits above 15 are dropped.
  enroll.SetEnrolledFingers(0x8001);
  EXPECT_EQ(enroll.EnrolledFingers(), 0x8001);
  TDPFingerPrintEnroll::WhenShown() = [](TDPEnrollForm& form) {
    EXPECT_FALSE(form.Control()->Enroll(5, SimulatedTemplateBytes(QStringLiteral("LT"))) &&
                 form.Control()->EnrolledFingersMask == 0);
    form.accept();
  };
  // The cast makes the argument a mask, so that Execute(bool) is not the one called. The run
  // starts with the left thumb, finger 5, already taken, and ends with that same single bit.
  EXPECT_TRUE(enroll.Execute(TFingerSet(FingerBit(TFinger::LeftThumb))));
  EXPECT_EQ(runs.back().fingers, FingerBit(TFinger::LeftThumb)) << "a taken finger is not enrolled again";
  TDPFingerPrintEnroll::WhenShown() = {};
}

// Gives two members one print apiece, M001 with ZA and M002 with ZB, before the engine builds its
// cache. These go into the table as plain text, unlike the templates of T_FINGERPLATE, which are
// encrypted.
class MemberFingerTest : public TDevicesTest {
 protected:
  void SetUp() override {
    TDevicesTest::SetUp();
    ShopParameter.IsUseClientFingerPrints = true;
    Sql(QStringLiteral("DELETE FROM T_CLIENTFINGERPLATE;"
                       "INSERT INTO T_CLIENTFINGERPLATE (F_ID, F_CLIENTID, F_FINGER, F_FINGERPRINT) VALUES "
                       "('1', 'M001', '右手食指', 'ZA'), ('2', 'M002', '右手食指', 'ZB')"));
    SimulatedFingerReader()->Attach();
  }
  // The request is ended first, because its callback may hold references to locals of a test that
  // has returned. Freeing the instance makes the next test build its cache from its own rows.
  void TearDown() override {
    TClientFingerVerifyZKForm::EndFingerVerify();
    TClientFingerVerifyZKForm::FreeInstance();
    SimulatedFingerReader()->Detach();
    FreeAlert();
    Sql(QStringLiteral("DELETE FROM T_CLIENTFINGERPLATE"));
  }
  // Loading finishes through the event loop, so waiting has to process events and not just sleep.
  // It gives up after 10 seconds; done is asked once more at the end, so a condition met at the
  // deadline still counts.
  static bool WaitFor(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
  }
  // Waits for both a handle and the end of loading, since during a rebuild the old handle is still
  // there. EXPECT is used because ASSERT cannot leave a function that returns a value.
  static TClientFingerVerifyZKForm* Ready() {
    TClientFingerVerifyZKForm* zk = TClientFingerVerifyZKForm::GetInstance();
    EXPECT_TRUE(zk->LoadFingerEngine(false));
    EXPECT_TRUE(WaitFor([zk] { return zk->FpcHandle() != 0 && !zk->IsLoading(); }));
    return zk;
  }
  static QStringList AlertTexts() {
    QStringList texts;
    for (TAlertWindow* w : Alert()->Windows()) texts << w->Text();
    return texts;
  }
  // Walked on SQLite and on PostgreSQL.
  void BackgroundSearchFindsOnceAndFailuresKeepSearching();
  void ModalVerificationRefusesAnotherMembersFingerAndCancelsOnce();
  void ARebuildInstallsTheNewCacheTogetherWithItsList();
  void ASearchInTheCallersCacheAndEndingIt();
  TKeptValues FParameter{ShopParameter};
};
using MemberFingerOnPostgres = DevicesOnPostgres<MemberFingerTest>;

void MemberFingerTest::BackgroundSearchFindsOnceAndFailuresKeepSearching() {
  TClientFingerVerifyZKForm* zk = Ready();
  EXPECT_TRUE(zk->windowTitle().startsWith(QStringLiteral(u"会员指纹认证  指纹仪已连接 SensorNum:")));
  std::vector<std::pair<bool, QString>> calls;
  TClientFingerVerifyZKForm::FindClientBackGround(
      [&](bool ok, const TFingerReturn& r) { calls.emplace_back(ok, r.rtnClientID); });
  EXPECT_TRUE(zk->NotClose());
  // ZX belongs to nobody: the callback gets false and the search goes on. ZB finds M002 and ends
  // the request, so ZA after it reaches no callback. That makes two calls for three fingers. They
  // are compared without running the event loop, so the callbacks run within Capture.
  SimulatedFingerReader()->Capture(QStringLiteral("ZX"));
  SimulatedFingerReader()->Capture(QStringLiteral("ZB"));
  SimulatedFingerReader()->Capture(QStringLiteral("ZA"));  // the request has ended
  EXPECT_EQ(calls, (std::vector<std::pair<bool, QString>>{{false, QString()}, {true, QStringLiteral("M002")}}));
  EXPECT_FALSE(zk->NotClose());
  EXPECT_TRUE(AlertTexts().filter(QRegularExpression(QStringLiteral(u"^指纹认证成功 本次耗时:\\d+毫秒$"))).size() == 1);

  // Off: nothing is armed and no callback runs.
  ShopParameter.IsUseClientFingerPrints = false;
  // With the shop's switch off both requests return at once; VerifyClient opens no modal window,
  // which nothing here would close.
  TClientFingerVerifyZKForm::FindClientBackGround([](bool, const TFingerReturn&) { FAIL(); });
  TClientFingerVerifyZKForm::VerifyClient([](bool, const TFingerReturn&) { FAIL(); }, QStringLiteral("M001"), {});
  EXPECT_FALSE(zk->NotClose());
}
TEST_F(MemberFingerTest, BackgroundSearchFindsOnceAndFailuresKeepSearching) { BackgroundSearchFindsOnceAndFailuresKeepSearching(); }
TEST_F(MemberFingerOnPostgres, BackgroundSearchFindsOnceAndFailuresKeepSearching) { BackgroundSearchFindsOnceAndFailuresKeepSearching(); }

void MemberFingerTest::ModalVerificationRefusesAnotherMembersFingerAndCancelsOnce() {
  TClientFingerVerifyZKForm* zk = Ready();
  TFingerReturn got;
  int okCalls = 0, cancels = 0;
  // No prints: answered at once.
  TClientFingerVerifyZKForm::VerifyClient([&](bool ok, const TFingerReturn& r) { got = r; EXPECT_FALSE(ok); },
                                          QStringLiteral("M003"), {});
  // M003 has no row in the table. The callback gets ok false, and rtnIfNoFP tells this case from a
  // finger that did not match.
  EXPECT_TRUE(got.rtnIfNoFP);
  EXPECT_EQ(got.rtnClientID, QStringLiteral("M003"));

  // Queued before VerifyClient, which blocks in its modal window; the steps run in that window's
  // event loop. ZB is known to the cache, but it is M002's while M001 is asked for, so it counts
  // as a failure and the window stays open for another try.
  QTimer::singleShot(0, zk, [zk] {
    SimulatedFingerReader()->Capture(QStringLiteral("ZB"));  // M002's
    EXPECT_TRUE(zk->isVisible());
    EXPECT_EQ(zk->Status(), TFingerStatus::Failed);
    // Each state shows a picture of its own, its text as the hint.
    auto* status = zk->findChild<QLabel*>(QStringLiteral("lblStatus"));
    EXPECT_TRUE(status->text().isEmpty());
    EXPECT_EQ(status->toolTip(), QStringLiteral(u"认证失败"));
    const QImage failed = status->pixmap().toImage();
    EXPECT_FALSE(failed.isNull());
    SimulatedFingerReader()->Touch();
    EXPECT_EQ(zk->Status(), TFingerStatus::Scanning);
    const QImage scanning = status->pixmap().toImage();
    SimulatedFingerReader()->Lift();
    const QImage online = status->pixmap().toImage();
    EXPECT_NE(failed, scanning);
    EXPECT_NE(failed, online);
    EXPECT_NE(scanning, online);
    SimulatedFingerReader()->Capture(QStringLiteral("ZB"));
    SaveScreenshot(FFixture->Server().Database(), zk, QStringLiteral(u"会员指纹认证"));
    // M001's own finger ends the request and closes the window, which lets VerifyClient return.
    SimulatedFingerReader()->Capture(QStringLiteral("ZA"));
  });
  TClientFingerVerifyZKForm::VerifyClient(
      [&](bool ok, const TFingerReturn& r) {
        ++okCalls;
        got = r;
        EXPECT_TRUE(ok);
      },
      QStringLiteral("M001"), [&](bool, const TFingerReturn&) { ++cancels; });
  // Two wrong fingers came before the right one, yet the callback ran once: unlike the background
  // search, a modal request does not report failed tries.
  EXPECT_EQ(okCalls, 1);
  EXPECT_EQ(got.rtnClientID, QStringLiteral("M001"));
  EXPECT_EQ(got.rtnModal, 1);
  EXPECT_EQ(cancels, 0);

  // Closed without a finger: the cancel callback once, rtnModal 2.
  TFingerReturn cancelled;
  QTimer::singleShot(0, zk, [zk] { zk->close(); });
  TClientFingerVerifyZKForm::VerifyClient([&](bool, const TFingerReturn&) { ++okCalls; }, QStringLiteral("M001"),
                                          [&](bool, const TFingerReturn& r) {
                                            ++cancels;
                                            cancelled = r;
                                          });
  EXPECT_EQ(cancels, 1);
  // rtnModal says how a request ended: 1 after a matching finger, 2 when the window was closed,
  // and 8 after EndFingerVerify, as a later test shows.
  EXPECT_EQ(cancelled.rtnModal, 2);
  EXPECT_EQ(okCalls, 1);
  EXPECT_FALSE(zk->NotClose());
}
TEST_F(MemberFingerTest, ModalVerificationRefusesAnotherMembersFingerAndCancelsOnce) { ModalVerificationRefusesAnotherMembersFingerAndCancelsOnce(); }
TEST_F(MemberFingerOnPostgres, ModalVerificationRefusesAnotherMembersFingerAndCancelsOnce) { ModalVerificationRefusesAnotherMembersFingerAndCancelsOnce(); }

void MemberFingerTest::ARebuildInstallsTheNewCacheTogetherWithItsList() {
  TClientFingerVerifyZKForm* zk = Ready();
  const unsigned old = zk->FpcHandle();
  // A new print ahead of the others: the record numbers of the new list
  // differ from the old one's.
  Sql(QStringLiteral("DELETE FROM T_CLIENTFINGERPLATE WHERE F_ID = '1';"
                     "INSERT INTO T_CLIENTFINGERPLATE (F_ID, F_CLIENTID, F_FINGER, F_FINGERPRINT) VALUES "
                     "('0', 'M000', '右手拇指', 'ZC'), ('3', 'M004', '右手拇指', 'ZA')"));
  QStringList found;
  // Armed before the rebuild and expected to live through it: the rebuild itself must not call
  // back, and the finger laid down afterwards must still be answered.
  TClientFingerVerifyZKForm::FindClientBackGround([&](bool ok, const TFingerReturn& r) {
    if (ok) found << r.rtnClientID;
  });
  zk->UpdateMem();
  EXPECT_TRUE(found.isEmpty());
  // A changed handle shows that the new cache is in place; waiting for IsLoading alone could end
  // before the exchange.
  ASSERT_TRUE(WaitFor([zk, old] { return zk->FpcHandle() != old && !zk->IsLoading(); }));
  EXPECT_EQ(TZKFingerEngine::IdentificationInFPCacheDB(int(old), QStringLiteral("ZB")), -1) << "the old cache is freed";
  // ZA was record 1 of the old list; the new list has M000 there.
  SimulatedFingerReader()->Capture(QStringLiteral("ZA"));
  // The new list is M000 with ZC, M002 with ZB, M004 with ZA, so ZA is record 3. The old cache
  // would still answer 1, which in the new list is M000, the wrong member. Cache and list must
  // therefore change together.
  EXPECT_EQ(found, QStringList{QStringLiteral("M004")});
}
TEST_F(MemberFingerTest, ARebuildInstallsTheNewCacheTogetherWithItsList) { ARebuildInstallsTheNewCacheTogetherWithItsList(); }
TEST_F(MemberFingerOnPostgres, ARebuildInstallsTheNewCacheTogetherWithItsList) { ARebuildInstallsTheNewCacheTogetherWithItsList(); }

void MemberFingerTest::ASearchInTheCallersCacheAndEndingIt() {
  TClientFingerVerifyZKForm* zk = Ready();
  // Handle 0 is no cache. The finger then raises an alert instead of calling back, and the request
  // stays armed until EndFingerVerify, which does not run the callback either.
  TClientFingerVerifyZKForm::FindOtherBackGround(0, [](bool, const TFingerReturn&) { FAIL(); });
  SimulatedFingerReader()->Capture(QStringLiteral("ZA"));
  EXPECT_TRUE(AlertTexts().contains(QStringLiteral(u"指纹缓存失败")));
  TClientFingerVerifyZKForm::EndFingerVerify();
  EXPECT_EQ(zk->Return().rtnModal, 8);
  EXPECT_FALSE(zk->NotClose());
}
TEST_F(MemberFingerTest, ASearchInTheCallersCacheAndEndingIt) { ASearchInTheCallersCacheAndEndingIt(); }
TEST_F(MemberFingerOnPostgres, ASearchInTheCallersCacheAndEndingIt) { ASearchInTheCallersCacheAndEndingIt(); }

// Starts with the reader attached, an empty T_FINGERPLATE and the administrator logged in, whom
// the window then offers as operator. TearDown clears the dialog hook so that it does not act in
// another test's dialog.
class FingerPrintFormTest : public TDevicesTest {
 protected:
  void SetUp() override {
    TDevicesTest::SetUp();
    LoginUserName = QStringLiteral("管理员");
    Sql(QStringLiteral("DELETE FROM T_FINGERPLATE"));
    SimulatedFingerReader()->Attach();
  }
  void TearDown() override {
    TDPFingerPrintEnroll::WhenShown() = {};
    SimulatedFingerReader()->Detach();
    Sql(QStringLiteral("DELETE FROM T_FINGERPLATE"));
  }
  // Sets the hook to enrol the given pairs of finger number and text and then accept. The list is
  // captured by copy because the hook runs after this function has returned, and it serves later
  // dialogs too until it is replaced.
  static void EnrolNext(std::vector<std::pair<int, QString>> aFingers) {
    TDPFingerPrintEnroll::WhenShown() = [aFingers](TDPEnrollForm& form) {
      for (const auto& [n, t] : aFingers) form.Control()->Enroll(n, SimulatedTemplateBytes(t));
      form.accept();
    };
  }
  // Walked on SQLite and on PostgreSQL.
  void WorkerPrintsAreEnrolledOverwrittenOnlyWhenAskedAndSaved();
  void AnOperatorEnrolsOnlyWithThePasswordTheServerAccepts();
  TKeptValues FUser{LoginUserName};
};
using FingerPrintFormOnPostgres = DevicesOnPostgres<FingerPrintFormTest>;

void FingerPrintFormTest::WorkerPrintsAreEnrolledOverwrittenOnlyWhenAskedAndSaved() {
  TDialogAnswerer answerer;
  TFingerPrinTForm f;
  EXPECT_TRUE(f.DeviceAvailable());
  EXPECT_EQ(f.windowTitle(), QStringLiteral(u"指纹识别   指纹仪已连接"));
  f.cbType->setCurrentIndex(1);
  // setCurrentIndex alone does not send activated, and it is this signal that switches the window
  // to workers and enables their list.
  emit f.cbType->activated(1);
  ASSERT_TRUE(f.cbWorker->isEnabled());
  f.cbWorker->setCurrentIndex(0);
  // Prints are filed under the worker's archives ID, while the grid shows the number and name
  // looked up from T_WORKER.
  const QString archives = f.cbWorker->currentData().toString();
  ASSERT_FALSE(archives.isEmpty());
  EnrolNext({{7, QStringLiteral("W-RI")}, {6, QStringLiteral("W-RT")}});
  f.btnEnroll->click();
  EXPECT_EQ(f.cdsFingerPrint->RecordCount(), 2);
  QString reason;
  ASSERT_TRUE(f.SaveData(reason)) << reason.toStdString();
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_FINGERPLATE WHERE F_TYPE = '管理授权' AND F_IDENTITYID = '%1'").arg(archives)),
            QStringLiteral("2"));
  // SaveData returns false in two cases: with an empty reason when there is nothing to save, and
  // with a text when the server refuses.
  EXPECT_FALSE(f.SaveData(reason));
  EXPECT_TRUE(reason.isEmpty()) << "nothing pending";
  // Worker rows show the worker's number and name, and no operator.
  auto headers = [&f] {
    QStringList out;
    for (int c = 0; c < f.FingerModel->columnCount(); ++c)
      out << f.FingerModel->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return out;
  };
  EXPECT_EQ(headers(), (QStringList{u"类型"_qs, u"工号"_qs, u"姓名"_qs, u"身份"_qs, u"手指"_qs, u"时间"_qs, u"店号"_qs}));
  EXPECT_EQ(f.FingerModel->data(f.FingerModel->index(0, 1)).toString(),
            One(QStringLiteral("SELECT F_ID FROM T_WORKER WHERE F_ARCHIVESID = '%1'").arg(archives)));
  EXPECT_EQ(f.FingerModel->data(f.FingerModel->index(0, 2)).toString(),
            One(QStringLiteral("SELECT F_NAME FROM T_WORKER WHERE F_ARCHIVESID = '%1'").arg(archives)));

  // The same finger again: No keeps the old template, Yes replaces it.
  answerer.Answer(ID::NO);
  EnrolNext({{7, QStringLiteral("W-RI-new")}});
  f.btnEnroll->click();
  answerer.Answer(ID::YES);
  EnrolNext({{6, QStringLiteral("W-RT-new")}});
  f.btnEnroll->click();
  // Still two rows: a Yes replaces the template in the finger's existing row and adds none. Finger
  // 7 was answered No and keeps W-RI; finger 6 was answered Yes and becomes W-RT-new.
  EXPECT_EQ(f.cdsFingerPrint->RecordCount(), 2);
  ASSERT_TRUE(f.SaveData(reason));
  const QString thumb = One(QStringLiteral("SELECT F_FINGERPRINT FROM T_FINGERPLATE WHERE F_FINGER = '右手拇指'"));
  const QString index = One(QStringLiteral("SELECT F_FINGERPRINT FROM T_FINGERPLATE WHERE F_FINGER = '右手食指'"));
  EXPECT_EQ(FingerHasher().Decrypt(thumb), QStringLiteral("W-RT-new"));
  EXPECT_EQ(FingerHasher().Decrypt(index), QStringLiteral("W-RI"));

  // A finger laid on the reader is found among the worker rows.
  SimulatedFingerReader()->Capture(QStringLiteral("W-RI"));
  EXPECT_TRUE(f.memLog->toPlainText().contains(QRegularExpression(QStringLiteral(u"认证成功,耗时:\\d+ms  您好!  \\S+"))));
  SimulatedFingerReader()->Capture(QStringLiteral("nobody"));
  EXPECT_TRUE(f.memLog->toPlainText().endsWith(QStringLiteral(u"认证失败")));

  // A refused save keeps its rows pending.
  f.cdsFingerPrint->First();
  f.cdsFingerPrint->Edit();
  // An unknown type is accepted by the local data set and refused only on saving. The change stays
  // pending, and the two rows on the server keep their type.
  f.cdsFingerPrint->FieldByName(QStringLiteral("F_TYPE"))->SetAsString(QStringLiteral("x"));
  f.cdsFingerPrint->Post();
  EXPECT_FALSE(f.SaveData(reason));
  EXPECT_EQ(reason, QStringLiteral(u"指纹记录不正确!"));
  EXPECT_GT(f.cdsFingerPrint->ChangeCount(), 0);
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_FINGERPLATE WHERE F_TYPE = '管理授权'")), QStringLiteral("2"));
  SaveScreenshot(FFixture->Server().Database(), &f, QStringLiteral(u"指纹识别"));
  f.cdsFingerPrint->CancelUpdates();
}
TEST_F(FingerPrintFormTest, WorkerPrintsAreEnrolledOverwrittenOnlyWhenAskedAndSaved) { WorkerPrintsAreEnrolledOverwrittenOnlyWhenAskedAndSaved(); }
TEST_F(FingerPrintFormOnPostgres, WorkerPrintsAreEnrolledOverwrittenOnlyWhenAskedAndSaved) { WorkerPrintsAreEnrolledOverwrittenOnlyWhenAskedAndSaved(); }

void FingerPrintFormTest::AnOperatorEnrolsOnlyWithThePasswordTheServerAccepts() {
  TDialogAnswerer answerer;
  TFingerPrinTForm f;
  ASSERT_EQ(f.cbUser->currentData().toString(), QStringLiteral("管理员"));
  // Both answers are set before the click: the wrong password for the input, then OK for the error
  // message. The hook stays set, so the second click needs only the right password to enrol.
  answerer.AnswerInput(QStringLiteral("wrong"));
  answerer.Answer(ID::OK);
  EnrolNext({{7, QStringLiteral("U-RI")}});
  f.btnEnroll->click();
  EXPECT_EQ(answerer.Texts().last(), QStringLiteral(u"密码错误!"));
  EXPECT_EQ(f.cdsFingerPrint->RecordCount(), 0);
  answerer.AnswerInput(QStringLiteral("admin-pw"));
  f.btnEnroll->click();
  ASSERT_EQ(f.cdsFingerPrint->RecordCount(), 1);
  EXPECT_EQ(f.cdsFingerPrint->FieldByName(QStringLiteral("F_IDENTITYID"))->AsString(), QStringLiteral("管理员"));
  // The second column follows the type: it is headed as operator here and as worker number for
  // workers.
  EXPECT_EQ(f.FingerModel->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral(u"操作员"));
  EXPECT_EQ(f.FingerModel->data(f.FingerModel->index(0, 1)).toString(), QStringLiteral("管理员"));
  EXPECT_EQ(f.cdsFingerPrint->FieldByName(QStringLiteral("F_SHOPID"))->AsString(), QStringLiteral("001"));
  // Switching the type with the row pending and answering No drops it.
  answerer.Answer(ID::NO);
  f.cbType->setCurrentIndex(1);
  emit f.cbType->activated(1);
  EXPECT_EQ(f.cdsFingerPrint->RecordCount(), 0);
  // The row lived only in the client data set, so dropping it leaves the table empty.
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_FINGERPLATE")), QStringLiteral("0"));
}
TEST_F(FingerPrintFormTest, AnOperatorEnrolsOnlyWithThePasswordTheServerAccepts) { AnOperatorEnrolsOnlyWithThePasswordTheServerAccepts(); }
TEST_F(FingerPrintFormOnPostgres, AnOperatorEnrolsOnlyWithThePasswordTheServerAccepts) { AnOperatorEnrolsOnlyWithThePasswordTheServerAccepts(); }

// As a user enrols: picks a finger in the dialog and lays it on the
// reader, which the window's own finger test does not hear meanwhile; a
// press without a finger picked enrols nothing.
TEST_F(FingerPrintFormTest, TheDialogEnrolsTheFingerPickedFromTheReader) {
  TDialogAnswerer answerer;
  TFingerPrinTForm f;
  answerer.AnswerInput(QStringLiteral("admin-pw"));
  QString hint;
  TDPFingerPrintEnroll::WhenShown() = [&hint](TDPEnrollForm& form) {
    // No finger is picked yet, so this capture only changes the hint. The hint is stored and
    // checked after the click, once the dialog has closed.
    SimulatedFingerReader()->Capture(QStringLiteral("unpicked"));
    hint = form.findChild<QLabel*>(QStringLiteral("lblHint"))->text();
    form.findChild<QPushButton*>(QStringLiteral("btnFinger8"))->click();  // right middle
    SimulatedFingerReader()->Capture(QStringLiteral("U-RM"));
    // Button names end in the finger's number. Once enrolled, the finger's button is disabled and
    // marked, so it cannot be picked a second time.
    auto* taken = form.findChild<QPushButton*>(QStringLiteral("btnFinger8"));
    EXPECT_FALSE(taken->isEnabled());
    EXPECT_EQ(taken->text(), QStringLiteral(u"右手中指(已登记)"));
    form.accept();
  };
  f.btnEnroll->click();
  EXPECT_EQ(hint, QStringLiteral(u"请选择要登记的手指"));
  ASSERT_EQ(f.cdsFingerPrint->RecordCount(), 1);
  EXPECT_EQ(f.cdsFingerPrint->FieldByName(QStringLiteral("F_FINGER"))->AsString(), QStringLiteral(u"右手中指"));
  EXPECT_EQ(FingerHasher().Decrypt(f.cdsFingerPrint->FieldByName(QStringLiteral("F_FINGERPRINT"))->AsString()),
            QStringLiteral("U-RM"));
  EXPECT_FALSE(f.memLog->toPlainText().contains(QStringLiteral(u"认证"))) << "the window's test heard the enrolment";
  // Once the dialog is closed the window tests fingers again.
  SimulatedFingerReader()->Capture(QStringLiteral("nobody"));
  EXPECT_TRUE(f.memLog->toPlainText().endsWith(QStringLiteral(u"认证失败")));
  f.cdsFingerPrint->CancelUpdates();
}

TEST_F(FingerPrintFormTest, WithoutAReaderNothingIsEnrolled) {
  // Detached before the window is made, so that it comes up without a reader. The click must
  // neither open the enrolment dialog, where the hook would fail the test, nor show a message.
  SimulatedFingerReader()->Detach();
  TDialogAnswerer answerer;
  TFingerPrinTForm f;
  EXPECT_FALSE(f.DeviceAvailable());
  EXPECT_EQ(f.windowTitle(), QStringLiteral(u"指纹识别   指纹仪未连接"));
  TDPFingerPrintEnroll::WhenShown() = [](TDPEnrollForm&) { FAIL(); };
  f.btnEnroll->click();
  EXPECT_TRUE(answerer.Calls().empty());
}

}  // namespace
