// A floor's read: a statement run on the database, every column of every
// row read.
#pragma once
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <cstdint>

#include "appserver/database.h"

inline int64_t ReadRows(TDatabase& aDb, const QString& aSql, const QVariantList& aValues) {
  QSqlQuery q = aDb.Exec(aSql, aValues);
  int64_t n = 0;
  const int columns = q.record().count();
  while (q.next()) {
    for (int c = 0; c < columns; ++c) benchmark::DoNotOptimize(q.value(c));
    ++n;
  }
  return n;
}
