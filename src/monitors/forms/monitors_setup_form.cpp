/*
 * Shows the extension screen settings in a dialog and writes them back. The table kItems drives
 * both directions: the constructor makes one control per entry and fills it from TAppInfo, and
 * saving walks the same table and reads the controls back. The controls are kept in three maps by
 * key: check boxes, display lists and edit fields. Which map a key belongs to follows from its
 * setting kind and from kDisplayLists, so the constructor and the save method must decide alike.
 */
#include "monitors/forms/monitors_setup_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "foundation/app_message_box.h"
#include "foundation/module_registry.h"
#include "foundation/shared/shared_routines.h"
#include "monitors/forms/monitor_form.h"
#include "monitors/forms/set_monitor_form.h"

namespace {
using K = TAppInfoKey;
// One setting of the dialog. The kind of control is not stated here but derived from the key.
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
// The seven display lists and their controls' names.
const std::pair<K, const char*> kDisplayLists[] = {
    {K::MonitorByCheckOut, "cbCheckOut"},    {K::MonitorByRoomState, "cbRoomState"}, {K::MonitorByRoomState1, "cbbRoomState1"},
    {K::MonitorByTeaState, "cbTeaState"},    {K::MonitorByTeaState1, "cbTeaState1"}, {K::MonitorByPKState, "cbbPKState"},
    {K::MonitorByPKState1, "cbbPKState1"},
};
// Also serves as the test for a display list: null means the setting gets a plain edit field.
const char* DisplayListName(K key) {
  for (const auto& [k, name] : kDisplayLists)
    if (k == key) return name;
  return nullptr;
}
// The six "显示" boxes.
bool IsShowBox(K key) {
  return key == K::IsShowMonitorByRoomState || key == K::IsShowMonitorByRoomState1 || key == K::IsShowMonitorByTeaState ||
         key == K::IsShowMonitorByTeaState1 || key == K::IsShowMonitorByPKState || key == K::IsShowMonitorByPKState1;
}
// Where each setting sits: two halves of label, field and "显示" box, so
// each display list has its own "显示" beside it (the second display's
// in the right half).
struct TPlace {
  K key;
  int row, column;
};
// The left half uses columns 0 to 2, the right half 3 to 5. A label stands in the given column and
// its field in the next, so the "显示" box of a list at column 3 belongs in column 5.
const TPlace kPlaces[] = {
    {K::IsShowCheckOut, 0, 0},           {K::IsOnlyShowADByCheckOut, 0, 3},
    {K::MonitorByCheckOut, 1, 0},        {K::IsLockScreen, 1, 3},
    {K::MonitorByRoomState, 2, 0},       {K::IsShowMonitorByRoomState, 2, 2},
    {K::MonitorByRoomState1, 2, 3},      {K::IsShowMonitorByRoomState1, 2, 5},
    {K::MonitorByTeaState, 3, 0},        {K::IsShowMonitorByTeaState, 3, 2},
    {K::MonitorByTeaState1, 3, 3},       {K::IsShowMonitorByTeaState1, 3, 5},
    {K::MonitorByPKState, 4, 0},         {K::IsShowMonitorByPKState, 4, 2},
    {K::MonitorByPKState1, 4, 3},        {K::IsShowMonitorByPKState1, 4, 5},
    {K::IsShowTitleByCheckOut, 5, 0},    {K::ImgTimerByCheckOut, 5, 3},
    {K::ImgWidthByCheckOut, 6, 0},       {K::ImgHeightByCheckOut, 6, 3},
    {K::TitleByCheckOut, 7, 0},          {K::IsShowEffectByCheckOut, 7, 3},
    {K::EffectTimerByCheckOut, 8, 0},    {K::BtnEffectWidthByCheckOut, 8, 3},
    {K::BtnEffectHeightByCheckOut, 9, 0}, {K::IsViewClientBirthday, 9, 3},
    {K::ClientBirthdayInfo, 10, 0},
};
// A key missing from kPlaces falls back to row 0, column 0, where IsShowCheckOut already sits; a
// new entry in kItems therefore needs a place too.
TPlace PlaceOf(K key) {
  for (const TPlace& p : kPlaces)
    if (p.key == key) return p;
  return {key, 0, 0};
}
// Both flag kinds get a check box; how they differ in storage is left to ReadFlag and WriteFlag.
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
  int rows = 0;
  for (const TSetupItem& i : kItems) {
    const TPlace at = PlaceOf(i.key);
    // Ends as the number of rows used: the lowest setting is in row 10, which gives 11. The save
    // and return buttons then go to row 12 and the preview button to row 13.
    rows = std::max(rows, at.row + 1);
    if (IsFlag(i.key)) {
      auto* box = new QCheckBox(QString::fromUtf16(i.caption), this);
      box->setObjectName(QString::fromLatin1(AppInfoKeyRow(i.key).Property));
      box->setChecked(info.ReadFlag(i.key));
      // A "显示" box has one column to itself beside its list; other check boxes span two, as they
      // have no separate label.
      grid->addWidget(box, at.row, at.column, 1, IsShowBox(i.key) ? 1 : 2);
      FChecks[i.key] = box;
      // clicked is emitted for the user's clicks but not for setChecked, so filling the dialog
      // does not count as a change. btnShowMonitorClick reads the mark.
      if (IsShowBox(i.key)) connect(box, &QCheckBox::clicked, this, [this] { FIsChecked = true; });
    } else if (const char* name = DisplayListName(i.key)) {
      auto* list = new QComboBox(this);
      list->setObjectName(QString::fromLatin1(name));
      list->setEditable(true);  // a stored display that is not present still shows
      // Limits what can be typed, not what setCurrentText puts in. An emptied field is still
      // possible and is caught by the number check when saving.
      list->setValidator(new QIntValidator(0, 99, list));
      grid->addWidget(new QLabel(QString::fromUtf16(i.caption), this), at.row, at.column);
      grid->addWidget(list, at.row, at.column + 1);
      FLists[i.key] = list;
    } else {
      auto* edit = new QLineEdit(this);
      edit->setObjectName(QString::fromLatin1(AppInfoKeyRow(i.key).Property));
      const bool number = AppInfoKeyRow(i.key).Kind == TSettingKind::Integer;
      // Numbers are read as integers and turned into text, other settings are taken as text;
      // saving makes the same distinction by Kind.
      edit->setText(number ? QString::number(info.ReadInteger(i.key)) : info.ReadText(i.key));
      if (number) edit->setValidator(new QIntValidator(0, 99999, edit));  // digits only
      grid->addWidget(new QLabel(QString::fromUtf16(i.caption), this), at.row, at.column);
      grid->addWidget(edit, at.row, at.column + 1, 1, 2);
      FEdits[i.key] = edit;
    }
  }
  FillDisplayLists();
  // Sets the text of the editable list, so a stored 5 is shown even when only displays 0 and 1 are
  // present.
  for (const auto& [key, list] : FLists) list->setCurrentText(QString::number(info.ReadInteger(key)));
  auto* hint = new QLabel(QStringLiteral(u"恭喜,保存成功"), this);
  hint->setStyleSheet(QStringLiteral("color: red"));
  hint->hide();
  pnlAWoke = hint;
  auto* save = new QPushButton(QStringLiteral(u"保存(&S)"), this);
  save->setObjectName(QStringLiteral("bbtnSaveSMSSetup"));
  auto* back = new QPushButton(QStringLiteral(u"返回(&R)"), this);
  back->setObjectName(QStringLiteral("bbtnReturn"));
  const int last = rows + 1;
  grid->addWidget(hint, last, 0, 1, 2);
  grid->addWidget(save, last, 3);
  grid->addWidget(back, last, 4, 1, 2);
  auto* preview = new QPushButton(QStringLiteral(u"预览扩展屏"), this);
  preview->setObjectName(QStringLiteral("btnShowMonitor"));
  grid->addWidget(preview, last + 1, 3);
  connect(preview, &QPushButton::clicked, this, [this] { btnShowMonitorClick(); });
  connect(save, &QPushButton::clicked, this, [this] { bbtnSaveSMSSetupClick(); });
  connect(back, &QPushButton::clicked, this, &QDialog::reject);
}

// Offers the numbers of the present displays, counted from 0: two displays give "0" and "1".
void TMonitorsSetupForm::FillDisplayLists() {
  const int displays = int(TMonitorForm::Displays().size());
  for (const auto& [key, list] : FLists) {
    // Read before clear, which also empties the edit text; put back afterwards, the entry survives
    // even if it is not among the new items.
    const QString kept = list->currentText();
    list->clear();
    for (int i = 0; i < displays; ++i) list->addItem(QString::number(i));
    list->setCurrentText(kept);
  }
}

// Null for a setting that has no display list; Check and Edit answer in the same way for their own
// controls.
QComboBox* TMonitorsSetupForm::DisplayList(TAppInfoKey aKey) const {
  const auto it = FLists.find(aKey);
  return it == FLists.end() ? nullptr : it->second;
}

void TMonitorsSetupForm::btnShowMonitorClick() {
  // Saves first only if a "显示" box was clicked; edits to other fields alone do not trigger a save.
  // The result is not looked at, so the preview opens after a failed save as well.
  if (FIsChecked) bbtnSaveSMSSetupClick();
  ShowModalForm(SetMonitorForm, nullptr, [](TSetMonitorForm& aForm) { aForm.FormShow(); });
}

QCheckBox* TMonitorsSetupForm::Check(TAppInfoKey aKey) const {
  const auto it = FChecks.find(aKey);
  return it == FChecks.end() ? nullptr : it->second;
}
QLineEdit* TMonitorsSetupForm::Edit(TAppInfoKey aKey) const {
  const auto it = FEdits.find(aKey);
  return it == FEdits.end() ? nullptr : it->second;
}

// Writes every setting in the order of kItems and returns true only if none of them threw.
bool TMonitorsSetupForm::bbtnSaveSMSSetupClick() {
  // Disabled while saving, enabled again in every case.
  auto* button = findChild<QPushButton*>(QStringLiteral("bbtnSaveSMSSetup"));
  if (button) button->setEnabled(false);
  // The destructor runs on each way out of the method, so the button comes back after success,
  // after the error return and if some other exception passes through. On an error it stays
  // disabled until the message box is closed.
  struct TEnable {
    QPushButton* Button;
    ~TEnable() {
      if (Button) Button->setEnabled(true);
    }
  } enable{button};
  const TAppInfo info;
  try {
    // Settings are written one at a time and nothing is taken back. If ImgTimerByCheckOut holds no
    // number, the entries before it are already stored and those after it keep their old values.
    for (const TSetupItem& i : kItems) {
      if (IsFlag(i.key)) {
        // Relies on the constructor having made a control for each entry; for a missing key the
        // map would insert a null pointer, used at once.
        info.WriteFlag(i.key, FChecks[i.key]->isChecked());
      } else if (AppInfoKeyRow(i.key).Kind == TSettingKind::Integer) {
        // Integers come from a display list or an edit field, depending on which map has the key.
        // A display list's key has to be of kind Integer, since the text branch looks only in
        // FEdits.
        const QString text = FLists.count(i.key) ? FLists[i.key]->currentText() : FEdits[i.key]->text();
        bool ok = false;
        const int n = text.toInt(&ok);
        // Leaves the loop through the handler below. toStdString encodes as UTF-8, which is why
        // the handler decodes with fromUtf8; both must stay the same for the Chinese text to
        // survive.
        if (!ok) throw std::runtime_error(QStringLiteral(u"\"%1\"不是有效的整数").arg(text).toStdString());
        info.WriteInteger(i.key, n);
      } else {
        info.WriteText(i.key, FEdits[i.key]->text());
      }
    }
  } catch (const std::exception& e) {
    AppMessageBox(QStringLiteral(u"保存发生异常 请检查文件属性是否是只读") + QString::fromUtf8(e.what()), AppCaption, MB::ICONINFORMATION);
    return false;
  }
  // Reached only when all settings were written, so the hint never appears together with the error
  // message.
  ShowPanelHint(pnlAWoke, Qt::red, 1000);
  return true;
}
