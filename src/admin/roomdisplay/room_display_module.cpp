/*
 * Connects the display settings' callbacks to a single TRoomStateSetupForm that is made on first
 * use and then reused.
 */
#include "admin/roomdisplay/room_display_module.h"

#include <QCheckBox>

#include "admin/roomdisplay/room_state_setup_form.h"
#include "foundation/module_registry.h"

namespace {

// The one editor, made over the first owner that asks.
TRoomStateSetupForm& RoomStateSetup(QWidget* aOwner) {
  // The owner deletes the form with itself; the form's destructor then clears the global, so the
  // next call makes a new one.
  if (!RoomStateSetupForm) RoomStateSetupForm = new TRoomStateSetupForm(aOwner);
  return *RoomStateSetupForm;
}

}  // namespace

void RegisterAdminRoomDisplayModule(TModuleRegistry& aRegistry) {
  TRoomDisplaySetup& setup = aRegistry.Fill<TRoomDisplaySetup>();
  setup.Edit = [](QWidget* aOwner) { return RoomStateSetup(aOwner).exec() == QDialog::Accepted; };
  setup.Current = [](QWidget* aOwner) { return RoomStateSetup(aOwner).Settings(); };
  setup.SetStateHintShown = [](QWidget* aOwner, bool aShown) {
    TRoomStateSetupForm& w = RoomStateSetup(aOwner);
    w.chkStateHintForm->setChecked(aShown);
    w.SaveSettings();
  };
}
