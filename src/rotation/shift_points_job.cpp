/*
 * Keeps shift times as text and handles each at most once a day. LastDate carries that mark
 * between calls of Run, so the same object has to be kept.
 */
#include "rotation/shift_points_job.h"

#include "platform/client_data_set.h"

void TShiftPointsJob::AddPoints(TClientDataSet& aShifts) {
  const auto add = [this](const QString& aTime) {
    if (aTime.isEmpty()) return;
    for (const TPoint& p : Points)
      if (p.Time == aTime) return;
    // The old date makes a new point due on the very day it is added.
    Points.push_back({aTime, TDateTime::EncodeDate(1999, 1, 1)});
  };
  if (!aShifts.Active()) return;
  for (aShifts.First(); !aShifts.Eof(); aShifts.Next()) {
    add(aShifts.FieldByName(QStringLiteral("F_TIME"))->AsString());
    if (TField* off = aShifts.FindField(QStringLiteral("F_TIMEOFF")); off && !off->IsNull()) add(off->AsString());
  }
}

void TShiftPointsJob::Run(TDateTime aNow, const std::function<void()>& aUpdate) {
  const TDateTime today = aNow.DatePart();
  for (TPoint& p : Points) {
    if (p.LastDate.DatePart().value() >= today.value()) continue;
    TDateTime time;
    if (!TDateTime::TryStrToDateTime(p.Time, &time)) continue;
    const TDateTime at(today.value() + time.TimePart().value());
    if (at.value() > aNow.value()) continue;
    // A 09:00 point noticed at 09:08 is 480 seconds late and updates; at 09:11 it is 660 and is
    // only marked.
    if (TDateTime::SecondsBetween(aNow, at) <= 600) aUpdate();
    p.LastDate = aNow;
  }
}
