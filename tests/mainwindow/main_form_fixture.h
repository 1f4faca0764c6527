// The main window's tests: the in-process server with test rules for the
// methods the main window and its small windows call, a temporary program
// folder, the shared dataset module, the message-box answerer, and every
// process-wide value the windows touch saved and restored.
#pragma once
#include <gtest/gtest.h>

#include <QStringList>
#include <map>
#include <memory>
#include <mutex>

#include "appserver/rule_registry.h"
#include "appserver/server_rule.h"
#include "foundation/app_info.h"
#include "foundation/module_registry.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "mainwindow/main_form.h"
#include "mainwindow/server_clock.h"
#include "mainwindow/start_up_values.h"
#include "platform/client_data_set.h"
#include "platform/ini_file.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/wexo_tcp_client.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/proxy_fixture.h"
#include "tests/support/table_fill.h"

// What the test rules answer and what they heard.
struct TMainScript {
  std::mutex Lock;
  QStringList Calls;
  TDateTime LastCheckOut = TDateTime(0.0);
  TDateTime LastSupplement = TDateTime(0.0);
  QString ServerTime;
  bool LockResult = true;
  std::vector<std::pair<QString, QString>> OpenDays, ClosedDays;  // start, end ("" none)
  std::vector<std::pair<QString, int>> UpdateRows;                 // program, F_IsUpdate

  void Reset() {
    std::lock_guard g(Lock);
    Calls.clear();
    LastCheckOut = LastSupplement = TDateTime(0.0);
    ServerTime.clear();
    LockResult = true;
    OpenDays.clear();
    ClosedDays.clear();
    UpdateRows.clear();
  }
  void Add(const QString& aCall) {
    std::lock_guard g(Lock);
    Calls << aCall;
  }
  QStringList Heard() {
    std::lock_guard g(Lock);
    return Calls;
  }
};
inline TMainScript& Script() {
  static TMainScript s;
  return s;
}

using S = const QString&;

class TMainTestRule : public TServerRule {
 public:
  using TServerRule::TServerRule;
  QString SynchDateTime() {
    Script().Add(QStringLiteral("SynchDateTime"));
    return Script().ServerTime;
  }
  TDateTime GetLastCheckOutDateTime(S aShopID) {
    Script().Add(QStringLiteral("GetLastCheckOutDateTime(%1)").arg(aShopID));
    return Script().LastCheckOut;
  }
  TDateTime GetLastSupplementDateTime(S aShopID) {
    Script().Add(QStringLiteral("GetLastSupplementDateTime(%1)").arg(aShopID));
    return Script().LastSupplement;
  }
  QString SetParameterIsUpdate(S aShopID, S aProjectName, bool aIsUpdate) {
    Script().Add(QStringLiteral("SetParameterIsUpdate(%1,%2,%3)").arg(aShopID, aProjectName).arg(aIsUpdate));
    return QStringLiteral("OK");
  }
  bool SetUpdateParameter(S aShopID) {
    Script().Add(QStringLiteral("SetUpdateParameter(%1)").arg(aShopID));
    std::lock_guard g(Script().Lock);
    Script().UpdateRows.push_back({QStringLiteral("Main_new"), 1});
    return true;
  }
  Variant GetParameterUpdateData(S aShopID) {
    Script().Add(QStringLiteral("GetParameterUpdateData(%1)").arg(aShopID));
    TClientDataSet ds;
    ds.FieldDefs().Add(QStringLiteral("F_AUTOID"), ftInteger);
    ds.FieldDefs().Add(QStringLiteral("F_LASTTIME"), ftDateTime);
    ds.FieldDefs().Add(QStringLiteral("F_PROJECTNAME"), ftString, 50);
    ds.FieldDefs().Add(QStringLiteral("F_SHOPID"), ftString, 50);
    ds.FieldDefs().Add(QStringLiteral("F_VALUE"), ftString, 50);
    ds.FieldDefs().Add(QStringLiteral("F_IsUpdate"), ftInteger);
    ds.CreateDataSet();
    std::lock_guard g(Script().Lock);
    int id = 0;
    for (const auto& [program, updated] : Script().UpdateRows)
      ds.AppendRecord({Variant(++id), Variant(TDateTime::EncodeDate(2026, 12, 16)), Variant(program), Variant(aShopID),
                       Variant(QStringLiteral("2")), Variant(updated)});
    return ds.Data();
  }
  static Variant Days(const std::vector<std::pair<QString, QString>>& aDays) {
    TClientDataSet ds;
    ds.FieldDefs().Add(QStringLiteral("F_DAYSTARTDATETIME"), ftDateTime);
    ds.FieldDefs().Add(QStringLiteral("F_DAYENDDATETIME"), ftDateTime);
    ds.CreateDataSet();
    for (const auto& [start, end] : aDays)
      ds.AppendRecord({Variant(TDateTime::StrToDateTime(start)),
                       end.isEmpty() ? Variant::Null() : Variant(TDateTime::StrToDateTime(end))});
    return ds.Data();
  }
  Variant GetWorkablenessDateTime(S) {
    std::lock_guard g(Script().Lock);
    return Days(Script().OpenDays);
  }
  Variant GetDayLockDateTime(S) {
    std::lock_guard g(Script().Lock);
    return Days(Script().ClosedDays);
  }
  bool LockData(S aShopID, S aStart, S aEnd, S aUser) {
    Script().Add(QStringLiteral("LockData(%1,%2,%3,%4)").arg(aShopID, aStart, aEnd, aUser));
    return Script().LockResult;
  }
  bool UnlockData(S aShopID, S aStart, S aEnd, S aUser) {
    Script().Add(QStringLiteral("UnlockData(%1,%2,%3,%4)").arg(aShopID, aStart, aEnd, aUser));
    return Script().LockResult;
  }
};

inline void RegisterMainTestRules(TRuleRegistry& r) {
  r.SetReplacing(true);
  r.Class<TMainTestRule>(QStringLiteral("TSystemRule")).Method(u"SynchDateTime", &TMainTestRule::SynchDateTime);
  r.Class<TMainTestRule>(QStringLiteral("TCheckOutRule"))
      .Method(u"GetLastCheckOutDateTime", &TMainTestRule::GetLastCheckOutDateTime);
  r.Class<TMainTestRule>(QStringLiteral("TSupplementRule"))
      .Method(u"GetLastSupplementDateTime", &TMainTestRule::GetLastSupplementDateTime);
  r.Class<TMainTestRule>(QStringLiteral("TAutoUpdateParametersRule"))
      .Method(u"SetParameterIsUpdate", &TMainTestRule::SetParameterIsUpdate)
      .Method(u"SetUpdateParameter", &TMainTestRule::SetUpdateParameter)
      .Method(u"GetParameterUpdateData", &TMainTestRule::GetParameterUpdateData);
  r.Class<TMainTestRule>(QStringLiteral("TDayLockRule"))
      .Method(u"GetWorkablenessDateTime", &TMainTestRule::GetWorkablenessDateTime)
      .Method(u"GetDayLockDateTime", &TMainTestRule::GetDayLockDateTime)
      .Method(u"LockData", &TMainTestRule::LockData)
      .Method(u"UnlockData", &TMainTestRule::UnlockData);
}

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
  static void SetUpTestSuite() { FServer = new TProxyFixture(RegisterMainTestRules); }
  static void TearDownTestSuite() {
    delete FServer;
    FServer = nullptr;
  }

  void SetUp() override {
    Script().Reset();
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

  inline static TProxyFixture* FServer = nullptr;
  TKeptValues FKept;
  std::unique_ptr<TCdsDSSM> FModule;
  TDialogAnswerer Answers;
  std::vector<TDateTime> ClockSet;
  int Terminated = 0;

};
