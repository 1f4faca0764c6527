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

TProjectType CurrentProjectType = TProjectType::MainEXE;
TSpeakOption SpeakOption;

namespace {
const char* const ProjectTypeNames[ProjectTypeCount] = {"MainEXE",     "WEXOSMART",     "WexoService",
                                                        "RestService", "WexoCallSmart", "WexoHttpService"};

QString Num(int value) { return QString::number(value); }

// The original's StrToBool: a number (non-zero is true) or True/False in
// any case.
bool StrToBool(const QString& text) {
  const QString t = text.trimmed();
  bool ok = false;
  const double d = t.toDouble(&ok);
  if (ok) return d != 0;
  if (t.compare(u"True", Qt::CaseInsensitive) == 0) return true;
  if (t.compare(u"False", Qt::CaseInsensitive) == 0) return false;
  throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(text).toStdString());
}

// Registry form only: braces around 8-4-4-4-12 hexadecimal digits.
QUuid GuidFromText(const QString& text) {
  if (text.size() != 38 || text.front() != u'{' || text.back() != u'}') return QUuid();
  return QUuid::fromString(text);
}
}  // namespace

QString ProjectTypeName(TProjectType value) {
  const int i = int(value);
  return i >= 0 && i < ProjectTypeCount ? QString::fromLatin1(ProjectTypeNames[i]) : QString();
}

// ---- Envelope ----

QString TWexoService::EncWexoServiceData(const TWexoServiceData& data) {
  const QString guid = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
  return XmlPayload::Write(
      QStringLiteral("WexoServiceData"),
      {{QStringLiteral("Command"), Num(int(data.Command))},
       {QStringLiteral("Content"), StrToBase64(data.Content)},
       {QStringLiteral("Source"), Num(int(data.Source))},
       {QStringLiteral("Guid"), guid},
       {QStringLiteral("Computer"), data.Computer},
       {QStringLiteral("Printer"), data.Printer},
       {QStringLiteral("SoundDevice"), data.SoundDevice},
       {QStringLiteral("PlaySyc"), Num(data.PlaySyc)},
       {QStringLiteral("PlayType"), Num(data.PlayType)},
       {QStringLiteral("IsNewInterface"), data.IsNewInterface ? QStringLiteral("-1") : QStringLiteral("0")}});
}

TWexoServiceData TWexoService::DecWexoServiceData(const QString& xml) {
  TWexoServiceData d;
  XmlPayload::Read(xml, [&d](const QString& name, const QString& text) {
    if (name == u"Command")
      d.Command = TWexoServiceCommand(XmlPayload::StrToInt(text));
    else if (name == u"Guid")
      d.Guid = GuidFromText(text);
    else if (name == u"Content")
      d.Content = Base64ToStr(text);
    else if (name == u"Source")
      d.Source = TProjectType(XmlPayload::StrToInt(text));
    else if (name == u"Time")
      d.Time = TDateTime::StrToTime(text);
    else if (name == u"Ip")
      d.Ip = text;
    else if (name == u"Edition")
      d.Edition = text;
    else if (name == u"Computer")
      d.Computer = text;
    else if (name == u"Printer")
      d.Printer = text;
    else if (name == u"SoundDevice")
      d.SoundDevice = text;
    else if (name == u"PlaySyc")
      d.PlaySyc = XmlPayload::StrToInt(text);
    else if (name == u"PlayType")
      d.PlayType = XmlPayload::StrToInt(text);
    else if (name == u"IsNewInterface")
      d.IsNewInterface = StrToBool(text);
  });
  return d;
}

TWexoServiceData TWexoService::GetWexoServiceData(const TWexoServiceMessage& message) {
  TWexoServiceData d;
  d.Command = message.Command;
  d.Content = message.Value;
  d.IsNewInterface = message.IsNewInterface;
  d.Source = CurrentProjectType;
  return d;
}

TWexoServiceData TWexoService::GetWexoServiceDataEx(const TWexoServiceMessage& message) {
  TWexoServiceData d = GetWexoServiceData(message);
  d.Computer = message.Computer;
  d.Printer = message.Printer;
  d.SoundDevice = message.SoundDevice;
  d.PlaySyc = message.PlaySyc;
  d.PlayType = message.PlayType;
  return d;
}

bool TWexoService::DecWexoServiceMessageNewInterfaceFileds(const TWexoServiceData& data,
                                                           TWexoServiceMessage& message) {
  message.Value = data.Content;
  message.Computer = data.Computer;
  message.Printer = data.Printer;
  message.SoundDevice = data.SoundDevice;
  message.PlaySyc = data.PlaySyc;
  message.PlayType = data.PlayType;
  message.IsNewInterface = data.IsNewInterface;
  return true;
}

TWexoServiceMessage TWexoService::CreateServiceQuestion() {
  TWexoServiceMessage m;
  m.Command = TWexoServiceCommand::WexoServiceCommandQuestion;
  m.Value = QStringLiteral("WHOISWEXO");
  return m;
}

TWexoServiceMessage TWexoService::CreateServiceAnswer() {
  TWexoServiceMessage m;
  m.Command = TWexoServiceCommand::WexoServiceCommandAnswer;
  m.Value = QStringLiteral("MainExe");
  return m;
}

QString TWexoService::StrToBase64(const QString& text) {
  return QString::fromLatin1(text.toUtf8().toBase64());
}

QString TWexoService::Base64ToStr(const QString& text) {
  return QString::fromUtf8(QByteArray::fromBase64(text.toLatin1()));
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

bool TWexoService::CheckStrIsXML(const QString& aStr) {
  try {
    bool any = false;
    XmlPayload::Read(aStr, [&any](const QString&, const QString&) { any = true; });
    Q_UNUSED(any);
    return true;
  } catch (const EXmlParseError&) {
    return false;
  }
}

QString TWexoService::StrTrimLineBreak(const QString& value) {
  QString out;
  out.reserve(value.size());
  for (QChar c : value)
    if (c.unicode() > 13) out.append(c);
  return out;
}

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
