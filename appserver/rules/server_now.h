// The server's clock for the rules that keep or compare times (login
// throttling, server time, last checkout). Tests put a clock of their own.
#pragma once
#include <functional>

#include "platform/date_time.h"

TDateTime ServerNow();
// An empty function puts the system clock back.
void SetServerNow(std::function<TDateTime()> now);
