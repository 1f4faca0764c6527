#include "reports/report_period.h"

#include <QDateTimeEdit>
#include <cmath>

namespace report_period {

bool Crossing(const QString& aStartTime, const QString& aEndTime) { return !(aStartTime < aEndTime); }

TDateTime BusinessDate(const QString& aStartTime, const QString& aEndTime, TDateTime aNow) {
  const TDateTime today(std::floor(aNow.value()));
  if (!Crossing(aStartTime, aEndTime)) return today;
  TDateTime end;
  TDateTime::TryStrToTime(aEndTime, &end);
  return aNow.value() - today.value() > end.value() ? today : today.IncDay(-1);
}

void Apply(QDateTimeEdit* aStart, QDateTimeEdit* aEnd, int aIndex, const QString& aStartTime, const QString& aEndTime,
           TDateTime aNow) {
  const TDateTime d = BusinessDate(aStartTime, aEndTime, aNow);
  const bool crossing = Crossing(aStartTime, aEndTime);
  TDateTime start = d, end = crossing ? d.IncDay(1) : d;
  if (aIndex == 1) {
    start = d.IncDay(-1);
    end = crossing ? d : d.IncDay(-1);
  } else if (aIndex == 2) {
    int y = 0, m = 0, day = 0;
    aNow.DecodeDate(&y, &m, &day);
    if (day == 1) {
      end = d.IncDay(1);
    } else {
      start = TDateTime::EncodeDate(y, m, 1);
      end = d;
    }
  }
  aStart->setDateTime(TDateTime::StrToDateTime(start.toDateString() + u' ' + aStartTime).toQDateTime());
  aEnd->setDateTime(TDateTime::StrToDateTime(end.toDateString() + u' ' + aEndTime).toQDateTime());
}

}  // namespace report_period
