// The envelope of the companion messages and the text helpers of its reader.
#include <QUuid>

#include "platform/date_time.h"
#include "serverlink/wexo_service.h"
#include "serverlink/xml_payload.h"

// The program that sends the envelopes of this process.
TProjectType CurrentProjectType = TProjectType::MainEXE;

namespace {
// Numbers and enum values travel as plain decimal text, which XmlPayload::StrToInt turns back on
// the reading side.
QString Num(int value) { return QString::number(value); }

// The original's StrToBool: a number (non-zero is true) or True/False in
// any case.
bool StrToBool(const QString& text) {
  const QString t = text.trimmed();
  bool ok = false;
  // The number test comes first, so the "-1" that EncWexoServiceData writes for true decodes to
  // true, "0" to false, and "2.5" to true as well.
  const double d = t.toDouble(&ok);
  if (ok) return d != 0;
  if (t.compare(u"True", Qt::CaseInsensitive) == 0) return true;
  if (t.compare(u"False", Qt::CaseInsensitive) == 0) return false;
  // Empty text ends here too, since it is neither a number nor one of the two words. The message
  // quotes the text as it came, before trimming.
  throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(text).toStdString());
}

// Registry form only: braces around 8-4-4-4-12 hexadecimal digits.
QUuid GuidFromText(const QString& text) {
  // 38 is 32 digits, 4 hyphens and 2 braces. Testing the size first keeps front() and back() off
  // an empty string. Another form, such as one without braces, gives a null GUID and no error.
  if (text.size() != 38 || text.front() != u'{' || text.back() != u'}') return QUuid();
  return QUuid::fromString(text);
}
}  // namespace

// ---- Envelope ----

QString TWexoService::EncWexoServiceData(const TWexoServiceData& data) {
  // A fresh GUID goes into every envelope; data.Guid is not sent. The braces are needed because
  // GuidFromText rejects a text without them.
  const QString guid = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
  // Content is the one field sent as Base64, and DecWexoServiceData undoes that for the same name.
  // Time, Ip and Edition are read by the decoder but not written here.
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

// The callback sets one field by its name, so the order of the elements does not matter. A name
// that matches no branch is skipped, and a field that does not occur keeps the default of
// TWexoServiceData. A bad boolean raises EConvertError, which is not caught here.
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

// Content stays plain text at this stage; the Base64 step belongs to EncWexoServiceData, and
// encoding here as well would wrap it twice. Source comes from the process-wide
// CurrentProjectType, not from the message.
TWexoServiceData TWexoService::GetWexoServiceData(const TWexoServiceMessage& message) {
  TWexoServiceData d;
  d.Command = message.Command;
  d.Content = message.Value;
  d.IsNewInterface = message.IsNewInterface;
  d.Source = CurrentProjectType;
  return d;
}

// Extends GetWexoServiceData with the device fields, which the shorter form leaves at their
// defaults.
TWexoServiceData TWexoService::GetWexoServiceDataEx(const TWexoServiceMessage& message) {
  TWexoServiceData d = GetWexoServiceData(message);
  d.Computer = message.Computer;
  d.Printer = message.Printer;
  d.SoundDevice = message.SoundDevice;
  d.PlaySyc = message.PlaySyc;
  d.PlayType = message.PlayType;
  return d;
}

// Copies back what GetWexoServiceDataEx put in, except Command, which stays as the caller set it.
// The result is true in every case.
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

// UTF-8 comes first so that Chinese text survives: "女" becomes the bytes E5 A5 B3 and then "5aWz".
// Base64 is pure ASCII, so fromLatin1 loses nothing.
QString TWexoService::StrToBase64(const QString& text) {
  return QString::fromLatin1(text.toUtf8().toBase64());
}

// Reverses StrToBase64. In its default mode fromBase64 skips characters outside the alphabet, so
// malformed input gives some other text and not an error.
QString TWexoService::Base64ToStr(const QString& text) {
  return QString::fromUtf8(QByteArray::fromBase64(text.toLatin1()));
}

// ---- Utilities ----

bool TWexoService::CheckStrIsXML(const QString& aStr) {
  // EXmlParseError alone means "not XML"; an exception of another type passes on to the caller.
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
  // Drops the code units 0 to 13, so tabs go as well as line breaks, and nothing takes their
  // place: "a\tb\r\n" becomes "ab".
  for (QChar c : value)
    if (c.unicode() > 13) out.append(c);
  return out;
}
