// The local clock kept on the server's: the start-up and the main window's
// heartbeat read the server's time, and when the two lie two or more whole
// minutes apart the local clock is set to it.
#pragma once
#include <QString>
#include <functional>

#include "platform/date_time.h"

// The server's time text read with the program's date and time formats;
// the local time (RoutineNow) when it does not parse.
TDateTime ParseServerTime(const QString& aText);
// True when the two lie two or more whole minutes apart.
bool ClockNeedsSetting(TDateTime aServer, TDateTime aLocal);
// Reads the text, sets the local clock when ClockNeedsSetting holds, and
// answers the server's time.
TDateTime SyncLocalClock(const QString& aServerText);

// Sets the computer's clock; false when the system refuses (the program
// may not set it), which is logged and otherwise left. Tests replace it.
using TLocalClockSetter = std::function<bool(TDateTime)>;
void SetLocalClockSetter(TLocalClockSetter aSetter);  // empty: the system's
bool SetLocalClock(TDateTime aTime);
