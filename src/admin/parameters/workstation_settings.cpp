#include "admin/parameters/workstation_settings.h"


#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/wexo_fun_obj.h"
#include "foundation/start_up_values.h"
#include "platform/ini_file.h"
#include "proxies/staff/worker_queue_parameter_rule_client.h"

namespace {

QString SystemIni() { return WexoAppPath() + QStringLiteral("/System.ini"); }

QString Name(const TLocalSetting& aRow) { return QString::fromLatin1(aRow.Key); }

bool IsNumber(const QString& aText) {
  bool ok = false;
  aText.trimmed().toInt(&ok);
  return ok;
}

// A text key of TAppInfo's table, empty when missing.
TLocalSetting App(TAppInfoKey aKey) {
  const TSettingKey& row = AppInfoKeyRow(aKey);
  return {row.Section, row.Key, TLocalKind::Text, "", true, int(aKey)};
}

}  // namespace

const std::vector<TLocalSetting>& LocalSettingTable() {
  using K = TLocalKind;
  static const std::vector<TLocalSetting> rows = {
      {"SoftSet", "IsLock", K::Flag, "0", true},
      {"SoftSet", "LockSec", K::Integer, "30", true},
      {"Option", "WexoTTSAutoRun", K::Flag, "0", true},
      {"Option", "WexoTTSFileName", K::Text, "小岚辅助系统.exe", true},
      {"Option", "WexoLZDLAttAutoRun", K::Flag, "0", true},
      {"Option", "WexoLZDLAttFileName", K::Text, "考勤机.exe", true},
      {"Option", "WexoLZDLSmartAutoRun", K::Flag, "0", true},
      {"Option", "WexoLZDLSmartFileName", K::Text, "沐铃匣.exe", true},
      {"Option", "WexoRestServiceAutoRun", K::Flag, "0", true},
      {"Option", "WexoRestServiceFileName", K::Text, "岚舟移动平台服务器.exe", true},
      {"Option", "WexoCallSmartAutoRun", K::Flag, "0", true},
      {"Option", "WexoCallSmartFileName", K::Text, "岚舟呼叫铃.exe", true},
      {"DataBase", "ConnectionType", K::Text, "ds", false},
      {"DataBase", "File", K::Text, "127.0.0.1", false},
      {"AutoUpdate", "AutoUpdate", K::Flag, "1", true},
      {"AutoUpdate", "AutoAwoke", K::Flag, "1", true},
      {"DataBase", "AutoBak", K::Flag, "0", true},
      {"WexoTransferTcpClient", "Addr", K::Text, "127.0.0.1", true},
      {"WexoTransferTcpClient", "Port", K::Text, "5201", true},
      App(TAppInfoKey::CheckOutPrinter),
      App(TAppInfoKey::SupplementPrinter),
      App(TAppInfoKey::ViewCardPrinter),
      App(TAppInfoKey::DefaultDeportID),  // shown empty when missing, whatever its readers assume
      App(TAppInfoKey::WorkstationName),
      {"Option", "IsRoomCallHint", K::Flag, "0", true},
      {"Option", "RoomCallHintSec", K::Text, "10", true},
      {"Speak", "MonitorDefault", K::Flag, "1", true},
      {"Speak", "Monitor1", K::Flag, "0", true},
      {"Speak", "Monitor2", K::Flag, "0", true},
      {"option", "IsCheckoutComputer", K::Flag, "0", true},
  };
  return rows;
}

TLocalValues LoadLocalSettings() {
  const TIniFile ini(SystemIni());
  TLocalValues values;
  for (const TLocalSetting& row : LocalSettingTable()) {
    const QString def = QString::fromUtf8(row.Default);
    QString text = ini.ReadString(QString::fromLatin1(row.Section), Name(row), def);
    // A flag is a number: 0 off, any other on; text that is no number is missing.
    if (row.Kind == TLocalKind::Flag) text = IsNumber(text) ? (text.trimmed().toInt() != 0 ? QStringLiteral("1") : QStringLiteral("0")) : def;
    if (row.Kind == TLocalKind::Integer && !IsNumber(text)) text = def;
    values[Name(row)] = text;
  }
  if (values[QStringLiteral("WorkstationName")].trimmed().isEmpty())
    values[QStringLiteral("WorkstationName")] = TWexoFunObj::GetComputerName();
  return values;
}

QString SaveLocalSettings(const TLocalValues& aValues, bool& oSaved) {
  oSaved = false;
  auto value = [&aValues](const TLocalSetting& aRow) {
    const auto it = aValues.find(Name(aRow));
    return it == aValues.end() ? QString::fromUtf8(aRow.Default) : it->second;
  };
  // Checked before anything is written, so that a wrong number leaves the file as it was.
  for (const TLocalSetting& row : LocalSettingTable())
    if (row.Written && row.Kind == TLocalKind::Integer && !IsNumber(value(row)))
      return QStringLiteral(u"\"%1\" 不是有效的数字,设置未保存!").arg(value(row));
  TIniFile ini(SystemIni());
  const TAppInfo app;
  for (const TLocalSetting& row : LocalSettingTable()) {
    if (!row.Written) continue;
    if (row.AppKey >= 0) {
      app.WriteText(TAppInfoKey(row.AppKey), value(row));
      continue;
    }
    const QString section = QString::fromLatin1(row.Section);
    switch (row.Kind) {
      case TLocalKind::Flag: ini.WriteBool(section, Name(row), value(row) == QStringLiteral("1")); break;
      case TLocalKind::Integer: ini.WriteInteger(section, Name(row), value(row).trimmed().toInt()); break;
      case TLocalKind::Text: ini.WriteString(section, Name(row), value(row)); break;
    }
  }
  const auto name = aValues.find(QStringLiteral("WorkstationName"));
  if (name != aValues.end() && !name->second.isEmpty()) CurrentWorkstationName = name->second;
  oSaved = true;
  return QStringLiteral(u"保存成功!");
}

QString RequestRestart() {
  const QString value = TWorkerQueueParameterRuleClient().SaveRebootValue(CurrentShopID);
  if (value.isEmpty()) return QStringLiteral(u"命令发送失败!");
  TIniFile(SystemIni()).WriteString(QStringLiteral("AutoUpdate"), QStringLiteral("RebootValue"), value);
  return QStringLiteral(u"命令发送成功!");
}
