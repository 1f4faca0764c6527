// The main window's tests: the in-process server (its clock the tests' and
// its call log read), a temporary program folder, the shared dataset
// module, the message-box answerer, and every process-wide value the
// windows touch saved and restored.
#pragma once
#include <gtest/gtest.h>

#include <QStringList>
#include <map>
#include <memory>
#include <mutex>

#include "appserver/database.h"
#include "appserver/rules/server_now.h"
#include "foundation/app_info.h"
#include "foundation/module_registry.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "mainwindow/main_form.h"
#include "mainwindow/server_clock.h"
#include "foundation/start_up_values.h"
#include "platform/client_data_set.h"
#include "platform/ini_file.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/wexo_tcp_client.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/proxy_fixture.h"
#include "tests/support/server_call_log.h"
#include "tests/support/table_fill.h"

// The local time of the tests: 2026-12-16 10:00:00 unless a test moves it.
inline TDateTime& TestNow() {
  static TDateTime now;
  return now;
}

class MainFormTest : public ::testing::Test {
 protected:
  // Saves and restores the process-wide values the windows change.
  struct TKeptValues {
    TKeptValues()
        : FShop(ShopParameter), FSystem(SystemParameter), FUser(LoginUserName), FPopedom(UserPopedom),
          FShopID(CurrentShopID), FComputer(ComputerPopedom) {}
    ~TKeptValues() {
      ShopParameter = FShop;
      SystemParameter = FSystem;
      LoginUserName = FUser;
      UserPopedom = FPopedom;
      CurrentShopID = FShopID;
      ComputerPopedom = FComputer;
      ::MainForm = nullptr;
    }
    TShopWorkerQueueParameter FShop;
    TSystemParameter FSystem;
    QString FUser, FPopedom, FShopID, FComputer;
  };
  static void SetUpTestSuite() { StartServer(TSqlDialect::Kind::SQLite); }
  static void StartServer(TSqlDialect::Kind aKind) {
    FServer = new TProxyFixture(nullptr, 4, {}, aKind, TServerCallLog::Logger(FCalls));
  }
  static void TearDownTestSuite() {
    delete FServer;
    FServer = nullptr;
    SetServerNow(nullptr);
  }

  void SetUp() override {
    // The server's clock goes with the tests' unless a test sets it.
    SetServerNow([] { return TestNow(); });
    Sql("DELETE FROM T_CHECKOUT WHERE F_ID LIKE 'MF-%'; DELETE FROM T_SUPPLEMENT WHERE F_ID LIKE 'MF-%';"
        "DELETE FROM T_DAYLOCK; DELETE FROM T_AUTOUPDATEPARAMETER;");
    FCalls->Take(QString());
    SetWexoAppPath(FServer->Folder());
    FModule = std::make_unique<TCdsDSSM>();
    CdsDSSM = FModule.get();
    TestNow() = TDateTime::EncodeDateTime(2026, 12, 16, 10, 0, 0, 0);
    SetRoutineClock([] { return TestNow(); });
    SetLocalClockSetter([this](TDateTime aTime) {
      ClockSet.push_back(aTime);
      return true;
    });
    ModuleRegistry().Clear();
    TMainForm::ScreenHeight() = [] { return 1080; };
    TMainForm::ApplicationTerminate() = [this] { ++Terminated; };
    LoginUserName = QStringLiteral("admin");
    CurrentShopID = QStringLiteral("001");
    CurrentShopName = QStringLiteral(u"演示店");
    CurrentWorkstationName = QStringLiteral("WS1");
    UserPopedom = QString(300, QLatin1Char('6'));
    ComputerPopedom.clear();
  }
  void TearDown() override {
    if (GlobalTcpClient) GlobalTcpClient->SetIsNeedTcp(false);
    ModuleRegistry().Clear();
    SetRoutineClock(nullptr);
    SetLocalClockSetter(nullptr);
    CdsDSSM = nullptr;
    FModule.reset();
    // Restore the program folder of the fixture's settings for the next test.
    SetWexoAppPath(FServer->Folder());
    QFile::remove(FServer->Folder() + QStringLiteral("/SMSSetup.ini"));
    TIniFile system(FServer->Folder() + QStringLiteral("/System.ini"));
    for (const char* section : {"Option", "DefaultDepotID", "KeXian", "AutoUpdate"})
      system.EraseSection(QString::fromLatin1(section));
  }

  TIniFile SystemIni() { return TIniFile(FServer->Folder() + QStringLiteral("/System.ini")); }

  static void Sql(const char* aSql) { FServer->Server().Database().ExecuteScript(QString::fromUtf8(aSql)); }
  static QString One(const QString& aSql) {
    const QVariant v = FServer->Server().Database().Scalar(aSql);
    return v.isNull() ? QStringLiteral("<null>") : v.toString();
  }
  // The server's clock stands at aTime ("yyyy-MM-dd hh:mm:ss").
  static void ServerTime(const char* aTime) {
    const TDateTime t = TDateTime::StrToDateTime(QString::fromLatin1(aTime));
    SetServerNow([t] { return t; });
  }
  // The shop's latest checkout and recharge, seconds after now.
  static void LatestBusiness(int aCheckOutAhead, int aSupplementAhead) {
    Sql("DELETE FROM T_CHECKOUT WHERE F_ID LIKE 'MF-%'; DELETE FROM T_SUPPLEMENT WHERE F_ID LIKE 'MF-%';");
    TDatabase& db = FServer->Server().Database();
    db.Exec(QStringLiteral("INSERT INTO T_CHECKOUT (F_ID, F_SHOPID, F_CHECKOUTDATETIME) VALUES ('MF-C', '001', ?)"),
            {db.ToDb(Variant(TestNow().IncSecond(aCheckOutAhead)), TColumnKind::DateTime)});
    db.Exec(QStringLiteral("INSERT INTO T_SUPPLEMENT (F_ID, F_SHOPID, F_DATETIME) VALUES ('MF-S', '001', ?)"),
            {db.ToDb(Variant(TestNow().IncSecond(aSupplementAhead)), TColumnKind::DateTime)});
  }
  // Business days of shop 001: start and end ("" none), locked or open.
  static void Day(int aID, const char* aStart, const char* aEnd, bool aLocked) {
    TDatabase& db = FServer->Server().Database();
    const auto time = [&](const char* t) {
      return *t ? db.ToDb(Variant(TDateTime::StrToDateTime(QString::fromLatin1(t))), TColumnKind::DateTime) : QVariant();
    };
    db.Exec(QStringLiteral("INSERT INTO T_DAYLOCK (F_AUTOID, F_DAYSTARTDATETIME, F_DAYENDDATETIME, F_ISLOCKED, F_SHOPID) "
                           "VALUES (?, ?, ?, ?, '001')"),
            {aID, time(aStart), time(aEnd), aLocked ? 1 : 0});
  }
  // A program of shop 001 in the parameter broadcast's list.
  static void Program(const char* aName, bool aUpdated) {
    FServer->Server().Database().Exec(
        QStringLiteral("INSERT INTO T_AUTOUPDATEPARAMETER (F_LASTTIME, F_PROJECTNAME, F_SHOPID, F_VALUE, F_IsUpdate) "
                       "VALUES ('2026-12-16 00:00:00', ?, '001', '2', ?)"),
        {QString::fromLatin1(aName), aUpdated ? 1 : 0});
  }
  // The methods of aClass the server carried out since the last look.
  static QStringList Heard(const char* aClass) { return FCalls->Take(QString::fromLatin1(aClass)); }

  inline static TProxyFixture* FServer = nullptr;
  inline static std::shared_ptr<TServerCallLog> FCalls = std::make_shared<TServerCallLog>();
  TKeptValues FKept;
  std::unique_ptr<TCdsDSSM> FModule;
  TDialogAnswerer Answers;
  std::vector<TDateTime> ClockSet;
  int Terminated = 0;

};

// The same suite with its server on a database of the test PostgreSQL
// cluster.
template <class TSuite>
class MainFormOnPostgres : public TSuite {
 public:
  static void SetUpTestSuite() { TSuite::StartServer(TSqlDialect::Kind::PostgreSQL); }
};
