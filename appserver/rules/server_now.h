// The server's clock for the rules that keep or compare times (login
// throttling, server time, last checkout). Tests put a clock of their own.
#pragma once
#include <QString>
#include <QVariant>
#include <functional>

#include "platform/date_time.h"

TDateTime ServerNow();
// An empty function puts the system clock back.
void SetServerNow(std::function<TDateTime()> now);

class TDatabase;
// Now as "yyyy-MM-dd HH:mm:ss", and as a date-time value bound for the database.
QString ServerNowText();
QVariant ServerNowValue(TDatabase& db);

// The business date of a moment (system parameters BusinessStartTime and
// BusinessEndTime): with a day that passes midnight (start not before end)
// the day before until the end time has passed. And that day's start.
TDateTime BusinessDate(TDatabase& db, TDateTime now);
TDateTime BusinessDayStart(TDatabase& db, TDateTime now);
