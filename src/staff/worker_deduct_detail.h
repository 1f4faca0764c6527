// The commission detail report's rows on the workstation: the field set it
// fixes once (by sale kind, clock kind, goods type and reward type), the
// server's rows poured into it by name, the placeholder workers removed,
// the local filter, the base wage hidden without right 254 and the sum a
// wage check signs off. Widget free.
#pragma once
#include <QString>
#include <QStringList>

#include "platform/currency.h"
#include "platform/variant.h"

class TClientDataSet;

// The words of the clock kinds: the shop's "named" and "by rotation".
struct TDeductWords {
  QString Named, Rank;
};
// Builds the report's fields in their order (the dataset is closed and
// created anew, empty).
void BuildReportFields(TClientDataSet& aReport, const QStringList& aGoodsTypes, const QStringList& aHortativeTypes,
                       const TDeductWords& aWords);
// Appends the packet's rows by field name: text and decimal fields take
// values; a name outside the field set (a type added since the window
// opened) is skipped and answered once.
QStringList PourDeductRows(TClientDataSet& aReport, const Variant& aPacket);
// Deletes the rows of the placeholder workers "男", "女" and "随意".
void RemovePlaceholderWorkers(TClientDataSet& aReport);
// The local filter: 总提成<>0 unless zero rows are shown, the ticked job
// titles, the team (quotes doubled).
QString DeductFilter(bool aShowZero, const QStringList& aHeadShips, const QString& aTeam);
// Sets 基本工资 of every row to 0.
void ZeroBaseWage(TClientDataSet& aReport);
// The sum of the named columns of the current row (names split at ";",
// blank items skipped); a missing column raises the dataset's error.
Currency CheckDeductSum(TClientDataSet& aReport, const QString& aColumns);
