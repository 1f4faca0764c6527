// The start-up sequence of the welcome window against the in-process server
// with its computer list, clock, accounting month and shop groups in its
// database: every failure path
// with its text, the shop fall-back, the clock, the version report and the
// updater check, the fingerprint switch, the login and the shop-group check,
// and a whole start-up down to the base data. The version rules are tested
// on their own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <mutex>
#include <stdexcept>

#include "appserver/program/demo_shop.h"
#include "appserver/rule_registry.h"
#include "appserver/rules/server_now.h"
#include "appserver/database.h"
#include "appserver/server_rule.h"
#include "foundation/app_info.h"
#include "foundation/module_registry.h"
#include "foundation/shared/base_form_source.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/shared/wexo_background_worker.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_app_info.h"
#include "foundation/wexo_system.h"
#include "mainwindow/client_callback_channel.h"
#include "mainwindow/program_entry.h"
#include "mainwindow/server_clock.h"
#include "foundation/start_up_values.h"
#include "mainwindow/welcome_form.h"
#include "platform/computer_identity.h"
#include "platform/ini_file.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/data_base_file.h"
#include "serverlink/ds_connection.h"
#include "serverlink/shared/login_form.h"
#include "tests/mainwindow/start_up_reset.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/proxy_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/server_call_log.h"

namespace {

// Plays another server's version read: none (empty Answer: it fails) or a
// version of three parts; this server always answers its own of four.
class TOtherVersionSystemRule : public TServerRule {
 public:
  using TServerRule::TServerRule;
  // Registered under the name TSystemRule by the fixture further down. The exception becomes a
  // failed server call for the program that asked.
  QString GetServeVersion() {
    if (Answer.isEmpty()) throw std::runtime_error("Server method TSystemRule.GetServeVersion is not implemented");
    return Answer;
  }
  // Static, because the server creates the rule object and a test has no hold on it. The value
  // outlives a test, so each test using it sets its own before the start-up runs.
  static inline QString Answer;
};

// Answers the login window when it shows: confirmed as operator "admin" of
// shop 001 (or Shop), or cancelled.
class TLoginAnswer : public QObject {
 public:
  // False by default: the login is cancelled, Init returns false, and the steps before the login
  // can be checked without loading the base data.
  bool Confirm = false;
  QString Shop = QStringLiteral("001");  // the confirmed operator's
  // Counts over repeated start-ups within one test; nothing sets it back.
  int Shown = 0;
  // When set, typed into the window and sent with its button instead.
  QString Name, Password;

 protected:
  // Installed on the application, so it sees the events of every object and has to pick out the
  // login window showing. It returns false throughout, so the events go on to their receivers.
  bool eventFilter(QObject* aObject, QEvent* aEvent) override {
    if (aEvent->type() == QEvent::Show && dynamic_cast<TLoginForm*>(aObject)) {
      ++Shown;
      auto* form = static_cast<TLoginForm*>(aObject);
      if (!Name.isEmpty()) {
        form->edtName->setText(Name);
        form->edtPwd->setText(Password);
        // Queued, because the window is only just being shown: the click has to wait until the
        // window's own event loop runs.
        QMetaObject::invokeMethod(
            form->btnLogin, [form] { form->btnLogin->click(); }, Qt::QueuedConnection);
        // Leaves before Confirm is looked at. On this path the login form itself asks the server
        // and fills in the operator's values.
        return false;
      }
      // Puts in place what a login leaves behind. This happens before the window is accepted,
      // because the start-up reads these values once it closes.
      if (Confirm) {
        LoginUserName = QStringLiteral("admin");
        UserShopID = Shop;
        UserPopedom = QStringLiteral("666");
      }
      // The answer is copied into the lambda at this moment. With the form as context object, Qt
      // drops the call if the form is gone before it is delivered.
      QMetaObject::invokeMethod(
          form, [form, ok = Confirm] { ok ? form->accept() : form->reject(); }, Qt::QueuedConnection);
    }
    return false;
  }
};

// SetUp starts a server and makes the process look unstarted; RunInit then runs one start-up, and
// the recorders below tell what it did. Anything process-wide that SetUp replaces is put back in
// TearDown.
class WelcomeFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Thirty seconds ahead of the fixed local time below, which is under two minutes, so by
    // default the start-up leaves the clock alone.
    ServerTime("2026-03-01 10:00:30");
    // Rules() is virtual and is called here rather than in a constructor, so a derived fixture's
    // own rules take effect. The logger notes the server calls in FCalls.
    FFixture = std::make_unique<TProxyFixture>(Rules(), 16, std::function<void(TAppServerSettings&)>(),
                                               TSqlDialect::Kind::SQLite, TServerCallLog::Logger(FCalls));
    // Needs the server above, whose database it fills, and is virtual for fixtures with other
    // data.
    FillDatabase();
    // The start-up opens a pool of its own.
    GlobalConnectionPool = nullptr;
    Ini(QStringLiteral("System.ini"))
        .WriteString(QStringLiteral("DataBase"), QStringLiteral("File"), QStringLiteral("127.0.0.1"));
    // A device below zero switches the fingerprint step off.
    SetDevice(-1);
    InstallDataBaseFileResolver();
    InstallBaseFormSource();
    FVersion = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("0.1.0"));
    SetRoutineClock([] { return TDateTime::StrToDateTime(QStringLiteral("2026-03-01 10:00:00")); });
    SetLocalClockSetter([this](TDateTime t) {
      FClockSet << t.toDateTimeString();
      return true;
    });
    // The welcome window's waits, process starts and program exit go through these hooks. They are
    // recorded here, as a real exit would end the test process and a real pause would slow each
    // run.
    TWelcomeHooks& outside = ModuleRegistry().Refill<TWelcomeHooks>();
    outside.Pause = [this](int ms) { FPauses << ms; };
    outside.StartProcess = [this](const QString& program, const QStringList& args) {
      FStarted << QFileInfo(program).fileName() + u' ' + args.join(u' ');
      return FStartAnswer;
    };
    // Returns, unlike a real exit, so Init carries on afterwards. This is why the login window
    // shows even in a run that has started the updater.
    outside.ExitProgram = [this](int code) { FExits << code; };
    qApp->installEventFilter(&FLogin);
    CdsDSSM = nullptr;
    BaseDSSM = nullptr;
  }
  // Order matters here. The form goes before the pool and the dataset modules, and the server goes
  // after them, so none of them is taken down with its server already gone. The hooks, the clock
  // setter and the event filter refer to this fixture and must not outlast it.
  void TearDown() override {
    qApp->removeEventFilter(&FLogin);
    FForm.reset();
    ModuleRegistry().Empty<TWelcomeHooks>();
    SetLocalClockSetter({});
    SetRoutineClock({});
    QCoreApplication::setApplicationVersion(FVersion);
    // May be null after a start-up that failed at the pool; deleting a null pointer does nothing.
    // Setting it to null afterwards keeps the next test from finding a dangling pool.
    delete GlobalConnectionPool;
    GlobalConnectionPool = nullptr;
    delete CdsDSSM;
    CdsDSSM = nullptr;
    delete BaseDSSM;
    BaseDSSM = nullptr;
    ResetStartUpValues();
    FFixture.reset();
    SetServerNow(nullptr);
  }

  // An empty function replaces no rule, so the server answers with its own.
  virtual std::function<void(TRuleRegistry&)> Rules() const { return nullptr; }
  // Two shops of one group in March, and this computer in the computer
  // list, of shop 001 with the rights "1111".
  virtual void FillDatabase() {
    Sql("INSERT INTO T_SHOP (F_ID, F_NAME) VALUES ('001', '总店'), ('002', '二店');"
        "INSERT INTO T_SHOPGROUP (F_AUTOID, F_NAME) VALUES (1, '连锁');"
        "INSERT INTO T_SHOPGROUPDETAIL (F_AUTOID, F_SHOPGROUPAUTOID, F_SHOPID) VALUES (1, 1, '001'), (2, 1, '002');"
        "INSERT INTO T_MONTHFINANCIAL (F_NAME, F_ISCURMONTH, F_LASTMONTH, F_SHOPID) VALUES "
        "('2026-03', 1, '2026-02', '001'), ('2026-03', 1, '2026-02', '002');");
    Computer("001", "1111");
  }
  void Sql(const char* aSql) const { FFixture->Server().Database().ExecuteScript(QString::fromUtf8(aSql)); }
  // This computer's row in the computer list; no shop: no row.
  void Computer(const char* aShop, const char* aRights) const {
    // Deletes first, so there is at most one row however often a test calls this. With an empty
    // shop it stops there, and the computer is unknown to the server.
    FFixture->Server().Database().Exec(QStringLiteral("DELETE FROM T_COMPUTERLIST"));
    if (*aShop)
      FFixture->Server().Database().Exec(
          QStringLiteral("INSERT INTO T_COMPUTERLIST (F_SERIALNUMBER, F_SHOPID, F_OPERATIONSVALUE) VALUES (?, ?, ?)"),
          {ComputerIdentity(), QString::fromLatin1(aShop), QString::fromLatin1(aRights)});
  }
  static void ServerTime(const char* aTime) {
    // Parsed once and captured by value: the server's time stands still for the whole test.
    const TDateTime t = TDateTime::StrToDateTime(QString::fromLatin1(aTime));
    SetServerNow([t] { return t; });
  }
  // The versions the server recorded.
  QStringList Versions() const {
    QSqlQuery q = FFixture->Server().Database().Exec(QStringLiteral("SELECT F_VERSION FROM T_PROGRAMVERSION ORDER BY F_AUTOID"), {});
    QStringList out;
    while (q.next()) out << q.value(0).toString();
    // Emptied after reading, so the next call returns just what was recorded in between.
    FFixture->Server().Database().Exec(QStringLiteral("DELETE FROM T_PROGRAMVERSION"));
    return out;
  }

  TIniFile Ini(const QString& aName) const { return TIniFile(QDir(FFixture->Folder()).filePath(aName)); }
  void SetDevice(int aDevice) const {
    Ini(QStringLiteral("System.ini"))
        .WriteInteger(QStringLiteral("FingerPrints"), QStringLiteral("Device"), aDevice);
  }
  void Touch(const QString& aName) const {
    QFile f(QDir(FFixture->Folder()).filePath(aName));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(aName.toUtf8());
  }
  bool Exists(const QString& aName) const { return QFile::exists(QDir(FFixture->Folder()).filePath(aName)); }

  // Runs Init on a fresh welcome window, recording its captions.
  bool RunInit(const QStringList& aArguments = {QStringLiteral("wexo")}) {
    // Each run gets a new window, but the recorders are not cleared: FSteps, FPauses and FStarted
    // add up over several runs, and a test that compares them after a second run clears them
    // itself.
    FForm = std::make_unique<TWelcomeForm>();
    FForm->Arguments = aArguments;
    FForm->OnStep = [this](const QString& caption) { FSteps << caption; };
    FForm->show();
    return FForm->Init();
  }
  // How often the start-up called aClass.aMethod since the last look.
  int Heard(const char* aClass, const char* aMethod) const {
    // Taking the calls of a class removes them from the log, whatever their method. Asking for a
    // second method of the same class afterwards would find 0, so a test that needs two counts
    // takes the list once and counts in it.
    return int(FCalls->Take(QString::fromLatin1(aClass)).count(QString::fromLatin1(aMethod)));
  }

  // Shared with the logger inside the server, and declared before FFixture so that it is destroyed
  // after it.
  std::shared_ptr<TServerCallLog> FCalls = std::make_shared<TServerCallLog>();
  std::unique_ptr<TProxyFixture> FFixture;
  std::unique_ptr<TWelcomeForm> FForm;
  TDialogAnswerer FAnswerer;
  TLoginAnswer FLogin;
  QStringList FSteps, FClockSet, FStarted;
  QList<int> FPauses, FExits;
  // What the StartProcess hook reports; false plays an updater that cannot be started.
  bool FStartAnswer = true;
  QString FVersion;
};

const QString ShopFailed = QStringLiteral("您的连锁店信息设置错误，请联系系统管理员！ 店号检测失败!");

TEST_F(WelcomeFormTest, PoolFailuresShowThePoolTextAndStopBeforeTheDatasetModules) {
  Ini(QStringLiteral("System.ini"))
      .WriteString(QStringLiteral("DataSnap"), QStringLiteral("Password"),
                   QStringLiteral("not the password"));
  FAnswerer.Answer(ID::OK);
  EXPECT_FALSE(RunInit());
  EXPECT_EQ(FAnswerer.Texts(), QStringList{QStringLiteral("连接非法! DataSnap用户名/DataSnap密码 不正确!")});
  EXPECT_EQ(FAnswerer.Last().caption, QStringLiteral("岚舟软件提示"));
  // The flags hold more than the icon, so the mask singles out the icon bits before comparing.
  EXPECT_EQ(FAnswerer.Last().flags & MB::ICONMASK, MB::ICONINFORMATION);
  // A pool that could not be opened must not stay behind in the global pointer, since a null there
  // tells the rest of the program that there is no connection.
  EXPECT_EQ(GlobalConnectionPool, nullptr);
  EXPECT_EQ(CdsDSSM, nullptr);
  EXPECT_EQ(FSteps, QStringList{QStringLiteral("正在连接服务器,请稍候...")});

  FAnswerer.Clear();
  FFixture->Server().Stop();
  FAnswerer.Answer(ID::OK);
  EXPECT_FALSE(RunInit());
  ASSERT_EQ(FAnswerer.Texts().size(), 1);
  // How the failure shows depends on the way the connection to a stopped server breaks, so either
  // text is accepted.
  EXPECT_TRUE(FAnswerer.Texts()[0] == QStringLiteral("连接失败! 无法连接服务器!") ||
              FAnswerer.Texts()[0] == QStringLiteral("连接异常! 无法连接服务器!"))
      << FAnswerer.Texts()[0].toStdString();
  EXPECT_EQ(GlobalConnectionPool, nullptr);
  // Covers both runs, since the log was not read in between: neither got as far as the shop check.
  EXPECT_EQ(Heard("TSystemRule", "GetShopIDFromComputerList"), 0);
}

TEST_F(WelcomeFormTest, UnknownComputerFallsBackToTheLocalShopAndCancelledLoginStopsSilently) {
  // Removes this computer's row, so the server has no shop for it and the one in System.ini
  // counts.
  Computer("", "");
  // The local shop is stored encrypted under SettingsKey(), so it is written in the same form
  // here; a plain 002 would not be what the start-up expects.
  Ini(QStringLiteral("System.ini"))
      .WriteString(QStringLiteral("Shop"), QStringLiteral("ID"),
                   TWexoSystem::ZarnEncry(QStringLiteral("002"), SettingsKey()));
  // A leftover value that the shop step has to overwrite: an unknown computer ends up with empty
  // rights, not with those from before.
  ComputerPopedom = QStringLiteral("stale");
  EXPECT_FALSE(RunInit());
  EXPECT_TRUE(FAnswerer.Texts().isEmpty());
  EXPECT_EQ(FLogin.Shown, 1);
  EXPECT_EQ(LoginForm, nullptr);
  EXPECT_EQ(WorkstationShopID, QStringLiteral("002"));
  EXPECT_EQ(CurrentShopID, QStringLiteral("002"));
  EXPECT_EQ(CurrentShopName, QStringLiteral("二店"));
  EXPECT_EQ(ComputerPopedom, QString());
  EXPECT_TRUE(IsChainShop);
  EXPECT_EQ(CallbackChannelName, QStringLiteral("LZDLAChannel"));
  EXPECT_EQ(CurrentMonth, QStringLiteral("2026-03"));
  // Taken once and counted twice, because a second look at the same class would find the log
  // empty.
  const QStringList system = FCalls->Take(QStringLiteral("TSystemRule"));
  EXPECT_EQ(system.count(QStringLiteral("GetShopIDFromComputerList")), 1);
  EXPECT_EQ(system.count(QStringLiteral("GetCurMonthByShopId")), 1);
  // The two seconds are recorded by the hook and not waited for.
  EXPECT_EQ(FPauses, QList<int>{2000});
  EXPECT_TRUE(FClockSet.isEmpty());  // 30 s apart
  // The shop-group check belongs after the login, so a cancelled login must not cause it.
  EXPECT_EQ(Heard("TShopGroupRule", "GetShopList"), 0);
  for (const char* folder : {"GridIni", "BackgroundGridini", "LocalData"})
    EXPECT_TRUE(QDir(QDir(FFixture->Folder()).filePath(QString::fromLatin1(folder))).exists()) << folder;
  // The complete list in order. The shop's success caption appears for the fallback shop too, and
  // creating the login window is the last step when the login is cancelled.
  EXPECT_EQ(FSteps,
            (QStringList{
                QStringLiteral("正在连接服务器,请稍候..."), QStringLiteral("正在校验连锁店信息,请稍候..."),
                QStringLiteral("店号检查成功"), QStringLiteral("正在同步服务器时间,请稍候..."),
                QStringLiteral("正在检查软件更新,请稍候..."), QStringLiteral("正在创建登录窗体,请稍候...")}));
}

TEST_F(WelcomeFormTest, ShopOutsideTheShopListOrAFailingShopStepStops) {
  // The server knows the computer but has no shop 009 in its shop list.
  Computer("009", "1111");
  FAnswerer.Answer(ID::OK);
  EXPECT_FALSE(RunInit());
  EXPECT_EQ(FAnswerer.Texts(), QStringList{ShopFailed});
  // The workstation's shop is stored before it is checked, while CurrentShopID is filled after the
  // check has passed and so stays empty here.
  EXPECT_EQ(WorkstationShopID, QStringLiteral("009"));
  EXPECT_EQ(CurrentShopID, QString());
  EXPECT_EQ(FLogin.Shown, 0);

  // The server's computer list unreadable: its error, and no further step.
  FAnswerer.Clear();
  // Makes the server's query fail, as opposed to finding no row: an error must not lead to the
  // local shop as an unknown computer does.
  Sql("ALTER TABLE T_COMPUTERLIST RENAME TO T_COMPUTERLIST_GONE");
  FCalls->Take(QString());
  FAnswerer.Answer(ID::OK);
  EXPECT_FALSE(RunInit());
  ASSERT_EQ(FAnswerer.Texts().size(), 1);
  // The table's name is enough, as the rest of the wording comes from the database driver.
  EXPECT_TRUE(FAnswerer.Texts()[0].contains(QStringLiteral("T_COMPUTERLIST"))) << FAnswerer.Texts()[0].toStdString();
  EXPECT_EQ(Heard("TSystemRule", "SynchDateTime"), 0);
}

TEST_F(WelcomeFormTest, ClockIsSetFromTheServerAndUpdateArgumentReportsTheVersion) {
  // Exactly two minutes ahead of the local clock, the smallest difference that sets it.
  ServerTime("2026-03-01 10:02:00");
  Ini(QStringLiteral("Version.ini"))
      .WriteInteger(QStringLiteral("Ver"), QStringLiteral("SubsidiaryVersion"), 7);
  // Returns false because the login is cancelled; the clock and the version report come before
  // that.
  EXPECT_FALSE(RunInit({QStringLiteral("wexo"), QStringLiteral("UPDATE"), QStringLiteral("2.1.0.5")}));
  EXPECT_EQ(FClockSet, QStringList{QStringLiteral("2026-03-01 10:02:00")});
  EXPECT_EQ(Versions(), QStringList{QStringLiteral("2.1.0.5.7")});

  EXPECT_FALSE(RunInit({QStringLiteral("wexo"), QStringLiteral("update")}));
  EXPECT_EQ(Versions(), QStringList{QStringLiteral("0.1.0.0.7")});

  EXPECT_FALSE(RunInit({QStringLiteral("wexo"), QStringLiteral("upgrade"), QStringLiteral("2.1.0.5")}));
  EXPECT_TRUE(Versions().isEmpty());
}

TEST_F(WelcomeFormTest, UpdateCommandForms) {
  const struct {
    QStringList args;
    QString fileVersion;
    // The argument version counts with exactly three arguments. A fourth one makes the file's
    // version count instead, and with neither at hand nothing is reported. The word has to be the
    // first argument after the program, in upper or lower case.
    const char* expected;  // nullptr: nothing reported
  } cases[] = {
      {{"wexo", "update", "2.1.0.5"}, "1.0.0.0", "2.1.0.5.3"},
      {{"wexo", "UPDATE", "2.1.0.5"}, "1.0.0.0", "2.1.0.5.3"},
      {{"wexo", "UpDate"}, "1.0.0.0", "1.0.0.0.3"},
      {{"wexo", "update", "2.1.0.5", "x"}, "1.0.0.0", "1.0.0.0.3"},
      {{"wexo", "update"}, "", nullptr},
      {{"wexo"}, "1.0.0.0", nullptr},
      {{"wexo", "2.1.0.5", "update"}, "1.0.0.0", nullptr},
  };
  for (const auto& c : cases) {
    // Fresh for each case, so that a refused command line can be seen to leave it empty.
    QString version;
    EXPECT_EQ(UpdateCommandVersion(c.args, c.fileVersion, 3, version), c.expected != nullptr)
        << c.args.join(u' ').toStdString();
    EXPECT_EQ(version, c.expected ? QString::fromLatin1(c.expected) : QString());
  }
}

TEST_F(WelcomeFormTest, VersionNormalisationAndComparison) {
  const struct {
    const char* server;
    // The first four dotted parts, or empty when there are fewer. The parts need not be numbers,
    // as "a.b.c.d" passes unchanged.
    const char* normalised;
  } norm[] = {{"5.2.1.0", "5.2.1.0"}, {"5.2.1.0.7", "5.2.1.0"}, {"5.2.1", ""}, {"", ""},
              {"5-2-1-0", ""},        {"a.b.c.d", "a.b.c.d"}};
  for (const auto& c : norm)
    EXPECT_EQ(NormalizeServerVersion(QString::fromLatin1(c.server)), QString::fromLatin1(c.normalised))
        << c.server;

  const struct {
    const char* a;
    const char* b;
    bool differ;
  } cmp[] = {{"5.2.1.0", "5.2.1.0", false},
             {"5.2.1.1", "5.2.1.0", true},
             {"04.2.1.0", "4.2.1.0", true},
             {"5.2.1", "6.2.1.0", false},
             {"5.2.1.0", "", false},
             {"5.2.1.0.9", "5.2.1.0.1", false},
             {"", "", false}};
  for (const auto& c : cmp)
    EXPECT_EQ(IsVersionDifferent(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.differ)
        << c.a << " " << c.b;

  // An empty list sets no limit. Otherwise the whole number has to match, with or without quotes:
  // 001 is not found in '0011'.
  EXPECT_TRUE(ShopAllowedByShopList(QStringLiteral("001"), QString()));
  EXPECT_TRUE(ShopAllowedByShopList(QStringLiteral("001"), QStringLiteral("'002', '001'")));
  EXPECT_TRUE(ShopAllowedByShopList(QStringLiteral("001"), QStringLiteral("001")));
  EXPECT_FALSE(ShopAllowedByShopList(QStringLiteral("001"), QStringLiteral("'0011','002'")));
  EXPECT_FALSE(ShopAllowedByShopList(QString(), QStringLiteral("'002'")));
}

TEST_F(WelcomeFormTest, WithoutTheUpdaterTheServerVersionIsNotRead) {
  // The waiting replacement alone is not enough: without WexoUpdate.exe the whole check is
  // skipped, and the replacement stays where it is.
  Touch(QStringLiteral("WexoUpdate1.exe"));
  EXPECT_FALSE(RunInit());
  EXPECT_EQ(Heard("TSystemRule", "GetServeVersion"), 0);
  EXPECT_TRUE(Exists(QStringLiteral("WexoUpdate1.exe")));
  EXPECT_TRUE(FStarted.isEmpty());
}

TEST_F(WelcomeFormTest, UpdaterIsRefreshedAndStartedForADifferentProgramVersion) {
  Touch(QStringLiteral("WexoUpdate.exe"));
  Touch(QStringLiteral("WexoUpdate1.exe"));
  QCoreApplication::setApplicationVersion(QStringLiteral("0.0.9"));  // the server's is 0.1.0.0
  EXPECT_FALSE(RunInit());
  EXPECT_TRUE(Exists(QStringLiteral("WexoUpdate.exe")));
  // The replacement has taken the updater's place and is gone under its own name. This has to
  // happen before the start, or the old updater would run.
  EXPECT_FALSE(Exists(QStringLiteral("WexoUpdate1.exe")));
  // The 500 comes on top of the usual 2000 when the updater is used.
  EXPECT_EQ(FPauses, (QList<int>{2000, 500}));
  const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
  EXPECT_EQ(FStarted, QStringList{QStringLiteral("WexoUpdate.exe 0.1.0.0 ") + exe});
  EXPECT_EQ(FExits, QList<int>{0});

  // An updater that cannot be started does not end the program.
  FStarted.clear();
  FExits.clear();
  FStartAnswer = false;
  EXPECT_FALSE(RunInit());
  EXPECT_EQ(FStarted.size(), 1);
  EXPECT_TRUE(FExits.isEmpty());
  // Two runs, two login windows: the first gets there because the exit hook returns, the second
  // because a failed start lets the program go on.
  EXPECT_EQ(FLogin.Shown, 2);
}

TEST_F(WelcomeFormTest, DataVersionsAreComparedWithTheLoadedParameters) {
  Touch(QStringLiteral("WexoUpdate.exe"));
  // The parameters the start-up loads from the server: SYS5 for the system and SHOP3 for shop 001.
  // Version.ini holds what this computer has.
  FFixture->Server().Database().ExecuteScript(
      QStringLiteral("UPDATE T_SYSTEMPARAMETER SET F_VALUE = 'SYS5' WHERE F_ID = 'sVersionFileName';"
                     "INSERT INTO T_WORKERQUEUEPARAMETER (F_ID, F_SHOPID, F_VALUE) VALUES "
                     "('sVersionFileName', '001', 'SHOP3');"));
  TIniFile(QDir(FFixture->Folder()).filePath(QStringLiteral("WexoUpdate.Ini")))
      .WriteString(QStringLiteral("Option"), QStringLiteral("UpdateType"), QStringLiteral("Client"));
  TIniFile version = Ini(QStringLiteral("Version.ini"));
  version.WriteString(QStringLiteral("Ver"), QStringLiteral("SystemSVersion"), QStringLiteral("SYS5"));
  version.WriteString(QStringLiteral("Ver"), QStringLiteral("ShopSVersion"), QStringLiteral("SHOP3"));
  // Both names agree with the parameters, and the program's version equals the server's, so there
  // is nothing to update.
  EXPECT_FALSE(RunInit());
  EXPECT_TRUE(FStarted.isEmpty()) << FStarted.join(u'|').toStdString();

  version.WriteString(QStringLiteral("Ver"), QStringLiteral("SystemSVersion"), QStringLiteral("SYS4"));
  version.WriteString(QStringLiteral("Ver"), QStringLiteral("ShopSVersion"), QStringLiteral("SHOP2"));
  EXPECT_FALSE(RunInit());
  const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
  // Each outdated name starts the updater separately, with the wanted name and a last argument of
  // 1 for the system's or 2 for the shop's.
  EXPECT_EQ(FStarted, (QStringList{QStringLiteral("WexoUpdate.exe 0.1.0.0 %1 SYS5 1").arg(exe),
                                   QStringLiteral("WexoUpdate.exe 0.1.0.0 %1 SHOP3 2").arg(exe)}));
}

// Another server than this one: its version read fails, or it answers a
// version of three parts.
class WelcomeFormOtherServerTest : public WelcomeFormTest {
 protected:
  std::function<void(TRuleRegistry&)> Rules() const override {
    // Replaces the version read alone; the shop and clock calls of TSystemRule are still answered,
    // since the start-up reaches the login.
    return [](TRuleRegistry& r) {
      r.Class<TOtherVersionSystemRule>(QStringLiteral("TSystemRule"))
          .Method(u"GetServeVersion", &TOtherVersionSystemRule::GetServeVersion);
    };
  }
};

TEST_F(WelcomeFormOtherServerTest, FailingUpdaterCheckWarnsAndGoesOn) {
  Touch(QStringLiteral("WexoUpdate.exe"));
  // An empty answer makes the rule throw, so the version read fails while the rest of the
  // connection works.
  TOtherVersionSystemRule::Answer.clear();
  FAnswerer.Answer(ID::OK);
  EXPECT_FALSE(RunInit());
  EXPECT_EQ(
      FAnswerer.Texts(),
      QStringList{QStringLiteral("检查更新失败, 请检查与服务器的连接, 点击[确定]后将跳过更新检查继续运行")});
  // The warning does not stop the start-up: the login follows as usual.
  EXPECT_EQ(FLogin.Shown, 1);
}

TEST_F(WelcomeFormOtherServerTest, AThreePartServerVersionNeverStartsTheUpdater) {
  Touch(QStringLiteral("WexoUpdate.exe"));
  QCoreApplication::setApplicationVersion(QStringLiteral("0.0.9"));
  // Differs from 0.0.9 but has three parts, so it normalises to empty and counts as no difference.
  TOtherVersionSystemRule::Answer = QStringLiteral("0.2.0");
  EXPECT_FALSE(RunInit());
  EXPECT_TRUE(FStarted.isEmpty());
}

TEST_F(WelcomeFormTest, FingerprintsLoadUnlessTheDeviceIsBelowZero) {
  const QString step = QStringLiteral("正在加载指纹数据,请稍候...");
  EXPECT_FALSE(RunInit());
  EXPECT_FALSE(FSteps.contains(step));
  EXPECT_EQ(Heard("TFingerPlateRule", "GetLocalAll"), 0);

  // The captions of the first run would otherwise still be in the list.
  FSteps.clear();
  // With the key missing the step runs, so the default is not below zero.
  Ini(QStringLiteral("System.ini")).DeleteKey(QStringLiteral("FingerPrints"), QStringLiteral("Device"));
  EXPECT_FALSE(RunInit());
  EXPECT_TRUE(FSteps.contains(step));
  EXPECT_EQ(Heard("TFingerPlateRule", "GetLocalAll"), 2);
}

TEST_F(WelcomeFormTest, WholeStartUpDownToTheBaseData) {
  FLogin.Confirm = true;
  QList<int> done;
  // The worker's pauses become no-ops, so its jobs run without waiting.
  TWexoBackgroundWorker::SetPause([](int) {});
  // Refers to the local list, so the handler has to be removed before this test returns.
  TWexoBackgroundWorker::SetCompletionHandler([&](int id) { done << id; });
  TWexoBackgroundWorker::InitBackgroundWork();
  // Created before the start-up, so that there is a channel to register once the pool is open.
  TClientCallBackChannel* channel = TClientCallBackChannel::Instance();
  // Kept and asserted further down, because leaving here on a failure would skip the clean-up of
  // the worker and the channel.
  const bool started = RunInit();
  // The report files are checked in the background after the start-up.
  QDeadlineTimer deadline(20000);
  // The job's completion is awaited by running the event loop, for at most 20 seconds; a job that
  // does not finish then fails the check on 1006 instead of hanging the run.
  while (!done.contains(1006) && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // The worker is stopped before its handler is removed.
  TWexoBackgroundWorker::CleanBackgroundWork();
  TWexoBackgroundWorker::SetCompletionHandler({});
  TWexoBackgroundWorker::SetPause({});
  EXPECT_TRUE(done.contains(1006));
  // The callback channel is registered once the pool is open.
  EXPECT_TRUE(channel->IsRegedit());
  EXPECT_EQ(channel->Manager()->RegisteredCallbackIds(), QStringList{channel->CallbackId()});
  EXPECT_EQ(channel->Manager()->ChannelName, QStringLiteral("LZDLAChannel"));
  // The checks on the channel come before this, since the pointer must not be used after the
  // release.
  TClientCallBackChannel::Release();
  ASSERT_TRUE(started);
  EXPECT_TRUE(FAnswerer.Texts().isEmpty()) << FAnswerer.Texts().join(u'|').toStdString();
  EXPECT_EQ(Heard("TShopGroupRule", "GetShopList"), 1);
  // Quoted and separated by commas, the form that ShopAllowedByShopList searches.
  EXPECT_EQ(DefaultShopList, QStringLiteral("'001','002'"));
  EXPECT_EQ(ComputerPopedom, QStringLiteral("1111"));
  EXPECT_EQ(CurrentProjectCaption, SystemParameter.ProjectCaption);
  EXPECT_TRUE(FForm->isVisible());
  EXPECT_EQ(FForm->pbMain->value(), 60);  // six steps: the fingerprints are off
  const QStringList tail{QStringLiteral("正在加载店组数据,请稍候..."),
                         QStringLiteral("正在下载数据,请稍候..."), QStringLiteral("检查报表升级..."),
                         QStringLiteral("正在创建主窗体,请稍候...")};
  EXPECT_EQ(FSteps.mid(FSteps.size() - 4), tail);
  EXPECT_TRUE(CdsDSSM->cdsShop()->Active());
  SaveScreenshot(FForm.get(), QStringLiteral("welcome"));
}

TEST_F(WelcomeFormTest, OperatorWhoseShopGroupLacksTheShopIsRefused) {
  // An operator of shop 002, whose group is 002 and 003, at a computer of 001.
  FLogin.Confirm = true;
  FLogin.Shop = QStringLiteral("002");
  // Leaves one group with 002 and 003. The operator's list thus lacks 001, the shop of this
  // computer, although the login itself was accepted.
  Sql("DELETE FROM T_SHOPGROUPDETAIL; INSERT INTO T_SHOP (F_ID, F_NAME) VALUES ('003', '三店');"
      "INSERT INTO T_SHOPGROUPDETAIL (F_AUTOID, F_SHOPGROUPAUTOID, F_SHOPID) VALUES (1, 1, '002'), (2, 1, '003');");
  FAnswerer.Answer(ID::OK);
  EXPECT_FALSE(RunInit());
  EXPECT_EQ(FAnswerer.Texts(), QStringList{QStringLiteral("您不能在本店登陆！")});
  // The refusal comes before any base data is loaded.
  EXPECT_FALSE(FSteps.contains(QStringLiteral("正在下载数据,请稍候...")));
}

// The server's own rules and the demo shop, with this computer in its
// computer list; the operator logs in through the login window.
class WelcomeFormDemoShopTest : public WelcomeFormTest {
 protected:
  std::function<void(TRuleRegistry&)> Rules() const override { return nullptr; }
  // Takes the place of the base fixture's rows altogether; the shop and its operators come from
  // InitDemoShop, with the passwords given here.
  void FillDatabase() override {
    ASSERT_TRUE(InitDemoShop(FFixture->Server().Database(),
                             {QStringLiteral("admin-pass"), QStringLiteral("cashier-pass")})
                    .created);
  }
};

TEST_F(WelcomeFormDemoShopTest, StartsOnTheServersRulesWithALoginThroughTheWindow) {
  // Takes back the fixed times set by SetUp. Both sides then read the same machine's clock, which
  // is why the clock is not set in the end.
  SetRoutineClock({});
  SetServerNow(nullptr);
  // A name makes the login answerer type and click, so the password is really checked by the
  // server. FLogin.Confirm stays false and plays no part.
  FLogin.Name = QStringLiteral("管理员");
  FLogin.Password = QStringLiteral("admin-pass");
  ASSERT_TRUE(RunInit());
  EXPECT_TRUE(FAnswerer.Texts().isEmpty()) << FAnswerer.Texts().join(u'|').toStdString();
  EXPECT_EQ(CurrentShopID, QStringLiteral("001"));
  EXPECT_EQ(CurrentShopName, QStringLiteral("岚舟足道 (演示店)"));
  EXPECT_EQ(LoginUserName, QStringLiteral("管理员"));
  EXPECT_TRUE(ShopAllowedByShopList(CurrentShopID, DefaultShopList)) << DefaultShopList.toStdString();
  // Depends on the day the test runs, so it is checked only for being there.
  EXPECT_FALSE(CurrentMonth.isEmpty());
  EXPECT_TRUE(FClockSet.isEmpty());
}

TEST_F(WelcomeFormTest, ProgramEntryCleansUpAfterAStoppedStartUp) {
  // Makes the start-up fail at its first step, the pool, so the program ends without ever having a
  // main window.
  FFixture->Server().Stop();
  FAnswerer.Answer(ID::OK);
  // A start-up that stops is not an error of the process: the exit code is 0. The entry routine
  // has to clear what it created itself, as the null globals below show.
  EXPECT_EQ(RunWexoProgram(*static_cast<QApplication*>(QCoreApplication::instance())), 0);
  EXPECT_EQ(FAnswerer.Texts().size(), 1);
  EXPECT_EQ(WelcomeForm, nullptr);
  EXPECT_EQ(MainForm, nullptr);
  EXPECT_EQ(GlobalConnectionPool, nullptr);
  EXPECT_EQ(TClientCallBackChannel::Current(), nullptr);
}

}  // namespace
