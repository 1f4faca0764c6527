/*
 * Lays out and paints one board of fixed-size cells, either rooms or technicians. SetRooms and
 * SetWorkers each replace the content and empty the other list, since counting and painting pick
 * the kind by whether FRooms is empty. Layout, painting and hit testing share BoardGridSize and
 * the cell constants, so a click finds the cell that was drawn there.
 */
#include "reception/destine_board_grid.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

QColor CellColour(unsigned rgb) { return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)); }

void SmallText(QPainter& p, int size, const QColor& colour) {
  QFont f = p.font();
  f.setPointSize(size);
  p.setFont(f);
  p.setPen(colour);
}

// The reserved times in blue, two a line, from aTop down.
void DrawTimes(QPainter& p, const QRect& r, const QStringList& times, int aTop) {
  // Leaves the painter with a blue 9 point font, so small black text drawn afterwards has to set
  // its own.
  SmallText(p, 9, Qt::blue);
  const int half = r.width() / 2;
  for (int i = 0; i < times.size(); ++i) {
    const int line = i / 2;
    const QRect cell(r.left() + 2 + (i % 2) * half, r.top() + aTop + line * 12, half - 2, 12);
    // Times that no longer fit are dropped. In a 54 pixel high cell both starting offsets in use,
    // 25 and 20, leave room for two lines, so four times at most are shown.
    if (cell.bottom() > r.bottom()) break;
    p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, times[i]);
  }
}

// A cell's ground in its colour, its frame and its name at the top left;
// the pen left for the small texts that follow.
void DrawCellFrame(QPainter& p, const QRect& r, unsigned aColour, const QString& aText) {
  p.fillRect(r, CellColour(aColour));
  p.setPen(Qt::gray);
  p.drawRect(r);
  SmallText(p, 10, Qt::black);
  p.drawText(r.adjusted(3, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, aText);
  SmallText(p, 8, Qt::black);
}

}  // namespace

TDestineBoardGrid::TDestineBoardGrid(QWidget* aParent) : QWidget(aParent) {
  // The height depends on the width through the column count, so a layout must be told to ask
  // heightForWidth.
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void TDestineBoardGrid::SetRooms(std::vector<TDestineRoomCell> aCells) {
  FRooms = std::move(aCells);
  FWorkers.clear();
  // A new cell count can change the number of rows and with it the height wanted from the layout.
  updateGeometry();
  update();
}

void TDestineBoardGrid::SetWorkers(std::vector<TDestineWorkerCell> aCells) {
  FWorkers = std::move(aCells);
  FRooms.clear();
  updateGeometry();
  update();
}

int TDestineBoardGrid::Columns() const {
  int cols = 0, rows = 0;
  BoardGridSize(Count(), width(), CellWidth, cols, rows);
  return cols;
}

int TDestineBoardGrid::Rows() const {
  int cols = 0, rows = 0;
  BoardGridSize(Count(), width(), CellWidth, cols, rows);
  return rows;
}

int TDestineBoardGrid::heightForWidth(int aWidth) const {
  int cols = 0, rows = 0;
  BoardGridSize(Count(), aWidth, CellWidth, cols, rows);
  // An empty board has 0 rows but still asks for the height of one, so it does not collapse.
  return std::max(rows, 1) * CellHeight;
}

QSize TDestineBoardGrid::sizeHint() const { return {CellWidth * 8, heightForWidth(CellWidth * 8)}; }

void TDestineBoardGrid::resizeEvent(QResizeEvent* aEvent) {
  QWidget::resizeEvent(aEvent);
  updateGeometry();
}

int TDestineBoardGrid::IndexAt(const QPoint& aPos) const {
  // Integer division rounds toward zero, so x = -10 would otherwise count as column 0.
  if (aPos.x() < 0 || aPos.y() < 0) return -1;
  const int col = aPos.x() / CellWidth, row = aPos.y() / CellHeight;
  // Right of the last column there may be a strip narrower than a cell; without this test a click
  // there would name the first cell of the next row.
  if (col >= Columns()) return -1;
  // With 8 columns, the point (100, 60) is column 1, row 1 and so index 9. The gap beside a cell
  // counts as part of it.
  const int i = row * Columns() + col;
  return i < Count() ? i : -1;
}

void TDestineBoardGrid::mouseDoubleClickEvent(QMouseEvent* aEvent) {
  const int i = IndexAt(aEvent->position().toPoint());
  if (i >= 0 && OnDoubleClick) OnDoubleClick(i);
}

void TDestineBoardGrid::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int cols = Columns();
  for (int i = 0; i < Count(); ++i) {
    // The 2 pixels taken off each side length leave the gap between neighbours. Columns is at
    // least 1, so the division holds even on a very narrow widget.
    const QRect r((i % cols) * CellWidth, (i / cols) * CellHeight, CellWidth - 2, CellHeight - 2);
    if (!FRooms.empty())
      DrawRoom(p, r, FRooms[size_t(i)]);
    else
      DrawWorker(p, r, FWorkers[size_t(i)]);
  }
}

void TDestineBoardGrid::DrawRoom(QPainter& p, const QRect& r, const TDestineRoomCell& c) {
  DrawCellFrame(p, r, c.Colour, c.Text);
  p.drawText(r.adjusted(0, 2, -3, 0), Qt::AlignRight | Qt::AlignTop, c.CheckIn);
  if (!c.TopTime.isEmpty()) p.drawText(r.adjusted(0, 12, 0, 0), Qt::AlignHCenter | Qt::AlignTop, c.TopTime);
  // Raised 12 pixels from the bottom so that the stop mark fits beneath it in the same corner.
  if (!c.HoldWorker.isEmpty())
    p.drawText(r.adjusted(0, 0, -3, -12), Qt::AlignRight | Qt::AlignBottom, c.HoldWorker + u' ' + c.HoldTime);
  // Drawn after the other small texts, because those use the black 8 point pen that DrawCellFrame
  // leaves.
  DrawTimes(p, r, c.Times, 25);
  if (c.Stop) {
    SmallText(p, 9, Qt::red);
    p.drawText(r.adjusted(0, 0, -3, -1), Qt::AlignRight | Qt::AlignBottom, QStringLiteral(u"停"));
  }
}

void TDestineBoardGrid::DrawWorker(QPainter& p, const QRect& r, const TDestineWorkerCell& c) {
  DrawCellFrame(p, r, c.Colour, c.Text);
  if (!c.TopTime.isEmpty()) p.drawText(r.adjusted(0, 2, -3, 0), Qt::AlignRight | Qt::AlignTop, c.TopTime);
  DrawTimes(p, r, c.Times, 20);
  // DrawTimes changed the font and colour, so both are set back for the texts below.
  SmallText(p, 8, Qt::black);
  p.drawText(r.adjusted(0, 0, -3, -1), Qt::AlignRight | Qt::AlignBottom, c.HeadShip);
  if (!c.Shift.isEmpty()) p.drawText(r.adjusted(0, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter, c.Shift);
  if (!c.FirstRoom.isEmpty()) {
    SmallText(p, 9, QColor(255, 0, 255));
    p.drawText(r.adjusted(3, 0, 0, -1), Qt::AlignLeft | Qt::AlignBottom, c.FirstRoom);
  }
}
