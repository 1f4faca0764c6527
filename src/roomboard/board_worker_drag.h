// The payload of a technician dragged from the rotation panel onto a room
// tile: MIME type "application/x-wexo-board-worker", UTF-8 text of four
// lines: the internal id (F_ARCHIVESID), the headship id of the cell's
// block, the shown number, and "1" for a named technician (the press was
// not with the left button) or "0". The drop reads it with ReadWorkerDrag.
#pragma once
#include <QString>
#include <optional>

#include "roomboard/board_worker_queue_log.h"

class QMimeData;

struct TBoardWorkerDrag {
  TBoardWorkerTarget Worker;
  bool IsWorkerNamed = false;
};

inline const QString BoardWorkerMimeType = QStringLiteral("application/x-wexo-board-worker");

// A new payload (the caller owns it until a QDrag takes it).
QMimeData* NewWorkerDragData(const TBoardWorkerDrag& aDrag);
// The technician of a payload; none when it carries no technician.
std::optional<TBoardWorkerDrag> ReadWorkerDrag(const QMimeData* aData);
