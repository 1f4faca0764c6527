// TWorkerQueueGrid: the painted queue grid of the queue window and its
// history tab: title, legend, job-title blocks with position ranges, each
// technician's cell in his state colour with the marks under his number.
#pragma once
#include <QColor>
#include <QTableWidget>
#include <vector>

#include "rotation/worker_queue_grid_layout.h"

struct TQueueGridCell {
  TQueueGridEntry Entry;
  QColor Background;   // invalid: the grid's own
  bool Bold = false;   // a male technician
  bool Whitened = false;  // hidden by the sex choice
  QString Under;       // turn mark, shift and job-title mark
  bool Framed = false;  // a red frame: a technician looked up
};

class TWorkerQueueGrid : public QTableWidget {
  Q_OBJECT

 public:
  explicit TWorkerQueueGrid(QWidget* parent = nullptr);

  // Fills the grid; legend entries 6 and 7 only when asked for.
  void Fill(const QString& title, int perRow, int colWidth, int rowHeight,
            const std::vector<std::pair<QString, QString>>& headShips, const std::vector<TQueueGridCell>& cells,
            bool legendReserved, bool legendWaitAdd);

  const TQueueGridLayout& Layout() const { return FLayout; }
  // The cell shown at a grid position; null when empty.
  const TQueueGridCell* CellAt(int row, int col) const;
  // The job title of a grid row; empty for the fixed rows.
  QString HeadShipOfRow(int row) const;
  QString Title() const { return FTitle; }
  // The fast drawing mode: a wider job-title column (80) and a title of
  // size 14; takes effect at the next Fill.
  void SetFastDrawing(bool on) { FFast = on; }
  bool FastDrawing() const { return FFast; }

 signals:
  void CellPressed(int row, int col, Qt::MouseButton button);
  void CellDropped(int fromRow, int fromCol, int toRow, int toCol, Qt::MouseButton button);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  friend class TWorkerQueueGridDelegate;
  TQueueGridLayout FLayout;
  std::vector<TQueueGridCell> FCells;
  QString FTitle;
  bool FLegendReserved = false, FLegendWaitAdd = false, FFast = false;
  int FPressRow = -1, FPressCol = -1;
  Qt::MouseButton FPressButton = Qt::NoButton;
};
