#include "monitors/forms/monitors_setup_form.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "foundation/app_message_box.h"
#include "foundation/shared/shared_routines.h"

namespace {
using K = TAppInfoKey;
struct TSetupItem {
  K key;
  const char16_t* caption;
};
// In the order they are written.
const TSetupItem kItems[] = {
    {K::IsShowCheckOut, u"显示客户屏"},       {K::IsOnlyShowADByCheckOut, u"客户屏只显示广告"},
    {K::MonitorByCheckOut, u"结账客户屏 监视器"}, {K::MonitorByRoomState, u"房态客户屏 监视器1"},
    {K::MonitorByRoomState1, u"房态客户屏 监视器2"}, {K::IsShowMonitorByRoomState, u"显示"},
    {K::IsShowMonitorByRoomState1, u"显示"},   {K::MonitorByTeaState, u"茶水扩展屏 监视器1"},
    {K::MonitorByTeaState1, u"茶水扩展屏 监视器2"}, {K::IsShowMonitorByTeaState, u"显示"},
    {K::IsShowMonitorByTeaState1, u"显示"},    {K::MonitorByPKState, u"PK扩展屏 监视器1"},
    {K::MonitorByPKState1, u"PK扩展屏 监视器2"}, {K::IsShowMonitorByPKState, u"显示"},
    {K::IsShowMonitorByPKState1, u"显示"},     {K::IsLockScreen, u"锁屏"},
    {K::IsShowTitleByCheckOut, u"显示标题"},   {K::ImgTimerByCheckOut, u"自动刷新(秒)"},
    {K::ImgWidthByCheckOut, u"宽度(像素)"},    {K::ImgHeightByCheckOut, u"高度(像素)"},
    {K::TitleByCheckOut, u"标  题"},           {K::IsShowEffectByCheckOut, u"结账时显示客户评价"},
    {K::EffectTimerByCheckOut, u"关闭评价(秒)"}, {K::BtnEffectWidthByCheckOut, u"按钮宽度(像素)"},
    {K::BtnEffectHeightByCheckOut, u"按钮高度(像素)"}, {K::IsViewClientBirthday, u"显示客户生日滚动信息"},
    {K::ClientBirthdayInfo, u"客户生日"},
};
bool IsFlag(K key) {
  const TSettingKind k = AppInfoKeyRow(key).Kind;
  return k == TSettingKind::FlagIsOne || k == TSettingKind::FlagNonZero;
}
}  // namespace

TMonitorsSetupForm::TMonitorsSetupForm(QWidget* aOwner) : QDialog(aOwner) {
  setObjectName(QStringLiteral("MonitorsSetupForm"));
  setWindowTitle(QStringLiteral(u"扩展屏设置"));
  auto* grid = new QGridLayout(this);
  const TAppInfo info;
  int row = 0;
  for (const TSetupItem& i : kItems) {
    if (IsFlag(i.key)) {
      auto* box = new QCheckBox(QString::fromUtf16(i.caption), this);
      box->setObjectName(QString::fromLatin1(AppInfoKeyRow(i.key).Property));
      box->setChecked(info.ReadFlag(i.key));
      grid->addWidget(box, row / 2, (row % 2) * 2, 1, 2);
      FChecks[i.key] = box;
    } else {
      auto* edit = new QLineEdit(this);
      edit->setObjectName(QString::fromLatin1(AppInfoKeyRow(i.key).Property));
      const bool number = AppInfoKeyRow(i.key).Kind == TSettingKind::Integer;
      edit->setText(number ? QString::number(info.ReadInteger(i.key)) : info.ReadText(i.key));
      if (number) edit->setValidator(new QIntValidator(0, 99999, edit));  // digits only
      grid->addWidget(new QLabel(QString::fromUtf16(i.caption), this), row / 2, (row % 2) * 2);
      grid->addWidget(edit, row / 2, (row % 2) * 2 + 1);
      FEdits[i.key] = edit;
    }
    ++row;
  }
  auto* hint = new QLabel(QStringLiteral(u"恭喜,保存成功"), this);
  hint->setStyleSheet(QStringLiteral("color: red"));
  hint->hide();
  pnlAWoke = hint;
  auto* save = new QPushButton(QStringLiteral(u"保存(&S)"), this);
  save->setObjectName(QStringLiteral("bbtnSaveSMSSetup"));
  auto* back = new QPushButton(QStringLiteral(u"返回(&R)"), this);
  back->setObjectName(QStringLiteral("bbtnReturn"));
  const int last = (row + 1) / 2 + 1;
  grid->addWidget(hint, last, 0, 1, 2);
  grid->addWidget(save, last, 2);
  grid->addWidget(back, last, 3);
  connect(save, &QPushButton::clicked, this, [this] { bbtnSaveSMSSetupClick(); });
  connect(back, &QPushButton::clicked, this, &QDialog::reject);
}

QCheckBox* TMonitorsSetupForm::Check(TAppInfoKey aKey) const {
  const auto it = FChecks.find(aKey);
  return it == FChecks.end() ? nullptr : it->second;
}
QLineEdit* TMonitorsSetupForm::Edit(TAppInfoKey aKey) const {
  const auto it = FEdits.find(aKey);
  return it == FEdits.end() ? nullptr : it->second;
}

bool TMonitorsSetupForm::bbtnSaveSMSSetupClick() {
  const TAppInfo info;
  try {
    for (const TSetupItem& i : kItems) {
      if (IsFlag(i.key)) {
        info.WriteFlag(i.key, FChecks[i.key]->isChecked());
      } else if (AppInfoKeyRow(i.key).Kind == TSettingKind::Integer) {
        bool ok = false;
        const int n = FEdits[i.key]->text().toInt(&ok);
        if (!ok) throw std::runtime_error(QStringLiteral("'%1' is not a valid integer value").arg(FEdits[i.key]->text()).toStdString());
        info.WriteInteger(i.key, n);
      } else {
        info.WriteText(i.key, FEdits[i.key]->text());
      }
    }
  } catch (const std::exception& e) {
    AppMessageBox(QStringLiteral(u"保存发生异常 请检查文件属性是否是只读") + QString::fromUtf8(e.what()), AppCaption, MB::ICONINFORMATION);
    return false;
  }
  ShowPanelHint(pnlAWoke, Qt::red, 1000);
  return true;
}
