/*
 * Computes the time, value and text figures of the service windows from plain values, with no
 * state kept between calls. The minute functions turn day-based moments into milliseconds first
 * and differ in what they keep after that: whole seconds for cleaning and response, milliseconds
 * for service. An empty optional means that no figure exists yet.
 */
#include "reports/engines/service_figures.h"

#include <QTime>
#include <cmath>
#include <cstdlib>

namespace service_figures {

namespace {

int64_t WholeSeconds(TDateTime a, TDateTime b) {
  // A TDateTime counts days, 86400000 ms each. Rounding to milliseconds first keeps one second
  // stored as 0.99999 s from being cut to 0.
  const int64_t ms = std::llabs(std::llround((b.value() - a.value()) * 86400000.0));
  return ms / 1000;
}

double Round(double aValue, int aPlaces) {
  const double f = std::pow(10.0, aPlaces);
  return std::round(aValue * f) / f;
}

}  // namespace

double CleaningMinutes(std::optional<TDateTime> aStart, std::optional<TDateTime> aEnd) {
  if (!aStart || !aEnd) return 0;
  return double(WholeSeconds(*aStart, *aEnd)) / 60.0;
}

std::optional<double> ResponseMinutes(TDateTime aCalled, std::optional<TDateTime> aAnswered) {
  if (!aAnswered) return std::nullopt;
  // 100 seconds give 1.67.
  return Round(double(WholeSeconds(aCalled, *aAnswered)) / 60.0, 2);
}

std::optional<double> Efficiency(double aMinutes, int aCount) {
  if (aCount <= 0) return std::nullopt;
  return Round(aMinutes / aCount, 2);
}

std::optional<double> ServiceMinutes(std::optional<TDateTime> aEntered, std::optional<TDateTime> aDelivered) {
  if (!aEntered || !aDelivered) return std::nullopt;
  const double ms = std::fabs(std::round((aDelivered->value() - aEntered->value()) * 86400000.0));
  return Round(ms / 60000.0, 4);
}

Currency TimedValue(double aAmount, Currency aPrice) {
  return Currency::fromDouble(double(float(aAmount)) * aPrice.toDouble());
}

QString PresentMark(int aValue) { return aValue == 1 ? QStringLiteral("送") : QString(); }

QString CheckMark(int aValue) { return aValue == 1 ? QStringLiteral("√") : QString(); }

QString PayStateName(int aState) {
  switch (aState) {
    case 0: return QStringLiteral("生成订单");
    case 1: return QStringLiteral("付款流程中");
    case 2: return QStringLiteral("付款完成");
    default: return QString();
  }
}

QString SmsNumbers(const QStringList& aShownNumbers) {
  QString list;
  for (const QString& n : aShownNumbers) {
    // Blanks are skipped only until the first number: "", "11", "", "12" gives "11;;12".
    if (list.isEmpty() && n.trimmed().isEmpty()) continue;
    list += list.isEmpty() ? n.trimmed() : u';' + n.trimmed();
  }
  return list;
}

void BusinessDayOf(const QDate& aDate, const QString& aStartTime, const QString& aEndTime, QString& oStart, QString& oEnd) {
  const QTime s = QTime::fromString(aStartTime, QStringLiteral("HH:mm:ss")), e = QTime::fromString(aEndTime, QStringLiteral("HH:mm:ss"));
  // Equal times also count as crossing, so 08:00:00 to 08:00:00 spans a full day. A time that does
  // not parse keeps the end on the same date.
  const bool crossing = s.isValid() && e.isValid() && !(s < e);
  oStart = aDate.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + aStartTime;
  oEnd = (crossing ? aDate.addDays(1) : aDate).toString(QStringLiteral("yyyy-MM-dd")) + u' ' + aEndTime;
}

}  // namespace service_figures
