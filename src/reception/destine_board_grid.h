// TDestineBoardGrid: one board of the reservation window: cells of a fixed
// size filling the width row by row, each drawn from a room or technician
// cell of TDestineBoards; a double click names the cell's index.
#pragma once
#include <QWidget>
#include <functional>
#include <vector>

#include "reception/destine_boards.h"

class TDestineBoardGrid : public QWidget {
  Q_OBJECT

 public:
  explicit TDestineBoardGrid(QWidget* aParent = nullptr);
  void SetRooms(std::vector<TDestineRoomCell> aCells);
  void SetWorkers(std::vector<TDestineWorkerCell> aCells);
  int Count() const { return int(FRooms.empty() ? FWorkers.size() : FRooms.size()); }
  int Columns() const;
  int Rows() const;
  // The index of the cell at aPos, -1 outside the cells.
  int IndexAt(const QPoint& aPos) const;
  const std::vector<TDestineRoomCell>& RoomCells() const { return FRooms; }
  const std::vector<TDestineWorkerCell>& WorkerCells() const { return FWorkers; }
  static constexpr int CellWidth = 84, CellHeight = 56;
  std::function<void(int aIndex)> OnDoubleClick;

  QSize sizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int aWidth) const override;

 protected:
  void paintEvent(QPaintEvent* aEvent) override;
  void mouseDoubleClickEvent(QMouseEvent* aEvent) override;
  void resizeEvent(QResizeEvent* aEvent) override;

 private:
  void DrawRoom(class QPainter& p, const QRect& r, const TDestineRoomCell& c);
  void DrawWorker(class QPainter& p, const QRect& r, const TDestineWorkerCell& c);
  std::vector<TDestineRoomCell> FRooms;
  std::vector<TDestineWorkerCell> FWorkers;
};
