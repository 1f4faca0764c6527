// "声音播报配置": the shop's sound cards on the first tab, the
// broadcast settings (which cards speak each type, how often, how) on the
// second.
#pragma once
#include <QStringList>
#include <functional>

#include "devices/forms/device_setup_form.h"

class QComboBox;
class TDataSetModel;
class TEditGroup;

class TSoundBrowseForm : public TDeviceSetupForm {
  Q_OBJECT

 public:
  // This computer's audio output devices by description; the default reads
  // the multimedia device list. Tests set their own.
  static std::function<QStringList()> SoundDevices;

  explicit TSoundBrowseForm(QWidget* aOwner = nullptr);
  ~TSoundBrowseForm() override;

  void RefreshAll() override;
  void SaveSounds() { SaveDevices(); }
  void SavePlaySoundRows();
  // "..." of "电脑名": this computer's name into the current card.
  void UseThisComputer();

  QTableView *gridSound, *gridConfig;
  TClientDataSet *cdsSound, *cdsPlaySound, *cdsConfig;
  TDataSetModel *SoundModel, *ConfigModel;
  // The edit groups "信息编辑" of the current card and of the current setting.
  TEditGroup *gbSoundEdit, *gbConfigEdit;
  QComboBox *cbbSoundName, *cbbType, *cbbPlayMode;
  QPushButton* btnComputer;

 protected:
  void AppendSetting() override;
  void SaveSettings() override { SavePlaySoundRows(); }
  void ReloadShared() override;

 private:
  void LoadSounds();
  void LoadBroadcastTypes();
  void LoadPlaySound();
};
