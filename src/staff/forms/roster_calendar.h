// A month calendar painted by hand: the weekday names in row 0, the weeks
// Monday first in rows 1 to 6, each day with its number and the name of its
// shift, runs of equal names in one colour (purple, then blue), today in
// pink. A click on a day answers the day.
#pragma once
#include <QWidget>
#include <functional>

#include "platform/date_time.h"

class TRosterCalendar : public QWidget {
 public:
  explicit TRosterCalendar(QWidget* aParent = nullptr);

  void SetMonth(TDateTime aMonth);
  // The shift name drawn under a day ("" none).
  std::function<QString(int aDay)> DayText;
  std::function<void(int aDay)> DayClicked;
  // The day in the cell (row 1..6, column 0..6), 0 when blank.
  int DayAt(int aRow, int aColumn) const;

 protected:
  void paintEvent(QPaintEvent* aEvent) override;
  void mousePressEvent(QMouseEvent* aEvent) override;
  QSize sizeHint() const override { return {420, 300}; }

 private:
  TDateTime FMonth;
};
