// The room console (中控) of the smart rooms and its window "岚舟智能中控台":
// scenes, all switches on or off, brightness and temperature of a room (or
// of every room). No console exists on this machine: the console in use
// fills slot TRoomConsoleDevice; while it is empty the simulated console
// built in answers when "System.ini" [Devices] SimulatedRoomConsole is 1
// (the demo shop and tests set it; tests script it, failures included),
// and without either a command says the console cannot be reached.
// TSpecialSwitchStateForm switches the shop's special switch in every room.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

#include "foundation/base_form.h"
#include "foundation/service_slot.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;

class TRoomConsoleDevice {
 public:
  virtual ~TRoomConsoleDevice() = default;
  // Whether the room's device (or, without a room, every device) is set up
  // for the console.
  virtual bool RoomValid(const QString& aRoomID, const QString& aAddress) = 0;
  // Sends one command ("场景:迎宾", "全开", "全关", "亮度:60", "温度:26") to
  // the room (empty: every room); false with the device's reason.
  virtual bool Send(const QString& aRoomID, const QString& aAddress, const QString& aCommand, QString& aMessage) = 0;
};
WEXO_LATER_SERVICE_SLOT(TRoomConsoleDevice, "devices");

class TSimulatedRoomConsole : public TRoomConsoleDevice {
 public:
  bool RoomValid(const QString& aRoomID, const QString& aAddress) override;
  bool Send(const QString& aRoomID, const QString& aAddress, const QString& aCommand, QString& aMessage) override;
  // Rooms whose configuration is invalid.
  QStringList InvalidRooms;
  // The next commands fail with these reasons, one each.
  QStringList Failures;
  // What was sent: room + "|" + command, in order.
  QStringList Sent;
  void Reset();
};

TSimulatedRoomConsole* SimulatedRoomConsole();
// The console of the slot, else the simulated one when the setting chooses
// it, else null.
TRoomConsoleDevice* RoomConsole();

inline const QString RoomConsoleMissingText = QStringLiteral(u"无法连接中控设备!");

inline const QString RoomConsoleInvalidText =
    QStringLiteral(u"房间配置错误, 请检查:主菜单->系统管理->沐铃匣设置->设备配置");

class TGDConsoleCenterForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TGDConsoleCenterForm(QWidget* aOwner = nullptr);
  // Loads the room (empty: every room); NotValid() afterwards tells
  // whether its configuration is invalid.
  void LoadData(const QString& pvRoomID, const QString& pvAddress, bool pvAloneMode, const QString& pvSceneName);
  bool NotValid() const { return FNotValid; }
  // One console command; a failure is told to the operator.
  bool SendCommand(const QString& aCommand);

  QString RoomID, Address;
  bool AloneMode = true;
  QLabel* lblRoom;
  QComboBox* cbScene;
  QPushButton *btnScene, *btnAllOn, *btnAllOff, *btnClose;
  QSlider* tbBrightness;
  QSpinBox* seTemperature;
  QPushButton *btnBrightness, *btnTemperature;

 private:
  bool FNotValid = false;
};

// The console window for a room: a fresh window shown modally, or the one
// application-owned window shown without waiting. An invalid configuration
// shows RoomConsoleInvalidText instead.
void ShowGDConsoleCenterModal(const QString& aRoomID, bool aAloneMode);
void ShowGDConsoleCenter(const QString& aRoomID, bool aAloneMode);
// The shared window of ShowGDConsoleCenter (null before its first use).
TGDConsoleCenterForm* SharedGDConsoleCenterForm();

class TSpecialSwitchStateForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TSpecialSwitchStateForm(QWidget* aOwner = nullptr);
  QPushButton *btnAllOn, *btnAllOff, *btnClose;
  QLabel* lblState;
};
