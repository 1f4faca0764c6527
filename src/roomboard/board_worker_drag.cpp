/*
 * Packs a dragged technician into four newline-joined UTF-8 lines and unpacks them again on the
 * drop.
 */
#include "roomboard/board_worker_drag.h"

#include <QMimeData>
#include <QStringList>

QMimeData* NewWorkerDragData(const TBoardWorkerDrag& d) {
  auto* data = new QMimeData;
  const QStringList lines = {d.Worker.WorkerID, d.Worker.HeadShipID, d.Worker.ShowWorkerID,
                             d.IsWorkerNamed ? QStringLiteral("1") : QStringLiteral("0")};
  data->setData(BoardWorkerMimeType, lines.join(u'\n').toUtf8());
  return data;
}

std::optional<TBoardWorkerDrag> ReadWorkerDrag(const QMimeData* data) {
  if (!data || !data->hasFormat(BoardWorkerMimeType)) return std::nullopt;
  const QStringList lines = QString::fromUtf8(data->data(BoardWorkerMimeType)).split(u'\n');
  // Four lines are needed even when some are empty: split keeps empty parts, so a blank headship
  // id still counts. An empty technician id voids the payload.
  if (lines.size() != 4 || lines[0].isEmpty()) return std::nullopt;
  TBoardWorkerDrag d;
  d.Worker.WorkerID = lines[0];
  d.Worker.HeadShipID = lines[1];
  d.Worker.ShowWorkerID = lines[2];
  d.IsWorkerNamed = lines[3] == u"1";
  return d;
}
