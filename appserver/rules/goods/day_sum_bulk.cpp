/*
 * Keeps the state of a bulk write in T_DAYSUMBULK: one mark row of kind 0, and the noted days as
 * rows of kind 1 and 2.
 */
#include "appserver/rules/goods/day_sum_bulk.h"

#include "appserver/database.h"

namespace DaySumBulk {

void Begin(TDatabase& aDb) { aDb.Exec(QStringLiteral("INSERT INTO T_DAYSUMBULK (F_KIND, F_DATE) VALUES (0, '')")); }

void NoteDays(TDatabase& aDb, const QString& where, const QVariantList& values) {
  // `where` fills both halves of the UNION, so its values are bound twice, in the same order.
  aDb.Exec(QStringLiteral("INSERT INTO T_DAYSUMBULK (F_KIND, F_DATE) SELECT 1, F_DATE FROM V_DAYSUMLINE WHERE (%1) "
                          "AND F_DATE IS NOT NULL UNION SELECT 2, F_ENTRYDATE FROM V_DAYSUMLINE WHERE (%1) "
                          "AND F_ENTRYDATE IS NOT NULL")
               .arg(where),
           values + values);
}

void End(TDatabase& aDb) { aDb.Exec(QStringLiteral("DELETE FROM T_DAYSUMBULK WHERE F_KIND = 0")); }

}  // namespace DaySumBulk
