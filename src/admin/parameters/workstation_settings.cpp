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
TLocalSetting App(TAppInfoKey aKey, const char16_t* aCaption, const char16_t* aGroup = nullptr) {
  const TSettingKey& row = AppInfoKeyRow(aKey);
  return {row.Section, row.Key, TLocalKind::Text, "", true, int(aKey), aCaption, aGroup};
}

}  // namespace

const std::vector<TLocalSetting>& LocalSettingTable() {
  using K = TLocalKind;
  static const std::vector<TLocalSetting> rows = {
      {"SoftSet", "IsLock", K::Flag, "0", true, -1, u"是否启用软件锁定", u"程序锁定"},
      {"SoftSet", "LockSec", K::Integer, "30", true, -1, u"电脑未使用多少秒锁定"},
      {"Option", "WexoTTSAutoRun", K::Flag, "0", true, -1, u"自动运行小岚辅助", u"自动运行"},
      {"Option", "WexoTTSFileName", K::Text, "小岚辅助系统.exe", true, -1, u"小岚辅助文件名"},
      {"Option", "WexoLZDLAttAutoRun", K::Flag, "0", true, -1, u"自动运行考勤机"},
      {"Option", "WexoLZDLAttFileName", K::Text, "考勤机.exe", true, -1, u"考勤机文件名"},
      {"Option", "WexoLZDLSmartAutoRun", K::Flag, "0", true, -1, u"自动运行沐铃匣/小岚2号"},
      {"Option", "WexoLZDLSmartFileName", K::Text, "沐铃匣.exe", true, -1, u"沐铃匣文件名"},
      {"Option", "WexoRestServiceAutoRun", K::Flag, "0", true, -1, u"自动运行移动平台"},
      {"Option", "WexoRestServiceFileName", K::Text, "岚舟移动平台服务器.exe", true, -1, u"移动平台文件名"},
      {"Option", "WexoCallSmartAutoRun", K::Flag, "0", true, -1, u"自动呼叫铃"},
      {"Option", "WexoCallSmartFileName", K::Text, "岚舟呼叫铃.exe", true, -1, u"呼叫铃文件名"},
      {"DataBase", "ConnectionType", K::Text, "ds", false, -1, u"连接方式", u""},
      {"DataBase", "File", K::Text, "127.0.0.1", false, -1, u"地    址"},
      {"AutoUpdate", "AutoUpdate", K::Flag, "1", true, -1, u"是否自动升级", u"升级,备份和提醒"},
      {"AutoUpdate", "AutoAwoke", K::Flag, "1", true, -1, u"是否自动提醒"},
      {"DataBase", "AutoBak", K::Flag, "0", true, -1, u"是否自动备份"},
      {"WexoTransferTcpClient", "Addr", K::Text, "127.0.0.1", true, -1, u"IP地址", u"小岚辅助服务器"},
      {"WexoTransferTcpClient", "Port", K::Text, "5201", true, -1, u"端口号"},
      App(TAppInfoKey::CheckOutPrinter, u"结帐单", u"打印机"),
      App(TAppInfoKey::SupplementPrinter, u"充值单"),
      App(TAppInfoKey::ViewCardPrinter, u"可视卡"),
      App(TAppInfoKey::DefaultDeportID, u"", u"默认仓库"),  // shown empty when missing, whatever its readers assume
      App(TAppInfoKey::WorkstationName, u"", u"工作站点"),
      {"Option", "IsRoomCallHint", K::Flag, "0", true, -1, u"是否启用房间呼叫和技师加钟提醒弹窗", u"房间呼叫和技师加钟提醒",
       TLocalPage::Other},
      {"Option", "RoomCallHintSec", K::Text, "10", true, -1, u"提醒检查周期(秒)", nullptr, TLocalPage::Other},
      {"Speak", "MonitorDefault", K::Flag, "1", true, -1, u"默认屏", u"扩展屏显示语音报钟内容", TLocalPage::Other},
      {"Speak", "Monitor1", K::Flag, "0", true, -1, u"扩展屏1", nullptr, TLocalPage::Other},
      {"Speak", "Monitor2", K::Flag, "0", true, -1, u"扩展屏2", nullptr, TLocalPage::Other},
      {"option", "IsCheckoutComputer", K::Flag, "0", true, -1, u"本机是收银电脑", u"收钱吧WebApi设置", TLocalPage::Other},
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
