// "智能开关管理": the shop's switches (name, position, delay type) on the
// first tab, the patterns switched at opening and cleaning on the second,
// and the special switch with the goods it follows.
#pragma once
#include "devices/forms/device_setup_form.h"

class QComboBox;
class QGroupBox;
class QListWidget;
class TDataSetModel;
class TEditGroup;

class TWexoSwitchForm : public TDeviceSetupForm {
  Q_OBJECT

 public:
  explicit TWexoSwitchForm(QWidget* aOwner = nullptr);
  ~TWexoSwitchForm() override;

  // "刷新(&F)": switches, special-switch settings, the pattern grid.
  void RefreshAll() override;
  void SaveSwitches() { SaveDevices(); }
  void SavePatterns();
  // "保 存(&S)" of the special-switch group.
  void SaveSpecialSwitch();

  QTableView *gridSwitch, *gridPattern;
  TClientDataSet *cdsSwitch, *cdsPlaySwitch, *cdsPlaySwitchConfig;
  TDataSetModel *SwitchModel, *PatternModel;
  // The edit groups "信息编辑" of the switch list and of the pattern grid.
  TEditGroup *gbSwitchEdit, *gbPatternEdit;
  QGroupBox* gbSpecial;
  QComboBox* cbbSpecial;
  QListWidget* lstGoods;
  QPushButton *btnSpecialSave, *btnSpecialCancel;

 protected:
  void AppendSetting() override;
  void SaveSettings() override { SavePatterns(); }
  void ReloadShared() override;

 private:
  void LoadSwitches();
  void LoadPatterns();
  void LoadSpecialSwitch();
};
