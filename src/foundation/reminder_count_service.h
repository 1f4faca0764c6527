// The counts behind the main window's reminder labels, filled by the
// module that keeps the reminders.
#pragma once
#include <QString>
#include <functional>

#include "foundation/service_slot.h"

// The pending count of a reminder kind by its key ("AworkClientBirthday",
// ...), one server count query per key.
struct TReminderCountService {
  std::function<int(const QString& aKey)> Count;
};
WEXO_SERVICE_SLOT(TReminderCountService);
