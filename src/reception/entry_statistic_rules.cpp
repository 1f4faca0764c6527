/*
 * Turns the two box states and the period into a filter text; the period matters just when the
 * entered box alone is checked.
 */
#include "reception/entry_statistic_rules.h"

#include "serverlink/dssm_fields.h"

QString TEntryStatisticRules::RowFilter(bool aEntered, bool aOnScene, const QString& aStart, const QString& aEnd) {
  if (aEntered && aOnScene) return QStringLiteral("1=1");
  if (aOnScene) return QStringLiteral(" F_LeaveTime is null ");
  // Both bounds are strict: an entry at exactly the start or end time does not match.
  if (aEntered)
    return QStringLiteral(" (F_EnterTime > ") + QuotedFilterText(aStart) + QStringLiteral(") and (F_EnterTime < ") +
           QuotedFilterText(aEnd) + QStringLiteral(")");
  return QString();
}
