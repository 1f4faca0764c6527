/*
 * Takes the program from launch to the point where the main window can be created. Init runs the
 * steps in a fixed order: folders and logger, connection pool, callback channel, data modules,
 * shop check, clock, update check, login, shop rights and base data download. Later steps use
 * globals that earlier ones fill, such as GlobalConnectionPool, CdsDSSM and CurrentShopID, so the
 * order cannot be changed freely. A false result ends the start-up, and a started updater ends the
 * whole process. Pauses, process starts and the exit go through hooks that can be replaced.
 */
#include "mainwindow/welcome_form.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QProgressBar>
#include <QScreen>
#include <QThread>
#include <cstdlib>
#include <memory>

#include "devices/finger_print_form.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/module_registry.h"
#include "foundation/picture_resource.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/get_local_data_form.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/shared/system_parameter_loader.h"
#include "foundation/shared/wexo_background_worker.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_app_info.h"
#include "foundation/wexo_logger.h"
#include "foundation/wexo_system.h"
#include "mainwindow/client_callback_channel.h"
#include "mainwindow/server_clock.h"
#include "foundation/start_up_values.h"
#include "platform/client_data_set.h"
#include "platform/computer_identity.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "proxies/members/shop_group_rule_client.h"
#include "proxies/members/shop_rule_client.h"
#include "proxies/members/system_rule_client.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/ds_connection.h"
#include "serverlink/proxy_base.h"
#include "serverlink/shared/login_form.h"

TWelcomeForm* WelcomeForm = nullptr;

namespace {

const QString UpdaterName = QStringLiteral("WexoUpdate.exe");
const QString NewUpdaterName = QStringLiteral("WexoUpdate1.exe");

// Hooks filled into the registry win; otherwise the program's own set is built once and kept, so
// the reference stays valid.
const TWelcomeHooks& Outside() {
  if (const TWelcomeHooks* hooks = FindService<TWelcomeHooks>()) return *hooks;
  static const TWelcomeHooks own = ProgramWelcomeHooks();
  return own;
}

void Pause(int aMsecs) { Outside().Pause(aMsecs); }

QString VersionIniText(const QString& aKey) {
  const TAppInfo info;
  return TIniFile(info.FilePath(TSettingFile::Version)).ReadString(QStringLiteral("Ver"), aKey, QString());
}

QString FileVersion() {
  QString version;
  TWexoAppInfo().GetVersion(version);
  return version;
}

}  // namespace

TWelcomeHooks ProgramWelcomeHooks() {
  TWelcomeHooks hooks;
  hooks.Pause = [](int aMsecs) { QThread::msleep(static_cast<unsigned long>(aMsecs)); };
  hooks.StartProcess = [](const QString& aProgram, const QStringList& aArguments) {
    return QProcess::startDetached(aProgram, aArguments, QString());
  };
  hooks.ExitProgram = [](int aExitCode) {
    TWexoLogger::Shutdown();
    // _Exit runs no destructors and no exit handlers, so the log is closed by hand first.
    std::_Exit(aExitCode);
  };
  return hooks;
}

// ---- Version rules ---------------------------------------------------------------

bool UpdateCommandVersion(const QStringList& aArguments, const QString& aFileVersion, int aSubsidiaryVersion,
                          QString& oVersion) {
  oVersion.clear();
  if (aArguments.size() < 2 || aArguments.at(1).compare(u"update", Qt::CaseInsensitive) != 0) return false;
  const QString base = aArguments.size() == 3 ? aArguments.at(2) : aFileVersion;
  if (base.isEmpty()) return false;
  oVersion = base + u'.' + QString::number(aSubsidiaryVersion);
  return true;
}

QString NormalizeServerVersion(const QString& aServerVersion) {
  const QStringList parts = aServerVersion.split(u'.');
  if (parts.size() < 4) return QString();
  return parts.mid(0, 4).join(u'.');
}

// Compares the first four parts as text and for inequality only: an older server version counts as
// different too, and so do "1" and "01". A version with fewer than four parts on either side never
// starts an update.
bool IsVersionDifferent(const QString& aServerVersion, const QString& aFileVersion) {
  const QStringList server = aServerVersion.split(u'.');
  const QStringList file = aFileVersion.split(u'.');
  if (server.size() < 4 || file.size() < 4) return false;
  for (int i = 0; i < 4; ++i)
    if (server.at(i) != file.at(i)) return true;
  return false;
}

bool IsUpdateTypeClientOrMiddleware() {
  const QString type = TIniFile(WexoAppFile(QStringLiteral("WexoUpdate.Ini")))
                           .ReadString(QStringLiteral("Option"), QStringLiteral("UpdateType"), QString())
                           .toLower();
  return type == u"client" || type == u"middleware";
}

// Compares with the loaded SystemParameter, so LoadSystemParameter must have run. A missing entry
// reads as empty and counts as changed unless the parameter is empty as well.
bool IsSystemVersionChanged() {
  return VersionIniText(QStringLiteral("SystemSVersion")) != SystemParameter.sVersionFileName;
}

bool IsShopVersionChanged() {
  return VersionIniText(QStringLiteral("ShopSVersion")) != ShopParameter.sVersionFileName;
}

void KillProcessByExeName(const QString& aExeName) { KillProcessByName(aExeName); }

// Puts a freshly delivered updater in the place of the old one before it is needed; without a new
// file nothing is touched.
void CopyUpdater() {
  const QString updater = WexoAppFile(UpdaterName);
  const QString fresh = WexoAppFile(NewUpdaterName);
  if (!QFile::exists(fresh)) return;
  if (QFile::exists(updater)) {
    // A running updater would keep its file in use, so it is ended and given half a second to go.
    // The old file has to be removed because QFile::rename does not overwrite an existing target.
    KillProcessByExeName(UpdaterName);
    Pause(500);
    QFile::remove(updater);
  }
  QFile::rename(fresh, updater);
}

// The updater receives the server version and this program's file name. Kinds 1 and 2 add the
// system's or the shop's version file name and the kind itself, so kind 0 passes two arguments and
// the others four.
void RunUpdater(int aKind, const QString& aServerVersion) {
  const QString updater = WexoAppFile(UpdaterName);
  if (!QFile::exists(updater)) return;
  QStringList arguments{aServerVersion, QFileInfo(QCoreApplication::applicationFilePath()).fileName()};
  if (aKind == 1) arguments << SystemParameter.sVersionFileName << QStringLiteral("1");
  if (aKind == 2) arguments << ShopParameter.sVersionFileName << QStringLiteral("2");
  TWexoLogger::Info(QStringLiteral("启动升级程序: ") + arguments.join(u' '));
  const bool started = Outside().StartProcess(updater, arguments);
  if (!started) {
    // Ending now would leave neither the program nor the updater running.
    TWexoLogger::Error(QStringLiteral("升级程序未能启动: ") + updater);
    return;
  }
  // With the program's own hooks this does not return, so callers go on only when the updater is
  // missing or did not start.
  Outside().ExitProgram(0);
}

void CheckForUpdate(const QString& aServerVersion) {
  CopyUpdater();
  const QString fileVersion = FileVersion();
  const QString serverVersion = NormalizeServerVersion(aServerVersion);
  // A successful start ends the program here, so the checks below are reached only when the
  // versions agree or the updater did not run.
  if (IsVersionDifferent(serverVersion, fileVersion)) RunUpdater(0, serverVersion);
  if (IsUpdateTypeClientOrMiddleware()) {
    if (IsSystemVersionChanged()) RunUpdater(1, serverVersion);
    if (IsShopVersionChanged()) RunUpdater(2, serverVersion);
  }
}

// An empty list sets no limit. For shop 002 and the list "'001', '002'" the second item is trimmed
// to '002' in quotes, loses them and matches; items without quotes work too.
bool ShopAllowedByShopList(const QString& aShopID, const QString& aShopList) {
  if (aShopList.trimmed().isEmpty()) return true;
  for (QString item : aShopList.split(u',')) {
    item = item.trimmed();
    // The size test keeps a lone quote, which both starts and ends with one, from being cut.
    if (item.size() >= 2 && item.startsWith(u'\'') && item.endsWith(u'\''))
      item = item.mid(1, item.size() - 2);
    if (item == aShopID) return true;
  }
  return false;
}

// ---- TWelcomeForm ------------------------------------------------------------------

TWelcomeForm::TWelcomeForm(QWidget* aOwner) : TBaseForm(aOwner) {
  setObjectName(QStringLiteral("WelcomeForm"));
  setWindowTitle(QStringLiteral("欢迎界面"));
  setWindowFlag(Qt::FramelessWindowHint);
  setFixedSize(441, 330);
  setFont(QFont(QStringLiteral("宋体"), 9));

  imgMain = new QLabel(this);
  imgMain->setObjectName(QStringLiteral("imgMain"));
  imgMain->setGeometry(0, 0, 441, 330);
  imgMain->setScaledContents(true);
  QPixmap picture;
  TPictureResource().FillJpgRes(picture, QStringLiteral("About_JPG"));
  imgMain->setPixmap(picture);

  lblInfo = new QLabel(QStringLiteral("..."), this);
  lblInfo->setObjectName(QStringLiteral("lblInfo"));
  lblInfo->setAttribute(Qt::WA_TranslucentBackground);
  QFont infoFont = font();
  infoFont.setPixelSize(20);
  lblInfo->setFont(infoFont);
  lblInfo->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
  lblInfo->setGeometry(8, 330 - 17 - 24, 441 - 16, 24);

  pbMain = new QProgressBar(this);
  pbMain->setObjectName(QStringLiteral("pbMain"));
  pbMain->setGeometry(0, 330 - 17, 441, 17);
  pbMain->setRange(0, 100);
  pbMain->setValue(0);
  pbMain->setTextVisible(false);

  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  Arguments = QCoreApplication::arguments();
}

TWelcomeForm::~TWelcomeForm() {
  // The global is cleared only if it still names this window, so that destroying an older one does
  // not hide a newer one.
  if (WelcomeForm == this) WelcomeForm = nullptr;
}

void TWelcomeForm::ShowStep(const QString& aCaption) {
  lblInfo->setText(aCaption);
  if (OnStep) OnStep(aCaption);
  // Init runs before the message loop starts, so without this the new caption would not be
  // painted.
  QCoreApplication::processEvents();
}

void TWelcomeForm::Advance() {
  // Each call adds 10 and stops at the maximum. Init makes at most seven calls, so the bar reaches
  // 70 at the end.
  pbMain->setValue(std::min(pbMain->maximum(), pbMain->value() + 10));
  imgMain->repaint();
}

bool TWelcomeForm::OpenPool() {
  ShowStep(QStringLiteral("正在连接服务器,请稍候..."));
  TWexoAppInfo().SetDataBaseFileName(true);
  WexoPoolSize = 3;
  // Drops a pool left from an earlier attempt; deleting null does nothing.
  delete GlobalConnectionPool;
  GlobalConnectionPool = new TDSConnectionPool();
  GlobalConnectionPool->Init();
  if (!GlobalConnectionPool->ErrMessage().isEmpty()) {
    // Copied before the pool that holds it is deleted. The pointer is then nulled because the
    // clean-up tests it before logging out and deletes it again.
    const QString message = GlobalConnectionPool->ErrMessage();
    delete GlobalConnectionPool;
    GlobalConnectionPool = nullptr;
    AppInfo(message);
    return false;
  }
  return true;
}

// Finds out which shop this computer belongs to and checks that the server's shop list contains
// it. CurrentShopID and CurrentShopName are set only on a match, while WorkstationShopID and
// ComputerShopID keep the number even when the check fails. Errors are shown to the operator and
// answered with false.
bool TWelcomeForm::CheckShop() {
  ShowStep(QStringLiteral("正在校验连锁店信息,请稍候..."));
  try {
    IsChainShop = true;
    QString shopID;
    {
      TSystemRuleClient client;
      const QString identity = ComputerIdentity();
      shopID = client.GetShopIDFromComputerList(identity);
      ComputerPopedom = client.GetOperationsValueFromComputerList(identity);
    }
    // The server's entry for this computer comes first; the locally configured shop number counts
    // only when there is none.
    if (shopID.isEmpty()) shopID = TWexoAppInfo().ShopID();
    WorkstationShopID = shopID;
    ComputerShopID = shopID;
    {
      TShopRuleClient client;
      TClientDataSet* shops = CdsDSSM->cdsShop();
      shops->Close();
      shops->SetData(client.GetAll(true));
      shops->Open();
      if (!shopID.isEmpty() && shops->Locate(QStringLiteral("F_ID"), Variant(shopID))) {
        CurrentShopID = shopID;
        CurrentShopName = shops->FieldByName(QStringLiteral("F_NAME"))->AsString();
        ShowStep(QStringLiteral("店号检查成功"));
        return true;
      }
    }
    AppInfo(QStringLiteral("您的连锁店信息设置错误，请联系系统管理员！ 店号检测失败!"));
  } catch (const std::exception& e) {
    TWexoLogger::LogException(e);
    AppInfo(QString::fromUtf8(e.what()));
  }
  return false;
}

void TWelcomeForm::CheckUpdate() {
  // An installation without the updater could not act on a difference, so the server is not asked.
  if (!QFile::exists(WexoAppFile(UpdaterName))) return;
  try {
    // The check compares the shop's version file too.
    LoadShopParameter(CurrentShopID);
    QString serverVersion;
    {
      TSystemRuleClient client;
      serverVersion = client.GetServeVersion();
    }
    CheckForUpdate(serverVersion);
  } catch (const std::exception& e) {
    // A failed check does not stop the start-up: the operator is told and Init goes on with the
    // present version.
    TWexoLogger::LogException(e);
    AppInfo(QStringLiteral("检查更新失败, 请检查与服务器的连接, 点击[确定]后将跳过更新检查继续运行"));
  }
}

bool TWelcomeForm::Login() {
  std::unique_ptr<TLoginForm> form = std::make_unique<TLoginForm>(nullptr);
  // The global points at the dialog only while it exists and is nulled once the dialog is
  // destroyed.
  LoginForm = form.get();
  // The welcome window stays hidden after the login too; Init shows it again for the download.
  hide();
  const bool accepted = form->exec() == QDialog::Accepted;
  form.reset();
  LoginForm = nullptr;
  return accepted;
}

bool TWelcomeForm::Init() {
  CallbackChannelName = QStringLiteral("LZDLAChannel");
  TWexoLogger::InitSynLog();

  const TAppInfo appInfo;
  const int subsidiaryVersion = appInfo.SubsidiaryVersion();
  CurrentWorkstationName = appInfo.WorkstationName();
  // A configured workstation name takes precedence over the computer's own.
  if (CurrentWorkstationName.isEmpty()) CurrentWorkstationName = GetComputerNameStr();
  MergeSettingsFolderSpellings();
  for (const char* folder : {"GridIni", "BackgroundGridini", "LocalData"})
    QDir().mkpath(WexoAppFile(QString::fromLatin1(folder)));

  Advance();
  TWexoSystem::CheckDateFormat();

  if (!OpenPool()) return false;
  GlobalConnectionPool->KeepDsAliveThread();
  // Lets the window paint before the pause, which with the program's own hooks blocks this thread
  // for two seconds.
  QCoreApplication::processEvents();
  Pause(2000);

  // Callbacks reach this workstation once the channel is registered.
  if (TClientCallBackChannel* channel = TClientCallBackChannel::Current()) {
    // A channel that cannot be registered is logged and the start-up goes on without it.
    try {
      channel->InitChannelInfo(CurrentConnInfo.ChannelName, CurrentConnInfo.DSHostname,
                               CurrentConnInfo.DSPort, CurrentConnInfo.DSUserName,
                               CurrentConnInfo.DSPassword);
      channel->RegeditCallBackChannel();
    } catch (const std::exception& e) {
      TWexoLogger::LogException(e);
    }
  }

  // Replaces modules left from an earlier run. They must exist before CheckShop, which loads the
  // shop list into CdsDSSM.
  delete CdsDSSM;
  delete BaseDSSM;
  BaseDSSM = new TBaseDSSM();
  CdsDSSM = new TCdsDSSM();

  if (!CheckShop()) return false;

  ShowStep(QStringLiteral("正在同步服务器时间,请稍候..."));
  {
    // The calls made directly in this block are not caught here: an exception leaves Init and ends
    // the program through the handler in RunWexoProgram.
    TSystemRuleClient client;
    SyncLocalClock(client.SynchDateTime());

    QString version;
    // Only a launch with the update command sends a version, and it does so before CheckUpdate
    // asks the server for its own.
    if (UpdateCommandVersion(Arguments, FileVersion(), subsidiaryVersion, version))
      client.UpdateVersion(version);

    ShowStep(QStringLiteral("正在检查软件更新,请稍候..."));
    Advance();
    // Must precede CheckUpdate, which compares the version file name loaded here.
    LoadSystemParameter();
    CheckUpdate();

    CurrentMonth = client.GetCurMonthByShopId(CurrentShopID);
  }

  ShowStep(QStringLiteral("正在创建登录窗体,请稍候..."));
  Advance();
  // A negative device number skips the fingerprint load and its progress step.
  if (TAppInfo::GetUseFingerDev() >= 0) {
    ShowStep(QStringLiteral("正在加载指纹数据,请稍候..."));
    TFingerPrinTForm::LoadFingerPrintsData();
    Advance();
  }

  if (!Login()) return false;

  ShowStep(QStringLiteral("正在加载店组数据,请稍候..."));
  {
    TShopGroupRuleClient client;
    // The shop test below reads DefaultShopList, so the call has to come first.
    client.GetShopList(UserShopID, DefaultShopList);
  }

  // The login has already succeeded here; on a refusal the program's clean-up ends the operator's
  // session.
  if (!ShopAllowedByShopList(CurrentShopID, DefaultShopList)) {
    AppInfo(QStringLiteral("您不能在本店登陆！"));
    return false;
  }

  if (IsChainShop) {
    // Login hid the window, so it is brought back to show the progress of the download.
    show();
    ShowStep(QStringLiteral("正在下载数据,请稍候..."));
    Advance();
    RunBaseDataDownload(true);
  }

  CurrentProjectCaption = SystemParameter.ProjectCaption;

  ShowStep(QStringLiteral("检查报表升级..."));
  Advance();
  TWexoBackgroundWorker::Schedule(1006);

  ShowStep(QStringLiteral("正在创建主窗体,请稍候..."));
  Advance();
  return true;
}
