/*
 * Paints the queue grid and turns mouse actions on it into signals. Fill copies the cells, lets
 * the layout place them by job title and position, then sets sizes, spans and items. At paint time
 * the delegate finds a technician's cell again through CellAt, so his colour, marks and frame come
 * from FCells, while the header texts come from the items. Press and release share the pressed
 * position and button, from which a drop is reported.
 */
#include "rotation/worker_queue_grid.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "rotation/queue/worker_queue_codes.h"
#include "rotation/worker_state_colors.h"

class TWorkerQueueGridDelegate : public QStyledItemDelegate {
 public:
  explicit TWorkerQueueGridDelegate(TWorkerQueueGrid* grid) : QStyledItemDelegate(grid), FGrid(grid) {}

  // Draws the whole cell without calling the base paint, so Qt's own selection and focus marks do
  // not appear. The order of the branches matters: title and legend rows are taken first, then the
  // header cells, and the rest is looked up as a technician.
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int row = index.row(), col = index.column();
    const QRect r = option.rect;
    p->save();
    p->fillRect(r, Qt::white);
    if (row == 0) {  // title across the first two rows
      QFont f = p->font();
      f.setPointSize(FGrid->FFast ? 14 : 15);
      f.setBold(true);
      p->setFont(f);
      p->drawText(r.adjusted(4, 0, 0, -2), Qt::AlignLeft | Qt::AlignBottom, FGrid->FTitle);
    } else if (row == 2 && col >= 1) {  // legend
      QFont f = p->font();
      f.setPointSize(12);
      p->setFont(f);
      // The place of a box comes from i, not from a running count, so a skipped entry 6 leaves a
      // gap and 7 stays where it is. Entry 3 starts 12 + 2 * 50 = 112 pixels from the left.
      for (int i = 1; i <= 7; ++i) {
        if (i == 6 && !FGrid->FLegendReserved) continue;
        if (i == 7 && !FGrid->FLegendWaitAdd) continue;
        const QRect box(r.left() + 12 + (i - 1) * 50, r.top() + 1, 46, r.height() - 2);
        p->fillRect(box, RotationCodes::WorkerStateColor(i));
        p->drawText(box, Qt::AlignCenter, RotationCodes::WorkerStateLegendText(i));
      }
    } else if (row == 3 || col == 0 || col == FGrid->columnCount() - 1) {
      p->fillRect(r, QColor(0xEC, 0xE9, 0xD8));
      p->drawText(r, Qt::AlignCenter, index.data().toString());
    } else if (const TQueueGridCell* c = FGrid->CellAt(row, col)) {
      if (c->Whitened) {
        p->fillRect(r, Qt::white);
      } else {
        if (c->Background.isValid()) p->fillRect(r, c->Background);
        QFont f = p->font();
        f.setBold(c->Bold);
        p->setFont(f);
        p->drawText(r, Qt::AlignHCenter | Qt::AlignTop, c->Entry.Text);
        if (!c->Under.isEmpty()) {
          QFont u = p->font();
          u.setPointSize(10);
          u.setBold(false);
          p->setFont(u);
          p->setPen(QColor(0, 0, 0xFF));  // 0xFF0000 as BGR: blue
          p->drawText(r, Qt::AlignHCenter | Qt::AlignBottom, c->Under);
        }
      }
    }
    p->setPen(QColor(0xC0, 0xC0, 0xC0));
    p->drawRect(r.adjusted(0, 0, -1, -1));
    // Drawn after the grey border so that the red lines stay on top. A whitened cell loses its
    // text and colour but still gets its frame.
    const TQueueGridCell* framed = row >= TQueueGridLayout::FixedRows ? FGrid->CellAt(row, col) : nullptr;
    if (framed && framed->Framed) {
      p->setPen(QPen(Qt::red, 2));
      p->drawRect(r.adjusted(1, 1, -1, -1));
    }
    p->restore();
  }

 private:
  TWorkerQueueGrid* FGrid;
};

TWorkerQueueGrid::TWorkerQueueGrid(QWidget* parent) : QTableWidget(parent) {
  setItemDelegate(new TWorkerQueueGridDelegate(this));
  horizontalHeader()->hide();
  verticalHeader()->hide();
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
}

void TWorkerQueueGrid::Fill(const QString& title, int perRow, int colWidth, int rowHeight,
                            const std::vector<std::pair<QString, QString>>& headShips,
                            const std::vector<TQueueGridCell>& cells, bool legendReserved, bool legendWaitAdd) {
  setUpdatesEnabled(false);
  FTitle = title;
  FCells = cells;
  FLegendReserved = legendReserved;
  FLegendWaitAdd = legendWaitAdd;
  std::vector<TQueueGridEntry> entries;
  // The entries keep the order of FCells, so an index returned by EntryAt also fits FCells.
  for (const TQueueGridCell& c : cells) entries.push_back(c.Entry);
  FLayout.Build(perRow, headShips, entries);
  // Spans of the previous layout must go first, or they would cover technicians' cells of the new
  // one.
  clearSpans();
  clear();
  setColumnCount(FLayout.ColumnCount());
  setRowCount(FLayout.RowCount());
  setColumnWidth(0, FFast ? 80 : 60);
  for (int c = 1; c < columnCount(); ++c) setColumnWidth(c, colWidth > 0 ? colWidth : 50);
  setRowHeight(0, 13);
  setRowHeight(1, 13);
  setRowHeight(2, 26);
  setRowHeight(3, 26);
  for (int r = TQueueGridLayout::FixedRows; r < rowCount(); ++r) setRowHeight(r, rowHeight > 0 ? rowHeight : 40);
  setSpan(0, 0, 2, columnCount());
  setSpan(2, 1, 1, columnCount() - 1);
  setSpan(2, 0, 2, 1);
  setItem(2, 0, new QTableWidgetItem(QStringLiteral("职务")));
  for (int c = 1; c <= FLayout.PerRowCount(); ++c) setItem(3, c, new QTableWidgetItem(QString::number(c)));
  setItem(3, columnCount() - 1, new QTableWidgetItem(QStringLiteral("序号")));
  for (const TQueueGridBlock& b : FLayout.Blocks()) {
    // Qt refuses a span of one single cell with a warning, so a one-row block gets none.
    if (b.RowCount > 1) setSpan(b.FirstRow, 0, b.RowCount, 1);
    setItem(b.FirstRow, 0, new QTableWidgetItem(b.Name));
    // The range labels start again at 1 in each block, because positions count within a job title.
    for (int i = 0; i < b.RowCount; ++i) setItem(b.FirstRow + i, columnCount() - 1, new QTableWidgetItem(FLayout.RangeLabel(i)));
  }
  for (int r = TQueueGridLayout::FixedRows; r < rowCount(); ++r)
    for (int c = 1; c < columnCount() - 1; ++c)
      if (const TQueueGridCell* cell = CellAt(r, c)) {
        auto* item = new QTableWidgetItem(cell->Entry.Text);
        item->setData(Qt::UserRole, cell->Entry.WorkerID);  // the cell's tag
        setItem(r, c, item);
      }
  setUpdatesEnabled(true);
}

// The pointer leads into FCells and is valid only until the next Fill.
const TQueueGridCell* TWorkerQueueGrid::CellAt(int row, int col) const {
  const int i = FLayout.EntryAt(row, col);
  return i >= 0 && i < int(FCells.size()) ? &FCells[size_t(i)] : nullptr;
}

QString TWorkerQueueGrid::HeadShipOfRow(int row) const {
  const TQueueGridBlock* b = FLayout.BlockOfRow(row);
  return b ? b->HeadShipID : QString();
}

// The base handler is not called, so Qt's own cellPressed signal is not emitted; the current cell
// is set here instead. A press outside the cells is reported as row 0, column 0 and leaves the
// current cell alone.
void TWorkerQueueGrid::mousePressEvent(QMouseEvent* event) {
  const QModelIndex i = indexAt(event->position().toPoint());
  FPressRow = std::max(i.row(), 0);
  FPressCol = std::max(i.column(), 0);
  FPressButton = event->button();
  if (i.isValid()) setCurrentCell(i.row(), i.column());
  emit CellPressed(FPressRow, FPressCol, FPressButton);
}

void TWorkerQueueGrid::mouseReleaseEvent(QMouseEvent* event) {
  const QModelIndex i = indexAt(event->position().toPoint());
  // A release on the pressed cell is a plain click and no drop; one outside the cells emits
  // nothing.
  if (FPressRow >= 0 && i.isValid() && (i.row() != FPressRow || i.column() != FPressCol))
    emit CellDropped(FPressRow, FPressCol, i.row(), i.column(), FPressButton);
  // With -1 stored, a release that has no press before it is ignored.
  FPressRow = FPressCol = -1;
}
