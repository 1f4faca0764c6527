// The business day of the reception windows: the business date and the
// date ranges the lists start with or pick from a preset. S and E are the
// business start and end times ("HH:mm:ss"); the day passes midnight when S
// is not earlier than E, and then the business date is yesterday while the
// current time is not later than E.
#pragma once
#include <QString>

#include "platform/date_time.h"

struct TReceptionDayRange {
  TDateTime Start;
  TDateTime End;
  // "yyyy-MM-dd HH:mm:ss", as the server's range reads take them.
  QString StartText() const { return Start.toDateTimeString(); }
  QString EndText() const { return End.toDateTimeString(); }
};

enum class TDayPreset { Today, Yesterday, ThisMonth };

class TReceptionDay {
 public:
  TReceptionDay(QString aStart, QString aEnd);

  bool PassesMidnight() const;
  TDateTime BusinessDate(TDateTime aNow) const;
  // The business day of aNow: D S to D E, or to D+1 E past midnight.
  TReceptionDayRange Day(TDateTime aNow) const;
  TReceptionDayRange Preset(TDayPreset aPreset, TDateTime aNow) const;
  // The guest-flow window's first period: the calendar day when
  // aCalendarDay, else the business day.
  TReceptionDayRange EntryStatisticPeriod(bool aCalendarDay, TDateTime aNow) const;

 private:
  TDateTime At(TDateTime aDate, const QString& aTime) const;
  QString FStart, FEnd;
};
