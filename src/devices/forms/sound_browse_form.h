// "声音播报配置": the shop's sound cards on the first tab, the
// broadcast settings (which cards speak each type, how often, how) on the
// second.
#pragma once
#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class TClientDataSet;
class TDataSetModel;
class TEditGroup;
class TGridLayoutFile;
class TMasterDataEditor;

class TSoundBrowseForm : public QDialog {
  Q_OBJECT

 public:
  // This computer's audio output devices by description; the default reads
  // the multimedia device list. Tests set their own.
  static std::function<QStringList()> SoundDevices;

  explicit TSoundBrowseForm(QWidget* aOwner = nullptr);
  ~TSoundBrowseForm() override;

  void RefreshAll();
  void AddRow();
  void DeleteRow();
  void CancelChanges();
  void Save();
  void SaveSounds();
  void SavePlaySoundRows();
  // "..." of "电脑名": this computer's name into the current card.
  void UseThisComputer();

  QLabel* lblTitle;
  QTabWidget* pcMain;
  QTableView *gridSound, *gridConfig;
  TClientDataSet *cdsSound, *cdsPlaySound, *cdsConfig;
  TDataSetModel *SoundModel, *ConfigModel;
  // The edit groups "信息编辑" of the current card and of the current setting.
  TEditGroup *gbSoundEdit, *gbConfigEdit;
  QComboBox *cbbSoundName, *cbbType, *cbbPlayMode;
  QPushButton *btnComputer, *bbtnAdd, *bbtnDelete, *bbtnSave, *bbtnCancel, *bbtnRefresh, *bbtnClose;
  QFrame* pnlAWoke;
  int HintMilliseconds = 1000;

 protected:
  void done(int aResult) override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  void LoadSounds();
  void LoadBroadcastTypes();
  void LoadPlaySound();
  void Guard(const std::function<void()>& aCommand);
  std::unique_ptr<TMasterDataEditor> FSounds;
  TGridLayoutFile* FLayout = nullptr;
  int FAutoID = -10000;
};
