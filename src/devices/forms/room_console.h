// The room console window "岚舟智能中控台": one room's stored console state
// and the shop's scenes, edited and saved on the server, and live switching
// of one console or of all. Commands leave through the companion service
// (devices/center_console.h). TSpecialSwitchStateForm switches the shop's
// special switch in every room.
#pragma once
#include <QString>
#include <vector>

#include "foundation/base_form.h"

class QAbstractButton;
class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QTableWidget;
class TClientDataSet;

inline const QString RoomConsoleInvalidText =
    QStringLiteral(u"房间配置错误, 请检查:主菜单->系统管理->沐铃匣设置->设备配置");

class TGDConsoleCenterForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TGDConsoleCenterForm(QWidget* aOwner = nullptr);
  ~TGDConsoleCenterForm() override;
  // Loads the device of the address, else of the room; both empty: every
  // device. NotValid() afterwards: the room or address has no device.
  void LoadData(const QString& pvRoomID, const QString& pvAddress, bool pvAloneMode, const QString& pvSceneName);
  bool NotValid() const { return FNotValid; }
  void ClearNotValid() { FNotValid = false; }
  bool SceneEditing() const;

  void SaveRoomState();
  void AddScene(bool aCopy);
  void SaveScene();
  void DeleteScene();
  void SendSwitchMode();
  void SendUpdateDB();

  QString RoomID, Address;
  bool AloneMode = false;

  // Per function of ConsoleFunctions(), in its order: the control (null
  // for the long-press and temperature rows) and the enable box.
  std::vector<QAbstractButton*> Controls;
  std::vector<QCheckBox*> EnableBoxes;
  QSpinBox* seTemperature;
  QSlider* tbBright;
  QLabel *lblHeader, *lblRoom, *lblAddress;
  QLabel* Panels[3];
  QComboBox* cbScene;
  QGroupBox* gbScene;
  QCheckBox *cbSetEnable, *cbSceneEdit;
  QPushButton *btnSaveRoom, *btnAddScene, *btnCopyScene, *btnDeleteScene, *btnSaveScene, *btnLoad, *btnUpdateDB,
      *btnSwitchScene, *btnClose;
  TClientDataSet *cdsRoom, *cdsSmartList, *cdsGDCMode, *cdsGDCState;

 private:
  void ApplyAloneMode();
  void ApplySceneEditing();
  void FillFromBytes(int e1, int e2, int e3, int s1, int s2, int s3, int bright, int temperature);
  void ShowCurrentScene();
  void SelectScene(const QString& aName);
  void FillScenePicker();
  void DisableUnenabled();
  void SendAlone(int aCode, int aValue, bool aWithValue);
  void SetHeader();
  std::vector<bool> EnableFlags() const;
  std::vector<bool> StatusFlags() const;

  bool FNotValid = false;
  bool FLoadingUI = false;
  bool FChangingScene = false;
};

// The console window for a room: a fresh window shown modally, or the one
// application-owned window shown without waiting. A room without a device
// shows RoomConsoleInvalidText instead.
void ShowGDConsoleCenterModal(const QString& aRoomID, bool aAloneMode);
void ShowGDConsoleCenter(const QString& aRoomID, bool aAloneMode);
// The shared window of ShowGDConsoleCenter (null before its first use).
TGDConsoleCenterForm* SharedGDConsoleCenterForm();

// "特殊智能开关状态": the rooms whose special switch is on, from the devices'
// switch states; its menu switches the special switch in every room.
class TSpecialSwitchStateForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TSpecialSwitchStateForm(QWidget* aOwner = nullptr);
  // Captions the state column, asks every device for its states and lists
  // the rooms.
  void LoadStates();
  void Rebuild();
  QTableWidget* gridState;
  QAction *actFogAll, *actClearAll;

 protected:
  void showEvent(QShowEvent* aEvent) override;

 private:
  int Position() const;
};
