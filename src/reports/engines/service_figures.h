// What the floor service and member windows compute on the rows they show:
// cleaning, response and tea minutes, minutes per job, a timed card's
// value, the marks and names of flags and states, the SMS number list and
// the business day of a picked date.
#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/currency.h"
#include "platform/date_time.h"

namespace service_figures {

// The whole seconds between two moments (either way round), over 60; 0
// while either is missing.
double CleaningMinutes(std::optional<TDateTime> aStart, std::optional<TDateTime> aEnd);
// The same rounded to two places; none while the call is open.
std::optional<double> ResponseMinutes(TDateTime aCalled, std::optional<TDateTime> aAnswered);
// Minutes per job to two places; none for no job.
std::optional<double> Efficiency(double aMinutes, int aCount);
// Minutes with their fractions between entry and delivery, to four places;
// none before the delivery.
std::optional<double> ServiceMinutes(std::optional<TDateTime> aEntered, std::optional<TDateTime> aDelivered);
// A timed item's value: the count taken in single precision times the
// price, to the money type's four places.
Currency TimedValue(double aAmount, Currency aPrice);
// "送" for a free line (1), "√" for a set flag (1), else nothing.
QString PresentMark(int aValue);
QString CheckMark(int aValue);
// "生成订单", "付款流程中", "付款完成" for 0 to 2, else nothing.
QString PayStateName(int aState);
// The numbers of the shown rows joined by ";": nothing before the first
// number, an empty item for each later row without one.
QString SmsNumbers(const QStringList& aShownNumbers);
// The business day of a date: its start time on the date, its end time on
// the date or the next one when the day runs past midnight.
void BusinessDayOf(const QDate& aDate, const QString& aStartTime, const QString& aEndTime, QString& oStart, QString& oEnd);

}  // namespace service_figures
