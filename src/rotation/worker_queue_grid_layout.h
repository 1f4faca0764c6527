// The layout of a queue grid: one block of rows per job title, each
// technician in the cell of his position, a last column with the position
// ranges. Pure geometry and texts; the windows paint from it.
#pragma once
#include <QHash>
#include <QString>
#include <utility>
#include <vector>

struct TQueueGridEntry {
  QString HeadShipID;
  int Position = 0;
  QString Text;      // job number + the state mark
  QString WorkerID;  // archive id, the cell's tag
};

struct TQueueGridBlock {
  QString HeadShipID;
  QString Name;
  int FirstRow = 0;
  int RowCount = 0;
};

class TQueueGridLayout {
 public:
  static constexpr int FixedRows = 4;  // title (2), legend, position numbers

  // Technicians per grid row: (width - reserved - colWidth) div colWidth;
  // the fallback when that is below 1.
  static int PerRow(int width, int reserved, int colWidth, int fallback);
  // The text of a technician's cell: job number, then a blank when he is
  // free, else the short form of his clock state.
  static QString CellText(const QString& showWorkerID, int workerState, int queueState);

  // headShips: (id, name) in display order; entries in dataset order (a
  // later one in a cell replaces an earlier one). Positions below 1 are not
  // placed; a job title's block grows to hold its highest position.
  void Build(int perRow, const std::vector<std::pair<QString, QString>>& headShips,
             const std::vector<TQueueGridEntry>& entries);

  int PerRowCount() const { return FPerRow; }
  int ColumnCount() const { return FPerRow + 2; }
  int RowCount() const { return FRowCount; }
  const std::vector<TQueueGridBlock>& Blocks() const { return FBlocks; }
  // The block a grid row belongs to; null for the fixed rows.
  const TQueueGridBlock* BlockOfRow(int row) const;
  // "1-10", "11-20", ... for row i of a block.
  QString RangeLabel(int i) const;
  // The entry index shown in a cell, -1 when the cell is empty.
  int EntryAt(int row, int col) const;
  // Row and column of a position within a block.
  std::pair<int, int> CellOf(const TQueueGridBlock& block, int position) const;

 private:
  int FPerRow = 1;
  int FRowCount = FixedRows;
  std::vector<TQueueGridBlock> FBlocks;
  QHash<qint64, int> FCells;
};
