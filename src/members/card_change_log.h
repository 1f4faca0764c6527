// The card change log without its window: the default period from the
// business day, the list of a period and shops with its calculated
// columns.
#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>

class TClientDataSet;

namespace CardChangeLog {

struct TPeriod {
  QString Start, End;  // "yyyy-MM-dd HH:mm:ss"
};
// The business date one month back at the start time to the business
// date's end (the next day's end time when the day runs across midnight).
TPeriod DefaultPeriod(const QString& aStartTime, const QString& aEndTime, const QDateTime& aNow);
// F_NOLDCANCOSTMONEY, F_PNEWCANCOSTMONEY and F_ISSTOPFLAG, added before the
// packet is loaded.
void AddCalcFields(TClientDataSet& aList);
// The list's record structure, for the cloud's rows.
QByteArray Structure();
void Load(const QString& aStart, const QString& aEnd, const QString& aShops, TClientDataSet& oList);

}  // namespace CardChangeLog
