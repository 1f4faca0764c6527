#include "devices/ip_camera.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QUrl>
#include <QUuid>

#include "foundation/app_path.h"
#include "platform/http_get.h"
#include "platform/ini_file.h"

namespace {

TIPCameraLibrarySource& CameraSource() {
  static TIPCameraLibrarySource source;
  return source;
}

QString CameraIni() { return WexoAppPath() + QStringLiteral("IPCamera.ini"); }

const QString CameraEntries[] = {
    QStringLiteral("IPCamera_Begin"),           QStringLiteral("IPCamera_End"),
    QStringLiteral("IPCamera_EndNew"),          QStringLiteral("IPCamera_TakeOne"),
    QStringLiteral("IPCamera_SetKeyID"),        QStringLiteral("IPCamera_Sync"),
    QStringLiteral("IPCamera_State"),           QStringLiteral("IPCamera_SyncTime"),
    QStringLiteral("IPCamera_GetTime"),         QStringLiteral("IPCamera_SetPreSet"),
    QStringLiteral("IPCamera_GotoPreSet"),      QStringLiteral("IPCamera_ReGet_DeviceType"),
    QStringLiteral("IPCamera_Offline_LogOut"),  QStringLiteral("IPCamera_RealPlay"),
    QStringLiteral("IPCamera_StopRealPlay"),    QStringLiteral("IPCamera_MoveAfterLogin"),
    QStringLiteral("IPCamera_Move"),            QStringLiteral("IPCamera_Capture_AfterLogin"),
    QStringLiteral("IPCamera_Capture_Test"),
};

// The camera's address and port as the library reads them.
bool CameraAnswers() {
  const TIniFile ini(CameraIni());
  return ProbeTcpPort(ini.ReadString(QStringLiteral("Device"), QStringLiteral("IPAddress"), QStringLiteral("192.168.1.199")),
                      ini.ReadInteger(QStringLiteral("Device"), QStringLiteral("Port"), 80));
}

// A picture of the shop's counter as the camera would see it: the time and
// the label over a plain scene.
QByteArray TestPicture(const QString& aLabel) {
  QImage image(640, 360, QImage::Format_RGB32);
  QPainter p(&image);
  QLinearGradient sky(0, 0, 0, 360);
  sky.setColorAt(0, QColor(0x3a, 0x4a, 0x5c));
  sky.setColorAt(1, QColor(0x8c, 0x7a, 0x60));
  p.fillRect(image.rect(), sky);
  p.fillRect(QRect(60, 220, 520, 90), QColor(0x5a, 0x3c, 0x28));
  p.setPen(Qt::white);
  QFont font = p.font();
  font.setPixelSize(22);
  p.setFont(font);
  p.drawText(QRect(16, 12, 608, 30), Qt::AlignLeft, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  p.drawText(QRect(16, 44, 608, 30), Qt::AlignLeft, aLabel);
  p.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 86);
  return bytes;
}

// A file name part: characters a name cannot hold become "_".
QString NamePart(QString aText) {
  for (QChar& c : aText)
    if (QStringLiteral("\\/:*?\"<>|").contains(c) || c.unicode() < 32) c = u'_';
  return aText;
}

}  // namespace

QStringList MakerCameraFiles() {
  return {QStringLiteral("avcodec-54.dll"),
          QStringLiteral("avutil-51.dll"),
          QStringLiteral("HIPlayer.dll"),
          QStringLiteral("HISDK.dll"),
          QStringLiteral("WexoIPCamera.dll"),
          QStringLiteral("NetLib.dll"),
          QStringLiteral("SearchLib.dll"),
          QStringLiteral("IPCamera.ini"),
          QStringLiteral("HCNetSDKCom\\HCAlarm.dll"),
          QStringLiteral("HCNetSDKCom\\HCCoreDevCfg.dll"),
          QStringLiteral("HCNetSDKCom\\HCDisplay.dll"),
          QStringLiteral("HCNetSDKCom\\HCGeneralCfgMgr.dll"),
          QStringLiteral("HCNetSDKCom\\HCIndustry.dll"),
          QStringLiteral("HCNetSDKCom\\HCPlayBack.dll"),
          QStringLiteral("HCNetSDKCom\\HCPreview.dll"),
          QStringLiteral("HCNetSDKCom\\HCVoiceTalk.dll"),
          QStringLiteral("HCNetSDKCom\\libiconv2.dll"),
          QStringLiteral("SuperRender.dll"),
          QStringLiteral("AudioRender.dll"),
          QStringLiteral("d3dx9_43.dll"),
          QStringLiteral("HCCore.dll"),
          QStringLiteral("HCNetSDK.dll"),
          QStringLiteral("PlayCtrl.dll")};
}

bool TSimulatedIPCamera::Has(const QString& aEntry) const {
  return std::find(std::begin(CameraEntries), std::end(CameraEntries), aEntry) != std::end(CameraEntries);
}

// Its one companion file is the settings it shares with the program.
QStringList TSimulatedIPCamera::CompanionFiles() const { return {QStringLiteral("IPCamera.ini")}; }

void TSimulatedIPCamera::Record(const QString& aCall) {
  std::unique_lock<std::mutex> lock(FLock);
  FHeldChanged.wait(lock, [this] { return !FHeld; });
  FCalls << aCall;
}

void TSimulatedIPCamera::Hold() {
  std::lock_guard<std::mutex> lock(FLock);
  FHeld = true;
}

void TSimulatedIPCamera::Release() {
  std::lock_guard<std::mutex> lock(FLock);
  FHeld = false;
  FHeldChanged.notify_all();
}

QStringList TSimulatedIPCamera::Calls() const {
  std::lock_guard<std::mutex> lock(FLock);
  return FCalls;
}

int TSimulatedIPCamera::Uploaded() const {
  std::lock_guard<std::mutex> lock(FLock);
  return FUploaded;
}

QStringList TSimulatedIPCamera::UploadErrors() const {
  std::lock_guard<std::mutex> lock(FLock);
  return FUploadErrors;
}

void TSimulatedIPCamera::Reset() {
  std::lock_guard<std::mutex> lock(FLock);
  FHeld = false;
  FHeldChanged.notify_all();
  FLoggedIn = false;
  FCalls.clear();
  FKeyID.clear();
  FAction.clear();
  FUserID.clear();
  FShopID.clear();
  FPending.clear();
  FUploaded = 0;
  FUploadErrors.clear();
}

int TSimulatedIPCamera::Begin() {
  const bool answers = CameraAnswers();
  std::lock_guard<std::mutex> lock(FLock);
  FCalls << QStringLiteral("Begin");
  FLoggedIn = answers;
  return answers ? 1 : 0;
}

int TSimulatedIPCamera::State() { return CameraAnswers() ? 1 : 0; }

int TSimulatedIPCamera::End(int aValue) {
  Record(QStringLiteral("End(%1)").arg(aValue));
  return 0;
}

QString TSimulatedIPCamera::Picture(const QString& aLabel) {
  const TIniFile ini(CameraIni());
  const QString folder = ini.ReadString(QStringLiteral("Device"), QStringLiteral("JPGDir"), WexoAppPath() + QStringLiteral("Capture"));
  QDir().mkpath(folder);
  const QString file = QDir(folder).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".jpg"));
  QFile out(file);
  if (!out.open(QIODevice::WriteOnly) || out.write(TestPicture(aLabel)) < 0) return QString();
  return file;
}

int TSimulatedIPCamera::TakeOne() {
  Record(QStringLiteral("TakeOne"));
  {
    std::lock_guard<std::mutex> lock(FLock);
    if (!FLoggedIn) return -1;
  }
  const QString file = Picture(QStringLiteral("IPCamera"));
  std::lock_guard<std::mutex> lock(FLock);
  if (!file.isEmpty()) FPending << file;
  return file.isEmpty() ? -1 : 0;
}

int TSimulatedIPCamera::SetKeyID(const QString& aKeyID, const QString& aAction, const QString& aUserID,
                                 const QString& aShopID) {
  Record(QStringLiteral("SetKeyID(%1,%2,%3,%4)").arg(aKeyID, aAction, aUserID, aShopID));
  std::lock_guard<std::mutex> lock(FLock);
  const auto keep = [](QString& aValue, const QString& aNew) {
    if (aNew != u"-1") aValue = aNew;
  };
  keep(FKeyID, aKeyID);
  keep(FAction, aAction);
  keep(FUserID, aUserID);
  keep(FShopID, aShopID);
  return 0;
}

// Saved: the record's pictures get their names and go to the picture
// server; otherwise they are dropped.
int TSimulatedIPCamera::EndNew(int aFlag) {
  Record(QStringLiteral("EndNew(%1)").arg(aFlag));
  QStringList pending;
  QString key, action, user, shop;
  {
    std::lock_guard<std::mutex> lock(FLock);
    pending.swap(FPending);
    key = FKeyID;
    action = FAction;
    user = FUserID;
    shop = FShopID;
  }
  if (aFlag != 1) {
    for (const QString& file : pending) QFile::remove(file);
    return 0;
  }
  const TIniFile ini(CameraIni());
  const QString device = QStringLiteral("Device"), server = QStringLiteral("Server");
  const QString format = ini.ReadString(device, QStringLiteral("FileNameFormat"), QStringLiteral("%ACTION%-%DATETIME%"));
  const QString stamp = QDateTime::currentDateTime().toString(
      ini.ReadString(device, QStringLiteral("DateTimeFormat"), QStringLiteral("yyyyMMddHHmmss")));
  const QString address = QStringLiteral("http://%1:%2/upload")
                              .arg(ini.ReadString(server, QStringLiteral("Address"), QStringLiteral("127.0.0.1")),
                                   ini.ReadString(server, QStringLiteral("Port1"), QStringLiteral("9983")));
  int n = 0;
  for (const QString& file : pending) {
    QString name = NamePart(QString(format).replace(QStringLiteral("%ACTION%"), action).replace(QStringLiteral("%DATETIME%"), stamp));
    if (++n > 1) name += QStringLiteral("-%1").arg(n);
    name += QStringLiteral(".jpg");
    const QString named = QFileInfo(file).dir().filePath(name);
    QFile::remove(named);
    const QString kept = QFile::rename(file, named) ? named : file;
    QFile in(kept);
    QByteArray body;
    if (in.open(QIODevice::ReadOnly)) body = in.readAll();
    const auto q = [](const QString& aText) { return QString::fromLatin1(QUrl::toPercentEncoding(aText)); };
    const QString url = address + QStringLiteral("?key=%1&action=%2&user=%3&shop=%4&name=%5")
                                      .arg(q(key), q(action), q(user), q(shop), q(QFileInfo(kept).fileName()));
    QByteArray answer;
    const bool posted = !body.isEmpty() && HttpPost(url, body, "image/jpeg", &answer, 3, 10);
    std::lock_guard<std::mutex> lock(FLock);
    if (posted) ++FUploaded;
    else FUploadErrors << kept;
  }
  return 0;
}

int TSimulatedIPCamera::Sync() {
  std::lock_guard<std::mutex> lock(FLock);
  FCalls << QStringLiteral("Sync");
  return 0;
}

int TSimulatedIPCamera::SyncTime() { return 0; }
int TSimulatedIPCamera::GotoPreSet(int) { return 0; }

int TSimulatedIPCamera::SetPreSet(int aPreset) {
  std::lock_guard<std::mutex> lock(FLock);
  FCalls << QStringLiteral("SetPreSet(%1)").arg(aPreset);
  return FLoggedIn ? 0 : -1;
}

int TSimulatedIPCamera::OfflineLogOut() {
  std::lock_guard<std::mutex> lock(FLock);
  FCalls << QStringLiteral("Offline_LogOut");
  FLoggedIn = false;
  return 0;
}

int TSimulatedIPCamera::RealPlay(quintptr) {
  const bool answers = CameraAnswers();
  std::lock_guard<std::mutex> lock(FLock);
  FCalls << QStringLiteral("RealPlay");
  return answers ? 0 : -1;
}

int TSimulatedIPCamera::StopRealPlay() {
  std::lock_guard<std::mutex> lock(FLock);
  FCalls << QStringLiteral("StopRealPlay");
  return 0;
}

int TSimulatedIPCamera::MoveAfterLogin(int aDirection) {
  std::lock_guard<std::mutex> lock(FLock);
  FCalls << QStringLiteral("MoveAfterLogin(%1)").arg(aDirection);
  return 0;
}

int TSimulatedIPCamera::Move(int aDirection) {
  std::lock_guard<std::mutex> lock(FLock);
  FCalls << QStringLiteral("Move(%1)").arg(aDirection);
  return 0;
}

QString TSimulatedIPCamera::CaptureAfterLogin(const QString& aLabel) {
  {
    std::lock_guard<std::mutex> lock(FLock);
    FCalls << QStringLiteral("Capture_AfterLogin(%1)").arg(aLabel);
  }
  return Picture(aLabel);
}

QString TSimulatedIPCamera::CaptureTest(const QString& aLabel) {
  {
    std::lock_guard<std::mutex> lock(FLock);
    FCalls << QStringLiteral("Capture_Test(%1)").arg(aLabel);
  }
  return CameraAnswers() ? Picture(aLabel) : QString();
}

TSimulatedIPCamera* SimulatedIPCamera() {
  static TSimulatedIPCamera camera;
  return &camera;
}

TIPCameraLibrarySource SetIPCameraLibrarySource(TIPCameraLibrarySource aSource) {
  TIPCameraLibrarySource old = std::move(CameraSource());
  CameraSource() = std::move(aSource);
  return old;
}

std::shared_ptr<TIPCameraLibrary> LoadIPCameraLibrary() {
  if (CameraSource()) return CameraSource()();
  const TIniFile ini(WexoAppPath() + QStringLiteral("System.ini"));
  if (!ini.ReadBool(QStringLiteral("IPCamera"), QStringLiteral("Simulated"), false)) return nullptr;
  // The simulated camera lives as long as the process.
  return std::shared_ptr<TIPCameraLibrary>(SimulatedIPCamera(), [](TIPCameraLibrary*) {});
}

bool ProbeTcpPort(const QString& aAddress, int aPort) {
  sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_port = htons(quint16(aPort));
  if (aPort <= 0 || aPort > 65535 || inet_pton(AF_INET, aAddress.trimmed().toLatin1().constData(), &target.sin_addr) != 1)
    return false;
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return false;
  bool ok = false;
  timeval timeout{1, 0};
  const int flags = fcntl(s, F_GETFL, 0);
  if (setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout) == 0 &&
      setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout) == 0 && flags >= 0 &&
      fcntl(s, F_SETFL, flags | O_NONBLOCK) == 0) {
    const int r = ::connect(s, reinterpret_cast<const sockaddr*>(&target), sizeof target);
    if (r == 0 || errno == EINPROGRESS) {
      pollfd waiting{s, POLLOUT, 0};
      int error = 0;
      socklen_t length = sizeof error;
      if (::poll(&waiting, 1, 1000) == 1 && (waiting.revents & POLLOUT) &&
          getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0) {
        const char byte = 0x02;
        ok = ::send(s, &byte, 1, MSG_NOSIGNAL) == 1;
      }
    }
  }
  ::close(s);
  return ok;
}

QString TQlswPushSettings::FileName() { return WexoAppPath() + QStringLiteral("QLSWMsg.ini"); }

QString TQlswPushSettings::Text(const QString& aSection, const QString& aKey, const QString& aDefault) {
  return TIniFile(FileName()).ReadString(aSection, aKey, aDefault);
}

void TQlswPushSettings::SetText(const QString& aSection, const QString& aKey, const QString& aValue) {
  TIniFile(FileName()).WriteString(aSection, aKey, aValue);
}

namespace {
const QString QlswPush = QStringLiteral("QLSWPushMsg");
}

bool TQlswPushSettings::IsQlswSend() { return TIniFile(FileName()).ReadBool(QlswPush, QStringLiteral("IsQlswSend"), false); }
int TQlswPushSettings::QlswOffLineSendMsg() {
  return TIniFile(FileName()).ReadInteger(QlswPush, QStringLiteral("QlswOffLineSendMsg"), 20);
}
QString TQlswPushSettings::QlswWorkerIDs() { return Text(QlswPush, QStringLiteral("QlswWorkerIDs")); }
bool TQlswPushSettings::QlswMsgSendedToday() {
  return TIniFile(FileName()).ReadBool(QlswPush, QStringLiteral("QlswMsgSendedToday"), false);
}
QString TQlswPushSettings::QlswMsgSendLastTime() { return Text(QlswPush, QStringLiteral("QlswMsgSendLastTime")); }
void TQlswPushSettings::SetIsQlswSend(bool aValue) { TIniFile(FileName()).WriteBool(QlswPush, QStringLiteral("IsQlswSend"), aValue); }
void TQlswPushSettings::SetQlswOffLineSendMsg(int aValue) {
  TIniFile(FileName()).WriteInteger(QlswPush, QStringLiteral("QlswOffLineSendMsg"), aValue);
}
void TQlswPushSettings::SetQlswWorkerIDs(const QString& aValue) { SetText(QlswPush, QStringLiteral("QlswWorkerIDs"), aValue); }
void TQlswPushSettings::SetQlswMsgSendedToday(bool aValue) {
  TIniFile(FileName()).WriteBool(QlswPush, QStringLiteral("QlswMsgSendedToday"), aValue);
}
void TQlswPushSettings::SetQlswMsgSendLastTime(const QString& aValue) {
  SetText(QlswPush, QStringLiteral("QlswMsgSendLastTime"), aValue);
}
