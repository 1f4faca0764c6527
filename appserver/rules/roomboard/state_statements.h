// The statements of the technicians' and lines' state changes: bound
// values and the rows a change met.
#pragma once
#include <QSqlQuery>
#include <QVariantList>
#include <initializer_list>

#include "appserver/database.h"

inline QVariantList StateValues(std::initializer_list<QVariant> values) { return QVariantList(values); }

inline int StateAffected(TDatabase& db, const QString& sql, const QVariantList& values) {
  QSqlQuery q = db.Exec(sql, values);
  const int n = q.numRowsAffected();
  q.finish();
  return n;
}
