#include "foundation/background_service_options.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/app_path.h"
#include "platform/ini_file.h"

namespace {

struct TOptionCaption {
  const char* Name;
  const char16_t* Caption;
};

const TOptionCaption OptionCaptions[] = {
    {"cbAutoWorkerQueue", u"自动整理排钟"},
    {"cbAutoRemind", u"启用自动提醒"},
    {"cbChangedWorker", u"启用自动换技师"},
    {"chkOpenAutoSMSFee", u"启用自动扣短信月费"},
    {"cbAutoChangePriorCheckout", u"启用预结完成转结账"},
    {"cbAutoChangeDestineWorkerState", u"启用自动更新技师预约状态"},
    {"chkAutoPrintWorkerGoods", u"启用自动打印到钟技师项目核对单"},
    {"cbAutomaticLeave", u"启用自动请假"},
    {"cbAutomaticEndLeave", u"启用自动销假"},
    {"cbUpdateSchdule", u"启用班次上下班点自动更新班次"},
    {"cbWalkthrough", u"启用自动预排"},
    {"chkAutoPromoteClient", u"启用自动升级会员卡"},
    {"chkTeaPrint", u"打印茶水提醒信息"},
    {"chkTeaAworkToSpeak", u"茶水提醒播报语音"},
    {"cbAutoSpeak", u"启用未起钟自动提醒"},
    {"rbSendAll", u"全部"},
    {"rbAutoSendToXunLing", u"手表"},
    {"rbAutoSpeak", u"语音"},
    {"chkAutoSendXunlingTimeOut", u"启用超时提醒发送手表信息"},
    {"rbSelectAllTimeOut", u"全部"},
    {"rbTimeOutTea", u"茶水"},
    {"rbTimeOutCall", u"呼叫"},
    {"chkSendMessageToWeiXin", u"启动发送消息到微信平台"},
};

bool DefaultChecked(const QString& aName) {
  return aName == QLatin1String("rbSendAll") || aName == QLatin1String("rbSelectAllTimeOut");
}

const QString KChecked = QStringLiteral("Checked");

}  // namespace

const QStringList& BackgroundServiceOptionNames() {
  static const QStringList names = [] {
    QStringList list;
    for (const TOptionCaption& o : OptionCaptions) list << QString::fromLatin1(o.Name);
    return list;
  }();
  return names;
}

QString BackgroundServiceOptionCaption(const QString& aName) {
  for (const TOptionCaption& o : OptionCaptions)
    if (aName == QLatin1String(o.Name)) return QString::fromUtf16(o.Caption);
  return QString();
}

QString BackgroundServiceOptionsFile() {
  return WexoAppPath() + QStringLiteral("/BackgroundGridini/BackGroundService.Ini");
}

TBackgroundServiceOptions ReadBackgroundServiceOptions(const QString& aFile) {
  TIniFile ini(aFile);
  TBackgroundServiceOptions options;
  for (const QString& name : BackgroundServiceOptionNames())
    options.Checked[name] = ini.ReadBool(name, KChecked, DefaultChecked(name));
  return options;
}

void WriteBackgroundServiceOptions(const QString& aFile, const TBackgroundServiceOptions& aOptions) {
  QDir().mkpath(QFileInfo(aFile).absolutePath());
  TIniFile ini(aFile);
  for (const QString& name : BackgroundServiceOptionNames()) ini.WriteBool(name, KChecked, aOptions.On(name));
}
