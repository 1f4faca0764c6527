// Small helpers of the reception rules: time bounds from the
// workstations' texts and system parameters.
#pragma once
#include <QSqlQuery>
#include <QString>
#include <vector>

#include "appserver/database.h"
#include "appserver/server_rule.h"
#include "platform/variant.h"

namespace ReceptionSql {

// "yyyy-MM-dd HH:mm:ss" (or a date alone) as a date-time value; other text
// stays text.
Variant TimeBound(const QString& aText);

}  // namespace ReceptionSql
