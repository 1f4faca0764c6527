// The statement of the members' monthly settlement (its bound values in
// oValues), for the rule and the benchmark's floor.
#pragma once
#include <QString>
#include <QVariantList>

class TDatabase;

QString MonthSettlementSql(TDatabase& aDb, const QString& aShopID, const QString& aStartDateTime,
                           const QString& aEndDateTime, QVariantList& oValues);
