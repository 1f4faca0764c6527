/*
 * Draws a month as a header strip over six weeks of seven equal cells and turns a click back into
 * its day. Painting and clicking both work out the cell size themselves and share DayAt, so a
 * change of geometry must be made in both. Shift names are asked from DayText at each paint and
 * not kept, so new names show only after a repaint.
 */
#include "staff/forms/roster_calendar.h"

#include <QMouseEvent>
#include <QPainter>

#include "foundation/shared/shared_routines.h"

namespace {

constexpr int HeaderHeight = 24;

}  // namespace

TRosterCalendar::TRosterCalendar(QWidget* aParent) : QWidget(aParent) {
  FMonth = TDateTime::EncodeDate(RoutineNow().Year(), RoutineNow().Month(), 1);
  setMinimumSize(350, 220);
}

void TRosterCalendar::SetMonth(TDateTime aMonth) {
  FMonth = TDateTime::EncodeDate(aMonth.Year(), aMonth.Month(), 1);
  update();
}

// Needs FMonth on the 1st and k from 1 for Monday to 7 for Sunday. In a month starting on a
// Wednesday k is 3: row 1, column 2 gives 7 + 2 - 3 - 5 = 1, while column 0 gives -1 and is blank.
int TRosterCalendar::DayAt(int aRow, int aColumn) const {
  const int k = FMonth.DayOfTheWeek();
  const int day = 7 * aRow + aColumn - k - 5;
  return day >= 1 && day <= TDateTime::DaysInAMonth(FMonth.Year(), FMonth.Month()) ? day : 0;
}

void TRosterCalendar::paintEvent(QPaintEvent*) {
  static const QString names = QStringLiteral(u"一二三四五六日");
  QPainter p(this);
  p.fillRect(rect(), palette().base());
  const double w = width() / 7.0, h = (height() - HeaderHeight) / 6.0;
  p.setPen(palette().text().color());
  for (int c = 0; c < 7; ++c)
    p.drawText(QRectF(c * w, 0, w, HeaderHeight), Qt::AlignCenter, QStringLiteral(u"星期") + names[c]);
  const TDateTime today = RoutineNow();
  const QColor purple(128, 0, 128), blue(0, 0, 255);
  QString last;
  QColor colour = purple;
  bool first = true;
  for (int r = 1; r <= 6; ++r)
    for (int c = 0; c < 7; ++c) {
      const QRectF cell(c * w, HeaderHeight + (r - 1) * h, w, h);
      p.setPen(palette().mid().color());
      p.drawRect(cell);
      const int day = DayAt(r, c);
      if (!day) continue;
      if (day == today.Day() && FMonth.Month() == today.Month()) p.fillRect(cell.adjusted(1, 1, 0, 0), QColor(255, 128, 255));
      p.setPen(palette().highlight().color());
      p.drawText(cell.adjusted(2, 2, -4, 0), Qt::AlignRight | Qt::AlignTop, QString::number(day));
      const QString text = DayText ? DayText(day) : QString();
      // Names A, A, B, A come out purple, purple, blue, purple. Days without a name form a run
      // too.
      if (!first && text != last) colour = colour == purple ? blue : purple;
      first = false;
      last = text;
      p.setPen(colour);
      p.drawText(cell.adjusted(0, h / 3, 0, 0), Qt::AlignCenter, text);
    }
}

void TRosterCalendar::mousePressEvent(QMouseEvent* aEvent) {
  const double w = width() / 7.0, h = (height() - HeaderHeight) / 6.0;
  const QPointF at = aEvent->position();
  // int() cuts towards zero, so without this test a header click would count as row 1.
  if (at.y() < HeaderHeight) return;
  const int day = DayAt(1 + int((at.y() - HeaderHeight) / h), int(at.x() / w));
  if (day && DayClicked) DayClicked(day);
}
