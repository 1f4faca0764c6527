#include "foundation/wexo_app_info.h"

#include <QCoreApplication>
#include <QStringList>
#include <atomic>

#include "foundation/app_path.h"
#include "platform/zarn_des.h"
#include "platform/gbk.h"
#include "platform/ini_file.h"

QString DataBaseFile;
QString HQDataBaseFile;

namespace {

constexpr TWexoSettingKey kWexoKeys[] = {
#define WEXO_KEY_ROW(Name, Kind, Section, Key, Default, Stored, OnFailure, Access) \
  {#Name,                                                                          \
   TSettingKind::Kind,                                                             \
   Section,                                                                        \
   Key,                                                                            \
   Default,                                                                        \
   TStoredForm::Stored,                                                            \
   TReadFailure::OnFailure,                                                        \
   TSettingAccess::Access},
    WEXO_WEXO_APP_INFO_KEYS(WEXO_KEY_ROW)
#undef WEXO_KEY_ROW
};

const TWexoSettingKey& Row(TWexoAppInfoKey key) { return kWexoKeys[static_cast<int>(key)]; }
QString WexoUtf8(const char* text) { return QString::fromUtf8(text); }

std::atomic<TDataBaseFileResolver*> gResolver{nullptr};

}  // namespace

std::span<const TWexoSettingKey> WexoAppInfoKeyTable() { return kWexoKeys; }
const TWexoSettingKey& WexoAppInfoKeyRow(TWexoAppInfoKey key) { return Row(key); }

TDataBaseFileResolver* TDataBaseFileResolver::Install(TDataBaseFileResolver* resolver) {
  return gResolver.exchange(resolver);
}

TDataBaseFileResolver& TDataBaseFileResolver::Current() {
  TDataBaseFileResolver* resolver = gResolver.load();
  if (!resolver) throw std::logic_error("TDataBaseFileResolver: no resolver installed");
  return *resolver;
}

TWexoAppInfo::TWexoAppInfo(QObject* aOwner)
    : QObject(aOwner), FAppPath(WexoAppPath()), FAppName(WexoAppName()) {}

QString TWexoAppInfo::SystemFile() const { return FAppPath + SettingFileName(TSettingFile::System); }

QString TWexoAppInfo::ReadText(TWexoAppInfoKey key) const {
  const TWexoSettingKey& row = Row(key);
  if (row.Kind != TSettingKind::Text)
    throw std::logic_error(std::string("TWexoAppInfo: not a text: ") + row.Property);
  const QString def = WexoUtf8(row.Default);
  try {
    if (row.Stored == TStoredForm::Plain)
      return TIniFile(SystemFile()).ReadString(WexoUtf8(row.Section), WexoUtf8(row.Key), def);
    const QString stored = TIniFile(SystemFile()).ReadString(WexoUtf8(row.Section), WexoUtf8(row.Key), QString());
    if (stored.isEmpty()) return def;
    return Gbk::decode(TZarnDes().ZarnDecry(Gbk::encode(stored), Gbk::encode(SettingsKey())));
  } catch (const std::exception&) {
    if (row.OnFailure == TReadFailure::Raise) throw;
    return def;
  }
}

int TWexoAppInfo::ReadInteger(TWexoAppInfoKey key) const {
  const TWexoSettingKey& row = Row(key);
  if (row.Kind != TSettingKind::Integer)
    throw std::logic_error(std::string("TWexoAppInfo: not an integer: ") + row.Property);
  return TIniFile(SystemFile()).ReadInteger(WexoUtf8(row.Section), WexoUtf8(row.Key), WexoUtf8(row.Default).toInt());
}

void TWexoAppInfo::WriteInteger(TWexoAppInfoKey key, int value) const {
  const TWexoSettingKey& row = Row(key);
  if (row.Kind != TSettingKind::Integer || row.Access != TSettingAccess::RW)
    throw std::logic_error(std::string("TWexoAppInfo: not a writable integer: ") + row.Property);
  TIniFile(SystemFile()).WriteInteger(WexoUtf8(row.Section), WexoUtf8(row.Key), value);
}

QString TWexoAppInfo::DataBaseFile() const { return ::DataBaseFile; }

void TWexoAppInfo::SetDataBaseFile(const QString& value) const {
  TIniFile(SystemFile()).WriteString(QStringLiteral("DataBase"), QStringLiteral("File"), value);
}

void TWexoAppInfo::SetDataBaseFileName(bool aIsUpdateRemoteIP) const {
  ::DataBaseFile = TDataBaseFileResolver::Current().GetDataBaseFileName(
      SystemFile(), QStringLiteral("DataBase"), aIsUpdateRemoteIP);
}

void TWexoAppInfo::SetDataBaseFileNameNoMsgbox(bool aIsUpdateRemoteIP, QString& oMessage) const {
  ::DataBaseFile = TDataBaseFileResolver::Current().GetDataBaseFileNameNoMsgbox(
      SystemFile(), QStringLiteral("DataBase"), aIsUpdateRemoteIP, oMessage);
}

void TWexoAppInfo::SetHQDataBaseFileName() const {
  HQDataBaseFile =
      TDataBaseFileResolver::Current().GetDataBaseFileName(SystemFile(), QStringLiteral("HQ"), false);
}

void TWexoAppInfo::GetTransferDataBaseInfo(QString& oDBS, QString& oUser, QString& oPWD,
                                           QString& oServer) const {
  TDataBaseFileResolver::Current().GetTransferDataBaseInfo(SystemFile(), oDBS, oUser, oPWD, oServer);
}

bool TWexoAppInfo::GetCanConnectServer(const QString& aSign) const {
  return TDataBaseFileResolver::Current().GetCanConnectServer(SystemFile(), aSign);
}

bool TWexoAppInfo::GetCanConnectServerNoMsgbox(const QString& aSign, QString& oMessage) const {
  return TDataBaseFileResolver::Current().GetCanConnectServerNoMsgbox(SystemFile(), aSign, oMessage);
}

QString TWexoAppInfo::GetLocalInternetIP(const QString& aSign) const {
  return TDataBaseFileResolver::Current().GetLocalInternetIP(SystemFile(), aSign);
}

QString TWexoAppInfo::GetLocalInternetIPNoMsgbox(const QString& aSign, QString& oMessage) const {
  return TDataBaseFileResolver::Current().GetLocalInternetIPNoMsgbox(SystemFile(), aSign, oMessage);
}

// The program's version (set by main() from the build) in the four 16-bit
// numbers of a file version; missing numbers count as 0.
bool TWexoAppInfo::GetVersion(QString& oVersion) const {
  oVersion.clear();
  const QStringList parts = QCoreApplication::applicationVersion().split(u'.');
  if (parts.size() > 4) return false;
  QStringList numbers;
  for (const QString& part : parts) {
    bool ok = false;
    const uint n = part.toUInt(&ok);
    if (!ok || n > 0xFFFF) return false;
    numbers << QString::number(n);
  }
  while (numbers.size() < 4) numbers << QStringLiteral("0");
  oVersion = numbers.join(u'.');
  return true;
}
