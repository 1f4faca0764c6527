#include "reception/reception_day.h"

#include <QTime>

namespace {

QTime TimeOfDay(const QString& aText) {
  QTime t = QTime::fromString(aText, QStringLiteral("HH:mm:ss"));
  if (!t.isValid()) t = QTime::fromString(aText, QStringLiteral("H:mm:ss"));
  if (!t.isValid()) t = QTime(0, 0);
  return t;
}

}  // namespace

TReceptionDay::TReceptionDay(QString aStart, QString aEnd) : FStart(std::move(aStart)), FEnd(std::move(aEnd)) {}

bool TReceptionDay::PassesMidnight() const { return TimeOfDay(FStart) >= TimeOfDay(FEnd); }

TDateTime TReceptionDay::At(TDateTime aDate, const QString& aTime) const {
  const QTime t = TimeOfDay(aTime);
  return TDateTime(aDate.DatePart().value() + TDateTime::EncodeTime(t.hour(), t.minute(), t.second()).value());
}

TDateTime TReceptionDay::BusinessDate(TDateTime aNow) const {
  const TDateTime today = aNow.DatePart();
  if (PassesMidnight() && aNow.toQTime() <= TimeOfDay(FEnd)) return today.IncDay(-1);
  return today;
}

TReceptionDayRange TReceptionDay::Day(TDateTime aNow) const {
  const TDateTime d = BusinessDate(aNow);
  return {At(d, FStart), At(PassesMidnight() ? d.IncDay(1) : d, FEnd)};
}

TReceptionDayRange TReceptionDay::Preset(TDayPreset aPreset, TDateTime aNow) const {
  const TDateTime d = BusinessDate(aNow);
  switch (aPreset) {
    case TDayPreset::Today:
      return Day(aNow);
    case TDayPreset::Yesterday:
      return {At(d.IncDay(-1), FStart), At(PassesMidnight() ? d : d.IncDay(-1), FEnd)};
    case TDayPreset::ThisMonth: {
      const TDateTime today = aNow.DatePart();
      if (today.Day() == 1) return {At(d, FStart), At(d.IncDay(1), FEnd)};
      return {At(TDateTime::EncodeDate(today.Year(), today.Month(), 1), FStart), At(d, FEnd)};
    }
  }
  return Day(aNow);
}

TReceptionDayRange TReceptionDay::EntryStatisticPeriod(bool aCalendarDay, TDateTime aNow) const {
  if (!aCalendarDay) return Day(aNow);
  const TDateTime today = aNow.DatePart();
  return {At(today, QStringLiteral("00:00:00")), At(today, QStringLiteral("23:59:59"))};
}
