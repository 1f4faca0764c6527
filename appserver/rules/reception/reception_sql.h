// Small helpers of the reception rules: time bounds from the
// workstations' texts and system parameters.
#pragma once
#include <QSqlQuery>
#include <QString>
#include <vector>

#include "appserver/database.h"
#include "appserver/rules/plain_read.h"
#include "appserver/server_rule.h"
#include "platform/variant.h"

namespace ReceptionSql {

using ::TimeBound;

}  // namespace ReceptionSql
