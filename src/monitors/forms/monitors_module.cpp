/*
 * Connects the wall screens to the main window through the module registry: three menu commands,
 * one start-up job and a service that opens a screen by class name. Slot 1 of each kind is created
 * by its menu command, while slots 2 and 3 come from the stored settings in OpenStartupMonitors.
 * ShopParameter.IsUseMonitorManager decides between these settings and the extension-screen
 * manager, both for the set-up command and at start-up.
 */
#include "monitors/forms/monitors_module.h"

#include <QWidget>

#include "devices/wall_screen_opener.h"
#include "foundation/app_info.h"
#include "foundation/module_registry.h"
#include "foundation/system_parameter.h"
#include "monitors/forms/monitors_setup_form.h"
#include "monitors/forms/room_state_for_monitor_form.h"
#include "monitors/forms/tea_state_for_monitor_form.h"
#include "monitors/monitor_rules.h"

namespace {

TMonitorsSetupForm* MonitorsSetupForm = nullptr;

// A room screen of slot 2 or 3 anew on its display (the previous one freed).
void OpenRoomSlot(TRoomStateForMonitorForm*& aSlot, int aSlotNumber, int aDisplay, QWidget* aOwner) {
  // The slot is a reference to the global pointer, so the new screen replaces the old one for all
  // who use that global. On first use the slot is null and the delete does nothing.
  delete aSlot;
  aSlot = new TRoomStateForMonitorForm(aOwner);
  aSlot->SetMonitorIndex(aDisplay);
  aSlot->setWindowTitle(RoomMonitorCaption(aSlotNumber));
  aSlot->show();
}

// The slot number only selects the title; the display is a separate number. Slot 3 may well stand
// on display 1.
void OpenTeaSlot(TTeaStateForMonitorForm*& aSlot, int aSlotNumber, int aDisplay, QWidget* aOwner) {
  delete aSlot;
  aSlot = new TTeaStateForMonitorForm(aOwner);
  aSlot->SetMonitorIndex(aDisplay);
  aSlot->setWindowTitle(TeaMonitorCaption(aSlotNumber));
  aSlot->show();
}

}  // namespace

// The four flags are independent, and a display number is read only when its flag is on. A further
// call replaces the screens whose flags are on and leaves the other slots as they are.
void OpenStartupMonitors(QWidget* aOwner) {
  const TAppInfo info;
  using K = TAppInfoKey;
  if (info.ReadFlag(K::IsShowMonitorByRoomState))
    OpenRoomSlot(RoomStateForMonitorForm2, 2, info.ReadInteger(K::MonitorByRoomState), aOwner);
  if (info.ReadFlag(K::IsShowMonitorByRoomState1))
    OpenRoomSlot(RoomStateForMonitorForm3, 3, info.ReadInteger(K::MonitorByRoomState1), aOwner);
  if (info.ReadFlag(K::IsShowMonitorByTeaState))
    OpenTeaSlot(TeaStateForMonitorForm2, 2, info.ReadInteger(K::MonitorByTeaState), aOwner);
  if (info.ReadFlag(K::IsShowMonitorByTeaState1))
    OpenTeaSlot(TeaStateForMonitorForm3, 3, info.ReadInteger(K::MonitorByTeaState1), aOwner);
}

void RegisterMonitorsModule(TModuleRegistry& aRegistry) {
  aRegistry.AddMenuCommand({QStringLiteral("mmiRoomForMonitors")}, {0, QString(), [](QWidget*) {
                              // Created at the first click without an owner and used again
                              // afterwards; later clicks just show the same window.
                              if (!RoomStateForMonitorForm) RoomStateForMonitorForm = new TRoomStateForMonitorForm();
                              RoomStateForMonitorForm->setWindowTitle(RoomMonitorCaption(1));
                              RoomStateForMonitorForm->show();
                            }});
  aRegistry.AddMenuCommand({QStringLiteral("pmmiTeaForMonitor")}, {0, QString(), [](QWidget*) {
                              if (!TeaStateForMonitorForm) TeaStateForMonitorForm = new TTeaStateForMonitorForm();
                              TeaStateForMonitorForm->show();
                            }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiMonitorsSetup")}, {0, QString(), [](QWidget* aOwner) {
                              // Tested at each click, not at registration, so a changed parameter
                              // takes effect without registering again. Without a manager service
                              // nothing is opened.
                              if (ShopParameter.IsUseMonitorManager) {
                                if (auto* manager = ServiceOrNotice<TMonitorManagerSetupWindow>()) manager->Show(aOwner);
                                return;
                              }
                              ShowModalForm(MonitorsSetupForm, aOwner);
                            }});
  // With the extension-screen manager on, the devices' manager opens the
  // screens; otherwise the start-up screens of MonitorSetup.ini.
  aRegistry.AddJob(TMainFormPoint::OpenExtensionScreens, [](TMainFormContext& aContext) {
    if (!ShopParameter.IsUseMonitorManager) OpenStartupMonitors(aContext.Owner);
  });
  // Makes a new window on each call and does not store it in the slot globals; the caller gets the
  // pointer. The class name must match exactly, and any other name returns null before anything is
  // shown.
  aRegistry.Fill<TWallScreenOpener>().Open = [](const QString& aClass, const QString& aCaption, QSize aSize, int aDisplay,
                                                 QWidget* aOwner) -> QWidget* {
    TMonitorForm* screen = nullptr;
    if (aClass == u"TRoomStateForMonitorForm")
      screen = new TRoomStateForMonitorForm(aOwner);
    else if (aClass == u"TTeaStateForMonitorForm")
      screen = new TTeaStateForMonitorForm(aOwner);
    if (!screen) return nullptr;
    screen->setWindowTitle(aCaption);
    screen->resize(aSize);
    screen->show();
    // Moved after show, so that a position given to the window on showing does not override the
    // display's corner.
    screen->move(TMonitorForm::DisplayRect(aDisplay).topLeft());
    return screen;
  };
}
