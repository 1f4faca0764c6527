/*
 * Works out the grid geometry that the painting grid relies on. Build sizes one block of rows per
 * job title that has entries, stacks the blocks below the fixed rows and records which entry
 * stands in which cell. The lookups by row or cell answer from that result, so they hold for the
 * latest Build only.
 */
#include "rotation/worker_queue_grid_layout.h"

#include <QMap>

#include "rotation/queue/worker_queue_codes.h"

int TQueueGridLayout::PerRow(int width, int reserved, int colWidth, int fallback) {
  if (colWidth <= 0) return fallback > 0 ? fallback : 1;
  // One column width is kept back for the job titles. Width 960, reserved 150 and columns of 60
  // give (960 - 150 - 60) / 60 = 12.
  const int n = (width - reserved - colWidth) / colWidth;
  if (n >= 1) return n;
  return fallback > 0 ? fallback : 1;
}

QString TQueueGridLayout::CellText(const QString& showWorkerID, int workerState, int queueState) {
  return showWorkerID + (workerState == wsFree ? QStringLiteral(" ") : RotationCodes::QueueStateShort(queueState));
}

void TQueueGridLayout::Build(int perRow, const std::vector<std::pair<QString, QString>>& headShips,
                             const std::vector<TQueueGridEntry>& entries) {
  FPerRow = perRow < 1 ? 1 : perRow;
  FBlocks.clear();
  FCells.clear();
  QMap<QString, std::pair<int, int>> countAndMax;  // per job title
  for (const TQueueGridEntry& e : entries) {
    auto& c = countAndMax[e.HeadShipID];
    ++c.first;
    c.second = std::max(c.second, e.Position);
  }
  int row = FixedRows;
  for (const auto& [id, name] : headShips) {
    const auto it = countAndMax.constFind(id);
    if (it == countAndMax.constEnd() || it->first == 0) continue;
    // Both divisions round up. With 10 per row, 12 technicians and a highest position of 25 need
    // max(2, 3) = 3 rows, so gaps in the positions do not push anyone out of the block.
    const int rows = std::max((it->first + FPerRow - 1) / FPerRow, (it->second + FPerRow - 1) / FPerRow);
    FBlocks.push_back({id, name, row, std::max(rows, 1)});
    row += FBlocks.back().RowCount;
  }
  FRowCount = row;
  for (int i = 0; i < int(entries.size()); ++i) {
    const TQueueGridEntry& e = entries[size_t(i)];
    if (e.Position < 1) continue;
    for (const TQueueGridBlock& b : FBlocks) {
      if (b.HeadShipID != e.HeadShipID) continue;
      const auto [r, c] = CellOf(b, e.Position);
      // Row in the upper 32 bits, column in the lower; EntryAt must build the same key.
      FCells.insert(qint64(r) << 32 | qint64(c), i);
    }
  }
}

const TQueueGridBlock* TQueueGridLayout::BlockOfRow(int row) const {
  for (const TQueueGridBlock& b : FBlocks)
    if (row >= b.FirstRow && row < b.FirstRow + b.RowCount) return &b;
  return nullptr;
}

QString TQueueGridLayout::RangeLabel(int i) const {
  return QStringLiteral("%1-%2").arg(i * FPerRow + 1).arg(i * FPerRow + FPerRow);
}

int TQueueGridLayout::EntryAt(int row, int col) const { return FCells.value(qint64(row) << 32 | qint64(col), -1); }

// Positions count from 1 and column 0 holds the job title. With 10 per row and FirstRow 4,
// position 12 lands in row 5, column 2.
std::pair<int, int> TQueueGridLayout::CellOf(const TQueueGridBlock& block, int position) const {
  return {block.FirstRow + (position - 1) / FPerRow, 1 + (position - 1) % FPerRow};
}
