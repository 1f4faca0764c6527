// Two application servers over one PostgreSQL database with the demo chain,
// and two workstations of shop 001, one on each: the first is this test
// executable run again as a child process, where the cashier opens a bill on
// a free room of the board and checks it out through the real windows; the
// second is this process's board, whose own refresh is off: the servers'
// notices alone turn the room 使用中 there after the save and free it after
// the checkout (the times they took are printed).
#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>
#include <unistd.h>

#include "appserver/program/demo_shop.h"
#include "checkout/bill_session.h"
#include "checkout/bill_session.h"
#include "platform/dbx_connection.h"
#include "tests/cashier/first_bill_fixture.h"

namespace {

using TClock = std::chrono::steady_clock;

// The child's settings: its program folder (pointing at the first server),
// the shop and the room's tile caption, joined by "|".
constexpr char kWorkstationVariable[] = "WEXO_CHAIN_WORKSTATION";
constexpr char kChildCase[] = "ChainWorkstation.DISABLED_OpensAndChecksOutABillThroughTheWindows";
// The lines the two workstations exchange: the child's after the save's and
// the checkout's answers, the parent's to go on to the checkout.
constexpr char kSaved[] = "chain-workstation: saved";
constexpr char kCheckedOut[] = "chain-workstation: checked out";
constexpr char kGoOn[] = "checkout";
const TDemoPasswords kPasswords{QStringLiteral("admin-pw"), QStringLiteral("cashier-pw")};

// How long either process waits for the other at most (a sanitizer build on
// a loaded machine starts slowly).
constexpr int kWaitMs = 60000;

// The first workstation as a child process: its output shown in this test's
// output line by line, the time each line came, killed when the test ends.
class TChildWorkstation {
 public:
  TChildWorkstation(const QString& aFolder, const QString& aShop, const QString& aRoom) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kWorkstationVariable), QStringList{aFolder, aShop, aRoom}.join(u'|'));
    // The child runs its one case whole, whatever this run was told.
    for (const char* own : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_OUTPUT", "GTEST_REPEAT"})
      env.remove(QString::fromLatin1(own));
    FProcess.setProcessEnvironment(env);
    FProcess.setProcessChannelMode(QProcess::MergedChannels);
    QObject::connect(&FProcess, &QProcess::readyReadStandardOutput, [this] { Read(); });
    FProcess.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=") + QString::fromLatin1(kChildCase),
                    QStringLiteral("--gtest_also_run_disabled_tests")});
  }
  ~TChildWorkstation() {
    if (FProcess.state() != QProcess::NotRunning) {
      FProcess.kill();
      FProcess.waitForFinished(10000);
    }
    Read();
  }
  TChildWorkstation(const TChildWorkstation&) = delete;
  TChildWorkstation& operator=(const TChildWorkstation&) = delete;

  // The time the line came, once it came; none when the child ended or
  // kWaitMs passed first.
  std::optional<TClock::time_point> WaitFor(const char* aLine) {
    const QString line = QString::fromLatin1(aLine);
    (void)QTest::qWaitFor([&] { return FCame.contains(line) || FProcess.state() == QProcess::NotRunning; }, kWaitMs);
    Read();
    const auto it = FCame.constFind(line);
    return it == FCame.cend() ? std::nullopt : std::optional(*it);
  }
  void Say(const char* aLine) {
    FProcess.write(QByteArray(aLine) + '\n');
    FProcess.waitForBytesWritten(5000);
  }
  // The exit code once the child ended by itself, else none.
  std::optional<int> Finished() {
    if (FProcess.state() != QProcess::NotRunning) FProcess.waitForFinished(kWaitMs);
    Read();
    if (FProcess.state() != QProcess::NotRunning || FProcess.exitStatus() != QProcess::NormalExit) return std::nullopt;
    return FProcess.exitCode();
  }

 private:
  void Read() {
    FPending += FProcess.readAllStandardOutput();
    for (qsizetype end; (end = FPending.indexOf('\n')) >= 0; FPending.remove(0, end + 1)) {
      const QString line = QString::fromUtf8(FPending.left(end));
      std::printf("[first workstation] %s\n", qPrintable(line));
      if (!FCame.contains(line)) FCame.insert(line, TClock::now());
    }
    std::fflush(stdout);
  }

  QProcess FProcess;
  QByteArray FPending;
  QHash<QString, TClock::time_point> FCame;
};

class BoardChainTest : public ::testing::Test {
 protected:
  static TAppServerFixture::Options First() {
    TAppServerFixture::Options o;
    o.kind = TSqlDialect::Kind::PostgreSQL;
    o.threads = 8;
    return o;
  }
  static bool FillDemo(TAppServerFixture& server) {
    const bool made = InitDemoShop(server.Database(), kPasswords).created;
    server.Database().ReleaseThreadConnection();
    return made;
  }

  void SetUp() override {
    ASSERT_TRUE(demo);
    SetWexoAppPath(second.Folder());
    FModules.emplace();
    LoginUserName = QStringLiteral("管理员");
    UserPopedom = QString(400, u'6');
    LoadShopData(QStringLiteral("001"));
  }
  void TearDown() override {
    delete RoomStateForm;
    FModules.reset();
  }

  QString One(const QString& sql) {
    QSqlQuery q = first.Database().Prepare(sql);
    TDatabase::Exec(q);
    return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
  }
  static QString TileState(TRoomBoardForm* board, const QString& caption) {
    const int i = board->lvRoom->IndexOf(caption);
    return i < 0 ? QStringLiteral("<none>") : board->lvRoom->Face(i).State;
  }
  // The tile comes to read aState; the time from aSince that took is
  // printed (a measure: a loaded machine may take any time).
  static void Shows(TRoomBoardForm* board, const QString& caption, const QString& aState, TClock::time_point aSince) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return TileState(board, caption) == aState; }, 10000))
        << "the tile reads " << TileState(board, caption).toStdString();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - aSince);
    std::printf("chain board: %s after %lld ms\n", qPrintable(aState), qlonglong(took.count()));
  }

  TAppServerFixture first{First()};
  const bool demo = FillDemo(first);  // before the second server reads anything
  // The second server and the second workstation's program folder and pool.
  TProxyFixture second{nullptr, 8, {}, TSqlDialect::Kind::PostgreSQL, nullptr, &first};
  TKeptValues FKept{CurrentShopID, DefaultShopList, SystemParameter,
                    ShopParameter, UserPopedom,     LoginUserName};
  std::optional<TInstalledModules> FModules;
  TDialogAnswerer FAnswerer;  // an unexpected message box fails the test
};

TEST_F(BoardChainTest, ABillOnOneServerShowsOnTheBoardOfAWorkstationOfTheOtherAndItsCheckoutFreesTheRoom) {
  // The second workstation's board, called back by its own server.
  TWexoBackgroundWorker::SetPause([](int) {});
  TWexoBackgroundWorker::InitBackgroundWork();
  TDSClientCallbackChannelManager channel;
  channel.ChannelName = QStringLiteral("LZDLAChannel");
  channel.DSHostname = QStringLiteral("127.0.0.1");
  channel.DSPort = QString::number(second.Server().Port());
  channel.UserName = second.Server().User();
  channel.Password = second.Server().Password();
  channel.ManagerId = QStringLiteral("PC2&B");
  channel.PollWaitMs = 1000;
  std::atomic<int> callbacks{0};
  ASSERT_TRUE(channel.RegisterCallback(QStringLiteral("PC2&B-cb"), new TRoomsChangedCount(callbacks, true)));
  struct TEnd {
    TDSClientCallbackChannelManager& c;
    ~TEnd() {
      c.UnregisterCallback(QStringLiteral("PC2&B-cb"));
      TWexoBackgroundWorker::CleanBackgroundWork();
      TWexoBackgroundWorker::SetPause({});
    }
  } end{channel};

  TRoomBoardForm* board = OpenRoomStateBoard(nullptr, true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !board->IsRefreshing() && board->lvRoom->Count() > 0; }, 30000));
  const QString tile = QStringLiteral("108"), room = QStringLiteral("001-R108");
  ASSERT_EQ(TileState(board, tile), QStringLiteral("空闲"));
  EXPECT_EQ(TileState(board, QStringLiteral("101")), QStringLiteral("使用中"));  // a demo bill
  // Only the notices refresh the board from here on.
  board->IsAutoRefresh = false;
  board->Timer1->stop();

  // The first workstation, on the first server.
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  PointProgramFolderAt(folder.path(), first.Port(), first.User(), first.Password());
  TChildWorkstation child(folder.path(), QStringLiteral("001"), tile);

  const auto saved = child.WaitFor(kSaved);
  ASSERT_TRUE(saved) << "the first workstation did not save the bill";
  Shows(board, tile, QStringLiteral("使用中"), *saved);
  SaveScreenshot(board, QStringLiteral("chain_board_in_use"));
  const QString bill =
      One(QStringLiteral("SELECT F_ID FROM T_RECEIVE WHERE F_ROOMID = '%1' AND F_CHECKOUTID IS NULL").arg(room));
  ASSERT_NE(bill, QStringLiteral("<none>"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_USERID FROM T_RECEIVE WHERE F_ID = '%1'").arg(bill)), QStringLiteral("收银员"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_GOODSID FROM T_CONSUME WHERE F_RECEIVEID = '%1'").arg(bill)),
            QStringLiteral("D001"));

  child.Say(kGoOn);
  const auto checkedOut = child.WaitFor(kCheckedOut);
  ASSERT_TRUE(checkedOut) << "the first workstation did not check the bill out";
  Shows(board, tile, QStringLiteral("空闲"), *checkedOut);
  SaveScreenshot(board, QStringLiteral("chain_board_checked_out"));
  const QString check = One(QStringLiteral("SELECT F_CHECKOUTID FROM T_RECEIVE WHERE F_ID = '%1'").arg(bill));
  EXPECT_EQ(One(QStringLiteral("SELECT F_USERID FROM T_CHECKOUT WHERE F_ID = '%1'").arg(check)),
            QStringLiteral("收银员"));
  EXPECT_EQ(child.Finished(), std::optional(0)) << "the first workstation failed (its output above)";
}

// The child's input: the lines the chain test writes.
class TStdinLines {
 public:
  TStdinLines() : FNotifier(STDIN_FILENO, QSocketNotifier::Read) {
    QObject::connect(&FNotifier, &QSocketNotifier::activated, [this] {
      char buffer[256];
      const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
      if (n <= 0) {
        FEnded = true;  // the chain test is gone
        FNotifier.setEnabled(false);
        return;
      }
      FText.append(buffer, n);
    });
  }
  // True once the line came; false when the input ended or kWaitMs passed.
  bool WaitFor(const char* aLine) {
    const QByteArray line = QByteArray(aLine) + '\n';
    (void)QTest::qWaitFor([&] { return FText.contains(line) || FEnded; }, kWaitMs);
    return FText.contains(line);
  }

 private:
  QSocketNotifier FNotifier;
  QByteArray FText;
  bool FEnded = false;
};

// The child's modal windows: the technician entry is answered with the
// job number given to it, the payment entry is left to TPaymentEntryAnswer,
// and any other window fails the case, is named and closed, rather than
// holding the child until the chain test kills it.
class TChildWindows {
 public:
  TChildWindows() {
    FTimer.setInterval(50);
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w || qobject_cast<TInputCheckOuTForm*>(w)) return;
      if (auto* entry = qobject_cast<TInputWorkerForm*>(w); entry && !FJob.isEmpty()) {
        QTest::keyClicks(entry->edtWorkerID, std::exchange(FJob, QString()));
        QTest::keyClick(entry->edtWorkerID, Qt::Key_Return);
        if (entry->isVisible()) entry->bbtnSave->click();
        return;
      }
      ADD_FAILURE() << "an unexpected window: " << w->metaObject()->className() << " \""
                    << w->windowTitle().toStdString() << '"';
      if (auto* d = qobject_cast<QDialog*>(w))
        d->reject();
      else
        w->close();
    });
    FTimer.start();
  }
  // The next technician entry gets this job number.
  void Dispatch(const QString& aJob) { FJob = aJob; }

 private:
  QTimer FTimer;
  QString FJob;
};

void Tell(const char* aLine) {
  std::printf("%s\n", aLine);
  std::fflush(stdout);
}

// The first workstation of the chain test, run by it in a child process (and
// skipped otherwise): the cashier logs in on the first server, opens a bill
// on the room from the board with a foot bath typed by its number, saves it
// with F6, and once the chain test says so checks it out in cash with F4.
TEST(ChainWorkstation, DISABLED_OpensAndChecksOutABillThroughTheWindows) {
  const QStringList settings = qEnvironmentVariable(kWorkstationVariable).split(u'|');
  if (settings.size() != 3) GTEST_SKIP() << "WEXO_SKIPPED: the chain test runs this case in a process of its own";
  const QString folder = settings[0], shop = settings[1], tile = settings[2];
  TStdinLines input;
  TDialogAnswerer answers;
  TChildWindows windows;
  TBillSession openBill;  // as the program's main holds it
  SetOperatorSession(QString());
  SetWexoAppPath(folder);
  std::unique_ptr<TDSConnectionPool> pool = OpenWorkstationPool();
  TInstalledModules modules;
  struct TEnd {
    ~TEnd() {
      delete CashForm;
      delete RoomStateForm;
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      TWexoBackgroundWorker::CleanBackgroundWork();
      TWexoBackgroundWorker::SetPause({});
      ModuleRegistry().Clear();
      SetNoPrinterPdfFolder(QString());
      GlobalConnectionPool = nullptr;
    }
  } end;

  // The login as the login window makes it, then what the program loads.
  const QString user = QStringLiteral("收银员");
  QString message;
  ASSERT_TRUE(TUserRuleClient().Login(user, kPasswords.cashier, message, UserPopedom, UserShopID))
      << message.toStdString();
  LoginUserName = user;
  LoadShopData(shop);
  // The receipt's template, no printer (receipts become PDFs), the checkout
  // module's jobs and the cashier as the program installs them.
  QDir(folder).mkpath(QStringLiteral("Report"));
  QFile::copy(TestReportDir() + QStringLiteral("/CheckOut.frf"), folder + QStringLiteral("/Report/CheckOut.frf"));
  SetNoPrinterPdfFolder(folder + QStringLiteral("/打印"));
  TWexoBackgroundWorker::SetPause([](int) {});
  TWexoBackgroundWorker::InitBackgroundWork();
  ModuleRegistry().Clear();
  RegisterCheckoutModule(ModuleRegistry());
  InstallCashier(ModuleRegistry());

  // The free room of the board opens the cashier on a new bill; 足浴 by its
  // number and the rotation queue's next foot-bath technician, saved with F6.
  TRoomBoardForm* board = OpenRoomStateBoard(nullptr, true);
  ASSERT_TRUE(board);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !board->IsRefreshing() && board->lvRoom->Count() > 0; }, kWaitMs));
  ASSERT_GE(board->lvRoom->IndexOf(tile), 0);
  ASSERT_EQ(board->lvRoom->Face(board->lvRoom->IndexOf(tile)).State, QStringLiteral("空闲"));
  board->lvRoom->SetSelectedIndex(board->lvRoom->IndexOf(tile));
  board->bbtnEdit->click();
  ASSERT_TRUE(CashForm);
  ASSERT_TRUE(CashForm->isVisible());
  TClientDataSet queue;
  queue.SetData(TWorkerQueueRuleClient().GetVByNormalByShopIDByHeadShip(shop, QStringLiteral("D1")));
  ASSERT_GT(queue.RecordCount(), 0);
  queue.First();
  windows.Dispatch(queue.FieldByName(QStringLiteral("F_SHOWWORKERID"))->AsString());
  QTest::keyClicks(CashForm->edtGoodsID, QStringLiteral("001"));
  QTest::keyClick(CashForm->edtGoodsID, Qt::Key_Return);
  ASSERT_EQ(CurrentBillSession()->cdsConsume->RecordCount(), 1);
  QTest::keyClick(CashForm->edtGoodsID, Qt::Key_F6);
  ASSERT_TRUE(CashForm);
  ASSERT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
  Tell(kSaved);

  // Reopened from the board, its service ended, F4: cash, 结账 and 是.
  ASSERT_TRUE(input.WaitFor(kGoOn)) << "the chain test did not ask for the checkout";
  CashForm->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  board->lvRoom->SetSelectedIndex(board->lvRoom->IndexOf(tile));
  board->bbtnEdit->click();
  ASSERT_TRUE(CashForm);
  ASSERT_FALSE(CashForm->ReceiveID().isEmpty());
  QAction* allDone = CashForm->pmConsume->findChild<QAction*>(QStringLiteral("pmiAllDone"));
  ASSERT_TRUE(allDone);
  allDone->trigger();
  TPaymentEntryAnswer pay;
  answers.Answer(ID::YES);
  CashForm->edtGoodsID->setFocus();
  QTest::keyClick(CashForm->edtGoodsID, Qt::Key_F4);
  ASSERT_TRUE(pay.Paid());
  EXPECT_EQ(answers.Texts(), (QStringList{QStringLiteral("确定用【 现金98 】结帐吗？")}));
  Tell(kCheckedOut);
}

}  // namespace
