// The background service's job "班次更新": at each shift's start and end
// time the rotation is brought up to date once a day. A time noticed more
// than 10 minutes late is only marked as handled for the day.
#pragma once
#include <QString>
#include <functional>
#include <vector>

#include "platform/date_time.h"

class TClientDataSet;

class TShiftPointsJob {
 public:
  struct TPoint {
    QString Time;        // a time of day as text
    TDateTime LastDate;  // when it was last handled
  };
  // Adds the start time (F_TIME) and end time (F_TIMEOFF) of every shift
  // not held yet, each text once.
  void AddPoints(TClientDataSet& aShifts);
  // Every point last handled before today whose time today has come:
  // aUpdate runs when it came at most 10 minutes ago; the point is marked
  // as handled either way.
  void Run(TDateTime aNow, const std::function<void()>& aUpdate);
  std::vector<TPoint> Points;
};
