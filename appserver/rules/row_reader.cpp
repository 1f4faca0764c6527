/*
 * Turns query results and packet values into the text, money and times that rules work with, and
 * runs their small writes. Null input comes out as a null text, zero money or day 0, so callers
 * need no null check of their own.
 */
#include "appserver/rules/row_reader.h"

#include <QSqlRecord>

#include "appserver/database.h"
#include "appserver/server_rule.h"

QString FieldText(const QSqlRecord& row, const char* name) { return TextOf(row.value(QString::fromLatin1(name))); }

QString ScalarText(TDatabase& db, const QString& sql, const QVariantList& values) { return TextOf(db.Scalar(sql, values)); }

QVariantList BoundValues(const std::vector<Variant>& params) {
  QVariantList out;
  for (const Variant& v : params) out << (v.isNull() ? QVariant() : v.toQVariant());
  return out;
}

Currency MoneyOf(const Variant& v) { return v.isEmptyOrNull() ? Currency() : v.toCurrency(); }

Currency MoneyColumn(TDatabase& db, const QVariant& v) {
  return v.isNull() ? Currency() : db.FromDb(v, TColumnKind::Money).toCurrency(true);
}

// The commit comes before the return, so a caller acts on the count only after the change stands.
int ChangedRows(TDatabase& db, const QString& sql, const QVariantList& values) {
  TWriteTransaction tx(db);
  const int n = db.Exec(sql, values).numRowsAffected();
  tx.Commit();
  return n;
}

bool DeleteByKey(TDatabase& aDb, const QString& aSql, const QString& aKey, const QString& aMissing, QString& oMessage) {
  oMessage.clear();
  // A key of " 12 " deletes the rows of "12".
  if (ChangedRows(aDb, aSql, {aKey.trimmed()}) > 0) return true;
  oMessage = aMissing;
  return false;
}

TDateTime LatestTime(TDatabase& db, const QString& sql, const QString& shopID) {
  const Variant v = db.FromDb(db.Scalar(sql, {NotNullText(shopID)}), TColumnKind::DateTime);
  return v.isEmptyOrNull() ? TDateTime(0) : v.toDateTime();
}
