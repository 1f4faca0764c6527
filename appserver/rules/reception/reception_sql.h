// Small helpers of the reception rules: the shop-list condition, time
// bounds from the workstations' texts, and reads bound value by value.
#pragma once
#include <QSqlQuery>
#include <QString>
#include <vector>

#include "appserver/database.h"
#include "appserver/server_rule.h"
#include "platform/variant.h"

namespace ReceptionSql {

// "column IN (...)" over the ids of a comma list, plain or quoted, each
// bound; an empty list means every shop ("1=1").
QString ShopListIs(const QString& aColumn, const QString& aShopList, std::vector<Variant>& aParams);
// "yyyy-MM-dd HH:mm:ss" (or a date alone) as a date-time value; other text
// stays text.
Variant TimeBound(const QString& aText);
// The statement with the values bound by their kinds, executed.
QSqlQuery Run(TDatabase& aDb, const QString& aSql, const std::vector<Variant>& aParams);
// A system parameter's value, empty when unset.
QString SystemParameter(TDatabase& aDb, const QString& aName);

}  // namespace ReceptionSql
