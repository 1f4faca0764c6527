#include "foundation/app_info.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "foundation/wexo_errors.h"
#include "platform/ini_file.h"

TDSConnInfo CurrentConnInfo;
QString UserPopedom;
QString DefaultShopList;
QString UserShopID;
QString LoginUserName;
QString CurrentMonth;
QString CurrentShopID;
QString ComputerPopedom;
QString ClockNamedText;
QString ClockRankText;
QString ComputerShopID;
QString RoomStateFreshTime;

namespace {

constexpr TSettingKey kKeys[] = {
#define WEXO_KEY_ROW(Name, Kind, File, Section, Key, Default, Range, Choices, Access) \
  {#Name,   TSettingKind::Kind,    TSettingFile::File, Section, Key, Default, Range,  \
   Choices, TSettingAccess::Access},
    WEXO_APP_INFO_KEYS(WEXO_KEY_ROW)
#undef WEXO_KEY_ROW
};

QString Utf8(const char* text) { return QString::fromUtf8(text); }

const TSettingKey& Row(TAppInfoKey key) { return kKeys[static_cast<int>(key)]; }

// An accessor of another kind than the row's is a programming error.
const TSettingKey& Checked(TAppInfoKey key, bool ok) {
  if (!ok) throw std::logic_error(std::string("TAppInfo: wrong kind for ") + Row(key).Property);
  return Row(key);
}

}  // namespace

std::span<const TSettingKey> AppInfoKeyTable() { return kKeys; }
const TSettingKey& AppInfoKeyRow(TAppInfoKey key) { return Row(key); }

QString SettingFileName(TSettingFile file) {
  switch (file) {
    case TSettingFile::System:
      return QStringLiteral("system.ini");
    case TSettingFile::SMSSetup:
      return QStringLiteral("SMSSetup.ini");
    case TSettingFile::MonitorSetup:
      return QStringLiteral("MonitorSetup.ini");
    case TSettingFile::DisplayScreen:
      return QStringLiteral("DisplayScreen.ini");
    case TSettingFile::LDTMain:
      return QStringLiteral("GridIni/LDTMain.ini");
    case TSettingFile::ATTForm:
      return QStringLiteral("GridIni/ATTForm.ini");
    case TSettingFile::Version:
      return QStringLiteral("Version.ini");
  }
  return {};
}

TAppInfo::TAppInfo() : FAppPath(WexoAppPath()), FAppName(WexoAppName()) {
  FSystemFile = FAppPath + SettingFileName(TSettingFile::System);
}

QString TAppInfo::FilePath(TSettingFile file) const {
  return file == TSettingFile::System ? FSystemFile : FAppPath + SettingFileName(file);
}

QString TAppInfo::ReadText(TAppInfoKey key) const {
  const TSettingKey& row = Checked(key, Row(key).Kind == TSettingKind::Text);
  const QString def = Utf8(row.Default);
  const QString value = TIniFile(FilePath(row.File)).ReadString(Utf8(row.Section), Utf8(row.Key), def);
  if (row.Choices && !Utf8(row.Choices).split(u'|').contains(value)) return def;
  return value;
}

int TAppInfo::ReadInteger(TAppInfoKey key) const {
  const TSettingKey& row = Checked(key, Row(key).Kind != TSettingKind::Text);
  const int def = Utf8(row.Default).toInt();
  const int value = TIniFile(FilePath(row.File)).ReadInteger(Utf8(row.Section), Utf8(row.Key), def);
  return value < row.Range.Min || value > row.Range.Max ? def : value;
}

bool TAppInfo::ReadFlag(TAppInfoKey key) const {
  const TSettingKey& row = Row(key);
  const int value = ReadInteger(key);
  return row.Kind == TSettingKind::FlagIsOne ? value == 1 : value != 0;
}

void TAppInfo::WriteText(TAppInfoKey key, const QString& value) const {
  const TSettingKey& row = Checked(key, Row(key).Kind == TSettingKind::Text);
  TIniFile(FilePath(row.File)).WriteString(Utf8(row.Section), Utf8(row.Key), value);
}

void TAppInfo::WriteInteger(TAppInfoKey key, int value) const {
  const TSettingKey& row = Checked(key, Row(key).Kind != TSettingKind::Text);
  TIniFile(FilePath(row.File)).WriteInteger(Utf8(row.Section), Utf8(row.Key), value);
}

void TAppInfo::WriteFlag(TAppInfoKey key, bool value) const { WriteInteger(key, value ? 1 : 0); }

QString TAppInfo::GetShopID(const QString& aShopID) {
  return aShopID.isEmpty() ? DefaultShopList : u'\'' + aShopID + u'\'';
}

QString TAppInfo::GetShopID(const QObject* aComPonent) {
  QString result;
  if (const auto* box = qobject_cast<const TCheckComboBox*>(aComPonent)) {
    for (int i = 0; i < box->ItemCount(); ++i) {
      if (!box->Checked(i)) continue;
      if (!result.isEmpty()) result += u',';
      result += u'\'' + box->ShortDescription(i) + u'\'';
    }
  }
  return result.isEmpty() ? DefaultShopList : result;
}

// A folder that cannot be created is reported: the layouts and local records
// written there later would be lost without a word.
void TAppInfo::CheckConfigureFile(const QString& FilePath) {
  const QString folder = WexoAppFile(FilePath);
  if (QFileInfo(folder).isDir()) return;
  if (!QDir().mkpath(folder))
    throw EWexoException(QStringLiteral(u"TAppInfo.CheckConfigureFile 创建文件夹") + FilePath +
                         QStringLiteral(u"失败!"));
}

QString TAppInfo::GetSystemIniNodeValue(const QString& aNodeName, const QString& aSubNodeName) {
  return TIniFile(TAppInfo().SystemFile()).ReadString(aNodeName, aSubNodeName, QString());
}

int TAppInfo::GetUseFingerDev() { return TAppInfo().UseFingerDev(); }
bool TAppInfo::GetUpdateWhen() { return TAppInfo().UpdateWhen(); }

QString SettingsKey() {
  const QString key = TAppInfo().CipherKey();
  return key.isEmpty() ? Utf8(AppInfoKeyRow(TAppInfoKey::CipherKey).Default) : key;
}
