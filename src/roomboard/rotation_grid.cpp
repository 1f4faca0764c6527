/*
 * Paints a scrolled grid from a layout owned by the caller and turns mouse and key input into
 * signals. SetLayout stores the layout pointer and cell metrics; CellRect and CellAt then map
 * between cells and viewport points with the same arithmetic and scroll offset, so painting and
 * hit testing must change together. paintEvent draws the data rows under a clip and the fixed rows
 * after them, handing each cell to PaintCell, which calls PaintMarkers or PaintLegend where
 * needed. Colours and legend items come from the CellLook callback and the Legend list, read
 * afresh at each paint.
 */
#include "roomboard/rotation_grid.h"

#include <algorithm>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QFontMetrics>
#include <QResizeEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScrollBar>


namespace {

constexpr int kHead = RotationPanel::TPanelLayout::HeadColWidth, kHeader = RotationPanel::TPanelLayout::HeaderRowHeight;

// Splits a colour with red in the high byte: 0xFF8000 gives (255, 128, 0). Bits above the low 24
// are dropped, so there is no alpha.
QColor Rgb(quint32 c) { return QColor(int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)); }

}  // namespace

TRotationGrid::TRotationGrid(QWidget* parent) : QAbstractScrollArea(parent) {
  setObjectName(QStringLiteral("advsgMain"));
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setMouseTracking(false);
  viewport()->setAutoFillBackground(true);
}

// The layout is not copied, so it must outlive its use here. The minimum of 8 keeps FColWidth and
// FRowHeight usable as divisors in CellAt and paintEvent. The metrics must be set before
// UpdateScrollBar, which derives the range from them.
void TRotationGrid::SetLayout(const RotationPanel::TPanelLayout* layout, int colWidth, int rowHeight) {
  using namespace RotationPanel;
  FLayout = layout;
  FColWidth = std::max(8, colWidth);
  FRowHeight = std::max(8, rowHeight);
  UpdateScrollBar();
  updateGeometry();
  viewport()->update();
}

int TRotationGrid::ColWidth(int col) const { return col == 0 ? kHead : FColWidth; }
int TRotationGrid::RowHeight(int row) const { return row < RotationPanel::TPanelLayout::FixedRows ? kHeader : FRowHeight; }

// Ignores scrolling; CellRect subtracts the offset. Passing the row count gives the bottom of the
// last row, which is how ContentHeight uses it.
int TRotationGrid::RowTop(int row) const {
  using namespace RotationPanel;
  return row < TPanelLayout::FixedRows ? row * kHeader : 2 * kHeader + (row - TPanelLayout::FixedRows) * FRowHeight;
}

int TRotationGrid::ContentHeight() const {
  using namespace RotationPanel;
  const int rows = FLayout ? FLayout->RowCount() : TPanelLayout::FixedRows + 1;
  return RowTop(rows);
}

QSize TRotationGrid::sizeHint() const {
  using namespace RotationPanel;
  const int cols = FLayout ? FLayout->ColCount() : 3;
  return QSize(kHead + (cols - 1) * FColWidth + 2 * frameWidth(), ContentHeight() + 2 * frameWidth());
}

QRect TRotationGrid::CellRect(int col, int row) const {
  using namespace RotationPanel;
  const int x = col == 0 ? 0 : kHead + (col - 1) * FColWidth;
  int y = RowTop(row);
  if (row >= TPanelLayout::FixedRows) y -= verticalScrollBar()->value();
  return QRect(x, y, ColWidth(col), RowHeight(row));
}

// The inverse of CellRect. With 60 pixel columns, a point at kHead + 60 gives 60 / 60 + 1 = column
// 2. Below the header the scroll value is added before dividing: 10 pixels under it, scrolled by
// 76 with 38 pixel rows, gives 86 / 38 = 2, the third data row.
QPoint TRotationGrid::CellAt(const QPoint& p) const {
  using namespace RotationPanel;
  if (!FLayout || p.x() < 0 || p.y() < 0) return QPoint(-1, -1);
  const int col = p.x() < kHead ? 0 : (p.x() - kHead) / FColWidth + 1;
  int row;
  if (p.y() < 2 * kHeader)
    row = p.y() / kHeader;
  else
    row = (p.y() - 2 * kHeader + verticalScrollBar()->value()) / FRowHeight + TPanelLayout::FixedRows;
  if (col >= FLayout->ColCount() || row >= FLayout->RowCount()) return QPoint(-1, -1);
  return QPoint(col, row);
}

// The range counts only the data rows, since the header does not scroll: 760 pixels of rows in 400
// visible ones give 0 to 360. It depends on the viewport height, the layout and the row height, so
// it is run after a change to any of them.
void TRotationGrid::UpdateScrollBar() {
  using namespace RotationPanel;
  const int visible = std::max(0, viewport()->height() - 2 * kHeader);
  const int data = ContentHeight() - 2 * kHeader;
  verticalScrollBar()->setRange(0, std::max(0, data - visible));
  verticalScrollBar()->setPageStep(std::max(1, visible));
  verticalScrollBar()->setSingleStep(FRowHeight);
}

void TRotationGrid::resizeEvent(QResizeEvent* e) {
  using namespace RotationPanel;
  QAbstractScrollArea::resizeEvent(e);
  UpdateScrollBar();
  // The sizes are the viewport's, so a vertical scroll bar that appears or goes can count as a
  // width change too. The callback is optional, and calling an empty one would throw.
  if (WidthChanged && e->oldSize().width() != e->size().width()) WidthChanged();
}

namespace {

QFont LegendFont(QFont f) {
  f.setPointSize(12);
  return f;
}

}  // namespace

// The column must match the one PaintCell picks for the legend, and the 4 pixels of padding the
// ones in PaintLegend. One item on the window colour that runs past the viewport's right edge
// makes the answer false, and PaintLegend then leaves out all such items. Without a layout or that
// column the answer is true.
bool TRotationGrid::LegendLineFits() const {
  if (!FLayout) return true;
  const int col = FLayout->HasModeCaptions() ? 5 : 1;
  if (col >= FLayout->ColCount()) return true;
  const QFontMetrics fm(LegendFont(font()));
  const int left = CellRect(col, 0).left();
  for (const RotationPanel::TLegendItem& i : Legend)
    if (i.Window && !i.Text.isEmpty() && left + i.Left + fm.horizontalAdvance(i.Text) + 4 > viewport()->width())
      return false;
  return true;
}

void TRotationGrid::paintEvent(QPaintEvent*) {
  using namespace RotationPanel;
  QPainter p(viewport());
  p.fillRect(viewport()->rect(), palette().base());
  if (!FLayout) return;
  const TPanelLayout& l = *FLayout;
  const int height = viewport()->height();
  const int scroll = verticalScrollBar()->value();

  // Data rows first, clipped below the fixed rows; spans once each.
  p.save();
  p.setClipRect(QRect(0, 2 * kHeader, viewport()->width(), std::max(0, height - 2 * kHeader)));
  // Scrolled by 100 with 38 pixel rows, this skips two whole rows and starts at the third, 24
  // pixels of which lie above the clip.
  const int firstRow = TPanelLayout::FixedRows + scroll / FRowHeight;
  for (int r = firstRow; r < l.RowCount(); ++r) {
    if (CellRect(0, r).top() > height) break;
    for (int c = 0; c < l.ColCount(); ++c)
      if (!l.SpanOf(c, r)) PaintCell(p, c, r, CellRect(c, r));
  }
  // Spans are tested by their united rectangle rather than by firstRow, because one that starts
  // above the first visible row can still reach into view.
  for (const TPanelSpan& s : l.Spans()) {
    if (s.Row < TPanelLayout::FixedRows) continue;
    const QRect r = CellRect(s.Col, s.Row).united(CellRect(s.Col + s.Cols - 1, s.Row + s.Rows - 1));
    if (r.bottom() >= 2 * kHeader && r.top() <= height) PaintCell(p, s.Col, s.Row, r);
  }
  p.restore();

  for (int r = 0; r < TPanelLayout::FixedRows; ++r)
    for (int c = 0; c < l.ColCount(); ++c)
      if (!l.SpanOf(c, r)) PaintCell(p, c, r, CellRect(c, r));
  for (const TPanelSpan& s : l.Spans())
    if (s.Row < TPanelLayout::FixedRows)
      PaintCell(p, s.Col, s.Row, CellRect(s.Col, s.Row).united(CellRect(s.Col + s.Cols - 1, s.Row + s.Rows - 1)));
}

void TRotationGrid::PaintCell(QPainter& p, int col, int row, const QRect& rect) {
  using namespace RotationPanel;
  const TPanelLayout& l = *FLayout;
  const QString text = l.Text(col, row);
  const bool fixed = row < TPanelLayout::FixedRows || col == 0;
  const bool worker = l.IsWorkerCell(col, row);
  QColor back = fixed ? palette().button().color() : palette().base().color();
  QFont font = this->font();
  // Columns 1 to 4 stand for modes 0 to 3: with Mode() at 2, column 3 is pink and the other
  // captions teal.
  if (row == 0 && col >= 1 && col <= 4 && l.HasModeCaptions() && !text.isEmpty())
    back = Rgb(col - 1 == l.Mode() ? clPink : clTeal);
  if (worker && !text.isEmpty() && CellLook) {
    const TCellLook look = CellLook(col, row);
    // A background of 0 keeps the default colour, so a look cannot ask for black this way.
    if (look.Background) back = Rgb(look.Background);
    font.setBold(look.Bold);
  }
  p.fillRect(rect, back);
  p.setPen(palette().mid().color());
  // A one pixel outline extends one pixel beyond the rectangle's size, so it is shrunk to keep the
  // border inside the cell.
  p.drawRect(rect.adjusted(0, 0, -1, -1));

  const bool legend = row == 0 && ((l.HasModeCaptions() && col == 5) || (!l.HasModeCaptions() && col == 1));
  if (legend) {
    PaintLegend(p, rect);
    return;
  }
  p.setFont(font);
  p.setPen(palette().text().color());
  if (worker) {
    p.drawText(rect.adjusted(3, 2, -2, -2), Qt::AlignLeft | Qt::AlignTop, text);
    if (const TWorkerDrawMsg* m = l.DrawMsgAt(col, row)) PaintMarkers(p, *m, rect);
  } else {
    p.drawText(rect, Qt::AlignHCenter | Qt::AlignVCenter, text);
  }
}

void TRotationGrid::PaintMarkers(QPainter& p, const RotationPanel::TWorkerDrawMsg& m, const QRect& rect) {
  using namespace RotationPanel;
  // Starts from the widget's font, so a bold cell text does not make its markers bold.
  QFont f = font();
  f.setBold(false);
  f.setPointSize(10);
  p.setFont(f);
  const QString under = (m.HasTurns ? TurnText(m.TurnTimes) : QString()) + m.ScheduleName + m.HeadShipFlag;
  if (!under.isEmpty()) {
    p.setPen(Rgb(clBlue));
    p.drawText(rect.adjusted(1, 0, -1, -1), Qt::AlignHCenter | Qt::AlignBottom, under);
  }
  if (!m.Awoke.isEmpty()) {
    p.setPen(Rgb(m.IsNoCheckout == 1 ? clRed : clYellow));
    p.drawText(rect.adjusted(0, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter, m.Awoke);
  }
  if (!m.LastDateTime.isEmpty()) {
    p.setPen(Rgb(clGreen));
    p.drawText(rect.adjusted(0, 1, -2, 0), Qt::AlignRight | Qt::AlignTop, m.LastDateTime);
  }
  QFont small = f;
  small.setPointSize(8);
  p.setFont(small);
  if (m.IsTheWatch > 0) {
    p.setPen(Rgb(clFuchsia));
    p.drawText(rect.adjusted(0, 0, -2, -1), Qt::AlignRight | Qt::AlignBottom, QStringLiteral("▲"));
  }
  if (m.IsStopClock > 0) {
    p.setPen(Rgb(clPurple));
    // Starts below the first line of the cell's text: with a font height of 15, 20 pixels under
    // the cell's top.
    const int top = rect.top() + QFontMetrics(font()).height() + 5;
    p.drawText(QRect(rect.left() + 2, top, rect.width() - 2, rect.bottom() - top), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("停"));
  }
}

void TRotationGrid::PaintLegend(QPainter& p, const QRect& rect) {
  using namespace RotationPanel;
  const QFont f = LegendFont(font());
  p.setFont(f);
  const QFontMetrics fm(f);
  const bool lineFits = LegendLineFits();
  for (const TLegendItem& i : Legend) {
    if (i.Text.isEmpty() || (i.Window && !lineFits)) continue;
    const QRect r(rect.left() + i.Left, rect.top() + 1, fm.horizontalAdvance(i.Text) + 4, rect.height() - 2);
    p.fillRect(r, i.Window ? palette().window().color() : Rgb(i.Background));
    p.setPen(Qt::black);
    p.drawText(r, Qt::AlignCenter, i.Text);
  }
}

void TRotationGrid::mousePressEvent(QMouseEvent* e) {
  using namespace RotationPanel;
  const QPoint c = CellAt(e->position().toPoint());
  FPressed = true;
  // Outside the cells CellAt gives -1, which is raised to 0, so receivers get no negative index.
  Q_EMIT CellPressed(std::max(0, c.x()), std::max(0, c.y()), e->button(), false);
}

// Qt sends this in place of the second press, so FPressed is set here as well; the release that
// follows then emits CellReleased and CellClicked again.
void TRotationGrid::mouseDoubleClickEvent(QMouseEvent* e) {
  using namespace RotationPanel;
  const QPoint c = CellAt(e->position().toPoint());
  FPressed = true;
  Q_EMIT CellPressed(std::max(0, c.x()), std::max(0, c.y()), e->button(), true);
  Q_EMIT CellDoubleClicked();
}

void TRotationGrid::mouseReleaseEvent(QMouseEvent* e) {
  using namespace RotationPanel;
  // A click needs a press and a release inside the viewport, not on the same cell. CellReleased
  // goes out before CellClicked.
  const bool click = FPressed && viewport()->rect().contains(e->position().toPoint());
  FPressed = false;
  Q_EMIT CellReleased(e->button());
  if (click) Q_EMIT CellClicked();
}

void TRotationGrid::mouseMoveEvent(QMouseEvent* e) {
  using namespace RotationPanel;
  if (!(e->buttons() & (Qt::LeftButton | Qt::RightButton))) return;
  const QPoint c = CellAt(e->position().toPoint());
  // CellAt returns both values as -1 together, so testing the column is enough.
  if (c.x() >= 0) Q_EMIT MovedTo(c.x(), c.y());
}

void TRotationGrid::keyPressEvent(QKeyEvent* e) {
  using namespace RotationPanel;
  Q_EMIT KeyTyped(e);
  // Key events arrive accepted, so a receiver must call ignore() for the base class to handle
  // scrolling keys. The flag is read right after the emit, which requires a direct connection.
  if (!e->isAccepted()) QAbstractScrollArea::keyPressEvent(e);
}

void TRotationGrid::leaveEvent(QEvent* e) {
  using namespace RotationPanel;
  QAbstractScrollArea::leaveEvent(e);
  Q_EMIT Left();
}

QPixmap WorkerDragCursor(bool aNamed) {
  QPixmap cursor(32, 32);
  // A new pixmap's content is undefined until it is filled.
  cursor.fill(Qt::transparent);
  QPainter p(&cursor);
  p.setRenderHint(QPainter::Antialiasing);
  // The arrow, its point at the hot spot (the top left).
  QPainterPath arrow;
  arrow.moveTo(1, 1);
  arrow.lineTo(1, 19);
  arrow.lineTo(6, 14);
  arrow.lineTo(10, 22);
  arrow.lineTo(13, 21);
  arrow.lineTo(9, 13);
  arrow.lineTo(16, 13);
  arrow.closeSubpath();
  p.setPen(QPen(Qt::white, 1.5));
  p.setBrush(Qt::black);
  p.drawPath(arrow);
  // The badge: red for a named technician, blue for one by turn.
  const QRectF badge(15, 15, 16, 16);
  p.setPen(QPen(Qt::white, 1));
  p.setBrush(aNamed ? QColor(0xC0, 0x10, 0x10) : QColor(0x10, 0x40, 0xC0));
  p.drawEllipse(badge);
  QFont f = p.font();
  f.setPixelSize(11);
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(badge, Qt::AlignCenter, aNamed ? QStringLiteral("点") : QStringLiteral("轮"));
  // Painting must end before the pixmap is handed out, as the painter would otherwise still be
  // active on it at the return.
  p.end();
  return cursor;
}
