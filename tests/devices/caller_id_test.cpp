// Caller ID: both drivers over their simulated boxes (the first family's
// call-back from a thread of its own), the queue of the caller-ID window
// (two calls in one tick, numbers that are not looked up), the call log with
// the caller's member, photo and habits, and the card-payment path.
// The call log roads run on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include "devices/caller_id.h"
#include "devices/device_services.h"
#include "devices/forms/caller_id_forms.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/grid_menu_pool.h"
#include "foundation/module_registry.h"
#include "foundation/system_parameter.h"
#include "foundation/xlsx_reader.h"
#include "foundation/wexo_errors.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "tests/devices/devices_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"

namespace {

// Rings simulated caller-ID boxes and follows the numbers through a driver, the window's queue,
// and then either the call log or the card-payment member list. Numbers of the first driver family
// arrive queued, so a test calls Settle after ringing and before checking. Nothing is looked up or
// logged until ProcessQueue is called, which handles one waiting number at a time. Because the
// member list is modal and holds up its caller, WhenListShows has to be set up before
// ProcessQueue. The simulated libraries are shared between tests and are reset around each use.
void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Runs aStep on the member-list dialog once it is the modal window.
std::unique_ptr<QTimer> WhenListShows(std::function<void(TCardListForm*)> aStep) {
  // A timer still fires inside the dialog's own event loop, while the code that opened the dialog
  // is held up.
  auto poll = std::make_unique<QTimer>();
  poll->setInterval(20);
  QObject::connect(poll.get(), &QTimer::timeout, [timer = poll.get(), aStep] {
    auto* list = qobject_cast<TCardListForm*>(QApplication::activeModalWidget());
    if (list == nullptr) return;
    // Stopped before the step, because the step processes events itself and would otherwise be
    // entered again by the next tick.
    timer->stop();
    aStep(list);
  });
  poll->start();
  // The caller owns the timer and has to keep it until the dialog is done, since destroying it
  // ends the polling.
  return poll;
}

TEST(CallerIDDrivers, TheFirstFamilyCallsBackFromItsThreadAndTheNumberArrivesQueued) {
  TSimulatedSanduLibrary* box = SimulatedSanduLibrary();
  box->Reset();
  box->Present = false;
  // The inner catch checks the message and throws on, so that EXPECT_THROW can still check the
  // type.
  EXPECT_THROW(
      {
        try {
          TCallerIDLDT missing;
        } catch (const EWexoException& e) {
          EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral(u"加载失败,请检查SanduND.dll文件是否存在!"));
          throw;
        }
      },
      EWexoException);
  box->Present = true;
  QStringList log, phones;
  QList<QThread*> threads;
  {
    TCallerIDLDT driver;
    driver.ShowLog = [&](const QString& t) { log << t; };
    // Records the thread along with the number, to show on which one the handler runs.
    driver.ReceivePhone = [&](const QString& p) {
      phones << p;
      threads << QThread::currentThread();
    };
    EXPECT_FALSE(driver.StartCallerID()) << "no box";
    box->Boxes = 2;
    ASSERT_TRUE(driver.StartCallerID());
    // With two boxes present the driver takes port 1, so the ring on port 2 below is not
    // delivered.
    EXPECT_EQ(driver.CurrentPort(), 1);
    // The 16 bytes are 11 digits, a zero byte and four more characters; the number must end at the
    // zero byte.
    box->Ring(1, QByteArray("13800000001\0junk", 16));
    box->Ring(2, "13900000002");  // another port
    EXPECT_TRUE(phones.isEmpty()) << "handed over queued";
    Settle();
    EXPECT_EQ(phones, QStringList{QStringLiteral("13800000001")});
    // The library calls back from its own thread, but the handler runs on the test's thread once
    // events are processed.
    EXPECT_EQ(threads, QList<QThread*>{QThread::currentThread()});
    driver.StopCallerID();
    box->Ring(1, "13800000003");  // no longer registered
    Settle();
    EXPECT_EQ(phones.size(), 1);
  }
  // The failed start left no line, and destroying the stopped driver adds no second shutdown
  // message.
  EXPECT_EQ(log, (QStringList{QStringLiteral(u"开机正常,请等待来电!"), QStringLiteral(u"正常关机!")}));
  box->Reset();
}

TEST(CallerIDDrivers, TheSecondFamilyPollsItsLines) {
  TSimulatedSwindLibrary* box = SimulatedSwindLibrary();
  box->Reset();
  box->InitFails = true;
  {
    TCallerIDSWIND failed;
    EXPECT_FALSE(failed.StartCallerID());
  }
  // Checked after the driver is destroyed, since the destructor too could have released the
  // library.
  EXPECT_EQ(box->Freed, 0) << "freed only when initialised";
  box->Reset();
  {
    TCallerIDSWIND noBox;  // no box attached: not started, no lines claimed
    QStringList lines;
    noBox.ShowLog = [&](const QString& t) { lines << t; };
    EXPECT_FALSE(noBox.StartCallerID());
    EXPECT_TRUE(lines.isEmpty());
  }
  box->Lines = 2;
  QStringList log, phones;
  {
    TCallerIDSWIND driver;
    driver.SetRouteNumbers(0);
    // A route number of 0 is raised to 1.
    EXPECT_EQ(driver.RouteNumbers(), 1);
    driver.ShowLog = [&](const QString& t) { log << t; };
    driver.ReceivePhone = [&](const QString& p) { phones << p; };
    ASSERT_TRUE(driver.StartCallerID());
    EXPECT_TRUE(driver.Polling());
    EXPECT_EQ(box->DeviceType, 1u);
    box->Ring(1, "02566668888");
    // These 21 digits are cut to the first 17.
    box->Ring(0, "123456789012345678901");  // longer than the buffer
    driver.Poll();
    EXPECT_EQ(phones, (QStringList{QStringLiteral("12345678901234567"), QStringLiteral("02566668888")}));
    // A reported number is used up; a second poll without a new ring brings nothing.
    driver.Poll();
    EXPECT_EQ(phones.size(), 2);
    driver.StopCallerID();
    EXPECT_FALSE(driver.Polling());
  }
  EXPECT_EQ(log, QStringList{QStringLiteral(u"共2线")});
  // Stopping and then destroying the driver releases the library once, not twice.
  EXPECT_EQ(box->Freed, 1);
  box->Reset();
}

class CallLogTest : public TDevicesTest {
 protected:
  void SetUp() override {
    TDevicesTest::SetUp();
    UserPopedom = QString(400, u'6');
    SimulatedSanduLibrary()->Reset();
    SimulatedSanduLibrary()->Boxes = 1;
    // The visit counts 5 and 9 are stored in ascending order, so the check on the room list can
    // show that it is sorted.
    Sql(QStringLiteral("DELETE FROM T_PHONELOG; DELETE FROM T_CLIENTUSEDSTATROOM;"
                       "UPDATE T_CLIENT SET F_MOVETEL = '13800000001', F_PHOTOPATH = 'M001.jpg' WHERE F_ID = 'M001';"
                       "INSERT INTO T_CLIENTUSEDSTATROOM (F_CLIENTID, F_ROOMID, F_ROOMNAME, F_COUNT, F_SHOPID) VALUES "
                       "('M001', 'R1', 'V01', 5, '001'), ('M001', 'R2', 'V02', 9, '001')"));
    SystemParameter.LocalPhotoPath = FFixture->Folder();
    // A real picture file is needed, because the tests check that the photo label holds a pixmap.
    QImage photo(60, 80, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    photo.save(FFixture->Folder() + QStringLiteral("/M001.jpg"));
  }
  void TearDown() override {
    // The windows go before the simulated box is reset, as the main form may still hold a started
    // driver.
    TLDTMainForm::Free();
    TPhoneLogBrowseForm::Free();
    ModuleRegistry().Empty<TCardPaymentNumberBox>();
    SimulatedSanduLibrary()->Reset();
    Sql(QStringLiteral("UPDATE T_CLIENT SET F_MOVETEL = '13800000001', F_PHOTOPATH = NULL WHERE F_ID = 'M001'"));
  }
  static int Logged() { return One(QStringLiteral("SELECT COUNT(*) FROM T_PHONELOG")).toInt(); }
  // Members are initialised before SetUp runs, so this receives the three values as they were
  // before SetUp changes them.
  TKeptValues FKeptRights{UserPopedom, SystemParameter, ShopParameter};
  // Walked on SQLite and on PostgreSQL.
  void TwoCallsInOneTickAreLoggedOneByOneWithTheCallersMember();
  void TheCallersPhotoWithoutAPhotoFolderSet();
  void TheChoicesAndTheAutoStartAreKeptForTheNextOpening();
  void WithTheCardPaymentWindowOpenTheChosenMemberIsTyped();
};

using CallLogOnPostgres = DevicesOnPostgres<CallLogTest>;

// The body sits in a method so that the fixture for SQLite and the one for PostgreSQL can both run
// it.
void CallLogTest::TwoCallsInOneTickAreLoggedOneByOneWithTheCallersMember() {
  TDialogAnswerer answerer;
  TLDTMainForm* box = TLDTMainForm::Instance();
  EXPECT_EQ(box->windowTitle(), LDTMainCaption);
  ASSERT_TRUE(box->BeginTel());
  SimulatedSanduLibrary()->Ring(1, "13800000001");
  SimulatedSanduLibrary()->Ring(1, "66-01");  // shown, not looked up
  SimulatedSanduLibrary()->Ring(1, "13700000000");
  Settle();
  // All three calls are shown, but only the two that look like phone numbers wait in the queue.
  EXPECT_EQ(box->lstCalls->count(), 3);
  EXPECT_EQ(box->lblPhone->text(), QStringLiteral("13700000000"));
  EXPECT_EQ(box->ReceivePhoneList(), (QStringList{QStringLiteral("13800000001"), QStringLiteral("13700000000")}));

  box->ProcessQueue();
  // ProcessQueue is expected to have opened the window already; the check guards the uses of the
  // pointer that follow.
  TPhoneLogBrowseForm* log = TPhoneLogBrowseForm::Instance(false);
  ASSERT_NE(log, nullptr);
  EXPECT_TRUE(log->isVisible());
  EXPECT_EQ(log->lblName->text(), QStringLiteral(u"张三"));
  EXPECT_FALSE(log->imgPhoto->pixmap().isNull());
  ASSERT_EQ(log->lstRoom->count(), 2);
  // The room with the most visits comes first: V02 with 9 before V01 with 5.
  EXPECT_EQ(log->lstRoom->item(0)->text(), QStringLiteral("V02  9"));
  EXPECT_EQ(Logged(), 1);
  EXPECT_EQ(One(QStringLiteral("SELECT F_CLIENTID || '/' || F_NAME || '/' || F_SHOPID FROM T_PHONELOG")),
            QStringLiteral(u"M001/张三/001"));
  SaveScreenshot(log, QStringLiteral(u"来电日志"));
  // 导出Excel: the list as a workbook, the name proposed from the period.
  {
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("calls.xlsx"));
    // The file name is queued before the action, which asks for it while it runs.
    answerer.AnswerSaveFile(file);
    log->actExport->trigger();
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // The period starts out as today to today, so the proposed name holds the same date twice.
    EXPECT_EQ(answerer.Calls().back().value, QStringLiteral(u"来电日志") + day + QStringLiteral(u"至") + day + QStringLiteral(".xlsx"));
    std::vector<QStringList> rows;
    QString error;
    ASSERT_TRUE(ReadFirstWorksheet(file, rows, error)) << error.toStdString();
    // One heading row and the one call logged so far.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[1].contains(QStringLiteral("13800000001")));
  }

  box->ProcessQueue();  // a caller without a member is logged too
  EXPECT_EQ(Logged(), 2);
  EXPECT_EQ(One(QStringLiteral("SELECT COALESCE(F_CLIENTID, '') FROM T_PHONELOG WHERE F_PHONE = '13700000000'")), QString());
  // The name of the previous caller must not stay on display for a number without a member.
  EXPECT_TRUE(log->lblName->text().isEmpty());
  EXPECT_EQ(log->cdsPhoneLog->RecordCount(), 2);
  // The queue is empty by now: 66-01 never entered it, so a third pass logs nothing.
  box->ProcessQueue();
  EXPECT_EQ(Logged(), 2);

  // Deleting the period after the question.
  answerer.Answer(ID::YES);
  log->btnDelete->click();
  EXPECT_EQ(Logged(), 0);
  EXPECT_EQ(log->cdsPhoneLog->RecordCount(), 0);
  // A member window nobody provides yet.
  log->LoadLog();
  answerer.Answer(ID::OK);
  log->btnMember->click();
  EXPECT_TRUE(answerer.Texts().last().contains(QStringLiteral(u"该功能暂未开放!")));
  // The list's layout is kept when the window goes.
  QFile::remove(WexoAppFile(QStringLiteral("GridIni/PhoneLogBrowseForm.ini")));
  log->GridPool->HideColumn(2);
  TPhoneLogBrowseForm::Free();
  EXPECT_TRUE(QFile::exists(WexoAppFile(QStringLiteral("GridIni/PhoneLogBrowseForm.ini"))));
  // A new window reads the saved layout and hides the same column.
  EXPECT_TRUE(TPhoneLogBrowseForm::Instance()->gridLog->isColumnHidden(2));
  // Left behind, the file would hide this column in later tests as well.
  QFile::remove(WexoAppFile(QStringLiteral("GridIni/PhoneLogBrowseForm.ini")));
}
TEST_F(CallLogTest, TwoCallsInOneTickAreLoggedOneByOneWithTheCallersMember) {
  TwoCallsInOneTickAreLoggedOneByOneWithTheCallersMember();
}
TEST_F(CallLogOnPostgres, TwoCallsInOneTickAreLoggedOneByOneWithTheCallersMember) {
  TwoCallsInOneTickAreLoggedOneByOneWithTheCallersMember();
}

// Without a photo folder set, the caller's photo comes from the folder
// beside the program, where the member windows keep it.
void CallLogTest::TheCallersPhotoWithoutAPhotoFolderSet() {
  // Clears the folder set in SetUp, so the photo can only come from the one beside the program.
  SystemParameter.LocalPhotoPath.clear();
  QDir().mkpath(WexoAppFile(QStringLiteral("Photo")));
  const QString file = WexoAppFile(QStringLiteral("Photo/M001.jpg"));
  // The copy fails when the file is already there, and that is accepted too.
  ASSERT_TRUE(QFile::copy(FFixture->Folder() + QStringLiteral("/M001.jpg"), file) || QFile::exists(file));
  // Logs the number directly, without a box or the queue, because only the photo matters here.
  TPhoneLogBrowseForm::Instance()->InsertLog(QStringLiteral("13800000001"));
  EXPECT_FALSE(TPhoneLogBrowseForm::Instance()->imgPhoto->pixmap().isNull());
  QFile::remove(file);
}
TEST_F(CallLogTest, TheCallersPhotoWithoutAPhotoFolderSet) { TheCallersPhotoWithoutAPhotoFolderSet(); }
TEST_F(CallLogOnPostgres, TheCallersPhotoWithoutAPhotoFolderSet) { TheCallersPhotoWithoutAPhotoFolderSet(); }

void CallLogTest::TheChoicesAndTheAutoStartAreKeptForTheNextOpening() {
  // A known starting value, so the check after ticking the box shows a real change.
  TAppInfo().SetIsAutoStartLDT(false);
  TLDTMainForm* form = TLDTMainForm::Instance();
  form->show();
  form->rgDevice->setCurrentIndex(1);
  // Setting the index from code does not send activated, which Qt keeps for choices by the user,
  // so it is sent by hand.
  emit form->rgDevice->activated(1);
  form->cbRoute->setCurrentText(QStringLiteral("4"));
  form->cbAutoStart->setChecked(true);
  EXPECT_TRUE(TAppInfo().IsAutoStartLDT());
  // The choice takes effect at once: the form already holds a driver of the second family.
  ASSERT_NE(dynamic_cast<TCallerIDSWIND*>(form->Driver()), nullptr);
  // Destroying the form makes the next Instance build a new one, which has to load its choices
  // from storage.
  TLDTMainForm::Free();

  form = TLDTMainForm::Instance();
  EXPECT_EQ(form->rgDevice->currentText(), QStringLiteral(u"来电盒"));
  EXPECT_EQ(form->cbRoute->currentText(), QStringLiteral("4"));
  EXPECT_TRUE(form->cbAutoStart->isChecked());
  auto* driver = dynamic_cast<TCallerIDSWIND*>(form->Driver());
  ASSERT_NE(driver, nullptr);
  // The saved route has to reach the new driver, not just the combo box.
  EXPECT_EQ(driver->RouteNumbers(), 4);
  form->show();
  form->cbAutoStart->setChecked(false);
  EXPECT_FALSE(TAppInfo().IsAutoStartLDT());
  TLDTMainForm::Free();
  QFile::remove(WexoAppFile(QStringLiteral("GridIni/LDTMainForm.Ini")));
}
TEST_F(CallLogTest, TheChoicesAndTheAutoStartAreKeptForTheNextOpening) {
  TheChoicesAndTheAutoStartAreKeptForTheNextOpening();
}
TEST_F(CallLogOnPostgres, TheChoicesAndTheAutoStartAreKeptForTheNextOpening) {
  TheChoicesAndTheAutoStartAreKeptForTheNextOpening();
}

void CallLogTest::WithTheCardPaymentWindowOpenTheChosenMemberIsTyped() {
  TDialogAnswerer answerer;
  ShopParameter.IsReadCardFrmAutoSearch = 1;
  QStringList typed;
  // With this outlet filled and reporting an open window, the queue sends the caller to the member
  // list instead of the call log.
  TCardPaymentNumberBox& box = ModuleRegistry().Refill<TCardPaymentNumberBox>();
  box.IsOpen = [] { return true; };
  box.EnterMemberID = [&](const QString& id) { typed << id; };
  TLDTMainForm* form = TLDTMainForm::Instance();
  ASSERT_TRUE(form->BeginTel());
  SimulatedSanduLibrary()->Ring(1, "13800000001");
  Settle();
  bool shown = false;
  // Waits up to 10 seconds for the list to load, because OK before that would have no member to
  // choose.
  const auto first = WhenListShows([&](TCardListForm* list) {
    QElapsedTimer t;
    t.start();
    while (!list->Loaded() && t.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    shown = true;
    EXPECT_EQ(list->lblPhone->text(), QStringLiteral(u"当前呼入号码:13800000001"));
    list->btnOK->click();
  });
  form->ProcessQueue();
  // Guards the checks inside the step, which would pass unnoticed if the list had never appeared.
  EXPECT_TRUE(shown);
  EXPECT_EQ(typed, QStringList{QStringLiteral("M001")});
  EXPECT_EQ(Logged(), 0) << "the card-payment path logs no call";

  // No member for the number: told so, cancelled, nothing typed.
  answerer.Answer(ID::OK);
  SimulatedSanduLibrary()->Ring(1, "13000000000");
  Settle();
  // This step presses nothing; it only keeps events running, for at most 10 seconds, until the
  // list has gone.
  const auto second = WhenListShows([&](TCardListForm* list) {
    QElapsedTimer t;
    t.start();
    while (list->isVisible() && t.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  });
  form->ProcessQueue();
  // Still the one id from the first call, so the number without a member typed nothing.
  EXPECT_EQ(typed.size(), 1);
  EXPECT_EQ(answerer.Texts().last(), QStringLiteral(u"未找到与该信息相符的会员(联系方式:13000000000)"));
}
TEST_F(CallLogTest, WithTheCardPaymentWindowOpenTheChosenMemberIsTyped) {
  WithTheCardPaymentWindowOpenTheChosenMemberIsTyped();
}
TEST_F(CallLogOnPostgres, WithTheCardPaymentWindowOpenTheChosenMemberIsTyped) {
  WithTheCardPaymentWindowOpenTheChosenMemberIsTyped();
}

}  // namespace
