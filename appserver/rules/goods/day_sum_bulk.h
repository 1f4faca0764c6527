// A bulk write of takings rows (the history's clear and restore, the demo
// history): while its mark stands the day-sum triggers leave the sums alone
// (schema goods/1001), and the days it notes are summed anew once, from
// the rows, when the mark goes.
#pragma once
#include <QString>
#include <QVariantList>

class TDatabase;

namespace DaySumBulk {

void Begin(TDatabase& aDb);
// Notes the checkout and entry days of the lines V_DAYSUMLINE picks with
// `where` (a condition with its bound values).
void NoteDays(TDatabase& aDb, const QString& where, const QVariantList& values);
// Sums the noted days anew.
void End(TDatabase& aDb);

}  // namespace DaySumBulk
