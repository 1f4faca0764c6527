// The main window's own commands: those that do more than open one window
// of a module (the modules' commands come from the registry).
#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLibrary>
#include <QProcess>
#include <QUrl>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/base_form.h"
#include "foundation/module_registry.h"
#include "foundation/shared/common_routines.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_logger.h"
#include "mainwindow/main_form.h"
#include "foundation/start_up_values.h"
#include "serverlink/tcp_client_form.h"
#include "serverlink/wexo_service.h"
#include "serverlink/wexo_service_types.h"

std::function<bool(const QString&, const QStringList&)>& TMainForm::StartProgram() {
  static std::function<bool(const QString&, const QStringList&)> start = [](const QString& aFile,
                                                                             const QStringList& aArguments) {
    return QProcess::startDetached(aFile, aArguments, QFileInfo(aFile).absolutePath());
  };
  return start;
}

std::function<bool(const QString&)>& TMainForm::OpenLocalPath() {
  static std::function<bool(const QString&)> open = [](const QString& aPath) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(aPath));
  };
  return open;
}

QString TMainForm::RemoteServiceLibraryName() { return QStringLiteral("libWexoRemoteService.so"); }

const char* TMainForm::RemoteServiceStartFunction() { return "StartRemoteService"; }

void TMainForm::AddOwnCommands() {
  const auto own = [this](std::initializer_list<const char*> aNames, int aRight, std::function<void()> aRun) {
    TMenuCommand command;
    command.Right = aRight;
    command.Open = [aRun](QWidget*) { aRun(); };
    for (const char* name : aNames) FOwnCommands[QString::fromLatin1(name)] = command;
  };
  const auto nothing = [] {};
  own({"mmiQuit"}, 0, [this] { mmiQuitClick(); });
  own({"mmiReconnect"}, 0, [this] { ReconnectDatabase(); });
  own({"mmiDayLock"}, 0, [this] { mmiDayLockClick(); });
  own({"mmiAwokeInfo"}, 0, [this] { mmiAwokeInfoClick(); });
  own({"mmiGetLocalData"}, 0, [this] { mmiGetLocalDataClick(); });
  own({"mmiUpdateSmartData"}, 0, [] { TWexoService::SendUpdateSmartData(QString()); });
  own({"mmiOpenDoor"}, 0, [this] { OpenCashDrawer(); });
  own({"mmiRemoteService", "btnRemoteService"}, 0, [this] { StartRemoteService(); });
  own({"mmiTopic"}, 0, [this] { ShowHelpTopic(); });
  own({"NViewException"}, 0, [this] { ShowLogFile(); });
  own({"NExceptionLogViewer"}, 0, [this] { StartLogViewer(); });
  // Commands that test a right and open nothing.
  own({"mmiPromoteSet"}, 11, nothing);
  own({"mmiDestineState", "mmiDestineAwoke"}, 1, nothing);
  // Commands whose window a module opens once the window's own condition holds.
  own({"pmmiImprest"}, 0, [this] {
    if (ShopParameter.IsUseImprest) ModuleRegistry().RunCommand({QStringLiteral("pmmiImprest")}, this, oNoPopedomMsg);
  });
  own({"mmiCompelVerificationClinetCanMoneySet"}, 269, [this] {
    if (!ShopParameter.IsCompelVerificationClinetCanMoney) {
      AppMessageBox(QStringLiteral(u"未启用强制校验会员余额功能!"), AppCaption, MB::ICONINFORMATION);
      return;
    }
    ModuleRegistry().RunCommand({QStringLiteral("mmiCompelVerificationClinetCanMoneySet")}, this, oNoPopedomMsg);
  });
  own({"NFingerPrint"}, 277, [this] {
    // The device setting picks the window: 1 the ZK reader's, 0 the plain one.
    const int device = TAppInfo::GetUseFingerDev();
    if (device == 1)
      ModuleRegistry().RunCommand({QStringLiteral("NFingerPrintZK")}, this, oNoPopedomMsg);
    else if (device == 0)
      ModuleRegistry().RunCommand({QStringLiteral("NFingerPrint")}, this, oNoPopedomMsg);
  });
  // The companion link's window, one instance beside the main window.
  own({"actTcpClienTForm1"}, 20, [this] {
    if (!FTcpClientForm) {
      FTcpClientForm = new TTcpClientForm(this);
      FTcpClientForm->setWindowFlag(Qt::Window);
    }
    FTcpClientForm->show();
    FTcpClientForm->raise();
  });
}

void TMainForm::OpenCheckout() { RunCommand({QStringLiteral("actOpenCheckout")}); }

void TMainForm::mmiAwokeInfoClick() {
  RefreshReminderLabels();
  ShowAffiche();
  ModuleRegistry().RunJobs(TMainFormPoint::RefreshNoticeTicker, this);
}

void TMainForm::mmiGetLocalDataClick() {
  if (!IsChainShop) return;
  DownloadBaseData(true);
  TWexoService::ReadSpeakOption(TProjectType::MainEXE);
  CopyServiceSettings();
  // The download window closes by itself when it is done: say so.
  AppMessageBox(QStringLiteral(u"下载信息到本地完成!"), AppCaption, MB::ICONINFORMATION);
}

void TMainForm::OpenCashDrawer() {
  // Only the plain file of the program folder, started without a shell.
  const QString file = ProgramFolderFile(QStringLiteral("OpenDoor.exe"));
  if (!file.isEmpty()) StartProgram()(file, {});
}

void TMainForm::StartRemoteService() {
  const QString file = ProgramFolderFile(RemoteServiceLibraryName());
  if (file.isEmpty()) return;
  QLibrary library(file);  // the full path: no library search
  if (!library.load()) return;
  using TStart = void (*)();
  if (auto start = reinterpret_cast<TStart>(library.resolve(RemoteServiceStartFunction()))) start();
  library.unload();
}

void TMainForm::ShowHelpTopic() {
  // The shop's own help.chm when it has one, else the help shipped with the
  // program.
  QString file = ProgramFolderFile(QStringLiteral("help.chm"));
  if (file.isEmpty()) file = ProgramFolderFile(QStringLiteral("help.html"));
  if (file.isEmpty()) {
    AppMessageBox(QStringLiteral(u"找不到帮助文件，请检查！"), AppCaption, MB::ICONINFORMATION);
    return;
  }
  OpenLocalPath()(file);
}

void TMainForm::ShowLogFile() {
  // The file manager shows the log's folder.
  const QString log = GetLogFileName();
  if (!log.isEmpty()) OpenLocalPath()(QFileInfo(log).absolutePath());
}

void TMainForm::StartLogViewer() {
  const QString file = ProgramFolderFile(QStringLiteral(u"日志查看器.exe"));
  if (!file.isEmpty()) {
    StartProgram()(file, {});
    return;
  }
  ModuleRegistry().RunCommand({QStringLiteral("NExceptionLogViewer")}, this, oNoPopedomMsg);
}
