// TRotationGrid: the owner-drawn grid of the rotation panel (advsgMain).
// It paints the layout of rotation_panel_layout.h: two fixed header rows
// that stay on top, the head column, the technician cells with their
// markers and the legend; it scrolls vertically only and paints only the
// rows in sight. The board decides colours and answers the mouse.
#pragma once
#include <QAbstractScrollArea>
#include <functional>
#include <vector>

#include "roomboard/rotation_panel_layout.h"

class QPixmap;

// The drag cursor of a technician dragged from the grid: an arrow with "点"
// for a named technician ("Cur_DIAN"), with "轮" for one taken by turn
// ("CUR_LUN"), drawn here since no cursor files ship.
QPixmap WorkerDragCursor(bool aNamed);

class TRotationGrid : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit TRotationGrid(QWidget* aParent = nullptr);

  // Shows a layout (kept by the caller while shown) with its metrics.
  void SetLayout(const RotationPanel::TPanelLayout* aLayout, int aColWidth, int aRowHeight);
  const RotationPanel::TPanelLayout* Layout() const { return FLayout; }
  // The look of a technician cell with text, and the legend of row 0.
  std::function<RotationPanel::TCellLook(int aCol, int aRow)> CellLook;
  std::vector<RotationPanel::TLegendItem> Legend;
  // The legend's line on the window colour (the day's job counts) is drawn
  // only where it fits whole; LegendLineFits tells, and WidthChanged runs
  // when the grid's width changes.
  bool LegendLineFits() const;
  std::function<void()> WidthChanged;

  int ColWidth(int aCol) const;
  int RowHeight(int aRow) const;
  // The cell under a point of the viewport; (-1, -1) outside the cells.
  QPoint CellAt(const QPoint& aPos) const;
  // The cell's place in the viewport.
  QRect CellRect(int aCol, int aRow) const;
  // The height that shows every row.
  int ContentHeight() const;
  QSize sizeHint() const override;

 Q_SIGNALS:
  void CellPressed(int aCol, int aRow, Qt::MouseButton aButton, bool aSecondOfDouble);
  void CellReleased(Qt::MouseButton aButton);
  void CellClicked();
  void CellDoubleClicked();
  void MovedTo(int aCol, int aRow);
  void KeyTyped(QKeyEvent* aEvent);
  void Left();

 protected:
  void paintEvent(QPaintEvent* aEvent) override;
  void resizeEvent(QResizeEvent* aEvent) override;
  void mousePressEvent(QMouseEvent* aEvent) override;
  void mouseDoubleClickEvent(QMouseEvent* aEvent) override;
  void mouseReleaseEvent(QMouseEvent* aEvent) override;
  void mouseMoveEvent(QMouseEvent* aEvent) override;
  void keyPressEvent(QKeyEvent* aEvent) override;
  void leaveEvent(QEvent* aEvent) override;

 private:
  void UpdateScrollBar();
  int RowTop(int aRow) const;  // in content coordinates
  void PaintCell(QPainter& aPainter, int aCol, int aRow, const QRect& aRect);
  void PaintMarkers(QPainter& aPainter, const RotationPanel::TWorkerDrawMsg& aMsg, const QRect& aRect);
  void PaintLegend(QPainter& aPainter, const QRect& aRect);

  const RotationPanel::TPanelLayout* FLayout = nullptr;
  int FColWidth = 60, FRowHeight = 38;
  bool FPressed = false;
};
