// How long the workstation has had no keyboard or mouse input: counted by
// an application-wide event filter from the program's own input, the one
// the program can see on every platform.
#pragma once
#include <QtGlobal>

// Milliseconds since the last input event; the filter is installed on the
// first call (on the user-interface thread), counting from then.
qint64 InputIdleMilliseconds();
