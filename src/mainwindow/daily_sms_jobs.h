// The main window's daily SMS jobs: birthday greetings, absence and expiry
// reminders. Each reads its recipients from the module owning their list; a
// job whose source is empty sends nothing. The hand-over report is the
// reports module's job (TMainFormPoint::HandOverJob).
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "foundation/daily_sms_sources.h"
#include "foundation/module_registry.h"
#include "foundation/service_slot.h"
#include "platform/date_time.h"

class QWidget;

// Runs the daily job of aPoint for aToday; false when its recipient source
// is not there (nothing sent, nothing written).
bool RunDailySmsJob(TMainFormPoint aPoint, const TDateTime& aToday, QWidget* aOwner);
