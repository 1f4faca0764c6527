/*
 * Drives a room's console from two windows and supplies the simulated console. The console window
 * loads a room with LoadData, checks it through NotValid, and turns each button click into a text
 * command that SendCommand passes to the device. RoomConsole is asked anew for each check and
 * command, so no window keeps a device pointer. The special switch window bypasses this path and
 * calls SetSpecialSwitchAll.
 */
#include "devices/room_console.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/module_registry.h"
#include "foundation/shared/common_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/message_box_host.h"
#include "serverlink/cds_dssm.h"

namespace {

// The window deletes itself on close; QPointer then turns null, which tells ShowGDConsoleCenter to
// create a new one.
QPointer<TGDConsoleCenterForm> SharedConsoleForm;

QPushButton* ConsoleButton(const char* name, const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QLatin1String(name));
  // Buttons in a dialog are auto-default in Qt, so without this Enter in the temperature box could
  // press one and send a command.
  b->setAutoDefault(false);
  return b;
}

// The address stored for a room in the smart device list. It is empty when no room is given, the
// list is missing or closed, or the room has no entry, so callers must accept an empty address.
QString RoomAddress(const QString& room) {
  if (room.isEmpty() || !CdsDSSM || !CdsDSSM->cdsSmartList || !CdsDSSM->cdsSmartList->Active()) return QString();
  const Variant v = CdsDSSM->cdsSmartList->Lookup(QStringLiteral("F_RoomId"), Variant(room), QStringLiteral("F_ADDRESS"));
  return v.isEmptyOrNull() ? QString() : v.toString();
}

}  // namespace

bool TSimulatedRoomConsole::RoomValid(const QString& aRoomID, const QString&) { return !InvalidRooms.contains(aRoomID); }

bool TSimulatedRoomConsole::Send(const QString& aRoomID, const QString&, const QString& aCommand, QString& aMessage) {
  // A scripted failure is used up by one command, and that command is not added to Sent. With two
  // entries in Failures, the third command is the first to succeed.
  if (!Failures.isEmpty()) {
    aMessage = Failures.takeFirst();
    return false;
  }
  Sent << aRoomID + QLatin1Char('|') + aCommand;
  return true;
}

void TSimulatedRoomConsole::Reset() {
  InvalidRooms.clear();
  Failures.clear();
  Sent.clear();
}

TSimulatedRoomConsole* SimulatedRoomConsole() {
  static TSimulatedRoomConsole console;
  return &console;
}

TRoomConsoleDevice* RoomConsole() {
  // A registered device wins over the setting, so the simulated console cannot hide a real one.
  if (TRoomConsoleDevice* device = FindService<TRoomConsoleDevice>()) return device;
  if (TAppInfo::GetSystemIniNodeValue(QStringLiteral("Devices"), QStringLiteral("SimulatedRoomConsole")).trimmed() == u"1")
    return SimulatedRoomConsole();
  return nullptr;
}

TGDConsoleCenterForm::TGDConsoleCenterForm(QWidget* owner) : TBaseForm(owner) {
  setWindowTitle(QStringLiteral("岚舟智能中控台"));
  SetOriginCaption(windowTitle());
  auto* grid = new QGridLayout(this);
  lblRoom = new QLabel(this);
  lblRoom->setObjectName(QStringLiteral("lblRoom"));
  grid->addWidget(lblRoom, 0, 0, 1, 3);
  cbScene = new QComboBox(this);
  cbScene->setObjectName(QStringLiteral("cbScene"));
  cbScene->addItems({QStringLiteral("迎宾"), QStringLiteral("休息"), QStringLiteral("服务"), QStringLiteral("清扫")});
  btnScene = ConsoleButton("btnScene", QStringLiteral("场景"), this);
  grid->addWidget(cbScene, 1, 0, 1, 2);
  grid->addWidget(btnScene, 1, 2);
  btnAllOn = ConsoleButton("btnAllOn", QStringLiteral("全开"), this);
  btnAllOff = ConsoleButton("btnAllOff", QStringLiteral("全关"), this);
  grid->addWidget(btnAllOn, 2, 0);
  grid->addWidget(btnAllOff, 2, 1);
  tbBrightness = new QSlider(Qt::Horizontal, this);
  tbBrightness->setObjectName(QStringLiteral("tbBrightness"));
  tbBrightness->setRange(0, 100);
  tbBrightness->setValue(60);
  btnBrightness = ConsoleButton("btnBrightness", QStringLiteral("亮度"), this);
  grid->addWidget(tbBrightness, 3, 0, 1, 2);
  grid->addWidget(btnBrightness, 3, 2);
  seTemperature = new QSpinBox(this);
  seTemperature->setObjectName(QStringLiteral("seTemperature"));
  seTemperature->setRange(16, 32);
  seTemperature->setValue(26);
  btnTemperature = ConsoleButton("btnTemperature", QStringLiteral("温度"), this);
  grid->addWidget(seTemperature, 4, 0, 1, 2);
  grid->addWidget(btnTemperature, 4, 2);
  btnClose = ConsoleButton("btnClose", QStringLiteral("关闭"), this);
  grid->addWidget(btnClose, 5, 2);
  // The button sends the scene's visible text, so renaming an entry in cbScene also changes the
  // command, for example "场景:迎宾".
  connect(btnScene, &QPushButton::clicked, this, [this] { SendCommand(QStringLiteral("场景:") + cbScene->currentText()); });
  connect(btnAllOn, &QPushButton::clicked, this, [this] { SendCommand(QStringLiteral("全开")); });
  connect(btnAllOff, &QPushButton::clicked, this, [this] { SendCommand(QStringLiteral("全关")); });
  // The value is read at the click: moving the slider alone sends nothing, and a click at 60 sends
  // "亮度:60".
  connect(btnBrightness, &QPushButton::clicked, this,
          [this] { SendCommand(QStringLiteral("亮度:") + QString::number(tbBrightness->value())); });
  connect(btnTemperature, &QPushButton::clicked, this,
          [this] { SendCommand(QStringLiteral("温度:") + QString::number(seTemperature->value())); });
  connect(btnClose, &QPushButton::clicked, this, [this] { close(); });
}

// Can run repeatedly on one window, because the shared form is loaded again for each room. It
// replaces the room, address, mode and validity, but an empty scene name keeps the scene chosen
// before.
void TGDConsoleCenterForm::LoadData(const QString& room, const QString& address, bool alone, const QString& scene) {
  RoomID = room;
  Address = address.isEmpty() ? RoomAddress(room) : address;
  AloneMode = alone;
  const QString shown = GetRoomShowID(room);
  // The display number is preferred; a room without one is shown by its ID.
  lblRoom->setText(room.isEmpty() ? QStringLiteral("全部房间") : QStringLiteral("房间:") + (shown.isEmpty() ? room : shown));
  if (!scene.isEmpty()) cbScene->setCurrentText(scene);
  // Settings mode adjusts the room's stored scene only: no all-rooms switches.
  btnAllOn->setVisible(alone);
  btnAllOff->setVisible(alone);
  // Without a console the configuration cannot be checked; its commands
  // say so.
  TRoomConsoleDevice* console = RoomConsole();
  // Uses RoomID and Address, so both must be set above. No console gives false, which lets the
  // window open.
  FNotValid = console && !console->RoomValid(RoomID, Address);
}

bool TGDConsoleCenterForm::SendCommand(const QString& command) {
  QString message;
  bool ok = false;
  // A refusal, a missing console and an exception all end in the one message below. Catching here
  // also matters because clicks call this from Qt slots, which exceptions must not leave.
  try {
    if (TRoomConsoleDevice* console = RoomConsole())
      ok = console->Send(RoomID, Address, command, message);
    else
      message = RoomConsoleMissingText;
  } catch (const std::exception& e) {
    message = QString::fromUtf8(e.what());
  }
  if (!ok) AppMessageBox(QStringLiteral("中控命令执行失败:") + message, AppCaption, MB::ICONINFORMATION);
  return ok;
}

void ShowGDConsoleCenterModal(const QString& room, bool alone) {
  // Lives on the stack for the duration of exec(), so it must not get WA_DeleteOnClose as the
  // shared window does.
  TGDConsoleCenterForm form;
  form.LoadData(room, QString(), alone, QString());
  if (form.NotValid()) {
    AppMessageBox(RoomConsoleInvalidText, AppCaption, MB::ICONINFORMATION);
    return;
  }
  form.exec();
}

void ShowGDConsoleCenter(const QString& room, bool alone) {
  if (!SharedConsoleForm) {
    SharedConsoleForm = new TGDConsoleCenterForm(nullptr);
    // The window has no parent to free it, so closing it has to.
    SharedConsoleForm->setAttribute(Qt::WA_DeleteOnClose);
  }
  SharedConsoleForm->LoadData(room, QString(), alone, QString());
  if (SharedConsoleForm->NotValid()) {
    // The window may still be open for an earlier room. LoadData has already switched it to the
    // invalid one, so it is hidden before the message; hiding does not delete it, and the next
    // call can use it again.
    SharedConsoleForm->hide();
    AppMessageBox(RoomConsoleInvalidText, AppCaption, MB::ICONINFORMATION);
    return;
  }
  SharedConsoleForm->show();
  SharedConsoleForm->raise();
}

TGDConsoleCenterForm* SharedGDConsoleCenterForm() { return SharedConsoleForm.data(); }

TSpecialSwitchStateForm::TSpecialSwitchStateForm(QWidget* owner) : TBaseForm(owner) {
  setWindowTitle(QStringLiteral("特殊开关状态"));
  SetOriginCaption(windowTitle());
  auto* grid = new QGridLayout(this);
  // The switch ID is read once, when the window is created; a later change of the setting shows
  // only in a new window.
  lblState = new QLabel(QStringLiteral("特殊开关:") + ShopParameter.SpecialSwitchId, this);
  lblState->setObjectName(QStringLiteral("lblState"));
  grid->addWidget(lblState, 0, 0, 1, 3);
  btnAllOn = ConsoleButton("btnAllOn", QStringLiteral("全部打开"), this);
  btnAllOff = ConsoleButton("btnAllOff", QStringLiteral("全部关闭"), this);
  btnClose = ConsoleButton("btnClose", QStringLiteral("关闭"), this);
  grid->addWidget(btnAllOn, 1, 0);
  grid->addWidget(btnAllOff, 1, 1);
  grid->addWidget(btnClose, 1, 2);
  // The handlers capture nothing, since the action concerns the whole shop and needs no state of
  // this window. The connection still ends with the window, which is its context object.
  connect(btnAllOn, &QPushButton::clicked, this, [] { SetSpecialSwitchAll(true); });
  connect(btnAllOff, &QPushButton::clicked, this, [] { SetSpecialSwitchAll(false); });
  connect(btnClose, &QPushButton::clicked, this, [this] { close(); });
}
