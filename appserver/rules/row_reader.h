// Reading values out of query results, one way for every rule: a column's
// text, the first value of a statement, and a rule's bound values.
#pragma once
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <vector>

#include "platform/date_time.h"
#include "platform/variant.h"

class QSqlRecord;
class TDatabase;

// The value as text; a null text for a null value.
inline QString TextOf(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
// The named column of a row as text, null for a null value.
QString FieldText(const QSqlRecord& row, const char* name);
// The first column of the first row as text; null when there is no row or
// the value is null.
QString ScalarText(TDatabase& db, const QString& sql, const QVariantList& values = {});
// A rule's parameters as the values Db().Exec and Db().Scalar bind (a
// null one as a null value).
QVariantList BoundValues(const std::vector<Variant>& params);
// A packet value as text, null when it is null or unassigned.
inline QString TextOf(const Variant& v) { return v.isEmptyOrNull() ? QString() : v.toString(); }
// Runs a statement that changes rows, in a write transaction of its own;
// answers the rows it changed.
int ChangedRows(TDatabase& db, const QString& sql, const QVariantList& values);
// Deletes the rows of the key (aSql with one "?", the key trimmed); false
// with aMissing in oMessage when there were none.
bool DeleteByKey(TDatabase& aDb, const QString& aSql, const QString& aKey, const QString& aMissing, QString& oMessage);
// A packet value as money, 0 when it is null or unassigned.
Currency MoneyOf(const Variant& v);
// A money column's value as the database gives it, as money; 0 when null.
Currency MoneyColumn(TDatabase& db, const QVariant& v);

// The latest time of a shop in a table; day 0 (1899-12-30) when there is
// none, which never lies ahead of a local clock.
TDateTime LatestTime(TDatabase& db, const QString& sql, const QString& shopID);
