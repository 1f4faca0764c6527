#include "serverlink/wexo_service.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>
#include <QRegularExpression>
#include <QSysInfo>

#include "foundation/app_info.h"
#include "platform/gbk.h"
#include "platform/ini_file.h"
#include "serverlink/notice_bus.h"
#include "serverlink/speak_option.h"
#include "serverlink/wexo_tcp_client.h"
#include "serverlink/xml_payload.h"

TSpeakOption SpeakOption;

namespace {
const char* const ProjectTypeNames[ProjectTypeCount] = {"MainEXE",     "WEXOSMART",     "WexoService",
                                                        "RestService", "WexoCallSmart", "WexoHttpService"};
}  // namespace

QString ProjectTypeName(TProjectType value) {
  const int i = int(value);
  return i >= 0 && i < ProjectTypeCount ? QString::fromLatin1(ProjectTypeNames[i]) : QString();
}

// ---- Sending ----

void TWexoService::SendMsgToService(TWexoServiceMessage message) {
  TWexoTcpClient& client = EnsureGlobalTcpClient();
  message.IsNewInterface = true;
  client.SendStr(EncWexoServiceData(GetWexoServiceDataEx(message)));
}

void TWexoService::SendDirectToService(TWexoServiceCommand command, const QString& value) {
  TWexoServiceMessage message;
  message.Command = command;
  message.Value = value;
  message.IsNewInterface = false;
  const QString xml = EncWexoServiceData(GetWexoServiceData(message));
  EnsureGlobalTcpClient().SendStr(xml);
}

// ---- Received messages ----

void TWexoService::ProcessTTSData(const TTTSData& data) {
  if (CurrentProjectType != TProjectType::MainEXE && CurrentProjectType != TProjectType::RestService) return;
  QString text;
  if (data.ClockState == u"预约") {
    text = CompoundTTSString(QStringLiteral("[工号]号技师在[房间]有[钟型]"),
                             {QStringLiteral("[工号]"), QStringLiteral("[房间]"), QStringLiteral("[钟型]")},
                             {data.WorkerID, data.RoomShowID, data.ClockState});
  } else if (!data.GoodName.isEmpty()) {
    text = CompoundTTSString(SpeakOption.NormalGoods,
                             {QStringLiteral("[工号]"), QStringLiteral("[房间]"), QStringLiteral("[钟型]"),
                              QStringLiteral("[项目]")},
                             {data.WorkerID, data.RoomShowID, data.ClockState, data.GoodName});
  } else {
    text = CompoundTTSString(SpeakOption.DefineGoods,
                             {QStringLiteral("[工号]"), QStringLiteral("[房间]"), QStringLiteral("[钟型]")},
                             {data.WorkerID, data.RoomShowID, data.ClockState});
  }
  SendMsgToMonitor(Gbk::encode(text));
}

// A workstation takes no action on call-bell and room-device reminders.
void TWexoService::ProcessXunLingRemindData(const TXunLingRemindData&) {}
void TWexoService::ProcessSmartRemindData(const TSmartRemindData&) {}

void TWexoService::ProcessMainPromData(const TMainPromData& data) {
  if (CurrentProjectType != TProjectType::MainEXE) return;
  SendMsgToMainProm(data);
}

void TWexoService::SendMsgToMonitor(const QByteArray& msg) {
  if (msg.trimmed().isEmpty()) return;
  TNoticeBus& bus = TNoticeBus::Instance();
  if (SpeakOption.MonitorDefault) bus.SendToMonitorScreen(1, msg);
  if (SpeakOption.Monitor1) bus.SendToMonitorScreen(2, msg);
  if (SpeakOption.Monitor2) bus.SendToMonitorScreen(3, msg);
  bus.SendToSnapServer(msg);
}

void TWexoService::SendMsgToMainProm(const TMainPromData& data) {
  TNoticeBus::Instance().SendToCashForm(data);
}

QString TWexoService::CompoundTTSString(const QString& formatSource, const QStringList& fieldNames,
                                        const QStringList& values) {
  QString text = formatSource;
  for (qsizetype i = 0; i < fieldNames.size(); ++i) {
    if (fieldNames[i].isEmpty()) continue;
    text.replace(fieldNames[i], i < values.size() ? values[i] : QString(), Qt::CaseSensitive);
  }
  return text;
}

void TWexoService::ReadSpeakOption(TProjectType) {
  const TIniFile ini(TAppInfo().SystemFile());
  SpeakOption.MonitorDefault = ini.ReadBool(QStringLiteral("Speak"), QStringLiteral("MonitorDefault"), false);
  SpeakOption.Monitor1 = ini.ReadBool(QStringLiteral("Speak"), QStringLiteral("Monitor1"), false);
  SpeakOption.Monitor2 = ini.ReadBool(QStringLiteral("Speak"), QStringLiteral("Monitor2"), false);
}

// ---- Utilities ----

QStringList TWexoService::FindFiles(const QString& Path, const QString& FileExt) {
  QStringList files;
  if (Path.isEmpty() || !QFileInfo(Path).isDir()) return files;
  const bool all = FileExt == u".*";
  QDirIterator it(Path, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    const QString suffix = it.fileInfo().suffix();
    const QString ext = suffix.isEmpty() ? QString() : u'.' + suffix;
    if (all || ext.compare(FileExt, Qt::CaseInsensitive) == 0) files << file;
    QCoreApplication::processEvents();
  }
  return files;
}

QString TWexoService::RegIsMatch(const QString& aStr, const QString& aPattern) {
  const QRegularExpression re(aPattern);
  if (!re.isValid()) return QString();
  return re.match(aStr).captured(0);
}

QString TWexoService::GetLocalIP() {
  const QHostInfo info = QHostInfo::fromName(QHostInfo::localHostName());
  for (const QHostAddress& a : info.addresses())
    if (a.protocol() == QAbstractSocket::IPv4Protocol) return a.toString();
  return QString();
}

QString TWexoService::ComputerName() {
  return QSysInfo::machineHostName().section(u'.', 0, 0).left(15).toUpper();
}

bool IsInCommaList(const QString& list, const QString& item) {
  // An empty entry is no id: an empty item is in no list.
  return !item.isEmpty() && list.split(u',').contains(item);
}
