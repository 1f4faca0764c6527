// The main window's reconnection status: while the server link is lost the
// borderless TWatingForm shows the attempt and, when the room board saved
// the picture of the rotation grid, the link to it; it hides once the link
// is back.
#pragma once

class QWidget;
class TModuleRegistry;
class TWatingForm;

// One heartbeat's report: aAttempt 1, 2, ... while lost, 0 when back.
void ShowReconnectStatus(QWidget* aOwner, int aAttempt);
// The status window (null until the link was first lost).
TWatingForm* ReconnectStatusForm();
void RegisterReconnectStatus(TModuleRegistry& aRegistry);
